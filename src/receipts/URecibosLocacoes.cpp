/*
 * Drives the window over a batch of receipts held in memory, header rows and their item lines, and
 * offers editing, printing, settlement, reversal, cheques and payment history. A move or change in
 * the headers reaches reciboMudou, which filters the items to that receipt and refreshes the
 * commands; a posted or deleted item reaches CdsDRecLocTempAfterPost, which writes new totals into
 * the header. DefinirModo and DefinirExecucao set up the window before Exibir checks the user's
 * right and runs it, and FormShow finishes the state that depends on the loaded data. Three flags
 * hold back work: m_calculaCampos and m_controlesAtivos the database reads behind the calculated
 * fields, m_totalizando the recalculation of totals during bulk deletions.
 */
#include "receipts/URecibosLocacoes.h"

#include "clients/ControlesCliente.h"
#include "common/data/Cadeia.h"
#include "common/data/UDM.h"
#include "documents/RegistroGeradores.h"
#include "common/data/UDMRelatoriosFastReport.h"
#include "common/forms/RegistroJanelas.h"
#include "common/forms/UAguarde.h"
#include "common/library/ArquivosIni.h"
#include "common/library/DireitosUsuario.h"
#include "common/library/FuncoesData.h"
#include "common/library/Instalacao.h"
#include "platform/core/Relogio.h"
#include "platform/data/DataSource.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "documents/UPreencheDocumentos.h"
#include "receipt_run/ReciboEmMemoria.h"
#include "receipts/ChequesProprietarios.h"
#include "receipts/EstornoFormulario.h"
#include "receipts/ImpressaoRecibos.h"
#include "receipts/QuitacaoRecibos.h"
#include "receipts/RecibosLocacoesRegras.h"
#include "receipts/UBloqueio.h"
#include "receipts/URecibosLocacoesAlteraData.h"
#include "receipts/UAlteraItens.h"
#include "receipts/UFiltroRecibos.h"
#include "receipts/ULancarItemRecibo.h"

#include <QPointer>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Name of the personalized settings file; FormClose writes to it what FormShow reads back.
const QString Configuracao = QStringLiteral("CONFIGURACAO");
// Amount format shared by the item fields and the currency and decimal columns of the history.
const QString FormatoItem = QStringLiteral("###,###,##0.00");
// Text of the difference line EdtTotalExit creates. The line is recognized later by its type and
// LANC_AJUSTADO, not by this text.
const QString DescricaoDiferenca = QStringLiteral("Lancado no proximo mes");

// Windows of the other operations: a command stays disabled until its
// window is registered.
const QString JanelaRemessa = QStringLiteral("TFrm_RemessaBanco");
const QString JanelaEmail = QStringLiteral("TFrm_EMail");
// A report of the "Relatórios" submenu. The class name is both the key in the window registry and
// the action's object name, which DefinirModo reads back.
struct Relatorio
{
    const char *texto;
    const char *classe;
};
// The order and the class names matter to DefinirModo: it retitles the action at index 2, and
// takes a class containing "Pagar" as an owner's report and the others as tenant's. An entry put
// before the third would make it rename the wrong one.
const Relatorio Relatorios[] = {
    {"Extrato de Aluguéis Proprietário - Retrato (1Via)", "TFrm_RelAlugueisPagarPorProprietario"},
    {"Extrato de Aluguéis Proprietário - Paisagem (2Vias)", "TFrm_RelAlugueisPagarPorProprietarioPaisagem"},
    {"Aluguéis a Receber", "TFrm_RelAlugueisReceber"},
    {"Aluguéis em Atraso", "TFrm_RelAlugueisAtraso"},
};

// One calculated field added to the receipt headers. The size counts for the texts; the integers
// give 0.
struct DefCalculado
{
    const char *nome;
    ds::FieldType tipo;
    int tamanho;
};
// Fields filled by calcularCampos. It looks up a field by each key that the reader returns, so
// those keys need a field of the same name in the header dataset. BLOQUEADO is the exception: it
// is worked out from the row itself, without the reader.
const DefCalculado CamposCalculados[] = {
    {"IM_CODIGO", ds::FieldType::Integer, 0},
    {"BA_NOME", ds::FieldType::String, 35},
    {"CI_NOME", ds::FieldType::String, 35},
    {"CI_ESTADO", ds::FieldType::String, 2},
    {"LO_TIPOCOBRANCA", ds::FieldType::String, 1},
    {"LO_GARANTIA", ds::FieldType::String, 1},
    {"LO_PAGAMENTOCLILOC", ds::FieldType::String, 1},
    {"BN_CODIGO", ds::FieldType::Integer, 0},
    {"BN_DESCRICAO", ds::FieldType::String, 50},
    {"CL_TITULARCONTA", ds::FieldType::String, 30},
    {"CL_AGENCIA", ds::FieldType::String, 30},
    {"CL_CONTA", ds::FieldType::String, 50},
    {"CL_CONTATIPO", ds::FieldType::String, 10},
    {"CL_CHEQUENOME", ds::FieldType::String, 30},
    {"CL_DIAPGTO", ds::FieldType::Integer, 0},
    {"CL_EMAIL", ds::FieldType::String, 100},
    {"CL_CPFCNPJLOC", ds::FieldType::String, 20},
    {"CL_CPFCNPJPROP", ds::FieldType::String, 20},
    {"LO_DATAINICIOLOCACAO", ds::FieldType::String, 10},
    {"LO_DATAFIMLOCACAO", ds::FieldType::String, 10},
    {"BLOQUEADO", ds::FieldType::String, 1},
    {"ParcelaPaga", ds::FieldType::String, 32},
};

QAction *Item(QMenu *menu, const char *nome, const QString &texto)
{
    QAction *a = menu->addAction(texto);
    a->setObjectName(QString::fromLatin1(nome));
    return a;
}

// Row of radio buttons in a box, the first one checked. Ids follow the order of the texts, and the
// queries such as QuitacaoPeloCaixa and LancarNoCaixa test for id 0, so the first text must stay
// the "yes" or default case.
QButtonGroup *Opcoes(QGroupBox *caixa, const char *nome, const QStringList &textos)
{
    auto *linha = new QHBoxLayout(caixa);
    linha->setContentsMargins(4, 0, 4, 0);
    QButtonGroup *grupo = Radios(caixa, nome, linha, textos);
    grupo->button(0)->setChecked(true);
    return grupo;
}

// Takes a const dataset yet returns a field that can be written, so const methods can use it to
// read and the others to set.
ds::Field &Campo(const ds::DataSet &d, const char *nome) { return d.field(QString::fromLatin1(nome)); }

bool Sim(const QString &texto)
{
    return Dialogos::MessageDlg(texto, Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao) == Dialogos::Sim;
}

void Informar(const QString &texto, const QString &titulo, unsigned icone = Dialogos::MB_ICONINFORMATION)
{
    Dialogos::MessageBox(texto, titulo, Dialogos::MB_OK | icone);
}

// Quotes a text for a dataset filter, doubling the quotes inside it: a value of D'Oeste becomes
// 'D''Oeste'.
QString TextoFiltro(const QString &t)
{
    return QStringLiteral("'") + QString(t).replace(u'\'', QStringLiteral("''")) + QStringLiteral("'");
}

} // namespace

// Turns the calculated fields on for the life of the object and remembers how they were. Because
// the destructor restores the earlier state rather than turning them off, uses can be nested, and
// an exception restores it too.
TFrm_RecibosLocacoes::CalculandoCampos::CalculandoCampos(TFrm_RecibosLocacoes &f)
    : m_f(f)
    , m_antes(f.CalculaCamposRecibo())
{
    m_f.DefinirCalculaCamposRecibo(true);
}

TFrm_RecibosLocacoes::CalculandoCampos::~CalculandoCampos() { m_f.DefinirCalculaCamposRecibo(m_antes); }

// The order of these calls matters. The settings come first because columns and visibility read
// them; the datasets exist before the grids; the grids exist before the edit commands hang menus
// on them; PopupMenu1 is made by the edit commands and extended by the print and owner commands;
// montarTela comes last because it places widgets the others made.
TFrm_RecibosLocacoes::TFrm_RecibosLocacoes(QWidget *dono, const QSqlDatabase &db)
    : QDialog(dono)
    , m_db(db)
{
    setObjectName(QStringLiteral("Frm_RecibosLocacoes"));
    setWindowTitle(QStringLiteral("RECIBOS - Locações"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    lerConfiguracoes();
    criarDataSets();
    criarGrades();
    criarComandosQuitacao();
    criarComandosEdicao();
    criarComandosImpressao();
    criarComandosEstorno();
    criarComandosProprietario();
    criarPainelCheques();
    criarHistorico();
    montarTela();
    // Enter belongs to the edits (the typed total), never to a button.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);
    // Created and filled with the fields computed; the show turns that off.
    m_calculaCampos = true;
    // While this is off, calcularCampos sets BLOQUEADO alone and reads nothing from the database,
    // so the headers can be filled without a query per row. FormShow turns it on.
    m_controlesAtivos = false;
}

// The datasets are members, while the grids are child widgets that Qt would delete later, in the
// base destructor, after the members are gone. Deleting the grids here keeps them from outliving
// the data they show. The hooks are cleared first because they call back into this form.
TFrm_RecibosLocacoes::~TFrm_RecibosLocacoes()
{
    m_itens.afterPost = {};
    m_itens.afterDelete = {};
    m_cabecalhos.onCalcFields = {};
    delete GridItens;
    delete GridLocacoes;
    delete GridHistorico;
    delete GridDHistorico;
    delete GridProHist;
    delete GridDProHist;
}

// The folder path contains the login, so it is created only when a user is logged in.
void TFrm_RecibosLocacoes::lerConfiguracoes()
{
    m_cfg = LerConfiguracoesRecibos(m_db);
    DuasVias = m_cfg.duasVias;
    if (!Instalacao::LoginUsuarioLogado().isEmpty())
        QDir().mkpath(PastaEmailUsuario());
}

// The user's e-mail work folder, which receipts sent by e-mail are written into.
QString TFrm_RecibosLocacoes::PastaEmailUsuario() const
{
    return Instalacao::PastaExecutavel() + QStringLiteral("/") + m_cfg.nomeImobiliaria + QStringLiteral("/") +
           Instalacao::LoginUsuarioLogado() + QStringLiteral("/email/");
}

// CriarDataSetsRecibos defines the stored fields. The headers are then closed to add the
// calculated ones and opened again before the hook is set.
void TFrm_RecibosLocacoes::criarDataSets()
{
    m_cabecalhos.setObjectName(QStringLiteral("CdsRecLocTemp"));
    m_itens.setObjectName(QStringLiteral("CdsDRecLocTemp"));
    CriarDataSetsRecibos(m_cabecalhos, m_itens);
    m_cabecalhos.close();
    for (const DefCalculado &c : CamposCalculados)
        m_cabecalhos.addField(QString::fromLatin1(c.nome), c.tipo, c.tamanho, ds::FieldKind::Calculated);
    Campo(m_cabecalhos, "BN_CODIGO").setDisplayFormat(QStringLiteral("00"));
    m_cabecalhos.open();
    m_cabecalhos.onCalcFields = [this](ds::DataSet &d) { calcularCampos(d); };
    // The amount fields of the items share one display format, and typed text goes through
    // TDM::ValorDigitado before it reaches the field.
    for (const char *nome : {"DRL_VALOR", "DRL_VALORPAGO", "DRL_MULTA", "DRL_MULTAAPENAS", "DRL_JUROSAPENAS", "DRL_TAXAADMVALOR"}) {
        ds::Field &f = Campo(m_itens, nome);
        f.setDisplayFormat(FormatoItem);
        f.onSetText = TDM::ValorDigitado;
    }
    // Posting and deleting an item lead to the same recalculation, so a header's totals follow
    // either change without the caller asking for it.
    m_itens.afterPost = [this](ds::DataSet &) { CdsDRecLocTempAfterPost(); };
    m_itens.afterDelete = [this](ds::DataSet &) { CdsDRecLocTempAfterPost(); };
    DSRecLocTemp = new ds::DataSource(&m_cabecalhos, this);
    DsDRecLocTemp = new ds::DataSource(&m_itens, this);
    // With automatic editing off, a linked control does not put a row into edit by itself; changes
    // start with an explicit edit or append.
    DSRecLocTemp->setAutoEdit(false);
    DsDRecLocTemp->setAutoEdit(false);
}

// BLOQUEADO is set on each call because the grid colours and reciboMudou depend on it. The rest
// costs a read through the reader, so it needs both flags on and the dataset in browse state, and
// is skipped while a row is being edited or inserted.
void TFrm_RecibosLocacoes::calcularCampos(ds::DataSet &d)
{
    Campo(d, "BLOQUEADO").setAsString(ReciboBloqueado(m_cabecalhos, m_modo.modo) ? QStringLiteral("S") : QStringLiteral("N"));
    if (!m_calculaCampos || !m_controlesAtivos || d.state() != ds::DataSetState::Browse)
        return;
    const QVariantHash campos = camposDoRecibo();
    for (auto i = campos.cbegin(); i != campos.cend(); ++i)
        d.field(i.key()).setValue(i.value());
}

// An unchanged value returns at once and avoids a needless recalculation. A real change
// recalculates immediately, so turning the flag on fills the fields before the caller goes on to
// use them.
void TFrm_RecibosLocacoes::DefinirCalculaCamposRecibo(bool ligado)
{
    if (m_calculaCampos == ligado)
        return;
    m_calculaCampos = ligado;
    m_cabecalhos.recalc();
}

// Works like DefinirCalculaCamposRecibo for the second flag. The bulk operations turn it off
// around their loops, so that stepping through the rows does not read the database.
void TFrm_RecibosLocacoes::DefinirControlesAtivos(bool ligado)
{
    if (m_controlesAtivos == ligado)
        return;
    m_controlesAtivos = ligado;
    m_cabecalhos.recalc();
}

void TFrm_RecibosLocacoes::criarGrades()
{
    GridLocacoes = new ds::DbGrid(this);
    GridLocacoes->setObjectName(QStringLiteral("GridLocacoes"));
    GridLocacoes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridLocacoes->setDataSource(DSRecLocTemp);
    GridLocacoes->setHighlightOrderTitle(true);
    GridLocacoes->horizontalHeader()->setMinimumSectionSize(20);  // the narrow address column is 25
    definirColunasRecibos();
    // Ten widths for the ten columns of definirColunasRecibos, in the same order. A column added
    // there needs its width here, and shifts the fixed positions used by FormShow, estreitar and
    // ajustarColunaEndereco.
    const int largurasRecibos[] = {22, 22, 50, 60, 60, 230, 185, 65, 80, 90};
    for (int i = 0; i < int(std::size(largurasRecibos)); ++i)
        GridLocacoes->setColumnWidth(i, largurasRecibos[i]);
    GridLocacoes->setWordWrap(false);
    // The viewport is watched because its width, not the window's, decides the room left for the
    // address column.
    GridLocacoes->viewport()->installEventFilter(this);
    // Later tests override earlier ones: red without a positive paid amount and black with one,
    // dark green once settled, and dark red struck through when blocked, even if settled. The
    // selected row keeps the same colour.
    GridLocacoes->onDrawRow = [](ds::DataSet &d, int, ds::DbGrid::EstiloLinha &e) {
        e.texto = Campo(d, "RL_VALORPAGO").asCurrency() > Currency() ? QColor(Qt::black) : QColor(Qt::red);
        if (Campo(d, "QUITADO").asString() == u"S")
            e.texto = QColor(Qt::darkGreen);
        if (Campo(d, "BLOQUEADO").asString() == u"S") {
            e.texto = QColor(0x80, 0, 0);
            e.fonte.setStrikeOut(true);
        }
        e.selecao = e.texto;
    };
    GridItens = new ds::DbGrid(this);
    GridItens->setObjectName(QStringLiteral("GridItens"));
    GridItens->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridItens->setDataSource(DsDRecLocTemp);
    GridItens->setHighlightOrderTitle(true);
    GridItens->modelo()->definirColunas({{QStringLiteral("DRL_DESCRICAO"), QStringLiteral("Descrição")},
                                         {QStringLiteral("DRL_MESREF"), QStringLiteral("Mês Ref")},
                                         {QStringLiteral("DRL_VALOR"), QStringLiteral("Valor")},
                                         {QStringLiteral("DRL_VENCIMENTO"), QStringLiteral("Vencimento")},
                                         {QStringLiteral("DRL_VALORPAGO"), QStringLiteral("Valor Pago")}});
    // Columns 0, 2 and 4 of this list are narrowed by position in estreitar.
    const int largurasItens[] = {280, 65, 90, 90, 90};
    for (int i = 0; i < int(std::size(largurasItens)); ++i)
        GridItens->setColumnWidth(i, largurasItens[i]);
    GridItens->setWordWrap(false);
    GridItens->onDrawRow = [](ds::DataSet &d, int, ds::DbGrid::EstiloLinha &e) {
        e.texto = Campo(d, "DRL_VALORPAGO").asCurrency() < Currency() ? QColor(Qt::red) : QColor(Qt::black);
        e.selecao = e.texto;
    };

    // Moving the cursor and changing the data both need the full refresh: a posted header can
    // change the total shown, or whether the receipt counts as settled.
    connect(DSRecLocTemp, &ds::DataSource::scrolled, this, Seguro([this] { reciboMudou(); }));
    connect(DSRecLocTemp, &ds::DataSource::dataSetChanged, this, Seguro([this] { reciboMudou(); }));
    connect(DsDRecLocTemp, &ds::DataSource::scrolled, this, Seguro([this] { itemMudou(); }));
    connect(DsDRecLocTemp, &ds::DataSource::dataSetChanged, this, Seguro([this] { itemMudou(); }));
    connect(GridLocacoes, &ds::DbGrid::cellDoubleClicked, this, Seguro([this] { GridLocacoesDblClick(); }));
    connect(GridItens, &ds::DbGrid::cellDoubleClicked, this, Seguro([this] { GridItensDblClick(); }));
    // Only the receipt list reports a column that cannot be sorted; the item list ignores it
    // silently.
    connect(GridLocacoes, &ds::DbGrid::titleClicked, this,
            [this](ds::Field *f) { ordenar(m_cabecalhos, f, true); });
    connect(GridItens, &ds::DbGrid::titleClicked, this, [this](ds::Field *f) { ordenar(m_itens, f, false); });

    LblLocacoes = new QLabel(QStringLiteral("Locações"), this);
    LblLocacoes->setObjectName(QStringLiteral("LblLocacoes"));
    LblLocacoes->setStyleSheet(QStringLiteral("font-weight: bold;"));
    LblQuantRecibos = new QLabel(this);
    LblQuantRecibos->setObjectName(QStringLiteral("LblQuantRecibos"));
    LblProcesso = new QLabel(this);
    LblProcesso->setObjectName(QStringLiteral("LblProcesso"));
    LblProcesso->setStyleSheet(QStringLiteral("background: red; color: white; font-weight: bold; padding: 2px;"));
    LblProcesso->setAlignment(Qt::AlignCenter);
    LblProcesso->hide();
    pnReciboDe = Botao(this, "pnReciboDe", QString());
    pnReciboDe->setFlat(true);
    pnReciboDe->setAutoFillBackground(true);
    connect(pnReciboDe, &QPushButton::clicked, this, [this] { pnReciboDeClick(); });
    parc1 = new QLabel(QStringLiteral("Parc"), this);
    parc1->setObjectName(QStringLiteral("parc1"));
    parc1->setStyleSheet(QStringLiteral("color: green; font-weight: bold;"));
    Label15 = new QLabel(QStringLiteral("Parcela a Ser Quitada"), this);
    Label15->setObjectName(QStringLiteral("Label15"));
    Bevel6 = new QFrame(this);
    Bevel6->setObjectName(QStringLiteral("Bevel6"));
    Bevel6->setFrameShape(QFrame::VLine);
    EdtTotal = new QLineEdit(this);
    EdtTotal->setObjectName(QStringLiteral("EdtTotal"));
    EdtTotal->setToolTip(QStringLiteral("Informe o valor para pagamento/recebimento"));
    EdtTotal->setAlignment(Qt::AlignRight);
    EdtTotal->setMaximumWidth(120);
    // textEdited fires for typing and not for setText, so this colours what the user types;
    // reciboMudou sets the colour when the form itself fills in the total.
    connect(EdtTotal, &QLineEdit::textEdited, this, [this](const QString &t) {
        const auto v = Currency::parseBr(t);
        EdtTotal->setStyleSheet(v && *v < Currency() ? QStringLiteral("color: red;") : QStringLiteral("color: black;"));
    });
    connect(EdtTotal, &QLineEdit::editingFinished, this, Seguro([this] { EdtTotalExit(); }));
    // Enter keeps the focus in the total and selects it, ready to be typed over. No button answers
    // to Enter, since the constructor takes autoDefault away from them.
    connect(EdtTotal, &QLineEdit::returnPressed, EdtTotal, &QLineEdit::selectAll);
    pnBuscandoRegistros = new QLabel(this);
    pnBuscandoRegistros->setObjectName(QStringLiteral("pnBuscandoRegistros"));
    pnBuscandoRegistros->setAlignment(Qt::AlignCenter);
    pnBuscandoRegistros->setStyleSheet(QStringLiteral("background: #ffffe1; border: 1px solid gray; font-weight: bold;"));
    // This panel floats over the window outside any layout, so it has a fixed size here and
    // FormResize keeps it centred.
    pnBuscandoRegistros->resize(300, 40);
    pnBuscandoRegistros->hide();
}

// Settlement: the choices it reads, its three commands and its progress.
void TFrm_RecibosLocacoes::criarComandosQuitacao()
{
    RGQuitacao = new QGroupBox(QStringLiteral("Recebido pelo"), this);
    RGQuitacao->setObjectName(QStringLiteral("RGQuitacao"));
    GrupoQuitacao = Opcoes(RGQuitacao, "GrupoQuitacao", {QStringLiteral("Caixa"), QStringLiteral("Banco")});
    RGLancar = new QGroupBox(QStringLiteral("Lançar no Caixa"), this);
    RGLancar->setObjectName(QStringLiteral("RGLancar"));
    GrupoLancar = Opcoes(RGLancar, "GrupoLancar", {QStringLiteral("Sim"), QStringLiteral("Não")});
    RgTipoRecibo = new QGroupBox(QStringLiteral("Exibir"), this);
    RgTipoRecibo->setObjectName(QStringLiteral("RgTipoRecibo"));
    GrupoTipoRecibo = Opcoes(RgTipoRecibo, "GrupoTipoRecibo", {QStringLiteral("Analitico"), QStringLiteral("Sintético")});
    RgTipoRecibo->setVisible(m_cfg.descriminar);
    // Choosing the bank changes what the second question refers to: the posting then goes to the
    // account and not to the cash box.
    connect(GrupoQuitacao, &QButtonGroup::idClicked, this, [this](int id) {
        RGLancar->setTitle(id == 0 ? QStringLiteral("Lançar no Caixa") : QStringLiteral("Lançar na Conta"));
    });
    // The detailed or summary view changes the item filter. While an item is being edited the list
    // is left alone, because applying a filter moves the item cursor to the first row.
    connect(GrupoTipoRecibo, &QButtonGroup::idClicked, this, Seguro([this] {
                if (!EmEdicao(m_itens))
                    MostrarItensDoRecibo();
            }));

    PnBotoes = new QWidget(this);
    PnBotoes->setObjectName(QStringLiteral("PnBotoes"));
    BtnQuitarTodos = Botao(PnBotoes, "BtnQuitarTodos", QStringLiteral("Quitar &Todos"));
    BtnQuitarMarcados = Botao(PnBotoes, "BtnQuitarMarcados", QStringLiteral("Quitar &Marcados"));
    BtnQuitarSelecionado = Botao(PnBotoes, "BtnQuitarSelecionado", QStringLiteral("Quitar &Selecionado"));
    // The same routine serves the three buttons; the text passed says which receipts it takes.
    connect(BtnQuitarTodos, &QPushButton::clicked, this, Seguro([this] { QuitarRecibos(QStringLiteral("TODOS")); }));
    connect(BtnQuitarMarcados, &QPushButton::clicked, this, Seguro([this] { QuitarRecibos(QStringLiteral("MARCADOS")); }));
    connect(BtnQuitarSelecionado, &QPushButton::clicked, this, Seguro([this] { QuitarRecibos(QStringLiteral("SELECIONADO")); }));

    PnlProgresso1 = new QWidget(this);
    PnlProgresso1->setObjectName(QStringLiteral("PnlProgresso1"));
    auto *progresso = new QHBoxLayout(PnlProgresso1);
    progresso->setContentsMargins(0, 0, 0, 0);
    auto *processando = new QLabel(QStringLiteral("Processando"), PnlProgresso1);
    LblLocacao1 = new QLabel(PnlProgresso1);
    LblLocacao1->setObjectName(QStringLiteral("LblLocacao1"));
    ProgressBar1 = new QProgressBar(PnlProgresso1);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    BtnCancelaProcesso1 = Botao(PnlProgresso1, "BtnCancelaProcesso1", QStringLiteral("Cancelar"));
    // The click only raises a mark on the button. The running settlement polls it through
    // InterlocutorFormulario::Cancelado and decides where to stop.
    connect(BtnCancelaProcesso1, &QPushButton::clicked, this, [this] { BtnCancelaProcesso1->setProperty("tag", 1); });
    progresso->addWidget(processando);
    progresso->addWidget(LblLocacao1);
    progresso->addWidget(ProgressBar1, 1);
    progresso->addWidget(BtnCancelaProcesso1);
    PnlProgresso1->hide();
}

void TFrm_RecibosLocacoes::criarComandosEdicao()
{
    BtnMarca = Botao(this, "BtnMarca", QStringLiteral("&Marcar Todos"));
    BtnDesmarca = Botao(this, "BtnDesmarca", QStringLiteral("&Desmarcar Todos"));
    btnExcMarcados = Botao(this, "btnExcMarcados", QStringLiteral("Excluir Recibos Marcados"));
    BtnLanca = Botao(this, "BtnLanca", QStringLiteral("&Lançar Item..."));
    BtnExclui = Botao(this, "BtnExclui", QStringLiteral("E&xcluir Item"));
    BtnAlteraItens = Botao(this, "BtnAlteraItens", QStringLiteral("A&lterar Item..."));
    BtnOpcoes = Botao(this, "BtnOpcoes", QStringLiteral("&Opções"));
    BtnHistQuit = Botao(this, "BtnHistQuit", QStringLiteral("Histórico Quitações"));
    BtnMotivo1 = Botao(this, "BtnMotivo1", QStringLiteral("Motivo Recibos Não Gerados"));
    BtnFechar = Botao(this, "BtnFechar", QStringLiteral("&Fechar"));
    connect(BtnMarca, &QPushButton::clicked, this, Seguro([this] { MarcarTodos(true); }));
    connect(BtnDesmarca, &QPushButton::clicked, this, Seguro([this] { MarcarTodos(false); }));
    connect(btnExcMarcados, &QPushButton::clicked, this, Seguro([this] { ExcluirRecibosMarcados(); }));
    connect(BtnLanca, &QPushButton::clicked, this, Seguro([this] { BtnLancaClick(); }));
    connect(BtnExclui, &QPushButton::clicked, this, Seguro([this] { BtnExcluiClick(); }));
    connect(BtnAlteraItens, &QPushButton::clicked, this, Seguro([this] { GridItensDblClick(); }));
    connect(BtnHistQuit, &QPushButton::clicked, this, Seguro([this] { BtnHistQuitClick(); }));
    connect(BtnMotivo1, &QPushButton::clicked, this, [this] { BtnMotivo1Click(); });
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    ExcluirRecibo1 = Item(PopupMenu1, "ExcluirRecibo1", QStringLiteral("Ex&cluir recibo"));
    ExcluirRecibo1->setShortcut(Qt::Key_Delete);
    ExcluirRecibosNegativos1 = Item(PopupMenu1, "ExcluirRecibosNegativos1", QStringLiteral("E&xcluir recibos negativos"));
    AlterarObservacao1 = Item(PopupMenu1, "AlterarObservacao1", QStringLiteral("Alterar observação..."));
    PopupMenu1->addSeparator();
    Visualizardadosealterardata1 = Item(PopupMenu1, "Visualizardadosealterardata1",
                                        QStringLiteral("&Visualizar dados, alterar data de pagamento e conta bancária..."));
    BloquearLocao1 = Item(PopupMenu1, "BloquearLocao1", QStringLiteral("B&loquear Locação..."));
    // The last argument is a switch for the dialog to turn the calculated fields on and off.
    // Turning them on reads the database at once, so the waiting text is up while that happens and
    // is removed straight after.
    connect(Visualizardadosealterardata1, &QAction::triggered, this, Seguro([this] {
                AlterarDadosDoRecibo(this, m_db, m_cabecalhos, m_modo.modo, !QuitacaoPeloCaixa(), [this](bool ligado) {
                    mostrarBuscando(ligado ? QStringLiteral("PREENCHENDO DADOS...") : QString());
                    DefinirCalculaCamposRecibo(ligado);
                    mostrarBuscando(QString());
                });
            }));
    // A block changes the row's colour and which commands are allowed, so the receipt is refreshed
    // after the dialog.
    connect(BloquearLocao1, &QAction::triggered, this, Seguro([this] {
                BloquearLocacaoDoRecibo(this, m_db, m_cabecalhos);
                AtualizarRecibo();
            }));
    connect(ExcluirRecibo1, &QAction::triggered, this, Seguro([this] { ExcluirRecibo(); }));
    connect(ExcluirRecibosNegativos1, &QAction::triggered, this, Seguro([this] { ExcluirRecibosNegativos(); }));
    connect(AlterarObservacao1, &QAction::triggered, this, Seguro([this] { AlterarObservacao(); }));
    connect(BtnOpcoes, &QPushButton::clicked, this, [this] { PopupMenu1->popup(QCursor::pos()); });

    PopupItens = new QMenu(this);
    PopupItens->setObjectName(QStringLiteral("PopupItens"));
    IncluirItem1 = Item(PopupItens, "IncluirItem1", QStringLiteral("I&ncluir Item..."));
    AlterarItem1 = Item(PopupItens, "AlterarItem1", QStringLiteral("A&lterar Item..."));
    ExcluirItem1 = Item(PopupItens, "ExcluirItem1", QStringLiteral("E&xcluir Item"));
    ExcluirItensZero1 = Item(PopupItens, "ExcluirItensZero1", QStringLiteral("Excluir Itens com Valor zero..."));
    connect(IncluirItem1, &QAction::triggered, this, [this] {
        if (AcaoImpressao != u"IMPRIMIR")
            DuasVias = m_cfg.duasVias;
    });
    connect(AlterarItem1, &QAction::triggered, this, Seguro([this] { GridItensDblClick(); }));
    connect(ExcluirItem1, &QAction::triggered, this, Seguro([this] { BtnExcluiClick(); }));
    connect(ExcluirItensZero1, &QAction::triggered, this, Seguro([this] { ExcluirItensValorZero(); }));
    GridItens->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(GridItens, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupItens->popup(GridItens->viewport()->mapToGlobal(p)); });
    GridLocacoes->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(GridLocacoes, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(GridLocacoes->viewport()->mapToGlobal(p)); });
    // Added to the window as well as to the menu, so that its Delete shortcut works while the menu
    // is closed.
    addAction(ExcluirRecibo1);
}

// Printing and e-mail: the buttons and menus call the print commands by
// their handler names.
void TFrm_RecibosLocacoes::criarComandosImpressao()
{
    BtnImprimir = Botao(this, "BtnImprimir", QStringLiteral("&Imprimir"));
    BtnVisualizar = Botao(this, "BtnVisualizar", QStringLiteral("&Visualizar"));
    SpeedButton1 = Botao(this, "SpeedButton1", QStringLiteral(">"));
    SpeedButton1->setMaximumWidth(24);
    Btnemail = Botao(this, "Btnemail", QStringLiteral("&E-Mail"));
    BtnDocumento = Botao(this, "BtnDocumento", QStringLiteral("&Gerar Documento"));
    PopupRecibo = new QMenu(this);
    PopupRecibo->setObjectName(QStringLiteral("PopupRecibo"));
    PrDefinido1 = Item(PopupRecibo, "PrDefinido1", QStringLiteral("&Pré-Definido (1 Via)..."));
    PrDefinido1Via1 = Item(PopupRecibo, "PrDefinido1Via1", QStringLiteral("&Pré-Definido (2 Vias)..."));
    DefinidoviaWord1 = Item(PopupRecibo, "DefinidoviaWord1", QStringLiteral("Definido via &Word..."));
    DefinidoviaGeradordeRelatrios1 =
        Item(PopupRecibo, "DefinidoviaGeradordeRelatrios1", QStringLiteral("Definido via &Gerador de Relatórios..."));
    PopupVisualizar = new QMenu(this);
    PopupVisualizar->setObjectName(QStringLiteral("PopupVisualizar"));
    PopupImprimir = new QMenu(this);
    PopupImprimir->setObjectName(QStringLiteral("PopupImprimir"));
    PopupEmail = new QMenu(this);
    PopupEmail->setObjectName(QStringLiteral("PopupEmail"));
    MenuImpressao = new QMenu(QStringLiteral("Impressão Recibos"), this);
    MenuImpressao->setObjectName(QStringLiteral("MenuImpressao"));
    ReciboSelecionado1 = Item(MenuImpressao, "ReciboSelecionado1", QStringLiteral("Recibo Selecionado"));
    ReciboLocaesMarcadas1 = Item(MenuImpressao, "ReciboLocaesMarcadas1", QStringLiteral("Recibo Locações &Marcadas"));
    ReciboLocaesTodas1 = Item(MenuImpressao, "ReciboLocaesTodas1", QStringLiteral("Recibo Locações &Todas"));
    ReciboLocaesQuitadas1 = Item(MenuImpressao, "ReciboLocaesQuitadas1", QStringLiteral("Recibo Locações &Quitadas"));
    PopupMenu1->addMenu(MenuImpressao);
    EnviarRecibo1 = Item(PopupMenu1, "EnviarRecibo1", QStringLiteral("Enviar Recibo..."));

    // The command goes through m_impressao when it is triggered and does not keep the object
    // itself: criarImpressao replaces that object when the mode or the run changes, and a stored
    // pointer would then refer to a deleted one.
    auto comando = [this](const char *handler) {
        return Seguro([this, handler] { m_impressao->Executar(QString::fromLatin1(handler)); });
    };
    // One row per menu entry: the menu, the action's object name, its text and the handler name
    // passed to ImpressaoRecibos::Executar.
    struct ItemComando
    {
        QMenu *menu;
        const char *nome;
        const char *texto;
        const char *handler;
    };
    const ItemComando itens[] = {
        {PopupVisualizar, "Selecionado1", "Selecionado", "Selecionado1Click"},
        {PopupVisualizar, "Marcados1", "Marcados", "Marcados1Click"},
        {PopupVisualizar, "odos1", "Todos", "odos1Click"},
        {PopupImprimir, "MenuItem1", "Selecionado", "MenuItem1Click"},
        {PopupImprimir, "MenuItem2", "Marcados", "MenuItem2Click"},
        {PopupImprimir, "MenuItem3", "Todos", "MenuItem3Click"},
    };
    for (const ItemComando &i : itens)
        connect(Item(i.menu, i.nome, QString::fromLatin1(i.texto)), &QAction::triggered, this, comando(i.handler));
    // The receipt-list report from both pop-up menus.
    Relatorio1 = Item(PopupVisualizar, "Relatorio1", QStringLiteral("Relatório"));
    Relatorio2 = Item(PopupImprimir, "Relatorio2", QStringLiteral("Relatório"));
    for (QAction *a : {Relatorio1, Relatorio2}) {
        // Disabled at first; DefinirModo enables both once it finds the report's window
        // registered.
        a->setEnabled(false);
        connect(a, &QAction::triggered, this, Seguro([this] { abrirJanelaRegistrada(QStringLiteral("TFrm_RelAlugueisReceber")); }));
    }
    // The main print menu reuses the preview handlers for the selected, marked and full choices,
    // and adds one for the settled receipts.
    const std::pair<QAction *, const char *> principais[] = {{ReciboSelecionado1, "Selecionado1Click"},
                                                             {ReciboLocaesMarcadas1, "Marcados1Click"},
                                                             {ReciboLocaesTodas1, "odos1Click"},
                                                             {ReciboLocaesQuitadas1, "ReciboLocaesQuitadas1Click"}};
    for (const auto &[acao, handler] : principais)
        connect(acao, &QAction::triggered, this, comando(handler));
    // These choose the receipt's model and go through ExecutarModelo, unlike the entries above,
    // which choose the receipts.
    const std::pair<QAction *, const char *> modelos[] = {{PrDefinido1, "PrDefinido1Click"},
                                                          {PrDefinido1Via1, "PrDefinido1Via1Click"},
                                                          {DefinidoviaWord1, "DefinidoviaWord1Click"},
                                                          {DefinidoviaGeradordeRelatrios1, "DefinidoviaGeradordeRelatrios1Click"}};
    for (const auto &[acao, handler] : modelos)
        connect(acao, &QAction::triggered, this,
                Seguro([this, handler = handler] { m_impressao->ExecutarModelo(QString::fromLatin1(handler)); }));
    connect(BtnImprimir, &QPushButton::clicked, this, comando("BtnImprimirClick"));
    connect(BtnVisualizar, &QPushButton::clicked, this, comando("BtnVisualizarClick"));
    // A left click runs the button's own command; a right click opens the menu where the receipts
    // to preview or print are chosen.
    for (auto [botao, menu] : {std::pair{BtnVisualizar, PopupVisualizar}, std::pair{BtnImprimir, PopupImprimir}}) {
        botao->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(botao, &QWidget::customContextMenuRequested, this,
                [botao, menu](const QPoint &p) { menu->popup(botao->mapToGlobal(p)); });
    }
    // The small arrow sets the action to preview, then checks the generators again, so that the
    // model entries reflect those available at this moment.
    connect(SpeedButton1, &QPushButton::clicked, this, [this] {
        AcaoImpressao = QStringLiteral("VISUALIZAR");
        atualizarGeradores();
        PopupRecibo->popup(QCursor::pos());
    });
    // The owner statement's item joins the e-mail menu when it is offered.
    connect(Btnemail, &QPushButton::clicked, this, [this] {
        // The menu is rebuilt at each click because the statement entry depends on the mode.
        // Clearing it does not destroy the two actions: they belong to PopupMenu1.
        PopupEmail->clear();
        if (EnviarExtrato1->isVisible())
            PopupEmail->addAction(EnviarExtrato1);
        PopupEmail->addAction(EnviarRecibo1);
        PopupEmail->popup(QCursor::pos());
    });
    connect(EnviarRecibo1, &QAction::triggered, this, Seguro([this] { m_impressao->EnviarRecibos(); }));
    connect(BtnDocumento, &QPushButton::clicked, this, Seguro([this] { m_impressao->GerarDocumento(); }));
    criarImpressao();
    ImpressaoDisponivel = true;
}

// The print commands over the form's datasets, made again when the mode or
// the run's contract choice changes (the output hook is kept).
void TFrm_RecibosLocacoes::criarImpressao()
{
    // The output hook is set from outside, so it is carried from the old object to the new one;
    // the other hooks are simply assigned again below.
    std::function<void(const txt::TrabalhoTexto &, bool)> saida;
    if (m_impressao)
        saida = m_impressao->Saida;
    // The mode and the contract choice are handed over when the object is made, so a change in
    // either needs a new object. The datasets are the form's own.
    m_impressao = std::make_unique<ImpressaoRecibos>(
        ImpressaoRecibos::Formulario{m_db, m_cabecalhos, m_itens, ModoProprietario() ? QStringLiteral("PROPRIETARIO") : QStringLiteral("LOCATARIO"),
                                     m_execucao.selecao, this},
        LerConfiguracaoImpressao(m_db));
    m_impressao->Saida = saida;
    m_impressao->CalculaCamposRecibo = [this](bool ligado) { DefinirCalculaCamposRecibo(ligado); };
    m_impressao->FiltrarItens = [this] { MostrarItensDoRecibo(); };
    // The panel is repainted directly because the print work runs in the interface thread and
    // would otherwise leave it unchanged until it returned.
    m_impressao->Progresso = [this](bool visivel, int percentual, const QString &texto) {
        PnlProgresso1->setVisible(visivel);
        ProgressBar1->setValue(percentual);
        LblLocacao1->setText(texto);
        PnlProgresso1->repaint();
    };
    // The current receipt's contract, its property and its tenant or owner.
    m_impressao->ContratoDaLista = [this]() -> std::optional<relusr::Restricao> {
        SqlQuery q(m_db);
        q.setSql(QStringLiteral("select LO.LO_CODIGO, LO.LO_IMOVEL, LO.LO_LOCATARIO, IM.IM_PROPIETARIO from LOCACOES LO "
                                "left outer join IMOVEIS IM on IM.IM_CODIGO = LO.LO_IMOVEL where LO.LO_CODIGO = :LOCACAO"));
        q.setParam(QStringLiteral("LOCACAO"), Campo(m_cabecalhos, "RL_LOCACAO").asInteger());
        q.open();
        if (q.eof())
            return std::nullopt;
        return relusr::Restricao{
            q.asInteger(QStringLiteral("LO_CODIGO")), q.asInteger(QStringLiteral("LO_IMOVEL")),
            q.asInteger(ModoProprietario() ? QStringLiteral("IM_PROPIETARIO") : QStringLiteral("LO_LOCATARIO"))};
    };
    atualizarGeradores();
}

// The Word and report models and the document button need their generator.
void TFrm_RecibosLocacoes::atualizarGeradores()
{
    DefinidoviaWord1->setEnabled(ImpressaoRecibos::GeradorDocumentosDisponivel());
    BtnDocumento->setEnabled(ImpressaoRecibos::GeradorDocumentosDisponivel() && GeradorRegistrado(QStringLiteral("D")));
    DefinidoviaGeradordeRelatrios1->setEnabled(ImpressaoRecibos::GeradorRelatoriosDisponivel());
}

// Reversal: the button, shown while the current receipt is settled, opens
// its menu (also its context menu): the current receipt or all of them.
void TFrm_RecibosLocacoes::criarComandosEstorno()
{
    // Read by atualizarBotoesImpressao, which enables the reversal button from it.
    EstornoDisponivel = true;
    BtnEstornar = Botao(this, "BtnEstornar", QStringLiteral("&Estornar Agora"));
    BtnEstornar->hide();
    popEstorno = new QMenu(this);
    popEstorno->setObjectName(QStringLiteral("popEstorno"));
    Selecionada1 = Item(popEstorno, "Selecionada1", QStringLiteral("Recibo Selecionado..."));
    odas1 = Item(popEstorno, "odas1", QStringLiteral("Todos Recibos..."));
    connect(BtnEstornar, &QPushButton::clicked, this, [this] { popEstorno->popup(QCursor::pos()); });
    BtnEstornar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(BtnEstornar, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { popEstorno->popup(BtnEstornar->mapToGlobal(p)); });
    connect(Selecionada1, &QAction::triggered, this, Seguro([this] { EstornarRecibos(false); }));
    connect(odas1, &QAction::triggered, this, Seguro([this] { EstornarRecibos(true); }));
}

// Reverses the current receipt, or every settled one, with the calculated
// fields on; the print buttons follow the receipt no longer settled.
void TFrm_RecibosLocacoes::EstornarRecibos(bool todos)
{
    EstornoFormulario::Resultado resultado;
    {
        CalculandoCampos calculando(*this);
        resultado = EstornoFormulario::Estornar(m_db, m_cabecalhos, m_itens, {.todos = todos, .proprietario = ModoProprietario()});
    }
    BtnEstornar->setVisible(ReciboQuitado());
    for (QPushButton *b : {BtnVisualizar, BtnImprimir, SpeedButton1})
        b->setEnabled(ImpressaoDisponivel && resultado.impressaoHabilitada);
    BtnQuitarSelecionado->setEnabled(true);
}

// Collection, deposit list, statements and reports: each opens its own
// window, enabled once that window is registered.
void TFrm_RecibosLocacoes::criarComandosProprietario()
{
    BtnCheques = Botao(this, "BtnCheques", QStringLiteral("&Cheques"));
    connect(BtnCheques, &QPushButton::clicked, this, Seguro([this] { BtnChequesClick(); }));
    BtnBanco = Botao(this, "BtnBanco", QStringLiteral("&Boletos"));
    // One button serves both modes: the bank remittance window for tenants, and the deposit list,
    // through a hook that may be unset, for owners. The scope guard brings the history panel back
    // as it was, even if the window throws.
    connect(BtnBanco, &QPushButton::clicked, this, Seguro([this] {
                if (!ModoProprietario()) {
                    // The remittance screen reads the receipts itself; the
                    // history panel makes way while it is open.
                    const bool historico = !PnHist->isHidden();
                    PnHist->hide();
                    const auto mostrar = qScopeGuard([this, historico] { PnHist->setVisible(historico); });
                    abrirJanelaRegistrada(JanelaRemessa);
                } else if (MontarRelacaoDeposito)
                    MontarRelacaoDeposito();
            }));
    PopupMenu1->addSeparator();
    EnviarExtrato1 = Item(PopupMenu1, "EnviarExtrato1", QStringLiteral("Enviar Extrato Proprietário (Retrato)..."));
    // The statement is produced by a hook given to the form; without it the command does nothing.
    // The deposit list below works the same way.
    connect(EnviarExtrato1, &QAction::triggered, this, Seguro([this] {
                if (EnviarExtratoProprietario)
                    EnviarExtratoProprietario();
            }));
    RelacaoDeposito1 = Item(PopupMenu1, "RelacaoDeposito1", QStringLiteral("Relação para Depósito"));
    connect(RelacaoDeposito1, &QAction::triggered, this, Seguro([this] {
                if (MontarRelacaoDeposito)
                    MontarRelacaoDeposito();
            }));
    MenuRelatorios = PopupMenu1->addMenu(QStringLiteral("Relatórios"));
    MenuRelatorios->setObjectName(QStringLiteral("MenuRelatorios"));
    for (const Relatorio &r : Relatorios) {
        QAction *a = MenuRelatorios->addAction(QString::fromUtf8(r.texto));
        const QString classe = QString::fromLatin1(r.classe);
        a->setObjectName(classe);
        connect(a, &QAction::triggered, this, Seguro([this, classe] { abrirJanelaRegistrada(classe); }));
    }
}

bool TFrm_RecibosLocacoes::janelaRegistrada(const QString &classe) const
{
    return RegistroJanelas::Principal().TemJanela(classe);
}

// An unregistered class opens nothing. While the window is open the calculated fields are on,
// because it may read the receipts. The window can also move the shared cursor, so the position is
// noted before and restored after, unless the list was empty.
void TFrm_RecibosLocacoes::abrirJanelaRegistrada(const QString &classe)
{
    const RegistroJanelas::Fabrica fabrica = RegistroJanelas::Principal().FabricaDe(classe);
    if (!fabrica)
        return;
    CalculandoCampos calculando(*this);
    const ds::Bookmark marca = ReciboAtual();
    std::unique_ptr<QWidget> janela(fabrica(this));
    if (auto *dialogo = qobject_cast<QDialog *>(janela.get()))
        dialogo->exec();
    if (marca)
        m_cabecalhos.gotoBookmark(marca);
}

// One panel with two uses: the cheque options and, through AlterarObservacao, the editor of a
// receipt's note. MemoObs belongs to the second use and so starts hidden.
void TFrm_RecibosLocacoes::criarPainelCheques()
{
    PnlCheques = new QWidget(this);
    PnlCheques->setObjectName(QStringLiteral("PnlCheques"));
    PnlCheques->setAutoFillBackground(true);
    auto *v = new QVBoxLayout(PnlCheques);
    Panel8 = new QLabel(QStringLiteral("Geração de Cheques aos Proprietários"), PnlCheques);
    Panel8->setObjectName(QStringLiteral("Panel8"));
    Panel8->setStyleSheet(QStringLiteral("font-weight: bold;"));
    RGGerar = new QGroupBox(QStringLiteral("Gerar"), PnlCheques);
    RGGerar->setObjectName(QStringLiteral("RGGerar"));
    GrupoGerar = new QButtonGroup(RGGerar);
    auto *gerar = new QGridLayout(RGGerar);
    // The position of each text is its button id, which gerarCheques converts directly to
    // EscopoCheques. The order here must follow that enumeration.
    const char *const escopos[] = {"&Selecionado", "&Marcados", "&Não Marcados", "&Todos"};
    for (int i = 0; i < 4; ++i) {
        auto *b = new QRadioButton(QString::fromUtf8(escopos[i]), RGGerar);
        GrupoGerar->addButton(b, i);
        gerar->addWidget(b, i / 2, i % 2);
    }
    // All receipts is the default scope.
    GrupoGerar->button(3)->setChecked(true);
    PnlOpcoesCheques = new QWidget(PnlCheques);
    PnlOpcoesCheques->setObjectName(QStringLiteral("PnlOpcoesCheques"));
    auto *opcoes = new QVBoxLayout(PnlOpcoesCheques);
    opcoes->setContentsMargins(0, 0, 0, 0);
    // Makes a check box with its starting state and adds it to the options panel, which is hidden
    // as a whole while a note is edited.
    const auto caixa = [&](const char *nome, const char *texto, bool marcada) {
        auto *c = new QCheckBox(QString::fromUtf8(texto), PnlOpcoesCheques);
        c->setObjectName(QString::fromLatin1(nome));
        c->setChecked(marcada);
        opcoes->addWidget(c);
        return c;
    };
    CkNominal = caixa("CkNominal", "Nominal", false);
    CkCruzado = caixa("CkCruzado", "Cruzado", false);
    CkRef = caixa("CkRef", "Imprimir documento de referência", true);
    CBApenasComCheque = caixa("CBApenasComCheque", "Apenas locações configuradas para pagamento com cheque", true);
    CBUnico = caixa("CBUnico", "Emitir cheque único por proprietário", false);
    MemoObs = new QPlainTextEdit(PnlCheques);
    MemoObs->setObjectName(QStringLiteral("MemoObs"));
    MemoObs->hide();
    BtnGerar = Botao(PnlCheques, "BtnGerar", QStringLiteral("&Gerar"));
    BitBtn1 = Botao(PnlCheques, "BitBtn1", QStringLiteral("&Fechar"));
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnGerar);
    botoes->addWidget(BitBtn1);
    v->addWidget(Panel8);
    v->addWidget(RGGerar);
    v->addWidget(PnlOpcoesCheques);
    v->addWidget(MemoObs);
    v->addLayout(botoes);
    connect(BtnGerar, &QPushButton::clicked, this, Seguro([this] { BtnGerarClick(); }));
    connect(BitBtn1, &QPushButton::clicked, PnlCheques, &QWidget::hide);
    PnlCheques->hide();
}

// Builds two parallel histories, receipts taken from tenants and payments made to owners, each
// with a receipt list and the items of the receipt under its cursor. The helper lambdas are called
// once per history with its field prefix, RL and DRL or RP and DRP, so the two sides behave alike
// except where an argument says otherwise.
void TFrm_RecibosLocacoes::criarHistorico()
{
    PnHist = new QWidget(this);
    PnHist->setObjectName(QStringLiteral("PnHist"));
    auto *v = new QVBoxLayout(PnHist);
    v->setContentsMargins(0, 0, 0, 0);
    auto *titulo = new QLabel(QStringLiteral("Histórico de Quitações - Recibos"), PnHist);
    titulo->setStyleSheet(QStringLiteral("font-weight: bold;"));
    PgHist = new QTabWidget(PnHist);
    PgHist->setObjectName(QStringLiteral("PgHist"));
    const auto cadeia = [this](const char *nome, const char *tabela, const char *sql) {
        auto *c = new Cadeia(this, QString::fromLatin1(nome), QString::fromLatin1(tabela), QString::fromLatin1(sql));
        return c;
    };
    // RL_ORDENACAO is built from the text of the payment date: 2024-03-15 gives "24" from position
    // 3 and "03" from position 6, so 2403. In descending order the latest month comes first;
    // payments within one month get the same number and no order among themselves.
    cds_historico = cadeia("cds_historico", "RECIBLOC",
                           "Select RL.*, LO.LO_DATAFIMCONTR, LO.LO_DATAINICIOCONTR, LO.LO_DIABASE, "
                           "CAST((SubString(RL.RL_DATAPGTO from 3 for 2) || Substring(RL.RL_DATAPGTO from 6 for 2)) as INTEGER) "
                           "as RL_ORDENACAO from RecibLoc RL Left outer Join Locacoes LO on LO.LO_CODIGO = RL.RL_LOCACAO "
                           "Where RL.RL_LOCACAO = :LOCACAO AND RL.RL_LOCATARIO = :CLIENTE order by RL_ORDENACAO DESC");
    cds_dhistorico = cadeia("cds_dhistorico", "DRELOC", "Select DRL.* from DReLoc DRL Where DRL.DRL_RECIBO = :RECIBO");
    // The owner's counterpart of cds_historico, with the same ordering and parameters, over
    // RECIBPRO and its owner column.
    cds_prohist = cadeia("cds_prohist", "RECIBPRO",
                         "Select RP.*, LO.LO_DATAFIMCONTR, LO.LO_DATAINICIOCONTR, LO.LO_DIABASE, "
                         "CAST((SubString(RP.RP_DATAPGTO from 3 for 2) || Substring(RP.RP_DATAPGTO from 6 for 2)) as INTEGER) "
                         "as RP_ORDENACAO from RecibPro RP Left outer Join Locacoes LO on LO.LO_CODIGO = RP.RP_LOCACAO "
                         "Where RP.RP_LOCACAO = :LOCACAO AND RP.RP_PROPIETARIO = :CLIENTE order by RP_ORDENACAO DESC");
    cds_Dprohist = cadeia("cds_Dprohist", "DREPRO", "Select DRP.* from DRePro DRP Where DRP.DRP_RECIBO = :RECIBO");
    LigarCadeias(*this, m_db);
    // The format is applied after each opening and goes by field type, so the amount columns need
    // not be listed.
    for (Cadeia *c : {cds_historico, cds_dhistorico, cds_prohist, cds_Dprohist})
        c->afterOpen = [](ds::DataSet &d) {
            for (ds::Field *f : d.fields())
                if (f->type() == ds::FieldType::Currency || f->type() == ds::FieldType::Decimal)
                    f->setDisplayFormat(FormatoItem);
        };
    // Adds a text column with the instalment a receipt belongs to, worked out per row from the
    // contract's start and end dates, its base day and the receipt's reference month. These dates
    // come from the contract join in the queries above.
    const auto parcelas = [](Cadeia &c, const char *campo, int tamanho, const char *prefixo) {
        CampoCalculado(c, campo, ds::FieldType::String, tamanho);
        const QString p = QString::fromLatin1(prefixo);
        c.onCalcFields = [campo, p](ds::DataSet &d) {
            Campo(d, campo).setAsString(TextoParcela(Campo(d, "LO_DATAINICIOCONTR").asDate(), Campo(d, "LO_DATAFIMCONTR").asDate(),
                                                     Campo(d, "LO_DIABASE").asInteger(),
                                                     d.field(p + QStringLiteral("_MESREF")).asString()));
        };
    };
    parcelas(*cds_historico, "RL_PARCELAS", 28, "RL");
    parcelas(*cds_prohist, "RP_PARCELAS", 25, "RP");
    m_fonteHistorico = new ds::DataSource(cds_historico, this);
    m_fonteDHistorico = new ds::DataSource(cds_dhistorico, this);
    m_fonteProHist = new ds::DataSource(cds_prohist, this);
    m_fonteDProHist = new ds::DataSource(cds_Dprohist, this);
    // Makes a read-only history grid. The prefix selects the fields and the last argument the
    // column set: item lines or receipts.
    const auto grade = [this](const char *nome, ds::DataSource *fonte, const char *prefixo, bool itens) {
        auto *g = new ds::DbGrid(this);
        g->setObjectName(QString::fromLatin1(nome));
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setDataSource(fonte);
        const QString p = QString::fromLatin1(prefixo);
        if (itens)
            g->modelo()->definirColunas({{p + QStringLiteral("_DESCRICAO"), QStringLiteral("Descrição")},
                                         {p + QStringLiteral("_VALOR"), QStringLiteral("Valor")},
                                         {p + QStringLiteral("_MESREF"), QStringLiteral("Mês/Ref")},
                                         {p + QStringLiteral("_VENCIMENTO"), QStringLiteral("Vencimento")},
                                         {p + QStringLiteral("_VALORPAGO"), QStringLiteral("Valor Pago")}});
        else
            g->modelo()->definirColunas({{p + QStringLiteral("_PARCELAS"), QStringLiteral("Parcelas")},
                                         {p + QStringLiteral("_CODIGO"), QStringLiteral("Cód Recibo")},
                                         {p + QStringLiteral("_MESREF"), QStringLiteral("Mês Ref")},
                                         {p + QStringLiteral("_DATAPGTO"), QStringLiteral("Pagamento")},
                                         {p + QStringLiteral("_VALORPAGO"), QStringLiteral("Valor Total")}});
        g->setWordWrap(false);
        g->setFieldWidth(p + (itens ? QStringLiteral("_DESCRICAO") : QStringLiteral("_PARCELAS")), itens ? 200 : 150);
        const QString pago = p + QStringLiteral("_VALORPAGO");
        g->onDrawRow = [pago](ds::DataSet &d, int, ds::DbGrid::EstiloLinha &e) {
            // In whole units: a few cents below zero still read green.
            e.texto = d.field(pago).asCurrency().toVariant().toDouble() <= -1 ? QColor(Qt::red) : QColor(Qt::darkGreen);
            e.selecao = e.texto;
        };
        // Receipt lists can be sorted by clicking a title; a click on an item list's title does
        // nothing.
        connect(g, &ds::DbGrid::titleClicked, this, [this, fonte, itens](ds::Field *f) {
            if (!itens)
                ordenar(*fonte->dataSet(), f, true);
        });
        return g;
    };
    GridHistorico = grade("GridHistorico", m_fonteHistorico, "RL", false);
    GridDHistorico = grade("GridDHistorico", m_fonteDHistorico, "DRL", true);
    GridProHist = grade("GridProHist", m_fonteProHist, "RP", false);
    GridDProHist = grade("GridDProHist", m_fonteDProHist, "DRP", true);
    Label7 = new QLabel(PnHist);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label5 = new QLabel(PnHist);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label8 = new QLabel(PnHist);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label9 = new QLabel(PnHist);
    Label9->setObjectName(QStringLiteral("Label9"));
    Label12 = new QLabel(QStringLiteral("Positivo"), PnHist);
    Label12->setObjectName(QStringLiteral("Label12"));
    Label12->setStyleSheet(QStringLiteral("color: green;"));
    Label13 = new QLabel(QStringLiteral("Negativo"), PnHist);
    Label13->setObjectName(QStringLiteral("Label13"));
    Label13->setStyleSheet(QStringLiteral("color: red;"));
    // Stacks a receipt list over its items, each with a count label beneath, and gives the
    // receipts the larger share of the height, 3 to 2.
    const auto aba = [this](const QString &titulo, ds::DbGrid *recibos, QLabel *qtdRecibos, ds::DbGrid *itens, QLabel *qtdItens) {
        auto *w = new QWidget(PgHist);
        auto *l = new QVBoxLayout(w);
        l->addWidget(recibos, 3);
        l->addWidget(qtdRecibos);
        l->addWidget(itens, 2);
        l->addWidget(qtdItens);
        PgHist->addTab(w, titulo);
        return w;
    };
    TabRecebimentos = aba(QStringLiteral("Recebimentos"), GridHistorico, Label7, GridDHistorico, Label5);
    TabPagamentos = aba(QStringLiteral("Pagamentos"), GridProHist, Label8, GridDProHist, Label9);
    BitBtn6 = Botao(PnHist, "BitBtn6", QStringLiteral("Voltar"));
    connect(BitBtn6, &QPushButton::clicked, this, Seguro([this] { BitBtn6Click(); }));
    auto *legenda = new QHBoxLayout;
    legenda->addWidget(Label12);
    legenda->addWidget(Label13);
    legenda->addStretch();
    legenda->addWidget(BitBtn6);
    v->addWidget(titulo);
    v->addWidget(PgHist, 1);
    v->addLayout(legenda);
    // The items follow the receipt under the history cursor.
    const auto seguir = [this](ds::DataSource *fonte, Cadeia *itens, const char *codigo, QLabel *quantidade, bool avisar) {
        // The arguments are captured by copy because this function outlives the call that makes
        // it: it runs at each later cursor move. The item query is closed before its parameter
        // changes, then opened for the receipt under the cursor.
        const auto carregar = [=, this] {
            try {
                itens->close();
                itens->setParam(QStringLiteral("RECIBO"), fonte->dataSet()->field(QString::fromLatin1(codigo)).value());
                itens->open();
                quantidade->setText(QString::number(itens->recordCount()) + QStringLiteral(" Itens"));
            } catch (const std::exception &) {
                if (avisar)
                    Informar(QStringLiteral("Não foi possível encontrar o histórico de quitações desta locação.\r\rTente novamente."),
                             Dialogos::TituloAplicacao(), Dialogos::MB_ICONERROR);
            }
        };
        connect(fonte, &ds::DataSource::scrolled, this, carregar);
        // A history just read, even without a receipt, gives the items list
        // its first receipt's items and its columns.
        connect(fonte, &ds::DataSource::dataSetChanged, this, [fonte, carregar] {
            if (fonte->dataSet()->isActive())
                carregar();
        });
    };
    seguir(m_fonteHistorico, cds_dhistorico, "RL_CODIGO", Label5, false);
    seguir(m_fonteProHist, cds_Dprohist, "RP_CODIGO", Label9, true);
    PnHist->hide();
}

// Places the widgets made by the other build steps: receipts on the left, history on the right.
// Visibility that depends on fixed settings is decided here; what depends on the mode or the data
// comes later, from DefinirModo, FormShow and reciboMudou.
void TFrm_RecibosLocacoes::montarTela()
{
    PnRecibos = new QWidget(this);
    PnRecibos->setObjectName(QStringLiteral("PnRecibos"));
    auto *esquerda = new QVBoxLayout(PnRecibos);
    esquerda->setContentsMargins(0, 0, 0, 0);
    auto *topo = new QHBoxLayout;
    topo->addWidget(LblLocacoes);
    topo->addWidget(LblQuantRecibos);
    topo->addStretch();
    topo->addWidget(RgTipoRecibo);
    topo->addWidget(BtnHistQuit);
    topo->addWidget(BtnMotivo1);
    esquerda->addLayout(topo);
    esquerda->addWidget(LblProcesso);
    esquerda->addWidget(GridLocacoes, 3);
    auto *meio = new QHBoxLayout;
    meio->addWidget(pnReciboDe, 1);
    meio->addWidget(Label15);
    meio->addWidget(parc1);
    meio->addWidget(Bevel6);
    meio->addWidget(new QLabel(QStringLiteral("Total Pago"), PnRecibos));
    meio->addWidget(EdtTotal);
    esquerda->addLayout(meio);
    esquerda->addWidget(GridItens, 2);
    auto *itens = new QHBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(BtnLanca), static_cast<QWidget *>(BtnAlteraItens), static_cast<QWidget *>(BtnExclui)})
        itens->addWidget(w);
    itens->addStretch();
    itens->addWidget(BtnEstornar);
    esquerda->addLayout(itens);
    esquerda->addWidget(PnlCheques);

    auto *opcoes = new QHBoxLayout;
    opcoes->addWidget(RGQuitacao);
    opcoes->addWidget(RGLancar);
    opcoes->addStretch();
    auto *linhaQuitar = new QHBoxLayout(PnBotoes);
    linhaQuitar->setContentsMargins(0, 0, 0, 0);
    for (QPushButton *b : {BtnQuitarTodos, BtnQuitarMarcados, BtnQuitarSelecionado})
        linhaQuitar->addWidget(b);
    opcoes->addWidget(PnBotoes);
    esquerda->addLayout(opcoes);
    esquerda->addWidget(PnlProgresso1);
    auto *marcacao = new QHBoxLayout;
    for (QPushButton *b : {BtnMarca, BtnDesmarca, btnExcMarcados, BtnOpcoes})
        marcacao->addWidget(b);
    marcacao->addStretch();
    esquerda->addLayout(marcacao);
    auto *comandos = new QHBoxLayout;
    for (QPushButton *b : {BtnVisualizar, BtnImprimir, SpeedButton1, Btnemail, BtnDocumento, BtnCheques, BtnBanco})
        comandos->addWidget(b);
    comandos->addStretch();
    comandos->addWidget(BtnFechar);
    esquerda->addLayout(comandos);

    // The receipts are item 0 and the history item 1 of this layout; FormResize sets their stretch
    // by those positions.
    auto *principal = new QHBoxLayout(this);
    principal->setContentsMargins(4, 4, 4, 4);
    principal->addWidget(PnRecibos, 1);
    principal->addWidget(PnHist, 1);
    resize(784, 641);

    // The history button and the instalment display exist only for installations that consult
    // settlements; without the setting reciboMudou does not compute the instalment either.
    BtnHistQuit->setVisible(m_cfg.quitarConsulta);
    parc1->setVisible(m_cfg.quitarConsulta);
    Label15->setVisible(m_cfg.quitarConsulta);
    Bevel6->setVisible(m_cfg.quitarConsulta);
    if (telaPequena())
        estreitar();
}

// The seventh column: the address narrows on a small screen; a name put in
// its place (the owner's, on owner receipts) keeps a name's width.
int TFrm_RecibosLocacoes::larguraColuna7() const
{
    // No field set for this column means the normal address column, as does IM_ENDERECO given by
    // name: 185 wide, or 25 on a small screen. Any other field gets 230 or 190.
    const bool pequena = telaPequena();
    if (m_modo.campoColuna7.isEmpty() || m_modo.campoColuna7 == u"IM_ENDERECO")
        return pequena ? 25 : 185;
    return pequena ? 190 : 230;
}

// Uses the screen the window is on, then the primary one, then assumes 1920 by 1080, which keeps
// the answer defined when no screen is known.
bool TFrm_RecibosLocacoes::telaPequena() const
{
    const QScreen *tela = screen() ? screen() : QGuiApplication::primaryScreen();
    return TelaPequena(tela ? tela->size() : QSize(1920, 1080));
}

// The narrow layout: names, address, descriptions and values, the history's
// too, and the buttons that would push the strips wide; no "&Fechar".
void TFrm_RecibosLocacoes::estreitar()
{
    // Grid, column position and width. The positions refer to the lists in definirColunasRecibos
    // and criarGrades and must be moved along with them.
    const std::tuple<ds::DbGrid *, int, int> colunas[] = {{GridLocacoes, 5, 190}, {GridLocacoes, 6, larguraColuna7()}, {GridLocacoes, 9, 75},
                                                         {GridItens, 0, 160},    {GridItens, 2, 75},    {GridItens, 4, 75}};
    for (const auto &[grade, coluna, largura] : colunas)
        grade->setColumnWidth(coluna, largura);
    // The history lists get their columns when they are loaded.
    for (const auto &[grade, p] : {std::pair{GridHistorico, "RL"}, std::pair{GridProHist, "RP"}})
        grade->setFieldWidth(QLatin1String(p) + QStringLiteral("_VALORPAGO"), 63);
    for (const auto &[grade, p] : {std::pair{GridDHistorico, "DRL"}, std::pair{GridDProHist, "DRP"}}) {
        grade->setFieldWidth(QLatin1String(p) + QStringLiteral("_DESCRICAO"), 150);
        for (const char *valor : {"_VALOR", "_VALORPAGO"})
            grade->setFieldWidth(QLatin1String(p) + QLatin1String(valor), 63);
    }
    const std::pair<QWidget *, int> controles[] = {
        {BtnEstornar, 114}, {BtnMarca, 90}, {BtnBanco, 64}, {ProgressBar1, 260}, {SpeedButton1, 9}};
    for (const auto &[controle, largura] : controles)
        controle->setFixedWidth(largura);
    BtnFechar->hide();
}

// Adapts the finished window to tenant or owner receipts. It should be called before Exibir, which
// picks the user right from the mode, and the hooks for the statement and the deposit list should
// already be set, since their commands are enabled here from the hooks' presence.
void TFrm_RecibosLocacoes::DefinirModo(const Modo &modo)
{
    m_modo = modo;
    // The reader of the calculated fields is made for one mode, so the old one is dropped and
    // camposDoRecibo makes another when it next needs it. The print commands are rebuilt for the
    // same reason.
    m_leitor.reset();
    criarImpressao();
    setWindowTitle(modo.titulo);
    if (!modo.legendaQuitacao.isEmpty())
        RGQuitacao->setTitle(modo.legendaQuitacao);
    definirColunasRecibos();
    // For tenants the bank button is always offered here; for owners it appears only when the mode
    // gives it a caption. Whether it is enabled depends on the remittance window in one case and
    // on the deposit hook in the other.
    BtnBanco->setVisible(ModoProprietario() ? !modo.legendaBanco.isEmpty() : true);
    if (!modo.legendaBanco.isEmpty())
        BtnBanco->setText(modo.legendaBanco);
    BtnBanco->setEnabled(ModoProprietario() ? bool(MontarRelacaoDeposito) : janelaRegistrada(JanelaRemessa));
    BtnCheques->setVisible(ModoProprietario() && modo.cheques);
    EnviarExtrato1->setVisible(ModoProprietario() && modo.relatorioProprietario);
    EnviarExtrato1->setEnabled(EnviarExtratoProprietario && janelaRegistrada(JanelaEmail));
    RelacaoDeposito1->setVisible(ModoProprietario());
    RelacaoDeposito1->setEnabled(bool(MontarRelacaoDeposito));
    // Index 2 is the third entry of Relatorios, which serves both modes under different titles.
    MenuRelatorios->actions().at(2)->setText(ModoProprietario() ? QStringLiteral("Relatório de Valores a Pagar")
                                                                : QStringLiteral("Aluguéis a Receber"));
    for (QAction *a : {Relatorio1, Relatorio2})
        a->setEnabled(janelaRegistrada(QStringLiteral("TFrm_RelAlugueisReceber")));
    for (QAction *a : MenuRelatorios->actions()) {
        // The class name tells which side a report belongs to, and the mode then says whether that
        // side's reports are offered. An offered report stays disabled while its window is not
        // registered.
        const bool proprietario = a->objectName().contains(QStringLiteral("Pagar"));
        a->setVisible(proprietario ? modo.relatorioProprietario : modo.relatorioLocatario);
        a->setEnabled(janelaRegistrada(a->objectName()));
    }
}

// Rebuilds the column list from the base set. The seventh title can change with the line of
// business, "BOX" giving "Corredor" and others "Localização"; a field set by the mode is applied
// last and replaces both field and title.
void TFrm_RecibosLocacoes::definirColunasRecibos()
{
    QList<ds::DataSetModel::Coluna> colunas = {{QStringLiteral("MARCADO"), QStringLiteral("M")},
                                               {QStringLiteral("QUITADO"), QStringLiteral("Q")},
                                               {QStringLiteral("RL_CODIGO"), QStringLiteral("Rec.")},
                                               {QStringLiteral("RL_LOCACAO"), QStringLiteral("Locação")},
                                               {QStringLiteral("RP_IMOVEL"), QStringLiteral("Imóvel")},
                                               {QStringLiteral("CL_NOME"), QStringLiteral("Locatário")},
                                               {QStringLiteral("IM_ENDERECO"), QStringLiteral("Endereço")},
                                               {QStringLiteral("RL_MESREF"), QStringLiteral("Mês Ref")},
                                               {QStringLiteral("RL_DATAPGTO"), QStringLiteral("Data Pgto")},
                                               {QStringLiteral("RL_VALORPAGO"), QStringLiteral("Valor")}};
    if (m_cfg.outrosRamos)
        colunas[6].titulo = m_cfg.outrosRamosNome.compare(QStringLiteral("BOX"), Qt::CaseInsensitive) == 0
                                ? QStringLiteral("Corredor")
                                : QStringLiteral("Localização");
    if (!m_modo.campoColuna7.isEmpty())
        colunas[6] = {m_modo.campoColuna7, m_modo.tituloColuna7};
    GridLocacoes->modelo()->definirColunas(colunas);
}

// The contract choice goes into the print commands when they are made, so they are rebuilt with
// the new run.
void TFrm_RecibosLocacoes::DefinirExecucao(const Execucao &execucao)
{
    m_execucao = execucao;
    criarImpressao();
}

// Entry point for callers. A denied right ends with a message and Rejected, without showing the
// window; the value "C" opens it for consultation only, which hides or refuses the changing
// commands further on.
int TFrm_RecibosLocacoes::Exibir()
{
    const QString direito = ModoProprietario() ? QStringLiteral("US_OPRECIBOSPROPRIETARIO") : QStringLiteral("US_OPRECIBOSLOCATARIO");
    if (DireitosUsuario::Negado(direito)) {
        Dialogos::ShowMessage(QStringLiteral("Desculpe, você não possui acesso a esta tela."));
        return QDialog::Rejected;
    }
    m_somenteConsulta = DireitosUsuario::Flag(direito) == u"C";
    return exec();
}

void TFrm_RecibosLocacoes::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // Spontaneous events come from the window system, such as a restore after being minimized;
    // they must not reload the saved size or reset the state.
    if (!evento->spontaneous())
        FormShow();
}

// Completes the window once it is shown with its data. The rights and the single-receipt layout
// are applied before reciboMudou, which then sets what depends on the current receipt, and the
// stored history comes last because it resizes the window and needs a receipt with a contract.
void TFrm_RecibosLocacoes::FormShow()
{
    const int tipo = m_execucao.tipoRecibo;  // "Locação e Imóvel", "Locação", "Imóvel"
    // Column 3 is the contract, hidden when the run is for properties only. Column 4 is the
    // property, shown for owners unless the run is for contracts only: type 0 for an owner shows
    // both, type 1 only the contract, type 2 only the property.
    GridLocacoes->setColumnHidden(3, tipo == 2);
    GridLocacoes->setColumnHidden(4, !(ModoProprietario() && tipo != 1));
    BtnMotivo1->setVisible(!m_execucao.motivos.isEmpty());
    atualizarQuantidade();
    ajustarColunaEndereco();
    bool historico = false;
    // Opening the history sets this mark so that the next show keeps the present size and panel;
    // it is used once and cleared.
    if (m_voltandoDoHistorico) {
        m_voltandoDoHistorico = false;
    } else {
        // The width is kept under ALTURA and the height under LARGURA, the same pairing FormClose
        // writes. Both places must change together, or sizes already saved would come back with
        // their sides exchanged.
        const int largura = LerIniPersonalizado(Configuracao, QStringLiteral("TAMANHOTELA"), QStringLiteral("ALTURA")).toInt();
        const int altura = LerIniPersonalizado(Configuracao, QStringLiteral("TAMANHOTELA"), QStringLiteral("LARGURA")).toInt();
        // A missing or unreadable setting converts to 0, so the stored size is applied only when
        // both numbers are positive.
        if (largura > 0 && altura > 0)
            resize(largura, altura);
        historico = LerIniPersonalizado(Configuracao, QStringLiteral("CONFIG"), QStringLiteral("HISTORICORECIBOS")) == u"S";
        PnHist->setVisible(historico);
    }
    // One tab per mode: payments for owners, receipts taken for tenants.
    PgHist->setTabVisible(PgHist->indexOf(TabPagamentos), ModoProprietario());
    PgHist->setTabVisible(PgHist->indexOf(TabRecebimentos), !ModoProprietario());
    PgHist->setCurrentWidget(ModoProprietario() ? TabPagamentos : TabRecebimentos);
    if (!ModoProprietario())
        EnviarExtrato1->setVisible(false);
    aplicarDireitos();
    aplicarReciboUnico();
    // The controls go on and the calculated fields off before the recalculation, so it refreshes
    // BLOQUEADO without reading the database. Then reciboMudou is called directly, to give the
    // first receipt its state without waiting for a cursor move.
    m_controlesAtivos = true;
    m_calculaCampos = false;
    m_cabecalhos.recalc();
    reciboMudou();
    FormResize();
    // The history the user left open comes back as its button opens it:
    // beside the receipts, the window widened to hold both, loaded.
    if (historico && !m_cabecalhos.isEmpty() && !Campo(m_cabecalhos, "RL_LOCACAO").isNull())
        BtnHistQuitClick();
}

// In consultation mode the changing commands are hidden and the total cannot be edited. Other
// methods show some of these buttons again, so reciboMudou and mostrarComandosInferiores test
// m_somenteConsulta too; a new command that changes data needs the same care.
void TFrm_RecibosLocacoes::aplicarDireitos()
{
    if (!m_somenteConsulta)
        return;
    for (QWidget *w : std::initializer_list<QWidget *>{BtnLanca, BtnExclui, BtnQuitarTodos, BtnQuitarMarcados,
                                                       BtnQuitarSelecionado, BtnBanco, BtnCheques})
        w->hide();
    EdtTotal->setEnabled(false);
    BloquearLocao1->setEnabled(false);
}

// With a single receipt the commands for marked, settled or all receipts are hidden and the texts
// go to the singular. It is decided when the window is shown; deleting receipts down to one does
// not run it.
void TFrm_RecibosLocacoes::aplicarReciboUnico()
{
    m_reciboUnico = m_cabecalhos.recordCount() == 1;
    if (!m_reciboUnico)
        return;
    for (QWidget *w : std::initializer_list<QWidget *>{BtnQuitarTodos, BtnQuitarMarcados, BtnMarca, BtnDesmarca})
        w->hide();
    for (QAction *a : {ReciboLocaesMarcadas1, ReciboLocaesTodas1, ReciboLocaesQuitadas1})
        a->setVisible(false);
    LblLocacoes->setText(QStringLiteral("Locação"));
    MenuImpressao->setTitle(QStringLiteral("Impressão Recibo"));
    ReciboSelecionado1->setText(QStringLiteral("Recibo Locação"));
    BtnQuitarSelecionado->setText(QStringLiteral("Quitar &Recibo"));
}

// Accepting, rejecting and closing a dialog all pass through here. The state is saved before the
// base call, because that hides the window and the history panel would then be recorded as not
// visible.
void TFrm_RecibosLocacoes::done(int resultado)
{
    FormClose();
    QDialog::done(resultado);
}

// The size and the history panel are saved for the next opening. The controls flag goes off first,
// so later recalculations read nothing from the database.
void TFrm_RecibosLocacoes::FormClose()
{
    m_controlesAtivos = false;
    QString nada;
    LerGravarIniPersonalizado(Configuracao, QStringLiteral("GRAVA"), QStringLiteral("TAMANHOTELA"), QStringLiteral("ALTURA"),
                              QString::number(width()), nada);
    LerGravarIniPersonalizado(Configuracao, QStringLiteral("GRAVA"), QStringLiteral("TAMANHOTELA"), QStringLiteral("LARGURA"),
                              QString::number(height()), nada);
    LerGravarIniPersonalizado(Configuracao, QStringLiteral("GRAVA"), QStringLiteral("CONFIG"), QStringLiteral("HISTORICORECIBOS"),
                              PnHist->isVisible() ? QStringLiteral("S") : QStringLiteral("N"), nada);
}

void TFrm_RecibosLocacoes::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void TFrm_RecibosLocacoes::resizeEvent(QResizeEvent *evento)
{
    QDialog::resizeEvent(evento);
    FormResize();
}

void TFrm_RecibosLocacoes::FormResize()
{
    // Centres the floating message, with a slight offset up and to the left.
    pnBuscandoRegistros->move((width() - pnBuscandoRegistros->width()) / 2 - 6, (height() - pnBuscandoRegistros->height()) / 2 - 2);
    const bool pequena = telaPequena();
    const int w = width();
    ajustarColunaEndereco();
    const int limite = pequena ? 1160 : 1429;
    const int recibos = pequena ? 590 : 766;
    // The split between receipts and history needs the main layout; until it is set there is
    // nothing more to adjust.
    auto *principal = static_cast<QHBoxLayout *>(layout());
    if (!principal)
        return;
    // Below the limit the receipts keep a fixed width and the history gets the rest, with a floor.
    // On a normal screen a window 1200 wide leaves 1200 - 714 = 486 for the history; at 1100 the
    // difference is 386 and the floor of 448 applies. A small screen has no floor above 0.
    if (PnHist->isVisible() && w < limite) {
        PnRecibos->setFixedWidth(recibos);
        PnHist->setMinimumWidth(std::max(pequena ? 0 : 448, w - (pequena ? 590 : 714)));
    } else {
        // Halves, or the whole window for the receipts once the history is closed.
        PnRecibos->setMinimumWidth(0);
        // setFixedWidth set both the minimum and the maximum, so both have to be released, or the
        // receipts would keep the fixed width after the window grows or the history closes.
        PnRecibos->setMaximumWidth(QWIDGETSIZE_MAX);
        PnHist->setMinimumWidth(0);
        principal->setStretch(0, 1);
        principal->setStretch(1, 1);
    }
}

bool TFrm_RecibosLocacoes::eventFilter(QObject *objeto, QEvent *evento)
{
    // The grid's viewport (the only object watched), compared without asking the grid, which may be going.
    if (evento->type() == QEvent::Resize && objeto->parent() == GridLocacoes)
        ajustarColunaEndereco();
    return QDialog::eventFilter(objeto, evento);
}

// The seventh column takes the room the other columns leave in the grid,
// never less than its own width.
void TFrm_RecibosLocacoes::ajustarColunaEndereco()
{
    // Position 6 is the seventh column. With all ten at their starting widths the others take 679:
    // a viewport of 900 leaves 221 for an address, while one of 760 would leave 81, so the column
    // stays at its own 185 on a normal screen.
    const int coluna = 6;
    int outras = 0;
    for (int i = 0; i < GridLocacoes->model()->columnCount(); ++i)
        if (i != coluna && !GridLocacoes->isColumnHidden(i))
            outras += GridLocacoes->columnWidth(i);
    GridLocacoes->setColumnWidth(coluna, std::max(larguraColuna7(), GridLocacoes->viewport()->width() - outras));
}

void TFrm_RecibosLocacoes::atualizarQuantidade()
{
    LblQuantRecibos->setText(TextoQuantidadeRecibos(m_cabecalhos.recordCount()));
}

// An empty text hides the panel. With a text it is repainted at once, since the caller goes on
// with work that keeps the event loop from painting it.
void TFrm_RecibosLocacoes::mostrarBuscando(const QString &texto)
{
    pnBuscandoRegistros->setText(texto);
    pnBuscandoRegistros->setVisible(!texto.isEmpty());
    pnBuscandoRegistros->raise();
    if (!texto.isEmpty())
        pnBuscandoRegistros->repaint();
}

// Bookmarks in the order the list has now, sorting included, taken by position so that the cursor
// stays where it is.
QList<ds::Bookmark> TFrm_RecibosLocacoes::RecibosNaOrdem() const
{
    QList<ds::Bookmark> ordem;
    for (int i = 0; i < m_cabecalhos.recordCount(); ++i)
        ordem << m_cabecalhos.bookmarkAt(i);
    return ordem;
}

// Reads the rows by position: while a LeituraLinha lives, the fields answer for row i and not for
// the current one. It needs a dataset that is not const, hence the cast; nothing is changed.
QList<ds::Bookmark> TFrm_RecibosLocacoes::RecibosMarcados() const
{
    QList<ds::Bookmark> marcados;
    auto &d = const_cast<ds::MemDataSet &>(m_cabecalhos);
    for (int i = 0; i < d.recordCount(); ++i) {
        ds::DataSet::LeituraLinha linha(d, i);
        if (Campo(d, "MARCADO").asString() == u"S")
            marcados << d.bookmarkAt(i);
    }
    return marcados;
}

// Zero stands for no receipt; callers test it before going back to the bookmark.
ds::Bookmark TFrm_RecibosLocacoes::ReciboAtual() const { return m_cabecalhos.isEmpty() ? 0 : m_cabecalhos.bookmark(); }

bool TFrm_RecibosLocacoes::ReciboQuitado() const { return Campo(m_cabecalhos, "QUITADO").asString() == u"S"; }

bool TFrm_RecibosLocacoes::ReciboBloqueadoAtual() const { return Campo(m_cabecalhos, "BLOQUEADO").asString() == u"S"; }

bool TFrm_RecibosLocacoes::QuitacaoPeloCaixa() const { return GrupoQuitacao->checkedId() == 0; }

bool TFrm_RecibosLocacoes::LancarNoCaixa() const { return GrupoLancar->checkedId() == 0; }

// The setting is tested as well as the radio, because without it the choice is not shown.
bool TFrm_RecibosLocacoes::VisaoSintetica() const { return m_cfg.descriminar && GrupoTipoRecibo->checkedId() == 1; }

// Builds the condition that ties items to the current receipt. For contract 12 and client 7 in a
// month-by-month run of 03/2024 it gives DRL_LOCACAO = 12 and DRL_PROPRIETARIO = 7 and DRL_MESREF
// = '03/2024'. Code that adds an item must fill these fields from the header, or the item would
// not appear under its receipt.
QString TFrm_RecibosLocacoes::FiltroItensDoRecibo() const
{
    // Without a receipt the condition asks for an item number that the form does not hand out, so
    // the list is empty.
    if (m_cabecalhos.isEmpty())
        return QStringLiteral("DRL_ITEM = -1");
    const ds::Field &locacao = Campo(m_cabecalhos, "RL_LOCACAO");
    const ds::Field &cliente = Campo(m_cabecalhos, "RL_LOCATARIO");
    // A receipt without a contract is a property's; asking for a null contract as well keeps out
    // the items of contracts on that same property.
    QString filtro = locacao.isNull() ? QStringLiteral("DRL_LOCACAO is null and DRP_IMOVEL = %1").arg(Campo(m_cabecalhos, "RP_IMOVEL").asInteger())
                                      : QStringLiteral("DRL_LOCACAO = %1").arg(locacao.asInteger());
    if (!cliente.isNull())
        filtro += QStringLiteral(" and DRL_PROPRIETARIO = %1").arg(cliente.asInteger());
    if (m_execucao.mesAMes)
        filtro += QStringLiteral(" and DRL_MESREF = ") + TextoFiltro(Campo(m_cabecalhos, "RL_MESREF").asString());
    // The summary view leaves out the "D" lines. Since the totals and the typed total work on the
    // filtered items, those lines are out of their loops too while it is chosen.
    if (VisaoSintetica())
        filtro += QStringLiteral(" and DRL_TIPO <> 'D'");
    return filtro;
}

// An unchanged filter is left alone, which keeps the item cursor in place when the same receipt is
// refreshed. A caller that needs the filter applied again, as BtnLancaClick and AtualizarRecibo
// do, must turn it off first.
void TFrm_RecibosLocacoes::MostrarItensDoRecibo()
{
    const QString filtro = FiltroItensDoRecibo();
    if (m_itens.filtered() && m_itens.filter() == filtro)
        return;
    m_itens.setFilter(filtro);
    m_itens.setFiltered(true);
    m_itens.first();
}

// Brings the whole window into line with the receipt under the cursor: items, total, warnings,
// allowed commands and caption. It does nothing while the headers' controls are disabled, so loops
// over the receipts do not repeat this for each row.
void TFrm_RecibosLocacoes::reciboMudou()
{
    if (m_cabecalhos.controlsDisabled())
        return;
    const bool quitado = ReciboQuitado();
    BtnEstornar->setVisible(quitado);
    MostrarItensDoRecibo();
    EdtTotal->setText(Campo(m_cabecalhos, "RL_VALORPAGO").asCurrency().toBr());
    EdtTotal->setStyleSheet(Campo(m_cabecalhos, "RL_VALORPAGO").asCurrency() < Currency() ? QStringLiteral("color: red;")
                                                                                           : QStringLiteral("color: black;"));
    atualizarBotoesImpressao();
    // Either process, judicial execution or insurance claim, shows the red warning, and both
    // together have a text of their own. The text is left as it was when neither applies, because
    // the label is then hidden.
    const bool execucao = Campo(m_cabecalhos, "LO_PROCESSOEXECUSSAO").asString() == u"S";
    const bool sinistro = Campo(m_cabecalhos, "LO_PROCESSOSINISTRO").asString() == u"S";
    if (execucao || sinistro) {
        LblProcesso->setText(execucao && sinistro
                                 ? QStringLiteral("ATENÇÃO: LOCAÇÃO EM PROCESSO DE EXECUÇÃO JUDICIAL E DE SINISTRO (NÃO RECEBER PELO CAIXA)")
                             : execucao ? QStringLiteral("ATENÇÃO: LOCAÇÃO EM PROCESSO DE EXECUÇÃO JUDICIAL (NÃO RECEBER PELO CAIXA)")
                                        : QStringLiteral("ATENÇÃO: LOCAÇÃO EM PROCESSO DE SINISTRO (NÃO RECEBER PELO CAIXA)"));
    }
    LblProcesso->setVisible(execucao || sinistro);
    // A blocked receipt cannot be settled on its own or have items added or removed; consultation
    // mode hides the same buttons.
    const bool editavel = !m_somenteConsulta && !ReciboBloqueadoAtual();
    BtnQuitarSelecionado->setVisible(editavel);
    BtnLanca->setVisible(editavel);
    BtnExclui->setVisible(editavel);
    // A contract can be blocked, a property cannot, so the command needs a receipt with a
    // contract.
    const bool locacao = !Campo(m_cabecalhos, "RL_LOCACAO").isNull();
    BloquearLocao1->setEnabled(locacao && !m_somenteConsulta && !m_cabecalhos.isEmpty());
    if (m_cabecalhos.isEmpty()) {
        pnReciboDe->setText(QString());
    } else if (locacao) {
        pnReciboDe->setText(QStringLiteral("RECIBO DA LOCAÇÃO ") + Campo(m_cabecalhos, "RL_LOCACAO").displayText());
        pnReciboDe->setStyleSheet(QStringLiteral("background: white; font-weight: bold; text-align: left;"));
    } else {
        pnReciboDe->setText(QStringLiteral("RECIBO DO IMÓVEL ") + Campo(m_cabecalhos, "RP_IMOVEL").displayText());
        pnReciboDe->setStyleSheet(QStringLiteral("background: palette(midlight); font-weight: bold; text-align: left;"));
    }
    // The instalment needs the reader, so it is read only when the setting shows it and the
    // controls are active. It is asked for directly, because the calculated fields are normally
    // off while the user browses.
    if (m_cfg.quitarConsulta && m_controlesAtivos)
        parc1->setText(ParcelaCurta(camposDoRecibo().value(QStringLiteral("ParcelaPaga")).toString()));
}

// The calculated fields of the current receipt, read for it alone.
QVariantHash TFrm_RecibosLocacoes::camposDoRecibo()
{
    // Without a receipt or a client there is nothing to look up, and the empty result leaves the
    // calculated fields untouched.
    if (m_cabecalhos.isEmpty() || Campo(m_cabecalhos, "RL_LOCATARIO").isNull())
        return {};
    // Made on first use and kept for the following receipts, until DefinirModo drops it.
    if (!m_leitor)
        m_leitor = std::make_unique<LeitorCamposRecibo>(m_db, ModoProprietario());
    // A receipt with no reference month of its own is read with the month of the run.
    const QString mes = Campo(m_cabecalhos, "RL_MESREF").asString();
    return m_leitor->Ler(Campo(m_cabecalhos, "RL_LOCACAO").value(), Campo(m_cabecalhos, "RP_IMOVEL").value(),
                         Campo(m_cabecalhos, "RL_LOCATARIO").value(), mes.isEmpty() ? m_execucao.mes : mes);
}

// The setting that allows printing only after settlement holds back a tenant's unsettled receipt;
// owner receipts are not affected by it.
void TFrm_RecibosLocacoes::atualizarBotoesImpressao()
{
    const bool podeImprimir = !(m_cfg.imprimirDepoisQuitado && !ModoProprietario() && !ReciboQuitado());
    for (QPushButton *b : {BtnVisualizar, BtnImprimir, SpeedButton1})
        b->setEnabled(ImpressaoDisponivel && podeImprimir);
    BtnEstornar->setEnabled(EstornoDisponivel);
}

// Description lines are not changed; an adjustment line of kind "D"
// (discount or surcharge) is.
bool TFrm_RecibosLocacoes::linhaDescricao() const
{
    return Campo(m_itens, "DRL_TIPO").asString() == u"D" && Campo(m_itens, "LANC_AJUSTADO").asString() != u"S";
}

// Follows the item cursor: altering and deleting need an item that is not a description line. With
// the settlement setting on and the history open, the history is also read again here, which makes
// it follow the receipt as its items change.
void TFrm_RecibosLocacoes::itemMudou()
{
    if (m_itens.controlsDisabled())
        return;
    const bool item = !m_itens.isEmpty() && !linhaDescricao();
    for (QPushButton *b : {BtnExclui, BtnAlteraItens})
        b->setEnabled(item);
    for (QAction *a : {ExcluirItem1, AlterarItem1})
        a->setEnabled(item);
    if (m_cfg.quitarConsulta && PnHist->isVisible())
        CarregarHistorico();
}

// A title with no field behind it is ignored. The dataset can refuse a field as an index, and that
// ends in a message or in silence, as the caller asked.
void TFrm_RecibosLocacoes::ordenar(ds::DataSet &d, ds::Field *campo, bool mensagem)
{
    if (!campo)
        return;
    try {
        d.setIndexFieldNames(campo->name());
    } catch (const std::exception &) {
        if (mensagem)
            Informar(QStringLiteral("Desculpe, esta coluna não pode ser ordenada neste momento."), QStringLiteral("Ordenação"),
                     Dialogos::MB_ICONERROR);
    }
}

// Adds up the current receipt's items and writes the totals into its header. It runs after each
// item post or deletion, unless m_totalizando is on: the deletions of whole receipts set it, since
// the header they would update is about to go.
void TFrm_RecibosLocacoes::CdsDRecLocTempAfterPost()
{
    if (m_cabecalhos.isEmpty() || m_totalizando)
        return;
    m_totalizando = true;
    const auto fim = qScopeGuard([this] { m_totalizando = false; });
    MostrarItensDoRecibo();
    const ds::Bookmark marca = m_itens.isEmpty() ? 0 : m_itens.bookmark();
    m_itens.disableControls();
    // Guards run in reverse order, so the item cursor returns and the controls come back while
    // m_totalizando is still on. A zero bookmark means that there was no item to return to.
    const auto volta = qScopeGuard([this, marca] {
        if (marca)
            m_itens.gotoBookmark(marca);
        m_itens.enableControls();
    });
    const bool proprietario = ModoProprietario();
    const QVariant locacao = Campo(m_cabecalhos, "RL_LOCACAO").value();
    const QVariant imovel = Campo(m_cabecalhos, "RP_IMOVEL").value();
    const QVariant codigo1 = Campo(m_cabecalhos, "CL_CODIGO_1").value();
    m_itens.first();
    const QVariant primeiro = m_itens.isEmpty() ? QVariant() : Campo(m_itens, "DRL_PROPRIETARIO").value();
    // Collects the items of one client and totals them; a null key takes the items of any client.
    // On an owner's receipt the contract and the property must match the header too, so values of
    // another contract are not added in.
    const auto somar = [&](const QVariant &chave, bool &algum) {
        QList<ItemRecibo> linhas;
        for (m_itens.first(); !m_itens.eof(); m_itens.next()) {
            if (!chave.isNull() && Campo(m_itens, "DRL_PROPRIETARIO").value() != chave)
                continue;
            if (proprietario && (Campo(m_itens, "DRL_LOCACAO").value() != locacao || Campo(m_itens, "DRP_IMOVEL").value() != imovel))
                continue;
            ItemRecibo i;
            i.tipo = Campo(m_itens, "DRL_TIPO").asString();
            i.valor = Campo(m_itens, "DRL_VALOR").asCurrency();
            i.valorPago = Campo(m_itens, "DRL_VALORPAGO").asCurrency();
            linhas << i;
        }
        algum = !linhas.isEmpty();
        return TotalizarItens(linhas);
    };
    // The owner key: the first item's, else the header's other party.
    QVariant chave = !primeiro.isNull() ? primeiro : codigo1;
    bool algum = false;
    TotaisRecibo t = somar(chave, algum);
    // When the first key finds no item, the header's other party is tried if it is a different
    // code, and failing that no client at all. So when the first item names client 7 but yields
    // nothing and CL_CODIGO_1 is 9, the second attempt adds up client 9.
    if (!algum) {
        if (!primeiro.isNull() && primeiro != chave)
            chave = primeiro;
        else if (!codigo1.isNull() && codigo1 != chave)
            chave = codigo1;
        else
            chave = QVariant();
        t = somar(chave, algum);
    }
    m_cabecalhos.edit();
    Campo(m_cabecalhos, "RL_VALOR").setAsCurrency(t.valor);
    Campo(m_cabecalhos, "RL_VALORPAGO").setAsCurrency(t.valorPago);
    m_cabecalhos.post();
}

// Returns true when the change must not go on, after telling the user why; in consultation mode it
// refuses without a message. The flag asks for a receipt to exist, which adding a line needs;
// callers that alter or delete test for an item themselves.
bool TFrm_RecibosLocacoes::recusarAlteracao(bool exigirRecibo)
{
    if (m_somenteConsulta)
        return true;
    if (exigirRecibo && (m_cabecalhos.isEmpty() || !m_itens.isActive())) {
        Informar(QStringLiteral("Selecione um recibo antes de efetuar lançamentos!"), Dialogos::TituloAplicacao());
        return true;
    }
    if (ReciboQuitado()) {
        Informar(QStringLiteral("Desculpe, item já foi quitado e não pode mais ser alterado."), QStringLiteral("Atenção (Alteração)"));
        return true;
    }
    return false;
}

// True when the receipt is settled, after the message, so a caller can simply return on it.
bool TFrm_RecibosLocacoes::recusarReciboQuitado()
{
    if (!ReciboQuitado())
        return false;
    Informar(QStringLiteral("Recibo já quitado. Não será possivel executar esta tarefa."), QStringLiteral("Atenção (alteração)"),
             Dialogos::MB_ICONERROR);
    return true;
}

bool TFrm_RecibosLocacoes::recusarListaVazia()
{
    if (!m_cabecalhos.isEmpty())
        return false;
    Informar(QStringLiteral("Não será possível excluir este recibo do cálculo por ser o único recibo existente."),
             QStringLiteral("Erro (Excluir)"), Dialogos::MB_ICONERROR);
    return true;
}

// The dialog appends its own line to m_itens and posts or cancels it.
void TFrm_RecibosLocacoes::BtnLancaClick()
{
    if (recusarAlteracao(true))
        return;
    TFrm_LancarItemRecibo dialogo(this, *this);
    dialogo.LblLocacao->setText(Campo(m_cabecalhos, "RL_LOCACAO").displayText());
    dialogo.exec();
    // MostrarItensDoRecibo would skip a filter equal to the present one, so it is turned off
    // first; the list is then filtered again with the new line in place.
    m_itens.setFiltered(false);
    MostrarItensDoRecibo();
}

void TFrm_RecibosLocacoes::GridItensDblClick()
{
    if (m_itens.isEmpty() || recusarAlteracao(false))
        return;
    if (linhaDescricao())
        return;
    TFrm_AlteraItens dialogo(this, *this);
    dialogo.exec();
}

void TFrm_RecibosLocacoes::BtnExcluiClick()
{
    if (m_itens.isEmpty() || recusarAlteracao(false))
        return;
    if (!Sim(QStringLiteral("Deseja realmente excluir este item?")))
        return;
    // Without itemized descriptions an item is a single row and is deleted alone. Otherwise its
    // description lines share its number and go with it.
    if (!m_cfg.descriminar || EmEdicao(m_itens)) {
        m_itens.deleteRecord();
        return;
    }
    try {
        excluirItensDoRecibo();
    } catch (const std::exception &erro) {
        Informar(QStringLiteral("Desculpe, não foi possível excluir as descrições do item selecionado.\rMensagem Nativa: ") +
                     QString::fromUtf8(erro.what()),
                 Dialogos::TituloAplicacao(), Dialogos::MB_ICONERROR);
    }
}

// The item under the cursor with its description lines (same DRL_ITEM).
void TFrm_RecibosLocacoes::excluirItensDoRecibo()
{
    // The number is copied before the cursor moves, because the loop starts again from the first
    // row.
    const QVariant numero = Campo(m_itens, "DRL_ITEM").value();
    m_itens.disableControls();
    const auto fim = qScopeGuard([this] { m_itens.enableControls(); });
    m_itens.first();
    // A deletion leaves the cursor on the following row, so next is called only when the row
    // stays; calling it in both cases would skip the row after each deleted one.
    while (!m_itens.eof()) {
        if (Campo(m_itens, "DRL_ITEM").value() == numero)
            m_itens.deleteRecord();
        else
            m_itens.next();
    }
}

void TFrm_RecibosLocacoes::ExcluirItensValorZero()
{
    if (m_itens.isEmpty() || EmEdicao(m_itens))
        return;
    if (!Sim(QStringLiteral("Deseja realmente excluir os itens com valor zero?")))
        return;
    m_itens.disableControls();
    const auto fim = qScopeGuard([this] { m_itens.enableControls(); });
    m_itens.first();
    while (!m_itens.eof()) {
        // Both amounts must be zero: an item worth 0,00 with 10,00 paid stays.
        if (Campo(m_itens, "DRL_VALOR").asCurrency() == Currency() && Campo(m_itens, "DRL_VALORPAGO").asCurrency() == Currency())
            m_itens.deleteRecord();
        else
            m_itens.next();
    }
}

// The refusals are asked in order: consultation, settled, empty list, and then the user's
// confirmation.
void TFrm_RecibosLocacoes::ExcluirRecibo()
{
    if (m_somenteConsulta || recusarReciboQuitado() || recusarListaVazia())
        return;
    if (!Sim(QStringLiteral("Tem certeza de que deseja excluir este recibo do cálculo?")))
        return;
    {
        // The items go before the header, while the filter still selects this receipt's; once the
        // header is deleted the filter follows another receipt. Totals are held back because the
        // header would be updated for nothing at each deletion.
        m_itens.disableControls();
        const auto fim = qScopeGuard([this] { m_itens.enableControls(); });
        m_totalizando = true;
        const auto fimTotal = qScopeGuard([this] { m_totalizando = false; });
        while (!m_itens.isEmpty())
            m_itens.deleteRecord();
    }
    m_cabecalhos.deleteRecord();
    atualizarQuantidade();
}

void TFrm_RecibosLocacoes::ExcluirRecibosMarcados()
{
    if (m_somenteConsulta)
        return;
    if (!Sim(QStringLiteral("Deseja realmente excluir todos os recibos marcados?")))
        return;
    // Off for the whole loop, so stepping through the receipts reads nothing from the database;
    // the guard below turns it on again after the controls.
    DefinirControlesAtivos(false);
    int excluidos = 0;
    {
        m_cabecalhos.disableControls();
        const auto fim = qScopeGuard([this] {
            m_cabecalhos.enableControls();
            DefinirControlesAtivos(true);
        });
        m_totalizando = true;
        const auto fimTotal = qScopeGuard([this] { m_totalizando = false; });
        m_cabecalhos.first();
        while (!m_cabecalhos.eof()) {
            // Any mark that is not empty counts. Settled receipts are skipped even when marked.
            if (Campo(m_cabecalhos, "MARCADO").asString().isEmpty() || ReciboQuitado()) {
                m_cabecalhos.next();
                continue;
            }
            // With the controls disabled reciboMudou does not run, so the item filter has to be
            // set here for each receipt; without it the loop would delete the items of the receipt
            // shown before.
            m_itens.setFilter(FiltroItensDoRecibo());
            m_itens.setFiltered(true);
            while (!m_itens.isEmpty())
                m_itens.deleteRecord();
            m_cabecalhos.deleteRecord();
            ++excluidos;
        }
    }
    atualizarQuantidade();
    Informar(QStringLiteral("Recibos Excluídos com Sucesso. ") + QString::number(excluidos) + QStringLiteral(" recibos excluídos!"),
             Dialogos::TituloAplicacao(), 0);
}

void TFrm_RecibosLocacoes::ExcluirRecibosNegativos()
{
    if (m_somenteConsulta || recusarListaVazia())
        return;
    if (!Sim(QStringLiteral("Tem certeza de que deseja excluir todos os recibos negativos do cálculo?")))
        return;
    int excluidos = 0;
    {
        m_cabecalhos.disableControls();
        const auto fim = qScopeGuard([this] { m_cabecalhos.enableControls(); });
        m_cabecalhos.first();
        while (!m_cabecalhos.eof()) {
            // Only the receipts go: their items stay, selected by no receipt.
            if (!ReciboQuitado() && Campo(m_cabecalhos, "RL_VALORPAGO").asCurrency() <= Currency()) {
                m_cabecalhos.deleteRecord();
                ++excluidos;
            } else {
                m_cabecalhos.next();
            }
        }
    }
    atualizarQuantidade();
    Informar(QStringLiteral("Procedimento concluído.\r\r") + QString::number(excluidos) + QStringLiteral(" registro(s) exluído(s)."),
             QStringLiteral("Atenção (Excluir)"));
}

// Borrows the cheque panel as a note editor: it hides the options, shows the memo and renames the
// button. It does nothing while the panel is already open, so a cheque run being prepared is not
// replaced.
void TFrm_RecibosLocacoes::AlterarObservacao()
{
    if (PnlCheques->isVisible() || m_cabecalhos.isEmpty())
        return;
    RGGerar->hide();
    PnlOpcoesCheques->hide();
    MemoObs->setPlainText(Campo(m_cabecalhos, "RL_OBSERVACAO").asString());
    MemoObs->show();
    BtnGerar->setText(QStringLiteral("Gravar"));
    Panel8->setText(QStringLiteral("Observações do Recibo Selecionado"));
    PnlCheques->show();
    MemoObs->setFocus();
}

void TFrm_RecibosLocacoes::BtnChequesClick()
{
    PnlCheques->show();
    PnlCheques->raise();
}

// The button's caption tells the two uses of the panel apart: "Gravar" saves the note, any other
// text generates cheques. If either caption changes, this comparison must follow.
void TFrm_RecibosLocacoes::BtnGerarClick()
{
    if (BtnGerar->text() != u"Gravar") {
        gerarCheques();
        return;
    }
    // An unchanged note is not written, which spares the header an edit and a post.
    if (MemoObs->toPlainText() != Campo(m_cabecalhos, "RL_OBSERVACAO").asString()) {
        m_cabecalhos.edit();
        Campo(m_cabecalhos, "RL_OBSERVACAO").setAsString(MemoObs->toPlainText());
        m_cabecalhos.post();
    }
    Informar(QStringLiteral("Observação atualizada com sucesso!"), Dialogos::TituloAplicacao());
    PnlCheques->hide();
    // Puts the panel back into its cheque form, so that BtnChequesClick, which only shows it,
    // finds the options there.
    MemoObs->hide();
    BtnGerar->setText(QStringLiteral("&Gerar"));
    Panel8->setText(QStringLiteral("Geração de Cheques aos Proprietários"));
    RGGerar->show();
    PnlOpcoesCheques->show();
}

// The chosen receipts as cheque records in the stand-alone documents window,
// which hands them to the report templates.
void TFrm_RecibosLocacoes::gerarCheques()
{
    // Disabled against a second click while the cheques are prepared; the guard enables it again
    // on the early returns and on an exception.
    BtnGerar->setEnabled(false);
    const auto reativar = qScopeGuard([this] { BtnGerar->setEnabled(true); });
    if (!DMRelatoriosFastReport)
        return;
    TFrm_PreencheDocumentos documentos(this);
    documentos.DefinirModo(QStringLiteral("CHEQUES"));

    OpcoesCheques opcoes;
    // No checked button gives id -1, which is raised to 0, the selected receipt.
    opcoes.escopo = EscopoCheques(std::max(0, GrupoGerar->checkedId()));
    opcoes.nominal = CkNominal->isChecked();
    opcoes.cruzado = CkCruzado->isChecked();
    opcoes.referencia = CkRef->isChecked();
    opcoes.apenasComCheque = CBApenasComCheque->isChecked();
    opcoes.unico = CBUnico->isChecked();
    // Reads the row the header's fields answer for at the moment of the call: the current receipt,
    // or row i inside the loop below.
    const auto ler = [this] {
        ReciboCheque r;
        r.marcado = Campo(m_cabecalhos, "MARCADO").asString() == u"S";
        r.valorPago = Campo(m_cabecalhos, "RL_VALORPAGO").asCurrency();
        r.locacao = Campo(m_cabecalhos, "RL_LOCACAO").asInteger();
        r.mesRef = Campo(m_cabecalhos, "RL_MESREF").asString();
        r.dataPagamento = Campo(m_cabecalhos, "RL_DATAPGTO").asDate();
        r.proprietario = Campo(m_cabecalhos, "RL_LOCATARIO").asInteger();
        r.nomeProprietario = Campo(m_cabecalhos, "CL_NOME_1").asString();
        return r;
    };
    QList<ReciboCheque> recibos;
    if (opcoes.escopo == EscopoCheques::Selecionado) {
        if (!m_cabecalhos.isEmpty())
            recibos << ler();
    } else {
        // The scope other than "selected" is passed on with all receipts; each carries its mark
        // and MontarCheques receives the scope with them.
        for (int i = 0; i < m_cabecalhos.recordCount(); ++i) {
            ds::DataSet::LeituraLinha linha(m_cabecalhos, i);
            recibos << ler();
        }
    }
    // Set by MontarCheques and used to choose the message: the cheque-only option alone emptied
    // the selection, or the receipts themselves did not qualify.
    bool soPelaOpcao = false;
    const QList<Cheque> cheques = MontarCheques(m_db, recibos, opcoes, &soPelaOpcao);
    if (cheques.isEmpty()) {
        Informar(soPelaOpcao ? QStringLiteral("Seleção não gerou nenhum cheque!\rNenhum dos recibos selecionados é de locação configurada para "
                                              "pagamento com cheque (opção \"Apenas locações configuradas para pagamento com cheque\" marcada).")
                             : QStringLiteral("Seleção não gerou nenhum cheque!\rPor favor, verifique a seleção dos recibos com valores positivos "
                                              "antes de efetuar a geração dos cheques."),
                 QStringLiteral("Atenção (Cheques)"));
        return;
    }
    SqlQuery cidade(m_db);
    cidade.setSql(QStringLiteral("select CF_CIDADEIMOB from CONFIGURACOES"));
    cidade.open();
    AcrescentarCheques(DMRelatoriosFastReport->Cds_RecibosTemp, cheques, cidade.eof() ? QString() : cidade.asString(QStringLiteral("CF_CIDADEIMOB")).trimmed(),
                       opcoes.cruzado);
    // The documents window is modal and the guard acts only when this method ends, so the button
    // is enabled before it opens.
    BtnGerar->setEnabled(true);
    PnlCheques->hide();
    documentos.exec();
}

// Turns a total typed by the user into a difference line, so that the items still add up to it.
// Leaving the edit without a change does nothing, and text that is not an amount is replaced by
// the receipt's present total.
void TFrm_RecibosLocacoes::EdtTotalExit()
{
    if (m_cabecalhos.isEmpty() || m_somenteConsulta)
        return;
    const auto digitado = Currency::parseBr(EdtTotal->text());
    if (!digitado) {
        EdtTotal->setText(Campo(m_cabecalhos, "RL_VALORPAGO").asCurrency().toBr());
        return;
    }
    if (*digitado == Campo(m_cabecalhos, "RL_VALORPAGO").asCurrency())
        return;
    // A settled receipt is stored: changing its copy here would print a
    // total the receipt tables do not hold.
    if (recusarAlteracao(false)) {
        EdtTotal->setText(Campo(m_cabecalhos, "RL_VALORPAGO").asCurrency().toBr());
        return;
    }
    MostrarItensDoRecibo();
    // The difference line is an adjusted item of type "P". A receipt is meant to have one, so it
    // is looked for and reused.
    const auto diferenca = [this] {
        return Campo(m_itens, "DRL_TIPO").asString() == u"P" && Campo(m_itens, "LANC_AJUSTADO").asString() == u"S";
    };
    Currency pago;
    ds::Bookmark itemDiferenca = 0;
    int quantidade = 0;
    {
        m_itens.disableControls();
        const auto fim = qScopeGuard([this] { m_itens.enableControls(); });
        // The old difference is kept out of the sum, so the new one replaces it and does not add
        // to it. With items paid at 500,00 and 100,00, a typed 550,00 gives -50,00; typing 650,00
        // after that turns the same line into 50,00.
        for (m_itens.first(); !m_itens.eof(); m_itens.next()) {
            ++quantidade;
            if (diferenca())
                itemDiferenca = m_itens.bookmark();
            else
                pago += Campo(m_itens, "DRL_VALORPAGO").asCurrency();
        }
    }
    const Currency valor = *digitado - pago;
    if (itemDiferenca) {
        m_itens.gotoBookmark(itemDiferenca);
        if (valor == Currency()) {
            m_itens.deleteRecord();
            GridItensDblClick();
            return;
        }
        m_itens.edit();
    } else {
        // The items already give the typed total and there is no line to correct, so none is
        // created.
        if (valor == Currency())
            return;
        m_itens.append();
        Campo(m_itens, "DRL_ITEM").setAsInteger(quantidade + 1);
    }
    const QString mes = Campo(m_cabecalhos, "RL_MESREF").asString();
    // Contract, property, client and month are copied from the header because the item filter and
    // the totals compare them.
    Campo(m_itens, "DRL_RECIBO").setValue(Campo(m_cabecalhos, "RL_CODIGO").value());
    Campo(m_itens, "DRL_LOCACAO").setValue(Campo(m_cabecalhos, "RL_LOCACAO").value());
    if (Campo(m_cabecalhos, "RL_LOCACAO").isNull())
        Campo(m_itens, "DRP_IMOVEL").setValue(Campo(m_cabecalhos, "RP_IMOVEL").value());
    Campo(m_itens, "DRL_PROPRIETARIO").setValue(Campo(m_cabecalhos, "RL_LOCATARIO").value());
    Campo(m_itens, "DRL_TIPO").setAsString(QStringLiteral("P"));
    Campo(m_itens, "DRL_GRUPO").setAsInteger(0);
    Campo(m_itens, "DRL_DESCRICAO").setAsString(DescricaoDiferenca);
    Campo(m_itens, "DRL_MESREF").setAsString(mes);
    Campo(m_itens, "DRL_VENCIMENTO").setAsDate(Relogio::Hoje());
    Campo(m_itens, "DRL_MULTA").setAsCurrency(Currency());
    Campo(m_itens, "DRL_VALORPAGO").setAsCurrency(valor);
    Campo(m_itens, "DRL_VALOR").setAsCurrency(valor);
    Campo(m_itens, "LANC_AJUSTADO").setAsString(QStringLiteral("S"));
    // The month in which the difference is to be charged: the next reference month for an owner,
    // the receipt's own for a tenant.
    Campo(m_itens, "MESLANCAMENTO").setAsString(ModoProprietario() ? ProximaReferencia(mes) : mes);
    // The post runs CdsDRecLocTempAfterPost, which brings the header's totals up to date with the
    // difference.
    m_itens.post();
    GridItensDblClick();
}

namespace {

// The form's side of a settlement: questions through the dialog routines,
// the progress panel, and "Cancelar" (the button's tag 1).
class InterlocutorFormulario : public InterlocutorQuitacao
{
public:
    InterlocutorFormulario(QProgressBar *barra, QLabel *legenda, QPushButton *cancelar)
        : m_barra(barra)
        , m_legenda(legenda)
        , m_cancelar(cancelar)
    {
    }
    bool Perguntar(const QString &texto) override { return Sim(texto); }
    void Progresso(int percentual, const QString &legenda) override
    {
        m_barra->setValue(percentual);
        m_legenda->setText(legenda);
    }
    bool Cancelado() override
    {
        // The settlement runs in the interface thread, so a click on "Cancelar" is delivered only
        // if events are processed here; without this call the tag would never change during the
        // run.
        QCoreApplication::processEvents();
        return m_cancelar->property("tag").toInt() == 1;
    }

private:
    QProgressBar *m_barra;
    QLabel *m_legenda;
    QPushButton *m_cancelar;
};

} // namespace

// Collects the choices on screen into one set of options, shows the progress panel in place of the
// bottom commands and hands the datasets to the settlement routine. Nothing happens in
// consultation mode or without receipts.
void TFrm_RecibosLocacoes::QuitarRecibos(const QString &modo)
{
    if (m_somenteConsulta || m_cabecalhos.isEmpty())
        return;
    OpcoesQuitacao opcoes;
    opcoes.modo = modo;
    opcoes.modoRecibo = m_modo.modo;
    opcoes.recebidoPeloBanco = !QuitacaoPeloCaixa();
    opcoes.lancar = LancarNoCaixa();
    opcoes.sintetico = VisaoSintetica();
    opcoes.mesAMes = m_execucao.mesAMes;
    opcoes.lancamentoRapido = LancamentoRapidoGravado;
    opcoes.esperaTrava = EsperaTrava();
    InterlocutorFormulario interlocutor(ProgressBar1, LblLocacao1, BtnCancelaProcesso1);
    // Cleared before the run, or a cancel left from an earlier one would stop this one at its
    // first check.
    BtnCancelaProcesso1->setProperty("tag", 0);
    ProgressBar1->setValue(0);
    LblLocacao1->clear();
    mostrarComandosInferiores(false);
    PnlProgresso1->show();
    ResultadoQuitacao resultado;
    {
        // Runs on success and on an exception alike, so the commands always come back and the list
        // is refreshed after whatever part was settled.
        const auto fim = qScopeGuard([this] {
            PnlProgresso1->hide();
            BtnCancelaProcesso1->setProperty("tag", 0);
            mostrarComandosInferiores(true);
            AtualizarRecibo();
        });
        // LancamentoRapidoGravado stays on: the receipts not settled now
        // still name their stored entries, which a later settlement removes.
        resultado = ::QuitarRecibos(m_db, m_cabecalhos, m_itens, opcoes, interlocutor);
    }
    // Through the command itself, not its menu item: with one receipt the
    // item is hidden, and a hidden action never triggers.
    if (resultado.imprimir)
        m_impressao->Executar(QStringLiteral("ReciboLocaesQuitadas1Click"));
}

// The bottom commands, hidden while a settlement runs: the mode, the
// screen and the user's right say which come back.
void TFrm_RecibosLocacoes::mostrarComandosInferiores(bool mostrar)
{
    // The consultation test is repeated here because this method shows the buttons again after a
    // run, and would otherwise bring back those that aplicarDireitos hid.
    PnBotoes->setVisible(mostrar && !m_somenteConsulta);
    BtnBanco->setVisible(mostrar && !m_somenteConsulta && (!ModoProprietario() || !m_modo.legendaBanco.isEmpty()));
    BtnFechar->setVisible(mostrar && !telaPequena());
    BtnCheques->setVisible(mostrar && !m_somenteConsulta && ModoProprietario() && m_modo.cheques);
}

// Double click toggles the mark between "S" and an empty text; the deletion of marked receipts
// takes an empty text as unmarked.
void TFrm_RecibosLocacoes::GridLocacoesDblClick()
{
    if (m_cabecalhos.isEmpty())
        return;
    m_cabecalhos.edit();
    Campo(m_cabecalhos, "MARCADO").setAsString(Campo(m_cabecalhos, "MARCADO").asString() == u"S" ? QString() : QStringLiteral("S"));
    m_cabecalhos.post();
}

// Marks or unmarks row by row with a progress window. The controls are off meanwhile, so the grid
// and reciboMudou do not follow each step.
void TFrm_RecibosLocacoes::MarcarTodos(bool marcar)
{
    if (m_cabecalhos.isEmpty())
        return;
    const ds::Bookmark marca = m_cabecalhos.bookmark();
    // The wait window deletes itself when closed.
    QPointer<TFrm_Aguarde> aguarde = new TFrm_Aguarde(this);
    aguarde->DefinirMensagem(marcar ? QStringLiteral("Marcando Recibos...") : QStringLiteral("Desmarcando Recibos..."));
    aguarde->ProgressBar1->setMaximum(m_cabecalhos.recordCount());
    aguarde->show();
    DefinirControlesAtivos(false);
    m_cabecalhos.disableControls();
    // The cursor goes back before the controls are enabled, so the window refreshes on the receipt
    // the user left. The wait window is tested first because the pointer turns null if it has
    // already closed and deleted itself.
    const auto fim = qScopeGuard([this, aguarde, marca] {
        m_cabecalhos.gotoBookmark(marca);
        m_cabecalhos.enableControls();
        DefinirControlesAtivos(true);
        if (aguarde)
            aguarde->close();
    });
    int n = 0;
    for (m_cabecalhos.first(); !m_cabecalhos.eof(); m_cabecalhos.next()) {
        m_cabecalhos.edit();
        Campo(m_cabecalhos, "MARCADO").setAsString(marcar ? QStringLiteral("S") : QString());
        m_cabecalhos.post();
        if (aguarde)
            aguarde->Avancar(++n);
    }
}

// For changes made outside the item list, such as a block or a settlement: turning the filter off
// makes MostrarItensDoRecibo apply it again even though its text is the same.
void TFrm_RecibosLocacoes::AtualizarRecibo()
{
    atualizarQuantidade();
    m_itens.setFiltered(false);
    reciboMudou();
}

// Opens the history beside the receipts, which needs a contract, and widens the window to hold
// both.
void TFrm_RecibosLocacoes::BtnHistQuitClick()
{
    if (m_cabecalhos.isEmpty() || Campo(m_cabecalhos, "RL_LOCACAO").isNull()) {
        Informar(QStringLiteral("Desculpe, disponível apenas para recibos de locações!"), QStringLiteral("ACESSO RESTRITO"));
        return;
    }
    PnHist->show();
    PgHist->setCurrentWidget(ModoProprietario() ? TabPagamentos : TabRecebimentos);
    // Kept for BitBtn6Click, which returns the window to this place and width.
    m_geometriaAntesHistorico = geometry();
    const QScreen *tela = screen() ? screen() : QGuiApplication::primaryScreen();
    // A window already 1500 or wider is maximized. A narrower one goes to 1460 by 638, cut to what
    // the screen offers less the window frame: with 1366 by 728 available and a frame of 16 by 39
    // it becomes 1350 by 638.
    if (width() >= 1500) {
        showMaximized();
    } else {
        // Never beyond the screen, or "Voltar" would be out of reach.
        QSize tamanho(1460, 638);
        if (tela)
            tamanho = tamanho.boundedTo(tela->availableGeometry().size() - (frameGeometry().size() - size()));
        setGeometry(5, 5, tamanho.width(), tamanho.height());
    }
    if (tela)
        move(tela->availableGeometry().center() - rect().center());
    BtnHistQuit->setProperty("tag", 1);
    m_voltandoDoHistorico = true;
    CarregarHistorico();
    GridDProHist->setFieldWidth(QStringLiteral("DRP_DESCRICAO"), 220);
}

// Reads the history of the current receipt's contract and client. Opening the query signals its
// data source, which in turn loads the items of the first receipt found.
void TFrm_RecibosLocacoes::CarregarHistorico()
{
    if (m_cabecalhos.isEmpty())
        return;
    Cadeia &recibos = ModoProprietario() ? *cds_prohist : *cds_historico;
    QLabel *quantidade = ModoProprietario() ? Label8 : Label7;
    // A property's receipt has no contract to search by. For owners the panel is closed; for
    // tenants it stays as it was.
    if (Campo(m_cabecalhos, "RL_LOCACAO").isNull()) {
        if (ModoProprietario())
            PnHist->hide();
        return;
    }
    try {
        recibos.close();
        recibos.setParam(QStringLiteral("LOCACAO"), Campo(m_cabecalhos, "RL_LOCACAO").value());
        recibos.setParam(QStringLiteral("CLIENTE"), Campo(m_cabecalhos, "RL_LOCATARIO").value());
        recibos.open();
        quantidade->setText(QString::number(recibos.recordCount()) + QStringLiteral(" Recibos"));
        recibos.first();
    } catch (const std::exception &) {
        // The owner's side passes the failure on to the caller; the tenant's keeps the history as
        // it stands, without a message.
        if (ModoProprietario())
            throw;
    }
}

void TFrm_RecibosLocacoes::BitBtn6Click()
{
    PnHist->hide();
    if (isMaximized())
        showNormal();
    // A width above 100 shows that a position was saved; an unset rectangle has width 0. The
    // height returns to 641 in both cases, and without a saved position the width is 784, or 660
    // on a small screen.
    if (m_geometriaAntesHistorico.width() > 100) {
        setGeometry(m_geometriaAntesHistorico.left(), m_geometriaAntesHistorico.top(), m_geometriaAntesHistorico.width(), 641);
    } else {
        resize(telaPequena() ? 660 : 784, 641);
    }
}

// Explains the kind of receipt under the cursor, contract or property, by the same test on the
// contract that sets the caption of this button.
void TFrm_RecibosLocacoes::pnReciboDeClick()
{
    if (m_cabecalhos.isEmpty())
        return;
    const QStringList locacao = {QStringLiteral("Recibo da Locação:"),
                                 QStringLiteral("É gerado para os proprietários e locatários envolvidos no contrato de locado. Pode ser gerado para:"),
                                 QStringLiteral("(1)Locações ativas"),
                                 QStringLiteral("(2)Locações encerradas com valores em aberto"),
                                 QStringLiteral("(3)Locações encerradas por rescisão do contrato"),
                                 QStringLiteral("..."),
                                 QString(),
                                 QStringLiteral("[EXEMPLOS DE LANÇAMENTOS]"),
                                 QStringLiteral("    condomínio"),
                                 QStringLiteral("    iptu"),
                                 QStringLiteral("    aluguél mensal"),
                                 QStringLiteral("    porte"),
                                 QStringLiteral("    despesa bancária"),
                                 QStringLiteral("    ...")};
    const QStringList imovel = {QStringLiteral("Recibo do Imóvel:"),
                                QStringLiteral("É gerado somente para os proprietários do imóvel, despesas que são cobradas mensalmente "
                                               "dos proprietários caso o imóvel não esteja locado."),
                                QString(),
                                QStringLiteral("[EXEMPLOS]"),
                                QStringLiteral("    condomínio"),
                                QStringLiteral("    iptu"),
                                QStringLiteral("    despesas em geral"),
                                QStringLiteral("    ...")};
    Informar((Campo(m_cabecalhos, "RL_LOCACAO").isNull() ? imovel : locacao).join(QStringLiteral("\r\n")), QStringLiteral("(INFO)"));
}

void TFrm_RecibosLocacoes::BtnMotivo1Click()
{
    TFrm_ReciboInformativo motivos(this, m_execucao.motivos);
    motivos.exec();
}
