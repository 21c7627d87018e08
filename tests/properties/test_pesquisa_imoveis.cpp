// The offer search window driven by clicks and keys on the embedded
// database: criteria, alternatives, options, cities and districts, the quick
// search, the selected row's banners and actions, and a prospect's list.
#include "prospects/RegrasPropostas.h"
#include "Captura.h"
#include "DataModuloTeste.h"
#include "RegistroPreservado.h"
#include "EsperaModal.h"
#include "GravadorAreaTrabalho.h"
#include "GravadorDialogos.h"
#include "TelaAtiva.h"
#include "common/data/UDMReport.h"
#include "common/data/UDMSearch.h"
#include "common/forms/AmbienteCadastros.h"
#include "common/forms/RegistroJanelas.h"
#include "common/library/DireitosUsuario.h"
#include "common/library/ExecucaoAcoes.h"
#include "platform/data/DataSource.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/DbGrid.h"
#include "common/forms/UCad_Pai.h"
#include "prospects/JanelasInteressados.h"
#include "prospects/JanelasReservas.h"
#include "prospects/UCad_Visitas.h"
#include "prospects/UProposta.h"
#include "properties/JanelasImoveisComplementares.h"
#include "properties/UCad_Imoveis.h"
#include "common/data/UDM_2.h"
#include "properties/photos/UFrmFotos.h"
#include "properties/photos/VideosImovel.h"
#include "properties/search/UFiltroImoveisOferta.h"
#include "properties/search/UPesqImoveis.h"
#include "properties/search/UPublicacao.h"
#include "report_generator/UDesignerRelatorio.h"
#include "report_generator/UGeradorRelatorios.h"
#include "user_reports/DesignerRelatorios.h"
#include "common/reports/URelPai.h"
#include "platform/report/Saidas.h"
#include "LeituraArquivos.h"
#include "properties/search/UPesqImoveisCidade.h"
#include "properties/search/UPesquisaOpcoes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QPointer>
#include <QScopeGuard>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace pesquisa_imoveis_teste {

// Each test gets its own fixture: a data module with the base rows, the search data module and a
// table of user rights. The tests share the five properties made by the constructor, so a changed
// rent, bedroom count or district there moves the expected code lists throughout.
class PesquisaImoveis : public ::testing::Test
{
protected:
    // The rows are chosen so that each criterion splits them: rents 450, 600, 500, 480 and 350,
    // bedrooms 1, 2, 2, 1 and 0, one house ("CR") among apartments, and one property in Londrina's
    // district. "RUA A 10" is a prefix of "RUA A 100", which catches look-ups made by address
    // instead of by code.
    PesquisaImoveis()
    {
        for (const char *sql : {
                 "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (1, 'Curitiba', 'PR')",
                 "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (2, 'Londrina', 'PR')",
                 "insert into BAIRROS (BA_CODIGO, BA_NOME, BA_CIDADE) values (1, 'Centro', 1)",
                 "insert into BAIRROS (BA_CODIGO, BA_NOME, BA_CIDADE) values (3, 'Gleba', 2)",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (1, 'Ana')",
                 "insert into INTERESSADOS (IN_CODIGO, IN_NOME) values (9, 'Carla')",
             })
            m.executar(QString::fromUtf8(sql));
        imovel(1, "AP", "D", 450, 1, 1, "RUA A 10");
        imovel(2, "AP", "D", 600, 2, 1, "RUA A 100");
        imovel(3, "CR", "D", 500, 2, 3, "Rua Gleba 3");
        // The extra columns and values are two parallel lists that both begin with a comma,
        // because they are spliced in behind the last fixed column and the last fixed value.
        imovel(4, "AP", "L", 480, 1, 1, "Rua Aviso 4", ", IM_AVISODESOCUPACAO, IM_ESTADO, IM_ESTADOOCUPANTE",
               ", 'S', 'O', 'João Inquilino'");
        imovel(12, "AP", "D", 350, 0, 1, "Travessa 12");
        // The rights are read from the hash at the moment of each question, so a test can grant or
        // withdraw one while a window is open. A right that was not inserted comes back as an
        // empty string.
        DireitosUsuario::DefinirFonte([this](const QString &c) { return direitos.value(c); });
    }
    // The rights source holds a pointer to this fixture and outlives it, so it is cleared here,
    // before the hash it reads is destroyed.
    ~PesquisaImoveis() override { DireitosUsuario::DefinirFonte({}); }

    // Adds a property offered for rent only, active, not deleted and owned by client 1. The text
    // goes into the statement unescaped, so an address given here must not contain a quote.
    void imovel(int codigo, const char *tipo, const char *status, int aluguel, int quartos, int bairro, const char *endereco,
                const char *colunas = "", const char *valores = "")
    {
        // The arg calls fill the lowest free marker in turn: %1 is the extra columns, %2 the code,
        // %3 and %4 type and status, %5 to %7 rent, bedrooms and district, %8 and %9 the address
        // and the extra values. A reordered call would shift every value behind it.
        m.executar(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_TIPO, IM_STATUS, IM_OFERTA_VENDA, IM_OFERTA_LOCACAO, IM_VALORESPLOCACAO, "
                                  "IM_QUANTQUARTOS, IM_BAIRRO, IM_ENDERECO, IM_PROPIETARIO, IM_ATIVO, IM_EXCLUIDO%1) values (%2, '%3', "
                                  "'%4', 'N', 'S', %5, %6, %7, '%8', 1, 'S', 'N'%9)")
                       .arg(QLatin1String(colunas))
                       .arg(codigo)
                       .arg(QLatin1String(tipo), QLatin1String(status))
                       .arg(aluguel)
                       .arg(quartos)
                       .arg(bairro)
                       .arg(QString::fromUtf8(endereco), QString::fromUtf8(valores)));
    }

    void usar(const std::function<void(TFrmPesquisaImoveis &)> &cenario) { UsarTelaAtiva<TFrmPesquisaImoveis>(cenario, nullptr, m.dm); }

    // The codes the result grid shows, in its order.
    static QString linhas(TFrmPesquisaImoveis &t)
    {
        // Column 0 of the model holds the code, whether or not the grid shows that column. The
        // text passes through toInt so that only the number is compared, and an empty result gives
        // an empty string.
        QStringList codigos;
        for (int linha = 0; linha < t.GridImoveis->model()->rowCount(); ++linha)
            codigos << QString::number(t.GridImoveis->model()->index(linha, 0).data().toString().toInt());
        return codigos.join(u' ');
    }

    static void digitar(QLineEdit *e, const QString &texto)
    {
        // Selecting everything first makes the typed text replace the old one. Real key events are
        // sent because setText does not emit textEdited, so the two ways of filling an edit can
        // differ in what the window does next.
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, texto);
    }

    static void clicarMarca(ds::DbGrid *grade, int linha)
    {
        // visualRect answers in viewport coordinates and the viewport is what receives the mouse
        // in a Qt item view, so both must be used together. The row has to be scrolled into sight
        // for the click to reach it.
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(grade->model()->index(linha, 0)).center());
    }

    static void selecionar(TFrmPesquisaImoveis &t, int codigo)
    {
        // The search moves the result's cursor, not the mouse, and the window reacts to the new
        // current row. A failed ASSERT leaves only this helper, so the calling scenario goes on
        // and its later checks fail as well.
        ASSERT_TRUE(t.Resultado().locate(QStringLiteral("IM_CODIGO"), codigo));
    }

    // The real reservation, visit and proposal windows, for as long as the guard lives.
    auto registrarReservas()
    {
        // The callback reaches the data module through the fixture each time it is asked, so the
        // registration must not outlast the test.
        RegistrarJanelasReservas(RegistroJanelas::Principal(), [this] { return &m.dm; });
        // The caller has to keep the returned guard in a variable. Dropped at once, it would take
        // the windows out of the registry before the first click.
        return qScopeGuard([] {
            for (const char *c : {"TFrm_Cad_Reservas", "TFrm_Cad_Visitas", "TFrm_FiltroReservas", "TFrm_Proposta", "TFrm_PropostaConsulta",
                                  "TFrm_FiltroVisitas", "TFrm_FiltroPropostas"})
                RegistroJanelas::Principal().RemoverJanela(QString::fromLatin1(c));
        });
    }

    RegistroPreservado registro;  // first: put back after the windows are gone
    DataModuloTeste m;
    // Built from the data module above it, hence declared after it and destroyed before it.
    TDMSearch busca{m.dm};
    // Holds "S" or "N" by the name of the right. It may be changed during a scenario, and the next
    // question sees the new value.
    QHash<QString, QString> direitos;
};

} // namespace pesquisa_imoveis_teste
using namespace pesquisa_imoveis_teste;

// Walks one window through a refused search, a search by rent with its two alternatives, and a
// search by bedrooms. The alternative panels are indexed 0 and 1 for the lower and higher value, 2
// and 3 for fewer and more bedrooms.
TEST_F(PesquisaImoveis, AplicarContaEVerAsAlternativas)
{
    GravadorDialogos dialogos;
    usar([&](TFrmPesquisaImoveis &t) {
        // No type: said, and no search.
        dialogos.responder(Dialogos::Ok);
        t.BtnAplicar->click();
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Por favor, selecione o tipo de imóvel que você deseja pesquisar."));
        EXPECT_FALSE(t.Resultado().isActive());

        t.CBTipoTodos->click();
        // Button 1 is renting, so the value range applies to the rent and the result is ordered by
        // it.
        t.RGPara->button(1)->click();
        digitar(t.EdtValorDe, QStringLiteral("0"));
        digitar(t.EdtValorAte, QStringLiteral("500"));
        // The lower edit is emptied again after the typing, to show that applying the search
        // writes the 0 back and then uses it as the lower limit.
        t.EdtValorDe->setText(QString());
        t.BtnAplicar->click();
        EXPECT_EQ(t.EdtValorDe->text(), QStringLiteral("0")) << "an empty edit counts 0";
        // 350, 450, 480 and 500 lie within 0 to 500. Property 2 at 600 is out, and property 3 at
        // exactly 500 is in, so the upper limit is inclusive.
        EXPECT_EQ(linhas(t), QStringLiteral("12 1 4 3")) << "by rent";
        EXPECT_EQ(t.PnlRegistros->text(), QStringLiteral("4 registros encontrados"));
        ASSERT_TRUE(t.GBPesquisaAproximada->isVisible());
        // No bedrooms were asked for, so there is no bedroom alternative to offer.
        EXPECT_FALSE(t.PnlAproximada[2]->isVisible());
        // The lower alternative starts at 500 - 150 = 350 and ends at the searched ceiling. The
        // higher one starts at that ceiling and ends at 500 + 150 = 650.
        EXPECT_EQ(t.LblAproximada[0]->text(), QStringLiteral("Valor de 350,00 a 500,00"));
        EXPECT_EQ(t.LblAproximada[1]->text(), QStringLiteral("Valor de 500,00 a 650,00"));
        // The two are property 3 at 500 and property 2 at 600. A rent equal to the ceiling
        // therefore belongs to the plain search and to the higher alternative alike.
        EXPECT_EQ(t.LblQuantAproximada[1]->text(), QStringLiteral("2"));

        // Runs the higher range in place of the typed one and paints its panel red as the one in
        // use. The edits keep their text, which is why the plain search below returns the first
        // four rows again.
        t.BtnAplicarAproximada[1]->click();
        EXPECT_EQ(linhas(t), QStringLiteral("3 2"));
        EXPECT_EQ(t.PnlAproximada[1]->palette().color(QPalette::Window), QColor(Qt::red));
        EXPECT_EQ(t.LblQuantAproximada[1]->text(), QStringLiteral("2")) << "not recounted";
        t.BtnAplicar->click();
        EXPECT_EQ(linhas(t), QStringLiteral("12 1 4 3")) << "the plain search again";
        EXPECT_NE(t.PnlAproximada[1]->palette().color(QPalette::Window), QColor(Qt::red));

        // Bedrooms "De" carried to an empty "Até".
        digitar(t.EdtQuartosDe, QStringLiteral("2"));
        // A "0" stands for an empty upper limit here. Leaving the lower edit with Tab is what
        // carries the 2 across, so the key press cannot be replaced by setText.
        t.EdtQuartosAte->setText(QStringLiteral("0"));
        QTest::keyClick(t.EdtQuartosDe, Qt::Key_Tab);
        EXPECT_EQ(t.EdtQuartosAte->text(), QStringLiteral("2"));
        // A ceiling of 0 switches the value criterion off: property 2 at 600 comes back into the
        // result below, and the value alternative disappears while the two for bedrooms, 2 - 1 and
        // 2 + 1, take its place.
        t.EdtValorAte->setText(QStringLiteral("0"));
        t.BtnAplicar->click();
        EXPECT_EQ(t.LblAproximada[2]->text(), QStringLiteral("Imóveis de 1 quarto"));
        EXPECT_EQ(t.LblAproximada[3]->text(), QStringLiteral("Imóveis de 3 quartos"));
        EXPECT_FALSE(t.PnlAproximada[0]->isVisible());
        EXPECT_EQ(linhas(t), QStringLiteral("3 2"));
    });
}

// Narrows the same five properties by options, by city and district and by the quick search, in
// one window. Each part has to undo its own criterion before the next, because the type, marks and
// renting choice stay set between searches.
TEST_F(PesquisaImoveis, OpcoesCidadesEPesquisaRapida)
{
    // Only properties 1 and 3 become recent. One is an apartment and the other a house, so the
    // option and the type filter must both hold for the result to be property 1 alone.
    m.executar(QStringLiteral("update IMOVEIS set IM_DATACADASTRO = current_date where IM_CODIGO in (1, 3)"));
    GravadorDialogos dialogos;
    usar([&](TFrmPesquisaImoveis &t) {
        t.RGPara->button(1)->click();
        t.CaixasTipo[0]->click();
        // The default options (new or changed in 30 days) within the apartments.
        EsperaModal<TFrm_PesquisaOpcoes> opcoes([](TFrm_PesquisaOpcoes &o) {
            EXPECT_TRUE(o.CBNovos->isChecked());
            // Ticking CBDestaque takes the tick from CBSite, and its second click removes its own,
            // so CBNovos is left to decide the search.
            o.CBSite->click();
            o.CBDestaque->click();
            EXPECT_FALSE(o.CBSite->isChecked());
            o.CBDestaque->click();
            o.BtnOK->click();
        });
        t.BtnOpcoes->click();
        EXPECT_TRUE(opcoes.executou());
        EXPECT_EQ(linhas(t), QStringLiteral("1")) << "the recent house is another type";
        // The options are kept in an optional that is empty again once their search has run, so a
        // later "Aplicar" does not inherit them.
        EXPECT_FALSE(t.SQLOpcoes.has_value()) << "for one search";
        // Leaving with Escape must store no options either. The following search shows the four
        // apartments in order of rent: 350, 450, 480 and 600.
        EsperaModal<TFrm_PesquisaOpcoes> cancela([](TFrm_PesquisaOpcoes &o) { QTest::keyClick(&o, Qt::Key_Escape); });
        t.BtnOpcoes->click();
        EXPECT_FALSE(t.SQLOpcoes.has_value());
        t.BtnAplicar->click();
        EXPECT_EQ(linhas(t), QStringLiteral("12 1 4 2"));

        // Londrina marked in the picker: its districts only; a mark lives in both grids.
        EsperaModal<TFrmPesqImoveisCidade> picker([](TFrmPesqImoveisCidade &p) {
            // Row 1 is Londrina, the second city, and marking it cuts the district list from two
            // to the one district it has, Gleba. The mark survives leaving by BtnCancelar, as the
            // search below finds only property 3.
            ASSERT_EQ(p.GridCidades->model()->rowCount(), 2);
            clicarMarca(p.GridCidades, 1);
            EXPECT_EQ(p.GridBairros->model()->rowCount(), 1);
            p.BtnCancelar->click();
        });
        t.BtnCidadeBairro->click();
        EXPECT_TRUE(picker.executou());
        t.CBTipoTodos->click();
        t.BtnAplicar->click();
        EXPECT_EQ(linhas(t), QStringLiteral("3"));
        // Gleba is marked on top of its own city, so the result stays property 3. Marks of the two
        // grids narrow together here and do not widen the search.
        clicarMarca(t.GridBairros, 0);
        t.BtnAplicar->click();
        EXPECT_EQ(linhas(t), QStringLiteral("3"));
        // The check column's title clears the marks.
        for (ds::DbGrid *g : {t.GridCidades, t.GridBairros})
            QTest::mouseClick(g->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(g->columnViewportPosition(0) + 3, 5));
        // With both grids cleared the place no longer counts, and the five properties return by
        // rent: 350, 450, 480, 500 and 600.
        t.BtnAplicar->click();
        EXPECT_EQ(linhas(t), QStringLiteral("12 1 4 3 2"));

        // Quick search by code or board number, then by text with a quote.
        digitar(t.EdtPesquisa, QStringLiteral("12"));
        QTest::keyClick(t.EdtPesquisa, Qt::Key_Return);
        EXPECT_EQ(linhas(t), QStringLiteral("12"));
        EXPECT_EQ(t.PnlRegistros->text(), QStringLiteral("1 registros encontrados"));
        // The quote is part of the searched text. It matches no address, and the check for dialogs
        // at the end shows that it raised no error message.
        digitar(t.EdtPesquisa, QStringLiteral("rua a 10'"));
        QTest::keyClick(t.EdtPesquisa, Qt::Key_Return);
        EXPECT_EQ(linhas(t), QString());
        EXPECT_EQ(t.PnlRegistros->text(), QStringLiteral("nenhum registro encontrado"));
        // The search ignores case and accepts the text inside a longer address, so both "RUA A 10"
        // and "RUA A 100" are found, again by rent.
        digitar(t.EdtPesquisa, QStringLiteral("rua a 10"));
        t.BtnExecutaPesquisa->click();
        EXPECT_EQ(linhas(t), QStringLiteral("1 2"));
    });
    // None of the searches above, the one with the quote included, may have shown a message.
    EXPECT_TRUE(dialogos.textos().isEmpty()) << dialogos.textos().join(u'|').toStdString();
}

// Follows the window's reaction to a change of row, then its two action buttons. The executor is
// replaced by one that writes down the action names, so no registry window is opened.
TEST_F(PesquisaImoveis, LinhaSelecionadaFaixasEAcoes)
{
    QStringList acoes;
    ExecucaoAcoes::DefinirExecutor([&acoes](const QString &acao, bool) { acoes << acao; });
    const auto semExecutor = qScopeGuard([] { ExecucaoAcoes::DefinirExecutor({}); });
    // A factory that makes nothing is enough here. The registered name is what enables the
    // reservation button, while the visit registry is left out so that its button stays visible
    // but disabled.
    RegistroJanelas::Principal().RegistrarJanela(QStringLiteral("TFrm_Cad_Reservas"), [](QWidget *) -> QWidget * { return nullptr; });
    const auto semReservas = qScopeGuard([] { RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_Cad_Reservas")); });
    // The right is refused before the window opens, and the double click below must then open
    // nothing.
    direitos.insert(QStringLiteral("US_CADIMOVEIS"), QStringLiteral("N"));
    GravadorDialogos dialogos;
    usar([&](TFrmPesquisaImoveis &t) {
        t.CBTipoTodos->click();
        t.BtnAplicar->click();
        // Property 4 carries the vacating notice, the state "O" and an occupant, which fill both
        // banners. Property 1 has none of these and must hide them again, so nothing of the
        // previous row may linger.
        selecionar(t, 4);
        EXPECT_TRUE(t.PnlAvisoDesocupacao->isVisible());
        EXPECT_EQ(t.PnlAvisoDesocupacao->text(), QStringLiteral("Imóvel LOCADO com Aviso de Desocupação"));
        ASSERT_TRUE(t.PnlEstado->isVisible());
        EXPECT_EQ(t.LblEstado->text(), QStringLiteral("Imóvel Ocupado (Extra Imobiliária)"));
        EXPECT_EQ(t.LblOcupante->text(), QStringLiteral("Ocupante: João Inquilino"));
        selecionar(t, 1);
        EXPECT_FALSE(t.PnlEstado->isVisible());
        EXPECT_FALSE(t.PnlAvisoDesocupacao->isVisible());

        // No registry for a user without its right.
        QTest::mouseDClick(t.GridImoveis->viewport(), Qt::LeftButton, {},
                           t.GridImoveis->visualRect(t.GridImoveis->model()->index(0, 0)).center());
        EXPECT_FALSE(t.pnBuscandoRegistros->isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

        // "Visitar" waits for its registry; "Reservar" asks, closes the search and runs the registry.
        EXPECT_TRUE(t.BtnCadVisita->isVisible());
        EXPECT_FALSE(t.BtnCadVisita->isEnabled());
        // Refused first: the window must stay open. Only the second click, answered with yes,
        // closes it and passes the action on.
        dialogos.responder(Dialogos::Nao);
        t.BtnCadReserva->click();
        EXPECT_TRUE(t.isVisible());
        dialogos.responder(Dialogos::Sim);
        t.BtnCadReserva->click();
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Deseja realmente efetuar reserva deste imóvel?"));
        EXPECT_FALSE(t.isVisible());
    });
    // Comparing the whole list also proves that the refused click ran no action.
    EXPECT_EQ(acoes, QStringList{QStringLiteral("Cad_Reservas")});
}

// A double click shows the property in a registry of its own, over the same
// list as the registry window already open: that one keeps its query, bound
// values, filter, row and tab, with or without a quick search of its own.
TEST_F(PesquisaImoveis, DuploCliqueDeixaOCadastroAbertoComoEstava)
{
    TDM_2 dm2{m.dm};
    // The double click takes its window from this registration, so it is a second real instance
    // beside the one created below, both working on the fixture's data module.
    RegistroJanelas::Principal().RegistrarJanela(QStringLiteral("TFrm_Cad_Imoveis"),
                                                 [this](QWidget *) -> QWidget * { return new TFrm_Cad_Imoveis(nullptr, m.dm); });
    const auto remover = qScopeGuard([] { RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_Cad_Imoveis")); });
    direitos.insert(QStringLiteral("US_CADIMOVEIS"), QStringLiteral("S"));
    for (int codigo : {1, 2})
        m.executar(QStringLiteral("insert into DADAPTOS (DA_IMOVEL) values (%1)").arg(codigo));
    GravadorDialogos dialogos;
    // The first pass leaves the open registry with a quick search for "2", the second with an
    // empty one, so the list is preserved from two different starting queries.
    for (const QString &pesquisa : {QStringLiteral("2"), QString()}) {
        SCOPED_TRACE(pesquisa.toStdString());
        QPointer<TFrm_Cad_Imoveis> baixo = new TFrm_Cad_Imoveis(nullptr, m.dm);
        // Declared after the pointer so that it runs first. The window is closed, then deleted,
        // and deleting through the QPointer is harmless should it already be gone.
        const auto fechar = qScopeGuard([&baixo] {
            baixo->close();
            delete baixo.data();
        });
        // Closing must not destroy the window, because the guard deletes it itself.
        baixo->setAttribute(Qt::WA_DeleteOnClose, false);
        baixo->show();
        baixo->EdtPesquisa->setText(pesquisa);
        baixo->BtnExecutaPesquisa->click();
        // This is the shared list, held by reference: what the second registry does to it while
        // open can be seen from here afterwards.
        Cadeia &lista = m.dm.cds_imoveis;
        ASSERT_TRUE(lista.isActive());
        ASSERT_TRUE(lista.locate(QStringLiteral("IM_CODIGO"), 2));
        baixo->PageControl1->setCurrentWidget(baixo->TSCadastro);
        // Turns the bound parameters into "name=value" texts, so that names, values and their
        // order can be compared in one step before and after.
        const auto valoresLigados = [&lista] {
            QStringList valores;
            for (const QString &nome : lista.dst().paramNames())
                valores << nome + u'=' + lista.dst().param(nome).toString();
            return valores;
        };
        // Everything the double click could disturb is noted first: the statement, its values, the
        // filter label and the row count. The dialogs are cleared last, so the later check sees
        // only those raised by the double click.
        const QString texto = lista.dst().sql();
        const QStringList valores = valoresLigados();
        const QString filtro = baixo->lblFiltro->text();
        const int quantos = lista.recordCount();
        dialogos.limpar();

        usar([&](TFrmPesquisaImoveis &t) {
            t.CBTipoTodos->click();
            t.BtnAplicar->click();
            selecionar(t, 2);
            // The second registry must open on the row chosen in the search. It is closed from
            // inside because the double click waits for it.
            EsperaModal<TFrm_Cad_Imoveis> registro([](TFrm_Cad_Imoveis &r) {
                EXPECT_EQ(r.controle().dados().field(QStringLiteral("IM_CODIGO")).asInteger(), 2);
                r.close();
            });
            // A hidden column has an empty rectangle and cannot be clicked, so the first visible
            // one is looked for.
            int coluna = 0;
            while (coluna < t.GridImoveis->model()->columnCount() && t.GridImoveis->isColumnHidden(coluna))
                ++coluna;
            // recNo counts from 1 and the model's rows from 0, hence the subtraction. Using the
            // current record finds the row whatever the order of the result.
            const QRect celula = t.GridImoveis->visualRect(t.GridImoveis->model()->index(t.Resultado().recNo() - 1, coluna));
            ASSERT_FALSE(celula.isEmpty()) << "the row shows";
            // A Qt item view takes a double click only on the cell that was pressed before, so a
            // single click comes first.
            QTest::mouseClick(t.GridImoveis->viewport(), Qt::LeftButton, {}, celula.center());
            QTest::mouseDClick(t.GridImoveis->viewport(), Qt::LeftButton, {}, celula.center());
            EXPECT_TRUE(registro.executou());
        });

        EXPECT_EQ(dialogos.textos(), QStringList{});
        // The list must be open, on the same row, with the same statement, values and count as
        // before. The window below must also be still browsing, on the tab it was left on.
        ASSERT_TRUE(lista.isActive());
        EXPECT_EQ(lista.field(QStringLiteral("IM_CODIGO")).asInteger(), 2);
        EXPECT_EQ(lista.recordCount(), quantos);
        EXPECT_EQ(lista.dst().sql(), texto);
        EXPECT_EQ(valoresLigados(), valores);
        EXPECT_EQ(baixo->lblFiltro->text(), filtro);
        EXPECT_EQ(baixo->StsBr0->text(), QStringLiteral("Consultando"));
        EXPECT_EQ(baixo->PageControl1->currentWidget(), baixo->TSCadastro);
    }
}

// The prospect registry's "Selecionar Imóveis" hands the wishes over: the
// search runs at once and the chosen properties go to the prospect's list.
TEST_F(PesquisaImoveis, InteresseDoInteressado)
{
    // This registers the real search window under its class name, which is how the call at the end
    // finds it.
    RegistrarJanelasImoveisComplementares(RegistroJanelas::Principal(), [this] { return &m.dm; });
    const auto remover = qScopeGuard([] {
        for (const char *classe : {"TFrm_Grupos_Imoveis", "TFrm_Arq_Imoveis", "TFrm_IntegracaoSiteTodos", "TFrmPesquisaImoveis"})
            RegistroJanelas::Principal().RemoverJanela(QString::fromLatin1(classe));
    });
    GravadorDialogos dialogos;
    // Set from within the window. Without it a window that never opened would leave the
    // expectations inside the callback unrun and unnoticed.
    bool mostrada = false;
    EsperaModal<TFrmPesquisaImoveis> espera([&](TFrmPesquisaImoveis &t) {
        mostrada = true;
        EXPECT_TRUE(t.CaixasTipo[0]->isChecked());
        EXPECT_FALSE(t.CaixasTipo[2]->isChecked());
        // The single "quartos" value sets both ends of the range. With apartments, one bedroom and
        // at most 500, only property 1 at 450 and property 4 at 480 remain. Property 12 is cheap
        // enough but has no bedroom.
        EXPECT_EQ(t.EdtQuartosDe->text() + u'-' + t.EdtQuartosAte->text(), QStringLiteral("1-1"));
        EXPECT_EQ(t.EdtValorAte->text(), QStringLiteral("500"));
        EXPECT_EQ(linhas(t), QStringLiteral("1 4"));
        EXPECT_TRUE(t.PnlInteressado->isVisible());
        EXPECT_EQ(t.LblInteressado->text(), QStringLiteral("Carla (9)"));
        selecionar(t, 4);
        t.BtnAdicionaImovel->click();
        // Property 4 is already in the list from the button just clicked, so the menu action must
        // refuse it with a message. Both ways of adding share that rule, and the list grows to two
        // only with property 1.
        dialogos.responder(Dialogos::Ok);
        t.AdicionarListaInteresse->trigger();
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Imóvel já adicionado para este interessado!"));
        selecionar(t, 1);
        t.BtnAdicionaImovel->click();
        EXPECT_EQ(t.DBGrid1->model()->rowCount(), 2);
        EXPECT_TRUE(t.BtnExcluiImovel->isEnabled());
        // A row of the list is found in the result.
        const QPoint segunda = t.DBGrid1->visualRect(t.DBGrid1->model()->index(1, 0)).center();
        QTest::mouseClick(t.DBGrid1->viewport(), Qt::LeftButton, {}, segunda);
        QTest::mouseDClick(t.DBGrid1->viewport(), Qt::LeftButton, {}, segunda);
        EXPECT_EQ(t.Resultado().field(QStringLiteral("IM_CODIGO")).asInteger(),
                  m.dm.cds_interessadoimoveis.field(QStringLiteral("II_IMOVEL")).asInteger());
        // Removes the list's current row and leaves one, which the last check of the test looks
        // for in the table.
        t.BtnExcluiImovel->click();
        EXPECT_EQ(t.DBGrid1->model()->rowCount(), 1);
        // The window is left by reject, yet the opening call below must still return true: its
        // answer tells that the window was opened, not that a choice was confirmed.
        t.reject();
    });
    // The wishes travel by property name: "para" 1 is renting, the null "valorDe" leaves the lower
    // value open, and "interessado" with its name fills the prospect's panel.
    EXPECT_TRUE(AbrirJanelaComPropriedades(nullptr, QStringLiteral("TFrmPesquisaImoveis"),
                                           {{QStringLiteral("tipos"), QStringList{QStringLiteral("AP")}},
                                            {QStringLiteral("para"), 1},
                                            {QStringLiteral("quartos"), QStringLiteral("1")},
                                            {QStringLiteral("valorDe"), QVariant()},
                                            {QStringLiteral("valorAte"), 500},
                                            {QStringLiteral("interessado"), QStringLiteral("9")},
                                            {QStringLiteral("nomeInteressado"), QStringLiteral("Carla")}}));
    EXPECT_TRUE(mostrada);
    // LIST joins the codes with commas. One single-digit code gives a text of length 1, while two,
    // such as "4,1", would give 3, so the length proves that one row is left.
    EXPECT_EQ(m.ler(QStringLiteral("select list(II_IMOVEL) from INTERESSADOIMOVEIS where II_INTERESSADO = 9")).toString().size(), 1);
}

TEST_F(PesquisaImoveis, FaixaAbasMapaEFotosDoImovelSelecionado)
{
    // Property 2 gets the rows that count and property 1 those that do not: a reservation of
    // status "C" and a deleted proposal. Proposal 80 expired five days ago, but its
    // counter-proposal runs five more days, and that is enough to keep it active.
    for (const char *sql : {
             "insert into RESERVAS (RE_CODIGO, RE_IMOVEL, RE_STATUS) values (70, 2, 'A')",
             "insert into RESERVAS (RE_CODIGO, RE_IMOVEL, RE_STATUS) values (71, 1, 'C')",
             "insert into IMOVELPROPOSTAS (IR_CODIGO, IR_IMOVEL, IR_VALIDADEPROPOSTADATA, IR_VALIDADECONTRAPROPOSTADATA) "
             "values (80, 2, current_date - 5, current_date + 5)",
             "insert into IMOVELPROPOSTAS (IR_CODIGO, IR_IMOVEL, IR_EXCLUIDO, IR_VALIDADEPROPOSTADATA) values (81, 1, 'S', current_date + 5)",
             "insert into IMOVEISVIDEOS (IV_CODIGO, IV_IMOVEL, IV_VIDEO) values (1, 2, 'casa.mp4')",
         })
        m.executar(QString::fromUtf8(sql));
    // An empty file will do, since it is only handed to the recorded desktop and not played.
    QDir().mkpath(PastaVideos());
    QFile video(QDir(PastaVideos()).filePath(QStringLiteral("casa.mp4")));
    ASSERT_TRUE(video.open(QIODevice::WriteOnly));
    video.close();
    GravadorDialogos dialogos;
    GravadorAreaTrabalho desktop;
    usar([&](TFrmPesquisaImoveis &t) {
        t.CBTipoTodos->click();
        t.BtnAplicar->click();

        // The strip: an active reservation and a proposal whose counter-proposal still holds.
        selecionar(t, 2);
        // The look-ups run on this click and not on selecting the row. The button hides itself
        // once the strip is filled, and returns when another row is selected.
        t.btnConsultaReservaVisitaProposta->click();
        EXPECT_FALSE(t.btnConsultaReservaVisitaProposta->isVisible());
        EXPECT_EQ(t.LblReserva->text(), QStringLiteral("IMÓVEL RESERVADO - Reserva Número: 70"));
        EXPECT_TRUE(t.SpeedButton1->isVisible()) << "another reservation, beside the one found";
        EXPECT_EQ(t.LblVisita->text(), QStringLiteral("SEM VISITAS"));
        EXPECT_FALSE(t.SpeedButton2->isVisible());
        EXPECT_EQ(t.LblProposta->text(), QStringLiteral("COM PROPOSTA ATIVA - Proposta Número: 80"));
        selecionar(t, 1);
        EXPECT_TRUE(t.btnConsultaReservaVisitaProposta->isVisible()) << "shown again for another row";
        t.btnConsultaReservaVisitaProposta->click();
        // Reservation 71 and proposal 81 exist for this property, but neither is active, so the
        // strip reports none.
        EXPECT_EQ(t.LblReserva->text(), QStringLiteral("SEM RESERVAS"));
        EXPECT_EQ(t.LblProposta->text(), QStringLiteral("SEM PROPOSTAS"));

        // Details of "RUA A 10" by its code, not "RUA A 100" that contains its address.
        t.PageControl1->setCurrentWidget(t.TSDetalhes);
        EXPECT_EQ(t.cds_detalhes->field(QStringLiteral("IM_CODIGO")).asInteger(), 1);
        EXPECT_EQ(t.cds_detalhes->field(QStringLiteral("IM_ENDERECO")).asString(), QStringLiteral("RUA A 10"));
        // The owner stays covered until "Exibir", and again for the next row.
        t.pageControl2->setCurrentWidget(t.TSGeral);
        // Lets the pending layout run, so that the geometries compared below are the final ones
        // and not those from before the tab was shown.
        QCoreApplication::processEvents();
        ASSERT_TRUE(t.PnlProprietario->isVisible());
        EXPECT_TRUE(t.PnlProprietario->geometry().contains(t.EdtPropietario->geometry()));
        EXPECT_TRUE(t.PnlProprietario->geometry().contains(t.DBEdit1->geometry()));
        t.BitBtn1->click();
        EXPECT_FALSE(t.PnlProprietario->isVisible());
        EXPECT_EQ(t.EdtPropietario->text(), QStringLiteral("Ana"));
        // The details tab is left and entered again so that it is filled for the new row. The
        // owner revealed for property 1 must be covered again for property 2.
        t.PageControl1->setCurrentIndex(0);
        selecionar(t, 2);
        t.PageControl1->setCurrentWidget(t.TSDetalhes);
        EXPECT_TRUE(t.PnlProprietario->isVisible());
        t.BitBtn1->click();
        // The same row this time: leaving the tab is enough to cover the owner again, and so is
        // switching between the inner tabs below.
        t.PageControl1->setCurrentIndex(0);
        t.PageControl1->setCurrentWidget(t.TSDetalhes);
        EXPECT_TRUE(t.PnlProprietario->isVisible()) << "every showing";
        t.BitBtn1->click();
        t.pageControl2->setCurrentWidget(t.TSValores);
        t.pageControl2->setCurrentWidget(t.TSGeral);
        EXPECT_TRUE(t.PnlProprietario->isVisible()) << "back on \"Dados Gerais\"";
        t.PageControl1->setCurrentIndex(0);
        selecionar(t, 1);

        // No video: said, and back on "Seleção"; a video is handed to the desktop.
        t.PageControl1->setCurrentIndex(0);
        // Property 1 has no video, so entering the tab raises the message at once. The answer has
        // to be waiting before the tab is changed.
        dialogos.responder(Dialogos::Ok);
        t.PageControl1->setCurrentWidget(t.TabSheet7);
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Desculpe, imóvel sem nenhum vídeo para ser exibido."));
        EXPECT_EQ(t.PageControl1->currentIndex(), 0);
        selecionar(t, 2);
        t.PageControl1->setCurrentWidget(t.TabSheet7);
        ASSERT_EQ(t.PageControl1->currentWidget(), t.TabSheet7);
        // The point of the first video's cell. Within this scenario the name hides the file object
        // of the same name outside.
        const QPoint video = t.GridVideo->visualRect(t.GridVideo->model()->index(0, 0)).center();
        QTest::mouseClick(t.GridVideo->viewport(), Qt::LeftButton, {}, video);
        QTest::mouseDClick(t.GridVideo->viewport(), Qt::LeftButton, {}, video);
        t.PageControl1->setCurrentIndex(0);

        // The map of the address.
        t.BtnMapas->click();
        // The video was opened before the map, so it is the first recorded address and the map the
        // last. The map's is decoded before comparing, because the spaces of "RUA A 100" are
        // encoded in it.
        ASSERT_FALSE(desktop.abertos.isEmpty());
        EXPECT_TRUE(desktop.abertos.first().toString().endsWith(QStringLiteral("casa.mp4")));
        EXPECT_TRUE(QUrl::fromPercentEncoding(desktop.abertos.last().toEncoded()).contains(QStringLiteral("RUA A 100")));

        // The photo catalogue opens the one viewer.
        EsperaModal<TFrmFotos> viewer([](TFrmFotos &d) { d.reject(); });
        t.LblFotoLink->click();
        EXPECT_TRUE(viewer.executou());
        EXPECT_FALSE(t.pnBuscandoRegistros->isVisible());
    });
}

TEST_F(PesquisaImoveis, RelatorioDeOfertasPorTipo)
{
    // Gives four purposes for the five properties: 2 commercial, 3 leisure, 4 none, and 1 and 12
    // residential. The two-column report groups by them, one page each.
    m.executar(QStringLiteral("update IMOVEIS set IM_FINALIDADE = case IM_CODIGO when 2 then 'C' when 3 then 'L' when 4 then null else 'R' end"));
    QTemporaryDir pasta;
    QStringList pdfs;
    QList<bool> previas;
    const auto antes = TFrm_FiltroImoveisOferta::Emissao();
    // The hook replaces the output step: each report is still generated in full, but saved as a
    // numbered PDF, with a note of whether a preview or a print was asked for. It is shared by the
    // class, so the former one is put back at the end.
    TFrm_FiltroImoveisOferta::Emissao() = [&](TFrm_RelPaiSimples &r, bool visualizar, QWidget *) {
        pdfs << pasta.filePath(QStringLiteral("r%1.pdf").arg(pdfs.size()));
        ASSERT_TRUE(rel::SalvarPdf(r.Gerar(), pdfs.last()));
        previas << visualizar;
    };
    const auto volta = qScopeGuard([&] { TFrm_FiltroImoveisOferta::Emissao() = antes; });
    GravadorDialogos dialogos;
    usar([&](TFrmPesquisaImoveis &t) {
        // Without a search there is nothing to list, so the button waits for the first result.
        EXPECT_FALSE(t.BtnRelacao->isEnabled());
        t.CBTipoTodos->click();
        t.RGPara->button(1)->click();
        t.BtnAplicar->click();
        ASSERT_TRUE(t.BtnRelacao->isEnabled());
        EsperaModal<TFrm_FiltroImoveisOferta> relatorio([&](TFrm_FiltroImoveisOferta &f) {
            EXPECT_TRUE(f.RGTipo->button(TFrm_FiltroImoveisOferta::Normal)->isChecked());
            EXPECT_FALSE(f.RGTipo->button(TFrm_FiltroImoveisOferta::Ficha)->isEnabled()) << "no report module";
            // Three reports come out, in this order: the simplified one previewed, the two-column
            // one printed under its own title, and the normal one previewed. The fourth type only
            // shows a message, which is why three files are expected below.
            f.RGTipo->button(TFrm_FiltroImoveisOferta::Simplificado)->click();
            f.BtnVisualizar->click();
            f.EdtNomeRel->setText(QStringLiteral("Ofertas de Dezembro"));
            f.RGTipo->button(TFrm_FiltroImoveisOferta::DuasColunas8)->click();
            f.BtnImprimir->click();
            f.RGTipo->button(TFrm_FiltroImoveisOferta::Normal)->click();
            f.BtnVisualizar->click();
            dialogos.responder(Dialogos::Ok);
            f.RGTipo->button(TFrm_FiltroImoveisOferta::Consulta)->click();
            f.BtnImprimir->click();
            QTest::keyClick(&f, Qt::Key_Escape);
        });
        t.BtnRelacao->click();
        EXPECT_TRUE(relatorio.executou());
        // The two-column report leaves the result ordered by code, where the search had ordered it
        // by rent. The reports made after it and the grid see that new order.
        EXPECT_EQ(linhas(t), QStringLiteral("1 2 3 4 12")) << "by code after a two-column report";
    });
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Este Relatório não está disponível."));
    ASSERT_EQ(pdfs.size(), 3);
    EXPECT_EQ(previas, (QList<bool>{true, false, true}));
    const QString simples = leitura::TextoPdf(pdfs.at(0));
    EXPECT_TRUE(simples.contains(QStringLiteral("Valor Locação")));
    EXPECT_FALSE(simples.contains(QStringLiteral("Valor Venda"))) << "renting: the rents alone";
    // Two columns: a page per purpose, the empty purpose first.
    const QStringList titulos = {QStringLiteral("Finalidade:"), QStringLiteral("Finalidade: Comercial"), QStringLiteral("Finalidade: Lazer"),
                                 QStringLiteral("Finalidade: Residencial")};
    // The empty purpose sorts first, followed by the names in alphabetical order. Each page must
    // repeat the offer type and the typed title.
    for (int pagina = 1; pagina <= 4; ++pagina) {
        const QString texto = leitura::TextoPdf(pdfs.at(1), pagina);
        EXPECT_TRUE(texto.contains(titulos.at(pagina - 1))) << pagina << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("Imóveis para Locação")));
        EXPECT_TRUE(texto.contains(QStringLiteral("Ofertas de Dezembro")));
    }
    // Page 4 holds properties 1 and 12, side by side on one line. It is also the last page and so
    // carries the total: 5 properties, although the report has fewer lines. The word boundary in
    // the pattern keeps a 50 from passing as 5.
    const QString residencial = leitura::TextoPdf(pdfs.at(1), 4);
    EXPECT_TRUE(residencial.contains(QStringLiteral("RUA A 10")) && residencial.contains(QStringLiteral("Travessa 12")))
        << "two properties on one line";
    EXPECT_FALSE(residencial.contains(QStringLiteral("Venda:")));
    // Properties counted, not lines; a line with one property leaves its right half blank.
    EXPECT_TRUE(residencial.contains(QRegularExpression(QStringLiteral("Total de registros:\\s+5\\b")))) << residencial.toStdString();
    // Page 2 has property 2 alone. Its labels must appear once, so the empty right half prints no
    // captions, against twice on the page with two properties.
    const QString sozinho = leitura::TextoPdf(pdfs.at(1), 2);
    EXPECT_EQ(sozinho.count(QStringLiteral("Dorm.:")), 1) << sozinho.toStdString();
    EXPECT_EQ(sozinho.count(QStringLiteral("Locação:")), 1) << sozinho.toStdString();
    EXPECT_EQ(residencial.count(QStringLiteral("Dorm.:")), 2);
    EXPECT_TRUE(leitura::TextoPdf(pdfs.at(2)).contains(QStringLiteral("Fone (Res/Com/Cel)")));
}

// "&Ficha": the selected property's sheet for a client, read through the
// report module's property query, which is given back as it was.
TEST_F(PesquisaImoveis, FichaDoImovelSelecionado)
{
    // Every property gets the observation, so its absence from the sheets below comes from the
    // report and not from missing data.
    m.executar(QStringLiteral("update IMOVEIS set IM_OBSERVACAO = 'Chave com o porteiro'"));
    // Creating this module is what enables the "Ficha" choice, which the test before this one
    // finds disabled.
    TDMReport relatorios{m.dm};
    SqlQuery &consulta = relatorios.cds_imoveisrel.dst();
    // The original statement is kept to check after each sheet that the report has put it back.
    const QString texto = consulta.sql();
    QTemporaryDir pasta;
    QStringList pdfs;
    QList<bool> previas;
    const auto antes = TFrm_FiltroImoveisOferta::Emissao();
    TFrm_FiltroImoveisOferta::Emissao() = [&](TFrm_RelPaiSimples &r, bool visualizar, QWidget *) {
        pdfs << pasta.filePath(QStringLiteral("f%1.pdf").arg(pdfs.size()));
        ASSERT_TRUE(rel::SalvarPdf(r.Gerar(), pdfs.last()));
        previas << visualizar;
    };
    const auto volta = qScopeGuard([&] { TFrm_FiltroImoveisOferta::Emissao() = antes; });
    usar([&](TFrmPesquisaImoveis &t) {
        t.CBTipoTodos->click();
        t.BtnAplicar->click();
        // "RUA A 10" is a prefix of the address of the property beside it.
        for (const int codigo : {1, 2}) {
            selecionar(t, codigo);
            EsperaModal<TFrm_FiltroImoveisOferta> relatorio([&](TFrm_FiltroImoveisOferta &f) {
                ASSERT_TRUE(f.RGTipo->button(TFrm_FiltroImoveisOferta::Ficha)->isEnabled());
                f.RGTipo->button(TFrm_FiltroImoveisOferta::Ficha)->click();
                (codigo == 1 ? f.BtnVisualizar : f.BtnImprimir)->click();
                QTest::keyClick(&f, Qt::Key_Escape);
            });
            t.BtnRelacao->click();
            EXPECT_TRUE(relatorio.executou());
            // Printing must leave no trace: the result stays on the selected row, the borrowed
            // query has its own text again and its data set is closed.
            EXPECT_EQ(t.Resultado().field(QStringLiteral("IM_CODIGO")).asInteger(), codigo) << "the selected row stays";
            EXPECT_EQ(consulta.sql(), texto) << "the report module's query given back";
            EXPECT_FALSE(relatorios.cds_imoveisrel.isActive());
        }
    });
    ASSERT_EQ(pdfs.size(), 2);
    EXPECT_EQ(previas, (QList<bool>{true, false}));
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(leitura::PaginasPdf(pdfs.at(i)), 1) << "the selected property alone";
        const QString ficha = leitura::TextoPdf(pdfs.at(i));
        EXPECT_TRUE(ficha.contains(QStringLiteral("Ficha do Imóvel")));
        // "RUA A 10" is contained in "RUA A 100", so finding the shorter address proves nothing
        // alone. The longer one must be missing from the first sheet and present in the second.
        EXPECT_EQ(ficha.contains(QStringLiteral("RUA A 100")), i == 1);
        EXPECT_TRUE(ficha.contains(QStringLiteral("RUA A 10")));
        EXPECT_FALSE(ficha.contains(QStringLiteral("Travessa 12")));
        EXPECT_FALSE(ficha.contains(QStringLiteral("Chave com o porteiro"))) << "a client's copy: no observations";
        EXPECT_FALSE(ficha.contains(QStringLiteral("Data Cadastro:"))) << "nor the internal data";
    }
}

// The visit registry registered: "Consultar visita" opens the property's
// active visit; "Visitar" and "Reservar" begin a record of the selected
// property in their real registries, shown.
TEST_F(PesquisaImoveis, VisitarEConsultarVisitaPeloRegistro)
{
    // Kept until the end of the test, so the same registrations serve the first scenario and the
    // four cases after it.
    const auto semRegistro = registrarReservas();
    // Only property 12 has an active visit. Property 1 is looked up first to show the strip
    // without one.
    m.executar(QStringLiteral("insert into VISITAS (VS_CODIGO, VS_IMOVEL, VS_STATUS, VS_NOME) values (5, 12, 'A', 'BETO')"));
    GravadorDialogos dialogos;
    usar([&](TFrmPesquisaImoveis &t) {
        t.CBTipoTodos->click();
        t.BtnAplicar->click();
        selecionar(t, 1);
        t.btnConsultaReservaVisitaProposta->click();
        EXPECT_EQ(t.LblVisita->text(), QStringLiteral("SEM VISITAS"));
        EXPECT_FALSE(t.BtnVisita->isVisible());
        selecionar(t, 12);
        t.btnConsultaReservaVisitaProposta->click();
        EXPECT_EQ(t.LblVisita->text(), QStringLiteral("IMÓVEL EM VISITA - Visita Número: 5"));
        ASSERT_TRUE(t.BtnVisita->isVisible());
        ASSERT_TRUE(t.BtnVisita->isEnabled());
        EXPECT_FALSE(t.BtnProposta->isVisible()) << "no proposal";
        // The consultation opens the real visit registry as a modal window on the property of the
        // selected row, and is closed from here.
        EsperaModal<TFrm_Cad_Visitas> consulta([&](TFrm_Cad_Visitas &v) {
            EXPECT_EQ(v.DtSrc->dataSet()->field(QStringLiteral("VS_IMOVEL")).asInteger(), 12);
            v.close();
        });
        t.BtnVisita->click();
        EXPECT_TRUE(consulta.executou());
        // "Efetuar outra visita" beside it; none for a user without the right.
        EXPECT_TRUE(t.SpeedButton2->isVisible());
        EXPECT_FALSE(t.SpeedButton1->isVisible()) << "no active reservation";
        // The right is withdrawn while the window is open. The same row stays selected, so the
        // look-up button is shown by hand and clicked to run the look-ups again: the existing
        // visit can still be consulted, but another one is not offered.
        direitos.insert(QStringLiteral("US_CADVISITAS"), QStringLiteral("N"));
        t.btnConsultaReservaVisitaProposta->show();
        t.btnConsultaReservaVisitaProposta->click();
        EXPECT_TRUE(t.BtnVisita->isVisible());
        EXPECT_FALSE(t.SpeedButton2->isVisible());
        direitos.remove(QStringLiteral("US_CADVISITAS"));
    });
    // Added only now, because the scenario above needs property 12 without an active reservation
    // and the "SpeedButton1" case below needs it with one.
    m.executar(QStringLiteral("insert into RESERVAS (RE_CODIGO, RE_IMOVEL, RE_NOME, RE_DATARESERVA, RE_DATAATE, RE_STATUS, RE_PRIORIDADE) "
                              "values (1, 12, 'ANA', '2025-01-01', '2025-01-10', 'A', 1)"));

    struct Caso
    {
        const char *acao, *classe, *pergunta, *campo;
        // A pointer to the member, because the window that owns the button does not exist yet when
        // the cases are listed.
        QPushButton *TFrmPesquisaImoveis::*botao;
        bool consultar;  // the button of the strip, once the look-ups ran
    };
    // The same two registries are reached in two ways: by the buttons beside the result, and by
    // those of the strip. Question, action name and property field must agree between both ways.
    for (const Caso &c : {Caso{"Cad_Visitas", "TFrm_Cad_Visitas", "Deseja realmente registrar visita a este imóvel?", "VS_IMOVEL",
                               &TFrmPesquisaImoveis::BtnCadVisita, false},
                          Caso{"Cad_Reservas", "TFrm_Cad_Reservas", "Deseja realmente efetuar reserva deste imóvel?", "RE_IMOVEL",
                               &TFrmPesquisaImoveis::BtnCadReserva, false},
                          Caso{"Cad_Visitas", "TFrm_Cad_Visitas", "Deseja realmente registrar visita a este imóvel?", "VS_IMOVEL",
                               &TFrmPesquisaImoveis::SpeedButton2, true},
                          Caso{"Cad_Reservas", "TFrm_Cad_Reservas", "Deseja realmente efetuar reserva deste imóvel?", "RE_IMOVEL",
                               &TFrmPesquisaImoveis::SpeedButton1, true}}) {
        SCOPED_TRACE(std::string(c.acao) + (c.consultar ? " (outra)" : ""));
        QStringList acoes;
        QPointer<QWidget> registro;
        // As the main window does: the registry made by its factory, then shown.
        ExecucaoAcoes::DefinirExecutor([&](const QString &acao, bool) {
            acoes << acao;
            registro = RegistroJanelas::Principal().FabricaDe(QString::fromLatin1(c.classe))(nullptr);
            registro->show();
        });
        // The executor refers to local variables of this pass, so it is removed before they end.
        // The registry is deleted here too, and a null pointer does no harm if none was made.
        const auto semExecutor = qScopeGuard([&] {
            ExecucaoAcoes::DefinirExecutor({});
            delete registro.data();
        });
        usar([&](TFrmPesquisaImoveis &t) {
            t.CBTipoTodos->click();
            t.BtnAplicar->click();
            selecionar(t, 12);
            // The strip's buttons show only once the look-ups have found something, so those cases
            // need this click first.
            if (c.consultar)
                t.btnConsultaReservaVisitaProposta->click();
            QPushButton *botao = t.*c.botao;
            ASSERT_TRUE(botao->isVisible());
            ASSERT_TRUE(botao->isEnabled());
            // A refusal must leave the search open and run nothing. The same button is then
            // clicked again and accepted, after which the search has closed.
            dialogos.responder(Dialogos::Nao);
            botao->click();
            EXPECT_TRUE(t.isVisible());
            EXPECT_TRUE(acoes.isEmpty());
            dialogos.responder(Dialogos::Sim);
            botao->click();
            EXPECT_EQ(dialogos.ultimo().texto, QString::fromUtf8(c.pergunta));
            EXPECT_FALSE(t.isVisible());
        });
        EXPECT_EQ(acoes, QStringList{QString::fromLatin1(c.acao)});
        auto *cadastro = qobject_cast<TFrm_Cad_Pai *>(registro.data());
        ASSERT_NE(cadastro, nullptr);
        EXPECT_TRUE(cadastro->isVisible());
        // The registry must stand on a new record that is already filled with property 12 and its
        // address.
        ds::DataSet &novo = *cadastro->DtSrc->dataSet();
        ASSERT_EQ(novo.state(), ds::DataSetState::Insert);
        EXPECT_EQ(novo.field(QString::fromLatin1(c.campo)).asInteger(), 12);
        EXPECT_EQ(novo.field(QStringLiteral("IM_ENDERECO")).asString(), QStringLiteral("Travessa 12"));
        // The record is dropped, so that it is neither saved nor left in insert state for the next
        // case.
        novo.cancel();
    }
}

// "Consultar Proposta": the real proposal window on the selected property's
// proposals only (not another property's, not a deleted one), its property
// fixed; new and changed proposals only for an active property on offer and
// free, else browsing alone; a broker user keeps his broker. The shared list
// gets its own text back.
TEST_F(PesquisaImoveis, ConsultarPropostaDoImovel)
{
    const auto semRegistro = registrarReservas();
    // Proposal 1 is the one valid proposal of property 12 and proposal 2 its deleted twin.
    // Proposals 3 and 4 belong to other properties. The distant date keeps them all within their
    // validity.
    for (const char *sql : {"insert into IMOVELPROPOSTAS (IR_CODIGO, IR_IMOVEL, IR_INTERESSADO, IR_VALIDADEPROPOSTADATA) values (1, 12, 9, '2099-12-31')",
                            "insert into IMOVELPROPOSTAS (IR_CODIGO, IR_IMOVEL, IR_INTERESSADO, IR_VALIDADEPROPOSTADATA, IR_EXCLUIDO) "
                            "values (2, 12, 9, '2099-12-31', 'S')",
                            "insert into IMOVELPROPOSTAS (IR_CODIGO, IR_IMOVEL, IR_INTERESSADO, IR_VALIDADEPROPOSTADATA) values (3, 1, 9, '2099-12-31')",
                            "insert into IMOVELPROPOSTAS (IR_CODIGO, IR_IMOVEL, IR_INTERESSADO, IR_VALIDADEPROPOSTADATA) values (4, 4, 9, '2099-12-31')"})
        m.executar(QString::fromLatin1(sql));
    const QString texto = m.dm.cds_ImovelPropostas.dst().sql();
    GravadorDialogos dialogos;
    // "alteravel" is the expected outcome and not an input: whether the window should offer new
    // and changed proposals for this property.
    struct Caso
    {
        int imovel;
        bool corretor, alteravel;
    };
    // 12 is free ("D"), 4 is let ("L").
    for (const Caso &c : {Caso{12, false, true}, Caso{4, false, false}, Caso{12, true, true}}) {
        SCOPED_TRACE(std::to_string(c.imovel) + (c.corretor ? " broker user" : ""));
        // Set anew for each case, because the rights table is shared by the three passes.
        direitos[QStringLiteral("US_USUARIOECORRETOR")] = c.corretor ? QStringLiteral("S") : QStringLiteral("N");
        usar([&](TFrmPesquisaImoveis &t) {
            t.CBTipoTodos->click();
            t.BtnAplicar->click();
            selecionar(t, c.imovel);
            t.btnConsultaReservaVisitaProposta->click();
            ASSERT_TRUE(t.BtnProposta->isVisible());
            ASSERT_TRUE(t.BtnProposta->isEnabled());
            EsperaModal<TFrm_Proposta> janela([&](TFrm_Proposta &p) {
                const ds::DataSet &d = *p.DtSrc->dataSet();
                // The expected count is read from the table by the same two conditions, property
                // and not deleted, which gives 1 for property 12 and 1 for property 4.
                EXPECT_EQ(d.recordCount(), m.ler(QStringLiteral("select count(*) from IMOVELPROPOSTAS where IR_IMOVEL = %1 and IR_EXCLUIDO is null")
                                                   .arg(c.imovel)).toInt());
                EXPECT_LT(d.recordCount(), 3) << "another property's and the deleted proposal left out";
                EXPECT_EQ(d.field(QStringLiteral("IR_IMOVEL")).asInteger(), c.imovel);
                EXPECT_TRUE(p.EdtImovel->isReadOnly());
                EXPECT_TRUE(p.EdtImovelEndereco->isReadOnly());
                EXPECT_FALSE(p.BtnImovel->isEnabled());
                if (c.corretor) {
                    EXPECT_TRUE(p.EdtCorretor->isReadOnly());
                }
                // Two rules meet at the broker's button: the property must allow changes, and the
                // user must not be a broker himself. For the prospect's button the first rule is
                // enough.
                EXPECT_EQ(p.BtnCorretor->isEnabled(), c.alteravel && !c.corretor);
                EXPECT_EQ(p.BtnInteressado->isEnabled(), c.alteravel);
                for (QPushButton *b : {p.NavPrimeiro, p.NavAnterior, p.NavProximo, p.NavUltimo})
                    EXPECT_TRUE(b->isVisible());
                // These three buttons follow the property alone, so a broker user sees them for
                // property 12 while nobody does for the let property 4.
                for (QPushButton *b : {p.NavNova, p.NavGravar, p.NavCancelar})
                    EXPECT_EQ(b->isVisible(), c.alteravel) << b->toolTip().toStdString();
                if (c.alteravel && !c.corretor) {
                    EXPECT_TRUE(p.NavEditar->isVisible());
                    EXPECT_TRUE(p.NavExcluir->isVisible());
                    // A new proposal starts with the property already filled in, which is
                    // necessary because that field is read-only in this window.
                    QTest::mouseClick(p.NavNova, Qt::LeftButton);
                    EXPECT_EQ(d.field(QStringLiteral("IR_IMOVEL")).asInteger(), 12);
                    // The prospect is typed and left with Tab, as a user would do, so that the
                    // edit's own handling runs before saving.
                    p.EdtInteressado->setFocus();
                    QTest::keyClicks(p.EdtInteressado, QStringLiteral("9"));
                    QTest::keyClick(p.EdtInteressado, Qt::Key_Tab);
                    // Property 12 is still under proposal 1: the new one is refused.
                    dialogos.responder(Dialogos::Ok);
                    QTest::mouseClick(p.NavGravar, Qt::LeftButton);
                    EXPECT_EQ(dialogos.ultimo().texto, MensagemPropostaEmValidade);
                    // After the refusal the record stays in insert state with what was typed. It
                    // has to be cancelled, or the window would be closed in the middle of an
                    // insert.
                    EXPECT_EQ(d.state(), ds::DataSetState::Insert);
                    QTest::mouseClick(p.NavCancelar, Qt::LeftButton);
                    EXPECT_EQ(d.state(), ds::DataSetState::Browse);
                } else if (!c.alteravel) {
                    EXPECT_FALSE(p.NavEditar->isVisible());
                    EXPECT_FALSE(p.NavExcluir->isVisible());
                }
                p.close();
            });
            t.BtnProposta->click();
            ASSERT_TRUE(janela.executou());
        });
        // The window borrows the shared proposal list and narrows it to one property. On closing,
        // the list must be closed and have its own statement back for its other users.
        EXPECT_FALSE(m.dm.cds_ImovelPropostas.isActive());
        EXPECT_EQ(m.dm.cds_ImovelPropostas.dst().sql(), texto) << "the shared list's own text";
    }
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from IMOVELPROPOSTAS where IR_IMOVEL = 12 and IR_EXCLUIDO is null")).toInt(), 1)
        << "the refused proposal not saved";
}

// The agency's other line of business: searched at once by its rental range
// alone, the criteria and the strip hidden, its own word over the code and,
// for boxes, their place and measures in the columns.
TEST_F(PesquisaImoveis, OutroRamoDeNegocio)
{
    // The environment is one shared object, so the whole of it is copied and put back afterwards.
    // Its callbacks would otherwise keep the other line of business switched on for later tests.
    const AmbienteCadastros antes = Ambiente();
    const auto volta = qScopeGuard([antes] { Ambiente() = antes; });
    struct Caso {
        const char *nome, *plural;
        QStringList titulos;
        // A column of the model, with the hidden ones counted, where the address of property 2 is
        // expected.
        int colunaEndereco;
    };
    const Caso casos[] = {
        {"box", "Boxes", {"box", "Andar", "Corredor", "Área m²", "Área m³", "Profundidade", "Altura", "Largura", "Valor Locação"}, 2},
        {"Vaga", "Vagas", {"Vaga", "AG", "Tipo", "Subtipo", "Dorm", "Cond.", "Localização", "Valor Locação", "Condomínio", "Cadastro"}, 6},
    };
    // Collects the titles of the visible columns from left to right, so that one comparison covers
    // which columns show, their wording and their order.
    const auto visiveis = [](TFrmPesquisaImoveis &t) {
        QStringList titulos;
        for (int i = 0; i < t.GridImoveis->model()->columnCount(); ++i)
            if (!t.GridImoveis->isColumnHidden(i))
                titulos << t.GridImoveis->model()->headerData(i, Qt::Horizontal).toString();
        return titulos;
    };
    // The order of the rows is not the matter here, so the codes are sorted. They are compared as
    // numbers because as text "12" would come before "2".
    const auto ordenadas = [](TFrmPesquisaImoveis &t) {
        QStringList codigos = linhas(t).split(u' ');
        std::sort(codigos.begin(), codigos.end(), [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
        return codigos.join(u' ');
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QHash<QString, QString> configuracoes{{QStringLiteral("CF_OUTROSRAMOS"), QStringLiteral("S")},
                                                     {QStringLiteral("CF_OUTROSRAMOS_NOME"), QString::fromUtf8(c.nome)}};
        // The settings are captured by value, since the callback stays installed after this pass
        // has ended. A setting that is not in the table answers with an empty string.
        Ambiente().Configuracao = [configuracoes](const QString &coluna) { return configuracoes.value(coluna); };
        Ambiente().NomeImoveis = [c] { return QString::fromUtf8(c.plural); };
        usar([&](TFrmPesquisaImoveis &t) {
            EXPECT_EQ(t.windowTitle(), QStringLiteral("Velq - Pesquisa ") + QString::fromUtf8(c.plural) + QStringLiteral(" em Oferta"));
            EXPECT_TRUE(t.PnlCriterios->isHidden());
            EXPECT_TRUE(t.pnConsultarReservaVisitaProposta->isHidden());
            EXPECT_FALSE(t.PageControl1->isTabVisible(1));
            EXPECT_TRUE(t.PnlRamoDiferenciado->isVisible());
            // The five properties are there without any click, as this mode runs its first search
            // on opening.
            EXPECT_EQ(ordenadas(t), QStringLiteral("1 2 3 4 12")) << "searched at once";
            EXPECT_EQ(visiveis(t), c.titulos);
            selecionar(t, 2);
            const QModelIndex atual = t.GridImoveis->currentIndex();
            EXPECT_EQ(t.GridImoveis->model()->index(atual.row(), c.colunaEndereco).data().toString(), QStringLiteral("RUA A 100"));

            // The button waits for both ends of the range. Tab carries the 450 to the empty upper
            // edit, and clearing that edit at the end disables the button again.
            EXPECT_FALSE(t.BtnAplicar2->isEnabled());
            digitar(t.EdtValorDe2, QStringLiteral("450"));
            QTest::keyClick(t.EdtValorDe2, Qt::Key_Tab);
            EXPECT_EQ(t.EdtValorAte2->text(), QStringLiteral("450"));
            digitar(t.EdtValorAte2, QStringLiteral("500"));
            ASSERT_TRUE(t.BtnAplicar2->isEnabled());
            t.BtnAplicar2->click();
            // Both limits are inclusive: property 1 at 450 and property 3 at 500 are in, together
            // with property 4 at 480. Properties 12 at 350 and 2 at 600 fall outside.
            EXPECT_EQ(ordenadas(t), QStringLiteral("1 3 4")) << "the rental value alone";
            // Opening the result again must not bring back the standard titles or the hidden
            // columns.
            EXPECT_EQ(visiveis(t), c.titulos) << "after the result opened again";
            capturarEmTelaPequena(t, (QByteArray("pesquisa_ramo_") + c.nome).constData());
            t.EdtValorAte2->clear();
            EXPECT_FALSE(t.BtnAplicar2->isEnabled());
        });
    }
}

TEST_F(PesquisaImoveis, PublicacaoDasMarcasPeloModelo)
{
    QTemporaryDir pasta;
    QList<QString> previas;
    // The two hooks stand in for the preview window and the file dialog. Both are static to the
    // class, so the former ones are kept and put back by the guard.
    const auto visualizar = TFrm_Publicacao::Visualizacao();
    const auto escolher = TFrm_Publicacao::EscolhaArquivo();
    TFrm_Publicacao::Visualizacao() = [&](const rel::Documento &d, QWidget *) {
        previas << pasta.filePath(QStringLiteral("previa%1.pdf").arg(previas.size()));
        ASSERT_TRUE(rel::SalvarPdf(d, previas.last()));
    };
    QString sugerido;
    TFrm_Publicacao::EscolhaArquivo() = [&](const QString &s, QWidget *) {
        sugerido = s;
        // The chosen name has no extension. The file is read below as "Ofertas.pdf", so the window
        // has to add it.
        return pasta.filePath(QStringLiteral("Ofertas"));
    };
    // Registering the report generator is what makes "&Alterar" available. The guard takes back
    // the window and the designer that come with it.
    RegistrarJanelasGeradorRelatorios(RegistroJanelas::Principal());
    const auto volta = qScopeGuard([&] {
        RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_GeradorRelatorios"));
        TFrm_Publicacao::Visualizacao() = visualizar;
        TFrm_Publicacao::EscolhaArquivo() = escolher;
        relusr::DesignerRelatorios() = {};
    });
    GravadorDialogos dialogos;
    usar([&](TFrmPesquisaImoveis &t) {
        EXPECT_FALSE(t.BtnPublicacao->isEnabled());
        t.CBTipoTodos->click();
        t.RGPara->button(1)->click();
        t.BtnAplicar->click();
        EsperaModal<TFrm_Publicacao> publicacao([&](TFrm_Publicacao &p) {
            // No mark: every row, exported whole under the chosen name.
            p.BitBtn2->click();
            EXPECT_TRUE(sugerido.endsWith(QStringLiteral("Publicacao.pdf")));
            const QString todas = leitura::TextoPdf(pasta.filePath(QStringLiteral("Ofertas.pdf")));
            for (const char *endereco : {"RUA A 10", "RUA A 100", "Rua Gleba 3", "Rua Aviso 4", "Travessa 12"})
                EXPECT_TRUE(todas.contains(QString::fromUtf8(endereco))) << endereco;
            // Two marks: those two, houses after apartments.
            for (int linha = 0; linha < p.DBGrid1->model()->rowCount(); ++linha) {
                // Column 0 of this grid is the mark and column 1 the code, so the code is read
                // from one and the click goes to the other. The loop reads the rows as they stand
                // and does not depend on their order.
                const int codigo = p.DBGrid1->model()->index(linha, 1).data().toString().toInt();
                if (codigo == 3 || codigo == 1)
                    QTest::mouseClick(p.DBGrid1->viewport(), Qt::LeftButton, {},
                                      p.DBGrid1->visualRect(p.DBGrid1->model()->index(linha, 0)).center());
            }
            p.BtnOK->click();
            // One preview only: the export before it went to a file and did not pass through this
            // hook.
            ASSERT_EQ(previas.size(), 1);
            const QString duas = leitura::TextoPdf(previas.first());
            EXPECT_FALSE(duas.contains(QStringLiteral("Travessa 12")));
            // Property 1 is an apartment and property 3 a house, and the publication groups them
            // by type, whatever the order of the marks.
            EXPECT_LT(duas.indexOf(QStringLiteral("RUA A 10")), duas.indexOf(QStringLiteral("Rua Gleba 3")));
            EXPECT_TRUE(duas.contains(QStringLiteral("Imóveis em Oferta")));
            // "&Alterar": the designer on the delivered template.
            ASSERT_TRUE(p.BitBtn1->isEnabled());
            EsperaModal<TFrm_DesignerRelatorio> designer([](TFrm_DesignerRelatorio &d) {
                EXPECT_EQ(d.Modelo().titulo, QStringLiteral("Publicação de Imóveis em Oferta"));
                d.BtnSair->click();
            });
            p.BitBtn1->click();
            EXPECT_TRUE(designer.executou());
            QTest::keyClick(&p, Qt::Key_Escape);
        });
        t.BtnPublicacao->click();
        EXPECT_TRUE(publicacao.executou());
        // The publication works on the search's own result, so on leaving the window the unmarked
        // rows have to be back and the marks cleared.
        EXPECT_EQ(linhas(t), QStringLiteral("12 1 4 3 2")) << "every row again, in the search's order";
        EXPECT_TRUE(t.Resultado().field(QStringLiteral("MARCADO")).asString().isEmpty());
    });
    EXPECT_TRUE(dialogos.textos().isEmpty()) << dialogos.textos().join(u'|').toStdString();
}

// The four starts from the offer search begin the record as the property
// registry does, through the property field's own rules: the owner, the
// interest of a property for sale only, the reservation's place in the queue;
// the record is then saved as it stands.
TEST_F(PesquisaImoveis, ReservaOuVisitaIniciadaPelaPesquisaGrava)
{
    const auto semRegistro = registrarReservas();
    // Created for rent like the others and turned into a property for sale only by the update
    // below, which is what the interest "C" later depends on.
    imovel(5, "AP", "R", 0, 2, 1, "Rua E 5");
    m.executar(QStringLiteral("update IMOVEIS set IM_OFERTA_VENDA = 'S', IM_OFERTA_LOCACAO = 'N', IM_VALORESPVENDA = 300000 "
                              "where IM_CODIGO = 5"));
    // This reservation has place 1 in the queue, so the new one must get 2. Together with the
    // visit below it also makes the strip's two buttons appear.
    m.executar(QStringLiteral("insert into RESERVAS (RE_CODIGO, RE_IMOVEL, RE_NOME, RE_DATARESERVA, RE_DATAATE, RE_STATUS, RE_PRIORIDADE) "
                              "values (1, 5, 'BETO', '2025-01-01', '2025-01-10', 'A', 1)"));
    m.executar(QStringLiteral("insert into VISITAS (VS_CODIGO, VS_IMOVEL, VS_STATUS, VS_NOME) values (1, 5, 'A', 'BETO')"));
    GravadorDialogos dialogos;
    struct Caso
    {
        const char *classe, *prefixo;
        QPushButton *TFrmPesquisaImoveis::*botao;
        bool consultar;
    };
    for (const Caso &c : {Caso{"TFrm_Cad_Reservas", "RE", &TFrmPesquisaImoveis::BtnCadReserva, false},
                          Caso{"TFrm_Cad_Reservas", "RE", &TFrmPesquisaImoveis::SpeedButton1, true},
                          Caso{"TFrm_Cad_Visitas", "VS", &TFrmPesquisaImoveis::BtnCadVisita, false},
                          Caso{"TFrm_Cad_Visitas", "VS", &TFrmPesquisaImoveis::SpeedButton2, true}}) {
        SCOPED_TRACE(std::string(c.classe) + (c.consultar ? " (outra)" : ""));
        QPointer<QWidget> registro;
        // The action name is ignored here. The registry is made from the class of the current case
        // and then shown.
        ExecucaoAcoes::DefinirExecutor([&](const QString &, bool) {
            registro = RegistroJanelas::Principal().FabricaDe(QString::fromLatin1(c.classe))(nullptr);
            registro->show();
        });
        const auto semExecutor = qScopeGuard([&] {
            ExecucaoAcoes::DefinirExecutor({});
            delete registro.data();
        });
        usar([&](TFrmPesquisaImoveis &t) {
            // Property 5 is not offered for rent, so the search must be for buying to list it.
            t.RGPara->buttons().at(0)->click();  // "&Comprar"
            t.CBTipoTodos->click();
            t.BtnAplicar->click();
            selecionar(t, 5);
            if (c.consultar)
                t.btnConsultaReservaVisitaProposta->click();
            dialogos.responder(Dialogos::Sim);
            (t.*c.botao)->click();
        });
        auto *cadastro = qobject_cast<TFrm_Cad_Pai *>(registro.data());
        ASSERT_NE(cadastro, nullptr);
        ds::DataSet &novo = *cadastro->DtSrc->dataSet();
        ASSERT_EQ(novo.state(), ds::DataSetState::Insert);
        // Builds the column name from the case's prefix, for example "RE_NOME" or "VS_NOME", so
        // that one set of checks serves both tables.
        const auto campo = [&c](const char *nome) { return QString::fromLatin1(c.prefixo) + u'_' + QString::fromLatin1(nome); };
        EXPECT_EQ(novo.field(QStringLiteral("CL_NOME")).asString(), QStringLiteral("Ana")) << "the owner";
        EXPECT_EQ(novo.field(campo("TIPOINTERESSE")).asString(), QStringLiteral("C")) << "for sale only";
        // The name is the only field filled by hand. The rest must have come from the property for
        // the record to be saved.
        novo.field(campo("NOME")).setValue(QStringLiteral("CARLA"));
        // Old dialogs are dropped first, so that a failure below reports only what saving said.
        // Any question asked while saving is then accepted.
        dialogos.limpar();
        dialogos.aceitarTodos();
        cadastro->BtnGravar->click();
        EXPECT_EQ(novo.state(), ds::DataSetState::Browse) << dialogos.textos().join(u'|').toStdString();
        // The prefix is compared as a string, because comparing the two character pointers would
        // compare addresses.
        const QString tabela = c.prefixo == std::string("RE") ? QStringLiteral("RESERVAS") : QStringLiteral("VISITAS");
        // Reads the saved row back as one text, property and interest joined by a bar, so the
        // check covers what reached the table and not just the open record.
        EXPECT_EQ(m.ler(QStringLiteral("select %1 || '|' || %2 from %3 where %4 = 'CARLA'")
                            .arg(campo("IMOVEL"), campo("TIPOINTERESSE"), tabela, campo("NOME")))
                      .toString(),
                  QStringLiteral("5|C"));
        if (tabela == u"RESERVAS") {
            EXPECT_EQ(m.ler(QStringLiteral("select RE_PRIORIDADE from RESERVAS where RE_NOME = 'CARLA'")).toInt(), 2);
        }
        // The next case must start from the same queue. With this row left in place the second
        // reservation would get place 3, and the look-ups by name would find two rows.
        m.executar(QStringLiteral("delete from %1 where %2 = 'CARLA'").arg(tabela, campo("NOME")));
    }
}
