#pragma once

#include "platform/core/Currency.h"
#include "platform/data/TipoCampo.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <chrono>
#include <memory>
#include <optional>

class ComandoPreparado;

// A statement on a connection with named parameters (":PCF_CLIENTE"); values
// are always bound, never written into the text. Failures throw ErroBanco.
// CHAR columns come back blank-padded from the driver and are right-trimmed;
// NUMERIC columns are read exactly. A result column whose name repeats an
// earlier one is renamed in order of appearance: the second CL_NOME becomes
// CL_NOME_1, the third CL_NOME_2.
// Inside a Transacao the statement runs as one the engine keeps prepared for
// the connection (ComandoPreparado); outside one, through Qt's driver.
class SqlQuery
{
public:
    // What the engine says of a result column.
    struct Coluna
    {
        QString nome;
        QString tabela;  // the table it comes from, empty for an expression
        ds::FieldType tipo = ds::FieldType::String;
        int tamanho = 0;  // characters of a text column
        int precisao = 0;
        int escala = 0;
    };

    explicit SqlQuery(const QSqlDatabase &db);

    QSqlDatabase database() const { return m_db; }
    // Moves the statement to another connection (closing it first): the data
    // modules' chains exist before their connection is opened.
    void setDatabase(const QSqlDatabase &db);

    void setSql(const QString &sql);
    const QString &sql() const { return m_sql; }
    // The name with or without its colon.
    void setParam(const QString &nome, const QVariant &valor);
    // By position among the names the text uses (paramNames()).
    void setParam(int indice, const QVariant &valor);
    QVariant param(const QString &nome) const;
    // The parameter names of the text, each once, in order of appearance.
    QStringList paramNames() const;

    // Runs a SELECT and positions on its first row.
    void open();
    // Runs a statement that returns no rows (or whose rows are not read);
    // returns the number of rows it touched.
    int execSql();
    // Has the engine check the text without running it; throws ErroBanco when
    // the engine refuses it (an unknown column, a syntax error).
    void preparar();
    void close();

    bool isOpen() const { return m_open; }
    bool eof() const { return !m_open || !m_positioned; }
    bool isEmpty() const { return !m_open || m_empty; }
    void next();

    QStringList fieldNames() const { return m_nomes; }
    const QVector<Coluna> &colunas() const { return m_colunas; }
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
    bool executarPreparado(quintptr transacao, bool select, std::chrono::steady_clock::time_point inicio);
    bool buscarLinha(std::chrono::steady_clock::time_point inicio);
    void soltar();
    QVariant lerCampo(int indice) const;

    QSqlDatabase m_db;
    // The driver's query, made only when a statement runs through it (an
    // empty QSqlQuery looks up the default connection and makes a result on it).
    std::optional<QSqlQuery> m_query;
    std::shared_ptr<ComandoPreparado> m_comando;  // set while the statement runs as one kept prepared
    QString m_sql;
    QVector<std::pair<QString, QVariant>> m_params;
    QStringList m_nomes;
    QVector<bool> m_ehChar;
    QVector<Coluna> m_colunas;
    bool m_open = false;
    bool m_positioned = false;
    bool m_empty = true;
};
