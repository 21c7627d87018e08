#pragma once

#include "platform/core/Currency.h"
#include "platform/report/FonteDados.h"
#include "user_reports/AberturaRelatorios.h"

#include <QSqlDatabase>
#include <memory>
#include <optional>

// The opening of the sale receipts ("RECIBOS VENDAS", the catalogue's group
// "VENDAS") for one ledger entry: the sale alone, the buyer's entries (or
// the broker's), the sale's participants (or the broker's), the selected
// entry and one row of "Temporario - Campos" with ValorTotalComissao. The
// rows held in memory live as long as this.
struct RecibosVenda
{
    relusr::AberturaRelatorios abertura;
    std::unique_ptr<rel::FonteMemoria> participantes;
    std::unique_ptr<rel::FonteMemoria> selecionada;
    std::unique_ptr<rel::FonteMemoria> temporario;
};

inline const QString SqlVendasRecibo = QStringLiteral(
    "select VE.*, IM.IM_CODIGO, IM.IM_ENDERECO, IM.IM_PROPIETARIO, CL.CL_CODIGO, CL.CL_NOME, CL2.CL_CODIGO, CL2.CL_NOME, "
    "CL2.CL_TAXACONTRATO, CL2.CL_TAXAADM, CO.CO_CODIGO, CO.CO_NOME, CO.CO_COMISSAO, CASE WHEN VE.VE_ATIVA = 'N' THEN 'INATIVA' END AS "
    "SITUACAO, (AG.CO_NOME) as AGENCIADOR from VENDAS VE left outer join IMOVEIS IM on IM.IM_CODIGO = VE.VE_IMOVEL left outer join "
    "CLIENTES CL on CL.CL_CODIGO = VE.VE_COMPRADOR left outer join CLIENTES CL2 on CL2.CL_CODIGO = IM.IM_PROPIETARIO left outer join "
    "CORRETOR CO on CO.CO_CODIGO = VE.VE_CORRETOR left outer join CORRETOR AG on AG.CO_CODIGO = IM.IM_AGENCIADOR");

// `corretor`: the broker's receipt; none: the buyer's. `valorTotalComissao`
// is the paid minus the received commissions of the ledger screen.
std::unique_ptr<RecibosVenda> AbrirRecibosVenda(const QSqlDatabase &db, int venda, int lancamento, std::optional<int> corretor,
                                                Currency valorTotalComissao);
