// The document template registry on real embedded databases (the main one
// and the documents' file store), driven by keys and clicks: the file check,
// what a save stores, clones, the editor's hand-off, deletion, the quick
// search and the consulting right.
#include "../shell/JanelaAcoesTeste.h"
#include "ArquivoTeste.h"
#include "Captura.h"
#include "DataModuloTeste.h"
#include "GravadorAreaTrabalho.h"
#include "GravadorDialogos.h"
#include "LeituraDocx.h"
#include "PacotesForjados.h"
#include "common/forms/RegistroJanelas.h"
#include "common/forms/UEditor.h"
#include "common/library/DireitosUsuario.h"
#include "common/library/Utilitarios.h"
#include "documents/JanelasDocumentos.h"
#include "documents/UCad_Documentos.h"
#include "documents/docx/ConversaoLibreOffice.h"
#include "platform/filestore/ArmazemArquivos.h"
#include "platform/filestore/ConexoesArmazem.h"
#include "platform/ui/DbGrid.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace teste_cad_documentos {

// Kind under which cadastrar() stores a file and armazenado() looks it up. The tests also read
// back files saved by the form under it, so a different value here would make those reads come up
// empty.
const QString Modelo = QStringLiteral("MODELO");

// Each test runs on its own fixture: its own databases, temp folder and recorders. The usual path
// is to seed rows with cadastrar(), open the form with abrir(), place the cursor with irPara(),
// act through keys or clicks, then compare the row by SQL and the file through armazenado().
class CadDocumentosTest : public ::testing::Test
{
protected:
    CadDocumentosTest()
    {
        // The lambda reads `direito` at the moment the right is asked for, so a test changes the
        // user's right by assigning the member before it opens the form. Any other column gets an
        // empty right.
        DireitosUsuario::DefinirFonte([this](const QString &coluna) {
            return coluna == QLatin1String("US_CADDOCUMENTOS") ? direito : QString();
        });
    }
    ~CadDocumentosTest() override
    {
        // The form works on m.dm, so it must go before the members are destroyed, which happens
        // after this body. QPointer owns nothing, hence the explicit delete; it is null, and the
        // delete harmless, when a test never called abrir().
        delete janela.data();
        // The installed source captures `this`; left in place it would outlive the fixture and
        // read a destroyed `direito`.
        DireitosUsuario::DefinirFonte({});
    }

    QString banco() const { return m.dm.Servidor + u':' + m.dm.CaminhoDocumentos; }

    // A usable template whose text tells it apart.
    QString docx(const QString &nome, const QString &texto)
    {
        // The text becomes a single paragraph, so armazenado() later gives back exactly this
        // string.
        const QString caminho = pasta.filePath(nome);
        leitura_docx::PacoteDocx{leitura_docx::Paragrafo(texto), {}, {}, {}, {}}.Gravar(caminho);
        return caminho;
    }

    // A template row with its stored file.
    void cadastrar(int codigo, const QString &nome, const QString &texto)
    {
        // Goes straight to the database, without the form. The first arg() fills both %1 places
        // and the name is put in last, so a percent sign in it (as in "Desconto 50%.docx") is not
        // taken for a placeholder. Quotes are doubled for SQL: O'Hara becomes O''Hara.
        m.executar(QStringLiteral("insert into DOCUMENT (DC_CODIGO, DC_SIGLA, DC_NOME, DC_DESCRICAO, DC_TIPO) "
                                  "values (%1, 'CT', '%2', 'Modelo %1', 'L')")
                       .arg(codigo)
                       .arg(QString(nome).replace(u'\'', QStringLiteral("''"))));
        // A failed ASSERT leaves only this helper; the calling test goes on with a row that has no
        // file.
        ASSERT_TRUE(arquivo_Incluir(banco(), codigo, codigo, Modelo, docx(nome, texto))) << armazem::UltimoErro().toStdString();
    }

    // The text of the stored file; empty when none is stored.
    QString armazenado(int codigo)
    {
        // Lives only until the return, so the text is read while the extracted copy still exists.
        // Several paragraphs would come back joined by "|".
        QTemporaryDir saida;
        const QString arquivo = arquivo_Salvar(banco(), codigo, codigo, Modelo, saida.path());
        return arquivo.isEmpty() ? QString() : leitura_docx::LerTextoDocx(arquivo).paragrafos.join(u'|');
    }

    TFrm_Cad_Documentos &abrir()
    {
        // Tests that seed rows do so before this call, so that the form opens on them.
        janela = new TFrm_Cad_Documentos(nullptr, m.dm);
        // Takes the place of the file dialog. `escolhido` is read at each click, so a test sets it
        // just before choosing; while it is empty the form is told that no file was chosen.
        janela->EscolherArquivo = [this](QWidget *, const QString &, const QString &filtro) {
            filtroOferecido = filtro;
            return escolhido;
        };
        janela->show();
        janela->activateWindow();
        // Key clicks that act as form shortcuts need an active window, so the helper waits for it
        // before handing the form over.
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela.data()));
        return *janela;
    }

    void irPara(int codigo)
    {
        // Moves the cursor of the dataset the form itself uses; the form's buttons then act on
        // this row. Pending events run afterwards so the widgets catch up with the new row.
        ASSERT_TRUE(m.dm.cds_documentos.locate(QStringLiteral("DC_CODIGO"), codigo));
        QApplication::processEvents();
    }

    QList<int> listados()
    {
        // Codes in the dataset's current order and under its current filter. The walk leaves the
        // shared cursor past the last row, so a test must call irPara() before acting on a row
        // again.
        QList<int> codigos;
        ds::ClientDataSet &d = m.dm.cds_documentos;
        for (d.first(); !d.eof(); d.next())
            codigos << d.field(QStringLiteral("DC_CODIGO")).asInteger();
        return codigos;
    }

    // Declared first and so destroyed last, after the recorders and the temp folder.
    DataModuloTeste m;
    GravadorDialogos dialogos;
    // Its `abertos` list holds the addresses the screens asked the desktop to open; the editor
    // tests take the path of the working copy from its last item.
    GravadorAreaTrabalho desktop;
    QTemporaryDir pasta;
    // "S" lets the user change templates, "C" only consult them.
    QString direito = QStringLiteral("S");
    QString escolhido;
    QString filtroOferecido;
    QPointer<TFrm_Cad_Documentos> janela;
};

// The window here belongs to the main window made in the test, not to `janela`, which stays null.
TEST_F(CadDocumentosTest, TheActionWakesAndOpensTheRegistryOnce)
{
    // Starts with no window registered, which is why the action is still disabled below.
    JanelaAcoesTeste principal(JanelaAcoesTeste::NenhumaJanela);
    QAction *acao = principal.acao(QStringLiteral("Cad_Documentos"));
    ASSERT_TRUE(acao);
    EXPECT_FALSE(acao->isEnabled());
    RegistrarJanelasDocumentos(principal.registro(), [this] { return &m.dm; });
    EXPECT_TRUE(acao->isEnabled());
    // Triggered twice on purpose: the second call must bring back the open window, not add
    // another, so the area ends with one subwindow.
    acao->trigger();
    acao->trigger();
    QApplication::processEvents();
    ASSERT_EQ(principal.area()->subWindowList().size(), 1);
    auto *tela = qobject_cast<TFrm_Cad_Documentos *>(principal.area()->subWindowList().at(0)->widget());
    ASSERT_TRUE(tela);
    EXPECT_EQ(tela->windowTitle(), QStringLiteral("MODELOS DE DOCUMENTOS - Cadastro"));
    EXPECT_EQ(tela->LblTitulo->text(), QStringLiteral("Cadastro de Modelos de Documentos"));
    EXPECT_TRUE(tela->btnFiltrar->isHidden());
    EXPECT_TRUE(tela->BtnRelatorio->isHidden());
    // Hidden columns are skipped, so the list compares only what the user sees, in order.
    QStringList titulos;
    const QAbstractItemModel *grade = tela->DBGridLista->model();
    for (int i = 0; i < grade->columnCount(); ++i)
        if (!tela->DBGridLista->isColumnHidden(i))
            titulos << grade->headerData(i, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, (QStringList{QStringLiteral("Código"), QStringLiteral("SG"), QStringLiteral("Nome"),
                                    QStringLiteral("Descrição"), QStringLiteral("Dados")}));
}

TEST_F(CadDocumentosTest, ANewTemplateIsStoredOnlyWithACheckedFileAfterItsRow)
{
    TFrm_Cad_Documentos &j = abrir();
    // F2 starts a new row and must also switch to the form tab, with type "L" already filled in.
    QTest::keyClick(&j, Qt::Key_F2);
    ASSERT_EQ(j.PageControl1->currentWidget(), j.TSCadastro);
    EXPECT_EQ(m.dm.cds_documentos.field(QStringLiteral("DC_TIPO")).asString(), QStringLiteral("L"));
    QTest::keyClicks(j.EdtDescricao, QStringLiteral("Contrato padrao"));
    QTest::keyClicks(j.EdtSigla, QStringLiteral("ct"));
    EXPECT_EQ(j.EdtSigla->text(), QStringLiteral("CT"));

    // No file chosen: the name is missing and nothing is written.
    dialogos.aceitarTodos();
    // Dialogs are accepted automatically here, so the missing-name message cannot block the test.
    // The count read next must be 0, which EXPECT_FALSE takes as false.
    j.BtnGravar->click();
    EXPECT_FALSE(m.ler(QStringLiteral("select count(*) from DOCUMENT")).toInt());
    EXPECT_TRUE(armazenado(1).isEmpty());
    // Back to answering dialogs one by one, with an empty record, so the count at the end covers
    // only the refusals that follow.
    dialogos.aceitarTodos(false);
    dialogos.limpar();

    // Files the engine cannot fill are refused by name and leave the row as it was.
    const QByteArray cortado = LerArquivo(docx(QStringLiteral("inteiro.docx"), QStringLiteral("x"))).left(300);
    // A zip keeps its directory at the end; the first 300 bytes still begin like a package but
    // have lost it.
    const QString danificado = pasta.filePath(QStringLiteral("danificado.docx"));
    GravarArquivo(danificado, cortado);
    const QString senha = pasta.filePath(QStringLiteral("senha.docx"));
    // The name is 16 letters of two bytes each. The length 32 must be given because every second
    // byte is zero and a plain C string would end after the first letter.
    GravarArquivo(senha, QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(512, '\0')
                             + QByteArray::fromRawData("E\0n\0c\0r\0y\0p\0t\0e\0d\0P\0a\0c\0k\0a\0g\0e\0", 32));
    // Packages of a million entries whose tail a zip reader may read as a
    // few: refused from that tail, their directories (a hole of zeros) unread.
    const QString cinco = pasta.filePath(QStringLiteral("cinco.docx"));
    // The plain end record says 5 entries and the zip64 one 1,000,010; the refusal must quote the
    // larger count. Headers would take 1,000,010 x (38 + 54) = 92,000,920 bytes, left as a hole,
    // so only the end records are really written.
    ASSERT_TRUE(pacotes_forjados::GravarPacote(cinco, 1000010, pacotes_forjados::Final::Zip64ComContagemPequena, true));
    const QString falso = pasta.filePath(QStringLiteral("falso.docx"));
    ASSERT_TRUE(pacotes_forjados::GravarPacote(falso, 1000010, pacotes_forjados::Final::FinalFalsoNoComentario, true));
    for (const QString &ruim : {danificado, senha, cinco, falso}) {
        escolhido = ruim;
        // The answer is queued first because the error dialog opens and waits inside the key click
        // below.
        dialogos.responder(Dialogos::Ok);
        j.EdtNome->setFocus();
        // F3 must reach the name field: there it chooses a file, while on the form itself it
        // clones the row.
        QTest::keyClick(j.EdtNome, Qt::Key_F3);
        const QString nome = QFileInfo(ruim).fileName();
        if (ruim == cinco || ruim == falso) {
            EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("O arquivo \"%1\" tem 1.000.010 partes (máximo 10.000).").arg(nome));
        }
        EXPECT_TRUE(dialogos.ultimo().texto.contains(u'"' + nome + u'"')) << dialogos.ultimo().texto.toStdString();
        EXPECT_EQ(dialogos.ultimo().tipo, Dialogos::Tipo::Erro);
        EXPECT_TRUE(j.EdtNome->text().isEmpty());
    }
    EXPECT_EQ(filtroOferecido, QStringLiteral("Documento Word (*.doc / *.docx) (*.doc *.docx);;Todos os Documentos (*)"));

    escolhido = docx(QStringLiteral("Contrato Locação.docx"), QStringLiteral("versão 1"));
    // Return in the name field opens the same choice as F3.
    QTest::keyClick(j.EdtNome, Qt::Key_Return);
    EXPECT_EQ(j.EdtNome->text(), QStringLiteral("Contrato Locação.docx"));
    j.BtnGravar->click();
    EXPECT_EQ(m.ler(QStringLiteral("select DC_NOME || '|' || DC_SIGLA || '|' || DC_DESCRICAO from DOCUMENT where DC_CODIGO = 1")).toString(),
              QStringLiteral("Contrato Locação.docx|CT|Contrato padrao"));
    EXPECT_EQ(armazenado(1), QStringLiteral("versão 1"));
    // One dialog for each of the four bad files; choosing and saving the good one asked nothing.
    EXPECT_EQ(dialogos.pedidos().size(), 4);
}

TEST_F(CadDocumentosTest, ABinaryDocIsConvertedOnceAndStoredAsDocx)
{
    // Without LibreOffice on the machine this test fails; it is not skipped.
    ASSERT_FALSE(docx::ProgramaLibreOffice().isEmpty());
    const QString fonte = docx(QStringLiteral("antigo.docx"), QStringLiteral("modelo antigo"));
    QDir(pasta.path()).mkdir(QStringLiteral("doc"));
    QProcess lo;
    // A profile of its own inside the temp folder keeps this run apart from any LibreOffice
    // already open under the user's profile.
    lo.start(docx::ProgramaLibreOffice(), {QStringLiteral("-env:UserInstallation=file://") + pasta.filePath(QStringLiteral("perfil")),
                                           QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("doc"),
                                           QStringLiteral("--outdir"), pasta.filePath(QStringLiteral("doc")), fonte});
    // Up to two minutes, since the first run has to create the profile. The exit code is not
    // looked at; the check that the .doc exists is what proves the conversion worked.
    ASSERT_TRUE(lo.waitForFinished(120000));
    escolhido = pasta.filePath(QStringLiteral("doc/antigo.doc"));
    ASSERT_TRUE(QFileInfo::exists(escolhido));

    TFrm_Cad_Documentos &j = abrir();
    j.BtnIncluir->click();
    QTest::keyClicks(j.EdtDescricao, QStringLiteral("Antigo"));
    QTest::keyClicks(j.EdtSigla, QStringLiteral("AN"));
    j.BtnProprietario->click();
    // The name already ends in .docx right after the choice, before the row is saved.
    EXPECT_EQ(j.EdtNome->text(), QStringLiteral("antigo.docx"));
    j.BtnGravar->click();
    EXPECT_EQ(armazenado(1), QStringLiteral("modelo antigo"));
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
}

TEST_F(CadDocumentosTest, ADescriptionChangeKeepsTheFileANewFileReplacesIt)
{
    cadastrar(1, QStringLiteral("contrato.docx"), QStringLiteral("original"));
    TFrm_Cad_Documentos &j = abrir();
    irPara(1);
    j.PageControl1->setCurrentWidget(j.TSCadastro);
    // Selected first so that typing replaces the old description instead of adding to it.
    j.EdtDescricao->selectAll();
    QTest::keyClicks(j.EdtDescricao, QStringLiteral("Outra descricao"));
    // Button id 5 is stored as "P" and shown by the TIPO field as "Propostas"; both sides are
    // checked after saving.
    j.RGTipo->button(5)->click();
    QTest::keyClick(&j, Qt::Key_F5);
    EXPECT_EQ(m.ler(QStringLiteral("select DC_DESCRICAO || DC_TIPO from DOCUMENT where DC_CODIGO = 1")).toString(),
              QStringLiteral("Outra descricaoP"));
    EXPECT_EQ(m.dm.cds_documentos.field(QStringLiteral("TIPO")).asString(), QStringLiteral("Propostas"));
    EXPECT_EQ(armazenado(1), QStringLiteral("original"));

    escolhido = docx(QStringLiteral("novo.docx"), QStringLiteral("substituto"));
    j.BtnProprietario->click();
    // Cancelled: the choice is forgotten.
    j.BtnCancelar->click();
    // Saving after the cancel must not bring back the dropped choice, so the stored text is still
    // the original.
    j.BtnGravar->click();
    EXPECT_EQ(armazenado(1), QStringLiteral("original"));
    // The same file chosen again, this time saved: the contents and the row's name change
    // together.
    j.BtnProprietario->click();
    j.BtnGravar->click();
    EXPECT_EQ(armazenado(1), QStringLiteral("substituto"));
    EXPECT_EQ(m.ler(QStringLiteral("select DC_NOME from DOCUMENT where DC_CODIGO = 1")).toString(), QStringLiteral("novo.docx"));
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
}

TEST_F(CadDocumentosTest, AClonesFileIsItsOwnCopy)
{
    cadastrar(1, QStringLiteral("contrato.docx"), QStringLiteral("fonte"));
    TFrm_Cad_Documentos &j = abrir();
    irPara(1);
    j.BtnClonar->click();
    // A clone given up stores nothing and leaves no mark for the next row.
    j.BtnCancelar->click();
    // 2 is the code the clone would have taken, as row 1 is the only one.
    EXPECT_TRUE(armazenado(2).isEmpty());
    // Puts the cursor back on the source, so F3 clones row 1 wherever the cancel left it.
    irPara(1);
    QTest::keyClick(&j, Qt::Key_F3);
    // The clone is still an unsaved insert; its row and its file are written only by the save that
    // follows.
    ASSERT_EQ(m.dm.cds_documentos.state(), ds::DataSetState::Insert);
    j.BtnGravar->click();
    EXPECT_EQ(m.ler(QStringLiteral("select DC_NOME from DOCUMENT where DC_CODIGO = 2")).toString(), QStringLiteral("contrato.docx"));
    EXPECT_EQ(armazenado(2), QStringLiteral("fonte"));

    irPara(1);
    // Replacing the source's file afterwards shows that the two rows share no stored file: 1 gets
    // the new text and 2 keeps the old one.
    escolhido = docx(QStringLiteral("mudado.docx"), QStringLiteral("fonte mudada"));
    j.BtnProprietario->click();
    j.BtnGravar->click();
    EXPECT_EQ(armazenado(1), QStringLiteral("fonte mudada"));
    EXPECT_EQ(armazenado(2), QStringLiteral("fonte"));
}

TEST_F(CadDocumentosTest, EditarStoresOnlyAChangedTemplateAndCleansUp)
{
    cadastrar(1, QStringLiteral("contrato.docx"), QStringLiteral("antes"));
    TFrm_Cad_Documentos &j = abrir();
    irPara(1);
    const QString editado = docx(QStringLiteral("editado.docx"), QStringLiteral("depois"));
    QString buscado;
    QString salvo;
    bool muda = false;
    bool recusado = false;
    // Stands in for running the editor and does the user's part at once. It captures the locals by
    // reference, so changing `muda` or `recusado` between clicks changes what the next run does.
    j.ExecutarEditor = [&](TfrmEditor &editor) {
        EXPECT_TRUE(editor.ModelosDocumentos1->menuAction()->isVisible());
        buscado = editor.Arquivo;
        salvo = QDir(editor.PastaDestino).filePath(QStringLiteral("contrato.docx"));
        editor.show();
        if (muda) {
            // Overwrites the working copy the way a word processor would. It must come after
            // show(), which is when the file is opened and its address recorded.
            GravarArquivo(desktop.abertos.constLast().toLocalFile(), LerArquivo(editado));
            // Queued before close(), which asks whether to save. A refused file brings a second
            // dialog with the error, hence the extra Ok.
            dialogos.responder(Dialogos::Sim);
            if (recusado)
                dialogos.responder(Dialogos::Ok);
        }
        editor.close();
    };
    // Unchanged: no question, nothing stored.
    j.BtnDocumentos->click();
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
    EXPECT_EQ(armazenado(1), QStringLiteral("antes"));
    EXPECT_FALSE(QFileInfo::exists(buscado));

    muda = true;
    j.BtnDocumentos->click();
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Deseja salvar as alterações realizadas neste arquivo?"));
    EXPECT_EQ(armazenado(1), QStringLiteral("depois"));
    // The copy was fetched into the temp folder under its stored name; both it and the one in the
    // editor's destination folder must be gone once the editor closes.
    EXPECT_TRUE(buscado.startsWith(PastaTemporaria())) << buscado.toStdString();
    EXPECT_TRUE(buscado.endsWith(QStringLiteral("/Documentos/contrato.docx"))) << buscado.toStdString();
    EXPECT_FALSE(QFileInfo::exists(buscado));
    EXPECT_FALSE(QFileInfo::exists(salvo));

    // An edited copy the engine cannot read is never stored.
    GravarArquivo(editado, "não é um docx");
    recusado = true;
    j.BtnDocumentos->click();
    EXPECT_TRUE(dialogos.ultimo().texto.contains(QStringLiteral("danificado"))) << dialogos.ultimo().texto.toStdString();
    EXPECT_EQ(armazenado(1), QStringLiteral("depois"));
}

TEST_F(CadDocumentosTest, ViewFolderAndHelp)
{
    cadastrar(1, QStringLiteral("contrato.docx"), QStringLiteral("x"));
    // Inserted without cadastrar(), so this row names a file that was never stored.
    m.executar(QStringLiteral("insert into DOCUMENT (DC_CODIGO, DC_SIGLA, DC_NOME, DC_DESCRICAO, DC_TIPO) "
                              "values (2, 'SF', 'sem.docx', 'Sem arquivo', 'L')"));
    int ajudas = 0;
    RegistroJanelas::Principal().RegistrarJanela(QStringLiteral("TFrm_DocumentosAjuda"), [&](QWidget *dono) -> QWidget * {
        ++ajudas;
        auto *d = new QDialog(dono);
        // Accepts the dialog as soon as its event loop runs; otherwise a modal help window would
        // hold the test forever.
        QTimer::singleShot(0, d, &QDialog::accept);
        return d;
    });
    // The registry is shared by the whole process and the factory refers to the local `ajudas`.
    // The guard removes it on every way out, a failed ASSERT included, before that counter dies.
    const auto semAjuda = qScopeGuard([] { RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_DocumentosAjuda")); });
    TFrm_Cad_Documentos &j = abrir();
    irPara(1);
    j.SpeedButton2->click();
    ASSERT_EQ(desktop.abertos.size(), 1);
    // What was opened is the folder; the template must already be inside it.
    EXPECT_TRUE(QFileInfo::exists(desktop.abertos.at(0).toLocalFile() + QStringLiteral("/contrato.docx")));
    irPara(2);
    dialogos.responder(Dialogos::Ok);
    j.SpeedButton2->click();
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Desculpe, não foi possível abrir a pasta do modelo de documento."));
    // Editar on a template without a file does nothing and says nothing.
    j.BtnDocumentos->click();
    // Still the single dialog from the folder button, so Editar added none.
    EXPECT_EQ(dialogos.pedidos().size(), 1);
    ASSERT_TRUE(j.SpeedButton1->isEnabled());
    j.SpeedButton1->click();
    EXPECT_EQ(ajudas, 1);
}

TEST_F(CadDocumentosTest, DeleteAsksThenRemovesTheRowAndThenItsFile)
{
    cadastrar(1, QStringLiteral("a.docx"), QStringLiteral("a"));
    cadastrar(2, QStringLiteral("b.docx"), QStringLiteral("b"));
    TFrm_Cad_Documentos &j = abrir();
    irPara(1);
    // Refused first: the file must survive a "no". The second try goes through F9, so both ways to
    // delete are covered.
    dialogos.responder(Dialogos::Nao);
    j.BtnExcluir->click();
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Deseja realmente excluir este modelo de documento?"));
    EXPECT_EQ(armazenado(1), QStringLiteral("a"));
    dialogos.responder(Dialogos::Sim);
    QTest::keyClick(&j, Qt::Key_F9);
    EXPECT_FALSE(m.ler(QStringLiteral("select count(*) from DOCUMENT where DC_CODIGO = 1")).toInt());
    EXPECT_TRUE(armazenado(1).isEmpty());
    EXPECT_EQ(armazenado(2), QStringLiteral("b"));
    EXPECT_EQ(listados(), QList<int>{2});
}

TEST_F(CadDocumentosTest, QuickSearchByCodeOrByANamePartFoundLiterally)
{
    cadastrar(1, QStringLiteral("Contrato Locação.docx"), QStringLiteral("1"));
    cadastrar(12, QStringLiteral("Desconto 50%.docx"), QStringLiteral("12"));
    cadastrar(13, QStringLiteral("Desconto 500.docx"), QStringLiteral("13"));
    // The part searched for starts after 200 characters, so the match must work deep inside a long
    // name, and its quote must get through the query.
    cadastrar(14, QString(200, u'x') + QStringLiteral("_fim O'Hara.docx"), QStringLiteral("14"));
    TFrm_Cad_Documentos &j = abrir();
    struct Caso
    {
        QString texto;
        QList<int> codigos;
        QString rotulo;
    };
    // Digits alone search by code. "LOCACAO" must find "Locação", ignoring case and accents. "50%"
    // must find only 12: with the percent as a wildcard, "Desconto 500.docx" (13) would match too.
    const Caso casos[] = {
        {QStringLiteral("12"), {12}, QStringLiteral("Código igual a 12")},
        {QStringLiteral("LOCACAO"), {1}, QStringLiteral("Nome Contém LOCACAO")},
        {QStringLiteral("50%"), {12}, QStringLiteral("Nome Contém 50%")},
        {QStringLiteral("_fim o'hara"), {14}, QStringLiteral("Nome Contém _fim o'hara")},
    };
    for (const Caso &c : casos) {
        j.EdtPesquisa->setText(c.texto);
        QTest::keyClick(j.EdtPesquisa, Qt::Key_Return);
        EXPECT_EQ(listados(), c.codigos) << c.texto.toStdString();
        EXPECT_EQ(j.lblFiltro->text(), c.rotulo);
    }
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
    j.EdtPesquisa->clear();
    // An empty search drops the last filter and lists all four rows again.
    j.BtnExecutaPesquisa->click();
    EXPECT_EQ(listados().size(), 4);
}

TEST_F(CadDocumentosTest, AConsultingUserOpensTemplatesButChangesNothing)
{
    // Set before abrir(), so the form is built under the consulting right.
    direito = QStringLiteral("C");
    cadastrar(1, QStringLiteral("contrato.docx"), QStringLiteral("antes"));
    TFrm_Cad_Documentos &j = abrir();
    for (QPushButton *b : {j.BtnIncluir, j.BtnExcluir, j.BtnGravar, j.BtnCancelar, j.BtnClonar})
        EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString();
    for (QPushButton *b : {j.BtnDocumentos, j.SpeedButton2, j.SpeedButton1})
        EXPECT_FALSE(b->isHidden()) << b->objectName().toStdString();
    irPara(1);
    // If a key did reach an action that asks first, the question would be accepted and the change
    // would show in the checks below, instead of the test hanging.
    dialogos.aceitarTodos();
    for (const Qt::Key tecla : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F5, Qt::Key_F9})
        QTest::keyClick(&j, tecla);
    escolhido = docx(QStringLiteral("outro.docx"), QStringLiteral("outro"));
    j.BtnProprietario->click();
    dialogos.aceitarTodos(false);
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from DOCUMENT")).toInt(), 1);
    EXPECT_EQ(m.ler(QStringLiteral("select DC_NOME from DOCUMENT")).toString(), QStringLiteral("contrato.docx"));
    EXPECT_EQ(m.dm.cds_documentos.state(), ds::DataSetState::Browse);
    dialogos.limpar();

    j.ExecutarEditor = [&](TfrmEditor &editor) {
        editor.show();
        // The working copy really changes, as in the editing test, yet closing must neither ask
        // nor store anything.
        GravarArquivo(desktop.abertos.constLast().toLocalFile(), LerArquivo(docx(QStringLiteral("e.docx"), QStringLiteral("mudado"))));
        editor.close();
    };
    j.BtnDocumentos->click();
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
    EXPECT_EQ(armazenado(1), QStringLiteral("antes"));
}

TEST_F(CadDocumentosTest, BothTabsFitASmallScreen)
{
    cadastrar(1, QStringLiteral("contrato.docx"), QStringLiteral("x"));
    TFrm_Cad_Documentos &j = abrir();
    // Captured once per tab, since each has its own layout; the limits checked at the end are
    // those of a 1366 x 768 screen.
    capturarEmTelaPequena(j, "cad_documentos_consulta");
    irPara(1);
    j.PageControl1->setCurrentWidget(j.TSCadastro);
    capturarEmTelaPequena(j, "cad_documentos_cadastro");
    EXPECT_LE(j.minimumSizeHint().width(), 1366);
    EXPECT_LE(j.minimumSizeHint().height(), 768);
}

} // namespace teste_cad_documentos
