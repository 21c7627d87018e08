#pragma once

#include "finance/receivables/LadoConta.h"
#include "platform/core/Currency.h"

#include <QList>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>

#include <optional>

class SqlQuery;

// What the settlement screens list of one client's (supplier's) instalments:
// the "Mostrar Contas" views, the condition the list and its totals share,
// every value bound.
enum class VisaoSituacao { EmAberto, Quitadas, Interrompidas, Todas };

// The views a side offers, in the screen's order (payables have no
// "Interrompidas").
QList<VisaoSituacao> VisoesSituacao(const LadoConta &lado);
QString TextoVisao(VisaoSituacao visao);

struct CondicaoSituacao
{
    QString sql;  // " WHERE …"
    QList<std::pair<QString, QVariant>> parametros;

    void Aplicar(SqlQuery &q) const;
};

CondicaoSituacao MontarCondicaoSituacao(const LadoConta &lado, VisaoSituacao visao, int codigo, std::optional<int> agencia);

// The sums of value and settled value of the instalments the condition lists.
struct TotaisSituacaoParcelas
{
    Currency valor;
    Currency quitado;
};
TotaisSituacaoParcelas LerTotaisSituacao(const QSqlDatabase &db, const LadoConta &lado, const CondicaoSituacao &condicao);
