#pragma once

#include "platform/core/Currency.h"

#include <QDate>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

// The plain string code the CNAB benchmarks' bare loops write and split
// records with: what the engine's tables are measured against.
namespace namao {

// Plain writing: a record of blanks and texts put at their positions.
inline void em(std::string &linha, int posicao, const char *texto)
{
    std::memcpy(linha.data() + posicao - 1, texto, std::strlen(texto));
}

inline void numeroEm(std::string &linha, int posicao, int64_t numero, int n)
{
    for (int i = posicao - 1 + n - 1; i >= posicao - 1; --i, numero /= 10)
        linha[std::size_t(i)] = char('0' + numero % 10);
}

// The last n characters of the text, zero-filled on the left.
inline void zerosEm(std::string &linha, int posicao, const QString &texto, int n)
{
    const int k = int(std::min<qsizetype>(texto.size(), n));
    char *d = linha.data() + posicao - 1;
    std::fill(d, d + n - k, '0');
    for (int i = 0; i < k; ++i)
        d[n - k + i] = char(texto.at(texto.size() - k + i).unicode());
}

// The first n characters, upper case, blank-filled.
inline void textoEm(std::string &linha, int posicao, const QString &texto, int n)
{
    const int k = int(std::min<qsizetype>(texto.size(), n));
    char *d = linha.data() + posicao - 1;
    for (int i = 0; i < k; ++i) {
        const char c = char(texto.at(i).unicode());
        d[i] = c >= 'a' && c <= 'z' ? char(c - 32) : c;
    }
}

inline void dataEm(std::string &linha, int posicao, const QDate &d)
{
    if (!d.isValid()) {
        numeroEm(linha, posicao, 0, 8);
        return;
    }
    numeroEm(linha, posicao, d.day(), 2);
    numeroEm(linha, posicao + 2, d.month(), 2);
    numeroEm(linha, posicao + 4, d.year(), 4);
}

inline int64_t centavos(Currency valor)
{
    return (valor.units() + 50) / 100;
}

inline bool numero(const char *p, int n, int64_t &valor)
{
    valor = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return false;
        valor = valor * 10 + (p[i] - '0');
    }
    return true;
}

inline std::string aparado(const char *p, int n)
{
    int fim = n;
    while (fim > 0 && p[fim - 1] == ' ')
        --fim;
    return std::string(p, std::size_t(fim));
}

} // namespace namao
