/*
 * Checks that Brazilian number, date and time formats become the process default without changing
 * the system locale.
 */
#include "ImpressaoQt.h"
#include "platform/core/FormatosProcesso.h"

#include <QLocale>

#include <gtest/gtest.h>

TEST(FormatosProcesso, TheProcessWritesBrazilianFormatsAndLeavesTheSystemAlone)
{
    // The default locale is shared by the whole process, so it is kept here and restored at the
    // end.
    const QLocale anterior;
    const QString sistema = QLocale::system().name();
    FormatosProcesso::Definir();
    EXPECT_EQ(QLocale().toString(1234.5, 'f', FormatosProcesso::DecimaisMoeda), QStringLiteral("1.234,50"));
    EXPECT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
    EXPECT_EQ(FormatosProcesso::DataCurta(QDate(2024, 3, 5)), QStringLiteral("05/03/2024"));
    EXPECT_EQ(FormatosProcesso::HoraCurta(QTime(9, 5, 7)), QStringLiteral("09:05:07"));
    EXPECT_EQ(QLocale::system().name(), sistema);
    QLocale::setDefault(anterior);
}
