/*
 * Checks the rule that decides when a bonus of a few months has run out, using fixed dates only.
 * Decidir gets the last checked month, the billing mode, the first bonus month and the number of
 * months, and returns a decision, or none. A separate flag reports months it cannot read, which
 * keeps "nothing to do" apart from "bad data".
 */
#include "contracts/ciclo/VencimentoBonificacao.h"

#include <gtest/gtest.h>

using namespace VencimentoBonificacao;

TEST(VencimentoBonificacao, BonusDeTresMesesDesdeMarcoTerminaConformeACobranca)
{
    struct Caso
    {
        const char *hoje;
        bool antecipado;
        const char *verificada;
        bool decide;
        bool expirou;
        const char *referencia;
        bool gravar;
    };
    // Three months from 03/24 cover up to 05/24. Billing in advance looks at the current month,
    // otherwise at the one before: on 20/06/2024 that is 05/24, not yet expired, and on 02/07/2024
    // it is 06/24, expired. A reference already checked is not to be written again.
    const Caso casos[] = {
        {"2024-05-10", true, "", true, false, "05/24", true},
        {"2024-06-01", true, "05/24", true, true, "06/24", true},
        {"2024-06-20", false, "", true, false, "05/24", true},
        {"2024-06-20", false, "05/24", true, false, "05/24", false},
        {"2024-07-02", false, "05/24", true, true, "06/24", true},
        {"2024-06-20", true, "06/24", false, false, "", false},
        {"2025-01-05", true, "12/24", true, true, "01/25", true},
    };
    for (const Caso &c : casos) {
        // Starts with the opposite value, so the test also proves that Decidir sets the flag.
        bool ilegivel = true;
        const auto d = Decidir({QString::fromLatin1(c.verificada), c.antecipado, QStringLiteral("03/24"), 3},
                               QDate::fromString(QString::fromLatin1(c.hoje), Qt::ISODate), ilegivel);
        SCOPED_TRACE(c.hoje);
        EXPECT_FALSE(ilegivel);
        ASSERT_EQ(d.has_value(), c.decide);
        if (!d)
            continue;
        EXPECT_EQ(d->expirou, c.expirou);
        EXPECT_EQ(d->referencia, QString::fromLatin1(c.referencia));
        EXPECT_EQ(d->gravarVerificacao, c.gravar);
    }
}

TEST(VencimentoBonificacao, MesIlegivelNaoDecide)
{
    // An empty checked month is valid, so the second pair fails only because of its start, 3/24,
    // which lacks the leading zero.
    for (const auto &[verificada, inicio] : {std::pair{"13/2", "03/24"}, std::pair{"", "3/24"}, std::pair{"ab/24", "03/24"}}) {
        bool ilegivel = false;
        EXPECT_FALSE(Decidir({QString::fromLatin1(verificada), true, QString::fromLatin1(inicio), 3}, QDate(2024, 6, 1), ilegivel));
        EXPECT_TRUE(ilegivel) << verificada << " " << inicio;
    }
}
