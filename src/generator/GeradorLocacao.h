#pragma once

#include "documents/PessoasDocumento.h"

#include <QSqlDatabase>
#include <QString>

namespace ds {
class DataSet;
}

// The rental contract's document (kind "L"): one contract of the contracts'
// document list (the report module's cds_locacoesdoc) filled into the
// current copy of the template, parties, property, fees, closing and
// signatures included.
void PreencherLocacao(const ContextoDocumento &ctx, const ds::DataSet &contrato);

// The pieces the debt documents share with the contract.

// "@codigolocacao@" … "@seguroincendiovalorapolice@" of the list's current
// contract: dates in words, money texts ("0,00 (zero)" for none), long texts
// whole.
void PreencherDadosLocacao(const ContextoDocumento &ctx, const ds::DataSet &contrato);
// "@quantidadedemesesdocontrato@".
void PreencherMesesContrato(const ContextoDocumento &ctx, const ds::DataSet &contrato);
// The contract's secondary tenants' names as stored, by client code, joined
// by ", ".
QString LocatariosSecundarios(const QSqlDatabase &db, int locacao);
// The six placeholders of the contract's latest adjustment (the latest date;
// on one day the highest code), all empty when it was never adjusted.
void PreencherReajuste(const ContextoDocumento &ctx, int locacao);

// After the owner's texts: participants, tenant, guarantors (in the role
// given), property, fees, closing, the owner's and the tenant's signatures.
void PreencherPartesLocacao(const ContextoDocumento &ctx, const ds::DataSet &contrato, const PessoaDocumento &dono,
                            const PessoaDocumento &locatario, const PapelPessoa &fiador);
// The owner (CL_…_1) and the tenant (CL_…) of the list's current contract.
PessoaDocumento ProprietarioLocacao(const ds::DataSet &contrato);
PessoaDocumento LocatarioLocacao(const ds::DataSet &contrato);

// Registers the rental contract's and the debts' generators ("L", "D").
void RegistrarGeradoresLocacao();
