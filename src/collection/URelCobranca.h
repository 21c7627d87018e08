#pragma once

#include "common/reports/URelPai.h"
#include "platform/core/Currency.h"
#include "platform/report/FonteDataSet.h"

#include <QSqlDatabase>

#include <array>
#include <memory>

class Cadeia;

// The kinds of the collection report: the title list, with each title's
// items, with the property's address, and with address and items.
enum class TipoRelCobranca { Sintetico, Analitico, ComEndereco, ComEnderecoAnalitico };

// "Cobrança Bancária": one line per title (landscape) with the nine money
// columns totalled at the end, each total taking only values above 0. The
// analytic kinds list under each title its items ("Detalhamento:"), read by
// the title's account and our-number; the address kinds name the property
// of the title's rental ("Imóvel:" alone for a title without one).
class TFrm_RelCobranca : public TFrm_RelPai
{
    Q_OBJECT

public:
    TFrm_RelCobranca(QObject *owner, TDM &dm, ds::DataSet &titulos, Cadeia &itens, TipoRelCobranca tipo);
    ~TFrm_RelCobranca() override;

    static constexpr int ColunasValor = 9;
    std::array<Currency, ColunasValor> Totais{};

    rel::Rotulo *LblImovel = nullptr;
    rel::Banda *BandaItens = nullptr;

private:
    void lerItens();
    void lerImovel();

    ds::DataSet &m_titulos;
    Cadeia &m_itens;
    QSqlDatabase m_db;
    std::unique_ptr<rel::FonteDataSet> m_fonteItens;
    std::array<rel::Rotulo *, ColunasValor> m_rotulosTotais{};
};
