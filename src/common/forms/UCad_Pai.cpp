/*
 * Lays out a registry window, with its list, record page, search line and buttons, and passes the
 * user's steps to m_controle, which holds the data and the filter state. The buttons that act on
 * data go through executar, which reports errors in one place and then sets the buttons again;
 * descendants override steps such as btnExcluirClick. On the first show the form runs FormCreate,
 * FormShow and then a pending search, in that order. The controller answers through callbacks for
 * the search panel and the filter line. Closing asks the controller first and then stores the
 * window size.
 */
#include "common/forms/UCad_Pai.h"

#include "common/data/MarcacaoSelecao.h"
#include "common/forms/FuncoesDataSet.h"
#include "common/forms/UFiltroEspecial.h"
#include "common/forms/USelecao.h"
#include "common/forms/InstrucoesFiltros.h"

#include "common/forms/AmbienteCadastros.h"
#include "common/data/BancoPrincipal.h"
#include "common/library/Utilitarios.h"
#include "common/forms/uFiltroDados.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/TratamentoErro.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>
#include <utility>

namespace {

// Common body of the factories below. The query goes into one of two pointers, FonteQuery for
// "QUERY" and FonteDataSet for anything else. The agency and manager flags are true for exactly
// "S", so an empty text or "N" turns them off.
FonteCadastro Fonte(const QString &tipo, SqlQuery &fonte, ds::ClientDataSet *lista, const QString &multiplos,
                    const QString &agencia, const QString &codigoAgencia, const QString &gerente)
{
    FonteCadastro f;
    f.TipoFonte = tipo;
    (tipo == QLatin1String("QUERY") ? f.FonteQuery : f.FonteDataSet) = &fonte;
    f.Lista = lista;
    f.ExcluiMultiplos = multiplos;
    f.mostrarAgencia = agencia == QLatin1String("S");
    // Trimmed because FormShow compares it with the trimmed code taken from the combo's items.
    f.CodigoAgencia = codigoAgencia.trimmed();
    f.gerente = gerente == QLatin1String("S");
    return f;
}

const QString Query = QStringLiteral("QUERY");
const QString DataSet = QStringLiteral("DATASET");
// Serves both as the "no" of the agency and manager flags and as the option that keeps the
// multiple deletion button hidden in FormCreate.
const QString N = QStringLiteral("N");

// A button's hint "short|long": the tooltip shows the short part, the status
// bar the long one (the whole text when it has no "|").
const char *const Dica = "Dica";
// The form's record holds fields the user changed.
const char *const Alterado = "velqRegistroAlterado";

// Example: "F2 - Incluir|Inclui um novo registro" gives the tooltip "F2 - Incluir", and
// eventFilter later shows "Inclui um novo registro" in the status bar from the stored property.
// The button takes no focus, so a click leaves it in the field being edited.
QPushButton *Botao(QWidget *pai, const char *nome, const QString &texto, const QString &dica)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setToolTip(dica.section(u'|', 0, 0));
    b->setProperty(Dica, dica);
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumWidth(qMax(75, b->sizeHint().width()));
    return b;
}

bool Editando(const ds::DataSet &d)
{
    return d.state() == ds::DataSetState::Edit || d.state() == ds::DataSetState::Insert;
}

// The record of `d` being edited or inserted holds changes of the user's:
// `alterado` tells of fields changed since the record was begun.
bool TemAlteracoes(const ds::DataSet &d, bool alterado, const QWidget *tela)
{
    if (!Editando(d))
        return false;
    if (alterado)
        return true;
    // Text typed into the control that has the focus reaches its field only when the focus leaves.
    QWidget *foco = QApplication::focusWidget();
    // With the focus nowhere or outside this form, no typed text is waiting to reach a field.
    if (!foco || !tela->isAncestorOf(foco))
        return false;
    if (auto *edit = qobject_cast<QLineEdit *>(foco))
        return edit->isModified();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(foco))
        return memo->document()->isModified();
    return false;
}

} // namespace

// This and the seven factories after it differ in the kind of source, in whether a separate list
// is given and in the agency settings; what a factory doesn't take is passed as null, empty or N.
FonteCadastro TFrm_Cad_Pai::CreateQuery(SqlQuery &query)
{
    return Fonte(Query, query, nullptr, N, N, {}, N);
}
FonteCadastro TFrm_Cad_Pai::CreateQueryAgencia(SqlQuery &query, const QString &agencia, const QString &codigoAgencia,
                                               const QString &gerente)
{
    return Fonte(Query, query, nullptr, N, agencia, codigoAgencia, gerente);
}
FonteCadastro TFrm_Cad_Pai::CreateQueryLista(SqlQuery &query, ds::ClientDataSet &lista, const QString &multiplos)
{
    return Fonte(Query, query, &lista, multiplos, N, {}, N);
}
// Here multiplos comes last, after the agency settings, while in CreateQueryLista it follows the
// list. They are all QString, so arguments in the wrong order still compile.
FonteCadastro TFrm_Cad_Pai::CreateQueryListaAgencia(SqlQuery &query, ds::ClientDataSet &lista, const QString &agencia,
                                                    const QString &codigoAgencia, const QString &gerente,
                                                    const QString &multiplos)
{
    return Fonte(Query, query, &lista, multiplos, agencia, codigoAgencia, gerente);
}
FonteCadastro TFrm_Cad_Pai::CreateDataSet(SqlQuery &dataSet)
{
    return Fonte(DataSet, dataSet, nullptr, N, N, {}, N);
}
FonteCadastro TFrm_Cad_Pai::CreateDataSetAgencia(SqlQuery &dataSet, const QString &agencia, const QString &codigoAgencia,
                                                 const QString &gerente)
{
    return Fonte(DataSet, dataSet, nullptr, N, agencia, codigoAgencia, gerente);
}
FonteCadastro TFrm_Cad_Pai::CreateDataSetLista(SqlQuery &dataSet, ds::ClientDataSet &lista, const QString &multiplos)
{
    return Fonte(DataSet, dataSet, &lista, multiplos, N, {}, N);
}
// Takes no multiplos: N is passed, so a form built from this source doesn't offer multiple
// deletion.
FonteCadastro TFrm_Cad_Pai::CreateDataSetListaAgencia(SqlQuery &dataSet, ds::ClientDataSet &lista, const QString &agencia,
                                                     const QString &codigoAgencia, const QString &gerente)
{
    return Fonte(DataSet, dataSet, &lista, N, agencia, codigoAgencia, gerente);
}

// montarTela has to come first: ligarTeclas copies the button pointers into its shortcuts, and the
// callbacks set afterwards use the panel and the filter line. An accepted close deletes the form,
// because of WA_DeleteOnClose.
TFrm_Cad_Pai::TFrm_Cad_Pai(QWidget *owner, const FonteCadastro &fonte, ds::ClientDataSet &dados, const QString &nome)
    : QWidget(owner)
    , DtSrc(new ds::DataSource(&dados, this))
    , m_controle(fonte, dados, nome)
{
    setObjectName(nome);
    setWindowTitle(QStringLiteral("PAI - Cadastro"));
    setAttribute(Qt::WA_DeleteOnClose);
    montarTela();
    ligarTeclas();
    // The panel is repainted at once because a search that follows holds the event loop and would
    // leave it undrawn.
    m_controle.mostrarBusca = [this](bool visivel) {
        pnBuscandoRegistros->setVisible(visivel);
        if (visivel)
            pnBuscandoRegistros->repaint();
    };
    m_controle.filtroMudou = [this] { mostrarFiltro(); };
    // Going through the form's method, a removal started by the controller also empties the search
    // line.
    m_controle.removerFiltro = [this] { btnRemoverClick(); };
    // AtualizarBotoes is virtual, so the signal reaches a descendant's override too.
    connect(DtSrc, &ds::DataSource::stateChanged, this, &TFrm_Cad_Pai::AtualizarBotoes);
    connect(DtSrc, &ds::DataSource::dataSetChanged, this, [this] {
        StsBr1->setText(m_controle.TotalRegistros());
        AtualizarBotoes();
    });
}

TFrm_Cad_Pai::~TFrm_Cad_Pai() = default;

// Creates the widgets and connects them, once, from the constructor. Nothing is read from the
// database here; the texts and counts are filled by FormCreate and FormShow.
void TFrm_Cad_Pai::montarTela()
{
    QFont negrito = font();
    negrito.setBold(true);

    auto *Panel2 = new QWidget(this);
    LblTitulo = new QLabel(QStringLiteral("Cadastro Pai"), Panel2);
    QFont titulo = negrito;
    titulo.setPixelSize(17);
    LblTitulo->setFont(titulo);
    lbSubTitulo = new QLabel(QStringLiteral("Velq"), Panel2);
    auto *Panel3 = new QWidget(Panel2);
    BtnRelatorio = Botao(Panel3, "BtnRelatorio", QStringLiteral("&Relatório"), QStringLiteral("F8 - Relatório|Relatórios do Cadastro"));
    btnFiltrar = Botao(Panel3, "btnFiltrar", QStringLiteral("Fi&ltrar"), QStringLiteral("F7 - Filtrar|Abre tela com opções de filtragem"));
    BtnClonar = Botao(Panel3, "BtnClonar", QStringLiteral("&Clonar"),
                      QStringLiteral("F3 - Clonar|Inclui um novo registro com base no registro atual"));
    BtnIncluir = Botao(Panel3, "BtnIncluir", QStringLiteral("&Incluir"), QStringLiteral("F2 - Incluir|Inclui um novo registro"));
    BtnGravar = Botao(Panel3, "BtnGravar", QStringLiteral("&Gravar"), QStringLiteral("F5 - Gravar|Grava o registro atual"));
    BtnExcluir = Botao(Panel3, "BtnExcluir", QStringLiteral("&Excluir"), QStringLiteral("F9 - Excluir|Exclui o registro atual"));
    BtnCancelar = Botao(Panel3, "BtnCancelar", QStringLiteral("&Cancelar"),
                        QStringLiteral("ESC - Cancelar|Cancela a edição/inclusão do registro"));
    BtnFechar = Botao(Panel3, "BtnFechar", QStringLiteral("&Fechar"), QStringLiteral("ESC - Fechar|Fecha o cadastro"));
    BtnRelatorio->hide();
    BtnClonar->setEnabled(false);
    auto *barra = new QHBoxLayout(Panel3);
    barra->setContentsMargins(0, 0, 0, 0);
    for (QPushButton *b : {BtnRelatorio, btnFiltrar, BtnClonar, BtnIncluir, BtnGravar, BtnExcluir, BtnCancelar, BtnFechar})
        barra->addWidget(b);
    auto *topo = new QHBoxLayout(Panel2);
    auto *titulos = new QVBoxLayout;
    titulos->addWidget(LblTitulo);
    titulos->addWidget(lbSubTitulo);
    topo->addLayout(titulos, 1);
    topo->addWidget(Panel3);

    pnFiltro = new QWidget(this);
    pnFiltro->setObjectName(QStringLiteral("pnFiltro"));
    auto *rotuloFiltro = new QLabel(QStringLiteral("Filtro Ativo:"), pnFiltro);
    rotuloFiltro->setFont(negrito);
    lblFiltro = new QLabel(pnFiltro);
    lblFiltro->setObjectName(QStringLiteral("lblFiltro"));
    lblFiltro->setWordWrap(true);
    lblFiltro->setStyleSheet(QStringLiteral("color: navy"));
    btnRemover = Botao(pnFiltro, "btnRemover", QStringLiteral("Retira Filtro"), QStringLiteral("Retira o filtro"));
    auto *filtro = new QHBoxLayout(pnFiltro);
    filtro->addWidget(rotuloFiltro);
    filtro->addWidget(lblFiltro, 1);
    filtro->addWidget(btnRemover);
    pnFiltro->hide();

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TSConsulta = new QWidget;
    TSConsulta->setObjectName(QStringLiteral("TSConsulta"));
    TSCadastro = new QWidget;
    TSCadastro->setObjectName(QStringLiteral("TSCadastro"));
    PageControl1->addTab(TSConsulta, QStringLiteral("Consulta"));
    PageControl1->addTab(TSCadastro, QStringLiteral("Cadastro"));
    DBGridLista = new ds::DbGrid(TSConsulta);
    DBGridLista->setObjectName(QStringLiteral("DBGridLista"));
    DBGridLista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridLista->setWordWrap(false);
    DBGridLista->verticalHeader()->setDefaultSectionSize(DBGridLista->fontMetrics().height() + 6);
    DBGridLista->setDataSource(DtSrc);
    // When the source has a list apart from the edited data, the grid shows that list while DtSrc
    // goes on serving the record.
    if (ds::ClientDataSet *lista = m_controle.Lista; lista && lista != DtSrc->dataSet())
        DBGridLista->setDataSource(new ds::DataSource(lista, this));

    PnExclusao = new QWidget(TSConsulta);
    PnExclusao->setObjectName(QStringLiteral("PnExclusao"));
    PnExclusao->setStyleSheet(QStringLiteral("#PnExclusao { background: white; }"));
    PnExclusao->setAttribute(Qt::WA_StyledBackground);
    auto *aviso = new QLabel(QStringLiteral("Atenção, somente os registros selecionados da tabela atual serão excluídos!"), PnExclusao);
    aviso->setFont(negrito);
    aviso->setStyleSheet(QStringLiteral("color: red"));
    BtnMarcar = Botao(PnExclusao, "BtnMarcar", QStringLiteral("Marcar Todos"), {});
    BtnDesmarcar = Botao(PnExclusao, "BtnDesmarcar", QStringLiteral("Desmarcar Todos"), {});
    BtnExcluirMarcados1 = Botao(PnExclusao, "BtnExcluirMarcados1", QStringLiteral("Excluir Marcados"), {});
    pBexclusao = new QProgressBar(PnExclusao);
    pBexclusao->hide();
    auto *exclusao = new QHBoxLayout(PnExclusao);
    exclusao->addWidget(aviso, 1);
    exclusao->addWidget(BtnMarcar);
    exclusao->addWidget(BtnDesmarcar);
    exclusao->addWidget(BtnExcluirMarcados1);
    exclusao->addWidget(pBexclusao);
    // Shown while multiple deletion is on; other handlers test its visibility to know whether F5
    // and a click on the mark column should mark rows.
    PnExclusao->hide();
    auto *consulta = new QVBoxLayout(TSConsulta);
    consulta->addWidget(DBGridLista, 1);
    consulta->addWidget(PnExclusao);

    pnAgenciaBottom = new QWidget(this);
    pnAgenciaBottom->setObjectName(QStringLiteral("pnAgenciaBottom"));
    cbAgenciaNome = new QComboBox(pnAgenciaBottom);
    cbAgenciaNome->setObjectName(QStringLiteral("cbAgenciaNome"));
    cbAgenciaNome->setFont(negrito);
    cbBottomGerente = new QCheckBox(QStringLiteral("Permissões Gerenciais"), pnAgenciaBottom);
    cbBottomGerente->setFont(negrito);
    edtQtdeRegistros = new QLineEdit(QStringLiteral("20000"), pnAgenciaBottom);
    edtQtdeRegistros->setObjectName(QStringLiteral("edtQtdeRegistros"));
    // Five characters allow at most 99999. The initial text is replaced in FormCreate by the
    // controller's value.
    edtQtdeRegistros->setMaxLength(5);
    auto *agencia = new QHBoxLayout(pnAgenciaBottom);
    agencia->addWidget(new QLabel(QStringLiteral(" Agência"), pnAgenciaBottom));
    agencia->addWidget(cbAgenciaNome, 1);
    agencia->addWidget(cbBottomGerente);
    agencia->addStretch();
    agencia->addWidget(new QLabel(QStringLiteral("Qtde De Registros Por Vez:"), pnAgenciaBottom));
    agencia->addWidget(edtQtdeRegistros);
    pnAgenciaBottom->setVisible(m_controle.mostrarAgencia);
    cbBottomGerente->setVisible(m_controle.gerente);
    // A source that came with an agency code locks the choice; FormShow then selects that agency.
    cbAgenciaNome->setEnabled(m_controle.CodigoAgencia.isEmpty());

    auto *Panel4 = new QWidget(this);
    EdtPesquisa = new QLineEdit(Panel4);
    EdtPesquisa->setObjectName(QStringLiteral("EdtPesquisa"));
    EdtPesquisa->setToolTip(QStringLiteral("Informe parte do campo para pesquisar"));
    BtnExecutaPesquisa = Botao(Panel4, "BtnExecutaPesquisa", QStringLiteral("Pesquisar"), QStringLiteral("Clique para realizar a pesquisa"));
    BtnExcMultiplos = Botao(Panel4, "BtnExcMultiplos", QStringLiteral("Excluir Múltiplos Agora"), {});
    BtnExcMultiplos->setStyleSheet(QStringLiteral("color: red"));
    BtnExcMultiplos->hide();
    StsBr0 = new QLabel(Panel4);
    StsBr0->setObjectName(QStringLiteral("StsBr0"));
    StsBr0->setFixedWidth(150);
    StsBr0->setAlignment(Qt::AlignCenter);
    StsBr1 = new QLabel(Panel4);
    StsBr1->setObjectName(QStringLiteral("StsBr1"));
    auto *rodape = new QHBoxLayout(Panel4);
    rodape->addWidget(new QLabel(QStringLiteral("Consulta"), Panel4));
    rodape->addWidget(EdtPesquisa, 1);
    rodape->addWidget(BtnExecutaPesquisa);
    rodape->addWidget(BtnExcMultiplos);
    rodape->addWidget(StsBr0);
    rodape->addWidget(StsBr1, 1);

    // The panel is left out of the layout below so that it floats over the form; CentralizarPainel
    // places and raises it.
    pnBuscandoRegistros = CriarPainelBusca(this, pnBuscandoRegistrosInterior);

    auto *geral = new QVBoxLayout(this);
    geral->addWidget(Panel2);
    geral->addWidget(pnFiltro);
    geral->addWidget(PageControl1, 1);
    geral->addWidget(pnAgenciaBottom);
    geral->addWidget(Panel4);

    // One menu serves the nine buttons. The right click writes the button's word into the item
    // before the menu opens, and that text is what later tells which button it was.
    PopInstrucao = new QMenu(this);
    QAction *BtnInst = PopInstrucao->addAction(QStringLiteral("Instrução de Uso..."));
    const std::pair<QPushButton *, QString> palavras[] = {
        {btnFiltrar, QStringLiteral("FILTRAR")},   {BtnIncluir, QStringLiteral("INCLUIR")},
        {BtnGravar, QStringLiteral("GRAVAR")},     {BtnExcluir, QStringLiteral("EXCLUIR")},
        {BtnCancelar, QStringLiteral("CANCELAR")}, {BtnFechar, QStringLiteral("FECHAR")},
        {BtnRelatorio, QStringLiteral("RELATÓRIO")}, {BtnClonar, QStringLiteral("CLONAR")},
        {btnRemover, QStringLiteral("REMOVER FILTRO")},
    };
    for (const auto &[botao, palavra] : palavras) {
        botao->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(botao, &QWidget::customContextMenuRequested, this, [this, botao, palavra, BtnInst](const QPoint &p) {
            BtnInst->setText(palavra + QStringLiteral(" - Instrução de Uso"));
            PopInstrucao->popup(botao->mapToGlobal(p));
        });
        // The filter shows the long hint in the status bar while the mouse is over the button.
        botao->installEventFilter(this);
    }
    connect(BtnInst, &QAction::triggered, this, [BtnInst] {
        // The match depends on the text built above: "FILTRAR" plus " - Instrução de Uso" starts
        // with "FILTRAR -". The other words open nothing.
        if (BtnInst->text().startsWith(QLatin1String("FILTRAR -")))
            AbrirInstrucoes<TFrm_Ins_FiltroVerde>();
    });

    // This connection has to stay ahead of the one further down that sets Alterado to false: Qt
    // runs the slots in the order they were connected, and the record's starting values must be in
    // place before the mark is cleared.
    connect(BtnIncluir, &QPushButton::clicked, this, [this] { executar([this] { btnIncluirClick(); }); });
    // Fields changed after a record was begun (the values a new or cloned
    // record starts with are not the user's) are what Esc asks about.
    connect(DtSrc, &ds::DataSource::dataChanged, this, [this](ds::Field *campo) {
        if (campo && Editando(m_controle.dados()))
            setProperty(Alterado, true);
    });
    // Once the record is saved or cancelled the mark no longer applies, and the next edit begins
    // without it.
    connect(DtSrc, &ds::DataSource::stateChanged, this, [this] {
        if (!Editando(m_controle.dados()))
            setProperty(Alterado, false);
    });
    connect(BtnGravar, &QPushButton::clicked, this, [this] { executar([this] { btnGravarClick(); }); });
    connect(BtnExcluir, &QPushButton::clicked, this, [this] { executar([this] { btnExcluirClick(); }); });
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { executar([this] { btnCancelarClick(); }); });
    // Closes the frame when the form sits in the main window's area; the form's own closeEvent
    // still decides.
    connect(BtnFechar, &QPushButton::clicked, this, [this] { janela()->close(); });
    connect(btnFiltrar, &QPushButton::clicked, this, [this] { executar([this] { btnFiltrarClick(); }); });
    connect(btnRemover, &QPushButton::clicked, this, [this] { executar([this] { btnRemoverClick(); }); });
    connect(BtnExecutaPesquisa, &QPushButton::clicked, this, [this] { executar([this] { BtnExecutaPesquisaClick(); }); });
    connect(BtnClonar, &QPushButton::clicked, this, [this] { executar([this] { BtnClonarClick(); }); });
    // After the record was begun by them.
    for (QPushButton *inicio : {BtnIncluir, BtnClonar})
        connect(inicio, &QPushButton::clicked, this, [this] { setProperty(Alterado, false); });
    connect(BtnExcMultiplos, &QPushButton::clicked, this, [this] { executar([this] { BtnExcMultiplosClick(); }); });
    connect(BtnExcluirMarcados1, &QPushButton::clicked, this, [this] { executar([this] { BtnExcluirMarcados1Click(); }); });
    connect(BtnMarcar, &QPushButton::clicked, this, [this] { executar([this] { m_controle.MarcarTodos(u'M'); }); });
    connect(BtnDesmarcar, &QPushButton::clicked, this, [this] { executar([this] { m_controle.MarcarTodos(u'D'); }); });
    // click() does nothing on a disabled button, so Enter obeys the same rule as the mouse.
    connect(EdtPesquisa, &QLineEdit::returnPressed, BtnExecutaPesquisa, &QPushButton::click);
    EdtPesquisa->installEventFilter(this);
    // The text is read back from the controller, which holds the value in use, and then the search
    // runs again with it.
    connect(edtQtdeRegistros, &QLineEdit::editingFinished, this, [this] {
        executar([this] {
            m_controle.edtQtdeRegistrosExit(edtQtdeRegistros->text());
            edtQtdeRegistros->setText(m_controle.edtQtdeRegistros);
            BtnExecutaPesquisa->click();
        });
    });
    // activated comes from a choice by the user, so the setCurrentIndex in FormShow starts no
    // search.
    connect(cbAgenciaNome, &QComboBox::activated, BtnExecutaPesquisa, &QPushButton::click);
    // Unlike the combo's signal, toggled also comes when code changes the box, so setting it from
    // code runs a search.
    connect(cbBottomGerente, &QCheckBox::toggled, this, [this](bool marcado) {
        cbBottomGerente->setStyleSheet(marcado ? QStringLiteral("color: red") : QString());
        BtnExecutaPesquisa->click();
    });
    connect(DBGridLista, &ds::DbGrid::titleClicked, this, [this](ds::Field *campo) {
        executar([this, campo] { m_controle.DBGridListaTitleClick(*campo); });
    });
    // A click marks a row just while the deletion panel is open, and just on the mark column;
    // elsewhere it does nothing more than select.
    connect(DBGridLista, &ds::DbGrid::cellClicked, this, [this](ds::Field *campo) {
        if (PnExclusao->isVisible() && campo->name() == QLatin1String("MARCADO"))
            executar([this] { m_controle.AlternarMarca(); });
    });
    connect(DBGridLista, &ds::DbGrid::cellDoubleClicked, this, [this] { PageControl1->setCurrentWidget(TSCadastro); });
    // The record count belongs to the list page, so it is cleared on leaving. Coming back runs
    // TSConsultaEnter, where a descendant may save the record and turn the page back.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (PageControl1->currentWidget() != TSConsulta) {
            StsBr1->clear();
            return;
        }
        executar([this] { TSConsultaEnter(); });
    });
}

void TFrm_Cad_Pai::ligarTeclas()
{
    const auto tecla = [this](QKeySequence seq, std::function<void()> f) {
        auto *atalho = new QShortcut(seq, this);
        // The keys act while the focus is inside this form, so two registries open in the same
        // main window don't compete for the same key.
        atalho->setContext(Qt::WidgetWithChildrenShortcut);
        connect(atalho, &QShortcut::activated, this, std::move(f));
    };
    // A key does what its button would: with the button hidden or disabled it is ignored. Hiding a
    // button is therefore enough to turn off its key.
    const auto clicar = [](QPushButton *b) {
        return [b] {
            if (b->isVisible() && b->isEnabled())
                b->click();
        };
    };
    tecla(Qt::Key_F2, clicar(BtnIncluir));
    tecla(Qt::Key_F3, clicar(BtnClonar));
    tecla(Qt::Key_F5, [this, clicar] {
        // During multiple deletion F5 marks or unmarks the current row instead of saving.
        if (PnExclusao->isVisible())
            executar([this] { m_controle.AlternarMarca(); });
        else
            clicar(BtnGravar)();
    });
    tecla(Qt::Key_F7, clicar(btnFiltrar));
    tecla(Qt::Key_F8, clicar(BtnRelatorio));
    tecla(Qt::Key_F9, [this] { clicarExcluir(); });
    // A record with changes is given up only as "Fechar" gives it up, after
    // the question; an unchanged one is cancelled at once.
    tecla(Qt::Key_Escape, [this] {
        // Esc cancels while the cancel button is usable and nothing was changed. In the other
        // cases, with the button hidden, disabled or the record changed, it asks the window to
        // close.
        if (BtnCancelar->isVisible() && BtnCancelar->isEnabled() && !TemAlteracoes(m_controle.dados(), property(Alterado).toBool(), this))
            BtnCancelar->click();
        else
            janela()->close();
    });
    connect(DBGridLista, &QAbstractItemView::activated, this, [this] { PageControl1->setCurrentWidget(TSCadastro); });
}

// Runs one step of the user's and keeps its exception from leaving the slot. The buttons are set
// again after a failure too, since the step may have changed the state before it failed. A click()
// made inside a step goes through its own call, so its failure is told there and the outer step
// continues.
void TFrm_Cad_Pai::executar(const std::function<void()> &passo)
{
    try {
        passo();
    } catch (...) {
        TratarErro(std::current_exception());
    }
    AtualizarBotoes();
}

void TFrm_Cad_Pai::criar()
{
    // The flag is set before FormCreate runs, so neither a second call nor a failed first one
    // repeats it.
    if (m_criado)
        return;
    m_criado = true;
    executar([this] { FormCreate(); });
}

void TFrm_Cad_Pai::FormCreate()
{
    CentralizarPainelBusca();
    // Needs a separate list, a source that allows multiple deletion and a form that isn't
    // read-only.
    BtnExcMultiplos->setVisible(m_controle.Lista && m_controle.ExcluiMultiplos != QLatin1String("N") && !m_controle.somenteLeitura());
    // The mark column stays hidden until BtnExcMultiplosClick turns the deletion mode on.
    if (ds::Field *marca = m_controle.Lista ? m_controle.Lista->findField(QStringLiteral("MARCADO")) : nullptr)
        marca->setVisible(false);
    PageControl1->setCurrentWidget(TSConsulta);
    m_controle.FormCreate();
    edtQtdeRegistros->setText(m_controle.edtQtdeRegistros);
    StsBr1->setText(m_controle.TotalRegistros());
    PreencherAgencias(cbAgenciaNome);
    // Only a form without a parent places itself. On a screen 1080 high, with a window of 600 and
    // bars of 80, the top is (1080 - 600 - 80 - 50) / 2 = 175.
    if (QScreen *tela = screen(); tela && !parentWidget()) {
        const int barras = Ambiente().AlturaBarrasPrincipal ? Ambiente().AlturaBarrasPrincipal() : 0;
        move((tela->size().width() - width()) / 2, (tela->size().height() - height() - barras - 50) / 2);
    }
}

// Reads the code back from an item made by PreencherAgencias: "12  -  Centro" gives "12 " and,
// trimmed, "12". At most three characters are looked at.
QString CodigoAgencia(const QString &item)
{
    return item.left(3).trimmed();
}

// Refills the combo; the fixed items come first, so with semAgencia the agencies start at index 2
// instead of 1. An agency's item carries its integer code as data, while the fixed items carry
// none.
void PreencherAgencias(QComboBox *combo, bool semAgencia)
{
    combo->clear();
    combo->addItem(QStringLiteral("TODAS AS AGÊNCIAS"));
    if (semAgencia)
        combo->addItem(QStringLiteral("SEM AGÊNCIA"));
    try {
        SqlQuery q(BancoPrincipal());
        q.setSql(QStringLiteral("SELECT AC_CODIGO, AC_NOME FROM AGENCIA ORDER BY AC_NOME"));
        q.open();
        for (; !q.eof(); q.next())
            combo->addItem(q.asString(QStringLiteral("AC_CODIGO")) + QStringLiteral("  -  ") + q.asString(QStringLiteral("AC_NOME")),
                           q.asInteger(QStringLiteral("AC_CODIGO")));
    } catch (const std::exception &) {
        // no agencies to offer: the first items stay
    }
}

void TFrm_Cad_Pai::showEvent(QShowEvent *evento)
{
    QWidget::showEvent(evento);
    // Qt sends this event at each show, also after the window was hidden; the steps below belong
    // to the first one.
    if (m_mostrado)
        return;
    m_mostrado = true;
    criar();
    executar([this] { FormShow(); });
    // Comes after FormCreate and FormShow because they set up the controller and the buttons, and
    // a click on a disabled button would be lost.
    if (!m_pesquisaAoMostrar.isEmpty()) {
        EdtPesquisa->setText(m_pesquisaAoMostrar);
        m_pesquisaAoMostrar.clear();
        BtnExecutaPesquisa->click();
    }
}

// Keeps the text for the first show, so it has to be called before that; later showEvent returns
// early and the text is not used. An empty text asks for no search.
void TFrm_Cad_Pai::PesquisarAoMostrar(const QString &texto)
{
    m_pesquisaAoMostrar = texto;
}

void TFrm_Cad_Pai::FormShow()
{
    AtualizarBotoes();
    // Index 0 is "TODAS AS AGÊNCIAS". With a fixed code the matching item is looked for, and when
    // there is none -1 leaves the combo with nothing selected rather than suggesting all agencies.
    int item = 0;
    if (!m_controle.CodigoAgencia.isEmpty()) {
        item = -1;
        for (int i = 0; i < cbAgenciaNome->count(); ++i)
            if (CodigoAgencia(cbAgenciaNome->itemText(i)) == m_controle.CodigoAgencia) {
                item = i;
                break;
            }
    }
    cbAgenciaNome->setCurrentIndex(item);
    m_controle.FormShow();
    StsBr1->setText(m_controle.TotalRegistros());
    EdtPesquisa->setFocus();
    // Applied here, when the form is already laid out, because the size is limited by the frame's
    // minimum size.
    LerPadraoTela();
    raise();
    LiberaMemoria();
}

// The list is read again when the registry becomes the active window among
// the program's child windows, not whenever the program regains the focus;
// one shown as a window of its own follows its own activation.
void TFrm_Cad_Pai::FormActivate()
{
    m_controle.FormActivate();
}

void TFrm_Cad_Pai::changeEvent(QEvent *evento)
{
    QWidget::changeEvent(evento);
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (evento->type() == QEvent::ParentChange) {
        // The form may be moved to another area or out of one; the old area's signal must no
        // longer reach it.
        disconnect(m_ativacaoMdi);
        if (QMdiArea *area = sub ? sub->mdiArea() : nullptr)
            m_ativacaoMdi = connect(area, &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow *ativa) {
                // None active: the area lost the focus with the program, the window stays the current one.
                if (!ativa)
                    return;
                // Stores the new state and gives the previous one, so a repeated signal for the
                // same window does nothing. From inactive to active the list is read again; from
                // active to another window FormDeactivate runs.
                const bool era = std::exchange(m_ativaNaArea, ativa == sub);
                if (m_ativaNaArea && !era && m_mostrado)
                    executar([this] { FormActivate(); });
                else if (era && !m_ativaNaArea && m_mostrado)
                    executar([this] { FormDeactivate(); });
            });
    }
    // From here on it concerns a form shown as a window of its own; inside an area the connection
    // above does the work.
    if (evento->type() != QEvent::ActivationChange || !m_mostrado || !isWindow())
        return;
    if (isActiveWindow()) {
        executar([this] { FormActivate(); });
        return;
    }
    // With no active window the whole program lost the focus, which doesn't count as leaving. A
    // modal dialog or a window belonging to this form doesn't either.
    QWidget *ativa = QApplication::activeWindow();
    if (ativa && !QApplication::activeModalWidget() && !isAncestorOf(ativa))
        executar([this] { FormDeactivate(); });
}

void TFrm_Cad_Pai::clicarExcluir()
{
    if (BtnExcluir->isVisible() && BtnExcluir->isEnabled())
        BtnExcluir->click();
}

// Brings the widgets in line with what the controller allows now. It runs after each step in
// executar and on changes of state or data, so it must be cheap and may be called at any moment
// after the form is built.
void TFrm_Cad_Pai::AtualizarBotoes()
{
    const ControleCadastro::Botoes b = m_controle.AtualizarBotoes();
    btnFiltrar->setEnabled(b.filtrar);
    EdtPesquisa->setEnabled(b.pesquisa);
    BtnExecutaPesquisa->setEnabled(b.pesquisa);
    BtnIncluir->setEnabled(b.incluir);
    BtnGravar->setEnabled(b.gravar);
    BtnCancelar->setEnabled(b.cancelar);
    BtnExcluir->setEnabled(b.excluir);
    BtnClonar->setEnabled(b.clonar);
    StsBr0->setText(b.estado);
    // Hiding the current tab makes QTabWidget choose another page by itself, so whether "Cadastro"
    // was current has to be read before the tab is hidden.
    const bool eraAtual = PageControl1->currentWidget() == TSCadastro;
    PageControl1->setTabVisible(PageControl1->indexOf(TSCadastro), b.cadastroVisivel);
    // While the record can be saved the page isn't turned to the list.
    if (eraAtual && !b.cadastroVisivel && !b.gravar)
        PageControl1->setCurrentWidget(TSConsulta);
}

// AtualizarBotoes may have hidden the tab, so it is made visible before it is selected.
void TFrm_Cad_Pai::mostrarCadastro()
{
    PageControl1->setTabVisible(PageControl1->indexOf(TSCadastro), true);
    PageControl1->setCurrentWidget(TSCadastro);
}

// Index 1 is the second field of the data set; with fewer than two fields the focus stays where it
// is.
void TFrm_Cad_Pai::focarSegundoCampo()
{
    ds::ClientDataSet &d = m_controle.dados();
    if (d.fieldCount() > 1)
        d.field(1).focusControl();
}

void TFrm_Cad_Pai::btnIncluirClick()
{
    // When emBranco() holds, nothing is begun and the page stays as it is.
    if (m_controle.emBranco())
        return;
    // The page is shown first because a control on a hidden page can't take the focus that
    // focarSegundoCampo gives it.
    mostrarCadastro();
    m_controle.btnIncluirClick();
    focarSegundoCampo();
}

void TFrm_Cad_Pai::btnGravarClick()
{
    m_controle.btnGravarClick();
    focarSegundoCampo();
}

void TFrm_Cad_Pai::btnExcluirClick()
{
    m_controle.btnExcluirClick();
    focarSegundoCampo();
}

void TFrm_Cad_Pai::btnCancelarClick()
{
    m_controle.btnCancelarClick();
    focarSegundoCampo();
}

void TFrm_Cad_Pai::btnFiltrarClick()
{
    // Lives until its results are read.
    TfrmFiltroDados filtro(this);
    // The dialog gets the source's current SQL along with the data set. Its condition and
    // description are read after exec, and only when it wasn't cancelled.
    filtro.DefinirDataSet(DtSrc->dataSet(), m_controle.fonte().sql());
    filtro.LblTitulo->setText(QStringLiteral("Filtro ao ") + LblTitulo->text());
    filtro.exec();
    if (!filtro.GetCancelado())
        m_controle.AplicarFiltroGenerico(filtro.GetFiltroSQL(), filtro.GetDescricaoFiltro());
    StsBr1->setText(m_controle.TotalRegistros());
}

void TFrm_Cad_Pai::btnRemoverClick()
{
    // If the controller throws, the typed text stays in the search line.
    m_controle.btnRemoverClick();
    EdtPesquisa->clear();
}

void TFrm_Cad_Pai::AplicarFiltroQuery(SqlQuery &query, const QString &coluna, const QString &valor)
{
    m_controle.AplicarFiltroQuery(query, coluna, valor);
    StsBr1->setText(m_controle.TotalRegistros());
}

// Called by the controller through filtroMudou. The panel's visibility also serves as the sign of
// an active filter in BtnExecutaPesquisaClick and eventFilter, so it shouldn't be hidden for other
// reasons.
void TFrm_Cad_Pai::mostrarFiltro()
{
    lblFiltro->setText(m_controle.lblFiltro);
    pnFiltro->setVisible(m_controle.filtroAtivo);
}

// The base only handles the empty search, which removes an active filter; searching for a text is
// the work of an override, as in TFrm_Arq_Pai.
void TFrm_Cad_Pai::BtnExecutaPesquisaClick()
{
    if (EdtPesquisa->text().trimmed().isEmpty() && pnFiltro->isVisible())
        btnRemoverClick();
}

void TFrm_Cad_Pai::BtnClonarClick()
{
    const QString caption = windowTitle();
    setWindowTitle(QStringLiteral("AGUARDE, CLONANDO REGISTRO..."));
    // When nothing was cloned the user stays on the page where he was, and the title goes back
    // either way.
    if (m_controle.Clonar()) {
        mostrarCadastro();
        focarSegundoCampo();
    }
    setWindowTitle(caption);
}

void TFrm_Cad_Pai::BtnExcMultiplosClick()
{
    // The caption is the state: this text means the mode is off. It is written in montarTela,
    // tested here and set again below, so the three must be changed together.
    const bool entrar = BtnExcMultiplos->text() == QStringLiteral("Excluir Múltiplos Agora");
    PnExclusao->setVisible(entrar);
    BtnExcMultiplos->setText(entrar ? QStringLiteral("Abortar Exclusão") : QStringLiteral("Excluir Múltiplos Agora"));
    BtnExcMultiplos->setStyleSheet(entrar ? QStringLiteral("color: red") : QStringLiteral("color: black"));
    if (ds::Field *marca = m_controle.lista().findField(QStringLiteral("MARCADO"))) {
        marca->setDisplayLabel(QStringLiteral("a"));
        marca->setVisible(entrar);
        // Reloaded after the field's visibility changes, so that the grid takes the mark column in
        // or drops it.
        DBGridLista->modelo()->recarregar();
    }
    if (entrar)
        Dialogos::MessageDlg(QStringLiteral("Utilize os filtros para facilitar e agilizar o processo de seleção dos dados.\r\r"
                                            "Utilize a tecla F5 para Marcar/Desmarcar os registros.\r"
                                            "Utilize o campo à baixo Consultar.\r"
                                            "Utilize também os botões de filtragem na parte superior."),
                             Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
}

void TFrm_Cad_Pai::BtnExcluirMarcados1Click()
{
    // A visible progress bar is taken as a deletion already under way.
    if (pBexclusao->isVisible())
        return;
    if (!m_controle.ExcluirMarcados())
        return;
    // The mode is still on at this point, so this click turns it off and hides the panel. Then the
    // list is closed and opened to lose the deleted rows, and the search runs again.
    BtnExcMultiplos->click();
    m_controle.lista().close();
    m_controle.lista().open();
    BtnExecutaPesquisa->click();
}

void TFrm_Cad_Pai::TSConsultaEnter()
{
    m_controle.TSConsultaEnter();
    StsBr1->setText(m_controle.TotalRegistros());
}

// Puts the button at the left end of the toolbar, so one added later stands before an earlier one.
// The caller connects its click. The form grows if the wider bar needs it.
QPushButton *TFrm_Cad_Pai::AdicionarBotao(const char *nome, const QString &texto, const QString &dica)
{
    QWidget *barra = BtnRelatorio->parentWidget();
    QPushButton *botao = Botao(barra, nome, texto, dica);
    botao->installEventFilter(this);
    static_cast<QBoxLayout *>(barra->layout())->insertWidget(0, botao);
    resize(size().expandedTo(minimumSizeHint()));
    return botao;
}

void TFrm_Cad_Pai::MostrarSoColunas(const QStringList &colunas)
{
    // The mark column, while the list shows it, stays first.
    QStringList ordem = colunas;
    // Example: with the mark column visible, {"NOME"} becomes {"MARCADO", "NOME"}. A list that
    // already names it keeps the caller's order.
    if (const ds::Field *marca = m_controle.Lista ? m_controle.Lista->findField(QStringLiteral("MARCADO")) : nullptr;
        marca && marca->visible() && !ordem.contains(marca->name()))
        ordem.prepend(marca->name());
    ::MostrarSoColunas(*DBGridLista, ordem);
}

void TFrm_Cad_Pai::SomenteLeitura()
{
    // The controller is told first, since FormCreate and AtualizarBotoes rely on it: FormCreate
    // would otherwise show BtnExcMultiplos again.
    m_controle.SomenteLeitura();
    // Without this, typing in a control could put the record in edit with no button left to save
    // it.
    DtSrc->setAutoEdit(false);
    for (QPushButton *b : {BtnIncluir, BtnExcluir, BtnGravar, BtnCancelar, BtnClonar, BtnExcMultiplos})
        b->hide();
    AtualizarBotoes();
}

void TFrm_Cad_Pai::CentralizarPainelBusca()
{
    CentralizarPainel(pnBuscandoRegistros);
}

// Creates the panel hidden and outside any layout, and hands back the label of its first line
// through `interior` so that the caller can change the text. The window owns both.
QWidget *CriarPainelBusca(QWidget *janela, QLabel *&interior)
{
    auto *painel = new QWidget(janela);
    painel->setObjectName(QStringLiteral("pnBuscandoRegistros"));
    painel->setAttribute(Qt::WA_StyledBackground);
    painel->setStyleSheet(QStringLiteral("#pnBuscandoRegistros { background: red; color: white; }"));
    auto *busca = new QVBoxLayout(painel);
    interior = new QLabel(QStringLiteral("AGUARDE, BUSCANDO DADOS..."), painel);
    QFont negrito = interior->font();
    negrito.setBold(true);
    interior->setFont(negrito);
    busca->addWidget(interior);
    busca->addWidget(new QLabel(QStringLiteral("CONSULTANDO BANCO DE DADOS"), painel));
    painel->adjustSize();
    painel->hide();
    return painel;
}

void CentralizarPainel(QWidget *painel)
{
    // Example: for a window of 800 by 600 and a panel of 300 by 60 the position is 400 - 150 - 6 =
    // 244 and 300 - 30 - 2 = 268. The panel needs a parent, and has to be placed again if the
    // window changes size.
    const QWidget *janela = painel->parentWidget();
    painel->move(qRound(janela->width() / 2.0 - painel->width() / 2.0) - 6,
                 qRound(janela->height() / 2.0 - painel->height() / 2.0) - 2);
    painel->raise();
}

// As a child of the main window's area the size is the child window's, frame
// included; shown on its own, the registry's.
QWidget *TFrm_Cad_Pai::janela()
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        return sub;
    return this;
}

void TFrm_Cad_Pai::LerPadraoTela()
{
    const ControleCadastro::PadraoTela p = m_controle.LerPadraoTela();
    QWidget *w = janela();
    // The size is not applied to a maximized window.
    if (p.maximizado) {
        w->setWindowState(w->windowState() | Qt::WindowMaximized);
        return;
    }
    const auto *moldura = qobject_cast<QMdiSubWindow *>(w);
    const QMdiArea *area = moldura ? moldura->mdiArea() : nullptr;
    // The form's initial size counts only inside an area and with neither dimension stored. With
    // just one stored, the other is taken from the window's present size.
    const bool propria = area && m_tamanhoInicial.isValid() && !p.largura && !p.altura;
    const QSize inicial = propria ? m_tamanhoInicial.boundedTo(area->viewport()->size()) : w->size();
    // Never smaller than the toolbar and the bars need.
    w->resize(QSize(p.largura.value_or(inicial.width()), p.altura.value_or(inicial.height())).expandedTo(w->minimumSizeHint()));
    // A stored size, or a form outside an area, is left where it stands.
    if (!propria)
        return;
    // Placed where the area still holds it whole.
    const QRect util = area->viewport()->rect();
    QRect g = w->geometry();
    // Example: in an area 1000 wide the last column is 999, so a window ending at 1099 moves 100
    // to the left. One that already fits isn't moved, and the size doesn't change.
    g.moveRight(qMin(g.right(), util.right()));
    g.moveBottom(qMin(g.bottom(), util.bottom()));
    w->setGeometry(g);
}

void TFrm_Cad_Pai::GravarPadraoTela()
{
    const QWidget *w = janela();
    // Measures the same window LerPadraoTela resizes; taking the form's size inside an area would
    // lose the frame at each opening.
    m_controle.GravarPadraoTela(w->isMaximized(), w->width(), w->height());
}

bool TFrm_Cad_Pai::eventFilter(QObject *objeto, QEvent *evento)
{
    // A key typed into an empty search line drops the filter: the text is
    // looked at before the key changes it.
    if (objeto == EdtPesquisa && evento->type() == QEvent::KeyPress && !static_cast<QKeyEvent *>(evento)->text().isEmpty()
        && EdtPesquisa->text().trimmed().isEmpty() && pnFiltro->isVisible())
        executar([this] { btnRemoverClick(); });
    if (auto *botao = qobject_cast<QPushButton *>(objeto)) {
        // section with -1 takes what follows the last "|", or the whole text when there is none.
        // Leaving the button puts the record count back.
        if (evento->type() == QEvent::Enter)
            StsBr1->setText(botao->property(Dica).toString().section(u'|', -1));
        else if (evento->type() == QEvent::Leave)
            StsBr1->setText(m_controle.TotalRegistros());
    }
    // The key isn't swallowed: the filter has been removed and the character still reaches the
    // search line.
    return QWidget::eventFilter(objeto, evento);
}

void TFrm_Cad_Pai::closeEvent(QCloseEvent *evento)
{
    bool fechar = true;
    try {
        LiberaMemoria();
        // The controller may refuse the close, and is told whether the search panel is showing.
        fechar = m_controle.FormCloseQuery(pnBuscandoRegistros->isVisible());
        if (fechar) {
            // The size is stored before the data is released, while the window still has its final
            // size.
            GravarPadraoTela();
            if (FecharListaAoSair) {
                // Repainted at once because the steps that follow may hold the event loop.
                pnBuscandoRegistrosInterior->setText(QStringLiteral("APLICANDO AJUSTES..."));
                pnBuscandoRegistros->show();
                pnBuscandoRegistros->repaint();
            }
            m_controle.FormClose();
            if (FecharListaAoSair)
                m_controle.dados().close();
        }
    } catch (const std::exception &) {
        // An error on the way out doesn't keep the window open.
        fechar = true;
    }
    if (fechar)
        evento->accept();
    else
        evento->ignore();
}

void TFrm_Cad_Pai::ExecutarSelecao(MarcacaoSelecao &selecao, const QString &tabela, const QString &coluna)
{
    ds::ClientDataSet &lista = controle().dados();
    // The selection works on the rows of the list, so a closed list is opened by running the
    // search first.
    if (!lista.isActive())
        BtnExecutaPesquisaClick();
    switch (TFrm_Selecao::Executar(this, tabela)) {
    case TFrm_Selecao::Pedido::AdicionarTodos:
        selecao.AdicionarTodos();
        break;
    case TFrm_Selecao::Pedido::Aplicar: {
        const MarcacaoSelecao::Aplicacao a = selecao.Aplicar(coluna);
        // An empty condition would not narrow the list, so the current filter is left alone.
        if (a.condicao.isEmpty())
            break;
        controle().AplicarFiltroGenerico(a.condicao, a.descricao);
        EdtPesquisa->setFocus();
        EdtPesquisa->selectAll();
        StsBr1->setText(controle().TotalRegistros());
        break;
    }
    case TFrm_Selecao::Pedido::Nenhum:
        // An emptied selection leaves no row marked.
        if (selecao.Vazia() && lista.isActive())
            lista.refresh();
        break;
    }
    AtualizarBotoes();
}

// The caller owns the dialog, whose results are read after exec. Both the cancel flag and the
// dialog's result must allow it, so closing the dialog without accepting it changes no filter; the
// count and the buttons are updated in either case.
void TFrm_Cad_Pai::AplicarFiltroEspecial(TFrm_FiltroEspecial &filtro)
{
    filtro.exec();
    if (!filtro.GetCancelado() && filtro.result() == QDialog::Accepted)
        controle().AplicarFiltroGenerico(filtro.CondicaoDaLista(), filtro.GetDescricaoFiltro());
    StsBr1->setText(controle().TotalRegistros());
    AtualizarBotoes();
}
