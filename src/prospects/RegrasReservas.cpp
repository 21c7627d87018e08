#include "prospects/RegrasReservas.h"

#include "common/data/Cadeia.h"
#include "common/data/ComandosSql.h"
#include "platform/data/SqlQuery.h"

#include <utility>

ConferenciaDataReserva ConferirPeriodoReserva(const QSqlDatabase &db, int imovel, QDate inicio, QDate fim, int propria)
{
    if (!inicio.isValid())
        inicio = fim;
    if (!fim.isValid())
        fim = inicio;
    if (!inicio.isValid())
        return {};
    if (fim < inicio)
        std::swap(inicio, fim);
    const QDate ultima = LerValorSql(db,
                                     QStringLiteral("SELECT MAX(RE_DATAATE) FROM RESERVAS WHERE RE_IMOVEL = :PIMOVEL AND RE_CODIGO <> :PCODIGO "
                                                    "AND RE_DATARESERVA <= :PFIM AND RE_DATAATE >= :PINICIO"),
                                     {{QStringLiteral("PIMOVEL"), imovel},
                                      {QStringLiteral("PCODIGO"), propria},
                                      {QStringLiteral("PINICIO"), inicio},
                                      {QStringLiteral("PFIM"), fim}})
                             .toDate();
    return {!ultima.isValid(), ultima};
}

bool PeriodoReservaAlterado(const QSqlDatabase &db, int propria, int imovel, const QDate &inicio, const QDate &fim)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("SELECT RE_IMOVEL, RE_DATARESERVA, RE_DATAATE FROM RESERVAS WHERE RE_CODIGO = :PCODIGO"));
    q.setParam(QStringLiteral("PCODIGO"), propria);
    q.open();
    return q.eof() || q.value(0).toInt() != imovel || q.value(1).toDate() != inicio || q.value(2).toDate() != fim;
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
