/*
 * Tests how a termination agreement is written to the tenant table LANCLOC and the owner table
 * LANCPRO of a Firebird database. gerar() builds both parcel lists through CalculoRescisao,
 * AcordoRescisao::Gravar stores them, and linhas() reads the rows back as text for comparison. The
 * tests cover the stored columns, the rollback when one row is refused, the retry when a key is
 * already taken, and the comparison of totals, which uses no database.
 */
#include "contracts/ciclo/AcordoRescisao.h"

#include "LocacaoCicloTeste.h"
#include "contracts/ciclo/CalculoRescisao.h"
#include "platform/data/ErroBanco.h"

#include <gtest/gtest.h>

using AcordoRescisao::Lancamento;

namespace acordorescisao_teste {

// Takes an amount in SQL notation, with a point for the decimals. The parse result is dereferenced
// unchecked, so pass only literals that parse.
Currency r(const char *valor) { return *Currency::parseSql(QString::fromLatin1(valor)); }

// The lists as the dialog generates them: 3 tenant parcels of 1000, and 3
// owner parcels of 900 split with co-owners 21 (25 %) and 22 (15 %).
struct Listas
{
    QList<Lancamento> locatario, proprietario;
};

// Copies the calculated parcels into the form Gravar takes, adding what the calculation doesn't
// give: type L, debit for the tenant, credit and guarantee for the owner.
Listas gerar()
{
    Listas l;
    for (const auto &p : CalculoRescisao::ParcelasLocatario(QStringLiteral("Multa d'água"), 3, r("1000"), QStringLiteral("12/16"), 5))
        l.locatario << Lancamento{QStringLiteral("L"), p.descricao, p.vencimento, p.mesRef, p.valor, QStringLiteral("D"), {}};
    // Each owner parcel yields one row per receiver. Of 900 / 3 = 300, co-owner 21 gets 75 (25 %),
    // co-owner 22 gets 45 (15 %) and the owner keeps 180. A co-owner code above 0 also sets the
    // last flag, stored as LP_DIVIDIRPART.
    for (const auto &p : CalculoRescisao::ParcelasProprietario(QStringLiteral("Multa Rescisória"), 3, r("900"), QStringLiteral("12/16"),
                                                               10, 5, {{21, r("25")}, {22, r("15")}}))
        l.proprietario << Lancamento{QStringLiteral("L"), p.descricao, p.vencimento, p.mesRef, p.valor, QStringLiteral("C"),
                                     QStringLiteral("S"), p.coproprietario, p.coproprietario > 0};
    return l;
}

// Gives one text per row, with the columns joined by '|' in select order. A null and an empty text
// look the same here, so a test that must tell them apart has to read the column itself. Queries
// need an "order by" for the comparison to be stable.
QStringList linhas(const DataModuloTeste &m, const QString &sql)
{
    SqlQuery q(m.db());
    q.setSql(sql);
    QStringList r;
    for (q.open(); !q.eof(); q.next()) {
        QStringList c;
        for (int i = 0; i < q.fieldNames().size(); ++i)
            c << (q.value(i).isNull() ? QString() : q.value(i).typeId() == QMetaType::QDate ? q.value(i).toDate().toString(QStringLiteral("dd/MM/yyyy")) : q.value(i).toString());
        r << c.join(u'|');
    }
    return r;
}

// Kept apart from the gtest fixture so that a plain TEST can build a fresh database for each case
// of a loop. The constructor leaves one row in LANCLOC and none in LANCPRO, which is what the
// counts after a failed write are compared with.
struct BancoAcordo : LocacaoCicloTeste
{
    BancoAcordo()
    {
        inserirLocacao();
        executar(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME) values (21, 'CO UM')"));
        executar(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME) values (22, 'CO DOIS')"));
        // An entry already there: the keys go on from it.
        executar(QStringLiteral("insert into LANCLOC (LL_CODIGO, LL_LOCACAO) values (40, 1)"));
    }

    // Another station takes the key of the first tenant entry in each of the
    // first `vezes` attempts (a sequence counts the attempts: it survives
    // their rollback).
    void colidirNasPrimeiras(int vezes)
    {
        // Gravar runs in the same database, so the sequence has to exist before the trigger that
        // uses it. The inserted row 'OUTRA' doesn't match the pattern, so the trigger doesn't set
        // itself off again. It takes the new key first, and the tenant entry then breaks the
        // unique key.
        executar(QStringLiteral("create sequence G_TENTATIVAS"));
        executar(QStringLiteral("create trigger T_COLIDE for LANCLOC before insert as begin "
                                "if (new.LL_DESCRICAO like '%P.1/3') then "
                                "if (gen_id(G_TENTATIVAS, 1) <= %1) then "
                                "insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_DESCRICAO) values (new.LL_CODIGO, 1, 'OUTRA'); end")
                     .arg(vezes));
    }
};

struct AcordoRescisaoBanco : ::testing::Test, BancoAcordo
{
};

} // namespace acordorescisao_teste
using namespace acordorescisao_teste;

TEST_F(AcordoRescisaoBanco, GravaCadaParcelaComAsColunasDoAcordo)
{
    // Tenant entries start at key 41, after the seeded 40, while owner entries start at 1 because
    // their table is empty. 1000 / 3 gives 333.33 twice, and the last parcel takes the remaining
    // cent: 333.34. A reference month of 12/16 falls due in the following month, January 2017.
    const Listas l = gerar();
    AcordoRescisao::Gravar(db(), 1, l.locatario, l.proprietario, false);
    EXPECT_EQ(linhas(*this, QStringLiteral("select LL_CODIGO, LL_LOCACAO, LL_TIPO, LL_DESCRICAO, LL_VENCIMENTO, LL_MESREF, LL_VALOR, "
                                           "LL_DEBCRED from LANCLOC where LL_CODIGO > 40 order by LL_CODIGO")),
              (QStringList{QStringLiteral("41|1|L|Multa d'água, P.1/3|05/01/2017|12/16|333.33|D"),
                           QStringLiteral("42|1|L|Multa d'água, P.2/3|05/02/2017|01/17|333.33|D"),
                           QStringLiteral("43|1|L|Multa d'água, P.3/3|05/03/2017|02/17|333.34|D")}));
    const QStringList pro = linhas(*this, QStringLiteral("select LP_CODIGO, LP_LOCACAO, LP_TIPO, LP_DESCRICAO, LP_VALOR, LP_VENCIMENTO, "
                                                         "LP_MESREF, LP_LANCARDIMOB, LP_DEBCRED, LP_GARANTIA, LP_COMGARANTIA, "
                                                         "LP_PARTICIPANTE, LP_DIVIDIRPART from LANCPRO order by LP_CODIGO"));
    // Three parcels for three receivers make 9 rows. The assert stops the test before the indexes
    // below could run past a shorter list.
    ASSERT_EQ(pro.size(), 9);
    // The owner's own row has no participant, hence the empty field before the final N.
    // LP_LANCARDIMOB is N because Gravar got false as its last argument.
    EXPECT_EQ(pro[0], QStringLiteral("1|1|L|Multa Rescisória, P.1/3|180|10/01/2017|12/16|N|C|1|S||N"));
    EXPECT_EQ(pro[1], QStringLiteral("2|1|L|Multa Rescisória, P.1/3|75|10/01/2017|12/16|N|C|1|S|21|S"));
    EXPECT_EQ(pro[2], QStringLiteral("3|1|L|Multa Rescisória, P.1/3|45|10/01/2017|12/16|N|C|1|S|22|S"));
    EXPECT_EQ(pro[8], QStringLiteral("9|1|L|Multa Rescisória, P.3/3|45|10/03/2017|02/17|N|C|1|S|22|S"));
}

TEST_F(AcordoRescisaoBanco, LetrasEMesDeReferenciaDerivados)
{
    // "1/17" is not in MM/yy form, so the month before the due date is stored: due 05/01/2017
    // gives 12/16. "debito" becomes D and "x" becomes C.
    QList<Lancamento> loc{{QStringLiteral("L"), QStringLiteral("A"), QDate(2017, 1, 5), QStringLiteral("1/17"), r("10"), QStringLiteral("debito"), {}},
                          {QStringLiteral("L"), QStringLiteral("B"), QDate(2017, 1, 5), QStringLiteral("12/16"), r("10"), QStringLiteral("x"), {}}};
    // The empty month with a due date of 10/03/2017 gives 02/17. "sim" turns the guarantee on and
    // is stored as its first letter, in the case it was typed.
    QList<Lancamento> pro{{QStringLiteral("L"), QStringLiteral("C"), QDate(2017, 3, 10), QString(), r("5"), QStringLiteral("C"),
                           QStringLiteral("sim")},
                          {QStringLiteral("L"), QStringLiteral("D"), QDate(2017, 3, 10), QStringLiteral("02/17"), r("5"), QStringLiteral("C"),
                           QStringLiteral("N")}};
    AcordoRescisao::Gravar(db(), 1, loc, pro, true);
    EXPECT_EQ(linhas(*this, QStringLiteral("select LL_MESREF, LL_DEBCRED from LANCLOC where LL_CODIGO > 40 order by LL_CODIGO")),
              (QStringList{QStringLiteral("12/16|D"), QStringLiteral("12/16|C")}));
    EXPECT_EQ(linhas(*this, QStringLiteral("select LP_MESREF, LP_LANCARDIMOB, LP_GARANTIA, LP_COMGARANTIA from LANCPRO order by LP_CODIGO")),
              (QStringList{QStringLiteral("02/17|S|1|s"), QStringLiteral("02/17|S|0|N")}));
}

TEST_F(AcordoRescisaoBanco, RecusaDaUltimaLinhaNaoDeixaNenhuma)
{
    // The trigger names the exception, so the exception is created first. Key 9 is the last owner
    // row: three tenant rows and eight owner rows have gone in by then, and they must all go with
    // it.
    executar(QStringLiteral("create exception E_TESTE 'recusada'"));
    executar(QStringLiteral("create trigger T_RECUSA for LANCPRO before insert as begin if (new.LP_CODIGO = 9) then exception E_TESTE; end"));
    const Listas l = gerar();
    EXPECT_THROW(AcordoRescisao::Gravar(db(), 1, l.locatario, l.proprietario, true), ErroBanco);
    // The one row left is the seeded entry 40.
    EXPECT_EQ(ler(QStringLiteral("select count(*) from LANCLOC")).toInt(), 1);
    EXPECT_EQ(ler(QStringLiteral("select count(*) from LANCPRO")).toInt(), 0);
}

TEST(AcordoRescisao, ChaveTomadaPorOutroTentaDeNovoAteTresVezes)
{
    struct Caso
    {
        int colisoes;
        bool grava;
    };
    // Two collisions leave the third attempt free, so it stores the entries. Three collisions use
    // up the attempts, and the error reaches the caller.
    for (const Caso &c : {Caso{2, true}, Caso{3, false}}) {
        // A new database for each case, since the sequence, the trigger and the stored rows of the
        // previous case would spoil the counts.
        BancoAcordo m;
        m.colidirNasPrimeiras(c.colisoes);
        const Listas l = gerar();
        if (c.grava) {
            AcordoRescisao::Gravar(m.db(), 1, l.locatario, l.proprietario, false);
            // The keys are 41 to 43 again, because the rollback of each failed attempt also
            // removed the 'OUTRA' row that had taken 41.
            EXPECT_EQ(linhas(m, QStringLiteral("select LL_CODIGO, LL_VALOR from LANCLOC where LL_CODIGO > 40 order by LL_CODIGO")),
                      (QStringList{QStringLiteral("41|333.33"), QStringLiteral("42|333.33"), QStringLiteral("43|333.34")}));
            EXPECT_EQ(m.ler(QStringLiteral("select count(*) from LANCPRO")).toInt(), 9);
        } else {
            try {
                AcordoRescisao::Gravar(m.db(), 1, l.locatario, l.proprietario, false);
                ADD_FAILURE() << "a key taken three times is an error";
            } catch (const ErroBanco &e) {
                // -803 is Firebird's code for a duplicate value in a unique key, so the original
                // error arrives unchanged after the last attempt.
                EXPECT_EQ(e.codigo(), -803);
            }
            EXPECT_EQ(m.ler(QStringLiteral("select count(*) from LANCLOC")).toInt(), 1);
            EXPECT_EQ(m.ler(QStringLiteral("select count(*) from LANCPRO")).toInt(), 0);
        }
        // An increment of 0 reads the sequence without advancing it. Both cases expect 3: two
        // failures and a success, or three failures. A fourth attempt would show as 4.
        EXPECT_EQ(m.ler(QStringLiteral("select gen_id(G_TENTATIVAS, 0) from RDB$DATABASE")).toInt(), c.grava ? c.colisoes + 1 : 3)
            << "attempts of case " << c.colisoes;
    }
}

TEST(AcordoRescisao, TotaisConferidosComToleranciaDeUm)
{
    // The entries add up to 1001. Expected totals of 1000 and 1002 are exactly 1 away and still
    // pass with no message, while 999.99 and 1002.01 are 1.01 away and give one.
    const QList<Lancamento> lista{{QStringLiteral("L"), {}, {}, {}, r("500"), {}, {}}, {QStringLiteral("L"), {}, {}, {}, r("501"), {}, {}}};
    EXPECT_FALSE(AcordoRescisao::ConferirLocatario(lista, r("1000")));
    EXPECT_FALSE(AcordoRescisao::ConferirLocatario(lista, r("1002")));
    EXPECT_EQ(AcordoRescisao::ConferirLocatario(lista, r("999.99")),
              QStringLiteral("Valor total dos lançamentos locatários diferente do total esperado.\r\rValor Esperado: 999,99\rValor Atual: 1001"));
    EXPECT_EQ(AcordoRescisao::ConferirProprietario(lista, r("1002.01")),
              QStringLiteral("Valor total dos lançamentos proprietários diferente do total esperado.\r\rValor Esperado: 1002,01\rValor Atual: "
                             "1001\r\rCaso não for lançar o acordo ao proprietário, informe a taxa de administração como 100%"));
}
