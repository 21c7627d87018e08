#pragma once

#include "user_reports/AberturaRelatorios.h"

#include <QString>
#include <functional>
#include <optional>

namespace ds {
class DataSet;
}

// What the receipts form hands the document generator and the report
// generator, which register under "TFrm_Documentos" and
// "TFrm_GeradorRelatorios" and implement these. The receipts and their items
// are the form's in-memory datasets.

class GeradorDocumentosRecibos
{
public:
    // The contract choice of the receipt run.
    enum class Selecao { Selecionada, Todas, Filtradas };

    virtual ~GeradorDocumentosRecibos() = default;
    // Narrows the form's items to its current receipt; a run over the
    // receipts calls it on each one.
    std::function<void()> FiltrarItens;
    // The receipts on the Word template with this code, generated at once.
    // With Selecionada the contract field holds `locacao` and is read-only.
    virtual void GerarRecibos(const QString &codigoModelo, ds::DataSet &recibos, ds::DataSet &itens, Selecao selecao,
                              int locacao) = 0;
    // The templates for debit data, shown modally for the receipt's contract
    // (read-only).
    virtual void DocumentoDebito(ds::DataSet &recibos, ds::DataSet &itens, int locacao) = 0;
};

class GeradorRelatoriosRecibos
{
public:
    // The contract, property and client a personalised receipt narrows the
    // report's datasets to.
    using Restricao = relusr::Restricao;

    virtual ~GeradorRelatoriosRecibos() = default;
    // Shown modally over the group's templates. While a report walks the
    // receipts, `restricao` gives the narrowing of the current one, or none.
    virtual void ExibirRecibos(const QString &grupo, ds::DataSet &recibos, ds::DataSet &itens,
                               const std::function<std::optional<Restricao>()> &restricao) = 0;
};
