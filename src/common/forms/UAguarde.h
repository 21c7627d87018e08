#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

// The wait dialog of long operations: a message line and a progress bar, on
// top of the calling window. The one in use is Frm_Aguarde. The caller
// creates it owned by its own window, sets the message (and the bar's
// maximum), shows it, advances it while working and closes it; it frees
// itself on close.
class TFrm_Aguarde : public QDialog
{
    Q_OBJECT

public:
    explicit TFrm_Aguarde(QWidget *parent = nullptr);
    ~TFrm_Aguarde() override;

    // Sets the message line and makes it visible.
    void DefinirMensagem(const QString &texto);
    // Moves the bar and repaints at once.
    void Avancar(int posicao);

    QLabel *LblMensagem;
    QProgressBar *ProgressBar1;
};

extern TFrm_Aguarde *Frm_Aguarde;
