/*
 * Runs the window in which receipts become bank titles and then boletos, remittance files or
 * emails. MontarTitulos fills two in-memory sets, titles and their items, and sets the error and
 * warning flags that decide which commands are open. The user corrects, removes or redates titles,
 * and the generation commands pass both sets to the registered routine through executar. The
 * current row of CdsRemessaTemp is the shared state: it drives the item filter, the criticism
 * labels and the file number. MontarTitulos has to run after construction, since the constructor
 * leaves the sets empty.
 */
#include "collection/URemessaBanco.h"

#include "boleto/UBoletoTitulo.h"
#include "collection/BancosCobranca.h"
#include "collection/URemessaBancoAlteraData.h"
#include "common/data/ContaCobranca.h"
#include "common/forms/AbrirRegistro.h"
#include "common/forms/CentralEnvioEmail.h"
#include "common/forms/ControlesEdicao.h"
#include "common/forms/RegistroJanelas.h"
#include "common/forms/UAguarde.h"
#include "common/library/DireitosUsuario.h"
#include "common/library/Instalacao.h"
#include "platform/data/DataSource.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "receipts/URecibosLocacoes.h"
#include "common/forms/CabecalhoJanela.h"

#include <QAction>
#include <QCloseEvent>
#include <QResizeEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

const QString TituloRemessa = QStringLiteral("COBRANÇA BANCÁRIA - Arquivo de Remessa");
const QString JanelaConfiguracoesBancarias = QStringLiteral("AtualizarConfiguracoesBancarias");

QPushButton *Botao(QWidget *pai, const char *nome, const QString &texto)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    // A push button inside a QDialog is auto-default unless told otherwise, and Enter could then
    // start a generation or a removal.
    b->setAutoDefault(false);
    return b;
}

QAction *Item(QMenu *menu, const char *nome, const QString &texto)
{
    QAction *a = menu->addAction(texto);
    a->setObjectName(QString::fromLatin1(nome));
    return a;
}

// Callers compare the result with Dialogos::Sim, so whatever else the dialog returns counts as a
// refusal.
int Perguntar(const QString &texto) { return Dialogos::MessageDlg(texto, Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao); }

// The generation routine's questions and messages go through the program's
// dialogs; the screen shows the previews and its commands after a run.
class FalaRemessa : public InterlocutorGeracao
{
public:
    explicit FalaRemessa(TFrm_RemessaBanco &tela)
        : m_tela(tela)
    {
    }
    void visualizar(TBoletoTitulo &boletos) override { boletos.Visualizar(&m_tela); }
    // Moves the screen from preparation to a finished run: titles can no longer be generated or
    // withdrawn, and the boleto commands open. Disabling BtnGerar also matters on leaving, because
    // podeFechar asks its question only while that button is enabled.
    void titulosGerados() override
    {
        m_tela.BtnCancelar->setText(QStringLiteral("&Fechar"));
        for (QWidget *w : std::initializer_list<QWidget *>{m_tela.BtnGerar, m_tela.BtnGerarTitulos, m_tela.BtnRetirar, m_tela.BtnMais})
            w->setEnabled(false);
        m_tela.BtnOpcoes->hide();
        for (QWidget *w : std::initializer_list<QWidget *>{m_tela.BtnBoleto, m_tela.BtnEmail, m_tela.BtnGerarBoletos})
            w->setEnabled(true);
    }

private:
    TFrm_RemessaBanco &m_tela;
};

} // namespace

// The order of the body matters. The temporary sets get their structure before the data sources
// and grids attach to them, and the window is built before the signals are connected, because the
// handlers write to its labels and to the file number box.
TFrm_RemessaBanco::TFrm_RemessaBanco(TFrm_RecibosLocacoes &recibos, QWidget *dono)
    : QDialog(dono)
    , m_recibos(recibos)
    , m_db(recibos.banco())
    , m_montagem(m_db, CdsRemessaTemp, CdsRemessaItemTemp)
{
    setObjectName(QStringLiteral("Frm_RemessaBanco"));
    setWindowTitle(TituloRemessa);
    CriarTitulosTemp(CdsRemessaTemp, CdsRemessaItemTemp);
    DsRemessaTemp = new ds::DataSource(&CdsRemessaTemp, this);
    DsRemessaItemTemp = new ds::DataSource(&CdsRemessaItemTemp, this);
    criarJanela();
    // Moving to another title can change the account, so the file number is read again here. The
    // two connections below leave it out, which spares a settings read on each change of a field.
    connect(DsRemessaTemp, &ds::DataSource::scrolled, this, [this] {
        tituloMudou();
        mostrarNumeroArquivo();
    });
    connect(DsRemessaTemp, &ds::DataSource::dataSetChanged, this, [this] { tituloMudou(); });
    connect(DsRemessaTemp, &ds::DataSource::dataChanged, this, [this](ds::Field *) { tituloMudou(); });
}

TFrm_RemessaBanco::~TFrm_RemessaBanco() = default;

// Builds the controls and their connections in their starting state. What is shown or enabled
// afterwards depends on the titles and is settled in MontarTitulos, so a rule about rights or
// criticisms belongs there and not here.
void TFrm_RemessaBanco::criarJanela()
{
    resize(1000, 620);
    auto *principal = new QVBoxLayout(this);

    auto *cabecalho = new QHBoxLayout;
    CabecalhoJanela(this, cabecalho, QStringLiteral("Cobrança Bancária - Geração"), QStringLiteral("Velq"));
    principal->addLayout(cabecalho);

    auto *topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Número próximo arquivo de remessa"), this));
    EdtNumeroArquivo = new QLineEdit(this);
    EdtNumeroArquivo->setObjectName(QStringLiteral("EdtNumeroArquivo"));
    EdtNumeroArquivo->setReadOnly(true);
    EdtNumeroArquivo->setMaximumWidth(80);
    topo->addWidget(EdtNumeroArquivo);
    BtnOpcoes = Botao(this, "BtnOpcoes", QStringLiteral("Opções"));
    topo->addWidget(BtnOpcoes);
    auto *criticas = new QGroupBox(QStringLiteral("Críticas do título"), this);
    auto *linhasCriticas = new QVBoxLayout(criticas);
    LblErro = new QLabel(criticas);
    LblErro->setObjectName(QStringLiteral("LblErro"));
    LblErro->setStyleSheet(QStringLiteral("background-color: red; color: white;"));
    LblMensagem = new QLabel(criticas);
    LblMensagem->setObjectName(QStringLiteral("LblMensagem"));
    LblMensagem->setStyleSheet(QStringLiteral("background-color: yellow; color: black;"));
    for (QLabel *l : {LblErro, LblMensagem}) {
        l->setWordWrap(true);
        l->setMinimumHeight(l->fontMetrics().height() + 4);
        linhasCriticas->addWidget(l);
    }
    topo->addWidget(criticas, 1);
    BtnAjustar = Botao(this, "BtnAjustar", QStringLiteral("Ajustar Dados Agora"));
    topo->addWidget(BtnAjustar);
    principal->addLayout(topo);

    GridLocacoes = new ds::DbGrid(this);
    GridLocacoes->setObjectName(QStringLiteral("GridLocacoes"));
    GridLocacoes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridLocacoes->setDataSource(DsRemessaTemp);
    GridLocacoes->setWordWrap(false);
    GridLocacoes->modelo()->definirColunas({{QStringLiteral("CONTA"), QStringLiteral("Conta")},
                                            {QStringLiteral("RM_NOSSONUMERO"), QStringLiteral("Nosso Número")},
                                            {QStringLiteral("RM_SACADONOME"), QStringLiteral("Sacado")},
                                            {QStringLiteral("RM_SACADOCPFCNPJ"), QStringLiteral("CPF/CNPJ")},
                                            {QStringLiteral("RM_SACADOENDERECO"), QStringLiteral("Endereço")},
                                            {QStringLiteral("RM_DOCUMENTOVALOR"), QStringLiteral("Valor Doc.")},
                                            {QStringLiteral("RM_DOCUMENTODESCONTO"), QStringLiteral("Desconto")},
                                            {QStringLiteral("RM_DATAVENCIMENTO"), QStringLiteral("Vencimento")},
                                            {QStringLiteral("RM_DOCUMENTONUMERO"), QStringLiteral("Número Doc.")},
                                            {QStringLiteral("RM_DOCUMENTODATA"), QStringLiteral("Data Doc.")},
                                            {QStringLiteral("RM_SACADOCIDADE"), QStringLiteral("Cidade")},
                                            {QStringLiteral("RM_SACADOESTADO"), QStringLiteral("Estado")},
                                            {QStringLiteral("RM_SACADOBAIRRO"), QStringLiteral("Bairro")},
                                            {QStringLiteral("RM_SACADOCEP"), QStringLiteral("CEP")},
                                            {QStringLiteral("RM_ERRO"), QStringLiteral("Erros")},
                                            {QStringLiteral("RM_MENSAGEM"), QStringLiteral("Mensagem")}});
    // Widths by position, one for each of the 16 columns defined above; a column inserted there
    // needs its width inserted at the same place here.
    const int largurasTitulos[] = {130, 105, 220, 100, 220, 85, 75, 90, 90, 90, 110, 55, 110, 75, 250, 250};
    for (int i = 0; i < int(std::size(largurasTitulos)); ++i)
        GridLocacoes->setColumnWidth(i, largurasTitulos[i]);
    // An error takes precedence over a warning, so a title with both is painted red. Spaces alone
    // count as no criticism.
    GridLocacoes->onDrawRow = [](ds::DataSet &d, int, ds::DbGrid::EstiloLinha &e) {
        if (!d.field(QStringLiteral("RM_ERRO")).asString().trimmed().isEmpty()) {
            e.fundo = QColor(Qt::red);
        } else if (!d.field(QStringLiteral("RM_MENSAGEM")).asString().trimmed().isEmpty()) {
            e.fundo = QColor(Qt::yellow);
            e.texto = QColor(Qt::black);
        } else {
            e.texto = QColor(Qt::black);
            e.selecao = QColor(Qt::black);
        }
    };
    connect(GridLocacoes, &ds::DbGrid::cellDoubleClicked, this, Seguro([this] { Visualizardadosealterardata1Click(); }));

    auto *itens = new QGroupBox(QStringLiteral("Itens"), this);
    auto *layoutItens = new QVBoxLayout(itens);
    GridItens = new ds::DbGrid(itens);
    GridItens->setObjectName(QStringLiteral("GridItens"));
    GridItens->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridItens->setDataSource(DsRemessaItemTemp);
    GridItens->modelo()->definirColunas({{QStringLiteral("DRL_DESCRICAO"), QStringLiteral("Descrição")},
                                         {QStringLiteral("DRL_MESREF"), QStringLiteral("Mês Ref")},
                                         {QStringLiteral("DRL_VALOR"), QStringLiteral("Valor")},
                                         {QStringLiteral("DRL_VENCIMENTO"), QStringLiteral("Vencimento")},
                                         {QStringLiteral("DRL_VALORPAGO"), QStringLiteral("Valor Pago")}});
    const int largurasItens[] = {300, 70, 100, 90, 100};
    for (int i = 0; i < int(std::size(largurasItens)); ++i)
        GridItens->setColumnWidth(i, largurasItens[i]);
    layoutItens->addWidget(GridItens);

    auto *divisao = new QSplitter(Qt::Vertical, this);
    divisao->addWidget(GridLocacoes);
    divisao->addWidget(itens);
    divisao->setStretchFactor(0, 3);
    divisao->setStretchFactor(1, 1);
    principal->addWidget(divisao, 1);

    // Belongs to no layout: it is laid over the whole window, and BtnExportarClick and resizeEvent
    // set its geometry by hand.
    MemoCriticas = new QPlainTextEdit(this);
    MemoCriticas->setObjectName(QStringLiteral("MemoCriticas"));
    MemoCriticas->setReadOnly(true);
    MemoCriticas->hide();

    auto *rodape = new QHBoxLayout;
    btnNossoNumero = Botao(this, "btnNossoNumero", QStringLiteral("Atualizar Configurações Bancárias"));
    BtnExportar = Botao(this, "BtnExportar", QStringLiteral("&Críticas..."));
    QFont negrito = BtnExportar->font();
    negrito.setBold(true);
    BtnExportar->setFont(negrito);
    BtnExportar->setStyleSheet(QStringLiteral("color: red;"));
    // Stays hidden until MontarTitulos finds an error or a warning to show.
    BtnExportar->hide();
    BtnRetirar = Botao(this, "BtnRetirar", QStringLiteral("&Retirar Título"));
    BtnMais = Botao(this, "BtnMais", QStringLiteral("..."));
    BtnMais->setToolTip(QStringLiteral("Outras opções de retirada de títulos"));
    BtnMais->setMaximumWidth(30);
    BtnGerarTitulos = Botao(this, "BtnGerarTitulos", QStringLiteral("Gerar &Títulos"));
    BtnGerar = Botao(this, "BtnGerar", QStringLiteral("Gerar &Remessas"));
    auto *boletos = new QGroupBox(QStringLiteral("Boletos"), this);
    auto *layoutBoletos = new QHBoxLayout(boletos);
    BtnEmail = Botao(boletos, "BtnEmail", QStringLiteral("&Email..."));
    BtnGerarBoletos = Botao(boletos, "BtnGerarBoletos", QStringLiteral("Todos"));
    BtnBoleto = Botao(boletos, "BtnBoleto", QStringLiteral("&Selecionado"));
    // Boletos start closed. They open when a run reports its titles through titulosGerados, and
    // two of the three also when the titles in error are withdrawn, through habilitarGeracao.
    for (QPushButton *b : {BtnEmail, BtnGerarBoletos, BtnBoleto}) {
        b->setEnabled(false);
        layoutBoletos->addWidget(b);
    }
    BtnCancelar = Botao(this, "BtnCancelar", QStringLiteral("&Cancelar"));
    for (QWidget *w : std::initializer_list<QWidget *>{btnNossoNumero, BtnExportar, BtnRetirar, BtnMais, BtnGerarTitulos, BtnGerar})
        rodape->addWidget(w);
    rodape->addWidget(boletos);
    rodape->addStretch();
    rodape->addWidget(BtnCancelar);
    principal->addLayout(rodape);

    MenuEmail = new QMenu(this);
    Selecionado1 = Item(MenuEmail, "Selecionado1", QStringLiteral("Selecionado..."));
    Carn1 = Item(MenuEmail, "Carn1", QStringLiteral("Todos..."));
    MenuOpcoes = new QMenu(this);
    Visualizardadosealterardata1 = Item(MenuOpcoes, "Visualizardadosealterardata1", QStringLiteral("Alterar data de vencimento..."));
    Excluirrecibo1 = Item(MenuOpcoes, "Excluirrecibo1", QStringLiteral("&Excluir título"));
    Excluirrecibo1->setShortcut(QKeySequence::Delete);
    // A menu's action answers its key only where it is attached to a widget, so it is also added
    // to the window. With this context Delete works while the focus is on the window or on a
    // control inside it, the title grid included.
    Excluirrecibo1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(Excluirrecibo1);
    PopupMenu1 = new QMenu(this);
    RetirarAmarelo = Item(PopupMenu1, "RetirarAmarelo", QStringLiteral("Retirar marcados em &Amarelo"));
    RetirarVermelho = Item(PopupMenu1, "RetirarVermelho", QStringLiteral("Retirar marcados em &Vermelho"));
    // The flags change as titles are withdrawn, so the two items are set each time the menu opens
    // rather than once.
    connect(PopupMenu1, &QMenu::aboutToShow, this, [this] {
        RetirarAmarelo->setEnabled(m_montagem.ExisteAviso);
        RetirarVermelho->setEnabled(m_montagem.ExisteErro);
    });

    connect(BtnBoleto, &QPushButton::clicked, this, Seguro([this] { BtnBoletoClick(); }));
    connect(BtnGerarBoletos, &QPushButton::clicked, this, Seguro([this] { BtnGerarBoletosClick(); }));
    connect(BtnGerarTitulos, &QPushButton::clicked, this, Seguro([this] { BtnGerarTitulosClick(); }));
    connect(BtnGerar, &QPushButton::clicked, this, Seguro([this] { BtnGerarClick(); }));
    connect(BtnEmail, &QPushButton::clicked, this, [this] { MenuEmail->popup(QCursor::pos()); });
    connect(Selecionado1, &QAction::triggered, this, Seguro([this] { EnviarEmail(false); }));
    connect(Carn1, &QAction::triggered, this, Seguro([this] { EnviarEmail(true); }));
    connect(BtnOpcoes, &QPushButton::clicked, this, [this] { MenuOpcoes->popup(QCursor::pos()); });
    connect(Visualizardadosealterardata1, &QAction::triggered, this, Seguro([this] { Visualizardadosealterardata1Click(); }));
    connect(Excluirrecibo1, &QAction::triggered, this, Seguro([this] { Excluirrecibo1Click(); }));
    connect(BtnRetirar, &QPushButton::clicked, this, Seguro([this] { BtnRetirarClick(); }));
    connect(BtnMais, &QPushButton::clicked, this, [this] { PopupMenu1->popup(BtnMais->mapToGlobal(QPoint(BtnMais->width(), 0))); });
    connect(RetirarAmarelo, &QAction::triggered, this, Seguro([this] { RetirarMarcados(false); }));
    connect(RetirarVermelho, &QAction::triggered, this, Seguro([this] { RetirarMarcados(true); }));
    connect(BtnAjustar, &QPushButton::clicked, this, Seguro([this] { BtnAjustarClick(); }));
    connect(btnNossoNumero, &QPushButton::clicked, this, Seguro([this] { btnNossoNumeroClick(); }));
    connect(BtnExportar, &QPushButton::clicked, this, Seguro([this] { BtnExportarClick(); }));
    connect(BtnCancelar, &QPushButton::clicked, this, &QWidget::close);
}

// Text of a column in the current title. Code that moves or deletes the row must copy what it
// still needs before doing so.
QString TFrm_RemessaBanco::campo(const char *nome) const { return CdsRemessaTemp.field(QString::fromLatin1(nome)).asString(); }

// Asks for the right at each call instead of keeping it; "C" is the value that limits the user to
// consultation.
bool TFrm_RemessaBanco::somenteConsulta() const { return DireitosUsuario::Flag(QStringLiteral("US_OPCOBBANCO")) == u"C"; }

// Runs that store titles or files, and changes to a title, are refused to a
// consultation-only user where they run.
bool TFrm_RemessaBanco::podeAlterarTitulos() const
{
    if (!somenteConsulta())
        return true;
    Dialogos::MessageBox(QStringLiteral("Desculpe mas você não tem permissão para alterar os títulos.\rConsulte o usuário administrador do sistema."),
                         QStringLiteral("Atenção"), Dialogos::MB_OK | Dialogos::MB_ICONWARNING);
    return false;
}

// True as soon as one title belongs to a provider account, because a single one is enough to close
// the remittance file for the whole list. The loop reads by row index, so the title selected on
// the screen does not have to be moved by this code.
bool TFrm_RemessaBanco::contaDoProvedor() const
{
    auto &d = const_cast<ds::MemDataSet &>(CdsRemessaTemp);
    for (int i = 0; i < d.recordCount(); ++i) {
        ds::DataSet::LeituraLinha linha(d, i);
        if (BancoPixapay(d.field(QStringLiteral("CONTA")).asString()))
            return true;
    }
    return false;
}

// Assembles the titles from the receipts window and then decides the commands in layers: first the
// routine and the user's rights, then the errors, then the warnings and the provider accounts.
// Each later layer can close what an earlier one opened, so their order has to be kept.
void TFrm_RemessaBanco::MontarTitulos()
{
    const QList<ReciboParaTitulo> recibos = RecibosParaTitulos(m_recibos);
    {
        // Events are processed during the assembly, and the wait window could be gone before it
        // ends; the guarded pointer turns null in that case and is tested before each use.
        QPointer<TFrm_Aguarde> aguarde = new TFrm_Aguarde(this);
        aguarde->DefinirMensagem(QStringLiteral("Montando Títulos..."));
        aguarde->ProgressBar1->setMaximum(int(recibos.size()));
        aguarde->show();
        // Closes the wait window on leaving the block, also when the assembly throws.
        const auto fechar = qScopeGuard([&aguarde] {
            if (aguarde)
                aguarde->close();
        });
        m_montagem.MontarTitulos(recibos, [&aguarde](int posicao) {
            if (aguarde)
                aguarde->Avancar(posicao);
            // Lets the progress repaint but holds back mouse and keyboard input, so no command can
            // start on titles that are half assembled.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    }
    // The assembly works through the sets, so the screen is put on the first title and its items,
    // criticisms and file number are refreshed explicitly.
    CdsRemessaTemp.first();
    tituloMudou();
    mostrarNumeroArquivo();

    // Without a registered generation routine both commands stay disabled, since executar would
    // return without doing anything.
    const bool rotina = bool(RotinaProcessarTitulos());
    BtnGerar->setEnabled(rotina && !somenteConsulta());
    BtnGerarTitulos->setEnabled(rotina && !somenteConsulta());
    btnNossoNumero->setEnabled(RegistroJanelas::Principal().TemJanela(JanelaConfiguracoesBancarias));
    // Hiding comes on top of the disabling above. "Gerar Títulos" stays visible but disabled for
    // this user.
    if (somenteConsulta()) {
        BtnGerarBoletos->hide();
        BtnGerar->hide();
        BtnOpcoes->hide();
    }
    // One title in error holds back the whole list until it is corrected or withdrawn. The return
    // ends the method here, so a list with errors and warnings announces just the errors.
    if (m_montagem.ExisteErro) {
        Dialogos::MessageBox(QStringLiteral("Registros com falta de informações ou incorretas.\rPor favor, verifique as críticas."),
                             QStringLiteral("Erro (Remessa)"), Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        bloquearGeracao();
        for (QPushButton *b : {BtnGerarBoletos, BtnBoleto, BtnEmail})
            b->setEnabled(false);
        BtnExportar->show();
        BtnRetirar->setVisible(!CdsRemessaTemp.isEmpty());
        BtnMais->show();
        return;
    }
    // Warnings do not block: the commands stay as they were set above, and the user may generate
    // or withdraw the yellow titles.
    if (m_montagem.ExisteAviso) {
        Dialogos::MessageBox(QStringLiteral("Existem locações com cobranças em aberto.\rPor favor, verifique as críticas e veja se deseja "
                                            "gerar uma nova cobrança para estas locações."),
                             QStringLiteral("Atenção (Remessa)"), Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
        BtnExportar->show();
    }
    BtnRetirar->setVisible(!CdsRemessaTemp.isEmpty());
    BtnMais->setVisible(m_montagem.ExisteAviso);
    // Closes the remittance file alone; storing the titles through BtnGerarTitulos remains open.
    if (contaDoProvedor())
        BtnGerar->setEnabled(false);
}

// Brings the item grid and the criticism labels in line with the current title. A title with CHAVE
// 7 gives the filter "CHAVEREMESSA = 7"; with no current title the filter asks for -1 instead of
// leaving the previous title's items on show.
void TFrm_RemessaBanco::tituloMudou()
{
    const ds::Field &chave = CdsRemessaTemp.field(QStringLiteral("CHAVE"));
    const QString filtro = chave.isNull() ? QStringLiteral("CHAVEREMESSA = -1") : QStringLiteral("CHAVEREMESSA = ") + chave.asString();
    // This runs on field changes too, so the filter is touched only when it differs. Applying it
    // each time would send the item grid back to its first row.
    if (!CdsRemessaItemTemp.filtered() || CdsRemessaItemTemp.filter() != filtro) {
        CdsRemessaItemTemp.setFilter(filtro);
        CdsRemessaItemTemp.setFiltered(true);
        CdsRemessaItemTemp.first();
    }
    LblErro->setText(campo("RM_ERRO"));
    LblMensagem->setText(campo("RM_MENSAGEM"));
}

// Generation after the red titles left: never for a consultation-only user,
// never a remittance file of provider titles.
void TFrm_RemessaBanco::habilitarGeracao()
{
    const bool rotina = bool(RotinaProcessarTitulos());
    const bool consulta = somenteConsulta();
    BtnGerar->setEnabled(rotina && !consulta && !contaDoProvedor());
    BtnGerarTitulos->setEnabled(rotina && !consulta);
    BtnGerarBoletos->setEnabled(rotina && !consulta);
    // Unlike the three commands above, the boleto of the selected title does not depend on the
    // user's rights.
    BtnBoleto->setEnabled(rotina);
    BtnOpcoes->setVisible(!consulta);
}

// Used while some title is in error. The options button goes as well, and with it the menu for
// changing a date or excluding a title; withdrawal and adjustment remain the ways forward.
void TFrm_RemessaBanco::bloquearGeracao()
{
    BtnGerar->setEnabled(false);
    BtnGerarTitulos->setEnabled(false);
    BtnOpcoes->hide();
}

// Called when the withdrawals have emptied the list, so nothing is left to act on. `email` chooses
// between hiding the email and title commands with the others and leaving them visible but
// disabled.
void TFrm_RemessaBanco::esconderComandos(bool email)
{
    for (QWidget *w : std::initializer_list<QWidget *>{BtnRetirar, BtnMais, BtnExportar, BtnBoleto, BtnGerarBoletos, BtnGerar, BtnOpcoes})
        w->hide();
    if (email) {
        BtnEmail->hide();
        BtnGerarTitulos->hide();
    } else {
        BtnEmail->setEnabled(false);
        BtnGerarTitulos->setEnabled(false);
    }
}

// Common path of the boleto, title, remittance and email commands, which differ in the mode and,
// for emails, in the message. The routine works directly on the two sets, so the screen is
// refreshed afterwards: titles may have changed and the account's next file number may have moved.
void TFrm_RemessaBanco::executar(ModoGeracao modo, CentralEnvioEmail *email, const QString &assunto, const QString &mensagem)
{
    const ProcessarTitulos &rotina = RotinaProcessarTitulos();
    if (!rotina)
        return;
    // Lives on the stack together with the execution record that points to it, so the routine may
    // use both only until it returns.
    FalaRemessa fala(*this);
    ExecucaoGeracaoTitulos execucao{modo, CdsRemessaTemp, CdsRemessaItemTemp, this, email, assunto, mensagem, m_db, &fala};
    rotina(execucao);
    tituloMudou();
    mostrarNumeroArquivo();
}

void TFrm_RemessaBanco::BtnBoletoClick() { executar(ModoGeracao::BoletoSelecionado); }

void TFrm_RemessaBanco::BtnGerarBoletosClick() { executar(ModoGeracao::BoletosTodos); }

void TFrm_RemessaBanco::BtnGerarTitulosClick()
{
    if (podeAlterarTitulos())
        executar(ModoGeracao::Titulos);
}

void TFrm_RemessaBanco::BtnGerarClick()
{
    if (podeAlterarTitulos())
        executar(ModoGeracao::Remessa);
}

// The run comes first and is given the email centre; its window opens afterwards for the user to
// see. Without a centre nothing is run at all.
void TFrm_RemessaBanco::EnviarEmail(bool todos)
{
    const CentralBoletos c = CriarCentralBoletos(this);
    if (!c.central)
        return;
    CentralEnvioEmail *central = c.central;
    QString assunto, mensagem;
    // Subject and text come from the general settings for a mailing of all titles; for the
    // selected title both are passed on empty.
    if (todos) {
        SqlQuery q(m_db);
        q.setSql(QStringLiteral("select CF_BOLETOASSUNTORECIBO, CF_BOLETOMENSAGEM from CONFIGURACOES"));
        q.open();
        if (!q.eof()) {
            assunto = q.value(0).toString();
            mensagem = q.value(1).toString();
        }
    }
    executar(todos ? ModoGeracao::EmailTodos : ModoGeracao::EmailSelecionado, central, assunto, mensagem);
    // Puts the list on its first message before the window opens.
    central->ListaEmails().first();
    if (auto *dialogo = qobject_cast<QDialog *>(c.janela.get()))
        dialogo->exec();
}

void TFrm_RemessaBanco::Visualizardadosealterardata1Click()
{
    if (CdsRemessaTemp.isEmpty())
        return;
    // A title the run already stored keeps the dates it was stored with.
    if (!campo("RM_NOSSONUMERO").trimmed().isEmpty()) {
        Dialogos::MessageBox(QStringLiteral("Não será possível alterar o título pois ele já foi emitido."), QStringLiteral("Erro (Alteração)"),
                             Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        return;
    }
    if (!podeAlterarTitulos())
        return;
    TFrmRemessaBancoAlteraData dialogo(CdsRemessaTemp, this);
    dialogo.exec();
    // The dialog was given the title set itself, so labels and items are refreshed whether or not
    // the user changed the date.
    tituloMudou();
}

// Deletes the items and then the title. The key is copied first and the title goes last, because
// after its deletion the current row would be another title. With key 7 and three items, the loop
// deletes three rows and the title follows.
void TFrm_RemessaBanco::removerTituloAtual()
{
    const QString chave = campo("CHAVE");
    // The loop below empties whatever the filter lets through, so the filter must be in place
    // before it; unfiltered, it would delete the items of the other titles too.
    CdsRemessaItemTemp.setFilter(QStringLiteral("CHAVEREMESSA = ") + chave);
    CdsRemessaItemTemp.setFiltered(true);
    while (!CdsRemessaItemTemp.isEmpty()) {
        CdsRemessaItemTemp.first();
        CdsRemessaItemTemp.deleteRecord();
    }
    CdsRemessaTemp.deleteRecord();
    // Another title may have become current, so the item filter, still set to the deleted key, has
    // to follow it.
    tituloMudou();
}

void TFrm_RemessaBanco::Excluirrecibo1Click()
{
    if (!podeAlterarTitulos())
        return;
    // Exclusion from the menu keeps at least one title in the list. The withdrawal commands have
    // no such limit, and they handle the emptied list through esconderComandos.
    if (CdsRemessaTemp.recordCount() <= 1) {
        Dialogos::MessageBox(QStringLiteral("Não será possível excluir este título do cálculo por ser o único recibo existente."),
                             QStringLiteral("Erro (Excluir)"), Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        return;
    }
    if (Perguntar(QStringLiteral("Tem certeza de que deseja excluir este título do cálculo?")) == Dialogos::Sim)
        removerTituloAtual();
}

// Acts on a title in error and does nothing for the others. Accepting the first question withdraws
// all titles in error at once; declining it leads to a second question about the current title
// alone.
void TFrm_RemessaBanco::BtnRetirarClick()
{
    if (campo("RM_ERRO").trimmed().isEmpty())
        return;
    if (Perguntar(QStringLiteral("Você está retirando um título com crítica. \r\rPara liberar a emissão dos demais é preciso retirar todos "
                                 "que contenham críticas.\r\rDeseja realizar este procedimento neste instante?")) == Dialogos::Sim) {
        RetirarMarcados(true);
        return;
    }
    // The text is cut by position: five characters for the rental, one skipped, then two for the
    // month and two for the year. For instance 00123-0524 is shown as rental 00123 and month
    // 05/24.
    const QString documento = campo("RM_DOCUMENTONUMERO");
    if (Perguntar(QStringLiteral("Deseja realmente retirar da cobrança o seguinte título:\rSacado: ") + campo("RM_SACADONOME") + u'\r' +
                  QStringLiteral("Locação: ") + documento.left(5) + u'\r' + QStringLiteral("Mês: ") + documento.mid(6, 2) + u'/' +
                  documento.mid(8, 2) + u'?') == Dialogos::Sim)
        removerTituloAtual();
    // The last title may just have left, and commands without a title would have nothing to work
    // on.
    if (CdsRemessaTemp.isEmpty())
        esconderComandos(false);
}

// Withdraws all titles with an error (`vermelho`) or with a warning. The column tested, the
// wording of the messages and the flag cleared at the end all follow from that one argument, so
// they have to change together.
void TFrm_RemessaBanco::RetirarMarcados(bool vermelho)
{
    const QString cor = vermelho ? QStringLiteral("VERMELHO") : QStringLiteral("AMARELO");
    const QString coluna = vermelho ? QStringLiteral("RM_ERRO") : QStringLiteral("RM_MENSAGEM");
    const bool confirmado =
        Perguntar(QStringLiteral("Deseja realmente retirar da cobrança os títulos com crítica marcados em %1?").arg(cor)) == Dialogos::Sim;
    if (confirmado) {
        CdsRemessaTemp.first();
        while (!CdsRemessaTemp.eof()) {
            // Advances only past a title that is kept. After a removal the loop tests the row that
            // has become current, because another step there would skip a title.
            if (CdsRemessaTemp.field(coluna).asString().trimmed().isEmpty())
                CdsRemessaTemp.next();
            else
                removerTituloAtual();
        }
        CdsRemessaTemp.first();
        tituloMudou();
        Dialogos::MessageBox(QStringLiteral("Títulos com crítica em %1 retirados com sucesso.").arg(cor), Dialogos::TituloAplicacao(),
                             Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
        (vermelho ? m_montagem.ExisteErro : m_montagem.ExisteAviso) = false;
    }
    // An emptied list is handled even when the user declined. Generation is reopened only after
    // the red titles were withdrawn, since the yellow ones had not closed it.
    if (CdsRemessaTemp.isEmpty())
        esconderComandos(true);
    else if (confirmado && vermelho)
        habilitarGeracao();
}

// Takes the user from a criticism to the record where it can be corrected, then updates the title
// and decides again whether generation may open. The kind of criticism chooses the window, and the
// rental's own settings choose the record.
void TFrm_RemessaBanco::BtnAjustarClick()
{
    if (campo("RM_LOCACAO").trimmed().isEmpty()) {
        Dialogos::MessageBox(QStringLiteral("Selecione um título para ser ajustado!"), QStringLiteral("\" Atenção \""), Dialogos::MB_OK);
        return;
    }
    // Recorded before the rights are tested, so it holds the kind last looked at even when the
    // user may not open the registers.
    UltimaCritica = TipoCritica(campo("RM_ERRO"));
    if (DireitosUsuario::Flag(QStringLiteral("US_CADIMOVEIS")) == u"N")
        return;
    // Kinds that no register can correct, such as the document's number, value and dates; the user
    // gets the criticism as text instead of a window.
    static const QStringList SemCadastro = {QString(), QStringLiteral("NUMERO-DOC"), QStringLiteral("VALOR"), QStringLiteral("DATA-DOC"),
                                            QStringLiteral("DATA-VENC")};
    if (SemCadastro.contains(UltimaCritica)) {
        Dialogos::MessageBox(QStringLiteral("Desculpe, este título está correto para emissão ou a crítica informada não corresponde a ajustes "
                                            "nos dados de cadastro da locação.\r\rCritica: ") +
                                 campo("RM_ERRO") + QStringLiteral("\r\r") + QStringLiteral("Info: ") + campo("RM_MENSAGEM"),
                             QStringLiteral("Aviso"), Dialogos::MB_OK);
        return;
    }
    const int locacao = CdsRemessaTemp.field(QStringLiteral("RM_LOCACAO")).asInteger();
    // Reads one column of the title's rental. A column name cannot be a bound parameter, so it is
    // put into the text, and callers must pass fixed names, never user input. A missing rental
    // gives an empty string.
    const auto ler = [this, locacao](const char *coluna) {
        SqlQuery q(m_db);
        q.setSql(QStringLiteral("select %1 from LOCACOES where LO_CODIGO = :PLOCACAO").arg(QString::fromLatin1(coluna)));
        q.setParam(QStringLiteral("PLOCACAO"), locacao);
        q.open();
        return q.eof() ? QString() : q.value(0).toString().trimmed();
    };
    // Name and document problems are corrected in the client register, on the record named by the
    // rental's LO_LOCATARIO; with that column empty no window opens.
    if (QStringList{QStringLiteral("NOME"), QStringLiteral("DOCUMENTO"), QStringLiteral("CPF"), QStringLiteral("CNPJ")}.contains(UltimaCritica)) {
        const QString locatario = ler("LO_LOCATARIO");
        if (!locatario.isEmpty())
            AbrirRegistroModal(this, QStringLiteral("TFrm_Cad_Clientes"), locatario);
    } else if (QStringList{QStringLiteral("ENDERECO"), QStringLiteral("CEP"), QStringLiteral("UF"), QStringLiteral("CIDADE")}.contains(UltimaCritica)) {
        // An address the registry could not show still refreshes the title.
        try {
            const QString envio = ler("LO_ENVIOCORR").toUpper();
            if (envio == u"L")
                AbrirRegistroModal(this, QStringLiteral("TFrm_Cad_Clientes"), ler("LO_LOCATARIO"));
            else if (envio == u"I")
                AbrirRegistroModal(this, QStringLiteral("TFrm_Cad_Imoveis"), ler("LO_IMOVEL"));
            else if (envio == u"O")
                AbrirRegistroModal(this, QStringLiteral("TFrm_Cad_Locacoes"), QString::number(locacao));
        } catch (const std::exception &) {
        }
    }
    // Reached whether or not a window was opened. It has to come before the scan below, which
    // reads the criticisms as this update leaves them.
    m_montagem.AtualizarSacadoTitulo();
    tituloMudou();
    // Looks at the whole list, not just the title adjusted: one title still in error is enough to
    // keep generation closed. The scan stops at the first one found.
    bool vermelhos = false;
    for (int i = 0; i < CdsRemessaTemp.recordCount() && !vermelhos; ++i) {
        ds::DataSet::LeituraLinha linha(CdsRemessaTemp, i);
        vermelhos = !CdsRemessaTemp.field(QStringLiteral("RM_ERRO")).asString().isEmpty();
    }
    if (vermelhos) {
        bloquearGeracao();
    } else {
        const bool rotina = bool(RotinaProcessarTitulos());
        BtnGerar->setEnabled(rotina && !somenteConsulta() && !contaDoProvedor());
        BtnGerarTitulos->setEnabled(rotina && !somenteConsulta());
        BtnOpcoes->setVisible(!somenteConsulta());
    }
}

// Opens the bank settings through the window registry, so this screen needs only the registered
// name. With no factory under that name it does nothing, and MontarTitulos already leaves the
// button disabled then.
void TFrm_RemessaBanco::btnNossoNumeroClick()
{
    const RegistroJanelas::Fabrica fabrica = RegistroJanelas::Principal().FabricaDe(JanelaConfiguracoesBancarias);
    if (!fabrica)
        return;
    // The configuration window frees itself on closing.
    QPointer<QWidget> janela = fabrica(this);
    if (auto *dialogo = qobject_cast<QDialog *>(janela.data()))
        dialogo->exec();
    // If the window has already freed itself the guarded pointer is null and the delete does
    // nothing; if it is still there, it is released here.
    delete janela.data();
    mostrarNumeroArquivo();
}

// The next file number of the current title's account, as stored now: each
// account counts its own files, and a run or the settings may have moved it.
void TFrm_RemessaBanco::mostrarNumeroArquivo()
{
    bool numero = false;
    // `numero` tells a real account from text that is not a number. In that case, or with no
    // titles, the box is emptied and no setting is read.
    const int conta = campo("RM_CONTACOBRANCA").toInt(&numero);
    EdtNumeroArquivo->setText(CdsRemessaTemp.isEmpty() || !numero
                                  ? QString()
                                  : ContaCobranca::LerConfiguracao(m_db, conta, QStringLiteral("COBRANCANUMARQ")).toString());
}

// Built from the executable's folder, so the result does not depend on the current directory of
// the process.
QString TFrm_RemessaBanco::ArquivoCriticas()
{
    return Instalacao::PastaExecutavel() + QStringLiteral("/Cobranca/CRITICASREMESSA.TXT");
}

// Works as a switch. With the memo visible it hides it and stops; otherwise it writes the
// criticisms to the file and shows the same lines over the window, so each opening exports the
// list as it stands then.
void TFrm_RemessaBanco::BtnExportarClick()
{
    if (MemoCriticas->isVisible()) {
        MemoCriticas->hide();
        BtnExportar->setText(QStringLiteral("&Visualizar Críticas..."));
        return;
    }
    // QSaveFile does not create folders, so the first export would fail without this.
    QDir().mkpath(QFileInfo(ArquivoCriticas()).absolutePath());
    QStringList linhas;
    auto &d = CdsRemessaTemp;
    // Reads by row index. A title with an error and a warning yields two lines, one without
    // criticism yields none, and spaces alone are ignored.
    for (int i = 0; i < d.recordCount(); ++i) {
        ds::DataSet::LeituraLinha linha(d, i);
        const QString nome = d.field(QStringLiteral("RM_SACADONOME")).asString();
        const QString erro = d.field(QStringLiteral("RM_ERRO")).asString();
        const QString mensagem = d.field(QStringLiteral("RM_MENSAGEM")).asString();
        const QString documento = d.field(QStringLiteral("RM_DOCUMENTONUMERO")).asString();
        if (!erro.trimmed().isEmpty())
            linhas << QStringLiteral("Erro Crítico: ") + nome + QStringLiteral(" -> ") + erro;
        if (!mensagem.trimmed().isEmpty())
            linhas << QStringLiteral("Aviso: ") + nome + QStringLiteral(" - Locação ") + documento.left(5) + QStringLiteral(" - Mês ") +
                          documento.mid(6, 2) + u'/' + documento.mid(8, 2) + QStringLiteral(" -> ") + mensagem;
    }
    // Written whole under a temporary name, then put in place.
    QSaveFile arquivo(ArquivoCriticas());
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Text))
        throw std::runtime_error(("Não foi possível criar o arquivo " + ArquivoCriticas() + ": " + arquivo.errorString()).toStdString());
    for (const QString &l : linhas)
        arquivo.write(l.toLatin1() + "\r\n");
    // The single writes are not tested because QSaveFile remembers a failed one and makes the
    // commit return false. The previous file is then left as it was.
    if (!arquivo.commit())
        throw std::runtime_error(("Não foi possível gravar o arquivo " + ArquivoCriticas() + ": " + arquivo.errorString()).toStdString());
    MemoCriticas->setPlainText(linhas.join(u'\n'));
    // Covers the whole client area and comes to the front, since no layout places the memo.
    MemoCriticas->setGeometry(rect());
    MemoCriticas->raise();
    MemoCriticas->show();
    Dialogos::MessageDlg(QStringLiteral("Críticas exportadas com sucesso. Exportado para o arquivo \"CRITICASREMESSA.TXT\" na pasta \"Cobranca\""),
                         Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
    // Must follow the raising of the memo; otherwise the memo would cover the button that closes
    // it.
    BtnExportar->raise();
    BtnExportar->setText(QStringLiteral("&Fechar Críticas"));
}

// The criticisms memo fills the window whatever its size; the button that
// hides it stays on top.
void TFrm_RemessaBanco::resizeEvent(QResizeEvent *evento)
{
    QDialog::resizeEvent(evento);
    // A hidden memo can wait, as its geometry is set when it is shown. The resize in criarJanela
    // comes before the memo exists, but Qt holds back the resize event of a hidden window until it
    // is shown.
    if (MemoCriticas->isVisible())
        MemoCriticas->setGeometry(rect());
}

// Single gate for leaving the window, used by closeEvent and reject. The question appears only
// while BtnGerar is both enabled and not hidden, so a finished run, a blocked list or a
// consultation-only user leaves without it.
bool TFrm_RemessaBanco::podeFechar()
{
    if (m_fechando)
        return true;
    // Nothing left to generate once the command is gone with the titles.
    if (BtnGerar->isEnabled() && !BtnGerar->isHidden() &&
        Perguntar(QStringLiteral("Para conclusão do procedimento você deve gerar os títulos ou a remessa.\r\rTem certeza de que deseja sair sem gerar?")) !=
            Dialogos::Sim)
        return false;
    // QDialog::closeEvent calls reject on a visible dialog, which comes back here. The flag
    // answers that second call, so the user is asked once; a refusal returns earlier and leaves it
    // unset.
    m_fechando = true;
    return true;
}

void TFrm_RemessaBanco::closeEvent(QCloseEvent *evento)
{
    if (!podeFechar()) {
        // An ignored event keeps the window open, with the titles as they were.
        evento->ignore();
        return;
    }
    QDialog::closeEvent(evento);
}

// Escape arrives here directly without a close event, so the same question has to be asked on this
// path too.
void TFrm_RemessaBanco::reject()
{
    if (podeFechar())
        QDialog::reject();
}
