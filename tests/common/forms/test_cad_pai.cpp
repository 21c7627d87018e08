// The base registry: its controller on a chain of a table of the test's own,
// the filter builder's condition, and the form driven by keys and clicks.
#include "DataModuloTeste.h"
#include "GravadorDialogos.h"
#include "common/forms/AmbienteCadastros.h"
#include "common/library/ArquivosIni.h"
#include "common/data/Cadeia.h"
#include "common/data/FiltroDados.h"
#include "common/forms/UCad_Pai.h"
#include "common/forms/uFiltroDados.h"
#include "shell/JanelasMdi.h"
#include "platform/data/Conexao.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/FieldBinding.h"
#include <QHeaderView>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using ds::DataSetState;
using ds::FieldType;

namespace cad_pai_teste {

// Gives each test a database with four cities, a chain named cidades over them and a hook in the
// global Ambiente(). The tests run a bare controller from controle(), or a FormCidades window, on
// that same chain. They then compare what the chain shows, through nomes() and recordCount(), with
// what the table holds, through contar().
class CadastroPaiTest : public ::testing::Test
{
protected:
    // The base select carries both a where and an order by on purpose, so that a filter's
    // condition has to be joined with AND and placed before the order.
    CadastroPaiTest()
        : cidades(nullptr, QStringLiteral("cds_cidades"), QStringLiteral("T_CIDADE"),
                  QStringLiteral("select * from T_CIDADE where CI_UF is not null order by CI_CODIGO"))
    {
        // The default on CI_UF matters: the inserts in the tests leave that column out, and the
        // chain's select takes only rows where it is not null. Without the default the new cities
        // would be counted by contar() but would not show in the chain.
        m.executar(QStringLiteral("create table T_CIDADE (CI_CODIGO integer not null primary key, CI_NOME varchar(51), "
                                  "CI_UF char(2) default 'PR', CI_FUNDACAO date)"));
        // The foreign key is there so that deleting a city can be refused by the database, which
        // the multi-delete test relies on.
        m.executar(QStringLiteral("create table T_BAIRRO (BA_CODIGO integer not null primary key, "
                                  "BA_CIDADE integer references T_CIDADE)"));
        // Two of the names hold a quote and a percent sign, characters that SQL literals and LIKE
        // patterns treat specially. The filter tests look for exactly these rows.
        const std::pair<int, QString> linhas[] = {{1, QStringLiteral("Curitiba")},
                                                  {2, QStringLiteral("D'Ávila")},
                                                  {3, QStringLiteral("Londrina")},
                                                  {4, QStringLiteral("100% Verde")}};
        for (const auto &[codigo, nome] : linhas) {
            SqlQuery q(m.db());
            q.setSql(QStringLiteral("insert into T_CIDADE (CI_CODIGO, CI_NOME, CI_FUNDACAO) values (:C, :N, :F)"));
            q.setParam(QStringLiteral("C"), codigo);
            q.setParam(QStringLiteral("N"), nome);
            q.setParam(QStringLiteral("F"), codigo == 1 ? QVariant(QDate(1693, 3, 29)) : QVariant());
            q.execSql();
        }
        cidades.dst().setDatabase(m.db());
        // The order of the fields is also the column order that the filter tests address by
        // number: 0 is the code and 1 the name. MARCADO has no column in T_CIDADE; as a local
        // field it lives in the dataset only, so marking a row is not a change to send.
        cidades.declarar({
            {"CI_CODIGO", FieldType::Integer, 0, "Código", DefCampo::Chave, "0000"},
            {"CI_NOME", FieldType::String, 51, "Nome", DefCampo::Obrigatorio},
            {"CI_UF", FieldType::String, 2, "UF"},
            {"CI_FUNDACAO", FieldType::Date, 0, "Fundação"},
            {"MARCADO", FieldType::String, 1, "a", DefCampo::Local},
        });
        // New records take their code from this rule. The form test types only a name and finds
        // the record under code 5, after the four seeded ones.
        cidades.regras.chave = ChaveNova{QStringLiteral("CI_CODIGO")};
        cidades.dsp().setUpdateMode(ds::Provider::UpdateMode::KeyOnly);
        m.dm.LigarCadeia(cidades);
        // The lambda keeps a pointer to this fixture inside an object that outlives it, so the
        // destructor has to reset Ambiente().
        Ambiente().CadastrosEmBranco = [this] { return m.dm.CadastrosEmBranco(); };
    }

    ~CadastroPaiTest() override
    {
        // The chain is closed and lets go of the connection first, while m and its database still
        // exist.
        cidades.close();
        cidades.dst().setDatabase(QSqlDatabase());
        // Drops the lambda that captured this fixture. Left in place, the next registry created
        // would call into a destroyed object.
        Ambiente() = {};
    }

    // Each call builds a new controller over the same chain, which lets a test check what a second
    // registry finds after the first. With lista set, the one chain serves both as the list and as
    // the record's dataset.
    ControleCadastro controle(bool lista = false)
    {
        const FonteCadastro f = lista ? TFrm_Cad_Pai::CreateQueryLista(cidades.dst(), cidades, QStringLiteral("S"))
                                      : TFrm_Cad_Pai::CreateQuery(cidades.dst());
        return ControleCadastro(f, cidades, QStringLiteral("Frm_Cad_Cidades"));
    }

    // Reads the rows in the order and under the filter the chain has at that moment. It leaves the
    // cursor past the last row, so a test that needs a given row afterwards has to call first()
    // again.
    QStringList nomes()
    {
        QStringList r;
        for (cidades.first(); !cidades.eof(); cidades.next())
            r.append(cidades.field(QStringLiteral("CI_NOME")).asString());
        return r;
    }

    // Counts in the table itself, so neither a filter on the chain nor edits still pending in it
    // alter the result.
    int contar() const { return m.ler(QStringLiteral("select count(*) from T_CIDADE")).toInt(); }

    DataModuloTeste m;
    // Declared after m because members are destroyed in reverse order: the chain goes before the
    // data module it was linked to.
    Cadeia cidades;
};

} // namespace cad_pai_teste
using namespace cad_pai_teste;

// Runs the chain through its states and checks the button set that AtualizarBotoes() works out for
// each. The steps are cumulative: every case starts from the state the one before it left, so they
// can't be reordered or run alone.
TEST_F(CadastroPaiTest, ButtonsAndTabsFollowTheDatasetState)
{
    ControleCadastro c = controle();
    struct Caso
    {
        std::function<void()> passo;
        // Each flag stands for buttons that go together: consulta for filter and include, gravar
        // for save and cancel, excluir for delete and clone. cadastro is whether the record tab
        // shows.
        bool consulta, gravar, excluir, cadastro;
        const char *estado;
    };
    // The last case filters on code 99, which no row has. The chain is still browsing, so filter
    // and include stay on, but with no current record there is nothing to delete, clone or show in
    // the record tab.
    const Caso casos[] = {
        {[&] { cidades.close(); }, true, false, false, false, "Fechado"},
        {[&] { cidades.open(); }, true, false, true, true, "Consultando"},
        {[&] { cidades.edit(); }, false, true, false, true, "Alterando"},
        {[&] { cidades.cancel(); cidades.append(); }, false, true, false, true, "Inserindo"},
        {[&] { cidades.cancel(); cidades.setFilter(QStringLiteral("CI_CODIGO = 99")); cidades.setFiltered(true); },
         true, false, false, false, "Consultando"},
    };
    for (const Caso &caso : casos) {
        caso.passo();
        const auto b = c.AtualizarBotoes();
        EXPECT_EQ(b.filtrar, caso.consulta) << caso.estado;
        EXPECT_EQ(b.incluir, caso.consulta) << caso.estado;
        EXPECT_EQ(b.gravar, caso.gravar) << caso.estado;
        EXPECT_EQ(b.cancelar, caso.gravar) << caso.estado;
        EXPECT_EQ(b.excluir, caso.excluir) << caso.estado;
        EXPECT_EQ(b.clonar, caso.excluir) << caso.estado;
        EXPECT_EQ(b.cadastroVisivel, caso.cadastro) << caso.estado;
        EXPECT_EQ(b.estado, QString::fromUtf8(caso.estado));
    }
}

// Rows are inserted straight into the table, behind the chain's back, so recordCount() tells
// whether a read took place: it stays at the old number until the chain is read again.
TEST_F(CadastroPaiTest, EnteringTheListTabReadsItAgainUnlessTheRegistryTurnsItOff)
{
    ControleCadastro c = controle();
    cidades.open();
    m.executar(QStringLiteral("insert into T_CIDADE (CI_CODIGO, CI_NOME) values (5, 'Maringa')"));
    // With the flag off, entering the tab leaves the count at 4 although the table already has 5
    // rows. FormActivate() does not look at the flag.
    c.AtualizarAoEntrarConsulta = false;
    c.TSConsultaEnter();
    EXPECT_EQ(cidades.recordCount(), 4);
    c.FormActivate();
    EXPECT_EQ(cidades.recordCount(), 5) << "activating the window still reads it";

    m.executar(QStringLiteral("insert into T_CIDADE (CI_CODIGO, CI_NOME) values (6, 'Cascavel')"));
    c.AtualizarAoEntrarConsulta = true;
    // Reading again would throw away the record being edited, so entering the tab must skip the
    // read in this state. Once the edit is cancelled the same call reads and finds the sixth row.
    cidades.edit();
    cidades.field(QStringLiteral("CI_NOME")).setValue(QStringLiteral("Em edição"));
    c.TSConsultaEnter();
    EXPECT_EQ(cidades.state(), DataSetState::Edit) << "a record being edited is kept";
    EXPECT_EQ(cidades.field(QStringLiteral("CI_NOME")).asString(), "Em edição");
    cidades.cancel();
    c.TSConsultaEnter();
    EXPECT_EQ(cidades.recordCount(), 6);
}

// Checks the text functions alone, with no database involved: where a condition goes, how an order
// is replaced and which table a select is about.
TEST_F(CadastroPaiTest, SqlTextRules)
{
    struct Caso
    {
        const char *sql, *condicao, *esperado;
    };
    // A condition goes after the existing where with AND, or brings its own WHERE, and stands
    // before group by or order by. An existing OR gets parentheses first: AND binds tighter, so "A
    // = 1 or B = 2 AND C = 3" would let every row with A = 1 past the new condition. Names such as
    // CORRETOR, CO_ORIGEM and CORDA contain "or" or "ord" and must not be taken for keywords.
    const Caso casos[] = {
        {"select * from T", "A = 1", "select * from T WHERE A = 1"},
        {"select * from T where B = 2", "A = 1", "select * from T where B = 2 AND A = 1"},
        {"select * from T where B = 2 order by C", "(A = 1\nOR\nD = 2\n)",
         "select * from T where B = 2 AND (A = 1\nOR\nD = 2\n) order by C"},
        {"select X from T group by X", "X > 0", "select X from T WHERE X > 0 group by X"},
        {"select * from T where A = 1 or B = 2", "C = 3", "select * from T where (A = 1 or B = 2) AND C = 3"},
        {"select * from T Where A = 'ou' OR B = 'sr'\norder by A", "C = 'x'",
         "select * from T Where (A = 'ou' OR B = 'sr') AND C = 'x'\norder by A"},
        {"select * from CORRETOR where CO_ATIVO = 'S' order by CO_NOME", " (CO_CODAGENCIA IS NULL)",
         "select * from CORRETOR where CO_ATIVO = 'S' AND  (CO_CODAGENCIA IS NULL) order by CO_NOME"},
        {"select * from T where CO_ORIGEM = 1 and CORDA = 2", "A = 1", "select * from T where CO_ORIGEM = 1 and CORDA = 2 AND A = 1"},
        {"select * from CORRETOR", "CO_CODAGENCIA = 1", "select * from CORRETOR WHERE CO_CODAGENCIA = 1"},
        // Only the statement's own clauses count, not a subselect's nor a literal's.
        {"select A, (select max(B) from U where U.K = T.K) as M from T order by A", "C = 1",
         "select A, (select max(B) from U where U.K = T.K) as M from T WHERE C = 1 order by A"},
        {"select (select first 1 B from U where U.K = T.K order by B) from T where A = 1", "C = 1",
         "select (select first 1 B from U where U.K = T.K order by B) from T where A = 1 AND C = 1"},
        {"select (select max(B) from U where U.K = T.K or U.K = 0) from T where A = 1", "C = 1",
         "select (select max(B) from U where U.K = T.K or U.K = 0) from T where A = 1 AND C = 1"},
        {"select 'it''s where order by it' as W, \"WHERE\" from T", "C = 1", "select 'it''s where order by it' as W, \"WHERE\" from T WHERE C = 1"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(ControleCadastro::ComCondicao(QString::fromUtf8(c.sql), QString::fromUtf8(c.condicao)), QString::fromUtf8(c.esperado));
    EXPECT_EQ(ControleCadastro::OrdenadoPor(QStringLiteral("select * from T"), QStringLiteral("B")), "select * from T ORDER BY B");
    EXPECT_EQ(ControleCadastro::OrdenadoPor(QStringLiteral("select * from T where A = 1 order by C"), QStringLiteral("B")),
              "select * from T where A = 1 ORDER BY B")
        << "a second title click replaces the order";
    EXPECT_EQ(ControleCadastro::OrdenadoPor(QStringLiteral("select A, (select first 1 X from U order by X) as P from T"), QStringLiteral("B")),
              "select A, (select first 1 X from U order by X) as P from T ORDER BY B")
        << "a subselect's order is its own";
    // The table is the first name after from. The alias L and the joined P are left out.
    EXPECT_EQ(ControleCadastro::TabelaDoSql(QStringLiteral("select L.*, P.X from LANCLOC L join P on 1=1")), "LANCLOC");
}

// Applies one filter after another without removing the one before, then removes the last. Each
// has to start from SQLOriginal; were they stacked, the code filter for 3 would still hold and the
// name filters would find at most Londrina.
TEST_F(CadastroPaiTest, FiltersAreBuiltOnTheOriginalTextAndRemoved)
{
    GravadorDialogos dialogos;
    ControleCadastro c = controle();
    c.FormCreate();
    c.FormShow();
    EXPECT_EQ(cidades.recordCount(), 4);
    const QString original = c.SQLOriginal;

    // The code is compared for equality and the name by containing the text, as the two label
    // texts show.
    c.AplicarFiltroQuery(cidades.dst(), QStringLiteral("CI_CODIGO"), QStringLiteral("3"));
    EXPECT_EQ(nomes(), QStringList{"Londrina"});
    EXPECT_EQ(c.lblFiltro, "Código igual a 3");
    EXPECT_TRUE(c.filtroAtivo);

    struct Caso
    {
        QString valor;
        QStringList esperado;
    };
    // The typed text has to be taken literally. "%" finds only the name with a percent sign and
    // not every row, the quote in D'Ávila does not end the literal, and the third value, which
    // would match everything if read as SQL, finds none. An empty text matches all four.
    const Caso casos[] = {
        {QStringLiteral("D'Ávila"), {QStringLiteral("D'Ávila")}},
        {QStringLiteral("%"), {QStringLiteral("100% Verde")}},
        {QStringLiteral("x' or 1=1 or '"), {}},
        {QString(), {"Curitiba", "D'Ávila", "Londrina", "100% Verde"}},
    };
    for (const Caso &caso : casos) {
        c.AplicarFiltroQuery(cidades.dst(), QStringLiteral("CI_NOME"), caso.valor);
        EXPECT_EQ(nomes(), caso.esperado) << caso.valor.toStdString();
        EXPECT_EQ(c.lblFiltro, QStringLiteral("Nome Contém ") + caso.valor);
        EXPECT_TRUE(cidades.dst().sql().endsWith(QLatin1String("order by CI_CODIGO"))) << "condition before the order";
    }

    ModeloFiltro filtro;
    filtro.DefinirDataSet(&cidades);
    // A row holds connector, column, operation and value, so this one reads name, begins with,
    // Lon. The first row has no connector.
    filtro.linha(filtro.AdicionarLinha({})) = {{}, 1, 2, QStringLiteral("Lon")};
    // Choosing a connector on row 0 is what adds row 1, so the call must succeed before linha(1)
    // is touched. The new row asks for code equal to 1, which brings in Curitiba beside Londrina.
    ASSERT_TRUE(filtro.ConectorClick(0, QStringLiteral("OU")));
    filtro.linha(1) = {QStringLiteral("OU"), 0, 0, QStringLiteral("1")};
    ASSERT_TRUE(filtro.MontarFiltro());
    c.AplicarFiltroGenerico(filtro.FiltroSQL, filtro.DescricaoFiltro);
    EXPECT_EQ(nomes(), (QStringList{"Curitiba", "Londrina"}));
    EXPECT_EQ(c.lblFiltro, " Nome começa com Lon OU Código igual 1");
    EXPECT_TRUE(cidades.dst().sql().startsWith(original.left(original.indexOf(QLatin1String(" order"))) + QStringLiteral(" AND (")))
        << "a second filter starts again from the original text";

    // This controller was made without a list, so the click sets an index on the rows already read
    // and leaves the select as it is.
    c.DBGridListaTitleClick(cidades.field(QStringLiteral("CI_NOME")));
    EXPECT_EQ(cidades.indexFieldNames(), "CI_NOME") << "without a list dataset the rows are indexed";

    // Removing the filter has to restore the text character for character and read the four rows
    // again, not just clear the label.
    c.btnRemoverClick();
    EXPECT_EQ(cidades.dst().sql(), original);
    EXPECT_FALSE(c.filtroAtivo);
    EXPECT_EQ(cidades.recordCount(), 4);
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
}

// Feeds the builder one row at a time and compares the SQL it makes, or the message it shows when
// it refuses the input.
TEST_F(CadastroPaiTest, FilterBuilderChecksWhatWasTyped)
{
    GravadorDialogos dialogos;
    cidades.open();
    // A negative tag takes the UF out of the column list, which moves Fundação from index 3 to
    // index 2. The date cases below use that shifted index.
    cidades.field(QStringLiteral("CI_UF")).setTag(-1);
    // With an origin set, the condition names the column by it, so the name cases expect C.CI_NOME
    // while the code stays plain CI_CODIGO.
    cidades.field(QStringLiteral("CI_NOME")).setOrigin(QStringLiteral("C.CI_NOME"));
    ModeloFiltro f;
    f.DefinirDataSet(&cidades);
    EXPECT_EQ(f.PreencherColunas(), (QStringList{"Código", "Nome", "Fundação", "a"})) << "negative tags left out";
    struct Caso
    {
        int coluna, operacao;
        QString valor, sql, mensagem;
    };
    // In "50%_" both wildcards are escaped and the pattern's own percent signs are added around
    // them, giving '%50\%\_%'. For numbers, 2147483647 is the largest signed 32-bit value and
    // passes; 4294967297 is 2 to the 32nd plus 1, which would turn into 1 if cut to 32 bits, so it
    // is refused. Dates are read day first and written with an English month name, and 31/02 is
    // refused because it does not exist.
    const Caso casos[] = {
        {1, 3, QStringLiteral("SILVA"), QStringLiteral("(C.CI_NOME LIKE '%SILVA' ESCAPE '\\'\n)"), {}},
        {1, 0, QStringLiteral("D'Ávila"), QStringLiteral("(C.CI_NOME = 'D''Ávila'\n)"), {}},
        {1, 4, QStringLiteral("50%_"), QStringLiteral("(C.CI_NOME LIKE '%50\\%\\_%' ESCAPE '\\'\n)"), {}},
        {0, 5, QStringLiteral("100"), QStringLiteral("(CI_CODIGO >= 100\n)"), {}},
        {0, 0, QStringLiteral("1 or 1=1"), {}, QStringLiteral("Número a pesquisar inválido!")},
        {0, 0, QStringLiteral("1,5"), {}, QStringLiteral("Número a pesquisar inválido!")},
        // Numbers the code cannot hold: the engine would refuse the literal or compare another number.
        {0, 0, QStringLiteral("99999999999999999999"), {}, QStringLiteral("Número a pesquisar inválido!")},
        {0, 0, QStringLiteral("4294967297"), {}, QStringLiteral("Número a pesquisar inválido!")},
        {0, 0, QStringLiteral("2147483647"), QStringLiteral("(CI_CODIGO = 2147483647\n)"), {}},
        {2, 6, QStringLiteral("29/03/1693"), QStringLiteral("(CI_FUNDACAO <= '29-Mar-1693'\n)"), {}},
        {2, 0, QStringLiteral("31/02/2024"), {}, QStringLiteral("Data a pesquisar inválida!")},
        {1, -1, QStringLiteral("x"), {}, QStringLiteral("A operação deve ser informada!")},
        {-1, 0, QStringLiteral("x"), {}, QStringLiteral("A coluna deve ser informada!")},
        {1, 0, QStringLiteral("  "), {}, QStringLiteral("A dado a pesquisar deve ser informado!")},
    };
    f.AdicionarLinha({});
    for (const Caso &c : casos) {
        // Forgets the dialogs of the case before, so that textos() holds only this case's message.
        dialogos.limpar();
        dialogos.aceitarTodos();
        // The builder has a single row here, and removing it must still leave a row 0, because the
        // next line writes to it.
        f.RemoverLinha(0);
        f.linha(0) = {{}, c.coluna, c.operacao, c.valor};
        // Emptied so that a refused row is seen to leave no SQL behind; otherwise the text of the
        // previous case would still be there.
        f.FiltroSQL.clear();
        EXPECT_EQ(f.MontarFiltro(), c.mensagem.isEmpty()) << c.valor.toStdString();
        EXPECT_EQ(f.FiltroSQL, c.sql) << c.valor.toStdString();
        EXPECT_EQ(dialogos.textos(), c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem}) << c.valor.toStdString();
    }
    f.linha(0) = {{}, 1, 0, {}};
    EXPECT_FALSE(f.ConectorClick(0, QStringLiteral("E"))) << "an incomplete row adds none";
    f.linha(0).valor = QStringLiteral("A");
    ASSERT_TRUE(f.ConectorClick(0, QStringLiteral("E")));
    // Taking out the first row moves the second up. It carried the connector "E", which would have
    // nothing to its left and would open the condition with an AND, so it has to be cleared.
    f.RemoverLinha(0);
    EXPECT_EQ(f.linhas().size(), 1);
    EXPECT_TRUE(f.linhas().first().conector.isEmpty()) << "the first row never keeps a connector";
}

// Checks the settings that outlast a registry: how many records a packet brings, and the window's
// size and state. They are written by one controller and read back by another, or changed in the
// INI file in between.
TEST_F(CadastroPaiTest, PacketAndWindowSizesPerUser)
{
    ControleCadastro c = controle();
    // Text that is not a number falls back to 20000 instead of being kept.
    c.edtQtdeRegistrosExit(QStringLiteral("abc"));
    EXPECT_EQ(c.edtQtdeRegistros, "20000");
    c.edtQtdeRegistrosExit(QStringLiteral("500"));
    // The key is built from the dataset's name, not the form's, which is why a registry with its
    // own list can keep a size apart.
    EXPECT_EQ(LerIniPersonalizado(QStringLiteral("REGISTROS_QTDE.ini"), QStringLiteral("QTDE"), QStringLiteral("CADASTRO_cds_cidades")), "500");
    EXPECT_EQ(cidades.packetRecords(), 500);
    // A second controller on the same chain shows that FormCreate() takes the size from the file
    // and not from the memory of the first.
    ControleCadastro outro = controle();
    outro.FormCreate();
    EXPECT_EQ(outro.edtQtdeRegistros, "500");

    c.GravarPadraoTela(false, 640, 480);
    auto p = c.LerPadraoTela();
    EXPECT_FALSE(p.maximizado);
    EXPECT_EQ(p.largura, 640);
    QString nada;
    // Writes the settings directly, to put in values that GravarPadraoTela() would not produce.
    // The last argument only fills the parameter; its content isn't looked at.
    LerGravarIniPersonalizado(QStringLiteral("PADRAO_TELAS.INI"), QStringLiteral("GRAVA"), QStringLiteral("Frm_Cad_Cidades"),
                              QStringLiteral("WINDOW_STATE"), QStringLiteral("wsMaximized"), nada);
    LerGravarIniPersonalizado(QStringLiteral("PADRAO_TELAS.INI"), QStringLiteral("GRAVA"), QStringLiteral("Frm_Cad_Cidades"),
                              QStringLiteral("LARGURA"), QStringLiteral("larga"), nada);
    p = c.LerPadraoTela();
    EXPECT_TRUE(p.maximizado);
    // "larga" can't be read as a width, so the width comes back empty rather than as 0, and the
    // maximized state beside it is still read.
    EXPECT_FALSE(p.largura.has_value());

    // A registry with a list of its own keeps the size under the list, where it reads it.
    Cadeia lista(nullptr, QStringLiteral("cds_lista_cidades"), QStringLiteral("T_CIDADE"),
                 QStringLiteral("select CI_CODIGO, CI_NOME from T_CIDADE"));
    lista.declarar({{"CI_CODIGO", FieldType::Integer, 0, "Código", DefCampo::Chave, "0000"},
                    {"CI_NOME", FieldType::String, 51, "Nome"}});
    // Here the list and the record come from two different chains, unlike controle(true), so it
    // can be seen which of them takes the size.
    const FonteCadastro comLista = TFrm_Cad_Pai::CreateQueryLista(lista.dst(), lista, QStringLiteral("S"));
    ControleCadastro separada(comLista, cidades, QStringLiteral("Frm_Cad_Cidades"));
    separada.edtQtdeRegistrosExit(QStringLiteral("300"));
    EXPECT_EQ(lista.packetRecords(), 300);
    ControleCadastro reaberta(comLista, cidades, QStringLiteral("Frm_Cad_Cidades"));
    reaberta.FormCreate();
    EXPECT_EQ(reaberta.edtQtdeRegistros, "300");
    EXPECT_EQ(cidades.packetRecords(), 500) << "the record's own dataset keeps its size";
}

// Deletes marked rows in bulk: first with none marked, then with one the database refuses, then
// with all of them free to go. Apart from success, what matters is that a refusal leaves the table
// as it was.
TEST_F(CadastroPaiTest, MultiDeleteRemovesTheMarkedRowsInOneTransactionOrNone)
{
    GravadorDialogos dialogos;
    // Adds codes 10 to 1209, 1200 rows, for a total of 1204. The number is large so that the
    // delete is split into several chunks and the rollback has to cover more than one.
    for (int i = 10; i < 1210; ++i)
        m.executar(QStringLiteral("insert into T_CIDADE (CI_CODIGO, CI_NOME) values (%1, 'C%1')").arg(i));
    ControleCadastro c = controle(true);
    c.FormCreate();
    EXPECT_EQ(c.Prefixo, "CI_");
    EXPECT_EQ(c.Tabela, "T_CIDADE");

    // Two answers are queued because the delete can open two dialogs in a row: the question and
    // then the message about the outcome.
    dialogos.responder(Dialogos::Ok);
    dialogos.responder(Dialogos::Ok);
    EXPECT_FALSE(c.ExcluirMarcados());
    EXPECT_EQ(dialogos.ultimo().texto, "Desculpe, nenhum registro está selecionado para ser excluído!");

    c.MarcarTodos(u'M');
    cidades.first();
    // Flips the mark on the current row. The select orders by code, so first() is Curitiba, and it
    // becomes the only row not marked.
    c.AlternarMarca();  // Curitiba stays
    EXPECT_EQ(cidades.changeCount(), 0) << "marks are never sent";
    // Code 3 is now referred to by a district, so the foreign key refuses its deletion. One
    // refused row among 1203 marked ones must undo all the others too.
    m.executar(QStringLiteral("insert into T_BAIRRO values (1, 3)"));  // Londrina is referred to

    dialogos.limpar();
    dialogos.responder(Dialogos::Ok);
    dialogos.responder(Dialogos::Ok);
    EXPECT_FALSE(c.ExcluirMarcados());
    EXPECT_TRUE(dialogos.ultimo().texto.startsWith(QStringLiteral("Não foi possível excluir os registros marcados"))) << dialogos.ultimo().texto.toStdString();
    EXPECT_EQ(contar(), 1204) << "the refusal rolled every chunk back";

    // With the reference gone the same marks are used again: the rows are not marked a second
    // time, so a failed attempt must not have cleared them. 1204 less the 1203 marked leaves 1.
    m.executar(QStringLiteral("delete from T_BAIRRO"));
    dialogos.limpar();
    dialogos.responder(Dialogos::Ok);
    dialogos.responder(Dialogos::Ok);
    EXPECT_TRUE(c.ExcluirMarcados());
    EXPECT_EQ(dialogos.pedidos().first().titulo, "[Processo Irreversível]");
    EXPECT_EQ(dialogos.ultimo().texto, "Registros selecionados excluídos com sucesso!");
    EXPECT_EQ(contar(), 1);

    // Opening again reads from the database, so the count of 1 does not rest on what the chain
    // still had in memory.
    cidades.close();
    cidades.open();
    c.MarcarTodos(u'D');
    EXPECT_EQ(cidades.recordCount(), 1);
}

// ---- the form, as a user works it ----

namespace cad_pai_teste {

// The smallest registry that can be driven: the base form plus one edit, EdtNome, bound to the
// name. The base constructor has already run when EdtNome is created, so TSCadastro exists and, as
// its Qt parent, owns the edit.
class FormCidades : public TFrm_Cad_Pai
{
public:
    FormCidades(const FonteCadastro &f, ds::ClientDataSet &d)
        : TFrm_Cad_Pai(nullptr, f, d, QStringLiteral("Frm_Cad_Cidades"))
        , EdtNome(new QLineEdit(TSCadastro))
    {
        // The filter dialog builds its own title from this text, and a later test expects "Filtro
        // ao Cadastro de Cidades".
        LblTitulo->setText(QStringLiteral("Cadastro de Cidades"));
        ds::FieldBinding::ligar(EdtNome, DtSrc, QStringLiteral("CI_NOME"));
    }
    QLineEdit *EdtNome;
};

} // namespace cad_pai_teste
using namespace cad_pai_teste;

// Goes through a whole session in one window: include, save, clone, cancel, delete, sort, delete
// marked rows and close. The steps build on each other, and the expected row counts go 4, 5, 4, 3.
TEST_F(CadastroPaiTest, FormByKeysAndClicks)
{
    GravadorDialogos dialogos;
    FormCidades tela(TFrm_Cad_Pai::CreateQueryLista(cidades.dst(), cidades, QStringLiteral("S")), cidades);
    // The form is a local variable. If closing it also deleted it, Qt would free an object that
    // lives on the stack.
    tela.setAttribute(Qt::WA_DeleteOnClose, false);
    tela.resize(900, 600);
    tela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tela));
    EXPECT_EQ(tela.StsBr1->text(), "Total de 4 registros.");
    EXPECT_FALSE(tela.BtnGravar->isEnabled());

    // The event is sent straight to the button, so the hint can be checked without depending on
    // where the real mouse pointer is.
    QEvent entrada(QEvent::Enter);
    QApplication::sendEvent(tela.BtnIncluir, &entrada);
    EXPECT_EQ(tela.StsBr1->text(), "Inclui um novo registro") << "the hint's long part in the status bar";
    EXPECT_EQ(tela.BtnIncluir->toolTip(), "F2 - Incluir");
    QEvent saida(QEvent::Leave);
    QApplication::sendEvent(tela.BtnIncluir, &saida);
    EXPECT_EQ(tela.StsBr1->text(), "Total de 4 registros.");

    QTest::keyClick(&tela, Qt::Key_F2);
    EXPECT_EQ(cidades.state(), DataSetState::Insert);
    EXPECT_EQ(tela.PageControl1->currentWidget(), tela.TSCadastro);
    EXPECT_EQ(tela.StsBr0->text(), "Inserindo");
    EXPECT_TRUE(tela.EdtNome->hasFocus());
    // The focus stays in the edit when F5 comes, so saving has to fetch the typed text from it
    // first. The select further down shows the name did reach the table.
    QTest::keyClicks(tela.EdtNome, QStringLiteral("Maringa"));
    QTest::keyClick(&tela, Qt::Key_F5);
    EXPECT_EQ(cidades.state(), DataSetState::Browse);
    EXPECT_EQ(m.ler(QStringLiteral("select CI_NOME from T_CIDADE where CI_CODIGO = 5")).toString(), "Maringa");

    // F3 clones: a new record opens with the name already copied. Esc then drops it, and the count
    // stays at 5.
    QTest::keyClick(&tela, Qt::Key_F3);
    EXPECT_EQ(cidades.state(), DataSetState::Insert);
    EXPECT_EQ(cidades.field(QStringLiteral("CI_NOME")).asString(), "Maringa");
    QTest::keyClick(&tela, Qt::Key_Escape);
    EXPECT_EQ(cidades.state(), DataSetState::Browse);
    EXPECT_EQ(contar(), 5);

    dialogos.responder(Dialogos::Sim);
    QTest::keyClick(&tela, Qt::Key_F9);
    EXPECT_EQ(dialogos.ultimo().texto, "Deseja realmente excluir este registro?");
    EXPECT_EQ(contar(), 4);

    tela.PageControl1->setCurrentWidget(tela.TSConsulta);
    // Section 1 is the name column, and the point lies 5 pixels inside it. The click goes to the
    // header's viewport, since that is the widget that receives the mouse in a Qt item view.
    const QPoint titulo(tela.DBGridLista->horizontalHeader()->sectionViewportPosition(1) + 5, 5);
    QTest::mouseClick(tela.DBGridLista->horizontalHeader()->viewport(), Qt::LeftButton, {}, titulo);
    EXPECT_EQ(nomes().first(), "100% Verde") << "ordered by the name";

    // Walks the grid's columns until fieldAt() returns null, so it works whatever columns are
    // showing.
    const auto colunaMarca = [&tela] {
        for (int i = 0; tela.DBGridLista->fieldAt(i); ++i)
            if (tela.DBGridLista->fieldAt(i)->name() == QLatin1String("MARCADO"))
                return true;
        return false;
    };
    EXPECT_FALSE(colunaMarca()) << "the mark column shows only in the multi-delete mode";
    dialogos.aceitarTodos();
    tela.BtnExcMultiplos->click();
    EXPECT_TRUE(tela.PnExclusao->isVisible());
    EXPECT_TRUE(colunaMarca());
    cidades.first();
    // The same key that saved the record above marks the current row while the multi-delete panel
    // is open.
    QTest::keyClick(&tela, Qt::Key_F5);
    EXPECT_EQ(cidades.field(QStringLiteral("MARCADO")).asString(), "a");
    dialogos.limpar();
    dialogos.responder(Dialogos::Ok);
    tela.BtnExcluirMarcados1->click();
    EXPECT_EQ(contar(), 3);
    EXPECT_FALSE(tela.PnExclusao->isVisible());

    cidades.first();
    cidades.edit();
    dialogos.limpar();
    // The Esc below does not use up this answer, because it cancels an unchanged edit without
    // asking. The No is there for the close() that follows, which must then leave the window open.
    dialogos.responder(Dialogos::Nao);
    QTest::keyClick(&tela, Qt::Key_Escape);  // cancels the edit
    EXPECT_EQ(cidades.state(), DataSetState::Browse);
    cidades.edit();
    EXPECT_FALSE(tela.close());
    EXPECT_EQ(dialogos.ultimo().texto, "Existe um registro em edição ou inclusão. Deseja cancelar as alterações e fechar o cadastro?");
    dialogos.responder(Dialogos::Sim);
    EXPECT_TRUE(tela.close());
    // The chain outlives the form, so closing has to hand it back with its original select.
    EXPECT_EQ(cidades.dst().sql(), tela.controle().SQLOriginal);
}

// Opens the filter dialog by key and by button, fills it in the same way each time and leaves it
// in one of three ways. Only the Aplicar button may change the list; Esc and closing the window
// must leave it as it was.
TEST_F(CadastroPaiTest, FiltrarAppliesOnlyWhatTheUserApplied)
{
    GravadorDialogos dialogos;
    FormCidades tela(TFrm_Cad_Pai::CreateQuery(cidades.dst()), cidades);
    tela.setAttribute(Qt::WA_DeleteOnClose, false);
    tela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tela));
    const QString original = cidades.dst().sql();
    // Each case fills the dialog's first row with Nome começa com Lon and leaves it its own way.
    using Saida = std::function<void(TfrmFiltroDados &)>;
    const Saida aplicar = [](TfrmFiltroDados &f) { QTest::mouseClick(f.btnAplicar, Qt::LeftButton); };
    const Saida esc = [](TfrmFiltroDados &f) { QTest::keyClick(&f, Qt::Key_Escape); };
    const Saida fecharJanela = [](TfrmFiltroDados &f) { f.close(); };
    struct Caso
    {
        const char *como;
        bool f7;  // else a click on the button
        Saida saida;
        QStringList nomes;
        QString filtro;  // the filter bar's text; empty: the bar stays hidden
    };
    const Caso casos[] = {
        {"F7, Aplicar", true, aplicar, {"Londrina"}, QStringLiteral(" Nome começa com Lon")},
        {"button, Aplicar", false, aplicar, {"Londrina"}, QStringLiteral(" Nome começa com Lon")},
        {"F7, Esc", true, esc, {"Curitiba", "D'Ávila", "Londrina", "100% Verde"}, {}},
        {"button, closed by the window", false, fecharJanela, {"Curitiba", "D'Ávila", "Londrina", "100% Verde"}, {}},
    };
    for (const Caso &c : casos) {
        tela.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&tela)) << c.como;
        // A case that applied a filter leaves its bar showing. It is removed the way a user would,
        // and the assertion after it makes sure the next case starts from the original select.
        if (tela.pnFiltro->isVisible())
            QTest::mouseClick(tela.btnRemover, Qt::LeftButton);
        ASSERT_EQ(cidades.dst().sql(), original);
        QString titulo;
        // Acts once the dialog is up and active, as a user would.
        QTimer quandoAberto;
        // The dialog is modal: the key press or click that opens it does not return until it
        // closes. The timer therefore has to be started beforehand, and it does its work from
        // inside the dialog's own event loop.
        quandoAberto.setInterval(1);
        QObject::connect(&quandoAberto, &QTimer::timeout, [&] {
            auto *f = qobject_cast<TfrmFiltroDados *>(QApplication::activeModalWidget());
            // Tries again on the next tick until the dialog is there and active, because keys sent
            // earlier might not reach it.
            if (!f || !f->isActiveWindow())
                return;
            // Stopped before anything is typed, so that a later tick can't fill the dialog a
            // second time.
            quandoAberto.stop();
            titulo = f->LblTitulo->text();
            // Index 1 is the name and operation 2 is "begins with". The trailing 0 in the object
            // names is the number of the dialog's row.
            f->findChild<QComboBox *>(QStringLiteral("cbColunas0"))->setCurrentIndex(1);
            f->findChild<QComboBox *>(QStringLiteral("cbOperacoes0"))->setCurrentIndex(2);
            auto *valor = f->findChild<QLineEdit *>(QStringLiteral("edPesquisar0"));
            // A code as long as 4294967297 reads whole in the value box.
            EXPECT_GE(valor->contentsRect().width(), valor->fontMetrics().horizontalAdvance(QStringLiteral("4294967297")));
            valor->setText(QStringLiteral("Lon"));
            c.saida(*f);
        });
        quandoAberto.start();
        if (c.f7)
            QTest::keyClick(&tela, Qt::Key_F7);
        else
            QTest::mouseClick(tela.btnFiltrar, Qt::LeftButton);
        // The title is only filled in by the timer's code, so this also proves that the dialog
        // really opened.
        EXPECT_EQ(titulo, "Filtro ao Cadastro de Cidades") << c.como;
        EXPECT_EQ(nomes(), c.nomes) << c.como;
        EXPECT_EQ(tela.pnFiltro->isVisible(), !c.filtro.isEmpty()) << c.como;
        EXPECT_EQ(tela.lblFiltro->text(), c.filtro) << c.como;
        EXPECT_EQ(tela.StsBr1->text(), QStringLiteral("Total de %1 registros.").arg(c.nomes.size())) << c.como;
    }
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
}

// Applies a filter that leaves one row, then sends a single key to the search line with a given
// text already in it. Whether the filter bar goes away depends on the text found there before the
// key.
TEST_F(CadastroPaiTest, AKeyInAnEmptySearchLineDropsTheFilter)
{
    FormCidades tela(TFrm_Cad_Pai::CreateQuery(cidades.dst()), cidades);
    tela.setAttribute(Qt::WA_DeleteOnClose, false);
    tela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tela));
    struct Caso
    {
        QString antes;
        Qt::Key tecla;
        bool filtroFica;
        QString depois;
    };
    // The text is looked at before the key: emptying the line keeps the
    // filter until the next key.
    const Caso casos[] = {
        {QString(), Qt::Key_L, false, QStringLiteral("l")},
        {QStringLiteral("  "), Qt::Key_L, false, QStringLiteral("l")},
        {QStringLiteral("L"), Qt::Key_Backspace, true, QString()},
        {QStringLiteral("L"), Qt::Key_O, true, QStringLiteral("Lo")},
    };
    for (const Caso &c : casos) {
        // Applied anew for each case because the earlier ones may have dropped it. Code 3 leaves
        // one row, so a count of 4 means the filter is gone.
        tela.AplicarFiltroQuery(cidades.dst(), QStringLiteral("CI_CODIGO"), QStringLiteral("3"));
        ASSERT_TRUE(tela.pnFiltro->isVisible());
        tela.EdtPesquisa->setText(c.antes);
        QTest::keyClick(tela.EdtPesquisa, c.tecla);
        EXPECT_EQ(tela.pnFiltro->isVisible(), c.filtroFica) << c.antes.toStdString() << c.tecla;
        EXPECT_EQ(cidades.recordCount(), c.filtroFica ? 1 : 4) << c.antes.toStdString() << c.tecla;
        EXPECT_EQ(tela.EdtPesquisa->text(), c.depois) << c.antes.toStdString() << c.tecla;
    }
}

// In blank mode a registry shows no rows until something is searched for. After a cancel, or after
// deleting the last row shown, it must therefore close the chain instead of reading the whole
// table.
TEST_F(CadastroPaiTest, BlankModeCancelAndLastDeleteRemoveTheFilterAsRetiraFiltroDoes)
{
    GravadorDialogos dialogos;
    // The form learns of this setting through the CadastrosEmBranco hook that the fixture puts
    // into Ambiente(). It is set before the form is created.
    m.cadastrosEmBranco(true);
    FormCidades tela(TFrm_Cad_Pai::CreateQuery(cidades.dst()), cidades);
    tela.setAttribute(Qt::WA_DeleteOnClose, false);
    tela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tela));
    struct Caso
    {
        const char *como;
        std::function<void()> passo;
    };
    // The order counts: the second case really deletes code 3, and a filter on 3 would find
    // nothing after it. This is also why three rows are left at the end.
    const Caso casos[] = {
        {"Esc cancels the edit", [&] {
             cidades.edit();
             QTest::keyClick(&tela, Qt::Key_Escape);
         }},
        {"F9 deletes the only row shown", [&] {
             dialogos.responder(Dialogos::Sim);
             QTest::keyClick(&tela, Qt::Key_F9);
         }},
    };
    for (const Caso &c : casos) {
        tela.EdtPesquisa->setText(QStringLiteral("3"));
        // The first case leaves the chain closed, so applying the filter must open it again by
        // itself for the one row to be found.
        tela.AplicarFiltroQuery(cidades.dst(), QStringLiteral("CI_CODIGO"), QStringLiteral("3"));
        ASSERT_EQ(cidades.recordCount(), 1);
        c.passo();
        EXPECT_FALSE(tela.pnFiltro->isVisible()) << c.como;
        EXPECT_TRUE(tela.EdtPesquisa->text().isEmpty()) << c.como;
        EXPECT_FALSE(cidades.isActive()) << c.como << ": the blank list stays empty until the next search";
        EXPECT_EQ(cidades.dst().sql(), tela.controle().SQLOriginal) << c.como;
    }
    EXPECT_EQ(contar(), 3);
}

// Tries to write through the controller, through the chain directly and through the form. Each
// attempt must leave the chain browsing with nothing pending, and the table with its four rows.
TEST_F(CadastroPaiTest, ConsultationOnlyRegistryWritesNothingByAnyPath)
{
    const QString SoConsulta = QStringLiteral("Seu acesso a este cadastro é somente para consulta.");
    GravadorDialogos dialogos;
    dialogos.aceitarTodos();
    {
        // Lives in a block of its own so that it is destroyed before the check that the chain can
        // be written to again. The same chain may be used by a registry without this restriction.
        ControleCadastro c = controle(true);
        c.FormCreate();
        c.SomenteLeitura();
        const auto b = c.AtualizarBotoes();
        EXPECT_FALSE(b.incluir || b.gravar || b.excluir || b.clonar);
        EXPECT_TRUE(b.filtrar && b.pesquisa);
        struct Caso
        {
            const char *nome;
            std::function<void()> passo;
            // The controller's own commands tell the user why nothing happens. Calls made on the
            // chain itself show no dialog, so for those an empty list of messages is expected.
            bool avisa;
        };
        const Caso casos[] = {
            {"include", [&] { c.btnIncluirClick(); }, true},
            {"clone", [&] { c.Clonar(); }, true},
            {"delete", [&] { c.btnExcluirClick(); }, true},
            {"delete marked", [&] { c.ExcluirMarcados(); }, true},
            {"edit the chain", [&] { cidades.edit(); }, false},
            {"append to the chain", [&] { cidades.append(); }, false},
            {"delete from the chain", [&] { cidades.deleteRecord(); }, false},
        };
        for (const Caso &caso : casos) {
            dialogos.limpar();
            // A refused call may throw, and that is accepted here. What counts is the state, the
            // pending changes and the messages checked after it.
            try {
                caso.passo();
            } catch (const ds::DataSetError &) {
            }
            EXPECT_EQ(cidades.state(), DataSetState::Browse) << caso.nome;
            EXPECT_EQ(cidades.changeCount(), 0) << caso.nome;
            EXPECT_EQ(dialogos.textos(), caso.avisa ? QStringList{SoConsulta} : QStringList()) << caso.nome;
        }
        EXPECT_EQ(contar(), 4);
    }
    EXPECT_FALSE(cidades.readOnly()) << "the chain is writable again once the registry is gone";

    // The form: keys, typing and a move in the list change nothing either.
    FormCidades tela(TFrm_Cad_Pai::CreateQueryLista(cidades.dst(), cidades, QStringLiteral("S")), cidades);
    tela.setAttribute(Qt::WA_DeleteOnClose, false);
    tela.resize(900, 600);
    tela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tela));
    tela.SomenteLeitura();
    dialogos.limpar();
    // Unlike the controller's methods called directly above, these keys must pass without any
    // message: the list of dialogs is expected to be empty at the end.
    for (Qt::Key tecla : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F5, Qt::Key_F9})
        QTest::keyClick(&tela, tecla);
    EXPECT_EQ(cidades.state(), DataSetState::Browse);
    tela.PageControl1->setCurrentWidget(tela.TSCadastro);
    // Typing into a bound edit would normally start an edit of the record. With the registry set
    // to consultation only, the chain must stay in browse.
    QTest::keyClicks(tela.EdtNome, QStringLiteral("Outra"));
    EXPECT_EQ(cidades.state(), DataSetState::Browse);
    tela.PageControl1->setCurrentWidget(tela.TSConsulta);
    // Model rows count from 0 and recNo() from 1, so row 2 is record 3. Moving through the list
    // has to go on working.
    const QModelIndex linha = tela.DBGridLista->model()->index(2, 1);
    QTest::mouseClick(tela.DBGridLista->viewport(), Qt::LeftButton, {}, tela.DBGridLista->visualRect(linha).center());
    EXPECT_EQ(cidades.recNo(), 3);
    EXPECT_EQ(contar(), 4);
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from T_CIDADE where CI_NOME = 'Outra'")).toInt(), 0);
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
    EXPECT_TRUE(tela.close());
}

// Makes a read of the list fail while the busy panel is up. The panel has to be hidden on the
// error path as well, and the window must still close.
TEST_F(CadastroPaiTest, BusyPanelGoesAwayAfterADatabaseErrorSoTheRegistryCloses)
{
    const QString quebrada = QStringLiteral("select * from T_QUE_FALTA");
    struct Caso
    {
        const char *nome;
        std::function<void(FormCidades &)> passo;
    };
    // The filter button is pressed with click() because no filter is applied and its bar is
    // hidden; the title is clicked with the mouse at the name column.
    const Caso casos[] = {
        {"Retira Filtro", [](FormCidades &t) { t.btnRemover->click(); }},
        {"title click",
         [](FormCidades &t) {
             const QPoint titulo(t.DBGridLista->horizontalHeader()->sectionViewportPosition(1) + 5, 5);
             QTest::mouseClick(t.DBGridLista->horizontalHeader()->viewport(), Qt::LeftButton, {}, titulo);
         }},
    };
    const QString original = cidades.dst().sql();
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        GravadorDialogos dialogos;
        dialogos.aceitarTodos();
        FormCidades tela(TFrm_Cad_Pai::CreateQueryLista(cidades.dst(), cidades, QStringLiteral("S")), cidades);
        tela.setAttribute(Qt::WA_DeleteOnClose, false);
        tela.resize(900, 600);
        tela.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tela));
        ASSERT_TRUE(cidades.isActive());
        // From here on every read of the list fails.
        tela.controle().SQLOriginal = quebrada;
        // Both texts are replaced, the one kept by the controller and the one in the dataset, so
        // that neither path can return to a select that works.
        cidades.dst().setSql(quebrada);
        caso.passo(tela);
        EXPECT_FALSE(dialogos.pedidos().isEmpty()) << "the error is told";
        EXPECT_FALSE(tela.pnBuscandoRegistros->isVisible());
        EXPECT_TRUE(tela.close());
        // Closing puts the controller's SQLOriginal back into the chain, and here that is the
        // broken text. Without this line the next case's form would fail as soon as it opens.
        cidades.dst().setSql(original);
    }
}

// Closes a registry held in an MDI area in three ways. Each must delete the form and its child
// window together, and the window opened before it must become the active one.
TEST_F(CadastroPaiTest, FecharAndEscCloseTheChildWindowAndTheNextOneBecomesActive)
{
    struct Caso
    {
        const char *como;
        std::function<void(FormCidades &)> fechar;
    };
    const Caso casos[] = {
        {"Fechar", [](FormCidades &t) { QTest::mouseClick(t.BtnFechar, Qt::LeftButton); }},
        {"Esc", [](FormCidades &t) { QTest::keyClick(&t, Qt::Key_Escape); }},
        {"the registry closing itself", [](FormCidades &t) { t.close(); }},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.como);
        QMdiArea area;
        area.resize(1000, 700);
        area.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
        QWidget *outra = JanelasMdi::AbrirUnica(&area, QStringLiteral("Outra"), [] { return new QWidget; });
        // Here the form is on the heap and is left to delete itself on closing, unlike in the
        // other tests. QPointer turns null when that happens, which makes the deletion visible
        // without touching freed memory.
        QPointer<FormCidades> tela = static_cast<FormCidades *>(JanelasMdi::AbrirUnica(&area, QStringLiteral("FormCidades"), [this] {
            return new FormCidades(TFrm_Cad_Pai::CreateQuery(cidades.dst()), cidades);
        }));
        ASSERT_EQ(area.activeSubWindow()->widget(), tela.data());
        caso.fechar(*tela);
        // Objects given to deleteLater() go away only when their DeferredDelete event is
        // delivered, which plain event processing outside a running loop does not ensure, so it is
        // sent explicitly. It is done twice because the first round of deletions can itself post
        // further ones.
        QTest::qWait(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::qWait(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(tela.isNull());
        ASSERT_EQ(area.subWindowList().size(), 1) << "no empty child window stays listed";
        EXPECT_EQ(area.activeSubWindow() ? area.activeSubWindow()->widget() : nullptr, outra);
    }
}

// Esc behaves in two ways: a record without changes is cancelled at once and the form stays open,
// while one with changes brings up a question. No keeps the record as it is, and Yes gives it up
// and closes the form.
TEST_F(CadastroPaiTest, EscAsksBeforeGivingUpChangesAndCancelsAnUnchangedRecordAtOnce)
{
    const QString pergunta = QStringLiteral("Existe um registro em edição ou inclusão. Deseja cancelar as alterações e fechar o cadastro?");
    enum Registro { Novo, Existente };
    struct Caso
    {
        const char *como;
        Registro registro;
        QString digitado;       // typed into the name, the focus left there
        bool campoAlterado;     // a field already changed
        int resposta;           // -1: no question expected
        DataSetState depois;
        bool aberta;
    };
    // Changes come in two kinds, text typed into the edit with the focus still there and a field
    // already set in the dataset. Both must bring up the question, while a new record with nothing
    // typed counts as unchanged.
    const Caso casos[] = {
        {"new record, nothing typed", Novo, {}, false, -1, DataSetState::Browse, true},
        {"new record, text typed, No", Novo, QStringLiteral("Maringa"), false, Dialogos::Nao, DataSetState::Insert, true},
        {"new record, text typed, Yes", Novo, QStringLiteral("Maringa"), false, Dialogos::Sim, DataSetState::Browse, false},
        {"record edited, field changed, No", Existente, {}, true, Dialogos::Nao, DataSetState::Edit, true},
        {"record in edit, unchanged", Existente, {}, false, -1, DataSetState::Browse, true},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.como);
        GravadorDialogos dialogos;
        FormCidades tela(TFrm_Cad_Pai::CreateQuery(cidades.dst()), cidades);
        tela.setAttribute(Qt::WA_DeleteOnClose, false);
        tela.resize(900, 600);
        tela.show();
        // Waits for an active window and not just a visible one, because the typing depends on the
        // edit having the keyboard focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&tela));
        if (caso.registro == Novo) {
            QTest::keyClick(&tela, Qt::Key_F2);
        } else {
            cidades.first();
            // The edit sits on the record tab, which has to be the current one for the edit to
            // take the focus. F2 does this by itself in the other branch.
            tela.PageControl1->setCurrentWidget(tela.TSCadastro);
            cidades.edit();
            tela.EdtNome->setFocus();
        }
        if (!caso.digitado.isEmpty())
            QTest::keyClicks(tela.EdtNome, caso.digitado);
        if (caso.campoAlterado)
            cidades.field(QStringLiteral("CI_NOME")).setValue(QStringLiteral("Outro nome"));
        if (caso.resposta >= 0)
            dialogos.responder(caso.resposta);
        // The key goes to the edit, as when the user is still typing, so it also has to take
        // effect from there and not only when sent to the form.
        QTest::keyClick(tela.EdtNome, Qt::Key_Escape);
        EXPECT_EQ(dialogos.textos(), caso.resposta >= 0 ? QStringList{pergunta} : QStringList{});
        EXPECT_EQ(tela.isVisible(), caso.aberta);
        if (caso.aberta) {
            EXPECT_EQ(cidades.state(), caso.depois);
        }
        if (caso.aberta && !caso.digitado.isEmpty()) {
            EXPECT_EQ(tela.EdtNome->text(), caso.digitado) << "the typed text stays";
        }
        EXPECT_EQ(contar(), 4) << "nothing is saved";
        if (tela.isVisible()) {
            // Cancelled first, since closing with a changed record would ask the question again,
            // and no answer is queued for it.
            cidades.cancel();
            EXPECT_TRUE(tela.close());
        }
    }
}
