/*
 * Builds the small always-on-top progress dialog and repaints it from inside a working loop. The
 * constructor makes the new dialog the one in use through Frm_Aguarde, and closing it deletes it
 * and clears the pointer.
 */
#include "common/forms/UAguarde.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

TFrm_Aguarde *Frm_Aguarde = nullptr;

TFrm_Aguarde::TFrm_Aguarde(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
    , LblMensagem(new QLabel(QStringLiteral("Montando Relatório..."), this))
    , ProgressBar1(new QProgressBar(this))
{
    Frm_Aguarde = this;
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Aguarde... Processando!"));
    LblMensagem->setVisible(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(2);
    layout->addWidget(LblMensagem);
    layout->addWidget(ProgressBar1);
    setFixedSize(284, 49);
    if (const QScreen *tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
}

TFrm_Aguarde::~TFrm_Aguarde()
{
    // A later dialog may have taken the pointer over; deleting an older one must not clear it.
    if (Frm_Aguarde == this)
        Frm_Aguarde = nullptr;
}

void TFrm_Aguarde::DefinirMensagem(const QString &texto)
{
    LblMensagem->setText(texto);
    LblMensagem->setVisible(true);
}

void TFrm_Aguarde::Avancar(int posicao)
{
    ProgressBar1->setValue(posicao);
    // Input events stay queued, so clicks cannot interrupt the work.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
