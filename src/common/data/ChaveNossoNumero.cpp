/*
 * Builds the comparison key of an our-number twice, once in C++ for a value and once as SQL text
 * for a column. Both pad to LarguraNossoNumero, so a key made here can be compared directly with
 * the SQL expression.
 */
#include "common/data/ChaveNossoNumero.h"

#include <stdexcept>

QString ChaveNossoNumero(const QString &nossoNumero)
{
    const QString texto = nossoNumero.trimmed();
    // After trimming, 1 to 20 characters are accepted; an empty text would otherwise become a key
    // of twenty zeros.
    bool digitos = !texto.isEmpty() && texto.size() <= LarguraNossoNumero;
    // Compares with '0' and '9' instead of using QChar::isDigit, which also accepts the digits of
    // other scripts.
    for (const QChar c : texto)
        digitos = digitos && c >= u'0' && c <= u'9';
    if (!digitos)
        throw std::invalid_argument(QStringLiteral("Nosso número inválido: \"%1\"").arg(nossoNumero).toStdString());
    // "0015" gets sixteen zeros and "15" gets eighteen, so both give the same twenty characters.
    // With equal widths, text order is also numeric order.
    return texto.rightJustified(LarguraNossoNumero, u'0');
}

// The column is pasted into the SQL as it stands, so it must be a name written in the program,
// never typed input. Unlike ChaveNossoNumero, the expression does not check that the content is
// digits.
QString ChaveNossoNumeroSql(const QString &coluna)
{
    return QStringLiteral("LPAD(TRIM(%1), %2, '0')").arg(coluna).arg(LarguraNossoNumero);
}
