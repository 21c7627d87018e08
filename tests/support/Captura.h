#pragma once

#include <QApplication>
#include <QFile>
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

// The same at the size of a 1366×768 screen, the smallest the program is used on.
inline void capturarEmTelaPequena(QWidget &w, const char *nome)
{
    if (qEnvironmentVariable("VELQ_CAPTURAS").isEmpty())
        return;
    w.resize(1366, 740);
    capturar(w, nome);
}

// A report's PDF kept there too, to be looked at as pages.
inline void guardarPdf(const QString &arquivo, const char *nome)
{
    const QString pasta = qEnvironmentVariable("VELQ_CAPTURAS");
    if (!pasta.isEmpty())
        QFile::copy(arquivo, pasta + u'/' + QString::fromLatin1(nome) + QStringLiteral(".pdf"));
}
