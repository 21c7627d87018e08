#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

// Fixed-width CNAB records for the bank tests: built from (position, text)
// pairs, and checked against a table of the same pairs that must cover the
// whole record.
namespace cnabteste {

using Posicoes = std::vector<std::pair<int, QByteArray>>;

// A record of the given length, blank but for the texts at their positions.
inline QByteArray registro(const Posicoes &campos, int tamanho = 400)
{
    QByteArray r(tamanho, ' ');
    for (const auto &[posicao, texto] : campos)
        r.replace(posicao - 1, texto.size(), texto);
    return r;
}

inline void conferirRegistro(const QByteArray &registro, const Posicoes &esperado, const char *qual, int tamanho = 400)
{
    SCOPED_TRACE(qual);
    ASSERT_EQ(registro.size(), tamanho);
    int proxima = 1;
    for (const auto &[posicao, texto] : esperado) {
        ASSERT_EQ(posicao, proxima) << "tabela do teste";
        EXPECT_EQ(registro.mid(posicao - 1, texto.size()), texto) << "posição " << posicao;
        proxima = posicao + int(texto.size());
    }
    ASSERT_EQ(proxima, tamanho + 1) << "tabela do teste";
}

inline QByteArray lerArquivo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace cnabteste
