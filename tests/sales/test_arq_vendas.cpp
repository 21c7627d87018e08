// The archived sales' window on a real database: the quick search, the sale
// with its own participants and ledger rows, the restore in one transaction
// with its refusals, and deletion for good refused while anything names
// the sale.
#include "Captura.h"
#include "DataModuloTeste.h"
#include "Editaveis.h"
#include "EsperaModal.h"
#include "GravadorDialogos.h"
#include "Reais.h"
#include "common/data/UDMSearch.h"
#include "common/forms/AmbienteCadastros.h"
#include "common/forms/RegistroJanelas.h"
#include "common/library/ExecucaoAcoes.h"
#include "common/library/DireitosUsuario.h"
#include "finance/receivables/JanelasContas.h"
#include "finance/receivables/UCad_Contas.h"
#include "platform/ui/DbGrid.h"
#include "sales/JanelasVendas.h"
#include "sales/OperacoesVendas.h"
#include "sales/UArq_Vendas.h"

#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace arq_vendas_teste {

// 30: property 9 free again, two participants and a ledger row; 31: property
// 10 rented since; 32: a bare sale of property 11 with a participant; 33 and
// 1000: named by a receivable and a generated document. The active sale 40
// has rows of its own.
class ArqVendasTest : public ::testing::Test
{
protected:
    // Rows go in parent first: clients and brokers, then the properties that carry their codes,
    // then the sales, then what hangs from a sale. A new row should keep that order, so that it
    // never names a code not stored yet.
    ArqVendasTest()
    {
        // Six sales in all, five of them with VE_EXCLUIDA 'S' and sale 40 with 'N'; four
        // participants, two of sale 30 and one each of 32 and 40. The tests count on these totals,
        // so a row added here changes the numbers expected further down.
        for (const char *sql : {
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (1, 'MARIA DONA')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (2, 'JOÃO D''ÁVILA')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (3, 'PEDRO COMPRADOR')",
                 "insert into CORRETOR (CO_CODIGO, CO_NOME) values (4, 'Ana')",
                 "insert into CORRETOR (CO_CODIGO, CO_NOME, CO_COMISSAO) values (5, 'Bruno', 2.5)",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_ESTADO, IM_AGENCIADOR) values (9, 'Rua das Flores', 1, 'D', 5)",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_ESTADO) values (10, 'Av. Brasil', 1, 'L')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_ESTADO) values (11, 'Rua Onze', 1, 'D')",
                 "insert into VENDAS (VE_CODIGO, VE_IMOVEL, VE_COMPRADOR, VE_VALORTOTAL, VE_EXCLUIDA, VE_EXCLUSAOMOTIVO, VE_SINAL, "
                 "VE_DESCRSINAL, VE_COMISSAO) values (30, 9, 2, 100000, 'S', 'Desistência', 12500, 'na assinatura', 6000)",
                 "insert into VENDAS (VE_CODIGO, VE_IMOVEL, VE_COMPRADOR, VE_VALORTOTAL, VE_EXCLUIDA) values (31, 10, 3, 1, 'S')",
                 "insert into VENDAS (VE_CODIGO, VE_IMOVEL, VE_COMPRADOR, VE_VALORTOTAL, VE_EXCLUIDA) values (32, 11, 3, 1, 'S')",
                 "insert into VENDAS (VE_CODIGO, VE_IMOVEL, VE_COMPRADOR, VE_VALORTOTAL, VE_EXCLUIDA) values (33, 11, 3, 1, 'S')",
                 "insert into VENDAS (VE_CODIGO, VE_IMOVEL, VE_COMPRADOR, VE_VALORTOTAL, VE_EXCLUIDA) values (1000, 11, 3, 1, 'S')",
                 "insert into VENDAS (VE_CODIGO, VE_IMOVEL, VE_COMPRADOR, VE_VALORTOTAL, VE_EXCLUIDA) values (40, 11, 3, 1, 'N')",
                 "insert into VENDAPARTICIPANTES (VP_VENDA, VP_SEQUENCIA, VP_CORRETOR, VP_VALOR) values (30, 1, 4, 600)",
                 "insert into VENDAPARTICIPANTES (VP_VENDA, VP_SEQUENCIA, VP_CORRETOR, VP_VALOR) values (30, 2, 5, 400)",
                 "insert into VENDAPARTICIPANTES (VP_VENDA, VP_SEQUENCIA, VP_CORRETOR, VP_VALOR) values (32, 1, 4, 10)",
                 "insert into VENDAPARTICIPANTES (VP_VENDA, VP_SEQUENCIA, VP_CORRETOR, VP_VALOR) values (40, 1, 5, 10)",
                 "insert into VENDALANCAMENTOS (VL_CODDIGO, VL_VENDA, VL_DEBCRED, VL_TIPO, VL_VALOR, VL_HISTORICO) "
                 "values (1, 30, 'C', 'C', 1000, 'Comissão')",
                 "insert into VENDALANCAMENTOS (VL_CODDIGO, VL_VENDA, VL_DEBCRED, VL_TIPO, VL_VALOR, VL_HISTORICO) "
                 "values (2, 40, 'C', 'C', 7, 'Outra venda')",
                 "insert into CONTASRECEBER (CR_CONTA, CR_VENDA) values (1, 33)",
                 "insert into VENDASDOCS (VD_CODIGO, VD_VENDA) values (1, 1000)",
             })
            m.executar(QString::fromUtf8(sql));
        // Each right reads as an empty string in these tests. The source is set through a static
        // call and outlives the fixture, so the destructor has to empty it again.
        DireitosUsuario::DefinirFonte([](const QString &) { return QString(); });
        Ambiente().CadastrosEmBranco = [this] { return m.dm.CadastrosEmBranco(); };
        // Collects the property codes reported through this callback, so that a test can tell
        // which restores announced a change and which stayed silent.
        m.dm.AtualizarStatusImovel = [this](int imovel) { status << imovel; };
    }
    // The body runs before the members are destroyed, so the window goes while the data module it
    // works on still exists. Whatever was handed to process-wide objects is then withdrawn,
    // because those lambdas hold this fixture's address.
    ~ArqVendasTest() override
    {
        // The QPointer is null when a test has already deleted the window, and deleting null does
        // nothing, so both cases end here without a second delete.
        delete janela.data();
        // The factories registered by abrir() capture this. Left in the main registry, they would
        // give the next test a data module that no longer exists.
        for (const char *classe : {"TFrm_Arq_Vendas", "TFrm_Cad_Vendas", "TFrm_Cad_Corretores", "TFrm_Venda_Comissao", "TFrm_FiltroVendas",
                                   "Tfrm_RelVendaCreditoRecebido"})
            RegistroJanelas::Principal().RemoverJanela(QString::fromLatin1(classe));
        DireitosUsuario::DefinirFonte({});
        Ambiente() = {};
    }

    // Registers the sales windows, builds the archive one through its factory and waits until it
    // is active, because the tests drive it with keys and focus. The factory gets no parent, so
    // the fixture owns the window and deletes it.
    TFrm_Arq_Vendas &abrir()
    {
        RegistrarJanelasVendas(RegistroJanelas::Principal(), [this] { return &m.dm; });
        janela = qobject_cast<TFrm_Arq_Vendas *>(RegistroJanelas::Principal().FabricaDe(QStringLiteral("TFrm_Arq_Vendas"))(nullptr));
        janela->show();
        janela->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela));
        return *janela;
    }

    // Reads the codes straight from the list's dataset and sorts them, so the expected lists don't
    // depend on the order of the query. The walk leaves the dataset past its last row: a test that
    // needs a given sale afterwards searches for it again.
    QList<int> codigos()
    {
        QList<int> lista;
        ds::ClientDataSet &d = m.dm.CDS_ArqVendas;
        for (d.first(); !d.eof(); d.next())
            lista << d.field(QStringLiteral("VE_CODIGO")).asInteger();
        std::sort(lista.begin(), lista.end());
        return lista;
    }

    // Runs the search as a user would, with Return in the box. abrir() has to come first, since
    // the window is reached through janela.
    void pesquisar(const QString &texto)
    {
        janela->EdtPesquisa->setText(texto);
        QTest::keyClick(janela->EdtPesquisa, Qt::Key_Return);
    }

    QString ler(const char *sql) const { return m.ler(QString::fromUtf8(sql)).toString(); }

    // Declared first because busca is built from m.dm. Members are destroyed in reverse order, so
    // the data module also outlasts busca.
    DataModuloTeste m;
    TDMSearch busca{m.dm};
    GravadorDialogos dialogos;
    QPointer<TFrm_Arq_Vendas> janela;
    QList<int> status;
};

} // namespace arq_vendas_teste

using namespace arq_vendas_teste;

TEST_F(ArqVendasTest, SearchesAndTheSalesOwnRows)
{
    TFrm_Arq_Vendas &j = abrir();
    EXPECT_EQ(j.windowTitle(), QStringLiteral("VENDAS - Arquivo Morto"));
    // Sale 40 is missing from the list because its VE_EXCLUIDA is 'N'.
    EXPECT_EQ(codigos(), (QList<int>{30, 31, 32, 33, 1000}));
    struct Caso
    {
        const char *texto;
        QList<int> esperados;
    };
    // D'Ávila is the buyer of sale 30 and is stored in capitals, so the match has to ignore case
    // and take the quote as text. Maria owns properties 9, 10 and 11 and so brings all five sales.
    // 4294967326 is 4294967296 + 30 and would become 30 if cut to 32 bits. The last text opens
    // with a quote and must be looked for like any other, finding nothing.
    const Caso casos[] = {
        {"30", {30}},
        {"D'Ávila", {30}},
        {"flores", {30}},
        {"maria", {30, 31, 32, 33, 1000}},
        {"1000", {1000}},
        {"4294967326", {}},  // 30 beyond 32 bits: no code
        {"'; delete from VENDAS", {}},
    };
    // The cases run in one window, so the page has to move both ways: "flores" leaves the record
    // open, then "maria" with five sales must bring the list back. An empty result also shows the
    // list.
    for (const Caso &c : casos) {
        pesquisar(QString::fromUtf8(c.texto));
        EXPECT_EQ(codigos(), c.esperados) << c.texto;
        // Exactly one sale found opens it.
        EXPECT_EQ(j.PageControl1->currentWidget(), c.esperados.size() == 1 ? j.TSCadastro : j.TSConsulta) << c.texto;
    }
    // The five archived sales and the active one are still there after the search text that spells
    // a delete.
    EXPECT_EQ(ler("select count(*) from VENDAS"), QStringLiteral("6"));

    // The sale's record shows its own participants and ledger rows.
    pesquisar(QStringLiteral("30"));
    j.PageControl1->setCurrentWidget(j.TSCadastro);
    j.PageControl2->setCurrentWidget(j.TSMovimentacoes);
    // Sale 30 has participants 1 and 2; the rows of sales 32 and 40 must not be counted with them.
    EXPECT_EQ(j.cds_participantes->recordCount(), 2);
    EXPECT_EQ(j.cds_lancamentos->recordCount(), 1);
    // Ledger row 1, a 'C' of 1000, is the only one of this sale, so the total received and the
    // balance are equal. Had row 2 of sale 40 slipped in, with its 7, they would read 1.007,00.
    EXPECT_EQ(j.LblTotalRecebido->text(), QStringLiteral("1.000,00"));
    EXPECT_EQ(j.LblSaldo->text(), QStringLiteral("1.000,00"));
    // The registry's amounts with their descriptions; the commission on its page.
    const auto caixa = [&j](const char *nome) { return j.findChild<QLineEdit *>(QString::fromLatin1(nome)); };
    // The lambda gives null for a name that is not found. The assertion ends the test there,
    // before the lines below dereference the boxes.
    ASSERT_TRUE(caixa("EdtVE_SINAL") && caixa("EdtVE_DESCRSINAL") && caixa("EdtVE_VALORTOTAL") && caixa("EdtComissao"));
    EXPECT_EQ(caixa("EdtVE_VALORTOTAL")->text(), QStringLiteral("100.000,00"));
    EXPECT_EQ(caixa("EdtVE_SINAL")->text(), QStringLiteral("12.500,00"));
    EXPECT_EQ(caixa("EdtVE_DESCRSINAL")->text(), QStringLiteral("na assinatura"));
    // The text alone would be right on any page; the ancestor check ties the down payment to the
    // sale's page and the commission to its own.
    EXPECT_TRUE(j.TSVenda->isAncestorOf(caixa("EdtVE_SINAL")));
    EXPECT_TRUE(j.TSComissoes->isAncestorOf(caixa("EdtComissao")));
    EXPECT_EQ(caixa("EdtComissao")->text(), QStringLiteral("6.000,00"));
    // The listing agent with his share.
    EXPECT_EQ(j.findChild<QLineEdit *>(QStringLiteral("EdtAgenciador"))->text(), QStringLiteral("Bruno"));
    // Broker 5 is the IM_AGENCIADOR of property 9 and has CO_COMISSAO 2.5. Comparing only the
    // beginning leaves the number of decimals open.
    EXPECT_TRUE(j.findChild<QLineEdit *>(QStringLiteral("EdtComissaoAgenciador"))->text().startsWith(QStringLiteral("2,5")))
        << j.findChild<QLineEdit *>(QStringLiteral("EdtComissaoAgenciador"))->text().toStdString();
    capturarEmTelaPequena(j, "arquivo_vendas");
    j.PageControl1->setCurrentWidget(j.TSConsulta);
    // Going on to a second sale shows that the detail rows follow it: the participants drop from 2
    // to 1 and the ledger from 1 to 0, so nothing of sale 30 is left on the screen.
    pesquisar(QStringLiteral("32"));
    j.PageControl1->setCurrentWidget(j.TSCadastro);
    EXPECT_EQ(j.cds_participantes->recordCount(), 1);
    EXPECT_EQ(j.cds_lancamentos->recordCount(), 0);
}

// 34: an own-property sale with a receivable of two instalments; 35: one whose
// receivable is gone (the link is emptied on opening); 30: a plain sale.
TEST_F(ArqVendasTest, TheInstalmentsOfAnOwnPropertySale)
{
    // Sale 34 and account 5 name each other, so the sale goes in without its link, then the
    // account, and an update closes the circle. Sale 35 points at account 99, which is not
    // inserted anywhere.
    for (const char *sql : {
             "insert into VENDAS (VE_CODIGO, VE_IMOVEL, VE_COMPRADOR, VE_VALORTOTAL, VE_EXCLUIDA, VE_IMOVELPROPRIO) "
             "values (34, 11, 3, 1, 'S', 'S')",
             "insert into VENDAS (VE_CODIGO, VE_IMOVEL, VE_COMPRADOR, VE_VALORTOTAL, VE_EXCLUIDA, VE_IMOVELPROPRIO, VE_CODCONTARECEBER) "
             "values (35, 11, 2, 1, 'S', 'S', 99)",
             // The instalments add up to the account: the registry closes without a difference.
             "insert into CONTASRECEBER (CR_CONTA, CR_VENDA, CR_CLIENTE, CR_VALORTOTAL) values (5, 34, 3, 1000)",
             "update VENDAS set VE_CODCONTARECEBER = 5 where VE_CODIGO = 34",
             "insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VENCIMENTO, CP_VALOR) values (5, 1, '2026-01-10', 500)",
             "insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VENCIMENTO, CP_VALOR) values (5, 2, '2026-02-10', 500)",
         })
        m.executar(QString::fromUtf8(sql));
    // The receivables registry and the client settlement screen are the real ones.
    RegistrarJanelasContas(RegistroJanelas::Principal(), [this] { return &m.dm; });
    QStringList acoes;
    QPointer<QWidget> situacao;
    // Stands in for the main window: it records the name of the action and, for the receivables
    // situation, builds the screen that the button is expected to fill in.
    ExecucaoAcoes::DefinirExecutor([&acoes, &situacao](const QString &acao, bool) {
        acoes << acao;
        if (acao == u"FiSituacaoReceber")
            situacao = RegistroJanelas::Principal().FabricaDe(QStringLiteral("TFrm_ContasSituacaoCliente"))(nullptr);
    });
    // The executor holds references to acoes and situacao. The guard is declared after them and so
    // runs before they are destroyed, also when an ASSERT leaves the test early. It removes the
    // accounts' windows too, which the fixture's destructor doesn't know about.
    const auto limpar = qScopeGuard([&situacao] {
        ExecucaoAcoes::DefinirExecutor({});
        delete situacao.data();
        for (const char *classe : {"TFrm_Cad_ContasReceber", "TFrm_Cad_ContasPagar", "TFrm_ContasSituacaoCliente", "TFrm_ContasSituacaoFornecedor",
                                   "TFrm_FiltroContasReceber", "TFrm_FiltroContasPagar"})
            RegistroJanelas::Principal().RemoverJanela(QString::fromLatin1(classe));
    });
    TFrm_Arq_Vendas &j = abrir();
    // Reads the caption anew at each call, since it changes with the sale shown.
    const auto legenda = [&j] { return j.PageControl2->tabText(j.PageControl2->indexOf(j.TSPagamento)); };

    pesquisar(QStringLiteral("30"));
    ASSERT_EQ(j.PageControl1->currentWidget(), j.TSCadastro);
    // isVisible() is false for anything on a page that is not current. The page has to be in
    // front, or the two checks below would pass whatever the window did.
    j.PageControl2->setCurrentWidget(j.TSPagamento);
    EXPECT_EQ(legenda(), QStringLiteral("Forma de Pagamento"));
    EXPECT_FALSE(j.BtnAbrir->isVisible());
    EXPECT_FALSE(j.GridParcelas->isVisible());

    // The inner tab is still the payment page chosen for sale 30, so the grid can be visible as
    // soon as this record opens.
    pesquisar(QStringLiteral("34"));
    ASSERT_EQ(j.PageControl1->currentWidget(), j.TSCadastro);
    EXPECT_EQ(legenda(), QStringLiteral("Forma de Pagamento / Parcelas da Venda"));
    EXPECT_TRUE(j.GridParcelas->isVisible());
    EXPECT_EQ(j.cds_parcelas->recordCount(), 2);
    EXPECT_TRUE(j.BtnAbrir->isEnabled());
    EXPECT_TRUE(j.BtnQuitar->isEnabled());
    capturarEmTelaPequena(j, "arquivo_vendas_parcelas");

    // "&Abrir Parcelas": the receivables registry, modal, on the sale's
    // account; an instalment settled meanwhile shows once it is closed.
    QString contaAberta;
    // Set up before the click, because the click doesn't return until the modal window is closed.
    // The handler notes the account shown, settles instalment 2 directly in the database and
    // closes the window.
    EsperaModal<TFrm_Cad_ContasReceber> contas([&](TFrm_Cad_ContasReceber &c) {
        contaAberta = c.controle().dados().field(QStringLiteral("CR_CONTA")).asString();
        m.executar(QStringLiteral("update CONTASRECEBERPARC set CP_DATAQUITACAO = '2026-02-09', CP_VALORQUITADO = 500 where CP_PARCELA = 2"));
        c.close();
        // A registry that won't close is reported as a failure and hidden, so that the test can go
        // on past the click.
        if (c.isVisible()) {
            ADD_FAILURE() << "the receivables registry refused to close";
            c.hide();
        }
    });
    QTest::mouseClick(j.BtnAbrir, Qt::LeftButton);
    ASSERT_TRUE(contas.executou());
    EXPECT_EQ(contaAberta, QStringLiteral("5"));
    // The instalment was inserted without a settled value, so 500,00 can only come from reading
    // the rows again after the modal window closed.
    ASSERT_TRUE(j.cds_parcelas->locate(QStringLiteral("CP_PARCELA"), 2));
    EXPECT_EQ(j.cds_parcelas->field(QStringLiteral("CP_VALORQUITADO")).asCurrency(), Reais("500,00"));

    // "&Quitar Parcelas": the main window's receivables situation, for the buyer.
    QTest::mouseClick(j.BtnQuitar, Qt::LeftButton);
    // The list holds exactly one action, so the earlier click on BtnAbrir did not go through the
    // executor.
    EXPECT_EQ(acoes, QStringList{QStringLiteral("FiSituacaoReceber")});
    ASSERT_TRUE(situacao);
    // 3 is the buyer of sale 34, the record on screen when the button was clicked.
    EXPECT_EQ(situacao->findChild<QLineEdit *>(QStringLiteral("EdtCodCliente"))->text().toInt(), 3);

    // A receivable that is gone: the link is emptied and stored, both buttons off.
    j.PageControl1->setCurrentWidget(j.TSConsulta);
    pesquisar(QStringLiteral("35"));
    ASSERT_EQ(j.PageControl1->currentWidget(), j.TSCadastro);
    EXPECT_EQ(j.cds_parcelas->recordCount(), 0);
    EXPECT_FALSE(j.BtnAbrir->isEnabled());
    EXPECT_FALSE(j.BtnQuitar->isEnabled());
    // coalesce turns the emptied link into 0, which would read 99 had the change stayed on the
    // screen. The next line checks that the link of sale 34 was left alone.
    EXPECT_EQ(ler("select coalesce(VE_CODCONTARECEBER, 0) from VENDAS where VE_CODIGO = 35"), QStringLiteral("0"));
    EXPECT_EQ(ler("select VE_CODCONTARECEBER from VENDAS where VE_CODIGO = 34"), QStringLiteral("5"));
}

// The operation is first called by itself, for its result and its rollback, and then through the
// window, for the messages and the callback.
TEST_F(ArqVendasTest, RestoreNeedsTheFreePropertyAndIsOneTransaction)
{
    // Rented since: refused, nothing changed.
    EXPECT_FALSE(RestaurarVenda(m.db(), 31, 10));
    // The two flags are read as one text: 'S' from the sale, still archived, and 'L' from the
    // property.
    EXPECT_EQ(ler("select VE_EXCLUIDA || IM_ESTADO from VENDAS, IMOVEIS where VE_CODIGO = 31 and IM_CODIGO = 10"), QStringLiteral("SL"));
    // A trigger refusing the sale leaves the property as it was.
    m.executar(QStringLiteral("create exception E_VENDA 'venda travada'"));
    // Fires only when a sale is set back to 'N', which is what a restore does. The exception has
    // to exist before the trigger that names it.
    m.executar(QStringLiteral("create trigger T_VENDA for VENDAS before update as begin if (new.VE_EXCLUIDA = 'N') then exception E_VENDA; end"));
    EXPECT_ANY_THROW(RestaurarVenda(m.db(), 30, 9));
    // Still "SD": if the property had been updated before the sale failed, that change was rolled
    // back with it.
    EXPECT_EQ(ler("select VE_EXCLUIDA || IM_ESTADO from VENDAS, IMOVEIS where VE_CODIGO = 30 and IM_CODIGO = 9"), QStringLiteral("SD"));
    // Sale 30 is restored through the window below, and the trigger would refuse that as well.
    m.executar(QStringLiteral("drop trigger T_VENDA"));

    TFrm_Arq_Vendas &j = abrir();
    pesquisar(QStringLiteral("31"));
    // The answers are queued before the click because the dialogs come up while it is being
    // handled: Sim for the question, then Ok for the message.
    dialogos.responder(Dialogos::Sim);
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(j.BtnRestaurar, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Desculpe, não será possível restaurar esta venda.\rImóvel não esta disponível!"));
    pesquisar(QStringLiteral("30"));
    dialogos.responder(Dialogos::Sim);
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(j.BtnRestaurar, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Venda restaurada com sucesso."));
    // 'N' for a sale that is active again and 'V' for property 9, which was 'D' before. The reason
    // for the exclusion stays in the row after the restore.
    EXPECT_EQ(ler("select VE_EXCLUIDA || IM_ESTADO || VE_EXCLUSAOMOTIVO from VENDAS, IMOVEIS where VE_CODIGO = 30 and IM_CODIGO = 9"),
              QStringLiteral("NVDesistência"));
    // Only property 9 was reported. The refused restore of sale 31 left no entry for property 10,
    // and the direct calls above got no callback to report through.
    EXPECT_EQ(status, QList<int>{9});
}

TEST_F(ArqVendasTest, DeletionIsRefusedWhileAnythingNamesTheSale)
{
    struct Caso
    {
        int venda;
        const char *tabela;
    };
    // The function returns the name of the table that still holds the sale. Sale 30 also has
    // participants, yet the answer is the ledger: participants don't stand in the way of a
    // deletion.
    for (const Caso &c : {Caso{30, "VENDALANCAMENTOS"}, Caso{33, "CONTASRECEBER"}, Caso{1000, "VENDASDOCS"}})
        EXPECT_EQ(ExcluirVendaArquivada(m.db(), c.venda), QString::fromLatin1(c.tabela)) << c.venda;
    EXPECT_EQ(ler("select count(*) from VENDAS"), QStringLiteral("6"));

    TFrm_Arq_Vendas &j = abrir();
    pesquisar(QStringLiteral("30"));
    dialogos.responder(Dialogos::Sim);
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(j.BtnExcluir, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto,
              QStringLiteral("Operação não permitida, registro vinculado em outra tabela.\r\rTabela \"VENDALANCAMENTOS\""));
    // ultimo() shows just the last dialog; looking through all the texts makes sure that success
    // was not announced before the refusal.
    EXPECT_FALSE(dialogos.textos().contains(QStringLiteral("Venda excluida com sucesso.")));
    // A bare sale goes with its participants, and says so.
    pesquisar(QStringLiteral("32"));
    dialogos.responder(Dialogos::Sim);
    dialogos.aceitarTodos();
    QTest::mouseClick(j.BtnExcluir, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Venda excluida com sucesso."));
    EXPECT_EQ(ler("select count(*) from VENDAS where VE_CODIGO = 32"), QStringLiteral("0"));
    EXPECT_EQ(ler("select count(*) from VENDAPARTICIPANTES where VP_VENDA = 32"), QStringLiteral("0"));
    // Four participants were inserted and the one of sale 32 went with it, which leaves two of
    // sale 30 and one of sale 40.
    EXPECT_EQ(ler("select count(*) from VENDAPARTICIPANTES"), QStringLiteral("3"));
}

// The archived sale is shown, never rewritten: no box, memo or check of
// "Cadastro" takes typing, and what was typed reaches neither the list nor
// the database (read through a connection of its own).
TEST_F(ArqVendasTest, TheRecordTakesNoTyping)
{
    // These values have more or fewer decimals than the screen shows, so the format checks further
    // down can tell a formatted number from a raw one.
    m.executar(QStringLiteral("update VENDAS set VE_COMISSAOPERCENTUAL = 6.000001 where VE_CODIGO = 30"));
    m.executar(QStringLiteral("update VENDAPARTICIPANTES set VP_PERCENTUAL = 40.5, VP_VALOR = 7105.58 where VP_VENDA = 30 and VP_SEQUENCIA = 1"));
    TFrm_Arq_Vendas &j = abrir();
    pesquisar(QStringLiteral("30"));
    ASSERT_EQ(j.PageControl1->currentWidget(), j.TSCadastro);
    EXPECT_EQ(CamposEditaveis(*j.TSCadastro), QStringList());
    // A check box may stay enabled for its looks as long as the mouse passes through it; either
    // way a click can't change it.
    for (const QCheckBox *c : j.TSCadastro->findChildren<QCheckBox *>())
        EXPECT_TRUE(!c->isEnabled() || c->testAttribute(Qt::WA_TransparentForMouseEvents)) << c->objectName().toStdString();

    auto *motivo = j.findChild<QLineEdit *>(QStringLiteral("EdtExclusaoMotivo"));
    auto *valor = j.findChild<QLineEdit *>(QStringLiteral("EdtVE_VALORTOTAL"));
    ASSERT_TRUE(motivo && valor);
    motivo->setFocus();
    // End puts the cursor after the text, so typing that got through would show as
    // "DesistênciaZZ".
    QTest::keyClick(motivo, Qt::Key_End);
    QTest::keyClicks(motivo, QStringLiteral("ZZ"));
    j.PageControl2->setCurrentWidget(j.TSVenda);
    valor->setFocus();
    // With everything selected, accepted typing would replace the amount by 1,00. The Tab then
    // leaves the box, which is when an edit would be handed to the record.
    valor->selectAll();
    QTest::keyClicks(valor, QStringLiteral("1,00"));
    QTest::keyClick(valor, Qt::Key_Tab);
    for (const char *memo : {"MemoObservacoes", "MemoFormaPagamento"}) {
        auto *e = j.findChild<QPlainTextEdit *>(QString::fromLatin1(memo));
        ASSERT_TRUE(e) << memo;
        e->setFocus();
        QTest::keyClicks(e, QStringLiteral("ZZ"));
        // Sale 30 was inserted without notes or a form of payment, so any text here would be the
        // typed one.
        EXPECT_TRUE(e->toPlainText().isEmpty()) << memo;
    }
    EXPECT_EQ(motivo->text(), QStringLiteral("Desistência"));
    EXPECT_EQ(valor->text(), QStringLiteral("100.000,00"));
    // The registry's formats.
    EXPECT_EQ(j.findChild<QLineEdit *>(QStringLiteral("EdtComissaoPercentual"))->text(), QStringLiteral("6,00"));
    QStringList participante;
    // fieldAt() gives null past the last column, which ends the loop. Columns are picked by field
    // name and read from row 0, so the test doesn't depend on their position in the grid beyond
    // the percentage coming before the value.
    for (int i = 0; j.GridParticipantes->fieldAt(i); ++i)
        if (j.GridParticipantes->fieldAt(i)->name().startsWith(QLatin1String("VP_P")) || j.GridParticipantes->fieldAt(i)->name() == u"VP_VALOR")
            participante << j.GridParticipantes->model()->index(0, i).data().toString();
    EXPECT_EQ(participante, (QStringList{QStringLiteral("40,500"), QStringLiteral("7.105,58")}));
    // Leaving the record and coming back would give a pending edit the occasion to be stored or
    // asked about. The list must still be browsing, with no dialog raised.
    j.PageControl1->setCurrentWidget(j.TSConsulta);
    j.PageControl1->setCurrentWidget(j.TSCadastro);
    EXPECT_EQ(m.dm.CDS_ArqVendas.state(), ds::DataSetState::Browse);
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
    SqlQuery outra(m.inst.banco());
    // The notes and the form of payment are null, and joining a null with || makes the whole text
    // null, hence the coalesce around them.
    outra.setSql(QStringLiteral("select VE_EXCLUSAOMOTIVO || '|' || VE_VALORTOTAL || '|' || coalesce(VE_OBS, '') || coalesce(VE_FORMAPGTO, '') "
                                "from VENDAS where VE_CODIGO = 30"));
    outra.open();
    EXPECT_EQ(outra.value(0).toString(), QStringLiteral("Desistência|100000.00|"));

    // Still the window's own writes: deletion for good goes through.
    pesquisar(QStringLiteral("32"));
    dialogos.responder(Dialogos::Sim);
    dialogos.aceitarTodos();
    QTest::mouseClick(j.BtnExcluir, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Venda excluida com sucesso."));
    // Closed, the list allows again what it allowed before.
    delete janela.data();
    // The dataset belongs to the data module and outlives the window, so a read-only mark left on
    // it would reach the next user of the list.
    EXPECT_FALSE(m.dm.CDS_ArqVendas.readOnly());
}
