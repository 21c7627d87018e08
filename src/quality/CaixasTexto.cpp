/*
 * Attaches focus behaviour and an error mark to line edits. One event filter class serves both
 * focus behaviours: without a callback it selects the text on focus in, with one it runs the
 * callback on focus out. Each filter is a child of its box and so is destroyed with it.
 */
#include "quality/CaixasTexto.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace {

class FiltroCaixa : public QObject
{
public:
    FiltroCaixa(QLineEdit *caixa, std::function<void()> aoSair)
        : QObject(caixa)
        , m_aoSair(std::move(aoSair))
    {
    }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        auto *caixa = static_cast<QLineEdit *>(objeto);
        if (evento->type() == QEvent::FocusIn && !m_aoSair) {
            // After the click that gave the focus has placed the cursor.
            QTimer::singleShot(0, caixa, [caixa = QPointer<QLineEdit>(caixa)] {
                // The call is queued, so the box may be gone or the focus elsewhere by the time it
                // runs.
                if (caixa && caixa->hasFocus())
                    caixa->selectAll();
            });
        } else if (evento->type() == QEvent::FocusOut && m_aoSair) {
            // The check is queued too, so it runs after the focus change has finished, and not at
            // all if the box is destroyed first.
            const Qt::FocusReason razao = static_cast<QFocusEvent *>(evento)->reason();
            if (razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason)
                QTimer::singleShot(0, caixa, m_aoSair);
        }
        return QObject::eventFilter(objeto, evento);
    }

private:
    std::function<void()> m_aoSair;
};

} // namespace

void SelecionarAoFocar(QLineEdit *caixa)
{
    caixa->installEventFilter(new FiltroCaixa(caixa, {}));
}

void ConferirAoSair(QLineEdit *caixa, std::function<void()> conferir)
{
    caixa->installEventFilter(new FiltroCaixa(caixa, std::move(conferir)));
}

void MarcarCaixa(QLineEdit *caixa, const QString &motivo)
{
    caixa->setToolTip(motivo);
    caixa->setStyleSheet(motivo.isEmpty() ? QString() : QStringLiteral("QLineEdit { background-color: #ffe0e0; border: 1px solid #d00000; }"));
}
