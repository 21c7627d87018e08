// The backup action, run by the program itself, and the command-line script around gbak.
#include "ArquivoTeste.h"
#include "GravadorDialogos.h"
#include "InstalacaoTeste.h"
#include "JanelaAcoesTeste.h"
#include "ServidorFirebirdTeste.h"
#include "platform/data/Conexao.h"
#include "platform/firebird/CriacaoBanco.h"
#include "shell/CopiaSeguranca.h"
#include "CaminhosTeste.h"

#include <QCloseEvent>
#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace copiaseguranca_teste {

const QString Pergunta = QStringLiteral(
    "Atenção! Para efetuar a cópia de segurança o Velquora deve estar fechado em todas as estações.\r\r"
    "Permite fechar o Velquora e abrir o aplicativo de Backup?");

// Refuses to close the window while set, as pending instalments do.
class RecusaFechar : public QObject
{
public:
    bool recusar = true;

protected:
    bool eventFilter(QObject *, QEvent *evento) override
    {
        // Returning false passes the event on, so other events, and the close event once recusar
        // is off, reach the window as usual.
        if (evento->type() != QEvent::Close || !recusar)
            return false;
        // Ignoring the event marks the close as refused. Returning true then keeps it from the
        // window's own handler, which could accept it again.
        evento->ignore();
        return true;
    }
};

// Returns the script's exit code, or -1 when it did not start, ran over two minutes or crashed. A
// test that expects 1 therefore cannot pass on a script that never ran.
int rodarScript(const QString &pasta)
{
    QProcess processo;
    processo.start(QStringLiteral(VELQ_SOURCE_DIR "/scripts/backup-velquora"), {pasta});
    if (!processo.waitForFinished(120000))
        return -1;
    return processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1;
}

// Expects exactly one folder below Backup and returns its .fbk names in order. With no folder or
// more than one the list is empty, so a second, unexpected copy also fails the comparison. The log
// beside it is a file and is not counted.
QStringList copiasFeitas(const QString &pasta)
{
    const QDir backup(pasta + QStringLiteral("/Backup"));
    const QStringList copias = backup.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (copias.size() != 1)
        return {};
    return QDir(backup.filePath(copias.first())).entryList({QStringLiteral("*.fbk")}, QDir::Files, QDir::Name);
}

// The names are listed in the sorted order copiasFeitas returns: the dot in "VELQUORA.fbk" sorts
// before the underscore in "VELQUORA_ARQUIVOS.fbk", so the main database comes first.
QStringList copiasDe(const QString &raiz)
{
    QStringList nomes;
    for (const QString &sufixo : {QString(), QStringLiteral("_ARQUIVOS"), QStringLiteral("_DOCUMENTOS"),
                                  QStringLiteral("_FOTOS"), QStringLiteral("_SGQ")})
        nomes << raiz + sufixo + QStringLiteral(".fbk");
    return nomes;
}

} // namespace copiaseguranca_teste
using namespace copiaseguranca_teste;

TEST(CopiaSeguranca, SemOGbakAvisaENadaMais)
{
    InstalacaoTeste instalacao(InstalacaoTeste::Opcoes{false, false});
    const QByteArray caminho = qgetenv("PATH");
    // With an empty PATH gbak cannot be found by searching for it. The variable belongs to the
    // whole process, so the guard below puts it back even when an ASSERT leaves the test early.
    qputenv("PATH", QByteArray());
    const auto volta = qScopeGuard([&caminho] { qputenv("PATH", caminho); });
    JanelaAcoesTeste j;
    GravadorDialogos gravador;
    gravador.responder(Dialogos::Ok);
    j.acao(QStringLiteral("Ut_Backup"))->trigger();
    ASSERT_EQ(gravador.pedidos().size(), 1);
    EXPECT_EQ(gravador.ultimo().texto, QStringLiteral("Aplicativo de cópia de segurança não encontrado na pasta do Velquora!"));
    EXPECT_EQ(gravador.ultimo().titulo, QStringLiteral("Atenção!"));
    EXPECT_EQ(gravador.ultimo().tipo, Dialogos::Tipo::Erro);
    EXPECT_TRUE(j.janela().isVisible());
    EXPECT_FALSE(CopiaSeguranca::Pendente());
}

TEST(CopiaSeguranca, NaoDeixaTudoComoEsta)
{
    InstalacaoTeste instalacao(InstalacaoTeste::Opcoes{false, false});
    JanelaAcoesTeste j;
    GravadorDialogos gravador;
    gravador.responder(Dialogos::Nao);
    j.acao(QStringLiteral("Ut_Backup"))->trigger();
    // Comparing the whole list also shows that nothing else was asked after the No.
    EXPECT_EQ(gravador.textos(), QStringList{Pergunta});
    EXPECT_EQ(gravador.ultimo().tipo, Dialogos::Tipo::Confirmacao);
    EXPECT_EQ(gravador.ultimo().botoes, Dialogos::BotaoSim | Dialogos::BotaoNao);
    EXPECT_TRUE(j.janela().isVisible());
    EXPECT_FALSE(CopiaSeguranca::Pendente());
}

// A program folder as the README describes it (no script beside the
// executable): the program copies the five databases itself once closed.
TEST(CopiaSeguranca, DepoisQueAJanelaFechaOProprioProgramaCopiaOsCincoBancos)
{
    InstalacaoTeste instalacao;
    // The connection opened by the test installation is closed, so it does not hold the main
    // database while the copy is made.
    Conexao::Fechar(instalacao.banco().connectionName());
    GravarArquivo(instalacao.caminho(QStringLiteral("Velquora.ini")),
                  "[INSTALACAO]\r\nServidor=\r\nBanco=Banco\\VELQUORA.FDB\r\nUserName=SYSDBA\r\n");
    ASSERT_FALSE(QFile::exists(instalacao.caminho(QStringLiteral("backup-velquora"))));
    JanelaAcoesTeste j;
    RecusaFechar recusa;
    j.janela().installEventFilter(&recusa);
    GravadorDialogos gravador;

    gravador.responder(Dialogos::Sim);
    // The answer is Yes, but the filter refuses the close. The backup may become pending only when
    // the window has really closed, not when the question is answered.
    j.acao(QStringLiteral("Ut_Backup"))->trigger();
    EXPECT_TRUE(j.janela().isVisible());
    EXPECT_FALSE(CopiaSeguranca::Pendente()) << "the window stayed: no backup";

    recusa.recusar = false;
    gravador.responder(Dialogos::Sim);
    j.acao(QStringLiteral("Ut_Backup"))->trigger();
    EXPECT_FALSE(j.janela().isVisible());
    ASSERT_TRUE(CopiaSeguranca::Pendente());
    EXPECT_TRUE(copiasFeitas(instalacao.pasta()).isEmpty()) << "nothing runs while the program holds its databases";

    // The copy runs only at this call, and a successful run also clears the pending mark. If it
    // fails, the log is shown in the test output.
    ASSERT_TRUE(CopiaSeguranca::ExecutarPendente())
        << LerArquivo(instalacao.caminho(QStringLiteral("Backup/backup.log"))).toStdString();
    EXPECT_FALSE(CopiaSeguranca::Pendente());
    EXPECT_EQ(copiasFeitas(instalacao.pasta()), copiasDe(QStringLiteral("VELQUORA")));
    EXPECT_TRUE(LerArquivo(instalacao.caminho(QStringLiteral("Backup/backup.log"))).contains("copiado:"));
    // A folder that does not exist makes the copy report failure through its return value.
    EXPECT_FALSE(CopiaSeguranca::Copiar(instalacao.caminho(QStringLiteral("nenhuma"))));
}

TEST(CopiaSeguranca, ScriptCopiaOsCincoBancosComGbak)
{
    InstalacaoTeste instalacao;
    const QString conexao = instalacao.banco().connectionName();
    Conexao::Fechar(conexao);
    // The default form of the setting: relative to the installation, Windows separator.
    GravarArquivo(instalacao.caminho(QStringLiteral("Velquora.ini")),
                  "[INSTALACAO]\r\nServidor=\r\nBanco=Banco\\VELQUORA.FDB\r\nUserName=SYSDBA\r\n");

    ASSERT_EQ(rodarScript(instalacao.pasta()), 0) << LerArquivo(instalacao.caminho(QStringLiteral("Backup/backup.log"))).toStdString();

    ASSERT_EQ(copiasFeitas(instalacao.pasta()), copiasDe(QStringLiteral("VELQUORA")));
    const QDir backup(instalacao.caminho(QStringLiteral("Backup")));
    // Taking the first folder is valid because the ASSERT above passes only when there is exactly
    // one.
    const QDir copia(backup.filePath(backup.entryList(QDir::Dirs | QDir::NoDotAndDotDot).first()));

    // The copy restores into a database that holds the schema.
    QTemporaryDir restauracao;
    const QString restaurado = restauracao.filePath(QStringLiteral("RESTAURADO.FDB"));
    QProcess gbak;
    gbak.setProcessEnvironment([] {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
        return env;
    }());
    // The restore goes to a separate temporary folder, so it cannot touch the installation's own
    // databases.
    gbak.start(QStringLiteral("gbak"), {QStringLiteral("-c"), copia.filePath(QStringLiteral("VELQUORA.fbk")), restaurado});
    ASSERT_TRUE(gbak.waitForFinished(120000));
    ASSERT_EQ(gbak.exitCode(), 0) << gbak.readAllStandardError().toStdString();
    DadosConexao dados;
    dados.banco = restaurado;
    QSqlQuery versoes(Conexao::Abrir(QStringLiteral("restaurado"), dados));
    ASSERT_TRUE(versoes.exec(QStringLiteral("SELECT COUNT(*) FROM VERSOES")));
    ASSERT_TRUE(versoes.next());
    // A restored schema alone would give a count of 0, so this checks that rows came back as well.
    EXPECT_GT(versoes.value(0).toInt(), 0);
    // Assigning an empty query releases the connection, which must have no users left when it is
    // closed by name.
    versoes = QSqlQuery();
    Conexao::Fechar(QStringLiteral("restaurado"));
}

TEST(CopiaSeguranca, ScriptFalhaSemOBancoPrincipal)
{
    QTemporaryDir pasta;
    // The settings name a database that is never created in this folder. The script must then end
    // by itself with code 1 and still leave a log that says so.
    GravarArquivo(pasta.filePath(QStringLiteral("Velquora.ini")), "[INSTALACAO]\r\nServidor=\r\nBanco=Banco\\NENHUM.FDB\r\n");
    EXPECT_EQ(rodarScript(pasta.path()), 1);
    EXPECT_TRUE(LerArquivo(pasta.filePath(QStringLiteral("Backup/backup.log"))).contains("FALHOU"));
}

TEST(CopiaSeguranca, ScriptCopiaDoServidorComSenhaPeloAmbiente)
{
    ServidorFirebirdTeste servidor;
    const QString banco = servidor.pasta() + QStringLiteral("/AGENCIA.FDB");
    ASSERT_TRUE(CriacaoBanco::CriarBancosInstalacao(banco));
    QTemporaryDir pasta;
    // The port is given twice with different values, the server's real one after the slash in
    // Servidor and 1 in Porta. The copy can succeed only if the one in Servidor is used. Banco is
    // a full path here, unlike the relative one in the other tests.
    GravarArquivo(pasta.filePath(QStringLiteral("Velquora.ini")),
                  "[INSTALACAO]\r\nServidor=127.0.0.1/" + QByteArray::number(servidor.porta()) + "\r\nPorta=1\r\nBanco="
                      + banco.toUtf8() + "\r\nUserName=SYSDBA\r\nPassword=" + servidor.senha().toUtf8() + "\r\n");

    ASSERT_EQ(rodarScript(pasta.path()), 0) << LerArquivo(pasta.filePath(QStringLiteral("Backup/backup.log"))).toStdString();
    // The file names follow the main database, so they start with AGENCIA and not with the
    // program's name.
    EXPECT_EQ(copiasFeitas(pasta.path()), copiasDe(QStringLiteral("AGENCIA")));
}
