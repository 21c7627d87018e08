// The backup action and the backup script around gbak.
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
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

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
        if (evento->type() != QEvent::Close || !recusar)
            return false;
        evento->ignore();
        return true;
    }
};

// A stand-in for the backup program that notes each start in marca.txt.
void instalarProgramaFalso(const InstalacaoTeste &instalacao)
{
    const QString programa = instalacao.caminho(QStringLiteral("backup-velquora"));
    GravarArquivo(programa, "#!/bin/sh\necho \"$1\" >> \"$1/marca.txt\"\n");
    QFile::setPermissions(programa, QFile::permissions(programa) | QFile::ExeOwner);
}

int rodarScript(const QString &pasta)
{
    QProcess processo;
    processo.start(QStringLiteral(VELQ_SOURCE_DIR "/scripts/backup-velquora"), {pasta});
    if (!processo.waitForFinished(120000))
        return -1;
    return processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1;
}

QStringList copiasFeitas(const QString &pasta)
{
    const QDir backup(pasta + QStringLiteral("/Backup"));
    const QStringList copias = backup.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (copias.size() != 1)
        return {};
    return QDir(backup.filePath(copias.first())).entryList({QStringLiteral("*.fbk")}, QDir::Files, QDir::Name);
}

QStringList copiasDe(const QString &raiz)
{
    QStringList nomes;
    for (const QString &sufixo : {QString(), QStringLiteral("_ARQUIVOS"), QStringLiteral("_DOCUMENTOS"),
                                  QStringLiteral("_FOTOS"), QStringLiteral("_SGQ")})
        nomes << raiz + sufixo + QStringLiteral(".fbk");
    return nomes;
}

} // namespace

TEST(CopiaSeguranca, SemOProgramaAvisaENadaMais)
{
    InstalacaoTeste instalacao(InstalacaoTeste::Opcoes{false, false});
    JanelaAcoesTeste j;
    GravadorDialogos gravador;
    gravador.responder(Dialogos::Ok);
    j.acao(QStringLiteral("Ut_Backup"))->trigger();
    ASSERT_EQ(gravador.pedidos().size(), 1);
    EXPECT_EQ(gravador.ultimo().texto, QStringLiteral("Aplicativo de cópia de segurança não encontrado na pasta do Velquora!"));
    EXPECT_EQ(gravador.ultimo().titulo, QStringLiteral("Atenção!"));
    EXPECT_EQ(gravador.ultimo().tipo, Dialogos::Tipo::Erro);
    EXPECT_TRUE(j.janela().isVisible());
}

TEST(CopiaSeguranca, NaoDeixaTudoComoEsta)
{
    InstalacaoTeste instalacao(InstalacaoTeste::Opcoes{false, false});
    instalarProgramaFalso(instalacao);
    JanelaAcoesTeste j;
    GravadorDialogos gravador;
    gravador.responder(Dialogos::Nao);
    j.acao(QStringLiteral("Ut_Backup"))->trigger();
    EXPECT_EQ(gravador.textos(), QStringList{Pergunta});
    EXPECT_EQ(gravador.ultimo().tipo, Dialogos::Tipo::Confirmacao);
    EXPECT_EQ(gravador.ultimo().botoes, Dialogos::BotaoSim | Dialogos::BotaoNao);
    EXPECT_TRUE(j.janela().isVisible());
}

TEST(CopiaSeguranca, SoIniciaDepoisQueAJanelaFecha)
{
    InstalacaoTeste instalacao(InstalacaoTeste::Opcoes{false, false});
    instalarProgramaFalso(instalacao);
    JanelaAcoesTeste j;
    RecusaFechar recusa;
    j.janela().installEventFilter(&recusa);
    GravadorDialogos gravador;

    gravador.responder(Dialogos::Sim);
    j.acao(QStringLiteral("Ut_Backup"))->trigger();
    EXPECT_TRUE(j.janela().isVisible());

    recusa.recusar = false;
    gravador.responder(Dialogos::Sim);
    j.acao(QStringLiteral("Ut_Backup"))->trigger();
    EXPECT_FALSE(j.janela().isVisible());

    const QString marca = instalacao.caminho(QStringLiteral("marca.txt"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marca); }, 10000));
    // One start only, given the installation folder.
    EXPECT_EQ(LerArquivo(marca), instalacao.pasta().toUtf8() + '\n');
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
    gbak.start(QStringLiteral("gbak"), {QStringLiteral("-c"), copia.filePath(QStringLiteral("VELQUORA.fbk")), restaurado});
    ASSERT_TRUE(gbak.waitForFinished(120000));
    ASSERT_EQ(gbak.exitCode(), 0) << gbak.readAllStandardError().toStdString();
    DadosConexao dados;
    dados.banco = restaurado;
    QSqlQuery versoes(Conexao::Abrir(QStringLiteral("restaurado"), dados));
    ASSERT_TRUE(versoes.exec(QStringLiteral("SELECT COUNT(*) FROM VERSOES")));
    ASSERT_TRUE(versoes.next());
    EXPECT_GT(versoes.value(0).toInt(), 0);
    versoes = QSqlQuery();
    Conexao::Fechar(QStringLiteral("restaurado"));
}

TEST(CopiaSeguranca, ScriptFalhaSemOBancoPrincipal)
{
    QTemporaryDir pasta;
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
    GravarArquivo(pasta.filePath(QStringLiteral("Velquora.ini")),
                  "[INSTALACAO]\r\nServidor=127.0.0.1/" + QByteArray::number(servidor.porta()) + "\r\nPorta=1\r\nBanco="
                      + banco.toUtf8() + "\r\nUserName=SYSDBA\r\nPassword=" + servidor.senha().toUtf8() + "\r\n");

    ASSERT_EQ(rodarScript(pasta.path()), 0) << LerArquivo(pasta.filePath(QStringLiteral("Backup/backup.log"))).toStdString();
    EXPECT_EQ(copiasFeitas(pasta.path()), copiasDe(QStringLiteral("AGENCIA")));
}
