// What the books tell and allow besides posting: the balances, the accounts a
// bank line may name, and the rule that a stored line changes only on its day.
#include "DataModuloTeste.h"
#include "RelogioTeste.h"
#include "ledger/ContasBancarias.h"
#include "ledger/Saldos.h"

#include <gtest/gtest.h>

using namespace Razao;

namespace consultaslivros_teste {

// The tests write their rows by plain SQL, past the ledger's posting rules, so they can hold lines
// that posting would not produce, such as a bank line without an account.
class ConsultasLivrosTest : public ::testing::Test
{
protected:
    void executar(std::initializer_list<const char *> sqls)
    {
        for (const char *sql : sqls)
            m.executar(QString::fromUtf8(sql));
    }

    // Account 1 belongs to agency 5, account 2 to none; one line names no account.
    void linhasDeMarco()
    {
        // The days are laid around the period 10 to 12 March: the 9th lies before it, the 10th and
        // 12th are its edges, and the 999.99 of the 13th must stay out of it. A bank line gets its
        // agency through its account, while a cash line carries its own in CX_AGENCIA.
        executar({"insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_AGENCIA) values (1, 'N', 5)",
                  "insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA) values (2, 'N')",
                  "insert into CONTACORRENTE (CC_DATA, CC_SEQ, CC_TIPO, CC_VALOR, CC_COBRANCA) values ('2025-03-09', 1, 'E', 100.00, 1)",
                  "insert into CONTACORRENTE (CC_DATA, CC_SEQ, CC_TIPO, CC_VALOR, CC_COBRANCA) values ('2025-03-09', 2, 'S', 30.00, 2)",
                  "insert into CONTACORRENTE (CC_DATA, CC_SEQ, CC_TIPO, CC_VALOR, CC_COBRANCA) values ('2025-03-10', 1, 'E', 50.00, 1)",
                  "insert into CONTACORRENTE (CC_DATA, CC_SEQ, CC_TIPO, CC_VALOR) values ('2025-03-10', 2, 'E', 7.00)",
                  "insert into CONTACORRENTE (CC_DATA, CC_SEQ, CC_TIPO, CC_VALOR, CC_COBRANCA) values ('2025-03-12', 1, 'S', 20.00, 1)",
                  "insert into CONTACORRENTE (CC_DATA, CC_SEQ, CC_TIPO, CC_VALOR, CC_COBRANCA) values ('2025-03-13', 1, 'E', 999.99, 1)",
                  "insert into CAIXA (CX_DATA, CX_SEQ, CX_TIPO, CX_VALOR, CX_CENTRODECUSTOS, CX_AGENCIA) values ('2025-03-01', 1, 'E', 10.00, 1, 5)",
                  "insert into CAIXA (CX_DATA, CX_SEQ, CX_TIPO, CX_VALOR, CX_CENTRODECUSTOS) values ('2025-03-11', 1, 'E', 4.50, 2)",
                  "insert into CAIXA (CX_DATA, CX_SEQ, CX_TIPO, CX_VALOR, CX_CENTRODECUSTOS, CX_AGENCIA) values ('2025-03-12', 1, 'S', 2.25, 1, 5)"});
    }

    // Amounts are compared as their SQL text, such as "-30.00", so a failed check prints the
    // figure itself.
    static QString texto(Currency c) { return c.toSql(); }

    DataModuloTeste m;
};

} // namespace consultaslivros_teste
using namespace consultaslivros_teste;

TEST_F(ConsultasLivrosTest, BalancesCountTheLinesBeforeAndWithinThePeriodNarrowedAlike)
{
    linhasDeMarco();
    using A = FiltroSaldos::Agencia;
    // Each helper sets one restriction and leaves the rest of the filter at its defaults, so a
    // case narrows by that restriction alone.
    const auto conta = [](int c) {
        FiltroSaldos f;
        f.conta = c;
        return f;
    };
    // The code matters for A::Uma only; with A::Sem it stays 0.
    const auto agencia = [](A a, int codigo = 0) {
        FiltroSaldos f;
        f.agencia = a;
        f.codigoAgencia = codigo;
        return f;
    };
    FiltroSaldos centro2;
    centro2.centroDeCustos = 2;
    const QDate d10(2025, 3, 10), d12(2025, 3, 12);
    // The opening balance is money in less money out before the start, and the closing one adds
    // the lines from start to end, both days included. Over all accounts: 100 - 30 = 70, then 70 +
    // 50 + 7 - 20 = 107. For no agency, account 2 gives -30 and the line without an account adds
    // 7, so -23. With the start after the end no line falls in the period, and both balances are
    // what lies before the 12th: 100 - 30 + 50 + 7 = 127.
    const struct
    {
        const char *caso;
        Livro livro;
        QDate inicio, fim;
        FiltroSaldos filtro;
        const char *inicial, *final;
    } casos[] = {
        {"every account and the line without one", Livro::ContaCorrente, d10, d12, {}, "70.00", "107.00"},
        {"one account", Livro::ContaCorrente, d10, d12, conta(1), "100.00", "130.00"},
        {"an account with exits only", Livro::ContaCorrente, d10, d12, conta(2), "-30.00", "-30.00"},
        {"an account of no line", Livro::ContaCorrente, d10, d12, conta(9), "0.00", "0.00"},
        {"the account's agency", Livro::ContaCorrente, d10, d12, agencia(A::Uma, 5), "100.00", "130.00"},
        {"lines of no agency", Livro::ContaCorrente, d10, d12, agencia(A::Sem), "-30.00", "-23.00"},
        {"a start after the end", Livro::ContaCorrente, d12, d10, {}, "127.00", "127.00"},
        {"before the first line", Livro::ContaCorrente, QDate(2025, 1, 1), QDate(2025, 1, 31), {}, "0.00", "0.00"},
        {"one day", Livro::ContaCorrente, d12, d12, conta(1), "150.00", "130.00"},
        {"cash", Livro::Caixa, d10, d12, {}, "10.00", "12.25"},
        {"cash of a cost centre", Livro::Caixa, d10, d12, centro2, "0.00", "4.50"},
        {"cash of an agency", Livro::Caixa, d10, d12, agencia(A::Uma, 5), "10.00", "7.75"},
        {"cash of no agency", Livro::Caixa, d10, d12, agencia(A::Sem), "0.00", "4.50"},
    };
    // The same filter goes to both books; the trace names the case, since every failure is
    // reported from the same two lines.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const Saldos s = LerSaldos(m.db(), c.livro, c.inicio, c.fim, c.filtro);
        EXPECT_EQ(texto(s.saldoInicial()), c.inicial);
        EXPECT_EQ(texto(s.saldoFinal()), c.final);
    }
}

// The movements centre reads every account's opening balance in one pass:
// each must be the one the account's own balance gives.
TEST_F(ConsultasLivrosTest, OpeningBalancesOfManyAccountsAreEachAccountsOwn)
{
    linhasDeMarco();
    // Out of order, with an account of no line and one repeated: the result must answer position
    // by position, not once per distinct account or in sorted order.
    const QList<int> contas{2, 9, 1, 1};
    // One day before any line, two with lines on the day itself, which an opening balance leaves
    // out, and one after the last line.
    for (const QDate &dia : {QDate(2025, 1, 1), QDate(2025, 3, 10), QDate(2025, 3, 12), QDate(2025, 3, 14)}) {
        SCOPED_TRACE(dia.toString(Qt::ISODate).toStdString());
        const QList<Currency> juntos = SaldosIniciaisDasContas(m.db(), contas, dia);
        // ASSERT, because the loop below reads both lists by the same index.
        ASSERT_EQ(juntos.size(), contas.size());
        for (qsizetype i = 0; i < contas.size(); ++i) {
            FiltroSaldos f;
            f.conta = contas.at(i);
            // The day serves as start and end here, but only the opening balance is read, so the
            // end has no influence.
            EXPECT_EQ(texto(juntos.at(i)), texto(LerSaldos(m.db(), Livro::ContaCorrente, dia, dia, f).saldoInicial())) << contas.at(i);
        }
    }
    // 100 + 50 - 20 = 130: the 999.99 entered on the 13th itself is not yet in that day's opening
    // balance.
    EXPECT_EQ(texto(SaldosIniciaisDasContas(m.db(), {1}, QDate(2025, 3, 13)).value(0)), "130.00");
    // Many accounts at once, most of no line.
    QList<int> muitas;
    for (int c = 1; c <= 250; ++c)
        muitas << c;
    // Index i holds account i + 1. A day later account 1 includes the 999.99, so 130 + 999.99 =
    // 1129.99; account 2 keeps its single exit of 30, and account 250, at index 249, has no line
    // and gives zero rather than a gap.
    const QList<Currency> todas = SaldosIniciaisDasContas(m.db(), muitas, QDate(2025, 3, 14));
    ASSERT_EQ(todas.size(), 250);
    EXPECT_EQ(texto(todas.at(0)), "1129.99");
    EXPECT_EQ(texto(todas.at(1)), "-30.00");
    EXPECT_EQ(texto(todas.at(249)), "0.00");
}

TEST_F(ConsultasLivrosTest, BalancesAreExactToTheCentOverManyLines)
{
    // The block inserts 2000 lines in one statement, numbered 1 to 1000 on each day. All the money
    // in lies on 1 March and all the money out on the 2nd, so one period of a single day splits
    // them into "before" and "within".
    executar({"execute block as declare i integer = 1; begin "
              "while (i <= 1000) do begin "
              "insert into CONTACORRENTE (CC_DATA, CC_SEQ, CC_TIPO, CC_VALOR) values ('2025-03-01', :i, 'E', 12345678901.01); "
              "insert into CONTACORRENTE (CC_DATA, CC_SEQ, CC_TIPO, CC_VALOR) values ('2025-03-02', :i, 'S', 0.07); "
              "i = i + 1; end end"});
    const Saldos s = LerSaldos(m.db(), Livro::ContaCorrente, QDate(2025, 3, 2), QDate(2025, 3, 2));
    // 1000 x 12345678901.01 is 12345678901010.00 and 1000 x 0.07 is 70.00. Neither 0.07 nor .01
    // has an exact binary form, so a sum kept in floating point could drift by the last cents; the
    // difference must be 12345678900940.00 to the digit.
    EXPECT_EQ(texto(s.entradasAnteriores), "12345678901010.00");
    EXPECT_EQ(texto(s.saidasPeriodo), "70.00");
    EXPECT_EQ(texto(s.saldoFinal()), "12345678900940.00");
}

TEST_F(ConsultasLivrosTest, BankAccountsAreTheAccountsThatDoNotCollect)
{
    // Four accounts, one per situation: 1 collects although marked default, 2 has no collection
    // flag, 1234 is the default that takes bank lines, 7 takes them without being the default.
    // 1234 is stored before 7, but the list below gives 7 first.
    executar({"insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_CONTAPADRAO, CC_COBRANCACODIGOBANCO) values (1, 'S', 'S', '001')",
              "insert into CONFIGURACOES_COBRANCA (CC_CODIGO) values (2)",
              "insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_CONTAPADRAO, CC_COBRANCACODIGOBANCO, "
              "CC_COBRANCACODIGOAGENCIA, CC_COBRANCABANCONUMEROCONTA, CC_RAZAOIMOB) values (1234, 'N', 'S', '341', '0101', '88', 'IMOB')",
              "insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_CONTAPADRAO, CC_COBRANCACODIGOBANCO, "
              "CC_COBRANCACODIGOAGENCIA, CC_COBRANCADIGITOAGENCIA, CC_COBRANCABANCONUMEROCONTA, CC_COBRANCABANCODIGITOCONTA, "
              "CC_RAZAOIMOB, CC_AGENCIA) values (7, 'N', 'N', '237', '0202', '5', '99', 'X', 'AGENCIA SUL', 3)"});
    const QList<ContaBancaria> contas = ContasBancarias(m.db());
    ASSERT_EQ(contas.size(), 2) << "neither the collection account nor one without flag";
    // An entry is the code, two blanks and the account's label. The label puts a dash before each
    // check digit, and the dash stays when the digit is missing, as in "0101- 88-" below.
    EXPECT_EQ(contas.at(0).entrada(), QStringLiteral("7  237 0202-5 99-X  AGENCIA SUL"));
    EXPECT_EQ(contas.at(0).agencia.toInt(), 3);
    EXPECT_EQ(contas.at(1).entrada(), QStringLiteral("1234  341 0101- 88-  IMOB")) << "no check digits";
    EXPECT_TRUE(contas.at(1).agencia.isNull());

    // The result may be empty, so it is asserted before it is dereferenced.
    const auto padrao = ContaBancariaPadrao(m.db());
    ASSERT_TRUE(padrao);
    EXPECT_EQ(padrao->codigo, 1234) << "the collection account marked default is passed over";
    EXPECT_EQ(ContaBancariaDe(m.db(), 1234)->rotulo, QStringLiteral("341 0101- 88-  IMOB"));
    // Looking an account up by its code follows the same rule as the list: both rows exist, yet
    // neither is returned.
    EXPECT_FALSE(ContaBancariaDe(m.db(), 1));
    EXPECT_FALSE(ContaBancariaDe(m.db(), 2));

    // A bank line without account goes to that default.
    {
        // Posting needs an open transaction. The block ends before the line is read back, and
        // l.conta is left unset on purpose.
        Transacao t(m.db());
        Lancamento l;
        l.livro = Livro::ContaCorrente;
        l.data = QDate(2025, 3, 10);
        l.tipo = QStringLiteral("E");
        l.valor = Currency::fromCents(100);
        Lancar(m.db(), l);
        t.commit();
    }
    EXPECT_EQ(m.ler(QStringLiteral("select CC_COBRANCA from CONTACORRENTE")).toInt(), 1234);
    m.executar(QStringLiteral("update CONFIGURACOES_COBRANCA set CC_CONTAPADRAO = 'N' where CC_CODIGO = 1234"));
    // Account 1 still carries the default mark at this point, but it collects, so no default
    // remains.
    EXPECT_FALSE(ContaBancariaPadrao(m.db()));
}

TEST_F(ConsultasLivrosTest, AStoredLineChangesOnlyOnItsOwnDate)
{
    // Today is fixed at 2 June before anything is opened or posted, because both the rule on
    // editing and the date of a new line depend on it.
    RelogioTeste relogio(QDate(2025, 6, 2));
    // Each book gets the same three lines: yesterday's, today's with sequence 1, and one of 20 May
    // with sequence 4, which the re-dated line has to follow. Account 1 is the default that the
    // new bank line will fall to.
    executar({"insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_CONTAPADRAO) values (1, 'N', 'S')",
              "insert into CAIXA (CX_DATA, CX_SEQ, CX_TIPO, CX_VALOR) values ('2025-06-01', 1, 'E', 10.00)",
              "insert into CAIXA (CX_DATA, CX_SEQ, CX_TIPO, CX_VALOR) values ('2025-05-20', 4, 'E', 10.00)",
              "insert into CONTACORRENTE (CC_DATA, CC_SEQ, CC_TIPO, CC_VALOR, CC_COBRANCA) values ('2025-05-20', 4, 'E', 10.00, 1)",
              "insert into CAIXA (CX_DATA, CX_SEQ, CX_TIPO, CX_VALOR) values ('2025-06-02', 1, 'E', 10.00)",
              "insert into CONTACORRENTE (CC_DATA, CC_SEQ, CC_TIPO, CC_VALOR, CC_COBRANCA) values ('2025-06-01', 1, 'E', 10.00, 1)",
              "insert into CONTACORRENTE (CC_DATA, CC_SEQ, CC_TIPO, CC_VALOR, CC_COBRANCA) values ('2025-06-02', 1, 'E', 10.00, 1)"});
    // Both books run through the same steps; only the chain, the table and the column prefix
    // differ.
    const struct
    {
        Cadeia &livro;
        const char *tabela;
        const char *prefixo;
    } livros[] = {{m.dm.cds_caixa, "CAIXA", "CX_"}, {m.dm.cds_contacorrente, "CONTACORRENTE", "CC_"}};
    for (const auto &l : livros) {
        SCOPED_TRACE(l.tabela);
        const QString p = QString::fromLatin1(l.prefixo);
        // The explicit return type keeps this a reference to the chain's field; without it the
        // lambda would return a copy, and setValue would not reach the record.
        const auto campo = [&](const char *c) -> ds::Field & { return l.livro.field(p + QLatin1String(c)); };
        const auto ler = [&](const char *sql) { return m.ler(QString::fromLatin1(sql).arg(QLatin1String(l.tabela), p)); };
        const auto alteracoes = [&] {
            return m.ler(QStringLiteral("select count(*) from LOG where TABELA = '%1' and EVENTO = 'A'").arg(QLatin1String(l.tabela))).toInt();
        };
        // Counted beforehand and compared as a difference, so audit rows already there do not
        // matter.
        const int alteracoesAntes = alteracoes();
        l.livro.open();

        ASSERT_TRUE(l.livro.locate(p + QStringLiteral("DATA"), QDate(2025, 6, 1)));
        // The refusal comes from edit() itself, before a value can be changed, and must leave the
        // chain browsing, not half in edit mode.
        try {
            l.livro.edit();
            ADD_FAILURE() << "yesterday's line edited";
        } catch (const std::exception &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Desculpe, permitido apenas alteração em lançamentos da data atual!"));
        }
        EXPECT_EQ(l.livro.state(), ds::DataSetState::Browse);

        // ASSERT, because a failed search would leave another line current and the edit would fall
        // on that one.
        ASSERT_TRUE(l.livro.locate(p + QStringLiteral("DATA"), QDate(2025, 6, 2)));
        l.livro.edit();
        campo("HISTORICO").setValue(QStringLiteral("CORRIGIDO"));
        l.livro.post();
        EXPECT_EQ(ler("select %2HISTORICO from %1 where %2DATA = '2025-06-02'").toString(), "CORRIGIDO");
        EXPECT_EQ(alteracoes(), alteracoesAntes + 1) << "the edit's audit row";

        // New lines may carry any date; begun with today's sequence and
        // re-dated before storing, a line takes its own date's next one.
        l.livro.append();
        // Today's stored line has sequence 1, so the new one starts with 2. That number is
        // provisional: moved to 20 May, whose last line is 4, it is stored as 5.
        EXPECT_EQ(campo("SEQ").asInteger(), 2);
        campo("DATA").setValue(QDate(2025, 5, 20));
        campo("VALOR").setValue(QVariant::fromValue(Currency::fromCents(500)));
        l.livro.post();
        EXPECT_EQ(ler("select max(%2SEQ) from %1 where %2DATA = '2025-05-20'").toInt(), 5);
    }
}
