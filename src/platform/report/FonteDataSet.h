#pragma once

#include "platform/report/FonteDados.h"

namespace ds {
class DataSet;
}

namespace rel {

// A client dataset as the rows of a report: its cursor moves as the bands
// print (so its data sources hear of every row), fields give their display
// text and label.
class FonteDataSet : public FonteDados
{
public:
    explicit FonteDataSet(ds::DataSet &dataSet);

    void primeiro() override;
    void proximo() override;
    bool fim() const override;
    QVariant valor(const QString &campo) const override;
    QString texto(const QString &campo) const override;
    QList<Campo> campos() const override;
    // Where the row stands: it is read in place when asked for.
    std::unique_ptr<LinhaGuardada> guardarLinha() const override;

private:
    ds::DataSet &m_dataSet;
};

} // namespace rel
