/*
 * Exercises what happens to an owner entry in LANCPRO after it exists: whether a book already
 * holds it, the question asked when it is linked to others, its deletion with the reversal, and
 * its receipt data. The fixture writes rows straight into the tables, the ExclusaoLancPro
 * functions work on the same db(), and the tests read the tables back. A book line belongs to an
 * entry through the letter B and the code, so lancamento() and lancado() must get the same code to
 * describe one posted entry.
 */
#include "entries/ExclusaoLancPro.h"

#include "LancamentosProprietarioTeste.h"

#include <gtest/gtest.h>

namespace exclusaolancpro_teste {

struct ExclusaoDoLancamento : ::testing::Test, LancamentosProprietarioTeste
{
    // Inserts an entry of 80 for rental 1. QString::arg replaces all occurrences of %1 at once, so
    // the code also lands in the description: code 2 is REPARO 2, which the expected texts rely
    // on. Zero for repasse or participante is stored as null.
    void lancamento(int codigo, const char *debCred, int repasse = 0, int participante = 0)
    {
        executar(QStringLiteral("insert into LANCPRO (LP_CODIGO, LP_LOCACAO, LP_DESCRICAO, LP_VALOR, LP_DEBCRED, LP_MESREF, LP_VENCIMENTO, "
                                "LP_CODLANCREPASSE, LP_PARTICIPANTE) values (%1, 1, 'REPARO %1', 80, '%2', '03/24', '2024-04-05', %3, %4)")
                     .arg(codigo)
                     .arg(QLatin1String(debCred))
                     .arg(repasse ? QString::number(repasse) : QStringLiteral("null"))
                     .arg(participante ? QString::number(participante) : QStringLiteral("null")));
    }
    // Adds the book line of an entry that is already posted. The prefix forms the column names, so
    // CAIXA goes with CX and CONTACORRENTE with CC.
    void lancado(const char *tabela, const char *prefixo, int codigo, int seq = 1)
    {
        executar(QStringLiteral("insert into %1 (%2_DATA, %2_SEQ, %2_TIPO, %2_VALOR, %2_HISTORICO, %2_RECLOCPRO, %2_CODIGO) "
                                "values ('2024-03-01', %3, 'S', 80, 'loc1lanc%4', 'B', %4)")
                     .arg(QLatin1String(tabela), QLatin1String(prefixo))
                     .arg(seq)
                     .arg(codigo));
    }
    QStringList caixa() const
    {
        SqlQuery q(db());
        // Casting the value to varchar leaves the decimals to the database, so 80 is compared as
        // 80.00. A null document becomes an empty field between two separators.
        q.setSql(QStringLiteral("select CX_DATA, CX_TIPO, cast(CX_VALOR as varchar(20)), CX_HISTORICO, CX_DOCUMENTO, CX_RECLOCPRO, CX_CODIGO "
                                "from CAIXA order by CX_DATA, CX_SEQ"));
        QStringList r;
        for (q.open(); !q.eof(); q.next()) {
            QStringList c{q.value(0).toDate().toString(QStringLiteral("dd/MM/yy"))};
            for (int i = 1; i < 7; ++i)
                c << q.value(i).toString();
            r << c.join(QStringLiteral(" | "));
        }
        return r;
    }
};

} // namespace exclusaolancpro_teste
using namespace exclusaolancpro_teste;

TEST_F(ExclusaoDoLancamento, ASecondPostingIsRefusedWhicheverBookHoldsTheFirst)
{
    lancamento(1, "D");
    lancamento(2, "D");
    lancamento(3, "D");
    lancado("CAIXA", "CX", 2);
    lancado("CONTACORRENTE", "CC", 3);
    // Neither of these lines may count as a posting of entry 1: the first has the letter B but
    // sequence 0, the second a real sequence but the letter A.
    executar(QStringLiteral("insert into CAIXA (CX_DATA, CX_SEQ, CX_RECLOCPRO, CX_CODIGO) values ('2024-03-02', 0, 'B', 1)"));
    executar(QStringLiteral("insert into CAIXA (CX_DATA, CX_SEQ, CX_RECLOCPRO, CX_CODIGO) values ('2024-03-02', 5, 'A', 1)"));
    EXPECT_EQ(ExclusaoLancPro::LivroDoLancamento(db(), QStringLiteral("B"), 1), QStringLiteral("NAO")) << "sequence 0 or a tenant entry's line";
    EXPECT_FALSE(ExclusaoLancPro::RecusaSegundoLancamento(db(), QStringLiteral("B"), 1));
    EXPECT_EQ(ExclusaoLancPro::RecusaSegundoLancamento(db(), QStringLiteral("B"), 2), QStringLiteral("Registro já foi lançado no CAIXA.\rNão será possível lançar novamente."));
    EXPECT_EQ(ExclusaoLancPro::RecusaSegundoLancamento(db(), QStringLiteral("B"), 3),
              QStringLiteral("Registro já foi lançado no CONTA CORRENTE.\rNão será possível lançar novamente."));
}

TEST_F(ExclusaoDoLancamento, LinkedDeleteAsksWithItsEndingAndTakesTheWholeLink)
{
    // Tenant entry 9 and owner entries 1 and 2 share link 5, while entry 3 has no link. Asking
    // about entry 1 must therefore list 9 and 2 and leave 3 out.
    executar(QStringLiteral("insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_DESCRICAO, LL_VALOR, LL_DEBCRED, LL_MESREF, LL_VENCIMENTO, "
                            "LL_CODLANCREPASSE) values (9, 1, 'VAZAMENTO', 80, 'D', '03/24', '2024-04-05', 5)"));
    lancamento(1, "C", 5);
    lancamento(2, "C", 5, 30);
    lancamento(3, "C");
    EXPECT_EQ(ExclusaoLancPro::PerguntaExclusaoVinculada(db(), 1),
              QStringLiteral("Atenção, Existem lançamentos vinculados com o lançamento selecionado.\r\rLançamento Selecionado\r"
                             "Lançamento: 1, INQUILINO, Descrição  REPARO 1\r\rLocatários\rLançamento: 9, DONO, Descrição  VAZAMENTO\r\r"
                             "Proprietários\rLançamento: 2, CARLA, Descrição  REPARO 2\r\rDeseja Excluir também "
                             "todos os lançamentos proprietários e locatários vinculados?"));
    EXPECT_TRUE(ExclusaoLancPro::PerguntaExclusaoVinculada(db(), 3).isEmpty());
    executar(QStringLiteral("delete from LANCLOC"));
    EXPECT_TRUE(ExclusaoLancPro::PerguntaExclusaoVinculada(db(), 1).endsWith(QStringLiteral("todos os lançamentos proprietários vinculados?")));

    // With true the whole link goes, so entry 2 disappears along with 1. The result counts the
    // reversals posted: 0 here, 1 for the posted entry in the next test.
    EXPECT_EQ(ExclusaoLancPro::Excluir(db(), 1, true), 0) << "never posted: no reversal";
    EXPECT_EQ(lancamentos(QStringLiteral("LP_CODIGO")), QStringList{QStringLiteral("3")});
}

TEST_F(ExclusaoDoLancamento, DeletingAPostedEntryReversesItTodayInTheSameTransaction)
{
    lancamento(1, "D");
    lancamento(2, "C");
    lancado("CAIXA", "CX", 1);
    EXPECT_EQ(ExclusaoLancPro::Excluir(db(), 1, false), 1);
    // The original line stays and a second one offsets it: S turns into E, the old history moves
    // to the document column, and the new history is ESTORNO plus the entry's description.
    EXPECT_EQ(caixa(), (QStringList{"01/03/24 | S | 80.00 | loc1lanc1 |  | B | 1", "15/03/24 | E | 80.00 | ESTORNO REPARO 1 | loc1lanc1 | B | 1"}));
    EXPECT_EQ(lancamentos(QStringLiteral("LP_CODIGO")), QStringList{QStringLiteral("2")});

    // A refused reversal keeps the entry.
    lancado("CAIXA", "CX", 2, 2);
    executar(QStringLiteral("CREATE EXCEPTION E_TESTE 'recusado'"));
    // The trigger refuses just the lines whose history starts with ESTORNO, so the failure arises
    // inside Excluir. Entry 2 surviving it shows that deletion and reversal are undone together.
    executar(QStringLiteral("CREATE TRIGGER T_TESTE FOR CAIXA BEFORE INSERT AS BEGIN IF (NEW.CX_HISTORICO STARTING 'ESTORNO') THEN EXCEPTION E_TESTE; END"));
    EXPECT_ANY_THROW(ExclusaoLancPro::Excluir(db(), 2, false));
    EXPECT_EQ(lancamentos(QStringLiteral("LP_CODIGO")), QStringList{QStringLiteral("2")});
}

TEST_F(ExclusaoDoLancamento, ReceiptPayerAndIssuerByDirection)
{
    executar(QStringLiteral("update CLIENTES set CL_TIPOPESSOA = 'F', CL_CPF = '12345678909', CL_ENDERECORES = 'RUA C', CL_BAIRRORES = 'CENTRO' "
                            "where CL_CODIGO = 10"));
    lancamento(1, "D");
    lancamento(2, "C");
    // A debit is paid by the owner, so the payer fields come from the client row and no issuer is
    // set. A credit turns this round: the agency name and document passed in become the payer, and
    // the owner becomes the issuer with the address from CLIENTES.
    const auto debito = ExclusaoLancPro::DadosRecibo(db(), 1, QStringLiteral("IMOB"), QStringLiteral("11222333000181"));
    EXPECT_EQ(debito.pagante, QStringLiteral("DONO"));
    EXPECT_FALSE(debito.pagantePessoaJuridica);
    EXPECT_EQ(debito.paganteDocumento, QStringLiteral("12345678909"));
    EXPECT_TRUE(debito.emitente.isEmpty());
    EXPECT_EQ(debito.valor, QStringLiteral("80,00"));
    EXPECT_EQ(debito.referente, QStringLiteral("REPARO 1 (lançamento 1 ref. locação 1)"));
    const auto credito = ExclusaoLancPro::DadosRecibo(db(), 2, QStringLiteral("IMOB"), QStringLiteral("11222333000181"));
    EXPECT_EQ(credito.pagante, QStringLiteral("IMOB"));
    EXPECT_TRUE(credito.pagantePessoaJuridica);
    EXPECT_EQ(credito.paganteDocumento, QStringLiteral("11222333000181"));
    EXPECT_EQ(credito.emitente, QStringLiteral("DONO"));
    EXPECT_EQ(credito.emitenteDocumento, QStringLiteral("12345678909"));
    EXPECT_EQ(credito.endereco, QStringLiteral("RUA C"));
    EXPECT_EQ(credito.bairro, QStringLiteral("CENTRO"));
}
