#pragma once

#include <QDialog>

class QButtonGroup;
class QLabel;
class QPushButton;

// The reason for cancelling an NFS-e at the municipality: 1 "Erro de
// emissão", 2 "Serviço não concluido", 3 "RPS Cancelado na Emissão".
class TFrm_CadNFSECancelamento : public QDialog
{
    Q_OBJECT

public:
    // `numeroNFSe` is shown under the question for one note.
    explicit TFrm_CadNFSECancelamento(const QString &numeroNFSe, QWidget *parent = nullptr);

    // For cancelling every listed note: no number, another question.
    void OcultarNumero();
    // The chosen reason once confirmed.
    int Motivo() const { return m_motivo; }

    QLabel *LblPergunta = nullptr;
    QLabel *LblNumero = nullptr;
    QButtonGroup *RGMotivo = nullptr;
    QPushButton *BtnConfirmar = nullptr;
    QPushButton *BtnCancelar = nullptr;

private:
    int m_motivo = 0;
};

// Asks for the reason; `motivo` keeps the caller's default when the user
// gives up. True when confirmed.
bool EscolherMotivoCancelamento(QWidget *dono, const QString &numeroNFSe, bool todas, int &motivo);
