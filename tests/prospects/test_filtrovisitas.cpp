// The visits report filter as a user drives it: each criterion as a
// condition table, the period and its empty or wrong dates, a letter in the
// property code, the orders and the report read back from its PDF.
#include "Captura.h"
#include "DataModuloTeste.h"
#include "FiltroEmPdf.h"
#include "GravadorDialogos.h"
#include "LeituraArquivos.h"
#include "RelogioTeste.h"
#include "common/data/Cadeia.h"
#include "common/data/UDMSearch.h"
#include "common/forms/UCon_Pai.h"
#include "prospects/UFiltroVisitas.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace filtrovisitas_teste {

using FiltroVisitasPdf = FiltroEmPdf<TFrm_FiltroVisitas>;

// Today is 15/03/2025; the period starts as 13/02/2025 to 15/03/2025.
class FiltroVisitasTest : public ::testing::Test
{
protected:
    // Property 2 is given an owner, an active flag, a status and both offers, while property 3 has
    // just a code and an address; the look-up test later expects to get property 2. Visit 2 runs
    // from 1 February to 20 March, so it begins before the default period and ends after it. The
    // form is created last, once the rows and the dialog answers are in place.
    FiltroVisitasTest()
    {
        for (const char *sql : {
                 "insert into USUARIO (US_CODIGO, US_USUARIO) values (7, 'ANA')",
                 "insert into USUARIO (US_CODIGO, US_USUARIO) values (12, 'BETO')",
                 "insert into USUARIO (US_CODIGO, US_USUARIO) values (1000, 'SUPORTE')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (1, 'DONO')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_ATIVO, IM_EXCLUIDO, IM_STATUS, IM_OFERTA_VENDA, "
                 "IM_OFERTA_LOCACAO) values (2, 'AV. BRASIL, 200', 1, 'S', 'N', 'D', 'S', 'S')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO) values (3, 'RUA TRES, 3')",
                 "insert into VISITAS (VS_CODIGO, VS_IMOVEL, VS_NOME, VS_DATAVISITA, VS_DATAATE, VS_STATUS, VS_TIPOCLIENTE, "
                 "VS_TIPOINTERESSE, VS_GARANTIA, VS_CHAVESRETIRADAS, VS_USUARIO) values (1, 2, 'LUCAS', '2025-03-01', '2025-03-02', 'A', "
                 "'C', 'A', 'F', 'S', 7)",
                 "insert into VISITAS (VS_CODIGO, VS_IMOVEL, VS_NOME, VS_DATAVISITA, VS_DATAATE, VS_STATUS, VS_TIPOCLIENTE, "
                 "VS_TIPOINTERESSE, VS_GARANTIA, VS_CHAVESRETIRADAS, VS_USUARIO) values (2, 2, 'MARIA', '2025-02-01', '2025-03-20', 'B', "
                 "'I', 'C', 'D', 'N', 12)",
                 "insert into VISITAS (VS_CODIGO, VS_IMOVEL, VS_NOME, VS_DATAVISITA, VS_DATAATE, VS_STATUS, VS_TIPOCLIENTE, "
                 "VS_TIPOINTERESSE, VS_GARANTIA, VS_CHAVESRETIRADAS, VS_USUARIO) values (3, 3, 'JOSE', '2025-03-10', '2025-03-11', 'R', "
                 "'S', 'A', 'N', 'N', 1000)",
             })
            m.executar(QString::fromUtf8(sql));
        dialogos.aceitarTodos();
        janela = std::make_unique<FiltroVisitasPdf>(nullptr, m.dm);
    }

    // Reads the codes in the order the form lists them, so the comparisons check sorting as well
    // as filtering.
    QStringList codigos()
    {
        QStringList l;
        Cadeia &c = janela->lista();
        for (c.first(); !c.eof(); c.next())
            l << c.field(QStringLiteral("VS_CODIGO")).asString();
        return l;
    }

    // Needed by the tests that type or move the focus, since focus changes take effect in an
    // active window. A failed assertion here ends this helper, not the test that called it.
    void mostrar()
    {
        janela->show();
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    }

    // Replaces a box's content by keyboard and then moves the focus to depois, which ends the
    // editing and sets off the box's checks. The Delete key matters for an empty texto: no key is
    // typed after it, and the box must still end up empty. Dates are passed as digits alone,
    // 16032025 for 16/03/2025.
    static void digitar(QLineEdit *caixa, const QString &texto, QWidget *depois)
    {
        caixa->setFocus();
        caixa->selectAll();
        QTest::keyClick(caixa, Qt::Key_Delete);
        QTest::keyClicks(caixa, texto);
        depois->setFocus();
    }

    DataModuloTeste m;
    TDMSearch busca{m.dm};
    // Fixes today's date before the form is built, because the starting period is counted from it.
    RelogioTeste relogio{QDate(2025, 3, 15)};
    GravadorDialogos dialogos;
    // Created in the constructor's body after the inserts, and destroyed before the members above
    // that it depends on.
    std::unique_ptr<FiltroVisitasPdf> janela;
};

TEST_F(FiltroVisitasTest, EachCriterionAsAConditionTable)
{
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Visitas - Relatórios"));
    // JOSE, LUCAS and MARIA made visits 3, 1 and 2.
    EXPECT_EQ(codigos(), (QStringList{"3", "1", "2"})) << "by the visitor's name";
    EXPECT_EQ(janela->lbInfo->text(), QStringLiteral("3 Registros Listados"));
    QStringList usuarios;
    for (int i = 0; i < janela->CBUsuario->count(); ++i)
        usuarios << janela->CBUsuario->itemText(i);
    // User 1000 has a visit but is not offered as a choice.
    EXPECT_EQ(usuarios, (QStringList{"Todos", "00007    -    ANA", "00012    -    BETO"}));

    // A box, the item to pick in it and the codes expected, in name order.
    struct Caso
    {
        QComboBox *escolha;
        int item;
        QStringList esperados;
    };
    // The items are positions in each box, not stored values: in CBGarantia, item 1 finds the
    // visit stored with 'N', item 2 the one with 'D' and item 5 the one with 'F'. Interest 'A' is
    // shared by visits 3 and 1, which keep their name order.
    const Caso casos[] = {
        {janela->CBGarantia, 1, {"3"}},       {janela->CBGarantia, 2, {"2"}},    {janela->CBGarantia, 5, {"1"}},
        {janela->CBUsuario, 1, {"1"}},        {janela->CBTipoCliente, 1, {"1"}}, {janela->CBTipoCliente, 3, {"3"}},
        {janela->CBStatus, 2, {"2"}},         {janela->CBStatus, 4, {"3"}},      {janela->CBTipoInteresse, 1, {"2"}},
        {janela->CBTipoInteresse, 2, {"3", "1"}},
    };
    for (const Caso &c : casos) {
        c.escolha->setCurrentIndex(c.item);
        EXPECT_EQ(codigos(), c.esperados) << c.escolha->objectName().toStdString() << c.item;
        // Clears this criterion before the next, so that each case is measured against the full
        // list.
        c.escolha->setCurrentIndex(0);
    }
    janela->CKChaves->setChecked(true);
    // Visit 1 is the one stored with its keys taken out.
    EXPECT_EQ(codigos(), QStringList{"1"});
    janela->CKChaves->setChecked(false);
    EXPECT_EQ(codigos().size(), 3) << "unticked, visits without keys taken too";

    // The period, both ends included; the dates wait for a date field.
    EXPECT_FALSE(janela->EdtDe->isEnabled());
    // Field 1 compares the visit's start: 10 March and 1 March lie in the period, while visit 2's
    // 1 February is twelve days too early.
    janela->CBData->setCurrentIndex(1);
    EXPECT_TRUE(janela->EdtDe->isEnabled());
    EXPECT_EQ(codigos(), (QStringList{"3", "1"}));
    // Field 2 compares the visit's end. The codes are the same as before but for another reason:
    // visit 2 now falls out for ending five days after 15/03/2025.
    janela->CBData->setCurrentIndex(2);
    EXPECT_EQ(codigos(), (QStringList{"3", "1"})) << "the visit ending on the 20th is out";
    janela->CBData->setCurrentIndex(0);
    EXPECT_EQ(codigos().size(), 3);
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
}

TEST_F(FiltroVisitasTest, ThePeriodWithAnEmptyOrWrongDate)
{
    mostrar();
    janela->CBData->setCurrentIndex(1);
    // "De" after "Até" lists nothing.
    digitar(janela->EdtDe, QStringLiteral("16032025"), janela->CBStatus);
    // 16/03/2025 to 15/03/2025 is a reversed period made of two valid dates, so it gives an empty
    // list and no message.
    EXPECT_TRUE(codigos().isEmpty());
    EXPECT_TRUE(dialogos.pedidos().isEmpty());

    // An empty "De": the period goes, with its message.
    digitar(janela->EdtDe, QString(), janela->CBStatus);
    ASSERT_FALSE(dialogos.pedidos().isEmpty());
    EXPECT_EQ(dialogos.ultimo().texto,
              QStringLiteral("Por favor, informe um período com datas válidas para utilizar o filtro por data!"));
    // The form itself goes back to no date field, which is why all three visits are listed again.
    EXPECT_EQ(janela->CBData->currentIndex(), 0);
    EXPECT_EQ(codigos().size(), 3);

    // A text that is no date.
    janela->EdtDe->setText(QStringLiteral("13/02/2025"));
    // The start date is restored before the field is chosen, so the period is complete when the
    // filter comes back on.
    janela->CBData->setCurrentIndex(1);
    // Forgets the empty-date message, so that the count below covers the wrong date alone.
    dialogos.limpar();
    // The message takes the focus, as a real one does: still one message.
    dialogos.aoMostrar = [](const Dialogos::Pedido &) {
        // Dropping the focus ends the box's editing a second time while the first message is still
        // being shown, the case in which a repeat could appear.
        if (QWidget *foco = QApplication::focusWidget())
            foco->clearFocus();
    };
    digitar(janela->EdtAte, QStringLiteral("31022025"), janela->CBStatus);
    dialogos.aoMostrar = {};
    ASSERT_EQ(dialogos.pedidos().size(), 1) << dialogos.textos().join(u'|').toStdString();
    EXPECT_EQ(dialogos.pedidos().constFirst().texto, QStringLiteral("Por Favor, informe uma data Válida"));
    // digitar sent the focus on to CBStatus, but after the message it rests on EdtDe, the start of
    // the period.
    EXPECT_EQ(QApplication::focusWidget(), janela->EdtDe);
}

TEST_F(FiltroVisitasTest, ThePropertyBoxAndALetterInIt)
{
    mostrar();
    janela->EdtImovel->setFocus();
    QTest::keyClicks(janela->EdtImovel, QStringLiteral("3"));
    // Checked before the focus leaves the box, so the list must have followed the keystroke.
    EXPECT_EQ(codigos(), QStringList{"3"});
    janela->CBStatus->setFocus();
    EXPECT_EQ(janela->EdtEndereco->text(), QStringLiteral("RUA TRES, 3"));

    janela->EdtImovel->setFocus();
    janela->EdtImovel->selectAll();
    QTest::keyClicks(janela->EdtImovel, QStringLiteral("x"));
    EXPECT_TRUE(dialogos.pedidos().isEmpty()) << "nothing said while typing";
    // The letter replaces the 3 and is treated as no code at all, so the property condition
    // disappears.
    EXPECT_EQ(codigos().size(), 3);
    EXPECT_EQ(janela->SQLMontado(), janela->SQLBase()) << "the letter never reaches the text";

    // The look-up of properties open to visits fills both boxes.
    janela->EdtImovel->clear();
    QString titulo;
    // Queued before the click because the modal look-up holds the click until it closes. The
    // callback runs within that wait, so titulo is still alive when it is written through the
    // reference.
    QTimer::singleShot(0, [&titulo] {
        auto *consulta = qobject_cast<TFrm_Con_Pai *>(QApplication::activeModalWidget());
        ASSERT_TRUE(consulta);
        titulo = consulta->windowTitle();
        consulta->BtnExecutaPesquisaClick();
        consulta->BtnSelecionar->click();
    });
    QTest::mouseClick(janela->BtnImovel, Qt::LeftButton);
    EXPECT_EQ(titulo, QStringLiteral("IMÓVEIS VISITAS - Consulta"));
    EXPECT_EQ(janela->EdtImovel->text(), QStringLiteral("2"));
    EXPECT_EQ(janela->EdtEndereco->text(), QStringLiteral("AV. BRASIL, 200"));
    // Both visits to property 2, LUCAS before MARIA.
    EXPECT_EQ(codigos(), (QStringList{"1", "2"}));
}

TEST_F(FiltroVisitasTest, TheReportByTheChosenOrder)
{
    janela->RGOrdem->button(1)->click();
    // The stored letters sort as D, F, N, which belong to visits 2, 1 and 3; the default name
    // order would give 3, 1, 2.
    EXPECT_EQ(codigos(), (QStringList{"2", "1", "3"})) << "by guarantee";
    QTest::mouseClick(janela->BtnGerar, Qt::LeftButton);
    ASSERT_EQ(janela->pdfs.size(), 1);
    guardarPdf(janela->pdfs.constFirst(), "visitas-relatorio");
    const QString texto = leitura::TextoPdf(janela->pdfs.constFirst());
    // Fiador and Depósito are looked for as words although the rows hold single letters, and the
    // heading must name the order chosen above.
    for (const char *t : {"Relatório de Visitas de Imóveis", "Ordenado por Garantia", "Fim Visita", "Concluída", "Fiador", "Depósito",
                          "Reserva", "AV. BRASIL, 200", "0002", "BETO"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << texto.toStdString();
}

} // namespace filtrovisitas_teste
