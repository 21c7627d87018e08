/*
 * Reads, prints and divides money held as a whole number of ten-thousandths, so 12,50 is 125000
 * units. Texts become units through parseWith, and quotients go through divRound on 128-bit
 * products, which round once at the end. Currency's own methods can keep four decimals, while most
 * of the free functions below them return whole cents. The splitting functions give the last part
 * whatever remains, so the parts add up to the total exactly.
 */
#include "platform/core/Currency.h"
#include "platform/core/Dinheiro.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace {

constexpr int64_t pow10(int n)
{
    int64_t r = 1;
    while (n-- > 0)
        r *= 10;
    return r;
}

// num ÷ den rounded to a whole number; a half goes away from zero, or to
// the even neighbour when `halfEven`.
int64_t divRound(__int128 num, __int128 den, bool halfEven)
{
    // The sign is set aside and the division done on magnitudes, which makes a half move away from
    // zero on both sides: 5/2 gives 3 and -5/2 gives -3. With `halfEven`, 5/2 stays 2 and 7/2
    // becomes 4. `den` must not be zero; callers test for it first.
    const bool negative = (num < 0) != (den < 0);
    if (num < 0)
        num = -num;
    if (den < 0)
        den = -den;
    __int128 q = num / den;
    const __int128 dobroResto = (num % den) * 2;
    if (dobroResto > den || (dobroResto == den && (!halfEven || q % 2 != 0)))
        ++q;
    return int64_t(negative ? -q : q);
}

int64_t divRoundHalfAway(__int128 num, __int128 den)
{
    return divRound(num, den, false);
}

bool soDigitos(QStringView texto)
{
    // Compares with ASCII digits because the parser subtracts '0' from each character; digits of
    // other scripts would give wrong numbers. An empty text passes, so "5," and ",5" are both
    // readable.
    return std::all_of(texto.begin(), texto.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Digits with an optional sign and a decimal separator; the grouping
// character, when given, is dropped first. Plain texts (the database's) are
// read in place, without copies.
std::optional<Currency> parseWith(QStringView text, QChar decimal, QChar grouping)
{
    QString limpo;
    text = text.trimmed();
    if (text.contains(u"R$")) {
        limpo = text.toString().remove(QStringLiteral("R$"));
        text = QStringView(limpo).trimmed();
    }
    if (!grouping.isNull() && text.contains(grouping)) {
        // `text` may already point into `limpo`; toString() copies it before the assignment
        // replaces that storage. `limpo` must outlive the view.
        limpo = text.toString().remove(grouping);
        text = limpo;
    }
    bool negative = false;
    if (text.startsWith(u'-') || text.startsWith(u'+')) {
        negative = text.startsWith(u'-');
        text = text.mid(1).trimmed();
    }
    if (text.isEmpty())
        return std::nullopt;
    const qsizetype sep = text.indexOf(decimal);
    const QStringView whole = sep < 0 ? text : text.left(sep);
    const QStringView frac = sep < 0 ? QStringView() : text.mid(sep + 1);
    if (!soDigitos(whole) || !soDigitos(frac) || (whole.isEmpty() && frac.isEmpty()))
        return std::nullopt;
    // Fourteen whole digits times Scale stay below 10^18, which fits in 64 bits; longer numbers
    // are refused instead of wrapping.
    if (whole.size() > 14)
        return std::nullopt;
    __int128 units = 0;
    for (QChar c : whole)
        units = units * 10 + (c.unicode() - '0');
    units *= Currency::Scale;
    // Beyond four decimals the value is rounded, halves away from zero.
    int64_t fracUnits = 0;
    for (qsizetype i = 0; i < 4; ++i)
        fracUnits = fracUnits * 10 + (i < frac.size() ? frac.at(i).unicode() - '0' : 0);
    if (frac.size() > 4 && frac.at(4).unicode() >= '5')
        ++fracUnits;
    // Added, not joined as digits, so a rounding carry reaches the whole part: "1,99995" gives
    // 10000 + 10000 units, which is 2,0000.
    units += fracUnits;
    return Currency::fromUnits(int64_t(negative ? -units : units));
}

} // namespace

std::optional<Currency> Currency::parseBr(const QString &text)
{
    // Each point is dropped as grouping: "1.234,56" is 1234,56, and "12.50" is read as 1250.
    return parseWith(text, u',', u'.');
}

std::optional<Currency> Currency::parseSql(const QString &text)
{
    // With no grouping character, a text holding a comma is refused.
    return parseWith(text, u'.', QChar());
}

Currency Currency::fromVariant(const QVariant &value)
{
    // Null and unreadable values both become zero, so a caller that must tell them from a real
    // zero has to test the variant first.
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return fromInt(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        // Only for values that never passed through a NUMERIC column.
        return parseSql(QString::number(value.toDouble(), 'f', 4)).value_or(Currency());
    default:
        if (value.canConvert<Currency>() && value.typeId() == qMetaTypeId<Currency>())
            return value.value<Currency>();
        return parseSql(value.toString()).value_or(Currency());
    }
}

Currency Currency::roundedTo(int decimals) const
{
    if (decimals >= 4)
        return *this;
    // For two decimals the divisor is 100: 12350 units (1,2350) become 124, then 12400 (1,24).
    return fromUnits(divRoundHalfAway(m_units, pow10(4 - decimals)) * pow10(4 - decimals));
}

QString Currency::toSql(int decimals) const
{
    // Rounded before the sign is looked at, so -0.004 at two decimals prints "0.00" without a
    // minus.
    const Currency r = roundedTo(decimals);
    const int64_t abs = r.m_units < 0 ? -r.m_units : r.m_units;
    // Written into one buffer: grids show every money cell through this text.
    char text[32];
    char *fim = text;
    if (r.m_units < 0)
        *fim++ = '-';
    fim = std::to_chars(fim, std::end(text), abs / Scale).ptr;
    if (decimals > 0) {
        *fim++ = '.';
        int64_t fracao = abs % Scale;
        // Takes digits from the left and keeps trailing zeros: for 5000 units and two decimals,
        // divisor 1000 gives '5' and 100 gives '0'. Four places are the limit, whatever `decimals`
        // asks.
        for (int64_t divisor = Scale / 10, casas = std::min(decimals, 4); casas > 0; divisor /= 10, --casas) {
            *fim++ = char('0' + fracao / divisor);
            fracao %= divisor;
        }
    }
    return QString::fromLatin1(text, fim - text);
}

QString Currency::toBr() const
{
    const Currency r = rounded2();
    const int64_t abs = r.m_units < 0 ? -r.m_units : r.m_units;
    const QString whole = QString::number(abs / Scale);
    QString grouped;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        // A point goes in wherever a multiple of three digits is still to come: 1234567 gives
        // "1.234.567".
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped += u'.';
        grouped += whole.at(i);
    }
    const QString text = grouped + u',' + QString::number(abs % Scale / 100).rightJustified(2, u'0');
    return r.m_units < 0 ? u'-' + text : text;
}

namespace {

// A decimal text read exactly as an integer over 10^8 (rates carry up to six decimals).
std::optional<__int128> parseFactor(QString f)
{
    f = f.trimmed();
    f.replace(u',', u'.');
    // The sign is taken off first because a whole part of "-0" would lose it, turning "-0,5" into
    // a positive rate.
    const bool negative = f.startsWith(u'-');
    if (negative || f.startsWith(u'+'))
        f = f.mid(1);
    const qsizetype sep = f.indexOf(u'.');
    const QString whole = sep < 0 ? f : f.left(sep);
    // Padded to eight digits so that "2,5" counts as 250000000; digits past the eighth are cut,
    // not rounded.
    const QString frac = (sep < 0 ? QString() : f.mid(sep + 1)).left(8).leftJustified(8, u'0');
    bool okW = true, okF = true;
    const __int128 scaled = __int128(whole.isEmpty() ? 0 : whole.toLongLong(&okW)) * 100000000 + frac.toLongLong(&okF);
    if (!okW || !okF || (whole.isEmpty() && sep < 0))
        return std::nullopt;
    return negative ? -scaled : scaled;
}

} // namespace

Currency Currency::percent(const QString &rate) const
{
    const auto f = parseFactor(rate);
    // 100,00 at "2,5" is 1000000 × 250000000 / 10^10 = 25000 units, or 2,50. The result keeps four
    // decimals, and an unreadable rate gives zero.
    return f ? fromUnits(divRoundHalfAway(__int128(m_units) * *f, __int128(100000000) * 100)) : Currency();
}

Currency Currency::dividedBy(int64_t n) const
{
    if (n == 0)
        return {};
    return fromUnits(divRoundHalfAway(m_units, n));
}

namespace {

// Units per cent.
constexpr int64_t Centavo = Currency::Scale / 100;

Currency positiva(Currency taxa)
{
    // A negative rate counts as zero, so it can neither raise the rent as a bonus nor give a
    // negative rate for the fee.
    return taxa > Currency() ? taxa : Currency();
}

} // namespace

// `taxa` is in percent: 200,00 at 10,00 is 2000000 × 100000 / 10^8 = 2000 cents, or 20,00.
Currency ValorDoPercentual(Currency valor, Currency taxa)
{
    // units × units / (Scale × 100) are units; one more Centavo gives cents.
    const int64_t centavos = divRoundHalfAway(__int128(valor.units()) * taxa.units(), __int128(Currency::Scale) * 100 * Centavo);
    return Currency::fromUnits(centavos * Centavo);
}

Currency ProdutoDeValores(Currency a, Currency b)
{
    // Multiplying by `b` is the same as taking b × 100 percent: 10,00 times 1,5 is 150% of 10,00,
    // or 15,00, rounded to cents.
    return ValorDoPercentual(a, Currency::fromUnits(b.units() * 100));
}

Currency ValorProporcional(Currency valor, int64_t numerador, int64_t denominador)
{
    if (denominador == 0)
        return {};
    // Multiplies before dividing, so nothing is lost to an early rounding: 1000,00 for 10 of 30
    // gives 333,33.
    const int64_t centavos = divRoundHalfAway(__int128(valor.units()) * numerador, __int128(denominador) * Centavo);
    return Currency::fromUnits(centavos * Centavo);
}

std::optional<Currency> PercentualDoValor(Currency parte, Currency todo)
{
    if (todo.isZero())
        return std::nullopt;
    // The percentage is rounded to two decimals: 50,00 of 200,00 gives 2500 hundredths, or 25,00.
    const int64_t centesimos = divRoundHalfAway(__int128(parte.units()) * 100 * 100, todo.units());
    return Currency::fromUnits(centesimos * Centavo);
}

// The fee that is `taxa` percent of the gross amount leaving `liquido` after it: 90,00 at 10%
// gives 90 × 10 / 90 = 10,00, which is 10% of 100,00. At 100% or more no gross amount exists,
// hence no value.
std::optional<Currency> TaxaPorDentro(Currency liquido, Currency taxa)
{
    const int64_t resto = 100 * Currency::Scale - taxa.units();
    if (resto <= 0)
        return std::nullopt;
    return Currency::fromUnits(divRoundHalfAway(__int128(liquido.units()) * taxa.units(), resto));
}

BonusETaxa BonusETaxaDoAluguel(Currency aluguel, Currency percentualDesconto, Currency percentualTaxa)
{
    // The bonus comes first because the fee is charged on the rent less the bonus: 1000,00 with
    // 10% and 8% gives 100,00 and 72,00.
    const Currency bonus = ValorDoPercentual(aluguel, positiva(percentualDesconto));
    return {bonus, TaxaSobreAluguel(aluguel, bonus, percentualTaxa)};
}

Currency TaxaSobreAluguel(Currency aluguel, Currency bonus, Currency percentualTaxa)
{
    return ValorDoPercentual(aluguel - bonus, positiva(percentualTaxa));
}

QList<Currency> DividirTotalEmParcelas(Currency total, int parcelas)
{
    QList<Currency> lista;
    if (parcelas < 1)
        return lista;
    const Currency parcela = Currency::fromUnits(divRound(total.units(), __int128(parcelas) * Centavo, true) * Centavo);
    const Currency ultima = total - Currency::fromUnits(int64_t(__int128(parcela.units()) * (parcelas - 1)));
    const Currency diferenca = ultima > parcela ? ultima - parcela : parcela - ultima;
    // The usual case ends here: 100,00 in 3 gives 33,33 twice and 33,34 last.
    if (diferenca <= Currency::fromUnits(Centavo)) {
        for (int i = 1; i < parcelas; ++i)
            lista << parcela;
        lista << ultima;
        return lista;
    }
    // The rounded quotient would leave the last far from the others (1,00 in
    // 120: 119 of 0,01 and -0,19, or 119 of 0,00 and 1,00): the cents are
    // spread instead, the quotient's cents to each and one more to as many of
    // the last as the total has cents left, so no two differ by more than one.
    const int64_t base = total.units() / (int64_t(parcelas) * Centavo) * Centavo;
    const int64_t sobra = (total.units() - base * parcelas) / Centavo;  // whole cents left, with the total's sign
    const int64_t passo = sobra < 0 ? -Centavo : Centavo;
    const int comMais = int(sobra < 0 ? -sobra : sobra);
    Currency resto = total;
    for (int i = 1; i < parcelas; ++i) {
        // For 1,00 in 120, `base` is 0 and `comMais` 100, so the first 20 are 0,00 and the rest
        // 0,01.
        const Currency p = Currency::fromUnits(base + (i > parcelas - comMais ? passo : 0));
        lista << p;
        resto -= p;
    }
    // Taken from the remainder, so it also carries any fraction of a cent in the total.
    lista << resto;
    return lista;
}

QList<Currency> DividirPorPercentuais(Currency total, const QList<Currency> &percentuais)
{
    QList<Currency> lista;
    Currency resto = total;
    // Stops before the last percentage, whose value is not read: that part takes the remainder.
    // 0,05 at 50 and 50 gives 0,03 and 0,02.
    for (qsizetype i = 0; i + 1 < percentuais.size(); ++i) {
        lista << ValorDoPercentual(total, percentuais.at(i));
        resto -= lista.last();
    }
    if (!percentuais.isEmpty())
        lista << resto;
    return lista;
}
