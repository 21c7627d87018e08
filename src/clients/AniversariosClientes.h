#pragma once

#include <QDate>
#include <QString>

class SqlQuery;

// The birthday list's query: clients born on a day between two dates, the
// year left aside. Days are compared as month × 100 + day, so an interval
// that crosses a month (15/01–10/02) or the year's end (20/12–10/01, listed
// from December) keeps every day in it; an interval of a year or more takes
// everyone with a birth date.
namespace AniversariosClientes {

// " Seleção": owners, tenants, everybody. "Clientes": every client, the
// active ones (no archive mark counts as active), the archived ones.
enum class Selecao { Proprietarios, Locatarios, Todos };
enum class Situacao { Todos, Ativos, ArquivoMorto };

// The statement over CLIENTES with the report's joins, with the parameters
// MD_INI and MD_FIM.
QString Sql(const QDate &inicio, const QDate &fim, Selecao selecao, Situacao situacao);
void DefinirParametros(SqlQuery &consulta, const QDate &inicio, const QDate &fim);

// The age the client completes on his first birthday on or after `inicio`
// (a birthday on 29/02 falls on 28/02 in other years).
int IdadeNoAniversario(const QDate &nascimento, const QDate &inicio);

} // namespace AniversariosClientes
