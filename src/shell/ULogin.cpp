/*
 * Checks who is starting the program and lets the main window go on or end. ControleLogin holds
 * the decisions without widgets and answers with a Resultado; TFrmLogin passes it the two texts
 * and turns the answer into a message, a focus change or the end of the dialog. Both work on the
 * same UsuarioLogado, so the row that ControleLogin selects is the one whose name the dialog then
 * shows. InstalarLogin only registers a factory in the main window's hooks, and the dialog is made
 * when that hook is called.
 */
#include "shell/ULogin.h"

#include "common/library/ArquivosIni.h"
#include "common/library/DireitosUsuario.h"
#include "common/library/Senhas.h"
#include "common/data/UDM.h"
#include "common/data/UDMSearch.h"
#include "common/library/Utilitarios.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/AreaTrabalho.h"
#include "platform/ui/Dialogos.h"
#include "shell/AcoesPrincipal.h"
#include "shell/UPrincipal.h"
#include "shell/UsuarioLogado.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The comparison with this name is exact, so "sysdba" in small letters is treated as an ordinary
// user name.
const QString LoginManutencao = QStringLiteral("SYSDBA");
const QString SecaoInstalacao = QStringLiteral("INSTALACAO");
const QString ChaveSenhaManutencao = QStringLiteral("SenhaManutencao");
// The hash of the installation's default maintenance password (the
// database server's default administrator password).
const QString SenhaManutencaoPadrao =
    QStringLiteral("pbkdf2-sha256$220000$IkVIGRYo8B5rF0qumGg+zA==$ojML36cRS5Dfkxii6Eg6pbkp/mNOS1s3JOhvqW5QgPU=");
// The width of SET_CONTEXTO's text.
constexpr int TamanhoContexto = 100;

// A user saved without a password logs in with an empty one.
bool senhaConfere(const QString &digitada, const QString &guardada)
{
    // An empty stored value is no hash, so it is settled here and never reaches
    // VerificarHashSenha: an empty entry passes, "x" does not.
    if (guardada.isEmpty())
        return digitada.isEmpty();
    return VerificarHashSenha(digitada, guardada);
}

} // namespace

ControleLogin::ControleLogin(const QSqlDatabase &banco, UsuarioLogado &registro, SqlQuery &cdsLogin)
    : m_banco(banco)
    , m_registro(registro)
    , m_cdsLogin(cdsLogin)
{
    // Called for its side effect: if the setting is empty, the default hash is written when the
    // login is created, not at the first maintenance login. The returned hash is not needed here.
    SenhaManutencao();
}

QString ControleLogin::SenhaManutencao()
{
    // A value already in the settings wins and is returned unchanged. Otherwise the default is
    // written and returned directly, without being read back; naoUsado only fills the output
    // argument of the call.
    const QString guardada = LerIniSistema(SecaoInstalacao, ChaveSenhaManutencao);
    if (!guardada.isEmpty())
        return guardada;
    QString naoUsado;
    LerGravarIniSistema(QStringLiteral("GRAVA"), SecaoInstalacao, ChaveSenhaManutencao, SenhaManutencaoPadrao, naoUsado);
    return SenhaManutencaoPadrao;
}

void ControleLogin::definirContexto(const QString &texto)
{
    // The text is cut to the parameter's width before it is bound, so a long user name shortens
    // the context to 100 characters. The procedure runs on m_banco, the connection this object was
    // given.
    SqlQuery contexto(m_banco);
    contexto.setSql(QStringLiteral("EXECUTE PROCEDURE SET_CONTEXTO(:TEXTO, 1)"));
    contexto.setParam(QStringLiteral("TEXTO"), texto.left(TamanhoContexto));
    contexto.execSql();
}

ControleLogin::Resultado ControleLogin::Confirmar(const QString &usuario, const QString &senha)
{
    // The maintenance login comes first, so it works even when no user is registered. SYSDBA with
    // another password is not refused here: it falls through and is looked up like any other user.
    if (usuario == LoginManutencao && VerificarHashSenha(senha, SenhaManutencao())) {
        definirContexto(QStringLiteral("00 - ADMIN"));
        DireitosUsuario::DefinirLoginManutencao(true);
        return Resultado::Manutencao;
    }
    // The neutral context is set before the remaining checks, so a refused attempt, or a run
    // without registered users, leaves the connection marked as not informed. Only an accepted
    // user replaces it below.
    definirContexto(QStringLiteral("00 - NAO INFORMADO"));
    // This test precedes the one for an empty name; with no users registered, OK works with both
    // boxes blank.
    if (m_registro.cds_usuariologado.isEmpty())
        return Resultado::SemUsuarios;
    if (usuario.isEmpty())
        return Resultado::UsuarioVazio;

    // The query is closed first so that it runs again with the new parameter on each attempt. Only
    // the first ten characters of the name are searched: "ADMINISTRADOR" is looked up as
    // "ADMINISTRA".
    m_cdsLogin.close();
    m_cdsLogin.setParam(QStringLiteral("PUS_USUARIO"), usuario.left(10));
    m_cdsLogin.open();
    if (m_cdsLogin.isEmpty())
        return Resultado::UsuarioNaoEncontrado;
    if (!senhaConfere(senha, m_cdsLogin.asString(QStringLiteral("US_SENHA"))))
        return Resultado::SenhaNaoConfere;
    // The shared record is a separate data set and must be moved to the same code. If it has no
    // such row, the answer is the same as for an unknown user, although the password matched.
    if (!m_registro.Posicionar(m_cdsLogin.value(QStringLiteral("US_CODIGO"))))
        return Resultado::UsuarioNaoEncontrado;
    // The context joins the code and the name as typed, without the cut to ten: code 7 and
    // "CAIXA1" give "7 - CAIXA1".
    definirContexto(m_cdsLogin.asString(QStringLiteral("US_CODIGO")) + QStringLiteral(" - ") + usuario);
    return Resultado::Aceito;
}

TFrmLogin::TFrmLogin(const QSqlDatabase &banco, UsuarioLogado &registro, SqlQuery &cdsLogin, TFrm_Principal *principal,
                     QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_controle(banco, registro, cdsLogin)
    , m_registro(registro)
    , m_principal(principal)
{
    // m_principal may be null, and the methods that write to the main window test for it. The
    // registro and cdsLogin references are kept, so both objects have to outlive the dialog.
    setObjectName(QStringLiteral("FrmLogin"));
    setModal(true);
    setStyleSheet(QStringLiteral("TFrmLogin { border: 1px solid #4a5a70; background: #f4f6f9; }"));

    img1 = new QLabel(QStringLiteral("Velquora"), this);
    img1->setObjectName(QStringLiteral("img1"));
    img1->setStyleSheet(QStringLiteral("font-size: 22px; font-weight: bold; color: #1d4f91;"));
    img1->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so the click on the name is caught in eventFilter.
    img1->installEventFilter(this);
    Label3 = new QLabel(QStringLiteral("Velq - Sistema de Controle de Imobiliárias"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label4 = new QLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    EdtUsuario = new QLineEdit(this);
    EdtUsuario->setObjectName(QStringLiteral("EdtUsuario"));
    EdtSenha = new QLineEdit(this);
    EdtSenha->setObjectName(QStringLiteral("EdtSenha"));
    EdtSenha->setEchoMode(QLineEdit::Password);
    LblCaps = new QLabel(QStringLiteral("Tecla Caps-Lock ligada"), this);
    LblCaps->setObjectName(QStringLiteral("LblCaps"));
    LblCaps->setStyleSheet(QStringLiteral("color: #b00020;"));
    LblCaps->hide();
    BtnOK = new QPushButton(QStringLiteral("&OK"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->setToolTip(QStringLiteral("Confirma a senha."));
    BtnCancelar = new QPushButton(QStringLiteral("&Sair"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    BtnCancelar->setToolTip(QStringLiteral("Sai do sistema."));
    // Enter belongs to the boxes, never to a default button.
    for (QPushButton *botao : {BtnOK, BtnCancelar}) {
        botao->setAutoDefault(false);
        botao->setDefault(false);
    }
    for (QLineEdit *caixa : {EdtUsuario, EdtSenha})
        caixa->installEventFilter(this);

    auto *campos = new QVBoxLayout;
    campos->addWidget(new QLabel(QStringLiteral("Usuário:"), this));
    campos->addWidget(EdtUsuario);
    campos->addWidget(new QLabel(QStringLiteral("Senha:"), this));
    campos->addWidget(EdtSenha);
    campos->addWidget(LblCaps);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnOK);
    botoes->addWidget(BtnCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 14, 18, 14);
    layout->addWidget(img1);
    layout->addWidget(Label3);
    layout->addWidget(Label4);
    layout->addLayout(campos);
    layout->addLayout(botoes);
    resize(380, 260);

    // The key handling only records the state; this timer shows or hides the warning every 100 ms.
    // While the state is still unknown it counts as off and the label stays hidden.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, [this] { LblCaps->setVisible(m_capsLigado.value_or(false)); });
    Timer1->start();

    // Enter in the user box only moves on to the password; Enter in the password box presses OK.
    connect(EdtUsuario, &QLineEdit::returnPressed, EdtSenha, [this] { EdtSenha->setFocus(); });
    connect(EdtSenha, &QLineEdit::returnPressed, BtnOK, &QPushButton::click);
    connect(BtnOK, &QPushButton::clicked, this, &TFrmLogin::BtnOKClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &TFrmLogin::BtnCancelarClick);
}

void TFrmLogin::showEvent(QShowEvent *evento)
{
    // The window is centred each time it is shown: with an available area of 1920 x 1040 at the
    // origin and a size of 380 x 260, it moves to 959 - 189 = 770 and 519 - 129 = 390. The focus
    // goes to the password when a name is already filled in.
    QDialog::showEvent(evento);
    Label4->setText(QStringLiteral("Versão ") + VersaoPrograma());
    if (const QScreen *tela = screen())
        move(tela->availableGeometry().center() - rect().center());
    (EdtUsuario->text().isEmpty() ? EdtUsuario : EdtSenha)->setFocus();
}

// Esc does not close the window: leaving goes through "Sair".
void TFrmLogin::keyPressEvent(QKeyEvent *evento)
{
    // QDialog would reject on this key, which ends the program without the question that
    // BtnCancelarClick asks.
    if (evento->key() == Qt::Key_Escape) {
        evento->accept();
        return;
    }
    QDialog::keyPressEvent(evento);
}

bool TFrmLogin::eventFilter(QObject *objeto, QEvent *evento)
{
    // Returning true stops the release here. Key presses below are only observed and go on to the
    // base class, so the letter still reaches its box.
    if (objeto == img1 && evento->type() == QEvent::MouseButtonRelease) {
        AreaTrabalho::Abrir(PaginaProduto());
        return true;
    }
    if (evento->type() == QEvent::KeyPress) {
        const auto *tecla = static_cast<QKeyEvent *>(evento);
        const QString texto = tecla->text();
        // The Caps Lock key can only flip a state that is already known. Otherwise a letter tells
        // it: "A" without Shift means on, "A" with Shift means off, "a" with Shift means on.
        // Letters without case, digits and signs change nothing.
        if (tecla->key() == Qt::Key_CapsLock && m_capsLigado)
            m_capsLigado = !*m_capsLigado;
        else if (texto.size() == 1 && texto.at(0).isLetter() && texto.at(0).isUpper() != texto.at(0).isLower())
            m_capsLigado = texto.at(0).isUpper() != tecla->modifiers().testFlag(Qt::ShiftModifier);
    }
    return QDialog::eventFilter(objeto, evento);
}

// Three answers close the dialog as accepted; the other three leave it open with the focus on the
// box to correct. A wrong password keeps the typed name, an unknown user clears it.
void TFrmLogin::BtnOKClick()
{
    using R = ControleLogin::Resultado;
    switch (m_controle.Confirmar(EdtUsuario->text(), EdtSenha->text())) {
    case R::Manutencao:
        if (m_principal) {
            m_principal->PnlStatus[0]->setText(QStringLiteral("Usuário: SYSDBA - MANUTENÇÃO"));
            // Confirmar has already set the maintenance flag in DireitosUsuario, so the rights are
            // applied after it. A main window without an AcoesPrincipal child is left as it is.
            if (auto *acoes = m_principal->findChild<AcoesPrincipal *>())
                acoes->AplicarDireitos();
        }
        sair(false);
        return;
    case R::SemUsuarios:
        sair(false);
        return;
    case R::UsuarioVazio:
        Dialogos::MessageBox(QStringLiteral("Por favor, informe o usuário."), QStringLiteral("Atenção"),
                             Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        EdtUsuario->setFocus();
        return;
    case R::UsuarioNaoEncontrado:
        Dialogos::MessageDlg(QStringLiteral("Desculpe, usuário não encontrado.\rDigite Novamente!"),
                             Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
        EdtUsuario->clear();
        EdtUsuario->setFocus();
        return;
    case R::SenhaNaoConfere:
        Dialogos::MessageDlg(QStringLiteral("Desculpe, a senha não confere.\rDigite novamente!"),
                             Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
        EdtSenha->clear();
        EdtSenha->setFocus();
        return;
    case R::Aceito:
        CarregarUsuarioLogado();
        sair(false);
        return;
    }
}

void TFrmLogin::CarregarUsuarioLogado()
{
    // Reads the name from the shared record, so it has to run after Confirmar has moved that
    // record to the user's row.
    if (!m_principal)
        return;
    m_principal->PnlStatus[0]->setText(QStringLiteral("Usuário: ") + m_registro.Campo(QStringLiteral("US_USUARIO")));
    if (auto *acoes = m_principal->findChild<AcoesPrincipal *>())
        acoes->AplicarDireitos();
}

void TFrmLogin::BtnCancelarClick()
{
    // Any answer other than yes returns to the open login.
    if (Dialogos::MessageBox(QStringLiteral("O aplicativo será fechado. Confirma?"), QStringLiteral("Atenção"),
                             Dialogos::MB_YESNO | Dialogos::MB_ICONINFORMATION)
        == Dialogos::Sim)
        sair(true);
}

// Accepted lets the program go on; rejected (also any other closing) ends it.
void TFrmLogin::sair(bool encerrarPrograma)
{
    if (encerrarPrograma)
        reject();
    else
        accept();
}

void InstalarLogin()
{
    Ganchos().CriarLogin = []() -> std::unique_ptr<QDialog> {
        // The globals are read when the hook is called, not when it is installed, so InstalarLogin
        // may run before they exist. If either is still missing, no dialog is made.
        if (!Frm_Principal || !DMSearch)
            return nullptr;
        // The record is installed before the dialog is built on it. The dialog stores only a
        // reference, which is why the record is not a local object of this function.
        auto *registro = new UsuarioLogado(Frm_Principal->DM().SQLConnect(), Frm_Principal);
        registro->Instalar();
        return std::make_unique<TFrmLogin>(Frm_Principal->DM().SQLConnect(), *registro, DMSearch->cdsLogin, Frm_Principal);
    };
}
