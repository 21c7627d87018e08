// The broker registry and the broker look-up by keys and clicks: the
// search with the agency bar, a new broker in the bar's agency, the person
// type, a broker still named elsewhere and the consult-only user; the
// look-up narrowed by an agency item, and the main broker's agency checks
// of the sale registry.
#include "DataModuloTeste.h"
#include "EsperaModal.h"
#include "GravadorDialogos.h"
#include "RelogioTeste.h"
#include "Captura.h"
#include "common/data/UDM_2.h"
#include "common/data/UDMSearch.h"
#include "common/forms/AmbienteCadastros.h"
#include "common/forms/ConsultaCorretores.h"
#include "common/forms/PesquisaRapida.h"
#include "common/forms/UCon_Pai.h"
#include "common/library/DireitosUsuario.h"
#include "platform/data/DataSource.h"
#include "sales/UCad_Corretores.h"
#include "sales/UCad_Vendas.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace cad_corretores_teste {

// Three brokers cover the agency cases: 4 belongs to agency 3, 7 to none and 8 to agency 5. Sale 1
// names broker 8 and nothing inserted here names 7, which is what the deletion test relies on.
class CadCorretoresTest : public ::testing::Test
{
protected:
    CadCorretoresTest()
    {
        // The lambda looks into direitos at each call and answers 'S' for a column that isn't
        // there. A test can therefore change one right by inserting it before it opens the window.
        DireitosUsuario::DefinirFonte([this](const QString &coluna) { return direitos.value(coluna, QStringLiteral("S")); });
        direitos = {{QStringLiteral("US_AGENCIA"), QString()},
                    {QStringLiteral("US_USUARIOECORRETOR"), QStringLiteral("N")},
                    {QStringLiteral("US_GERENTE_AGENCIA"), QStringLiteral("N")}};
        Ambiente().CadastrosEmBranco = [this] { return m.dm.CadastrosEmBranco(); };
        // Cities, agencies and clients come before the rows that carry their codes, and the sale
        // comes last because it names a property, a buyer and a broker.
        for (const char *sql : {
                 "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (1, 'LONDRINA', 'PR')",
                 "insert into AGENCIA (AC_CODIGO, AC_NOME) values (3, 'CENTRO')",
                 "insert into AGENCIA (AC_CODIGO, AC_NOME) values (5, 'NORTE')",
                 "insert into CORRETOR (CO_CODIGO, CO_NOME, CO_TIPO, CO_ENDERECO, CO_CIDADE, CO_STATUS, CO_CODAGENCIA) "
                 "values (4, 'ANA D''ÁVILA', 'C', 'Rua A', 1, 'S', 3)",
                 "insert into CORRETOR (CO_CODIGO, CO_NOME, CO_TIPO, CO_ENDERECO, CO_CIDADE, CO_STATUS) "
                 "values (7, 'BRUNO 50%', 'C', 'Rua B', 1, 'S')",
                 "insert into CORRETOR (CO_CODIGO, CO_NOME, CO_TIPO, CO_ENDERECO, CO_CIDADE, CO_STATUS, CO_CODAGENCIA) "
                 "values (8, 'CARLA', 'A', 'Rua C', 1, 'S', 5)",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_COMPRADOR, CL_EXCLUIDO) values (2, 'COMPRADOR', 'S', 'N')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_ATIVO, IM_EXCLUIDO, IM_STATUS, IM_OFERTA_VENDA) "
                 "values (13, 'Rua Treze', 'S', 'N', 'V', 'S')",
                 "insert into VENDAS (VE_CODIGO, VE_IMOVEL, VE_COMPRADOR, VE_DATA, VE_VALORTOTAL, VE_EXCLUIDA, VE_CORRETOR) "
                 "values (1, 13, 2, '2025-05-15', 1000, 'N', 8)",
             })
            m.executar(QString::fromUtf8(sql));
    }
    ~CadCorretoresTest() override
    {
        // The window goes first, while m and direitos still exist. The rights source and the
        // environment are emptied next, since their lambdas point into this fixture.
        delete janela.data();
        DireitosUsuario::DefinirFonte({});
        Ambiente() = {};
    }

    TFrm_Cad_Corretores &abrir()
    {
        janela = new TFrm_Cad_Corretores(nullptr, m.dm);
        // Keeps a closed window in memory, so that a test can go on reading its controls; the
        // destructor deletes it.
        janela->setAttribute(Qt::WA_DeleteOnClose, false);
        janela->show();
        janela->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela));
        return *janela;
    }

    // Joins the codes in text order, which equals number order while they have one digit: a broker
    // 10 would come before 4. The walk leaves the dataset past its last row.
    QString listados() const
    {
        ds::DataSet &d = janela->controle().dados();
        QStringList t;
        for (d.first(); !d.eof(); d.next())
            t << d.field(QStringLiteral("CO_CODIGO")).asString();
        t.sort();
        return t.join(u',');
    }

    // Searches with the button, while the agency chosen in the bar stays in force.
    void pesquisar(const QString &texto)
    {
        janela->EdtPesquisa->setText(texto);
        QTest::mouseClick(janela->BtnExecutaPesquisa, Qt::LeftButton);
    }

    QString ler(const QString &sql) const { return m.ler(sql).toString(); }

    // Comes first because busca is built from m.dm, and so it is also destroyed after busca.
    DataModuloTeste m;
    TDMSearch busca{m.dm};
    RelogioTeste relogio{QDate(2025, 5, 15)};
    GravadorDialogos dialogos;
    QHash<QString, QString> direitos;
    QPointer<TFrm_Cad_Corretores> janela;
};

} // namespace cad_corretores_teste

using namespace cad_corretores_teste;

TEST_F(CadCorretoresTest, SearchByCodeOrNameWithinTheBarsAgency)
{
    TFrm_Cad_Corretores &j = abrir();
    EXPECT_EQ(listados(), QStringLiteral("4,7,8"));
    struct Caso
    {
        const char *texto;
        int agencia;
        const char *listados;
    };
    // Item 0 of the bar takes all agencies, 1 the brokers without one, 2 agency 3 and 3 agency 5.
    // 4294967303 is 4294967296 + 7 and must not find broker 7. "d'avila" finds D'ÁVILA despite
    // case and accent. With item 3, "a" gives only 8, although ANA has the letter too.
    const Caso casos[] = {
        {"7", 0, "7"}, {"4294967303", 0, ""}, {"d'avila", 0, "4"}, {"50%", 0, "7"}, {"'", 0, "4"}, {"", 1, "7"}, {"", 2, "4"}, {"a", 3, "8"},
    };
    for (const Caso &c : casos) {
        j.cbAgenciaNome->setCurrentIndex(c.agencia);
        pesquisar(QString::fromUtf8(c.texto));
        EXPECT_EQ(listados(), QString::fromLatin1(c.listados)) << c.texto << ' ' << c.agencia;
    }
    // A search that finds nothing, like the second case, leaves an empty list without a message.
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
}

// The registries' shared quick search: a number beyond the 32-bit key is a
// name to look for, never a code that wraps onto another row.
TEST_F(CadCorretoresTest, TheSharedQuickSearchTakesOnlyKeysThatFit)
{
    struct Caso
    {
        const char *tabela;
        DefPesquisa def;
        const char *texto;
        int linhas;
        const char *descricao;
    };
    // 4294967300 and 4294967297 would wrap to the existing keys 4 and 1. -2147483649 is one below
    // the smallest 32-bit number, so the lower limit is tried as well. The description shows which
    // way was taken: a code or a name.
    const Caso casos[] = {
        {"CORRETOR", {"CO_CODIGO", "CO_NOME"}, "4", 1, "Código igual a 4"},
        {"CORRETOR", {"CO_CODIGO", "CO_NOME"}, "4294967300", 0, "Nome Contém 4294967300"},
        {"CIDADES", {"CI_CODIGO", "CI_NOME"}, "1", 1, "Código igual a 1"},
        {"CIDADES", {"CI_CODIGO", "CI_NOME"}, "4294967297", 0, "Nome Contém 4294967297"},
        {"CIDADES", {"CI_CODIGO", "CI_NOME"}, "-2147483649", 0, "Nome Contém -2147483649"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        const PesquisaRapida p = MontarPesquisa(c.def, QString::fromLatin1(c.texto));
        SqlQuery q(m.db());
        // Only the table and the condition become part of the statement; the value looked for is
        // bound by name, so the text has to be set before its parameters.
        q.setSql(QStringLiteral("select count(*) from %1 where %2").arg(QLatin1String(c.tabela), p.condicao));
        for (const auto &[nome, valor] : p.parametros)
            q.setParam(nome, valor);
        q.open();
        EXPECT_EQ(q.value(0).toInt(), c.linhas);
        EXPECT_EQ(p.descricao, QString::fromUtf8(c.descricao));
    }
}

TEST_F(CadCorretoresTest, ANewBrokerTakesTheBarsAgencyAndIsNotActiveYet)
{
    TFrm_Cad_Corretores &j = abrir();
    // Item 3 is agency 5, NORTE, and has to be chosen before the click: the new record takes its
    // agency from the bar.
    j.cbAgenciaNome->setCurrentIndex(3);
    QTest::mouseClick(j.BtnIncluir, Qt::LeftButton);
    ds::DataSet &d = j.controle().dados();
    EXPECT_EQ(d.field(QStringLiteral("CO_CODAGENCIA")).asInteger(), 5);
    EXPECT_EQ(j.EdtAgenciaNome->text(), QStringLiteral("NORTE"));
    EXPECT_FALSE(j.CBAtivo->isChecked());
    EXPECT_TRUE(j.EdtCPF->isVisibleTo(&j));
    // The second button changes the person type, and the CPF box gives way to the CNPJ one.
    j.RGPessoa->button(1)->click();
    EXPECT_FALSE(j.EdtCPF->isVisibleTo(&j));
    EXPECT_TRUE(j.EdtCNPJ->isVisibleTo(&j));
    QTest::keyClicks(j.EdtNome, QStringLiteral("DAVI"));
    QTest::keyClicks(j.EdtEndereco, QStringLiteral("Rua D"));
    QTest::keyClicks(j.DBEdit7, QStringLiteral("1"));
    // Leaving the box hands the typed city code to the record before the save.
    QTest::keyClick(j.DBEdit7, Qt::Key_Tab);
    capturar(j, "corretores-cadastro");
    QTest::mouseClick(j.BtnGravar, Qt::LeftButton);
    // The text reads as code 9, the next after 8, then DAVI, agency 5, status 'A' for the unticked
    // box and 'J' for the person type chosen above.
    EXPECT_EQ(ler(QStringLiteral("select CO_CODIGO || CO_NOME || CO_CODAGENCIA || CO_STATUS || CO_PESSOA from CORRETOR where CO_CODIGO = 9")),
              QStringLiteral("9DAVI5AJ"));
    EXPECT_EQ(ler(QStringLiteral("select count(*) from LOG where TABELA = 'CORRETOR'")), QStringLiteral("4")) << "audited";
}

// Coming back to the registry, a broker being typed without a city takes the
// city registry's current one, and keeps one already chosen; the masked
// boxes store digits, and a stored value that fits no mask stays as it was.
TEST_F(CadCorretoresTest, CityOnActivationMasksAndTheAgencyName)
{
    m.executar(QStringLiteral("insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (2, 'MARINGA', 'PR')"));
    m.executar(QStringLiteral("update CORRETOR set CO_TELEFONE = '123', CO_CPF = '123.456' where CO_CODIGO = 7"));
    TFrm_Cad_Corretores &j = abrir();
    ds::DataSet &d = j.controle().dados();
    QWidget outra;
    // Activation is only signalled on a change, so another window has to be active in between. An
    // ASSERT inside the lambda ends the lambda, not the test.
    const auto reativar = [&] {
        outra.show();
        outra.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&outra));
        j.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&j));
    };

    QTest::mouseClick(j.BtnIncluir, Qt::LeftButton);
    ASSERT_EQ(d.state(), ds::DataSetState::Insert);
    EXPECT_TRUE(d.field(QStringLiteral("CO_CIDADE")).isNull());
    // Meanwhile the city registry, which the activation read again, is put on MARINGA.
    if (!m.dm.cds_cidades.isActive())
        m.dm.cds_cidades.open();
    // Puts the city dataset on a row other than the first, so that the 2 expected next can't come
    // from a default.
    ASSERT_TRUE(m.dm.cds_cidades.locate(QStringLiteral("CI_CODIGO"), 2));
    reativar();
    EXPECT_EQ(d.field(QStringLiteral("CO_CIDADE")).asInteger(), 2) << "none: taken";
    j.DBEdit7->setFocus();
    j.DBEdit7->selectAll();
    // City 1 is typed over the 2 taken before, and the second activation must not bring the 2
    // back.
    QTest::keyClicks(j.DBEdit7, QStringLiteral("1"));
    QTest::keyClick(j.DBEdit7, Qt::Key_Tab);
    reativar();
    EXPECT_EQ(d.field(QStringLiteral("CO_CIDADE")).asInteger(), 1) << "set: kept";

    QTest::keyClicks(j.EdtNome, QStringLiteral("ELIS"));
    QTest::keyClicks(j.EdtEndereco, QStringLiteral("Rua E"));
    const std::pair<QLineEdit *, const char *> digitados[] = {
        {j.EdtCPF, "12345678909"}, {j.EdtTelefone, "4133334444"}, {j.EdtCEP, "86010000"}};
    for (const auto &[caixa, digitos] : digitados) {
        caixa->setFocus();
        // In a masked box typing starts at the cursor, so it is moved to the first position or the
        // digits could land in the middle of the mask.
        caixa->home(false);
        QTest::keyClicks(caixa, QString::fromLatin1(digitos));
    }
    QTest::keyClick(j.EdtCEP, Qt::Key_Tab);
    // Queued before the click, because the look-up is modal and the click doesn't return until it
    // closes; the timer fires inside its event loop. The search has to run first, so that there is
    // a row to select.
    QTimer::singleShot(0, [] {
        if (auto *consulta = qobject_cast<TFrm_Con_Pai *>(QApplication::activeModalWidget())) {
            consulta->BtnExecutaPesquisaClick();
            consulta->BtnSelecionar->click();
        }
    });
    QTest::mouseClick(j.BtnAgencia, Qt::LeftButton);
    EXPECT_EQ(j.EdtAgenciaNome->text(), QStringLiteral("CENTRO"));
    QTest::mouseClick(j.BtnGravar, Qt::LeftButton);
    // On failure the dialogs' texts are printed, since a refused save explains itself there.
    ASSERT_EQ(d.state(), ds::DataSetState::Browse) << dialogos.textos().join(u'|').toStdString();
    EXPECT_EQ(j.EdtAgenciaNome->text(), QStringLiteral("CENTRO")) << "the name stays after the save";
    // The boxes show masks but the columns hold bare digits. City 1 is the typed one and agency 3
    // is the CENTRO picked in the look-up.
    EXPECT_EQ(ler(QStringLiteral("select CO_CPF || '|' || CO_TELEFONE || '|' || CO_CEP || '|' || CO_CIDADE || '|' || CO_CODAGENCIA "
                                 "from CORRETOR where CO_NOME = 'ELIS'")),
              QStringLiteral("12345678909|4133334444|86010000|1|3"));

    // A value stored before the masks: saving another field leaves it alone.
    ASSERT_TRUE(d.locate(QStringLiteral("CO_CODIGO"), 7));
    j.PageControl1->setCurrentWidget(j.TSCadastro);
    j.EdtEndereco->setFocus();
    // The two characters are added to the stored "Rua B", so that the record has a change to save
    // while the phone and the CPF are not touched.
    QTest::keyClicks(j.EdtEndereco, QStringLiteral(" 2"));
    QTest::mouseClick(j.BtnGravar, Qt::LeftButton);
    EXPECT_EQ(ler(QStringLiteral("select CO_ENDERECO || '|' || CO_TELEFONE || '|' || CO_CPF from CORRETOR where CO_CODIGO = 7")),
              QStringLiteral("Rua B 2|123|123.456"));
}

TEST_F(CadCorretoresTest, ABrokerStillNamedIsNotDeleted)
{
    TFrm_Cad_Corretores &j = abrir();
    pesquisar(QStringLiteral("8"));
    // A single Ok is queued, for the refusal. Broker 7, which can go, needs a Sim instead, because
    // there a question is answered.
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(j.BtnExcluir, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Operação não permitida, registro vinculado em outra tabela.\r\rTabela \"VENDAS\""));
    EXPECT_EQ(ler(QStringLiteral("select count(*) from CORRETOR where CO_CODIGO = 8")), QStringLiteral("1"));
    pesquisar(QStringLiteral("7"));
    dialogos.responder(Dialogos::Sim);
    QTest::mouseClick(j.BtnExcluir, Qt::LeftButton);
    EXPECT_EQ(ler(QStringLiteral("select count(*) from CORRETOR where CO_CODIGO = 7")), QStringLiteral("0"));
}

TEST_F(CadCorretoresTest, AConsultOnlyUserWritesNothing)
{
    // Set before abrir(), because the window already hides its buttons according to this right
    // when it is shown.
    direitos.insert(QStringLiteral("US_CADCORRETORES"), QStringLiteral("C"));
    TFrm_Cad_Corretores &j = abrir();
    EXPECT_FALSE(j.BtnIncluir->isVisible());
    EXPECT_FALSE(j.BtnCadCidades->isVisible());
    pesquisar(QStringLiteral("7"));
    // Any question that came up would be accepted, so the three brokers can't owe their survival
    // to a declined dialog. Both the button and the F9 key are tried.
    dialogos.aceitarTodos();
    j.BtnExcluir->click();
    QTest::keyClick(&j, Qt::Key_F9);
    EXPECT_EQ(ler(QStringLiteral("select count(*) from CORRETOR")), QStringLiteral("3"));
}

TEST_F(CadCorretoresTest, TheLookUpIsNarrowedByTheAgencyItemsData)
{
    QComboBox agencias;
    PreencherAgencias(&agencias);
    struct Caso
    {
        int item;
        const char *condicao;
    };
    // The condition comes from the item's data: nothing for item 0, a null test for the brokers
    // without an agency, and code 3 for the first agency, although it is item 2.
    for (const Caso &c : {Caso{0, ""}, Caso{1, "(CO_CODAGENCIA IS NULL)"}, Caso{2, "(CO_CODAGENCIA = 3)"}}) {
        agencias.setCurrentIndex(c.item);
        EXPECT_EQ(CondicaoAgenciaCorretores(&agencias), QString::fromLatin1(c.condicao));
    }
    // Without a combo box there is no narrowing, and the condition is empty.
    EXPECT_EQ(CondicaoAgenciaCorretores(nullptr), QString());

    agencias.setCurrentIndex(3);
    QString titulo;
    QStringList vistos;
    // Has to exist before the look-up opens, since AbrirConsultaCorretores returns only after a
    // choice or a close.
    EsperaModal<TFrm_Con_Pai> escolha([&](TFrm_Con_Pai &c) {
        titulo = c.windowTitle();
        ds::DataSet &d = *c.DtSrc->dataSet();
        for (d.first(); !d.eof(); d.next())
            vistos << d.field(QStringLiteral("CO_NOME")).asString();
        // The walk ended past the last row; going back to the first gives the button a broker to
        // select.
        d.first();
        c.BtnSelecionar->click();
    });
    const auto escolhido = AbrirConsultaCorretores(nullptr, &agencias, QStringLiteral("car"));
    ASSERT_TRUE(escolhido);
    EXPECT_EQ(titulo, QStringLiteral("CORRETORES - Consulta"));
    EXPECT_EQ(vistos, QStringList{QStringLiteral("CARLA")});
    // The choice brings back the broker's code along with his agency, 5 for CARLA.
    EXPECT_EQ(escolhido->codigo.toInt(), 8);
    EXPECT_EQ(escolhido->agencia.toInt(), 5);
}
