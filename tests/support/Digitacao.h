#pragma once
// Typing as a keyboard would: QTest::keyClicks takes only ASCII, so an
// accented letter reaches the widget as the text of an unknown key.
#include <QString>
#include <QTest>
#include <QWidget>

inline void DigitarTeclas(QWidget *w, const QString &texto)
{
    for (const QChar c : texto) {
        if (c.unicode() < 0x80)
            QTest::keyClick(w, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}
