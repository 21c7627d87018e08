// The movements centre's engine on a real database: the period checks, the
// month walk, the rent, entry and instalment lines of tenants and owners,
// each equal to what the receipt run would write, the account a line moves
// through, the stop and the right.
#include "InstalacaoTeste.h"
#include "Reais.h"

#include "common/library/DireitosUsuario.h"
#include "common/library/FuncoesData.h"
#include "finance/movements/CentralMovimentos.h"
#include "finance/movements/InformacaoMovimento.h"
#include "finance/movements/PeriodoCentral.h"
#include "platform/data/SqlQuery.h"
#include "receipt_run/ListaContratos.h"

#include <gtest/gtest.h>

#include <functional>

namespace centralmovimentos_teste {

// Contract 1 of tenant 20 on property 1 of owner 10: rent 1000,00 since
// 01/24 on calendar months, tenant pays on the 10th, owner on the 15th, in
// arrears, the contract's own fee of 10 % (its amount derived as the
// registry stores it), collected over the counter.
struct Base
{
    // Declared first because members are built in declaration order and destroyed in reverse: db
    // is opened from this installation, so the installation has to exist before it and outlast it.
    InstalacaoTeste instalacao;
    QSqlDatabase db = instalacao.banco();
    // Answers of the rights source by column, filled by a test before it generates. A column left
    // out counts as granted ("S"), except US_USUARIO, which gives the user name MARIA, so a test
    // names just the right it wants refused.
    QHash<QString, QString> direitos;

    // Builds the whole fixture: first the rights source, then the rows of contract 1.
    // LO_TAXAADMVALOR stays null here; a test that needs the fee amount calls derivarTaxa() after
    // its own changes to value and discount.
    Base()
    {
        // The lambda holds this object's address and looks direitos up at call time. So a right
        // can be changed after construction, but a Base must not be copied or moved while its
        // source is installed.
        DireitosUsuario::DefinirFonte([this](const QString &coluna) {
            return direitos.value(coluna, coluna == u"US_USUARIO" ? QStringLiteral("MARIA") : QStringLiteral("S"));
        });
        // The agency's pay day (5) differs from the tenant's (10) and the owner's (15), so a due
        // date tells by itself which of the three was used. Clients 30 and 31 take part in nothing
        // until a test adds them to IMOVELPARTICIPANTES.
        for (const char *s : {
                 "insert into CONFIGURACOES (CF_NOMEIMOB, CF_DIAPGTOLOC, CF_RECLOCTIRARBONUS) values ('IMOB', 5, 'N')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (10, 'DONO')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (20, 'INQUILINO')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (30, 'SOCIO A')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (31, 'SOCIO B')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_EXCLUIDO, IM_TAXASPROPRIETARIO, "
                 "IM_COMISSAOLOCACAO) values (1, 'RUA A', 10, 'N', 'N', 10)",
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_PROPRIETARIO, LO_EXCLUIDA, LO_VALOR, "
                 "LO_DIAPGTOLOC, LO_DIAPGTOPROP, LO_DIABASE, LO_DATAINICIOLOCACAO, LO_INICIOCOBRANCA, LO_GARANTIA, "
                 "LO_TAXASIMOVEL, LO_TAXAADM, LO_TIPOCOBRANCA) values (1, 1, 20, 10, 'N', 1000, 10, 15, 1, '2024-01-01', "
                 "'01/24', 'N', 'N', 10, 'C')",
             })
            sql(QString::fromUtf8(s));
    }
    // The source is set through a static call and would outlive the object, so it is replaced by
    // an empty one; otherwise the lambda would keep pointing at a destroyed direitos.
    ~Base() { DireitosUsuario::DefinirFonte({}); }

    // Statements joined by ';'.
    void sql(const QString &comando)
    {
        // The split is purely textual: a semicolon inside a quoted value would cut the statement
        // in two. Empty parts are skipped, so a trailing semicolon does no harm.
        for (const QString &s : comando.split(u';', Qt::SkipEmptyParts))
            SqlQuery::executarDireto(db, s);
    }
    void sql(const char *comando) { sql(QString::fromUtf8(comando)); }

    // As the contract registry stores a contract of its own fee.
    void derivarTaxa()
    {
        // With rent 1000, discount 50 and a fee of 10 the amount becomes (1000 - 50) * 10 / 100 =
        // 95; without a discount it is 100. An amount already present is kept, and contracts that
        // take their fees from the property ('S') stay null.
        sql("update LOCACOES set LO_TAXAADMVALOR = (LO_VALOR - coalesce(LO_DESCONTOVALOR, 0)) * LO_TAXAADM / 100 "
            "where LO_TAXASIMOVEL = 'N' and LO_TAXAADMVALOR is null");
    }

    // Generates with the four steps marked and with the request's default for previsao. A test
    // that wants fewer steps or the other view has to build its own PedidoCentral. An empty
    // progresso means nobody follows or stops the run.
    ResultadoCentral gerar(const QDate &de, const QDate &ate, ProgressoCentralFn progresso = {})
    {
        PedidoCentral p;
        p.de = de;
        p.ate = ate;
        p.marcados = {PassoCentral::ContasPagar, PassoCentral::ContasReceber, PassoCentral::Imoveis, PassoCentral::Locacoes};
        p.progresso = std::move(progresso);
        return GerarMovimentos(db, p);
    }

    // A month's rent settled by the tenant, in receipt `recibo`.
    void pagoPeloLocatario(int recibo, const QString &mes, const char *valor = "1000", const char *pago = "1000",
                           const char *multa = "0")
    {
        // Both rows are needed: the receipt head and its item of type 'A' carrying value, amount
        // paid and fine. No payment date is written. The receipt number must be new within the
        // base, hence the different numbers (80, 90) used by the tests.
        sql(QStringLiteral("insert into RECIBLOC (RL_CODIGO, RL_LOCACAO, RL_MESREF) values (%1, 1, '%2')").arg(recibo).arg(mes));
        sql(QStringLiteral("insert into DRELOC (DRL_RECIBO, DRL_ITEM, DRL_LOCACAO, DRL_MESREF, DRL_TIPO, DRL_VALOR, "
                           "DRL_VALORPAGO, DRL_MULTA) values (%1, 1, 1, '%2', 'A', %3, %4, %5)")
                .arg(recibo).arg(mes, valor, pago, multa));
    }

    void pagoAoProprietario(int recibo, const QString &mes, int proprietario)
    {
        // Marks the month's rent as paid to one given owner, which is how a test settles a single
        // co-owner. The item's value is 1000 whatever that owner's share is.
        sql(QStringLiteral("insert into RECIBPRO (RP_CODIGO, RP_LOCACAO, RP_MESREF, RP_PROPIETARIO) values (%1, 1, '%2', %3)")
                .arg(recibo).arg(mes).arg(proprietario));
        sql(QStringLiteral("insert into DREPRO (DRP_RECIBO, DRP_ITEM, DRP_LOCACAO, DRP_MESREF, DRP_TIPO, DRP_PROPRIETARIO, "
                           "DRP_VALOR) values (%1, 1, 1, '%2', 'A', %3, 1000)")
                .arg(recibo).arg(mes).arg(proprietario));
    }

    QList<ContratoRecibo> lista()
    {
        // Reads the contracts with the receipt run's own base query and row mapping, so that the
        // comparison feeds the run the same columns it reads in use. The condition comes as text
        // plus named values, and the text refers to those names, so both have to be applied.
        const CondicaoContratos todas = CondicaoTodas(TipoLista::Locacao);
        SqlQuery q(db);
        // The condition is appended with AND, which works because the base query already ends
        // inside a WHERE clause. The order by contract code makes the list, and so the receipts,
        // come in a fixed order.
        q.setSql(SqlBaseListaRecibos() + QStringLiteral(" AND ") + todas.texto + QStringLiteral(" order by LO_CODIGO"));
        for (const auto &[nome, valor] : todas.valores)
            q.setParam(nome, valor);
        QList<ContratoRecibo> linhas;
        // The mapper asks for its fields by name through the callback, and the callback reads the
        // query's current row; the row must therefore be mapped before next() moves on.
        for (q.open(); !q.eof(); q.next())
            linhas.append(ContratoDaLinha([&](const QString &campo) { return q.value(campo); }));
        return linhas;
    }

    // The receipt run of one month, grouped, paid on `pagamento`.
    ParametrosExecucao execucao(const QString &mes, const QDate &pagamento)
    {
        // The contracts are read again at each call, so changes a test made to LOCACOES before
        // calling are seen. First and last month are the same, which keeps the run to a single
        // reference month.
        ParametrosExecucao p;
        p.contratos = lista();
        p.mesInicial = p.mesFinal = mes;
        p.pagamento = pagamento;
        return p;
    }
};

// Takes dates as the screen writes them, day first; text that does not fit gives an invalid QDate
// and no error. The SQL in these tests uses year-first dates instead, so the two forms are not
// interchangeable.
QDate D(const char *texto) { return QDate::fromString(QString::fromLatin1(texto), QStringLiteral("dd/MM/yyyy")); }

// The whole calendar month of a date.
std::pair<QDate, QDate> MesDe(const QDate &d) { return {QDate(d.year(), d.month(), 1), QDate(d.year(), d.month(), d.daysInMonth())}; }

// Returns copies in the order of the input. Because they are copies, callers may filter the
// movements of a temporary result, as in Alugueis(b.gerar(de, ate).movimentos, ...), and keep the
// outcome.
QList<Movimento> Filtrar(const QList<Movimento> &lista, const std::function<bool(const Movimento &)> &f)
{
    QList<Movimento> r;
    for (const Movimento &m : lista)
        if (f(m))
            r.append(m);
    return r;
}

// A rent line is told from an entry or instalment by its empty lancamento; those carry "LOC",
// "PRO" or "PRG". Settled rents have it empty too, but their side reads "RECEBIDO" or "PAGO". The
// kind in informacoesSobre is not looked at; DoTipo does that.
QList<Movimento> Alugueis(const QList<Movimento> &lista, const char *lado)
{
    return Filtrar(lista, [&](const Movimento &m) { return m.lancamento.isEmpty() && m.dadosDeLocPro() == QLatin1String(lado); });
}

// One text per line, joined by "; ": side, description, reference month, due date, expected/open
// amount. A missing amount prints as 0,00, just like a real zero, so use this only where that
// difference does not matter.
QString Linhas(const QList<Movimento> &lista)
{
    QStringList t;
    for (const Movimento &m : lista)
        t << m.dadosDeLocPro() + u' ' + m.descricao() + u' ' + m.mesRef + u' ' + m.dataVencimento.toString(QStringLiteral("dd/MM/yyyy")) +
                 u' ' + m.valorEsperado.value_or(Currency()).toBr() + u'/' + m.valorReceberPagar.value_or(Currency()).toBr();
    return t.join(QStringLiteral("; "));
}

// The period is checked as typed text. With the forecast on, exactly one month (01/03 to 01/04) is
// the longest accepted and one day more is refused; with it off, the longer 01/03 to 02/05 passes.
TEST(CentralPeriodo, ChecksInOrderAndExchangesSilently)
{
    // An empty title stands for a valid period, so the expected validity is worked out from it
    // rather than stored. The impossible 31/02 and the blank input mask are refused alike, each
    // with the message of its own field.
    struct Caso
    {
        const char *de, *ate;
        bool previsao, marcado;
        const char *titulo;  // empty: valid
        const char *mensagem;
    } casos[] = {
        {"01/03/2025", "01/04/2025", true, true, "", ""},
        {"01/03/2025", "02/04/2025", true, true, "[PERÍODO INVÁLIDO]",
         "Desculpe, informe um período com margem de até um mês entre o início e fim.\n\nInício: 01/03/2025\n Final: 02/04/2025"},
        {"01/03/2025", "02/05/2025", false, true, "", ""},
        {"31/02/2025", "02/03/2025", true, true, "[FALTA DE INFORMAÇÃO]", "Atenção, data inicial não é uma data válida!"},
        {"01/03/2025", "  /  /    ", true, true, "[FALTA DE INFORMAÇÃO]", "Atenção, data final não é uma data válida!"},
        {"01/03/2025", "10/03/2025", true, false, "[FALTA DE INFORMAÇÃO]",
         "Atenção, marque ao menos um item para gerarmos as informações desejadas!"},
    };
    // The title and message are compared for valid periods too, which pins that success leaves
    // both texts empty.
    for (const Caso &c : casos) {
        const PeriodoValidado v = ValidarPeriodo(QString::fromLatin1(c.de), QString::fromLatin1(c.ate), c.previsao, c.marcado);
        EXPECT_EQ(v.valido, !*c.titulo) << c.de << " " << c.ate;
        EXPECT_EQ(v.titulo, QString::fromUtf8(c.titulo)) << c.de << " " << c.ate;
        EXPECT_EQ(v.mensagem, QString::fromUtf8(c.mensagem)) << c.de << " " << c.ate;
    }
    // Dates in the wrong order are no error: they come back exchanged and without a message.
    // Callers therefore have to go on with the dates of the result, not with the ones they passed
    // in.
    const PeriodoValidado trocado = ValidarPeriodo(QStringLiteral("20/03/2025"), QStringLiteral("01/03/2025"), true, true);
    EXPECT_TRUE(trocado.valido);
    EXPECT_EQ(trocado.de, "01/03/2025");
    EXPECT_EQ(trocado.ate, "20/03/2025");

    // Counts the calendar months touched, not the time elapsed: 15/12/2024 to 14/01/2025 is
    // shorter than 01/03 to 31/03 plus a day, yet gives 2 because it touches December and January.
    EXPECT_EQ(ContarMeses(QStringLiteral("01/03/2025"), QStringLiteral("31/03/2025")), 1);
    EXPECT_EQ(ContarMeses(QStringLiteral("15/12/2024"), QStringLiteral("14/01/2025")), 2);
    EXPECT_EQ(ContarMeses(QStringLiteral("01/01/2025"), QStringLiteral("31/12/2025")), 12);
}

// A line is listed by its due date, and the reference month follows from it: in arrears the rent
// of 02/25 falls due in March, in advance the rent of 03/25 does. The second half does the same
// for the owner's due date.
TEST(CentralLocacao, MonthWalkAndDueDates)
{
    // The case with pay day 5 has nothing to list: from 06/03 on, the rent of 02/25 was due the
    // day before the period and that of 03/25 falls due on 05/04, after it. The last two cases
    // follow the tenant's day down to the agency's and then to a fixed 05.
    struct Caso
    {
        const char *nome;
        const char *preparar;  // empty: the base contract
        const char *de, *ate;
        const char *esperado;
    } casos[] = {
        {"arrears, pay day 10", "", "01/03/2025", "31/03/2025",
         "RECEBER Receber Aluguel ref ao mes 02/25 02/25 10/03/2025 1.000,00/1.000,00"},
        {"in advance", "update LOCACOES set LO_COBRAALUGUELANTECIPADO = 'S'", "01/03/2025", "31/03/2025",
         "RECEBER Receber Aluguel ref ao mes 03/25 03/25 10/03/2025 1.000,00/1.000,00"},
        {"pay day 05 before the period", "update LOCACOES set LO_DIAPGTOLOC = 5", "06/03/2025", "31/03/2025", ""},
        {"agency's day when the tenant has none", "update LOCACOES set LO_DIAPGTOLOC = null", "01/03/2025", "31/03/2025",
         "RECEBER Receber Aluguel ref ao mes 02/25 02/25 05/03/2025 1.000,00/1.000,00"},
        {"05 when nobody has one", "update LOCACOES set LO_DIAPGTOLOC = null; update CONFIGURACOES set CF_DIAPGTOLOC = null",
         "01/03/2025", "31/03/2025", "RECEBER Receber Aluguel ref ao mes 02/25 02/25 05/03/2025 1.000,00/1.000,00"},
    };
    // Each case gets its own Base, since the preparations change the contract and the
    // configuration and must not reach the next case.
    for (const Caso &c : casos) {
        Base b;
        for (const QString &s : QString::fromLatin1(c.preparar).split(QStringLiteral("; "), Qt::SkipEmptyParts))
            b.sql(s);
        const ResultadoCentral r = b.gerar(D(c.de), D(c.ate));
        EXPECT_EQ(Linhas(Alugueis(r.movimentos, "RECEBER")), QString::fromUtf8(c.esperado)) << c.nome;
    }

    // Due date of the owner's line for 02/25. The tenant pays in March, so the owner's day 15
    // gives 15/03, and 'P' moves it to 15/04. Without any day the owner's line falls on the 10th,
    // whereas the tenant's falls on the 05th.
    struct CasoDono
    {
        const char *nome;
        const char *preparar;
        const char *vencimento;
    } donos[] = {
        {"owner's day in the tenant's month", "", "15/03/2025"},
        {"owner \"P\": a month later", "update LOCACOES set LO_MESVENCPROP = 'P'", "15/04/2025"},
        {"no owner's day: the agency's", "update LOCACOES set LO_DIAPGTOPROP = null", "05/03/2025"},
        {"no day at all: 10", "update LOCACOES set LO_DIAPGTOPROP = null; update CONFIGURACOES set CF_DIAPGTOLOC = null",
         "10/03/2025"},
    };
    for (const CasoDono &c : donos) {
        Base b;
        for (const QString &s : QString::fromLatin1(c.preparar).split(QStringLiteral("; "), Qt::SkipEmptyParts))
            b.sql(s);
        // The period spans two months so that the 'P' case, due on 15/04, is still inside it. It
        // also brings in the rent of the following month, which is why the lines are then narrowed
        // to 02/25.
        const ResultadoCentral r = b.gerar(D("01/03/2025"), D("30/04/2025"));
        const QList<Movimento> pagar = Filtrar(Alugueis(r.movimentos, "PAGAR"), [](const Movimento &m) { return m.mesRef == u"02/25"; });
        // Asserted, not merely expected: the checks below index the first element, which would be
        // out of range on an empty list.
        ASSERT_EQ(pagar.size(), 1) << c.nome << ": " << Linhas(r.movimentos).toStdString();
        EXPECT_EQ(pagar[0].dataVencimento, D(c.vencimento)) << c.nome;
        EXPECT_EQ(pagar[0].codigoProprietario, 10) << c.nome;
        // On an open line venctoPgto repeats the due date. Settled lines carry the payment date
        // there instead, as the expected instalments in CentralContas show.
        EXPECT_EQ(pagar[0].venctoPgto, pagar[0].dataVencimento) << c.nome;
    }
}

// One contract set-up on which forecast and receipt run are compared. The three amounts have
// defaults, so a case spells them out only when the tenant paid something else, such as 1050
// including a fine of 50.
struct CasoIgual
{
    const char *nome;
    const char *mes;
    // Runs on a fresh Base before derivarTaxa(), so a rent or discount set here enters the derived
    // fee, and a fee amount set here is left alone.
    std::function<void(Base &)> preparar;
    // The tenant's settled rent the owner's payout reads: value, paid, fine.
    const char *valor = "1000";
    const char *pago = "1000";
    const char *multa = "0";
};

// Writes the history row and nothing more; the contract's current LO_VALOR and LO_ULTIMOREAJUSTE
// must be updated by the caller so that they agree with it. A second adjustment in the same base
// needs its own codigo.
void Reajuste(Base &b, const char *data, const char *anterior, const char *novo, int codigo = 1)
{
    b.sql(QStringLiteral("insert into REAJUSTE (RJ_CODIGO, RJ_LOCACAO, RJ_DATAREAJUSTE, RJ_VALORANTERIOR, RJ_VALORREAJUSTADO) "
                         "values (%1, 1, '%2', %3, %4)").arg(codigo).arg(QLatin1String(data), QLatin1String(anterior), QLatin1String(novo)));
}

// Every forecast line equals what the receipt run writes for that month
// when paid on the line's due date: the tenant's rent item, and the sum of
// the owners' rent items once the tenant has paid.
TEST(CentralLocacao, RentLinesEqualTheReceiptRun)
{
    // Builds a preparation step: rent raised from 1000 to 1100 on the given date, with the given
    // base day, in the contract and in the history. The inner lambda captures by value because it
    // is called after this one has returned; the date pointer stays valid because string literals
    // are passed.
    const auto reajustado = [](const char *data, int dia) {
        return [=](Base &b) {
            b.sql(QStringLiteral("update LOCACOES set LO_VALOR = 1100, LO_ULTIMOREAJUSTE = '%1', LO_DIABASE = %2").arg(QLatin1String(data)).arg(dia));
            Reajuste(b, data, "1000", "1100");
        };
    };
    const CasoIgual casos[] = {
        {"plain", "05/24", [](Base &) {}},
        {"adjusted on day 11", "05/24", reajustado("2024-05-11", 1)},
        {"adjusted on day 1", "05/24", reajustado("2024-05-01", 1)},
        {"two adjustments back", "03/24",
         [](Base &b) {
             // The contract holds today's 1210, while 03/24 lies before both adjustments, when the
             // rent was still 1000. Getting there takes both history rows, 1210 to 1100 and 1100
             // to 1000; a single step back would stop at 1100.
             b.sql("update LOCACOES set LO_VALOR = 1210, LO_ULTIMOREAJUSTE = '2024-06-01'");
             Reajuste(b, "2024-04-15", "1000", "1100", 1);
             Reajuste(b, "2024-06-01", "1100", "1210", 2);
         }},
        {"base day 5, adjusted on the 5th", "05/24", reajustado("2024-05-05", 5)},
        {"base day 10, adjusted inside the period", "05/24", reajustado("2024-05-20", 10)},
        {"base day 10, no adjustment", "05/24", [](Base &b) { b.sql("update LOCACOES set LO_DIABASE = 10"); }},
        {"percentage discount in an adjusted month", "05/24",
         [&](Base &b) {
             // Applies the adjustment first and the discount on top. The stored discount amount of
             // 50 is 10 % of neither 1000 nor 1100, so a side that used the amount where the other
             // used the percentage would show a different rent.
             reajustado("2024-05-11", 1)(b);
             b.sql("update LOCACOES set LO_DESCONTO = 10, LO_DESCONTOVALOR = 50");
         }},
        {"fixed discount", "05/24", [](Base &b) { b.sql("update LOCACOES set LO_DESCONTOVALOR = 50"); }},
        {"start on 16/01, calendar months", "01/24",
         [](Base &b) { b.sql("update LOCACOES set LO_DATAINICIOLOCACAO = '2024-01-16'"); }},
        {"start on 16/01, commercial months", "01/24",
         [](Base &b) {
             // Same start as the case before with just CF_MESCOMERCIAL switched on, so the pair
             // covers a broken first month under both settings. January suits this because it has
             // 31 days.
             b.sql("update LOCACOES set LO_DATAINICIOLOCACAO = '2024-01-16'");
             b.sql("update CONFIGURACOES set CF_MESCOMERCIAL = 'S'");
         }},
        {"from the 10th to the 20th", "06/24",
         [](Base &b) {
             // The lease begins and ends inside one month, so both ends cut the same rent. The
             // start of charging is moved to 06/24 along with it, since the base contract has
             // 01/24.
             b.sql("update LOCACOES set LO_DATAINICIOLOCACAO = '2024-06-10', LO_DATAFIMLOCACAO = '2024-06-20', "
                   "LO_INICIOCOBRANCA = '06/24'");
         }},
        {"a February end", "02/25",
         [](Base &b) {
             // The lease ends on the last day of a month of 28 days while commercial months are
             // on, so a full calendar month and the configured month length disagree about how
             // complete this one is.
             b.sql("update LOCACOES set LO_DATAFIMLOCACAO = '2025-02-28'");
             b.sql("update CONFIGURACOES set CF_MESCOMERCIAL = 'S'");
         }},
        {"fixed fee with the discount", "05/24",
         [](Base &b) { b.sql("update LOCACOES set LO_DESCONTOVALOR = 100, LO_TAXAADMVALOR = 80"); }},
        {"extra-fee month", "05/24",
         [](Base &b) {
             // The extra fee needs both halves: the property's percentage and the agency's month,
             // which here is that of the rent under test, 05/24.
             b.sql("update IMOVEIS set IM_TAXA13 = 5");
             b.sql("update CONFIGURACOES set CF_MES13 = 'MAIO'");
         }},
        {"fees cascaded to the agency, extra-fee month", "05/24",
         [](Base &b) {
             // The flags hand the fee on from contract to property, from property to owner and
             // from owner to the agency's configuration; with one of them missing the lookup would
             // end earlier. The contract's own percentage is cleared, and derivarTaxa() skips it
             // because of the 'S'.
             b.sql("update LOCACOES set LO_TAXASIMOVEL = 'S', LO_TAXAADM = null");
             b.sql("update IMOVEIS set IM_TAXASPROPRIETARIO = 'S'");
             b.sql("update CLIENTES set CL_TAXASCONFIGURACOES = 'S' where CL_CODIGO = 10");
             b.sql("update CONFIGURACOES set CF_TAXAADM = 8, CF_TAXA13 = 4, CF_APLICA13 = 'S', CF_MES13 = 'MAIO'");
         }},
        {"fine passed on", "05/24", [](Base &b) { b.sql("update LOCACOES set LO_REPASSARMULTA = 'S'"); }, "1000", "1050", "50"},
        {"guaranteed rent keeps the fine", "05/24",
         [](Base &b) { b.sql("update LOCACOES set LO_REPASSARMULTA = 'S', LO_GARANTIA = 'S'"); }, "1000", "1050", "50"},
        {"co-owners 30/20, one already paid", "05/24",
         [](Base &b) {
             // The two shares leave 50 % to owner 10. Receipt 90 is written before any generation,
             // so the forecast and the receipt run both start from a month in which client 30 has
             // been paid.
             b.sql("insert into IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE, IP_PERCENTUAL) values (1, 30, 30)");
             b.sql("insert into IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE, IP_PERCENTUAL) values (1, 31, 20)");
             b.pagoAoProprietario(90, QStringLiteral("05/24"), 30);
         }},
    };
    for (const CasoIgual &c : casos) {
        Base b;
        c.preparar(b);
        // Has to come after the preparation, whose rent and discount it uses, and before the first
        // generation, which reads the amount.
        b.derivarTaxa();
        const QString mes = QString::fromLatin1(c.mes);
        const QDate m1 = PrimeiroDiaReferencia(mes);

        // The tenant's rent, forecast in the month of its due date.
        const auto [de, ate] = MesDe(m1.addMonths(1));
        // The base contract is charged in arrears, so the rent of 05/24 is due on 10/06/2024 and
        // is looked for in June. The reference month is checked as well, so that no other rent can
        // stand in for it.
        const QList<Movimento> receber = Filtrar(Alugueis(b.gerar(de, ate).movimentos, "RECEBER"),
                                                 [&](const Movimento &m) { return m.mesRef == mes; });
        ASSERT_EQ(receber.size(), 1) << c.nome;
        // The run is given the forecast's own due date as payment date, which keeps lateness out
        // of the comparison. Its outcome is read from the receipts it returns, not from the
        // tables.
        const ResultadoExecucao loc = ExecutarRecibosLocatario(b.db, b.execucao(mes, receber[0].dataVencimento));
        ASSERT_EQ(loc.recibos.size(), 1) << c.nome;
        // The rent is taken to be the first item of the receipt, which the next check confirms by
        // its type. The reference points into loc, so loc has to stay alive while it is used.
        const ItemRecibo &a = loc.recibos[0].itens.first();
        ASSERT_EQ(a.tipo, "A") << c.nome;
        // The run's amount is rounded to cents before comparing, while the forecast's is taken as
        // it is: the line must already hold the rounded value.
        EXPECT_EQ(*receber[0].valorReceberPagar, a.valorPago.rounded2()) << c.nome;
        EXPECT_EQ(receber[0].dataVencimento, a.vencimento) << c.nome;
        // Both sides must agree on the "(reajustado)" mark, whether present or absent, so a case
        // without an adjustment also fails if just one side shows it.
        EXPECT_EQ(receber[0].descricao().endsWith(u"(reajustado)"), a.descricao.endsWith(u"(reajustado)")) << c.nome;

        // The owners' payout once the tenant has paid.
        b.pagoPeloLocatario(80, mes, c.valor, c.pago, c.multa);
        // Generated again because the tenant's receipt 80 now exists and the payout is worked out
        // from what was paid in it. The period reaches one month further than the tenant's,
        // leaving room for later owner due dates.
        const QList<Movimento> pagar = Filtrar(Alugueis(b.gerar(de, MesDe(m1.addMonths(2)).second).movimentos, "PAGAR"),
                                               [&](const Movimento &m) { return m.mesRef == mes; });
        ASSERT_EQ(pagar.size(), 1) << c.nome;
        // For an owner's rent the expected and the open amount are the same figure, unlike an
        // owner entry with a fee, where they differ.
        EXPECT_EQ(*pagar[0].valorEsperado, *pagar[0].valorReceberPagar) << c.nome;
        const ResultadoExecucao pro = ExecutarRecibosProprietario(b.db, b.execucao(mes, pagar[0].dataVencimento));
        Currency soma;
        // The forecast has one rent line for the contract, while the run writes an item for each
        // owner it pays. Each item is rounded before being added, as the receipts hold them;
        // rounding the total instead could differ by a cent.
        for (const ReciboEmMemoria &r : pro.recibos)
            for (const ItemRecibo &i : r.itens)
                if (i.tipo == u"A" && i.mesRef == mes)
                    soma += i.valorPago.rounded2();
        // Without this a run that wrote nothing would pass against a line of zero. The run's own
        // reasons are printed, as they tell why no receipt was made.
        EXPECT_FALSE(soma.isZero()) << c.nome << "\n" << pro.motivos.join(u'\n').toStdString();
        // Money that leaves the agency is negative in the movements and positive in the receipt,
        // hence the sign.
        EXPECT_EQ(*pagar[0].valorReceberPagar, -soma) << c.nome;
    }
}

// A set-up, a period and the side to look at. The expected text covers entries and instalments of
// that side; the rent lines of the same period are filtered out before comparing.
struct CasoLinhas
{
    const char *nome;
    std::function<void(Base &)> preparar;
    const char *de, *ate;
    const char *lado;
    const char *esperado;  // Linhas() of the side's entry and instalment lines, "" none
};

// On the tenant's side a debit is positive and a credit negative; on the owner's side a credit is
// money going out and so negative. An entry passed on to the other party changes sides and keeps
// to the sign rule expected there.
TEST(CentralLocacao, EntryAndInstalmentLines)
{
    // The parameters are not in the order of the placeholders: the month comes second here but
    // fills the sixth value. The description is fixed because the loop below tells the origin of a
    // line by it.
    const auto lancLoc = [](int codigo, const char *mes, const char *debCred, const char *valor, const char *vencimento) {
        return QStringLiteral("insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_TIPO, LL_DESCRICAO, LL_DEBCRED, LL_VALOR, LL_MESREF, "
                              "LL_VENCIMENTO) values (%1, 1, 'L', 'Conserto', '%2', %3, '%4', '%5')")
            .arg(codigo).arg(QLatin1String(debCred), QLatin1String(valor), QLatin1String(mes), QLatin1String(vencimento));
    };
    // Charged in advance, so that January's walk reaches January's instalment.
    const auto programado = [](const char *locProp, const char *debCred, const char *repassar) {
        // Three instalments from 11/24, the first due on 20/11/2024, so the third belongs to 01/25
        // and falls due on 20/01/2025. LLP_CONTRPARC 'S' adds " - Parcela 3/3" to the description.
        // The text holds two statements and must go through Base::sql, which splits them.
        return QStringLiteral("update LOCACOES set LO_COBRAALUGUELANTECIPADO = 'S';"
                              "insert into LANCPRG (LLP_CODIGO, LLP_LOCACAO, LLP_LOCPROP, LLP_DEBCRED, LLP_REPASSAR, LLP_DESCRICAO, "
                              "LLP_VALOR, LLP_MESANOINI, LLP_QUANTPARC, LLP_VENCIMENTO, LLP_CONTRPARC) values (5, 1, '%1', '%2', '%3', "
                              "'Pintura', 300, '11/24', 3, '2024-11-20', 'S')")
            .arg(QLatin1String(locProp), QLatin1String(debCred), QLatin1String(repassar));
    };
    // A credit of 200 to the owner, due on 12/03. The two arguments extend the column list and the
    // value list, so they need the same number of parts in the same order, each starting with a
    // comma.
    const auto lancPro = [](const char *extra, const char *valores) {
        return QStringLiteral("insert into LANCPRO (LP_CODIGO, LP_LOCACAO, LP_MESREF, LP_TIPO, LP_DESCRICAO, LP_DEBCRED, LP_VALOR, "
                              "LP_VENCIMENTO%1) values (7, 1, '02/25', 'L', 'Reembolso', 'C', 200, '2025-03-12'%2)")
            .arg(QLatin1String(extra), QLatin1String(valores));
    };
    const CasoLinhas casos[] = {
        {"a tenant debit and a credit",
         [&](Base &b) {
             // Both entries share month and due date, so the two lines differ in sign alone: the
             // debit adds 80 to what the tenant owes, the credit takes 100 off.
             b.sql(lancLoc(1, "02/25", "D", "80", "2025-03-10"));
             b.sql(lancLoc(2, "02/25", "C", "100", "2025-03-10"));
         },
         "01/03/2025", "31/03/2025", "RECEBER",
         "RECEBER Conserto 02/25 10/03/2025 80,00/80,00; RECEBER Conserto 02/25 10/03/2025 -100,00/-100,00"},
        {"rent in a receipt: its entries all the same",
         [&](Base &b) {
             // The receipt settles the rent item only. The entry of the same month is in no
             // receipt, so it stays open even though the month already has one.
             b.pagoPeloLocatario(80, QStringLiteral("02/25"));
             b.sql(lancLoc(1, "02/25", "D", "80", "2025-03-10"));
         },
         "01/03/2025", "31/03/2025", "RECEBER", "RECEBER Conserto 02/25 10/03/2025 80,00/80,00"},
        {"rescinded: its entries all the same",
         [&](Base &b) {
             b.sql("update LOCACOES set LO_CONTRATORESCINDIDO = 'S'");
             b.sql(lancLoc(1, "02/25", "D", "80", "2025-03-10"));
         },
         "01/03/2025", "31/03/2025", "RECEBER", "RECEBER Conserto 02/25 10/03/2025 80,00/80,00"},
        {"an entry due outside the period, and one of 0",
         [&](Base &b) {
             // The entry's own due date decides, not its month: 02/25 is the month walked for
             // March, but 02/04 lies outside. The second entry is inside the period and is dropped
             // for its amount of 0.
             b.sql(lancLoc(1, "02/25", "D", "80", "2025-04-02"));
             b.sql(lancLoc(2, "02/25", "D", "0", "2025-03-10"));
         },
         "01/03/2025", "31/03/2025", "RECEBER", ""},
        {"the tenant's third instalment", [&](Base &b) { b.sql(programado("L", "D", "N")); }, "01/01/2025", "31/01/2025",
         "RECEBER", "RECEBER Pintura - Parcela 3/3 01/25 20/01/2025 300,00/300,00"},
        {"an instalment in a receipt is gone",
         [&](Base &b) {
             // An instalment is recognised as received by the schedule's code in DRL_LANCPRG
             // together with the month, here 5 and 01/25. A receipt of the month without such an
             // item would leave it open.
             b.sql(programado("L", "D", "N"));
             b.sql("insert into RECIBLOC (RL_CODIGO, RL_LOCACAO, RL_MESREF) values (81, 1, '01/25')");
             b.sql("insert into DRELOC (DRL_RECIBO, DRL_ITEM, DRL_LOCACAO, DRL_MESREF, DRL_TIPO, DRL_LANCPRG, DRL_VALOR) "
                   "values (81, 1, 1, '01/25', 'L', 5, 300)");
         },
         "01/01/2025", "31/01/2025", "RECEBER", ""},
        {"an owner's debit passed on reaches the tenant negative", [&](Base &b) { b.sql(programado("P", "D", "S")); },
         "01/01/2025", "31/01/2025", "RECEBER", "RECEBER Pintura - Parcela 3/3 01/25 20/01/2025 -300,00/-300,00"},
        {"lease ended in December: no January instalment",
         [&](Base &b) {
             // The schedule runs to 01/25 but the lease ends on 31/12/2024, so the third
             // instalment has no month of the lease to belong to and is not listed.
             b.sql(programado("L", "D", "N"));
             b.sql("update LOCACOES set LO_DATAFIMLOCACAO = '2024-12-31'");
         },
         "01/01/2025", "31/01/2025", "RECEBER", ""},
        {"rescinded in December: the instalment stays",
         [&](Base &b) {
             // The same end date as before with the contract marked as rescinded: what is still
             // scheduled remains owed, so the instalment is listed again.
             b.sql(programado("L", "D", "N"));
             b.sql("update LOCACOES set LO_DATAFIMLOCACAO = '2024-12-31', LO_CONTRATORESCINDIDO = 'S'");
         },
         "01/01/2025", "31/01/2025", "RECEBER", "RECEBER Pintura - Parcela 3/3 01/25 20/01/2025 300,00/300,00"},
        {"owner credit of 200 with the entry's own 10 %",
         [&](Base &b) { b.sql(lancPro(", LP_TAXAADM, LP_TAXAADMOPCAO, LP_TAXAADMPORCENTAGEM", ", 'S', 'P', 10")); },
         "01/03/2025", "31/03/2025", "PAGAR", "PAGAR Reembolso 02/25 12/03/2025 -200,00/-180,00"},
        {"the fee alone is money the agency receives",
         [&](Base &b) {
             // With the fee alone, 10 % of 200 becomes +20, money coming in; without LP_TAXAADMSO
             // the owner gets 200 less the fee, -180. In both cases the expected amount stays at
             // -200, the entry's own value.
             b.sql(lancPro(", LP_TAXAADM, LP_TAXAADMOPCAO, LP_TAXAADMPORCENTAGEM, LP_TAXAADMSO", ", 'S', 'P', 10, 'S'"));
         },
         "01/03/2025", "31/03/2025", "PAGAR", "PAGAR Reembolso 02/25 12/03/2025 -200,00/20,00"},
        {"an owner entry split among co-owners has no line", [&](Base &b) { b.sql(lancPro(", LP_DIVIDIRPART", ", 'S'")); },
         "01/03/2025", "31/03/2025", "PAGAR", ""},
        {"owner's own credit instalment is paid out, a tenant credit passed on held back",
         [&](Base &b) {
             // Two schedules with opposite signs on the owner's side: the owner's own credit of
             // 300 is paid out as -300, while the tenant's credit of 50, passed on with
             // LLP_REPASSAR 'S', reduces the payout and shows as +50.
             b.sql(programado("P", "C", "N"));
             b.sql("insert into LANCPRG (LLP_CODIGO, LLP_LOCACAO, LLP_LOCPROP, LLP_DEBCRED, LLP_REPASSAR, LLP_DESCRICAO, LLP_VALOR, "
                   "LLP_MESANOINI, LLP_QUANTPARC, LLP_VENCIMENTO) values (6, 1, 'L', 'C', 'S', 'Desconto', 50, '01/25', 1, "
                   "'2025-02-20')");
         },
         "01/01/2025", "31/01/2025", "PAGAR",
         "PAGAR Pintura - Parcela 3/3 01/25 20/01/2025 -300,00/-300,00; PAGAR Desconto 02/25 20/02/2025 50,00/50,00"},
        {"owner instalments stop after the lease's end month",
         [&](Base &b) {
             b.sql(programado("P", "C", "N"));
             b.sql("update LOCACOES set LO_DATAFIMLOCACAO = '2024-12-31'");
         },
         "01/01/2025", "31/01/2025", "PAGAR", ""},
    };
    // The lines are compared as one text, so their order counts as well. The loop after it checks
    // what the text leaves out: kind, contract and the origin of each line.
    for (const CasoLinhas &c : casos) {
        Base b;
        c.preparar(b);
        const ResultadoCentral r = b.gerar(D(c.de), D(c.ate));
        const QList<Movimento> linhas = Filtrar(r.movimentos, [&](const Movimento &m) {
            return !m.lancamento.isEmpty() && m.dadosDeLocPro() == QLatin1String(c.lado);
        });
        EXPECT_EQ(Linhas(linhas), QString::fromUtf8(c.esperado)) << c.nome;
        for (const Movimento &m : linhas) {
            EXPECT_EQ(m.informacoesSobre, "LOCACAO") << c.nome;
            EXPECT_EQ(m.codigo, 1) << c.nome;
            // The origin tells which table a line came from: "LOC" for LANCLOC, "PRO" for LANCPRO
            // and "PRG" for LANCPRG. It is read off the fixed descriptions, so a new description
            // in the cases above would be taken for a schedule.
            EXPECT_EQ(m.lancamento, m.descricao() == u"Conserto" ? "LOC" : m.descricao() == u"Reembolso" ? "PRO" : "PRG") << c.nome;
        }
    }
}

// A line names the book its money goes through: -1 for the cash book, otherwise a bank account.
// Contracts refer to collection accounts, which have to be turned into the bank account behind
// them.
TEST(CentralLocacao, AccountOfALine)
{
    // Collection accounts 2 and 3 (bank accounts 8 and 9); bank accounts 7 (default), 8 and 9.
    const auto contas = [](Base &b) {
        // CC_GERARCOBRANCA separates the two kinds: 'N' is a bank account, 'S' a collection
        // account that points to one through CC_CONTABANCARIA. Default (7), secondary (8) and main
        // (9) differ, so each way of choosing gives its own number.
        for (const char *s : {
                 "insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_CONTAPADRAO) values (7, 'N', 'S')",
                 "insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_CONTAPADRAO) values (8, 'N', 'N')",
                 "insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_CONTAPADRAO) values (9, 'N', 'N')",
                 "insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_CONTAPADRAO, CC_CONTABANCARIA) values (2, 'S', 'N', 8)",
                 "insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_CONTAPADRAO, CC_CONTABANCARIA) values (3, 'S', 'N', 9)",
                 "update CONFIGURACOES set CF_CONTABANCARIA = 9",
             })
            b.sql(s);
    };
    // Writes a title and its single item, tying it to the rent of 02/25. Both rows carry account
    // and our-number, since the number alone does not identify a title.
    const auto titulo = [](Base &b, int conta, const char *nosso, const char *situacao, int locacao = 1) {
        b.sql(QStringLiteral("insert into REMESSA (RM_CONTA, RM_NOSSONUMERO, RM_SITUACAO) values (%1, '%2', '%3')")
                  .arg(conta).arg(QLatin1String(nosso), QLatin1String(situacao)));
        b.sql(QStringLiteral("insert into REMESSAITEM (RI_CONTA, RI_NOSSONUMERO, RI_ITEM, RI_TIPO, RI_LOCACAO, RI_MESREF) "
                             "values (%1, '%2', 1, 'A', %3, '02/25')").arg(conta).arg(QLatin1String(nosso)).arg(locacao));
    };
    // Expected accounts of the tenant's and the owner's rent line. They are kept apart because an
    // open title can redirect the tenant's line while the owner's stays on the contract's account.
    struct Caso
    {
        const char *nome;
        std::function<void(Base &)> preparar;
        int receber;
        int pagar;
    } casos[] = {
        {"over the counter: the cash book", [&](Base &b) { contas(b); }, -1, -1},
        {"bank, the main account", [&](Base &b) { contas(b); b.sql("update LOCACOES set LO_TIPOCOBRANCA = 'B', LO_CONTAPADRAO = 'P'"); }, 9, 9},
        {"bank, a secondary account",
         [&](Base &b) {
             // The contract names collection account 2, and the line must show 8, the bank account
             // behind it, not 2.
             contas(b);
             b.sql("update LOCACOES set LO_TIPOCOBRANCA = 'B', LO_CONTAPADRAO = 'S', LO_CONTASECUNDARIA_CODIGO = 2");
         },
         8, 8},
        {"bank, a secondary account without a bank account: the default",
         [&](Base &b) {
             contas(b);
             // Account 4 has no CC_CONTABANCARIA, so there is no bank account to follow. The
             // result is 7, the one marked as default, and not 9, which the agency's configuration
             // names as the main one.
             b.sql("insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_CONTAPADRAO) values (4, 'S', 'N')");
             b.sql("update LOCACOES set LO_TIPOCOBRANCA = 'B', LO_CONTAPADRAO = 'S', LO_CONTASECUNDARIA_CODIGO = 4");
         },
         7, 7},
        {"one open title of another account decides the tenant's line",
         [&](Base &b) {
             // The open title lies in collection account 2, so the tenant's money is expected on 8
             // in place of the contract's 9. The settled title of account 3 does not count; if it
             // did, there would be two and the choice would fall back to 9.
             contas(b);
             b.sql("update LOCACOES set LO_TIPOCOBRANCA = 'B', LO_CONTAPADRAO = 'P'");
             titulo(b, 2, "15", "ABERTO");
             titulo(b, 3, "16", "LIQUIDADO");
         },
         8, 9},
        {"two open titles: the rental's own",
         [&](Base &b) {
             // With two open titles none of them decides, so the tenant's line returns to the
             // contract's own account, 9.
             contas(b);
             b.sql("update LOCACOES set LO_TIPOCOBRANCA = 'B', LO_CONTAPADRAO = 'P'");
             titulo(b, 2, "15", "ABERTO");
             titulo(b, 3, "16", "ABERTO");
         },
         9, 9},
        {"another account's settled title with the same our-number is no open title",
         [&](Base &b) {
             // Both accounts hold a title numbered 15, open in 2 and settled in 3. Matching items
             // to titles by number alone would make the item of account 3 look open too, giving
             // two open titles and account 9 instead of 8.
             contas(b);
             b.sql("update LOCACOES set LO_TIPOCOBRANCA = 'B', LO_CONTAPADRAO = 'P'");
             titulo(b, 2, "15", "ABERTO");
             b.sql("insert into REMESSA (RM_CONTA, RM_NOSSONUMERO, RM_SITUACAO) values (3, '15', 'LIQUIDADO')");
             b.sql("insert into REMESSAITEM (RI_CONTA, RI_NOSSONUMERO, RI_ITEM, RI_TIPO, RI_LOCACAO, RI_MESREF) "
                   "values (3, '15', 1, 'A', 1, '02/25')");
         },
         8, 9},
        {"no bank account at all: 1", [](Base &b) { b.sql("update LOCACOES set LO_TIPOCOBRANCA = 'B', LO_CONTAPADRAO = 'S'"); }, 1, 1},
    };
    for (const Caso &c : casos) {
        Base b;
        c.preparar(b);
        // March holds exactly one rent for each side, both of 02/25: the tenant's due on the 10th
        // and the owner's on the 15th. That is the month the titles above refer to.
        const ResultadoCentral r = b.gerar(D("01/03/2025"), D("31/03/2025"));
        const QList<Movimento> receber = Alugueis(r.movimentos, "RECEBER");
        const QList<Movimento> pagar = Alugueis(r.movimentos, "PAGAR");
        ASSERT_EQ(receber.size(), 1) << c.nome;
        ASSERT_EQ(pagar.size(), 1) << c.nome;
        EXPECT_EQ(receber[0].previsaoEntrada, c.receber) << c.nome;
        EXPECT_EQ(pagar[0].previsaoEntrada, c.pagar) << c.nome;
    }
}

// Selects by kind of movement: "LOCACAO", "IMOVEL", "C. PAGAR" or "C. RECEBER". The text must
// match exactly; an unknown one gives an empty list, not an error.
QList<Movimento> DoTipo(const QList<Movimento> &lista, const char *tipo)
{
    return Filtrar(lista, [&](const Movimento &m) { return m.informacoesSobre == QLatin1String(tipo); });
}

// Payables and receivables, the twins side by side: which instalments, their
// description, amounts and where the money is expected.
TEST(CentralContas, OpenAndSettledInstalments)
{
    // The same accounts are written to both table pairs, so a difference between the two expected
    // lists is one between payables and receivables and not between their data.
    Base b;
    // Bank account 3; collection account 4 is none; bank account 7 the default.
    b.sql("insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_CONTAPADRAO) values (3, 'N', 'N');"
          "insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_CONTAPADRAO) values (4, 'S', 'N');"
          "insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_CONTAPADRAO) values (7, 'N', 'S')");
    // One account with one instalment. The fields marked as SQL go into the statement as they
    // stand, quotes included, because null and an empty text lead to different descriptions.
    struct Conta
    {
        int conta;
        const char *documento;  // SQL
        const char *caixaBanco;
        const char *cobranca;
        int parcela;
        const char *vencimento;
        const char *quitacao;  // SQL
    } contas[] = {
        {1, "'NF 10'", "C", "null", 1, "2025-03-05", "'2025-03-06'"},  // due and settled inside: once, settled
        {2, "null", "C", "null", 1, "2025-02-20", "'2025-03-02'"},     // settled inside, due before: settled
        {3, "null", "C", "null", 2, "2025-03-10", "'2025-02-27'"},     // settled before: none
        {4, "''", "C", "null", 3, "2025-03-11", "null"},               // an empty document
        {5, "'DOC'", "B", "3", 1, "2025-03-12", "null"},               // "B" naming a bank account
        {6, "'DOC'", "B", "4", 1, "2025-03-13", "null"},               // "B" naming no bank account: the default
        {7, "'DOC'", "X", "5", 1, "2025-03-14", "null"},               // neither: its code
        {8, "'DOC'", "C", "null", 1, "2025-04-01", "null"},            // due after: none
    };
    // The comparison builds a QLatin1String, so the texts are compared; two plain char pointers
    // would be compared by address.
    for (const char *lado : {"PAGAR", "RECEBER"}) {
        const bool pagar = lado == QLatin1String("PAGAR");
        for (const Conta &c : contas) {
            b.sql(QString::fromLatin1(pagar ? "insert into CONTASPAGAR (CG_CONTA, CG_DOCUMENTO, CG_CAIXACONTABANCARIA, CG_COBRANCA) "
                                         "values (%1, %2, '%3', %4)"
                                       : "insert into CONTASRECEBER (CR_CONTA, CR_DOCUMENTO, CR_CAIXACONTABANCARIA, CR_COBRANCA) "
                                         "values (%1, %2, '%3', %4)")
                      .arg(c.conta)
                      .arg(QLatin1String(c.documento), QLatin1String(c.caixaBanco), QLatin1String(c.cobranca)));
            // The settlement date is inserted without quotes around the placeholder, since the
            // case brings either a quoted date or a bare null. The due date, never null here, is
            // quoted in the statement.
            b.sql(QString::fromLatin1(pagar ? "insert into CONTASPAGARPARC (CGP_CONTA, CGP_PARCELA, CGP_VENCIMENTO, CGP_VALOR, "
                                         "CGP_DATAQUITACAO) values (%1, %2, '%3', 100.5, %4)"
                                       : "insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VENCIMENTO, CP_VALOR, "
                                         "CP_DATAQUITACAO) values (%1, %2, '%3', 100.5, %4)")
                      .arg(c.conta)
                      .arg(c.parcela)
                      .arg(QLatin1String(c.vencimento), QLatin1String(c.quitacao)));
        }
    }
    const ResultadoCentral r = b.gerar(D("01/03/2025"), D("31/03/2025"));
    // Unlike Linhas(), this prints "-" for an amount that is not set, because a line fills either
    // the open or the settled amount and the other one must stay empty, not zero. An invalid date
    // prints as nothing.
    const auto linhas = [](const QList<Movimento> &lista) {
        QStringList t;
        for (const Movimento &m : lista)
            t << m.dadosDeLocPro() + u'|' + QString::number(m.codigo) + u'|' + m.descricao() + u'|' +
                     m.valorEsperado.value_or(Currency()).toBr() + u'|' +
                     (m.valorReceberPagar ? m.valorReceberPagar->toBr() : QStringLiteral("-")) + u'|' +
                     (m.valorRecebidoPago ? m.valorRecebidoPago->toBr() : QStringLiteral("-")) + u'|' +
                     m.dataVencimento.toString(QStringLiteral("dd/MM")) + u'|' + m.dataPgto.toString(QStringLiteral("dd/MM")) + u'|' +
                     m.venctoPgto.toString(QStringLiteral("dd/MM")) + u'|' + (m.previsaoEntrada ? QString::number(*m.previsaoEntrada) : QStringLiteral("-"));
        return t;
    };
    // Open instalments come first, then settled ones by settlement date, so account 2 (02/03)
    // precedes account 1 (06/03). An empty document leaves a gap in the description, while a null
    // one is replaced by "Conta 2". Settled lines carry -99 as account, and the expected amount
    // stays positive where the payment is negative.
    EXPECT_EQ(linhas(DoTipo(r.movimentos, "C. PAGAR")),
              QStringList({"PAGAR|4|Pagar  (3)|100,50|-100,50|-|11/03||11/03|-1",
                           "PAGAR|5|Pagar DOC (1)|100,50|-100,50|-|12/03||12/03|3",
                           "PAGAR|6|Pagar DOC (1)|100,50|-100,50|-|13/03||13/03|7",
                           "PAGAR|7|Pagar DOC (1)|100,50|-100,50|-|14/03||14/03|5",
                           "PAGO|2|Pago Conta 2 (1)|100,50|-|-100,50|20/02|02/03|02/03|-99",
                           "PAGO|1|Pago NF 10 (1)|100,50|-|-100,50|05/03|06/03|06/03|-99"}));
    // Same selection and accounts as for the payables, with positive amounts. The wording differs
    // slightly: no blank before the instalment number, and "da conta 2" where the document is
    // null.
    EXPECT_EQ(linhas(DoTipo(r.movimentos, "C. RECEBER")),
              QStringList({"RECEBER|4|Receber (3)|100,50|100,50|-|11/03||11/03|-1",
                           "RECEBER|5|Receber DOC(1)|100,50|100,50|-|12/03||12/03|3",
                           "RECEBER|6|Receber DOC(1)|100,50|100,50|-|13/03||13/03|7",
                           "RECEBER|7|Receber DOC(1)|100,50|100,50|-|14/03||14/03|5",
                           "RECEBIDO|2|Recebido da conta 2(1)|100,50|-|100,50|20/02|02/03|02/03|-99",
                           "RECEBIDO|1|Recebido NF 10(1)|100,50|-|100,50|05/03|06/03|06/03|-99"}));

    // Without a bank account "B" goes to account 1.
    b.sql("delete from CONFIGURACOES_COBRANCA");
    // The two days pick out accounts 5 and 6, both "B", which before led to 3 and to the default
    // 7. With no bank account left, both go to 1.
    const QList<Movimento> pagar = DoTipo(b.gerar(D("12/03/2025"), D("13/03/2025")).movimentos, "C. PAGAR");
    ASSERT_EQ(pagar.size(), 2);
    EXPECT_EQ(pagar[0].previsaoEntrada, 1);
    EXPECT_EQ(pagar[1].previsaoEntrada, 1);
}

// Items of receipts paid in the period: tenants', rental owners' and
// property owners' side by side.
TEST(CentralRecibos, SettledReceiptItems)
{
    Base b;
    // Receipts 100 and 200 are paid within March, 300 on its last day and 101 one day too late.
    // Receipt 201 names both contract and property, 202 neither, to show where such owner receipts
    // are listed.
    b.sql("insert into RECIBLOC (RL_CODIGO, RL_LOCACAO, RL_LOCATARIO, RL_MESREF, RL_DATAPGTO) values (100, 1, 20, '02/25', '2025-03-20');"
          "insert into RECIBLOC (RL_CODIGO, RL_LOCACAO, RL_LOCATARIO, RL_MESREF, RL_DATAPGTO) values (101, 1, 20, '03/25', '2025-04-01');"
          "insert into RECIBPRO (RP_CODIGO, RP_LOCACAO, RP_PROPIETARIO, RP_MESREF, RP_DATAPGTO) values (200, 1, 10, '02/25', '2025-03-15');"
          "insert into RECIBPRO (RP_CODIGO, RP_LOCACAO, RP_IMOVEL, RP_PROPIETARIO, RP_DATAPGTO) values (201, 1, 1, 10, '2025-03-15');"
          "insert into RECIBPRO (RP_CODIGO, RP_PROPIETARIO, RP_DATAPGTO) values (202, 10, '2025-03-16');"
          "insert into RECIBPRO (RP_CODIGO, RP_IMOVEL, RP_PROPIETARIO, RP_DATAPGTO) values (300, 1, 10, '2025-03-31')");
    // An item: its rental and property as SQL (tenant items have no property).
    const auto item = [&](const char *tabela, int recibo, int n, const char *tipo, const char *descricao, const char *lancPrg,
                          const char *valor, const char *pago, const char *locacao = "1", const char *imovel = "null") {
        // The part of the values shared by both tables; each branch puts its contract, and for
        // owners the property, in front. The column lists below must keep this order from the
        // receipt number on. Due date and month are fixed, so payment dates alone separate the
        // receipts.
        const QString v = QStringLiteral("%1, %2, '02/25', '%3', '%4', %5, %6, %7, '2025-03-10')")
                              .arg(recibo)
                              .arg(n)
                              .arg(QLatin1String(tipo), QLatin1String(descricao), QLatin1String(lancPrg), QLatin1String(valor),
                                   QLatin1String(pago));
        if (tabela == QLatin1String("DRELOC"))
            b.sql(QStringLiteral("insert into DRELOC (DRL_LOCACAO, DRL_RECIBO, DRL_ITEM, DRL_MESREF, DRL_TIPO, DRL_DESCRICAO, DRL_LANCPRG, "
                                 "DRL_VALOR, DRL_VALORPAGO, DRL_VENCIMENTO) values (%1, ").arg(QLatin1String(locacao)) + v);
        else
            b.sql(QStringLiteral("insert into DREPRO (DRP_LOCACAO, DRP_IMOVEL, DRP_RECIBO, DRP_ITEM, DRP_MESREF, DRP_TIPO, DRP_DESCRICAO, "
                                 "DRP_LANCPRG, DRP_VALOR, DRP_VALORPAGO, DRP_VENCIMENTO) values (%1, %2, ")
                      .arg(QLatin1String(locacao), QLatin1String(imovel)) + v);
    };
    // Of these tenant items the rent, the entries and the 'T' item are expected back. The note of
    // type 'D' and the part payment of type 'P' are not, nor is the entry of receipt 101, paid
    // after the period.
    item("DRELOC", 100, 1, "A", "Aluguel 02/25", "null", "1000", "1000");
    item("DRELOC", 100, 2, "L", "Condominio", "null", "200", "200");
    item("DRELOC", 100, 3, "L", "IPTU 2/10", "7", "80", "80");
    item("DRELOC", 100, 4, "D", "Obs", "null", "0", "0");
    item("DRELOC", 100, 5, "T", "Tarifa", "null", "5", "5");
    item("DRELOC", 100, 6, "P", "Parcial", "null", "50", "null");
    item("DRELOC", 101, 1, "L", "Condominio 03/25", "null", "1000", "1000");
    // Value 1000 but 900 paid: the gap equals the contract's fee of 10 %, which is what the loop
    // with and without a fixed fee relies on.
    item("DREPRO", 200, 1, "A", "Aluguel 02/25", "null", "1000", "900");
    item("DREPRO", 200, 2, "T", "Tarifa", "null", "-5", "-5");
    item("DREPRO", 200, 3, "L", "IPTU", "8", "-80", "-80");
    item("DREPRO", 200, 4, "D", "Obs", "null", "0", "0");
    // A contract's owner item with no amount paid is left out, while the property item "Sem
    // pagamento" further down, equally unpaid, is listed with an empty settled amount.
    item("DREPRO", 200, 5, "L", "Reparo", "null", "-30", "null");
    // The item tied to both a contract and a property appears in none of the expected lists; the
    // one tied to neither, in the next line, appears in both owner lists with code 0.
    item("DREPRO", 201, 1, "L", "Ambos", "null", "10", "10", "1", "1");
    item("DREPRO", 202, 1, "L", "Nenhum", "null", "20", "20", "null");
    item("DREPRO", 300, 1, "L", "Pintura", "null", "-300", "-300", "null", "1");
    item("DREPRO", 300, 2, "D", "Obs do imovel", "null", "1", "1", "null", "1");
    item("DREPRO", 300, 3, "L", "Sem pagamento", "null", "40", "null", "null", "1");

    // Keeps settled lines only, since the contract may also yield open ones in the same period.
    // The last field turns into "?" if a settled line carries an account or an open amount, so the
    // closing "|" of the expected texts checks that both are unset.
    const auto resumo = [](const QList<Movimento> &lista) {
        QStringList t;
        for (const Movimento &m : lista)
            if (m.dadosDeLocPro() == u"RECEBIDO" || m.dadosDeLocPro() == u"PAGO")
                t << m.dadosDeLocPro() + u'|' + m.informacoesSobre + u'|' + QString::number(m.codigo) + u'|' + m.tipoItem + u'|' +
                         m.descricao() + u'|' + m.lancamento + (m.lancamentoCodigo ? QString::number(*m.lancamentoCodigo) : QString()) +
                         u'|' + m.mesRef + u'|' + (m.codigoProprietario ? QString::number(*m.codigoProprietario) : QString()) + u'|' +
                         m.valorEsperado.value_or(Currency()).toBr() + u'|' +
                         (m.valorRecebidoPago ? m.valorRecebidoPago->toBr() : QStringLiteral("-")) + u'|' +
                         m.dataVencimento.toString(QStringLiteral("dd/MM")) + u'|' + m.venctoPgto.toString(QStringLiteral("dd/MM")) +
                         u'|' + (m.previsaoEntrada || m.valorReceberPagar ? QStringLiteral("?") : QString());
        return t;
    };
    // The origin shows how the item arose: "PRG" plus the schedule's code when the item names one,
    // otherwise "LOC", and nothing for the rent itself. Amounts keep the receipt's sign on the
    // tenant's side.
    const QStringList inquilinoEProprietario{
        "RECEBIDO|LOCACAO|1|A|Recebido Aluguel 02/25||02/25||1.000,00|1.000,00|10/03|20/03|",
        "RECEBIDO|LOCACAO|1|L|Condominio|LOC|02/25||200,00|200,00|10/03|20/03|",
        "RECEBIDO|LOCACAO|1|L|IPTU 2/10|PRG7|02/25||80,00|80,00|10/03|20/03|",
        "RECEBIDO|LOCACAO|1|T|Tarifa|LOC|02/25||5,00|5,00|10/03|20/03|",
    };
    // Owner items are negated: an entry of -300 in the receipt, owed by the owner, shows as 300,
    // and one of 20 as -20. These lines have no reference month, and here a note of type 'D' with
    // a value is listed.
    const QStringList imovel{
        "PAGO|IMOVEL|0|L|Nenhum|PRO||10|-20,00|-20,00|10/03|16/03|",
        "PAGO|IMOVEL|1|L|Pintura|PRO||10|300,00|300,00|10/03|31/03|",
        "PAGO|IMOVEL|1|D|Obs do imovel|||10|-1,00|-1,00|10/03|31/03|",
        "PAGO|IMOVEL|1|L|Sem pagamento|PRO||10|-40,00|-|10/03|31/03|",
    };
    // Paid 900 of a rent of 1000: with a fixed fee compared net of the
    // rental's 10 %, without one against the whole rent.
    for (const bool taxaFixa : {true, false}) {
        // With the fixed fee set, the expected amount is 1000 less 10 %, so -900 matches the -900
        // paid; with it null the full -1000 stands against it. The other owner items must not
        // change between the two rounds.
        b.sql(taxaFixa ? "update LOCACOES set LO_TAXAADMVALOR = 100" : "update LOCACOES set LO_TAXAADMVALOR = null");
        const QStringList locacao{
            QStringLiteral("PAGO|LOCACAO|1|A|Pago Aluguel 02/25||02/25|10|") + (taxaFixa ? "-900,00" : "-1.000,00") +
                "|-900,00|10/03|15/03|",
            "PAGO|LOCACAO|1|T|Tarifa|PRO|02/25|10|5,00|5,00|10/03|15/03|",
            "PAGO|LOCACAO|1|L|IPTU|PRG8|02/25|10|80,00|80,00|10/03|15/03|",
            "PAGO|LOCACAO|0|L|Nenhum|PRO|02/25|10|-20,00|-20,00|10/03|16/03|",
        };
        // The concatenation fixes the order of the run: the property step comes before the
        // contract step, which lists the tenants' receipts ahead of the owners'.
        EXPECT_EQ(resumo(b.gerar(D("01/03/2025"), D("31/03/2025")).movimentos), imovel + inquilinoEProprietario + locacao)
            << taxaFixa;
    }
    // The synthesis view lists no property.
    PedidoCentral p;
    // The property step is marked on purpose: the view itself, not the box, leaves the property
    // lines out. What remains is the four tenant and four owner items, 8.
    p.de = D("01/03/2025");
    p.ate = D("31/03/2025");
    p.previsao = false;
    p.marcados = {PassoCentral::Imoveis, PassoCentral::Locacoes};
    EXPECT_EQ(resumo(GerarMovimentos(b.db, p).movimentos).size(), 8);
    // Receipt 100 was paid on 20/03, one day after this period, while its items fell due on 10/03:
    // the payment date decides, not the due date.
    EXPECT_EQ(resumo(b.gerar(D("01/03/2025"), D("19/03/2025")).movimentos).filter(QStringLiteral("RECEBIDO")), QStringList());
}

// A property's own entries and schedules: the owner run's amounts negated,
// fee, shares and owners already paid as it makes them.
TEST(CentralImoveis, OwnerEntriesAndSchedulesOfProperties)
{
    Base b;
    // Property 2 has no contract, so its lines can come from its own entries and schedules only.
    // The co-owners' 30 and 20 leave 50 % to owner 10.
    b.sql("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_EXCLUIDO) values (2, 'RUA B', 10, 'N');"
          "insert into IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE, IP_PERCENTUAL) values (2, 30, 30);"
          "insert into IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE, IP_PERCENTUAL) values (2, 31, 20)");
    // The code is used twice, as key and in the description, so that a line can be traced to its
    // entry. The fee is always given as a percentage ('P'), and a null participant leaves the
    // entry to the property's main owner.
    const auto entrada = [&](int codigo, const char *participante, const char *mes, const char *vencimento, const char *debCred,
                             const char *valor, const char *taxa, const char *so, const char *percentual) {
        b.sql(QStringLiteral("insert into LANCPRO (LP_CODIGO, LP_IMOVEL, LP_PARTICIPANTE, LP_MESREF, LP_VENCIMENTO, LP_DESCRICAO, "
                             "LP_DEBCRED, LP_VALOR, LP_TAXAADM, LP_TAXAADMSO, LP_TAXAADMOPCAO, LP_TAXAADMPORCENTAGEM) "
                             "values (%1, 2, %2, '%3', '%4', 'Lanc %1', '%5', %6, '%7', '%8', 'P', %9)")
                  .arg(codigo)
                  .arg(QLatin1String(participante), QLatin1String(mes), QLatin1String(vencimento), QLatin1String(debCred),
                       QLatin1String(valor), QLatin1String(taxa), QLatin1String(so), QLatin1String(percentual)));
    };
    // The fee goes on top of a debit: 100 + 8 = 108, and 110 for the next entry. The pair pins the
    // rounding of halves to the even number, 8.5 down to 8 and 9.5 up to 10; rounding halves up
    // would give 109 here.
    entrada(1, "null", "03/25", "2025-03-05", "D", "100", "S", "N", "8.5");   // fee 8 %
    entrada(2, "null", "03/25", "2025-03-06", "D", "100", "S", "N", "9.5");   // fee 10 %
    entrada(3, "null", "03/25", "2025-03-07", "C", "100", "S", "N", "100");   // the fee leaves 0: none
    // With the fee alone, the owner's credit of 200 does not pass through: the line is +20, 10 %
    // that the agency receives, beside an expected -200.
    entrada(4, "null", "03/25", "2025-03-08", "C", "200", "S", "S", "10");    // the fee only
    entrada(5, "null", "02/25", "2025-03-09", "C", "50", "N", "N", "null");   // a credit, of the month before
    entrada(6, "30", "03/25", "2025-03-10", "D", "40", "N", "N", "null");     // a co-owner's
    // Its month, 06/25, is inside the period but its due date is one day past the end, 30/06, so
    // it is not listed.
    entrada(7, "null", "06/25", "2025-07-01", "D", "70", "N", "N", "null");   // due after the period
    const auto programado = [&](int codigo, const char *inicio, int parcelas, const char *vencimento, const char *debCred,
                                const char *valor, const char *todos, const char *controle) {
        b.sql(QStringLiteral("insert into LANCPRG (LLP_CODIGO, LLP_IMOVEL, LLP_LOCPROP, LLP_LANCIMOVEL, LLP_MESANOINI, LLP_QUANTPARC, "
                             "LLP_VENCIMENTO, LLP_DESCRICAO, LLP_DEBCRED, LLP_VALOR, LLP_TODOSPROPRIETARIOS, LLP_CONTRPARC) "
                             "values (%1, 2, 'P', 'S', '%2', %3, '%4', 'Prg %1', '%5', %6, '%7', '%8')")
                  .arg(codigo)
                  .arg(QLatin1String(inicio))
                  .arg(parcelas)
                  .arg(QLatin1String(vencimento), QLatin1String(debCred), QLatin1String(valor), QLatin1String(todos),
                       QLatin1String(controle)));
    };
    programado(20, "01/25", 0, "2025-01-10", "D", "10", "N", "N");     // no instalment
    programado(21, "01/25", 3, "2025-01-12", "D", "90", "N", "S");     // three, a month apart
    // Divides into 500, 300 and 200. The last share is missing from the expected lines because a
    // receipt below already paid it to client 31; the link is the schedule's code with month,
    // property and owner.
    programado(22, "03/25", 1, "2025-03-15", "C", "1000", "S", "N");   // all owners, 50/30/20
    // The exact shares would be 50.005, 30.003 and 20.002, none of them whole cents. Rounded one
    // by one they need not add up, so one share has to absorb the difference.
    programado(23, "04/25", 1, "2025-04-15", "D", "100.01", "S", "N"); // all owners, shares adding up to it
    // Co-owner 31 was already paid the shared one.
    b.sql("insert into RECIBPRO (RP_CODIGO, RP_IMOVEL, RP_PROPIETARIO, RP_MESREF) values (50, 2, 31, '03/25');"
          "insert into DREPRO (DRP_RECIBO, DRP_ITEM, DRP_IMOVEL, DRP_MESREF, DRP_TIPO, DRP_LANCPRG, DRP_PROPRIETARIO, DRP_VALOR) "
          "values (50, 1, 2, '03/25', 'L', 22, 31, 200)");

    const QList<Movimento> lista = DoTipo(b.gerar(D("01/01/2025"), D("30/06/2025")).movimentos, "IMOVEL");
    QStringList t;
    for (const Movimento &m : lista) {
        // Schedule 23 is checked apart, by its total: which share takes the odd cent is not fixed
        // by this test. An empty optional compares unequal to 23, so lines without a code go on.
        if (m.lancamentoCodigo == 23)
            continue;
        t << m.dadosDePro + u'|' + QString::number(m.codigo) + u'|' + QString::number(m.codigoProprietario.value_or(0)) + u'|' +
                 m.lancamento + QString::number(m.lancamentoCodigo.value_or(0)) + u'|' + m.descricao() + u'|' +
                 m.valorEsperado.value_or(Currency()).toBr() + u'|' + m.valorReceberPagar.value_or(Currency()).toBr() + u'|' +
                 m.dataVencimento.toString(QStringLiteral("dd/MM")) + u'|' + m.venctoPgto.toString(QStringLiteral("dd/MM")) + u'|' +
                 QString::number(m.previsaoEntrada.value_or(0));
    }
    // The lines come month by month by reference, not by due date: entry 5 of 02/25, due on 09/03,
    // stands before the February instalment. Within a month the entries precede the schedules.
    // Entries 3 and 7 and schedule 20 must not show up.
    EXPECT_EQ(t, QStringList({
                     "PAGAR|2|10|PRG21|Prg 21 - Parcela 1/3|90,00|90,00|12/01|12/01|-1",
                     "PAGAR|2|10|PRO5|Lanc 5|-50,00|-50,00|09/03|09/03|-1",
                     "PAGAR|2|10|PRG21|Prg 21 - Parcela 2/3|90,00|90,00|12/02|12/02|-1",
                     "PAGAR|2|10|PRO1|Lanc 1|100,00|108,00|05/03|05/03|-1",
                     "PAGAR|2|10|PRO2|Lanc 2|100,00|110,00|06/03|06/03|-1",
                     "PAGAR|2|10|PRO4|Lanc 4|-200,00|20,00|08/03|08/03|-1",
                     "PAGAR|2|30|PRO6|Lanc 6|40,00|40,00|10/03|10/03|-1",
                     "PAGAR|2|10|PRG21|Prg 21 - Parcela 3/3|90,00|90,00|12/03|12/03|-1",
                     "PAGAR|2|10|PRG22|Prg 22 (50%)|-500,00|-500,00|15/03|15/03|-1",
                     "PAGAR|2|30|PRG22|Prg 22 (30%)|-300,00|-300,00|15/03|15/03|-1",
                 }));
    // The three shares of schedule 23 must be listed for 10, 30 and 31 and add up to exactly
    // 100,01, with no cent lost or gained.
    Currency partes;
    QStringList descricoes;
    for (const Movimento &m : lista)
        if (m.lancamentoCodigo == 23) {
            partes += *m.valorReceberPagar;
            descricoes << m.descricao();
        }
    EXPECT_EQ(descricoes, (QStringList{"Prg 23 (50%)", "Prg 23 (30%)", "Prg 23 (20%)"}));
    EXPECT_EQ(partes, Reais("100,01"));
}

// The forecast's opening balances, by the books' balance rule: the cash
// book, each bank account (lines of other codes in none), or every bank
// line on 1 when there is no bank account.
TEST(CentralPrevisao, OpeningBalances)
{
    // Writes one line of the cash book or of the bank book; type "E" adds to the balance and "S"
    // takes from it. The account goes in as SQL, and null stands for a bank line that names none.
    const auto linha = [](Base &b, const char *livro, const char *data, int seq, const char *tipo, const char *valor,
                          const char *cobranca = "null") {
        if (livro == QLatin1String("CAIXA"))
            b.sql(QStringLiteral("insert into CAIXA (CX_DATA, CX_SEQ, CX_TIPO, CX_VALOR) values ('%1', %2, '%3', %4)")
                      .arg(QLatin1String(data)).arg(seq).arg(QLatin1String(tipo), QLatin1String(valor)));
        else
            b.sql(QStringLiteral("insert into CONTACORRENTE (CC_DATA, CC_SEQ, CC_TIPO, CC_VALOR, CC_COBRANCA) values ('%1', %2, '%3', %4, %5)")
                      .arg(QLatin1String(data)).arg(seq).arg(QLatin1String(tipo), QLatin1String(valor), QLatin1String(cobranca)));
    };
    // The expected texts start with the account each balance belongs to, the cash book (-1) first.
    struct Caso
    {
        const char *nome;
        std::function<void(Base &)> preparar;
        QStringList saldos;
    } casos[] = {
        {"no line, no account", [](Base &) {},
         {"-1 Saldo inicial do caixa: Dia 01/03/2025 = 0,00", "1 Saldo inicial da conta bancária: Dia 01/03/2025 = 0,00"}},
        {"inflows only; without an account every bank line on 1",
         [&](Base &b) {
             // The balance is that before the first day: the inflow of 50 on 01/03 belongs to the
             // period and is left out, giving 100. The bank lines add up to 70 - 30 = 40 on
             // account 1, including the one that names account 5, which does not exist.
             linha(b, "CAIXA", "2025-02-01", 1, "E", "100");
             linha(b, "CAIXA", "2025-03-01", 1, "E", "50");
             linha(b, "CONTACORRENTE", "2025-02-10", 1, "E", "70");
             linha(b, "CONTACORRENTE", "2025-02-11", 1, "S", "30", "5");
         },
         {"-1 Saldo inicial do caixa: Dia 01/03/2025 = 100,00", "1 Saldo inicial da conta bancária: Dia 01/03/2025 = 40,00"}},
        {"each account its own lines",
         [&](Base &b) {
             // Accounts 7 and 8 are bank accounts; 9 is a collection account and gets no balance,
             // so its line of 1000 counts nowhere, and neither does the line without an account.
             // Account 7 has 200 - 50 = 150, without the inflow of 01/03. Its long description
             // ends after 50 characters, which cuts the date.
             b.sql("insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_COBRANCACODIGOBANCO, CC_COBRANCACODIGOAGENCIA, "
                   "CC_COBRANCADIGITOAGENCIA, CC_COBRANCABANCONUMEROCONTA, CC_COBRANCABANCODIGITOCONTA, CC_RAZAOIMOB) "
                   "values (7, 'N', '001', '1234', '5', '999', '0', 'IMOB');"
                   "insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_COBRANCACODIGOBANCO) values (8, 'N', '341');"
                   "insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA) values (9, 'S')");
             linha(b, "CAIXA", "2025-02-01", 1, "E", "10");
             linha(b, "CAIXA", "2025-02-02", 1, "S", "25");
             linha(b, "CONTACORRENTE", "2025-02-10", 1, "E", "200", "7");
             linha(b, "CONTACORRENTE", "2025-02-10", 2, "S", "50", "7");
             linha(b, "CONTACORRENTE", "2025-02-10", 3, "E", "30", "8");
             linha(b, "CONTACORRENTE", "2025-02-10", 4, "E", "1000", "9");
             linha(b, "CONTACORRENTE", "2025-02-10", 5, "E", "5");
             linha(b, "CONTACORRENTE", "2025-03-01", 1, "E", "7", "7");
         },
         {"-1 Saldo inicial do caixa: Dia 01/03/2025 = -15,00", "7 Saldo inicial da conta 001 1234-5 999-0  (01/03/20 = 150,00",
          "8 Saldo inicial da conta 341 - -  (01/03/2025) = 30,00"}},
    };
    for (const Caso &c : casos) {
        Base b;
        c.preparar(b);
        QStringList t;
        // Looping over a member of the returned value is fine here: binding to the member keeps
        // the whole temporary alive until the loop ends. Going through a function that returns a
        // reference to it would not give that guarantee in general.
        for (const SaldoInicial &s : b.gerar(D("01/03/2025"), D("31/03/2025")).saldosIniciais)
            t << QString::number(s.contaBancaria) + u' ' + s.descricao + QStringLiteral(" = ") + s.valor.toBr();
        EXPECT_EQ(t, c.saldos) << c.nome;
    }
}

// The filters of the movements screen and the daily series over what they
// leave visible: the last day is the visible opening total plus every
// visible amount of the period.
TEST(CentralPrevisao, FiltersAndDailySeries)
{
    const auto mov = [](const char *tipo, std::optional<int> conta, const char *dia, const char *aberto, const char *quitado) {
        Movimento m;
        m.informacoesSobre = QString::fromLatin1(tipo);
        m.previsaoEntrada = conta;
        m.venctoPgto = D(dia);
        if (aberto)
            m.valorReceberPagar = Reais(aberto);
        if (quitado)
            m.valorRecebidoPago = Reais(quitado);
        return m;
    };
    // The expected lists name these movements by position, so inserting or moving one changes the
    // numbers in each case below.
    const QList<Movimento> lista{
        mov("LOCACAO", -1, "02/03/2025", "30,00", nullptr),      // 0 to receive, cash
        mov("C. PAGAR", 7, "02/03/2025", "-20,00", nullptr),      // 1 to pay, account 7
        mov("C. PAGAR", -99, "04/03/2025", nullptr, "-10,00"),    // 2 a settled instalment
        mov("LOCACAO", std::nullopt, "04/03/2025", nullptr, "40,00"),  // 3 a settled receipt's line
        mov("C. RECEBER", 7, "05/03/2025", "0,05", nullptr),      // 4
        mov("C. RECEBER", 8, "05/03/2025", "0,00", nullptr),      // 5 nothing open
    };
    // The three balances add up to 155. The filters apply to them too: cash leaves 100, account 7
    // leaves 50, and the bank accounts together 55.
    const QList<SaldoInicial> saldos{{QString(), Reais("100,00"), -1}, {QString(), Reais("50,00"), 7}, {QString(), Reais("5,00"), 8}};
    using F = FiltroMovimentos;
    // Arguments left out do not restrict: no account means any bank account when the bank balance
    // is chosen, an invalid date means any day.
    const auto filtro = [](const char *tipo, F::Saldo saldo, std::optional<int> conta = std::nullopt, QDate dia = QDate(),
                           F::Valores valores = F::Valores::Todos) {
        F f;
        f.informacoesSobre = QString::fromLatin1(tipo);
        f.saldo = saldo;
        f.conta = conta;
        f.dia = dia;
        f.valores = valores;
        return f;
    };
    // An empty series means that the case checks visibility alone. In the series the running
    // balance includes settled amounts, while the receive and pay columns show open ones: on the
    // 04th of the first case -10 and 40 move the balance from 165 to 195, yet both columns stay
    // empty.
    struct Caso
    {
        const char *nome;
        F filtro;
        QList<int> visiveis;
        QStringList serie;  // day: balance receive/pay
    } casos[] = {
        {"all", {}, {0, 1, 2, 3, 4, 5},
         {"01 155,00 -/-", "02 165,00 30,00/-20,00", "03 165,00 -/-", "04 195,00 -/-", "05 195,05 0,05/-"}},
        {"cash", filtro("", F::Saldo::Caixa), {0}, {"01 100,00 -/-", "02 130,00 30,00/-", "03 130,00 -/-", "04 130,00 -/-", "05 130,00 -/-"}},
        {"one account", filtro("", F::Saldo::ContaBancaria, 7), {1, 4},
         {"01 50,00 -/-", "02 30,00 -/-20,00", "03 30,00 -/-", "04 30,00 -/-", "05 30,05 0,05/-"}},
        {"every account, settled instalments too", filtro("", F::Saldo::ContaBancaria), {1, 2, 4, 5},
         {"01 55,00 -/-", "02 35,00 -/-20,00", "03 35,00 -/-", "04 25,00 -/-", "05 25,05 0,05/-"}},
        {"a kind with the cash", filtro("LOCACAO", F::Saldo::Caixa), {0}, {}},
        {"a day", filtro("", F::Saldo::Todos, std::nullopt, D("02/03/2025")), {0, 1},
         {"01 155,00 -/-", "02 165,00 30,00/-20,00", "03 165,00 -/-", "04 165,00 -/-", "05 165,00 -/-"}},
        {"open values", filtro("", F::Saldo::Todos, std::nullopt, QDate(), F::Valores::ReceberPagar), {0, 1, 4}, {}},
        {"settled values", filtro("", F::Saldo::Todos, std::nullopt, QDate(), F::Valores::RecebidoPago), {2, 3}, {}},
    };
    for (const Caso &c : casos) {
        QList<const Movimento *> visiveis;
        QList<int> indices;
        // The pointers refer into lista, which is const and outlives them. The indices are
        // collected beside them because the expected result is given by position.
        for (int i = 0; i < lista.size(); ++i)
            if (c.filtro.aceita(lista[i])) {
                visiveis.append(&lista[i]);
                indices.append(i);
            }
        EXPECT_EQ(indices, c.visiveis) << c.nome;
        if (c.serie.isEmpty())
            continue;
        // The filter judges movements and opening balances through two overloads. The balances
        // ignore the day: filtering on 02/03 still opens with 155. A settled instalment (-99)
        // passes for the bank accounts as a whole, but not for a single account.
        Currency inicial, soma;
        for (const SaldoInicial &s : saldos)
            if (c.filtro.aceita(s))
                inicial += s.valor;
        for (const Movimento *m : visiveis)
            soma += m->valorReceberPagar.value_or(Currency()) + m->valorRecebidoPago.value_or(Currency());
        // Gives one entry for each day from first to last, also for days without a movement, which
        // repeat the balance before them. The series takes the visible lines and the matching
        // opening total; mixing a filtered list with the unfiltered total would break the closing
        // sum.
        const QList<DiaPrevisao> dias = PrevisaoDiaria(D("01/03/2025"), D("05/03/2025"), visiveis, inicial);
        QStringList t;
        for (const DiaPrevisao &d : dias)
            t << d.data.toString(QStringLiteral("dd")) + u' ' + d.valor.toBr() + u' ' +
                     (d.receber ? d.receber->toBr() : QStringLiteral("-")) + u'/' + (d.pagar ? d.pagar->toBr() : QStringLiteral("-"));
        EXPECT_EQ(t, c.serie) << c.nome;
        // last() on an empty list is undefined, so the test stops here instead of going on to it.
        ASSERT_FALSE(dias.isEmpty());
        EXPECT_EQ(dias.last().valor, inicial + soma) << c.nome;
    }
}

// The screen's details of a payable and of a property's entry and schedule,
// from the records the generators write.
TEST(CentralInformacoes, PayableAndPropertyRows)
{
    Base b;
    // Names and addresses are stored in mixed case on purpose, and the payable's total (201)
    // differs from its instalment (100.50), so that the texts below show which column each came
    // from and how it was changed.
    b.sql("insert into FORNECEDORES (FO_CODIGO, FO_NOME) values (5, 'LUZ SA');"
          "insert into CONTASPAGAR (CG_CONTA, CG_FORNECEDOR, CG_DOCUMENTO, CG_CAIXACONTABANCARIA, CG_VALORTOTAL, CG_OBSERVACOES) "
          "values (3, 5, 'NF 9', 'C', 201, 'Duas vezes');"
          "insert into CONTASPAGARPARC (CGP_CONTA, CGP_PARCELA, CGP_VENCIMENTO, CGP_VALOR) values (3, 1, '2025-03-05', 100.50);"
          "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_ENDERECOCOMPL, IM_PROPIETARIO, IM_EXCLUIDO) values (2, 'Rua B', 'fundos', 10, 'N');"
          "insert into IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE, IP_PERCENTUAL) values (2, 30, 12.5);"
          "insert into LANCPRO (LP_CODIGO, LP_IMOVEL, LP_MESREF, LP_VENCIMENTO, LP_DESCRICAO, LP_DEBCRED, LP_VALOR) "
          "values (1, 2, '03/25', '2025-03-06', 'Pintura', 'D', 80);"
          "insert into LANCPRG (LLP_CODIGO, LLP_IMOVEL, LLP_LOCPROP, LLP_LANCIMOVEL, LLP_MESANOINI, LLP_QUANTPARC, LLP_VENCIMENTO, "
          "LLP_DESCRICAO, LLP_DEBCRED, LLP_VALOR, LLP_TODOSPROPRIETARIOS, LLP_CONTRPARC) "
          "values (7, 2, 'P', 'S', '03/25', 3, '2025-03-07', 'Reforma', 'C', 60, 'N', 'N')");
    const QList<Movimento> lista = b.gerar(D("01/03/2025"), D("31/03/2025")).movimentos;
    // Looks the line up among the generated movements, so the details are built from the keys the
    // generators really set. If none matches, the failure is recorded and an empty result
    // returned, and the checks that follow report instead of crashing.
    const auto de = [&](const char *descricao) {
        for (const Movimento &m : lista)
            if (m.descricao() == QLatin1String(descricao))
                return InformarMovimento(b.db, m);
        ADD_FAILURE() << descricao;
        return InformacaoMovimento();
    };
    const InformacaoMovimento conta = de("Pagar NF 9 (1)");
    EXPECT_EQ(conta.cabecalho, QStringLiteral("PREVISÃO DE MOVIMENTAÇÃO: CAIXA"));
    // The empty first entry is part of the layout. The amount to pay is the instalment's and the
    // total comes from the account; the remarks keep their case.
    EXPECT_EQ(conta.linhas, (QStringList{"", "PARCELA DA CONTA A PAGAR PENDENTE", "CONTA A PAGAR: 3", "PARCELA: 1", "DOCUMENTO: NF 9",
                                         "FORNECEDOR: 5, LUZ SA", "VALOR A PAGAR:100,50", "VALOR TOTAL DA CONTA A PAGAR:201,00",
                                         QStringLiteral("OBSERVAÇÕES:Duas vezes")}));
    // Description and address come out in capitals, and the address joins its complement: "Rua B"
    // and "fundos" give "RUA B FUNDOS". The co-owner's 12.5 is written with a decimal comma.
    EXPECT_EQ(de("Pintura").linhas,
              (QStringList{"", QStringLiteral("LANÇAMENTO DO IMÓVEL 2 PENDENTE PARA SER PAGO"), "DONO", "",
                           QStringLiteral("CÓDIGO LANÇAMENTO: 1"), QStringLiteral("DESCRIÇÃO: PINTURA"),
                           QStringLiteral("IMÓVEL: 2, RUA B FUNDOS"), "", QStringLiteral("PROPRIETÁRIO: 10, DONO"),
                           "PARTICIPANTE: 30, SOCIO A (12,5%)"}));
    // The line is found by its bare description because LLP_CONTRPARC is 'N'; with 'S' the
    // generator would have added the instalment number to it.
    EXPECT_EQ(de("Reforma").linhas,
              (QStringList{"", QStringLiteral("LANÇAMENTO PROGRAMADO A PAGAR: DONO"), "", QStringLiteral("DESCRIÇÃO: REFORMA"),
                           "QUANTIDADE DE PARCELAS: 3", QStringLiteral("IMÓVEL: 2, RUA B FUNDOS"), "",
                           QStringLiteral("PROPRIETÁRIO: 10, DONO"), "PARTICIPANTE: 30, SOCIO A (12,5%)"}));
}

// Progress is reported once when a step starts and then for its rows. The callback's answer
// decides whether the run goes on, and a stopped run returns no movements, not even those already
// made.
TEST(CentralMovimentos, StepsProgressAndAStopHandOverNothing)
{
    Base b;
    // Properties numbered against their rentals: the rentals still come in their own order.
    for (int i = 2; i <= 5; ++i)
        b.sql(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_EXCLUIDO, IM_TAXASPROPRIETARIO, "
                             "IM_COMISSAOLOCACAO) values (%1, 'RUA %1', 10, 'N', 'N', 10);"
                             "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_PROPRIETARIO, LO_EXCLUIDA, LO_VALOR, "
                             "LO_DIAPGTOLOC, LO_DIABASE, LO_DATAINICIOLOCACAO, LO_INICIOCOBRANCA, LO_TAXASIMOVEL, LO_TAXAADM) "
                             "values (%2, %1, 20, 10, 'N', 500, 10, 1, '2024-01-01', '01/24', 'N', 10)").arg(10 - i).arg(i));
    QStringList vistos;
    // Returning true lets the run continue. The texts are collected in order, which makes the
    // sequence of steps and rows itself part of the check.
    ResultadoCentral r = b.gerar(D("01/03/2025"), D("31/03/2025"), [&](const ProgressoCentral &p) {
        vistos << QString::number(p.passo) + u'/' + QString::number(p.passos) + u' ' + p.legenda + u' ' + p.texto;
        return true;
    });
    EXPECT_FALSE(r.cancelado);
    EXPECT_EQ(Alugueis(r.movimentos, "RECEBER").size(), 5);
    EXPECT_EQ(Alugueis(r.movimentos, "PAGAR").size(), 5);
    // Guards the indexing below. The first 6 reports are the four step headings and two rows of
    // the property step; 5 contracts to receive and 5 to pay follow, which makes 16.
    ASSERT_GE(vistos.size(), 16);
    EXPECT_EQ(vistos.mid(0, 6), QStringList({QStringLiteral("1/4 Gerando Contas a Pagar... "), QStringLiteral("2/4 Gerando Contas a Receber... "),
                                             QStringLiteral("3/4 Gerando Cobranças do Imóvel... "),
                                             QStringLiteral("3/4 Gerando Cobranças do Imóvel... Gerando recibos pendentes dos Imóveis | Qtde: 1/2"),
                                             QStringLiteral("3/4 Gerando Cobranças do Imóvel... Gerando recibos pendentes dos Imóveis | Qtde: 2/2"),
                                             QStringLiteral("4/4 Gerando Cobranças da Locação... ")}));
    // Position 8 is the third contract to receive, after the 6 reports checked before. Contract 3
    // at 3/5 shows that the contracts come by their own code, not by property.
    EXPECT_EQ(vistos[8], "4/4 Gerando Cobranças da Locação... Gerando pendências a receber - locação 3 | Qtde: 3/5");
    EXPECT_EQ(vistos[12], "4/4 Gerando Cobranças da Locação... Gerando valores a pagar - locação 2 | Qtde: 2/5");

    int chamadas = 0;
    // Answers false at the first report of a third row. The count goes up only when that row is
    // reached, because && skips the increment otherwise, and being non-zero it makes the negation
    // false.
    r = b.gerar(D("01/03/2025"), D("31/03/2025"), [&](const ProgressoCentral &p) { return !(p.linha == 3 && ++chamadas); });
    EXPECT_TRUE(r.cancelado);
    EXPECT_TRUE(r.movimentos.isEmpty());
    // One call means the run ended there. Had it gone on, the third contract of the payouts would
    // have raised the count to 2.
    EXPECT_EQ(chamadas, 1);

    // A step whose box is not checked runs nothing.
    PedidoCentral p;
    // The base has no payable but does have rents due in March, so the list stays empty only if
    // the unmarked contract step is really skipped. The last check shows that the step is
    // registered, so its silence is due to the box.
    p.de = D("01/03/2025");
    p.ate = D("31/03/2025");
    p.marcados = {PassoCentral::ContasPagar};
    EXPECT_TRUE(GerarMovimentos(b.db, p).movimentos.isEmpty());
    EXPECT_TRUE(PassoRegistrado(PassoCentral::Locacoes));
}

TEST(CentralMovimentos, RefusalsStopTheRun)
{
    // The three refusals share one base, so each has to be undone before the next is set up, or
    // the earlier one would be raised again. Each is caught by its own type; any other exception
    // leaves the test and fails it.
    Base b;
    b.direitos.insert(QStringLiteral("US_FINANCEIRO_PREVISAO"), QStringLiteral("N"));
    try {
        // The right is tested with data that would otherwise generate, and the message names the
        // user that the rights source returned.
        b.gerar(D("01/03/2025"), D("31/03/2025"));
        ADD_FAILURE() << "no right, generated";
    } catch (const ErroSemPermissaoCentral &e) {
        EXPECT_EQ(e.mensagem(), QString::fromUtf8("Atenção, o usuário MARIA não possui permissão para utilizar esta função do "
                                                  "sistema!\n\nFUNÇÃO\nPrevisão financeira da empresa."));
    }
    // With the table empty the source grants everything again, so the next run gets past the
    // rights check to the dates.
    b.direitos.clear();

    // With base day 31 the rent of 01/25 needs a 31st of February. The run stops with an error
    // naming contract and month instead of moving to the last day of the month.
    b.sql("update LOCACOES set LO_DIABASE = 31");
    try {
        b.gerar(D("01/02/2025"), D("28/02/2025"));
        ADD_FAILURE() << "31/02 accepted";
    } catch (const ErroDataRecibo &e) {
        EXPECT_EQ(e.mensagem(), "Data inválida, proceda a correção.\r\rData: 31/02/25\rLocação: 0001\rMês: 01/25");
    }

    // The base day goes back to 1 first, otherwise the date error would come again. The contract
    // and property flags then send the fee to the owner, and the contract names none. The property
    // still has owner 10, but that does not stand in for the contract's.
    b.sql("update LOCACOES set LO_DIABASE = 1, LO_PROPRIETARIO = null, LO_TAXASIMOVEL = 'S'");
    b.sql("update IMOVEIS set IM_TAXASPROPRIETARIO = 'S'");
    try {
        b.gerar(D("01/03/2025"), D("31/03/2025"));
        ADD_FAILURE() << "no owner, generated";
    } catch (const ErroSemProprietario &e) {
        EXPECT_EQ(e.mensagem(), "Locação 1 não possui proprietário informado");
    }
}

} // namespace centralmovimentos_teste
