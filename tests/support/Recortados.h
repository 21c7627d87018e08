#pragma once

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>

// The visible buttons, edits and lists that the window or a panel holding
// them cuts off (what a scroll area holds scrolls into view, so it counts
// as inside), each as "control in panel".
inline QStringList Recortados(QWidget *janela)
{
    const auto nome = [](const QWidget *w) {
        return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    };
    QStringList cortados;
    for (QWidget *w : janela->findChildren<QWidget *>()) {
        if (!w->isVisible() || !(qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w)))
            continue;
        QRect r(QPoint(0, 0), w->size());
        for (QWidget *filho = w; filho != janela; filho = filho->parentWidget()) {
            QWidget *pai = filho->parentWidget();
            r.translate(filho->pos());
            if (auto *rolagem = qobject_cast<QAbstractScrollArea *>(pai->parentWidget()); rolagem && rolagem->viewport() == pai)
                break;
            if (!pai->rect().contains(r)) {
                cortados << nome(w) + QStringLiteral(" in ") + nome(pai);
                break;
            }
        }
    }
    return cortados;
}
