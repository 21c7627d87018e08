#pragma once

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

// The user goes to another window and comes back to `janela`: its
// activation handlers run as they do then.
inline void VoltarAJanela(QWidget &janela)
{
    QWidget outra;
    outra.show();
    outra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&outra));
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    QTest::qWait(20);
}
