// The service orders report: the live list under its criteria and the
// landscape report of what it lists.
#include "Captura.h"
#include "DataModuloTeste.h"
#include "FiltroEmPdf.h"
#include "GravadorDialogos.h"
#include "LeituraArquivos.h"
#include "RelogioTeste.h"
#include "TitulosGrade.h"
#include "common/data/UDMSearch.h"
#include "properties/inspections/UFiltroOS.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace teste_filtro_os {

using FiltroOSPdf = FiltroEmPdf<TFrm_FiltroOS>;

// Seeds a database with four service orders, opens the report window over it and checks what its
// list and its PDFs show. The constructor inserts the rows and then builds the window. From there
// a test sets the criteria on the window's own controls, and the helper codigos() walks the
// window's dataset to see which orders passed and in what order. Dialogs go to a recorder that
// supplies the answers and keeps the texts, and BtnGerar adds its output to the window's pdfs,
// where it is read back as text.
class FiltroOS : public ::testing::Test
{
protected:
    FiltroOS()
    {
        // The rows are picked to tell the criteria apart. Orders 1 and 2 belong to agencies 7 and
        // 1000, 3 and 4 to properties with no agency, and property 12 has two contracts, 5 and 8.
        // By date the orders run 4, 1, 2, 3, which differs from code order, so a lost sort would
        // show.
        for (const char *sql : {
                 "insert into AGENCIA (AC_CODIGO, AC_NOME) values (7, 'CENTRO')",
                 "insert into AGENCIA (AC_CODIGO, AC_NOME) values (1000, 'NORTE')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_AGENCIA) values (12, 'AV BRASIL 12', 7)",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_AGENCIA) values (13, 'RUA TREZE', 1000)",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO) values (14, 'RUA CATORZE')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO) values (15, 'RUA QUINZE')",
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL) values (5, 12)",
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL) values (8, 12)",
                 "insert into FORNECEDORES (FO_CODIGO, FO_NOME) values (3, 'ENCANADOR')",
                 "insert into IMOVEISORDEMSERVICO (IO_CODIGO, IO_IMOVEL, IO_SITUACAO, IO_DATA, IO_COBRANCA, IO_FORMAPGTO, IO_FORNECEDOR, "
                 "IO_FORNECEDORNOME, IO_MORADOR) values (1, 12, 'C', '2024-03-01', 'C', 'B', 3, 'ENCANADOR', 'ANA')",
                 "insert into IMOVEISORDEMSERVICO (IO_CODIGO, IO_IMOVEL, IO_SITUACAO, IO_DATA, IO_COBRANCA, IO_FORMAPGTO, IO_FORNECEDORNOME) "
                 "values (2, 13, 'C', '2024-03-31', 'C', 'A', 'ARQUITETO')",
                 "insert into IMOVEISORDEMSERVICO (IO_CODIGO, IO_IMOVEL, IO_SITUACAO, IO_DATA, IO_COBRANCA, IO_FORMAPGTO, IO_FORNECEDORNOME) "
                 "values (3, 14, 'A', '2024-04-01', 'L', 'D', 'BOMBEIRO')",
                 "insert into IMOVEISORDEMSERVICO (IO_CODIGO, IO_IMOVEL, IO_SITUACAO, IO_DATA, IO_COBRANCA, IO_FORMAPGTO) "
                 "values (4, 15, 'F', '2024-02-29', 'I', 'L')",
             })
            m.executar(QString::fromUtf8(sql));
        // Built after the inserts because tests read the list and pick agencies without asking for
        // a refresh first.
        janela = std::make_unique<FiltroOSPdf>(nullptr, m.dm);
    }

    // Reads the codes through the window's own dataset, not a copy, so the cursor is left past the
    // last row. An empty list gives an empty result.
    QStringList codigos()
    {
        QStringList l;
        Cadeia &c = janela->lista();
        for (c.first(); !c.eof(); c.next())
            l << c.field(QStringLiteral("IO_CODIGO")).asString();
        return l;
    }

    // Picks the agency by the start of its text. Callers include the separator, as in "7  -", so
    // that a longer code beginning with 7 could not match. If nothing matches, findText gives -1
    // and the box ends with no selection.
    void agencia(const QString &inicio)
    {
        janela->CbAgencia->setCurrentIndex(janela->CbAgencia->findText(inicio, Qt::MatchStartsWith));
    }

    // Declaration order matters: members are destroyed in reverse, so the window goes first, while
    // the dialogs, the clock and the data module it was built on still exist.
    DataModuloTeste m;
    TDMSearch busca{m.dm};
    RelogioTeste relogio{QDate(2024, 4, 10)};
    GravadorDialogos dialogos;
    std::unique_ptr<FiltroOSPdf> janela;
};

} // namespace teste_filtro_os

using namespace teste_filtro_os;

TEST_F(FiltroOS, CriteriosComoTabela)
{
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Ordens de Serviços - Relatórios"));
    janela->show();
    capturar(*janela, "filtro-os");
    EXPECT_EQ(codigos(), (QStringList{"4", "1", "2", "3"})) << "every order by date";
    EXPECT_EQ(janela->lbInfo->text(), QStringLiteral("4 Registros Listados"));
    // Every column the grid shows comes from the statement: the first row's texts as the user reads them.
    EXPECT_EQ(TitulosVisiveis(*janela->DBGrid), (QStringList{"Os", "Morador", "Fornecedor", "Data", "Situação", "Forma De Pgto",
                                                             "Cobrança", "Imóvel", "Endereço", "Locação"}));
    QStringList primeira;
    const QAbstractItemModel *modelo = janela->DBGrid->model();
    // Walks the columns by visual position and maps each to its model column, skipping hidden
    // ones, so the texts come out in the order of the visible titles. Row index 1 is order 1,
    // because order 4 has the earlier date.
    for (int v = 0; v < modelo->columnCount(); ++v)
        if (const int c = janela->DBGrid->horizontalHeader()->logicalIndex(v); !janela->DBGrid->isColumnHidden(c))
            primeira << modelo->index(1, c).data().toString();
    // Contract 8 is expected, not 5, since the higher of property 12's two contracts is shown. The
    // property code appears padded to four digits, 12 as 0012.
    EXPECT_EQ(primeira, (QStringList{"1", "ANA", "ENCANADOR", "01/03/2024", "Cancelada", "Boleto", "Condomínio", "0012", "AV BRASIL 12", "8"}));
    // The four numbers are positions: entries of the situation, charge and period boxes and the id
    // of the sort button. Empty strings leave the dates or the supplier alone.
    struct Caso
    {
        const char *agencia;
        int situacao, cobranca, ordem, periodo;
        const char *de, *ate, *fornecedor;
        QStringList esperado;
    };
    // In the fourth row situation 3 and charge 3 keep the two orders lettered C, and sort button 2
    // puts ARQUITETO's order 2 ahead of ENCANADOR's order 1, against their dates. The period row
    // has orders on both its limits, 1 March and 31 March, so both ends must count, while 29
    // February and 1 April fall just outside.
    const Caso casos[] = {
        {"SEM AGENCIA", 0, 0, 0, 0, "", "", "", {"4", "3"}},
        {"7  -", 0, 0, 0, 0, "", "", "", {"1"}},
        {"1000  -", 0, 0, 0, 0, "", "", "", {"2"}},
        {"TODAS", 3, 3, 2, 0, "", "", "", {"2", "1"}},
        {"TODAS", 0, 0, 0, 1, "01/03/2024", "31/03/2024", "", {"1", "2"}},
        {"TODAS", 0, 0, 0, 0, "", "", "3", {"1"}},
        {"TODAS", 0, 0, 0, 0, "", "", "x", {"1", "2", "3", "4"}},
    };
    for (const Caso &c : casos) {
        // Forgets the earlier rounds' dialogs, so the text check after the loop sees only those of
        // the last row, the refused supplier. Answers have to be arranged again before anything in
        // the round can raise a message.
        dialogos.limpar();
        dialogos.aceitarTodos();
        // Without this the code typed in the previous round would stay and the new keys would be
        // added to it, "3" followed by "x" giving "3x".
        janela->EdtCodFuncio->clear();
        janela->RGOrdem->button(c.ordem)->click();
        agencia(QString::fromUtf8(c.agencia));
        janela->RgSituacao->setCurrentIndex(c.situacao);
        janela->RgCobranca->setCurrentIndex(c.cobranca);
        // The dates go in before the period is chosen, because setText does not signal the end of
        // editing. Choosing the period is then the last step of that row, and it has to find both
        // dates in place.
        if (*c.de) {
            janela->EdtDe->setText(QString::fromLatin1(c.de));
            janela->EdtAte->setText(QString::fromLatin1(c.ate));
        }
        janela->DbData->setCurrentIndex(c.periodo);
        // Real key presses, so the box reacts as it does to a user. An empty string presses
        // nothing.
        QTest::keyClicks(janela->EdtCodFuncio, QString::fromLatin1(c.fornecedor));
        QStringList listados = codigos();
        if (*c.fornecedor == 'x')
            listados.sort();  // a refused filter lists everything as the database returns it
        EXPECT_EQ(listados, c.esperado) << c.agencia << ' ' << c.situacao << ' ' << c.fornecedor;
        // Clears these three criteria before the next round starts changing controls, so they do
        // not narrow its intermediate lists. Agency, sort and supplier are replaced at the top of
        // the round.
        janela->RgSituacao->setCurrentIndex(0);
        janela->RgCobranca->setCurrentIndex(0);
        janela->DbData->setCurrentIndex(0);
    }
    EXPECT_FALSE(janela->SQLMontado().contains(QLatin1String(":PFORNECEDOR"))) << "a letter never reaches the text";
    EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Desculpe, filtro não suportado.\r\rPor favor, tente novamente")});
}

TEST_F(FiltroOS, LocacaoMaisAltaOuTracoEDatasInvalidas)
{
    Cadeia &c = janela->lista();
    QStringList locacoes;
    // Order 1 is on property 12, whose contracts are 5 and 8, and must show 8. The other
    // properties have no contract and show a dash; trimming keeps any padding out of the
    // comparison.
    for (c.first(); !c.eof(); c.next())
        locacoes << c.field(QStringLiteral("IO_CODIGO")).asString() + u':' + c.field(QStringLiteral("LOCACAO")).asString().trimmed();
    EXPECT_EQ(locacoes, (QStringList{"4:-", "1:8", "2:-", "3:-"}));

    janela->DbData->setCurrentIndex(1);
    // Taken with the period already active, so the later comparison shows that the refused date
    // did not change the list.
    const QStringList antes = codigos();
    dialogos.responder(Dialogos::Ok);
    // 31 February has the right form but does not exist, so only a check of the calendar can
    // refuse it.
    janela->EdtDe->setText(QStringLiteral("31/02/2024"));
    // The message takes the focus, as a real one does, which ends the
    // box's editing again: still one message.
    dialogos.tomarFocoAoMostrar(janela->EdtDe);
    // Emitted by hand because setText alone does not end the editing.
    emit janela->EdtDe->editingFinished();
    // Removes the focus hook so that it cannot run for a later dialog.
    dialogos.aoMostrar = {};
    EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Por Favor, informe uma data Válida")});
    EXPECT_EQ(codigos(), antes);
}

TEST_F(FiltroOS, TextosDasLetras)
{
    // Adds the letters the four seeded orders lack, E for the situation and P for the charge, plus
    // a payment letter that has no text. Its May date puts it last.
    m.executar(QStringLiteral("insert into IMOVEISORDEMSERVICO (IO_CODIGO, IO_IMOVEL, IO_SITUACAO, IO_DATA, IO_COBRANCA, IO_FORMAPGTO) "
                              "values (5, 15, 'E', '2024-05-01', 'P', 'x')"));
    // The row was added after the window was built, so the list must be read again to include it.
    janela->AtualizarLista();
    Cadeia &c = janela->lista();
    QStringList textos;
    for (c.first(); !c.eof(); c.next()) {
        textos << c.field(QStringLiteral("IO_CODIGO")).asString() + u':' + c.field(QStringLiteral("SITUACAO")).asString() + u'/'
                      + c.field(QStringLiteral("FORMAPGTO")).asString() + u'/' + c.field(QStringLiteral("COBRANCA")).asString();
    }
    // The two slashes together in order 5 are the empty payment text between its situation and its
    // charge.
    EXPECT_EQ(textos, (QStringList{QStringLiteral("4:Finalizada/Lanç. Conta/Imobiliária"), QStringLiteral("1:Cancelada/Boleto/Condomínio"),
                                   QStringLiteral("2:Cancelada/À Vista/Condomínio"), QStringLiteral("3:Aguardando/Depósito/Locatário"),
                                   QStringLiteral("5:Em Andamento//Proprietário")}))
        << "an unknown letter shows nothing";
}

// The letters' fields are kept between rows: a statement with other fields
// (one without two of the letters, then the list's own again) must not leave
// the texts reading fields that are gone.
TEST_F(FiltroOS, TextosDasLetrasDepoisDeOutraConsulta)
{
    Cadeia &c = janela->lista();
    const auto textos = [&c] {
        QStringList l;
        for (c.first(); !c.eof(); c.next())
            l << c.field(QStringLiteral("IO_CODIGO")).asString() + u':' + c.field(QStringLiteral("SITUACAO")).asString() + u'/'
                     + c.field(QStringLiteral("FORMAPGTO")).asString() + u'/' + c.field(QStringLiteral("COBRANCA")).asString();
        return l;
    };
    c.close();
    // The statement is swapped while the dataset is closed and drops the payment and charge
    // letters. Their text fields are still read afterwards and must come out empty, hence
    // "1:Cancelada//".
    c.dst().setSql(QStringLiteral("SELECT IO_CODIGO, IO_SITUACAO FROM IMOVEISORDEMSERVICO WHERE IO_CODIGO < 3 ORDER BY IO_CODIGO"));
    c.open();
    EXPECT_EQ(textos(), (QStringList{QStringLiteral("1:Cancelada//"), QStringLiteral("2:Cancelada//")}));
    // Brings back the list's own statement, so all three texts must be filled again for the four
    // orders.
    janela->AtualizarLista();
    EXPECT_EQ(textos(), (QStringList{QStringLiteral("4:Finalizada/Lanç. Conta/Imobiliária"), QStringLiteral("1:Cancelada/Boleto/Condomínio"),
                                     QStringLiteral("2:Cancelada/À Vista/Condomínio"), QStringLiteral("3:Aguardando/Depósito/Locatário")}));
}

TEST_F(FiltroOS, RelatorioPaisagemEVazio)
{
    agencia(QStringLiteral("7  -"));
    QTest::mouseClick(janela->BtnGerar, Qt::LeftButton);
    // No supplier has code 99, so the list becomes empty. The text is set without key presses,
    // which is why the refresh is called explicitly.
    janela->EdtCodFuncio->setText(QStringLiteral("99"));
    janela->AtualizarLista();
    // Stops here if any order is left, since the second PDF would then say nothing about an empty
    // report.
    ASSERT_TRUE(codigos().isEmpty());
    QTest::mouseClick(janela->BtnGerar, Qt::LeftButton);
    // An empty list must still produce a report. The size is asserted because the lines below
    // index both entries.
    ASSERT_EQ(janela->pdfs.size(), 2);
    guardarPdf(janela->pdfs.at(0), "relatorio-os");
    const QString texto = leitura::TextoPdf(janela->pdfs.at(0));
    for (const char *t : {"Relatório de Ordens de Serviços", "Ordenado por Data", "Agência: 7", "Forma De Pgto", "Cancelada",
                          "Boleto", "Condomínio", "AV BRASIL 12", "ENCANADOR", "0012"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << texto.toStdString();
    const QString vazio = leitura::TextoPdf(janela->pdfs.at(1));
    EXPECT_TRUE(vazio.contains(QStringLiteral("Total de registros:"))) << vazio.toStdString();
    // Neither report may raise a message, not even the one with no rows.
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
}
