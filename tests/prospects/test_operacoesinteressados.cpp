// The prospects' side lists and operations on a real database: the special
// filter's condition and words, the look-up of every prospect, the broker
// take-over (also against another workstation), the overdue and scheduled
// lists, the list report's query, and the archive's restore, final delete
// and broker link.
#include "DataModuloTeste.h"
#include "RelogioTeste.h"
#include "TravaOutraEstacao.h"
#include "platform/data/Conexao.h"
#include "prospects/OperacoesInteressados.h"
#include "prospects/RegrasInteressados.h"

#include <gtest/gtest.h>

namespace operacoes_interessados_teste {

// Each test builds this fixture anew, so the constructor seeds brokers, agencies and four
// prospects before the test body runs. The queries under test come as a ConsultaInteressados, SQL
// text plus named parameters; coluna() runs one and flattens a column into a comma-joined string,
// which lets a single comparison check the rows, their order and their duplicates. The tests write
// extra rows through m and read stored values back through ler(), corretoresDe() and logDe().
class OperacoesInteressadosTest : public ::testing::Test
{
protected:
    // Agencies go in before the brokers that name them, and prospects before their broker links,
    // so a row's references are there when it is inserted. The codes are fixed, so the database
    // must start without them.
    OperacoesInteressadosTest()
    {
        // IN_AGENCIA repeats, as a text list ended by semicolons, the agencies of the linked
        // brokers: prospect 1 has brokers 5 (agency 1) and 7 (agency 4), hence '1;4;'.
        // INTERESSADOS_AGENCIA gets no rows here, which the take-over test relies on when it
        // counts them.
        for (const char *sql : {
                 "insert into AGENCIA (AC_CODIGO, AC_NOME) values (1, 'CENTRO')",
                 "insert into AGENCIA (AC_CODIGO, AC_NOME) values (4, 'NORTE')",
                 "insert into CORRETOR (CO_CODIGO, CO_NOME, CO_CODAGENCIA) values (5, 'Bruno', 1)",
                 "insert into CORRETOR (CO_CODIGO, CO_NOME, CO_CODAGENCIA) values (7, 'Carla', 4)",
                 "insert into CORRETOR (CO_CODIGO, CO_NOME, CO_CODAGENCIA) values (12345, 'Dora', 4)",
                 "insert into VEICULO (VI_CODIGO, VI_NOME) values (2, 'JORNAL')",
                 // 1: rent, brokers 5 and 7; 2: buy, broker 5; 3: rent, no broker; 4: archived, broker 7.
                 "insert into INTERESSADOS (IN_CODIGO, IN_NOME, IN_EXCLUIDO, IN_TIPO_INTERESSE, IN_VEICULO, IN_SITUACAO, IN_FONE, IN_AGENCIA, "
                 "IN_DATA) values (1, 'MARIA JOSÉ', 'N', 'L', 2, 'A', '4133334444', '1;4;', '2026-01-10')",
                 "insert into INTERESSADOS (IN_CODIGO, IN_NOME, IN_EXCLUIDO, IN_TIPO_INTERESSE, IN_SITUACAO, IN_CELULAR, IN_AGENCIA, IN_DATA) "
                 "values (2, 'PEDRO', 'N', 'V', 'A', '4198 765432', '1;', '2026-01-20')",
                 "insert into INTERESSADOS (IN_CODIGO, IN_NOME, IN_EXCLUIDO, IN_TIPO_INTERESSE, IN_SITUACAO, IN_DATA) "
                 "values (3, 'JOSE SEM CORRETOR', 'N', 'L', 'I', '2026-01-31')",
                 "insert into INTERESSADOS (IN_CODIGO, IN_NOME, IN_EXCLUIDO, IN_TIPO_INTERESSE, IN_SITUACAO, IN_AGENCIA, IN_DATA) "
                 "values (4, 'ARQUIVADA', 'S', 'L', 'A', '4;', '2026-01-15')",
                 "insert into INTERESSADOCORRETORES (IC_INTERESSADO, IC_CORRETOR) values (1, 5)",
                 "insert into INTERESSADOCORRETORES (IC_INTERESSADO, IC_CORRETOR) values (1, 7)",
                 "insert into INTERESSADOCORRETORES (IC_INTERESSADO, IC_CORRETOR) values (2, 5)",
                 "insert into INTERESSADOCORRETORES (IC_INTERESSADO, IC_CORRETOR) values (4, 7)",
             })
            m.executar(QString::fromUtf8(sql));
    }

    QSqlDatabase db() const { return m.db(); }

    // One column of every row, joined by ",".
    QString coluna(const ConsultaInteressados &c, const char *nome) const
    {
        // The parameters are bound by name after the SQL is set and before the query opens. No
        // rows give an empty string, and so does a single row whose value is null or blank, so an
        // expected empty result does not tell these apart.
        SqlQuery q(db());
        q.setSql(c.sql);
        for (const auto &[n, v] : c.parametros)
            q.setParam(n, v);
        q.open();
        QStringList valores;
        // Rows are kept in the query's own order and repeats are not removed, so "1,1" means two
        // rows for prospect 1. Trimming drops the blanks that pad fixed-width columns.
        for (; !q.eof(); q.next())
            valores << q.value(QString::fromLatin1(nome)).toString().trimmed();
        return valores.join(u',');
    }
    // The query must return a column named IN_CODIGO. A test that expects several codes also
    // checks the query's ordering.
    QString codigos(const ConsultaInteressados &c) const { return coluna(c, "IN_CODIGO"); }
    // A null column reads as an empty string here, so a check that must tell null from blank has
    // to use m.ler() itself.
    QString ler(const QString &sql) const { return m.ler(sql).toString().trimmed(); }
    // Sorted by number, not as text: 5 comes before 7, and both before 12345.
    QString corretoresDe(int interessado) const
    {
        return coluna({QStringLiteral("select IC_CORRETOR from INTERESSADOCORRETORES where IC_INTERESSADO = :P order by IC_CORRETOR"),
                       {{QStringLiteral("P"), interessado}}},
                      "IC_CORRETOR");
    }
    // The lines come back in alphabetical order and not in the order they were written, so
    // "Excluído" lines stand before "Incluído" ones. The tests therefore check which lines exist,
    // not when each was logged.
    QString logDe(int interessado) const
    {
        return coluna({QStringLiteral("select IG_DESCRICAO from INTERESSADOLOG where IG_INTERESSADO = :P order by IG_DESCRICAO"),
                       {{QStringLiteral("P"), interessado}}},
                      "IG_DESCRICAO");
    }
    // The date is given as ISO text. One prospect's attendances are told apart by codigo, so a
    // test that adds two for the same prospect passes 1 and then 2.
    void atendimento(int interessado, int codigo, const char *data)
    {
        m.executar(QStringLiteral("insert into ATENDIMENTOS (AT_INTERESSADO, AT_CODIGO, AT_DATA) values (%1, %2, '%3')")
                       .arg(interessado)
                       .arg(codigo)
                       .arg(QLatin1String(data)));
    }

    // Built before the constructor's body runs, which is why the seed statements can already use
    // it.
    DataModuloTeste m;
};

// The condition from Montar() is a fragment: it is appended with " and " to
// SqlListaInteressados(), which must therefore already hold a where clause and name the prospects
// IR. A broker condition must not multiply rows, since prospect 1 has two brokers.
TEST_F(OperacoesInteressadosTest, TheSpecialFilterNarrowsTheRegistryListOncePerProspect)
{
    using C = CriteriosInteressadosEspecial;
    struct Caso
    {
        // Filled in order: broker code, broker name, source code, source name, interest. The names
        // serve the description; the codes select the rows.
        C criterios;
        const char *listados;
        // The words shown for the filter. The interest adds none, so renting alone gives an empty
        // text, and an unknown broker 999 leaves the blank that stands before its missing name.
        const char *descricao;
    } casos[] = {
        {{QStringLiteral("5"), QStringLiteral("Bruno"), {}, {}, C::Alugar}, "1", "Corretor igual a 5 Bruno"},
        {{{}, {}, {}, {}, C::Alugar}, "1,3", ""},
        // Prospect 1 has two brokers: listed once.
        {{{}, {}, QStringLiteral("2"), QStringLiteral("JORNAL"), C::Todos}, "1", "código de captação igual a 2 JORNAL"},
        {{QStringLiteral("7"), QStringLiteral("Carla"), QStringLiteral("2"), QStringLiteral("JORNAL"), C::Todos}, "1",
         "Corretor igual a 7 Carla e código de captação igual a 2 JORNAL"},
        {{QStringLiteral("5"), QStringLiteral("Bruno"), {}, {}, C::Comprar}, "2", "Corretor igual a 5 Bruno"},
        {{QStringLiteral("999"), {}, {}, {}, C::Todos}, "", "Corretor igual a 999 "},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.listados);
        const ResultadoFiltro r = c.criterios.Montar();
        // Stops the test here, because without a built condition the SQL below would end in a bare
        // "and".
        ASSERT_EQ(r.estado, ResultadoFiltro::Montado);
        EXPECT_EQ(r.descricao, QString::fromUtf8(c.descricao));
        // Renting without a broker gives 1 and 3: prospect 4 also wants to rent, but it is
        // archived and the registry list leaves it out. The explicit order makes the comparison
        // stable.
        EXPECT_EQ(codigos({SqlListaInteressados() + QStringLiteral(" and ") + r.filtroSQL + QStringLiteral(" order by IR.IN_CODIGO"), {}}),
                  QLatin1String(c.listados));
    }
    // With nothing chosen the result is Vazio and not an empty condition, so a caller can tell "no
    // filter" from a filter that finds nobody. A broker code that is not a plain number gives
    // Invalido and never reaches the SQL.
    EXPECT_EQ(C{}.Montar().estado, ResultadoFiltro::Vazio);
    EXPECT_EQ((C{QStringLiteral("5 or 1=1"), {}, {}, {}, C::Todos}.Montar().estado), ResultadoFiltro::Invalido);
    EXPECT_EQ(NomeCorretorPorCodigo(db(), QStringLiteral("12345")), u"Dora");
    // A code without a broker gives an empty name, not an error.
    EXPECT_EQ(NomeCorretorPorCodigo(db(), QStringLiteral("8")), QString());
    EXPECT_EQ(NomeVeiculoPorCodigo(db(), QStringLiteral("2")), u"JORNAL");
}

TEST_F(OperacoesInteressadosTest, TheLookUpListsEveryProspectOncePerBroker)
{
    // The two expected columns run in parallel: "1,1" beside "Bruno,Carla" means one row for each
    // broker of prospect 1. A prospect without brokers still gets one row, with a fixed text in
    // the broker's place.
    struct Caso
    {
        // Text is matched without regard to case or accents, so "maria jose" finds 'MARIA JOSÉ'. A
        // short number is taken as a code: "3" finds prospect 3 and not prospect 1, whose
        // telephone is full of threes. A percent sign is an ordinary character, not a wildcard
        // that would list everybody.
        const char *texto;
        const char *codigos;
        const char *corretores;
    } casos[] = {
        {"maria jose", "1,1", "Bruno,Carla"},
        {"sem corretor", "3", "Cliente sem Corretor"},
        {"arquivada", "4", "Carla"},
        {"4133334444", "1,1", "Bruno,Carla"},
        // Blanks are ignored on both sides; a hyphen is not.
        {"4198765432", "2", "Bruno"},
        {"41 3333 4444", "1,1", "Bruno,Carla"},
        {"4133-334444", "", ""},
        {"3", "3", "Cliente sem Corretor"},
        {"%", "", ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        const ConsultaInteressados q = SqlConsultaClientesInteressados(QString::fromUtf8(c.texto));
        // The query is run once for each column compared, so both runs must give the rows in the
        // same order.
        EXPECT_EQ(codigos(q), QLatin1String(c.codigos));
        EXPECT_EQ(coluna(q, "CORRETOR"), QString::fromUtf8(c.corretores));
    }
    // Two attendances for one prospect: the later date must win, and it is repeated on both broker
    // rows instead of adding rows of its own.
    atendimento(1, 1, "2025-10-01");
    atendimento(1, 2, "2025-11-02");
    EXPECT_EQ(coluna(SqlConsultaClientesInteressados(QStringLiteral("1")), "ULTIMOATENDIMENTO"), u"2025-11-02,2025-11-02");
    // 90 and 100 days both read as 3 months: a month that has only begun is not counted.
    EXPECT_EQ(TextoMesesSemAtendimento(90), u"Cliente Interessado com mais de 3 meses sem atendimento.");
    EXPECT_EQ(TextoMesesSemAtendimento(100), u"Cliente Interessado com mais de 3 meses sem atendimento.");
}

TEST_F(OperacoesInteressadosTest, ATakeOverLeavesTheUsersBrokerAloneWithAgenciesAndLog)
{
    // The clock is set to a fixed day for this test, so nothing in it depends on the real date.
    RelogioTeste relogio(QDate(2026, 2, 1));
    // Broker 5 already attends prospect 1: nothing changes.
    EXPECT_EQ(AssumirInteressado(db(), 1, 5, QStringLiteral("BRUNO")).estado, Assuncao::JaParticipa);
    // JaParticipa also leaves the other broker in place: 7 is not removed just because 5 asked.
    EXPECT_EQ(corretoresDe(1), u"5,7");
    EXPECT_EQ(logDe(1), QString());

    // Broker 12345 is neither 5 nor 7, so both are removed and Dora is linked alone. The checks
    // that follow describe this one change and make no sense if it was refused.
    ASSERT_EQ(AssumirInteressado(db(), 1, 12345, QStringLiteral("DORA")).estado, Assuncao::Assumida);
    EXPECT_EQ(corretoresDe(1), u"12345");
    // The agency list is built again from the broker who remains: Dora belongs to agency 4, so
    // '1;4;' becomes '4;'.
    EXPECT_EQ(ler(QStringLiteral("select IN_AGENCIA from INTERESSADOS where IN_CODIGO = 1")), u"4;");
    // No row was seeded in this table, so the one counted was written by the take-over.
    EXPECT_EQ(ler(QStringLiteral("select count(*) from INTERESSADOS_AGENCIA where IA_INTERESSADOS = 1")), u"1");
    EXPECT_EQ(logDe(1), u"Excluído corretor Bruno,Excluído corretor Carla,Incluído corretor Dora");
    // The log carries the login passed in, "DORA", and not the broker's registered name, "Dora".
    EXPECT_EQ(ler(QStringLiteral("select max(IG_USUARIO) from INTERESSADOLOG where IG_INTERESSADO = 1")), u"DORA");

    // A second take-over right after the first: exactly one broker again.
    ASSERT_EQ(AssumirInteressado(db(), 1, 5, QStringLiteral("BRUNO")).estado, Assuncao::Assumida);
    EXPECT_EQ(corretoresDe(1), u"5");
    // Agency 4 must go along with Dora; left behind, the prospect would still show up in that
    // agency's lists.
    EXPECT_EQ(ler(QStringLiteral("select IN_AGENCIA from INTERESSADOS where IN_CODIGO = 1")), u"1;");

    // A prospect without brokers is taken over too.
    ASSERT_EQ(AssumirInteressado(db(), 3, 7, QStringLiteral("CARLA")).estado, Assuncao::Assumida);
    EXPECT_EQ(corretoresDe(3), u"7");
    // There was nobody to remove, so the log holds the inclusion alone.
    EXPECT_EQ(logDe(3), u"Incluído corretor Carla");
}

TEST_F(OperacoesInteressadosTest, ATakeOverWhileAnotherWorkstationHoldsTheProspectChangesNothing)
{
    {
        // The second connection opens the same database file, so its lock meets the take-over as
        // one from another computer would.
        DadosConexao dados;
        dados.banco = m.inst.caminhoBanco();
        dados.senha = m.db().password();
        // "with lock" makes the other connection hold prospect 1's row for as long as outra lives.
        // It has to exist before the take-over starts.
        TravaOutraEstacao outra(dados, QStringLiteral("select IN_CODIGO from INTERESSADOS where IN_CODIGO = 1 with lock"));
        Transacao t(m.db(), std::chrono::seconds(1));
        const ResultadoAssuncao r = AssumirInteressado(db(), 1, 12345, QStringLiteral("DORA"));
        EXPECT_EQ(r.estado, Assuncao::Recusada);
        EXPECT_TRUE(r.mensagem.contains(QStringLiteral("outra estação de trabalho"))) << r.mensagem.toStdString();
        // Committed even though the take-over was refused: a partial change left in this
        // transaction would become permanent and show in the checks below. A rollback would hide
        // it.
        t.commit();
    }
    // Read after the block has ended, when both the transaction and the other station's lock are
    // gone.
    EXPECT_EQ(corretoresDe(1), u"5,7");
    EXPECT_EQ(logDe(1), QString());
    EXPECT_EQ(ler(QStringLiteral("select IN_AGENCIA from INTERESSADOS where IN_CODIGO = 1")), u"1;4;");
}

TEST_F(OperacoesInteressadosTest, OverdueAttendancesAreClassifiedOnBothSidesOfTheLimit)
{
    // 30 days, today the 31st: the limit is the 1st.
    const QDate hoje(2026, 1, 31);
    // The latest attendance is what counts: 1 January for prospect 1, 31 December for prospect 2,
    // and none at all for prospects 3 and 4.
    atendimento(1, 1, "2025-11-01");
    atendimento(1, 2, "2026-01-01");
    atendimento(2, 1, "2025-12-31");
    EscopoAtraso e;
    // 31 January less 30 days is 1 January, the very day of prospect 1's latest attendance.
    e.limite = hoje.addDays(-30);
    struct Caso
    {
        FiltroAtendimentos filtro;
        StatusInteressados status;
        // Prospects who were never attended come first, then the one left waiting longest: 3 and 4
        // have no attendance, 2 was last seen on 31 December and 1 on 1 January.
        const char *codigos;
    } casos[] = {
        {FiltroAtendimentos::Todos, StatusInteressados::Todos, "3,4,2,1"},
        {FiltroAtendimentos::EmDia, StatusInteressados::Todos, "1"},
        {FiltroAtendimentos::Vencidos, StatusInteressados::Todos, "3,4,2,1"},
        {FiltroAtendimentos::Vencidos, StatusInteressados::ArqMorto, "4"},
        // Prospect 3 is inactive, 4 archived.
        {FiltroAtendimentos::Todos, StatusInteressados::SomenteAtivos, "2,1"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.codigos);
        // The scope object is shared by the rounds; each one sets both fields again, so no choice
        // carries over from the case before.
        e.atendimentos = c.filtro;
        e.status = c.status;
        EXPECT_EQ(codigos(SqlAtendimentosEmAtraso(e)), QLatin1String(c.codigos));
    }
    // From 1 to 31 January is exactly 30 days, which is still in time; from 31 December it is 31,
    // which is late. A null date, a prospect never attended, counts as late.
    EXPECT_FALSE(AtendimentoEmAtraso(QDate(2026, 1, 1), 30, hoje));
    EXPECT_TRUE(AtendimentoEmAtraso(QDate(2025, 12, 31), 30, hoje));
    EXPECT_TRUE(AtendimentoEmAtraso(QDate(), 30, hoje));

    // Scopes: one broker (bound), an agency, "SEM AGÊNCIA".
    e.atendimentos = FiltroAtendimentos::Todos;
    // The loop ended on active prospects, so the status is reset; otherwise prospects 3 and 4
    // would be missing from the scopes below.
    e.status = StatusInteressados::Todos;
    e.corretor = 7;
    EXPECT_EQ(codigos(SqlAtendimentosEmAtraso(e)), u"4,1");
    // Cleared before the agency is tried, or broker 7 would go on narrowing the list.
    e.corretor = {};
    e.agencia = AgenciaEscolhida::De(QStringLiteral("001  -  CENTRO"), 1);
    EXPECT_EQ(codigos(SqlAtendimentosEmAtraso(e)), u"2,1");
    // The text for "no agency" comes without a code and selects prospects whose agency list is
    // empty, here prospect 3.
    e.agencia = AgenciaEscolhida::De(QStringLiteral("SEM AGÊNCIA"), {});
    EXPECT_EQ(codigos(SqlAtendimentosEmAtraso(e)), u"3");
    // A broker user with the manager box is narrowed by an agency only.
    e.agenciaComoCorretor = true;
    // The agency choice is still the one that gave "3" just above, yet the four prospects are
    // back: with this flag set, "no agency" does not narrow.
    EXPECT_EQ(codigos(SqlAtendimentosEmAtraso(e)), u"3,4,2,1");

    // Dora is a broker too, but no prospect is linked to her, so she is not offered.
    EXPECT_EQ(coluna(SqlCorretoresComInteressados(false, {}), "CO_CODIGO"), u"5,7");
    EXPECT_EQ(coluna(SqlCorretoresComInteressados(false, AgenciaEscolhida::De(QStringLiteral("004 - NORTE"), 4)), "CO_CODIGO"), u"7");
    EXPECT_EQ(TituloExportacaoAtraso(StatusInteressados::ArqMorto, FiltroAtendimentos::Vencidos),
              u"Sistema Velq: Interessados Arquivo Morto - Somente Atendimentos Vencidos");
    EXPECT_EQ(TituloExportacaoAtraso(StatusInteressados::Todos, FiltroAtendimentos::EmDia),
              u"Sistema Velq: Interessados - Todos os Atendimentos em Dia");
}

TEST_F(OperacoesInteressadosTest, TheScheduledListGoesUpToTheDateEarliestFirst)
{
    // Prospects 1 and 2 share the day and differ in the hour, which tests the second sort key. The
    // others each fail or pass on one point: situation, archive, day after the limit, or no
    // schedule flag.
    for (const char *sql : {
             "update INTERESSADOS set IN_ATENDIMENTOAGENDADO = 'S', IN_ATENDIMENTODATA = '2026-01-20', IN_ATENDIMENTOHORA = '15:00' "
             "where IN_CODIGO = 1",
             "update INTERESSADOS set IN_ATENDIMENTOAGENDADO = 'S', IN_ATENDIMENTODATA = '2026-01-20', IN_ATENDIMENTOHORA = '09:00' "
             "where IN_CODIGO = 2",
             // Inactive, and archived (the archived one is listed).
             "update INTERESSADOS set IN_ATENDIMENTOAGENDADO = 'S', IN_ATENDIMENTODATA = '2026-01-02' where IN_CODIGO in (3, 4)",
             "insert into INTERESSADOS (IN_CODIGO, IN_NOME, IN_EXCLUIDO, IN_SITUACAO, IN_ATENDIMENTOAGENDADO, IN_ATENDIMENTODATA) "
             "values (5, 'DEPOIS', 'N', 'A', 'S', '2026-01-21')",
             "insert into INTERESSADOS (IN_CODIGO, IN_NOME, IN_EXCLUIDO, IN_SITUACAO, IN_ATENDIMENTOAGENDADO, IN_ATENDIMENTODATA) "
             "values (6, 'NAO AGENDADO', 'N', 'A', 'N', '2026-01-01')",
             "insert into INTERESSADOS (IN_CODIGO, IN_NOME, IN_EXCLUIDO, IN_SITUACAO, IN_ATENDIMENTOAGENDADO, IN_ATENDIMENTODATA) "
             "values (7, 'JA COMPROU', 'N', 'J', 'S', '2026-01-01')",
         })
        m.executar(QString::fromUtf8(sql));
    const QDate dia20(2026, 1, 20);
    // Prospect 4 leads with 2 January; then 09:00 puts 2 ahead of 1 at 15:00. Prospects 3 and 7
    // fall out by their situation and 6 by its flag, though their dates are early enough.
    EXPECT_EQ(codigos(SqlAtendimentosAgendados({}, {}, dia20)), u"4,2,1");
    // The date given is included, so moving it one day lets in prospect 5, set for the 21st.
    EXPECT_EQ(codigos(SqlAtendimentosAgendados({}, {}, dia20.addDays(1))), u"4,2,1,5");
    EXPECT_EQ(codigos(SqlAtendimentosAgendados(7, {}, dia20)), u"4,1");
    // Prospects 3 and 7 have no agency either, but their situation still keeps them out; the scope
    // narrows the list and never widens it.
    EXPECT_EQ(codigos(SqlAtendimentosAgendados({}, AgenciaEscolhida::De(QStringLiteral("SEM AGÊNCIA"), {}), dia20.addDays(1))), u"5");
    EXPECT_EQ(codigos(SqlAtendimentosAgendados({}, AgenciaEscolhida::De(QStringLiteral("004 - NORTE"), 4), dia20)), u"4,1");
}

TEST_F(OperacoesInteressadosTest, TheListReportQueryHoldsModeBrokerAgencyAndDates)
{
    m.executar(QStringLiteral("update INTERESSADOS set IN_EXCLUIDO = null where IN_CODIGO = 3"));
    // Dated on the first day of the range, so its presence in the list shows that the start date
    // is included. It has neither broker nor agency.
    m.executar(QStringLiteral("insert into INTERESSADOS (IN_CODIGO, IN_NOME, IN_EXCLUIDO, IN_TIPO_INTERESSE, IN_SITUACAO, IN_DATA) "
                              "values (5, 'SEM AGENCIA', 'N', 'C', 'J', '2026-01-01')"));
    // Fields not set here stay at their defaults, which do not narrow the report.
    FiltroRelacaoInteressados f;
    f.de = QDate(2026, 1, 1);
    f.ate = QDate(2026, 1, 31);
    struct Caso
    {
        const char *nome;
        // Changes the base filter in the one respect the case is about.
        std::function<void(FiltroRelacaoInteressados &)> ajuste;
        const char *codigos;
    } casos[] = {
        // Newest first; two brokers make one row; a null IN_EXCLUIDO is not "N".
        {"registro", [](FiltroRelacaoInteressados &) {}, "2,1,5"},
        {"arquivo", [](FiltroRelacaoInteressados &x) { x.morto = true; }, "4"},
        {"sem agencia", [](FiltroRelacaoInteressados &x) { x.agencia = AgenciaEscolhida::De(QStringLiteral("SEM AGÊNCIA"), {}); }, "5"},
        {"agencia 4", [](FiltroRelacaoInteressados &x) { x.agencia = AgenciaEscolhida::De(QStringLiteral("004"), 4); }, "1"},
        {"corretor acima da agencia",
         [](FiltroRelacaoInteressados &x) {
             // Alone, this choice gives prospect 5. With broker 5 added the result is "2,1", so
             // the broker replaces the agency instead of being combined with it.
             x.agencia = AgenciaEscolhida::De(QStringLiteral("SEM AGÊNCIA"), {});
             x.corretor = 5;
         },
         "2,1"},
        {"so do corretor usuario", [](FiltroRelacaoInteressados &x) { x.corretorUsuario = 7; }, "1"},
        {"alugar", [](FiltroRelacaoInteressados &x) { x.interesse = FiltroRelacaoInteressados::Alugar; }, "1"},
        {"ja comprou", [](FiltroRelacaoInteressados &x) { x.situacao = FiltroRelacaoInteressados::JaComprou; }, "5"},
        {"por codigo", [](FiltroRelacaoInteressados &x) { x.porCodigo = true; }, "1,2,5"},
        {"um dia", [](FiltroRelacaoInteressados &x) { x.de = x.ate = QDate(2026, 1, 10); }, "1"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // A copy, so that one case's change does not reach the next.
        FiltroRelacaoInteressados x = f;
        c.ajuste(x);
        // In the base case the dates run 20, 10 and 1 January for 2, 1 and 5. Prospect 3 is dated
        // the 31st, inside the range, and is missing because of its null mark.
        EXPECT_EQ(codigos(SqlRelacaoInteressados(x)), QLatin1String(c.codigos));
    }
}

TEST_F(OperacoesInteressadosTest, TheArchiveRestoresDeletesAndLinksBrokers)
{
    RelogioTeste relogio(QDate(2026, 3, 5));
    // Gives the archived row a reason, so the restore can be seen to keep it.
    m.executar(QStringLiteral("update INTERESSADOS set IN_EXCLUSAOMOTIVO = 'DESISTIU' where IN_CODIGO = 4"));
    EXPECT_EQ(codigos({SqlArquivoInteressados(false), {}}), u"4");
    // With true the query expects the broker as a bound parameter, which must then be supplied;
    // with false it takes none. Broker 5 has no link to prospect 4, so he gets an empty archive.
    EXPECT_EQ(codigos({SqlArquivoInteressados(true), {{ParametroCorretorInteressados, 5}}}), QString());
    EXPECT_EQ(codigos({SqlArquivoInteressados(true), {{ParametroCorretorInteressados, 7}}}), u"4");

    RestaurarInteressado(db(), 4, QStringLiteral("ANA"), QDate(2026, 3, 5));
    // In SQL, joining text with a null gives null, so this one comparison also proves that each of
    // the five columns is filled. The restored prospect is scheduled for the day passed in, and
    // the old reason stays.
    EXPECT_EQ(ler(QStringLiteral("select IN_EXCLUIDO || IN_ATENDIMENTOAGENDADO || IN_ATENDIMENTODATA || IN_ATENDIMENTODESCRICAO || "
                                 "IN_EXCLUSAOMOTIVO from INTERESSADOS where IN_CODIGO = 4")),
              u"NS2026-03-05Restaurado do arquivo mortoDESISTIU");
    EXPECT_EQ(logDe(4), u"Restaurado do arquivo morto");

    // A broker already linked is not linked twice; a new one brings its agency.
    EXPECT_FALSE(AdicionarCorretorInteressado(db(), 4, 7, QStringLiteral("Carla"), QStringLiteral("ANA")));
    EXPECT_TRUE(AdicionarCorretorInteressado(db(), 4, 5, QStringLiteral("Bruno"), QStringLiteral("ANA")));
    EXPECT_EQ(corretoresDe(4), u"5,7");
    // Bruno's agency 1 is placed ahead of the existing 4, so the list stays in ascending order.
    EXPECT_EQ(ler(QStringLiteral("select IN_AGENCIA from INTERESSADOS where IN_CODIGO = 4")), u"1;4;");
    // The refused link of broker 7 left no line in the log.
    EXPECT_EQ(logDe(4), u"Incluído corretor Bruno,Restaurado do arquivo morto");

    // The final delete takes the prospect's own rows with it.
    for (const char *sql : {
             "insert into INTERESSADOCIDADES (IC_INTERESSADO, IC_CIDADE) values (1, 1)",
             "insert into INTERESSADOBAIRROS (IB_INTERESSADO, IB_BAIRRO) values (1, 1)",
             "insert into INTERESSADOIMOVEIS (II_INTERESSADO, II_IMOVEL) values (1, 1)",
             "insert into ATENDIMENTOS (AT_INTERESSADO, AT_CODIGO, AT_DATA) values (1, 1, '2026-01-01')",
             "insert into INTERESSADOSTELEFONES (IT_CLIENTE, IT_NOME) values (1, 'CASA')",
             "insert into INTERESSADOS_AGENCIA (IA_INTERESSADOS, IA_AGENCIA) values (1, 1)",
             "insert into INTERESSADOLOG (IG_INTERESSADO, IG_DESCRICAO) values (1, 'x')",
         })
        m.executar(QString::fromUtf8(sql));
    // An empty text means the delete was done; otherwise the return value is the reason to show.
    EXPECT_EQ(ExcluirInteressadoDefinitivo(db(), 1), QString());
    // Each entry holds a table and its prospect column, and the query below completes it with " =
    // 1".
    for (const char *tabela : {"INTERESSADOS where IN_CODIGO", "INTERESSADOCORRETORES where IC_INTERESSADO",
                               "INTERESSADOCIDADES where IC_INTERESSADO", "INTERESSADOBAIRROS where IB_INTERESSADO",
                               "INTERESSADOIMOVEIS where II_INTERESSADO", "ATENDIMENTOS where AT_INTERESSADO",
                               "INTERESSADOSTELEFONES where IT_CLIENTE", "INTERESSADOS_AGENCIA where IA_INTERESSADOS",
                               "INTERESSADOLOG where IG_INTERESSADO"})
        EXPECT_EQ(ler(QStringLiteral("select count(*) from %1 = 1").arg(QLatin1String(tabela))), u"0") << tabela;

    // A proposal names prospect 2: refused, nothing deleted.
    m.executar(QStringLiteral("insert into IMOVELPROPOSTAS (IR_CODIGO, IR_INTERESSADO) values (31, 2)"));
    const QString recusa = ExcluirInteressadoDefinitivo(db(), 2);
    EXPECT_TRUE(recusa.contains(QStringLiteral("proposta 31"))) << recusa.toStdString();
    // The prospect and his broker link must both survive: a refusal that came after the side rows
    // were deleted would fail on the second check.
    EXPECT_EQ(ler(QStringLiteral("select count(*) from INTERESSADOS where IN_CODIGO = 2")), u"1");
    EXPECT_EQ(corretoresDe(2), u"5");
}

} // namespace operacoes_interessados_teste
