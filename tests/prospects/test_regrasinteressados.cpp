// The prospect rules on a real database: agencies rebuilt from the brokers
// and the agency condition that finds whole codes only, the attendance
// period on its boundary day, the attendance numbers, the next attendance's
// date, the duplicate look-up and the matching properties.
#include "DataModuloTeste.h"
#include "RelogioTeste.h"
#include "prospects/OperacoesInteressados.h"
#include "prospects/RegrasInteressados.h"

#include <gtest/gtest.h>

namespace regras_interessados_teste {

// Every test runs on a new fixture object, so the constructor seeds the same agencies, brokers and
// prospects before each one, and each test then adds the links, attendances or properties it
// needs. The expected lists name every row found, so a prospect added to the seed can change the
// results of several tests at once.
class RegrasInteressadosTest : public ::testing::Test
{
protected:
    RegrasInteressadosTest()
    {
        // Codes 1 and 11, and 4 and 40, share leading digits on purpose: a search by plain text
        // containment would mix them up. Broker 5 has no agency. Prospects 2 and 5 get their
        // agency text directly, without broker links, while 3 has an empty text and 4 is given
        // none. The doubled quote in D''ÁVILA is SQL's escape and is stored as a single one.
        for (const char *sql : {
                 "insert into AGENCIA (AC_CODIGO, AC_NOME) values (1, 'CENTRO')",
                 "insert into AGENCIA (AC_CODIGO, AC_NOME) values (4, 'NORTE')",
                 "insert into AGENCIA (AC_CODIGO, AC_NOME) values (11, 'ONZE')",
                 "insert into AGENCIA (AC_CODIGO, AC_NOME) values (40, 'QUARENTA')",
                 "insert into CORRETOR (CO_CODIGO, CO_NOME, CO_CODAGENCIA) values (1, 'Ana', 1)",
                 "insert into CORRETOR (CO_CODIGO, CO_NOME, CO_CODAGENCIA) values (2, 'Bia', 1)",
                 "insert into CORRETOR (CO_CODIGO, CO_NOME, CO_CODAGENCIA) values (3, 'Caio', 4)",
                 "insert into CORRETOR (CO_CODIGO, CO_NOME) values (5, 'Sem Agência')",
                 "insert into INTERESSADOS (IN_CODIGO, IN_NOME, IN_EXCLUIDO, IN_EMAIL) values (1, 'JOÃO D''ÁVILA', 'N', 'joao@x.com')",
                 "insert into INTERESSADOS (IN_CODIGO, IN_NOME, IN_EXCLUIDO, IN_AGENCIA) values (2, 'Onze', 'N', '11;')",
                 "insert into INTERESSADOS (IN_CODIGO, IN_NOME, IN_EXCLUIDO, IN_AGENCIA) values (3, 'Vazio', 'N', '')",
                 "insert into INTERESSADOS (IN_CODIGO, IN_NOME, IN_EXCLUIDO) values (4, 'Nulo', 'N')",
                 "insert into INTERESSADOS (IN_CODIGO, IN_NOME, IN_EXCLUIDO, IN_AGENCIA) values (5, 'Quarenta', 'N', '40;')",
             })
            m.executar(QString::fromUtf8(sql));
    }

    QString ler(const QString &sql) const { return m.ler(sql).toString(); }
    QSqlDatabase db() const { return m.db(); }

    // The codes the general list holds under an agency item.
    QString listadosSob(int item, const QVariant &codigo) const
    {
        // The item is a position in the agency choice: 0 filters nothing, 1 asks for prospects
        // without an agency, and from 2 on the agency comes from the code, not from the position.
        const CondicaoAgencia c = CondicaoAgenciaInteressados(item, codigo, QStringLiteral("x"));
        SqlQuery q(db());
        // The base query must already end inside a where clause, since the condition is joined
        // with "and"; an empty condition has to leave that word out too. The order makes the
        // joined codes comparable as one text.
        q.setSql(SqlListaInteressados() + (c.condicao.isEmpty() ? QString() : QStringLiteral(" and ") + c.condicao)
                 + QStringLiteral(" order by IR.IN_CODIGO"));
        // Names and values travel with the condition and are set after the SQL text and before
        // opening.
        for (const auto &[nome, valor] : c.parametros)
            q.setParam(nome, valor);
        q.open();
        QStringList codigos;
        // With no rows the loop never runs and the result is an empty text, which the tests use to
        // mean "nothing found".
        for (; !q.eof(); q.next())
            codigos << q.value(QStringLiteral("IN_CODIGO")).toString();
        return codigos.join(u',');
    }

    // Writes the attendance with the number and date given by the test, bypassing the numbering
    // rules, so that those rules can be checked against known rows. The date is text in
    // year-month-day order.
    void atendimento(int interessado, int codigo, const char *data)
    {
        m.executar(QStringLiteral("insert into ATENDIMENTOS (AT_INTERESSADO, AT_CODIGO, AT_DATA) values (%1, %2, '%3')")
                       .arg(interessado)
                       .arg(codigo)
                       .arg(QLatin1String(data)));
    }

    DataModuloTeste m;
    // No test uses this member by name; its presence is what fixes the day returned by
    // Relogio::Hoje(), on which the expected dates rest.
    RelogioTeste relogio{QDate(2025, 5, 20)};
};

} // namespace regras_interessados_teste

using namespace regras_interessados_teste;

TEST_F(RegrasInteressadosTest, AgenciesFollowTheBrokersAndAreFoundAsWholeCodes)
{
    // Brokers 1 and 2 share agency 1, broker 3 brings agency 4 and broker 5 brings none, so four
    // links must give two agency rows and the text "1;4;".
    for (int corretor : {1, 2, 3, 5})
        m.executar(QStringLiteral("insert into INTERESSADOCORRETORES (IC_INTERESSADO, IC_CORRETOR) values (1, %1)").arg(corretor));
    AtualizarAgenciasInteressado(db(), 1);
    EXPECT_EQ(ler(QStringLiteral("select count(*) from INTERESSADOS_AGENCIA where IA_INTERESSADOS = 1")), u"2");
    EXPECT_EQ(ler(QStringLiteral("select IN_AGENCIA from INTERESSADOS where IN_CODIGO = 1")), u"1;4;");

    // Runs after the rebuild, so prospect 1 now holds "1;4;" and no longer counts as having no
    // agency in the next check.
    EXPECT_EQ(listadosSob(0, {}), u"1,2,3,4,5");
    EXPECT_EQ(listadosSob(1, {}), u"3,4");  // SEM AGÊNCIA: null or empty
    EXPECT_EQ(listadosSob(2, 1), u"1");     // never "11;"
    EXPECT_EQ(listadosSob(3, 4), u"1");     // never "40;"
    // The longer codes must still be found by themselves: 40 matches "40;" and, below, 11 matches
    // "11;".
    EXPECT_EQ(listadosSob(4, 40), u"5");
    EXPECT_EQ(listadosSob(5, 11), u"2");

    // With the last broker link gone, the rebuild has to clear both the agency rows and the text,
    // not just skip the prospect.
    m.executar(QStringLiteral("delete from INTERESSADOCORRETORES where IC_INTERESSADO = 1"));
    AtualizarAgenciasInteressado(db(), 1);
    EXPECT_EQ(ler(QStringLiteral("select count(*) from INTERESSADOS_AGENCIA where IA_INTERESSADOS = 1")), u"0");
    EXPECT_EQ(ler(QStringLiteral("select IN_AGENCIA from INTERESSADOS where IN_CODIGO = 1")), u"");

    // Null, blank and repeated codes are dropped, and each code kept is closed by a semicolon, the
    // last one included.
    EXPECT_EQ(TextoAgenciasInteressado({1, QVariant(), 4, 1, QStringLiteral(" ")}), u"1;4;");
}

TEST_F(RegrasInteressadosTest, TheListsFollowTheUserKindAndTheManagerBox)
{
    // Of the four combinations, only a true first flag with a false second one selects the
    // broker's own list; the others give the general list.
    EXPECT_EQ(SqlBaseInteressados(false, false), SqlListaInteressados());
    EXPECT_EQ(SqlBaseInteressados(false, true), SqlListaInteressados());
    EXPECT_EQ(SqlBaseInteressados(true, true), SqlListaInteressados());
    EXPECT_EQ(SqlBaseInteressados(true, false), SqlListaInteressadosCorretor());
    // This is the sole link in the table, so broker 3's list must hold prospect 2 and nothing
    // else.
    m.executar(QStringLiteral("insert into INTERESSADOCORRETORES (IC_INTERESSADO, IC_CORRETOR) values (2, 3)"));
    SqlQuery q(db());
    q.setSql(SqlListaInteressadosCorretor());
    q.setParam(ParametroCorretorInteressados, QStringLiteral("3"));
    q.open();
    // Stops the test here if the result is empty, before a value is read from a row that isn't
    // there.
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.value(QStringLiteral("IN_CODIGO")).toInt(), 2);
    q.next();
    EXPECT_TRUE(q.eof());
}

TEST_F(RegrasInteressadosTest, TheQuickSearchBindsCodeNameAndPhoneDigits)
{
    // One number is stored as bare digits and the other with a space, so the search has to match
    // both forms.
    m.executar(QStringLiteral("update INTERESSADOS set IN_FONE = '1133334444', IN_CELULAR = '11 98765432' where IN_CODIGO = 3"));
    // Digits alone that fit a code are searched as a code: "2" finds prospect 2 and not prospect
    // 3, whose mobile contains a 2. A space turns the same digits into a phone search, which is
    // why "1198765432" finds nothing and "11 98765432" finds prospect 3. The label shows the phone
    // with its separators removed, but keeps a name as typed.
    const struct
    {
        const char *texto;
        const char *codigos;
        const char *rotulo;
    } casos[] = {
        {"2", "2", "Código igual a 2"},
        {"d'ávila", "1", "Nome, Celular ou Fone é igual a d'ávila"},
        {"11 3333 4444", "3", "Nome, Celular ou Fone é igual a 1133334444"},
        {"1198765432", "", "Código igual a 1198765432"},
        {"11 98765432", "3", "Nome, Celular ou Fone é igual a 1198765432"},
        {"100%", "", "Nome, Celular ou Fone é igual a 100%"},
    };
    for (const auto &c : casos) {
        const PesquisaRapida p = PesquisaInteressados(QString::fromUtf8(c.texto));
        SqlQuery q(db());
        q.setSql(SqlListaInteressados() + QStringLiteral(" and ") + p.condicao + QStringLiteral(" order by IR.IN_CODIGO"));
        for (const auto &[nome, valor] : p.parametros)
            q.setParam(nome, valor);
        q.open();
        QStringList codigos;
        for (; !q.eof(); q.next())
            codigos << q.value(QStringLiteral("IN_CODIGO")).toString();
        EXPECT_EQ(codigos.join(u','), QString::fromUtf8(c.codigos)) << c.texto;
        EXPECT_EQ(p.descricao, QString::fromUtf8(c.rotulo));
    }
}

// A name over the phone column's width, a mobile number beyond the key's
// 32 bits and a number that would wrap onto code 1: the quick search and the
// look-up of every prospect find the right rows or none, never an error.
TEST_F(RegrasInteressadosTest, NamesPhonesAndLongNumbersNeverFailTheSearch)
{
    // The landline is stored with a space and the mobile as eleven bare digits, a value above
    // 2147483647, the largest signed 32-bit number.
    m.executar(QStringLiteral("insert into INTERESSADOS (IN_CODIGO, IN_NOME, IN_EXCLUIDO, IN_FONE, IN_CELULAR) "
                              "values (6, 'FERNANDA LIMA', 'N', '3333 4444', '11987654321')"));
    // "11987654321" can't be a code, so it is looked up as a phone and finds 6. "1198765432" still
    // fits, so it is taken as a code and finds nothing, although the mobile begins with those
    // digits. "4294967297" is 2^32 + 1: cut to 32 bits it would become 1 and wrongly return
    // prospect 1.
    const struct
    {
        const char *texto;
        const char *codigos;
    } casos[] = {
        {"FERNANDA LIMA", "6"},
        {"MARIA DA SILVA", ""},
        {"11 98765 4321", "6"},
        {"11987654321", "6"},
        {"1198765432", ""},
        {"4294967297", ""},
        {"3333 4444", "6"},
        {"2", "2"},
    };
    // Shared by both searches. It adds no order, which is enough because each case expects at most
    // one code.
    const auto listados = [this](const QString &sql, const QList<std::pair<QString, QVariant>> &parametros) {
        SqlQuery q(db());
        q.setSql(sql);
        for (const auto &[nome, valor] : parametros)
            q.setParam(nome, valor);
        q.open();
        QStringList codigos;
        for (; !q.eof(); q.next())
            codigos << q.value(QStringLiteral("IN_CODIGO")).toString();
        return codigos.join(u',');
    };
    for (const auto &c : casos) {
        // Adds the searched text to a failure of either check below, which would otherwise not
        // tell the cases apart.
        SCOPED_TRACE(c.texto);
        const QString texto = QString::fromUtf8(c.texto);
        const PesquisaRapida p = PesquisaInteressados(texto);
        EXPECT_EQ(listados(SqlListaInteressados() + QStringLiteral(" and ") + p.condicao, p.parametros), QLatin1String(c.codigos));
        // Unlike the quick search, which gives a condition to append, this returns a complete
        // query to run as it is.
        const ConsultaInteressados consulta = SqlConsultaClientesInteressados(texto);
        EXPECT_EQ(listados(consulta.sql, consulta.parametros), QLatin1String(c.codigos));
    }
}

TEST_F(RegrasInteressadosTest, AttendancePeriodNumbersAndTheNextDate)
{
    // Today 20/05/2025, a period of 10 days: an attendance on 10/05 is just out of it.
    atendimento(1, 1, "2025-05-10");
    EXPECT_TRUE(PrazoAtendimentoVencido(db(), 1, 10, Relogio::Hoje()));
    atendimento(1, 2, "2025-05-11");
    // The older attendance is still there, so it is the latest that counts: 11/05 is 9 days back,
    // within the 10.
    EXPECT_FALSE(PrazoAtendimentoVencido(db(), 1, 10, Relogio::Hoje()));
    // A prospect with no attendance at all counts as overdue. This has to come before the
    // registration below, which gives prospect 2 its first one.
    EXPECT_TRUE(PrazoAtendimentoVencido(db(), 2, 10, Relogio::Hoje()));

    RegistrarAtendimentoCadastro(db(), 2, QStringLiteral("MARIA"));
    // Numbers run per prospect: prospect 1 already has 1 and 2, yet prospect 2 starts at 1.
    EXPECT_EQ(ler(QStringLiteral("select AT_CODIGO from ATENDIMENTOS where AT_INTERESSADO = 2")), u"1");
    EXPECT_EQ(ler(QStringLiteral("select AT_DESCRICAO from ATENDIMENTOS where AT_INTERESSADO = 2")),
              u"Efetuado cadastro do Interessado pelo usuário(a) MARIA");
    EXPECT_EQ(ProximoAtendimento(db(), 1), 3);
    EXPECT_EQ(UltimoAtendimento(db(), 1), QDate(2025, 5, 11));
    // No attendance gives an invalid date, not an error or today's date.
    EXPECT_FALSE(UltimoAtendimento(db(), 4).isValid());

    const QDate dez(2025, 5, 10);
    // Zero days means the default of 5, counted from the last attendance: 10 + 5 = 15. The result
    // is not moved forward even though it lies before today, the 20th.
    EXPECT_EQ(DataProximoAtendimento(dez, 0, Relogio::Hoje()), QDate(2025, 5, 15));
    EXPECT_EQ(DataProximoAtendimento(dez, 7, Relogio::Hoje()), QDate(2025, 5, 17));
    // Without a last attendance the count starts today: 20 + 7 = 27. In the next check a negative
    // number of days also falls back to 5, giving the 25th.
    EXPECT_EQ(DataProximoAtendimento(QDate(), 7, Relogio::Hoje()), QDate(2025, 5, 27));
    EXPECT_EQ(DataProximoAtendimento(QDate(), -1, Relogio::Hoje()), QDate(2025, 5, 25));
}

TEST_F(RegrasInteressadosTest, DuplicatesAreFoundByBoundValuesWithTheirBrokers)
{
    m.executar(QStringLiteral("insert into INTERESSADOCORRETORES (IC_INTERESSADO, IC_CORRETOR) values (1, 1)"));
    m.executar(QStringLiteral("insert into INTERESSADOCORRETORES (IC_INTERESSADO, IC_CORRETOR) values (1, 3)"));
    // The name is passed with its single quote as typed; being a bound value, it needs no doubling
    // as in the seed.
    const auto d = BuscarDuplicado(db(), TipoDuplicidade::Nome, QStringLiteral("JOÃO D'ÁVILA"));
    // The result is dereferenced below, so the test must stop here if nothing was found.
    ASSERT_TRUE(d);
    EXPECT_EQ(d->codigo.toInt(), 1);
    EXPECT_EQ(d->corretores, (QStringList{QStringLiteral("Ana"), QStringLiteral("Caio")}));
    // Fields are separated by a lone carriage return, and one without a value keeps its label with
    // nothing after it.
    EXPECT_EQ(DadosDuplicado(*d), u"Código: 1\rNome: JOÃO D'ÁVILA\rCPF: \rFone: \rCelular: \rE-mail: joao@x.com");
    EXPECT_TRUE(BuscarDuplicado(db(), TipoDuplicidade::Email, QStringLiteral("joao@x.com")));
    // The whole text is compared as a name, which no prospect has. Were it pasted into the SQL,
    // its quotes would end the literal and the condition would hold for every row.
    EXPECT_FALSE(BuscarDuplicado(db(), TipoDuplicidade::Nome, QStringLiteral("X' OR '1'='1")));
    // Archived prospects count too.
    m.executar(QStringLiteral("update INTERESSADOS set IN_EXCLUIDO = 'S' where IN_CODIGO = 1"));
    EXPECT_TRUE(BuscarDuplicado(db(), TipoDuplicidade::Email, QStringLiteral("joao@x.com")));
}

TEST_F(RegrasInteressadosTest, MatchingPropertiesFollowTheWishes)
{
    // Property 2 sits exactly on the maximum used below and property 3 one cent above it, while
    // property 1 is exactly on the minimum. Property 6 differs by its status and property 7 by not
    // being offered for rent.
    for (const char *sql : {
             // available rental AP and TR, inside and outside the range; a house; 4 bedrooms; one AP with two contracts
             "insert into IMOVEIS (IM_CODIGO, IM_TIPO, IM_ATIVO, IM_STATUS, IM_EXCLUIDO, IM_OFERTA_LOCACAO, IM_VALORESPLOCACAO, IM_QUANTQUARTOS) "
             "values (1, 'AP', 'S', 'D', 'N', 'S', 1000, 3)",
             "insert into IMOVEIS (IM_CODIGO, IM_TIPO, IM_ATIVO, IM_STATUS, IM_EXCLUIDO, IM_OFERTA_LOCACAO, IM_VALORESPLOCACAO, IM_QUANTQUARTOS) "
             "values (2, 'TR', 'S', 'D', 'N', 'S', 2500.50, 3)",
             "insert into IMOVEIS (IM_CODIGO, IM_TIPO, IM_ATIVO, IM_STATUS, IM_EXCLUIDO, IM_OFERTA_LOCACAO, IM_VALORESPLOCACAO, IM_QUANTQUARTOS) "
             "values (3, 'AP', 'S', 'D', 'N', 'S', 2500.51, 3)",
             "insert into IMOVEIS (IM_CODIGO, IM_TIPO, IM_ATIVO, IM_STATUS, IM_EXCLUIDO, IM_OFERTA_LOCACAO, IM_VALORESPLOCACAO, IM_QUANTQUARTOS) "
             "values (4, 'CR', 'S', 'D', 'N', 'S', 1500, 3)",
             "insert into IMOVEIS (IM_CODIGO, IM_TIPO, IM_ATIVO, IM_STATUS, IM_EXCLUIDO, IM_OFERTA_LOCACAO, IM_VALORESPLOCACAO, IM_QUANTQUARTOS) "
             "values (5, 'AP', 'S', 'D', 'N', 'S', 1500, 4)",
             "insert into IMOVEIS (IM_CODIGO, IM_TIPO, IM_ATIVO, IM_STATUS, IM_EXCLUIDO, IM_OFERTA_LOCACAO, IM_VALORESPLOCACAO, IM_QUANTQUARTOS) "
             "values (6, 'AP', 'S', 'L', 'N', 'S', 1500, 3)",
             "insert into IMOVEIS (IM_CODIGO, IM_TIPO, IM_ATIVO, IM_STATUS, IM_EXCLUIDO, IM_OFERTA_LOCACAO, IM_VALORESPLOCACAO, IM_QUANTQUARTOS) "
             "values (7, 'TR', 'S', 'D', 'N', 'N', 1500, 3)",
             "insert into LOCACOES (LO_CODIGO, LO_IMOVEL) values (71, 1)",
             "insert into LOCACOES (LO_CODIGO, LO_IMOVEL) values (72, 1)",
         })
        m.executar(QString::fromUtf8(sql));
    // Separates two kinds of nothing: "nenhum" when no query could be built from the wishes, and
    // an empty text when the query ran and found no rows.
    const auto indicados = [this](const DesejosInteressado &d) -> QString {
        const auto c = MontarImoveisIndicados(d);
        if (!c)
            return QStringLiteral("nenhum");
        SqlQuery q(db());
        q.setSql(c->sql);
        for (const auto &[nome, valor] : c->parametros)
            q.setParam(nome, valor);
        q.open();
        QStringList codigos;
        for (; !q.eof(); q.next())
            codigos << q.value(QStringLiteral("IM_CODIGO")).toString();
        // Sorts as text, which equals numeric order while the codes have one digit. Repeated codes
        // are kept, as they show the row per contract.
        codigos.sort();
        return codigos.join(u',');
    };
    const QStringList apTr{QStringLiteral("AP"), QStringLiteral("TR")};
    const Currency mil = Currency::fromInt(1000);
    const Currency maximo = *Currency::parseBr(QStringLiteral("2.500,50"));
    // In the first case both limits are inclusive, so 1 (twice) and 2 stay, and 5 fits too; 3 is
    // over the maximum, 4 is another type, 6 has another status and 7 isn't offered. An empty
    // maximum lifts the price and offer conditions, bringing back 3 and 7, but never 6. Zero
    // bedrooms sets no bedroom condition, and an empty type list builds no query.
    const struct
    {
        DesejosInteressado desejos;
        const char *esperados;
    } casos[] = {
        {{apTr, QStringLiteral("L"), mil, maximo, 0}, "1,1,2,5"},       // one row per contract
        {{apTr, QStringLiteral("L"), mil, Currency(), 0}, "1,1,2,3,5,7"}, // no limit: types only
        {{apTr, QStringLiteral("L"), mil, maximo, 3}, "1,1,2"},         // 3 bedrooms leaves the 4
        {{apTr, QStringLiteral("C"), mil, maximo, 0}, "1,1,2,3,5,7"},   // capture: no offer condition
        {{apTr, QStringLiteral("V"), mil, maximo, 0}, ""},              // nothing offered for sale
        {{{}, QStringLiteral("L"), mil, maximo, 0}, "nenhum"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(indicados(c.desejos), QString::fromLatin1(c.esperados)) << c.desejos.interesse.toStdString();
    EXPECT_EQ(TextoImoveisIndicados(0), u"Existem 0 imóveis indicados para este interessado");
    // The reader passed in answers "S" for two columns and "N" for the rest. The comparison
    // depends on order: AP must come before TR, whichever way the reader tests them.
    EXPECT_EQ(TiposDesejados([](const QString &c) { return c == u"IN_TIPO_TR" || c == u"IN_TIPO_AP" ? QStringLiteral("S") : QStringLiteral("N"); }),
              apTr);
}
