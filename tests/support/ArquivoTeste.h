#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Whole files as bytes, for tests that check what was written byte for byte.
inline QByteArray LerArquivo(const QString &caminho)
{
    QFile f(caminho);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

inline void GravarArquivo(const QString &caminho, const QByteArray &bytes)
{
    QFile f(caminho);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}
