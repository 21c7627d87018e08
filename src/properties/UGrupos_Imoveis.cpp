/*
 * Sets up the shared link dialog to tie the current property to its groups. A constant table names
 * the link table, its columns, the lookup list and the messages, and the constructor hands it to
 * DialogoVinculos together with the data module's group chain. The constructor then adds the
 * headings, notes the property's key and opens the links as its last step.
 */
#include "properties/UGrupos_Imoveis.h"

#include "common/data/UDM.h"
#include "common/data/UDMSearch.h"
#include "common/forms/AmbienteCadastros.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const DefVinculos Grupos{
    .objeto = "Frm_Grupos_Imoveis",
    .titulo = nullptr,
    .rotuloDono = "LblLocacao",
    .tabela = "IMOVEISGRUPOS",
    .campoDono = "IG_IMOVEL",
    .campoCodigo = "IG_GRUPO",
    .campoCodigoJuntado = "GI_CODIGO",
    .campoNome = "GI_DESCRICAO",
    .colunas = {{"IG_GRUPO", "Grupo"}, {"GI_DESCRICAO", "Descrição"}},
    .estenderTexto = true,
    .edtCodigo = "EdtCodLocatario",
    .edtNome = "EdtNomeGrupo",
    .botaoConsulta = "BtnProprietario",
    .rotuloCodigo = "Grupo",
    .dicaCodigo = nullptr,
    .dicaNome = nullptr,
    .dicaBotao = "Clique para acessar o cadastro",
    .lista = &TDMSearch::cds_gruposimoveis,
    .tituloLista = "GRUPOS DE IMÓVEIS - Consulta",
    .listaCodigo = "GI_CODIGO",
    .listaNome = "GI_DESCRICAO",
    .jaIncluido = "Grupo já incluido neste cadastro de imóvel!",
    .gravarOuExcluirAntesDeIncluir = "Você deve gravar ou excluir o grupo atual para posteriormente incluir outro grupo!",
    .codigoVazio = "Você deve informar o grupo para posteriormente gravar!",
};

QString nomeImoveis()
{
    // The hook is tested before it is called. Unset, or returning an empty text, it gives way to
    // "Imóveis", so the window title reads "Grupos de Imóveis - Cadastro ".
    const QString nome = Ambiente().NomeImoveis ? Ambiente().NomeImoveis() : QString();
    return nome.isEmpty() ? QStringLiteral("Imóveis") : nome;
}

} // namespace

TFrm_Grupos_Imoveis::TFrm_Grupos_Imoveis(QWidget *owner, TDM &dm, bool somenteLeitura)
    : DialogoVinculos(owner, dm, dm.cds_imoveis_grupos, Grupos, somenteLeitura)
{
    setWindowTitle(QStringLiteral("Grupos de ") + nomeImoveis() + QStringLiteral(" - Cadastro "));
    LblTitulo = new QLabel(QStringLiteral("Cadastro de Grupos dos ") + nomeImoveis(), this);
    LblTitulo->setObjectName(QStringLiteral("LblTitulo"));
    m_layout->insertWidget(0, LblTitulo);
    LblLocacao->setText(dm.cds_imoveis.field(QStringLiteral("IM_ENDERECO")).asString());
    m_focoAposConsulta = BtnIncluir;
    // Taken from the property row that is current now, and set before abrirVinculos() so that the
    // links open for this owner.
    m_dono = dm.cds_imoveis.field(QStringLiteral("IM_CODIGO")).value();
    abrirVinculos();
}

TFrm_Grupos_Imoveis::~TFrm_Grupos_Imoveis() = default;
