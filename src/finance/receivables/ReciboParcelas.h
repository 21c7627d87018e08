#pragma once

#include "documents/UPreencheDocumentos.h"
#include "finance/receivables/LadoConta.h"

#include <QVariant>

#include <functional>

// What an instalment receipt brings into the documents window. Receivables
// name the client as payer; payables the agency as payer and the supplier
// as issuer, with the supplier's address.
enum class OrigemRecibo {
    Registro,  // the registry's current instalment, as stored
    Parcela,   // the settlement tab: its value to settle and date
    Lote,      // the batch tab: the accumulated value and date
};

struct ReciboParcela
{
    // The row's fields by name: the instalment's, the account's and the
    // client's (supplier's) columns.
    std::function<QVariant(const QString &campo)> campo;
    QString nomeMostrado;  // the client (supplier) name the screen shows
    Currency valorTela;    // the tab's value to settle (Parcela, Lote)
    QDate dataTela;        // the tab's settlement date (Parcela, Lote)
    PessoaRecibo agencia;  // CF_NOMEIMOB and CF_CNPJ (payables)
};

namespace ds {
class DataSet;
}
// The agency as payer: CF_NOMEIMOB, a company, CF_CNPJ of the settings row.
PessoaRecibo AgenciaDoRecibo(const ds::DataSet &configuracoes);

DadosRecibo PreencherReciboParcela(const LadoConta &lado, OrigemRecibo origem, const ReciboParcela &r);
