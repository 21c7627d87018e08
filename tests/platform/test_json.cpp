// The JSON writer (order, escaping, exact money) and reader (numbers kept as
// written, so amounts and identifiers come back exactly).
#include "platform/json/EscritorJson.h"
#include "platform/json/LeitorJson.h"

#include <gtest/gtest.h>

// Members come out in the order they were written, not sorted: "z" stays ahead of "a".
TEST(Json, EscritorMantemOrdemEscapaEEscreveMoedaExata)
{
    EscritorJson j;
    j.abrirObjeto()
        .texto(QStringLiteral("z"), QStringLiteral("a\"b\\c\nd\te\x01"))
        .moeda(QStringLiteral("valor"), Currency::fromInt(10))
        .abrirObjeto(QStringLiteral("notificacao"))
        .abrirLista(QStringLiteral("tags"))
        .abrirObjeto()
        .texto(QStringLiteral("nome"), QStringLiteral("x"))
        .fechar()
        .abrirObjeto()
        .fechar()
        .fechar()
        .fechar()
        .inteiro(QStringLiteral("a"), -3)
        .fechar();
    EXPECT_EQ(j.json(), QStringLiteral(R"({"z":"a\"b\\c\nd\te\u0001","valor":10,"notificacao":{"tags":[{"nome":"x"},{}]},"a":-3})"));

    // A unit is a ten-thousandth, so 15005000 units are 1500.5 and one unit is 0.0001, the
    // smallest amount. Trailing zeros and a bare point are left out.
    const std::pair<Currency, const char *> moedas[] = {
        {Currency::fromInt(10), "10"},          {Currency::fromUnits(15005000), "1500.5"},
        {Currency::fromCents(33), "0.33"},      {Currency::fromUnits(0), "0"},
        {Currency::fromCents(-150), "-1.5"},    {Currency::fromUnits(1), "0.0001"},
        {Currency::fromCents(123456789012), "1234567890.12"},
    };
    for (const auto &[valor, texto] : moedas)
        EXPECT_EQ(EscritorJson::Moeda(valor), QLatin1String(texto));
}

// A number keeps its written digits until somebody asks for an integer, an amount or a text.
TEST(Json, LeitorGuardaOTextoDosNumeros)
{
    const auto doc = LerJson(R"( {"total_registros": 200, "registros": [ {"fmp_valor": 1500.50, "id": 12345678901234,
        "t": "a\"\u00e7\\", "n": null, "b": true, "e": 1.5e2, "neg": -0.33}, 7 ], "vazio": {} } )");
    ASSERT_TRUE(doc);
    ASSERT_TRUE(doc->ehObjeto());
    EXPECT_EQ(doc->membro(QStringLiteral("total_registros"))->comoInteiro(), 200);
    // The reference points into doc, which must outlive it.
    const ValorJson &r = doc->membro(QStringLiteral("registros"))->itens().at(0);
    EXPECT_EQ(r.membro(QStringLiteral("fmp_valor"))->comoMoeda(), Currency::fromUnits(15005000));
    // As text a number takes the decimal comma but keeps its last zero: 1500.50 gives "1500,50".
    EXPECT_EQ(r.membro(QStringLiteral("fmp_valor"))->comoTexto(), QStringLiteral("1500,50"));
    EXPECT_EQ(r.membro(QStringLiteral("id"))->comoTexto(), QStringLiteral("12345678901234"));
    EXPECT_EQ(r.membro(QStringLiteral("t"))->comoTexto(), QStringLiteral("a\"ç\\"));
    EXPECT_TRUE(r.membro(QStringLiteral("n"))->ehNulo());
    EXPECT_EQ(r.membro(QStringLiteral("n"))->comoTexto(), QString());
    EXPECT_EQ(r.membro(QStringLiteral("b"))->comoTexto(), QStringLiteral("true"));
    EXPECT_EQ(r.membro(QStringLiteral("e"))->comoMoeda(), Currency::fromInt(150));
    EXPECT_EQ(r.membro(QStringLiteral("neg"))->comoMoeda(), Currency::fromCents(-33));
    // A missing member is a null pointer, unlike a member holding null, which exists and answers
    // ehNulo().
    EXPECT_EQ(r.membro(QStringLiteral("falta")), nullptr);
    EXPECT_FALSE(r.membro(QStringLiteral("t"))->comoMoeda());
    EXPECT_FALSE(r.membro(QStringLiteral("b"))->comoMoeda());

    // Amounts finer than the money type holds are refused, not rounded.
    EXPECT_FALSE(LerJson("0.00001")->comoMoeda());
    // Exponents beyond any amount are refused before they are summed.
    for (const char *numero : {"0e2147483647", "0.1e-2147483648", "1e65", "1e-65", "5e99999999999"}) {
        // These are valid JSON and must be read; only the conversion to money refuses them, even
        // where the value is zero. In "0.1e-2147483648" the one decimal digit would push the
        // exponent below the 32-bit range.
        SCOPED_TRACE(numero);
        ASSERT_TRUE(LerJson(numero));
        EXPECT_FALSE(LerJson(numero)->comoMoeda());
    }
    EXPECT_EQ(LerJson("15e-1")->comoMoeda(), Currency::fromUnits(15000));
    // A quoted amount converts too, as long as its text is a number with a point.
    EXPECT_EQ(LerJson("\"1500.5\"")->comoMoeda(), Currency::fromUnits(15005000));

    // Broken JSON must also leave a message in erro, which callers can show.
    for (const char *ruim : {"", "<html>erro</html>", "{\"a\":1", "{\"a\" 1}", "[1,]", "01", "{\"a\":1} x", "\"\x01\""}) {
        QString erro;
        EXPECT_FALSE(LerJson(ruim, &erro)) << ruim;
        EXPECT_FALSE(erro.isEmpty());
    }
    // Five thousand lists are opened and none closed: the reader has to come back with a refusal
    // however deep the nesting goes.
    EXPECT_FALSE(LerJson(QByteArray(5000, '[')));
}
