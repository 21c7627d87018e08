// Title deletions through the collection screen's commands, on a real
// database: one title, a file's titles of one account, the panel's filters,
// the undo of the newest file and the file counter's step-back.
#include "GravadorDialogos.h"
#include "QuitacaoTitulosTeste.h"
#include "RelogioTeste.h"
#include "collection/AcoesCobranca.h"
#include "collection/ExclusaoTitulos.h"

#include <gtest/gtest.h>

namespace exclusaotitulos_teste {

// Account 0: "100" and "150" in file CB0001 (number 5), "199" and "1000"
// (LIQUIDADO) in CB0002 (number 6), the file counter at 7; account 7: "150".
struct CenarioExclusao
{
    // Leaves five titles with one item each, the base for the counts in the tests. The four of
    // account 0 start in CB0001, and two of them are then moved to CB0002.
    CenarioExclusao()
    {
        PrepararContasQuitacao(m);
        // The commands get their connection through this function, which reaches m by way of this.
        // They may run only while this scenario is alive, and a new scenario installs its own.
        InstalarAcoesTitulos([this] { return m.db(); });
        for (const char *n : {"100", "150", "199", "1000"})
            InserirTituloPago(m, 0, n, "00001.0725", {{}}, "ATIVO");
        // The same numbers in another account.
        InserirTituloPago(m, 7, "150", "00001.0725", {{}}, "ATIVO");
        m.executar(QStringLiteral("update REMESSA set RM_REMESSANOME = 'CB0002' where RM_CONTA = 0 and RM_NOSSONUMERO in ('199', '1000')"));
        // No account is needed in the condition, since number 1000 exists once.
        m.executar(QStringLiteral("update REMESSA set RM_SITUACAO = 'LIQUIDADO' where RM_NOSSONUMERO = '1000'"));
        m.executar(QStringLiteral("insert into REMESSANOME (RN_CONTA, RN_NOMEARQ, RN_SEQUENCIAL, RN_ANO) values (0, 'CB0001', 5, '25')"));
        m.executar(QStringLiteral("insert into REMESSANOME (RN_CONTA, RN_NOMEARQ, RN_SEQUENCIAL, RN_ANO) values (0, 'CB0002', 6, '25')"));
        // One above the newest file, number 6, as the counter holds the next number to be given.
        m.executar(QStringLiteral("update CONFIGURACOES set CF_COBRANCANUMARQ = 7"));
    }

    QString titulos() const
    {
        // One entry a title, such as 0/100:CB0001. An empty file name becomes null, null joined to
        // the colon stays null, and coalesce turns it into nothing, so an unsent title reads
        // 0/199. Numbers are sorted as text, which puts 1000 before 150.
        return m.ler(QStringLiteral("select list(T, ' ') from (select RM_CONTA || '/' || trim(RM_NOSSONUMERO) || coalesce(':' || nullif(RM_REMESSANOME, ''), '') "
                                    "as T from REMESSA order by RM_CONTA, RM_NOSSONUMERO)"))
            .toString();
    }
    // Counts the items of both accounts together, so losing items in the wrong account would show
    // as well.
    int itens() const { return m.ler(QStringLiteral("select count(*) from REMESSAITEM")).toInt(); }
    QString contador() const { return m.ler(QStringLiteral("select CF_COBRANCANUMARQ from CONFIGURACOES")).toString(); }
    QString arquivos() const { return m.ler(QStringLiteral("select list(RN_NOMEARQ, ' ') from (select RN_NOMEARQ from REMESSANOME order by 1)")).toString(); }
    // Queues that many Yes answers, used in order by the questions that follow.
    void sim(int vezes = 1)
    {
        for (int i = 0; i < vezes; ++i)
            dialogos.responder(Dialogos::Sim);
    }

    DataModuloTeste m;
    RelogioTeste relogio{QDate(2025, 7, 14)};
    GravadorDialogos dialogos;
    // A title in CB0001, which is not the newest file.
    const ChaveTitulo t100{0, QStringLiteral("100")};
};

// Each test gets a new scenario. CenarioExclusao stays a plain struct, so a test that needs one
// per round can also create it by itself.
class ExclusaoTitulosTest : public ::testing::Test, public CenarioExclusao
{
};

TEST_F(ExclusaoTitulosTest, OneTitleWithItsItemsOfItsAccountAndItsInstalmentMark)
{
    m.executar(QStringLiteral("insert into CONTASRECEBER (CR_CONTA, CR_SITUACAO) values (57, 'ABERTA')"));
    // The numbers 13 and 30 both contain a 3: a loose match on the description would unmark them
    // along with instalment 3.
    for (int p : {3, 13, 30})
        m.executar(QStringLiteral("insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_BOLETOGERADO) values (57, %1, 'S')").arg(p));
    // Ties only account 0's title to receivable 57; the title of the same number in account 7 has
    // no such link.
    m.executar(QStringLiteral("update REMESSA set RM_ORIGEM = 'CONTA REC', RM_CONTARECEBER = 57 where RM_CONTA = 0 and RM_NOSSONUMERO = '150'"));
    // The item's text names instalment 03, and the deletion must take the number 3 from it.
    m.executar(QStringLiteral("update REMESSAITEM set RI_DESCRICAO = 'LOTE 03' where RI_NOSSONUMERO = '150'"));

    dialogos.responder(Dialogos::Nao);
    AcoesDosTitulos().excluirTitulo(nullptr, {0, QStringLiteral("150")});
    // After the No, all five items are still there.
    EXPECT_EQ(itens(), 5);

    sim();
    // The key is given with a leading zero and must still find the stored 150.
    AcoesDosTitulos().excluirTitulo(nullptr, {0, QStringLiteral("0150")});
    EXPECT_EQ(titulos(), QStringLiteral("0/100:CB0001 0/1000:CB0002 0/199:CB0002 7/150:CB0001"));
    EXPECT_EQ(itens(), 4);
    // In instalment order 3, 13, 30: only the first goes back to N, the other two keep their S.
    EXPECT_EQ(m.ler(QStringLiteral("select list(CP_BOLETOGERADO, '') from (select CP_BOLETOGERADO from CONTASRECEBERPARC order by CP_PARCELA)")).toString(),
              QStringLiteral("NSS"));
    // The deletion leaves a row here with the number as stored, 150, not as it was passed.
    EXPECT_EQ(m.ler(QStringLiteral("select NOSSONUMERO || ' ' || DESCRICAO from EXCLUIRDOSITE")).toString(),
              QStringLiteral("150 BOLETO EXCLUIDO - FRM_COBRANCABANCARIA"));
    // Entry 0 is the question refused above; entry 1 is the one answered with Yes.
    EXPECT_TRUE(dialogos.textos().at(1).startsWith(QStringLiteral("Deseja realmente excluir o título '150' ?")));

    // A title no longer there: said, nothing asked.
    dialogos.limpar();
    // With every box accepted, a question asked by mistake would not hold up the test but would
    // appear in the list compared below.
    dialogos.aceitarTodos();
    AcoesDosTitulos().excluirTitulo(nullptr, {0, QStringLiteral("150")});
    EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Selecione um título para excluir.")});
}

// The title passed in only points to the file and the account; what is deleted is each title that
// shares both.
TEST_F(ExclusaoTitulosTest, AFilesTitlesOfTheTitlesAccountAfterAskingAboutThoseNotActive)
{
    sim(3);
    dialogos.aceitarTodos();
    AcoesDosTitulos().excluirTitulosRemessa(nullptr, {0, QStringLiteral("199")});
    EXPECT_EQ(titulos(), QStringLiteral("0/100:CB0001 0/150:CB0001 7/150:CB0001"));
    // The third question counts title 1000, which is LIQUIDADO. The text is cut at 50 characters,
    // hence the broken word at the end.
    EXPECT_EQ(dialogos.textos().at(2).left(50), QStringLiteral("A remessa \"CB0002\" tem 1 título(s) que não estão m"));
    EXPECT_EQ(dialogos.textos().last(), QStringLiteral("Remessa \"CB0002\" excluída com sucesso."));
}

TEST_F(ExclusaoTitulosTest, TheFiltersOfTheDeletionPanel)
{
    // Our-numbers "100" to "199" by their keys: "1000" stays; the other account's too.
    FiltroExclusao faixa;
    faixa.opcao = 4;
    // Compared as text, "1000" lies between "100" and "199" and would be deleted too. Compared by
    // their keys, the range takes 100, 150 and 199 of account 0 and 150 of account 7, the four
    // titles in the closing message.
    faixa.nossoNumeroDe = QStringLiteral("100");
    faixa.nossoNumeroAte = QStringLiteral("199");
    sim();
    dialogos.aceitarTodos();
    AcoesDosTitulos().excluirMultiplos(nullptr, faixa);
    EXPECT_EQ(titulos(), QStringLiteral("0/1000:CB0002"));
    EXPECT_EQ(dialogos.textos().last(), QStringLiteral("Exclusão Efetuada Com Sucesso. \rForam Excluidos 4 títulos."));
    EXPECT_TRUE(dialogos.textos().at(0).startsWith(QStringLiteral("Deseja Realmente Baixar os títulos filtrados?")));

    // Fields that cannot be used: said, nothing asked.
    dialogos.limpar();
    FiltroExclusao vazio;
    // This option needs an issue period, and no dates are given.
    vazio.opcao = 0;
    AcoesDosTitulos().excluirMultiplos(nullptr, vazio);
    // The whole list is compared, so the message must be the only box shown.
    EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Não Foi Possível Completar este procedimento. \r\rPor Favor, informe um período de emissão válida.")});
}

TEST(ExclusaoTitulosArquivo, AFileByNameStepsItsAccountsCounterBackOnlyWhileItIsTheLastNumber)
{
    struct Caso
    {
        int contador;
        // The counter expected after the deletion, as contador() returns it.
        const char *depois;
    };
    // The file is number 6: a counter at 7 goes back, one at 9 (files made since) stays.
    for (const Caso &c : {Caso{7, "6"}, Caso{9, "9"}}) {
        SCOPED_TRACE(c.contador);
        // A new database for each round, since the first one deletes the file.
        CenarioExclusao t;
        // Replaces the 7 set by the scenario.
        t.m.executar(QStringLiteral("update CONFIGURACOES set CF_COBRANCANUMARQ = %1").arg(c.contador));
        FiltroExclusao arquivo;
        arquivo.opcao = 3;
        arquivo.arquivo = QStringLiteral("CB0002");
        t.sim(2);
        t.dialogos.aceitarTodos();
        AcoesDosTitulos().excluirMultiplos(nullptr, arquivo);
        EXPECT_EQ(t.titulos(), QStringLiteral("0/100:CB0001 0/150:CB0001 7/150:CB0001"));
        // The step back requires the counter to be one above the deleted number: 7 - 1 is 6, so it
        // returns to 6; 9 - 1 is 8, so it stays at 9.
        EXPECT_EQ(t.contador(), QString::fromLatin1(c.depois));
        // The file's own row is removed in both rounds, whether or not the counter moves.
        EXPECT_EQ(t.arquivos(), QStringLiteral("CB0001"));
    }
}

TEST_F(ExclusaoTitulosTest, UndoingTheNewestFileKeepsItsTitlesUnsent)
{
    // A provider title with a higher number is no remittance file.
    InserirTituloPago(m, 0, "5000", "00001.0725", {{}}, "ATIVO");
    m.executar(QStringLiteral("update REMESSA set RM_REMESSANOME = 'Pixapay' where RM_NOSSONUMERO = '5000'"));
    // Title 5000 has the highest number, but its REMESSA name has no row in REMESSANOME, so the
    // answer is still CB0002.
    EXPECT_EQ(ExclusaoTitulos::UltimaRemessa(m.db(), 0), QStringLiteral("CB0002"));

    // Not the newest: said, nothing changed.
    sim();
    dialogos.aceitarTodos();
    // Title 100 belongs to CB0001, so the command must refuse and name both files.
    AcoesDosTitulos().excluirUltimaRemessa(nullptr, t100);
    EXPECT_TRUE(dialogos.textos().last().contains(QStringLiteral("Remessa selecionada - CB0001     Última remessa gerada - CB0002.")));

    dialogos.limpar();
    // The answers are used in the order queued here: Yes, Ok, Yes.
    sim();
    dialogos.responder(Dialogos::Ok);
    sim();
    AcoesDosTitulos().excluirUltimaRemessa(nullptr, {0, QStringLiteral("199")});
    // Titles 199 and 1000 stay but lose their file name, which leaves them without the colon.
    // Title 5000 and the titles of CB0001 are not touched.
    EXPECT_EQ(titulos(), QStringLiteral("0/100:CB0001 0/1000 0/150:CB0001 0/199 0/5000:Pixapay 7/150:CB0001"));
    EXPECT_EQ(arquivos(), QStringLiteral("CB0001"));
    // CB0002 was number 6 and the counter stood at 7, so 6 is free to be used again.
    EXPECT_EQ(contador(), QStringLiteral("6"));
    EXPECT_EQ(dialogos.textos().last(), QStringLiteral("Sequencial de Remessa atualizado com sucesso. \r\rSEQUENCIAL\rAnterior: 7\rAtual: 6"));

    // An account without files: a message, no endless search.
    dialogos.limpar();
    sim();
    // Account 3 has neither files nor a title 1, so the search for a newest file finds nothing and
    // must end with the message.
    AcoesDosTitulos().excluirUltimaRemessa(nullptr, {3, QStringLiteral("1")});
    EXPECT_EQ(dialogos.textos().last(), QStringLiteral("Nenhuma remessa gerada para esta conta."));
}

} // namespace exclusaotitulos_teste
