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

void centralizarNaTela(QWidget *janela)
{
    const QScreen *tela = janela->screen() ? janela->screen() : QGuiApplication::primaryScreen();
    QRect area = janela->frameGeometry();
    area.moveCenter(tela->availableGeometry().center());
    janela->move(area.topLeft());
}

} // namespace

void ExibirModal(QWidget *janela, bool centralizar)
{
    auto *dialogo = qobject_cast<QDialog *>(janela);
    if (!dialogo)
        janela->setWindowFlags(Qt::Dialog);
    if (centralizar)
        centralizarNaTela(janela);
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
