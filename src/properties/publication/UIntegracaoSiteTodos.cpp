/*
 * Shows the properties with their site state, filters them, and applies publication options to the
 * whole list or to the selected row. The filter controls rebuild the statement of m_lista, a data
 * set owned by the data module, and the grid and reports read that same set. Panel4 serves both
 * kinds of apply: SpeedButton2Click or DBGridListaDblClick prepares it, opcoes() reads its boxes,
 * AplicarMarcacaoPublicacao writes, and the list is then refreshed and the panel hidden. Closing
 * the window puts the data set's first statement back.
 */
#include "properties/publication/UIntegracaoSiteTodos.h"

#include "common/data/UDM.h"
#include "common/library/DireitosUsuario.h"
#include "common/reports/URelPai.h"
#include "platform/data/DataSource.h"
#include "platform/report/Elementos.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/TratamentoErro.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

const QString S = QStringLiteral("S");
const QString Titulo = QStringLiteral("Imóveis - Publicação no Site");

// The list's columns.
const std::pair<const char *, const char *> Colunas[] = {
    {"SITUACAO", "Situação Site"}, {"IM_CODIGO", "Imóvel"},         {"IM_ENDERECO", "Endereço"},
    {"IM_SITENORMAL", "Site"},     {"IM_SITEDESTAQUE", "Destaque"}, {"IM_SITEENDERECO", "Exibir Endereço"},
    {"IM_SITEVALOR", "Valor"},     {"IM_SITEMAPA", "Mapa"},         {"IM_PORTALTODOS", "Todos Portais"},
    {"IM_OFERTA_VENDA", "Venda"},  {"IM_OFERTA_LOCACAO", "Locação"},
};

// The printed site columns: title, field, left, width. The flags' titles
// take two lines, each line no wider than its column.
struct ColunaRelatorio {
    const char *titulo;
    const char *campo;
    // Left edge and width share one scale, and each column starts beyond the end of the one
    // before: the address ends at 136 + 195 = 331 and the next begins at 335. The last ends at 665
    // + 53 = 718, so widening one means moving those after it.
    qreal esquerda;
    qreal largura;
};
const ColunaRelatorio ColunasSite[] = {
    {"Imóvel", "IM_CODIGO", 0, 44},           {"Situação Site", "SITUACAO", 48, 84},      {"Endereço", "IM_ENDERECO", 136, 195},
    {"Imóvel\nPublicado", "IM_SITENORMAL", 335, 64}, {"Destaque", "IM_SITEDESTAQUE", 403, 60}, {"Exibir\nEndereço", "IM_SITEENDERECO", 467, 62},
    {"Exibir\nValor", "IM_SITEVALOR", 533, 40}, {"Exibir\nMapa", "IM_SITEMAPA", 577, 40},  {"Venda", "IM_OFERTA_VENDA", 621, 42},
    {"Locação", "IM_OFERTA_LOCACAO", 665, 53},
};
const std::pair<const char *, const char *> PortaisRelatorio[] = {
    {"Imóvel Web", "IM_PORTALIMOVELWEB"},   {"Web Casas", "IM_PORTALWEBCASAS"},     {"Creci/SP", "IM_PORTALCRECISP"},
    {"Olx", "IM_PORTALOLX"},                {"Viva Real", "IM_PORTALVIVAREAL"},     {"Super Achei", "IM_PORTALSUPERACHEI"},
    {"Top Casas", "IM_PORTALTOPCASAS"},     {"Tique Imóveis", "IM_PORTALTIQUEIMOVEIS"}, {"Imóveis do\nRio Grande", "IM_PORTALIMOVEISDORIOGRANDE"},
};

// A title's lines, each a label of its own `entre` below the one before.
void TituloEmLinhas(rel::Banda *banda, const QRectF &area, qreal entre, const char *titulo, const QFont &fonte)
{
    // Every line gets the full height of the area, only moved down. With a top of 2 and a gap of
    // 10, the two lines of a title start at 2 and 12.
    qreal y = area.top();
    for (const QString &linha : QString::fromUtf8(titulo).split(u'\n')) {
        banda->adicionar<rel::Rotulo>(QRectF(area.left(), y, area.width(), area.height()), linha)->setFonte(fonte);
        y += entre;
    }
}

QFont fonteRelatorio(bool negrito)
{
    QFont f(QStringLiteral("Arial"));
    // A size in pixels keeps the text in step with the fixed column widths, whatever the screen's
    // font scaling.
    f.setPixelSize(9);
    f.setBold(negrito);
    return f;
}

// Builds a titled box of radio buttons and returns the group that holds its choice. The box and
// the group get the same object name, so a search by name has to give the type as well.
QButtonGroup *grupoOpcoes(QWidget *pai, QBoxLayout *destino, const QString &titulo, const char *nome, const QStringList &itens)
{
    auto *caixa = new QGroupBox(titulo, pai);
    caixa->setObjectName(QString::fromLatin1(nome));
    auto *v = new QVBoxLayout(caixa);
    auto *grupo = new QButtonGroup(caixa);
    grupo->setObjectName(QString::fromLatin1(nome));
    for (const QString &item : itens) {
        auto *r = new QRadioButton(item, caixa);
        // The id is the number of buttons already in the group, so items are numbered 0, 1, 2 in
        // list order. filtros() passes these ids on as indices, so the order of the items must
        // follow the meanings in FiltrosPublicacao.
        grupo->addButton(r, grupo->buttons().size());
        v->addWidget(r);
    }
    // One choice is always set, so checkedId() does not give -1; this needs at least one item in
    // the list.
    grupo->button(0)->setChecked(true);
    destino->addWidget(caixa);
    return grupo;
}

QCheckBox *opcao(QWidget *pai, QGridLayout *grade, const char *nome, const QString &titulo, int linha, int coluna)
{
    auto *c = new QCheckBox(titulo, pai);
    c->setObjectName(QString::fromLatin1(nome));
    grade->addWidget(c, linha, coluna);
    return c;
}

} // namespace

// Builds the controls, connects them, then opens the unfiltered list. m_sqlBase copies the data
// set's statement before any filter is applied, and each later filter starts from that copy, so
// conditions do not pile up from one search to the next.
TFrm_IntegracaoSiteTodos::TFrm_IntegracaoSiteTodos(QWidget *owner, TDM &dm)
    : QWidget(owner)
    , m_dm(dm)
    , m_lista(dm.Cds_PubSiteTodos)
    , m_sqlBase(dm.Cds_PubSiteTodos.dst().sql())
{
    // Closing destroys the window, so it must be created with new, and no pointer to it may be
    // used after close().
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("Frm_IntegracaoSiteTodos"));
    setWindowTitle(QStringLiteral("MARCAR IMÓVEIS - PUBLICAÇÃO SITE"));
    auto *v = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("Cadastro Imóveis - Marcar Imóvel Publicação"), this);
    QFont grande = titulo->font();
    grande.setPointSize(grande.pointSize() + 4);
    grande.setBold(true);
    titulo->setFont(grande);
    v->addWidget(titulo);

    auto *filtrosCaixa = new QGroupBox(QStringLiteral("Filtrar Imóveis"), this);
    auto *linhaFiltros = new QHBoxLayout(filtrosCaixa);
    RgImoveis = grupoOpcoes(filtrosCaixa, linhaFiltros, QStringLiteral("Imóveis"), "RgImoveis",
                            {QStringLiteral("Todos"), QStringLiteral("Publicados"), QStringLiteral("Não Publicados")});
    RgSituacao = grupoOpcoes(filtrosCaixa, linhaFiltros, QStringLiteral("Situação"), "RgSituacao",
                             {QStringLiteral("Todas"), QStringLiteral("Inclusão"), QStringLiteral("Alteração"), QStringLiteral("Exclusão")});
    RgOfertas = grupoOpcoes(filtrosCaixa, linhaFiltros, QStringLiteral("Ofertas"), "RgOfertas",
                            {QStringLiteral("Todas"), QStringLiteral("Vendas"), QStringLiteral("Locações")});
    auto *portal = new QVBoxLayout;
    portal->addWidget(new QLabel(QStringLiteral("Portal"), filtrosCaixa));
    CbPortais = new QComboBox(filtrosCaixa);
    CbPortais->setObjectName(QStringLiteral("CbPortais"));
    // The combo takes its items from the list whose positions SqlListaPublicacao turns into
    // columns, so its index can be passed on unchanged.
    CbPortais->addItems(TitulosPortaisPublicacao());
    portal->addWidget(CbPortais);
    portal->addStretch();
    linhaFiltros->addLayout(portal);
    auto *acoes = new QVBoxLayout;
    SpeedButton2 = new QPushButton(QStringLiteral("Marcar Todos Imóveis"), filtrosCaixa);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    BtnRelacao = new QPushButton(QStringLiteral("Gerar Relatório"), filtrosCaixa);
    BtnRelacao->setObjectName(QStringLiteral("BtnRelacao"));
    acoes->addWidget(SpeedButton2);
    acoes->addWidget(BtnRelacao);
    // The legend for the row colours set in onDrawRow below; the two must be changed together.
    for (const auto &[texto, cor] : {std::pair{"Excluir do Site / Não Publicado", "red"}, {"Incluir no Site / Publicado", "blue"},
                                     {"Alterar Imóvel Publicado no Site", "green"}}) {
        auto *legenda = new QLabel(QString::fromUtf8(texto), filtrosCaixa);
        legenda->setStyleSheet(QStringLiteral("color: %1").arg(QLatin1String(cor)));
        acoes->addWidget(legenda);
    }
    acoes->addStretch();
    linhaFiltros->addLayout(acoes);
    v->addWidget(filtrosCaixa);

    pnBuscando = new QLabel(QStringLiteral("ATUALIZANDO IMÓVEIS LISTADOS"), this);
    pnBuscando->setObjectName(QStringLiteral("pnBuscando"));
    pnBuscando->setAlignment(Qt::AlignCenter);
    pnBuscando->setStyleSheet(QStringLiteral("background: red; color: white; font-weight: bold; padding: 8px"));
    pnBuscando->hide();
    v->addWidget(pnBuscando);

    auto *meio = new QHBoxLayout;
    DtSrc = new ds::DataSource(&m_lista, this);
    DBGridLista = new ds::DbGrid(this);
    DBGridLista->setObjectName(QStringLiteral("DBGridLista"));
    // The grid is for reading and choosing only; the columns change through Panel4, where the
    // marking rules are applied.
    DBGridLista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridLista->setDataSource(DtSrc);
    QList<ds::DataSetModel::Coluna> colunas;
    for (const auto &[campo, rotulo] : Colunas)
        colunas.append({QString::fromLatin1(campo), QString::fromUtf8(rotulo)});
    DBGridLista->modelo()->definirColunas(colunas);
    // The address on one line, the long titles whole.
    for (const auto &[campo, largura] : {std::pair{"IM_ENDERECO", 280}, {"SITUACAO", 110}, {"IM_SITEENDERECO", 110}, {"IM_PORTALTODOS", 100}})
        DBGridLista->setFieldWidth(QString::fromLatin1(campo), largura);
    // Red wins over the state: a row whose IM_SITENORMAL is not S is red even when SITUACAO is
    // ALTERAR. A row on the site is green for ALTERAR and blue for any other state.
    DBGridLista->onDrawRow = [](ds::DataSet &d, int, ds::DbGrid::EstiloLinha &estilo) {
        if (d.field(QStringLiteral("IM_SITENORMAL")).asString().trimmed() != S)
            estilo.texto = Qt::red;
        else
            estilo.texto = d.field(QStringLiteral("SITUACAO")).asString() == QLatin1String("ALTERAR") ? QColor(Qt::darkGreen) : QColor(Qt::blue);
    };
    meio->addWidget(DBGridLista, 1);

    Panel4 = new QGroupBox(QStringLiteral("Integração com Site"), this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    auto *painel = new QGridLayout(Panel4);
    CheckBox1 = opcao(Panel4, painel, "CheckBox1", QStringLiteral("Enviar Site"), 0, 0);
    CheckBox2 = opcao(Panel4, painel, "CheckBox2", QStringLiteral("Destaque"), 1, 0);
    CheckBox3 = opcao(Panel4, painel, "CheckBox3", QStringLiteral("Exibir Mapa"), 2, 0);
    CheckBox4 = opcao(Panel4, painel, "CheckBox4", QStringLiteral("Exibir Valor"), 3, 0);
    CheckBox5 = opcao(Panel4, painel, "CheckBox5", QStringLiteral("Todos Portais"), 4, 0);
    CheckBox6 = opcao(Panel4, painel, "CheckBox6", QStringLiteral("Exibir Endereço"), 5, 0);
    CheckBox7 = opcao(Panel4, painel, "CheckBox7", QStringLiteral("Desmarcar Todos"), 6, 0);
    CbAlterarTodos = opcao(Panel4, painel, "CbAlterarTodos", QStringLiteral("Alterar Todos Imóveis Publicados"), 7, 0);
    // Two buttons carry the same caption, one for the whole list and one for the selected row.
    // Whoever opens the panel shows one and hides the other, which decides the mode of the apply.
    BtnAplicartodos = new QPushButton(QStringLiteral("Aplicar"), Panel4);
    BtnAplicartodos->setObjectName(QStringLiteral("BtnAplicartodos"));
    BtnAplicarUnico = new QPushButton(QStringLiteral("Aplicar"), Panel4);
    BtnAplicarUnico->setObjectName(QStringLiteral("BtnAplicarUnico"));
    BrnRetirarSite = new QPushButton(QStringLiteral("Voltar"), Panel4);
    BrnRetirarSite->setObjectName(QStringLiteral("BrnRetirarSite"));
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(BtnAplicartodos);
    botoes->addWidget(BtnAplicarUnico);
    botoes->addWidget(BrnRetirarSite);
    painel->addLayout(botoes, 8, 0);
    LblAguarde = new QLabel(QStringLiteral("Aguarde, Atualizando.."), Panel4);
    Gauge = new QProgressBar(Panel4);
    painel->addWidget(LblAguarde, 9, 0);
    painel->addWidget(Gauge, 10, 0);
    painel->setRowStretch(11, 1);
    Panel4->hide();
    meio->addWidget(Panel4);
    v->addLayout(meio, 1);
    LblQuantidade = new QLabel(this);
    LblQuantidade->setObjectName(QStringLiteral("LblQuantidade"));
    v->addWidget(LblQuantidade);

    PopupRelatorios = new QMenu(this);
    ImveisPublicadosSite1 = PopupRelatorios->addAction(QStringLiteral("Imóveis Publicados Site..."));
    ImveisPublicadosPortais1 = PopupRelatorios->addAction(QStringLiteral("Imóveis Publicados Portais..."));

    // Wraps a member function so that its exceptions end in TratarErro, since Qt does not support
    // exceptions that leave a slot. The wrapper takes no arguments, so it fits signals that carry
    // an id, an index or a checked state, which are dropped.
    const auto protegido = [this](auto passo) {
        return [this, passo] {
            try {
                (this->*passo)();
            } catch (...) {
                TratarErro(std::current_exception());
            }
        };
    };
    for (QButtonGroup *g : {RgImoveis, RgSituacao, RgOfertas})
        connect(g, &QButtonGroup::idClicked, this, protegido(&TFrm_IntegracaoSiteTodos::ListarImoveisPublicacao));
    // activated and idClicked report the user's choices only, so the setCurrentIndex(0) in
    // ListarImoveisPublicacao does not start another search by itself.
    connect(CbPortais, &QComboBox::activated, this, protegido(&TFrm_IntegracaoSiteTodos::ListarImoveisPublicacao));
    connect(SpeedButton2, &QPushButton::clicked, this, protegido(&TFrm_IntegracaoSiteTodos::SpeedButton2Click));
    connect(DBGridLista, &ds::DbGrid::cellDoubleClicked, this, protegido(&TFrm_IntegracaoSiteTodos::DBGridListaDblClick));
    connect(BtnAplicartodos, &QPushButton::clicked, this, protegido(&TFrm_IntegracaoSiteTodos::BtnAplicartodosClick));
    connect(BtnAplicarUnico, &QPushButton::clicked, this, protegido(&TFrm_IntegracaoSiteTodos::BtnAplicarUnicoClick));
    connect(BrnRetirarSite, &QPushButton::clicked, this, protegido(&TFrm_IntegracaoSiteTodos::BrnRetirarSiteClick));
    // These use clicked, not toggled: the handlers untick other boxes with setChecked, and with
    // toggled each of those changes would call a further handler.
    connect(CheckBox1, &QCheckBox::clicked, this, protegido(&TFrm_IntegracaoSiteTodos::opcaoEnviarSite));
    connect(CheckBox7, &QCheckBox::clicked, this, protegido(&TFrm_IntegracaoSiteTodos::opcaoDesmarcarTodos));
    connect(CbAlterarTodos, &QCheckBox::clicked, this, protegido(&TFrm_IntegracaoSiteTodos::opcaoAlterarTodos));
    connect(BtnRelacao, &QPushButton::clicked, this, [this] { PopupRelatorios->popup(QCursor::pos()); });
    connect(ImveisPublicadosSite1, &QAction::triggered, this, [this] {
        try {
            ImprimirRelatorio(false);
        } catch (...) {
            TratarErro(std::current_exception());
        }
    });
    connect(ImveisPublicadosPortais1, &QAction::triggered, this, [this] {
        try {
            ImprimirRelatorio(true);
        } catch (...) {
            TratarErro(std::current_exception());
        }
    });
    connect(DBGridLista, &ds::DbGrid::titleClicked, this, [this](ds::Field *campo) {
        if (campo)
            ordenarPor(campo->name());
    });

    // Writing needs the site integration right and more than a consult of the registry.
    SpeedButton2->setVisible(podeGravar());
    // The statement is set while the data set is closed, and reset to the base here so that the
    // first list has no conditions.
    m_lista.close();
    m_lista.dst().setSql(m_sqlBase);
    m_lista.open();
    LblQuantidade->setText(QString::number(m_lista.recordCount()) + QStringLiteral(" Imóveis Disponíveis Listados."));
    resize(1100, 620);
}

TFrm_IntegracaoSiteTodos::~TFrm_IntegracaoSiteTodos() = default;

// Both rights must allow it: US_SITEEXPORTACAO must not be N and US_CADIMOVEIS must not be C. The
// constructor uses it to hide a button, and the handlers that open the panel or write test it
// again.
bool TFrm_IntegracaoSiteTodos::podeGravar() const
{
    return DireitosUsuario::Flag(QStringLiteral("US_SITEEXPORTACAO")).trimmed() != QLatin1String("N")
           && DireitosUsuario::Flag(QStringLiteral("US_CADIMOVEIS")).trimmed() != QLatin1String("C");
}

FiltrosPublicacao TFrm_IntegracaoSiteTodos::filtros() const
{
    // The order follows the fields of FiltrosPublicacao, all of them int, so two swapped values
    // would still compile.
    return {RgImoveis->checkedId(), RgSituacao->checkedId(), RgOfertas->checkedId(), CbPortais->currentIndex()};
}

OpcoesMarcacao TFrm_IntegracaoSiteTodos::opcoes() const
{
    OpcoesMarcacao o;
    o.enviarSite = CheckBox1->isChecked();
    o.destaque = CheckBox2->isChecked();
    o.exibirMapa = CheckBox3->isChecked();
    o.exibirValor = CheckBox4->isChecked();
    o.todosPortais = CheckBox5->isChecked();
    o.exibirEndereco = CheckBox6->isChecked();
    // A hidden box does not count, even if a tick is left in it. isVisible() is also false while
    // Panel4 is hidden, so opcoes() must be called before esconderMarcacao() or both choices would
    // be lost.
    o.desmarcarTodos = CheckBox7->isVisible() && CheckBox7->isChecked();
    o.alterarTodosPublicados = CbAlterarTodos->isVisible() && CbAlterarTodos->isChecked();
    return o;
}

// Runs the list again with the current filters, and falls back to all portals when the chosen one
// has no property.
void TFrm_IntegracaoSiteTodos::ListarImoveisPublicacao()
{
    pnBuscando->show();
    // Lets the notice be painted before the query blocks the thread. User input is held back, so a
    // second click cannot start another search in the middle of this one.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Hides the notice on every way out, an exception included.
    auto esconde = qScopeGuard([this] { pnBuscando->hide(); });
    m_lista.close();
    try {
        m_lista.dst().setSql(SqlListaPublicacao(m_sqlBase, filtros()));
        m_lista.open();
    } catch (const std::exception &) {
        // If the filtered statement cannot be opened, the full list is shown instead. An error in
        // this second opening is not caught here and reaches the caller.
        m_lista.close();
        m_lista.dst().setSql(m_sqlBase);
        m_lista.open();
    }
    if (m_lista.isEmpty() && CbPortais->currentIndex() > 0) {
        const QString portal = CbPortais->currentText();
        // The notice is hidden by hand, because the guard would act only after the message and the
        // repeated search. The guard is dismissed so that it does not act a second time.
        esconde.dismiss();
        pnBuscando->hide();
        Dialogos::MessageDlg(QStringLiteral("Desculpe, não existe nenhum imóvel publicado no portal ") + portal + QStringLiteral("."),
                             Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
        // Index 0 must be set before the call: the repeated search then fails the test above even
        // if it is empty again, so it goes one level deep and no further.
        CbPortais->setCurrentIndex(0);
        ListarImoveisPublicacao();
        return;
    }
    LblQuantidade->setText(QString::number(m_lista.recordCount()) + QStringLiteral(" Imóveis Listados."));
}

void TFrm_IntegracaoSiteTodos::SpeedButton2Click()
{
    // Prepares the panel for the whole list. Nothing is written until BtnAplicartodosClick.
    if (!podeGravar())
        return;
    Panel4->setTitle(QStringLiteral("Marcar Todos Imóveis"));
    BtnAplicartodos->show();
    BtnAplicarUnico->hide();
    CheckBox7->setText(QStringLiteral("Desmarcar Todos"));
    CheckBox7->show();
    CbAlterarTodos->show();
    for (QCheckBox *c : {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6, CheckBox7, CbAlterarTodos}) {
        c->setEnabled(true);
        // Only CheckBox1 starts ticked. Applied like that, every listed property with an address
        // gets IM_SITENORMAL S and N in the five columns of the other boxes, whatever it held
        // before.
        c->setChecked(c == CheckBox1);
    }
    Gauge->setValue(0);
    Gauge->show();
    LblAguarde->show();
    Panel4->show();
}

void TFrm_IntegracaoSiteTodos::DBGridListaDblClick()
{
    // Prepares the panel for the current row, with the boxes showing what the row holds, so that
    // applying without a change keeps those flags.
    if (!podeGravar() || !m_lista.isActive() || m_lista.isEmpty())
        return;
    const QString situacao = m_lista.field(QStringLiteral("SITUACAO")).asString();
    CheckBox7->setText(QStringLiteral("Excluir Imóvel Site"));
    CheckBox7->setChecked(false);
    CheckBox7->setEnabled(true);
    // Removal is offered only for a row shown as PUBLICADO or ALTERAR. Elsewhere the box is
    // hidden, and opcoes() then reads it as false.
    CheckBox7->setVisible(situacao == QLatin1String("PUBLICADO") || situacao == QLatin1String("ALTERAR"));
    CbAlterarTodos->setChecked(false);
    CbAlterarTodos->hide();
    const std::pair<QCheckBox *, const char *> caixas[] = {
        {CheckBox1, "IM_SITENORMAL"}, {CheckBox2, "IM_SITEDESTAQUE"}, {CheckBox3, "IM_SITEMAPA"},
        {CheckBox4, "IM_SITEVALOR"},  {CheckBox5, "IM_PORTALTODOS"},  {CheckBox6, "IM_SITEENDERECO"},
    };
    for (const auto &[caixa, campo] : caixas) {
        // Anything but S, an empty column included, leaves the box unticked and is written as N on
        // apply.
        caixa->setChecked(m_lista.field(QString::fromLatin1(campo)).asString().trimmed() == S);
        caixa->setEnabled(true);
    }
    Panel4->setTitle(QStringLiteral("Marcar Imóvel Selecionado"));
    BtnAplicarUnico->show();
    BtnAplicartodos->hide();
    Gauge->hide();
    LblAguarde->hide();
    Panel4->show();
}

void TFrm_IntegracaoSiteTodos::opcaoEnviarSite()
{
    // The other five options depend on CheckBox1. Unticking it clears and disables them, and
    // ticking it again enables them without bringing the earlier ticks back.
    for (QCheckBox *c : {CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6}) {
        c->setEnabled(CheckBox1->isChecked());
        if (!CheckBox1->isChecked())
            c->setChecked(false);
    }
}

void TFrm_IntegracaoSiteTodos::opcaoDesmarcarTodos()
{
    // Clearing excludes every other option, so ticking it unticks and locks the rest. Unticking
    // only unlocks them; their former ticks are not restored.
    const bool marcado = CheckBox7->isChecked();
    for (QCheckBox *c : {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6, CbAlterarTodos}) {
        if (marcado)
            c->setChecked(false);
        c->setEnabled(!marcado);
    }
}

void TFrm_IntegracaoSiteTodos::opcaoAlterarTodos()
{
    // The same exclusion seen from the other bulk choice, so the panel does not let both be ticked
    // at once.
    const bool marcado = CbAlterarTodos->isChecked();
    for (QCheckBox *c : {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6, CheckBox7}) {
        if (marcado)
            c->setChecked(false);
        c->setEnabled(!marcado);
    }
}

void TFrm_IntegracaoSiteTodos::BtnAplicartodosClick()
{
    if (!podeGravar() || !m_lista.isActive() || m_lista.isEmpty())
        return;
    Dialogos::MessageDlg(QStringLiteral("Atenção, procedimento sem retorno ao estado atual."), Dialogos::Tipo::Aviso, Dialogos::BotaoOk);
    if (Dialogos::MessageDlg(QStringLiteral("Deseja Realmente Aplicar Estas Alterações?"), Dialogos::Tipo::Confirmacao,
                             Dialogos::BotaoSim | Dialogos::BotaoNao)
        != Dialogos::Sim)
        return;
    // Read once, while the panel is still visible, and kept for the write and for the closing
    // message, which comes after the panel is hidden.
    const OpcoesMarcacao o = opcoes();
    // The codes are gathered before anything is written, so the update works from a fixed list and
    // not from a moving cursor. They are the rows of the current filter, not all properties.
    QList<int> codigos;
    const ds::Bookmark atual = m_lista.bookmark();
    m_lista.disableControls();
    {
        // Returns to the user's row first and only then lets the grid follow the data set again,
        // so the walk through the rows is not seen. It also runs if reading a code throws.
        const auto volta = qScopeGuard([this, atual] {
            m_lista.gotoBookmark(atual);
            m_lista.enableControls();
        });
        for (m_lista.first(); !m_lista.eof(); m_lista.next())
            codigos << m_lista.field(QStringLiteral("IM_CODIGO")).asInteger();
    }
    LblAguarde->show();
    // The bar goes from empty to full in one step, since the write reports no progress per
    // property.
    Gauge->setMaximum(int(codigos.size()));
    Gauge->setValue(0);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // If this throws, the lines below are skipped: the panel stays open with its choices, and the
    // error is shown by the wrapper around the slot.
    const int alterados = AplicarMarcacaoPublicacao(m_dm.SQLConnect(), codigos, o, ModoMarcacao::Todos);
    Gauge->setValue(Gauge->maximum());
    m_lista.refresh();
    esconderMarcacao();
    // The number is of rows written, not of rows listed: 10 listed properties, 3 of them without
    // an address, give 7 when neither bulk choice is ticked.
    Dialogos::MessageDlg(o.alterarTodosPublicados
                             ? QStringLiteral("Foram Alterados %1 Imóveis Publicados no Site.").arg(alterados)
                             : QStringLiteral("Imóveis Atualizados com Sucesso. Foram Alterados %1 Imóveis.").arg(alterados),
                         Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
}

void TFrm_IntegracaoSiteTodos::BtnAplicarUnicoClick()
{
    if (!podeGravar() || !m_lista.isActive() || m_lista.isEmpty())
        return;
    // The arguments are evaluated before the panel is hidden, as opcoes() needs. The result is not
    // used: in single mode a row is skipped only when its code is no longer in the table.
    AplicarMarcacaoPublicacao(m_dm.SQLConnect(), {m_lista.field(QStringLiteral("IM_CODIGO")).asInteger()}, opcoes(), ModoMarcacao::Unico);
    m_lista.refresh();
    esconderMarcacao();
}

void TFrm_IntegracaoSiteTodos::BrnRetirarSiteClick()
{
    esconderMarcacao();
}

void TFrm_IntegracaoSiteTodos::esconderMarcacao()
{
    // Hides the parts one by one as well as the panel, so the next opening shows only what its own
    // mode asks for.
    Panel4->hide();
    LblAguarde->hide();
    Gauge->hide();
    CbAlterarTodos->hide();
}

void TFrm_IntegracaoSiteTodos::ordenarPor(const QString &campo)
{
    try {
        // A column the data set cannot sort by raises an exception, which becomes a plain message
        // here and does not reach the title click's connection.
        m_lista.setIndexFieldNames(campo);
    } catch (const std::exception &) {
        Dialogos::MessageBox(QStringLiteral("Desculpe, esta coluna não suporta ordenação. Por favor, escolha outro campo para ordenar os "
                                            "registros!"),
                             QStringLiteral("Atenção (Ordenação)"), Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
    }
}

// Prints the rows now in the list, filters included, either as one table or as a block for each
// property with its portals.
void TFrm_IntegracaoSiteTodos::ImprimirRelatorio(bool portais)
{
    if (!m_lista.isActive() || m_lista.isEmpty())
        return;
    const QString ordem = m_lista.indexFieldNames();
    m_lista.setIndexFieldNames(QStringLiteral("IM_CODIGO"));
    // Gives the user's order back on every way out. It is declared before the report, so the
    // report is destroyed first and the order by code holds for its whole life.
    const auto volta = qScopeGuard([this, ordem] { m_lista.setIndexFieldNames(ordem); });
    if (!portais) {
        TFrm_RelPai relatorio(this, m_dm);
        relatorio.SetTitulo(Titulo);
        relatorio.LblDescr->setTexto(QStringLiteral("Ordenado Pelo Código Do Imóvel"));
        // The first line of each title in the header's own place, the second under it.
        QFont negrito(QStringLiteral("Arial"));
        negrito.setPixelSize(13);
        negrito.setBold(true);
        for (const ColunaRelatorio &c : ColunasSite) {
            const QStringList linhas = QString::fromUtf8(c.titulo).split(u'\n');
            relatorio.AdicionarColuna(linhas.constFirst(), QString::fromLatin1(c.campo), c.esquerda, c.largura);
            // Only titles with a line break get a second label: "Exibir\nValor" puts "Exibir" in
            // the header's place and "Valor" at 18. That label ends at 18 + 16 = 34, hence the
            // height of 36 below.
            if (linhas.size() > 1)
                relatorio.RLBand4->adicionar<rel::Rotulo>(QRectF(c.esquerda, 18, c.largura, 16), linhas.at(1))->setFonte(negrito);
        }
        relatorio.RLBand4->setAltura(36);
        relatorio.SetDados(m_lista);
        EmitirRelatorio(relatorio);
        return;
    }
    // Each property a block with its own titles: the site columns, then its portals.
    TFrm_RelPaiSimples relatorio(this, m_dm);
    relatorio.SetTitulo(Titulo);
    relatorio.LblDescr->setTexto(QStringLiteral("Ordenado Pelo Código Do Imóvel"));
    relatorio.SetDados(m_lista);
    // The height has to hold the lowest row of the block, the portal values, which end at 78 + 12
    // = 90.
    rel::Banda *bloco = relatorio.Rep1.adicionarBanda(rel::TipoBanda::Detalhe, 94);
    bloco->setBordas(rel::Banda::Base);
    for (const ColunaRelatorio &c : ColunasSite) {
        TituloEmLinhas(bloco, QRectF(c.esquerda, 2, c.largura, 12), 10, c.titulo, fonteRelatorio(true));
        bloco->adicionar<rel::TextoCampo>(QRectF(c.esquerda, 25, c.largura, 12), QString::fromLatin1(c.campo))->setFonte(fonteRelatorio(false));
    }
    bloco->adicionar<rel::Rotulo>(QRectF(0, 42, 60, 12), QStringLiteral("Portais"))->setFonte(fonteRelatorio(true));
    qreal x = 0;
    for (const auto &[rotulo, campo] : PortaisRelatorio) {
        // Nine portals of 79 take 711, within the 718 used by the site columns above them.
        const qreal largura = 79;
        TituloEmLinhas(bloco, QRectF(x, 55, largura, 12), 10, rotulo, fonteRelatorio(true));
        bloco->adicionar<rel::TextoCampo>(QRectF(x, 78, largura, 12), QString::fromLatin1(campo))->setFonte(fonteRelatorio(false));
        x += largura;
    }
    EmitirRelatorio(relatorio);
}

void TFrm_IntegracaoSiteTodos::EmitirRelatorio(TFrm_RelPaiSimples &relatorio)
{
    // Takes the simple report type by reference, so both reports made above pass through this one
    // call.
    relatorio.Visualizar(this);
}

void TFrm_IntegracaoSiteTodos::keyPressEvent(QKeyEvent *evento)
{
    // Escape works in two steps: it first hides an open panel, dropping its choices, and closes
    // the window only when the panel is not shown.
    if (evento->key() == Qt::Key_Escape) {
        if (Panel4->isVisible())
            esconderMarcacao();
        else
            close();
        return;
    }
    QWidget::keyPressEvent(evento);
}

void TFrm_IntegracaoSiteTodos::closeEvent(QCloseEvent *evento)
{
    // The data set outlives the window, so its base statement is put back; otherwise the last
    // filter would stay in it and be taken as the base by the next window.
    m_lista.close();
    m_lista.dst().setSql(m_sqlBase);
    QWidget::closeEvent(evento);
}
