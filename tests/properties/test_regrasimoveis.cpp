// The property registry's rules without a window: the banner, the list
// search, the archive, the prospects that fit a property and the proposals'
// colours, on the embedded database.
#include "DataModuloTeste.h"
#include "GravadorDialogos.h"
#include "properties/RegrasImoveis.h"
#include "properties/UAlteraProprietarioImovel.h"

#include <gtest/gtest.h>

namespace regrasimoveis_teste {

// Checks the property rules by calling them directly, with no window. Some tests run the SQL that
// a rule builds and compare the codes it finds, others let a rule change or inspect rows, and the
// rest only compare returned values. The fixture supplies the database, the seeds and the two
// helpers; gtest builds a new one for each test, so rows don't carry over. Rules that need no
// database are tested under a separate suite name without the fixture. Most tests walk a table of
// cases, so a new rule usually means a new row.
class RegrasImoveis : public ::testing::Test
{
protected:
    RegrasImoveis()
    {
        // The doubled quote is SQL escaping, so the stored name is José D'Ávila. Agency 7 is the
        // one the search test selects.
        for (const char *sql : {
                 "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (1, 'Curitiba', 'PR')",
                 "insert into BAIRROS (BA_CODIGO, BA_NOME, BA_CIDADE) values (1, 'Centro', 1)",
                 "insert into AGENCIA (AC_CODIGO, AC_NOME, AC_SIGLA) values (7, 'Batel', 'BT')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (1, 'José D''Ávila')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (2, 'Maria Souza')",
             })
            m.executar(QString::fromUtf8(sql));
    }

    void imovel(int codigo, const QString &endereco, int dono = 2, const QString &extra = {}, const QString &valores = {})
    {
        SqlQuery q(m.db());
        // The extra columns and values are pasted in after IM_EXCLUIDO, so each text begins with a
        // comma and both have the same number of items. The owner defaults to client 2, which
        // keeps a search for client 1's name down to the rows that ask for that owner.
        q.setSql(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_EXCLUIDO%1) values (:C, :E, :D, 'N'%2)")
                     .arg(extra, valores));
        q.setParam(QStringLiteral("C"), codigo);
        q.setParam(QStringLiteral("E"), endereco);
        q.setParam(QStringLiteral("D"), dono);
        q.execSql();
    }

    // Builds the search on the registry dataset's own statement, runs it and returns the codes in
    // the order the query gave them. Callers compare whole lists, so order counts as well as
    // content.
    QList<int> pesquisar(const QString &texto, int itemAgencia = 0, const QString &agencia = {}, const QString &ordem = {})
    {
        // The ordering is added before the conditions are built in, so MontarPesquisaImoveis
        // receives a statement that already ends in "order by" and has to place its conditions
        // ahead of it.
        const ConsultaMontada c = MontarPesquisaImoveis(m.dm.cds_imoveis.dst().sql() + ordem, itemAgencia, agencia, texto);
        SqlQuery q(m.db());
        q.setSql(c.sql);
        // The builder returns its values apart from the SQL, and each one has to be bound by name
        // before the query opens.
        for (const auto &[nome, valor] : c.parametros)
            q.setParam(nome, valor);
        q.open();
        QList<int> codigos;
        for (; !q.eof(); q.next())
            codigos << q.value(QStringLiteral("IM_CODIGO")).toInt();
        return codigos;
    }

    DataModuloTeste m;
};

} // namespace regrasimoveis_teste
using namespace regrasimoveis_teste;

TEST_F(RegrasImoveis, FaixaPeloEstadoDeOutraAgenciaESituacaoPropria)
{
    struct Caso
    {
        const char *estado, *status, *texto;
        QRgb cor;
        bool centralizada, ocupante;
        const char *rotuloOcupante;
    };
    // The property's own status wins over the state letter: O with LOCADO is a blue, centred
    // "Imóvel Locado", while O with DISPONÍVEL is the red banner of another agency, not centred
    // and with an occupant. A reservation follows the same split: R with no status belongs to
    // another agency, D with RESERVADO is the agency's own.
    const Caso casos[] = {
        {"O", "DISPONÍVEL", "Imóvel Ocupado  (Extra Imobiliária)", qRgb(255, 0, 0), false, true, "Ocupante:"},
        {"O", "LOCADO", "Imóvel Locado", qRgb(0, 0, 255), true, false, ""},
        {"R", "", "Imóvel Reservado  (Extra Imobiliária)", qRgb(255, 0, 0), false, true, "Reservado por:"},
        {"D", "RESERVADO", "Imóvel Reservado", qRgb(255, 0, 0), true, false, ""},
        {"V", "VENDIDO", "Imóvel Vendido", qRgb(0, 128, 0), true, false, ""},
    };
    for (const Caso &c : casos) {
        // The last argument is the word for the property that opens the banner text.
        const FaixaImovel f = FaixaDoImovel(QString::fromLatin1(c.estado), QString::fromUtf8(c.status), QStringLiteral("Imóvel"));
        EXPECT_TRUE(f.visivel) << c.estado << c.status;
        EXPECT_EQ(f.texto, QString::fromUtf8(c.texto));
        EXPECT_EQ(f.cor.rgb(), c.cor) << c.texto;
        EXPECT_EQ(f.centralizada, c.centralizada) << c.texto;
        EXPECT_EQ(f.ocupante, c.ocupante) << c.texto;
        // The label is compared only where an occupant is expected; the empty label in the other
        // rows is a filler and is not checked.
        if (c.ocupante) {
            EXPECT_EQ(f.rotuloOcupante, QString::fromUtf8(c.rotuloOcupante));
        }
    }
    // Available by both letter and status means no banner at all.
    EXPECT_FALSE(FaixaDoImovel(QStringLiteral("D"), QStringLiteral("DISPONÍVEL"), QStringLiteral("Imóvel")).visivel);
}

TEST_F(RegrasImoveis, PesquisaPorCodigoPlacaEnderecoProprietarioEAgencia)
{
    // The rows are made to collide: 123 is the code of one property, the sale plate of 5, the
    // rental plate of 6 and part of the address of 8.
    imovel(123, QStringLiteral("Rua das Flôres, 10"));
    imovel(5, QStringLiteral("Av. Brasil"), 2, QStringLiteral(", IM_PLACAVENDE_NUMERO"), QStringLiteral(", '123'"));
    imovel(6, QStringLiteral("Rua B"), 2, QStringLiteral(", IM_PLACAALUGA_NUMERO, IM_AGENCIA"), QStringLiteral(", '123', 7"));
    imovel(7, QStringLiteral("Rua 100% Verde"), 1);
    imovel(8, QStringLiteral("Rua 123456789012"), 2, QStringLiteral(", IM_AGENCIA"), QStringLiteral(", 7"));
    imovel(9, QStringLiteral("Rua das Flores"));
    // Property 9 would match "rua das flores" exactly, so its absence from the results shows that
    // archived rows are left out.
    m.executar(QStringLiteral("update IMOVEIS set IM_EXCLUIDO = 'S' where IM_CODIGO = 9"));

    struct Caso
    {
        const char *texto;
        int item;
        QList<int> esperados;
    };
    // "123" finds a code and two plates but not address 8, so a short number is not searched in
    // addresses. "123456789012" is above the 32-bit limit of 2147483647 and does find that
    // address. Accents and case don't matter: "rua das flores" finds "Rua das Flôres". "%" and "_"
    // are plain characters, so "%" finds only "100%" and "_" finds nothing. Item 1 keeps rows
    // without an agency, item 2 those of the given agency, and item 0 ignores it.
    const Caso casos[] = {
        {"123", 0, {5, 6, 123}},
        {"rua das flores", 0, {123}},
        {"d'ávila", 0, {7}},
        {"%", 0, {7}},
        {"_", 0, {}},
        {"123456789012", 0, {8}},
        {"", 1, {5, 7, 123}},
        {"", 2, {6, 8}},
        {"123", 2, {6}},
    };
    // The agency arrives as code and name in one text, and the rows expected for item 2 are those
    // with IM_AGENCIA 7.
    for (const Caso &c : casos)
        EXPECT_EQ(pesquisar(QString::fromUtf8(c.texto), c.item, QStringLiteral("7  -  Batel")), c.esperados) << c.texto << c.item;

    // A base statement that orders keeps its order, the conditions going
    // before it.
    const QString ordem = QStringLiteral(" order by IM.IM_ENDERECO desc");
    // Descending by address, "Rua das Flôres" comes before "Rua B", then "Rua 1234..." and "Rua
    // 100%...", which gives 123, 6, 8, 7. That differs from code order, so a lost ordering would
    // fail here.
    for (const Caso &c : {Caso{"rua", 0, {123, 6, 8, 7}}, Caso{"", 2, {6, 8}}, Caso{"123", 2, {6}}})
        EXPECT_EQ(pesquisar(QString::fromUtf8(c.texto), c.item, QStringLiteral("7  -  Batel"), ordem), c.esperados) << c.texto << c.item;
}

TEST_F(RegrasImoveis, ArquivamentoRecusadoPorContratoNaoArquivadoOuVenda)
{
    struct Caso
    {
        const char *sql;
        bool recusado;
        const char *mensagem;
    };
    // A contract blocks archiving even after its end date, and a null LO_EXCLUIDA counts as not
    // archived. Only 'S' lets the property go. Any sale row blocks it too.
    const Caso casos[] = {
        {"insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_EXCLUIDA) values (1, 10, 'N')", true, "uma locação"},
        {"insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_EXCLUIDA, LO_DATAFIMLOCACAO) values (1, 10, 'N', '2024-01-31')", true,
         "uma locação"},
        {"insert into LOCACOES (LO_CODIGO, LO_IMOVEL) values (1, 10)", true, "uma locação"},
        {"insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_EXCLUIDA) values (1, 10, 'S')", false, ""},
        {"insert into VENDAS (VE_CODIGO, VE_IMOVEL) values (1, 10)", true, "uma venda"},
    };
    imovel(10, QStringLiteral("Rua A"));
    for (const Caso &c : casos) {
        // Both tables are emptied for each case because the rows reuse code 1 and a contract left
        // over would hide the result of the next case.
        m.executar(QStringLiteral("delete from LOCACOES"));
        m.executar(QStringLiteral("delete from VENDAS"));
        m.executar(QString::fromLatin1(c.sql));
        // The word passed last is the one that ends the message, "para este Imóvel."
        const QString impedimento = ImpedimentoArquivamento(m.db(), 10, QStringLiteral("Imóvel"));
        EXPECT_EQ(!impedimento.isEmpty(), c.recusado) << c.sql;
        if (c.recusado) {
            EXPECT_EQ(impedimento, QStringLiteral("Registro não pode ser excluído. Existe ") + QString::fromUtf8(c.mensagem)
                                       + QStringLiteral(" para este Imóvel."));
        }
    }
    // Only a running contract that is not archived makes the property rented.
    m.executar(QStringLiteral("delete from VENDAS"));
    // LO_EXCLUIDA is left null again and still counts as running. Once the end date is set the
    // property is no longer rented, although the same contract would still block archiving.
    m.executar(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL) values (2, 10)"));
    EXPECT_TRUE(PossuiLocacaoAtiva(m.db(), 10));
    m.executar(QStringLiteral("update LOCACOES set LO_DATAFIMLOCACAO = '2024-01-31'"));
    EXPECT_FALSE(PossuiLocacaoAtiva(m.db(), 10));
}

TEST_F(RegrasImoveis, ArquivarGuardaOMotivoSemEspacosERetiraDoSiteSoOQuePublicado)
{
    struct Caso
    {
        const char *site, *creci, *siteDepois, *creciDepois;
    };
    const Caso casos[] = {{"P", "A", "E", "E"}, {"A", "N", "E", "N"}, {"N", "I", "N", "I"}, {"I", "P", "I", "E"}};
    int codigo = 20;
    for (const Caso &c : casos) {
        imovel(codigo, QStringLiteral("Rua X"), 2, QStringLiteral(", IM_SITESITUACAO, IM_PORTALCRECISPSITUACAO"),
               QStringLiteral(", '%1', '%2'").arg(QLatin1String(c.site), QLatin1String(c.creci)));
        // The current states are passed in as arguments and match those just inserted. The reason
        // has outer spaces and an apostrophe: the spaces must go and the apostrophe must reach the
        // column intact.
        ArquivarImovel(m.db(), codigo, QStringLiteral("  Vendido pelo D'Ávila  "), QStringLiteral("ana"), QDate(2026, 3, 4),
                       QString::fromLatin1(c.site), QString::fromLatin1(c.creci));
        SqlQuery q(m.db());
        q.setSql(QStringLiteral("select * from IMOVEIS where IM_CODIGO = :C"));
        q.setParam(QStringLiteral("C"), codigo);
        q.open();
        EXPECT_EQ(q.asString(QStringLiteral("IM_EXCLUIDO")), "S");
        EXPECT_EQ(q.asString(QStringLiteral("IM_EXCLUSAOMOTIVO")), QStringLiteral("Vendido pelo D'Ávila"));
        EXPECT_EQ(q.asString(QStringLiteral("IM_EXCLUSAOUSUARIO")), "ana");
        EXPECT_EQ(q.asDate(QStringLiteral("IM_EXCLUSAODATA")), QDate(2026, 3, 4));
        EXPECT_EQ(q.asString(QStringLiteral("IM_SITESITUACAO")), QLatin1String(c.siteDepois)) << c.site;
        EXPECT_EQ(q.asString(QStringLiteral("IM_PORTALCRECISPSITUACAO")), QLatin1String(c.creciDepois)) << c.creci;
        // Every case gets its own row, since the one before is already archived.
        ++codigo;
    }
}

TEST_F(RegrasImoveis, InteressadosCompativeisPorTipoOfertaFaixaEQuartos)
{
    for (const char *sql : {
             // 1 rents an apartment 1000–1500, any bedrooms; 2 rents 1600–2000;
             // 3 buys an apartment 999.50–2000; 4 rents a house; 5 wants 3 bedrooms.
             "insert into INTERESSADOS (IN_CODIGO, IN_TIPO_AP, IN_TIPO_INTERESSE, IN_VALOR_MIN, IN_VALOR_MAX) values (1, 'S', 'L', 1000, 1500)",
             "insert into INTERESSADOS (IN_CODIGO, IN_TIPO_AP, IN_TIPO_INTERESSE, IN_VALOR_MIN, IN_VALOR_MAX) values (2, 'S', 'L', 1600, 2000)",
             "insert into INTERESSADOS (IN_CODIGO, IN_TIPO_AP, IN_TIPO_INTERESSE, IN_VALOR_MIN, IN_VALOR_MAX) values (3, 'S', 'V', 999.50, 2000)",
             "insert into INTERESSADOS (IN_CODIGO, IN_TIPO_CR, IN_TIPO_INTERESSE, IN_VALOR_MIN, IN_VALOR_MAX) values (4, 'S', 'L', 0, 5000)",
             "insert into INTERESSADOS (IN_CODIGO, IN_TIPO_AP, IN_TIPO_INTERESSE, IN_VALOR_MIN, IN_VALOR_MAX, IN_QUANT_QUARTOS) "
             "values (5, 'S', 'L', 1000, 1500, 3)",
         })
        m.executar(QString::fromLatin1(sql));
    struct Caso
    {
        // The profile is filled by position: type, for sale, for rent, sale value, rental value
        // and bedrooms.
        PerfilImovel imovel;
        QList<int> esperados;
    };
    // The parsed result is dereferenced without a check, so the text has to be a valid amount with
    // a dot for the cents.
    const auto valor = [](const char *t) { return *Currency::parseSql(QString::fromLatin1(t)); };
    // Amounts are compared without their cents: 1500.75 counts as 1500 and fits prospect 1, while
    // 999.99 counts as 999 and misses the minimum of 999.50. Each value is held against its own
    // kind of interest, so a sale at 1800 does not reach prospect 2, who rents up to 2000.
    // Prospect 5 needs 3 bedrooms and is left out when there are 2 or the number is unknown. With
    // neither offer set, type and bedrooms alone decide. An unknown or empty type finds nobody.
    const Caso casos[] = {
        {{QStringLiteral("AP"), false, true, {}, valor("1500.75"), 2}, {1}},
        {{QStringLiteral("AP"), true, false, valor("999.99"), {}, 2}, {}},
        {{QStringLiteral("AP"), true, false, valor("1000"), {}, 2}, {3}},
        {{QStringLiteral("AP"), true, true, valor("1800"), valor("1200"), std::nullopt}, {1, 3}},
        {{QStringLiteral("AP"), false, false, {}, {}, 3}, {1, 2, 3, 5}},
        {{QStringLiteral("XX"), false, true, {}, valor("1200"), 2}, {}},
        {{QString(), false, true, {}, valor("1200"), 2}, {}},
    };
    for (const Caso &c : casos) {
        const ConsultaMontada consulta = MontarInteressadosCompativeis(c.imovel);
        SqlQuery q(m.db());
        // The ordering is pasted onto the end, so the built statement must name the prospects'
        // table "it" and carry no "order by" of its own.
        q.setSql(consulta.sql + QStringLiteral(" order by it.IN_CODIGO"));
        for (const auto &[nome, v] : consulta.parametros)
            q.setParam(nome, v);
        q.open();
        QList<int> achados;
        for (; !q.eof(); q.next())
            achados << q.value(QStringLiteral("IN_CODIGO")).toInt();
        EXPECT_EQ(achados, c.esperados) << consulta.sql.toStdString();
    }
}

TEST_F(RegrasImoveis, CorDaPropostaPorExclusaoEValidades)
{
    // The day is passed to the rule, so the result does not depend on the clock.
    const QDate hoje(2026, 5, 10);
    const QDate ontem = hoje.addDays(-1);
    struct Caso
    {
        const char *excluido;
        QDate validade;
        QDate contraproposta;
        QColor cor;
    };
    // Exclusion is decided first: "S" is red even with both dates valid. Otherwise one date that
    // has not passed is enough for blue, and today still counts as valid. A missing date never
    // counts, so two missing dates give black. An empty flag is treated as not excluded.
    const Caso casos[] = {
        {"S", hoje, hoje, Qt::red},
        {"N", ontem, ontem, Qt::black},
        {"N", {}, {}, Qt::black},
        {"N", ontem, hoje, Qt::blue},  // the counter-proposal is still valid
        {"N", hoje, {}, Qt::blue},
        {"", hoje.addDays(3), ontem, Qt::blue},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(CorDaProposta(QString::fromLatin1(c.excluido), c.validade, c.contraproposta, hoje), c.cor)
            << c.excluido << c.validade.toString().toStdString() << c.contraproposta.toString().toStdString();
}

// The sales instalments' reading and its retries, by which steps fail.
TEST(RegrasImoveisSemBanco, ParcelasDaVendaComSuasNovasTentativas)
{
    // The four flags say which step throws, in the order the steps are tried. temConta says
    // whether reading by the account may be tried at all.
    struct Caso
    {
        const char *nome;
        bool falhaVenda, falhaReabrir, falhaConta, falhaReabrirDepois, temConta;
        ResultadoParcelas resultado;
        QStringList passos;
    };
    // The order is read by sale, reopen, read by account, reopen again, stopping at the first step
    // that works. A reopening that succeeds ends the attempts too, with Reaberta or
    // ReabertaAposConta telling which one it was. Without an account the run ends after two steps.
    const Caso casos[] = {
        {"lidas pela venda", false, false, false, false, true, ResultadoParcelas::Lidas, {"venda"}},
        {"venda falha, lista reaberta", true, false, false, false, true, ResultadoParcelas::Reaberta, {"venda", "reabrir"}},
        {"reabrir falha, lidas pela conta", true, true, false, false, true, ResultadoParcelas::LidasPelaConta,
         {"venda", "reabrir", "conta"}},
        {"conta falha, lista reaberta", true, true, true, false, true, ResultadoParcelas::ReabertaAposConta,
         {"venda", "reabrir", "conta", "reabrir"}},
        {"tudo falha", true, true, true, true, true, ResultadoParcelas::Falhou, {"venda", "reabrir", "conta", "reabrir"}},
        {"sem conta não tenta por ela", true, true, false, false, false, ResultadoParcelas::Falhou, {"venda", "reabrir"}},
    };
    for (const Caso &c : casos) {
        QStringList passos;
        int reaberturas = 0;
        const ResultadoParcelas r = LerParcelasDaVenda(
            [&](LeituraParcelas por) {
                const bool conta = por == LeituraParcelas::PelaConta;
                // The step is noted before it may throw, so failed attempts also appear in the
                // list that is compared.
                passos << (conta ? QStringLiteral("conta") : QStringLiteral("venda"));
                if (conta ? c.falhaConta : c.falhaVenda)
                    throw std::runtime_error("falhou");
            },
            [&] {
                passos << QStringLiteral("reabrir");
                // The counter is tested before it goes up: the first reopening sees 0 and uses
                // falhaReabrir, the second sees 1 and uses falhaReabrirDepois.
                if (reaberturas++ == 0 ? c.falhaReabrir : c.falhaReabrirDepois)
                    throw std::runtime_error("falhou");
            },
            c.temConta);
        EXPECT_EQ(r, c.resultado) << c.nome;
        EXPECT_EQ(passos, c.passos) << c.nome;
    }
}

TEST(RegrasImoveisSemBanco, SiteDoImovelPorSituacaoEConfiguracao)
{
    EXPECT_TRUE(SitePublicadoDisponivel(QStringLiteral("P"), QStringLiteral("ftp.x")));
    EXPECT_TRUE(SitePublicadoDisponivel(QStringLiteral("A"), QStringLiteral("ftp.x")));
    // An empty state counts as published; of the states tried here only N is refused. A second
    // argument of nothing but spaces refuses even P.
    EXPECT_TRUE(SitePublicadoDisponivel(QString(), QStringLiteral("ftp.x")));
    EXPECT_FALSE(SitePublicadoDisponivel(QStringLiteral("N"), QStringLiteral("ftp.x")));
    EXPECT_FALSE(SitePublicadoDisponivel(QStringLiteral("P"), QStringLiteral("   ")));
    // The address loses its outer spaces and the code stays text, so the leading zeros of 0042
    // survive.
    EXPECT_EQ(EnderecoImovelNoSite(QStringLiteral(" https://a.com.br "), QStringLiteral("0042")),
              QStringLiteral("https://a.com.br/list.php?codigo=0042"));
    // A blank address gives an empty result rather than a path with no site in front.
    EXPECT_EQ(EnderecoImovelNoSite(QStringLiteral("  "), QStringLiteral("0042")), QString());
}

// What each step of the owner-change wizard shows.
TEST(RegrasImoveisSemBanco, PassosDaAlteracaoDeProprietario)
{
    using P = PassoAlteracaoProprietario;
    struct Caso
    {
        P passo;
        bool p1, p2, p3, p4, painel, retorno, encerrar, clonar;
        const char *legenda;
    };
    // Exactly one of the four steps is current in each row. The owners' panel belongs to the
    // second step, going back and cloning to the third, and closing to the first two. The caption
    // changes to "CONCLUÍDO" from the cloning step on.
    const Caso casos[] = {
        {P::Encerrar, true, false, false, false, false, false, true, false, "PASSO 2"},
        {P::Proprietarios, false, true, false, false, true, false, true, false, "PASSO 2"},
        {P::Clonar, false, false, true, false, false, true, false, true, "PASSO 2 CONCLUÍDO"},
        {P::Concluido, false, false, false, true, false, false, false, false, "PASSO 2 CONCLUÍDO"},
    };
    for (const Caso &c : casos) {
        const AparenciaPasso a = AparenciaDoPasso(c.passo);
        // Eight flags are compared at once, so both tuples must list them in the same order. The
        // step's number is printed because the enum has no text of its own here.
        EXPECT_EQ(std::tuple(a.passo1Atual, a.passo2Atual, a.passo3Atual, a.passo4Atual, a.painelPasso2, a.retorno, a.encerrar, a.clonar),
                  std::tuple(c.p1, c.p2, c.p3, c.p4, c.painel, c.retorno, c.encerrar, c.clonar))
            << static_cast<int>(c.passo);
        // Compares the characters of two C strings; EXPECT_EQ would compare their addresses.
        EXPECT_STREQ(a.legendaPasso2, c.legenda);
    }
}
