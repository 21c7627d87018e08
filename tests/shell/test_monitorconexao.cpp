/*
 * Runs the connection monitor against a real Firebird server and checks what follows when the
 * connection goes away. The MonitorConexao fixture points the installation INI at a database on
 * that server, opens the data module and starts a monitor on it; a second attachment then deletes
 * the first one. The parameterised tests at the end put the loss under an open transaction and
 * pair ways of losing the connection with things tried afterwards. Probes on the timer need a
 * running event loop, so a test either waits with qWaitFor, runs a dialog, or calls
 * VerificarConexao itself.
 */
#include "GravadorDialogos.h"
#include "ImpressaoQt.h"
#include "InstalacaoTeste.h"
#include "Reais.h"
#include "RelogioTeste.h"
#include "ServidorFirebirdTeste.h"
#include "common/library/ArquivosIni.h"
#include "common/data/UDM.h"
#include "finance/books/GravacaoLancamento.h"
#include "ledger/Livro.h"
#include "platform/data/Conexao.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/RegistroTransacoes.h"
#include "platform/data/SqlQuery.h"
#include "platform/ini/IniFile.h"
#include "shell/ThreadConnection_ClientController.h"

#include <QDialog>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace monitorconexao_teste {

// Returns the server's number for this attachment. A reopened connection gets another number, so
// comparing two results tells a reconnect from a connection that merely survived. RDB$DATABASE
// holds exactly one row, which is why the value is read without testing for the end.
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
    // gtest runs this pair once around a whole suite, so the server outlives the dm and monitor of
    // the tests in it. The derived parameterised suite runs the pair again for itself and gets its
    // own server.
    static void SetUpTestSuite() { servidor = new ServidorFirebirdTeste; }
    static void TearDownTestSuite()
    {
        delete servidor;
        servidor = nullptr;
    }

    // The order matters: the INI entries must be in place before DataModuleCreate opens the
    // connection, and the monitor can only be started on a connection that is already open.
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
        // Counts requests to end the program instead of letting one end the test process; the
        // tests read the counter to see whether, and how often, the monitor asked.
        dm.EncerrarAplicacao = [this] { ++encerramentos; };
        dm.DataModuleCreate();
        ASSERT_TRUE(dm.SQLConnect().isOpen());
        // Set before monitoring starts. At 20 ms a wait of 10 seconds leaves room for up to about
        // 500 probes.
        monitor.Temporizador->setInterval(20);
        monitor.IniciarThreadConexao(dm.SQLConnect(), dm.Servidor, dm.CaminhoBanco);
        ASSERT_TRUE(monitor.Monitorando());
    }

    // Closes the second connection that derrubarConexao opens. It also runs after tests that never
    // opened one, such as the Reaberta cases, so closing an unopened name has to remain allowed.
    void TearDown() override { Conexao::Fechar(QStringLiteral("outra_estacao")); }

    // Another attachment deletes ours, as a server administrator would.
    void derrubarConexao(qint64 anexo)
    {
        DadosConexao dados;
        dados.servidor = QStringLiteral("127.0.0.1");
        dados.porta = QString::number(servidor->porta());
        dados.banco = dm.CaminhoBanco;
        dados.senha = servidor->senha();
        // A separate connection name keeps dm's own connection untouched on this side: it learns
        // of the deletion only when it is next used or probed.
        SqlQuery derrubar(Conexao::Abrir(QStringLiteral("outra_estacao"), dados));
        derrubar.setSql(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :ID"));
        derrubar.setParam(QStringLiteral("ID"), anexo);
        derrubar.execSql();
    }

    // Members are built from top to bottom and destroyed in reverse. The clock is therefore frozen
    // before the data module exists, and the monitor goes away before the dm it was constructed
    // with.
    RelogioTeste relogio{QDate(2024, 6, 15)};
    InstalacaoTeste inst{InstalacaoTeste::Opcoes{false, false}};
    TDM dm;
    Connection_controllerClient monitor{dm};
    int encerramentos = 0;
    static ServidorFirebirdTeste *servidor;
};

ServidorFirebirdTeste *MonitorConexao::servidor = nullptr;

} // namespace monitorconexao_teste
using namespace monitorconexao_teste;

TEST_F(MonitorConexao, ReopensAConnectionTheServerDropped)
{
    const qint64 antes = conexaoAtual(dm.SQLConnect());
    derrubarConexao(antes);
    // Starts equal to the old number, so an attempt that throws leaves the condition false and the
    // wait goes on.
    qint64 depois = antes;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // Between the drop and the reopening the query throws. The exception is swallowed so
            // that qWaitFor runs its event loop and asks again.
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
    // With this setting the monitor reports the loss and ends the program, where the previous test
    // saw it reconnect.
    dm.PerdaConexao = QStringLiteral("FECHAR");
    GravadorDialogos dialogos;
    // The answer is queued before the loss because the message comes up from a probe inside
    // qWaitFor, when the test can no longer step in.
    dialogos.responder(Dialogos::Ok);
    derrubarConexao(conexaoAtual(dm.SQLConnect()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return encerramentos > 0; }, 10000));
    // The wait ends at the first request; the exact count shows that the lost connection did not
    // ask twice by then.
    EXPECT_EQ(encerramentos, 1);
    EXPECT_FALSE(monitor.Monitorando());
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Erro (Conexão)"));
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("A conexão com o banco de dados foi perdida.\r\nO sistema será encerrado."));
}

TEST_F(MonitorConexao, TheCloseFlagStopsMonitoringAndANewStartClearsIt)
{
    const QString sinal = Connection_controllerClient::ArquivoSinalFechamento();
    EXPECT_EQ(sinal, inst.caminho(QStringLiteral("15-06-2024.ini")));
    // Writes FECHAR=S in the day's file. The next check finds the flag and stops, so the dropped
    // connection stays dropped.
    monitor.SinalizarFechamento();
    EXPECT_EQ(IniFile(sinal).readString(QStringLiteral("SISTEMA"), QStringLiteral("FECHAR")), QStringLiteral("S"));
    derrubarConexao(conexaoAtual(dm.SQLConnect()));
    monitor.VerificarConexao();
    EXPECT_FALSE(monitor.Monitorando());
    EXPECT_THROW(conexaoAtual(dm.SQLConnect()), ErroBanco) << "a stopped monitor reconnects nothing";

    Connection_controllerClient novo(dm);
    // Starting writes the flag back to N. The file is named after the day, so an S left from an
    // earlier close on the same date would otherwise stop the new monitor at its first check.
    novo.IniciarThreadConexao(dm.SQLConnect(), dm.Servidor, dm.CaminhoBanco);
    EXPECT_TRUE(novo.Monitorando());
    EXPECT_EQ(IniFile(sinal).readString(QStringLiteral("SISTEMA"), QStringLiteral("FECHAR")), QStringLiteral("N"));

    Connection_controllerClient semConexao(dm);
    // A default-constructed QSqlDatabase has no driver and is not valid, so the start must leave
    // the monitor idle.
    semConexao.IniciarThreadConexao(QSqlDatabase(), dm.Servidor, dm.CaminhoBanco);
    EXPECT_FALSE(semConexao.Monitorando()) << "only a Firebird connection is watched";
}

namespace monitorconexao_transacao {

// How the connection goes from under the open transaction: reopened on the
// same name (what the monitor did before it waited for transactions),
// deleted by the server and found dead by the monitor's probe, or the server
// stopped and started again while a dialog's event loop runs the probe.
enum class Troca { Reaberta, DerrubadaEProvada, ServidorReiniciado };
// What is tried after it went.
enum class Depois { CommitDaAberta, PosteriorDesfeita, PosteriorConfirmada, GravacaoDoDialogo };

// One pairing of loss and later attempt. The nome becomes part of the test's name, so it must be
// unique and hold only letters, digits and underscores.
struct Caso
{
    const char *nome;
    Troca troca;
    Depois depois;
};

// gtest finds this through the argument's namespace and prints the case's name on failure; without
// it the struct would be shown as raw bytes. It has to stay in the namespace of Caso.
void PrintTo(const Caso &c, std::ostream *os) { *os << c.nome; }

// Builds a posting of type E dated on the frozen day, so lines differ only in text and amount. The
// amount is given with a decimal comma, as in "100,00".
Razao::Lancamento Linha(const char *historico, const char *valor)
{
    Razao::Lancamento l;
    l.data = QDate(2024, 6, 15);
    l.historico = QString::fromLatin1(historico);
    l.tipo = QStringLiteral("E");
    l.valor = Reais(valor);
    return l;
}

class TransacaoSobTroca : public MonitorConexao, public ::testing::WithParamInterface<Caso>
{
protected:
    // The lines of the cash book as another workstation sees them.
    QStringList historicosVistosDeFora()
    {
        // Reads through a connection of its own: Firebird shows other attachments committed rows
        // only, so a line listed here was really committed.
        DadosConexao dados;
        dados.servidor = QStringLiteral("127.0.0.1");
        dados.porta = QString::number(servidor->porta());
        dados.banco = dm.CaminhoBanco;
        dados.senha = servidor->senha();
        QStringList historicos;
        {
            // The inner block destroys the query before the connection is closed by name; Qt
            // requires that no query still uses a connection being removed.
            SqlQuery q(Conexao::Abrir(QStringLiteral("conferencia"), dados));
            q.setSql(QStringLiteral("select CX_HISTORICO from CAIXA order by CX_SEQ"));
            for (q.open(); !q.eof(); q.next())
                historicos << q.value(0).toString().trimmed();
        }
        Conexao::Fechar(QStringLiteral("conferencia"));
        return historicos;
    }
};

// A connection replaced under an open transaction: nothing of it, nor of
// anything tried on the connection before it ends, reaches the books; each
// attempt says the connection was lost; once it has ended the monitor
// reopens the connection and the next posting goes through alone.
TEST_P(TransacaoSobTroca, NadaGravadoECadaTentativaDizQueAConexaoCaiu)
{
    const Caso &c = GetParam();
    const QString perdida = QStringLiteral("A conexão com o banco de dados foi perdida durante a operação; nada foi gravado.");
    {
        // Lives in its own block so that it is gone before the final check of the monitor, which
        // may reopen only when no transaction is left.
        Transacao aberta(dm.SQLConnect());
        Razao::Lancar(dm.SQLConnect(), Linha("ABERTA", "100,00"));
        if (c.troca == Troca::Reaberta) {
            ASSERT_TRUE(dm.Reconectar(dm.Servidor, dm.CaminhoBanco));
        } else if (c.troca == Troca::ServidorReiniciado) {
            // Motor throws ConexaoPerdida once the connection is marked as lost; turning that into
            // true gives qWaitFor a condition to poll.
            const auto marcadaPerdida = [&] {
                try {
                    RegistroTransacoes::Motor(dm.SQLConnect());
                    return false;
                } catch (const ConexaoPerdida &) {
                    return true;
                }
            };
            QDialog caixa;
            // A zero timer fires as soon as exec() turns the event loop. The restart and the wait
            // for the probe thus run nested inside the dialog, and accept() then lets exec()
            // return.
            QTimer::singleShot(0, &caixa, [&] {
                servidor->reiniciar();
                EXPECT_TRUE(QTest::qWaitFor(marcadaPerdida, 10000)) << "the monitor's probe ran inside the dialog";
                caixa.accept();
            });
            caixa.exec();
            EXPECT_TRUE(Transacao::Aberta(dm.SQLConnect())) << "no new connection under the open transaction";
        } else {
            derrubarConexao(conexaoAtual(dm.SQLConnect()));
            // Probes directly. With a transaction open the check must mark the loss and not
            // reopen, since a new connection would let later work run as if the first part still
            // existed.
            monitor.VerificarConexao();
            EXPECT_TRUE(Transacao::Aberta(dm.SQLConnect())) << "no new connection under the open transaction";
        }
        // Expected to throw before reaching its end. With confirmar false, t would leave scope
        // without a commit, which is the undone variant.
        const auto posterior = [&](bool confirmar) {
            Transacao t(dm.SQLConnect());
            Razao::Lancar(dm.SQLConnect(), Linha("POSTERIOR", "50,00"));
            if (confirmar)
                t.commit();
        };
        try {
            switch (c.depois) {
            // Nothing is tried in between; the commit further down is the attempt under test.
            case Depois::CommitDaAberta:
                break;
            case Depois::PosteriorDesfeita:
                posterior(false);
                ADD_FAILURE() << "a later transaction began on the lost connection";
                break;
            case Depois::PosteriorConfirmada:
                posterior(true);
                ADD_FAILURE() << "a later transaction began on the lost connection";
                break;
            case Depois::GravacaoDoDialogo: {
                PedidoLancamento pedido;
                pedido.tipo = QStringLiteral("ENTRADA");
                pedido.valor = Reais("70,00");
                pedido.data = QDate(2024, 6, 15);
                pedido.historico = QStringLiteral("DIALOGO");
                // This route returns a refusal instead of throwing, so the message is looked for
                // inside r.recusa and not in the catch below.
                const ResultadoLancamento r = GravarLancamento(dm.SQLConnect(), pedido);
                EXPECT_FALSE(r.lancado);
                EXPECT_TRUE(r.recusa.contains(perdida)) << r.recusa.toStdString();
                break;
            }
            }
        } catch (const ConexaoPerdida &e) {
            EXPECT_EQ(e.mensagem(), perdida);
        }
        try {
            // Runs in every case, whatever was tried before: the first transaction must fail with
            // the same message.
            aberta.commit();
            ADD_FAILURE() << "the lost transaction committed";
        } catch (const ConexaoPerdida &e) {
            EXPECT_EQ(e.mensagem(), perdida);
        }
        // The failed commit has still ended the transaction, and that is what allows the monitor
        // to reopen the connection next.
        EXPECT_FALSE(Transacao::Aberta(dm.SQLConnect()));
    }
    monitor.VerificarConexao();
    {
        Transacao t(dm.SQLConnect());
        Razao::Lancar(dm.SQLConnect(), Linha("DEPOIS", "200,00"));
        t.commit();
    }
    // Comparing the whole list also proves that ABERTA, POSTERIOR and DIALOGO are absent.
    EXPECT_EQ(historicosVistosDeFora(), QStringList{QStringLiteral("DEPOIS")});
}

// The two connection losses without a restart are paired with all four attempts and the restart
// with three, which makes eleven cases. The last argument names each test after its nome.
INSTANTIATE_TEST_SUITE_P(
    Trocas, TransacaoSobTroca,
    ::testing::Values(Caso{"reaberta_commit_da_aberta", Troca::Reaberta, Depois::CommitDaAberta},
                      Caso{"reaberta_posterior_desfeita", Troca::Reaberta, Depois::PosteriorDesfeita},
                      Caso{"reaberta_posterior_confirmada", Troca::Reaberta, Depois::PosteriorConfirmada},
                      Caso{"reaberta_gravacao_do_dialogo", Troca::Reaberta, Depois::GravacaoDoDialogo},
                      Caso{"derrubada_commit_da_aberta", Troca::DerrubadaEProvada, Depois::CommitDaAberta},
                      Caso{"derrubada_posterior_desfeita", Troca::DerrubadaEProvada, Depois::PosteriorDesfeita},
                      Caso{"derrubada_posterior_confirmada", Troca::DerrubadaEProvada, Depois::PosteriorConfirmada},
                      Caso{"derrubada_gravacao_do_dialogo", Troca::DerrubadaEProvada, Depois::GravacaoDoDialogo},
                      Caso{"reiniciado_commit_da_aberta", Troca::ServidorReiniciado, Depois::CommitDaAberta},
                      Caso{"reiniciado_posterior_confirmada", Troca::ServidorReiniciado, Depois::PosteriorConfirmada},
                      Caso{"reiniciado_gravacao_do_dialogo", Troca::ServidorReiniciado, Depois::GravacaoDoDialogo}),
    [](const auto &info) { return std::string(info.param.nome); });

} // namespace monitorconexao_transacao
