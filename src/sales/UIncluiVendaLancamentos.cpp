/*
 * Dialog that lists, filters, totals, edits and prints receipts for the financial entries of one
 * sale. Both tabs work on the one data set taken from the data module, so the row selected in the
 * list is the record that the edit tab changes. Changes of that data set reach the widgets through
 * m_fonte, whose signals run estadoMudou and atualizarCadastro. A save goes from BtnGravarClick to
 * gravarNovo or gravarAlterado, which ask perguntarMovimento for the destination before writing.
 * The list query, the broker report and the closing of the dialog each put their own SQL into the
 * data set, so they must not run during an edit. Page changes made by the code raise
 * m_trocandoPagina, or paginaMudou could refuse them.
 */
#include "sales/UIncluiVendaLancamentos.h"

#include "common/data/Cadeia.h"
#include "common/data/LinhasVenda.h"
#include "common/data/UDM.h"
#include "common/forms/FuncoesDataSet.h"
#include "common/forms/UCad_Pai.h"
#include "platform/core/EAbort.h"
#include "platform/core/Relogio.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/TratamentoErro.h"
#include "sales/AcoesTela.h"
#include "sales/LancamentosVenda.h"
#include "sales/OperacoesVendas.h"
#include "sales/RecibosVenda.h"
#include "sales/UIncluiVendaLancamentos_MovimentoFinanceiro.h"
#include "sales/URelVendasMovimentacao.h"

#include <QAction>
#include <QButtonGroup>
#include <QCursor>
#include <QMenu>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <algorithm>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Caption shared by the two warnings of paginaMudou.
const QString Bloqueio = QStringLiteral("[BLOQUEIO]");

// The button ids are the positions in textos, counted from 0, and the rest of the class relies on
// that: ids are compared with 1, cast to a filter type and used as an array index. textos needs at
// least one entry, because button 0 is checked without a test. The group belongs to the box and is
// destroyed with it.
QButtonGroup *Radios(QGroupBox *caixa, const QStringList &textos, Qt::Orientation o = Qt::Horizontal)
{
    auto *grupo = new QButtonGroup(caixa);
    // The two branches have different pointer types; casting the first to the common base lets the
    // second convert to it.
    QBoxLayout *l = o == Qt::Horizontal ? static_cast<QBoxLayout *>(new QHBoxLayout(caixa)) : new QVBoxLayout(caixa);
    for (int i = 0; i < textos.size(); ++i) {
        auto *r = new QRadioButton(textos[i], caixa);
        grupo->addButton(r, i);
        l->addWidget(r);
    }
    grupo->button(0)->setChecked(true);
    return grupo;
}

// Builds one figure of the totals panels; CalcularTotais later replaces the zero. The default
// colour is invalid, which skips the style sheet, so a figure without a colour is not bold either.
QLabel *Total(QWidget *pai, const char *nome, const QColor &cor = {})
{
    auto *l = new QLabel(QStringLiteral("0,00"), pai);
    l->setObjectName(QString::fromLatin1(nome));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(90);
    if (cor.isValid())
        l->setStyleSheet(QStringLiteral("color: %1; font-weight: bold").arg(cor.name()));
    return l;
}

// Builds an empty read-only grid that lerParticipantes fills. One whole row is selected at a time,
// so the current row stands for the chosen broker.
QTableWidget *GradeParticipantes(QWidget *pai, const char *nome)
{
    auto *g = new QTableWidget(0, 3, pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->setHorizontalHeaderLabels({QStringLiteral("Corretor"), QStringLiteral("%"), QStringLiteral("Valor")});
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    return g;
}

// The broker's code comes from the user data of the name cell, not from its text, so two brokers
// with the same name stay apart. The result is empty when no row is current.
std::optional<int> CorretorDaGrade(const QTableWidget *g)
{
    // currentRow() is -1 while no cell is current, hence the test before the item is asked for.
    const QTableWidgetItem *item = g->currentRow() >= 0 ? g->item(g->currentRow(), 0) : nullptr;
    return item ? std::optional<int>(item->data(Qt::UserRole).toInt()) : std::nullopt;
}

// Makes the first row with this broker code current and leaves the grid as it is when no row has
// it. Each row must have an item in column 0, which lerParticipantes provides. Changing the row
// fires currentCellChanged, so a call on GridComissionados can relist the entries and a call on
// GridCorretorLancamento refreshes the edit tab.
void MoverGradeAoCorretor(QTableWidget *g, const QVariant &corretor)
{
    for (int i = 0; i < g->rowCount(); ++i)
        if (g->item(i, 0)->data(Qt::UserRole) == corretor) {
            g->setCurrentCell(i, 0);
            return;
        }
}

QString textoDe(const ds::DataSet &d, const char *campo)
{
    return TextoDoCampo(d, campo);
}

} // namespace

// Outcome of perguntarMovimento, with three cases: the dialog was not needed (mostrado false), the
// amount was refused (recusado true), or an answer was given and escolha and descricao are filled.
struct TFrm_IncluiVendaLancamentos::Movimento
{
    // When false, gravarNovo saves with the destination "N" and gravarAlterado leaves the
    // destination fields of the record as they were.
    bool mostrado = false;
    bool recusado = false;  // the dialog refused the amount: nothing is saved
    EscolhaMovimento escolha;
    QString descricao;
};

// The member data set and m_fonte both refer to the data module's data set, so dm must outlive the
// dialog. The widgets are built before the signals of m_fonte are connected, because the slots
// touch widgets of both tabs.
TFrm_IncluiVendaLancamentos::TFrm_IncluiVendaLancamentos(QWidget *dono, TDM &dm, int venda)
    : QDialog(dono)
    , m_dm(dm)
    , m_lancamentos(dm.cds_vendalancamentos)
    , m_venda(venda)
    , m_fonte(&dm.cds_vendalancamentos)
{
    setObjectName(QStringLiteral("Frm_IncluiVendaLancamentos"));
    setWindowTitle(QStringLiteral("LANÇAMENTOS DE VENDAS"));
    auto *titulo = new QLabel(QStringLiteral("Movimentações Financeiras da Venda"), this);
    QFont grande = titulo->font();
    grande.setBold(true);
    grande.setPixelSize(17);
    titulo->setFont(grande);
    LblVenda = new QLabel(this);
    LblImovel = new QLabel(this);
    LblVendedor = new QLabel(this);
    LblComprador = new QLabel(this);
    auto *cabecalho = new QGridLayout;
    cabecalho->addWidget(titulo, 0, 0, 1, 4);
    cabecalho->addWidget(new QLabel(QStringLiteral("Venda:"), this), 1, 0);
    cabecalho->addWidget(LblVenda, 1, 1);
    cabecalho->addWidget(new QLabel(QStringLiteral("Imóvel:"), this), 1, 2);
    cabecalho->addWidget(LblImovel, 1, 3);
    cabecalho->addWidget(new QLabel(QStringLiteral("Vendedor:"), this), 2, 0);
    cabecalho->addWidget(LblVendedor, 2, 1);
    cabecalho->addWidget(new QLabel(QStringLiteral("Comprador:"), this), 2, 2);
    cabecalho->addWidget(LblComprador, 2, 3);
    cabecalho->setColumnStretch(3, 1);

    auto botao = [this](const char *nome, const QString &texto) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        // Push buttons in a QDialog are auto-default, so Enter in a text box would press one of
        // them. Turning this off keeps Enter from starting an insert or a save while the user
        // types.
        b->setAutoDefault(false);
        return b;
    };
    BtnIncluir = botao("BtnIncluir", QStringLiteral("&Incluir"));
    BtnAlterar = botao("BtnAlterar", QStringLiteral("Alterar"));
    BtnExcluir = botao("BtnExcluir", QStringLiteral("Excluir"));
    BtnGravar = botao("BtnGravar", QStringLiteral("&Gravar"));
    BtnImprimirRecibo = botao("BtnImprimirRecibo", QStringLiteral("&Imprimir Recibo Selecionado"));
    BtnMovimentacaoCorretor = botao("BtnMovimentacaoCorretor", QStringLiteral("&Movimentação Corretor"));
    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {BtnIncluir, BtnAlterar, BtnExcluir, BtnGravar, BtnImprimirRecibo, BtnMovimentacaoCorretor})
        botoes->addWidget(b);
    botoes->addStretch();

    PageControl = new QTabWidget(this);
    TSConsulta = new QWidget(PageControl);
    TSCadastro = new QWidget(PageControl);
    PageControl->addTab(TSConsulta, QStringLiteral("Consulta"));
    PageControl->addTab(TSCadastro, QStringLiteral("Cadastro"));
    montarConsulta();
    montarCadastro();

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(cabecalho);
    layout->addLayout(botoes);
    layout->addWidget(PageControl, 1);
    pnBuscandoRegistros = CriarPainelBusca(this, pnBuscandoRegistrosInterior);
    resize(1100, 700);

    connect(BtnIncluir, &QPushButton::clicked, this, &TFrm_IncluiVendaLancamentos::BtnIncluirClick);
    connect(BtnAlterar, &QPushButton::clicked, this, &TFrm_IncluiVendaLancamentos::BtnAlterarClick);
    connect(BtnExcluir, &QPushButton::clicked, this, &TFrm_IncluiVendaLancamentos::BtnExcluirClick);
    connect(BtnGravar, &QPushButton::clicked, this, &TFrm_IncluiVendaLancamentos::BtnGravarClick);
    connect(BtnMovimentacaoCorretor, &QPushButton::clicked, this, &TFrm_IncluiVendaLancamentos::BtnMovimentacaoCorretorClick);
    PopupRecibos = new QMenu(this);
    ReciboComprador = PopupRecibos->addAction(QStringLiteral("Comprador..."));
    ReciboCorretor = PopupRecibos->addAction(QStringLiteral("Corretor..."));
    ReciboVendedor = PopupRecibos->addAction(QStringLiteral("Vendedor..."));
    ReciboVendedor->setEnabled(false);
    connect(BtnImprimirRecibo, &QPushButton::clicked, this, [this] {
        // Worked out at each click, since the list may have changed. ReciboCorretorClick presses
        // the radio button "Corretor Selecionado", and a disabled button ignores click(), so the
        // item is offered only when lerParticipantes found participants.
        ReciboCorretor->setEnabled(!m_lancamentos.isEmpty() && RgLancamentosDe->button(1)->isEnabled());
        PopupRecibos->popup(QCursor::pos());
    });
    connect(ReciboComprador, &QAction::triggered, this, &TFrm_IncluiVendaLancamentos::ReciboCompradorClick);
    connect(ReciboCorretor, &QAction::triggered, this, &TFrm_IncluiVendaLancamentos::ReciboCorretorClick);
    // Connected after the tabs were added: adding the first tab already emits currentChanged,
    // which should not reach paginaMudou while the dialog is being built.
    connect(PageControl, &QTabWidget::currentChanged, this, &TFrm_IncluiVendaLancamentos::paginaMudou);
    // A change of state affects the buttons and the edit tab; a change of data or of row affects
    // the edit tab alone, so those two signals go straight to atualizarCadastro.
    connect(&m_fonte, &ds::DataSource::stateChanged, this, &TFrm_IncluiVendaLancamentos::estadoMudou);
    connect(&m_fonte, &ds::DataSource::dataChanged, this, &TFrm_IncluiVendaLancamentos::atualizarCadastro);
    connect(&m_fonte, &ds::DataSource::scrolled, this, &TFrm_IncluiVendaLancamentos::atualizarCadastro);

    // The sale's header.
    SqlQuery q(dm.SQLConnect());
    // CL2 is the owner of the property and is shown as the seller, CL is the buyer. The left joins
    // keep the sale's row when the property or a client is not found.
    q.setSql(QStringLiteral("SELECT VE.VE_CODIGO, IM.IM_ENDERECO, CL2.CL_NOME, CL.CL_NOME FROM VENDAS VE "
                            "LEFT OUTER JOIN IMOVEIS IM ON IM.IM_CODIGO = VE.VE_IMOVEL "
                            "LEFT OUTER JOIN CLIENTES CL ON CL.CL_CODIGO = VE.VE_COMPRADOR "
                            "LEFT OUTER JOIN CLIENTES CL2 ON CL2.CL_CODIGO = IM.IM_PROPIETARIO WHERE VE.VE_CODIGO = :PVENDA"));
    q.setParam(QStringLiteral("PVENDA"), venda);
    q.open();
    // Padded with zeros to at least four digits: sale 37 is shown as 0037, sale 12345 in full.
    LblVenda->setText(QStringLiteral("%1").arg(venda, 4, 10, QLatin1Char('0')));
    LblImovel->setText(q.value(1).toString());
    LblVendedor->setText(q.value(2).toString());
    LblComprador->setText(q.value(3).toString());

    lerParticipantes();
    ListarLancamentos();
    estadoMudou();
}

TFrm_IncluiVendaLancamentos::~TFrm_IncluiVendaLancamentos() = default;

// Builds the list tab. The filter widgets keep no state elsewhere: a change just runs
// ListarLancamentos, which reads them all again.
void TFrm_IncluiVendaLancamentos::montarConsulta()
{
    auto *filtros = new QHBoxLayout;
    auto *tipo = new QGroupBox(QStringLiteral("Lançamentos"), TSConsulta);
    tipo->setToolTip(QStringLiteral("Selecione se o lançamento é da venda ou para o corretor"));
    // The order of these captions matters: the id of the checked button is cast to TipoLancamentos
    // and also picks the heading in ListarLancamentos.
    RgLancamentos = Radios(tipo, {QStringLiteral("Todos"), QStringLiteral("Comissões"), QStringLiteral("Outras Movimentações")});
    auto *listar = new QGroupBox(QStringLiteral("Filtrar Lançamentos"), TSConsulta);
    CbListarPrevisoes = new QCheckBox(QStringLiteral("Listar Previsões"), listar);
    CbListarRecebidos = new QCheckBox(QStringLiteral("Listar Recebidos/Pagos"), listar);
    // Done before the signals are connected, and those are clicked signals, which setChecked does
    // not emit, so the starting values do not trigger a query.
    for (QCheckBox *c : {CbListarPrevisoes, CbListarRecebidos})
        c->setChecked(true);
    auto *ll = new QHBoxLayout(listar);
    ll->addWidget(CbListarPrevisoes);
    ll->addWidget(CbListarRecebidos);
    filtros->addWidget(tipo);
    filtros->addWidget(listar);
    filtros->addStretch();

    PnComissionado = new QGroupBox(QStringLiteral("TODOS"), TSConsulta);
    PnComissionado->setObjectName(QStringLiteral("PnComissionado"));
    auto *de = new QGroupBox(QStringLiteral("Lançamentos de"), PnComissionado);
    RgLancamentosDe = Radios(de, {QStringLiteral("Todos"), QStringLiteral("Corretor Selecionado")});
    GridComissionados = GradeParticipantes(PnComissionado, "GridComissionados");
    GridComissionados->setEnabled(false);
    auto *lc = new QVBoxLayout(PnComissionado);
    lc->addWidget(de);
    lc->addWidget(GridComissionados);
    PnComissionado->setMaximumWidth(330);

    GridLancamentos = new ds::DbGrid(TSConsulta);
    GridLancamentos->setObjectName(QStringLiteral("GridLancamentos"));
    GridLancamentos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridLancamentos->setDataSource(&m_fonte);
    // Styles each row from its own record. A forecast ("P") is bold whatever its type, since that
    // test comes before the early return; type "I" keeps the default colour; of the rest, debits
    // are red and everything else is blue. A forecast debit of type "O" is therefore bold and red.
    GridLancamentos->onDrawRow = [](ds::DataSet &d, int, ds::DbGrid::EstiloLinha &estilo) {
        if (textoDe(d, "VL_LANCAMENTOTIPO") == QStringLiteral("P"))
            estilo.fonte.setBold(true);
        if (textoDe(d, "VL_TIPO") == QStringLiteral("I"))
            return;
        estilo.texto = textoDe(d, "VL_DEBCRED") == QStringLiteral("D") ? QColor(Qt::red) : QColor(Qt::blue);
    };

    // Totals.
    auto painel = [this](const QString &titulo, const char *nome) {
        auto *g = new QGroupBox(titulo, TSConsulta);
        g->setObjectName(QString::fromLatin1(nome));
        // Constructing the layout with g as parent installs it in g, so the pointer need not be
        // kept; linha fetches it again with layout().
        new QGridLayout(g);
        return g;
    };
    auto linha = [](QGroupBox *g, const QString &rotulo, QLabel *valor) {
        // The cast holds because the boxes passed here come from painel, which gives them a
        // QGridLayout.
        auto *l = static_cast<QGridLayout *>(g->layout());
        // rowCount() gives the first row below those in use, so pairs stack in the order of the
        // calls without a counter.
        const int r = l->rowCount();
        auto *r0 = new QLabel(rotulo, g);
        l->addWidget(r0, r, 0);
        l->addWidget(valor, r, 1);
        // The caption label is returned for the one caller that has to change its text later.
        return r0;
    };
    const QColor verde(0, 128, 0);
    auto *outras = painel(QStringLiteral("OUTRAS MOVIMENTAÇÕES"), "PnOutras");
    LblOutrasRecebido = Total(outras, "LblOutrasRecebido", verde);
    LblOutrasPago = Total(outras, "LblOutrasPago", Qt::red);
    linha(outras, QStringLiteral("Total Recebido:"), LblOutrasRecebido);
    linha(outras, QStringLiteral("Total Pago:"), LblOutrasPago);
    // The forecast panels are kept as members, unlike the other two, because CalcularTotais hides
    // them when there are no forecasts.
    PnPrevisaoOutras = painel(QStringLiteral("PREVISÃO O. MOVIMENTAÇÕES"), "PnPrevisaoOutras");
    LblPrevOutrasReceber = Total(PnPrevisaoOutras, "LblPrevOutrasReceber", verde);
    LblPrevOutrasPagar = Total(PnPrevisaoOutras, "LblPrevOutrasPagar", Qt::red);
    linha(PnPrevisaoOutras, QStringLiteral("A Receber:"), LblPrevOutrasReceber);
    linha(PnPrevisaoOutras, QStringLiteral("A Pagar:"), LblPrevOutrasPagar);
    PnPrevisaoComissoes = painel(QStringLiteral("PREVISÃO COMISSÕES"), "PnPrevisaoComissoes");
    LblPrevComReceber = Total(PnPrevisaoComissoes, "LblPrevComReceber", verde);
    LblPrevComPagar = Total(PnPrevisaoComissoes, "LblPrevComPagar", Qt::red);
    linha(PnPrevisaoComissoes, QStringLiteral("A Receber:"), LblPrevComReceber);
    linha(PnPrevisaoComissoes, QStringLiteral("A Pagar:"), LblPrevComPagar);
    auto *comissoes = painel(QStringLiteral("COMISSÕES"), "PnComissoes");
    LblComRecebido = Total(comissoes, "LblComRecebido", verde);
    LblComPago = Total(comissoes, "LblComPago", Qt::red);
    LblSaldo = Total(comissoes, "LblSaldo", Qt::blue);
    LblTotalComissao = Total(comissoes, "LblTotalComissao");
    LblTituloComRecebido = linha(comissoes, QStringLiteral("Total Recebido:"), LblComRecebido);
    linha(comissoes, QStringLiteral("Total Pago:"), LblComPago);
    linha(comissoes, QStringLiteral("Saldo:"), LblSaldo);
    linha(comissoes, QStringLiteral("Total Comissão:"), LblTotalComissao);
    auto *totais = new QHBoxLayout;
    for (QGroupBox *g : {outras, PnPrevisaoOutras, PnPrevisaoComissoes, comissoes})
        totais->addWidget(g);

    auto *meio = new QHBoxLayout;
    meio->addWidget(PnComissionado);
    auto *lancamentos = new QVBoxLayout;
    LblTipoLancamentos = new QLabel(TSConsulta);
    LblTipoLancamentos->setObjectName(QStringLiteral("LblTipoLancamentos"));
    LblTipoLancamentos->setStyleSheet(QStringLiteral("font-weight: bold"));
    lancamentos->addWidget(LblTipoLancamentos);
    lancamentos->addWidget(GridLancamentos, 1);
    meio->addLayout(lancamentos, 1);
    auto *l = new QVBoxLayout(TSConsulta);
    l->addLayout(filtros);
    l->addLayout(meio, 1);
    l->addLayout(totais);

    // Shared by the type filter and the two check boxes. The broker filter needs its own handler
    // because it also has to switch the grid.
    const auto relistar = [this] { ListarLancamentos(); };
    connect(RgLancamentos, &QButtonGroup::idClicked, this, relistar);
    connect(CbListarPrevisoes, &QCheckBox::clicked, this, relistar);
    connect(CbListarRecebidos, &QCheckBox::clicked, this, relistar);
    connect(RgLancamentosDe, &QButtonGroup::idClicked, this, [this](int id) {
        // The wait panel is tied to this object's scope, so it covers the whole handler. The
        // handler also runs when code calls click() on a radio button, as the broker report and
        // the broker receipt do.
        const PainelEspera filtrando(pnBuscandoRegistros, pnBuscandoRegistrosInterior, QStringLiteral("AGUARDE, FILTRANDO LANÇAMENTOS..."));
        GridComissionados->setEnabled(id == 1);
        // With "Corretor Selecionado" checked but no current row, CorretorSelecionado would return
        // nothing and the list would show all brokers, so the first row is taken.
        if (id == 1 && GridComissionados->currentRow() < 0 && GridComissionados->rowCount() > 0)
            GridComissionados->setCurrentCell(0, 0);
        ListarLancamentos();
    });
    connect(GridComissionados, &QTableWidget::currentCellChanged, this, [this] {
        // A new row matters only while the list is limited to one broker. During an edit a relist
        // would close the data set under the user. The page test also keeps this quiet while
        // lerParticipantes refills the grid after a save, when the edit tab is still in front.
        if (RgLancamentosDe->checkedId() == 1 && !editando() && PageControl->currentWidget() == TSConsulta)
            ListarLancamentos();
    });
    connect(GridLancamentos, &ds::DbGrid::cellDoubleClicked, this, [this] {
        // A double click follows the same rule as the button: not during an edit and not on an
        // empty list.
        if (BtnAlterar->isEnabled())
            BtnAlterarClick();
    });
}

// Builds the edit tab. Most inputs are bound to fields of the current record through m_fonte. The
// broker grid and CbSemCorretor are not bound: BtnIncluirClick and BtnAlterarClick set them, and
// the save methods read them.
void TFrm_IncluiVendaLancamentos::montarCadastro()
{
    GbLancamentoDe = new QGroupBox(QStringLiteral("Lançamento de"), TSCadastro);
    RgLancamentoDe = Radios(GbLancamentoDe, {QStringLiteral("Recebimento/Pagamento"), QStringLiteral("Previsão")});
    auto *valor = new QGroupBox(QStringLiteral("Valor"), TSCadastro);
    RgValor = Radios(valor, {QStringLiteral("Recebido"), QStringLiteral("Pago")});
    auto *referente = new QGroupBox(QStringLiteral("Referente a"), TSCadastro);
    RgTipo = Radios(referente, {QStringLiteral("Comissão"), QStringLiteral("Outras Movimentações")});
    // The stored values follow the order of the buttons, so captions and values must be reordered
    // together. "Previsão", for instance, is button 1 and stands for "P", the value tested all
    // over this class.
    ds::FieldBinding::ligar(RgLancamentoDe, &m_fonte, QStringLiteral("VL_LANCAMENTOTIPO"), {QStringLiteral("M"), QStringLiteral("P")});
    ds::FieldBinding::ligar(RgValor, &m_fonte, QStringLiteral("VL_DEBCRED"), {QStringLiteral("C"), QStringLiteral("D")});
    ds::FieldBinding::ligar(RgTipo, &m_fonte, QStringLiteral("VL_TIPO"), {QStringLiteral("C"), QStringLiteral("O")});

    auto caixa = [this](const char *nome, const char *campo, int largura) {
        auto *e = new QLineEdit(TSCadastro);
        e->setObjectName(QString::fromLatin1(nome));
        ds::FieldBinding::ligar(e, &m_fonte, QString::fromLatin1(campo));
        // A width of 0 means no limit.
        if (largura)
            e->setMaximumWidth(largura);
        return e;
    };
    EdtData = caixa("EdtData", "VL_DATA", 110);
    EdtPrevisao = caixa("EdtPrevisao", "VL_PREVISAO", 110);
    EdtHistorico = caixa("EdtHistorico", "VL_HISTORICO", 0);
    EdtForma = caixa("EdtForma", "VL_FORMA", 260);
    EdtValor = caixa("EdtValor", "VL_VALOR", 150);
    EdtMovimentar = caixa("EdtMovimentar", "VL_LANCARCAIXACONTACORRENTE", 40);
    EdtDescricaoLancamento = caixa("EdtDescricaoLancamento", "VL_LANCAMENTO_DESC", 0);
    // These two are not typed in: the code fills them, from the movement dialog's answer at save
    // time or, for a forecast, in lancamentoDeMudou.
    for (QLineEdit *e : {EdtMovimentar, EdtDescricaoLancamento})
        e->setReadOnly(true);
    EdtData->setInputMask(ds::FieldBinding::mascaraQt(QStringLiteral("!99/99/0000;1;_")));
    EdtPrevisao->setInputMask(ds::FieldBinding::mascaraQt(QStringLiteral("!99/99/0000;1;_")));

    PnRecebimento = new QGroupBox(QStringLiteral("Recebimento"), TSCadastro);
    LblPagadaPor = new QLabel(QStringLiteral("Pagada comissão pelo"), PnRecebimento);
    auto *pagador = new QGroupBox(PnRecebimento);
    RgPagador = Radios(pagador, {QStringLiteral("Comprador"), QStringLiteral("Vendedor")});
    ds::FieldBinding::ligar(RgPagador, &m_fonte, QStringLiteral("VL_PAGADOR"), {QStringLiteral("C"), QStringLiteral("V")});
    // Offered for new receipts only; atualizarCadastro locks it for existing entries and for
    // payments.
    CbCreditoImobiliaria = new QCheckBox(QStringLiteral("Lançar crédito para a imobiliária"), PnRecebimento);
    CbCreditoImobiliaria->setObjectName(QStringLiteral("CbCreditoImobiliaria"));
    ds::FieldBinding::ligar(CbCreditoImobiliaria, &m_fonte, QStringLiteral("VL_COMISSAO_IMOBILIARIA"));
    EdtValorImobiliaria = new QLineEdit(PnRecebimento);
    EdtValorImobiliaria->setObjectName(QStringLiteral("EdtValorImobiliaria"));
    ds::FieldBinding::ligar(EdtValorImobiliaria, &m_fonte, QStringLiteral("VL_IMOBILIARIA_VALOR"));
    auto *lr = new QGridLayout(PnRecebimento);
    lr->addWidget(LblPagadaPor, 0, 0);
    lr->addWidget(pagador, 0, 1);
    lr->addWidget(CbCreditoImobiliaria, 1, 0, 1, 2);
    lr->addWidget(new QLabel(QStringLiteral("Valor da Imobiliária"), PnRecebimento), 2, 0);
    lr->addWidget(EdtValorImobiliaria, 2, 1);

    PnPagamento = new QGroupBox(QStringLiteral("Corretor do Lançamento"), TSCadastro);
    CbSemCorretor = new QCheckBox(QStringLiteral("Sem Corretor Para este lançamento"), PnPagamento);
    CbSemCorretor->setObjectName(QStringLiteral("CbSemCorretor"));
    GridCorretorLancamento = GradeParticipantes(PnPagamento, "GridCorretorLancamento");
    auto *lp = new QVBoxLayout(PnPagamento);
    lp->addWidget(CbSemCorretor);
    lp->addWidget(GridCorretorLancamento);
    // The grid is usable only when a broker is wanted and the panel itself is enabled. Unticking
    // the box must not open the grid on an entry that is not a payment.
    connect(CbSemCorretor, &QCheckBox::toggled, this, [this](bool sem) { GridCorretorLancamento->setEnabled(!sem && PnPagamento->isEnabled()); });

    LblInformacao = new QLabel(TSCadastro);
    LblInformacao->setObjectName(QStringLiteral("LblInformacao"));
    QFont negrito = LblInformacao->font();
    negrito.setBold(true);
    LblInformacao->setFont(negrito);

    auto *resumo = new QGroupBox(QStringLiteral("RESUMO DE COMISSÃO"), TSCadastro);
    auto *lresumo = new QGridLayout(resumo);
    // The commission summary is read once, while the dialog is built, and no later step refreshes
    // it.
    SqlQuery q(m_dm.SQLConnect());
    q.setSql(QStringLiteral("SELECT VE_VALORTOTAL, VE_COMISSAOIMOB, VE_COMISSAOCORR, VE_COMISSAO FROM VENDAS WHERE VE_CODIGO = :PVENDA"));
    q.setParam(QStringLiteral("PVENDA"), m_venda);
    q.open();
    // Captions and query columns are paired by position, so both lists must keep the same order.
    const QString rotulos[] = {QStringLiteral("Valor Venda"), QStringLiteral("Comissão Imobiliária"), QStringLiteral("Comissão Corretores"),
                               QStringLiteral("Valor Total Comissão")};
    for (int i = 0; i < 4; ++i) {
        auto *e = new QLineEdit(Currency::fromVariant(q.value(i)).toBr(), resumo);
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
        lresumo->addWidget(new QLabel(rotulos[i], resumo), i, 0);
        lresumo->addWidget(e, i, 1);
    }

    auto *campos = new QGridLayout;
    // The row counter moves on with the last widget of each line: "Data" and "Previsão" share row
    // 0, and the increment there puts "Histórico" on row 1.
    int r = 0;
    campos->addWidget(new QLabel(QStringLiteral("Data"), TSCadastro), r, 0);
    campos->addWidget(EdtData, r, 1);
    campos->addWidget(new QLabel(QStringLiteral("Previsão"), TSCadastro), r, 2);
    campos->addWidget(EdtPrevisao, r++, 3);
    campos->addWidget(new QLabel(QStringLiteral("Histórico"), TSCadastro), r, 0);
    campos->addWidget(EdtHistorico, r++, 1, 1, 3);
    campos->addWidget(new QLabel(QStringLiteral("Forma"), TSCadastro), r, 0);
    campos->addWidget(EdtForma, r, 1);
    campos->addWidget(new QLabel(QStringLiteral("Valor"), TSCadastro), r, 2);
    campos->addWidget(EdtValor, r++, 3);
    campos->addWidget(new QLabel(QStringLiteral("Movimentar"), TSCadastro), r, 0);
    campos->addWidget(EdtMovimentar, r, 1);
    campos->addWidget(new QLabel(QStringLiteral("Lançamento é feito ao gravar"), TSCadastro), r++, 2, 1, 2);
    campos->addWidget(EdtDescricaoLancamento, r++, 0, 1, 4);

    auto *escolhas = new QHBoxLayout;
    for (QGroupBox *g : {GbLancamentoDe, valor, referente})
        escolhas->addWidget(g);
    auto *paineis = new QHBoxLayout;
    paineis->addWidget(PnRecebimento);
    paineis->addWidget(PnPagamento);
    paineis->addWidget(resumo);
    auto *l = new QVBoxLayout(TSCadastro);
    l->addLayout(escolhas);
    l->addLayout(campos);
    l->addLayout(paineis, 1);
    l->addWidget(LblInformacao);

    // Runs on the user's click, not when the binding shows another record, so moving through the
    // list changes no fields.
    connect(RgLancamentoDe, &QButtonGroup::idClicked, this, &TFrm_IncluiVendaLancamentos::lancamentoDeMudou);
    // atualizarCadastro reads these three widgets directly as well as the fields, so it has to run
    // when they change and not only when m_fonte reports something.
    connect(CbCreditoImobiliaria, &QCheckBox::toggled, this, [this] { atualizarCadastro(); });
    connect(GridCorretorLancamento, &QTableWidget::currentCellChanged, this, [this] { atualizarCadastro(); });
    // Qt calls slots in the order of connection, so this runs after the handler above and
    // atualizarCadastro has the last word on whether the grid is enabled.
    connect(CbSemCorretor, &QCheckBox::toggled, this, [this] { atualizarCadastro(); });
}

// Loads the participants of the sale, in their sequence, into the grids of both tabs. It runs when
// the dialog is built and again after each save.
void TFrm_IncluiVendaLancamentos::lerParticipantes()
{
    SqlQuery q(m_dm.SQLConnect());
    q.setSql(QStringLiteral("SELECT VP.VP_CORRETOR, CO.CO_NOME, VP.VP_PERCENTUAL, VP.VP_VALOR FROM VENDAPARTICIPANTES VP "
                            "LEFT OUTER JOIN CORRETOR CO ON CO.CO_CODIGO = VP.VP_CORRETOR WHERE VP.VP_VENDA = :PVENDA ORDER BY VP.VP_SEQUENCIA"));
    q.setParam(QStringLiteral("PVENDA"), m_venda);
    q.open();
    // Emptied first, or a second run would add the same brokers again.
    for (QTableWidget *g : {GridComissionados, GridCorretorLancamento})
        g->setRowCount(0);
    for (; !q.eof(); q.next()) {
        for (QTableWidget *g : {GridComissionados, GridCorretorLancamento}) {
            const int r = g->rowCount();
            g->insertRow(r);
            auto *nome = new QTableWidgetItem(q.value(1).toString());
            // The code that CorretorDaGrade and MoverGradeAoCorretor work with; the text of the
            // cell is for display only.
            nome->setData(Qt::UserRole, q.value(0).toInt());
            g->setItem(r, 0, nome);
            // Shown with three decimals, as the participants' columns are kept.
            g->setItem(r, 1, new QTableWidgetItem(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(q.value(2).toDouble(), 'f', 3)));
            g->setItem(r, 2, new QTableWidgetItem(Currency::fromVariant(q.value(3)).rounded2().toBr()));
        }
    }
    // Without participants there is no broker to filter by, so the choice is disabled. The broker
    // report and the receipt menu also look at this button to learn whether there are any.
    RgLancamentosDe->button(1)->setEnabled(GridComissionados->rowCount() > 0);
}

std::optional<int> TFrm_IncluiVendaLancamentos::CorretorSelecionado() const
{
    return RgLancamentosDe->checkedId() == 1 ? CorretorDaGrade(GridComissionados) : std::nullopt;
}

// Runs the list query again from the filter widgets, then brings captions, totals and buttons into
// line. It closes the data set, so the edit must be over before it is called; gravarNovo cancels
// its insert first for this reason.
void TFrm_IncluiVendaLancamentos::ListarLancamentos()
{
    FiltroLancamentos f;
    // The radio id is used as the enum value without a table, so the values of TipoLancamentos
    // must match the order of the buttons.
    f.tipo = static_cast<TipoLancamentos>(RgLancamentos->checkedId());
    f.previsoes = CbListarPrevisoes->isChecked();
    f.realizados = CbListarRecebidos->isChecked();
    f.corretor = CorretorSelecionado();
    const ConsultaSql c = ConsultaLancamentos(m_venda, f);
    // The key of the current entry has to be read before the data set is closed. It lets the
    // cursor return to the same entry if the new filter still includes it.
    const QVariant atual = m_lancamentos.isActive() ? m_lancamentos.field(QStringLiteral("VL_CODDIGO")).value() : QVariant();
    // The order matters: close, set the SQL, set the parameters that this SQL names, open.
    m_lancamentos.close();
    m_lancamentos.dst().setSql(c.sql);
    for (auto p = c.parametros.cbegin(); p != c.parametros.cend(); ++p)
        m_lancamentos.setParam(p.key(), p.value());
    m_lancamentos.open();
    // On the first run, or when there was no entry to remember, there is nothing to look for.
    if (atual.isValid() && !atual.isNull())
        m_lancamentos.locate(QStringLiteral("VL_CODDIGO"), atual);
    GridLancamentos->modelo()->definirColunas({{QStringLiteral("VL_TIPO"), QStringLiteral("Tipo")},
                                              {QStringLiteral("VL_PREVISAO"), QStringLiteral("Previsão")},
                                              {QStringLiteral("VL_DATA"), QStringLiteral("Data")},
                                              {QStringLiteral("VL_HISTORICO"), QStringLiteral("Histórico")},
                                              {QStringLiteral("VL_PAGADOR"), QStringLiteral("Pagador")},
                                              {QStringLiteral("VL_FORMA"), QStringLiteral("Forma")},
                                              {QStringLiteral("VL_DEBCRED"), QStringLiteral("D/C")},
                                              {QStringLiteral("VL_VALOR"), QStringLiteral("Valor")},
                                              {QStringLiteral("CO_NOME"), QStringLiteral("Corretor")}});
    // A broker in the filter means that CorretorDaGrade found a current row, so the row index is
    // valid here.
    const QTableWidgetItem *nome = f.corretor ? GridComissionados->item(GridComissionados->currentRow(), 0) : nullptr;
    PnComissionado->setTitle(nome ? nome->text() : QStringLiteral("TODOS"));
    static const QString Tipos[] = {QStringLiteral("Lançamentos Geral"), QStringLiteral("Lançamentos de comissões"),
                                    QStringLiteral("Outras Movimentações")};
    // checkedId() is -1 when no button is checked; the clamp turns that into 0 instead of reading
    // in front of the array.
    LblTipoLancamentos->setText(Tipos[std::clamp(RgLancamentos->checkedId(), 0, 2)]);
    CalcularTotais();
    estadoMudou();
}

// Computes the figures for the sale and, if one is chosen, the broker. The type filter and the two
// check boxes are not passed on, so they change the list but not the totals.
void TFrm_IncluiVendaLancamentos::CalcularTotais()
{
    const std::optional<int> corretor = CorretorSelecionado();
    // The :: is needed to reach the free function, since the method of the same name hides it. The
    // result is kept in m_totais because imprimirRecibo uses it later.
    m_totais = ::CalcularTotais(m_dm.SQLConnect(), m_venda, corretor);
    PnPrevisaoOutras->setVisible(m_totais.temPrevisoes);
    PnPrevisaoComissoes->setVisible(m_totais.temPrevisoes);
    // Pairs each label with its figure, so a new total needs one more entry here and a label in
    // montarConsulta.
    const std::pair<QLabel *, Currency> figuras[] = {
        {LblOutrasRecebido, m_totais.outrasRecebido}, {LblOutrasPago, m_totais.outrasPago},
        {LblPrevOutrasReceber, m_totais.previstoOutrasReceber}, {LblPrevOutrasPagar, m_totais.previstoOutrasPagar},
        {LblPrevComReceber, m_totais.previstoComissoesReceber}, {LblPrevComPagar, m_totais.previstoComissoesPagar},
        {LblComRecebido, m_totais.comissoesRecebido}, {LblComPago, m_totais.comissoesPago},
        {LblSaldo, m_totais.saldo}, {LblTotalComissao, m_totais.totalComissao},
    };
    for (const auto &[rotulo, valor] : figuras)
        rotulo->setText(valor.toBr());
    // For a single broker the received commissions are shown as amounts discounted from that
    // broker.
    LblTituloComRecebido->setText(corretor ? QStringLiteral("Total Descontado:") : QStringLiteral("Total Recebido:"));
}

// The data set itself is asked, so there is no separate flag that could fall out of step with it.
bool TFrm_IncluiVendaLancamentos::editando() const
{
    return EmEdicao(m_lancamentos);
}

// Sets the buttons for the two modes, browsing and editing. It is called from the state signal and
// also directly, after steps that may change whether the list is empty.
void TFrm_IncluiVendaLancamentos::estadoMudou()
{
    const bool e = editando();
    // One button with two roles: it cancels during an edit and deletes otherwise. BtnExcluirClick
    // branches on the same editando(), so caption and action agree.
    BtnExcluir->setText(e ? QStringLiteral("Cancelar") : QStringLiteral("Excluir"));
    BtnIncluir->setEnabled(!e);
    BtnAlterar->setEnabled(!e && !m_lancamentos.isEmpty());
    BtnImprimirRecibo->setEnabled(!e);
    BtnMovimentacaoCorretor->setEnabled(!e);
    // On an empty list the button is off while browsing, but comes on as soon as an insert is
    // open, because it must then be able to cancel.
    BtnExcluir->setEnabled(e || !m_lancamentos.isEmpty());
    BtnGravar->setEnabled(e);
    atualizarCadastro();
}

// Derives captions, enabled inputs and the summary sentence from the current record and the
// unbound widgets. It writes no field, so it can run from dataChanged without setting off another
// change.
void TFrm_IncluiVendaLancamentos::atualizarCadastro()
{
    const bool e = editando();
    // Only a new receipt may include the credit for the agency, so an existing entry shows that
    // choice locked.
    const bool novo = m_lancamentos.state() == ds::DataSetState::Insert;
    // Both flags are false outside an edit, which puts the captions back to the wording for
    // realised entries.
    const bool previsao = e && textoDe(m_lancamentos, "VL_LANCAMENTOTIPO") == QStringLiteral("P");
    const bool pago = e && textoDe(m_lancamentos, "VL_DEBCRED") == QStringLiteral("D");
    static_cast<QRadioButton *>(RgValor->button(0))->setText(previsao ? QStringLiteral("A Receber") : QStringLiteral("Recebido"));
    static_cast<QRadioButton *>(RgValor->button(1))->setText(previsao ? QStringLiteral("A Pagar") : QStringLiteral("Pago"));
    LblPagadaPor->setText(previsao ? QStringLiteral("Comissão será paga pelo") : QStringLiteral("Pagada comissão pelo"));
    // The two panels exclude each other: a receipt uses the payer and the agency's part, a payment
    // uses the broker.
    PnRecebimento->setEnabled(e && !pago);
    PnPagamento->setEnabled(e && pago);
    GridCorretorLancamento->setEnabled(e && pago && !CbSemCorretor->isChecked());
    CbCreditoImobiliaria->setEnabled(novo && !pago);
    const bool comParte = novo && !pago && CbCreditoImobiliaria->isChecked();
    EdtValorImobiliaria->setEnabled(comParte);
    CbCreditoImobiliaria->setStyleSheet(comParte ? QStringLiteral("color: red") : QString());
    // A forecast date makes sense only for a forecast; lancamentoDeMudou clears it for a realised
    // entry.
    EdtPrevisao->setEnabled(previsao);
    if (!e) {
        LblInformacao->clear();
        return;
    }
    // Builds the sentence that sums up the entry. A forecast receipt of commission from the seller
    // gives "PREVISÃO  -  RECEBIDO DO VENDEDOR REFERENTE A COMISSÃO EM " followed by the forecast
    // date.
    QString texto;
    if (pago) {
        texto = QStringLiteral("PAGO ");
        const QTableWidgetItem *nome = GridCorretorLancamento->currentRow() >= 0 ? GridCorretorLancamento->item(GridCorretorLancamento->currentRow(), 0)
                                                                                 : nullptr;
        // The broker is named only if the entry is to have one and a row is current, the same
        // conditions under which the save stores a broker.
        if (!CbSemCorretor->isChecked() && nome)
            texto += QStringLiteral("CORRETOR(A) ") + nome->text();
    } else {
        // Any payer other than "V", an empty one included, reads as the buyer.
        texto = textoDe(m_lancamentos, "VL_PAGADOR") == QStringLiteral("V") ? QStringLiteral("RECEBIDO DO VENDEDOR")
                                                                            : QStringLiteral("RECEBIDO DO COMPRADOR");
    }
    texto += textoDe(m_lancamentos, "VL_TIPO") == QStringLiteral("C") ? QStringLiteral(" REFERENTE A COMISSÃO")
                                                                      : QStringLiteral(" REFERENTE A OUTRAS MOVIMENTAÇÕES");
    if (previsao)
        texto = QStringLiteral("PREVISÃO  -  ") + texto + QStringLiteral(" EM ") + m_lancamentos.field(QStringLiteral("VL_PREVISAO")).displayText();
    LblInformacao->setText(texto);
}

// Keeps page and state together: the edit tab needs an open edit, the list needs none. The signal
// arrives after the page has changed, so a refusal means going back and then telling the user why.
void TFrm_IncluiVendaLancamentos::paginaMudou(int pagina)
{
    if (m_trocandoPagina)
        return;
    // Going back emits currentChanged again; the flag makes that inner call return at once. The
    // previous value returns when the method ends.
    const QScopedValueRollback guarda(m_trocandoPagina, true);
    if (pagina == PageControl->indexOf(TSCadastro) && !editando()) {
        PageControl->setCurrentWidget(TSConsulta);
        Dialogos::MessageBox(QStringLiteral("Desculpe, você não está incluindo e nem alterando nenhum lançamento."), Bloqueio,
                             Dialogos::MB_OK | Dialogos::MB_ICONWARNING);
    } else if (pagina == PageControl->indexOf(TSConsulta) && editando()) {
        PageControl->setCurrentWidget(TSCadastro);
        Dialogos::MessageBox(QStringLiteral("Desculpe, você ainda está em modo de edição do lançamento!"), Bloqueio,
                             Dialogos::MB_OK | Dialogos::MB_ICONWARNING);
    }
}

// Follows the user's switch between realised entry and forecast, and decides whether the save will
// ask for a destination. It reads the field rather than the radio button, so the binding must have
// stored the new choice before this runs.
void TFrm_IncluiVendaLancamentos::lancamentoDeMudou()
{
    if (!editando())
        return;
    m_movimentarAoGravar = true;
    if (textoDe(m_lancamentos, "VL_LANCAMENTOTIPO") == QStringLiteral("P")) {
        m_movimentarAoGravar = false;
        // A forecast moves no money yet, so it is marked "N" and the save skips the dialog.
        m_lancamentos.field(QStringLiteral("VL_LANCARCAIXACONTACORRENTE")).setValue(QStringLiteral("N"));
        // Proposes a date 30 days from today, but keeps one that is already there.
        if (m_lancamentos.field(QStringLiteral("VL_PREVISAO")).isNull())
            m_lancamentos.field(QStringLiteral("VL_PREVISAO")).setValue(Relogio::Hoje().addDays(30));
    } else {
        m_lancamentos.field(QStringLiteral("VL_PREVISAO")).clear();
        // A realised new entry keeps the flag at true. For an existing one it depends on what is
        // stored: a stored "P" now turned into "M" is being realised and needs a destination,
        // while a stored "M" does not ask again.
        if (m_lancamentos.state() == ds::DataSetState::Edit) {
            // The type is read from the table because the record being edited already holds the
            // new value.
            SqlQuery q(m_dm.SQLConnect());
            q.setSql(QStringLiteral("SELECT VL_LANCAMENTOTIPO FROM VENDALANCAMENTOS WHERE VL_CODDIGO = :PCODIGO"));
            q.setParam(QStringLiteral("PCODIGO"), m_lancamentos.field(QStringLiteral("VL_CODDIGO")).value());
            q.open();
            m_movimentarAoGravar = q.value(0).toString() == QStringLiteral("P");
        }
    }
    atualizarCadastro();
}

// Opens an insert with the defaults of the most usual case here, a commission received from the
// buyer.
void TFrm_IncluiVendaLancamentos::BtnIncluirClick()
{
    if (!m_lancamentos.isActive())
        ListarLancamentos();
    {
        // The page changes before the insert is open, so paginaMudou would see no edit and send
        // the user back. The inner block ends the guard as soon as the page has changed.
        const QScopedValueRollback guarda(m_trocandoPagina, true);
        PageControl->setCurrentWidget(TSCadastro);
    }
    m_lancamentos.append();
    m_lancamentos.field(QStringLiteral("VL_VENDA")).setValue(m_venda);
    m_lancamentos.field(QStringLiteral("VL_DEBCRED")).setValue(QStringLiteral("C"));
    m_lancamentos.field(QStringLiteral("VL_HISTORICO")).setValue(QStringLiteral("recebido comissão nesta data"));
    m_lancamentos.field(QStringLiteral("VL_PAGADOR")).setValue(QStringLiteral("C"));
    m_lancamentos.field(QStringLiteral("VL_COMISSAO_IMOBILIARIA")).setValue(QStringLiteral("N"));
    // Not bound to a field, so it would otherwise keep the value from the last entry edited.
    CbSemCorretor->setChecked(true);
    // An earlier BtnAlterarClick may have left this group disabled.
    GbLancamentoDe->setEnabled(true);
    // A new entry asks for its destination at save time unless it is turned into a forecast.
    m_movimentarAoGravar = true;
    estadoMudou();
    EdtData->setFocus();
}

// Opens the current entry for editing and loads the broker widgets by hand, since they are not
// bound to the record.
void TFrm_IncluiVendaLancamentos::BtnAlterarClick()
{
    if (m_lancamentos.isEmpty())
        return;
    {
        // As with an insert, the page changes before the edit starts, so paginaMudou has to be
        // kept quiet.
        const QScopedValueRollback guarda(m_trocandoPagina, true);
        PageControl->setCurrentWidget(TSCadastro);
    }
    m_lancamentos.edit();
    // An existing entry does not ask for a destination again; only realising a forecast, in
    // lancamentoDeMudou, turns this on.
    m_movimentarAoGravar = false;
    // Only a forecast may change its kind. An entry that is already realised cannot be turned back
    // into a forecast.
    GbLancamentoDe->setEnabled(textoDe(m_lancamentos, "VL_LANCAMENTOTIPO") == QStringLiteral("P"));
    const QVariant corretor = m_lancamentos.field(QStringLiteral("VL_CORRETOR")).value();
    CbSemCorretor->setChecked(corretor.isNull());
    if (!corretor.isNull())
        MoverGradeAoCorretor(GridCorretorLancamento, corretor);
    estadoMudou();
}

void TFrm_IncluiVendaLancamentos::BtnExcluirClick()
{
    // During an edit the button is "Cancelar": the record is dropped first, so the data set is out
    // of edit mode when the list page comes up.
    if (editando()) {
        m_lancamentos.cancel();
        const QScopedValueRollback guarda(m_trocandoPagina, true);
        PageControl->setCurrentWidget(TSConsulta);
        estadoMudou();
        return;
    }
    if (m_lancamentos.isEmpty())
        return;
    if (Dialogos::MessageBox(QStringLiteral("Deseja realmente excluir o lançamento selecionado?"), QStringLiteral("[IMPORTANTE]"),
                             Dialogos::MB_YESNO | Dialogos::MB_ICONQUESTION)
        != Dialogos::Sim)
        return;
    try {
        m_lancamentos.deleteRecord();
    } catch (...) {
        TratarErro(std::current_exception());
    }
    // Runs after a failed delete too, so the list shows what the database holds.
    ListarLancamentos();
}

// Asks where the money of the entry goes. It reads amount, side and agency part from the open
// record, so those fields must hold their final values when it is called. It writes no field; the
// callers do that.
TFrm_IncluiVendaLancamentos::Movimento TFrm_IncluiVendaLancamentos::perguntarMovimento()
{
    Movimento m;
    // The default result, with mostrado false, tells the caller that no question was needed.
    if (!m_movimentarAoGravar)
        return m;
    // The amount of the agency's part is passed on only when the credit was ticked; otherwise the
    // dialog gets zero, even if the field still holds a number.
    const bool parte = textoDe(m_lancamentos, "VL_COMISSAO_IMOBILIARIA") == QStringLiteral("S");
    Tfrm_incluiVendaLancamentos_MovimentoFinanceiro dialogo(this, m_dm.SQLConnect(), m_lancamentos.field(QStringLiteral("VL_VALOR")).asCurrency(),
                                                            textoDe(m_lancamentos, "VL_DEBCRED") == QStringLiteral("C"),
                                                            parte ? m_lancamentos.field(QStringLiteral("VL_IMOBILIARIA_VALOR")).asCurrency() : Currency());
    // The return value of exec() is not used: the answers are read from the dialog object, which
    // still exists after it has closed.
    dialogo.exec();
    m.mostrado = true;
    // A refused amount is the dialog's answer however it was closed: closing
    // chooses where money goes, never that a refused amount is saved.
    if (dialogo.ValorRecusado()) {
        m.recusado = true;
        // The dialog may have told the user already, so the message is shown only if it has not.
        if (!dialogo.RecusaDita())
            Dialogos::MessageBox(MensagemValorNaoPositivo, QStringLiteral("Atenção"), Dialogos::MB_OK | Dialogos::MB_ICONWARNING);
        // The save stops and the edit stays open, so the cursor goes to the box that has to be
        // corrected.
        EdtValor->setFocus();
        return m;
    }
    m.escolha = dialogo.Escolha();
    m.descricao = dialogo.Descricao();
    return m;
}

// Saves the open entry. When either path returns false the edit stays open on its page, so the
// user can correct and try again.
void TFrm_IncluiVendaLancamentos::BtnGravarClick()
{
    if (!editando())
        return;
    // What was typed into the focused box first.
    BtnGravar->setFocus();
    const bool gravado = m_lancamentos.state() == ds::DataSetState::Insert ? gravarNovo() : gravarAlterado();
    if (!gravado)
        return;
    lerParticipantes();
    // Keeps the place in the list: gravarNovo has already moved to the new entry, and the relist
    // looks up the key of whichever entry is current.
    ListarLancamentos();
    const QScopedValueRollback guarda(m_trocandoPagina, true);
    PageControl->setCurrentWidget(TSConsulta);
}

// Saves an insert without posting the data set. The record is copied into a LancamentoVenda,
// GravarLancamentoVenda writes it, and the insert on screen is then cancelled and the list read
// again. The checks run first, in the order of required fields, agency credit and destination.
bool TFrm_IncluiVendaLancamentos::gravarNovo()
{
    if (!VerificaCamposObrigatorios(m_lancamentos))
        return false;
    const ds::DataSet &d = m_lancamentos;
    LancamentoVenda l;
    l.venda = m_venda;
    l.data = d.field(QStringLiteral("VL_DATA")).asDate();
    l.historico = textoDe(d, "VL_HISTORICO");
    l.forma = textoDe(d, "VL_FORMA");
    l.valor = d.field(QStringLiteral("VL_VALOR")).asCurrency();
    l.debCred = textoDe(d, "VL_DEBCRED");
    l.pagador = textoDe(d, "VL_PAGADOR");
    l.tipo = textoDe(d, "VL_TIPO");
    l.lancamentoTipo = textoDe(d, "VL_LANCAMENTOTIPO");
    l.previsao = d.field(QStringLiteral("VL_PREVISAO")).asDate();
    l.comissaoImobiliaria = textoDe(d, "VL_COMISSAO_IMOBILIARIA") == QStringLiteral("S");
    l.valorImobiliaria = d.field(QStringLiteral("VL_IMOBILIARIA_VALOR")).asCurrency();
    try {
        // Checked before the dialog opens, so the user is not asked for a destination for an entry
        // that would then be refused.
        ValidarCreditoImobiliaria(l);
    } catch (const RecusaVenda &e) {
        Dialogos::MessageBox(e.mensagem(), QStringLiteral("Atenção"), Dialogos::MB_OK | Dialogos::MB_ICONWARNING);
        EdtValorImobiliaria->setFocus();
        return false;
    }
    // Only a payment has a broker. It also stays empty when the box is ticked or no row of the
    // grid is current.
    if (l.debCred != QStringLiteral("C") && !CbSemCorretor->isChecked())
        l.corretor = CorretorDaGrade(GridCorretorLancamento);
    const Movimento m = perguntarMovimento();
    if (m.recusado)
        return false;
    // Used when nothing was asked, as for a forecast: "N" and no code.
    DestinoLinhaVenda destino{QStringLiteral("N"), {}};
    if (m.mostrado) {
        destino = m.escolha.destino();
        l.descricaoLancamento = m.descricao;
        // Shown on the edit tab and still there if the save is refused. The stored values come
        // from l and destino, since this record is cancelled after a successful save.
        m_lancamentos.field(QStringLiteral("VL_LANCARCAIXACONTACORRENTE")).setValue(destino.livro);
        m_lancamentos.field(QStringLiteral("VL_LANCAMENTO_DESC")).setValue(m.descricao);
    }
    LancamentoGravado gravado;
    try {
        // A refusal is shown with its own message and leaves the insert open.
        gravado = GravarLancamentoVenda(m_dm.SQLConnect(), l, destino);
    } catch (const RecusaVenda &e) {
        Dialogos::MessageBox(e.mensagem(), QStringLiteral("Atenção"), Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        // The refusal is recognised by its text, so the cursor can go to the amount when that was
        // the cause.
        if (e.mensagem() == MensagemValorNaoPositivo)
            EdtValor->setFocus();
        return false;
    }
    // The entry is already in the database; posting this record as well would store it a second
    // time.
    m_lancamentos.cancel();
    ListarLancamentos();
    // The save can return the key of the entry, of the agency's credit, or of both. The entry is
    // preferred, and the credit is used when it is the only one.
    if (const std::optional<int> chave = gravado.entrada ? gravado.entrada : gravado.credito)
        m_lancamentos.locate(QStringLiteral("VL_CODDIGO"), *chave);
    return true;
}

// Saves an edit through the data set itself, unlike gravarNovo. The unbound broker choice is first
// copied into its field, then the destination is asked for if needed, and then the record is
// posted.
bool TFrm_IncluiVendaLancamentos::gravarAlterado()
{
    const bool pago = textoDe(m_lancamentos, "VL_DEBCRED") != QStringLiteral("C");
    const std::optional<int> corretor = pago && !CbSemCorretor->isChecked() ? CorretorDaGrade(GridCorretorLancamento) : std::nullopt;
    ds::Field &campoCorretor = m_lancamentos.field(QStringLiteral("VL_CORRETOR"));
    // A receipt, or a payment marked as having no broker, clears the field, so a broker stored
    // earlier does not stay behind when the entry changes sides.
    if (corretor)
        campoCorretor.setValue(*corretor);
    else
        campoCorretor.clear();
    // The reverse case: a payment has no payer, so the one left from a receipt is removed.
    if (pago)
        m_lancamentos.field(QStringLiteral("VL_PAGADOR")).clear();
    const Movimento m = perguntarMovimento();
    if (m.recusado)
        return false;
    // Stays empty when nothing was asked, or when the chosen destination has no code.
    std::optional<int> codigo;
    if (m.mostrado) {
        const DestinoLinhaVenda destino = m.escolha.destino();
        codigo = destino.codigo;
        m_lancamentos.field(QStringLiteral("VL_LANCARCAIXACONTACORRENTE")).setValue(destino.livro);
        m_lancamentos.field(QStringLiteral("VL_LANCAMENTO_DESC")).setValue(m.descricao);
    }
    try {
        // The code of the destination is handed over separately; the book letter and the
        // description travel in the record.
        PostarComDestino(m_lancamentos, codigo);
    } catch (const EAbort &) {
        // The post check refuses a realised amount not above zero.
        if (!(m_lancamentos.field(QStringLiteral("VL_VALOR")).asCurrency() > Currency()))
            EdtValor->setFocus();
        return false;
    } catch (...) {
        // EAbort gets no message here, while other errors are shown to the user. Both leave by
        // returning false.
        TratarErro(std::current_exception());
        return false;
    }
    // Success is judged by the data set: it must have left edit mode and hold no pending change.
    // Otherwise BtnGravarClick stays on the edit page.
    return !editando() && m_lancamentos.changeCount() == 0;
}

// Prints the movement report of the chosen broker. The shared data set is lent to the report with
// another query and order, and the screen's own list is put back at the end.
void TFrm_IncluiVendaLancamentos::BtnMovimentacaoCorretorClick()
{
    if (RgLancamentosDe->checkedId() != 1) {
        Dialogos::ShowMessage(QStringLiteral("Por favor, selecione o corretor desejado."));
        // Pressing the radio button runs its handler, which picks the first broker if none is
        // current and filters the list. The report is not printed in this round, so the user can
        // still choose another broker.
        if (RgLancamentosDe->button(1)->isEnabled())
            RgLancamentosDe->button(1)->click();
        return;
    }
    const std::optional<int> corretor = CorretorSelecionado();
    if (!corretor)
        return;
    // The broker's entries by their code, never by a name a namesake shares.
    const ConsultaSql c = ConsultaMovimentacaoCorretor(m_venda, *corretor);
    m_lancamentos.close();
    m_lancamentos.dst().setSql(c.sql);
    for (auto p = c.parametros.cbegin(); p != c.parametros.cend(); ++p)
        m_lancamentos.setParam(p.key(), p.value());
    m_lancamentos.open();
    // Entries of the same date are ordered by their code, so their order is fixed.
    m_lancamentos.setIndexFieldNames(QStringLiteral("VL_DATA;VL_CODDIGO"));
    // Errors are caught here so that the steps after the block, which restore the list, still run.
    try {
        TFrm_RelVendasMovimentacao relatorio(this, m_dm, m_lancamentos, m_venda);
        relatorio.ModoRelatorio = QStringLiteral("C");
        relatorio.SetTitulo(QStringLiteral("Relatório de Movimentação - Corretor"));
        relatorio.SetOrdem(QStringLiteral("Ordenado por Data"));
        relatorio.SetLegendasTotais(QStringLiteral("Total Pago"), QStringLiteral("Total Desc"), QStringLiteral("Repasse Total"));
        EmitirRelatorio(relatorio);
    } catch (...) {
        TratarErro(std::current_exception());
    }
    // Cleared before the relist, or the list on screen would keep the order of the report.
    m_lancamentos.setIndexFieldNames({});
    ListarLancamentos();
}

void TFrm_IncluiVendaLancamentos::EmitirRelatorio(TFrm_RelPaiSimples &relatorio)
{
    relatorio.Visualizar(this);
}

// Returns true when closing must be stopped, after telling the user. closeEvent and reject share
// it, so the window button and Escape follow the same rule.
bool TFrm_IncluiVendaLancamentos::recusarFechar()
{
    if (!editando())
        return false;
    Dialogos::MessageDlg(QStringLiteral("Registro encontra-se em Edição!\n\nGrave ou exclua o registro antes de fechar."), Dialogos::Tipo::Erro,
                         Dialogos::BotaoOk);
    return true;
}

void TFrm_IncluiVendaLancamentos::closeEvent(QCloseEvent *evento)
{
    if (recusarFechar()) {
        evento->ignore();
        return;
    }
    // QDialog::closeEvent calls reject() on a visible dialog, so closing by the window button also
    // restores the data set there.
    QDialog::closeEvent(evento);
}

void TFrm_IncluiVendaLancamentos::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // The panel is not in a layout, so it is centred by hand here and again after each resize.
    CentralizarPainel(pnBuscandoRegistros);
}

void TFrm_IncluiVendaLancamentos::resizeEvent(QResizeEvent *evento)
{
    QDialog::resizeEvent(evento);
    CentralizarPainel(pnBuscandoRegistros);
}

void TFrm_IncluiVendaLancamentos::keyPressEvent(QKeyEvent *evento)
{
    // On the edit tab Escape acts as "Cancelar" and the dialog stays open. On the list tab the key
    // goes on to QDialog, which calls reject().
    if (evento->key() == Qt::Key_Escape && PageControl->currentWidget() == TSCadastro) {
        BtnExcluir->click();
        return;
    }
    QDialog::keyPressEvent(evento);
}

// Every regular way of closing ends up here. The data set belongs to the data module and outlives
// the dialog, so it is left open with all entries of the sale, without the filters or the index of
// this screen.
void TFrm_IncluiVendaLancamentos::reject()
{
    if (recusarFechar())
        return;
    // The registry's list of the sale's entries again.
    const PainelEspera capturando(pnBuscandoRegistros, pnBuscandoRegistrosInterior, QStringLiteral("CAPTURANDO INFORMAÇÕES..."));
    m_lancamentos.close();
    m_lancamentos.setIndexFieldNames({});
    m_lancamentos.dst().setSql(SqlLancamentosVenda + QStringLiteral(" where VL.VL_VENDA = :PVL_VENDA order by VL.VL_DATA "));
    m_lancamentos.setParam(QStringLiteral("PVL_VENDA"), m_venda);
    m_lancamentos.open();
    QDialog::reject();
}

void TFrm_IncluiVendaLancamentos::ReciboCompradorClick()
{
    try {
        // No broker is passed, which makes it the buyer's receipt. The totals used are those last
        // computed for the list on screen.
        imprimirRecibo(std::nullopt);
    } catch (...) {
        TratarErro(std::current_exception());
    }
}

// Prints the receipt for the broker of the current entry. The list is first limited to that
// broker, because the receipt takes its amount from m_totais, which ListarLancamentos recomputes
// for the chosen broker.
void TFrm_IncluiVendaLancamentos::ReciboCorretorClick()
{
    if (m_lancamentos.isEmpty() || editando())
        return;
    if (textoDe(m_lancamentos, "CO_NOME").trimmed().isEmpty()) {
        Dialogos::MessageBox(QStringLiteral("Desculpe, está movimentação não pertence a nenhum corretor!"), QStringLiteral("[CORRETOR]"),
                             Dialogos::MB_OK | Dialogos::MB_ICONWARNING);
        return;
    }
    // The broker's participant and entries, back on the same entry; what
    // fails on the way is told, the screen left as it was.
    const PainelEspera abrindo(pnBuscandoRegistros, pnBuscandoRegistrosInterior, QStringLiteral("ABRINDO RECIBO..."));
    try {
        // Both keys are read before the list is run again, since the current record changes with
        // it.
        const QVariant lancamento = m_lancamentos.field(QStringLiteral("VL_CODDIGO")).value();
        const QVariant corretor = m_lancamentos.field(QStringLiteral("VL_CORRETOR")).value();
        // The row is moved before the radio button is pressed: the handler filters by the current
        // row and would otherwise use the previous broker or the first one.
        MoverGradeAoCorretor(GridComissionados, corretor);
        // Pressing the button relists through its handler. If it is already checked, the list is
        // run directly, because moving to a row that was already current fires no signal.
        if (RgLancamentosDe->checkedId() != 1)
            RgLancamentosDe->button(1)->click();
        else
            ListarLancamentos();
        // Goes back to the entry the receipt was asked for, whatever row the relists ended on;
        // imprimirRecibo reads the key from the current record.
        m_lancamentos.locate(QStringLiteral("VL_CODDIGO"), lancamento);
        imprimirRecibo(corretor.toInt());
    } catch (...) {
        TratarErro(std::current_exception());
    }
}

// Opens the receipt of the current entry, for the buyer when corretor is empty. The last figure
// passed is commissions paid less commissions received: 1.500,00 paid and 200,00 received give
// 1.300,00. It comes from the last CalcularTotais, so the list must already be filtered for the
// person concerned.
void TFrm_IncluiVendaLancamentos::imprimirRecibo(std::optional<int> corretor)
{
    if (m_lancamentos.isEmpty())
        return;
    // Held in a local variable so that recibos->abertura stays valid for the whole call that uses
    // it.
    const std::unique_ptr<RecibosVenda> recibos =
        AbrirRecibosVenda(m_dm.SQLConnect(), m_venda, m_lancamentos.field(QStringLiteral("VL_CODDIGO")).asInteger(), corretor,
                          m_totais.comissoesPago - m_totais.comissoesRecebido);
    relusr::AbrirGeradorRelatorios(this, m_dm.SQLConnect(), recibos->abertura);
}
