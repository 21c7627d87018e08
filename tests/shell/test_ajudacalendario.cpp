// The document-template help window and the calendar.
#include "BancoIniciado.h"
#include "ImpressaoQt.h"
#include "RelogioTeste.h"
#include "common/forms/UEditor.h"
#include "shell/MontagemPrincipal.h"
#include "common/forms/RegistroJanelas.h"
#include "shell/UCalendario.h"
#include "shell/UDocumentosAjuda.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace ajudacalendario_teste {

// Captions come back in tab order, so a single list comparison checks the texts, their order and
// the number of tabs together.
QStringList Abas(const QTabWidget *paginas)
{
    QStringList abas;
    for (int i = 0; i < paginas->count(); ++i)
        abas.append(paginas->tabText(i));
    return abas;
}

} // namespace ajudacalendario_teste
using namespace ajudacalendario_teste;

TEST(DocumentosAjuda, EightTabsTheFirstSelectedAndTheOtherBusinessesName)
{
    BancoIniciado banco;
    {
        // The inner block destroys this window before the settings change below. The second window
        // is built after the UPDATE, and there tab 2, which reads Imóveis here, must read Boxes.
        TFrm_DocumentosAjuda ajuda(nullptr, &banco.dm);
        EXPECT_EQ(ajuda.windowTitle(), QStringLiteral("Velquora - Ajuda para geração de Documentos"));
        EXPECT_EQ(Abas(ajuda.PageControl1),
                  (QStringList{QStringLiteral("Locações"), QStringLiteral("Vendas"), QStringLiteral("Imóveis"), QStringLiteral("Clientes"),
                               QStringLiteral("Débitos"), QStringLiteral("Propostas"), QStringLiteral("Vistorias"), QStringLiteral("Visitas")}));
        EXPECT_EQ(ajuda.PageControl1->currentIndex(), 0);
        const auto *texto = qobject_cast<QPlainTextEdit *>(ajuda.PageControl1->widget(0));
        ASSERT_TRUE(texto);
        EXPECT_TRUE(texto->isReadOnly());
        // Only the opening of the template text is compared, so fields further down can change
        // without touching this test.
        EXPECT_TRUE(texto->toPlainText().startsWith(QStringLiteral("DADOS DO PROPRIETÁRIO\n@nomeproprietario@ = ")));
        // The labels are found by their text among all descendants of the window, so neither their
        // names nor their order matter to the two checks that follow.
        const QStringList textos = [&] {
            QStringList t;
            for (const QLabel *l : ajuda.findChildren<QLabel *>())
                t.append(l->text());
            return t;
        }();
        EXPECT_TRUE(textos.contains(QStringLiteral("Gerador de Documentos - Ajuda")));
        EXPECT_TRUE(textos.contains(QStringLiteral("Para geração de documentos você deve criar um documento \"modelo\" onde o sistema "
                                                   "completará automaticamente\nsubstituindo os locais onde se encontram os campos listados abaixo:")));
        // The window has to be shown first: one that was never shown is already invisible, and the
        // check after the click would prove nothing.
        ajuda.show();
        QTest::mouseClick(ajuda.BtnOK, Qt::LeftButton);
        EXPECT_FALSE(ajuda.isVisible());
    }
    banco.configurar(QStringLiteral("UPDATE CONFIGURACOES SET CF_OUTROSRAMOS = 'S', CF_OUTROSRAMOS_NOMEPLURAL = 'Boxes'"));
    TFrm_DocumentosAjuda ajuda(nullptr, &banco.dm);
    EXPECT_EQ(ajuda.PageControl1->tabText(2), QStringLiteral("Boxes"));
    ajuda.show();
    QTest::keyClick(&ajuda, Qt::Key_Escape);
    EXPECT_FALSE(ajuda.isVisible());
}

TEST(DocumentosAjuda, IsTheEditorsTagHelpAndARegisteredWindow)
{
    BancoIniciado banco;
    InstalarMontagemPrincipal();
    ASSERT_TRUE(RegistroJanelas::Principal().TemJanela(QStringLiteral("TFrm_DocumentosAjuda")));
    // The factory is called with a null parent, so no parent widget will delete the window and the
    // unique_ptr owns it. The cast on the next line also fails if the factory returns null.
    std::unique_ptr<QWidget> registrada(RegistroJanelas::Principal().FabricaDe(QStringLiteral("TFrm_DocumentosAjuda"))(nullptr));
    EXPECT_TRUE(qobject_cast<TFrm_DocumentosAjuda *>(registrada.get()));

    QString titulo;
    // The help opens modally and blocks the caller, so its closing is scheduled beforehand. The
    // zero timer fires once the modal loop runs, reads the title and clicks OK, which lets
    // AbrirAjudaTags return. If the timer never reached the window, titulo would stay empty and
    // the last comparison would fail.
    QTimer::singleShot(0, [&] {
        auto *ajuda = qobject_cast<TFrm_DocumentosAjuda *>(QApplication::activeModalWidget());
        ASSERT_TRUE(ajuda);
        titulo = ajuda->windowTitle();
        ajuda->BtnOK->click();
    });
    ASSERT_TRUE(TfrmEditor::AbrirAjudaTags);
    TfrmEditor::AbrirAjudaTags(nullptr);
    EXPECT_EQ(titulo, QStringLiteral("Velquora - Ajuda para geração de Documentos"));
}

TEST(Calendario, MonthAndYearButtonsMoveTheDateAndTheTitleFollows)
{
    // The fixed clock decides the opening month: with 18 September 1997 as today, the title must
    // be "Setembro, 1997".
    RelogioTeste relogio(QDate(1997, 9, 18));
    auto *calendario = new TFrmCalendario;
    // The window deletes itself after closing, so the test never deletes it. The QPointer turns
    // null when that happens, which the last check relies on.
    QPointer<TFrmCalendario> guarda(calendario);
    calendario->show();
    EXPECT_EQ(calendario->windowTitle(), QStringLiteral("Calendário"));
    EXPECT_EQ(calendario->LblTitulo->text(), QStringLiteral("Setembro, 1997"));
    EXPECT_EQ(calendario->Calendar1->firstDayOfWeek(), Qt::Sunday);
    EXPECT_EQ(calendario->Calendar1->toolTip(), QStringLiteral("Selecione uma data com o mouse ou com as setas de movimentação."));

    // One click and what must follow it. The expected title depends on the clicks before it, so
    // the rows cannot be reordered freely.
    struct Passo
    {
        QPushButton *botao;
        const char *dica;
        const char *titulo;
    };
    // Starting in January makes the first step cross a year boundary: January 1997 goes back to
    // December 1996, forward to January 1997, then a year on to January 1998 and a year back to
    // January 1997.
    calendario->setMes(1);
    EXPECT_EQ(calendario->LblTitulo->text(), QStringLiteral("Janeiro, 1997"));
    const Passo passos[] = {
        {calendario->BtnMesAnterior, "Mês anterior.", "Dezembro, 1996"},
        {calendario->BtnMesPosterior, "Mês posterior.", "Janeiro, 1997"},
        {calendario->BtnAnoPosterior, "Ano posterior.", "Janeiro, 1998"},
        {calendario->BtnAnoAnterior, "Ano anterior.", "Janeiro, 1997"},
    };
    for (const Passo &p : passos) {
        EXPECT_EQ(p.botao->toolTip(), QString::fromUtf8(p.dica));
        QTest::mouseClick(p.botao, Qt::LeftButton);
        EXPECT_EQ(calendario->LblTitulo->text(), QString::fromUtf8(p.titulo));
    }
    // The title is a separate label, so the month page shown by the calendar itself is checked as
    // well.
    EXPECT_EQ(calendario->Calendar1->monthShown(), 1);
    EXPECT_EQ(calendario->Calendar1->yearShown(), 1997);

    EXPECT_EQ(calendario->BtnOK->toolTip(), QStringLiteral("Transfere a data selecionada."));
    QTest::mouseClick(calendario->BtnOK, Qt::LeftButton);
    // The result must be read here, while the window still exists; the next statement carries out
    // the pending deletion.
    EXPECT_EQ(calendario->result(), QDialog::Accepted);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guarda.isNull());
}

TEST(Calendario, ACallerSetsTheDateAndReadsTheMonthAndYearItPicked)
{
    auto *calendario = new TFrmCalendario;
    calendario->setDia(31);
    calendario->setMes(2);
    calendario->setAno(2024);
    // February has no day 31, so the day falls back to the last one of the month, the 29th because
    // 2024 is a leap year.
    EXPECT_EQ(calendario->Calendar1->selectedDate(), QDate(2024, 2, 29));
    int mes = 0, ano = 0;
    // Scheduled before exec, which blocks until the window closes. The click moves February to
    // March, and Escape then ends the dialog.
    QTimer::singleShot(0, [calendario] {
        calendario->BtnMesPosterior->click();
        QTest::keyClick(calendario, Qt::Key_Escape);
    });
    calendario->exec();
    // Month and year are read after exec returns but before the deferred deletion is processed
    // below. Closing with Escape does not undo the move, so the caller still gets 3 and 2024.
    mes = calendario->Mes();
    ano = calendario->Ano();
    EXPECT_EQ(mes, 3);
    EXPECT_EQ(ano, 2024);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
