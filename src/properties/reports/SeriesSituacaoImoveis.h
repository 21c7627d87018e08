#pragma once

#include <QDate>
#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// The series of the property situation chart, as values the chart window
// draws: the status pie and the monthly lines over a period of calendar
// months. Everything is counted here from rows read once, never by one
// statement per month.
namespace situacao_grafico {

// A slice of the pie: the status letter, its word and how many properties.
struct Fatia
{
    QString status;
    QString texto;
    int quantidade = 0;
};

// One point of a monthly line: the month as "MM/YY" and its value.
struct Ponto
{
    QString mes;
    int valor = 0;
    bool operator==(const Ponto &) const = default;
};

// What the pie counts: properties offered for rent, for sale, or all.
enum class Oferta { Locacao, Venda, Ambos };

// "DISPONÍVEL", "LOCADO", "RESERVADO", "NÃO OFERTA", "VENDIDO"; empty for
// any other letter.
QString TextoStatus(const QString &status);

// The pie over every row of IMOVEIS (archived and inactive included), one
// slice per status.
QList<Fatia> LerSituacao(const QSqlDatabase &db, Oferta oferta);

// The calendar months charted, both ends included (first days of month).
struct Periodo
{
    QDate inicio;
    QDate fim;
};

// A rental's dates as the counts need them.
struct Vigencia
{
    QDate inicio;          // LO_DATAINICIOCONTR
    QDate fim;             // LO_DATAFIMLOCACAO, null while running
    bool arquivada = false;  // LO_EXCLUIDA = 'S' (no mark: not archived)
};

// Every rental's dates, in one statement.
QList<Vigencia> LerVigencias(const QSqlDatabase &db);
// The month of the earliest start of a rental; none without rentals.
std::optional<QDate> PrimeiroMesLocacao(const QList<Vigencia> &vigencias);

// Rentals started (or ended) in each month of the period, archived ones
// included: months between the first and the last month with a rental get
// a point, 0 where none; the months before and after get no point.
QList<Ponto> NovasPorMes(const QList<Vigencia> &vigencias, const Periodo &periodo);
QList<Ponto> EncerradasPorMes(const QList<Vigencia> &vigencias, const Periodo &periodo);
// For every month of the period, the rentals started by its first day and
// not ended before its last day; archived ones only when `arquivoMorto`.
QList<Ponto> AtivasPorMes(const QList<Vigencia> &vigencias, const Periodo &periodo, bool arquivoMorto);

// The counts recorded once a month in OFERTAIMOVEIS: 1 properties available
// for sale, 2 for rent, 3 the portfolio; by code, then by "MM/YY".
using Ofertas = QMap<int, QMap<QString, int>>;
Ofertas LerOfertas(const QSqlDatabase &db, const Periodo &periodo);
// One point per month of the period, 0 for a month without a row.
QList<Ponto> OfertasPorMes(const Ofertas &ofertas, int codigo, const Periodo &periodo);

} // namespace situacao_grafico
