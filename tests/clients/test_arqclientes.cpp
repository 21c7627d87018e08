// The archived clients' window on a real database: the quick search, restore,
// deletion for good, consult-only mode, the lists of the current client and
// the tutorial button.
#include "ArquivoTeste.h"
#include "DataModuloTeste.h"
#include "GravadorAreaTrabalho.h"
#include "GravadorDialogos.h"
#include "clients/FichaCliente.h"
#include "clients/UArq_Clientes.h"
#include "common/forms/AmbienteCadastros.h"
#include "common/library/ArquivosIni.h"
#include "common/library/DireitosUsuario.h"
#include "platform/filestore/ArmazemArquivos.h"
#include "platform/filestore/ConexoesArmazem.h"
#include "platform/ui/DbGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace arqclientes_teste {

// Every test works on the same small set of clients: 5, 7, 8 and 123 are archived, while 9 is
// active and 10 has no mark, so those two must stay out of the list. A test adjusts the rows and
// the user's right, opens the window with abrir(), acts on it by keys, clicks and tab changes, and
// then compares the shared cds_arqclientes dataset with what the database holds. Dialog answers
// are queued beforehand in a recorder. The window may destroy itself when closed, so it is held by
// a QPointer that turns null by itself.
class ArqClientesTest : public ::testing::Test
{
protected:
    ArqClientesTest()
    {
        // The rows are chosen to collide: 9 has the same CPF as 123, and 9 and 10 both answer to
        // "jose". Client 5 has a representative pointing to it, which blocks its deletion. 123 and
        // 7 each own a property, so the lists can be seen to change with the client.
        const char *comandos[] = {
            "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_CPF, CL_EXCLUIDO) values (123, 'José da Silva', '52998224725', 'S')",
            "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_CNPJ, CL_EXCLUIDO) values (5, 'D''Ávila Ltda', '11222333000181', 'S')",
            "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_EXCLUIDO) values (7, '100% Verde', 'S')",
            "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_EXCLUIDO) values (8, 'Imóveis Oito', 'S')",
            "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_CPF, CL_EXCLUIDO) values (9, 'José Ativo', '52998224725', 'N')",
            "insert into CLIENTES (CL_CODIGO, CL_NOME) values (10, 'Jose sem marca')",
            "insert into CLIRESP (CR_CODIGO, CR_CLIENTE, CR_RESPONSAVEL) values (1, 5, 'Sócio')",
            "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_TIPO) values (40, 'Rua A, 1', 123, 'AP')",
            "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_TIPO) values (41, 'Rua B, 2', 7, 'CR')",
            "insert into CLIEMAIL (CE_CLIENTE, CE_DATA, CE_TIPO, CE_REFERENCIA, CE_EMAIL) "
            "values (123, '2024-03-05', 'RECIBO', '03/24', 'jose@x.com')",
        };
        for (const char *sql : comandos)
            m.executar(QString::fromUtf8(sql));
        // Answers for the archive right alone and gives an empty text for other columns. It reads
        // direito at each call, so a test can change it until the window asks.
        DireitosUsuario::DefinirFonte([this](const QString &coluna) {
            return coluna == QLatin1String("US_OPARQMORTO") ? direito : QString();
        });
    }
    ~ArqClientesTest() override
    {
        // The window goes first because it uses the data module in m; deleting a null pointer is
        // harmless if it has already closed itself. The rights source captures this and must not
        // outlive the fixture.
        delete janela.data();
        DireitosUsuario::DefinirFonte({});
        Ambiente() = {};
    }

    TFrm_Arq_Clientes &abrir()
    {
        // The test keeps no ownership through a smart pointer: the window goes by closing, by an
        // explicit delete or in the destructor.
        janela = new TFrm_Arq_Clientes(m.dm);
        janela->show();
        QApplication::processEvents();
        return *janela;
    }

    // Codes in the list as it stands, sorted so that the tests do not depend on the order on
    // screen. An inactive dataset gives an empty list.
    QList<int> codigos()
    {
        QList<int> lista;
        ds::ClientDataSet &d = m.dm.cds_arqclientes;
        if (!d.isActive())
            return lista;
        // Walking the dataset moves the cursor that the window shares, so the position is saved
        // here and restored after the loop.
        const ds::Bookmark atual = d.bookmark();
        for (d.first(); !d.eof(); d.next())
            lista << d.field(QStringLiteral("CL_CODIGO")).asInteger();
        d.gotoBookmark(atual);
        std::sort(lista.begin(), lista.end());
        return lista;
    }

    // The user picks the client's row in the list.
    void escolher(int codigo)
    {
        // Finds the client's position by walking the dataset, then selects that row in the grid as
        // a click would. The row number is right because the grid lists the dataset's records in
        // the same order.
        ds::ClientDataSet &d = m.dm.cds_arqclientes;
        int linha = 0;
        for (d.first(); !d.eof() && d.field(QStringLiteral("CL_CODIGO")).asInteger() != codigo; d.next())
            ++linha;
        // Stops before selecting a row past the end when the client is not in the list.
        ASSERT_FALSE(d.eof()) << codigo;
        QApplication::processEvents();
        janela->DBGridLista->setCurrentIndex(janela->DBGridLista->model()->index(linha, 1));
        // Confirms that the grid's selection took the dataset's cursor with it, which the rest of
        // each test relies on.
        ASSERT_EQ(d.field(QStringLiteral("CL_CODIGO")).asInteger(), codigo);
    }

    void pesquisar(const QString &texto)
    {
        janela->EdtPesquisa->setText(texto);
        QTest::keyClick(janela->EdtPesquisa, Qt::Key_Return);
    }

    // Declared first and so destroyed last of these members, after the window and the recorder.
    DataModuloTeste m;
    GravadorDialogos dialogos;
    QPointer<TFrm_Arq_Clientes> janela;
    // S gives full rights and C allows consulting only. Set it before abrir().
    QString direito = QStringLiteral("S");
};

} // namespace arqclientes_teste
using namespace arqclientes_teste;

// One search box serves for code, CPF, CNPJ and name; the table shows which one each text leads
// to. Afterwards come the fallback search and the two ways of removing the filter.
TEST_F(ArqClientesTest, PesquisaRapida)
{
    TFrm_Arq_Clientes &j = abrir();
    EXPECT_EQ(j.windowTitle(), QStringLiteral("CLIENTES - Arquivo Morto"));
    EXPECT_EQ(codigos(), (QList<int>{5, 7, 8, 123}));
    EXPECT_EQ(j.StsBr1->text(), QStringLiteral("Total de 4 registros."));
    struct Caso
    {
        const char *texto;
        QList<int> esperados;
        const char *rotulo;
    };
    // 52998224725 is a valid CPF; ending in 24 its check digits fail and it is searched as a name,
    // as is the punctuated form. 01234567890 has valid CPF digits too but is taken as a code:
    // 1234567890 fits in a 32-bit integer, while 52998224725 does not. The % must match itself and
    // find just "100% Verde", not act as a wildcard.
    const Caso casos[] = {
        {"123", {123}, "Código igual a 123"},
        {"52998224725", {123}, "CPF igual a 52998224725"},
        {"52998224724", {}, "Nome Contém 52998224724"},
        {"529.982.247-25", {}, "Nome Contém 529.982.247-25"},
        {"01234567890", {}, "Código igual a 01234567890"},
        {"11222333000181", {5}, "CNPJ igual a 11222333000181"},
        {"jose", {123}, "Nome Contém jose"},
        {"D'Ávila", {5}, "Nome Contém D'Ávila"},
        {"%", {7}, "Nome Contém %"},
        {"imoveis", {8}, "Nome Contém imoveis"},
    };
    for (const Caso &c : casos) {
        // Each search replaces the one before. If the filters added up, the rows after an empty
        // result would find nothing.
        pesquisar(QString::fromUtf8(c.texto));
        EXPECT_EQ(codigos(), c.esperados) << c.texto;
        EXPECT_EQ(j.lblFiltro->text(), QString::fromUtf8(c.rotulo)) << c.texto;
        EXPECT_TRUE(j.pnFiltro->isVisible()) << c.texto;
        EXPECT_EQ(j.StsBr1->text(), QStringLiteral("Total de %1 registros.").arg(c.esperados.size())) << c.texto;
        // The text stays selected, so the next search can be typed straight over it.
        EXPECT_EQ(j.EdtPesquisa->selectedText(), QString::fromUtf8(c.texto));
    }
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
    EXPECT_FALSE(j.pnBuscandoRegistros->isVisible());

    // A name the collation's character set cannot hold makes the engine
    // refuse the accent-blind search: it is run again with CONTAINING.
    m.executar(QStringLiteral("update CLIENTES set CL_NOME = '€uro Imóveis' where CL_CODIGO = 8"));
    pesquisar(QStringLiteral("€uro"));
    // The result is checked along with the absence of dialogs: the refused first attempt must not
    // show to the user.
    EXPECT_EQ(codigos(), QList<int>{8});
    EXPECT_EQ(j.lblFiltro->text(), QStringLiteral("Nome Contém €uro"));
    EXPECT_TRUE(dialogos.pedidos().isEmpty());

    // Empty: the filter goes and every archived client is back.
    pesquisar(QStringLiteral("  "));
    EXPECT_EQ(codigos(), (QList<int>{5, 7, 8, 123}));
    EXPECT_FALSE(j.pnFiltro->isVisible());
    // "Retira Filtro" as well.
    pesquisar(QStringLiteral("123"));
    QTest::mouseClick(j.btnRemover, Qt::LeftButton);
    EXPECT_EQ(codigos(), (QList<int>{5, 7, 8, 123}));
    // Besides removing the filter, the button clears the box, which an empty search has no need to
    // do.
    EXPECT_TRUE(j.EdtPesquisa->text().isEmpty());
}

// Starts with a single archived client, so restoring it also tests what the window does when its
// list becomes empty.
TEST_F(ArqClientesTest, RestaurarAteEsvaziar)
{
    m.executar(QStringLiteral("update CLIENTES set CL_EXCLUIDO = 'N' where CL_CODIGO in (5, 7, 8)"));
    TFrm_Arq_Clientes &j = abrir();
    ASSERT_EQ(codigos(), QList<int>{123});
    EXPECT_TRUE(j.BtnRestaurar->isEnabled());

    dialogos.responder(Dialogos::Nao);
    QTest::mouseClick(j.BtnRestaurar, Qt::LeftButton);
    // Read from the database, since the list alone would not show a change written in spite of the
    // No.
    EXPECT_EQ(m.ler(QStringLiteral("select CL_EXCLUIDO from CLIENTES where CL_CODIGO = 123")).toString(), QStringLiteral("S"));

    // Yes to the question, then Ok to the message of success.
    dialogos.responder(Dialogos::Sim);
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(j.BtnRestaurar, Qt::LeftButton);
    // The question appears twice because the recorder still has the refused attempt from above.
    EXPECT_EQ(dialogos.textos(), (QStringList{"Deseja realmente restaurar este registro?", "Deseja realmente restaurar este registro?",
                                              "Cliente restaurado com sucesso."}));
    EXPECT_EQ(m.ler(QStringLiteral("select CL_EXCLUIDO from CLIENTES where CL_CODIGO = 123")).toString(), QStringLiteral("N"));
    EXPECT_TRUE(codigos().isEmpty());
    // With no current client there is nothing to restore or delete, so both buttons must be off.
    EXPECT_FALSE(j.BtnRestaurar->isEnabled());
    EXPECT_FALSE(j.BtnExcluir->isEnabled());
}

// Deletes one client that the database protects and one that is free, and follows their attached
// files. Files may go only if the client's row really went.
TEST_F(ArqClientesTest, ExcluirDefinitivamente)
{
    // Attached files of two clients; those of the one deleted go with him.
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("escritura.pdf"));
    GravarArquivo(arquivo, "pdf");
    const QString anexos = m.dm.Servidor + u':' + m.dm.CaminhoArquivos;
    // The same two numbers for both clients, so that a deletion by number alone, without the
    // client, would be noticed.
    for (int cliente : {5, 8})
        for (int numero : {1, 2})
            ASSERT_TRUE(arquivo_Incluir(anexos, cliente, numero, QStringLiteral("C"), arquivo)) << qPrintable(armazem::UltimoErro());
    // Same code 8 and number 1 but of kind I, not C. It must survive the deletion of client 8.
    ASSERT_TRUE(arquivo_Incluir(anexos, 8, 1, QStringLiteral("I"), arquivo));
    TFrm_Arq_Clientes &j = abrir();
    // A client whose representative still refers to it: the database refuses.
    escolher(5);
    // Yes to the deletion, then Ok to the database's error. The key does the same as the button
    // used further down.
    dialogos.responder(Dialogos::Sim);
    dialogos.responder(Dialogos::Ok);
    QTest::keyClick(&j, Qt::Key_F9);
    ASSERT_EQ(dialogos.pedidos().size(), 2);
    EXPECT_EQ(dialogos.pedidos().first().texto, QStringLiteral("Deseja excluir definitivamente este registro?"));
    // Just the start is compared: after it comes the engine's own message.
    EXPECT_TRUE(dialogos.ultimo().texto.startsWith(QStringLiteral("Falha ao executar SQL:\nDELETE FROM CLIENTES WHERE CL_CODIGO")));
    EXPECT_TRUE(dialogos.ultimo().texto.contains(QStringLiteral("Erro original:")));
    EXPECT_EQ(codigos(), (QList<int>{5, 7, 8, 123}));

    // No keeps it; Yes deletes a free one.
    escolher(8);
    dialogos.responder(Dialogos::Nao);
    QTest::mouseClick(j.BtnExcluir, Qt::LeftButton);
    EXPECT_EQ(codigos(), (QList<int>{5, 7, 8, 123}));
    // One answer is enough this time, as a deletion that works ends without a message.
    dialogos.responder(Dialogos::Sim);
    QTest::mouseClick(j.BtnExcluir, Qt::LeftButton);
    EXPECT_EQ(codigos(), (QList<int>{5, 7, 123}));
    // The value is invalid when the query finds no row, so this proves the client is gone from the
    // table and not merely from the list.
    EXPECT_FALSE(m.ler(QStringLiteral("select CL_CODIGO from CLIENTES where CL_CODIGO = 8")).isValid());
    // An empty path means that there was nothing to save under that number.
    EXPECT_TRUE(arquivo_Salvar(anexos, 8, 1, QStringLiteral("C"), pasta.filePath(QStringLiteral("8"))).isEmpty());
    EXPECT_TRUE(arquivo_Salvar(anexos, 8, 2, QStringLiteral("C"), pasta.filePath(QStringLiteral("8"))).isEmpty());
    EXPECT_FALSE(arquivo_Salvar(anexos, 8, 1, QStringLiteral("I"), pasta.filePath(QStringLiteral("8"))).isEmpty()) << "another kind stays";
    EXPECT_FALSE(arquivo_Salvar(anexos, 5, 2, QStringLiteral("C"), pasta.filePath(QStringLiteral("5"))).isEmpty())
        << "a refused deletion keeps the files";
}

// With the right C the window lists the clients but changes nothing, by button, key or dataset.
TEST_F(ArqClientesTest, SomenteConsulta)
{
    // Set before the window is opened, which is when the buttons are hidden.
    direito = QStringLiteral("C");
    TFrm_Arq_Clientes &j = abrir();
    EXPECT_TRUE(j.BtnRestaurar->isHidden());
    EXPECT_TRUE(j.BtnExcluir->isHidden());
    EXPECT_TRUE(m.dm.cds_arqclientes.readOnly());
    // The key must be ignored on its own account: hiding the button does not by itself stop a
    // shortcut.
    QTest::keyClick(&j, Qt::Key_F9);
    EXPECT_EQ(codigos(), (QList<int>{5, 7, 8, 123}));
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
    // The escape key closes the window.
    QTest::keyClick(&j, Qt::Key_Escape);
    // A window closed this way is destroyed by a deferred delete, which has to be delivered
    // explicitly here because the test is not running an event loop.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(janela.isNull());
    EXPECT_FALSE(m.dm.cds_arqclientes.readOnly()) << "the data module's chain is given back writable";
}

// The properties and e-mails belong to the current client and are read when their tab is shown.
// The test changes client, then changes the data, and expects the lists to keep up both times.
TEST_F(ArqClientesTest, ListasDoCliente)
{
    TFrm_Arq_Clientes &j = abrir();
    // Gathers one field from each record in the dataset's own order. It leaves the cursor at the
    // end, which does no harm to the checks here.
    const auto linhas = [](ds::ClientDataSet &d, const char *campo) {
        QStringList r;
        for (d.first(); !d.eof(); d.next())
            r << d.field(QString::fromLatin1(campo)).asString();
        return r;
    };
    escolher(123);
    j.PageControl1->setCurrentWidget(j.TSImoveis);
    EXPECT_EQ(linhas(*j.cds_imoveiscliente, "IM_ENDERECO"), QStringList{"Rua A, 1"});
    j.PageControl1->setCurrentWidget(j.TSEmails);
    EXPECT_EQ(linhas(*j.cds_emailscliente, "CE_EMAIL"), QStringList{"jose@x.com"});

    // Another client: the lists follow it.
    escolher(7);
    j.PageControl1->setCurrentWidget(j.TSImoveis);
    EXPECT_EQ(linhas(*j.cds_imoveiscliente, "IM_ENDERECO"), QStringList{"Rua B, 2"});
    j.PageControl1->setCurrentWidget(j.TSEmails);
    // Client 7 has no e-mail yet, so a leftover from client 123 would show up here.
    EXPECT_TRUE(linhas(*j.cds_emailscliente, "CE_EMAIL").isEmpty());

    // The same client again: the list is read anew.
    m.executar(QStringLiteral("insert into CLIEMAIL (CE_CLIENTE, CE_EMAIL) values (7, 'verde@x.com')"));
    // Moving to the other tab and back is what makes the e-mails be read again, although the
    // client is the same.
    j.PageControl1->setCurrentWidget(j.TSImoveis);
    j.PageControl1->setCurrentWidget(j.TSEmails);
    EXPECT_EQ(linhas(*j.cds_emailscliente, "CE_EMAIL"), QStringList{"verde@x.com"});
    auto *grade = j.TSEmails->findChild<ds::DbGrid *>();
    QStringList visiveis;
    // fieldAt() gives null past the last column, which ends the loop. The linking column
    // CE_CLIENTE must be among the hidden ones.
    for (int i = 0; grade->fieldAt(i); ++i)
        if (!grade->isColumnHidden(i))
            visiveis << grade->fieldAt(i)->name();
    EXPECT_EQ(visiveis, (QStringList{"CE_DATA", "CE_TIPO", "CE_REFERENCIA", "CE_EMAIL"}));
}

// The button depends on an address in the system's settings: hidden without one, and opening
// exactly that address once it is there.
TEST_F(ArqClientesTest, VerTutorial)
{
    {
        TFrm_Arq_Clientes &j = abrir();
        EXPECT_TRUE(j.BtnTutorial->isHidden());
        // The first window is closed before the address is stored; a new one is opened to pick it
        // up.
        delete janela.data();
    }
    QString ignorado;
    const QString endereco = QStringLiteral("https://www.velquora.com.br/tutoriais/arquivo-morto-clientes");
    // Used here to write; the last argument is required by the call but its value is not looked
    // at.
    LerGravarIniSistema(QStringLiteral("GRAVA"), QStringLiteral("CONFIG"), QStringLiteral("TUTORIAL_Frm_Arq_Clientes"), endereco,
                        ignorado);
    // Records the addresses handed to the desktop, so the click can be checked without a browser.
    GravadorAreaTrabalho area;
    TFrm_Arq_Clientes &j = abrir();
    ASSERT_FALSE(j.BtnTutorial->isHidden());
    QTest::mouseClick(j.BtnTutorial, Qt::LeftButton);
    EXPECT_EQ(area.abertos, QList<QUrl>{QUrl(endereco)});
}

// "Cadastro" shows the archived client in the registry's layout; a
// consult-only user can change nothing in it.
TEST_F(ArqClientesTest, CadastroMostraOClienteSomenteConsulta)
{
    // The city and the bank are rows of their own: the record holds codes 1 and 341, and the
    // screen has to find the names.
    m.executar(QStringLiteral("insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (1, 'Curitiba', 'PR')"));
    m.executar(QStringLiteral("insert into BANCOS (BN_CODIGO, BN_DESCRICAO) values (341, 'Banco Itaú')"));
    // The type J is what changes the name's label to "Razão Social" and shows the CNPJ field.
    m.executar(QStringLiteral("update CLIENTES set CL_CIDADERES = 1, CL_LOCATARIO = 'S', CL_TIPOPESSOA = 'J', CL_BANCO = 341 where CL_CODIGO = 5"));
    direito = QStringLiteral("C");
    TFrm_Arq_Clientes &j = abrir();
    escolher(5);
    j.PageControl1->setCurrentWidget(j.TSCadastro);
    ASSERT_EQ(j.PageControl1->currentWidget(), j.TSCadastro);
    FichaCliente &f = *j.Ficha;
    EXPECT_EQ(f.EdtNome->text(), QStringLiteral("D'Ávila Ltda"));
    // The code is shown padded to five digits: 5 becomes 00005.
    EXPECT_EQ(f.DBTCodigo->text(), QStringLiteral("00005"));
    EXPECT_EQ(f.EdtCidadeResNome->text(), QStringLiteral("Curitiba"));
    EXPECT_EQ(f.LblNome->text(), QStringLiteral("Razão Social"));
    EXPECT_FALSE(f.EdtCNPJ->isHidden());
    EXPECT_TRUE(f.findChild<QCheckBox *>(QStringLiteral("CBLOCATARIO"))->isChecked());
    EXPECT_EQ(f.GBFones, nullptr) << "no phones in the archive";
    EXPECT_EQ(j.EdtBancoNome->text(), QStringLiteral("Banco Itaú"));
    EXPECT_EQ(f.PageControl2->tabText(f.PageControl2->indexOf(f.TSConjuge)), QStringLiteral("Conjuge/Filiação"));

    // Gives the field the focus and types into it, so what is tested is its refusal of the keys
    // and not just a flag.
    f.EdtNome->setFocus();
    QTest::keyClicks(f.EdtNome, QStringLiteral("xyz"));
    EXPECT_EQ(f.EdtNome->text(), QStringLiteral("D'Ávila Ltda"));
    EXPECT_FALSE(f.findChild<QCheckBox *>(QStringLiteral("CBLOCATARIO"))->isEnabled());
    EXPECT_TRUE(f.BtnCadCidades->isHidden());
    // The attempts above must not even have put the dataset into edit.
    EXPECT_EQ(m.dm.cds_arqclientes.state(), ds::DataSetState::Browse);

    // Its representatives on their sub-tab.
    f.PageControl2->setCurrentWidget(f.TSResponsaveis);
    // The representatives' dataset has to be open by the time their sub-tab is shown.
    ASSERT_TRUE(m.dm.cds_cliresp.isActive());
    EXPECT_EQ(m.dm.cds_cliresp.recordCount(), 1);
    EXPECT_EQ(m.dm.cds_cliresp.field(QStringLiteral("CR_RESPONSAVEL")).asString(), QStringLiteral("Sócio"));
}

// A user with full rights types into the record; leaving it (the next row,
// "Consulta", closing) writes the change to the database.
TEST_F(ArqClientesTest, AlteracaoGravadaAoSairDoRegistro)
{
    // Moves from the current grid row to the next. Events are processed first so that the grid's
    // index is up to date; client 5 must not be on the last row.
    const auto proximaLinha = [this] {
        QApplication::processEvents();
        const QModelIndex atual = janela->DBGridLista->currentIndex();
        janela->DBGridLista->setCurrentIndex(janela->DBGridLista->model()->index(atual.row() + 1, 1));
    };
    const struct
    {
        const char *saida;
        // Each way out is kept as a function, so the same edit and the same checks run for all
        // three.
        std::function<void()> sair;
    } casos[] = {
        {"próxima linha", proximaLinha},
        {"Consulta", [this] { janela->PageControl1->setCurrentWidget(janela->TSConsulta); }},
        {"fechar", [this] {
             // Closing only schedules the window's destruction; sending the deferred delete
             // completes it before the database is read.
             QTest::keyClick(janela, Qt::Key_Escape);
             QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
         }},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.saida);
        // Puts the record back as it was, since the previous pass saved its changes. Without this
        // the second pass would append to "D'Ávila Ltda S/A".
        m.executar(QStringLiteral("update CLIENTES set CL_NOME = 'D''Ávila Ltda', CL_LOCATARIO = 'N' where CL_CODIGO = 5"));
        TFrm_Arq_Clientes &j = abrir();
        escolher(5);
        j.PageControl1->setCurrentWidget(j.TSCadastro);
        FichaCliente &f = *j.Ficha;
        EXPECT_FALSE(f.BtnCadCidades->isVisible()) << "the registry's look-ups stay out";
        f.EdtNome->setFocus();
        // Moves the caret to the end without selecting, so the typed text is added to the name
        // instead of replacing it.
        f.EdtNome->end(false);
        QTest::keyClicks(f.EdtNome, QStringLiteral(" S/A"));
        QTest::mouseClick(f.findChild<QCheckBox *>(QStringLiteral("CBLOCATARIO")), Qt::LeftButton);
        // Confirms that the change is still pending, so that the save seen below is the work of
        // the way out.
        EXPECT_EQ(m.dm.cds_arqclientes.state(), ds::DataSetState::Edit);
        c.sair();
        EXPECT_EQ(m.ler(QStringLiteral("select CL_NOME from CLIENTES where CL_CODIGO = 5")).toString(),
                  QStringLiteral("D'Ávila Ltda S/A"));
        EXPECT_EQ(m.ler(QStringLiteral("select CL_LOCATARIO from CLIENTES where CL_CODIGO = 5")).toString(), QStringLiteral("S"));
        EXPECT_TRUE(dialogos.pedidos().isEmpty());
        // Does nothing after the pass that closed the window, as the pointer is null by then.
        delete janela.data();
    }
}

// The database refuses the change: the record stays in edit with what was
// typed, on its row, and the window stays open until the change is mended.
TEST_F(ArqClientesTest, AlteracaoRecusadaFicaEmEdicao)
{
    m.executar(QStringLiteral("create exception E_RECUSADO 'nome recusado'"));
    // Refuses one name and lets other updates through, so the same record can be corrected and
    // saved at the end.
    m.executar(QStringLiteral("create trigger T_RECUSA for CLIENTES before update as begin "
                              "if (new.CL_NOME = 'Recusado') then exception E_RECUSADO; end"));
    TFrm_Arq_Clientes &j = abrir();
    escolher(5);
    j.PageControl1->setCurrentWidget(j.TSCadastro);
    FichaCliente &f = *j.Ficha;
    f.EdtNome->setFocus();
    f.EdtNome->selectAll();
    QTest::keyClicks(f.EdtNome, QStringLiteral("Recusado"));
    ds::ClientDataSet &d = m.dm.cds_arqclientes;

    // Accepts every message, because the checks are about what they say and not how many there
    // are.
    dialogos.aceitarTodos();
    // Kept to check that the grid goes back to this row after the move is refused.
    const int linha = j.DBGridLista->currentIndex().row();
    j.DBGridLista->setCurrentIndex(j.DBGridLista->model()->index(linha + 1, 1));
    ASSERT_FALSE(dialogos.pedidos().isEmpty());
    EXPECT_TRUE(dialogos.ultimo().texto.contains(QStringLiteral("nome recusado")));
    EXPECT_EQ(d.state(), ds::DataSetState::Edit);
    // Dataset and grid are checked separately: if they parted, the form would show one client
    // while the list marked another.
    EXPECT_EQ(d.field(QStringLiteral("CL_CODIGO")).asInteger(), 5) << "the cursor stays on the refused row";
    EXPECT_EQ(j.DBGridLista->currentIndex().row(), linha);
    EXPECT_EQ(f.EdtNome->text(), QStringLiteral("Recusado"));

    // Forgets the earlier messages, so the text looked for next must come from the change of tab.
    dialogos.limpar();
    j.PageControl1->setCurrentWidget(j.TSConsulta);
    // The tab change has to be undone, or the user would be looking at the list with an unsaved
    // record behind it.
    EXPECT_EQ(j.PageControl1->currentWidget(), j.TSCadastro);
    EXPECT_TRUE(dialogos.textos().contains(QStringLiteral("Não foi possível gravar o registro. Verifique os dados.")));
    EXPECT_EQ(d.state(), ds::DataSetState::Edit);

    QTest::keyClick(&j, Qt::Key_Escape);
    // Delivers a pending destruction if there is one. Without it the window would seem to have
    // survived even if it had been closed.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(janela.isNull());
    EXPECT_EQ(d.state(), ds::DataSetState::Edit);
    // None of the three attempts to leave may have written the refused name.
    EXPECT_EQ(m.ler(QStringLiteral("select CL_NOME from CLIENTES where CL_CODIGO = 5")).toString(), QStringLiteral("D'Ávila Ltda"));

    // Mended, the record is written as it is left.
    f.EdtNome->setFocus();
    f.EdtNome->selectAll();
    QTest::keyClicks(f.EdtNome, QStringLiteral("Aceito"));
    QTest::keyClick(&j, Qt::Key_Escape);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The same key that was held back before now closes the window, since the save went through.
    EXPECT_TRUE(janela.isNull());
    EXPECT_EQ(m.ler(QStringLiteral("select CL_NOME from CLIENTES where CL_CODIGO = 5")).toString(), QStringLiteral("Aceito"));
}
