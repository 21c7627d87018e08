// The client chains on the project's schema: defaults, look-ups, the
// duplicate questions, the before-post checks, payout methods and their
// account splits.
#include "DataModuloTeste.h"
#include "GravadorDialogos.h"
#include "RelogioTeste.h"
#include "common/library/Segredos.h"
#include "platform/core/EAbort.h"

#include <gtest/gtest.h>

using ds::DataSetState;

namespace udm_clientes_teste {

// The apostrophe and the accented letter put this one name to work in several places: the SQL
// parameter, the dialog texts, the duplicate search and the site login built from its first
// letters.
const QString Davila = QString::fromUtf8("D'Ávila Souza");

// Base for the client tests: a fixed date, two cities, two banks and one complete client, number
// 12, with the client chain already open. Tests append a new client or locate client 12, change
// fields, post, and compare the dialogs, the exceptions and the stored rows. How a field is set
// matters: setText acts like typing and runs look-ups and duplicate questions, while setValue
// places a value without asking, which leaves the checks made on post to be tested alone.
class ClientesTest : public ::testing::Test
{
protected:
    ClientesTest()
    {
        // The banks go in before client 12, whose account is at bank 104. City 2 has no postal
        // code, for the look-up that must leave the field alone.
        for (const char *sql : {
                 "delete from ESTADOS where ES_UF <> 'PR'",
                 "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO, CI_CEP) values (1, 'Curitiba', 'PR', '80000000')",
                 "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (2, 'Campo Largo', 'PR')",
                 "insert into BANCOS (BN_CODIGO, BN_DESCRICAO) values (1, 'Banco do Brasil')",
                 "insert into BANCOS (BN_CODIGO, BN_DESCRICAO) values (104, 'Caixa')",
             })
            m.executar(QString::fromLatin1(sql));
        // The name is bound as a parameter because its apostrophe would end a quoted SQL literal.
        // NOME appears twice in the statement, as client name and as account holder, and one
        // setParam serves both.
        SqlQuery q(m.db());
        // The three phone numbers differ from one another, so a test can tell which of them a
        // search matched. The CPF is a valid one, which allows this client to be edited and posted
        // again.
        q.setSql(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME, CL_CPF, CL_FONERES, CL_FONECOM, CL_CELULAR, CL_EMAIL, "
                                "CL_PROPIETARIO, CL_TIPOPESSOA, CL_EXCLUIDO, CL_BANCO, CL_AGENCIA, CL_CONTA, CL_TITULARCONTA) "
                                "values (12, :NOME, '52998224725', '4133330000', '4133331111', '41999990000', 'dav@x.com', 'S', 'F', "
                                "'N', 104, '0001', '12345-6', :NOME)"));
        q.setParam(QStringLiteral("NOME"), Davila);
        q.execSql();
        // Opened after the insert, so client 12 is among the rows that locate can find.
        clientes().open();
    }

    Cadeia &clientes() { return m.dm.cds_clientes; }
    static ds::Field &campo(Cadeia &c, const char *nome) { return c.field(QString::fromLatin1(nome)); }
    ds::Field &cl(const char *nome) { return campo(clientes(), nome); }

    // A new owner who passes every check.
    void novoCliente(const QString &nome)
    {
        clientes().append();
        cl("CL_NOME").setValue(nome);
        // One kind has to be S: with all of them at N, posting stops to ask about the kind of
        // client.
        cl("CL_PROPIETARIO").setValue(QStringLiteral("S"));
        // A valid CPF that differs from client 12's, so neither the digit check nor the duplicate
        // search objects to it.
        cl("CL_CPF").setValue(QStringLiteral("11144477735"));
    }

    int contar(const QString &sql) const { return m.ler(sql).toInt(); }

    // Client 12's only payout method (permanent, by percentage), open with its splits.
    void abrirFormaComContas()
    {
        m.executar(QStringLiteral("insert into CLIFORMAPAG (CF_CLIENTE, CF_CODIGO, CF_FIXO, CF_TIPO) values (12, 1, 'P', 'P')"));
        // The client has to be the current row, because the first split copies its account from
        // there. In this helper an ASSERT leaves only the helper, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop their own test too.
        ASSERT_TRUE(clientes().locate(QStringLiteral("CL_CODIGO"), 12));
        m.dm.cds_cliformapag.setParam(QStringLiteral("PCF_CLIENTE"), 12);
        m.dm.cds_cliformapag.open();
        // A split hangs on two keys, the client's code 12 and the method's code 1, and both are
        // set before opening so that only this method's splits are read.
        m.dm.cds_cliformapagconta.setParam(QStringLiteral("PCFC_CLIENTEFORMAPAG"), 12);
        m.dm.cds_cliformapagconta.setParam(QStringLiteral("PCFC_CODIGOFORMAPAG"), 1);
        m.dm.cds_cliformapagconta.open();
    }

    // Declared before the data module: members are built in this order and destroyed in reverse,
    // so the date is already fixed when the module is created and stays so until it is gone.
    RelogioTeste hoje{QDate(2024, 3, 15)};
    DataModuloTeste m;
};

} // namespace udm_clientes_teste
using namespace udm_clientes_teste;

// Goes through append and then the typed codes: defaults first, next the city and bank look-ups
// with their postal codes, and last the blank-record mode.
TEST_F(ClientesTest, ANewClientStartsWithItsDefaultsKeyAndLooksUpItsCodes)
{
    clientes().append();
    const struct
    {
        const char *campo;
        const char *valor;
    } padroes[] = {
        {"CL_ATIVO", "S"},       {"CL_LOCATARIO", "N"},    {"CL_PROPIETARIO", "N"},   {"CL_FIADOR", "N"},
        {"CL_INTERESSADO", "N"}, {"CL_COMPRADOR", "N"},    {"CL_EXCLUIDO", "N"},      {"CL_TIPOPESSOA", "F"},
        {"CL_ENVIOCORR", "R"},   {"CL_TIPOPGTO", "C"},     {"CL_ESTADOCIVIL", "S"},   {"CL_TAXASCONFIGURACOES", "S"},
        {"CL_SEXO", "M"},        {"CL_CONTATIPO", "C"},    {"CL_ALUGUELGARANTIA", "N"}, {"CL_NEGATIVADOSPC", "N"},
        {"CL_NACIONALIDADE", "brasileira"},
    };
    for (const auto &p : padroes)
        EXPECT_EQ(cl(p.campo).asString(), QString::fromLatin1(p.valor)) << p.campo;
    // The registration date is the date fixed by the fixture, not the real day.
    EXPECT_EQ(cl("CL_DATACADASTRO").asDate(), QDate(2024, 3, 15));
    // Client 12 holds the highest key, so the new one gets 13.
    EXPECT_EQ(cl("CL_CODIGO").asInteger(), 13);

    // One row per typed code: the field typed into, the joined name it must bring, and the postal
    // code it must fill. The banks have no postal code, hence their null pointers.
    const struct
    {
        const char *campo;
        const char *digitado;
        const char *nome;
        const char *valorNome;
        const char *cep;
        const char *valorCep;
    } consultas[] = {
        {"CL_CIDADERES", "1", "CI_NOME", "Curitiba", "CL_CEPRES", "80000000"},
        {"CL_CIDADECOM", "2", "CI_NOME_1", "Campo Largo", "CL_CEPCOM", ""},  // a city without postal code leaves it
        {"CL_CIDADECORRESPONDENCIA", "1", "CI_NOME_2", "Curitiba", "CL_CEPCORRESPONDENCIA", "80000000"},
        {"CL_BANCO", "104", "BN_DESCRICAO", "Caixa", nullptr, nullptr},
        {"CL_CHEQUEBANCO", "1", "BN_DESCRICAO_1", "Banco do Brasil", nullptr, nullptr},
    };
    for (const auto &c : consultas) {
        cl(c.campo).setText(QString::fromLatin1(c.digitado));
        EXPECT_EQ(cl(c.nome).asString(), QString::fromLatin1(c.valorNome)) << c.campo;
        if (c.cep) {
            EXPECT_EQ(cl(c.cep).asString(), QString::fromLatin1(c.valorCep)) << c.campo;
        }
    }
    // Read again after the whole loop: the business and correspondence cities typed later must not
    // have overwritten the home city's name, nor the second bank the first one's.
    EXPECT_EQ(cl("CI_NOME").asString(), "Curitiba") << "each city into its own join";
    EXPECT_EQ(cl("BN_DESCRICAO").asString(), "Caixa");
    clientes().cancel();

    // In this mode the key and the nationality stay empty, while a plain flag such as CL_ATIVO
    // keeps its default.
    m.cadastrosEmBranco(true);
    clientes().append();
    EXPECT_TRUE(cl("CL_CODIGO").isNull());
    EXPECT_TRUE(cl("CL_NACIONALIDADE").isNull());
    EXPECT_EQ(cl("CL_ATIVO").asString(), "S");
}

// While a new client is typed, each of these fields is compared with the clients on file as soon
// as it is set. Yes keeps the value, No aborts the assignment, and the message shows the number,
// name and matching data of the client found.
TEST_F(ClientesTest, TypingANewClientAsksAboutAnotherWithTheSameValue)
{
    const QString fim = QStringLiteral("\r\rDeseja prosseguir assim mesmo?");
    const QString inicio = QStringLiteral("Por favor, verifique para não cadastrar em duplicidade.\r\rcódigo: 12\rNome: ") + Davila + u'\r';
    // The values are chosen to match loosely where the search does: name and e-mail differ from
    // client 12's in upper and lower case only, and the number typed as a mobile is that client's
    // business phone, so phones are compared across fields.
    const struct
    {
        const char *campo;
        QString digitado;
        QString mensagem;
    } casos[] = {
        {"CL_NOME", QString::fromUtf8("d'Ávila SOUZA"),
         QStringLiteral("Existe outro cliente cadastrado com o mesmo NOME.\r") + inicio + QStringLiteral("CPF: 52998224725") + fim},
        {"CL_CPF", QStringLiteral("52998224725"),
         QStringLiteral("Existe outro cliente cadastrado com o mesmo CPF.\r") + inicio + QStringLiteral("CPF: 52998224725") + fim},
        {"CL_EMAIL", QStringLiteral("DAV@X.COM"),
         QStringLiteral("Existe outro cliente cadastrado com o mesmo e-mail.\r") + inicio + QStringLiteral("e-mail: dav@x.com") + fim},
        {"CL_CELULAR", QStringLiteral("4133331111"),
         QStringLiteral("Existe outro cliente cadastrado com o mesmo TELEFONE.\r") + inicio
             + QStringLiteral("Fone Residencial: 4133330000\r\rFone Comercial: 4133331111\r\rFone Celular: 41999990000") + fim},
    };
    clientes().append();
    for (const auto &c : casos) {
        // A fresh recorder per case, so the count of one below belongs to this field alone.
        GravadorDialogos dialogos;
        dialogos.responder(Dialogos::Sim);
        cl(c.campo).setText(c.digitado);
        ASSERT_EQ(dialogos.pedidos().size(), 1) << c.campo;
        EXPECT_EQ(dialogos.ultimo().texto, c.mensagem) << c.campo;
        EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("ATENÇÃO (Cadastro Duplicado)"));
        EXPECT_EQ(cl(c.campo).asString(), c.digitado);

        dialogos.responder(Dialogos::Nao);
        // Setting the same value once more asks again: the earlier Yes is not remembered.
        EXPECT_THROW(cl(c.campo).setText(c.digitado), EAbort) << c.campo;
    }
    // Values no other client has, and an existing client's edit, ask nothing.
    GravadorDialogos nenhum;
    cl("CL_CPF").setText(QStringLiteral("11144477735"));
    cl("CL_NOME").setText(QStringLiteral("Outro Nome"));
    clientes().cancel();
    ASSERT_TRUE(clientes().locate(QStringLiteral("CL_CODIGO"), 12));
    clientes().edit();
    // Client 12 gets its own name back, which would match itself if the search ran for existing
    // clients too.
    cl("CL_NOME").setText(Davila);
    clientes().cancel();
}

// Three outcomes of the checks made on post: wrong or incomplete data throws, a missing CNPJ only
// gives notice, and a client of no kind is a question the user may answer either way.
TEST_F(ClientesTest, ClientsMissingWhatTheirChoicesNeedAreRefusedAsTyped)
{
    // Each row lists only what is laid over an otherwise acceptable client, so the message can
    // come from those values alone. The first leaves the correspondence address unfinished, the
    // second has a bank and an account but no agency. In the others the last digit is wrong:
    // 111444777 needs 35 and not 36, 112223330001 needs 81 and not 82.
    const struct
    {
        std::vector<std::pair<const char *, const char *>> valores;
        QString mensagem;
    } recusas[] = {
        {{{"CL_ENVIOCORR", "O"}, {"CL_ENDERECOCORRESPONDENCIA", "Rua A"}, {"CL_CIDADECORRESPONDENCIA", "1"}},
         QStringLiteral("Você informou que este cliente possui outro endereço para envio de correspondências.\r\r"
                        "Por favor, informe o endereço para envio de correspondências corretamente.")},
        {{{"CL_TIPOPGTO", "B"}, {"CL_BANCO", "1"}, {"CL_CONTA", "123"}},
         QStringLiteral("Você informou que o Tipo de Pagamento deste cliente é via banco.\r\r"
                        "Por favor, informe os dados da conta corretamente.")},
        {{{"CL_CPF", "11144477736"}}, QStringLiteral("Você informou um CPF inválido.\rPor favor, informe corretamente.")},
        {{{"CL_TIPOPESSOA", "J"}, {"CL_CNPJ", "11222333000182"}},
         QStringLiteral("Você informou um CNPJ inválido.\rPor favor, informe corretamente.")},
    };
    for (const auto &r : recusas) {
        novoCliente(QStringLiteral("Recusado"));
        for (const auto &[campo, valor] : r.valores)
            cl(campo).setValue(QString::fromLatin1(valor));
        try {
            clientes().post();
            ADD_FAILURE() << r.mensagem.toStdString();
        } catch (const std::runtime_error &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), r.mensagem);
        }
        // A refusal must cost the user nothing: the record is still being inserted and holds what
        // was typed. It is then cancelled so that the next row starts from a new one.
        EXPECT_EQ(clientes().state(), DataSetState::Insert);
        EXPECT_EQ(cl("CL_NOME").asString(), "Recusado");
        clientes().cancel();
    }
    // Only client 12 is there, so none of the refused records reached the table.
    EXPECT_EQ(contar(QStringLiteral("select count(*) from CLIENTES")), 1);

    // An archived client is not checked.
    novoCliente(QStringLiteral("Arquivado"));
    // The same wrong CPF that was refused above; with CL_EXCLUIDO at S it goes through.
    cl("CL_CPF").setValue(QStringLiteral("11144477736"));
    cl("CL_EXCLUIDO").setValue(QStringLiteral("S"));
    clientes().post();

    // A company without CNPJ is saved after a notice; a client of no kind after a question.
    GravadorDialogos dialogos;
    novoCliente(QStringLiteral("Empresa"));
    cl("CL_TIPOPESSOA").setValue(QStringLiteral("J"));
    // This takes away the kind set by novoCliente, leaving the client with none, which is what the
    // second dialog asks about.
    cl("CL_PROPIETARIO").setValue(QStringLiteral("N"));
    // Replies are used in the order they are queued: Ok goes to the CNPJ notice, No to the
    // question about the kind.
    dialogos.responder(Dialogos::Ok);
    dialogos.responder(Dialogos::Nao);
    EXPECT_THROW(clientes().post(), EAbort);
    ASSERT_EQ(dialogos.pedidos().size(), 2);
    EXPECT_EQ(dialogos.pedidos().at(0).texto, QStringLiteral("CNPJ não informado para este cliente.\rCliente será gravado sem o CNPJ!"));
    EXPECT_EQ(dialogos.pedidos().at(0).titulo, QStringLiteral("ATENÇÃO"));
    EXPECT_EQ(dialogos.pedidos().at(1).texto,
              QStringLiteral("Você não informou o \"Tipo de Cliente\" para este cliente. Deseja gravar assim mesmo?"));
    EXPECT_EQ(dialogos.pedidos().at(1).titulo, QStringLiteral("ATENÇÃO (Tipo de Cliente)"));
    EXPECT_EQ(clientes().state(), DataSetState::Insert);
    // The new post runs the checks from the start, so the notice appears again and needs its own
    // Ok before the Yes.
    dialogos.responder(Dialogos::Ok);
    dialogos.responder(Dialogos::Sim);
    clientes().post();
    // The change date is stamped on saving and comes from the fixed date.
    EXPECT_EQ(m.ler(QStringLiteral("select CL_DATAALTERACAO from CLIENTES where CL_NOME = 'Empresa'")).toDate(), QDate(2024, 3, 15));
}

// GravandoCliente marks a save made from the registry. The next post then searches for duplicates
// and fills in the site login, and it lowers the flag whether it succeeds or aborts, so it counts
// for one post only.
TEST_F(ClientesTest, TheRegistrysSaveLooksForDuplicatesOnceAndFillsTheSiteLogin)
{
    // The client itself is no duplicate.
    ASSERT_TRUE(clientes().locate(QStringLiteral("CL_CODIGO"), 12));
    clientes().edit();
    m.dm.GravandoCliente = true;
    clientes().post();
    EXPECT_FALSE(m.dm.GravandoCliente);
    // The login is the first three characters of the name followed by the code: D'Á and 12.
    EXPECT_EQ(cl("CL_USUARIOSITE").asString(), QString::fromUtf8("D'Á12"));
    EXPECT_TRUE(Segredos::EstaCifrado(cl("CL_SENHASITE").asString()));
    // The stored password is encrypted and differs from save to save, so the test can only check
    // its form: six characters, letters or digits.
    const QString senha = Segredos::Decifrar(cl("CL_SENHASITE").asString());
    EXPECT_EQ(senha.size(), 6);
    // isLetterOrNumber also accepts accented letters; the limit of 128 narrows it to plain ASCII.
    EXPECT_TRUE(std::all_of(senha.begin(), senha.end(), [](QChar c) { return c.isLetterOrNumber() && c.unicode() < 128; }));
    EXPECT_EQ(m.ler(QStringLiteral("select CL_USUARIOSITE from CLIENTES where CL_CODIGO = 12")).toString(), QString::fromUtf8("D'Á12"));

    // Same CPF: asked, and on Yes the similar-data search is skipped.
    GravadorDialogos dialogos;
    novoCliente(QStringLiteral("Outro"));
    // Placed with setValue, so no question comes up at this point and the single request counted
    // below is the one from the post.
    cl("CL_CPF").setValue(QStringLiteral("52998224725"));
    // This phone is client 12's as well and would bring up the similar-data question by itself.
    // One request in all shows that the Yes given for the CPF ended the search.
    cl("CL_CELULAR").setValue(QStringLiteral("41999990000"));
    m.dm.GravandoCliente = true;
    dialogos.responder(Dialogos::Sim);
    clientes().post();
    ASSERT_EQ(dialogos.pedidos().size(), 1);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Existe outro cliente cadastrado com o mesmo CPF.\rPor favor, verifique para não "
                                                      "cadastrar em duplicidade.\r\rcódigo: 12\rNome: ")
                                           + Davila + QStringLiteral("\rCPF: 52998224725\r\rDeseja gravar assim mesmo?"));

    // Same phone, another CPF: the similar-data question; No keeps the record as typed.
    novoCliente(QStringLiteral("Terceiro"));
    cl("CL_FONECOM").setValue(QStringLiteral("4133331111"));
    // Without a CPF there is nothing to match by number, so only the business phone can lead to
    // client 12. It also brings up the missing-CPF notice, which is why an Ok is queued first.
    cl("CL_CPF").clear();
    m.dm.GravandoCliente = true;
    dialogos.limpar();
    dialogos.responder(Dialogos::Ok);  // saved without CPF
    dialogos.responder(Dialogos::Nao);
    EXPECT_THROW(clientes().post(), EAbort);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Existe outro cliente com informações semelhantes.\rPor favor, verifique para "
                                                      "não cadastrar em duplicidade.\r\rcódigo: 12\rNome: ")
                                           + Davila
                                           + QStringLiteral("\rFone Residencial: 4133330000\rFone Celular: 41999990000\rFone Comercial: "
                                                            "4133331111\rE-Mail: dav@x.com\r\rDeseja gravar assim mesmo?"));
    EXPECT_EQ(clientes().state(), DataSetState::Insert);
    EXPECT_FALSE(m.dm.GravandoCliente);
    // Posted again without the registry's button: no search.
    dialogos.responder(Dialogos::Ok);
    clientes().post();
    EXPECT_TRUE(cl("CL_USUARIOSITE").isNull());
}

// The test never sets the client's code on either detail record, yet both must be stored under
// client 12.
TEST_F(ClientesTest, RepresentativesAndGroupsBelongToTheCurrentClient)
{
    m.executar(QStringLiteral("insert into GRUPCLI (GC_CODIGO, GC_DESCRICAO) values (3, 'VIP')"));
    ASSERT_TRUE(clientes().locate(QStringLiteral("CL_CODIGO"), 12));
    Cadeia &resp = m.dm.cds_cliresp;
    resp.setParam(QStringLiteral("PCR_CLIENTE"), 12);
    resp.open();
    resp.append();
    EXPECT_TRUE(campo(resp, "CR_CODIGO").isNull()) << "the key is chosen when posted";
    EXPECT_EQ(campo(resp, "CR_ESTADOCIVIL").asString(), "S");
    campo(resp, "CR_CIDADE").setText(QStringLiteral("1"));
    EXPECT_EQ(campo(resp, "CI_NOME").asString(), "Curitiba");
    // 123456789 needs the check digits 09, so an ending of 00 is refused on post. The record stays
    // open and is saved once a valid CPF replaces it.
    campo(resp, "CR_CPF").setValue(QStringLiteral("12345678900"));
    EXPECT_THROW(resp.post(), std::runtime_error);
    campo(resp, "CR_CPF").setValue(QStringLiteral("11144477735"));
    resp.post();
    // The key, empty while the record was being typed, was given on posting: 1, the first in the
    // table.
    EXPECT_EQ(m.ler(QStringLiteral("select CR_CLIENTE from CLIRESP where CR_CODIGO = 1")).toInt(), 12);

    Cadeia &grupos = m.dm.cds_clientesgrupos;
    grupos.open();
    grupos.append();
    campo(grupos, "CG_GRUPO").setValue(3);
    grupos.post();
    // The group was placed with setValue, so its description, which comes from a joined table, is
    // read with the row again.
    grupos.refresh();
    EXPECT_EQ(campo(grupos, "CG_CLIENTE").asInteger(), 12);
    EXPECT_EQ(campo(grupos, "GC_DESCRICAO").asString(), "VIP");
}

// A temporary method covers whole months and may not share one with another of the same client.
// The ranges are tried on a single record against a stored one running from January to June 2024.
TEST_F(ClientesTest, PayoutMethodsKeepTheirMonthRangesApart)
{
    m.executar(QStringLiteral("insert into CLIFORMAPAG (CF_CLIENTE, CF_CODIGO, CF_FIXO, CF_MESINI, CF_MESFIM, CF_DATAINI, CF_DATAFIM, "
                              "CF_TIPO) values (12, 1, 'T', '01/24', '06/24', '2024-01-01', '2024-06-30', 'P')"));
    ASSERT_TRUE(clientes().locate(QStringLiteral("CL_CODIGO"), 12));
    Cadeia &formas = m.dm.cds_cliformapag;
    formas.setParam(QStringLiteral("PCF_CLIENTE"), 12);
    formas.open();
    formas.append();
    EXPECT_EQ(campo(formas, "CF_CLIENTE").asInteger(), 12);
    EXPECT_EQ(campo(formas, "CF_CODIGO").asInteger(), 2);
    // The first month proposed is that of the fixed date, March 2024.
    EXPECT_EQ(campo(formas, "CF_MESINI").asString(), "03/24");
    EXPECT_EQ(campo(formas, "Programacao").asString(), QString::fromUtf8("Temporária"));

    const QString jaCadastrado = QStringLiteral("Desculpe, este intervalo de meses já esta cadastrado em outra programação.\rInforme outro ");
    // Against 01/24 to 06/24: 05/24 starts inside it, 02/24 ends inside it, and 12/23 to 07/24
    // encloses it with both ends outside, so each gets its own wording. In the fourth row both
    // months lie inside the stored range, yet the message is about their order, so that check
    // comes before the overlap. Missing months are reported before the overlap as well.
    const struct
    {
        const char *inicio;
        const char *fim;
        QString mensagem;
    } recusas[] = {
        {"05/24", "08/24", jaCadastrado + QStringLiteral("\"Mês Inicial\"")},
        {"11/23", "02/24", jaCadastrado + QStringLiteral("\"Mês Final\"")},
        {"12/23", "07/24", jaCadastrado + QStringLiteral("intervalo de meses.")},
        {"03/24", "02/24", QStringLiteral("Desculpe, \"Mês Final\" deve ser maior que o \"Mês Inicial\"")},
        {"", "02/24", QStringLiteral("Por favor, preencha o campo \"Mês Inicial\"")},
        {"07/24", "", QStringLiteral("Por favor, preencha o campo \"Mês Final\"")},
    };
    // The same new record is corrected and posted again each time, which works because a refused
    // post leaves it in insert state.
    for (const auto &r : recusas) {
        campo(formas, "CF_MESINI").setValue(QString::fromLatin1(r.inicio));
        campo(formas, "CF_MESFIM").setValue(QString::fromLatin1(r.fim));
        try {
            formas.post();
            ADD_FAILURE() << r.inicio << " " << r.fim;
        } catch (const std::runtime_error &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), r.mensagem) << r.inicio << " " << r.fim;
        }
        EXPECT_EQ(formas.state(), DataSetState::Insert);
    }
    // July follows right after the stored June, so ranges that merely touch are accepted.
    campo(formas, "CF_MESINI").setValue(QStringLiteral("07/24"));
    campo(formas, "CF_MESFIM").setValue(QStringLiteral("12/24"));
    formas.post();
    // The dates are derived from the months: the first day of 07/24 and the last day of 12/24.
    EXPECT_EQ(m.ler(QStringLiteral("select CF_DATAINI from CLIFORMAPAG where CF_CODIGO = 2")).toDate(), QDate(2024, 7, 1));
    EXPECT_EQ(m.ler(QStringLiteral("select CF_DATAFIM from CLIFORMAPAG where CF_CODIGO = 2")).toDate(), QDate(2024, 12, 31));
    formas.edit();
    formas.post();  // its own range is no overlap

    // One permanent method per client.
    for (int i = 0; i < 2; ++i) {
        formas.append();
        campo(formas, "CF_FIXO").setValue(QStringLiteral("P"));
        if (i == 0) {
            formas.post();
            // A permanent method has no range, so the month proposed on append is gone once it is
            // posted.
            EXPECT_TRUE(campo(formas, "CF_MESINI").isNull());
            EXPECT_EQ(campo(formas, "Programacao").asString(), "Permanente");
        } else {
            EXPECT_THROW(formas.post(), std::runtime_error);
        }
    }
}

// Follows the splits of one method from the copied account through the checks on post to the
// deletion of the method, which has to take its splits along or leave them all.
TEST_F(ClientesTest, AccountSplitsStartFromTheClientsAccountAndGoWithTheirMethod)
{
    ASSERT_NO_FATAL_FAILURE(abrirFormaComContas());
    Cadeia &formas = m.dm.cds_cliformapag;
    Cadeia &contas = m.dm.cds_cliformapagconta;

    contas.append();
    EXPECT_EQ(campo(contas, "CFC_SEQUENCIAL").asInteger(), 1);
    EXPECT_EQ(campo(contas, "CFC_BANCO").asInteger(), 104) << "the first account is the client's";
    EXPECT_EQ(campo(contas, "BN_DESCRICAO").asString(), "Caixa");
    EXPECT_EQ(campo(contas, "CFC_AGENCIA").asString(), "0001");
    EXPECT_EQ(campo(contas, "CFC_TITULAR").asString(), Davila);
    EXPECT_EQ(campo(contas, "TIPOCONTA").asString(), "Corrente");
    EXPECT_EQ(campo(contas, "TIPOPAGAMENTO").asString(), QString::fromUtf8("Bancário"));
    // The account came complete from the client, so the percentage is the one thing missing here.
    try {
        contas.post();
        ADD_FAILURE();
    } catch (const std::runtime_error &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Por favor, informe um valor para o campo \"Percentual\"."));
    }
    campo(contas, "CFC_PERCENTUAL").setValue(QVariant::fromValue(Currency::fromInt(60)));
    // A split paid through a bank needs its agency, even now that the percentage is given.
    campo(contas, "CFC_AGENCIA").clear();
    EXPECT_THROW(contas.post(), std::runtime_error);
    campo(contas, "CFC_AGENCIA").setValue(QStringLiteral("0001"));
    contas.post();

    contas.append();
    EXPECT_EQ(campo(contas, "CFC_SEQUENCIAL").asInteger(), 2);
    EXPECT_TRUE(campo(contas, "CFC_BANCO").isNull()) << "only the first account is copied";
    campo(contas, "CFC_TIPOPAG").setValue(QStringLiteral("C"));
    // The bank is set on purpose although the split is paid in hand: posting has to clear it.
    campo(contas, "CFC_BANCO").setValue(1);
    campo(contas, "CFC_PERCENTUAL").setValue(QVariant::fromValue(Currency::fromInt(40)));
    contas.post();
    EXPECT_TRUE(campo(contas, "CFC_BANCO").isNull()) << "paid in hand: no bank";
    EXPECT_EQ(campo(contas, "TIPOPAGAMENTO").asString(), "Carteira");

    // A refused delete of the method keeps its splits; an accepted one takes them.
    m.executar(QStringLiteral("create table T_USA_FORMA (UF_CLIENTE integer, UF_CODIGO integer, "
                              "foreign key (UF_CLIENTE, UF_CODIGO) references CLIFORMAPAG (CF_CLIENTE, CF_CODIGO))"));
    m.executar(QStringLiteral("insert into T_USA_FORMA values (12, 1)"));
    GravadorDialogos dialogos;
    dialogos.responder(Dialogos::Ok);
    // The refusal is shown in a dialog and nothing is thrown. Both splits, of 60 and 40 percent,
    // must still be there, so they may not be lost when the method's own delete fails.
    formas.deleteRecord();
    EXPECT_TRUE(dialogos.ultimo().texto.endsWith(QStringLiteral("Tabela \"T_USA_FORMA\"")));
    EXPECT_EQ(contar(QStringLiteral("select count(*) from CLIFORMAPAGCONTA")), 2);
    formas.cancel();
    m.executar(QStringLiteral("delete from T_USA_FORMA"));
    // With the referencing row gone, the same delete goes through and takes both splits with it.
    formas.deleteRecord();
    EXPECT_EQ(contar(QStringLiteral("select count(*) from CLIFORMAPAG")), 0);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from CLIFORMAPAGCONTA")), 0);
    EXPECT_EQ(contas.recordCount(), 0) << "the open splits are read again";
}

// Deleting a client's only method empties the dataset: an error after the
// delete still reaches the user instead of passing as a clean delete.
TEST_F(ClientesTest, DeletingTheLastPayoutMethodStillReportsWhatFailedAfterIt)
{
    ASSERT_NO_FATAL_FAILURE(abrirFormaComContas());
    Cadeia &formas = m.dm.cds_cliformapag;
    Cadeia &contas = m.dm.cds_cliformapagconta;
    // A split left half typed: reading the splits again posts it first.
    contas.append();
    // The account number had been copied from the client. Emptying it makes this unsaved split one
    // that cannot be posted.
    campo(contas, "CFC_CONTA").clear();

    try {
        // The method is deleted first, then the open splits are read again, which posts the
        // half-typed one. Its check fails and that exception must come out of deleteRecord. The
        // percentage is missing too, but the account is checked before it, hence the message about
        // the account.
        formas.deleteRecord();
        ADD_FAILURE() << "the failed reading of the splits passed unseen";
    } catch (const std::runtime_error &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Por favor, preencha o campo \"Conta\"."));
    }
    EXPECT_EQ(contar(QStringLiteral("select count(*) from CLIFORMAPAG")), 0) << "the delete itself went through";
}
