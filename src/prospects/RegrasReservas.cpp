#include "prospects/RegrasReservas.h"

#include "common/data/Cadeia.h"
#include "common/data/ComandosSql.h"

ConferenciaDataReserva ConferirDataReserva(const QSqlDatabase &db, int imovel, const QDate &data)
{
    const QDate ultima = LerValorSql(db, QStringLiteral("SELECT MAX(RE_DATAATE) FROM RESERVAS WHERE RE_IMOVEL = :PIMOVEL"),
                                     {{QStringLiteral("PIMOVEL"), imovel}})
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

bool GravarStatusReserva(Cadeia &reservas, const QString &status)
{
    if (!EmEdicao(reservas))
        reservas.edit();
    reservas.field(QStringLiteral("RE_STATUS")).setValue(status);
    reservas.post();
    if (EmEdicao(reservas))
        return false;
    // The queue moved other rows too: the list is read again on this row.
    reservas.refresh();
    return true;
}
