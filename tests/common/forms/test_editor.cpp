#include "ArquivoTeste.h"
#include "Captura.h"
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
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace teste_editor {

const QString PerguntaGravar = QStringLiteral("Deseja salvar as alterações realizadas neste arquivo?");
const QString PerguntaImprimir = QStringLiteral("Deseja realmente Imprimir este arquivo?\r\r"
                                                "Atenção, o documento será enviado para a impressora padrão do windows.");

class Editor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        QDir(pasta.path()).mkpath(QStringLiteral("origem"));
        documento = pasta.filePath(QStringLiteral("origem/contrato.docx"));
        GravarArquivo(documento, "versao 1");
        editor = std::make_unique<TfrmEditor>();
        editor->PastaDestino = pasta.filePath(QStringLiteral("Velq")) + u'/';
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


TEST_F(Editor, AnOfficeDocumentIsEditedOnACopyAndStoredWhenTheUserConfirms)
{
    EXPECT_NE(frmAviso, nullptr) << "the notice shows while the document loads";
    editor->AbrirArquivo(documento);
    editor->show();
    EXPECT_EQ(frmAviso, nullptr);
    ASSERT_EQ(desktop.abertos.size(), 1);
    EXPECT_NE(copiaAberta(), documento) << "the stored document itself is never handed out";
    // Title and label name the working copy, the one file that is stored.
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Editando Arquivo ( ") + copiaAberta() + QStringLiteral(" )"));
    EXPECT_TRUE(editor->findChild<QLabel *>(QStringLiteral("lbEdicaoExterna"))->text().startsWith(
        QStringLiteral("O arquivo \"%1\" está aberto para edição no aplicativo padrão do sistema.").arg(copiaAberta())));
    capturar(*editor, "editor-entregue");
    EXPECT_EQ(LerArquivo(copiaAberta()), "versao 1");

    GravarArquivo(copiaAberta(), "versao 2");
    dialogos.responder(Dialogos::Sim);
    editor->close();
    EXPECT_EQ(dialogos.ultimo().texto, PerguntaGravar);
    EXPECT_EQ(dialogos.ultimo().tipo, Dialogos::Tipo::Confirmacao);
    EXPECT_TRUE(editor->Gravado);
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
    GravadorAreaTrabalho recusa(false);
    editor->AbrirArquivo(documento);
    dialogos.responder(Dialogos::Ok);
    editor->show();
    // Told once the window is on the screen, not from inside its showing.
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogos.pedidos().isEmpty(); }));
    ASSERT_EQ(recusa.abertos.size(), 1);
    const QString copia = recusa.abertos.first().toLocalFile();
    const QString aviso = QStringLiteral("Não foi possível abrir \"contrato.docx\" no aplicativo padrão do sistema. Abra o "
                                         "arquivo %1, salve-o e feche esta janela para gravar as alterações.")
                              .arg(copia);
    EXPECT_EQ(dialogos.textos(), QStringList{aviso});
    EXPECT_EQ(editor->findChild<QLabel *>(QStringLiteral("lbEdicaoExterna"))->text(), aviso);
    capturar(*editor, "editor-recusado");
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Editando Arquivo ( %1 )").arg(copia));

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
    QImage(20, 10, QImage::Format_RGB32).save(imagem, "JPG");
    for (const QString &arquivo : {documento, imagem}) {
        TfrmEditor janela;
        janela.AbrirArquivo(arquivo);
        janela.show();
        EXPECT_TRUE(janela.isMaximized());
        janela.setWindowState(Qt::WindowNoState);
        EXPECT_GE(janela.width(), 640) << arquivo.toStdString();
        EXPECT_GE(janela.height(), 360) << arquivo.toStdString();
        janela.PerguntarGravar = false;
        janela.close();
    }
}

TEST_F(Editor, AFailedStoreKeepsTheWindowOpenForAnotherTry)
{
    editor->AbrirArquivo(documento);
    editor->show();
    GravarArquivo(copiaAberta(), "versao 2");
    const QString bloqueio = pasta.filePath(QStringLiteral("bloqueio"));
    GravarArquivo(bloqueio, "x");
    editor->PastaDestino = bloqueio + QStringLiteral("/Velq/");
    dialogos.responder(Dialogos::Sim);
    dialogos.responder(Dialogos::Ok);
    editor->close();
    ASSERT_EQ(dialogos.pedidos().size(), 2);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Não foi possível gravar o arquivo:\r") + bloqueio
                                           + QStringLiteral("/Velq/contrato.docx"));
    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(editor->Gravado);
    EXPECT_EQ(LerArquivo(copiaAberta()), "versao 2");

    editor->PastaDestino = pasta.filePath(QStringLiteral("Velq")) + u'/';
    dialogos.responder(Dialogos::Sim);
    editor->close();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(editor->Gravado);
    EXPECT_EQ(LerArquivo(pasta.filePath(QStringLiteral("Velq/contrato.docx"))), "versao 2");
}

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

TEST(EditorPasta, SavesIntoTheUsersOwnWorkFolder)
{
    TfrmEditor editor;
    EXPECT_EQ(editor.PastaDestino, PastaTrabalhoUsuario(QString(), Instalacao::LoginUsuarioLogado(), QStringLiteral("Editor/")));
}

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
    GravarArquivo(desktop.abertos.constLast().toLocalFile(), "versao 3");
    semPergunta.close();
    EXPECT_FALSE(semPergunta.Gravado);
    EXPECT_EQ(dialogos.pedidos().size(), 1);
}

TEST_F(Editor, PdfPicturesAndXmlAreShownReadOnlyAndNeverAskToSave)
{
    const QString pdf = pasta.filePath(QStringLiteral("boleto.PDF"));
    {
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
    EXPECT_EQ(imagem->pixmap().size(), QSize(40, 30));

    TfrmEditor editorXml;
    editorXml.AbrirArquivo(xml);
    const auto *texto = editorXml.findChild<QPlainTextEdit *>(QStringLiteral("visorTexto"));
    ASSERT_NE(texto, nullptr);
    EXPECT_TRUE(texto->isReadOnly());
    EXPECT_EQ(texto->toPlainText(), QStringLiteral("<nfse>1</nfse>"));
    EXPECT_TRUE(desktop.abertos.isEmpty());
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
}

TEST_F(Editor, ExportOffersTheFilesOwnPatternAndReportsTheCopy)
{
    const QString doc = pasta.filePath(QStringLiteral("origem/recibo.doc"));
    GravarArquivo(doc, "recibo");
    editor->AbrirArquivo(doc);
    editor->show();
    const QString destino = pasta.filePath(QStringLiteral("exportado.doc"));
    QStringList oferecido;
    editor->EscolherArquivoExportacao = [&](const QString &arquivo, const QString &filtro) {
        oferecido = {arquivo, filtro};
        return destino;
    };
    dialogos.responder(Dialogos::Ok);
    editor->Salvararquivoem1->trigger();
    EXPECT_EQ(oferecido, (QStringList{pasta.filePath(QStringLiteral("Velq/recibo.doc")),
                                      QStringLiteral("Arquivo (*.doc)")}));
    EXPECT_EQ(LerArquivo(destino), "recibo");
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("[DOCUMENTO - EXPORTAÇÃO]\r\n\r\nArquivo Exportado com sucesso."));
    EXPECT_EQ(desktop.abertos.last(), QUrl::fromLocalFile(pasta.path()));

    editor->EscolherArquivoExportacao = [](const QString &, const QString &) { return QString(); };
    editor->Salvararquivoem1->trigger();
    EXPECT_EQ(dialogos.pedidos().size(), 1) << "cancelling the save dialog does nothing";
    editor->PerguntarGravar = false;
}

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
    EXPECT_EQ(dialogos.pedidos().size(), 2);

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
    TfrmEditor::AbrirAjudaTags = [&](QWidget *dono) { ajudaDe = dono; };
    editor->men2->trigger();
    TfrmEditor::AbrirAjudaTags = nullptr;
    EXPECT_EQ(ajudaDe, editor.get());
}

TEST_F(Editor, AMissingFileIsRefused)
{
    EXPECT_THROW(editor->AbrirArquivo(pasta.filePath(QStringLiteral("sumiu.docx"))), std::runtime_error);
}

// ---------------------------------------------------- the desktop's launcher

// The launcher for real, under an X server without a window manager: a
// stand-in xdg-open first in PATH (or none at all). The test runs this
// program again for each case, under Xvfb, where EditorLancador.NoXvfb opens
// the editor and checks it.
struct CasoLancador
{
    const char *nome;
    const char *xdgOpen; // the stand-in's script; none when null
    bool aberto;         // the window says the document is open
    int esperaMs;
};

const CasoLancador CasosLancador[] = {
    {"sem-lancador", nullptr, false, 800},
    {"sem-aplicativo", "echo 'xdg-open: no method available for opening' >&2\nexit 3", false, 1200},
    {"sem-aplicativo-depois", "%1 2\necho 'xdg-open: no method available for opening' >&2\nexit 3", false, 3500},
    {"rodando", "exec %1 6", true, 1200},
    {"entregue", "exit 0", true, 1200},
};

// The window as the X server has it: its size, or nothing while unmapped.
QSize TamanhoNoServidor(const QWidget &janela)
{
    QProcess xwininfo;
    xwininfo.start(qEnvironmentVariable("VELQ_XWININFO"), {QStringLiteral("-id"), QString::number(janela.winId())});
    if (!xwininfo.waitForFinished(10000))
        return {};
    const QString saida = QString::fromUtf8(xwininfo.readAllStandardOutput());
    if (!saida.contains(QStringLiteral("Map State: IsViewable")))
        return {};
    const auto medida = [&saida](const char *nome) {
        return QRegularExpression(QStringLiteral("\\b%1: *(\\d+)").arg(QLatin1String(nome))).match(saida).captured(1).toInt();
    };
    return {medida("Width"), medida("Height")};
}

TEST(EditorLancador, CadaDesfechoDoLancadorSobXvfb)
{
    if (qEnvironmentVariableIsSet("VELQ_LANCADOR_CASO"))
        GTEST_SKIP() << "dentro de um dos casos";
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString xwininfo = QStandardPaths::findExecutable(QStringLiteral("xwininfo"));
    const QString sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
    if (xvfb.isEmpty() || xwininfo.isEmpty())
        GTEST_SKIP() << "sem Xvfb ou xwininfo";
    QProcess servidor;
    servidor.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                          QStringLiteral("1366x768x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    ASSERT_TRUE(servidor.waitForStarted());
    const auto parar = qScopeGuard([&servidor] {
        servidor.terminate();
        servidor.waitForFinished(5000);
    });
    QByteArray tela;
    for (int i = 0; i < 100 && !tela.endsWith('\n'); ++i) {
        servidor.waitForReadyRead(100);
        tela += servidor.readAllStandardOutput();
    }
    ASSERT_FALSE(tela.trimmed().isEmpty()) << "o Xvfb não disse a sua tela";
    for (const CasoLancador &caso : CasosLancador) {
        SCOPED_TRACE(caso.nome);
        QTemporaryDir caminho;
        if (caso.xdgOpen) {
            QFile lancador(caminho.filePath(QStringLiteral("xdg-open")));
            ASSERT_TRUE(lancador.open(QIODevice::WriteOnly));
            lancador.write("#!/bin/sh\n" + QString::fromUtf8(caso.xdgOpen).replace(QStringLiteral("%1"), sleep).toUtf8() + '\n');
            lancador.close();
            lancador.setPermissions(lancador.permissions() | QFile::ExeOwner);
        }
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("PATH"), caminho.path());
        ambiente.insert(QStringLiteral("DISPLAY"), u':' + QString::fromUtf8(tela.trimmed()));
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        ambiente.insert(QStringLiteral("VELQ_LANCADOR_CASO"), QString::fromUtf8(caso.nome));
        ambiente.insert(QStringLiteral("VELQ_XWININFO"), xwininfo);
        ambiente.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
        ambiente.remove(QStringLiteral("GTEST_SHARD_INDEX"));
        QProcess filho;
        filho.setProcessEnvironment(ambiente);
        filho.setProcessChannelMode(QProcess::MergedChannels);
        filho.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=EditorLancador.NoXvfb")});
        ASSERT_TRUE(filho.waitForFinished(120000));
        const QString saida = QString::fromUtf8(filho.readAll());
        EXPECT_EQ(filho.exitCode(), 0) << saida.toStdString();
        EXPECT_TRUE(saida.contains(QStringLiteral("[  PASSED  ] 1 test."))) << saida.toStdString();
    }
}

TEST(EditorLancador, NoXvfb)
{
    const QString nome = qEnvironmentVariable("VELQ_LANCADOR_CASO");
    if (nome.isEmpty())
        GTEST_SKIP() << "só sob CadaDesfechoDoLancadorSobXvfb";
    const CasoLancador *caso = nullptr;
    for (const CasoLancador &c : CasosLancador)
        if (nome == QLatin1String(c.nome))
            caso = &c;
    ASSERT_NE(caso, nullptr);
    QTemporaryDir pasta;
    const QString documento = pasta.filePath(QStringLiteral("contrato.docx"));
    GravarArquivo(documento, "versao 1");
    GravadorDialogos dialogos;
    dialogos.aceitarTodos();
    TfrmEditor editor;
    editor.PastaDestino = pasta.filePath(QStringLiteral("Velq")) + u'/';
    QSize naMensagem;
    dialogos.aoMostrar = [&](const Dialogos::Pedido &) { naMensagem = TamanhoNoServidor(editor); };
    editor.AbrirArquivo(documento);
    editor.show();
    QTest::qWait(caso->esperaMs);

    const QSize tamanho = TamanhoNoServidor(editor);
    EXPECT_GE(tamanho.width(), 640);
    EXPECT_GE(tamanho.height(), 360);
    const QRegularExpressionMatch titulo =
        QRegularExpression(QStringLiteral("^Editando Arquivo \\( (.*contrato\\.docx) \\)$")).match(editor.windowTitle());
    ASSERT_TRUE(titulo.hasMatch()) << editor.windowTitle().toStdString();
    const QString copia = titulo.captured(1);
    EXPECT_NE(copia, documento);
    const QString rotulo = editor.findChild<QLabel *>(QStringLiteral("lbEdicaoExterna"))->text();
    const QString aviso = QStringLiteral("Não foi possível abrir \"contrato.docx\" no aplicativo padrão do sistema. Abra o "
                                         "arquivo %1, salve-o e feche esta janela para gravar as alterações.")
                              .arg(copia);
    if (caso->aberto) {
        EXPECT_TRUE(rotulo.startsWith(
            QStringLiteral("O arquivo \"%1\" está aberto para edição no aplicativo padrão do sistema.").arg(copia)))
            << rotulo.toStdString();
        EXPECT_TRUE(dialogos.pedidos().isEmpty());
    } else {
        EXPECT_EQ(rotulo, aviso);
        EXPECT_EQ(dialogos.textos(), QStringList{aviso});
        // The message comes once the window is on the screen at its size.
        EXPECT_GE(naMensagem.width(), 640);
        EXPECT_GE(naMensagem.height(), 360);
    }
    capturar(editor, (QStringLiteral("editor-lancador-") + nome).toUtf8().constData());
    editor.PerguntarGravar = false;
    editor.close();
}

} // namespace teste_editor
