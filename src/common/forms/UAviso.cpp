/*
 * Shows a red waiting banner and keeps it painted by running the pending events, since the
 * caller's work can hold the event loop. DefinirMensagem does this at once; showEvent also starts
 * a one-shot timer that does it a second later. The constructor leaves frmAviso alone, so whoever
 * creates the notice assigns it, and the destructor clears it.
 */
#include "common/forms/UAviso.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

TfrmAviso *frmAviso = nullptr;

namespace {

// User input stays queued, so a click cannot start other work in the middle of the caller's.
void processarPendentes()
{
    try {
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    } catch (...) {
        // Painting the banner is best effort.
    }
}

} // namespace

TfrmAviso::TfrmAviso(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
    , pnBuscandoRegistros(new QWidget(this))
    , pnBuscandoRegistrosInterior(new QLabel(QStringLiteral("AGUARDE ENQUANTO O SISTEMA ESTA TRABALHANDO"), pnBuscandoRegistros))
    , Timer1(new QTimer(this))
{
    pnBuscandoRegistros->setObjectName(QStringLiteral("pnBuscandoRegistros"));
    pnBuscandoRegistrosInterior->setObjectName(QStringLiteral("pnBuscandoRegistrosInterior"));
    pnBuscandoRegistros->setAttribute(Qt::WA_StyledBackground);
    pnBuscandoRegistros->setStyleSheet(QStringLiteral(
        "#pnBuscandoRegistros { background: white; }"
        "#pnBuscandoRegistrosInterior { background: #c00000; color: white; font-weight: bold; font-size: 14pt; }"));
    pnBuscandoRegistrosInterior->setAlignment(Qt::AlignCenter);
    auto *rodape = new QLabel(QStringLiteral("CARREGANDO"), pnBuscandoRegistros);
    rodape->setAlignment(Qt::AlignCenter);
    auto *interno = new QVBoxLayout(pnBuscandoRegistros);
    interno->addWidget(pnBuscandoRegistrosInterior, 1);
    interno->addWidget(rodape);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pnBuscandoRegistros);
    setFixedSize(645, 98);
    if (const QScreen *tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());

    Timer1->setInterval(1000);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &processarPendentes);
}

TfrmAviso::~TfrmAviso()
{
    // Another notice may be the one in use by now; its pointer is left alone.
    if (frmAviso == this)
        frmAviso = nullptr;
}

void TfrmAviso::DefinirMensagem(const QString &texto)
{
    pnBuscandoRegistrosInterior->setText(texto);
    processarPendentes();
}

void TfrmAviso::Fechar()
{
    // With no WA_DeleteOnClose set here, closing hides the notice and frmAviso stays valid until
    // it is destroyed.
    if (frmAviso)
        frmAviso->close();
}

void TfrmAviso::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    Timer1->start();
}
