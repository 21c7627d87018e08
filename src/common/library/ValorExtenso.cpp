/*
 * Spells an amount by cutting its whole part into four groups of three digits, wording each with
 * CentenaPorExtenso and joining them from billions down to units. ValorPorExtenso rounds first and
 * takes the reais, the cents and their singular or plural names from that one rounded number. The
 * word tables are indexed by digit, so CentenaPorExtenso checks its input before any lookup.
 */
#include "common/library/ValorExtenso.h"

#include "common/library/FuncoesData.h"
#include "platform/core/Digitos.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace {

using Palavras = std::array<const char16_t *, 10>;  // index = the digit; 0 has no word

constexpr Palavras unidades = {u"", u"um", u"dois", u"três", u"quatro", u"cinco", u"seis", u"sete", u"oito", u"nove"};
constexpr Palavras dezADezenove = {u"dez", u"onze", u"doze", u"treze", u"quatorze", u"quinze", u"dezesseis",
                                   u"dezessete", u"dezoito", u"dezenove"};
constexpr Palavras dezenas = {u"", u"dez", u"vinte", u"trinta", u"quarenta", u"cinqüenta", u"sessenta",
                              u"setenta", u"oitenta", u"noventa"};
constexpr Palavras centenas = {u"", u"cento", u"duzentos", u"trezentos", u"quatrocentos", u"quinhentos",
                               u"seiscentos", u"setecentos", u"oitocentos", u"novecentos"};

// The spaces matter to separador, which searches for this text: without them the letter in "sete"
// would count as a connective.
const QString e = QStringLiteral(" e ");

// The group's words followed by the singular or plural name, nothing for an empty group.
QString grupoComNome(const QString &digitos, const QString &singular, const QString &plural)
{
    const QString palavras = CentenaPorExtenso(digitos);
    if (palavras.isEmpty())
        return {};
    return palavras + u' ' + (digitos == u"001" ? singular : plural);
}

// Between a group and the groups after it: nothing when either side is
// empty, ", " when the texts named by the rule already say " e ", else " e ".
QString separador(const QString &grupo, const QString &depois, const QStringList &textosComE)
{
    if (grupo.isEmpty() || depois.isEmpty())
        return {};
    // For 1100, "cem" holds no connective, giving "um mil e cem"; for 1234 the units already hold
    // one, giving "um mil, duzentos e trinta e quatro".
    const bool temE = std::any_of(textosComE.cbegin(), textosComE.cend(), [](const QString &t) { return t.contains(e); });
    return temE ? QStringLiteral(", ") : e;
}

} // namespace

QString CentenaPorExtenso(const QString &tresDigitos)
{
    if (tresDigitos.size() != 3 || !SoDigitos(tresDigitos))
        throw std::invalid_argument("CentenaPorExtenso: três dígitos esperados");
    const int c = tresDigitos.at(0).unicode() - u'0';
    const int d = tresDigitos.at(1).unicode() - u'0';
    const int u = tresDigitos.at(2).unicode() - u'0';

    QString dezena, unidade;
    // 11 to 19 are single words, held in unidade with dezena left empty: "115" gives "cento e
    // quinze". Ten itself comes from the tens table.
    if (d == 1 && u != 0) {
        unidade = QString::fromUtf16(dezADezenove[u]);
    } else {
        dezena = QString::fromUtf16(dezenas[d]);
        unidade = QString::fromUtf16(unidades[u]);
    }
    // Exactly 100 is "cem"; any other group from 101 to 199 starts with "cento".
    const QString centena = (c == 1 && dezena.isEmpty() && unidade.isEmpty()) ? QStringLiteral("cem")
                                                                                : QString::fromUtf16(centenas[c]);
    QString texto = centena;
    if (!centena.isEmpty() && !(dezena.isEmpty() && unidade.isEmpty()))
        texto += e;
    texto += dezena;
    if (!dezena.isEmpty() && !unidade.isEmpty())
        texto += e;
    return texto + unidade;
}

QString ValorPorExtenso(Currency valor, bool dinheiro)
{
    // The words and the choice of "real"/"reais" both come from the value
    // rounded to cents, so they never disagree.
    const Currency arredondado = (valor.units() < 0 ? -valor : valor).rounded2();
    if (arredondado.isZero())
        return dinheiro ? QString() : QStringLiteral("zero");
    // units() counts ten-thousandths, so dividing by 100 gives cents, exactly, because the value
    // is already rounded.
    const int64_t centavosTotais = arredondado.units() / 100;
    const int64_t inteiro = centavosTotais / 100;
    // Four groups hold at most 999,999,999,999; a larger number would not fit the fixed positions
    // cut below.
    if (inteiro >= 1'000'000'000'000)
        throw std::out_of_range("ValorPorExtenso: valores a partir de um trilhão não são escritos");

    const QString digitos = ZerosEsquerda(inteiro, 12);
    const QString bilhoes = grupoComNome(digitos.mid(0, 3), QStringLiteral("bilhão"), QStringLiteral("bilhões"));
    const QString milhoes = grupoComNome(digitos.mid(3, 3), QStringLiteral("milhão"), QStringLiteral("milhões"));
    const QString milhar = grupoComNome(digitos.mid(6, 3), QStringLiteral("mil"), QStringLiteral("mil"));
    const QString unidadesTexto = CentenaPorExtenso(digitos.mid(9, 3));
    // The leading zero makes the cents a three-digit group: 5 cents become "005", worded "cinco".
    const QString centavos = CentenaPorExtenso(u'0' + ZerosEsquerda(centavosTotais % 100, 2));

    // The thousands' own connective is not tested in the last separator, so 21500 reads "vinte e
    // um mil e quinhentos".
    QString texto = bilhoes + separador(bilhoes, milhoes + milhar + unidadesTexto, {bilhoes, milhoes, milhar, unidadesTexto})
                  + milhoes + separador(milhoes, milhar + unidadesTexto, {milhoes, milhar, unidadesTexto})
                  + milhar + separador(milhar, unidadesTexto, {unidadesTexto})
                  + unidadesTexto;
    if (!dinheiro)
        return texto;

    // Round millions or billions take "de": 2,000,000 gives "dois milhões de reais", while
    // 2,000,001 ends in plain "reais".
    if (milhar.isEmpty() && unidadesTexto.isEmpty() && !texto.isEmpty())
        texto += QStringLiteral(" de reais");
    else
        texto += inteiro == 1 ? QStringLiteral(" real") : QStringLiteral(" reais");
    if (!centavos.isEmpty()) {
        const QString nomeCentavos = centavosTotais % 100 == 1 ? QStringLiteral(" centavo") : QStringLiteral(" centavos");
        // Below one real, the text built so far is only the currency name, so it is dropped: 0.50
        // gives "cinqüenta centavos".
        texto = inteiro >= 1 ? texto + e + centavos + nomeCentavos : centavos + nomeCentavos;
    }
    return texto;
}
