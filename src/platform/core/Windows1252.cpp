#include "platform/core/Windows1252.h"

#include <QList>
#include <QStringView>

#include <algorithm>
#include <array>
#include <iterator>

namespace Windows1252 {
namespace {

constexpr char16_t faixa80[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The byte of a character, or -1 when the code page has none.
int byteDe(char32_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return int(u);
    const auto *fim = std::end(faixa80);
    const auto *p = std::find(std::begin(faixa80), fim, u);
    return p == fim ? -1 : 0x80 + int(p - std::begin(faixa80));
}

} // namespace

QString decodificar(const QByteArray &bytes)
{
    if (bytes.isEmpty()) {
        QString vazio;
        vazio.reserve(0);
        return vazio;
    }
    static constexpr auto caracteres = [] {
        std::array<char16_t, 256> t{};
        for (int b = 0; b < 256; ++b)
            t[b] = (b >= 0x80 && b < 0xA0) ? faixa80[b - 0x80] : char16_t(b);
        return t;
    }();
    // Latin-1 but for 0x80-0x9F: most files are plain ASCII, and most of
    // the others have none of those.
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    unsigned char todos = 0;
    for (qsizetype i = 0; i < n; ++i)
        todos |= p[i];
    bool faixa = false;
    if (todos & 0x80) {
        for (qsizetype i = 0; i < n && !faixa; ++i)
            faixa = (p[i] & 0xE0) == 0x80;
    }
    if (!faixa)
        return QString::fromLatin1(bytes);
    QString texto(bytes.size(), Qt::Uninitialized);
    QChar *destino = texto.data();
    for (char ch : bytes)
        *destino++ = QChar(caracteres[static_cast<unsigned char>(ch)]);
    return texto;
}

QByteArray codificar(const QString &texto)
{
    return codificar(texto, [](char32_t) { return QByteArray("?"); });
}

QByteArray codificar(const QString &texto, const std::function<QByteArray(char32_t)> &semEquivalente)
{
    // Whole files of text go this way: up to the first character without a
    // byte, as a record is appended; from there character by character.
    QByteArray bytes;
    if (acrescentar(texto, bytes))
        return bytes;
    for (char32_t c : QStringView(texto).mid(bytes.size()).toUcs4()) {
        const int b = byteDe(c);
        if (b >= 0)
            bytes += char(b);
        else
            bytes += semEquivalente(c);
    }
    return bytes;
}

bool acrescentar(QStringView texto, QByteArray &bytes)
{
    const qsizetype inicio = bytes.size();
    bytes.resize(inicio + texto.size());
    char *destino = bytes.data() + inicio;
    // ASCII, as records mostly are, in one pass; otherwise character by
    // character.
    const char16_t *origem = texto.utf16();
    char16_t todos = 0;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        destino[i] = char(origem[i]);
        todos |= origem[i];
    }
    if (todos < 0x80)
        return true;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t u = texto.at(i).unicode();
        const int b = u < 0x80 ? int(u) : byteDe(u);
        if (b < 0) {
            bytes.truncate(inicio + i);
            return false;
        }
        destino[i] = char(b);
    }
    return true;
}

bool contem(QChar c)
{
    return byteDe(c.unicode()) >= 0;
}

} // namespace Windows1252
