#pragma once

#include "platform/core/Currency.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <QVector>

// A statement on a connection with named parameters (":PCF_CLIENTE"); values
// are always bound, never written into the text. Failures throw ErroBanco.
// CHAR columns come back blank-padded from the driver and are right-trimmed;
// NUMERIC columns are read exactly.
class SqlQuery
{
public:
    explicit SqlQuery(const QSqlDatabase &db);

    void setSql(const QString &sql);
    const QString &sql() const { return m_sql; }
    // The name with or without its colon.
    void setParam(const QString &nome, const QVariant &valor);
    void clearParams() { m_params.clear(); }

    // Runs a SELECT and positions on its first row.
    void open();
    // Runs a statement that returns no rows (or whose rows are not read).
    void execSql();
    void close();

    bool isOpen() const { return m_open; }
    bool eof() const { return !m_open || !m_positioned; }
    bool isEmpty() const { return !m_open || m_empty; }
    void next();

    QStringList fieldNames() const { return m_nomes; }
    int fieldIndex(const QString &campo) const;
    QVariant value(const QString &campo) const;
    QVariant value(int indice) const;
    QString asString(const QString &campo) const { return value(campo).toString(); }
    int asInteger(const QString &campo) const { return value(campo).toInt(); }
    Currency asCurrency(const QString &campo) const { return Currency::fromVariant(value(campo)); }
    QDate asDate(const QString &campo) const { return value(campo).toDate(); }

    // Runs `sql` with no parameters directly on the connection.
    static void executarDireto(const QSqlDatabase &db, const QString &sql);

private:
    void executar(bool select);
    QVariant lerCampo(int indice) const;

    QSqlDatabase m_db;
    QSqlQuery m_query;
    QString m_sql;
    QVector<std::pair<QString, QVariant>> m_params;
    QStringList m_nomes;
    QVector<bool> m_ehChar;
    bool m_open = false;
    bool m_positioned = false;
    bool m_empty = true;
};
