// A new tenant entry saved with its instalment run, pass-on and payable marks.
#include "DataModuloTeste.h"
#include "TravaOutraEstacao.h"
#include "common/library/ArquivosIni.h"
#include "entries/GravacaoLancLoc.h"
#include "platform/data/ErroBanco.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace GravacaoLancLoc;

namespace gravacaolancloc_teste {

// Runs Gravar against one owner, one property, rental 5 and one supplier. gtest builds a new
// fixture object for each test, so a test may change novo freely: the next one starts again from
// the values set in the constructor.
class GravacaoTest : public ::testing::Test
{
protected:
    GravacaoTest()
    {
        // CF_CODLANCREPASSE is the counter behind the pass-on links. Starting it at null makes the
        // first link of a test 1.
        for (const char *sql : {"insert into CLIENTES (CL_CODIGO, CL_NOME) values (10, 'DONO')",
                                "insert into IMOVEIS (IM_CODIGO, IM_PROPIETARIO) values (1, 10)",
                                "insert into LOCACOES (LO_CODIGO, LO_IMOVEL) values (5, 1)",
                                "insert into FORNECEDORES (FO_CODIGO, FO_NOME) values (3, 'ENCANADOR')",
                                "update CONFIGURACOES set CF_CODLANCREPASSE = null"})
            m.executar(QString::fromLatin1(sql));
        // The negative amount is expected back as 50.00, because the save stores it without its
        // sign. A due date on the 31st makes the length of the following months matter.
        novo.colunas = {{"LL_LOCACAO", 5},
                        {"LL_DESCRICAO", QStringLiteral("Reparo")},
                        {"LL_VALOR", QStringLiteral("-50.00")},
                        {"LL_VENCIMENTO", QDate(2025, 1, 31)},
                        {"LL_MESREF", QStringLiteral("12/24")},
                        {"LL_REPASSARPARA", QStringLiteral("IMOBILIARIA")}};
    }

    QString linhas() const
    {
        // In SQL a null operand makes the whole concatenation null, and list() skips nulls, so a
        // row without link or payable would vanish from the result if those two columns did not go
        // through coalesce. The ordered subselect sets the order in which the rows are joined.
        return m.ler(QStringLiteral("select list(L, ';') from (select LL_CODIGO || '|' || LL_DESCRICAO || '|' || LL_VALOR || '|' || "
                                    "LL_VENCIMENTO || '|' || LL_MESREF || '|' || LL_REPASSARPARA || '|' || coalesce(LL_CODLANCREPASSE, '') "
                                    "|| '|' || coalesce(LL_CONTAPAGAR, '') as L from LANCLOC order by LL_CODIGO)"))
            .toString();
    }

    DataModuloTeste m;
    Novo novo;
};

} // namespace gravacaolancloc_teste
using namespace gravacaolancloc_teste;

TEST_F(GravacaoTest, ANumberedRunFromTheThirdFallsOnMonthEndsAndAdvancesTheMonth)
{
    // Four instalments starting at 3 give a total of 3 + 4 - 1 = 6, hence 03/06 to 06/06. Each due
    // date is counted from the first one: 31 January gives 28 February and then 31 March again,
    // whereas stepping on from February would stay on the 28th.
    novo.parcelas = 4;
    novo.numerar = true;
    novo.parcelaInicial = 3;
    const Gravado g = Gravar(m.db(), novo);
    EXPECT_EQ(g.codigos, (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(linhas(), QStringLiteral("1|Reparo - Parcela 03/06|50.00|2025-01-31|12/24|IMOBILIARIA||;"
                                       "2|Reparo - Parcela 04/06|50.00|2025-02-28|01/25|IMOBILIARIA||;"
                                       "3|Reparo - Parcela 05/06|50.00|2025-03-31|02/25|IMOBILIARIA||;"
                                       "4|Reparo - Parcela 06/06|50.00|2025-04-30|03/25|IMOBILIARIA||"));
}

TEST_F(GravacaoTest, EachInstalmentPassedOnTakesItsOwnLinkAndOwnerRow)
{
    // The link number is the same in a tenant row and in the owner row made from it. The owner row
    // also keeps the tenant entry's code in LP_LANCLOC and is a credit.
    novo.parcelas = 2;
    novo.repassar = true;
    novo.imovel = 1;
    novo.colunas.insert(QStringLiteral("LL_REPASSARPARA"), QStringLiteral("PROPRIETARIO"));
    const Gravado g = Gravar(m.db(), novo);
    EXPECT_EQ(linhas(), QStringLiteral("1|Reparo|50.00|2025-01-31|12/24|PROPRIETARIO|1|;2|Reparo|50.00|2025-02-28|01/25|PROPRIETARIO|2|"));
    EXPECT_EQ(g.proprietarios, (QList<int>{1, 2}));
    EXPECT_EQ(m.ler(QStringLiteral("select list(LP_LANCLOC || '/' || LP_CODLANCREPASSE || '/' || LP_DEBCRED) from "
                                   "(select * from LANCPRO order by LP_CODIGO)")).toString(),
              QStringLiteral("1/1/C,2/2/C"));
}

TEST_F(GravacaoTest, SupplierEntriesAreMarkedForTheirPayable)
{
    novo.parcelas = 2;
    novo.colunas.insert(QStringLiteral("LL_REPASSARPARA"), QStringLiteral("FORNECEDOR"));
    novo.colunas.insert(QStringLiteral("LL_FORNECEDOR"), 3);
    // contaPagar returns the codes of the marked entries; the mark itself is -1 in LL_CONTAPAGAR.
    EXPECT_EQ(Gravar(m.db(), novo).contaPagar, (QList<int>{1, 2}));
    EXPECT_EQ(m.ler(QStringLiteral("select list(T) from (select LL_CONTAPAGAR || LL_REPASSARPARA as T from LANCLOC order by LL_CODIGO)")).toString(),
              QStringLiteral("-1FORNECEDOR,-1FORNECEDOR"));
}

TEST_F(GravacaoTest, ARefusalOnTheThirdInstalmentLeavesNothingOfTheSave)
{
    m.executar(QStringLiteral("create exception E_TERCEIRA 'terceira'"));
    // Counting from 12/24, the month 02/25 is the third instalment, so the first two pass the
    // trigger before the save fails.
    m.executar(QStringLiteral("create trigger T_TERCEIRA for LANCLOC before insert as begin "
                              "if (new.LL_MESREF = '02/25') then exception E_TERCEIRA; end"));
    novo.parcelas = 4;
    novo.repassar = true;
    novo.imovel = 1;
    novo.colunas.insert(QStringLiteral("LL_REPASSARPARA"), QStringLiteral("PROPRIETARIO"));
    EXPECT_THROW(Gravar(m.db(), novo), ErroBanco);
    // Adding the link counter to the two row counts shows in one number that the counter was
    // rolled back as well. A counter that is still null counts as 0.
    EXPECT_EQ(m.ler(QStringLiteral("select (select count(*) from LANCLOC) + (select count(*) from LANCPRO) + "
                                   "coalesce((select CF_CODLANCREPASSE from CONFIGURACOES), 0) from RDB$DATABASE")).toInt(), 0);
}

// Another workstation holds the settings row the pass-on link is counted in:
// the save gives up at the workstation's limit, writes nothing, and goes
// through once the row is free.
TEST_F(GravacaoTest, AnotherWorkstationsLockStopsTheSaveAtTheLimit)
{
    QString naoUsado;
    // Writes a lock wait limit of 1 before the save, which keeps the refusal well inside the 4000
    // ms checked below. The last argument is an output this call has no use for.
    LerGravarIniSistema(QStringLiteral("GRAVA"), QStringLiteral("CONFIG"), QStringLiteral("EsperaTrava"), QStringLiteral("1"), naoUsado);
    novo.repassar = true;
    novo.imovel = 1;
    novo.colunas.insert(QStringLiteral("LL_REPASSARPARA"), QStringLiteral("PROPRIETARIO"));
    DadosConexao dados;
    dados.banco = m.inst.caminhoBanco();
    dados.senha = m.db().password();
    {
        // The lock lasts as long as this block, since outra goes out of scope at its end. The same
        // save then succeeds and gets code 1, so the failed attempt used up no code.
        TravaOutraEstacao outra(dados, QStringLiteral("select CF_CODLANCREPASSE from CONFIGURACOES with lock"));
        QElapsedTimer relogio;
        relogio.start();
        try {
            Gravar(m.db(), novo);
            ADD_FAILURE() << "the save did not give up";
        } catch (const ErroBanco &e) {
            EXPECT_TRUE(e.esperaEsgotada()) << e.mensagem().toStdString();
        }
        EXPECT_LT(relogio.elapsed(), 4000);
        EXPECT_EQ(m.ler(QStringLiteral("select (select count(*) from LANCLOC) + (select count(*) from LANCPRO) from RDB$DATABASE")).toInt(), 0);
    }
    EXPECT_EQ(Gravar(m.db(), novo).codigos, QList<int>{1});
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from LANCPRO")).toInt(), 1);
}

TEST_F(GravacaoTest, DueDateFromThePayDayAndTheStartOfTheRental)
{
    struct Caso { const char *nome; const char *sql; const char *digitado; const char *mes; bool substituido; QDate vencimento; };
    // The order of the cases matters, because each update stays in force for those after it. In
    // the fifth, day 20 and rent in advance still apply: 03/25 lies before the start on
    // 30/04/2025, becomes 04/25 and is due on 20/04/2025. In the last, April has no 31st, so no
    // date comes back.
    const Caso casos[] = {
        {"day 5 in the next month", "update LOCACOES set LO_DIAPGTOLOC = null", "3/25", "03/25", false, {2025, 4, 5}},
        {"the settings' day", "update CONFIGURACOES set CF_DIAPGTOLOC = 12", "03/25", "03/25", false, {2025, 4, 12}},
        {"the rental's day", "update LOCACOES set LO_DIAPGTOLOC = 20", "03/25", "03/25", false, {2025, 4, 20}},
        {"in advance: the month itself", "update LOCACOES set LO_COBRAALUGUELANTECIPADO = 'S'", "03/25", "03/25", false, {2025, 3, 20}},
        {"before the start", "update LOCACOES set LO_DATAINICIOLOCACAO = '2025-04-30'", "03/25", "04/25", true, {2025, 4, 20}},
        {"the start's own month", "update LOCACOES set LO_DIAPGTOLOC = 31", "04/25", "04/25", false, {}},
    };
    for (const Caso &c : casos) {
        m.executar(QString::fromLatin1(c.sql));
        const MesDoLancamento r = VencimentoDoMes(m.db(), 5, QString::fromLatin1(c.digitado));
        EXPECT_EQ(r.mesRef, QString::fromLatin1(c.mes)) << c.nome;
        EXPECT_EQ(r.substituido, c.substituido) << c.nome;
        EXPECT_EQ(r.vencimento, c.vencimento) << c.nome;
    }
}
