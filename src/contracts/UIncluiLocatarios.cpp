#include "contracts/UIncluiLocatarios.h"

#include "common/data/UDM.h"
#include "common/data/UDMSearch.h"

#include <QLabel>

namespace {

const DefVinculos Locatarios{
    "Frm_IncluiLocatarios",
    "LOCATÁRIOS SECUNDÁRIOS DO IMÓVEL",
    "Gerenciamento de Locatários",
    "LOCACOESOUTROSLOCATARIOS",
    "LS_LOCACAO",
    "LS_LOCATARIOSECUNDARIO",
    "CL_CODIGO",
    "CL_NOME",
    "Locatário Secundário",
    "Código",
    "Nome",
    "Informe o código do cliente participante",
    "Informe o nome do cliente participante",
    "Clique para acessar o cadastro de Proprietários",
    &TDMSearch::cds_locatarios,
    "LOCATÁRIOS - Consulta",
    "CL_CODIGO",
    "CL_NOME",
    "Locatário já incluido neste cadastro de locação!",
    nullptr,
    nullptr,
    "Grave ou exclua o registro antes de fechar.",
    false,
};

} // namespace

TFrm_IncluiLocatarios::TFrm_IncluiLocatarios(QWidget *owner, TDM &dm)
    : VinculosLocacao(owner, dm, dm.cds_locacoesoutroslocatarios, Locatarios)
{
    const ds::DataSet &locacao = dm.cds_locacoes;
    const bool comLocacao = locacao.isActive() && !locacao.isEmpty();
    m_locacao = comLocacao ? locacao.field(QStringLiteral("LO_CODIGO")).value() : QVariant();
    LblLocacao->setText(comLocacao ? QStringLiteral("Locação: ") + locacao.field(QStringLiteral("LO_CODIGO")).displayText()
                                         + QStringLiteral("    Locatário Principal: ") + locacao.field(QStringLiteral("CL_NOME")).asString()
                                   : QString());
    m_vinculos.close();
    m_vinculos.setParam(QStringLiteral("PLS_LOCACAO"), m_locacao);
    m_vinculos.open();
    atualizar();
}

TFrm_IncluiLocatarios::~TFrm_IncluiLocatarios() = default;
