/*
 * Drives the login window by keyboard and mouse and checks what it does to the dialogs, the main
 * window, the user's rights and the database session. The fixture installs the hooks and seeds one
 * user; abrir then makes both windows, and entrar types a name and a password and submits them. An
 * accepted login shows up in several shared places: the status panel, the session's context
 * variable, the identity held by Instalacao and the current-user hook that the rights are read
 * from. Part of that state is process-wide, so the fixture resets it after each test.
 */
#include "BancoIniciado.h"
#include "GravadorDialogos.h"
#include "ImpressaoQt.h"
#include "common/library/ArquivosIni.h"
#include "common/library/DireitosUsuario.h"
#include "common/library/Instalacao.h"
#include "common/library/Senhas.h"
#include "common/data/UDMSearch.h"
#include "shell/AcoesPrincipal.h"
#include "common/forms/RegistroJanelas.h"
#include "shell/ULogin.h"
#include "shell/UsuarioLogado.h"
#include "CaminhosTeste.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace login_teste {

// The message expected when a user triggers an action that the rights deny.
const QString SemAcesso = QStringLiteral("Desculpe, você não possui acesso a esta tela.");

class Login : public ::testing::Test
{
protected:
    Login()
    {
        InstalarLogin();
        // Replaces acoes each time the hook runs for a main window, so the pointer is meant to be
        // used only with the window currently open.
        Ganchos().MontarAcoes = [this](TFrm_Principal &p) {
            acoes = new AcoesPrincipal(&p, p.MdiArea, p.CadastroModal, registro);
        };
        // The hook is looked up at each question, not once here, so the rights follow whoever is
        // logged in at that moment. While no hook is set, every column reads as empty.
        DireitosUsuario::DefinirFonte([](const QString &coluna) {
            return Ganchos().CampoUsuarioLogado ? Ganchos().CampoUsuarioLogado(coluna) : QString();
        });
        // Puts a plain widget in place of the customers window and counts how often it is opened,
        // which shows whether an action got past the rights check.
        registro.RegistrarJanela(QStringLiteral("TFrm_Cad_Clientes"), [this](QWidget *dono) {
            ++clientesAbertos;
            return new QWidget(dono);
        });
        inserirUsuario(1, QStringLiteral("ANA"), QStringLiteral("segredo"));
    }
    ~Login() override
    {
        // The windows go first, while the database and the registry they were built with still
        // exist. The process-wide settings are then put back, so that the next test does not
        // inherit a rights source, a maintenance login or an identity.
        login.reset();
        principal.reset();
        DireitosUsuario::DefinirFonte({});
        DireitosUsuario::DefinirLoginManutencao(false);
        Instalacao::DefinirFonteUsuarioLogado({});
    }

    // Writes the user straight to the table, with the password stored as a hash. An empty password
    // or an empty customers flag is stored as NULL, not as the hash of an empty text or as a
    // blank.
    void inserirUsuario(int codigo, const QString &nome, const QString &senha, const QString &clientes = {})
    {
        SqlQuery q(banco.dm.SQLConnect());
        q.setSql(QStringLiteral("INSERT INTO USUARIO (US_CODIGO, US_USUARIO, US_SENHA, US_CADCLIENTES) VALUES (:C, :U, :S, :F)"));
        q.setParam(QStringLiteral("C"), codigo);
        q.setParam(QStringLiteral("U"), nome);
        q.setParam(QStringLiteral("S"), senha.isEmpty() ? QVariant() : QVariant(GerarHashSenha(senha)));
        q.setParam(QStringLiteral("F"), clientes.isEmpty() ? QVariant() : QVariant(clientes));
        q.execSql();
        banco.relerUsuarios();
    }

    // The main window and the login window as start-up makes them; the login shown.
    void abrir()
    {
        // When abrir is called again, the new main window is built before the assignment destroys
        // the old one.
        principal = std::make_unique<TFrm_Principal>(banco.dm);
        // The hook returns a pointer to the base dialog, so ownership is released and taken up
        // under the real type. The cast is unchecked: the hook must have made a TFrmLogin.
        login.reset(static_cast<TFrmLogin *>(Ganchos().CriarLogin().release()));
        login->show();
        login->activateWindow();
        // Typing and focus checks depend on the window being active. A failure here returns only
        // from abrir, not from the test.
        ASSERT_TRUE(QTest::qWaitForWindowActive(login.get()));
    }

    // Return in the user box moves on to the password, and Return there submits. The attempt,
    // including any message it shows, is over when this returns, so dialog answers must be queued
    // before the call.
    void entrar(const QString &usuario, const QString &senha)
    {
        login->EdtUsuario->clear();
        login->EdtSenha->clear();
        QTest::keyClicks(login->EdtUsuario, usuario);
        QTest::keyClick(login->EdtUsuario, Qt::Key_Return);
        QTest::keyClicks(login->EdtSenha, senha);
        QTest::keyClick(login->EdtSenha, Qt::Key_Return);
    }

    // Reads the text a login leaves in the database session. The variable belongs to the
    // connection, so it stays from one login to the next until it is overwritten.
    QString contexto()
    {
        return banco.valor(QStringLiteral("SELECT RDB$GET_CONTEXT('USER_SESSION', 'CONTEXTO') FROM RDB$DATABASE")).toString();
    }

    // Members are destroyed in reverse order, so the declaration order matters: the windows go
    // before the registry, the look-up module before the database it uses, and the dialog recorder
    // last.
    GravadorDialogos dialogos;
    BancoIniciado banco;
    TDMSearch busca{banco.dm};
    RegistroJanelas registro;
    AcoesPrincipal *acoes = nullptr;
    int clientesAbertos = 0;
    std::unique_ptr<TFrm_Principal> principal;
    std::unique_ptr<TFrmLogin> login;
};

} // namespace login_teste
using namespace login_teste;

TEST_F(Login, RefusalsKeepTheDialogOpenWithTheirMessages)
{
    struct Caso
    {
        const char *usuario, *senha, *titulo, *texto;
        Dialogos::Tipo tipo;
        bool limpaUsuario, limpaSenha;
    };
    // "ana" and "Segredo" are refused because names and passwords are compared with their case,
    // and a lower-case "sysdba" is not taken for the maintenance login. An unknown name empties
    // the user box and keeps the password; a wrong password does the opposite.
    const Caso casos[] = {
        {"", "segredo", "Atenção", "Por favor, informe o usuário.", Dialogos::Tipo::Erro, false, false},
        {"BIA", "segredo", "Informação", "Desculpe, usuário não encontrado.\rDigite Novamente!", Dialogos::Tipo::Informacao, true, false},
        {"ana", "segredo", "Informação", "Desculpe, usuário não encontrado.\rDigite Novamente!", Dialogos::Tipo::Informacao, true, false},
        {"ANA", "Segredo", "Informação", "Desculpe, a senha não confere.\rDigite novamente!", Dialogos::Tipo::Informacao, false, true},
        {"sysdba", "quillbrek", "Informação", "Desculpe, usuário não encontrado.\rDigite Novamente!", Dialogos::Tipo::Informacao, true, false},
    };
    abrir();
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.usuario) + "/" + c.senha);
        dialogos.limpar();
        dialogos.responder(Dialogos::Ok);
        entrar(QString::fromUtf8(c.usuario), QString::fromUtf8(c.senha));
        ASSERT_EQ(dialogos.pedidos().size(), 1);
        EXPECT_EQ(dialogos.ultimo().titulo, QString::fromUtf8(c.titulo));
        EXPECT_EQ(dialogos.ultimo().texto, QString::fromUtf8(c.texto));
        EXPECT_EQ(dialogos.ultimo().tipo, c.tipo);
        EXPECT_EQ(dialogos.ultimo().botoes, Dialogos::Botoes(Dialogos::BotaoOk));
        // In the blank-name case the box is empty because nothing was typed, not because it was
        // cleared, hence the second condition.
        EXPECT_EQ(login->EdtUsuario->text().isEmpty(), c.limpaUsuario || !*c.usuario);
        EXPECT_EQ(login->EdtSenha->text().isEmpty(), c.limpaSenha);
        EXPECT_TRUE(login->isVisible());
        EXPECT_EQ(contexto(), QStringLiteral("00 - NAO INFORMADO"));
        login->EdtSenha->clear();
    }
    EXPECT_EQ(principal->PnlStatus[0]->text(), QStringLiteral("Usuário: "));
    EXPECT_EQ(Instalacao::LoginUsuarioLogado(), QString()) << "no identity before a login";
}

TEST_F(Login, AcceptedLoginsPositionTheRecordAndTellTheDatabase)
{
    struct Caso { int codigo; const char *cadastro, *digitado, *contexto; };
    // The second row types 13 characters and must find the 10-character name in the table. The
    // context then keeps the name as typed, while the status panel and the identity show the
    // stored one. The third row takes an apostrophe through the look-up and the context.
    const Caso casos[] = {
        {1, "ANA", "ANA", "1 - ANA"},
        {2, "ANAMARIASO", "ANAMARIASOUZA", "2 - ANAMARIASOUZA"},
        {3, "D'AVILA", "D'AVILA", "3 - D'AVILA"},
    };
    inserirUsuario(2, QStringLiteral("ANAMARIASO"), QStringLiteral("x1"));
    inserirUsuario(3, QStringLiteral("D'AVILA"), QStringLiteral("x1"));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.digitado);
        abrir();
        entrar(QString::fromUtf8(c.digitado), c.codigo == 1 ? QStringLiteral("segredo") : QStringLiteral("x1"));
        EXPECT_FALSE(login->isVisible());
        EXPECT_EQ(login->result(), QDialog::Accepted);
        EXPECT_EQ(contexto(), QString::fromUtf8(c.contexto));
        EXPECT_EQ(principal->PnlStatus[0]->text(), QStringLiteral("Usuário: ") + QString::fromUtf8(c.cadastro));
        EXPECT_EQ(Instalacao::LoginUsuarioLogado(), QString::fromUtf8(c.cadastro));
        // The current-user hook and the look-up module must both stand on the same record, so the
        // code is compared in each.
        EXPECT_EQ(Ganchos().CampoUsuarioLogado(QStringLiteral("US_CODIGO")), QString::number(c.codigo));
        EXPECT_EQ(busca.cdsLogin.value(QStringLiteral("US_CODIGO")).toInt(), c.codigo) << "found through the look-up module";
        EXPECT_FALSE(DireitosUsuario::LoginManutencao());
    }
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
}

TEST_F(Login, RepeatedLoginNameLogsInTheRowWhosePasswordWasChecked)
{
    // Two rows with one name, saved before the registry refused that.
    inserirUsuario(4, QStringLiteral("ANA"), QStringLiteral("outra"));
    inserirUsuario(5, QStringLiteral("ANA"), QStringLiteral("terceira"));
    abrir();
    // The number of refusals depends on which row is found, so single answers cannot be queued in
    // advance.
    dialogos.aceitarTodos();
    // Which of the three rows the look-up lands on is left open, so each password is tried in
    // turn. If it lands on row 4, "segredo" is refused and "outra" accepted.
    for (const char *senha : {"segredo", "outra", "terceira"}) {
        entrar(QStringLiteral("ANA"), QString::fromLatin1(senha));
        if (login->result() == QDialog::Accepted)
            break;
    }
    ASSERT_EQ(login->result(), QDialog::Accepted);
    // The accepted row's code is the reference: for row 4, the hook must also give 4 and the
    // context "4 - ANA". A password checked on one row with another row logged in would show up
    // here.
    const QString codigo = busca.cdsLogin.value(QStringLiteral("US_CODIGO")).toString();
    EXPECT_EQ(Ganchos().CampoUsuarioLogado(QStringLiteral("US_CODIGO")), codigo);
    EXPECT_EQ(contexto(), codigo + QStringLiteral(" - ANA"));
}

TEST_F(Login, UserWithoutPasswordLogsInOnlyWithAnEmptyOne)
{
    // The empty password is stored as NULL, so there is no hash to compare with: typed text is
    // refused and an empty box is accepted.
    inserirUsuario(2, QStringLiteral("BIA"), QString());
    abrir();
    dialogos.responder(Dialogos::Ok);
    entrar(QStringLiteral("BIA"), QStringLiteral("qualquer"));
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Desculpe, a senha não confere.\rDigite novamente!"));
    entrar(QStringLiteral("BIA"), QString());
    EXPECT_EQ(login->result(), QDialog::Accepted);
    EXPECT_EQ(contexto(), QStringLiteral("2 - BIA"));
}

TEST_F(Login, MaintenanceLoginUsesTheHashedSetting)
{
    abrir();
    const QString guardada = LerIniSistema(QStringLiteral("INSTALACAO"), QStringLiteral("SenhaManutencao"));
    EXPECT_TRUE(guardada.startsWith(QStringLiteral("pbkdf2-sha256$"))) << "written as a hash when missing";
    EXPECT_TRUE(VerificarHashSenha(QStringLiteral("quillbrek"), guardada));
    // Searches the raw file, so a readable password would be found under any section or key, not
    // only in the setting checked above.
    QFile ini(banco.inst.caminho(QStringLiteral("Velquora.ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_FALSE(ini.readAll().contains("quillbrek"));

    // This login matches no row in USUARIO. It sets its own context text and the maintenance flag,
    // which reveals the maintenance action.
    entrar(QStringLiteral("SYSDBA"), QStringLiteral("quillbrek"));
    EXPECT_EQ(login->result(), QDialog::Accepted);
    EXPECT_EQ(contexto(), QStringLiteral("00 - ADMIN"));
    EXPECT_EQ(principal->PnlStatus[0]->text(), QStringLiteral("Usuário: SYSDBA - MANUTENÇÃO"));
    EXPECT_TRUE(DireitosUsuario::LoginManutencao());
    EXPECT_TRUE(acoes->Acao(QStringLiteral("VOZIDORAManutencao"))->isVisible());
    EXPECT_EQ(Instalacao::LoginUsuarioLogado(), QString()) << "the maintenance login takes no user's identity";
    // The flag is process-wide, so it is cleared by hand before the second half opens new windows.
    DireitosUsuario::DefinirLoginManutencao(false);

    // A changed setting replaces the default.
    QString naoUsado;
    // The first argument selects writing; the last one is an output that only a read needs.
    LerGravarIniSistema(QStringLiteral("GRAVA"), QStringLiteral("INSTALACAO"), QStringLiteral("SenhaManutencao"),
                        GerarHashSenha(QStringLiteral("outra")), naoUsado);
    abrir();
    dialogos.responder(Dialogos::Ok);
    // With the wrong password, the maintenance name is treated like any other name, and no row
    // carries it. That is why the message speaks of an unknown user and not of a password.
    entrar(QStringLiteral("SYSDBA"), QStringLiteral("quillbrek"));
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Desculpe, usuário não encontrado.\rDigite Novamente!"));
    entrar(QStringLiteral("SYSDBA"), QStringLiteral("outra"));
    EXPECT_EQ(login->result(), QDialog::Accepted);
}

TEST_F(Login, RightsHideAndRefuseTheMappedAction)
{
    struct Caso { const char *flag; bool visivel; };
    // Only "N" denies. "C", "S" and an empty flag, which is stored as NULL, leave the action
    // visible.
    const Caso casos[] = {{"N", false}, {"C", true}, {"", true}, {"S", true}};
    int codigo = 10;
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string("US_CADCLIENTES = '") + c.flag + "'");
        // The name is built before codigo is advanced, so name and code agree: U10 has code 10,
        // and the four cases use 10 to 13.
        const QString nome = QStringLiteral("U%1").arg(codigo);
        inserirUsuario(codigo++, nome, QStringLiteral("x1"), QString::fromLatin1(c.flag));
        abrir();
        entrar(nome, QStringLiteral("x1"));
        ASSERT_EQ(login->result(), QDialog::Accepted);
        EXPECT_EQ(acoes->Acao(QStringLiteral("Cad_Clientes"))->isVisible(), c.visivel);
        EXPECT_FALSE(acoes->Acao(QStringLiteral("VOZIDORAManutencao"))->isVisible());
        clientesAbertos = 0;
        dialogos.limpar();
        if (!c.visivel)
            dialogos.responder(Dialogos::Ok);
        // The action is triggered even when hidden, because hiding and refusing are separate
        // guards. For "N" the message must appear and the window's factory must not run.
        acoes->Acao(QStringLiteral("Cad_Clientes"))->trigger();
        EXPECT_EQ(clientesAbertos, c.visivel ? 1 : 0);
        EXPECT_EQ(dialogos.textos(), c.visivel ? QStringList() : QStringList{SemAcesso});
    }
}

TEST_F(Login, NoUserLeftLetsTheProgramRun)
{
    // Removes the seeded user. With an empty table the login is accepted, but the session keeps
    // its starting text because there is no user to name.
    banco.executar(QStringLiteral("DELETE FROM USUARIO"));
    abrir();
    entrar(QStringLiteral("ANA"), QStringLiteral("segredo"));
    EXPECT_EQ(login->result(), QDialog::Accepted);
    EXPECT_EQ(contexto(), QStringLiteral("00 - NAO INFORMADO"));
}

TEST_F(Login, LeavingAsksAndEscDoesNotClose)
{
    abrir();
    // A QDialog normally rejects itself on Escape; here leaving must go through the question
    // instead.
    QTest::keyClick(login.get(), Qt::Key_Escape);
    EXPECT_TRUE(login->isVisible());
    // Answering no leaves the login open, so the same window can be asked again and then left for
    // good.
    dialogos.responder(Dialogos::Nao);
    QTest::mouseClick(login->BtnCancelar, Qt::LeftButton);
    EXPECT_TRUE(login->isVisible());
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("O aplicativo será fechado. Confirma?"));
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(dialogos.ultimo().botoes, Dialogos::BotaoSim | Dialogos::BotaoNao);
    dialogos.responder(Dialogos::Sim);
    QTest::mouseClick(login->BtnCancelar, Qt::LeftButton);
    EXPECT_FALSE(login->isVisible());
    EXPECT_EQ(login->result(), QDialog::Rejected);
}

TEST_F(Login, VersionFocusAndCapsLockNotice)
{
    abrir();
    // The macro is joined to the text at compile time, so it must expand to a string literal.
    EXPECT_EQ(login->Label4->text(), QStringLiteral("Versão " VELQ_VERSAO_PROJETO));
    EXPECT_EQ(QApplication::focusWidget(), login->EdtUsuario);
    QTest::keyClicks(login->EdtUsuario, QStringLiteral("ANA"));
    QTest::keyClick(login->EdtUsuario, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), login->EdtSenha);
    EXPECT_EQ(login->EdtSenha->displayText(), QString());

    // An upper-case letter without Shift is what typing with Caps Lock on looks like, so the
    // notice can be tested without touching the real key state. The lower-case letter below must
    // take the notice away again.
    QTest::sendKeyEvent(QTest::Click, login->EdtSenha, Qt::Key_A, QStringLiteral("A"), Qt::NoModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return login->LblCaps->isVisible(); }, 1000));
    EXPECT_EQ(login->EdtSenha->echoMode(), QLineEdit::Password);
    QTest::sendKeyEvent(QTest::Click, login->EdtSenha, Qt::Key_A, QStringLiteral("a"), Qt::NoModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !login->LblCaps->isVisible(); }, 1000));
}

TEST_F(Login, FirstShowOfTheMainWindowRunsTheLogin)
{
    for (const bool entra : {true, false}) {
        SCOPED_TRACE(entra ? "login" : "leave");
        banco.encerramentos = 0;
        principal = std::make_unique<TFrm_Principal>(banco.dm);
        // The main window is given its login before it is shown, as start-up does; abrir is not
        // used because it would show the login itself.
        principal->FrmLogin = Ganchos().CriarLogin();
        // QPointer becomes null when the window is deleted, and the wait below takes that as the
        // sign that the first show has finished.
        QPointer<TFrmLogin> janela = static_cast<TFrmLogin *>(principal->FrmLogin.get());
        QTimer roteiro;
        // The main window runs the login by itself, so the input comes from a timer that polls
        // until the login is visible. It stops before acting, so events processed during the
        // question cannot start the script a second time.
        QObject::connect(&roteiro, &QTimer::timeout, [&] {
            if (!janela || !janela->isVisible())
                return;
            roteiro.stop();
            if (entra) {
                QTest::keyClicks(janela->EdtUsuario, QStringLiteral("ANA"));
                QTest::keyClicks(janela->EdtSenha, QStringLiteral("segredo"));
                QTest::mouseClick(janela->BtnOK, Qt::LeftButton);
            } else {
                dialogos.responder(Dialogos::Sim);
                QTest::mouseClick(janela->BtnCancelar, Qt::LeftButton);
            }
        });
        roteiro.start(5);
        principal->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return janela.isNull(); }, 10000));
        // Lets events that are still queued run before the number of shutdowns is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(banco.encerramentos, entra ? 0 : 1);
        EXPECT_EQ(principal->PnlStatus[0]->text(), entra ? QStringLiteral("Usuário: ANA") : QStringLiteral("Usuário: "));
        principal->close();
        principal.reset();
        // Sets the data module up again after the main window has closed, so that the next pass
        // starts from a prepared one.
        banco.dm.DataModuleCreate();
    }
}
