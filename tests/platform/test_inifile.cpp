/*
 * Exercises reading and writing INI files on real temporary files, mostly checking the bytes or a
 * freshly opened IniFile, so that what counts is what reached the disk. Writes go to the file at
 * once, with no save call, and touch only the key or section concerned.
 */
#include "ArquivoTeste.h"
#include "ImpressaoQt.h"
#include "platform/ini/IniFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(IniFile, HandEditedWindowsFileKeepsBackslashesCommentsAndOrder)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath("Velquora.ini");
    // The mix is deliberate test input: a comment, spaces around "=", a blank line, backslashes
    // and accents in UTF-8.
    const QByteArray original =
        "; instalação da recepção\r\n"
        "[INSTALACAO]\r\n"
        "Banco=C:\\Velquora\\Banco\\VELQUORA.FDB\r\n"
        "Servidor = 192.168.0.10\r\n"
        "\r\n"
        "[CONFIG]\r\n"
        "DocModeloCLR=\\\\servidor\\modelos\\Imobiliária São José\r\n";
    GravarArquivo(caminho, original);

    IniFile ini(caminho);
    EXPECT_EQ(ini.readString("INSTALACAO", "Banco"), "C:\\Velquora\\Banco\\VELQUORA.FDB");
    // Section and key are found whatever their case, and the spaces around "=" are not part of the
    // value.
    EXPECT_EQ(ini.readString("instalacao", "SERVIDOR"), "192.168.0.10");
    EXPECT_EQ(ini.readString("CONFIG", "DocModeloCLR"), QString::fromUtf8("\\\\servidor\\modelos\\Imobiliária São José"));
    EXPECT_EQ(ini.readString("CONFIG", "Falta", "padrão"), QString::fromUtf8("padrão"));

    // A new key goes to the end of its own section, before [CONFIG], while an existing key is
    // replaced in place.
    ini.writeString("INSTALACAO", "Porta", "3050");
    ini.writeString("CONFIG", "DocModeloCLR", "D:\\Modelos\\Contratos");
    ini.writeString("NOVA", "Chave", "x=y");
    const QString texto = QString::fromUtf8(LerArquivo(caminho));
    EXPECT_TRUE(texto.startsWith(QString::fromUtf8("; instalação da recepção\r\n[INSTALACAO]\r\nBanco=C:\\Velquora")));
    EXPECT_LT(texto.indexOf("Servidor"), texto.indexOf("Porta=3050"));
    EXPECT_LT(texto.indexOf("Porta=3050"), texto.indexOf("[CONFIG]"));
    EXPECT_EQ(IniFile(caminho).readString("CONFIG", "DocModeloCLR"), "D:\\Modelos\\Contratos");
    EXPECT_EQ(IniFile(caminho).readString("NOVA", "Chave"), "x=y");
    EXPECT_EQ(IniFile(caminho).keys("INSTALACAO"), QStringList({"Banco", "Servidor", "Porta"}));
}

TEST(IniFile, WindowsCodePageFileIsReadAsWindows1252)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath("antigo.ini");
    // "Imobiliária – Ação" in Windows-1252 (0xE1, 0x96 en dash, 0xC7, 0xE3).
    GravarArquivo(caminho, "[CONFIG]\r\nNome=Imobili\xE1ria \x96 A\xC7\xE3o\r\n");
    // A byte such as 0xE1 followed by a plain letter is not valid UTF-8, so the reader has to tell
    // this file from the UTF-8 one above.
    EXPECT_EQ(IniFile(caminho).readString("CONFIG", "Nome"), QString::fromUtf8("Imobiliária – AÇão"));
}

TEST(IniFile, MissingFileReadsDefaultsAndIsNotCreated)
{
    QTemporaryDir dir;
    IniFile ini(dir.filePath("nao_existe.ini"));
    EXPECT_EQ(ini.readString("A", "B", "padrao"), "padrao");
    EXPECT_FALSE(ini.exists());
    // Reading leaves the disk alone; the first write creates the file, with its section and CRLF
    // line ends.
    ini.writeString("A", "B", "1");
    EXPECT_TRUE(ini.exists());
    EXPECT_EQ(LerArquivo(ini.path()), "[A]\r\nB=1\r\n");
}

TEST(IniFile, ReplaceSectionDropsEarlierKeysOnly)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath("emailanexos.ini");
    GravarArquivo(caminho, "[Anexos]\r\n1=a.pdf\r\n2=b.pdf\r\n3=c.pdf\r\n\r\n[Outra]\r\nX=1\r\n");
    IniFile ini(caminho);
    // The section is matched without regard to case, and keys 2 and 3 must vanish, not merely key
    // 1 change.
    ini.replaceSection("anexos", {{"1", "novo.pdf"}});
    EXPECT_EQ(ini.keys("Anexos"), QStringList({"1"}));
    EXPECT_EQ(ini.readString("Anexos", "1"), "novo.pdf");
    EXPECT_EQ(ini.readString("Outra", "X"), "1");
    // A section that does not exist yet is added.
    ini.replaceSection("Nova", {{"1", "x"}, {"2", "y"}});
    EXPECT_EQ(IniFile(caminho).keys("Nova"), QStringList({"1", "2"}));
}
