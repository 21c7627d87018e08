#pragma once

#include "receipts/LayoutRecibo.h"

#include <QSqlDatabase>

namespace ds {
class DataSet;
}

// What the receipt printing reads: the settings row, and for each receipt
// its contract, its heading's document or payout line and its items. Every
// value is bound.

struct ConfiguracaoImpressao
{
    ConfiguracaoRecibo layout;
    QString modeloLocatario;        // CF_MODELORECIBOLOC
    QString modeloProprietario;     // CF_MODELORECIBOPRO
    QString codigoModeloLocatario;  // CF_MODELORECIBOLOCCOD
    QString codigoModeloProprietario;
    bool duasVias = false;          // CF_RECIBOSDUASVIAS "S"
    bool acentuacao = false;        // CF_RECIBOSACENTUACAO "C"
    QString impressora;             // CF_RECIBOSIMPRESSORA
    QString assuntoEmail;           // CF_EMAILASSUNTORECIBO
    QString mensagemEmail;          // CF_EMAILMENSAGEM
};
ConfiguracaoImpressao LerConfiguracaoImpressao(const QSqlDatabase &db);

ContratoImpressao LerContratoImpressao(const QSqlDatabase &db, int locacao);
// Tenant receipts: "DOCUMENTOS:  LOCATÁRIO - … PROPRIETÁRIO - …" in the kind
// of the tenant's first document (CNPJ, CPF, RG); empty without one.
QString LinhaDocumentos(const QSqlDatabase &db, int locacao);
// A second copy's line 11 for tenant receipts: "DOCUMENTOS:  LOCATÁRIO - "
// with the tenant's first document (CNPJ, CPF, RG), then "  PROPRIETÁRIO - "
// with the contract owner's, each side on its own; empty when neither has one.
QString LinhaDocumentosSegundaVia(const QSqlDatabase &db, int locacao);
// Owner receipts: the payout line from the contract, or from the owner's own
// record when the contract says so.
QString LinhaPagamento(const QSqlDatabase &db, int locacao, const QVariant &proprietario);
// The owner's CPF or CNPJ, masked; empty when the owner is not found.
QString DocumentoProprietario(const QSqlDatabase &db, const QVariant &proprietario);

// The receipt the header dataset stands on, with the item lines the item
// dataset shows: the receipts form keeps it filtered to the current receipt.
// The item cursor is put back.
ReciboImpressao LerReciboImpressao(const QSqlDatabase &db, const ds::DataSet &recibos, ds::DataSet &itens,
                                   bool proprietario);
// A settled receipt for its second copy: the row the receipt list (over
// the settled receipts' statement) stands on and its item rows. An owner
// receipt of a property reads the property by its code.
ReciboImpressao LerReciboSegundaVia(const QSqlDatabase &db, const ds::DataSet &recibos, ds::DataSet &itens,
                                    bool proprietario);
