/*
 * Builds the reminders window, fills it and opens the screens its rows lead to. The constructor
 * creates a summary panel for each category and the tabs behind them, storing widgets and lists
 * under the category code. Each show event runs CarregarLembretes, which applies configuration and
 * user rights, binds the dates, opens the lists and writes the counts. A click on a count moves to
 * its tab, and buttons or double clicks there open another screen. AbrirLembretes is the entry
 * point and lends the window the rent adjustment rows, which must outlive it.
 */
#include "shell/lembretes/UMensagemReajuste.h"

#include "collection/UPossiveisTitulosBaixados.h"
#include "common/data/Cadeia.h"
#include "common/data/UDM.h"
#include "common/forms/UAguarde.h"
#include "common/library/ExecucaoAcoes.h"
#include "finance/receivables/UContasSituacao.h"
#include "common/library/FuncoesDocumento.h"
#include "platform/core/Relogio.h"
#include "platform/data/DataSource.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "common/forms/RegistroJanelas.h"
#include "shell/UPrincipal.h"
#include "shell/email/UEMail.h"
#include "shell/lembretes/Lembretes.h"

#include <QPointer>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

using namespace Lembretes;

namespace {

const QString TextoBoletosBaixa = QStringLiteral("Caso boleto não for baixado, poderá ser pago uma taxa adicional ao banco para deixá-lo ativo.");

// One summary panel. The titles are UTF-8 literals and are therefore read with fromUtf8.
struct DefCategoria
{
    int codigo;
    const char *titulo;
};
// The order here is the order of the panels. Each code that CarregarLembretes counts needs an
// entry, because the panel and its count button are created from this table alone.
const DefCategoria DefCategorias[] = {
    {Atendimentos, "Atendimentos"},
    {AtualizacaoImoveis, "Atualização dos Imóveis"},
    {Aniversariantes, "Clientes Aniversariantes"},
    {ContasPagar, "Contas a Pagar"},
    {ContasReceber, "Contas a Receber"},
    {Reajustes, "Reajuste de Locações"},
    {Seguros, "Renovações de Seguro Fiança e Seguro Incêndio"},
};

// Tab title and count text of one attendance list; %1 in the count receives the number of rows.
struct DefListaAtendimento
{
    const char *aba;
    const char *contagem;
    bool vermelho;  // red while the list has rows
};
// Indexed by the same list number as the conditions in SqlAtendimentos. Moving an entry in only
// one of the two would put a title over another list's rows.
const DefListaAtendimento ListasAtendimentoDef[ListasAtendimento] = {
    {"Agendados", "Existem %1 agendados para atendimento", false},
    {"Desatualizados", "Existem %1 desatualizados", false},
    {"Sem atendimento a mais de 15 dias", "Existem %1 sem atendimento nos últimos 15 dias", false},
    {"Atrasados", "Existem %1 atrasados", true},
    {"Atrasados a mais de 15 dias", "Existem %1 atrasados a mais de 15 dias", true},
    {"Atendimentos para o dia de Hoje", "Existem %1 para hoje", false},
};

// Not one of the Lembretes categories: it has no summary panel, and neither configuration nor
// rights hide its tab. Its list is loaded when the tab is selected.
constexpr int ImoveisNovos = 0;

// A tab made of one grid over one dated query. The query comes as a function pointer, called when
// the tab is built.
struct DefAbaLista
{
    int categoria;
    const char *aba;
    QString (*sql)();
    const char *botao;   // none: double click only
    const char *janela;  // the registry class of the screen it opens; none for no action
};
const DefAbaLista AbasLista[] = {
    {AtualizacaoImoveis, "Imóveis sem Atualizações", SqlImoveisDesatualizados, nullptr, "TFrm_Cad_Imoveis"},
    {ContasPagar, "Contas a Pagar", SqlContasPagar, "Ir para pagamento de contas...", "TFrm_ContasSituacaoFornecedor"},
    {ContasReceber, "Contas a Receber", SqlContasReceber, "Ir para recebimento de contas...", "TFrm_ContasSituacaoCliente"},
    {Seguros, "Seguros", SqlSegurosVencendo, "Ir para a tela de renovação de seguros...", "TFrm_RenovacaoSeguros"},
    {ImoveisNovos, "Novos imóveis cadastrados", SqlImoveisNovos, nullptr, nullptr},
};

const DefAbaLista &DefAba(int categoria)
{
    // The category must be in AbasLista, because the search result is dereferenced directly.
    // Attendances, birthdays and rent adjustments have tabs of their own and no entry there.
    return *std::ranges::find(AbasLista, categoria, &DefAbaLista::categoria);
}

const QString CadastroInteressados = QStringLiteral("TFrm_Cad_Interessados");

QPushButton *BotaoContagem(QWidget *pai)
{
    // A flat button with a hand cursor looks like a text link yet keeps the clicked signal.
    auto *contagem = new QPushButton(pai);
    contagem->setFlat(true);
    contagem->setCursor(Qt::PointingHandCursor);
    return contagem;
}

void Pintar(QPushButton *contagem, const QString &texto, bool vermelho)
{
    contagem->setText(texto);
    contagem->setStyleSheet(QStringLiteral("text-align: left; color: %1;").arg(vermelho ? QStringLiteral("red") : QStringLiteral("blue")));
}

void AcrescentarLinha(ds::DataSet &lista, std::initializer_list<std::pair<const char *, QVariant>> valores)
{
    // append opens a new row at the cursor and post stores it, so the cursor ends on the added
    // row. Callers go back with first() once they are done. Each pair must name an existing field
    // of the data set.
    lista.append();
    for (const auto &[campo, valor] : valores)
        lista.field(QString::fromLatin1(campo)).setValue(valor);
    lista.post();
}

QString DataCurta(const QDate &data)
{
    return data.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

// `reajustes` is only borrowed: the window displays and counts it, while the caller fills and
// destroys it. The birthday set is a member of the window itself.
TFrm_MensagemReajuste::TFrm_MensagemReajuste(TDM &dm, const QString &origem, ds::DataSet *reajustes, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_origem(origem)
    , m_fonteReajustes(new ds::DataSource(reajustes, this))
    , m_fonteAniversariantes(new ds::DataSource(&CdsAniversariantes, this))
{
    setObjectName(QStringLiteral("Frm_MensagemReajuste"));
    setWindowTitle(QStringLiteral("Velq - Lembretes do Sistema"));
    // Without the hook each right reads as an empty text. That is neither N nor C, so nothing is
    // hidden.
    DireitoUsuario = [](const QString &campo) {
        return Ganchos().CampoUsuarioLogado ? Ganchos().CampoUsuarioLogado(campo) : QString();
    };

    auto *cabecalho = new QLabel(QStringLiteral("Lembretes"), this);
    cabecalho->setStyleSheet(QStringLiteral("font-size: 16pt; font-weight: bold; color: white; background: #1f4e79; padding: 6px;"));
    PageControl = new QTabWidget(this);
    auto *resumo = new QWidget(PageControl);
    auto *layoutResumo = new QVBoxLayout(resumo);
    // The panels come before the attendance tab, since abaAtendimentos places its six counts
    // inside the attendance panel.
    for (const DefCategoria &c : DefCategorias)
        layoutResumo->addWidget(painel(c.codigo, QString::fromUtf8(c.titulo)));
    layoutResumo->addStretch();
    // The summary has to be the first tab: the resizing code takes index 0 as the page that fits
    // the computed size.
    PageControl->addTab(resumo, QStringLiteral("Lembretes"));
    PageControl->addTab(abaAtendimentos(), QStringLiteral("Atendimentos"));

    auto *abaAniversario = new QWidget(PageControl);
    GridAniversariantes = new ds::DbGrid(abaAniversario);
    GridAniversariantes->setToolTip(QStringLiteral("Duplo Clique para atualizar o Email de cadastro do cliente que desejar"));
    CkArquivoMorto = new QCheckBox(QStringLiteral("Listar Também Aniversariantes do Arquivo Morto"), abaAniversario);
    CbEnviarAniversariantes = new QComboBox(abaAniversario);
    CbEnviarAniversariantes->addItems({QStringLiteral("Do Dia"), QStringLiteral("Todos")});
    CbEnviarAniversariantes->setCurrentIndex(1);
    BtnCentralEmail = new QPushButton(QStringLiteral("Ir para a Central de Envio de Email..."), abaAniversario);
    auto *layoutAniversario = new QVBoxLayout(abaAniversario);
    layoutAniversario->addWidget(GridAniversariantes, 1);
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(CkArquivoMorto);
    rodape->addStretch();
    rodape->addWidget(new QLabel(QStringLiteral("Enviar Aniversariantes"), abaAniversario));
    rodape->addWidget(CbEnviarAniversariantes);
    rodape->addWidget(BtnCentralEmail);
    layoutAniversario->addLayout(rodape);
    PageControl->addTab(abaAniversario, QStringLiteral("Aniversariantes"));

    auto *abaReajuste = new QWidget(PageControl);
    LblTextoReajuste = new QLabel(QStringLiteral("As locações abaixo relacionadas devem ser reajustadas antes da quitação."), abaReajuste);
    GridReajustes = new ds::DbGrid(abaReajuste);
    GridReajustes->setDataSource(m_fonteReajustes);
    GridReajustes->horizontalHeader()->setStretchLastSection(true);
    BtnIrReajustes = new QPushButton(QStringLiteral("Ir para a tela de reajustes..."), abaReajuste);
    // The registry knows which screens exist; without this one the button stays visible but
    // disabled.
    BtnIrReajustes->setEnabled(RegistroJanelas::Principal().TemJanela(QStringLiteral("TFrm_FiltroReajuste")));
    auto *layoutReajuste = new QVBoxLayout(abaReajuste);
    layoutReajuste->addWidget(LblTextoReajuste);
    layoutReajuste->addWidget(GridReajustes, 1);
    layoutReajuste->addWidget(BtnIrReajustes, 0, Qt::AlignRight);
    PageControl->addTab(abaReajuste, QStringLiteral("Reajustes"));
    for (const DefAbaLista &def : AbasLista)
        PageControl->addTab(abaLista(def.categoria), QString::fromUtf8(def.aba));

    BtnPersonalizar = new QPushButton(QStringLiteral("Personalizar Lembretes"), this);
    BtnBoletosBaixa = new QPushButton(QStringLiteral("Boletos para enviar baixa ao banco..."), this);
    BtnBoletosBaixa->setToolTip(TextoBoletosBaixa);
    BtnBoletosBaixa->setEnabled(RegistroJanelas::Principal().TemJanela(QStringLiteral("TFrm_PossiveisTitulosBaixados")));
    // In "RECIBOS" mode the window asks a question: Prosseguir accepts and Cancelar rejects, so
    // the result of exec() tells the two apart. In other modes there is only Fechar, which
    // rejects.
    BtnBoletosBaixa->setVisible(origem != QLatin1String("RECIBOS"));
    BtnProsseguir = new QPushButton(QStringLiteral("&Prosseguir mesmo assim"), this);
    BtnProsseguir->setVisible(origem == QLatin1String("RECIBOS"));
    BtnFechar = new QPushButton(origem == QLatin1String("RECIBOS") ? QStringLiteral("&Cancelar") : QStringLiteral("&Fechar"), this);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(BtnPersonalizar);
    botoes->addWidget(BtnBoletosBaixa);
    botoes->addStretch();
    botoes->addWidget(BtnProsseguir);
    botoes->addWidget(BtnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(cabecalho);
    layout->addWidget(PageControl, 1);
    layout->addLayout(botoes);
    // The window takes the size its categories add up to.
    layout->setSizeConstraint(QLayout::SetNoConstraint);

    CdsAniversariantes.addFieldDef(QStringLiteral("CL_NASCIMENTO"), ds::FieldType::Date);
    CdsAniversariantes.addFieldDef(QStringLiteral("CL_NOME"), ds::FieldType::String, 80);
    CdsAniversariantes.addFieldDef(QStringLiteral("CL_EMAIL"), ds::FieldType::String, 100);
    CdsAniversariantes.addFieldDef(QStringLiteral("CL_CELULAR"), ds::FieldType::String, 11);
    CdsAniversariantes.addFieldDef(QStringLiteral("CL_CODIGO"), ds::FieldType::Integer);
    // The fields must exist before the first load, because CarregarAniversariantes only empties
    // the set and appends rows by these field names.
    CdsAniversariantes.createDataSet();
    GridAniversariantes->setDataSource(m_fonteAniversariantes);
    GridAniversariantes->horizontalHeader()->setStretchLastSection(true);

    connect(BtnCentralEmail, &QPushButton::clicked, this, &TFrm_MensagemReajuste::EnviarAniversariantes);
    connect(GridAniversariantes, &ds::DbGrid::cellDoubleClicked, this, &TFrm_MensagemReajuste::AtualizarEmailAniversariante);
    connect(CkArquivoMorto, &QCheckBox::clicked, this, &TFrm_MensagemReajuste::CarregarAniversariantes);
    connect(BtnIrReajustes, &QPushButton::clicked, this, &TFrm_MensagemReajuste::IrParaReajustes);
    connect(GridReajustes, &ds::DbGrid::cellDoubleClicked, this, &TFrm_MensagemReajuste::IrParaReajustes);
    connect(BtnPersonalizar, &QPushButton::clicked, this, &TFrm_MensagemReajuste::PersonalizarLembretes);
    connect(BtnProsseguir, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnBoletosBaixa, &QPushButton::clicked, this, [this] {
        // The factory is called without a test because the button is enabled only when the class
        // is registered. The unique_ptr destroys the dialog after exec(), rather than leaving it
        // as a child until this window goes.
        std::unique_ptr<QWidget> janela(RegistroJanelas::Principal().FabricaDe(QStringLiteral("TFrm_PossiveisTitulosBaixados"))(this));
        if (auto *baixas = qobject_cast<TFrm_PossiveisTitulosBaixados *>(janela.get())) {
            baixas->DefinirCabecalho(QStringLiteral("Boletos para enviar baixa ao banco"), TextoBoletosBaixa);
            baixas->exec();
        }
    });
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);
    // Connected after the tabs were added, so the change signal from the first addTab doesn't
    // reach it and the grid it looks up already exists.
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int aba) {
        if (PageControl->widget(aba) == GridsCategoria[ImoveisNovos]->parentWidget()) {
            // The new properties are queried again each time their tab is selected. On 31 March
            // the period runs from 1 March to 31 March, both included.
            const QDate hoje = Relogio::Hoje();
            carregarLista(ImoveisNovos, {{QStringLiteral("inicio"), hoje.addDays(-30)}, {QStringLiteral("fim"), hoje}});
        }
        // The summary returns to its computed size and a list tab gets at least a usable height.
        // Two ordinary categories give 156 + 59 + 59 = 274, so their list tabs show at 550. The
        // width doesn't change.
        if (aba == 0)
            resize(m_tamanho);
        else if (m_tamanho.height() < 400)
            resize(m_tamanho.width(), 550);
    });
}

TFrm_MensagemReajuste::~TFrm_MensagemReajuste()
{
    // The lists go before the child widgets that show them.
    for (ds::DbGrid *grade : GridsAtendimento)
        grade->dataSource()->setDataSet(nullptr);
    for (ds::DbGrid *grade : std::as_const(GridsCategoria))
        grade->dataSource()->setDataSet(nullptr);
    m_fonteAniversariantes->setDataSet(nullptr);
    // This set belongs to the caller, so it is detached and not deleted.
    m_fonteReajustes->setDataSet(nullptr);
}

QGroupBox *TFrm_MensagemReajuste::painel(int categoria, const QString &titulo)
{
    auto *grupo = new QGroupBox(titulo, this);
    grupo->setObjectName(QStringLiteral("pnCategoria%1").arg(categoria));
    auto *contagem = BotaoContagem(grupo);
    (new QVBoxLayout(grupo))->addWidget(contagem);
    connect(contagem, &QPushButton::clicked, this, [this, categoria] { IrParaAba(categoria); });
    // From here on the panel and its count are reached by category code: loading shows or hides
    // the one and writes the other.
    Paineis.insert(categoria, grupo);
    Contagens.insert(categoria, contagem);
    return grupo;
}

QWidget *TFrm_MensagemReajuste::abaAtendimentos()
{
    auto *aba = new QWidget(PageControl);
    PageAtendimentos = new QTabWidget(aba);
    (new QVBoxLayout(aba))->addWidget(PageAtendimentos);
    auto *contagens = new QGridLayout;
    // The cast holds because painel() gave the group a QVBoxLayout. The grid of counts goes under
    // the panel's single count button, and carregarAtendimentos shows one or the other.
    static_cast<QBoxLayout *>(Paineis[Atendimentos]->layout())->addLayout(contagens);
    for (int i = 0; i < ListasAtendimento; ++i) {
        // Starts with the statement for all brokers. carregarAtendimentos replaces it before each
        // opening, once the user's rights are known.
        auto *lista = new Cadeia(this, QStringLiteral("cds_atendimentos%1").arg(i + 1), QStringLiteral("INTERESSADOS"),
                                 SqlAtendimentos(i, false));
        lista->dst().setDatabase(m_dm.SQLConnect());
        lista->setReadOnly(true);
        CdsAtendimentos[i] = lista;
        auto *pagina = new QWidget(PageAtendimentos);
        GridsAtendimento[i] = new ds::DbGrid(pagina);
        GridsAtendimento[i]->setDataSource(new ds::DataSource(lista, this));
        BtnsAtendimento[i] = new QPushButton(QStringLiteral("Ir para o cadastro do interessado..."), pagina);
        auto *layout = new QVBoxLayout(pagina);
        layout->addWidget(GridsAtendimento[i], 1);
        layout->addWidget(BtnsAtendimento[i], 0, Qt::AlignRight);
        PageAtendimentos->addTab(pagina, QString::fromUtf8(ListasAtendimentoDef[i].aba));
        ContagensAtendimento[i] = BotaoContagem(Paineis[Atendimentos]);
        // Three counts to a row: list 4 lands in row 1, column 1, counting from 0.
        contagens->addWidget(ContagensAtendimento[i], i / 3, i % 3);

        // The handlers capture the list number by value, as the loop variable is gone by the time
        // they run.
        connect(ContagensAtendimento[i], &QPushButton::clicked, this, [this, i] { IrParaAtendimento(i); });
        connect(BtnsAtendimento[i], &QPushButton::clicked, this, [this, i] { AbrirInteressado(i); });
        connect(GridsAtendimento[i], &ds::DbGrid::cellDoubleClicked, this, [this, i] { AbrirInteressado(i); });
        connect(GridsAtendimento[i], &ds::DbGrid::titleClicked, this, [this, i](ds::Field *campo) { OrdenarAtendimento(i, campo); });
    }
    return aba;
}

QWidget *TFrm_MensagemReajuste::abaLista(int categoria)
{
    const DefAbaLista &def = DefAba(categoria);
    // The list is only prepared here. It stays closed until carregarLista binds its dates and
    // opens it.
    auto *lista = new Cadeia(this, QStringLiteral("cds_lembrete%1").arg(categoria), QString(), def.sql());
    lista->dst().setDatabase(m_dm.SQLConnect());
    lista->setReadOnly(true);
    // Its query names its columns in capitals without accents.
    if (categoria == ImoveisNovos)
        lista->setColumnLabels({{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                                {QStringLiteral("PROPRIETARIO"), QStringLiteral("Proprietário")},
                                {QStringLiteral("TIPO"), QStringLiteral("Tipo")},
                                {QStringLiteral("ENDERECO"), QStringLiteral("Endereço")},
                                {QStringLiteral("REFERENCIA"), QStringLiteral("Referência")},
                                {QStringLiteral("BAIRRO"), QStringLiteral("Bairro")},
                                {QStringLiteral("DATA DE CADASTRO"), QStringLiteral("Data de Cadastro")}});
    // carregarLista and AcaoLista look up the list, the grid and the button by this code. The
    // button's entry exists only where the table defines a caption.
    ListasCategoria.insert(categoria, lista);
    auto *aba = new QWidget(PageControl);
    auto *grade = new ds::DbGrid(aba);
    grade->setDataSource(new ds::DataSource(lista, this));
    GridsCategoria.insert(categoria, grade);
    auto *layout = new QVBoxLayout(aba);
    layout->addWidget(grade, 1);
    if (def.botao) {
        auto *botao = new QPushButton(QString::fromUtf8(def.botao), aba);
        BotoesCategoria.insert(categoria, botao);
        layout->addWidget(botao, 0, Qt::AlignRight);
        connect(botao, &QPushButton::clicked, this, [this, categoria] { AcaoLista(categoria); });
    }
    // Insurance has both a button and the double click, outdated properties only the double click.
    // The account tabs act through their button alone, and the new properties have no action.
    if (categoria == Seguros || categoria == AtualizacaoImoveis)
        connect(grade, &ds::DbGrid::cellDoubleClicked, this, [this, categoria] { AcaoLista(categoria); });
    return aba;
}

int TFrm_MensagemReajuste::carregarLista(int categoria, const QList<std::pair<QString, QDate>> &datas)
{
    Cadeia &lista = *ListasCategoria[categoria];
    // Closing first makes open() run the query again with the new dates. The names in `datas` must
    // be those of the parameters in the category's SQL. Returns the number of rows.
    lista.close();
    for (const auto &[nome, data] : datas)
        lista.setParam(nome, data);
    lista.open();
    const int n = lista.recordCount();
    // value() gives null for a category without a button, where operator[] on a non-const map
    // would insert an empty entry.
    if (QPushButton *botao = BotoesCategoria.value(categoria)) {
        const bool registrado = RegistroJanelas::Principal().TemJanela(QString::fromLatin1(DefAba(categoria).janela));
        // Only insurance needs rows to enable its button. The account buttons stay enabled over an
        // empty list, and AcaoLista then returns without opening anything.
        botao->setEnabled(registrado && (categoria != Seguros || n > 0));
    }
    return n;
}

void TFrm_MensagemReajuste::carregarAtendimentos(const QDate &hoje)
{
    // The lists are narrowed only for a user marked as broker who also has a broker code. With the
    // mark but an empty code they hold the prospects of all brokers.
    const QString corretor = DireitoUsuario(QStringLiteral("US_USUARIOECORRETOR")) == QLatin1String("S")
                                 ? DireitoUsuario(QStringLiteral("US_CORRETOR"))
                                 : QString();
    const bool registrado = RegistroJanelas::Principal().TemJanela(CadastroInteressados);
    bool pendentes = false;
    for (int i = 0; i < ListasAtendimento; ++i) {
        Cadeia &lista = *CdsAtendimentos[i];
        lista.close();
        // The text must be set before the parameters, because ParametrosAtendimentos reads the
        // parameter names from the statement now in place.
        lista.setCommandText(SqlAtendimentos(i, !corretor.isEmpty()));
        ParametrosAtendimentos(lista, hoje, corretor);
        lista.open();
        const int n = lista.recordCount();
        pendentes = pendentes || n > 0;
        Pintar(ContagensAtendimento[i], QString::fromUtf8(ListasAtendimentoDef[i].contagem).arg(n),
               ListasAtendimentoDef[i].vermelho && n > 0);
        // The enabled state sums up two conditions, screen registered and rows present.
        // AbrirInteressado tests it, so the double click obeys the same rule as the button.
        BtnsAtendimento[i]->setEnabled(registrado && n > 0);
    }
    // If at least one list has rows, all six counts show, zeros included. If none has, they give
    // way to the single "Nenhum atendimento pendente." line.
    for (QPushButton *contagem : ContagensAtendimento)
        contagem->setVisible(pendentes);
    Contagens[Atendimentos]->setVisible(!pendentes);
    contar(Atendimentos, QStringLiteral("Nenhum atendimento pendente."));
}

void TFrm_MensagemReajuste::contar(int categoria, const QString &texto, bool vermelho)
{
    Pintar(Contagens[categoria], texto, vermelho);
}

QString TFrm_MensagemReajuste::configuracao(const char *campo) const
{
    return m_dm.cds_configuracoes.field(QString::fromLatin1(campo)).asString();
}

int TFrm_MensagemReajuste::dias(const char *campo) const
{
    // toInt() gives 0 for an empty or non-numeric setting, so the date limit derived from it is
    // then today.
    return configuracao(campo).toInt();
}

void TFrm_MensagemReajuste::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // Loading hangs on the show event and not on the constructor, so showing the same window again
    // refreshes its lists and counts.
    CarregarLembretes();
}

// Decides visibility first and then loads only the visible categories, in the order of their
// codes. PersonalizarLembretes calls it again after the configuration changes, so each step must
// also work on lists that are already open.
void TFrm_MensagemReajuste::CarregarLembretes()
{
    const QDate hoje = Relogio::Hoje();
    // The wait window deletes itself when closed.
    QPointer<TFrm_Aguarde> aguarde = new TFrm_Aguarde(this);
    aguarde->DefinirMensagem(QStringLiteral("Carregando Lembretes..."));
    aguarde->ProgressBar1->setMaximum(10);
    aguarde->Avancar(1);
    aguarde->show();
    // The guard closes the wait window on each way out, an exception from a query included. The
    // QPointer turns null if that window has already deleted itself.
    const auto fechar = qScopeGuard([aguarde] {
        if (aguarde)
            aguarde->close();
    });
    // One step for each settings row passed, the two without a category included.
    const auto passar = [aguarde](int codigo) {
        // The codes run up to 9 for insurance, and 9 + 1 reaches the bar's maximum of 10. The
        // first step was taken when the wait window was created.
        if (aguarde)
            aguarde->Avancar(codigo + 1);
    };

    const QSqlDatabase db = m_dm.SQLConnect();
    Visiveis = CategoriasVisiveis(db, m_origem);
    m_tamanho = TamanhoJanela(Visiveis);
    // Rights hide a category after its room was counted.
    if (DireitoUsuario(QStringLiteral("US_CADCONTASPAGAR")) == QLatin1String("N"))
        Visiveis.remove(ContasPagar);
    if (DireitoUsuario(QStringLiteral("US_CADCONTASRECEBER")) == QLatin1String("N"))
        Visiveis.remove(ContasReceber);
    // In the rights, N removes the whole category, while C keeps its list and hides only the
    // button that leads on to the other screen.
    if (DireitoUsuario(QStringLiteral("US_OPREAJUSTES")) == QLatin1String("N"))
        Visiveis.remove(Reajustes);
    BtnIrReajustes->setVisible(DireitoUsuario(QStringLiteral("US_OPREAJUSTES")) != QLatin1String("C"));
    // Panel and tab follow the same set, so a count is never shown for a tab that is hidden. The
    // panels stay in place and are only hidden, which lets a later reload bring them back.
    for (const DefCategoria &c : DefCategorias) {
        Paineis[c.codigo]->setVisible(Visiveis.contains(c.codigo));
        if (QWidget *aba = abaDe(c.codigo))
            PageControl->setTabVisible(PageControl->indexOf(aba), Visiveis.contains(c.codigo));
    }

    if (Visiveis.contains(Atendimentos))
        carregarAtendimentos(hoje);
    passar(Atendimentos);
    // An empty setting turns this check off: the list is not opened and no count is written. With
    // 90 days on 30 June, :data is 1 April.
    if (Visiveis.contains(AtualizacaoImoveis) && !configuracao("CF_DIASPENDATUALIZACAOIMOVEIS").isEmpty()) {
        const int n = carregarLista(AtualizacaoImoveis,
                                    {{QStringLiteral("data"), hoje.addDays(-dias("CF_DIASPENDATUALIZACAOIMOVEIS"))}});
        Paineis[AtualizacaoImoveis]->setTitle(
            QStringLiteral("Imóveis com mais de %1 dias sem atualização!").arg(configuracao("CF_DIASPENDATUALIZACAOIMOVEIS")));
        contar(AtualizacaoImoveis, n ? QStringLiteral("Existem %1 imóveis sem atualizações!").arg(n)
                                     : QStringLiteral("Nenhum imóvel encontra-se desatualizado..."));
    }
    passar(AtualizacaoImoveis);
    // Code 3 has no category of its own; the call only keeps the progress bar in step.
    passar(AtualizacaoImoveis + 1);
    // Birthdays have a switch of their own in the general settings, besides the category's
    // visibility.
    if (Visiveis.contains(Aniversariantes) && configuracao("CF_LEMBANIVERSARIANTES") == QLatin1String("S")) {
        CarregarAniversariantes();
        const int n = CdsAniversariantes.recordCount();
        contar(Aniversariantes, n ? QStringLiteral("Existem %1 Aniversariantes").arg(n)
                                  : QStringLiteral("Nenhum cliente esta de aniversário no período informado."));
    }
    passar(Aniversariantes);
    // Both kinds of account load alike and differ only in the days setting, the text for an empty
    // list and the right that governs the button.
    const struct { int categoria; const char *dias; const char *nenhuma; const char *direito; } contas[] = {
        {ContasPagar, "CF_LEMBRDIASCONTASPAGAR", "Nenhuma conta a pagar em aberto.", "US_CADCONTASPAGAR"},
        {ContasReceber, "CF_LEMBRDIASCONTASRECEBER", "Nenhuma conta a receber em aberto.", "US_CADCONTASRECEBER"},
    };
    for (const auto &c : contas) {
        BotoesCategoria[c.categoria]->setVisible(DireitoUsuario(QString::fromLatin1(c.direito)) != QLatin1String("C"));
        if (Visiveis.contains(c.categoria)) {
            // Here the days are added, not subtracted: with 5 days on 10 May the list reaches 15
            // May. Older unpaid installments come along, hence "vencidas ou vencendo" in the text.
            const QDate ate = hoje.addDays(dias(c.dias));
            const int n = carregarLista(c.categoria, {{QStringLiteral("data"), ate}});
            contar(c.categoria, n ? QStringLiteral("Existem %1 vencidas ou vencendo até %2").arg(n).arg(DataCurta(ate))
                                  : QString::fromUtf8(c.nenhuma));
        }
        passar(c.categoria);
    }
    if (Visiveis.contains(Reajustes)) {
        // This list is not queried here, because the caller filled it beforehand; no data set
        // counts as zero. The date in the text comes from the same setting AbrirLembretes uses to
        // select the contracts.
        const int n = m_fonteReajustes->dataSet() ? m_fonteReajustes->dataSet()->recordCount() : 0;
        contar(Reajustes, n ? QStringLiteral("Existem %1 pendentes até %2").arg(n).arg(DataCurta(hoje.addDays(dias("CF_LEMBRDIASREAJUSTES"))))
                            : QStringLiteral("Nenhum reajuste pendente."));
    }
    passar(Reajustes);
    passar(Reajustes + 1);
    if (Visiveis.contains(Seguros)) {
        const QDate ate = hoje.addDays(dias("CF_LEMBRDIASSEGUROS"));
        const int n = carregarLista(Seguros, {{QStringLiteral("data"), ate}});
        contar(Seguros, n ? QStringLiteral("Existem %1 pendentes até %2").arg(n).arg(DataCurta(ate))
                          : QStringLiteral("Nenhuma renovação até o momento..."));
    }
    passar(Seguros);
    // In this mode the window is about the adjustments, so it opens on their tab instead of the
    // summary.
    if (m_origem == QLatin1String("RECIBOS"))
        PageControl->setCurrentIndex(PageControl->indexOf(GridReajustes->parentWidget()));
    // A list tab needs room: below 400 the window grows to 550 while it shows.
    resize(PageControl->currentIndex() != 0 && m_tamanho.height() < 400 ? QSize(m_tamanho.width(), 550) : m_tamanho);
}

void TFrm_MensagemReajuste::CarregarAniversariantes()
{
    // Removes the rows but keeps the fields, so the grid stays attached. Also runs when the
    // archived clients' box is clicked.
    CdsAniversariantes.emptyDataSet();
    // The namespace must be written out: inside this method the bare name means the method itself,
    // which hides the function.
    for (const Aniversariante &a : Lembretes::CarregarAniversariantes(m_dm.SQLConnect(), Relogio::Hoje(),
                                                                      dias("CF_LEMBRDIASANIVERSARIANTES"), CkArquivoMorto->isChecked())) {
        AcrescentarLinha(CdsAniversariantes, {{"CL_NASCIMENTO", a.nascimento}, {"CL_NOME", a.nome}, {"CL_EMAIL", a.email},
                                              {"CL_CELULAR", a.celular}, {"CL_CODIGO", a.codigo}});
    }
    // Appending left the cursor on the last row; the user should start at the first.
    CdsAniversariantes.first();
}

void TFrm_MensagemReajuste::EnviarAniversariantes()
{
    // Copies the clients of the loaded list that have an email into the email centre, then shows
    // it. The choice is between today's birthdays and the whole list, so the archived clients' box
    // counts here too.
    const bool doDia = CbEnviarAniversariantes->currentText() == QLatin1String("Do Dia");
    const QDate hoje = Relogio::Hoje();
    SqlQuery maior(m_dm.SQLConnect());
    maior.setSql(QStringLiteral("select max(CE_CODIGO) FROM CENTRALEMAIL"));
    maior.open();
    // max() over an empty table is null and reads as 0, so numbering starts at 1; after 41 comes
    // 42. The number is taken once, and all rows of this sending share it.
    const int codigo = maior.value(0).toInt() + 1;

    TFrm_EMail central(m_dm, this);
    central.TipoEnvio = QStringLiteral("ANIVERSARIO");
    // The centre's set must be created before rows can be appended to it below.
    central.CdsEMail.createDataSet();
    for (CdsAniversariantes.first(); !CdsAniversariantes.eof(); CdsAniversariantes.next()) {
        const QString email = CdsAniversariantes.field(QStringLiteral("CL_EMAIL")).asString().trimmed();
        const QDate nascimento = CdsAniversariantes.field(QStringLiteral("CL_NASCIMENTO")).asDate();
        // A window of 0 days means today only. It keeps the leap day rule: someone born on 29
        // February is included on 28 February in a common year.
        if (email.isEmpty() || (doDia && !FazAniversarioNoPeriodo(nascimento, hoje, 0)))
            continue;
        AcrescentarLinha(central.CdsEMail, {{"CE_CODIGO", codigo},
                                            {"CE_CLIENTES", CdsAniversariantes.field(QStringLiteral("CL_CODIGO")).value()},
                                            {"CL_NOME", CdsAniversariantes.field(QStringLiteral("CL_NOME")).asString()},
                                            {"CE_EMAIL", email},
                                            {"CE_ASSUNTO", configuracao("CF_ANIVERSARIANTEASSUNTO")},
                                            {"CE_MENSAGEM", configuracao("CF_ANIVERSARIANTEMENSAGEM")}});
    }
    // With nobody to write to, the user gets the reason and the centre is not opened. The text
    // depends on the choice made, since the whole list can only fail for lack of emails.
    if (central.CdsEMail.isEmpty()) {
        Dialogos::MessageBox(doDia ? QStringLiteral("Atenção\r\rNenhum cliente esta de aniversário na data atual ou esta sem email cadastrado.")
                                   : QStringLiteral("Atenção\r\rNenhum cliente listado nos aniversariantes esta com email cadastrado."),
                             QStringLiteral("(Aniversariantes)"), Dialogos::MB_ICONINFORMATION);
        return;
    }
    central.CdsEMail.first();
    central.exec();
}

void TFrm_MensagemReajuste::AtualizarEmailAniversariante()
{
    if (!CdsAniversariantes.isActive() || CdsAniversariantes.isEmpty())
        return;
    QString email = CdsAniversariantes.field(QStringLiteral("CL_EMAIL")).asString();
    // Asks until the address passes ValidaEmails or the text is empty, which leaves without
    // saving. A refused text becomes the starting value of the next prompt, so the user corrects
    // it instead of typing it again.
    for (;;) {
        email = Dialogos::InputBox(QStringLiteral("CADASTRO DE CLIENTE - Email"),
                                   QStringLiteral("Informe o Email do cliente selecionado (Atenção, email informado será "
                                                  "cadastrado no cadastro de clientes)."),
                                   email)
                    .trimmed();
        if (email.isEmpty())
            return;
        if (ValidaEmails(email))
            break;
        if (email.size() < 20)
            Dialogos::MessageBox(QStringLiteral("Atenção! Campo e-mail inválido.\rIsso poderá causar problemas no envio de notas "
                                                "eletrônicas, boletos, recibos e e-mails em geral."),
                                 QStringLiteral("Atenção (e-mail)"), Dialogos::MB_ICONERROR);
    }
    // The record first: a refused save leaves the list as it was and reaches the error handler.
    SqlQuery gravar(m_dm.SQLConnect());
    // Address and client code are bound as parameters, so a quote in the typed text can't alter
    // the statement. The code comes from the row under the cursor, the one double clicked.
    gravar.setSql(QStringLiteral("UPDATE CLIENTES SET CL_EMAIL = :CL_EMAIL WHERE CL_CODIGO = :CL_CODIGO"));
    gravar.setParam(QStringLiteral("CL_EMAIL"), email);
    gravar.setParam(QStringLiteral("CL_CODIGO"), CdsAniversariantes.field(QStringLiteral("CL_CODIGO")).value());
    gravar.execSql();
    // Writes the saved address into the row on screen too. That spares a reload, which would move
    // the cursor back to the first client.
    CdsAniversariantes.edit();
    CdsAniversariantes.field(QStringLiteral("CL_EMAIL")).setValue(email);
    CdsAniversariantes.post();
}

// Finds a category's tab as the parent of the widget it holds, so no tab index is stored and tabs
// can be reordered freely. Null means the category has no tab.
QWidget *TFrm_MensagemReajuste::abaDe(int categoria) const
{
    if (categoria == Atendimentos)
        return PageAtendimentos->parentWidget();
    if (ds::DbGrid *grade = GridsCategoria.value(categoria))
        return grade->parentWidget();
    if (categoria == Reajustes)
        return GridReajustes->parentWidget();
    if (categoria == Aniversariantes)
        return GridAniversariantes->parentWidget();
    return nullptr;
}

void TFrm_MensagemReajuste::IrParaAba(int categoria)
{
    QWidget *aba = abaDe(categoria);
    // A tab hidden by configuration or rights is not selected; the call then does nothing.
    if (aba && PageControl->isTabVisible(PageControl->indexOf(aba)))
        PageControl->setCurrentWidget(aba);
}

void TFrm_MensagemReajuste::IrParaAtendimento(int lista)
{
    IrParaAba(Atendimentos);
    // The inner pages were added in list order, so the list number is also the page index.
    PageAtendimentos->setCurrentIndex(lista);
}

void TFrm_MensagemReajuste::AbrirInteressado(int lista)
{
    Cadeia &interessados = *CdsAtendimentos[lista];
    // The double click arrives here without passing through the button, so the button's state is
    // checked explicitly, along with a list that is closed or empty.
    if (!BtnsAtendimento[lista]->isEnabled() || !interessados.isActive() || interessados.isEmpty())
        return;
    // The code of the chosen prospect is left on the main window before the action runs. With
    // another kind of parent the action still runs, only without that choice.
    if (auto *principal = qobject_cast<TFrm_Principal *>(parentWidget()))
        principal->InteressadoAbrir = interessados.field(QStringLiteral("IN_CODIGO")).asString();
    ExecucaoAcoes::ExecutarAcao(QStringLiteral("Cad_Interessados"));
    reject();
}

void TFrm_MensagemReajuste::OrdenarAtendimento(int lista, ds::Field *campo)
{
    try {
        // A column the data set can't index raises DataSetError. It is caught here so that the
        // user gets an explanation and the window stays open.
        CdsAtendimentos[lista]->setIndexFieldNames(campo->name());
    } catch (const ds::DataSetError &) {
        Dialogos::MessageBox(QStringLiteral("Desculpe, esta coluna não suporta ordenação. Por favor, escolha outro campo para "
                                            "ordenar os registros!"),
                             QStringLiteral("Atenção (Ordenação)"), Dialogos::MB_ICONINFORMATION);
    }
}

// Opens a registered screen modally and tells the caller whether it got that far. False means the
// class is not registered or the given button is hidden. A null button skips the visibility check,
// for actions that have no button.
bool TFrm_MensagemReajuste::abrirJanelaModal(const QString &classe, const QPushButton *botao)
{
    const RegistroJanelas::Fabrica fabrica = RegistroJanelas::Principal().FabricaDe(classe);
    if (!fabrica || (botao && !botao->isVisible()))
        return false;
    if (auto *janela = qobject_cast<QDialog *>(fabrica(parentWidget()))) {
        janela->exec();
        // The dialog has the main window as parent and would otherwise live as long as that does.
        delete janela;
    }
    return true;
}

void TFrm_MensagemReajuste::IrParaReajustes()
{
    // The reminders close only if the screen could be opened. A user whose right is C has the
    // button hidden, which stops the double click on the grid as well.
    if (abrirJanelaModal(QStringLiteral("TFrm_FiltroReajuste"), BtnIrReajustes))
        reject();
}

void TFrm_MensagemReajuste::AcaoLista(int categoria)
{
    Cadeia &lista = *ListasCategoria[categoria];
    QPushButton *botao = BotoesCategoria.value(categoria);
    // Covers buttons and double clicks alike. Where a button exists it must be visible and
    // enabled, so rights and registry hold for both routes. The outdated properties have no button
    // and depend on the list alone.
    if ((botao && (!botao->isVisible() || !botao->isEnabled())) || !lista.isActive() || lista.isEmpty())
        return;
    switch (categoria) {
    // Payables close the reminders once the supplier's account returns, while receivables leave
    // them open for the next client.
    case ContasPagar:
        AbrirSituacaoConta(LadoConta::Pagar, lista.field(QStringLiteral("FO_CODIGO")).asString());
        reject();
        break;
    case ContasReceber:
        AbrirSituacaoConta(LadoConta::Receber, lista.field(QStringLiteral("CL_CODIGO")).asString());
        break;
    case Seguros:
        // Closes only after the renewal screen was opened; otherwise the user stays on the list.
        if (abrirJanelaModal(QStringLiteral("TFrm_RenovacaoSeguros"), botao))
            reject();
        break;
    case AtualizacaoImoveis:
        // With no button to carry the right, it is checked here before the screen is opened.
        if (DireitoUsuario(QStringLiteral("US_CADIMOVEIS")) == QLatin1String("N")
            || !abrirJanelaModal(QStringLiteral("TFrm_Cad_Imoveis"), nullptr))
            return;
        // The property may just have been updated, so the list is read again with the same date.
        // That date is taken from the list's own parameter before carregarLista closes it.
        carregarLista(AtualizacaoImoveis, {{QStringLiteral("data"), lista.param(QStringLiteral("data")).toDate()}});
        break;
    }
}

void TFrm_MensagemReajuste::PersonalizarLembretes()
{
    // Declared before the dialog, so it is destroyed after the dialog and the grid that shows it.
    Cadeia configuracoes(nullptr, QStringLiteral("cds_lembretes"), QStringLiteral("LEMBRETES_CONFIGURACAO"),
                         QStringLiteral("SELECT LC_CODIGO, LC_NOME, LC_MOSTRAR FROM LEMBRETES_CONFIGURACAO ORDER BY LC_CODIGO"));
    // The captions ask the user not to change code and name. The code is the key, and
    // CategoriasVisiveis matches it against its fixed category codes.
    configuracoes.declarar({{"LC_CODIGO", ds::FieldType::Integer, 0, "Código (ñ alterar)", DefCampo::Chave},
                            {"LC_NOME", ds::FieldType::String, 51, "Opções (ñ alterar)"},
                            {"LC_MOSTRAR", ds::FieldType::String, 1, "Visível (S/N)"}});
    configuracoes.dst().setDatabase(m_dm.SQLConnect());
    configuracoes.open();
    QDialog janela(this);
    janela.setObjectName(QStringLiteral("frm_personalizarLembrete"));
    janela.setWindowTitle(QStringLiteral("Lembretes - Configuração"));
    auto *grade = new ds::DbGrid(&janela);
    ds::DataSource fonte(&configuracoes);
    grade->setDataSource(&fonte);
    auto *fechar = new QPushButton(QStringLiteral("&Fechar"), &janela);
    auto *layout = new QVBoxLayout(&janela);
    layout->addWidget(new QLabel(QStringLiteral("Lista de Lembretes"), &janela));
    layout->addWidget(grade, 1);
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(new QLabel(QStringLiteral("Lembretes Visíveis"), &janela));
    rodape->addStretch();
    rodape->addWidget(fechar);
    layout->addLayout(rodape);
    // checkBrowseMode comes first so that a row still being edited is among the changes
    // applyUpdates sends. Only this button sends them; closing the dialog by its title bar skips
    // the handler. Capturing by reference is fine because exec() returns before the locals go.
    connect(fechar, &QPushButton::clicked, &janela, [&] {
        configuracoes.checkBrowseMode();
        configuracoes.applyUpdates(0);
        janela.accept();
    });
    janela.exec();
    // Runs however the dialog was closed, and works out visible categories, window size and counts
    // afresh.
    CarregarLembretes();
}

void AbrirLembretes(TFrm_Principal &principal)
{
    // A local declared before the window, so it still exists when the window's destructor detaches
    // it.
    ds::MemDataSet precisaReajuste;
    precisaReajuste.addFieldDef(QStringLiteral("LOCACAO"), ds::FieldType::Integer);
    precisaReajuste.addFieldDef(QStringLiteral("DATAREAJUSTE"), ds::FieldType::Date);
    precisaReajuste.addFieldDef(QStringLiteral("ENDERECO"), ds::FieldType::String, 40);
    precisaReajuste.addFieldDef(QStringLiteral("LOCATARIO"), ds::FieldType::String, 40);
    precisaReajuste.addFieldDef(QStringLiteral("PROPRIETARIO"), ds::FieldType::String, 40);
    precisaReajuste.createDataSet();
    const std::pair<const char *, const char *> rotulos[] = {{"LOCACAO", "Locação"},   {"DATAREAJUSTE", "Data p/reajuste"},
                                                            {"ENDERECO", "Endereço"}, {"LOCATARIO", "Locatário"},
                                                            {"PROPRIETARIO", "Proprietário"}};
    for (const auto &[campo, rotulo] : rotulos)
        precisaReajuste.field(QString::fromLatin1(campo)).setDisplayLabel(QString::fromUtf8(rotulo));
    // Pads the contract number to four digits: 57 is shown as 0057.
    precisaReajuste.field(QStringLiteral("LOCACAO")).setDisplayFormat(QStringLiteral("0000"));
    // An empty setting becomes 0 days, which leaves the contracts due up to today, overdue ones
    // included.
    const int dias = principal.DM().cds_configuracoes.field(QStringLiteral("CF_LEMBRDIASREAJUSTES")).asString().toInt();
    for (const ReajusteDevido &r : ReajustesDevidos(principal.DM().SQLConnect(), Relogio::Hoje(), dias)) {
        AcrescentarLinha(precisaReajuste, {{"LOCACAO", r.locacao}, {"DATAREAJUSTE", r.data}, {"ENDERECO", r.endereco},
                                           {"LOCATARIO", r.locatario}, {"PROPRIETARIO", r.proprietario}});
    }
    precisaReajuste.first();
    // "INICIAR" is not "RECIBOS", so the window follows the saved configuration and offers Fechar.
    // It opens even when no contract is due, as the other categories may have something to show.
    principal.OrigemLembretes = QStringLiteral("INICIAR");
    TFrm_MensagemReajuste lembretes(principal.DM(), principal.OrigemLembretes, &precisaReajuste, &principal);
    // Replaces the constructor's sentence, which speaks of adjusting before settlement and doesn't
    // fit a plain overview of upcoming dates.
    lembretes.LblTextoReajuste->setText(QStringLiteral("As locações relacionadas devem ser reajustadas conforme data correspondente."));
    lembretes.exec();
}
