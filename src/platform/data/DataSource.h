#pragma once

#include "platform/data/DataSet.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

namespace ds {

// What a screen's controls and grids listen to: the dataset's state, its
// rows and the current row's values. Silent while the dataset's controls
// are disabled or the source itself is disabled.
class DataSource : public QObject
{
    Q_OBJECT

public:
    explicit DataSource(QObject *parent = nullptr);
    explicit DataSource(DataSet *dataSet, QObject *parent = nullptr);
    ~DataSource() override;

    void setDataSet(DataSet *dataSet);
    DataSet *dataSet() const { return m_dataSet; }
    DataSetState state() const;

    // Off for users who may only read: typing then does not start editing.
    bool autoEdit() const { return m_autoEdit; }
    void setAutoEdit(bool autoEdit);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // For a control the user starts typing into: puts a browsing dataset
    // into edit when autoEdit allows; true when the dataset is then editing.
    bool edit();

    // Controls holding typed text not yet written to their field register
    // here; the dataset asks them to write it before a post.
    void registrarGravacao(QObject *dono, std::function<void()> gravar);

signals:
    void stateChanged();
    // A control the user typed into is editing the dataset (edit() answered
    // true): its text may still wait to be written to the field.
    void editadoPeloUsuario();
    // A field's value changed (field), or the current row or the whole
    // dataset did (nullptr).
    void dataChanged(ds::Field *field);
    // Rows were loaded, added, removed, reordered or changed.
    void dataSetChanged();
    // The cursor moved to another row.
    void scrolled();
    // The dataset is being destroyed: views drop what they hold of it.
    void dataSetDestroyed();

private:
    friend class DataSet;
    void atualizarDados();

    QPointer<DataSet> m_dataSet;
    bool m_autoEdit = true;
    bool m_enabled = true;
    QList<std::pair<QPointer<QObject>, std::function<void()>>> m_gravacoes;
};

} // namespace ds
