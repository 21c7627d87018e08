#pragma once

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QWidget>

// The text boxes under `raiz` a user could type into (enabled, not read-only;
// the editors inside combo and spin boxes left out): a consult-only record
// should have none.
inline QStringList CamposEditaveis(const QWidget &raiz)
{
    QStringList nomes;
    for (const QLineEdit *e : raiz.findChildren<QLineEdit *>())
        if (e->isEnabled() && !e->isReadOnly() && !qobject_cast<QComboBox *>(e->parentWidget())
            && !qobject_cast<QAbstractSpinBox *>(e->parentWidget()))
            nomes << e->objectName();
    for (const QPlainTextEdit *e : raiz.findChildren<QPlainTextEdit *>())
        if (e->isEnabled() && !e->isReadOnly())
            nomes << e->objectName();
    return nomes;
}
