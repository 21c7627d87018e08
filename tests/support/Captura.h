#pragma once

#include <QApplication>
#include <QString>
#include <QWidget>

// With VELQ_CAPTURAS naming a folder (a run under Xvfb), the window as it
// looks now is saved there.
inline void capturar(QWidget &w, const char *nome)
{
    const QString pasta = qEnvironmentVariable("VELQ_CAPTURAS");
    if (pasta.isEmpty())
        return;
    QApplication::processEvents();
    w.grab().save(pasta + u'/' + QString::fromLatin1(nome) + QStringLiteral(".png"));
}
