/*
 * Checks reservation periods and keeps each property's queue numbered as reservations enter,
 * leave, return or are reordered. A save passes its delta first to ConferirReservaAoGravar, which
 * locks the property and tests the period, and after the row's own statement to
 * AjustarFilaPrioridade, which renumbers from the status change. The helpers read the stored row
 * again and write places with plain updates, so they rely on the property lock already being held.
 * A manual reordering takes a separate path, with its own transaction and retry.
 */
#include "common/data/FilaReservas.h"

#include "common/data/ComandosSql.h"
#include "platform/data/Conexao.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/Provider.h"
#include "platform/data/SqlQuery.h"

#include <QSet>

#include <algorithm>
#include <utility>

namespace {

// The queries below write the same 'A' literally, so a change here must be made there too.
const QString Ativa = QStringLiteral("A");

// Moves every other row of the property from place `desde` on (or after it)
// by `passo`.
void deslocar(const QSqlDatabase &db, int imovel, int codigo, int desde, bool inclusive, int passo)
{
    // The row itself is left out because its own place is set separately by definirLugar. No
    // status test is needed: reservations that left the queue hold negative places, which lie
    // below `desde`.
    ExecutarSql(db,
                QStringLiteral("UPDATE RESERVAS SET RE_PRIORIDADE = RE_PRIORIDADE + :PPASSO WHERE RE_IMOVEL = :PIMOVEL "
                               "AND RE_CODIGO <> :PCODIGO AND RE_PRIORIDADE %1 :PDESDE")
                    .arg(inclusive ? QStringLiteral(">=") : QStringLiteral(">")),
                {{QStringLiteral("PPASSO"), passo},
                 {QStringLiteral("PIMOVEL"), imovel},
                 {QStringLiteral("PCODIGO"), codigo},
                 {QStringLiteral("PDESDE"), desde}});
}

void definirLugar(const QSqlDatabase &db, int codigo, int lugar)
{
    ExecutarSql(db, QStringLiteral("UPDATE RESERVAS SET RE_PRIORIDADE = :PLUGAR WHERE RE_CODIGO = :PCODIGO"),
                {{QStringLiteral("PLUGAR"), lugar}, {QStringLiteral("PCODIGO"), codigo}});
}

struct LinhaReserva
{
    int imovel = 0;
    // Negative once the reservation has left the queue, which is why sair and voltar take its
    // absolute value.
    int prioridade = 0;
    QDate ate;
};

LinhaReserva ler(const QSqlDatabase &db, int codigo)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("SELECT RE_IMOVEL, RE_PRIORIDADE, RE_DATAATE FROM RESERVAS WHERE RE_CODIGO = :PCODIGO"));
    q.setParam(QStringLiteral("PCODIGO"), codigo);
    q.open();
    return {q.asInteger(QStringLiteral("RE_IMOVEL")), q.asInteger(QStringLiteral("RE_PRIORIDADE")), q.asDate(QStringLiteral("RE_DATAATE"))};
}

void entrar(const QSqlDatabase &db, int codigo)
{
    const LinhaReserva r = ler(db, codigo);
    // Counting the others gives the last place as long as the queue has no gaps: with two other
    // active rows, the new one gets 3.
    const int outras = LerValorSql(db,
                                   QStringLiteral("SELECT COUNT(*) FROM RESERVAS WHERE RE_STATUS = 'A' AND RE_IMOVEL = :PIMOVEL "
                                                  "AND RE_CODIGO <> :PCODIGO"),
                                   {{QStringLiteral("PIMOVEL"), r.imovel}, {QStringLiteral("PCODIGO"), codigo}})
                           .toInt();
    definirLugar(db, codigo, outras + 1);
}

void sair(const QSqlDatabase &db, int codigo)
{
    const LinhaReserva r = ler(db, codigo);
    const int lugar = qAbs(r.prioridade);
    // Leaving place 2 of 4 turns places 3 and 4 into 2 and 3. The row then keeps -2, from which
    // voltar recovers the place.
    deslocar(db, r.imovel, codigo, lugar, false, -1);
    definirLugar(db, codigo, -lugar);
}

// Back at its former place n: after the row holding n now when its end date
// is not later than ours, else before it.
void voltar(const QSqlDatabase &db, int codigo)
{
    const LinhaReserva r = ler(db, codigo);
    const int lugar = qAbs(r.prioridade);
    const QDate ateDoLugar = LerValorSql(db,
                                         QStringLiteral("SELECT RE_DATAATE FROM RESERVAS WHERE RE_STATUS = 'A' AND RE_IMOVEL = :PIMOVEL "
                                                        "AND RE_PRIORIDADE = :PLUGAR AND RE_CODIGO <> :PCODIGO"),
                                         {{QStringLiteral("PIMOVEL"), r.imovel},
                                          {QStringLiteral("PLUGAR"), lugar},
                                          {QStringLiteral("PCODIGO"), codigo}})
                                 .toDate();
    // No active row at that place gives a null value and so an invalid date. The place is free and
    // no row has to move: a former place 3 with two rows in line is simply 3 again.
    if (!ateDoLugar.isValid()) {
        definirLugar(db, codigo, lugar);
        return;
    }
    // Suppose the former place is 2 and its holder ends on 10 May. If ours ends on 10 May or
    // later, the rows after 2 move down and ours takes 3. If it ends on 8 May, the holder moves
    // down as well and ours takes 2. The shift comes before definirLugar so that the chosen place
    // is empty when it is written.
    const bool depois = r.ate >= ateDoLugar;
    deslocar(db, r.imovel, codigo, lugar, !depois, 1);
    definirLugar(db, codigo, depois ? lugar + 1 : lugar);
}

// The places of the active reservations of `imovel` in the order of `codigos`,
// when it names each of them once.
bool aplicarSequencia(const QSqlDatabase &db, int imovel, const QList<int> &codigos)
{
    QSet<int> ativas;
    SqlQuery q(db);
    q.setSql(QStringLiteral("SELECT RE_CODIGO FROM RESERVAS WHERE RE_STATUS = 'A' AND RE_IMOVEL = :PIMOVEL"));
    q.setParam(QStringLiteral("PIMOVEL"), imovel);
    for (q.open(); !q.eof(); q.next())
        ativas.insert(q.asInteger(QStringLiteral("RE_CODIGO")));
    // A repeated code makes the set smaller than the list: 5, 7, 5 gives two against three.
    // Comparing the sets then catches a missing code or one that is not active here. Both tests
    // come before the first update, so a refusal leaves the places untouched.
    const QSet<int> novas(codigos.cbegin(), codigos.cend());
    if (novas.size() != codigos.size() || novas != ativas)
        return false;
    for (int i = 0; i < codigos.size(); ++i)
        definirLugar(db, codigos.at(i), i + 1);
    return true;
}

} // namespace

ConferenciaDataReserva ConferirPeriodoReserva(const QSqlDatabase &db, int imovel, QDate inicio, QDate fim, int propria)
{
    if (!inicio.isValid())
        inicio = fim;
    if (!fim.isValid())
        fim = inicio;
    // Still invalid here means both dates were missing: there is no period to compare and the
    // default result accepts it.
    if (!inicio.isValid())
        return {};
    if (fim < inicio)
        std::swap(inicio, fim);
    // Two periods overlap when each starts no later than the other ends, and a shared day counts.
    // Against a stored 10 to 20, a new 20 to 25 is refused with 20 as the latest end, while 21 to
    // 25 passes.
    const QDate ultima = LerValorSql(db,
                                     QStringLiteral("SELECT MAX(RE_DATAATE) FROM RESERVAS WHERE RE_IMOVEL = :PIMOVEL AND RE_CODIGO <> :PCODIGO "
                                                    "AND RE_DATARESERVA <= :PFIM AND RE_DATAATE >= :PINICIO"),
                                     {{QStringLiteral("PIMOVEL"), imovel},
                                      {QStringLiteral("PCODIGO"), propria},
                                      {QStringLiteral("PINICIO"), inicio},
                                      {QStringLiteral("PFIM"), fim}})
                             .toDate();
    // MAX over no rows is NULL, which becomes an invalid date and means the period is free.
    return {!ultima.isValid(), ultima};
}

QString MensagemDataReservaRecusada(const QDate &ultima)
{
    return QStringLiteral("Desculpe, já existe uma reserva até a data ") + ultima.toString(QStringLiteral("dd/MM/yyyy"))
           + QStringLiteral(" para este imóvel!");
}

PeriodoReservaOcupado::PeriodoReservaOcupado(const QDate &ultima)
    : std::runtime_error(MensagemDataReservaRecusada(ultima).toStdString())
    , m_ultima(ultima)
{
}

ReservasImovelAlteradas::ReservasImovelAlteradas()
    : std::runtime_error("As reservas deste imóvel foram alteradas por outra estação de trabalho durante a gravação.")
{
}

void TravarReservasImovel(const QSqlDatabase &db, int imovel)
{
    // The value read is not used; the statement is run for its lock. A code with no row in IMOVEIS
    // locks nothing.
    LerValorSql(db, QStringLiteral("select IM_CODIGO from IMOVEIS where IM_CODIGO = :PIMOVEL with lock"), {{QStringLiteral("PIMOVEL"), imovel}});
}

void ConferirReservaAoGravar(const QSqlDatabase &db, const ds::Delta &delta)
{
    const bool excluida = delta.kind == ds::UpdateKind::Delete;
    // A deletion is described by its old values, the other changes by their new ones.
    const auto valor = [&delta, excluida](const char *nome) {
        return excluida ? delta.oldValue(QString::fromLatin1(nome)) : delta.newValue(QString::fromLatin1(nome));
    };
    const int imovel = valor("RE_IMOVEL").toInt();
    const bool alterada = delta.kind == ds::UpdateKind::Modify;
    const int anterior = alterada ? delta.oldValue(QStringLiteral("RE_IMOVEL")).toInt() : imovel;
    // Always in the same order, so two saves never each hold what the other waits for.
    QList<int> imoveis{imovel};
    if (anterior != imovel)
        imoveis << anterior;
    // Moving a reservation from property 12 to 7 locks 7 first, and so does a move from 7 to 12.
    std::sort(imoveis.begin(), imoveis.end());
    try {
        for (int i : std::as_const(imoveis))
            TravarReservasImovel(db, i);
    } catch (const ErroBanco &e) {
        // A deletion has no period to check, so its conflict goes on as the plain database error
        // instead of asking for a new save.
        if (e.conflito() && !excluida)
            throw ReservasImovelAlteradas();
        throw;
    }
    if (excluida)
        return;
    const QDate inicio = valor("RE_DATARESERVA").toDate();
    const QDate fim = valor("RE_DATAATE").toDate();
    // This comes after the locks on purpose: a change of status alone skips the period check, but
    // it still moves the queue and needs the property held.
    if (alterada && anterior == imovel && delta.oldValue(QStringLiteral("RE_DATARESERVA")).toDate() == inicio
        && delta.oldValue(QStringLiteral("RE_DATAATE")).toDate() == fim)
        return;
    const ConferenciaDataReserva c = ConferirPeriodoReserva(db, imovel, inicio, fim, valor("RE_CODIGO").toInt());
    if (!c.aceita)
        throw PeriodoReservaOcupado(c.ultima);
}

void AjustarFilaPrioridade(const QSqlDatabase &db, const ds::Delta &delta)
{
    const QString status = QStringLiteral("RE_STATUS");
    // A modification that leaves the active state as it was does not touch the queue.
    switch (delta.kind) {
    case ds::UpdateKind::Insert:
        // entrar reads the property from the stored row, so the insert must already have run in
        // this transaction.
        if (delta.newValue(status).toString() == Ativa)
            entrar(db, delta.newValue(QStringLiteral("RE_CODIGO")).toInt());
        break;
    case ds::UpdateKind::Modify: {
        const bool eraAtiva = delta.oldValue(status).toString() == Ativa;
        const bool ativa = delta.newValue(status).toString() == Ativa;
        const int codigo = delta.oldValue(QStringLiteral("RE_CODIGO")).toInt();
        if (eraAtiva && !ativa)
            sair(db, codigo);
        else if (!eraAtiva && ativa)
            voltar(db, codigo);
        break;
    }
    case ds::UpdateKind::Delete: {
        // The place comes from the old values because the deleted row can no longer be read. A
        // place of zero or less is not in line and leaves no gap to close.
        const int lugar = delta.oldValue(QStringLiteral("RE_PRIORIDADE")).toInt();
        if (delta.oldValue(status).toString() == Ativa && lugar > 0)
            deslocar(db, delta.oldValue(QStringLiteral("RE_IMOVEL")).toInt(), delta.oldValue(QStringLiteral("RE_CODIGO")).toInt(), lugar,
                     false, -1);
        break;
    }
    }
}

bool AplicarSequenciaReservas(const QSqlDatabase &db, int imovel, const QList<int> &codigos)
{
    // Another workstation that wrote the queue while this one waited for it:
    // once more, in a transaction that sees what it wrote.
    for (int tentativa = 1;; ++tentativa) {
        // Declared inside the loop so that `continue` ends this transaction and the next attempt
        // opens a new one. A retry in the same transaction would keep the old view of the data.
        Transacao t(db);
        try {
            TravarReservasImovel(db, imovel);
        } catch (const ErroBanco &e) {
            // Conflicts on the first two attempts are retried; one on the third, or another kind
            // of error, reaches the caller.
            if (e.conflito() && tentativa < 3)
                continue;
            throw;
        }
        if (!aplicarSequencia(db, imovel, codigos))
            return false;
        t.commit();
        return true;
    }
}
