// The quality-management window on the test quality database: documents
// added below a folder, opened on the desktop or in the viewer, updated from
// their local copy, removed; folders removed; nothing written outside the
// local folder and no program handed to the desktop.
#include "DataModuloTeste.h"
#include "Captura.h"
#include "DentroDaTela.h"
#include "EsperaModal.h"
#include "GravadorAreaTrabalho.h"
#include "GravadorDialogos.h"
#include "common/data/UDM.h"
#include "platform/filestore/ArmazemArquivos.h"
#include "quality/UCad_SGQ_NaoConformidades.h"
#include "quality/USGQ.h"
#include "quality/USGQAtas.h"
#include "quality/USGQ_Visualizador.h"

#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPdfWriter>
#include <QPainter>
#include <QPdfView>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

namespace sgq_teste {

// An unreadable file gives the same empty array as an empty one, so a missing copy shows up as a
// failed comparison with the expected bytes and not as an error here.
QByteArray Ler(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The parent folder is made first because opening for writing does not create it. QFile closes on
// return, so the window can read the full content straight away. A failed ASSERT leaves this
// helper but not the test that called it.
void Gravar(const QString &caminho, const QByteArray &conteudo)
{
    QDir().mkpath(QFileInfo(caminho).path());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

// A one-page PDF with a line of text.
void GravarPdf(const QString &caminho, const QString &texto)
{
    QDir().mkpath(QFileInfo(caminho).path());
    QPdfWriter pdf(caminho);
    // Declared after the writer, so it is destroyed first: the painter has to end before the
    // writer it paints on goes away, and the PDF is complete when the function returns.
    QPainter p(&pdf);
    p.drawText(200, 200, texto);
}

// Fixture that owns one test database and at most one window. The file dialog is replaced by a
// hook, so a test picks a file by setting a string and clicking the real button.
class Sgq : public ::testing::Test
{
protected:
    // The body runs before the members are destroyed, so the window goes while the data module it
    // was given still exists. QPointer turns null if the window was already deleted, and deleting
    // null does nothing.
    ~Sgq() override { delete janela.data(); }

    TFrm_SGQ &abrir()
    {
        janela = new TFrm_SGQ(nullptr, m.dm);
        // The hook reads escolhido when it is called, not when it is installed, so one window can
        // register several files in turn. The folder it was offered is kept for the test to check.
        janela->EscolherArquivo = [this](const QString &pasta) {
            pastaDoDialogo = pasta;
            return escolhido;
        };
        janela->show();
        janela->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela));
        return *janela;
    }

    QString local(const QString &relativo) const { return TFrm_SGQ::PastaLocal() + u'/' + relativo; }

    // Flattens the tree to one string per node with two spaces per level: the root has none, its
    // child two, a grandchild four. Deeper nodes would also show four, since the parent test stops
    // at the second level.
    QStringList arvore() const
    {
        QStringList r;
        for (QTreeWidgetItemIterator i(janela->tvwEstrutura); *i; ++i)
            r << QString(2 * ((*i)->parent() ? ((*i)->parent()->parent() ? 2 : 1) : 0), u' ') + (*i)->text(0);
        return r;
    }

    QStringList documentos() const
    {
        QStringList r;
        for (int i = 0; i < janela->LBArquivo->count(); ++i)
            r << janela->LBArquivo->item(i)->text();
        return r;
    }

    // The current item is set before the click handler is called directly, so the handler finds
    // the folder already selected. With equal texts the first match wins.
    void clicarPasta(const QString &texto)
    {
        const auto achados = janela->tvwEstrutura->findItems(texto, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(achados.isEmpty()) << texto.toStdString();
        janela->tvwEstrutura->setCurrentItem(achados.first());
        janela->tvwEstruturaClick();
    }

    void escolherDocumento(int linha) { janela->LBArquivo->setCurrentRow(linha); }

    // The path must be stored before the click, because the hook returns it while the click is
    // being handled.
    void cadastrar(const QString &arquivo)
    {
        escolhido = arquivo;
        QTest::mouseClick(janela->btnCadastrarDoc, Qt::LeftButton);
    }

    DataModuloTeste m;
    QPointer<TFrm_SGQ> janela;
    QString escolhido;
    QString pastaDoDialogo;
};

} // namespace sgq_teste
using namespace sgq_teste;

TEST_F(Sgq, DocumentoIncluidoAbertoAtualizadoERemovido)
{
    GravarPdf(local(QStringLiteral("1 - Manual/manual.pdf")), QStringLiteral("Manual da qualidade"));
    TFrm_SGQ &t = abrir();
    // The PDF already lies in the local folder, yet the tree shows just the root: folders appear
    // through registered documents, not through what is on disk.
    EXPECT_EQ(arvore(), QStringList({"SGQ"}));
    cadastrar(local(QStringLiteral("1 - Manual/manual.pdf")));
    EXPECT_EQ(pastaDoDialogo, TFrm_SGQ::PastaLocal());
    Gravar(local(QStringLiteral("1 - Manual/1.1 - Formularios/ficha.txt")), "ficha");
    cadastrar(local(QStringLiteral("1 - Manual/1.1 - Formularios/ficha.txt")));
    EXPECT_EQ(arvore(), QStringList({"SGQ", "  1 - Manual", "    1.1 - Formularios"}));
    clicarPasta(QStringLiteral("1 - Manual"));
    EXPECT_EQ(documentos(), QStringList({"1 - manual.pdf"}));
    capturarEmTelaPequena(t, "sgq");

    // Opened on the desktop: the fetched copy below the local folder.
    GravadorAreaTrabalho desktop;
    // The document number becomes a folder of its own, so the fetched copy "1 -
    // Manual/1/manual.pdf" does not collide with the source file "1 - Manual/manual.pdf".
    const QString copia = local(QStringLiteral("1 - Manual/1/manual.pdf"));
    escolherDocumento(0);
    t.LBArquivoDblClick();
    ASSERT_EQ(desktop.abertos.size(), 1);
    EXPECT_EQ(desktop.abertos.first().toLocalFile(), copia);
    EXPECT_TRUE(Ler(copia).startsWith("%PDF"));

    // Opened in the viewer; printing asks, then goes through the hook.
    t.RgAbrir->button(1)->click();
    GravadorDialogos dialogos;
    QString impresso;
    bool visto = false;
    // Set up before the double click, which blocks while the viewer is open; the checks inside run
    // during that time and report back through the captured variables.
    EsperaModal<TFrm_SGQ_Visualizador> visor([&](TFrm_SGQ_Visualizador &v) {
        visto = v.findChild<QPdfView *>(QStringLiteral("visorPdf")) != nullptr;
        capturarEmTelaPequena(v, "sgq_visualizador");
        // Replaced before the print button is pressed, so no printer is needed and the path that
        // would be printed can be compared with the local copy.
        v.ImprimirNaImpressoraPadrao = [&](const QString &arquivo) {
            impresso = arquivo;
            return true;
        };
        dialogos.responder(Dialogos::Sim);
        QTest::mouseClick(v.BtnImprimir, Qt::LeftButton);
    });
    t.LBArquivoDblClick();
    ASSERT_TRUE(visor.executou());
    EXPECT_TRUE(visto);
    EXPECT_EQ(impresso, copia);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Deseja realmente Imprimir este documento?\r\rAtenção, o documento será "
                                                      "enviado para a impressora padrão do windows."));
    // Still the one entry from the earlier desktop opening, which shows that the viewer did not
    // also pass the file to the desktop.
    EXPECT_EQ(desktop.abertos.size(), 1);

    // Updated from the changed local copy: same number, new bytes.
    Gravar(copia, "revisado");
    escolherDocumento(0);
    QTest::mouseClick(t.btnAtualizarDocumento, Qt::LeftButton);
    EXPECT_EQ(documentos(), QStringList({"1 - manual.pdf"}));
    const QString conferencia = QDir(m.inst.pasta()).filePath(QStringLiteral("conferencia.pdf"));
    // Fetches document 1 from the store into a separate file, so the check reads the stored bytes
    // and not the local copy that was just edited.
    ASSERT_TRUE(SGQ_Salvar(CaminhoSGQ, 1, QStringLiteral("N"), conferencia));
    EXPECT_EQ(Ler(conferencia), "revisado");

    // Without a local copy the update is refused and the stored one stays.
    QFile::remove(copia);
    dialogos.responder(Dialogos::Ok);
    escolherDocumento(0);
    QTest::mouseClick(t.btnAtualizarDocumento, Qt::LeftButton);
    EXPECT_TRUE(dialogos.ultimo().texto.contains(QStringLiteral("não tem cópia local"))) << dialogos.ultimo().texto.toStdString();
    // The earlier fetch left the same bytes here; without removing it, a fetch that wrote nothing
    // would still pass the comparison below.
    QFile::remove(conferencia);
    ASSERT_TRUE(SGQ_Salvar(CaminhoSGQ, 1, QStringLiteral("N"), conferencia));
    EXPECT_EQ(Ler(conferencia), "revisado");

    // Removed without a question.
    dialogos.limpar();
    escolherDocumento(0);
    QTest::mouseClick(t.BitBtn3, Qt::LeftButton);
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
    // Removing the last document leaves one row with empty text, whereas removing a whole folder,
    // in the next test, leaves no rows.
    EXPECT_EQ(documentos(), QStringList({""}));
}

TEST_F(Sgq, PastasRemovidasComPerguntaRaizRecusadaEFalhasDitas)
{
    Gravar(local(QStringLiteral("1 - Manual/a.txt")), "a");
    Gravar(local(QStringLiteral("2 - Registros/b.txt")), "b");
    Gravar(local(QStringLiteral("2 - Registros/2.1 - Atas/c.txt")), "c");
    Gravar(local(QStringLiteral("2 - Registros/script.sh")), "#!/bin/sh\nrm -rf /\n");
    TFrm_SGQ &t = abrir();
    for (const char *a : {"1 - Manual/a.txt", "2 - Registros/b.txt", "2 - Registros/2.1 - Atas/c.txt", "2 - Registros/script.sh"})
        cadastrar(local(QString::fromUtf8(a)));
    EXPECT_EQ(arvore(), QStringList({"SGQ", "  1 - Manual", "  2 - Registros", "    2.1 - Atas"}));

    // A program is never handed to the desktop.
    GravadorAreaTrabalho desktop;
    GravadorDialogos dialogos;
    clicarPasta(QStringLiteral("2 - Registros"));
    // Numbers follow the order of registration across folders: b.txt is 2, c.txt 3 and script.sh
    // 4. Document 3 is missing here because it belongs to the subfolder, so row 1 is the script.
    EXPECT_EQ(documentos(), QStringList({"2 - b.txt", "4 - script.sh"}));
    escolherDocumento(1);
    dialogos.responder(Dialogos::Ok);
    t.LBArquivoDblClick();
    EXPECT_TRUE(desktop.abertos.isEmpty());
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("O documento \"4 - script.sh\" não pode ser aberto."));

    // A file outside the local folder is refused, naming it; the tree stays.
    const QString fora = QDir(m.inst.pasta()).filePath(QStringLiteral("fora/3 - Outra/x.txt"));
    Gravar(fora, "x");
    dialogos.responder(Dialogos::Ok);
    cadastrar(fora);
    EXPECT_TRUE(dialogos.ultimo().texto.startsWith(QStringLiteral("Não foi possível cadastrar o documento \"") + fora + u'"'))
        << dialogos.ultimo().texto.toStdString();
    EXPECT_EQ(arvore(), QStringList({"SGQ", "  1 - Manual", "  2 - Registros", "    2.1 - Atas"}));

    // The root is refused; a folder goes only on Yes, with its subfolders.
    clicarPasta(QStringLiteral("SGQ"));
    EXPECT_TRUE(documentos() == QStringList({""}) || documentos().isEmpty());
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(t.btnRemoverPastaSelecionada, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("A pasta principal \"SGQ\" não pode ser removida."));
    clicarPasta(QStringLiteral("2 - Registros"));
    // The answer is queued before each click. No comes first and must leave the four nodes in
    // place; the same click with Yes then takes the folder and its subfolder, leaving two.
    dialogos.responder(Dialogos::Nao);
    QTest::mouseClick(t.btnRemoverPastaSelecionada, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("ATENÇÃO"));
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Esse procedimento irá apagar a pasta selecionada, suas subpastas e seus "
                                                      "documentos. Deseja continuar?"));
    EXPECT_EQ(arvore().size(), 4);
    dialogos.responder(Dialogos::Sim);
    QTest::mouseClick(t.btnRemoverPastaSelecionada, Qt::LeftButton);
    EXPECT_EQ(arvore(), QStringList({"SGQ", "  1 - Manual"}));
    EXPECT_TRUE(documentos().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(fora)) << "nothing outside the local folder is touched";
    // Removing the folder takes it out of the tree and the database, while the local source file
    // stays on disk.
    EXPECT_TRUE(QFileInfo::exists(local(QStringLiteral("2 - Registros/b.txt"))));

    // The doors to the non-conformities (centred inside the screen) and the minutes.
    bool registro = false, atas = false;
    // The callback closes the form, which lets the click that opened it return. The flags are
    // checked after both clicks, so a form that never appeared is noticed.
    EsperaModal<TFrm_Cad_SGQ_NaoConformidades> nc([&](TFrm_Cad_SGQ_NaoConformidades &w) {
        registro = true;
        EXPECT_TRUE(DentroDaTela(w));
        w.close();
    });
    QTest::mouseClick(t.BitBtn1, Qt::LeftButton);
    EsperaModal<TFrm_SGQAtas> reunioes([&](TFrm_SGQAtas &w) {
        atas = true;
        QTest::keyClick(&w, Qt::Key_Escape);
    });
    QTest::mouseClick(t.BitBtn2, Qt::LeftButton);
    EXPECT_TRUE(registro);
    EXPECT_TRUE(atas);
    QTest::mouseClick(t.BtnCancelar, Qt::LeftButton);
    EXPECT_FALSE(t.isVisible());
}
