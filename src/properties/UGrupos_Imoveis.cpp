#include "properties/UGrupos_Imoveis.h"

#include "clients/ControlesCliente.h"
#include "common/data/UDM.h"
#include "common/data/UDMSearch.h"
#include "common/forms/AmbienteCadastros.h"
#include "common/forms/ConsultaCodigo.h"
#include "common/library/FuncoesSql.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

using ds::DataSetState;

namespace {

void informar(const QString &texto)
{
    Dialogos::MessageDlg(texto, Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
}

QString nomeImoveis()
{
    const QString nome = Ambiente().NomeImoveis ? Ambiente().NomeImoveis() : QString();
    return nome.isEmpty() ? QStringLiteral("Imóveis") : nome;
}

} // namespace

TFrm_Grupos_Imoveis::TFrm_Grupos_Imoveis(QWidget *owner, TDM &dm, bool somenteLeitura)
    : QDialog(owner)
    , DsGruposImoveis(new ds::DataSource(&dm.cds_imoveis_grupos, this))
    , m_dm(dm)
{
    setObjectName(QStringLiteral("Frm_Grupos_Imoveis"));
    setWindowTitle(QStringLiteral("Grupos de ") + nomeImoveis() + QStringLiteral(" - Cadastro "));
    auto *v = new QVBoxLayout(this);
    LblTitulo = new QLabel(QStringLiteral("Cadastro de Grupos dos ") + nomeImoveis(), this);
    LblTitulo->setObjectName(QStringLiteral("LblTitulo"));
    v->addWidget(LblTitulo);
    const CabecalhoLista topo = CriarCabecalhoLista(this, v, nullptr);
    LblLocacao = topo.cliente;
    LblLocacao->setObjectName(QStringLiteral("LblLocacao"));
    LblLocacao->setText(m_dm.cds_imoveis.field(QStringLiteral("IM_ENDERECO")).asString());
    DBGrid1 = topo.grade;
    const LinhaCodigo grupo = CriarLinhaCodigo(this, nullptr, nullptr, "EdtCodLocatario", "EdtNomeGrupo", "BtnProprietario");
    EdtCodLocatario = grupo.codigo;
    EdtNomeGrupo = grupo.nome;
    EdtNomeGrupo->setReadOnly(true);
    BtnProprietario = grupo.botao;
    BtnProprietario->setToolTip(QStringLiteral("Clique para acessar o cadastro"));
    grupo.linha->insertWidget(0, new QLabel(QStringLiteral("Grupo"), this));
    v->addLayout(grupo.linha);
    const BotoesEdicao botoes = CriarBotoesEdicao(this);
    BtnIncluir = botoes.incluir;
    BtnGravar = botoes.gravar;
    BtnExcluir = botoes.excluir;
    BtnFechar = botoes.fechar;
    v->addLayout(botoes.linha);

    Cadeia &grupos = m_dm.cds_imoveis_grupos;
    m_sql = grupos.dst().sql();
    grupos.close();
    grupos.dst().setSql(m_sql + QStringLiteral(" where IG_IMOVEL = :PIG_IMOVEL"));
    grupos.dst().setParam(QStringLiteral("PIG_IMOVEL"), m_dm.cds_imoveis.field(QStringLiteral("IM_CODIGO")).value());
    try {
        grupos.open();
    } catch (...) {
        restaurarTexto();
        throw;
    }
    DBGrid1->setDataSource(DsGruposImoveis);
    DBGrid1->modelo()->definirColunas({{QStringLiteral("IG_GRUPO"), QStringLiteral("Grupo")},
                                       {QStringLiteral("GI_DESCRICAO"), QStringLiteral("Descrição")}});
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    m_ligacaoGrupo = ds::FieldBinding::ligar(EdtCodLocatario, DsGruposImoveis, QStringLiteral("IG_GRUPO"));
    if (somenteLeitura) {
        for (QWidget *w : std::initializer_list<QWidget *>{BtnIncluir, BtnGravar, BtnExcluir, BtnProprietario})
            w->hide();
        EdtCodLocatario->setReadOnly(true);
        grupos.setReadOnly(true);
    }

    const auto seguro = [this](void (TFrm_Grupos_Imoveis::*passo)()) {
        return Seguro([this, passo] { (this->*passo)(); }, [this] { atualizar(); });
    };
    connect(BtnProprietario, &QPushButton::clicked, this, seguro(&TFrm_Grupos_Imoveis::BtnProprietarioClick));
    connect(BtnIncluir, &QPushButton::clicked, this, seguro(&TFrm_Grupos_Imoveis::BtnIncluirClick));
    connect(BtnGravar, &QPushButton::clicked, this, seguro(&TFrm_Grupos_Imoveis::BtnGravarClick));
    connect(BtnExcluir, &QPushButton::clicked, this, seguro(&TFrm_Grupos_Imoveis::BtnExcluirClick));
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);
    if (!somenteLeitura)
        LigarTeclasConsulta({EdtCodLocatario, EdtNomeGrupo}, {}, seguro(&TFrm_Grupos_Imoveis::BtnProprietarioClick));
    for (auto sinal : {&ds::DataSource::stateChanged, &ds::DataSource::dataSetChanged, &ds::DataSource::scrolled})
        connect(DsGruposImoveis, sinal, this, &TFrm_Grupos_Imoveis::atualizar);
    connect(DsGruposImoveis, &ds::DataSource::dataChanged, this, &TFrm_Grupos_Imoveis::atualizar);
    atualizar();
    resize(520, 420);
}

TFrm_Grupos_Imoveis::~TFrm_Grupos_Imoveis()
{
    restaurarTexto();
}

// The chain leaves with its designed text and no pending row.
void TFrm_Grupos_Imoveis::restaurarTexto()
{
    Cadeia &grupos = m_dm.cds_imoveis_grupos;
    if (grupos.isActive() && grupos.state() != DataSetState::Browse)
        grupos.cancel();
    grupos.close();
    grupos.setReadOnly(false);
    grupos.dst().setSql(m_sql);
}

void TFrm_Grupos_Imoveis::atualizar()
{
    const ds::DataSet &d = m_dm.cds_imoveis_grupos;
    BtnGravar->setEnabled(d.state() == DataSetState::Edit || d.state() == DataSetState::Insert);
    EdtNomeGrupo->setText(d.isActive() ? d.field(QStringLiteral("GI_DESCRICAO")).asString() : QString());
}

void TFrm_Grupos_Imoveis::BtnIncluirClick()
{
    Cadeia &grupos = m_dm.cds_imoveis_grupos;
    if (grupos.state() != DataSetState::Browse) {
        informar(QStringLiteral("Você deve gravar ou excluir o grupo atual para posteriormente incluir outro grupo!"));
        return;
    }
    grupos.insert();
    grupos.field(QStringLiteral("IG_IMOVEL")).setValue(m_dm.cds_imoveis.field(QStringLiteral("IM_CODIGO")).value());
    EdtCodLocatario->setFocus();
}

void TFrm_Grupos_Imoveis::BtnProprietarioClick()
{
    if (!DMSearch)
        return;
    Cadeia &lista = *DMSearch->cds_gruposimoveis;
    const auto fim = qScopeGuard([this, &lista] {
        lista.close();
        BtnIncluir->setFocus();
    });
    if (!EscolherNaListaConsulta(this, lista, QStringLiteral("GRUPOS DE IMÓVEIS - Consulta")))
        return;
    const QVariant imovel = m_dm.cds_imoveis.field(QStringLiteral("IM_CODIGO")).value();
    const QVariant grupo = lista.field(QStringLiteral("GI_CODIGO")).value();
    if (ExisteLinha(m_dm.SQLConnect(), QStringLiteral("select * from IMOVEISGRUPOS where IG_IMOVEL = :PIMOVEL and IG_GRUPO = :PGRUPO"),
                    {{QStringLiteral("PIMOVEL"), imovel}, {QStringLiteral("PGRUPO"), grupo}})) {
        informar(QStringLiteral("Grupo já incluido neste cadastro de imóvel!"));
        return;
    }
    Cadeia &grupos = m_dm.cds_imoveis_grupos;
    if (grupos.state() != DataSetState::Insert)
        grupos.append();
    grupos.field(QStringLiteral("IG_IMOVEL")).setValue(imovel);
    grupos.field(QStringLiteral("IG_GRUPO")).setValue(grupo);
    grupos.field(QStringLiteral("GI_CODIGO")).setValue(grupo);
    grupos.field(QStringLiteral("GI_DESCRICAO")).setValue(lista.field(QStringLiteral("GI_DESCRICAO")).value());
    grupos.post();
}

void TFrm_Grupos_Imoveis::BtnGravarClick()
{
    Cadeia &grupos = m_dm.cds_imoveis_grupos;
    if (grupos.state() != DataSetState::Edit && grupos.state() != DataSetState::Insert)
        return;
    m_ligacaoGrupo->gravar();
    if (grupos.field(QStringLiteral("IG_GRUPO")).asString().trimmed().isEmpty()) {
        informar(QStringLiteral("Você deve informar o grupo para posteriormente gravar!"));
        return;
    }
    grupos.field(QStringLiteral("IG_IMOVEL")).setValue(m_dm.cds_imoveis.field(QStringLiteral("IM_CODIGO")).value());
    try {
        grupos.post();
    } catch (const std::exception &) {
        // the data module's checks and its reconcile step have told the user
    }
}

void TFrm_Grupos_Imoveis::BtnExcluirClick()
{
    Cadeia &grupos = m_dm.cds_imoveis_grupos;
    if (grupos.state() == DataSetState::Insert || grupos.isEmpty())
        grupos.cancel();
    else
        grupos.deleteRecord();
}
