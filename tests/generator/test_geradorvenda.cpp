/*
 * Runs the kind "V" generation on two sales and checks the documents, the amounts, the buyers'
 * signature blocks and the row kept in VENDASDOCS. Inserir supplies one sale with many parties and
 * payment parts and one with few, and the fixture registers the generator around each test. Whole
 * documents are compared with expected files; the other tests load a one-paragraph template and
 * compare the result exactly. The Geracao object is shared by the runs of a test, so its template
 * and settings carry over from one run to the next.
 */
#include "GeracaoDocumentoTeste.h"
#include "GravadorDialogos.h"
#include "generator/GeradorVenda.h"
#include "documents/RegistroGeradores.h"

namespace teste_geradorvenda {

using geracao_documento_teste::Geracao;

// Sale 42: a company owner with its office in Valinhos (home in Curitiba),
// one co-owner, a company buyer with two representatives and no CPF (so is
// client 210: the buyer's own RG date must be read, not the first client's
// with the same empty CPF), two secondary buyers stored out of code order,
// a zero payment part. Sale 43: a price and a deposit only, a married person
// buying, no commission.
void Inserir(const DataModuloTeste &m)
{
    // Goes first because clients, properties and the sale's parties refer to these places by
    // number. The second argument is a list of SQL assignments for the settings.
    geracao_documento_teste::InserirLugares(m, "CF_CIDADEIMOB = 'Campinas', CF_DOCUMENTOSCHARCASE = '2', "
             "CF_DOCUMENTOSSEMENDERECO = 'N', CF_TAXAADM = 10, CF_TAXACONTR = 50, CF_TAXA13 = 8.5, CF_COMISSAOVENDA = 6");
    // The order matters: clients and properties come before the sales that name them. Some rows
    // exist only to catch a wrong lookup. Clients 190 and 200 share a CNPJ and have no CPF, but
    // their issue dates are 1980-01-01 and 2005-06-07, so the date shows which row was read;
    // clients 301 and 500 share a CPF in the same way. Secondary buyer 302 is inserted before 301,
    // yet the texts expect 301 first.
    for (const char *sql : {
             "INSERT INTO CLIENTES (CL_CODIGO, CL_TIPOPESSOA, CL_NOME, CL_CNPJ, CL_CPF, CL_RESPONSAVEL, CL_NACIONALIDADE, "
             "CL_ENDERECOCOM, CL_BAIRROCOM, CL_CIDADECOM, CL_ENDERECORES, CL_CIDADERES, CL_CEPRES, CL_FONERES, CL_BANCO, "
             "CL_AGENCIA, CL_CONTA, CL_ORGAOEMISSOR, CL_RGEMISSAO) VALUES (100, 'J', 'alfa imóveis ltda', "
             "'11222333000181', '12345678909', 'carlos alves', 'brasileiro', 'Av. Brasil, 100', 'Centro', 2, "
             "'Rua Um, 1', 3, '80010000', '4133334444', 1, '0001', '1234-5', 'SSP/PR', '1990-01-02')",
             "INSERT INTO CLIENTES (CL_CODIGO, CL_TIPOPESSOA, CL_NOME, CL_CPF, CL_CIDADERES) VALUES "
             "(101, 'F', 'Paulo Souza', '11144477735', 1)",
             "INSERT INTO CLIENTES (CL_CODIGO, CL_TIPOPESSOA, CL_NOME, CL_CNPJ, CL_RGEMISSAO, CL_ORGAOEMISSOR, "
             "CL_ENDERECOCOM, CL_BAIRROCOM, CL_CIDADECOM, CL_ENDERECORES, CL_BAIRRORES, CL_CIDADERES, CL_CEPRES, "
             "CL_EMAIL) VALUES (200, 'J', 'Gama Comércio Ltda', '77888999000155', '2005-06-07', 'jucesp', "
             "'Rua Três, 3', 'Vila Nova', 2, 'Rua Quatro, 4', 'Jardim', 1, '13010000', 'gama@exemplo.com.br')",
             "INSERT INTO CLIRESP (CR_CODIGO, CR_CLIENTE, CR_RESPONSAVEL, CR_NACIONALIDADE, CR_CPF, CR_CIDADE) VALUES "
             "(1, 200, 'Rita Gomes', 'brasileira', '52998224725', 1)",
             "INSERT INTO CLIRESP (CR_CODIGO, CR_CLIENTE, CR_RESPONSAVEL, CR_CPF) VALUES (2, 200, 'Ivo Gomes', '86288366757')",
             "INSERT INTO CLIENTES (CL_CODIGO, CL_TIPOPESSOA, CL_NOME, CL_CNPJ, CL_RGEMISSAO) VALUES "
             "(190, 'J', 'Outra Empresa', '77888999000155', '1980-01-01')",
             "INSERT INTO CLIENTES (CL_CODIGO, CL_TIPOPESSOA, CL_NOME, CL_NACIONALIDADE, CL_ESTADOCIVIL, CL_SEXO, "
             "CL_PROFISSAO, CL_CPF, CL_RG, CL_RGEMISSAO, CL_ORGAOEMISSOR, CL_ENDERECORES, CL_CIDADERES, CL_CONJUGE, "
             "CL_NACIONALIDADECONJ, CL_CPFCONJ, CL_RGCONJ) VALUES (210, 'F', 'josé pereira', 'brasileiro', 'C', 'M', "
             "'médico', '39053344705', '778899', '2010-10-10', 'ssp/sp', 'Rua Cinco, 5', 1, 'lúcia pereira', "
             "'brasileira', '15350946056', '665544')",
             "INSERT INTO CLIENTES (CL_CODIGO, CL_TIPOPESSOA, CL_NOME, CL_CPF, CL_CIDADERES, CL_RGEMISSAO) VALUES "
             "(301, 'F', 'Ana Lima', '71428793860', 1, '2001-01-01')",
             "INSERT INTO CLIENTES (CL_CODIGO, CL_TIPOPESSOA, CL_NOME, CL_CIDADERES, CL_CONJUGE, CL_ESTADOCIVIL, "
             "CL_SEXO) VALUES (302, 'F', 'Bruno Reis', 2, 'Clara Reis', 'C', 'M')",
             "INSERT INTO CLIENTES (CL_CODIGO, CL_TIPOPESSOA, CL_NOME, CL_CPF) VALUES (500, 'F', 'Olga Dona', '71428793860')",
             "INSERT INTO IMOVEIS (IM_CODIGO, IM_TIPO, IM_SUBTIPO, IM_ENDERECO, IM_BAIRRO, IM_CEP, IM_PROPIETARIO, "
             "IM_QUANTQUARTOS, IM_VALORESPVENDA, IM_VALORAPROXCONDOMINIO, IM_IPTU_TITULAR, IM_DESCRICAO) VALUES "
             "(7, 'AP', 1, 'Rua das Flores, 12', 1, '13025000', 100, 3, 350000, 480.5, 'P', 'Apartamento de três quartos')",
             "INSERT INTO IMOVEIS (IM_CODIGO, IM_TIPO, IM_ENDERECO, IM_PROPIETARIO, IM_IPTU_TITULAR, IM_IPTU_NOMETITULAR, "
             "IM_IPTU_CPFCNPJ) VALUES (8, 'CA', 'Rua Sete, 7', 500, 'O', 'Pedro Titular', '86288366757')",
             "INSERT INTO IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE, IP_PERCENTUAL) VALUES (7, 101, 30)",
             "INSERT INTO VENDAS (VE_CODIGO, VE_IMOVEL, VE_COMPRADOR, VE_DATA, VE_VALORTOTAL, VE_DESCRVALORTOTAL, VE_ATO, "
             "VE_DESCRATO, VE_POUPANCA, VE_REFORCO, VE_DESCRREFORCO, VE_SINAL, VE_DESCRSINAL, VE_FINANCIAMENTO, "
             "VE_DESCRFINANCIAMENTO, VE_ORGAOFINANCEIRO, VE_COMISSAO, VE_FORMAPGTO, VE_OBS) VALUES (42, 7, 200, "
             "'2024-03-05', 350000, 'trezentos e cinquenta mil', 50000, 'na assinatura', NULL, 0, 'sem reforço', "
             "10000, 'sinal pago', 290000, 'saldo financiado', 'Caixa', 21000, 'Entrada e saldo financiado.', "
             "'Escritura em 60 dias.')",
             "INSERT INTO VENDAS (VE_CODIGO, VE_IMOVEL, VE_COMPRADOR, VE_DATA, VE_VALORTOTAL, VE_SINAL, VE_DESCRSINAL) "
             "VALUES (43, 8, 210, '2024-04-01', 200000, 20000, 'sinal')",
             "INSERT INTO VENDACOMPRADORESSECUNDARIOS (VCS_VENDA, VCS_PROPRIETARIO, VCS_PERCENTUAL) VALUES (42, 302, 20)",
             "INSERT INTO VENDACOMPRADORESSECUNDARIOS (VCS_VENDA, VCS_PROPRIETARIO, VCS_PERCENTUAL) VALUES (42, 301, 10)",
         })
        m.executar(QString::fromUtf8(sql));
}

class GeradorVenda : public ::testing::Test
{
protected:
    // Every test gets freshly inserted sales, so the updates to sale 42 in one test are not seen
    // by the next.
    void SetUp() override
    {
        Inserir(banco);
        RegistrarGeradorVenda();
    }

    // Takes back what SetUp registered, since the registry outlives the fixture object.
    void TearDown() override { RemoverGerador(QStringLiteral("V")); }

    DataModuloTeste banco;
    GravadorDialogos dialogos;
    // Has to follow banco, which it is constructed from.
    Geracao geracao{banco};
};

TEST_F(GeradorVenda, EachSaleReadsAsItsExpectedText)
{
    geracao.conferirAba(QStringLiteral("V"), QStringLiteral("Vendas"), QStringLiteral("VE_CODIGO = 42"),
                        QStringLiteral("venda42.txt"));
    // Uses the same Geracao as sale 42, so co-owners, secondary buyers or payment parts carried
    // over from it would appear in a document that should have none.
    geracao.conferirAba(QStringLiteral("V"), QStringLiteral("Vendas"), QStringLiteral("VE_CODIGO = 43"),
                        QStringLiteral("venda43.txt"));
    // Neither of the two runs may have asked the user anything.
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
}

TEST_F(GeradorVenda, PaymentPartsAndCommissionFollowTheStoredValues)
{
    // The bars keep every field in its place, so a blank amount can be told from a zero one.
    geracao.modelo({QStringLiteral("@valorvenda@|@valorato@|@valorreforco@|@comissaovenda@|@codigovenda@")});
    struct Caso { const char *alteracao, *esperado; };
    // The total is read from VE_VALORTOTAL and not added up: the stored parts 50,000, 10,000 and
    // 290,000 make 350,000, and it stays at 350,000 when VE_ATO drops to 1,500. A NULL VE_REFORCO
    // leaves its field blank, whereas a NULL commission reads "0,00 (zero)". An amount below one
    // gives only cents in words. The expected words must keep the spelling "cinqüenta", as the
    // comparison is exact.
    const Caso casos[] = {
        {"VE_ATO = 1500, VE_REFORCO = NULL, VE_COMISSAO = NULL",
         "350.000,00 (trezentos e cinqüenta mil reais)|1.500,00 (um mil e quinhentos reais)||0,00 (zero)|42"},
        {"VE_ATO = 0, VE_REFORCO = 0.5, VE_COMISSAO = 0",
         "350.000,00 (trezentos e cinqüenta mil reais)|0,00 (zero)|0,50 (cinqüenta centavos)|0,00 (zero)|42"},
    };
    for (const Caso &c : casos) {
        // All three columns are set in each case, so the cases do not depend on their order.
        banco.executar(QStringLiteral("UPDATE VENDAS SET %1 WHERE VE_CODIGO = 42").arg(QLatin1String(c.alteracao)));
        EXPECT_EQ(geracao.gerar(QStringLiteral("V"), QStringLiteral("VE_CODIGO = 42")).join(u'\n'),
                  QString::fromUtf8(c.esperado))
            << c.alteracao;
    }
}

// Two sales in one run: the second sale's page has its own (single) buyer,
// nothing of the first one's secondary buyers; kept under both names.
TEST_F(GeradorVenda, TwoSalesFillTheirOwnPagesAndAKeptOneIsNamedAfterBothParties)
{
    // The third and fourth buyer stand without a blank between them. For sale 43, which has no
    // secondary buyers, exactly three blanks are therefore left between the "e" and the signature
    // line.
    geracao.modelo({QStringLiteral("@codigovenda@: @nomecomprador@ e @nomecomprador2@ @nomecomprador3@"
                                   "@nomecomprador4@ #assinaturacomprador#")});
    // Sale 43 has one buyer but two signature lines, because the buyer's spouse signs as
    // "Comprador(a) 2". The empty paragraph before "43:" parts the two pages. Parentheses keep the
    // commas of the list from being read as macro arguments.
    EXPECT_EQ(geracao.gerar(QStringLiteral("V"), QStringLiteral("VE_CODIGO = 42 OR VE_CODIGO = 43")),
              (QStringList{QStringLiteral("42: Gama Comércio Ltda e Ana Lima Bruno Reis ") + QString(56, u'_'),
                           QStringLiteral("Comprador(a): "), QString(),
                           QStringLiteral("43: José Pereira e   ") + QString(56, u'_'),
                           QStringLiteral("Comprador(a): José Pereira"), QString(), QString(), QString(56, u'_'),
                           QStringLiteral("Comprador(a) 2: Lúcia Pereira")}));
    // Stays set for the rest of the test; documents are kept from the next run on.
    geracao.dados.salvarDocumentos = QStringLiteral("S");
    geracao.gerar(QStringLiteral("V"), QStringLiteral("VE_CODIGO = 42"));
    // The owner comes first and the buyer second, each spelled as stored, so the owner stays in
    // lower case here while the document text would capitalise the name. The sale code is not
    // padded.
    EXPECT_EQ(geracao.nomeMostrado, QStringLiteral("SG - 42 - alfa imóveis ltda X Gama Comércio Ltda.docx"));
    // Counts the whole table, which also shows that the earlier run over both sales left no row
    // for sale 43.
    EXPECT_EQ(banco.ler(QStringLiteral("SELECT COUNT(*) || '|' || MIN(VD_VENDA) FROM VENDASDOCS")).toString(),
              QStringLiteral("1|42"));
}

} // namespace teste_geradorvenda
