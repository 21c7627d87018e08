#pragma once

#include "platform/core/Currency.h"
#include "platform/data/SqlQuery.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <algorithm>

struct ContratoRecibo;
struct ParametrosExecucao;
struct ReajusteContrato;

// What the tenant and owner sides of the receipt run share.

// "codigo/MM/YY", the key of the run's maps.
QString Chave(int codigo, const QString &mes);
QString Aparado(const QVariant &v);

// The first day of reference month "MM/YY" as PrimeiroDiaReferencia reads
// it (invalid when it is none), without the texts that one builds: the month
// rules ask it for every contract and month.
QDate InicioDoMes(const QString &mes);
// Day `dia` of the month `n` (0 or more) months after reference `mes`, the
// one ProximaReferencia reaches in `n` steps; invalid when that month lacks
// the day or `mes` is no month.
QDate DiaDoMesApos(int dia, const QString &mes, int n);

// Day `dia` of month `mes`; a day the month does not have ends the run
// (ErroDataRecibo, naming `mesDoRecibo` or `mes`).
QDate DiaDoMes(int dia, const QString &mes, int contrato, const QString &mesDoRecibo = {});

bool MesmoMes(const QDate &a, const QDate &b);
// Days of a month for proration: 30 in commercial months.
int DiasDoMes(const QDate &d, bool comercial);
// A day of the month for proration: the 31st counts as the 30th in commercial months.
int DiaProporcional(const QDate &d, bool comercial);
// valor × dias / base, four decimals.
Currency Proporcional(Currency valor, qint64 dias, qint64 base = 30);
// valor × percentual / 100, four decimals.
Currency Percentual(Currency valor, Currency percentual);

// "Bonif Ref ao mês MM/YY", with its validity when `tirarBonus` is "S".
QString TextoBonificacao(int diaPgtoLoc, const QString &mes, const QString &tirarBonus);

// The months from `de` through `ate`, in order.
QStringList MesesEntre(const QString &de, const QString &ate);
// The first month charged: LO_INICIOCOBRANCA, or the lease start when that is no month.
QDate InicioCobranca(const ContratoRecibo &c);
// The run's first month for a contract ("Desde o Início" starts at its first charged month).
QString PrimeiroMes(const ParametrosExecucao &p, const ContratoRecibo &c);

// The rent of the period [inicio, fim] by the adjustments (newest first):
// one inside it splits the 30 days at its date, one after it leaves the
// rent before it. The first part of a split is rounded to cents, the second
// too when `arredondarSegundo`. One on the period's first day gives its new
// rent whole, counted as adjusted only when `reajustadoNoInicio`.
Currency ValorPeloHistorico(const QList<ReajusteContrato> &reajustes, Currency valor, const QDate &inicio,
                            const QDate &fim, bool arredondarSegundo, bool &reajustado, bool reajustadoNoInicio = false);

// The days of month `m1` a lease from `ini` to `fim` (none: running) is
// charged for with base day 1: 0 when the whole month. The start month
// counts only when `inicioConta`. A lease ending on February's last day
// takes the whole month, also in commercial months, unless not `excecaoFevereiro`.
qint64 DiasCobradosDiaBaseUm(const QDate &ini, const QDate &fim, const QDate &m1, bool comercial, bool inicioConta,
                             bool excecaoFevereiro = true);
// The same for the period [x, y] of another base day: -1 when nothing is
// charged, 0 for the whole period.
qint64 DiasCobradosOutroDiaBase(const QDate &ini, const QDate &fim, const QDate &x, const QDate &y);

// Runs `porLinha` over `sql` (ending in a condition to which " and coluna in
// (…)" is added, then `ordem`: the order, or the rest of a statement whose
// derived table the condition narrows) for the values in blocks, or once
// without it when there are none.
template <typename F>
void LerEmBlocos(const QSqlDatabase &db, const QString &sql, const QString &coluna, const QList<QVariant> &valores,
                 const QString &ordem, F porLinha)
{
    constexpr int Bloco = 200;
    SqlQuery q(db);
    for (qsizetype inicio = 0; inicio < valores.size() || (inicio == 0 && valores.isEmpty()); inicio += Bloco) {
        QString texto = sql;
        const qsizetype fim = std::min(valores.size(), inicio + Bloco);
        if (!valores.isEmpty()) {
            QStringList nomes;
            for (qsizetype i = inicio; i < fim; ++i)
                nomes.append(QStringLiteral(":P") + QString::number(i - inicio));
            texto += QStringLiteral(" and ") + coluna + QStringLiteral(" in (") + nomes.join(u',') + u')';
        }
        q.setSql(texto + ordem);
        for (qsizetype i = inicio; i < fim; ++i)
            q.setParam(QStringLiteral("P") + QString::number(i - inicio), valores.at(i));
        for (q.open(); !q.eof(); q.next())
            porLinha(q);
        q.close();
        if (valores.isEmpty())
            break;
    }
}
