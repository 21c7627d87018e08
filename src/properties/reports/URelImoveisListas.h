#pragma once

#include "common/reports/URelPai.h"

// The property list reports of the report filter, over the report dataset
// in its order, each ending with the record count:
// - Imoveis (`TFrm_RelImoveis`): type, code, owner, address, city, rent,
//   bedrooms, phones, district, sale value, offer; "Ocultar Proprietário"
//   shows the reference and the condominium in the owner's and phones' place.
// - OfertaVendas (`TFrm_RelOfertaImoveisVendas`): the simplified sale list.
// - Agenciador (`TFrm_RelImoveisAgenciador`): as Imoveis, a group per agent
//   ("Agenciador:", "Quantidade:"), a new page after each group.
// - AgenciadorCaptacao (`TFrm_RelImoveisAgenciadorCaptacao`): the agents'
//   captures, a group and a new page per agent.
// - Simplificado (`TFrm_RelImoveisSimplificado`): two lines and the memos.
// - VendedorAgenciador (`TFrm_RelImoveisVendedorAgenciador`): seller, agent,
//   value and validity, and "Valor Total" of the values above zero.
class TFrm_RelImoveisLista : public TFrm_RelPai
{
    Q_OBJECT

public:
    enum Modelo { Imoveis, OfertaVendas, Agenciador, AgenciadorCaptacao, Simplificado, VendedorAgenciador };

    TFrm_RelImoveisLista(QObject *owner, TDM &dm, Modelo modelo, bool ocultarProprietario = false);

    // The sum "Valor Total" prints (VendedorAgenciador), in the last print.
    Currency ValorTotal() const { return m_total; }

private:
    void SomarTotal();

    Modelo m_modelo;
    Currency m_total;
    rel::Rotulo *m_lblTotal = nullptr;
};
