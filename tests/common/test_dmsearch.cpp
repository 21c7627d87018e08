// The look-up data module's lists on a fresh database: their parameters, what
// they find, the loading notice and the calculated fields.
#include "DataModuloTeste.h"
#include "ImpressaoQt.h"
#include "common/UCon_Pai.h"
#include "common/UDMSearch.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Gives each test its own data module and a search module built on it. Rows are inserted through
// m, lists are run through busca, and the loading notices they ask for end up in avisos.
class DMSearchTest : public ::testing::Test
{
protected:
    DMSearchTest()
    {
        // Records the requested duration instead of showing anything, so the tests can count the
        // notices and compare their values.
        busca.MostrarCarregando = [this](int ms) { avisos.append(ms); };
    }

    // The codes of the rows a list found for `texto` (and what follows it).
    QList<int> achados(Cadeia &lista, const QVariantList &parametros, const char *chave)
    {
        // The list may still be open from an earlier step, and new parameters take effect only
        // when it is opened again.
        lista.close();
        // Parameters are set by position, so the values must follow the order in which the list
        // declares them.
        for (int i = 0; i < parametros.size(); ++i)
            lista.setParam(i, parametros.at(i));
        lista.open();
        QList<int> codigos;
        // The codes are kept in the order of the rows, so comparing the result also checks the
        // sorting of the list.
        for (lista.first(); !lista.eof(); lista.next())
            codigos.append(lista.field(QString::fromLatin1(chave)).asInteger());
        lista.close();
        return codigos;
    }

    // Inserts clients numbered from 1 to quantos, named "CLIENTE 1" and so on, none of them
    // archived. The role is the name of a flag column, which is put into the SQL text because a
    // column name cannot be a bound parameter.
    void clientes(int quantos, const char *papel)
    {
        for (int i = 1; i <= quantos; ++i)
            m.executar(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME, %1, CL_EXCLUIDO) values (%2, 'CLIENTE %2', 'S', 'N')")
                           .arg(QString::fromLatin1(papel))
                           .arg(i));
    }

    // Must be declared before busca, which is constructed from m.dm. Members are destroyed in
    // reverse order, so the search module also goes before the data module it uses.
    DataModuloTeste m;
    TDMSearch busca{m.dm};
    QList<int> avisos;
};

} // namespace

TEST_F(DMSearchTest, EveryListOpensOnTheSchemaWithItsParametersInOrder)
{
    // The lists are found as child objects instead of being named one by one, so a list added
    // later is covered without a change here.
    const QList<Cadeia *> listas = busca.findChildren<Cadeia *>();
    // Without a minimum, the loop would pass with nothing checked if the lists were no longer
    // children of the module.
    ASSERT_GE(listas.size(), 35);
    for (Cadeia *lista : listas) {
        // This list receives its SQL at run time, as the test of the calculated fields does, so
        // there is nothing to open yet.
        if (lista == busca.Cds_Geral)
            continue;
        const QStringList nomes = lista->paramNames();
        // The value does not matter, since no rows are expected. The aim is to have the database
        // accept each statement against the current schema.
        for (int i = 0; i < nomes.size(); ++i)
            lista->setParam(i, QStringLiteral("X"));
        EXPECT_NO_THROW(lista->open()) << lista->objectName().toStdString();
        EXPECT_TRUE(lista->isActive()) << lista->objectName().toStdString();
        lista->close();
    }
    // Callers fill the parameters by index, so their order is part of the contract. For subtypes,
    // index 0 is the description and index 1 the type.
    EXPECT_EQ(busca.cds_procura_cidades->paramNames(), QStringList{"PCI_NOME"});
    EXPECT_EQ(busca.cds_procura_subtipo->paramNames(), (QStringList{"PST_DESCRICAO", "PST_TIPO"}));
    EXPECT_EQ(busca.cds_ContaBancaria->paramNames(), QStringList{"PCC_RAZAOIMOB"});
    // The packet size is the number of rows fetched at a time. It decides when the loading notice
    // appears, which a later test relies on.
    EXPECT_EQ(busca.cds_propietarios->packetRecords(), 50);
    EXPECT_EQ(busca.cds_procura_bairros->packetRecords(), 30);
    EXPECT_LT(busca.cds_procura_cidades->packetRecords(), 1) << "all rows at once";
}

TEST_F(DMSearchTest, NameLookupsFindTheTextAnywhereButCondominiumsFromTheStart)
{
    m.executar(QStringLiteral("insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (1, 'São José', 'SC')"));
    m.executar(QStringLiteral("insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (2, 'Ribeirão das Neves', 'MG')"));
    m.executar(QStringLiteral("insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (3, 'Campinas', 'SP')"));
    // The odd casing shows that upper and lower case are treated alike, and the text is found
    // although accented letters follow it in the name.
    EXPECT_EQ(achados(*busca.cds_procura_cidades, {QStringLiteral("rIBEIR")}, "CI_CODIGO"), QList<int>{2});
    // All three names contain an "s", so the expected order is purely alphabetical: Campinas,
    // Ribeirão das Neves, São José.
    EXPECT_EQ(achados(*busca.cds_procura_cidades, {QStringLiteral("s")}, "CI_CODIGO"), (QList<int>{3, 2, 1})) << "by name";

    m.executar(QStringLiteral("insert into BAIRROS (BA_CODIGO, BA_NOME, BA_CIDADE) values (7, 'CENTRO', 3)"));
    // Opened by hand because a field of the joined city is needed, while achados returns only
    // codes and closes the list.
    busca.cds_procura_bairros->setParam(0, QStringLiteral("cent"));
    busca.cds_procura_bairros->open();
    EXPECT_EQ(busca.cds_procura_bairros->field(QStringLiteral("CI_ESTADO")).asString(), "SP") << "its city comes along";
    busca.cds_procura_bairros->close();

    m.executar(QStringLiteral("insert into CONDOMINIOS (CD_CODIGO, CD_NOME) values (1, 'VILA DAS FLORES')"));
    m.executar(QStringLiteral("insert into CONDOMINIOS (CD_CODIGO, CD_NOME) values (2, 'RESIDENCIAL VILA NOVA')"));
    // "RESIDENCIAL VILA NOVA" contains the text but does not begin with it, so only the first
    // condominium is found.
    EXPECT_EQ(achados(*busca.cds_procura_condominios, {QStringLiteral("vila")}, "CD_CODIGO"), QList<int>{1});
    m.executar(QStringLiteral("insert into CORRETOR (CO_CODIGO, CO_NOME) values (1, 'VILA CORRETORA')"));
    m.executar(QStringLiteral("insert into CORRETOR (CO_CODIGO, CO_NOME) values (2, 'IMOBILIARIA VILA')"));
    // Both brokers match here, and IMOBILIARIA sorts before VILA, which puts code 2 first.
    EXPECT_EQ(achados(*busca.cds_corretores, {QStringLiteral("vila")}, "CO_CODIGO"), (QList<int>{2, 1}));

    m.executar(QStringLiteral("insert into SUBTIPO (ST_CODIGO, ST_DESCRICAO, ST_TIPO) values (1, 'COBERTURA', 'AP')"));
    m.executar(QStringLiteral("insert into SUBTIPO (ST_CODIGO, ST_DESCRICAO, ST_TIPO) values (2, 'COBERTURA', 'CR')"));
    // The two subtypes have the same description, so only the second parameter can tell them
    // apart. The list after it filters by type alone.
    EXPECT_EQ(achados(*busca.cds_procura_subtipo, {QStringLiteral("cob"), QStringLiteral("CR")}, "ST_CODIGO"), QList<int>{2});
    EXPECT_EQ(achados(*busca.cds_SubTipo, {QStringLiteral("AP")}, "ST_CODIGO"), QList<int>{1});
}

TEST_F(DMSearchTest, ClientRolesKeepToTheirFlagsAndLeaveTheArchiveOut)
{
    // The three names all contain "an", so the flags alone decide who is listed. ANA is an active
    // owner and guarantor, and ANABELA has several roles but is marked as archived.
    m.executar(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME, CL_ATIVO, CL_PROPIETARIO, CL_LOCATARIO, CL_COMPRADOR, "
                              "CL_FIADOR, CL_EXCLUIDO) values (1, 'ANA', 'S', 'S', 'N', 'N', 'S', 'N')"));
    m.executar(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME, CL_ATIVO, CL_PROPIETARIO, CL_LOCATARIO, CL_COMPRADOR, "
                              "CL_FIADOR, CL_EXCLUIDO) values (2, 'ANABELA', 'S', 'S', 'S', 'S', 'N', 'S')"));
    // MARIANA has roles too, but she is inactive and her archive flag is null. The role lists must
    // leave her out; the test does not tell which of the two causes it.
    m.executar(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME, CL_ATIVO, CL_PROPIETARIO, CL_LOCATARIO, CL_COMPRADOR, "
                              "CL_FIADOR, CL_EXCLUIDO) values (3, 'MARIANA', 'N', 'N', 'S', 'S', 'S', null)"));
    struct Caso
    {
        Cadeia *lista;
        QList<int> codigos;
    };
    // The general client list applies none of these filters and returns even the archived row.
    // Tenants and buyers come out empty because the only clients with those flags are 2 and 3.
    const Caso casos[] = {
        {busca.cds_clientes, {1, 2, 3}},
        {busca.cds_propietarios, {1}},
        {busca.cds_locatarios, {}},
        {busca.cds_compradores, {}},
        {busca.cds_fiadores, {1}},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(achados(*c.lista, {QStringLiteral("an")}, "CL_CODIGO"), c.codigos) << c.lista->objectName().toStdString();
}

TEST_F(DMSearchTest, LoginListFindsTheUserByExactNameAsABoundValue)
{
    // The doubled quote is SQL's way of writing one quote inside a literal, so the stored name is
    // D'AVILA.
    m.executar(QStringLiteral("insert into USUARIO (US_CODIGO, US_USUARIO, US_SENHA) values (3, 'D''AVILA', 'hash')"));
    m.executar(QStringLiteral("insert into USUARIO (US_CODIGO, US_USUARIO) values (4, 'ANA')"));
    SqlQuery &q = busca.cdsLogin;
    // The name is passed with its single quote as it stands. Pasted into the SQL text, that quote
    // would end the literal and break the statement.
    q.setParam(QStringLiteral("PUS_USUARIO"), QStringLiteral("D'AVILA"));
    q.open();
    // Fatal, because the values below can be read only if a row was found.
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.value(QStringLiteral("US_CODIGO")).toInt(), 3);
    EXPECT_EQ(q.value(QStringLiteral("US_SENHA")).toString(), "hash");
    q.close();
    q.setParam(QStringLiteral("PUS_USUARIO"), QStringLiteral("AN"));
    q.open();
    EXPECT_TRUE(q.eof()) << "the whole name, not a part";
    q.close();
}

TEST_F(DMSearchTest, LoadingNoticeWhenTheOpeningFetchBringsMoreThanThirtyRowsAndBeforeEachFurtherPacket)
{
    // The owners' list fetches 50 rows at a time, so opening it brings all 30 at once. That is
    // exactly the limit and not above it, so no notice is due.
    clientes(30, "CL_PROPIETARIO");
    busca.cds_propietarios->setParam(0, QStringLiteral("CLIENTE"));
    busca.cds_propietarios->open();
    EXPECT_TRUE(avisos.isEmpty()) << "30 rows";
    busca.cds_propietarios->close();
    // The 31st row is added while the list is closed. The parameter set earlier is kept, so
    // opening it again runs the same search and now goes over the limit.
    m.executar(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME, CL_PROPIETARIO, CL_EXCLUIDO) values (31, 'CLIENTE 31', 'S', 'N')"));
    busca.cds_propietarios->open();
    EXPECT_EQ(avisos, QList<int>{250}) << "31 rows";
    busca.cds_propietarios->close();

    // The notices accumulate over the whole test, so those of the first list are removed before
    // the second is examined.
    avisos.clear();
    busca.cds_clientes->setParam(0, QStringLiteral("CLIENTE"));
    busca.cds_clientes->open();
    EXPECT_TRUE(avisos.isEmpty()) << "packets of 30 never bring more on opening";
    // Opening fetched 30 of the 31 rows. Going to the last one requires another packet, which is
    // announced once, and only then does the record count reach 31.
    busca.cds_clientes->last();
    EXPECT_EQ(avisos, QList<int>{250});
    EXPECT_EQ(busca.cds_clientes->recordCount(), 31);
    busca.cds_clientes->close();
}

TEST_F(DMSearchTest, ListingCalculatedFields)
{
    // The first line of fields holds the column values put into the query, the second the texts
    // expected in the calculated fields. A nullptr among the inputs stands for an SQL null.
    struct Caso
    {
        const char *tipo, *quartos, *locacao, *condominio, *iptu, *foneRes, *foneCom, *celular, *agencia;
        const char *tipoImovel, *dormitorios, *valorFinal, *fones, *agenciaVista;
    };
    // The total adds rent, condominium and property tax: 1500.50 + 300.25 + 100 = 1900.75, with
    // nulls counted as zero. The phones are joined by slashes that remain even when all are empty.
    // Land (TR) and sheds (GL) show no bedroom count although one is stored, while the unknown
    // type ZZ loses only its label.
    const Caso casos[] = {
        {"AP", "3", "1500.50", "300.25", "100", "1133334444", "", "", "CENTRO", "TIPO:  APARTAMENTO   -   DORMITÓRIOS: ", "3",
         "1.900,75", "1133334444//", "CENTRO"},
        {"AP", "0", "1000", nullptr, nullptr, "", "", "11999998888", nullptr, "TIPO:  APARTAMENTO   -   DORMITÓRIOS: ", "0",
         "1.000,00", "//11999998888", "SEM AGÊNCIA"},
        {"CR", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "", "TIPO:  CASA RESIDENCIAL   -   DORMITÓRIOS: ", "0",
         "0,00", "//", "SEM AGÊNCIA"},
        {"TR", "2", "0", "0", "0", "", "", "", "X", "TIPO:  TERRENO", "", "0,00", "//", "X"},
        {"GL", "4", "0", "0", "0", "", "", "", "X", "TIPO:  GALPÃO", "", "0,00", "//", "X"},
        {"ZZ", "2", "0", "0", "0", "", "", "", "X", "", "2", "0,00", "//", "X"},
    };
    // Each value is cast explicitly so that a column has the same type in all branches of the
    // union; a bare null would carry no type of its own.
    const auto literal = [](const char *valor, const char *tipo) {
        return valor ? QStringLiteral("cast('%1' as %2)").arg(QString::fromUtf8(valor), QString::fromLatin1(tipo))
                     : QStringLiteral("cast(null as %1)").arg(QString::fromLatin1(tipo));
    };
    QStringList linhas;
    // RDB$DATABASE has a single row, so each select yields one row for its case. The third value
    // serves as both rental and sale price, yet the expected total contains it only once. All nine
    // values go into one arg call, which does not search inserted text for further markers.
    for (const Caso &c : casos)
        linhas << QStringLiteral("select %1 as IM_TIPO, %2 as IM_QUANTQUARTOS, %3 as IM_VALORESPLOCACAO, %4 as IM_VALORAPROXCONDOMINIO, "
                                 "%5 as IM_VALORAPROXIPTU, %3 as IM_VALORESPVENDA, %6 as CL_FONERES, %7 as CL_FONECOM, "
                                 "%8 as CL_CELULAR, %9 as AC_NOME from RDB$DATABASE")
                      .arg(literal(c.tipo, "varchar(2)"), literal(c.quartos, "integer"), literal(c.locacao, "numeric(15,2)"),
                           literal(c.condominio, "numeric(15,2)"), literal(c.iptu, "numeric(15,2)"), literal(c.foneRes, "varchar(10)"),
                           literal(c.foneCom, "varchar(10)"), literal(c.celular, "varchar(11)"), literal(c.agencia, "varchar(50)"));
    Cadeia &geral = *busca.Cds_Geral;
    geral.setCommandText(linhas.join(QStringLiteral(" union all ")));
    geral.open();
    // The loop moves through cases and rows in step, so their numbers must agree before it starts.
    ASSERT_EQ(geral.recordCount(), int(std::size(casos)));
    for (const Caso &c : casos) {
        // The display text is compared, not the stored value. An empty or null agency name reads
        // "SEM AGÊNCIA" here while the row stays as fetched, which the change count confirms.
        const auto campo = [&geral](const char *nome) { return geral.field(QString::fromLatin1(nome)).displayText(); };
        EXPECT_EQ(campo("TIPOIMOVEL"), QString::fromUtf8(c.tipoImovel)) << c.tipo;
        EXPECT_EQ(campo("DORMITORIOS"), QString::fromUtf8(c.dormitorios)) << c.tipo << c.quartos;
        EXPECT_EQ(campo("ValorFinal"), QString::fromUtf8(c.valorFinal)) << c.tipo;
        EXPECT_EQ(campo("Fones"), QString::fromUtf8(c.fones)) << c.tipo;
        EXPECT_EQ(campo("AC_NOME"), QString::fromUtf8(c.agenciaVista)) << c.tipo;
        EXPECT_EQ(geral.changeCount(), 0) << "nothing is stored";
        geral.next();
    }
    geral.close();

    // The switch is changed while the list is closed, and then the same query is run again. The
    // first row is still an AP, so an empty type can only mean that the calculation did not run.
    geral.setAutoCalcFields(false);
    geral.open();
    EXPECT_TRUE(geral.field(QStringLiteral("TIPOIMOVEL")).asString().isEmpty()) << "only while fields are calculated automatically";
    geral.close();
}

TEST_F(DMSearchTest, CollectionAccountsSplitByWhetherTheyCollect)
{
    // Account 1 collects and account 2 does not, and each must appear in only one of the two
    // lists.
    m.executar(QStringLiteral("insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_RAZAOIMOB, CC_COBRANCACODIGOBANCO, "
                              "CC_COBRANCACODIGOAGENCIA, CC_COBRANCABANCONUMEROCONTA, CC_GERARCOBRANCA) "
                              "values (1, 'IMOB A', '748 - Sicredi', '0101', '12345', 'S')"));
    m.executar(QStringLiteral("insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_RAZAOIMOB, CC_GERARCOBRANCA) values (2, 'IMOB B', 'N')"));
    busca.cds_configuracoes_cobranca->open();
    ASSERT_EQ(busca.cds_configuracoes_cobranca->recordCount(), 1);
    // Bank, agency and account number are joined by hyphens. The first hyphen, with spaces around
    // it, belongs to the bank's own text.
    EXPECT_EQ(busca.cds_configuracoes_cobranca->field(QStringLiteral("BANCO_AGENCIA_CONTA")).asString(), "748 - Sicredi-0101-12345");
    busca.cds_configuracoes_cobranca->close();
    // Both company names contain "imob", so account 1 is missing because of its collection flag
    // and not because of its name.
    EXPECT_EQ(achados(*busca.cds_ContaBancaria, {QStringLiteral("imob")}, "CC_CODIGO"), QList<int>{2});
}

TEST_F(DMSearchTest, ListsFollowTheConnectionWhenItIsOpenedAgain)
{
    m.executar(QStringLiteral("insert into VEICULO (VI_CODIGO, VI_NOME) values (1, 'JORNAL')"));
    // Reconnects to the same server and database, so the row inserted before is still there. The
    // lists were created earlier and must work on the new connection without being built again;
    // the login query is checked separately because it is an SqlQuery and not a Cadeia.
    ASSERT_TRUE(m.dm.Reconectar(m.dm.Servidor, m.dm.CaminhoBanco));
    EXPECT_EQ(achados(*busca.cds_veiccaptacao, {}, "VI_CODIGO"), QList<int>{1});
    busca.cdsLogin.setParam(QStringLiteral("PUS_USUARIO"), QStringLiteral("X"));
    EXPECT_NO_THROW(busca.cdsLogin.open());
    busca.cdsLogin.close();
}

TEST_F(DMSearchTest, LookUpDialogSearchesAListByTheTypedText)
{
    m.executar(QStringLiteral("insert into FORNECEDORES (FO_CODIGO, FO_NOME) values (1, 'ELETRICA LUZ')"));
    m.executar(QStringLiteral("insert into FORNECEDORES (FO_CODIGO, FO_NOME) values (2, 'HIDRAULICA AGUA')"));
    // The form is created without a parent, so the smart pointer is what deletes it. The list
    // still belongs to busca and can be read after the search.
    std::unique_ptr<TFrm_Con_Pai> f(TFrm_Con_Pai::CreateLista(nullptr, *busca.cds_fornecedores));
    f->show();
    // The search is driven as a user would do it: the text is typed, and the Return key starts it.
    // Lower-case "luz" must find ELETRICA LUZ and leave out the other supplier.
    QTest::keyClicks(f->EdtPesquisa, QStringLiteral("luz"));
    QTest::keyClick(f->EdtPesquisa, Qt::Key_Return);
    EXPECT_EQ(busca.cds_fornecedores->recordCount(), 1);
    EXPECT_EQ(busca.cds_fornecedores->field(QStringLiteral("FO_CODIGO")).asInteger(), 1);
}

TEST_F(DMSearchTest, ReservationAndVisitWordsByTheirLetters)
{
    // X is a letter without a word, so it shows what happens to an unknown value: the text is
    // empty.
    const char *const letras[] = {"A", "B", "L", "R", "X"};
    for (int i = 0; i < int(std::size(letras)); ++i) {
        m.executar(QStringLiteral("insert into RESERVAS (RE_CODIGO, RE_IMOVEL, RE_STATUS, RE_TIPOINTERESSE) values (%1, 5, '%2', '%3')")
                       .arg(i + 1)
                       .arg(QString::fromLatin1(letras[i]), QString::fromLatin1(letras[i])));
        // The first visit gets interest C where the first reservation has A. In this way each
        // table meets the one interest letter for which a word is expected, COMPRAR for visits and
        // ALUGAR for reservations.
        m.executar(QStringLiteral("insert into VISITAS (VS_CODIGO, VS_IMOVEL, VS_NOME, VS_STATUS, VS_TIPOINTERESSE) values (%1, 5, 'V', '%2', '%3')")
                       .arg(i + 1)
                       .arg(QString::fromLatin1(letras[i]), QString::fromLatin1(i == 0 ? "C" : letras[i])));
    }
    // Belongs to property 6, so it must not appear in the list opened for property 5. It is found
    // at the end by part of its name.
    m.executar(QStringLiteral("insert into VISITAS (VS_CODIGO, VS_IMOVEL, VS_NOME, VS_STATUS) values (9, 6, 'OUTRO', 'A')"));
    // Opens a list for property 5 and collects one calculated field from each row. The rows were
    // inserted in the order of the letters, and the expected words follow that order.
    const auto palavras = [](Cadeia &lista, const char *campo) {
        lista.setParam(0, 5);
        lista.open();
        QStringList lidas;
        for (lista.first(); !lista.eof(); lista.next())
            lidas << lista.field(QString::fromLatin1(campo)).asString();
        lista.close();
        return lidas;
    };
    // Letter R has no word for a reservation, but for a visit it gives RESERVA, so the two lists
    // do not share one table of words.
    EXPECT_EQ(palavras(*busca.cds_reservas, "STATUS"), (QStringList{"ATIVA", "BAIXADA", "LIQUIDADA", "", ""}));
    EXPECT_EQ(palavras(*busca.cds_reservas, "INTERESSE"), (QStringList{"ALUGAR", "", "", "", ""}));
    EXPECT_EQ(palavras(*busca.cds_visitas, "STATUS"), (QStringList{"ATIVA", "BAIXADA", "LIQUIDADAÇÃO", "RESERVA", ""}));
    EXPECT_EQ(palavras(*busca.cds_visitas, "INTERESSE"), (QStringList{"COMPRAR", "", "", "", ""}));
    EXPECT_EQ(achados(*busca.cds_visitasA, {QStringLiteral("out")}, "VS_CODIGO"), QList<int>{9});
}

TEST_F(DMSearchTest, PropertyLookupsByAddressOrOwner)
{
    m.executar(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME) values (1, 'JOAO PEREIRA')"));
    m.executar(QStringLiteral("insert into AGENCIA (AC_CODIGO, AC_NOME, AC_SIGLA) values (1, 'MATRIZ', 'MT')"));
    struct Imovel
    {
        int codigo;
        const char *endereco, *ativo, *excluido;
    };
    // Property 3 is archived and property 4 inactive; the other two are active. "Pereira" occurs
    // in the address of property 3 and, through the owner, in property 2.
    const Imovel imoveis[] = {
        {1, "RUA DAS FLORES, 10", "S", "N"},
        {2, "AVENIDA BRASIL, 20", "S", "N"},
        {3, "RUA PEREIRA BARRETO, 5", "S", "S"},
        {4, "RUA ANTIGA, 7", "N", "N"},
    };
    // Only property 2 is given client 1 as its owner. The others get 0, which matches no client,
    // so finding property 1 later shows that a property without a known owner is still listed.
    for (const Imovel &i : imoveis)
        m.executar(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_AGENCIA, IM_ATIVO, IM_EXCLUIDO, "
                                  "IM_VALORESPLOCACAO) values (%1, '%2', %3, 1, '%4', '%5', 1234.5)")
                       .arg(i.codigo)
                       .arg(QString::fromLatin1(i.endereco))
                       .arg(i.codigo == 2 ? 1 : 0)
                       .arg(QString::fromLatin1(i.ativo), QString::fromLatin1(i.excluido)));
    // The same text is passed twice because address and owner's name each have a parameter of
    // their own.
    const QVariantList pereira = {QStringLiteral("pereira"), QStringLiteral("pereira")};
    EXPECT_EQ(achados(*busca.cds_imoveisativos, pereira, "IM_CODIGO"), QList<int>{2}) << "the owner's name; archive left out";
    EXPECT_EQ(achados(*busca.cds_procura_imovelProprietario, pereira, "IM_CODIGO"), (QList<int>{2, 3})) << "every property";
    const QVariantList rua = {QStringLiteral("rua"), QStringLiteral("rua")};
    // The text "rua" is in the addresses of 1, 3 and 4, but the archived and the inactive property
    // are left out.
    EXPECT_EQ(achados(*busca.cds_imoveisativos, rua, "IM_CODIGO"), QList<int>{1});

    busca.cds_imoveisativos->setParam(0, QStringLiteral("flores"));
    busca.cds_imoveisativos->setParam(1, QStringLiteral("flores"));
    busca.cds_imoveisativos->open();
    EXPECT_EQ(busca.cds_imoveisativos->field(QStringLiteral("AC_SIGLA")).asString(), "MT");
    // The stored 1234.5 is displayed with a thousands point, a decimal comma and two decimal
    // places.
    EXPECT_EQ(busca.cds_imoveisativos->field(QStringLiteral("IM_VALORESPLOCACAO")).displayText(), "1.234,50");
    busca.cds_imoveisativos->close();
}
