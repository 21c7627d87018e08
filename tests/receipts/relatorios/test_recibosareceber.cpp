/*
 * Checks the report of receipts to collect, its variant for owners and the report of overdue
 * rents, first as documents built directly and then through the form's menus. Receipts are loaded
 * into the shared form fixture, the report object reads that form, and the tests look at the
 * texts, colours, order and totals of what Gerar returns. The last test goes on with one form
 * through the previews, the refusal without a base date and the relabelling in owner mode, so its
 * steps depend on their order.
 */
#include "EsperaModal.h"
#include "LeituraArquivos.h"
#include "RecibosRelatorioTeste.h"
#include "platform/report/JanelaVisualizacao.h"
#include "receipts/relatorios/URelAlugueisAtraso.h"
#include "receipts/relatorios/URelAlugueisReceber.h"

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace recibosareceber_teste {

using Teste = RecibosRelatorioTeste;

// The day before the base date, the base date itself and a later day, so both sides of the limit
// and the limit itself are covered.
const QDate D09(2024, 5, 9);
const QDate D10(2024, 5, 10);
const QDate D15(2024, 5, 15);

// Contract 1: rent due before the base date and an entry due on it; contract
// 2: a credit; contract 3: blocked.
const QList<Teste::Recibo> RecibosLocatario = {
    {1, 21, {{"Aluguel", "1000,00", D09}, {"Condominio", "100,00", D10}}},
    {2, 22, {{"Credito", "-50,00", D15}}},
    {3, 23, {{"Aluguel", "700,00", D09}}, true},
};

// Contract 1 gives 1000,00 + 100,00 = 1.100,00 and contract 2 gives -50,00, hence 1.050,00
// overall. Counting the blocked contract 3 would make it 1.750,00.
TEST(RelAlugueisReceber, TenantReceiptsListEveryUnblockedReceiptWithItsItemsAndTotals)
{
    Teste t;
    t.carregar("LOCATARIO", RecibosLocatario);
    TFrm_RelAlugueisReceber r(nullptr, t.m.dm, t.form);
    const rel::Documento d = r.Gerar();
    const QStringList textos = TextosDocumento(d);

    EXPECT_TRUE(textos.contains("Relatório de Aluguéis a Receber"));
    EXPECT_TRUE(textos.contains("Ref Mês 05/24"));
    // The list matches whole texts, not parts of them: here the label "Locatário:" and the
    // tenant's name are two separate texts, whereas the overdue report prints them as one.
    for (const char *esperado : {"Locação: 1", "Locatário:", "INQUILINO 1", "Endereço: RUA 1", "Cobrança: Carteira",
                                 "Cobrança: Bancária", "Aluguel", "Condominio", "09/05/2024", "1.000,00", "Total: 1.100,00",
                                 "Total: -50,00", "Total Geral: 1.050,00", "IMOBILIARIA TESTE LTDA"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(esperado))) << esperado;
    EXPECT_FALSE(textos.contains("Locação: 3")) << "a blocked receipt prints nothing";
    EXPECT_FALSE(textos.contains("Cobrança: Jurídica"));
    // The number of receipts and the grand total are read from the report after Gerar has run.
    EXPECT_EQ(r.RecibosListados(), 2);
    EXPECT_EQ(r.TotalGeral(), Reais("1050,00")) << "the blocked receipt adds nothing";
    // The colour follows the sign of each amount: the credit is red, the rent and the positive
    // grand total are black.
    EXPECT_EQ(CorDoTexto(d, "-50,00"), QColor(Qt::red));
    EXPECT_EQ(CorDoTexto(d, "1.000,00"), QColor(Qt::black));
    EXPECT_EQ(CorDoTexto(d, "Total Geral: 1.050,00"), QColor(Qt::black));
    EXPECT_LT(textos.indexOf("INQUILINO 1"), textos.indexOf("INQUILINO 2")) << "ordered by tenant";
}

// The receipts are loaded as BETA, then ALFA, so the expected order cannot come from the loading
// order. The amounts cancel out, 100,00 - 100,00 + 0,00, to reach the zero total, which is printed
// in red like a negative one.
TEST(RelAlugueisReceber, OwnerReceiptsNameTheOwnerShowPropertyReceiptsAndAZeroTotalInRed)
{
    Teste t;
    t.carregar("PROPRIETARIO", {{2, 10, {{"Aluguel", "100,00"}, {"Taxa", "-100,00"}}, false, 0, "BETA"},
                                {0, 10, {{"IPTU", "0,00"}}, false, 3, "ALFA"}});
    TFrm_RelAlugueisReceber r(nullptr, t.m.dm, t.form);
    const rel::Documento d = r.Gerar();
    const QStringList textos = TextosDocumento(d);
    EXPECT_TRUE(textos.contains("Relatório de Valores a Pagar"));
    EXPECT_TRUE(textos.contains("Proprietário:"));
    EXPECT_TRUE(textos.contains("Imóvel: 3")) << "a property receipt without contract";
    // filter() also matches parts of a text, so no "Cobrança" label of whatever kind gets past
    // this check.
    EXPECT_FALSE(textos.filter("Cobrança").size()) << "no collection label for owners";
    EXPECT_LT(textos.indexOf("ALFA"), textos.indexOf("BETA")) << "ordered by owner";
    EXPECT_EQ(CorDoTexto(d, "Total Geral: 0,00"), QColor(Qt::red));
}

// Of contract 1 just the rent due on 09/05 remains, giving 1.000,00. Contract 2 has items due on
// 10/05 and 15/05, so the whole receipt drops out, and contract 3 is overdue but blocked.
TEST(RelAlugueisAtraso, ListsOnlyItemsDueBeforeTheBaseDateWithTenantAndGuarantors)
{
    Teste t;
    t.carregar("LOCATARIO", {{1, 21, {{"Aluguel", "1000,00", D09}, {"Condominio", "100,00", D10}, {"Sem vencimento", "30,00"}}},
                             {2, 22, {{"Aluguel", "800,00", D10}, {"Taxa", "20,00", D15}}},
                             {3, 23, {{"Aluguel", "700,00", D09}}, true}});
    // The base date is passed in by the caller and is a strict limit: an item due on D09 is
    // listed, one due on D10 is not.
    TFrm_RelAlugueisAtraso r(nullptr, t.m.dm, t.form, D10);
    const rel::Documento d = r.Gerar();
    const QStringList textos = TextosDocumento(d);
    for (const char *esperado : {"Relatório de Aluguéis em Atraso", "Vencidos Até 10/05/2024", "Locação: 1", "Locatário: INQUILINO 1",
                                 "Imóvel: RUA 1", "Locação: Com Garantia", "Cobrança: Carteira", "Aluguel", "09/05/2024",
                                 "Total Geral: 1.000,00"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(esperado))) << esperado;
    EXPECT_FALSE(textos.contains("Condominio")) << "due on the base date";
    EXPECT_FALSE(textos.contains("Sem vencimento")) << "no due date is not overdue";
    EXPECT_FALSE(textos.contains("Locação: 2")) << "nothing due before the base date";
    EXPECT_FALSE(textos.contains("Locação: 3")) << "blocked";
    EXPECT_TRUE(textos.contains("1.000,00")) << "the receipt's total is its overdue items'";
    // These are looked up as parts of longer texts, and the count of 1 also rules out a repeated
    // print.
    EXPECT_EQ(textos.filter("Fone Celular: (51) 9 8887-7771").size(), 1) << "the tenant's mobile through its mask";
    EXPECT_EQ(textos.filter("Bairro: CENTRO").size(), 1);
    EXPECT_EQ(textos.filter("Fiador: FIADOR UM").size(), 1);
    EXPECT_EQ(r.RecibosListados(), 1);
}

// The reports open from the form's menus as their previews over the
// calculated fields; the PDF saved from the preview reads as the report.
TEST(RelatoriosRecibos, MenusOpenThePreviewsAndTheOverdueReportWantsABaseDate)
{
    Teste t;
    t.carregar("LOCATARIO", RecibosLocatario);
    t.form.show();
    // Actions are taken by position; the two before these are the portrait and landscape owner
    // statements.
    QAction *receber = t.form.MenuRelatorios->actions().at(2);
    QAction *atraso = t.form.MenuRelatorios->actions().at(3);
    EXPECT_EQ(receber->text(), "Aluguéis a Receber");
    QTemporaryDir pasta;
    struct Caso
    {
        QAction *acao;
        const char *arquivo;
        const char *titulo;
    };
    // `Relatorio1` is a second way to the report of the third menu entry, so both are expected to
    // show the same title.
    for (const Caso &c : {Caso{receber, "receber.pdf", "Relatório de Aluguéis a Receber"},
                          Caso{t.form.Relatorio1, "relatorio.pdf", "Relatório de Aluguéis a Receber"},
                          Caso{atraso, "atraso.pdf", "Relatório de Aluguéis em Atraso"}}) {
        ASSERT_TRUE(c.acao->isEnabled()) << c.arquivo;
        const QString arquivo = pasta.filePath(QString::fromLatin1(c.arquivo));
        // Built anew for each case and before the trigger, since the preview runs modally inside
        // it. Without reject() the trigger would not return.
        EsperaModal<rel::JanelaVisualizacao> janela([&](rel::JanelaVisualizacao &v) {
            EXPECT_TRUE(v.salvarComo(arquivo));
            v.reject();
        });
        c.acao->trigger();
        ASSERT_TRUE(janela.executou()) << c.arquivo;
        const QString texto = leitura::TextoPdf(arquivo);
        EXPECT_TRUE(texto.contains(QString::fromUtf8(c.titulo))) << c.arquivo;
        EXPECT_TRUE(texto.contains("Cobrança: Carteira")) << "calculated fields read while the report ran";
    }

    // An execution with a month but no base date. It is set after the previews above, because the
    // overdue report needs a base date to open.
    FormularioRecibos::Execucao execucao;
    execucao.mes = QStringLiteral("05/24");
    t.form.DefinirExecucao(execucao);
    t.dialogos.aceitarTodos();
    // No preview is expected here. Should one open all the same, this closes it, so the test fails
    // instead of hanging.
    EsperaModal<rel::JanelaVisualizacao> nenhuma([](rel::JanelaVisualizacao &v) { v.reject(); });
    atraso->trigger();
    EXPECT_FALSE(nenhuma.executou());
    // Exactly one message, asking for the base date, takes the place of the preview.
    ASSERT_EQ(t.dialogos.textos().size(), 1);
    EXPECT_TRUE(t.dialogos.textos().first().contains("data base"));

    // Changing the mode renames the existing menu action, so the pointer taken at the start still
    // serves.
    FormularioRecibos::Modo proprietario;
    proprietario.modo = QStringLiteral("PROPRIETARIO");
    t.form.DefinirModo(proprietario);
    EXPECT_EQ(receber->text(), "Relatório de Valores a Pagar");
}

} // namespace recibosareceber_teste
