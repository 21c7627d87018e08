// The meeting minutes by keys and clicks: the first key, the rich texts kept
// as HTML, an old RTF value left as it was until edited, deleting without a
// question, and the report with each minute's attendees.
#include "DataModuloTeste.h"
#include "Captura.h"
#include "EsperaModal.h"
#include "GravadorDialogos.h"
#include "LeituraArquivos.h"
#include "RelogioTeste.h"
#include "platform/data/DataSource.h"
#include "platform/report/JanelaVisualizacao.h"
#include "platform/ui/DbGrid.h"
#include "quality/USGQAtas.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace atas_teste {

using ds::DataSetState;

// The window under test is opened by the test itself through abrir(), is driven by clicks and
// keys, and is then checked twice: in its own data set through dados() and in the stored row
// through ler(). The second look matters, because a box can show a value that was never saved.
class Atas : public ::testing::Test
{
protected:
    // This body runs before the members are destroyed, so the window goes while the `dm` it was
    // built on still exists. If a test has already deleted the window, `janela` is null and the
    // delete does nothing.
    ~Atas() override { delete janela.data(); }

    // Shows the window and waits until it is active, since focus and shortcuts depend on an active
    // window. The window has no parent and `janela` is the only pointer kept to it, so a test that
    // opens a second one must delete the first beforehand. The reference returned dies with that
    // window.
    TFrm_SGQAtas &abrir()
    {
        janela = new TFrm_SGQAtas(nullptr, m.dm);
        janela->show();
        janela->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela));
        return *janela;
    }
    // Looked up through the current window at each call, so after a reopening it gives the new
    // window's data set. It needs abrir() first, as `janela` starts out null.
    ds::DataSet &dados() const { return *janela->DtSrc->dataSet(); }

    // "Imprimir" with its preview saved as PDF in `pasta`; the file, or
    // empty when no preview came up.
    QString imprimir(const char *nome)
    {
        const QString arquivo = pasta.filePath(QString::fromLatin1(nome) + QStringLiteral(".pdf"));
        // Must be in place before the click: a modal preview would hold mouseClick until something
        // closes it. The handler saves first and then rejects, which ends the preview and lets the
        // test go on.
        EsperaModal<rel::JanelaVisualizacao> previa([&](rel::JanelaVisualizacao &v) {
            EXPECT_TRUE(v.salvarComo(arquivo));
            v.reject();
        });
        QTest::mouseClick(janela->BtnImprimir, Qt::LeftButton);
        // With no preview there is no PDF to keep, and the empty string makes the callers'
        // ASSERT_FALSE on isEmpty() stop the test before a missing file is read.
        if (!previa.executou())
            return {};
        guardarPdf(arquivo, nome);
        return arquivo;
    }
    // Asks the table rather than the window's data set, so an expectation built on it speaks of
    // what was stored and not of what is still being edited.
    QString ler(const QString &sql) const { return m.ler(sql).toString(); }

    // Declared first and so destroyed last, after the clock, the window pointer and the folder.
    DataModuloTeste m;
    // A fixed today lets the tests name the default date of a new minute: SA_DATA has to be 10
    // March 2026 whatever day the tests run.
    RelogioTeste relogio{QDate(2026, 3, 10)};
    // A QPointer turns null when its window is destroyed. That is what allows a test to delete the
    // window midway and the destructor to delete again.
    QPointer<TFrm_SGQAtas> janela;
    QTemporaryDir pasta;
};

// The font table holds a word, Arial, that must not surface as text: what the user should see is
// "Pauta antiga" and nothing else. The value has no single quote, so it can be put straight into
// an SQL literal.
const QString Rtf = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Pauta antiga\\par}");

} // namespace atas_teste
using namespace atas_teste;

TEST_F(Atas, PrimeiraAtaTextoRicoEmHtmlEExclusaoSemPergunta)
{
    TFrm_SGQAtas &t = abrir();
    EXPECT_EQ(t.windowTitle(), QStringLiteral("SGQ - ATAS DE REUNIÃO"));
    // On an empty table a minute can be added, but there is none to delete.
    EXPECT_TRUE(t.BtnNovoAtend->isEnabled());
    EXPECT_FALSE(t.BtnExcluirAtend->isEnabled());
    QTest::mouseClick(t.BtnNovoAtend, Qt::LeftButton);
    ASSERT_EQ(dados().state(), DataSetState::Insert);
    // The key is given as soon as the insert starts, not at the save. The table is empty, so it is
    // 1, and the queries below find the row by that number.
    EXPECT_EQ(dados().field(QStringLiteral("SA_CODIGO")).asInteger(), 1);
    EXPECT_EQ(dados().field(QStringLiteral("SA_DATA")).asDate(), QDate(2026, 3, 10));
    EXPECT_TRUE(t.BtnGravaAtend->isEnabled());
    t.MemoConvocados->setFocus();
    QTest::keyClicks(t.MemoConvocados, QStringLiteral("Ana, Beto"));
    t.RichEntradas->setFocus();
    QTest::keyClicks(t.RichEntradas, QStringLiteral("Metas "));
    // With nothing selected, the weight applies to what is typed next. "Metas " therefore stays
    // normal and "urgentes" alone becomes bold, which gives the stored HTML one formatted run to
    // look for.
    t.RichEntradas->setFontWeight(QFont::Bold);
    QTest::keyClicks(t.RichEntradas, QStringLiteral("urgentes"));
    capturarEmTelaPequena(t, "atas");
    QTest::mouseClick(t.BtnGravaAtend, Qt::LeftButton);
    ASSERT_EQ(dados().state(), DataSetState::Browse);
    const QString html = ler(QStringLiteral("select SA_ENTRADAS from SGQ_ATAREUNIAO where SA_CODIGO = 1"));
    EXPECT_TRUE(html.contains(QStringLiteral("<html"))) << html.toStdString();
    // This is how Qt's HTML writer spells bold here. The check rests on that spelling, not on a
    // tag such as <b>.
    EXPECT_TRUE(html.contains(QStringLiteral("font-weight:700"))) << html.toStdString();
    // The second window has to load the minute from the table, with nothing left over from the
    // first. From here on `t` refers to a destroyed window and must not be used.
    delete janela.data();

    // The HTML comes back formatted as it was typed.
    TFrm_SGQAtas &t2 = abrir();
    EXPECT_EQ(t2.RichEntradas->toPlainText(), QStringLiteral("Metas urgentes"));
    EXPECT_TRUE(t2.RichEntradas->toHtml().contains(QStringLiteral("font-weight:700")));
    // Created before the click, so that a question asked by the deletion would be recorded. The
    // empty list then shows that none was asked.
    GravadorDialogos dialogos;
    QTest::mouseClick(t2.BtnExcluirAtend, Qt::LeftButton);
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
    EXPECT_EQ(ler(QStringLiteral("select count(*) from SGQ_ATAREUNIAO")), QStringLiteral("0"));
    // The only minute is gone, so the button returns to its state on an empty table.
    EXPECT_FALSE(t2.BtnExcluirAtend->isEnabled());
}

TEST_F(Atas, RtfGuardadoMostradoComoTextoEIntactoAteSerEditado)
{
    // Both rich fields get the same RTF: the test edits SA_SAIDAS and keeps SA_ENTRADAS as the
    // control. One arg() call is enough, as it replaces both occurrences of %1.
    m.executar(QStringLiteral("insert into SGQ_ATAREUNIAO (SA_CODIGO, SA_ENTRADAS, SA_SAIDAS) values (7, '%1', '%1')").arg(Rtf));
    TFrm_SGQAtas &t = abrir();
    EXPECT_EQ(t.RichEntradas->toPlainText(), QStringLiteral("Pauta antiga"));
    // Filling the editor with the converted text must not count as an edit. If it did, merely
    // opening a minute and saving it would replace the old RTF.
    EXPECT_EQ(dados().state(), DataSetState::Browse);
    // Another field edited and saved: the RTF stays byte for byte.
    t.MemoPresentes->setFocus();
    QTest::keyClicks(t.MemoPresentes, QStringLiteral("Ana"));
    QTest::mouseClick(t.BtnGravaAtend, Qt::LeftButton);
    // The row was really written here, for MemoPresentes, so the test covers a save that passes by
    // the untouched rich field rather than no save at all.
    EXPECT_EQ(ler(QStringLiteral("select SA_ENTRADAS from SGQ_ATAREUNIAO where SA_CODIGO = 7")), Rtf);
    // Edited: written back as HTML.
    t.RichSaidas->setFocus();
    // Taking the focus does not move the text cursor. Without this step " revista" would be typed
    // wherever the cursor stands, such as before "Pauta", and the check for "Pauta antiga revista"
    // would fail.
    t.RichSaidas->moveCursor(QTextCursor::End);
    QTest::keyClicks(t.RichSaidas, QStringLiteral(" revista"));
    QTest::mouseClick(t.BtnGravaAtend, Qt::LeftButton);
    const QString saidas = ler(QStringLiteral("select SA_SAIDAS from SGQ_ATAREUNIAO where SA_CODIGO = 7"));
    EXPECT_TRUE(saidas.contains(QStringLiteral("Pauta antiga revista"))) << saidas.toStdString();
    EXPECT_FALSE(saidas.startsWith(QStringLiteral("{\\rtf")));
    // Writing the other editor's field as HTML must not carry this one along: being converted is
    // decided field by field, not for the whole record.
    EXPECT_EQ(ler(QStringLiteral("select SA_ENTRADAS from SGQ_ATAREUNIAO where SA_CODIGO = 7")), Rtf);
}

TEST_F(Atas, RelatorioComPresentesDeCadaAta)
{
    // The two minutes take the two forms a rich field can hold: HTML in the entries of the first
    // and RTF in the outputs of the second. The report has to print both as plain reading text.
    m.executar(QStringLiteral("insert into SGQ_ATAREUNIAO (SA_CODIGO, SA_DATA, SA_PRESENTES, SA_PROXIMAREUNIAODATA, SA_ENTRADAS) "
                              "values (1, '2026-01-10', 'ANA E BETO', '2026-02-10', '<p>Entrada <b>um</b></p>')"));
    m.executar(QStringLiteral("insert into SGQ_ATAREUNIAO (SA_CODIGO, SA_DATA, SA_PRESENTES, SA_PROXIMAREUNIAODATA, SA_SAIDAS) "
                              "values (2, '2026-02-10', 'CAIO E DANI', '2026-03-10', '%1')")
                   .arg(Rtf));
    abrir();
    const QString arquivo = imprimir("atas_relatorio");
    ASSERT_FALSE(arquivo.isEmpty());
    const QString texto = leitura::TextoPdf(arquivo);
    // The order ties each date and each list of attendees to its own minute. After "Entrada um",
    // 10/02/2026 is the next meeting of minute 1, followed by its attendees; 10/03/2026 and "CAIO
    // E DANI" then close minute 2. A report repeating one minute's attendees in both would break
    // the sequence.
    const QStringList ordem = {"REUNIÃO GRUPO GESTOR - SGQ", "Reunião:", "10/01/2026", "Entrada um", "10/02/2026", "ANA E BETO",
                               "Reunião:", "Pauta antiga", "10/03/2026", "CAIO E DANI"};
    qsizetype de = 0;
    for (const QString &trecho : ordem) {
        // Each search starts where the previous match ended, so a phrase printed too early does
        // not count. A missing phrase gives -1 and leaves `de` alone, so it fails by itself and
        // the later ones are still searched from the last good place.
        const qsizetype onde = texto.indexOf(trecho, de);
        EXPECT_GE(onde, 0) << trecho.toStdString() << "\n" << texto.toStdString();
        if (onde >= 0)
            de = onde + trecho.size();
    }
    // The RTF must have been converted, not printed with its control words.
    EXPECT_FALSE(texto.contains(QStringLiteral("rtf1")));
}

// Both editors format what is typed and what is selected by keys and by
// their context menu; the formatting is stored, shown again and printed.
TEST_F(Atas, EditoresFormatamPorTeclasEPeloMenu)
{
    TFrm_SGQAtas &t = abrir();
    QTest::mouseClick(t.BtnNovoAtend, Qt::LeftButton);
    // Both editors belong to the same new minute and are filled in turn; one save after the loop
    // stores the two columns.
    for (QTextEdit *editor : {t.RichEntradas, t.RichSaidas}) {
        SCOPED_TRACE(editor->objectName().toStdString());
        // The context menu of the first editor took the window's activation
        // with it; a user's click gives it back, and the keys then reach
        // the editor's shortcuts.
        editor->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor->window()));
        editor->setFocus();
        QTest::keyClicks(editor, QStringLiteral("Pauta "));
        for (const auto &[tecla, palavra] : {std::pair{Qt::Key_B, "forte"}, std::pair{Qt::Key_I, "inclinada"},
                                             std::pair{Qt::Key_U, "sublinhada"}}) {
            // The shortcut is pressed before the word and again after it, so the format covers
            // that word and the space that follows is plain. A shortcut that only switched on
            // would let bold run into "inclinada".
            QTest::keyClick(editor, tecla, Qt::ControlModifier);
            QTest::keyClicks(editor, QString::fromLatin1(palavra));
            QTest::keyClick(editor, tecla, Qt::ControlModifier);
            QTest::keyClicks(editor, QStringLiteral(" "));
        }
        // Starts a new paragraph, so the list made by the next shortcut leaves the formatted words
        // above outside it.
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::keyClick(editor, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClicks(editor, QStringLiteral("item um"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::keyClicks(editor, QStringLiteral("item dois"));

        // The context menu: the editing items, then the formats, ticked as
        // the cursor's text is; "Negrito" on a selection.
        QStringList itens;
        // Scheduled before the menu is asked for, because an open menu may hold the code that
        // opened it. The function runs from whichever event loop turns next, the menu's own or
        // that of qWait below.
        QTimer::singleShot(0, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            // Leaves only this function, not the test. `itens` then stays empty, and the size
            // check further down reports the missing menu.
            ASSERT_TRUE(menu);
            // Texts and ticks are read before "Negrito" is triggered, so they show the state the
            // menu opened with. The mnemonic's & is removed to make the texts comparable.
            for (QAction *a : menu->actions())
                if (!a->isSeparator())
                    itens << a->text().remove(u'&') + (a->isChecked() ? QStringLiteral(" [x]") : QString());
            for (QAction *a : menu->actions())
                if (a->text() == QStringLiteral("Negrito"))
                    a->trigger();
            menu->close();
        });
        QTextCursor cursor = editor->textCursor();
        // Selects back from the end of "item dois" to the start of its paragraph. textCursor()
        // returns a copy, so the selection exists in the editor only after setTextCursor.
        cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
        editor->setTextCursor(cursor);
        // Emitted directly in place of a right click, with a point inside the editor at its text
        // cursor.
        emit editor->customContextMenuRequested(editor->cursorRect().center());
        QTest::qWait(20);
        EXPECT_GT(itens.size(), 4) << "the editing items come first: " << itens.join(u'|').toStdString();
        // "item dois" is plain text in a list, so only the last of the four formats is ticked. The
        // editing items before them are merely counted, not named.
        EXPECT_EQ(itens.mid(itens.size() - 4),
                  (QStringList{QStringLiteral("Negrito"), QStringLiteral("Itálico"), QStringLiteral("Sublinhado"),
                               QStringLiteral("Lista com marcadores [x]")}));
    }
    QTest::mouseClick(t.BtnGravaAtend, Qt::LeftButton);
    ASSERT_EQ(dados().state(), DataSetState::Browse);
    for (const char *coluna : {"SA_ENTRADAS", "SA_SAIDAS"}) {
        SCOPED_TRACE(coluna);
        const QString html = ler(QStringLiteral("select %1 from SGQ_ATAREUNIAO where SA_CODIGO = 1").arg(QLatin1String(coluna)));
        // Each style is followed at once by its word, so the format must begin exactly there. Bold
        // on "item dois" can come only from the menu, as the shortcuts were used on the line
        // above.
        for (const char *marca : {"font-weight:700;\">forte", "font-style:italic;\">inclinada", "text-decoration: underline;\">sublinhada",
                                  "<ul", "font-weight:700;\">item dois"})
            EXPECT_TRUE(html.contains(QLatin1String(marca))) << marca << "\n" << html.toStdString();
    }
    delete janela.data();

    TFrm_SGQAtas &t2 = abrir();
    EXPECT_TRUE(t2.RichSaidas->toHtml().contains(QStringLiteral("<ul")));
    const QString arquivo = imprimir("atas_formatadas");
    ASSERT_FALSE(arquivo.isEmpty());
    const QString texto = leitura::TextoPdf(arquivo);
    // Once for each editor: the text was typed in both, and both have to reach the report.
    EXPECT_EQ(texto.count(QStringLiteral("item um")), 2) << texto.toStdString();
    const QString fontes = leitura::FontesPdf(arquivo);
    EXPECT_TRUE(fontes.contains(QStringLiteral("Bold"))) << fontes.toStdString();
    // The slanted face is called Oblique in some font families and Italic in others, so either
    // will do. Underlining has no font of its own and is not covered by this check.
    EXPECT_TRUE(fontes.contains(QStringLiteral("Oblique")) || fontes.contains(QStringLiteral("Italic"))) << fontes.toStdString();
}

// The grid lists code and date only, with or without minutes; a click on a
// time box selects it, so the digits typed replace the blanks of its mask.
TEST_F(Atas, GradeSoComCodigoEDataEHorasSelecionadasAoClicar)
{
    TFrm_SGQAtas &t = abrir();
    // Reads the headers afresh at each call, skipping hidden columns, so the same check can be
    // repeated with no minute, with one and after its deletion.
    const auto titulos = [&t] {
        QStringList r;
        QAbstractItemModel *modelo = t.GridAtas->model();
        for (int i = 0; i < modelo->columnCount(); ++i)
            if (!t.GridAtas->isColumnHidden(i))
                r << modelo->headerData(i, Qt::Horizontal).toString();
        return r;
    };
    const QStringList esperados = {QStringLiteral("Código"), QStringLiteral("Data")};
    EXPECT_EQ(titulos(), esperados) << "empty table";
    QTest::mouseClick(t.BtnNovoAtend, Qt::LeftButton);
    GravadorDialogos dialogos;
    for (QLineEdit *hora : {t.EdtHoraIni, t.EdtHoraFim, t.EdtProximaHora}) {
        // Four pixels from the right edge, beyond the text: a click that only placed the cursor
        // would leave it at the end, with no room for the digits. The short wait lets a selection
        // made after the click take effect before typing.
        QTest::mouseClick(hora, Qt::LeftButton, {}, QPoint(hora->width() - 4, hora->height() / 2));
        QTest::qWait(10);
        QTest::keyClicks(hora, QStringLiteral("0930"));
    }
    // Moves the focus out of the last time box, so that it too is checked on leaving before the
    // dialogs are counted.
    QTest::mouseClick(t.EdtData, Qt::LeftButton);
    QTest::qWait(10);
    EXPECT_TRUE(dialogos.pedidos().isEmpty()) << dialogos.textos().join(u'|').toStdString();
    QTest::mouseClick(t.BtnGravaAtend, Qt::LeftButton);
    ASSERT_EQ(dados().state(), DataSetState::Browse) << dialogos.textos().join(u'|').toStdString();
    // In SQL a null in a concatenation makes the whole result null, so this one comparison fails
    // if any of the three hours was not stored.
    EXPECT_EQ(ler(QStringLiteral("select SA_HORAINI || ' ' || SA_HORAFIM || ' ' || SA_PROXIMAREUNIAOHORA from SGQ_ATAREUNIAO")),
              QStringLiteral("09:30:00.0000 09:30:00.0000 09:30:00.0000"));
    EXPECT_EQ(titulos(), esperados);
    QTest::mouseClick(t.BtnExcluirAtend, Qt::LeftButton);
    EXPECT_EQ(titulos(), esperados) << "emptied again";
}

// A bad hour is told when its box is left, once: the user who goes on to the
// next box types there, and the save tells it again and stores nothing.
TEST_F(Atas, HoraInvalidaDitaUmaVezEAsTeclasSeguintesFicamNaProximaCaixa)
{
    TFrm_SGQAtas &t = abrir();
    GravadorDialogos dialogos;
    // Set before anything is typed, so that the message expected below is answered and does not
    // hold up the test.
    dialogos.aceitarTodos();
    QTest::mouseClick(t.BtnNovoAtend, Qt::LeftButton);
    QTest::mouseClick(t.EdtHoraIni, Qt::LeftButton);
    QTest::qWait(10);
    // Four digits fill the mask as 25:99. The mask lets them in, so it is the check on leaving the
    // box that has to refuse them.
    QTest::keyClicks(t.EdtHoraIni, QStringLiteral("2599"));
    QTest::keyClick(t.EdtHoraIni, Qt::Key_Tab);
    QTest::qWait(10);
    EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Hora inválida, proceda a correção.")});
    EXPECT_TRUE(t.EdtHoraIni->hasFocus()) << "the box told invalid takes the focus back";

    // The user goes on anyway, with a click on the next box, and types there.
    dialogos.limpar();
    // The first box still holds 25:99 when it loses the focus again. A second message here would
    // take the focus back, and the user could never get past the box.
    QTest::mouseClick(t.EdtHoraFim, Qt::LeftButton);
    QTest::qWait(10);
    EXPECT_TRUE(dialogos.pedidos().isEmpty()) << dialogos.textos().join(u'|').toStdString();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    // Sent to whichever widget has the focus, as a real keyboard does, and not to EdtHoraFim by
    // name. Had the focus jumped back, the digits would land in the first box, which the next two
    // checks would show.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1000"));
    EXPECT_EQ(t.EdtHoraFim->text(), QStringLiteral("10:00"));
    EXPECT_EQ(t.EdtHoraIni->text(), QStringLiteral("25:99"));

    QTest::mouseClick(t.BtnGravaAtend, Qt::LeftButton);
    EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Hora inválida, proceda a correção.")}) << "the save tells it";
    // The refused save leaves the table empty, while the minute stays open on screen with what was
    // typed.
    EXPECT_EQ(ler(QStringLiteral("select count(*) from SGQ_ATAREUNIAO")), QStringLiteral("0"));

    // Typed again, it is checked again.
    dialogos.limpar();
    t.EdtHoraIni->setFocus();
    // Selected so that the new digits replace 25:99.
    t.EdtHoraIni->selectAll();
    QTest::keyClicks(t.EdtHoraIni, QStringLiteral("0930"));
    QTest::mouseClick(t.BtnGravaAtend, Qt::LeftButton);
    EXPECT_TRUE(dialogos.pedidos().isEmpty()) << dialogos.textos().join(u'|').toStdString();
    // The 10:00 typed before the refused save is stored as well: correcting one hour must not lose
    // the other.
    EXPECT_EQ(ler(QStringLiteral("select SA_HORAINI || ' ' || SA_HORAFIM from SGQ_ATAREUNIAO")),
              QStringLiteral("09:30:00.0000 10:00:00.0000"));
}
