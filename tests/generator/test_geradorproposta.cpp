/*
 * Runs the kind "P" generation on two contrasting proposals, one full and one nearly empty, and
 * checks the text, the file name and the row kept in PROPOSTASDOCS. Inserir fills the database,
 * and the fixture registers the generator before each test and removes it afterwards. The first
 * test compares whole documents with expected files, while the others load a short template of
 * their own so that single placeholders can be checked exactly. All runs of a test share one
 * Geracao, so a template or setting stays in force until it is changed.
 */
#include "GeracaoDocumentoTeste.h"
#include "GravadorDialogos.h"
#include "generator/GeradorProposta.h"

namespace teste_geradorproposta {

using geracao_documento_teste::Geracao;

// Proposal 42: property 7 of a company owner (home Curitiba, office
// Valinhos) with two representatives, a broker, a counter-proposal, a
// prospect with every value. Proposal 43: property 8 of a married owner, its
// tax held by another person; no broker, no counter-proposal, no value, a
// prospect with a name only.
void Inserir(const DataModuloTeste &m)
{
    // Places come first because the rows below refer to them by number: for client 100, city 2 is
    // the office and city 3 the home. The settings are passed as SQL assignments.
    geracao_documento_teste::InserirLugares(m, "CF_CIDADEIMOB = 'Campinas', CF_DOCUMENTOSCHARCASE = '2', "
             "CF_DOCUMENTOSSEMENDERECO = 'N', CF_TAXAADM = 10, CF_TAXACONTR = 50, CF_TAXA13 = 8.5, CF_COMISSAOVENDA = 6");
    // The statements run in list order, so a row comes after those it refers to: client 100, then
    // property 7, then proposal 42. Adjacent literals form one statement and only the comma ends
    // it; a lost comma would join two. Several names are stored in lower case on purpose for the
    // checks: the text must show them capitalised, the file name as stored.
    for (const char *sql : {
             "INSERT INTO CLIENTES (CL_CODIGO, CL_TIPOPESSOA, CL_NOME, CL_CNPJ, CL_RESPONSAVEL, CL_ENDERECOCOM, "
             "CL_BAIRROCOM, CL_CIDADECOM, CL_ENDERECORES, CL_CIDADERES, CL_CEPRES, CL_FONERES, CL_CELULAR, CL_BANCO, "
             "CL_AGENCIA, CL_CONTA, CL_TITULARCONTA, CL_ORGAOEMISSOR, CL_RGEMISSAO, CL_RG) VALUES (100, 'J', "
             "'alfa imóveis ltda', '11222333000181', 'carlos alves', 'Av. Brasil, 100', 'Centro', 2, 'Rua Um, 1', 3, "
             "'80010000', '4133334444', '41999998888', 1, '0001', '1234-5', 'joão titular', 'SSP/PR', '1990-01-02', "
             "'9988')",
             "INSERT INTO CLIRESP (CR_CODIGO, CR_CLIENTE, CR_RESPONSAVEL, CR_NACIONALIDADE, CR_CPF, CR_CIDADE) VALUES "
             "(1, 100, 'Rita Gomes', 'brasileira', '52998224725', 1)",
             "INSERT INTO CLIRESP (CR_CODIGO, CR_CLIENTE, CR_RESPONSAVEL, CR_CPF) VALUES (2, 100, 'Ivo Gomes', '86288366757')",
             "INSERT INTO CLIENTES (CL_CODIGO, CL_TIPOPESSOA, CL_NOME, CL_NACIONALIDADE, CL_ESTADOCIVIL, CL_SEXO, "
             "CL_PROFISSAO, CL_CPF, CL_RG, CL_ENDERECORES, CL_BAIRRORES, CL_CIDADERES, CL_CONJUGE, CL_NACIONALIDADECONJ, "
             "CL_CPFCONJ, CL_RGCONJ) VALUES (110, 'F', 'josé pereira', 'brasileiro', 'C', 'M', 'médico', '39053344705', "
             "'778899', 'Rua Cinco, 5', 'Jardim', 1, 'lúcia pereira', 'brasileira', '15350946056', '665544')",
             "INSERT INTO CORRETOR (CO_CODIGO, CO_NOME, CO_CRECI) VALUES (3, 'ana corretora', '12345-F')",
             "INSERT INTO IMOVEIS (IM_CODIGO, IM_TIPO, IM_SUBTIPO, IM_ENDERECO, IM_BAIRRO, IM_CEP, IM_PROPIETARIO, "
             "IM_QUANTQUARTOS, IM_VALORESPVENDA, IM_VALORAPROXCONDOMINIO, IM_IPTU_TITULAR, IM_DESCRICAO, IM_OBSERVACAO) "
             "VALUES (7, 'AP', 1, 'Rua das Flores, 12', 1, '13025000', 100, 3, 350000, 480.5, 'P', "
             "'Apartamento de três quartos', 'Portaria 24h')",
             "INSERT INTO IMOVEIS (IM_CODIGO, IM_TIPO, IM_ENDERECO, IM_PROPIETARIO, IM_IPTU_TITULAR, IM_IPTU_NOMETITULAR, "
             "IM_IPTU_CPFCNPJ) VALUES (8, 'CA', 'Rua Sete, 7', 110, 'O', 'Pedro Titular', '86288366757')",
             "INSERT INTO INTERESSADOS (IN_CODIGO, IN_NOME, IN_CPF, IN_RG, IN_TRABALHO, IN_CONTATO, IN_ENDERECO, IN_FONE, "
             "IN_CELULAR, IN_EMAIL) VALUES (12, 'marta prado', '71428793860', '123456', 'Banco Sul', 'pelo marido', "
             "'Rua Nove, 9', '1932221111', '19988887777', 'marta@exemplo.com.br')",
             "INSERT INTO INTERESSADOS (IN_CODIGO, IN_NOME) VALUES (13, 'Bruno Reis')",
             "INSERT INTO IMOVELPROPOSTAS (IR_CODIGO, IR_IMOVEL, IR_INTERESSADO, IR_CORRETOR, IR_DATAPROPOSTA, "
             "IR_VALORPROPOSTA, IR_DESCRICAOPROPOSTA, IR_VALIDADEPROPOSTADIAS, IR_VALIDADEPROPOSTADATA, "
             "IR_DATACONTRAPROPOSTA, IR_VALORCONTRAPROPOSTA, IR_DESCRICAOCONTRAPROPOSTA, IR_VALIDADECONTRAPROPOSTADIAS, "
             "IR_VALIDADECONTRAPROPOSTADATA) VALUES (42, 7, 12, 3, '2024-03-05', 330000, 'Entrada de 30% e saldo "
             "financiado.', 30, '2024-04-04', '2024-03-08', 340000, 'Entrada de 40%.', 0, '2024-03-15')",
             "INSERT INTO IMOVELPROPOSTAS (IR_CODIGO, IR_IMOVEL, IR_INTERESSADO) VALUES (43, 8, 13)",
         })
        m.executar(QString::fromUtf8(sql));
}

class GeradorProposta : public ::testing::Test
{
protected:
    // The data is inserted anew for every test, so the updates made by one test do not reach
    // another.
    void SetUp() override
    {
        Inserir(banco);
        RegistrarGeradorProposta();
    }
    // The registration is not tied to the fixture object, so it is taken back here and does not
    // stay for later tests in the same process.
    void TearDown() override { RemoverGerador(QStringLiteral("P")); }

    DataModuloTeste banco;
    GravadorDialogos dialogos;
    // Takes banco by reference at construction and therefore has to stay below it.
    Geracao geracao{banco};
};

TEST_F(GeradorProposta, EachProposalReadsAsItsExpectedText)
{
    geracao.conferirAba(QStringLiteral("P"), QStringLiteral("Propostas"), QStringLiteral("IR_CODIGO = 42"),
                        QStringLiteral("proposta42.txt"));
    // Runs second on the same Geracao, so a broker, counter-proposal or value left over from
    // proposal 42 would show up in a text that has none of them.
    geracao.conferirAba(QStringLiteral("P"), QStringLiteral("Propostas"), QStringLiteral("IR_CODIGO = 43"),
                        QStringLiteral("proposta43.txt"));
    // Checked once at the end, which covers both runs.
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
}

TEST_F(GeradorProposta, ValuesAndValiditiesFollowTheStoredProposal)
{
    // Five fields parted by bars, compared as a whole, so an empty field shows as two bars side by
    // side.
    geracao.modelo({QStringLiteral("@valorproposta@|@valorcontraproposta@|@validadepropostadias@|"
                                   "@validadecontrapropostadias@|@codigoproposta@")});
    struct Caso { const char *alteracao, *esperado; };
    // The two amounts differ when there is no value: NULL or 0 gives "0,00 (zero)" for the
    // proposal but a bare "0,00" for the counter-proposal. For the days, NULL leaves the field
    // blank, 0 and -2 appear as digits alone, and only a positive number gets its words, as in "30
    // (trinta)". The code is padded to five digits.
    const Caso casos[] = {
        {"IR_VALORPROPOSTA = NULL, IR_VALORCONTRAPROPOSTA = NULL, IR_VALIDADEPROPOSTADIAS = NULL, "
         "IR_VALIDADECONTRAPROPOSTADIAS = NULL",
         "0,00 (zero)|0,00|||00042"},
        {"IR_VALORPROPOSTA = 0, IR_VALORCONTRAPROPOSTA = 0, IR_VALIDADEPROPOSTADIAS = 0, IR_VALIDADECONTRAPROPOSTADIAS = -2",
         "0,00 (zero)|0,00|0|-2|00042"},
        {"IR_VALORPROPOSTA = 1500, IR_VALORCONTRAPROPOSTA = 1500, IR_VALIDADEPROPOSTADIAS = 30, "
         "IR_VALIDADECONTRAPROPOSTADIAS = 1",
         "1.500,00 (um mil e quinhentos reais)|1.500,00 (um mil e quinhentos reais)|30 (trinta)|1 (um)|00042"},
    };
    for (const Caso &c : casos) {
        // Each case sets all four columns, so none depends on the one before and they can be
        // reordered freely.
        banco.executar(QStringLiteral("UPDATE IMOVELPROPOSTAS SET %1 WHERE IR_CODIGO = 42").arg(QLatin1String(c.alteracao)));
        EXPECT_EQ(geracao.gerar(QStringLiteral("P"), QStringLiteral("IR_CODIGO = 42")).join(u'\n'),
                  QString::fromUtf8(c.esperado))
            << c.alteracao;
    }
}

// Two proposals in one run: each page has its own prospect, broker and
// owner; a kept one is named after the prospect and the owner, and a second
// run reuses its row.
TEST_F(GeradorProposta, TwoProposalsFillTheirOwnPagesAndAKeptOneReusesItsRow)
{
    // Placeholders for the prospect, broker and owner stand side by side, so a value taken from
    // the wrong proposal is visible at once.
    geracao.modelo({QStringLiteral("@codigoproposta@ @nomeinteressado@ @nomecorretor@ @nomeproprietario@ #dadosinteressado#")});
    // Two proposals give three paragraphs: a page, an empty one, a page. Proposal 43 has no
    // broker, which leaves two blanks in a row, and its prospect block shrinks to the name. The
    // parentheses around the list are needed, as the preprocessor would otherwise take its commas
    // for macro arguments.
    EXPECT_EQ(geracao.gerar(QStringLiteral("P"), QStringLiteral("IR_CODIGO = 42 OR IR_CODIGO = 43")),
              (QStringList{QStringLiteral("00042 Marta Prado Ana Corretora Alfa Imóveis Ltda Marta Prado,  Banco Sul, CPF "
                                          "714.287.938-60, RG 123456"),
                           QString(),
                           QStringLiteral("00043 Bruno Reis  José Pereira Bruno Reis")}));
    // Switched on only after the run with both proposals, so that the runs below are the ones that
    // keep a document.
    geracao.dados.salvarDocumentos = QStringLiteral("S");
    geracao.gerar(QStringLiteral("P"), QStringLiteral("IR_CODIGO = 42"));
    // The same proposal is generated again on purpose; the count further down shows whether its
    // row was reused.
    geracao.gerar(QStringLiteral("P"), QStringLiteral("IR_CODIGO = 42"));
    // The names appear here as stored, in lower case, although the document text capitalises them.
    // The prospect comes first, then the owner.
    EXPECT_EQ(geracao.nomeMostrado, QStringLiteral("SG - 00042 - marta prado X alfa imóveis ltda.docx"));
    // The count takes in the whole table, so a second row for proposal 42, or one for 43 from the
    // earlier run, would break the "1".
    EXPECT_EQ(banco.ler(QStringLiteral("SELECT COUNT(*) || '|' || MIN(PD_PROPOSTA) FROM PROPOSTASDOCS")).toString(),
              QStringLiteral("1|42"));
}

} // namespace teste_geradorproposta
