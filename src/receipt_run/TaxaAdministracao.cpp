/*
 * Works out the administration fee taken from an owner's rent and entries, including the extra fee
 * of one month of the year. Flags pick the level whose rates apply, moving from contract to
 * property, to owner, to agency, and the percentage found is then applied to the amounts. The
 * caller first asks whether the month carries the extra fee and passes the answer on to the
 * calculations. TaxaSobreLancamento also writes the percentage it finds back to the caller, so
 * later entries can reuse it.
 */
#include "receipt_run/TaxaAdministracao.h"

#include "receipt_run/ExecucaoComum.h"

#include <QStringList>

namespace {

const QString S = QStringLiteral("S");

// Set and not 0.
bool Definida(const QVariant &taxa) { return !taxa.isNull() && !Currency::fromVariant(taxa).isZero(); }
Currency Valor(const QVariant &taxa) { return Currency::fromVariant(taxa); }

// A whole percentage, halves to even.
Currency Inteira(Currency c)
{
    // The arithmetic is done on the scaled integer, which avoids floating point: 10,5 becomes 10,
    // 11,5 becomes 12 and 10,6 becomes 11.
    const int64_t u = c.units(), escala = Currency::Scale;
    int64_t q = u / escala;
    const int64_t resto = u % escala;
    const int64_t meio = escala / 2;
    const int64_t r = resto < 0 ? -resto : resto;
    // The step goes away from zero and takes its sign from u, not q, because q is already 0 for
    // amounts such as -0,6, which must give -1.
    if (r > meio || (r == meio && (q % 2 != 0)))
        q += u < 0 ? -1 : 1;
    return Currency::fromInt(q);
}

Currency Abs(Currency c) { return c < Currency() ? -c : c; }

} // namespace

int NumeroMesTaxa13(const QString &nome)
{
    static const QStringList meses{
        QStringLiteral("JANEIRO"), QStringLiteral("FEVEREIRO"), QStringLiteral("MARÇO"),  QStringLiteral("ABRIL"),
        QStringLiteral("MAIO"),    QStringLiteral("JUNHO"),     QStringLiteral("JULHO"),  QStringLiteral("AGOSTO"),
        QStringLiteral("SETEMBRO"), QStringLiteral("OUTUBRO"),  QStringLiteral("NOVEMBRO"), QStringLiteral("DEZEMBRO")};
    // A missing name gives index -1 and so 0. The match is exact, including capitals and the
    // cedilla.
    return int(meses.indexOf(nome)) + 1;
}

bool MesDecimaTerceiraTaxa(const FontesTaxa &f, const QString &nomeMes, const QString &mes)
{
    const int numero = NumeroMesTaxa13(nomeMes);
    // Testing for 0 first matters: a month text without a number also converts to 0 and would
    // otherwise match an unknown name.
    if (numero == 0 || mes.left(2).toInt() != numero)
        return false;
    if (f.imTaxasProprietario != S)
        return Definida(f.imTaxa13);
    // At agency level a rate of 0 still counts as set, since only null is excluded; the other
    // levels use Definida, which rejects 0.
    if (f.clTaxasConfiguracoes == S)
        return f.cfAplica13 == S && !f.cfTaxa13.isNull();
    return Definida(f.clTaxa13);
}

Currency PercentualTaxaAdministracao(const FontesTaxa &f, bool mesTaxa13, Currency atual)
{
    const bool doImovel = f.taxasImovel == S;
    if (!mesTaxa13 && !doImovel)
        return atual;
    // The level's commission replaces the current percentage, whereas the extra fee is added. With
    // 10 in use, a commission of 8 and an extra of 2, the result is 10 for property rates and 12
    // for the contract's own.
    const auto nivel = [&](const QVariant &comissao, const QVariant &taxa13) {
        Currency p = doImovel ? Valor(comissao) : atual;
        if (mesTaxa13 && !taxa13.isNull())
            p += Valor(taxa13);
        return p;
    };
    if (f.imTaxasProprietario != S)
        return nivel(f.imComissao, f.imTaxa13);
    if (f.clTaxasConfiguracoes != S)
        return nivel(f.clComissao, f.clTaxa13);
    return nivel(f.cfTaxaAdm, f.cfTaxa13);
}

// what() returns the fixed text; the message with the contract number is available through
// mensagem().
ErroSemProprietario::ErroSemProprietario(int contrato)
    : std::runtime_error("locação sem proprietário")
    , m_mensagem(QStringLiteral("Locação ") + QString::number(contrato) + QStringLiteral(" não possui proprietário informado"))
{
}

Currency TaxaAdministracaoContrato(const FontesTaxa &f, int contrato)
{
    // This cascade tests "N" where the fee cascade tests "S": an empty flag
    // goes on to the next level.
    if (f.taxasImovel == u"N")
        return Valor(f.taxaAdm);
    if (f.imTaxasProprietario == u"N")
        return Valor(f.imComissao);
    // The owner is required only once contract and property have both passed the decision on, so a
    // missing owner is no error before this point.
    if (f.proprietarioContrato == 0)
        throw ErroSemProprietario(contrato);
    if (f.donoTaxasConfiguracoes == u"N")
        return Valor(f.donoComissao);
    return Valor(f.cfTaxaAdm);
}

AluguelLiquido TaxaSobreAluguel(const FontesTaxa &f, Currency a, bool reajustado, bool valida, Currency bonus,
                                Currency p, bool mesTaxa13)
{
    const Currency base = valida ? Valor(f.taxaAdmValor) : Percentual(f.valor, p);
    // For an adjusted rent the bonus amount serves only as a switch, and the reduction is the
    // contract's discount percentage. Otherwise the amount itself is subtracted.
    if (valida && bonus > Currency())
        a = reajustado ? (a.rounded2() - Percentual(a, f.desconto).rounded2()).rounded2() : a - bonus;
    AluguelLiquido r;
    r.percTaxaAdm = Valor(f.taxaAdm);
    if (f.taxasImovel == S) {
        r.percTaxaAdm = PercentualTaxaAdministracao(f, mesTaxa13, r.percTaxaAdm);
        // The fee is rounded to cents before the subtraction, so fee and net add up to the rounded
        // rent: 1000 at 8 % gives 80 and 920.
        r.taxaAdmValor = Percentual(a, r.percTaxaAdm).rounded2();
        r.liquido = (a.rounded2() - r.taxaAdmValor).rounded2();
    } else if (reajustado) {
        if (mesTaxa13)
            r.percTaxaAdm += Valor(f.imTaxa13);
        // The property's commission stands in only for a contract without a
        // percentage of its own; added to it, the fee would be charged twice.
        if (!Definida(f.taxaAdm))
            r.percTaxaAdm += Valor(f.imComissao);
        r.taxaAdmValor = Percentual(a, r.percTaxaAdm);
        r.liquido = (a.rounded2() - Percentual(a, r.percTaxaAdm).rounded2()).rounded2();
    } else {
        r.taxaAdmValor = valida ? base : Percentual(a, Valor(f.taxaAdm));
        r.liquido = a - base;
        if (mesTaxa13)
            r.liquido -= Percentual(f.valor - f.descontoValor, Valor(f.imTaxa13));
    }
    return r;
}

Currency TaxaSobreLancamento(const TaxaLancamento &l, Currency v, const FontesTaxa *f, Currency *percTaxaAdm,
                             bool mesTaxa13)
{
    if (!l.porcentagem.isNull() && (l.opcao == u"P" || !f))
        return Percentual(Abs(v), Inteira(Valor(l.porcentagem)));
    if (!f || !percTaxaAdm)
        return {};
    // A percentage above 0 from an earlier entry is reused; otherwise it is looked up and stored
    // through the pointer for the next call.
    if (!(*percTaxaAdm > Currency())) {
        *percTaxaAdm = Valor(f->taxaAdm);
        if (f->taxasImovel == S)
            *percTaxaAdm = PercentualTaxaAdministracao(*f, mesTaxa13, *percTaxaAdm);
    }
    return Percentual(Abs(v), *percTaxaAdm);
}
