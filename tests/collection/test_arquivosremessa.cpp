// Names and folders of remittance files and slip PDFs; the our-number layout.
#include "boleto/UBoletoTitulo.h"
#include "collection/ArquivosRemessa.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>

namespace arquivosremessa_teste {

// January and March give their digit, while October, November and December give a letter, which
// keeps the code to one character. The last case is a null date, which has to give "1" and not an
// empty code that would shorten the file name.
TEST(ArquivosRemessa, MonthCodes)
{
    const struct
    {
        QDate data;
        const char *codigo;
    } casos[] = {{{2024, 10, 15}, "O"}, {{2024, 3, 3}, "3"}, {{2024, 12, 28}, "D"}, {{2024, 11, 1}, "N"}, {{2024, 1, 31}, "1"}, {{}, "1"}};
    for (const auto &c : casos)
        EXPECT_EQ(CodigoMesRemessa(c.data), QString::fromLatin1(c.codigo)) << c.codigo;
}

// The usual name is the trimmed account, the month code and a two-digit day: "70815 " on 7 October
// gives 70815, O and 07. The bank text is compared with its case, since "Sicredi" gets .CRM and
// "SICREDI" gets .TXT. For 085 the third setting is padded to seven digits, the account to eight,
// and the full date follows: 0000101, 00005566, 07102024. A longer third setting is kept whole, as
// the last case shows.
TEST(ArquivosRemessa, NamesByBank)
{
    const QDate dia(2024, 10, 7);
    const struct
    {
        ContaArquivoRemessa conta;
        const char *nome;
    } casos[] = {
        {{QStringLiteral("341 - Itau"), QStringLiteral("70815 "), {}}, "70815O07.TXT"},
        {{QStringLiteral("748 - Sicredi"), QStringLiteral("70815"), {}}, "70815O07.CRM"},
        {{QStringLiteral("748 - SICREDI"), QStringLiteral("70815"), {}}, "70815O07.TXT"},
        {{QStringLiteral("085 - AILOS"), QStringLiteral("5566"), QStringLiteral("101")}, "00001010000556607102024.TXT"},
        {{QStringLiteral("085 - AILOS"), QStringLiteral("5566"), QStringLiteral("123456789")}, "1234567890000556607102024.TXT"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(NomeArquivoRemessa(c.conta, dia), QString::fromLatin1(c.nome)) << c.nome;
}

// The folder is bank, account and two-digit year. A repeated name gets _2 and _3 before the
// extension, except for the .CRM bank, where the number goes into the extension itself: .RM2, then
// .RM3.
TEST(ArquivosRemessa, FoldersAreMadeFromTheTopAndASecondFileOfTheDayTakesTheNextFreeName)
{
    QTemporaryDir tmp;
    const QString base = tmp.filePath(QStringLiteral("Cobranca"));
    const QDate dia(2024, 10, 7);
    const struct
    {
        ContaArquivoRemessa conta;
        const char *pasta, *primeiro, *segundo, *terceiro;
    } casos[] = {
        {{QStringLiteral("341 - Itau"), QStringLiteral("70815"), {}}, "341 - Itau/70815/24", "70815O07.TXT", "70815O07_2.TXT",
         "70815O07_3.TXT"},
        {{QStringLiteral("748 - Sicredi"), QStringLiteral("70815"), {}}, "748 - Sicredi/70815/24", "70815O07.CRM", "70815O07.RM2",
         "70815O07.RM3"},
    };
    for (const auto &c : casos) {
        QStringList nomes;
        for (int i = 0; i < 3; ++i) {
            // Opening the file for writing below is what creates it, and the next round moves on
            // to another name because this one is taken. QFile does not create folders, so the
            // open also proves that this call made the whole path.
            const QString caminho = CaminhoArquivoRemessa(base, c.conta, dia);
            EXPECT_EQ(QFileInfo(caminho).path(), base + u'/' + QString::fromLatin1(c.pasta));
            nomes << QFileInfo(caminho).fileName();
            QFile f(caminho);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        EXPECT_EQ(nomes, QStringList({QString::fromLatin1(c.primeiro), QString::fromLatin1(c.segundo), QString::fromLatin1(c.terceiro)}));
    }
}

// Each of the three settings that end up in the path is tried with something that must not get
// there: parent steps, either kind of slash, a line break, and an account that is blank once
// trimmed.
TEST(ArquivosRemessa, SettingsThatWouldLeaveTheFolderAreRefused)
{
    QTemporaryDir tmp;
    const QString base = tmp.filePath(QStringLiteral("Cobranca"));
    const ContaArquivoRemessa contas[] = {
        {QStringLiteral("341 - Itau"), QStringLiteral("../../x"), {}},
        {QStringLiteral("341 - Itau"), QStringLiteral(".."), {}},
        {QStringLiteral("341 - Itau"), QStringLiteral("12\\34"), {}},
        {QStringLiteral("341 - Itau"), QStringLiteral("12\n34"), {}},
        {QStringLiteral("../341"), QStringLiteral("70815"), {}},
        {QStringLiteral("085 - AILOS"), QStringLiteral("70815"), QStringLiteral("1/2")},
        {QStringLiteral("341 - Itau"), QStringLiteral("   "), {}},
    };
    for (const auto &conta : contas)
        EXPECT_THROW(CaminhoArquivoRemessa(base, conta, QDate(2024, 10, 7)), std::runtime_error) << conta.numeroConta.toStdString();
    // Checked after all the refusals: even the base folder must be absent, so the settings have to
    // be validated before the first folder is made.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{}) << "nothing was created";
}

// Slashes turn into underscores while dots stay, so "../../etc" becomes the single name
// BOLETO.._.._etc.PDF. Trailing blanks are dropped. The download name is an underscore followed by
// the last segment of the address.
TEST(ArquivosRemessa, PdfNamesKeepToTheirFolder)
{
    EXPECT_EQ(NomePdfBoleto(QStringLiteral("00123.0624 ")), QStringLiteral("BOLETO00123.0624.PDF"));
    EXPECT_EQ(NomePdfBoleto(QStringLiteral("../../etc")), QStringLiteral("BOLETO.._.._etc.PDF"));
    EXPECT_EQ(NomePdfPixapay(false, QStringLiteral("4711")), QStringLiteral("PixapayBoleto4711.PDF"));
    EXPECT_EQ(NomePdfPixapay(true, QStringLiteral("4711")), QStringLiteral("PixapayPixCobranca4711.PDF"));
    EXPECT_EQ(NomeDownloadPdfPixapay(QStringLiteral("https://x.example/pdf/abcdef/boleto-000123.pdf")), QStringLiteral("_boleto-000123.pdf"));

    QTemporaryDir tmp;
    EXPECT_EQ(PastaPdfPixapay(tmp.path(), true), tmp.path() + QStringLiteral("/Pixapay/PixCobranca/"));
    EXPECT_TRUE(QDir(tmp.filePath(QStringLiteral("Pixapay/PixCobranca"))).exists());
    // The function picks the root of this folder by itself, so the test checks only that the path
    // exists, how it ends and that no parent step is left in it.
    const QString email = PastaEmailBoletos(QStringLiteral("../Imob"), QStringLiteral("ana/.."));
    EXPECT_TRUE(QDir(email).exists());
    EXPECT_TRUE(email.endsWith(QStringLiteral("/email/"))) << email.toStdString();
    EXPECT_FALSE(email.contains(QStringLiteral("/../"))) << email.toStdString();
}

// The code in front of the dash decides. An unknown code, a known code with no dash after it, an
// empty text and a lone dash all fall back to lnC7_N10, so a damaged setting still yields a usable
// layout.
TEST(ArquivosRemessa, OurNumberLayoutByItsCode)
{
    const struct
    {
        const char *texto;
        TLayoutNN layout;
    } casos[] = {
        {"lnN11 - Livre, Nosso Núm 11 dígitos", lnN11},
        {"lnN16 - Livre, Nosso Núm 16 dígitos", lnN16},
        {"lnN17 - Livre, Nosso Núm 17 dígitos", lnN17},
        {"lnC7_N10 - Conv 7 dígitos, N. Núm 10 dígitos", lnC7_N10},
        {"lnC4_N7 - Conv 4 dígitos, N. Núm 7 dígitos", lnC4_N7},
        {"lnC6_N5 - Conv 6 dígitos, N. Núm 5 dígitos", lnC6_N5},
        {"lnLIVRE - Livre", lnLIVRE},
        {"lnN18 - Livre", lnC7_N10},
        {"lnN17", lnC7_N10},
        {"", lnC7_N10},
        {"-", lnC7_N10},
    };
    for (const auto &c : casos) {
        // A new title for each case, so that a layout left by the case before cannot pass for the
        // expected one.
        TBoletoTitulo titulo;
        AplicarLayoutNossoNumero(titulo, QString::fromUtf8(c.texto));
        EXPECT_EQ(titulo.LayoutNN, c.layout) << c.texto;
    }
}

} // namespace arquivosremessa_teste
