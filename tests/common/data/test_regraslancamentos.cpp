// The entry rules every writer calls: pass-on links, the instalment a
// schedule yields in a month, and keys taken inside a save that meets
// another workstation's.
#include "DataModuloTeste.h"
#include "common/data/RegrasLancamentos.h"
#include "platform/data/Conexao.h"
#include "platform/data/ErroBanco.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace regraslancamentos_teste {

// Wraps a literal as a text value of a record. Reading it as UTF-8 keeps the accent of
// "Condomínio" whole.
QVariant texto(const char *t)
{
    return QString::fromUtf8(t);
}

} // namespace regraslancamentos_teste
using namespace regraslancamentos_teste;

TEST(RegrasLancamentos, ScheduleYieldsOneNumberedInstalmentPerMonthOfItsRun)
{
    // The schedule is read from a record's fields by name: three instalments from 11/24, the first
    // due on the 30th, with numbering switched on.
    LancamentoProgramado p = LancamentoProgramado::DoRegistro({{"LLP_MESANOINI", texto("11/24")},
                                                               {"LLP_QUANTPARC", 3},
                                                               {"LLP_VENCIMENTO", QDate(2024, 11, 30)},
                                                               {"LLP_VALOR", texto("80.50")},
                                                               {"LLP_DESCRICAO", texto("Condomínio")},
                                                               {"LLP_CONTRPARC", texto("S")}});
    struct Caso { const char *mes; int numero; QDate vencimento; const char *descricao; };
    // The number is the distance in months from the first one plus 1, counted across the year:
    // 01/25 is two months after 11/24, so it is instalment 3. The months 10/24 and 02/25 fall
    // outside 1 to 3 and yield nothing, as does a month that cannot be read. Number 0 marks those
    // cases.
    const Caso casos[] = {
        {"10/24", 0, {}, nullptr},
        {"11/24", 1, {2024, 11, 30}, "Condomínio - Parcela 1/3"},
        {"12/24", 2, {2024, 12, 30}, "Condomínio - Parcela 2/3"},
        {"01/25", 3, {2025, 1, 30}, "Condomínio - Parcela 3/3"},
        {"02/25", 0, {}, nullptr},
        {"xx/25", 0, {}, nullptr},
    };
    for (const Caso &c : casos) {
        const auto parcela = ParcelaProgramada(p, QString::fromLatin1(c.mes));
        // The test must stop if this fails, because the lines below read the instalment.
        ASSERT_EQ(parcela.has_value(), c.numero > 0) << c.mes;
        if (!parcela)
            continue;
        EXPECT_EQ(parcela->numero, c.numero);
        EXPECT_EQ(parcela->total, 3);
        EXPECT_EQ(parcela->vencimento, c.vencimento) << c.mes;
        EXPECT_EQ(parcela->descricao, QString::fromUtf8(c.descricao));
        EXPECT_EQ(parcela->valor.toSql(), "80.50");
    }

    // A run begun on the 31st falls on each shorter month's last day; unnumbered, the text is the description.
    p = {QStringLiteral("01/24"), 4, QDate(2024, 1, 31), Currency::fromInt(10), QStringLiteral("Taxa"), false};
    EXPECT_EQ(ParcelaProgramada(p, QStringLiteral("02/24"))->vencimento, QDate(2024, 2, 29));
    EXPECT_EQ(ParcelaProgramada(p, QStringLiteral("04/24"))->vencimento, QDate(2024, 4, 30));
    // March returns to the 31st: the date comes from the first due date, not from the 29th reached
    // in February.
    EXPECT_EQ(ParcelaProgramada(p, QStringLiteral("03/24"))->vencimento, QDate(2024, 3, 31));
    EXPECT_EQ(ParcelaProgramada(p, QStringLiteral("03/24"))->descricao, QStringLiteral("Taxa"));
}

TEST(RegrasLancamentos, PassOnLinksStartAtOneAndAreNeverHandedOutTwice)
{
    DataModuloTeste m;
    // A null counter and a counter at 0 both mean that no link was given yet, so the first is 1 in
    // either case.
    m.executar(QStringLiteral("update CONFIGURACOES set CF_CODLANCREPASSE = null"));
    EXPECT_EQ(NovoCodigoRepasse(m.db()), 1);
    m.executar(QStringLiteral("update CONFIGURACOES set CF_CODLANCREPASSE = 0"));
    EXPECT_EQ(NovoCodigoRepasse(m.db()), 1);
    // The previous call stored its advance, so asking again without saving an entry still gives a
    // new number.
    EXPECT_EQ(NovoCodigoRepasse(m.db()), 2);
}

namespace regraslancamentos_teste {

// The member m plays this station and a second connection to the same database file plays the
// other. Two connections are needed because each must hold a transaction that the other cannot see
// into.
class DuasEstacoesTest : public ::testing::Test
{
protected:
    // The caller must close the connection under the same name once its handles are gone.
    QSqlDatabase outraEstacao(const QString &nome) const
    {
        DadosConexao dados;
        dados.banco = m.inst.caminhoBanco();
        return Conexao::Abrir(nome, dados);
    }

    // Inserts an entry under a key chosen by the caller, so a test can cause a duplicate on
    // purpose. An empty variant stores no pass-on link.
    static void gravarLancLoc(const QSqlDatabase &db, int codigo, const QVariant &repasse)
    {
        SqlQuery q(db);
        q.setSql(QStringLiteral("insert into LANCLOC (LL_CODIGO, LL_DESCRICAO, LL_CODLANCREPASSE) values (:C, 'x', :R)"));
        q.setParam(QStringLiteral("C"), codigo);
        q.setParam(QStringLiteral("R"), repasse);
        q.execSql();
    }

    // Another workstation saves an entry (with a pass-on link when asked)
    // while this one holds its save open a moment, then commits it.
    std::pair<int, int> outraGravaDuranteMinhaGravacao(bool comRepasse)
    {
        // Until the commit below, the other station cannot see this entry or the advanced counter,
        // and so works out the same numbers.
        Transacao minha(m.db());
        gravarLancLoc(m.db(), ChaveLancLoc(m.db()), comRepasse ? QVariant(NovoCodigoRepasse(m.db())) : QVariant());
        std::pair<int, int> gravado;
        std::thread outra([&] {
            {
                QSqlDatabase db = outraEstacao(QStringLiteral("outra_estacao"));
                // The keys are read inside the function because a save that meets a taken key is
                // run again from its start; read outside, the same key would be tried once more.
                // The pair keeps the values of the last run.
                GravarComChaves(db, [&] {
                    gravado.first = ChaveLancLoc(db);
                    gravado.second = comRepasse ? NovoCodigoRepasse(db) : 0;
                    gravarLancLoc(db, gravado.first, comRepasse ? QVariant(gravado.second) : QVariant());
                });
            }
            // The inner block has already destroyed the connection's handle, which must happen
            // before it is closed.
            Conexao::Fechar(QStringLiteral("outra_estacao"));
        });
        // Gives the other station time to read its key and reach the row or counter held here,
        // before the commit lets it go on.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        minha.commit();
        // The thread writes the returned pair, so it must have ended before the pair is read.
        outra.join();
        return gravado;
    }

    DataModuloTeste m;
};

} // namespace regraslancamentos_teste
using namespace regraslancamentos_teste;

TEST_F(DuasEstacoesTest, SavingAtOnceGivesDistinctKeysAndLinks)
{
    // Both stations first take key 1; this one commits it and the other ends with 2. No link was
    // asked for, hence the 0.
    EXPECT_EQ(outraGravaDuranteMinhaGravacao(false), std::make_pair(2, 0)) << "the duplicate key is taken anew";
    // Keys follow the highest code in the table, so emptying it makes the second round start from
    // 1 again.
    m.executar(QStringLiteral("delete from LANCLOC"));
    EXPECT_EQ(outraGravaDuranteMinhaGravacao(true), std::make_pair(2, 2)) << "the counter met is advanced anew";
    // The links are listed in order to show that both entries were stored, each with its own.
    EXPECT_EQ(m.ler(QStringLiteral("select list(LL_CODLANCREPASSE) from (select LL_CODLANCREPASSE from LANCLOC order by 1)")).toString(),
              QStringLiteral("1,2"));
}

TEST_F(DuasEstacoesTest, ARefusedSaveLeavesNothingOfItself)
{
    EXPECT_THROW(GravarComChaves(m.db(),
                                 [&] {
                                     // This entry is accepted with key 1 and link 1, so there is
                                     // something to take back when the next line fails.
                                     gravarLancLoc(m.db(), ChaveLancLoc(m.db()), NovoCodigoRepasse(m.db()));
                                     // Key 1 was just used in the same save, so the insert fails
                                     // on each run, and the error reaches the caller instead of
                                     // being cured by a new try.
                                     gravarLancLoc(m.db(), 1, {});
                                 }),
                 ErroBanco);
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from LANCLOC")).toInt(), 0);
    EXPECT_EQ(NovoCodigoRepasse(m.db()), 1) << "the refused save's link went back with it";
}

TEST(RegrasLancamentos, KeysCountTheCodesCopiedIntoReceiptItems)
{
    DataModuloTeste m;
    EXPECT_EQ(ChaveLancLoc(m.db()), 1);
    EXPECT_EQ(ChaveLancPro(m.db()), 1);
    EXPECT_EQ(ChaveLancPrg(m.db()), 1);
    // The highest code counts even when only a receipt item holds it. The owner entry key passes
    // over 40 to 56 because an item carries 55 in DRP_LANCLOC, and the programmed key takes the
    // larger of 9 and 12 from the two item tables, giving 13.
    for (const char *sql : {"insert into RECIBPRO (RP_CODIGO) values (1)", "insert into RECIBLOC (RL_CODIGO) values (1)",
                            "insert into LANCPRO (LP_CODIGO) values (40)", "insert into LANCLOC (LL_CODIGO) values (7)",
                            "insert into DREPRO (DRP_RECIBO, DRP_ITEM, DRP_LANCLOC, DRP_LANCPRG) values (1, 1, 55, 9)",
                            "insert into DRELOC (DRL_RECIBO, DRL_ITEM, DRL_LANCPRG) values (1, 1, 12)"})
        m.executar(QString::fromLatin1(sql));
    EXPECT_EQ(ChaveLancPro(m.db()), 56);
    EXPECT_EQ(ChaveLancPrg(m.db()), 13);
    // The 55 in the owner's receipt item does not count for this key, which follows the 7 in its
    // own table.
    EXPECT_EQ(ChaveLancLoc(m.db()), 8);
}

TEST(RegrasLancamentos, NewEntriesDeriveTheirLink)
{
    using Mapa = QVariantMap;
    const auto S = [](const char *t) { return QVariant(QString::fromLatin1(t)); };
    // Each rule changes the record in place, so a case pairs the fields before with those that
    // matter after.
    struct Caso
    {
        void (*regra)(QVariantMap &);
        Mapa antes;
        Mapa esperado;
    };
    // A payable or pass-on link decides the destination, whatever the record said before: link 7
    // turns a tenant entry to the owner, and payable 12 turns it to the supplier. For owner
    // entries without either, a credit goes to the agency and a debit has no destination. For
    // programmed entries marked to be passed on, LLP_LOCPROP chooses the other side: "P" gives the
    // tenant and "L" the owner. A destination of owner with the mark "N" corrects the mark to "S".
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
    int n = 0;
    for (const Caso &c : casos) {
        // The rule works on a copy, since the table is constant.
        QVariantMap l = c.antes;
        c.regra(l);
        // Only the fields named in the case are checked. They are compared as text, so the number
        // -1 needs no particular type, and an expected null matches a field that is empty or
        // absent.
        for (auto it = c.esperado.begin(); it != c.esperado.end(); ++it)
            EXPECT_EQ(l.value(it.key()).toString(), it.value().toString()) << "case " << n << " " << it.key().toStdString();
        ++n;
    }
}
