// Owner entries built from a tenant entry passed on to the owners.
#include "DataModuloTeste.h"
#include "entries/RepasseProprietarios.h"

#include <gtest/gtest.h>

using namespace RepasseProprietarios;

namespace repasseproprietarios_teste {

class RepasseTest : public ::testing::Test
{
protected:
    // Property 1 belongs to client 10 alone. Property 2 has the same main owner plus clients 30
    // with 30 % and 31 with 20 %, which leaves him 50 %. Rental 5 is on property 1 and rental 6 on
    // property 2. Client 40 exists but has no share anywhere. The receipt item holds code 70,
    // which is why the first generated row is expected to be 71.
    RepasseTest()
    {
        for (const char *sql : {"insert into CLIENTES (CL_CODIGO, CL_NOME) values (10, 'DONO')",
                                "insert into CLIENTES (CL_CODIGO, CL_NOME) values (31, 'SOCIO B')",
                                "insert into CLIENTES (CL_CODIGO, CL_NOME) values (30, 'SOCIO A')",
                                "insert into CLIENTES (CL_CODIGO, CL_NOME) values (40, 'OUTRO')",
                                "insert into CLIENTES (CL_CODIGO, CL_NOME) values (20, 'INQUILINO')",
                                "insert into IMOVEIS (IM_CODIGO, IM_PROPIETARIO) values (1, 10)",
                                "insert into IMOVEIS (IM_CODIGO, IM_PROPIETARIO) values (2, 10)",
                                "insert into IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE, IP_PERCENTUAL) values (2, 31, 20)",
                                "insert into IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE, IP_PERCENTUAL) values (2, 30, 30)",
                                "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO) values (5, 1, 20)",
                                "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO) values (6, 2, 20)",
                                // A code kept in an owner receipt item is never given again.
                                "insert into RECIBPRO (RP_CODIGO) values (1)",
                                "insert into DREPRO (DRP_RECIBO, DRP_ITEM, DRP_LANCLOC) values (1, 1, 70)"})
            m.executar(QString::fromLatin1(sql));
    }

    // The code 9 and the link 17 are distinct so that each can be recognised in the generated
    // rows, as LP_LANCLOC and LP_CODLANCREPASSE. The value must be valid text with a decimal
    // point, because the parse result is dereferenced unchecked.
    static Lancamento lancamento(int locacao, const char *valor, const char *debCred = "D")
    {
        Lancamento l;
        l.codigo = 9;
        l.locacao = locacao;
        l.descricao = QStringLiteral("Conserto");
        l.valor = *Currency::parseSql(valor);
        l.debCred = QString::fromLatin1(debCred);
        l.vencimento = QDate(2025, 4, 5);
        l.mesRef = QStringLiteral("03/25");
        l.codigoRepasse = 17;
        return l;
    }

    // code|description|value|direction|participant|fee only per row, in code order.
    QString linhas() const
    {
        // Concatenating a null makes the whole line null and list skips it, so the participant,
        // null for the main owner, is coalesced to an empty field. With no rows the result is null
        // and reads as an empty text, which is how a case expects that nothing was written.
        return m.ler(QStringLiteral("select list(L, ';') from (select LP_CODIGO || '|' || LP_DESCRICAO || '|' || LP_VALOR || '|' || "
                                    "LP_DEBCRED || '|' || coalesce(LP_PARTICIPANTE, '') || '|' || LP_TAXAADMSO || '|' || "
                                    "LP_CODLANCREPASSE || '|' || LP_LANCLOC || '|' || LP_REPASSARPARA as L from LANCPRO order by LP_CODIGO)"))
            .toString();
    }

    DataModuloTeste m;
};

} // namespace repasseproprietarios_teste
using namespace repasseproprietarios_teste;

// A tenant debit becomes an owner credit and the reverse.
TEST_F(RepasseTest, SharesOfTheOwnersInTheOppositeDirectionUnderTheTenantEntrysLink)
{
    struct Caso
    {
        const char *nome;
        int locacao;
        const char *debCred;
        Opcoes opcoes;
        const char *esperado;
    };
    Opcoes dividir;
    dividir.dividir = true;
    Opcoes participante;
    participante.participante = true;
    participante.codigoParticipante = 30;
    // Copies the valid participant options and changes only the code, so the lack of a share is
    // all that separates this case from the one before.
    Opcoes estranho = participante;
    estranho.codigoParticipante = 40;
    // Dividing 200.00 gives client 30 60.00 and client 31 40.00, and the main owner keeps 100.00
    // in the first row, without a participant code. Co-owner 30 comes before 31 although he was
    // inserted later. Choosing a single participant writes his row alone, and a client without a
    // share gets no row at all.
    const Caso casos[] = {
        {"no co-owners", 5, "D", {}, "71|Conserto|200.00|C||N|17|9|LOCATARIO"},
        {"a credit", 5, "C", {}, "71|Conserto|200.00|D||N|17|9|LOCATARIO"},
        {"divided 30/20", 6, "D", dividir,
         "71|Conserto - (50%)|100.00|C||N|17|9|LOCATARIO;72|Conserto - (30%)|60.00|C|30|N|17|9|LOCATARIO;"
         "73|Conserto - (20%)|40.00|C|31|N|17|9|LOCATARIO"},
        {"one co-owner", 6, "D", participante, "71|Conserto - (30%)|60.00|C|30|N|17|9|LOCATARIO"},
        {"not a co-owner of the property", 6, "D", estranho, ""},
    };
    for (const Caso &c : casos) {
        // Emptying the table lets every case start again at 71, since the code 70 in the receipt
        // item still counts.
        m.executar(QStringLiteral("delete from LANCPRO"));
        TaxaMantida mantida;
        // The property number must match the rental's: 1 for rental 5 and 2 for rental 6.
        Gerar(m.db(), lancamento(c.locacao, "200.00", c.debCred), c.locacao == 5 ? 1 : 2, c.opcoes, mantida);
        EXPECT_EQ(linhas(), QString::fromUtf8(c.esperado)) << c.nome;
    }
}

// A fee-only row holds the fee instead of the amount, here 10 % of 200.00 = 20.00, and is a debit
// for this debit entry, where a normal row would be a credit.
TEST_F(RepasseTest, FeeOnlyRowsChargeTheFeeAndARunKeepsTheFirstPercentage)
{
    Opcoes o;
    o.apenasTaxa = true;
    // One object serves all three calls and carries the first percentage and option to the later
    // ones. A new object per call would leave the second and third without a percentage.
    TaxaMantida mantida;
    Lancamento l = lancamento(5, "200.00");
    l.taxaPercentual = QStringLiteral("10");
    l.taxaOpcao = QStringLiteral("P");
    Gerar(m.db(), l, 1, o, mantida);
    // Later instalments of the run carry no percentage of their own.
    l.taxaPercentual = QVariant();
    l.taxaOpcao.clear();
    Gerar(m.db(), l, 1, o, mantida);
    Gerar(m.db(), l, 1, o, mantida);
    // The description differs by origin of the percentage: " - (10%)" when the entry brought it,
    // "-(10%)" when it was kept from an earlier call.
    EXPECT_EQ(linhas(), QStringLiteral("71|Taxa Adm (Conserto) - (10%)|20.00|D||S|17|9|LOCATARIO;"
                                       "72|Taxa Adm (Conserto)-(10%)|20.00|D||S|17|9|LOCATARIO;"
                                       "73|Taxa Adm (Conserto)-(10%)|20.00|D||S|17|9|LOCATARIO"));
    // With distinct, a single value proves that all three rows stored the same percentage and
    // option.
    EXPECT_EQ(m.ler(QStringLiteral("select list(distinct LP_TAXAADMPORCENTAGEM || LP_TAXAADMOPCAO) from LANCPRO")).toString(),
              QStringLiteral("10.00P"));

}

// Co-owners' values are rounded separately and the main owner takes the rest, for plain amounts
// and for fees alike.
TEST_F(RepasseTest, SharesAddUpToTheAmountWithTheRemainderOnTheMainOwner)
{
    struct Caso
    {
        const char *valor;
        const char *percentualB;
        const char *taxa;  // fee-only rows when set
        const char *esperado;  // main owner;30;31
    };
    // For 100.01, 33.33 % gives 33.33 and 20 % gives 20.00, leaving 46.68. Both shares of 0.01
    // round to zero, so the main owner gets the whole cent. In the fee case the total fee of
    // 333.33 at 10 % is 33.33, and 33.33 - 11.11 - 6.67 = 15.55. Taking 10 % of the main owner's
    // own 155.56 would give 15.56 and the fees would add up to a cent too much.
    const Caso casos[] = {
        {"100.00", "33.33", nullptr, "33.34;33.33;33.33"},
        {"100.01", "20", nullptr, "46.68;33.33;20.00"},
        {"0.01", "33.33", nullptr, "0.01;0.00;0.00"},
        {"333.33", "20", "10", "15.55;11.11;6.67"},
    };
    m.executar(QStringLiteral("update IMOVELPARTICIPANTES set IP_PERCENTUAL = 33.33 where IP_CLIENTE = 30"));
    for (const Caso &c : casos) {
        m.executar(QStringLiteral("delete from LANCPRO"));
        // The percentage goes into the SQL text as it is, so the cases write it with a decimal
        // point.
        m.executar(QStringLiteral("update IMOVELPARTICIPANTES set IP_PERCENTUAL = %1 where IP_CLIENTE = 31").arg(QLatin1String(c.percentualB)));
        Opcoes o;
        o.dividir = true;
        // A null fee means normal rows; otherwise the same division is made over the fee.
        o.apenasTaxa = c.taxa != nullptr;
        Lancamento l = lancamento(6, c.valor);
        if (c.taxa)
            l.taxaPercentual = QString::fromLatin1(c.taxa);
        TaxaMantida mantida;
        Gerar(m.db(), l, 2, o, mantida);
        EXPECT_EQ(m.ler(QStringLiteral("select list(LP_VALOR, ';') from (select LP_VALOR from LANCPRO order by LP_CODIGO)")).toString(),
                  QString::fromLatin1(c.esperado))
            << c.valor << " " << c.percentualB;
    }
}

TEST(RepassePercentual, GeneralNumbers)
{
    EXPECT_EQ(PercentualGeral(Currency::fromInt(60)), "60");
    EXPECT_EQ(PercentualGeral(*Currency::parseSql("33.34")), "33,34");
    EXPECT_EQ(PercentualGeral(*Currency::parseSql("12.5")), "12,5");
    EXPECT_EQ(PercentualGeral(Currency()), "0");
}
