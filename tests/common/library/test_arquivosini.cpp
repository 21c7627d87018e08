/*
 * Checks how settings are read and written in the program's ini file, in an ini file at a given
 * path and in the files of the logged-in user, and how the data folder is worked out from them.
 * Every test runs on a temporary installation whose user is whatever the fixture's login holds at
 * that moment. The read and write routine takes an operation word, and its last argument is an
 * output that only a read may change. Tests therefore put a known value there first, to notice
 * when it was left alone.
 */
#include "InstalacaoTeste.h"
#include "common/library/ArquivosIni.h"
#include "common/library/Instalacao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace arquivosini_teste {

class ArquivosIni : public ::testing::Test
{
protected:
    // The callback reads login at each call, so a test can switch user just by assigning the
    // member.
    void SetUp() override { Instalacao::DefinirFonteUsuarioLogado([this](const QString &) { return login; }); }
    void TearDown() override
    {
        // The callback holds a pointer to this fixture, so it has to be removed before the fixture
        // is destroyed.
        Instalacao::DefinirFonteUsuarioLogado({});
        // The mode is global, and one test switches it to INTERNET; restoring it keeps the others
        // independent of run order.
        Instalacao::DefinirModoInstalacao(QStringLiteral("REDE_INTERNA"));
    }

    InstalacaoTeste inst{InstalacaoTeste::Opcoes{false, false}};
    QString login;
};

} // namespace arquivosini_teste
using namespace arquivosini_teste;

TEST_F(ArquivosIni, ProgramIniReadsDefaultsForMissingOrEmptyAndWritesOnlyWithExactOperation)
{
    QString valor = QStringLiteral("antes");
    LerGravarIniSistema("LE", "INSTALACAO", "Porta", "3050", valor);
    EXPECT_EQ(valor, "3050");

    // Stores an empty value on purpose, so the read that follows must choose between the empty
    // text and its default.
    LerGravarIniSistema("GRAVA", "INSTALACAO", "Tipo", "", valor);
    EXPECT_EQ(valor, "3050") << "GRAVA leaves the output untouched";
    LerGravarIniSistema("LE", "INSTALACAO", "Tipo", "SERVIDOR", valor);
    EXPECT_EQ(valor, "SERVIDOR") << "an empty value reads as the default";

    // Writes the path with the exact word. The "le" and "grava" calls after it must neither read
    // nor replace it, which the final direct read confirms.
    LerGravarIniSistema("GRAVA", "CONFIG", "BitmapFundo", "C:\\Velq\\fundo.jpg", valor);
    LerGravarIniSistema("le", "CONFIG", "BitmapFundo", "x", valor);
    EXPECT_EQ(valor, "SERVIDOR") << "lower-case operation does nothing";
    LerGravarIniSistema("grava", "CONFIG", "BitmapFundo", "outro", valor);
    EXPECT_EQ(LerIniSistema("CONFIG", "BitmapFundo"), "C:\\Velq\\fundo.jpg");
}

TEST_F(ArquivosIni, AnyPathRoutineNeverCreatesFiles)
{
    QString valor = QStringLiteral("do chamador");
    const QString falta = inst.caminho("falta.ini");
    // Neither a write to a missing file nor a blank path may create anything or touch the output.
    // Reading a missing file does not even deliver the default "1", unlike the program ini
    // routine.
    LerGravarIniArquivo(falta, "GRAVA", "A", "B", "1", valor);
    LerGravarIniArquivo("   ", "LE", "A", "B", "1", valor);
    LerGravarIniArquivo(falta, "LE", "A", "B", "1", valor);
    EXPECT_EQ(valor, "do chamador");
    EXPECT_FALSE(QFileInfo::exists(falta));

    // Once the file exists, the same routine reads it normally.
    LerGravarIniArquivo(inst.caminho("Velquora.ini"), "LE", "INSTALACAO", "Banco", "x", valor);
    EXPECT_EQ(valor, inst.caminhoBanco());
}

TEST_F(ArquivosIni, PersonalFilesLiveInTheUsersFolderCreatedOnFirstRead)
{
    // The login has more than 10 characters, so the folder name is cut to "MARIA.SOUZ".
    login = QStringLiteral("MARIA.SOUZA.LONGO");
    QString valor;
    LerGravarIniPersonalizado("PADRAO_TELAS", "LE", "Frm_Cad_Clientes", "WINDOW_STATE", "WSNORMAL", valor);
    EXPECT_EQ(valor, "WSNORMAL");
    const QString pasta = inst.caminho("PERSONALIZADO/MARIA.SOUZ");
    EXPECT_TRUE(QFileInfo(pasta).isDir()) << "folder named after the first 10 characters of the login";

    LerGravarIniPersonalizado("PADRAO_TELAS", "GRAVA", "Frm_Cad_Clientes", "LARGURA", "800", valor);
    // A name without an extension gets ".INI", while one that already ends in ".ini" is kept as
    // given and not extended twice.
    LerGravarIniPersonalizado("emailanexos.ini", "GRAVA", "Anexos", "1", "/tmp/a.pdf", valor);
    EXPECT_TRUE(QFileInfo::exists(pasta + "/PADRAO_TELAS.INI"));
    EXPECT_TRUE(QFileInfo::exists(pasta + "/emailanexos.ini"));
    EXPECT_FALSE(QFileInfo::exists(pasta + "/emailanexos.ini.INI"));

    // With nobody logged in, the file goes directly into PERSONALIZADO, with no user folder.
    login.clear();
    LerGravarIniPersonalizado("CONFIGURACAO", "GRAVA", "PADRAO", "MENU_EXIBIR", "S", valor);
    EXPECT_TRUE(QFileInfo::exists(inst.caminho("PERSONALIZADO/CONFIGURACAO.INI")));
}

TEST_F(ArquivosIni, FetchSizesFallBackTo20000)
{
    login = QStringLiteral("ANA");
    struct Caso { const char *gravado; const char *esperado; };
    // The case without a key has to come first, because each later round leaves its value stored.
    // Text, an empty value and a number too large for 32 bits give 20000, while 0 and -5 are valid
    // integers and pass through unchanged.
    const Caso casos[] = {{nullptr, "20000"}, {"", "20000"}, {"abc", "20000"}, {"0", "0"}, {"-5", "-5"}, {"500", "500"},
                          {"99999999999", "20000"}};
    for (const Caso &c : casos) {
        if (c.gravado)
            GravarLimiteRegistros("CADASTRO_cds_clientes", QString::fromUtf8(c.gravado));
        QString qtde = QStringLiteral("?");
        LerLimiteRegistros("CADASTRO_cds_clientes", qtde);
        EXPECT_EQ(qtde, c.esperado) << (c.gravado ? c.gravado : "(sem chave)");
    }
}

TEST_F(ArquivosIni, DataFolderJoinsSubfolderByTheConfiguredFolderShape)
{
    struct Caso { const char *caminho; const char *sub; const char *esperado; };
    // The separator follows the configured path: backslash for "C:\Dados", slash for "/srv/velq",
    // and slash also for the mixed "//servidor\dados". One already at the end is not doubled, and
    // an empty subfolder still leaves a trailing separator.
    const Caso casos[] = {
        {"C:\\Dados", "Cobranca", "C:\\Dados\\Cobranca"},
        {"C:\\Dados\\", "Cobranca", "C:\\Dados\\Cobranca"},
        {"/srv/velq", "NFSE", "/srv/velq/NFSE"},
        {"/srv/velq/", "Fotos", "/srv/velq/Fotos"},
        {"//servidor\\dados", "Modelos", "//servidor\\dados/Modelos"},
        {"/srv/velq", "", "/srv/velq/"},
    };
    QString nada, pasta;
    for (const Caso &c : casos) {
        LerGravarIniSistema("GRAVA", "INSTALACAO", "Caminho", QString::fromUtf8(c.caminho), nada);
        PastaSistema(QString::fromUtf8(c.sub), pasta);
        EXPECT_EQ(pasta, c.esperado) << c.caminho;
    }
}

TEST_F(ArquivosIni, InternetModeFallsBackToProgramIniThenExecutableFolder)
{
    Instalacao::DefinirModoInstalacao(QStringLiteral("INTERNET"));
    login = QStringLiteral("JOAO");
    QString nada, pasta;
    // The user's own setting is tried first in this mode. It names a folder that does not exist,
    // so the program ini's folder is used.
    LerGravarIniPersonalizado("CONFIGURACAO", "GRAVA", "INSTALACAO", "Caminho", inst.caminho("nao_existe"), nada);
    LerGravarIniSistema("GRAVA", "INSTALACAO", "Caminho", inst.caminho("sql"), nada);
    PastaSistema("Cobranca", pasta);
    EXPECT_EQ(pasta, inst.caminho("sql") + "/Cobranca");

    // Now both settings name missing folders, which leaves the executable's folder.
    LerGravarIniSistema("GRAVA", "INSTALACAO", "Caminho", inst.caminho("tambem_nao"), nada);
    PastaSistema("Cobranca", pasta);
    EXPECT_EQ(pasta, inst.pasta() + "/Cobranca");

    // PERSONALIZADO exists by now, since the user's file was written below it. The personal
    // setting therefore wins, although the program ini still names a missing folder.
    LerGravarIniPersonalizado("CONFIGURACAO", "GRAVA", "INSTALACAO", "Caminho", inst.caminho("PERSONALIZADO"), nada);
    PastaSistema("NFSE", pasta);
    EXPECT_EQ(pasta, inst.caminho("PERSONALIZADO") + "/NFSE");
}
