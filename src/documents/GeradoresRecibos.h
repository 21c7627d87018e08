#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace ds {
class DataSet;
}

// What the receipts form hands the document generator, which registers
// under "TFrm_Documentos" and implements this. The receipts and their items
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
