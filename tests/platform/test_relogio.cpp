// Today's date as every routine reads it: the system's, or the one a test scripts.
#include "platform/core/Relogio.h"

#include <gtest/gtest.h>

TEST(Relogio, TodayFollowsAScriptedClockAndComesBackToTheSystemOne)
{
    const QDate sistema = QDate::currentDate();
    EXPECT_LE(qAbs(Relogio::Hoje().daysTo(sistema)), 1);
    Relogio::DefinirFonte([] { return QDateTime(QDate(2031, 12, 31), QTime(23, 59, 59)); });
    EXPECT_EQ(Relogio::Hoje(), QDate(2031, 12, 31));
    Relogio::DefinirFonte([] { return QDateTime(QDate(2032, 1, 1), QTime(0, 0)); });
    EXPECT_EQ(Relogio::Hoje(), QDate(2032, 1, 1));
    Relogio::DefinirFonte({});
    EXPECT_LE(qAbs(Relogio::Hoje().daysTo(QDate::currentDate())), 1);
}
