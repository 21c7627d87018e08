// The offer search's statement against a fixture of properties on the
// embedded database: purposes, ranges and their alternatives, places, the
// quick search and the search options.
#include "DataModuloTeste.h"
#include "properties/search/PesquisaOfertas.h"

#include <gtest/gtest.h>

namespace pesquisa_ofertas_teste {

class PesquisaOfertas : public ::testing::Test
{
protected:
    PesquisaOfertas()
    {
        // The doubled quote in the owner's name stores D'Ávila, which the quick search later looks
        // for with its quote.
        for (const char *sql : {
                 "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (1, 'Curitiba', 'PR')",
                 "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (2, 'Londrina', 'PR')",
                 "insert into BAIRROS (BA_CODIGO, BA_NOME, BA_CIDADE) values (1, 'Centro', 1)",
                 "insert into BAIRROS (BA_CODIGO, BA_NOME, BA_CIDADE) values (2, 'Batel', 1)",
                 "insert into BAIRROS (BA_CODIGO, BA_NOME, BA_CIDADE) values (3, 'Gleba', 2)",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (1, 'Ana D''Ávila')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (2, 'Bruno')",
             })
            m.executar(QString::fromUtf8(sql));
        // code, type, status, sale offer, rent offer, rent, sale, bedrooms, district, address, owner, extra columns, their values
        imovel(1, "AP", "D", "N", "S", 450, 0, 1, 1, "RUA A 10", 1, ", IM_PLACAVENDE_NUMERO", ", '12'");
        imovel(2, "AP", "D", "N", "S", 600, 0, 2, 2, "Rua B 5", 2);
        imovel(3, "CR", "D", "S", "S", 700, 800, 3, 3, "Av. 100% Verde", 2);
        imovel(4, "CR", "L", "S", "S", 900, 900, 3, 1, "Rua C 4", 2);
        imovel(5, "AP", "L", "N", "S", 500, 0, 2, 2, "Rua D 7", 2, ", IM_AVISODESOCUPACAO", ", 'S'");
        imovel(6, "SL", "D", "S", "S", 1000, 1000, 0, 1, "Rua E 1", 2);
        imovel(7, "TR", "R", "S", "N", 0, 300, 0, 3, "Estrada F", 2, ", IM_ACEITAPERMUTA", ", 'S'");
        // Same as 9 and 10 but for its status V, which keeps it out of every expected list
        // although it is offered for both sale and rent.
        imovel(8, "AP", "V", "S", "S", 500, 500, 2, 1, "Rua G", 2);
        imovel(9, "AP", "D", "S", "S", 500, 500, 2, 1, "Rua H", 2);
        imovel(10, "AP", "D", "S", "S", 500, 500, 2, 1, "Rua I", 2);
        // `imovel` writes every row as active and not deleted, so these two flags are set
        // afterwards. Rows 9 and 10 would otherwise match both purposes; their absence from the
        // expected lists tests the two flags.
        m.executar(QStringLiteral("update IMOVEIS set IM_EXCLUIDO = 'S' where IM_CODIGO = 9"));
        m.executar(QStringLiteral("update IMOVEIS set IM_ATIVO = 'N' where IM_CODIGO = 10"));
        imovel(12, "AP", "D", "N", "S", 350, 0, 0, 1, "Travessa J", 2);
        // Two contracts of one property fold into one row.
        m.executar(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL) values (1, 2)"));
        // `codigos` does not remove duplicates, so a join that returned property 2 once per
        // contract would show up as "2 2".
        m.executar(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL) values (2, 2)"));
    }

    // `colunas` and `valores` are pasted into the statement as raw SQL after complete lists. Each
    // must therefore start with a comma, name as many items as the other, and carry its own
    // quotes, as in ", IM_PLACAVENDE_NUMERO" with ", '12'".
    void imovel(int codigo, const char *tipo, const char *status, const char *venda, const char *locacao, int aluguel, int preco,
                int quartos, int bairro, const char *endereco, int dono, const char *colunas = "", const char *valores = "")
    {
        SqlQuery q(m.db());
        q.setSql(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_TIPO, IM_STATUS, IM_OFERTA_VENDA, IM_OFERTA_LOCACAO, "
                                "IM_VALORESPLOCACAO, IM_VALORESPVENDA, IM_QUANTQUARTOS, IM_BAIRRO, IM_ENDERECO, IM_PROPIETARIO, "
                                "IM_DATACADASTRO, IM_ATIVO, IM_EXCLUIDO%1) values (:C, :T, :S, :V, :L, :A, :P, :Q, :B, :E, :D, "
                                "'2026-01-01', 'S', 'N'%2)")
                     .arg(QLatin1String(colunas), QLatin1String(valores)));
        const std::pair<const char *, QVariant> parametros[] = {
            {"C", codigo},  {"T", QString::fromLatin1(tipo)}, {"S", QString::fromLatin1(status)}, {"V", QString::fromLatin1(venda)},
            {"L", QString::fromLatin1(locacao)}, {"A", aluguel}, {"P", preco}, {"Q", quartos}, {"B", bairro},
            {"E", QString::fromUtf8(endereco)}, {"D", dono},
        };
        for (const auto &[nome, valor] : parametros)
            q.setParam(QString::fromLatin1(nome), valor);
        q.execSql();
    }

    // The codes a statement lists, in code order.
    QString codigos(const ConsultaOfertas &c) const
    {
        SqlQuery q(m.db());
        q.setSql(c.sql);
        // The values go in by name before the query opens, so a statement and its `valores` have
        // to be passed around together.
        for (const auto &[nome, valor] : c.valores)
            q.setParam(nome, valor);
        q.open();
        QList<int> r;
        for (; !q.eof(); q.next())
            r << q.asString(QStringLiteral("IM_CODIGO")).toInt();
        // Sorting is done on numbers, as text would put 12 before 2. It also means these tests say
        // nothing about the order in which the statement returns its rows.
        std::sort(r.begin(), r.end());
        QStringList textos;
        for (int codigo : r)
            textos << QString::number(codigo);
        return textos.join(u' ');
    }

    // Returns a new object on each call, so what one case narrows does not carry over to the next.
    static CriteriosPesquisa todos(FinalidadePesquisa para = FinalidadePesquisa::Ambos)
    {
        CriteriosPesquisa c;
        c.para = para;
        c.tipos = TiposPesquisa();
        return c;
    }

    DataModuloTeste m;
};

} // namespace pesquisa_ofertas_teste
using namespace pesquisa_ofertas_teste;

TEST_F(PesquisaOfertas, FinalidadesEFaixasDeValor)
{
    using F = FinalidadePesquisa;
    struct Caso {
        F para;
        // Zero in both leaves the value open, as the first three cases show.
        qint64 de, ate;
        const char *codigos;
    };
    // Both ends of a range count: for rent, 500 to 1000 keeps property 5 at 500 and property 6 at
    // 1000. With both purposes and no range, either offer is enough, but a range must hold for
    // both prices, so property 2 drops out with rent 600 and sale price 0.
    const Caso casos[] = {
        {F::Comprar, 0, 0, "3 4 6 7"},      // free or reserved on sale, or let and on sale
        {F::Alugar, 0, 0, "1 2 3 5 6 12"},  // free or reserved for rent, or under notice of vacancy
        {F::Ambos, 0, 0, "1 2 3 4 5 6 7 12"},
        {F::Comprar, 500, 1000, "3 4 6"},   // the sale price alone
        {F::Alugar, 500, 1000, "2 3 5 6"},  // the rent alone
        {F::Ambos, 500, 1000, "3 4 6"},     // both in the range
    };
    for (const Caso &c : casos) {
        CriteriosPesquisa criterios = todos(c.para);
        criterios.valorDe = c.de;
        criterios.valorAte = c.ate;
        EXPECT_EQ(codigos(MontarPesquisaOfertas(criterios)), QLatin1String(c.codigos)) << int(c.para) << ' ' << c.de;
    }
}

// Each alternative's count, the four counted in one statement, is the number
// of rows its "Ver" lists; the range an alternative does not relax stays.
TEST_F(PesquisaOfertas, AlternativasEContagens)
{
    struct Caso {
        qint64 de, ate;
        int quartosDe, quartosAte;
        // The slots are, in order, a lower value, a higher value, fewer bedrooms and more
        // bedrooms. An empty legend means that alternative is not offered.
        const char *legendas[4];
        const char *linhas[4];
    };
    // The lower value range runs from 70% of the starting value up to it, and the higher one from
    // the upper value to 130% of it: 400 to 1000 gives 280 to 400 and 1000 to 1300. With no
    // starting value the upper one serves for both, so 0 to 500 gives 350 to 500. In the last case
    // property 12 fits the lower range at 350 but has no bedrooms, so only 1 and 5 remain.
    const Caso casos[] = {
        {0, 500, 0, 0, {"Valor de 350,00 a 500,00", "Valor de 500,00 a 650,00", "", ""}, {"1 5 12", "2 5", "", ""}},
        {400, 1000, 0, 0, {"Valor de 280,00 a 400,00", "Valor de 1000,00 a 1300,00", "", ""}, {"12", "6", "", ""}},
        {0, 0, 1, 1, {"", "", "Imóveis de 0 quartos", "Imóveis de 2 quartos"}, {"", "", "6 12", "2 5"}},
        {0, 0, 2, 2, {"", "", "Imóveis de 1 quarto", "Imóveis de 3 quartos"}, {"", "", "1", "3"}},
        {0, 500, 1, 2, {"Valor de 350,00 a 500,00", "Valor de 500,00 a 650,00", "Imóveis de 0 quartos", "Imóveis de 3 quartos"},
         {"1 5", "2 5", "12", ""}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.de << '-' << c.ate << ' ' << c.quartosDe << '-' << c.quartosAte);
        CriteriosPesquisa criterios = todos(FinalidadePesquisa::Alugar);
        criterios.valorDe = c.de;
        criterios.valorAte = c.ate;
        criterios.quartosDe = c.quartosDe;
        criterios.quartosAte = c.quartosAte;
        const Aproximacoes a = CalcularPesquisaAproximada(criterios);
        EXPECT_TRUE(a.visivel);
        const std::array<int, 4> contagens = ContarAlternativas(m.db(), criterios);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(a.legendas[i], QString::fromUtf8(c.legendas[i])) << i;
            if (a.legendas[i].isEmpty()) {
                EXPECT_EQ(contagens[i], 0) << i;
                continue;
            }
            // Alternatives are numbered from 1 here, while the arrays start at 0.
            const QString linhas = codigos(MontarPesquisaOfertas(criterios, i + 1));
            EXPECT_EQ(linhas, QLatin1String(c.linhas[i])) << i;
            // Splitting an empty string yields one empty piece, so without the check an
            // alternative with no rows would be expected to count 1.
            EXPECT_EQ(contagens[i], linhas.isEmpty() ? 0 : int(linhas.split(u' ').size())) << i;
        }
        // The options belong to the one search they were chosen for.
        criterios.comOpcoes = true;
        // No property is marked for the site in this test, so the counts would fall to zero if
        // these options reached the counting statement.
        criterios.opcoes = {false, false, true, false, {}};
        EXPECT_EQ(ContarAlternativas(m.db(), criterios), contagens);
    }
    EXPECT_TRUE(ContagemAlternativas(todos()).sql.isEmpty());
    EXPECT_EQ(ContarAlternativas(m.db(), todos()), (std::array<int, 4>{}));
    EXPECT_FALSE(CalcularPesquisaAproximada(todos()).visivel);
    // Whole-number tenths, halves to the even neighbour: a double gives 31 for 45 × 0.7.
    EXPECT_EQ(MultiplicarDecimos(45, 7), 32);
    // 10.5 goes down to 10, while 31.5 above goes up to 32; rounding halves always up would give
    // 11 here.
    EXPECT_EQ(MultiplicarDecimos(15, 7), 10);
    EXPECT_EQ(MultiplicarDecimos(45, 13), 58);
    EXPECT_EQ(MultiplicarDecimos(1'500'000, 13), 1'950'000);
}

TEST_F(PesquisaOfertas, TiposCondicoesBairrosECidades)
{
    struct Caso {
        const char *nome;
        std::function<void(CriteriosPesquisa &)> ajustar;
        const char *codigos;
    };
    // Codes within one list are alternatives, but the lists restrict each other: district 1 lies
    // in city 1, so asking for it together with city 2 finds nothing.
    const Caso casos[] = {
        {"apartments", [](CriteriosPesquisa &c) { c.tipos = {QStringLiteral("AP")}; }, "1 2 5 12"},
        {"exchange", [](CriteriosPesquisa &c) { c.permuta = true; }, "7"},
        {"district", [](CriteriosPesquisa &c) { c.bairros = {2}; }, "2 5"},
        {"two districts", [](CriteriosPesquisa &c) { c.bairros = {2, 3}; }, "2 3 5 7"},
        {"city", [](CriteriosPesquisa &c) { c.cidades = {2}; }, "3 7"},
        {"district outside the city", [](CriteriosPesquisa &c) {
             c.bairros = {1};
             c.cidades = {2};
         }, ""},
    };
    for (const Caso &c : casos) {
        CriteriosPesquisa criterios = todos();
        c.ajustar(criterios);
        EXPECT_EQ(codigos(MontarPesquisaOfertas(criterios)), QLatin1String(c.codigos)) << c.nome;
    }
}

TEST_F(PesquisaOfertas, PesquisaRapidaSoComValoresLigados)
{
    const ConsultaOfertas base = MontarPesquisaOfertas(todos());
    // 99999999999 exceeds a 32-bit integer, so it must not be compared as a code, and no board has
    // that number. Blank text leaves the base list unchanged.
    const std::pair<const char *, const char *> casos[] = {
        {"12", "1 12"},           // the code, or a board number as text
        {"rua", "1 2 4 5 6"},     // part of the address in any case
        {"d'Ávila", "1"},         // the owner's name, quote and all
        {"100%", "3"},            // a percent sign is a character
        {"  ", "1 2 3 4 5 6 7 12"},
        {"99999999999", ""},      // too long for a code: a board number
    };
    for (const auto &[texto, esperado] : casos)
        EXPECT_EQ(codigos(ComPesquisaRapida(base, QString::fromUtf8(texto))), QLatin1String(esperado)) << texto;
    // Typed text belongs in the bound values; inside the SQL its quote would end the string
    // literal and the rest would be read as a condition.
    EXPECT_FALSE(ComPesquisaRapida(base, QStringLiteral("x' or 1=1 --")).sql.contains(QLatin1String("1=1")));
}

// The options are one alternative within the criteria: a recent property of
// another type stays out.
TEST_F(PesquisaOfertas, OpcoesSaoUmaAlternativaDentroDosCriterios)
{
    m.executar(QStringLiteral("update IMOVEIS set IM_DATACADASTRO = '2026-12-10' where IM_CODIGO in (1, 3)"));
    m.executar(QStringLiteral("update IMOVEIS set IM_DATAATUALIZACAO = '2026-12-01', IM_SITENORMAL = 'S' where IM_CODIGO = 6"));
    m.executar(QStringLiteral("update IMOVEIS set IM_SITENORMAL = 'S', IM_SITEDESTAQUE = 'S' where IM_CODIGO = 2"));
    struct Caso {
        const char *nome;
        // The four flags are recently registered, recently changed, on the site and highlighted,
        // followed by the date from which the first two count.
        OpcoesPesquisa opcoes;
        QStringList tipos;
        const char *codigos;
    };
    // The rows are registered on 2026-01-01, before this limit, so only the dates set above make a
    // property recent: 1 and 3 by registration, 6 by its update.
    const QDate limite(2026, 11, 15);
    // Turning the options on also narrows the offer condition: even with every flag off, the let
    // properties 4 and 5 are missing, though the plain search lists them.
    const Caso casos[] = {
        {"defaults, houses only", {true, true, false, false, limite}, {QStringLiteral("CR")}, "3"},
        {"defaults, every type", {true, true, false, false, limite}, TiposPesquisa(), "1 3 6"},
        {"changed only", {false, true, false, false, limite}, TiposPesquisa(), "6"},
        {"on the site", {false, false, true, false, limite}, TiposPesquisa(), "2 6"},
        {"highlighted", {false, false, false, true, limite}, TiposPesquisa(), "2"},
        {"none: the offer condition alone", {false, false, false, false, limite}, TiposPesquisa(), "1 2 3 6 7 12"},
    };
    for (const Caso &c : casos) {
        CriteriosPesquisa criterios = todos();
        criterios.tipos = c.tipos;
        criterios.comOpcoes = true;
        criterios.opcoes = c.opcoes;
        EXPECT_EQ(codigos(MontarPesquisaOfertas(criterios)), QLatin1String(c.codigos)) << c.nome;
    }
}

TEST(NumeroDigitado, SoDigitosVazioEhZero)
{
    // Everything but digits is dropped, so the point is not a decimal mark: 1, 5, 0 and 0 join
    // into 1500.
    EXPECT_EQ(NumeroDigitado(QStringLiteral(" 1.5a00 ")), 1500);
    EXPECT_EQ(NumeroDigitado(QString()), 0);
    EXPECT_EQ(NumeroDigitado(QStringLiteral("   ")), 0);
}
