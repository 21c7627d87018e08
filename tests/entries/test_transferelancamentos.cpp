/*
 * Checks the two dialogs that move pending entries between a rental and its property. Rental to
 * property goes through a tenant step and an owner step and writes its changes when the last step
 * is applied. Property to rental only records the decisions, and the caller carries them out later
 * inside the transaction that inserts the rental. In both, rows start in the pending list and are
 * sent to a transfer list or a deletion list. The tests click through these lists and then read
 * LANCLOC, LANCPRO and LANCPRG to see what was moved, deleted or left alone.
 */
#include "DataModuloTeste.h"
#include "GravadorDialogos.h"
#include "common/forms/RegistroJanelas.h"
#include "entries/JanelasLancamentosGerais.h"
#include "entries/UTransfereLancamentos.h"
#include "platform/data/Conexao.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace transferelancamentos_teste {

// Both dialogs begin their final message with this text. Each test appends the counts it expects.
const QString Sucesso = QStringLiteral("Processo efetuado com sucesso!\r\n\r\n");

// Rental 5 of property 1 (owner 10, co-owner 11), tenant 20; property 2 is
// another one.
class TransfereLancamentosTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Client 11 is not tied to the property here. It becomes a co-owner in these tests only
        // through LP_PARTICIPANTE on an owner entry. Rental 7 has no entries of its own and serves
        // as the destination when a property's entries are moved.
        for (const char *sql : {
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (10, 'DONO')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (11, 'SOCIO')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (20, 'INQUILINO')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO) values (1, 'RUA A', 10)",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO) values (2, 'RUA B', 10)",
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA) values (5, 1, 20, 'S')",
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA) values (7, 1, 20, 'N')",
             })
            m.executar(QString::fromLatin1(sql));
    }

    void executar(const char *sql) { m.executar(QString::fromUtf8(sql)); }
    // Meant for queries that give a single number, such as count(*), as only one value is read.
    int contar(const char *sql) { return m.ler(QString::fromUtf8(sql)).toInt(); }

    // The tenant entry 1 (100,00 "D", group, supplier, payable), the tenant
    // schedule 3 and the owner entries 2 (main owner) and 4 (co-owner).
    void lancamentosDaLocacao()
    {
        // The due dates are picked to test the order. The tenant's schedule (10 March) comes
        // before the tenant's entry (10 May), while the co-owner's entry (1 May) is older than the
        // main owner's (12 May) and must still be listed after it.
        for (const char *sql : {
                 "insert into GRUPLANC (GL_CODIGO, GL_DESCRICAO) values (3, 'AGUA')",
                 "insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_TIPO, LL_DESCRICAO, LL_VALOR, LL_VENCIMENTO, LL_MESREF, LL_DEBCRED, "
                 "LL_REPASSARPARA, LL_GRUPO, LL_FORNECEDOR, LL_CONTAPAGAR) values (1, 5, 'L', 'CONTA DE AGUA', 100, '2024-05-10', "
                 "'05/24', 'D', 'FORNECEDOR', 3, 8, 44)",
                 "insert into LANCPRG (LLP_CODIGO, LLP_LOCACAO, LLP_LOCPROP, LLP_REPASSAR, LLP_DESCRICAO, LLP_MESANOINI, "
                 "LLP_QUANTPARC, LLP_VALOR, LLP_DEBCRED, LLP_VENCIMENTO) values (3, 5, 'L', 'N', 'IPTU', '03/24', 10, 50, 'D', "
                 "'2024-03-10')",
                 "insert into LANCPRO (LP_CODIGO, LP_LOCACAO, LP_DESCRICAO, LP_VALOR, LP_DEBCRED, LP_MESREF, LP_VENCIMENTO) "
                 "values (2, 5, 'REPARO', 80, 'D', '05/24', '2024-05-12')",
                 "insert into LANCPRO (LP_CODIGO, LP_LOCACAO, LP_PARTICIPANTE, LP_DESCRICAO, LP_VALOR, LP_DEBCRED, LP_MESREF, "
                 "LP_VENCIMENTO) values (4, 5, 11, 'PINTURA', 30, 'C', '05/24', '2024-05-01')",
             })
            executar(sql);
    }

    // With perguntar false the dialog does not offer its instructions, so a test need not prepare
    // an answer for that question. show() is used instead of exec() so that control returns to the
    // test while the dialog is open.
    std::unique_ptr<Tfrm_Transfere_Lancamento_LocacaoParaImovel> locacaoParaImovel(bool perguntar = false)
    {
        auto janela = std::make_unique<Tfrm_Transfere_Lancamento_LocacaoParaImovel>(nullptr, QStringLiteral("5"), QStringLiteral("1"),
                                                                                     perguntar, m.db());
        janela->show();
        QApplication::processEvents();
        return janela;
    }

    // Goes through visiveis(), whose values are positions in linhas, so the result is what the
    // user sees in the current step. Rows held for the other step stay in linhas but do not appear
    // here.
    static QStringList nomes(const ModeloTransferencias &lista)
    {
        QStringList r;
        for (int i : lista.visiveis())
            r << lista.linhas.at(i).descricao;
        return r;
    }

    // Selects row `linha` of a grid and clicks `botao`.
    static void clicarLinha(QTableView *grade, int linha, QPushButton *botao)
    {
        // The single-row buttons act on the grid's current row, so it has to be set before the
        // click.
        grade->setCurrentIndex(grade->model()->index(linha, 0));
        QTest::mouseClick(botao, Qt::LeftButton);
    }

    // GoogleTest builds a new fixture object for each test, so each one begins with its own data
    // module and only the rows from SetUp.
    DataModuloTeste m;
};

TEST_F(TransfereLancamentosTest, LoadsEveryPendingEntryOfTheRentalPerSideAndOfThePropertyInOrder)
{
    lancamentosDaLocacao();
    // This schedule is on the tenant's side ('L') but marked to be passed on, which is why it is
    // expected under 'P' with the owner's name.
    executar("insert into LANCPRG (LLP_CODIGO, LLP_LOCACAO, LLP_LOCPROP, LLP_REPASSAR, LLP_DESCRICAO, LLP_MESANOINI, LLP_VENCIMENTO) "
             "values (6, 5, 'L', 'S', 'REPASSADO', '01/24', '2024-01-01')");
    executar("insert into LANCPRG (LLP_CODIGO, LLP_LOCACAO, LLP_LOCPROP, LLP_REPASSAR, LLP_DESCRICAO) values (9, 5, 'X', 'N', 'NENHUM')");
    // By due date the rows run 1 January, 10 March, 10 May and 12 May, with both sides and all
    // three tables mixed. PINTURA, due 1 May, would be third by date but is placed last because it
    // belongs to a co-owner.
    const QList<LinhaTransferencia> linhas = CarregarLocacaoParaImovel(m.db(), 5);
    QStringList vistas;
    // Each text starts with the side, L or P, followed by the kind of row: LOC, PRO or PRG. So
    // 'LPRG' is a schedule in the tenant step and 'PPRO' an owner entry in the owner step.
    for (const LinhaTransferencia &l : linhas)
        vistas << l.locPro + l.proPrg + u' ' + l.descricao + u' ' + l.nome;
    // A tenant schedule passed on belongs to the owner step; a schedule of
    // another side shows in neither; the co-owner's entry comes last.
    EXPECT_EQ(vistas, (QStringList{"PPRG REPASSADO DONO", "LPRG IPTU INQUILINO", "LLOC CONTA DE AGUA INQUILINO", "PPRO REPARO DONO",
                                   "PPRO PINTURA SOCIO"}));
    EXPECT_EQ(linhas.last().participante, 11);

    // Entries of a property carry the property code and LP_LANCIMOVEL 'S', and no rental. The
    // schedule due in April must come before the entry due in June, although they come from
    // different tables.
    executar("insert into LANCPRO (LP_CODIGO, LP_IMOVEL, LP_LANCIMOVEL, LP_DESCRICAO, LP_VENCIMENTO) values (12, 2, 'S', 'TAXA', "
             "'2024-06-01')");
    executar("insert into LANCPRG (LLP_CODIGO, LLP_IMOVEL, LLP_LANCIMOVEL, LLP_LOCPROP, LLP_DESCRICAO, LLP_VENCIMENTO) values (13, 2, "
             "'S', 'P', 'SEGURO', '2024-04-01')");
    vistas.clear();
    for (const LinhaTransferencia &l : CarregarImovelParaLocacao(m.db(), 2))
        vistas << l.proPrg + u' ' + l.descricao + u' ' + l.nome;
    EXPECT_EQ(vistas, (QStringList{"PRG SEGURO DONO", "PRO TAXA DONO"}));
}

TEST_F(TransfereLancamentosTest, AppliedRentalToPropertyDeletesMovesAndLeavesTheRestOnTheRental)
{
    lancamentosDaLocacao();
    // A code already settled on an owner receipt is never handed out again.
    executar("insert into RECIBPRO (RP_CODIGO) values (1)");
    // The settled code 50 is far above the codes in use in LANCPRO, which are 2 and 4, so the code
    // given to the moved entry shows whether the receipts were taken into account.
    executar("insert into DREPRO (DRP_RECIBO, DRP_ITEM, DRP_LANCLOC) values (1, 1, 50)");
    GravadorDialogos dialogos;
    auto janela = locacaoParaImovel();
    EXPECT_EQ(janela->Etapa(), 0);
    EXPECT_EQ(janela->btnAplicar->text(), "Prosseguir...");
    EXPECT_EQ(janela->btnCancelar->text(), "Cancelar Transação");
    EXPECT_EQ(janela->gridLancamentos->model()->headerData(0, Qt::Horizontal).toString(), "Locatário");
    EXPECT_EQ(nomes(*janela->cdsLancamentos), (QStringList{"IPTU", "CONTA DE AGUA"}));
    // Moves the whole pending list to the transfer list in one click, keeping its order.
    QTest::mouseClick(janela->BitBtn2, Qt::LeftButton);
    EXPECT_TRUE(nomes(*janela->cdsLancamentos).isEmpty());
    EXPECT_EQ(nomes(*janela->cdsTransferir), (QStringList{"IPTU", "CONTA DE AGUA"}));

    // Going on to the owner step writes nothing. The tenant step's two transfers are kept and are
    // counted in the final message.
    QTest::mouseClick(janela->btnAplicar, Qt::LeftButton);
    EXPECT_EQ(janela->Etapa(), 1);
    EXPECT_EQ(janela->btnAplicar->text(), "Aplicar Transação");
    EXPECT_EQ(janela->btnCancelar->text(), "Voltar...");
    EXPECT_EQ(janela->lblSuperior->text(), "Lançamentos do Proprietário");
    EXPECT_EQ(nomes(*janela->cdsLancamentos), (QStringList{"REPARO", "PINTURA"}));
    EXPECT_TRUE(nomes(*janela->cdsTransferir).isEmpty());  // the tenant step's rows are not shown here
    clicarLinha(janela->gridLancamentos, 0, janela->BitBtn3);
    EXPECT_EQ(nomes(*janela->cdsExcluir), QStringList{"REPARO"});

    // The apply click ends in a message box, so its answer has to be waiting before the click.
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(janela->btnAplicar, Qt::LeftButton);
    ASSERT_EQ(dialogos.pedidos().size(), 1);
    EXPECT_EQ(dialogos.ultimo().titulo, "[PROCESSO FINALIZADO]");
    // The counts cover both steps: PINTURA was left alone, REPARO deleted, and IPTU and CONTA DE
    // AGUA transferred, which accounts for the four entries loaded.
    EXPECT_EQ(dialogos.ultimo().texto, Sucesso + "Não Alterados: 1\r\nExcluídos: 1\r\nTransferidos: 2");
    EXPECT_FALSE(janela->isVisible());

    EXPECT_EQ(contar("select count(*) from LANCLOC"), 0);
    EXPECT_EQ(contar("select count(*) from LANCPRO where LP_CODIGO = 2"), 0);
    // An entry that was put in neither list stays on the rental, with its code and rental
    // unchanged.
    EXPECT_EQ(contar("select count(*) from LANCPRO where LP_CODIGO = 4 and LP_LOCACAO = 5"), 1);
    SqlQuery lp(m.db());
    // A tenant entry changes table when it moves: it leaves LANCLOC and becomes a new LANCPRO row,
    // so its amount, group, supplier and linked payable must be copied over. The row is found by
    // property because it no longer has a rental.
    lp.setSql(QStringLiteral("select * from LANCPRO where LP_IMOVEL = 1"));
    lp.open();
    ASSERT_FALSE(lp.eof());
    // One past the 50 found on the receipt, not one past the 4 that is the highest code in
    // LANCPRO.
    EXPECT_EQ(lp.asInteger("LP_CODIGO"), 51);
    EXPECT_EQ(lp.asCurrency("LP_VALOR"), Currency::fromInt(100));
    EXPECT_EQ(lp.asString("LP_DEBCRED"), "D");
    EXPECT_EQ(lp.asString("LP_LANCIMOVEL"), "S");
    EXPECT_TRUE(lp.value("LP_LOCACAO").isNull());
    EXPECT_EQ(lp.asInteger("LP_GRUPO"), 3);
    EXPECT_EQ(lp.asInteger("LP_FORNECEDOR"), 8);
    EXPECT_EQ(lp.asInteger("LP_CONTAPAGAR"), 44);
    EXPECT_EQ(lp.asString("LP_DESCRICAO"), "CONTA DE AGUA");
    // A schedule stays in LANCPRG under its own code. It is updated in place: the side turns from
    // 'L' to 'P', the property is filled in and the rental is cleared.
    EXPECT_EQ(contar("select count(*) from LANCPRG where LLP_CODIGO = 3 and LLP_LOCPROP = 'P' and LLP_REPASSAR = 'N' "
                     "and LLP_LANCIMOVEL = 'S' and LLP_IMOVEL = 1 and LLP_LOCACAO is null"),
              1);
}

TEST_F(TransfereLancamentosTest, StepsWithoutRowsAreSkipped)
{
    // Only owner entries: the dialog opens on the owner step; "Voltar..."
    // says there is nothing for the tenant and stays there.
    executar("insert into LANCPRO (LP_CODIGO, LP_LOCACAO, LP_DESCRICAO, LP_DEBCRED) values (2, 5, 'REPARO', 'D')");
    GravadorDialogos dialogos;
    auto janela = locacaoParaImovel();
    EXPECT_EQ(janela->Etapa(), 1);
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
    dialogos.responder(Dialogos::Ok);
    // In the owner step this button means going back, not cancelling. With no tenant rows to go
    // back to, the dialog shows a message and stays at step 1.
    QTest::mouseClick(janela->btnCancelar, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, "Desculpe, não existe nenhum lançamento ao locatário neste momento!");
    EXPECT_EQ(dialogos.ultimo().titulo, "[IMPORTANTE]");
    EXPECT_EQ(janela->Etapa(), 1);
    EXPECT_TRUE(janela->isVisible());
    // The first dialog is destroyed before its rows are deleted, and the next one loads its lists
    // afresh.
    janela.reset();

    // Only tenant entries: "Prosseguir..." applies at once.
    executar("delete from LANCPRO");
    executar("insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_DESCRICAO, LL_DEBCRED) values (1, 5, 'AGUA', 'D')");
    // Clears the recorded messages, so that the comparison with textos() below sees only the one
    // from this dialog.
    dialogos.limpar();
    janela = locacaoParaImovel();
    EXPECT_EQ(janela->Etapa(), 0);
    // Sends the whole pending list to deletion, the counterpart of BitBtn2 for transfers.
    QTest::mouseClick(janela->BitBtn4, Qt::LeftButton);
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(janela->btnAplicar, Qt::LeftButton);
    EXPECT_EQ(dialogos.textos(), QStringList{Sucesso + "Não Alterados: 0\r\nExcluídos: 1\r\nTransferidos: 0"});
    EXPECT_FALSE(janela->isVisible());
    EXPECT_EQ(contar("select count(*) from LANCLOC"), 0);

    // A rental without entries is not shown at all.
    Tfrm_Transfere_Lancamento_LocacaoParaImovel vazia(nullptr, QStringLiteral("5"), QStringLiteral("1"), true, m.db());
    // exec() returns at once when there is nothing to move, even with the question about the
    // instructions turned on. Were the dialog shown, this call would block the test.
    EXPECT_EQ(vazia.exec(), QDialog::Rejected);
    EXPECT_FALSE(vazia.isVisible());
}

TEST_F(TransfereLancamentosTest, ARefusalHalfwayLeavesEveryEntryAsItWas)
{
    lancamentosDaLocacao();
    executar("create exception E_LANC 'bloqueado'");
    // Only updates of LANCPRG are refused. Moving the tenant entry touches LANCLOC and LANCPRO and
    // goes through, so the refusal comes in the middle of the work.
    executar("create trigger T_LANC for LANCPRG before update as begin exception E_LANC; end");
    GravadorDialogos dialogos;
    auto janela = locacaoParaImovel();
    // The order of these two clicks matters: row 1 goes first so that it is also written first. If
    // the schedule led the list, the refusal would come before anything had been changed and the
    // test would prove little.
    clicarLinha(janela->gridLancamentos, 1, janela->BitBtn1);  // the tenant entry, moved first
    clicarLinha(janela->gridLancamentos, 0, janela->BitBtn1);  // the schedule, refused
    QTest::mouseClick(janela->btnAplicar, Qt::LeftButton);
    // The second step opened on the click above. Marking both owner entries for deletion gives the
    // rollback more to protect.
    QTest::mouseClick(janela->BitBtn4, Qt::LeftButton);
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(janela->btnAplicar, Qt::LeftButton);
    ASSERT_EQ(dialogos.pedidos().size(), 1);
    EXPECT_TRUE(dialogos.ultimo().texto.startsWith("Desculpe, não foi possível realizar esta Operação.\r\n\r\nMensagem nativa: \r\""));
    EXPECT_TRUE(dialogos.ultimo().texto.contains("bloqueado"));
    EXPECT_TRUE(janela->isVisible());
    // After a failure the dialog stays open, but applying and moving rows are blocked. Only the
    // way out remains.
    EXPECT_FALSE(janela->btnAplicar->isEnabled());
    EXPECT_FALSE(janela->BitBtn1->isEnabled());
    EXPECT_TRUE(janela->btnCancelar->isEnabled());
    EXPECT_EQ(contar("select count(*) from LANCLOC where LL_CODIGO = 1 and LL_LOCACAO = 5"), 1);
    // REPARO and PINTURA are still there although marked for deletion, and the row made from the
    // tenant entry is gone. A count of 3 would mean that the insert had survived.
    EXPECT_EQ(contar("select count(*) from LANCPRO"), 2);
    EXPECT_EQ(contar("select count(*) from LANCPRG where LLP_LOCACAO = 5"), 1);
}

TEST_F(TransfereLancamentosTest, CancellingAsksAndTheHelpPanelHoldsTheButtons)
{
    lancamentosDaLocacao();
    GravadorDialogos dialogos;
    // Must be queued before the dialog is created, because the question comes up inside
    // locacaoParaImovel() and is over when it returns.
    dialogos.responder(Dialogos::Sim);  // open the instructions
    auto janela = locacaoParaImovel(true);
    EXPECT_EQ(dialogos.ultimo().texto, "Deseja abrir as instruções de uso desta tela? ");
    EXPECT_TRUE(janela->pnInfo->isVisible());
    // While the instructions are open the main buttons are disabled, so nothing can be applied or
    // cancelled behind the panel. Closing it with BitBtn5 enables them again.
    EXPECT_FALSE(janela->btnAplicar->isEnabled());
    EXPECT_FALSE(janela->btnCancelar->isEnabled());
    EXPECT_FALSE(janela->btnAjuda->isEnabled());
    QTest::mouseClick(janela->BitBtn5, Qt::LeftButton);
    EXPECT_FALSE(janela->pnInfo->isVisible());
    EXPECT_TRUE(janela->btnAplicar->isEnabled());
    QTest::mouseClick(janela->btnAjuda, Qt::LeftButton);
    EXPECT_TRUE(janela->pnInfo->isVisible());
    QTest::mouseClick(janela->BitBtn5, Qt::LeftButton);

    // Rows move between the two lower lists both ways.
    QTest::mouseClick(janela->BitBtn4, Qt::LeftButton);
    // Both rows were sent to deletion above, and this moves them across to the transfer list. The
    // single-row and whole-list buttons are then tried in the other direction, ending with both
    // rows back in deletion.
    QTest::mouseClick(janela->btnMandaDireitaTodos, Qt::LeftButton);
    EXPECT_EQ(nomes(*janela->cdsTransferir).size(), 2);
    clicarLinha(janela->gridTransferir, 0, janela->btnMandaEsquerda);
    EXPECT_EQ(nomes(*janela->cdsExcluir), QStringList{"IPTU"});
    clicarLinha(janela->gridExcluir, 0, janela->btnMandaDireita);
    QTest::mouseClick(janela->btnMandaEsquerdaTodos, Qt::LeftButton);
    EXPECT_EQ(nomes(*janela->cdsExcluir).size(), 2);
    EXPECT_TRUE(nomes(*janela->cdsTransferir).isEmpty());

    const QString pergunta = "Deseja realmente abortar a transação dos lançamentos da locação para o imóvel?\r\n\r\nOs dados gerados serão "
                             "perdidos.\r\n\r\n[Atenção]: Todos os lançamentos referentes a locação 5 ficarão em aberto.";
    // Escape and the cancel button lead to the same question. Nao keeps the dialog open and Sim
    // closes it, leaving the entries on rental 5 whatever the lists held.
    dialogos.responder(Dialogos::Nao);
    QTest::keyClick(janela.get(), Qt::Key_Escape);
    EXPECT_EQ(dialogos.ultimo().texto, pergunta);
    EXPECT_TRUE(janela->isVisible());
    dialogos.responder(Dialogos::Sim);
    QTest::mouseClick(janela->btnCancelar, Qt::LeftButton);
    EXPECT_FALSE(janela->isVisible());
    EXPECT_EQ(contar("select count(*) from LANCLOC where LL_LOCACAO = 5"), 1);
    EXPECT_EQ(contar("select count(*) from LANCPRG where LLP_LOCACAO = 5"), 1);
}

TEST_F(TransfereLancamentosTest, PropertyToRentalNeedsEveryEntryDecidedAndMovesThemInTheRentalsTransaction)
{
    // Two entries and one schedule, with due dates in January, April and June, so the grid shows
    // VELHA, SEGURO and TAXA in that order.
    for (const char *sql : {
             "insert into LANCPRO (LP_CODIGO, LP_IMOVEL, LP_LANCIMOVEL, LP_DESCRICAO, LP_VENCIMENTO) values (12, 2, 'S', 'TAXA', '2024-06-01')",
             "insert into LANCPRO (LP_CODIGO, LP_IMOVEL, LP_LANCIMOVEL, LP_DESCRICAO, LP_VENCIMENTO) values (14, 2, 'S', 'VELHA', '2024-01-01')",
             "insert into LANCPRG (LLP_CODIGO, LLP_IMOVEL, LLP_LANCIMOVEL, LLP_LOCPROP, LLP_REPASSAR, LLP_DESCRICAO, LLP_VENCIMENTO) "
             "values (13, 2, 'S', 'P', 'N', 'SEGURO', '2024-04-01')",
         })
        executar(sql);
    GravadorDialogos dialogos;
    // Builds a new dialog each time, because the first one is cancelled and the test then starts
    // over. The 6 is the code proposed for a rental that has not been saved yet.
    auto dialogo = [&] {
        auto j = std::make_unique<Tfrm_Transfere_Lancamento_ImovelParaLocacao>(nullptr, QStringLiteral("6"), QStringLiteral("2"), false,
                                                                               m.db());
        j->show();
        QApplication::processEvents();
        return j;
    };

    auto janela = dialogo();
    EXPECT_EQ(janela->Pendentes(), 3);
    // The result stays empty until the user finishes one way or the other. A caller can thus tell
    // an open decision from 'EFETUADO' and 'NÃO_EFETUADO'.
    EXPECT_TRUE(janela->GetResultado().isEmpty());
    dialogos.responder(Dialogos::Sim);
    QTest::mouseClick(janela->btnCancelar, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, "Deseja realmente abortar a transação dos lançamentos do imóvel para a locação?\r\n\r\n[Atenção]: O "
                                       "cadastro da locação não será efetuado até que os lançamentos não sejam transferidos ou excluídos!");
    EXPECT_EQ(janela->GetResultado(), "NÃO_EFETUADO");
    EXPECT_FALSE(janela->isVisible());

    janela = dialogo();
    clicarLinha(janela->gridLancamentos, 0, janela->BitBtn3);  // VELHA to deletion
    QTest::mouseClick(janela->BitBtn1, Qt::LeftButton);        // SEGURO to transfer
    // One entry, TAXA, is still undecided, so applying is refused. Unlike the rental's dialog,
    // this one has no count of unchanged entries.
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(janela->btnAplicar, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, "Atenção, para prosseguir é necessário transferir ou excluir todos os lançamentos do imóvel!");
    EXPECT_TRUE(janela->GetResultado().isEmpty());
    EXPECT_TRUE(janela->isVisible());
    // Sends the remaining TAXA to the transfer list, which brings the totals to one deletion and
    // two transfers.
    QTest::mouseClick(janela->BitBtn2, Qt::LeftButton);
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(janela->btnAplicar, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, Sucesso + "Excluídos: 1\r\nTransferidos: 2");
    EXPECT_EQ(janela->GetResultado(), "EFETUADO");
    EXPECT_EQ(contar("select count(*) from LANCPRO where LP_IMOVEL = 2"), 2);  // nothing written yet

    // A refused insert of the rental takes the moves back with it.
    {
        // The transaction belongs to the caller. EfetivarTransferencia works inside it and must
        // not commit by itself, otherwise the rollback could not bring the entries back to the
        // property.
        Transacao insercao(m.db());
        janela->EfetivarTransferencia(m.db(), 7);
        insercao.rollback();
    }
    EXPECT_EQ(contar("select count(*) from LANCPRO where LP_IMOVEL = 2"), 2);
    EXPECT_EQ(contar("select count(*) from LANCPRG where LLP_IMOVEL = 2"), 1);

    // Carried out with the rental's final code, 7 where 6 was proposed.
    {
        Transacao insercao(m.db());
        // The same dialog object is used again after the rollback. The decisions stay in its
        // lists, so carrying them out a second time gives the full result.
        janela->EfetivarTransferencia(m.db(), 7);
        insercao.commit();
    }
    EXPECT_EQ(contar("select count(*) from LANCPRO where LP_CODIGO = 14"), 0);
    // The move to a rental reverses the property marks: the rental code is filled in, the property
    // is cleared and LP_LANCIMOVEL becomes 'N'. The row keeps its code.
    EXPECT_EQ(contar("select count(*) from LANCPRO where LP_CODIGO = 12 and LP_LOCACAO = 7 and LP_IMOVEL is null and LP_LANCIMOVEL = 'N'"),
              1);
    // The schedule stays on the owner's side ('P') after the move; only where it is attached
    // changes.
    EXPECT_EQ(contar("select count(*) from LANCPRG where LLP_CODIGO = 13 and LLP_LOCACAO = 7 and LLP_IMOVEL is null "
                     "and LLP_LANCIMOVEL = 'N' and LLP_LOCPROP = 'P'"),
              1);
}

TEST_F(TransfereLancamentosTest, RegisteredForTheArchiveAndTheNewRentalsPosting)
{
    executar("insert into LANCPRO (LP_CODIGO, LP_IMOVEL, LP_LANCIMOVEL, LP_DESCRICAO) values (12, 2, 'S', 'TAXA')");
    RegistroJanelas registro;
    RegistrarJanelasLancamentosGerais(registro, m.dm);

    // The archive hands the codes over as properties; no entries, no dialog.
    std::unique_ptr<QWidget> janela(registro.FabricaDe(QStringLiteral("Tfrm_Transfere_Lancamento_LocacaoParaImovel"))(nullptr));
    auto *dialogo = qobject_cast<Tfrm_Transfere_Lancamento_LocacaoParaImovel *>(janela.get());
    ASSERT_NE(dialogo, nullptr);
    // The properties have to be set before exec(), which reads the entries. Rental 5 has none
    // here, so it returns Rejected without waiting for a user.
    dialogo->setProperty("locacao", 5);
    dialogo->setProperty("imovel", 1);
    EXPECT_EQ(dialogo->exec(), QDialog::Rejected);

    ASSERT_TRUE(m.dm.CriarTransferenciaLancamentos);
    // Registration also fills this hook in the data module, so the rental's posting can start a
    // transfer without knowing the dialog class. Property 2 has one entry, hence one pending and
    // no result yet.
    const auto transferencia = m.dm.CriarTransferenciaLancamentos(9, 2, true);
    EXPECT_EQ(transferencia->Pendentes(), 1);
    EXPECT_TRUE(transferencia->Resultado().isEmpty());
}

} // namespace transferelancamentos_teste
