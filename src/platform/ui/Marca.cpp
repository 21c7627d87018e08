/*
 * Maps "a" and "r" to signs; other text comes back unchanged.
 */
#include "platform/ui/Marca.h"

QString SimboloMarca(const QString &letra)
{
    if (letra == QLatin1String("a"))
        return QStringLiteral("✓");
    if (letra == QLatin1String("r"))
        return QStringLiteral("✗");
    return letra;
}
