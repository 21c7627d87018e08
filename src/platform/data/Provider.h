#pragma once

#include "platform/data/Field.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>

class SqlQuery;

namespace ds {

enum class UpdateKind { Insert, Modify, Delete };

// One row's change as it is sent to the database: the fields, their values
// as read (for a new row, nulls) and their values now (for a deleted row,
// the values as read).
struct Delta
{
    UpdateKind kind = UpdateKind::Modify;
    QList<Field *> campos;
    QVector<QVariant> antigos;
    QVector<QVariant> novos;

    QVariant oldValue(const QString &nome) const;
    QVariant newValue(const QString &nome) const;

private:
    int indice(const QString &nome) const;
};

// Turns a client dataset's changes into statements on one table of the
// query's connection: INSERT of the non-null updatable fields, UPDATE of the
// changed ones, DELETE; the row found by all its old values, by its key
// fields, or by its key fields and the old values of the columns the change
// writes (null-safe; blobs, memos and floats left out), so an update does
// not overwrite what another workstation saved in those columns meanwhile.
// A statement that touches other than exactly one row is refused with
// MensagemRegistroAlterado. Values are always bound.
class Provider
{
public:
    enum class UpdateMode { WhereAll, KeyOnly, WhereChanged };

    static const QString MensagemRegistroAlterado;

    explicit Provider(SqlQuery *dataSet = nullptr, const QString &tableName = {});

    SqlQuery *dataSet() const { return m_query; }
    void setDataSet(SqlQuery *query) { m_query = query; }
    QString tableName() const { return m_tabela; }
    void setTableName(const QString &tabela) { m_tabela = tabela; }
    UpdateMode updateMode() const { return m_modo; }
    void setUpdateMode(UpdateMode modo) { m_modo = modo; }

    // A handler's own statements for a change, run on the same connection
    // inside the apply transaction before the provider's statement (after it
    // for writes that need the row first); throwing refuses the change and
    // undoes what the handlers wrote for it.
    std::function<void(const Delta &)> beforeUpdateRecord;
    std::function<void(const Delta &)> afterUpdateRecord;

    // Sends one change (the caller holds the transaction). Throws ErroBanco.
    void aplicar(const Delta &delta) const;

    // The table's column a field stands for.
    static QString nome(const Field &campo);

private:
    bool entraNaCondicao(const Field &campo, const Delta &delta) const;

    SqlQuery *m_query;
    QString m_tabela;
    UpdateMode m_modo = UpdateMode::WhereAll;
};

} // namespace ds
