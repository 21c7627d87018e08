#pragma once

#include <QDialog>
#include <memory>

class Cadeia;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QWidget;
class TDM;
namespace ds {
class DataSource;
class DbGrid;
}

// "COMUNICAÇÃO INTERNA": the logged user's sent, received and general
// messages, polled every 2.5 s; a received message counts as read once it has
// been the current row for 1.8 s; the received panel blinks when new ones come.
class TFrm_ComunicacaoInterna : public QDialog
{
    Q_OBJECT

public:
    TFrm_ComunicacaoInterna(TDM &dm, int usuario, QWidget *parent = nullptr);
    ~TFrm_ComunicacaoInterna() override;

    void BtnEnviarClick();
    void ExcluirRecebida();
    void ExcluirEnviada();
    void ExcluirGeral();
    void TimerCHATTimer();
    void TimerMsgRecebidaTimer();
    void TimerPiscaTimer();
    void CBPublicarparaTodosClick();
    void AlternarPainel();

    std::unique_ptr<Cadeia> cds_chat;
    std::unique_ptr<Cadeia> cds_chat_RECEBIDO;
    std::unique_ptr<Cadeia> cds_chat_GERAL;
    std::unique_ptr<Cadeia> cds_usuarios;

    QLineEdit *EdtAssunto;
    QPlainTextEdit *EdtMensagem;
    QPushButton *BtnEnviar;
    QCheckBox *CBPublicarparaTodos;
    QLabel *LblPara;
    ds::DbGrid *GridUsuarios;
    ds::DbGrid *GridRecebidas;
    ds::DbGrid *GridEnviadas;
    ds::DbGrid *GridGeral;
    QWidget *pnRecebidas;
    QWidget *pnMensagem;
    QPushButton *BtnExcluirRecebida;
    QPushButton *BtnExcluirEnviada;
    QPushButton *BtnExcluirGeral;
    QPushButton *ImgRecolher;
    QTimer *TimerCHAT;
    QTimer *TimerMsgRecebida;
    QTimer *TimerPisca;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    ds::DbGrid *grade(Cadeia &lista, const QString &colunaNome);
    void corRecebidas(bool normal);

    TDM &m_dm;
    int m_usuario;
    int m_recebidasNoUltimoPoll = 0;
};
