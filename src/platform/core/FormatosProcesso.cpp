/*
 * Turns dates and times into text by two fixed patterns, so the default locale set in Definir does
 * not change their order.
 */
#include "platform/core/FormatosProcesso.h"

#include <QLocale>

namespace FormatosProcesso {

QString FormatoDataCurta()
{
    return QStringLiteral("dd/MM/yyyy");
}

QString FormatoHoraCurta()
{
    return QStringLiteral("HH:mm:ss");
}

void Definir()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

// An invalid date gives an empty text.
QString DataCurta(const QDate &data)
{
    return data.toString(FormatoDataCurta());
}

QString HoraCurta(const QTime &hora)
{
    return hora.toString(FormatoHoraCurta());
}

QString DataHoraCurta(const QDateTime &dataHora)
{
    return dataHora.toString(FormatoDataCurta() + u' ' + FormatoHoraCurta());
}

} // namespace FormatosProcesso
