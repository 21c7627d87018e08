// The special property filter: its criteria as conditions the registry's
// own list takes, the dialog by keys and clicks, and the registry's "Filtrar"
// and value history buttons on the registered windows.
#include "Captura.h"
#include "EscolhaConsulta.h"
#include "GravadorDialogos.h"
#include "TelaImoveisTeste.h"
#include "common/forms/CadastroPai.h"
#include "common/forms/RegistroJanelas.h"
#include "platform/ui/DbGrid.h"
#include "common/data/UDMReport.h"
#include "properties/reports/JanelasRelatoriosImoveis.h"
#include "properties/reports/UFiltroImoveis.h"
#include "properties/reports/UFiltroImoveisEspecial.h"
#include "properties/reports/UImoveisAltValor.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTimer>
#include <functional>

namespace filtroimoveisespecial_teste {

using CI = CriteriosImoveis;

// Four properties: 1 and 2 apartments (2 in the groups 5 and 7), 3 a house
// of subtype 4 offered for nothing, 10 an apartment for sale only.
const char *const Imoveis[] = {
    "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (1, 'Curitiba', 'PR')",
    "insert into BAIRROS (BA_CODIGO, BA_NOME, BA_CIDADE) values (1, 'Centro', 1)",
    "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_PROPIETARIO, CL_EXCLUIDO) values (1, 'Dono Um', 'S', 'N')",
    "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_PROPIETARIO, CL_EXCLUIDO) values (2, 'Não Dono', 'N', 'N')",
    "insert into AGENCIA (AC_CODIGO, AC_NOME) values (3, 'CENTRO')",
    "insert into GRUPIMO (GI_CODIGO, GI_DESCRICAO) values (5, 'PRAIA')",
    "insert into GRUPIMO (GI_CODIGO, GI_DESCRICAO) values (7, 'LUXO')",
    "insert into SUBTIPO (ST_CODIGO, ST_DESCRICAO, ST_TIPO) values (4, 'SOBRADO', 'CR')",
    "insert into SUBTIPO (ST_CODIGO, ST_DESCRICAO, ST_TIPO) values (6, 'COBERTURA', 'AP')",
    "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_BAIRRO, IM_TIPO, IM_EXCLUIDO, IM_FINALIDADE, IM_OFERTA_VENDA, "
    "IM_OFERTA_LOCACAO, IM_EXCLUSIVIDADE, IM_AGENCIA, IM_STATUS, IM_ESTADO, IM_DATACADASTRO, IM_VALORVENDAALTDATA) "
    "values (1, 'Rua Um', 1, 1, 'AP', 'N', 'R', 'S', 'S', 'S', 3, 'D', 'O', '2024-01-15', '2024-03-01')",
    "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_BAIRRO, IM_TIPO, IM_EXCLUIDO, IM_FINALIDADE, IM_OFERTA_VENDA, "
    "IM_OFERTA_LOCACAO, IM_EXCLUSIVIDADE, IM_STATUS, IM_ESTADO, IM_DATACADASTRO) "
    "values (2, 'Rua Dois', 1, 1, 'AP', 'N', 'L', 'N', 'S', 'N', 'L', 'L', '2024-02-01')",
    "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_TIPO, IM_EXCLUIDO, IM_FINALIDADE, IM_OFERTA_VENDA, "
    "IM_OFERTA_LOCACAO, IM_SUBTIPO, IM_AGENCIA, IM_ESTADO) values (3, 'Rua Três', 1, 'CR', 'N', 'C', 'N', 'N', 4, 3, 'D')",
    "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_TIPO, IM_EXCLUIDO, IM_FINALIDADE, IM_OFERTA_VENDA, "
    "IM_OFERTA_LOCACAO) values (10, 'Rua Dez', 1, 'AP', 'N', 'R', 'S', 'N')",
    "insert into IMOVEISGRUPOS (IG_IMOVEL, IG_GRUPO) values (2, 5)",
    "insert into IMOVEISGRUPOS (IG_IMOVEL, IG_GRUPO) values (2, 7)",
};

class FiltroImoveisBase
{
protected:
    // The statements go in the order of the array: cities, districts, owners and groups come
    // before the properties and links that name them by code.
    FiltroImoveisBase()
    {
        for (const char *sql : Imoveis)
            m.executar(QString::fromUtf8(sql));
    }

    // The codes the registry's own list statement gives with the condition.
    QList<int> linhas(const QString &condicao) const
    {
        SqlQuery q(m.db());
        // The condition is merged into the statement that the registry itself uses, so a column
        // that the list does not know fails here. Sorting by the first column, the code, makes the
        // expected lists ascending.
        q.setSql(ControleCadastro::ComCondicao(m.dm.cds_imoveis.commandText(), condicao) + QStringLiteral(" order by 1"));
        q.open();
        QList<int> codigos;
        for (; !q.eof(); q.next())
            codigos << q.value(0).toInt();
        return codigos;
    }

    // Shared by the criteria tests and the dialog tests; being in the base, it outlives the dialog
    // declared in the derived fixture.
    DataModuloTeste m;
};

// The criteria need the rows but no window, so nothing is added to the base.
class CriteriosImoveisTest : public FiltroImoveisBase, public ::testing::Test
{
};

// One set of criteria with its three results: the SQL text, the words shown to the user, and the
// codes that the registry's list gives when that SQL is really run.
struct CasoCriterio
{
    const char *nome;
    std::function<void(CI &)> preencher;
    // Compared character by character, so spaces and letter case count even where the database
    // would ignore them.
    const char *condicao;
    const char *descricao;
    QList<int> codigos;
};

} // namespace filtroimoveisespecial_teste
using namespace filtroimoveisespecial_teste;

TEST_F(CriteriosImoveisTest, CondicoesEPalavrasSobreALista)
{
    // Both offers are ticked by default and add nothing. Unticking Venda asks for properties
    // offered for rent, without excluding those also for sale: property 1 has both and stays.
    // Unticking both asks for 'N' in both columns, which only property 3 has.
    const CasoCriterio casos[] = {
        {"so Venda desmarcada", [](CI &c) { c.ofertaVenda = false; }, "IM_OFERTA_LOCACAO = 'S'", "Oferta para Locação", {1, 2}},
        {"nenhuma oferta", [](CI &c) { c.ofertaVenda = c.ofertaLocacao = false; }, "IM_OFERTA_LOCACAO = 'N' AND IM_OFERTA_VENDA = 'N'",
         "Não está para Oferta", {3}},
        {"AP residencial ou lazer",
         [](CI &c) {
             c.letras[CI::Tipo] = QStringLiteral("AP");
             // The positions stand for R, C and L in that order. Several ticked ones are joined by
             // OR inside parentheses, so that they do not loosen the AND with the type; the space
             // after the closing parenthesis is part of the text.
             c.finalidade = {true, false, true};
         },
         "IM_TIPO = 'AP' AND (IM_FINALIDADE = 'R' OR IM_FINALIDADE = 'L' ) ",
         "Tipo igual a AP e Finalidade Residencial ou Finalidade Lazer", {1, 2, 10}},
        {"do codigo 10", [](CI &c) { c.codigos = {QStringLiteral("10"), QStringLiteral("10")}; }, "(IM_CODIGO >= 10 AND IM_CODIGO <= 10)",
         "Código Imóvel maior que 10 e Código Imóvel menor que 10", {10}},
        {"exclusividade nem sim nem nao",
         [](CI &c) {
             // Both ends are included, so 1 to 3 gives 1, 2 and 3, while property 10 falls
             // outside.
             c.codigos = {QStringLiteral("1"), QStringLiteral("3")};
             // With neither box of a pair ticked there is no condition. With the second alone
             // ticked, as in the next case, the column must hold 'N'; properties 3 and 10 were
             // inserted without a value there and do not match.
             c.pares[CI::Exclusividade] = {false, false};
         },
         "(IM_CODIGO >= 1 AND IM_CODIGO <= 3)", "Código Imóvel maior que 1 e Código Imóvel menor que 3", {1, 2, 3}},
        {"sem exclusividade", [](CI &c) { c.pares[CI::Exclusividade] = {false, true}; }, "IM_EXCLUSIVIDADE = 'N'", "Sem Exclusividade", {2}},
        // The list row shows the lowest group (5); membership of any group counts.
        {"grupo de imoveis", [](CI &c) { c.relacionados[CI::Grupo] = QStringLiteral("7"); },
         "exists (select 1 from IMOVEISGRUPOS IGF where IGF.IG_IMOVEL = IM.IM_CODIGO and IGF.IG_GRUPO = 7)", "Grupo igual a 7", {2}},
        {"subtipo do tipo",
         [](CI &c) {
             // The subtype is taken into account because a type is chosen as well; the next case
             // drops the type and loses the subtype's clause and words, without an error.
             c.letras[CI::Tipo] = QStringLiteral("CR");
             c.relacionados[CI::Subtipo] = QStringLiteral("4");
         },
         "IM_TIPO = 'CR' AND IM_SUBTIPO = 4", "Tipo igual a CR e Subtipo igual a 4", {3}},
        {"subtipo sem tipo nao conta",
         [](CI &c) {
             c.relacionados[CI::Subtipo] = QStringLiteral("4");
             // The owner is compared by CL_CODIGO, a column of the clients table that the list's
             // statement brings in. Client 1 owns the four properties, so the ignored subtype
             // would show at once as a shorter list.
             c.relacionados[CI::Proprietario] = QStringLiteral("1");
         },
         "CL_CODIGO = 1", "Proprietário igual a 1", {1, 2, 3, 10}},
        // The extra-agency state adds a condition and no words, not even a joiner.
        {"estado sem palavras",
         [](CI &c) {
             c.letras[CI::EstadoExtra] = QStringLiteral("O");
             // Properties 1 and 3 both belong to agency 3, but just property 1 has the state O, so
             // the result proves that the wordless condition does take effect.
             c.relacionados[CI::Agencia] = QStringLiteral("3");
         },
         "IM_ESTADO = 'O' AND IM_AGENCIA = 3", "Agência igual a 3", {1}},
        {"relacionados na ordem",
         [](CI &c) {
             // Filled in the reverse of the expected order: the clauses follow the order fixed by
             // the class, not that of the assignments. Property 2 is in the same district and city
             // but has no agency, so it drops out.
             c.relacionados[CI::Cidade] = QStringLiteral("1");
             c.relacionados[CI::Bairro] = QStringLiteral("1");
             c.relacionados[CI::Agencia] = QStringLiteral("3");
         },
         "IM_AGENCIA = 3 AND IM_BAIRRO = 1 AND CI_CODIGO = 1", "Agência igual a 3 e Bairro igual a 1 e Cidade igual a 1", {1}},
        {"data de cadastro e situacao site",
         [](CI &c) {
             // The range is one clause of the list, joined inside by a lowercase "and", and sits
             // between the status and the site letter. Property 1 meets the status and the dates,
             // but no row sets IM_SITESITUACAO, so nothing is found; the query must still run.
             c.datas[CI::Cadastro] = {QStringLiteral("01/01/2024"), QStringLiteral("31/01/2024")};
             c.letras[CI::SituacaoSite] = QStringLiteral("P");
             c.letras[CI::Situacao] = QStringLiteral("D");
         },
         "IM_STATUS = 'D' AND IM_DATACADASTRO >= '01-Jan-2024' and IM_DATACADASTRO <= '31-Jan-2024' AND IM_SITESITUACAO = 'P'",
         "Status igual a D e Data Cadastro maior que 01/01/2024 e Data Cadastro menor que 31/01/2024 e Situação Site igual a P", {}},
        {"publicacao depois da finalidade",
         [](CI &c) {
             c.pares[CI::AceitaPermuta] = {true, false};
             c.pares[CI::PublicacaoSite] = {false, true};
             c.pares[CI::Novo] = {true, false};
             // The purpose comes after IM_NOVO and before the two site and exchange pairs,
             // whatever the order of filling. Its trailing space and the joiner's own give the two
             // spaces before AND. No inserted row sets IM_NOVO, hence the empty list.
             c.finalidade = {false, true, false};
         },
         "IM_NOVO = 'S' AND (IM_FINALIDADE = 'C' )  AND IM_SITENORMAL = 'N' AND IM_ACEITAPermuta = 'S'",
         "Novo e Finalidade Comercial e Para Não Publicar no Site e Aceita Permuta", {}},
    };
    for (const CasoCriterio &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // A new object for each case, so that no criterion carries over to the next.
        CI c;
        caso.preencher(c);
        const ResultadoFiltro r = c.Montar();
        // Ends the test on a failure, since the texts and the query below have meaning only for a
        // filter that was built.
        ASSERT_EQ(r.estado, ResultadoFiltro::Montado);
        EXPECT_EQ(r.filtroSQL, QString::fromUtf8(caso.condicao));
        EXPECT_EQ(r.descricao, QString::fromUtf8(caso.descricao));
        // Exact text alone could still be SQL that the database refuses or reads differently, so
        // the condition is also run.
        EXPECT_EQ(linhas(r.filtroSQL), caso.codigos);
    }
}

TEST_F(CriteriosImoveisTest, VazioDataImpossivelENomesPeloCodigo)
{
    // Criteria left at their defaults are Vazio, a state apart from Invalido, so that the dialog
    // can ask for a field instead of reporting a wrong one.
    EXPECT_EQ(CI().Montar().estado, ResultadoFiltro::Vazio);
    CI c;
    // 31 February has the right shape but is no date. One such value makes the whole filter
    // invalid: the message names the field and the typed text, and the good agency criterion does
    // not come out as a partial filter.
    c.datas[CI::Atualizacao] = {QStringLiteral("31/02/2024"), QStringLiteral("01/03/2024")};
    c.relacionados[CI::Agencia] = QStringLiteral("3");
    const ResultadoFiltro r = c.Montar();
    EXPECT_EQ(r.estado, ResultadoFiltro::Invalido);
    EXPECT_EQ(r.mensagem, QStringLiteral("Data inválida, proceda a correção.\r\nAtualização: 31/02/2024"));
    EXPECT_TRUE(r.filtroSQL.isEmpty());

    // The name is found only if the record suits the field: client 2 exists, but with
    // CL_PROPIETARIO 'N' it gives an empty name. A subtype must likewise belong to the type passed
    // as the last argument.
    EXPECT_EQ(CI::NomeDoCodigo(m.db(), CI::Proprietario, QStringLiteral("1")), QStringLiteral("Dono Um"));
    EXPECT_EQ(CI::NomeDoCodigo(m.db(), CI::Proprietario, QStringLiteral("2")), QString()) << "a client who owns nothing";
    EXPECT_EQ(CI::NomeDoCodigo(m.db(), CI::Grupo, QStringLiteral("7")), QStringLiteral("LUXO"));
    EXPECT_EQ(CI::NomeDoCodigo(m.db(), CI::Subtipo, QStringLiteral("4"), QStringLiteral("CR")), QStringLiteral("SOBRADO"));
    EXPECT_EQ(CI::NomeDoCodigo(m.db(), CI::Subtipo, QStringLiteral("4"), QStringLiteral("AP")), QString()) << "another type's subtype";
    // The text is taken whole as a code, so one that merely starts with the existing code 3 finds
    // no name.
    EXPECT_EQ(CI::NomeDoCodigo(m.db(), CI::Agencia, QStringLiteral("3 or 1=1")), QString());
}

namespace filtroimoveisespecial_teste {

// Drives the real dialog by keys and clicks. The rows come from the base, so they are in place
// before the dialog is built.
class FiltroImoveisDialogoTest : public FiltroImoveisBase, public ::testing::Test
{
protected:
    FiltroImoveisDialogoTest()
    {
        filtro.show();
        // Focus changes are delivered only to an active window, and the tests rely on leaving a
        // field to fill in names and the end code, so the constructor waits for the activation.
        QApplication::setActiveWindow(&filtro);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&filtro));
    }

    // Makes the window active again, since a look-up may have taken that from it, and selects the
    // old text so that the typed keys replace it instead of adding to it.
    void digitar(QLineEdit *edit, const QString &texto)
    {
        QApplication::setActiveWindow(&filtro);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, texto);
    }
    // Clicks near the left edge because a check box or radio button reacts on its mark and label,
    // and the centre of a wide one can lie outside both.
    static void clicar(QAbstractButton *botao) { QTest::mouseClick(botao, Qt::LeftButton, {}, QPoint(6, botao->height() / 2)); }

    // Declared before the dialog, so it is built first and destroyed after it.
    TDMSearch busca{m.dm};
    TFrm_FiltroImoveisEspecial filtro{nullptr};
};

} // namespace filtroimoveisespecial_teste

TEST_F(FiltroImoveisDialogoTest, AbasVazioETipoComSubtipo)
{
    EXPECT_EQ(filtro.windowTitle(), QStringLiteral("Filtro de Imóveis"));
    ASSERT_EQ(filtro.PageControl1->count(), 3);
    EXPECT_EQ(filtro.PageControl1->tabText(1), QStringLiteral("Relacionados"));
    EXPECT_EQ(filtro.PageControl1->tabText(2), QStringLiteral("Publicação"));
    GravadorDialogos dialogos;
    dialogos.responder(Dialogos::Ok);
    // Enter in a code box applies the filter. With nothing filled in, the dialog shows the message
    // once and stays open for correction.
    QTest::keyClick(filtro.EdtCodImovelI, Qt::Key_Return);
    ASSERT_EQ(dialogos.pedidos().size(), 1);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Por favor, informe algum campo antes de aplicar o filtro."));
    EXPECT_TRUE(filtro.isVisible());

    // A widget on a page that is not current counts as not visible, so the page is brought up
    // before the check; otherwise it would pass whatever the type.
    filtro.PageControl1->setCurrentIndex(1);
    EXPECT_FALSE(filtro.EdtCodigo[CI::Subtipo]->isVisible());
    filtro.PageControl1->setCurrentIndex(0);
    clicar(filtro.RGEscolha[CI::Tipo]->button(1));  // "Casa Residencial"
    capturar(filtro, "filtro-imoveis-cadastro");
    filtro.PageControl1->setCurrentIndex(1);
    EXPECT_TRUE(filtro.EdtCodigo[CI::Subtipo]->isVisible());
    capturar(filtro, "filtro-imoveis-relacionados");
    filtro.PageControl1->setCurrentIndex(2);
    capturar(filtro, "filtro-imoveis-publicacao");
    filtro.PageControl1->setCurrentIndex(1);
    // The look-up's search keeps the type: the apartments' subtype, first
    // by name, is not offered beside "Casa Residencial".
    QString titulo;
    // Set up before the key press because F3 opens a modal look-up and returns after it has
    // closed. The title is written through the pointer, so the string must live until then.
    EscolherNaConsulta(&titulo);
    QTest::keyClick(filtro.EdtCodigo[CI::Subtipo], Qt::Key_F3);
    EXPECT_EQ(titulo, QStringLiteral("SUBTIPO DE IMÓVEIS - Consulta"));
    EXPECT_EQ(filtro.EdtCodigo[CI::Subtipo]->text(), QStringLiteral("4"));
    EXPECT_EQ(filtro.EdtNome[CI::Subtipo]->text(), QStringLiteral("SOBRADO"));
    // Checks the other direction, from code to name. setText moves no focus, so the exit handler
    // is called directly, and it must find SOBRADO under the type still chosen.
    filtro.EdtNome[CI::Subtipo]->clear();
    filtro.EdtCodigo[CI::Subtipo]->setText(QStringLiteral("4"));
    filtro.CodigoExit(CI::Subtipo);
    EXPECT_EQ(filtro.EdtNome[CI::Subtipo]->text(), QStringLiteral("SOBRADO"));
    filtro.PageControl1->setCurrentIndex(0);
    // Going back to no particular type has to empty the subtype as well as hide it, or an unseen
    // code would stay behind and return with the next type.
    clicar(filtro.RGEscolha[CI::Tipo]->button(9));  // "Todos"
    EXPECT_TRUE(filtro.EdtCodigo[CI::Subtipo]->text().isEmpty());
    filtro.PageControl1->setCurrentIndex(1);
    EXPECT_FALSE(filtro.EdtCodigo[CI::Subtipo]->isVisible());

    // Escape leaves the dialog marked as cancelled, which a caller can ask through GetCancelado().
    QTest::keyClick(&filtro, Qt::Key_Escape);
    EXPECT_TRUE(filtro.GetCancelado());
}

TEST_F(FiltroImoveisDialogoTest, CodigosConsultasEAplicarPeloEnter)
{
    digitar(filtro.EdtCodImovelI, QStringLiteral("10"));
    QTest::keyClick(filtro.EdtCodImovelI, Qt::Key_Tab);
    // Leaving the first code copies it to the end code, which was empty, so typing 10 alone asks
    // for 10 to 10.
    EXPECT_EQ(filtro.EdtCodImovelF->text(), QStringLiteral("10"));
    // Unticks the sale offer, which later appears as IM_OFERTA_LOCACAO = 'S' in the condition.
    clicar(filtro.CBVenda);

    filtro.PageControl1->setCurrentIndex(1);
    digitar(filtro.EdtCodigo[CI::Proprietario], QStringLiteral("1"));
    QTest::keyClick(filtro.EdtCodigo[CI::Proprietario], Qt::Key_Tab);
    EXPECT_EQ(filtro.EdtNome[CI::Proprietario]->text(), QStringLiteral("Dono Um"));
    digitar(filtro.EdtCodigo[CI::Agencia], QStringLiteral("99"));
    // No agency 99 was inserted. The unknown code stays in its box and raises no message, which is
    // why it has to be cleared before applying.
    QTest::keyClick(filtro.EdtCodigo[CI::Agencia], Qt::Key_Tab);
    EXPECT_TRUE(filtro.EdtNome[CI::Agencia]->text().isEmpty()) << "an unknown code leaves the name as it was";

    // Enter in a name box searches its text at once and does not apply.
    QString titulo;
    EscolherNaConsulta(&titulo);
    digitar(filtro.EdtNome[CI::Grupo], QStringLiteral("LUX"));
    QTest::keyClick(filtro.EdtNome[CI::Grupo], Qt::Key_Return);
    EXPECT_EQ(titulo, QStringLiteral("GRUPOS DE IMÓVEIS - Consulta"));
    EXPECT_EQ(filtro.EdtCodigo[CI::Grupo]->text(), QStringLiteral("7"));
    EXPECT_TRUE(filtro.isVisible());
    // Set up anew for the next look-up. No condominium was inserted, so this one opens empty and
    // must leave the code box as it was.
    EscolherNaConsulta(&titulo);
    clicar(filtro.BtnConsulta[CI::Condominio]);
    EXPECT_EQ(titulo, QStringLiteral("CONDOMÍNIOS - Consulta"));
    EXPECT_TRUE(filtro.EdtCodigo[CI::Condominio]->text().isEmpty()) << "no condominium to choose";

    // Otherwise the condition would also ask for agency 99 and differ from the expected text.
    filtro.EdtCodigo[CI::Agencia]->clear();
    // Enter in a code box applies, unlike in the name box above; the dialog closes as accepted and
    // its filter can still be read afterwards.
    QTest::keyClick(filtro.EdtCodigo[CI::Proprietario], Qt::Key_Return);
    EXPECT_EQ(filtro.result(), QDialog::Accepted);
    // The fields of two pages come together in the fixed order of the criteria: codes, offer,
    // owner, group. The description follows the same order.
    EXPECT_EQ(filtro.GetFiltroSQL(),
              QStringLiteral("(IM_CODIGO >= 10 AND IM_CODIGO <= 10) AND IM_OFERTA_LOCACAO = 'S' AND CL_CODIGO = 1 AND "
                             "exists (select 1 from IMOVEISGRUPOS IGF where IGF.IG_IMOVEL = IM.IM_CODIGO and IGF.IG_GRUPO = 7)"));
    EXPECT_EQ(filtro.GetDescricaoFiltro(), QStringLiteral("Código Imóvel maior que 10 e Código Imóvel menor que 10 e Oferta para Locação "
                                                          "e Proprietário igual a 1 e Grupo igual a 7"));
}

namespace filtroimoveisespecial_teste {

// Opens the dialogs the way the registry does, through windows registered by class name, and not
// by building them directly.
class RegistroImoveisFiltroTest : public TelaImoveisTeste
{
protected:
    RegistroImoveisFiltroTest()
        : TelaImoveisTeste({})
    {
        for (const char *sql : Imoveis)
            m.executar(QString::fromUtf8(sql));
        // Property 1 gets two sale changes and one rental change, inserted out of date order. The
        // first has no previous value, and the row of property 2 must not appear in the history of
        // property 1.
        m.executar(QStringLiteral("insert into IMOVEISALTVALOR (IA_IMOVEL, IA_DATA, IA_LOCVENDA, IA_VALORANT, IA_VALORNOVO, IA_USUARIO, "
                                  "IA_MOTIVO) values (1, '2024-01-10', 'V', null, 250000, 'ana', 'Primeira oferta')"));
        m.executar(QStringLiteral("insert into IMOVEISALTVALOR (IA_IMOVEL, IA_DATA, IA_LOCVENDA, IA_VALORANT, IA_VALORNOVO, IA_USUARIO, "
                                  "IA_MOTIVO) values (1, '2024-03-01', 'V', 250000, 1234567.5, 'bia', 'Reforma')"));
        m.executar(QStringLiteral("insert into IMOVEISALTVALOR (IA_IMOVEL, IA_DATA, IA_LOCVENDA, IA_VALORANT, IA_VALORNOVO, IA_USUARIO, "
                                  "IA_MOTIVO) values (1, '2024-02-01', 'L', 1500, 1600, 'ana', 'Mercado')"));
        m.executar(QStringLiteral("insert into IMOVEISALTVALOR (IA_IMOVEL, IA_DATA, IA_LOCVENDA, IA_VALORANT, IA_VALORNOVO, IA_USUARIO, "
                                  "IA_MOTIVO) values (2, '2024-02-01', 'V', 1, 2, 'ana', 'Outro imóvel')"));
        // The functions capture this fixture and are kept in the shared registry, so the
        // registrations may not outlive it. rel is a member and already exists when this body
        // runs.
        RegistrarJanelasRelatoriosImoveis(RegistroJanelas::Principal(), [this] { return &m.dm; }, [this] { return &rel; });
    }
    // Takes the three windows out of the shared registry while rel and m still exist; left there,
    // their functions would point to a destroyed fixture.
    ~RegistroImoveisFiltroTest() override
    {
        for (const char *classe : {"TFrm_FiltroImoveisEspecial", "TFrmImoveisAltValor", "TFrm_FiltroImoveis"})
            RegistroJanelas::Principal().RemoverJanela(QString::fromLatin1(classe));
    }

    TDMReport rel{m.dm};
};

} // namespace filtroimoveisespecial_teste

TEST_F(RegistroImoveisFiltroTest, FiltrarEHistoricoDeValoresNoCadastro)
{
    usar([&](TFrm_Cad_Imoveis &t) {
        // The search makes property 1 the current record, and the buttons tested here must then be
        // enabled.
        t.EdtPesquisa->setText(QStringLiteral("1"));
        t.BtnExecutaPesquisa->click();
        ASSERT_TRUE(t.BtnFiltrarEspecial->isEnabled());
        // Queued before the click because the click opens a modal dialog and does not return until
        // it closes. The timer fires inside the dialog's own event loop, where it is the active
        // modal widget.
        QTimer::singleShot(0, [] {
            auto *filtro = qobject_cast<TFrm_FiltroImoveisEspecial *>(QApplication::activeModalWidget());
            ASSERT_NE(filtro, nullptr);
            filtro->CBVenda->setChecked(false);
            filtro->BtnAplicar->click();
        });
        QTest::mouseClick(t.BtnFiltrarEspecial, Qt::LeftButton);
        // Properties 1 and 2 are the ones offered for rent, so the list goes down to two rows and
        // the label shows the filter's words.
        EXPECT_EQ(t.controle().dados().recordCount(), 2);
        EXPECT_EQ(t.lblFiltro->text(), QStringLiteral("Oferta para Locação"));

        // Searches again so that the windows opened next work on property 1, whose code they show.
        t.EdtPesquisa->setText(QStringLiteral("1"));
        t.BtnExecutaPesquisa->click();
        ASSERT_TRUE(t.BtnHistorico->isEnabled());
        ASSERT_TRUE(t.SpeedButton1->isEnabled());
        // The values are copied out while the window is open and compared after the click returns,
        // since the window may be gone by then.
        QStringList vistos;
        QTimer::singleShot(0, [&vistos] {
            auto *h = qobject_cast<TFrmImoveisAltValor *>(QApplication::activeModalWidget());
            ASSERT_NE(h, nullptr);
            capturar(*h, "historico-valores");
            vistos << h->windowTitle() << h->LblImovel->text();
            vistos << QString::number(h->QrVenda->recordCount()) << QString::number(h->QrLocacao->recordCount());
            // The sales open on the latest change, of 2024-03-01, whose new value 1234567.5 is
            // shown as 1.234.567,50. first() then moves to the one of 2024-01-10, where the null
            // previous value is shown as 0,00.
            vistos << h->QrVenda->field(QStringLiteral("IA_MOTIVO")).asString() << h->QrVenda->field(QStringLiteral("IA_VALORNOVO")).displayText();
            h->QrVenda->first();
            vistos << h->QrVenda->field(QStringLiteral("IA_VALORANT")).displayText();
            QTest::keyClick(h, Qt::Key_Escape);
        });
        QTest::mouseClick(t.BtnHistorico, Qt::LeftButton);
        EXPECT_EQ(vistos, (QStringList{QStringLiteral("Alteração de Valores - Histórico"), QStringLiteral("Imóvel: 0001"), QStringLiteral("2"),
                                       QStringLiteral("1"), QStringLiteral("Reforma"), QStringLiteral("1.234.567,50"),
                                       QStringLiteral("0,00")}));
        // Emptied so that the next comparison sees just what the second window adds.
        vistos.clear();
        QTimer::singleShot(0, [&vistos] {
            auto *h = qobject_cast<TFrmImoveisAltValor *>(QApplication::activeModalWidget());
            ASSERT_NE(h, nullptr);
            // SpeedButton1 opens the same history window; this time the rental side is read, where
            // property 1 has its single change, and the window is closed by its button instead of
            // Escape.
            vistos << h->QrLocacao->field(QStringLiteral("IA_MOTIVO")).asString();
            h->BtnFechar->click();
        });
        QTest::mouseClick(t.SpeedButton1, Qt::LeftButton);
        EXPECT_EQ(vistos, QStringList{QStringLiteral("Mercado")});

        // "&Relação" opens the report filter on this property's sheet.
        ASSERT_TRUE(t.BtnRelacao->isEnabled());
        vistos.clear();
        QTimer::singleShot(0, [&vistos] {
            auto *f = qobject_cast<TFrm_FiltroImoveis *>(QApplication::activeModalWidget());
            ASSERT_NE(f, nullptr);
            // Texts come with the ampersand that marks the shortcut key, so the expected strings
            // carry it too. Equal first and last codes show that the request was narrowed to the
            // current property.
            vistos << f->RGTipo->checkedButton()->text() << f->RGOrdem.at(0)->text() << f->EdtnomeIni->text() << f->EdtnomeFim->text();
            f->BtnFechar->click();
        });
        QTest::mouseClick(t.BtnRelacao, Qt::LeftButton);
        EXPECT_EQ(vistos, (QStringList{QStringLiteral("&Ficha"), QStringLiteral("&Código"), QStringLiteral("1"), QStringLiteral("1")}));
    });
}
