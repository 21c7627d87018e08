// The property's photos as the agency's staff handle them: the import
// window, the registry's "Fotos" tab and its buttons, and the viewer, on the
// installation's real photo database.
#include "ArquivoTeste.h"
#include "EsperaModal.h"
#include "GravadorAreaTrabalho.h"
#include "GravadorDialogos.h"
#include "TelaImoveisTeste.h"
#include "common/library/ArquivosIni.h"
#include "common/library/Utilitarios.h"
#include "platform/data/DataSource.h"
#include "platform/data/SqlQuery.h"
#include "platform/filestore/ArmazemArquivos.h"
#include "platform/filestore/ConexoesArmazem.h"
#include "properties/photos/AbaFotosImovel.h"
#include "properties/photos/LocaisFotos.h"
#include "properties/photos/MarcaDAgua.h"
#include "properties/photos/UFotos.h"
#include "properties/photos/UFrmFotos.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace teste_fotos_imovel {

// A picture of one colour, as the agency's camera would give it.
QString Foto(const QTemporaryDir &dir, const QString &nome, const QColor &cor, const QSize &tamanho = {40, 30})
{
    QImage imagem(tamanho, QImage::Format_RGB32);
    imagem.fill(cor);
    const QString caminho = dir.filePath(nome);
    EXPECT_TRUE(imagem.save(caminho));
    return caminho;
}

// The bytes FF D8 FF are how a JPEG file begins, so the file looks like a photo by its start but
// holds no image to decode. The content is the same on each call, which lets a test write the file
// again later and compare it byte for byte with what the store returns.
QString Corrompida(const QTemporaryDir &dir, const QString &nome)
{
    const QString caminho = dir.filePath(nome);
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\xFF\xD8\xFF nao e uma foto");
    return caminho;
}

// Stored photos go through JPEG, which is lossy, so colours are compared with a margin instead of
// for equality. Each channel may differ by up to 39: a red of 255 read back as 230 still matches,
// while white against red fails because green and blue are 255 apart.
bool Parecida(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 && std::abs(a.blue() - b.blue()) < 40;
}

// Fixture shared by all the tests of this file. The base class receives the lookup rows first, and
// the properties inserted afterwards refer to them by code 1: the owner, the district and the
// property type. Tests store photos through the photo functions, drive the windows by clicks, and
// then read the photo database again to judge the result.
class FotosImovel : public TelaImoveisTeste
{
protected:
    FotosImovel()
        : TelaImoveisTeste({
              "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO, CI_CEP) values (1, 'Curitiba', 'PR', '80000000')",
              "insert into BAIRROS (BA_CODIGO, BA_NOME, BA_CIDADE) values (1, 'Centro', 1)",
              "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_PROPIETARIO, CL_EXCLUIDO) values (1, 'Dono Um', 'S', 'N')",
              "insert into TIPOIMOVEL (TI_CODIGO, TI_DESCRICAO, TI_TIPO) values (1, 'Apartamento', 'AP')",
          })
    {
        // All three properties start with site situation P; a test that needs another situation
        // updates the row before it opens the screen.
        for (int codigo : {15, 16, 17})
            imovel(codigo, "P");
        // The photo options start switched off, so a test turns on just the ones it is about and
        // the imported pictures are otherwise free of watermark and resizing.
        configurar({{"CF_NOMEIMOB", "Imob Fotos"}, {"CF_FOTOSOPCOES", "N"}, {"CF_FOTOSMARCADAGUA", "N"}, {"CF_FOTOSREDIMENSIONAR", "N"}});
    }
    // The order matters: the store's connections are closed before the folder is removed, since a
    // file still held open cannot be deleted on every platform. Removing the folder keeps one
    // test's turned pictures and other leftovers from reaching the next.
    ~FotosImovel() override
    {
        armazem::FecharConexoes();
        QDir(PastaTemporaria()).removeRecursively();
    }

    // The placeholder %1 occurs twice, so the code also forms the address: property 15 lives at
    // "Rua 15", the text the viewer test expects to read. The situation goes to IM_SITESITUACAO.
    void imovel(int codigo, const char *situacao)
    {
        m.executar(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_BAIRRO, IM_CEP, IM_TIPO, IM_TIPOIMOVEL, "
                                  "IM_EXCLUIDO, IM_OFERTA_LOCACAO, IM_STATUS, IM_ESTADO, IM_DATACADASTRO, IM_SITESITUACAO) values "
                                  "(%1, 'Rua %1', 1, 1, '80000000', 'AP', 1, 'N', 'S', 'D', 'D', '2026-01-01', '%2')")
                       .arg(codigo)
                       .arg(QString::fromLatin1(situacao)));
    }

    // Edits the settings dataset of the data module and leaves the columns not named as they were,
    // so successive calls add up within a test. Call it before making the window or job under
    // test, because those take their options when they are built.
    void configurar(std::initializer_list<std::pair<const char *, const char *>> valores)
    {
        m.dm.cds_configuracoes.edit();
        for (const auto &[coluna, valor] : valores)
            m.dm.cds_configuracoes.field(QString::fromLatin1(coluna)).setValue(QString::fromUtf8(valor));
        m.dm.cds_configuracoes.post();
    }

    // Asked for on each use instead of being kept, so helpers and tests always address the same
    // photo database as the data module in use.
    QString banco() const { return LocaisFotos::Banco(m.dm); }

    // Photos stored as an earlier import left them: number, colour.
    void guardar(int imovel, std::initializer_list<std::pair<int, QColor>> fotos)
    {
        // The picture file is named by photo number and rewritten on each call, which is fine once
        // foto_Incluir has returned. A failed ASSERT leaves this helper but not the calling test,
        // so the test's own checks still run. The description "Foto N" is what later checks look
        // for.
        for (const auto &[numero, cor] : fotos)
            ASSERT_TRUE(foto_Incluir(banco(), imovel, numero, Foto(origem, QStringLiteral("g%1.jpg").arg(numero), cor),
                                     QStringLiteral("Foto %1").arg(numero)));
    }

    // Gives the numbers in the order of the listing, which the tests expect to be ascending, so
    // both membership and order are checked. The listing must have succeeded, as it is
    // dereferenced directly. It is held in a local variable so that it outlives the loop over its
    // contents.
    QList<int> numeros(int imovel) const
    {
        QList<int> r;
        const auto fotos = fotos_Listar(banco(), imovel);
        for (const FotoArmazenada &f : *fotos)
            r << f.numero;
        return r;
    }

    // Exports the photo and samples its centre, away from the corner where a watermark is placed
    // in these tests. A missing or unreadable photo gives an invalid colour whose channels read as
    // 0, so it does not pass for red, green or blue. The file lida.jpg is reused, hence the
    // picture is decoded before returning.
    QColor cor(int imovel, int numero)
    {
        const QString arquivo = foto_ArquivoSalvar(banco(), imovel, numero, saida.filePath(QStringLiteral("lida.jpg")));
        const QImage imagem(arquivo);
        return imagem.isNull() ? QColor() : imagem.pixelColor(imagem.width() / 2, imagem.height() / 2);
    }

    // The registry on the property's "Fotos" tab.
    void naAba(int codigo, const std::function<void(TFrm_Cad_Imoveis &, AbaFotosImovel &)> &cenario)
    {
        // The record is located first and the tab selected afterwards, so the tab is entered with
        // the wanted property already current. The scenario runs while the screen is open and must
        // not keep references to the form or the tab after it returns.
        usar([&](TFrm_Cad_Imoveis &t) {
            irPara(t, codigo);
            t.PageControl1->setCurrentWidget(t.PaginasRelacionadas.value(QStringLiteral("TSFotos")));
            cenario(t, *t.AbaFotos);
        });
    }

    // Leaves the screen on the search tab, so a caller that wants the photos has to select
    // "TSFotos" again. That also makes the next selection a real tab change. The ASSERT ends this
    // helper alone when the code is not found.
    static void irPara(TFrm_Cad_Imoveis &t, int codigo)
    {
        t.PageControl1->setCurrentWidget(t.TSConsulta);
        ASSERT_TRUE(t.DtSrc->dataSet()->locate(QStringLiteral("IM_CODIGO"), codigo));
    }

    // Slots are counted from 1 as the user sees them, while Quadros starts at 0, so slot 3 is
    // Quadros[2]. What the double click does depends on the tab: with delete or reorder switched
    // on it selects the photo, otherwise it opens the viewer.
    static void duploClique(AbaFotosImovel &aba, int slot)
    {
        QTest::mouseDClick(aba.Quadros[slot - 1].ImgFoto, Qt::LeftButton);
    }

    // Answers are queued with responder before the click that raises the question, because the
    // click returns only after the dialog has been answered.
    GravadorDialogos dialogos;
    GravadorAreaTrabalho desktop;
    // Source pictures and pictures read back from the store live in separate folders, so an export
    // can never overwrite a file that a window still has to import.
    QTemporaryDir origem;
    QTemporaryDir saida;
};

} // namespace teste_fotos_imovel

using namespace teste_fotos_imovel;

// ---------------------------------------------------------------- import window

TEST_F(FotosImovel, ImportaSoOSlotSeteComoFotoSeteEApagaASaida)
{
    TFrm_Fotos janela(nullptr, m.dm, 15, QStringLiteral("Rua 15"));
    // The spy has to be connected before the import, as it counts only the signals emitted from
    // then on.
    QSignalSpy importadas(&janela, &TFrm_Fotos::FotosImportadas);
    EXPECT_EQ(janela.LblCodigo->text(), QStringLiteral("0015"));
    EXPECT_FALSE(janela.BtnImportar->isEnabled());
    // The window is never shown in this test, so isVisible would be false for everything in it.
    // isVisibleTo tells whether the group would appear once its window did.
    EXPECT_FALSE(janela.GrpImportar->isVisibleTo(&janela));
    // Replaces the file dialog, which would otherwise wait for a user. The picture is created when
    // the slot's button asks for it.
    janela.EscolherArquivo = [&](const QString &) { return Foto(origem, QStringLiteral("sala.jpg"), Qt::blue); };
    // Index 6 is slot 7. It is the single slot filled, so the import shows that a photo takes the
    // number of its slot and not the next free number, which would be 1.
    janela.Slots[6].BtnFoto->click();
    janela.Slots[6].edt->setText(QStringLiteral("Sala"));
    EXPECT_TRUE(janela.BtnImportar->isEnabled());
    EXPECT_TRUE(janela.Slots[6].BtnLimpa->isEnabled());
    EXPECT_FALSE(janela.Slots[5].BtnLimpa->isEnabled());
    EXPECT_EQ(LerIniPersonalizado(QStringLiteral("CONFIGURACAO"), QStringLiteral("FOTOSIMPORTACAO"), QStringLiteral("Caminho")),
              origem.path())
        << "the picture dialog opens where the last picture came from";

    janela.BtnImportar->click();
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
    EXPECT_EQ(importadas.count(), 1);
    EXPECT_EQ(janela.result(), QDialog::Accepted);
    EXPECT_EQ(numeros(15), QList<int>{7});
    EXPECT_EQ(fotos_Listar(banco(), 15)->at(0).descricao, QStringLiteral("Sala"));
    EXPECT_TRUE(Parecida(cor(15, 7), Qt::blue));
    // The working file's name counts from 0 while photos count from 1, so photo 7 carries "(6)".
    // The code is padded to four digits. The next check uses this name to see that the import
    // removed the file.
    EXPECT_EQ(TFrm_Fotos::NomeSaida(15, 7), QStringLiteral("FOTO0015 (6).jpg"));
    EXPECT_FALSE(QFile::exists(janela.PastaFotos() + QStringLiteral("FOTO0015 (6).jpg")));
}

TEST_F(FotosImovel, CarregarVariasPrimeiraFotoECancelamento)
{
    TFrm_Fotos janela(nullptr, m.dm, 15, QStringLiteral("Rua 15"));
    QStringList cinco, tres;
    for (int i = 1; i <= 5; ++i)
        cinco << Foto(origem, QStringLiteral("a%1.jpg").arg(i), Qt::green);
    for (int i = 1; i <= 3; ++i)
        tres << Foto(origem, QStringLiteral("b%1.png").arg(i), Qt::yellow);
    QStringList escolha = cinco;
    // The lambda holds escolha by reference, so assigning another list to it changes what the next
    // click on the load button picks.
    janela.EscolherArquivos = [&](const QString &) { return escolha; };
    janela.BtnCarregar->click();
    escolha = tres;
    janela.BtnCarregar->click();
    QStringList caminhos;
    for (const auto &s : janela.Slots)
        caminhos << s.EdtFoto->text();
    // Loading several pictures starts again at slot 1 each time. The second load's three files
    // replace slots 1 to 3, slots 4 and 5 keep files from the first load, and slot 6 has never
    // been filled.
    EXPECT_EQ(caminhos.mid(0, 6), (QStringList{tres[0], tres[1], tres[2], cinco[3], cinco[4], QString()}));

    // Slot 5 put first over an empty slot 1: slot 5 is left empty.
    janela.Slots[0].BtnLimpa->click();
    janela.Slots[0].edt->setText(QStringLiteral("fica"));
    janela.Slots[4].BtnTroca->click();
    EXPECT_EQ(janela.Slots[0].EdtFoto->text(), cinco[4]);
    EXPECT_TRUE(janela.Slots[4].EdtFoto->text().isEmpty());
    EXPECT_EQ(janela.Slots[4].ImgFoto->text(), QStringLiteral("sem foto"));
    EXPECT_FALSE(janela.Slots[4].BtnTroca->isEnabled());
    EXPECT_EQ(janela.Slots[0].edt->text(), QStringLiteral("fica")) << "names do not move";

    // Cancel asks only while a slot is filled; Esc is the same button.
    janela.show();
    capturar(janela, "fotos_importacao");
    // The refusal is queued before Esc is pressed. After it the window must still be open with its
    // pictures, so that the second half can empty the slots and close without being asked.
    dialogos.responder(Dialogos::Nao);
    QTest::keyClick(&janela, Qt::Key_Escape);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Deseja realmente cancelar a importação das fotos selecionadas?"));
    EXPECT_TRUE(janela.isVisible());
    // Four slots are filled at this point, 1 to 4, and a slot's clear button is enabled only while
    // it holds a picture. With all of them empty the close button must not ask, which is why the
    // dialog count stays at 1 below.
    for (auto &s : janela.Slots)
        if (s.BtnLimpa->isEnabled())
            s.BtnLimpa->click();
    janela.BtnFechar->click();
    EXPECT_FALSE(janela.isVisible());
    EXPECT_EQ(dialogos.pedidos().size(), 1);
}

TEST_F(FotosImovel, FotoIlegivelNomeadaFotosExistentesPerguntadasEMarcaAusenteDitaUmaVez)
{
    guardar(15, {{2, Qt::red}});
    // The watermark is requested but no image for it is configured. With the options group hidden,
    // as the fixture leaves it, the box stays checked and the import has to report the missing
    // mark.
    configurar({{"CF_FOTOSMARCADAGUA", "S"}});
    struct Caso
    {
        int resposta;
        QList<int> esperadas;
    };
    // The refused round comes first because it must leave the database as it was: the accepted
    // round then starts from the same single red photo 2. Accepting gives 1, 2 and 3, where 2 is
    // still the old photo since its replacement cannot be read.
    for (const Caso &c : {Caso{Dialogos::Nao, {2}}, Caso{Dialogos::Sim, {1, 2, 3}}}) {
        TFrm_Fotos janela(nullptr, m.dm, 15, QStringLiteral("Rua 15"));
        EXPECT_TRUE(janela.CBMarcaDagua->isChecked()) << "the hidden group still drives the import";
        QStringList escolha{Foto(origem, QStringLiteral("1.jpg"), Qt::blue), Corrompida(origem, QStringLiteral("2.jpg")),
                            Foto(origem, QStringLiteral("3.jpg"), Qt::green)};
        janela.EscolherArquivos = [&](const QString &) { return escolha; };
        janela.BtnCarregar->click();
        // Loading the files comes before this, so that the first request recorded afterwards is
        // the import's own question. Accepting leads to a second dialog, the notice of what
        // failed, which needs its own answer queued.
        dialogos.limpar();
        dialogos.responder(c.resposta);
        if (c.resposta == Dialogos::Sim)
            dialogos.responder(Dialogos::Ok);
        janela.BtnImportar->click();
        // The question names just the numbers that would be overwritten. Slots 1 and 3 are new to
        // this property and are left out.
        EXPECT_EQ(dialogos.pedidos().at(0).texto,
                  QStringLiteral("As fotos 2 deste imóvel já existem e serão substituídas.\r\rDeseja continuar?"));
        EXPECT_EQ(numeros(15), c.esperadas);
        if (c.resposta == Dialogos::Nao) {
            EXPECT_EQ(dialogos.pedidos().size(), 1);
            EXPECT_TRUE(Parecida(cor(15, 2), Qt::red)) << "No stores nothing";
            continue;
        }
        ASSERT_EQ(dialogos.pedidos().size(), 2);
        const QString aviso = dialogos.ultimo().texto;
        EXPECT_TRUE(aviso.contains(QStringLiteral("Foto 2: "))) << qPrintable(aviso);
        EXPECT_FALSE(aviso.contains(QStringLiteral("Foto 1:")));
        // Two readable photos lack the mark in this import, yet the notice mentions it a single
        // time instead of once per photo.
        EXPECT_EQ(aviso.count(QStringLiteral("marca d'água")), 1) << qPrintable(aviso);
        EXPECT_TRUE(Parecida(cor(15, 2), Qt::red)) << "the unreadable slot left photo 2 alone";
        EXPECT_TRUE(Parecida(cor(15, 3), Qt::green));
    }
}

TEST_F(FotosImovel, OpcoesVisiveisSemMarcaDesligamAMarca)
{
    configurar({{"CF_FOTOSOPCOES", "S"}, {"CF_FOTOSMARCADAGUA", "S"}, {"CF_FOTOSREDIMENSIONAR", "S"}});
    TFrm_Fotos semMarca(nullptr, m.dm, 15, {});
    EXPECT_TRUE(semMarca.GrpImportar->isVisibleTo(&semMarca));
    EXPECT_FALSE(semMarca.CBMarcaDagua->isEnabled());
    // The setting asks for the mark, but with the options visible and no image configured the box
    // is both disabled and cleared. Resizing does not depend on the image and keeps its configured
    // value.
    EXPECT_FALSE(semMarca.CBMarcaDagua->isChecked());
    EXPECT_TRUE(semMarca.CBRedimensionar->isChecked());
    configurar({{"CF_IMAGEMMARCADAGUA", "marca.png"}});
    // A second window is needed because the first has already taken its options. This one finds an
    // image name and honours the same setting.
    TFrm_Fotos comMarca(nullptr, m.dm, 15, {});
    EXPECT_TRUE(comMarca.CBMarcaDagua->isEnabled());
    EXPECT_TRUE(comMarca.CBMarcaDagua->isChecked());

    // The job reads the settings when it is made.
    configurar({{"CF_FOTOSTIPOREDIMENSIONAR", "fixo"}, {"CF_FOTOSLARGURA", "640"}, {"CF_FOTOSALTURA", "480"},
                {"CF_FOTOSPOSITIONMARCA", "bot-direito"}});
    const TMarcaDAgua job(m.dm.cds_configuracoes);
    EXPECT_EQ(job.CaminhoMarca, QStringLiteral("marca.png"));
    EXPECT_EQ(job.PosicaoMarca, QStringLiteral("bot-direito"));
    EXPECT_EQ(job.TipoRedimensionar, QStringLiteral("fixo"));
    EXPECT_EQ(job.Largura, 640);
    EXPECT_EQ(job.Altura, 480);
}

TEST_F(FotosImovel, GiroPeloProcessandoEZoomDaFoto)
{
    TFrm_Fotos janela(nullptr, m.dm, 15, {});
    janela.show();
    janela.EscolherArquivo = [&](const QString &) { return Foto(origem, QStringLiteral("deitada.jpg"), Qt::blue, {40, 30}); };
    janela.Slots[2].BtnFoto->click();
    janela.Slots[2].BtnGirarAntiHorario->click();
    // Turned pictures are written to a file named after the slot, counted from 1, so index 2 gives
    // ImgFoto3. The chosen source file is not the one the slot refers to any more. A quarter turn
    // exchanges the sides: 40 by 30 becomes 30 by 40.
    const QString girada = janela.PastaGiradas() + QStringLiteral("ImgFoto3.jpg");
    EXPECT_EQ(janela.Slots[2].EdtFoto->text(), girada);
    EXPECT_EQ(QImage(girada).size(), QSize(30, 40));
    EXPECT_TRUE(girada.startsWith(PastaTemporaria())) << "the user's own folder, not the executable's";
    // Turning back works on the already turned file and writes to the same path, so the size
    // returns to 40 by 30 without a second file.
    janela.Slots[2].BtnGirarHorario->click();
    EXPECT_EQ(QImage(girada).size(), QSize(40, 30));
    // Put first, the turned picture is slot 1's; turning slot 3's next picture leaves it alone.
    janela.Slots[2].BtnTroca->click();
    EXPECT_EQ(janela.Slots[0].EdtFoto->text(), girada);
    janela.EscolherArquivo = [&](const QString &) { return Foto(origem, QStringLiteral("outra.jpg"), Qt::green, {20, 10}); };
    janela.Slots[2].BtnFoto->click();
    janela.Slots[2].BtnGirarHorario->click();
    // The plain name for slot 3 is now in use by slot 1, so this turn must pick another one.
    // Reusing it would silently replace slot 1's picture, which the size checks would show as 10
    // by 20 instead of 40 by 30.
    EXPECT_NE(janela.Slots[2].EdtFoto->text(), girada);
    EXPECT_EQ(QImage(janela.Slots[2].EdtFoto->text()).size(), QSize(10, 20));
    EXPECT_EQ(QImage(girada).size(), QSize(40, 30));

    bool viu = false;
    // The handler is set up before the click because the zoom window is modal: the click does not
    // return until that window has closed. The flag shows that the handler really ran.
    EsperaModal<TFrm_FotosZoom> zoom([&](TFrm_FotosZoom &z) {
        viu = true;
        EXPECT_EQ(z.windowTitle(), QStringLiteral("Velquora - Zoom de Fotos"));
        EXPECT_EQ(z.size(), QSize(612, 413));
        QTest::mouseClick(z.Imagem, Qt::LeftButton);
    });
    QTest::mouseClick(janela.Slots[2].ImgFoto, Qt::LeftButton);
    EXPECT_TRUE(viu);
    QTest::mouseClick(janela.Slots[3].ImgFoto, Qt::LeftButton);
    EXPECT_TRUE(zoom.executou());
}

// ---------------------------------------------------------------- the registry's tab

TEST_F(FotosImovel, AbaMostraDezDepoisTresECadaQuadroGuardaSeuNumero)
{
    // Just the name is set and no such file is made here; a configured name is enough to enable
    // the watermark button.
    configurar({{"CF_IMAGEMMARCADAGUA", "marca.png"}});
    for (int n = 1; n <= 10; ++n)
        guardar(15, {{n, Qt::gray}});
    // The numbers have gaps on purpose: slots 1, 2 and 3 show photos 1, 3 and 7. Any code that
    // took the slot for the photo number would touch the wrong photo in the steps below.
    guardar(16, {{1, Qt::red}, {3, Qt::green}, {7, Qt::blue}});
    naAba(15, [&](TFrm_Cad_Imoveis &t, AbaFotosImovel &aba) {
        EXPECT_EQ(aba.Quadros[9].foto, 10);
        EXPECT_EQ(aba.Quadros[9].edtFoto->text(), QStringLiteral("Foto 10"));
        EXPECT_TRUE(aba.BtnAplicarMarca->isEnabled());
        irPara(t, 16);
        t.PageControl1->setCurrentWidget(t.PaginasRelacionadas.value(QStringLiteral("TSFotos")));
        // Moving from ten photos to three checks that the frames are cleared as well as filled.
        // Slots past the last photo must hold number 0, the placeholder text and an empty
        // description, not the leftovers of property 15.
        QList<int> fotos;
        for (const auto &q : aba.Quadros)
            fotos << q.foto;
        EXPECT_EQ(fotos.mid(0, 4), (QList<int>{1, 3, 7, 0}));
        EXPECT_EQ(aba.Quadros[9].ImgFoto->text(), QStringLiteral("Sem Foto"));
        EXPECT_TRUE(aba.Quadros[9].edtFoto->text().isEmpty());
        EXPECT_TRUE(aba.BtnAplicarMarca->isEnabled());

        // The description of the slot showing photo 7 is photo 7's.
        aba.Quadros[2].edtFoto->setFocus();
        aba.Quadros[2].edtFoto->insert(QStringLiteral(" da suíte"));
        // Moving the focus away is what stores the description; there is no save button for it.
        // The listing is ordered by number, so index 2 is photo 7 and index 1 is photo 3.
        aba.Quadros[0].edtFoto->setFocus();
        EXPECT_EQ(fotos_Listar(banco(), 16)->at(2).descricao, QStringLiteral("Foto 7 da suíte"));
        EXPECT_EQ(fotos_Listar(banco(), 16)->at(1).descricao, QStringLiteral("Foto 3"));
        aba.Quadros[1].edtFoto->setFocus();
        EXPECT_TRUE(dialogos.pedidos().isEmpty()) << "leaving a box unchanged stores nothing";

        // One mode at a time; the swap takes the two highest selected.
        aba.cbFotosReordenar->click();
        // With reordering switched on, the click on delete is refused and its box stays unchecked.
        aba.cbFotoExcluir->click();
        EXPECT_FALSE(aba.cbFotoExcluir->isChecked());
        EXPECT_TRUE(aba.btnAplicar->isVisible());
        // Three photos are selected though a swap needs two. The two highest are taken, photos 3
        // and 7, so green and blue change places and red photo 1 stays. The numbers themselves do
        // not change, only the pictures behind them.
        for (int slot : {1, 2, 3})
            duploClique(aba, slot);
        EXPECT_TRUE(aba.Quadros[0].selecionado);
        capturarEmTelaPequena(t, "fotos_aba_selecao");
        aba.btnAplicar->click();
        EXPECT_FALSE(aba.cbFotosReordenar->isChecked());
        EXPECT_FALSE(aba.btnAplicar->isVisible());
        EXPECT_TRUE(Parecida(cor(16, 1), Qt::red));
        EXPECT_TRUE(Parecida(cor(16, 3), Qt::blue));
        EXPECT_TRUE(Parecida(cor(16, 7), Qt::green));

        // Deleting the slot that shows photo 7 deletes photo 7.
        aba.cbFotoExcluir->click();
        // After the swap slot 3 still shows number 7, now with the green picture. Deleting it
        // leaves 1 and 3 and empties the slot.
        duploClique(aba, 3);
        aba.btnAplicar->click();
        EXPECT_EQ(numeros(16), (QList<int>{1, 3}));
        EXPECT_EQ(aba.Quadros[2].foto, 0);
    });
}

TEST_F(FotosImovel, SituacaoNoSiteDepoisDeExcluir)
{
    struct Caso
    {
        int imovel;
        const char *antes;
        const char *depois;
    };
    // Deleting a photo sends situations P and E to A, while N stays N. The rows are updated before
    // the screen opens, so its dataset loads the intended starting values.
    const Caso casos[] = {{15, "P", "A"}, {16, "E", "A"}, {17, "N", "N"}};
    for (const Caso &c : casos) {
        m.executar(QStringLiteral("update IMOVEIS set IM_SITESITUACAO = '%1' where IM_CODIGO = %2")
                       .arg(QString::fromLatin1(c.antes))
                       .arg(c.imovel));
        // Two photos, so that one remains after the deletion and the case is not that of a
        // property left without photos.
        guardar(c.imovel, {{1, Qt::red}, {2, Qt::green}});
    }
    usar([&](TFrm_Cad_Imoveis &t) {
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.antes);
            irPara(t, c.imovel);
            t.PageControl1->setCurrentWidget(t.PaginasRelacionadas.value(QStringLiteral("TSFotos")));
            AbaFotosImovel &aba = *t.AbaFotos;
            // Each round relies on the previous apply having switched delete mode off; if the box
            // were still checked, this click would turn the mode off instead of on.
            aba.cbFotoExcluir->click();
            duploClique(aba, 2);
            aba.btnAplicar->click();
            EXPECT_EQ(numeros(c.imovel), QList<int>{1});
            EXPECT_EQ(ler(QStringLiteral("select IM_SITESITUACAO from IMOVEIS where IM_CODIGO = %1").arg(c.imovel)).toString(),
                      QString::fromLatin1(c.depois));
        }
    });
}

// A photo deleted while the property is browsing re-reads its row, so the
// next save finds it; while it is being edited the photos stay as they are.
TEST_F(FotosImovel, ExcluirFotoComOImovelEmEdicaoOuDepoisGravarOImovel)
{
    guardar(15, {{1, Qt::red}, {2, Qt::green}});
    naAba(15, [&](TFrm_Cad_Imoveis &t, AbaFotosImovel &aba) {
        ds::DataSet &d = *t.DtSrc->dataSet();
        aba.cbFotoExcluir->click();
        duploClique(aba, 2);
        aba.btnAplicar->click();
        EXPECT_EQ(numeros(15), QList<int>{1});
        // The dataset itself must show the new situation, not just the table. Otherwise the save
        // below would work from an outdated row.
        EXPECT_EQ(d.field(QStringLiteral("IM_SITESITUACAO")).asString(), "A");

        t.PageControl1->setCurrentWidget(t.TSCadastro);
        t.EdtEndereco->setFocus();
        t.EdtEndereco->selectAll();
        QTest::keyClicks(t.EdtEndereco, QStringLiteral("Rua Quinze, 150"));
        QTest::keyClick(&t, Qt::Key_F5);
        EXPECT_EQ(d.state(), ds::DataSetState::Browse) << dialogos.textos().join(u'|').toStdString();
        EXPECT_EQ(lerOutraEstacao(QStringLiteral("select IM_ENDERECO from IMOVEIS where IM_CODIGO = 15")).toString(), "Rua Quinze, 150");
        // The address was saved after the deletion changed the situation from P to A. Finding A
        // here shows that the save did not write the old value back.
        EXPECT_EQ(lerOutraEstacao(QStringLiteral("select IM_SITESITUACAO from IMOVEIS where IM_CODIGO = 15")).toString(), "A");

        // Typing pending: the photos are not touched.
        QTest::keyClicks(t.EdtEndereco, QStringLiteral("A"));
        // The typed letter puts the dataset in edit state. This is the condition under which
        // applying a deletion must be refused, so the test cannot go on without it.
        ASSERT_EQ(d.state(), ds::DataSetState::Edit);
        t.PageControl1->setCurrentWidget(t.PaginasRelacionadas.value(QStringLiteral("TSFotos")));
        dialogos.limpar();
        aba.cbFotoExcluir->click();
        duploClique(aba, 1);
        dialogos.responder(Dialogos::Ok);
        aba.btnAplicar->click();
        EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Grave ou cancele as alterações do imóvel antes de excluir ou reordenar fotos.")});
        // The refusal leaves everything in place: the photo, the edit state and the typed letter.
        EXPECT_EQ(numeros(15), QList<int>{1});
        EXPECT_EQ(d.state(), ds::DataSetState::Edit);
        EXPECT_EQ(d.field(QStringLiteral("IM_ENDERECO")).asString(), "Rua Quinze, 150A");
        t.BtnCancelar->click();
    });
}

TEST_F(FotosImovel, UsuarioDeConsultaNaoGravaFotos)
{
    // The right is set before the screen opens, as the tab arranges its controls by it.
    direitos.insert(QStringLiteral("US_CADIMOVEIS"), QStringLiteral("C"));
    guardar(15, {{1, Qt::red}, {2, Qt::green}});
    naAba(15, [&](TFrm_Cad_Imoveis &, AbaFotosImovel &aba) {
        // isHidden asks about the control's own state, so it does not pass merely because a parent
        // is out of view.
        for (QWidget *w : std::initializer_list<QWidget *>{aba.cbFotoExcluir, aba.cbFotosReordenar, aba.BtnImportar, aba.BtnAplicarMarca})
            EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
        EXPECT_TRUE(aba.Quadros[0].edtFoto->isReadOnly());
        // The controls are hidden, so the test sets the mode and the selection by hand and calls
        // the handlers directly. Each handler has to refuse by itself, without a dialog, and not
        // rely on its button being hidden.
        aba.cbFotoExcluir->setChecked(true);
        aba.Quadros[0].selecionado = true;
        aba.btnAplicarClick();
        aba.BtnImportarClick();
        aba.BtnAplicarMarcaClick();
        EXPECT_FALSE(aba.AlterarDescricaoFoto(15, 1, QStringLiteral("Nova")));
        EXPECT_EQ(numeros(15), (QList<int>{1, 2}));
        EXPECT_EQ(fotos_Listar(banco(), 15)->at(0).descricao, QStringLiteral("Foto 1"));
        EXPECT_TRUE(dialogos.pedidos().isEmpty());
        // Looking stays open to him.
        aba.BtnPastaFotos->click();
        EXPECT_EQ(desktop.abertos.size(), 1);
    });
}

TEST_F(FotosImovel, MarcaEmTodasMantemNumerosEAFotoQueFalhou)
{
    const QString marca = Foto(origem, QStringLiteral("marca.png"), Qt::red, {8, 8});
    // The path is known only at run time, so the dataset is edited directly here; configurar takes
    // literal strings.
    m.dm.cds_configuracoes.edit();
    m.dm.cds_configuracoes.field(QStringLiteral("CF_IMAGEMMARCADAGUA")).setValue(marca);
    m.dm.cds_configuracoes.field(QStringLiteral("CF_FOTOSPOSITIONMARCA")).setValue(QStringLiteral("top-esquerdo"));
    m.dm.cds_configuracoes.post();
    guardar(15, {{1, Qt::white}, {4, Qt::white}});
    // The unreadable photo sits between two good ones, so photo 4 being marked shows that a
    // failure at 2 does not stop the run.
    ASSERT_TRUE(foto_Incluir(banco(), 15, 2, Corrompida(origem, QStringLiteral("ruim.jpg")), QStringLiteral("Ruim")));
    const QByteArray ruim = LerArquivo(Corrompida(origem, QStringLiteral("ruim.jpg")));
    naAba(15, [&](TFrm_Cad_Imoveis &, AbaFotosImovel &aba) {
        ASSERT_TRUE(aba.BtnAplicarMarca->isEnabled());
        dialogos.responder(Dialogos::Nao);
        aba.BtnAplicarMarca->click();
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Tem certeza de que deseja aplicar marca da água em todas as fotos deste Imóvel?"));
        // Two answers are queued: one for the question and one for the notice that names the photo
        // that failed.
        dialogos.responder(Dialogos::Sim);
        dialogos.responder(Dialogos::Ok);
        aba.BtnAplicarMarca->click();
        EXPECT_TRUE(dialogos.ultimo().texto.contains(QStringLiteral("Foto 2: "))) << qPrintable(dialogos.ultimo().texto);
        EXPECT_FALSE(aba.PnlMarca->isVisible());
    });
    EXPECT_EQ(numeros(15), (QList<int>{1, 2, 4}));
    const auto lista = *fotos_Listar(banco(), 15);
    EXPECT_EQ(lista.at(2).descricao, QStringLiteral("Foto 4"));
    for (int n : {1, 4}) {
        const QImage marcada(foto_ArquivoSalvar(banco(), 15, n, saida.filePath(QStringLiteral("m%1.jpg").arg(n))));
        // The mark is 8 by 8 in the top left corner of a 40 by 30 photo. Pixel (2, 2) lies inside
        // it and must be red, while (30, 20) lies outside and must still be white.
        EXPECT_TRUE(Parecida(marcada.pixelColor(2, 2), Qt::red)) << n;
        EXPECT_TRUE(Parecida(marcada.pixelColor(30, 20), Qt::white)) << n;
    }
    // The bytes are compared, not the picture, because this file cannot be decoded. It must come
    // out exactly as it went in.
    EXPECT_EQ(LerArquivo(foto_ArquivoSalvar(banco(), 15, 2, saida.filePath(QStringLiteral("r.jpg")))), ruim) << "the failed one stays";
}

TEST_F(FotosImovel, ImportarPelaAbaVisualizadorPastaESaidaDaAba)
{
    guardar(15, {{1, Qt::red}, {3, Qt::green}, {7, Qt::blue}});
    naAba(15, [&](TFrm_Cad_Imoveis &t, AbaFotosImovel &aba) {
        QSignalSpy saiu(&aba, &AbaFotosImovel::TSFotosExit);
        EsperaModal<TFrm_Fotos> importacao([&](TFrm_Fotos &j) {
            EXPECT_EQ(j.windowTitle(), QStringLiteral("Velq - Importação de Fotos dos Imóveis"));
            EXPECT_EQ(j.LblTitulo->text(), QStringLiteral("Importação de Fotos do Imóvel"));
            j.EscolherArquivo = [&](const QString &) { return Foto(origem, QStringLiteral("nova.jpg"), Qt::yellow); };
            // Index 9 is slot 10, so the new photo gets number 10 although the property has just
            // three. On the tab it appears in the fourth frame, after 1, 3 and 7.
            j.Slots[9].BtnFoto->click();
            j.BtnImportar->click();
        });
        aba.BtnImportar->click();
        ASSERT_TRUE(importacao.executou());
        EXPECT_EQ(aba.Quadros[3].foto, 10) << "the tab reloaded";
        EXPECT_EQ(numeros(15), (QList<int>{1, 3, 7, 10}));

        // The slot showing photo 7 opens the viewer on photo 7.
        EsperaModal<TFrmFotos> visualizador([&](TFrmFotos &v) {
            EXPECT_EQ(v.LblCodigo->text(), QStringLiteral("15"));
            EXPECT_EQ(v.LblEndereco->text(), QStringLiteral("Rua 15"));
            EXPECT_TRUE(Parecida(v.Image1->imagem().pixelColor(5, 5), Qt::blue));
            EXPECT_EQ(v.lb[2]->text(), QStringLiteral("Foto 7"));
            QTest::keyClick(&v, Qt::Key_Escape);
        });
        // No mode is switched on, so the double click opens the viewer. Slot 3 shows photo 7, and
        // the viewer must start on that photo, not on photo 3. Esc inside the handler ends the
        // modal window.
        duploClique(aba, 3);
        EXPECT_TRUE(visualizador.executou());

        aba.BtnPastaFotos->click();
        ASSERT_EQ(desktop.abertos.size(), 1);
        EXPECT_EQ(QDir(desktop.abertos.at(0).toLocalFile()).absolutePath(), QDir(aba.PastaFotos()).absolutePath());
        // The folder holds one file for each photo of the property, the one just imported
        // included.
        EXPECT_EQ(QDir(aba.PastaFotos()).entryList(QDir::Files).size(), 4);

        t.PageControl1->setCurrentWidget(t.TSConsulta);
        EXPECT_EQ(saiu.count(), 1);
    });
}

// ---------------------------------------------------------------- viewer

TEST_F(FotosImovel, VisualizadorMiniaturasLegendasEFormatoGuardado)
{
    QTemporaryDir pasta;
    {
        TFrmFotos vazio(nullptr, pasta.path());
        vazio.show();
        // The viewer has twenty thumbnail places. With an empty folder they must be blank and the
        // large picture null.
        for (int i = 0; i < 20; ++i) {
            EXPECT_TRUE(vazio.ImgFoto[i]->pixmap().isNull());
            EXPECT_TRUE(vazio.lb[i]->text().isEmpty());
        }
        EXPECT_TRUE(vazio.Image1->imagem().isNull());
        vazio.close();
    }
    // File names carry a three-digit prefix that gives the order, as in 001Comodo1.jpg. With
    // 000Sala there are 26 files for twenty places, so the last place shows Comodo19. The red
    // channel is ten times the number, which identifies the photo shown.
    for (int n = 1; n <= 25; ++n)
        Foto(pasta, QStringLiteral("%1Comodo%2.jpg").arg(n, 3, 10, QLatin1Char('0')).arg(n), QColor(n * 10, 0, 0));
    Foto(pasta, QStringLiteral("000Sala.jpg"), Qt::green);
    EXPECT_EQ(TFrmFotos::Legenda(QStringLiteral("001Sala.jpg")), QStringLiteral("Sala"));

    TFrmFotos v(nullptr, pasta.path());
    v.show();
    EXPECT_EQ(v.lb[0]->text(), QStringLiteral("Sala"));
    EXPECT_EQ(v.lb[19]->text(), QStringLiteral("Comodo19"));
    EXPECT_FALSE(v.ImgFoto[19]->pixmap().isNull());
    EXPECT_TRUE(Parecida(v.Image1->imagem().pixelColor(1, 1), Qt::green)) << "no photo given: the first";
    {
        // A long caption keeps to two lines; the tooltip has it whole.
        QTemporaryDir outra;
        const QString longa = QStringLiteral("Sala de estar com varanda gourmet e churrasqueira integrada");
        Foto(outra, QStringLiteral("000") + longa + QStringLiteral(".jpg"), Qt::blue);
        TFrmFotos comLonga(nullptr, outra.path());
        comLonga.show();
        // Pending layout events are handled first, so that the heights and positions compared
        // below are the final ones.
        QCoreApplication::processEvents();
        EXPECT_EQ(comLonga.lb[0]->toolTip(), longa);
        EXPECT_LE(comLonga.lb[0]->height(), 2 * comLonga.lb[0]->fontMetrics().lineSpacing());
        EXPECT_EQ(comLonga.Image1->y(), v.Image1->y()) << "the picture stays where a short caption leaves it";
    }
    QTest::mouseClick(v.ImgFoto[19], Qt::LeftButton);
    // The last thumbnail is photo 19, whose red is 19 times 10, or 190.
    EXPECT_TRUE(Parecida(v.Image1->imagem().pixelColor(1, 1), QColor(190, 0, 0)));
    capturarEmTelaPequena(v, "fotos_visualizador");

    EXPECT_TRUE(v.Image1->Esticada);
    EXPECT_TRUE(v.Image1->Proporcional);
    // Turns stretching off and leaves the proportional option alone, so the picture is drawn at
    // its own 40 by 30.
    v.Mudaformatodevisualizacao1->trigger();
    EXPECT_EQ(v.Image1->AreaDesenho().size(), QSize(40, 30)) << "at its own size";
    QTest::mouseClick(v.Image1, Qt::LeftButton);
    EXPECT_FALSE(v.isVisible());
    EXPECT_EQ(LerIniSistema(QStringLiteral("FOTOGRANDE"), QStringLiteral("Strech")), QStringLiteral("N"));
    EXPECT_EQ(LerIniSistema(QStringLiteral("FOTOGRANDE"), QStringLiteral("Proportional")), QStringLiteral("S"));
    // A new viewer must start from the formats the previous one stored on closing. Esc stores them
    // just as the click on the picture does, which the last check confirms with the proportional
    // option.
    TFrmFotos seguinte(nullptr, pasta.path());
    EXPECT_FALSE(seguinte.Image1->Esticada);
    EXPECT_TRUE(seguinte.Image1->Proporcional);
    seguinte.AlteraformatodevisualizaoNormalouProporciona1->trigger();
    seguinte.show();
    QTest::keyClick(&seguinte, Qt::Key_Escape);
    EXPECT_EQ(LerIniSistema(QStringLiteral("FOTOGRANDE"), QStringLiteral("Proportional")), QStringLiteral("N"));
}
