/*
 * Sums the items of receipts paid between two dates and writes the totals as text lines. The two
 * sides, owner and tenant, share the query built by `periodo`, with table names and prefixes taken
 * from a `Lado`; `abrir` then binds the dates and opens it. The entries summaries let the database
 * group and sum, the owner rents come from a single row of sums, and the tenant rents are added up
 * row by row because each item's fee and bonus depend on its contract. The caller's memo is both
 * filled and returned.
 */
#include "common/library/ResumosPeriodo.h"

#include "common/data/BancoPrincipal.h"
#include "platform/core/Currency.h"
#include "platform/core/Dinheiro.h"
#include "platform/data/Field.h"
#include "platform/data/FormatoDelphi.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Dialogos.h"

#include <stdexcept>

namespace {

// The columns of one side: owner receipts and their items, or the tenant's.
struct Lado
{
    const char *itens;    // DREPRO DRP
    const char *recibos;  // RECIBPRO RP
    const char *item;     // DRP
    const char *recibo;   // RP
};

// The short names serve as table alias and as column prefix: DRP and RP give `RP.RP_CODIGO =
// DRP.DRP_RECIBO`.
const Lado Proprietario{"DREPRO", "RECIBPRO", "DRP", "RP"};
const Lado Locatario{"DRELOC", "RECIBLOC", "DRL", "RL"};

// "#########0.00" with the decimal comma.
QString valor(Currency c)
{
    return c.toSql().replace(u'.', u',');
}

// Blanks around the date are accepted; an unreadable or impossible date throws, so no query is
// opened with it.
QDate data(const QString &texto)
{
    const auto d = ds::Formato::LerData(texto.trimmed());
    if (!d || !d->isValid())
        throw ds::EntradaRecusada(QStringLiteral("Data inválida, proceda a correção."));
    return *d;
}

// The items of the side's receipts paid in the period, of one kind.
QString periodo(const Lado &l, const QString &colunas, const char *tipo)
{
    const QString i = QLatin1String(l.item);
    const QString r = QLatin1String(l.recibo);
    // The date condition drops items without a receipt despite the outer join, because a null date
    // is not between two dates. " where " must occur just once in this text: the tenant rents
    // insert further joins there.
    return QStringLiteral("select %1 from %2 %3 left outer join %4 %5 on %5.%5_CODIGO = %3.%3_RECIBO "
                          "where %5.%5_DATAPGTO between :PDATAINI and :PDATAFIM and %3.%3_TIPO = '%6'")
        .arg(colunas, QLatin1String(l.itens), i, QLatin1String(l.recibos), r, QLatin1String(tipo));
}

void abrir(SqlQuery &q, const QString &sql, const QString &dataIni, const QString &dataFim)
{
    q.setSql(sql);
    q.setParam(QStringLiteral("PDATAINI"), data(dataIni));
    q.setParam(QStringLiteral("PDATAFIM"), data(dataFim));
    q.open();
}

// Entries by group, one query: items without group make one line when they
// add up to more than zero; each group is named after its lowest-keyed item.
QStringList resumoLancamentos(const Lado &l, QStringList &memo, const QString &dataIni, const QString &dataFim)
{
    memo.clear();
    const QString i = QLatin1String(l.item);
    // The row number marks the item with the lowest receipt, then lowest item number, as 1 in each
    // group; the outer query takes its description through `max(case ...)`. With "Água" 30.00 on
    // receipt 10 and "Luz" 20.00 on receipt 12 in one group, the line is "Água: R$50,00".
    const QString itens = periodo(l,
                                  QStringLiteral("%1.%1_GRUPO as GRUPO, %1.%1_VALORPAGO as PAGO, %1.%1_DESCRICAO as DESCRICAO, "
                                                 "row_number() over (partition by %1.%1_GRUPO order by %1.%1_RECIBO, %1.%1_ITEM) as ORDEM")
                                      .arg(i),
                                  "L");
    try {
        SqlQuery q(BancoPrincipal());
        abrir(q,
              QStringLiteral("select GRUPO, sum(PAGO), max(case when ORDEM = 1 then DESCRICAO end) from (%1) "
                             "group by GRUPO order by GRUPO nulls first")
                  .arg(itens),
              dataIni, dataFim);
        for (; !q.eof(); q.next()) {
            const Currency soma = Currency::fromVariant(q.value(1));
            // Items without a group come first because of `nulls first`, and their descriptions
            // are not used.
            if (q.value(0).isNull()) {
                if (soma > Currency())
                    memo << QStringLiteral("Lançamentos sem Grupo: R$") + valor(soma);
            } else if (const QString descricao = q.value(2).toString(); !descricao.isEmpty()) {
                // Unlike the line without group, a named group is written even when its sum is
                // zero or negative. It gets no line if its first item has no description.
                memo << descricao + QStringLiteral(": R$") + valor(soma);
            }
        }
    } catch (const std::exception &e) {
        Dialogos::ShowMessage(QStringLiteral("Mensagem Nativa: ") + QString::fromUtf8(e.what()));
    }
    return memo;
}

} // namespace

QStringList ResumoLancamentosProprietario(QStringList &Memo, const QString &DataIni, const QString &DataFim)
{
    return resumoLancamentos(Proprietario, Memo, DataIni, DataFim);
}

QStringList ResumoLancamentosLocatario(QStringList &Memo, const QString &DataIni, const QString &DataFim)
{
    return resumoLancamentos(Locatario, Memo, DataIni, DataFim);
}

QStringList ResumoAlugueisProprietario(QStringList &Memo, const QString &DataIni, const QString &DataFim)
{
    // Cleared before the dates are read, so an invalid date or a database error leaves the memo
    // empty.
    Memo.clear();
    SqlQuery q(BancoPrincipal());
    // The fee counts only the items that have both values.
    abrir(q,
          periodo(Proprietario,
                  QStringLiteral("sum(DRP.DRP_VALOR), sum(DRP.DRP_VALORPAGO), sum(DRP.DRP_VALOR - DRP.DRP_VALORPAGO)"), "A"),
          DataIni, DataFim);
    // The sums have no grouping, so the query gives exactly one row and needs no loop. For items
    // of 1000 paid 900 and 500 with no paid value, the first sum is 1500, the paid sum 900 and the
    // fee 100, not 600.
    Memo << QStringLiteral("Aluguéis a Repassar: R$") + valor(Currency::fromVariant(q.value(0)))
         << QStringLiteral("Taxa de Adm (somente aluguel): R$") + valor(Currency::fromVariant(q.value(2)))
         << QStringLiteral("Aluguéis Repassados: R$") + valor(Currency::fromVariant(q.value(1)));
    return Memo;
}

QStringList ResumoAlugueisLocatario(QStringList &Memo, const QString &DataIni, const QString &DataFim)
{
    Memo.clear();
    SqlQuery cf(BancoPrincipal());
    cf.setSql(QStringLiteral("select first 1 CF_TAXAADM from CONFIGURACOES"));
    cf.open();
    // Read once before the loop; it is the last resort in the choice of fee percentage below.
    const Currency taxaConfiguracoes = Currency::fromVariant(cf.value(0));

    SqlQuery q(BancoPrincipal());
    // The extra joins go in before the condition and are outer joins, so a rent item without
    // contract, property or client is still counted.
    abrir(q,
          periodo(Locatario,
                  QStringLiteral("DRL.DRL_VALOR, DRL.DRL_VALORPAGO, LO.LO_CODIGO, LO.LO_DESCONTOVALOR, LO.LO_VALOR, LO.LO_TAXAADM, "
                                 "LO.LO_TAXASIMOVEL, LO.LO_DESCONTO, IM.IM_TAXASPROPRIETARIO, IM.IM_COMISSAOLOCACAO, "
                                 "CL.CL_TAXASCONFIGURACOES, CL.CL_COMISSAOLOCACAO"),
                  "A")
              .replace(QStringLiteral(" where "), QStringLiteral(" left outer join LOCACOES LO on LO.LO_CODIGO = DRL.DRL_LOCACAO"
                                                                 " left outer join IMOVEIS IM on IM.IM_CODIGO = LO.LO_IMOVEL"
                                                                 " left outer join CLIENTES CL on CL.CL_CODIGO = IM.IM_PROPIETARIO where ")),
          DataIni, DataFim);
    Currency alugueis, multas, bonus, taxa, recebido;
    const auto moeda = [&q](const char *coluna) { return Currency::fromVariant(q.value(QString::fromLatin1(coluna))); };
    const auto texto = [&q](const char *coluna) { return q.value(QString::fromLatin1(coluna)).toString(); };
    for (; !q.eof(); q.next()) {
        // Null is tested apart from the amount, because an item with no value and one with value
        // zero are treated differently below.
        const bool temValor = !q.value(QStringLiteral("DRL_VALOR")).isNull();
        const bool temPago = !q.value(QStringLiteral("DRL_VALORPAGO")).isNull();
        const bool comLocacao = !q.value(QStringLiteral("LO_CODIGO")).isNull();
        const Currency item = moeda("DRL_VALOR");
        const Currency pago = moeda("DRL_VALORPAGO");
        if (temValor) {
            // The contract's rent less its discount. With 1000 and 100 this is 900: an item of
            // 1000 adds 900 to the rents, while an item of 800 is below it and adds its own 800.
            const Currency comBonus = moeda("LO_VALOR") - moeda("LO_DESCONTOVALOR");
            if (!comLocacao || comBonus > item) {
                alugueis += item;
            } else {
                alugueis += comBonus;
                // The discount counts as bonus only when the item was paid in full. In the same
                // contract, an item of 1000 paid with 1050 gives rents 900, bonus 100 and fines
                // 50, which add up to the 1050 received.
                if (item - pago <= Currency())
                    bonus += moeda("LO_DESCONTOVALOR");
            }
        }
        if (temPago) {
            recebido += pago;
            // A rent item without contract has no fee; an empty percentage counts 0 %.
            if (comLocacao) {
                // The percentage is passed up level by level: the contract's own unless its flag
                // is "S", then the property's unless its flag is "S", then the general one if the
                // client's flag is "S", else the client's. An empty flag therefore stays at its
                // own level.
                const Currency percentual = texto("LO_TAXASIMOVEL") != QStringLiteral("S") ? moeda("LO_TAXAADM")
                    : texto("IM_TAXASPROPRIETARIO") != QStringLiteral("S")                 ? moeda("IM_COMISSAOLOCACAO")
                    : texto("CL_TAXASCONFIGURACOES") == QStringLiteral("S")                ? taxaConfiguracoes
                                                                                            : moeda("CL_COMISSAOLOCACAO");
                // The item's value is handed over, not the amount paid, so fines paid on top do
                // not enter as rent.
                taxa += BonusETaxaDoAluguel(item, moeda("LO_DESCONTO"), percentual).taxa;
            }
        }
        // Both values must be present; otherwise a payment on an item without value would count
        // entirely as a fine. Underpaid items subtract nothing.
        if (temValor && temPago && pago > item)
            multas += pago - item;
    }
    // The empty text leaves a blank line before the totals. The last line adds up the fee, bonus
    // and fines accumulated above.
    Memo << QStringLiteral("Aluguéis Recebidos: R$") + valor(alugueis) << QStringLiteral("Multa e Juros: + R$") + valor(multas)
         << QStringLiteral("Bonificação: + R$") + valor(bonus) << QStringLiteral("Taxa Adm Somente Aluguel: R$") + valor(taxa) << QString()
         << QStringLiteral("Total Recebido: R$") + valor(recebido)
         << QStringLiteral("Taxa Adm+Multa+Juros+Bonificação: R$") + valor(taxa + bonus + multas);
    return Memo;
}
