/*
 * Builds the application's main window and runs its session from first show to close. The
 * constructor lays out the widgets, hooks callbacks into the shared data module, loads the
 * background picture and adapts captions to the configured business. The first show queues
 * FormShow, which starts the connection monitor, settles the login and only then fills the status
 * panels and restores the menu. Hooks held by Ganchos() let other code add actions, user fields,
 * the closing check and reminders. Many remaining methods just forward to free functions or to
 * m_contaCobranca. closeEvent undoes the session in order, and can refuse at two points.
 */
#include "shell/UPrincipal.h"

#include "common/library/ArquivosIni.h"
#include "common/library/Instalacao.h"
#include "common/data/AvisoCorretores.h"
#include "common/data/ClienteInteressado.h"
#include "common/data/ExclusaoSite.h"
#include "common/data/OfertaImoveisMes.h"
#include "common/data/Participacoes.h"
#include "common/data/StatusImovel.h"
#include "common/data/TaxaAdministracao.h"
#include "common/data/UDM.h"
#include "common/library/Utilitarios.h"
#include "platform/core/Dinheiro.h"
#include "platform/core/FormatosProcesso.h"
#include "platform/core/Relogio.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/AreaTrabalho.h"
#include "platform/ui/Dialogos.h"
#include "shell/AcoesPrincipal.h"
#include "shell/ThreadConnection_ClientController.h"
#include "shell/UCad_Carregando.h"
#include "shell/UIniciar.h"
#include "common/forms/Uprocessando.h"

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QPainter>
#include <QScopeGuard>
#include <QStatusTipEvent>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

TFrm_Principal *Frm_Principal = nullptr;

// The static is created on the first call, so hooks can be filled in whatever the start-up order
// of the other units. The reference returned is to that one object, and this window tests each
// hook before it calls it, so a hook left unset just skips its step.
GanchosPrincipal &Ganchos()
{
    static GanchosPrincipal g;
    return g;
}

QString PaginaProduto()
{
    return QStringLiteral("https://www.velquora.com.br/sistema");
}

namespace {

const QString TituloSistema = QStringLiteral("Velq - Sistema de Controle de Imobiliárias");
// These two texts are the values of EstadoMenu. The click handler and closeEvent compare against
// them, so the menu state must be written with these same constants.
const QString Aberto = QStringLiteral("ABERTO");
const QString Fechado = QStringLiteral("FECHADO");
// The audit trail keeps this many days.
constexpr int DiasLog = 455;

// The MDI area with the background picture drawn in the middle, scaled to fit.
class AreaMdi : public QMdiArea
{
public:
    using QMdiArea::QMdiArea;

    void definirImagem(const QImage &imagem)
    {
        m_imagem = imagem;
        viewport()->update();
    }

protected:
    // The base class paints the background first and the picture goes over it; the other way round
    // the background would cover it. The painter opens on the viewport because that is the widget
    // a scroll area really draws on.
    void paintEvent(QPaintEvent *evento) override
    {
        QMdiArea::paintEvent(evento);
        if (m_imagem.isNull())
            return;
        QPainter pintor(viewport());
        // The picture grows or shrinks until one side fits, keeping its shape. An 800x600 picture
        // in a 1600x900 viewport becomes 1200x900 and is then centred, so it starts at x = 200
        // with bare background on both sides.
        QRect area(QPoint(), m_imagem.size().scaled(viewport()->size(), Qt::KeepAspectRatio));
        area.moveCenter(viewport()->rect().center());
        pintor.drawImage(area, m_imagem);
    }

private:
    QImage m_imagem;
};

// The splash window may not exist, for instance when this window is built without it; the step
// text is then dropped.
void passo(const QString &texto)
{
    if (FrmIniciar)
        FrmIniciar->Informar(texto);
}

QString lerConfig(const QString &chave)
{
    return LerIniSistema(QStringLiteral("CONFIG"), chave);
}

// LerGravarIniSistema hands a value back through its last argument, which has no use when writing.
void gravarIni(const QString &secao, const QString &chave, const QString &valor)
{
    QString naoUsado;
    LerGravarIniSistema(QStringLiteral("GRAVA"), secao, chave, valor, naoUsado);
}

// The tip is set twice because the status tip is what TFrm_Principal::event picks up and shows in
// the last status panel, while the tool tip floats by the mouse.
void definirHint(QWidget *w, const QString &dica)
{
    w->setToolTip(dica);
    w->setStatusTip(dica);
}

QLabel *painelStatus(const QString &texto, int largura, QWidget *pai)
{
    auto *painel = new QLabel(texto, pai);
    // The widths were made for a small sans-serif face.
    painel->setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    painel->setFixedWidth(largura);
    painel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return painel;
}

} // namespace

// The data module is held by reference and captured by reference in the callbacks, so it must
// outlive this window. m_contaCobranca gets a function that returns the connection, not a
// connection fixed at construction time.
TFrm_Principal::TFrm_Principal(TDM &dm, QWidget *parent)
    : QMainWindow(parent)
    , m_dm(dm)
    , m_contaCobranca([&dm] { return dm.SQLConnect(); })
{
    Frm_Principal = this;
    setObjectName(QStringLiteral("Frm_Principal"));
    // This has to come before the rest of the constructor: the busy panel, the background area and
    // the version label used below are created here.
    montarJanela();
    // The table rules' routines work on the data module alone.
    m_dm.AtualizarStatusImovel = [&dm](int imovel) { ::AtualizarStatusImovel(dm.SQLConnect(), QString::number(imovel)); };
    // The leading :: is needed in these callbacks and in the forwarding methods further down. The
    // class has members with the same names, which would hide the free functions and fail to
    // compile with these arguments.
    m_dm.AvisarCorretoresNovoImovel = [&dm](const QString &imovel) { ::AvisarCorretoresNovoImovel(dm.SQLConnect(), imovel); };
    m_dm.AtualizarInteressadoPeloCliente = [&dm](const QString &cliente) { ::AtualizarInteressadoPeloCliente(dm.SQLConnect(), cliente); };
    // This callback and MostrarCarregando capture the window itself, unlike the three above, so
    // the destructor has to clear them.
    m_dm.ApplicationEvents1.OcultarPainelBusca = [this] { pnBuscandoRegistros->hide(); };
    m_dm.MostrarCarregando = [this] { MostrarCarregando(100); };
    // The file choice sits in a replaceable function, so Nova1Click can run with another source of
    // file names. An empty result stands for a cancelled dialog.
    EscolherImagem = [this] {
        return QFileDialog::getOpenFileName(this, QString(), QString(),
                                            QStringLiteral("Imagens (*.jpg *.jpeg *.png *.bmp *.gif)"));
    };

    CentralizarPainelBusca();
    passo(QStringLiteral("Verificando configurações de versão..."));
    setWindowTitle(TituloSistema);
    if (!configuracao("CF_NOMEIMOB").isEmpty())
        setWindowTitle(windowTitle() + QStringLiteral(" - ") + configuracao("CF_NOMEIMOB"));
    PendenciaAberta = false;
    OrigemLembretes = QStringLiteral("INICIAR");
    excluirLogAntigo();

    passo(QStringLiteral("Verificando configurações do windows..."));
    InteressadoAbrir.clear();
    FormatosProcesso::Definir();

    passo(QStringLiteral("Preparando área de trabalho..."));
    carregarImagemFundo();
    CadastroModal = false;

    passo(QStringLiteral("Carregando telas..."));
    // The actions must exist before aplicarOutrosRamos runs below, because it finds them by object
    // name and silently passes over those it cannot find.
    if (Ganchos().MontarAcoes)
        Ganchos().MontarAcoes(*this);
    NomeImovel = QStringLiteral("Imóvel");
    NomeImoveis = QStringLiteral("Imóveis");
    // Only an exact "S" replaces the default names. The names are set before the call because
    // aplicarOutrosRamos builds its captions from them.
    if (configuracao("CF_OUTROSRAMOS") == QStringLiteral("S")) {
        NomeImovel = configuracao("CF_OUTROSRAMOS_NOME");
        NomeImoveis = configuracao("CF_OUTROSRAMOS_NOMEPLURAL");
        aplicarOutrosRamos();
    }
    pnVersao->setText(QStringLiteral("Versão Atual: ") + VersaoPrograma());
}

TFrm_Principal::~TFrm_Principal()
{
    // The data module goes on living after the window, and these two callbacks would then reach a
    // destroyed object. The callbacks that captured only the data module stay in place, as they do
    // not depend on the window.
    m_dm.ApplicationEvents1.OcultarPainelBusca = nullptr;
    m_dm.MostrarCarregando = nullptr;
    // The global pointer is cleared only if it still points here, so destroying an older window
    // does not wipe the pointer to a newer one.
    if (Frm_Principal == this)
        Frm_Principal = nullptr;
}

void TFrm_Principal::montarJanela()
{
    setWindowTitle(TituloSistema);
    auto *area = new AreaMdi(this);
    MdiArea = area;
    MdiArea->setBackground(palette().brush(QPalette::Dark));

    // The menu toggle at the top-left corner of the menu bar.
    btnMenu = new QWidget(this);
    btnMenu->setObjectName(QStringLiteral("btnMenu"));
    btnMenu->setCursor(Qt::PointingHandCursor);
    imgMenu_Exibir = new QLabel(btnMenu);
    imgMenu_Exibir->setPixmap(style()->standardIcon(QStyle::SP_ArrowUp).pixmap(16, 16));
    imgMenu_Ocultar = new QLabel(btnMenu);
    imgMenu_Ocultar->setPixmap(style()->standardIcon(QStyle::SP_ArrowDown).pixmap(16, 16));
    imgMenu_Ocultar->hide();
    auto *Label1 = new QLabel(QStringLiteral("MENU"), btnMenu);
    QFont negrito = Label1->font();
    negrito.setBold(true);
    Label1->setFont(negrito);
    auto *layoutMenu = new QHBoxLayout(btnMenu);
    layoutMenu->setContentsMargins(6, 0, 10, 0);
    layoutMenu->addWidget(imgMenu_Exibir);
    layoutMenu->addWidget(imgMenu_Ocultar);
    layoutMenu->addWidget(Label1);
    // btnMenu is a plain widget with no click signal, so eventFilter watches its mouse releases.
    // Clicks on the arrows or the text arrive there too, since labels pass mouse events on to
    // their parent.
    btnMenu->installEventFilter(this);
    menuBar()->setObjectName(QStringLiteral("MainMenu1"));
    menuBar()->setCornerWidget(btnMenu, Qt::TopLeftCorner);

    // Two rows: the large buttons and the shortcuts.
    pnMenuSuperior = new QWidget(this);
    pnMenuSuperior->setObjectName(QStringLiteral("pnMenuSuperior"));
    ToolBar1 = new QToolBar(QStringLiteral("ToolBar1"), pnMenuSuperior);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ToolBar1->setIconSize(QSize(32, 32));
    pnAtalhosSuperior = new QToolBar(QStringLiteral("pnAtalhosSuperior"), pnMenuSuperior);
    pnAtalhosSuperior->setObjectName(QStringLiteral("pnAtalhosSuperior"));
    pnAtalhosSuperior->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto *layoutSuperior = new QVBoxLayout(pnMenuSuperior);
    layoutSuperior->setContentsMargins(0, 0, 0, 0);
    layoutSuperior->setSpacing(0);
    layoutSuperior->addWidget(ToolBar1);
    layoutSuperior->addWidget(pnAtalhosSuperior);

    // Bottom: the status bar and the version and site panels.
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *statusBar = new QWidget(Panel1);
    statusBar->setObjectName(QStringLiteral("PnlStatus"));

    auto *layoutStatus = new QHBoxLayout(statusBar);
    layoutStatus->setContentsMargins(0, 0, 0, 0);
    layoutStatus->setSpacing(2);
    // The position in this list is the index into PnlStatus used elsewhere: 0 for the user, 1 for
    // the date, 5 for the server, 6 for the local address and 7 for tips. Inserting or moving an
    // entry means changing those indexes as well.
    const std::array<std::pair<QString, int>, 8> paineis = {{
        {QStringLiteral("Usuário: "), 150},
        {QStringLiteral("Data"), 70},
        {QStringLiteral("NUM"), 40},
        {QStringLiteral("CAPS"), 45},
        {QStringLiteral("INS"), 30},
        {QStringLiteral("Server: "), 220},
        {QStringLiteral("Local: "), 220},
        {TituloSistema, 450},
    }};
    for (size_t i = 0; i < paineis.size(); ++i) {
        PnlStatus[i] = painelStatus(paineis[i].first, paineis[i].second, statusBar);
        layoutStatus->addWidget(PnlStatus[i]);
    }
    layoutStatus->addStretch();
    pnSiteSistema = new QLabel(QStringLiteral("www.velquora.com.br"), Panel1);
    pnSiteSistema->setObjectName(QStringLiteral("pnSiteSistema"));
    pnSiteSistema->setCursor(Qt::PointingHandCursor);
    pnSiteSistema->installEventFilter(this);
    pnVersao = new QLabel(Panel1);
    pnVersao->setObjectName(QStringLiteral("pnVersao"));
    definirHint(pnVersao, QStringLiteral("Abrir Atualizações..."));
    for (QLabel *link : {pnSiteSistema, pnVersao}) {
        // A label does not repaint by itself when the mouse enters or leaves. This attribute makes
        // it do so, which the :hover rules below need to take effect.
        link->setAttribute(Qt::WA_Hover);
        link->setMargin(3);
    }
    Panel1->setStyleSheet(QStringLiteral(
        "#pnSiteSistema, #pnVersao { font-weight: bold; color: black; }"
        "#pnSiteSistema:hover { background: white; color: blue; text-decoration: underline; }"
        "#pnVersao:hover { background: white; color: red; }"));
    auto *pnBottom = new QHBoxLayout;
    pnBottom->addWidget(pnSiteSistema);
    pnBottom->addStretch();
    pnBottom->addWidget(pnVersao);
    auto *layoutPanel1 = new QVBoxLayout(Panel1);
    layoutPanel1->setContentsMargins(2, 0, 2, 2);
    layoutPanel1->setSpacing(0);
    layoutPanel1->addWidget(statusBar);
    layoutPanel1->addLayout(pnBottom);

    auto *centro = new QWidget(this);
    auto *layout = new QVBoxLayout(centro);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pnMenuSuperior);
    // The stretch of 1 gives the MDI area all the spare height; the rows above and below keep
    // their own, and when they are hidden the area takes their space.
    layout->addWidget(MdiArea, 1);
    layout->addWidget(Panel1);
    setCentralWidget(centro);

    // The busy panel shown while a heavy window opens.
    pnBuscandoRegistros = new QWidget(this);
    pnBuscandoRegistros->setObjectName(QStringLiteral("pnBuscandoRegistros"));
    pnBuscandoRegistros->setAttribute(Qt::WA_StyledBackground);
    pnBuscandoRegistros->setStyleSheet(QStringLiteral(
        "#pnBuscandoRegistros { background: white; border: 1px solid black; }"
        "#pnBuscandoRegistrosInterior { background: #c00000; color: white; font-weight: bold; }"));
    pnBuscandoRegistrosInterior = new QLabel(pnBuscandoRegistros);
    pnBuscandoRegistrosInterior->setObjectName(QStringLiteral("pnBuscandoRegistrosInterior"));
    pnBuscandoRegistrosInterior->setAlignment(Qt::AlignCenter);
    auto *lbNomeConexaoBanco = new QLabel(QStringLiteral("CONSULTANDO BANCO DE DADOS"), pnBuscandoRegistros);
    lbNomeConexaoBanco->setAlignment(Qt::AlignCenter);
    auto *layoutBusca = new QVBoxLayout(pnBuscandoRegistros);
    layoutBusca->addWidget(pnBuscandoRegistrosInterior, 1);
    layoutBusca->addWidget(lbNomeConexaoBanco);
    pnBuscandoRegistros->resize(420, 80);
    pnBuscandoRegistros->hide();

    resize(1024, 700);
    setWindowState(Qt::WindowMaximized);
}

QString TFrm_Principal::configuracao(const char *campo) const
{
    return m_dm.cds_configuracoes.field(QString::fromLatin1(campo)).asString();
}

// Audit rows older than the kept period go at every start; a row of exactly
// that age stays.
void TFrm_Principal::excluirLogAntigo()
{
    // With 455 days kept, a row dated 456 days ago is before the limit and goes, while one dated
    // 455 days ago equals the limit and fails the strict comparison.
    const QDate limite = Relogio::Hoje().addDays(-DiasLog);
    SqlQuery QrAuxiliar(m_dm.SQLConnect());
    QrAuxiliar.setSql(QStringLiteral("DELETE FROM LOG WHERE DATA_ALTERACAO < :DATA"));
    QrAuxiliar.setParam(QStringLiteral("DATA"), limite);
    QrAuxiliar.execSql();
}

// A saved path wins. Only when none is saved and FUNDO.JPG lies beside the program is that file
// taken, and its path is saved so that later starts read it as an ordinary choice. The "0" written
// by LimparImagem2Click is not empty, so it blocks this fallback.
void TFrm_Principal::carregarImagemFundo()
{
    QString imagem = lerConfig(QStringLiteral("BitmapFundo"));
    const QString fundo = Instalacao::PastaExecutavel() + QStringLiteral("/FUNDO.JPG");
    if (imagem.isEmpty() && QFileInfo::exists(fundo)) {
        imagem = fundo;
        gravarIni(QStringLiteral("CONFIG"), QStringLiteral("BitmapFundo"), imagem);
    }
    definirImagem(imagem);
}

// A file that cannot be loaded leaves the area empty, without a message.
void TFrm_Principal::definirImagem(const QString &arquivo)
{
    QImageReader leitor(arquivo);
    const QImage imagem = arquivo.isEmpty() ? QImage() : leitor.read();
    // ImagemFundo names the picture really on display: it stays empty when the file could not be
    // read, even though a path was given.
    ImagemFundo = imagem.isNull() ? QString() : arquivo;
    // The cast relies on montarJanela having put an AreaMdi in MdiArea; another kind of MDI area
    // there would make it invalid.
    static_cast<AreaMdi *>(MdiArea)->definirImagem(imagem);
}

void TFrm_Principal::Nova1Click()
{
    const QString arquivo = EscolherImagem();
    if (arquivo.isEmpty())
        return;
    definirImagem(arquivo);
    gravarIni(QStringLiteral("CONFIG"), QStringLiteral("BitmapFundo"), arquivo);
}

// Saving "0" instead of an empty text keeps the area bare at the next start. An empty setting
// would let carregarImagemFundo bring FUNDO.JPG back, whereas "0" is taken as a file name that
// does not load.
void TFrm_Principal::LimparImagem2Click()
{
    definirImagem(QString());
    gravarIni(QStringLiteral("CONFIG"), QStringLiteral("BitmapFundo"), QStringLiteral("0"));
}

// Captions for an agency that rents something other than real estate; with a
// "BOX" business the owner-side features go too. The actions are found by
// their names; one the action list does not have is left alone.
void TFrm_Principal::aplicarOutrosRamos()
{
    // An action is looked for before a button, because a tool button made from an action takes its
    // text from it and would lose a caption set on the button alone.
    const auto legenda = [this](const char *nome, const QString &texto) {
        const QString objeto = QString::fromLatin1(nome);
        if (auto *acao = findChild<QAction *>(objeto))
            acao->setText(texto);
        else if (auto *botao = findChild<QAbstractButton *>(objeto))
            botao->setText(texto);
    };
    const auto desabilitar = [this](const char *nome) { DesabilitarAcao(*this, QString::fromLatin1(nome)); };
    const auto ocultar = [this](const char *nome) {
        const QString objeto = QString::fromLatin1(nome);
        if (auto *acao = findChild<QAction *>(objeto))
            acao->setVisible(false);
        else if (auto *botao = findChild<QWidget *>(objeto))
            botao->hide();
    };
    // With the plural name "Boxes" this reads "Boxes - Cadastro". The & in the BtnOferta caption
    // marks the shortcut letter, giving Alt+D.
    legenda("Cad_Imoveis", NomeImoveis + QStringLiteral(" - Cadastro"));
    legenda("Arq_Imoveis", NomeImoveis + QStringLiteral("..."));
    legenda("BtnOferta", NomeImoveis + QStringLiteral(" &disponíveis"));
    legenda("Gra_ImoveisPercentual", QStringLiteral("Situação dos ") + NomeImoveis);
    desabilitar("Cad_Vendas");
    desabilitar("Op_Dimob");
    // The comparison ignores case, so "Box" counts too. Any other business stops here, with the
    // captions changed and the two actions above disabled, but with its owner-side features kept.
    if (NomeImovel.toUpper() != QStringLiteral("BOX"))
        return;
    legenda("Op_Recibo", QStringLiteral("Receber Aluguel..."));
    ocultar("TBLancProp");
    ocultar("TBQuitProp");
    desabilitar("LancamentoPropietario");
    desabilitar("EstornaQuitacaoProprietario");
    legenda("Rel_IMovies", NomeImoveis + QStringLiteral("..."));
}

void TFrm_Principal::ExibirMenu()
{
    mostrarPainelMenu(true);
}

void TFrm_Principal::OcultarMenu()
{
    mostrarPainelMenu(false);
}

// The one place that changes the menu state, so text, panels, arrows and tips stay in step.
// Closing hides Panel1 as well, and with it the status panels and the version and site labels. The
// opposite arrow is shown in each state, and the tip announces what the next click will do.
void TFrm_Principal::mostrarPainelMenu(bool aberto)
{
    EstadoMenu = aberto ? Aberto : Fechado;
    pnMenuSuperior->setVisible(aberto);
    Panel1->setVisible(aberto);
    imgMenu_Exibir->setVisible(aberto);
    imgMenu_Ocultar->setVisible(!aberto);
    const QString dica = aberto ? QStringLiteral("OCULTAR MENU DO SISTEMA...") : QStringLiteral("EXIBIR MENU DO SISTEMA...");
    // The cast gives both items of the list the same pointer type, without which the loop's list
    // has no type to deduce.
    for (QWidget *w : {static_cast<QWidget *>(aberto ? imgMenu_Exibir : imgMenu_Ocultar), btnMenu})
        definirHint(w, dica);
}

// The panel is a child of the window, so only the window's size counts, not its place on the
// screen. For a 1024x700 frame and the 420x80 panel, x is 512 - 210 - 6 = 296 and y is 350 - 40 -
// 2 = 308.
void TFrm_Principal::CentralizarPainelBusca()
{
    const QRect janela = frameGeometry();
    pnBuscandoRegistros->move(qRound(janela.width() / 2.0 - pnBuscandoRegistros->width() / 2.0) - 6,
                              qRound(janela.height() / 2.0 - pnBuscandoRegistros->height() / 2.0) - 2);
}

// The tip replaces whatever the panel held, including the system title it starts with. An empty
// tip therefore leaves the panel blank.
void TFrm_Principal::MostrarDica(const QString &dica)
{
    PnlStatus[7]->setText(dica);
}

void TFrm_Principal::ExecutarTarefaProcessando(const QString &tarefa, QWidget *controle, QWidget *imagem)
{
    TFrm_processando::ExecutarTarefa(this, tarefa, controle, imagem);
}

void TFrm_Principal::MostrarCarregando(int milissegundos)
{
    Tfrm_Cad_Carregando::Mostrar(milissegundos, this);
}

Currency TFrm_Principal::TaxaAdministracaoLocacao(const QString &Locacao, bool Calcular) const
{
    return ::TaxaAdministracaoLocacao(m_dm, Locacao, Calcular);
}

// The billing calls share the one m_contaCobranca object. This call names the rental, while
// ValorConfiguracaoCobranca passes just a field name; GravarConfiguracaoCobranca names its rental
// itself.
bool TFrm_Principal::CarregarConfiguracaoCobranca(const QString &Locacao)
{
    return m_contaCobranca.CarregarConfiguracaoCobranca(Locacao);
}

QVariant TFrm_Principal::ValorConfiguracaoCobranca(const QString &Campo) const
{
    return m_contaCobranca.ValorConfiguracaoCobranca(Campo);
}

void TFrm_Principal::GravarConfiguracaoCobranca(const QString &Locacao, const QString &Campo, const QString &Valor) const
{
    m_contaCobranca.GravarConfiguracaoCobranca(Locacao, Campo, Valor);
}

qint64 TFrm_Principal::TomarContadorCobranca(int conta, const QString &Campo) const
{
    return m_contaCobranca.TomarContadorCobranca(conta, Campo);
}

Currency TFrm_Principal::PercentualParticipacaoImovel(const QString &Imovel, const QString &Cliente) const
{
    return ::PercentualParticipacaoImovel(m_dm.SQLConnect(), Imovel, Cliente);
}

Currency TFrm_Principal::PercentualParticipacaoLocacao(const QString &Locacao, const QString &Cliente) const
{
    return ::PercentualParticipacaoLocacao(m_dm.SQLConnect(), Locacao, Cliente);
}

Currency TFrm_Principal::CalcularPercentual(Currency Valor, Currency Percentual)
{
    return ValorDoPercentual(Valor, Percentual);
}

bool TFrm_Principal::LancPrgRepassado(const QString &Tipo, const QString &Codigo, const QString &LancPrg, const QString &MesRef,
                                      const QString &Proprietario) const
{
    return ::LancPrgRepassado(m_dm.SQLConnect(), Tipo, Codigo, LancPrg, MesRef, Proprietario);
}

bool TFrm_Principal::AtualizarStatusImovel(const QString &Imovel) const
{
    return ::AtualizarStatusImovel(m_dm.SQLConnect(), Imovel);
}

void TFrm_Principal::AvisarCorretoresNovoImovel(const QString &Imovel) const
{
    ::AvisarCorretoresNovoImovel(m_dm.SQLConnect(), Imovel);
}

void TFrm_Principal::AtualizarInteressadoPeloCliente(const QString &Cliente) const
{
    ::AtualizarInteressadoPeloCliente(m_dm.SQLConnect(), Cliente);
}

void TFrm_Principal::AtualizarClientePeloInteressado(const QString &Interessado) const
{
    ::AtualizarClientePeloInteressado(m_dm.SQLConnect(), Interessado);
}

void TFrm_Principal::IncluirExclusaoSite(const QString &NossoNumero, const QString &Recibo, const QString &Descricao) const
{
    ::IncluirExclusaoSite(m_dm.SQLConnect(), NossoNumero, Recibo, Descricao);
}

void TFrm_Principal::IniciarMonitorConexao()
{
    MonitorConexao = std::make_unique<Connection_controllerClient>(m_dm);
    MonitorConexao->IniciarThreadConexao(m_dm.SQLConnect(), m_dm.Servidor, m_dm.CaminhoBanco);
}

// Does nothing when no monitor runs, so it can be called more than once. A failure while
// signalling is swallowed so that closing the program still reaches the release.
void TFrm_Principal::EncerrarMonitorConexao()
{
    if (!MonitorConexao)
        return;
    try {
        MonitorConexao->SinalizarFechamento();
    } catch (...) {
        // The monitor is released all the same.
    }
    MonitorConexao.reset();
}

// Status tips climb from the child widgets to the window. They end here, in the last panel of the
// custom status row, instead of going on to QMainWindow's own handling.
bool TFrm_Principal::event(QEvent *evento)
{
    if (evento->type() == QEvent::StatusTip) {
        MostrarDica(static_cast<QStatusTipEvent *>(evento)->tip());
        return true;
    }
    return QMainWindow::event(evento);
}

bool TFrm_Principal::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::MouseButtonRelease) {
        if (objeto == btnMenu) {
            if (EstadoMenu == Fechado)
                ExibirMenu();
            else
                OcultarMenu();
            return true;
        }
        if (objeto == pnSiteSistema) {
            AreaTrabalho::Abrir(PaginaProduto());
            return true;
        }
    }
    return QMainWindow::eventFilter(objeto, evento);
}

void TFrm_Principal::showEvent(QShowEvent *evento)
{
    QMainWindow::showEvent(evento);
    // Show events can come again, for example after the window was hidden, but the session must
    // start just once.
    if (m_mostrado)
        return;
    m_mostrado = true;
    // FormShow is queued so that it runs after the show event is over. The login dialog runs its
    // own event loop, which would otherwise start in the middle of showing this window.
    QMetaObject::invokeMethod(this, &TFrm_Principal::FormShow, Qt::QueuedConnection);
}

void TFrm_Principal::resizeEvent(QResizeEvent *evento)
{
    QMainWindow::resizeEvent(evento);
    CentralizarPainelBusca();
}

void TFrm_Principal::FormShow()
{
    IniciarMonitorConexao();
    // A refused login ends here: no panels are filled, no monthly offer is recorded and no
    // reminders appear. The application is asked to end through the data module's callback, if one
    // is set.
    if (!entrarNoSistema()) {
        if (m_dm.EncerrarAplicacao)
            m_dm.EncerrarAplicacao();
        return;
    }
    const QString comunicacaoUsuario = Ganchos().CampoUsuarioLogado
                                           ? Ganchos().CampoUsuarioLogado(QStringLiteral("US_COMUNICACAOINTERNA"))
                                           : QString();
    // A button of a tool row shows and hides through its action.
    if (auto *btnComunicacaoInterna = findChild<QAction *>(QStringLiteral("btnComunicacaoInterna")))
        btnComunicacaoInterna->setVisible(configuracao("CF_UTILIZACOMUNICACAOINTERNA") != QStringLiteral("N")
                                          && comunicacaoUsuario != QStringLiteral("N"));
    // The connection start-up made, which may be a fallback entry of the INI.
    PnlStatus[5]->setText(m_dm.Servidor.trimmed().isEmpty() ? QStringLiteral("Embarcado: ") + m_dm.CaminhoBanco
                                                            : QStringLiteral("Server: ") + m_dm.Servidor + u':' + m_dm.CaminhoBanco);
    PnlStatus[6]->setText(QStringLiteral("Local: ") + IPLocal());
    GravarOfertaImoveisMes(m_dm.SQLConnect());
    // Reads back what closeEvent saved. With nothing saved the default "N" starts the menu closed,
    // and any value other than "N" opens it.
    if (LerIniPersonalizado(QStringLiteral("CONFIGURACAO"), QStringLiteral("PADRAO"), QStringLiteral("MENU_EXIBIR"),
                            QStringLiteral("N"))
        != QStringLiteral("N"))
        ExibirMenu();
    else
        OcultarMenu();
    PnlStatus[1]->setText(FormatosProcesso::DataCurta(Relogio::Hoje()));
    if (Ganchos().VerificarFechamentoSistema)
        Ganchos().VerificarFechamentoSistema(*this);
    if (configuracao("CF_TELAREAJUSTE") != QStringLiteral("N") && Ganchos().MostrarLembretes)
        Ganchos().MostrarLembretes(*this);
}

// With users registered the login decides; with none the program runs
// without a login. The login window is freed either way.
bool TFrm_Principal::entrarNoSistema()
{
    // The guard frees the login window on each way out, after the result of exec has been taken.
    // When users exist but there is no login window, the result is false and entry is refused.
    const auto liberarLogin = qScopeGuard([this] { FrmLogin.reset(); });
    if (!m_dm.cds_usuarios.isEmpty())
        return FrmLogin && FrmLogin->exec() == QDialog::Accepted;
    PnlStatus[0]->setText(QStringLiteral("Nenhum Usuário Cadastrado"));
    SqlQuery::executarDireto(m_dm.SQLConnect(), QStringLiteral("EXECUTE PROCEDURE SET_CONTEXTO ('nenhum usuario cadastrado', 1)"));
    return true;
}

void TFrm_Principal::closeEvent(QCloseEvent *evento)
{
    // Each child window asks about its own pending work; one that stays open
    // keeps the program open.
    MdiArea->closeAllSubWindows();
    // The windows still listed refused to close, so the exit is called off before anything is
    // saved or disconnected.
    if (!MdiArea->subWindowList().isEmpty()) {
        evento->ignore();
        return;
    }
    QString naoUsado;
    // The menu state is saved before the pending-work check, so it is stored even when that check
    // then keeps the program open.
    LerGravarIniPersonalizado(QStringLiteral("CONFIGURACAO"), QStringLiteral("GRAVA"), QStringLiteral("PADRAO"),
                              QStringLiteral("MENU_EXIBIR"), EstadoMenu == Aberto ? QStringLiteral("S") : QStringLiteral("N"),
                              naoUsado);
    if (PendenciaAberta) {
        Dialogos::MessageBox(QStringLiteral("Impossível Sair.\rPara sair do sistema você deve verificar pendências nas janelas abertas."),
                             QStringLiteral("Erro (Fechar Sistema)"), Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        evento->ignore();
        return;
    }
    // This is a handle to the same named connection, so closing it closes it for all its users. It
    // comes after both refusals, because a window that stayed open would still need the database.
    QSqlDatabase conexao = m_dm.SQLConnect();
    conexao.close();
    EncerrarMonitorConexao();
    evento->accept();
    // Accepting the event closes just this window; quit ends the event loop even if other
    // top-level windows are still open.
    QCoreApplication::quit();
}
