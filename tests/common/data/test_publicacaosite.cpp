// The website removal queue and the monthly offer counts.
#include "DataModuloTeste.h"
#include "RelogioTeste.h"
#include "common/data/ExclusaoSite.h"
#include "common/data/OfertaImoveisMes.h"
#include "platform/data/Conexao.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace publicacaosite_teste {

// Both readers turn a whole table into one string, so a single comparison shows missing, extra and
// wrong rows together. The tests change the settings and the clock and then read back what was
// stored.
class PublicacaoSiteTest : public ::testing::Test
{
protected:
    // In SQL, joining a null gives null, so without the coalesce a row with no number or no
    // receipt would come back as an empty line. The dash marks which of the two is missing.
    QString fila() const
    {
        SqlQuery q(m.db());
        q.setSql(QStringLiteral("select coalesce(NOSSONUMERO, '-') || '|' || coalesce(RECIBO, '-') || '|' || coalesce(DESCRICAO, '') "
                                "from EXCLUIRDOSITE"));
        q.open();
        QStringList linhas;
        for (; !q.eof(); q.next())
            linhas << q.value(0).toString();
        // The table keeps no order of its own: the rows are compared sorted.
        linhas.sort();
        return linhas.join(u'\n');
    }

    // Gives pairs such as "02/24 1=2", meaning month, count code and quantity. The key order in
    // the statement makes the text the same on each run.
    QString ofertas() const
    {
        SqlQuery q(m.db());
        q.setSql(QStringLiteral("select OI_MESREF || ' ' || OI_CODIGO || '=' || OI_QTDE from OFERTAIMOVEIS order by OI_MESREF, OI_CODIGO"));
        q.open();
        QStringList linhas;
        for (; !q.eof(); q.next())
            linhas << q.value(0).toString();
        return linhas.join(u' ');
    }

    DataModuloTeste m;
};

// Row by row (the settings read by each statement) and as a run's queue (read
// at its first row): the same rows.
TEST_F(PublicacaoSiteTest, TitlesOrReceiptsAreQueuedUnlessTheWebsiteTakesNone)
{
    using Incluir = std::function<void(const QString &, const QString &, const QString &)>;
    // Each form is a factory, not a ready function: calling corrida begins a new run. This matters
    // for the queue, which keeps the settings it read at its first row.
    const struct
    {
        const char *forma;
        std::function<Incluir()> corrida;
    } formas[] = {
        {"row by row",
         [this]() -> Incluir {
             return [this](const QString &n, const QString &r, const QString &d) { IncluirExclusaoSite(m.db(), n, r, d); };
         }},
        {"a run's queue",
         [this]() -> Incluir {
             // The returned function owns the queue through a shared pointer, so the queue lives
             // as long as the run and copies of the function feed the same one. The local name
             // hides the fixture's reader of the same name.
             auto fila = std::make_shared<FilaExclusaoSite>(m.db());
             return [fila](const QString &n, const QString &r, const QString &d) { fila->Incluir(n, r, d); };
         }},
    };
    // The quote and the percent sign check that the description is stored exactly as given.
    const QString descricao = QStringLiteral("BOLETO LIQUIDADO - FRM_APROPRIARETORNO 'x' 100%");
    for (const auto &f : formas) {
        SCOPED_TRACE(f.forma);
        m.executar(QStringLiteral("delete from EXCLUIRDOSITE"));
        // Both settings are put in the state that lets rows through before the run begins, since
        // the previous form leaves one of them switched off.
        m.executar(QStringLiteral("update CONFIGURACOES set CF_BOLETOSRECIBOSSITE = 'S', CF_ENVIARRECIBOBOLETO = 1"));
        const Incluir incluir = f.corrida();
        // The number is trimmed but keeps its zeros, giving "000123", and it wins over the
        // receipt, so 9 is not stored. In the next call the number is only blanks, so receipt 45
        // is used. The third has neither and adds no row.
        incluir(QStringLiteral(" 000123 "), QStringLiteral("9"), descricao);
        incluir(QStringLiteral("  "), QStringLiteral(" 45 "), QStringLiteral("RECIBO ESTORNADO"));
        incluir(QString(), QString(), QStringLiteral("NADA"));
        // The receipt's line comes first although it was queued second, because the dash sorts
        // before the digits.
        EXPECT_EQ(fila(), QStringLiteral("-|45|RECIBO ESTORNADO\n000123|-|") + descricao);

        // Either setting alone is enough to stop the queue. Both are reset before one is changed,
        // so the effect of the first pass does not carry into the second.
        for (const char *desligado : {"CF_BOLETOSRECIBOSSITE = 'D'", "CF_ENVIARRECIBOBOLETO = 2"}) {
            m.executar(QStringLiteral("update CONFIGURACOES set CF_BOLETOSRECIBOSSITE = 'S', CF_ENVIARRECIBOBOLETO = 1"));
            m.executar(QStringLiteral("update CONFIGURACOES set ") + QString::fromLatin1(desligado));
            // A new run is needed after the change: a queue that had already taken a row would go
            // on with the old settings.
            const Incluir desligada = f.corrida();
            desligada(QStringLiteral("777"), QString(), QStringLiteral("DESLIGADO"));
            desligada(QString(), QStringLiteral("778"), QStringLiteral("DESLIGADO"));
        }
        // The word appears only in the rows sent while switched off, so one search covers both
        // settings and both kinds of row.
        EXPECT_FALSE(fila().contains(QStringLiteral("DESLIGADO")));
    }
}

TEST_F(PublicacaoSiteTest, TheMonthRecordedIsAlwaysThePreviousOne)
{
    // The day plays no part. 31 March gives 02/24 although February has no such day, and January
    // goes back to December of the year before, so 5 January 2025 gives 12/24.
    const struct
    {
        QDate hoje;
        const char *mes;
    } casos[] = {
        {{2024, 3, 16}, "02/24"}, {{2024, 3, 31}, "02/24"}, {{2024, 3, 15}, "02/24"},
        {{2024, 3, 1}, "02/24"},  {{2025, 1, 5}, "12/24"},  {{2024, 12, 31}, "11/24"},
    };
    for (const auto &c : casos) {
        // The function under test takes no date and asks the clock, which this object sets for the
        // length of one case.
        RelogioTeste relogio(c.hoje);
        EXPECT_EQ(MesOfertaImoveis(), QString::fromLatin1(c.mes)) << c.hoje.toString(Qt::ISODate).toStdString();
    }
}

TEST_F(PublicacaoSiteTest, TheCountsAreRecordedOncePerMonth)
{
    // Properties 1 and 3 count for sale, 2 and 4 for rent, giving 2 and 2, and the four together
    // give the third count, 4. Property 3 is offered for rent as well but is rented without
    // notice, so it counts for sale only. Properties 5 to 8 count nowhere.
    for (const char *sql : {
             // For sale free; for rent reserved; rented and for sale; rented with a notice of vacancy;
             // sold; archived; inactive; offered for nothing.
             "insert into IMOVEIS (IM_CODIGO, IM_ATIVO, IM_EXCLUIDO, IM_STATUS, IM_OFERTA_VENDA, IM_OFERTA_LOCACAO) values (1, 'S', 'N', 'D', 'S', 'N')",
             "insert into IMOVEIS (IM_CODIGO, IM_ATIVO, IM_EXCLUIDO, IM_STATUS, IM_OFERTA_VENDA, IM_OFERTA_LOCACAO) values (2, 'S', 'N', 'R', 'N', 'S')",
             "insert into IMOVEIS (IM_CODIGO, IM_ATIVO, IM_EXCLUIDO, IM_STATUS, IM_OFERTA_VENDA, IM_OFERTA_LOCACAO) values (3, 'S', 'N', 'L', 'S', 'S')",
             "insert into IMOVEIS (IM_CODIGO, IM_ATIVO, IM_EXCLUIDO, IM_STATUS, IM_OFERTA_VENDA, IM_OFERTA_LOCACAO, IM_AVISODESOCUPACAO) "
             "values (4, 'S', 'N', 'L', 'N', 'S', 'S')",
             "insert into IMOVEIS (IM_CODIGO, IM_ATIVO, IM_EXCLUIDO, IM_STATUS, IM_OFERTA_VENDA, IM_OFERTA_LOCACAO) values (5, 'S', 'N', 'V', 'S', 'S')",
             "insert into IMOVEIS (IM_CODIGO, IM_ATIVO, IM_EXCLUIDO, IM_STATUS, IM_OFERTA_VENDA, IM_OFERTA_LOCACAO) values (6, 'S', 'S', 'D', 'S', 'S')",
             "insert into IMOVEIS (IM_CODIGO, IM_ATIVO, IM_EXCLUIDO, IM_STATUS, IM_OFERTA_VENDA, IM_OFERTA_LOCACAO) values (7, 'N', 'N', 'D', 'S', 'S')",
             "insert into IMOVEIS (IM_CODIGO, IM_ATIVO, IM_EXCLUIDO, IM_STATUS, IM_OFERTA_VENDA, IM_OFERTA_LOCACAO) values (8, 'S', 'N', 'I', 'N', 'N')",
         })
        m.executar(QString::fromLatin1(sql));
    RelogioTeste relogio(QDate(2024, 3, 16));
    EXPECT_TRUE(GravarOfertaImoveisMes(m.db()));
    EXPECT_EQ(ofertas(), QStringLiteral("02/24 1=2 02/24 2=2 02/24 3=4"));
    // One more free property for sale would raise a count if the month were counted again.
    m.executar(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_ATIVO, IM_EXCLUIDO, IM_STATUS, IM_OFERTA_VENDA) values (9, 'S', 'N', 'D', 'S')"));
    // On 31 March the month to record is still 02/24, which already has its rows, so the call must
    // return false and leave them alone.
    relogio.definir(QDateTime(QDate(2024, 3, 31), QTime(8, 0)));
    EXPECT_FALSE(GravarOfertaImoveisMes(m.db()));
    EXPECT_EQ(ofertas(), QStringLiteral("02/24 1=2 02/24 2=2 02/24 3=4")) << "the month is counted once";
}

// Two workstations started together: the second finds no rows yet, counts,
// and meets the first's rows when it writes.
TEST_F(PublicacaoSiteTest, TwoWorkstationsStartingTogetherRecordTheMonthOnce)
{
    // Both stations must be working on the same month, 02/24, for their keys to clash.
    RelogioTeste relogio(QDate(2024, 3, 16));
    DadosConexao dados;
    dados.banco = m.inst.caminhoBanco();
    QSqlDatabase primeira = Conexao::Abrir(QStringLiteral("primeira_estacao"), dados);
    // The first station's row stays uncommitted, so the second cannot see it when it checks the
    // month, but it still meets the key when it writes.
    ASSERT_TRUE(primeira.transaction());
    SqlQuery::executarDireto(primeira, QStringLiteral("INSERT INTO OFERTAIMOVEIS(OI_CODIGO, OI_QTDE, OI_MESREF) VALUES (1, 5, '02/24')"));

    // Starting from true makes the later check prove that the call really ran and returned false.
    bool gravou = true;
    std::string erro;
    std::thread segunda([&] {
        {
            // Qt allows a database connection to be used only in the thread that created it, so
            // the second station opens its own here. The inner block destroys the handle before
            // the connection is closed by name.
            QSqlDatabase db = Conexao::Abrir(QStringLiteral("segunda_estacao"), dados);
            try {
                gravou = GravarOfertaImoveisMes(db);
            } catch (const std::exception &e) {
                // An exception leaving a thread ends the whole program, so its text is kept and
                // checked after the join.
                erro = e.what();
            }
        }
        Conexao::Fechar(QStringLiteral("segunda_estacao"));
    });
    // The pause gives the second station time to find the month empty and reach its first insert.
    // If it is slower than that, it finds the committed rows instead and the expected result is
    // the same.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    SqlQuery::executarDireto(primeira, QStringLiteral("INSERT INTO OFERTAIMOVEIS(OI_CODIGO, OI_QTDE, OI_MESREF) VALUES (2, 6, '02/24')"));
    SqlQuery::executarDireto(primeira, QStringLiteral("INSERT INTO OFERTAIMOVEIS(OI_CODIGO, OI_QTDE, OI_MESREF) VALUES (3, 7, '02/24')"));
    ASSERT_TRUE(primeira.commit());
    segunda.join();
    // The handle is let go first, because Qt expects no copy in use when a connection is removed.
    primeira = QSqlDatabase();
    Conexao::Fechar(QStringLiteral("primeira_estacao"));

    EXPECT_EQ(erro, std::string());
    EXPECT_FALSE(gravou);
    // The quantities 5, 6 and 7 are those of the first station, so the second replaced none of
    // them with its own counts.
    EXPECT_EQ(ofertas(), QStringLiteral("02/24 1=5 02/24 2=6 02/24 3=7"));
}

} // namespace publicacaosite_teste
