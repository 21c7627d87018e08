#pragma once

#include "generator/ExecucaoGeracao.h"

#include <QSqlDatabase>
#include <QString>

namespace ds {
class DataSet;
}

// The visit's document (kind "S"): one visit of the report module's
// cds_docvisitas filled into the current copy of the template: the visit,
// the visitor as the visit recorded him, the visited property with its fees,
// and the closing. "#imoveis#" receives the visited property's block.
void PreencherVisita(const ContextoDocumento &ctx, const ds::DataSet &visita);

// The words of a visit's codes; an unknown or empty code gives the empty
// text.
QString SituacaoVisita(const QString &codigo);
QString GarantiaVisita(const QString &codigo);
QString TipoClienteVisita(const QString &codigo);

// The prospect mode of the visit documents: one document for the prospect of
// the current row of `interessado` (INTERESSADOS), listing the properties
// selected for him over the first "#imoveis#".
void PreencherVisitaInteressado(const ContextoDocumento &ctx, const ds::DataSet &interessado);
// How many properties are selected for the prospect.
int ImoveisSelecionados(const QSqlDatabase &db, int interessado);
// The run of the prospect mode: named "SG - Interessado 0012 - name.docx",
// kept under the prospect's code and key 0 without a generated-document row.
GeradorDocumento GeradorInteressado();
inline const QString SemImoveisSelecionados = QStringLiteral("Não existem imóveis selecionados para este interessado.");

// Registers the visit generator ("S").
void RegistrarGeradorVisita();
