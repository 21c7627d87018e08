#include "prospects/RegrasReservas.h"

#include "common/data/Cadeia.h"
#include "common/data/ComandosSql.h"

ConferenciaDataReserva ConferirDataReserva(const QSqlDatabase &db, int imovel, const QDate &data, const QVariant &excluida)
{
    const QDate ultima = excluida.isNull()
                             ? LerValorSql(db, QStringLiteral("SELECT MAX(RE_DATAATE) FROM RESERVAS WHERE RE_IMOVEL = :PIMOVEL"),
                                           {{QStringLiteral("PIMOVEL"), imovel}})
                                   .toDate()
                             : LerValorSql(db,
                                           QStringLiteral("SELECT MAX(RE_DATAATE) FROM RESERVAS WHERE RE_IMOVEL = :PIMOVEL "
                                                          "AND RE_CODIGO <> :PCODIGO"),
                                           {{QStringLiteral("PIMOVEL"), imovel}, {QStringLiteral("PCODIGO"), excluida}})
                                   .toDate();
    if (!ultima.isValid() || data >= ultima)
        return {true, ultima, data};
    return {false, ultima, ultima.addDays(1)};
}

QString MensagemDataReservaRecusada(const QDate &ultima)
{
    return QStringLiteral("Desculpe, já existe uma reserva até a data ") + ultima.toString(QStringLiteral("dd/MM/yyyy"))
           + QStringLiteral(" para este imóvel!");
}

bool ReativacaoRecusada(const QSqlDatabase &db, int imovel)
{
    const ParametrosSql imovelParam{{QStringLiteral("PIMOVEL"), imovel}};
    return LerValorSql(db,
                       QStringLiteral("SELECT COUNT(*) FROM LOCACOES WHERE LO_IMOVEL = :PIMOVEL AND COALESCE(LO_EXCLUIDA, 'N') <> 'S'"),
                       imovelParam)
                   .toInt()
               > 0
           || LerValorSql(db, QStringLiteral("SELECT COUNT(*) FROM VENDAS WHERE VE_IMOVEL = :PIMOVEL"), imovelParam).toInt() > 0;
}

bool GravarStatusRegistro(Cadeia &registros, const QString &campoStatus, const QString &status)
{
    if (!EmEdicao(registros))
        registros.edit();
    registros.field(campoStatus).setValue(status);
    registros.post();
    if (EmEdicao(registros))
        return false;
    // A reservation's queue moved other rows too: the list is read again on this row.
    registros.refresh();
    return true;
}

bool GravarStatusReserva(Cadeia &reservas, const QString &status)
{
    return GravarStatusRegistro(reservas, QStringLiteral("RE_STATUS"), status);
}
