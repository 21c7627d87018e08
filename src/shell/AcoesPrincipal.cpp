/*
 * Turns the action table into the main window's QActions, menus and toolbars, and runs an action
 * by its name. The actions are built first, because the menus and bars look them up in m_acoes.
 * Clicks, toolbar buttons and outside requests meet in Executar, which checks that the action is
 * enabled and permitted, runs its command, and then calls a registered routine or opens a window.
 * What is enabled follows the window registry and is worked out again at each registration, while
 * visibility follows the user's rights. A pick mode flag makes registry windows open modally
 * instead of as child windows.
 */
#include "shell/AcoesPrincipal.h"

#include "common/forms/ExibirModal.h"
#include "common/library/ArquivosIni.h"
#include "common/library/DireitosUsuario.h"
#include "common/library/ExecucaoAcoes.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/DialogosMostrados.h"
#include "shell/CopiaSeguranca.h"
#include "platform/ui/AreaTrabalho.h"
#include "shell/JanelasMdi.h"
#include "shell/UPrincipal.h"

#include <QAction>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QScopeGuard>
#include <QToolBar>

using namespace TabelaAcoes;

namespace {

QString texto(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Kinds of opening that are not listed count as windows, so a new kind without a window must be
// added here and in habilitada.
bool abreJanela(Abertura abertura)
{
    switch (abertura) {
    case Abertura::SemManipulador:
    case Abertura::Rotina:
    case Abertura::Propria:
        return false;
    default:
        return true;
    }
}

// An empty right name means that no right is required, so nothing is denied. The pointer itself
// must not be null.
bool negado(const char *direito)
{
    return *direito && DireitosUsuario::Negado(texto(direito));
}

// Whether the logged user's rights deny the action, and whether they hide it.
bool acessoNegado(const TabelaAcoes::Acao &acao)
{
    // This comes before the switch because Acesso::Manutencao denies everyone who gets past it.
    if (DireitosUsuario::LoginManutencao())
        return false;
    switch (acao.acesso) {
    case Acesso::PorDireito:
        return negado(acao.direito);
    case Acesso::DoisDireitos:
        // Holding either right is enough: the action is denied only when both are. An empty second
        // right therefore leaves the action open to everyone.
        return negado(acao.direito) && negado(acao.direito2);
    case Acesso::RecusaCorretor:
        return DireitosUsuario::Flag(QStringLiteral("US_USUARIOECORRETOR")) == u'S';
    case Acesso::Manutencao:
        return true;
    }
    return false;
}

// An action refused to brokers stays visible and answers with the message in Executar; the other
// denied actions disappear in AplicarDireitos.
bool ocultaQuandoNegada(const TabelaAcoes::Acao &acao)
{
    return acao.acesso != Acesso::RecusaCorretor;
}

// The quality-management folder is made by the agency's consultant; opening
// the window without it only warns.
void AvisarPastaSGQ()
{
    QString pasta;
    PastaSistema(QString(), pasta);
    // The folder name is joined without a separator, so the path from PastaSistema has to end in
    // one.
    if (QDir(pasta + QStringLiteral("SGQ")).exists())
        return;
    Dialogos::MessageBox(QStringLiteral("A padronização para o controle de qualidade ainda não foi criada!\r\r"
                                        "Verifique junto ao consultor e crie a padronização na pasta \"Velquora\\SGQ\"."),
                         QStringLiteral("Atenção!"), Dialogos::MB_ICONINFORMATION);
}

} // namespace

AcoesPrincipal::AcoesPrincipal(QMainWindow *janela, QMdiArea *area, bool &cadastroModal, RegistroJanelas &registro)
    : QObject(janela)
    , m_janela(janela)
    , m_area(area)
    , m_registro(registro)
    , m_cadastroModal(cadastroModal)
{
    criarAcoes();
    criarMenus();
    criarBarras();
    atualizarHabilitacao();
    connect(&m_registro, &RegistroJanelas::registrado, this, &AcoesPrincipal::atualizarHabilitacao);
    // The executor is held outside this object and may be called after it is gone; the QPointer
    // then turns the call into nothing.
    ExecucaoAcoes::DefinirExecutor([principal = QPointer<AcoesPrincipal>(this)](const QString &acao, bool cadastroModal) {
        if (!principal)
            return;
        if (cadastroModal)
            principal->ExecutarCadastroModal(acao);
        else
            principal->Executar(acao);
    });
}

void AcoesPrincipal::criarAcoes()
{
    for (const TabelaAcoes::Acao &def : Acoes()) {
        const QString nome = QString::fromLatin1(def.nome);
        auto *acao = new QAction(texto(def.titulo), m_janela);
        acao->setObjectName(nome);
        // The hint holds a short and a long text split by a bar: "Clientes|Abre os clientes" gives
        // the tooltip "Clientes" and the status text "Abre os clientes". Without a bar both get
        // the whole text.
        if (*def.dica) {
            const QString dica = texto(def.dica);
            acao->setToolTip(dica.section(u'|', 0, 0));
            acao->setStatusTip(dica.section(u'|', -1));
        }
        if (*def.atalho)
            acao->setShortcut(QKeySequence::fromString(QString::fromLatin1(def.atalho)));
        acao->setVisible(def.visivel);
        // Only the name is captured, so Executar checks the rights and the registry as they stand
        // at the click.
        connect(acao, &QAction::triggered, this, [this, nome] { Executar(nome); });
        // Added to the window so that the shortcuts work over every child.
        m_janela->addAction(acao);
        m_acoes.insert(nome, acao);
    }
}

// Creates the missing menus of a path from the top down and remembers each by its full path. For
// "A/B/C" it asks for "A/B", which asks for "A"; that has no slash, so it goes on the menu bar.
// Equal titles under different parents stay separate menus.
QMenu *AcoesPrincipal::menuDoCaminho(const QString &caminho)
{
    if (QMenu *menu = m_menus.value(caminho))
        return menu;
    const qsizetype barra = caminho.lastIndexOf(u'/');
    const QString titulo = caminho.mid(barra + 1);
    QMenu *menu = barra < 0 ? m_janela->menuBar()->addMenu(titulo) : menuDoCaminho(caminho.left(barra))->addMenu(titulo);
    m_menus.insert(caminho, menu);
    return menu;
}

void AcoesPrincipal::criarMenus()
{
    for (const EntradaMenu &entrada : Menus()) {
        const QString nome = texto(entrada.nome);
        // An entry without a path sits directly on the menu bar.
        if (!*entrada.caminho) {
            m_janela->menuBar()->addAction(m_acoes.value(nome));
            continue;
        }
        QMenu *menu = menuDoCaminho(texto(entrada.caminho));
        if (nome == QLatin1String(Separador))
            menu->addSeparator();
        else
            menu->addAction(m_acoes.value(nome));
    }
    for (const TabelaAcoes::Menu &nomeado : MenusNomeados()) {
        // The path must have been created by the loop above, since an unknown one gives a null
        // pointer here. The same holds for the window menu below.
        QMenu *menu = m_menus.value(texto(nomeado.caminho));
        menu->setObjectName(texto(nomeado.nome));
        m_menusNomeados.insert(menu->objectName(), menu);
    }
    QMenu *janelas = m_menus.value(texto(MenuJanelas));
    connect(janelas, &QMenu::aboutToShow, this, [this, janelas] { listarJanelasAbertas(janelas); });
}

// The open child windows follow the window actions, as the platform's window menu lists them.
void AcoesPrincipal::listarJanelasAbertas(QMenu *menu)
{
    // Deleting an action also takes it out of the menu, so the previous list, separator included,
    // is gone before the new one is added.
    qDeleteAll(m_listaJanelas);
    m_listaJanelas.clear();
    const QList<QMdiSubWindow *> abertas = m_area->subWindowList(QMdiArea::CreationOrder);
    if (abertas.isEmpty())
        return;
    m_listaJanelas.append(menu->addSeparator());
    int numero = 0;
    for (QMdiSubWindow *sub : abertas) {
        // The ampersand makes the first digit the access key: the first window, titled "Clientes",
        // is listed as "&1 Clientes".
        QAction *item = menu->addAction(QStringLiteral("&%1 %2").arg(++numero).arg(sub->windowTitle()));
        item->setCheckable(true);
        item->setChecked(sub == m_area->activeSubWindow());
        // The list is only rebuilt when the menu opens, so a listed window may have closed since.
        connect(item, &QAction::triggered, this, [this, sub = QPointer<QMdiSubWindow>(sub)] {
            if (sub)
                m_area->setActiveSubWindow(sub);
        });
        m_listaJanelas.append(item);
    }
}

void AcoesPrincipal::criarBarras()
{
    QToolBar *anterior = nullptr;
    for (const EntradaBarra &entrada : Barras()) {
        const QString nomeBarra = texto(entrada.barra);
        auto *barra = m_janela->findChild<QToolBar *>(nomeBarra);
        if (!barra) {
            // Each bar after the first starts on a new row.
            if (anterior)
                m_janela->addToolBarBreak();
            barra = m_janela->addToolBar(nomeBarra);
            barra->setObjectName(nomeBarra);
            barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
        }
        anterior = barra;
        const QString nome = texto(entrada.nome);
        if (nome == QLatin1String(Separador)) {
            barra->addSeparator();
            continue;
        }
        QAction *acao = m_acoes.value(nome);
        const QString botao = texto(entrada.botao);
        // A button with no name, or with the action's own name, is the action itself and shares
        // its caption and state.
        barra->addAction(botao.isEmpty() || botao == nome ? acao : botaoProprio(acao, botao));
    }
}

// A button with a name of its own keeps a caption and a visibility of its
// own (another line of business renames or hides it) and follows its
// action otherwise: it runs it, is enabled with it and goes when it goes.
QAction *AcoesPrincipal::botaoProprio(QAction *acao, const QString &nomeBotao)
{
    auto *botao = new QAction(acao->text(), m_janela);
    botao->setObjectName(nomeBotao);
    botao->setToolTip(acao->toolTip());
    botao->setStatusTip(acao->statusTip());
    // Hiding goes one way: a visible action does not show the button again, so a button hidden on
    // its own stays hidden when its action changes.
    const auto seguir = [acao, botao] {
        botao->setEnabled(acao->isEnabled());
        if (!acao->isVisible())
            botao->setVisible(false);
    };
    // The changed signal only reports later changes, so the starting state is copied here.
    seguir();
    connect(acao, &QAction::changed, botao, seguir);
    connect(botao, &QAction::triggered, this, [this, nome = acao->objectName()] { Executar(nome); });
    return botao;
}

bool AcoesPrincipal::habilitada(const TabelaAcoes::Acao &acao) const
{
    const QString nome = QString::fromLatin1(acao.nome);
    // An explicit disabling wins over whatever the registry offers.
    if (m_desabilitadas.contains(nome))
        return false;
    switch (acao.abertura) {
    case Abertura::SemManipulador:
        return false;
    case Abertura::Propria:
        return true;
    case Abertura::Rotina:
        return m_registro.TemRotina(nome);
    default:
        return m_registro.TemJanela(texto(acao.janela));
    }
}

void AcoesPrincipal::atualizarHabilitacao()
{
    for (const TabelaAcoes::Acao &def : Acoes())
        m_acoes.value(QString::fromLatin1(def.nome))->setEnabled(habilitada(def));
}

void AcoesPrincipal::Desabilitar(const QString &nome)
{
    // The name is kept because the next registration recomputes every action and would otherwise
    // enable this one again.
    m_desabilitadas.insert(nome);
    atualizarHabilitacao();
}

void DesabilitarAcao(QMainWindow &janela, const QString &nome)
{
    // Going through Desabilitar makes the disabling last; setting the action directly is only for
    // a window that has no AcoesPrincipal.
    if (auto *acoes = janela.findChild<AcoesPrincipal *>())
        acoes->Desabilitar(nome);
    else if (auto *acao = janela.findChild<QAction *>(nome))
        acao->setEnabled(false);
}

void AcoesPrincipal::AplicarDireitos()
{
    if (DireitosUsuario::LoginManutencao()) {
        m_acoes.value(QStringLiteral("VOZIDORAManutencao"))->setVisible(true);
        return;
    }
    for (const TabelaAcoes::Acao &def : Acoes())
        if (ocultaQuandoNegada(def) && acessoNegado(def))
            m_acoes.value(QString::fromLatin1(def.nome))->setVisible(false);
    // Hiding the menu's own action removes the whole menu with its entries, whatever the rights of
    // each entry.
    for (const TabelaAcoes::Menu &nomeado : MenusNomeados())
        if (negado(nomeado.direito))
            m_menusNomeados.value(texto(nomeado.nome))->menuAction()->setVisible(false);
}

void AcoesPrincipal::Executar(const QString &nome)
{
    const TabelaAcoes::Acao *acao = Procurar(nome);
    // Requests can arrive by name without passing through a QAction, so the enabled state is
    // tested again here. Unknown names are ignored silently.
    if (!acao || !habilitada(*acao))
        return;
    if (acessoNegado(*acao)) {
        Dialogos::ShowMessage(QStringLiteral("Desculpe, você não possui acesso a esta tela."));
        return;
    }
    // The command runs before the window opens, so the AvisoSGQ warning is shown first. An action
    // of kind Propria ends with its command.
    executarComando(acao->comando);
    if (acao->abertura == Abertura::Rotina)
        m_registro.RotinaDe(nome)(*m_janela);
    else if (abreJanela(acao->abertura))
        abrirJanela(*acao);
}

void AcoesPrincipal::ExecutarCadastroModal(const QString &nome)
{
    m_cadastroModal = true;
    // The guard clears the mode even when Executar returns early, as for a denied action that
    // opens nothing.
    const auto limpar = qScopeGuard([this] { m_cadastroModal = false; });
    Executar(nome);
}

void AcoesPrincipal::executarComando(Comando comando)
{
    switch (comando) {
    case Comando::Nenhum:
        break;
    case Comando::Sair:
        m_janela->close();
        break;
    case Comando::CopiaSeguranca:
        CopiaSeguranca::Executar(m_janela);
        break;
    case Comando::AvisoSGQ:
        AvisarPastaSGQ();
        break;
    case Comando::SiteSistema:
        AreaTrabalho::Abrir(PaginaProduto());
        break;
    case Comando::Cascata:
        JanelasMdi::Cascata(m_area);
        break;
    case Comando::LadoALadoHorizontal:
        JanelasMdi::LadoALadoHorizontal(m_area);
        break;
    case Comando::LadoALadoVertical:
        JanelasMdi::LadoALadoVertical(m_area);
        break;
    case Comando::MinimizarTodas:
        JanelasMdi::MinimizarTodas(m_area);
        break;
    case Comando::AlinharTodas:
        JanelasMdi::AlinharIcones(m_area);
        break;
    }
}

void AcoesPrincipal::mostrarBusca(const QString &texto)
{
    if (!m_painelBusca)
        return;
    m_painelBusca(texto);
    // Opening the window may keep the event loop busy, so the panel is painted now. User input is
    // held back so that a second click cannot start another action meanwhile.
    if (!texto.isEmpty())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void AcoesPrincipal::abrirJanela(const TabelaAcoes::Acao &acao)
{
    const QString classe = texto(acao.janela);
    const RegistroJanelas::Fabrica fabrica = m_registro.FabricaDe(classe);
    const bool cadastro = acao.abertura == Abertura::Cadastro || acao.abertura == Abertura::CadastroSemCentralizar;
    // A registry window is modal only in pick mode; the three Modal kinds always are.
    const bool modal = (cadastro && m_cadastroModal) || acao.abertura == Abertura::Modal
                       || acao.abertura == Abertura::ModalSemLiberar || acao.abertura == Abertura::ModalCentrado;

    mostrarBusca(texto(acao.busca));
    const auto ocultarBusca = qScopeGuard([this] { mostrarBusca(QString()); });
    if (!fabrica) {
        avisarNaoAberta(acao, QStringLiteral("janela não registrada"),
                        QStringLiteral("esta janela não está disponível nesta instalação."));
        return;
    }
    // A factory gives no window while the data modules are not up; one
    // that said why itself is not echoed.
    const int mostrados = Dialogos::Mostrados();
    // Compares the count of dialogs shown before and after the factory ran: 4 and then 5 means a
    // message has already appeared, so no second one follows.
    const auto semJanela = [&] {
        if (Dialogos::Mostrados() == mostrados)
            avisarNaoAberta(acao, QStringLiteral("a fábrica não deu janela"),
                            QStringLiteral("os dados do sistema ainda não estão carregados. Tente novamente; "
                                           "se persistir, feche e abra o programa."));
    };
    if (!modal) {
        if (!JanelasMdi::AbrirUnica(m_area, classe, [&] { return fabrica(m_janela); }))
            semJanela();
        return;
    }
    // The registries clear the pick mode once their modal window is gone, even after an error.
    const bool limpaCadastroModal = cadastro || acao.abertura == Abertura::ModalCentrado;
    const auto limpar = qScopeGuard([this, limpaCadastroModal] {
        if (limpaCadastroModal)
            m_cadastroModal = false;
    });
    // If the window deletes itself while it is shown, the pointer becomes null and the delete at
    // the end does nothing.
    QPointer<QWidget> janela = fabrica(m_janela);
    if (!janela) {
        semJanela();
        return;
    }
    const bool centralizar = acao.abertura == Abertura::Cadastro || acao.abertura == Abertura::ModalCentrado;
    ExibirModal(janela, centralizar);
    // ModalSemLiberar leaves the window alive after it closes; the other modal kinds are freed
    // here.
    if (acao.abertura != Abertura::ModalSemLiberar)
        delete janela.data();
}

void AcoesPrincipal::avisarNaoAberta(const TabelaAcoes::Acao &acao, const QString &causa, const QString &motivo)
{
    // The menu title is cleaned for the message: "&Clientes..." becomes "Clientes". The technical
    // cause goes to the log, the reason to the user.
    QString nome = texto(acao.titulo).remove(u'&');
    if (nome.endsWith(QLatin1String("...")))
        nome.chop(3);
    qWarning().noquote() << QStringLiteral("Ação %1 não abriu a janela %2: %3")
                                .arg(QString::fromLatin1(acao.nome), texto(acao.janela), causa);
    Dialogos::MessageDlg(QStringLiteral("Não foi possível abrir \"%1\": %2").arg(nome, motivo), Dialogos::Tipo::Aviso,
                         Dialogos::BotaoOk);
}
