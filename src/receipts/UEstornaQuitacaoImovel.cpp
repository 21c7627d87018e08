/*
 * Configures the settlement-history window for receipts tied to a property. A constant supplies
 * datasets, columns and texts to the base class, which does the listing and reversing, while the
 * override here changes what "Todas" lists. On destruction the registry's own receipts list is
 * reopened to reflect reversals.
 */
#include "receipts/UEstornaQuitacaoImovel.h"

#include "common/data/Cadeia.h"
#include "common/data/UDMSearch.h"
#include "common/data/UDM_2.h"
#include "contracts/reajustes/SelecaoLocacao.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Initialised by position, so the order must follow Definicao; two swapped texts would still
// compile. The "Filtradas" mode is left out, and the items dataset is the one the owner window
// uses too.
const TFrm_EstornaQuitacao::Definicao Imovel{
    "Frm_EstornaQuitacaoImovel",
    "QUITAÇÕES DOS RECIBOS DE IMÓVEIS - Histórico",
    "Histórico de Quitações dos Recibos de Imóveis",
    EstornoRecibos::Origem::HistoricoImovel,
    &TDMSearch::cds_estReciboImovel,
    &TDMSearch::cds_DReProEstorno,
    "PDRP_RECIBO",
    "RP_CODIGO",
    "RP_IMOVEL",
    "US_OPESTPROPRIETARIOS",
    "Imóvel",
    "Imóveis",
    {SelecaoLocacao::Selecionada, SelecaoLocacao::Todas},
    "Código do imóvel inválido. Por favor, informe um código válido.",
    "Erro (Código do imóvel)",
    "Imóvel informado não possui nenhuma quitação para exibir.",
    "Atenção (Código de imóvel)",
    &TDMSearch::cds_procura_imovel_reciboEstorno,
    "IMÓVEIS COM RECIBOS A ESTORNAR - Consulta",
    "IM_CODIGO",
    {{"RP_CODIGO", "Rec."}, {"RP_IMOVEL", "Imóvel", Qt::AlignCenter}, {"IM_ENDERECO", "Endereço"}, {"NOMEPROPRIETARIODIMOB", "Proprietário"},
     {"RP_MESREF", "Mês/Ref"}, {"RP_DATAPGTO", "Pgto"}, {"RP_VALORPAGO", "Valor Pago"}, {"RP_OBS", "Obs"}},
    {{"DRP_DESCRICAO", "Descrição"}, {"DRP_MESREF", "Mes/Ref"}, {"DRP_VALOR", "Valor"}, {"DRP_VENCIMENTO", "Vencimento"},
     {"DRP_VALORPAGO", "Valor Pago"}},
};

} // namespace

// The two pointers are further names for the base's code field and button, renamed here; the
// tooltip replaces the one the base set.
TFrm_EstornaQuitacaoImovel::TFrm_EstornaQuitacaoImovel(QWidget *dono, TDMSearch &busca, const QSqlDatabase &db)
    : TFrm_EstornaQuitacao(dono, busca, db, Imovel)
    , EdtImovel(EdtCodigo)
    , BtnImovel(BtnCodigo)
{
    EdtImovel->setObjectName(QStringLiteral("EdtImovel"));
    BtnImovel->setObjectName(QStringLiteral("BtnImovel"));
    EdtImovel->setToolTip(QStringLiteral("Informe o código do imóvel"));
    m_topo->addStretch();
    EdtImovel->setFocus();
}

TFrm_EstornaQuitacaoImovel::~TFrm_EstornaQuitacaoImovel()
{
    m_lista->restaurarBase();
    // The registry's list of the property's receipts shows what was reversed.
    try {
        // DM_2 may be null and the list closed; then there is nothing to renew. Exceptions are
        // caught because one leaving a destructor would end the program.
        if (DM_2 && DM_2->cds_recibproFiltro->isActive()) {
            Cadeia &recibos = *DM_2->cds_recibproFiltro;
            recibos.close();
            recibos.open();
            recibos.refresh();
        }
    } catch (const std::exception &) {
        // the registry keeps what it showed
    }
}

// Every property receipt, never a contract's.
void TFrm_EstornaQuitacaoImovel::listarSemCodigo()
{
    // Replaces the base's plain reopening, which would add no condition on RP_IMOVEL.
    m_lista->reabrir(QStringLiteral("not RP_IMOVEL is null order by RP_CODIGO desc"));
}
