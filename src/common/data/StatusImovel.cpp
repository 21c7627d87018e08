/*
 * Derives a property's status from its sales, contracts and reservations and stores it together
 * with the website marks that follow from it. AtualizarStatusImovel reads the marks and the new
 * status in one query and leaves without writing when the status is the same. Otherwise
 * AjustarSite alters a copy of the marks, and one UPDATE saves status and marks in the same
 * transaction.
 */
#include "common/data/StatusImovel.h"

#include "common/library/FuncoesSql.h"
#include "platform/data/Conexao.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/SqlQuery.h"

namespace {

// The property's marks and, from the latest test that holds, its new status.
const QString SqlLeitura = QStringLiteral(
    "select IM.IM_STATUS, IM.IM_OFERTA_VENDA, IM.IM_OFERTA_LOCACAO, IM.IM_SITESITUACAO, IM.IM_SITENORMAL, "
    "case when exists (select 1 from VENDAS where VE_IMOVEL = IM.IM_CODIGO and VE_EXCLUIDA = 'N') then 'V' "
    "when exists (select 1 from LOCACOES where LO_IMOVEL = IM.IM_CODIGO and LO_EXCLUIDA = 'N' and LO_DATAFIMLOCACAO is null) "
    "then 'L' "
    "when exists (select 1 from RESERVAS where RE_IMOVEL = IM.IM_CODIGO and RE_STATUS = 'A') then 'R' "
    "else 'D' end as NOVO_STATUS "
    "from IMOVEIS IM where IM.IM_CODIGO = :PIM_CODIGO");

// All three marks are written each time; one that AjustarSite left alone goes back as it was read.
const QString SqlGravacao = QStringLiteral(
    "update IMOVEIS set IM_STATUS = :PIM_STATUS, IM_SITESITUACAO = :PIM_SITESITUACAO, IM_SITENORMAL = :PIM_SITENORMAL, "
    "IM_OFERTA_LOCACAO = :PIM_OFERTA_LOCACAO where IM_CODIGO = :PIM_CODIGO");

const QString S = QStringLiteral("S");

// Kept as QVariant so that a mark read as null is not turned into an empty text on its way back.
struct Marcas
{
    QVariant situacao;
    QVariant normal;
    QVariant ofertaLocacao;
};

void AjustarSite(Marcas &m, const QString &antigo, const QString &novo, bool venda, bool locacao)
{
    // Other changes leave the marks alone: "D" to "R", for instance, or "R" back to "D".
    const bool muda = novo == QLatin1String("L") || novo == QLatin1String("V") || novo == QLatin1String("I")
                      || (antigo == QLatin1String("L") && novo == QLatin1String("D"));
    if (!muda)
        return;
    const bool alugadoComVenda = novo == QLatin1String("L") && venda && locacao;
    if (m.normal.toString() == S && (alugadoComVenda || (novo == QLatin1String("D") && locacao))) {
        m.situacao = QStringLiteral("A");
        if (alugadoComVenda)
            m.ofertaLocacao = QStringLiteral("N");
        // Without this return the "A" just set would meet the test below and become "E".
        return;
    }
    const QString situacao = m.situacao.toString();
    if (situacao == QLatin1String("P") || situacao == QLatin1String("A")) {
        m.normal = QStringLiteral("N");
        m.situacao = QStringLiteral("E");
    }
}

} // namespace

bool AtualizarStatusImovel(const QSqlDatabase &db, const QString &Imovel)
{
    const int imovel = Imovel.trimmed().toInt();
    // Follows the statement being run, so that the catch shows the one that failed.
    QString sql = SqlLeitura;
    try {
        Transacao transacao(db);
        SqlQuery q(db);
        q.setSql(SqlLeitura);
        q.setParam(QStringLiteral("PIM_CODIGO"), imovel);
        q.open();
        if (q.eof())
            return false;
        const QString antigo = q.asString(QStringLiteral("IM_STATUS"));
        const bool venda = q.asString(QStringLiteral("IM_OFERTA_VENDA")) == S;
        const bool locacao = q.asString(QStringLiteral("IM_OFERTA_LOCACAO")) == S;
        QString novo = q.asString(QStringLiteral("NOVO_STATUS"));
        // Only "D" can become "I": a reserved property offered for nothing stays "R".
        if (novo == QLatin1String("D") && !venda && !locacao)
            novo = QStringLiteral("I");
        // The marks move only with the status; a changed offer alone does not touch them here.
        if (novo == antigo)
            return false;
        Marcas marcas{q.value(QStringLiteral("IM_SITESITUACAO")), q.value(QStringLiteral("IM_SITENORMAL")),
                      q.value(QStringLiteral("IM_OFERTA_LOCACAO"))};
        AjustarSite(marcas, antigo, novo, venda, locacao);

        sql = SqlGravacao;
        SqlQuery gravar(db);
        gravar.setSql(SqlGravacao);
        gravar.setParam(QStringLiteral("PIM_STATUS"), novo);
        gravar.setParam(QStringLiteral("PIM_SITESITUACAO"), marcas.situacao);
        gravar.setParam(QStringLiteral("PIM_SITENORMAL"), marcas.normal);
        gravar.setParam(QStringLiteral("PIM_OFERTA_LOCACAO"), marcas.ofertaLocacao);
        gravar.setParam(QStringLiteral("PIM_CODIGO"), imovel);
        gravar.execSql();
        transacao.commit();
        return true;
    } catch (const ErroBanco &erro) {
        MostrarFalhaSql(sql, erro.mensagem());
        return false;
    }
}
