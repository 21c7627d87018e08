#include "properties/UIncluiParticipante.h"

#include "clients/ControlesCliente.h"
#include "common/data/UDM.h"
#include "common/data/UDMSearch.h"
#include "common/forms/ConsultaCodigo.h"
#include "common/library/FuncoesSql.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "properties/RegrasImoveis.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

using ds::DataSetState;

namespace {

bool editando(const ds::DataSet &d)
{
    return d.state() == DataSetState::Edit || d.state() == DataSetState::Insert;
}

} // namespace

TFrm_IncluiParticipante::TFrm_IncluiParticipante(QWidget *owner, TDM &dm, bool somenteLeitura)
    : QDialog(owner)
    , m_dm(dm)
    , m_fonte(new ds::DataSource(&dm.cds_imovelparticipantes, this))
{
    setObjectName(QStringLiteral("Frm_IncluiParticipante"));
    setWindowTitle(QStringLiteral("PARTICIPANTES DO IMÓVEL"));
    auto *v = new QVBoxLayout(this);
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
    v->addLayout(topo);
    const CabecalhoLista lista = CriarCabecalhoLista(this, v, m_fonte);
    lista.cliente->hide();
    DBGrid1 = lista.grade;
    DBGrid1->modelo()->definirColunas({{QStringLiteral("IP_CLIENTE"), QStringLiteral("Cliente")},
                                       {QStringLiteral("CL_NOME"), QStringLiteral("Nome")},
                                       {QStringLiteral("IP_PERCENTUAL"), QStringLiteral("Percentual")}});

    const LinhaCodigo cliente = CriarLinhaCodigo(this, m_fonte, "IP_CLIENTE", "EdtProprietario", "EdtNome", "BtnProprietario");
    EdtProprietario = cliente.codigo;
    EdtNome = cliente.nome;
    EdtNome->setReadOnly(true);
    BtnProprietario = cliente.botao;
    BtnProprietario->setToolTip(QStringLiteral("Clique para acessar o cadastro de Proprietários"));
    cliente.linha->insertWidget(0, new QLabel(QStringLiteral("Participante"), this));
    cliente.linha->addWidget(new QLabel(QStringLiteral("Percentual"), this));
    EdtPercentual = EditLigado(this, "EdtPercentual", m_fonte, "IP_PERCENTUAL");
    cliente.linha->addWidget(EdtPercentual);
    v->addLayout(cliente.linha);
    auto *principal = new QHBoxLayout;
    principal->addWidget(new QLabel(QStringLiteral("Percentual para o proprietário principal:"), this));
    LblPercentual = new QLabel(this);
    LblPercentual->setObjectName(QStringLiteral("LblPercentual"));
    principal->addWidget(LblPercentual);
    principal->addStretch();
    v->addLayout(principal);
    const BotoesEdicao botoes = CriarBotoesEdicao(this);
    BtnIncluiParticipante = botoes.incluir;
    BtnGravar = botoes.gravar;
    BtnExcluiParticipante = botoes.excluir;
    BtnFechar = botoes.fechar;
    v->addLayout(botoes.linha);

    Cadeia &participantes = m_dm.cds_imovelparticipantes;
    participantes.close();
    participantes.setParam(QStringLiteral("PIP_IMOVEL"), m_dm.cds_imoveis.field(QStringLiteral("IM_CODIGO")).value());
    participantes.open();
    if (somenteLeitura) {
        for (QWidget *w : std::initializer_list<QWidget *>{BtnIncluiParticipante, BtnGravar, BtnExcluiParticipante, BtnProprietario})
            w->hide();
        for (QLineEdit *e : {EdtProprietario, EdtPercentual})
            e->setReadOnly(true);
    }

    const auto seguro = [this](void (TFrm_IncluiParticipante::*passo)()) {
        return Seguro([this, passo] { (this->*passo)(); }, [this] { atualizar(); });
    };
    connect(BtnIncluiParticipante, &QPushButton::clicked, this, seguro(&TFrm_IncluiParticipante::BtnIncluiParticipanteClick));
    connect(BtnProprietario, &QPushButton::clicked, this, seguro(&TFrm_IncluiParticipante::BtnProprietarioClick));
    connect(BtnGravar, &QPushButton::clicked, this, seguro(&TFrm_IncluiParticipante::BtnGravarClick));
    connect(BtnExcluiParticipante, &QPushButton::clicked, this, seguro(&TFrm_IncluiParticipante::BtnExcluiParticipanteClick));
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);
    if (!somenteLeitura)
        LigarTeclasConsulta({EdtProprietario, EdtNome}, {}, seguro(&TFrm_IncluiParticipante::BtnProprietarioClick));
    for (auto sinal : {&ds::DataSource::stateChanged, &ds::DataSource::dataSetChanged, &ds::DataSource::scrolled})
        connect(m_fonte, sinal, this, &TFrm_IncluiParticipante::atualizar);
    connect(m_fonte, &ds::DataSource::dataChanged, this, &TFrm_IncluiParticipante::atualizar);
    atualizar();
    resize(560, 420);
}

TFrm_IncluiParticipante::~TFrm_IncluiParticipante() = default;

void TFrm_IncluiParticipante::atualizar()
{
    const ds::DataSet &d = m_dm.cds_imovelparticipantes;
    BtnGravar->setEnabled(editando(d));
    EdtNome->setText(d.isActive() ? d.field(QStringLiteral("CL_NOME")).asString() : QString());
    LblPercentual->setText(PercentualProprietarioPrincipal(m_dm.SQLConnect(), m_dm.cds_imoveis.field(QStringLiteral("IM_CODIGO")).value()));
}

void TFrm_IncluiParticipante::BtnIncluiParticipanteClick()
{
    Cadeia &participantes = m_dm.cds_imovelparticipantes;
    participantes.insert();
    participantes.field(QStringLiteral("IP_IMOVEL")).setValue(m_dm.cds_imoveis.field(QStringLiteral("IM_CODIGO")).value());
    EdtProprietario->setFocus();
}

void TFrm_IncluiParticipante::BtnProprietarioClick()
{
    if (!DMSearch)
        return;
    Cadeia &lista = *DMSearch->cds_propietarios;
    const auto fim = qScopeGuard([this, &lista] {
        lista.close();
        EdtPercentual->setFocus();
    });
    if (!EscolherNaListaConsulta(this, lista, QStringLiteral("PROPRIETÁRIOS - Consulta")))
        return;
    const QVariant imovel = m_dm.cds_imoveis.field(QStringLiteral("IM_CODIGO")).value();
    const QVariant cliente = lista.field(QStringLiteral("CL_CODIGO")).value();
    if (ExisteLinha(m_dm.SQLConnect(), QStringLiteral("select * from IMOVELPARTICIPANTES where IP_IMOVEL = :PIMOVEL and IP_CLIENTE = :PCLIENTE"),
                    {{QStringLiteral("PIMOVEL"), imovel}, {QStringLiteral("PCLIENTE"), cliente}})) {
        Dialogos::MessageDlg(QStringLiteral("Participante já incluido neste cadastro de imóvel!"), Dialogos::Tipo::Informacao,
                             Dialogos::BotaoOk);
        return;
    }
    Cadeia &participantes = m_dm.cds_imovelparticipantes;
    if (participantes.state() != DataSetState::Insert)
        participantes.append();
    participantes.field(QStringLiteral("IP_IMOVEL")).setValue(imovel);
    participantes.field(QStringLiteral("IP_CLIENTE")).setValue(cliente);
    participantes.field(QStringLiteral("CL_CODIGO")).setValue(cliente);
    participantes.field(QStringLiteral("CL_NOME")).setValue(lista.field(QStringLiteral("CL_NOME")).value());
    if (!participantes.field(QStringLiteral("IP_PERCENTUAL")).isNull())
        participantes.post();
}

void TFrm_IncluiParticipante::BtnGravarClick()
{
    Cadeia &participantes = m_dm.cds_imovelparticipantes;
    if (!editando(participantes))
        return;
    try {
        participantes.post();
    } catch (const std::exception &) {
        // the data module's checks and its reconcile step have told the user
    }
}

void TFrm_IncluiParticipante::BtnExcluiParticipanteClick()
{
    Cadeia &participantes = m_dm.cds_imovelparticipantes;
    if (participantes.state() == DataSetState::Insert || participantes.isEmpty())
        participantes.cancel();
    else
        participantes.deleteRecord();
}

// Closing waits for a pending row and for shares the main owner can hold.
bool TFrm_IncluiParticipante::podeFechar()
{
    if (editando(m_dm.cds_imovelparticipantes)) {
        Dialogos::MessageDlg(QStringLiteral("Grave ou exclua o registro antes de fechar."), Dialogos::Tipo::Erro, Dialogos::BotaoOk);
        return false;
    }
    if (SomaParticipantes(m_dm.SQLConnect(), m_dm.cds_imoveis.field(QStringLiteral("IM_CODIGO")).value()) > Currency::fromInt(99)) {
        Dialogos::MessageDlg(QStringLiteral("Percentuais informados incorretamente. Verifique os percentuais!"), Dialogos::Tipo::Informacao,
                             Dialogos::BotaoOk);
        return false;
    }
    return true;
}

void TFrm_IncluiParticipante::closeEvent(QCloseEvent *evento)
{
    if (!podeFechar()) {
        evento->ignore();
        return;
    }
    QDialog::closeEvent(evento);
}

// Esc and "&Fechar" close through the same checks.
void TFrm_IncluiParticipante::reject()
{
    if (isVisible() && !podeFechar())
        return;
    QDialog::reject();
}
