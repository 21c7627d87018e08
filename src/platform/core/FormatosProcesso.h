#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// The program's own number, date and time formats, set for this process at
// start-up. The system's regional settings are never changed.
namespace FormatosProcesso {

inline constexpr int DecimaisMoeda = 2;

QString FormatoDataCurta();  // "dd/MM/yyyy"
QString FormatoHoraCurta();  // "HH:mm:ss"

// Numbers in pt-BR ("," decimal, "." thousands) for every QLocale of the
// process that is not given another locale.
void Definir();

QString DataCurta(const QDate &data);
QString HoraCurta(const QTime &hora);
QString DataHoraCurta(const QDateTime &dataHora);  // "dd/MM/yyyy HH:mm:ss"

} // namespace FormatosProcesso
