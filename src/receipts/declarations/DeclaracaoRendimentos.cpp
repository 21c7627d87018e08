#include "receipts/declarations/DeclaracaoRendimentos.h"

namespace declaracao {

QString SqlItensDeclaracao(Modelo modelo, Periodo periodo, Ordem ordem)
{
    QString sql = QStringLiteral(
        "select DP.*, CL.CL_NOME, RP.RP_MESREF, RP.RP_DATAPGTO, "
        "iif(DP.DRP_DESCRICAO like '%Aluguel%', "
        "(select sum(abs(DP2.DRP_VALOR)) from DREPRO DP2 where DP2.DRP_LOCACAO = DP.DRP_LOCACAO "
        "and DP2.DRP_PROPRIETARIO = DP.DRP_PROPRIETARIO and DP2.DRP_DESCRICAO like '%Taxa Adm sobre aluguel mes ' || DP.DRP_MESREF), "
        "(DP.DRP_VALOR - DP.DRP_VALORPAGO)) as TAXA, "
        "(lpad(extract(month from DP.DRP_VENCIMENTO), 2, '0') || '/' || extract(year from DP.DRP_VENCIMENTO)) as MESVENCIMENTO "
        "from DREPRO DP left outer join RECIBPRO RP on RP.RP_CODIGO = DP.DRP_RECIBO "
        "left outer join CLIENTES CL on CL.CL_CODIGO = DP.DRP_PROPRIETARIO");
    sql += modelo == Modelo::Proprietario
               ? QStringLiteral(" where ((DP.DRP_TIPO = 'A') or (DP.DRP_LANCARDIMOB = 'S'))")
               : QStringLiteral(" where ((DP.DRP_TIPO = 'A') or ((DP.DRP_LANCARDIMOB = 'S') and (DP.DRP_TAXACONTR <> 'S')))");
    sql += QStringLiteral(" and (DP.DRP_LOCACAO = :PLOCACAO) and (DP.DRP_PROPRIETARIO = :PPROPRIETARIO)");
    sql += periodo == Periodo::AnoVencimento ? QStringLiteral(" and (extract(year from DP.DRP_VENCIMENTO) = :PANO)")
                                             : QStringLiteral(" and (RP.RP_DATAPGTO >= :PDATAINI and RP.RP_DATAPGTO <= :PDATAFIM)");
    sql += QStringLiteral(" order by CL.CL_NOME, ")
           + (ordem == Ordem::DataPagamento ? QStringLiteral("RP.RP_DATAPGTO") : QStringLiteral("DP.DRP_VENCIMENTO"))
           + QStringLiteral(", DP.DRP_RECIBO, DP.DRP_ITEM");
    return sql;
}

} // namespace declaracao
