// The client registry's "Anexos" tab on the real file store (the
// installation's attachments database).
#include "ArquivoTeste.h"
#include "GravadorAreaTrabalho.h"
#include "TelaClientesTeste.h"
#include "clients/AbaAnexosCliente.h"
#include "common/forms/UEditor.h"
#include "common/library/Utilitarios.h"
#include "platform/filestore/ArmazemArquivos.h"
#include "platform/filestore/ConexoesArmazem.h"
#include "platform/data/SqlQuery.h"

#include <QDir>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

namespace anexos_clientes_teste {

// The tests press the tab's buttons as a user would and then check three places: the grid, the
// messages and the bytes kept in the store. The fixture opens client 12 on the attachments tab and
// replaces the file picker with the path held in escolhido. Files go from a source folder into the
// store, and copies are saved back to another folder to be compared. The number given to each
// attachment is the central rule: it identifies the stored file, so it must never be given to
// another one by mistake.
const QString Confirmacao = QStringLiteral("Deseja realmente excluir o anexo selecionado?");

// Leaves each test on an open, empty attachments tab of client 12. The dialog and desktop
// recorders are members, so they are already in place when the constructor opens the screen.
class AnexosClientesTest : public TelaClientesTeste
{
protected:
    AnexosClientesTest()
    {
        m.dm.cds_configuracoes.edit();
        // A name with ../ and a colon, which the working folder is partly built from. It must end
        // up as a single folder level, as the folder test checks.
        m.dm.cds_configuracoes.field(QStringLiteral("CF_NOMEIMOB")).setValue(QStringLiteral("../Imob: Modelo"));
        m.dm.cds_configuracoes.post();
        abrir();
        tela->EdtPesquisa->setText(QStringLiteral("12"));
        tela->BtnExecutaPesquisa->click();
        tela->PageControl2->setCurrentWidget(tela->TbAnexos);
        aba = tela->TbAnexos;
        // Captures this, not the path, so the picker returns whatever escolhido holds at the
        // moment of the click.
        aba->EscolherArquivo = [this] { return escolhido; };
    }
    // Clears the temporary folder in which the tab puts its working copies, so that one test's
    // files are not found by the next.
    ~AnexosClientesTest() override { QDir(PastaTemporaria()).removeRecursively(); }

    QString arquivo(const QString &nome, const QByteArray &conteudo)
    {
        const QString caminho = origem.filePath(nome);
        GravarArquivo(caminho, conteudo);
        return caminho;
    }

    // Queues a single Ok, which serves for the success message and for a refusal alike. It does
    // not check the outcome; that is left to the caller. escolhido keeps the path afterwards.
    void importar(const QString &caminho)
    {
        escolhido = caminho;
        dialogos.responder(Dialogos::Ok);
        aba->SpeedButton7->click();
    }

    // "number name" of each listed row.
    QStringList lista() const
    {
        QStringList l;
        for (int i = 0; i < aba->GridDocumentos->rowCount(); ++i)
            l << aba->GridDocumentos->item(i, 0)->text() + u' ' + aba->GridDocumentos->item(i, 1)->text();
        return l;
    }

    // Takes the row, counted from 0, not the attachment's number. With 1 and 3 listed, row 1 is
    // number 3.
    void selecionar(int linha) { aba->GridDocumentos->setCurrentCell(linha, 1); }

    // Fetches the stored bytes by saving the file to disk and reading it back. The result is empty
    // when the store has no such number, so the tests use contents that are not empty.
    QByteArray armazenado(int numero)
    {
        const QString salvo = arquivo_Salvar(banco(), 12, numero, QStringLiteral("C"), saida.path());
        return salvo.isEmpty() ? QByteArray() : LerArquivo(salvo);
    }

    // The store is addressed as server:path, built from the data module's own settings.
    QString banco() const { return m.dm.Servidor + u':' + m.dm.CaminhoArquivos; }

    GravadorDialogos dialogos;
    GravadorAreaTrabalho desktop;
    QTemporaryDir origem;
    // Kept apart from origem, so that what is read back comes from the store and not from the file
    // that was imported.
    QTemporaryDir saida;
    QString escolhido;
    // Points to the tab owned by the screen; it is not to be deleted here.
    AbaAnexosCliente *aba = nullptr;
};

} // namespace anexos_clientes_teste
using namespace anexos_clientes_teste;

// Goes through import, deletion, a new import and replacement. Deleting the middle file is what
// separates "highest number plus one" from "number of rows plus one".
TEST_F(AnexosClientesTest, NumeroNovoAposExcluirOMeioNaoSubstituiOutro)
{
    EXPECT_EQ(tela->PageControl2->tabText(tela->PageControl2->indexOf(aba)), QStringLiteral("Anexos"));
    EXPECT_TRUE(lista().isEmpty());
    importar(arquivo(QStringLiteral("tabela.xlsx"), "tabela"));
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("[ANEXOS - SUCESSO]\r\n\r\nAnexo importado com sucesso!"));
    importar(arquivo(QStringLiteral("matricula.pdf"), "matricula"));
    importar(arquivo(QStringLiteral("escritura.pdf"), "escritura"));
    EXPECT_EQ(lista(), QStringList({"1 tabela.xlsx", "2 matricula.pdf", "3 escritura.pdf"}));

    // Row 1 is attachment 2, the one in the middle.
    selecionar(1);
    dialogos.responder(Dialogos::Nao);
    aba->SpeedButton5->click();
    EXPECT_EQ(dialogos.ultimo().texto, Confirmacao);
    EXPECT_EQ(lista().size(), 3);
    // The confirmation first, then the success message. The No given before must have left the
    // three rows alone.
    dialogos.responder(Dialogos::Sim);
    dialogos.responder(Dialogos::Ok);
    aba->SpeedButton5->click();
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("[ANEXOS - SUCESSO]\r\n\r\nAnexo selecionado excluido com sucesso!"));
    EXPECT_EQ(lista(), QStringList({"1 tabela.xlsx", "3 escritura.pdf"}));

    importar(arquivo(QStringLiteral("contrato.docx"), "contrato"));
    // Two rows are left, so counting rows would give 3 and overwrite escritura.pdf. The highest
    // number is 3, so the new file gets 4, and the gap at 2 stays free.
    EXPECT_EQ(lista(), QStringList({"1 tabela.xlsx", "3 escritura.pdf", "4 contrato.docx"}));
    EXPECT_EQ(armazenado(3), "escritura") << "the new file took a free number";

    // Replacing keeps the number.
    selecionar(0);
    escolhido = arquivo(QStringLiteral("tabela2026.xlsx"), "tabela nova");
    dialogos.responder(Dialogos::Ok);
    // Replaces the selected attachment with the file in escolhido; name and content change, the
    // number does not.
    aba->btnAlterar->click();
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("[ANEXOS - SUCESSO]\r\n\r\nAnexo atualizado com sucesso!"));
    EXPECT_EQ(lista().at(0), QStringLiteral("1 tabela2026.xlsx"));
    EXPECT_EQ(armazenado(1), "tabela nova");

    // Leaving the tab empties the list; the next client's tab is his own.
    tela->PageControl2->setCurrentWidget(tela->TSDadosPessoais);
    EXPECT_TRUE(lista().isEmpty());
}

// Three ways of storing nothing: deleting from an empty list, closing the picker without a choice
// and picking a file that does not exist.
TEST_F(AnexosClientesTest, ListaVaziaRecusaECancelamentoDaEscolha)
{
    dialogos.responder(Dialogos::Ok);
    aba->SpeedButton5->click();
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("[ANEXOS - AVISO]\r\n\r\nDesculpe, não existe nenhum anexo para este cliente."));
    // No file picked: nothing stored, nothing said.
    escolhido.clear();
    // Clicked directly, because importar() would queue an Ok that no dialog takes.
    aba->SpeedButton7->click();
    // Still the one message from the deletion above.
    EXPECT_EQ(dialogos.pedidos().size(), 1);
    // A file that cannot be read is refused, and said so.
    dialogos.responder(Dialogos::Ok);
    // The path is never created, so reading it must fail.
    escolhido = origem.filePath(QStringLiteral("sumiu.pdf"));
    aba->SpeedButton7->click();
    EXPECT_EQ(dialogos.pedidos().size(), 2);
    EXPECT_TRUE(dialogos.ultimo().texto.startsWith(QStringLiteral("[ANEXOS - AVISO]")));
    EXPECT_TRUE(lista().isEmpty());
}

// A list that could not be read must not pass for an empty one: the next import would then be
// numbered 1 and replace the file stored there.
TEST_F(AnexosClientesTest, ListaIlegivelRecusaImportarSemSubstituirOPrimeiro)
{
    importar(arquivo(QStringLiteral("tabela.xlsx"), "tabela"));
    // The list file cannot be written (a folder holds its name): the list is
    // unknown, not empty, so nothing may be numbered from it.
    const QString lista = QDir::cleanPath(aba->PastaAnexos() + QStringLiteral("../INI/Cliente_Anexos.ini"));
    QFile::remove(lista);
    // The subfolder keeps the blocking folder from being empty, so a plain directory removal
    // cannot clear it out of the way.
    ASSERT_TRUE(QDir().mkpath(lista + QStringLiteral("/bloqueio")));
    dialogos.responder(Dialogos::Ok);
    // Reads the list again without leaving the tab, now with the list file blocked.
    aba->TbAnexosShow();
    EXPECT_TRUE(dialogos.ultimo().texto.startsWith(QStringLiteral("[ANEXOS - AVISO]\r\n\r\nNão foi possível ler os anexos do cliente: ")))
        << qPrintable(dialogos.ultimo().texto);
    importar(arquivo(QStringLiteral("outro.pdf"), "outro"));
    EXPECT_TRUE(dialogos.ultimo().texto.contains(QStringLiteral("Não foi possível ler os anexos do cliente")));
    // Both halves matter: number 1 still has its old content, and the refused file was not stored
    // under 2 either.
    EXPECT_EQ(armazenado(1), "tabela");
    EXPECT_TRUE(armazenado(2).isEmpty());

    // Once the folder is gone the same import works and follows on from the existing file, as
    // number 2.
    ASSERT_TRUE(QDir(lista).removeRecursively());
    importar(arquivo(QStringLiteral("outro.pdf"), "outro"));
    EXPECT_EQ(this->lista(), QStringList({"1 tabela.xlsx", "2 outro.pdf"}));
}

// Opens each attachment in the editor window: the document is changed there, the PDF is only
// looked at. The change must go back under the same number and the untouched file must stay as it
// was.
TEST_F(AnexosClientesTest, EditadoNoProgramaDaAreaDeTrabalhoVoltaAoMesmoNumero)
{
    importar(arquivo(QStringLiteral("contrato.docx"), "versao 1"));
    importar(arquivo(QStringLiteral("matricula.pdf"), "pdf"));
    struct Caso
    {
        int linha;
        bool edita;
        QByteArray esperado;
    };
    for (const Caso &c : {Caso{0, true, "versao 2"}, Caso{1, false, "pdf"}}) {
        SCOPED_TRACE(c.linha);
        QTemporaryDir destino;
        // Stands in for running the editor. It captures the pass's locals by reference, which
        // holds because the double click that uses it happens within the same pass.
        aba->ExecutarEditor = [&](TfrmEditor &editor) {
            editor.PastaDestino = destino.path() + u'/';
            editor.show();
            if (c.edita) {
                // Showing the editor must have handed the working copy to the desktop, since its
                // recorded address is where the edit is written.
                ASSERT_FALSE(desktop.abertos.isEmpty());
                GravarArquivo(desktop.abertos.constLast().toLocalFile(), "versao 2");
                // Queued before close(), where the answer is needed.
                dialogos.responder(Dialogos::Sim);
            }
            editor.close();
        };
        selecionar(c.linha);
        aba->GridDocumentosDblClick();
        // Row plus one is the number here because nothing has been deleted: row 0 is 1 and row 1
        // is 2.
        EXPECT_EQ(armazenado(c.linha + 1), c.esperado);
    }
    EXPECT_EQ(lista(), QStringList({"1 contrato.docx", "2 matricula.pdf"}));
}

// Neither the agency's name nor a stored file name may lead out of the working folder. The test
// then checks that the whole set can be copied there and opened.
TEST_F(AnexosClientesTest, PastaDeTrabalhoPorAgenciaEUsuarioENomeArmazenadoSemCaminho)
{
    importar(arquivo(QStringLiteral("a.pdf"), "a"));
    importar(arquivo(QStringLiteral("b.pdf"), "b"));
    // A name stored with a path of its own stays a name in the working folder.
    ASSERT_TRUE(armazem::Executar(banco(), {}, [](QSqlDatabase &db) {
        SqlQuery q(db);
        q.setSql(QStringLiteral("update ARQUIVOS set AR_NOME = '../x.pdf' where AR_NUMERO = 2"));
        q.execSql();
    }));
    // The name was changed directly in the store, so the list has to be read again.
    aba->TbAnexosShow();
    const QString pasta = aba->PastaAnexos();
    EXPECT_TRUE(QDir::cleanPath(pasta).startsWith(QDir::cleanPath(PastaTemporaria()) + u'/')) << qPrintable(pasta);
    // Two slashes mean three levels below the temporary folder. The slash in the agency's name
    // would add another if it were kept.
    EXPECT_EQ(QDir(PastaTemporaria()).relativeFilePath(pasta).count(u'/'), 2) << "agency, user, Anexos: the agency's name is no path";
    EXPECT_TRUE(pasta.endsWith(QStringLiteral("/Anexos/")));
    selecionar(1);
    // An editor that does nothing, so the double click is left with just the copying of the file.
    aba->ExecutarEditor = [](TfrmEditor &) {};
    aba->GridDocumentosDblClick();
    EXPECT_TRUE(QFileInfo::exists(pasta + QStringLiteral("x.pdf")));
    // The place where ../x.pdf would have landed if its path had been followed: one level above
    // the attachments folder.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(pasta).absoluteDir().absoluteFilePath(QStringLiteral("../x.pdf"))));

    // Every file copied into the folder, which the desktop opens.
    aba->SpeedButton6->click();
    // Just the folder: the empty editor above opened nothing on the desktop.
    ASSERT_EQ(desktop.abertos.size(), 1);
    EXPECT_EQ(QDir(desktop.abertos.at(0).toLocalFile()).absolutePath(), QDir(pasta).absolutePath());
    // a.pdf was never double-clicked, so this copy can come only from the button.
    EXPECT_TRUE(QFileInfo::exists(pasta + QStringLiteral("a.pdf")));
}
