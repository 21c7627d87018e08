/*
 * Shows a dataset in a table and keeps the table's current row and the dataset's record in step in
 * both directions. Dataset moves arrive through seguirLinhaAtual and user picks through
 * linhaEscolhida, with m_seguindo keeping the first from setting off the second. Multi-selection
 * is held as bookmarks rather than row numbers, so restaurarSelecao can rebuild it after a model
 * reset. Widths, mark field and highlights are stored in the grid and can therefore be set before
 * there is a data source.
 */
#include "platform/ui/DbGrid.h"

#include "platform/ui/TratamentoErro.h"

#include <QHeaderView>
#include <QStyledItemDelegate>

namespace ds {

// Lets the row-painting hook style a cell.
class DelegadoGrade : public QStyledItemDelegate
{
public:
    explicit DelegadoGrade(DbGrid *grade)
        : QStyledItemDelegate(grade)
        , m_grade(grade)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem *opcao, const QModelIndex &indice) const override
    {
        QStyledItemDelegate::initStyleOption(opcao, indice);
        DataSet *ds = m_grade->m_modelo ? m_grade->m_modelo->dataSet() : nullptr;
        if (!m_grade->onDrawRow || !ds)
            return;
        // Starts from the cell's present look, so whatever the hook leaves alone is written back
        // unchanged.
        DbGrid::EstiloLinha estilo{opcao->backgroundBrush, opcao->palette.color(QPalette::Text), opcao->font};
        try {
            // Stays in scope during the hook call, while the fields read the painted row instead
            // of the current one.
            DataSet::LeituraLinha leitura(*ds, indice.row());
            m_grade->onDrawRow(*ds, indice.row(), estilo);
        } catch (...) {
            return;  // a painting hook that fails leaves the cell as it is, without a dialog per cell
        }
        opcao->backgroundBrush = estilo.fundo;
        opcao->palette.setColor(QPalette::Text, estilo.texto);
        opcao->font = estilo.fonte;
        if (estilo.selecao.isValid()) {
            opcao->palette.setColor(QPalette::Highlight, estilo.selecao);
            opcao->palette.setColor(QPalette::HighlightedText, Qt::white);
        }
    }

private:
    DbGrid *m_grade;
};

DbGrid::DbGrid(QWidget *parent)
    : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new DelegadoGrade(this));
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
        if (Field *f = fieldAt(coluna))
            emit titleClicked(f);
    });
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &indice) {
        Field *campo = fieldAt(indice.column());
        if (!campo)
            return;
        // The mark is toggled before cellClicked goes out, so its listeners already see the new
        // value.
        if (!m_campoMarca.isEmpty() && campo->name().compare(m_campoMarca, Qt::CaseInsensitive) == 0)
            alternarMarca(campo);
        emit cellClicked(campo);
    });
    connect(horizontalHeader(), &QHeaderView::sectionCountChanged, this, &DbGrid::aplicarLarguras);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &indice) {
        if (Field *campo = fieldAt(indice.column()))
            emit cellDoubleClicked(campo);
    });
}

void DbGrid::setDataSource(DataSource *fonte)
{
    DataSetModel *anterior = m_modelo;
    // setModel gives the view a new selection model and does not delete the old one. Both old
    // objects are kept aside here and deleted once the view has let go of them.
    QItemSelectionModel *selecaoAnterior = selectionModel();
    m_modelo = new DataSetModel(fonte, this);
    m_modelo->destacarOrdem(m_destacarOrdem);
    m_modelo->destacarTituloOrdem(m_destacarTituloOrdem);
    m_modelo->definirCampoMarca(m_campoMarca);
    setModel(m_modelo);
    delete selecaoAnterior;
    delete anterior;
    connect(m_modelo, &DataSetModel::currentRowChanged, this, &DbGrid::seguirLinhaAtual);
    // Connected after setModel, so the view's own reset, which clears the selection, runs before
    // restaurarSelecao selects the rows again.
    connect(m_modelo, &QAbstractItemModel::modelReset, this, &DbGrid::restaurarSelecao);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, &DbGrid::linhaEscolhida);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &DbGrid::selecaoAlterada);
    seguirLinhaAtual(m_modelo->currentRow());
}

void DbGrid::setMarkField(const QString &campo, const QString &marcado)
{
    m_campoMarca = campo;
    m_valorMarca = marcado;
    if (m_modelo)
        m_modelo->definirCampoMarca(campo);
}

void DbGrid::setFieldWidth(const QString &campo, int largura)
{
    m_larguras.insert(campo.toUpper(), largura);
    aplicarLarguras();
}

void DbGrid::aplicarLarguras()
{
    if (!m_modelo)
        return;
    for (int coluna = 0; coluna < m_modelo->columnCount(); ++coluna) {
        const Field *campo = fieldAt(coluna);
        // A column without a field is treated like a field with no stored width: it keeps the
        // width it has.
        const auto largura = campo ? m_larguras.constFind(campo->name().toUpper()) : m_larguras.cend();
        if (largura != m_larguras.cend())
            setColumnWidth(coluna, *largura);
    }
}

void DbGrid::setHighlightOrder(bool destacar)
{
    m_destacarOrdem = destacar;
    if (m_modelo)
        m_modelo->destacarOrdem(destacar);
}

void DbGrid::setHighlightOrderTitle(bool destacar)
{
    m_destacarTituloOrdem = destacar;
    if (m_modelo)
        m_modelo->destacarTituloOrdem(destacar);
}

void DbGrid::setMultiSelect(bool multi)
{
    m_multi = multi;
    // Picks made in the earlier mode are forgotten, in either direction of the change.
    m_marcados.clear();
    setSelectionMode(multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void DbGrid::seguirLinhaAtual(int linha)
{
    if (!m_modelo || linha < 0 || linha >= m_modelo->rowCount())
        return;
    // setCurrentIndex raises currentRowChanged, which runs linhaEscolhida; the flag makes that
    // return instead of moving the dataset again.
    m_seguindo = true;
    const int coluna = qMax(0, currentIndex().column());
    // With multi-selection only the current index moves, so following the dataset leaves the
    // picked rows alone. Otherwise the whole row replaces the selection.
    const auto comando = m_multi ? QItemSelectionModel::NoUpdate : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    selectionModel()->setCurrentIndex(m_modelo->index(linha, coluna), comando);
    m_seguindo = false;
}

void DbGrid::linhaEscolhida(const QModelIndex &atual)
{
    DataSet *ds = m_modelo ? m_modelo->dataSet() : nullptr;
    if (m_seguindo || !ds || !atual.isValid() || atual.row() == m_modelo->currentRow())
        return;
    try {
        // Record numbers count from 1 and rows from 0: picking row 4 asks for record 5.
        ds->setRecNo(atual.row() + 1);
    } catch (...) {
        TratarErro(std::current_exception());
    }
    // When the move failed or ended on another record, this brings the table back to the row the
    // dataset is really on.
    seguirLinhaAtual(m_modelo->currentRow());
}

void DbGrid::alternarMarca(Field *campo)
{
    DataSet *ds = campo->dataSet();
    try {
        ds->edit();
        // With the default mark, a null field becomes "a", and a field holding any value becomes
        // null.
        campo->setValue(campo->isNull() ? QVariant(m_valorMarca) : QVariant());
        ds->post();
    } catch (...) {
        TratarErro(std::current_exception());
    }
}

void DbGrid::selecaoAlterada(const QItemSelection &selecionados, const QItemSelection &desmarcados)
{
    DataSet *ds = m_modelo ? m_modelo->dataSet() : nullptr;
    if (!m_multi || !ds)
        return;
    for (const QModelIndex &i : desmarcados.indexes())
        m_marcados.removeAll(ds->bookmarkAt(i.row()));
    // The selection lists one index per cell, so a row of five columns comes up five times; the
    // contains test keeps a single bookmark for it. New picks go to the end, which gives the
    // user's order. A bookmark of 0 is not kept.
    for (const QModelIndex &i : selecionados.indexes()) {
        const Bookmark marca = ds->bookmarkAt(i.row());
        if (marca != 0 && !m_marcados.contains(marca))
            m_marcados << marca;
    }
}

// After the rows were reloaded or reordered, the picked rows that remain
// are selected again where they now stand.
void DbGrid::restaurarSelecao()
{
    DataSet *ds = m_modelo ? m_modelo->dataSet() : nullptr;
    if (!m_multi || !ds)
        return;
    // The reset clears the selection without raising selectionChanged, so m_marcados still holds
    // the earlier picks. The list is rebuilt from this copy, leaving out the bookmarks that no
    // longer have a row.
    const QList<Bookmark> marcados = m_marcados;
    m_marcados.clear();
    QItemSelection selecao;
    for (Bookmark marca : marcados) {
        const int linha = ds->rowOf(marca);
        if (linha >= 0) {
            m_marcados << marca;
            selecao.select(m_modelo->index(linha, 0), m_modelo->index(linha, m_modelo->columnCount() - 1));
        }
    }
    // select() runs selecaoAlterada, which edits m_marcados, so the pick order is saved before the
    // call and put back after it.
    const QList<Bookmark> ordem = m_marcados;
    selectionModel()->select(selecao, QItemSelectionModel::ClearAndSelect);
    m_marcados = ordem;
}

} // namespace ds
