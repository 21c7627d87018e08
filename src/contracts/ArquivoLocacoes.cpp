/*
 * Puts an archived contract back in force or erases it. Both writers open a Transacao, run their
 * checks inside it and commit only at the end, so a refusal on the way changes nothing. The checks
 * use primeiro, which reports whether a row exists, and the writes use executar, which reports how
 * many rows changed.
 */
#include "contracts/ArquivoLocacoes.h"

#include "platform/data/Conexao.h"
#include "platform/data/SqlQuery.h"

namespace ArquivoLocacoes {

namespace {

// The tables whose rows name a contract and must not outlive it, receipts
// first.
const std::pair<const char *, const char *> Vinculos[] = {
    {"RECIBLOC", "RL_LOCACAO"}, {"DRELOC", "DRL_LOCACAO"},       {"RECIBPRO", "RP_LOCACAO"},
    {"DREPRO", "DRP_LOCACAO"},  {"REMESSA", "RM_LOCACAO"},       {"REMESSAITEM", "RI_LOCACAO"},
    {"LANCLOC", "LL_LOCACAO"},  {"LANCPRO", "LP_LOCACAO"},       {"LANCPRG", "LLP_LOCACAO"},
    {"LANCMULT", "LM_LOCACAO"}, {"REAJUSTE", "RJ_LOCACAO"},      {"BONIFICACAO_HISTORICO", "BH_LOCACAO"},
    {"LOCACOESDOCS", "LD_LOCACAO"}, {"IMOVEISORDEMSERVICO", "IO_LOCACAO"},
};

// The first column of the first row, or none.
QVariant primeiro(const QSqlDatabase &db, const QString &sql, const QString &parametro, int valor)
{
    SqlQuery q(db);
    q.setSql(sql);
    q.setParam(parametro, valor);
    q.open();
    return q.eof() ? QVariant() : q.value(0);
}

// The returned row count matters to Restaurar, which takes anything but 1 as a refusal.
int executar(const QSqlDatabase &db, const QString &sql, const QString &parametro, int valor)
{
    SqlQuery q(db);
    q.setSql(sql);
    q.setParam(parametro, valor);
    return q.execSql();
}

} // namespace

Impedimento ImpedimentoRestauracao(const QSqlDatabase &db, int imovel)
{
    const QString parametro = QStringLiteral("PIMOVEL");
    // The state of the property is tested first, so a property that is not in state D gives
    // ImovelIndisponivel even when a running contract also holds it.
    if (!primeiro(db, QStringLiteral("select IM_CODIGO from IMOVEIS where IM_CODIGO = :PIMOVEL and IM_ESTADO = 'D'"), parametro, imovel)
             .isValid())
        return {Impedimento::Tipo::ImovelIndisponivel};
    const QVariant emVigor = primeiro(db,
                                      QStringLiteral("select LO_CODIGO from LOCACOES where LO_EXCLUIDA = 'N' "
                                                     "and LO_IMOVEL = :PIMOVEL and LO_DATAFIMLOCACAO is null"),
                                      parametro, imovel);
    if (emVigor.isValid())
        return {Impedimento::Tipo::OutraLocacao, emVigor.toInt()};
    return {};
}

Impedimento Restaurar(const QSqlDatabase &db, int locacao, int imovel)
{
    Transacao transacao(db);
    if (const Impedimento impedimento = ImpedimentoRestauracao(db, imovel))
        return impedimento;
    // The state is tested again in the update itself. If another session took the property after
    // the check above, no row matches, the count is 0 and the contract row is left alone.
    if (executar(db, QStringLiteral("update IMOVEIS set IM_ESTADO = 'L' where IM_CODIGO = :PIMOVEL and IM_ESTADO = 'D'"),
                 QStringLiteral("PIMOVEL"), imovel)
        != 1)
        return {Impedimento::Tipo::ImovelIndisponivel};
    executar(db, QStringLiteral("update LOCACOES set LO_EXCLUIDA = 'N' where LO_CODIGO = :PLOCACAO"), QStringLiteral("PLOCACAO"), locacao);
    transacao.commit();
    return {};
}

QString Excluir(const QSqlDatabase &db, int locacao)
{
    Transacao transacao(db);
    const QString parametro = QStringLiteral("PLOCACAO");
    for (const auto &[tabela, coluna] : Vinculos) {
        // Table and column names cannot be bound as parameters; they come from the constant list
        // above, and only the contract code is bound.
        const QString sql = QStringLiteral("select first 1 1 from %1 where %2 = :PLOCACAO").arg(QLatin1String(tabela), QLatin1String(coluna));
        if (primeiro(db, sql, parametro, locacao).isValid())
            return QString::fromLatin1(tabela);
    }
    executar(db, QStringLiteral("delete from LOCACOES where LO_CODIGO = :PLOCACAO"), parametro, locacao);
    transacao.commit();
    return {};
}

} // namespace ArquivoLocacoes
