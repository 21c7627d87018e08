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
}
