/*
 * Presents a dataset to Qt's item views as a table whose rows are the visible records and whose
 * columns are fields. The data source's signals drive it: a change of the whole dataset rebuilds
 * columns and row count, a field change repaints the current row, a scroll only announces the new
 * current row. Cell values are not kept here; data() reads them on demand without moving the
 * cursor. Edits do go through the cursor: setData() moves to the row, asks the source for edit
 * mode and writes the field. m_linhas is the count last announced to the views, so it changes only
 * between matching begin and end calls.
 */
#include "platform/data/DataSetModel.h"
#include "platform/data/RotulosColunas.h"

#include "platform/ui/Marca.h"
#include "platform/ui/TratamentoErro.h"

#include <QFont>
#include <QGuiApplication>
#include <QPalette>

namespace ds {

DataSetModel::DataSetModel(DataSource *fonte, QObject *parent)
    : QAbstractTableModel(parent)
    , m_fonte(fonte)
{
    // No source: a grid detached from its data shows nothing.
    if (fonte) {
        // Ignored while fetchMore() runs: a reset would already raise m_linhas to the new total,
        // leaving no rows to announce as inserted and making the view drop its selection.
        connect(fonte, &DataSource::dataSetChanged, this, [this] {
            if (!m_buscando)
                recarregar();
        });
        // A reset discards the view's selection and open editor, so a state change that leaves an
        // active dataset with the same row count does not cause one.
        connect(fonte, &DataSource::stateChanged, this, [this] {
            if (!dataSet() || !dataSet()->isActive() || m_linhas != dataSet()->recordCount())
                recarregar();
        });
        connect(fonte, &DataSource::dataChanged, this, &DataSetModel::campoAlterado);
        connect(fonte, &DataSource::scrolled, this, [this] { emit currentRowChanged(currentRow()); });
        // m_colunas holds bare pointers to fields the dataset owns, so the list is rebuilt when
        // the dataset goes.
        connect(fonte, &DataSource::dataSetDestroyed, this, &DataSetModel::recarregar);
    }
    recarregar();
}

void DataSetModel::recarregar()
{
    beginResetModel();
    m_colunas.clear();
    m_linhas = 0;
    if (DataSet *ds = dataSet()) {
        for (Field *f : ds->fields()) {
            if (m_layout.isEmpty() && f->visible())
                m_colunas << f;
        }
        // A layout decides both order and presence: visible() is not consulted, and a name the
        // dataset lacks is skipped.
        for (const Coluna &c : std::as_const(m_layout))
            if (Field *f = ds->findField(c.campo))
                m_colunas << f;
        // A closed dataset still shows its columns, with no rows under them.
        m_linhas = ds->isActive() ? ds->recordCount() : 0;
    }
    endResetModel();
    // The reset cleared the views' current index, so the cursor's row is announced again.
    emit currentRowChanged(currentRow());
}

void DataSetModel::definirColunas(const QList<Coluna> &colunas)
{
    m_layout = colunas;
    recarregar();
}

void DataSetModel::destacarOrdem(bool destacar)
{
    m_destacarOrdem = destacar;
    recarregar();
}

void DataSetModel::destacarTituloOrdem(bool destacar)
{
    m_destacarTituloOrdem = destacar;
    recarregar();
}

void DataSetModel::definirCampoMarca(const QString &campo)
{
    m_campoMarca = campo;
    // Only the look changes, so header and cells are repainted without a reset. The checks keep
    // the ranges from ending at -1.
    if (!m_colunas.isEmpty()) {
        emit headerDataChanged(Qt::Horizontal, 0, int(m_colunas.size()) - 1);
        if (m_linhas > 0)
            emit dataChanged(index(0, 0), index(m_linhas - 1, int(m_colunas.size()) - 1));
    }
}

// The mark field's name wins, then a non-empty layout title, then the field's own label. A field
// labelled "a" but titled "Nome" in the layout is therefore not a mark column.
bool DataSetModel::colunaDeMarca(int coluna) const
{
    const Field *campo = m_colunas.value(coluna);
    if (!campo)
        return false;
    if (!m_campoMarca.isEmpty() && campo->name().compare(m_campoMarca, Qt::CaseInsensitive) == 0)
        return true;
    // Asked for every cell: the title is looked at where it lies, not copied.
    for (const Coluna &c : m_layout)
        if (c.campo == campo->name() && !c.titulo.isEmpty())
            return c.titulo == QLatin1String("a");
    return campo->displayLabel() == QLatin1String("a");
}

QString DataSetModel::tituloDaColuna(int coluna) const
{
    const Field *campo = m_colunas.at(coluna);
    QString titulo = campo->displayLabel();
    for (const Coluna &c : m_layout)
        if (c.campo == campo->name() && !c.titulo.isEmpty()) {
            titulo = c.titulo;
            break;
        }
    // A column titled with its own name takes the program's caption for it.
    if (titulo.compare(campo->name(), Qt::CaseInsensitive) == 0)
        if (const QString rotulo = RotulosColunas::Rotulo(campo->name()); !rotulo.isEmpty())
            return rotulo;
    return titulo;
}

// recNo() counts from 1 and gives 0 without a row, so the result is the view's row, or -1 for
// none.
int DataSetModel::currentRow() const
{
    const DataSet *ds = dataSet();
    return ds && ds->isActive() ? ds->recNo() - 1 : -1;
}

void DataSetModel::campoAlterado(Field *campo)
{
    const int linha = currentRow();
    if (!campo || linha < 0 || linha >= m_linhas || m_colunas.isEmpty())
        return;
    // The whole row is repainted, since other cells, such as calculated ones, may depend on the
    // changed field.
    emit dataChanged(index(linha, 0), index(linha, int(m_colunas.size()) - 1));
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_linhas;
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_colunas.size());
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    DataSet *ds = dataSet();
    // Checked against the live count, not m_linhas: with controls disabled the dataset may shrink
    // before the model hears of it.
    if (!ds || !index.isValid() || index.row() >= ds->recordCount() || index.column() >= m_colunas.size())
        return {};
    const Field *campo = m_colunas.at(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        try {
            // The field reads this row only while `leitura` lives, so the text must be taken
            // inside this block.
            DataSet::LeituraLinha leitura(*ds, index.row());
            if (role == Qt::DisplayRole && colunaDeMarca(index.column())) {
                // Any mark shows the check; the cross is the one other sign.
                const QString marca = campo->displayText();
                return marca.isEmpty() ? marca : SimboloMarca(marca == QLatin1String("r") ? marca : QStringLiteral("a"));
            }
            return role == Qt::DisplayRole ? campo->displayText() : campo->text();
        } catch (...) {
            // An exception must not escape into Qt's painting code; the cell is left blank
            // instead.
            TratarErro(std::current_exception());
            return {};
        }
    case Qt::ToolTipRole:
        // A text cut by its column can still be read whole.
        if (campo->type() != FieldType::String || colunaDeMarca(index.column()))
            return {};
        try {
            DataSet::LeituraLinha leitura(*ds, index.row());
            const QString texto = campo->displayText();
            return texto.isEmpty() ? QVariant() : QVariant(texto);
        } catch (...) {
            return {};
        }
    case Qt::TextAlignmentRole:
        return colunaDeMarca(index.column()) ? int(Qt::AlignCenter) : int(campo->alignment());
    case Qt::BackgroundRole:
        // The whole index text is compared with one name, so an order by "A;B" highlights neither
        // column.
        if (m_destacarOrdem && ds->indexFieldNames().compare(campo->name(), Qt::CaseInsensitive) == 0)
            return QGuiApplication::palette().color(QPalette::Button);
        return {};
    default:
        return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_colunas.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const Field *campo = m_colunas.at(section);
    if (role == Qt::DisplayRole)
        return SimboloMarca(tituloDaColuna(section));
    const bool ordem = dataSet() && dataSet()->indexFieldNames().compare(campo->name(), Qt::CaseInsensitive) == 0;
    if (role == Qt::FontRole && ordem) {
        QFont negrito;
        negrito.setBold(true);
        return negrito;
    }
    // The title of the ordering column is bold in any case; red needs either highlight flag, while
    // the cell background depends on m_destacarOrdem alone.
    if (role == Qt::ForegroundRole && ordem && (m_destacarOrdem || m_destacarTituloOrdem))
        return QColor(Qt::red);
    return {};
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    const DataSet *ds = dataSet();
    const Field *campo = m_colunas.value(index.column());
    if (ds && campo && !ds->readOnly() && !campo->readOnly() && campo->kind() != FieldKind::Calculated && m_fonte->autoEdit())
        f |= Qt::ItemIsEditable;
    return f;
}

bool DataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    DataSet *ds = dataSet();
    Field *campo = m_colunas.value(index.column());
    if (role != Qt::EditRole || !ds || !campo)
        return false;
    try {
        // Moving comes before edit() because it posts or cancels a row being changed. It is
        // skipped on the current row, so several cells can be changed before one post. View row 4
        // is record 5.
        if (index.row() != currentRow())
            ds->setRecNo(index.row() + 1);
        if (!m_fonte->edit())
            return false;
        campo->setText(value.toString());
        return true;
    } catch (...) {
        TratarErro(std::current_exception());
        return false;
    }
}

bool DataSetModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && dataSet() && dataSet()->isActive() && dataSet()->hasMoreRows();
}

void DataSetModel::fetchMore(const QModelIndex &parent)
{
    DataSet *ds = dataSet();
    if (parent.isValid() || !ds)
        return;
    // Must be cleared on both ways out; left set, later dataset changes would no longer reload the
    // model.
    m_buscando = true;
    try {
        ds->fetchMoreRows();
    } catch (...) {
        m_buscando = false;
        TratarErro(std::current_exception());
        return;
    }
    m_buscando = false;
    const int total = ds->recordCount();
    if (total > m_linhas) {
        // Inserting rather than resetting keeps the view's scroll position and selection. With 50
        // rows known and 80 now present, rows 50 to 79 are announced.
        beginInsertRows({}, m_linhas, total - 1);
        m_linhas = total;
        endInsertRows();
    }
}

} // namespace ds
