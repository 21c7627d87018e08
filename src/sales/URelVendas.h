#pragma once

#include "common/reports/URelPai.h"
#include "platform/core/Currency.h"

#include <QStringList>
#include <vector>

namespace ds {
class DataSet;
}

// The sales reports of the report filter over the report dataset's rows:
// with values, with payment forms, and the simplified seller and agent
// list share one frame, each a table of columns; the totals add the
// positive values only.
class TFrm_RelVendas : public TFrm_RelPai
{
    Q_OBJECT

public:
    enum class Modelo { Valores, FormasPagamento, VendedorAgenciador };

    TFrm_RelVendas(QObject *owner, TDM &dm, ds::DataSet &vendas, Modelo modelo);

    // The sums printed in the summary, by field.
    std::vector<std::pair<QString, Currency>> Totais;

private:
    ds::DataSet &m_vendas;
};

// The complete seller and agent report: blocks by property agency and sale
// month (a page each when asked), with block and grand sums.
class TFrm_RelVendasVendedorAgenciadorCompleto : public TFrm_RelPai
{
    Q_OBJECT

public:
    TFrm_RelVendasVendedorAgenciadorCompleto(QObject *owner, TDM &dm, ds::DataSet &vendas, bool pularPagina);

    Currency ComissaoBloco, ValorBloco, ComissaoGeral, ValorGeral;
    int RegistrosGeral = 0;

private:
    ds::DataSet &m_vendas;
};
