#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

// The progress window of one send through the e-mail service ("Enviando Email").
class TFrmEmailView : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmEmailView(QWidget *parent = nullptr);

    // Each change repaints at once: the send blocks the event loop.
    void DefinirStatus(const QString &texto);
    void DefinirPosicao(int posicao);

    QProgressBar *pgPosition;
    QLabel *pnInfo;
};
