// A chain's query text and bound values, kept and given back, under the same
// text or a narrower one.
#include "InstalacaoTeste.h"
#include "common/data/Cadeia.h"
#include "common/data/ConsultaGuardada.h"
#include "platform/data/SqlQuery.h"

#include <gtest/gtest.h>

namespace consulta_guardada_teste {

// Binds values to a chain's query, keeps them in a ConsultaGuardada, and checks that they return
// intact under a narrower text and under the original one. Giving a query back leaves the chain
// closed, so each step sets what is still unbound, opens the chain and compares the codes it
// selects.
class ConsultaGuardadaTest : public ::testing::Test
{
protected:
    ConsultaGuardadaTest()
    {
        for (const char *sql : {"create table T_GUARDADA (GU_CODIGO bigint not null primary key, GU_NOME varchar(20), GU_DATA date, GU_GRUPO integer)",
                                "insert into T_GUARDADA values (4294967297, 'Ana', '2026-12-01', 7)",
                                "insert into T_GUARDADA values (4294967298, 'Bia', '2026-12-01', null)",
                                "insert into T_GUARDADA values (4294967299, 'Caio', '2027-01-10', null)",
                                "insert into T_GUARDADA values (5, 'Ana', '2026-12-01', 8)"})
            SqlQuery::executarDireto(db, QString::fromLatin1(sql));
        guardadas.dst().setDatabase(db);
    }

    // Runs before the members are destroyed, so the chain has let go of the connection by the time
    // the installation that supplied it ends.
    ~ConsultaGuardadaTest() override
    {
        guardadas.close();
        guardadas.dst().setDatabase(QSqlDatabase());
    }

    QList<qint64> codigos()
    {
        QList<qint64> lidos;
        for (guardadas.first(); !guardadas.eof(); guardadas.next())
            lidos << guardadas.field(QStringLiteral("GU_CODIGO")).value().toLongLong();
        return lidos;
    }

    InstalacaoTeste inst;
    QSqlDatabase db = inst.banco();
    // A null group means any group. The cast gives the parameter a type where it is only tested
    // for null.
    Cadeia guardadas{nullptr, QStringLiteral("cds_guardadas"), QStringLiteral("T_GUARDADA"),
                     QStringLiteral("select * from T_GUARDADA where GU_CODIGO >= :PCODIGO and GU_NOME <> :PNOME "
                                    "and GU_DATA <= :PDATA and (cast(:PGRUPO as integer) is null or GU_GRUPO = :PGRUPO) "
                                    "order by GU_CODIGO")};
};

} // namespace consulta_guardada_teste
using namespace consulta_guardada_teste;

// A code past 32 bits, a text, a date and a null: each comes back as it was
// bound, under a narrower text with a value of its own and then under the kept
// text, and the rows are the ones those values select.
TEST_F(ConsultaGuardadaTest, ValuesOfEveryKindComeBackUnderANarrowerTextAndTheKeptOne)
{
    // The code is 2^32 + 1. Cut to 32 bits it would be 1, and row 5 would wrongly be selected too.
    const ParametrosSql valores{{QStringLiteral("PCODIGO"), qint64(4294967297)},
                                {QStringLiteral("PNOME"), QStringLiteral("Bia")},
                                {QStringLiteral("PDATA"), QDate(2026, 12, 31)},
                                {QStringLiteral("PGRUPO"), QVariant(QMetaType::fromType<int>())}};
    SqlQuery &q = guardadas.dst();
    for (const auto &[nome, valor] : valores)
        q.setParam(nome, valor);
    guardadas.open();
    ASSERT_EQ(codigos(), QList<qint64>{4294967297}) << "5 is below the code, 'Bia' is the name left out, 'Caio' is past the date";
    const QString texto = q.sql();
    const auto conferirValores = [&] {
        for (const auto &[nome, valor] : valores) {
            SCOPED_TRACE(nome.toStdString());
            // Type and nullness are checked apart from the value, because QVariant also finds an
            // int equal to a 64-bit integer of the same value.
            EXPECT_STREQ(q.param(nome).metaType().name(), valor.metaType().name());
            EXPECT_EQ(q.param(nome).isNull(), valor.isNull());
            EXPECT_TRUE(q.param(nome) == valor) << q.param(nome).toString().toStdString();
        }
    };

    const ConsultaGuardada consulta(guardadas);
    // The text is cut before its ordering so that another condition can follow; :PSO is not among
    // the kept values and is bound separately.
    consulta.devolver(guardadas, texto.left(texto.indexOf(QStringLiteral(" order by"))) + QStringLiteral(" and GU_GRUPO = :PSO"));
    EXPECT_FALSE(guardadas.isActive());
    conferirValores();
    // Row 5 is in group 8, but its code is below the kept lower bound, so nothing is selected.
    q.setParam(QStringLiteral("PSO"), 8);
    guardadas.open();
    EXPECT_EQ(codigos(), QList<qint64>{}) << "only group 7 is among the kept values' rows";
    q.setParam(QStringLiteral("PSO"), 7);
    // The new value takes effect only when the query runs again, hence the close and open.
    guardadas.close();
    guardadas.open();
    EXPECT_EQ(codigos(), QList<qint64>{4294967297});

    // The same kept object serves a second time; without a text it restores the original one,
    // ordering included.
    consulta.devolver(guardadas);
    EXPECT_FALSE(guardadas.isActive());
    EXPECT_EQ(q.sql(), texto);
    conferirValores();
    guardadas.open();
    EXPECT_EQ(codigos(), QList<qint64>{4294967297});
}
