/*
 * Works out which month today's property counts are booked under and stores them in OFERTAIMOVEIS.
 * GravarOfertaImoveisMes first looks for a row of that month, then runs each query of Contagens
 * and inserts its result within one transaction. That look comes before the transaction, so two
 * workstations can both pass it; the duplicate key error then makes the later one return false.
 */
#include "common/data/OfertaImoveisMes.h"

#include "common/library/FuncoesData.h"
#include "platform/core/Relogio.h"
#include "platform/data/Conexao.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/SqlQuery.h"

namespace {

constexpr int ChaveDuplicada = -803;

// The counts by code: for sale (free, reserved or rented), for rent (free,
// reserved or with a notice of vacancy), on offer at all; active and not
// archived.
constexpr std::pair<int, const char *> Contagens[] = {
    {1, "SELECT COUNT(*) FROM IMOVEIS IM where (IM.IM_ATIVO = 'S') and (IM.IM_EXCLUIDO <> 'S') "
        "and ((((IM.IM_STATUS <> 'V') and (IM.IM_STATUS <> 'I')) and ((IM.IM_STATUS = 'D') or (IM.IM_STATUS = 'R'))) "
        "OR ((IM.IM_STATUS = 'L') and (IM.im_oferta_venda = 'S'))) and (IM.im_oferta_venda = 'S')"},
    {2, "SELECT COUNT(*) FROM IMOVEIS WHERE (IM_ATIVO = 'S') and (IM_EXCLUIDO <> 'S') and ((((IM_STATUS <> 'V') and "
        "(IM_STATUS <> 'I')) and ((IM_STATUS = 'D') or (IM_STATUS = 'R')))  OR (IM_AVISODESOCUPACAO = 'S')) "
        "AND (IM_OFERTA_LOCACAO = 'S')"},
    {3, "select count(*) from IMOVEIS IM where (((((IM.IM_STATUS <> 'V') and (IM.IM_STATUS <> 'I')) and "
        "((IM.IM_STATUS = 'D') or (IM.IM_STATUS = 'R'))) OR (IM.IM_AVISODESOCUPACAO = 'S')) OR ((IM.IM_STATUS = 'L') AND "
        "(IM.IM_OFERTA_VENDA = 'S'))) and ((IM_OFERTA_VENDA = 'S') or (IM_OFERTA_LOCACAO = 'S')) AND (IM.IM_ATIVO = 'S') "
        "and (IM.IM_EXCLUIDO <> 'S')"},
};

} // namespace

// Steps back by days, far enough to leave the month but not to skip one. Up to day 15, 15 days
// suffice: 10 March gives 23 February in a common year. From day 16 on they stay in the month, so
// 31 are taken: 31 March gives 28 February.
QString MesOfertaImoveis()
{
    const QDate hoje = Relogio::Hoje();
    const QDate quinzeAntes = hoje.addDays(-15);
    const bool mesmoMes = quinzeAntes.month() == hoje.month() && quinzeAntes.year() == hoje.year();
    return DataParaReferencia(mesmoMes ? hoje.addDays(-31) : quinzeAntes);
}

bool GravarOfertaImoveisMes(const QSqlDatabase &db)
{
    const QString mes = MesOfertaImoveis();
    SqlQuery q(db);
    q.setSql(QStringLiteral("SELECT Count(*) FROM OFERTAIMOVEIS WHERE OI_MESREF = :PMES"));
    q.setParam(QStringLiteral("PMES"), mes);
    q.open();
    // One row is enough to call the month done, because the rows are committed together.
    if (q.value(0).toInt() > 0)
        return false;
    q.close();
    try {
        Transacao transacao(db);
        // Code 3 is not the sum of the others: a free property offered both for sale and for rent
        // counts in 1 and in 2, but once in 3.
        for (const auto &[codigo, contagem] : Contagens) {
            q.setSql(QString::fromLatin1(contagem));
            q.open();
            const int quantidade = q.value(0).toInt();
            q.close();
            SqlQuery inserir(db);
            inserir.setSql(QStringLiteral("INSERT INTO OFERTAIMOVEIS(OI_CODIGO, OI_QTDE, OI_MESREF) VALUES (:PCODIGO, :PQTDE, :PMES)"));
            inserir.setParam(QStringLiteral("PCODIGO"), codigo);
            inserir.setParam(QStringLiteral("PQTDE"), quantidade);
            inserir.setParam(QStringLiteral("PMES"), mes);
            inserir.execSql();
        }
        transacao.commit();
        return true;
    } catch (const ErroBanco &erro) {
        // Any error but the duplicate key goes on to the caller.
        if (erro.codigo() != ChaveDuplicada)
            throw;
        return false;
    }
}
