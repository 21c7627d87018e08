/*
 * Prints report templates over the data module's sets and compares the resulting texts. Rows go
 * into a test database first, because the sets are read when they are opened; then
 * ConjuntosAbertos or a ColocacaoConjuntos supplies the sets by name, RelatorioUsuario binds a
 * template to them, and gerar() yields the document that Textos flattens. A placement changes the
 * module's own sets while it lives, so it must outlast the report that reads them and give the
 * sets back afterwards.
 */
#include "DataModuloTeste.h"

#include "common/data/UDMRelatoriosFastReport.h"
#include "common/library/Instalacao.h"
#include "platform/data/MemDataSet.h"
#include "platform/report/FonteDataSet.h"
#include "platform/report/Relatorio.h"
#include "user_reports/AberturaRelatorios.h"
#include "user_reports/RelatorioUsuario.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

using namespace relusr;

namespace testeconjuntos {

// The texts of every page, in order.
QStringList Textos(const rel::Documento &documento)
{
    QStringList textos;
    for (const rel::Pagina &p : documento.paginas) {
        for (const rel::BandaImpressa &b : p.bandas) {
            // Nothing is filtered, so an item with an empty text still takes a place in the list
            // and the expected lists must count it.
            for (const rel::ItemImpresso &item : b.itens)
                textos << item.texto;
        }
    }
    return textos;
}

// The title reads the same configuration column twice, by its alias and by its column name, so
// both spellings must print one value. It also reads Cidades outside any data band, which gives
// that set's first row.
const QByteArray ModeloTitulo = R"(<?xml version="1.0" encoding="UTF-8"?>
<relatorio>
  <conjunto nome="Configurações"/>
  <conjunto nome="Usuarios"/>
  <conjunto nome="Clientes"/>
  <conjunto nome="Cidades"/>
  <banda tipo="titulo" altura="12">
    <texto x="0" y="0" largura="150" altura="5">[Configurações."Nome Imobiliária"] - [Configurações.CF_NOMEIMOB]</texto>
    <texto x="0" y="6" largura="150" altura="5">Emitido por [Usuarios.US_USUARIO]; primeira cidade [Cidades."Nome"]/[Cidades.Estado]</texto>
  </banda>
  <banda tipo="dados" altura="5" conjunto="Clientes">
    <campo x="0" y="0" largura="100" altura="5" expressao="Clientes.CL_NOME"/>
  </banda>
</relatorio>
)";

} // namespace testeconjuntos

using namespace testeconjuntos;

TEST(ConjuntosRelatorio, ConjuntosDoModuloComApelidosSemSegredos)
{
    DataModuloTeste m;
    TDMRelatoriosFastReport relatorios{m.dm};
    // The update below has no WHERE and changes only rows that exist, so an empty table gets one
    // row first.
    if (m.ler(QStringLiteral("select count(*) from CONFIGURACOES")).toInt() == 0)
        m.executar(QStringLiteral("insert into CONFIGURACOES (CF_NOMEIMOB) values ('IMOB')"));
    // Codes run against the alphabet (SANTOS before ARARAS, BRUNO before ALICE), so output in name
    // order cannot come from insertion order. The secret columns are given values, and client 2 is
    // marked as excluded.
    for (const char *sql : {"update CONFIGURACOES set CF_NOMEIMOB = 'IMOBILIÁRIA MODELO', CF_PIX_SENHA = 'segredo'",
                            "insert into USUARIO (US_CODIGO, US_USUARIO, US_SENHA) values (4, 'ANA', 'hash')",
                            "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (1, 'SANTOS', 'SP')",
                            "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (2, 'ARARAS', 'SP')",
                            "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_CIDADERES) values (1, 'BRUNO', 1)",
                            "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_EXCLUIDO) values (2, 'ARQUIVADO', 'S')",
                            "insert into CLIENTES (CL_CODIGO, CL_NOME) values (3, 'ALICE')"})
        m.executar(QString::fromUtf8(sql));
    // Stands in for the login: the user code is 4, the row of ANA, and any other column reads as
    // empty.
    Instalacao::DefinirFonteUsuarioLogado([](const QString &coluna) {
        return coluna == QLatin1String("US_CODIGO") ? QStringLiteral("4") : QString();
    });
    // The source is set without an object to own it and would stay set for later tests in this
    // process; the guard clears it even when the test leaves early.
    const auto limpar = qScopeGuard([] { Instalacao::DefinirFonteUsuarioLogado({}); });

    const auto conjuntos = relatorios.ConjuntosAbertos();
    QStringList nomes;
    for (const auto &[nome, conjunto] : conjuntos)
        nomes << nome;
    // The comparison covers the order of the sets as well as their names.
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("Cidades"), QStringLiteral("Configurações"), QStringLiteral("Clientes"),
                                  QStringLiteral("Usuarios"), QStringLiteral("Imovel"), QStringLiteral("Locacoes"),
                                  QStringLiteral("Reservas"), QStringLiteral("Vendas - Principal"),
                                  QStringLiteral("Vendas - Todas Parcelas do Corretor na Venda"), QStringLiteral("Recibos"),
                                  QStringLiteral("Temporario - Campos")}));
    // findField returns null for a column the set does not carry, so these lines require the
    // secret columns to be absent, not merely hidden. The positive checks between them keep an
    // empty field list from passing.
    EXPECT_FALSE(relatorios.cds_configuracoes.findField(QStringLiteral("CF_PIX_SENHA")));
    EXPECT_FALSE(relatorios.cds_configuracoes.findField(QStringLiteral("CF_SITESENHA_TESTE")));
    EXPECT_TRUE(relatorios.cds_configuracoes.findField(QStringLiteral("CF_CIDADEIMOB")));
    EXPECT_FALSE(relatorios.cds_usuarios.findField(QStringLiteral("US_SENHA")));
    EXPECT_FALSE(relatorios.cds_clientes.findField(QStringLiteral("CL_SENHASITE")));
    EXPECT_TRUE(relatorios.cds_clientes.findField(QStringLiteral("CL_RENDA")));
    EXPECT_EQ(relatorios.CdsTemp.field(QStringLiteral("ValorTotalComissao")).type(), ds::FieldType::Currency);
    EXPECT_TRUE(relatorios.Cds_RecibosTemp.findField(QStringLiteral("Avalista_Cpf")));
    // Unlike the columns above, this one must exist and only be invisible; field() is used because
    // the field is expected to be there.
    EXPECT_FALSE(relatorios.Cds_RecibosTemp.field(QStringLiteral("Pagante")).visible());

    // Owns the sources, while colocados keeps plain pointers to them, so this vector must outlive
    // the report. Growth of the vector moves the unique_ptrs but not the objects they point to.
    std::vector<std::unique_ptr<rel::FonteDataSet>> fontes;
    ConjuntosRelatorio colocados;
    for (const auto &[nome, conjunto] : conjuntos) {
        fontes.push_back(std::make_unique<rel::FonteDataSet>(*conjunto));
        colocados.insert(nome, fontes.back().get());
    }
    RelatorioUsuario relatorio(LerModelo(ModeloTitulo), colocados);
    const QStringList textos = Textos(relatorio.gerar());
    // Two title texts, then one per client: three were inserted and the excluded one is left out,
    // so ALICE and BRUNO remain, in name order. The first city by name is ARARAS, and the user is
    // the one with code 4.
    EXPECT_EQ(textos, (QStringList{QStringLiteral("IMOBILIÁRIA MODELO - IMOBILIÁRIA MODELO"),
                                   QStringLiteral("Emitido por ANA; primeira cidade ARARAS/SP"), QStringLiteral("ALICE"),
                                   QStringLiteral("BRUNO")}));
}

TEST(ConjuntosRelatorio, AberturaColocaALinhaDaTelaERestauraAConsulta)
{
    DataModuloTeste m;
    TDMRelatoriosFastReport relatorios{m.dm};
    for (const char *sql : {"insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (1, 'SANTOS', 'SP')",
                            "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (2, 'UBERABA', 'MG')",
                            "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (3, 'ARAXA', 'MG')"})
        m.executar(QString::fromUtf8(sql));
    // Kept to compare with the text after each placement, the successful one and the failed one.
    const QString original = relatorios.cds_cidades.commandText();

    // The list as the screen shows it: its own SQL, a bound value, its order.
    AberturaRelatorios abertura;
    abertura.grupo = QStringLiteral("CIDADES");
    abertura.condicao = AberturaRelatorios::Condicao::Igual;
    abertura.valorCondicao = QStringLiteral("CIDADES");
    // A set held in memory with no query behind it. The opening stores only its address, so it
    // must live as long as any placement made from that opening.
    rel::FonteMemoria itens({{QStringLiteral("ITEM"), {}, ds::FieldType::String}});
    itens.adicionar({QStringLiteral("ALUGUEL")});
    // The two ways to supply a set: Cidades brings SQL, a bound parameter and a sort column with a
    // null source; "Recibos - Itens" leaves those empty and points to the memory set.
    abertura.conjuntos = {
        {QStringLiteral("Cidades"), QStringLiteral("select * from CIDADES where CI_ESTADO = :PUF"),
         {{QStringLiteral("PUF"), QStringLiteral("MG")}}, QStringLiteral("CI_NOME"), nullptr},
        {QStringLiteral("Recibos - Itens"), {}, {}, {}, &itens},
    };
    // The set name has blanks and a hyphen, so the expression quotes it. Inside the expressao
    // attribute, itself delimited by double quotes, the inner quotes have to be written as &quot;.
    const QByteArray modelo = R"(<?xml version="1.0" encoding="UTF-8"?>
<relatorio>
  <conjunto nome="Cidades"/>
  <conjunto nome="Recibos - Itens"/>
  <banda tipo="titulo" altura="5">
    <texto x="0" y="0" largura="50" altura="5">[&quot;Recibos - Itens&quot;.ITEM]</texto>
  </banda>
  <banda tipo="dados" altura="5" conjunto="Cidades">
    <campo x="0" y="0" largura="50" altura="5" expressao="Cidades.&quot;Nome&quot;"/>
  </banda>
</relatorio>
)";
    {
        // The block ends the placement's life so that the restore can be checked after it. The
        // report is declared second and therefore destroyed first, while its sets are still in
        // place.
        ColocacaoConjuntos colocacao(relatorios, abertura);
        RelatorioUsuario relatorio(LerModelo(modelo), colocacao.conjuntos());
        // With PUF bound to MG, SANTOS drops out; sorting by CI_NOME then puts ARAXA, code 3,
        // before UBERABA, code 2.
        EXPECT_EQ(Textos(relatorio.gerar()),
                  (QStringList{QStringLiteral("ALUGUEL"), QStringLiteral("ARAXA"), QStringLiteral("UBERABA")}));
    }
    EXPECT_EQ(relatorios.cds_cidades.commandText(), original);
    // The sort column set by the opening must be gone too, not only the replaced SQL.
    EXPECT_EQ(relatorios.cds_cidades.indexFieldNames(), QString());

    // A query the engine refuses: nothing stays replaced.
    abertura.conjuntos = {{QStringLiteral("Cidades"), QStringLiteral("select * from CIDADES where CI_NADA = 1"), {}, {}, nullptr}};
    // C++ does not run the destructor of an object whose constructor threw, so the query has to be
    // put back while the constructor itself unwinds.
    EXPECT_ANY_THROW(ColocacaoConjuntos(relatorios, abertura));
    EXPECT_EQ(relatorios.cds_cidades.commandText(), original);
    // The SQL here is valid, so the refusal can come only from the name: a set the module does not
    // know is an error and is not skipped.
    abertura.conjuntos = {{QStringLiteral("Imoveis Inexistentes"), QStringLiteral("select 1 from RDB$DATABASE"), {}, {}, nullptr}};
    EXPECT_THROW(ColocacaoConjuntos(relatorios, abertura), std::runtime_error);

    // The catalogue condition, bound, over this case's rows only.
    m.executar(QStringLiteral("delete from RELATORIOS"));
    m.executar(QStringLiteral("insert into RELATORIOS (RL_CODIGO, RL_PAI, RL_NOME, RL_NOMEARQUIVO, RL_GRUPO) values "
                              "(101, 'RECIBOS', 'SEGUNDA VIA', 'SegundaVia', 'RECIBOS LOCATARIO 2ªVIA')"));
    m.executar(QStringLiteral("insert into RELATORIOS (RL_CODIGO, RL_PAI, RL_NOME, RL_NOMEARQUIVO, RL_GRUPO) values "
                              "(102, 'CIDADES', 'LISTA', 'Lista', 'CIDADES')"));
    // The value with the quote must count 0 rows: bound, it is just a group name nobody has,
    // whereas spliced into the SQL its "or '1'='1'" would match both rows. "RECIBOS LOCATARIO 2"
    // is found inside "RECIBOS LOCATARIO 2ªVIA", while the PROPRIETARIO text is in neither group.
    const struct
    {
        AberturaRelatorios::Condicao condicao;
        const char *valor;
        int linhas;
    } casos[] = {
        {AberturaRelatorios::Condicao::Todos, "", 2},
        {AberturaRelatorios::Condicao::Igual, "CIDADES", 1},
        {AberturaRelatorios::Condicao::Igual, "CIDADES' or '1'='1", 0},
        {AberturaRelatorios::Condicao::Contendo, "RECIBOS LOCATARIO 2", 1},
        {AberturaRelatorios::Condicao::Contendo, "RECIBOS PROPRIETARIO 2", 0},
    };
    for (const auto &c : casos) {
        AberturaRelatorios a;
        a.condicao = c.condicao;
        a.valorCondicao = QString::fromUtf8(c.valor);
        SqlQuery q(m.db());
        q.setSql(a.sqlCatalogo());
        // The condition decides whether the SQL has a PGRUPO parameter at all, so it is set only
        // when the text names it.
        if (q.paramNames().contains(QStringLiteral("PGRUPO")))
            q.setParam(QStringLiteral("PGRUPO"), a.valorCatalogo());
        q.open();
        int linhas = 0;
        for (; !q.eof(); q.next())
            ++linhas;
        EXPECT_EQ(linhas, c.linhas) << c.valor;
    }
}

namespace testeconjuntos {

// One property with everything the lists join, a second copy of a
// participant (which repeats its contracts), a running, an ended and an
// archived contract, and an archived property.
void ImovelEContratos(const DataModuloTeste &m)
{
    // Rows that others refer to come first. Different people fill the roles, so a wrong join shows
    // in the name printed: client 1 owns property 10, 2 is the tenant of contract 20, 3 the second
    // participant, 4 the owner named on contract 20, and 5 the tenant of contract 21. The two
    // cities and two banks separate the district's city from the correspondence city, and the
    // contract's bank from the cheque's.
    for (const char *sql : {
             "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (1, 'SANTOS', 'SP')",
             "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (2, 'UBERABA', 'MG')",
             "insert into BAIRROS (BA_CODIGO, BA_NOME, BA_CIDADE) values (1, 'GONZAGA', 1)",
             "insert into CLIENTES (CL_CODIGO, CL_NOME) values (1, 'OTAVIO')",
             "insert into CLIENTES (CL_CODIGO, CL_NOME) values (2, 'TERESA')",
             "insert into CLIENTES (CL_CODIGO, CL_NOME) values (3, 'PAULA')",
             "insert into CLIENTES (CL_CODIGO, CL_NOME) values (4, 'CARLOS')",
             "insert into CLIENTES (CL_CODIGO, CL_NOME) values (5, 'FABIO')",
             "insert into CORRETOR (CO_CODIGO, CO_NOME) values (1, 'ANDRE')",
             "insert into AGENCIA (AC_CODIGO, AC_NOME, AC_SIGLA) values (1, 'CENTRO', 'CT')",
             "insert into ADMINISTRADORAS (AD_CODIGO, AD_NOME) values (1, 'ADM LUZ')",
             "insert into CONDOMINIOS (CD_CODIGO, CD_NOME, CD_ADMINISTRADORA) values (1, 'ED. MAR', 1)",
             "insert into EMPREEND (EM_CODIGO, EM_NOME) values (1, 'RESIDENCIAL SOL')",
             "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_BAIRRO, IM_AGENCIADOR, IM_AGENCIA, "
             "IM_CONDOMINIO, IM_EMPREENDIMENTO, IM_EXCLUIDO) values (10, 'RUA A, 1', 1, 1, 1, 1, 1, 1, 'N')",
             "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_EXCLUIDO) values (11, 'RUA B, 2', 'S')",
             "insert into IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE) values (10, 1)",
             "insert into IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE) values (10, 3)",
             "insert into INDICES (ID_CODIGO, ID_INDICE) values (1, 'IGP-M')",
             "insert into GRUPLOC (GO_CODIGO, GO_DESCRICAO) values (1, 'RESIDENCIAL')",
             "insert into BANCOS (BN_CODIGO, BN_DESCRICAO) values (1, 'BANCO A')",
             "insert into BANCOS (BN_CODIGO, BN_DESCRICAO) values (2, 'BANCO B')",
             // No archive mark at all: still a contract of the reports.
             "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_INDICE, LO_CIDADECORRESPONDENCIA, LO_GRUPO, "
             "LO_PROPRIETARIO, LO_BANCO, LO_CHEQUEBANCO) values (20, 10, 2, 1, 2, 1, 4, 1, 2)",
             "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_DATAFIMLOCACAO, LO_EXCLUIDA) "
             "values (21, 10, 5, '2025-01-31', 'N')",
             "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA) values (22, 10, 2, 'S')",
             "insert into LOCACOESGRUPOS (LG_LOCACAO, LG_GRUPO) values (20, 1)",
             "insert into FIADLOC (FL_LOCACAO, FL_FIADOR) values (20, 5)",
             "insert into VENDAS (VE_CODIGO, VE_IMOVEL) values (30, 10)",
         })
        m.executar(QString::fromUtf8(sql));
}

// The key column of every row.
QStringList Codigos(ds::DataSet &d)
{
    QStringList codigos;
    // Walks the live set and leaves it past its last row, so a caller that reads fields afterwards
    // must call first() again.
    for (d.first(); !d.eof(); d.next())
        codigos << d.field(QStringLiteral("COD")).asString();
    return codigos;
}

} // namespace testeconjuntos

TEST(ConjuntosRelatorio, ImovelELocacoesComTudoQueAsListasJuntam)
{
    DataModuloTeste m;
    TDMRelatoriosFastReport relatorios{m.dm};
    ImovelEContratos(m);
    // Called for its effect of opening the sets, which are then read as members of the module; the
    // rows must already be in the database.
    relatorios.ConjuntosAbertos();

    // Property 10 has two participants and two contracts that are not archived, yet must come
    // once; property 11 is marked 'S' and is left out.
    EXPECT_EQ(Codigos(relatorios.cds_imoveis), QStringList{QStringLiteral("10")});
    // Contract 20 has a null archive mark and 21 has 'N', so both stay, once each; 22 has 'S' and
    // goes.
    EXPECT_EQ(Codigos(relatorios.cds_locacoes), (QStringList{QStringLiteral("20"), QStringLiteral("21")}));
    // Codigos left both sets at their end; the table below reads the first rows, property 10 and
    // contract 20.
    relatorios.cds_imoveis.first();
    relatorios.cds_locacoes.first();
    // The set is held by reference, so the cases read the module's own sets at their current row.
    // Where a joined column name repeats within one set, the later ones carry _1 and _2, and each
    // suffix must match its role.
    const struct
    {
        ds::DataSet &conjunto;
        const char *campo;
        const char *valor;
    } casos[] = {
        {relatorios.cds_imoveis, "CL_NOME", "OTAVIO"},
        {relatorios.cds_imoveis, "BA_NOME", "GONZAGA"},
        {relatorios.cds_imoveis, "CI_NOME", "SANTOS"},
        {relatorios.cds_imoveis, "CO_NOME", "ANDRE"},
        {relatorios.cds_imoveis, "AC_NOME", "CENTRO"},
        {relatorios.cds_imoveis, "CD_NOME", "ED. MAR"},
        {relatorios.cds_imoveis, "AD_NOME", "ADM LUZ"},
        {relatorios.cds_imoveis, "EM_NOME", "RESIDENCIAL SOL"},
        {relatorios.cds_imoveis, "LO_CODIGO", "20"},  // the running contract, not the ended one
        {relatorios.cds_imoveis, "VE_CODIGO", "30"},
        {relatorios.cds_locacoes, "SITUACAO", "NORMAL"},
        {relatorios.cds_locacoes, "IM_ENDERECO", "RUA A, 1"},
        {relatorios.cds_locacoes, "CL_NOME", "TERESA"},      // tenant
        {relatorios.cds_locacoes, "CL_NOME_1", "OTAVIO"},    // property owner
        {relatorios.cds_locacoes, "CL_NOME_2", "CARLOS"},    // owner on the contract
        {relatorios.cds_locacoes, "ID_INDICE", "IGP-M"},
        {relatorios.cds_locacoes, "CI_NOME", "UBERABA"},     // correspondence city
        {relatorios.cds_locacoes, "CD_NOME", "ED. MAR"},
        {relatorios.cds_locacoes, "AD_NOME", "ADM LUZ"},
        {relatorios.cds_locacoes, "AC_NOME", "CENTRO"},
        {relatorios.cds_locacoes, "GO_DESCRICAO", "RESIDENCIAL"},
        {relatorios.cds_locacoes, "BN_DESCRICAO", "BANCO A"},
        {relatorios.cds_locacoes, "BN_DESCRICAO_1", "BANCO B"},  // cheque bank
    };
    for (const auto &c : casos) {
        const ds::Field *f = c.conjunto.findField(QString::fromLatin1(c.campo));
        ASSERT_TRUE(f) << c.campo;
        // Trimmed on both reads of this kind, so that the trailing blanks of a fixed-width value
        // do not count as a difference.
        EXPECT_EQ(f->asString().trimmed(), QString::fromUtf8(c.valor)) << c.campo;
    }
    // Moves on to contract 21, the one with an end date, whose status must differ from that of
    // contract 20.
    relatorios.cds_locacoes.next();
    EXPECT_EQ(relatorios.cds_locacoes.field(QStringLiteral("SITUACAO")).asString().trimmed(), QStringLiteral("ENCERRADA"));
}

// A receipt report reads "Locacoes" and "Imovel" on the receipt's own
// contract and property, row by row, back and forth.
TEST(ConjuntosRelatorio, CadaReciboLeSeuContrato)
{
    DataModuloTeste m;
    TDMRelatoriosFastReport relatorios{m.dm};
    ImovelEContratos(m);
    // The receipts exist only in memory; just their contract numbers tie them to the rows in the
    // database.
    ds::MemDataSet recibos;
    recibos.addFieldDef(QStringLiteral("RL_CODIGO"), ds::FieldType::Integer);
    recibos.addFieldDef(QStringLiteral("RL_LOCACAO"), ds::FieldType::Integer);
    recibos.createDataSet();
    // Contract 21 comes, goes and comes back, so a report that only moves forward through the
    // contracts, or keeps the first one it found, prints a wrong line.
    const std::pair<int, int> linhas[] = {{1, 21}, {2, 20}, {3, 21}};
    for (const auto &[codigo, locacao] : linhas) {
        recibos.append();
        recibos.field(QStringLiteral("RL_CODIGO")).setValue(codigo);
        recibos.field(QStringLiteral("RL_LOCACAO")).setValue(locacao);
        recibos.post();
    }
    // Left without rows: the receipts' opening takes an items set, but the template below does not
    // print from it.
    ds::MemDataSet itens;
    itens.addFieldDef(QStringLiteral("DRL_DESCRICAO"), ds::FieldType::String, 30);
    itens.createDataSet();
    AberturaRelatorios abertura = AberturaRecibos(QStringLiteral("RECIBOS LOCATARIO"), recibos, itens);
    // Evaluated against the current receipt, so the contract number follows the data band from row
    // to row, while 10 and 5 stay fixed. The lambda refers to recibos, which must therefore
    // outlive the opening and the placement.
    abertura.restricao = [&recibos] {
        return std::optional<Restricao>(Restricao{recibos.field(QStringLiteral("RL_LOCACAO")).asInteger(), 10, 5});
    };
    const QByteArray modelo = R"(<?xml version="1.0" encoding="UTF-8"?>
<relatorio>
  <conjunto nome="Recibos"/>
  <conjunto nome="Locacoes"/>
  <conjunto nome="Imovel"/>
  <conjunto nome="Clientes"/>
  <banda tipo="dados" altura="5" conjunto="Recibos">
    <texto x="0" y="0" largura="150" altura="5">[Recibos.RL_CODIGO]: [Locacoes.COD] [Locacoes.CL_NOME] [Imovel.COD] [Clientes.CL_NOME]</texto>
  </banda>
</relatorio>
)";
    // Stays alive through gerar(), since the sets are repositioned while the bands are being
    // printed.
    ColocacaoConjuntos colocacao(relatorios, abertura);
    RelatorioUsuario relatorio(LerModelo(modelo), colocacao.conjuntos());
    // Receipt 2 points to contract 20, so its tenant reads TERESA, and the other two read FABIO
    // from contract 21. The last two columns come from the fixed 10 and 5: property 10 and client
    // 5, FABIO, on all three lines.
    EXPECT_EQ(Textos(relatorio.gerar()), (QStringList{QStringLiteral("1: 21 FABIO 10 FABIO"),
                                                     QStringLiteral("2: 20 TERESA 10 FABIO"),
                                                     QStringLiteral("3: 21 FABIO 10 FABIO")}));
}
