/*
 * Checks how owner receipts become bank deposits and how those are shown. MontarDepositos turns
 * receipts into lines by bank, splitting an owner's total by the payout forms in the database, and
 * the report classes print these lines as a synthetic list, an analytic list or labels. The first
 * tests call these parts directly on a small database; the later ones press the form's bank button
 * and work through the filter dialog and its preview. The last one covers the same button in
 * tenant mode, where it opens the remittance screen.
 */
#include "DataModuloTeste.h"
#include "common/forms/UAguarde.h"
#include "EsperaModal.h"
#include "LeituraArquivos.h"
#include "RecibosRelatorioTeste.h"
#include "platform/report/JanelaVisualizacao.h"
#include "receipts/relatorios/EnvioExtratos.h"
#include "receipts/relatorios/RelacaoDeposito.h"
#include "receipts/relatorios/UFiltroDepositosConta.h"
#include "receipts/relatorios/URelDepositosConta.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace relacaodeposito_teste {

// Owner 10 with banks 1 ("BANCO UM") and 2 ("BANCO DOIS").
struct Depositos
{
    // Each Depositos has its own data module, so payout forms added in one case do not reach the
    // next.
    DataModuloTeste m;

    Depositos()
    {
        m.executar("insert into CLIENTES (CL_CODIGO, CL_NOME, CL_CPF) values (10, 'DONO', '11122233344')");
        m.executar("insert into BANCOS (BN_CODIGO, BN_DESCRICAO) values (1, 'BANCO UM')");
        m.executar("insert into BANCOS (BN_CODIGO, BN_DESCRICAO) values (2, 'BANCO DOIS')");
    }

    // A payout form of owner 10 and its accounts (bank, value).
    void forma(int codigo, const char *fixo, const char *tipo, const QList<std::pair<int, const char *>> &contas,
               const char *inicio = nullptr, const char *fim = nullptr)
    {
        // A missing date has to be written as an unquoted null; quoted, it would be a text and not
        // an open period.
        m.executar(QStringLiteral("insert into CLIFORMAPAG (CF_CLIENTE, CF_CODIGO, CF_FIXO, CF_TIPO, CF_DATAINI, CF_DATAFIM) "
                                  "values (10, %1, '%2', '%3', %4, %5)")
                       .arg(codigo)
                       .arg(QString::fromLatin1(fixo), QString::fromLatin1(tipo),
                            inicio ? QStringLiteral("'%1'").arg(QString::fromLatin1(inicio)) : QStringLiteral("null"),
                            fim ? QStringLiteral("'%1'").arg(QString::fromLatin1(fim)) : QStringLiteral("null")));
        int seq = 0;
        // `%2` stands twice in the statement, so the sequence also names the account: the first is
        // 'C1', the second 'C2'. The value goes into CFC_PERCENTUAL for both kinds of form, as a
        // percentage for type "P" and as an amount for type "V".
        for (const auto &[banco, valor] : contas)
            m.executar(QStringLiteral("insert into CLIFORMAPAGCONTA (CFC_CLIENTEFORMAPAG, CFC_CODIGOFORMAPAG, CFC_SEQUENCIAL, CFC_BANCO, "
                                      "CFC_AGENCIA, CFC_CONTA, CFC_TIPOCONTA, CFC_PERCENTUAL) values (10, %1, %2, %3, '0001', 'C%2', 'C', %4)")
                           .arg(codigo)
                           .arg(++seq)
                           .arg(banco)
                           .arg(QString::fromLatin1(valor)));
    }

    // Static, so the receipts below can be built without a database. The bank data set here is the
    // owner's own account, used when no payout form applies.
    static ReciboDeposito recibo(const char *valor, int locacao, bool naLocacao = false, int dia = 10)
    {
        ReciboDeposito r;
        r.proprietario = 10;
        r.nomeProprietario = QStringLiteral("DONO");
        r.valor = Reais(valor);
        r.locacao = locacao;
        r.diaPagamento = dia;
        r.pagamentoNaLocacao = naLocacao;
        r.banco = 1;
        r.nomeBanco = QStringLiteral("BANCO UM");
        r.agencia = QStringLiteral("0001");
        r.conta = QStringLiteral("99");
        r.tipoConta = QStringLiteral("C/Corrente");
        return r;
    }
};

// One text per line, bank and amount, in the order of the list. A line without a value reads "-",
// which keeps it apart from a deposit of 0,00.
QStringList Valores(const RelacaoDeposito &r)
{
    QStringList v;
    for (const LinhaDeposito &l : r.linhas)
        v << (l.nomeBanco + QLatin1Char(' ') + (l.valor ? l.valor->toBr() : QStringLiteral("-")));
    return v;
}

// One owner, 1.800,00 in all; the expected splits below are worked out from this sum.
const QList<ReciboDeposito> TresRecibos = {Depositos::recibo("1000,00", 1), Depositos::recibo("500,00", 2),
                                           Depositos::recibo("300,00", 3)};

// Receipts are added up per owner before the split, so three receipts give one line per bank and
// not three.
TEST(RelacaoDeposito, OwnerTotalsAreSplitByTheProgrammeInForceAndAddUp)
{
    struct Caso
    {
        const char *nome;
        std::function<void(Depositos &)> formas;
        QList<ReciboDeposito> recibos;
        const char *mes;
        QStringList esperado;
        bool aviso;
    };
    // 70 % and 30 % of 1.800,00 are 1.260,00 and 540,00. For 1.000,01 the exact shares are 700,007
    // and 300,003, which round to 700,01 and 300,00 and still add up. In a form of amounts, 0
    // takes the rest: 1.800,00 - 500,00 = 1.300,00. Lines come out by bank name, so BANCO DOIS
    // stands before BANCO UM.
    const QList<Caso> casos = {
        {"no form: the owner's own account", [](Depositos &) {}, TresRecibos, "05/24", {"BANCO UM 1.800,00"}, false},
        {"70 % / 30 % over three receipts", [](Depositos &d) { d.forma(1, "P", "P", {{1, "70"}, {2, "30"}}); }, TresRecibos, "05/24",
         {"BANCO DOIS 540,00", "BANCO UM 1.260,00"}, false},
        {"500,00 and the rest of 1.800,00", [](Depositos &d) { d.forma(1, "P", "V", {{1, "500"}, {2, "0"}}); }, TresRecibos, "05/24",
         {"BANCO DOIS 1.300,00", "BANCO UM 500,00"}, false},
        {"1.000,01 at 70/30 adds up", [](Depositos &d) { d.forma(1, "P", "P", {{1, "70"}, {2, "30"}}); },
         {Depositos::recibo("1000,01", 1)}, "05/24", {"BANCO DOIS 300,00", "BANCO UM 700,01"}, false},
        {"a temporary form for its month",
         [](Depositos &d) {
             // Both forms exist, but the temporary one covers May and replaces the permanent split
             // entirely while it is in force.
             d.forma(1, "P", "P", {{1, "70"}, {2, "30"}});
             d.forma(2, "T", "P", {{2, "100"}}, "2024-05-01", "2024-05-31");
         },
         TresRecibos, "05/24", {"BANCO DOIS 1.800,00"}, false},
        {"… and not the next",
         [](Depositos &d) {
             // Same forms, but June lies after the end of the temporary one, so the 70/30 split
             // applies again.
             d.forma(1, "P", "P", {{1, "70"}, {2, "30"}});
             d.forma(2, "T", "P", {{2, "100"}}, "2024-05-01", "2024-05-31");
         },
         TresRecibos, "06/24", {"BANCO DOIS 540,00", "BANCO UM 1.260,00"}, false},
        {"amounts above the total", [](Depositos &d) { d.forma(1, "P", "V", {{1, "2000"}, {2, "0"}}); }, TresRecibos, "05/24",
         {"BANCO DOIS -", "BANCO UM 2.000,00"}, true},
    };
    for (const Caso &c : casos) {
        Depositos d;
        c.formas(d);
        const RelacaoDeposito r = MontarDepositos(d.m.db(), c.recibos, QString::fromLatin1(c.mes), 5);
        EXPECT_EQ(Valores(r), c.esperado) << c.nome;
        // The warning carries the owner's name. It is expected when the fixed amounts exceed the
        // total: 2.000,00 out of 1.800,00 leaves nothing for the second bank.
        EXPECT_EQ(r.avisos, c.aviso ? QStringList{"DONO"} : QStringList{}) << c.nome;
    }
}

// The payout day falls in the month after the reference, so 05/24 gives June, and 12/24 moves on
// to January of the next year.
TEST(RelacaoDeposito, ContractHeldPayoutsAreOneDepositEachAndPayDaysFitTheMonth)
{
    Depositos d;
    // With the payout held by the contract, receipts of one owner into one account stay separate
    // lines instead of becoming a single 350,00.
    QList<ReciboDeposito> recibos = {Depositos::recibo("100,00", 1, true, 31), Depositos::recibo("200,00", 2, true, 31),
                                     Depositos::recibo("50,00", 3, true, 0)};
    ReciboDeposito bloqueado = Depositos::recibo("999,00", 4, true);
    bloqueado.bloqueado = true;
    recibos << bloqueado;
    const RelacaoDeposito r = MontarDepositos(d.m.db(), recibos, QStringLiteral("05/24"), 5);
    ASSERT_EQ(Valores(r), QStringList({"BANCO UM 100,00", "BANCO UM 200,00", "BANCO UM 50,00"})) << "the blocked payout never reaches the list";
    EXPECT_EQ(r.linhas[0].vencimento, QDate(2024, 6, 30)) << "day 31 in a 30-day month: its last day";
    EXPECT_EQ(r.linhas[2].vencimento, QDate(2024, 6, 5)) << "no day: the settings' default";
    EXPECT_EQ(DiaDeposito(31, 5, QStringLiteral("12/24")), QDate(2025, 1, 31));

    // One account, two contracts: two deposits; consecutive lines of one deposit merge.
    TFrm_RelDepositosConta sintetica(nullptr, d.m.dm, r.linhas, false);
    // The number of deposits is read after Gerar has run.
    sintetica.Gerar();
    EXPECT_EQ(sintetica.Depositos(), 3);
    // An equal `agrupar` lets neighbouring lines of the same account merge: 100,00 + 200,00 +
    // 50,00 = 350,00.
    QList<LinhaDeposito> mesmas = r.linhas;
    for (LinhaDeposito &l : mesmas)
        l.agrupar = 0;
    LinhaDeposito carteira = mesmas.first();
    // Without bank name and code the line falls under "Carteira". It is a copy of the first line,
    // so it adds 100,00: 450,00 in two deposits.
    carteira.nomeBanco.clear();
    carteira.codBanco.clear();
    mesmas << carteira;
    TFrm_RelDepositosConta juntas(nullptr, d.m.dm, mesmas, false);
    const QStringList textos = TextosDocumento(juntas.Gerar());
    EXPECT_EQ(juntas.Depositos(), 2);
    for (const char *esperado : {"Banco: 01 BANCO UM", "350,00", "Total do banco BANCO UM: 350,00", "Banco: Carteira", "Cheque Banco",
                                 "Nominal", "Total Depósitos: 450,00", "Quantidade de depósitos: 2", "111.222.333-44", "L 1", "Código",
                                 "10"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(esperado))) << esperado;
    EXPECT_EQ(textos.filter("Tipo da Conta:").size(), 1) << "no account type under Carteira";

    // Takes the same merged lines, but the analytic report still prints each amount and puts the
    // sum below them.
    TFrm_RelDepositosContaAnalitica analitica(nullptr, d.m.dm, mesmas, false);
    const QStringList linhas = TextosDocumento(analitica.Gerar());
    for (const char *esperado : {"R$ 100,00", "R$ 200,00", "R$ 50,00", "Total: R$ 350,00"})
        EXPECT_TRUE(linhas.contains(QString::fromUtf8(esperado))) << esperado;
}

// Contracts 1 and 2 pay into account 99 of "BANCO UM"; the owner commands
// wired; `recibos` loaded as owner receipts.
void DepositosNoFormulario(RecibosRelatorioTeste &t, const QList<RecibosRelatorioTeste::Recibo> &recibos)
{
    // The account is stored in the contracts here, not in a payout form, so each of the two
    // contracts gives a deposit of its own. Contract 3 gets no account.
    t.m.executar("update LOCACOES set LO_PAGAMENTOCLILOC = 'L', LO_TIPOPGTO = 'D', LO_BANCO = 1, LO_AGENCIA = '0001', "
                 "LO_CONTA = '99' where LO_CODIGO in (1, 2)");
    t.m.executar("insert into BANCOS (BN_CODIGO, BN_DESCRICAO) values (1, 'BANCO UM')");
    LigarRelatoriosProprietarios(t.form, t.m.dm);
    t.carregar("PROPRIETARIO", recibos);
}

// Expected are 900,00 + 400,00 = 1.300,00 in two deposits; the 700,00 of the blocked contract 3
// must not appear.
TEST(RelacaoDeposito, TheOwnerButtonBuildsTheListAndTheDialogPreviewsIt)
{
    RecibosRelatorioTeste t;
    DepositosNoFormulario(t, {{1, 10, {{"Aluguel", "900,00"}}}, {2, 10, {{"Aluguel", "400,00"}}}, {3, 10, {{"Aluguel", "700,00"}}, true}});
    t.form.show();
    ASSERT_TRUE(t.form.BtnBanco->isEnabled());
    ASSERT_TRUE(t.form.RelacaoDeposito1->isEnabled());
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath("depositos.pdf");
    // Set inside the callback, so a dialog that never opened is noticed and its checks are not
    // skipped in silence.
    bool aberto = false;
    EsperaModal<TFrm_FiltroDepositosConta> dialogo([&](TFrm_FiltroDepositosConta &f) {
        aberto = true;
        EXPECT_EQ(f.CbBanco->count(), 1) << "the banks of the lines";
        // A second modal window opens from within the first. Its watcher is made before the click,
        // because the click does not return until the preview has closed.
        EsperaModal<rel::JanelaVisualizacao> previa([&](rel::JanelaVisualizacao &v) {
            EXPECT_TRUE(v.salvarComo(arquivo));
            v.reject();
        });
        QTest::mouseClick(f.BtnVisualizar, Qt::LeftButton);
        EXPECT_TRUE(previa.executou());
        // Ends the outer dialog, which lets the click on BtnBanco below return.
        QTest::mouseClick(f.BtnFechar, Qt::LeftButton);
    });
    QTest::mouseClick(t.form.BtnBanco, Qt::LeftButton);
    ASSERT_TRUE(aberto);
    const QString texto = leitura::TextoPdf(arquivo);
    for (const char *esperado : {"Relatório de Depósitos", "Banco: 01 BANCO UM", "900,00", "400,00", "Total Depósitos: 1.300,00",
                                 "Quantidade de depósitos: 2"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    EXPECT_FALSE(t.form.pnBuscandoRegistros->isVisible());
}

// Progress counts owners, not receipts: three receipts of owner 10 and one of owner 11 make two
// steps, each named after a contract or, lacking one, a property.
TEST(RelacaoDeposito, TheWaitWindowFollowsTheSplitsAndLabelsGoThreeAcross)
{
    Depositos d;
    ReciboDeposito imovel = Depositos::recibo("40,00", 0);
    // A null contract with a property number makes this a property receipt, shown as IMV(7) in the
    // progress and as "I 7" on the label.
    imovel.locacao = QVariant();
    imovel.imovel = 7;
    imovel.proprietario = 11;
    imovel.nomeProprietario = QStringLiteral("OUTRO");
    imovel.titular = QStringLiteral("OUTRO TITULAR");
    QStringList mensagens;
    const RelacaoDeposito r = MontarDepositos(d.m.db(), TresRecibos + QList<ReciboDeposito>{imovel}, QStringLiteral("05/24"), 5,
                                              [&](const QString &m, int posicao, int maximo) {
                                                  // Calls with an empty text are left out, so the list
                                                  // holds just the steps that carry a message.
                                                  if (!m.isEmpty())
                                                      mensagens << QStringLiteral("%1 %2/%3").arg(m).arg(posicao).arg(maximo);
                                              });
    EXPECT_EQ(mensagens, QStringList({"Montando Rateios... LOC(1) 1/2", "Montando Rateios... IMV(7) 2/2"}));

    QList<LinhaDeposito> linhas = r.linhas;
    // Two lines plus two copies of the first make four labels, one more than fits in a row of
    // three.
    linhas << linhas.first() << linhas.first();
    const QStringList textos = TextosDocumento(TFrm_RelDepositosContaEtiqueta(nullptr, d.m.dm, linhas).Gerar());
    for (const char *esperado : {"Relatório de Depósitos", "Banco: 01 BANCO UM", "Agência: 0001", "Conta: 99", "Proprietário: DONO",
                                 "Valor: 1.800,00", "Locação: 1", "Proprietário: OUTRO", "Locação: I 7", "Favorecido: OUTRO TITULAR",
                                 "Tipo: C/Corrente"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(esperado))) << esperado;
    EXPECT_EQ(textos.filter(QStringLiteral("Banco: ")).size(), 4) << "one label per line";
}

// Labels are generated straight from the dialog, without a preview, and the keyboard closes it.
TEST(RelacaoDeposito, TheDialogPrintsLabelsAndClosesOnEsc)
{
    RecibosRelatorioTeste t;
    DepositosNoFormulario(t, {{1, 10, {{"Aluguel", "900,00"}}}, {2, 10, {{"Aluguel", "400,00"}}}});
    t.form.show();
    bool aberto = false;
    EsperaModal<TFrm_FiltroDepositosConta> dialogo([&](TFrm_FiltroDepositosConta &f) {
        aberto = true;
        // The wait window may not have been created at all, so a null pointer is accepted as well
        // as a hidden window.
        EXPECT_TRUE(!Frm_Aguarde || Frm_Aguarde->isHidden()) << "the wait window closed before the dialog";
        // click() works the button as a user would, and Gerar then follows the chosen type.
        f.RGTipo->button(2)->click();
        EXPECT_EQ(f.RGTipo->button(2)->text(), "&Etiquetas");
        const QStringList textos = TextosDocumento(f.Gerar());
        for (const char *esperado : {"Valor: 900,00", "Valor: 400,00", "Locação: 2"})
            EXPECT_TRUE(textos.contains(QString::fromUtf8(esperado))) << esperado;
        QTest::keyClick(&f, Qt::Key_Escape);
    });
    QTest::mouseClick(t.form.BtnBanco, Qt::LeftButton);
    EXPECT_TRUE(aberto);
    // Shows that Esc really ended the dialog and left no modal window behind.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The remittance screen is replaced by a bare dialog that notes whether the history panel is
// visible and then closes itself.
TEST(RelacaoDeposito, TenantModeHidesTheHistoryWhileTheRemittanceScreenIsOpen)
{
    RecibosRelatorioTeste t;
    const QString remessa = QStringLiteral("TFrm_RemessaBanco");
    // Empty means the screen never opened, which a plain bool could not tell from a hidden panel.
    std::optional<bool> historicoAberto;
    RegistroJanelas::Principal().RegistrarJanela(remessa, [&](QWidget *dono) {
        auto *janela = new QDialog(dono);
        // With a delay of 0 the code runs once the dialog's event loop is turning, so the panel is
        // observed while the screen is open. `janela` is captured by value because the local
        // pointer is gone by then.
        QTimer::singleShot(0, janela, [&, janela] {
            historicoAberto = t.form.PnHist->isVisible();
            janela->reject();
        });
        return janela;
    });
    // The factory refers to locals of this test, so its entry must leave the shared registry
    // before they go.
    const auto remover = qScopeGuard([&] { RegistroJanelas::Principal().RemoverJanela(remessa); });
    t.carregar("LOCATARIO", {{1, 21, {{"Aluguel", "900,00"}}}});
    t.form.show();
    t.form.PnHist->show();
    ASSERT_TRUE(t.form.BtnBanco->isEnabled());
    QTest::mouseClick(t.form.BtnBanco, Qt::LeftButton);
    ASSERT_TRUE(historicoAberto.has_value()) << "the remittance screen opened";
    EXPECT_FALSE(*historicoAberto);
    EXPECT_TRUE(t.form.PnHist->isVisible()) << "shown again afterwards";

    t.form.PnHist->hide();
    // Clears the value of the first run; otherwise the next assertion would pass even if the
    // screen did not open again.
    historicoAberto.reset();
    QTest::mouseClick(t.form.BtnBanco, Qt::LeftButton);
    ASSERT_TRUE(historicoAberto.has_value());
    EXPECT_FALSE(t.form.PnHist->isVisible()) << "a hidden panel stays hidden";
}

} // namespace relacaodeposito_teste
