// The ledger: every line of the cash book and the bank-account book is
// checked, numbered and written here, inside the caller's transaction.
#include "DataModuloTeste.h"
#include "RelogioTeste.h"
#include "finance/books/GravacaoLancamento.h"
#include "ledger/Livro.h"
#include "platform/data/Conexao.h"
#include "sales/LancamentosVenda.h"
#include "sales/OperacoesVendas.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <vector>

using namespace Razao;

namespace livro_teste {

class LivroTest : public ::testing::Test
{
protected:
    LivroTest()
    {
        // Four accounts cover the cases a bank line can meet: 1 takes lines, 2 takes them and is
        // the default, 3 is a collection account and 4 has no collection flag. Both books start
        // empty.
        for (const char *sql : {"insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_CONTAPADRAO) values (1, 'N', 'N')",
                                "insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_CONTAPADRAO) values (2, 'N', 'S')",
                                "insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA) values (3, 'S')",
                                "insert into CONFIGURACOES_COBRANCA (CC_CODIGO) values (4)"})
            m.executar(QString::fromLatin1(sql));
    }

    // Another workstation posts `daOutra` and commits, then this one posts
    // `minhas`: both transactions begin before either posts, so neither sees
    // the other's line.
    void DuasEstacoes(const Lancamento &daOutra, const std::vector<Lancamento> &minhas)
    {
        // The second connection opens the same database file under its own name, so the two
        // transactions are as separate as those of two machines.
        DadosConexao dados;
        dados.banco = m.inst.caminhoBanco();
        {
            QSqlDatabase outra = Conexao::Abrir(QStringLiteral("outra_estacao"), dados);
            // Both transactions must begin before the first posting. If this one began after the
            // other's commit, it would see that line, count on from it, and never run into the
            // taken sequence.
            Transacao minha(m.db());
            Transacao daOutraEstacao(outra);
            Lancar(outra, daOutra);
            daOutraEstacao.commit();
            for (const Lancamento &l : minhas)
                Lancar(m.db(), l);
            // The other station committed before this one posted, so the conflict is met during
            // posting and is settled by the time of this commit.
            minha.commit();
        }
        // Closed only after the inner block has destroyed the handle and the transactions that use
        // it: Qt complains when a connection is removed while still in use.
        Conexao::Fechar(QStringLiteral("outra_estacao"));
    }

    // A line the ledger accepts as it stands. Tests change one value at a time, so a refusal can
    // only come from that value. No account is set, so a bank line made from it goes to the
    // default account 2.
    static Lancamento linha(Livro livro = Livro::Caixa)
    {
        Lancamento l;
        l.livro = livro;
        l.data = QDate(2025, 3, 10);
        l.documento = QStringLiteral("Loc 12-03/25");
        l.historico = QStringLiteral("Rec Aluguel MARIA");
        l.tipo = QStringLiteral("E");
        l.valor = *Currency::parseSql("1234.56");
        l.origem = QStringLiteral("L");
        l.codigo = 7;
        return l;
    }

    // Posts and commits in a transaction of its own, for lines meant to be accepted. The result is
    // the code the line carries: 7 for the plain line, the new number for one that numbers itself,
    // 0 for one without a code.
    int lancar(const Lancamento &l)
    {
        Transacao t(m.db());
        const int codigo = Lancar(m.db(), l);
        t.commit();
        return codigo;
    }

    int contar(const char *tabela) { return m.ler(QStringLiteral("select count(*) from %1").arg(QLatin1String(tabela))).toInt(); }

    DataModuloTeste m;
};

} // namespace livro_teste
using namespace livro_teste;

TEST_F(LivroTest, RefusesWhatItWouldNotPostAndWritesNothing)
{
    // Each case spoils one value of a valid line and gives the exact message. Messages write money
    // the Brazilian way, "-1.234,56", except the fraction of a cent: 10.005 is shown with four
    // decimals as 10.0050, since two would hide what is wrong.
    const struct
    {
        const char *caso;
        std::function<void(Lancamento &)> mudar;
        const char *mensagem;
    } casos[] = {
        {"no date", [](Lancamento &l) { l.data = QDate(); }, "Data do lançamento inválida."},
        {"a date before the books", [](Lancamento &l) { l.data = QDate(1899, 12, 30); }, "Data do lançamento inválida."},
        {"unknown direction", [](Lancamento &l) { l.tipo = QStringLiteral("C"); },
         "Tipo de lançamento inválido: \"C\". Use \"E\" (entrada) ou \"S\" (saída)."},
        {"zero", [](Lancamento &l) { l.valor = Currency(); }, "O valor do lançamento não pode ser zero."},
        {"money in below zero", [](Lancamento &l) { l.valor = -l.valor; },
         "O valor de um lançamento de entrada não pode ser negativo: -1.234,56."},
        {"fraction of a cent", [](Lancamento &l) { l.valor = *Currency::parseSql("10.005"); },
         "O valor do lançamento deve ser em centavos: 10.0050."},
        {"unknown origin", [](Lancamento &l) { l.origem = QStringLiteral("X"); }, "Origem de lançamento desconhecida: \"X\"."},
        {"unknown account",
         [](Lancamento &l) {
             // Account 99 has no row, 3 collects and 4 has no flag. All three give the same
             // message, so a caller can't tell a missing account from one that takes no lines.
             l.livro = Livro::ContaCorrente;
             l.conta = 99;
         },
         "A conta bancária 99 não existe ou não recebe lançamentos."},
        {"collection account",
         [](Lancamento &l) {
             l.livro = Livro::ContaCorrente;
             l.conta = 3;
         },
         "A conta bancária 3 não existe ou não recebe lançamentos."},
        {"account of no book",
         [](Lancamento &l) {
             l.livro = Livro::ContaCorrente;
             l.conta = 4;
         },
         "A conta bancária 4 não existe ou não recebe lançamentos."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        Lancamento l = linha();
        c.mudar(l);
        Transacao t(m.db());
        try {
            Lancar(m.db(), l);
            ADD_FAILURE() << "posted";
        } catch (const LancamentoRecusado &e) {
            EXPECT_EQ(e.mensagem(), QString::fromUtf8(c.mensagem));
        }
        // The transaction is committed after the refusal, not rolled back: had the ledger written
        // anything before it refused, the row would be kept and the count at the end would find
        // it.
        t.commit();
    }
    // The line itself is valid; only the open transaction is missing.
    EXPECT_THROW(Lancar(m.db(), linha()), LancamentoRecusado) << "outside a transaction";
    // With the default mark gone from all accounts, a bank line that names none has nowhere to go,
    // and this has its own message instead of the one for an unknown account.
    m.executar(QStringLiteral("update CONFIGURACOES_COBRANCA set CC_CONTAPADRAO = 'N'"));
    Transacao t(m.db());
    try {
        Lancar(m.db(), linha(Livro::ContaCorrente));
        ADD_FAILURE() << "posted without an account";
    } catch (const LancamentoRecusado &e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("Informe a conta bancária do lançamento: não há conta bancária padrão."));
    }
    t.commit();
    EXPECT_EQ(contar("CAIXA") + contar("CONTACORRENTE"), 0);
}

// A line below zero would move the money the other way under the wrong
// name (money in booked as money out): every path that posts by hand is
// refused with the ledger's message, and another workstation sees nothing.
TEST_F(LivroTest, NoPathPostsALineBelowZero)
{
    // The clock stands on the date of the stored line, because a line may be changed only on its
    // own day; on another day the case that changes it would be refused for its date instead.
    RelogioTeste relogio(QDate(2025, 3, 10));
    // The sale entry needs an existing sale, and the sale its property and buyer.
    for (const char *sql : {"insert into CLIENTES (CL_CODIGO, CL_NOME) values (2, 'Comprador')",
                            "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_ESTADO) values (9, 'Rua Nove, 9', 'V')",
                            "insert into VENDAS (VE_CODIGO, VE_IMOVEL, VE_COMPRADOR, VE_VALORTOTAL, VE_EXCLUIDA) values (1, 9, 2, 200000, 'N')"})
        m.executar(QString::fromLatin1(sql));
    // Stored as the first line of 10 March, so its sequence is 1, the number the changing case
    // passes. Origin "A" can be corrected by hand; a line of origin "L" is refused as belonging to
    // an operation, which would hide the refusal of the value.
    Lancamento guardada = linha();
    guardada.origem = QStringLiteral("A");
    lancar(guardada);
    const auto saida = [](const char *valor) {
        Lancamento l = linha();
        l.tipo = QStringLiteral("S");
        l.valor = *Currency::parseBr(QString::fromLatin1(valor));
        return l;
    };
    // If f throws, the commit is skipped and the exception goes on to the loop below, which reads
    // its message.
    const auto naTransacao = [this](const std::function<void()> &f) {
        Transacao t(m.db());
        f();
        t.commit();
    };
    // A path reports its refusal either by throwing or as the returned text. An empty result means
    // the line went through, and then the check on the message fails.
    const struct
    {
        const char *caso;
        std::function<QString()> lancar;
        const char *mensagem;
    } casos[] = {
        {"money out posted", [&] {
             naTransacao([&] { Lancar(m.db(), saida("-100,00")); });
             return QString();
         },
         "O valor de um lançamento de saída não pode ser negativo: -100,00."},
        {"a line changed to money out below zero", [&] {
             Lancamento l = saida("-100,00");
             l.origem = QStringLiteral("A");
             naTransacao([&] { Alterar(m.db(), l, 1); });
             return QString();
         },
         "O valor de um lançamento de saída não pode ser negativo: -100,00."},
        {"money in posted", [&] {
             Lancamento l = linha();
             l.valor = *Currency::parseBr(QStringLiteral("-100,00"));
             naTransacao([&] { Lancar(m.db(), l); });
             return QString();
         },
         "O valor de um lançamento de entrada não pode ser negativo: -100,00."},
        {"the posting dialog's writer", [&] {
             // The dialog's writer takes the direction as a word, "SAÍDA", and returns the refusal
             // in its result instead of throwing. Asking RecusaDoLancamento beforehand must give
             // the same text, or the dialog would accept what the writer then turns down.
             PedidoLancamento p;
             p.tipo = QStringLiteral("SAÍDA");
             p.valor = *Currency::parseBr(QStringLiteral("-50,00"));
             p.data = QDate(2025, 3, 10);
             p.historico = QStringLiteral("PAGO");
             EXPECT_EQ(RecusaDoLancamento(m.db(), p), QStringLiteral("O valor de um lançamento de saída não pode ser negativo: -50,00."));
             const ResultadoLancamento r = GravarLancamento(m.db(), p);
             EXPECT_FALSE(r.lancado);
             return r.recusa;
         },
         "O valor de um lançamento de saída não pode ser negativo: -50,00."},
        {"a paid entry of the sale ledger", [&] {
             // An entry on the debit side of the sale whose destination would also write a line in
             // a book.
             LancamentoVenda l;
             l.venda = 1;
             l.data = QDate(2025, 3, 10);
             l.historico = QStringLiteral("pago");
             l.debCred = QStringLiteral("D");
             l.valor = *Currency::parseBr(QStringLiteral("-100,00"));
             GravarLancamentoVenda(m.db(), l, DestinoLinhaVenda{QStringLiteral("C"), {}});
             return QString();
         },
         // The sale ledger refuses a realised entry not above zero before its book line is composed.
         "Informe um valor maior que zero."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        QString recusa;
        // The ledger and the sales code throw different types, and both carry a message. The text
        // is searched, not compared whole, so a path may add words around it.
        try {
            recusa = c.lancar();
        } catch (const ErroBanco &e) {
            recusa = e.mensagem();
        } catch (const RecusaVenda &e) {
            recusa = e.mensagem();
        }
        EXPECT_TRUE(recusa.contains(QString::fromUtf8(c.mensagem))) << recusa.toStdString();
    }
    // A second connection sees only what was committed, so it shows what another workstation would
    // find.
    QSqlDatabase outra = QSqlDatabase::cloneDatabase(m.db(), QStringLiteral("OUTRA_ESTACAO_LIVRO"));
    ASSERT_TRUE(outra.open());
    {
        SqlQuery q(outra);
        // RDB$DATABASE is Firebird's table of exactly one row, so the three subselects come back
        // together as one row. "E 1234.56" means the stored line is alone and has kept its
        // direction and value; the other two counts must be zero.
        q.setSql(QStringLiteral("select (select list(CX_TIPO || ' ' || CX_VALOR) from CAIXA), (select count(*) from CONTACORRENTE), "
                                "(select count(*) from VENDALANCAMENTOS) from RDB$DATABASE"));
        q.open();
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("E 1234.56")) << "the stored line unchanged, nothing added";
        EXPECT_EQ(q.value(1).toInt() + q.value(2).toInt(), 0);
    }
    outra.close();
    // The handle is emptied before the removal, and the query above lives in its own block for the
    // same reason: Qt wants no object left on a connection that is removed.
    outra = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("OUTRA_ESTACAO_LIVRO"));
}

TEST_F(LivroTest, LinesTakeTheDaySequenceTheirAccountAndTheirOrigin)
{
    // A line with sequence 4 already stands on that day, so the next must be 5. It has no code and
    // stays out of the select on code 7 below.
    m.executar(QStringLiteral("insert into CAIXA (CX_DATA, CX_SEQ) values ('2025-03-10', 4)"));
    Lancamento l = linha();
    // Longer than the column: 15 characters are kept, so "Loc 12-03/25-documento-longo" becomes
    // "Loc 12-03/25-do". The description is shortened too, to 51. Long text is cut, not refused.
    l.documento = QStringLiteral("Loc 12-03/25-documento-longo");
    l.historico = QStringLiteral("Rec Aluguel com um nome muito comprido que passa da largura do livro");
    l.agencia = QStringLiteral("3");
    EXPECT_EQ(lancar(l), 7);
    // The same line a day later and without an agency: the sequence starts again, and the empty
    // agency text must be stored as null, not as 0.
    l.data = l.data.addDays(1);
    l.agencia.clear();
    lancar(l);
    SqlQuery q(m.db());
    q.setSql(QStringLiteral("select CX_DATA, CX_SEQ, CX_DOCUMENTO, CX_TIPO, CX_VALOR, CX_HISTORICO, CX_AGENCIA, CX_RECLOCPRO, CX_CODIGO "
                            "from CAIXA where CX_CODIGO = 7 order by CX_DATA"));
    q.open();
    EXPECT_EQ(q.asInteger("CX_SEQ"), 5);
    EXPECT_EQ(q.asString("CX_DOCUMENTO"), "Loc 12-03/25-do");
    EXPECT_EQ(q.asString("CX_HISTORICO").size(), 51);
    EXPECT_EQ(q.asCurrency("CX_VALOR").toSql(), "1234.56");
    EXPECT_EQ(q.asInteger("CX_AGENCIA"), 3);
    EXPECT_EQ(q.asString("CX_RECLOCPRO"), "L");
    q.next();
    EXPECT_EQ(q.asDate("CX_DATA"), QDate(2025, 3, 11));
    EXPECT_EQ(q.asInteger("CX_SEQ"), 1) << "each day starts at 1";
    EXPECT_TRUE(q.value("CX_AGENCIA").isNull());

    // Bank lines: the chosen account, else the default one.
    Lancamento b = linha(Livro::ContaCorrente);
    // No account here, so the default 2 is taken; the next line names account 1. Read in the order
    // of the sequence this gives "2,1": the accounts share one numbering.
    lancar(b);
    b.conta = 1;
    b.codigo = 8;
    lancar(b);
    // The ordering sits in the derived table because list() itself takes no order.
    EXPECT_EQ(m.ler(QStringLiteral("select list(CC_COBRANCA) from (select CC_COBRANCA from CONTACORRENTE order by CC_SEQ)")).toString(),
              "2,1");

    // A line that names no code, and sale lines that number themselves: a
    // number is never handed out twice, even once its line is gone.
    Lancamento semCodigo = linha();
    // Without a code the column stays null and the result is 0, but the origin is stored all the
    // same.
    semCodigo.codigo.reset();
    EXPECT_EQ(lancar(semCodigo), 0);
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from CAIXA where CX_CODIGO is null and CX_RECLOCPRO = 'L'")).toInt(), 1);
    Lancamento venda = linha();
    venda.origem = QStringLiteral("0");
    venda.codigo.reset();
    // The ledger draws the number itself and returns it, which is the only way for the caller to
    // learn it.
    venda.codigoProprio = true;
    const int primeiro = lancar(venda);
    {
        Transacao t(m.db());
        EXPECT_EQ(ExcluirDaOrigem(m.db(), QStringLiteral("0"), primeiro), 1);
        t.commit();
    }
    // The next line goes to the other book and still gets the following number, although the first
    // one's line is deleted: the numbers come from one count for both books, not from the highest
    // code stored.
    venda.livro = Livro::ContaCorrente;
    EXPECT_EQ(lancar(venda), primeiro + 1);
}

TEST_F(LivroTest, TwoWorkstationsPostingOnOneDayGetConsecutiveSequences)
{
    Lancamento l = linha();
    l.codigo = 8;
    // The other station takes sequence 1 with code 7. This one doesn't see that line, finds 1
    // taken when it writes, and moves on to 2; its second line follows with 3. The codes in
    // "1:7,2:8,3:8" tell whose line got which number.
    DuasEstacoes(linha(), {l, l});
    EXPECT_EQ(m.ler(QStringLiteral("select list(CX_SEQ || ':' || CX_CODIGO) from (select CX_SEQ, CX_CODIGO from CAIXA order by CX_SEQ)"))
                  .toString(),
              "1:7,2:8,3:8");
}

// A bank line is inserted from its account's row: a sequence the other
// workstation took still fails as a taken key and the next one is tried, not
// read as an account the book refuses.
TEST_F(LivroTest, ABankLineWhoseSequenceWasTakenTakesTheNext)
{
    Lancamento daOutra = linha(Livro::ContaCorrente);
    daOutra.conta = 1;
    Lancamento minha = daOutra;
    // Different accounts show that the sequence is shared by the whole bank book of a day, and
    // that the line keeps its own account when it is tried again.
    minha.conta = 2;
    DuasEstacoes(daOutra, {minha});
    // Each part is sequence, account and value: the retried line has moved from 1 to 2 and has
    // lost neither account 2 nor its amount.
    EXPECT_EQ(m.ler(QStringLiteral("select list(CC_SEQ || ':' || CC_COBRANCA || ':' || CC_VALOR) from "
                                   "(select CC_SEQ, CC_COBRANCA, CC_VALOR from CONTACORRENTE order by CC_SEQ)"))
                  .toString(),
              "1:1:1234.56,2:2:1234.56");
}

TEST_F(LivroTest, LinesFollowTheCallersTransaction)
{
    {
        // One posting in each book, both undone by the caller's rollback: the ledger commits
        // nothing on its own.
        Transacao t(m.db());
        Lancar(m.db(), linha());
        Lancar(m.db(), linha(Livro::ContaCorrente));
        t.rollback();
    }
    EXPECT_EQ(contar("CAIXA") + contar("CONTACORRENTE"), 0);

    // A line the engine refuses throws; the caller's own writes stay its choice.
    m.executar(QStringLiteral("create exception E_CAIXA 'caixa fechado'"));
    m.executar(QStringLiteral("create trigger T_CAIXA for CAIXA before insert as begin exception E_CAIXA; end"));
    Transacao t(m.db());
    // Written by the caller in the same transaction. After the failed posting the commit still
    // keeps it, so the ledger must not roll back what it did not write.
    m.executar(QStringLiteral("insert into CONTACORRENTE (CC_DATA, CC_SEQ) values ('2025-03-10', 1)"));
    EXPECT_THROW(Lancar(m.db(), linha()), ErroBanco);
    t.commit();
    EXPECT_EQ(contar("CAIXA"), 0);
    EXPECT_EQ(contar("CONTACORRENTE"), 1);
}

TEST_F(LivroTest, AReversalGoesToEachBookWhereTheOriginIsPostedDatedToday)
{
    RelogioTeste relogio(QDate(2025, 6, 2));
    // Origin A with code 7 stands in both books, B with code 8 in cash only. Today's cash line
    // with sequence 3 makes the counter-line the fourth of the day. The bank posting is on account
    // 1, not on the default 2, so that the account taken can be told apart.
    for (const char *sql : {"insert into CAIXA (CX_DATA, CX_SEQ, CX_RECLOCPRO, CX_CODIGO, CX_TIPO) values ('2025-05-10', 1, 'A', 7, 'E')",
                            "insert into CAIXA (CX_DATA, CX_SEQ, CX_RECLOCPRO, CX_CODIGO) values ('2025-06-02', 3, '0', 99)",
                            "insert into CONTACORRENTE (CC_DATA, CC_SEQ, CC_RECLOCPRO, CC_CODIGO, CC_COBRANCA) values ('2025-05-10', 1, 'A', 7, 1)",
                            "insert into CAIXA (CX_DATA, CX_SEQ, CX_RECLOCPRO, CX_CODIGO) values ('2025-05-10', 2, 'B', 8)"})
        m.executar(QString::fromLatin1(sql));
    Estorno e{QStringLiteral("A"), 7, QStringLiteral("S"), *Currency::parseSql("150.00"), QStringLiteral("ESTORNO Conserto do portão"),
              QStringLiteral("loc12lanc7-documento-longo")};
    Transacao t(m.db());
    // The result counts the counter-lines written, here one in cash and one in the bank book. The
    // caller does not name the books; they follow from where the origin is found.
    EXPECT_EQ(Estornar(m.db(), e), 2);
    t.commit();
    SqlQuery q(m.db());
    q.setSql(QStringLiteral("select CX_SEQ, CX_TIPO, CX_VALOR, CX_HISTORICO, CX_DOCUMENTO, CX_RECLOCPRO from CAIXA "
                            "where CX_DATA = '2025-06-02' and CX_CODIGO = 7"));
    q.open();
    ASSERT_FALSE(q.eof());
    // The day's last sequence is 3, so this is 4, dated today although the posting is of 10 May.
    // The document is cut to 15 characters, as in an ordinary posting.
    EXPECT_EQ(q.asInteger("CX_SEQ"), 4);
    EXPECT_EQ(q.asString("CX_TIPO"), "S");
    EXPECT_EQ(q.asCurrency("CX_VALOR").toSql(), "150.00");
    EXPECT_EQ(q.asString("CX_HISTORICO"), QStringLiteral("ESTORNO Conserto do portão"));
    EXPECT_EQ(q.asString("CX_DOCUMENTO"), "loc12lanc7-docu");
    EXPECT_EQ(q.asString("CX_RECLOCPRO"), "A");
    EXPECT_EQ(m.ler(QStringLiteral("select CC_COBRANCA from CONTACORRENTE where CC_DATA = '2025-06-02' and CC_CODIGO = 7 and CC_TIPO = 'S'"))
                  .toInt(),
              1)
        << "the bank account of the posting";

    Transacao outra(m.db());
    // Nothing is posted under A with code 9, so no line is written and the result is 0, not an
    // exception. Callers that need a reversal must look at the count.
    e.codigo = 9;
    EXPECT_EQ(Estornar(m.db(), e), 0) << "an origin posted nowhere";
    e.codigo = 8;
    e.origem = QStringLiteral("B");
    // The posting is still found by code 8, but its counter-line is stored with a null code, which
    // is what the count below looks for.
    e.semCodigo = true;
    EXPECT_EQ(Estornar(m.db(), e), 1);
    outra.commit();
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from CAIXA where CX_RECLOCPRO = 'B' and CX_CODIGO is null")).toInt(), 1)
        << "a counter-line that carries the kind alone";

    // The counter-line of a posting below zero (a receipt whose deductions
    // passed what it received) moves the money the other way, in either
    // direction.
    for (const auto &[tipo, valor, esperado] : {std::tuple{"E", "40.00", "S 40.00"}, std::tuple{"S", "41.00", "E 41.00"}}) {
        // A value of -40.00 with direction "E" must become "S 40.00", and -41.00 with "S" becomes
        // "E 41.00": the sign turns the direction and the amount is stored positive, since the
        // ledger refuses lines below zero. The two amounts differ so that each select finds its
        // own line among those of origin B.
        Transacao negativa(m.db());
        e.tipo = QString::fromLatin1(tipo);
        e.valor = -*Currency::parseSql(QString::fromLatin1(valor));
        EXPECT_EQ(Estornar(m.db(), e), 1);
        negativa.commit();
        EXPECT_EQ(m.ler(QStringLiteral("select list(CX_TIPO || ' ' || CX_VALOR) from CAIXA where CX_RECLOCPRO = 'B' and CX_DATA = '2025-06-02' "
                                       "and CX_VALOR = %1").arg(QLatin1String(valor)))
                      .toString(),
                  QString::fromLatin1(esperado));
    }
}

TEST_F(LivroTest, DeletionByOriginLeavesAnotherOriginsLineOfTheSameNumber)
{
    // Code 5 is used by three origins, so a deletion that went by the number alone would take the
    // wrong lines. Origin L has two cash lines, of the 10th and the 11th, to show which one goes.
    for (const char *sql : {"insert into CAIXA (CX_DATA, CX_SEQ, CX_RECLOCPRO, CX_CODIGO) values ('2025-03-10', 1, '0', 5)",
                            "insert into CAIXA (CX_DATA, CX_SEQ, CX_RECLOCPRO, CX_CODIGO) values ('2025-03-10', 2, 'L', 5)",
                            "insert into CAIXA (CX_DATA, CX_SEQ, CX_RECLOCPRO, CX_CODIGO) values ('2025-03-11', 1, 'L', 5)",
                            "insert into CONTACORRENTE (CC_DATA, CC_SEQ, CC_RECLOCPRO, CC_CODIGO) values ('2025-03-12', 1, 'L', 5)",
                            "insert into CONTACORRENTE (CC_DATA, CC_SEQ, CC_RECLOCPRO, CC_CODIGO) values ('2025-03-12', 2, 'P', 5)"})
        m.executar(QString::fromLatin1(sql));
    Transacao t(m.db());
    // One call takes at most one line from each book, the earliest: cash loses the line of the
    // 10th and keeps that of the 11th, and the bank book loses its single L line.
    EXPECT_EQ(ExcluirDaOrigem(m.db(), QStringLiteral("L"), 5), 2) << "the first line in each book";
    // Limited to cash, the call finds nothing, because the line of origin P is in the bank book,
    // where it has to remain.
    EXPECT_EQ(ExcluirDaOrigem(m.db(), QStringLiteral("P"), 5, Livro::Caixa), 0);
    t.commit();
    EXPECT_EQ(m.ler(QStringLiteral("select list(CX_RECLOCPRO || CX_DATA) from (select * from CAIXA order by CX_DATA, CX_SEQ)")).toString(),
              "02025-03-10,L2025-03-11");
    EXPECT_EQ(m.ler(QStringLiteral("select list(CC_RECLOCPRO) from CONTACORRENTE")).toString(), "P");
    // A line of origin 0 with code 5 is still there, so the refusal is not for want of one: t has
    // committed, and the object being in scope does not mean that a transaction is open.
    EXPECT_THROW(ExcluirDaOrigem(m.db(), QStringLiteral("0"), 5), LancamentoRecusado) << "outside a transaction";
}

TEST_F(LivroTest, TheBookChainsFollowTheLedgersRules)
{
    // The chain is the way the screens write to the bank book, with append and post instead of
    // Lancar, and it must meet the same rules.
    Cadeia &conta = m.dm.cds_contacorrente;
    conta.open();
    conta.append();
    conta.field(QStringLiteral("CC_COBRANCA")).setValue(3);
    conta.field(QStringLiteral("CC_VALOR")).setValue(QVariant::fromValue(Currency::fromCents(1000)));
    try {
        conta.post();
        ADD_FAILURE() << "posted to a collection account";
    } catch (const std::exception &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("A conta bancária 3 não existe ou não recebe lançamentos."));
    }
    // The refused record is still pending in the chain, so it is enough to clear the account and
    // post again; an empty account then falls to the default, as it does in a direct posting.
    conta.field(QStringLiteral("CC_COBRANCA")).clear();
    conta.post();
    EXPECT_EQ(m.ler(QStringLiteral("select CC_COBRANCA from CONTACORRENTE")).toInt(), 2) << "the default account";
    Lancamento l = linha(Livro::ContaCorrente);
    // The date is read from the chain's record, because this test does not fix the clock and the
    // chain fills in the day itself. Only on the same day can the two lines show one shared
    // numbering.
    l.data = conta.field(QStringLiteral("CC_DATA")).asDate();
    EXPECT_EQ(lancar(l), 7);
    EXPECT_EQ(m.ler(QStringLiteral("select max(CC_SEQ) from CONTACORRENTE")).toInt(), 2) << "one day sequence";
}

// A correction by hand changes the line's own values inside the caller's
// transaction and keeps its key and origin; the line as stored (its date,
// its origin, whether it is still there) decides whether it may change.
TEST_F(LivroTest, ACorrectionKeepsTheLinesKeyAndOriginAndFollowsTheStoredLine)
{
    RelogioTeste relogio(QDate(2025, 3, 10));
    // The line to be corrected: origin A, code 12, account 1, first in the bank book that day. The
    // cash line posted after it has origin L and serves the first refusal below.
    Lancamento livre = linha(Livro::ContaCorrente);
    livre.origem = QStringLiteral("A");
    livre.codigo = 12;
    livre.conta = 1;
    lancar(livre);
    lancar(linha());
    Lancamento correcao = livre;
    correcao.tipo = QStringLiteral("S");
    correcao.valor = *Currency::parseSql("99.90");
    correcao.historico = QStringLiteral("CORRIGIDO");
    correcao.conta = 2;
    // Origin and code are changed as well, to prove that the correction ignores them.
    correcao.origem = QStringLiteral("R");
    correcao.codigo = 99;
    EXPECT_THROW(Alterar(m.db(), correcao, 1), LancamentoRecusado) << "outside a transaction";
    {
        Transacao t(m.db());
        // Book, date and sequence together find the stored line; the sequence is passed apart
        // because the line's values do not hold it.
        Alterar(m.db(), correcao, 1);
        t.commit();
    }
    // Direction, value, description and account are the corrected ones, while "A 12" at the end is
    // still what was stored, not the "R 99" that was passed.
    EXPECT_EQ(m.ler(QStringLiteral("select CC_DATA || ' ' || CC_SEQ || ' ' || CC_TIPO || ' ' || CC_VALOR || ' ' || CC_HISTORICO || ' ' "
                                   "|| CC_COBRANCA || ' ' || CC_RECLOCPRO || ' ' || CC_CODIGO from CONTACORRENTE"))
                  .toString(),
              QStringLiteral("2025-03-10 1 S 99.90 CORRIGIDO 2 A 12"));

    Lancamento negativa = correcao;
    // The value is zero here, which the ledger refuses in a correction just as in a new line.
    negativa.valor = Currency();
    // Each case brings its own "today", so it is refused for one reason only. The line of the 10th
    // is tried on the 11th, and sequence 5 does not exist on that day. The first case is refused
    // for the origin found in the stored cash line, although its date is right.
    const struct
    {
        const char *caso;
        Lancamento l;
        int sequencia;
        QDate hoje;
        const char *mensagem;
    } casos[] = {
        {"an operation's line", linha(), 1, QDate(2025, 3, 10),
         "Este lançamento é da quitação de um recibo de locatário e não pode ser alterado aqui: estorne ou exclua a operação que o gerou."},
        {"another day's line", correcao, 1, QDate(2025, 3, 11), "Desculpe, permitido apenas alteração em lançamentos da data atual!"},
        {"a line gone", correcao, 5, QDate(2025, 3, 10), "Este lançamento não existe mais: outro usuário o excluiu."},
        {"a value the ledger refuses", negativa, 1, QDate(2025, 3, 10), "O valor do lançamento não pode ser zero."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Set again for each case, so the 11th of the second case does not reach the following
        // ones.
        relogio.definir(QDateTime(c.hoje, QTime(10, 30)));
        Transacao t(m.db());
        try {
            Alterar(m.db(), c.l, c.sequencia);
            ADD_FAILURE() << "changed";
        } catch (const LancamentoRecusado &e) {
            EXPECT_EQ(e.mensagem(), QString::fromUtf8(c.mensagem));
        }
        // Committed despite the refusal, so that a value changed too early would be stored and the
        // two selects below would show it: cash must still hold 1234.56, and the bank line the
        // 99.90 of the correction that was accepted.
        t.commit();
    }
    EXPECT_EQ(m.ler(QStringLiteral("select cast(CX_VALOR as varchar(20)) from CAIXA")).toString(), QStringLiteral("1234.56"));
    EXPECT_EQ(m.ler(QStringLiteral("select cast(CC_VALOR as varchar(20)) from CONTACORRENTE")).toString(), QStringLiteral("99.90"));
}
