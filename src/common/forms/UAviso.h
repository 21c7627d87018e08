#pragma once

#include <QDialog>

class QLabel;
class QTimer;

// The notice "AGUARDE ENQUANTO O SISTEMA ESTA TRABALHANDO", shown while a
// window loads a document. The one in use is frmAviso.
class TfrmAviso : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmAviso(QWidget *parent = nullptr);
    ~TfrmAviso() override;

    // Sets the banner text and paints it at once.
    void DefinirMensagem(const QString &texto);
    // Closes the notice in use.
    static void Fechar();

    QWidget *pnBuscandoRegistros;
    QLabel *pnBuscandoRegistrosInterior;
    QTimer *Timer1;

protected:
    void showEvent(QShowEvent *evento) override;
};

extern TfrmAviso *frmAviso;
