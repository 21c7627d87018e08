// The protocol registry by keys and clicks on a real database: the list by
// period and search, the agency as a party, the save checks, closing and
// reopening, the look-ups, the clone, and the protocol sheets in PDF.
#include "DataModuloTeste.h"
#include "Captura.h"
#include "Digitacao.h"
#include "EscolhaConsulta.h"
#include "FiltroEmPdf.h"
#include "EsperaModal.h"
#include "GravadorDialogos.h"
#include "LeituraArquivos.h"
#include "OutraConexao.h"
#include "RegistroPreservado.h"
#include "RelogioTeste.h"
#include "common/data/UDMReport.h"
#include "common/data/UDMSearch.h"
#include "common/forms/AmbienteCadastros.h"
#include "common/forms/RegistroJanelas.h"
#include "common/library/Instalacao.h"
#include "platform/data/DataSource.h"
#include "platform/report/JanelaVisualizacao.h"
#include "platform/ui/DbGrid.h"
#include "quality/RegrasProtocolos.h"
#include "quality/UCad_Protocolos.h"
#include "quality/UFiltroProtocolos.h"
#include "shell/RegistrosBasicos.h"
#include "shell/UCad_Basico.h"
#include "CaminhosTeste.h"

#include <QComboBox>
#include <QFile>

#include <QApplication>
#include <QButtonGroup>
#include <QRadioButton>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace protocolos_teste {

using ds::DataSetState;

// The constructor writes this name to CF_NOMEIMOB. The seeded protocols and many expectations
// spell the same name out as 'IMOB VELQ', so changing it here alone breaks them.
const QString Imobiliaria = QStringLiteral("IMOB VELQ");

// Googletest builds a new fixture for each test, so every test starts from the same three
// protocols: 12 (type E, open, 05/03/2026), 3 (type S, closed, 28/02/2026) and 40 (type E, open,
// 01/10/2025). A test adds what it needs through m, opens the window with abrir() and then reads
// the window's dataset through dados() and campo(), or the database through ler(). The helpers
// that use janela need the window to exist first.
class Protocolos : public ::testing::Test
{
protected:
    // Seeds the data but opens no window, so a test can still insert or change rows before abrir()
    // makes the first list.
    Protocolos()
    {
        // This callback captures the fixture and is kept in a global, so the destructor has to
        // clear it before the fixture goes.
        Ambiente().CadastrosEmBranco = [this] { return m.dm.CadastrosEmBranco(); };
        // The logged-in user is number 2, BETO: the code for US_CODIGO, the name for every other
        // column asked for. New and cloned protocols are expected to carry this user, while the
        // seeded 12 and 40 belong to user 1, ANA, which tells a copied user from a fresh one.
        Instalacao::DefinirFonteUsuarioLogado([](const QString &coluna) {
            return coluna == QLatin1String("US_CODIGO") ? QStringLiteral("2") : QStringLiteral("BETO");
        });
        m.dm.cds_configuracoes.edit();
        m.dm.cds_configuracoes.field(QStringLiteral("CF_NOMEIMOB")).setValue(Imobiliaria);
        m.dm.cds_configuracoes.field(QStringLiteral("CF_FONE")).setValue(QStringLiteral("4130001000"));
        // Thirty days back from the fixed clock of 10/03/2026 is 08/02/2026, the start of the
        // period the list opens with. Protocols 3 and 12 fall inside it and 40 falls outside.
        m.dm.cds_configuracoes.field(QStringLiteral("CF_DIAATRASOPROTOCOLOS")).setValue(30);
        m.dm.cds_configuracoes.post();
        // The post ends the edit in the dataset; this call then hands the changed settings to the
        // module to be applied.
        m.dm.AplicarAlteracoes(m.dm.cds_configuracoes);
        // The codes and dates carry the expectations. 40 is the highest code, so a new protocol is
        // expected as 41, and it is old enough to stay out of the default period. The client has
        // two different phones, which lets the look-up test see which of them is taken.
        for (const char *sql : {
                 "insert into USUARIO (US_CODIGO, US_USUARIO) values (1, 'ANA')",
                 "insert into USUARIO (US_CODIGO, US_USUARIO) values (2, 'BETO')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_CELULAR, CL_FONERES, CL_EMAIL) "
                 "values (5, 'CARLOS CLIENTE', '41999990000', '4133330000', 'carlos@x.com')",
                 "insert into FORNECEDORES (FO_CODIGO, FO_NOME, FO_FONE, FO_EMAIL) values (8, 'DIEGO FORNECEDOR', '4132221111', 'diego@x.com')",
                 "insert into GRUPPROT (GP_CODIGO, GP_DESCRICAO) values (4, 'CHAVES DO IMOVEL')",
                 "insert into PROTOCOLOS (PR_CODIGO, PR_TIPO, PR_SITUACAO, PR_DATA, PR_USUARIO, PR_DESCRICAO, PR_NOMEREMETENTE, "
                 "PR_NOMEDESTINATARIO, PR_TIPOREMETENTE, PR_TIPODESTINATARIO) values (12, 'E', 'ABERTO', '2026-03-05', 1, "
                 "'CONTRATO ASSINADO', 'CARLOS CLIENTE', 'IMOB VELQ', 'C', 'O')",
                 "insert into PROTOCOLOS (PR_CODIGO, PR_TIPO, PR_SITUACAO, PR_DATA, PR_USUARIO, PR_DESCRICAO, PR_NOMEREMETENTE, "
                 "PR_NOMEDESTINATARIO, PR_TIPOREMETENTE, PR_TIPODESTINATARIO) values (3, 'S', 'FECHADO', '2026-02-28', 2, "
                 "'VISTORIA', 'IMOB VELQ', 'DIEGO FORNECEDOR', 'O', 'F')",
                 "insert into PROTOCOLOS (PR_CODIGO, PR_TIPO, PR_SITUACAO, PR_DATA, PR_USUARIO, PR_DESCRICAO, PR_NOMEREMETENTE, "
                 "PR_NOMEDESTINATARIO) values (40, 'E', 'ABERTO', '2025-10-01', 1, 'ANTIGO', 'X', 'IMOB VELQ')",
             })
            m.executar(QString::fromUtf8(sql));
    }
    // A destructor's body runs before the members are destroyed, so the window goes while the data
    // module it was built on still exists. Deleting a null pointer does nothing, which covers a
    // test that opened no window or whose window was already destroyed with its parent. The two
    // global hooks are then reset, so that nothing calls into a fixture that is gone.
    ~Protocolos() override
    {
        delete janela.data();
        Ambiente() = {};
        Instalacao::DefinirFonteUsuarioLogado({});
    }

    // Opens the registry as a window of its own and keeps it in janela for the other helpers. It
    // returns a value, so it can use EXPECT but not ASSERT: a window that fails to become active
    // is reported and the test goes on.
    TFrm_Cad_Protocolos &abrir()
    {
        janela = new TFrm_Cad_Protocolos(nullptr, m.dm);
        // Closing must hide the window and not delete it, because tests still use the reference
        // after close(), for instance to check isVisible(). The fixture's destructor deletes it.
        janela->setAttribute(Qt::WA_DeleteOnClose, false);
        janela->show();
        janela->activateWindow();
        // Focus and key handling depend on an active window, so the tests wait for it before they
        // type.
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela));
        return *janela;
    }

    // Dereferences janela without a check, so it is valid once abrir() has run or a test has set
    // janela itself.
    ds::DataSet &dados() const { return janela->controle().dados(); }
    // Reads the current row of the dataset and not a box on the screen, so it shows whether typed
    // or chosen values reached the record.
    QString campo(const char *nome) const { return dados().field(QString::fromLatin1(nome)).asString(); }

    // Walks the whole dataset in its own order and joins the codes, as in "3,12"; an empty list
    // gives an empty string. The walk leaves the cursor past the last row, so call irPara() before
    // anything that depends on the current protocol.
    QString listados() const
    {
        ds::DataSet &d = dados();
        QStringList codigos;
        for (d.first(); !d.eof(); d.next())
            codigos << d.field(QStringLiteral("PR_CODIGO")).asString();
        return codigos.join(u',');
    }

    // Sets the text and clicks the search button. The Return key in the same box is the other way
    // to search, used by the test of invalid dates.
    void pesquisar(const QString &texto)
    {
        janela->EdtPesquisa->setText(texto);
        QTest::mouseClick(janela->BtnExecutaPesquisa, Qt::LeftButton);
    }

    // Makes the protocol with this code current. ASSERT leaves this helper and not the calling
    // test, so after a failed locate the test continues on whatever row is current.
    void irPara(int codigo)
    {
        ASSERT_TRUE(dados().locate(QStringLiteral("PR_CODIGO"), codigo));
    }

    // Taking the focus makes the box used before lose it, so its leaving checks run as they would
    // for a user. Selecting everything first makes the typed text replace the old one.
    static void digitar(QLineEdit *caixa, const QString &texto)
    {
        caixa->setFocus();
        caixa->selectAll();
        DigitarTeclas(caixa, texto);
    }

    // Gives the value as text, which is why counts are compared with strings such as "3".
    QString ler(const QString &sql) const { return m.ler(sql).toString(); }

    // The sheet asked for with the answers given, saved as PDF; its text.
    QString ficha(QPushButton *botao, QList<int> respostas)
    {
        // The answers are queued before the click and used in the order given. In the sheet tests
        // {Sim} prints the current protocol, {Nao, Sim} prints all the listed ones and {Nao, Nao}
        // prints nothing.
        GravadorDialogos dialogos;
        for (int r : respostas)
            dialogos.responder(r);
        // A new number for each sheet keeps a later reading from finding the PDF of an earlier
        // one.
        const QString arquivo = pasta.filePath(QStringLiteral("ficha%1.pdf").arg(++fichas));
        // This has to stand ready before the click: the preview is modal, so the click does not
        // return until the handler has saved the PDF and rejected the window.
        EsperaModal<rel::JanelaVisualizacao> previa([&](rel::JanelaVisualizacao &v) {
            EXPECT_TRUE(v.salvarComo(arquivo));
            v.reject();
        });
        QTest::mouseClick(botao, Qt::LeftButton);
        guardarPdf(arquivo, "protocolos_ficha");
        // An empty text means that no preview opened, which is how a test proves that nothing was
        // printed.
        return previa.executou() ? leitura::TextoPdf(arquivo) : QString();
    }

    // Members are built from top to bottom and destroyed in reverse. This one comes first so that
    // it encloses the life of all the others, and m must stay above busca and relatorios, which
    // are built on its data module.
    RegistroPreservado registro;
    DataModuloTeste m;
    // Fixes today as 10/03/2026. The default periods, the date of a new or cloned protocol and the
    // expected texts all follow from this day, so moving it means working them out again.
    RelogioTeste relogio{QDate(2026, 3, 10)};
    TDMSearch busca{m.dm};
    TDMReport relatorios{m.dm};
    // A guarded pointer: it turns null when the window is destroyed elsewhere, as happens when a
    // QMdiArea that holds it goes out of scope. The destructor then has nothing left to delete.
    QPointer<TFrm_Cad_Protocolos> janela;
    QTemporaryDir pasta;
    // Counts the sheets asked for by this test and supplies the number in their file names.
    int fichas = 0;
};

} // namespace protocolos_teste
using namespace protocolos_teste;

// One search box serves both for the protocol number and for the situation, and it searches within
// the period. The test goes through the kinds of text it may receive, then checks the row colours.
TEST_F(Protocolos, ListaDoPeriodoPorNumeroOuSituacaoComValoresLigados)
{
    TFrm_Cad_Protocolos &t = abrir();
    EXPECT_EQ(t.windowTitle(), QStringLiteral("PROTOCOLOS - Cadastro"));
    // Today less the 30 configured days: ten days back from 10/03 is 28/02, and twenty more is
    // 08/02.
    EXPECT_EQ(t.EdtDataIni->text(), QStringLiteral("08/02/2026"));
    EXPECT_EQ(t.EdtDataFim->text(), QStringLiteral("10/03/2026"));
    EXPECT_EQ(listados(), QStringLiteral("3,12")) << "the last 30 days, at once";
    EXPECT_EQ(t.lblFiltro->text(), QStringLiteral("De 08/02/2026 até 10/03/2026"));
    capturarEmTelaPequena(t, "protocolos_lista");

    GravadorDialogos dialogos;
    const struct
    {
        // "aber" and "fech" are beginnings of ABERTO and FECHADO. The quote and the percent sign
        // must count as plain text and find nothing, neither breaking the query nor matching every
        // row. 40 exists but lies outside the period. 4294967308 is 2^32 + 12, which would find
        // protocol 12 if it were cut to 32 bits. The empty text brings the period's list back.
        const char *texto, *codigos;
    } casos[] = {{"12", "12"}, {"aber", "12"}, {"fech", "3"}, {"'", ""}, {"%", ""}, {"40", ""}, {"4294967308", ""}, {"", "3,12"}};
    for (const auto &c : casos) {
        pesquisar(QString::fromUtf8(c.texto));
        EXPECT_EQ(listados(), QLatin1String(c.codigos)) << c.texto;
    }
    // Checked once after all the searches: not even the quote or the oversized number may raise a
    // dialog.
    EXPECT_TRUE(dialogos.pedidos().isEmpty()) << dialogos.textos().join(u'|').toStdString();

    // A closed row is white on red; an open one keeps the grid's colours.
    for (const auto &[codigo, fechado] : {std::pair{3, true}, std::pair{12, false}}) {
        // The drawing handler is called directly with row number 0 for both protocols, so the
        // difference in colour has to come from the record made current here.
        irPara(codigo);
        ds::DbGrid::EstiloLinha estilo;
        t.DBGridLista->onDrawRow(dados(), 0, estilo);
        // Comparing with fechado checks both directions: red must be there for the closed protocol
        // and must be absent for the open one.
        EXPECT_EQ(estilo.fundo == QBrush(Qt::red), fechado) << codigo;
        EXPECT_EQ(estilo.texto == QColor(Qt::white), fechado) << codigo;
    }
}

// A period date that is no date marks its box when the box is left (no
// dialog: the keys typed at once in the next box stay there), and a search
// run with it anyway says why in Portuguese and lists the whole table.
TEST_F(Protocolos, DataInvalidaDoPeriodoMarcadaEAListaInteira)
{
    TFrm_Cad_Protocolos &t = abrir();
    GravadorDialogos dialogos;
    // Answers whatever dialog the searches raise, so a message cannot block the test; the texts
    // stay recorded for the comparisons below.
    dialogos.aceitarTodos();
    const QString invalida = QStringLiteral("Data inválida, proceda a correção.");
    const struct
    {
        // "mensagem" is the one dialog expected from the search, null when the date is good.
        // "codigos" is the list that results, and "marcada" says whether leaving the box marks it.
        // Letters leave the date blank, which is not marked but is still refused by the search.
        // The bad date comes twice so that a mark taken away by the case between them is seen to
        // return.
        const char *digitado, *mensagem, *codigos;
        bool marcada;
    } casos[] = {
        {"31022026", "Erro ao tentar aplicar o filtro! \"31/02/2026\" não é uma data válida.", "3,12,40", true},
        {"ab/cd/efgh", "Erro ao tentar aplicar o filtro! A data do período está em branco.", "3,12,40", false},
        {"31022026", "Erro ao tentar aplicar o filtro! \"31/02/2026\" não é uma data válida.", "3,12,40", true},
        {"", "Erro ao tentar aplicar o filtro! A data do período está em branco.", "3,12,40", false},
        {"01032026", nullptr, "12", false},
    };
    // All the cases run in the same window, one after the other, so each also shows that nothing
    // is left over from the previous one, such as its mark or its tooltip. In the last case the
    // period starts on 01/03/2026, which leaves out protocol 3 of 28/02.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.digitado);
        dialogos.limpar();
        t.PageControl1->setCurrentWidget(t.TSConsulta);
        t.EdtPesquisa->clear();
        // Clicks four pixels from the right edge, where a plain click would just place the cursor,
        // so a full selection has to come from the box's own handling.
        QTest::mouseClick(t.EdtDataIni, Qt::LeftButton, {}, QPoint(t.EdtDataIni->width() - 4, 5));
        // Returns to the event loop for a moment, so that a selection made after the click has
        // time to happen.
        QTest::qWait(10);
        EXPECT_EQ(t.EdtDataIni->selectionStart(), 0) << "a click selects the whole date";
        EXPECT_EQ(t.EdtDataIni->selectedText().size(), t.EdtDataIni->displayText().size());
        // Empties the selected date first, so the digits fill the box from its start and no part
        // of the old date remains.
        QTest::keyClick(t.EdtDataIni, Qt::Key_Delete);
        QTest::keyClicks(t.EdtDataIni, QString::fromLatin1(c.digitado));
        // A click into "Protocolo" and "aber" typed at once.
        QTest::mouseClick(t.EdtPesquisa, Qt::LeftButton);
        // Gives any delayed reaction to leaving the date box its chance to run before the next
        // keys are typed; a dialog or a stolen focus would show up at this point.
        QTest::qWait(10);
        EXPECT_EQ(t.EdtDataIni->toolTip(), c.marcada ? invalida : QString()) << "the box shows " << t.EdtDataIni->displayText().toStdString();
        if (c.marcada) {
            EXPECT_EQ(t.StsBr1->text(), invalida);
        }
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        // The keys go to whichever widget has the focus and not to EdtPesquisa by name. If leaving
        // the date had pulled the focus back, the letters would land elsewhere and the comparison
        // below would fail.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("aber"));
        EXPECT_TRUE(dialogos.pedidos().isEmpty()) << dialogos.textos().join(u'|').toStdString();
        EXPECT_EQ(t.EdtPesquisa->text(), QStringLiteral("aber")) << "every key kept";
        if (c.marcada)
            capturarEmTelaPequena(t, "protocolos_data_invalida");

        QTest::keyClick(t.EdtPesquisa, Qt::Key_Return);
        // Compares the whole list of dialogs: exactly one with this text, or none at all for the
        // good date.
        EXPECT_EQ(dialogos.textos(), c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList{});
        EXPECT_EQ(listados(), QLatin1String(c.codigos));
        // The panel with the filter's description shows just when a filter was applied; after a
        // refused date the list holds the whole table, including 40 and the closed 3.
        EXPECT_EQ(t.pnFiltro->isVisible(), c.mensagem == nullptr);
        EXPECT_TRUE(t.PageControl1->isTabVisible(t.PageControl1->indexOf(t.TSCadastro)));
        EXPECT_FALSE(t.StsBr1->text().isEmpty());
        EXPECT_EQ(t.EdtPesquisa->text(), QStringLiteral("aber"));
    }
}

// The agency takes the side of the protocol's type, and the other side is
// emptied when it still holds the agency's name.
TEST_F(Protocolos, ImobiliariaComoParteSegueOTipo)
{
    // In type E the agency is the recipient and in type S it is the sender. The steps build on one
    // another in a single new record, so their order matters.
    TFrm_Cad_Protocolos &t = abrir();
    QTest::keyClick(&t, Qt::Key_F2);
    ASSERT_EQ(dados().state(), DataSetState::Insert);
    struct Esperado
    {
        // The expected state after one step. The last two flags say on which side the agency's box
        // is both visible and ticked.
        const char *passo, *remetente, *tipoRemetente, *destinatario, *foneDestinatario;
        bool caixaRemetente, caixaDestinatario;
    };
    const auto conferir = [&](const Esperado &e) {
        SCOPED_TRACE(e.passo);
        EXPECT_EQ(campo("PR_NOMEREMETENTE"), QString::fromUtf8(e.remetente));
        EXPECT_EQ(campo("PR_TIPOREMETENTE"), QLatin1String(e.tipoRemetente));
        EXPECT_EQ(campo("PR_NOMEDESTINATARIO"), QString::fromUtf8(e.destinatario));
        EXPECT_EQ(campo("PR_DESTINATARIOFONE"), QLatin1String(e.foneDestinatario));
        // Visibility and tick are tested together, so a hidden box counts as not ticked whatever
        // state it keeps. While the agency holds a side, the choice of that side's kind must be
        // disabled.
        EXPECT_EQ(t.Remetente.imobiliaria->isVisible() && t.Remetente.imobiliaria->isChecked(), e.caixaRemetente);
        EXPECT_EQ(t.Destinatario.imobiliaria->isVisible() && t.Destinatario.imobiliaria->isChecked(), e.caixaDestinatario);
        EXPECT_EQ(t.Remetente.tipos->button(0)->isEnabled(), !e.caixaRemetente);
        EXPECT_EQ(t.Destinatario.tipos->button(0)->isEnabled(), !e.caixaDestinatario);
    };
    // A new protocol starts as type E: the agency's name and phone, from the settings, are already
    // in the recipient, and the sender is blank with kind C.
    conferir({"new E", "", "C", "IMOB VELQ", "4130001000", false, true});
    capturarEmTelaPequena(t, "protocolos_cadastro");
    EXPECT_EQ(campo("PR_SITUACAO"), QStringLiteral("ABERTO"));
    EXPECT_EQ(campo("PR_CODIGO"), QStringLiteral("41"));
    EXPECT_EQ(campo("US_USUARIO"), QStringLiteral("BETO"));
    // Just the page of the chosen kind shows: page 0 belongs to C, the sender's starting kind, and
    // page 3 to O.
    EXPECT_TRUE(t.Remetente.abas->isTabVisible(0));
    EXPECT_FALSE(t.Remetente.abas->isTabVisible(3));

    // The agency moves to the sender with kind O. The recipient still held the agency's name, so
    // its name and its phone are emptied.
    t.RGTipo->button(1)->click();
    conferir({"E to S", "IMOB VELQ", "O", "", "", true, false});

    // Now the recipient has a name of its own. Going back to E puts the agency over ZECA and
    // empties the sender, whose kind stays O because the step changes the name and not the kind.
    digitar(t.Destinatario.aba[0].nome, QStringLiteral("ZECA"));
    t.RGTipo->button(0)->click();
    conferir({"S to E: a recipient of its own is kept until the agency takes it", "", "O", "IMOB VELQ", "4130001000", false, true});

    // The recipient's box, clicked again after its name was typed over.
    digitar(t.Destinatario.aba[3].nome, QStringLiteral("OUTRO NOME"));
    // Two clicks bring the box back to ticked. Ticking it must write the agency's name and phone
    // again over OUTRO NOME.
    t.Destinatario.imobiliaria->click();
    t.Destinatario.imobiliaria->click();
    conferir({"recipient box", "", "O", "IMOB VELQ", "4130001000", false, true});

    // The sender's box on an "S" protocol whose sender was typed over.
    t.RGTipo->button(1)->click();
    digitar(t.Remetente.aba[3].nome, QStringLiteral("OUTRO"));
    t.Remetente.imobiliaria->click();
    t.Remetente.imobiliaria->click();
    conferir({"sender box", "IMOB VELQ", "O", "", "", true, false});

    GravadorDialogos dialogos;
    // The record is still being inserted, so closing asks whether to cancel it. The answer has to
    // be queued before close().
    dialogos.responder(Dialogos::Sim);
    t.close();
}

// The save checks stop at the first thing missing, so each F5 below gives one message; the test
// supplies one item at a time to reach the next check.
TEST_F(Protocolos, GravarExigeDescricaoRemetenteEDestinatarioNestaOrdem)
{
    TFrm_Cad_Protocolos &t = abrir();
    GravadorDialogos dialogos;
    QTest::keyClick(&t, Qt::Key_F2);
    const QString mensagens[] = {
        QStringLiteral("Por Favor, antes de gravar este registro preencha a Descrição."),
        QStringLiteral("Por Favor, antes de gravar este registro, informe o Remetente."),
        QStringLiteral("Por Favor, antes de gravar este registro, informe o Destinatário."),
    };
    // With everything blank the description is asked for first. Once that is typed the sender is
    // missing, because the agency fills the recipient of a new type E protocol.
    dialogos.responder(Dialogos::Ok);
    QTest::keyClick(&t, Qt::Key_F5);
    digitar(t.EdtDescricao, QStringLiteral("LAUDO"));
    dialogos.responder(Dialogos::Ok);
    QTest::keyClick(&t, Qt::Key_F5);
    t.RGTipo->button(1)->click();  // the agency sends: the recipient is emptied
    dialogos.responder(Dialogos::Ok);
    QTest::keyClick(&t, Qt::Key_F5);
    // An ASSERT, because the loop below reads three entries by index.
    ASSERT_EQ(dialogos.pedidos().size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(dialogos.pedidos()[i].texto, mensagens[i]);
        EXPECT_EQ(dialogos.pedidos()[i].titulo, QStringLiteral("Gravar PROTOCOLO"));
    }
    // After three refusals the record is still a new one and the table holds just the three seeded
    // protocols.
    EXPECT_EQ(dados().state(), DataSetState::Insert);
    EXPECT_EQ(ler(QStringLiteral("select count(*) from PROTOCOLOS")), QStringLiteral("3"));

    // Another workstation took 41 meanwhile: this one is saved as 42.
    m.executar(QStringLiteral("insert into PROTOCOLOS (PR_CODIGO, PR_DESCRICAO) values (41, 'OUTRA ESTACAO')"));
    digitar(t.Destinatario.aba[0].nome, QStringLiteral("CARLOS"));
    QTest::keyClick(&t, Qt::Key_F5);
    // The save must get past the taken number without giving up the record; the dialogs are
    // printed on failure because they would tell why it was refused.
    ASSERT_EQ(dados().state(), DataSetState::Browse) << dialogos.textos().join(u'|').toStdString();
    SqlQuery q(m.db());
    q.setSql(QStringLiteral("select PR_TIPO, PR_SITUACAO, PR_DATA, PR_USUARIO, PR_NOMEREMETENTE, PR_NOMEDESTINATARIO, PR_IMOBILIARIA "
                            "from PROTOCOLOS where PR_CODIGO = 42"));
    q.open();
    ASSERT_FALSE(q.eof());
    // Type and names are what was entered; situation, date and user are the defaults of a new
    // protocol: ABERTO, the fixed day and user 2.
    EXPECT_EQ(q.asString(QStringLiteral("PR_TIPO")), QStringLiteral("S"));
    EXPECT_EQ(q.asString(QStringLiteral("PR_SITUACAO")), QStringLiteral("ABERTO"));
    EXPECT_EQ(q.asDate(QStringLiteral("PR_DATA")), QDate(2026, 3, 10));
    EXPECT_EQ(q.asInteger(QStringLiteral("PR_USUARIO")), 2);
    EXPECT_EQ(q.asString(QStringLiteral("PR_NOMEREMETENTE")), Imobiliaria);
    EXPECT_EQ(q.asString(QStringLiteral("PR_NOMEDESTINATARIO")), QStringLiteral("CARLOS"));
    // The agency is one of the parties here, yet this column must stay null in the stored row.
    EXPECT_TRUE(q.value(QStringLiteral("PR_IMOBILIARIA")).isNull());
    // The record on the screen must carry the new number too, or a later save or sheet would refer
    // to the other workstation's protocol 41.
    EXPECT_EQ(campo("PR_CODIGO"), QStringLiteral("42"));

    // A refusal of the database keeps the record in edit.
    m.executar(QStringLiteral("create exception RECUSA_PROTOCOLO 'recusado'"));
    // The trigger refuses one particular description, so any other update still passes and the
    // refusal can be caused at will by typing RECUSAR.
    m.executar(QStringLiteral("create trigger RECUSA_PROTOCOLO for PROTOCOLOS before update as begin "
                              "if (new.PR_DESCRICAO = 'RECUSAR') then exception RECUSA_PROTOCOLO; end"));
    t.PageControl1->setCurrentWidget(t.TSCadastro);
    digitar(t.EdtDescricao, QStringLiteral("RECUSAR"));
    dialogos.limpar();
    // Stays in force until the end, so it also answers the question that closing asks about the
    // record still in edit.
    dialogos.aceitarTodos();
    QTest::keyClick(&t, Qt::Key_F5);
    EXPECT_EQ(dados().state(), DataSetState::Edit);
    EXPECT_TRUE(dialogos.textos().contains(
        QStringLiteral("Não Foi Possível Completar o Cadastro, Verifique os dados informados e tente novamente!")))
        << dialogos.textos().join(u'|').toStdString();
    EXPECT_EQ(ler(QStringLiteral("select PR_DESCRICAO from PROTOCOLOS where PR_CODIGO = 42")), QStringLiteral("LAUDO"));
    t.close();
}

// "Grupo" must name an existing group or none: leaving the box shows the
// group's description or marks the box; an unknown group (a deleted one,
// one deleted by another workstation before "Gravar" too) is refused naming
// it, the typed protocol kept in insert; nothing else goes into edit.
TEST_F(Protocolos, GrupoInexistenteRecusadoSemPerderODigitado)
{
    // Group 1 exists, 7 is deleted before the window opens, 8 will be deleted in the middle of a
    // save, and 9 is not inserted at all: one group for each way a code can be right or wrong.
    m.executar(QStringLiteral("insert into GRUPPROT (GP_CODIGO, GP_DESCRICAO) values (1, 'DOCUMENTOS PESSOAIS')"));
    m.executar(QStringLiteral("insert into GRUPPROT (GP_CODIGO, GP_DESCRICAO) values (7, 'APAGADO')"));
    m.executar(QStringLiteral("delete from GRUPPROT where GP_CODIGO = 7"));
    m.executar(QStringLiteral("insert into GRUPPROT (GP_CODIGO, GP_DESCRICAO) values (8, 'APAGADO POR OUTRA ESTACAO')"));
    TFrm_Cad_Protocolos &t = abrir();
    GravadorDialogos dialogos;
    // Runs one statement through a second connection, as another workstation would. Qt needs a
    // separate connection name for the clone, and removeDatabase() must come when no QSqlDatabase
    // object uses that name any more; the inner braces end the life of outra before it.
    const auto naOutraEstacao = [this](const QString &sql) {
        {
            QSqlDatabase outra = QSqlDatabase::cloneDatabase(m.db(), QStringLiteral("OUTRA_ESTACAO_GRUPO"));
            ASSERT_TRUE(outra.open());
            SqlQuery::executarDireto(outra, sql);
            outra.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("OUTRA_ESTACAO_GRUPO"));
    };
    // Counts through LerNaOutraConexao and not through ler(), so that a protocol counts as stored
    // when it can be read from outside this window's own work.
    const auto contar = [this] { return LerNaOutraConexao(m.db(), QStringLiteral("select count(*) from PROTOCOLOS")).toInt(); };
    const struct
    {
        const char *grupo, *descricao;  // the description the box shows on leaving; null: marked
        // "apagadoAoGravar" deletes the group during the save itself. "gravado" says whether the
        // save must succeed; an empty group is as good as an existing one.
        bool apagadoAoGravar, gravado;
    } casos[] = {
        {"9", nullptr, false, false},
        {"7", nullptr, false, false},
        {"8", "APAGADO POR OUTRA ESTACAO", true, false},
        {"1", "DOCUMENTOS PESSOAIS", false, true},
        {"", "", false, true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.grupo);
        // Starts each case with an empty record of dialogs, so the check after leaving the box
        // sees just what this case caused.
        dialogos.limpar();
        const int antes = contar();
        QTest::keyClick(&t, Qt::Key_F2);
        ASSERT_EQ(dados().state(), DataSetState::Insert);
        // Kept to show later that a refusal did not change the number, or to find the row once it
        // is saved.
        const QString codigo = campo("PR_CODIGO");
        digitar(t.EdtGrupo, QString::fromLatin1(c.grupo));
        // Tab makes the box lose the focus, which starts the check of the group; the short wait
        // lets a delayed reaction finish.
        QTest::keyClick(t.EdtGrupo, Qt::Key_Tab);
        QTest::qWait(10);
        EXPECT_TRUE(dialogos.pedidos().isEmpty()) << "no dialog on leaving the box: " << dialogos.textos().join(u'|').toStdString();
        // The same sentence must serve in three places: the box's tooltip, the status line, and
        // the dialog when the save is refused.
        const QString recusa = QStringLiteral("O grupo %1 não existe. Escolha um grupo da lista (\"...\") ou deixe o campo em branco.")
                                   .arg(QString::fromLatin1(c.grupo));
        if (c.descricao) {
            EXPECT_EQ(t.EdtGrupoDescricao->text(), QString::fromUtf8(c.descricao));
            EXPECT_TRUE(t.EdtGrupo->toolTip().isEmpty());
        } else {
            EXPECT_EQ(t.EdtGrupo->toolTip(), recusa);
            EXPECT_EQ(t.StsBr1->text(), recusa);
        }
        digitar(t.EdtDescricao, QStringLiteral("Grupo inexistente"));
        // Button 3 is the kind O, where the name is typed freely without choosing a registered
        // person. The sender has to be filled or the save would stop there and not at the group.
        t.Remetente.tipos->button(3)->click();
        digitar(t.Remetente.aba[3].nome, QStringLiteral("Rita Nove"));
        // digitar() takes a QLineEdit, so the remarks box is given the focus by hand.
        t.MemoObservacao->setFocus();
        DigitarTeclas(t.MemoObservacao, QStringLiteral("obs importante"));
        if (c.apagadoAoGravar) {
            // Deleted by another workstation after the checks, before the insert.
            m.dm.cds_protocolos.afterPost = [&](ds::DataSet &) {
                // For group 8 every check has passed by now, so the refusal has to come from the
                // database and still be told with the same words as for a group that was unknown
                // from the start.
                naOutraEstacao(QStringLiteral("delete from GRUPPROT where GP_CODIGO = %1").arg(QString::fromLatin1(c.grupo)));
            };
        }
        dialogos.aceitarTodos();
        QTest::keyClick(&t, Qt::Key_F5);
        // The hook captures this case's variables by reference and would fire again in the next
        // save, so it is removed right after the key.
        m.dm.cds_protocolos.afterPost = {};
        if (c.gravado) {
            EXPECT_EQ(dados().state(), DataSetState::Browse) << dialogos.textos().join(u'|').toStdString();
            EXPECT_EQ(contar(), antes + 1);
            const QVariant grupo = LerNaOutraConexao(m.db(), QStringLiteral("select PR_GRUPO from PROTOCOLOS where PR_CODIGO = %1").arg(codigo));
            // A null group is compared as empty text. For the blank case this demands a real null:
            // a stored zero would read "0" and fail.
            EXPECT_EQ(grupo.isNull() ? QString() : grupo.toString(), QString::fromLatin1(c.grupo));
            continue;
        }
        // Exactly one dialog, with the text of the refusal: a database error shown beside it would
        // fail here.
        EXPECT_EQ(dialogos.textos(), QStringList{recusa});
        EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Gravar PROTOCOLO"));
        EXPECT_EQ(dados().state(), DataSetState::Insert) << "the typed protocol, still new";
        EXPECT_EQ(campo("PR_CODIGO"), codigo);
        EXPECT_EQ(t.EdtDescricao->text(), QStringLiteral("Grupo inexistente"));
        EXPECT_EQ(campo("PR_NOMEREMETENTE"), QStringLiteral("Rita Nove"));
        EXPECT_EQ(campo("PR_OBSERVACAO"), QStringLiteral("obs importante"));
        EXPECT_EQ(campo("PR_TIPOREMETENTE"), QStringLiteral("O"));
        // The cursor goes back to the box that has to be corrected.
        EXPECT_TRUE(t.EdtGrupo->hasFocus());
        EXPECT_EQ(contar(), antes) << "nothing stored";
        // Cancelled, every listed protocol is as it was read, none in edit.
        QTest::mouseClick(t.BtnCancelar, Qt::LeftButton);
        EXPECT_EQ(dados().state(), DataSetState::Browse);
        // No change may be left waiting in the dataset, or it would go out with the save of a
        // later case.
        EXPECT_EQ(m.dm.cds_protocolos.changeCount(), 0);
    }
}

// A group code past 32 bits is refused on the status line and marked as an
// unknown group is, without a dialog and with the text kept in the box; a
// valid group typed over it takes the mark away.
TEST_F(Protocolos, GrupoAlemDe32BitsRecusadoNaBarraDeStatus)
{
    // Group 1 exists on purpose. 4294967297 is 2^32 + 1, so a code cut to 32 bits would become 1
    // and be accepted as a valid group without anyone noticing.
    m.executar(QStringLiteral("insert into GRUPPROT (GP_CODIGO, GP_DESCRICAO) values (1, 'DOCUMENTOS PESSOAIS')"));
    TFrm_Cad_Protocolos &t = abrir();
    GravadorDialogos dialogos;
    QTest::keyClick(&t, Qt::Key_F2);
    ASSERT_EQ(dados().state(), DataSetState::Insert);
    const QString recusa = QStringLiteral("O valor 4294967297 não é válido.");
    digitar(t.EdtGrupo, QStringLiteral("4294967297"));
    QTest::keyClick(t.EdtGrupo, Qt::Key_Tab);
    QTest::qWait(10);
    EXPECT_EQ(dialogos.textos(), QStringList());
    EXPECT_EQ(t.StsBr1->text(), recusa);
    EXPECT_EQ(t.EdtGrupo->toolTip(), recusa);
    EXPECT_EQ(t.EdtGrupo->text(), QStringLiteral("4294967297"));
    // The box keeps the refused text but the record gets nothing from it. What the box shows and
    // what the field holds differ until the code is corrected.
    EXPECT_TRUE(dados().field(QStringLiteral("PR_GRUPO")).isNull());
    digitar(t.EdtGrupo, QStringLiteral("1"));
    QTest::keyClick(t.EdtGrupo, Qt::Key_Tab);
    QTest::qWait(10);
    EXPECT_EQ(dialogos.textos(), QStringList());
    EXPECT_TRUE(t.EdtGrupo->toolTip().isEmpty());
    EXPECT_EQ(t.EdtGrupoDescricao->text(), QStringLiteral("DOCUMENTOS PESSOAIS"));
    EXPECT_EQ(dados().field(QStringLiteral("PR_GRUPO")).asInteger(), 1);
    // Saved with the refused text still in the box: told once, nothing stored.
    digitar(t.EdtGrupo, QStringLiteral("4294967297"));
    // The good code 1 is in the record at this point, so the second refusal also checks that
    // saving does not quietly fall back on the earlier value.
    QTest::keyClick(t.EdtGrupo, Qt::Key_Tab);
    QTest::qWait(10);
    EXPECT_EQ(t.EdtGrupo->toolTip(), recusa);
    digitar(t.EdtDescricao, QStringLiteral("Grupo grande"));
    // Description and sender are filled so that the group is the one thing left that can stop the
    // save.
    t.Remetente.tipos->button(3)->click();
    digitar(t.Remetente.aba[3].nome, QStringLiteral("Rita Nove"));
    const QString antes = ler(QStringLiteral("select count(*) from PROTOCOLOS"));
    dialogos.aceitarTodos();
    QTest::keyClick(&t, Qt::Key_F5);
    // The mark and the status line have already told the reason; the save adds one dialog with the
    // same sentence, and no second one.
    EXPECT_EQ(dialogos.textos(), QStringList{recusa});
    EXPECT_EQ(dados().state(), DataSetState::Insert);
    EXPECT_EQ(t.EdtGrupo->text(), QStringLiteral("4294967297"));
    EXPECT_EQ(ler(QStringLiteral("select count(*) from PROTOCOLOS")), antes);
    QTest::mouseClick(t.BtnCancelar, Qt::LeftButton);
}

// A refusal told on the status line, however long, leaves the window and
// its search box at their widths.
TEST_F(Protocolos, TextoLongoDaBarraDeStatusNaoAlargaAJanela)
{
    TFrm_Cad_Protocolos &t = abrir();
    // Both widths are taken before any message, as the measures to compare with at the end.
    const int largura = t.width();
    const int pesquisa = t.EdtPesquisa->width();
    QTest::keyClick(&t, Qt::Key_F2);
    ASSERT_EQ(dados().state(), DataSetState::Insert);
    // The largest signed 32-bit number: it passes the check of size and reaches the check of
    // existence, which has the longer message.
    digitar(t.EdtGrupo, QStringLiteral("2147483647"));
    QTest::keyClick(t.EdtGrupo, Qt::Key_Tab);
    QTest::qWait(10);
    const QString recusa = QStringLiteral("O grupo 2147483647 não existe. Escolha um grupo da lista (\"...\") ou deixe o campo em branco.");
    ASSERT_EQ(t.StsBr1->text(), recusa);
    // Doubles the sentence to go beyond any message the test can provoke by typing, then lets the
    // layout react before the widths are read.
    t.StsBr1->setText(recusa + u' ' + recusa);
    QApplication::processEvents();
    EXPECT_EQ(t.width(), largura);
    EXPECT_EQ(t.EdtPesquisa->width(), pesquisa);
    QTest::mouseClick(t.BtnCancelar, Qt::LeftButton);
}

// At the size it opens with and maximised on a 1366×768 screen, every box
// and button of the record page is shown whole: the parties' names, phones
// and e-mails at their full height, nothing cut by its panel.
TEST_F(Protocolos, CadastroInteiroNoTamanhoDeAberturaEMaximizado)
{
    TFrm_Cad_Protocolos &t = abrir();
    QTest::keyClick(&t, Qt::Key_F2);
    // A name of realistic length with accents; its full width is measured against the box further
    // down.
    digitar(t.Remetente.aba[0].nome, QStringLiteral("Maria José da Silva"));
    // The opening size is checked first because the window is not put back after being maximised.
    for (const bool maximizada : {false, true}) {
        SCOPED_TRACE(maximizada ? "maximised" : "opening size");
        if (maximizada)
            t.showMaximized();
        // Processed twice, since handling a resize can post further layout work that a single
        // round may leave for later.
        QApplication::processEvents();
        QApplication::processEvents();
        capturar(t, maximizada ? "protocolos_cadastro_maximizado" : "protocolos_cadastro_abertura");
        // If the window's least size exceeded its real size, the layout would already be pressing
        // its contents together.
        EXPECT_LE(t.minimumSizeHint().height(), t.height()) << "nothing squeezed";
        EXPECT_LE(t.minimumSizeHint().width(), t.width()) << "nothing squeezed";
        for (QWidget *w : t.TSCadastro->findChildren<QWidget *>()) {
            // Looks at the boxes and buttons on view. Those on the hidden pages of the other kinds
            // are skipped, as their geometry says nothing about what the user sees.
            if (!w->isVisible() || !(qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractButton *>(w)))
                continue;
            SCOPED_TRACE(w->objectName().toStdString());
            EXPECT_GE(w->height(), w->minimumSizeHint().height());
            // Brings the widget's rectangle into the coordinates of the record page, whatever
            // panels lie between, so it can be compared with the page's own rectangle.
            const QRect r(w->mapTo(t.TSCadastro, QPoint(0, 0)), w->size());
            EXPECT_TRUE(t.TSCadastro->rect().contains(r));
        }
        const QLineEdit *nome = t.Remetente.aba[0].nome;
        // Measures the name in the box's own font and asks for 8 pixels more, so the text is not
        // flush with the borders.
        EXPECT_GE(nome->width(), nome->fontMetrics().horizontalAdvance(nome->text()) + 8) << "the name whole";
    }
    GravadorDialogos dialogos;
    dialogos.responder(Dialogos::Sim);
    t.close();
}

// Lower than its opening size, as under the main window's button rows, the
// record page scrolls: the parties' boxes keep the height they need.
TEST_F(Protocolos, CadastroBaixoRolaSemEncolherAsPartes)
{
    TFrm_Cad_Protocolos &t = abrir();
    // Shows the record page without starting a new protocol; nothing is being edited, so no answer
    // is needed at the end.
    t.PageControl1->setCurrentWidget(t.TSCadastro);
    t.resize(t.width(), 480);
    QApplication::processEvents();
    QApplication::processEvents();
    // Makes sure the window really accepted the lower height. If a minimum size had held it up,
    // the checks below would pass without showing anything.
    ASSERT_LT(t.height(), 500);
    for (const auto *bloco : {&t.Remetente, &t.Destinatario}) {
        SCOPED_TRACE(bloco->grupo->objectName().toStdString());
        EXPECT_GE(bloco->grupo->height(), bloco->grupo->minimumSizeHint().height());
        EXPECT_GE(bloco->aba[0].nome->height(), bloco->aba[0].nome->minimumSizeHint().height());
    }
}

// In the main window's area, under its button rows, the registry opens at
// the size its record needs as far as the area allows, not at its frame's:
// the status line's count shows whole and the record needs no scrolling.
TEST_F(Protocolos, NaAreaDaJanelaPrincipalAbreNoTamanhoDoCadastro)
{
    // The area becomes the parent of the window's frame, so its end destroys the registry with it.
    // janela then turns null and the fixture does not delete it again.
    QMdiArea area;
    area.resize(1366, 654);
    area.show();
    // Built here and not by abrir(), because the registry has to sit inside a frame of the area
    // and not be shown as a window of its own.
    janela = new TFrm_Cad_Protocolos(nullptr, m.dm);
    QMdiSubWindow *moldura = area.addSubWindow(janela);
    moldura->show();
    QApplication::processEvents();
    EXPECT_GE(moldura->width(), 1000);
    // The record would like more height than 654 pixels leave, so the frame is expected to take
    // all the area has and no more.
    EXPECT_EQ(moldura->height(), area.viewport()->height());
    TFrm_Cad_Protocolos &t = *janela;
    EXPECT_GE(t.StsBr1->width(), t.StsBr1->fontMetrics().horizontalAdvance(t.StsBr1->text()));
    t.PageControl1->setCurrentWidget(t.TSCadastro);
    QApplication::processEvents();
    for (const auto *bloco : {&t.Remetente, &t.Destinatario}) {
        SCOPED_TRACE(bloco->grupo->objectName().toStdString());
        // The visible region leaves out whatever the enclosing widgets clip. It equals the full
        // size just when no part of the block is scrolled out of sight.
        EXPECT_TRUE(bloco->grupo->visibleRegion().boundingRect().size() == bloco->grupo->size()) << "seen whole";
    }
}

// One button both closes and reopens the protocol; its caption follows the situation of the
// current row. The second half covers leaving the window with an unsaved edit.
TEST_F(Protocolos, FecharEReabrirPerguntamComDescricaoEData)
{
    TFrm_Cad_Protocolos &t = abrir();
    irPara(12);
    EXPECT_EQ(t.BtnFecharProt->text(), QStringLiteral("Fechar Prot"));
    EXPECT_FALSE(t.BtnFechamento->isVisible());
    GravadorDialogos dialogos;
    // A refusal first: the question alone must not touch the stored situation.
    dialogos.responder(Dialogos::Nao);
    QTest::mouseClick(t.BtnFecharProt, Qt::LeftButton);
    EXPECT_EQ(ler(QStringLiteral("select PR_SITUACAO from PROTOCOLOS where PR_CODIGO = 12")), QStringLiteral("ABERTO"));
    dialogos.responder(Dialogos::Sim);
    QTest::mouseClick(t.BtnFecharProt, Qt::LeftButton);
    // The two questions asked so far, one for each click; an ASSERT, since the next lines read the
    // last one.
    ASSERT_EQ(dialogos.pedidos().size(), 2);
    EXPECT_EQ(dialogos.ultimo().texto,
              QStringLiteral("Deseja realmente finalizar este protocolo?\rProtocolo de CONTRATO ASSINADO\rCom início em 05/03/2026."));
    EXPECT_EQ(ler(QStringLiteral("select PR_SITUACAO from PROTOCOLOS where PR_CODIGO = 12")), QStringLiteral("FECHADO"));
    // Saving the situation must leave the same protocol current, because the second click acts on
    // the current row.
    EXPECT_EQ(campo("PR_CODIGO"), QStringLiteral("12"));
    EXPECT_EQ(t.BtnFecharProt->text(), QStringLiteral("Abrir Prot"));
    t.PageControl1->setCurrentWidget(t.TSCadastro);
    // The closing sheet is offered for a closed protocol; it was hidden above while 12 was still
    // open.
    EXPECT_TRUE(t.BtnFechamento->isVisible());

    dialogos.responder(Dialogos::Sim);
    QTest::mouseClick(t.BtnFecharProt, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto,
              QStringLiteral("Deseja abrir novamente este protocolo?\rProtocolo de CONTRATO ASSINADO\rCom início em 05/03/2026."));
    EXPECT_EQ(ler(QStringLiteral("select PR_SITUACAO from PROTOCOLOS where PR_CODIGO = 12")), QStringLiteral("ABERTO"));
    EXPECT_EQ(t.BtnFecharProt->text(), QStringLiteral("Fechar Prot"));

    // "Ficha" waits for the edit to end.
    digitar(t.EdtDescricao, QStringLiteral("X"));
    // Typing into the description puts the record in edit, and the sheet must not be printed from
    // values that are not saved.
    EXPECT_FALSE(t.BtnFicha->isEnabled());
    // Closing with an edit asks; No keeps the window and the edit.
    dialogos.responder(Dialogos::Nao);
    t.close();
    EXPECT_EQ(dialogos.ultimo().texto,
              QStringLiteral("Existe um registro em edição ou inclusão. Deseja cancelar as alterações e fechar o cadastro?"));
    EXPECT_TRUE(t.isVisible());
    dialogos.responder(Dialogos::Sim);
    t.close();
    // This can still be asked because the window is hidden by close() and not deleted. The X typed
    // before was cancelled and did not reach the table.
    EXPECT_FALSE(t.isVisible());
    EXPECT_EQ(ler(QStringLiteral("select PR_DESCRICAO from PROTOCOLOS where PR_CODIGO = 12")), QStringLiteral("CONTRATO ASSINADO"));
}

// Each kind of party has its own look-up, and the chosen row must fill kind, code, name, phone and
// e-mail together. One record is used all through, so every case also has to replace what the
// previous one left.
TEST_F(Protocolos, ConsultasPreenchemAParteEOGrupoCopiaADescricao)
{
    m.executar(QStringLiteral("insert into INTERESSADOS (IN_CODIGO, IN_NOME, IN_FONE, IN_EMAIL, IN_EXCLUIDO) "
                              "values (9, 'EVA INTERESSADA', '4135550000', 'eva@x.com', 'N')"));
    TFrm_Cad_Protocolos &t = abrir();
    QTest::keyClick(&t, Qt::Key_F2);
    const struct
    {
        // "tipo" is at once the position of the radio button, of the page and of the entry in aba.
        // The client's expected phone is the mobile one, 41999990000, and not the home number
        // 4133330000.
        int tipo;
        const char *nome, *codigo, *fone, *email;
    } casos[] = {
        {0, "CARLOS CLIENTE", "5", "41999990000", "carlos@x.com"},
        {1, "DIEGO FORNECEDOR", "8", "4132221111", "diego@x.com"},
        {2, "EVA INTERESSADA", "9", "4135550000", "eva@x.com"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        t.Remetente.tipos->button(c.tipo)->click();
        EXPECT_TRUE(t.Remetente.abas->isTabVisible(c.tipo));
        t.Remetente.aba[size_t(c.tipo)].nome->clear();
        QString titulo;
        // Set up before the click, because the look-up is modal and must be answered while the
        // click is still waiting. The caption is written to titulo for the comparison afterwards.
        EscolherNaConsulta(&titulo);
        QTest::mouseClick(t.Remetente.aba[size_t(c.tipo)].consulta, Qt::LeftButton);
        if (c.tipo != 2) {
            EXPECT_EQ(titulo, QStringLiteral("Remetente - Consulta"));
        }
        EXPECT_EQ(campo("PR_TIPOREMETENTE"), QStringList({"C", "F", "I"})[c.tipo]);
        EXPECT_EQ(campo("PR_REMETENTE"), QLatin1String(c.codigo));
        EXPECT_EQ(campo("PR_NOMEREMETENTE"), QLatin1String(c.nome));
        EXPECT_EQ(campo("PR_REMETENTEFONE"), QLatin1String(c.fone));
        EXPECT_EQ(campo("PR_REMETENTEEMAIL"), QLatin1String(c.email));
    }
    // Moving to type S gives the sender to the agency and frees the recipient, which can then be
    // chosen as a client.
    t.RGTipo->button(1)->click();
    t.Destinatario.tipos->button(0)->click();
    QString titulo;
    EscolherNaConsulta(&titulo);
    QTest::mouseClick(t.Destinatario.aba[0].consulta, Qt::LeftButton);
    EXPECT_EQ(titulo, QStringLiteral("Destinatário - Consulta"));
    EXPECT_EQ(campo("PR_DESTINATARIO"), QStringLiteral("5"));

    EscolherNaConsulta(&titulo);
    QTest::mouseClick(t.BtnGrupo, Qt::LeftButton);
    EXPECT_EQ(titulo, QStringLiteral("GRUPOS DE PROTOCOLOS - Consulta"));
    EXPECT_EQ(campo("PR_GRUPO"), QStringLiteral("4"));
    // Choosing a group also writes its description into the protocol's own, which had not been
    // typed in this test.
    EXPECT_EQ(campo("PR_DESCRICAO"), QStringLiteral("CHAVES DO IMOVEL"));
    EXPECT_EQ(t.EdtGrupoDescricao->text(), QStringLiteral("CHAVES DO IMOVEL"));

    // "Consultar Proprietário": the registry of the tab's kind, on that block's code.
    QString aberta, pesquisada;
    for (const char *classe : {"TFrm_Cad_Clientes", "TFrm_Cad_Fornecedores"})
        RegistroJanelas::Principal().RegistrarJanela(QString::fromLatin1(classe), [&, classe](QWidget *dono) -> QWidget * {
            // Stands in for the real registry window. It has a box with the object name
            // EdtPesquisa, through which the caller hands over the code to search for.
            auto *d = new QDialog(dono);
            auto *pesquisa = new QLineEdit(d);
            pesquisa->setObjectName(QStringLiteral("EdtPesquisa"));
            // The timer fires when the dialog is already running, so the box has been filled by
            // then; it notes which registry was asked for and with what text, and closes the
            // dialog. "classe" is captured by value because the loop has ended by the time this
            // runs.
            QTimer::singleShot(20, d, [&, d, pesquisa, classe] {
                aberta = QString::fromLatin1(classe);
                pesquisada = pesquisa->text();
                d->accept();
            });
            return d;
        });
    // The recipient is client 5, so the clients' registry must open, searching for 5.
    QTest::mouseClick(t.Destinatario.aba[0].cadastro, Qt::LeftButton);
    EXPECT_EQ(aberta, QStringLiteral("TFrm_Cad_Clientes"));
    EXPECT_EQ(pesquisada, QStringLiteral("5"));
    t.Remetente.tipos->button(1)->click();
    t.Remetente.imobiliaria->setChecked(false);
    EXPECT_EQ(t.Remetente.aba[1].cadastro->toolTip(), QStringLiteral("Consultar Proprietário"));
    // The register of windows is shared beyond this test and the functions put into it refer to
    // local variables, so they are taken out before those go.
    for (const char *classe : {"TFrm_Cad_Clientes", "TFrm_Cad_Fornecedores"})
        RegistroJanelas::Principal().RemoverJanela(QString::fromLatin1(classe));

    GravadorDialogos dialogos;
    dialogos.responder(Dialogos::Sim);
    t.close();
}

// A clone is a new protocol copied from the current one: the signed sheet
// of the original keeps its number.
TEST_F(Protocolos, ClonarCriaUmNovoProtocoloAberto)
{
    // The original is closed before the window opens, so the clone's ABERTO cannot be a copied
    // value.
    m.executar(QStringLiteral("update PROTOCOLOS set PR_SITUACAO = 'FECHADO' where PR_CODIGO = 12"));
    TFrm_Cad_Protocolos &t = abrir();
    irPara(12);
    QTest::keyClick(&t, Qt::Key_F3);
    ASSERT_EQ(dados().state(), DataSetState::Insert);
    EXPECT_EQ(campo("PR_CODIGO"), QStringLiteral("41"));
    EXPECT_EQ(campo("PR_SITUACAO"), QStringLiteral("ABERTO"));
    EXPECT_EQ(campo("PR_DESCRICAO"), QStringLiteral("CONTRATO ASSINADO"));
    QTest::keyClick(&t, Qt::Key_F5);
    ASSERT_EQ(dados().state(), DataSetState::Browse);
    // The columns joined in one text: ABERTO, 2026-03-10, 2 and CARLOS CLIENTE. Situation, date
    // and user are new, while the sender is copied from protocol 12.
    EXPECT_EQ(ler(QStringLiteral("select PR_SITUACAO || PR_DATA || PR_USUARIO || PR_NOMEREMETENTE from PROTOCOLOS where PR_CODIGO = 41")),
              QStringLiteral("ABERTO2026-03-102CARLOS CLIENTE"));
    // The original keeps both its situation and its user, 1: cloning must not write to it.
    EXPECT_EQ(ler(QStringLiteral("select PR_SITUACAO || PR_USUARIO from PROTOCOLOS where PR_CODIGO = 12")), QStringLiteral("FECHADO1"));
}

// Each sheet takes its own protocol's declarations and user.
TEST_F(Protocolos, FichasComDeclaracoesEUsuarioDeCadaProtocolo)
{
    TFrm_Cad_Protocolos &t = abrir();
    irPara(12);
    // No to the current protocol alone, then Yes to all those in the list: 3 and 12.
    const QString todas = ficha(t.BtnFicha, {Dialogos::Nao, Dialogos::Sim});
    for (const char *esperado : {"Ficha de Protocolo", "Relatório Sistema Velquora", "CONTRATO ASSINADO", "VISTORIA",
                                 "Declaro Ter Recebido os documentos acima descritos.",
                                 "Declaro Ter Recebido os documentos a cima descritos.",
                                 "Declaro Ter Entregue os documentos acima descritos.", "ANA", "BETO", "DIEGO FORNECEDOR"})
        EXPECT_TRUE(todas.contains(QString::fromUtf8(esperado))) << esperado << "\n" << todas.toStdString();
    EXPECT_FALSE(todas.contains(QStringLiteral("ANTIGO"))) << "outside the list";
    // The word belongs to the type S declaration. One such protocol, 3, is in the list and each
    // sheet has two copies, which makes two.
    EXPECT_EQ(todas.count(QStringLiteral("Entregue")), 2);
    // Protocol 3 is closed, yet its ordinary sheet must not carry the text of the closing sheet.
    EXPECT_FALSE(todas.contains(QStringLiteral("FINALIZADO")));

    const QString uma = ficha(t.BtnFicha, {Dialogos::Sim});
    EXPECT_TRUE(uma.contains(QStringLiteral("CONTRATO ASSINADO")));
    EXPECT_FALSE(uma.contains(QStringLiteral("VISTORIA")));
    // With both questions declined no preview opens, and ficha() returns an empty text.
    EXPECT_TRUE(ficha(t.BtnFicha, {Dialogos::Nao, Dialogos::Nao}).isEmpty());

    // The list's search decides which protocols "Todos" prints.
    pesquisar(QStringLiteral("fech"));
    const QString filtradas = ficha(t.BtnFicha, {Dialogos::Nao, Dialogos::Sim});
    EXPECT_TRUE(filtradas.contains(QStringLiteral("VISTORIA")));
    EXPECT_FALSE(filtradas.contains(QStringLiteral("CONTRATO ASSINADO")));

    // Searching and printing moved through the list, so the closed protocol is made current again
    // before its closing sheet is asked for.
    irPara(3);
    t.PageControl1->setCurrentWidget(t.TSCadastro);
    ASSERT_TRUE(t.BtnFechamento->isVisible());
    const QString fechamento = ficha(t.BtnFechamento, {Dialogos::Sim});
    for (const char *esperado : {"PROTOCOLO FINALIZADO COM SUCESSO.",
                                 "A Imobiliária Declara o Fechamento Deste Protocolo com a Devolução dos Itens Descritos no Campo "
                                 "Descrição.",
                                 "Usuário:"})
        EXPECT_TRUE(fechamento.contains(QString::fromUtf8(esperado))) << esperado << "\n" << fechamento.toStdString();
    EXPECT_FALSE(fechamento.contains(QStringLiteral("Declaro")));
}

// The protocol list report: each of its conditions met and missed once.
TEST_F(Protocolos, RelatorioDeProtocolosPorCadaCondicao)
{
    // Gives protocol 12 a group, so that the conditions "group" and "no group" divide the three
    // protocols.
    m.executar(QStringLiteral("update PROTOCOLOS set PR_GRUPO = 4 where PR_CODIGO = 12"));
    TFrm_Cad_Protocolos &t = abrir();
    t.PageControl1->setCurrentWidget(t.TSCadastro);
    ASSERT_TRUE(t.BtnRelatorios->isVisible());
    QTest::mouseClick(t.BtnRelatorios, Qt::LeftButton);
    // The filter is not modal, so the click returns at once and the window can be found among the
    // registry's children.
    auto *aberto = t.findChild<TFrm_FiltroProtocolos *>();
    ASSERT_TRUE(aberto);
    EXPECT_EQ(aberto->windowTitle(), QStringLiteral("PROTOCOLOS - Relatório"));
    QTest::mouseClick(t.BtnRelatorios, Qt::LeftButton);
    EXPECT_EQ(t.findChildren<TFrm_FiltroProtocolos *>().size(), 1) << "one at a time";
    aberto->close();

    // A second filter, of a derived class that collects the reports as PDF files in pdfs, serves
    // for the conditions below.
    FiltroEmPdf<TFrm_FiltroProtocolos> f(nullptr, m.dm, relatorios);
    f.show();
    capturar(f, "protocolos_filtro");
    // The report's period starts one year back and not 30 days, so protocol 40 of 01/10/2025 is
    // included.
    EXPECT_EQ(f.EdtDataIni->text(), QStringLiteral("10/03/2025"));
    EXPECT_EQ(f.CbUsuario->itemText(1), QStringLiteral("0001 - ANA"));
    EXPECT_EQ(f.CbGrupo->itemText(1), QStringLiteral("SEM GRUPO"));
    // Prints with the conditions now set and returns the codes found in the PDF, or "nada" when no
    // report came out. It hides the fixture's method of the same name inside this test.
    const auto listados = [&] {
        QTest::mouseClick(f.BtnImprimir, Qt::LeftButton);
        if (f.pdfs.isEmpty())
            return QStringLiteral("nada");
        guardarPdf(f.pdfs.last(), "protocolos_relatorio");
        // Taking the file out of the list leaves it empty for the next call; otherwise a refused
        // report would be read as the previous one.
        const QString texto = leitura::TextoPdf(f.pdfs.takeLast());
        QStringList r;
        // The report shows codes with four digits. They are looked for in this fixed order, so the
        // result does not depend on the order of the printed rows.
        for (const char *c : {"0003", "0012", "0040"})
            if (texto.contains(QLatin1String(c)))
                r << QLatin1String(c);
        return r.join(u',');
    };
    // Puts back every condition that a case changes; the end date is not among them because no
    // case touches it.
    const auto reiniciar = [&] {
        f.RGSituacao->button(0)->click();
        f.CbGrupo->setCurrentIndex(0);
        f.CbUsuario->setCurrentIndex(0);
        f.EdtCodigoIni->clear();
        f.EdtCodigoFim->clear();
        f.EdtDataIni->setText(QStringLiteral("10/03/2025"));
    };
    const struct
    {
        const char *caso;
        // The action that sets the single condition of the case, run after the reset.
        std::function<void()> escolher;
        const char *codigos;
    } casos[] = {
        {"all", [] {}, "0003,0012,0040"},
        {"open", [&] { f.RGSituacao->button(1)->click(); }, "0012,0040"},
        {"closed", [&] { f.RGSituacao->button(2)->click(); }, "0003"},
        {"group", [&] { f.CbGrupo->setCurrentIndex(f.CbGrupo->findText(QStringLiteral("0004 - CHAVES DO IMOVEL"))); }, "0012"},
        {"no group", [&] { f.CbGrupo->setCurrentIndex(1); }, "0003,0040"},
        {"user", [&] { f.CbUsuario->setCurrentIndex(f.CbUsuario->findText(QStringLiteral("0002 - BETO"))); }, "0003"},
        {"code range", [&] {
             f.EdtCodigoIni->setText(QStringLiteral("10"));
             f.EdtCodigoFim->setText(QStringLiteral("20"));
         }, "0012"},
        {"period", [&] { f.EdtDataIni->setText(QStringLiteral("01/03/2026")); }, "0012"},
    };
    // Starting from the full report each time, a missing code can be blamed on the one condition
    // just chosen. The start date of 01/03/2026, for example, drops 40 and also 3 of 28/02.
    for (const auto &c : casos) {
        reiniciar();
        c.escolher();
        EXPECT_EQ(listados(), QLatin1String(c.codigos)) << c.caso;
    }
    GravadorDialogos dialogos;
    dialogos.responder(Dialogos::Ok);
    reiniciar();
    f.EdtDataIni->setText(QStringLiteral("99/99/2026"));
    EXPECT_EQ(listados(), QStringLiteral("nada"));
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("\"99/99/2026\" não é uma data válida."));
    // A code beyond 32 bits is no code, never the protocol it would wrap to
    // nor one cut to nine digits: the box keeps all ten, the range refuses it.
    reiniciar();
    f.EdtCodigoIni->setFocus();
    // Typed key by key, so the box's own limits on input take part. 4294967308 is 2^32 + 12 and
    // would print protocol 12 if it wrapped.
    QTest::keyClicks(f.EdtCodigoIni, QStringLiteral("4294967308"));
    EXPECT_EQ(f.EdtCodigoIni->text(), QStringLiteral("4294967308"));
    dialogos.responder(Dialogos::Ok);
    EXPECT_EQ(listados(), QStringLiteral("nada"));
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("'4294967308' não é um código de protocolo."));
    // A click anywhere in a period date selects it whole: typed digits replace it.
    reiniciar();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    // Moves the focus away first, so that the click really enters the date box.
    f.BtnImprimir->setFocus();
    QTest::mouseClick(f.EdtDataIni, Qt::LeftButton, {}, QPoint(f.EdtDataIni->width() - 4, 5));
    QTest::qWait(0);
    EXPECT_EQ(f.EdtDataIni->selectedText().size(), f.EdtDataIni->displayText().size());
    QTest::keyClicks(f.EdtDataIni, QStringLiteral("01032026"));
    EXPECT_EQ(f.EdtDataIni->text(), QStringLiteral("01/03/2026"));
    protocolos::FiltroRelatorio faixa;
    faixa.de = QStringLiteral("01/01/2026");
    faixa.ate = QStringLiteral("31/12/2026");
    // The same rule without the window, where no box limits the text. Cut to 32 bits, 4294967297
    // would be 1 and -4294967284 would be 12, both of which look like ordinary codes.
    for (const char *codigo : {"4294967297", "-4294967284"}) {
        faixa.codigoIni = QString::fromLatin1(codigo);
        try {
            protocolos::CondicoesRelatorio(faixa);
            // Reached when no exception came, which would mean the code was accepted.
            ADD_FAILURE() << codigo << " taken as a code";
        } catch (const std::runtime_error &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("'%1' não é um código de protocolo.").arg(QLatin1String(codigo)));
        }
    }
}

// The remarks print whole in both copies, however long, with the declaration
// and the signature after them; a text longer than a page runs on over the
// next one.
TEST_F(Protocolos, FichaImprimeTodasAsLinhasDasObservacoesNasDuasVias)
{
    TFrm_Cad_Protocolos &t = abrir();
    irPara(12);
    const QStringList quatro = {QStringLiteral("1. Cópia do RG e CPF"), QStringLiteral("2. Comprovante de renda (3 últimos holerites)"),
                                QStringLiteral("3. Comprovante de residência"), QStringLiteral("4. Certidão de casamento")};
    t.PageControl1->setCurrentWidget(t.TSCadastro);
    t.MemoObservacao->setFocus();
    // Return is pressed between the lines and not after the last one, so the stored text must
    // equal the four lines joined by single line breaks.
    for (const QString &linha : quatro) {
        if (linha != quatro.first())
            QTest::keyClick(t.MemoObservacao, Qt::Key_Return);
        DigitarTeclas(t.MemoObservacao, linha);
    }
    QTest::keyClick(&t, Qt::Key_F5);
    ASSERT_EQ(dados().state(), DataSetState::Browse);
    ASSERT_EQ(ler(QStringLiteral("select PR_OBSERVACAO from PROTOCOLOS where PR_CODIGO = 12")), quatro.join(u'\n'));

    QStringList sessenta, palavras;
    for (int i = 1; i <= 60; ++i)
        sessenta << QStringLiteral("Item %1 da lista de documentos").arg(i, 2, 10, QLatin1Char('0'));
    // 500 words of five characters, 499 spaces between them and one at the end make exactly 3000
    // characters. The words are numbered, so a lost or repeated one can be told from the failure.
    for (int i = 1; i <= 500; ++i)
        palavras << QStringLiteral("p%1").arg(i, 4, 10, QLatin1Char('0'));
    const struct
    {
        const char *caso;
        // Pieces short enough to stay on one printed line. The long text is looked for word by
        // word because its line breaks depend on the page's width.
        QStringList linhas;  // what must be read in each copy
        QString gravado;
    } casos[] = {
        {"four lines typed", quatro, {}},
        {"sixty lines", sessenta, sessenta.join(u'\n')},
        {"3000 characters in one line", palavras, palavras.join(u' ') + u' '},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // An empty "gravado" means that the text typed above is already stored and is the one to
        // print.
        if (!c.gravado.isEmpty()) {
            ASSERT_LE(c.gravado.size(), 3000);
            SqlQuery q(m.db());
            q.setSql(QStringLiteral("update PROTOCOLOS set PR_OBSERVACAO = :OBS where PR_CODIGO = 12"));
            q.setParam(QStringLiteral("OBS"), c.gravado);
            q.execSql();
            // The remarks were written straight to the table, so the dataset is read again and the
            // protocol made current once more before printing.
            t.controle().dados().refresh();
            irPara(12);
        }
        const QString texto = ficha(t.BtnFicha, {Dialogos::Sim});
        const QString declaracao[] = {QStringLiteral("Declaro Ter Recebido os documentos acima descritos."),
                                      QStringLiteral("Declaro Ter Recebido os documentos a cima descritos.")};
        // The place in the text up to which everything has been found. Every search starts there,
        // so the pieces must appear in order and the second copy cannot be satisfied by the first.
        qsizetype depois = 0;
        for (int copia = 0; copia < 2; ++copia) {
            for (const QString &linha : c.linhas) {
                const qsizetype onde = texto.indexOf(linha, depois);
                ASSERT_GE(onde, 0) << "copy " << copia + 1 << ": " << linha.toStdString();
                depois = onde + linha.size();
            }
            // After the last line come the copy's own declaration, the signature and the date to
            // fill in. The two declarations differ in "acima" and "a cima", which tells the copies
            // apart.
            for (const QString &fim : {declaracao[copia], QStringLiteral("Ass.:"), QStringLiteral("____/____/________")}) {
                const qsizetype onde = texto.indexOf(fim, depois);
                EXPECT_GE(onde, 0) << "copy " << copia + 1 << ", after the remarks: " << fim.toStdString();
                // A piece that is not found gives -1; keeping the larger value stops the position
                // from falling back to the start of the text.
                depois = std::max(depois, onde);
            }
        }
    }
}

// A group that protocols name cannot be deleted: the refusal says how many
// use it and leaves every row as it was; an unused group goes.
TEST_F(Protocolos, GrupoEmUsoNaoEExcluido)
{
    // All three protocols use group 4, so the refusal must count 3, including those outside the
    // registry's default period.
    m.executar(QStringLiteral("update PROTOCOLOS set PR_GRUPO = 4 where PR_CODIGO in (3, 12, 40)"));
    m.executar(QStringLiteral("insert into GRUPPROT (GP_CODIGO, GP_DESCRICAO) values (5, 'SEM USO')"));
    auto &grupos = *m.dm.findChild<Cadeia *>(QStringLiteral("cds_grupprot"));
    // The groups have no window of their own class here: the general registry form is built from
    // the group dataset and the definition registered under this name.
    TFrm_Cad_Basico tela(nullptr, grupos, *RegistroBasico(QStringLiteral("TFrm_Cad_GrupoProtoc")));
    tela.resize(940, 600);
    tela.show();
    tela.PageControl1->setCurrentWidget(tela.TSConsulta);
    QCoreApplication::processEvents();
    {
        // The description takes the list's room.
        const QAbstractItemModel *modelo = tela.DBGridLista->model();
        // Finds the column by its heading among those shown, since its position depends on the
        // dataset; -1 means it is not there and stops the test.
        int descricao = -1;
        for (int i = 0; i < modelo->columnCount(); ++i)
            if (!tela.DBGridLista->isColumnHidden(i) && modelo->headerData(i, Qt::Horizontal).toString() == QStringLiteral("Descrição"))
                descricao = i;
        ASSERT_GE(descricao, 0);
        // More than 600 of the window's 940 pixels, so the column must take the room that is left
        // and not a fixed width.
        EXPECT_GT(tela.DBGridLista->columnWidth(descricao), 600);
    }
    GravadorDialogos dialogos;
    dialogos.aceitarTodos();
    // Makes the group current and answers Yes to the question of the deletion; aceitarTodos()
    // above takes care of whatever message follows. The record of dialogs is cleared first, so
    // each check sees its own deletion.
    const auto excluir = [&](int codigo) {
        ASSERT_TRUE(grupos.locate(QStringLiteral("GP_CODIGO"), codigo));
        dialogos.limpar();
        dialogos.responder(Dialogos::Sim);
        QTest::mouseClick(tela.BtnExcluir, Qt::LeftButton);
    };
    const auto noBanco = [&](const QString &sql) { return LerNaOutraConexao(m.db(), sql).toString(); };

    excluir(4);
    EXPECT_TRUE(dialogos.textos().contains(
        QStringLiteral("O grupo \"0004 - CHAVES DO IMOVEL\" está em uso em 3 protocolos e não pode ser excluído.")))
        << dialogos.textos().join(u'|').toStdString();
    EXPECT_EQ(grupos.field(QStringLiteral("GP_CODIGO")).asInteger(), 4) << "the row is back in the list";
    // Back to browsing: the group is as it was, nothing to save or cancel.
    EXPECT_EQ(grupos.state(), DataSetState::Browse);
    EXPECT_EQ(tela.StsBr0->text(), QStringLiteral("Consultando"));
    EXPECT_FALSE(tela.BtnGravar->isEnabled());
    EXPECT_FALSE(tela.BtnCancelar->isEnabled());
    EXPECT_TRUE(tela.BtnExcluir->isEnabled());
    capturar(tela, "protocolos_grupos_exclusao_recusada");
    EXPECT_EQ(noBanco(QStringLiteral("select GP_DESCRICAO from GRUPPROT where GP_CODIGO = 4")), QStringLiteral("CHAVES DO IMOVEL"));
    EXPECT_EQ(noBanco(QStringLiteral("select count(*) from PROTOCOLOS where PR_GRUPO = 4")), QStringLiteral("3"));

    // Leaves protocol 12 as the one user of the group, which also tests the singular wording, "1
    // protocolo".
    m.executar(QStringLiteral("update PROTOCOLOS set PR_GRUPO = null where PR_CODIGO in (3, 40)"));
    excluir(4);
    EXPECT_TRUE(dialogos.textos().contains(
        QStringLiteral("O grupo \"0004 - CHAVES DO IMOVEL\" está em uso em 1 protocolo e não pode ser excluído.")));

    excluir(5);
    EXPECT_EQ(noBanco(QStringLiteral("select count(*) from GRUPPROT where GP_CODIGO = 5")), QStringLiteral("0"));
    // Group 4 is the one left: the unused group went and the refused deletions removed nothing.
    EXPECT_EQ(noBanco(QStringLiteral("select count(*) from GRUPPROT")), QStringLiteral("1"));
    // A later group can no longer take the number of one that protocols name.
    EXPECT_THROW(m.executar(QStringLiteral("update PROTOCOLOS set PR_GRUPO = 5 where PR_CODIGO = 3")), std::exception);
}

// The upgrade that adds the groups' key keeps the meaning of rows that name
// a group deleted before it: the group comes back under its number, and a
// zero means no group.
TEST_F(Protocolos, AtualizacaoDaChaveRecuperaGruposApagados)
{
    // Takes the table back to its state before the upgrade. With the key in place the next update
    // would be refused, as no group 7 exists.
    m.executar(QStringLiteral("alter table PROTOCOLOS drop constraint FK_PROTOCOLOS_GRUPO"));
    m.executar(QStringLiteral("update PROTOCOLOS set PR_GRUPO = 7 where PR_CODIGO in (3, 12)"));
    m.executar(QStringLiteral("update PROTOCOLOS set PR_GRUPO = 0 where PR_CODIGO = 40"));
    QFile arquivo(QStringLiteral(VELQ_SOURCE_DIR "/db/sc0691_protocolos_grupo_chave.sql"));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QString script = QString::fromLatin1(arquivo.readAll());
    // Splits the script at each semicolon, so it must not contain a statement with semicolons
    // inside, such as a trigger body. Blank pieces, like the one after the last semicolon, are
    // skipped.
    for (const QString &comando : script.split(u';', Qt::SkipEmptyParts))
        if (!comando.trimmed().isEmpty())
            m.executar(comando.trimmed());
    EXPECT_EQ(ler(QStringLiteral("select GP_DESCRICAO from GRUPPROT where GP_CODIGO = 7")), QStringLiteral("GRUPO 7 (RECUPERADO)"));
    EXPECT_EQ(ler(QStringLiteral("select count(*) from PROTOCOLOS where PR_GRUPO = 7")), QStringLiteral("2"));
    // Just protocol 40, whose zero became null; 3 and 12 still name group 7.
    EXPECT_EQ(ler(QStringLiteral("select count(*) from PROTOCOLOS where PR_GRUPO is null")), QStringLiteral("1"));
    // Two protocols name the recovered group, so a refused deletion proves that the script put the
    // key back.
    EXPECT_THROW(m.executar(QStringLiteral("delete from GRUPPROT where GP_CODIGO = 7")), std::exception);
}

// The group look-up lists at once the groups whose description holds the
// description box's text (all of them for an empty box), under "Código" and
// "Descrição" however often it is searched; the chosen one fills the protocol.
TEST_F(Protocolos, ConsultaDeGruposListaAoAbrirComTitulos)
{
    m.executar(QStringLiteral("insert into GRUPPROT (GP_CODIGO, GP_DESCRICAO) values (6, 'DOCUMENTOS PESSOAIS')"));
    TFrm_Cad_Protocolos &t = abrir();
    QTest::keyClick(&t, Qt::Key_F2);
    const struct
    {
        // The two groups are 4, CHAVES DO IMOVEL, and 6, DOCUMENTOS PESSOAIS. The empty box must
        // list both, and "DOC" must list just the second.
        const char *digitado, *listados;
        int escolhido;
    } casos[] = {{"", "4,6", 4}, {"DOC", "6", 6}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.digitado);
        t.EdtGrupoDescricao->setText(QString::fromLatin1(c.digitado));
        QStringList listados, titulos, titulosDepois;
        QString caption;
        bool descricaoInteira = false;
        // The handler runs while the look-up is open and collects what it sees in local variables;
        // they are compared after the click has returned and the dialog has closed.
        EsperaModal<TFrm_Con_Pai> consulta([&](TFrm_Con_Pai &d) {
            caption = d.windowTitle();
            capturar(d, c.escolhido == 4 ? "protocolos_consulta_grupos" : "protocolos_consulta_grupos_doc");
            // Collects the headings of the columns on view, in order. It is called before and
            // after a search, because running the query again could replace the columns and lose
            // their titles.
            const auto ler = [&d](QStringList &destino) {
                QAbstractItemModel *modelo = d.DBGridLista->model();
                for (int i = 0; i < modelo->columnCount(); ++i)
                    if (!d.DBGridLista->isColumnHidden(i))
                        destino << modelo->headerData(i, Qt::Horizontal).toString();
            };
            ds::DataSet &lista = *d.DtSrc->dataSet();
            // The rows are read before the search button is touched, so they are what the look-up
            // lists by itself on opening. A dataset that is not open leaves the list empty and
            // fails the comparison.
            if (lista.isActive())
                for (lista.first(); !lista.eof(); lista.next())
                    listados << lista.field(QStringLiteral("GP_CODIGO")).asString();
            ler(titulos);
            // The description takes the list's room, on one line.
            for (int i = 0; i < d.DBGridLista->model()->columnCount(); ++i)
                if (d.DBGridLista->model()->headerData(i, Qt::Horizontal).toString() == QStringLiteral("Descrição"))
                    descricaoInteira = d.DBGridLista->columnWidth(i)
                                       > d.DBGridLista->fontMetrics().horizontalAdvance(QStringLiteral("DOCUMENTOS PESSOAIS"));
            QTest::mouseClick(d.BtnExecutaPesquisa, Qt::LeftButton);
            ler(titulosDepois);
            ds::DataSet &depois = *d.DtSrc->dataSet();
            // After the second search the dataset is asked for again and the wanted group made
            // current, since the selection takes the current row.
            depois.locate(QStringLiteral("GP_CODIGO"), c.escolhido);
            d.BtnSelecionar->click();
        });
        QTest::mouseClick(t.BtnGrupo, Qt::LeftButton);
        // If the look-up did not open, the collected values would be empty and the checks after
        // this one would mislead.
        ASSERT_TRUE(consulta.executou());
        EXPECT_EQ(caption, QStringLiteral("GRUPOS DE PROTOCOLOS - Consulta"));
        EXPECT_EQ(listados.join(u','), QLatin1String(c.listados));
        EXPECT_EQ(titulos, (QStringList{QStringLiteral("Código"), QStringLiteral("Descrição")}));
        EXPECT_EQ(titulosDepois, titulos) << "after \"Pesquisar\" too";
        EXPECT_TRUE(descricaoInteira);
        EXPECT_EQ(campo("PR_GRUPO"), QString::number(c.escolhido));
    }
    GravadorDialogos dialogos;
    dialogos.responder(Dialogos::Sim);
    t.close();
}
