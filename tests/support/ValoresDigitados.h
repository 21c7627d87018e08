#pragma once

#include "GravadorDialogos.h"
#include "platform/data/Field.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

// Texts typed into a money edit and what the field holds after leaving it:
// an amount, its value as it was (emptied), or a refusal naming the text.
struct ValorDigitado
{
    const char *texto;
    const char *valor;  // "" unchanged; nullptr refused
};

inline constexpr ValorDigitado ValoresDigitados[] = {
    {"1.6OO,00", nullptr}, {"12,3,4", nullptr}, {"abc", nullptr}, {"1.500", "1.500,00"}, {"1500,5", "1.500,50"},
    {"0,10", "0,10"},      {"1.234.567,89", "1.234.567,89"},      {"-20,00", "-20,00"}, {"", ""},
};

// Types each text into `edit` (bound to `campo`) and leaves it for `depois`:
// a refused text gives its message and keeps the focus, and the edit never
// shows a value the field does not hold.
inline void ConferirValoresDigitados(QLineEdit *edit, ds::Field &campo, QWidget *depois, GravadorDialogos &dialogos)
{
    for (const ValorDigitado &c : ValoresDigitados) {
        const QString texto = QString::fromUtf8(c.texto);
        const QVariant antes = campo.value();
        dialogos.limpar();
        edit->setFocus();
        edit->selectAll();
        if (texto.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, texto);
        depois->setFocus();
        const std::string caso = campo.name().toStdString() + " \"" + c.texto + '"';
        if (!c.valor) {
            EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("O valor \"%1\" não é válido.").arg(texto)}) << caso;
            EXPECT_EQ(QApplication::focusWidget(), edit) << caso;
            EXPECT_EQ(campo.value(), antes) << caso;
            EXPECT_EQ(edit->text(), campo.text()) << caso;
            continue;
        }
        EXPECT_TRUE(dialogos.textos().isEmpty()) << caso << ": " << dialogos.textos().join(u'|').toStdString();
        EXPECT_EQ(QApplication::focusWidget(), depois) << caso;
        if (*c.valor == 0)
            EXPECT_EQ(campo.value(), antes) << caso;
        else
            EXPECT_EQ(campo.asCurrency().toBr(), QString::fromLatin1(c.valor)) << caso;
        EXPECT_EQ(edit->text(), campo.displayText()) << caso;
    }
}
