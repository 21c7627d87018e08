// The report data module on a fresh database: every chain's statement, the
// contract values, fees and phones, and the words and texts the reports print.
#include "DataModuloTeste.h"
#include "ImpressaoQt.h"
#include "common/data/TaxaAdministracao.h"
#include "common/data/QuadrosRelatorio.h"
#include "common/data/UDMReport.h"
#include "common/forms/CadastroPai.h"

#include <gtest/gtest.h>
#include <optional>

namespace dmreport_teste {

// GoogleTest builds a new fixture object for each test, so each one starts with its own
// DataModuloTeste and its own TDMReport, and no rows pass from one test to another. The tests
// share one order of work: insert rows by plain SQL, set the parameters a chain needs, open it
// through reabrir, then read its current row.
class DMReportTest : public ::testing::Test
{
protected:
    // Runs one statement with its values bound in order.
    void executar(const QString &sql, const QVariantList &valores = {})
    {
        // The statement runs on the connection of the test's own module, the same one rel was
        // built on, so the chains opened later read these rows.
        SqlQuery q(m.db());
        q.setSql(sql);
        // Values go in by position, so the list must follow the order of the placeholders in the
        // text. Their names play no part here: in "values (:C, :L, 1, :V, :T)" the third value
        // goes to :V, because the literal 1 takes no place in the count.
        for (int i = 0; i < valores.size(); ++i)
            q.setParam(i, valores.at(i));
        q.execSql();
    }

    // Rows changed through executar go past an open chain, so it has to be closed and opened to
    // run its statement again. Parameters must be set before this call. On first use the chain is
    // still closed, and the same pair of calls serves.
    static void reabrir(Cadeia &c)
    {
        c.close();
        c.open();
    }

    // The two readers answer different questions: texto gives the value as a string, exibido the
    // text with the field's display format. A value of 792 is expected as "792,00" through
    // exibido, so checks on money formats have to go through that one.
    static QString texto(Cadeia &c, const char *campo) { return c.field(QString::fromLatin1(campo)).asString(); }
    static QString exibido(Cadeia &c, const char *campo) { return c.field(QString::fromLatin1(campo)).displayText(); }

    // Owner 1 and tenant 2 of contract 1 on property 1: rent 1000, discount 100.
    void contrato()
    {
        // The owner has all three phones while the tenant below gets no CL_FONECOM. The gap is
        // deliberate test data: it leaves an empty middle part in the tenant's joined phone text.
        executar(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME, CL_FONERES, CL_FONECOM, CL_CELULAR) "
                                "values (1, 'DONO', '1111-2222', '3333-4444', '99999-8888')"));
        executar(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME, CL_FONERES, CL_CELULAR) "
                                "values (2, 'INQUILINO', '5555-6666', '97777-1111')"));
        executar(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO) values (1, 'RUA A, 10', 1)"));
        // The net rent that later checks build on is 1000 - 100 = 900. The owner is not named
        // here: he is reached through property 1, whose IM_PROPIETARIO is client 1.
        executar(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_VALOR, LO_DESCONTOVALOR) "
                                "values (1, 1, 2, 1000, 100)"));
    }

    // Members are built in the order they are declared and destroyed in reverse. m must stay above
    // rel, because rel takes m.dm in its constructor and has to be gone before the module is.
    DataModuloTeste m;
    TDMReport rel{m.dm};
};

// Takes whole currency units, not cents: reais(90) is 90.00, while the test of the bare function
// further down uses Currency::fromCents(750) for 7.50.
Currency reais(int valor)
{
    return Currency::fromInt(valor);
}

} // namespace dmreport_teste
using namespace dmreport_teste;

TEST_F(DMReportTest, EveryChainOpensOnTheSchemaWithItsParameters)
{
    // A chain missing from this map gets an empty list from value(), so it is required to have no
    // parameters at all. Adding a chain with parameters to the module means adding its entry here,
    // with the names in the order the statement declares them.
    const QHash<QString, QStringList> parametros = {
        {"cds_Imoveis", {"PIM_CODIGO"}},          {"cds_imoveisVistoria", {"PIM_CODIGO"}},
        {"cds_DReLoc", {"PRECIBO"}},              {"cds_DRePro", {"PRECIBO"}},
        {"cds_DRePro2", {"PLOCACAO"}},            {"cds_fiadores", {"PLOCACAO"}},
        {"cds_interessadoimoveis", {"PII_INTERESSADO"}}, {"cds_atendimentos", {"PAT_INTERESSADO"}},
        {"cds_interessadocorretores", {"PIC_INTERESSADO"}},
    };
    // The chains are found as QObject children of the module, not from a written list, so a new
    // one is covered as soon as it is parented there. The object name is both the key into the map
    // above and the label in failure messages.
    const QList<Cadeia *> cadeias = rel.findChildren<Cadeia *>();
    for (Cadeia *c : cadeias) {
        const std::string nome = c->objectName().toStdString();
        EXPECT_EQ(c->paramNames(), parametros.value(c->objectName())) << nome;
        EXPECT_FALSE(c->isActive()) << nome << " stays closed until a report opens it";
        for (const QString &p : c->paramNames()) {
            // The type is read before setParam gives the parameter a value, so it is the type the
            // chain itself declares and not one taken over from the integer 1.
            EXPECT_EQ(c->dst().param(p).metaType(), QMetaType::fromType<int>()) << nome << " binds an integer";
            c->setParam(p, 1);
        }
        // No rows are needed for this check: opening on empty tables is enough to show that the
        // database accepts the statement and its column names. The SQL text goes into the message,
        // since the error alone would not tell which chain's text was refused.
        EXPECT_NO_THROW(c->open()) << nome << ": " << c->dst().sql().toStdString();
        EXPECT_TRUE(c->isActive()) << nome;
        c->close();
    }
    EXPECT_EQ(rel.cds_recibloc.packetRecords(), 100);
    EXPECT_EQ(rel.cds_recibpro.packetRecords(), 100);
}

TEST_F(DMReportTest, ContractValuesFollowTheFeeOfTheContractThePropertyTheOwnerOrTheSettings)
{
    contrato();
    // The rate of 12 matters to the last case only, where the other switches lead on to the
    // settings. It is written by plain SQL, so cds_configuracoes is reopened before the cases run
    // in order to hold it.
    executar(QStringLiteral("update CONFIGURACOES set CF_TAXAADM = 12"));
    reabrir(m.dm.cds_configuracoes);
    // The optional members tell an absent value from zero: an empty one is written as SQL null.
    // The three text members are the 'S' or 'N' switches that pass the choice of fee on, from
    // contract to property, then to owner, then to settings. The last four members are the
    // expected results.
    struct Caso
    {
        const char *nome;
        std::optional<int> desconto;
        const char *taxasImovel;
        std::optional<int> taxaAdm;
        std::optional<int> taxaValor;
        const char *taxasProprietario;  // IM_TAXASPROPRIETARIO
        const char *taxasConfiguracoes; // CL_TAXASCONFIGURACOES
        int comDesconto, aPagar, taxa, percentual;
    };
    // The rates 10, 8, 5 and 12 differ so that the result shows which source was used. With the
    // net rent of 900, the contract's 10 percent gives a fee of 90 and 810 to pay; the property's
    // 8 percent gives 72 and 828; the settings' 12 percent gives 108 and 792. A fixed fee of 50
    // replaces the 90 while the percentage still reads 10, and it is ignored once the contract's
    // switch is 'S'.
    const Caso casos[] = {
        {"percentage of the contract", 100, "N", 10, {}, "N", "N", 900, 810, 90, 10},
        {"fixed fee value", 100, "N", 10, 50, "N", "N", 900, 850, 50, 10},
        {"no discount", {}, "N", 10, {}, "N", "N", 1000, 900, 100, 10},
        {"no fee at all", 100, "N", {}, {}, "N", "N", 900, 900, 0, 0},
        {"the property's commission", 100, "S", 10, 50, "N", "N", 900, 828, 72, 8},
        {"the owner's commission", 100, "S", 10, 50, "S", "N", 900, 855, 45, 5},
        {"the settings' fee", 100, "S", 10, 50, "S", "S", 900, 792, 108, 12},
    };
    // An empty optional becomes a null QVariant that still carries the int type. The update then
    // clears the column, where leaving it out would keep the value of the case before.
    const auto opcional = [](std::optional<int> v) { return v ? QVariant(*v) : QVariant(QMetaType::fromType<int>()); };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // All cases rewrite the same three rows, so each update sets every column the table
        // varies, including those at 'N' or null. Leaving one out would make the result depend on
        // the order of the cases.
        executar(QStringLiteral("update LOCACOES set LO_DESCONTOVALOR = :D, LO_TAXASIMOVEL = :S, LO_TAXAADM = :T, "
                                "LO_TAXAADMVALOR = :V where LO_CODIGO = 1"),
                 {opcional(c.desconto), QString::fromLatin1(c.taxasImovel), opcional(c.taxaAdm), opcional(c.taxaValor)});
        executar(QStringLiteral("update IMOVEIS set IM_TAXASPROPRIETARIO = :S, IM_COMISSAOLOCACAO = 8 where IM_CODIGO = 1"),
                 {QString::fromLatin1(c.taxasProprietario)});
        executar(QStringLiteral("update CLIENTES set CL_TAXASCONFIGURACOES = :S, CL_COMISSAOLOCACAO = 5 where CL_CODIGO = 1"),
                 {QString::fromLatin1(c.taxasConfiguracoes)});
        reabrir(rel.cds_locacoes);
        ASSERT_EQ(rel.cds_locacoes.recordCount(), 1);
        EXPECT_EQ(rel.cds_locacoes.field(QStringLiteral("ValorCDesconto")).asCurrency(), reais(c.comDesconto));
        EXPECT_EQ(rel.cds_locacoes.field(QStringLiteral("ValorAPagar")).asCurrency(), reais(c.aPagar));
        EXPECT_EQ(rel.cds_locacoes.field(QStringLiteral("ValorTaxa")).asCurrency(), reais(c.taxa));
        EXPECT_EQ(rel.cds_locacoes.field(QStringLiteral("PercentualTaxa")).asCurrency(), reais(c.percentual));
        // CalcularValorAPagar takes no contract code: it works on the row cds_locacoes stands on.
        // The chain therefore has to be open, and it holds a single contract here, as asserted
        // above.
        EXPECT_EQ(rel.CalcularValorAPagar(), reais(c.aPagar)) << "the routine reads the current contract";
        reabrir(rel.cds_locacoesIR);
        EXPECT_EQ(rel.cds_locacoesIR.field(QStringLiteral("ValorAPagar")).asCurrency(), reais(c.aPagar)) << "on its own row";
    }
    // The loop leaves its last case behind, so the current row is the one with the settings' fee:
    // 900 - 108 = 792.
    EXPECT_EQ(exibido(rel.cds_locacoes, "ValorAPagar"), "792,00");
    // The parts are home, business and mobile phone, joined by slashes. A missing one leaves its
    // slashes in place, which is why the tenant's text has two in a row: "5555-6666//97777-1111".
    EXPECT_EQ(texto(rel.cds_locacoes, "FoneLoc"), "5555-6666//97777-1111") << "three phones joined, whole in the listings";
    EXPECT_EQ(texto(rel.cds_locacoes, "FoneProp"), "1111-2222/3333-4444/99999-8888");
    // In cds_locacoesIR the same joined text is cut to 15 characters. For the tenant that is nine
    // for the first phone, two slashes and the first four of the mobile; for the owner it is nine,
    // one slash and "3333-".
    EXPECT_EQ(texto(rel.cds_locacoesIR, "FoneLoc"), "5555-6666//9777");
    EXPECT_EQ(texto(rel.cds_locacoesIR, "FoneProp"), "1111-2222/3333-");
}

TEST_F(DMReportTest, NothingIsComputedWhileTheContractsTagIsSet)
{
    contrato();
    for (Cadeia *c : {&rel.cds_locacoes, &rel.cds_locacoesIR}) {
        // The tag has to be set before the chain is reopened, because the calculated columns are
        // filled from the rows as they are read. The columns are still there and can be asked for;
        // they are null.
        c->setTag(1);
        reabrir(*c);
        ASSERT_EQ(c->recordCount(), 1);
        for (const char *campo : {"ValorCDesconto", "ValorAPagar", "ValorTaxa", "FoneLoc", "FoneProp", "ValorTaxaContr"})
            EXPECT_TRUE(c->field(QString::fromLatin1(campo)).isNull()) << c->objectName().toStdString() << " " << campo;
        // Setting the tag back and reopening gives 1000 - 100 = 900 for the same row, so the nulls
        // above came from the tag and not from missing data.
        c->setTag(0);
        reabrir(*c);
        EXPECT_EQ(c->field(QStringLiteral("ValorCDesconto")).asCurrency(), reais(900));
    }
}

TEST_F(DMReportTest, ContractFeeAddsTheFlaggedOwnerEntriesAndReceiptItemsOfTheContractOnly)
{
    contrato();
    // A second contract on the same property and tenant. Sums taken by property, not by contract,
    // would mix the two, and the checks at the end would show it.
    executar(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_VALOR) values (2, 1, 2, 500)"));
    executar(QStringLiteral("insert into RECIBPRO (RP_CODIGO, RP_LOCACAO, RP_IMOVEL, RP_PROPIETARIO) values (1, 1, 1, 1)"));
    struct Lancamento
    {
        int locacao;
        int valor;
        const char *taxa;
    };
    int codigo = 0;
    // The first entry names its type so that the compiler can deduce the element type of the
    // braced list; the others can then be plain braces. Here the flagged entries of contract 1 add
    // up to 30 + 20 = 50, the 99 is unflagged, and the 70 belongs to contract 2.
    for (const Lancamento &l : {Lancamento{1, 30, "S"}, {1, 20, "S"}, {1, 99, "N"}, {2, 70, "N"}})
        executar(QStringLiteral("insert into LANCPRO (LP_CODIGO, LP_LOCACAO, LP_IMOVEL, LP_VALOR, LP_TAXACONTR) "
                                "values (:C, :L, 1, :V, :T)"),
                 {++codigo, l.locacao, l.valor, QString::fromLatin1(l.taxa)});
    // Numbering starts again because these are item numbers within receipt 1, not codes of the
    // table above. The flagged item adds 40, which brings contract 1 to 50 + 40 = 90; the
    // unflagged 15 stays out.
    codigo = 0;
    for (const Lancamento &l : {Lancamento{1, 40, "S"}, {1, 15, "N"}, {2, 60, "N"}})
        executar(QStringLiteral("insert into DREPRO (DRP_RECIBO, DRP_ITEM, DRP_LOCACAO, DRP_VALOR, DRP_TAXACONTR) "
                                "values (1, :C, :L, :V, :T)"),
                 {++codigo, l.locacao, l.valor, QString::fromLatin1(l.taxa)});

    reabrir(rel.cds_locacoes);
    // locate moves the chain to the contract, and both the calculated field and
    // CalcularTaxaContrato answer for that row. The routine has to be called before the chain
    // moves on to contract 2.
    ASSERT_TRUE(rel.cds_locacoes.locate(QStringLiteral("LO_CODIGO"), 1));
    EXPECT_EQ(rel.cds_locacoes.field(QStringLiteral("ValorTaxaContr")).asCurrency(), reais(90));
    EXPECT_EQ(rel.CalcularTaxaContrato(), reais(90));
    ASSERT_TRUE(rel.cds_locacoes.locate(QStringLiteral("LO_CODIGO"), 2));
    EXPECT_EQ(rel.cds_locacoes.field(QStringLiteral("ValorTaxaContr")).asCurrency(), Currency()) << "nothing flagged";
}

TEST(TaxaAdministracaoLocacao, NothingWhenNotAskedOrWhenTheContractCannotBeRead)
{
    DataModuloTeste m;
    // This test builds no report module, as the function needs the main module alone. The property
    // carries the rate of 7.5 and its 'N' keeps the owner's commission out, so contract 1 is
    // expected to give 750 cents although its own row names no rate.
    m.executar(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_TAXASPROPRIETARIO, IM_COMISSAOLOCACAO) values (1, 'N', 7.5)"));
    m.executar(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL) values (1, 1)"));
    EXPECT_EQ(TaxaAdministracaoLocacao(m.dm, QStringLiteral("1"), true), Currency::fromCents(750));
    EXPECT_EQ(TaxaAdministracaoLocacao(m.dm, QStringLiteral("1"), false), Currency());
    EXPECT_EQ(TaxaAdministracaoLocacao(m.dm, QStringLiteral("2"), true), Currency()) << "no such contract";
    // The argument is a text, so it could hold anything. Bound as a value, "1 or 1=1" is compared
    // as one contract code and matches none; pasted into the statement it would have matched
    // contract 1 and returned 7.50.
    EXPECT_EQ(TaxaAdministracaoLocacao(m.dm, QStringLiteral("1 or 1=1"), true), Currency()) << "the code is a bound value";
}

TEST_F(DMReportTest, PropertyRowsShowTheirOfferKeysAndOwnerPhonesInWords)
{
    executar(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME, CL_FONERES, CL_FONECOM, CL_CELULAR) "
                            "values (1, 'DONO', '1111-2222', '3333-4444', '99999-8888')"));
    struct Caso
    {
        const char *venda;
        const char *locacao;
        const char *chaves;
        const char *oferta;
        const char *chavesCom;
    };
    // The offer words come from two independent flags, giving four combinations, and null counts
    // as not offered. A key letter outside the known ones gives an empty text instead of an error,
    // as the last row shows with 'X'. The expected words hold accents, so they are read back with
    // fromUtf8.
    const Caso casos[] = {
        {"S", "S", "I", "Venda e Locação", "Imobiliária"},
        {"S", "N", "P", "Venda", "Proprietário"},
        {"N", "S", "V", "Locação", "Vizinho"},
        {"N", "N", "O", "Não está em oferta", "Outro"},
        {nullptr, nullptr, "X", "Não está em oferta", ""},
    };
    int codigo = 0;
    for (const Caso &c : casos)
        executar(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_PROPIETARIO, IM_EXCLUIDO, IM_OFERTA_VENDA, "
                                "IM_OFERTA_LOCACAO, IM_CHAVESCOM) values (:C, 1, 'N', :V, :L, :K)"),
                 {++codigo, c.venda ? QVariant(QString::fromLatin1(c.venda)) : QVariant(QMetaType::fromType<QString>()),
                  c.locacao ? QVariant(QString::fromLatin1(c.locacao)) : QVariant(QMetaType::fromType<QString>()),
                  QString::fromLatin1(c.chaves)});
    // Property 99 is marked as deleted and property 5 gets a null mark. Of the six rows the list
    // must keep five, which fails if the filter is written as a plain comparison that null does
    // not satisfy.
    executar(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_PROPIETARIO, IM_EXCLUIDO) values (99, 1, 'S')"));
    executar(QStringLiteral("update IMOVEIS set IM_EXCLUIDO = null where IM_CODIGO = 5"));

    reabrir(rel.cds_imoveisrel);
    ASSERT_EQ(rel.cds_imoveisrel.recordCount(), int(std::size(casos))) << "a deleted property is left out, an unmarked one is not";
    codigo = 0;
    for (const Caso &c : casos) {
        // Properties were numbered from 1 in table order, so counting again in the same loop order
        // pairs each case with its row, whatever order the list itself uses.
        ASSERT_TRUE(rel.cds_imoveisrel.locate(QStringLiteral("IM_CODIGO"), ++codigo));
        EXPECT_EQ(texto(rel.cds_imoveisrel, "OFERTA"), QString::fromUtf8(c.oferta)) << codigo;
        EXPECT_EQ(texto(rel.cds_imoveisrel, "CHAVESCOM"), QString::fromUtf8(c.chavesCom)) << codigo;
        EXPECT_EQ(texto(rel.cds_imoveisrel, "Fones"), "1111-2222/3333-4444/99999-8888") << codigo;
    }
}

TEST_F(DMReportTest, IptuHolderIsTheOwnerWithHisDocumentOrTheOtherHolderTyped)
{
    // Both clients have both documents filled in, so the right one can be picked only by
    // CL_TIPOPESSOA. With one document each, a wrong choice would show as an empty text or pass by
    // accident.
    executar(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME, CL_TIPOPESSOA, CL_CPF, CL_CNPJ) "
                            "values (1, 'PESSOA', 'F', '12345678909', '11222333000181')"));
    executar(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME, CL_TIPOPESSOA, CL_CPF, CL_CNPJ) "
                            "values (2, 'EMPRESA LTDA', 'J', '12345678909', '11222333000181')"));
    struct Caso
    {
        int dono;
        const char *titular;
        const char *inscricao;
        int coluna;  // which of the three registrations holds it
        const char *nome;
        const char *documento;
    };
    // The owner's document is shown with its mask: 12345678909 becomes 123.456.789-09 for a person
    // and 11222333000181 becomes 11.222.333/0001-81 for a company. The other holder's number
    // appears as it was typed. Each case also fills a different registration column, since any one
    // of the three is enough to list the property.
    const Caso casos[] = {
        {1, "P", "001", 1, "PESSOA", "123.456.789-09"},
        {2, "P", "002", 2, "EMPRESA LTDA", "11.222.333/0001-81"},
        {1, "O", "003", 3, "OUTRO TITULAR", "98765432100"},
    };
    int codigo = 0;
    // A column name cannot be bound, so the digit from 1 to 3 is put into IM_INSCRIMOB%1 with arg,
    // while the values stay bound. Every property gets the other holder's name and number, so the
    // cases marked 'P' also show that these are passed over.
    for (const Caso &c : casos)
        executar(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_PROPIETARIO, IM_EXCLUIDO, IM_IPTU_TITULAR, "
                                "IM_IPTU_NOMETITULAR, IM_IPTU_CPFCNPJ, IM_INSCRIMOB%1) values (:C, :D, 'N', :T, "
                                "'OUTRO TITULAR', '98765432100', :I)")
                     .arg(c.coluna),
                 {++codigo, c.dono, QString::fromLatin1(c.titular), QString::fromLatin1(c.inscricao)});
    // An empty text is not a registration: property 9 has one and must be missing from the list,
    // which keeps the count at three.
    executar(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_PROPIETARIO, IM_EXCLUIDO, IM_INSCRIMOB1) values (9, 1, 'N', '')"));

    reabrir(rel.cds_imoveisIPTU);
    ASSERT_EQ(rel.cds_imoveisIPTU.recordCount(), int(std::size(casos))) << "only properties with a registration";
    codigo = 0;
    for (const Caso &c : casos) {
        ASSERT_TRUE(rel.cds_imoveisIPTU.locate(QStringLiteral("IM_CODIGO"), ++codigo));
        EXPECT_EQ(texto(rel.cds_imoveisIPTU, "C_NOMETITULAR"), QString::fromLatin1(c.nome)) << codigo;
        EXPECT_EQ(texto(rel.cds_imoveisIPTU, "C_CPFTITULAR"), QString::fromLatin1(c.documento)) << codigo;
    }
}

TEST_F(DMReportTest, ProspectsShowTheirInterestSituationAndWantedTypesInWords)
{
    struct Caso
    {
        const char *interesse;
        const char *situacao;
        QStringList tipos;
        const char *palavraInteresse;
        const char *palavraSituacao;
        const char *imovel;
    };
    // The wanted types are written in a fixed order, not in the order they were set: OU, CC, GL
    // comes out as CASA COMERCIAL - GALPÃO - OUTROS. Letters that are not known give an empty
    // word, and a prospect without types gives an empty text with no separator.
    const Caso casos[] = {
        {"L", "A", {"IN_TIPO_CR", "IN_TIPO_AP"}, "Alugar", "Ativo", "CASA RESIDENCIAL - APARTAMENTO"},
        {"V", "J", {"IN_TIPO_OU", "IN_TIPO_CC", "IN_TIPO_GL"}, "Comprar", "Já Comprou", "CASA COMERCIAL - GALPÃO - OUTROS"},
        {"C", "I", {}, "Captação", "Inativo", ""},
        {"X", "X", {"IN_TIPO_LJ", "IN_TIPO_SL", "IN_TIPO_TR"}, "", "", "LOJA - SALA - TERRENO"},
    };
    int codigo = 0;
    for (const Caso &c : casos) {
        ++codigo;
        // The day of the month is the prospect's code, so code 4 has the latest date. A list
        // sorted newest first therefore has to open on code 4.
        executar(QStringLiteral("insert into INTERESSADOS (IN_CODIGO, IN_NOME, IN_DATA, IN_TIPO_INTERESSE, IN_SITUACAO) "
                                "values (:C, 'INTERESSADO', :D, :I, :S)"),
                 {codigo, QDate(2024, 1, codigo), QString::fromLatin1(c.interesse), QString::fromLatin1(c.situacao)});
        for (const QString &tipo : c.tipos)
            executar(QStringLiteral("update INTERESSADOS set %1 = 'S' where IN_CODIGO = :C").arg(tipo), {codigo});
    }
    // IN_TIPO_RR is switched on for all four prospects and must add no word to the text. The third
    // one, with no other type set, shows this by staying empty.
    executar(QStringLiteral("update INTERESSADOS set IN_TIPO_RR = 'S'"));

    reabrir(rel.cds_interessados);
    EXPECT_EQ(rel.cds_interessados.field(QStringLiteral("IN_CODIGO")).asInteger(), 4) << "newest first";
    codigo = 0;
    for (const Caso &c : casos) {
        ASSERT_TRUE(rel.cds_interessados.locate(QStringLiteral("IN_CODIGO"), ++codigo));
        EXPECT_EQ(texto(rel.cds_interessados, "INTERESSE"), QString::fromUtf8(c.palavraInteresse)) << codigo;
        EXPECT_EQ(texto(rel.cds_interessados, "SITUACAO"), QString::fromUtf8(c.palavraSituacao)) << codigo;
        EXPECT_EQ(texto(rel.cds_interessados, "IMOVEL"), QString::fromUtf8(c.imovel)) << codigo;
    }
}

TEST_F(DMReportTest, SalesShowTheirMonthInWordsAndSortByYearAndMonth)
{
    executar(QStringLiteral("insert into VENDAS (VE_CODIGO, VE_DATA, VE_VALORTOTAL) values (1, '2011-03-05', 250000)"));
    executar(QStringLiteral("insert into VENDAS (VE_CODIGO, VE_DATA, VE_VALORTOTAL) values (2, '2024-12-31', null)"));
    executar(QStringLiteral("insert into VENDAS (VE_CODIGO) values (3)"));
    struct Caso
    {
        int venda;
        const char *mes;
        QVariant sequencial;
        const char *valor;
    };
    // SEQUENCIAL is the two-digit year times 100 plus the month: March 2011 gives 11 * 100 + 3 =
    // 1103 and December 2024 gives 2412. With the year in front, plain numeric order is order in
    // time. A sale without a date has no month text, and a missing total shows as "0,00".
    const Caso casos[] = {
        {1, "Março de 2011", 1103, "250.000,00"},
        {2, "Dezembro de 2024", 2412, "0,00"},
        {3, "", QVariant(), "0,00"},
    };
    reabrir(rel.Cds_RelVendas);
    for (const Caso &c : casos) {
        ASSERT_TRUE(rel.Cds_RelVendas.locate(QStringLiteral("VE_CODIGO"), c.venda));
        EXPECT_EQ(texto(rel.Cds_RelVendas, "VE_MESREFEXTENSO"), QString::fromUtf8(c.mes)) << c.venda;
        // A null QVariant converts to 0, so the sale without a date is compared as 0 on both
        // sides.
        EXPECT_EQ(rel.Cds_RelVendas.field(QStringLiteral("SEQUENCIAL")).value().toInt(), c.sequencial.toInt()) << c.venda;
        EXPECT_EQ(exibido(rel.Cds_RelVendas, "VE_VALORTOTAL"), QString::fromLatin1(c.valor)) << c.venda;
    }
}

TEST_F(DMReportTest, OwnerReceiptItemsKeepTheirFeeAndTheReceiptsTheirTestValue)
{
    executar(QStringLiteral("insert into RECIBPRO (RP_CODIGO) values (1)"));
    executar(QStringLiteral("insert into DREPRO (DRP_RECIBO, DRP_ITEM, DRP_VALOR, DRP_VALORPAGO) values (1, 1, 1000, 900)"));
    executar(QStringLiteral("insert into DREPRO (DRP_RECIBO, DRP_ITEM, DRP_VALOR) values (1, 2, 50)"));
    rel.cds_DRePro.setParam(QStringLiteral("PRECIBO"), 1);
    reabrir(rel.cds_DRePro);
    ASSERT_EQ(rel.cds_DRePro.recordCount(), 2);
    // The fee kept from an item is its value less what was paid out: 1000 - 900 = 100. The second
    // item has no paid value, and its fee must be null; treating the missing amount as zero would
    // report the whole 50 as a fee.
    EXPECT_EQ(exibido(rel.cds_DRePro, "TAXAADM"), "100,00");
    rel.cds_DRePro.next();
    EXPECT_TRUE(rel.cds_DRePro.field(QStringLiteral("TAXAADM")).isNull()) << "no paid value, no fee";

    reabrir(rel.cds_recibpro);
    EXPECT_EQ(rel.cds_recibpro.field(QStringLiteral("TESTE_RELATORIO")).asInteger(), 10);
}

TEST_F(DMReportTest, PropertySheetShowsThePropertysValuesAsPlainNumbersAndTheReportsWithGrouping)
{
    executar(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_EXCLUIDO, IM_VALORESPLOCACAO, IM_VALORESPVENDA) "
                            "values (1, 'N', 1500.5, null)"));
    executar(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_VALOR) values (1, 1, 1500.5)"));
    // Both sheets read the same property and contract, and the same amount of 1500.5 appears in
    // two formats within one row: "1500,5" for the property's value and "1.500,50" for the
    // contract's.
    for (Cadeia *c : {&rel.cds_Imoveis, &rel.cds_imoveisVistoria}) {
        c->setParam(QStringLiteral("PIM_CODIGO"), 1);
        reabrir(*c);
        ASSERT_EQ(c->recordCount(), 1) << c->objectName().toStdString();
        EXPECT_EQ(exibido(*c, "IM_VALORESPLOCACAO"), "1500,5") << c->objectName().toStdString();
        EXPECT_EQ(exibido(*c, "LO_VALOR"), "1.500,50") << c->objectName().toStdString();
    }
    // The plain format of the sheet also leaves a null empty. Money fields behave differently, as
    // the last check shows: LO_DESCONTO has no value and reads "0,00".
    EXPECT_EQ(exibido(rel.cds_Imoveis, "IM_VALORESPVENDA"), "") << "an empty value without the money text";
    EXPECT_EQ(exibido(rel.cds_Imoveis, "IM_VALORESPLOCACAO"), "1500,5");
    reabrir(rel.cds_imoveisrel);
    EXPECT_EQ(exibido(rel.cds_imoveisrel, "IM_VALORESPLOCACAO"), "1.500,50");
    reabrir(rel.cds_locacoes);
    EXPECT_EQ(exibido(rel.cds_locacoes, "LO_DESCONTO"), "0,00") << "an empty money value shows zero";
}

TEST_F(DMReportTest, ReceiptListsKeepTheirRowsSituationDueMonthAndKeptFees)
{
    contrato();
    // The three contracts differ in one respect each: the first has no end date, the second has
    // one, the third is marked as deleted. Receipts 1 to 3 follow in the same order, so a
    // receipt's code is also its contract's code in the checks below.
    executar(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_DATAFIMLOCACAO) "
                            "values (2, 1, 2, '2024-06-30')"));
    executar(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA) values (3, 1, 2, 'S')"));
    int codigo = 0;
    for (int locacao : {1, 2, 3})
        executar(QStringLiteral("insert into RECIBLOC (RL_CODIGO, RL_LOCACAO, RL_MESREF) values (:C, :L, '03/11')"),
                 {++codigo, locacao});
    // The tenant paid 1020 on a rent of 1000, so 20 came in on top of the rent. The kept-fee list
    // adds this to the owner's side later on.
    executar(QStringLiteral("insert into DRELOC (DRL_RECIBO, DRL_ITEM, DRL_LOCACAO, DRL_MESREF, DRL_TIPO, DRL_VALOR, "
                            "DRL_VALORPAGO) values (1, 1, 1, '03/11', 'A', 1000, 1020)"));
    executar(QStringLiteral("insert into DRELOC (DRL_RECIBO, DRL_ITEM, DRL_LOCACAO, DRL_MESREF, DRL_TIPO, DRL_VALOR) "
                            "values (1, 2, 1, '03/11', 'D', 0)"));
    executar(QStringLiteral("insert into RECIBPRO (RP_CODIGO, RP_LOCACAO, RP_IMOVEL, RP_PROPIETARIO, RP_DATAPGTO) "
                            "values (1, 1, 1, 1, '2011-03-10')"));
    struct Item
    {
        int item;
        const char *tipo;
        const char *dimob;
        const char *mes;
        int valor;
        int pago;
    };
    // Item 1 is the rent of a month the tenant has paid. Item 2 is an entry flagged for the
    // declaration and item 3 one that is not. Item 4 is a rent with the same fee as item 1, but
    // for 04/11, a month with no tenant item. Each one decides whether a list below keeps or drops
    // it.
    for (const Item &i : {Item{1, "A", "N", "03/11", 1000, 900}, Item{2, "L", "S", "03/11", 50, 50}, Item{3, "L", "N", "03/11", 30, 30},
                          Item{4, "A", "N", "04/11", 1000, 900}})
        executar(QStringLiteral("insert into DREPRO (DRP_RECIBO, DRP_ITEM, DRP_LOCACAO, DRP_PROPRIETARIO, DRP_TIPO, "
                                "DRP_LANCARDIMOB, DRP_MESREF, DRP_VENCIMENTO, DRP_VALOR, DRP_VALORPAGO) "
                                "values (1, :I, 1, 1, :T, :D, :M, '2011-03-05', :V, :P)"),
                 {i.item, QString::fromLatin1(i.tipo), QString::fromLatin1(i.dimob), QString::fromLatin1(i.mes), i.valor, i.pago});

    reabrir(rel.cds_recibloc);
    ASSERT_EQ(rel.cds_recibloc.recordCount(), 2) << "a deleted contract's receipt is left out";
    for (const auto &[recibo, situacao] : {std::pair{1, "NORMAL"}, std::pair{2, "ENCERRADA"}}) {
        ASSERT_TRUE(rel.cds_recibloc.locate(QStringLiteral("COD"), recibo));
        EXPECT_EQ(texto(rel.cds_recibloc, "SITUACAO"), QString::fromLatin1(situacao));
    }
    rel.cds_DReLoc.setParam(QStringLiteral("PRECIBO"), 1);
    reabrir(rel.cds_DReLoc);
    EXPECT_EQ(rel.cds_DReLoc.recordCount(), 1) << "description lines are left out";

    rel.cds_DRePro2.setParam(QStringLiteral("PLOCACAO"), 1);
    reabrir(rel.cds_DRePro2);
    QList<int> itens;
    // The codes are collected in the order the chain gives them, so the comparison checks the sort
    // as well as the choice: both rents and the flagged entry stay, and item 3 drops out.
    for (rel.cds_DRePro2.first(); !rel.cds_DRePro2.eof(); rel.cds_DRePro2.next())
        itens << rel.cds_DRePro2.field(QStringLiteral("DRP_ITEM")).asInteger();
    EXPECT_EQ(itens, (QList<int>{1, 2, 4})) << "rents and items for the declaration";
    rel.cds_DRePro2.first();
    // The due month is written with a four-digit year, unlike the "03/11" stored in DRP_MESREF.
    EXPECT_EQ(texto(rel.cds_DRePro2, "MESVENCIMENTO"), "03/2011");
    EXPECT_EQ(exibido(rel.cds_DRePro2, "TAXA"), "100,00");
    EXPECT_EQ(texto(rel.cds_DRePro2, "CL_NOME"), "DONO");

    reabrir(rel.cds_dreprotaxa);
    ASSERT_EQ(rel.cds_dreprotaxa.recordCount(), 1) << "a fee kept on a month whose rent was paid";
    EXPECT_EQ(rel.cds_dreprotaxa.field(QStringLiteral("DRP_ITEM")).asInteger(), 1);
    // Two differences are added: the owner's item keeps 1000 - 900 = 100 and the tenant paid 1020
    // - 1000 = 20 too much, together 120. In this list CL_NOME is the tenant, while in cds_DRePro2
    // the same field name held the owner.
    EXPECT_EQ(exibido(rel.cds_dreprotaxa, "TAXAEMULTA"), "120,00");
    EXPECT_EQ(texto(rel.cds_dreprotaxa, "CL_NOME"), "INQUILINO");
}

TEST_F(DMReportTest, GuaranteeListShowsEachContractOnceWithWhetherItHasGuarantors)
{
    contrato();
    executar(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_CAUCAO) values (2, 1, 2, 3000)"));
    executar(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME) values (3, 'FIADOR UM')"));
    executar(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME) values (4, 'FIADOR DOIS')"));
    // Contract 1 gets two guarantors on purpose. A plain join to FIADLOC would list it twice and
    // give three rows, so the count of two shows that guarantors are only tested for and not
    // listed. cds_fiadores, which does list them, must find both.
    executar(QStringLiteral("insert into FIADLOC (FL_LOCACAO, FL_FIADOR) values (1, 3)"));
    executar(QStringLiteral("insert into FIADLOC (FL_LOCACAO, FL_FIADOR) values (1, 4)"));

    reabrir(rel.cds_relLocacoesGarantia);
    ASSERT_EQ(rel.cds_relLocacoesGarantia.recordCount(), 2);
    for (const auto &[locacao, fiador, caucao] : {std::tuple{1, "Sim", "0,00"}, std::tuple{2, "Não", "3.000,00"}}) {
        ASSERT_TRUE(rel.cds_relLocacoesGarantia.locate(QStringLiteral("LO_CODIGO"), locacao));
        EXPECT_EQ(texto(rel.cds_relLocacoesGarantia, "TEM_FIADOR"), QString::fromUtf8(fiador)) << locacao;
        EXPECT_EQ(texto(rel.cds_relLocacoesGarantia, "PROPRIETARIO"), "DONO");
        EXPECT_EQ(texto(rel.cds_relLocacoesGarantia, "LOCATARIO"), "INQUILINO");
        if (locacao == 2) {
            EXPECT_EQ(exibido(rel.cds_relLocacoesGarantia, "CAUCAO"), QString::fromLatin1(caucao));
        }
    }
    rel.cds_fiadores.setParam(QStringLiteral("PLOCACAO"), 1);
    reabrir(rel.cds_fiadores);
    EXPECT_EQ(rel.cds_fiadores.recordCount(), 2);
}

TEST(SemJuncoesNaoUsadas, DeixaAsJuncoesQueOFiltroOuOutraJuncaoLe)
{
    // The joins depend on each other: CL2 reads IM, which reads LO, while FL reads LO alone. A
    // join can therefore go only if neither the condition nor another join that stays reads its
    // alias.
    const QString de = QStringLiteral(" from LOCACOES LO left outer join IMOVEIS IM on IM.IM_CODIGO = LO.LO_IMOVEL"
                                      " left outer join CLIENTES CL2 on CL2.CL_CODIGO = IM.IM_PROPIETARIO"
                                      " left outer join FIADLOC FL on FL.FL_LOCACAO = LO.LO_CODIGO");
    const QString im = QStringLiteral(" left outer join IMOVEIS IM on IM.IM_CODIGO = LO.LO_IMOVEL");
    const QString cl2 = QStringLiteral(" left outer join CLIENTES CL2 on CL2.CL_CODIGO = IM.IM_PROPIETARIO");
    const QString fl = QStringLiteral(" left outer join FIADLOC FL on FL.FL_LOCACAO = LO.LO_CODIGO");
    const struct
    {
        QString texto;
        QString esperado;
    } casos[] = {
        // Nothing read from the joins: the contracts alone.
        {de, QStringLiteral(" from LOCACOES LO ")},
        {de + QStringLiteral(" WHERE (LO.LO_EXCLUIDA = 'S') and LO.LO_VALOR > :PVALOR"),
         QStringLiteral(" from LOCACOES LO WHERE (LO.LO_EXCLUIDA = 'S') and LO.LO_VALOR > :PVALOR")},
        // The owner's name keeps the property his join reads, in place.
        {de + QStringLiteral(" where upper(cl2.CL_NOME) like 'A%'"),
         QStringLiteral(" from LOCACOES LO") + im + cl2 + QStringLiteral(" where upper(cl2.CL_NOME) like 'A%'")},
        {de + QStringLiteral(" where FL.FL_FIADOR = 7 or IM.IM_CODIGO is null"),
         QStringLiteral(" from LOCACOES LO") + im + fl + QStringLiteral(" where FL.FL_FIADOR = 7 or IM.IM_CODIGO is null")},
        // A literal that looks like a column reads nothing.
        {de + QStringLiteral(" where LO.LO_OBS = 'FL.X'"), QStringLiteral(" from LOCACOES LO where LO.LO_OBS = 'FL.X'")},
        // An inner join stays, and so does what it reads.
        {QStringLiteral(" from RECIBPRO RP left outer join LOCACOES LO on LO.LO_CODIGO = RP.RP_LOCACAO join IMOVEIS IM on IM.IM_CODIGO = LO.LO_IMOVEL"),
         QStringLiteral(" from RECIBPRO RP left outer join LOCACOES LO on LO.LO_CODIGO = RP.RP_LOCACAO join IMOVEIS IM on IM.IM_CODIGO = LO.LO_IMOVEL")},
        // What cannot be told apart stays as it is: a column without its
        // alias, a subselect's names, a join without an alias.
        {de + QStringLiteral(" where CL_NOME = 'A'"), de + QStringLiteral(" where CL_NOME = 'A'")},
        {de + QStringLiteral(" where LO.LO_CODIGO in (select LG_LOCACAO from LOCACOESGRUPOS)"),
         de + QStringLiteral(" where LO.LO_CODIGO in (select LG_LOCACAO from LOCACOESGRUPOS)")},
        {QStringLiteral(" from LOCACOES LO left outer join BANCOS on BN_CODIGO = LO.LO_BANCO"),
         QStringLiteral(" from LOCACOES LO left outer join BANCOS on BN_CODIGO = LO.LO_BANCO")},
    };
    // The texts are compared character by character, spaces included, so the single space left
    // after "LOCACOES LO" is part of the expected result.
    for (const auto &c : casos)
        EXPECT_EQ(SemJuncoesNaoUsadas(c.texto), c.esperado) << c.texto.toStdString();
}

// The frames as the listings filter them read the same codes without the
// joins their conditions leave unread.
TEST_F(DMReportTest, QuadrosSemJuncoesLeemOsMesmosCodigos)
{
    contrato();
    // Two guarantors make the FL join return contract 1 twice. The shortened text may lack that
    // join and return it once, so the helper below selects distinct codes to make the two
    // comparable.
    executar(QStringLiteral("insert into FIADLOC (FL_LOCACAO, FL_FIADOR) values (1, 1)"));
    executar(QStringLiteral("insert into FIADLOC (FL_LOCACAO, FL_FIADOR) values (1, 2)"));
    const auto codigos = [&](const QString &de) {
        SqlQuery q(m.db());
        q.setSql(QStringLiteral("select distinct LO.LO_CODIGO") + de);
        q.open();
        QList<int> lidos;
        for (; !q.eof(); q.next())
            lidos << q.value(0).toInt();
        return lidos;
    };
    // Each condition reads a different alias, so a different set of joins has to survive. The last
    // one names an owner who does not exist: both texts must then find nothing, which would fail
    // if the owner's join were dropped along with its condition.
    for (const char *condicao : {"LO.LO_CODIGO = 1", "FL.FL_FIADOR = 2", "CL2.CL_NOME = 'DONO'", "CL2.CL_NOME = 'OUTRO'"}) {
        const QString quadro = ControleCadastro::ComCondicao(SqlQuadroLocacoes(), QString::fromLatin1(condicao));
        // The frame's own column list is cut off here, because the helper puts its own select in
        // front of the remaining text.
        const QString de = quadro.mid(quadro.indexOf(QStringLiteral(" from LOCACOES LO")));
        // The text must really get shorter; otherwise the next check would compare a query with
        // itself.
        EXPECT_LT(SemJuncoesNaoUsadas(de).size(), de.size()) << condicao;
        EXPECT_EQ(codigos(SemJuncoesNaoUsadas(de)), codigos(de)) << condicao;
    }
}
