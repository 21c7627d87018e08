// The index registry and its value dialog on a real database: the proposed
// month, a duplicate month, a negative variation typed by keys, the red
// values, the quick search, the consult-only right and the IGP-M link.
#include "DataModuloTeste.h"
#include "DialogoModal.h"
#include "GravadorAreaTrabalho.h"
#include "GravadorDialogos.h"
#include "common/forms/AmbienteCadastros.h"
#include "common/library/ArquivosIni.h"
#include "common/library/DireitosUsuario.h"
#include "contracts/reajustes/UCad_Indices.h"
#include "contracts/reajustes/U_ValorIndice.h"
#include "platform/ui/DbGrid.h"

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

namespace cad_indices_teste {

// Fixture with a seeded database, a recorder for dialogs and a switchable right. The rights source
// and Ambiente() are global, so the destructor resets them for the next test.
class CadIndicesTest : public ::testing::Test
{
protected:
    CadIndicesTest()
    {
        // Index 1 ends in 12/24 with a value of exactly zero, which serves both the proposal of
        // the next month and the limit for red. Index 3 stays without values.
        for (const char *sql : {
                 "insert into INDICES (ID_CODIGO, ID_INDICE, ID_TIPO) values (1, 'IGP-M', 'P')",
                 "insert into INDICES (ID_CODIGO, ID_INDICE, ID_TIPO) values (12, 'IPCA', 'P')",
                 "insert into INDICES (ID_CODIGO, ID_INDICE, ID_TIPO) values (3, 'SEM VALORES', 'M')",
                 "insert into INDICEVALOR (IV_CODIGOINDICE, IV_MES, IV_DATA, IV_VALOR) values (1, '11/24', '2024-11-01', 0.50)",
                 "insert into INDICEVALOR (IV_CODIGOINDICE, IV_MES, IV_DATA, IV_VALOR) values (1, '12/24', '2024-12-01', 0)",
             })
            m.executar(QString::fromUtf8(sql));
        // The lambda reads direito at each call, so a test can change the right before it opens
        // the window. Other columns get an empty right.
        DireitosUsuario::DefinirFonte([this](const QString &coluna) {
            return coluna == QLatin1String("US_CADINDICES") ? direito : QString();
        });
    }
    ~CadIndicesTest() override
    {
        // The window uses m.dm and has to go before the members do. The QPointer is null if a test
        // has already deleted the window, and deleting null does nothing.
        delete janela.data();
        // The source captured this fixture and must not outlive it.
        DireitosUsuario::DefinirFonte({});
        Ambiente() = {};
    }

    TFrm_Cad_Indices &abrir()
    {
        janela = new TFrm_Cad_Indices(nullptr, m.dm);
        janela->show();
        QApplication::processEvents();
        return *janela;
    }

    // Leaves the dataset at the end when the code does not exist. The events processed afterwards
    // let the window follow the new row.
    void irPara(int codigo)
    {
        ds::ClientDataSet &d = m.dm.cds_indices;
        for (d.first(); !d.eof(); d.next())
            if (d.field(QStringLiteral("ID_CODIGO")).asInteger() == codigo)
                break;
        QApplication::processEvents();
    }

    void noDialogo(QPushButton *botao, const std::function<void(TFrm_ValorIndice &)> &passos)
    {
        NoDialogoModal<TFrm_ValorIndice>(botao, passos);
    }

    // Reads the table and not the dataset, so it shows what was really written; the result is
    // invalid when the month has no row.
    QVariant valor(int indice, const char *mes)
    {
        return m.ler(QStringLiteral("select IV_VALOR from INDICEVALOR where IV_CODIGOINDICE = %1 and IV_MES = '%2'")
                         .arg(indice)
                         .arg(QLatin1String(mes)));
    }

    DataModuloTeste m;
    GravadorDialogos dialogos;
    QString direito = QStringLiteral("S");
    QPointer<TFrm_Cad_Indices> janela;
};

TEST_F(CadIndicesTest, AddsTheNextMonthWithANegativeValueAndRefusesADuplicate)
{
    TFrm_Cad_Indices &j = abrir();
    irPara(1);
    noDialogo(j.BtnIncluirValor, [](TFrm_ValorIndice &d) {
        // The month after the last one, 12/24, so the proposal also has to carry into the new
        // year.
        EXPECT_EQ(d.EdtMes->text(), "01/25");
        EXPECT_TRUE(d.EdtMes->isEnabled());
        EXPECT_EQ(d.LblIndice->text(), "IGP-M");
        // The letter and the second minus sign are dropped while typing, which leaves -0,50.
        QTest::keyClicks(d.EdtValor, QStringLiteral("-0,5a0-"));
        EXPECT_EQ(d.EdtValor->text(), "-0,50");
        QTest::mouseClick(d.BtnOK, Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
    });
    // Compared in cents: -0,50 is -50.
    EXPECT_EQ(Currency::fromVariant(valor(1, "01/25")), Currency::fromCents(-50));
    // The month is stored a second time as a date, on its first day.
    EXPECT_EQ(m.ler(QStringLiteral("select IV_DATA from INDICEVALOR where IV_CODIGOINDICE = 1 and IV_MES = '01/25'")).toDate(),
              QDate(2025, 1, 1));

    // The same month again: refused, the dialog stays open and nothing is written.
    noDialogo(j.BtnIncluirValor, [&](TFrm_ValorIndice &d) {
        d.EdtMes->setText(QStringLiteral("12/24"));
        d.EdtValor->setText(QStringLiteral("1,00"));
        dialogos.responder(Dialogos::Ok);
        QTest::mouseClick(d.BtnOK, Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(dialogos.ultimo().texto, "Mês informado já encontra-se cadastrado.");
        EXPECT_EQ(dialogos.ultimo().titulo, "Erro (Gravar)");
        // An empty month gets a different message from a duplicate one. The dialog is still open
        // after this, and NoDialogoModal cancels it.
        d.EdtMes->clear();
        dialogos.responder(Dialogos::Ok);
        QTest::mouseClick(d.BtnOK, Qt::LeftButton);
        EXPECT_EQ(dialogos.ultimo().texto, "Mês inválido. Por favor, informe o mês corretamente.");
    });
    // Still the seeded zero, so the refused 1,00 did not overwrite the existing month.
    EXPECT_EQ(Currency::fromVariant(valor(1, "12/24")), Currency());

    // Altering keeps the month and writes the new value.
    noDialogo(j.BtnAlterarValor, [](TFrm_ValorIndice &d) {
        EXPECT_EQ(d.EdtMes->text(), "01/25");
        // The month is locked when altering, so a value cannot move to another month.
        EXPECT_FALSE(d.EdtMes->isEnabled());
        EXPECT_EQ(d.EdtValor->text(), "-0,50");
        d.EdtValor->setText(QStringLiteral("0,75"));
        QTest::mouseClick(d.BtnOK, Qt::LeftButton);
    });
    EXPECT_EQ(Currency::fromVariant(valor(1, "01/25")), Currency::fromCents(75));

    dialogos.responder(Dialogos::Sim);
    QTest::mouseClick(j.BtnExcluirValor, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, "Deseja realmente excluir este registro?");
    // An invalid variant means that the row is gone, not that its value is zero.
    EXPECT_FALSE(valor(1, "01/25").isValid());
}

TEST_F(CadIndicesTest, AnIndexWithoutValuesProposesThisMonthAndATypedMonthIsNormalised)
{
    TFrm_Cad_Indices &j = abrir();
    irPara(3);
    // There is no value to alter yet.
    EXPECT_FALSE(j.BtnAlterarValor->isEnabled());
    noDialogo(j.BtnIncluirValor, [](TFrm_ValorIndice &d) {
        EXPECT_EQ(d.EdtMes->text(), QDate::currentDate().toString(QStringLiteral("MM/yy")));
        d.EdtMes->clear();
        // A lone 3 becomes 03 with the current year added.
        QTest::keyClicks(d.EdtMes, QStringLiteral("3"));
        emit d.EdtMes->editingFinished();  // leaving the edit
        EXPECT_EQ(d.EdtMes->text(), QStringLiteral("03/") + QDate::currentDate().toString(QStringLiteral("yy")));
    });
}

TEST_F(CadIndicesTest, RefusesValuesWhileTheIndexIsEditedAndPaintsValuesNotAboveZeroRed)
{
    TFrm_Cad_Indices &j = abrir();
    irPara(1);
    // Puts the index in edit state, in which adding values has to be refused.
    m.dm.cds_indices.edit();
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(j.BtnIncluirValor, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, "Por favor, salve ou cancele o registro antes de incluir as variações!");
    m.dm.cds_indices.cancel();

    ds::DbGrid::EstiloLinha estilo;
    ds::ClientDataSet &valores = m.dm.cds_indicevalor;
    // The handler is called directly, without painting, so the dataset is first moved to the row
    // being tested. Each grid is tried with one of the two values.
    valores.first();
    j.DBGrid1->onDrawRow(valores, 0, estilo);
    EXPECT_EQ(estilo.texto, QColor(Qt::black));  // 0.50
    valores.last();
    j.DBGrid2->onDrawRow(valores, 1, estilo);
    // Zero is already red; only values above it stay black.
    EXPECT_EQ(estilo.texto, QColor(Qt::red));    // 0.00
}

TEST_F(CadIndicesTest, QuickSearchByCodeOrName)
{
    TFrm_Cad_Indices &j = abrir();
    struct Caso { const char *texto; QList<int> codigos; const char *rotulo; };
    // Digits alone search for the exact code, so 12 does not bring index 1. Other text is looked
    // for inside the name, ignoring case. The quotes in the last case are part of the searched
    // text and match no name; read as SQL, the condition would list every index.
    const Caso casos[] = {
        {"12", {12}, "Código igual a 12"},
        {"igp", {1}, "Nome Contém igp"},
        {"x' or '1'='1", {}, "Nome Contém x' or '1'='1"},
    };
    for (const Caso &c : casos) {
        j.EdtPesquisa->setText(QString::fromUtf8(c.texto));
        QTest::mouseClick(j.BtnExecutaPesquisa, Qt::LeftButton);
        QList<int> achados;
        for (m.dm.cds_indices.first(); !m.dm.cds_indices.eof(); m.dm.cds_indices.next())
            achados << m.dm.cds_indices.field(QStringLiteral("ID_CODIGO")).asInteger();
        EXPECT_EQ(achados, c.codigos) << c.texto;
        EXPECT_EQ(j.lblFiltro->text(), QString::fromUtf8(c.rotulo)) << c.texto;
    }
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
}

TEST_F(CadIndicesTest, ConsultOnlyRightHidesEveryWritingButton)
{
    // Set before the window is built, so the window already opens with the consult-only right.
    direito = QStringLiteral("C");
    TFrm_Cad_Indices &j = abrir();
    // isHidden() tells whether the widget itself was hidden, whatever the state of its parents.
    for (QPushButton *b : {j.BtnIncluir, j.BtnExcluir, j.BtnGravar, j.BtnCancelar, j.BtnIncluirValor, j.BtnAlterarValor,
                           j.BtnExcluirValor})
        EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString();
    EXPECT_FALSE(j.DBGrid1->isHidden());
}

TEST_F(CadIndicesTest, TheIgpmLinkOpensTheConfiguredWebAddressOnly)
{
    QString ignorado;
    const auto definir = [&](const QString &endereco) {
        LerGravarIniSistema(QStringLiteral("GRAVA"), QStringLiteral("CONFIG"), QStringLiteral("ENDERECO_IGPM"), endereco, ignorado);
    };
    definir(QStringLiteral("https://indices.exemplo.com.br/igpm"));
    // Has to exist before the link is activated, as it records the addresses instead of letting
    // them open.
    GravadorAreaTrabalho area;
    {
        TFrm_Cad_Indices &j = abrir();
        emit j.Label5->linkActivated(QStringLiteral("https://indices.exemplo.com.br/igpm"));
        EXPECT_EQ(area.abertos, QList<QUrl>{QUrl(QStringLiteral("https://indices.exemplo.com.br/igpm"))});
        // Closes the window before the setting changes; the destructor then finds a null pointer.
        delete janela.data();
    }
    // Values that are not web addresses read back as empty, so the window has no link to offer for
    // them.
    for (const char *recusado : {"file:///etc/passwd", "javascript:alert(1)", "C:\\Windows\\calc.exe"}) {
        definir(QString::fromLatin1(recusado));
        EXPECT_TRUE(EnderecoIGPM().isEmpty()) << recusado;
    }
}

} // namespace cad_indices_teste
