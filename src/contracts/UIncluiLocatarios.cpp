/*
 * Adapts the shared linked-row dialog to the secondary tenants of a contract, with a constant
 * table of names and messages handed to the DialogoVinculos base. The contract is not passed in:
 * the constructor reads it from the data module's contract chain and opens the rows at once. The
 * chain must therefore stand on the wanted contract before the dialog is created.
 */
#include "contracts/UIncluiLocatarios.h"

#include "common/data/UDM.h"
#include "common/data/UDMSearch.h"
#include "common/library/DireitosUsuario.h"
#include "contracts/ciclo/DialogoLocacao.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

const DefVinculos Locatarios{
    .objeto = "Frm_IncluiLocatarios",
    .titulo = "LOCATÁRIOS SECUNDÁRIOS DO IMÓVEL",
    .rotuloDono = "LblLocacao",
    .tabela = "LOCACOESOUTROSLOCATARIOS",
    .campoDono = "LS_LOCACAO",
    .campoCodigo = "LS_LOCATARIOSECUNDARIO",
    .campoCodigoJuntado = "CL_CODIGO",
    .campoNome = "CL_NOME",
    .colunas = {{"LS_LOCATARIOSECUNDARIO", "Código"}, {"CL_NOME", "Nome"}},
    .estenderTexto = false,
    .edtCodigo = "EdtCodigo",
    .edtNome = "EdtNome",
    .botaoConsulta = "BtnConsulta",
    .rotuloCodigo = "Locatário Secundário",
    .dicaCodigo = "Informe o código do cliente participante",
    .dicaNome = "Informe o nome do cliente participante",
    .dicaBotao = "Clique para acessar o cadastro de Proprietários",
    .lista = &TDMSearch::cds_locatarios,
    .tituloLista = "LOCATÁRIOS - Consulta",
    .listaCodigo = "CL_CODIGO",
    .listaNome = "CL_NOME",
    .jaIncluido = "Locatário já incluido neste cadastro de locação!",
    .gravarAntesDeFechar = "Grave ou exclua o registro antes de fechar.",
    .consultaDescartaEdicao = true,
};

} // namespace

TFrm_IncluiLocatarios::TFrm_IncluiLocatarios(QWidget *owner, TDM &dm)
    : DialogoVinculos(owner, dm, dm.cds_locacoesoutroslocatarios, Locatarios,
                      DireitosUsuario::Flag(QStringLiteral("US_CADLOCACOES")) == QLatin1String("C"))
{
    m_layout->insertWidget(0, DialogoLocacao::Cabecalho(QStringLiteral("Gerenciamento de Locatários"), QStringLiteral("Velquora")));
    const ds::DataSet &locacao = dm.cds_locacoes;
    // Fields are read only from an open chain with a row. Otherwise the owner key stays a null
    // variant and the label is empty.
    const bool comLocacao = locacao.isActive() && !locacao.isEmpty();
    // The key is copied here, so moving the contract chain later does not change the contract this
    // dialog works on.
    m_dono = comLocacao ? locacao.field(QStringLiteral("LO_CODIGO")).value() : QVariant();
    LblLocacao->setText(comLocacao ? QStringLiteral("Locação: ") + locacao.field(QStringLiteral("LO_CODIGO")).displayText()
                                         + QStringLiteral("    Locatário Principal: ") + locacao.field(QStringLiteral("CL_NOME")).asString()
                                   : QString());
    // Comes last because the owner key has to be in place before the rows are opened.
    abrirVinculos();
}

TFrm_IncluiLocatarios::~TFrm_IncluiLocatarios() = default;
