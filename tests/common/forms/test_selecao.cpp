// The selection dialog, used with clicks and keys over files in a temporary
// installation folder.
#include "ArquivoTeste.h"
#include "GravadorDialogos.h"
#include "common/data/Selecao.h"
#include "common/forms/AmbienteCadastros.h"
#include "common/forms/USelecao.h"
#include "common/library/Instalacao.h"
#include "platform/ui/DbGrid.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace forms_selecao_teste {

// Points the installation at a fresh temporary folder for each test, so selection files from one
// test cannot reach another. Tests write a list with gravar, open the dialog with abrir, and read
// the file back after the dialog is freed.
class SelecaoDialogoTest : public ::testing::Test
{
protected:
    SelecaoDialogoTest() { Instalacao::DefinirPastaExecutavel(pasta.path()); }
    ~SelecaoDialogoTest() override
    {
        // This body runs before the members are destroyed, so the installation stops using the
        // folder before QTemporaryDir removes it. The shared environment is cleared too, because a
        // test may leave in it a callback that refers to its own locals.
        Instalacao::DefinirPastaExecutavel(QString());
        Ambiente() = {};
    }

    // Fills a selection file with the codes in the given order, naming each "ITEM n". The Selecao
    // object is gone when this returns, before a dialog opens the same file.
    void gravar(TipoSelecao tipo, const QList<int> &codigos)
    {
        Selecao s(tipo);
        s.Abrir();
        for (int c : codigos)
            s.Adicionar(c, QStringLiteral("ITEM %1").arg(c));
    }

    // Shows the dialog as its caller does and waits for its activation.
    std::unique_ptr<TFrm_Selecao> abrir(const QString &tabela)
    {
        auto d = std::make_unique<TFrm_Selecao>(nullptr);
        // The table name has to be set before the dialog is shown, since it decides which file and
        // captions are used.
        d->Tabela = tabela;
        d->show();
        QApplication::setActiveWindow(d.get());
        // Loading belongs to activation, so checks made before the window is active could see an
        // unfilled dialog.
        EXPECT_TRUE(QTest::qWaitForWindowActive(d.get()));
        return d;
    }

    QTemporaryDir pasta;
};

} // namespace forms_selecao_teste
using namespace forms_selecao_teste;

TEST_F(SelecaoDialogoTest, ArquivoAusenteMostraZeroRegistrosEFicaCriadoVazio)
{
    auto d = abrir(QStringLiteral("CLIENTES"));
    EXPECT_EQ(d->LblQtde->text(), QStringLiteral("0 registros"));
    // With an empty list there is nothing to remove or apply, so those three buttons are off,
    // while adding all remains possible.
    EXPECT_FALSE(d->BtnExcluir->isEnabled());
    EXPECT_FALSE(d->BtnExcluirTodas->isEnabled());
    EXPECT_FALSE(d->BtnOK->isEnabled());
    EXPECT_TRUE(d->BtnMarcarTodos->isEnabled());
    QTest::keyClick(d.get(), Qt::Key_Escape);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->Resultado(), TFrm_Selecao::Pedido::Nenhum);
    // The dialog is freed before the file is examined, because freeing it writes the list.
    d.reset();
    EXPECT_TRUE(QFile::exists(ArquivoSelecao(TipoSelecao::Clientes)));
    EXPECT_TRUE(CodigosSelecionados(TipoSelecao::Clientes).isEmpty());
}

TEST_F(SelecaoDialogoTest, DesmarcarItemETodosGravamOArquivo)
{
    gravar(TipoSelecao::Imoveis, {4, 9, 2});
    auto d = abrir(QStringLiteral("IMOVEIS"));
    EXPECT_EQ(d->LblQtde->text(), QStringLiteral("3 registros"));
    EXPECT_EQ(d->DBGrid1->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Imóvel"));
    EXPECT_EQ(d->DBGrid1->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Endereço"));
    // Codes are shown padded with zeros to five digits, so 4 appears as 00004. The first row is 4
    // and not 2, so the grid keeps the order of insertion.
    EXPECT_EQ(d->DBGrid1->model()->index(0, 0).data().toString(), QStringLiteral("00004"));

    // Selects row index 1, which is code 9 in the list 4, 9, 2. The click goes to the viewport
    // because visualRect gives viewport coordinates.
    QTest::mouseClick(d->DBGrid1->viewport(), Qt::LeftButton, {}, d->DBGrid1->visualRect(d->DBGrid1->model()->index(1, 1)).center());
    QTest::mouseClick(d->BtnExcluir, Qt::LeftButton);
    EXPECT_EQ(d->LblQtde->text(), QStringLiteral("2 registros"));
    d.reset();
    EXPECT_EQ(CodigosSelecionados(TipoSelecao::Imoveis), (QList<int>{4, 2})) << "freeing the dialog writes the file";

    d = abrir(QStringLiteral("IMOVEIS"));
    GravadorDialogos dialogos;
    // Replies are used in order: the first click on the clear button gets No and the second gets
    // Yes.
    dialogos.responder(Dialogos::Nao);
    dialogos.responder(Dialogos::Sim);
    QTest::mouseClick(d->BtnExcluirTodas, Qt::LeftButton);
    EXPECT_EQ(d->LblQtde->text(), QStringLiteral("2 registros")) << "No keeps the list";
    QTest::mouseClick(d->BtnExcluirTodas, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Confirma limpar toda a lista de seleções?"));
    EXPECT_EQ(dialogos.ultimo().tipo, Dialogos::Tipo::Confirmacao);
    EXPECT_EQ(d->LblQtde->text(), QStringLiteral("0 registros"));
    EXPECT_FALSE(d->BtnOK->isEnabled());
    // Cancelling only means that no request is returned. The cleared list is still written when
    // the dialog is freed, as the last check shows.
    QTest::mouseClick(d->BtnCancelar, Qt::LeftButton);
    EXPECT_EQ(d->Resultado(), TFrm_Selecao::Pedido::Nenhum);
    d.reset();
    EXPECT_TRUE(CodigosSelecionados(TipoSelecao::Imoveis).isEmpty());
}

TEST_F(SelecaoDialogoTest, AdicionarTodosEAplicarDevolvemOPedido)
{
    // One record is needed because the apply button is disabled for an empty list. It must also
    // survive the first case, since the second opens the same file.
    gravar(TipoSelecao::Locacoes, {1});
    const struct
    {
        // A pointer to member lets the table name a button before any dialog exists; it is bound
        // to the new dialog in each round.
        QPushButton *TFrm_Selecao::*botao;
        TFrm_Selecao::Pedido pedido;
    } casos[] = {
        {&TFrm_Selecao::BtnMarcarTodos, TFrm_Selecao::Pedido::AdicionarTodos},
        {&TFrm_Selecao::BtnOK, TFrm_Selecao::Pedido::Aplicar},
    };
    for (const auto &c : casos) {
        auto d = abrir(QStringLiteral("LOCACOES"));
        QTest::mouseClick((*d).*(c.botao), Qt::LeftButton);
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(d->Resultado(), c.pedido);
    }
}

TEST_F(SelecaoDialogoTest, LegendasDosQuatroModos)
{
    QString outrosRamos = QStringLiteral("N");
    // The flag is captured by reference, so changing it in the loop affects the next dialog
    // without installing the callback again.
    Ambiente().Configuracao = [&outrosRamos](const QString &coluna) {
        if (coluna == QLatin1String("CF_OUTROSRAMOS"))
            return outrosRamos;
        // Any column other than the flag and the singular name gets the plural, so headings read
        // "Box" and titles "Boxes".
        return coluna == QLatin1String("CF_OUTROSRAMOS_NOME") ? QStringLiteral("Box") : QStringLiteral("Boxes");
    };
    // The alternative wording applies to IMOVEIS alone: CLIENTES and LOCACOES keep their captions
    // with the flag at "S". An unknown table name is treated as LOCACOES. The file name does not
    // depend on the flag.
    const struct
    {
        const char *tabela;
        const char *outros;
        const char *janela, *titulo, *coluna, *arquivo;
    } casos[] = {
        {"IMOVEIS", "N", "Velquora - Imóveis Selecionados", "Imóveis Selecionados", "Imóvel", "SelecaoImoveis.xml"},
        {"IMOVEIS", "S", "Velquora - Boxes Selecionados", "Boxes Selecionados", "Box", "SelecaoImoveis.xml"},
        {"CLIENTES", "S", "Velquora - Clientes Selecionados", "Clientes Selecionados", "Cliente", "SelecaoClientes.xml"},
        {"LOCACOES", "S", "Velquora - Locações Selecionadas", "Locações Selecionadas", "Locação", "SelecaoLocacoes.xml"},
        {"QUALQUER", "N", "Velquora - Locações Selecionadas", "Locações Selecionadas", "Locação", "SelecaoLocacoes.xml"},
    };
    for (const auto &c : casos) {
        // Set before opening, because the captions are already expected to be in place when abrir
        // returns.
        outrosRamos = QString::fromLatin1(c.outros);
        auto d = abrir(QString::fromLatin1(c.tabela));
        EXPECT_EQ(d->windowTitle(), QString::fromUtf8(c.janela));
        EXPECT_EQ(d->LblTitulo->text(), QString::fromUtf8(c.titulo));
        EXPECT_EQ(d->DBGrid1->model()->headerData(0, Qt::Horizontal).toString(), QString::fromUtf8(c.coluna));
        EXPECT_TRUE(QFile::exists(pasta.filePath(QString::fromLatin1(c.arquivo)))) << c.tabela;
    }
}

TEST_F(SelecaoDialogoTest, ArquivoDanificadoAvisaUmaVezENaoEReescrito)
{
    const QString arquivo = ArquivoSelecao(TipoSelecao::Clientes);
    // The elements are never closed, so the file exists but cannot be parsed as XML.
    GravarArquivo(arquivo, "<DATAPACKET><ROWDATA>");
    GravadorDialogos dialogos;
    // Queued before opening, because the warning appears while abrir is still running.
    dialogos.responder(Dialogos::Ok);
    auto d = abrir(QStringLiteral("CLIENTES"));
    ASSERT_EQ(dialogos.pedidos().size(), 1);
    EXPECT_TRUE(dialogos.ultimo().texto.contains(QStringLiteral("danificado"))) << dialogos.ultimo().texto.toStdString();
    EXPECT_EQ(dialogos.ultimo().tipo, Dialogos::Tipo::Erro);
    EXPECT_EQ(d->LblQtde->text(), QStringLiteral("0 registros"));
    EXPECT_FALSE(d->BtnOK->isEnabled());
    // Hiding, showing and activating again repeats the activation that loaded the file. The count
    // must stay at 1, so the warning is not given a second time.
    d->hide();
    QApplication::setActiveWindow(d.get());
    d->show();
    QApplication::setActiveWindow(d.get());
    EXPECT_EQ(dialogos.pedidos().size(), 1);
    // Freeing normally writes the list, which here is empty. The bytes must be unchanged, so a
    // damaged file is not replaced by an empty selection.
    d.reset();
    EXPECT_EQ(LerArquivo(arquivo), QByteArray("<DATAPACKET><ROWDATA>"));
}
