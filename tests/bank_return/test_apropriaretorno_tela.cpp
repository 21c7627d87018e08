// The return application screen as the collection screen's "&Retorno" opens
// it: a bank 000 return chosen in the file dialog, the bank question, the
// dump and its file, "&Apropriar" with its end (message, criticisms, the
// coloured last application list and its e-mail rows); the provider mode; an
// empty and a refused file.
#include "../collection/QuitacaoTitulosTeste.h"
#include "Captura.h"
#include "EscolhaRetorno.h"
#include "EsperaModal.h"
#include "GravadorDialogos.h"
#include "LinhasLog.h"
#include "ReceptorUrl.h"
#include "RelogioTeste.h"
#include "bank_return/UApropriaRetorno.h"
#include "collection/UCobrancaBancaria.h"
#include "bank_return/UUltimaApropriacao.h"
#include "collection/AcoesTitulos.h"
#include "collection/UApropriaRetornoCritica.h"
#include "common/forms/CentralEnvioEmail.h"
#include "common/forms/RegistroJanelas.h"
#include "common/library/ArquivosIni.h"
#include "ServidorPixapayTeste.h"
#include "bank_return/ApropriacaoRetorno.h"
#include "pix/Pixapay.h"
#include "platform/core/Relogio.h"
#include "platform/data/MemDataSet.h"

#include <QLabel>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace apropriaretorno_tela_teste {

// Positions count from 1, as in a bank layout, so each is lowered by one for the zero-based array.
// The text overwrites as many blanks as it has bytes, which keeps the record at 400: {395,
// "000006"} fills indexes 394 to 399, the last six. A text running past column 400 would lengthen
// the record, and a later field wins where two overlap.
QByteArray Registro(const std::vector<std::pair<int, QByteArray>> &campos)
{
    QByteArray r(400, ' ');
    for (const auto &[posicao, texto] : campos)
        r.replace(posicao - 1, texto.size(), texto);
    return r;
}

// Builds a type 1 record in which just the title number, occurrence, rebate and sequence vary;
// dates and value are the same for each caller. The sequence is padded on the left, so 2 becomes
// "000002" in the last six columns.
QByteArray Detalhe(const char *nosso, const char *ocorrencia, const char *abatimento, int sequencial)
{
    return Registro({{1, "1"}, {63, nosso}, {108, "I"}, {109, ocorrencia}, {111, "110725"}, {147, "100725"}, {153, "0000000100000"},
                     {174, "05"}, {228, abatimento}, {395, QByteArray::number(sequencial).rightJustified(6, '0')}});
}

// The e-mail centre's stand-in: keeps what the screen handed it.
class CentralTeste : public QDialog, public CentralEnvioEmail
{
public:
    // The fields are defined here, before the caller gets the dialog, so that the caller can
    // append rows to the list at once. A change to a field name must be made in the reading loop
    // below too.
    explicit CentralTeste(QWidget *dono) : QDialog(dono)
    {
        for (const char *c : {"CE_CODIGO", "CE_LOCACAO"})
            lista.addFieldDef(QString::fromLatin1(c), ds::FieldType::Integer);
        for (const char *c : {"CE_EMAIL", "CE_REFERENCIA", "CE_ASSUNTO", "CE_MENSAGEM", "CE_TIPO", "CL_NOME"})
            lista.addFieldDef(QString::fromLatin1(c), ds::FieldType::String, 100);
        // A zero timer fires once an event loop runs again, which leaves the caller time to set
        // the type and fill the list after construction. The rows are then copied as text and the
        // dialog rejects itself, so a modal call returns without a click. With the dialog as
        // context object, the timer is dropped if the dialog dies first.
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
    // Static because the screen creates the dialog and the test holds no pointer to it; the copies
    // must outlive it. They are shared by the whole process, hence the clearing in the fixture's
    // destructor.
    static inline QStringList linhas;
    static inline QString tipoVisto;
};

class ApropriaRetornoTelaTest : public ::testing::Test
{
protected:
    ApropriaRetornoTelaTest()
    {
        PrepararContasQuitacao(m);
        // Account 5 for bank 237 gives the account box a second bank besides the main account; the
        // screen's question about changing to 237 depends on it.
        m.executar(QStringLiteral("insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_COBRANCACODIGOBANCO, CC_CONTABANCARIA) "
                                  "values (5, 'S', '237', 3)"));
        // Location 1 gets an e-mail address here and location 2 gets none, which lets the e-mail
        // rows show both cases.
        m.executar(QStringLiteral("update LOCACOES set LO_EMAILPELOBANCOENDERECO = 'loc1@x.com' where LO_CODIGO = 1"));
        // Three active titles of the main account, numbered to match the return's padded numbers:
        // "42" is found by "00000042". Each has its own location so that the resulting rows can be
        // told apart.
        InserirTituloPago(m, 0, "42", "00001.0725", {{}}, "ATIVO");
        InserirTituloPago(m, 0, "43", "00002.0725", {{.locacao = 2}}, "ATIVO");
        InserirTituloPago(m, 0, "44", "00003.0725", {{.locacao = 3}}, "ATIVO");
        RegistrarJanelasRetorno([this] { return m.db(); });
        // Files the screen asks the desktop to open go to the receiver's slot, so no viewer starts
        // and the address can be checked.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &urls, "abrir");
        RegistroJanelas::Principal().RegistrarJanela(QStringLiteral("TFrm_EMail"), [](QWidget *dono) { return new CentralTeste(dono); });
    }
    ~ApropriaRetornoTelaTest() override
    {
        // What the stand-in kept goes with the test.
        CentralTeste::linhas.clear();
        CentralTeste::tipoVisto.clear();
        // The handler has to be withdrawn while the receiver still exists, which holds here
        // because members are destroyed after this body. The window registry is also shared by the
        // process, so its entry is removed for the tests that follow.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_EMail"));
    }

    // Writes each record followed by CR LF and returns the full path. The file object closes at
    // the return, which flushes the data before the screen opens the file.
    QString gravar(const QString &nome, const QList<QByteArray> &linhas)
    {
        const QString caminho = pasta.filePath(nome);
        QFile f(caminho);
        f.open(QIODevice::WriteOnly);
        for (const QByteArray &l : linhas)
            f.write(l + "\r\n");
        return caminho;
    }

    // Opens the screen as the user does, by the collection screen's
    // "&Retorno", and runs `passo` on it.
    void abrir(const std::function<void(TFrm_ApropriaRetorno &)> &passo)
    {
        TFrm_CobrancaBancaria cobranca(m.dm);
        cobranca.show();
        // The watcher must be in place before the click: the click does not return while the
        // return screen is open, so the step has to run from inside that wait.
        EsperaModal<TFrm_ApropriaRetorno> tela([&](TFrm_ApropriaRetorno &f) {
            passo(f);
            // A step that leaves the screen open would keep the click below from returning, so it
            // is cancelled here. Steps that end in a successful application, or in Esc, find it
            // already closed and skip this.
            if (f.isVisible())
                f.BtnCancelar->click();
        });
        // A failed assertion here leaves just this function; the calling test goes on with its own
        // checks.
        ASSERT_EQ(cobranca.BtnApropriar->text(), QStringLiteral("&Retorno"));
        ASSERT_TRUE(cobranca.BtnApropriar->isEnabled());
        QTest::mouseClick(cobranca.BtnApropriar, Qt::LeftButton);
        // Without this, a screen that did not open would skip every expectation in the step and
        // the test could still pass.
        EXPECT_TRUE(tela.executou());
    }

    void escolher(TFrm_ApropriaRetorno &f, const QString &caminho) { EscolherArquivoRetorno(f, caminho); }

    DataModuloTeste m;
    // Fixes today as 14/07/2025, from which come the end of the provider's date range and the
    // start recorded after a whole run.
    RelogioTeste relogio{QDate(2025, 7, 14)};
    GravadorDialogos dialogos;
    ReceptorUrl urls;
    QTemporaryDir pasta;
};

// Four details take four paths: 42 is settled, 43 is settled with a rebate, 44 carries occurrence
// 03 and ends as BAIXADO, and 99 matches no title and becomes a criticism. So three titles are
// updated out of four records.
TEST_F(ApropriaRetornoTelaTest, AReturnIsChosenReadAppliedAndItsChangesListed)
{
    // The apostrophe in the name is deliberate: the name is stored in the database and shown in
    // the final message, and must come through both unchanged.
    const QString caminho = gravar(QStringLiteral("RET D'AVILA.RET"),
                                   {Registro({{1, "02RETORNO01COBRANCA"}, {47, "IMOBILIARIA BRADESCO"}, {77, "000"}, {95, "140725"}, {395, "000001"}}),
                                    Detalhe("00000042", "06", "0000000000000", 2), Detalhe("00000043", "06", "0000000001000", 3),
                                    Detalhe("00000044", "03", "0000000000000", 4), Detalhe("00000099", "06", "0000000000000", 5),
                                    Registro({{1, "9"}, {395, "000006"}})});
    // Filled inside the modal steps and checked after abrir returns, when the windows they were
    // read from are gone.
    QStringList vistasCriticas;
    QList<QColor> cores;
    abrir([&](TFrm_ApropriaRetorno &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("RETORNO BANCO - Apropriação de Arquivo"));
        // The last applied files under captions, not column names.
        QStringList colunas;
        for (int c = 0; c < f.DBGrid1->columnCount(); ++c)
            colunas << f.DBGrid1->horizontalHeaderItem(c)->text();
        EXPECT_EQ(colunas, (QStringList{QStringLiteral("Conta"), QStringLiteral("Data"), QStringLiteral("Arquivo")}));
        // The collection accounts only (3 and 4 are bank-book accounts).
        EXPECT_EQ(f.CBConta->count(), 3);
        // Item 0 is the main account and item 1 is account 5. The parts after 237 are blank
        // because the fixture's insert gave the account no other texts.
        EXPECT_EQ(f.CBConta->itemText(1), QStringLiteral("005 - 237 -  - "));
        EXPECT_FALSE(f.BtnApropriar->isEnabled());
        // Answers are queued before the action that asks, since the question comes up inside the
        // call and must find its answer waiting.
        dialogos.responder(Dialogos::Nao); // stay on the main account
        escolher(f, caminho);
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Deseja trocar o banco para 237?"));
        // Answering no keeps the main account, and the file is still read: the path, the dump and
        // the enabled button below confirm it.
        EXPECT_EQ(f.ContaSelecionada, QStringLiteral("000"));
        EXPECT_EQ(f.txtNomeArquivoRetorno->text(), caminho);
        EXPECT_TRUE(f.txtRelatorioRetorno->toPlainText().contains(QStringLiteral("00000043")));
        ASSERT_TRUE(f.BtnApropriar->isEnabled());
        capturarEmTelaPequena(f, "retorno-arquivo");

        QTest::mouseClick(f.BtnTexto, Qt::LeftButton);
        EXPECT_EQ(TFrm_ApropriaRetorno::ArquivoRelatorio(), m.inst.caminho(QStringLiteral("APROPRIACAO.TXT")));
        QFile dump(TFrm_ApropriaRetorno::ArquivoRelatorio());
        ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
        const QByteArray bytes = dump.readAll();
        // The file on disk is the text on screen in Latin-1 with CR LF ends and one more at the
        // close: "a\nb" must be stored as "a\r\nb\r\n". Accented letters take one byte each.
        EXPECT_EQ(bytes, f.txtRelatorioRetorno->toPlainText().toLatin1().replace('\n', "\r\n") + "\r\n");
        // The same file that was written is the one handed to the desktop, as the first address
        // received.
        EXPECT_EQ(urls.abertas.value(0), QUrl::fromLocalFile(TFrm_ApropriaRetorno::ArquivoRelatorio()));

        // One click on the apply button opens both the criticisms and the last application list
        // before it returns, so both watchers have to be set up before that click.
        EsperaModal<TFrm_ApropriaRetornoCritica> criticas([&](TFrm_ApropriaRetornoCritica &c) {
            vistasCriticas = c.MemoCriticas->toPlainText().split(u'\n');
            // Over the return window's header, whole: one mark shows, its own.
            QLabel *marca = nullptr;
            // The mark is looked up by its text among all the labels under the return window.
            for (QLabel *l : f.findChildren<QLabel *>())
                if (l->text() == QStringLiteral("Velq"))
                    marca = l;
            ASSERT_TRUE(marca);
            // The criticism window's geometry is in screen coordinates, so the mark's corner is
            // mapped to the screen before comparing. The next check does the same for a band as
            // wide as the return window and as high as the mark.
            EXPECT_TRUE(c.geometry().contains(QRect(marca->mapToGlobal(QPoint(0, 0)), marca->size())));
            EXPECT_TRUE(c.geometry().contains(QRect(f.mapToGlobal(QPoint(0, 0)), QSize(f.width(), marca->height()))));
            capturar(c, "retorno-criticas");
            c.BtnFechar->click();
        });
        EsperaModal<TFrm_UltimaApropriacao> ultima([&](TFrm_UltimaApropriacao &u) {
            // Three rows for four details: record 99 had no title to list.
            EXPECT_EQ(u.LblReg->text(), QStringLiteral("3 Registros"));
            capturar(u, "retorno-ultima-apropriacao");
            // The colours are read before the header click below, because sorting moves the rows
            // and would change the order compared at the end.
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
        // A successful application closes the screen by itself.
        EXPECT_FALSE(f.isVisible());
    });
    // The count is of titles changed, not records read: 42, 43 and 44 make 3, and 99 is left out.
    EXPECT_EQ(dialogos.ultimo().texto,
              QStringLiteral("Arquivo de retorno 'RET D'AVILA.RET' apropriado com sucesso.\r\r3 título(s) atualizado(s)."));
    EXPECT_EQ(vistasCriticas, (QStringList{QStringLiteral("Título não localizado. Nosso Numero: 00000099"), QString(65, u'-')}));
    EXPECT_EQ(cores, (QList<QColor>{Qt::black, Qt::blue, Qt::red}));
    EXPECT_EQ(CentralTeste::tipoVisto, QStringLiteral("BOLETOQUITACAO"));
    // Two rows for three updated titles: the one that ended as BAIXADO, at location 3, gets no
    // e-mail. The double blank in the second row is the empty address of location 2, which is
    // listed all the same.
    EXPECT_EQ(CentralTeste::linhas, (QStringList{QStringLiteral("1 loc1@x.com 07/25 1 BOLETOQUITACAO INQUILINO 1"),
                                                  QStringLiteral("2  07/25 2 BOLETOQUITACAO INQUILINO 1")}));
    // The inner select sorts by title number before the values are joined, so the text reads as
    // 42, 43, 44.
    EXPECT_EQ(m.ler(QStringLiteral("select list(RM_SITUACAO, ',') from (select RM_SITUACAO from REMESSA order by RM_NOSSONUMERO)")).toString(),
              QStringLiteral("LIQUIDADO,LIQUIDADO,BAIXADO"));
    EXPECT_EQ(m.ler(QStringLiteral("select RA_ARQUIVO from RETORNOAPROPRIADOS")).toString(), QStringLiteral("RET D'AVILA.RET"));

    // "&Apropriação" shows the same list again.
    bool reaberta = false;
    // The list is opened again with no return screen behind it, so its three rows must come from
    // what the application kept.
    EsperaModal<TFrm_UltimaApropriacao> outra([&](TFrm_UltimaApropriacao &u) {
        reaberta = u.DBGridLista->rowCount() == 3;
        u.BtnCancelar->click();
    });
    AcoesDosTitulos().ultimaApropriacao(nullptr);
    EXPECT_TRUE(reaberta);
}

TEST_F(ApropriaRetornoTelaTest, EmptyAndRefusedFilesApplyNothing)
{
    // A header and two closing records with no type 1 record between them: the file is readable
    // but holds nothing to apply.
    const QString vazio = gravar(QStringLiteral("VAZIO.RET"), {Registro({{1, "02RETORNO01COBRANCA"}, {77, "000"}, {95, "140725"}, {395, "000001"}}),
                                                                Registro({{1, "9"}, {395, "000002"}}), Registro({{1, "9"}, {395, "000003"}})});
    // This header says REMESSA where a return says RETORNO, and the file has to be refused
    // outright.
    const QString recusado = gravar(QStringLiteral("RECUSADO.RET"), {Registro({{1, "02REMESSA01COBRANCA"}, {77, "000"}}), Registro({{1, "1"}}),
                                                                     Registro({{1, "9"}})});
    abrir([&](TFrm_ApropriaRetorno &f) {
        dialogos.responder(Dialogos::Ok);
        escolher(f, vazio);
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Arquivo de retorno está vazio ou não possui nenhum registro para ser apropriado."));
        EXPECT_FALSE(f.BtnApropriar->isEnabled());
        dialogos.responder(Dialogos::Ok);
        // Created after the empty file was handled, so the single line expected below belongs to
        // the refusal.
        LinhasLog log("velq.arquivos");
        escolher(f, recusado);
        EXPECT_TRUE(dialogos.ultimo().texto.contains(QStringLiteral("RECUSADO.RET"))) << dialogos.ultimo().texto.toStdString();
        // The count is asserted first because the next check takes the first line of the list. The
        // log gives the full path, while the message is checked just for the file's name.
        ASSERT_EQ(log.linhas().size(), 1) << log.linhas().join(u'\n').toStdString();
        EXPECT_TRUE(log.linhas().first().startsWith(QStringLiteral("arquivo de retorno recusado: ") + recusado))
            << log.linhas().first().toStdString();
        EXPECT_EQ(dialogos.ultimo().tipo, Dialogos::Tipo::Erro);
        // The button was already disabled by the empty file and must stay so after the refusal.
        EXPECT_FALSE(f.BtnApropriar->isEnabled());
    });
    // Neither file may leave a row among the applied returns.
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from RETORNOAPROPRIADOS")).toInt(), 0);
    // No list yet: "&Apropriação" only says so.
    dialogos.responder(Dialogos::Ok);
    // With nothing kept to show, the action gives a message instead of opening the list, so no
    // modal watcher is set.
    AcoesDosTitulos().ultimaApropriacao(nullptr);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Nenhuma apropriação para exibir."));
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Atenção (Apropriações)"));
}

TEST_F(ApropriaRetornoTelaTest, AProviderAccountShowsItsDateRangeInsteadOfTheFile)
{
    QString v;
    // The time stored here is not midnight on purpose: the screen is expected to keep the day and
    // drop the hour. The last argument just receives the routine's output.
    LerGravarIniSistema(QStringLiteral("GRAVA"), QStringLiteral("PIXAPAY"), QStringLiteral("PIX_DATADE"), QStringLiteral("01/07/2025 10:20:30"), v);
    abrir([&](TFrm_ApropriaRetorno &f) {
        EXPECT_TRUE(f.BtnTexto->isVisible());
        EXPECT_FALSE(f.dtRetornosDe->isVisible());
        const int provedor = f.CBConta->findText(QStringLiteral("Pixapay Pix Cobranca"), Qt::MatchContains);
        // Rejects both a missing item, which gives -1, and item 0, which is the main account and
        // would not be a provider.
        ASSERT_GT(provedor, 0);
        f.CBConta->setCurrentIndex(provedor);
        // Setting the index from code does not emit activated, which Qt keeps for a choice made by
        // the user, so the signal is sent by hand for the screen to react.
        emit f.CBConta->activated(provedor);
        EXPECT_TRUE(f.ModoProvedor());
        EXPECT_FALSE(f.BtnTexto->isVisible());
        EXPECT_FALSE(f.txtNomeArquivoRetorno->isVisible());
        EXPECT_TRUE(f.dtRetornosDe->isVisible());
        // The stored 01/07/2025 10:20:30 becomes 01/07/2025 00:00:01: the range starts at the
        // first second of that day. The end is the test clock's day.
        EXPECT_EQ(f.dtRetornosDe->dateTime(), QDateTime(QDate(2025, 7, 1), QTime(0, 0, 1)));
        EXPECT_EQ(f.dtRetornosAte->date(), QDate(2025, 7, 14));
        capturar(f, "retorno-provedor");
        EXPECT_TRUE(f.btnLerRetorno->isEnabled());
        // Reading is possible at once in this mode, but applying waits until a list has been read.
        EXPECT_FALSE(f.BtnApropriar->isEnabled());
        // Going back to the main account must bring the file controls back and hide the dates.
        f.CBConta->setCurrentIndex(0);
        emit f.CBConta->activated(0);
        EXPECT_TRUE(f.BtnTexto->isVisible());
        EXPECT_FALSE(f.dtRetornosDe->isVisible());
        // Esc closes.
        QTest::keyClick(&f, Qt::Key_Escape);
        EXPECT_FALSE(f.isVisible());
    });
}

// Provider account 7 ("Pixapay Pix Cobranca") with its own credentials on a
// local TLS server; the main settings hold another password, never to be
// used for it. Titles 501 and 503 carry the charges 5001 and 5003.
class RetornoProvedorTelaTest : public ApropriaRetornoTelaTest
{
protected:
    RetornoProvedorTelaTest()
    {
        // Puts a wrong login and another company in the main settings. The local server takes just
        // the pair it expects, so a read that fell back on these values would fail.
        m.executar(QStringLiteral("update CONFIGURACOES set CF_PIX_EMAIL = 'outra@imob.local', CF_PIX_SENHA = 'errada', CF_PIX_SISTEMA_IDPK = 0, "
                                  "CF_PIX_EMPRESA_IDPK = 1, CF_PIX_TIPO_API = 1"));
        // Parameters carry the credentials, so that quotes in them need no escaping.
        SqlQuery q(m.db());
        q.setSql(QStringLiteral("update CONFIGURACOES_COBRANCA set CC_PIX_EMAIL = :E, CC_PIX_SENHA = :S, CC_PIX_SISTEMA_IDPK = 0, "
                                "CC_PIX_EMPRESA_IDPK = 7, CC_PIX_FILIAL_IDPK = 0, CC_PIX_TIPO_API = 1 where CC_CODIGO = 7"));
        q.setParam(QStringLiteral("E"), servidor.email);
        q.setParam(QStringLiteral("S"), servidor.senha);
        q.execSql();
        QString nada;
        // Points the provider's address to the local server, which already exists because members
        // are built before this body.
        LerGravarIniSistema(QStringLiteral("GRAVA"), TPixapay::Secao, QStringLiteral("ApiProducao"), servidor.endereco(), nada);
        LerGravarIniSistema(QStringLiteral("GRAVA"), TPixapay::Secao, QStringLiteral("PIX_DATADE"), QStringLiteral("01/07/2025 10:20:30"), nada);
        // The certificate file lets the client accept the local server's TLS. The limits are short
        // so that a stalled answer ends a test in seconds: at most 2.5 s for a whole request.
        RedePixapay rede;
        rede.arquivoCa = ServidorHttpTeste::Certificado();
        rede.limiteConexaoMs = 3000;
        rede.limiteInatividadeMs = 1000;
        rede.limiteTotalMs = 2500;
        DefinirRedePixapay(rede);
        InserirTituloPago(m, 7, "501", "00001.0725", {{}}, "ATIVO");
        InserirTituloPago(m, 7, "503", "00002.0725", {{.locacao = 2}}, "ATIVO");
        // Derives the charge from the title number: 501 gives 501 * 10 + 1 = 5011, and 503 gives
        // 5031. These are the numbers the server's lists use below.
        m.executar(QStringLiteral("update REMESSA set PIX_IDPK = cast(RM_NOSSONUMERO as integer) * 10 + 1 where RM_CONTA = 7"));
    }
    // The network settings are shared by the process, so they go back to their defaults before the
    // server member is destroyed.
    ~RetornoProvedorTelaTest() override { DefinirRedePixapay({}); }

    // One settled charge as the provider's JSON. The payment date sits in a nested object and is
    // passed as raw text, so a test can send different date formats; the due date is fixed. A
    // received value other than the charge's value makes the application add a difference item.
    static QJsonObject pix(int idpk, double valor, double recebido, const char *data)
    {
        return {{QStringLiteral("fmp_idpk"), idpk},
                {QStringLiteral("fmp_sacado_nome"), QStringLiteral("INQUILINO %1").arg(idpk)},
                {QStringLiteral("fmp_valor"), valor},
                {QStringLiteral("fmp_status"), QStringLiteral("Liquidado")},
                {QStringLiteral("fmp_vencimento"), QStringLiteral("2025-07-10")},
                {QStringLiteral("fmp_cobranca_valor_recebido"), recebido},
                {QStringLiteral("pagamento"), QJsonObject{{QStringLiteral("fmp_pagamento_data"), QString::fromLatin1(data)}}}};
    }
    // One text with number, state, payment date and paid value of each title of account 7, so
    // comparing it before and after shows whether anything was written. The coalesce matters: a
    // null date would make the whole concatenation null and drop the title from the list.
    QString situacoes() const
    {
        return m.ler(QStringLiteral("select list(T, ',') from (select RM_NOSSONUMERO || ' ' || RM_SITUACAO || ' ' || coalesce(RM_DATAPGTO, '-') || ' ' "
                                    "|| RM_VALORPAGO as T from REMESSA where RM_CONTA = 7 order by RM_NOSSONUMERO)"))
            .toString();
    }
    static QString inicio() { return LerIniSistema(TPixapay::Secao, QStringLiteral("PIX_DATADE")); }
    void escolherProvedor(TFrm_ApropriaRetorno &f, const QString &conta = QStringLiteral("007 -"))
    {
        // Matches the code at the start of the item's text, then emits activated by hand, since
        // changing the index from code does not.
        const int i = f.CBConta->findText(conta, Qt::MatchStartsWith);
        ASSERT_GT(i, 0);
        f.CBConta->setCurrentIndex(i);
        emit f.CBConta->activated(i);
    }

    ServidorPixapayTeste servidor;
};

TEST_F(RetornoProvedorTelaTest, SettledChargesAreReadWithTheAccountsCredentialsThenApplied)
{
    // 5011 paid at its value (ISO date), 9991 held by no title, 5031 paid on a dd/MM/yyyy date.
    servidor.pixLiquidados = {pix(5011, 1000.0, 1000.0, "2025-07-11T09:30:00"), pix(9991, 50.0, 50.0, "2025-07-11"),
                              pix(5031, 1000.0, 1000.0, "12/07/2025 08:00:00")};
    const QString antes = situacoes();
    QStringList vistasCriticas;
    abrir([&](TFrm_ApropriaRetorno &f) {
        escolherProvedor(f);
        QTest::mouseClick(f.btnLerRetorno, Qt::LeftButton);
        const QStringList linhas = f.txtRelatorioRetorno->toPlainText().split(u'\n');
        // Three heading lines and six for each of the three charges make 21. Charge 9991 is shown
        // too, as reading does not yet look at which charges have titles.
        ASSERT_EQ(linhas.size(), 3 + 3 * 6) << f.txtRelatorioRetorno->toPlainText().toStdString();
        // Takes the heading and the first charge's block. The payment date appears just as the
        // provider sent it, not converted.
        EXPECT_EQ(linhas.mid(0, 9),
                  (QStringList{QString(66, u'-'), QStringLiteral("INFORMAÇÕES CONTIDAS NO ARQUIVO DE RETORNO DO PIXAPAY PIX COBRANÇA"),
                               QString(66, u'-'), QStringLiteral("            Código(C): 5011"), QStringLiteral("              Nome(C): INQUILINO 5011"),
                               QStringLiteral("             Valor(C): R$ 1.000,00"), QStringLiteral("          Situação(R): Liquidado"),
                               QStringLiteral("Data da Liquidação(R): 2025-07-11T09:30:00"), QString(60, u'-')}));
        EXPECT_EQ(f.ContaSelecionada, QStringLiteral("007"));
        EXPECT_TRUE(f.BtnApropriar->isEnabled());
        // Reading writes nothing and moves no start.
        EXPECT_EQ(situacoes(), antes);
        EXPECT_EQ(inicio(), QStringLiteral("01/07/2025 10:20:30"));
        capturar(f, "retorno-provedor-lido");

        EsperaModal<TFrm_ApropriaRetornoCritica> criticas([&](TFrm_ApropriaRetornoCritica &c) {
            vistasCriticas = c.MemoCriticas->toPlainText().split(u'\n');
            c.BtnFechar->click();
        });
        EsperaModal<TFrm_UltimaApropriacao> ultima([&](TFrm_UltimaApropriacao &u) { u.BtnCancelar->click(); });
        dialogos.responder(Dialogos::Ok);
        QTest::mouseClick(f.BtnApropriar, Qt::LeftButton);
        EXPECT_TRUE(criticas.executou());
        EXPECT_TRUE(ultima.executou());
        EXPECT_FALSE(f.isVisible());
    });
    // The quotes are empty because no file was chosen in this mode. Of the three charges, two had
    // titles.
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Arquivo de retorno '' apropriado com sucesso.\r\r2 título(s) atualizado(s)."));
    // The number is blank because the charge was held by no title, so there is no title number to
    // show.
    EXPECT_EQ(vistasCriticas.mid(0, 2), (QStringList{QStringLiteral("Título não localizado. Nosso Numero: "), QString(65, u'-')}));
    // Both date forms end in one format, and 12/07/2025 is read day first: 12 July, not 7
    // December.
    EXPECT_EQ(situacoes(), QStringLiteral("501 LIQUIDADO 2025-07-11 1000.00,503 LIQUIDADO 2025-07-12 1000.00"));
    // Equal value: no bank item, no discount, the received value posted, marker "N".
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from REMESSAITEM where RI_CONTA = 7 and RI_DESCRICAO like '%(Banco)'")).toInt(), 0);
    EXPECT_EQ(m.ler(QStringLiteral("select sum(RM_RETVALORDESCONTO) from REMESSA where RM_CONTA = 7")).toString(), QStringLiteral("0"));
    EXPECT_EQ(m.ler(QStringLiteral("select list(CC_VALOR, ',') from (select CC_VALOR from CONTACORRENTE order by CC_DATA, CC_SEQ)")).toString(), QStringLiteral("1000.00,1000.00"));
    QString dados;
    // Fills the last argument with the data folder, where the kept application list is read from.
    PastaSistema(QString(), dados);
    const QList<TituloApropriado> apropriados = LerApropriados(dados);
    ASSERT_EQ(apropriados.size(), 2);
    EXPECT_EQ(apropriados.at(0).campos.value(QStringLiteral("RM_QUITADOVALORDIFERENTE")).toString(), QStringLiteral("N"));
    // The run was whole: the next read starts where this one ended.
    EXPECT_EQ(inicio(), Relogio::Agora().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    // Only account 7's credentials reached the provider.
    ASSERT_FALSE(servidor.requisicoes().isEmpty());
    // The check before this loop makes sure it has something to go through; with no requests it
    // would pass without proving anything.
    for (const auto &r : servidor.requisicoes())
        EXPECT_FALSE(r.corpo.contains("outra@imob.local") || r.corpo.contains("errada")) << r.corpo.toStdString();
}

TEST_F(RetornoProvedorTelaTest, AFailedReadAppliesNothingAndKeepsTheStart)
{
    servidor.pixLiquidados = {pix(5011, 1000.0, 1000.0, "2025-07-11")};
    const QString antes = situacoes();
    abrir([&](TFrm_ApropriaRetorno &f) {
        escolherProvedor(f);
        QTest::mouseClick(f.btnLerRetorno, Qt::LeftButton);
        // Set after the read has succeeded, so the failure strikes the request made by the apply
        // button: applying asks the provider again instead of reusing the text on screen.
        servidor.falharProxima(ServidorPixapayTeste::Falha::Erro500Html);
        dialogos.responder(Dialogos::Ok);
        QTest::mouseClick(f.BtnApropriar, Qt::LeftButton);
        // A failure leaves the screen open for another try; abrir then cancels it.
        EXPECT_TRUE(f.isVisible());
    });
    ASSERT_FALSE(dialogos.pedidos().isEmpty());
    EXPECT_TRUE(dialogos.ultimo().texto.startsWith(QStringLiteral("Não foi possivel buscar registros de retorno."))) << dialogos.ultimo().texto.toStdString();
    // The text must go on past the fixed sentence, so the user is also given some detail of the
    // failure.
    EXPECT_GT(dialogos.ultimo().texto.size(), QStringLiteral("Não foi possivel buscar registros de retorno.").size());
    // Titles and stored start are both as before, so a later run covers the same period.
    EXPECT_EQ(situacoes(), antes);
    EXPECT_EQ(inicio(), QStringLiteral("01/07/2025 10:20:30"));
}

TEST_F(RetornoProvedorTelaTest, AnEmptyListIsSaidAndTheFormStaysOpen)
{
    abrir([&](TFrm_ApropriaRetorno &f) {
        escolherProvedor(f);
        QTest::mouseClick(f.btnLerRetorno, Qt::LeftButton);
        // The server has no charges, so just the three heading lines are written. Apply is enabled
        // all the same, and it is the click that reports the empty list.
        EXPECT_EQ(f.txtRelatorioRetorno->toPlainText().split(u'\n').size(), 3);
        EXPECT_TRUE(f.BtnApropriar->isEnabled());
        dialogos.responder(Dialogos::Ok);
        QTest::mouseClick(f.BtnApropriar, Qt::LeftButton);
        EXPECT_TRUE(f.isVisible());
    });
    // Exactly one dialog in the whole run: the read itself asked and said nothing.
    ASSERT_EQ(dialogos.pedidos().size(), 1);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Nenhum pix para apropriar!"));
    // An empty run does not move the start.
    EXPECT_EQ(inicio(), QStringLiteral("01/07/2025 10:20:30"));
}

TEST_F(RetornoProvedorTelaTest, ABoletoAccountListsBoletosPaidByPixLastAndRecordsBothStarts)
{
    SqlQuery q(m.db());
    q.setSql(QStringLiteral("insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_COBRANCACODIGOBANCO, CC_CONTABANCARIA, "
                            "CC_PIX_EMAIL, CC_PIX_SENHA, CC_PIX_SISTEMA_IDPK, CC_PIX_EMPRESA_IDPK, CC_PIX_FILIAL_IDPK, CC_PIX_TIPO_API) "
                            "values (8, 'S', '000 - Pixapay Boleto', 3, :E, :S, 0, 7, 0, 1)"));
    q.setParam(QStringLiteral("E"), servidor.email);
    q.setParam(QStringLiteral("S"), servidor.senha);
    q.execSql();
    // Hands the fixture's two titles and their items to account 8, keeping the charge numbers
    // already stored in them. Items must follow their titles, as both tables carry the account.
    m.executar(QStringLiteral("update REMESSA set RM_CONTA = 8 where RM_CONTA = 7"));
    m.executar(QStringLiteral("update REMESSAITEM set RI_CONTA = 8 where RI_CONTA = 7"));
    // Same idea as pix, but with the boleto field names and the payment date at the top level
    // instead of in a nested object.
    const auto boleto = [](int idpk, const char *status) {
        return QJsonObject{{QStringLiteral("fmb_idpk"), idpk},
                           {QStringLiteral("fmb_sacado_nome"), QStringLiteral("INQUILINO %1").arg(idpk)},
                           {QStringLiteral("fmb_valor"), 1000.0},
                           {QStringLiteral("fmb_status"), QString::fromLatin1(status)},
                           {QStringLiteral("fmb_cobranca_data_pagamento"), QStringLiteral("2025-07-11")},
                           {QStringLiteral("fmb_vencimento"), QStringLiteral("2025-07-10")},
                           {QStringLiteral("fmb_cobranca_valor_recebido"), 1000.0}};
    };
    // The two lists are separate on the server. Charge 5031 is in the first and the lower 5011 in
    // the second, so the order on screen shows that the lists are joined one after the other and
    // not sorted by number.
    servidor.boletosLiquidados = {boleto(5031, "Liquidado")};
    servidor.boletosLiquidadosPix = {boleto(5011, "Liquidado Pix")};
    abrir([&](TFrm_ApropriaRetorno &f) {
        const int i = f.CBConta->findText(QStringLiteral("008 -"), Qt::MatchStartsWith);
        ASSERT_GT(i, 0);
        f.CBConta->setCurrentIndex(i);
        emit f.CBConta->activated(i);
        QTest::mouseClick(f.btnLerRetorno, Qt::LeftButton);
        const QStringList linhas = f.txtRelatorioRetorno->toPlainText().split(u'\n');
        // Boletos take seven lines each, one more than a Pix charge because of the received value:
        // 3 + 2 * 7 = 17. The first block fills indexes 3 to 9 and the second 10 to 16, which puts
        // the second's state at 14.
        ASSERT_EQ(linhas.size(), 3 + 2 * 7);
        EXPECT_EQ(linhas.at(1), QStringLiteral("INFORMAÇÕES CONTIDAS NO ARQUIVO DE RETORNO DO PIXAPAY BOLETO"));
        EXPECT_EQ(linhas.at(3), QStringLiteral("            Código(C): 5031"));
        EXPECT_EQ(linhas.at(6), QStringLiteral("       Valor Recb.(C): R$ 1.000,00"));
        EXPECT_EQ(linhas.at(10), QStringLiteral("            Código(C): 5011"));
        EXPECT_EQ(linhas.at(14), QStringLiteral("          Situação(R): Liquidado Pix"));
        // No watcher for criticisms: both charges have titles and were paid at their value.
        EsperaModal<TFrm_UltimaApropriacao> ultima([&](TFrm_UltimaApropriacao &u) { u.BtnCancelar->click(); });
        dialogos.responder(Dialogos::Ok);
        QTest::mouseClick(f.BtnApropriar, Qt::LeftButton);
        EXPECT_TRUE(ultima.executou());
    });
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Arquivo de retorno '' apropriado com sucesso.\r\r2 título(s) atualizado(s)."));
    const QString agora = Relogio::Agora().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    // A boleto run records a start for each of its two lists and leaves the Pix start alone.
    EXPECT_EQ(LerIniSistema(TPixapay::Secao, QStringLiteral("BOLETO_DATADE")), agora);
    EXPECT_EQ(LerIniSistema(TPixapay::Secao, QStringLiteral("BOLEPIX_DATADE")), agora);
    EXPECT_EQ(inicio(), QStringLiteral("01/07/2025 10:20:30"));
}

TEST_F(RetornoProvedorTelaTest, ARefusalAtTheThirdRecordStopsTheRunAndKeepsTheStart)
{
    m.executar(QStringLiteral("create exception E_TESTE 'recusado'"));
    // Makes the database refuse the bank account posting of one month. Documents end in the month,
    // as in "Loc 1-03/25", so the third title fails and the others would be accepted.
    m.executar(QStringLiteral("create trigger T_TESTE for CONTACORRENTE before insert as begin "
                              "if (new.CC_DOCUMENTO like '%03/25') then exception E_TESTE; end"));
    const char *meses[] = {"01/25", "02/25", "03/25", "04/25", "05/25"};
    for (int i = 1; i <= 5; ++i) {
        // For i = 3 this inserts title "3" with document "00001.0325" and month "03/25", which the
        // next statement gives charge 13. The month is what the trigger recognises.
        InserirTituloPago(m, 7, QByteArray::number(i).constData(), QByteArray("00001.0" + QByteArray::number(i) + "25").constData(),
                          {{.mes = meses[i - 1]}}, "ATIVO");
        m.executar(QStringLiteral("update REMESSA set PIX_IDPK = %1 where RM_CONTA = 7 and RM_NOSSONUMERO = '%2'").arg(10 + i).arg(i));
        servidor.pixLiquidados << pix(10 + i, 1000.0, 1000.0, "2025-07-11");
    }
    abrir([&](TFrm_ApropriaRetorno &f) {
        escolherProvedor(f);
        QTest::mouseClick(f.btnLerRetorno, Qt::LeftButton);
        // Closes the list if the interrupted run shows it; whether it does is not checked.
        EsperaModal<TFrm_UltimaApropriacao> ultima([&](TFrm_UltimaApropriacao &u) { u.BtnCancelar->click(); });
        // Two answers, for the refusal message and for the one that follows it.
        dialogos.responder(Dialogos::Ok);
        dialogos.responder(Dialogos::Ok);
        QTest::mouseClick(f.BtnApropriar, Qt::LeftButton);
    });
    ASSERT_GE(dialogos.pedidos().size(), 2);
    // Title number and position are both 3 here, because the titles were numbered in the order of
    // the list.
    EXPECT_TRUE(dialogos.pedidos().at(0).texto.startsWith(QStringLiteral("Não foi possível apropriar o título 3 (3 de 5): ")))
        << dialogos.pedidos().at(0).texto.toStdString();
    EXPECT_TRUE(dialogos.pedidos().at(0).texto.endsWith(QStringLiteral("2 título(s) anterior(es) foram processados.")));
    // The first two stay settled, the third keeps none of its change, and the last two are not
    // tried. The limit of 20 takes in charges 11 to 15 and leaves out the fixture's 5011 and 5031.
    EXPECT_EQ(m.ler(QStringLiteral("select list(RM_NOSSONUMERO || ' ' || RM_SITUACAO, '; ') from (select * from REMESSA where RM_CONTA = 7 "
                                   "and PIX_IDPK < 20 order by RM_NOSSONUMERO)"))
                  .toString(),
              QStringLiteral("1 LIQUIDADO; 2 LIQUIDADO; 3 ATIVO; 4 ATIVO; 5 ATIVO"));
    // An interrupted run reads the same period again next time.
    EXPECT_EQ(inicio(), QStringLiteral("01/07/2025 10:20:30"));
}

// Two Pix accounts with their own credentials and companies, each holding a
// title 501 with the charge 5011. Each account's read logs in with its own
// credentials (the provider takes only the pair it expects) and settles the
// charge into that account's title, posted to that account's bank account.
// Account 9's charge came in 10.00 over: its credit item carries the charge's
// due date as the provider sent it.
TEST_F(RetornoProvedorTelaTest, TwoAccountsOfOneKindUseTheirOwnCredentialsAndTitles)
{
    // Kept now because the server's expected pair is replaced for the first run and has to be put
    // back for the second.
    const QString email7 = servidor.email, senha7 = servidor.senha;
    // The apostrophe in the password checks that it travels unbroken from the database to the
    // login.
    const QString email9 = QStringLiteral("segunda@imob.local"), senha9 = QStringLiteral("0utra'senha");
    SqlQuery q(m.db());
    q.setSql(QStringLiteral("insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_COBRANCACODIGOBANCO, CC_CONTABANCARIA, "
                            "CC_PIX_EMAIL, CC_PIX_SENHA, CC_PIX_SISTEMA_IDPK, CC_PIX_EMPRESA_IDPK, CC_PIX_FILIAL_IDPK, CC_PIX_TIPO_API) "
                            "values (9, 'S', '000 - Pixapay Pix Cobranca', 4, :E, :S, 0, 9, 0, 1)"));
    q.setParam(QStringLiteral("E"), email9);
    q.setParam(QStringLiteral("S"), senha9);
    q.execSql();
    InserirTituloPago(m, 9, "501", "00003.0725", {{.locacao = 3}}, "ATIVO");
    // Both accounts now hold title 501 with charge 5011, so neither number is enough to find the
    // title: the account has to take part in the search.
    m.executar(QStringLiteral("update REMESSA set PIX_IDPK = 5011 where RM_CONTA = 9"));
    // Reads and applies the account's list; the criticisms' first lines.
    const auto aplicar = [&](const QString &conta) {
        QStringList vistas;
        abrir([&](TFrm_ApropriaRetorno &f) {
            escolherProvedor(f, conta);
            QTest::mouseClick(f.btnLerRetorno, Qt::LeftButton);
            EXPECT_TRUE(f.txtRelatorioRetorno->toPlainText().contains(QStringLiteral("Código(C): 5011")));
            EsperaModal<TFrm_ApropriaRetornoCritica> criticas([&](TFrm_ApropriaRetornoCritica &c) {
                // Keeps the first line of the criticisms. If the window does not open, the list
                // stays empty, which is what account 7's run expects; that is why its watcher is
                // not asserted.
                vistas = c.MemoCriticas->toPlainText().split(u'\n').mid(0, 1);
                c.BtnFechar->click();
            });
            EsperaModal<TFrm_UltimaApropriacao> ultima([&](TFrm_UltimaApropriacao &u) { u.BtnCancelar->click(); });
            QTest::mouseClick(f.BtnApropriar, Qt::LeftButton);
            EXPECT_TRUE(ultima.executou());
        });
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Arquivo de retorno '' apropriado com sucesso.\r\r1 título(s) atualizado(s)."));
        return vistas;
    };
    // The state of title 501 in each account, in account order, to see that a run changes one and
    // leaves the other.
    const auto titulos = [&] {
        return m.ler(QStringLiteral("select list(T, ', ') from (select RM_CONTA || ' ' || RM_SITUACAO as T from REMESSA "
                                    "where RM_NOSSONUMERO = '501' order by RM_CONTA)"))
            .toString();
    };
    // What reached the provider from one run: the logins' e-mails and the lists' companies.
    const auto enviados = [&](qsizetype desde) {
        QStringList r;
        // Starts at the given request so that a second run is not mixed with what the first one
        // sent.
        for (qsizetype i = desde; i < servidor.requisicoes().size(); ++i) {
            const auto &req = servidor.requisicoes().at(i);
            if (req.caminho.startsWith("/api/v1/Login"))
                r << QJsonDocument::fromJson(req.corpo).object().value(QStringLiteral("email")).toString();
            else if (req.metodo == "GET")
                r << QString::fromUtf8(req.caminho).section(u'&', 0, 0).section(u'?', 1);
        }
        // Reading and applying both go to the provider, so the same values repeat. The first of
        // each is kept, in order of arrival.
        r.removeDuplicates();
        return r;
    };

    servidor.email = email9;
    servidor.senha = senha9;
    // Received 1010.00 for a charge of 1000.00, to bring about the criticism and the credit of
    // 10.00.
    servidor.pixLiquidados = {pix(5011, 1000.0, 1010.0, "2025-07-11")};
    // The overpaid charge brings a question before the final message, so yes is queued first and
    // Ok second. Account 7's run, paid at its value, needs just the Ok.
    dialogos.responder(Dialogos::Sim);
    dialogos.responder(Dialogos::Ok);
    EXPECT_EQ(aplicar(QStringLiteral("009 -")), QStringList{QStringLiteral("Valor do título não confere com o emitido. Nosso Numero: 501")});
    EXPECT_EQ(titulos(), QStringLiteral("7 ATIVO, 9 LIQUIDADO"));
    // The surplus, 1010.00 - 1000.00 = 10.00, becomes an item of account 9, and account 7 gets
    // none.
    EXPECT_EQ(m.ler(QStringLiteral("select list(T) from (select RI_CONTA || ' ' || RI_VALOR || ' ' || RI_VENCIMENTO as T from REMESSAITEM "
                                   "where RI_DESCRICAO like '%(Banco)' order by RI_CONTA, RI_NOSSONUMERO, RI_ITEM)"))
                  .toString(),
              QStringLiteral("9 10.00 2025-07-10"));
    // One login e-mail and one company in the whole run, both account 9's.
    EXPECT_EQ(enviados(0), (QStringList{email9, QStringLiteral("empresa_idpk=9")}));
    // Posted to bank account 4, the one account 9 was given, with the full amount received and not
    // the title's value.
    EXPECT_EQ(m.ler(QStringLiteral("select list(T) from (select CC_DOCUMENTO || ' ' || CC_COBRANCA || ' ' || CC_VALOR as T from CONTACORRENTE order by CC_DATA, CC_SEQ)")).toString(),
              QStringLiteral("Loc 3-07/25 4 1010.00"));

    // Marks where the second run's requests begin.
    const qsizetype antes = servidor.requisicoes().size();
    // From here the server takes just account 7's pair, so reusing account 9's login would fail.
    servidor.email = email7;
    servidor.senha = senha7;
    servidor.pixLiquidados = {pix(5011, 1000.0, 1000.0, "2025-07-11")};
    dialogos.responder(Dialogos::Ok);
    EXPECT_EQ(aplicar(QStringLiteral("007 -")), QStringList());
    // Account 7's title is now settled too, by the same charge number, and account 9's stays as it
    // was.
    EXPECT_EQ(titulos(), QStringLiteral("7 LIQUIDADO, 9 LIQUIDADO"));
    EXPECT_EQ(enviados(antes), (QStringList{email7, QStringLiteral("empresa_idpk=7")}));
    // The second posting goes to bank account 3 and the first is unchanged, so the runs did not
    // touch each other's entries.
    EXPECT_EQ(m.ler(QStringLiteral("select list(CC_DOCUMENTO || ' ' || CC_COBRANCA || ' ' || CC_VALOR, ', ') from (select * from CONTACORRENTE "
                                   "order by CC_SEQ)"))
                  .toString(),
              QStringLiteral("Loc 3-07/25 4 1010.00, Loc 1-07/25 3 1000.00"));
}

} // namespace apropriaretorno_tela_teste
