// The IBGE municipalities filled at first start into CIDADE_IBGE, with the
// cities' codes matched by state and name.
#include "DataModuloTeste.h"

#include "common/data/CidadesIbge.h"
#include "common/data/CidadesOficiais.h"

#include <gtest/gtest.h>

namespace cidades_ibge {

// Leaving ibge out stores NULL in CI_CODIBGE, which is how a test sets up a city still waiting for
// its code.
void cidade(const DataModuloTeste &m, int codigo, const char *nome, const char *uf, const char *ibge = nullptr)
{
    SqlQuery q(m.db());
    q.setSql(QStringLiteral("insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO, CI_CODIBGE) values (:C, :N, :U, :I)"));
    q.setParam(QStringLiteral("C"), codigo);
    // Names are decoded as UTF-8 because the tests pass accented ones such as "Santa Bárbara
    // d'Oeste"; the state and the code are plain ASCII, so Latin-1 is enough for them.
    q.setParam(QStringLiteral("N"), QString::fromUtf8(nome));
    q.setParam(QStringLiteral("U"), QString::fromLatin1(uf));
    q.setParam(QStringLiteral("I"), ibge ? QVariant(QString::fromLatin1(ibge)) : QVariant());
    q.execSql();
}

// The coalesce turns a NULL code into an empty string, so a city left without a code compares
// equal to "".
QString codigoDa(const DataModuloTeste &m, int cidade)
{
    return m.ler(QStringLiteral("select coalesce(CI_CODIBGE, '') from CIDADES where CI_CODIGO = %1").arg(cidade)).toString();
}

} // namespace cidades_ibge

using namespace cidades_ibge;

TEST(CidadesIbge, FirstStartFillsTheTableAndTheCitiesCodesOnce)
{
    DataModuloTeste m;
    cidade(m, 1, "AMERICANA", "SP");
    cidade(m, 2, "Sao Paulo", "SP");
    cidade(m, 3, "Bom Jesus", "PI");
    cidade(m, 4, "Campinas", "SP", "3509502");
    cidade(m, 5, "Boa Esperança do Norte", "MT");  // created after the list: no code to find
    cidade(m, 6, "Americana", "RJ");               // no municipality of that name in that state
    cidade(m, 7, "Santa Bárbara d'Oeste", "SP");

    const PreenchimentoIbge feito = PreencherCidadesIbge(m.db());
    EXPECT_EQ(feito.municipios, 5570);
    // Cities 1, 2, 3 and 7 receive a code. Campinas already had one and is not counted, and cities
    // 5 and 6 find no match.
    EXPECT_EQ(feito.cidades, 4);
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from CIDADE_IBGE")).toInt(), 5570);
    // CODIGO holds the IBGE code without its last digit: 3501608 gives 350160.
    EXPECT_EQ(m.ler(QStringLiteral("select CODIGO || '/' || IBGE || '/' || CIDADE || '/' || UF from CIDADE_IBGE where MUNICIPIO = '3501608'"))
                  .toString(),
              "350160/3501608/Americana/SP");
    EXPECT_EQ(CidadesOficiais::NomeDoCodigo(m.db(), CidadesOficiais::Tabela::IBGE, QStringLiteral("3501608")), "Americana");
    // The table keeps the name with its capitals and apostrophe; only the comparison of names
    // ignores them.
    EXPECT_EQ(CidadesOficiais::NomeDoCodigo(m.db(), CidadesOficiais::Tabela::IBGE, QStringLiteral("1100015")), "Alta Floresta D'Oeste");
    EXPECT_EQ(codigoDa(m, 1), "3501608");
    EXPECT_EQ(codigoDa(m, 2), "3550308");
    // Several states have a Bom Jesus, so the name alone would be ambiguous and PI has to decide
    // the code.
    EXPECT_EQ(codigoDa(m, 3), "2201903");
    EXPECT_EQ(codigoDa(m, 4), "3509502");
    EXPECT_EQ(codigoDa(m, 5), "");
    EXPECT_EQ(codigoDa(m, 6), "");
    EXPECT_EQ(codigoDa(m, 7), "3545803");

    // A second start changes nothing, not even a city added meanwhile.
    cidade(m, 8, "Limeira", "SP");
    const PreenchimentoIbge segunda = PreencherCidadesIbge(m.db());
    EXPECT_EQ(segunda.municipios, 0);
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from CIDADE_IBGE")).toInt(), 5570);
    // Limeira would match by name and state, but the cities are only filled together with the
    // table, which already has its rows.
    EXPECT_EQ(codigoDa(m, 8), "");
}

TEST(CidadesIbge, ATableWithRowsIsLeftAlone)
{
    DataModuloTeste m;
    // One row is enough for the table to count as filled, however incomplete it is.
    m.executar(QStringLiteral("insert into CIDADE_IBGE (MUNICIPIO, IBGE, CODIGO, CIDADE, UF) values ('3501608', '3501608', '350160', 'Americana', 'SP')"));
    cidade(m, 1, "Americana", "SP");
    const PreenchimentoIbge feito = PreencherCidadesIbge(m.db());
    EXPECT_EQ(feito.municipios, 0);
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from CIDADE_IBGE")).toInt(), 1);
    // The city matches the row above in both name and state, yet stays without a code because the
    // whole fill is skipped.
    EXPECT_EQ(codigoDa(m, 1), "");
}

TEST(CidadesIbge, NamesMatchWithoutAccentsCaseBlanksOrPunctuation)
{
    // The first element spells out std::pair so that the list has a type, pairs of const char *,
    // which the remaining braces then take.
    for (const auto &[a, b] : {std::pair{"São Paulo", "SAO PAULO"}, {"Santa Bárbara d'Oeste", "santa barbara doeste"},
                               {"Embu-Guaçu", "Embu Guacu"}, {"Mogi  Mirim", "MOGI-MIRIM"}})
        EXPECT_EQ(NomeComparavelIbge(QString::fromUtf8(a)), NomeComparavelIbge(QString::fromUtf8(b))) << a;
    // The whole name must match: a shared beginning is not enough, or one town could get another's
    // code.
    EXPECT_NE(NomeComparavelIbge(QStringLiteral("Bom Jesus")), NomeComparavelIbge(QStringLiteral("Bom Jesus do Norte")));
}
