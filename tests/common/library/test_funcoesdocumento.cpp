/*
 * Checks the masks and check digits of Brazilian tax numbers, state codes, e-mail lists and the
 * descriptions of coded fields, chiefly by running tables of texts with their expected results.
 * ValidaEmails may also show a dialog, so its test records dialogs with a GravadorDialogos and
 * queues the replies.
 */
#include "GravadorDialogos.h"
#include "common/library/FuncoesDocumento.h"

#include <gtest/gtest.h>

TEST(FuncoesDocumento, MasksCpfAndCnpj)
{
    EXPECT_EQ(FormataCPF("12345678909"), "123.456.789-09");
    EXPECT_EQ(FormataCPF("   "), "");
    EXPECT_EQ(FormataCNPJ("11222333000181"), "11.222.333/0001-81");
    EXPECT_EQ(FormataCNPJ(""), "");

    struct Caso { const char *texto; const char *esperado; };
    // The count of digits picks the mask, 11 for CPF and 14 for CNPJ; the 5 and 10 digits here
    // come back bare, and a text without digits gives empty text.
    const Caso casos[] = {
        {"123.456.789-09", "123.456.789-09"},  // masked again from its digits
        {"12345678909", "123.456.789-09"},
        {"11.222.333/0001-81", "11.222.333/0001-81"},
        {" 11222333000181 ", "11.222.333/0001-81"},
        {"98765", "98765"},
        {"1234567890", "1234567890"},
        {"abc", ""},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(FormataCPFCNPJ(c.texto), QString::fromUtf8(c.esperado)) << c.texto;
}

TEST(FuncoesDocumento, ValidaCPFChecksBothDigitsAndTheLength)
{
    struct Caso { const char *texto; bool valido; };
    // The first number follows the usual modulo 11 rule: 123456789 weighted 10 down to 2 sums to
    // 210, remainder 1, so digit 0; with that 0 appended and weights 11 down to 2 the sum is 255,
    // remainder 2, so digit 11 - 2 = 9.
    const Caso casos[] = {
        {"12345678909", true},
        {"52998224725", true},
        {"11144477735", true},
        {"11111111111", true},    // repeated digits are not refused
        {"12345678900", false},   // first check digit off by one
        {"12345678919", false},   // second check digit off by one
        {"12345678908", false},
        {"02345678909", false},   // a body digit changed
        {"123456789090", false},  // twelve digits whose first eleven form a valid CPF
        {"1234567890", false},
        {"123.456.789-09", false},  // only bare digits
        {"1234567890a", false},
        {" 2345678909", false},
        {"", false},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(ValidaCPF(c.texto), c.valido) << c.texto;
}

TEST(FuncoesDocumento, ValidaCNPJChecksBothDigitsAndTheLength)
{
    struct Caso { const char *texto; bool valido; };
    // For 112223330001 the CNPJ weights give 102, remainder 3, digit 8; then 120, remainder 10,
    // digit 1, hence the ending 81. Masked text is refused, so a caller must strip the mask first.
    const Caso casos[] = {
        {"11222333000181", true},
        {"11444777000161", true},
        {"11222333000180", false},
        {"11222333000191", false},
        {"21222333000181", false},
        {"1122233300018", false},
        {"112223330001810", false},
        {"11.222.333/0001-81", false},
        {"1122233300018a", false},
        {"", false},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(ValidaCNPJ(c.texto), c.valido) << c.texto;
}

TEST(FuncoesDocumento, ValidaUFTakesCodesAtOddPositionsOfThePackedList)
{
    // FN and EX are accepted beside the states. Lower case passes, and so do empty text and a lone
    // S, so a true result doesn't ensure a two-letter code.
    const char *validos[] = {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA", "PB",
                             "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO", "FN", "EX",
                             "sp", "", "S"};
    for (const char *uf : validos)
        EXPECT_TRUE(ValidaUF(uf)) << uf;
    for (const char *uf : {"PM", "XX", "GR", "P", "SPX"})
        EXPECT_FALSE(ValidaUF(uf)) << uf;
}

TEST(FuncoesDocumento, ValidaEmailsRefusesMalformedListsAndForbiddenCharacters)
{
    GravadorDialogos dialogos;
    struct Caso { const char *texto; bool valido; };
    const Caso casos[] = {
        {"a@b.com", false},  // seven characters or fewer
        {"ana@empresa.com.br", true},
        {"ana@empresa.com;rui@casa.net", true},
        {".ana@empresa.com", false},
        {"ana@empresa.com.", false},
        {"ana@x.com;rui@", false},
        {"ana.@empresa.com", false},
        {"ana@.empresa.com", false},
        {"ana@empresacombr", false},
        {"joão@empresa.com", false},
        {"graça@empresa.com", false},
        {"ana(x)@empresa.com", false},
        {"ana\u2044b@empresa.com", false},  // the fraction slash
        {"ana\u00aa@empresa.com", false},   // the ordinal indicator
        {"ana@empresa.com;joão@casa.net", false},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(ValidaEmails(QString::fromUtf8(c.texto)), c.valido) << c.texto;
    // Refusals in the table are silent; the two texts below are the ones that open a dialog.
    EXPECT_TRUE(dialogos.pedidos().isEmpty());

    const QString separar = QStringLiteral("Por favor, separe os e-mails com ponto e vírgula (;).");
    for (const char *semSeparador : {"ana@empresa.com rui@casa.net", "anaempresa.com"}) {
        // The reply is queued before the call, since the message is shown while it runs. A text
        // without @ gets the same message as two addresses parted by a space.
        dialogos.responder(Dialogos::Ok);
        EXPECT_FALSE(ValidaEmails(semSeparador)) << semSeparador;
        ASSERT_FALSE(dialogos.pedidos().isEmpty());
        EXPECT_EQ(dialogos.ultimo().texto, separar);
    }
    EXPECT_EQ(dialogos.pedidos().size(), 2);
}

TEST(FuncoesDocumento, DescricaoEstadoCivilJoinsStemAndEnding)
{
    struct Caso { const char *codigo; const char *sexo; const char *esperado; };
    // The code gives the stem and the sex the ending, with o(a) when the sex is empty. U ignores
    // the sex. An unknown or lower-case code has no stem, so only the ending is left.
    const Caso casos[] = {
        {"C", "F", "Casada"},
        {"S", "M", "Solteiro"},
        {"V", "", "Viúvo(a)"},
        {"D", "F", "Divorciada"},
        {"P", "M", "Separado"},
        {"U", "F", "União Estável"},
        {"X", "F", "a"},
        {"", "M", "o"},
        {"c", "F", "a"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(DescricaoEstadoCivil(c.codigo, c.sexo), QString::fromUtf8(c.esperado)) << c.codigo << c.sexo;
}

TEST(FuncoesDocumento, DescricaoTipoImovelComparaOCodigoExato)
{
    // Codes compare case-sensitively, and one without a match gives empty text.
    EXPECT_EQ(DescricaoTipoImovel("GL"), QString::fromUtf8("GALPÃO"));
    EXPECT_EQ(DescricaoTipoImovel("OU"), "OUTROS");
    EXPECT_EQ(DescricaoTipoImovel("ap"), "");
    EXPECT_EQ(DescricaoTipoImovel(""), "");
}
