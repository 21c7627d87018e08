#pragma once

#include <QDialog>

class QTimer;

// The "Carregando" pause: a small modal window kept on screen for a given
// number of milliseconds while data is being loaded.
class Tfrm_Cad_Carregando : public QDialog
{
    Q_OBJECT

public:
    explicit Tfrm_Cad_Carregando(QWidget *parent = nullptr);
    ~Tfrm_Cad_Carregando() override;

    // Shows the window for about `milissegundos`, centred on `centro` (the
    // main window), and returns. Never raises.
    static void Mostrar(int milissegundos, QWidget *centro);

    QTimer *tm1;

protected:
    void showEvent(QShowEvent *evento) override;
};

extern Tfrm_Cad_Carregando *frm_Cad_Carregando;
