/*
 * Drives the window that lists a record's generated documents, checking the list, the opening and
 * storing back of a document, the folder button and the start of the template generator. The
 * fixture fills LOCACOESDOCS and puts matching files in the store, so a test begins with the same
 * contract data. A test then opens the window on a record kind and code, acts on its buttons or
 * grid, and judges the result from the store, the table, the recorded dialogs or the folders sent
 * to the desktop. ExecutarEditor is the hook through which a test plays the part of the editor.
 */
#include "Captura.h"
#include "DataModuloTeste.h"
#include "EditorSobXvfb.h"
#include "GravadorAreaTrabalho.h"
#include "GravadorDialogos.h"
#include "LeituraDocx.h"
#include "common/forms/RegistroJanelas.h"
#include "common/forms/UEditor.h"
#include "common/library/Instalacao.h"
#include "common/library/Utilitarios.h"
#include "documents/JanelasDocumentos.h"
#include "documents/UDocumentosGerados.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/filestore/ArmazemArquivos.h"
#include "platform/ui/DbGrid.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace teste_documentosgerados {

// Contract 42 with two documents in the store, the older one first; the
// generator window is a stand-in that records what it was given.
class DocumentosGerados : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dialogos.aceitarTodos();
        banco.executar(QStringLiteral("UPDATE CONFIGURACOES SET CF_NOMEIMOB = 'Imobiliária Teste'"));
        // The configuration dataset may already hold the row read before the UPDATE. Reopening it
        // brings in the new agency name, which pastaUsuario() also uses to build the folder the
        // tests expect.
        banco.dm.cds_configuracoes.close();
        banco.dm.cds_configuracoes.open();
        // Row 3 belongs to contract 43, so a list for 42 that shows it is not filtering by
        // contract. Contract 44 gets no row at all and serves as the empty case.
        for (const char *sql : {
                 "INSERT INTO LOCACOESDOCS (LD_CODIGO, LD_LOCACAO, LD_ARQUIVO, LD_DATA, LD_USUARIO) VALUES "
                 "(1, 42, 'SG - 0042 - antigo.docx', '2024-01-10', 'ANA')",
                 "INSERT INTO LOCACOESDOCS (LD_CODIGO, LD_LOCACAO, LD_ARQUIVO, LD_DATA, LD_USUARIO) VALUES "
                 "(2, 42, 'SG - 0042 - novo.docx', '2024-02-20', 'RUI')",
                 "INSERT INTO LOCACOESDOCS (LD_CODIGO, LD_LOCACAO, LD_ARQUIVO, LD_DATA, LD_USUARIO) VALUES "
                 "(3, 43, 'outro contrato.docx', '2024-03-01', 'RUI')",
             })
            banco.executar(QString::fromUtf8(sql));
        // The number is the row's LD_CODIGO: row and stored file are tied by it, so the two must
        // stay in step.
        guardar(1, QStringLiteral("Versão antiga"));
        guardar(2, QStringLiteral("Versão nova"));
        RegistroJanelas::Principal().RegistrarJanela(QStringLiteral("TFrm_Documentos"), [this](QWidget *dono) {
            auto *gerador = new QDialog(dono);
            // The zero timer fires once an event loop runs, after this factory has returned and
            // the caller has set the properties; read directly here, they would still be empty.
            // With the dialog as context, the timer dies with it. reject() then ends the dialog,
            // so the click that opened it can return.
            QTimer::singleShot(0, gerador, [this, gerador] {
                geradorRecebeu = gerador->property("tipo").toString() + u' ' + gerador->property("codigo").toString();
                gerador->reject();
            });
            return gerador;
        });
    }

    // The factory captures this fixture, so it has to leave the shared registry before the fixture
    // is destroyed, or a later lookup would run it on a dead object.
    void TearDown() override { RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_Documentos")); }

    QString referencia() const { return banco.dm.Servidor + u':' + banco.dm.CaminhoDocumentos; }

    // Stores a one-paragraph document under contract 42 and the given number. A failed ASSERT_TRUE
    // leaves just this helper: SetUp carries on, with the failure recorded.
    void guardar(int numero, const QString &texto)
    {
        const QString arquivo = pasta.filePath(QStringLiteral("guardar.docx"));
        leitura_docx::PacoteDocx{leitura_docx::Paragrafo(texto), {}, {}, {}, {}}.Gravar(arquivo);
        ASSERT_TRUE(arquivo_Incluir(referencia(), 42, numero, QStringLiteral("DOCUMENTO_LOCACAO"), arquivo));
    }

    // Reads the stored document back by the same keys guardar() uses. The text is taken before
    // returning because the temporary folder is deleted with its object. If nothing could be
    // fetched the result is an empty string, which fails a comparison with the expected text.
    QString guardado(int numero)
    {
        QTemporaryDir destino;
        const QString arquivo =
            arquivo_Salvar(referencia(), 42, numero, QStringLiteral("DOCUMENTO_LOCACAO"), destino.path());
        return arquivo.isEmpty() ? QString() : leitura_docx::LerTextoDocx(arquivo).paragrafos.join(u'|');
    }

    QString pastaUsuario() const
    {
        return PastaTrabalhoUsuario(QStringLiteral("Imobiliária Teste"), Instalacao::LoginUsuarioLogado(),
                                    QStringLiteral("Documentos/"));
    }

    // The properties name the record and are set before show(), so they are in place when the
    // window handles being shown.
    std::unique_ptr<TFrm_DocumentosGerados> abrir(const char *tipo, int codigo)
    {
        auto janela = std::make_unique<TFrm_DocumentosGerados>(nullptr, banco.dm);
        janela->setProperty("tipo", QString::fromLatin1(tipo));
        janela->setProperty("codigo", codigo);
        janela->show();
        return janela;
    }

    // Walks the window's own dataset, which moves its current row. The closing first() puts it
    // back on the newest document, the one a later click on a button would act on.
    QStringList linhas(TFrm_DocumentosGerados &janela)
    {
        QStringList lista;
        ds::ClientDataSet &d = janela.Documentos();
        for (d.first(); !d.eof(); d.next())
            lista << d.field(QStringLiteral("LD_DATA")).displayText() + u' ' + d.field(QStringLiteral("LD_USUARIO")).asString()
                         + u' ' + d.field(QStringLiteral("LD_ARQUIVO")).asString();
        d.first();
        return lista;
    }

    // Column 2 is the file name. The events go to the viewport because an item view takes mouse
    // input there and visualRect() answers in viewport coordinates. The row must exist: an invalid
    // index has an empty rectangle.
    void duploClique(TFrm_DocumentosGerados &janela, int linha)
    {
        const QPoint celula =
            janela.GridDocumentos->visualRect(janela.GridDocumentos->model()->index(linha, 2)).center();
        QTest::mouseClick(janela.GridDocumentos->viewport(), Qt::LeftButton, {}, celula);
        QTest::mouseDClick(janela.GridDocumentos->viewport(), Qt::LeftButton, {}, celula);
    }

    // Declared first and so destroyed last among the members. The windows are locals of the test
    // bodies and go before the fixture does, which keeps their reference to banco.dm valid.
    DataModuloTeste banco;
    GravadorDialogos dialogos;
    QTemporaryDir pasta;
    // Kind and code the generator was opened with, as in "LOCACAO 42"; empty while it has not run.
    QString geradorRecebeu;
};

TEST_F(DocumentosGerados, TheRecordsDocumentsAreListedNewestFirstAndNoRowsLeaveNothingToOpen)
{
    auto janela = abrir("LOCACAO", 42);
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Documentos Gerados"));
    EXPECT_EQ(linhas(*janela), (QStringList{QStringLiteral("20/02/2024 RUI SG - 0042 - novo.docx"),
                                           QStringLiteral("10/01/2024 ANA SG - 0042 - antigo.docx")}));
    EXPECT_TRUE(janela->BtnAbrir->isEnabled());
    EXPECT_EQ(janela->GridDocumentos->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Arquivo"));
    capturar(*janela, "documentos_gerados");

    auto vazia = abrir("LOCACAO", 44);
    EXPECT_FALSE(vazia->BtnAbrir->isEnabled());
    bool editou = false;
    vazia->ExecutarEditor = [&](TfrmEditor &) { editou = true; };
    // With no row there is no cell to aim at, so a fixed point inside the grid is used. The double
    // click must be ignored silently: no editor and no dialog.
    QTest::mouseClick(vazia->GridDocumentos->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseDClick(vazia->GridDocumentos->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_FALSE(editou);
    EXPECT_TRUE(dialogos.pedidos().isEmpty());

    // Esc closes the list.
    QTest::keyClick(vazia.get(), Qt::Key_Escape);
    EXPECT_FALSE(vazia->isVisible());
}

TEST_F(DocumentosGerados, AChangedDocumentIsStoredBackUnderItsKeysAndNoCopyIsLeft)
{
    auto janela = abrir("LOCACAO", 42);
    const QString editado = pasta.filePath(QStringLiteral("editado.docx"));
    QString aberto;
    bool perguntou = false;
    // Captured by reference, so setting it to false further down turns the same hook into an
    // editor closed without changes.
    bool alterar = true;
    janela->ExecutarEditor = [&](TfrmEditor &editor) {
        aberto = editor.Arquivo;
        perguntou = editor.PerguntarGravar;
        if (!alterar)
            return;
        // The edit goes to a file other than the one opened. The window has to store what
        // ArquivoGravado names, and afterwards remove both that file and its own fetched copy.
        leitura_docx::PacoteDocx{leitura_docx::Paragrafo(QStringLiteral("Versão revista")), {}, {}, {}, {}}.Gravar(editado);
        editor.Gravado = true;
        editor.ArquivoGravado = editado;
    };
    // The newest row, by a double click.
    duploClique(*janela, 0);
    EXPECT_TRUE(perguntou);
    EXPECT_EQ(QFileInfo(aberto).absolutePath() + u'/', pastaUsuario());
    EXPECT_EQ(guardado(2), QStringLiteral("Versão revista"));
    EXPECT_EQ(guardado(1), QStringLiteral("Versão antiga"));
    EXPECT_FALSE(QFileInfo::exists(aberto));
    EXPECT_FALSE(QFileInfo::exists(editado));
    // The row keeps what the generation wrote.
    EXPECT_EQ(banco.ler(QStringLiteral("SELECT LD_USUARIO || LD_ARQUIVO FROM LOCACOESDOCS WHERE LD_CODIGO = 2")).toString(),
              QStringLiteral("RUISG - 0042 - novo.docx"));

    // Unchanged: nothing is stored.
    alterar = false;
    // Moves from row 2 to row 1, the older document, which BtnAbrir then opens. The hook
    // overwrites aberto, so the check below concerns this second copy.
    janela->Documentos().next();
    janela->BtnAbrir->click();
    EXPECT_EQ(guardado(1), QStringLiteral("Versão antiga"));
    EXPECT_FALSE(QFileInfo::exists(aberto));
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
}

// The file the editor's title names is the one it compares and stores: the
// user edits that file, closes, is asked, and the store holds the edit.
TEST_F(DocumentosGerados, TheFileTheEditorNamesIsTheOneStoredBack)
{
    GravadorAreaTrabalho area;
    auto janela = abrir("LOCACAO", 42);
    QString titulo;
    janela->ExecutarEditor = [&](TfrmEditor &editor) {
        editor.show();
        titulo = editor.windowTitle();
        // Takes the path out of the title: from "Editando Arquivo ( /a/b.docx )" section() keeps
        // "/a/b.docx )" and chopped(2) drops the closing " )".
        const QString nomeado = titulo.section(QStringLiteral("( "), 1).chopped(2);
        leitura_docx::PacoteDocx{leitura_docx::Paragrafo(QStringLiteral("Editado no arquivo do título")), {}, {}, {}, {}}.Gravar(nomeado);
        // The answer has to be queued before close(), which is what raises the question.
        dialogos.responder(Dialogos::Sim);
        editor.close();
    };
    janela->BtnAbrir->click();
    ASSERT_EQ(area.abertos.size(), 1);
    EXPECT_EQ(titulo, QStringLiteral("Editando Arquivo ( %1 )").arg(area.abertos.first().toLocalFile()));
    EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Deseja salvar as alterações realizadas neste arquivo?")});
    EXPECT_EQ(guardado(2), QStringLiteral("Editado no arquivo do título"));
}

// "Abrir" hands the stored document to the desktop's launcher for real, under
// Xvfb, for each of its outcomes (EditorSobXvfb.h).
TEST(DocumentosGeradosLancador, AbrirEmCadaDesfechoDoLancadorSobXvfb)
{
    // ExecutarCasos runs the test below by name, and CasoAtual() is set inside such a run. Without
    // this check a case that reached this test would start the cases again. The string must follow
    // any renaming of that test.
    if (editor_sob_xvfb::CasoAtual())
        GTEST_SKIP() << "dentro de um dos casos";
    if (!editor_sob_xvfb::ExecutarCasos(QStringLiteral("DocumentosGerados.AbrirNoXvfb")))
        GTEST_SKIP() << "sem Xvfb ou xwininfo";
}

TEST_F(DocumentosGerados, AbrirNoXvfb)
{
    const editor_sob_xvfb::Caso *caso = editor_sob_xvfb::CasoAtual();
    if (!caso)
        GTEST_SKIP() << "só sob AbrirEmCadaDesfechoDoLancadorSobXvfb";
    auto janela = abrir("LOCACAO", 42);
    // Drops whatever was recorded so far, leaving the check with the dialogs of this click.
    dialogos.limpar();
    editor_sob_xvfb::ConferirAoAbrir(dialogos, "documentos-gerados", [&] { janela->BtnAbrir->click(); });
}

TEST_F(DocumentosGerados, AFolderTheDesktopCannotOpenIsNamed)
{
    // With false the desktop refuses to open the folder but still records the address, which the
    // message has to repeat.
    GravadorAreaTrabalho area(false);
    auto janela = abrir("LOCACAO", 42);
    janela->BtnVerPasta->click();
    ASSERT_EQ(area.abertos.size(), 1);
    ASSERT_EQ(dialogos.pedidos().size(), 1);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Desculpe, não foi possível abrir a pasta do documento. O arquivo está em %1.")
                                           .arg(area.abertos.first().toLocalFile()));
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Atenção (Documentos)"));
}

TEST_F(DocumentosGerados, AMissingStoredFileIsNamedAndItsFolderShownOnlyWhenFetched)
{
    GravadorAreaTrabalho area;
    // Files left in this folder by earlier tests would spoil the count of one below.
    QDir(pastaUsuario()).removeRecursively();
    auto janela = abrir("LOCACAO", 42);
    janela->BtnVerPasta->click();
    ASSERT_EQ(area.abertos.size(), 1);
    EXPECT_EQ(area.abertos.first().toLocalFile() + u'/', pastaUsuario());
    // The fetched file stays there.
    EXPECT_EQ(QDir(pastaUsuario()).entryList(QDir::Files).size(), 1);

    // A row whose file the store does not hold.
    banco.executar(QStringLiteral("INSERT INTO LOCACOESDOCS (LD_CODIGO, LD_LOCACAO, LD_ARQUIVO, LD_DATA, LD_USUARIO) "
                                  "VALUES (9, 42, 'perdido.docx', '2024-04-01', 'ANA')"));
    janela->Carregar();
    bool editou = false;
    janela->ExecutarEditor = [&](TfrmEditor &) { editou = true; };
    janela->BtnAbrir->click();
    janela->BtnVerPasta->click();
    EXPECT_FALSE(editou);
    EXPECT_EQ(area.abertos.size(), 1);
    // One message from each button. The desktop count above stays at one, from the earlier
    // successful click.
    ASSERT_EQ(dialogos.pedidos().size(), 2);
    EXPECT_TRUE(dialogos.ultimo().texto.startsWith(
        QStringLiteral("Não foi possível buscar o documento \"perdido.docx\" no banco de documentos.")))
        << dialogos.ultimo().texto.toStdString();
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Atenção (Documentos)"));
}

TEST_F(DocumentosGerados, GerarNovoOpensTheGeneratorOnTheRecordOnlyWithTemplatesOfItsKind)
{
    struct Caso { const char *origem; const char *modelo; const char *mensagem; };
    const Caso casos[] = {
        {"CLIENTE", "C", "dados dos clientes!"},
        {"LOCACAO", "L", "dados das locações!"},
        {"VENDA", "V", "dados das vendas!"},
        {"IMOVEL", "I", "dados dos imóveis!"},
        {"PROPOSTA", "P", "dados das propostas!"},
        {"VISITA", "S", "dados das Visitas!\r\rPara cadastrar documentos modelos para geração de informações, vá até o "
                        "menu - Cadastro/Secundários/Modelos de Documentos -."},
    };
    int codigo = 0;
    // Templates inserted in earlier rounds stay in DOCUMENT. By the VISITA round five other kinds
    // have one, so its refusal shows that the search goes by kind.
    for (const Caso &c : casos) {
        dialogos.limpar();
        geradorRecebeu.clear();
        auto janela = abrir(c.origem, 42);
        janela->BtnGerarNovo->click();
        EXPECT_EQ(dialogos.textos(),
                  QStringList{QStringLiteral("Não existe nenhum modelo de documento cadastrado para utilizar ")
                              + QString::fromUtf8(c.mensagem)})
            << c.origem;
        EXPECT_TRUE(janela->isVisible());
        EXPECT_TRUE(geradorRecebeu.isEmpty());

        banco.executar(QStringLiteral("INSERT INTO DOCUMENT (DC_CODIGO, DC_TIPO, DC_SIGLA) VALUES (%1, '%2', 'SG')")
                           .arg(++codigo)
                           .arg(QLatin1String(c.modelo)));
        // The same window is clicked again after the insert, so templates must be looked up at the
        // click and not once on opening. This time the generator runs and the list closes behind
        // it.
        janela->BtnGerarNovo->click();
        EXPECT_EQ(geradorRecebeu, QString::fromLatin1(c.origem) + QStringLiteral(" 42"));
        EXPECT_FALSE(janela->isVisible()) << c.origem;
    }

    // Without the generator the button waits for it.
    RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_Documentos"));
    EXPECT_FALSE(abrir("LOCACAO", 42)->BtnGerarNovo->isEnabled());
}

TEST_F(DocumentosGerados, TheListIsRegisteredWithTheDocumentWindows)
{
    // A registry of its own shows that RegistrarJanelasDocumentos alone supplies the factory. The
    // window is made without a parent, so the unique_ptr is its sole owner.
    RegistroJanelas registro;
    RegistrarJanelasDocumentos(registro, [this] { return &banco.dm; });
    std::unique_ptr<QWidget> janela(registro.FabricaDe(QStringLiteral("TFrm_DocumentosGerados"))(nullptr));
    EXPECT_NE(qobject_cast<TFrm_DocumentosGerados *>(janela.get()), nullptr);
}

} // namespace teste_documentosgerados
