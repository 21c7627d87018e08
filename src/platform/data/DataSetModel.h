#pragma once

#include "platform/data/DataSource.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>

namespace ds {

// A grid's view of a dataset through a data source: one column per visible
// field (its display label as title), cells with the fields' display texts
// (get-text handlers included), alignment and text cells' whole text as their
// tooltip, typed text going through the
// fields' set-text. It follows the dataset's current row and is silent
// while the dataset's controls are disabled. Rows still held back in
// packets come as the view asks for more.
class DataSetModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit DataSetModel(DataSource *fonte, QObject *parent = nullptr);

    DataSource *dataSource() const { return m_fonte; }
    DataSet *dataSet() const { return m_fonte ? m_fonte->dataSet() : nullptr; }
    Field *fieldAt(int coluna) const { return m_colunas.value(coluna); }
    int columnOf(const Field *campo) const { return int(m_colunas.indexOf(campo)); }
    // The dataset's current row, -1 when there is none.
    int currentRow() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    // Columns taken again from the fields (after a field was shown or hidden).
    void recarregar();
    // This grid's own columns: the named fields in this order with these
    // titles (an empty title keeps the field's label); the dataset's fields
    // keep their labels and visibility for other screens. Empty: every
    // visible field.
    struct Coluna
    {
        QString campo;
        QString titulo;
    };
    void definirColunas(const QList<Coluna> &colunas);
    // The column the dataset is ordered by: title in red, cells on the
    // menu colour (besides the bold title every grid gives it).
    void destacarOrdem(bool destacar);
    // Only its title in red.
    void destacarTituloOrdem(bool destacar);
    // The mark column: this field's column, and any column titled with the
    // mark letter, shows its marks as signs, centred.
    void definirCampoMarca(const QString &campo);
    bool colunaDeMarca(int coluna) const;

signals:
    void currentRowChanged(int row);

private:
    void campoAlterado(Field *campo);
    QString tituloDaColuna(int coluna) const;

    QPointer<DataSource> m_fonte;
    QList<Field *> m_colunas;
    QList<Coluna> m_layout;
    QString m_campoMarca;
    int m_linhas = 0;
    bool m_buscando = false;
    bool m_destacarOrdem = false;
    bool m_destacarTituloOrdem = false;
};

} // namespace ds
