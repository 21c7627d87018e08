/*
 * Presents a dataset as report rows by moving its own cursor. A kept row stores a position and a
 * bookmark instead of values; each read finds the row again and asks the field for its value or
 * text there, leaving the cursor alone.
 */
#include "platform/report/FonteDataSet.h"

#include "platform/data/DataSet.h"

namespace rel {
namespace {

// A row of the dataset read where it lies, without moving the cursor (its
// calculated fields as they were worked out when the cursor was on it).
class LinhaDoDataSet : public LinhaGuardada
{
public:
    LinhaDoDataSet(ds::DataSet &dataSet, int linha)
        : m_dataSet(dataSet)
        , m_linha(linha)
        , m_marca(dataSet.bookmarkAt(linha))
    {
    }

    bool tem(const QString &campo) const override { return m_dataSet.findField(campo) != nullptr; }
    QVariant valor(const QString &campo) const override
    {
        return ler<QVariant>(campo, [](const ds::Field &f) { return f.value(); });
    }
    QString texto(const QString &campo) const override
    {
        return ler<QString>(campo, [](const ds::Field &f) { return f.displayText(); });
    }

private:
    template<class Valor, class Leitura>
    Valor ler(const QString &campo, Leitura leitura) const
    {
        const ds::Field *f = m_dataSet.findField(campo);
        if (!f)
            return {};
        // Must live until `leitura` has returned, so the field is read on the kept row and not on
        // the cursor's.
        const ds::DataSet::LeituraLinha naLinha(m_dataSet, linha());
        return leitura(*f);
    }

    // Where the row is now (-1: gone, its fields read empty).
    int linha() const
    {
        // The remembered position is tried first; rowOf is needed only when another row now stands
        // there.
        return m_dataSet.bookmarkAt(m_linha) == m_marca ? m_linha : m_dataSet.rowOf(m_marca);
    }

    // A reference: the dataset must outlive every row kept from it.
    ds::DataSet &m_dataSet;
    int m_linha;
    ds::Bookmark m_marca;
};

} // namespace

FonteDataSet::FonteDataSet(ds::DataSet &dataSet)
    : m_dataSet(dataSet)
{
}

void FonteDataSet::primeiro()
{
    if (m_dataSet.isActive())
        m_dataSet.first();
}

void FonteDataSet::proximo()
{
    m_dataSet.next();
}

bool FonteDataSet::fim() const
{
    // A closed dataset counts as finished, so a report over it prints no rows.
    return !m_dataSet.isActive() || m_dataSet.eof();
}

QVariant FonteDataSet::valor(const QString &campo) const
{
    const ds::Field *f = m_dataSet.findField(campo);
    return f && !fim() ? f->value() : QVariant();
}

QString FonteDataSet::texto(const QString &campo) const
{
    const ds::Field *f = m_dataSet.findField(campo);
    return f && !fim() ? f->displayText() : QString();
}

QList<Campo> FonteDataSet::campos() const
{
    QList<Campo> lista;
    for (const ds::Field *f : m_dataSet.fields())
        lista.append({f->name(), f->displayLabel(), f->type()});
    return lista;
}

std::unique_ptr<LinhaGuardada> FonteDataSet::guardarLinha() const
{
    if (fim())
        return FonteDados::guardarLinha();
    // recNo counts from 1, row positions from 0.
    return std::make_unique<LinhaDoDataSet>(m_dataSet, m_dataSet.recNo() - 1);
}

} // namespace rel
