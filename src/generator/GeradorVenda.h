#pragma once

#include "documents/PessoasDocumento.h"

#include <QSqlDatabase>
#include <QVector>

namespace ds {
class DataSet;
}

// The sale's document (kind "V"): one sale of the report module's
// cds_vendasdoc filled into the current copy of the template: the sale's
// values, owner, co-owners, buyer and secondary buyers, property, fees,
// closing and signatures, documents as stored (digits).
void PreencherVenda(const ContextoDocumento &ctx, const ds::DataSet &venda);

// "@codigovenda@" … "@observacoes@": money texts, an empty payment part as
// the empty text, a null commission as "0,00 (zero)".
void PreencherDadosVenda(const ContextoDocumento &ctx, const ds::DataSet &venda);

// The sale's secondary buyers by client code, their residential city.
QVector<PessoaDocumento> LerCompradoresSecundarios(const QSqlDatabase &db, int venda);

// Registers the sale generator ("V").
void RegistrarGeradorVenda();
