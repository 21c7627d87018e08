#include "contracts/UGrupos_Locacoes.h"

#include "common/data/UDM.h"
#include "common/data/UDMSearch.h"

#include <QLabel>

namespace {

const DefVinculos Grupos{
    "Frm_Grupos_Locacoes",
    "Grupos de Locações - Cadastro",
    "Cadastro de Grupos de Locações",
    "LOCACOESGRUPOS",
    "LG_LOCACAO",
    "LG_GRUPO",
    "GO_CODIGO",
    "GO_DESCRICAO",
    "Grupo",
    "Grupo",
    "Descrição",
    "Informe o código",
    "Informe o nome",
    "Clique para acessar o cadastro",
    &TDMSearch::cds_gruposlocacoes,
    "GRUPOS DE LOCAÇÕES - Consulta",
    "GO_CODIGO",
    "GO_DESCRICAO",
    "Grupo já incluido neste cadastro de locação!",
    "Você deve gravar ou excluir o grupo atual para posteriormente incluir outro grupo!",
    "Você deve informar o grupo para posteriormente gravar!",
    nullptr,
    true,
};

} // namespace

TFrm_Grupos_Locacoes::TFrm_Grupos_Locacoes(QWidget *owner, TDM &dm)
    : VinculosLocacao(owner, dm, dm.cds_locacoesgrupos, Grupos)
{
    setLocacao(0);
}

TFrm_Grupos_Locacoes::~TFrm_Grupos_Locacoes()
{
    if (!m_aberto)
        return;
    if (EmEdicao(m_vinculos))
        m_vinculos.cancel();
    m_vinculos.close();
    m_vinculos.dst().setSql(m_sqlBase);
}

void TFrm_Grupos_Locacoes::setLocacao(int codigo)
{
    m_locacao = codigo;
    LblLocacao->setText(QStringLiteral("Locação: ") + QString::number(codigo));
}

// The list is narrowed once, when the dialog first shows, to the contract
// the caller set.
void TFrm_Grupos_Locacoes::showEvent(QShowEvent *evento)
{
    VinculosLocacao::showEvent(evento);
    if (m_aberto)
        return;
    m_aberto = true;
    m_sqlBase = m_vinculos.dst().sql();
    m_vinculos.close();
    m_vinculos.dst().setSql(m_sqlBase + QStringLiteral(" where LG_LOCACAO = :PLG_LOCACAO"));
    m_vinculos.dst().setParam(QStringLiteral("PLG_LOCACAO"), m_locacao);
    m_vinculos.open();
    atualizar();
}
