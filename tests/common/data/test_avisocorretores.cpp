// The brokers' notice of a new property that may suit their prospects.
#include "DataModuloTeste.h"
#include "common/data/AvisoCorretores.h"

#include <gtest/gtest.h>

namespace avisocorretores_teste {

// Fixture with one property, three brokers and seven prospects. The links in INTERESSADOCORRETORES
// give prospects 1 to 5 to broker 1, prospect 6 to broker 2 and prospect 7 to broker 3. Each test
// gets the data afresh, so it may change rows freely.
class AvisoCorretoresTest : public ::testing::Test
{
protected:
    AvisoCorretoresTest()
    {
        // The statements hold accented text, hence the conversion from UTF-8 below. A doubled
        // apostrophe is SQL's way to write one, so D''ÁVILA is stored as D'ÁVILA.
        for (const char *sql : {
                 "update CONFIGURACOES set CF_NOMEIMOB = 'IMOB SOL'",
                 "insert into BAIRROS (BA_CODIGO, BA_NOME) values (1, 'CENTRO')",
                 "insert into CORRETOR (CO_CODIGO, CO_NOME, CO_EMAIL) values (1, 'ANA', 'ana@imob.com')",
                 "insert into CORRETOR (CO_CODIGO, CO_NOME, CO_EMAIL) values (2, 'BRUNO', ' ')",
                 "insert into CORRETOR (CO_CODIGO, CO_NOME, CO_EMAIL) values (3, 'CAIO D''ÁVILA', 'caio@imob.com')",
                 // An apartment of 2 bedrooms asked 300 000,90 for sale and 1 500 for rent.
                 "insert into IMOVEIS (IM_CODIGO, IM_TIPO, IM_ENDERECO, IM_BAIRRO, IM_QUANTQUARTOS, IM_VALORESPVENDA, "
                 "IM_VALORESPLOCACAO, IM_OFERTA_VENDA, IM_OFERTA_LOCACAO) values (50, 'AP', 'RUA A, 10', 1, 2, 300000.90, 1500, 'S', 'S')",
                 // Buyer in range, bedrooms not given; tenant in range with 2 bedrooms.
                 "insert into INTERESSADOS (IN_CODIGO, IN_NOME, IN_ENDERECO, IN_EMAIL, IN_FONE, IN_CELULAR, IN_TIPO_AP, IN_TIPO_INTERESSE, "
                 "IN_VALOR_MIN, IN_VALOR_MAX) values (1, 'JOAO', 'RUA B', 'joao@x.com', '4133334444', '41 99998888', 'S', 'V', 300000, 300000)",
                 "insert into INTERESSADOS (IN_CODIGO, IN_NOME, IN_ENDERECO, IN_EMAIL, IN_FONE, IN_CELULAR, IN_TIPO_AP, IN_TIPO_INTERESSE, "
                 "IN_VALOR_MIN, IN_VALOR_MAX, IN_QUANT_QUARTOS) values (2, 'MARIA', 'RUA C', 'maria@x.com', '4133335555', '41999997777', "
                 "'S', 'L', 1000, 2000, 2)",
                 // Price above, another type, other bedrooms: left out.
                 "insert into INTERESSADOS (IN_CODIGO, IN_NOME, IN_TIPO_AP, IN_TIPO_INTERESSE, IN_VALOR_MIN, IN_VALOR_MAX) "
                 "values (3, 'CARO', 'S', 'V', 400000, 500000)",
                 "insert into INTERESSADOS (IN_CODIGO, IN_NOME, IN_TIPO_CR, IN_TIPO_INTERESSE, IN_VALOR_MIN, IN_VALOR_MAX) "
                 "values (4, 'CASA', 'S', 'V', 0, 999999)",
                 "insert into INTERESSADOS (IN_CODIGO, IN_NOME, IN_TIPO_AP, IN_TIPO_INTERESSE, IN_VALOR_MIN, IN_VALOR_MAX, "
                 "IN_QUANT_QUARTOS) values (5, 'GRANDE', 'S', 'L', 0, 9999, 3)",
                 "insert into INTERESSADOS (IN_CODIGO, IN_NOME, IN_TIPO_AP, IN_TIPO_INTERESSE, IN_VALOR_MIN, IN_VALOR_MAX) "
                 "values (6, 'SEM EMAIL', 'S', 'V', 0, 999999)",
                 "insert into INTERESSADOS (IN_CODIGO, IN_NOME, IN_TIPO_AP, IN_TIPO_INTERESSE, IN_VALOR_MIN, IN_VALOR_MAX) "
                 "values (7, 'O''NEIL 100%', 'S', 'L', 1500, 1500)",
                 "insert into INTERESSADOCORRETORES (IC_INTERESSADO, IC_CORRETOR) values (2, 1)",
                 "insert into INTERESSADOCORRETORES (IC_INTERESSADO, IC_CORRETOR) values (1, 1)",
                 "insert into INTERESSADOCORRETORES (IC_INTERESSADO, IC_CORRETOR) values (3, 1)",
                 "insert into INTERESSADOCORRETORES (IC_INTERESSADO, IC_CORRETOR) values (4, 1)",
                 "insert into INTERESSADOCORRETORES (IC_INTERESSADO, IC_CORRETOR) values (5, 1)",
                 "insert into INTERESSADOCORRETORES (IC_INTERESSADO, IC_CORRETOR) values (6, 2)",
                 "insert into INTERESSADOCORRETORES (IC_INTERESSADO, IC_CORRETOR) values (7, 3)",
                 "insert into CENTRALEMAIL (CE_CODIGO, CE_ENVIADO) values (8, 'S')",
             })
            m.executar(QString::fromUtf8(sql));
    }

    // Built before the constructor body runs, which already needs it to execute the statements.
    // Google Test makes a new fixture object for each test, so nothing carries over.
    DataModuloTeste m;
};

// Builds the whole message expected for one broker. Only the broker's name and the list vary;
// company, code, address and district are those seeded for property 50. Lines end in a bare \r,
// and each entry of the list brings its own leading \r\r.
QString Mensagem(const QString &corretor, const QString &lista)
{
    return QStringLiteral("Olá ") + corretor + QStringLiteral(",\rFoi incluído no sistema da empresa IMOB SOL o imóvel com código 50, "
                                                             "localizado no endereço RUA A, 10, bairro CENTRO.\r\r\r"
                                                             "Segue abaixo a lista de possíveis clientes interessados: \r")
           + lista + QStringLiteral("\r\r\rEsta é uma mensagem automática do sistema velq livre de Spam.");
}

// Broker 1 is linked to five prospects but only 1 and 2 may be listed: 3 starts at 400000, 4 wants
// another type and 5 wants three bedrooms. Prospect 1 accepts exactly 300000 while the property
// asks 300000.90, so the match must hold despite the cents.
TEST_F(AvisoCorretoresTest, EachBrokerWithAnAddressGetsOneFullMessageListingTheirMatchingProspects)
{
    AvisarCorretoresNovoImovel(m.db(), QStringLiteral("50"));

    SqlQuery q(m.db());
    // The seeded row 8 is left out by the condition; new messages must carry on from it, as 9 and
    // 10.
    q.setSql(QStringLiteral("select CE_CODIGO, CE_CLIENTE, CE_EMAILCLIENTE, CE_TIPO, CE_ENVIADO, CE_ASSUNTO, CE_MENSAGEM, CE_DATAENVIO "
                            "from CENTRALEMAIL where CE_CODIGO > 8 order by CE_CODIGO"));
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.asInteger(QStringLiteral("CE_CODIGO")), 9);
    EXPECT_EQ(q.asString(QStringLiteral("CE_CLIENTE")), QStringLiteral("ANA"));
    EXPECT_EQ(q.asString(QStringLiteral("CE_EMAILCLIENTE")), QStringLiteral("ana@imob.com"));
    EXPECT_EQ(q.asString(QStringLiteral("CE_TIPO")), QStringLiteral("NOVO IMOVEL"));
    EXPECT_EQ(q.asString(QStringLiteral("CE_ENVIADO")), QStringLiteral("N"));
    // A queued message is marked N and has no sending date yet.
    EXPECT_TRUE(q.value(QStringLiteral("CE_DATAENVIO")).isNull());
    EXPECT_EQ(q.asString(QStringLiteral("CE_ASSUNTO")), QStringLiteral("IMOB SOL - Cadastro de Imóvel com Possíveis Interessados"));
    // Prospects come in order of code, although the link of prospect 2 was inserted before that of
    // 1. Phones are laid out by their digits: 4133334444 gives (41)3333-4444, "41 99998888" loses
    // its space and gives (41)9999-8888, and the eleven digits 41999997777 give (41)9 9999-7777.
    EXPECT_EQ(q.asString(QStringLiteral("CE_MENSAGEM")),
              Mensagem(QStringLiteral("ANA"),
                       QStringLiteral("\r\rCódigo do Cliente: 1\rNome: JOAO\rEndereço: RUA B\rEmail: joao@x.com\r"
                                      "Fone: (41)3333-4444\rCelular: (41)9999-8888"
                                      "\r\rCódigo do Cliente: 2\rNome: MARIA\rEndereço: RUA C\rEmail: maria@x.com\r"
                                      "Fone: (41)3333-5555\rCelular: (41)9 9999-7777")));
    q.next();
    ASSERT_FALSE(q.eof()) << "the broker without an e-mail address is skipped, the next still told";
    EXPECT_EQ(q.asInteger(QStringLiteral("CE_CODIGO")), 10);
    EXPECT_EQ(q.asString(QStringLiteral("CE_CLIENTE")), QStringLiteral("CAIO D'ÁVILA"));
    // Prospect 7 has neither address, e-mail nor phones: the labels stay with nothing after them
    // and the phones show the empty mask. The apostrophe and the percent sign in the name must
    // arrive unchanged. The rent of 1500 meets a range of 1500 to 1500, so both limits are
    // inclusive.
    EXPECT_EQ(q.asString(QStringLiteral("CE_MENSAGEM")),
              Mensagem(QStringLiteral("CAIO D'ÁVILA"), QStringLiteral("\r\rCódigo do Cliente: 7\rNome: O'NEIL 100%\rEndereço: \r"
                                                                      "Email: \rFone: (__)____-____\rCelular: (__)____-____")));
    // Broker 2, whose address is a single space, must have no row at all, so the queue ends here.
    q.next();
    EXPECT_TRUE(q.eof());
}

// Runs the notice for each combination of offers, comparing just the codes listed, then for two
// properties that must queue nothing.
TEST_F(AvisoCorretoresTest, TheOfferDecidesWhichInterestCountsAndNoMatchQueuesNothing)
{
    // With sale alone only buyers 1 and 6 count, with rent alone only tenants 2 and 7. With
    // neither offer both kinds count and the price is not compared: prospect 3, whose range starts
    // at 400000, is then listed, while 4 and 5 stay out for type and bedrooms.
    const struct
    {
        const char *venda;
        const char *locacao;
        const char *avisados;  // prospects listed, in order
    } casos[] = {
        {"S", "N", "1 6"},
        {"N", "S", "2 7"},
        {"N", "N", "1 2 3 6 7"},
    };
    for (const auto &c : casos) {
        // Empties the queue so that the codes read below come from this case alone. In the first
        // round this also removes the seeded row 8.
        m.executar(QStringLiteral("delete from CENTRALEMAIL"));
        m.executar(QStringLiteral("update IMOVEIS set IM_VALORESPVENDA = 300000, IM_OFERTA_VENDA = '%1', IM_OFERTA_LOCACAO = '%2' "
                                  "where IM_CODIGO = 50")
                       .arg(QString::fromLatin1(c.venda), QString::fromLatin1(c.locacao)));
        // Gives broker 2 an address, otherwise prospect 6 would never appear in a message.
        m.executar(QStringLiteral("update CORRETOR set CO_EMAIL = 'bruno@imob.com' where CO_CODIGO = 2"));
        AvisarCorretoresNovoImovel(m.db(), QStringLiteral("50"));
        SqlQuery q(m.db());
        q.setSql(QStringLiteral("select CE_MENSAGEM from CENTRALEMAIL order by CE_CODIGO"));
        q.open();
        QStringList avisados;
        for (; !q.eof(); q.next()) {
            // Splitting at the label leaves the greeting in part 0, which is why the loop starts
            // at 1. Each further part begins with a code that runs up to the first \r. Codes pile
            // up across messages, so the order is by broker first: 1 2 3, then 6, then 7.
            const QStringList partes = q.value(0).toString().split(QStringLiteral("Código do Cliente: "));
            for (qsizetype i = 1; i < partes.size(); ++i)
                avisados << partes.at(i).section(u'\r', 0, 0);
        }
        EXPECT_EQ(avisados.join(u' '), QString::fromLatin1(c.avisados)) << c.venda << c.locacao;
    }
    m.executar(QStringLiteral("delete from CENTRALEMAIL"));
    // The offers are still N and N from the last case, so price cannot be what excludes anyone;
    // the type GL, which no seeded prospect asks for, is.
    m.executar(QStringLiteral("update IMOVEIS set IM_TIPO = 'GL' where IM_CODIGO = 50"));
    AvisarCorretoresNovoImovel(m.db(), QStringLiteral("50"));
    // Property 51 does not exist; the call must return quietly and queue nothing.
    AvisarCorretoresNovoImovel(m.db(), QStringLiteral("51"));
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from CENTRALEMAIL")).toInt(), 0);
}

} // namespace avisocorretores_teste
