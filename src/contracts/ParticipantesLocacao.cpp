/*
 * Replaces the owner shares of a contract with a copy of its property's, by a delete followed by
 * an insert.
 */
#include "contracts/ParticipantesLocacao.h"

#include "platform/data/SqlQuery.h"

void CopiarParticipantesImovel(const QSqlDatabase &db, int locacao, int imovel)
{
    // The delete comes first, so a repeated call leaves no doubled shares or former owners.
    SqlQuery apaga(db);
    apaga.setSql(QStringLiteral("delete from LOCACAOPARTICIPANTES where LP_LOCACAO = :PLOCACAO"));
    apaga.setParam(QStringLiteral("PLOCACAO"), locacao);
    apaga.execSql();
    SqlQuery copia(db);
    copia.setSql(QStringLiteral("insert into LOCACAOPARTICIPANTES (LP_LOCACAO, LP_CLIENTE, LP_PERCENTUAL) "
                                "select :PLOCACAO, IP_CLIENTE, IP_PERCENTUAL from IMOVELPARTICIPANTES where IP_IMOVEL = :PIMOVEL"));
    copia.setParam(QStringLiteral("PLOCACAO"), locacao);
    copia.setParam(QStringLiteral("PIMOVEL"), imovel);
    copia.execSql();
}
