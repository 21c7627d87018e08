#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

// A new window built from `args`, shown and active while the scenario runs
// on it; closed and deleted after (unless the scenario closed it).
template<class Tela, class... Args>
void UsarTelaAtiva(const std::function<void(Tela &)> &cenario, Args &&...args)
{
    QPointer<Tela> tela = new Tela(std::forward<Args>(args)...);
    tela->show();
    tela->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(tela));
    cenario(*tela);
    if (tela)
        tela->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
