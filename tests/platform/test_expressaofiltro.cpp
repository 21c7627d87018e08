/*
 * Checks the filter language applied to dataset rows, from text to verdict. Compilar parses the
 * text once, asking tipoDe for the type of each field it meets, so syntax, unknown fields and
 * unconvertible literals fail before a row is seen. Avaliar then fetches the values of one row
 * through a callback and says whether the row passes. The tests mostly give tables of filters with
 * rows to accept and rows to refuse, which verificar runs.
 */
#include "ImpressaoQt.h"
#include "platform/core/Currency.h"
#include "platform/data/ExpressaoFiltro.h"

#include <QHash>

#include <gtest/gtest.h>

using ds::ExpressaoFiltro;
using ds::FieldType;

namespace expressaofiltro_teste {

// Types of the fields the filters may name, under upper-case keys because tipoDe converts the name
// before looking it up. The type decides how a quoted literal is read: '7' is a number against
// ITEM_RECIBO and would be text against MARCADO.
const QHash<QString, FieldType> tiposDosCampos = {
    {QStringLiteral("MARCADO"), FieldType::String},
    {QStringLiteral("LOC_PRO"), FieldType::String},
    {QStringLiteral("LINHA"), FieldType::Integer},
    {QStringLiteral("CRITICAS"), FieldType::String},
    {QStringLiteral("ITEM_RECIBO"), FieldType::Integer},
    {QStringLiteral("ITEM_TIPO"), FieldType::String},
    {QStringLiteral("PREVISAO_ENTRADA"), FieldType::LargeInt},
    {QStringLiteral("ULTIMOATENDIMENTO"), FieldType::Date},
    {QStringLiteral("RA_CONTA"), FieldType::Integer},
    {QStringLiteral("RA_DATA"), FieldType::Date},
    {QStringLiteral("RA_ARQUIVO"), FieldType::String},
    {QStringLiteral("CC_COBRANCA"), FieldType::Integer},
    {QStringLiteral("CC_AGENCIA"), FieldType::String},
    {QStringLiteral("RM_CONTA"), FieldType::Integer},
    {QStringLiteral("RM_REMESSANOME"), FieldType::String},
    {QStringLiteral("RM_ERRO"), FieldType::String},
    {QStringLiteral("NOME_PROPRIETARIO"), FieldType::String},
    {QStringLiteral("VALOR_A_PAGAR"), FieldType::Currency},
    {QStringLiteral("VALOR_PAGO"), FieldType::Currency},
    {QStringLiteral("VALOR"), FieldType::Float},
    {QStringLiteral("DRL_TAXAADMVALOR"), FieldType::Decimal},
    {QStringLiteral("DATA_ALTERACAO"), FieldType::DateTime},
    {QStringLiteral("DRL_PROPORCIONAL"), FieldType::Boolean},
};

// Answers nullopt for a name outside the table, which Compilar turns into an error. Case is
// ignored, so marcado finds MARCADO.
std::optional<FieldType> tipoDe(const QString &nome)
{
    const auto it = tiposDosCampos.constFind(nome.toUpper());
    return it == tiposDosCampos.cend() ? std::nullopt : std::optional<FieldType>(*it);
}

using Linha = QVariantHash;

// Evaluates a compiled filter over one row. A field absent from the row yields an invalid
// QVariant, which counts as null, so an empty row {} stands for one where all fields are null.
bool passa(const ExpressaoFiltro &filtro, const Linha &linha)
{
    return filtro.Avaliar([&linha](const QString &nome) { return linha.value(nome.toUpper()); });
}

// Wraps the amount as a Currency, so that the arithmetic starts from an exact value and not from a
// double. The text must parse, as the result is dereferenced unchecked.
QVariant dinheiro(const char *valor)
{
    return QVariant::fromValue(*Currency::parseSql(QString::fromLatin1(valor)));
}

QString u8(const char *texto)
{
    return QString::fromUtf8(texto);
}

struct Caso
{
    QString filtro;
    QList<Linha> aceitas;
    // Rows that must not pass, whether the condition is false for them or a null leaves it
    // undecided.
    QList<Linha> recusadas;
};

// Compiles each filter once and reuses it for its rows, so evaluating one row must not affect the
// next. A failure prints the filter and the names of the row's fields, not their values.
void verificar(const QList<Caso> &casos)
{
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.filtro.toStdString());
        const ExpressaoFiltro filtro = ExpressaoFiltro::Compilar(c.filtro, tipoDe);
        for (const Linha &linha : c.aceitas)
            EXPECT_TRUE(passa(filtro, linha)) << QStringList(linha.keys()).join(u',').toStdString();
        for (const Linha &linha : c.recusadas)
            EXPECT_FALSE(passa(filtro, linha)) << QStringList(linha.keys()).join(u',').toStdString();
    }
}

} // namespace expressaofiltro_teste
using namespace expressaofiltro_teste;

TEST(ExpressaoFiltro, MarksTextsAndNullsOfTheScreens)
{
    const QDate dia(2024, 3, 1);
    // Keywords and field names ignore case, as in "marcado = 'a' AnD Loc_Pro = 'L'", but compared
    // texts do not: 'A' fails against 'a' and "l" against 'L'. Dates in literals are day first, so
    // '01/03/2024' is the first of March held in dia, and the row of 29 February fails the >=
    // comparison.
    verificar({
        {QStringLiteral("MARCADO = 'a' or MARCADO = '+'"),
         {{{"MARCADO", "a"}}, {{"MARCADO", "+"}}},
         {{{"MARCADO", "A"}}, {{"MARCADO", QVariant()}}, {}}},
        {QStringLiteral("((MARCADO = 'a') or (MARCADO = 'A'))"), {{{"MARCADO", "a"}}, {{"MARCADO", "A"}}}, {{{"MARCADO", "b"}}}},
        {QStringLiteral("marcado = 'a' AnD Loc_Pro = 'L'"), {{{"MARCADO", "a"}, {"LOC_PRO", "L"}}}, {{{"MARCADO", "a"}, {"LOC_PRO", "l"}}}},
        {QStringLiteral("NOT LINHA IS NULL"), {{{"LINHA", 0}}}, {{{"LINHA", QVariant()}}}},
        {QStringLiteral("LINHA IS NULL"), {{{"LINHA", QVariant()}}}, {{{"LINHA", 3}}}},
        {QStringLiteral("NOT CRITICAS IS NULL"), {{{"CRITICAS", "CEP em branco"}}}, {{{"CRITICAS", ""}}, {{"CRITICAS", QVariant()}}}},
        {QStringLiteral("CRITICAS is not null"), {{{"CRITICAS", "x"}}}, {{{"CRITICAS", QVariant()}}}},
        // An empty text is null: `= ''` holds for both, `<> ''` for neither.
        {QStringLiteral("CC_COBRANCA = 2 AND ((CC_AGENCIA IS NULL) OR (CC_AGENCIA = ''))"),
         {{{"CC_COBRANCA", 2}, {"CC_AGENCIA", QVariant()}}, {{"CC_COBRANCA", 2}, {"CC_AGENCIA", ""}}},
         {{{"CC_COBRANCA", 2}, {"CC_AGENCIA", "0123"}}, {{"CC_COBRANCA", 3}, {"CC_AGENCIA", ""}}}},
        {QStringLiteral("RM_ERRO <> ''"), {{{"RM_ERRO", "Sacado sem CPF"}}}, {{{"RM_ERRO", ""}}, {{"RM_ERRO", QVariant()}}}},
        {QStringLiteral("RM_CONTA = 4 AND RM_REMESSANOME = ''"),
         {{{"RM_CONTA", 4}}},
         {{{"RM_CONTA", 4}, {"RM_REMESSANOME", "CB010301.REM"}}, {{"RM_CONTA", 5}}}},
        // Apostrophes doubled inside a literal; accented text compared exactly.
        {u8("NOME_PROPRIETARIO = 'D''Ávila'"), {{{"NOME_PROPRIETARIO", u8("D'Ávila")}}}, {{{"NOME_PROPRIETARIO", u8("D'Avila")}}}},
        // Null dates fail every comparison.
        {QStringLiteral(" (ULTIMOATENDIMENTO <= '01/03/2024') OR (ULTIMOATENDIMENTO IS NULL)"),
         {{{"ULTIMOATENDIMENTO", dia}}, {{"ULTIMOATENDIMENTO", dia.addDays(-1)}}, {{"ULTIMOATENDIMENTO", QVariant()}}},
         {{{"ULTIMOATENDIMENTO", dia.addDays(1)}}}},
        {QStringLiteral(" (ULTIMOATENDIMENTO >= '01/03/2024')"),
         {{{"ULTIMOATENDIMENTO", dia}}, {{"ULTIMOATENDIMENTO", dia.addYears(1)}}},
         {{{"ULTIMOATENDIMENTO", QDate(2024, 2, 29)}}, {{"ULTIMOATENDIMENTO", QVariant()}}}},
    });
}

TEST(ExpressaoFiltro, QuotedLiteralsTakeTheTypeOfTheirField)
{
    const QDate hoje(2024, 3, 5);
    // The literal is converted to the field's type before comparing, so '001' equals the integer 1
    // and not 10. A <> against a null is no match either: PREVISAO_ENTRADA <> '-1' refuses the
    // empty row. A date literal without a time means midnight against a date-time field, so 23:59
    // on the 5th is still below '06/03/2024'.
    verificar({
        {QStringLiteral("(ITEM_RECIBO = '7') and (ITEM_TIPO <> 'D')"),
         {{{"ITEM_RECIBO", 7}, {"ITEM_TIPO", "C"}}},
         {{{"ITEM_RECIBO", 7}, {"ITEM_TIPO", "D"}}, {{"ITEM_RECIBO", 70}, {"ITEM_TIPO", "C"}}, {{"ITEM_TIPO", "C"}}}},
        {QStringLiteral("PREVISAO_ENTRADA = '-1'"), {{{"PREVISAO_ENTRADA", qlonglong(-1)}}}, {{{"PREVISAO_ENTRADA", qlonglong(1)}}, {}}},
        {QStringLiteral("PREVISAO_ENTRADA <> '-1'"), {{{"PREVISAO_ENTRADA", qlonglong(12)}}}, {{{"PREVISAO_ENTRADA", qlonglong(-1)}}, {}}},
        {QStringLiteral("RA_CONTA = 001 and RA_DATA = '05/03/2024' and RA_ARQUIVO = 'CB050301.RET'"),
         {{{"RA_CONTA", 1}, {"RA_DATA", hoje}, {"RA_ARQUIVO", "CB050301.RET"}}},
         {{{"RA_CONTA", 1}, {"RA_DATA", hoje.addDays(1)}, {"RA_ARQUIVO", "CB050301.RET"}},
          {{"RA_CONTA", 1}, {"RA_DATA", hoje}, {"RA_ARQUIVO", "cb050301.ret"}}}},
        {QStringLiteral("RA_CONTA = '001'"), {{{"RA_CONTA", 1}}}, {{{"RA_CONTA", 10}}}},
        // The database form of a date, the retry when the short form is refused, and two-digit years.
        {QStringLiteral("RA_DATA = '05-Mar-2024'"), {{{"RA_DATA", hoje}}}, {{{"RA_DATA", hoje.addDays(-1)}}}},
        {QStringLiteral("RA_DATA = '05-MAR-2024'"), {{{"RA_DATA", hoje}}}, {}},
        {QStringLiteral("RA_DATA = '05/03/24'"), {{{"RA_DATA", hoje}}}, {}},
        {QStringLiteral("DATA_ALTERACAO >= '05/03/2024 10:30'"),
         {{{"DATA_ALTERACAO", QDateTime(hoje, QTime(10, 30))}}},
         {{{"DATA_ALTERACAO", QDateTime(hoje, QTime(10, 29, 59))}}}},
        {QStringLiteral("DATA_ALTERACAO < '06/03/2024'"), {{{"DATA_ALTERACAO", QDateTime(hoje, QTime(23, 59))}}}, {}},
    });
}

TEST(ExpressaoFiltro, ArithmeticIsExactWithTheDecimalComma)
{
    // Selects the sales that are not settled: paid amount off by more than 0,1 either way, or
    // nothing paid on a positive amount. 100 less 99.85 is 0.15 and passes, 100 less 100.2 is -0.2
    // and passes, and 100 less 99.9 is exactly 0.1 and does not.
    const QString vendas = QStringLiteral("((((VALOR_A_PAGAR - VALOR_PAGO) > 0,1 or ((VALOR_A_PAGAR - VALOR_PAGO) < -0,1))) or "
                                          "((VALOR_PAGO is null) and (VALOR_A_PAGAR > 0)))");
    // Takes QVariant so that a case can leave either amount null.
    const auto linha = [](QVariant aPagar, QVariant pago) { return Linha{{"VALOR_A_PAGAR", aPagar}, {"VALOR_PAGO", pago}}; };
    // 0.1 + 0.2 as a double is slightly above 0.3 and must still equal 0,3. Both the comma and the
    // point serve as decimal separator. The DRL_TAXAADMVALOR values are given as text and differ
    // in the fifteenth decimal, so they need exact comparison to the last digit.
    verificar({
        {vendas,
         {linha(dinheiro("100"), dinheiro("99.85")), linha(dinheiro("100"), dinheiro("100.2")), linha(dinheiro("100"), QVariant())},
         // A difference of exactly 0,10 is settled; null in a subtraction is null.
         {linha(dinheiro("100"), dinheiro("99.9")), linha(dinheiro("100"), dinheiro("100.1")), linha(dinheiro("100"), dinheiro("100")),
          linha(dinheiro("0"), QVariant()), linha(QVariant(), dinheiro("5"))}},
        // Floating-point values are compared as the decimals they stand for.
        {QStringLiteral("VALOR = 0,3"), {{{"VALOR", 0.1 + 0.2}}}, {{{"VALOR", 0.31}}}},
        {QStringLiteral("VALOR - 0.1 + 1 >= 1.2"), {{{"VALOR", 0.3}}}, {{{"VALOR", 0.29}}}},
        {QStringLiteral("DRL_TAXAADMVALOR > 0,123456789012344"),
         {{{"DRL_TAXAADMVALOR", "0.123456789012345"}}},
         {{{"DRL_TAXAADMVALOR", "0.123456789012344"}}}},
    });
}

TEST(ExpressaoFiltro, RefusesBadTextsUnknownFieldsAndLiteralsThatDoNotConvert)
{
    // Three kinds of refusal share one exception type: broken syntax, fields of unknown or
    // unsuitable type, and literals that do not convert. Among the dates, the year-first form, the
    // nonexistent 31 February and a month abbreviation that is not English are all rejected. A
    // field alone is not a condition, with or without NOT.
    const char *ruins[] = {
        "MARCADO =",
        "MARCADO = 'a",
        "MARCADO = 'a' xor MARCADO = 'b'",
        "(MARCADO = 'a'",
        "MARCADO = 'a')",
        "MARCADO LIKE 'a%'",
        "MARCADO",
        "LINHA IS NOT",
        "LINHA = 1 = 2",
        "MARCADO = 1",             // a text field against a number
        "ITEM_RECIBO = 'abc'",     // a literal that is no number
        "ITEM_RECIBO + MARCADO > 1",
        "ULTIMOATENDIMENTO >= '2024-03-01'",
        "ULTIMOATENDIMENTO >= '31/02/2024'",
        "RA_DATA = '05-Mrz-2024'",
        "CAMPO_QUE_NAO_EXISTE = 1",
        "DRL_PROPORCIONAL = 'True'",
        "NOT MARCADO",
        "MARCADO = 'a' and",
        "MARCADO = 'a' # 1",
    };
    for (const char *texto : ruins)
        EXPECT_THROW(ExpressaoFiltro::Compilar(QString::fromLatin1(texto), tipoDe), ExpressaoFiltro::Erro) << texto;

    // Caught by hand because the message matters too: it must name CC_BANCO, the field missing
    // from the table, although the first half of the filter is valid. FAIL() is reached if nothing
    // is thrown.
    try {
        ExpressaoFiltro::Compilar(QStringLiteral("CC_COBRANCA = 1 AND CC_BANCO = 2"), tipoDe);
        FAIL();
    } catch (const ExpressaoFiltro::Erro &e) {
        EXPECT_NE(std::string(e.what()).find("CC_BANCO"), std::string::npos) << e.what();
    }

    // No text, no filter.
    EXPECT_TRUE(passa(ExpressaoFiltro::Compilar(QStringLiteral("  "), tipoDe), {}));
}
