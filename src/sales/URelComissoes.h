#pragma once

#include "common/reports/URelPai.h"
#include "platform/data/MemDataSet.h"
#include "sales/ControleComissoes.h"
#include "sales/QuitacaoComissoes.h"

#include <memory>

// "Vendas - Minhas Comissões": the sales the commission control lists for
// one broker, as they stand there, with the last movement of the broker on
// each sale and the three totals.
class TFrm_relCorretorComissoesPendentes : public TFrm_RelPai
{
    Q_OBJECT

public:
    TFrm_relCorretorComissoesPendentes(QObject *owner, TDM &dm, const CorretorComissao &corretor, const std::vector<VendaComissao> &vendas,
                                       bool somentePositiva, const QString &periodo);
    ~TFrm_relCorretorComissoesPendentes() override;

    TotaisComissoes Totais;

private:
    ds::MemDataSet m_linhas;
};

// "Comissões - Comprovante de Pagamento": two identical copies side by side
// on a landscape page; a preview of an unpaid run says so in red.
class TFrm_relCorretorComprovanteComissao : public TFrm_RelPaiSimples
{
    Q_OBJECT

public:
    TFrm_relCorretorComprovanteComissao(QObject *owner, TDM &dm, const CorretorQuitacao &corretor, const std::vector<LinhaQuitacao> &linhas,
                                        const DivisaoComissao &divisao, const QString &agencia, bool previa);
    ~TFrm_relCorretorComprovanteComissao() override;

private:
    ds::MemDataSet m_linhas;
};
