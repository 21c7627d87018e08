#include "common/forms/ExibirModal.h"

#include "common/forms/RegistroJanelas.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QWidget>

namespace {

// Ends the modal loop when the window is hidden (closed).
class FimDoModal : public QObject
{
public:
    explicit FimDoModal(QEventLoop &laco)
        : m_laco(laco)
    {
    }

protected:
    bool eventFilter(QObject *, QEvent *evento) override
    {
        if (evento->type() == QEvent::Hide)
            m_laco.quit();
        return false;
    }

private:
    QEventLoop &m_laco;
};

// The window's frame centred on the available area of its screen; a frame
// larger than that area starts at the area's top-left.
void centralizarNaTela(QWidget *janela)
{
    const QScreen *tela = janela->screen() ? janela->screen() : QGuiApplication::primaryScreen();
    const QRect disponivel = tela->availableGeometry();
    QRect area = janela->frameGeometry();
    area.moveCenter(disponivel.center());
    QPoint canto = area.topLeft();
    if (area.width() > disponivel.width())
        canto.setX(disponivel.left());
    if (area.height() > disponivel.height())
        canto.setY(disponivel.top());
    janela->move(canto);
}

// Centres the window once it has its size: a window may size itself in its
// own showEvent, which runs after every filter of the show, so the centring
// waits for the event loop, when that showEvent and the layout are done.
class CentroAoMostrar : public QObject
{
protected:
    bool eventFilter(QObject *alvo, QEvent *evento) override
    {
        if (evento->type() == QEvent::Show) {
            auto *janela = static_cast<QWidget *>(alvo);
            janela->removeEventFilter(this);
            QMetaObject::invokeMethod(janela, [janela] { centralizarNaTela(janela); }, Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace

void ExibirModal(QWidget *janela, bool centralizar)
{
    auto *dialogo = qobject_cast<QDialog *>(janela);
    if (!dialogo)
        janela->setWindowFlags(Qt::Dialog);
    CentroAoMostrar centro;
    if (centralizar) {
        // Placed at the size it has now, then again at the size it shows with.
        centralizarNaTela(janela);
        janela->installEventFilter(&centro);
    }
    const auto semCentro = qScopeGuard([&centro, observada = QPointer<QWidget>(janela)] {
        if (observada)
            observada->removeEventFilter(&centro);
    });
    if (dialogo) {
        dialogo->exec();
        return;
    }
    janela->setWindowModality(Qt::ApplicationModal);
    QEventLoop laco;
    FimDoModal fim(laco);
    QPointer<QWidget> vigia(janela);
    QObject::connect(janela, &QObject::destroyed, &laco, &QEventLoop::quit);
    janela->installEventFilter(&fim);
    janela->show();
    laco.exec(QEventLoop::DialogExec);
    if (vigia)
        vigia->removeEventFilter(&fim);
}

void ExibirJanelaRegistrada(QWidget *dono, const QString &classe, const std::function<void(QWidget &)> &preparar)
{
    ExibirJanelaPreparada(dono, classe, [&preparar](QWidget &janela) {
        if (preparar)
            preparar(janela);
        return true;
    });
}

void ExibirJanelaPreparada(QWidget *dono, const QString &classe, const std::function<bool(QWidget &)> &preparar)
{
    const RegistroJanelas::Fabrica fabrica = RegistroJanelas::Principal().FabricaDe(classe);
    if (!fabrica)
        return;
    QPointer<QWidget> janela = fabrica(dono);
    if (!janela)
        return;
    const auto libera = qScopeGuard([&janela] { delete janela.data(); });
    if (!preparar(*janela))
        return;
    ExibirModal(janela, true);
}
