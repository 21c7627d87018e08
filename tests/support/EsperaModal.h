#pragma once

#include <QApplication>
#include <QTimer>
#include <functional>

// Runs `passo` once on the modal window of type T when it has become the
// active window (a dialog opened by the step under test).
template<class T>
class EsperaModal
{
public:
    explicit EsperaModal(std::function<void(T &)> passo)
    {
        m_vigia.setInterval(1);
        QObject::connect(&m_vigia, &QTimer::timeout, [this, passo] {
            auto *janela = qobject_cast<T *>(QApplication::activeModalWidget());
            if (!janela || !janela->isActiveWindow())
                return;
            m_vigia.stop();
            m_executou = true;
            passo(*janela);
        });
        m_vigia.start();
    }

    bool executou() const { return m_executou; }

private:
    QTimer m_vigia;
    bool m_executou = false;
};
