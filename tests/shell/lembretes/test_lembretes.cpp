/*
 * Checks the date rules behind the reminders and the lists read from the database. The date
 * functions take the day as an argument, so no clock is involved; the fixture gives each database
 * test its own data module, whose settings and rows the test then changes. Visible categories come
 * from the settings table and feed the window size.
 */
#include "DataModuloTeste.h"
#include "shell/lembretes/Lembretes.h"

#include <gtest/gtest.h>

using namespace Lembretes;

TEST(Lembretes, JanelaDeAniversario)
{
    struct Caso { QDate nascimento, inicio; int dias; bool listado; };
    // The window includes both ends: 25/03 plus 10 days reaches 04/04, so 02/04 is listed and
    // 05/04 is not. It crosses the year, as 28/12 plus 10 is 07/01, while plus 5 stops at 02/01,
    // before the 3rd. A missing birth date is not listed.
    const Caso casos[] = {
        {QDate(1980, 4, 2), QDate(2026, 3, 25), 10, true},
        {QDate(1980, 4, 5), QDate(2026, 3, 25), 10, false},
        {QDate(1990, 1, 3), QDate(2026, 12, 28), 10, true},
        {QDate(1990, 1, 3), QDate(2026, 12, 28), 5, false},
        {QDate(1990, 12, 27), QDate(2026, 12, 28), 10, false},
        {QDate(1970, 3, 25), QDate(2026, 3, 25), 0, true},
        // Born on 29 February: 28 February in a year without it.
        {QDate(2000, 2, 29), QDate(2027, 2, 28), 0, true},
        {QDate(2000, 2, 29), QDate(2027, 3, 1), 5, false},
        {QDate(2000, 2, 29), QDate(2028, 2, 28), 0, false},
        {QDate(2000, 2, 29), QDate(2028, 2, 29), 0, true},
        {QDate(), QDate(2026, 3, 25), 10, false},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(FazAniversarioNoPeriodo(c.nascimento, c.inicio, c.dias), c.listado)
            << c.nascimento.toString(Qt::ISODate).toStdString() << " " << c.inicio.toString(Qt::ISODate).toStdString();
}

TEST(Lembretes, ProximoReajuste)
{
    const QDate hoje(2026, 5, 10);
    // The last adjustment wins over the contract start: 01/06/2025 plus 12 months.
    EXPECT_EQ(ProximoReajuste(QDate(2025, 6, 1), QDate(2020, 1, 1), 12, hoje), QDate(2026, 6, 1));
    // Without it the start date counts; 31/08 plus 6 months has no 31 February and falls on the
    // 28th. A result before today is returned as it is.
    EXPECT_EQ(ProximoReajuste(QDate(), QDate(2025, 8, 31), 6, hoje), QDate(2026, 2, 28));
    EXPECT_EQ(ProximoReajuste(QDate(), QDate(), 12, hoje), hoje);
}

class LembretesBanco : public ::testing::Test
{
protected:
    DataModuloTeste dm;
};

TEST_F(LembretesBanco, CategoriasPeloCodigoEmQualquerOrdem)
{
    const QSet<int> todas(std::begin(Categorias), std::end(Categorias));
    EXPECT_EQ(CategoriasVisiveis(dm.db(), QStringLiteral("INICIAR")), todas);
    // The attendance block adds 78 and the wider 1085, and each of the six other categories a row
    // of 59: 588 high.
    EXPECT_EQ(TamanhoJanela(todas), QSize(1085, 156 + 78 + 6 * 59));

    // Stored out of order, the same categories show.
    dm.executar(QStringLiteral("DELETE FROM LEMBRETES_CONFIGURACAO"));
    // Written from 9 down to 1, so reading by row position would give a different set. Seven of
    // the nine rows say S but five categories show, since two codes belong to none.
    for (int codigo = 9; codigo >= 1; --codigo)
        dm.executar(QStringLiteral("INSERT INTO LEMBRETES_CONFIGURACAO (LC_CODIGO, LC_NOME, LC_MOSTRAR) VALUES (%1, 'C%1', '%2')")
                        .arg(codigo)
                        .arg(codigo == 1 || codigo == 6 ? QStringLiteral("N") : QStringLiteral("S")));
    const QSet<int> semAtendimentos{AtualizacaoImoveis, Aniversariantes, ContasPagar, Reajustes, Seguros};
    EXPECT_EQ(CategoriasVisiveis(dm.db(), QStringLiteral("INICIAR")), semAtendimentos);
    EXPECT_EQ(TamanhoJanela(semAtendimentos), QSize(637, 156 + 5 * 59));

    // The receipt run shows the adjustments even when the settings hide them.
    dm.executar(QStringLiteral("UPDATE LEMBRETES_CONFIGURACAO SET LC_MOSTRAR = 'N' WHERE LC_CODIGO = 7"));
    // The receipt run replaces the set: the four categories still marked S do not show.
    EXPECT_EQ(CategoriasVisiveis(dm.db(), QStringLiteral("RECIBOS")), QSet<int>{Reajustes});
}

TEST_F(LembretesBanco, ListasLidasDoBanco)
{
    for (const char *sql : {
             "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_NASCIMENTO, CL_EMAIL, CL_EXCLUIDO) values (1, 'ANA', '1980-04-02', 'ana@x.com', 'N')",
             "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_NASCIMENTO, CL_EXCLUIDO) values (2, 'BETO', '1985-03-26', 'S')",
             "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_NASCIMENTO) values (3, 'CAIO', '1990-06-01')",
             "insert into CLIENTES (CL_CODIGO, CL_NOME) values (10, 'DONO')",
             "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO) values (1, 'RUA A', 10)",
             "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_PROPRIETARIO, LO_EXCLUIDA, LO_ULTIMOREAJUSTE, LO_PERIODO) "
             "values (1, 1, 3, 10, 'N', '2025-04-01', 12)",
             "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA) values (2, 1, 1, 'N')",
             "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_DATAINICIOCONTR, LO_PERIODO) "
             "values (3, 1, 1, 'N', '2025-06-01', 12)",
             "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_DATAFIMLOCACAO) values (4, 1, 1, 'N', '2026-01-01')",
             "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA) values (5, 1, 1, 'S')",
         })
        dm.executar(QString::fromUtf8(sql));
    const QDate hoje(2026, 3, 25);

    // BETO is archived, and CAIO's June birthday is outside the window that ends on 04/04.
    QStringList nomes;
    for (const Aniversariante &a : CarregarAniversariantes(dm.db(), hoje, 10, false))
        nomes << a.nome;
    EXPECT_EQ(nomes, QStringList{"ANA"});
    nomes.clear();
    for (const Aniversariante &a : CarregarAniversariantes(dm.db(), hoje, 10, true))
        nomes << a.nome;
    // The last argument lets the archived BETO in, and the list is not in birthday order: his
    // 26/03 comes before ANA's 02/04.
    EXPECT_EQ(nomes, (QStringList{"ANA", "BETO"}));

    // Due by 04/04: contract 2 (no dates: today) and contract 1 (01/04); 3 falls in June; 4 ended; 5 archived.
    const QList<ReajusteDevido> devidos = ReajustesDevidos(dm.db(), hoje, 10);
    ASSERT_EQ(devidos.size(), 2);
    // Here the earlier due date comes first, 25/03 before 01/04, although contract 1 has the lower
    // code.
    EXPECT_EQ(devidos[0].locacao, 2);
    EXPECT_EQ(devidos[0].data, hoje);
    EXPECT_EQ(devidos[1].locacao, 1);
    EXPECT_EQ(devidos[1].data, QDate(2026, 4, 1));
    EXPECT_EQ(devidos[1].endereco, QStringLiteral("RUA A"));
    EXPECT_EQ(devidos[1].locatario, QStringLiteral("CAIO"));
    EXPECT_EQ(devidos[1].proprietario, QStringLiteral("DONO"));
}
