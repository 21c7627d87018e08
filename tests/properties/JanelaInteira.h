#pragma once

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>

// A window seen whole at the size it has: no shown button, edit or list cut
// off by the window or a panel holding it (what a scroll area holds scrolls
// into view, so it counts as inside), and no group squeezed below the room
// its contents need.
inline QStringList PartesCortadas(QWidget *janela)
{
    const auto nome = [](const QWidget *w) {
        return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    };
    QStringList cortadas;
    for (QWidget *w : janela->findChildren<QWidget *>()) {
        if (!w->isVisible())
            continue;
        if (qobject_cast<QGroupBox *>(w) && (w->height() < w->minimumSizeHint().height() || w->width() < w->minimumSizeHint().width())) {
            cortadas << nome(w) + QStringLiteral(" squeezed");
            continue;
        }
        if (!(qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w)))
            continue;
        QRect r(QPoint(0, 0), w->size());
        for (QWidget *filho = w; filho != janela; filho = filho->parentWidget()) {
            QWidget *pai = filho->parentWidget();
            r.translate(filho->pos());
            if (auto *rolagem = qobject_cast<QAbstractScrollArea *>(pai->parentWidget()); rolagem && rolagem->viewport() == pai)
                break;
            if (!pai->rect().contains(r)) {
                cortadas << nome(w) + QStringLiteral(" in ") + nome(pai);
                break;
            }
        }
    }
    return cortadas;
}
