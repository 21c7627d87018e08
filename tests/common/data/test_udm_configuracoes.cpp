// The settings row, collection accounts, archives, attendances, document
// templates, property details and the CPF look-up log on the project's schema.
#include "DataModuloTeste.h"
#include "GravadorDialogos.h"
#include "RelogioTeste.h"

#include <gtest/gtest.h>

namespace teste_udm_configuracoes {

// Tests of the data module's settings and archive chains: defaults of new rows, codes given at
// append or at save, look-up and calculated fields, and what reaches the tables. Two ways of
// saving appear. The settings row and the collection accounts keep a posted row in memory until
// AplicarAlteracoes writes it, while document templates, property details and the CPF log are
// written by post itself. Chains with a parameter need it set before they are opened. Values are
// set with setText where the field must react as if typed, and the results are read back with SQL.
class ConfiguracoesTest : public ::testing::Test
{
protected:
    TDM &dm() { return m.dm; }
    static ds::Field &campo(ds::DataSet &c, const char *nome) { return c.field(QString::fromLatin1(nome)); }

    // GoogleTest builds a new fixture object for each test, so the data module and its test data
    // are set up again each time.
    DataModuloTeste m;
};


TEST_F(ConfiguracoesTest, TheSettingsRowIsSavedOnlyWhenTheFormAppliesIt)
{
    // Two templates with different descriptions, so a look-up that fills the wrong description
    // field is noticed.
    m.executar(QStringLiteral("insert into DOCUMENT (DC_CODIGO, DC_DESCRICAO) values (1, 'Recibo do locatário')"));
    m.executar(QStringLiteral("insert into DOCUMENT (DC_CODIGO, DC_DESCRICAO) values (2, 'Recibo do proprietário')"));
    Cadeia &cf = dm().cds_configuracoes;
    // No open() comes first: the settings chain is expected to be ready for editing once the data
    // module exists.
    cf.edit();
    campo(cf, "CF_ENDERECOIMOB").setValue(QString::fromUtf8("Rua D'Ávila, 10"));
    campo(cf, "CF_UFIMOB").setValue(QStringLiteral("PR"));
    // Typing a template code fetches its description at once, before any post. The receipt for the
    // tenant fills DC_DESCRICAO and the one for the owner fills DC_DESCRICAO_1, and neither may
    // disturb the other.
    campo(cf, "CF_MODELORECIBOLOCCOD").setText(QStringLiteral("1"));
    EXPECT_EQ(campo(cf, "DC_DESCRICAO").asString(), QString::fromUtf8("Recibo do locatário"));
    campo(cf, "CF_MODELORECIBOPROCOD").setText(QStringLiteral("2"));
    EXPECT_EQ(campo(cf, "DC_DESCRICAO_1").asString(), QString::fromUtf8("Recibo do proprietário"));
    EXPECT_EQ(campo(cf, "DC_DESCRICAO").asString(), QString::fromUtf8("Recibo do locatário")) << "the other template's stays";
    // The full address is put together from the edited row: street and state are the values just
    // set, while district and city are still those of the settings row the test started with.
    EXPECT_EQ(campo(cf, "ENDERECOCOMPLETO").asString(), QString::fromUtf8("Rua D'Ávila, 10, Bairro, Cidade - PR"));
    cf.post();
    EXPECT_EQ(m.ler(QStringLiteral("select CF_ENDERECOIMOB from CONFIGURACOES")).toString(), "Endereco") << "not yet applied";

    // The step that writes the posted row. Without it the table keeps the old address, as the
    // check above shows. The apostrophe in the street name must survive the trip.
    dm().AplicarAlteracoes(cf);
    EXPECT_EQ(m.ler(QStringLiteral("select CF_ENDERECOIMOB from CONFIGURACOES")).toString(), QString::fromUtf8("Rua D'Ávila, 10"));
    // Reopening drops the descriptions filled in while typing, so the next check sees the one
    // joined by the query.
    cf.close();
    cf.open();
    EXPECT_EQ(campo(cf, "DC_DESCRICAO").asString(), QString::fromUtf8("Recibo do locatário")) << "joined back";
}

TEST_F(ConfiguracoesTest, ANewCollectionAccountStartsWithTheCollectionDefaultsAndTheNextCode)
{
    // A row with CC_GERARCOBRANCA 'N' is left out of the chain but still counts for numbering: the
    // highest code is 4, so the new account gets 5. Numbering from the visible rows would start
    // from an empty list.
    m.executar(QStringLiteral("insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA) values (4, 'N')"));
    Cadeia &contas = dm().cds_configuracoes_cobranca;
    contas.open();
    EXPECT_TRUE(contas.isEmpty()) << "bank accounts are not listed";
    contas.append();
    EXPECT_EQ(campo(contas, "CC_CODIGO").asInteger(), 5) << "whatever kind the existing rows are";
    // The defaults are listed as text and compared through asString, so numeric and text columns
    // share one table.
    const struct
    {
        const char *campo;
        const char *valor;
    } padroes[] = {
        {"CC_COBRANCANUMARQ", "0"},
        {"CC_COBRANCANUMREG", "0"},
        {"CC_COBRANCACODIGOBANCO", "748 - Sicredi"},
        {"CC_COBRANCAMENSAGEM", "Após vencimento cobrar multa de 10% + 1% a.m."},
        {"CC_COBRANCABOLETOLAYOUT", "Padrão"},
        {"CC_COBRANCAIMPRESSAO", "Imobiliária"},
        {"CC_COBRANCAREGISTRO", "Registrada"},
        {"CC_COBRANCALAYOUT", "CNAB 240"},
        {"CC_COBRANCAFORMA", "Agrupado"},
        {"CC_TAXABANCARIATEXTO", "Taxa Administrativa (TB)"},
        {"CC_COBRANCALANCARTAXABANCARIA", "N"},
        {"CC_COBRANCALANCARVALORLIQUIDO", "N"},
        {"CC_GERARCOBRANCA", "S"},
    };
    for (const auto &p : padroes)
        EXPECT_EQ(campo(contas, p.campo).asString(), QString::fromUtf8(p.valor)) << p.campo;
    EXPECT_EQ(campo(contas, "CC_COBRANCATAXA").displayText(), "0,0000");
    // Display text and value differ for an empty rate: the screen shows 0,0000 although the field
    // holds nothing.
    EXPECT_EQ(campo(contas, "CC_JUROSMORA").displayText(), "0,0000") << "empty shows as zero";
    EXPECT_EQ(campo(contas, "CC_PIX_FILIAL_IDPK").displayText(), "0");

    // A name of 92 characters, read back below in full to show that neither the field nor the
    // column cuts it.
    const QString razao(92, u'R');
    campo(contas, "CC_RAZAOIMOB").setValue(razao);
    campo(contas, "CC_COBRANCACODIGOAGENCIA").setValue(QStringLiteral("0101"));
    campo(contas, "CC_COBRANCABANCONUMEROCONTA").setValue(QStringLiteral("12345"));
    campo(contas, "CC_PIX_SENHA").setValue(QStringLiteral("segredo"));
    // The rate is built from whole currency units and compared the same way after the save, so no
    // rounding can hide a difference.
    campo(contas, "CC_JUROSMORA").setValue(QVariant::fromValue(Currency::fromUnits(333)));
    // The bank part comes from the default and the other two from the values just set, so the
    // label follows the row before it is posted.
    EXPECT_EQ(campo(contas, "BANCO_AGENCIA_CONTA").asString(), "748 - Sicredi-0101-12345");
    // Only the display is blank. The value stays in the field and is stored, as the query further
    // down shows.
    EXPECT_EQ(campo(contas, "CC_PIX_SENHA").displayText(), QString()) << "never shown";

    // Another workstation takes code 5 meanwhile: the key is read again.
    m.executar(QStringLiteral("insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA) values (5, 'S')"));
    // The row still carries code 5, which is now taken. Post neither fails nor writes; once the
    // changes are applied the account is found under 6, one above the highest code in the table.
    contas.post();
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from CONFIGURACOES_COBRANCA where CC_CODIGO = 6")).toInt(), 0)
        << "applied by the accounts dialog";
    dm().AplicarAlteracoes(contas);
    SqlQuery q(m.db());
    q.setSql(QStringLiteral("select CC_RAZAOIMOB, CC_PIX_SENHA, CC_JUROSMORA, CC_COBRANCAMENSAGEM from CONFIGURACOES_COBRANCA "
                            "where CC_CODIGO = 6"));
    q.open();
    // Stops the test if the row is missing, since the values read below need a current record.
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.value(0).toString(), razao);
    EXPECT_EQ(q.value(1).toString(), "segredo") << "stored as the screen set it";
    EXPECT_EQ(Currency::fromVariant(q.value(2)), Currency::fromUnits(333));
    EXPECT_EQ(q.value(3).toString(), QString::fromUtf8("Após vencimento cobrar multa de 10% + 1% a.m."));
    // Three rows entered this table during the test, codes 4, 5 and 6, and the log holds three
    // entries for it.
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from LOG where TABELA = 'CONFIGURACOES_COBRANCA'")).toInt(), 3)
        << "audited";
}

TEST_F(ConfiguracoesTest, ListsShowTheirCodesAsWords)
{
    // Each status letter appears once, along with the edge cases: property 6 has no status,
    // property 7 is not archived, property 1 has two sales, and interested party 4 has letters
    // with no meaning assigned.
    for (const char *sql : {
             "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_EXCLUIDO, IM_SITESITUACAO) values (1, 'Rua A', 'S', 'N')",
             "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_EXCLUIDO, IM_SITESITUACAO) values (2, 'Rua B', 'S', 'P')",
             "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_EXCLUIDO, IM_SITESITUACAO) values (3, 'Rua C', 'S', 'E')",
             "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_EXCLUIDO, IM_SITESITUACAO) values (4, 'Rua D', 'S', 'A')",
             "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_EXCLUIDO, IM_SITESITUACAO) values (5, 'Rua E', 'S', 'I')",
             "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_EXCLUIDO) values (6, 'Rua F', 'S')",
             "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_EXCLUIDO, IM_SITESITUACAO) values (7, 'Rua G', 'N', 'N')",
             "insert into VENDAS (VE_CODIGO, VE_IMOVEL, VE_EXCLUIDA) values (1, 1, 'N')",
             "insert into VENDAS (VE_CODIGO, VE_IMOVEL, VE_EXCLUIDA) values (2, 1, 'N')",
             "insert into INTERESSADOS (IN_CODIGO, IN_NOME, IN_EXCLUIDO, IN_TIPO_INTERESSE, IN_SITUACAO) values (1, 'A', 'S', 'L', 'A')",
             "insert into INTERESSADOS (IN_CODIGO, IN_NOME, IN_EXCLUIDO, IN_TIPO_INTERESSE, IN_SITUACAO) values (2, 'B', 'S', 'V', 'I')",
             "insert into INTERESSADOS (IN_CODIGO, IN_NOME, IN_EXCLUIDO, IN_TIPO_INTERESSE, IN_SITUACAO) values (3, 'C', 'S', 'C', 'J')",
             "insert into INTERESSADOS (IN_CODIGO, IN_NOME, IN_EXCLUIDO, IN_TIPO_INTERESSE, IN_SITUACAO) values (4, 'D', 'S', 'X', 'X')",
             "insert into DOCUMENT (DC_CODIGO, DC_TIPO) values (1, 'L')",
             "insert into DOCUMENT (DC_CODIGO, DC_TIPO) values (2, 'V')",
             "insert into DOCUMENT (DC_CODIGO, DC_TIPO) values (3, 'I')",
             "insert into DOCUMENT (DC_CODIGO, DC_TIPO) values (4, 'C')",
             "insert into DOCUMENT (DC_CODIGO, DC_TIPO) values (5, 'D')",
             "insert into DOCUMENT (DC_CODIGO, DC_TIPO) values (6, 'S')",
             "insert into DOCUMENT (DC_CODIGO, DC_TIPO) values (7, 'P')",
         })
        m.executar(QString::fromLatin1(sql));
    // Opens the chain and collects one calculated field from each row in chain order, so a
    // missing, extra or repeated row shows up as well as a wrong word.
    const auto palavras = [](Cadeia &c, const char *calculado) {
        QStringList lista;
        c.open();
        for (c.first(); !c.eof(); c.next())
            lista << c.field(QString::fromLatin1(calculado)).asString();
        return lista;
    };
    // A null status becomes EM BRANCO. Property 7 is absent, and the two sales of property 1 do
    // not repeat it.
    EXPECT_EQ(palavras(dm().cds_arqimoveis, "SITE_SITUACAO"),
              QStringList({"NOVO", "PUBLICADO", "PARA EXCLUIR", "PARA ALTERAR", "PARA INCLUIR", "EM BRANCO"}))
        << "archived only, one row per property however many sales";
    // The unknown letter X gives an empty word instead of an error, here and in the status below.
    EXPECT_EQ(palavras(dm().cds_arqinteressados, "INTERESSE"), QStringList({"Alugar", "Comprar", QString::fromUtf8("Captação"), ""}));
    // The chain is still open from the previous call, and the first() in the lambda takes it back
    // to the start.
    EXPECT_EQ(palavras(dm().cds_arqinteressados, "SITUACAO"), QStringList({"Ativo", "Inativo", QString::fromUtf8("já Comprou"), ""}));
    EXPECT_EQ(palavras(dm().cds_documentos, "TIPO"), QString::fromUtf8("Locação|Venda|imóvel|Clientes|Débitos|Visitas|Propostas").split(u'|'));
    EXPECT_EQ(dm().cds_documentos.field(QStringLiteral("TIPO")).displayLabel(), "Dados");
}

TEST_F(ConfiguracoesTest, ANewDocumentTemplateIsOfRentalsWithTheNextCode)
{
    Cadeia &docs = dm().cds_documentos;
    docs.open();
    docs.append();
    // The default letter is set by append, and the calculated word already follows it on the
    // unsaved row.
    EXPECT_EQ(campo(docs, "DC_TIPO").asString(), "L");
    EXPECT_EQ(campo(docs, "TIPO").asString(), QString::fromUtf8("Locação"));
    campo(docs, "DC_DESCRICAO").setValue(QString::fromUtf8("Contrato D'Ávila"));
    campo(docs, "DC_SIGLA").setValue(QStringLiteral("CT"));
    campo(docs, "DC_NOME").setValue(QStringLiteral("contrato.docx"));
    docs.post();
    // No separate apply here: post has written the template. It received code 1, the first one,
    // and its apostrophe arrived intact.
    EXPECT_EQ(m.ler(QStringLiteral("select DC_DESCRICAO from DOCUMENT where DC_CODIGO = 1")).toString(), QString::fromUtf8("Contrato D'Ávila"));
}

TEST_F(ConfiguracoesTest, EachPropertyDetailStartsWithItsTypesDefaultsAndTakesTheCurrentProperty)
{
    m.executar(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_EXCLUIDO) values (8, 'Rua H', 'N')"));
    // Saved from the property screen without a code: the property being edited.
    dm().cds_imoveis.open();
    // The cursor must rest on property 8, because the detail rows below are posted without a
    // property code and take it from this current row.
    ASSERT_TRUE(dm().cds_imoveis.locate(QStringLiteral("IM_CODIGO"), 8));
    // One entry per kind of property detail: its chain, its property column and some expected
    // defaults. An empty QVariant means that the column must start without a value.
    const struct
    {
        Cadeia &cadeia;
        const char *imovel;
        std::initializer_list<std::pair<const char *, QVariant>> valores;
    } casos[] = {
        {dm().cds_dadaptos, "DA_IMOVEL", {{"DA_DORMSEMSUITE", 0}, {"DA_IDADECONSTR", 0}, {"DA_TIPOPREDIO", "R"}, {"DA_HOMEOFFICE", "N"}}},
        {dm().cds_DadCasas, "DC_IMOVEL", {{"DC_ADEGA", "N"}, {"DC_VARANDA", "N"}, {"DC_DORMSEMSUITE", QVariant()}}},
        {dm().cds_dadGalpao, "DG_IMOVEL", {{"DG_AREA", "R"}, {"DG_MATERIAL", "A"}}},
        {dm().cds_DadLojas, "DL_IMOVEL", {{"DL_BWCPRIVATIVO", "N"}, {"DL_HOMEOFFICE", "N"}}},
        {dm().cds_DadSalas, "DS_IMOVEL", {{"DS_SOBRELOJA", "N"}, {"DS_GARAGEM", "N"}, {"DS_TIPO", QVariant()}}},
        {dm().cds_dadterrenos, "DT_IMOVEL", {{"DT_PLANO", "N"}, {"DT_HIPOTECADO", "N"}}},
    };
    for (const auto &c : casos) {
        // The parameter is named P plus the property column, for instance PDA_IMOVEL. It is set
        // before open so that the chain reads the details of property 8.
        c.cadeia.setParam(QStringLiteral("P") + QLatin1String(c.imovel), 8);
        c.cadeia.open();
        EXPECT_TRUE(c.cadeia.isEmpty()) << c.imovel;
        c.cadeia.append();
        // Compared as text, so a number 0 matches "0" and a null value matches an empty QVariant.
        for (const auto &[nome, valor] : c.valores)
            EXPECT_EQ(campo(c.cadeia, nome).value().toString(), valor.toString()) << nome;
        c.cadeia.post();
        // The test does not fill in the property column, so a row found under 8 took its code from
        // the current property.
        EXPECT_EQ(m.ler(QStringLiteral("select count(*) from %1 where %2 = 8").arg(c.cadeia.tabela(), QLatin1String(c.imovel))).toInt(), 1)
            << c.imovel;
    }
}

TEST_F(ConfiguracoesTest, CpfLookUpsAreNumberedWhenSavedWithoutRequiredFields)
{
    // The highest code in the log is 7, so the look-up saved below must become 8.
    m.executar(QStringLiteral("insert into CONSULTACPF (CC_CODIGO) values (7)"));
    Cadeia &log = dm().cds_gravaconsulta;
    log.open();
    log.append();
    // Unlike collection accounts and templates, which have a code right after append, this row
    // stays without one until post.
    EXPECT_TRUE(campo(log, "CC_CODIGO").isNull()) << "numbered only when saved";
    campo(log, "CC_CPF").setValue(QStringLiteral("12345678909"));
    log.post();
    EXPECT_EQ(m.ler(QStringLiteral("select CC_CPF from CONSULTACPF where CC_CODIGO = 8")).toString(), "12345678909");
}

TEST_F(ConfiguracoesTest, AnAttendanceIsDatedNowAndNamesItsContactType)
{
    // Fixes the time the data module sees. It must exist before append, which is when date and
    // hour are filled in.
    RelogioTeste relogio(QDateTime(QDate(2024, 7, 3), QTime(14, 25, 10)));
    m.executar(QStringLiteral("insert into INTERESSADOS (IN_CODIGO, IN_NOME) values (3, 'Ana')"));
    m.executar(QStringLiteral("insert into TIPOCONTATO (TC_CODIGO, TC_DESCRICAO) values (2, 'Telefone')"));
    Cadeia &at = dm().cds_atendimentos;
    // The chain lists the attendances of one interested party, so the parameter is set before
    // opening.
    at.setParam(QStringLiteral("PAT_INTERESSADO"), 3);
    at.open();
    at.append();
    EXPECT_EQ(campo(at, "AT_DATA").asDate(), QDate(2024, 7, 3));
    EXPECT_EQ(campo(at, "AT_HORA").value().toTime(), QTime(14, 25, 10));
    // Typed as text so that the look-up runs and brings in the description of contact type 2.
    campo(at, "AT_TIPOCONTATO").setText(QStringLiteral("2"));
    EXPECT_EQ(campo(at, "TC_DESCRICAO").asString(), "Telefone");
}

TEST_F(ConfiguracoesTest, ArchivedRentalsAndSales)
{
    // The property belongs to client 1 and the contract to client 2, so the two owner names cannot
    // be confused.
    for (const char *sql : {
             "insert into CLIENTES (CL_CODIGO, CL_NOME) values (1, 'Dono Antigo')",
             "insert into CLIENTES (CL_CODIGO, CL_NOME) values (2, 'D''Ávila')",
             "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO) values (1, 'Rua A', 1)",
             "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_PROPRIETARIO, LO_EXCLUIDA) values (1, 1, 2, 'S')",
             "insert into VENDAS (VE_CODIGO, VE_IMOVEL, VE_EXCLUIDA) values (1, 1, 'S')",
         })
        m.executar(QString::fromUtf8(sql));

    // The owner field re-reads the contract's stored owner, whatever is typed.
    Cadeia &loc = dm().cds_arqlocacoes;
    loc.open();
    EXPECT_EQ(campo(loc, "CL_NOME_1").asString(), "Dono Antigo") << "the property's owner";
    EXPECT_EQ(campo(loc, "CL_NOME_2").asString(), QString::fromUtf8("D'Ávila")) << "the contract's owner";
    loc.edit();
    // The name is emptied first, so finding it again below proves it was fetched and not just left
    // over.
    campo(loc, "CL_NOME_2").clear();
    campo(loc, "LO_PROPRIETARIO").setText(QStringLiteral("1"));
    // The typed 1 does not stay: the field returns to owner 2 stored in the contract, and the name
    // returns with it.
    EXPECT_EQ(campo(loc, "LO_PROPRIETARIO").asInteger(), 2);
    EXPECT_EQ(campo(loc, "CL_NOME_2").asString(), QString::fromUtf8("D'Ávila"));
    loc.cancel();

    // A refused sale is undone, with the foreign-key message, and reopened.
    Cadeia &vendas = dm().CDS_ArqVendas;
    vendas.open();
    vendas.edit();
    // No property 99 exists, so the foreign key makes the database refuse the update.
    campo(vendas, "VE_IMOVEL").setValue(99);
    GravadorDialogos dialogos;
    // The refusal opens a message, so the answer must be ready before post is called.
    dialogos.responder(Dialogos::Ok);
    vendas.post();
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Operação não permitida, registro vinculado em outra tabela.\r\rTabela \"VENDAS\""));
    // Post returns without throwing and the row is still in edit, but with property 1 back in
    // place of 99. This differs from a refused collection title, which keeps what was typed.
    EXPECT_EQ(vendas.state(), ds::DataSetState::Edit);
    EXPECT_EQ(campo(vendas, "VE_IMOVEL").asInteger(), 1) << "the refused value is undone";
    EXPECT_EQ(m.ler(QStringLiteral("select VE_IMOVEL from VENDAS")).toInt(), 1);
}

} // namespace teste_udm_configuracoes
