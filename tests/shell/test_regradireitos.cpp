// One rule for every right of the user table: only "N" denies; "S", "C" and
// the empty flag of an install without users allow.
#include "common/library/DireitosUsuario.h"
#include "finance/movements/CentralMovimentos.h"
#include "shell/TabelaDireitos.h"

#include <gtest/gtest.h>

namespace regra_direitos_teste {

class RegraDireitos : public ::testing::Test
{
protected:
    ~RegraDireitos() override { DireitosUsuario::DefinirFonte({}); }

    // Every right empty but Coluna, which holds Flag.
    static void somente(const QString &coluna, const QString &flag)
    {
        DireitosUsuario::DefinirFonte([coluna, flag](const QString &c) { return c == coluna ? flag : QString(); });
    }
};

TEST_F(RegraDireitos, OnlyNDeniesEveryRightOfTheTable)
{
    for (const TabelaDireitos::Direito &d : TabelaDireitos::Direitos()) {
        const QString coluna = QString::fromLatin1(d.coluna);
        for (const QString &flag : {QString(), QStringLiteral("S"), QStringLiteral("C"), QStringLiteral("N")}) {
            SCOPED_TRACE(d.coluna + (" = '" + flag.toStdString() + "'"));
            somente(coluna, flag);
            EXPECT_EQ(DireitosUsuario::Negado(coluna), flag == u"N");
            // The rights with a gate of their own answer to the same rule.
            if (coluna == u"US_FINANCEIRO_PREVISAO") {
                EXPECT_EQ(PodeUsarCentral(), flag != u"N");
            }
        }
    }
}

} // namespace regra_direitos_teste
