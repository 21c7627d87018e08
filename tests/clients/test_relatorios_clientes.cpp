// The client reports (list, birthday list, sheet) printed through their
// filter on a real database and read back from the PDF.
#include "DataModuloTeste.h"
#include "FiltroEmPdf.h"
#include "GravadorDialogos.h"
#include "LeituraArquivos.h"
#include "RelogioTeste.h"
#include "clients/UFiltroClientes.h"
#include "common/data/Selecao.h"
#include "common/data/UDMReport.h"
#include "common/library/Instalacao.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace relatorios_clientes_teste {

using FiltroClientesTeste = FiltroEmPdf<TFrm_FiltroClientes>;

// Prints the client reports through their filter window and reads the PDFs back as text. The
// constructor seeds ten clients chosen for their edge cases, abrirFiltro opens a filter over
// dmReport, and a click on a print button leaves the path of the PDF in the filter's pdfs.
// LinhasClientes then keeps the lines that name a client, which the tests compare with what the
// seeded rows must give. The clock stands at 10/01/2026, so default dates and ages don't depend on
// the day of the run.
class RelatoriosClientesTest : public ::testing::Test
{
protected:
    // Runs after all the members are built, so the database, the report module and the temporary
    // folder already exist when the body uses them.
    RelatoriosClientesTest()
    {
        Instalacao::DefinirPastaExecutavel(pastaExe.path());
        // The city goes in before the clients because cliente() gives each of them city 1; the
        // list test expects it back as "CURITIBA PR".
        for (const char *sql : {
                 "delete from ESTADOS where ES_UF <> 'PR'",
                 "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (1, 'CURITIBA', 'PR')",
             })
            m.executar(QString::fromLatin1(sql));
        // code, name, birth date, owner, tenant, archived
        cliente(1, "ANA", "1990-01-20", "S", "N", "N");
        cliente(2, "BRUNO", "1985-02-05", "S", "N", "N");
        cliente(3, "CARLA", "1970-03-31", "S", "N", "N");
        cliente(4, "DIEGO", "1980-04-15", "S", "N", "N");
        cliente(5, "EVA", "1975-12-25", "S", "N", "N");
        // A null archived flag must count as active: FABIO is expected in the birthday cases that
        // ask for active clients only.
        cliente(6, "FABIO", "2000-01-05", "S", "N", nullptr);
        // No birth date, so GIL is in none of the birthday cases, not even the one over a whole
        // year, but he is still one of the ten lines of the simple list.
        cliente(7, "GIL", nullptr, "S", "N", "N");
        // Born on a leap day, for the years in which 29/02 doesn't exist.
        cliente(8, "HELENA", "2000-02-29", "S", "N", "N");
        cliente(9, "IVO", "1960-02-10", "S", "N", "S");
        // The one tenant, and not an owner, so the two roles can be told apart by who is printed.
        cliente(10, "JOANA", "1990-02-01", "N", "S", "N");
    }
    // The body of a destructor runs before the members go, so the path is replaced while pastaExe
    // still has its folder on disk.
    ~RelatoriosClientesTest() override { Instalacao::DefinirPastaExecutavel(QString()); }

    // Inserts one client. A null nascimento or excluido is stored as a database null, while the
    // other texts must not be null; city, phone and CPF are the same for everyone.
    void cliente(int codigo, const char *nome, const char *nascimento, const char *proprietario, const char *locatario,
                 const char *excluido)
    {
        SqlQuery q(m.db());
        q.setSql(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME, CL_NASCIMENTO, CL_PROPIETARIO, CL_LOCATARIO, CL_EXCLUIDO, "
                                "CL_CIDADERES, CL_FONERES, CL_CPF) values (:C, :N, :D, :P, :L, :E, 1, '4133330000', '52998224725')"));
        q.setParam(QStringLiteral("C"), codigo);
        q.setParam(QStringLiteral("N"), QString::fromLatin1(nome));
        // The date is bound as a QDate, not as text, and a missing one as a null that still
        // carries the date type, so the parameter has the same type for every client.
        q.setParam(QStringLiteral("D"), nascimento ? QVariant(QDate::fromString(QString::fromLatin1(nascimento), Qt::ISODate))
                                                   : QVariant(QMetaType(QMetaType::QDate)));
        q.setParam(QStringLiteral("P"), QString::fromLatin1(proprietario));
        q.setParam(QStringLiteral("L"), QString::fromLatin1(locatario));
        q.setParam(QStringLiteral("E"), excluido ? QVariant(QString::fromLatin1(excluido)) : QVariant(QMetaType(QMetaType::QString)));
        q.execSql();
    }

    // The window is shown because isVisible() is true for a child only when its parents are
    // visible too. The caller owns it, so in a loop each filter is destroyed before the next one
    // opens on the same dmReport.
    std::unique_ptr<FiltroClientesTeste> abrirFiltro()
    {
        auto filtro = std::make_unique<FiltroClientesTeste>(nullptr, dmReport);
        filtro->show();
        return filtro;
    }

    // The lines of the PDF that hold one of the clients' names.
    static QStringList LinhasClientes(const QString &pdf, int pagina = 0)
    {
        // The spaces around the name keep "ANA" from matching inside "JOANA". They also mean that
        // a name counts only with text on both sides of it in the line, as it has in the report's
        // columns.
        static const QStringList nomes = {"ANA", "BRUNO", "CARLA", "DIEGO", "EVA", "FABIO", "GIL", "HELENA", "IVO", "JOANA"};
        QStringList linhas;
        for (const QString &l : leitura::LinhasPdf(pdf, pagina))
            for (const QString &n : nomes)
                if (l.contains(QLatin1Char(' ') + n + QLatin1Char(' ')))
                    linhas << l;
        return linhas;
    }

    // Declared first, so the clock is already fixed when the database and the report module are
    // built, and it is released after them.
    RelogioTeste hoje{QDate(2026, 1, 10)};
    QTemporaryDir pastaExe;
    DataModuloTeste m;
    // Must stay below m: it is built from m.dm and has to be destroyed before it.
    TDMReport dmReport{m.dm};
};

} // namespace relatorios_clientes_teste
using namespace relatorios_clientes_teste;

// Prints the birthday list for each interval and compares clients, order and ages. One dmReport
// serves all the cases, so a case that left its query changed would spoil those after it.
TEST_F(RelatoriosClientesTest, AniversariantesPorMesEDiaJuntosComIdadeNoAniversario)
{
    struct Caso
    {
        // Both dates are typed as dd/mm/yyyy, and both ends belong to the interval: IVO, born on
        // 10/02, is expected when it ends on 10/02/2026.
        const char *inicio;
        const char *fim;
        int selecao;   // Proprietários, Locatários, Todos
        int clientes;  // Todos, Ativos, Arq.Morto
        QStringList esperado;  // "name dd/mm age", in the printed order
        const char *descricao;
    };
    // The age is the year in which the birthday falls less the year of birth. From 20/12/2026 to
    // 10/01/2027 EVA gets 2026 - 1975 = 51 and FABIO 2027 - 2000 = 27. ANA is 36 in January 2026,
    // but 37 in the interval that starts in April and meets her birthday in 2027.
    const Caso casos[] = {
        // Across a month: the Part's separate month and day tests found nobody here.
        {"15/01/2026", "10/02/2026", 0, 1, {"ANA 20/01 36", "BRUNO 05/02 41"}, "Aniversariantes (Proprietários)"},
        {"15/01/2026", "10/02/2026", 2, 0, {"ANA 20/01 36", "JOANA 01/02 36", "BRUNO 05/02 41", "IVO 10/02 66"}, "Aniversariantes"},
        {"01/03/2026", "30/04/2026", 0, 1, {"CARLA 31/03 56", "DIEGO 15/04 46"}, "Aniversariantes (Proprietários)"},
        // Across the year's end: December first, the age of the birthday in the interval.
        {"20/12/2026", "10/01/2027", 0, 1, {"EVA 25/12 51", "FABIO 05/01 27"}, "Aniversariantes (Proprietários)"},
        // 29/02 falls on 28/02 in a year without it.
        {"20/02/2026", "28/02/2026", 0, 0, {"HELENA 29/02 26"}, "Aniversariantes (Proprietários)"},
        {"01/01/2026", "31/12/2026", 1, 0, {"JOANA 01/02 36"}, "Aniversariantes (Locatários)"},
        {"01/01/2026", "31/12/2026", 2, 2, {"IVO 10/02 66"}, "Aniversariantes"},
        // A whole year from any day: everyone born, from the first day on.
        {"01/04/2026", "31/03/2027", 0, 1,
         {"DIEGO 15/04 46", "EVA 25/12 51", "FABIO 05/01 27", "ANA 20/01 37", "BRUNO 05/02 42", "HELENA 29/02 27", "CARLA 31/03 57"},
         "Aniversariantes (Proprietários)"},
    };
    for (const Caso &caso : casos) {
        // Names the interval and the two choices in a failure message, since all the cases share
        // the same expectations.
        SCOPED_TRACE(QStringLiteral("%1-%2 %3/%4").arg(caso.inicio, caso.fim).arg(caso.selecao).arg(caso.clientes).toStdString());
        auto filtro = abrirFiltro();
        filtro->RGTipo.at(TFrm_FiltroClientes::Aniversariantes)->click();
        // The birthday list has its own order, by date within the interval, so the order choice is
        // hidden and the dates take its place.
        EXPECT_FALSE(filtro->RGOrdem.at(0)->isVisible());
        EXPECT_TRUE(filtro->EdtDataIni->isVisible());
        filtro->EdtDataIni->setText(QString::fromLatin1(caso.inicio));
        filtro->EdtDataFim->setText(QString::fromLatin1(caso.fim));
        filtro->RGSelecao.at(caso.selecao)->click();
        filtro->rgClientes.at(caso.clientes)->click();
        // Taken after the filter has opened and before it prints, to be compared once the report
        // is done.
        const QString sqlBase = dmReport.cds_clientes.dst().sql();
        filtro->BtnVisualizar->click();
        // Stops here when nothing was printed, because at(0) below needs an element.
        ASSERT_EQ(filtro->pdfs.size(), 1);
        QStringList linhas;
        for (const QString &l : LinhasClientes(filtro->pdfs.at(0))) {
            // The line starts with code and name and ends with birthday and age, so these are
            // taken from the two ends and whatever is printed between them doesn't matter. Client
            // 1's line comes out as "ANA 20/01 36".
            const QStringList p = l.split(u' ');
            linhas << p.at(1) + u' ' + p.at(p.size() - 2) + u' ' + p.constLast();
        }
        EXPECT_EQ(linhas, caso.esperado);
        const QString texto = leitura::LinhasPdf(filtro->pdfs.at(0)).join(u'\n');
        // The line break after the title makes it match to its end: plain "Aniversariantes" must
        // not be satisfied by "Aniversariantes (Proprietários)".
        EXPECT_TRUE(texto.contains(QString::fromUtf8(caso.descricao) + u'\n')) << qPrintable(texto);
        EXPECT_TRUE(texto.contains(QStringLiteral("Total de registros: %1").arg(caso.esperado.size())));
        EXPECT_TRUE(texto.contains(QStringLiteral("Aniversário")));
        EXPECT_EQ(dmReport.cds_clientes.dst().sql(), sqlBase) << "the query's text is given back";
    }
}

// Each pair of dates must bring up its one message and stop the printing before a PDF is made.
TEST_F(RelatoriosClientesTest, DatasDoAniversarioRecusadasNadaImpresso)
{
    struct Caso
    {
        const char *inicio;
        const char *fim;
        const char *mensagem;
    };
    // A day that doesn't exist, a date mask left blank, and an end one day before the start. The
    // first two share a message; the third is made of two valid dates and has its own.
    for (const Caso &caso : {Caso{"31/02/2026", "10/03/2026", "Data inválida, por favor informe intervalo de datas válido."},
                             Caso{"10/03/2026", "  /  /    ", "Data inválida, por favor informe intervalo de datas válido."},
                             Caso{"10/03/2026", "09/03/2026", "Data inicial é maior que a data final"}}) {
        auto filtro = abrirFiltro();
        filtro->RGTipo.at(TFrm_FiltroClientes::Aniversariantes)->click();
        filtro->EdtDataIni->setText(QString::fromLatin1(caso.inicio));
        filtro->EdtDataFim->setText(QString::fromLatin1(caso.fim));
        // Created once the filter is open, so it records only what the print button brings up. The
        // answer is set before the click, which doesn't return until the dialog is answered.
        GravadorDialogos dialogos;
        dialogos.responder(Dialogos::Ok);
        filtro->BtnImprimir->click();
        // Compares the whole list, so a second dialog after the refusal would fail as well.
        EXPECT_EQ(dialogos.textos(), QStringList{QString::fromUtf8(caso.mensagem)});
        EXPECT_TRUE(filtro->pdfs.isEmpty());
    }
}

// Checks the state of a filter just opened, then what each report type shows and hides.
TEST_F(RelatoriosClientesTest, TipoPadraoEIntervaloDoMesCorrente)
{
    auto filtro = abrirFiltro();
    EXPECT_EQ(filtro->windowTitle(), QStringLiteral("CLIENTES - Relatório"));
    EXPECT_TRUE(filtro->RGTipo.at(0)->isChecked());
    // The first and last day of the fixed clock's month: 10/01/2026 gives 01/01 to 31/01.
    EXPECT_EQ(filtro->EdtDataIni->text(), QStringLiteral("01/01/2026"));
    EXPECT_EQ(filtro->EdtDataFim->text(), QStringLiteral("31/01/2026"));
    EXPECT_TRUE(filtro->rgClientes.at(1)->isChecked());
    // What each type shows.
    struct Caso
    {
        int tipo;
        // Each flag stands for a group of controls that come and go together: dates with the role
        // and archive choices, order with its bounds and the two filter buttons, and the
        // one-per-page box.
        bool datas, ordem, quebra;
    };
    // The types by index: simple list, birthdays, sheet. The first is already checked when the
    // loop clicks it, so it must also hold when chosen again.
    for (const Caso &c : {Caso{0, false, true, false}, Caso{1, true, false, false}, Caso{2, false, true, true}}) {
        filtro->RGTipo.at(c.tipo)->click();
        EXPECT_EQ(filtro->EdtDataIni->isVisible(), c.datas);
        EXPECT_EQ(filtro->RGSelecao.at(0)->isVisible(), c.datas);
        EXPECT_EQ(filtro->rgClientes.at(0)->isVisible(), c.datas);
        EXPECT_EQ(filtro->RGOrdem.at(0)->isVisible(), c.ordem);
        EXPECT_EQ(filtro->EdtnomeIni->isVisible(), c.ordem);
        EXPECT_EQ(filtro->BtnMarcados->isVisible(), c.ordem);
        EXPECT_EQ(filtro->btnFiltrar->isVisible(), c.ordem);
        EXPECT_EQ(filtro->CBQuebra->isVisible(), c.quebra);
    }
}

// The simple list is the default type, so only the order is chosen here. Order 0 is by code, which
// puts client 1 on the first line and client 10 on the last.
TEST_F(RelatoriosClientesTest, ListaSimplificadaComColunasEArquivados)
{
    auto filtro = abrirFiltro();
    filtro->RGOrdem.at(0)->click();
    filtro->BtnVisualizar->click();
    ASSERT_EQ(filtro->pdfs.size(), 1);
    const QStringList linhas = leitura::LinhasPdf(filtro->pdfs.at(0));
    // On a QStringList contains() compares whole elements, so the heading must be exactly this
    // line, with the columns in this order.
    EXPECT_TRUE(linhas.contains(QStringLiteral("Código Nome Fone Residencial Fone Comercial Celular Cidade Estado")));
    const QStringList clientes = LinhasClientes(filtro->pdfs.at(0));
    // Ten includes IVO, archived, and GIL, without a birth date. The assert also protects at(0)
    // and at(9) below.
    ASSERT_EQ(clientes.size(), 10) << "archived clients are listed too";
    // The stored 4133330000 is printed as (41) 3333-0000. The city follows at once because the
    // clients have no business or mobile phone.
    EXPECT_TRUE(clientes.at(0).contains(QStringLiteral("ANA (41) 3333-0000 CURITIBA PR")));
    EXPECT_TRUE(clientes.at(9).contains(QStringLiteral("JOANA")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("Total de registros: 10")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("Ordenado por Código")));
}

// Restricts the list to the marked clients. The restriction has to go in ahead of the query's
// "order by", since a condition after it would not be valid SQL.
TEST_F(RelatoriosClientesTest, MarcadosAplicadosAntesDoOrderByDaConsulta)
{
    // The test proves its point only while the base query has an "order by", so it stops if that
    // is gone.
    ASSERT_TRUE(dmReport.cds_clientes.dst().sql().contains(QStringLiteral("order by"), Qt::CaseInsensitive));
    auto filtro = abrirFiltro();
    {
        // With nothing marked the button must answer with an error and leave the filter panel
        // hidden. The inner block ends the recorder before the selection is filled.
        GravadorDialogos dialogos;
        dialogos.responder(Dialogos::Ok);
        filtro->BtnMarcados->click();
        ASSERT_EQ(dialogos.pedidos().size(), 1);
        EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Atenção (Seleção de Clientes)"));
        EXPECT_EQ(dialogos.ultimo().tipo, Dialogos::Tipo::Erro);
        EXPECT_FALSE(filtro->pnFiltro->isVisible());
    }
    {
        // Fills the selection through an object of its own, closed before the filter's button is
        // clicked again. EVA goes in before CARLA, so the order printed below can't be the order
        // of marking.
        Selecao selecao(TipoSelecao::Clientes);
        selecao.Vincular();
        selecao.Abrir();
        selecao.Adicionar(5, QStringLiteral("EVA"));
        selecao.Adicionar(3, QStringLiteral("CARLA"));
        selecao.Fechar();
    }
    filtro->BtnMarcados->click();
    EXPECT_TRUE(filtro->pnFiltro->isVisible());
    EXPECT_EQ(filtro->lblFiltro->text(), QStringLiteral("Clientes Selecionados"));
    filtro->BtnVisualizar->click();
    ASSERT_EQ(filtro->pdfs.size(), 1);
    const QStringList clientes = LinhasClientes(filtro->pdfs.at(0));
    ASSERT_EQ(clientes.size(), 2);
    EXPECT_TRUE(clientes.at(0).contains(QStringLiteral("CARLA")));
    EXPECT_TRUE(clientes.at(1).contains(QStringLiteral("EVA")));
    EXPECT_TRUE(leitura::TextoPdf(filtro->pdfs.at(0)).contains(QStringLiteral("Ordenado por Nome | Clientes Selecionados")));
}

// First the sheet of one client opened by code, then the sheets of three clients on one page or on
// a page each.
TEST_F(RelatoriosClientesTest, FichaDeUmClienteEUmPorPagina)
{
    {
        auto filtro = abrirFiltro();
        // One call must choose the sheet, set the order by code and put the code in both bounds.
        // The bounds follow the chosen order, so with another order "3" would not be read as a
        // code.
        filtro->AbrirFicha(3);
        EXPECT_TRUE(filtro->RGTipo.at(TFrm_FiltroClientes::Ficha)->isChecked());
        EXPECT_TRUE(filtro->RGOrdem.at(0)->isChecked());
        EXPECT_EQ(filtro->EdtnomeIni->text(), QStringLiteral("3"));
        EXPECT_EQ(filtro->EdtnomeFim->text(), QStringLiteral("3"));
        filtro->BtnVisualizar->click();
        ASSERT_EQ(filtro->pdfs.size(), 1);
        const QString texto = leitura::LinhasPdf(filtro->pdfs.at(0)).join(u'\n');
        EXPECT_TRUE(texto.contains(QStringLiteral("Ficha de Clientes")));
        EXPECT_TRUE(texto.contains(QStringLiteral("CARLA")));
        EXPECT_FALSE(texto.contains(QStringLiteral("DIEGO")));
        for (const char *rotulo : {"Código:", "Nome:", "Nascimento:", "Proprietário:", "CPF:", "Mãe:", "Conjuge:", "Corretor:"})
            EXPECT_TRUE(texto.contains(QString::fromUtf8(rotulo))) << rotulo;
        EXPECT_TRUE(texto.contains(QStringLiteral("Total de registros: 1")));
    }
    // The same three clients both times: without the break their sheets fit on one page, with it
    // they take three.
    for (bool umPorPagina : {false, true}) {
        auto filtro = abrirFiltro();
        filtro->RGTipo.at(TFrm_FiltroClientes::Ficha)->click();
        filtro->RGOrdem.at(0)->click();
        filtro->EdtnomeIni->setText(QStringLiteral("1"));
        filtro->EdtnomeFim->setText(QStringLiteral("3"));
        filtro->CBQuebra->setChecked(umPorPagina);
        filtro->BtnVisualizar->click();
        ASSERT_EQ(filtro->pdfs.size(), 1);
        EXPECT_EQ(leitura::PaginasPdf(filtro->pdfs.at(0)), umPorPagina ? 3 : 1);
        if (umPorPagina) {
            // Pages count from 1 and the list from 0: page 2 must hold BRUNO, at index 1.
            for (int p = 1; p <= 3; ++p)
                EXPECT_TRUE(leitura::TextoPdf(filtro->pdfs.at(0), p).contains(QStringList{"ANA", "BRUNO", "CARLA"}.at(p - 1)));
        }
    }
}
