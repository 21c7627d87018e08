// The contracts-to-renew listing printed through its filter on a real
// database and read back from the PDF, and the main window's item that
// opens the filter.
#include "DataModuloTeste.h"
#include "FiltroEmPdf.h"
#include "GravadorDialogos.h"
#include "LeituraArquivos.h"
#include "RelogioTeste.h"
#include "common/data/Selecao.h"
#include "common/data/UDMReport.h"
#include "common/forms/RegistroJanelas.h"
#include "common/forms/UFiltroLocacoesEspecial.h"
#include "common/library/Instalacao.h"
#include "contracts/JanelasLocacoes.h"
#include "contracts/relatorios/UFiltroRenovacao.h"
#include "shell/AcoesPrincipal.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace relatoriorenovacao {

using Filtro = FiltroEmPdf<TFrm_FiltroRenovacao>;

// Seeds three contracts in a database and gives the tests helpers to open the filter, type a
// period, mark contracts and read back the codes that were printed. Contracts 1 and 3 share
// property 1 and its owner 10, while 2 and 3 share tenant 21. A filter by owner and one by tenant
// therefore give different pairs, and a changed row here shifts the expected lists below.
class RelatorioRenovacaoTest : public ::testing::Test
{
protected:
    // The members are already built when this body runs, so the database and the report module
    // exist before the first insert. The executable folder points at the temporary directory while
    // the test runs.
    RelatorioRenovacaoTest()
    {
        Instalacao::DefinirPastaExecutavel(pastaExe.path());
        // Rows go in with the referenced ones first: cities, districts, clients, properties,
        // contracts, then the guarantor links. Keep that order when adding one, as each later row
        // names codes inserted before it.
        for (const char *sql : {
                 "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (1, 'CURITIBA', 'PR')",
                 "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (2, 'LONDRINA', 'PR')",
                 "insert into BAIRROS (BA_CODIGO, BA_NOME, BA_CIDADE) values (1, 'CENTRO', 1)",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_FONERES, CL_FONECOM, CL_CELULAR) "
                 "values (10, 'DONO UM', '4133330001', '4133330002', '41999990003')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (11, 'DONO DOIS')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_FONERES) values (20, 'INQUILINO A', '4133331111')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (21, 'INQUILINO B')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_CELULAR) values (30, 'FIADOR X', '41988887777')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (31, 'FIADOR Y')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_ENDERECOCOMPL, IM_BAIRRO, IM_PROPIETARIO) "
                 "values (1, 'RUA A 100', 'AP 1', 1, 10)",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_BAIRRO, IM_PROPIETARIO) values (2, 'RUA B 200', 1, 11)",
                 // 1 ends in February, with two guarantors; 2 in March, none;
                 // 3 (archived) in May.
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_DATAINICIOCONTR, LO_DATAFIMCONTR, "
                 "LO_PERIODO, LO_VALOR, LO_DESCONTOVALOR, LO_CIDADECORRESPONDENCIA) "
                 "values (1, 1, 20, 'N', '2023-02-10', '2026-02-10', 12, 1000, 100, 2)",
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_DATAINICIOCONTR, LO_DATAFIMCONTR, "
                 "LO_PERIODO, LO_VALOR) values (2, 2, 21, 'N', '2024-03-05', '2026-03-05', 12, 800)",
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_DATAINICIOCONTR, LO_DATAFIMCONTR, "
                 "LO_PERIODO, LO_VALOR) values (3, 1, 21, 'S', '2025-05-20', '2026-05-20', 6, 500)",
                 "insert into FIADLOC (FL_LOCACAO, FL_FIADOR) values (1, 30)",
                 "insert into FIADLOC (FL_LOCACAO, FL_FIADOR) values (1, 31)",
             })
            m.executar(QString::fromUtf8(sql));
    }
    // Clears the folder set in the constructor, which would otherwise outlive this test. The body
    // runs before the members are destroyed, so the setting is dropped while the temporary
    // directory still exists.
    ~RelatorioRenovacaoTest() override { Instalacao::DefinirPastaExecutavel(QString()); }

    // The form is shown because the tests click its buttons and ask isVisible(), which is false
    // for the children of a hidden window. The caller owns it, and as a local of the test it goes
    // before the dmReport it was built on.
    std::unique_ptr<Filtro> abrir()
    {
        auto filtro = std::make_unique<Filtro>(nullptr, dmReport);
        filtro->show();
        return filtro;
    }

    // Sets the text directly instead of typing it, so a test can leave an impossible or blank date
    // in the edits.
    static void periodo(Filtro &f, const char *inicio, const char *fim)
    {
        f.EdtDataIni->setText(QString::fromLatin1(inicio));
        f.EdtDataFim->setText(QString::fromLatin1(fim));
    }

    // The contracts of the last listing, in the printed order.
    static QList<int> Contratos(const Filtro &f)
    {
        QList<int> codigos;
        // Nothing printed gives an empty list, since last() needs at least one element.
        if (f.pdfs.isEmpty())
            return codigos;
        // Anchored at the start of the line, so a line that merely mentions a contract further on
        // is not counted. "Locação: 2" yields 2.
        static const QRegularExpression locacao(QStringLiteral("^Locação: (\\d+)"));
        for (const QString &l : leitura::LinhasPdf(f.pdfs.last())) {
            const auto m = locacao.match(l);
            if (m.hasMatch())
                codigos << m.captured(1).toInt();
        }
        return codigos;
    }

    // Replaces whatever was marked before: the selection is emptied before the new codes go in, so
    // marcar({}) leaves nothing marked.
    void marcar(const QList<int> &codigos)
    {
        Selecao s(TipoSelecao::Locacoes);
        s.Vincular();
        s.Abrir();
        s.Esvaziar();
        for (int c : codigos)
            s.Adicionar(c, QStringLiteral("LOCAÇÃO %1").arg(c));
        s.Fechar();
    }

    // Today is 1 February 2026 for these tests. The dates the filter opens with, checked in the
    // menu test, depend on it.
    RelogioTeste hoje{QDate(2026, 2, 1)};
    QTemporaryDir pastaExe;
    DataModuloTeste m;
    // Built on m.dm, so it must stay declared after m; members are destroyed in reverse order and
    // this one goes first.
    TDMReport dmReport{m.dm};
    GravadorDialogos dialogos;
};


// Runs the cases through one open filter, so a case also shows that the print before it left
// nothing behind. Both ends of the period count: 10/02/2026 to 05/03/2026 still lists contract 1,
// ending on the first day, and contract 2, ending on the last.
TEST_F(RelatorioRenovacaoTest, PeriodosDoFimDoContratoComOPeriodoInvertidoTrocadoNaTela)
{
    struct Caso
    {
        const char *inicio;
        const char *fim;
        // Position of the radio button in RGOrdem. With 2 the expected order is 2, 1, 3, which
        // follows the owners' names: DONO DOIS before DONO UM.
        int ordem;
        QList<int> contratos;
        const char *descricao;
    };
    // The second case is typed with the later date first. The description holds the dates after
    // the swap, and the edits are compared with it as well as the printed heading.
    const Caso casos[] = {
        {"01/02/2026", "28/02/2026", 0, {1}, "De 01/02/2026 até 28/02/2026"},
        {"31/03/2026", "01/02/2026", 0, {1, 2}, "De 01/02/2026 até 31/03/2026"},
        // Archived contracts are still contracts to renew; by tenant name.
        {"01/01/2026", "31/12/2026", 1, {1, 2, 3}, "De 01/01/2026 até 31/12/2026"},
        {"01/01/2026", "31/12/2026", 2, {2, 1, 3}, "De 01/01/2026 até 31/12/2026"},
        {"10/02/2026", "05/03/2026", 0, {1, 2}, "De 10/02/2026 até 05/03/2026"},
    };
    auto filtro = abrir();
    // Taken after the filter opened, because the comparison is between prints and not with the
    // text from before the form existed.
    const QString frame = dmReport.cds_locacoes.dst().sql();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.inicio);
        periodo(*filtro, c.inicio, c.fim);
        QTest::mouseClick(filtro->RGOrdem.at(c.ordem), Qt::LeftButton);
        QTest::mouseClick(filtro->BtnImprimir, Qt::LeftButton);
        EXPECT_TRUE(dialogos.pedidos().isEmpty()) << dialogos.textos().join('|').toStdString();
        EXPECT_EQ(Contratos(*filtro), c.contratos);
        const QStringList linhas = leitura::LinhasPdf(filtro->pdfs.last());
        EXPECT_EQ(linhas.filter(QStringLiteral("Contratos de Locação a Renovar")).size(), 1);
        EXPECT_EQ(linhas.filter(QString::fromUtf8(c.descricao)).size(), 1);
        // Rebuilds the heading from the edits. After the second case they must read 01/02/2026 and
        // 31/03/2026, so the swap shows on screen and not just on paper.
        EXPECT_EQ(QStringLiteral("De ") + filtro->EdtDataIni->text() + QStringLiteral(" até ") + filtro->EdtDataFim->text(),
                  QString::fromUtf8(c.descricao));
        // Each print leaves the text as it found it.
        EXPECT_EQ(dmReport.cds_locacoes.dst().sql(), frame);
    }
    // One entry per print over the whole loop, five in all, each false because BtnImprimir was
    // used and not the preview button.
    EXPECT_EQ(filtro->previas, QList<bool>(std::size(casos), false));
}

// Takes the period from February to March so that contracts 1 and 2 are printed and 3, ending in
// May, stays out. One has every field filled and two guarantors, the other has neither discount
// nor guarantors.
TEST_F(RelatorioRenovacaoTest, BlocoDoContratoComOsFiadoresAbaixoENenhumParaQuemNaoTem)
{
    auto filtro = abrir();
    periodo(*filtro, "01/02/2026", "31/03/2026");
    QTest::mouseClick(filtro->RGOrdem.at(0), Qt::LeftButton);
    QTest::mouseClick(filtro->BtnVisualizar, Qt::LeftButton);
    // Stops the test here if nothing was printed, as the constFirst() calls below need an element.
    ASSERT_EQ(filtro->pdfs.size(), 1);
    EXPECT_TRUE(filtro->previas.constFirst());
    const QStringList linhas = leitura::LinhasPdf(filtro->pdfs.constFirst());
    const QString texto = linhas.join(QLatin1Char('\n'));
    // Searches the joined text, so it proves presence and not position. The discounted values come
    // from 1000 - 100 = 900 for contract 1 and from 800 with no discount recorded for contract 2,
    // which must print 800,00 and not a blank.
    for (const char *esperado : {
             "Locação: 1", "Endereço: RUA A 100", "Compl.: AP 1", "Bairro: CENTRO",
             // The property's city, not the correspondence city.
             "Cidade: CURITIBA", "Estado: PR", "Proprietário: DONO UM", "Fone Res.: 4133330001", "Fone Com.: 4133330002",
             "Fone Cel.: 41999990003", "Locatário: INQUILINO A", "Fone Res.: 4133331111", "Data Incial: 10/02/2023",
             "Data Final: 10/02/2026", "Reajuste: 12", "Valor: 1.000,00", "Valor com Bônus: 900,00", "Locação: 2",
             "Proprietário: DONO DOIS", "Valor: 800,00", "Valor com Bônus: 800,00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    // LONDRINA is in the data just as contract 1's correspondence city, so finding it would mean
    // the wrong city was joined.
    EXPECT_FALSE(texto.contains(QStringLiteral("LONDRINA")));
    const QStringList fiadores = linhas.filter(QStringLiteral("Fiador:"));
    // Two lines in the whole listing, both contract 1's, so contract 2 prints no empty guarantor
    // line.
    ASSERT_EQ(fiadores.size(), 2);
    EXPECT_TRUE(fiadores.at(0).contains(QStringLiteral("Fiador: FIADOR X")));
    EXPECT_TRUE(fiadores.at(0).contains(QStringLiteral("Fone Cel.: 41988887777")));
    EXPECT_TRUE(fiadores.at(1).contains(QStringLiteral("Fiador: FIADOR Y")));
    // Both under the first contract, before the second one's block.
    const qsizetype segundo = linhas.indexOf(linhas.filter(QStringLiteral("Locação: 2")).constFirst());
    EXPECT_GT(segundo, linhas.indexOf(fiadores.at(1)));

    // "&Visualizar" then "&Imprimir".
    QTest::mouseClick(filtro->BtnImprimir, Qt::LeftButton);
    // The list accumulates over both clicks: true from the preview, then false from the print. A
    // preview flag left set would make the second entry true.
    EXPECT_EQ(filtro->previas, (QList<bool>{true, false}));
}

// Applies marked contracts, a generic condition and the special filter one after the other on the
// same form. The expected lists show that a new filter replaces the last one: the final result
// holds contract 1, which was neither marked nor let to tenant 21.
TEST_F(RelatorioRenovacaoTest, MarcadosEFiltrosRestringemEFicamParaAProximaImpressao)
{
    auto filtro = abrir();
    dialogos.aceitarTodos();
    // Nothing marked: the selection's message, no filter.
    marcar({});
    QTest::mouseClick(filtro->BtnMarcados, Qt::LeftButton);
    ASSERT_EQ(dialogos.pedidos().size(), 1);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Desculpe, mas não existem locações selecionadas para aplicar.\r"
                                                       "Você deve efetuar a marcação no cadastro de Locações."));
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Atenção (Seleção de Locações)"));
    EXPECT_EQ(dialogos.ultimo().tipo, Dialogos::Tipo::Erro);
    EXPECT_FALSE(filtro->pnFiltro->isVisible());
    // Forgets the expected message, so that the check at the end of the test sees just the dialogs
    // raised from here on.
    dialogos.limpar();

    // Marked 2 and 3: only those ending in the period, twice.
    marcar({2, 3});
    QTest::mouseClick(filtro->BtnMarcados, Qt::LeftButton);
    EXPECT_TRUE(filtro->pnFiltro->isVisible());
    EXPECT_EQ(filtro->lblFiltro->text(), QStringLiteral("Locações Selecionadas"));
    // The text with the marked contracts applied. It must be the same after two prints with
    // different periods, so the period does not pile up in the query.
    const QString filtrado = dmReport.cds_locacoes.dst().sql();
    periodo(*filtro, "01/02/2026", "31/03/2026");
    QTest::mouseClick(filtro->BtnImprimir, Qt::LeftButton);
    // Contract 3 is marked too but ends on 20/05/2026, after this period; marking narrows the
    // listing and does not override the dates.
    EXPECT_EQ(Contratos(*filtro), QList<int>{2});
    periodo(*filtro, "01/02/2026", "31/12/2026");
    QTest::mouseClick(filtro->BtnImprimir, Qt::LeftButton);
    EXPECT_EQ(Contratos(*filtro), (QList<int>{2, 3}));
    EXPECT_TRUE(filtro->pnFiltro->isVisible());
    EXPECT_EQ(dmReport.cds_locacoes.dst().sql(), filtrado);

    // The generic filter as its builder hands it over.
    filtro->AplicarFiltro(QStringLiteral("CL.CL_CODIGO = 21"), QStringLiteral("Locatário igual a 21"));
    QTest::mouseClick(filtro->BtnImprimir, Qt::LeftButton);
    // The period still runs to December, so tenant 21 gives 2 and 3, the same codes as the marked
    // ones. The label checked next is what tells the two filters apart.
    EXPECT_EQ(Contratos(*filtro), (QList<int>{2, 3}));
    EXPECT_TRUE(filtro->lblFiltro->text().endsWith(QStringLiteral("Locatário igual a 21")));

    // The special filter's owner criterion (owner or participant).
    QTimer::singleShot(0, [] {
        auto *especial = qobject_cast<TFrm_FiltroLocacoesEspecial *>(QApplication::activeModalWidget());
        ASSERT_NE(especial, nullptr);
        QTest::keyClicks(especial->EdtCodigo[CriteriosLocacoes::Proprietario], QStringLiteral("10"));
        QTest::mouseClick(especial->BtnAplicar, Qt::LeftButton);
    });
    QTest::mouseClick(filtro->BtnFiltrarEspecial, Qt::LeftButton);
    QTest::mouseClick(filtro->BtnImprimir, Qt::LeftButton);
    // Owner 10 has property 1, let in contracts 1 and 3. Added to the tenant condition instead of
    // replacing it, the criterion would leave 3 alone.
    EXPECT_EQ(Contratos(*filtro), (QList<int>{1, 3}));
    EXPECT_TRUE(dialogos.pedidos().isEmpty()) << dialogos.textos().join('|').toStdString();
}

// Uses the preview button for each refusal, so it can also check that the preview flag goes back
// to false when no listing comes out.
TEST_F(RelatorioRenovacaoTest, DatasInvalidasOuPeriodoVazioNaoImprimem)
{
    auto filtro = abrir();
    dialogos.aceitarTodos();
    const QString frame = dmReport.cds_locacoes.dst().sql();
    struct Caso
    {
        const char *inicio;
        const char *fim;
        const char *mensagem;
        const char *titulo;
    };
    // 31 February fits the mask but is no date, and the second case leaves the end blank. The
    // third is a valid period that matches nothing, as the contracts end in February, March and
    // May.
    const Caso casos[] = {
        {"31/02/2026", "31/03/2026", "Data Inválida. Por favor, informe uma data válida", "Atenção (Data)"},
        {"01/02/2026", "  /  /    ", "Data Inválida. Por favor, informe uma data válida", "Atenção (Data)"},
        {"01/06/2026", "30/06/2026", "Os critérios não resultam em um relatório válido ou a tabela está vazia.", "Atenção (Filtro)"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.inicio);
        // Cleared per case so that the count of one below belongs to this click.
        dialogos.limpar();
        periodo(*filtro, c.inicio, c.fim);
        QTest::mouseClick(filtro->BtnVisualizar, Qt::LeftButton);
        ASSERT_EQ(dialogos.pedidos().size(), 1);
        EXPECT_EQ(dialogos.ultimo().texto, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(dialogos.ultimo().titulo, QString::fromUtf8(c.titulo));
        EXPECT_EQ(dialogos.ultimo().tipo, Dialogos::Tipo::Erro);
        EXPECT_TRUE(filtro->pdfs.isEmpty());
        EXPECT_FALSE(filtro->PreVisualizar);
        // The query text must be restored on the refused paths too, including the one where the
        // dates were valid and the result was empty.
        EXPECT_EQ(dmReport.cds_locacoes.dst().sql(), frame);
    }
}

// The period is bound as dates: a workstation whose dates read "10.02.2026"
// lists the same contracts.
TEST_F(RelatorioRenovacaoTest, EstacaoComOutroSeparadorDeDataListaOsMesmosContratos)
{
    // Default constructed, so it holds a copy of the default locale before the next line changes
    // it.
    const QLocale anterior;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Restores the locale however the test ends, a failed assertion included. The filter is
    // declared after this guard and is destroyed before it, so its whole life is spent under the
    // German locale.
    const auto voltar = qScopeGuard([anterior] { QLocale::setDefault(anterior); });
    auto filtro = abrir();
    periodo(*filtro, "01/02/2026", "31/03/2026");
    QTest::mouseClick(filtro->BtnImprimir, Qt::LeftButton);
    EXPECT_EQ(Contratos(*filtro), (QList<int>{1, 2}));
}

// Goes through the real menu action instead of building the filter directly, to cover the
// registration of the window and the dates it opens with.
TEST_F(RelatorioRenovacaoTest, ItemDoMenuPrincipalAbreOFiltroEFechaOTextoDeVolta)
{
    QMainWindow janela;
    auto *area = new QMdiArea(&janela);
    janela.setCentralWidget(area);
    RegistroJanelas registro;
    // The lambda hands out pointers to this test's own modules, so the window opened from the menu
    // works on dmReport and its query text can be checked here.
    RegistrarJanelasLocacoes(registro, [this] { return ModulosLocacoes{&m.dm, nullptr, &dmReport}; });
    bool cadastroModal = false;
    AcoesPrincipal acoes(&janela, area, cadastroModal, registro);
    janela.show();
    const QString antes = dmReport.cds_locacoes.dst().sql();

    QAction *item = janela.findChild<QAction *>(QStringLiteral("Rel_Renovacao"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("Contratos a &Renovar..."));
    ASSERT_TRUE(item->isEnabled());
    // Set inside the callback and checked after the trigger. Without it the test would pass if the
    // window never opened, as none of the expectations below would run.
    bool visto = false;
    // Queued before trigger(), which blocks while the modal filter is open.
    QTimer::singleShot(0, [&] {
        auto *f = qobject_cast<TFrm_FiltroRenovacao *>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        visto = true;
        EXPECT_EQ(f->windowTitle(), QStringLiteral("RENOVAÇÃO DE CONTRATO - Relatório"));
        EXPECT_EQ(f->LblTitulo->text(), QStringLiteral("Relatório de Contratos a Renovar"));
        // The opening period is the 30 days up to the clock's date: 2 January plus 30 days is 1
        // February 2026.
        EXPECT_EQ(f->EdtDataIni->text(), QStringLiteral("02/01/2026"));
        EXPECT_EQ(f->EdtDataFim->text(), QStringLiteral("01/02/2026"));
        EXPECT_TRUE(f->BtnFiltrarEspecial->isVisible());
        EXPECT_TRUE(f->btnFiltrar->isVisible());
        EXPECT_TRUE(f->BtnMarcados->isVisible());
        EXPECT_FALSE(f->EdtnomeIni->isVisible());
        EXPECT_EQ(f->RGOrdem.size(), 3);
        EXPECT_TRUE(dmReport.cds_locacoes.dst().sql().contains(QStringLiteral("IMOVELPARTICIPANTES IP")));
        // Closes the modal window, which lets trigger() return and the test go on.
        QTest::keyClick(f, Qt::Key_Escape);
    });
    item->trigger();
    EXPECT_TRUE(visto);
    // Compared after the window has closed: the text the filter used while open must not remain in
    // the shared module.
    EXPECT_EQ(dmReport.cds_locacoes.dst().sql(), antes);
}

} // namespace relatoriorenovacao
