/*
 * Sets up the shared link dialog for the groups of one client: a constant describes table, fields,
 * controls and messages, and the constructor starts it on the current client.
 */
#include "clients/UGrupos_Clientes.h"

#include "common/data/UDM.h"
#include "common/data/UDMSearch.h"

#include <QPushButton>

namespace {

// C++ requires designated initializers in the order the members are declared, so entries cannot be
// rearranged freely. lista is a pointer to member, which names the look-up dataset without needing
// a TDMSearch object yet.
const DefVinculos Grupos{
    .objeto = "Frm_Grupos_Clientes",
    .titulo = "Grupos de Clientes - Cadastro",
    .rotuloDono = "LblCliente",
    .tabela = "CLIENTESGRUPOS",
    .campoDono = "CG_CLIENTE",
    .campoCodigo = "CG_GRUPO",
    .campoCodigoJuntado = nullptr,
    .campoNome = "GC_DESCRICAO",
    .colunas = {{"CG_GRUPO"}, {"GC_DESCRICAO"}},
    .estenderTexto = true,
    .edtCodigo = "EdtGrupo",
    .edtNome = "EdtGrupoNome",
    .botaoConsulta = "BtnGrupo",
    .rotuloCodigo = "Grupo",
    .dicaCodigo = nullptr,
    .dicaNome = nullptr,
    .dicaBotao = nullptr,
    .lista = &TDMSearch::cds_gruposclientes,
    .tituloLista = "GRUPOS DE CLIENTES - Consulta",
    .listaCodigo = "GC_CODIGO",
    .listaNome = "GC_DESCRICAO",
    .jaIncluido = "Grupo já incluido neste cadastro de cliente!",
    .gravarOuExcluirAntesDeIncluir = "Você deve gravar ou excluir o grupo atual para posteriormente incluir outro grupo!",
    .codigoVazio = "Você deve informar o grupo para posteriormente gravar!",
};

} // namespace

TFrm_Grupos_Clientes::TFrm_Grupos_Clientes(QWidget *owner, TDM &dm)
    : DialogoVinculos(owner, dm, dm.cds_clientesgrupos, Grupos, false)
{
    m_focoAposConsulta = BtnIncluir;
    // The owner is the client on the current row of cds_clientes, so that row must be the right
    // one beforehand. It is set before the links are opened and a new one is begun.
    m_dono = dm.cds_clientes.field(QStringLiteral("CL_CODIGO")).value();
    abrirVinculos();
    BtnIncluirClick();
}

TFrm_Grupos_Clientes::~TFrm_Grupos_Clientes() = default;
