#include "GravadorDialogos.h"
#include "ImpressaoQt.h"
#include "InstalacaoTeste.h"
#include "RelogioTeste.h"
#include "ServidorFirebirdTeste.h"
#include "common/library/ArquivosIni.h"
#include "common/data/UDM.h"
#include "platform/data/Conexao.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/SqlQuery.h"
#include "platform/ini/IniFile.h"
#include "shell/ThreadConnection_ClientController.h"

#include <QFile>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

qint64 conexaoAtual(const QSqlDatabase &db)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
    q.open();
    return q.value(0).toLongLong();
}

// The main data module on a database of a real Firebird server, watched by the
// monitor with a short probe interval.
class MonitorConexao : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { servidor = new ServidorFirebirdTeste; }
    static void TearDownTestSuite()
    {
        delete servidor;
        servidor = nullptr;
    }

    void SetUp() override
    {
        const QString banco = servidor->pasta() + QStringLiteral("/MONITOR.FDB");
        InstalacaoTeste::copiarBancos(banco);
        QString naoUsado;
        for (const auto &[chave, valor] : QList<std::pair<QString, QString>>{
                 {QStringLiteral("Servidor"), QStringLiteral("127.0.0.1")},
                 {QStringLiteral("Banco"), banco},
                 {QStringLiteral("1_Servidor"), QString()},
                 {QStringLiteral("Porta"), QString::number(servidor->porta())},
                 {QStringLiteral("Password"), servidor->senha()},
             })
            LerGravarIniSistema(QStringLiteral("GRAVA"), QStringLiteral("INSTALACAO"), chave, valor, naoUsado);
        dm.TempoLimiteTeste = std::chrono::seconds(2);
        dm.EncerrarAplicacao = [this] { ++encerramentos; };
        dm.DataModuleCreate();
        ASSERT_TRUE(dm.SQLConnect().isOpen());
        monitor.Temporizador->setInterval(20);
        monitor.IniciarThreadConexao(dm.SQLConnect(), dm.Servidor, dm.CaminhoBanco);
        ASSERT_TRUE(monitor.Monitorando());
    }

    void TearDown() override { Conexao::Fechar(QStringLiteral("outra_estacao")); }

    // Another attachment deletes ours, as a server administrator would.
    void derrubarConexao(qint64 anexo)
    {
        DadosConexao dados;
        dados.servidor = QStringLiteral("127.0.0.1");
        dados.porta = QString::number(servidor->porta());
        dados.banco = dm.CaminhoBanco;
        dados.senha = servidor->senha();
        SqlQuery derrubar(Conexao::Abrir(QStringLiteral("outra_estacao"), dados));
        derrubar.setSql(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :ID"));
        derrubar.setParam(QStringLiteral("ID"), anexo);
        derrubar.execSql();
    }

    RelogioTeste relogio{QDate(2024, 6, 15)};
    InstalacaoTeste inst{InstalacaoTeste::Opcoes{false, false}};
    TDM dm;
    Connection_controllerClient monitor{dm};
    int encerramentos = 0;
    static ServidorFirebirdTeste *servidor;
};

ServidorFirebirdTeste *MonitorConexao::servidor = nullptr;

} // namespace

TEST_F(MonitorConexao, ReopensAConnectionTheServerDropped)
{
    const qint64 antes = conexaoAtual(dm.SQLConnect());
    derrubarConexao(antes);
    qint64 depois = antes;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            try {
                depois = conexaoAtual(dm.SQLConnect());
            } catch (const std::exception &) {
            }
            return depois != antes;
        },
        10000));
    EXPECT_NE(depois, antes);
    EXPECT_TRUE(monitor.Monitorando());
    EXPECT_EQ(dm.Servidor, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(encerramentos, 0);
}

TEST_F(MonitorConexao, EndsTheProgramWhenTheInstallationSaysFechar)
{
    dm.PerdaConexao = QStringLiteral("FECHAR");
    GravadorDialogos dialogos;
    dialogos.responder(Dialogos::Ok);
    derrubarConexao(conexaoAtual(dm.SQLConnect()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return encerramentos > 0; }, 10000));
    EXPECT_EQ(encerramentos, 1);
    EXPECT_FALSE(monitor.Monitorando());
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Erro (Conexão)"));
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("A conexão com o banco de dados foi perdida.\r\nO sistema será encerrado."));
}

TEST_F(MonitorConexao, TheCloseFlagStopsMonitoringAndANewStartClearsIt)
{
    const QString sinal = Connection_controllerClient::ArquivoSinalFechamento();
    EXPECT_EQ(sinal, inst.caminho(QStringLiteral("15-06-2024.ini")));
    monitor.SinalizarFechamento();
    EXPECT_EQ(IniFile(sinal).readString(QStringLiteral("SISTEMA"), QStringLiteral("FECHAR")), QStringLiteral("S"));
    derrubarConexao(conexaoAtual(dm.SQLConnect()));
    monitor.VerificarConexao();
    EXPECT_FALSE(monitor.Monitorando());
    EXPECT_THROW(conexaoAtual(dm.SQLConnect()), ErroBanco) << "a stopped monitor reconnects nothing";

    Connection_controllerClient novo(dm);
    novo.IniciarThreadConexao(dm.SQLConnect(), dm.Servidor, dm.CaminhoBanco);
    EXPECT_TRUE(novo.Monitorando());
    EXPECT_EQ(IniFile(sinal).readString(QStringLiteral("SISTEMA"), QStringLiteral("FECHAR")), QStringLiteral("N"));

    Connection_controllerClient semConexao(dm);
    semConexao.IniciarThreadConexao(QSqlDatabase(), dm.Servidor, dm.CaminhoBanco);
    EXPECT_FALSE(semConexao.Monitorando()) << "only a Firebird connection is watched";
}
