#pragma once

#include "platform/data/DataSetModel.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QTableView>
#include <functional>

namespace ds {

// A grid over a data source: whole-row selection following the dataset's
// current row (and moving it when the user picks a row), title, cell and
// double clicks as signals, an optional mark column toggled by a click,
// a row-painting hook and, when asked for, Ctrl multi-selection kept as
// bookmarks.
class DbGrid : public QTableView
{
    Q_OBJECT

public:
    struct EstiloLinha
    {
        QBrush fundo;
        QColor texto;
        QFont fonte;
        // When valid, a selected cell is filled with it and written in white.
        QColor selecao = {};
    };
    // Called for each cell painted, with the dataset's fields reading that row.
    using PintarLinha = std::function<void(DataSet &, int linha, EstiloLinha &)>;

    explicit DbGrid(QWidget *parent = nullptr);

    void setDataSource(DataSource *fonte);
    DataSource *dataSource() const { return m_modelo ? m_modelo->dataSource() : nullptr; }
    DataSetModel *modelo() const { return m_modelo; }
    // The column's field, for screens that size or hide columns.
    Field *fieldAt(int coluna) const { return m_modelo ? m_modelo->fieldAt(coluna) : nullptr; }

    // A click on this field's cell writes `marcado` into an empty one and
    // clears a marked one (edit, write, post); the cell shows a check.
    void setMarkField(const QString &campo, const QString &marcado = QStringLiteral("a"));
    QString markField() const { return m_campoMarca; }

    // The width of the field's column, kept while the dataset closes and
    // opens again (its columns go and come back with it), so it may be set
    // before the dataset is first opened.
    void setFieldWidth(const QString &campo, int largura);

    // The ordering column stands out: red title, cells on the menu colour.
    void setHighlightOrder(bool destacar);
    // Only the ordering column's title is red.
    void setHighlightOrderTitle(bool destacar);

    void setMultiSelect(bool multi);
    bool multiSelect() const { return m_multi; }
    // Selected rows in the order the user picked them.
    QList<Bookmark> selectedBookmarks() const { return m_marcados; }

    PintarLinha onDrawRow;

signals:
    void titleClicked(ds::Field *field);
    void cellClicked(ds::Field *field);
    void cellDoubleClicked(ds::Field *field);

private:
    friend class DelegadoGrade;
    void seguirLinhaAtual(int linha);
    void linhaEscolhida(const QModelIndex &atual);
    void alternarMarca(Field *campo);
    void selecaoAlterada(const QItemSelection &selecionados, const QItemSelection &desmarcados);
    void restaurarSelecao();
    void aplicarLarguras();

    DataSetModel *m_modelo = nullptr;
    QString m_campoMarca;
    QString m_valorMarca;
    bool m_multi = false;
    bool m_destacarOrdem = false;
    bool m_destacarTituloOrdem = false;
    bool m_seguindo = false;
    QList<Bookmark> m_marcados;
    QHash<QString, int> m_larguras;  // by field name, upper case
};

} // namespace ds
