/*
 * Configures the settlement-history window for tenant receipts and adds two ways of filtering.
 * Both filters reopen the base class's receipts list, show a description of the filter and put the
 * first listed rental's code in the code field. Items follow through the signals the base has
 * connected to the list.
 */
#include "receipts/UEstornaQuitacaoLocatario.h"

#include "clients/ControlesCliente.h"
#include "common/data/Cadeia.h"
#include "common/data/UDMSearch.h"
#include "common/forms/UFiltroLocacoesEspecial.h"
#include "contracts/reajustes/SelecaoLocacao.h"
#include "platform/ui/Dialogos.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Initialised by position in the order of Definicao. RL_LOCACAO serves twice, as the column
// compared with the typed code and as the code taken from the look-up.
const TFrm_EstornaQuitacao::Definicao Locatario{
    "Frm_EstornaQuitacaoLocatario",
    "QUITAÇÕES DOS LOCATÁRIOS - Histórico",
    "Histórico de Quitações dos Locatários",
    EstornoRecibos::Origem::HistoricoLocatario,
    &TDMSearch::cds_reciblocEstorno,
    &TDMSearch::cds_DReLocEstorno,
    "PDRL_RECIBO",
    "RL_CODIGO",
    "RL_LOCACAO",
    "US_OPESTLOCATARIOS",
    "Locação",
    "Locação",
    {SelecaoLocacao::Selecionada, SelecaoLocacao::Filtradas, SelecaoLocacao::Todas},
    "Código de locação inválido. Por favor, informe um código válido.",
    "Erro (Código da Locação)",
    "Locação informada não possui nenhuma quitação para exibir.",
    "Atenção (Código da Locação)",
    &TDMSearch::cds_procura_locacao_estorno,
    "LOCAÇÕES COM ALUGUEIS A ESTORNAR - Consulta",
    "RL_LOCACAO",
    {{"RL_CODIGO", "Rec."}, {"RL_LOCACAO", "Locação"}, {"IM_ENDERECO", "Endereço"}, {"CL_NOME", "Locatário"}, {"RL_MESREF", "Mes/Ref"},
     {"RL_DATAPGTO", "Data"}, {"RL_VALORPAGO", "Valor Pago"}, {"RL_OBS", "Observações"}},
    {{"DRL_DESCRICAO", "Descrição"}, {"DRL_MESREF", "Mes/Ref"}, {"DRL_VALOR", "Valor"}, {"DRL_VENCIMENTO", "Vencimento"},
     {"DRL_VALORPAGO", "Valor Pago"}},
};

} // namespace

TFrm_EstornaQuitacaoLocatario::TFrm_EstornaQuitacaoLocatario(QWidget *dono, TDMSearch &busca, const QSqlDatabase &db)
    : TFrm_EstornaQuitacao(dono, busca, db, Locatario)
    , EdtLocacao(EdtCodigo)
    , BtnLocacao(BtnCodigo)
    , btnFiltrar(m_selecao->btnFiltrar)
    , BtnFiltrarEspecial(Botao(this, "BtnFiltrarEspecial", QStringLiteral("Fi&ltrar")))
{
    btnFiltrar->setToolTip(QStringLiteral("Efetua um filtro das locações"));
    // The base made and hid this button without connecting it; both are made good here.
    btnFiltrar->show();
    BtnFiltrarEspecial->setToolTip(QStringLiteral("Filtro especial das locações"));
    m_topo->addWidget(btnFiltrar);
    m_topo->addWidget(BtnFiltrarEspecial);
    m_topo->addStretch();
    connect(btnFiltrar, &QPushButton::clicked, this, Seguro([this] { btnFiltrarClick(); }));
    connect(BtnFiltrarEspecial, &QPushButton::clicked, this, Seguro([this] { BtnFiltrarEspecialClick(); }));
    EdtLocacao->setFocus();
}

// Moves to the first row and shows its code; a closed or empty list clears the field.
void TFrm_EstornaQuitacaoLocatario::mostrarLocacaoAtual()
{
    Cadeia &lista = m_lista->cadeia();
    lista.first();
    EdtLocacao->setText(lista.isActive() && !lista.isEmpty() ? lista.field(QStringLiteral("LO_CODIGO")).asString() : QString());
}

void TFrm_EstornaQuitacaoLocatario::btnFiltrarClick()
{
    // Filtering from "Todas" moves to "Filtradas"; from "Selecionada" the mode is left as it is.
    if (m_selecao->modo() == SelecaoLocacao::Todas)
        m_selecao->escolher(SelecaoLocacao::Filtradas);
    const auto descricao = m_lista->filtrar(this, QString::fromUtf8(Locatario.cabecalho));
    // No description means no filter was applied, so label and code stay.
    if (!descricao)
        return;
    m_selecao->mostrarFiltro(*descricao);
    mostrarLocacaoAtual();
    atualizarBotoes();
}

void TFrm_EstornaQuitacaoLocatario::BtnFiltrarEspecialClick()
{
    // The mode changes before the dialog opens and is kept if the dialog is cancelled.
    m_selecao->escolher(SelecaoLocacao::Filtradas);
    m_selecao->habilitarCodigo();
    TFrm_FiltroLocacoesEspecial filtro(this);
    filtro.exec();
    if (filtro.GetCancelado())
        return;
    try {
        m_lista->reabrir(filtro.GetFiltroSQL());
        m_selecao->mostrarFiltro(filtro.GetDescricaoFiltro());
    } catch (const std::exception &erro) {
        Dialogos::MessageDlg(QStringLiteral("Erro ao tentar aplicar o filtro! ") + QString::fromUtf8(erro.what()), Dialogos::Tipo::Erro,
                             Dialogos::BotaoOk);
        // A condition that fails to open is reported and the base listing takes its place, so the
        // code and buttons below are set from an open list again.
        m_lista->reabrirBase();
    }
    mostrarLocacaoAtual();
    atualizarBotoes();
}
