#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace ds {

// A decimal number kept as its digits, so that nothing passes through a double.
struct PartesDecimais
{
    bool negativo = false;
    QString inteiros;  // without leading zeros; empty for zero
    QString fracao;    // as written

    bool zero() const;
    // "-1234.5": the exact text the fields and the formats exchange.
    QString texto() const;
};

// An optional sign, digits and at most one `separador` with digits on either
// side ("-1234.5", "001", ".5", "7."); nullopt for anything else.
std::optional<PartesDecimais> SepararDecimal(QStringView texto, QChar separador);

} // namespace ds
