/*
 * Supplies the situation views of a client's or supplier's instalments and their totals. A view
 * becomes a WHERE clause with its parameters, kept together in one object; the totals query
 * appends the text and then binds the values. The clause relies on the table aliases of the query
 * it is added to, so the two must agree.
 */
#include "finance/receivables/SituacaoParcelas.h"

#include "platform/data/SqlQuery.h"

QList<VisaoSituacao> VisoesSituacao(const LadoConta &lado)
{
    // Payables get no interrupted view, as the interruption flag is a receivables column.
    if (lado.receber())
        return {VisaoSituacao::EmAberto, VisaoSituacao::Quitadas, VisaoSituacao::Interrompidas, VisaoSituacao::Todas};
    return {VisaoSituacao::EmAberto, VisaoSituacao::Quitadas, VisaoSituacao::Todas};
}

QString TextoVisao(VisaoSituacao visao)
{
    switch (visao) {
    case VisaoSituacao::EmAberto:
        return QStringLiteral("Em Aberto");
    case VisaoSituacao::Quitadas:
        return QStringLiteral("Quitadas");
    case VisaoSituacao::Interrompidas:
        return QStringLiteral("Interrompidas");
    case VisaoSituacao::Todas:
        // Shares the final return, which also serves a value outside the enumeration.
        break;
    }
    return QStringLiteral("Todas");
}

// Call it once the query text containing this condition is set and before opening it.
void CondicaoSituacao::Aplicar(SqlQuery &q) const
{
    for (const auto &[nome, valor] : parametros)
        q.setParam(nome, valor);
}

// Builds the clause from the view, the person, an optional agency and, on receivables, the
// interruption flag. The interrupted view names the receivables alias CP on either side, so it
// must be asked for receivables only.
CondicaoSituacao MontarCondicaoSituacao(const LadoConta &lado, VisaoSituacao visao, int codigo, std::optional<int> agencia)
{
    CondicaoSituacao c;
    const bool receber = lado.receber();
    const QString pessoa = receber ? QStringLiteral("(CL.CL_CODIGO = :PCODIGO)") : QStringLiteral("(FO.FO_CODIGO = :PCODIGO)");
    switch (visao) {
    case VisaoSituacao::EmAberto:
        // Payables have always counted only a null as open.
        c.sql = receber ? QStringLiteral(" WHERE ((CP.CP_VALORQUITADO IS NULL) or (CP.CP_VALORQUITADO = 0))")
                        : QStringLiteral(" WHERE (CGP.CGP_VALORQUITADO IS NULL)");
        c.sql += QStringLiteral(" AND ") + pessoa;
        break;
    case VisaoSituacao::Quitadas:
        c.sql = receber ? QStringLiteral(" WHERE (CP.CP_VALORQUITADO IS NOT NULL)") : QStringLiteral(" WHERE (CGP.CGP_VALORQUITADO IS NOT NULL)");
        c.sql += QStringLiteral(" AND ") + pessoa;
        break;
    case VisaoSituacao::Interrompidas:
        c.sql = QStringLiteral(" WHERE (CP.CP_CONTAINTERROMPIDA = 'S') AND ") + pessoa;
        break;
    case VisaoSituacao::Todas:
        c.sql = QStringLiteral(" WHERE ") + pessoa;
        break;
    }
    // Each view's clause contains the person condition, so this parameter is bound in all of them.
    c.parametros << std::pair{QStringLiteral("PCODIGO"), QVariant(codigo)};
    if (agencia) {
        c.sql += receber ? QStringLiteral(" AND (CR.CR_AGENCIA = :PAGENCIA)") : QStringLiteral(" AND (CG.CG_AGENCIA = :PAGENCIA)");
        c.parametros << std::pair{QStringLiteral("PAGENCIA"), QVariant(*agencia)};
    }
    // Interrupted receivables appear only in their own view; even "Todas" leaves them out. A null
    // flag counts as not interrupted.
    if (receber && visao != VisaoSituacao::Interrompidas)
        c.sql += QStringLiteral(" AND ((CP.CP_CONTAINTERROMPIDA = 'N') or (CP.CP_CONTAINTERROMPIDA is null))");
    return c;
}

TotaisSituacaoParcelas LerTotaisSituacao(const QSqlDatabase &db, const LadoConta &lado, const CondicaoSituacao &condicao)
{
    SqlQuery q(db);
    // The joins bring in the account and the person because the condition filters on their
    // columns; dropping one would break the aliases it uses.
    q.setSql((lado.receber() ? QStringLiteral("SELECT SUM(CP.CP_VALOR), SUM(CP.CP_VALORQUITADO) FROM CONTASRECEBERPARC CP "
                                              "left outer join CONTASRECEBER CR on CR.CR_CONTA = CP.CP_CONTA "
                                              "left outer join CLIENTES CL on CL.CL_CODIGO = CR.CR_CLIENTE")
                             : QStringLiteral("SELECT SUM(CGP.CGP_VALOR), SUM(CGP.CGP_VALORQUITADO) FROM CONTASPAGARPARC CGP "
                                              "left outer join CONTASPAGAR CG on CG.CG_CONTA = CGP.CGP_CONTA "
                                              "left outer join FORNECEDORES FO on FO.FO_CODIGO = CG.CG_FORNECEDOR"))
             + condicao.sql);
    condicao.Aplicar(q);
    q.open();
    TotaisSituacaoParcelas t;
    if (!q.eof()) {
        // A sum over no rows is null, and a total that is not positive is reported as zero.
        const auto positivo = [](const QVariant &v) {
            const Currency c = Currency::fromVariant(v);
            return c > Currency() ? c : Currency();
        };
        t.valor = positivo(q.value(0));
        t.quitado = positivo(q.value(1));
    }
    return t;
}
