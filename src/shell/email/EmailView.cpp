/*
 * Builds a small dialog with a progress bar over a status label, both changed only through two
 * setters that redraw the window at once.
 */
#include "shell/email/EmailView.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

// The customised hints leave a title bar without a close button. The bar runs from 0 to 100, so
// callers pass positions as percentages.
TFrmEmailView::TFrmEmailView(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FrmEmailView"));
    setWindowTitle(QStringLiteral("Enviando Email"));
    setStyleSheet(QStringLiteral("TFrmEmailView { background: white; }"));
    resize(380, 90);

    pgPosition = new QProgressBar(this);
    pgPosition->setObjectName(QStringLiteral("pgPosition"));
    pgPosition->setRange(0, 100);
    pnInfo = new QLabel(this);
    pnInfo->setObjectName(QStringLiteral("pnInfo"));
    pnInfo->setAlignment(Qt::AlignCenter);
    pnInfo->setMinimumHeight(28);
    pnInfo->setStyleSheet(QStringLiteral("background: red; color: white; font-weight: bold;"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pgPosition);
    layout->addWidget(pnInfo);

    DefinirStatus({});
    DefinirPosicao(0);
}

void TFrmEmailView::DefinirStatus(const QString &texto)
{
    pnInfo->setText(texto);
    repaint();
}

void TFrmEmailView::DefinirPosicao(int posicao)
{
    pgPosition->setValue(posicao);
    repaint();
}
