#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <utility>

// One statement with its bound values, run on the connection (inside the
// transaction open on it, when there is one).
using ParametrosSql = QList<std::pair<QString, QVariant>>;

// The first column of the first row; null when there is none.
QVariant LerValorSql(const QSqlDatabase &db, const QString &sql, const ParametrosSql &parametros = {});
// The rows the statement changed.
int ExecutarSql(const QSqlDatabase &db, const QString &sql, const ParametrosSql &parametros = {});
