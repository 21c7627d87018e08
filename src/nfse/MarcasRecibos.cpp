/*
 * Undoes the invoiced marks of one note with two bound updates in a single transaction, the
 * receipt items first and their receipts second.
 */
#include "nfse/MarcasRecibos.h"

#include "platform/data/Conexao.h"
#include "platform/data/SqlQuery.h"

void LimparMarcasNFSeRecibos(const QSqlDatabase &db, int nota)
{
    Transacao transacao(db);
    // The second update looks for items still at 'S'; run first, it would find this note's own and
    // leave the receipt marked.
    for (const char *sql : {
             "update DREPRO set DRP_NFSE = 'N' where exists (select 1 from NFSE_ITEM where NFI_NFSECODIGO = :PNOTA "
             "and NFI_RECIBO = DREPRO.DRP_RECIBO and NFI_RECIBOITEM = DREPRO.DRP_ITEM)",
             "update RECIBPRO set RP_NFSE = 'N' where RP_CODIGO in (select NFI_RECIBO from NFSE_ITEM where NFI_NFSECODIGO = :PNOTA) "
             "and not exists (select 1 from DREPRO where DRP_RECIBO = RECIBPRO.RP_CODIGO and DRP_NFSE = 'S')",
         }) {
        SqlQuery q(db);
        q.setSql(QString::fromLatin1(sql));
        q.setParam(QStringLiteral("PNOTA"), nota);
        q.execSql();
    }
    transacao.commit();
}
