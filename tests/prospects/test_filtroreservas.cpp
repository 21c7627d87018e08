// The reservations report filter as a user drives it: each criterion as a
// condition table, a letter in the property code, the date comparisons, the
// property box, the orders and the report read back from its PDF.
#include "DataModuloTeste.h"
#include "Captura.h"
#include "FiltroEmPdf.h"
#include "GravadorDialogos.h"
#include "LeituraArquivos.h"
#include "RelogioTeste.h"
#include "common/data/Cadeia.h"
#include "common/data/UDMSearch.h"
#include "common/forms/UCon_Pai.h"
#include "prospects/UFiltroReservas.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace filtroreservas_teste {

using FiltroReservasPdf = FiltroEmPdf<TFrm_FiltroReservas>;

// Builds the reservations form over three known reservations with the clock held at 15/03/2025,
// then changes its controls and compares the codes left in its list. codigos is the common probe,
// and dialogos records the messages, so a test can also check that none appeared. The last test
// sends the list to a PDF and reads it back.
class FiltroReservasTest : public ::testing::Test
{
protected:
    // The rows go in before the form is created, so that its user box and first list can include
    // them. The three reservations differ in user, status, client type and dates, which lets one
    // criterion single out one code; 1 and 3 share interest 'A', and 1 and 2 share property 2.
    FiltroReservasTest()
    {
        for (const char *sql : {
                 "insert into USUARIO (US_CODIGO, US_USUARIO) values (7, 'ANA')",
                 "insert into USUARIO (US_CODIGO, US_USUARIO) values (12, 'BETO')",
                 "insert into USUARIO (US_CODIGO, US_USUARIO) values (1000, 'SUPORTE')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO) values (2, 'AV. BRASIL, 200')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO) values (3, 'RUA TRES, 3')",
                 "insert into RESERVAS (RE_CODIGO, RE_IMOVEL, RE_NOME, RE_DATARESERVA, RE_DATAATE, RE_STATUS, RE_PRIORIDADE, RE_TIPOCLIENTE, "
                 "RE_TIPOINTERESSE, RE_USUARIO) values (1, 2, 'LUCAS', '2025-03-01', '2025-03-10', 'A', 1, 'C', 'A', 7)",
                 "insert into RESERVAS (RE_CODIGO, RE_IMOVEL, RE_NOME, RE_DATARESERVA, RE_DATAATE, RE_STATUS, RE_PRIORIDADE, RE_TIPOCLIENTE, "
                 "RE_TIPOINTERESSE, RE_USUARIO) values (2, 2, 'MARIA', '2025-03-20', '2025-03-25', 'B', -2, 'I', 'C', 12)",
                 "insert into RESERVAS (RE_CODIGO, RE_IMOVEL, RE_NOME, RE_DATARESERVA, RE_DATAATE, RE_STATUS, RE_PRIORIDADE, RE_TIPOCLIENTE, "
                 "RE_TIPOINTERESSE, RE_USUARIO) values (3, 3, 'JOSE', '2025-03-15', '2025-03-30', 'L', -1, 'S', 'A', 1000)",
             })
            m.executar(QString::fromUtf8(sql));
        dialogos.aceitarTodos();
        janela = std::make_unique<FiltroReservasPdf>(nullptr, m.dm);
    }

    // Walks the form's own list to its end, so the codes come back in display order and the list's
    // cursor is left past the last row.
    QStringList codigos()
    {
        QStringList l;
        Cadeia &c = janela->lista();
        for (c.first(); !c.eof(); c.next())
            l << c.field(QStringLiteral("RE_CODIGO")).asString();
        return l;
    }

    DataModuloTeste m;
    TDMSearch busca{m.dm};
    // Declared before janela so the date is already fixed when the form is built.
    RelogioTeste relogio{QDate(2025, 3, 15)};
    GravadorDialogos dialogos;
    // A pointer, because the form must be created in the constructor's body, after the inserts.
    // Being the last member it is destroyed first, while the database it uses still exists.
    std::unique_ptr<FiltroReservasPdf> janela;
};

TEST_F(FiltroReservasTest, EachCriterionAsAConditionTable)
{
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Reservas - Relatórios"));
    EXPECT_EQ(codigos(), (QStringList{"3", "2", "1"})) << "no criterion: newest code first";
    EXPECT_EQ(janela->lbInfo->text(), QStringLiteral("3 Registros Listados"));
    // Users of 1000 and above are not listed; the code is the item's data.
    QStringList usuarios;
    for (int i = 0; i < janela->CBUsuario->count(); ++i)
        usuarios << janela->CBUsuario->itemText(i);
    EXPECT_EQ(usuarios, (QStringList{"TODOS", " 0007 - ANA", " 0012 - BETO"}));

    // One condition: the box to change, the item to pick and the codes expected, in list order.
    struct Caso
    {
        QComboBox *escolha;
        int item;
        QStringList esperados;
    };
    // Item 2 of CBUsuario is BETO, user 12, who made reservation 2. Item 2 of CBTipoInteresse
    // matches 'A', held by 1 and 3, and they come out as 3, 1 because the newest code stays first.
    const Caso casos[] = {
        {janela->CBUsuario, 2, {"2"}},
        {janela->CBStatus, 1, {"1"}},
        {janela->CBStatus, 3, {"3"}},
        {janela->CBTipoCliente, 2, {"2"}},
        {janela->CBTipoCliente, 3, {"3"}},
        {janela->CBTipoInteresse, 1, {"2"}},
        {janela->CBTipoInteresse, 2, {"3", "1"}},
    };
    for (const Caso &c : casos) {
        c.escolha->setCurrentIndex(c.item);
        EXPECT_EQ(codigos(), c.esperados) << c.escolha->objectName().toStdString() << c.item;
        // Back to the first item, which filters nothing; otherwise the criteria would add up and
        // the next case would start from a shortened list.
        c.escolha->setCurrentIndex(0);
    }

    // Dates: today is the 15th.
    struct Data
    {
        int campo, condicao;
        QStringList esperados;
    };
    // Field 1 is the reservation date. Reservation 3 falls exactly on the 15th: condition 3 leaves
    // it out and condition 0 keeps it, which pins down the boundary. Field 2 is the end date, on
    // the 10th, 25th and 30th, so conditions 1 and 2 split the list into 1 and then 3, 2.
    for (const Data &d : {Data{1, 3, {"1"}}, Data{1, 0, {"3", "2"}}, Data{2, 1, {"1"}}, Data{2, 2, {"3", "2"}}}) {
        janela->CBData->setCurrentIndex(d.campo);
        janela->CBCondicao->setCurrentIndex(d.condicao);
        EXPECT_EQ(codigos(), d.esperados) << d.campo << d.condicao;
    }
    EXPECT_TRUE(dialogos.pedidos().isEmpty());

    // A bad date: one message, though the message takes the focus and so
    // ends the box's editing again.
    dialogos.responder(Dialogos::Ok);
    janela->EdtData->setText(QStringLiteral("31/02/2024"));
    dialogos.tomarFocoAoMostrar(janela->EdtData);
    // setText does not emit editingFinished, so the end of editing is signalled by hand.
    emit janela->EdtData->editingFinished();
    dialogos.aoMostrar = {};
    // Comparing the whole list of messages also fails if the same one is shown twice.
    EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Por Favor, informe uma data Válida")});
    dialogos.limpar();

    // With no date field chosen the box is disabled and its content no longer limits the list.
    janela->CBData->setCurrentIndex(0);
    EXPECT_FALSE(janela->EdtData->isEnabled());
    EXPECT_EQ(codigos().size(), 3);
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
}

TEST_F(FiltroReservasTest, ThePropertyBoxAndALetterInIt)
{
    janela->show();
    janela->activateWindow();
    // Leaving a box ends its editing only if focus really moves, and that needs an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    janela->EdtImovel->setFocus();
    QTest::keyClicks(janela->EdtImovel, QStringLiteral("3"));
    // The list follows the typing, while the address is filled in once the focus leaves the box.
    EXPECT_EQ(codigos(), QStringList{"3"});
    janela->CBStatus->setFocus();
    EXPECT_EQ(janela->EdtEndereco->text(), QStringLiteral("RUA TRES, 3"));

    // A property no reservation uses: refused, and the list shows nothing.
    janela->EdtImovel->setFocus();
    // Selecting first makes the 9 replace the 3; without it the box would hold 39.
    janela->EdtImovel->selectAll();
    QTest::keyClicks(janela->EdtImovel, QStringLiteral("9"));
    EXPECT_TRUE(codigos().isEmpty());
    janela->CBStatus->setFocus();
    ASSERT_FALSE(dialogos.pedidos().isEmpty());
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Código de imóvel inválido."));

    dialogos.limpar();
    janela->EdtImovel->setFocus();
    janela->EdtImovel->selectAll();
    QTest::keyClicks(janela->EdtImovel, QStringLiteral("x"));
    EXPECT_TRUE(dialogos.pedidos().isEmpty()) << "nothing said while typing";
    // A letter counts as no property code, so the whole list returns instead of an empty one.
    EXPECT_EQ(codigos().size(), 3);
    EXPECT_EQ(janela->SQLMontado(), janela->SQLBase()) << "the letter never reaches the text";
    janela->CBStatus->setFocus();
    EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Por favor, informe um código válido.")}) << "one box";

    // The look-up of reserved properties fills both boxes.
    janela->EdtImovel->clear();
    // The look-up is modal and the click below does not return until it closes. The timer is
    // therefore queued first and fires inside the look-up's own event loop, where it searches and
    // selects.
    QTimer::singleShot(0, [] {
        auto *consulta = qobject_cast<TFrm_Con_Pai *>(QApplication::activeModalWidget());
        ASSERT_TRUE(consulta);
        EXPECT_EQ(consulta->windowTitle(), QStringLiteral("IMÓVEIS RESERVADOS - Consulta"));
        consulta->BtnExecutaPesquisaClick();
        consulta->BtnSelecionar->click();
    });
    QTest::mouseClick(janela->BtnImovel, Qt::LeftButton);
    EXPECT_EQ(janela->EdtImovel->text(), QStringLiteral("2"));
    EXPECT_EQ(janela->EdtEndereco->text(), QStringLiteral("AV. BRASIL, 200"));
    // Setting the code from the look-up filters the list too: property 2 has reservations 2 and 1.
    EXPECT_EQ(codigos(), (QStringList{"2", "1"}));
}

TEST_F(FiltroReservasTest, TheReportByTheChosenOrder)
{
    janela->RGOrdem->button(2)->click();
    // ANA, BETO and SUPORTE own 1, 2 and 3, the reverse of the default order, so a click without
    // effect would show.
    EXPECT_EQ(codigos(), (QStringList{"1", "2", "3"})) << "by user name, the unlisted user included";
    QTest::mouseClick(janela->BtnGerar, Qt::LeftButton);
    ASSERT_EQ(janela->pdfs.size(), 1);
    const QString texto = leitura::TextoPdf(janela->pdfs.constFirst());
    // The heading must name the chosen order, and 0002 with BETO shows that row data was printed
    // as well as titles.
    for (const char *t : {"Relatório de Reservas de Imóveis", "Ordenado por Usuário", "Reservado Até", "Liquidadas", "AV. BRASIL, 200",
                          "0002", "BETO"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << texto.toStdString();
    EXPECT_EQ(leitura::SobreposicoesPdf(janela->pdfs.constFirst()), QStringList()) << "every column title clear of the next";
    guardarPdf(janela->pdfs.constFirst(), "relatorio_reservas");
}

} // namespace filtroreservas_teste
