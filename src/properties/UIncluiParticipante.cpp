/*
 * Sets up the shared link dialog for the co-owners of a property and adds what a plain link lacks:
 * a share for each one. The constant table describes the link to DialogoVinculos, the constructor
 * adds the share field and the main owner's label, and two overrides extend the base. One
 * refreshes the main owner's percentage along with the dialog, the other holds the dialog open
 * while the shares add up to too much.
 */
#include "properties/UIncluiParticipante.h"

#include "common/data/UDM.h"
#include "common/data/UDMSearch.h"
#include "common/forms/ControlesEdicao.h"
#include "platform/ui/Dialogos.h"
#include "properties/RegrasImoveis.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

const DefVinculos Participantes{
    .objeto = "Frm_IncluiParticipante",
    .titulo = "PARTICIPANTES DO IMÓVEL",
    .rotuloDono = nullptr,
    .tabela = "IMOVELPARTICIPANTES",
    .campoDono = "IP_IMOVEL",
    .campoCodigo = "IP_CLIENTE",
    .campoCodigoJuntado = "CL_CODIGO",
    .campoNome = "CL_NOME",
    .colunas = {{"IP_CLIENTE", "Cliente"}, {"CL_NOME", "Nome"}, {"IP_PERCENTUAL", "Percentual"}},
    .estenderTexto = false,
    .edtCodigo = "EdtProprietario",
    .edtNome = "EdtNome",
    .botaoConsulta = "BtnProprietario",
    .rotuloCodigo = "Participante",
    .dicaCodigo = nullptr,
    .dicaNome = nullptr,
    .dicaBotao = "Clique para acessar o cadastro de Proprietários",
    .lista = &TDMSearch::cds_propietarios,
    .tituloLista = "PROPRIETÁRIOS - Consulta",
    .listaCodigo = "CL_CODIGO",
    .listaNome = "CL_NOME",
    .jaIncluido = "Participante já incluido neste cadastro de imóvel!",
    .gravarConsultaCom = "IP_PERCENTUAL",
    .gravarAntesDeFechar = "Grave ou exclua o registro antes de fechar.",
    .incluirGravaPendente = true,
};

} // namespace

// LblPercentual is created in the initializer list, so it already exists when the body opens the
// links and atualizar() needs a label to write to.
TFrm_IncluiParticipante::TFrm_IncluiParticipante(QWidget *owner, TDM &dm, bool somenteLeitura)
    : DialogoVinculos(owner, dm, dm.cds_imovelparticipantes, Participantes, somenteLeitura)
    , LblPercentual(new QLabel(this))
{
    auto *topo = new QHBoxLayout;
    LblLocacao = new QLabel(this);
    LblLocacao->setObjectName(QStringLiteral("LblLocacao"));
    LblProprietario = new QLabel(this);
    LblProprietario->setObjectName(QStringLiteral("LblProprietario"));
    topo->addWidget(new QLabel(QStringLiteral("Imóvel:"), this));
    topo->addWidget(LblLocacao);
    topo->addSpacing(20);
    topo->addWidget(new QLabel(QStringLiteral("Proprietário:"), this));
    topo->addWidget(LblProprietario, 1);
    m_layout->insertLayout(0, topo);

    m_linhaCodigo->addWidget(new QLabel(QStringLiteral("Percentual"), this));
    EdtPercentual = EditLigado(this, "EdtPercentual", m_fonte, "IP_PERCENTUAL");
    m_linhaCodigo->addWidget(EdtPercentual);
    auto *principal = new QHBoxLayout;
    principal->addWidget(new QLabel(QStringLiteral("Percentual para o proprietário principal:"), this));
    LblPercentual->setObjectName(QStringLiteral("LblPercentual"));
    principal->addWidget(LblPercentual);
    principal->addStretch();
    // Index count() - 1 places the row just above the layout's last item: with four items it goes
    // in at 3 and the old last one moves to 4.
    m_layout->insertLayout(m_layout->count() - 1, principal);
    // A picked co-owner still lacks a share, so the focus goes to that field rather than to the
    // include button.
    m_focoAposConsulta = EdtPercentual;

    m_dono = dm.cds_imoveis.field(QStringLiteral("IM_CODIGO")).value();
    abrirVinculos();
    // The share field is created here and not by the base, so the consult-only state has to be
    // applied to it separately.
    EdtPercentual->setReadOnly(somenteLeitura);
}

TFrm_IncluiParticipante::~TFrm_IncluiParticipante() = default;

void TFrm_IncluiParticipante::atualizar()
{
    DialogoVinculos::atualizar();
    // Worked out from the connection and the property's key, not from the row being edited, so a
    // share still being typed is not passed to it.
    LblPercentual->setText(PercentualProprietarioPrincipal(m_dm.SQLConnect(), m_dono));
}

// Besides a pending row, shares the main owner cannot hold keep it open.
bool TFrm_IncluiParticipante::podeFechar()
{
    if (!DialogoVinculos::podeFechar())
        return false;
    // The base has already dealt with a pending row, so the sum is taken after that check. A total
    // of exactly 99 may close, leaving the main owner 1 %; 99.5 or 100 may not.
    if (SomaParticipantes(m_dm.SQLConnect(), m_dono) > Currency::fromInt(99)) {
        Dialogos::MessageDlg(QStringLiteral("Percentuais informados incorretamente. Verifique os percentuais!"), Dialogos::Tipo::Informacao,
                             Dialogos::BotaoOk);
        return false;
    }
    return true;
}
