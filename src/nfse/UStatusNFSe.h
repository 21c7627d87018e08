#pragma once

#include "nfse/provedor/ProvedorNFSe.h"

#include <QWidget>

class QLabel;

// The small borderless window that tells what the web-service exchange is
// doing, centred on the main window; created on first use and reused.
class TfrmStatus : public QWidget
{
public:
    explicit TfrmStatus(QWidget *principal);
    QLabel *lblStatus;
};

// Shows the state's text (hides the window when idle) and lets the windows
// repaint once.
void MostrarStatusNFSe(EstadoNFSe estado);
// The window, when it was created (for tests).
TfrmStatus *JanelaStatusNFSe();
