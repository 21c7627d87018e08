#pragma once

#include "platform/core/Currency.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

// Money in a document: "1.234,56 (um mil, duzentos e trinta e quatro reais e
// cinqüenta e seis centavos)". Null and zero both read "0,00 (zero)".
QString TextoDinheiro(std::optional<Currency> valor);

// The percentage text of a property's fee ("LOCACAO", "VENDA", "CONTRATO" or
// "13"), taken from the property, from its owner or from the agency's settings
// by who sets the property's rates: 10 gives "10,00% (dez por cento)", 8,5
// "8,50% (oito vírgula cinqüenta por cento)". A null rate reads as zero; a
// property that does not exist gives "0,00 (zero)"; any other fee kind the
// empty text. Database errors pass on to the caller.
QString TextoTaxaComissao(const QSqlDatabase &db, const QString &tipoTaxa, int codigoImovel);

struct ContextoDocumento;
namespace ds {
class DataSet;
}

// Where a record list keeps the property's district city and its owner.
struct ColunasImovel
{
    QString cidade = QStringLiteral("CI_NOME_4");
    QString estado = QStringLiteral("CI_ESTADO_4");
    QString sufixoProprietario = QStringLiteral("_1");
};

// Who holds the property's tax: the property's own holder (IM_IPTU_TITULAR
// "O": IM_IPTU_NOMETITULAR, IM_IPTU_CPFCNPJ), else its owner (the list's
// CL_NOME, CL_CNPJ or else CL_CPF with `sufixoProprietario`, as shown).
struct TitularIptu
{
    QString nome, documento;
};
TitularIptu TitularIptuDaLinha(const ds::DataSet &lista, const QString &sufixoProprietario);

// The property's placeholders ("@codigoimovel@" … "@valorparavenda@") from
// the record list's current row, in their fixed order. The IPTU holder is the
// owner unless IM_IPTU_TITULAR is "O"; the owner's CNPJ is shown when one is
// stored, else the CPF.
void PreencherImovel(const ContextoDocumento &ctx, const ds::DataSet &lista, const ColunasImovel &colunas = {});
// "@taxacontratolocacao@", "@taxa13@", "@taxacomissaovenda@",
// "@taxacomissaolocacao@" of the property; with `prefixo` "imovel_" the
// visit documents' "@imovel_taxa13@" and its siblings.
void PreencherTaxas(const ContextoDocumento &ctx, int imovel, const QString &prefixo = {});
// "@dataatual@" in words, "@horaatual@", "@cidade@" (the agency's city).
void PreencherFechamento(const ContextoDocumento &ctx);
