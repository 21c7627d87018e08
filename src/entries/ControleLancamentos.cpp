/*
 * Collects the month's tenant and owner entries as signed report lines and adds them into totals
 * by link. Stored entries are picked by month in SQL, while schedules are read whatever their
 * month and kept when they have an instalment in it. ColetarControleLancamentos sends its queries
 * through Leitura, which adds the filter, and each row gets its amounts from calcularValores under
 * the rule of its side. SomarVinculados then takes one line at a time into the same totals, and
 * relies on the signs and absent amounts set here.
 */
#include "entries/ControleLancamentos.h"

#include "entries/ApoioRelatoriosLancamentos.h"

#include "common/data/RegrasLancamentos.h"
#include "platform/core/Dinheiro.h"
#include "platform/data/SqlQuery.h"

#include <QVariantMap>

#include <functional>

namespace {

const QString S = QStringLiteral("S");

// The sign conventions: a tenant's debit is positive and credit negative, an owner's the reverse.
// The two owner rules differ in the net, which a stored entry reduces by the fee and a schedule
// does not.
enum class Regra { Locatario, LancamentoProprietario, ProgramadoProprietario };

// The side an entry does not use is filled with zero, so having a value is not enough to tell
// debit from credit.
bool presente(const std::optional<Currency> &v)
{
    return v && *v != Currency();
}

// Signed debit, credit and net and the fee of a line, by its rule.
void calcularValores(LinhaControle &l, Regra regra, const QVariant &valor, const QVariant &percentual, const QString &debCred,
                     bool apenasTaxa = false)
{
    const bool debito = debCred == QStringLiteral("D");
    // Another direction leaves all four amounts absent rather than zero, which later keeps the
    // line out of the overall totals.
    if (!debito && debCred != QStringLiteral("C"))
        return;
    const Currency v = Currency::fromVariant(valor);
    const bool comPercentual = !percentual.isNull();
    const Currency pct = Currency::fromVariant(percentual);
    // A null percentage means no fee. The fee does not take the sign of the direction: 1000 at 10
    // percent gives 100 for a debit and for a credit.
    const Currency taxa = comPercentual ? ValorDoPercentual(v, pct) : Currency();
    const Currency zero;
    switch (regra) {
    case Regra::Locatario:
        // A debit of 1000 gives debit and net 1000; a credit gives credit and net -1000. The fee
        // is kept apart and not taken from the net.
        l.debito = debito ? v : zero;
        l.credito = debito ? zero : -v;
        l.total = debito ? v : -v;
        l.taxa = taxa;
        break;
    case Regra::LancamentoProprietario: {
        // A credit of 1000 at 10 percent shows credit 1000, net 900 and fee 100; the same debit
        // shows -1000, -900 and 100. With apenasTaxa the net keeps the full 1000 and the fee is
        // zero.
        const Currency liquido = comPercentual && pct != zero && !apenasTaxa ? v - taxa : v;
        l.debito = debito ? -v : zero;
        l.credito = debito ? zero : v;
        l.total = debito ? -liquido : liquido;
        l.taxa = apenasTaxa ? zero : taxa;
        break;
    }
    case Regra::ProgramadoProprietario:
        l.debito = debito ? -v : zero;
        l.credito = debito ? zero : v;
        // The net stays gross: a credit of 1000 at 10 percent gives net 1000 with the fee of 100
        // beside it.
        l.total = debito ? -v : v;
        l.taxa = taxa;
        break;
    }
}

QString ouTraco(const QVariant &v)
{
    const QString t = v.isNull() ? QString() : v.toString().trimmed();
    return t.isEmpty() ? QStringLiteral("-") : t;
}

// Holds references to the connection and the filter, so it must not outlive them;
// ColetarControleLancamentos keeps it on its stack.
struct Leitura
{
    const QSqlDatabase &db;
    const FiltroControleLancamentos &f;

    // The restrictions of the filter on a table's columns (prefix "LL_",
    // "LLP_", "LP_"), bound.
    void ler(const QString &sql, const QString &prefixo, const QString &colunaImovel,
             const std::function<void(const QVariantMap &)> &linha) const
    {
        // Conditions are appended with AND, so the text must already have its WHERE, and an OR in
        // it must be in parentheses, or the filter would bind to the last branch alone.
        QString s = sql;
        if (f.grupo)
            s += QStringLiteral(" AND (") + prefixo + QStringLiteral("GRUPO = :PGRUPO)");
        if (f.codigo)
            s += QStringLiteral(" AND (") + (f.porImovel ? colunaImovel : prefixo + QStringLiteral("LOCACAO"))
                 + QStringLiteral(" = :PCODIGO)");
        if (!f.vinculo.isEmpty())
            s += QStringLiteral(" AND (") + prefixo + QStringLiteral("REPASSARPARA = :PVINCULO)");
        SqlQuery q(db);
        q.setSql(s);
        // The schedule queries name no :PMES, since their month is worked out from each row, so it
        // is bound just when the text has it.
        if (s.contains(QStringLiteral(":PMES")))
            q.setParam(QStringLiteral("PMES"), f.mesRef);
        if (f.grupo)
            q.setParam(QStringLiteral("PGRUPO"), *f.grupo);
        if (f.codigo)
            q.setParam(QStringLiteral("PCODIGO"), *f.codigo);
        if (!f.vinculo.isEmpty())
            q.setParam(QStringLiteral("PVINCULO"), f.vinculo);
        q.open();
        for (; !q.eof(); q.next())
            linha(RegistroDaConsulta(q));
    }
};

LinhaControle linhaBase(const QVariantMap &r, const QString &p, const QString &lado, const QString &cliente)
{
    LinhaControle l;
    l.lancamentoPara = lado;
    l.apenasTaxa = QStringLiteral("N");
    l.repassarPara = r.value(p + QStringLiteral("REPASSARPARA")).toString();
    l.grupo = ouTraco(r.value(p + QStringLiteral("GRUPO")));
    l.descricao = r.value(p + QStringLiteral("DESCRICAO")).toString();
    l.cliente = cliente;
    return l;
}

// A schedule's line of the month, none when the month has no instalment.
std::optional<LinhaControle> linhaProgramada(const QVariantMap &r, const FiltroControleLancamentos &f, const QString &lado,
                                             const QString &cliente, Regra regra)
{
    // The due date comes from the instalment worked out for the month, while the amount is the
    // schedule's LLP_VALOR as stored.
    const auto parcela = ParcelaProgramada(LancamentoProgramado::DoRegistro(r), f.mesRef);
    if (!parcela)
        return std::nullopt;
    LinhaControle l = linhaBase(r, QStringLiteral("LLP_"), lado, cliente);
    l.mesRef = f.mesRef;
    l.vencimento = parcela->vencimento;
    l.locacaoImovel = ouTraco(r.value(f.porImovel ? QStringLiteral("LLP_IMOVEL") : QStringLiteral("LLP_LOCACAO")));
    calcularValores(l, regra, r.value(QStringLiteral("LLP_VALOR")), r.value(QStringLiteral("LLP_FORNECEDOR_TXADMPORCENT")),
                    r.value(QStringLiteral("LLP_DEBCRED")).toString());
    return l;
}

void lerLocatarios(const Leitura &leitura, QList<LinhaControle> &linhas)
{
    const FiltroControleLancamentos &f = leitura.f;
    // Outer joins keep an entry whose rental, property or client is not found; its client name is
    // then empty.
    leitura.ler(QStringLiteral("SELECT LL.*, CL.CL_NOME, IM.IM_CODIGO FROM LANCLOC LL LEFT OUTER JOIN LOCACOES LO ON LO.LO_CODIGO = LL.LL_LOCACAO "
                               "LEFT OUTER JOIN IMOVEIS IM ON IM.IM_CODIGO = LO.LO_IMOVEL "
                               "LEFT OUTER JOIN CLIENTES CL ON CL.CL_CODIGO = LO.LO_LOCATARIO WHERE LL_MESREF = :PMES"),
                QStringLiteral("LL_"), QStringLiteral("IM.IM_CODIGO"), [&](const QVariantMap &r) {
                    LinhaControle l = linhaBase(r, QStringLiteral("LL_"), QStringLiteral("L"), r.value(QStringLiteral("CL_NOME")).toString());
                    l.mesRef = r.value(QStringLiteral("LL_MESREF")).toString();
                    l.vencimento = r.value(QStringLiteral("LL_VENCIMENTO")).toDate();
                    l.locacaoImovel = f.porImovel ? QStringLiteral("-") : ouTraco(r.value(QStringLiteral("LL_LOCACAO")));
                    calcularValores(l, Regra::Locatario, r.value(QStringLiteral("LL_VALOR")), r.value(QStringLiteral("LL_TAXAADMPORCENTAGEM")),
                                    r.value(QStringLiteral("LL_DEBCRED")).toString());
                    linhas << l;
                });
    // Owner schedules passed on with LLP_REPASSAR = 'S' count on the tenant's side too, and the
    // owner query mirrors this, so one such schedule can give two lines with opposite signs.
    leitura.ler(QStringLiteral("SELECT LLP.*, CL.CL_NOME FROM LANCPRG LLP LEFT OUTER JOIN LOCACOES LO ON LO.LO_CODIGO = LLP.LLP_LOCACAO "
                               "LEFT OUTER JOIN CLIENTES CL ON CL.CL_CODIGO = LO.LO_LOCATARIO "
                               "WHERE ((LLP_LOCPROP = 'L') OR ((LLP_LOCPROP = 'P') AND (LLP_REPASSAR = 'S')))"),
                QStringLiteral("LLP_"), QStringLiteral("LLP_IMOVEL"), [&](const QVariantMap &r) {
                    if (auto l = linhaProgramada(r, f, QStringLiteral("L"), r.value(QStringLiteral("CL_NOME")).toString(), Regra::Locatario))
                        linhas << *l;
                });
}

void lerProprietarios(const Leitura &leitura, QList<LinhaControle> &linhas)
{
    const FiltroControleLancamentos &f = leitura.f;
    const auto lancamento = [&](const QVariantMap &r, const QString &cliente) {
        LinhaControle l = linhaBase(r, QStringLiteral("LP_"), QStringLiteral("P"), cliente);
        l.apenasTaxa = r.value(QStringLiteral("LP_TAXAADMSO")).toString();
        l.mesRef = r.value(QStringLiteral("LP_MESREF")).toString();
        l.vencimento = r.value(QStringLiteral("LP_VENCIMENTO")).toDate();
        l.locacaoImovel = ouTraco(r.value(f.porImovel ? QStringLiteral("LP_IMOVEL") : QStringLiteral("LP_LOCACAO")));
        calcularValores(l, Regra::LancamentoProprietario, r.value(QStringLiteral("LP_VALOR")), r.value(QStringLiteral("LP_TAXAADMPORCENTAGEM")),
                        r.value(QStringLiteral("LP_DEBCRED")).toString(), l.apenasTaxa == S);
        linhas << l;
    };
    // The owner of the rental's property comes first; an entry with no rental falls back on the
    // owner of its own property, PROPRIETARIO2.
    const auto dono = [](const QVariantMap &r) {
        const QString nome = r.value(QStringLiteral("CL_NOME")).toString();
        return nome.trimmed().isEmpty() ? r.value(QStringLiteral("PROPRIETARIO2")).toString() : nome;
    };
    // Entries without a co-owner are read here and those with one in the next query, so the two
    // never list the same entry. A null LP_TAXAADMSO fails the comparison as well and is left out.
    leitura.ler(QStringLiteral("SELECT LP.*, CL.CL_NOME, CL2.CL_NOME AS PROPRIETARIO2 FROM LANCPRO LP "
                               "LEFT OUTER JOIN LOCACOES LO ON LO.LO_CODIGO = LP.LP_LOCACAO LEFT OUTER JOIN IMOVEIS IM ON IM.IM_CODIGO = LO.LO_IMOVEL "
                               "LEFT OUTER JOIN IMOVEIS IM2 ON IM2.IM_CODIGO = LP.LP_IMOVEL "
                               "LEFT OUTER JOIN CLIENTES CL ON CL.CL_CODIGO = IM.IM_PROPIETARIO "
                               "LEFT OUTER JOIN CLIENTES CL2 ON CL2.CL_CODIGO = IM2.IM_PROPIETARIO WHERE LP_MESREF = :PMES "
                               "AND LP_PARTICIPANTE IS NULL AND (LP_TAXAADMSO <> 'S')"),
                QStringLiteral("LP_"), QStringLiteral("LP_IMOVEL"), [&](const QVariantMap &r) { lancamento(r, dono(r)); });
    leitura.ler(QStringLiteral("SELECT LP.*, CL.CL_NOME FROM LANCPRO LP LEFT OUTER JOIN CLIENTES CL ON CL.CL_CODIGO = LP.LP_PARTICIPANTE "
                               "WHERE LP_MESREF = :PMES AND NOT LP_PARTICIPANTE IS NULL AND (LP_TAXAADMSO <> 'S')"),
                QStringLiteral("LP_"), QStringLiteral("LP_IMOVEL"),
                [&](const QVariantMap &r) { lancamento(r, r.value(QStringLiteral("CL_NOME")).toString()); });
    leitura.ler(QStringLiteral("SELECT LLP.*, CL.CL_NOME, CL2.CL_NOME AS PROPRIETARIO2 FROM LANCPRG LLP "
                               "LEFT OUTER JOIN LOCACOES LO ON LO.LO_CODIGO = LLP.LLP_LOCACAO LEFT OUTER JOIN IMOVEIS IM ON IM.IM_CODIGO = LO.LO_IMOVEL "
                               "LEFT OUTER JOIN CLIENTES CL ON CL.CL_CODIGO = IM.IM_PROPIETARIO "
                               "LEFT OUTER JOIN IMOVEIS IM2 ON IM2.IM_CODIGO = LLP.LLP_IMOVEL "
                               "LEFT OUTER JOIN CLIENTES CL2 ON CL2.CL_CODIGO = IM2.IM_PROPIETARIO "
                               "WHERE ((LLP_LOCPROP = 'P') OR ((LLP_LOCPROP = 'L') AND (LLP_REPASSAR = 'S')))"),
                QStringLiteral("LLP_"), QStringLiteral("LLP_IMOVEL"), [&](const QVariantMap &r) {
                    if (auto l = linhaProgramada(r, f, QStringLiteral("P"), dono(r), Regra::ProgramadoProprietario))
                        linhas << *l;
                });
}

} // namespace

QList<LinhaControle> ColetarControleLancamentos(const QSqlDatabase &db, const FiltroControleLancamentos &filtro)
{
    QList<LinhaControle> linhas;
    const Leitura leitura{db, filtro};
    // Each test excludes the opposite side, so another value of lado reads both, tenants first.
    if (filtro.lado != FiltroControleLancamentos::Proprietario)
        lerLocatarios(leitura, linhas);
    if (filtro.lado != FiltroControleLancamentos::Locatario)
        lerProprietarios(leitura, linhas);
    return linhas;
}

void SomarVinculados(TotaisVinculados &t, const LinhaControle &l)
{
    const bool locatario = l.lancamentoPara == QStringLiteral("L");
    const Currency liquido = l.total.value_or(Currency());
    const Currency taxa = l.taxa.value_or(Currency());
    // The gross amount with its sign: 1000 for an owner credit of 1000 and -1000 for such a debit,
    // even where the fee brings the net to 900.
    const Currency creditoOuDebito = presente(l.credito) ? *l.credito : l.debito.value_or(Currency());
    // Link → (total, what a tenant line adds, what an owner line adds).
    const struct
    {
        const char *vinculo;
        Currency TotaisVinculados::*total;
        Currency doLocatario;
        Currency doProprietario;
    } regras[] = {
        {"FORNECEDOR", &TotaisVinculados::fornecedor, liquido - taxa, creditoOuDebito},
        {"IMOBILIARIA", &TotaisVinculados::imobiliaria, liquido, liquido},
        {"LOCATARIO", &TotaisVinculados::locatario, liquido, creditoOuDebito},
        {"PROPRIETARIO", &TotaisVinculados::proprietario, liquido - taxa, liquido - taxa},
    };
    // The link is compared in capitals; one that matches none of the four still counts in the
    // overall totals below.
    const QString vinculo = l.repassarPara.toUpper();
    for (const auto &r : regras)
        if (vinculo == QLatin1String(r.vinculo))
            t.*r.total += locatario ? r.doLocatario : r.doProprietario;
    if (!l.total)
        return;
    const bool debito = presente(l.debito);
    // Owner columns take the gross amounts and geral the net: a stored owner credit of 1000 at 10
    // percent adds 1000 to credito, 900 to geral and 100 to taxa.
    if (locatario)
        (debito ? t.debito : t.credito) += liquido;
    else
        (debito ? t.debito : t.credito) += debito ? *l.debito : l.credito.value_or(Currency());
    t.geral += liquido;
    t.taxa += taxa;
}
