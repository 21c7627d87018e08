/*
 * Checks and saves reservations whose property may be changed by another workstation at the same
 * moment. Two queries tell whether a period changed and whether a property is already taken by a
 * rental or a sale. The saving functions build on one another: a reservation's status goes through
 * the general status function, which posts through the retrying save. A refusal leaves the row in
 * edit, and the status functions rely on that state to tell success from failure.
 */
#include "prospects/RegrasReservas.h"

#include "common/data/Cadeia.h"
#include "common/data/ComandosSql.h"
#include "common/library/EsperaTrava.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Dialogos.h"

bool PeriodoReservaAlterado(const QSqlDatabase &db, int propria, int imovel, const QDate &inicio, const QDate &fim)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("SELECT RE_IMOVEL, RE_DATARESERVA, RE_DATAATE FROM RESERVAS WHERE RE_CODIGO = :PCODIGO"));
    q.setParam(QStringLiteral("PCODIGO"), propria);
    q.open();
    // The end-of-query test comes first, so the columns are read only when the reservation exists.
    return q.eof() || q.value(0).toInt() != imovel || q.value(1).toDate() != inicio || q.value(2).toDate() != fim;
}

bool ReativacaoRecusada(const QSqlDatabase &db, int imovel)
{
    // A contract with a null LO_EXCLUIDA counts as not archived. The sales are queried only when
    // no such contract is found.
    const ParametrosSql imovelParam{{QStringLiteral("PIMOVEL"), imovel}};
    return LerValorSql(db,
                       QStringLiteral("SELECT COUNT(*) FROM LOCACOES WHERE LO_IMOVEL = :PIMOVEL AND COALESCE(LO_EXCLUIDA, 'N') <> 'S'"),
                       imovelParam)
                   .toInt()
               > 0
           || LerValorSql(db, QStringLiteral("SELECT COUNT(*) FROM VENDAS WHERE VE_IMOVEL = :PIMOVEL"), imovelParam).toInt() > 0;
}

bool GravarReservaConferida(Cadeia &reservas, const std::function<bool()> &conferir, const std::function<void()> &gravar)
{
    for (int vez = 1;; ++vez) {
        // An empty `conferir` is skipped. Otherwise it runs again before every attempt, since the
        // other workstation's changes may have altered its answer.
        if (conferir && !conferir())
            return false;
        try {
            gravar();
            return true;
        } catch (const PeriodoReservaOcupado &e) {
            // Nothing was stored and the record stays as typed.
            Dialogos::MessageDlg(e.mensagem(), Dialogos::Tipo::Erro, Dialogos::BotaoOk);
            return false;
        } catch (const ReservasImovelAlteradas &) {
            // The row is back in edit, to be posted again in a new transaction.
            if (vez < 3)
                continue;
            const QString imovel = QString::number(reservas.field(QStringLiteral("RE_IMOVEL")).asInteger()).rightJustified(4, u'0');
            Dialogos::MessageDlg(
                EsperaEsgotada(QStringLiteral("Imóvel \"%1\"").arg(imovel), QStringLiteral("as reservas deste imóvel")).mensagem(),
                Dialogos::Tipo::Erro, Dialogos::BotaoOk);
            return false;
        }
    }
}

bool GravarStatusRegistro(Cadeia &registros, const QString &campoStatus, const QString &status)
{
    // A row already in edit keeps its other typed changes, which are posted together with the
    // status.
    if (!EmEdicao(registros))
        registros.edit();
    registros.field(campoStatus).setValue(status);
    GravarReservaConferida(registros, {}, [&registros] { registros.post(); });
    // The save's own result is not used: a row still in edit means the post was refused, and the
    // refresh is then skipped so that what was typed is kept.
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
