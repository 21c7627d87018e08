#pragma once

#include "platform/report/Documento.h"
#include "receipts/relatorios/ExtratoProprietario.h"

#include <functional>

class TDM;
class TFrm_RecibosLocacoes;
namespace ds {
class DataSet;
}

// Owner statements sent by e-mail: one PDF per owner in the user's
// statement folder for the month, each listed in the e-mail centre's list
// ("RECIBO PRO") once written whole. A file is named after the owner's name
// and code, made safe for a file name, so two owners never share one.
namespace envio_extratos {

// The value of "Caminho" ([INSTALACAO] of the user's CONFIGURACAO, the
// executable's folder by default) + "relTemp_" + the user + "/" + "MM_YY"
// of the month "MM/YY".
QString PastaMes(const QString &mesRef);
QString NomeArquivo(const ExtratoProprietario &extrato);

struct Envio
{
    QSqlDatabase db;
    // The statement of one owner.
    std::function<rel::Documento(const ExtratoProprietario &)> gerar;
    // CE_CODIGO of the owner's row.
    std::function<QVariant(const ExtratoProprietario &, int ordem)> codigo;
    // The month of the folder ("MM/YY"); empty: each owner's own month.
    QString mesPasta;
    // Also delete "old_" + the file name beside it.
    bool apagarAntigo = false;
};

// Writes the PDFs and the rows into `lista` (the e-mail centre's list);
// owners whose PDF could not be written get no row and are named in one
// message.
void Gravar(const Envio &envio, const QList<ExtratoProprietario> &extratos, ds::DataSet &lista);

} // namespace envio_extratos

// The receipts form's "Enviar Extrato Proprietário (Retrato)...": the view
// switched to "Sintético" for good, a portrait statement per owner and the
// e-mail centre shown over them.
void EnviarExtratosProprietarios(TFrm_RecibosLocacoes &form, TDM &dm);
// Wires the form's statement e-mail and deposit list to the data module.
void LigarRelatoriosProprietarios(TFrm_RecibosLocacoes &form, TDM &dm);
// The portrait or landscape statement of the form's owner receipts, ordered
// by owner for the report and put back as they stood afterwards.
rel::Documento ExtratoDoFormulario(TFrm_RecibosLocacoes &form, TDM &dm, bool paisagem);
