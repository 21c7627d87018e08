// The archived properties' window on a real database: the agency bar and the
// quick search, restore, the final delete with its refusals and the photos,
// the site removal mark, consult-only mode and the property's tabs.
#include "DataModuloTeste.h"
#include "Editaveis.h"
#include "GravadorAreaTrabalho.h"
#include "GravadorDialogos.h"
#include "Reativacao.h"
#include "TravaOutraEstacao.h"
#include "TelaImoveisTeste.h"
#include "common/data/UDMSearch.h"
#include "common/forms/AmbienteCadastros.h"
#include "common/library/ArquivosIni.h"
#include "common/library/DireitosUsuario.h"
#include "platform/data/Conexao.h"
#include "platform/filestore/ArmazemArquivos.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/FieldBinding.h"
#include "properties/PaginasTipoImovel.h"
#include "properties/UArq_Imoveis.h"
#include "properties/inspections/AbaVistoria.h"
#include "properties/inspections/PaginaVistoria.h"
#include "properties/photos/AbaFotosImovel.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <thread>


namespace arq_imoveis_teste {

// Drives the archive window through clicks, keys and its grid, then checks both the widgets and
// the rows left in the database. The fixture seeds three archived properties (5, 8 and 123) and an
// active one (9), opens the window on a shared data module and destroys it before that module
// goes. Dialog answers are queued before the click that asks for them, because the test reads the
// result as soon as the click returns. The row helpers move the shared dataset's cursor, and user
// rights are set before the window opens.
class ArqImoveisTest : public ::testing::Test
{
protected:
    ArqImoveisTest()
    {
        // The tests count on these values. By address the archive reads 5 (Avenida), 123 (Praça),
        // 8 (Travessa), and 9 never shows because its IM_EXCLUIDO is "N". Only 5 has an agency,
        // and its board number "123" equals another property's code on purpose. Only 8 is flagged
        // for the site with IM_SITENORMAL "S".
        const char *comandos[] = {
            "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (1, 'Curitiba', 'PR')",
            "insert into BAIRROS (BA_CODIGO, BA_NOME, BA_CIDADE) values (1, 'Centro', 1)",
            "insert into AGENCIA (AC_CODIGO, AC_NOME, AC_SIGLA) values (7, 'Batel', 'BT')",
            "insert into AGENCIA (AC_CODIGO, AC_NOME, AC_SIGLA) values (1234, 'Água Verde', 'AV')",
            "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_EXCLUIDO) values (1, 'João Proprietário', 'N')",
            "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_EXCLUIDO) values (2, 'Maria Sócia', 'N')",
            "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_EXCLUIDO) values (3, 'Pedro Sócio', 'N')",
            "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_BAIRRO, IM_TIPO, IM_EXCLUIDO, IM_SITENORMAL, IM_SITESITUACAO, "
            "IM_EXCLUSAOMOTIVO, IM_EXCLUSAOUSUARIO, IM_EXCLUSAODATA) "
            "values (123, 'Praça São João, 10', 1, 1, 'AP', 'S', 'N', 'P', 'Vendido pelo dono', 'ana', '2024-05-31')",
            "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_TIPO, IM_EXCLUIDO, IM_AGENCIA, IM_PLACAVENDE_NUMERO) "
            "values (5, 'Avenida Brasil, 5', 2, 'CR', 'S', 7, '123')",
            "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_TIPO, IM_EXCLUIDO, IM_SITENORMAL, IM_SITESITUACAO) "
            "values (8, 'Travessa Oito', 3, 'TR', 'S', 'S', 'P')",
            "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_TIPO, IM_EXCLUIDO) values (9, 'Rua Ativa', 1, 'AP', 'N')",
        };
        for (const char *sql : comandos)
            m.executar(QString::fromUtf8(sql));
        // The source reads the hash at each question, so a test changes a right just by inserting
        // it in "direitos" before opening the window. A column that was not inserted answers an
        // empty string.
        DireitosUsuario::DefinirFonte([this](const QString &coluna) { return direitos.value(coluna); });
        direitos.insert(QStringLiteral("US_OPARQMORTOIMOVEIS"), QStringLiteral("S"));
    }
    // The window goes first, while the data modules it works on still exist; members are destroyed
    // only after this body. The rights source holds a pointer to this fixture, so it is cleared
    // here, or the next question about a right would read a dead object.
    ~ArqImoveisTest() override
    {
        delete janela.data();
        DireitosUsuario::DefinirFonte({});
        Ambiente() = {};
        // Only ExcluirDefinitivamente opens this named connection. It is closed here so that it
        // does not outlive the test's database.
        Conexao::Fechar(QStringLiteral("outra_estacao"));
    }

    // Only one window is tracked at a time. A test that opens a second one must delete the first,
    // or the pointer moves on and the destructor no longer reaches the old one. Pending events are
    // processed so that the window is really shown before anything is clicked.
    TFrm_Arq_Imoveis &abrir()
    {
        janela = new TFrm_Arq_Imoveis(m.dm);
        janela->show();
        QApplication::processEvents();
        return *janela;
    }

    // The listed codes in the list's order (by address).
    QList<int> codigos()
    {
        // Walks the dataset itself, not the grid, and leaves the cursor at the end of the list. A
        // test that needs a given row afterwards has to choose it again. A closed dataset gives an
        // empty list, the same as an archive with no rows.
        QList<int> lista;
        ds::ClientDataSet &d = m.dm.cds_arqimoveis;
        if (!d.isActive())
            return lista;
        for (d.first(); !d.eof(); d.next())
            lista << d.field(QStringLiteral("IM_CODIGO")).asInteger();
        return lista;
    }

    void escolher(int codigo)
    {
        ds::ClientDataSet &d = m.dm.cds_arqimoveis;
        int linha = 0;
        for (d.first(); !d.eof() && d.field(QStringLiteral("IM_CODIGO")).asInteger() != codigo; d.next())
            ++linha;
        ASSERT_FALSE(d.eof()) << codigo;
        janela->DBGridLista->setCurrentIndex(janela->DBGridLista->model()->index(linha, 1));
        ASSERT_EQ(d.field(QStringLiteral("IM_CODIGO")).asInteger(), codigo);
    }

    // Return in the box starts the search; setting the text alone does not stand for it. An empty
    // text is valid and leaves the agency as the only filter.
    void pesquisar(const QString &texto)
    {
        janela->EdtPesquisa->setText(texto);
        QTest::keyClick(janela->EdtPesquisa, Qt::Key_Return);
    }

    int contar(const QString &tabela, const QString &coluna, int imovel) const
    {
        // The first arg() call fills %1 and %2 together and the second fills %3, so a percent sign
        // inside a table or column name would not be taken for a place marker.
        return m.ler(QStringLiteral("select count(*) from %1 where %2 = %3").arg(tabela, coluna).arg(imovel)).toInt();
    }

    // A photo in the photo database; true when the property has it.
    void incluirFoto(int imovel)
    {
        const QString jpeg = pasta.filePath(QStringLiteral("fachada.jpg"));
        QFile f(jpeg);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The content only has to be stored and read back, so a few bytes are enough. The file is
        // closed before foto_Incluir reads it, or the bytes could still be in the buffer.
        f.write("\xFF\xD8 fachada \xFF\xD9");
        f.close();
        ASSERT_TRUE(foto_Incluir(m.dm.CaminhoFotos, imovel, 1, jpeg, QStringLiteral("Fachada")));
    }
    // Asks the store to write photo 1, the number incluirFoto uses, to a file of its own for each
    // property. An empty answer means that nothing was saved, so the photo is not there.
    bool temFoto(int imovel)
    {
        return !foto_ArquivoSalvar(m.dm.CaminhoFotos, imovel, 1, pasta.filePath(QStringLiteral("lida%1.jpg").arg(imovel))).isEmpty();
    }

    // Order matters here: "busca" is built on the data module of "m", so "m" comes first and is
    // destroyed last.
    DataModuloTeste m;
    TDMSearch busca{m.dm};
    GravadorDialogos dialogos;
    // A QPointer turns null by itself when the window is destroyed, so the destructor may delete
    // it even if the window has already closed and freed itself.
    QPointer<TFrm_Arq_Imoveis> janela;
    QHash<QString, QString> direitos;
    QTemporaryDir pasta;
};

} // namespace arq_imoveis_teste
using namespace arq_imoveis_teste;

// Each case sets the agency and the text together and compares the list, the filter label and the
// total in the status bar, so that the label cannot drift from what was really searched.
TEST_F(ArqImoveisTest, PesquisaPorAgenciaCodigoEnderecoOuProprietario)
{
    TFrm_Arq_Imoveis &j = abrir();
    EXPECT_EQ(j.windowTitle(), QStringLiteral("IMÓVEIS - Arquivo Morto"));
    EXPECT_EQ(codigos(), (QList<int>{5, 123, 8}));
    struct Caso
    {
        int agencia;  // combo item: 0 all, 1 none, else the agency's code
        const char *texto;
        QList<int> esperados;
        const char *rotulo;
    };
    // Accents and case do not matter in a text search: "sao joao" finds "Praça São João, 10", and
    // "SÓCI" finds the owners Maria Sócia (5) and Pedro Sócio (8). The quote in "a'b" must reach
    // the query as plain text. Agency and text add up: agency 7 has only property 5, whose code is
    // not 123, so that list is empty.
    const Caso casos[] = {
        // A whole number is the code alone: property 5's board number is "123".
        {0, "123", {123}, "Código igual a 123"},
        {0, "sao joao", {123}, "Endereço, Proprietário ou Placa Contém SAO JOAO"},
        {0, "SÓCI", {5, 8}, "Endereço, Proprietário ou Placa Contém SÓCI"},
        {0, "a'b", {}, "Endereço, Proprietário ou Placa Contém A'B"},
        {1, "", {123, 8}, "Agência igual a SEM AGÊNCIA / "},
        {7, "", {5}, "Agência igual a 7  -  Batel / "},
        {7, "123", {}, "Agência igual a 7  -  Batel / Código igual a 123"},
    };
    for (const Caso &c : casos) {
        // Items 0 and 1 are fixed entries and are chosen by position; an agency is looked up by
        // its code, as its position depends on the other agencies listed.
        j.cbAgenciaNome->setCurrentIndex(c.agencia < 2 ? c.agencia : j.cbAgenciaNome->findData(c.agencia));
        pesquisar(QString::fromUtf8(c.texto));
        EXPECT_EQ(codigos(), c.esperados) << c.texto;
        EXPECT_EQ(j.lblFiltro->text(), QString::fromUtf8(c.rotulo)) << c.texto;
        EXPECT_EQ(j.StsBr1->text(), QStringLiteral("Total de %1 registros.").arg(c.esperados.size())) << c.texto;
    }
    // Not even the search with a quote or one with no result may bring up a message.
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
    // Choosing an agency in the combo searches at once.
    j.EdtPesquisa->clear();
    j.cbAgenciaNome->setCurrentIndex(0);
    // Qt emits activated() only when the user picks an item, not from setCurrentIndex, so the
    // signal is raised by hand to stand for the user's choice.
    emit j.cbAgenciaNome->activated(0);
    EXPECT_EQ(codigos(), (QList<int>{5, 123, 8}));
    pesquisar(QStringLiteral("123"));
    // Removing the filter has to undo all of it: the full list, an empty box and the query text
    // back to the one the window started from, with no leftover condition.
    QTest::mouseClick(j.btnRemover, Qt::LeftButton);
    EXPECT_EQ(codigos(), (QList<int>{5, 123, 8}));
    EXPECT_TRUE(j.EdtPesquisa->text().isEmpty());
    EXPECT_EQ(m.dm.cds_arqimoveis.dst().sql(), j.controle().SQLOriginal);
}

// The user's agency is chosen by its code, whatever its length; a manager
// sees the managers' box ticked and fixed.
TEST_F(ArqImoveisTest, AgenciaDoUsuario)
{
    struct Caso
    {
        const char *agencia, *gerente;
        const char *item;
    };
    const Caso casos[] = {
        {"", "N", "TODAS AS AGÊNCIAS"},
        {"7", "N", "7  -  Batel"},
        {"1234", "S", "1234  -  Água Verde"},
    };
    // The rights are read by the window being opened, so each case sets them first and needs a
    // window of its own. An empty agency leaves the combo on its first item, and "1234" shows that
    // a code of more than one digit is found too.
    for (const Caso &c : casos) {
        direitos.insert(QStringLiteral("US_AGENCIA"), QString::fromLatin1(c.agencia));
        direitos.insert(QStringLiteral("US_GERENTE_AGENCIA"), QString::fromLatin1(c.gerente));
        TFrm_Arq_Imoveis &j = abrir();
        EXPECT_EQ(j.cbAgenciaNome->currentText(), QString::fromUtf8(c.item)) << c.agencia;
        const bool gerente = *c.gerente == 'S';
        EXPECT_EQ(j.cbBottomGerente->isVisible(), gerente);
        EXPECT_EQ(j.cbBottomGerente->isChecked(), gerente);
        EXPECT_EQ(j.cbBottomGerente->isEnabled(), !gerente);
        // abrir() would overwrite the pointer, so this window is destroyed here before the next
        // case opens another.
        delete janela.data();
    }
}

// Restoring asks for a confirmation and then reports success, hence two answers per click. Both
// flags are read back as one text: 8 goes from "SP" to "NA" because it is flagged for the site,
// while 123 goes from "SP" to "NP" with its site status as it was.
TEST_F(ArqImoveisTest, RestaurarVoltaAoSitePublicado)
{
    TFrm_Arq_Imoveis &j = abrir();
    struct Caso
    {
        int imovel;
        const char *situacao;  // IM_SITESITUACAO afterwards
    };
    // Flagged for the site ("S"): to be altered there; not flagged: unchanged.
    const Caso casos[] = {{8, "A"}, {123, "P"}};
    for (const Caso &c : casos) {
        escolher(c.imovel);
        dialogos.responder(Dialogos::Sim);
        dialogos.responder(Dialogos::Ok);
        QTest::mouseClick(j.BtnRestaurar, Qt::LeftButton);
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Imóvel restaurado com sucesso."));
        const QString sql = QStringLiteral("select IM_EXCLUIDO || IM_SITESITUACAO from IMOVEIS where IM_CODIGO = %1").arg(c.imovel);
        EXPECT_EQ(m.ler(sql).toString(), QStringLiteral("N") + QString::fromLatin1(c.situacao)) << c.imovel;
        EXPECT_FALSE(codigos().contains(c.imovel));
    }
    // Property 5 is the only one left, so it is the current row without being chosen. Refusing the
    // confirmation keeps it and brings no second dialog.
    dialogos.responder(Dialogos::Nao);
    QTest::mouseClick(j.BtnRestaurar, Qt::LeftButton);
    EXPECT_EQ(codigos(), QList<int>{5});
    dialogos.responder(Dialogos::Sim);
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(j.BtnRestaurar, Qt::LeftButton);
    EXPECT_TRUE(codigos().isEmpty());
    // With no row left there is nothing to act on, so both buttons must go off when the last
    // property leaves.
    EXPECT_FALSE(j.BtnRestaurar->isEnabled());
    EXPECT_FALSE(j.BtnExcluir->isEnabled());
}

// One run goes through the refusals first and the real delete last. After each refusal the test
// checks that rows and photos are still there, since a delete that stops halfway would leave a
// property without its details.
TEST_F(ArqImoveisTest, ExcluirDefinitivamente)
{
    // Property 123 gets rows in several of its own tables, to prove that they leave with it.
    // Property 5 gets a detail row and a contract; the contract is marked as excluded (LO_EXCLUIDA
    // "S") and still has to block the delete.
    for (const char *sql : {
             "insert into GRUPIMO (GI_CODIGO, GI_DESCRICAO) values (1, 'Praia')",
             "insert into DADAPTOS (DA_IMOVEL) values (123)",
             "insert into IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE, IP_PERCENTUAL) values (123, 2, 30)",
             "insert into IMOVEISGRUPOS (IG_IMOVEL, IG_GRUPO) values (123, 1)",
             "insert into IMOVEISPONTOSFORTES (IP_IMOVEL, IP_ITEM, IP_PONTOSFORTES) values (123, 1, 'Vista')",
             "insert into IMOVELNOVIDADES (IN_IMOVEL, IN_SEQUENCIAL) values (123, 1)",
             "insert into IMOVEISALTPROPRIETARIO (IAP_IMOVEL, IAP_PROPANTCODIGO) values (123, 1)",
             "insert into IMOVEISFOTOS (IF_IMOVEL, IF_FOTO01) values (123, 'fachada')",
             "insert into DADCASAS (DC_IMOVEL) values (5)",
             "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_EXCLUIDA) values (70, 5, 'S')",
         })
        m.executar(QString::fromUtf8(sql));
    for (int imovel : {5, 8, 123})
        incluirFoto(imovel);
    TFrm_Arq_Imoveis &j = abrir();
    const QString naoAgora = QStringLiteral("Desculpe, neste momento não será possível excluir definitivamente este registro!\r\r"
                                            "Por favor, gere a integração como o site para que seja retirado da publicação para "
                                            "posteriormente efetuar a exclusão.");

    // On the site: taken off it first, kept until the integration ran; a
    // second attempt meets the same refusal.
    escolher(8);
    // The first try turns "SP" into "NE". The second starts from "NE" and must still be refused,
    // so clearing IM_SITENORMAL is not enough to let the delete through. An unflagged property
    // with status "P", such as 123, is not held back by this rule.
    for (int tentativa = 0; tentativa < 2; ++tentativa) {
        dialogos.responder(Dialogos::Sim);
        dialogos.responder(Dialogos::Ok);
        QTest::keyClick(&j, Qt::Key_F9);
        EXPECT_EQ(dialogos.ultimo().texto, naoAgora);
        EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Atenção (Exclusão Definitiva)"));
        EXPECT_EQ(m.ler(QStringLiteral("select IM_SITENORMAL || IM_SITESITUACAO from IMOVEIS where IM_CODIGO = 8")).toString(),
                  QStringLiteral("NE"));
        EXPECT_TRUE(temFoto(8));
    }
    EXPECT_EQ(j.PageControl1->currentWidget(), j.TSConsulta);

    // A contract of the property refuses, naming its table: nothing goes.
    escolher(5);
    dialogos.responder(Dialogos::Sim);
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(j.BtnExcluir, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Operação não permitida, registro vinculado em outra tabela.\r\rTabela \"LOCACOES\""));
    // The detail row is counted because it belongs to the property and would be deleted with it:
    // finding it proves that the refusal left no partial delete.
    EXPECT_EQ(contar(QStringLiteral("DADCASAS"), QStringLiteral("DC_IMOVEL"), 5), 1);
    EXPECT_TRUE(temFoto(5));
    EXPECT_EQ(codigos(), (QList<int>{5, 123, 8}));

    // Restored meanwhile by another workstation: not deleted.
    escolher(123);
    {
        // The change goes through a second connection, so this window's list still shows 123 as
        // archived. The delete therefore has to check the stored row again and cannot rely on the
        // list.
        DadosConexao dados;
        dados.banco = m.inst.caminhoBanco();
        SqlQuery::executarDireto(Conexao::Abrir(QStringLiteral("outra_estacao"), dados),
                                 QStringLiteral("update IMOVEIS set IM_EXCLUIDO = 'N' where IM_CODIGO = 123"));
    }
    dialogos.responder(Dialogos::Sim);
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(j.BtnExcluir, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Este imóvel não está mais no arquivo morto: outro usuário o restaurou ou excluiu."));
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from IMOVEIS where IM_CODIGO = 123")).toInt(), 1);
    EXPECT_TRUE(temFoto(123));

    // Archived again and free of business rows: its own rows and photos go with it.
    m.executar(QStringLiteral("update IMOVEIS set IM_EXCLUIDO = 'S' where IM_CODIGO = 123"));
    // The row was changed behind the dataset's back, so the list is read again before 123 can be
    // chosen.
    m.dm.cds_arqimoveis.refresh();
    escolher(123);
    // First the confirmation is refused, which must leave the row. After the "Sim" below only one
    // answer is queued, because a delete that succeeds ends without a message.
    dialogos.responder(Dialogos::Nao);
    QTest::mouseClick(j.BtnExcluir, Qt::LeftButton);
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from IMOVEIS where IM_CODIGO = 123")).toInt(), 1);
    dialogos.responder(Dialogos::Sim);
    QTest::mouseClick(j.BtnExcluir, Qt::LeftButton);
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from IMOVEIS where IM_CODIGO = 123")).toInt(), 0);
    // Uses the window's own list of tables, so a table added there is checked here as well, even
    // if this test puts no row in it.
    for (const auto &[tabela, coluna] : TFrm_Arq_Imoveis::TabelasDoImovel())
        EXPECT_EQ(contar(tabela, coluna, 123), 0) << qPrintable(tabela);
    EXPECT_FALSE(temFoto(123));
    EXPECT_TRUE(temFoto(5)) << "another property's photos stay";
    EXPECT_EQ(codigos(), (QList<int>{5, 8}));
    EXPECT_EQ(j.PageControl1->currentWidget(), j.TSConsulta);
    // The progress panel must be gone once the delete is over.
    EXPECT_FALSE(j.pnBuscandoRegistros->isVisible());
}

// Another workstation holds the property: the final delete gives up at the
// workstation's limit, deletes nothing and says so; once the other one lets
// go it goes through. No message is shown while a transaction is open.
TEST_F(ArqImoveisTest, ExclusaoDefinitivaDesisteDoImovelTravadoEmOutraEstacao)
{
    QString naoUsado;
    // The wait limit is written before the window opens and kept low, so that the refusal comes
    // quickly. The last argument is only filled when reading, and its value is not used here.
    LerGravarIniSistema(QStringLiteral("GRAVA"), QStringLiteral("CONFIG"), QStringLiteral("EsperaTrava"), QStringLiteral("1"), naoUsado);
    m.executar(QStringLiteral("insert into DADAPTOS (DA_IMOVEL) values (123)"));
    m.executar(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_EXCLUIDA) values (70, 5, 'S')"));
    // Runs at each dialog of this test, refusals included. A message stays up until the user
    // answers, and a transaction left open behind it would keep its rows locked for the other
    // workstations all that time.
    dialogos.aoMostrar = [this](const Dialogos::Pedido &p) {
        EXPECT_FALSE(Transacao::Aberta(m.db())) << "a transaction is open while showing: " << p.texto.toStdString();
    };
    TFrm_Arq_Imoveis &j = abrir();
    DadosConexao dados;
    dados.banco = m.inst.caminhoBanco();
    dados.senha = m.db().password();
    {
        // The row stays locked for as long as this object lives, so the inner block decides when
        // the other workstation lets go: at its closing brace. The later delete of 123 works only
        // because of that.
        TravaOutraEstacao outra(dados, QStringLiteral("select IM_CODIGO from IMOVEIS where IM_CODIGO = 123 with lock"));
        escolher(123);
        dialogos.responder(Dialogos::Sim);
        dialogos.responder(Dialogos::Ok);
        QElapsedTimer relogio;
        relogio.start();
        QTest::mouseClick(j.BtnExcluir, Qt::LeftButton);
        // The bound is loose on purpose: it only has to tell a delete that gives up from one that
        // waits for the lock without end, which would hang the test.
        EXPECT_LT(relogio.elapsed(), 4000);
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Imóvel \"0123\": outra estação de trabalho está alterando este imóvel "
                                                          "agora. Tente novamente em alguns instantes."));
        EXPECT_EQ(m.ler(QStringLiteral("select count(*) from IMOVEIS where IM_CODIGO = 123")).toInt(), 1);
        // The property's own row in DADAPTOS is not locked by the other side, so it shows whether
        // the delete removed details before it reached the locked property.
        EXPECT_EQ(contar(QStringLiteral("DADAPTOS"), QStringLiteral("DA_IMOVEL"), 123), 1);
    }
    // The refusal of a linked table is said after the transaction let the row go.
    escolher(5);
    dialogos.responder(Dialogos::Sim);
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(j.BtnExcluir, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Operação não permitida, registro vinculado em outra tabela.\r\rTabela \"LOCACOES\""));

    escolher(123);
    dialogos.responder(Dialogos::Sim);
    QTest::mouseClick(j.BtnExcluir, Qt::LeftButton);
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from IMOVEIS where IM_CODIGO = 123")).toInt(), 0);
    EXPECT_EQ(contar(QStringLiteral("DADAPTOS"), QStringLiteral("DA_IMOVEL"), 123), 0);
}

// Another workstation restores the property and commits while this one
// waits for it: the delete does not take that for a held row, starts over
// and finds the property out of the archive; nothing is deleted.
TEST_F(ArqImoveisTest, ExclusaoDefinitivaVeORestauroConfirmadoEnquantoEsperava)
{
    QString naoUsado;
    // The limit has to be longer than the 400 ms pause below, or the delete would give up with the
    // message about a held row before the restore is committed.
    LerGravarIniSistema(QStringLiteral("GRAVA"), QStringLiteral("CONFIG"), QStringLiteral("EsperaTrava"), QStringLiteral("3"), naoUsado);
    TFrm_Arq_Imoveis &j = abrir();
    DadosConexao dados;
    dados.banco = m.inst.caminhoBanco();
    dados.senha = m.db().password();
    escolher(123);
    // The update stays uncommitted, which holds the row just as a lock would; "returning" makes it
    // give back a row, like the select used in the test above. Until the commit, other connections
    // still see the property as archived.
    TravaOutraEstacao outra(dados, QStringLiteral("update IMOVEIS set IM_EXCLUIDO = 'N' where IM_CODIGO = 123 returning IM_CODIGO"));
    // The click below blocks this thread while the delete waits, so the commit has to come from
    // another one. Nothing between here and join() may leave the test early: destroying a thread
    // that was not joined ends the whole program, so an ASSERT does not belong there.
    std::thread restaurar([&outra] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        outra.liberar(true);
    });
    dialogos.responder(Dialogos::Sim);
    dialogos.responder(Dialogos::Ok);
    QElapsedTimer relogio;
    relogio.start();
    QTest::mouseClick(j.BtnExcluir, Qt::LeftButton);
    restaurar.join();
    // The 400 ms of waiting and the new attempt must fit in this bound, which shows that the
    // delete went on as soon as the other side committed.
    EXPECT_LT(relogio.elapsed(), 2500);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Este imóvel não está mais no arquivo morto: outro usuário o restaurou ou excluiu."));
    EXPECT_EQ(m.ler(QStringLiteral("select IM_EXCLUIDO from IMOVEIS where IM_CODIGO = 123")).toString(), QStringLiteral("N"));
}

// Every business table stops the final delete, each one named, and nothing
// goes; every column of the schema that refers to a property is either such
// a table or one of the property's own rows, so none is left orphaned.
TEST_F(ArqImoveisTest, TabelasDeNegocioImpedemAExclusao)
{
    // Both lists are joined as "TABLE.COLUMN" names and compared with the schema as sets, so a
    // difference on either side fails. Whoever adds a table with a column ending in _IMOVEL must
    // put it in one of the two lists, and a listed column that no longer exists shows up too.
    QSet<QString> conhecidas;
    for (const auto &lista : {TFrm_Arq_Imoveis::TabelasQueImpedem(), TFrm_Arq_Imoveis::TabelasDoImovel()})
        for (const auto &[tabela, coluna] : lista)
            conhecidas << tabela + u'.' + coluna;
    SqlQuery colunas(m.db());
    // Keeps user tables only: system tables and views are left out. The names are trimmed because
    // the system tables pad them with blanks. The underscore is escaped since in LIKE it would
    // match any character, so that a name such as "XIMOVEL" would be taken as well.
    colunas.setSql(QStringLiteral("select trim(F.RDB$RELATION_NAME) || '.' || trim(F.RDB$FIELD_NAME) from RDB$RELATION_FIELDS F "
                                  "join RDB$RELATIONS R on R.RDB$RELATION_NAME = F.RDB$RELATION_NAME "
                                  "where coalesce(R.RDB$SYSTEM_FLAG, 0) = 0 and R.RDB$VIEW_BLR is null "
                                  "and trim(F.RDB$FIELD_NAME) like '%\\_IMOVEL' escape '\\'"));
    colunas.open();
    QSet<QString> doSchema;
    for (; !colunas.eof(); colunas.next())
        doSchema << colunas.value(0).toString();
    EXPECT_EQ(doSchema, conhecidas);

    // The row of ATENDIMENTOS below refers to this prospect, so it has to exist first.
    m.executar(QStringLiteral("insert into INTERESSADOS (IN_CODIGO, IN_NOME) values (1, 'Quer ver')"));
    struct Caso
    {
        const char *tabela;
        const char *linha;  // a row of the table referring to property 123
    };
    const Caso casos[] = {
        {"RESERVAS", "insert into RESERVAS (RE_CODIGO, RE_IMOVEL) values (1, 123)"},
        {"IMOVEISDOCS", "insert into IMOVEISDOCS (ID_CODIGO, ID_IMOVEL, ID_ARQUIVO) values (1, 123, 'Laudo.doc')"},
        {"VISTORIA", "insert into VISTORIA (VI_IMOVEL, VI_CODIGO, VI_ITEM, VI_DESCRITEM) values (123, 1, 1, 'Sala')"},
        {"VISTORIASAIDA", "insert into VISTORIASAIDA (VS_IMOVEL, VS_CODIGO, VS_ITEM, VS_DESCRITEM) values (123, 1, 1, 'Sala')"},
        {"ATENDIMENTOS", "insert into ATENDIMENTOS (AT_INTERESSADO, AT_CODIGO, AT_IMOVEL) values (1, 1, 123)"},
    };
    m.executar(QStringLiteral("insert into DADAPTOS (DA_IMOVEL) values (123)"));
    TFrm_Arq_Imoveis &j = abrir();
    escolher(123);
    // Each case adds one blocking row and removes it at the end, so a single table blocks at a
    // time and the message can only name that one. The property is chosen once, before the loop,
    // because a refusal leaves it in the list.
    for (const Caso &c : casos) {
        const QString tabela = QString::fromLatin1(c.tabela);
        SCOPED_TRACE(c.tabela);
        m.executar(QString::fromLatin1(c.linha));
        dialogos.responder(Dialogos::Sim);
        dialogos.responder(Dialogos::Ok);
        QTest::mouseClick(j.BtnExcluir, Qt::LeftButton);
        EXPECT_EQ(dialogos.ultimo().texto,
                  QStringLiteral("Operação não permitida, registro vinculado em outra tabela.\r\rTabela \"") + tabela + u'"');
        EXPECT_EQ(m.ler(QStringLiteral("select count(*) from IMOVEIS where IM_CODIGO = 123")).toInt(), 1);
        EXPECT_EQ(contar(QStringLiteral("DADAPTOS"), QStringLiteral("DA_IMOVEL"), 123), 1) << "its own rows stay too";
        EXPECT_EQ(m.ler(QStringLiteral("select count(*) from %1").arg(tabela)).toInt(), 1);
        m.executar(QStringLiteral("delete from %1").arg(tabela));
    }
}

// With the right at "C" instead of "S" both the buttons and the F9 key must be out of use; hiding
// the buttons alone would leave the key working. Taking the property off the site stays allowed,
// and it changes only the two site columns.
TEST_F(ArqImoveisTest, ConsultaSoMarcaParaRetirarDoSite)
{
    direitos.insert(QStringLiteral("US_OPARQMORTOIMOVEIS"), QStringLiteral("C"));
    TFrm_Arq_Imoveis &j = abrir();
    EXPECT_TRUE(j.BtnRestaurar->isHidden());
    EXPECT_TRUE(j.BtnExcluir->isHidden());
    QTest::keyClick(&j, Qt::Key_F9);
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
    escolher(123);
    j.PageControl1->setCurrentWidget(j.TSCadastro);
    EXPECT_EQ(j.LblExclusaoMotivo->text(), QStringLiteral("Vendido pelo dono"));
    j.pageControl2->setCurrentWidget(j.TSSituacaoSite);
    // The label gives the status in words: "P" shows as "PUBLICADO" and, after the click, "E" as
    // "PARA EXCLUIR", with no need to leave the page.
    EXPECT_EQ(j.DBTSituacaoSite->text(), QStringLiteral("PUBLICADO"));
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(j.BrnRetirarSite, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Imóvel marcado para exclusão do site e portais caso esteja em oferta!!"));
    EXPECT_EQ(m.ler(QStringLiteral("select IM_SITENORMAL || IM_SITESITUACAO from IMOVEIS where IM_CODIGO = 123")).toString(),
              QStringLiteral("NE"));
    EXPECT_EQ(j.DBTSituacaoSite->text(), QStringLiteral("PARA EXCLUIR"));
    QTest::keyClick(&j, Qt::Key_Escape);
    // The closed window is freed by a deferred delete, which runs only when asked for here because
    // the test has no event loop going. Without this line the pointer would not be null yet.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(janela.isNull());
    // The data module outlives this window and serves other ones, so the read-only state set for
    // the archive must not stay behind.
    EXPECT_FALSE(m.dm.cds_arqimoveis.readOnly()) << "the data module's chain is given back writable";
    EXPECT_FALSE(m.dm.cds_imovelparticipantes.readOnly());
}

// Each tab is brought up the way a user would and its figures are checked for the chosen property;
// then another row is chosen to see that nothing of the first one remains.
TEST_F(ArqImoveisTest, AbasDoImovel)
{
    // The figures come from these rows. Partners with 30 and 20 per cent leave 50,00% to the
    // owner. Property 123 is a flat for sale at 300000, within both prospects' range of 200000 to
    // 400000, but the second one wants type "CR", so only one counts. The contract is marked as
    // excluded and is listed all the same.
    for (const char *sql : {
             "insert into IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE, IP_PERCENTUAL) values (123, 2, 30)",
             "insert into IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE, IP_PERCENTUAL) values (123, 3, 20)",
             "update IMOVEIS set IM_OFERTA_VENDA = 'S', IM_VALORESPVENDA = 300000, IM_QUANTQUARTOS = 2 where IM_CODIGO = 123",
             "insert into INTERESSADOS (IN_CODIGO, IN_NOME, IN_TIPO_AP, IN_TIPO_INTERESSE, IN_VALOR_MIN, IN_VALOR_MAX) "
             "values (1, 'Quer apartamento', 'S', 'V', 200000, 400000)",
             "insert into INTERESSADOS (IN_CODIGO, IN_NOME, IN_TIPO_CR, IN_TIPO_INTERESSE, IN_VALOR_MIN, IN_VALOR_MAX) "
             "values (2, 'Quer casa', 'S', 'V', 200000, 400000)",
             "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA) values (70, 123, 3, 'S')",
         })
        m.executar(QString::fromUtf8(sql));
    // Taken before the window opens, because the window puts another text in this shared query
    // while it lives; the end of the test compares the two.
    const QString sqlInteressados = busca.cds_intimoveis->dst().sql();
    TFrm_Arq_Imoveis &j = abrir();
    escolher(123);
    j.PageControl1->setCurrentWidget(j.TSParticipantes);
    EXPECT_EQ(m.dm.cds_imovelparticipantes.recordCount(), 2);
    EXPECT_EQ(j.LblPercentual->text(), QStringLiteral("50,00%"));
    j.PageControl1->setCurrentWidget(j.TSInteressados);
    EXPECT_EQ(j.LblInteressados->text(), QStringLiteral("Existem 1 interessados neste tipo de imóvel"));
    j.PageControl1->setCurrentWidget(j.TSLocacoes);
    ASSERT_EQ(busca.cds_locacoes->recordCount(), 1);
    EXPECT_EQ(busca.cds_locacoes->field(QStringLiteral("LO_CODIGO")).asInteger(), 70);
    escolher(5);
    j.PageControl1->setCurrentWidget(j.TSParticipantes);
    // With no partners the whole property is the owner's, so the label goes back to 100% and does
    // not keep the 50,00% of the row before.
    EXPECT_EQ(j.LblPercentual->text(), QStringLiteral("100%"));
    EXPECT_TRUE(m.dm.cds_imovelparticipantes.isEmpty());
    // The tabs only show: nothing in them starts an edit.
    EXPECT_TRUE(m.dm.cds_imovelparticipantes.readOnly());

    // The photos of the property shown, read-only, following the row.
    incluirFoto(5);
    j.PageControl1->setCurrentWidget(j.TSFotos);
    EXPECT_EQ(j.AbaFotos->imovel(), 5);
    EXPECT_TRUE(j.AbaFotos->somenteLeitura());
    EXPECT_FALSE(j.AbaFotos->cbFotoExcluir->isVisible());
    EXPECT_FALSE(j.AbaFotos->BtnImportar->isVisible());
    ASSERT_FALSE(j.AbaFotos->Quadros.isEmpty());
    EXPECT_EQ(j.AbaFotos->Quadros.constFirst().foto, 1);
    EXPECT_TRUE(j.AbaFotos->Quadros.constFirst().edtFoto->isReadOnly());
    j.PageControl1->setCurrentWidget(j.TSConsulta);
    escolher(123);
    j.PageControl1->setCurrentWidget(j.TSFotos);
    // Property 123 has no photo here, yet the tab must still move to it and not stay on the photos
    // of 5.
    EXPECT_EQ(j.AbaFotos->imovel(), 123);
    EXPECT_EQ(j.PageControl1->tabText(j.PageControl1->indexOf(j.TSVistoria)), QStringLiteral("Vistoria"));
    // The window must give back the shared query and its writable state as it goes, so the checks
    // come after it is destroyed.
    delete janela.data();
    EXPECT_EQ(busca.cds_intimoveis->dst().sql(), sqlInteressados) << "the prospects list leaves with its own text";
    EXPECT_FALSE(busca.cds_intimoveis->readOnly());
}

// The address is stored under the window's own key before the window opens. The recorder keeps
// what would be opened, so the click can be checked without starting a browser, and it has to
// exist before the click.
TEST_F(ArqImoveisTest, VerTutorial)
{
    const QString endereco = QStringLiteral("https://www.velquora.com.br/tutoriais/arquivo-morto-imoveis");
    QString ignorado;
    LerGravarIniSistema(QStringLiteral("GRAVA"), QStringLiteral("CONFIG"), QStringLiteral("TUTORIAL_Frm_Arq_Imoveis"), endereco, ignorado);
    GravadorAreaTrabalho area;
    TFrm_Arq_Imoveis &j = abrir();
    ASSERT_FALSE(j.BtnTutorial->isHidden());
    QTest::mouseClick(j.BtnTutorial, Qt::LeftButton);
    EXPECT_EQ(area.abertos, QList<QUrl>{QUrl(endereco)});
}

// The photo store out of reach: the property is gone all the same, and the
// user is told its photos stayed.
TEST_F(ArqImoveisTest, FotosQueNaoSaemSaoAvisadas)
{
    // Points to a file that does not exist, so removing the photos fails while the main database
    // works as usual.
    m.dm.CaminhoFotos = pasta.filePath(QStringLiteral("SEM_FOTOS.FDB"));
    TFrm_Arq_Imoveis &j = abrir();
    escolher(123);
    dialogos.responder(Dialogos::Sim);
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(j.BtnExcluir, Qt::LeftButton);
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from IMOVEIS where IM_CODIGO = 123")).toInt(), 0);
    // Only the start of the text is compared, because what follows the colon depends on the error
    // that came up. The row is already gone by then: a failure with the photos does not bring the
    // property back.
    EXPECT_TRUE(dialogos.ultimo().texto.startsWith(QStringLiteral("O imóvel foi excluído, mas não foi possível excluir as suas fotos: ")));
    EXPECT_EQ(dialogos.ultimo().tipo, Dialogos::Tipo::Erro);
}

// Coming back from another window, the archive lists again and the district
// and broker look-ups show what was changed meanwhile; the owners' look-up
// starts again on every owner; the window is back on "Consulta".
TEST_F(ArqImoveisTest, AtivarMostraOQueMudouEmOutraJanela)
{
    m.executar(QStringLiteral("update CLIENTES set CL_PROPIETARIO = 'S'"));
    TFrm_Arq_Imoveis &j = abrir();
    j.activateWindow();
    // The refresh under test runs when the window becomes active, so without real activation the
    // rest of the test would prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&j));
    QTest::qWait(50);  // the first activation's own refresh
    Cadeia &bairros = *busca.cds_procura_bairros;
    // The look-up is open and filtered before the name changes. "Centro Histórico" still matches
    // "centro", so the refreshed list must show the new name with the same filter.
    bairros.setParam(QStringLiteral("PBA_NOME"), QStringLiteral("centro"));
    bairros.open();
    Cadeia &donos = *busca.cds_propietarios;
    // No client has this name, so the look-up is open but empty. Coming back has to clear the
    // parameter as well as reopen the query, or the list would stay empty.
    donos.setParam(QStringLiteral("PCL_NOME"), QStringLiteral("NINGUEM"));
    donos.open();
    ASSERT_TRUE(donos.isActive());
    j.PageControl1->setCurrentWidget(j.TSCadastro);
    m.executar(QStringLiteral("update BAIRROS set BA_NOME = 'Centro Histórico' where BA_CODIGO = 1"));

    VoltarAJanela(j);
    EXPECT_EQ(bairros.field(QStringLiteral("BA_NOME")).asString(), "Centro Histórico");
    EXPECT_TRUE(donos.isActive());
    EXPECT_EQ(donos.param(QStringLiteral("PCL_NOME")).toString(), "") << "every owner again";
    EXPECT_EQ(j.PageControl1->currentWidget(), j.TSConsulta);
}

// The record shows the registry's own type pages of the archived property,
// following the row, and typing there changes nothing.
TEST_F(ArqImoveisTest, CadastroMostraAsPaginasDoTipoSemAlterar)
{
    m.executar(QStringLiteral("insert into DADAPTOS (DA_IMOVEL, DA_PISCINA, DA_ANDAR) values (123, 'S', '7')"));
    m.executar(QStringLiteral("insert into DADTERRE (DT_IMOVEL, DT_PLANO) values (8, 'S')"));
    TFrm_Arq_Imoveis &j = abrir();
    // Collects the object names of the tabs that are visible now. The pages of other types remain
    // in the tab widget but hidden, so counting tabs would not tell the types apart.
    const auto visiveis = [&j] {
        QStringList r;
        for (int i = 0; i < j.PaginasTipo->count(); ++i)
            if (j.PaginasTipo->isTabVisible(i))
                r << j.PaginasTipo->widget(i)->objectName();
        return r;
    };
    escolher(123);
    j.PageControl1->setCurrentWidget(j.TSCadastro);
    EXPECT_EQ(visiveis(), (QStringList{"tsApartamento", "tsPredio", "TSOutrosApto"}));
    // The boxes carry the name of their column, which is how the test finds them and how it knows
    // what the click would have changed.
    auto *piscina = j.PaginasTipo->findChild<QCheckBox *>(QStringLiteral("DA_PISCINA"));
    ASSERT_TRUE(piscina);
    EXPECT_TRUE(piscina->isChecked());
    QTest::mouseClick(piscina, Qt::LeftButton);
    // The screen alone proves little: the dataset must not have entered edit mode, and the stored
    // value must still be "S".
    EXPECT_EQ(m.dm.cds_dadaptos.state(), ds::DataSetState::Browse) << "the archive edits no detail";
    EXPECT_EQ(m.ler(QStringLiteral("select DA_PISCINA from DADAPTOS where DA_IMOVEL = 123")).toString(), "S");

    // The row changes while the record page stays in front, so the pages have to follow by
    // themselves: from the three pages of a flat to the single one of a plot.
    escolher(8);
    EXPECT_EQ(visiveis(), QStringList{"tsTerreno"});
    auto *plano = j.PaginasTipo->findChild<QCheckBox *>(QStringLiteral("DT_PLANO"));
    ASSERT_TRUE(plano);
    EXPECT_TRUE(plano->isChecked());
}

// The record shows the registry's own pages of the archived property,
// following the row: its fields, the names beside the codes, the pages the
// registry would show; typing, ticking or choosing there changes nothing, and
// the registry's look-ups and buttons are not there.
TEST_F(ArqImoveisTest, CadastroMostraAsPaginasDoRegistroSemAlterar)
{
    m.executar(QStringLiteral("update IMOVEIS set IM_CEP = '80010000', IM_GARAGEM = 'S', IM_GARAGEMQUANT = 2, IM_ESTADO = 'O', "
                              "IM_ESTADOOCUPANTE = 'Inquilino antigo', IM_AGUACONTA = 'SAN-77', IM_OBSERVACAO = 'Chave na portaria', "
                              "IM_IPTU_TITULAR = 'O', IM_IPTU_NOMETITULAR = 'Espólio', IM_VALORESPVENDA = 350000.5 where IM_CODIGO = 123"));
    TFrm_Arq_Imoveis &j = abrir();
    capturar(j, "arquivo-lista");
    escolher(123);
    // A hidden column has no area on the screen, so the click needs the first column that is
    // shown. The mouse events go to the viewport, since that is the widget in a Qt item view that
    // receives them.
    int coluna = 0;
    while (j.DBGridLista->isColumnHidden(coluna))
        ++coluna;
    const QRect celula = j.DBGridLista->visualRect(j.DBGridLista->model()->index(j.DBGridLista->currentIndex().row(), coluna));
    QTest::mouseClick(j.DBGridLista->viewport(), Qt::LeftButton, {}, celula.center());
    QTest::mouseDClick(j.DBGridLista->viewport(), Qt::LeftButton, {}, celula.center());
    ASSERT_EQ(j.PageControl1->currentWidget(), j.TSCadastro);
    QStringList paginas;
    for (int i = 0; i < j.pageControl2->count(); ++i)
        paginas << j.pageControl2->tabText(i);
    EXPECT_EQ(paginas, (QStringList{"Dados Gerais", "Dados Complementares", "Valores", "Contas Água e Luz", "Observações",
                                    "Situação Site", "CARACTERÍSTICAS"}));
    EXPECT_EQ(j.pageControl2->currentWidget(), j.TSGeral);
    // Codes are shown with at least four digits, so 123 appears as "0123".
    EXPECT_EQ(j.DBTCodigo->text(), QStringLiteral("0123"));
    EXPECT_EQ(j.RGTipo->checkedButton()->text(), QStringLiteral("Apartamento"));
    EXPECT_EQ(j.EdtEndereco->text(), QStringLiteral("Praça São João, 10"));
    EXPECT_EQ(j.EdtBairro->text(), QStringLiteral("Centro"));
    EXPECT_EQ(j.EdtPropietario->text(), QStringLiteral("João Proprietário"));
    // IM_ESTADO "O" makes the label read "Ocupante" and shows the stored occupant beside it.
    EXPECT_EQ(j.LblOcup->text(), QStringLiteral("Ocupante"));
    EXPECT_EQ(j.EdtOcupante->text(), QStringLiteral("Inquilino antigo"));
    // The box is enabled because IM_GARAGEM is "S", and it is still read-only: enabled here tells
    // that the field applies, not that it can be changed. Property 5 has no garage stored, so at
    // the end of the test the same box is off.
    EXPECT_TRUE(j.EdtGaragemVagas->isEnabled());
    EXPECT_FALSE(j.CBGaragemTrancada->isEnabled()) << "no tick changes here";
    EXPECT_EQ(j.EdtGaragemVagas->text(), QStringLiteral("2"));
    EXPECT_EQ(j.findChild<QLineEdit *>(QStringLiteral("IM_AGUACONTA"))->text(), QStringLiteral("SAN-77"));
    EXPECT_EQ(j.findChild<QLineEdit *>(QStringLiteral("EdtValorVenda"))->text(), QStringLiteral("350.000,50"));
    EXPECT_EQ(j.MemoObs->toPlainText(), QStringLiteral("Chave na portaria"));
    // The red tab title tells the user that there are notes to read without opening the page.
    EXPECT_EQ(j.pageControl2->tabBar()->tabTextColor(j.pageControl2->indexOf(j.TSObservacoes)), QColor(Qt::red));
    capturar(j, "arquivo-dados-gerais");
    j.pageControl2->setCurrentWidget(j.TSDadosComplementares);
    // A widget counts as visible only when its page is in front, so the page is brought up before
    // the panel is checked. The panel depends on IM_IPTU_TITULAR, set to "O" above.
    EXPECT_TRUE(j.PnlIPTU_Titular->isVisible());
    capturar(j, "arquivo-dados-complementares");

    j.pageControl2->setCurrentWidget(j.TSGeral);
    // Besides plain typing, F3 and Return are tried in each box, since a key could open a look-up
    // even where the text cannot be changed.
    for (QLineEdit *e : {j.EdtEndereco, j.EdtBairro, j.EdtPropietario, j.DBEdit1}) {
        SCOPED_TRACE(e->objectName().toStdString());
        EXPECT_TRUE(e->isReadOnly());
        e->setFocus();
        QTest::keyClicks(e, QStringLiteral("X"));
        QTest::keyClick(e, Qt::Key_F3);
        QTest::keyClick(e, Qt::Key_Return);
    }
    QTest::mouseClick(j.DBCheckBox3, Qt::LeftButton);
    QTest::mouseClick(j.RGEstado->findChildren<QRadioButton *>().first(), Qt::LeftButton);
    EXPECT_EQ(m.dm.cds_arqimoveis.state(), ds::DataSetState::Browse);
    EXPECT_FALSE(j.DBCheckBox3->isChecked());
    EXPECT_EQ(j.EdtBairro->text(), QStringLiteral("Centro"));
    EXPECT_TRUE(dialogos.pedidos().isEmpty()) << "no look-up opened";
    for (QPushButton *b : {j.PesquisaCEP, j.BtnBairros, j.BtnProprietario, j.BtnAgenciador, j.BtnAgencia, j.BtnCondominio,
                           j.BtnEmpreendimento, j.BtnHistoricoProprietario, j.BtnHistorico, j.BtnTaxa})
        EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString();
    // Three columns are read as one text: the address, then "O" for IM_ESTADO, then "-" because
    // IM_OFERTA_VENDA is null. Without coalesce that null would make the whole result null.
    EXPECT_EQ(m.ler(QStringLiteral("select IM_ENDERECO || IM_ESTADO || coalesce(IM_OFERTA_VENDA, '-') from IMOVEIS where IM_CODIGO = 123"))
                  .toString(),
              QStringLiteral("Praça São João, 10O-"));

    // Another row: the pages follow it.
    escolher(5);
    j.PageControl1->setCurrentWidget(j.TSCadastro);
    EXPECT_EQ(j.EdtEndereco->text(), QStringLiteral("Avenida Brasil, 5"));
    EXPECT_EQ(j.EdtPropietario->text(), QStringLiteral("Maria Sócia"));
    // An empty memo must clear the text of the row shown before.
    EXPECT_TRUE(j.MemoObs->toPlainText().isEmpty());
    EXPECT_FALSE(j.EdtGaragemVagas->isEnabled());
}

// Every box, memo and check of the record is read-only from its first
// showing, whatever page shows it: typing changes nothing, says nothing, and
// the row stays as stored (read through a connection of its own).
TEST_F(ArqImoveisTest, CadastroNaoAceitaDigitacao)
{
    m.executar(QStringLiteral("update IMOVEIS set IM_OBSERVACAO = 'Chave na portaria', IM_VALORESPVENDA = 487350.75 where IM_CODIGO = 123"));
    TDM_2 dm2{m.dm};
    TFrm_Arq_Imoveis &j = abrir();
    escolher(123);
    j.PageControl1->setCurrentWidget(j.TSCadastro);
    // Comparing with an empty list, instead of counting, makes a failure print the names of the
    // fields that can still be edited.
    EXPECT_EQ(CamposEditaveis(*j.TSCadastro), QStringList());
    for (const QCheckBox *c : j.TSCadastro->findChildren<QCheckBox *>())
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    for (QLineEdit *e : {j.findChild<QLineEdit *>(QStringLiteral("EdtValorVenda")), j.findChild<QLineEdit *>(QStringLiteral("IM_AGUACONTA"))}) {
        ASSERT_TRUE(e);
        // A widget takes the focus only when it is visible, so the pages around it are brought to
        // the front first. Otherwise the keys would test nothing.
        ds::MostrarPaginas(e);
        e->setFocus();
        // With everything selected, typing would replace the value, and the Tab below leaves the
        // box, the moment at which an edited field would be written to the dataset.
        e->selectAll();
        QTest::keyClicks(e, QStringLiteral("1,00"));
        QTest::keyClick(e, Qt::Key_Tab);
    }
    ds::MostrarPaginas(j.MemoObs);
    j.MemoObs->setFocus();
    QTest::keyClicks(j.MemoObs, QStringLiteral("ZZ"));
    // Leaving the record page is one more moment at which a pending change could be stored or
    // asked about, so the checks come after it.
    j.PageControl1->setCurrentWidget(j.TSConsulta);
    EXPECT_EQ(m.dm.cds_arqimoveis.state(), ds::DataSetState::Browse);
    EXPECT_TRUE(dialogos.pedidos().isEmpty()) << dialogos.ultimo().texto.toStdString();
    SqlQuery outra(m.inst.banco());
    outra.setSql(QStringLiteral("select IM_OBSERVACAO || '|' || IM_VALORESPVENDA || '|' || coalesce(IM_AGUACONTA, '') from IMOVEIS where IM_CODIGO = 123"));
    outra.open();
    // Each part is what was stored at the start: the note without "ZZ", the value 487350.75 and
    // not 1,00, and nothing after the last bar because IM_AGUACONTA was never filled.
    EXPECT_EQ(outra.value(0).toString(), QStringLiteral("Chave na portaria|487350.75|"));

    // The inspections are listed only: no document from the archive.
    j.PageControl1->setCurrentWidget(j.TSVistoria);
    ASSERT_TRUE(j.AbaVistorias);
    // The button may be hidden itself or lie in a hidden panel, and both are accepted. isVisibleTo
    // asks about the panel in relation to its page, so the answer holds even for the page that is
    // not in front.
    for (PaginaVistoria *p : {j.AbaVistorias->TabSheet2, j.AbaVistorias->TabSheet3})
        EXPECT_TRUE(p->BtnDocumento->isHidden() || !p->BtnDocumento->parentWidget()->isVisibleTo(p));
}
