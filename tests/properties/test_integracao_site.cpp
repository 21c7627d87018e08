// The bulk publication marking window driven by clicks on the embedded
// database: filters, options applied to all or to one property, "Voltar",
// rights and the two printed lists.
#include "Captura.h"
#include "DataModuloTeste.h"
#include "GravadorDialogos.h"
#include "LeituraArquivos.h"
#include "TelaAtiva.h"
#include "common/library/DireitosUsuario.h"
#include "common/reports/URelPai.h"
#include "platform/data/DataSource.h"
#include "platform/report/Saidas.h"
#include "platform/ui/DbGrid.h"
#include "properties/publication/UIntegracaoSiteTodos.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QProgressBar>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace integracao_site_teste {

// The window whose reports are written to PDF files.
class JanelaEmPdf : public TFrm_IntegracaoSiteTodos
{
public:
    using TFrm_IntegracaoSiteTodos::TFrm_IntegracaoSiteTodos;
    // Paths in the order the reports were issued, so index 0 is the first one printed.
    QStringList pdfs;

protected:
    // Takes the place of the window's own output. The list size numbers the files: r0.pdf, then
    // r1.pdf. A failed save leaves the function at the assertion, so its path is not added and the
    // count checked by the test comes up short.
    void EmitirRelatorio(TFrm_RelPaiSimples &relatorio) override
    {
        const QString caminho = pasta.filePath(QStringLiteral("r%1.pdf").arg(pdfs.size()));
        ASSERT_TRUE(rel::SalvarPdf(relatorio.Gerar(), caminho));
        pdfs << caminho;
    }

private:
    // The folder is deleted together with the window, so the PDFs have to be read while the
    // scenario is still running.
    QTemporaryDir pasta;
};

// Seven properties that between them cover the combinations the filters and bulk options tell
// apart, plus a table of rights that each test may fill.
class IntegracaoSite : public ::testing::Test
{
protected:
    IntegracaoSite()
    {
        popular();
        // The lambda looks into `direitos` at the moment of the question, so a test can change the
        // rights before it opens a window. A right not set is answered with an empty string, under
        // which these tests still expect marking to work.
        DireitosUsuario::DefinirFonte([this](const QString &c) { return direitos.value(c); });
    }
    // The source holds a pointer to this fixture and must be removed before the fixture is gone.
    ~IntegracaoSite() override { DireitosUsuario::DefinirFonte({}); }

    // Deletes before inserting, so it can also be called in the middle of a test to return to the
    // starting state.
    void popular()
    {
        m.executar(QStringLiteral("delete from IMOVEIS"));
        // code, address, on the site, state, portal OLX, sale offer
        const char *linhas[][6] = {
            {"1", "Rua 1", "S", "P", "N", "S"}, {"2", "Rua 2", "S", "N", "N", "N"}, {"3", "Rua 3", "S", "I", "N", "N"},
            {"4", "Rua 4", "N", "N", "N", "S"}, {"5", "", "S", "P", "N", "N"},      {"6", "Rua 6", "S", "A", "N", "N"},
        };
        for (const auto &l : linhas)
            m.executar(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_SITENORMAL, IM_SITESITUACAO, IM_PORTALOLX, "
                                      "IM_OFERTA_VENDA, IM_OFERTA_LOCACAO, IM_STATUS, IM_EXCLUIDO) values (%1, '%2', '%3', '%4', '%5', "
                                      "'%6', 'S', 'D', 'N')")
                           .arg(QLatin1String(l[0]), QLatin1String(l[1]), QLatin1String(l[2]), QLatin1String(l[3]), QLatin1String(l[4]),
                                QLatin1String(l[5])));
        // The rented property has status 'L' where the others have 'D'. No filter lists it and no
        // option changes it, so every expected state ends in "7S.P".
        m.executar(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_SITENORMAL, IM_SITESITUACAO, IM_STATUS, IM_EXCLUIDO) "
                                  "values (7, 'Rua 7', 'S', 'P', 'L', 'N')"));
    }

    // An ASSERT inside a scenario leaves only that lambda; the checks after the call still run.
    void usar(const std::function<void(JanelaEmPdf &)> &cenario) { UsarTelaAtiva<JanelaEmPdf>(cenario, nullptr, m.dm); }

    // Code, site flag, highlight flag and state of every property, "1SSA 2S.N ...".
    QString estados() const
    {
        QStringList r;
        SqlQuery q(m.db());
        // Ordered by code so that the position in the text is fixed. The highlight column is not
        // filled by the inserts, so property 2 starts as "2S.N".
        q.setSql(QStringLiteral("select IM_CODIGO, IM_SITENORMAL, IM_SITEDESTAQUE, IM_SITESITUACAO from IMOVEIS order by IM_CODIGO"));
        q.open();
        for (; !q.eof(); q.next()) {
            QString linha = q.asString(QStringLiteral("IM_CODIGO"));
            for (const char *c : {"IM_SITENORMAL", "IM_SITEDESTAQUE", "IM_SITESITUACAO"}) {
                const QString v = q.asString(QString::fromLatin1(c)).trimmed();
                linha += v.isEmpty() ? QStringLiteral(".") : v;
            }
            r << linha;
        }
        return r.join(u' ');
    }

    // Opens the options of one property as a user would, with a click and then a double click on
    // its row. A code that is not in the grid is reported as a failure instead of being passed
    // over.
    static void clicarLinha(TFrm_IntegracaoSiteTodos &t, int codigo)
    {
        for (int linha = 0; linha < t.DBGridLista->model()->rowCount(); ++linha) {
            const QModelIndex i = t.DBGridLista->model()->index(linha, 1);
            // Compared as numbers, so the way the grid formats the code does not matter.
            if (i.data().toString().toInt() == codigo) {
                // `visualRect` answers in viewport coordinates, which is why the mouse events go
                // to the viewport and not to the grid itself.
                const QPoint ponto = t.DBGridLista->visualRect(i).center();
                QTest::mouseClick(t.DBGridLista->viewport(), Qt::LeftButton, {}, ponto);
                QTest::mouseDClick(t.DBGridLista->viewport(), Qt::LeftButton, {}, ponto);
                return;
            }
        }
        ADD_FAILURE() << "property " << codigo << " not listed";
    }

    // `item` must be an id that exists in the group, because `button()` returns null for an
    // unknown one. A click is used so that the window reacts as it does to the user.
    static void escolher(QButtonGroup *grupo, int item) { grupo->button(item)->click(); }

    DataModuloTeste m;
    QHash<QString, QString> direitos;
};

} // namespace integracao_site_teste
using namespace integracao_site_teste;

TEST_F(IntegracaoSite, FiltrosListamPelosCriterios)
{
    GravadorDialogos dialogos;
    usar([&](JanelaEmPdf &t) {
        EXPECT_EQ(t.LblQuantidade->text(), QStringLiteral("6 Imóveis Disponíveis Listados."));
        struct Caso {
            int imoveis, situacao, ofertas;
            const char *codigos;
        };
        // For the first row, property 2 is on the site with state N and property 3 has state I, so
        // both are listed. Property 4 also has state N but is off the site. The last row sets the
        // three filters back to 0, and the checks after the loop rely on that.
        const Caso casos[] = {
            {0, 1, 0, "2 3"},         // "Inclusão" with "Todos": to include, or on the site and never sent
            {1, 1, 0, "3"},           // with "Publicados": only the state I
            {2, 0, 0, "4"},           // "Não Publicados"
            {0, 2, 0, "6"},           // "Alteração"
            {0, 0, 1, "1 4"},         // "Vendas"
            {0, 0, 0, "1 2 3 4 5 6"}, // the rented one never
        };
        for (const Caso &c : casos) {
            escolher(t.RgImoveis, c.imoveis);
            escolher(t.RgSituacao, c.situacao);
            escolher(t.RgOfertas, c.ofertas);
            QStringList codigos;
            // The codes are joined in grid order, so the comparison checks the order of the rows
            // as well.
            for (int linha = 0; linha < t.DBGridLista->model()->rowCount(); ++linha)
                codigos << QString::number(t.DBGridLista->model()->index(linha, 1).data().toString().toInt());
            EXPECT_EQ(codigos.join(u' '), QLatin1String(c.codigos)) << c.imoveis << c.situacao << c.ofertas;
        }
        EXPECT_EQ(t.LblQuantidade->text(), QStringLiteral("6 Imóveis Listados."));
        EXPECT_TRUE(dialogos.textos().isEmpty());

        // No listed property on OLX: said, and back to every portal.
        dialogos.responder(Dialogos::Ok);
        // Changing the index in code does not emit `activated`, which Qt reserves for a choice
        // made by the user. It is therefore emitted by hand.
        t.CbPortais->setCurrentIndex(4);
        emit t.CbPortais->activated(4);
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Desculpe, não existe nenhum imóvel publicado no portal Olx."));
        EXPECT_EQ(t.CbPortais->currentIndex(), 0);
        EXPECT_EQ(t.DBGridLista->model()->rowCount(), 6);
        EXPECT_FALSE(t.pnBuscando->isVisible());
    });
}

// Each bulk option on the same six properties: "1SSA" is code 1, on the
// site, highlighted, to update ("." an empty column).
TEST_F(IntegracaoSite, AplicarATodosPorOpcao)
{
    struct Caso {
        const char *nome;
        std::function<void(TFrm_IntegracaoSiteTodos &)> marcar;
        const char *mensagem;
        const char *estados;
    };
    const Caso casos[] = {
        {"Destaque", [](TFrm_IntegracaoSiteTodos &t) { t.CheckBox2->click(); },
         "Imóveis Atualizados com Sucesso. Foram Alterados 5 Imóveis.",
         "1SSA 2SSN 3SSI 4SSN 5S.P 6SSA 7S.P"},
        {"Desmarcar Todos", [](TFrm_IntegracaoSiteTodos &t) { t.CheckBox7->click(); },
         "Imóveis Atualizados com Sucesso. Foram Alterados 6 Imóveis.",
         "1NNE 2NNN 3NNE 4NNN 5NNE 6NNE 7S.P"},
        {"Alterar Todos Imóveis Publicados", [](TFrm_IntegracaoSiteTodos &t) { t.CbAlterarTodos->click(); },
         "Foram Alterados 4 Imóveis Publicados no Site.",
         "1S.A 2S.A 3S.A 4N.N 5S.P 6S.A 7S.P"},
        {"Enviar Site unticked leaves the flag", [](TFrm_IntegracaoSiteTodos &t) { t.CheckBox1->click(); },
         "Imóveis Atualizados com Sucesso. Foram Alterados 5 Imóveis.",
         "1SNP 2SNN 3SNI 4NNN 5S.P 6SNA 7S.P"},
    };
    for (const Caso &c : casos) {
        const QString antes = estados();
        // A new recorder for each case, so that the count of three texts below starts from zero.
        GravadorDialogos dialogos;
        usar([&](JanelaEmPdf &t) {
            t.SpeedButton2->click();
            ASSERT_TRUE(t.Panel4->isVisible());
            EXPECT_TRUE(t.CheckBox1->isChecked());
            c.marcar(t);
            // Ticking writes nothing yet.
            EXPECT_EQ(estados(), antes) << c.nome;
            // Replies are used in the order of the messages: the warning, the confirmation, the
            // result. All three must be queued first, since the messages appear inside the one
            // click.
            dialogos.responder(Dialogos::Ok);
            dialogos.responder(Dialogos::Sim);
            dialogos.responder(Dialogos::Ok);
            t.BtnAplicartodos->click();
            const QStringList textos = dialogos.textos();
            // An ASSERT, because the lines below index up to the third text.
            ASSERT_EQ(textos.size(), 3) << textos.join(u'|').toStdString();
            EXPECT_EQ(textos.at(0), QStringLiteral("Atenção, procedimento sem retorno ao estado atual."));
            EXPECT_EQ(textos.at(1), QStringLiteral("Deseja Realmente Aplicar Estas Alterações?"));
            EXPECT_EQ(textos.at(2), QString::fromUtf8(c.mensagem)) << c.nome;
            EXPECT_FALSE(t.Panel4->isVisible());
        });
        EXPECT_EQ(estados(), QLatin1String(c.estados)) << c.nome;
        // The next case counts its changes from the starting state, so the rows are put back.
        popular();
    }
}

TEST_F(IntegracaoSite, UmImovelVoltarEscENaoAplicar)
{
    GravadorDialogos dialogos;
    const QString antes = estados();
    usar([&](JanelaEmPdf &t) {
        // "Voltar" and Esc drop the ticks.
        clicarLinha(t, 1);
        ASSERT_TRUE(t.Panel4->isVisible());
        EXPECT_EQ(t.CheckBox7->text(), QStringLiteral("Excluir Imóvel Site"));
        EXPECT_TRUE(t.CheckBox7->isVisible()) << "a published property can be removed";
        // Ticked only to be dropped: if "Voltar" kept or wrote it, the states compared below would
        // differ.
        t.CheckBox2->click();
        t.BrnRetirarSite->click();
        EXPECT_FALSE(t.Panel4->isVisible());
        clicarLinha(t, 2);
        // Property 2 is flagged for the site but has state N, so there is nothing to remove.
        // Property 1, with state P, did offer the option.
        EXPECT_FALSE(t.CheckBox7->isVisible());
        t.CheckBox3->click();
        // Esc has to close only the options panel; the same window is used again further down.
        QTest::keyClick(&t, Qt::Key_Escape);
        EXPECT_FALSE(t.Panel4->isVisible());
        t.DBGridLista->setFocus();
        EXPECT_EQ(estados(), antes);

        // One property: an unticked "Enviar Site" takes it off the site.
        clicarLinha(t, 1);
        // The tick comes from the property as stored and not from what was chosen before "Voltar".
        EXPECT_TRUE(t.CheckBox1->isChecked());
        t.CheckBox1->click();
        t.BtnAplicarUnico->click();
        EXPECT_FALSE(t.Panel4->isVisible());
        clicarLinha(t, 6);
        t.CheckBox7->click();
        t.BtnAplicarUnico->click();
    });
    // Property 1 loses the flag but keeps state P, unlike the bulk option, where the unticked box
    // leaves the flag alone. Property 6 was removed, so both flags are N and the state is E. The
    // other five are as they began.
    EXPECT_EQ(estados(), QStringLiteral("1NNP 2S.N 3S.I 4N.N 5S.P 6NNE 7S.P"));
    EXPECT_TRUE(dialogos.textos().isEmpty()) << dialogos.textos().join(u'|').toStdString();
}

// A property the database refuses stops the whole apply: named, nothing written.
TEST_F(IntegracaoSite, FalhaNumImovelNadaGrava)
{
    m.executar(QStringLiteral("create exception E_RECUSA_SITE 'recusado'"));
    // Created after the rows are in place and after the exception it names. It raises only for
    // property 6, so the updates of the others would succeed on their own.
    m.executar(QStringLiteral("create trigger T_RECUSA_SITE for IMOVEIS before update as begin "
                              "if (new.IM_CODIGO = 6) then exception E_RECUSA_SITE; end"));
    const QString antes = estados();
    GravadorDialogos dialogos;
    usar([&](JanelaEmPdf &t) {
        t.SpeedButton2->click();
        t.CheckBox2->click();
        // The third reply answers the failure message, which comes where the success message
        // would.
        dialogos.responder(Dialogos::Ok);
        dialogos.responder(Dialogos::Sim);
        dialogos.responder(Dialogos::Ok);
        t.BtnAplicartodos->click();
        EXPECT_TRUE(dialogos.ultimo().texto.contains(QStringLiteral("Não foi possível marcar o imóvel 6 para o site")))
            << dialogos.ultimo().texto.toStdString();
    });
    // Comparing every row matters here: 1 to 4 would also have changed in a successful run, so
    // their changes must be undone or never written.
    EXPECT_EQ(estados(), antes);
}

TEST_F(IntegracaoSite, SemDireitoDeIntegracaoNadaMarca)
{
    for (const auto &[direito, valor] : {std::pair{"US_SITEEXPORTACAO", "N"}, {"US_CADIMOVEIS", "C"}}) {
        // The whole table is replaced, so each round has one restricting right and shows that
        // either is enough by itself.
        direitos = {{QString::fromLatin1(direito), QString::fromLatin1(valor)}};
        usar([&](JanelaEmPdf &t) {
            EXPECT_FALSE(t.SpeedButton2->isVisible()) << direito;
            // The panel can be reached by the button or by double-clicking a row, so hiding the
            // button is only half of the rule.
            clicarLinha(t, 1);
            EXPECT_FALSE(t.Panel4->isVisible()) << direito;
        });
    }
}

TEST_F(IntegracaoSite, RelatoriosDoSiteEDosPortais)
{
    // None of the starting rows is on a portal; this gives the portal list a property to print.
    m.executar(QStringLiteral("update IMOVEIS set IM_PORTALOLX = 'S', IM_PORTALVIVAREAL = 'S' where IM_CODIGO = 6"));
    usar([&](JanelaEmPdf &t) {
        // Five pixels into column 3 lands on its heading and sorts by it. Property 4 is the only
        // one flagged N, so it comes before the rows flagged S.
        QTest::mouseClick(t.DBGridLista->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(t.DBGridLista->columnViewportPosition(3) + 5, 5));
        EXPECT_EQ(t.DBGridLista->model()->index(0, 1).data().toString().toInt(), 4) << "the grid by the site flag";
        t.ImveisPublicadosSite1->trigger();
        t.ImveisPublicadosPortais1->trigger();
        // An ASSERT, because both paths are read by index below: the site list first, then the
        // portals, as they were triggered.
        ASSERT_EQ(t.pdfs.size(), 2);
        const QString site = leitura::TextoPdf(t.pdfs.at(0));
        for (const char *texto : {"Imóveis - Publicação no Site", "Ordenado Pelo Código Do Imóvel", "Situação Site", "Publicado",
                                  "Exibir", "PUBLICADO", "ALTERAR", "Rua 6"})
            EXPECT_TRUE(site.contains(QString::fromUtf8(texto))) << texto;
        // The grid now begins with property 4, so finding "Rua 1" first proves that the report
        // does not take over the grid's order.
        EXPECT_LT(site.indexOf(QStringLiteral("Rua 1")), site.indexOf(QStringLiteral("Rua 4"))) << "by code, whatever the grid's order";
        const QString portais = leitura::TextoPdf(t.pdfs.at(1));
        for (const char *texto : {"Portais", "Imóvel Web", "Viva Real", "Rio Grande", "Rua 6"})
            EXPECT_TRUE(portais.contains(QString::fromUtf8(texto))) << texto;
        // Every heading whole and clear of its neighbours.
        for (const QString &pdf : t.pdfs)
            EXPECT_EQ(leitura::SobreposicoesPdf(pdf), QStringList()) << pdf.toStdString();
        // Done inside the scenario, while the temporary folder still exists.
        guardarPdf(t.pdfs.at(0), "site_publicacao");
        guardarPdf(t.pdfs.at(1), "site_portais");
    });
}
