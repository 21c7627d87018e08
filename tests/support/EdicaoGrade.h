#pragma once

#include <QAbstractItemView>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

// Edits a grid cell as a user would: F2 on the cell, the text typed over
// what it holds, Enter.
inline void EditarCelula(QAbstractItemView *grade, int linha, int coluna, const QString &texto)
{
    grade->setFocus();
    grade->setCurrentIndex(grade->model()->index(linha, coluna));
    QTest::keyClick(grade, Qt::Key_F2);
    QLineEdit *editor = nullptr;
    for (QLineEdit *e : grade->findChildren<QLineEdit *>())
        if (e->isVisible())
            editor = e;
    ASSERT_TRUE(editor);
    editor->selectAll();
    QTest::keyClicks(editor, texto);
    QTest::keyClick(editor, Qt::Key_Return);
}
