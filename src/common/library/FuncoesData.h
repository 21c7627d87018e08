#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// Dates, reference months and national holidays. Date texts use "/" as the
// separator and the short format dd/MM/yyyy, which the program fixes at
// start. A null QDate is the empty date. Today comes from Relogio.

// "05-Mar-2024" (English month abbreviation), without quotes: callers put it
// between single quotes in the SQL text. A null date gives an empty text.
QString DataParaSQL(const QDate &data);
// The number with "0" in front up to `digitos` characters; a longer text
// comes back whole.
QString ZerosEsquerda(qint64 valor, int digitos);
QDate UltimoDiaMes(const QDate &data);
// Keeps the time of day.
QDateTime UltimoDiaMes(const QDateTime &dataHora);
int CalculaIdade(const QDate &nascimento, const QDate &referencia);
// "H" today, "P" the first day of the current month, "U" its last day (any
// case), as dd/MM/yyyy; any other code gives an empty text.
QString DataPadrao(const QString &codigo);
// "DIA" and "MES" with two digits, "ANO" the year. Any other part, or a null
// date, throws std::invalid_argument.
QString ParteData(const QString &parte, const QDate &data);
bool AnoBissexto(int ano);

// The Portuguese name of the month written at positions 4-5 of a
// "dd/mm/yyyy" text; throws std::invalid_argument when it is not 01-12
// (and so do the dates in words below).
QString NomeMes(const QString &dataTexto);
// "05 de Março de 2024"; an empty text gives an empty text.
QString DataPorExtenso(const QString &dataTexto);
// "Aos 05 dias do mês de Março de 2024"; an empty text gives an empty text.
QString DataPorExtensoAos(const QString &dataTexto);

// A typed date by its length: "dd/mm/yyyy", "mm/yyyy", "mm/yy" (20yy) or a
// day "dd" must be a real date; a text of any other length passes.
bool DataValida(const QString &texto);
// Pads a typed d/m/yyyy to dd/mm/yyyy ("1/2/2024" → "01/02/2024",
// "01/2" → "01/02").
QString CompletaData(const QString &texto);

// Reference months "MM/YY". The null date gives "0".
QString DataParaReferencia(const QDate &data);
// The first day of a reference month "MM/YY" (20YY); a null date when the
// text is not one.
QDate PrimeiroDiaReferencia(const QString &referencia);
// What the user typed ("3", "0324", "03/", "3/2024") as a reference month;
// today's month when it is not one.
QString NormalizaReferencia(const QString &digitado);
// The next and the previous month, year turning over ("12/99" → "01/00",
// "01/00" → "12/99"). The month is not checked ("13/24" → "14/24"); a text
// whose month or year is not a number comes back unchanged.
QString ProximaReferencia(const QString &referencia);
QString ReferenciaAnterior(const QString &referencia);

// Easter Sunday (Gregorian calendar).
QDate DataPascoa(int ano);
// National holidays: the fixed ones, Carnival Tuesday, Good Friday, Easter
// and Corpus Christi, and 20 November from 2024 on.
bool EhFeriado(const QDate &data);
// Neither a holiday nor a Sunday; a Saturday counts when `sabadoConta`.
bool EhDiaUtil(const QDate &data, bool sabadoConta);
// The first working day (Saturdays not counting) on or after the date, and
// the last one on or before it.
QDate ProximoDiaUtil(const QDate &data);
QDate DiaUtilAnterior(const QDate &data);
