// The value-change report: the live list of the asking-value history under
// its criteria, its code boxes and look-ups, and the landscape report.
#include "Captura.h"
#include "DataModuloTeste.h"
#include "EscolhaConsulta.h"
#include "FiltroEmPdf.h"
#include "GravadorDialogos.h"
#include "LeituraArquivos.h"
#include "RelogioTeste.h"
#include "common/data/Cadeia.h"
#include "common/data/UDMSearch.h"
#include "properties/reports/UFiltroImoveisAlteracaoValor.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

namespace alteracaovalores_teste {

using FiltroPdf = FiltroEmPdf<TFrm_FiltroImoveisAlteracaoValor>;

// Today is 10/04/2024, so the list opens on 10/01/2024 to 10/04/2024. Each
// change is named by its reason.
const char *const Fixture[] = {
    "insert into AGENCIA (AC_CODIGO, AC_NOME) values (7, 'CENTRO')",
    "insert into AGENCIA (AC_CODIGO, AC_NOME) values (123, 'NORTE')",
    "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_PROPIETARIO, CL_EXCLUIDO) values (1, 'DONO UM', 'S', 'N')",
    "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_PROPIETARIO, CL_EXCLUIDO) values (2, 'INQUILINO', 'N', 'N')",
    "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_AGENCIA, IM_PROPIETARIO, IM_STATUS) values (10, 'RUA DEZ', 7, 1, 'V')",
    "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_AGENCIA, IM_PROPIETARIO, IM_STATUS) values (11, 'RUA ONZE', 123, 1, 'D')",
    "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_STATUS) values (12, 'RUA DOZE', 2, 'L')",
    // Reserved, never changed: the property look-up leaves it out.
    "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_STATUS) values (13, 'RUA AAA', 1, 'R')",
    "insert into IMOVEISALTVALOR values (10, '2024-04-01', 'V', 100000, 120000, 'ana', 'SUBIU VENDA')",
    "insert into IMOVEISALTVALOR values (11, '2024-03-15', 'L', 1500, 1400, 'BETO', 'BAIXOU ALUGUEL')",
    "insert into IMOVEISALTVALOR values (12, '2024-01-10', 'L', 900, 900, 'BETO', 'IGUAL')",
    "insert into IMOVEISALTVALOR values (10, '2024-01-09', 'L', 800, 1000, 'ANA', 'ANTES DO PERIODO')",
    "insert into IMOVEISALTVALOR values (11, '2024-04-10', 'V', null, 250000, 'carla', 'PRIMEIRO VALOR')",
};

// Holds one database, one fixed clock and one filter window for each test. Members are built in
// declaration order, so the data module, the look-ups and the clock exist before the constructor
// body loads the rows and creates the window. The tests set the window's boxes and read the effect
// back through motivos(), while the dialog recorder supplies the answers and keeps the texts. The
// window is the last member, so it is destroyed before the data module it works on.
class AlteracaoValores : public ::testing::Test
{
protected:
    AlteracaoValores()
    {
        for (const char *sql : Fixture)
            m.executar(QString::fromUtf8(sql));
        // Created only after the rows are in and the clock is fixed: the window takes its opening
        // period and its agency items while it is being built, and the report test uses both
        // without ever showing it.
        janela = std::make_unique<FiltroPdf>(nullptr, m.dm);
    }

    // Walks the live list itself from first() to eof, so it moves the list's cursor. Sorting is
    // the default because most checks ask only which changes are listed; pass false to get the
    // list's own order.
    QStringList motivos(bool ordenar = true)
    {
        QStringList l;
        Cadeia &c = janela->lista();
        for (c.first(); !c.eof(); c.next())
            l << c.field(QStringLiteral("IA_MOTIVO")).asString();
        if (ordenar)
            l.sort();
        return l;
    }

    // Matches the start of an item, ignoring case. When nothing matches, findText gives -1 and the
    // combo is left with no choice instead of failing here, so a wrong prefix shows up only in a
    // later expectation.
    static void escolher(QComboBox *c, const QString &inicio) { c->setCurrentIndex(c->findText(inicio, Qt::MatchStartsWith)); }

    DataModuloTeste m;
    TDMSearch busca{m.dm};
    RelogioTeste relogio{QDate(2024, 4, 10)};
    GravadorDialogos dialogos;
    std::unique_ptr<FiltroPdf> janela;
};

} // namespace alteracaovalores_teste

using namespace alteracaovalores_teste;

TEST_F(AlteracaoValores, CriteriosComoTabela)
{
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Imóveis - Alterações de Valores"));
    EXPECT_EQ(janela->EdtDe->text(), QStringLiteral("10/01/2024"));
    EXPECT_EQ(janela->EdtAte->text(), QStringLiteral("10/04/2024"));
    janela->show();
    capturar(*janela, "alteracao-valores");
    // Of the three changed properties, 12 has the highest code, and its only change is IGUAL.
    EXPECT_EQ(motivos(false).first(), QStringLiteral("IGUAL")) << "property code descending";
    // IGUAL falls on the first day, 10/01, and PRIMEIRO VALOR on the last, 10/04, so both limits
    // are inclusive. The change of 09/01 is one day too early.
    EXPECT_EQ(motivos(), (QStringList{"BAIXOU ALUGUEL", "IGUAL", "PRIMEIRO VALOR", "SUBIU VENDA"})) << "both ends of the 91 days";
    EXPECT_EQ(janela->lbInfo->text(), QStringLiteral("4 Registros Listados"));
    // The rows hold 'ana' and 'ANA', which share one item, and BETO twice, which also gives one.
    EXPECT_EQ(janela->CBusuario->count(), 4) << "TODOS, ANA, BETO, CARLA";

    struct Caso
    {
        const char *nome;
        std::function<void(FiltroPdf &)> criterio;
        QStringList esperado;
    };
    // Each case sets one criterion on top of the opening period. Raised and lowered both let equal
    // values through, so the change from 900 to 900 is in both results. A null earlier value is
    // taken as 0, which makes 0 to 250000 a rise. Property 12 has no agency and therefore appears
    // under neither agency. The situation is read from the property as it stands: property 10 has
    // status 'V' now.
    const Caso casos[] = {
        {"user in lower case under its capitals", [](FiltroPdf &j) { escolher(j.CBusuario, QStringLiteral("ANA")); }, {"SUBIU VENDA"}},
        {"agency 7", [](FiltroPdf &j) { escolher(j.CbAgencia, QStringLiteral("7  -")); }, {"SUBIU VENDA"}},
        {"agency 123", [](FiltroPdf &j) { escolher(j.CbAgencia, QStringLiteral("123  -")); }, {"BAIXOU ALUGUEL", "PRIMEIRO VALOR"}},
        {"sold now, whatever it was then", [](FiltroPdf &j) { j.RgSituacao->setCurrentIndex(3); }, {"SUBIU VENDA"}},
        {"sale values", [](FiltroPdf &j) { j.RgValor->setCurrentIndex(1); }, {"PRIMEIRO VALOR", "SUBIU VENDA"}},
        {"rent values", [](FiltroPdf &j) { j.RgValor->setCurrentIndex(2); }, {"BAIXOU ALUGUEL", "IGUAL"}},
        {"raised (empty before counts as 0)", [](FiltroPdf &j) { j.RgFormaAlteracao->setCurrentIndex(1); },
         {"IGUAL", "PRIMEIRO VALOR", "SUBIU VENDA"}},
        {"lowered", [](FiltroPdf &j) { j.RgFormaAlteracao->setCurrentIndex(2); }, {"BAIXOU ALUGUEL", "IGUAL"}},
        {"owner", [](FiltroPdf &j) { QTest::keyClicks(j.EdtCodProprietario, QStringLiteral("1")); },
         {"BAIXOU ALUGUEL", "PRIMEIRO VALOR", "SUBIU VENDA"}},
        {"property", [](FiltroPdf &j) { j.EdtImovel->setText(QStringLiteral("11")); }, {"BAIXOU ALUGUEL", "PRIMEIRO VALOR"}},
        {"period moved back a day", [](FiltroPdf &j) {
             // The date goes in before the user is chosen, so the refresh caused by the choice
             // already sees it. The 'ANA' row of 09/01 then joins the 'ana' row of 01/04.
             j.EdtDe->setText(QStringLiteral("09/01/2024"));
             escolher(j.CBusuario, QStringLiteral("ANA"));
         },
         {"ANTES DO PERIODO", "SUBIU VENDA"}},
        {"a date that is none adds nothing", [](FiltroPdf &j) {
             // With no usable start date the lower limit falls away, and the change of 09/01 comes
             // in as the fifth row.
             j.EdtDe->setText(QStringLiteral("  /  /    "));
             j.AtualizarLista();
         },
         {"ANTES DO PERIODO", "BAIXOU ALUGUEL", "IGUAL", "PRIMEIRO VALOR", "SUBIU VENDA"}},
    };
    for (const Caso &c : casos) {
        // The last two cases alter the start date, so each round sets it again before its own
        // criterion.
        janela->EdtDe->setText(QStringLiteral("10/01/2024"));
        c.criterio(*janela);
        EXPECT_EQ(motivos(), c.esperado) << c.nome;
        EXPECT_TRUE(dialogos.pedidos().isEmpty()) << c.nome;
        // Item 0 stands for no restriction in these combos. Without this reset, and the clearing
        // of the two code boxes below, criteria would pile up from one case to the next.
        for (QComboBox *e : {janela->CBusuario, janela->CbAgencia, janela->RgSituacao, janela->RgValor, janela->RgFormaAlteracao})
            e->setCurrentIndex(0);
        janela->EdtCodProprietario->clear();
        janela->EdtImovel->clear();
    }
    // The last case left the start date blank; the order check needs the opening period again.
    // Button 5 then sorts by date downwards: 10/04, 01/04, 15/03, 10/01.
    janela->EdtDe->setText(QStringLiteral("10/01/2024"));
    janela->RGOrdem->button(5)->click();
    EXPECT_EQ(motivos(false), (QStringList{"PRIMEIRO VALOR", "SUBIU VENDA", "BAIXOU ALUGUEL", "IGUAL"})) << "newest change first";

    // The answer has to be ready beforehand, because the message appears while the key is still
    // being handled. A letter in the owner code makes the filter unusable.
    dialogos.aceitarTodos();
    QTest::keyClicks(janela->EdtCodProprietario, QStringLiteral("x"));
    EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Desculpe, filtro não suportado.\r\rPor favor, tente novamente")});
    // Five rows, not four: the period is dropped together with the bad code.
    EXPECT_EQ(motivos().size(), 5) << "a refused filter lists the whole history";
}

TEST_F(AlteracaoValores, CodigosDatasEConsultas)
{
    janela->show();
    // Focus is given only inside the active window, and the focus changes and F3 presses below
    // depend on it.
    QApplication::setActiveWindow(janela.get());
    dialogos.responder(Dialogos::Ok);
    // It has the shape of a date, but February has no 31st day.
    janela->EdtDe->setText(QStringLiteral("31/02/2024"));
    // The message takes the focus, as a real one does, which ends the
    // box's editing again: still one message.
    dialogos.tomarFocoAoMostrar(janela->EdtDe);
    emit janela->EdtDe->editingFinished();
    // Takes the focus hook away, so later messages no longer pull the focus from the date box.
    dialogos.aoMostrar = {};
    EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Por Favor, informe uma data Válida")});

    // A client who owns nothing empties the owner boxes and all owners list again.
    dialogos.limpar();
    janela->EdtDe->setText(QStringLiteral("10/01/2024"));
    // Property 12 names client 2 in IM_PROPIETARIO, but the client is marked 'N' in
    // CL_PROPIETARIO, and the code is refused. The refusal is silent: the check of all the texts
    // at the end finds no message for it.
    janela->EdtCodProprietario->setText(QStringLiteral("2"));
    emit janela->EdtCodProprietario->editingFinished();
    EXPECT_TRUE(janela->EdtCodProprietario->text().isEmpty());
    EXPECT_TRUE(janela->EdtProprietario->text().isEmpty());
    EXPECT_EQ(motivos().size(), 4);
    janela->EdtCodProprietario->setText(QStringLiteral("1"));
    emit janela->EdtCodProprietario->editingFinished();
    EXPECT_EQ(janela->EdtProprietario->text(), QStringLiteral("DONO UM"));
    // clear() does not emit editingFinished, so the name box is emptied by hand along with the
    // code.
    janela->EdtCodProprietario->clear();
    janela->EdtProprietario->clear();

    // Reserved but never changed: not a property of this history.
    dialogos.responder(Dialogos::Ok);
    janela->EdtImovel->setText(QStringLiteral("13"));
    emit janela->EdtImovel->editingFinished();
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Código de imóvel inválido."));
    janela->EdtImovel->setText(QStringLiteral("11"));
    emit janela->EdtImovel->editingFinished();
    EXPECT_EQ(janela->EdtEndereco->text(), QStringLiteral("RUA ONZE"));
    janela->EdtImovel->clear();
    // An empty code is accepted without a message and takes the address away with it.
    emit janela->EdtImovel->editingFinished();
    EXPECT_TRUE(janela->EdtEndereco->text().isEmpty());

    // F3 opens each look-up; the property one lists only changed properties.
    QString titulo;
    // Set up before the key press, since the look-up has been opened and answered by the time
    // keyClick returns; the title and the code are checked straight after it.
    EscolherNaConsulta(&titulo);
    janela->EdtImovel->setFocus();
    QTest::keyClick(janela->EdtImovel, Qt::Key_F3);
    EXPECT_EQ(titulo, QStringLiteral("IMÓVEIS - Consulta"));
    // The pick is 10 and not 13, although RUA AAA would come first in alphabetical order.
    EXPECT_EQ(janela->EdtImovel->text(), QStringLiteral("10"));
    EXPECT_EQ(janela->EdtEndereco->text(), QStringLiteral("RUA DEZ"));
    // Property 10 has two changes, but the one of 09/01 lies before the period.
    EXPECT_EQ(motivos(), QStringList{"SUBIU VENDA"});
    EscolherNaConsulta(&titulo);
    janela->EdtCodProprietario->setFocus();
    QTest::keyClick(janela->EdtCodProprietario, Qt::Key_F3);
    EXPECT_EQ(titulo, QStringLiteral("PROPRIETÁRIOS - Consulta"));
    EXPECT_EQ(janela->EdtCodProprietario->text(), QStringLiteral("1"));
    EXPECT_EQ(janela->EdtProprietario->text(), QStringLiteral("DONO UM"));
    EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Código de imóvel inválido.")});

    QTest::keyClick(janela.get(), Qt::Key_Escape);
    EXPECT_FALSE(janela->isVisible());
    // Closing only hides the window, so its list can still be read. The query text must be free of
    // the criteria used while it was open.
    EXPECT_EQ(janela->lista().dst().sql(), TFrm_FiltroImoveisAlteracaoValor::SqlBase()) << "closing gives the base text back";
}

TEST_F(AlteracaoValores, RelatorioPaisagemComRotulos)
{
    // Two reports are made in a row, the first with two criteria and the second with none, to
    // compare which labels each prints.
    escolher(janela->CbAgencia, QStringLiteral("123  -"));
    janela->RgFormaAlteracao->setCurrentIndex(1);
    QTest::mouseClick(janela->BtnGerar, Qt::LeftButton);
    janela->CbAgencia->setCurrentIndex(0);
    janela->RgFormaAlteracao->setCurrentIndex(0);
    QTest::mouseClick(janela->BtnGerar, Qt::LeftButton);
    ASSERT_EQ(janela->pdfs.size(), 2);
    guardarPdf(janela->pdfs.at(0), "relatorio-alteracao-valores");
    // The page size comes as text, width first, so a landscape page has the larger number in
    // front.
    const QStringList tamanho = leitura::TamanhoPaginaPdf(janela->pdfs.at(0)).split(QStringLiteral(" x "));
    ASSERT_EQ(tamanho.size(), 2);
    EXPECT_GT(tamanho.at(0).toDouble(), tamanho.at(1).toDouble()) << "landscape";
    const QString texto = leitura::TextoPdf(janela->pdfs.at(0));
    // The expected words trace one row: code 11 padded to five digits, the null earlier value
    // printed as 0,00, and the user as stored, 'carla', not in the capitals of the combo.
    for (const char *t : {"Relatório de Imóveis - Alterações de Valores", "Ordenado por Código do Imóvel",
                          "Filtro: Valor anterior menor que valor atualizado", "Período do Relatório: De 10/01/2024 Até 10/04/2024",
                          "Motivo da Alteração", "Valor Atualizado", "00011", "RUA ONZE", "DONO UM", "PRIMEIRO VALOR", "0,00",
                          "250.000,00", "carla"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << texto.toStdString();
    // The agency label is the chosen item ("123  -  NORTE"); the PDF's text may close up its spaces.
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("123 +- +NORTE"))));
    // This change also belongs to agency 123, so its absence shows that the raised criterion
    // reached the report as well.
    EXPECT_FALSE(texto.contains(QStringLiteral("BAIXOU ALUGUEL")));
    const QString todas = leitura::TextoPdf(janela->pdfs.at(1));
    // A choice left on item 0 prints no label, while the period line stays.
    EXPECT_FALSE(todas.contains(QStringLiteral("TODAS")));
    EXPECT_FALSE(todas.contains(QStringLiteral("Filtro:")));
    EXPECT_TRUE(todas.contains(QStringLiteral("Período do Relatório:")));
}
