/*
 * Exercises one posting made for many rentals at once: choosing the rentals, storing the choice as
 * SQL text, creating or rewriting the entries, and deleting them. TextoSelecao writes a selection
 * as the text kept in the LANCMULT header, and ReconhecerSelecao turns such text back into a
 * selection or gives nothing. The first save creates one entry per rental, in LANCLOC for type L
 * and LANCPRO for type P. Later saves rewrite the entries still there, and once none is left
 * create them again from the stored text. Header and entries stand or fall together, which
 * triggers that refuse a row put to the test.
 */
#include "GravadorDialogos.h"
#include "LancamentosMultiplosTeste.h"

#include <gtest/gtest.h>

namespace lancamentosmultiplos_teste {

using S = SelecaoLocacoes;

class LancamentosMultiplosTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InserirLocacoesMultiplos(m);
    }

    // Keeps the order and any repeats of the result, so the comparisons also check the sorting by
    // rental code and would show a rental listed twice.
    QList<int> listar(const S &s)
    {
        QList<int> r;
        for (const LocacaoListada &l : ListarLocacoes(m.db(), s))
            r << l.locacao;
        return r;
    }

    // Returns a single value as a number, so it serves for counts and for header columns such as
    // LM_VALOR.
    int contar(const char *sql) { return m.ler(QString::fromUtf8(sql)).toInt(); }

    static LancamentoMultiplo lancamento(int codigo, const char *tipo = "L") { return LancamentoMultiploTeste(codigo, tipo); }

    DataModuloTeste m;
};

TEST_F(LancamentosMultiplosTest, EachSelectionListsItsRentalsOncePerRental)
{
    // The members are the kind, the option within it, a flag, the group codes and the code of a
    // rental or owner. Rental 3 is what separates options 0 and 1 for Locacoes and Proprietario.
    // Without an owner code, Proprietario lists nothing, but with the flag set it lists all four
    // rentals.
    const struct
    {
        S selecao;
        QList<int> locacoes;
    } casos[] = {
        {S{S::Especiais, 0, false, {}, {}}, {1, 2}},
        {S{S::Especiais, 1, false, {}, {}}, {4}},
        {S{S::Grupos, 0, false, {7, 8}, {}}, {2}}, // a rental in both groups gets one entry
        {S{S::Locacoes, 0, false, {}, {}}, {1, 2, 3, 4}},
        {S{S::Locacoes, 1, false, {}, {}}, {1, 2, 4}},
        {S{S::Locacoes, 2, false, {}, {}}, {}}, // "Selecionada" without a rental: nothing, not every rental
        {S{S::Locacoes, 2, false, {}, 2}, {2}},
        {S{S::Proprietario, 0, false, {}, 10}, {1, 3}},
        {S{S::Proprietario, 1, false, {}, 10}, {1}},
        {S{S::Proprietario, 0, false, {}, {}}, {}},
        {S{S::Proprietario, 0, true, {}, {}}, {1, 2, 3, 4}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(TextoSelecao(c.selecao).toStdString());
        EXPECT_EQ(listar(c.selecao), c.locacoes);
    }
}

TEST_F(LancamentosMultiplosTest, AStoredSelectionIsRebuiltFromWhatItRecognisesAndNeverRun)
{
    // A selection written as text, recognised and written again must give the same text and the
    // same rentals. The has_value() check is an ASSERT because the lines after it dereference
    // lida.
    for (const S &s : {S{S::Especiais, 1, false, {}, {}}, S{S::Grupos, 0, false, {7, 8}, {}}, S{S::Locacoes, 1, false, {}, {}},
                       S{S::Locacoes, 2, false, {}, 2}, S{S::Proprietario, 1, false, {}, 10}, S{S::Locacoes, 0, true, {}, {}}}) {
        const auto lida = ReconhecerSelecao(TextoSelecao(s));
        ASSERT_TRUE(lida.has_value()) << TextoSelecao(s).toStdString();
        EXPECT_EQ(TextoSelecao(*lida), TextoSelecao(s));
        EXPECT_EQ(listar(*lida), listar(s));
    }
    // A group code repeating the one before it ends the list of groups.
    EXPECT_TRUE(TextoSelecao(S{S::Grupos, 0, false, {7, 7, 8}, {}}).endsWith(" WHERE LG.LG_GRUPO = 7 ORDER BY LO.LO_CODIGO"));

    const QString valido = TextoSelecao(S{S::Locacoes, 2, false, {}, 2});
    GravadorDialogos dialogos;
    // The variants add a condition, append a second command, filter by another column or use a
    // different command altogether. They are refused even where the database would accept the SQL.
    for (const QString &alterado : {QString(valido).replace(QStringLiteral("= 2"), QStringLiteral("= 2 OR 1 = 1")),
                                    valido + QStringLiteral("; delete from LANCLOC"),
                                    QString(valido).replace(QStringLiteral("WHERE LO.LO_CODIGO"), QStringLiteral("WHERE LO.LO_LOCATARIO")),
                                    QStringLiteral("delete from LANCLOC")}) {
        EXPECT_FALSE(ReconhecerSelecao(alterado).has_value()) << alterado.toStdString();
        // The answer is prepared before the call, because ListarLocacoesGravadas opens the message
        // itself and then returns an empty result.
        dialogos.responder(Dialogos::Ok);
        EXPECT_FALSE(ListarLocacoesGravadas(m.db(), alterado).has_value());
        EXPECT_EQ(dialogos.ultimo().texto, "Seleção de locações deste lançamento múltiplo não reconhecida.");
    }
}

TEST_F(LancamentosMultiplosTest, SavingCreatesOneEntryPerRentalThenRewritesOnlyThePendingOnes)
{
    const S tres{S::Locacoes, 0, false, {}, {}};
    // With rental 4 gone, the selection of all rentals yields three entries.
    m.executar(QStringLiteral("delete from LOCACOES where LO_CODIGO = 4"));
    LancamentoMultiplo l = lancamento(ChaveLancMult(m.db()));
    EXPECT_EQ(l.codigo, 1);
    EXPECT_EQ(GravarLancamentoMultiplo(m.db(), l, tres), GravacaoMultiplo::Criados);
    EXPECT_EQ(contar("select count(*) from LANCLOC where LL_MULTIPLOSCOD = 1 and LL_DESCRICAO = 'TAXA DE LIXO' and LL_VALOR = 35 "
                     "and LL_VENCIMENTO = '2024-05-10' and LL_MESREF = '05/24' and LL_REPASSARPARA = 'IMOBILIARIA' and LL_MULTA = 0"),
              3);
    EXPECT_EQ(contar("select count(distinct LL_LOCACAO) from LANCLOC"), 3);
    EXPECT_EQ(m.ler(QStringLiteral("select LM_SQLLOCACOES from LANCMULT where LM_CODIGO = 1")).toString(), TextoSelecao(tres));
    EXPECT_EQ(contar("select LM_LANCAMENTO from LANCMULT"), 2);

    // One of them settled: the rewrite touches the two still pending and
    // creates nothing, whatever the selection now lists.
    m.executar(QStringLiteral("delete from LANCLOC where LL_LOCACAO = 3"));
    l.valor = Currency::fromInt(40);
    l.multa.reset();
    // The selection passed here differs from the stored one and must have no effect: while entries
    // remain, the save updates them and leaves LM_SQLLOCACOES as it was.
    EXPECT_EQ(GravarLancamentoMultiplo(m.db(), l, S{S::Locacoes, 1, false, {}, {}}), GravacaoMultiplo::Reescritos);
    EXPECT_EQ(contar("select count(*) from LANCLOC where LL_VALOR = 40"), 2);
    EXPECT_EQ(contar("select count(*) from LANCLOC"), 2);
    EXPECT_EQ(contar("select LM_VALOR from LANCMULT"), 40);
    EXPECT_EQ(m.ler(QStringLiteral("select LM_SQLLOCACOES from LANCMULT")).toString(), TextoSelecao(tres));

    // All settled: the next save creates them again on the stored selection.
    m.executar(QStringLiteral("delete from LANCLOC"));
    // The argument names rental 1 alone, yet three entries appear, because the stored text decides
    // for a header that already exists.
    EXPECT_EQ(GravarLancamentoMultiplo(m.db(), l, S{S::Locacoes, 2, false, {}, 1}), GravacaoMultiplo::Criados);
    EXPECT_EQ(contar("select count(*) from LANCLOC where LL_VALOR = 40"), 3);

    // A stored selection changed in the database refuses the save.
    m.executar(QStringLiteral("delete from LANCLOC"));
    m.executar(QStringLiteral("update LANCMULT set LM_SQLLOCACOES = LM_SQLLOCACOES || '; delete from CLIENTES'"));
    // The new value of 50 must not reach the header, which stays at 40. The four clients still
    // present show that the command appended to the stored text was not run.
    l.valor = Currency::fromInt(50);
    EXPECT_THROW(GravarLancamentoMultiplo(m.db(), l, tres), ErroSelecao);
    EXPECT_EQ(contar("select count(*) from LANCLOC"), 0);
    EXPECT_EQ(contar("select LM_VALOR from LANCMULT"), 40);
    EXPECT_EQ(contar("select count(*) from CLIENTES"), 4);
}

TEST_F(LancamentosMultiplosTest, OwnerSideEntriesKeepTheirRentalsAndAFailureLeavesNothing)
{
    LancamentoMultiplo l = lancamento(1, "P");
    l.debCred = QStringLiteral("C");
    l.taxaAdm = QStringLiteral("S");
    l.taxaAdmPorcentagem = Currency::fromInt(8);
    m.executar(QStringLiteral("insert into RECIBPRO (RP_CODIGO) values (1)"));
    // LANCPRO is still empty at this point, so a first code of 71 can come only from the 70 on
    // this receipt line.
    m.executar(QStringLiteral("insert into DREPRO (DRP_RECIBO, DRP_ITEM, DRP_LANCLOC) values (1, 1, 70)"));
    GravarLancamentoMultiplo(m.db(), l, S{S::Proprietario, 0, false, {}, 10});
    EXPECT_EQ(contar("select min(LP_CODIGO) from LANCPRO"), 71); // above the codes settled on owner receipts
    EXPECT_EQ(contar("select count(*) from LANCPRO where LP_MULTIPLOSCOD = 1 and LP_TAXAADM = 'S' and LP_TAXAADMPORCENTAGEM = 8 "
                     "and LP_DEBCRED = 'C' and LP_REPASSARPARA = 'IMOBILIARIA'"),
              2);
    l.descricao = QStringLiteral("NOVA");
    // An empty selection is enough for a rewrite, since the existing entries already carry their
    // rentals, 1 and 3.
    EXPECT_EQ(GravarLancamentoMultiplo(m.db(), l, {}), GravacaoMultiplo::Reescritos);
    EXPECT_EQ(contar("select count(*) from LANCPRO where LP_DESCRICAO = 'NOVA' and LP_LOCACAO in (1, 3)"), 2);
    EXPECT_EQ(contar("select count(*) from LANCMULT where LM_MULTA = 0"), 1); // an empty fine counts as 0

    // A refusal on the second rental: neither the header nor any entry.
    m.executar(QStringLiteral("create exception E_LANC 'bloqueado'"));
    // The selection used below gives rentals 1 and 2. Rental 1 passes the trigger and 2 is
    // refused, so the check that LANCLOC is empty covers an entry the trigger had let through.
    m.executar(QStringLiteral("create trigger T_LANC for LANCLOC before insert as begin if (new.LL_LOCACAO = 2) then exception E_LANC; end"));
    EXPECT_ANY_THROW(GravarLancamentoMultiplo(m.db(), lancamento(2), S{S::Especiais, 0, false, {}, {}}));
    EXPECT_EQ(contar("select count(*) from LANCMULT where LM_CODIGO = 2"), 0);
    EXPECT_EQ(contar("select count(*) from LANCLOC"), 0);
}

TEST_F(LancamentosMultiplosTest, DeletingRemovesTheEntriesAndTheHeaderTogether)
{
    GravarLancamentoMultiplo(m.db(), lancamento(1), S{S::Especiais, 0, false, {}, {}});
    m.executar(QStringLiteral("create exception E_LANC 'bloqueado'"));
    // The refusal falls on the header, and both entries are still there afterwards, so their
    // deletion is undone with it. Once the trigger is dropped, the same call removes everything.
    m.executar(QStringLiteral("create trigger T_LANC for LANCMULT before delete as begin exception E_LANC; end"));
    EXPECT_ANY_THROW(ExcluirLancamentoMultiplo(m.db(), 1, QStringLiteral("L")));
    EXPECT_EQ(contar("select count(*) from LANCLOC"), 2);
    m.executar(QStringLiteral("drop trigger T_LANC"));
    ExcluirLancamentoMultiplo(m.db(), 1, QStringLiteral("L"));
    EXPECT_EQ(contar("select count(*) from LANCLOC"), 0);
    EXPECT_EQ(contar("select count(*) from LANCMULT"), 0);
}

} // namespace lancamentosmultiplos_teste
