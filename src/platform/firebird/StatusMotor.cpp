/*
 * Turns an engine status vector into one line of text, one fb_interpret call for each message.
 */
#include "platform/firebird/StatusMotor.h"

#include <QStringList>

QString TextoStatusMotor(const ISC_STATUS *status)
{
    QStringList partes;
    char buffer[1024];
    const ISC_STATUS *p = status;
    while (fb_interpret(buffer, sizeof buffer, &p) > 0)
        partes << QString::fromLocal8Bit(buffer);
    return partes.join(QStringLiteral(" - "));
}
