// The look-up data module's lists on a fresh database: their parameters, what
// they find, the loading notice and the calculated fields.
#include "Captura.h"
#include "DataModuloTeste.h"
#include "GravadorDialogos.h"
#include "ImpressaoQt.h"
#include "common/forms/UCon_Pai.h"
#include "platform/ui/DbGrid.h"
#include "common/data/UDMSearch.h"
#include "platform/core/EAbort.h"

#include <QDate>
#include <QHeaderView>
#include <QLineEdit>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

namespace dmsearch_teste {

class DMSearchTest : public ::testing::Test
{
protected:
    // The module reports a slow load through this hook. The test replaces it with one that records
    // the milliseconds it is given, so the notices can be counted and compared. It is set in the
    // constructor, before any test opens a list.
    DMSearchTest()
    {
        busca.MostrarCarregando = [this](int ms) { avisos.append(ms); };
    }

    // The codes of the rows a list found for `texto` (and what follows it).
    QList<int> achados(Cadeia &lista, const QVariantList &parametros, const char *chave)
    {
        // Parameters are filled by position, in the way callers of the lists do, and the list is
        // closed at both ends so that the same one can be asked again with another text. The codes
        // come back in the list's own order, so comparing them with a QList also checks the sort.
        lista.close();
        for (int i = 0; i < parametros.size(); ++i)
            lista.setParam(i, parametros.at(i));
        lista.open();
        QList<int> codigos;
        for (lista.first(); !lista.eof(); lista.next())
            codigos.append(lista.field(QString::fromLatin1(chave)).asInteger());
        lista.close();
        return codigos;
    }

    // The role column's name cannot be bound and goes in as %1. The first arg fills %1 alone, and
    // the next one fills both places of %2, so client 7 is named 'CLIENTE 7'. Rows are numbered
    // from 1 to the given count, and a later insert in the same test must use a higher code.
    void clientes(int quantos, const char *papel)
    {
        for (int i = 1; i <= quantos; ++i)
            m.executar(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME, %1, CL_EXCLUIDO) values (%2, 'CLIENTE %2', 'S', 'N')")
                           .arg(QString::fromLatin1(papel))
                           .arg(i));
    }

    // busca is built on m.dm, so m has to be declared first. avisos comes last but is already
    // constructed when the constructor's body stores the lambda that writes to it.
    DataModuloTeste m;
    TDMSearch busca{m.dm};
    QList<int> avisos;
};

} // namespace dmsearch_teste
using namespace dmsearch_teste;

TEST_F(DMSearchTest, EveryListOpensOnTheSchemaWithItsParametersInOrder)
{
    // Every list of the module: its parameters in the order callers fill
    // them, and its packet (0: all rows at once).
    struct Caso
    {
        // The lists are pointers in the module, and the test stops at a null one before using it.
        // A packet of 0 stands for a list that fetches all its rows at once, which is why it can
        // be left out of most lines.
        Cadeia *lista;
        QStringList parametros;
        int pacote = 0;
    };
    // Many property lists search the address and the owner's name, and some the tenant's name as
    // well, under PCL_NOME_1. These two lists give the shared beginning; a code parameter, where a
    // list has one, is added at the end.
    const QStringList nome = {QStringLiteral("PIM_ENDERECO"), QStringLiteral("PCL_NOME")};
    const QStringList nomes = nome + QStringList{QStringLiteral("PCL_NOME_1")};
    const Caso casos[] = {
        {busca.cds_procura_cidades, {"PCI_NOME"}},
        {busca.cds_procura_bairros, {"PBA_NOME"}, 30},
        {busca.cds_bairros, {"PBA_NOME"}, 30},
        {busca.cds_clientes, {"PCL_NOME"}, 30},
        {busca.cds_propietarios, {"PCL_NOME"}, 50},
        {busca.cds_locatarios, {"PCL_NOME"}, 50},
        {busca.cds_compradores, {"PCL_NOME"}, 30},
        {busca.cds_fiadores, {"PCL_NOME"}, 50},
        {busca.cds_interessados, {"PIN_NOME"}, 30},
        {busca.cds_corretores, {"PCO_NOME"}, 30},
        {busca.cds_procura_corretor, {"PCO_NOME"}},
        {busca.cds_procura_agencias, {"PAC_NOME"}, 30},
        {busca.cds_procura_administradoras, {"PAD_NOME"}},
        {busca.cds_procura_condominios, {"PCD_NOME"}},
        {busca.cds_procura_empreendimentos, {"PEM_NOME"}},
        {busca.cds_procuraindice, {"PID_INDICE"}},
        {busca.cds_procurabanco, {"PBN_DESCRICAO"}},
        {busca.cds_procura_gruplanc, {"PGL_DESCRICAO"}, 30},
        {busca.cds_procura_grupimo, {"PGI_DESCRICAO"}},
        {busca.cds_gruposimoveis, {"PGI_DESCRICAO"}},
        {busca.cds_procura_grupLoc, {"PGO_DESCRICAO"}},
        {busca.cds_gruposlocacoes, {"PGO_DESCRICAO"}},
        {busca.cds_gruposclientes, {"PGC_DESCRICAO"}},
        {busca.Cds_Procura_GrupProt, {"PGP_DESCRICAO"}},
        {busca.cds_procura_historicos, {"PHS_DESCRICAO"}, 30},
        {busca.cds_procura_documentos, {"PDC_DESCRICAO"}},
        {busca.cds_formapagamento, {"PFP_DESCRICAO"}, 30},
        {busca.cds_centrocusto, {"PCC_DESCRICAO"}, 30},
        {busca.cds_fornecedores, {"PFO_NOME"}},
        {busca.cds_procura_veiculo, {"PVI_NOME"}},
        {busca.cds_procura_tipocontato, {"PTC_DESCRICAO"}},
        {busca.cds_procura_subtipo, {"PST_DESCRICAO", "PST_TIPO"}},
        {busca.cds_procura_servico, {"PNS_DESCRICAO"}},
        {busca.cds_cidadeIBGE, {"PCIDADE"}, 30},
        {busca.cds_cidadeRECEITA, {"PCIDADE"}, 30},
        {busca.cds_ContaBancaria, {"PCC_RAZAOIMOB"}, 30},
        {busca.cds_relatorios, {"PRL_PAI"}},
        {busca.cds_procura_participantes, {"PCL_NOME"}},
        {busca.cds_visitasA, {"PVS_NOME"}},
        {busca.cds_corretorVendas, {"PCO_NOME"}},
        {busca.cds_vendaComissao, {"PCO_NOME"}},
        {busca.cds_ImoveisOferta, nome + QStringList{"PIM_CODIGO"}},
        {busca.cds_reservaimoveis, nome},
        {busca.cds_imoveisofertavenda, nome},
        {busca.cds_imoveisativos, nome},
        {busca.cds_imoveisreservas, {"PIM_ENDERECO"}, 30},
        {busca.cds_procura_imovel, nome + QStringList{"PIM_CODIGO"}},
        {busca.cds_procura_imovelProprietario, nome, 30},
        {busca.cds_procura_imovel_reciboEstorno, nome, 30},
        {busca.cds_imoveis, nome, 30},
        {busca.cds_procura_locacao, nomes + QStringList{"PIM_CODIGO"}, 30},
        {busca.cds_procura_venda, nomes, 30},
        {busca.cds_procura_locacao_estorno, nomes, 30},
        {busca.cds_procura_locacao_estornoProp, nome, 30},
        {busca.cds_procura_locacao_reajuste, nomes},
        {busca.cds_dadaptos, {"PDA_IMOVEL"}},
        {busca.cds_DadCasas, {"PDC_IMOVEL"}},
        {busca.cds_dadGalpao, {"PDG_IMOVEL"}},
        {busca.cds_DadLojas, {"PDL_IMOVEL"}},
        {busca.cds_DadSalas, {"PDS_IMOVEL"}},
        {busca.cds_dadterrenos, {"PDT_IMOVEL"}},
        {busca.cds_imlocado, {"PCODIMOVEL"}},
        {busca.cds_locacoes, {"lo_imovel"}},
        {busca.cds_vendas, {"ve_imovel"}},
        {busca.cds_reservas, {"re_imovel"}},
        {busca.cds_visitas, {"vs_imovel"}},
        {busca.cds_interessadoimoveis, {"PII_IMOVEL"}},
        {busca.cds_intimoveis, {}},
        {busca.cds_imoveisint, {}},
        {busca.cds_interessadoVisitas, {}},
        {busca.cds_reciblocEstorno, {}, 30},
        {busca.cds_DReLocEstorno, {"PDRL_RECIBO"}, 30},
        {busca.cds_recibproestorno, {}, 30},
        {busca.cds_DReProEstorno, {"PDRP_RECIBO"}, 30},
        {busca.cds_estReciboImovel, {}, 30},
        {busca.cds_LancLoc, {}, 30},
        {busca.cds_lancpro, {}, 30},
        {busca.cds_Remessa, {}, 30},
        {busca.cds_RemessaItem, {"PRI_NOSSONUMERO", "PRI_CONTA", "PRI_LOCACAO"}, 30},
        {busca.cds_reajuste, {"PRJ_LOCACAO"}, 30},
        {busca.cds_NFSE, {"PRP_LOCACAO"}, 30},
        {busca.cds_ImovelPropostas, {}, 30},
        {busca.cds_clientesdocs, {}},
        {busca.cds_locacoesdocs, {}},
        {busca.cds_vendasdocs, {}},
        {busca.cds_imoveisdocs, {}},
        {busca.cds_propostasdocs, {}},
        {busca.cds_visitasdoc, {}},
        {busca.cds_procura_atendimentos, {"PDATA"}},
        {busca.cds_DIMOB, {"PANO"}},
        {busca.cds_configuracoes_cobranca, {}},
        {busca.cds_SubTipo, {"PST_TIPO"}},
        {busca.cds_TipoImoveis, {}},
        {busca.cds_veiccaptacao, {}},
    };
    QSet<Cadeia *> vistas;
    for (const Caso &c : casos) {
        ASSERT_NE(c.lista, nullptr);
        const std::string nomeLista = c.lista->objectName().toStdString();
        vistas.insert(c.lista);
        EXPECT_EQ(c.lista->paramNames(), c.parametros) << nomeLista;
        // The packet size is cut off at 0 before comparing, so a negative setting and 0 both count
        // as no packets.
        EXPECT_EQ(std::max(c.lista->packetRecords(), 0), c.pacote) << nomeLista;
        for (int i = 0; i < c.parametros.size(); ++i) {
            const QString &p = c.parametros.at(i);
            // Two parameters need a value of their own kind, a date for PDATA and a year for PANO.
            // The rest accept the text "1", including those compared with codes, so a single loop
            // can open every list.
            c.lista->setParam(i, p == QLatin1String("PDATA") ? QVariant(QDate(2024, 5, 31))
                                 : p == QLatin1String("PANO") ? QVariant(2024)
                                                              : QVariant(QStringLiteral("1")));
        }
        EXPECT_NO_THROW(c.lista->open()) << nomeLista;
        EXPECT_TRUE(c.lista->isActive()) << nomeLista;
        c.lista->close();
    }
    // The check also runs the other way: each list owned by the module must have had a case, so a
    // new list without one fails here. Cds_Geral is excepted because its statement is supplied by
    // whoever uses it.
    for (Cadeia *lista : busca.findChildren<Cadeia *>())
        EXPECT_TRUE(vistas.contains(lista) || lista == busca.Cds_Geral) << lista->objectName().toStdString() << " has no case";
}

TEST_F(DMSearchTest, NameLookupsFindTheTextAnywhereButCondominiumsFromTheStart)
{
    m.executar(QStringLiteral("insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (1, 'São José', 'SC')"));
    m.executar(QStringLiteral("insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (2, 'Ribeirão das Neves', 'MG')"));
    m.executar(QStringLiteral("insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (3, 'Campinas', 'SP')"));
    // The odd mix of capitals shows that the search ignores case. The next search, for "s", hits
    // all three cities, and its result 3, 2, 1 is their order by name: Campinas, Ribeirão das
    // Neves, São José.
    EXPECT_EQ(achados(*busca.cds_procura_cidades, {QStringLiteral("rIBEIR")}, "CI_CODIGO"), QList<int>{2});
    EXPECT_EQ(achados(*busca.cds_procura_cidades, {QStringLiteral("s")}, "CI_CODIGO"), (QList<int>{3, 2, 1})) << "by name";

    m.executar(QStringLiteral("insert into BAIRROS (BA_CODIGO, BA_NOME, BA_CIDADE) values (7, 'CENTRO', 3)"));
    // This list is opened by hand because achados returns codes only, and the point here is a
    // column from the joined city: district 7 belongs to city 3, which is in SP.
    busca.cds_procura_bairros->setParam(0, QStringLiteral("cent"));
    busca.cds_procura_bairros->open();
    EXPECT_EQ(busca.cds_procura_bairros->field(QStringLiteral("CI_ESTADO")).asString(), "SP") << "its city comes along";
    busca.cds_procura_bairros->close();

    m.executar(QStringLiteral("insert into CONDOMINIOS (CD_CODIGO, CD_NOME) values (1, 'VILA DAS FLORES')"));
    m.executar(QStringLiteral("insert into CONDOMINIOS (CD_CODIGO, CD_NOME) values (2, 'RESIDENCIAL VILA NOVA')"));
    // Both names contain "vila", yet only the one that begins with it is found. The brokers below
    // have the same pattern of names and both are found, so the two lists really do search
    // differently.
    EXPECT_EQ(achados(*busca.cds_procura_condominios, {QStringLiteral("vila")}, "CD_CODIGO"), QList<int>{1});
    m.executar(QStringLiteral("insert into CORRETOR (CO_CODIGO, CO_NOME) values (1, 'VILA CORRETORA')"));
    m.executar(QStringLiteral("insert into CORRETOR (CO_CODIGO, CO_NOME) values (2, 'IMOBILIARIA VILA')"));
    EXPECT_EQ(achados(*busca.cds_corretores, {QStringLiteral("vila")}, "CO_CODIGO"), (QList<int>{2, 1}));

    m.executar(QStringLiteral("insert into SUBTIPO (ST_CODIGO, ST_DESCRICAO, ST_TIPO) values (1, 'COBERTURA', 'AP')"));
    m.executar(QStringLiteral("insert into SUBTIPO (ST_CODIGO, ST_DESCRICAO, ST_TIPO) values (2, 'COBERTURA', 'CR')"));
    // The two subtypes share their description, so the second parameter alone decides between
    // them. Swapping the two positions would search the description for "CR" and find nothing.
    // cds_SubTipo takes the type as its single parameter.
    EXPECT_EQ(achados(*busca.cds_procura_subtipo, {QStringLiteral("cob"), QStringLiteral("CR")}, "ST_CODIGO"), QList<int>{2});
    EXPECT_EQ(achados(*busca.cds_SubTipo, {QStringLiteral("AP")}, "ST_CODIGO"), QList<int>{1});
}

TEST_F(DMSearchTest, ClientRolesKeepToTheirFlagsAndLeaveTheArchiveOut)
{
    // All three names contain "an", so the text never decides who is missing. Client 1 is active
    // and not archived, client 2 is archived although active, and client 3 is inactive with a null
    // archive mark.
    m.executar(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME, CL_ATIVO, CL_PROPIETARIO, CL_LOCATARIO, CL_COMPRADOR, "
                              "CL_FIADOR, CL_EXCLUIDO) values (1, 'ANA', 'S', 'S', 'N', 'N', 'S', 'N')"));
    m.executar(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME, CL_ATIVO, CL_PROPIETARIO, CL_LOCATARIO, CL_COMPRADOR, "
                              "CL_FIADOR, CL_EXCLUIDO) values (2, 'ANABELA', 'S', 'S', 'S', 'S', 'N', 'S')"));
    m.executar(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME, CL_ATIVO, CL_PROPIETARIO, CL_LOCATARIO, CL_COMPRADOR, "
                              "CL_FIADOR, CL_EXCLUIDO) values (3, 'MARIANA', 'N', 'N', 'S', 'S', 'S', null)"));
    struct Caso
    {
        Cadeia *lista;
        QList<int> codigos;
    };
    // The general list keeps all three, archived and inactive clients included. The role lists
    // drop clients 2 and 3 even where their flags are set, so the tenant and buyer lists come out
    // empty: those two are the only ones with these roles.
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
    // The doubled apostrophe is SQL quoting, and the stored name has a single one. The search
    // below passes the name with its single apostrophe as a bound value, so it needs no quoting
    // and cannot end a literal early.
    m.executar(QStringLiteral("insert into USUARIO (US_CODIGO, US_USUARIO, US_SENHA) values (3, 'D''AVILA', 'hash')"));
    m.executar(QStringLiteral("insert into USUARIO (US_CODIGO, US_USUARIO) values (4, 'ANA')"));
    SqlQuery &q = busca.cdsLogin;
    q.setParam(QStringLiteral("PUS_USUARIO"), QStringLiteral("D'AVILA"));
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.value(QStringLiteral("US_CODIGO")).toInt(), 3);
    EXPECT_EQ(q.value(QStringLiteral("US_SENHA")).toString(), "hash");
    q.close();
    // "AN" is the beginning of the existing user ANA. The look-ups for names would find her, but a
    // login must match the name in full, so the query has to come back empty.
    q.setParam(QStringLiteral("PUS_USUARIO"), QStringLiteral("AN"));
    q.open();
    EXPECT_TRUE(q.eof()) << "the whole name, not a part";
    q.close();
}

TEST_F(DMSearchTest, LoadingNoticeWhenTheOpeningFetchBringsMoreThanThirtyRowsAndBeforeEachFurtherPacket)
{
    // Owners are fetched in packets of 50, so one opening can bring more than 30 rows. With
    // exactly 30 no notice is given, and with 31 there is one: the limit itself does not count as
    // slow. The parameter set here stays in place for the second opening.
    clientes(30, "CL_PROPIETARIO");
    busca.cds_propietarios->setParam(0, QStringLiteral("CLIENTE"));
    busca.cds_propietarios->open();
    EXPECT_TRUE(avisos.isEmpty()) << "30 rows";
    busca.cds_propietarios->close();
    m.executar(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME, CL_PROPIETARIO, CL_EXCLUIDO) values (31, 'CLIENTE 31', 'S', 'N')"));
    busca.cds_propietarios->open();
    EXPECT_EQ(avisos, QList<int>{250}) << "31 rows";
    busca.cds_propietarios->close();

    // The clients' list uses packets of 30, so opening brings 30 of the 31 rows and stays quiet.
    // Going to the last row needs a second packet, and the notice comes before that fetch. The
    // earlier notice is cleared first so that exactly one is expected.
    avisos.clear();
    busca.cds_clientes->setParam(0, QStringLiteral("CLIENTE"));
    busca.cds_clientes->open();
    EXPECT_TRUE(avisos.isEmpty()) << "packets of 30 never bring more on opening";
    busca.cds_clientes->last();
    EXPECT_EQ(avisos, QList<int>{250});
    EXPECT_EQ(busca.cds_clientes->recordCount(), 31);
    busca.cds_clientes->close();
}

TEST_F(DMSearchTest, ListingCalculatedFields)
{
    // The first line of members holds the stored columns as text, with nullptr for SQL null; the
    // second line holds what the calculated fields must show for them.
    struct Caso
    {
        const char *tipo, *quartos, *locacao, *condominio, *iptu, *foneRes, *foneCom, *celular, *agencia;
        const char *tipoImovel, *dormitorios, *valorFinal, *fones, *agenciaVista;
    };
    // ValorFinal adds rent, condominium fee and property tax: 1500.50 + 300.25 + 100 = 1900.75,
    // with nulls counted as zero. Land and warehouses show no bedroom count, while an unknown type
    // loses its description but keeps the count. The phones keep their slashes when empty, and an
    // agency that is null or empty becomes "SEM AGÊNCIA".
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
    // Each literal is cast so that the column has a definite type even when its value is null, and
    // so that the parts of the union agree. Both arguments go into one arg call, which keeps a
    // percent sign inside the value from being taken for a place marker.
    const auto literal = [](const char *valor, const char *tipo) {
        return valor ? QStringLiteral("cast('%1' as %2)").arg(QString::fromUtf8(valor), QString::fromLatin1(tipo))
                     : QStringLiteral("cast(null as %1)").arg(QString::fromLatin1(tipo));
    };
    QStringList linhas;
    for (const Caso &c : casos)
        linhas << QStringLiteral("select %1 as IM_TIPO, %2 as IM_QUANTQUARTOS, %3 as IM_VALORESPLOCACAO, %4 as IM_VALORAPROXCONDOMINIO, "
                                 "%5 as IM_VALORAPROXIPTU, %3 as IM_VALORESPVENDA, %6 as CL_FONERES, %7 as CL_FONECOM, "
                                 "%8 as CL_CELULAR, %9 as AC_NOME from RDB$DATABASE")
                      .arg(literal(c.tipo, "varchar(2)"), literal(c.quartos, "integer"), literal(c.locacao, "numeric(15,2)"),
                           literal(c.condominio, "numeric(15,2)"), literal(c.iptu, "numeric(15,2)"), literal(c.foneRes, "varchar(10)"),
                           literal(c.foneCom, "varchar(10)"), literal(c.celular, "varchar(11)"), literal(c.agencia, "varchar(50)"));
    Cadeia &geral = *busca.Cds_Geral;
    // With "union all" equal rows are kept, so there is one row for each case; the loop below
    // moves through the list and the table in step.
    geral.setCommandText(linhas.join(QStringLiteral(" union all ")));
    geral.open();
    ASSERT_EQ(geral.recordCount(), int(std::size(casos)));
    for (const Caso &c : casos) {
        const auto campo = [&geral](const char *nome) { return geral.field(QString::fromLatin1(nome)).displayText(); };
        EXPECT_EQ(campo("TIPOIMOVEL"), QString::fromUtf8(c.tipoImovel)) << c.tipo;
        EXPECT_EQ(campo("DORMITORIOS"), QString::fromUtf8(c.dormitorios)) << c.tipo << c.quartos;
        EXPECT_EQ(campo("ValorFinal"), QString::fromUtf8(c.valorFinal)) << c.tipo;
        EXPECT_EQ(campo("Fones"), QString::fromUtf8(c.fones)) << c.tipo;
        EXPECT_EQ(campo("AC_NOME"), QString::fromUtf8(c.agenciaVista)) << c.tipo;
        // Filling the calculated fields must not count as editing the row, or merely showing a
        // list would leave changes waiting to be saved.
        EXPECT_EQ(geral.changeCount(), 0) << "nothing is stored";
        geral.next();
    }
    geral.close();

    // The switch is changed while the list is closed, so it is in force when the rows are read.
    // The type's description then stays empty although the first row is an apartment.
    geral.setAutoCalcFields(false);
    geral.open();
    EXPECT_TRUE(geral.field(QStringLiteral("TIPOIMOVEL")).asString().isEmpty()) << "only while fields are calculated automatically";
    geral.close();
}

TEST_F(DMSearchTest, CollectionAccountsSplitByWhetherTheyCollect)
{
    // Both holders' names contain "IMOB", so the text finds either and CC_GERARCOBRANCA alone
    // separates them: 'S' goes to cds_configuracoes_cobranca, 'N' to cds_ContaBancaria. The joined
    // label puts bank, agency and account together with hyphens, and the bank's own text already
    // has one.
    m.executar(QStringLiteral("insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_RAZAOIMOB, CC_COBRANCACODIGOBANCO, "
                              "CC_COBRANCACODIGOAGENCIA, CC_COBRANCABANCONUMEROCONTA, CC_GERARCOBRANCA) "
                              "values (1, 'IMOB A', '748 - Sicredi', '0101', '12345', 'S')"));
    m.executar(QStringLiteral("insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_RAZAOIMOB, CC_GERARCOBRANCA) values (2, 'IMOB B', 'N')"));
    busca.cds_configuracoes_cobranca->open();
    ASSERT_EQ(busca.cds_configuracoes_cobranca->recordCount(), 1);
    EXPECT_EQ(busca.cds_configuracoes_cobranca->field(QStringLiteral("BANCO_AGENCIA_CONTA")).asString(), "748 - Sicredi-0101-12345");
    busca.cds_configuracoes_cobranca->close();
    EXPECT_EQ(achados(*busca.cds_ContaBancaria, {QStringLiteral("imob")}, "CC_CODIGO"), QList<int>{2});
}

TEST_F(DMSearchTest, ListsFollowTheConnectionWhenItIsOpenedAgain)
{
    m.executar(QStringLiteral("insert into VEICULO (VI_CODIGO, VI_NOME) values (1, 'JORNAL')"));
    // The lists were made before the connection was opened again, so they must not hold on to the
    // old one. cdsLogin is checked separately because it is a plain query and not a chain.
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
    // The dialog gets no parent, so the unique_ptr is its owner and removes it at the end of the
    // test. The list belongs to the module and is read after the search to see what the dialog
    // left in it.
    std::unique_ptr<TFrm_Con_Pai> f(TFrm_Con_Pai::CreateLista(nullptr, *busca.cds_fornecedores));
    f->show();
    // The typed text alone is not relied on; Return is what starts the search here. One supplier
    // of two must remain, found by lower-case letters in an upper-case name.
    QTest::keyClicks(f->EdtPesquisa, QStringLiteral("luz"));
    QTest::keyClick(f->EdtPesquisa, Qt::Key_Return);
    EXPECT_EQ(busca.cds_fornecedores->recordCount(), 1);
    EXPECT_EQ(busca.cds_fornecedores->field(QStringLiteral("FO_CODIGO")).asInteger(), 1);
}

// The bank-account look-up shows the account first (code, bank, agency and
// account with their digits), each caption whole in its column, and searches
// the holder's name.
TEST_F(DMSearchTest, TheAccountLookUpShowsTheAccountFirstWithWholeCaptions)
{
    // CC_GERARCOBRANCA has to be 'N', as this list leaves out the accounts that collect. The
    // digits '5' and 'X' differ from the other values, so a swapped column would be seen at once.
    m.executar(QStringLiteral("insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_RAZAOIMOB, CC_COBRANCACODIGOBANCO, CC_COBRANCACODIGOAGENCIA, "
                              "CC_COBRANCADIGITOAGENCIA, CC_COBRANCABANCONUMEROCONTA, CC_COBRANCABANCODIGITOCONTA, CC_GERARCOBRANCA) "
                              "values (2, 'IMOB B', '001', '1234', '5', '98765', 'X', 'N')"));
    std::unique_ptr<TFrm_Con_Pai> f(TFrm_Con_Pai::CreateLista(nullptr, *busca.cds_ContaBancaria));
    f->show();
    QTest::keyClicks(f->EdtPesquisa, QStringLiteral("imob"));
    QTest::keyClick(f->EdtPesquisa, Qt::Key_Return);
    ASSERT_EQ(busca.cds_ContaBancaria->recordCount(), 1);
    QAbstractItemModel *modelo = f->DBGridLista->model();
    QStringList titulos, valores;
    // Titles and cells are read from the grid's model, so they are what the user sees in the
    // columns, in display order, and not the field names. The loop relies on the seven columns
    // listed in the comparison below.
    for (int c = 0; c < 7; ++c) {
        titulos << modelo->headerData(c, Qt::Horizontal).toString();
        valores << modelo->index(0, c).data().toString();
    }
    EXPECT_EQ(titulos, (QStringList{"Código", "Banco", "Agência", "Díg. Ag.", "Conta", "Díg. Conta", "Razão Social"}));
    // mid(1, 5) takes the five cells from bank to account digit and leaves out the code in front
    // and the holder's name at the end.
    EXPECT_EQ(valores.mid(1, 5), (QStringList{"001", "1234", "5", "98765", "X"}));
    f->resize(1000, 500);
    capturar(*f, "conta-bancaria-consulta");
    QHeaderView *cabecalho = f->DBGridLista->horizontalHeader();
    // sectionSizeHint is the width a header needs for its caption, so a smaller section would cut
    // it off. The check covers the first six columns and leaves out the holder's name in the last
    // one.
    for (int c = 0; c < 6; ++c)
        EXPECT_GE(cabecalho->sectionSize(c), cabecalho->sectionSizeHint(c)) << titulos.at(c).toStdString();
}

TEST_F(DMSearchTest, ReservationAndVisitWordsByTheirLetters)
{
    const char *const letras[] = {"A", "B", "L", "R", "X"};
    for (int i = 0; i < int(std::size(letras)); ++i) {
        // The same letter goes into the status and the interest, so one set of rows tests both
        // words. Reservations use 'A' for renting. Visits get 'C' in the first row instead, the
        // letter they turn into COMPRAR.
        m.executar(QStringLiteral("insert into RESERVAS (RE_CODIGO, RE_IMOVEL, RE_STATUS, RE_TIPOINTERESSE) values (%1, 5, '%2', '%3')")
                       .arg(i + 1)
                       .arg(QString::fromLatin1(letras[i]), QString::fromLatin1(letras[i])));
        m.executar(QStringLiteral("insert into VISITAS (VS_CODIGO, VS_IMOVEL, VS_NOME, VS_STATUS, VS_TIPOINTERESSE) values (%1, 5, 'V', '%2', '%3')")
                       .arg(i + 1)
                       .arg(QString::fromLatin1(letras[i]), QString::fromLatin1(i == 0 ? "C" : letras[i])));
    }
    // This visit is to property 6, so it must not appear among the words read for property 5. It
    // serves the last check, where the name is what is searched.
    m.executar(QStringLiteral("insert into VISITAS (VS_CODIGO, VS_IMOVEL, VS_NOME, VS_STATUS) values (9, 6, 'OUTRO', 'A')"));
    // Parameter 0 is the property's code, and both it and the rows' order are needed: the words
    // are compared as a list that follows the letters A, B, L, R, X. A letter without a word gives
    // an empty text and still takes its place.
    const auto palavras = [](Cadeia &lista, const char *campo) {
        lista.setParam(0, 5);
        lista.open();
        QStringList lidas;
        for (lista.first(); !lista.eof(); lista.next())
            lidas << lista.field(QString::fromLatin1(campo)).asString();
        lista.close();
        return lidas;
    };
    EXPECT_EQ(palavras(*busca.cds_reservas, "STATUS"), (QStringList{"ATIVA", "BAIXADA", "LIQUIDADA", "", ""}));
    EXPECT_EQ(palavras(*busca.cds_reservas, "INTERESSE"), (QStringList{"ALUGAR", "", "", "", ""}));
    EXPECT_EQ(palavras(*busca.cds_visitas, "STATUS"), (QStringList{"ATIVA", "BAIXADA", "LIQUIDADAÇÃO", "RESERVA", ""}));
    EXPECT_EQ(palavras(*busca.cds_visitas, "INTERESSE"), (QStringList{"COMPRAR", "", "", "", ""}));
    // The prospects' list comes without a filter, so the caller adds one to its statement. The new
    // parameter is then the first, which lets the same helper fill it. The letter 'R' has no word
    // in this list.
    busca.cds_interessadoVisitas->setCommandText(busca.cds_interessadoVisitas->commandText() + QStringLiteral(" where VS.VS_IMOVEL = :P"));
    EXPECT_EQ(palavras(*busca.cds_interessadoVisitas, "STATUS"), (QStringList{"ATIVA", "BAIXADA", "LIQUIDADA", "", ""}))
        << "a prospect's visits";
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
    // Only property 2 belongs to client 1, by the test on its code further down; the rest get
    // owner 0, who does not exist. "pereira" can thus be found in two ways: in the owner's name of
    // property 2 and in the address of property 3.
    const Imovel imoveis[] = {
        {1, "RUA DAS FLORES, 10", "S", "N"},
        {2, "AVENIDA BRASIL, 20", "S", "N"},
        {3, "RUA PEREIRA BARRETO, 5", "S", "S"},
        {4, "RUA ANTIGA, 7", "N", "N"},
    };
    for (const Imovel &i : imoveis)
        m.executar(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_AGENCIA, IM_ATIVO, IM_EXCLUIDO, "
                                  "IM_VALORESPLOCACAO) values (%1, '%2', %3, 1, '%4', '%5', 1234.5)")
                       .arg(i.codigo)
                       .arg(QString::fromLatin1(i.endereco))
                       .arg(i.codigo == 2 ? 1 : 0)
                       .arg(QString::fromLatin1(i.ativo), QString::fromLatin1(i.excluido)));
    // The same text is given twice because the lists compare it once with the address and once
    // with the owner's name, each through its own parameter.
    const QVariantList pereira = {QStringLiteral("pereira"), QStringLiteral("pereira")};
    EXPECT_EQ(achados(*busca.cds_imoveisativos, pereira, "IM_CODIGO"), QList<int>{2}) << "the owner's name; archive left out";
    // The archived property 3 appears here but not in the list of active ones. Property 2 comes
    // first, as its address begins with AVENIDA.
    EXPECT_EQ(achados(*busca.cds_procura_imovelProprietario, pereira, "IM_CODIGO"), (QList<int>{2, 3})) << "every property";
    const QVariantList rua = {QStringLiteral("rua"), QStringLiteral("rua")};
    // Three addresses contain "RUA", but property 3 is archived and property 4 inactive, so one is
    // left.
    EXPECT_EQ(achados(*busca.cds_imoveisativos, rua, "IM_CODIGO"), QList<int>{1});

    busca.cds_imoveisativos->setParam(0, QStringLiteral("flores"));
    busca.cds_imoveisativos->setParam(1, QStringLiteral("flores"));
    busca.cds_imoveisativos->open();
    EXPECT_EQ(busca.cds_imoveisativos->field(QStringLiteral("AC_SIGLA")).asString(), "MT");
    EXPECT_EQ(busca.cds_imoveisativos->field(QStringLiteral("IM_VALORESPLOCACAO")).displayText(), "1.234,50");
    busca.cds_imoveisativos->close();
}

TEST_F(DMSearchTest, PropertyOfferLookUpsKeepToTheirStatusAndOffers)
{
    struct Caso
    {
        const char *ativo, *excluido, *aluga, *vende, *status;
        bool oferta, reserva, venda, ativos;
    };
    // The four flags at the end say which lists must show the property. A property available for
    // rent is on offer and may be reserved, but is not in the sale list. A reserved one, 'R',
    // leaves the sale list too. Being active and not archived is enough for cds_imoveisativos,
    // whatever the status or offers.
    const Caso casos[] = {
        {"S", "N", "S", "N", "D", true, true, false, true},
        {"S", "N", "N", "S", "R", true, true, false, true},
        {"S", "N", "N", "S", "L", false, true, false, true},   // rented, still for sale: may be reserved
        {"S", "N", "S", "N", "L", false, false, false, true},
        {"S", "N", "N", "S", "D", true, true, true, true},
        {"S", "S", "S", "S", "D", false, false, false, false}, // archived
        {"N", "N", "S", "S", "D", false, false, false, false}, // inactive
        {"S", "N", "N", "N", "D", false, false, false, true},  // not on offer
        {"S", "N", "S", "S", "V", false, false, false, true},  // sold
    };
    QList<int> oferta, reserva, venda, ativos;
    for (int i = 0; i < int(std::size(casos)); ++i) {
        const Caso &c = casos[i];
        const int codigo = i + 1;
        m.executar(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_ATIVO, IM_EXCLUIDO, IM_OFERTA_LOCACAO, IM_OFERTA_VENDA, "
                                  "IM_STATUS) values (%1, 'RUA %2', '%3', '%4', '%5', '%6', '%7')")
                       .arg(codigo)
                       .arg(QChar(u'A' + i))
                       .arg(QString::fromLatin1(c.ativo), QString::fromLatin1(c.excluido), QString::fromLatin1(c.aluga),
                            QString::fromLatin1(c.vende), QString::fromLatin1(c.status)));
        // The expected codes are collected from the table itself, one list for each flag, so a new
        // row needs no second change further down.
        for (auto [lista, entra] : {std::pair{&oferta, c.oferta}, {&reserva, c.reserva}, {&venda, c.venda}, {&ativos, c.ativos}})
            if (entra)
                lista->append(codigo);
    }
    // Three values serve the lists that also take the property's code; the others take the first
    // two through mid(0, 2).
    const QVariantList rua = {QStringLiteral("rua"), QStringLiteral("rua"), QStringLiteral("rua")};
    EXPECT_EQ(achados(*busca.cds_ImoveisOferta, rua, "IM_CODIGO"), oferta);
    EXPECT_EQ(achados(*busca.cds_reservaimoveis, rua.mid(0, 2), "IM_CODIGO"), reserva);
    EXPECT_EQ(achados(*busca.cds_imoveisofertavenda, rua.mid(0, 2), "IM_CODIGO"), venda);
    EXPECT_EQ(achados(*busca.cds_imoveisativos, rua.mid(0, 2), "IM_CODIGO"), ativos);

    // No address contains a digit, so finding property 5 can come only from the code parameter.
    const QVariantList cinco = {QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("5")};
    EXPECT_EQ(achados(*busca.cds_ImoveisOferta, cinco, "IM_CODIGO"), QList<int>{5}) << "the code as a text";
    EXPECT_EQ(achados(*busca.cds_procura_imovel, cinco, "IM_CODIGO"), QList<int>{5}) << "every property, by its code";
    // The code parameter receives this text as well and has to cope with it: "rua c" matches no
    // code and must not raise a conversion error, while the address still finds property 3.
    EXPECT_EQ(achados(*busca.cds_procura_imovel, {QStringLiteral("rua c"), QStringLiteral("rua c"), QStringLiteral("rua c")}, "IM_CODIGO"),
              QList<int>{3})
        << "a text is no code";
}

TEST_F(DMSearchTest, RentalLookUpFindsTheContractCodeOnlyForANumber)
{
    m.executar(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME) values (1, 'MARIA INQUILINA')"));
    m.executar(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME) values (2, 'JOAO DONO')"));
    m.executar(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO) values (1, 'RUA DO PORTO, 125', 2)"));
    m.executar(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO) values (2, 'AVENIDA CENTRAL, 9', 2)"));
    struct Contrato
    {
        int codigo, imovel;
        const char *excluida;
    };
    // The codes and addresses cross on purpose. Contract 125 is on AVENIDA CENTRAL, 9, and
    // contract 7 on RUA DO PORTO, 125, so typing 125 finds the first by its code and the second by
    // its address. Contract 126 is archived and must not be found by its exact code.
    for (const Contrato &c : {Contrato{7, 1, "N"}, Contrato{125, 2, "N"}, Contrato{126, 2, "S"}})
        m.executar(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA) values (%1, %2, 1, '%3')")
                       .arg(c.codigo)
                       .arg(c.imovel)
                       .arg(QString::fromLatin1(c.excluida)));

    struct Caso
    {
        const char *texto;
        QList<int> contratos;
    };
    const Caso casos[] = {
        {"125", {125, 7}},  // the code, and the address holding the number
        {"126", {}},        // archived
        {"rua", {7}},       // letters never reach the code
        {"inquil", {125, 7}},
        {"dono", {125, 7}},
    };
    for (const Caso &c : casos) {
        // A new dialog is made for every text, so nothing typed before remains in the field. The
        // search goes through the dialog because it is the dialog that fills the list's four
        // parameters from the one typed text.
        std::unique_ptr<TFrm_Con_Pai> f(TFrm_Con_Pai::CreateLista(nullptr, *busca.cds_procura_locacao));
        f->show();
        QTest::keyClicks(f->EdtPesquisa, QString::fromLatin1(c.texto));
        QTest::keyClick(f->EdtPesquisa, Qt::Key_Return);
        QList<int> achadas;
        Cadeia &l = *busca.cds_procura_locacao;
        for (l.first(); !l.eof(); l.next())
            achadas << l.field(QStringLiteral("LO_CODIGO")).asInteger();
        EXPECT_EQ(achadas, c.contratos) << c.texto;
        // The archived case leaves the list empty, and there is no row to read names from.
        if (!achadas.isEmpty()) {
            l.first();
            EXPECT_EQ(l.field(QStringLiteral("CL_NOME")).asString(), "MARIA INQUILINA") << "the tenant";
            // Tenant and owner are both clients, so the statement returns CL_NOME twice and the
            // second one is reached as CL_NOME_1.
            EXPECT_EQ(l.field(QStringLiteral("CL_NOME_1")).asString(), "JOAO DONO") << "the owner";
        }
        l.close();
    }
}

TEST_F(DMSearchTest, TypedDistrictBringsItsNameAndItsOwnCity)
{
    m.executar(QStringLiteral("insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (1, 'CAMPINAS', 'SP')"));
    m.executar(QStringLiteral("insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (2, 'SANTOS', 'SP')"));
    m.executar(QStringLiteral("insert into BAIRROS (BA_CODIGO, BA_NOME, BA_CIDADE) values (1, 'CAMBUI', 1)"));
    m.executar(QStringLiteral("insert into BAIRROS (BA_CODIGO, BA_NOME, BA_CIDADE) values (2, 'GONZAGA', 2)"));
    m.executar(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_BAIRRO) values (1, 'RUA A', 1)"));
    // The list is filled and opened by hand because the test goes on to edit its row; achados
    // would have closed it.
    Cadeia &imoveis = *busca.cds_imoveis;
    imoveis.setParam(0, QStringLiteral("rua"));
    imoveis.setParam(1, QStringLiteral("rua"));
    imoveis.open();
    ASSERT_EQ(imoveis.field(QStringLiteral("CI_NOME")).asString(), "CAMPINAS");
    imoveis.edit();
    // setText stands for typing into the field, so the look-up runs as it would for the user.
    // District 2 must bring its own name and also replace the city, since leaving CAMPINAS beside
    // GONZAGA would show a pair that does not exist.
    imoveis.field(QStringLiteral("IM_BAIRRO")).setText(QStringLiteral("2"));
    EXPECT_EQ(imoveis.field(QStringLiteral("BA_NOME")).asString(), "GONZAGA");
    EXPECT_EQ(imoveis.field(QStringLiteral("CI_NOME")).asString(), "SANTOS") << "the new district's city";

    GravadorDialogos dialogos;
    // District 9 does not exist, and refusing it puts up a message. The answer has to be ready
    // beforehand, because the call does not return until the message is dealt with.
    dialogos.responder(Dialogos::Ok);
    // The refusal ends in EAbort, so the code after the change in a caller does not run. The field
    // keeps 2 and the looked-up names stay as they were.
    EXPECT_THROW(imoveis.field(QStringLiteral("IM_BAIRRO")).setText(QStringLiteral("9")), EAbort);
    EXPECT_EQ(imoveis.field(QStringLiteral("IM_BAIRRO")).asInteger(), 2) << "a refused code keeps the old one";
    EXPECT_EQ(imoveis.field(QStringLiteral("CI_NOME")).asString(), "SANTOS");
    // An empty text is accepted, unlike an unknown code, and clears both the district's name and
    // the city.
    imoveis.field(QStringLiteral("IM_BAIRRO")).setText(QString());
    EXPECT_TRUE(imoveis.field(QStringLiteral("BA_NOME")).isNull());
    EXPECT_TRUE(imoveis.field(QStringLiteral("CI_NOME")).isNull());
    // The row is still being edited, and cancel drops the changes without posting them.
    imoveis.cancel();
    imoveis.close();
}

TEST_F(DMSearchTest, GeneratedDocumentRowsAreWrittenAsTheyArePosted)
{
    m.executar(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME) values (4, 'ANA')"));
    Cadeia &docs = *busca.cds_clientesdocs;
    // The caller gives this list its own statement, limited to one client, before opening it. The
    // parameter is set after the text, since it belongs to the new statement.
    docs.setCommandText(QStringLiteral("select * from CLIENTESDOCS where CD_CLIENTE = :PCD_CLIENTE order by CD_DATA DESC"));
    docs.setParam(0, 4);
    docs.open();
    docs.append();
    docs.field(QStringLiteral("CD_CODIGO")).setValue(1);
    docs.field(QStringLiteral("CD_CLIENTE")).setValue(4);
    docs.field(QStringLiteral("CD_DATA")).setValue(QDate(2024, 5, 2));
    docs.field(QStringLiteral("CD_ARQUIVO")).setValue(QStringLiteral("contrato.docx"));
    docs.post();
    // post writes the row at once, so no change is left waiting. The next line reads the table
    // with a separate statement to confirm that the row is in the database and not just in the
    // list.
    EXPECT_EQ(docs.changeCount(), 0);
    EXPECT_EQ(m.ler(QStringLiteral("select CD_ARQUIVO from CLIENTESDOCS where CD_CODIGO = 1")).toString(), "contrato.docx");

    GravadorDialogos dialogos;
    dialogos.responder(Dialogos::Ok);
    docs.append();
    // Code 1 is the row just written, so the database refuses the second one. post does not throw
    // here: it shows one message, answered in advance, and leaves the row in the Insert state so
    // the user could correct it.
    docs.field(QStringLiteral("CD_CODIGO")).setValue(1);  // taken
    docs.field(QStringLiteral("CD_CLIENTE")).setValue(4);
    docs.post();
    EXPECT_EQ(docs.state(), ds::DataSetState::Insert) << "a refused row stays in editing";
    EXPECT_EQ(dialogos.pedidos().size(), 1);
    // The refused row is still open, so it has to be cancelled before the list is closed.
    docs.cancel();
    docs.close();
}
