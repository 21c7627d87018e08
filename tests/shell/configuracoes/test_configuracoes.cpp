#include "../JanelaAcoesTeste.h"
#include "Captura.h"
#include "DataModuloTeste.h"
#include "GravadorAreaTrabalho.h"
#include "GravadorDialogos.h"
#include "ServidorPixapayTeste.h"
#include "common/forms/UCon_Pai.h"
#include "common/forms/UEditor.h"
#include "common/library/Utilitarios.h"
#include "platform/filestore/ArmazemArquivos.h"
#include "common/data/UDMSearch.h"
#include "common/library/ArquivosIni.h"
#include "common/library/Instalacao.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DbGrid.h"
#include "common/forms/RegistroJanelas.h"
#include "pix/Pixapay.h"
#include "shell/configuracoes/ServicosConfiguracao.h"
#include "shell/configuracoes/TabelaConfiguracoes.h"
#include "shell/configuracoes/UConfiguracoes.h"
#include "common/library/Segredos.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

using TabelaConfiguracoes::Tipo;

namespace configuracoes_teste {

class Configuracoes : public ::testing::Test
{
protected:
    Configuracoes()
    {
        // Other tests of this program fill the process-wide services and
        // rights; each test starts from none.
        JanelaAcoesTeste::definirDireitos(QString());
        DireitosUsuario::DefinirFonte({});
        Servicos() = {};
        QFile executavel(Instalacao::PastaExecutavel() + QStringLiteral("/velquora"));
        executavel.open(QIODevice::WriteOnly);
    }
    ~Configuracoes() override
    {
        if (form)
            delete form.data();
        JanelaAcoesTeste::definirDireitos(QString());
        DireitosUsuario::DefinirFonte({});
        Servicos() = {};
    }

    TFrmConfiguracoes &abrir()
    {
        form = new TFrmConfiguracoes(dm.dm, nullptr, &registro);
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form));
        return *form;
    }
    QString coluna(const char *c) { return dm.ler(QStringLiteral("select %1 from CONFIGURACOES").arg(QLatin1String(c))).toString(); }
    void digitar(QWidget *w, const QString &texto)
    {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w, Qt::Key_Delete);
        QTest::keyClick(w, Qt::Key_Home);
        QTest::keyClicks(w, texto);
    }
    void ok()
    {
        QTest::mouseClick(form->BtnOK, Qt::LeftButton);
    }

    DataModuloTeste dm;
    TDMSearch busca{dm.dm};
    RegistroJanelas registro;
    GravadorDialogos dialogos;
    QPointer<TFrmConfiguracoes> form;
};

// Brings the tab (and sub-tab) holding the control to the front.
void naAba(QWidget *w)
{
    for (QWidget *p = w; p; p = p->parentWidget())
        if (auto *abas = qobject_cast<QTabWidget *>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr))
            if (abas->indexOf(p) >= 0)
                abas->setCurrentWidget(p);
    QCoreApplication::processEvents();
}

// A value typed into a text control, as stored.
QString valorDigitado(const ds::Field &f, int i, QString &digitado)
{
    if (!f.editMask().isEmpty()) {
        digitado = QStringLiteral("12345678901234").left(f.editMask().count(u'9'));
        return digitado;
    }
    if (f.type() == ds::FieldType::Integer || f.type() == ds::FieldType::LargeInt) {
        digitado = QString::number(7 + i % 5);
        return digitado;
    }
    if (f.isNumeric()) {
        digitado = QStringLiteral("12,5");
        return QStringLiteral("12.5");
    }
    digitado = (f.size() == 2 ? QStringLiteral("S") : QStringLiteral("V")) + QString::number(i % 10);
    return digitado;
}

} // namespace configuracoes_teste
using namespace configuracoes_teste;

TEST_F(Configuracoes, CadaControleDaTabelaGravaSuaColuna)
{
    // The codes typed into the looked-up fields exist.
    for (int codigo = 7; codigo <= 11; ++codigo)
        for (const char *sql : {"insert into NFSESERVICO (NS_CODIGO, NS_DESCRICAO) values (%1, 'S%1')",
                                "insert into DOCUMENT (DC_CODIGO, DC_DESCRICAO) values (%1, 'D%1')",
                                "insert into GRUPLANC (GL_CODIGO, GL_DESCRICAO) values (%1, 'G%1')"})
            dm.executar(QString::fromLatin1(sql).arg(codigo));
    dialogos.aceitarTodos();
    TFrmConfiguracoes &f = abrir();
    QHash<QString, QString> esperado;
    QStringList pulados;
    int i = 0;
    for (const TabelaConfiguracoes::Controle &c : TabelaConfiguracoes::Controles()) {
        ++i;
        const QString nome = TabelaConfiguracoes::NomeControle(c);
        const QString col = QString::fromLatin1(c.coluna);
        QWidget *w = f.Controle(nome);
        ASSERT_TRUE(w) << nome.toStdString();
        // The site mode exchanges the site's settings: its own test.
        if (c.tipo == Tipo::Imagem || (c.opcoes & TabelaConfiguracoes::SomenteLeitura) || nome == QLatin1String("DbModo"))
            continue;
        // As a user would: on its tab, when the display rules show it.
        naAba(w);
        if (!w->isEnabled() || !w->isVisible()) {
            pulados.append(nome);
            continue;
        }
        ds::Field &campo = dm.dm.cds_configuracoes.field(col);
        switch (c.tipo) {
        case Tipo::Texto: {
            QString digitado;
            esperado[col] = valorDigitado(campo, i, digitado);
            digitar(w, digitado);
            QTest::keyClick(w, Qt::Key_Tab);
            break;
        }
        case Tipo::Memo:
            digitar(w, QStringLiteral("linha %1").arg(i));
            esperado[col] = QStringLiteral("linha %1").arg(i);
            break;
        case Tipo::Lista: {
            auto *combo = static_cast<QComboBox *>(w);
            combo->setFocus();
            QTest::keyClick(combo, Qt::Key_End);
            esperado[col] = combo->itemText(combo->count() - 1);
            break;
        }
        case Tipo::Opcoes: {
            QAbstractButton *ultimo = f.Grupo(nome)->buttons().constLast();
            ultimo->setFocus();
            QTest::keyClick(ultimo, Qt::Key_Space);
            esperado[col] = TabelaConfiguracoes::Codigos(c).constLast();
            break;
        }
        case Tipo::Caixa: {
            const QString antes = campo.asString();
            w->setFocus();
            QTest::keyClick(w, Qt::Key_Space);
            esperado[col] = antes == QLatin1String("S") ? QStringLiteral("N") : QStringLiteral("S");
            break;
        }
        case Tipo::Imagem:
            break;
        }
    }
    // Hidden by the table, or by the display rules for the choices made above
    // (a Pixapay bank, the fine's second form, sizes kept proportional).
    EXPECT_EQ(pulados.join(u' ').toStdString(),
              "RGEnviarSite CF_URLPORTAISXMLWEBCASAS CF_PERFILCONVENIO CF_COBRANCABBVARIACAOCARTEIRA CF_COBRANCAAILOSCONVENIO "
              "CF_COBRANCAPREFIXONOSSONUMERO CF_COBRANCAAGENCIACOBRADORA CF_COBRANCAAILOSCONVENIO_2 CF_COBRANCAAILOSCEB RGBaixaAutomatica CF_FOTOSLARGURA CF_LEMBRDIASATENDIMENTOS "
              "CF_MULTAPERC_2 CF_MULTADIAS");
    // The sales split gives the agency what the brokers do not take.
    esperado[QStringLiteral("CF_COMISSAOVENDAIMOBILIARIA")] = QStringLiteral("87.5");
    ok();
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Configurações salvas com sucesso.")) << dialogos.textos().join(u'\n').toStdString();
    EXPECT_FALSE(form && form->isVisible());
    for (auto e = esperado.cbegin(); e != esperado.cend(); ++e) {
        QString lido = coluna(e.key().toLatin1().constData());
        // A password box stores what was typed encrypted.
        if (Segredos::TamanhoDigitavel(e.key()) > 0) {
            EXPECT_TRUE(Segredos::EstaCifrado(lido)) << e.key().toStdString();
            lido = Segredos::Decifrar(lido);
        }
        if (e.value() == QLatin1String("12.5"))
            lido = QString::number(lido.toDouble());
        EXPECT_EQ(lido, e.value()) << e.key().toStdString();
    }
}

TEST_F(Configuracoes, ItemForaDaListaApareceVazioESobreviveAoGravar)
{
    dm.executar(QStringLiteral("update CONFIGURACOES set CF_COBRANCACODIGOBANCO = '999 - Outro', CF_NOMEIMOB = 'A'"));
    dialogos.aceitarTodos();
    TFrmConfiguracoes &f = abrir();
    EXPECT_EQ(static_cast<QComboBox *>(f.Controle(QStringLiteral("CBBanco")))->currentText(), QString());
    digitar(f.Controle(QStringLiteral("CF_NOMEIMOB")), QStringLiteral("IMOB"));
    ok();
    EXPECT_EQ(coluna("CF_NOMEIMOB"), QStringLiteral("IMOB"));
    EXPECT_EQ(coluna("CF_COBRANCACODIGOBANCO"), QStringLiteral("999 - Outro"));
}

TEST_F(Configuracoes, PastaSemOExecutavelNaoGravaNada)
{
    dm.executar(QStringLiteral("update CONFIGURACOES set CF_NOMEIMOB = 'A'"));
    const QString ini = LerIniSistema(QStringLiteral("BASECEP"), QStringLiteral("Caminho"), QStringLiteral("nenhum"));
    TFrmConfiguracoes &f = abrir();
    digitar(f.Controle(QStringLiteral("CF_NOMEIMOB")), QStringLiteral("NOVO"));
    digitar(f.EdtPastaCEP, QStringLiteral("/outro/CEP.FDB"));
    digitar(f.EdtPastaSistema, QStringLiteral("/nao/existe"));
    dialogos.responder(Dialogos::Ok);
    ok();
    ASSERT_EQ(dialogos.pedidos().size(), 1);
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Erro (Gravar)"));
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Pasta do sistema no servidor inválida. Verifique o caminho e as permissões de "
                                                      "acesso.\r\n\r\nCaminho configurado: /nao/existe/velquora"));
    EXPECT_TRUE(form);
    EXPECT_EQ(coluna("CF_NOMEIMOB"), QStringLiteral("A"));
    EXPECT_EQ(LerIniSistema(QStringLiteral("BASECEP"), QStringLiteral("Caminho"), QStringLiteral("nenhum")), ini);
}

TEST_F(Configuracoes, JurosAteDiaZeroViraUmEModeloWordExigeOModelo)
{
    dm.executar(QStringLiteral("update CONFIGURACOES set CF_JUROSATEDIA = 0, CF_MODELORECIBOLOC = 'P', CF_MODELORECIBOPRO = 'P'"));
    TFrmConfiguracoes &f = abrir();
    // "Definido via &Word" without a model: refused, nothing written.
    QAbstractButton *word = f.Grupo(QStringLiteral("CF_MODELORECIBOPRO"))->button(1);
    word->setFocus();
    QTest::keyClick(word, Qt::Key_Space);
    dialogos.responder(Dialogos::Ok);
    ok();
    EXPECT_EQ(dialogos.ultimo().texto,
              QStringLiteral("Não foi possível gravar o registro.\rVocê deve informar o modelo de documento de recibo do proprietário."));
    EXPECT_EQ(coluna("CF_MODELORECIBOPRO"), QStringLiteral("P"));
    QAbstractButton *pre = f.Grupo(QStringLiteral("CF_MODELORECIBOPRO"))->button(0);
    pre->setFocus();
    QTest::keyClick(pre, Qt::Key_Space);
    dialogos.responder(Dialogos::Ok);
    ok();
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Configurações salvas com sucesso."));
    EXPECT_EQ(coluna("CF_JUROSATEDIA"), QStringLiteral("1"));
}

TEST_F(Configuracoes, ModoDoSiteIdaEVoltaRestauraOsQuatorze)
{
    dm.executar(QStringLiteral(
        "update CONFIGURACOES set CF_SITEINTEGRACAOTEMPORARIO = 'N', CF_SITEFTP = 'ftp.imob', CF_SITEPORTA = 2121, CF_SITEUSUARIO = 'u', "
        "CF_SITESENHA = 'p', CF_PASTA_CARGAXML_SITE = 'a', CF_PASTA_CARGAXML_PORTAIS = 'b', CF_PASTA_CARGAXML_BOLETOS = 'c', "
        "CF_PASTA_CARGAXML_RECIBOS = 'd', CF_PASTA_FOTOS = 'e', CF_URL_FOTOS = 'f', CF_SITEURL = 'https://imob', "
        "CF_SITELAYOUTEXPORTACAO = 'ADAMANTIS', CF_SITEIDIMOBILIARIA = '9', CF_SITEESPACONOMES = 'S', "
        "CF_SITEFTP_TESTE = 'ftp.teste', CF_SITEPORTA_TESTE = null, CF_SITEURL_TESTE = '%1'")
                   .arg(TFrmConfiguracoes::EnderecoSiteTeste));
    const QString colunas = QStringLiteral(
        "CF_SITEFTP, CF_SITEPORTA, CF_SITEUSUARIO, CF_SITESENHA, CF_PASTA_CARGAXML_SITE, CF_PASTA_CARGAXML_PORTAIS, "
        "CF_PASTA_CARGAXML_BOLETOS, CF_PASTA_CARGAXML_RECIBOS, CF_PASTA_FOTOS, CF_URL_FOTOS, CF_SITEURL, CF_SITELAYOUTEXPORTACAO, "
        "CF_SITEIDIMOBILIARIA, CF_SITEESPACONOMES");
    const auto linha = [&](const QString &cols) {
        SqlQuery q(dm.db());
        q.setSql(QStringLiteral("select %1 from CONFIGURACOES").arg(cols));
        q.open();
        QStringList v;
        for (int i = 0; i < 14; ++i)
            v.append(q.value(i).toString());
        return v.join(u'|');
    };
    const QString antes = linha(colunas);
    TFrmConfiguracoes &f = abrir();
    QButtonGroup *modo = f.Grupo(QStringLiteral("DbModo"));
    modo->button(1)->setFocus();
    QTest::keyClick(modo->button(1), Qt::Key_Space);
    EXPECT_EQ(dm.dm.cds_configuracoes.field(QStringLiteral("CF_SITEURL")).asString(), TFrmConfiguracoes::EnderecoSiteTeste);
    EXPECT_EQ(dm.dm.cds_configuracoes.field(QStringLiteral("CF_SITEPORTA")).asInteger(), 0);
    EXPECT_EQ(dm.dm.cds_configuracoes.field(QStringLiteral("CF_SITEPORTA_TESTE")).asInteger(), 2121);
    modo->button(0)->setFocus();
    QTest::keyClick(modo->button(0), Qt::Key_Space);
    dialogos.aceitarTodos();
    ok();
    EXPECT_EQ(linha(colunas), antes);
}

TEST_F(Configuracoes, ComissaoDeVendaDivideEmCemERecusaMaisDeCem)
{
    TFrmConfiguracoes &f = abrir();
    for (int i = 0; i < f.PageControl1->count(); ++i)
        if (f.PageControl1->tabText(i) == QLatin1String("Parâmetros"))
            f.PageControl1->setCurrentIndex(i);
    QWidget *imob = f.Controle(QStringLiteral("dbEdtPercImob"));
    // Passing through the empty shares of a new installation asks nothing.
    imob->setFocus();
    f.Controle(QStringLiteral("dbEdtPercCorr"))->setFocus();
    f.Controle(QStringLiteral("dbEdtPercCorr"))->clearFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialogos.pedidos().isEmpty()) << dialogos.textos().join(u'|').toStdString();
    digitar(imob, QStringLiteral("70"));
    f.Controle(QStringLiteral("dbEdtPercCorr"))->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(dm.dm.cds_configuracoes.field(QStringLiteral("CF_COMISSAOVENDACORRETORES")).asCurrency(), Currency::fromInt(30));
    EXPECT_EQ(f.EdtTotal->text(), QStringLiteral("100,00"));
    dialogos.responder(Dialogos::Ok);
    digitar(imob, QStringLiteral("120"));
    f.Controle(QStringLiteral("dbEdtPercCorr"))->setFocus();
    QCoreApplication::processEvents();
    ASSERT_FALSE(dialogos.pedidos().isEmpty());
    EXPECT_EQ(dialogos.pedidos().constFirst().texto, QStringLiteral("Por favor, informe um percentual menor ou igual a 100%."));
    EXPECT_EQ(dialogos.pedidos().constFirst().titulo, QStringLiteral("Erro (Comissões)"));
    EXPECT_EQ(dm.dm.cds_configuracoes.field(QStringLiteral("CF_COMISSAOVENDACORRETORES")).asCurrency(), Currency::fromInt(30));
}

TEST_F(Configuracoes, UsuarioDeConsultaNaoEncontraNadaQueGrave)
{
    JanelaAcoesTeste::definirDireitos(QStringLiteral("S"), {{QStringLiteral("US_CONFIG"), QStringLiteral("C")}});
    for (const char *classe : {"TFrm_ConfiguracoesOutrosBancos", "TFrm_BoletoMensagem", "TFrm_CamposObrigatorios"})
        registro.RegistrarJanela(QString::fromLatin1(classe), [](QWidget *dono) { return new QWidget(dono); });
    Servicos().ConfigurarNFSe = [](QWidget *, int) {};
    dm.executar(QStringLiteral("update CONFIGURACOES set CF_NOMEIMOB = 'A', CF_COBRANCAMAISBANCOS = 'S', CF_NFSEATIVARUSO = 'S', "
                               "CF_LEMBANIVERSARIANTES = 'S', CF_MULTAFORMA = '2', CF_MULTAAODIA = 'S'"));
    TFrmConfiguracoes &f = abrir();
    // Reading what does not write is allowed.
    const QSet<QString> leitura{QStringLiteral("BtnCancelar"), QStringLiteral("BitBtn1"), QStringLiteral("btnTestarApi"),
                                QStringLiteral("SpeedButton2"), QStringLiteral("SpeedButton3"), QStringLiteral("BitBtn4")};
    QStringList gravam;
    for (QWidget *w : f.findChildren<QWidget *>()) {
        if (!w->isEnabled())
            continue;
        const QString nome = w->objectName();
        if (auto *e = qobject_cast<QLineEdit *>(w); e && !e->isReadOnly() && !e->parent()->inherits("QComboBox")
                                                    && !e->parent()->inherits("QAbstractSpinBox"))
            gravam.append(nome);
        else if (auto *m = qobject_cast<QPlainTextEdit *>(w); m && !m->isReadOnly())
            gravam.append(nome);
        else if (qobject_cast<QAbstractButton *>(w) && !leitura.contains(nome) && !w->parent()->inherits("QTabBar")
                 && !w->inherits("QToolButton") && w->isVisibleTo(&f))
            gravam.append(nome.isEmpty() ? static_cast<QAbstractButton *>(w)->text() : nome);
        else if (qobject_cast<QComboBox *>(w))
            gravam.append(nome);
    }
    EXPECT_TRUE(gravam.isEmpty()) << gravam.join(u' ').toStdString();
    EXPECT_FALSE(f.DeletarRegistro1->isEnabled());
    EXPECT_FALSE(f.BtnOK->isVisibleTo(&f));
    // The grids do not edit either.
    EXPECT_FALSE(f.dsSiteMenu->autoEdit());
    EXPECT_FALSE(f.DtSrc->autoEdit());
}

TEST_F(Configuracoes, BotoesDeOutrosSubsistemasEsperamORegistro)
{
    TFrmConfiguracoes &f = abrir();
    for (QPushButton *b : {f.BtnIncluir, f.BtnMensagem, f.BitBtn5, f.BtnNFSe})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    int abertas = 0;
    registro.RegistrarJanela(QStringLiteral("TFrm_BoletoMensagem"), [&abertas](QWidget *dono) {
        ++abertas;
        auto *w = new QDialog(dono);
        QTimer::singleShot(0, w, &QDialog::accept);
        return w;
    });
    EXPECT_TRUE(f.BtnMensagem->isEnabled());
    QTest::mouseClick(f.BtnMensagem, Qt::LeftButton);
    EXPECT_EQ(abertas, 1);
}

namespace configuracoes_teste {

// A tiny FTP responder on a loopback port: greeting, USER, PASS accepted
// when it matches, PWD, QUIT; anything else "500".
class ServidorFtp : public QThread
{
public:
    explicit ServidorFtp(QByteArray senha)
        : m_senha(std::move(senha))
    {
        start();
        while (m_porta.loadAcquire() == 0)
            QThread::msleep(5);
    }
    ~ServidorFtp() override
    {
        requestInterruption();
        wait();
    }
    quint16 porta() const { return quint16(m_porta.loadAcquire()); }

protected:
    void run() override
    {
        QTcpServer servidor;
        servidor.listen(QHostAddress::LocalHost);
        m_porta.storeRelease(servidor.serverPort());
        while (!isInterruptionRequested()) {
            if (!servidor.waitForNewConnection(50))
                continue;
            std::unique_ptr<QTcpSocket> s(servidor.nextPendingConnection());
            const auto enviar = [&s](const char *t) {
                s->write(t);
                s->waitForBytesWritten(1000);
            };
            enviar("220 pronto\r\n");
            while (s->state() == QAbstractSocket::ConnectedState) {
                if (!s->canReadLine() && !s->waitForReadyRead(2000))
                    break;
                const QByteArray linha = s->readLine().trimmed();
                if (linha.startsWith("USER"))
                    enviar("331 senha\r\n");
                else if (linha.startsWith("PASS"))
                    enviar(linha.mid(5) == m_senha ? "230 ok\r\n" : "530 Login incorrect.\r\n");
                else if (linha.startsWith("PWD"))
                    enviar("257 \"/\"\r\n");
                else if (linha.startsWith("QUIT")) {
                    enviar("221 fim\r\n");
                    break;
                } else
                    enviar("500 ?\r\n");
            }
        }
    }

private:
    QByteArray m_senha;
    QAtomicInt m_porta{0};
};

} // namespace configuracoes_teste
using namespace configuracoes_teste;

TEST_F(Configuracoes, TesteFtpESenhasNuncaAparecem)
{
    ServidorFtp ftp("s3gr3d0");
    dm.executar(QStringLiteral("update CONFIGURACOES set CF_SITEENVIAR = 'E', CF_SITEFTP = '127.0.0.1', CF_SITEUSUARIO = 'imob', "
                               "CF_SITEPORTA = %1, CF_SITESENHA = 'errada1', CF_PIX_SENHA = 'pix-segredo'")
                    .arg(ftp.porta()));
    TFrmConfiguracoes &f = abrir();
    for (const char *senha : {"CF_SITESENHA", "CF_PIX_SENHA", "CF_CONSULTACPFSENHA", "CF_PORTALCRECISPSENHA"})
        EXPECT_EQ(static_cast<QLineEdit *>(f.Controle(QString::fromLatin1(senha)))->echoMode(), QLineEdit::Password) << senha;

    dialogos.aceitarTodos();
    f.PageControl1->setCurrentIndex(2);
    QTest::mouseClick(f.BitBtn1, Qt::LeftButton);
    EXPECT_TRUE(dialogos.ultimo().texto.startsWith(
        QStringLiteral("Não foi possível estabelecer a conexão com o servidor. Verifique as configurações!\r\r Erro: ")))
        << dialogos.ultimo().texto.toStdString();
    digitar(f.Controle(QStringLiteral("CF_SITESENHA")), QStringLiteral("s3gr3d0"));
    QTest::mouseClick(f.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto,
              QStringLiteral("Conexão com o servidor estabelecida com sucesso.\r\rAs configurações estão corretas!"));
    QTest::mouseClick(f.btnTestarApi, Qt::LeftButton);
    EXPECT_TRUE(dialogos.ultimo().texto.startsWith(QStringLiteral("Falha na comunicação com API!")));
    for (const Dialogos::Pedido &p : dialogos.pedidos())
        for (const char *senha : {"s3gr3d0", "errada1", "pix-segredo"})
            EXPECT_FALSE(p.texto.contains(QLatin1String(senha))) << p.texto.toStdString();
}

TEST_F(Configuracoes, SenhaDoSiteGravadaCifradaChegaAoFtpSoComAChave)
{
    ServidorFtp ftp("s3gr3d0");
    dm.executar(QStringLiteral("update CONFIGURACOES set CF_SITEENVIAR = 'E', CF_SITEFTP = '127.0.0.1', CF_SITEUSUARIO = 'imob', "
                               "CF_SITEPORTA = %1")
                    .arg(ftp.porta()));
    dialogos.aceitarTodos();
    TFrmConfiguracoes &f = abrir();
    naAba(f.Controle(QStringLiteral("CF_SITESENHA")));
    digitar(f.Controle(QStringLiteral("CF_SITESENHA")), QStringLiteral("s3gr3d0"));
    ok();
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Configurações salvas com sucesso.")) << dialogos.textos().join(u'\n').toStdString();
    const QString guardada = coluna("CF_SITESENHA");
    EXPECT_TRUE(Segredos::EstaCifrado(guardada));
    EXPECT_EQ(Segredos::Decifrar(guardada), QStringLiteral("s3gr3d0"));

    // Opened again: the box is empty, and the test sends the stored password.
    TFrmConfiguracoes &g = abrir();
    auto *caixa = static_cast<QLineEdit *>(g.Controle(QStringLiteral("CF_SITESENHA")));
    EXPECT_TRUE(caixa->text().isEmpty());
    EXPECT_EQ(caixa->placeholderText(), QStringLiteral("(inalterada)"));
    naAba(caixa);
    capturarEmTelaPequena(g, "configuracoes_senha_site_inalterada");
    g.PageControl1->setCurrentIndex(2);
    QTest::mouseClick(g.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto,
              QStringLiteral("Conexão com o servidor estabelecida com sucesso.\r\rAs configurações estão corretas!"));

    // Without the key file nothing is sent: the message names the file.
    ASSERT_TRUE(QFile::remove(Segredos::CaminhoChave()));
    QTest::mouseClick(g.BitBtn1, Qt::LeftButton);
    EXPECT_TRUE(dialogos.ultimo().texto.contains(Segredos::CaminhoChave())) << dialogos.ultimo().texto.toStdString();
    // Nor is a typed password stored.
    digitar(caixa, QStringLiteral("outra"));
    QTest::mouseClick(g.BtnOK, Qt::LeftButton);
    EXPECT_TRUE(dialogos.ultimo().texto.contains(Segredos::CaminhoChave()));
    EXPECT_EQ(coluna("CF_SITESENHA"), guardada);
}

TEST_F(Configuracoes, TestarConfiguracoesPixapay)
{
    ServidorPixapayTeste pixapay;
    QString nada;
    LerGravarIniSistema(QStringLiteral("GRAVA"), QStringLiteral("PIXAPAY"), QStringLiteral("ApiProducao"), pixapay.endereco(), nada);
    RedePixapay rede;
    rede.arquivoCa = ServidorHttpTeste::Certificado();
    rede.limiteConexaoMs = 3000;
    DefinirRedePixapay(rede);
    struct Restaurar
    {
        ~Restaurar() { DefinirRedePixapay({}); }
    } restaurar;
    dm.executar(QStringLiteral("update CONFIGURACOES set CF_PIX_EMAIL = 'agencia@imob.local', CF_PIX_SENHA = 's3nh@\"pix', "
                               "CF_PIX_SISTEMA_IDPK = 0, CF_PIX_EMPRESA_IDPK = 7, CF_PIX_FILIAL_IDPK = 0, CF_PIX_TIPO_API = 1"));
    TFrmConfiguracoes &f = abrir();
    dialogos.aceitarTodos();
    EXPECT_TRUE(f.btnTestarApi->isEnabled());
    for (const char *coluna : {"CF_PIX_SENHA", "CF_CONSULTACPFSENHA"}) {
        auto *caixa = qobject_cast<QLineEdit *>(f.Controle(QString::fromLatin1(coluna)));
        ASSERT_NE(caixa, nullptr) << coluna;
        EXPECT_TRUE(caixa->text().isEmpty()) << coluna;
        naAba(caixa);
        capturarEmTelaPequena(f, coluna == std::string("CF_PIX_SENHA") ? "configuracoes_senha_pix" : "configuracoes_senha_consulta_cpf");
    }

    QTest::mouseClick(f.btnTestarApi, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Velq está comunicando com API!"));
    EXPECT_EQ(dialogos.ultimo().tipo, Dialogos::Tipo::Informacao);
    EXPECT_EQ(dialogos.ultimo().titulo, f.windowTitle());
    EXPECT_EQ(pixapay.logins(), 1);

    // A typed password the provider refuses: the fields and the reason.
    digitar(f.Controle(QStringLiteral("CF_PIX_SENHA")), QStringLiteral("errada-123"));
    QTest::mouseClick(f.btnTestarApi, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto,
              QStringLiteral("Falha na comunicação com API!\r\nVerifique o preenchimento correto dos campos!\r\nEMail  : agencia@imob.local"
                             "\r\nSenha  : ******\r\nSistema: 0\r\nFilial : 0\r\nEmpresa: 7\r\nMotivo : A Pixapay recusou o login: "
                             "confira o e-mail, a senha e o código do sistema."));
    EXPECT_EQ(dialogos.ultimo().tipo, Dialogos::Tipo::Erro);

    // An address nobody answers at.
    quint16 fechada;
    {
        ServidorHttpTeste outro;
        fechada = outro.porta();
    }
    LerGravarIniSistema(QStringLiteral("GRAVA"), QStringLiteral("PIXAPAY"), QStringLiteral("ApiProducao"),
                        QStringLiteral("https://127.0.0.1:%1").arg(fechada), nada);
    QTest::mouseClick(f.btnTestarApi, Qt::LeftButton);
    EXPECT_TRUE(dialogos.ultimo().texto.contains(QStringLiteral("\r\nMotivo : Não foi possível conectar à Pixapay")))
        << dialogos.ultimo().texto.toStdString();

    ASSERT_EQ(dialogos.pedidos().size(), 3);
    for (const Dialogos::Pedido &p : dialogos.pedidos()) {
        for (const QString &segredo : QStringList{QStringLiteral("s3nh@"), QStringLiteral("errada-123")} + pixapay.tokensDados())
            EXPECT_FALSE(p.texto.contains(segredo)) << p.texto.toStdString();
    }
    EXPECT_TRUE(dm.ler(QStringLiteral("select CF_PIX_TOKEN from CONFIGURACOES")).isNull()) << "a test caches nothing";
}

TEST_F(Configuracoes, LogoMarcaDaguaPastasEReconexao)
{
    const QString pasta = Instalacao::PastaExecutavel();
    QImage figura(8, 8, QImage::Format_RGB32);
    figura.fill(Qt::blue);
    figura.save(pasta + QStringLiteral("/logo.bmp"));
    figura.save(pasta + QStringLiteral("/marca.JPG"), "JPG");
    QDir().mkpath(pasta + QStringLiteral("/server"));
    QFile(pasta + QStringLiteral("/server/velquora-server")).open(QIODevice::WriteOnly);
    TFrmConfiguracoes &f = abrir();
    QString escolhido;
    f.EscolherArquivo = [&escolhido](const QString &, const QString &) { return escolhido; };

    // The logo is stored at once and stays after Cancelar.
    escolhido = pasta + QStringLiteral("/logo.bmp");
    QTest::mouseClick(f.BtnLogotipo, Qt::LeftButton);
    EXPECT_FALSE(dm.ler(QStringLiteral("select CF_LOGOREL from CONFIGURACOES")).isNull());
    dialogos.responder(Dialogos::Nao);
    QTest::mouseClick(f.BtnLimpaLogoRel, Qt::LeftButton);
    EXPECT_FALSE(dm.ler(QStringLiteral("select CF_LOGOREL from CONFIGURACOES")).isNull());
    dialogos.responder(Dialogos::Sim);
    QTest::mouseClick(f.BtnLimpaLogoRel, Qt::LeftButton);
    EXPECT_TRUE(dm.ler(QStringLiteral("select CF_LOGOREL from CONFIGURACOES")).isNull());

    // An extension in capitals is no picture; the position is the word of its item.
    escolhido = pasta + QStringLiteral("/marca.JPG");
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(f.BtnMarca, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Extensão de arquivo inválida. .JPG"));
    EXPECT_EQ(f.Controle(QStringLiteral("edtMarcaDagua"))->palette().color(QPalette::Base), QColor(Qt::red));
    EXPECT_TRUE(f.ImgMarcaDagua->pixmap().isNull());
    f.RadioGroup1->button(2)->setFocus();
    QTest::keyClick(f.RadioGroup1->button(2), Qt::Key_Space);
    EXPECT_EQ(dm.dm.cds_configuracoes.field(QStringLiteral("CF_FOTOSPOSITIONMARCA")).asString(), QStringLiteral("top-direito"));

    // Folders: only one holding the program is taken.
    escolhido = pasta + QStringLiteral("/server/outro.exe");
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(f.BtnPasta, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Pasta do sistema no servidor inválida. Verifique o caminho."));
    QTest::mouseClick(f.SpeedButton6, Qt::LeftButton);
    EXPECT_EQ(dm.dm.cds_configuracoes.field(QStringLiteral("CF_PASTAVELQUORASERVER")).asString(), pasta + QStringLiteral("/server/"));
    escolhido = pasta + QStringLiteral("/velquora");
    QTest::mouseClick(f.BtnPasta, Qt::LeftButton);
    EXPECT_EQ(f.EdtPastaSistema->text(), pasta + u'/');
    escolhido = QStringLiteral("/bases/CEP.FDB");
    QTest::mouseClick(f.SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(f.EdtPastaCEP->text(), escolhido);

    // The reconnection choice is written at once, whatever OK does.
    naAba(f.rgSim);
    f.rgSim->setFocus();
    QTest::keyClick(f.rgSim, Qt::Key_Space);
    EXPECT_EQ(LerIniSistema(QStringLiteral("INSTALACAO"), QStringLiteral("PERDA_CONEXAO")), QStringLiteral("RECONECTAR"));
    f.rgNao->setFocus();
    QTest::keyClick(f.rgNao, Qt::Key_Space);
    EXPECT_EQ(LerIniSistema(QStringLiteral("INSTALACAO"), QStringLiteral("PERDA_CONEXAO")), QStringLiteral("FECHAR"));
    EXPECT_EQ(dm.dm.PerdaConexao, QStringLiteral("FECHAR"));
    QTest::mouseClick(f.BtnCancelar, Qt::LeftButton);
    EXPECT_TRUE(dm.ler(QStringLiteral("select CF_PASTAVELQUORASERVER from CONFIGURACOES")).isNull());
}

TEST_F(Configuracoes, ModelosDeVistoriaNoArmazemDeArquivos)
{
    const QString modelo = Instalacao::PastaExecutavel() + QStringLiteral("/entrada.docx");
    {
        QFile f(modelo);
        f.open(QIODevice::WriteOnly);
        f.write("modelo de entrada");
    }
    dm.executar(QStringLiteral("update CONFIGURACOES set CF_NOMEIMOB = '../Imob/X'"));
    TFrmConfiguracoes &f = abrir();
    f.EscolherArquivo = [&modelo](const QString &, const QString &) { return modelo; };
    QTest::mouseClick(f.BtnLocModeloSaida, Qt::LeftButton);
    EXPECT_EQ(dm.dm.cds_configuracoes.field(QStringLiteral("CF_MODELOVISTORIASAIDA")).asString(), QStringLiteral("entrada.docx"));
    const QString ref = dm.dm.Servidor + u':' + dm.dm.CaminhoDocumentos;
    QTemporaryDir saida;
    const QString salvo = arquivo_Salvar(ref, 2, 2, QStringLiteral("MODELO_VISTORIA"), saida.path());
    ASSERT_FALSE(salvo.isEmpty());
    QFile lido(salvo);
    lido.open(QIODevice::ReadOnly);
    EXPECT_EQ(lido.readAll(), QByteArray("modelo de entrada"));

    // Edited in a working folder below the scratch folder, whatever the agency's name holds.
    // Left unchanged: the editor asks nothing and nothing is stored back.
    GravadorAreaTrabalho area;
    QString aberto;
    ModalEsperado editor([&aberto](QWidget *janela) {
        if (auto *e = qobject_cast<TfrmEditor *>(janela))
            aberto = e->Arquivo;
    });
    QTest::mouseClick(f.BtnDocumentosSaida, Qt::LeftButton);
    EXPECT_TRUE(aberto.startsWith(PastaTemporaria())) << aberto.toStdString();
    EXPECT_EQ(QDir::cleanPath(aberto), aberto);
    EXPECT_FALSE(QFile::exists(aberto));
    EXPECT_FALSE(dialogos.textos().contains(QStringLiteral("Deseja salvar as alterações realizadas neste arquivo?")));
}

TEST_F(Configuracoes, NumerosDeRemessaPublicacoesEUtilitarios)
{
    dialogos.aceitarTodos();
    TFrmConfiguracoes &f = abrir();
    QTest::mouseClick(f.SpeedButton2, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Nenhum arquivo de remessa gerado, próximo a ser gerado: 1"));
    QTest::mouseClick(f.SpeedButton3, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Nenhum arquivo de remessa gerado, próximo \"Nosso Número\" indicado: 1"));
    dm.executar(QStringLiteral("insert into REMESSA (RM_CONTA, RM_NOSSONUMERO) values (1, '41')"));
    dm.executar(QStringLiteral("insert into REMESSA (RM_CONTA, RM_NOSSONUMERO) values (1, '9')"));
    QTest::mouseClick(f.SpeedButton3, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Último \"Nosso Número\" gerado: 41\r\rPróximo indicado: 42"));
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Atenção (Nosso Número)"));

    dm.executar(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_SITENORMAL, IM_EXCLUIDO, IM_SITESITUACAO) "
                               "values (1, 'RUA A', 'S', 'N', 'P')"));
    dialogos.aceitarTodos(false);
    dialogos.responder(Dialogos::Sim);
    dialogos.responder(Dialogos::Nao);
    QTest::mouseClick(f.BitBtn2, Qt::LeftButton);
    EXPECT_EQ(dm.ler(QStringLiteral("select IM_SITESITUACAO from IMOVEIS")).toString(), QStringLiteral("P"));
    dialogos.responder(Dialogos::Sim);
    dialogos.responder(Dialogos::Sim);
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(f.BitBtn2, Qt::LeftButton);
    EXPECT_EQ(dm.ler(QStringLiteral("select IM_SITESITUACAO from IMOVEIS")).toString(), QStringLiteral("N"));
    EXPECT_EQ(dialogos.ultimo().texto,
              QStringLiteral("Procedimento realizado com sucesso.\r\rAgora você já pode enviar a integração com o site!"));
    dialogos.aceitarTodos();
    for (QPushButton *b : {f.BitBtn3, f.BtnBoletos, f.BtnRecibos}) {
        dialogos.limpar();
        dialogos.responder(Dialogos::Nao);
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_EQ(dialogos.pedidos().size(), 1) << b->objectName().toStdString();
    }

    // The status of every property through the status routine, with its wait window.
    QList<int> atualizados;
    dm.dm.AtualizarStatusImovel = [&atualizados](int imovel) { atualizados.append(imovel); };
    dm.executar(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO) values (2, 'RUA B')"));
    QTest::mouseClick(f.BtnAtualizaStatus, Qt::LeftButton);
    EXPECT_EQ(atualizados, (QList<int>{1, 2}));
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Atualização do status dos imóveis concluída com sucesso!"));
    EXPECT_TRUE(f.BtnAtualizaStatus->isEnabled());

    dm.executar(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME) values (5, 'ANA')"));
    dialogos.responder(Dialogos::Sim);
    QTest::mouseClick(f.BtnGeraUsuarioeSenha, Qt::LeftButton);
    EXPECT_EQ(dm.ler(QStringLiteral("select CL_USUARIOSITE from CLIENTES")).toString(), QStringLiteral("ANA5"));

    dm.executar(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_TIPOCOBRANCA) values (1, 1, 5, 'B')"));
    dialogos.responder(Dialogos::Sim);
    QTest::mouseClick(f.sbTrocaBancoLocacoes, Qt::LeftButton);
    EXPECT_EQ(dm.ler(QStringLiteral("select LO_CONTAPADRAO || LO_CONTASECUNDARIA_CODIGO from LOCACOES")).toString(), QStringLiteral("P1"));

    // A failed link names the trace file it wrote.
    dm.executar(QStringLiteral("insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_MESREF, LL_VALOR, LL_CODLANCREPASSE) "
                               "values (1, 1, '01/26', 10, 1)"));
    dm.executar(QStringLiteral("insert into LANCPRO (LP_CODIGO, LP_LOCACAO, LP_MESREF, LP_VALOR) values (1, 1, '01/26', 10)"));
    dm.executar(QStringLiteral("CREATE EXCEPTION EX_TESTE 'falha'"));
    dm.executar(QStringLiteral("CREATE TRIGGER TR_FALHA FOR LANCPRO ACTIVE BEFORE UPDATE AS BEGIN IF (NEW.LP_CODLANCREPASSE IS NOT "
                               "NULL) THEN EXCEPTION EX_TESTE; END"));
    dialogos.responder(Dialogos::Sim);
    QTest::mouseClick(f.BtnRedirecionar, Qt::LeftButton);
    EXPECT_TRUE(dialogos.ultimo().texto.endsWith(QDir::toNativeSeparators(Instalacao::PastaExecutavel() + QStringLiteral("/SQL_Temp.txt"))))
        << dialogos.ultimo().texto.toStdString();
    dm.executar(QStringLiteral("DROP TRIGGER TR_FALHA"));
    dialogos.responder(Dialogos::Sim);
    QTest::mouseClick(f.BtnRedirecionar, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("LANÇAMENTOS REPASSADOS VINCULADOS COM SUCESSO."));
    EXPECT_EQ(dm.dm.cds_configuracoes.field(QStringLiteral("CF_CODLANCREPASSE")).asInteger(),
              dm.ler(QStringLiteral("select CF_CODLANCREPASSE from CONFIGURACOES")).toInt());

    // The owner entries follow "Lançamento Proprietário" at once.
    QAbstractButton *sempre = f.Grupo(QStringLiteral("DbGarantirLancamentos"))->button(1);
    sempre->setFocus();
    QTest::keyClick(sempre, Qt::Key_Space);
    EXPECT_EQ(dm.ler(QStringLiteral("select LP_COMGARANTIA from LANCPRO")).toString(), QStringLiteral("S"));
}

TEST_F(Configuracoes, ConsultasContasNFSeENossoNumero)
{
    dm.executar(QStringLiteral("insert into GRUPLANC (GL_CODIGO, GL_DESCRICAO) values (4, 'TAXA 50% D''AGUA')"));
    dm.executar(QStringLiteral("insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_COBRANCACODIGOBANCO, "
                               "CC_COBRANCACODIGOAGENCIA, CC_COBRANCABANCONUMEROCONTA, CC_RAZAOIMOB) values (3, 'N', '237 - Bradesco', '77', '123', 'CONTA')"));
    dm.executar(QStringLiteral("update CONFIGURACOES set CF_COBRANCACODIGOAGENCIA = '1'"));
    dialogos.aceitarTodos();
    TFrmConfiguracoes &f = abrir();
    const auto escolherPrimeiro = [](QWidget *janela) {
        auto *c = qobject_cast<TFrm_Con_Pai *>(janela);
        ASSERT_TRUE(c);
        c->BtnExecutaPesquisaClick();
        QTest::keyClick(c->DBGridLista, Qt::Key_Return);
    };
    {
        ModalEsperado consulta(escolherPrimeiro);
        naAba(f.Controle(QStringLiteral("DBEdit43")));
        QTest::keyClick(f.Controle(QStringLiteral("DBEdit43")), Qt::Key_F3);
    }
    EXPECT_EQ(dm.dm.cds_configuracoes.field(QStringLiteral("CF_GRUPOTAXACONTRATO")).asInteger(), 4);
    EXPECT_EQ(f.EdtGrupo->text(), QStringLiteral("TAXA 50% D'AGUA"));
    {
        ModalEsperado consulta(escolherPrimeiro);
        dialogos.responder(Dialogos::Sim);
        naAba(f.SpeedButton7);
        QTest::mouseClick(f.SpeedButton7, Qt::LeftButton);
    }
    EXPECT_EQ(dm.dm.cds_configuracoes.field(QStringLiteral("CF_CONTABANCARIA")).asInteger(), 3);
    EXPECT_EQ(dm.dm.cds_configuracoes.field(QStringLiteral("CF_COBRANCACODIGOAGENCIA")).asString(), QStringLiteral("77"));

    // NFS-e per agency without agencies: single issuer.
    QList<int> agencias;
    Servicos().ConfigurarNFSe = [&agencias](QWidget *, int agencia) { agencias.append(agencia); };
    registro.registrado();
    dm.executar(QStringLiteral("update CONFIGURACOES set CF_NFSEATIVARUSO = 'S'"));
    dm.dm.cds_configuracoes.field(QStringLiteral("CF_NFSEEMITENTEUNICO")).setValue(QStringLiteral("A"));
    QTest::mouseClick(f.BtnNFSe, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Erro (Cadastro de Agências)"));
    EXPECT_EQ(dm.dm.cds_configuracoes.field(QStringLiteral("CF_NFSEEMITENTEUNICO")).asString(), QStringLiteral("U"));
    dm.executar(QStringLiteral("insert into AGENCIA (AC_CODIGO, AC_NOME, AC_SIGLA) values (6, 'CENTRO', 'CE')"));
    dm.dm.cds_Agencias.close();
    dm.dm.cds_Agencias.open();
    dm.dm.cds_configuracoes.field(QStringLiteral("CF_NFSEEMITENTEUNICO")).setValue(QStringLiteral("A"));
    QTest::mouseClick(f.BtnNFSe, Qt::LeftButton);
    EXPECT_EQ(agencias, (QList<int>{0, 6}));
    f.DeletarRegistro1->trigger();
    EXPECT_TRUE(dm.ler(QStringLiteral("select AC_CODIGO from AGENCIA")).isNull());

    // Further accounts through their registered dialog.
    registro.RegistrarJanela(QStringLiteral("TFrm_ConfiguracoesOutrosBancos"), [this](QWidget *dono) {
        auto *d = new QDialog(dono);
        QTimer::singleShot(0, d, [this, d] {
            auto &contas = dm.dm.cds_configuracoes_cobranca;
            contas.post();
            contas.applyUpdates(0);
            d->accept();
        });
        return d;
    });
    QTest::mouseClick(f.BtnIncluir, Qt::LeftButton);
    EXPECT_EQ(dm.ler(QStringLiteral("select count(*) from CONFIGURACOES_COBRANCA where CC_GERARCOBRANCA = 'S'")).toInt(), 1);
    ASSERT_TRUE(f.BtnEditar->isEnabled());
    QTest::mouseClick(f.BtnEditar, Qt::LeftButton);
    dialogos.responder(Dialogos::Sim);
    QTest::mouseClick(f.BtnExcluir, Qt::LeftButton);
    EXPECT_EQ(dm.ler(QStringLiteral("select count(*) from CONFIGURACOES_COBRANCA where CC_GERARCOBRANCA = 'S'")).toInt(), 0);

    // The remittance screen's way in: the next our-number in red until closing.
    QWidget *nossoNumero = f.Controle(QStringLiteral("DBEdit17"));
    const QColor antes = nossoNumero->palette().color(QPalette::Base);
    f.DestacarNossoNumero();
    EXPECT_EQ(f.PageControl1->tabText(f.PageControl1->currentIndex()), QStringLiteral("Cobrança Bancária"));
    EXPECT_EQ(nossoNumero->palette().color(QPalette::Base), QColor(Qt::red));
    EXPECT_EQ(f.focusWidget(), nossoNumero);
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_EQ(nossoNumero->palette().color(QPalette::Base), antes);

    GravadorAreaTrabalho area;
    auto *portal = f.findChild<QLabel *>(QStringLiteral("LabelPortal1"));
    emit portal->linkActivated(QStringLiteral("https://www.webcasas.com.br"));
    ASSERT_EQ(area.abertos.size(), 1);
}
