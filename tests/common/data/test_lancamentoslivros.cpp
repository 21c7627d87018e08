// Cash-book and bank-account lines written by other operations, and the
// key and derived-column rules of entries.
#include "DataModuloTeste.h"
#include "RelogioTeste.h"
#include "common/data/LancamentosLivros.h"
#include "common/data/RegrasLancamentos.h"
#include "platform/data/Conexao.h"
#include "platform/data/ErroBanco.h"

#include <gtest/gtest.h>

namespace {

// A valid line for the tests to vary. It sets neither agency nor billing account, and the tests
// rely on that: the agency must then be stored as null and the bank line must go to the default
// account.
LancamentoLivro linha(const QDate &data, const char *historico = "Venda.1 - p/ Imobiliária")
{
    LancamentoLivro l;
    l.data = data;
    l.documento = QStringLiteral("V.1/Cor.");
    l.tipo = QStringLiteral("E");
    l.valor = *Currency::parseSql("1234.56");
    l.historico = QString::fromUtf8(historico);
    l.recLocPro = QStringLiteral("0");
    return l;
}

} // namespace

// The two numbers count differently: the sequence restarts with each date, the code runs on
// through the whole table. With (2025-03-10, sequence 4, code 90) already there, a line of the
// same day gets sequence 5 and code 91, and one of the next day gets sequence 1 and code 92.
TEST(LancamentosLivros, LinesTakeTheDaySequenceAndTheNextCode)
{
    DataModuloTeste m;
    const QDate dia(2025, 3, 10);
    m.executar(QStringLiteral("insert into CAIXA (CX_DATA, CX_SEQ, CX_CODIGO) values ('2025-03-10', 4, 90)"));
    // Both texts are longer than what the book keeps. The history has 76 characters and is cut to
    // 51, the last of them the blank after "que"; the document has 18 and is cut to 15,
    // "V.12/Cor.123456".
    LancamentoLivro l = linha(dia, "Venda.12 - Corretor com um nome muito comprido que passa da largura do livro");
    l.documento = QStringLiteral("V.12/Cor.123456789");
    l.agencia = QStringLiteral("3");
    EXPECT_EQ(InserirLancamentoCaixa(m.db(), l), 91);
    EXPECT_EQ(InserirLancamentoCaixa(m.db(), linha(dia.addDays(1))), 92);

    SqlQuery q(m.db());
    // Codes above 90 leave out the row inserted by hand, and the order by code gives the lines as
    // they were written, 91 and then 92.
    q.setSql(QStringLiteral("select CX_DATA, CX_SEQ, CX_DOCUMENTO, CX_TIPO, CX_VALOR, CX_HISTORICO, CX_AGENCIA, CX_RECLOCPRO "
                            "from CAIXA where CX_CODIGO > 90 order by CX_CODIGO"));
    q.open();
    EXPECT_EQ(q.asInteger("CX_SEQ"), 5);
    EXPECT_EQ(q.asString("CX_DOCUMENTO"), "V.12/Cor.123456");
    EXPECT_EQ(q.asString("CX_HISTORICO").size(), 51);
    EXPECT_EQ(q.asCurrency("CX_VALOR").toSql(), "1234.56");
    EXPECT_EQ(q.asInteger("CX_AGENCIA"), 3);
    q.next();
    EXPECT_EQ(q.asDate("CX_DATA"), dia.addDays(1));
    EXPECT_EQ(q.asInteger("CX_SEQ"), 1);
    EXPECT_TRUE(q.value("CX_AGENCIA").isNull());
}

TEST(LancamentosLivros, BankLinesGoToTheChosenOrTheDefaultAccount)
{
    DataModuloTeste m;
    m.executar(QStringLiteral("insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_CONTAPADRAO) values (1, 'N')"));
    m.executar(QStringLiteral("insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_CONTAPADRAO) values (2, 'S')"));
    LancamentoLivro l = linha(QDate(2025, 3, 10));
    // No account is set yet, so the line goes to account 2, the one marked 'S'. The same line is
    // then sent again with account 1 chosen.
    const int padrao = InserirLancamentoContaCorrente(m.db(), l);
    l.contaCobranca = 1;
    const int escolhida = InserirLancamentoContaCorrente(m.db(), l);
    EXPECT_EQ(m.ler(QStringLiteral("select CC_COBRANCA from CONTACORRENTE where CC_CODIGO = %1").arg(padrao)).toInt(), 2);
    EXPECT_EQ(m.ler(QStringLiteral("select CC_COBRANCA from CONTACORRENTE where CC_CODIGO = %1").arg(escolhida)).toInt(), 1);
    // The first line went to account 2 and this one to account 1, yet it gets sequence 2: the
    // daily sequence is shared by all accounts.
    EXPECT_EQ(m.ler(QStringLiteral("select CC_SEQ from CONTACORRENTE where CC_CODIGO = %1").arg(escolhida)).toInt(), 2);

    // A null or blank code means there is no line to remove. Both calls must leave the two lines
    // in place and must not throw.
    ExcluirLancamentoContaCorrente(m.db(), QVariant());
    ExcluirLancamentoContaCorrente(m.db(), QStringLiteral(" "));
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from CONTACORRENTE")).toInt(), 2);
    ExcluirLancamentoContaCorrente(m.db(), padrao);
    // list() joins the codes left with commas, so equality with a single code shows both that one
    // line remains and which one it is.
    EXPECT_EQ(m.ler(QStringLiteral("select list(CC_CODIGO) from CONTACORRENTE")).toString(), QString::number(escolhida));
}

// The insert must not commit on its own. It takes part in the transaction opened by the caller, so
// a rollback there removes the line too.
TEST(LancamentosLivros, LinesFollowTheCallersTransaction)
{
    DataModuloTeste m;
    {
        Transacao t(m.db());
        InserirLancamentoCaixa(m.db(), linha(QDate(2025, 3, 10)));
        t.rollback();
    }
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from CAIXA")).toInt(), 0);

    // A refused line throws and leaves nothing, the caller's own writes stay its choice.
    m.executar(QStringLiteral("create exception E_CAIXA 'caixa fechado'"));
    // Makes the engine itself refuse each new CAIXA row, so the error comes out of the insert
    // proper and not from a check made before it.
    m.executar(QStringLiteral("create trigger T_CAIXA for CAIXA before insert as begin exception E_CAIXA; end"));
    Transacao t(m.db());
    EXPECT_THROW(InserirLancamentoCaixa(m.db(), linha(QDate(2025, 3, 10))), ErroBanco);
    // The refusal has not ended the caller's transaction: it can still be committed, and the count
    // below shows that no part of the line went with it.
    t.commit();
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from CAIXA")).toInt(), 0);
}

TEST(LancamentosLivros, AReversalGoesToEachBookWhereTheEntryIsPostedDatedToday)
{
    DataModuloTeste m;
    // Fixes today at 2025-06-02, the date that the reversal lines are expected to carry.
    RelogioTeste relogio(QDate(2025, 6, 2));
    // Entry A/7 is posted in both books, so two reversals are expected. Row 99 already holds
    // sequence 3 of the fixed day, which makes the cash reversal number 4. Entry B/8 is another
    // posting, which must get no reversal.
    for (const char *sql : {"insert into CAIXA (CX_DATA, CX_SEQ, CX_RECLOCPRO, CX_CODIGO, CX_TIPO) values ('2025-05-10', 1, 'A', 7, 'E')",
                            "insert into CAIXA (CX_DATA, CX_SEQ, CX_RECLOCPRO, CX_CODIGO) values ('2025-06-02', 3, '0', 99)",
                            "insert into CONTACORRENTE (CC_DATA, CC_SEQ, CC_RECLOCPRO, CC_CODIGO, CC_COBRANCA) values ('2025-05-10', 1, 'A', 7, 4)",
                            "insert into CAIXA (CX_DATA, CX_SEQ, CX_RECLOCPRO, CX_CODIGO) values ('2025-05-10', 2, 'B', 8)"})
        m.executar(QString::fromLatin1(sql));
    EstornoLancamento e{QStringLiteral("A"), 7, QStringLiteral("S"), *Currency::parseSql("150.00"),
                        QStringLiteral("ESTORNO Conserto do portão"), QStringLiteral("loc12lanc7-documento-longo")};
    Transacao t(m.db());
    EXPECT_EQ(EstornarLancamento(m.db(), e), 2);
    t.commit();
    SqlQuery q(m.db());
    // Found by code 7 because a reversal keeps the code of its entry; an ordinary new line would
    // have been numbered above 99. The amount is the 150.00 passed in, as the posted rows have
    // none, and the document is cut to 15 characters, "loc12lanc7-docu".
    q.setSql(QStringLiteral("select CX_DATA, CX_SEQ, CX_TIPO, CX_VALOR, CX_HISTORICO, CX_DOCUMENTO, CX_RECLOCPRO, CX_CODIGO from CAIXA "
                            "where CX_DATA = '2025-06-02' and CX_CODIGO = 7"));
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.asInteger("CX_SEQ"), 4);
    EXPECT_EQ(q.asString("CX_TIPO"), "S");
    EXPECT_EQ(q.asCurrency("CX_VALOR").toSql(), "150.00");
    EXPECT_EQ(q.asString("CX_HISTORICO"), QStringLiteral("ESTORNO Conserto do portão"));
    EXPECT_EQ(q.asString("CX_DOCUMENTO"), "loc12lanc7-docu");
    EXPECT_EQ(q.asString("CX_RECLOCPRO"), "A");
    EXPECT_EQ(m.ler(QStringLiteral("select CC_COBRANCA from CONTACORRENTE where CC_DATA = '2025-06-02' and CC_CODIGO = 7 and CC_TIPO = 'S'"))
                  .toInt(), 4) << "the bank account of the posting";

    // With no posting of A/9 in either book nothing is written and the result is 0. The count of 4
    // is the three CAIXA rows inserted at the start plus the one reversal made before.
    e.codigo = 9;
    EXPECT_EQ(EstornarLancamento(m.db(), e), 0) << "an entry posted nowhere";
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from CAIXA")).toInt(), 4);
}

// With empty tables each key starts at 1. Later the key is one above the highest code found,
// receipt items included, so that a code still held by an item is not given out again.
// ChaveLancPro gives 56 from DRP_LANCLOC 55, which beats LANCPRO's 40; ChaveLancPrg gives 13 from
// the larger of 9 and 12; ChaveLancLoc gives 8 from LANCLOC's 7, so the 55 does not count there.
TEST(RegrasLancamentos, KeysCountTheCodesCopiedIntoReceiptItems)
{
    DataModuloTeste m;
    EXPECT_EQ(ChaveLancLoc(m.db()), 1);
    EXPECT_EQ(ChaveLancPro(m.db()), 1);
    EXPECT_EQ(ChaveLancPrg(m.db()), 1);
    for (const char *sql : {"insert into RECIBPRO (RP_CODIGO) values (1)", "insert into RECIBLOC (RL_CODIGO) values (1)",
                            "insert into LANCPRO (LP_CODIGO) values (40)", "insert into LANCLOC (LL_CODIGO) values (7)",
                            "insert into DREPRO (DRP_RECIBO, DRP_ITEM, DRP_LANCLOC, DRP_LANCPRG) values (1, 1, 55, 9)",
                            "insert into DRELOC (DRL_RECIBO, DRL_ITEM, DRL_LANCPRG) values (1, 1, 12)"})
        m.executar(QString::fromLatin1(sql));
    EXPECT_EQ(ChaveLancPro(m.db()), 56);
    EXPECT_EQ(ChaveLancPrg(m.db()), 13);
    EXPECT_EQ(ChaveLancLoc(m.db()), 8);
}

// The rules work on a map of column values and change it in place, without a database. Each case
// holds the rule, the values before it and the columns to check afterwards; a column left out of
// esperado is not checked.
TEST(RegrasLancamentos, NewEntriesDeriveTheirLink)
{
    using Mapa = QVariantMap;
    const auto S = [](const char *t) { return QVariant(QString::fromLatin1(t)); };
    struct Caso
    {
        void (*regra)(QVariantMap &);
        Mapa antes;
        Mapa esperado;
    };
    // The links decide over the destination that came in: a tenant entry with pass-on 7 becomes
    // PROPRIETARIO even if it arrived as IMOBILIARIA. For an owner entry without links the side
    // decides, credit giving IMOBILIARIA and debit no destination. In a programmed entry to be
    // passed on, LLP_LOCPROP 'P' gives LOCATARIO and 'L' gives PROPRIETARIO.
    const Caso casos[] = {
        // Tenant entries: a supplier without payable is marked -1 and stays a supplier;
        // pass-on 0 or empty is no pass-on.
        {DerivarNovoLancLoc, {{"LL_REPASSARPARA", S("FORNECEDOR")}}, {{"LL_REPASSARPARA", S("FORNECEDOR")}, {"LL_CONTAPAGAR", -1}}},
        {DerivarNovoLancLoc, {{"LL_REPASSARPARA", S("PROPRIETARIO")}, {"LL_CODLANCREPASSE", 0}}, {{"LL_REPASSARPARA", S("IMOBILIARIA")}}},
        {DerivarNovoLancLoc, {{"LL_REPASSARPARA", S("IMOBILIARIA")}, {"LL_CODLANCREPASSE", 7}}, {{"LL_REPASSARPARA", S("PROPRIETARIO")}}},
        {DerivarNovoLancLoc, {{"LL_REPASSARPARA", S("IMOBILIARIA")}, {"LL_CONTAPAGAR", 12}}, {{"LL_REPASSARPARA", S("FORNECEDOR")}}},
        // Owner entries, in the rule's order: a payable wins over a pass-on.
        {DerivarNovoLancPro, {{"LP_REPASSARPARA", S("IMOBILIARIA")}, {"LP_CODLANCREPASSE", 5}}, {{"LP_REPASSARPARA", S("LOCATARIO")}}},
        {DerivarNovoLancPro, {{"LP_CODLANCREPASSE", 5}, {"LP_CONTAPAGAR", 3}}, {{"LP_REPASSARPARA", S("FORNECEDOR")}}},
        {DerivarNovoLancPro, {{"LP_REPASSARPARA", S("FORNECEDOR")}}, {{"LP_REPASSARPARA", S("FORNECEDOR")}, {"LP_CONTAPAGAR", -1}}},
        {DerivarNovoLancPro, {{"LP_DEBCRED", S("C")}, {"LP_CODLANCREPASSE", 0}}, {{"LP_REPASSARPARA", S("IMOBILIARIA")}}},
        {DerivarNovoLancPro, {{"LP_DEBCRED", S("D")}}, {{"LP_REPASSARPARA", QVariant()}}},
        // Programmed entries.
        {DerivarNovoLancPrg, {{"LLP_REPASSARPARA", S("IMOBILIARIA")}, {"LLP_REPASSAR", S("S")}, {"LLP_LOCPROP", S("P")}},
         {{"LLP_REPASSARPARA", S("LOCATARIO")}}},
        {DerivarNovoLancPrg, {{"LLP_REPASSARPARA", S("IMOBILIARIA")}, {"LLP_REPASSAR", S("S")}, {"LLP_LOCPROP", S("L")}},
         {{"LLP_REPASSARPARA", S("PROPRIETARIO")}}},
        {DerivarNovoLancPrg, {{"LLP_REPASSARPARA", S("PROPRIETARIO")}, {"LLP_REPASSAR", S("N")}}, {{"LLP_REPASSAR", S("S")}}},
        {DerivarNovoLancPrg, {{"LLP_REPASSARPARA", S("FORNECEDOR")}, {"LLP_REPASSAR", S("S")}, {"LLP_LOCPROP", S("L")}},
         {{"LLP_REPASSARPARA", S("FORNECEDOR")}, {"LLP_CONTAPAGAR", -1}}},
        {DerivarNovoLancPrg, {{"LLP_REPASSARPARA", S("IMOBILIARIA")}, {"LLP_REPASSAR", S("N")}}, {{"LLP_REPASSARPARA", S("IMOBILIARIA")}}},
    };
    // Counts from zero in the order of the table, so "case 4" in a failure is the first owner
    // entry.
    int n = 0;
    for (const Caso &c : casos) {
        // Works on a copy, since the cases are constant and the rule writes into the map it is
        // given.
        QVariantMap l = c.antes;
        c.regra(l);
        // Compared as text, so -1 matches whether it is stored as a number or a string. An absent
        // key and a null both read as empty, which is how the debit case expects no destination.
        for (auto it = c.esperado.begin(); it != c.esperado.end(); ++it)
            EXPECT_EQ(l.value(it.key()).toString(), it.value().toString()) << "case " << n << " " << it.key().toStdString();
        ++n;
    }
}
