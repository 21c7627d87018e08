// The property chains on the project's schema: defaults and key, offer,
// status and publication states, value and owner histories, sign numbers,
// the typed codes, what follows a save, and the three lists of a property.
#include "DataModuloTeste.h"
#include "GravadorDialogos.h"
#include "RelogioTeste.h"
#include "common/library/Instalacao.h"
#include "platform/core/EAbort.h"
#include "platform/filestore/ArmazemArquivos.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using ds::DataSetState;

namespace udm_imoveis_teste {

// Checks the property chain from the defaults of a new record to what is written once it is saved,
// and then the lists that hang from a property. The fixture seeds property 12 with its owner,
// district and city, names a logged-in user and opens the chain; tests edit that property or
// append a new one, which takes code 13. Questions raised while posting or typing are answered by
// replies queued beforehand in GravadorDialogos. A refused save leaves the record in its editing
// state, and later steps in the same test build on that. Many results are read back with SQL, so
// the tables are checked and not only the chain.
const QString DonoDavila = QString::fromUtf8("D'Ávila Souza");

// Google Test builds a new fixture for each test, so the seeding below runs again every time.
// Property 12 has postal code 80010000, deliberately distinct from the 80000000 of its city, which
// lets a test see whether the district's city has replaced it.
class ImoveisTest : public ::testing::Test
{
protected:
    ImoveisTest()
    {
        // Cities come before districts, and clients before the property, so each row refers to
        // rows already present. Client 3 is not marked as owner and district 2 lies in another
        // city; the test of typed codes depends on both.
        for (const char *sql : {
                 "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO, CI_CEP) values (1, 'Curitiba', 'PR', '80000000')",
                 "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO, CI_CEP) values (2, 'Joinville', 'SC', '89200000')",
                 "insert into BAIRROS values (1, 'Centro', 1)",
                 "insert into BAIRROS values (2, 'America', 2)",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_PROPIETARIO, CL_EXCLUIDO) values (1, 'Ana', 'S', 'N')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_PROPIETARIO, CL_EXCLUIDO) values (3, 'Inquilino', 'N', 'N')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_BAIRRO, IM_CEP, IM_DATACADASTRO, IM_STATUS, "
                 "IM_OFERTA_VENDA, IM_OFERTA_LOCACAO, IM_SITENORMAL, IM_SITESITUACAO, IM_PORTALCRECISPSITUACAO, IM_EXCLUIDO, "
                 "IM_VALORESPVENDA, IM_TIPO) values (12, 'Rua XV, 100', 1, 1, '80010000', '2020-01-01', 'D', 'S', 'N', 'S', 'P', "
                 "'P', 'N', 1000, 'AP')",
             })
            m.executar(QString::fromLatin1(sql));
        SqlQuery q(m.db());
        q.setSql(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME, CL_PROPIETARIO, CL_EXCLUIDO) values (2, :NOME, 'S', 'N')"));
        // The name contains an apostrophe, which would end a quoted SQL literal, and an accented
        // letter, which the loop's fromLatin1 would garble. Binding it as a parameter avoids both.
        q.setParam(QStringLiteral("NOME"), DonoDavila);
        q.execSql();
        // Only the user-name column gets an answer; other columns get an empty string. The value
        // and owner history rows take the name of their user from here.
        Instalacao::DefinirFonteUsuarioLogado([](const QString &coluna) {
            return coluna == QStringLiteral("US_USUARIO") ? QString::fromUtf8("JOÃO") : QString();
        });
        // Opened last, once the rows are in place, so that the chain's query finds property 12.
        imoveis().open();
    }

    // The user source is set through a static function and outlives the fixture; clearing it keeps
    // this user from reaching the tests that run next.
    ~ImoveisTest() override { Instalacao::DefinirFonteUsuarioLogado({}); }

    Cadeia &imoveis() { return m.dm.cds_imoveis; }
    static ds::Field &campo(Cadeia &c, const char *nome) { return c.field(QString::fromLatin1(nome)); }
    ds::Field &im(const char *nome) { return campo(imoveis(), nome); }

    // A failed ASSERT returns from this helper only, not from the calling test, which would carry
    // on without an edit in progress.
    void editar12()
    {
        ASSERT_TRUE(imoveis().locate(QStringLiteral("IM_CODIGO"), 12));
        imoveis().edit();
    }

    // Goes through the data module's own configuration chain instead of SQL, so the module sees
    // the new value at once. The chain must already be open.
    void configurar(const char *coluna, const char *valor)
    {
        m.dm.cds_configuracoes.edit();
        m.dm.cds_configuracoes.field(QString::fromLatin1(coluna)).setValue(QString::fromLatin1(valor));
        m.dm.cds_configuracoes.post();
    }

    // A new property with what the required-field check asks.
    void novoImovel(const QString &endereco)
    {
        // The record is left in insertion for the caller to complete and post.
        imoveis().append();
        im("IM_ENDERECO").setValue(endereco);
        im("IM_PROPIETARIO").setValue(1);
        im("IM_BAIRRO").setValue(1);
        im("IM_CEP").setValue(QStringLiteral("80010000"));
        // A new property starts offered neither way, which would raise the offer question on post.
        // Offering it for rent keeps that dialog out of tests about other rules.
        im("IM_OFERTA_LOCACAO").setValue(QStringLiteral("S"));
    }

    int contar(const char *sql) const { return m.ler(QString::fromLatin1(sql)).toInt(); }

    // Declared before m so the data module is built under the fixed clock. The time goes down to
    // the second because the service order's hour is compared exactly.
    RelogioTeste hoje{QDateTime(QDate(2024, 3, 15), QTime(9, 45, 10))};
    DataModuloTeste m;
};

} // namespace udm_imoveis_teste
using namespace udm_imoveis_teste;

TEST_F(ImoveisTest, ANewPropertyStartsWithItsDefaultsAndKey)
{
    imoveis().append();
    for (const char *s : {"IM_ATIVO", "IM_ACEITAFINANCIAMENTO", "IM_TAXASPROPRIETARIO", "IM_PONTOSFORTES"})
        EXPECT_EQ(im(s).asString(), "S") << s;
    for (const char *n : {"IM_OFERTA_VENDA", "IM_OFERTA_LOCACAO", "IM_EXCLUIDO", "IM_SITENORMAL", "IM_SITESITUACAO",
                          "IM_PORTALCRECISPSITUACAO", "IM_ALUGUELSEMSEMCONDOMINIO"})
        EXPECT_EQ(im(n).asString(), "N") << n;
    // Codes, single letters and the numeric key are all compared as text, so one table serves
    // them. The key is 13, one above the seeded 12.
    const struct
    {
        const char *campo;
        const char *valor;
    } outros[] = {{"IM_TIPO", "AP"}, {"IM_CHAVESCOM", "I"},    {"IM_STATUS", "D"},   {"IM_FINALIDADE", "R"},
                  {"IM_ESTADO", "D"}, {"IM_IPTU_TITULAR", "P"}, {"IM_TIPOIMOVEL", "1"}, {"IM_CODIGO", "13"}};
    for (const auto &o : outros)
        EXPECT_EQ(im(o.campo).asString(), QString::fromLatin1(o.valor)) << o.campo;
    EXPECT_EQ(im("IM_DATACADASTRO").asDate(), QDate(2024, 3, 15));
    // The stored codes also have readable counterparts that follow at once, before any post:
    // status D reads as DISPONÍVEL and site state N as NOVO.
    EXPECT_EQ(im("STATUS").asString(), QString::fromUtf8("DISPONÍVEL"));
    EXPECT_EQ(im("SITE_SITUACAO").asString(), "NOVO");
    // Appending raises this flag and cancelling lowers it. It is state of the data module, not of
    // the record, so a cancel that left it raised would carry it over to the next save.
    EXPECT_EQ(m.dm.NovoImovel, "S");
    imoveis().cancel();
    EXPECT_EQ(m.dm.NovoImovel, "N");

    // With this setting and blank registries together, append leaves out the usual defaults and
    // the key but fills owner, district, postal code and rental offer. Only the address is entered
    // before the post goes through.
    configurar("CF_OUTROSRAMOS", "S");
    m.cadastrosEmBranco(true);
    imoveis().append();
    EXPECT_TRUE(im("IM_CODIGO").isNull());
    EXPECT_TRUE(im("IM_PONTOSFORTES").isNull());
    EXPECT_EQ(m.dm.NovoImovel, "N");
    EXPECT_EQ(im("IM_PROPIETARIO").asInteger(), 1);
    EXPECT_EQ(im("IM_BAIRRO").asInteger(), 1);
    EXPECT_EQ(im("IM_CEP").asString(), "99999999");
    EXPECT_EQ(im("IM_OFERTA_LOCACAO").asString(), "S");
    im("IM_ENDERECO").setValue(QStringLiteral("Rua Nova"));
    imoveis().post();
    // The key was null after append and is given on post. It is again 13, so the record cancelled
    // above did not use the number up.
    EXPECT_EQ(im("IM_CODIGO").asInteger(), 13);
    EXPECT_EQ(m.ler(QStringLiteral("select IM_DATAATUALIZACAO from IMOVEIS where IM_CODIGO = 13")).toDate(), QDate(2024, 3, 15));
}

TEST_F(ImoveisTest, EachSaveKeepsOfferStatusAndPublicationConsistent)
{
    // The first seven columns are set before the post, pergunta says whether the offer question is
    // due, and the last four are expected in the table. In the first case both offers are N, so
    // the question comes, status D becomes I, the listing S becomes N, and both publication states
    // go from P to E. In the rented case the question comes too, but status L and both states stay
    // as they were.
    const struct
    {
        const char *venda, *locacao, *status, *listado, *excluido, *site, *portal;
        bool pergunta;
        const char *statusDepois, *listadoDepois, *siteDepois, *portalDepois;
    } casos[] = {
        // offered neither way while listed and published: not offered, unlisted, to exclude
        {"N", "N", "D", "S", "N", "P", "P", true, "I", "N", "E", "E"},
        // offered again
        {"N", "S", "I", "N", "N", "N", "N", false, "D", "N", "N", "N"},
        // rented, offered neither way: asked, still rented
        {"N", "N", "L", "N", "N", "I", "I", true, "L", "N", "I", "I"},
        // listed and published, or to exclude: to alter
        {"S", "N", "D", "S", "N", "P", "E", false, "D", "S", "A", "A"},
        // archived: to exclude
        {"S", "N", "D", "S", "S", "A", "P", false, "D", "S", "E", "E"},
        // unlisted: to exclude; new and to include stay
        {"S", "N", "D", "N", "N", "P", "N", false, "D", "N", "E", "N"},
        {"S", "N", "D", "S", "N", "N", "I", false, "D", "S", "N", "I"},
    };
    for (const auto &c : casos) {
        const std::string caso = std::string(c.venda) + c.locacao + c.status + c.listado + c.excluido + c.site + c.portal;
        // One of the cases stores the property as archived. It is restored with SQL, outside the
        // chain, so the chain is closed and opened again to read the row afresh before locating
        // it.
        m.executar(QStringLiteral("update IMOVEIS set IM_EXCLUIDO = 'N'"));
        imoveis().close();
        imoveis().open();
        editar12();
        // All seven inputs are set on every pass, so nothing stored by the previous case can
        // influence this one.
        for (const auto &[campo, valor] : {std::pair{"IM_OFERTA_VENDA", c.venda}, std::pair{"IM_OFERTA_LOCACAO", c.locacao},
                                           std::pair{"IM_STATUS", c.status}, std::pair{"IM_SITENORMAL", c.listado},
                                           std::pair{"IM_EXCLUIDO", c.excluido}, std::pair{"IM_SITESITUACAO", c.site},
                                           std::pair{"IM_PORTALCRECISPSITUACAO", c.portal}})
            im(campo).setValue(QString::fromLatin1(valor));
        // A new recorder per case starts with no requests, so the count checked after the post
        // belongs to this case alone.
        GravadorDialogos dialogos;
        if (c.pergunta)
            dialogos.responder(Dialogos::Sim);
        imoveis().post();
        // Asserted, not merely expected, because the checks that follow read the last request,
        // which must exist.
        ASSERT_EQ(dialogos.pedidos().size(), c.pergunta ? 1 : 0) << caso;
        if (c.pergunta) {
            EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("ATENÇÃO (Oferta imóvel)"));
            EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Este imóvel não esta disponível para venda nem para Locação.\rPara isso "
                                                              "Você deve marcar os campos \"Oferta Venda\" e/ou \"Oferta Locação\".\r\r"
                                                              "Deseja gravar assim mesmo?"));
        }
        SqlQuery q(m.db());
        // The four results are read from the table, which shows that the adjusted values were
        // saved and not just set in the record.
        q.setSql(QStringLiteral("select IM_STATUS, IM_SITENORMAL, IM_SITESITUACAO, IM_PORTALCRECISPSITUACAO from IMOVEIS where IM_CODIGO = 12"));
        q.open();
        EXPECT_EQ(q.value(0).toString(), QString::fromLatin1(c.statusDepois)) << caso;
        EXPECT_EQ(q.value(1).toString(), QString::fromLatin1(c.listadoDepois)) << caso;
        EXPECT_EQ(q.value(2).toString(), QString::fromLatin1(c.siteDepois)) << caso;
        EXPECT_EQ(q.value(3).toString(), QString::fromLatin1(c.portalDepois)) << caso;
    }

    // The question answered No: nothing changes, the record waits in edit.
    m.executar(QStringLiteral("update IMOVEIS set IM_EXCLUIDO = 'N'"));
    imoveis().close();
    imoveis().open();
    editar12();
    // The last case left the property offered for sale only, so clearing this one field is enough
    // to bring the question up.
    im("IM_OFERTA_VENDA").setValue(QStringLiteral("N"));
    GravadorDialogos dialogos;
    dialogos.responder(Dialogos::Nao);
    EXPECT_THROW(imoveis().post(), EAbort);
    EXPECT_EQ(imoveis().state(), DataSetState::Edit);
}

TEST_F(ImoveisTest, ValueAndOwnerChangesAreRecordedWithTheirReasonInTheSameTransaction)
{
    // The reason is 40 characters long while the history row is expected to keep the first 30, so
    // it ends at "proprieta". The next line guards the length the example depends on.
    const QString motivo40 = QStringLiteral("Reajuste pedido pelo proprietario D'Avil");
    ASSERT_EQ(motivo40.size(), 40);
    editar12();
    im("IM_VALORESPVENDA").setText(QStringLiteral("1.200,00"));
    im("IM_VALORESPLOCACAO").setText(QStringLiteral("0"));  // empty to 0: no change
    im("IM_PROPIETARIO").setText(QStringLiteral("2"));
    GravadorDialogos dialogos;
    // Replies are consumed in order. The blank reason is turned down and the same question comes
    // back, to be answered by the second reply.
    dialogos.responder(Dialogos::Ok, QStringLiteral("   "));  // asked again
    dialogos.responder(Dialogos::Ok, motivo40);
    imoveis().post();
    // Two requests for a single change: the blank answer and the accepted one. The owner changes
    // in the same post but asks for no reason, and the rental value going from empty to 0 does not
    // count as a change.
    ASSERT_EQ(dialogos.pedidos().size(), 2);
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Alteração no valor de VENDA"));
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Informe o motivo da Alteração"));
    SqlQuery q(m.db());
    q.setSql(QStringLiteral("select IA_IMOVEL, IA_DATA, IA_LOCVENDA, IA_VALORANT, IA_VALORNOVO, IA_USUARIO, IA_MOTIVO from IMOVEISALTVALOR"));
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.value(0).toInt(), 12);
    EXPECT_EQ(q.value(1).toDate(), QDate(2024, 3, 15));
    EXPECT_EQ(q.value(2).toString(), "V");
    EXPECT_EQ(q.asCurrency(QStringLiteral("IA_VALORANT")), Currency::fromInt(1000));
    EXPECT_EQ(q.asCurrency(QStringLiteral("IA_VALORNOVO")), Currency::fromInt(1200));
    EXPECT_EQ(q.value(5).toString(), QString::fromUtf8("JOÃO"));
    EXPECT_EQ(q.value(6).toString(), motivo40.left(30));
    // The rental value was typed as 0 over an empty field, so the sale row must be the only one.
    q.next();
    EXPECT_TRUE(q.eof()) << "one row";
    EXPECT_EQ(m.ler(QStringLiteral("select IM_VALORVENDAALTDATA from IMOVEIS where IM_CODIGO = 12")).toDate(), QDate(2024, 3, 15));
    q.setSql(QStringLiteral("select IAP_PROPANTCODIGO, IAP_PROPANTNOME, IAP_PROPATCODIGO, IAP_PROPATNOME, IAP_USUARIO "
                            "from IMOVEISALTPROPRIETARIO where IAP_IMOVEL = 12"));
    q.open();
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toString(), "Ana");
    EXPECT_EQ(q.value(2).toInt(), 2);
    // The new owner's name, apostrophe and accent included, has to reach the history row intact.
    EXPECT_EQ(q.value(3).toString(), DonoDavila);
    EXPECT_EQ(m.ler(QStringLiteral("select IM_PROPRIETARIOALTDATA from IMOVEIS where IM_CODIGO = 12")).toDate(), QDate(2024, 3, 15));

    // Both values: two reasons, two rows. Cancel abandons the post and writes nothing.
    imoveis().edit();
    // The earlier post left the sale value at 1.200,00 and the rental at 0, so both are real
    // changes now and each asks for its own reason.
    im("IM_VALORESPVENDA").setText(QStringLiteral("1.300,00"));
    im("IM_VALORESPLOCACAO").setText(QStringLiteral("900"));
    dialogos.limpar();
    dialogos.responder(Dialogos::Ok, QStringLiteral("mercado"));
    dialogos.responder(Dialogos::Cancelar);
    EXPECT_THROW(imoveis().post(), EAbort);
    EXPECT_EQ(imoveis().state(), DataSetState::Edit);
    // The reason for the sale value had already been accepted when the second question was
    // cancelled. It must not have left a row: the count is still the 1 from the first post.
    EXPECT_EQ(contar("select count(*) from IMOVEISALTVALOR"), 1);

    // Refused by the database after the reasons: no history row either.
    m.executar(QStringLiteral("create exception E_RECUSA 'recusado'"));
    // The trigger refuses an update only for this one address, so the same record can be saved
    // later by changing the address back.
    m.executar(QStringLiteral("create trigger T_RECUSA for IMOVEIS before update as begin if (new.IM_ENDERECO = 'RECUSAR') then "
                              "exception E_RECUSA; end"));
    // The record is still in edit with both new values pending, so only the address has to be
    // added. Both reasons are asked again because the cancelled post kept neither.
    im("IM_ENDERECO").setValue(QStringLiteral("RECUSAR"));
    dialogos.limpar();
    dialogos.responder(Dialogos::Ok, QStringLiteral("mercado"));
    dialogos.responder(Dialogos::Ok, QStringLiteral("mercado"));
    dialogos.responder(Dialogos::Ok);  // the database's refusal
    // A refusal by the database is shown in a dialog and post returns normally, where an answer of
    // Cancel throws EAbort. The record stays in edit in both cases.
    imoveis().post();
    EXPECT_EQ(dialogos.pedidos().size(), 3);
    EXPECT_EQ(imoveis().state(), DataSetState::Edit);
    // The history shares the transaction of the property's update, so the refusal undoes it as
    // well.
    EXPECT_EQ(contar("select count(*) from IMOVEISALTVALOR"), 1);

    im("IM_ENDERECO").setValue(QStringLiteral("Rua XV, 100"));
    dialogos.limpar();
    dialogos.responder(Dialogos::Ok, QStringLiteral("venda"));
    dialogos.responder(Dialogos::Ok, QStringLiteral("aluguel"));
    imoveis().post();
    EXPECT_EQ(dialogos.pedidos().at(1).titulo, QStringLiteral("Alteração no valor de Locação"));
    // The row of the first post plus one for sale and one for rental make 3; the two abandoned
    // attempts added none.
    EXPECT_EQ(contar("select count(*) from IMOVEISALTVALOR"), 3);
    EXPECT_EQ(m.ler(QStringLiteral("select IA_MOTIVO from IMOVEISALTVALOR where IA_LOCVENDA = 'L'")).toString(), "aluguel");

    // A new property writes no history.
    novoImovel(QStringLiteral("Rua Nova"));
    // The value goes from empty to 500 on an insertion. There is no earlier value to record, so no
    // reason is asked and the count stays at 3.
    im("IM_VALORESPVENDA").setText(QStringLiteral("500"));
    imoveis().post();
    EXPECT_EQ(contar("select count(*) from IMOVEISALTVALOR"), 3);
}

TEST_F(ImoveisTest, ASignNumberAnotherPropertyCarriesIsQuestioned)
{
    // Property 40 is archived, yet its sign number still counts as taken.
    m.executar(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_EXCLUIDO, IM_PLACAALUGA_NUMERO) values (40, 'Arquivado', 'S', 'P-77')"));
    editar12();
    im("IM_PLACAVENDE_NUMERO").setValue(QStringLiteral("P-12"));
    imoveis().post();  // only this property has it
    imoveis().edit();
    im("IM_PLACAALUGA_NUMERO").setValue(QStringLiteral("P-77"));
    GravadorDialogos dialogos;
    dialogos.responder(Dialogos::Nao);
    // Answering No stops the post but keeps the edit and the typed number, so the same record can
    // be posted again below with Yes.
    EXPECT_THROW(imoveis().post(), EAbort);
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("ATENÇÃO (Cadastro Duplicado)"));
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Existe outro imóvel cadastrado com o mesmo número de placa.\rPor favor, "
                                                      "verifique para não cadastrar em duplicidade.\r\rcódigo imóvel: 40\r"
                                                      "Deseja gravar assim mesmo?"));
    dialogos.responder(Dialogos::Sim);
    imoveis().post();
    EXPECT_EQ(m.ler(QStringLiteral("select IM_PLACAALUGA_NUMERO from IMOVEIS where IM_CODIGO = 12")).toString(), "P-77");
}

TEST_F(ImoveisTest, TypedCodesFillTheirNamesAndCarryTheDistrictsCityAndTheCondominiumsAddress)
{
    // The condominium brings its administrator's name along, and it lies in district 2, unlike
    // property 12, so a copied district can be told from one left alone. Of the two subtypes, only
    // 5 has type AP, the type of property 12.
    m.executar(QStringLiteral("insert into ADMINISTRADORAS (AD_CODIGO, AD_NOME) values (5, 'Adm Sul')"));
    m.executar(QStringLiteral("insert into CONDOMINIOS (CD_CODIGO, CD_NOME, CD_ENDERECO, CD_BAIRRO, CD_CEP, CD_ADMINISTRADORA) "
                              "values (8, 'Ed. Sol', 'Rua do Sol, 8', 2, '89201000', 5)"));
    m.executar(QStringLiteral("insert into SUBTIPO (ST_CODIGO, ST_TIPO, ST_DESCRICAORESUMIDA) values (4, 'CR', 'Sobrado')"));
    m.executar(QStringLiteral("insert into SUBTIPO (ST_CODIGO, ST_TIPO, ST_DESCRICAORESUMIDA) values (5, 'AP', 'Cobertura')"));
    editar12();
    GravadorDialogos dialogos;

    im("IM_PROPIETARIO").setText(QStringLiteral("2"));
    EXPECT_EQ(im("CL_NOME").asString(), DonoDavila);
    dialogos.responder(Dialogos::Ok);
    // Client 3 exists but is not an owner. The lookup treats it as not found and aborts the entry.
    EXPECT_THROW(im("IM_PROPIETARIO").setText(QStringLiteral("3")), EAbort) << "not an owner";
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("não foram encontrados registros com este código no cadastro de CLIENTES."));

    im("IM_BAIRRO").setText(QStringLiteral("2"));
    EXPECT_EQ(im("BA_NOME").asString(), "America");
    EXPECT_EQ(im("CI_NOME").asString(), "Joinville");
    EXPECT_EQ(im("CI_ESTADO").asString(), "SC");
    EXPECT_EQ(im("CI_CODIGO").asInteger(), 2);
    EXPECT_EQ(im("IM_CEP").asString(), "80010000") << "a postal code already typed stays";
    // With the postal code emptied, the district may supply one: district 1 lies in city 1, whose
    // code is 80000000. While the field held a code, changing the district left it untouched.
    im("IM_CEP").clear();
    im("IM_BAIRRO").setText(QStringLiteral("1"));
    EXPECT_EQ(im("IM_CEP").asString(), "80000000");

    // Answering No still fills in the names of the condominium and its administrator; only the
    // address, with its district, is left as it was.
    dialogos.responder(Dialogos::Nao);
    im("IM_CONDOMINIO").setText(QStringLiteral("8"));
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Deseja substituir o endereço do imóvel pelo endereço do C?"));
    EXPECT_EQ(im("CD_NOME").asString(), "Ed. Sol");
    EXPECT_EQ(im("AD_NOME").asString(), "Adm Sul");
    EXPECT_EQ(im("IM_ENDERECO").asString(), "Rua XV, 100");
    EXPECT_EQ(im("IM_BAIRRO").asInteger(), 1);
    dialogos.responder(Dialogos::Sim);
    // Typing the same code again asks again. With Yes the address, district and postal code are
    // copied, and here the condominium's 89201000 replaces a code already present, which a change
    // of district would not do.
    im("IM_CONDOMINIO").setText(QStringLiteral("8"));
    EXPECT_EQ(im("IM_ENDERECO").asString(), "Rua do Sol, 8");
    EXPECT_EQ(im("IM_CEP").asString(), "89201000");
    EXPECT_EQ(im("IM_BAIRRO").asInteger(), 2);
    EXPECT_EQ(im("BA_NOME").asString(), "America");

    dialogos.responder(Dialogos::Ok);
    // Subtype 4 exists but belongs to type CR while the property is AP, so it is refused and the
    // field stays null.
    EXPECT_THROW(im("IM_SUBTIPO").setText(QStringLiteral("4")), EAbort) << "a subtype of houses";
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("não foram encontrados registros com/para este tipo de imóvel no cadastro de SubTipos."));
    EXPECT_TRUE(im("IM_SUBTIPO").isNull());
    im("IM_SUBTIPO").setText(QStringLiteral("5"));
    EXPECT_EQ(im("ST_DESCRICAORESUMIDA").asString(), "Cobertura");
    im("IM_SUBTIPO").setText(QStringLiteral("0"));
    EXPECT_EQ(im("IM_SUBTIPO").asInteger(), 5) << "0 changes nothing";
    dialogos.responder(Dialogos::Ok);
    // A code must be a whole number; a decimal entry is refused with a dialog and an abort, where
    // 0 was ignored without either.
    EXPECT_THROW(im("IM_SUBTIPO").setText(QStringLiteral("2,5")), EAbort);

    im("IM_VALORAVALIACAOVENDA").setText(QStringLiteral("1.234,56"));
    EXPECT_EQ(im("IM_VALORAVALIACAOVENDA").asCurrency(), Currency::fromCents(123456));
    // Emptying the text does not clear the amount. The sale value stays at 1.000,00, so the post
    // below finds no change of value and has no reason to ask for.
    im("IM_VALORESPVENDA").setText(QString());
    EXPECT_EQ(im("IM_VALORESPVENDA").asCurrency(), Currency::fromInt(1000)) << "an emptied value stays";
    EXPECT_EQ(im("IM_VALORESPVENDA").displayText(), "1.000,00");
    imoveis().post();
    EXPECT_EQ(m.ler(QStringLiteral("select IM_CONDOMINIO from IMOVEIS where IM_CODIGO = 12")).toInt(), 8);
}

TEST_F(ImoveisTest, TheBrokersNoticeAndThePhotoCloneFollowOnlyASuccessfulSave)
{
    configurar("CF_ATIVARVELQUORASERVER", "S");
    configurar("CF_SERVEREMAILCORRETORES", "S");
    QStringList avisos;
    // Collects the notified codes, so the test can check when the notice goes out, for which
    // property and how many times.
    m.dm.AvisarCorretoresNovoImovel = [&](const QString &codigo) { avisos << codigo; };
    // A photo of property 12 in the installation's photos database.
    QTemporaryDir pasta;
    const QString jpeg = pasta.filePath(QStringLiteral("fachada.jpg"));
    {
        // The inner block closes the file, so its bytes are on disk before foto_Incluir reads it.
        QFile f(jpeg);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Begins and ends with the JPEG start and end markers. The space after the second escape
        // is needed: a hexadecimal escape takes in every hex digit that follows, and the f of the
        // text is one.
        f.write("\xFF\xD8 fachada \xFF\xD9");
    }
    const QString fotos = m.dm.CaminhoFotos;
    ASSERT_TRUE(foto_Incluir(fotos, 12, 1, jpeg, QStringLiteral("Fachada")));
    // Tells whether property 13 has photo 1 by trying to save it to a file; an empty result means
    // there is none.
    const auto fotoDo13 = [&] { return !foto_ArquivoSalvar(fotos, 13, 1, pasta.filePath(QStringLiteral("copia.jpg"))).isEmpty(); };
    m.executar(QStringLiteral("create exception E_RECUSA 'recusado'"));
    m.executar(QStringLiteral("create trigger T_RECUSA for IMOVEIS before insert as begin if (new.IM_ENDERECO = 'RECUSAR') then "
                              "exception E_RECUSA; end"));

    novoImovel(QStringLiteral("RECUSAR"));
    m.dm.ClonarFotos = QStringLiteral("S");
    m.dm.ClonarFotosOrigem = QStringLiteral("12");
    // A clone request is a flag plus source and destination codes kept in the data module. The
    // destination is the key already given by append, before the record exists in the table.
    m.dm.ClonarFotosDestino = im("IM_CODIGO").asString();
    GravadorDialogos dialogos;
    dialogos.responder(Dialogos::Ok);
    // The trigger refuses this insertion. The post returns with the record still in insertion, and
    // neither the notice nor the copy may have happened.
    imoveis().post();
    EXPECT_EQ(imoveis().state(), DataSetState::Insert);
    EXPECT_TRUE(avisos.isEmpty());
    EXPECT_FALSE(fotoDo13());
    EXPECT_EQ(m.dm.ClonarFotos, "S") << "the clone waits for a successful save";

    m.dm.NovoImovel = QStringLiteral("S");  // the clone button marks it again
    // The same pending record is corrected and posted, so it keeps code 13 and the clone request
    // still points to it.
    im("IM_ENDERECO").setValue(QStringLiteral("Rua Clonada"));
    imoveis().post();
    EXPECT_EQ(avisos, QStringList{QStringLiteral("13")});
    EXPECT_TRUE(fotoDo13());
    // The copy is deleted so that the check at the end can tell whether a later save copies the
    // photo a second time.
    ASSERT_TRUE(foto_Apagar(fotos, 13, 1));
    EXPECT_EQ(m.dm.ClonarFotos, "N");
    EXPECT_TRUE(m.dm.ClonarFotosOrigem.isEmpty());
    EXPECT_EQ(m.dm.NovoImovel, "N");

    // An ordinary edit after the flags were cleared: the notice count must stay at 1 and the
    // deleted photo must not return.
    imoveis().edit();
    im("IM_ENDERECOCOMPL").setValue(QStringLiteral("ap 2"));
    imoveis().post();
    EXPECT_EQ(avisos.size(), 1);
    EXPECT_FALSE(fotoDo13()) << "photos are copied once";
}

TEST_F(ImoveisTest, OnePropertyIsOneRowWhateverItsGroupsAndSales)
{
    // Two groups and two sales belong to the same property. Joined row by row they would give 2 x
    // 2 = 4 records, and the chain must still show one.
    m.executar(QStringLiteral("insert into GRUPIMO (GI_CODIGO, GI_DESCRICAO) values (1, 'Praia')"));
    m.executar(QStringLiteral("insert into GRUPIMO (GI_CODIGO, GI_DESCRICAO) values (2, 'Centro')"));
    m.executar(QStringLiteral("insert into IMOVEISGRUPOS values (12, 1)"));
    m.executar(QStringLiteral("insert into IMOVEISGRUPOS values (12, 2)"));
    m.executar(QStringLiteral("insert into VENDAS (VE_CODIGO, VE_IMOVEL) values (1, 12)"));
    m.executar(QStringLiteral("insert into VENDAS (VE_CODIGO, VE_IMOVEL) values (2, 12)"));
    // The groups and sales were inserted after the fixture opened the chain, so they are seen only
    // once it queries again.
    imoveis().refresh();
    EXPECT_EQ(imoveis().recordCount(), 1);
    EXPECT_EQ(im("COD").asInteger(), 12);
    // Sales 1 and 2 both belong to the property, and the single row carries the higher code.
    EXPECT_EQ(im("VE_CODIGO").asInteger(), 2);

    // The property's lists: a group row takes the current property.
    Cadeia &grupos = m.dm.cds_imoveis_grupos;
    grupos.open();
    grupos.append();
    EXPECT_EQ(campo(grupos, "IG_IMOVEL").asInteger(), 12);
    grupos.cancel();

    Cadeia &ordens = m.dm.cds_imoveisordemdeservico;
    // This list is queried for one property, so its parameter has to be set before it is opened.
    ordens.setParam(QStringLiteral("PIO_IMOVEL"), 12);
    ordens.open();
    // Blank registries are switched on just before append to show that a service order ignores
    // them: it still gets its number, date, hour and other defaults.
    m.cadastrosEmBranco(true);
    ordens.append();
    EXPECT_EQ(campo(ordens, "IO_CODIGO").asInteger(), 1) << "numbered even with blank registries";
    EXPECT_EQ(campo(ordens, "IO_DATA").asDate(), QDate(2024, 3, 15));
    EXPECT_EQ(campo(ordens, "IO_HORA").value().toTime(), QTime(9, 45, 10));
    EXPECT_EQ(campo(ordens, "IO_FORMAPGTO").asString(), "A");
    EXPECT_EQ(campo(ordens, "IO_COBRANCA").asString(), "L");
    EXPECT_EQ(campo(ordens, "IO_VALOR").displayText(), "0,00");
    campo(ordens, "IO_IMOVEL").setValue(12);
    campo(ordens, "IO_SITUACAO").setValue(QStringLiteral("E"));
    // The readable text follows the code as soon as it is set, before the order is posted.
    EXPECT_EQ(campo(ordens, "SITUACAO").asString(), "EM ANDAMENTO");
    ordens.post();

    Cadeia &videos = m.dm.cds_imoveisvideos;
    videos.setParam(QStringLiteral("PIV_IMOVEL"), 12);
    videos.open();
    videos.append();
    // Blank registries are still on here, and the video is numbered all the same.
    EXPECT_EQ(campo(videos, "IV_CODIGO").asInteger(), 1);
    campo(videos, "IV_IMOVEL").setValue(12);
    videos.post();
    // The row is in the table straight after the post, with no separate applyUpdates.
    EXPECT_EQ(contar("select count(*) from IMOVEISVIDEOS where IV_IMOVEL = 12"), 1);
}
