/*
 * Checks the documents generated from client records (kind C) and property records (kind I).
 * Inserir fills a test database with complete, sparse and odd records; the fixture then registers
 * both kinds and reloads the agency's settings. Tests give Geracao a template, or name a tab of
 * placeholders, run it with a filter and compare the result with text files or literals. Where a
 * test varies column values, it updates the same row and generates again, so its cases build on
 * one another and their order matters. The last test also checks the row and the file kept for a
 * document.
 */
#include "GeracaoDocumentoTeste.h"
#include "GravadorDialogos.h"
#include "generator/GeradoresCadastro.h"
#include "platform/filestore/ArmazemArquivos.h"
#include "documents/RegistroGeradores.h"

namespace teste_geradorescadastro {

using geracao_documento_teste::Geracao;
using geracao_documento_teste::LerLinhas;

// Clients: 10 a married person with every column, the agency's fees and a
// guarantee; 20 a company with two representatives and its own fees; 30 a
// bare company (no representative, no responsible person).
// Properties: 7 of an owner living in Curitiba, three co-owners (a married
// person, a company with two representatives, a single person); 9 of a
// company owner, twelve co-owners, the tax held by another person, codes
// outside their lists.
void Inserir(const DataModuloTeste &m)
{
    // The CF_ values are the agency's own fees, used for clients that follow the agency: 6 for
    // sales, 10 for rentals and 50 for the contract. CF_TAXA13 is null so that a fee nobody has
    // set can be checked; it is expected as 0,00.
    geracao_documento_teste::InserirLugares(m, "CF_CIDADEIMOB = 'Campinas', CF_DOCUMENTOSCHARCASE = '0', "
             "CF_DOCUMENTOSSEMENDERECO = 'N', CF_TAXAADM = 10, CF_TAXACONTR = 50, CF_TAXA13 = NULL, CF_COMISSAOVENDA = 6");
    // The statements run in the order listed, so clients exist before the representatives,
    // properties and shares that name their codes. Client 10 follows the agency's fees but also
    // has a sales commission of 99, which would reveal the wrong source if it were printed. Client
    // 30 is marked as a company yet has a CPF and no CNPJ. The co-owners of property 7 go in as
    // 103, 101 and 102, so insertion order and code order differ.
    for (const char *sql : {
             "INSERT INTO BANCOS (BN_CODIGO, BN_DESCRICAO) VALUES (2, 'Banco Cheque')",
             "INSERT INTO AGENCIA (AC_CODIGO, AC_NOME) VALUES (1, 'Matriz Centro')",
             "INSERT INTO CORRETOR (CO_CODIGO, CO_NOME) VALUES (1, 'Rui Corretor')",
             "INSERT INTO CLIENTES (CL_CODIGO, CL_TIPOPESSOA, CL_NOME, CL_NACIONALIDADE, CL_ESTADOCIVIL, CL_SEXO, "
             "CL_PROFISSAO, CL_CPF, CL_RG, CL_ORGAOEMISSOR, CL_RGEMISSAO, CL_ENDERECORES, CL_BAIRRORES, CL_CIDADERES, "
             "CL_CEPRES, CL_EMAIL, CL_NASCIMENTO, CL_FONERES, CL_CELULAR, CL_BANCO, CL_CHEQUEBANCO, CL_AGENCIA, "
             "CL_CONTA, CL_TAXASCONFIGURACOES, CL_COMISSAOVENDA, CL_ALUGUELGARANTIA, CL_CONJUGE, CL_NACIONALIDADECONJ, "
             "CL_PROFISSAOCONJ, CL_CPFCONJ, CL_RGCONJ, CL_CIDADECOM, CL_ENDERECOCOM) VALUES (10, 'F', 'João da Silva', "
             "'brasileiro', 'C', 'M', 'engenheiro', '39053344705', '12.345.678-9', 'SSP/SP', '2001-02-03', "
             "'Rua das Palmeiras, 10', 'Taquaral', 1, '13076000', 'joao@exemplo.com.br', '1970-05-06', '1932221111', "
             "'19988887777', 1, 2, '0001', '12345-6', 'S', 99, 'S', 'Maria da Silva', 'brasileira', 'professora', "
             "'15350946056', '98.765.432-1', 2, 'Av. Norte, 5')",
             "INSERT INTO CLIENTES (CL_CODIGO, CL_TIPOPESSOA, CL_NOME, CL_CNPJ, CL_ENDERECOCOM, CL_BAIRROCOM, "
             "CL_CIDADECOM, CL_CIDADERES, CL_ENDERECORES, CL_RESPONSAVEL, CL_TAXASCONFIGURACOES, CL_COMISSAOVENDA, "
             "CL_COMISSAOLOCACAO, CL_TAXA13) VALUES (20, 'J', 'Ômega Serviços Ltda', '11222333000181', "
             "'Av. Brasil, 100', 'Centro', 2, 1, 'Rua Um, 1', 'Carlos Alves', 'N', 5, 8.5, 1234.5)",
             "INSERT INTO CLIRESP (CR_CODIGO, CR_CLIENTE, CR_RESPONSAVEL, CR_NACIONALIDADE, CR_ESTADOCIVIL, "
             "CR_PROFISSAO, CR_CPF, CR_RG, CR_ENDERECO, CR_CIDADE) VALUES (1, 20, 'Carlos Alves', 'brasileiro', 'S', "
             "'administrador', '12345678909', '112233', 'Rua Dois, 2', 1)",
             "INSERT INTO CLIRESP (CR_CODIGO, CR_CLIENTE, CR_RESPONSAVEL, CR_NACIONALIDADE, CR_CPF) VALUES "
             "(2, 20, 'Dina Alves', 'brasileira', '98765432100')",
             "INSERT INTO CLIENTES (CL_CODIGO, CL_TIPOPESSOA, CL_NOME, CL_NACIONALIDADE, CL_CPF, CL_ENDERECORES, "
             "CL_CIDADERES) VALUES (30, 'J', 'Zeta Comércio', 'brasileira', '52998224725', 'Rua Seis, 6', 3)",
             // The properties' owners and co-owners.
             "INSERT INTO CLIENTES (CL_CODIGO, CL_TIPOPESSOA, CL_NOME, CL_NACIONALIDADE, CL_ESTADOCIVIL, CL_SEXO, "
             "CL_PROFISSAO, CL_CPF, CL_RG, CL_ORGAOEMISSOR, CL_RGEMISSAO, CL_ENDERECORES, CL_BAIRRORES, CL_CIDADERES, "
             "CL_CEPRES, CL_FONERES, CL_BANCO, CL_AGENCIA, CL_CONTA, CL_TITULARCONTA, CL_CHEQUENOME, CL_CONJUGE, "
             "CL_NACIONALIDADECONJ, CL_CPFCONJ) VALUES (100, 'F', 'Olga Dona', 'brasileira', 'C', 'F', 'médica', "
             "'71428793860', '55.444.333-2', 'SSP/PR', '1999-09-09', 'Rua XV, 15', 'Centro', 3, '80020000', "
             "'4133334444', 1, '0002', '777-1', 'olga dona', 'Olga D.', 'Pedro Dono', 'brasileiro', '15350946056')",
             "INSERT INTO CLIENTES (CL_CODIGO, CL_TIPOPESSOA, CL_NOME, CL_NACIONALIDADE, CL_ESTADOCIVIL, CL_SEXO, "
             "CL_CPF, CL_CIDADERES, CL_CONJUGE, CL_CPFCONJ) VALUES (101, 'F', 'Paulo Souza', 'brasileiro', 'C', 'M', "
             "'11144477735', 1, 'Rosa Souza', '39053344705')",
             "INSERT INTO CLIENTES (CL_CODIGO, CL_TIPOPESSOA, CL_NOME, CL_CNPJ) VALUES "
             "(102, 'J', 'Beta Participações S/A', '44555666000172')",
             "INSERT INTO CLIRESP (CR_CODIGO, CR_CLIENTE, CR_RESPONSAVEL, CR_CPF) VALUES (3, 102, 'Ivo Beta', '86288366757')",
             "INSERT INTO CLIRESP (CR_CODIGO, CR_CLIENTE, CR_RESPONSAVEL, CR_CPF) VALUES (4, 102, 'Ana Beta', '52998224725')",
             "INSERT INTO CLIENTES (CL_CODIGO, CL_TIPOPESSOA, CL_NOME, CL_CPF) VALUES (103, 'F', 'Caio Lima', '12345678909')",
             "INSERT INTO CLIENTES (CL_CODIGO, CL_TIPOPESSOA, CL_NOME, CL_CNPJ, CL_RESPONSAVEL, CL_ENDERECOCOM, "
             "CL_CIDADECOM) VALUES (110, 'J', 'Sigma Imóveis Ltda', '77888999000155', 'Lia Sigma', 'Av. Sul, 9', 2)",
             "INSERT INTO IMOVEIS (IM_CODIGO, IM_TIPO, IM_SUBTIPO, IM_ENDERECO, IM_BAIRRO, IM_CEP, IM_REFERENCIA, "
             "IM_DATACADASTRO, IM_INSCRIMOB1, IM_INSCRIMOB2, IM_INSCRIMOB3, IM_OBSERVACAO, IM_FINALIDADE, "
             "IM_IPTU_TITULAR, IM_QUANTQUARTOS, IM_VALORESPLOCACAO, IM_VALORESPVENDA, IM_DESCRICAO, IM_CHAVENUMERO, "
             "IM_GARAGEMNUMERO, IM_VALORAPROXCONDOMINIO, IM_VALORAPROXIPTU, IM_VALORAPROXSEGURO, IM_QUANTCHAVES, "
             "IM_QUANTCONTROLES, IM_AGENCIA, IM_AGENCIADOR, IM_PROPIETARIO, IM_TAXASPROPRIETARIO, IM_COMISSAOLOCACAO, "
             "IM_COMISSAOVENDA, IM_TAXACONTR) VALUES (7, 'AP', 1, 'Rua das Flores, 12', 1, '13025000', "
             "'Perto da praça', '2020-01-15', '3.21.45', '3.21.46', '3.21.47', 'Chaves na portaria', 'R', 'P', 3, "
             "1500, 350000, 'Apartamento de três quartos', 'K-12', 'G7', 1234.5, 98.7, 45.5, 4, 2, 1, 1, 100, 'N', "
             "10, 6, 50)",
             "INSERT INTO IMOVEIS (IM_CODIGO, IM_TIPO, IM_ENDERECO, IM_FINALIDADE, IM_IPTU_TITULAR, "
             "IM_IPTU_NOMETITULAR, IM_IPTU_CPFCNPJ, IM_PROPIETARIO, IM_VALORESPVENDA) VALUES (9, 'ZZ', 'Rua Nove, 9', "
             "'X', 'O', 'Pedro Titular', '71428793860', 110, 0)",
             "INSERT INTO IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE, IP_PERCENTUAL) VALUES (7, 103, 7.5)",
             "INSERT INTO IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE, IP_PERCENTUAL) VALUES (7, 101, 30)",
             "INSERT INTO IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE, IP_PERCENTUAL) VALUES (7, 102, 12.5)",
         })
        m.executar(QString::fromUtf8(sql));
    // Co-owners 201 to 212 of property 9, with 5 percent each. The names are padded to two digits,
    // 01 to 12, so sorting them by name gives the same order as sorting by code; unpadded, 10
    // would come before 2.
    for (int n = 1; n <= 12; ++n) {
        m.executar(QStringLiteral("INSERT INTO CLIENTES (CL_CODIGO, CL_TIPOPESSOA, CL_NOME) VALUES (%1, 'F', 'Sócio %2')")
                       .arg(200 + n)
                       .arg(n, 2, 10, QLatin1Char('0')));
        m.executar(QStringLiteral("INSERT INTO IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE, IP_PERCENTUAL) VALUES (9, %1, 5)")
                       .arg(200 + n));
    }
}

// Gives each test a freshly filled database with both kinds registered. The tests may therefore
// update rows freely without putting them back.
class GeradoresCadastro : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Inserir(banco);
        RegistrarGeradoresCadastro();
        // The settings are closed and opened again after Inserir so that the data set holds the
        // CF_ values just written and not what it may have read earlier.
        banco.dm.cds_configuracoes.close();
        banco.dm.cds_configuracoes.open();
    }

    // The kinds go with the test: a later one may need them unregistered.
    void TearDown() override
    {
        RemoverGerador(QStringLiteral("C"));
        RemoverGerador(QStringLiteral("I"));
    }

    // Members are built in the order declared, so the database must stay above geracao, which is
    // constructed from it.
    DataModuloTeste banco;
    GravadorDialogos dialogos;
    Geracao geracao{banco};
};

// Each filter picks one client from Inserir, and the expected text is in the named file. Changing
// a column of those clients means changing the file too, and also affects
// TwoRecordsFillTheirOwnPages, which reads two of the same files.
TEST_F(GeradoresCadastro, EachClientReadsAsItsExpectedText)
{
    struct Caso { const char *filtro, *esperado; };
    for (const Caso &c : {Caso{"CL_CODIGO = 10", "cliente10.txt"}, Caso{"CL_CODIGO = 20", "cliente20.txt"},
                          Caso{"CL_CODIGO = 30", "cliente30.txt"}})
        geracao.conferirAba(QStringLiteral("C"), QStringLiteral("Clientes"), QLatin1String(c.filtro), QLatin1String(c.esperado));
    // Records with missing data must still generate without asking or telling the user anything.
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
}

// Property 7 covers the full record with three co-owners of different kinds. Property 9 covers a
// company owner, a tax holder who is someone else and twelve co-owners.
TEST_F(GeradoresCadastro, EachPropertyReadsAsItsExpectedText)
{
    struct Caso { const char *filtro, *esperado; };
    for (const Caso &c : {Caso{"IM_CODIGO = 7", "imovel0007.txt"}, Caso{"IM_CODIGO = 9", "imovel0009.txt"}})
        geracao.conferirAba(QStringLiteral("I"), QStringLiteral("Imóveis"), QLatin1String(c.filtro), QLatin1String(c.esperado));
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
}

// Two records in one run: each copy holds its own record only.
TEST_F(GeradoresCadastro, TwoRecordsFillTheirOwnPages)
{
    geracao.modelo(geracao_documento_teste::ModeloDaAba(QStringLiteral("Clientes")));
    // The result must equal the two single-record texts with one empty line between them. Anything
    // left over from client 10 on the page of client 20 would break the match.
    EXPECT_EQ(geracao.gerar(QStringLiteral("C"), QStringLiteral("CL_CODIGO = 10 OR CL_CODIGO = 20")),
              LerLinhas(QStringLiteral("cliente10.txt")) + QStringList{QString()} + LerLinhas(QStringLiteral("cliente20.txt")));
    // Two records need one page break, between them and not after the last.
    EXPECT_EQ(geracao.quebras, 1);

    geracao.modelo(geracao_documento_teste::ModeloDaAba(QStringLiteral("Imóveis")));
    // The filter names 9 first, yet property 7 is expected first: the order of the pages does not
    // follow the wording of the filter.
    EXPECT_EQ(geracao.gerar(QStringLiteral("I"), QStringLiteral("IM_CODIGO = 9 OR IM_CODIGO = 7")),
              LerLinhas(QStringLiteral("imovel0007.txt")) + QStringList{QString()} + LerLinhas(QStringLiteral("imovel0009.txt")));
}

TEST_F(GeradoresCadastro, ClientFeesFollowWhoSetsThemAndTheGuaranteeHasItsWords)
{
    // A one-line template with bars between the values, so an empty or misplaced value shows at
    // its position in the expected text.
    geracao.modelo({QStringLiteral("@comissaovendacliente@|@comissaolocacaocliente@|@taxacontratocliente@|"
                                   "@taxa13cliente@|@locacaocomgarantiacliente@")});
    struct Caso { const char *alteracao, *esperado; };
    // The updates add up, as each case changes only the columns it names. The third still has the
    // 5 and the 1234.5 set by the second, and shows that a null CL_TAXASCONFIGURACOES works like
    // 'N': the client's own fees are used. A null guarantee flag likewise reads the same as 'N',
    // and a null fee prints as 0,00.
    const Caso casos[] = {
        // The agency's values, its null 13th fee as zero; the client's own 99 ignored.
        {"CL_TAXASCONFIGURACOES = 'S', CL_ALUGUELGARANTIA = 'S'",
         "6,00|10,00|50,00|0,00|locação com garantia"},
        {"CL_TAXASCONFIGURACOES = 'N', CL_COMISSAOVENDA = 5, CL_COMISSAOLOCACAO = NULL, CL_TAXACONTRATO = 1234.5, "
         "CL_TAXA13 = 0, CL_ALUGUELGARANTIA = NULL",
         "5,00|0,00|1.234,50|0,00|locação sem garantia"},
        {"CL_TAXASCONFIGURACOES = NULL, CL_ALUGUELGARANTIA = 'N'", "5,00|0,00|1.234,50|0,00|locação sem garantia"},
    };
    for (const Caso &c : casos) {
        // Generating again after each update reads the changed row, so one test can go through all
        // the cases.
        banco.executar(QStringLiteral("UPDATE CLIENTES SET %1 WHERE CL_CODIGO = 10").arg(QLatin1String(c.alteracao)));
        EXPECT_EQ(geracao.gerar(QStringLiteral("C"), QStringLiteral("CL_CODIGO = 10")).join(u'\n'),
                  QString::fromUtf8(c.esperado))
            << c.alteracao;
    }
}

TEST_F(GeradoresCadastro, PropertyCodesAndValuesFollowTheStoredColumns)
{
    // The eight values are joined by bars. In the last cases several are blank in a row, and the
    // bars still show which ones.
    geracao.modelo({QStringLiteral("@codigoimovel@|@finalidadeimovel@|@tipoimovel@|@valorparalocacao@|"
                                   "@valorparavenda@|@valorseguro@|@valorcondominio@|@valoriptu@")});
    struct Caso { const char *alteracao, *esperado; };
    // Changes add up from case to case, so the last two keep the type ZZ and the nulls set by the
    // third. Prices and estimates treat null differently: a null or zero sale or rental price
    // reads 0,00 (zero), while a null insurance, condominium or tax estimate is blank. Insurance
    // is also printed without money formatting, so 45.5 gives 45,5 and 1500 gives 1500, whereas
    // 1234.5 for the condominium gives 1.234,50. A null purpose, an unlisted purpose and an
    // unlisted type all come out blank.
    const Caso casos[] = {
        {"IM_FINALIDADE = 'R'",
         "0007|residencial|APARTAMENTO|1.500,00 (um mil e quinhentos reais)|350.000,00 (trezentos e cinqüenta mil "
         "reais)|45,5|1.234,50|98,70"},
        {"IM_FINALIDADE = 'C', IM_VALORESPLOCACAO = 0, IM_VALORESPVENDA = NULL, IM_VALORAPROXSEGURO = 1500",
         "0007|comercial|APARTAMENTO|0,00 (zero)|0,00 (zero)|1500|1.234,50|98,70"},
        {"IM_FINALIDADE = 'L', IM_TIPO = 'ZZ', IM_VALORAPROXSEGURO = NULL, IM_VALORAPROXCONDOMINIO = NULL, "
         "IM_VALORAPROXIPTU = NULL",
         "0007|lazer||0,00 (zero)|0,00 (zero)|||"},
        {"IM_FINALIDADE = NULL", "0007|||0,00 (zero)|0,00 (zero)|||"},
        {"IM_FINALIDADE = 'X'", "0007|||0,00 (zero)|0,00 (zero)|||"},
    };
    for (const Caso &c : casos) {
        // Only property 7 is updated, and the filter below picks only that one, so each result is
        // a single line.
        banco.executar(QStringLiteral("UPDATE IMOVEIS SET %1 WHERE IM_CODIGO = 7").arg(QLatin1String(c.alteracao)));
        EXPECT_EQ(geracao.gerar(QStringLiteral("I"), QStringLiteral("IM_CODIGO = 7")).join(u'\n'),
                  QString::fromUtf8(c.esperado))
            << c.alteracao;
    }
}

// Kept documents: the name, the kind's row and the stored file under the
// record's code and the row's key; a second run reuses the row.
TEST_F(GeradoresCadastro, KeptDocumentsAreNamedAndStoredUnderTheirRecord)
{
    // One template serves both kinds. Each fills in its own placeholder and leaves the other
    // kind's as it stands, so the client document still contains @codigoimovel@ and the property
    // document @nomecliente@.
    geracao.modelo({QStringLiteral("@nomecliente@ @codigoimovel@")});
    geracao.dados.salvarDocumentos = QStringLiteral("S");
    // tabela is a query returning one row with two columns. The first joins the row count, the
    // record's code, the file name and the user with bars; the second is the key of the stored
    // row. palavra is the word the file is stored under, and texto the expected content.
    struct Caso { const char *tipo, *filtro, *nome, *tabela, *palavra; int codigo; const char *texto; };
    const Caso casos[] = {
        {"C", "CL_CODIGO = 20", "SG - 00020 - Ômega Serviços Ltda.docx",
         "SELECT COUNT(*) || '|' || MIN(CD_CLIENTE) || '|' || MIN(CD_ARQUIVO) || '|' || MIN(CD_USUARIO), MIN(CD_CODIGO) "
         "FROM CLIENTESDOCS", "DOCUMENTO_CLIENTE", 20, "ÔMEGA SERVIÇOS LTDA @codigoimovel@"},
        {"I", "IM_CODIGO = 7", "SG - 0007 - Rua das Flores, 12.docx",
         "SELECT COUNT(*) || '|' || MIN(ID_IMOVEL) || '|' || MIN(ID_ARQUIVO) || '|' || MIN(ID_USUARIO), MIN(ID_CODIGO) "
         "FROM IMOVEISDOCS", "DOCUMENTO_IMOVEL", 7, "@nomecliente@ 0007"},
    };
    // The second pass repeats the first with nothing changed. The count must still be 1, which
    // shows that the existing row was used again and no second one added.
    for (const Caso &c : casos)
        for (int vez = 1; vez <= 2; ++vez) {
            geracao.gerar(QLatin1String(c.tipo), QLatin1String(c.filtro));
            // The file name pads a client's code to five digits and a property's to four, and
            // keeps the client's name as registered, while the document text has it in capitals.
            EXPECT_EQ(geracao.nomeMostrado, QString::fromUtf8(c.nome));
            EXPECT_EQ(banco.ler(QLatin1String(c.tabela)).toString(),
                      QStringLiteral("1|%1|%2|MARIA").arg(c.codigo).arg(QString::fromUtf8(c.nome)));
            // The first column was compared above; this query is opened to get the second one, the
            // row's key, which is needed to find the stored file.
            SqlQuery chave(banco.db());
            chave.setSql(QLatin1String(c.tabela));
            chave.open();
            // A new folder for each pass, so a file found in it cannot be left from the pass
            // before.
            QTemporaryDir destino;
            // The record's code, the row's key and the word together locate the file. An empty
            // path means nothing was stored, and the assertion stops the test before it tries to
            // read such a file.
            const QString guardado = arquivo_Salvar(geracao.dados.bancoDocumentos, c.codigo, chave.value(1).toInt(),
                                                    QLatin1String(c.palavra), destino.path());
            ASSERT_FALSE(guardado.isEmpty()) << c.palavra;
            // Reads the stored copy back, so the check covers the content that was kept and not
            // only the existence of a file.
            EXPECT_EQ(leitura_docx::LerTextoDocx(guardado).paragrafos, QStringList{QString::fromUtf8(c.texto)});
        }
}

} // namespace teste_geradorescadastro
