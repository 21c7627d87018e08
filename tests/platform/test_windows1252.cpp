/*
 * Checks the conversion between Qt strings and Windows-1252 bytes in both directions. Decoding
 * must lose no byte, so that encoding the result restores the input. For characters the code page
 * lacks, the two writing functions differ: codificar() puts a substitute and goes on, while
 * acrescentar() stops there and returns false.
 */
#include "ImpressaoQt.h"
#include "platform/core/Windows1252.h"

#include <gtest/gtest.h>

TEST(Windows1252, EveryByteSurvivesADecodeAndAnEncode)
{
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes += char(b);
    const QString texto = Windows1252::decodificar(bytes);
    ASSERT_EQ(texto.size(), 256);
    EXPECT_EQ(Windows1252::codificar(texto), bytes);

    struct Caso { unsigned char byte; char16_t caractere; };
    // Windows-1252 assigns no character to 0x81; it decodes to the control code of the same
    // number, which is what keeps the round trip complete.
    const Caso casos[] = {{0x80, u'€'}, {0x83, u'ƒ'}, {0x88, u'ˆ'}, {0x98, u'˜'}, {0x9F, u'Ÿ'},
                          {0xAA, u'ª'}, {0xBA, u'º'}, {0xE7, u'ç'}, {0x81, 0x81}};
    for (const Caso &c : casos) {
        EXPECT_EQ(texto.at(c.byte).unicode(), c.caractere) << int(c.byte);
        EXPECT_TRUE(Windows1252::contem(QChar(c.caractere)));
    }
}

TEST(Windows1252, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    EXPECT_EQ(Windows1252::codificar(QString::fromUtf8("a\u2044b\u03A9")), QByteArray("a?b?"));
    EXPECT_FALSE(Windows1252::contem(QChar(0x2044)));
    EXPECT_FALSE(Windows1252::contem(QChar(0x039C)));
    EXPECT_EQ(Windows1252::codificar(QString::fromUtf8("Ação €")), QByteArray("A\xE7\xE3o \x80"));
    // A character past the first plane is one character, after a run of plain ones.
    EXPECT_EQ(Windows1252::codificar(QString::fromUtf8("ação \U0001F600€x")), QByteArray("a\xE7\xE3o ?\x80x"));
    // The caller's function replaces the question mark and gets the whole code point, 0x1F600 or
    // 128512, not the two UTF-16 halves.
    EXPECT_EQ(Windows1252::codificar(QString::fromUtf8("é\U0001F600"), [](char32_t c) { return "&#" + QByteArray::number(uint(c)) + ';'; }),
              QByteArray("\xE9&#128512;"));
}

// Plain ASCII and Latin-1 take shortcuts; the code page's own 0x80-0x9F and
// characters outside it must still come out right.
TEST(Windows1252, RecordsAppendedAndLinesDecodedThroughEveryPath)
{
    EXPECT_EQ(Windows1252::decodificar(QByteArray("A\xE7\xE3o 12")), QString::fromUtf8("Ação 12"));
    EXPECT_EQ(Windows1252::decodificar(QByteArray("ab\x80")), QString::fromUtf8("ab€"));

    const struct {
        const char *caso;
        const char *texto;
        bool naPagina;
        QByteArray bytes;
    } casos[] = {
        {"ASCII", "REGISTRO 1", true, "XREGISTRO 1"},
        {"accents and the euro", "AÇÃO €", true, "XA\xC7\xC3O \x80"},
        {"a character outside: what came before it", "ab\u03A9cd", false, "Xab"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // The initial X shows that the bytes are added after what the buffer already holds, also
        // when the call fails.
        QByteArray bytes("X");
        EXPECT_EQ(Windows1252::acrescentar(QString::fromUtf8(c.texto), bytes), c.naPagina);
        EXPECT_EQ(bytes, c.bytes);
    }
}
