// The receivables and payables registries by clicks and keys on a real
// database: generation and the difference panel that keeps the registry
// open, the instalment navigator's refusals, marking for slips, the
// situation dialog, deletion, the quick search, blank mode and the
// consult-only user.
#include "Captura.h"
#include "DataModuloTeste.h"
#include "EdicaoGrade.h"
#include "EscolhaConsulta.h"
#include "EsperaModal.h"
#include "GravadorDialogos.h"
#include "Reativacao.h"
#include "RelogioTeste.h"
#include "common/data/UDMSearch.h"
#include "common/forms/AmbienteCadastros.h"
#include "common/forms/RegistroJanelas.h"
#include "common/library/DireitosUsuario.h"
#include "finance/receivables/JanelasContas.h"
#include "finance/receivables/UAtualizaSituacao.h"
#include "finance/receivables/UCad_Contas.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DbGrid.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace cad_contas_teste {

// Shared fixture of the tests below. Its constructor seeds the database through m and points the
// application's process-wide hooks at this object; a test then opens a window with abrir, moves
// with irPara and parcela, clicks, and checks the screen through naGrade and cabecalhos and the
// tables through ler. The accounts are seeded without instalments, so a test inserts or generates
// those it needs.
class CadContasTest : public ::testing::Test
{
protected:
    CadContasTest()
    {
        // The lambda reads direitos at each call, so a test can restrict the user by filling the
        // map in its own body, before it opens the window. A column that isn't in the map answers
        // "S", except US_AGENCIA, which answers an empty string.
        DireitosUsuario::DefinirFonte([this](const QString &coluna) {
            return direitos.value(coluna, coluna == u"US_AGENCIA" ? QString() : QStringLiteral("S"));
        });
        // Asked again at each call, so a test may switch blank mode on after this constructor has
        // run.
        Ambiente().CadastrosEmBranco = [this] { return m.dm.CadastrosEmBranco(); };
        TFrm_Cad_Contas::PendenciaAberta() = [this](bool aberta) { pendencia = aberta; };
        // The totals are chosen for the three-instalment form 2: 100 does not divide evenly by
        // three, while 90 does. Account 2, with 300, is the one most tests fill with instalments
        // of 100. The text goes through fromUtf8 because of the accented names.
        for (const char *sql : {
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (1, 'JOÃO D''ÁVILA')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (2, 'MARIA SOUZA')",
                 "insert into FORNECEDORES (FO_CODIGO, FO_NOME) values (1, 'PINTOR')",
                 "insert into FORMAPAGAMENTO (FP_CODIGO, FP_DESCRICAO, FP_PARCELAS, FP_VENCAUTOMATICO, FP_VENCPRIMEIRO) "
                 "values (2, '3 MENSAIS', 3, 'S', 'N')",
                 "insert into CONTASRECEBER (CR_CONTA, CR_CLIENTE, CR_DATA, CR_DOCUMENTO, CR_FORMAPGTO, CR_VALORTOTAL, CR_ENTRADA, "
                 "CR_SITUACAO, CR_CAIXACONTABANCARIA) values (1, 1, '2025-03-10', 'LOTE 7', 2, 100, 0, 'ABERTA', 'C')",
                 "insert into CONTASRECEBER (CR_CONTA, CR_CLIENTE, CR_DATA, CR_DOCUMENTO, CR_FORMAPGTO, CR_VALORTOTAL, CR_ENTRADA, "
                 "CR_SITUACAO, CR_CAIXACONTABANCARIA) values (2, 2, '2025-03-10', 'SERVIÇO', 2, 300, 0, 'ABERTA', 'C')",
                 "insert into CONTASPAGAR (CG_CONTA, CG_FORNECEDOR, CG_DATA, CG_DOCUMENTO, CG_FORMAPGTO, CG_VALORTOTAL, CG_ENTRADA, "
                 "CG_CAIXACONTABANCARIA) values (1, 1, '2025-03-10', 'PINTURA', 2, 90, 0, 'C')",
             })
            m.executar(QString::fromUtf8(sql));
    }
    ~CadContasTest() override
    {
        // The window was built on m.dm and may call the hooks while it is destroyed, so it goes
        // before the hooks are cleared and before the members are. If the test has already deleted
        // it, the QPointer is null and the delete does nothing.
        delete janela.data();
        // The hooks outlive the fixture while their lambdas hold its address, so they are emptied
        // here; otherwise the next caller would reach a destroyed object.
        DireitosUsuario::DefinirFonte({});
        Ambiente() = {};
        TFrm_Cad_Contas::PendenciaAberta() = {};
        // Set by the marking test alone, with a lambda that refers to a local of that test.
        TFrm_Cad_Contas::SelecionarContaBancaria() = {};
    }

    // Replaces janela without deleting the window it pointed to. A test that opens a second window
    // must delete the first one itself, as the loops over both sides do.
    TFrm_Cad_Contas &abrir(LadoConta::Tipo tipo)
    {
        if (tipo == LadoConta::Receber)
            janela = new TFrm_Cad_ContasReceber(nullptr, m.dm);
        else
            janela = new TFrm_Cad_ContasPagar(nullptr, m.dm);
        // Keeps the object alive after a successful close(), so the reference returned here stays
        // valid and the test decides when the window is deleted.
        janela->setAttribute(Qt::WA_DeleteOnClose, false);
        janela->show();
        QApplication::processEvents();
        return *janela;
    }

    // Shows the account's record tab.
    void irPara(int conta)
    {
        // Goes through the consult tab even when the record tab is already showing: setting a tab
        // that is already current changes nothing, and the record tab has to be entered again for
        // the account to be shown anew.
        TFrm_Cad_Contas &j = *janela;
        ds::DataSet &d = j.controle().dados();
        j.PageControl1->setCurrentWidget(j.TSConsulta);
        // A fatal assertion leaves this helper only. The calling test goes on, with the window
        // still on the consult tab.
        ASSERT_TRUE(d.locate(j.lado().conta(), conta));
        j.PageControl1->setCurrentWidget(j.TSCadastro);
        QApplication::processEvents();
    }

    // The instalments on screen as "number value", in the grid's order.
    QString naGrade() const
    {
        // Reads the data set behind the grid rather than the painted cells, with values in
        // Brazilian format: three parts of 100 come out as "1 33,33; 2 33,33; 3 33,34".
        ds::DataSet &p = *janela->dsParcelas.dataSet();
        QStringList linhas;
        // The walk ends past the last row, so the position is saved and restored. Tests call this
        // between choosing an instalment and acting on it or checking which one is current.
        const ds::Bookmark atual = p.bookmark();
        for (p.first(); !p.eof(); p.next())
            linhas << p.field(janela->lado().campoParcela("PARCELA")).asString() + u' '
                          + p.field(janela->lado().campoParcela("VALOR")).asCurrency().toBr();
        p.gotoBookmark(atual);
        return linhas.join(QStringLiteral("; "));
    }

    // The instalment grid's visible captions, in their order.
    QString cabecalhos() const
    {
        // Walks the visual positions and maps each to its logical column, so a moved column is
        // listed where the user sees it. Hidden columns are left out.
        QStringList titulos;
        const QHeaderView *h = janela->GridParcelas->horizontalHeader();
        for (int v = 0; v < h->count(); ++v)
            if (const int l = h->logicalIndex(v); !h->isSectionHidden(l))
                titulos << janela->GridParcelas->model()->headerData(l, Qt::Horizontal).toString();
        return titulos.join(u'|');
    }

    // Moves the instalment grid to the instalment.
    void parcela(int numero)
    {
        // The navigator buttons act on the data set's current row, so moving it is enough to
        // choose the instalment.
        ds::DataSet &p = *janela->dsParcelas.dataSet();
        ASSERT_TRUE(p.locate(janela->lado().campoParcela("PARCELA"), numero));
    }

    // Gives the stored value as plain text, not in screen format: a cent reads "0.01" here and
    // "0,01" in naGrade. To check for null, use m.ler directly.
    QString ler(const QString &sql) const { return m.ler(sql).toString(); }

    // Declared first because busca is built on m.dm: members are destroyed in reverse order, so
    // the database outlives what uses it.
    DataModuloTeste m;
    TDMSearch busca{m.dm};
    RelogioTeste relogio{QDate(2025, 3, 14)};
    // Answers are queued with responder before the click that opens the dialog, since the click
    // does not return while a modal dialog waits. The requests made are kept in pedidos until
    // limpar, so tests clear them between cases to keep first() and ultimo() about the current
    // one.
    GravadorDialogos dialogos;
    // Answers by rights column; an absent column means full access, as set up in the constructor.
    QHash<QString, QString> direitos;
    // Becomes null when the window is deleted, which lets both the tests and the destructor delete
    // it.
    QPointer<TFrm_Cad_Contas> janela;
    // The last value the window reported through PendenciaAberta.
    bool pendencia = false;
};

} // namespace cad_contas_teste
using namespace cad_contas_teste;

// Runs the same story on both sides: generate, open a difference of 10,00, fail to close, generate
// again and close.
TEST_F(CadContasTest, GeneratingAndADifferenceThatKeepsTheRegistryOpen)
{
    for (LadoConta::Tipo tipo : {LadoConta::Receber, LadoConta::Pagar}) {
        const bool receber = tipo == LadoConta::Receber;
        SCOPED_TRACE(receber ? "receber" : "pagar");
        TFrm_Cad_Contas &j = abrir(tipo);
        irPara(1);
        QTest::mouseClick(j.BtnGerarParcelas, Qt::LeftButton);
        // 100 in three gives 33,33 each, which adds up to 99,99, so the missing cent goes to the
        // last instalment. 90 divides evenly into 30,00.
        EXPECT_EQ(naGrade(), receber ? QStringLiteral("1 33,33; 2 33,33; 3 33,34") : QStringLiteral("1 30,00; 2 30,00; 3 30,00"));
        EXPECT_FALSE(j.pnDiferenca->isVisible());

        // The second instalment lowered by 10,00 through the navigator.
        parcela(2);
        QTest::mouseClick(j.BtnEditaParcela, Qt::LeftButton);
        // Both sides lose exactly 10,00: 33,33 becomes 23,33 and the sum is 90 against 100; 30,00
        // becomes 20,00 and the sum is 80 against 90. The expected panel text is therefore the
        // same for both.
        j.dsParcelas.dataSet()->field(j.lado().campoParcela("VALOR")).setText(receber ? QStringLiteral("23,33") : QStringLiteral("20,00"));
        QTest::mouseClick(j.BtnGravaParcela, Qt::LeftButton);
        EXPECT_TRUE(j.pnDiferenca->isVisible());
        EXPECT_EQ(j.pnDiferenca->text(), QStringLiteral("Falta: 10,00"));
        EXPECT_TRUE(j.pnDiferenca->styleSheet().contains(u"red"));
        // While the difference lasts, the include button gives way to the LblPreencha notice and
        // the hook reports the pending state.
        EXPECT_FALSE(j.BtnIncluir->isVisible());
        EXPECT_TRUE(j.LblPreencha->isVisible());
        EXPECT_TRUE(pendencia);
        // The two sides differ here: the receivables keep the consult tab enabled during a
        // difference, the payables disable it.
        EXPECT_EQ(j.TSConsulta->isEnabled(), receber);
        capturarEmTelaPequena(j, receber ? "contas_receber_diferenca" : "contas_pagar_diferenca");

        // Queued before close(), which shows the warning and then refuses by returning false.
        dialogos.responder(Dialogos::Ok);
        EXPECT_FALSE(j.close());
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Existe uma diferença entre o total da conta e a soma das parcelas.\rPor favor, "
                                                          "verifique antes de fechar este cadastro."));
        EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Atenção (Parcelas)"));

        // Regenerating mends it.
        QTest::mouseClick(j.BtnGerarParcelas, Qt::LeftButton);
        EXPECT_FALSE(j.pnDiferenca->isVisible());
        EXPECT_TRUE(j.BtnIncluir->isVisible());
        EXPECT_FALSE(pendencia);
        EXPECT_TRUE(j.close());
        // abrir is about to overwrite janela for the other side. The recorded dialogs are dropped
        // too, so the next round cannot read this one's messages.
        delete janela.data();
        dialogos.limpar();
    }
}

TEST_F(CadContasTest, TooMuchShowsSobraInBlue)
{
    // The row is stored before the window opens, so the panel has to compute the difference on
    // showing the account, with no edit made: 100,50 against a total of 100 leaves 0,50 too much.
    m.executar(QStringLiteral("insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VENCIMENTO, CP_VALOR) values (1, 1, '2025-04-10', 100.50)"));
    TFrm_Cad_Contas &j = abrir(LadoConta::Receber);
    irPara(1);
    EXPECT_EQ(j.pnDiferenca->text(), QStringLiteral("Sobra: 0,50"));
    EXPECT_TRUE(j.pnDiferenca->styleSheet().contains(u"blue"));
    EXPECT_TRUE(j.BtnGerarParcelas->isEnabled());
}

// Account 2 gets one instalment with a slip, one settled and one free; account 1 gets a single
// one. Each refusal thus has its own row, and the table is read after the attempts to show that
// nothing was lost.
TEST_F(CadContasTest, NavigatorRefusesWhatWouldLoseOrMisstateAnInstalment)
{
    for (const char *sql : {
             "insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VENCIMENTO, CP_VALOR, CP_BOLETOGERADO) values (2, 1, '2025-04-10', 100, 'S')",
             "insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VENCIMENTO, CP_VALOR, CP_VALORQUITADO, CP_DATAQUITACAO) "
             "values (2, 2, '2025-05-10', 100, 100, '2025-05-10')",
             "insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VENCIMENTO, CP_VALOR) values (2, 3, '2025-06-10', 100)",
             "insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VENCIMENTO, CP_VALOR) values (1, 1, '2025-04-10', 100)",
         })
        m.executar(QString::fromLatin1(sql));
    TFrm_Cad_Contas &j = abrir(LadoConta::Receber);
    irPara(2);
    // resposta is the answer to the confirmation. mensagem is the refusal expected after a "Sim";
    // it is null for the free instalment, which stays because the user answers "Não".
    const struct
    {
        int parcela;
        int resposta;
        const char *mensagem;
    } casos[] = {
        {1, Dialogos::Sim, "Desculpe, a parcela selecionada não pode ser excluída.\r\rExiste um boleto gerado para a parcela selecionada."},
        {2, Dialogos::Sim, "Desculpe, a parcela selecionada não pode ser excluída.\r\rParcela Selecionada já foi quitada."},
        {3, Dialogos::Nao, nullptr},
    };
    for (const auto &c : casos) {
        parcela(c.parcela);
        dialogos.responder(c.resposta);
        // A refused deletion shows two dialogs, the confirmation and then the refusal, so a second
        // answer is queued only for those cases.
        if (c.mensagem)
            dialogos.responder(Dialogos::Ok);
        QTest::mouseClick(j.BtnExcluiParcela, Qt::LeftButton);
        // The confirmation comes first even for an instalment that will be refused; the slip and
        // settlement checks follow the "Sim".
        EXPECT_EQ(dialogos.pedidos().first().texto, QStringLiteral("Confirma a exclusão da parcela atual?"));
        if (c.mensagem) {
            EXPECT_EQ(dialogos.ultimo().texto, QString::fromUtf8(c.mensagem));
        }
        dialogos.limpar();
    }
    EXPECT_EQ(ler(QStringLiteral("select count(*) from CONTASRECEBERPARC where CP_CONTA = 2")), QStringLiteral("3"));

    // A titled instalment keeps its value; its note may change.
    parcela(1);
    QTest::mouseClick(j.BtnEditaParcela, Qt::LeftButton);
    j.dsParcelas.dataSet()->field(QStringLiteral("CP_VALOR")).setText(QStringLiteral("90,00"));
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(j.BtnGravaParcela, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Desculpe, existe um boleto gerado para a parcela selecionada.\r\r"
                                                      "Para alterar o valor ou o vencimento, exclua o boleto e tente novamente!"));
    // Drops the refused 90,00 so the next step does not start on a half-made edit; the table must
    // still hold the original 100.
    QTest::mouseClick(j.BtnCancelaParcela, Qt::LeftButton);
    EXPECT_EQ(ler(QStringLiteral("select CP_VALOR from CONTASRECEBERPARC where CP_CONTA = 2 and CP_PARCELA = 1")), QStringLiteral("100"));

    // A new instalment takes the next number and needs its date and value.
    QTest::mouseClick(j.BtnNovaParcela, Qt::LeftButton);
    EXPECT_EQ(j.dsParcelas.dataSet()->field(QStringLiteral("CP_PARCELA")).asInteger(), 4);
    // Accepts whatever messages the missing date and value bring, without fixing their number or
    // text, then goes back to queued answers. The refused row stays open for insertion, so the
    // lines below fill that same row and save it again.
    dialogos.aceitarTodos();
    QTest::mouseClick(j.BtnGravaParcela, Qt::LeftButton);
    dialogos.aceitarTodos(false);
    EXPECT_EQ(ler(QStringLiteral("select count(*) from CONTASRECEBERPARC where CP_CONTA = 2")), QStringLiteral("3"));
    j.dsParcelas.dataSet()->field(QStringLiteral("CP_VENCIMENTO")).setValue(QDate(2025, 7, 10));
    j.dsParcelas.dataSet()->field(QStringLiteral("CP_VALOR")).setText(QStringLiteral("0,01"));
    QTest::mouseClick(j.BtnGravaParcela, Qt::LeftButton);
    EXPECT_EQ(ler(QStringLiteral("select CP_VALOR from CONTASRECEBERPARC where CP_CONTA = 2 and CP_PARCELA = 4")), QStringLiteral("0.01"));
    // Three instalments of 100 plus one cent make 300,01 against a total of 300. A single cent is
    // enough both to be accepted as a value and to show as a difference.
    EXPECT_EQ(j.pnDiferenca->text(), QStringLiteral("Sobra: 0,01"));

    // The only instalment of an account stays.
    irPara(1);
    dialogos.responder(Dialogos::Sim);
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(j.BtnExcluiParcela, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Esta parcela não pode ser excluída por ser a única parcela da conta!"));
    EXPECT_EQ(ler(QStringLiteral("select count(*) from CONTASRECEBERPARC where CP_CONTA = 1")), QStringLiteral("1"));
}

// The first three instalments each fail for a different reason: a slip already generated, settled,
// and interrupted. The bank account hook must not be called until a fourth, free one is marked.
TEST_F(CadContasTest, MarkingSendsOnlyChargeableInstalmentsToTheAccountDialog)
{
    for (const char *sql : {
             "insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VENCIMENTO, CP_VALOR, CP_BOLETOGERADO) values (2, 1, '2025-04-10', 100, 'S')",
             "insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VENCIMENTO, CP_VALOR, CP_VALORQUITADO, CP_DATAQUITACAO) "
             "values (2, 2, '2025-05-10', 100, 100, '2025-05-10')",
             "insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VENCIMENTO, CP_VALOR, CP_CONTAINTERROMPIDA) values (2, 3, '2025-06-10', 100, 'S')",
         })
        m.executar(QString::fromLatin1(sql));
    QStringList enviadas;
    // Takes the place of the bank account dialog and notes which rows arrive marked, "a" being the
    // value of a marked row. The list is captured by reference, so it must live as long as the
    // window may call the hook within this test.
    TFrm_Cad_Contas::SelecionarContaBancaria() = [&enviadas](QWidget *, Cadeia &p) {
        for (p.first(); !p.eof(); p.next())
            if (p.field(QStringLiteral("MARCADO")).asString() == u"a")
                enviadas << p.field(QStringLiteral("CP_PARCELA")).asString();
    };
    TFrm_Cad_Contas &j = abrir(LadoConta::Receber);
    irPara(2);
    QTest::mouseClick(j.BtnMarcarTodas, Qt::LeftButton);
    // The caption flips even though no instalment here can be charged; the refusal comes only when
    // slips are asked for.
    EXPECT_EQ(j.BtnMarcarTodas->text(), QStringLiteral("Desmarcar Todas as Parcelas"));
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(j.BtnGerarBoletos, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Não será possível gerar os boletos, nenhuma parcela foi selecionada."));
    EXPECT_TRUE(enviadas.isEmpty());
    EXPECT_EQ(ler(QStringLiteral("select count(*) from CONTASRECEBERPARC where CP_CONTA = 2")), QStringLiteral("3"));

    // A chargeable instalment, marked by a click on its "a" cell.
    m.executar(QStringLiteral("insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VENCIMENTO, CP_VALOR) values (2, 4, '2025-07-10', 100)"));
    // The fourth row was inserted behind the window's back. Leaving the account and coming back
    // reads it, and also drops the earlier marks, as the caption below shows.
    irPara(1);
    irPara(2);
    EXPECT_EQ(j.BtnMarcarTodas->text(), QStringLiteral("Marcar Todas as Parcelas"));
    // Finds the logical column by field name, as the model's index and visualRect need it. The
    // loop stops at the mark column or, if there is none, past the last one, where fieldAt gives
    // null.
    int marca = 0;
    while (j.GridParcelas->fieldAt(marca) && j.GridParcelas->fieldAt(marca)->name() != u"MARCADO")
        ++marca;
    EXPECT_EQ(j.GridParcelas->horizontalHeader()->visualIndex(marca), 0);
    // Rows count from zero, so row 3 is the fourth instalment.
    const QModelIndex quarta = j.GridParcelas->model()->index(3, marca);
    // visualRect gives viewport coordinates, so a cell that is scrolled out of view would put the
    // click outside the visible area.
    j.GridParcelas->scrollTo(quarta);
    const QRect celula = j.GridParcelas->visualRect(quarta);
    ASSERT_TRUE(celula.isValid());
    // Item views receive their mouse events on the viewport, and the cell's rectangle is in its
    // coordinates; a click sent to the grid itself would miss the cell.
    QTest::mouseClick(j.GridParcelas->viewport(), Qt::LeftButton, {}, celula.center());
    QTest::mouseClick(j.BtnGerarBoletos, Qt::LeftButton);
    EXPECT_EQ(enviadas, QStringList{QStringLiteral("4")});
    // Marks are never stored.
    EXPECT_EQ(ler(QStringLiteral("select count(*) from CONTASRECEBERPARC where CP_CONTA = 2")), QStringLiteral("4"));
}

// Takes account 2 through a cancelled change, an interruption and a reopening, watching the
// account's situation and the flag of each instalment. The three rows have a generated slip, a
// settlement, and neither.
TEST_F(CadContasTest, InterruptingAsksAReasonAndLeavesSlipsAlone)
{
    for (const char *sql : {
             "insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VENCIMENTO, CP_VALOR, CP_BOLETOGERADO) values (2, 1, '2025-04-10', 100, 'S')",
             "insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VENCIMENTO, CP_VALOR, CP_VALORQUITADO, CP_DATAQUITACAO) "
             "values (2, 2, '2025-05-10', 100, 100, '2025-05-10')",
             "insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VENCIMENTO, CP_VALOR, CP_BOLETOGERADO) values (2, 3, '2025-06-10', 100, 'N')",
         })
        m.executar(QString::fromLatin1(sql));
    // Gives each instalment's number followed by its interruption flag, with "-" for null, as in
    // "1- 2- 3S". The coalesce is needed because joining text to a null gives null, which would
    // drop the row from the list.
    const auto interrompidas = [this] {
        return ler(QStringLiteral("select list(CP_PARCELA || coalesce(CP_CONTAINTERROMPIDA, '-'), ' ') from "
                                  "(select CP_PARCELA, CP_CONTAINTERROMPIDA from CONTASRECEBERPARC where CP_CONTA = 2 order by CP_PARCELA)"));
    };
    TFrm_Cad_Contas &j = abrir(LadoConta::Receber);
    irPara(2);

    // Cancelar gives the change up.
    EsperaModal<TFrm_AtualizaSituacao> cancelar([](TFrm_AtualizaSituacao &d) {
        // The handler must be in place before the click on BtnAtualizarSituacao, which returns
        // only after the dialog closes. Button 0 is the open situation and button 1 the
        // interrupted one.
        EXPECT_TRUE(d.RGSituacao->button(0)->isChecked());
        d.RGSituacao->button(1)->click();
        QTest::mouseClick(d.BtnGravar, Qt::LeftButton);
        // Cancelling the reason leaves the situation dialog open, so it has to be closed here for
        // the outer click to return.
        QTest::mouseClick(d.BtnVoltar, Qt::LeftButton);
    });
    dialogos.responder(Dialogos::Cancelar);
    QTest::mouseClick(j.BtnAtualizarSituacao, Qt::LeftButton);
    EXPECT_EQ(ler(QStringLiteral("select CR_SITUACAO from CONTASRECEBER where CR_CONTA = 2")), QStringLiteral("ABERTA"));
    dialogos.limpar();

    // Nine characters are asked again.
    EsperaModal<TFrm_AtualizaSituacao> interromper([](TFrm_AtualizaSituacao &d) {
        d.RGSituacao->button(1)->click();
        capturar(d, "situacao");
        QTest::mouseClick(d.BtnGravar, Qt::LeftButton);
    });
    // Three dialogs are expected in a row: the reason with nine characters, the same question
    // again with eighteen, and the closing notice.
    dialogos.responder(Dialogos::Ok, QStringLiteral("123456789"));
    dialogos.responder(Dialogos::Ok, QStringLiteral("SEM PAGAR HÁ MESES"));
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(j.BtnAtualizarSituacao, Qt::LeftButton);
    // Fatal on purpose: at(1) below needs at least two recorded requests.
    ASSERT_EQ(dialogos.pedidos().size(), 3);
    EXPECT_EQ(dialogos.pedidos().at(1).titulo, QStringLiteral("Motivo da interrupção."));
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("[INFORMATIVO]"));
    EXPECT_EQ(ler(QStringLiteral("select CR_SITUACAO || ' ' || CR_MOTIVOINTERRUPCAO from CONTASRECEBER where CR_CONTA = 2")),
              QStringLiteral("INTERROMPIDA SEM PAGAR HÁ MESES"));
    // Only the third instalment is interrupted. The first has a slip and the second is settled, so
    // their flags stay null.
    EXPECT_EQ(interrompidas(), QStringLiteral("1- 2- 3S"));
    EXPECT_TRUE(j.pnMotivo->isVisible());
    EXPECT_EQ(j.LblMotivo->text(), QStringLiteral("SEM PAGAR HÁ MESES"));
    capturarEmTelaPequena(j, "contas_receber_interrompida");
    // While the account is interrupted, the buttons that would create, delete or mark instalments
    // or generate slips are disabled.
    for (QPushButton *b : {j.BtnGerarParcelas, j.BtnGerarBoletos, j.BtnNovaParcela, j.BtnExcluiParcela, j.BtnMarcarTodas})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    dialogos.limpar();

    // Reopened.
    EsperaModal<TFrm_AtualizaSituacao> reabrir([](TFrm_AtualizaSituacao &d) {
        EXPECT_TRUE(d.RGSituacao->button(1)->isChecked());
        d.RGSituacao->button(0)->click();
        QTest::mouseClick(d.BtnGravar, Qt::LeftButton);
    });
    QTest::mouseClick(j.BtnAtualizarSituacao, Qt::LeftButton);
    EXPECT_EQ(ler(QStringLiteral("select CR_SITUACAO from CONTASRECEBER where CR_CONTA = 2")), QStringLiteral("ABERTA"));
    // Reopening writes "N" to the unsettled instalments, including the first, whose flag was null
    // before; the settled one is still untouched. No answer is queued this time, as reopening asks
    // for no reason.
    EXPECT_EQ(interrompidas(), QStringLiteral("1N 2- 3N"));
    EXPECT_FALSE(j.pnMotivo->isVisible());
    EXPECT_TRUE(j.BtnGerarParcelas->isEnabled());

    // A finalised account is not changed.
    m.executar(QStringLiteral("update CONTASRECEBER set CR_SITUACAO = 'FINALIZADA' where CR_CONTA = 1"));
    // The situation was changed directly in the table, and irPara only moves among rows already
    // loaded, so the data set is reopened to see it.
    j.controle().dados().close();
    j.controle().dados().open();
    irPara(1);
    EXPECT_FALSE(j.BtnAtualizarSituacao->isEnabled());
}

// Account 1 is held by a settled instalment and account 2 by a slip, and each is linked to a sale,
// so the test can also tell what a refused and a completed deletion do to VENDAS.
TEST_F(CadContasTest, DeletingIsRefusedWhileMoneyOrSlipsHangOnTheAccount)
{
    m.executar(QStringLiteral("insert into VENDAS (VE_CODIGO, VE_CODCONTARECEBER) values (5, 1)"));
    m.executar(QStringLiteral("insert into VENDAS (VE_CODIGO, VE_CODCONTARECEBER) values (6, 2)"));
    // Only the settlement date is filled, with no settled value: the date alone counts as paid.
    m.executar(QStringLiteral("insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VENCIMENTO, CP_VALOR, CP_DATAQUITACAO) "
                              "values (1, 1, '2025-04-10', 100, '2025-04-10')"));
    m.executar(QStringLiteral("insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VENCIMENTO, CP_VALOR, CP_BOLETOGERADO) "
                              "values (2, 1, '2025-04-10', 300, 'S')"));
    TFrm_Cad_Contas &j = abrir(LadoConta::Receber);
    const struct
    {
        int conta;
        const char *mensagem;
    } casos[] = {
        {1, "Não será possível excluir esta conta a receber.\rAo menos uma das parcelas já foi quitada!"},
        {2, "Não será possível excluir esta conta a receber.\rExistem boletos gerados para as parcelas desta conta!"},
    };
    for (const auto &c : casos) {
        irPara(c.conta);
        dialogos.responder(Dialogos::Ok);
        // The key goes to the window itself; the button, the other way to delete, is used further
        // down.
        QTest::keyClick(&j, Qt::Key_F9);
        EXPECT_EQ(dialogos.ultimo().texto, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Atenção (Exclusão Rejeitada!)"));
        dialogos.limpar();
    }
    EXPECT_EQ(ler(QStringLiteral("select count(*) from CONTASRECEBER")), QStringLiteral("2"));
    EXPECT_EQ(ler(QStringLiteral("select VE_CODCONTARECEBER from VENDAS where VE_CODIGO = 5")), QStringLiteral("1"));

    // Once the slip is gone the account goes and the sale forgets it.
    m.executar(QStringLiteral("update CONTASRECEBERPARC set CP_BOLETOGERADO = 'N' where CP_CONTA = 2"));
    irPara(2);
    dialogos.responder(Dialogos::Sim);
    QTest::mouseClick(j.BtnExcluir, Qt::LeftButton);
    EXPECT_EQ(ler(QStringLiteral("select count(*) from CONTASRECEBER where CR_CONTA = 2")), QStringLiteral("0"));
    // Read without ler so that a link set to null can be told from an empty or zero value. The
    // other account's sale, checked next, must keep its link.
    EXPECT_TRUE(m.ler(QStringLiteral("select VE_CODCONTARECEBER from VENDAS where VE_CODIGO = 6")).isNull());
    EXPECT_EQ(ler(QStringLiteral("select VE_CODCONTARECEBER from VENDAS where VE_CODIGO = 5")), QStringLiteral("1"));
}

TEST_F(CadContasTest, DeletingAPayableAsksForItsLinksAndGivesThemBack)
{
    m.executar(QStringLiteral("insert into LANCLOC (LL_CODIGO, LL_CONTAPAGAR, LL_REPASSARPARA, LL_FORNECEDOR) values (1, 1, 'FORNECEDOR', 1)"));
    TFrm_Cad_Contas &j = abrir(LadoConta::Pagar);
    irPara(1);
    // The 1 in the question is the count of linked entries, here the single LANCLOC row inserted
    // above.
    const QString pergunta = QStringLiteral("Atenção\rExistem 1 lançamentos locatários vinculados com esta conta a pagar.\r\r"
                                            "Os dados informados acima, serão perdidos!\r\rDeseja realmente prosseguir?");
    // "Não" to the links, then "Não" to the deletion itself: both keep everything.
    for (int segunda : {-1, int(Dialogos::Nao)}) {
        // With -1 the first question gets "Não" and no second answer is queued, as the deletion
        // question must not appear. In the other round the links get "Sim" and the deletion gets
        // "Não".
        dialogos.responder(segunda < 0 ? Dialogos::Nao : Dialogos::Sim);
        if (segunda >= 0)
            dialogos.responder(segunda);
        QTest::mouseClick(j.BtnExcluir, Qt::LeftButton);
        EXPECT_EQ(dialogos.pedidos().first().texto, pergunta);
        EXPECT_EQ(ler(QStringLiteral("select LL_CONTAPAGAR || ' ' || LL_REPASSARPARA from LANCLOC")), QStringLiteral("1 FORNECEDOR"));
        EXPECT_EQ(ler(QStringLiteral("select count(*) from CONTASPAGAR")), QStringLiteral("1"));
        dialogos.limpar();
    }
    // One "Sim" for the links and one for the deletion.
    dialogos.responder(Dialogos::Sim);
    dialogos.responder(Dialogos::Sim);
    QTest::mouseClick(j.BtnExcluir, Qt::LeftButton);
    EXPECT_EQ(ler(QStringLiteral("select count(*) from CONTASPAGAR")), QStringLiteral("0"));
    // The entry survives the account: its link is cleared and its transfer goes from FORNECEDOR to
    // IMOBILIARIA. The coalesce shows the cleared link as 0, since joining a null would make the
    // whole result null.
    EXPECT_EQ(ler(QStringLiteral("select coalesce(LL_CONTAPAGAR, 0) || ' ' || LL_REPASSARPARA from LANCLOC")), QStringLiteral("0 IMOBILIARIA"));
}

TEST_F(CadContasTest, QuickSearchIsBoundAndAccentBlind)
{
    TFrm_Cad_Contas &j = abrir(LadoConta::Receber);
    // Types the text, presses Enter and returns the account numbers left in the filtered data set,
    // joined by commas; no match gives an empty string.
    const auto buscar = [&j](const QString &texto) {
        j.EdtPesquisa->setText(texto);
        QTest::keyClick(j.EdtPesquisa, Qt::Key_Return);
        QStringList contas;
        ds::DataSet &d = j.controle().dados();
        for (d.first(); !d.eof(); d.next())
            contas << d.field(QStringLiteral("CR_CONTA")).asString();
        return contas.join(u',');
    };
    // Lower case and without accent, this must still find JOÃO D'ÁVILA, and its apostrophe must
    // reach the query as part of the text.
    EXPECT_EQ(buscar(QStringLiteral("d'avila")), QStringLiteral("1"));
    EXPECT_EQ(j.lblFiltro->text(), QStringLiteral("Documento, Cliente ou Endereço Contém d'avila"));
    EXPECT_EQ(buscar(QStringLiteral("servico")), QStringLiteral("2"));
    // Neither the document nor the client name of account 2 contains a "2", so a typed number is
    // matched against a code as well.
    EXPECT_EQ(buscar(QStringLiteral("2")), QStringLiteral("2"));
    // Treated as plain text, this matches no account. Were the quote to end the literal, the
    // condition would be true for both rows and "1,2" would come back.
    EXPECT_EQ(buscar(QStringLiteral("' or 1=1 --")), QString());
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
}

TEST_F(CadContasTest, BlankModeIncludesTheNextNumber)
{
    // Set before the window opens, so it starts in blank mode. Accounts 1 and 2 are seeded, which
    // makes 3 the next number.
    m.cadastrosEmBranco(true);
    TFrm_Cad_Contas &j = abrir(LadoConta::Receber);
    QTest::mouseClick(j.BtnIncluir, Qt::LeftButton);
    EXPECT_EQ(j.controle().dados().state(), ds::DataSetState::Insert);
    EXPECT_EQ(j.controle().dados().field(QStringLiteral("CR_CONTA")).asInteger(), 3);
    EXPECT_EQ(j.controle().dados().field(QStringLiteral("CR_SITUACAO")).asString(), QStringLiteral("ABERTA"));
    EXPECT_EQ(j.PageControl1->currentWidget(), j.TSCadastro);
}

// A new account in blank mode shows the instalment grid before any
// instalment was read: the same columns and captions as once generated.
TEST_F(CadContasTest, TheInstalmentGridHasItsCaptionsBeforeTheFirstInstalments)
{
    m.cadastrosEmBranco(true);
    for (LadoConta::Tipo tipo : {LadoConta::Receber, LadoConta::Pagar}) {
        const bool receber = tipo == LadoConta::Receber;
        SCOPED_TRACE(receber ? "receber" : "pagar");
        TFrm_Cad_Contas &j = abrir(tipo);
        // The receivables have the mark column first, plus the interruption and slip columns,
        // which the payables lack; the caption of the note column also differs between the two.
        const QString esperados = receber ? QStringLiteral("✓|Parcela|Vencimento|Valor|Data Quitação|Valor Quitado|Acréscimo|Desconto|"
                                                           "Interrompida|Boleto Gerado|Observação")
                                          : QStringLiteral("Parcela|Vencimento|Valor|Data Quitação|Valor Quitado|Acréscimo|Desconto|"
                                                           "Observações");
        QTest::mouseClick(j.BtnIncluir, Qt::LeftButton);
        ASSERT_EQ(j.controle().dados().state(), ds::DataSetState::Insert);
        EXPECT_EQ(cabecalhos(), esperados);

        ds::DataSet &d = j.controle().dados();
        d.field(j.lado().campo(receber ? "CLIENTE" : "FORNECEDOR")).setValue(1);
        d.field(j.lado().campo("DOCUMENTO")).setValue(QStringLiteral("ALUGUEL"));
        d.field(j.lado().campo("DATA")).setValue(QDate(2025, 3, 10));
        d.field(j.lado().campo("FORMAPGTO")).setValue(2);
        d.field(j.lado().campo("VALORTOTAL")).setText(QStringLiteral("90,00"));
        // The account is saved before the instalments are generated, and its 90,00 in form 2 then
        // gives three of 30,00.
        QTest::mouseClick(j.BtnGravar, Qt::LeftButton);
        QTest::mouseClick(j.BtnGerarParcelas, Qt::LeftButton);
        EXPECT_EQ(naGrade(), QStringLiteral("1 30,00; 2 30,00; 3 30,00"));
        EXPECT_EQ(cabecalhos(), esperados);
        delete janela.data();
    }
    // No answers were queued, so any dialog on the way is a failure; the texts are printed to show
    // which one appeared.
    EXPECT_TRUE(dialogos.pedidos().isEmpty()) << dialogos.textos().join(u'|').toStdString();
}

TEST_F(CadContasTest, AConsultOnlyUserWritesNothingWhicheverButton)
{
    m.executar(QStringLiteral("insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VENCIMENTO, CP_VALOR) values (2, 1, '2025-04-10', 100)"));
    // Must come before abrir, so the window already finds the restricted right when it opens. The
    // other columns still answer "S".
    direitos = {{QStringLiteral("US_CADCONTASRECEBER"), QStringLiteral("C")}};
    TFrm_Cad_Contas &j = abrir(LadoConta::Receber);
    for (QPushButton *b : {j.BtnIncluir, j.BtnExcluir, j.BtnGravar, j.BtnCancelar})
        EXPECT_FALSE(b->isVisible());
    irPara(2);
    for (QPushButton *b : {j.BtnGerarParcelas, j.BtnMarcarTodas, j.BtnGerarBoletos, j.BtnNovaParcela, j.BtnEditaParcela,
                           j.BtnExcluiParcela, j.BtnAtualizarSituacao}) {
        dialogos.responder(Dialogos::Ok);
        // A disabled button ignores click(), so requiring exactly one dialog below also proves
        // that the button stays enabled and explains itself instead of doing nothing.
        b->click();
        ASSERT_EQ(dialogos.pedidos().size(), 1) << b->objectName().toStdString();
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Seu acesso a este cadastro é somente para consulta.")) << b->objectName().toStdString();
        dialogos.limpar();
    }
    EXPECT_EQ(ler(QStringLiteral("select count(*) from CONTASRECEBERPARC where CP_CONTA = 2")), QStringLiteral("1"));
    EXPECT_EQ(ler(QStringLiteral("select CR_SITUACAO from CONTASRECEBER where CR_CONTA = 2")), QStringLiteral("ABERTA"));
}

TEST_F(CadContasTest, BothRegistriesAreRegisteredByTheirClassNames)
{
    RegistroJanelas registro;
    // The registration receives a function that yields the data module, not the module itself.
    RegistrarJanelasContas(registro, [this] { return &m.dm; });
    for (const char *classe : {"TFrm_Cad_ContasReceber", "TFrm_Cad_ContasPagar"}) {
        // Built without a parent, so the unique_ptr is the window's only owner. The name is the
        // string the factory is looked up by, and both must give a window of the common base
        // class.
        std::unique_ptr<QWidget> w(registro.FabricaDe(QString::fromLatin1(classe))(nullptr));
        ASSERT_TRUE(qobject_cast<TFrm_Cad_Contas *>(w.get())) << classe;
    }
}

TEST_F(CadContasTest, LookUpsFillTheCodeAndShowTheName)
{
    // The codes 3, 4, 7 and 8 are all different, so a look-up that filled the wrong field would
    // show up as a wrong number.
    for (const char *sql : {
             "insert into CENTROCUSTO (CC_CODIGO, CC_DESCRICAO) values (3, 'OBRAS')",
             "insert into AGENCIA (AC_CODIGO, AC_NOME) values (4, 'CENTRO')",
             "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO) values (8, 'RUA DAS FLORES, 10')",
             "insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_COBRANCACODIGOBANCO, CC_RAZAOIMOB) "
             "values (7, 'N', '341', 'IMOB CENTRO')",
         })
        m.executar(QString::fromUtf8(sql));
    for (LadoConta::Tipo tipo : {LadoConta::Receber, LadoConta::Pagar}) {
        TFrm_Cad_Contas &j = abrir(tipo);
        const bool receber = tipo == LadoConta::Receber;
        irPara(1);
        j.GrupoPrevisto->button(1)->click();
        const struct
        {
            QPushButton *botao;
            const char *titulo;
            QString campo;
            int codigo;
            QLineEdit *nome;
            const char *texto;
        } casos[] = {
            {j.BtnPessoa, receber ? "CLIENTES - Consulta" : "FORNECEDORES - Consulta", j.lado().colunaPessoa, 1, j.EdtPessoaNome,
             receber ? "JOÃO D'ÁVILA" : "PINTOR"},
            {j.BtnForma, "FORMA PAGAMENTO - Consulta", j.lado().campo("FORMAPGTO"), 2, j.EdtFormaDescricao, "3 MENSAIS"},
            {j.BtnCentro, "CENTRO DE CUSTO - Consulta", j.lado().campo("CENTROCUSTO"), 3, j.EdtCentroDescricao, "OBRAS"},
            {j.BtnAgencia, "AGÊNCIAS - Consulta", j.lado().campo("AGENCIA"), 4, j.EdtAgenciaNome, "CENTRO"},
            {j.BtnCobranca, "Conta Bancária - Consulta", j.lado().campo("COBRANCA"), 7, nullptr, nullptr},
            {j.BtnImovel, "IMOVEIS - Consulta", QStringLiteral("CR_IMOVEL"), 8, j.EdtImovelEndereco, "RUA DAS FLORES, 10"},
        };
        for (const auto &c : casos) {
            // The table is common to both sides; a look-up that a side does not have leaves its
            // button null and is skipped.
            if (!c.botao)
                continue;
            SCOPED_TRACE(c.titulo);
            // Emptied first, so the name checked afterwards can only have come from this look-up
            // and not from the account as loaded.
            if (c.nome)
                c.nome->clear();
            QString titulo;
            // Arranged before the click, which returns only once the search window has closed. The
            // title is written through the pointer, so titulo has to live until then.
            EscolherNaConsulta(&titulo);
            QTest::mouseClick(c.botao, Qt::LeftButton);
            EXPECT_EQ(titulo, QString::fromUtf8(c.titulo));
            EXPECT_EQ(j.controle().dados().field(c.campo).asInteger(), c.codigo);
            if (c.nome) {
                EXPECT_EQ(c.nome->text(), QString::fromUtf8(c.texto));
            }
        }
        // The bank account look-up has no name box in the table above; its result is shown in this
        // label instead.
        EXPECT_FALSE(j.EdtCobrancaRotulo->text().isEmpty());
        QTest::mouseClick(j.BtnGravar, Qt::LeftButton);
        EXPECT_EQ(ler(QStringLiteral("select %1 from %2 where %3 = 1").arg(j.lado().campo("COBRANCA"), j.lado().tabela, j.lado().conta())),
                  QStringLiteral("7"));
        delete janela.data();
    }
    EXPECT_TRUE(dialogos.pedidos().isEmpty()) << dialogos.textos().join(u'|').toStdString();
}

// Back from a settlement made in another window, the registry shows the
// instalments as stored now and stays on the instalment it was on; while the
// account is being edited, coming back changes nothing of what was typed.
TEST_F(CadContasTest, ReturningShowsTheInstalmentsAsStoredAndKeepsWhatIsTyped)
{
    // The inner select yields p as 1, 2 and 3, giving three instalments of 100 due on 10 April,
    // May and June 2025.
    m.executar(QStringLiteral("insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VENCIMENTO, CP_VALOR) "
                              "select 2, p, dateadd(month, p, date '2025-03-10'), 100 from (select 1 p from rdb$database "
                              "union all select 2 from rdb$database union all select 3 from rdb$database)"));
    TFrm_Cad_Contas &j = abrir(LadoConta::Receber);
    irPara(2);
    // The second row is chosen because a reload that fell back to the first would otherwise go
    // unnoticed.
    parcela(2);
    ASSERT_EQ(naGrade(), QStringLiteral("1 100,00; 2 100,00; 3 100,00"));

    // "Consulta - Quitação" paid 50,00 of the first and put the rest in a fourth.
    m.executar(QStringLiteral("update CONTASRECEBERPARC set CP_VALOR = 50, CP_VALORQUITADO = 50, CP_DATAQUITACAO = '2025-03-14' "
                              "where CP_CONTA = 2 and CP_PARCELA = 1"));
    m.executar(QStringLiteral("insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VENCIMENTO, CP_VALOR) values (2, 4, '2025-07-10', 50)"));
    // Stands for the user returning to this window. The total is still 300, now as 50 + 100 + 100
    // + 50, and both the changed and the new row must appear.
    VoltarAJanela(j);
    EXPECT_EQ(naGrade(), QStringLiteral("1 50,00; 2 100,00; 3 100,00; 4 50,00"));
    EXPECT_EQ(j.dsParcelas.dataSet()->field(j.lado().campoParcela("PARCELA")).asString(), QStringLiteral("2"));

    j.EdtDocumento->setFocus();
    // Selects the old document so that the typed text replaces it. Typing puts the account in
    // edit, the state that must hold back the next refresh.
    j.EdtDocumento->selectAll();
    QTest::keyClicks(j.EdtDocumento, QStringLiteral("LOTE 9"));
    // A change the window must not pick up yet: the table now holds 40 for the fourth instalment,
    // while the grid goes on showing 50,00.
    m.executar(QStringLiteral("update CONTASRECEBERPARC set CP_VALOR = 40 where CP_CONTA = 2 and CP_PARCELA = 4"));
    VoltarAJanela(j);
    EXPECT_EQ(j.EdtDocumento->text(), QStringLiteral("LOTE 9"));
    EXPECT_EQ(j.controle().dados().state(), ds::DataSetState::Edit);
    EXPECT_EQ(naGrade(), QStringLiteral("1 50,00; 2 100,00; 3 100,00; 4 50,00")) << "never refreshed during an edit";
}
