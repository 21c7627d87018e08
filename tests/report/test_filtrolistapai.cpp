// The live-list report filter on a list of cities: every change of a
// criterion rebuilds the list from its base text with bound values, a value
// no condition takes lists everything after "filtro não suportado", the order
// and count follow, the report prints the rows listed, and closing gives the
// base text back.
#include "DataModuloTeste.h"
#include "FiltroEmPdf.h"
#include "GravadorDialogos.h"
#include "LeituraArquivos.h"
#include "common/data/Cadeia.h"
#include "common/reports/UFiltroListaPai.h"
#include "common/reports/URelPai.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace filtrolistapai_teste {

class RelCidadesLista : public TFrm_RelPai
{
public:
    RelCidadesLista(QObject *dono, TDM &dm)
        : TFrm_RelPai(dono, dm)
    {
        // The last two numbers place the columns with gaps of 10: 0 + 70 leaves 10 before 80, and
        // 80 + 300 leaves 10 before 390.
        AdicionarColuna(QStringLiteral("Código"), QStringLiteral("CI_CODIGO"), 0, 70);
        AdicionarColuna(QStringLiteral("Cidade"), QStringLiteral("CI_NOME"), 80, 300);
        AdicionarColuna(QStringLiteral("UF"), QStringLiteral("CI_ESTADO"), 390, 40);
    }
};

// A filter of cities: the state (a choice), "only with a postal code" (a
// tick), a typed code and a column that may not exist (to make the engine
// refuse the text).
class FiltroCidadesLista : public TFrm_FiltroListaPai
{
public:
    // The base text already has its where clause, and codes from 9000 up keep the list to the rows
    // the fixture inserts. The widgets must exist before the criteria that refer to them, and
    // Iniciar() comes last, once criteria and orders are known.
    FiltroCidadesLista(QWidget *dono, TDM &dm)
        : TFrm_FiltroListaPai(dono, dm, QStringLiteral("Cidades - Relatórios"), QStringLiteral("Relatório de Cidades"),
                              QStringLiteral("select CI_CODIGO, CI_NOME, CI_ESTADO, CI_CEP from CIDADES where CI_CODIGO >= 9000"),
                              {{QStringLiteral("CI_CODIGO"), QStringLiteral("Código")}, {QStringLiteral("CI_NOME"), QStringLiteral("Cidade")}})
    {
        estado = new QComboBox(this);
        // Index 0 means no condition. The values given to CriterioEscolha below start at index 1,
        // so "Paraná" selects PR and "São Paulo" SP.
        estado->addItems({QStringLiteral("Todos"), QStringLiteral("Paraná"), QStringLiteral("São Paulo")});
        comCep = new QCheckBox(QStringLiteral("Com CEP"), this);
        codigo = new QLineEdit(this);
        coluna = new QComboBox(this);
        coluna->addItems({QStringLiteral("Nenhuma"), QStringLiteral("Inexistente")});
        Criterios->addWidget(estado, 0, 0);
        Criterios->addWidget(comCep, 0, 1);
        Criterios->addWidget(codigo, 0, 2);
        Criterios->addWidget(coluna, 0, 3);
        CriterioEscolha(estado, QStringLiteral("CI_ESTADO"), {QStringLiteral("PR"), QStringLiteral("SP")});
        // When ticked, compares the column with this one code, so of the fixture's cities only
        // CURITIBA passes.
        CriterioMarcado(comCep, QStringLiteral("CI_CEP"), QStringLiteral("80000000"));
        // Has three outcomes: an empty field adds no condition, "9001" binds the number 9001 to
        // PCODIGO, and text that is not a number, such as "9'1", is reported as invalid.
        AdicionarCriterio(codigo, [this] {
            if (codigo->text().isEmpty())
                return CondicaoLista::Nenhuma();
            bool ok = false;
            const int n = codigo->text().toInt(&ok);
            return ok ? CondicaoLista::Com(QStringLiteral("CI_CODIGO = :PCODIGO"), {{QStringLiteral("PCODIGO"), n}})
                      : CondicaoLista::Invalida();
        });
        // Choosing "Inexistente" gives a condition that is well formed for the filter but names an
        // unknown column, so the failure comes only when the engine gets the query.
        CriterioEscolha(coluna, QStringLiteral("CI_NAOEXISTE"), {QStringLiteral("X")});
        // A criterion added with AdicionarCriterio is given only a function here, so the rebuild
        // on each change of text is connected by hand.
        connect(codigo, &QLineEdit::textChanged, this, [this] { AtualizarLista(); });
        // The leading space keeps the clause apart from whatever it is appended to. The first
        // entry is the order in force at the start.
        DefinirOrdens({{QStringLiteral("Código"), QStringLiteral(" ORDER BY CI_CODIGO DESC")},
                       {QStringLiteral("Nome"), QStringLiteral(" ORDER BY CI_NOME")}});
        Iniciar();
    }

    QComboBox *estado;
    QCheckBox *comCep;
    QLineEdit *codigo;
    QComboBox *coluna;

protected:
    // Returns a new report to the caller, which owns it.
    std::unique_ptr<TFrm_RelPai> CriarRelatorio() override { return std::make_unique<RelCidadesLista>(this, DM); }
};

using FiltroCidadesPdf = FiltroEmPdf<FiltroCidadesLista>;

class FiltroListaPaiTest : public ::testing::Test
{
protected:
    FiltroListaPaiTest()
    {
        // Two cities in PR and one in SP, with a postal code on the first alone, so each criterion
        // gives a different set. They are inserted before the window exists, because its
        // constructor already prepares the list.
        for (const char *sql : {"insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO, CI_CEP) values (9001, 'CURITIBA', 'PR', '80000000')",
                                "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO, CI_CEP) values (9002, 'LONDRINA', 'PR', null)",
                                "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO, CI_CEP) values (9003, 'CAMPINAS', 'SP', null)"})
            m.executar(QString::fromUtf8(sql));
        janela = std::make_unique<FiltroCidadesPdf>(nullptr, m.dm);
    }

    // Reads the codes in list order, which lets one comparison check both the rows and their
    // order. It leaves the list at its end.
    QStringList codigos()
    {
        QStringList lista;
        Cadeia &l = janela->lista();
        for (l.first(); !l.eof(); l.next())
            lista << l.field(QStringLiteral("CI_CODIGO")).asString();
        return lista;
    }

    DataModuloTeste m;
    GravadorDialogos dialogos;
    // Declared last, so the window goes before the dialog recorder and the database it uses.
    std::unique_ptr<FiltroCidadesPdf> janela;
};

TEST_F(FiltroListaPaiTest, EachCriterionRebuildsTheListFromItsBaseText)
{
    // Descending by code, the first order defined.
    EXPECT_EQ(codigos(), (QStringList{"9003", "9002", "9001"}));
    EXPECT_EQ(janela->lbInfo->text(), QStringLiteral("3 Registros Listados"));

    struct Caso
    {
        int estado;
        bool comCep;
        int ordem;
        QStringList esperados;
    };
    // The window is kept from case to case, so each row also checks that the previous criteria
    // were dropped. State 2 with the tick lists nothing, since CAMPINAS has no postal code, and
    // order 1 sorts by name: CAMPINAS, CURITIBA, LONDRINA. The last row returns to the starting
    // state.
    const Caso casos[] = {
        {1, false, 0, {"9002", "9001"}},
        {1, true, 0, {"9001"}},
        {2, true, 0, {}},
        {0, false, 1, {"9003", "9001", "9002"}},
        {2, false, 1, {"9003"}},
        {0, false, 0, {"9003", "9002", "9001"}},
    };
    for (const Caso &c : casos) {
        // The controls are set one after another, so the list may pass through mixed states. It is
        // read only once all three are in place.
        janela->estado->setCurrentIndex(c.estado);
        janela->comCep->setChecked(c.comCep);
        janela->RGOrdem->button(c.ordem)->click();
        EXPECT_EQ(codigos(), c.esperados) << c.estado << c.comCep << c.ordem;
        EXPECT_EQ(janela->lbInfo->text(), QString::number(c.esperados.size()) + QStringLiteral(" Registros Listados"));
        // Conditions never pile up: each build starts from the base text.
        EXPECT_EQ(janela->SQLMontado().count(QStringLiteral(":PCI_ESTADO")), c.estado ? 1 : 0);
    }
    // An empty result is not an error, so no message may have come up.
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
}

TEST_F(FiltroListaPaiTest, AValueNoConditionTakesOrAnEngineRefusalListsEverything)
{
    // Answers the messages expected below, so that none waits for a user.
    dialogos.aceitarTodos();
    janela->estado->setCurrentIndex(1);
    janela->codigo->setText(QStringLiteral("9001"));
    EXPECT_EQ(codigos(), (QStringList{"9001"}));

    // The apostrophe would have broken a text built by hand: it is bound.
    janela->codigo->setText(QStringLiteral("9'1"));
    ASSERT_EQ(dialogos.pedidos().size(), 1);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Desculpe, filtro não suportado.\r\rPor favor, tente novamente"));
    // The state is still "Paraná", yet all three cities are listed: one invalid value drops every
    // condition, not just its own.
    EXPECT_EQ(codigos().size(), 3);
    EXPECT_EQ(janela->SQLMontado(), janela->SQLBase());
    EXPECT_EQ(janela->lbInfo->text(), QStringLiteral("3 Registros Listados"));

    // Emptying the field rebuilds the list, so the recorded messages are cleared after it. The
    // single message counted next then belongs to the column alone.
    janela->codigo->clear();
    dialogos.limpar();
    janela->coluna->setCurrentIndex(1);
    ASSERT_EQ(dialogos.pedidos().size(), 1);
    // A refusal by the engine gives the same message as a value the filter itself turns down.
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Desculpe, filtro não suportado.\r\rPor favor, tente novamente"));
    EXPECT_EQ(codigos().size(), 3);
}

TEST_F(FiltroListaPaiTest, TheReportPrintsTheRowsListedAndClosingRestoresTheBase)
{
    janela->estado->setCurrentIndex(1);
    // Chosen so that the order on paper can be told apart: by name CURITIBA comes first, while by
    // descending code LONDRINA (9002) would.
    janela->RGOrdem->button(1)->click();
    QTest::mouseClick(janela->BtnGerar, Qt::LeftButton);
    // Must stop on failure, since the first path is read next.
    ASSERT_EQ(janela->pdfs.size(), 1);
    const QString texto = leitura::TextoPdf(janela->pdfs.constFirst());
    EXPECT_TRUE(texto.contains(QStringLiteral("Relatório de Cidades"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Ordenado por Nome")));
    EXPECT_TRUE(texto.contains(QStringLiteral("CURITIBA")));
    EXPECT_TRUE(texto.contains(QStringLiteral("LONDRINA")));
    // CAMPINAS is in SP, so the report printed the narrowed list and not the base one.
    EXPECT_FALSE(texto.contains(QStringLiteral("CAMPINAS")));
    EXPECT_LT(texto.indexOf(QStringLiteral("CURITIBA")), texto.indexOf(QStringLiteral("LONDRINA")));

    // Shown first, so that being hidden afterwards is the effect of Escape.
    janela->show();
    QTest::keyClick(janela.get(), Qt::Key_Escape);
    EXPECT_FALSE(janela->isVisible());
    // Closing removes the state and the order from the query and leaves the list closed.
    EXPECT_EQ(janela->lista().dst().sql(), janela->SQLBase());
    EXPECT_FALSE(janela->lista().isActive());
}

} // namespace filtrolistapai_teste
