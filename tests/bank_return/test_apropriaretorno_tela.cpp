// The return application screen as the collection screen's "&Retorno" opens
// it: a bank 000 return chosen in the file dialog, the bank question, the
// dump and its file, "&Apropriar" with its end (message, criticisms, the
// coloured last application list and its e-mail rows); the provider mode; an
// empty and a refused file.
#include "../collection/QuitacaoTitulosTeste.h"
#include "Captura.h"
#include "EsperaModal.h"
#include "GravadorDialogos.h"
#include "ReceptorUrl.h"
#include "RelogioTeste.h"
#include "bank_return/UApropriaRetorno.h"
#include "bank_return/UUltimaApropriacao.h"
#include "collection/AcoesTitulos.h"
#include "collection/UApropriaRetornoCritica.h"
#include "common/forms/CentralEnvioEmail.h"
#include "common/forms/RegistroJanelas.h"
#include "common/library/ArquivosIni.h"
#include "platform/data/MemDataSet.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

QByteArray Registro(const std::vector<std::pair<int, QByteArray>> &campos)
{
    QByteArray r(400, ' ');
    for (const auto &[posicao, texto] : campos)
        r.replace(posicao - 1, texto.size(), texto);
    return r;
}

QByteArray Detalhe(const char *nosso, const char *ocorrencia, const char *abatimento, int sequencial)
{
    return Registro({{1, "1"}, {63, nosso}, {108, "I"}, {109, ocorrencia}, {111, "110725"}, {147, "100725"}, {153, "0000000100000"},
                     {174, "05"}, {228, abatimento}, {395, QByteArray::number(sequencial).rightJustified(6, '0')}});
}

// The e-mail centre's stand-in: keeps what the screen handed it.
class CentralTeste : public QDialog, public CentralEnvioEmail
{
public:
    explicit CentralTeste(QWidget *dono) : QDialog(dono)
    {
        for (const char *c : {"CE_CODIGO", "CE_LOCACAO"})
            lista.addFieldDef(QString::fromLatin1(c), ds::FieldType::Integer);
        for (const char *c : {"CE_EMAIL", "CE_REFERENCIA", "CE_ASSUNTO", "CE_MENSAGEM", "CE_TIPO", "CL_NOME"})
            lista.addFieldDef(QString::fromLatin1(c), ds::FieldType::String, 100);
        QTimer::singleShot(0, this, [this] {
            for (lista.first(); !lista.eof(); lista.next())
                linhas << QStringLiteral("%1 %2 %3 %4 %5 %6")
                              .arg(lista.field(QStringLiteral("CE_CODIGO")).asString(), lista.field(QStringLiteral("CE_EMAIL")).asString(),
                                   lista.field(QStringLiteral("CE_REFERENCIA")).asString(), lista.field(QStringLiteral("CE_LOCACAO")).asString(),
                                   lista.field(QStringLiteral("CE_TIPO")).asString(), lista.field(QStringLiteral("CL_NOME")).asString());
            tipoVisto = tipo;
            reject();
        });
    }
    void DefinirTipoEnvio(const QString &t) override { tipo = t; }
    ds::MemDataSet &ListaEmails() override { return lista; }

    ds::MemDataSet lista;
    QString tipo;
    static inline QStringList linhas;
    static inline QString tipoVisto;
};

class ApropriaRetornoTelaTest : public ::testing::Test
{
protected:
    ApropriaRetornoTelaTest()
    {
        PrepararContasQuitacao(m);
        m.executar(QStringLiteral("insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_COBRANCACODIGOBANCO, CC_CONTABANCARIA) "
                                  "values (5, 'S', '237', 3)"));
        m.executar(QStringLiteral("update LOCACOES set LO_EMAILPELOBANCOENDERECO = 'loc1@x.com' where LO_CODIGO = 1"));
        InserirTituloPago(m, 0, "42", "00001.0725", {{}}, "ATIVO");
        InserirTituloPago(m, 0, "43", "00002.0725", {{.locacao = 2}}, "ATIVO");
        InserirTituloPago(m, 0, "44", "00003.0725", {{.locacao = 3}}, "ATIVO");
        RegistrarJanelasRetorno([this] { return m.db(); });
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &urls, "abrir");
        RegistroJanelas::Principal().RegistrarJanela(QStringLiteral("TFrm_EMail"), [](QWidget *dono) { return new CentralTeste(dono); });
    }
    ~ApropriaRetornoTelaTest() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_EMail"));
    }

    QString gravar(const QString &nome, const QList<QByteArray> &linhas)
    {
        const QString caminho = pasta.filePath(nome);
        QFile f(caminho);
        f.open(QIODevice::WriteOnly);
        for (const QByteArray &l : linhas)
            f.write(l + "\r\n");
        return caminho;
    }

    // Opens the screen from the collection screen's command and runs `passo` on it.
    void abrir(const std::function<void(TFrm_ApropriaRetorno &)> &passo)
    {
        EsperaModal<TFrm_ApropriaRetorno> tela([&](TFrm_ApropriaRetorno &f) {
            passo(f);
            if (f.isVisible())
                f.BtnCancelar->click();
        });
        ASSERT_TRUE(AcoesDosTitulos().retorno);
        AcoesDosTitulos().retorno(nullptr);
        EXPECT_TRUE(tela.executou());
    }

    void escolher(TFrm_ApropriaRetorno &f, const QString &caminho)
    {
        // The screen's own file dialog, answered as soon as it shows.
        bool escolhido = false;
        QTimer vigia;
        vigia.setInterval(1);
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            if (!f.OpenDialog->isVisible())
                return;
            vigia.stop();
            escolhido = true;
            f.OpenDialog->setDirectory(QFileInfo(caminho).absolutePath());
            f.OpenDialog->selectFile(QFileInfo(caminho).fileName());
            // Typed over what an earlier choice left in the name field.
            if (auto *nome = f.OpenDialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                nome->setText(QFileInfo(caminho).fileName());
            static_cast<QDialog *>(f.OpenDialog)->accept();
        });
        vigia.start();
        QTest::mouseClick(f.BtnBuscaRetorno, Qt::LeftButton);
        EXPECT_TRUE(escolhido);
    }

    DataModuloTeste m;
    RelogioTeste relogio{QDate(2025, 7, 14)};
    GravadorDialogos dialogos;
    ReceptorUrl urls;
    QTemporaryDir pasta;
};

TEST_F(ApropriaRetornoTelaTest, AReturnIsChosenReadAppliedAndItsChangesListed)
{
    const QString caminho = gravar(QStringLiteral("RET D'AVILA.RET"),
                                   {Registro({{1, "02RETORNO01COBRANCA"}, {47, "IMOBILIARIA BRADESCO"}, {77, "000"}, {95, "140725"}, {395, "000001"}}),
                                    Detalhe("00000042", "06", "0000000000000", 2), Detalhe("00000043", "06", "0000000001000", 3),
                                    Detalhe("00000044", "03", "0000000000000", 4), Detalhe("00000099", "06", "0000000000000", 5),
                                    Registro({{1, "9"}, {395, "000006"}})});
    QStringList vistasCriticas;
    QList<QColor> cores;
    abrir([&](TFrm_ApropriaRetorno &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("RETORNO BANCO - Apropriação de Arquivo"));
        // The collection accounts only (3 and 4 are bank-book accounts).
        EXPECT_EQ(f.CBConta->count(), 3);
        EXPECT_EQ(f.CBConta->itemText(1), QStringLiteral("005 - 237 -  - "));
        EXPECT_FALSE(f.BtnApropriar->isEnabled());
        dialogos.responder(Dialogos::Nao); // stay on the main account
        escolher(f, caminho);
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Deseja trocar o banco para 237?"));
        EXPECT_EQ(f.ContaSelecionada, QStringLiteral("000"));
        EXPECT_EQ(f.txtNomeArquivoRetorno->text(), caminho);
        EXPECT_TRUE(f.txtRelatorioRetorno->toPlainText().contains(QStringLiteral("00000043")));
        ASSERT_TRUE(f.BtnApropriar->isEnabled());
        capturarEmTelaPequena(f, "retorno-arquivo");

        QTest::mouseClick(f.BtnTexto, Qt::LeftButton);
        QFile dump(TFrm_ApropriaRetorno::ArquivoRelatorio());
        ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
        const QByteArray bytes = dump.readAll();
        EXPECT_EQ(bytes, f.txtRelatorioRetorno->toPlainText().toLatin1().replace('\n', "\r\n") + "\r\n");
        EXPECT_EQ(urls.abertas.value(0), QUrl::fromLocalFile(TFrm_ApropriaRetorno::ArquivoRelatorio()));

        EsperaModal<TFrm_ApropriaRetornoCritica> criticas([&](TFrm_ApropriaRetornoCritica &c) {
            vistasCriticas = c.MemoCriticas->toPlainText().split(u'\n');
            capturar(c, "retorno-criticas");
            c.BtnFechar->click();
        });
        EsperaModal<TFrm_UltimaApropriacao> ultima([&](TFrm_UltimaApropriacao &u) {
            EXPECT_EQ(u.LblReg->text(), QStringLiteral("3 Registros"));
            capturar(u, "retorno-ultima-apropriacao");
            for (int l = 0; l < u.DBGridLista->rowCount(); ++l)
                cores << u.DBGridLista->item(l, 4)->foreground().color();
            // Ordered by a click on "Situação".
            QTest::mouseClick(u.DBGridLista->horizontalHeader()->viewport(), Qt::LeftButton, {},
                              QPoint(u.DBGridLista->horizontalHeader()->sectionViewportPosition(3) + 5, 5));
            EXPECT_EQ(u.DBGridLista->item(0, 3)->text(), QStringLiteral("BAIXADO"));
            QTest::mouseClick(u.Btnemail, Qt::LeftButton);
            u.BtnCancelar->click();
        });
        dialogos.responder(Dialogos::Ok);
        QTest::mouseClick(f.BtnApropriar, Qt::LeftButton);
        EXPECT_TRUE(criticas.executou());
        EXPECT_TRUE(ultima.executou());
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(dialogos.ultimo().texto,
              QStringLiteral("Arquivo de retorno 'RET D'AVILA.RET' apropriado com sucesso.\r\r3 título(s) atualizado(s)."));
    EXPECT_EQ(vistasCriticas, (QStringList{QStringLiteral("Título não localizado. Nosso Numero: 00000099"), QString(65, u'-')}));
    EXPECT_EQ(cores, (QList<QColor>{Qt::black, Qt::blue, Qt::red}));
    EXPECT_EQ(CentralTeste::tipoVisto, QStringLiteral("BOLETOQUITACAO"));
    EXPECT_EQ(CentralTeste::linhas, (QStringList{QStringLiteral("1 loc1@x.com 07/25 1 BOLETOQUITACAO INQUILINO 1"),
                                                  QStringLiteral("2  07/25 2 BOLETOQUITACAO INQUILINO 1")}));
    EXPECT_EQ(m.ler(QStringLiteral("select list(RM_SITUACAO, ',') from (select RM_SITUACAO from REMESSA order by RM_NOSSONUMERO)")).toString(),
              QStringLiteral("LIQUIDADO,LIQUIDADO,BAIXADO"));
    EXPECT_EQ(m.ler(QStringLiteral("select RA_ARQUIVO from RETORNOAPROPRIADOS")).toString(), QStringLiteral("RET D'AVILA.RET"));

    // "&Apropriação" shows the same list again.
    bool reaberta = false;
    EsperaModal<TFrm_UltimaApropriacao> outra([&](TFrm_UltimaApropriacao &u) {
        reaberta = u.DBGridLista->rowCount() == 3;
        u.BtnCancelar->click();
    });
    AcoesDosTitulos().ultimaApropriacao(nullptr);
    EXPECT_TRUE(reaberta);
}

TEST_F(ApropriaRetornoTelaTest, EmptyAndRefusedFilesApplyNothing)
{
    const QString vazio = gravar(QStringLiteral("VAZIO.RET"), {Registro({{1, "02RETORNO01COBRANCA"}, {77, "000"}, {95, "140725"}, {395, "000001"}}),
                                                                Registro({{1, "9"}, {395, "000002"}}), Registro({{1, "9"}, {395, "000003"}})});
    const QString recusado = gravar(QStringLiteral("RECUSADO.RET"), {Registro({{1, "02REMESSA01COBRANCA"}, {77, "000"}}), Registro({{1, "1"}}),
                                                                     Registro({{1, "9"}})});
    abrir([&](TFrm_ApropriaRetorno &f) {
        dialogos.responder(Dialogos::Ok);
        escolher(f, vazio);
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Arquivo de retorno está vazio ou não possui nenhum registro para ser apropriado."));
        EXPECT_FALSE(f.BtnApropriar->isEnabled());
        dialogos.responder(Dialogos::Ok);
        escolher(f, recusado);
        EXPECT_TRUE(dialogos.ultimo().texto.contains(QStringLiteral("RECUSADO.RET"))) << dialogos.ultimo().texto.toStdString();
        EXPECT_EQ(dialogos.ultimo().tipo, Dialogos::Tipo::Erro);
        EXPECT_FALSE(f.BtnApropriar->isEnabled());
    });
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from RETORNOAPROPRIADOS")).toInt(), 0);
    // No list yet: "&Apropriação" only says so.
    dialogos.responder(Dialogos::Ok);
    AcoesDosTitulos().ultimaApropriacao(nullptr);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Nenhuma apropriação para exibir."));
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Atenção (Apropriações)"));
}

TEST_F(ApropriaRetornoTelaTest, AProviderAccountShowsItsDateRangeInsteadOfTheFile)
{
    QString v;
    LerGravarIniSistema(QStringLiteral("GRAVA"), QStringLiteral("PIXAPAY"), QStringLiteral("PIX_DATADE"), QStringLiteral("01/07/2025 10:20:30"), v);
    abrir([&](TFrm_ApropriaRetorno &f) {
        EXPECT_TRUE(f.BtnTexto->isVisible());
        EXPECT_FALSE(f.dtRetornosDe->isVisible());
        const int provedor = f.CBConta->findText(QStringLiteral("Pixapay Pix Cobranca"), Qt::MatchContains);
        ASSERT_GT(provedor, 0);
        f.CBConta->setCurrentIndex(provedor);
        emit f.CBConta->activated(provedor);
        EXPECT_TRUE(f.ModoProvedor());
        EXPECT_FALSE(f.BtnTexto->isVisible());
        EXPECT_FALSE(f.txtNomeArquivoRetorno->isVisible());
        EXPECT_TRUE(f.dtRetornosDe->isVisible());
        EXPECT_EQ(f.dtRetornosDe->dateTime(), QDateTime(QDate(2025, 7, 1), QTime(0, 0, 1)));
        EXPECT_EQ(f.dtRetornosAte->date(), QDate(2025, 7, 14));
        capturar(f, "retorno-provedor");
        EXPECT_FALSE(f.btnLerRetorno->isEnabled());
        EXPECT_FALSE(f.BtnApropriar->isEnabled());
        f.CBConta->setCurrentIndex(0);
        emit f.CBConta->activated(0);
        EXPECT_TRUE(f.BtnTexto->isVisible());
        EXPECT_FALSE(f.dtRetornosDe->isVisible());
        // Esc closes.
        QTest::keyClick(&f, Qt::Key_Escape);
        EXPECT_FALSE(f.isVisible());
    });
}

} // namespace
