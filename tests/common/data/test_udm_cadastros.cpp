// The base registries' chains on the project's schema.
#include "DataModuloTeste.h"
#include "GravadorDialogos.h"
#include "platform/core/EAbort.h"

#include <gtest/gtest.h>

using ds::DataSetState;

namespace udm_cadastros_teste {

// Base for the registry tests: it builds a data module, cuts the schema's tables down to a few
// known rows, and lets each test drive the real chains. A test opens a chain, appends, fills
// fields and posts, then reads the table with plain SQL through m.ler, so that what the chain
// shows and what was stored are checked apart. GoogleTest builds a new fixture for each test, so
// keys and rows do not carry over. Dialogs are answered by a GravadorDialogos whose replies are
// queued before the step that asks.
class CadastrosTest : public ::testing::Test
{
protected:
    CadastrosTest()
    {
        // Order matters: the district names city 1, so the cities go in first. Campo Largo gets no
        // CI_CEP on purpose, as the tests need one city that has a postal code to give and one
        // that has none. PR stays because both cities use it.
        for (const char *sql : {
                 "delete from ESTADOS where ES_UF <> 'PR'",
                 "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO, CI_CEP) values (1, 'Curitiba', 'PR', '80000000')",
                 "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (2, 'Campo Largo', 'PR')",
                 "insert into BAIRROS values (1, 'Centro', 1)",
             })
            m.executar(QString::fromLatin1(sql));
    }

    TDM &dm() { return m.dm; }
    static ds::Field &campo(Cadeia &c, const char *nome) { return c.field(QString::fromLatin1(nome)); }

    DataModuloTeste m;
};

} // namespace udm_cadastros_teste
using namespace udm_cadastros_teste;

// Covers a city's whole life: key proposed on append, IBGE name looked up from a typed code,
// saving, finding it again, and a delete refused because of a dependent row.
TEST_F(CadastrosTest, CitiesTakeTheNextCodeAndTheirIbgeName)
{
    // The code typed below, 4106902, equals MUNICIPIO and not the six-digit CODIGO 410690, so the
    // look-up has to match on MUNICIPIO.
    m.executar(QStringLiteral("insert into CIDADE_IBGE (CODIGO, CIDADE, UF, MUNICIPIO) values ('410690', 'CURITIBA', 'PR', '4106902')"));
    Cadeia &cidades = dm().cds_cidades;
    cidades.open();
    cidades.append();
    // The fixture's cities hold 1 and 2, so the next code is 3, shown padded to four digits.
    EXPECT_EQ(campo(cidades, "CI_CODIGO").displayText(), "0003");
    // The apostrophe and the accent have to survive the insert as well as the locate further down.
    campo(cidades, "CI_NOME").setValue(QString::fromUtf8("D'Ávila do Sul"));
    campo(cidades, "CI_ESTADO").setValue(QStringLiteral("PR"));
    campo(cidades, "CI_CODIBGE").setText(QStringLiteral("4106902"));
    EXPECT_EQ(campo(cidades, "CIDADE").asString(), "CURITIBA");
    EXPECT_EQ(campo(cidades, "CI_CODIBGE").asString(), "4106902");
    cidades.post();
    EXPECT_EQ(m.ler(QStringLiteral("select CI_NOME from CIDADES where CI_CODIGO = 3")).toString(), QString::fromUtf8("D'Ávila do Sul"));
    cidades.refresh();
    ASSERT_TRUE(cidades.locate(QStringLiteral("CI_NOME"), QString::fromUtf8("D'Ávila do Sul")));
    EXPECT_EQ(campo(cidades, "CI_CODIGO").asInteger(), 3);

    // A city a district points at cannot go.
    ASSERT_TRUE(cidades.locate(QStringLiteral("CI_CODIGO"), 1));
    // The delete acts on the current row, here Curitiba, which the district Centro points at. The
    // refusal arrives as a dialog and not as an exception, so the reply is queued first.
    GravadorDialogos dialogos;
    dialogos.responder(Dialogos::Ok);
    cidades.deleteRecord();
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Operação não permitida, registro vinculado em outra tabela.\r\rTabela \"BAIRROS\""));
    // Two seeded cities plus the one posted above: the refused delete removed nothing.
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from CIDADES")).toInt(), 3);
}

TEST_F(CadastrosTest, ADistrictWithAnUnknownCityIsRefused)
{
    Cadeia &bairros = dm().cds_bairros;
    bairros.open();
    bairros.append();
    campo(bairros, "BA_NOME").setValue(QStringLiteral("Batel"));
    GravadorDialogos dialogos;
    dialogos.responder(Dialogos::Ok);
    // Typing a code that has no city shows the message and then aborts the assignment, so both the
    // exception and the dialog text are checked.
    EXPECT_THROW(campo(bairros, "BA_CIDADE").setText(QStringLiteral("99")), EAbort);
    EXPECT_EQ(dialogos.ultimo().texto, QString::fromUtf8("não foram encontrados registros com este código no cadastro de CIDADES."));
    // The refused 99 does not stay in the field, and the same new record can go on with a good
    // code.
    EXPECT_TRUE(campo(bairros, "BA_CIDADE").isNull());
    campo(bairros, "BA_CIDADE").setText(QStringLiteral("1"));
    EXPECT_EQ(campo(bairros, "CI_NOME").asString(), "Curitiba");
    bairros.post();
    EXPECT_EQ(m.ler(QStringLiteral("select BA_CIDADE from BAIRROS where BA_NOME = 'Batel'")).toInt(), 1);
}

// Typing a district has to pull values from two tables: the district's name, then the code, name
// and postal code of that district's city.
TEST_F(CadastrosTest, ACondominiumsDistrictBringsItsCityAndPostalCode)
{
    // This district lies in city 2, so moving from district 1 to 2 changes the city too and shows
    // whether the joined city fields follow.
    m.executar(QStringLiteral("insert into BAIRROS values (2, 'Rondinha', 2)"));
    Cadeia &condominios = dm().cds_condominios;
    condominios.open();
    condominios.append();
    campo(condominios, "CD_NOME").setValue(QStringLiteral("Edifício Araucária"));
    campo(condominios, "CD_ENDERECO").setValue(QStringLiteral("Rua XV, 100"));
    campo(condominios, "CD_BAIRRO").setText(QStringLiteral("1"));
    EXPECT_EQ(campo(condominios, "BA_NOME").asString(), "Centro");
    EXPECT_EQ(campo(condominios, "CI_CODIGO").asInteger(), 1);
    EXPECT_EQ(campo(condominios, "CI_NOME").asString(), "Curitiba");
    EXPECT_EQ(campo(condominios, "CD_CEP").asString(), "80000000");

    campo(condominios, "CD_BAIRRO").setText(QStringLiteral("2"));  // a city without postal code
    EXPECT_EQ(campo(condominios, "CI_CODIGO").asInteger(), 2) << "the new district's own city";
    EXPECT_EQ(campo(condominios, "CI_NOME").asString(), "Campo Largo");
    EXPECT_EQ(campo(condominios, "CD_CEP").asString(), "80000000") << "kept";
    condominios.post();
    EXPECT_EQ(m.ler(QStringLiteral("select CD_BAIRRO from CONDOMINIOS")).toInt(), 2);
}

// Runs one sequence over two registries that differ only in their field names: a city's postal
// code may fill an empty field but may not replace one already there.
TEST_F(CadastrosTest, ACityFillsAnEmptyPostalCodeAndKeepsATypedOne)
{
    const struct
    {
        Cadeia &cadeia;
        const char *cidade;
        const char *cep;
    } casos[] = {{dm().cds_administradoras, "AD_CIDADE", "AD_CEP"}, {dm().cds_empreendimentos, "EM_CIDADE", "EM_CEP"}};
    for (const auto &c : casos) {
        c.cadeia.open();
        c.cadeia.append();
        // 81000000 differs from Curitiba's 80000000, so an overwrite by the city could not go
        // unnoticed.
        campo(c.cadeia, c.cep).setValue(QStringLiteral("81000000"));
        campo(c.cadeia, c.cidade).setText(QStringLiteral("2"));
        EXPECT_EQ(campo(c.cadeia, c.cep).asString(), "81000000") << "a city without postal code leaves it";
        EXPECT_EQ(campo(c.cadeia, "CI_NOME").asString(), "Campo Largo");
        campo(c.cadeia, c.cidade).setText(QStringLiteral("1"));
        EXPECT_EQ(campo(c.cadeia, c.cep).asString(), "81000000") << "a typed postal code is kept: " << c.cidade;
        campo(c.cadeia, c.cep).clear();
        // The field already holds city 1. Passing through city 2, which has no postal code to
        // give, makes the return to city 1 a real change while the postal code is still empty.
        campo(c.cadeia, c.cidade).setText(QStringLiteral("2"));
        campo(c.cadeia, c.cidade).setText(QStringLiteral("1"));
        EXPECT_EQ(campo(c.cadeia, c.cep).asString(), "80000000") << "an empty one takes the city's: " << c.cidade;
        // Drops the unsaved record, so nothing is written for either registry.
        c.cadeia.cancel();
    }
}

// Checks what append alone puts into a new record, first with normal keys and then in the
// blank-record mode.
TEST_F(CadastrosTest, NewRecordsStartWithTheirDefaults)
{
    const struct
    {
        Cadeia &cadeia;
        QList<std::pair<const char *, const char *>> padroes;
    } casos[] = {
        {dm().cds_corretores, {{"CO_PESSOA", "F"}, {"CO_TIPO", "C"}, {"CO_STATUS", "A"}}},
        {dm().cds_empreendimentos, {{"EM_ATIVO", "N"}, {"EM_EXCLUSIVIDADE", "N"}, {"EM_TIPO", "P"}, {"EM_ELEVADOR", "N"}}},
        {dm().cds_fornecedores, {{"FO_TIPOPESSOA", "J"}, {"FO_CONTA_TIPO", "C"}}},
        {dm().cds_Agencias, {{"AC_GERAAUXILIAR", "N"}}},
    };
    for (const auto &c : casos) {
        c.cadeia.open();
        c.cadeia.append();
        for (const auto &[nome, valor] : c.padroes)
            EXPECT_EQ(campo(c.cadeia, nome).asString(), QString::fromLatin1(valor)) << nome;
        // The key is the first field of these chains. The fixture adds no rows to their tables, so
        // the first key is 1.
        EXPECT_EQ(c.cadeia.fields().constFirst()->asInteger(), 1) << c.cadeia.objectName().toStdString();
        c.cadeia.cancel();
    }

    // Blank records: the agency's default goes with its key; the others stay.
    m.cadastrosEmBranco(true);
    // No open call is needed: the loop cancelled its records but left the chains open.
    dm().cds_Agencias.append();
    EXPECT_TRUE(campo(dm().cds_Agencias, "AC_CODIGO").isNull());
    EXPECT_TRUE(campo(dm().cds_Agencias, "AC_GERAAUXILIAR").isNull());
    dm().cds_corretores.append();
    EXPECT_TRUE(campo(dm().cds_corretores, "CO_CODIGO").isNull());
    EXPECT_EQ(campo(dm().cds_corretores, "CO_TIPO").asString(), "C");
}

// A commission has two forms: the screen text with Brazilian separators and the plain decimal in
// the table. 123456 cents shows as 1.234,56 and is stored as 1234.56.
TEST_F(CadastrosTest, BrokersShowTheirCommissionAsMoney)
{
    Cadeia &corretores = dm().cds_corretores;
    corretores.open();
    corretores.append();
    campo(corretores, "CO_NOME").setValue(QStringLiteral("Paulo"));
    campo(corretores, "CO_ENDERECO").setValue(QStringLiteral("Rua A"));
    campo(corretores, "CO_CIDADE").setText(QStringLiteral("1"));
    EXPECT_EQ(campo(corretores, "CO_COMISSAO").displayText(), "0,00");
    campo(corretores, "CO_COMISSAO").setValue(QVariant::fromValue(Currency::fromCents(123456)));
    EXPECT_EQ(campo(corretores, "CO_COMISSAO").displayText(), "1.234,56");
    corretores.post();
    EXPECT_EQ(m.ler(QStringLiteral("select CO_COMISSAO from CORRETOR")).toString(), "1234.56");
}

// The question is asked when posting. No aborts and leaves the record in insert state, so the same
// record can be posted again and accepted with Yes.
TEST_F(CadastrosTest, AnUnknownStateIsSavedOnlyWhenConfirmed)
{
    Cadeia &estados = dm().cds_estados;
    estados.open();
    estados.append();
    EXPECT_TRUE(campo(estados, "ES_UF").isNull()) << "the state code is typed";
    campo(estados, "ES_UF").setValue(QStringLiteral("XX"));
    campo(estados, "ES_NOME").setValue(QStringLiteral("Fictício"));
    GravadorDialogos dialogos;
    dialogos.responder(Dialogos::Nao);
    EXPECT_THROW(estados.post(), EAbort);
    EXPECT_EQ(dialogos.ultimo().texto, QString::fromUtf8("Estado inválido. Deseja gravar assim mesmo?"));
    EXPECT_EQ(dialogos.ultimo().titulo, QString::fromUtf8("ATENÇÃO (Estados)"));
    EXPECT_EQ(estados.state(), DataSetState::Insert);
    dialogos.responder(Dialogos::Sim);
    estados.post();
    EXPECT_EQ(m.ler(QStringLiteral("select ES_NOME from ESTADOS where ES_UF = 'XX'")).toString(), QString::fromUtf8("Fictício"));

    estados.append();
    // The fixture deleted the states other than PR, so no SP row can clash with this key.
    campo(estados, "ES_UF").setValue(QStringLiteral("SP"));
    campo(estados, "ES_NOME").setValue(QStringLiteral("SAO PAULO"));
    estados.post();  // a real state asks nothing
    // Both requests belong to XX, one for each post; SP added none.
    EXPECT_EQ(dialogos.pedidos().size(), 2);
}

// Two outcomes are told apart: a missing number only brings a notice and the supplier is saved,
// while a wrong number throws and stops the post.
TEST_F(CadastrosTest, SuppliersCheckTheirCpfOrCnpj)
{
    Cadeia &fornecedores = dm().cds_fornecedores;
    fornecedores.open();
    fornecedores.append();
    campo(fornecedores, "FO_NOME").setValue(QStringLiteral("Hidráulica Ltda"));
    GravadorDialogos dialogos;
    dialogos.responder(Dialogos::Ok);
    // New suppliers start as FO_TIPOPESSOA J, so the number found missing here is the CNPJ.
    fornecedores.post();
    EXPECT_EQ(dialogos.ultimo().texto, QString::fromUtf8("CNPJ não informado para este cliente.\rFornecedor será gravado sem o CNPJ!"));
    EXPECT_EQ(dialogos.ultimo().titulo, QString::fromUtf8("ATENÇÃO"));
    EXPECT_EQ(m.ler(QStringLiteral("select FO_CODIGO from FORNECEDORES")).toInt(), 1);

    fornecedores.append();
    campo(fornecedores, "FO_TIPOPESSOA").setValue(QStringLiteral("F"));
    // The check digits for 111111111 are 11, so an ending of 12 fails on the second one.
    campo(fornecedores, "FO_CPF").setEditText(QStringLiteral("111.111.111-12"));
    try {
        fornecedores.post();
        FAIL() << "an invalid CPF is refused";
    } catch (const std::runtime_error &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8("Você informou um CPF inválido.\rPor favor, informe corretamente."));
    }
    EXPECT_EQ(fornecedores.state(), DataSetState::Insert);
    // The refused record is still being inserted and only needs its CPF corrected. The text is
    // typed with its mask, but only the eleven digits reach the table.
    campo(fornecedores, "FO_CPF").setEditText(QStringLiteral("529.982.247-25"));
    fornecedores.post();
    EXPECT_EQ(m.ler(QStringLiteral("select FO_CPF from FORNECEDORES where FO_CODIGO = 2")).toString(), "52998224725");

    fornecedores.edit();  // an existing supplier without CPF is not told again
    campo(fornecedores, "FO_CPF").clear();
    fornecedores.post();
    // Only the first supplier's CNPJ notice was a dialog. The wrong CPF came as an exception, and
    // the edit without CPF was silent.
    EXPECT_EQ(dialogos.pedidos().size(), 1);
}

// A chain opened before the reconnection must be active after it, with its row, and still able to
// number and save new ones.
TEST_F(CadastrosTest, ChainsFollowAReconnectionAndKeepTheirRows)
{
    Cadeia &bairros = dm().cds_bairros;
    bairros.open();
    // Same server and same database path, so the seeded district is still there to be read.
    ASSERT_TRUE(dm().Reconectar(dm().Servidor, dm().CaminhoBanco));
    EXPECT_TRUE(bairros.isActive());
    EXPECT_EQ(campo(bairros, "BA_NOME").asString(), "Centro");
    bairros.append();
    // Centro holds key 1, so numbering goes on from the table over the new connection.
    EXPECT_EQ(campo(bairros, "BA_CODIGO").asInteger(), 2);
    campo(bairros, "BA_NOME").setValue(QStringLiteral("Batel"));
    campo(bairros, "BA_CIDADE").setText(QStringLiteral("1"));
    bairros.post();
    EXPECT_EQ(m.ler(QStringLiteral("select BA_NOME from BAIRROS where BA_CODIGO = 2")).toString(), "Batel");
}
