#include "receipts/URecibosLocacoes.h"

#include "clients/ControlesCliente.h"
#include "contracts/reajustes/ListaFiltrada.h"
#include "receipt_run/ReciboEmMemoria.h"
#include "receipts/UAlteraItens.h"
#include "receipts/ULancarItemRecibo.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFrm_RecibosLocacoes::TFrm_RecibosLocacoes(QWidget *dono, const QSqlDatabase &db)
    : QDialog(dono)
    , m_db(db)
{
    setObjectName(QStringLiteral("Frm_RecibosLocacoes"));
    m_cabecalhos.setObjectName(QStringLiteral("CdsRecLocTemp"));
    m_itens.setObjectName(QStringLiteral("CdsDRecLocTemp"));
    CriarDataSetsRecibos(m_cabecalhos, m_itens);
    DSRecLocTemp = new ds::DataSource(&m_cabecalhos, this);
    DsDRecLocTemp = new ds::DataSource(&m_itens, this);
    DSRecLocTemp->setAutoEdit(false);
    DsDRecLocTemp->setAutoEdit(false);

    GridLocacoes = new ds::DbGrid(this);
    GridLocacoes->setObjectName(QStringLiteral("GridLocacoes"));
    GridLocacoes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridLocacoes->setDataSource(DSRecLocTemp);
    GridItens = new ds::DbGrid(this);
    GridItens->setObjectName(QStringLiteral("GridItens"));
    GridItens->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridItens->setDataSource(DsDRecLocTemp);
    MostrarSoCampos(GridLocacoes, {QStringLiteral("RL_LOCACAO"), QStringLiteral("CL_NOME"), QStringLiteral("CL_NOME_1"),
                                   QStringLiteral("IM_ENDERECO"), QStringLiteral("RL_MESREF"), QStringLiteral("RL_DATAPGTO"),
                                   QStringLiteral("RL_VALOR"), QStringLiteral("RL_VALORPAGO")});
    MostrarSoCampos(GridItens, {QStringLiteral("DRL_ITEM"), QStringLiteral("DRL_DESCRICAO"), QStringLiteral("DRL_MESREF"),
                                QStringLiteral("DRL_VENCIMENTO"), QStringLiteral("DRL_VALOR"), QStringLiteral("DRL_VALORPAGO")});
    BtnLanca = new QPushButton(QStringLiteral("&Lançar Item..."), this);
    BtnLanca->setObjectName(QStringLiteral("BtnLanca"));
    BtnAlterar = new QPushButton(QStringLiteral("&Alterar Item..."), this);
    BtnAlterar->setObjectName(QStringLiteral("BtnAlterar"));
    BtnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    BtnFechar->setObjectName(QStringLiteral("BtnFechar"));
    LblTotais = new QLabel(this);
    LblTotais->setObjectName(QStringLiteral("LblTotais"));

    auto *v = new QVBoxLayout(this);
    v->addWidget(GridLocacoes, 3);
    v->addWidget(LblTotais);
    v->addWidget(GridItens, 2);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(BtnLanca);
    botoes->addWidget(BtnAlterar);
    botoes->addStretch();
    botoes->addWidget(BtnFechar);
    v->addLayout(botoes);
    resize(1000, 600);

    connect(DSRecLocTemp, &ds::DataSource::scrolled, this, &TFrm_RecibosLocacoes::MostrarItensDoRecibo);
    connect(DSRecLocTemp, &ds::DataSource::dataSetChanged, this, &TFrm_RecibosLocacoes::MostrarItensDoRecibo);
    connect(BtnLanca, &QPushButton::clicked, this, Seguro([this] { BtnLancaClick(); }));
    connect(BtnAlterar, &QPushButton::clicked, this, Seguro([this] { GridItensDblClick(); }));
    connect(GridItens, &ds::DbGrid::cellDoubleClicked, this, Seguro([this] { GridItensDblClick(); }));
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::accept);
    m_itens.afterPost = [this](ds::DataSet &) { CdsDRecLocTempAfterPost(); };
    m_itens.afterDelete = [this](ds::DataSet &) { CdsDRecLocTempAfterPost(); };
}

TFrm_RecibosLocacoes::~TFrm_RecibosLocacoes()
{
    m_itens.afterPost = {};
    m_itens.afterDelete = {};
    delete GridItens;
    delete GridLocacoes;
}

void TFrm_RecibosLocacoes::DefinirModo(const Modo &modo)
{
    m_modo = modo;
    setWindowTitle(modo.titulo);
}

void TFrm_RecibosLocacoes::DefinirExecucao(const Execucao &execucao)
{
    m_execucao = execucao;
}

bool TFrm_RecibosLocacoes::quitado() const
{
    return m_cabecalhos.field(QStringLiteral("QUITADO")).asString() == u"S";
}

void TFrm_RecibosLocacoes::MostrarItensDoRecibo()
{
    if (m_cabecalhos.isEmpty()) {
        m_itens.setFilter(QStringLiteral("DRL_ITEM = -1"));
        m_itens.setFiltered(true);
        LblTotais->clear();
        return;
    }
    const auto campo = [this](const char *nome) -> ds::Field & { return m_cabecalhos.field(QString::fromLatin1(nome)); };
    QString filtro = QStringLiteral("DRL_LOCACAO = %1 and DRL_PROPRIETARIO = %2")
                         .arg(campo("RL_LOCACAO").asInteger())
                         .arg(campo("RL_LOCATARIO").asInteger());
    if (m_execucao.mesAMes)
        filtro += QStringLiteral(" and DRL_MESREF = '%1'").arg(campo("RL_MESREF").asString());
    m_itens.setFilter(filtro);
    m_itens.setFiltered(true);
    LblTotais->setText(QStringLiteral("Valor: ") + campo("RL_VALOR").asCurrency().toBr() + QStringLiteral("   Valor Pago: ") +
                       campo("RL_VALORPAGO").asCurrency().toBr());
}

void TFrm_RecibosLocacoes::CdsDRecLocTempAfterPost()
{
    if (m_cabecalhos.isEmpty())
        return;
    const auto campo = [this](const char *nome) -> ds::Field & { return m_cabecalhos.field(QString::fromLatin1(nome)); };
    const TotaisRecibo t = TotalizarLinhas(m_itens, campo("RL_LOCACAO").asInteger(), campo("RL_LOCATARIO").asInteger(),
                                           m_execucao.mesAMes ? campo("RL_MESREF").asString() : QString());
    m_cabecalhos.edit();
    campo("RL_VALOR").setAsCurrency(t.valor);
    campo("RL_VALORPAGO").setAsCurrency(t.valorPago);
    m_cabecalhos.post();
    MostrarItensDoRecibo();
}

void TFrm_RecibosLocacoes::BtnLancaClick()
{
    if (m_cabecalhos.isEmpty()) {
        Dialogos::MessageBox(QStringLiteral("Selecione um recibo antes de efetuar lançamentos!"), Dialogos::TituloAplicacao(),
                             Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
        return;
    }
    if (quitado()) {
        Dialogos::MessageBox(QStringLiteral("Desculpe, item já foi quitado e não pode mais ser alterado."),
                             QStringLiteral("Atenção (Alteração)"), Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
        return;
    }
    TFrm_LancarItemRecibo dialogo(this, *this);
    dialogo.LblLocacao->setText(m_cabecalhos.field(QStringLiteral("RL_LOCACAO")).displayText());
    dialogo.exec();
    MostrarItensDoRecibo();
}

void TFrm_RecibosLocacoes::GridItensDblClick()
{
    if (m_itens.isEmpty())
        return;
    if (quitado()) {
        Dialogos::MessageBox(QStringLiteral("Desculpe, item já foi quitado e não pode mais ser alterado."),
                             QStringLiteral("Atenção (Alteração)"), Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
        return;
    }
    // Description lines are not changed; an adjustment line of kind "D"
    // (discount or surcharge) is.
    if (m_itens.field(QStringLiteral("DRL_TIPO")).asString() == u"D" &&
        m_itens.field(QStringLiteral("LANC_AJUSTADO")).asString() != u"S")
        return;
    TFrm_AlteraItens dialogo(this, *this);
    dialogo.exec();
}
