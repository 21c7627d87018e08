#include "clients/UGrupos_Clientes.h"

#include "clients/ControlesCliente.h"
#include "common/data/UDM.h"
#include "common/data/UDMSearch.h"
#include "common/forms/ConsultaCodigo.h"
#include "common/library/FuncoesSql.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"

#include <QHBoxLayout>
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

} // namespace

TFrm_Grupos_Clientes::TFrm_Grupos_Clientes(QWidget *owner, TDM &dm)
    : QDialog(owner)
    , DtSrc(new ds::DataSource(&dm.cds_clientesgrupos, this))
    , m_dm(dm)
{
    setObjectName(QStringLiteral("Frm_Grupos_Clientes"));
    setWindowTitle(QStringLiteral("Grupos de Clientes - Cadastro"));
    auto *v = new QVBoxLayout(this);
    const CabecalhoLista topo = CriarCabecalhoLista(this, v, nullptr);
    LblCliente = topo.cliente;
    DBGrid1 = topo.grade;
    const LinhaCodigo grupo = CriarLinhaCodigo(this, nullptr, nullptr, "EdtGrupo", "EdtGrupoNome", "BtnGrupo");
    EdtGrupo = grupo.codigo;
    EdtGrupoNome = grupo.nome;
    EdtGrupoNome->setReadOnly(true);
    BtnGrupo = grupo.botao;
    grupo.linha->insertWidget(0, new QLabel(QStringLiteral("Grupo"), this));
    v->addLayout(grupo.linha);
    const BotoesEdicao botoes = CriarBotoesEdicao(this);
    BtnIncluir = botoes.incluir;
    BtnGravar = botoes.gravar;
    BtnExcluir = botoes.excluir;
    BtnFechar = botoes.fechar;
    v->addLayout(botoes.linha);

    // The groups' list narrowed to the client, a new row begun at once.
    Cadeia &grupos = m_dm.cds_clientesgrupos;
    m_sql = grupos.dst().sql();
    grupos.close();
    grupos.dst().setSql(m_sql + QStringLiteral(" where CG_CLIENTE = :PCG_CLIENTE"));
    grupos.dst().setParam(QStringLiteral("PCG_CLIENTE"), m_dm.cds_clientes.field(QStringLiteral("CL_CODIGO")).value());
    grupos.open();
    for (int i = 0; i < grupos.fieldCount(); ++i)
        grupos.field(i).setVisible(grupos.field(i).name() == QLatin1String("CG_GRUPO")
                                   || grupos.field(i).name() == QLatin1String("GC_DESCRICAO"));
    DBGrid1->setDataSource(DtSrc);
    m_ligacaoGrupo = ds::FieldBinding::ligar(EdtGrupo, DtSrc, QStringLiteral("CG_GRUPO"));
    grupos.insert();

    const auto seguro = [this](void (TFrm_Grupos_Clientes::*passo)()) {
        return Seguro([this, passo] { (this->*passo)(); }, [this] { atualizar(); });
    };
    connect(BtnGrupo, &QPushButton::clicked, this, seguro(&TFrm_Grupos_Clientes::BtnGrupoClick));
    connect(BtnIncluir, &QPushButton::clicked, this, seguro(&TFrm_Grupos_Clientes::BtnIncluirClick));
    connect(BtnGravar, &QPushButton::clicked, this, seguro(&TFrm_Grupos_Clientes::BtnGravarClick));
    connect(BtnExcluir, &QPushButton::clicked, this, seguro(&TFrm_Grupos_Clientes::BtnExcluirClick));
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);
    LigarTeclasConsulta({EdtGrupo, EdtGrupoNome}, {}, seguro(&TFrm_Grupos_Clientes::BtnGrupoClick));
    for (auto sinal : {&ds::DataSource::stateChanged, &ds::DataSource::dataSetChanged, &ds::DataSource::scrolled})
        connect(DtSrc, sinal, this, &TFrm_Grupos_Clientes::atualizar);
    connect(DtSrc, &ds::DataSource::dataChanged, this, &TFrm_Grupos_Clientes::atualizar);
    atualizar();
    resize(520, 420);
}

TFrm_Grupos_Clientes::~TFrm_Grupos_Clientes()
{
    Cadeia &grupos = m_dm.cds_clientesgrupos;
    if (grupos.state() != DataSetState::Browse && grupos.isActive())
        grupos.cancel();
    grupos.close();
    grupos.dst().setSql(m_sql);
}

void TFrm_Grupos_Clientes::atualizar()
{
    const ds::DataSet &d = m_dm.cds_clientesgrupos;
    BtnGravar->setEnabled(d.state() == DataSetState::Edit || d.state() == DataSetState::Insert);
    EdtGrupoNome->setText(d.isActive() ? d.field(QStringLiteral("GC_DESCRICAO")).asString() : QString());
}

void TFrm_Grupos_Clientes::BtnGrupoClick()
{
    if (!DMSearch)
        return;
    Cadeia &lista = *DMSearch->cds_gruposclientes;
    const auto fim = qScopeGuard([this, &lista] {
        lista.close();
        BtnIncluir->setFocus();
    });
    if (!EscolherNaListaConsulta(this, lista, QStringLiteral("GRUPOS DE CLIENTES - Consulta")))
        return;
    const QVariant grupo = lista.field(QStringLiteral("GC_CODIGO")).value();
    const QVariant cliente = m_dm.cds_clientes.field(QStringLiteral("CL_CODIGO")).value();
    if (ExisteLinha(m_dm.SQLConnect(), QStringLiteral("select * from CLIENTESGRUPOS where CG_CLIENTE = :PCLIENTE and CG_GRUPO = :PGRUPO"),
                    {{QStringLiteral("PCLIENTE"), cliente}, {QStringLiteral("PGRUPO"), grupo}})) {
        informar(QStringLiteral("Grupo já incluido neste cadastro de cliente!"));
        return;
    }
    Cadeia &grupos = m_dm.cds_clientesgrupos;
    if (grupos.state() != DataSetState::Insert)
        grupos.append();
    grupos.field(QStringLiteral("CG_CLIENTE")).setValue(cliente);
    grupos.field(QStringLiteral("CG_GRUPO")).setValue(grupo);
    grupos.field(QStringLiteral("GC_DESCRICAO")).setValue(lista.field(QStringLiteral("GC_DESCRICAO")).value());
    grupos.post();
}

void TFrm_Grupos_Clientes::BtnIncluirClick()
{
    Cadeia &grupos = m_dm.cds_clientesgrupos;
    if (grupos.state() != DataSetState::Browse) {
        informar(QStringLiteral("Você deve gravar ou excluir o grupo atual para posteriormente incluir outro grupo!"));
        return;
    }
    grupos.insert();
    EdtGrupo->setFocus();
}

void TFrm_Grupos_Clientes::BtnGravarClick()
{
    Cadeia &grupos = m_dm.cds_clientesgrupos;
    if (grupos.state() != DataSetState::Edit && grupos.state() != DataSetState::Insert)
        return;
    m_ligacaoGrupo->gravar();
    if (grupos.field(QStringLiteral("CG_GRUPO")).isNull()) {
        informar(QStringLiteral("Você deve informar o grupo para posteriormente gravar!"));
        return;
    }
    grupos.field(QStringLiteral("CG_CLIENTE")).setValue(m_dm.cds_clientes.field(QStringLiteral("CL_CODIGO")).value());
    try {
        grupos.post();
    } catch (const std::exception &) {
        // the data module's reconcile step has told the user
    }
}

void TFrm_Grupos_Clientes::BtnExcluirClick()
{
    Cadeia &grupos = m_dm.cds_clientesgrupos;
    if (grupos.state() == DataSetState::Insert)
        grupos.cancel();
    else if (grupos.isActive() && !grupos.isEmpty())
        grupos.deleteRecord();
}
