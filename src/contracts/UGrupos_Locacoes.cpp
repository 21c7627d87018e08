/*
 * Adapts the shared linked-row dialog to the groups of one contract: a constant table of names and
 * messages goes to the DialogoVinculos base, with the data module's group chain and a flag that is
 * true when the user's US_CADLOCACOES right is "C". The contract number comes from the caller
 * after construction. The rows are opened at the first show, so the number must be set between
 * those two moments.
 */
#include "contracts/UGrupos_Locacoes.h"

#include "common/data/UDM.h"
#include "common/data/UDMSearch.h"
#include "common/library/DireitosUsuario.h"
#include "contracts/ciclo/DialogoLocacao.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const DefVinculos Grupos{
    .objeto = "Frm_Grupos_Locacoes",
    .titulo = "Grupos de Locações - Cadastro",
    .rotuloDono = "LblLocacao",
    .tabela = "LOCACOESGRUPOS",
    .campoDono = "LG_LOCACAO",
    .campoCodigo = "LG_GRUPO",
    .campoCodigoJuntado = "GO_CODIGO",
    .campoNome = "GO_DESCRICAO",
    .colunas = {{"LG_GRUPO", "Grupo"}, {"GO_DESCRICAO", "Descrição"}},
    .estenderTexto = true,
    .edtCodigo = "EdtCodigo",
    .edtNome = "EdtNome",
    .botaoConsulta = "BtnConsulta",
    .rotuloCodigo = "Grupo",
    .dicaCodigo = "Informe o código",
    .dicaNome = "Informe o nome",
    .dicaBotao = "Clique para acessar o cadastro",
    .lista = &TDMSearch::cds_gruposlocacoes,
    .tituloLista = "GRUPOS DE LOCAÇÕES - Consulta",
    .listaCodigo = "GO_CODIGO",
    .listaNome = "GO_DESCRICAO",
    .jaIncluido = "Grupo já incluido neste cadastro de locação!",
    .gravarOuExcluirAntesDeIncluir = "Você deve gravar ou excluir o grupo atual para posteriormente incluir outro grupo!",
    .codigoVazio = "Você deve informar o grupo para posteriormente gravar!",
    .consultaDescartaEdicao = true,
};

} // namespace

TFrm_Grupos_Locacoes::TFrm_Grupos_Locacoes(QWidget *owner, TDM &dm)
    : DialogoVinculos(owner, dm, dm.cds_locacoesgrupos, Grupos,
                      DireitosUsuario::Flag(QStringLiteral("US_CADLOCACOES")) == QLatin1String("C"))
{
    m_layout->insertWidget(0, DialogoLocacao::Cabecalho(QStringLiteral("Cadastro de Grupos de Locações"), QStringLiteral("Velquora")));
    m_focoAposConsulta = BtnIncluir;
    // Gives the key and the label a defined value, contract 0, until the caller sets the real
    // number.
    setLocacao(0);
}

TFrm_Grupos_Locacoes::~TFrm_Grupos_Locacoes() = default;

// Changes only the key and the label and opens no rows, so it has to run before the first show.
void TFrm_Grupos_Locacoes::setLocacao(int codigo)
{
    m_dono = codigo;
    LblLocacao->setText(QStringLiteral("Locação: ") + QString::number(codigo));
}

// The list is narrowed once, when the dialog first shows, to the contract
// the caller set.
void TFrm_Grupos_Locacoes::showEvent(QShowEvent *evento)
{
    DialogoVinculos::showEvent(evento);
    // A dialog hidden and shown again gets another show event; the flag keeps the rows from being
    // reopened then.
    if (m_aberto)
        return;
    m_aberto = true;
    abrirVinculos();
}
