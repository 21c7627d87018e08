/*
 * Keeps one status window for the exchange with the NFS-e server. A state is turned into a text: a
 * state that has one creates the window if needed, fills its label and raises it, while the idle
 * state only hides it. The functions share the window through one guarded pointer, and every state
 * change ends by letting pending events run.
 */
#include "nfse/UStatusNFSe.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

QPointer<TfrmStatus> &Janela()
{
    // The QPointer becomes null when the window is deleted, so a later state builds a new one
    // instead of using a dead pointer.
    static QPointer<TfrmStatus> janela;
    return janela;
}

QWidget *JanelaPrincipal()
{
    if (QWidget *ativa = QApplication::activeWindow())
        return ativa->window();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() != QLatin1String("frmStatus"))
            return w;
    return nullptr;
}

} // namespace

TfrmStatus::TfrmStatus(QWidget *principal)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmStatus"));
    setFixedSize(481, 45);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(8, 4, 8, 4);
    v->setSpacing(2);
    auto *titulo = new QLabel(QStringLiteral("Velquora - Status de comunicação com servidor da NFS-e"), this);
    QFont negrito = titulo->font();
    negrito.setBold(true);
    titulo->setFont(negrito);
    v->addWidget(titulo);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    v->addWidget(lblStatus);
    // The window has no parent, so it is centred by hand: a main window centred on (960, 540) puts
    // the 481 by 45 window at (720, 518).
    if (principal)
        move(principal->geometry().center() - rect().center());
}

TfrmStatus *JanelaStatusNFSe()
{
    return Janela();
}

void MostrarStatusNFSe(EstadoNFSe estado)
{
    QString texto;
    switch (estado) {
    case EstadoNFSe::Ocioso:
        if (Janela())
            Janela()->hide();
        break;
    case EstadoNFSe::Enviando:
        texto = QStringLiteral("Enviando dados da NFSe...");
        break;
    case EstadoNFSe::Consultando:
        texto = QStringLiteral("Consultando...");
        break;
    case EstadoNFSe::Cancelando:
        texto = QStringLiteral("Enviando cancelamento de NFSe...");
        break;
    case EstadoNFSe::EnviandoEmail:
        texto = QStringLiteral("Enviando Email...");
        break;
    }
    if (!texto.isEmpty()) {
        if (!Janela())
            Janela() = new TfrmStatus(JanelaPrincipal());
        Janela()->lblStatus->setText(texto);
        Janela()->show();
        Janela()->raise();
    }
    // The caller may block right after this, so repaints must happen now; clicks and keys stay
    // queued and cannot start another action meanwhile.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
