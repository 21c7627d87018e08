// Instalments generated from the payment method on a real database, for
// both sides: values split with the remainder on the last, monthly and term
// due dates, the refusals that leave everything as it was, the loss
// question, the payables' unlinking and the balance check.
#include "Captura.h"
#include "EsperaModal.h"
#include "GravadorDialogos.h"
#include "InstalacaoTeste.h"
#include "RelogioTeste.h"
#include "finance/receivables/GeracaoParcelas.h"
#include "finance/receivables/UCad_Contas_Data.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/SqlQuery.h"

#include <QDateEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace geracaoparcelas_teste {

// Runs GerarParcelas on a real database for receivable and payable accounts and reads the
// instalments back as text. The fixture seeds the payment methods; a test creates an account with
// conta, in some cases adds old instalments, calls gerar, then checks parcelas, the messages and
// the account's fields. LadoConta supplies table and column names, so one set of helpers serves
// both sides. Answers have to be queued in dialogos before gerar, which asks while it runs. The
// two plain tests at the end cover the base date window and the balance comparison and use no
// database.
class GeracaoParcelasTest : public ::testing::Test
{
protected:
    // inst is declared before db, so the installation exists by the time its connection is taken.
    GeracaoParcelasTest()
        : db(inst.banco())
    {
        // Methods 1, 2 and 5 have FP_VENCAUTOMATICO 'S' and fall due monthly; 3 and 4 have 'N' and
        // go by their terms in days. The terms of method 3 are inserted as 90, 30, 60, so that
        // only sorting by instalment gives the right dates. Method 4 counts two instalments but
        // has no terms. Method 5 alone has FP_VENCPRIMEIRO 'S', which makes the generator ask for
        // the base date.
        for (const char *sql : {
                 "insert into FORMAPAGAMENTO (FP_CODIGO, FP_DESCRICAO, FP_PARCELAS, FP_VENCAUTOMATICO, FP_VENCPRIMEIRO) "
                 "values (1, '7 MENSAIS', 7, 'S', 'N')",
                 "insert into FORMAPAGAMENTO (FP_CODIGO, FP_DESCRICAO, FP_PARCELAS, FP_VENCAUTOMATICO, FP_VENCPRIMEIRO) "
                 "values (2, '3 MENSAIS', 3, 'S', 'N')",
                 // The count says 5 while only three terms exist.
                 "insert into FORMAPAGAMENTO (FP_CODIGO, FP_DESCRICAO, FP_PARCELAS, FP_VENCAUTOMATICO, FP_VENCPRIMEIRO) "
                 "values (3, '30/60/90', 5, 'N', 'N')",
                 "insert into FORMAPAGAMENTOPARC (FC_FORMAPAGAMENTO, FC_PARCELA, FC_PRAZO) values (3, 3, 90)",
                 "insert into FORMAPAGAMENTOPARC (FC_FORMAPAGAMENTO, FC_PARCELA, FC_PRAZO) values (3, 1, 30)",
                 "insert into FORMAPAGAMENTOPARC (FC_FORMAPAGAMENTO, FC_PARCELA, FC_PRAZO) values (3, 2, 60)",
                 "insert into FORMAPAGAMENTO (FP_CODIGO, FP_DESCRICAO, FP_PARCELAS, FP_VENCAUTOMATICO, FP_VENCPRIMEIRO) "
                 "values (4, 'SEM PRAZOS', 2, 'N', 'N')",
                 "insert into FORMAPAGAMENTO (FP_CODIGO, FP_DESCRICAO, FP_PARCELAS, FP_VENCAUTOMATICO, FP_VENCPRIMEIRO) "
                 "values (5, '2 MENSAIS A DATA', 2, 'S', 'S')",
                 "insert into FORNECEDORES (FO_CODIGO, FO_NOME) values (1, 'PINTOR')",
             })
            executar(sql);
    }

    void executar(const char *sql) const { SqlQuery::executarDireto(db, QString::fromUtf8(sql)); }
    // Gives the first column of the first row. A query without rows gives an invalid QVariant,
    // which isNull() reports just like a NULL column.
    QVariant ler(const QString &sql) const
    {
        SqlQuery q(db);
        q.setSql(sql);
        q.open();
        return q.eof() ? QVariant() : q.value(0);
    }

    // Inserts one account. Amounts are passed as text with a decimal point, so no binary fraction
    // comes in between; a null entrada stores NULL, which is not the same starting point as "0".
    void conta(const LadoConta &lado, int numero, const char *total, const char *entrada, const QVariant &forma, const QDate &data)
    {
        SqlQuery q(db);
        // Only table and column names are placed by arg(); the values are bound as parameters.
        q.setSql(QStringLiteral("insert into %1 (%2, %3, %4, %5, %6) values (:C, :T, :E, :F, :D)")
                     .arg(lado.tabela, lado.conta(), lado.campo("VALORTOTAL"), lado.campo("ENTRADA"), lado.campo("FORMAPGTO"),
                          lado.campo("DATA")));
        q.setParam(QStringLiteral("C"), numero);
        q.setParam(QStringLiteral("T"), QString::fromLatin1(total));
        q.setParam(QStringLiteral("E"), entrada ? QVariant(QString::fromLatin1(entrada)) : QVariant());
        q.setParam(QStringLiteral("F"), forma);
        q.setParam(QStringLiteral("D"), data);
        q.execSql();
    }

    // The instalments as "number date value", in number order.
    QString parcelas(const LadoConta &lado, int numero) const
    {
        SqlQuery q(db);
        // "order by 1" sorts by the first selected column, the instalment number, so the text does
        // not depend on the order of insertion.
        q.setSql(QStringLiteral("select %1, %2, %3 from %4 where %5 = :C order by 1")
                     .arg(lado.campoParcela("PARCELA"), lado.campoParcela("VENCIMENTO"), lado.campoParcela("VALOR"),
                          lado.tabelaParcelas, lado.campoParcela("CONTA")));
        q.setParam(QStringLiteral("C"), numero);
        QStringList linhas;
        for (q.open(); !q.eof(); q.next())
            linhas << QStringLiteral("%1 %2 %3").arg(q.value(0).toString(), q.value(1).toDate().toString(QStringLiteral("dd/MM/yyyy")),
                                                    Currency::fromVariant(q.value(2)).toBr());
        return linhas.join(QStringLiteral("; "));
    }

    // With no dataBase an empty function is passed on, which suits the methods that do not ask for
    // a date.
    bool gerar(const LadoConta &lado, int numero, std::function<QDate(const QDate &)> dataBase = {})
    {
        return GerarParcelas(db, lado, numero, dataBase);
    }

    // Bound to what LadoConta::De returns; the helpers take the side as a parameter, so a test can
    // loop over both.
    const LadoConta &receber = LadoConta::De(LadoConta::Receber);
    const LadoConta &pagar = LadoConta::De(LadoConta::Pagar);
    // inst has to stay above db: members are built in this order and destroyed in reverse, so the
    // connection handle goes before the installation.
    InstalacaoTeste inst;
    QSqlDatabase db;
    RelogioTeste relogio{QDate(2025, 3, 10)};
    GravadorDialogos dialogos;
};

TEST_F(GeracaoParcelasTest, SplitsTheExpectedSumOverTheInstalmentsMadeOnEitherSide)
{
    // The down payment comes off first: 1000 - 100 = 900 over 7 gives 128,57; six of them make
    // 771,42, so the last takes 128,58. A null entrada counts as zero: 100 over 3 gives 33,33
    // twice and 33,34. In the last case 10 March plus 30, 60 and 90 days gives 9 April, 9 May and
    // 8 June.
    const struct
    {
        const char *total;
        const char *entrada;
        int forma;
        QDate data;
        const char *esperado;
    } casos[] = {
        {"1000.00", "100.00", 1, QDate(2024, 1, 15),
         "1 15/02/2024 128,57; 2 15/03/2024 128,57; 3 15/04/2024 128,57; 4 15/05/2024 128,57; 5 15/06/2024 128,57; "
         "6 15/07/2024 128,57; 7 15/08/2024 128,58"},
        {"100.00", nullptr, 2, QDate(2024, 11, 30), "1 30/12/2024 33,33; 2 30/01/2025 33,33; 3 28/02/2025 33,34"},
        // Each date is base + k months, held to the month's end, not the previous one's.
        {"90.00", "0", 2, QDate(2024, 1, 31), "1 29/02/2024 30,00; 2 31/03/2024 30,00; 3 30/04/2024 30,00"},
        {"90.00", "0", 2, QDate(2025, 1, 31), "1 28/02/2025 30,00; 2 31/03/2025 30,00; 3 30/04/2025 30,00"},
        // Terms in instalment order; divided by the three made, not the method's count of five.
        {"100.00", "0", 3, QDate(2025, 3, 10), "1 09/04/2025 33,33; 2 09/05/2025 33,33; 3 08/06/2025 33,34"},
    };
    // Counts on across both sides, so every run has an account number of its own and finds no old
    // instalments.
    int numero = 0;
    for (const auto &c : casos) {
        for (const LadoConta *lado : {&receber, &pagar}) {
            ++numero;
            conta(*lado, numero, c.total, c.entrada, c.forma, c.data);
            EXPECT_TRUE(gerar(*lado, numero));
            EXPECT_EQ(parcelas(*lado, numero), QString::fromLatin1(c.esperado)) << lado->tabela.toStdString() << ' ' << c.total;
            // The sum is read back from the table, so this also shows that the split loses no
            // cent: instalments plus down payment must equal the total.
            const Currency soma = *SomaParcelas(db, *lado, numero);
            EXPECT_EQ(CompararSaldoParcelas(*Currency::parseSql(QString::fromLatin1(c.total)),
                                            Currency::parseSql(QString::fromLatin1(c.entrada ? c.entrada : "0")).value(), soma)
                          .estado,
                      SaldoParcelas::Certo);
        }
    }
    // With no old instalments there is nothing to lose, so no question may come up.
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
}

TEST_F(GeracaoParcelasTest, ReplacesOldInstalmentsAndRepairsANullDownPayment)
{
    conta(receber, 1, "100.00", nullptr, 2, QDate(2025, 3, 10));
    // Number 9 lies outside the 1 to 3 about to be made, so it goes only if the old rows are
    // really deleted; a count of 4 would mean it survived.
    executar("insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VENCIMENTO, CP_VALOR) values (1, 9, '2025-01-01', 5)");
    ASSERT_TRUE(gerar(receber, 1));
    EXPECT_EQ(ler(QStringLiteral("select count(*) from CONTASRECEBERPARC where CP_CONTA = 1")).toInt(), 3);
    // Needs no account in its condition, as this test creates only one; it shows that both flags
    // are written as 'N' and not left NULL.
    EXPECT_EQ(ler(QStringLiteral("select count(*) from CONTASRECEBERPARC where CP_BOLETOGERADO = 'N' and CP_CONTAINTERROMPIDA = 'N'")).toInt(), 3);
    EXPECT_EQ(Currency::fromVariant(ler(QStringLiteral("select CR_ENTRADA from CONTASRECEBER where CR_CONTA = 1"))), Currency());
    // Tells a stored zero from a NULL, whatever the conversion to Currency makes of a NULL.
    EXPECT_FALSE(ler(QStringLiteral("select CR_ENTRADA from CONTASRECEBER where CR_CONTA = 1")).isNull());
}

TEST_F(GeracaoParcelasTest, RefusalsChangeNothing)
{
    const QString valorEForma = QStringLiteral("Para gerar as parcelas você deve informar o valor e a forma de pagamento.");
    // Each case breaks one condition: no method, a total of zero, a down payment equal to the
    // total, a method without terms, and an old instalment whose slip is already generated.
    // Equality is refused as well, since 100 - 100 leaves nothing to split.
    const struct
    {
        const char *total;
        const char *entrada;
        QVariant forma;
        const char *boleto;  // the old instalment's slip flag
        QString texto;
        QString titulo;
    } casos[] = {
        {"100.00", "0", QVariant(), "N", valorEForma, QStringLiteral("Atenção (Parcelas)")},
        {"0", "0", 2, "N", valorEForma, QStringLiteral("Atenção (Parcelas)")},
        {"100.00", "100.00", 2, "N", QStringLiteral("A entrada deve ser menor que o valor total da conta."), QStringLiteral("Atenção (Parcelas)")},
        {"100.00", "0", 4, "N",
         QStringLiteral("A forma de pagamento informada não possui parcelas.\r\rVerifique o número de parcelas ou os prazos da forma de pagamento."),
         QStringLiteral("Atenção (Parcelas)")},
        {"100.00", "0", 2, "S",
         QStringLiteral("Desculpe, parcelas com boletos já gerados.\r\rPara gerar novamente, exclua os boletos referentes a estas "
                        "parcelas e tente novamente!"),
         QStringLiteral("Atenção (Parcelas Geradas)")},
    };
    int numero = 0;
    for (const auto &c : casos) {
        ++numero;
        conta(receber, numero, c.total, c.entrada, c.forma, QDate(2025, 3, 10));
        // The old instalment is what a refusal must leave in place; its date and value are
        // compared after the attempt.
        SqlQuery::executarDireto(db, QStringLiteral("insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VENCIMENTO, CP_VALOR, "
                                                    "CP_BOLETOGERADO) values (%1, 1, '2025-04-10', 100, '%2')")
                                         .arg(numero)
                                         .arg(QString::fromLatin1(c.boleto)));
        dialogos.responder(Dialogos::Ok);
        EXPECT_FALSE(gerar(receber, numero));
        // Exactly one message: a refusal must not be followed by the question about losses. ASSERT
        // also guards the reads of ultimo() below.
        ASSERT_EQ(dialogos.pedidos().size(), 1);
        EXPECT_EQ(dialogos.ultimo().texto, c.texto);
        EXPECT_EQ(dialogos.ultimo().titulo, c.titulo);
        EXPECT_EQ(parcelas(receber, numero), QStringLiteral("1 10/04/2025 100,00"));
        // Empties the record, so the count of one holds for each case alone.
        dialogos.limpar();
    }
}

TEST_F(GeracaoParcelasTest, SettledReceivableInstalmentsAreLostOnlyAfterSim)
{
    conta(receber, 1, "100.00", "0", 2, QDate(2025, 3, 10));
    executar("insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VENCIMENTO, CP_VALOR, CP_DATAQUITACAO, CP_VALORQUITADO) "
             "values (1, 1, '2025-04-10', 100, '2025-04-10', 100)");
    // Nao comes first and Sim second on the same account, so the second run starts from data the
    // first must have left alone.
    dialogos.responder(Dialogos::Nao);
    EXPECT_FALSE(gerar(receber, 1));
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Atenção\rExistem 1 parcelas já quitadas desta conta a receber.\r\r"
                                                      "Os dados informados acima, serão perdidos!\r\rDeseja realmente prosseguir?"));
    EXPECT_EQ(parcelas(receber, 1), QStringLiteral("1 10/04/2025 100,00"));

    dialogos.responder(Dialogos::Sim);
    EXPECT_TRUE(gerar(receber, 1));
    // The settled instalment of 100 is gone: the new three are split from the whole total, with no
    // credit for what had been paid.
    EXPECT_EQ(parcelas(receber, 1), QStringLiteral("1 10/04/2025 33,33; 2 10/05/2025 33,33; 3 10/06/2025 33,34"));
}

TEST_F(GeracaoParcelasTest, PayableRegenerationAsksOnceAndUnlinksOnlyAfterSim)
{
    // Account 2 is the control: its linked entry must be neither counted in the question nor
    // unlinked.
    conta(pagar, 1, "100.00", "0", 2, QDate(2025, 3, 10));
    conta(pagar, 2, "100.00", "0", 2, QDate(2025, 3, 10));
    executar("insert into CONTASPAGARPARC (CGP_CONTA, CGP_PARCELA, CGP_VENCIMENTO, CGP_VALOR, CGP_DATAQUITACAO) values (1, 1, '2025-04-10', 50, '2025-04-10')");
    executar("insert into CONTASPAGARPARC (CGP_CONTA, CGP_PARCELA, CGP_VENCIMENTO, CGP_VALOR, CGP_DATAQUITACAO) values (1, 2, '2025-05-10', 50, '2025-05-10')");
    executar("insert into LANCLOC (LL_CODIGO, LL_CONTAPAGAR, LL_REPASSARPARA, LL_FORNECEDOR) values (1, 1, 'FORNECEDOR', 1)");
    executar("insert into LANCLOC (LL_CODIGO, LL_CONTAPAGAR, LL_REPASSARPARA, LL_FORNECEDOR) values (2, 2, 'FORNECEDOR', 1)");
    // Both losses go into one question: two instalments with a settlement date, and the one entry
    // of LANCLOC that points at account 1.
    const QString pergunta = QStringLiteral("Atenção\rExistem 2 parcelas já quitadas desta conta a pagar.\r"
                                            "Existem 1 lançamentos locatários vinculados com esta conta a pagar.\r\r"
                                            "Os dados informados acima, serão perdidos!\r\rDeseja realmente prosseguir?");
    // Joins the three link fields into one text. coalesce is needed because in SQL || gives NULL
    // as soon as one operand is NULL, and cleared fields are to read as 0.
    const auto vinculo = [this](int lancamento) {
        return ler(QStringLiteral("select coalesce(LL_CONTAPAGAR, 0) || ' ' || LL_REPASSARPARA || ' ' || coalesce(LL_FORNECEDOR, 0) "
                                  "from LANCLOC where LL_CODIGO = %1")
                       .arg(lancamento))
            .toString();
    };

    dialogos.responder(Dialogos::Nao);
    EXPECT_FALSE(gerar(pagar, 1));
    EXPECT_EQ(dialogos.ultimo().texto, pergunta);
    EXPECT_EQ(vinculo(1), QStringLiteral("1 FORNECEDOR 1"));
    EXPECT_EQ(parcelas(pagar, 1), QStringLiteral("1 10/04/2025 50,00; 2 10/05/2025 50,00"));

    dialogos.responder(Dialogos::Sim);
    EXPECT_TRUE(gerar(pagar, 1));
    // Two questions over two runs, thus one each, although there are two kinds of loss.
    EXPECT_EQ(dialogos.pedidos().size(), 2);
    // Unlinking changes three fields at once: the account and the supplier are emptied and the
    // destination goes from FORNECEDOR to IMOBILIARIA.
    EXPECT_EQ(vinculo(1), QStringLiteral("0 IMOBILIARIA 0"));
    EXPECT_EQ(vinculo(2), QStringLiteral("2 FORNECEDOR 1"));
    EXPECT_EQ(parcelas(pagar, 1), QStringLiteral("1 10/04/2025 33,33; 2 10/05/2025 33,33; 3 10/06/2025 33,34"));
}

TEST_F(GeracaoParcelasTest, ARefusedInstalmentLeavesTheOldOnes)
{
    executar("CREATE EXCEPTION E_PARCELA_TESTE 'parcela recusada'");
    // Fails on instalment 3 only, so the generator is stopped midway, after it has dealt with the
    // old rows and written 1 and 2. The old instalment inserted below is number 1 and passes.
    executar("CREATE TRIGGER T_PARCELA_TESTE FOR CONTASRECEBERPARC BEFORE INSERT AS BEGIN "
             "IF (NEW.CP_PARCELA = 3) THEN EXCEPTION E_PARCELA_TESTE; END");
    conta(receber, 1, "100.00", nullptr, 2, QDate(2025, 3, 10));
    // Makes sure the down payment is NULL before the run, because a successful generation turns it
    // into zero; the last check then shows whether that change was undone too.
    executar("update CONTASRECEBER set CR_ENTRADA = null");
    executar("insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VENCIMENTO, CP_VALOR) values (1, 1, '2025-04-10', 100)");
    // The database error has to reach the caller, and the old instalment must be back: deletion,
    // inserts and the repair of the down payment stand or fall together.
    EXPECT_THROW(gerar(receber, 1), ErroBanco);
    EXPECT_EQ(parcelas(receber, 1), QStringLiteral("1 10/04/2025 100,00"));
    EXPECT_TRUE(ler(QStringLiteral("select CR_ENTRADA from CONTASRECEBER")).isNull());
}

TEST_F(GeracaoParcelasTest, TheBaseDateIsAskedWhenTheMethodSaysSo)
{
    conta(receber, 1, "100.00", "0", 5, QDate(2025, 3, 10));
    QDate proposta;
    // The callback receives the account's own date as proposal and returns another, so both
    // directions are checked.
    ASSERT_TRUE(gerar(receber, 1, [&proposta](const QDate &d) {
        proposta = d;
        return QDate(2025, 6, 5);
    }));
    EXPECT_EQ(proposta, QDate(2025, 3, 10));
    // The returned date is the base, not the first due date: 5 June gives 5 July and 5 August.
    EXPECT_EQ(parcelas(receber, 1), QStringLiteral("1 05/07/2025 50,00; 2 05/08/2025 50,00"));
}

TEST(ContasDataTest, OkGivesThePickedDateAnyOtherCloseKeepsTheProposedOne)
{
    const QDate base(2025, 3, 10);
    // Prepared before Perguntar is called, which blocks until the window closes; the picking and
    // the click run inside that call.
    EsperaModal<TFrm_Cad_Contas_Data> ok([](TFrm_Cad_Contas_Data &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Data Base para Cálculo das Parcelas"));
        EXPECT_EQ(d.EdtData->date(), QDate(2025, 3, 10));
        d.EdtData->setDate(QDate(2025, 4, 1));
        capturar(d, "data_base");
        QTest::mouseClick(d.BtnOk, Qt::LeftButton);
    });
    EXPECT_EQ(TFrm_Cad_Contas_Data::Perguntar(nullptr, base), QDate(2025, 4, 1));
    EsperaModal<TFrm_Cad_Contas_Data> fechar([](TFrm_Cad_Contas_Data &d) {
        // The date is changed before Escape, so getting the base back proves that the edit is
        // dropped and not merely that nothing was touched.
        d.EdtData->setDate(QDate(2025, 4, 1));
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_EQ(TFrm_Cad_Contas_Data::Perguntar(nullptr, base), base);
}

TEST(SaldoParcelasTest, FaltaSobraOrNothing)
{
    // Dereferences the parse result directly, so the texts in the table must be valid amounts.
    const auto br = [](const char *v) { return *Currency::parseBr(QString::fromUtf8(v)); };
    // The comparison is total less down payment less sum: 1000 - 100 - 899,99 leaves 0,01 missing,
    // and 1000 - 1000,50 is 0,50 too much. In the last case the down payment counts as zero,
    // giving 1000 - 990 = 10; taken as -10 it would give 20.
    const struct
    {
        const char *total, *entrada, *soma;
        SaldoParcelas::Estado estado;
        const char *texto;
    } casos[] = {
        {"1000,00", "100,00", "900,00", SaldoParcelas::Certo, ""},
        {"1000,00", "0", "1000,00", SaldoParcelas::Certo, ""},
        {"1000,00", "100,00", "899,99", SaldoParcelas::Falta, "Falta: 0,01"},
        {"5000,00", "0", "3765,44", SaldoParcelas::Falta, "Falta: 1.234,56"},
        {"1000,00", "0", "1000,50", SaldoParcelas::Sobra, "Sobra: 0,50"},
        // a negative down payment is no down payment
        {"1000,00", "-10,00", "990,00", SaldoParcelas::Falta, "Falta: 10,00"},
    };
    // The state and the text are checked apart; a sum that agrees has an empty text.
    for (const auto &c : casos) {
        const SaldoParcelas s = CompararSaldoParcelas(br(c.total), br(c.entrada), br(c.soma));
        EXPECT_EQ(s.estado, c.estado) << c.soma;
        EXPECT_EQ(s.texto(), QString::fromUtf8(c.texto)) << c.soma;
    }
}

} // namespace geracaoparcelas_teste
