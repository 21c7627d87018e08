#pragma once

#include "platform/data/TipoCampo.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantMap>

// One row of a table written from its columns (column → value). Every value
// is bound, never written into the text. Table and column names are the
// program's own: each must match the identifier pattern (upper-case letter,
// then upper-case letters, digits, "_" or "$") and is quoted; any other name
// is refused with std::invalid_argument before anything runs. Money is bound
// exactly (Currency). Failures of the engine throw ErroBanco.

// The name checked and quoted for the statement's text.
QString IdentificadorSql(const QString &nome);

// A column that must still hold the value read before the change for an
// update to touch the row: compared null-safe, the value converted to the
// column's own type first, so money, dates and numbers compare exactly.
struct ValorAnterior
{
    QString coluna;
    QVariant valor;
    ds::FieldType tipo = ds::FieldType::String;
};

// The row writer for statements repeated with new values (a run's items,
// each receipt's lines): each text is prepared once and executed again with
// every call's values. Inside a Transacao the statements are the
// connection's kept ones (they outlive the transaction); outside one, Qt's
// prepared queries, which belong to the transaction they were prepared in,
// so such a writer lives inside one transaction.
class EscritaLinha
{
public:
    explicit EscritaLinha(const QSqlDatabase &db);

    void Inserir(const QString &tabela, const QVariantMap &colunas);
    // Sets `colunas` on the rows whose `chave` columns equal their values
    // and whose `anteriores` still hold theirs; gives the rows changed. At
    // least one of `chave` and `anteriores` must name a column.
    int Atualizar(const QString &tabela, const QVariantMap &colunas, const QVariantMap &chave,
                  const QList<ValorAnterior> &anteriores = {});
    // Deletes the rows found as Atualizar finds them; gives the rows deleted.
    int Excluir(const QString &tabela, const QVariantMap &chave, const QList<ValorAnterior> &anteriores = {});
    // A statement of the caller's own text with named values (":NOME" bound
    // from "NOME"); gives the rows it touched.
    int Executar(const QString &sql, const QVariantMap &valores);

private:
    QSqlQuery &preparado(const QString &sql);
    // The rows touched; 0 without asking the engine when not `contar`.
    int executar(QSqlQuery &q, const QString &sql, bool contar = true) const;
    int executar(const QString &sql, const QVariantList &valores, bool contar = true);
    static void exigirChave(const QString &tabela, const QVariantMap &chave, const QList<ValorAnterior> &anteriores);
    // Appends "A = ? and B is null …" for the key and the values read before;
    // valoresDaCondicao gives the values of its marks, in order.
    static void condicao(QString &sql, const QVariantMap &chave, const QList<ValorAnterior> &anteriores);
    static void valoresDaCondicao(const QVariantMap &chave, const QList<ValorAnterior> &anteriores, QVariantList &valores);

    QSqlDatabase m_db;
    QHash<QString, QSqlQuery> m_preparados;
};

// One insert or update alone (see EscritaLinha).
void InserirLinha(const QSqlDatabase &db, const QString &tabela, const QVariantMap &colunas);
int AtualizarLinha(const QSqlDatabase &db, const QString &tabela, const QVariantMap &colunas, const QVariantMap &chave,
                   const QList<ValorAnterior> &anteriores = {});
