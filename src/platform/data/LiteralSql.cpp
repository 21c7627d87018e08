/*
 * Wraps a text in single quotes after doubling those inside.
 */
#include "platform/data/LiteralSql.h"

namespace ds {

QString LiteralSql(const QString &texto)
{
    return u'\'' + QString(texto).replace(u'\'', QStringLiteral("''")) + u'\'';
}

} // namespace ds
