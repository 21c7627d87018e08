#pragma once

#include <QString>
#include <QStringView>
#include <QVarLengthArray>
#include <QVariant>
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
    // Rounded to `decimais` places, halves away from zero; the sign is kept.
    PartesDecimais arredondado(int decimais) const;
};

// Digits kept on the stack, for the routines that run for every cell of a grid.
using DigitosDecimais = QVarLengthArray<QChar, 48>;

// The digits `inteiros`.`fracao` rounded to `decimais` places, halves away
// from zero, appended to the two buffers: the integer digits without leading
// zeros (none for zero) and exactly `decimais` fraction digits.
void ArredondarDigitos(QStringView inteiros, QStringView fracao, int decimais, DigitosDecimais &inteirosSaida,
                       DigitosDecimais &fracaoSaida);

// An optional sign, digits and at most one `separador` with digits on either
// side ("-1234.5", "001", ".5", "7."); nullopt for anything else.
std::optional<PartesDecimais> SepararDecimal(QStringView texto, QChar separador);

// The same reading with the digits left where they are: views into `texto`,
// the integer digits without leading zeros.
struct VistaDecimal
{
    bool negativo = false;
    QStringView inteiros;
    QStringView fracao;
};
std::optional<VistaDecimal> DigitosDoDecimal(QStringView texto, QChar separador);

// True for the built-in integer and floating-point variant types.
bool EhNumeroVariant(const QVariant &v);

// The exact decimal text ("-1234.5") of a numeric value, never with an
// exponent: a Currency with its four decimals, a double with fifteen
// significant digits (the decimal it stands for: 0.1 + 0.2 is "0.3"); any
// other value as its text.
QString TextoDecimalDe(const QVariant &v);

} // namespace ds
