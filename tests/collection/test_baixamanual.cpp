// The manual write-off on a real database: the window opened through the
// screen's command, each action over the selected or the listed titles,
// the provider's cancellation first, "Cancelar" between titles and the
// consultation-only user.
#include "Captura.h"
#include "EsperaModal.h"
#include "GravadorDialogos.h"
#include "QuitacaoTitulosTeste.h"
#include "RelogioTeste.h"
#include "collection/AcoesCobranca.h"
#include "collection/BaixaManual.h"
#include "collection/CancelamentoProvedor.h"
#include "collection/UApropriaRetornoCritica.h"
#include "collection/UBoletos_BaixaManual.h"
#include "common/library/DireitosUsuario.h"
#include "pix/ProvedorCobranca.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace baixamanual_teste {

// The provider as the run meets it: records each cancellation and answers
// as told.
struct ProvedorGravado : ProvedorCobranca
{
    // Points at the list in Cenario, which outlives the client. The factory must set it, since
    // both cancellations write through it without a check.
    QStringList *chamadas = nullptr;
    QString resposta;
    Desfecho Login() override { return {}; }
    Desfecho CriarCobrancaPix(const DadosCobranca &, TRetornaPix &) override { return {}; }
    Desfecho CriarBoleto(const DadosCobranca &, TRetornoBoleto &) override { return {}; }
    Desfecho ListarPixLiquidados(const QDateTime &, TRetornaPixList &) override { return {}; }
    Desfecho ListarBoletosLiquidados(const QString &, const QDateTime &, TRetornaBoletoList &) override { return {}; }
    // The refusal travels in the text r, not in the outcome, which is the default one either way.
    // The entry in chamadas names the kind and the id, as in "pix 103", so a test can tell which
    // of the two cancellations was chosen.
    Desfecho CancelarPix(qint64 id, QString &r) override
    {
        *chamadas << QStringLiteral("pix %1").arg(id);
        r = resposta;
        return {};
    }
    Desfecho CancelarBoleto(qint64 id, QString &r) override
    {
        *chamadas << QStringLiteral("boleto %1").arg(id);
        r = resposta;
        return {};
    }
    Desfecho AbrirPainel() override { return {}; }
};

// Says yes to exactly one question, the one numbered cancelarNo. The count is raised before the
// comparison and so starts at 1, which means the default 0 never cancels.
struct Interlocutor : InterlocutorBaixa
{
    int cancelarNo = 0;
    int vez = 0;
    void Progresso(int, int) override {}
    bool Cancelado() override { return ++vez == cancelarNo; }
};

// Titles 100 (rent, ATIVO), 101 (receivable 57's instalment 3,
// CONFIRMADO), 102 (LIQUIDADO) and 103 (account 7, at the provider).
struct Cenario
{
    // The order matters: the accounts and rentals come before the titles, and the updates that
    // reshape the titles come after all four are stored.
    Cenario()
    {
        dialogos.aceitarTodos();
        PrepararContasQuitacao(m);
        m.executar(QStringLiteral("update CONFIGURACOES set CF_CONTABANCARIA = 3"));
        m.executar(QStringLiteral("insert into CONTASRECEBER (CR_CONTA, CR_DOCUMENTO, CR_SITUACAO) values (57, 'LOTE 7', 'ABERTA')"));
        m.executar(QStringLiteral("insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VALOR, CP_BOLETOGERADO) values (57, 3, 250, 'S')"));
        // The inner braces are one item with all its defaults, that is, rent of 1000.00 for rental
        // 1 in 07/25, and not an empty list.
        InserirTituloPago(m, 0, "100", "00001.0725", {{}}, "ATIVO");
        // No column of the item holds the instalment; within the title, the number 3 stands only
        // in the description, after "Parc:".
        InserirTituloPago(m, 0, "101", "", {{.tipo = "C", .descricao = "LOTE 7 Parc: 3", .valor = "250.00"}}, "CONFIRMADO", "250.00", "CONTA REC");
        InserirTituloPago(m, 0, "102", "00002.0725", {{.locacao = 2}}, "LIQUIDADO");
        InserirTituloPago(m, 7, "103", "00003.0725", {{.locacao = 3}}, "ATIVO");
        // There is no where clause, so all four titles get receivable 57 and lose the payment that
        // InserirTituloPago wrote. That is why the untouched titles read "- -" in the expected
        // texts, LIQUIDADO 102 among them.
        m.executar(QStringLiteral("update REMESSA set RM_CONTARECEBER = 57, RM_DATAPGTO = null, RM_VALORPAGO = null"));
        m.executar(QStringLiteral("update REMESSA set RM_REMESSANOME = 'Pixapay' where RM_NOSSONUMERO = '103'"));
        // The log is shared through its address, but the answer is copied when a client is made,
        // so a test must change resposta before it starts a run. The lambda holds this, which ties
        // it to the life of the object.
        FabricaProvedorTitulos() = [this](int) {
            auto p = std::make_unique<ProvedorGravado>();
            p->chamadas = &chamadas;
            p->resposta = resposta;
            return p;
        };
    }
    ~Cenario()
    {
        // The factory is global and would otherwise go on calling a lambda whose Cenario is gone.
        // The source of user rights is reset too, so that a test that restricts the user does not
        // affect the next one.
        FabricaProvedorTitulos() = anterior;
        DireitosUsuario::DefinirFonte({});
    }

    static ChaveTitulo chave(int conta, const char *nosso) { return {conta, QString::fromLatin1(nosso)}; }
    QList<ChaveTitulo> todos() const { return {chave(0, "100"), chave(0, "101"), chave(0, "102"), chave(7, "103")}; }
    // The date of 11 July and the value of 990 differ on purpose from the clock's 14 July and from
    // the titles' own 1000.00 and 250.00, so the expected texts reveal which source a run used.
    ResultadoBaixa baixar(AcaoBaixa acao, bool filtrados, const QList<ChaveTitulo> &titulos, int cancelarNo = 0)
    {
        PedidoBaixa p;
        p.acao = acao;
        p.filtrados = filtrados;
        p.titulos = titulos;
        p.dataPagamento = QDate(2025, 7, 11);
        p.valorPago = Currency::fromInt(990);
        Interlocutor i;
        i.cancelarNo = cancelarNo;
        return BaixarTitulos(m.db(), p, i);
    }
    // One line of text for the whole table: number, situation, payment date, paid value and the
    // mark of a settled receipt, with "-" for a null, as in "100 BAIXADOMAN 2025-07-11 990.00 -".
    // The coalesce calls are needed because joining a null would blank the whole entry.
    QString titulos() const
    {
        return m.ler(QStringLiteral("select list(T, '; ') from (select trim(RM_NOSSONUMERO) || ' ' || RM_SITUACAO || ' ' || coalesce(RM_DATAPGTO, '-') "
                                    "|| ' ' || coalesce(RM_VALORPAGO, '-') || ' ' || coalesce(RM_RECIBOBAIXAMANUAL, '-') as T from REMESSA "
                                    "order by RM_NOSSONUMERO)"))
            .toString();
    }
    QString site() const
    {
        return m.ler(QStringLiteral("select list(T, '; ') from (select NOSSONUMERO || ' ' || DESCRICAO as T from EXCLUIRDOSITE order by 1)")).toString();
    }
    // Cash book rows start with CX and bank ledger rows with CC, the latter ending in the bank
    // account, as in "c3". The optional code is joined inside the coalesce, so a cash row without
    // one simply ends at its value. The rows are sorted by their sequence across both books.
    QString livros() const
    {
        return m.ler(QStringLiteral("select list(T, '; ') from (select 'CX ' || CX_DOCUMENTO || ' ' || CX_VALOR || coalesce(' ' || CX_CODIGO, '') as T, CX_SEQ as S from CAIXA "
                                    "union all select 'CC ' || CC_DOCUMENTO || ' ' || CC_VALOR || ' c' || CC_COBRANCA, CC_SEQ from CONTACORRENTE order by 2)"))
            .toString();
    }

    DataModuloTeste m;
    // Fixes today at 14 July 2025, the date expected wherever a run takes the payment day from the
    // clock.
    RelogioTeste relogio{QDate(2025, 7, 14)};
    GravadorDialogos dialogos;
    QStringList chamadas;
    QString resposta = QStringLiteral("ok");
    // Read while the members are initialised, hence before the constructor body replaces the
    // factory; the destructor puts this value back.
    FabricaProvedorConta anterior = FabricaProvedorTitulos();
};

// Test objects are built anew for each TEST_F, so each one starts with the four titles as Cenario
// leaves them.
class BaixaManualTest : public ::testing::Test, public Cenario
{
};

TEST_F(BaixaManualTest, TheWindowOpensOnTheThirdActionWithTodayAndTheValue)
{
    InstalarAcoesTitulos([this] { return m.db(); });
    ASSERT_TRUE(AcoesDosTitulos().baixaManual);
    bool conferido = false;
    // Must exist before the window is opened, because the opening call returns only after the
    // window closes. The clicks and checks therefore live in this handler.
    EsperaModal<TFrm_Boletos_BaixaManual> espera([&](TFrm_Boletos_BaixaManual &j) {
        capturar(j, "baixa_manual");
        EXPECT_TRUE(j.RbLiquidar->isChecked());
        EXPECT_EQ(j.RbLiquidar->text(), QStringLiteral("Liquidar Título e Quitar Recibo"));
        EXPECT_TRUE(j.RbSelecionado->isChecked());
        EXPECT_TRUE(j.RbCaixa->isChecked());
        EXPECT_EQ(j.EdDataPgto->date(), QDate(2025, 7, 14));
        EXPECT_EQ(j.EdValorPago->text(), QStringLiteral("1.000,00"));
        EXPECT_EQ(j.Lb1->text(), QStringLiteral("Líquidar Título Manualmente e Quitar Recibo Automaticamente"));
        conferido = true;
        // The values typed with "Baixar Manualmente" are written with the write-off.
        j.EdValorPago->setText(QStringLiteral("980,50"));
        QTest::mouseClick(j.RbBaixar, Qt::LeftButton);
        // Db3 is hidden for the plain write-off; going back to settling and choosing the write-off
        // again exercises the switch in both directions before the run.
        EXPECT_TRUE(j.Db3->isHidden());
        EXPECT_EQ(j.Lb1->text(), QStringLiteral("Apenas Baixar Título Manualmente"));
        QTest::mouseClick(j.RbLiquidar, Qt::LeftButton);
        QTest::mouseClick(j.RbBaixar, Qt::LeftButton);
        QTest::mouseClick(j.BtnBaixar, Qt::LeftButton);
    });
    AcoesDosTitulos().baixaManual(nullptr, SelecaoTitulos{chave(0, "100"), todos()});
    // Without this, a handler that was never called would let the test pass with none of its
    // checks made.
    EXPECT_TRUE(conferido);
    // 980,50 was entered while the settling action was still chosen; after the changes of action
    // the title is written with 1000.00, so that figure does not survive the switch.
    EXPECT_TRUE(titulos().startsWith(QStringLiteral("100 BAIXADOMAN 2025-07-14 1000.00 -;"))) << titulos().toStdString();
    EXPECT_EQ(site(), QStringLiteral("100 BOLETO BAIXADOMAN - Frm_Boletos_BaixaManual"));
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
}

// Here the action stays as the window opens it, so the typed 995,00 is kept and must reach the
// title, the receipt and the ledger alike. The posting goes to bank account 3, the one Cenario
// sets in CF_CONTABANCARIA.
TEST_F(BaixaManualTest, SettlingTheSelectedTitleByTheWindowPostsItAndSaysSo)
{
    EsperaModal<TFrm_Boletos_BaixaManual> espera([&](TFrm_Boletos_BaixaManual &j) {
        j.EdValorPago->setText(QStringLiteral("995,00"));
        QTest::mouseClick(j.RbContaCorrente, Qt::LeftButton);
        QTest::mouseClick(j.BtnBaixar, Qt::LeftButton);
    });
    TFrm_Boletos_BaixaManual janela(nullptr, m.db(), SelecaoTitulos{chave(0, "100"), todos()});
    EXPECT_EQ(janela.exec(), QDialog::Accepted);
    EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Recibo da Locação 1 quitado com sucesso.")});
    EXPECT_TRUE(titulos().startsWith(QStringLiteral("100 BAIXADOMAN 2025-07-14 995.00 S;")));
    EXPECT_EQ(m.ler(QStringLiteral("select RL_VALORPAGO || ' ' || RT_SITUACAO from RECIBLOC join RECIBLOCTITULOS on RT_RECIBO = RL_CODIGO")).toString(),
              QStringLiteral("995.00 ATIVO"));
    EXPECT_EQ(livros(), QStringLiteral("CC Loc 1-07/25 995.00 c3"));
    EXPECT_EQ(site(), QStringLiteral("100 BOLETO BAIXADOMANUALMENTE E QUITADO RECIBO - Frm_Boletos_BaixaManual"));
}

// A run over the selected title uses the date and value of the request, 11 July and 990.00. A run
// over the list uses the clock's day and each title's own value, such as 250.00 for title 101.
// Title 102 is LIQUIDADO and is passed over in the list runs, even by the deletion. The texts left
// for the site differ between the two modes as well.
TEST(BaixaManualTabela, EachActionOverTheSelectedOrTheListedTitles)
{
    struct Caso
    {
        AcaoBaixa acao;
        bool filtrados;
        const char *titulos, *site, *livros;
    };
    const Caso casos[] = {
        {AcaoBaixa::Baixar, false, "100 BAIXADOMAN 2025-07-11 990.00 -; 101 CONFIRMADO - - -; 102 LIQUIDADO - - -; 103 ATIVO - - -",
         "100 BOLETO BAIXADOMAN - Frm_Boletos_BaixaManual", ""},
        {AcaoBaixa::Baixar, true,
         "100 BAIXADOMAN 2025-07-14 1000.00 -; 101 BAIXADOMAN 2025-07-14 250.00 -; 102 LIQUIDADO - - -; 103 BAIXADOMAN 2025-07-14 1000.00 -",
         "100 BOLETO BAIXADOMANUALMENTE - Frm_Boletos_BaixaManual; 101 BOLETO BAIXADOMANUALMENTE - Frm_Boletos_BaixaManual; "
         "103 BOLETO BAIXADOMANUALMENTE - Frm_Boletos_BaixaManual",
         ""},
        {AcaoBaixa::Excluir, true, "102 LIQUIDADO - - -",
         "100 BOLETO BAIXADOMANUALMENTE E EXCLUIDO - Frm_Boletos_BaixaManual; 101 BOLETO BAIXADOMANUALMENTE E EXCLUIDO - Frm_Boletos_BaixaManual; "
         "103 BOLETO BAIXADOMANUALMENTE E EXCLUIDO - Frm_Boletos_BaixaManual",
         ""},
        {AcaoBaixa::Liquidar, true,
         "100 BAIXADOMAN 2025-07-14 1000.00 S; 101 BAIXADOMAN 2025-07-14 250.00 S; 102 LIQUIDADO - - -; 103 BAIXADOMAN 2025-07-14 1000.00 S",
         "100 BOLETO BAIXADOMANUALMENTE E QUITADO RECIBO - Frm_Boletos_BaixaManual; 101 BOLETO BAIXADOMANUALMENTE E QUITADO RECIBO - "
         "Frm_Boletos_BaixaManual; 103 BOLETO BAIXADOMANUALMENTE E QUITADO RECIBO - Frm_Boletos_BaixaManual",
         "CX Loc 1-07/25 1000.00 1; CX Cont 57 - P 03 250.00; CX Loc 3-07/25 1000.00 2"},
    };
    for (const Caso &c : casos) {
        // Gives each pair of action and mode a number of its own, so a failure message tells which
        // row it came from.
        SCOPED_TRACE(int(c.acao) * 2 + c.filtrados);
        // A new database for each row, because each action changes or deletes the titles the next
        // row expects to find.
        Cenario t;
        const ResultadoBaixa r = t.baixar(c.acao, c.filtrados, c.filtrados ? t.todos() : QList<ChaveTitulo>{Cenario::chave(0, "100")});
        EXPECT_FALSE(r.interrompido);
        EXPECT_EQ(t.titulos().toStdString(), std::string(c.titulos));
        EXPECT_EQ(t.site(), QString::fromLatin1(c.site));
        EXPECT_EQ(t.livros().toStdString(), std::string(c.livros));
        // Of the four titles only 103 reaches the provider, and just once, so the runs over title
        // 100 alone must leave the log empty.
        EXPECT_EQ(t.chamadas, c.filtrados ? QStringList{QStringLiteral("pix 103")} : QStringList{});
        EXPECT_TRUE(t.dialogos.pedidos().isEmpty()) << t.dialogos.textos().join(u'|').toStdString();
    }
    // The deleted receivable title gave its instalment back.
    Cenario t;
    // Only the selected title is deleted. Its instalment was stored with CP_BOLETOGERADO 'S' and
    // must return to 'N', and the title's items have to go along with it.
    t.baixar(AcaoBaixa::Excluir, false, {Cenario::chave(0, "101")});
    EXPECT_EQ(t.m.ler(QStringLiteral("select CP_BOLETOGERADO from CONTASRECEBERPARC")).toString(), QStringLiteral("N"));
    EXPECT_EQ(t.m.ler(QStringLiteral("select count(*) from REMESSAITEM where RI_NOSSONUMERO = '101'")).toInt(), 0);
}

// With the list 100, 103, 101 the refusal comes at the second title: 100 stays written off, 103 is
// unchanged and 101 is never reached, so feitos is 1.
TEST_F(BaixaManualTest, TheProvidersRefusalStopsTheRunAndCancelStopsBetweenTitles)
{
    // Set before the run, since each client copies the answer when the factory makes it.
    resposta = QStringLiteral("erro");
    const QList<ChaveTitulo> lista{chave(0, "100"), chave(7, "103"), chave(0, "101")};
    const ResultadoBaixa r = baixar(AcaoBaixa::Baixar, true, lista);
    EXPECT_TRUE(r.interrompido);
    EXPECT_EQ(r.feitos, 1);
    // Title 103 is still ATIVO with no payment, which shows that the provider is asked before the
    // title is written.
    EXPECT_EQ(titulos(), QStringLiteral("100 BAIXADOMAN 2025-07-14 1000.00 -; 101 CONFIRMADO - - -; 102 LIQUIDADO - - -; 103 ATIVO - - -"));
    ASSERT_EQ(dialogos.textos().size(), 2);
    EXPECT_TRUE(dialogos.textos().at(0).startsWith(QStringLiteral("Não foi possivel excluir esta conta no Pixapay!\r\n Revise")));
    EXPECT_EQ(dialogos.textos().at(1), QStringLiteral("A baixa parou no título \"103\" (2 de 3). Os títulos anteriores foram baixados."));

    // Drops the two messages of the first run, so that the comparison below sees only the second
    // one.
    dialogos.limpar();
    // The second question is answered with a yes: title 101 is finished, then the run stops before
    // 100. Cancelling does not undo the titles already done.
    const ResultadoBaixa c = baixar(AcaoBaixa::Baixar, true, {chave(0, "101"), chave(0, "100")}, 2);
    EXPECT_TRUE(c.interrompido);
    EXPECT_EQ(c.feitos, 1);
    EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("BAIXA MANUAL INTERROMPIDA COM SUCESSO.")});
}

TEST_F(BaixaManualTest, EachRunReadsTheAccountsSettingsAgain)
{
    // Account 7's bank and bank account change between two runs: the second
    // run's receipt and posting follow the new ones.
    m.executar(QStringLiteral("update REMESSA set RM_REMESSANOME = 'CB0001' where RM_NOSSONUMERO = '103'"));
    // Only the item carries 08/25. The header written by InserirTituloPago stays at 07/25, which
    // is why the posting expected at the end reads "Loc 2-07/25".
    InserirTituloPago(m, 7, "104", "00002.0825", {{.locacao = 2, .mes = "08/25"}}, "ATIVO");
    const auto liquidar = [&](const char *nosso) {
        PedidoBaixa p;
        // One title per run, so that the settings can be changed between two complete runs within
        // the same process.
        p.titulos = {chave(7, nosso)};
        p.dataPagamento = QDate(2025, 7, 11);
        p.valorPago = Currency::fromInt(990);
        p.livro = Razao::Livro::ContaCorrente;
        Interlocutor i;
        return BaixarTitulos(m.db(), p, i).feitos;
    };
    ASSERT_EQ(liquidar("103"), 1);
    // Settings kept from the first run would show up twice below: as the old bank in the receipt
    // and as c3 instead of c4 in the ledger.
    m.executar(QStringLiteral("update CONFIGURACOES_COBRANCA set CC_COBRANCACODIGOBANCO = '341 - Itau', CC_CONTABANCARIA = 4 where CC_CODIGO = 7"));
    ASSERT_EQ(liquidar("104"), 1);
    // The text is cut at 30 characters: 14 for "APROPRIAÇÃO - " leave 16 of the account's name,
    // which ends at "Pixapay Pi". The second name is short enough to fit whole.
    EXPECT_EQ(m.ler(QStringLiteral("select list(RL_RECEBIDOVIA, '; ') from (select RL_RECEBIDOVIA from RECIBLOC order by RL_CODIGO)")).toString(),
              QStringLiteral("APROPRIAÇÃO - 000 - Pixapay Pi; APROPRIAÇÃO - 341 - Itau"));
    EXPECT_EQ(livros().toStdString(), "CC Loc 3-07/25 990.00 c3; CC Loc 2-07/25 990.00 c4");
}

TEST_F(BaixaManualTest, CriticsInsteadOfSuccessAndRefusalsTheUserActsOn)
{
    // An entry that is gone: settled, the critic shown instead of the success message.
    m.executar(QStringLiteral("insert into REMESSAITEM (RI_CONTA, RI_NOSSONUMERO, RI_ITEM, RI_LOCACAO, RI_TIPO, RI_DESCRICAO, RI_VALOR, RI_CODLANC) "
                              "values (0, '100', 2, 1, 'L', 'AGUA', 30, 77)"));
    // Item 2 names entry 77, which does not exist. The title still counts as done, and the
    // complaint comes back in criticas without a dialog, leaving it to the caller to show.
    const ResultadoBaixa r = baixar(AcaoBaixa::Liquidar, false, {chave(0, "100")});
    EXPECT_EQ(r.feitos, 1);
    EXPECT_EQ(r.criticas.value(0), QStringLiteral("Item não encontrado no cadastro de lançamentos."));
    EXPECT_TRUE(dialogos.pedidos().isEmpty());

    // Settled already: said, the run goes on, nothing of that title written.
    m.executar(QStringLiteral("update REMESSA set RM_SITUACAO = 'ATIVO', RM_DOCUMENTONUMERO = '00001.0725' where RM_NOSSONUMERO = '103'"));
    // Title 103 now asks for rental 1 in 07/25, the month the run above has just settled in
    // receipt 00001, so its settlement must be refused.
    m.executar(QStringLiteral("update REMESSAITEM set RI_LOCACAO = 1 where RI_NOSSONUMERO = '103'"));
    const ResultadoBaixa d = baixar(AcaoBaixa::Liquidar, true, {chave(7, "103"), chave(0, "101")});
    // This refusal concerns one title alone, unlike the provider's, so the run carries on and 101
    // is the one counted. The provider was asked first, which is why the message says that its
    // charge is already cancelled although the title was not altered.
    EXPECT_FALSE(d.interrompido);
    EXPECT_EQ(d.feitos, 1);
    EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Locação \"00001\" mês \"07/25\" já foi quitada no recibo 00001.\r\n\r\n"
                                                            "A cobrança já foi cancelada no Pixapay; o título não foi alterado.")});
    EXPECT_TRUE(titulos().endsWith(QStringLiteral("103 ATIVO - - -")));

    // A consultation-only user changes nothing.
    dialogos.limpar();
    // Answers "C" for the one column and an empty text for the others. The destructor of Cenario
    // removes this source again.
    DireitosUsuario::DefinirFonte([](const QString &coluna) { return coluna == u"US_OPCOBBANCO" ? QStringLiteral("C") : QString(); });
    // The run ends with a single message, and title 102, selected for deletion, must still be
    // there.
    EXPECT_TRUE(baixar(AcaoBaixa::Excluir, false, {chave(0, "102")}).interrompido);
    EXPECT_EQ(dialogos.textos().size(), 1);
    EXPECT_TRUE(titulos().contains(QStringLiteral("102 LIQUIDADO")));
}

// The receipt is written inside the title's own transaction: a refusal of
// the database halfway through it (here a trigger on the receipt's record of
// the title, after its header and lines) leaves nothing of that title.
TEST_F(BaixaManualTest, AReceiptRefusedHalfwayLeavesNothingOfItsTitle)
{
    // The exception has to exist before the trigger that raises it can be created.
    m.executar(QStringLiteral("create exception VQ_TESTE_RECUSA 'recusado pelo teste'"));
    m.executar(QStringLiteral("create trigger VQ_TESTE_RECUSA for RECIBLOCTITULOS before insert as begin exception VQ_TESTE_RECUSA; end"));
    // Taken before the run, so the comparison below covers the state of all four titles and not
    // only the one refused.
    const QString antes = titulos();
    // Two titles are passed but feitos must be 0: the failure on 100 ends the run, so 101 is not
    // tried.
    const ResultadoBaixa r = baixar(AcaoBaixa::Liquidar, false, {chave(0, "100"), chave(0, "101")});
    EXPECT_EQ(r.feitos, 0);
    EXPECT_TRUE(r.interrompido) << "a refusal of the database stops the run";
    EXPECT_EQ(dialogos.textos(), (QStringList{QStringLiteral("Não foi possível quitar o recibo. Verifique os itens."),
                                              QStringLiteral("A baixa parou no título \"100\" (1 de 2). Os títulos anteriores foram baixados.")}));
    EXPECT_EQ(titulos(), antes);
    // The receipt's own rows, both ledgers and the site's list are checked one by one, because a
    // write made outside the title's transaction would survive the rollback in just one of them.
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from RECIBLOC")).toInt(), 0);
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from DRELOC")).toInt(), 0);
    EXPECT_TRUE(livros().isEmpty()) << livros().toStdString();
    EXPECT_TRUE(site().isEmpty()) << site().toStdString();
}

} // namespace baixamanual_teste
