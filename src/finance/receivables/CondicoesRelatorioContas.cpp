/*
 * Builds the text of the extra conditions for the receivables or payables report and the
 * parameters they need. Each radio group is a table of options with one SQL fragment for each
 * side; the chosen fragments are strung together after the date range. The fragments name the
 * aliases CR and CP, or CG and CGP, so the select they are appended to must use the same ones.
 */
#include "finance/receivables/CondicoesRelatorioContas.h"

namespace {

using P = PedidoRelatorioContas;

// One option of a radio group and what it appends; an empty text appends nothing.
struct Opcao
{
    int valor;
    const char *receber;
    const char *pagar;
};

// An instalment paid in part is still open: 40 settled of 100 meets the first condition. A null
// settled amount needs its own test there, as comparing it with the value is never true in SQL.
const Opcao Situacoes[] = {
    {P::EmAberto, " AND ((CP.CP_VALORQUITADO IS NULL) OR (CP.CP_VALORQUITADO < CP.CP_VALOR))",
     " AND ((CGP.CGP_VALORQUITADO IS NULL) OR (CGP.CGP_VALORQUITADO < CGP.CGP_VALOR))"},
    {P::Quitadas, " AND (CP.CP_VALORQUITADO >= CP.CP_VALOR)", " AND (CGP.CGP_VALORQUITADO >= CGP.CGP_VALOR)"},
    {P::Todas, "", ""},
};

const Opcao Agencias[] = {
    {P::TodasAgencias, "", ""},
    // The column is an integer: no agency is a null.
    {P::SemAgencia, " AND (CR.CR_AGENCIA IS NULL)", " AND (CG.CG_AGENCIA IS NULL)"},
    {P::UmaAgencia, " AND (CR.CR_AGENCIA = :PAGENCIA)", " AND (CG.CG_AGENCIA = :PAGENCIA)"},
};

// The payables text is null here and in the slip table, so these two may be looked up for
// receivables only.
const Opcao Contas[] = {
    {P::TodasContas, "", nullptr},
    {P::Abertas, " AND (CR.CR_SITUACAO = 'ABERTA')", nullptr},
    {P::Interrompidas, " AND (CR.CR_SITUACAO = 'INTERROMPIDA')", nullptr},
    {P::Finalizadas, " AND (CR.CR_SITUACAO = 'FINALIZADA')", nullptr},
};

const Opcao Boletos[] = {
    {P::ComBoleto, " AND (CP.CP_BOLETOGERADO = 'S')", nullptr},
    {P::SemBoleto, " AND ((CP.CP_BOLETOGERADO = 'N') OR (CP.CP_BOLETOGERADO IS NULL))", nullptr},
    {P::TodosBoletos, "", nullptr},
};

// A value that isn't in the table gives an empty text, which leaves the report unrestricted on
// that point.
template<std::size_t N>
QString escolhida(const Opcao (&opcoes)[N], int valor, bool receber)
{
    for (const Opcao &o : opcoes)
        if (o.valor == valor)
            return QString::fromLatin1(receber ? o.receber : o.pagar);
    return {};
}

} // namespace

CondicaoSituacao MontarCondicaoRelatorioContas(const LadoConta &lado, const PedidoRelatorioContas &pedido)
{
    const bool receber = lado.receber();
    CondicaoSituacao c;
    // Ordering by settlement also moves the period to the settlement date, which leaves out
    // instalments that have none; the other orders filter by due date.
    const QString coluna = pedido.ordem == P::Quitacao ? lado.campoParcela("DATAQUITACAO") : lado.campoParcela("VENCIMENTO");
    const QString alias = receber ? QStringLiteral("CP.") : QStringLiteral("CGP.");
    c.sql = QStringLiteral("((%1%2 >= :PDATAINI) and (%1%2 <= :PDATAFIM))").arg(alias, coluna);
    c.parametros << std::pair{QStringLiteral("PDATAINI"), QVariant(pedido.inicio)} << std::pair{QStringLiteral("PDATAFIM"), QVariant(pedido.fim)};
    const QString situacao = escolhida(Situacoes, pedido.situacao, receber);
    const QString agencia = escolhida(Agencias, pedido.agencia, receber);
    // Bound under the same choice that puts :PAGENCIA in the text, so placeholder and parameter
    // come and go together.
    if (pedido.agencia == P::UmaAgencia)
        c.parametros << std::pair{QStringLiteral("PAGENCIA"), QVariant(pedido.codigoAgencia)};
    if (receber)
        c.sql += situacao + agencia + QStringLiteral(" AND CR.CR_DOCUMENTO <> ''") + escolhida(Contas, pedido.contas, true)
                 + escolhida(Boletos, pedido.boletos, true);
    else
        c.sql += agencia + situacao;
    return c;
}
