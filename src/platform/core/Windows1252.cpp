#include "platform/core/Windows1252.h"

#include <QList>
#include <QStringView>

namespace {

// 0x80–0x9F differ from Latin-1; the rest of the page is Latin-1.
constexpr char16_t faixa80[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

int byteDe(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return int(c);
    for (int i = 0; i < 32; ++i)
        if (faixa80[i] == c)
            return 0x80 + i;
    return -1;
}

} // namespace

namespace Windows1252 {

QString Decodificar(const QByteArray &bytes)
{
    QString texto;
    texto.reserve(bytes.size());
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        texto += (b >= 0x80 && b < 0xA0) ? QChar(faixa80[b - 0x80]) : QChar(b);
    }
    return texto;
}

QByteArray Codificar(const QString &texto, const std::function<QByteArray(char32_t)> &semEquivalente)
{
    QByteArray bytes;
    bytes.reserve(texto.size());
    for (char32_t c : QStringView(texto).toUcs4()) {
        const int b = byteDe(c);
        if (b >= 0)
            bytes += char(b);
        else
            bytes += semEquivalente(c);
    }
    return bytes;
}

} // namespace Windows1252
