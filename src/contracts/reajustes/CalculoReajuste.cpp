/*
 * Decides whether a contract's rent is due for adjustment and, if so, works out the new rent in
 * memory, with no database access. CalcularReajuste finds the due date, moves it to the
 * anniversary near the limit and has PercorrerMeses compound the monthly index values into a
 * factor. The factor then becomes a percentage or a money increase, by the index type. Months
 * without a value leave the factor unchanged and are listed in the note.
 */
#include "contracts/reajustes/CalculoReajuste.h"

namespace {

const QString NotaMesesFaltando = QStringLiteral("Valor do índice não cadastrado para o(s) mes(es): ");
const QString NotaSemIndice = QStringLiteral("Índice não informado para esta locação.");
const QString NotaIndiceSemValores = QStringLiteral("Valores do índice nao cadastrado para o período solicitado.");
constexpr int TamanhoObs = 250;

QString Referencia(QDate data) { return data.toString(QStringLiteral("MM/yy")); }

// Compounds the index months from the base to the anniversary. A base day of
// 29 or more starts a month later and counts the anniversary's own month, so
// a yearly period walks twelve months either way.
void PercorrerMeses(const ContratoAReajustar &contrato, ResultadoReajuste &r, bool &faltouMes)
{
    const bool fimDeMes = contrato.base.day() >= 29;
    // Base 31/01/2023 with anniversary 31/01/2024 walks 02/23 to 01/24; base 15/01/2023 with
    // anniversary 15/01/2024 walks 01/23 to 12/23.
    QDate cursor = fimDeMes ? contrato.base.addMonths(1) : contrato.base;
    r.fator = DecimalExato::deInteiro(1);
    QStringList faltando;
    for (;;) {
        if (contrato.temIndice) {
            const QString mes = Referencia(cursor);
            r.meses << mes;
            const auto valor = contrato.valores ? contrato.valores->constFind(mes) : ValoresIndice::const_iterator();
            if (contrato.valores && valor != contrato.valores->cend())
                r.fator = r.fator * DecimalExato::fatorDoPercentual(*valor);
            else
                faltando << cursor.toString(QStringLiteral("MM/yyyy"));
        }
        cursor = cursor.addMonths(1);
        if (fimDeMes ? cursor > r.dataReajuste : cursor >= r.dataReajuste)
            break;
    }
    faltouMes = !faltando.isEmpty();
    if (faltouMes)
        r.obs = NotaMesesFaltando + faltando.join(QStringLiteral(", "));
}

} // namespace

QDate DataDoReajuste(QDate vencimento, QDate limite)
{
    const int ano = vencimento.month() <= limite.month() ? limite.year() : limite.year() - 1;
    // Day 1 exists in every month, so the month length can be read before a due day such as 29/02
    // is cut to 28 in a common year.
    const QDate primeiro(ano, vencimento.month(), 1);
    return QDate(ano, vencimento.month(), std::min(vencimento.day(), primeiro.daysInMonth()));
}

std::optional<ResultadoReajuste> CalcularReajuste(const ContratoAReajustar &contrato,
                                                   const CriteriosReajuste &criterios)
{
    if (!contrato.base.isValid() || !contrato.periodo || !criterios.limite.isValid())
        return std::nullopt;
    ResultadoReajuste r;
    r.vencimento = contrato.base.addMonths(*contrato.periodo);
    if (criterios.limite < r.vencimento)
        return std::nullopt;
    r.dataReajuste = DataDoReajuste(r.vencimento, criterios.limite);
    if (criterios.de.isValid() && (r.dataReajuste < criterios.de || r.dataReajuste > criterios.limite))
        return std::nullopt;

    bool faltouMes = false;
    PercorrerMeses(contrato, r, faltouMes);
    const DecimalExato l = (r.fator - DecimalExato::deInteiro(1)) * 100;
    // A zero result replaces the list of missing months with a general note; a nonzero one keeps
    // the list.
    if (l.isZero()) {
        if (!contrato.temIndice)
            r.obs = NotaSemIndice;
        else if (faltouMes)
            r.obs = NotaIndiceSemValores;
    }
    r.obs.truncate(TamanhoObs);

    // For type M the points over 1 are added as money: a factor of 1.5 on a rent of 1000.00 gives
    // 1050.00, and the percentage is worked back as 5.
    if (contrato.tipoIndice == u"M") {
        r.valorReajustado = contrato.valor + l.emCentavos();
        // A rent of zero keeps a percentage of zero.
        if (const auto q = DecimalExato::quociente(r.valorReajustado, contrato.valor))
            r.percentual = (*q - DecimalExato::deInteiro(1)) * 100;
    } else {
        r.percentual = l;
        r.valorReajustado = r.fator.aplicadoA(contrato.valor);
    }
    return r;
}
