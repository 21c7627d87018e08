#pragma once

#include <QDialog>
#include <QList>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableWidget;
class TFrm_Cad_NFSE;

// "Envio Por E-mail - TODAS NFSE": mails the registry's listed notes (taken
// when the window opens, in the list's order) to their takers, each with its
// DANFSE PDF, or with its link for the agency of the own layout.
class TFrm_NFSeEmailTodas : public QDialog
{
    Q_OBJECT

public:
    explicit TFrm_NFSeEmailTodas(TFrm_Cad_NFSE &registro);

    struct Nota
    {
        int codigo = 0;
        int agencia = 0;
        QString cliente, email, xml, link, numero;
        bool cancelada = false;
    };
    const QList<Nota> &notas() const { return m_notas; }

    QTableWidget *Grade;
    QLineEdit *EdtPara, *EdtAssunto;
    QPlainTextEdit *MemoMensagem;
    QRadioButton *RbSelecionado, *RbTodos;
    QListWidget *LstEnviados, *LstRecusados;
    QLabel *LblEnviados, *LblRecusados, *LblAguarde, *LblRegistro;
    QProgressBar *PbRegistro, *PbGeral;
    QPushButton *BtnEnviar, *BtnDanfe, *BtnFechar;
    QAction *AcTirarDoFiltro;

    int Enviados = 0;
    int Recusados = 0;

    void BtnEnviarClick();
    void BtnDanfeClick();
    void TirarDoFiltroClick();

private:
    void carregar();
    void linhaMudou();
    void paraEditado();
    // One note's mail; false when the run must end here (it has said why).
    bool enviarNota(const Nota &nota, bool &erro);
    void enviarTodos();
    void enviarSelecionado();
    void concluir();

    TFrm_Cad_NFSE &m_registro;
    QList<Nota> m_notas;
    bool m_fecharAoTerminar = false;
};

// Opens the window over the registry's list, modal.
void AbrirEmailTodasNFSe(TFrm_Cad_NFSE &registro);
