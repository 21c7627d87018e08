// The finance chains on the project's schema.
#include "DataModuloTeste.h"
#include "GravadorDialogos.h"
#include "RelogioTeste.h"
#include "platform/core/EAbort.h"

#include <gtest/gtest.h>

using ds::DataSetState;

namespace udm_financeiro_teste {

// Drives the finance chains through open, append, field edits and post on a test database, then
// reads the tables back with SQL to see what was really written. The clock starts at 20 May 2024,
// so default dates and per-day sequences have known values, and a test moves it when the day must
// change. Parent and lookup rows are inserted with plain SQL before the chain that needs them uses
// them. Some chains write to the database on post, leaving changeCount at 0, while others keep the
// change until applyUpdates; the tests fix which does which.
class FinanceiroTest : public ::testing::Test
{
protected:
    TDM &dm() { return m.dm; }
    static ds::Field &campo(Cadeia &c, const char *nome) { return c.field(QString::fromLatin1(nome)); }

    // Declared before m because members are built in declaration order: the date is already fixed
    // when the data module is constructed, and still fixed while it is destroyed.
    RelogioTeste relogio{QDate(2024, 5, 20)};
    DataModuloTeste m;
};

} // namespace udm_financeiro_teste
using namespace udm_financeiro_teste;

TEST_F(FinanceiroTest, EachDayOfTheBooksStartsAtSequenceOne)
{
    // The cash book and the bank account book must follow the same numbering rules, so one table
    // of field names runs both through identical steps. The rows hold references to the chains,
    // not copies.
    const struct
    {
        Cadeia &livro;
        const char *data;
        const char *seq;
        const char *tipo;
        const char *valor;
        const char *tabela;
    } livros[] = {
        {dm().cds_caixa, "CX_DATA", "CX_SEQ", "CX_TIPO", "CX_VALOR", "CAIXA"},
        {dm().cds_contacorrente, "CC_DATA", "CC_SEQ", "CC_TIPO", "CC_VALOR", "CONTACORRENTE"},
    };
    // Lines the ledger takes: a value, and a default bank account.
    m.executar(QStringLiteral("insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_CONTAPADRAO, CC_GERARCOBRANCA) values (1, 'S', 'N')"));
    for (const auto &l : livros) {
        SCOPED_TRACE(l.tabela);
        // The pass for the previous book leaves the clock on the 21st. Without this reset the
        // second book would start on the wrong day and its date check would fail.
        relogio.definir(QDateTime(QDate(2024, 5, 20), QTime(9, 0)));
        l.livro.open();
        const auto valor = [&] { campo(l.livro, l.valor).setValue(QVariant::fromValue(Currency::fromCents(1000))); };
        // Returns the sequence read between append and post, so the checks cover the number shown
        // on the fresh record and not one that only appears on saving.
        const auto lancar = [&] {
            l.livro.append();
            const int mostrado = campo(l.livro, l.seq).asInteger();
            valor();
            l.livro.post();
            return mostrado;
        };
        l.livro.append();
        EXPECT_EQ(campo(l.livro, l.data).asDate(), QDate(2024, 5, 20));
        EXPECT_EQ(campo(l.livro, l.tipo).asString(), "E");
        EXPECT_EQ(campo(l.livro, l.seq).asInteger(), 1);
        valor();
        l.livro.post();
        EXPECT_EQ(lancar(), 2);

        // Begun on the 20th, posted on the 21st: it keeps its date and that day's next sequence.
        l.livro.append();
        // The clock moves while the record is still being inserted. If post took the day from the
        // clock again, the line would become sequence 1 of the 21st; it must stay sequence 3 of
        // the 20th, after the two lines already there.
        relogio.definir(QDateTime(QDate(2024, 5, 21), QTime(9, 0)));
        valor();
        l.livro.post();
        EXPECT_EQ(campo(l.livro, l.data).asDate(), QDate(2024, 5, 20));
        EXPECT_EQ(campo(l.livro, l.seq).asInteger(), 3);
        EXPECT_EQ(lancar(), 1) << "the 21st starts again at 1";
        // Three lines on the 20th and one on the 21st make 4 rows, read without any applyUpdates,
        // so each post has written its line.
        EXPECT_EQ(m.ler(QStringLiteral("select count(*) from %1").arg(QString::fromLatin1(l.tabela))).toInt(), 4);
    }
}

TEST_F(FinanceiroTest, BlankRecordsTakeTheirBookSequenceWhenPosted)
{
    // Sequence 1 is taken on the 18th, while the clock stands on the 20th, which has no lines. The
    // 2 expected below can therefore only come from the date typed in the record, since today's
    // date would give 1.
    m.executar(QStringLiteral("insert into CAIXA (CX_DATA, CX_SEQ, CX_TIPO) values ('2024-05-18', 1, 'E')"));
    // With blank registries on, append leaves date, type and sequence null, so the date becomes
    // something the user must supply and the sequence has to wait for it.
    m.cadastrosEmBranco(true);
    Cadeia &caixa = dm().cds_caixa;
    caixa.open();
    caixa.append();
    EXPECT_TRUE(campo(caixa, "CX_DATA").isNull());
    EXPECT_TRUE(campo(caixa, "CX_TIPO").isNull());
    EXPECT_TRUE(campo(caixa, "CX_SEQ").isNull());
    GravadorDialogos dialogos;
    // The reply is queued before the post because the message is raised, and must be answered,
    // inside that call.
    dialogos.responder(Dialogos::Ok);
    // The abort keeps the record in insertion, which is why the lines below fill in the same
    // record and post it again without a second append.
    EXPECT_THROW(caixa.post(), EAbort);
    EXPECT_EQ(dialogos.ultimo().texto, QString::fromUtf8("Por Favor, informe o campo \"Data Lançamento\" antes de gravar!"));
    campo(caixa, "CX_DATA").setText(QStringLiteral("18/05/2024"));
    campo(caixa, "CX_TIPO").setValue(QStringLiteral("S"));
    campo(caixa, "CX_VALOR").setValue(QVariant::fromValue(Currency::fromCents(123456)));
    caixa.post();
    EXPECT_EQ(campo(caixa, "CX_SEQ").asInteger(), 2);
    EXPECT_EQ(campo(caixa, "CX_VALOR").displayText(), "1.234,56");
}

TEST_F(FinanceiroTest, BankLinesShowTheirAccountsAgencyWithoutWritingIt)
{
    m.executar(QStringLiteral("insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_AGENCIA, CC_GERARCOBRANCA) values (1, 7, 'N')"));
    Cadeia &conta = dm().cds_contacorrente;
    conta.open();
    conta.append();
    campo(conta, "CC_COBRANCA").setValue(1);
    campo(conta, "CC_VALOR").setText(QStringLiteral("1.234,56"));
    conta.post();
    // Reopening makes the agency come from the query over stored rows, not from whatever the
    // insertion left in the record.
    conta.close();
    conta.open();
    EXPECT_EQ(campo(conta, "CC_AGENCIA").asInteger(), 7);
    EXPECT_EQ(campo(conta, "CC_VALOR").asCurrency(), Currency::fromCents(123456));
    conta.edit();
    // The record now also carries agency 7, read from the account. Changing another field must
    // still post cleanly, with nothing left pending and the history stored in the bank line.
    campo(conta, "CC_HISTORICO").setValue(QStringLiteral("Tarifa"));
    conta.post();
    EXPECT_EQ(conta.changeCount(), 0);
    EXPECT_EQ(m.ler(QStringLiteral("select CC_HISTORICO from CONTACORRENTE")).toString(), "Tarifa");
}

TEST_F(FinanceiroTest, PayablesAndReceivablesStartOpenOnTheCashBook)
{
    // These rows must exist before the codes are typed below, as typing looks their names up. Some
    // hold accented text, hence fromUtf8 when they are executed.
    for (const char *sql : {"insert into FORNECEDORES (FO_CODIGO, FO_NOME) values (3, 'Vidraçaria')",
                            "insert into FORMAPAGAMENTO (FP_CODIGO, FP_DESCRICAO, FP_PARCELAS) values (1, 'A vista', 1)",
                            "insert into CENTROCUSTO values (2, 'Manutenção')",
                            "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_FONECOM) values (5, 'Ana', '4133334444')",
                            "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO) values (9, 'Rua das Flores, 10')"})
        m.executar(QString::fromUtf8(sql));

    Cadeia &pagar = dm().cds_contaspagar;
    pagar.open();
    pagar.append();
    EXPECT_EQ(campo(pagar, "CG_CONTA").asInteger(), 1);
    EXPECT_EQ(campo(pagar, "CG_DATA").asDate(), QDate(2024, 5, 20));
    EXPECT_EQ(campo(pagar, "CG_ENTRADA").asCurrency(), Currency());
    // Comparing the amount with zero does not prove that a zero was stored; this check tells a
    // real zero from an empty field.
    EXPECT_FALSE(campo(pagar, "CG_ENTRADA").isNull());
    EXPECT_EQ(campo(pagar, "CG_CAIXACONTABANCARIA").asString(), "C");
    const struct
    {
        const char *campo, *digitado, *nome, *esperado;
    } consultasPagar[] = {
        {"CG_FORNECEDOR", "3", "FO_NOME", "Vidraçaria"},
        {"CG_FORMAPGTO", "1", "FP_DESCRICAO", "A vista"},
        {"CG_CENTROCUSTO", "2", "CC_DESCRICAO", "Manutenção"},
    };
    // setText takes the path of a typed entry. The name that belongs to the code has to appear at
    // once, while the payable is still unposted.
    for (const auto &c : consultasPagar) {
        campo(pagar, c.campo).setText(QString::fromLatin1(c.digitado));
        EXPECT_EQ(campo(pagar, c.nome).asString(), QString::fromUtf8(c.esperado)) << c.campo;
    }
    campo(pagar, "CG_VALORTOTAL").setText(QStringLiteral("1.234,56"));
    pagar.post();
    EXPECT_EQ(pagar.changeCount(), 0) << "a payable is applied at once";
    // The comma and the thousands point belong to entry and display only: 1.234,56 is stored as
    // 1234.56.
    EXPECT_EQ(m.ler(QStringLiteral("select CG_VALORTOTAL from CONTASPAGAR")).toString(), "1234.56");

    Cadeia &receber = dm().cds_contasreceber;
    receber.open();
    receber.append();
    EXPECT_EQ(campo(receber, "CR_CONTA").asInteger(), 1);
    EXPECT_EQ(campo(receber, "CR_SITUACAO").asString(), "ABERTA");
    EXPECT_EQ(campo(receber, "CR_DATA").asDate(), QDate(2024, 5, 20));
    EXPECT_EQ(campo(receber, "CR_ENTRADA").asCurrency(), Currency());
    EXPECT_EQ(campo(receber, "CR_CAIXACONTABANCARIA").asString(), "C");
    campo(receber, "CR_CLIENTE").setText(QStringLiteral("5"));
    campo(receber, "CR_IMOVEL").setText(QStringLiteral("9"));
    campo(receber, "CR_FORMAPGTO").setText(QStringLiteral("1"));
    EXPECT_EQ(campo(receber, "CL_NOME").asString(), "Ana");
    EXPECT_EQ(campo(receber, "IM_ENDERECO").asString(), "Rua das Flores, 10");
    campo(receber, "CR_DOCUMENTO").setValue(QStringLiteral("Sinal"));
    campo(receber, "CR_VALORTOTAL").setText(QStringLiteral("500,00"));
    receber.post();
    EXPECT_EQ(receber.changeCount(), 1) << "the screen applies a receivable";
    // Unlike the payable above, the posted receivable is still only a pending change in the chain,
    // so the table stays empty until applyUpdates runs.
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from CONTASRECEBER")).toInt(), 0);
    EXPECT_EQ(receber.applyUpdates(0), 0);
    // The phone is checked after the row has been queried again. Client 5 was given CL_FONECOM
    // alone, so that is the number expected.
    receber.refresh();
    EXPECT_EQ(campo(receber, "TELEFONE").asString(), "4133334444") << "the first phone the client has";
    EXPECT_EQ(m.ler(QStringLiteral("select CR_SITUACAO from CONTASRECEBER where CR_CONTA = 1")).toString(), "ABERTA");
}

TEST_F(FinanceiroTest, AnInstalmentNeedsItsDueDateAndValue)
{
    // The accounts the instalments below belong to. Both instalment chains set account 1, and the
    // deletion at the end of the test relies on that link.
    m.executar(QStringLiteral("insert into CONTASPAGAR (CG_CONTA) values (1)"));
    m.executar(QStringLiteral("insert into CONTASRECEBER (CR_CONTA) values (1)"));
    const struct
    {
        Cadeia &parcelas;
        const char *conta, *parcela, *vencimento, *valor;
    } casos[] = {
        {dm().cds_contaspagarparc, "CGP_CONTA", "CGP_PARCELA", "CGP_VENCIMENTO", "CGP_VALOR"},
        {dm().cds_contasreceberparc, "CP_CONTA", "CP_PARCELA", "CP_VENCIMENTO", "CP_VALOR"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.conta);
        c.parcelas.open();
        c.parcelas.append();
        campo(c.parcelas, c.conta).setValue(1);
        campo(c.parcelas, c.parcela).setValue(1);
        // The due date is given, day first, and only the value is missing. The refusal must come
        // all the same, and its message names both fields whichever one is absent.
        campo(c.parcelas, c.vencimento).setText(QStringLiteral("10/06/2024"));
        // A try block is used in place of EXPECT_THROW because the message is compared too. If the
        // post succeeds, FAIL ends the test there.
        try {
            c.parcelas.post();
            FAIL() << "an instalment without value is refused";
        } catch (const std::runtime_error &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      QString::fromUtf8("Campos obrigatórios não informados.\rPor favor, preencha os campos \"Vencimento\" e \"Valor\"."));
        }
        // A refused post keeps the record in insertion, so adding the value is enough for the next
        // post to succeed.
        EXPECT_EQ(c.parcelas.state(), DataSetState::Insert);
        campo(c.parcelas, c.valor).setText(QStringLiteral("1.234,56"));
        EXPECT_EQ(campo(c.parcelas, c.valor).displayText(), "1.234,56");
        c.parcelas.post();
        EXPECT_EQ(c.parcelas.changeCount(), 0);
    }
    EXPECT_EQ(m.ler(QStringLiteral("select CP_VALOR from CONTASRECEBERPARC")).toString(), "1234.56");
    EXPECT_EQ(m.ler(QStringLiteral("select CGP_VENCIMENTO from CONTASPAGARPARC")).toDate(), QDate(2024, 6, 10));

    // The screens delete the account row only: its instalments go with it.
    m.executar(QStringLiteral("delete from CONTASRECEBER"));
    // The deletion is plain SQL and passes through no chain, so it is the database itself that
    // removes the instalments.
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from CONTASRECEBERPARC")).toInt(), 0);
}

TEST_F(FinanceiroTest, ANewPaymentMethodShowsItsOwnEmptySchedule)
{
    m.executar(QStringLiteral("insert into FORMAPAGAMENTO (FP_CODIGO, FP_PARCELAS) values (1, 2)"));
    m.executar(QStringLiteral("insert into FORMAPAGAMENTOPARC values (1, 1, 30)"));
    Cadeia &formas = dm().cds_formaspagamento;
    Cadeia &prazos = dm().cds_formapagamentoparc;
    // Opened before the new method is appended, the schedule shows the one row of method 1. That
    // makes the later emptiness meaningful: append on formas must have queried the schedule again
    // for code 2.
    prazos.open();
    EXPECT_EQ(prazos.recordCount(), 1);
    formas.open();
    formas.append();
    EXPECT_EQ(campo(formas, "FP_CODIGO").asInteger(), 2);
    EXPECT_EQ(campo(formas, "FP_VENCPRIMEIRO").asString(), "N");
    EXPECT_EQ(campo(formas, "FP_VENCAUTOMATICO").asString(), "N");
    EXPECT_TRUE(prazos.isActive());
    EXPECT_TRUE(prazos.isEmpty()) << "the schedule belongs to the new code";
    EXPECT_EQ(prazos.param(QStringLiteral("FC_FORMAPAGAMENTO")).toInt(), 2);

    campo(formas, "FP_PARCELAS").setValue(3);
    formas.post();
    EXPECT_EQ(formas.changeCount(), 1) << "applied by the screen";
    // The method is applied before its schedule is filled, so the instalment row added next refers
    // to a method already stored.
    EXPECT_EQ(formas.applyUpdates(0), 0);
    prazos.append();
    campo(prazos, "FC_FORMAPAGAMENTO").setValue(2);
    campo(prazos, "FC_PARCELA").setValue(1);
    campo(prazos, "FC_PRAZO").setValue(30);
    // Schedule rows, unlike the method itself, are written by the post: the count below finds the
    // row without an applyUpdates.
    prazos.post();
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from FORMAPAGAMENTOPARC where FC_FORMAPAGAMENTO = 2")).toInt(), 1);
}

TEST_F(FinanceiroTest, TheSmallRegistriesTakeTheNextCode)
{
    for (Cadeia *c : {&dm().cds_bancos, &dm().cds_centrocustos, &dm().cds_historicos, &dm().cds_grupolanc}) {
        c->open();
        for (int esperado : {1, 2}) {
            c->append();
            // The four tables name their columns differently, so fields are reached by position:
            // the first is the code, the second takes the text.
            c->fields().at(1)->setValue(QStringLiteral("Descrição %1").arg(esperado));
            c->post();
            EXPECT_EQ(c->fields().constFirst()->asInteger(), esperado) << c->objectName().toStdString();
        }
        // Both rows are already in the table although applyUpdates was not called, so these chains
        // write on each post.
        EXPECT_EQ(m.ler(QStringLiteral("select count(*) from %1").arg(c->tabela())).toInt(), 2);
    }
}
