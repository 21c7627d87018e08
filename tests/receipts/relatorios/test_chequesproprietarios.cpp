/*
 * Checks how receipts become cheques for the owners, first by calling MontarCheques on receipts
 * made in the test, then through the receipts form. PagamentosPorCheque writes the payment
 * settings that decide the payee and the number of parts. In the form tests the cheques pass
 * through a modal page into Cds_RecibosTemp, and GeradorGravado, registered in place of the report
 * generator, copies the records into a static list. The checks on the modal page must be set up
 * before the click that opens it.
 */
#include "EsperaModal.h"
#include "RecibosRelatorioTeste.h"
#include "common/data/UDMRelatoriosFastReport.h"
#include "documents/UPreencheDocumentos.h"
#include "platform/ui/DbGrid.h"
#include "receipts/ChequesProprietarios.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace chequesproprietarios_teste {

// Payment settings over the fixture's contracts: 1 pays by cheque in three
// parts to "FULANO DE TAL", 2 by cheque without a cheque name, 3 by deposit,
// 4 (property 4 of owner 10, co-owned by 11) leaves them to the owner.
void PagamentosPorCheque(RecibosRelatorioTeste &t)
{
    // 'L' in LO_PAGAMENTOCLILOC goes with the contracts that carry their own payment settings, 'C'
    // with contract 4, which leaves them to the client.
    t.m.executar("update LOCACOES set LO_PAGAMENTOCLILOC = 'L', LO_TIPOPGTO = 'C', LO_TIPOPGTOCARTEIRAFORMA = 'C', "
                 "LO_CHEQUENOME = 'FULANO DE TAL', LO_TIPOPGTOCARTEIRADIVIDIR = 'S', LO_TIPOPGTOCARTEIRADIVIDIRQUANT = 3 where LO_CODIGO = 1");
    t.m.executar("update LOCACOES set LO_PAGAMENTOCLILOC = 'L', LO_TIPOPGTO = 'C', LO_TIPOPGTOCARTEIRAFORMA = 'C' where LO_CODIGO = 2");
    t.m.executar("update LOCACOES set LO_PAGAMENTOCLILOC = 'L', LO_TIPOPGTO = 'D' where LO_CODIGO = 3");
    t.m.executar("update CLIENTES set CL_TIPOPGTO = 'C', CL_TIPOPGTOCARTEIRAFORMA = 'C', CL_CHEQUENOME = 'DONO PRINCIPAL' where CL_CODIGO = 10");
    // Owner 11 gets a separate cheque name, so a receipt of contract 4 made out to the co-owner
    // can be told from one that pays "DONO PRINCIPAL".
    t.m.executar("insert into CLIENTES (CL_CODIGO, CL_NOME, CL_TIPOPGTO, CL_TIPOPGTOCARTEIRAFORMA, CL_CHEQUENOME) "
                 "values (11, 'COPROPRIETARIA', 'C', 'C', 'CO CHEQUE')");
    t.m.executar("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO) values (4, 'RUA 4', 10)");
    t.m.executar("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_PAGAMENTOCLILOC) values (4, 4, 21, 'N', 'C')");
}

// The defaults describe an unmarked receipt of owner 10 for 05/24, so the tables spell out only
// what a case varies.
ReciboCheque Recibo(int locacao, const char *valor, int dono = 10, const char *nome = "DONO", bool marcado = false,
                    const char *mes = "05/24")
{
    ReciboCheque r;
    r.locacao = locacao;
    r.valorPago = Reais(valor);
    r.proprietario = dono;
    r.nomeProprietario = QString::fromLatin1(nome);
    r.marcado = marcado;
    r.mesRef = QString::fromLatin1(mes);
    r.dataPagamento = QDate(2024, 5, 20);
    return r;
}

// Gives one line per cheque in the order received, so the tests check the order too. toBr adds the
// thousands point: "1000,00" going in comes out as "1.000,00".
QStringList Textos(const QList<Cheque> &cheques)
{
    QStringList t;
    for (const Cheque &c : cheques)
        t << c.valor.toBr() + u'|' + c.emitente + u'|' + c.referente;
    return t;
}

TEST(ChequesProprietarios, SplitSingleChequeAndPayee)
{
    RecibosRelatorioTeste t;
    PagamentosPorCheque(t);
    struct Caso
    {
        const char *nome;
        QList<ReciboCheque> recibos;
        OpcoesCheques opcoes;
        QStringList esperado;
    };
    OpcoesCheques padrao;
    OpcoesCheques unico;
    unico.unico = true;
    OpcoesCheques marcadosUnico = unico;
    marcadosUnico.escopo = EscopoCheques::Marcados;
    marcadosUnico.nominal = true;
    OpcoesCheques todos;
    todos.apenasComCheque = false;
    OpcoesCheques todosNominal = todos;
    todosNominal.nominal = true;
    todosNominal.referencia = false;
    // In the case with marked receipts, owner 10 gets 100,00 + 200,00 = 300,00, without the
    // unmarked 50,00. The two owners named JOSE, codes 12 and 13, stay apart, and the cheques come
    // out as 10, 12, 13 although the list starts with 13. A deposit contract that is not nominal
    // has an empty payee, which shows as two bars in a row.
    const QList<Caso> casos = {
        {"1.000,00 in three cheques adds up", {Recibo(1, "1000,00")}, padrao,
         {"333,33|FULANO DE TAL|L 1 ref 05/24 cheque 1/3", "333,33|FULANO DE TAL|L 1 ref 05/24 cheque 2/3",
          "333,34|FULANO DE TAL|L 1 ref 05/24 cheque 3/3"}},
        {"a single cheque per owner is never split", {Recibo(1, "1000,00")}, unico, {"1.000,00|FULANO DE TAL|L 1 ref 05/24"}},
        {"one cheque per owner code across an unmarked receipt; namesakes apart",
         {Recibo(2, "30,00", 13, "JOSE", true), Recibo(2, "100,00", 10, "DONO", true), Recibo(2, "50,00", 10, "DONO", false, "04/24"),
          Recibo(2, "70,00", 12, "JOSE", true), Recibo(2, "200,00", 10, "DONO", true, "06/24")},
         marcadosUnico, {"300,00|DONO|L 2 ref 05/24 L 2 ref 06/24", "70,00|JOSE|L 2 ref 05/24", "30,00|JOSE|L 2 ref 05/24"}},
        {"settings left to the owner: each receipt's own owner is paid",
         {Recibo(4, "500,00", 11, "COPROPRIETARIA"), Recibo(4, "400,00", 10, "DONO")}, padrao,
         {"500,00|CO CHEQUE|L 4 ref 05/24", "400,00|DONO PRINCIPAL|L 4 ref 05/24"}},
        {"a deposit contract only when asked for", {Recibo(3, "80,00")}, padrao, {}},
        {"… without a payee", {Recibo(3, "80,00")}, todos, {"80,00||L 3 ref 05/24"}},
        {"… nominal to the owner, without reference", {Recibo(3, "80,00")}, todosNominal, {"80,00|DONO|"}},
        {"no value above zero", {Recibo(1, "0,00"), Recibo(2, "-5,00")}, todos, {}},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(Textos(MontarCheques(t.m.db(), c.recibos, c.opcoes)), c.esperado) << c.nome;
}

// No cheque of less than a cent: an amount with fewer cents than cheques
// asked goes in as many as it has, and the cheques always add up to it, no
// two more than a cent apart.
TEST(ChequesProprietarios, NoChequeBelowACent)
{
    RecibosRelatorioTeste t;
    PagamentosPorCheque(t);
    // The cents left over after an even split go to the last cheques, one each: 9 cents in 6
    // cheques are 1 each with 3 over, so the last three get 2. A single cent ends as one cheque,
    // with no "cheque 1/1" in its reference.
    const struct
    {
        const char *valor;
        int cheques;
        QStringList esperado;
    } casos[] = {
        {"0,02", 3, {"0,01|FULANO DE TAL|L 1 ref 05/24 cheque 1/2", "0,01|FULANO DE TAL|L 1 ref 05/24 cheque 2/2"}},
        {"0,01", 3, {"0,01|FULANO DE TAL|L 1 ref 05/24"}},
        {"0,09", 6,
         {"0,01|FULANO DE TAL|L 1 ref 05/24 cheque 1/6", "0,01|FULANO DE TAL|L 1 ref 05/24 cheque 2/6", "0,01|FULANO DE TAL|L 1 ref 05/24 cheque 3/6",
          "0,02|FULANO DE TAL|L 1 ref 05/24 cheque 4/6", "0,02|FULANO DE TAL|L 1 ref 05/24 cheque 5/6", "0,02|FULANO DE TAL|L 1 ref 05/24 cheque 6/6"}},
        {"100,00", 3,
         {"33,33|FULANO DE TAL|L 1 ref 05/24 cheque 1/3", "33,33|FULANO DE TAL|L 1 ref 05/24 cheque 2/3", "33,34|FULANO DE TAL|L 1 ref 05/24 cheque 3/3"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.valor) + " in " + std::to_string(c.cheques));
        // MontarCheques takes the number of parts from the contract's row, so the row is changed
        // before each call.
        t.m.executar(QStringLiteral("update LOCACOES set LO_TIPOPGTOCARTEIRADIVIDIRQUANT = %1 where LO_CODIGO = 1").arg(c.cheques));
        EXPECT_EQ(Textos(MontarCheques(t.m.db(), {Recibo(1, c.valor)}, OpcoesCheques())), c.esperado);
    }
}

// Why a selection gave no cheque: only when "Apenas locações configuradas
// para pagamento com cheque" left out every receipt above zero is it the
// option's doing.
TEST(ChequesProprietarios, NoChequeBecauseOfTheChequeOnlyOption)
{
    RecibosRelatorioTeste t;
    PagamentosPorCheque(t);
    OpcoesCheques marcados;
    marcados.escopo = EscopoCheques::Marcados;
    const struct
    {
        const char *nome;
        QList<ReciboCheque> recibos;
        OpcoesCheques opcoes;
        int cheques;
        bool soPelaOpcao;
    } casos[] = {
        {"nothing marked", {Recibo(3, "80,00"), Recibo(2, "100,00")}, marcados, 0, false},
        {"only values not above zero", {Recibo(1, "0,00"), Recibo(2, "-5,00")}, {}, 0, false},
        {"a deposit contract left out by the option", {Recibo(3, "80,00")}, {}, 0, true},
        {"a value of zero and a deposit contract", {Recibo(1, "0,00"), Recibo(3, "80,00")}, {}, 0, true},
        {"a deposit contract and one paying by cheque", {Recibo(3, "80,00"), Recibo(2, "100,00")}, {}, 1, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // Starts as the opposite of the expected answer, so the check below passes only if
        // MontarCheques writes the flag, whether true or false.
        bool soPelaOpcao = !c.soPelaOpcao;
        EXPECT_EQ(MontarCheques(t.m.db(), c.recibos, c.opcoes, &soPelaOpcao).size(), c.cheques);
        EXPECT_EQ(soPelaOpcao, c.soPelaOpcao);
    }
}

// The report generator as a double: what it was opened on and the cheque
// records it could print.
class GeradorGravado : public QDialog
{
public:
    // Static because the registry creates the dialog and the tests hold no pointer to it. The list
    // outlives the dialog and is shared between tests, so ChequesNoFormulario clears it.
    static inline QStringList gravados;

protected:
    void showEvent(QShowEvent *evento) override
    {
        QDialog::showEvent(evento);
        // The group goes in first, then one entry per record. It is read as a Qt property, so it
        // has to be set before the dialog is shown; left unset, it gives an empty string.
        gravados << property("grupo").toString();
        ds::DataSet &d = DMRelatoriosFastReport->Cds_RecibosTemp;
        for (d.first(); !d.eof(); d.next()) {
            QStringList campos;
            // The expected strings of the page test list the fields in this order.
            for (const char *c : {"Valor", "ValorExtenso", "Referente", "Local", "Data", "DataNormal", "Emitente", "ChequeCruzado"})
                campos << d.field(QString::fromLatin1(c)).asString();
            gravados << campos.join(u'|');
        }
        // Queued, not called here: showEvent runs before a modal dialog's event loop starts. The
        // timer fires once that loop is running and closes the dialog without a user.
        QTimer::singleShot(0, this, &QDialog::reject);
    }
};

struct ChequesNoFormulario : RecibosRelatorioTeste
{
    // The base is built before this member and destroyed after it, so m.dm is available for its
    // whole life.
    TDMRelatoriosFastReport relatorios{m.dm};

    ChequesNoFormulario()
    {
        PagamentosPorCheque(*this);
        m.executar("update CONFIGURACOES set CF_CIDADEIMOB = 'PORTO ALEGRE'");
        // The page test expects the generator to be opened on this row's group.
        m.executar("insert into RELATORIOS (RL_CODIGO, RL_NOME, RL_GRUPO) values (101, 'CHEQUE', 'DOCUMENTOS AVULSOS')");
        GeradorGravado::gravados.clear();
        RegistroJanelas::Principal().RegistrarJanela(QStringLiteral("TFrm_GeradorRelatorios"), [](QWidget *) { return new GeradorGravado; });
        // The three contracts differ in how they pay: 1.000,00 in three cheques, 200,00 in one and
        // 80,00 by deposit. With all receipts chosen that makes 3 + 1 + 0 = 4 cheques.
        carregar("PROPRIETARIO", {{1, 10, {{"Aluguel", "1000,00"}}}, {2, 10, {{"Aluguel", "200,00"}}}, {3, 10, {{"Aluguel", "80,00"}}}});
        // isVisible() on a panel is true only when its window is shown as well, so the panel
        // checks need this.
        form.show();
    }
    ~ChequesNoFormulario() { RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_GeradorRelatorios")); }

    // `escopo` is the button's id in the group; 0 takes the current receipt alone. button()
    // returns null for an unknown id, so pass only ids the form assigns.
    void escolher(int escopo) { form.GrupoGerar->button(escopo)->click(); }
};

TEST(ChequesProprietarios, TheChequesPageHandsTheRecordsToTheReportGenerator)
{
    ChequesNoFormulario t;
    ASSERT_TRUE(t.form.BtnCheques->isEnabled());
    QTest::mouseClick(t.form.BtnCheques, Qt::LeftButton);
    ASSERT_TRUE(t.form.PnlCheques->isVisible());
    EXPECT_EQ(t.form.GrupoGerar->checkedButton()->text(), "&Todos");
    EXPECT_TRUE(t.form.CkRef->isChecked());
    EXPECT_TRUE(t.form.CBApenasComCheque->isChecked());
    t.form.CkCruzado->setChecked(true);
    // Shows that the callback ran. If the page never opened, the checks inside it would be skipped
    // without a failure.
    bool aberta = false;
    EsperaModal<TFrm_PreencheDocumentos> pagina([&](TFrm_PreencheDocumentos &d) {
        aberta = true;
        EXPECT_EQ(d.Modo(), "CHEQUES");
        EXPECT_FALSE(d.PageControl1->isTabVisible(d.PageControl1->indexOf(d.TSRecibos)));
        EXPECT_EQ(d.PageControl1->currentWidget(), d.TSCheques);
        EXPECT_EQ(d.GridCheques->model()->rowCount(), 4) << "three parts of contract 1 and contract 2; not the deposit";
        EXPECT_FALSE(t.form.PnlCheques->isVisible());
        ASSERT_TRUE(d.BtnGerar->isEnabled());
        // The generator double closes itself, so control comes back here and BtnSair can end the
        // page.
        QTest::mouseClick(d.BtnGerar, Qt::LeftButton);
        QTest::mouseClick(d.BtnSair, Qt::LeftButton);
    });
    QTest::mouseClick(t.form.BtnGerar, Qt::LeftButton);
    ASSERT_TRUE(aberta);
    // Contract 2 has no cheque name, so its payee is empty and the last record ends in "||S". The
    // "S" goes with CkCruzado, which was checked before generating.
    EXPECT_EQ(GeradorGravado::gravados,
              QStringList({"DOCUMENTOS AVULSOS",
                           "333,33|trezentos e trinta e três reais e trinta e três centavos|L 1 ref 05/24 cheque 1/3|PORTO ALEGRE|"
                           "20 de Maio de 2024|20/05/2024|FULANO DE TAL|S",
                           "333,33|trezentos e trinta e três reais e trinta e três centavos|L 1 ref 05/24 cheque 2/3|PORTO ALEGRE|"
                           "20 de Maio de 2024|20/05/2024|FULANO DE TAL|S",
                           "333,34|trezentos e trinta e três reais e trinta e quatro centavos|L 1 ref 05/24 cheque 3/3|PORTO ALEGRE|"
                           "20 de Maio de 2024|20/05/2024|FULANO DE TAL|S",
                           "200,00|duzentos reais|L 2 ref 05/24|PORTO ALEGRE|20 de Maio de 2024|20/05/2024||S"}));
    // The button must be usable again once the page has closed.
    EXPECT_TRUE(t.form.BtnGerar->isEnabled());
}

TEST(ChequesProprietarios, NoChequeSaysSoAndTheRemarkStillSaves)
{
    ChequesNoFormulario t;
    // "Gravar" after "Alterar observação..." saves the remark; the next press generates.
    t.form.AlterarObservacao1->trigger();
    ASSERT_EQ(t.form.BtnGerar->text(), "Gravar");
    EXPECT_FALSE(t.form.PnlOpcoesCheques->isVisible());
    t.form.MemoObs->setPlainText(QStringLiteral("pagar em mãos"));
    // The answer is queued before the click, because the message appears while the click is being
    // handled.
    t.dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(t.form.BtnGerar, Qt::LeftButton);
    EXPECT_EQ(t.dialogos.ultimo().texto, "Observação atualizada com sucesso!");
    EXPECT_EQ(t.form.CdsRecLocTemp().field(QStringLiteral("RL_OBSERVACAO")).asString(), "pagar em mãos");

    // The deposit contract alone, "&Selecionado": no cheque, the panel stays.
    t.form.CdsRecLocTemp().locate("RL_LOCACAO", 3);
    QTest::mouseClick(t.form.BtnCheques, Qt::LeftButton);
    ASSERT_TRUE(t.form.PnlOpcoesCheques->isVisible());
    t.escolher(0);
    t.dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(t.form.BtnGerar, Qt::LeftButton);
    EXPECT_EQ(t.dialogos.ultimo().titulo, "Atenção (Cheques)");
    EXPECT_EQ(t.dialogos.ultimo().texto, "Seleção não gerou nenhum cheque!\rNenhum dos recibos selecionados é de locação configurada "
                                         "para pagamento com cheque (opção \"Apenas locações configuradas para pagamento com cheque\" marcada).");
    EXPECT_TRUE(t.form.PnlCheques->isVisible());
    EXPECT_TRUE(t.form.BtnGerar->isEnabled());
    // With no cheque the flow ends at the message, and the generator is not opened.
    EXPECT_TRUE(GeradorGravado::gravados.isEmpty());
    QTest::mouseClick(t.form.BitBtn1, Qt::LeftButton);
    EXPECT_FALSE(t.form.PnlCheques->isVisible());
}

TEST(ChequesProprietarios, WithoutAReportGeneratorTheChequesEndOnTheirPage)
{
    ChequesNoFormulario t;
    RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_GeradorRelatorios"));
    QTest::mouseClick(t.form.BtnCheques, Qt::LeftButton);
    // carregar leaves the form on contract 1, so the current receipt alone gives that contract's
    // three cheques.
    t.escolher(0);
    bool aberta = false;
    EsperaModal<TFrm_PreencheDocumentos> pagina([&](TFrm_PreencheDocumentos &d) {
        aberta = true;
        EXPECT_EQ(d.GridCheques->model()->rowCount(), 3);
        EXPECT_FALSE(d.BtnGerar->isEnabled());
        // With BtnGerar disabled nothing else happens on the page. Escape is the way out here,
        // where the first page test uses BtnSair.
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    QTest::mouseClick(t.form.BtnGerar, Qt::LeftButton);
    EXPECT_TRUE(aberta);
    EXPECT_FALSE(DMRelatoriosFastReport->Cds_RecibosTemp.isActive()) << "closing the page closes the documents";
}

} // namespace chequesproprietarios_teste
