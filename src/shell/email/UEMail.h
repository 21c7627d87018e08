#pragma once

#include "common/forms/CentralEnvioEmail.h"
#include "platform/data/MemDataSet.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class TDM;
namespace ds {
class DataSource;
class DbGrid;
}

// The e-mail centre ("Envio de E-Mail"): the calling screen sets TipoEnvio,
// opens CdsEMail, appends one row per mail and shows the window modally; each
// mail goes out at once through the agency's SMTP server or the e-mail
// service, and every mail sent is recorded in CENTRALEMAIL.
class TFrm_EMail : public QDialog, public CentralEnvioEmail
{
    Q_OBJECT

public:
    explicit TFrm_EMail(TDM &dm, QWidget *parent = nullptr);
    ~TFrm_EMail() override;

    QString TipoEnvio;
    ds::MemDataSet CdsEMail;

    void DefinirTipoEnvio(const QString &tipo) override { TipoEnvio = tipo; }
    ds::MemDataSet &ListaEmails() override { return CdsEMail; }

    bool EnviarEmailCentral(const QString &Para, const QString &Assunto, const QString &Mensagem,
                            const std::optional<QStringList> &Anexos, bool Confirmar);

    void BtnEnviarTodosClick();
    void BtnEnviarSelecionadoClick();
    void BtnExcluirSemEmailClick();
    void BtnSalvarClick();
    void BtnAbrirClick();
    void AnexarSelecionado();
    void AnexarTodos();
    void ExcluirEnvio();
    void EditarConfiguracoes();

    // The file chosen to attach; empty when the dialog was cancelled. Tests replace it.
    std::function<QString()> EscolherAnexo;

    QPushButton *BtnConfiguracoes;
    ds::DbGrid *GridEmails;
    QLabel *LblEnderecos;
    QPushButton *BtnExcluirSemEmail;
    QLineEdit *EdtPara;
    QLineEdit *EdtAssunto;
    QPushButton *BtnSalvar;
    QPlainTextEdit *MemoMensagem;
    QLabel *LblAnexo;
    QPushButton *BtnAbrir;
    QPushButton *BtnAnexar;
    QMenu *MenuAnexar;
    QPushButton *BtnEnviarTodos;
    QPushButton *BtnEnviarSelecionado;
    QPushButton *BtnFechar;
    QListWidget *LstEnviados;
    QListWidget *LstRecusados;
    QListWidget *LstStatus;
    QTimer *TimerPisca;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    QString semEnvio(const QString &inicio, const QString &semMotivo) const;
    void montarJanela();
    void enviarLinhaAtual(const QString &assunto);
    void mostrarAnexoAtual();
    void piscar();
    void anexarEm(bool todas);

    TDM &m_dm;
    ds::DataSource *m_fonte;
    int m_passoPisca = 0;
    QStringList m_motivos;  // why the mails of the last send did not go, as told
};

// Marks a client without an e-mail address in the lists other screens build.
QString EmailNaoInformado();
