#include "platform/report/FonteDataSet.h"

#include "platform/data/DataSet.h"

namespace rel {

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

} // namespace rel
