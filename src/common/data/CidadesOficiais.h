#pragma once

#include <QString>

class QSqlDatabase;

// The official city tables, only read: the IBGE municipal codes (NFS-e) and
// the tax authority's city codes (DIMOB).
namespace CidadesOficiais {

enum class Tabela { IBGE, Receita };

// The official name of a typed code; empty for a text that is no whole
// number or a code without a row.
QString NomeDoCodigo(const QSqlDatabase &db, Tabela tabela, const QString &codigo);

// The tax authority's code has four digits: a longer typed one keeps its first four.
inline constexpr int DigitosReceita = 4;

} // namespace CidadesOficiais
