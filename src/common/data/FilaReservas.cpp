#include "common/data/FilaReservas.h"

#include "common/data/ComandosSql.h"
#include "platform/data/Conexao.h"
#include "platform/data/Provider.h"
#include "platform/data/SqlQuery.h"

#include <QDate>
#include <QSet>

namespace {

const QString Ativa = QStringLiteral("A");

// Moves every other row of the property from place `desde` on (or after it)
// by `passo`.
void deslocar(const QSqlDatabase &db, int imovel, int codigo, int desde, bool inclusive, int passo)
{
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
    if (!ateDoLugar.isValid()) {
        definirLugar(db, codigo, lugar);
        return;
    }
    const bool depois = r.ate >= ateDoLugar;
    deslocar(db, r.imovel, codigo, lugar, !depois, 1);
    definirLugar(db, codigo, depois ? lugar + 1 : lugar);
}

} // namespace

void AjustarFilaPrioridade(const QSqlDatabase &db, const ds::Delta &delta)
{
    const QString status = QStringLiteral("RE_STATUS");
    switch (delta.kind) {
    case ds::UpdateKind::Insert:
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
    Transacao t(db);
    QSet<int> ativas;
    SqlQuery q(db);
    q.setSql(QStringLiteral("SELECT RE_CODIGO FROM RESERVAS WHERE RE_STATUS = 'A' AND RE_IMOVEL = :PIMOVEL"));
    q.setParam(QStringLiteral("PIMOVEL"), imovel);
    for (q.open(); !q.eof(); q.next())
        ativas.insert(q.asInteger(QStringLiteral("RE_CODIGO")));
    const QSet<int> novas(codigos.cbegin(), codigos.cend());
    if (novas.size() != codigos.size() || novas != ativas)
        return false;
    for (int i = 0; i < codigos.size(); ++i)
        definirLugar(db, codigos.at(i), i + 1);
    t.commit();
    return true;
}
