/*
 * Checks the texts that write an amount or a rate as digits followed by the same value in words.
 * TextoDinheiro works from the value alone, while TextoTaxaComissao reads a property's fee from
 * the database, following the flags that pass the choice from property to owner to agency. The
 * fixture seeds one property for each path through those flags.
 */
#include "DataModuloTeste.h"
#include "documents/ImovelDocumento.h"

#include <gtest/gtest.h>

namespace teste_imoveldocumento {

TEST(ImovelDocumento, TextoDinheiroWritesTheValueAndItsWords)
{
    // 123456 cents are 1.234,56. The comparison is exact, so "um mil" and the spelling "cinqüenta"
    // are part of what is expected.
    EXPECT_EQ(TextoDinheiro(Currency::fromCents(123456)),
              QStringLiteral("1.234,56 (um mil, duzentos e trinta e quatro reais e cinqüenta e seis centavos)"));
    EXPECT_EQ(TextoDinheiro(Currency::fromInt(1)), QStringLiteral("1,00 (um real)"));
    // Zero reads as null does, never "0,00 ()".
    EXPECT_EQ(TextoDinheiro(Currency()), QStringLiteral("0,00 (zero)"));
    EXPECT_EQ(TextoDinheiro(std::nullopt), QStringLiteral("0,00 (zero)"));
}

// Property 1 sets its own rates, property 2 takes its owner's, property 3 the
// agency's (its owner says so), property 4 the owner's though the owner has
// none of its own.
class TaxasImovel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Rates that should lose are planted too: property 2 carries 99 of its own, yet must show
        // its owner's 12. The NULLs cover a rate nobody filled in at the level that decides.
        for (const char *sql : {
                 "UPDATE CONFIGURACOES SET CF_TAXAADM = 10, CF_COMISSAOVENDA = 6, CF_TAXACONTR = NULL, CF_TAXA13 = 8.5",
                 "INSERT INTO CLIENTES (CL_CODIGO, CL_NOME, CL_TAXASCONFIGURACOES, CL_COMISSAOLOCACAO, CL_COMISSAOVENDA, "
                 "CL_TAXACONTRATO, CL_TAXA13) VALUES (7, 'Maria Souza', 'N', 12, 5.25, 100, NULL)",
                 "INSERT INTO CLIENTES (CL_CODIGO, CL_NOME, CL_TAXASCONFIGURACOES) VALUES (8, 'Ana Lima', 'S')",
                 "INSERT INTO CLIENTES (CL_CODIGO, CL_NOME) VALUES (9, 'Bruno Reis')",
                 "INSERT INTO IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_TAXASPROPRIETARIO, IM_COMISSAOLOCACAO, "
                 "IM_COMISSAOVENDA, IM_TAXACONTR, IM_TAXA13) VALUES (1, 'Rua A, 10', 7, 'N', 8.05, 0, NULL, 1)",
                 "INSERT INTO IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_TAXASPROPRIETARIO, IM_COMISSAOLOCACAO) "
                 "VALUES (2, 'Rua B, 20', 7, 'S', 99)",
                 "INSERT INTO IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_TAXASPROPRIETARIO) VALUES (3, 'Rua C', 8, 'S')",
                 "INSERT INTO IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_TAXASPROPRIETARIO) VALUES (4, 'Rua D', 9, 'S')",
             })
            banco.executar(QString::fromUtf8(sql));
    }

    DataModuloTeste banco;
};

TEST_F(TaxasImovel, EachFeeComesFromWhoSetsThePropertysRates)
{
    struct Caso { int imovel; const char *tipo, *esperado; };
    // Property 3 passes to owner 8, who passes to the agency: 10. Property 4 stops at owner 9,
    // whose rate is empty, and gives zero rather than the agency's 10. Decimals are read as two
    // digits, so 8.5 ends in "cinqüenta" and 8.05 in "zero cinco". An unknown fee kind gives an
    // empty text, an unknown property "0,00 (zero)" without the percent sign.
    const Caso casos[] = {
        {1, "LOCACAO", "8,05% (oito vírgula zero cinco por cento)"},
        {1, "VENDA", "0,00% (zero por cento)"},
        {1, "CONTRATO", "0,00% (zero por cento)"},
        {1, "13", "1,00% (um por cento)"},
        {2, "LOCACAO", "12,00% (doze por cento)"},
        {2, "VENDA", "5,25% (cinco vírgula vinte e cinco por cento)"},
        {2, "CONTRATO", "100,00% (cem por cento)"},
        {2, "13", "0,00% (zero por cento)"},
        {3, "LOCACAO", "10,00% (dez por cento)"},
        {3, "VENDA", "6,00% (seis por cento)"},
        {3, "CONTRATO", "0,00% (zero por cento)"},
        {3, "13", "8,50% (oito vírgula cinqüenta por cento)"},
        {4, "LOCACAO", "0,00% (zero por cento)"},
        {1, "ALUGUEL", ""},
        {1, "", ""},
        {55, "LOCACAO", "0,00 (zero)"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(TextoTaxaComissao(banco.db(), QString::fromLatin1(c.tipo), c.imovel), QString::fromUtf8(c.esperado))
            << c.imovel << " " << c.tipo;
}

TEST_F(TaxasImovel, ADatabaseFailureIsNotHiddenAsZero)
{
    // Removing the column makes the read of this fee fail. An empty rate legitimately prints as
    // zero, so the failure has to reach the caller as an exception to be told apart from it.
    banco.executar(QStringLiteral("ALTER TABLE IMOVEIS DROP IM_TAXA13"));
    EXPECT_ANY_THROW(TextoTaxaComissao(banco.db(), QStringLiteral("13"), 1));
}

} // namespace teste_imoveldocumento
