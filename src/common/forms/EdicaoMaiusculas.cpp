/*
 * Rewrites the edit's text in upper case after each user change; setText does not emit textEdited,
 * so the handler never triggers itself.
 */
#include "common/forms/EdicaoMaiusculas.h"

#include <QLineEdit>

void DigitarEmMaiusculas(QLineEdit *edit)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &texto) {
        // setText sends the cursor to the end, so typing in mid-text needs the position put back.
        const int cursor = edit->cursorPosition();
        edit->setText(texto.toUpper());
        edit->setCursorPosition(cursor);
    });
}
