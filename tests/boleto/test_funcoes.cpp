/*
 * Feeds fixed inputs to the boleto helper functions and compares the text they return with known
 * answers: check digits, due date factor, cleaned and padded fields, masks and the recognition of
 * a CNAB 240 return. The tests do not depend on each other; the one that changes the process
 * locale restores it before checking its result.
 */
#include "MensagemBoleto.h"

#include "boleto/UBoletoFuncoes.h"

#include <QLocale>

#include <clocale>

#include <gtest/gtest.h>

namespace funcoes_teste {

TEST(BoletoModulos, DigitosDasRotinasDeModulo)
{
    // Weights go 2, 1, 2 from the right, and the digits of each product are added: the sum is 37,
    // and 10 - 7 = 3.
    EXPECT_EQ(Modulo10(QStringLiteral("01230067896")), QStringLiteral("3"));
    EXPECT_EQ(Modulo10(QStringLiteral("0000000000")), QStringLiteral("0"));
    EXPECT_EQ(Modulo10(QStringLiteral("0123A")), QString());

    EXPECT_EQ(Modulo11(QStringLiteral("237"), 9, false), QStringLiteral("2"));
    // 9 × 2 + 0 × 3 + 4 × 4 = 34, remainder 1; 11 - 1 = 10 does not fit one digit and becomes 0.
    EXPECT_EQ(Modulo11(QStringLiteral("409"), 9, false), QStringLiteral("0"));
    // With true the result is the remainder itself, not 11 less it: 2 + 3 + 7 = 12, remainder 1.
    EXPECT_EQ(Modulo11(QStringLiteral("0100000000011"), 7, true), QStringLiteral("1"));
    // Weights restart at 2 after the maximum: 9 at the tenth position from the right, 2 again at the ninth.
    EXPECT_EQ(Modulo11(QStringLiteral("1000000000"), 9, true), QStringLiteral("3"));

    EXPECT_EQ(Modulo11X(QStringLiteral("6")), QStringLiteral("X"));  // 6 × 9 = 54, remainder 10
    EXPECT_EQ(Modulo11X(QStringLiteral("1")), QStringLiteral("9"));
    EXPECT_EQ(Modulo11X(QStringLiteral("1000000000")), QStringLiteral("8"));  // 9 again at the ninth, 8 at the tenth
}

TEST(BoletoModulos, LetraNoNumeroEErroQueNomeiaOTexto)
{
    EXPECT_EQ(mensagemDe([] { Modulo11(QStringLiteral("12B4"), 9, false); }), QStringLiteral("\"12B4\" não é um número válido"));
    EXPECT_EQ(mensagemDe([] { Modulo11X(QStringLiteral("12B4")); }), QStringLiteral("\"12B4\" não é um número válido"));
}

TEST(BoletoFatorVencimento, ContaDiasEReiniciaEm1000Em22DeFevereiroDe2025)
{
    // Days are counted from 07/10/1997. After 9999 comes 1000, not 0, so the factor repeats every
    // 9000 days: 22/02/2025, then 14/10/2049. The text is not padded: a null date gives 0.
    const struct {
        QDate data;
        const char *fator;
    } casos[] = {
        {QDate(1997, 10, 7), "0"},     {QDate(2000, 7, 3), "1000"},   {QDate(2025, 2, 21), "9999"},
        {QDate(2025, 2, 22), "1000"},  {QDate(2025, 2, 23), "1001"},  {QDate(2024, 12, 31), "9947"},
        {QDate(2049, 10, 13), "9999"}, {QDate(2049, 10, 14), "1000"},  {QDate(), "0"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(CalcularFatorVencimento(c.data), QLatin1String(c.fator)) << c.data.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(CalcularFatorVencimento(QDateTime(QDate(2000, 7, 3), QTime(23, 59, 59))), QStringLiteral("1000"));
}

TEST(BoletoFormatarCampo, LimpaCortaEPreencheComoOsArquivosPedem)
{
    // The cut keeps the aligned side, so 987654 aligned right in 3 gives 654. The filler is
    // cleaned like the text: a dash turns into a blank and z into Z. A character with no accepted
    // form, such as Å or €, leaves one blank, which keeps the positions after it.
    const struct {
        QString texto;
        int tamanho;
        bool esquerda;
        QChar filler;
        QString esperado;
    } casos[] = {
        {QStringLiteral("João Éça silva"), 10, true, u' ', QStringLiteral("JOAO ECA S")},
        {QStringLiteral("12"), 5, false, u'0', QStringLiteral("00012")},
        {QStringLiteral("987654"), 3, false, u'0', QStringLiteral("654")},
        {QString(), 4, false, u'0', QStringLiteral("0000")},
        {QStringLiteral("ab"), 4, true, u'-', QStringLiteral("AB  ")},
        {QStringLiteral("x"), 3, false, u'z', QStringLiteral("ZZX")},
        {QStringLiteral("AÅB"), 3, true, u' ', QStringLiteral("A B")},
        {QStringLiteral("A\nB"), 3, true, u' ', QStringLiteral("A B")},
        {QStringLiteral("  \tcoração ñ ü ß"), 14, true, u' ', QStringLiteral("CORACAO N U   ")},
        {QStringLiteral("R$ 1.000,00 (50%) <a@b.c>"), 25, true, u' ', QStringLiteral("R$ 1.000,00 (50%) <A@B.C>")},
        {QStringLiteral("€×Ø°º"), 5, true, u' ', QStringLiteral("     ")},
        {QStringLiteral("inscrição"), 9, true, u' ', QStringLiteral("INSCRICAO")},
    };
    for (const auto &c : casos)
        EXPECT_EQ(FormatarCampo(c.texto, c.tamanho, c.esquerda, c.filler), c.esperado) << c.texto.toStdString();
}

TEST(BoletoFormatarCampo, MaiusculasNaoSeguemOLocaleDoProcesso)
{
    const QLocale anterior;
    // Copied into a string because a later setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string cAnterior = std::setlocale(LC_ALL, nullptr);
    // Turkish capitalises i as a dotted İ, so a conversion that followed the locale would not give
    // INSCRICAO.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    std::setlocale(LC_ALL, "tr_TR.UTF-8");
    const QString r = FormatarCampo(QStringLiteral("inscrição içi"), 13, true);
    QLocale::setDefault(anterior);
    std::setlocale(LC_ALL, cAnterior.c_str());
    EXPECT_EQ(r, QStringLiteral("INSCRICAO ICI"));
}

TEST(BoletoFuncoes, TextosDeLarguraFixa)
{
    EXPECT_EQ(PreencherEsquerda(QStringLiteral("12"), QStringLiteral("0"), 5), QStringLiteral("00012"));
    EXPECT_EQ(PreencherEsquerda(QStringLiteral("12345"), QStringLiteral("0"), 3), QStringLiteral("12345"));
    EXPECT_EQ(PreencherEsquerda(QStringLiteral("12"), QString(), 5), QStringLiteral("12"));
    EXPECT_EQ(InteiroComZeros(7, 3), QStringLiteral("007"));
    EXPECT_EQ(Espacos(3), QStringLiteral("   "));
    EXPECT_EQ(Espacos(-1), QString());
    EXPECT_EQ(SeEntao(true, QStringLiteral("S"), QStringLiteral("N")), QStringLiteral("S"));
    EXPECT_EQ(SeEntao(false, QStringLiteral("S"), QStringLiteral("N")), QStringLiteral("N"));
    EXPECT_EQ(FormatarMascara(QStringLiteral("!000\\.000\\.000\\-00;0; "), QStringLiteral("12345678901")),
              QStringLiteral("123.456.789-01"));
    EXPECT_EQ(FormatarMascara(QStringLiteral("00000-000;0; "), QStringLiteral("01310100")), QStringLiteral("01310-100"));

    // The next character falls at index 142, where 2 or 5 marks a return and 1 does not. A header
    // that ends before it gives false, as does an empty list.
    const QString cabecalho240 = QString(142, u'0');
    EXPECT_TRUE(IsRetornoCNAB240({cabecalho240 + u'2'}));
    EXPECT_TRUE(IsRetornoCNAB240({cabecalho240 + u'5'}));
    EXPECT_FALSE(IsRetornoCNAB240({cabecalho240 + u'1'}));
    EXPECT_FALSE(IsRetornoCNAB240({cabecalho240}));
    EXPECT_FALSE(IsRetornoCNAB240({}));
}

} // namespace funcoes_teste
