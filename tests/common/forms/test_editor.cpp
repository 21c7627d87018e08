/*
 * Tests the editor window with the desktop, the message dialogs and the printer replaced by
 * recorders. An office document is copied, the copy is handed to the desktop's program, and
 * closing the window asks about a changed copy and stores it under PastaDestino; PDF, pictures and
 * XML are shown inside the window instead. Since a question is asked from within close() or a menu
 * action, its answer has to be queued with responder beforehand, and pedidos or ultimo are read
 * afterwards. The last tests run the editor again under Xvfb, once for each outcome of the
 * desktop's launcher.
 */
#include "ArquivoTeste.h"
#include "Captura.h"
#include "EditorSobXvfb.h"
#include "GravadorAreaTrabalho.h"
#include "GravadorDialogos.h"
#include "ImpressaoQt.h"
#include "common/forms/UAviso.h"
#include "common/forms/UEditor.h"
#include "common/library/Instalacao.h"
#include "common/library/Utilitarios.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace teste_editor {

// Compared in full with the recorded dialog, so a change of wording in the editor has to be made
// here too.
const QString PerguntaGravar = QStringLiteral("Deseja salvar as alterações realizadas neste arquivo?");
const QString PerguntaImprimir = QStringLiteral("Deseja realmente Imprimir este arquivo?\r\r"
                                                "Atenção, o documento será enviado para a impressora padrão do windows.");

// The editor is declared after the two recorders and so is destroyed before them: whatever it
// opens or asks while going away still reaches them. It is created in SetUp and not as a plain
// member so that the folder and the document exist first.
class Editor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test's body from running, so no test goes on without
        // its folder.
        ASSERT_TRUE(pasta.isValid());
        // The source lies in a folder apart from Velq, so the stored file never overwrites it and
        // the two contents can be compared.
        QDir(pasta.path()).mkpath(QStringLiteral("origem"));
        documento = pasta.filePath(QStringLiteral("origem/contrato.docx"));
        GravarArquivo(documento, "versao 1");
        editor = std::make_unique<TfrmEditor>();
        // The folder is not created here, so storing has to make it.
        editor->PastaDestino = pasta.filePath(QStringLiteral("Velq")) + u'/';
        // Takes the printer's place: notes the file and gives the answer found in
        // impressoraResponde at that moment, so a test can turn the printer bad halfway through.
        editor->ImprimirNaImpressoraPadrao = [this](const QString &arquivo) {
            impressos << arquivo;
            return impressoraResponde;
        };
    }

    // What the desktop was asked to open for editing: the working copy.
    QString copiaAberta() const { return desktop.abertos.value(0).toLocalFile(); }

    QTemporaryDir pasta;
    QString documento;
    GravadorAreaTrabalho desktop;
    GravadorDialogos dialogos;
    std::unique_ptr<TfrmEditor> editor;
    QStringList impressos;
    bool impressoraResponde = true;
};


// The whole normal path: open, edit outside, close, confirm. The source must keep "versao 1" while
// the file in Velq gets "versao 2".
TEST_F(Editor, AnOfficeDocumentIsEditedOnACopyAndStoredWhenTheUserConfirms)
{
    // Holds already here, before AbrirArquivo, because SetUp has built the editor; the notice is
    // gone by the time the window is shown.
    EXPECT_NE(frmAviso, nullptr) << "the notice shows while the document loads";
    editor->AbrirArquivo(documento);
    editor->show();
    EXPECT_EQ(frmAviso, nullptr);
    // Asserted before the copy's path is used: with an empty list copiaAberta() gives an empty
    // path and the later checks would fail for the wrong reason.
    ASSERT_EQ(desktop.abertos.size(), 1);
    EXPECT_NE(copiaAberta(), documento) << "the stored document itself is never handed out";
    // Title and label name the working copy, the one file that is stored.
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Editando Arquivo ( ") + copiaAberta() + QStringLiteral(" )"));
    EXPECT_TRUE(editor->findChild<QLabel *>(QStringLiteral("lbEdicaoExterna"))->text().startsWith(
        QStringLiteral("O arquivo \"%1\" está aberto para edição no aplicativo padrão do sistema.").arg(copiaAberta())));
    capturar(*editor, "editor-entregue");
    EXPECT_EQ(LerArquivo(copiaAberta()), "versao 1");

    // Writing to the copy plays the part of the outside program saving the document.
    GravarArquivo(copiaAberta(), "versao 2");
    dialogos.responder(Dialogos::Sim);
    editor->close();
    EXPECT_EQ(dialogos.ultimo().texto, PerguntaGravar);
    EXPECT_EQ(dialogos.ultimo().tipo, Dialogos::Tipo::Confirmacao);
    EXPECT_TRUE(editor->Gravado);
    // The stored file keeps the document's name and only the folder changes.
    EXPECT_EQ(editor->ArquivoGravado, pasta.filePath(QStringLiteral("Velq/contrato.docx")));
    EXPECT_EQ(LerArquivo(editor->ArquivoGravado), "versao 2");
    EXPECT_EQ(LerArquivo(documento), "versao 1");
}

// The working copy holds the only edited version: a failed store keeps the
// window, and the copy, for another try.
// No program for the kind: the user is told which file to open by hand, and
// what is saved there is stored as from the desktop's program.
TEST_F(Editor, AHandOffTheDesktopRefusesNamesTheWorkingCopy)
{
    // This recorder, made after the fixture's, is the one that receives the request while it
    // lives, and with false it refuses it. The copy's path is therefore read from recusa below, as
    // copiaAberta() looks at the fixture's recorder.
    GravadorAreaTrabalho recusa(false);
    editor->AbrirArquivo(documento);
    dialogos.responder(Dialogos::Ok);
    editor->show();
    // Told once the window is on the screen, not from inside its showing.
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
    // The message comes from the event loop after show() has returned, so the events must be let
    // run until it is recorded.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogos.pedidos().isEmpty(); }));
    ASSERT_EQ(recusa.abertos.size(), 1);
    const QString copia = recusa.abertos.first().toLocalFile();
    const QString aviso = QStringLiteral("Não foi possível abrir \"contrato.docx\" no aplicativo padrão do sistema. Abra o "
                                         "arquivo %1, salve-o e feche esta janela para gravar as alterações.")
                              .arg(copia);
    EXPECT_EQ(dialogos.textos(), QStringList{aviso});
    // The same text stays on the label, so the path can still be read after the message is closed.
    EXPECT_EQ(editor->findChild<QLabel *>(QStringLiteral("lbEdicaoExterna"))->text(), aviso);
    capturar(*editor, "editor-recusado");
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Editando Arquivo ( %1 )").arg(copia));

    // From here on nothing differs from the normal path: the copy has changed, so closing asks and
    // stores.
    GravarArquivo(copia, "versao 2");
    dialogos.responder(Dialogos::Sim);
    editor->close();
    EXPECT_TRUE(editor->Gravado);
    EXPECT_EQ(LerArquivo(editor->ArquivoGravado), "versao 2");
}

// Where maximising is not honoured the window keeps a readable size of its
// own, the document's window as the attachments' one.
TEST_F(Editor, TheWindowHasAReadableSizeOutsideTheMaximisedState)
{
    const QString imagem = pasta.filePath(QStringLiteral("foto.jpg"));
    // At 20×10 the picture is far smaller than the 640×360 checked below, so the window cannot owe
    // its size to it.
    QImage(20, 10, QImage::Format_RGB32).save(imagem, "JPG");
    // One file for each kind of window: the document edited outside and the picture shown inside.
    for (const QString &arquivo : {documento, imagem}) {
        TfrmEditor janela;
        janela.AbrirArquivo(arquivo);
        janela.show();
        EXPECT_TRUE(janela.isMaximized());
        // Taking the state away leaves the window at its own size, as on a desktop that does not
        // honour maximising.
        janela.setWindowState(Qt::WindowNoState);
        EXPECT_GE(janela.width(), 640) << arquivo.toStdString();
        EXPECT_GE(janela.height(), 360) << arquivo.toStdString();
        janela.PerguntarGravar = false;
        janela.close();
    }
}

// Two tries on one window: the first store fails and must lose nothing, the second succeeds with
// the same copy.
TEST_F(Editor, AFailedStoreKeepsTheWindowOpenForAnotherTry)
{
    editor->AbrirArquivo(documento);
    editor->show();
    GravarArquivo(copiaAberta(), "versao 2");
    // A plain file takes the place where a folder would be needed, so bloqueio/Velq/ cannot be
    // created and the store fails on any system, whatever the user's rights.
    const QString bloqueio = pasta.filePath(QStringLiteral("bloqueio"));
    GravarArquivo(bloqueio, "x");
    editor->PastaDestino = bloqueio + QStringLiteral("/Velq/");
    // Answers are used in the order they are queued: Sim for the question about saving, then Ok
    // for the failure message.
    dialogos.responder(Dialogos::Sim);
    dialogos.responder(Dialogos::Ok);
    editor->close();
    ASSERT_EQ(dialogos.pedidos().size(), 2);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Não foi possível gravar o arquivo:\r") + bloqueio
                                           + QStringLiteral("/Velq/contrato.docx"));
    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(editor->Gravado);
    EXPECT_EQ(LerArquivo(copiaAberta()), "versao 2");

    // With a good folder the same window is closed again. The failed try did not mark the copy as
    // stored, so the question comes back and needs a new answer.
    editor->PastaDestino = pasta.filePath(QStringLiteral("Velq")) + u'/';
    dialogos.responder(Dialogos::Sim);
    editor->close();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(editor->Gravado);
    EXPECT_EQ(LerArquivo(pasta.filePath(QStringLiteral("Velq/contrato.docx"))), "versao 2");
}

// Whether the copy has changed is judged by its content and not by its having been written: the
// same text saved again asks nothing.
TEST_F(Editor, AnUnchangedCopyAsksNothingAndStoresNothing)
{
    editor->AbrirArquivo(documento);
    editor->show();
    // Written again with the same content: still unchanged.
    GravarArquivo(copiaAberta(), "versao 1");
    editor->close();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_FALSE(editor->Gravado);
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
    EXPECT_FALSE(QFile::exists(pasta.filePath(QStringLiteral("Velq/contrato.docx"))));
}

// Uses no fixture on purpose: SetUp would replace PastaDestino, and the point here is the value
// the constructor gives it.
TEST(EditorPasta, SavesIntoTheUsersOwnWorkFolder)
{
    TfrmEditor editor;
    EXPECT_EQ(editor.PastaDestino, PastaTrabalhoUsuario(QString(), Instalacao::LoginUsuarioLogado(), QStringLiteral("Editor/")));
}

// Two ways to drop a changed copy: the user answers Nao, or the caller has switched the question
// off with PerguntarGravar.
TEST_F(Editor, AnsweringNoOrNotAskingStoresNothing)
{
    editor->AbrirArquivo(documento);
    editor->show();
    GravarArquivo(copiaAberta(), "versao 2");
    dialogos.responder(Dialogos::Nao);
    editor->close();
    EXPECT_FALSE(editor->Gravado);
    EXPECT_FALSE(QFile::exists(pasta.filePath(QStringLiteral("Velq/contrato.docx"))));

    TfrmEditor semPergunta;
    semPergunta.PerguntarGravar = false;
    semPergunta.AbrirArquivo(documento);
    semPergunta.show();
    // Both editors hand their copies to the same recorder, so the second one's is the last entry;
    // copiaAberta() would give the first editor's.
    GravarArquivo(desktop.abertos.constLast().toLocalFile(), "versao 3");
    semPergunta.close();
    EXPECT_FALSE(semPergunta.Gravado);
    // Still the one question of the first editor; the second closed without asking.
    EXPECT_EQ(dialogos.pedidos().size(), 1);
}

TEST_F(Editor, PdfPicturesAndXmlAreShownReadOnlyAndNeverAskToSave)
{
    // The extension is in capitals to show that the kind of file is recognised whatever the case.
    const QString pdf = pasta.filePath(QStringLiteral("boleto.PDF"));
    {
        // The inner block ends the painter and then the writer, which completes the PDF on disk
        // before the editor reads it.
        QPdfWriter escritor(pdf);
        QPainter pintor(&escritor);
        pintor.drawText(100, 100, QStringLiteral("Boleto"));
    }
    const QString jpg = pasta.filePath(QStringLiteral("foto.jpg"));
    QImage foto(40, 30, QImage::Format_RGB32);
    foto.fill(Qt::red);
    ASSERT_TRUE(foto.save(jpg, "JPG"));
    const QString xml = pasta.filePath(QStringLiteral("nota.xml"));
    GravarArquivo(xml, "<nfse>1</nfse>");

    editor->AbrirArquivo(pdf);
    const auto *visor = editor->findChild<QPdfView *>();
    ASSERT_NE(visor, nullptr);
    EXPECT_EQ(visor->document()->pageCount(), 1);
    EXPECT_FALSE(editor->EdicaoExterna());
    editor->show();
    editor->close();
    EXPECT_FALSE(editor->Gravado);

    TfrmEditor editorFoto;
    editorFoto.AbrirArquivo(jpg);
    const auto *imagem = editorFoto.findChild<QLabel *>(QStringLiteral("visorImagem"));
    ASSERT_NE(imagem, nullptr);
    // The picture is shown at its own 40×30 pixels, not scaled to the window.
    EXPECT_EQ(imagem->pixmap().size(), QSize(40, 30));

    TfrmEditor editorXml;
    editorXml.AbrirArquivo(xml);
    const auto *texto = editorXml.findChild<QPlainTextEdit *>(QStringLiteral("visorTexto"));
    ASSERT_NE(texto, nullptr);
    EXPECT_TRUE(texto->isReadOnly());
    EXPECT_EQ(texto->toPlainText(), QStringLiteral("<nfse>1</nfse>"));
    // Checked once for the three files: none was handed to the desktop and none led to a question.
    EXPECT_TRUE(desktop.abertos.isEmpty());
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
}

// Exporting copies the document to a place the user picks, says so and opens the folder. The
// filter offered follows the file's own extension, here .doc.
TEST_F(Editor, ExportOffersTheFilesOwnPatternAndReportsTheCopy)
{
    const QString doc = pasta.filePath(QStringLiteral("origem/recibo.doc"));
    GravarArquivo(doc, "recibo");
    editor->AbrirArquivo(doc);
    editor->show();
    const QString destino = pasta.filePath(QStringLiteral("exportado.doc"));
    QStringList oferecido;
    // Stands in for the save dialog: keeps the path and filter it was offered and answers with the
    // chosen target.
    editor->EscolherArquivoExportacao = [&](const QString &arquivo, const QString &filtro) {
        oferecido = {arquivo, filtro};
        return destino;
    };
    dialogos.responder(Dialogos::Ok);
    editor->Salvararquivoem1->trigger();
    // The name offered is the document's own inside PastaDestino, although the source lies in
    // origem.
    EXPECT_EQ(oferecido, (QStringList{pasta.filePath(QStringLiteral("Velq/recibo.doc")),
                                      QStringLiteral("Arquivo (*.doc)")}));
    EXPECT_EQ(LerArquivo(destino), "recibo");
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("[DOCUMENTO - EXPORTAÇÃO]\r\n\r\nArquivo Exportado com sucesso."));
    // The folder holding the exported file is opened, not the file; destino lies directly in
    // pasta. It is the last entry because the working copy was opened before it.
    EXPECT_EQ(desktop.abertos.last(), QUrl::fromLocalFile(pasta.path()));

    // An empty path is how a cancelled save dialog answers.
    editor->EscolherArquivoExportacao = [](const QString &, const QString &) { return QString(); };
    editor->Salvararquivoem1->trigger();
    EXPECT_EQ(dialogos.pedidos().size(), 1) << "cancelling the save dialog does nothing";
    // The window is still open when the test ends; with the question off, taking the editor down
    // needs no answer.
    editor->PerguntarGravar = false;
}

// Three rounds on one window: refused, printed and failed. What goes to the printer is the working
// copy, so edits saved there are on the paper.
TEST_F(Editor, PrintingAsksFirstAndReportsAFailure)
{
    editor->AbrirArquivo(documento);
    editor->show();
    dialogos.responder(Dialogos::Nao);
    editor->ImprimirArquivo1->trigger();
    EXPECT_EQ(dialogos.ultimo().texto, PerguntaImprimir);
    EXPECT_TRUE(impressos.isEmpty());

    dialogos.responder(Dialogos::Sim);
    editor->ImprimirArquivo1->trigger();
    EXPECT_EQ(impressos, QStringList{copiaAberta()});
    // One question for each round so far: a successful print adds no message of its own.
    EXPECT_EQ(dialogos.pedidos().size(), 2);

    // The stub reads this flag at each call, so the third round fails and needs a second answer,
    // Ok for the error message.
    impressoraResponde = false;
    dialogos.responder(Dialogos::Sim);
    dialogos.responder(Dialogos::Ok);
    editor->ImprimirArquivo1->trigger();
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Não foi possível imprimir o arquivo."));
    editor->PerguntarGravar = false;
}

TEST_F(Editor, TheTemplatesMenuShowsOnlyWhenTheCallerAsks)
{
    EXPECT_FALSE(editor->ModelosDocumentos1->menuAction()->isVisible());
    EXPECT_FALSE(editor->men2->isVisible());
    editor->ExibirMenuModelos();
    EXPECT_TRUE(editor->ModelosDocumentos1->menuAction()->isVisible());
    QWidget *ajudaDe = nullptr;
    // The hook is static and outlives both this editor and the test. The lambda holds a reference
    // to the local ajudaDe, so the hook is cleared right after its use.
    TfrmEditor::AbrirAjudaTags = [&](QWidget *dono) { ajudaDe = dono; };
    editor->men2->trigger();
    TfrmEditor::AbrirAjudaTags = nullptr;
    EXPECT_EQ(ajudaDe, editor.get());
}

// The failure reaches the caller as an exception, so whoever opens a document must be ready to
// catch it.
TEST_F(Editor, AMissingFileIsRefused)
{
    EXPECT_THROW(editor->AbrirArquivo(pasta.filePath(QStringLiteral("sumiu.docx"))), std::runtime_error);
}

// ---------------------------------------------------- the desktop's launcher

// Each outcome of the launcher under Xvfb (EditorSobXvfb.h): the editor as
// the document's callers open it.
TEST(EditorLancador, CadaDesfechoDoLancadorSobXvfb)
{
    // The cases run tests of this same program, so inside a case this one steps aside and does not
    // start them all over again.
    if (editor_sob_xvfb::CasoAtual())
        GTEST_SKIP() << "dentro de um dos casos";
    // False means the tools are not there, and the test is then skipped and not failed.
    if (!editor_sob_xvfb::ExecutarCasos(QStringLiteral("EditorLancador.NoXvfb")))
        GTEST_SKIP() << "sem Xvfb ou xwininfo";
}

// The body of one case. Run by itself it has no case to read its waiting time from, so it is
// skipped.
TEST(EditorLancador, NoXvfb)
{
    const editor_sob_xvfb::Caso *caso = editor_sob_xvfb::CasoAtual();
    if (!caso)
        GTEST_SKIP() << "só sob CadaDesfechoDoLancadorSobXvfb";
    QTemporaryDir pasta;
    const QString documento = pasta.filePath(QStringLiteral("contrato.docx"));
    GravarArquivo(documento, "versao 1");
    GravadorDialogos dialogos;
    // Messages may or may not appear depending on the case, so all are accepted instead of
    // queueing a fixed number of answers.
    dialogos.aceitarTodos();
    TfrmEditor editor;
    editor.PastaDestino = pasta.filePath(QStringLiteral("Velq")) + u'/';
    QSize naMensagem;
    // Takes the window's size at the moment a message shows, not at the end. If no message comes,
    // naMensagem stays the invalid size of a default QSize.
    dialogos.aoMostrar = [&](const Dialogos::Pedido &) { naMensagem = editor_sob_xvfb::TamanhoNoServidor(editor); };
    editor.AbrirArquivo(documento);
    editor.show();
    // The wait keeps the events running, so the launcher's outcome and its message can arrive; how
    // long is needed is part of the case.
    QTest::qWait(caso->esperaMs);
    editor_sob_xvfb::Conferir(editor, dialogos, naMensagem, "lancador");
    EXPECT_FALSE(editor.windowTitle().contains(documento)) << "the stored document itself is never handed out";
    editor.PerguntarGravar = false;
    editor.close();
}

} // namespace teste_editor
