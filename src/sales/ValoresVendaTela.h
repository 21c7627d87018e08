#pragma once

#include <array>

// The amounts of a sale as its "Venda" page lists them: caption, amount and
// the amount's description. The registry edits them, the archive shows them.
struct ValorVendaTela
{
    const char *rotulo;
    const char *valor;
    const char *descricao;
};

inline constexpr std::array<ValorVendaTela, 7> ValoresVendaTela{{
    {"Valor no ato", "VE_ATO", "VE_DESCRATO"},
    {"Poupança", "VE_POUPANCA", "VE_DESCRPOUPANCA"},
    {"Reforço", "VE_REFORCO", "VE_DESCRREFORCO"},
    {"Chaves", "VE_CHAVES", "VE_DESCRCHAVES"},
    {"Financiamento", "VE_FINANCIAMENTO", "VE_DESCRFINANCIAMENTO"},
    {"Sinal", "VE_SINAL", "VE_DESCRSINAL"},
    {"Valor Venda", "VE_VALORTOTAL", "VE_DESCRVALORTOTAL"},
}};
