// The registry's "Anexos" and "Vídeos" pages of a property: the shared
// attachments tab on kind "I" over the real attachments database, and the
// videos of the installation's Videos folder linked by IMOVEISVIDEOS rows.
#include "ArquivoTeste.h"
#include "GravadorAreaTrabalho.h"
#include "GravadorDialogos.h"
#include "TelaImoveisTeste.h"
#include "common/forms/AbaAnexos.h"
#include "common/forms/UEditor.h"
#include "common/library/Utilitarios.h"
#include "platform/data/DataSource.h"
#include "platform/filestore/ArmazemArquivos.h"
#include "platform/filestore/ConexoesArmazem.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/DbGrid.h"
#include "properties/photos/VideosImovel.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace teste_anexos_videos_imovel {

// Opens the property screen on a database with a single property, 15. Files to be imported are
// made in one temporary folder and stored attachments are read back through another, so a check
// never reads the source file by mistake. Dialog answers are queued before the click that needs
// them, and whatever would be handed to the desktop is recorded. Most scenarios go through
// naPagina(), which puts the screen on the property and the page first.
class AnexosVideosImovel : public TelaImoveisTeste
{
protected:
    AnexosVideosImovel()
        : TelaImoveisTeste({
              "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO, CI_CEP) values (1, 'Curitiba', 'PR', '80000000')",
              "insert into BAIRROS (BA_CODIGO, BA_NOME, BA_CIDADE) values (1, 'Centro', 1)",
              "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_PROPIETARIO, CL_EXCLUIDO) values (1, 'Dono Um', 'S', 'N')",
              "insert into TIPOIMOVEL (TI_CODIGO, TI_DESCRICAO, TI_TIPO) values (1, 'Apartamento', 'AP')",
              "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_BAIRRO, IM_CEP, IM_TIPO, IM_TIPOIMOVEL, IM_EXCLUIDO, "
              "IM_OFERTA_LOCACAO, IM_STATUS, IM_ESTADO, IM_DATACADASTRO) values (15, 'Rua 15', 1, 1, '80000000', 'AP', 1, 'N', 'S', "
              "'D', 'D', '2026-01-01')",
          })
    {
        m.dm.cds_configuracoes.edit();
        m.dm.cds_configuracoes.field(QStringLiteral("CF_NOMEIMOB")).setValue(QStringLiteral("Imob Anexos"));
        m.dm.cds_configuracoes.post();
    }
    ~AnexosVideosImovel() override
    {
        // This body runs before the members and the base class are destroyed, so the store's
        // connections close while the test database still exists. The temporary folder holds
        // attachments written out by the tests, which must not be found by the next one.
        armazem::FecharConexoes();
        QDir(PastaTemporaria()).removeRecursively();
    }

    // Name and content are given apart, so a test can recognise by its bytes which file was
    // stored.
    QString arquivo(const QString &nome, const QByteArray &conteudo)
    {
        const QString caminho = origem.filePath(nome);
        GravarArquivo(caminho, conteudo);
        return caminho;
    }

    // The store's functions take the database as server, colon and path in one string.
    QString banco() const { return m.dm.Servidor + u':' + m.dm.CaminhoArquivos; }

    // Fetches the attachment from the store and not from the screen, so it proves what was really
    // saved. A failed fetch gives an empty array, which looks the same as an attachment without
    // content.
    QByteArray armazenado(int numero)
    {
        const QString salvo = arquivo_Salvar(banco(), 15, numero, QStringLiteral("I"), saida.path());
        return salvo.isEmpty() ? QByteArray() : LerArquivo(salvo);
    }

    // Gives each row as number and name, for example "3 contrato.docx". Both cells must exist in
    // every row, since item() returns null for an unset one.
    static QStringList lista(const AbaAnexos &aba)
    {
        QStringList l;
        for (int i = 0; i < aba.GridDocumentos->rowCount(); ++i)
            l << aba.GridDocumentos->item(i, 0)->text() + u' ' + aba.GridDocumentos->item(i, 1)->text();
        return l;
    }

    // The record is located before the page is turned, so that the page opens on property 15. An
    // ASSERT that fails inside a lambda leaves only that lambda: the scenario is then skipped or
    // cut short, but the test function goes on.
    void naPagina(const char *pagina, const std::function<void(TFrm_Cad_Imoveis &)> &cenario)
    {
        usar([&](TFrm_Cad_Imoveis &t) {
            ASSERT_TRUE(t.DtSrc->dataSet()->locate(QStringLiteral("IM_CODIGO"), 15));
            t.PageControl1->setCurrentWidget(t.PaginasRelacionadas.value(QString::fromLatin1(pagina)));
            cenario(t);
        });
    }

    // Uses its own query and not the page's dataset, so it sees the rows that are in the table.
    // Ordering by IV_CODIGO keeps the result the same from run to run.
    QStringList videos() const
    {
        QStringList r;
        SqlQuery q(m.db());
        q.setSql(QStringLiteral("select IV_VIDEO from IMOVEISVIDEOS where IV_IMOVEL = 15 order by IV_CODIGO"));
        q.open();
        for (; !q.eof(); q.next())
            r << q.asString(QStringLiteral("IV_VIDEO"));
        return r;
    }

    GravadorDialogos dialogos;
    GravadorAreaTrabalho desktop;
    QTemporaryDir origem;
    QTemporaryDir saida;
};

} // namespace teste_anexos_videos_imovel

using namespace teste_anexos_videos_imovel;

TEST_F(AnexosVideosImovel, AnexosDoImovelNumeradosPeloMaiorEditadosEDevolvidos)
{
    naPagina("TSAnexos", [&](TFrm_Cad_Imoveis &t) {
        AbaAnexos &aba = *t.AbaAnexosImovel;
        QString escolhido;
        // Stands in for the file dialog. It captures by reference, so assigning to escolhido
        // decides what the next click picks.
        aba.EscolherArquivo = [&] { return escolhido; };
        // With no attachments there is nothing to confirm, and a single Ok is enough for the
        // notice.
        dialogos.responder(Dialogos::Ok);
        aba.BtnExcluirAnexo->click();
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("[ANEXOS - AVISO]\r\n\r\nDesculpe, não existe nenhum anexo para este imóvel."));
        // Each file's content is its own name, which is why number 3 is later expected to hold the
        // bytes "contrato.docx".
        for (const char *nome : {"tabela.pdf", "matricula.pdf", "contrato.docx"}) {
            escolhido = arquivo(QString::fromLatin1(nome), nome);
            dialogos.responder(Dialogos::Ok);
            aba.BtnImportarAnexo->click();
        }
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("[ANEXOS - SUCESSO]\r\n\r\nAnexo importado com sucesso!"));
        EXPECT_EQ(lista(aba), (QStringList{"1 tabela.pdf", "2 matricula.pdf", "3 contrato.docx"}));
        // Row 0 is deleted twice: first number 1, then number 2, which has moved up. Each deletion
        // asks for two answers, the confirmation and then the success message.
        for (int i = 0; i < 2; ++i) {
            aba.GridDocumentos->setCurrentCell(0, 1);
            dialogos.responder(Dialogos::Sim);
            dialogos.responder(Dialogos::Ok);
            aba.BtnExcluirAnexo->click();
        }
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("[ANEXOS - SUCESSO]\r\n\r\nAnexo selecionado excluido com sucesso!"));
        escolhido = arquivo(QStringLiteral("escritura.pdf"), "escritura");
        dialogos.responder(Dialogos::Ok);
        aba.BtnImportarAnexo->click();
        // The new number is the highest one plus one, 3 + 1 = 4. Counting rows would have given 2,
        // and the freed numbers 1 and 2 are not used again.
        EXPECT_EQ(lista(aba), (QStringList{"3 contrato.docx", "4 escritura.pdf"}));
        capturarEmTelaPequena(t, "anexos_imovel");
        EXPECT_EQ(armazenado(3), "contrato.docx");

        // A .docx changed in the desktop's program goes back under its number.
        aba.ExecutarEditor = [&](TfrmEditor &editor) {
            editor.PastaDestino = saida.path() + u'/';
            editor.show();
            ASSERT_FALSE(desktop.abertos.isEmpty());
            GravarArquivo(desktop.abertos.constLast().toLocalFile(), "contrato revisto");
            dialogos.responder(Dialogos::Sim);
            editor.close();
        };
        aba.GridDocumentos->setCurrentCell(0, 1);
        aba.GridDocumentosDblClick();
        EXPECT_EQ(armazenado(3), "contrato revisto");
        // Null means that no wait cursor was left behind on the application.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);

        // Replacing keeps the number.
        aba.GridDocumentos->setCurrentCell(1, 1);
        escolhido = arquivo(QStringLiteral("escritura2.pdf"), "escritura nova");
        dialogos.responder(Dialogos::Ok);
        aba.btnAlterar->click();
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("[ANEXOS - SUCESSO]\r\n\r\nAnexo atualizado com sucesso!"));
        EXPECT_EQ(armazenado(4), "escritura nova");

        // Emptied so that the count below covers only the folder's own opening, not the document
        // opened earlier.
        desktop.abertos.clear();
        aba.BtnPastaAnexos->click();
        ASSERT_EQ(desktop.abertos.size(), 1);
        // Opening the folder also writes the attachments into it, under their current names.
        EXPECT_TRUE(QFileInfo::exists(aba.PastaAnexos() + QStringLiteral("escritura2.pdf")));
        EXPECT_TRUE(aba.PastaAnexos().startsWith(PastaTemporaria()));
        t.PageControl1->setCurrentWidget(t.TSConsulta);
        EXPECT_TRUE(lista(aba).isEmpty()) << "leaving the page empties the list";
    });
}

TEST_F(AnexosVideosImovel, ListaTerminaNaSecaoSemNomeEConsultaNaoGrava)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("Imovel_Anexos.ini"));
    // Put straight into the store with a gap in the numbers, so that the next number cannot be
    // mistaken for a count: three entries, highest 5, next 6.
    ASSERT_TRUE(arquivo_Incluir(banco(), 15, 1, QStringLiteral("I"), arquivo(QStringLiteral("a.pdf"), "a")));
    ASSERT_TRUE(arquivo_Incluir(banco(), 15, 2, QStringLiteral("I"), arquivo(QStringLiteral("b.pdf"), "b")));
    ASSERT_TRUE(arquivo_Incluir(banco(), 15, 5, QStringLiteral("I"), arquivo(QStringLiteral("c.pdf"), "c")));
    // The list file as the store writes it, then its section "2" without NOME.
    const auto todos = Anexos::Listar(banco(), QStringLiteral("I"), 15, ini);
    ASSERT_TRUE(todos);
    EXPECT_EQ(todos->size(), 3);
    EXPECT_EQ(Anexos::NumeroNovo(*todos), 6);
    {
        IniFile f(ini);
        f.writeString(QStringLiteral("2"), QStringLiteral("NOME"), QString());
    }
    const QList<Anexos::Anexo> lidos = Anexos::LerLista(ini);
    // Reading stops at the section without a name but still returns that one, so numbers 1 and 2
    // come back and number 5 does not.
    ASSERT_EQ(lidos.size(), 2);
    EXPECT_EQ(lidos.at(1).sequencial, 2);

    // Set before the screen is opened, because it decides which buttons the page offers. "C" lets
    // the user see the list but not change it.
    direitos.insert(QStringLiteral("US_CADIMOVEISANEXOS"), QStringLiteral("C"));
    naPagina("TSAnexos", [&](TFrm_Cad_Imoveis &t) {
        AbaAnexos &aba = *t.AbaAnexosImovel;
        EXPECT_EQ(lista(aba), (QStringList{"1 a.pdf", "2 b.pdf", "5 c.pdf"}));
        for (QPushButton *b : {aba.BtnImportarAnexo, aba.BtnExcluirAnexo, aba.btnAlterar})
            EXPECT_TRUE(b->isHidden());
        aba.EscolherArquivo = [&] { return arquivo(QStringLiteral("d.pdf"), "d"); };
        // The handlers are called directly, as hidden buttons cannot be clicked. They must check
        // the right themselves and return without a change or a message.
        aba.ImportarAnexoClick();
        aba.ExcluirAnexoClick();
        aba.btnAlterarClick();
        EXPECT_EQ(lista(aba).size(), 3);
        EXPECT_TRUE(dialogos.pedidos().isEmpty());
    });
}

TEST_F(AnexosVideosImovel, VideosImportadosVinculadosUmaVezETocadosDaPastaVideos)
{
    const QString pasta = PastaVideos();
    EXPECT_TRUE(pasta.startsWith(QDir::cleanPath(m.inst.pasta()))) << qPrintable(pasta);
    // The apostrophe would end a quoted SQL text, so linking the video and finding its row again
    // must both cope with it.
    const QString fora = arquivo(QStringLiteral("d'agua.mp4"), "video");
    naPagina("TSVideos", [&](TFrm_Cad_Imoveis &t) {
        PainelVideosImovel &v = *t.PainelVideos;
        // With no video linked there is no row to delete or play; both buttons come on after the
        // first import.
        EXPECT_FALSE(v.BtnExcluiVideo->isEnabled());
        EXPECT_FALSE(v.BtnExecutaVideo->isEnabled());
        QString escolhido = fora;
        QString pastaPedida;
        // Keeps the folder the chooser is asked to start in, which is checked further down for the
        // linking button.
        v.EscolherArquivo = [&](const QString &p) {
            pastaPedida = p;
            return escolhido;
        };
        dialogos.responder(Dialogos::Ok);
        v.SpeedButton8->click();
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Vídeo importado com sucesso!"));
        // The same file again: answering Nao leaves both the copy and the single link as they
        // were.
        dialogos.responder(Dialogos::Nao);
        v.SpeedButton8->click();
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Vídeo já existente.\r\rDeseja substituir?"));
        EXPECT_EQ(videos(), QStringList{"d'agua.mp4"}) << "the copy's bare name, linked once";
        EXPECT_EQ(LerArquivo(pasta + QStringLiteral("d'agua.mp4")), "video");
        EXPECT_TRUE(v.BtnExcluiVideo->isEnabled());

        // This button links a video that is already in the folder. As the link exists, it only
        // says so and adds no second row.
        escolhido = pasta + QStringLiteral("d'agua.mp4");
        dialogos.responder(Dialogos::Ok);
        v.SpeedButton9->click();
        EXPECT_EQ(pastaPedida, pasta);
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Vídeo já está vinculado!"));
        EXPECT_EQ(videos().size(), 1);

        // A file outside the folder is copied in first, when the user says so.
        escolhido = arquivo(QStringLiteral("tour.mp4"), "tour");
        dialogos.responder(Dialogos::Sim);
        dialogos.responder(Dialogos::Ok);
        v.SpeedButton9->click();
        // Two dialogs were shown, the question and then the closing message, so the question is
        // the last but one.
        EXPECT_EQ(dialogos.pedidos().at(dialogos.pedidos().size() - 2).texto,
                  QStringLiteral("Vídeo não existente na pasta Vídeos.\r\rDeseja importar?"));
        EXPECT_EQ(videos(), (QStringList{"d'agua.mp4", "tour.mp4"}));
        capturarEmTelaPequena(t, "videos_imovel");

        // An old row with a Windows path plays the file of the Videos folder.
        GravarArquivo(pasta + QStringLiteral("a.mp4"), "a");
        // The row is written past the page's dataset; leaving the page and coming back loads it.
        // The doubled backslashes reach the database as single ones.
        m.executar(QStringLiteral("insert into IMOVEISVIDEOS (IV_CODIGO, IV_IMOVEL, IV_VIDEO) values (90, 15, "
                                  "'C:\\Velq\\Videos\\a.mp4')"));
        t.PageControl1->setCurrentWidget(t.TSConsulta);
        t.PageControl1->setCurrentWidget(t.PaginasRelacionadas.value(QStringLiteral("TSVideos")));
        ASSERT_TRUE(m.dm.cds_imoveisvideos.locate(QStringLiteral("IV_CODIGO"), 90));
        desktop.abertos.clear();
        v.BtnExecutaVideo->click();
        // The grid's double click plays the current record just as the button does, hence two
        // openings.
        auto *grade = t.PaginasRelacionadas.value(QStringLiteral("TSVideos"))->findChild<ds::DbGrid *>();
        emit grade->doubleClicked(grade->model()->index(0, 0));
        ASSERT_EQ(desktop.abertos.size(), 2);
        EXPECT_EQ(desktop.abertos.at(0).toLocalFile(), pasta + QStringLiteral("a.mp4"));
        // Only the last part of the path is kept and looked for in the Videos folder, so folders
        // named in the row have no effect. ".." leaves no file name, and the result is empty.
        EXPECT_EQ(ArquivoVideo(QStringLiteral("../../etc/passwd")), pasta + QStringLiteral("passwd"));
        EXPECT_EQ(ArquivoVideo(QStringLiteral("..")), QString());

        // A deleted row goes without a question.
        v.BtnExcluiVideo->click();
        EXPECT_EQ(videos().size(), 2);

        desktop.abertos.clear();
        v.SpeedButton7->click();
        ASSERT_EQ(desktop.abertos.size(), 1);
        // Both sides are cleaned because the folder's path ends in a slash and the opened one need
        // not.
        EXPECT_EQ(QDir::cleanPath(desktop.abertos.at(0).toLocalFile()), QDir::cleanPath(pasta));
    });
}

TEST_F(AnexosVideosImovel, EnderecoDoVideoSoHttpOuHttps)
{
    // Changed before the screen opens, so that the property is loaded with the address already in
    // it.
    m.executar(QStringLiteral("update IMOVEIS set IM_URLVIDEO = 'https://youtu.be/abc' where IM_CODIGO = 15"));
    naPagina("TSVideos", [&](TFrm_Cad_Imoveis &t) {
        PainelVideosImovel &v = *t.PainelVideos;
        EXPECT_EQ(v.EdtVideo->text(), QStringLiteral("https://youtu.be/abc")) << "the box is the property's column";
        struct Caso
        {
            const char *endereco;
            bool abre;
        };
        // The second address has spaces around it and still opens, so they are trimmed before the
        // scheme is checked. Empty text, other schemes and an address with no scheme are all
        // refused.
        for (const Caso &c : {Caso{"https://youtu.be/abc", true}, Caso{"  http://exemplo.com.br/v  ", true}, Caso{"", false},
                              Caso{"file:///etc/passwd", false}, Caso{"javascript:alert(1)", false}, Caso{"www.sem-esquema.com", false}}) {
            SCOPED_TRACE(c.endereco);
            // Both recorders are emptied in each round, so the counts below belong to this address
            // alone.
            desktop.abertos.clear();
            dialogos.limpar();
            v.EdtVideo->setText(QString::fromLatin1(c.endereco));
            // Only a refusal shows a message, so an answer is queued for those cases only.
            if (!c.abre)
                dialogos.responder(Dialogos::Ok);
            v.BtnURLVideo->click();
            EXPECT_EQ(desktop.abertos.size(), c.abre ? 1 : 0);
            if (!c.abre) {
                ASSERT_EQ(dialogos.pedidos().size(), 1);
                EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Erro (Vídeo)"));
                EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Não será possivel abrir o link do vídeo.\r\rInforme a URL corretamente."));
            }
        }
    });
}
