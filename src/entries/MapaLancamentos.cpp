/*
 * Builds the lines of a monthly entries map for either the tenants or the owners, and works out
 * their amounts and totals. Each collector first lists the entries already posted for the month,
 * then adds the scheduled instalments that are due and not yet settled in a receipt or transfer.
 * Consulta carries the database and the filter through all the queries. ColetarMapaLancamentos
 * numbers the finished list, and TotalizarMapa adds up the lines as ValoresDaLinhaMapa reads them.
 */
#include "entries/MapaLancamentos.h"

#include "entries/ApoioRelatoriosLancamentos.h"

#include "common/data/Participacoes.h"
#include "common/data/RegrasLancamentos.h"
#include "platform/core/Dinheiro.h"
#include "platform/data/SqlQuery.h"

#include <QVariantMap>

namespace {

const QString S = QStringLiteral("S");

// The bound restrictions a filter adds to a statement.
struct Consulta
{
    // Both members are references, so a Consulta must not outlive the database handle and filter
    // it was built from.
    const QSqlDatabase &db;
    const FiltroMapaLancamentos &filtro;

    // Binds the month only if the statement uses it, but the group whenever the filter has one. A
    // statement opened here must therefore include the text from grupo().
    void abrir(SqlQuery &q, const QString &sql) const
    {
        q.setSql(sql);
        if (q.paramNames().contains(QStringLiteral("PMES")))
            q.setParam(QStringLiteral("PMES"), filtro.mesRef);
        if (filtro.grupo)
            q.setParam(QStringLiteral("PGRUPO"), *filtro.grupo);
        q.open();
    }

    // The column name goes into the SQL as it is, so pass only a literal; the group number itself
    // is bound.
    QString grupo(const char *coluna) const
    {
        return filtro.grupo ? QStringLiteral(" and ") + QLatin1String(coluna) + QStringLiteral(" = :PGRUPO") : QString();
    }

    // Whether the instalment of the month is already in a tenant receipt.
    bool noReciboLocatario(int programado) const
    {
        SqlQuery q(db);
        q.setSql(QStringLiteral("select first 1 DRL_RECIBO from DRELOC where (DRL_LANCPRG = :PCODIGO) and (DRL_MESREF = :PMES)")
                 + grupo("DRL_GRUPO"));
        q.setParam(QStringLiteral("PCODIGO"), programado);
        q.setParam(QStringLiteral("PMES"), filtro.mesRef);
        if (filtro.grupo)
            q.setParam(QStringLiteral("PGRUPO"), *filtro.grupo);
        q.open();
        return !q.eof();
    }

    QString nomeCliente(int codigo) const
    {
        SqlQuery q(db);
        q.setSql(QStringLiteral("select CL_NOME from CLIENTES where CL_CODIGO = :PCODIGO"));
        q.setParam(QStringLiteral("PCODIGO"), codigo);
        q.open();
        return q.eof() ? QString() : q.asString(QStringLiteral("CL_NOME"));
    }
};

// A share as a general number: 60, 33,3333.
QString textoPercentual(Currency p)
{
    QString t = p.toSql(4);
    while (t.contains(u'.') && (t.endsWith(u'0') || t.endsWith(u'.')))
        t.chop(1);
    return t.replace(u'.', u',');
}

// Reads LANCLOC and LANCPRO rows alike, since their columns differ only in the prefix, "LL_" or
// "LP_".
LinhaMapaLancamentos lancado(const SqlQuery &q, const char *prefixo, const QString &cliente)
{
    const QString p = QString::fromLatin1(prefixo);
    LinhaMapaLancamentos l;
    l.locacao = q.asInteger(p + QStringLiteral("LOCACAO"));
    l.cliente = cliente;
    l.programado = QStringLiteral("Lançado");
    l.tipo = q.asString(p + QStringLiteral("TIPO"));
    l.grupo = q.asInteger(p + QStringLiteral("GRUPO"));
    l.descricao = q.asString(p + QStringLiteral("DESCRICAO"));
    l.valor = q.asCurrency(p + QStringLiteral("VALOR"));
    l.vencimento = q.asDate(p + QStringLiteral("VENCIMENTO"));
    l.mesRef = q.asString(p + QStringLiteral("MESREF"));
    l.debCred = q.asString(p + QStringLiteral("DEBCRED"));
    return l;
}

// The instalment line of a schedule row for one person, with the person's
// share in the description and the value when one is given.
std::optional<LinhaMapaLancamentos> programado(const QVariantMap &r, const QString &mes, const QString &cliente,
                                               std::optional<Currency> participacao = {})
{
    LancamentoProgramado prog = LancamentoProgramado::DoRegistro(r);
    // The share is applied before the instalment is worked out, so its text and value both come
    // from the reduced schedule: 40% of 1000,00 gives 400,00 and adds " (40%)" to the description.
    if (participacao) {
        prog.descricao += QStringLiteral(" (") + textoPercentual(*participacao) + QStringLiteral("%)");
        prog.valor = ValorDoPercentual(prog.valor, *participacao);
    }
    const auto parcela = ParcelaProgramada(prog, mes);
    // No instalment of this schedule falls in the month, so there is no line.
    if (!parcela)
        return std::nullopt;
    LinhaMapaLancamentos l;
    l.locacao = r.value(QStringLiteral("LLP_LOCACAO")).toInt();
    l.cliente = cliente;
    l.programado = QStringLiteral("Programado");
    l.tipo = QStringLiteral("L");
    l.grupo = r.value(QStringLiteral("LLP_GRUPO")).toInt();
    l.descricao = parcela->descricao;
    l.valor = parcela->valor;
    l.vencimento = parcela->vencimento;
    l.mesRef = mes;
    l.debCred = r.value(QStringLiteral("LLP_DEBCRED")).toString();
    return l;
}

void coletarLocatarios(const Consulta &c, QList<LinhaMapaLancamentos> &linhas)
{
    SqlQuery ll(c.db);
    // semRepasse leaves out entries linked to a transfer; a null link counts as zero, that is, not
    // linked.
    c.abrir(ll, QStringLiteral("select LL.*, CL.CL_NOME from LANCLOC LL left outer join LOCACOES LO on LO.LO_CODIGO = LL.LL_LOCACAO "
                               "left outer join CLIENTES CL on CL.CL_CODIGO = LO.LO_LOCATARIO where (LL.LL_MESREF = :PMES)")
                    + (c.filtro.semRepasse ? QStringLiteral(" and coalesce(LL.LL_CODLANCREPASSE, 0) = 0") : QString())
                    + c.grupo("LL.LL_GRUPO"));
    for (; !ll.eof(); ll.next())
        linhas << lancado(ll, "LL_", ll.asString(QStringLiteral("CL_NOME")));

    SqlQuery prg(c.db);
    // An owner schedule marked to be passed on concerns the tenant too, so it is listed here as
    // well. With semRepasse the last condition removes those marked rows.
    c.abrir(prg, QStringLiteral("select LLP.*, CL.CL_NOME from LANCPRG LLP left outer join LOCACOES LO on LO.LO_CODIGO = LLP.LLP_LOCACAO "
                                "left outer join CLIENTES CL on CL.CL_CODIGO = LO.LO_LOCATARIO "
                                "where ((LLP_LOCPROP = 'L') or (LLP_LOCPROP = 'P' and LLP_REPASSAR = 'S'))")
                     + c.grupo("LLP.LLP_GRUPO") + (c.filtro.semRepasse ? QStringLiteral(" and (LLP.LLP_REPASSAR <> 'S')") : QString()));
    for (; !prg.eof(); prg.next()) {
        const QVariantMap r = RegistroDaConsulta(prg);
        auto linha = programado(r, c.filtro.mesRef, r.value(QStringLiteral("CL_NOME")).toString());
        // The receipt lookup runs a query per row, so it comes last, after the tests that need no
        // database access.
        if (!linha || r.value(QStringLiteral("LLP_LOCACAO")).isNull() || c.noReciboLocatario(r.value(QStringLiteral("LLP_CODIGO")).toInt()))
            continue;
        linhas << *linha;
    }
}

void coletarProprietarios(const Consulta &c, QList<LinhaMapaLancamentos> &linhas)
{
    SqlQuery lp(c.db);
    // The owner is reached through the rental's property. The outer joins keep an entry without a
    // rental in the list, only without a client name.
    c.abrir(lp, QStringLiteral("select LP.*, CL.CL_NOME from LANCPRO LP left outer join LOCACOES LO on LO.LO_CODIGO = LP.LP_LOCACAO "
                               "left outer join IMOVEIS IM on IM.IM_CODIGO = LO.LO_IMOVEL "
                               "left outer join CLIENTES CL on CL.CL_CODIGO = IM.IM_PROPIETARIO where (LP.LP_MESREF = :PMES)")
                    + c.grupo("LP.LP_GRUPO")
                    + (c.filtro.semRepasse ? QStringLiteral(" and coalesce(LP.LP_CODLANCREPASSE, 0) = 0") : QString()));
    for (; !lp.eof(); lp.next()) {
        LinhaMapaLancamentos l = lancado(lp, "LP_", lp.asString(QStringLiteral("CL_NOME")));
        // Only owner lines carry the administration percentage; ValoresDaLinhaMapa works out the
        // fee from it.
        l.taxaAdm = lp.asCurrency(QStringLiteral("LP_TAXAADMPORCENTAGEM"));
        linhas << l;
    }

    SqlQuery prg(c.db);
    c.abrir(prg, QStringLiteral("select LLP.*, CL.CL_NOME, CL.CL_CODIGO, IM.IM_CODIGO from LANCPRG LLP "
                                "left outer join LOCACOES LO on LO.LO_CODIGO = LLP.LLP_LOCACAO "
                                "left outer join IMOVEIS IM on IM.IM_CODIGO = LO.LO_IMOVEL "
                                "left outer join CLIENTES CL on CL.CL_CODIGO = IM.IM_PROPIETARIO "
                                "where ((LLP_LOCPROP = 'P') or (LLP_LOCPROP = 'L' and LLP_REPASSAR = 'S'))")
                     + c.grupo("LLP.LLP_GRUPO") + (c.filtro.semRepasse ? QStringLiteral(" and (LLP.LLP_REPASSAR <> 'S')") : QString()));
    const QString mes = c.filtro.mesRef;
    for (; !prg.eof(); prg.next()) {
        const QVariantMap r = RegistroDaConsulta(prg);
        // The lines below dereference the result of programado without testing it and count on
        // this check. Whether an instalment exists must therefore not come to depend on the
        // share-reduced value or description.
        if (!ParcelaProgramada(LancamentoProgramado::DoRegistro(r), mes))
            continue;
        const int codigo = r.value(QStringLiteral("LLP_CODIGO")).toInt();
        const QString locacao = r.value(QStringLiteral("LLP_LOCACAO")).toString();
        const bool comLocacao = !r.value(QStringLiteral("LLP_LOCACAO")).isNull();
        if (!r.value(QStringLiteral("LLP_PARTICIPANTE")).isNull()) {
            // One named co-owner: listed every month of its run.
            if (comLocacao)
                linhas << *programado(r, mes, c.nomeCliente(r.value(QStringLiteral("LLP_PARTICIPANTE")).toInt()));
            continue;
        }
        // True for schedules that also appear on the tenant side. Only for these can a tenant
        // receipt settle the instalment.
        const bool doLocatario = r.value(QStringLiteral("LLP_LOCPROP")).toString() == QStringLiteral("L")
                                 || r.value(QStringLiteral("LLP_REPASSAR")).toString() == S;
        const bool todos = r.value(QStringLiteral("LLP_TODOSPROPRIETARIOS")).toString() == S;
        // Asked separately for each owner, so one co-owner's part can be already transferred while
        // another's is still listed.
        const auto pendente = [&](const QString &dono) {
            return !(doLocatario && c.noReciboLocatario(codigo)) && !LancPrgRepassado(c.db, QStringLiteral("L"), locacao,
                                                                                      QString::number(codigo), mes, dono);
        };
        // With all owners included, each gets a line for their own share; otherwise the single
        // owner gets the full value without a percentage.
        const auto lancar = [&](const QString &dono, const QString &nome) {
            if (!comLocacao || !pendente(dono))
                return;
            linhas << *programado(r, mes, nome,
                                  todos ? std::optional(PercentualParticipacaoLocacao(c.db, locacao, dono)) : std::nullopt);
        };
        lancar(r.value(QStringLiteral("CL_CODIGO")).toString(), r.value(QStringLiteral("CL_NOME")).toString());
        if (!todos || !comLocacao)
            continue;
        SqlQuery fim(c.db);
        fim.setSql(QStringLiteral("select LO_DATAFIMLOCACAO from LOCACOES where LO_CODIGO = :PCODIGO"));
        fim.setParam(QStringLiteral("PCODIGO"), locacao.toInt());
        fim.open();
        // A running rental takes its co-owners from the property, an ended one from its own list.
        // A rental that is not found is treated as running.
        const bool emVigor = fim.eof() || fim.value(0).isNull();
        SqlQuery socios(c.db);
        // The LP_ columns here belong to LOCACAOPARTICIPANTES, not to LANCPRO, which uses the same
        // prefix.
        socios.setSql(emVigor ? QStringLiteral("select IP_CLIENTE from IMOVELPARTICIPANTES where IP_IMOVEL = :PCODIGO")
                              : QStringLiteral("select LP_CLIENTE from LOCACAOPARTICIPANTES where LP_LOCACAO = :PCODIGO"));
        socios.setParam(QStringLiteral("PCODIGO"), emVigor ? r.value(QStringLiteral("IM_CODIGO")).toInt() : locacao.toInt());
        socios.open();
        for (; !socios.eof(); socios.next()) {
            // Read by position because the two statements name the client column differently.
            const int socio = socios.value(0).toInt();
            lancar(QString::number(socio), c.nomeCliente(socio));
        }
    }
}

} // namespace

QList<LinhaMapaLancamentos> ColetarMapaLancamentos(const QSqlDatabase &db, const FiltroMapaLancamentos &filtro)
{
    QList<LinhaMapaLancamentos> linhas;
    const Consulta consulta{db, filtro};
    if (filtro.proprietarios)
        coletarProprietarios(consulta, linhas);
    else
        coletarLocatarios(consulta, linhas);
    // Numbered from 1 after collecting, so numbers follow the final order: posted entries first,
    // then scheduled ones.
    for (int i = 0; i < linhas.size(); ++i)
        linhas[i].item = i + 1;
    return linhas;
}

// The amounts to show come without sign, the side being told by aPagar. With a value of -100,00
// and a 10% fee, valor is 100,00, taxa 10,00, finalComSinal -90,00 and valorFinal 90,00.
ValoresLinhaMapa ValoresDaLinhaMapa(const LinhaMapaLancamentos &linha, bool proprietarios)
{
    ValoresLinhaMapa v;
    const bool debito = linha.debCred == QStringLiteral("D");
    // The same mark means opposite sides: a debit is payable on the owners' map and receivable on
    // the tenants'. Anything other than "D" counts as a credit.
    v.aPagar = proprietarios ? debito : !debito;
    v.valor = linha.valor < Currency() ? -linha.valor : linha.valor;
    if (proprietarios && linha.taxaAdm != Currency()) {
        v.comTaxa = true;
        // Worked out on the signed value, so that the subtraction below brings a negative entry
        // closer to zero; signs are dropped only for display.
        const Currency taxa = ValorDoPercentual(linha.valor, linha.taxaAdm);
        v.taxa = taxa < Currency() ? -taxa : taxa;
        v.finalComSinal = linha.valor - taxa;
        v.valorFinal = v.finalComSinal < Currency() ? -v.finalComSinal : v.finalComSinal;
    }
    return v;
}

TotaisMapaLancamentos TotalizarMapa(const QList<LinhaMapaLancamentos> &linhas, bool proprietarios)
{
    TotaisMapaLancamentos t;
    for (const LinhaMapaLancamentos &l : linhas) {
        const ValoresLinhaMapa v = ValoresDaLinhaMapa(l, proprietarios);
        (v.aPagar ? t.aPagar : t.aReceber) += v.valor;
        // Lines without a fee add nothing to the last two totals. valorFinal adds signed amounts
        // while taxa adds absolute ones: 100,00 and -50,00 at 10% give 45,00 and 15,00.
        if (v.comTaxa) {
            t.taxa += v.taxa;
            t.valorFinal += v.finalComSinal;
        }
    }
    return t;
}
