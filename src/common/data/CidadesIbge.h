#pragma once

#include <QList>
#include <QString>

#include <optional>

class QSqlDatabase;

// The IBGE municipalities compiled into the program (IBGE's 2014 list, 5 570
// municipalities), and the first-start fill of the reference table
// CIDADE_IBGE with the cities' codes.
struct CidadeIbge
{
    QString codigo;  // seven digits
    QString nome;
    QString uf;
};

// Every municipality of the list, in code order.
const QList<CidadeIbge> &CidadesIbge();

// The municipality of a seven-digit code, if the list has it.
std::optional<CidadeIbge> CidadeIbgeDoCodigo(const QString &codigo);

// A name as the cities are matched: without accents, case, blanks or punctuation.
QString NomeComparavelIbge(const QString &nome);

struct PreenchimentoIbge
{
    int municipios = 0;  // rows inserted into CIDADE_IBGE
    int cidades = 0;     // cities that got their CI_CODIBGE
};

// When CIDADE_IBGE has no row: in one transaction, the list's rows as bound
// inserts (MUNICIPIO and IBGE the seven digits, CODIGO the first six, CIDADE,
// UF), then each city without CI_CODIBGE takes the code of the one row of its
// state whose name matches. A table with rows is left alone, and so is every
// city with a code typed (a municipality created after the list) or without
// a match. Two workstations starting together fill it once: the second one's
// inserts meet the first one's in the unique index and its transaction goes.
PreenchimentoIbge PreencherCidadesIbge(const QSqlDatabase &db);

// The compiled list, its lines "code<TAB>name<TAB>UF".
extern const char *const DadosCidadesIbge;
