#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// Runs `abrir` (a click that shows a modal dialog of type D) and hands the
// dialog to `passos` while it is open; a dialog still open afterwards is
// cancelled. Fails when no such dialog came.
template<class D>
void NoDialogoModal(const std::function<void()> &abrir, const std::function<void(D &)> &passos)
{
    bool visto = false;
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<D *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        visto = true;
        passos(*d);
        if (d->isVisible())
            d->reject();
    });
    abrir();
    EXPECT_TRUE(visto);
}

template<class D>
void NoDialogoModal(QAbstractButton *botao, const std::function<void(D &)> &passos)
{
    NoDialogoModal<D>([botao] { QTest::mouseClick(botao, Qt::LeftButton); }, passos);
}
