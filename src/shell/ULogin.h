#pragma once

#include <QDialog>
#include <QSqlDatabase>
#include <QString>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class SqlQuery;
class TFrm_Principal;
class UsuarioLogado;

// The login's checks without widgets. The maintenance login's password is
// the setting INSTALACAO/SenhaManutencao of Velquora.ini, a salted hash;
// when missing it is written with the hash of the installation default.
class ControleLogin
{
public:
    enum class Resultado {
        Manutencao,            // the maintenance login
        SemUsuarios,           // no user registered: the program runs without a login
        UsuarioVazio,          // no login name typed
        UsuarioNaoEncontrado,
        SenhaNaoConfere,
        Aceito,                // the logged-user record is on the user's row
    };

    // `cdsLogin` is the look-up module's user query (parameter PUS_USUARIO).
    ControleLogin(const QSqlDatabase &banco, UsuarioLogado &registro, SqlQuery &cdsLogin);

    // One press of OK: the checks in their order, the audit context of the
    // connection (SET_CONTEXTO) and, when accepted, the logged-user record.
    Resultado Confirmar(const QString &usuario, const QString &senha);

    static QString SenhaManutencao();

private:
    void definirContexto(const QString &texto);

    QSqlDatabase m_banco;
    UsuarioLogado &m_registro;
    SqlQuery &m_cdsLogin;
};

// The login dialog shown at the first show of the main window. It ends
// accepted when the program may go on (a login, the maintenance login, no
// user registered) and rejected when it was closed otherwise: the main
// window then ends the program.
class TFrmLogin : public QDialog
{
    Q_OBJECT

public:
    TFrmLogin(const QSqlDatabase &banco, UsuarioLogado &registro, SqlQuery &cdsLogin, TFrm_Principal *principal,
              QWidget *parent = nullptr);

    // Shows the logged user on the main window and hides what his rights deny.
    void CarregarUsuarioLogado();

    // Caps Lock as far as the typed letters tell it; unknown until a letter is typed.
    std::optional<bool> CapsLigado() const { return m_capsLigado; }

    QLabel *Label3;
    QLabel *Label4;
    QLineEdit *EdtUsuario;
    QLineEdit *EdtSenha;
    QLabel *LblCaps;
    QPushButton *BtnOK;
    QPushButton *BtnCancelar;
    QTimer *Timer1;
    QLabel *img1;

protected:
    void showEvent(QShowEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void BtnOKClick();
    void BtnCancelarClick();
    void sair(bool encerrarPrograma);

    ControleLogin m_controle;
    UsuarioLogado &m_registro;
    TFrm_Principal *m_principal;
    std::optional<bool> m_capsLigado;
};

// Installs the login in the main window's hooks: the logged-user record is
// read and the dialog made, on the look-up module's cdsLogin, when start-up
// creates the login window.
void InstalarLogin();
