// The sale movement report through its filter and from the ledger screen,
// read back from the PDF: the three modes' captions and totals, a credit of
// zero counted as paid, the agency's rows and a broker of code 1000.
#include "DataModuloTeste.h"
#include "FiltroEmPdf.h"
#include "GravadorDialogos.h"
#include "LeituraArquivos.h"
#include "RelogioTeste.h"
#include "platform/ui/DbGrid.h"
#include "sales/UFiltroVendaMovimentacao.h"
#include "sales/UIncluiVendaLancamentos.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace movimentacao_venda_teste {

// Prints the sale movement report to PDF and checks the text read back from it. This subclass of
// the ledger screen replaces the output step: it saves the generated report in a temporary folder
// and records the path in pdfs. The filter goes through FiltroEmPdf, whose pdfs list is used the
// same way. Both routes read the six ledger entries seeded by the fixture, so changing one of
// those rows shifts totals in several cases.
class LancamentosEmPdf : public TFrm_IncluiVendaLancamentos
{
public:
    using TFrm_IncluiVendaLancamentos::TFrm_IncluiVendaLancamentos;
    QStringList pdfs;

protected:
    void EmitirRelatorio(TFrm_RelPaiSimples &relatorio) override
    {
        // Numbered by the count so far, giving c0.pdf, then c1.pdf, so a later report does not
        // overwrite an earlier one.
        const QString caminho = m_pasta.filePath(QStringLiteral("c%1.pdf").arg(pdfs.size()));
        // A failed save returns from here before the path is recorded, so pdfs lists saved reports
        // alone.
        ASSERT_TRUE(rel::SalvarPdf(relatorio.Gerar(), caminho));
        pdfs << caminho;
    }

private:
    // The folder is deleted with this object, so the PDFs must be read while the screen still
    // exists.
    QTemporaryDir m_pasta;
};

class MovimentacaoVendaTest : public ::testing::Test
{
protected:
    MovimentacaoVendaTest()
    {
        // This hook is static and shared by the reports; the destructor empties it again so that
        // the lambda does not carry over into other tests.
        TFrm_RelPai::AgenciaUsuarioLogado = [] { return QString(); };
        // Movements of type M are credits of 1000, 0 and 50 and debits of 300 and 200; entry 4,
        // type P, is the single forecast. Entries 5 and 6 belong to broker 1000, entry 2 to broker
        // 4, and the others have no broker.
        for (const char *sql : {
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (1, 'Dono')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (2, 'Comprador')",
                 "insert into CORRETOR (CO_CODIGO, CO_NOME) values (4, 'Ana')",
                 "insert into CORRETOR (CO_CODIGO, CO_NOME) values (1000, 'Bruno Mil')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_ESTADO) values (9, 'Rua Nove, 9', 1, 'V')",
                 "insert into VENDAS (VE_CODIGO, VE_IMOVEL, VE_COMPRADOR, VE_VALORTOTAL, VE_EXCLUIDA) values (1, 9, 2, 200000, 'N')",
                 "insert into VENDAPARTICIPANTES (VP_VENDA, VP_SEQUENCIA, VP_CORRETOR, VP_VALOR, VP_TIPO) values (1, 1, 4, 3000, 'C')",
                 "insert into VENDAPARTICIPANTES (VP_VENDA, VP_SEQUENCIA, VP_CORRETOR, VP_VALOR, VP_TIPO) values (1, 2, 1000, 3000, 'C')",
                 "insert into VENDALANCAMENTOS (VL_CODDIGO, VL_VENDA, VL_DATA, VL_DEBCRED, VL_TIPO, VL_LANCAMENTOTIPO, VL_VALOR, VL_HISTORICO, "
                 "VL_PAGADOR) values (1, 1, '2025-05-10', 'C', 'C', 'M', 1000, 'Comissão do comprador', 'C')",
                 "insert into VENDALANCAMENTOS (VL_CODDIGO, VL_VENDA, VL_DATA, VL_DEBCRED, VL_TIPO, VL_LANCAMENTOTIPO, VL_VALOR, VL_HISTORICO, "
                 "VL_CORRETOR) values (2, 1, '2025-05-11', 'D', 'C', 'M', 300, 'Pago a Ana', 4)",
                 "insert into VENDALANCAMENTOS (VL_CODDIGO, VL_VENDA, VL_DATA, VL_DEBCRED, VL_TIPO, VL_LANCAMENTOTIPO, VL_VALOR, VL_HISTORICO) "
                 "values (3, 1, '2025-05-12', 'C', 'O', 'M', 0, 'Crédito sem valor')",
                 "insert into VENDALANCAMENTOS (VL_CODDIGO, VL_VENDA, VL_DATA, VL_PREVISAO, VL_DEBCRED, VL_TIPO, VL_LANCAMENTOTIPO, VL_VALOR, "
                 "VL_HISTORICO) values (4, 1, '2025-05-12', '2025-06-14', 'C', 'C', 'P', 500, 'A receber')",
                 "insert into VENDALANCAMENTOS (VL_CODDIGO, VL_VENDA, VL_DATA, VL_DEBCRED, VL_TIPO, VL_LANCAMENTOTIPO, VL_VALOR, VL_HISTORICO, "
                 "VL_CORRETOR) values (5, 1, '2025-05-13', 'D', 'C', 'M', 200, 'Pago ao Bruno', 1000)",
                 "insert into VENDALANCAMENTOS (VL_CODDIGO, VL_VENDA, VL_DATA, VL_DEBCRED, VL_TIPO, VL_LANCAMENTOTIPO, VL_VALOR, VL_HISTORICO, "
                 "VL_CORRETOR) values (6, 1, '2025-05-14', 'C', 'C', 'M', 50, 'Descontado do Bruno', 1000)",
             })
            m.executar(QString::fromUtf8(sql));
    }
    ~MovimentacaoVendaTest() override { TFrm_RelPai::AgenciaUsuarioLogado = {}; }

    // simplified() reduces runs of spaces and line breaks to one space, so a caption and its
    // amount can be matched as "Total Pago 500,00" wherever the layout puts them.
    static QString texto(const QString &pdf) { return leitura::TextoPdf(pdf).simplified(); }

    DataModuloTeste m;
    RelogioTeste relogio{QDate(2025, 5, 15)};
    GravadorDialogos dialogos;
};

} // namespace movimentacao_venda_teste

using namespace movimentacao_venda_teste;

TEST_F(MovimentacaoVendaTest, TheFilterPrintsEachModeWithItsCaptionsAndTotals)
{
    FiltroEmPdf<TFrm_FiltroVendaMovimentacao> f(nullptr, m.dm, 1);
    QStringList corretores;
    for (int i = 0; i < f.CbCorretor->count(); ++i)
        corretores << f.CbCorretor->itemText(i);
    // The two fixed choices come first, then the brokers with codes padded to four digits. The
    // cases below select by index and depend on this order.
    EXPECT_EQ(corretores, (QStringList{QStringLiteral("TODOS"), QStringLiteral("SEM CORRETOR"), QStringLiteral(" 0004 - Ana"),
                                       QStringLiteral(" 1000 - Bruno Mil")}));
    EXPECT_FALSE(f.EdtInicial->isEnabled());
    // The suggested start lies one year before the test clock's 15/05/2025, and the field stays
    // disabled until the interval is ticked.
    EXPECT_EQ(f.EdtInicial->text(), QStringLiteral("15/05/2024"));

    // escolher changes the form from its reset state; presentes must appear in the printed text
    // and ausentes must not.
    struct Caso
    {
        const char *nome;
        std::function<void()> escolher;
        QStringList presentes;
        QStringList ausentes;
    };
    // For all movements, 1000 + 50 gives 1.050,00 received and 300 + 200 gives 500,00 paid,
    // leaving 550,00. The forecast of 500 stays out of these sums and makes up the whole total of
    // its own mode.
    const Caso casos[] = {
        {"movements: a zero credit counts as paid",
         [] {},
         {QStringLiteral("Relatório de Vendas - Movimentação"), QStringLiteral("Imóvel 9 , Rua Nove, 9"), QStringLiteral("Código da Venda - 1"),
          QStringLiteral("Ordenado por Crédito / Debito"), QStringLiteral("Total Recebido 1.050,00"), QStringLiteral("Total Pago 500,00"),
          QStringLiteral("Saldo Total 550,00"), QStringLiteral("Imobiliária"), QStringLiteral("Total de Movimentos")},
         {QStringLiteral("A receber")}},
        {"forecasts",
         [&f] { f.RgLancamentos->button(1)->click(); },
         {QStringLiteral("Relatório de Vendas - Previsão"), QStringLiteral("Previsão"), QStringLiteral("14/06/2025"),
          QStringLiteral("Total a Receber 500,00"), QStringLiteral("Total a Pagar 0,00"), QStringLiteral("Previsão Total 500,00")},
         {QStringLiteral("Pago a Ana")}},
        {"without broker",
         [&f] { f.CbCorretor->setCurrentIndex(1); },
         {QStringLiteral("Imobiliária"), QStringLiteral("Crédito sem valor"), QStringLiteral("Total Pago 0,00")},
         {QStringLiteral("Ana"), QStringLiteral("Bruno")}},
        {"broker 1000 by date",
         [&f] {
             // Index 3 is broker 1000, after the two fixed choices and Ana. His credit of 50 and
             // debit of 200 give the two totals expected here.
             f.CbCorretor->setCurrentIndex(3);
             f.RgOrdemCrescente->button(1)->click();
         },
         {QStringLiteral("Bruno Mil"), QStringLiteral("Total Recebido 50,00"), QStringLiteral("Total Pago 200,00"),
          QStringLiteral("Ordenado por Data")},
         {QStringLiteral("Pago a Ana"), QStringLiteral("Imobiliária")}},
        {"an interval",
         [&f] {
             f.CbIntervalo->setChecked(true);
             // Both ends are included: the entries of 11/05 and 12/05 print, while those of 10/05
             // and 13/05 do not.
             f.EdtInicial->setText(QStringLiteral("11/05/2025"));
             f.EdtFinal->setText(QStringLiteral("12/05/2025"));
         },
         {QStringLiteral("Pago a Ana"), QStringLiteral("Crédito sem valor")},
         {QStringLiteral("Comissão do comprador"), QStringLiteral("Pago ao Bruno")}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // One form serves all the cases, so each starts again from movements, all brokers, the
        // first order and no interval. Otherwise the forecast choice would still be active in the
        // case after it.
        f.RgLancamentos->button(0)->click();
        f.CbCorretor->setCurrentIndex(0);
        f.RgOrdemCrescente->button(0)->click();
        f.CbIntervalo->setChecked(false);
        c.escolher();
        QTest::mouseClick(f.BtnVisualizar, Qt::LeftButton);
        // constLast needs a non-empty list, so a missing report has to end the test here.
        ASSERT_FALSE(f.pdfs.isEmpty());
        const QString t = texto(f.pdfs.constLast());
        for (const QString &p : c.presentes)
            EXPECT_TRUE(t.contains(p)) << p.toStdString() << "\n" << t.toStdString();
        for (const QString &a : c.ausentes)
            EXPECT_FALSE(t.contains(a)) << a.toStdString();
    }
    const qsizetype impressos = f.pdfs.size();

    // An empty date in a ticked interval prints nothing.
    f.CbIntervalo->setChecked(true);
    f.EdtFinal->clear();
    // The answer is set before the click because the message opens while the click is being
    // handled.
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(f.BtnVisualizar, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Por favor, informe uma data válida."));
    // Compared with the count taken before the bad date, which shows that the refusal happened
    // ahead of printing.
    EXPECT_EQ(f.pdfs.size(), impressos);
}

// Clicks the broker report twice, first with no broker selected and then with one, to cover the
// refusal and the printed result on the same screen.
TEST_F(MovimentacaoVendaTest, TheLedgerScreenPrintsTheSelectedBrokersMovements)
{
    LancamentosEmPdf j(nullptr, m.dm, 1);
    j.show();
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(j.BtnMovimentacaoCorretor, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Por favor, selecione o corretor desejado."));
    EXPECT_TRUE(j.GridComissionados->isEnabled()) << "the choice is switched to the broker";
    EXPECT_TRUE(j.pdfs.isEmpty());

    // The second row is broker 1000, the sale's second participant.
    j.GridComissionados->setCurrentCell(1, 0);
    QTest::mouseClick(j.BtnMovimentacaoCorretor, Qt::LeftButton);
    ASSERT_EQ(j.pdfs.size(), 1);
    const QString t = texto(j.pdfs.first());
    // In this report the broker's credit of 50 appears under Total Pago and the debit of 200 under
    // Total Desc; the Repasse Total is their difference, 200 - 50 = 150.
    for (const char *p : {"Relatório de Movimentação - Corretor", "Ordenado por Data", "Total Pago 50,00", "Total Desc 200,00",
                          "Repasse Total 150,00", "Pago ao Bruno", "Descontado do Bruno"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(p))) << p << "\n" << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("Pago a Ana")));
    // Entries 5 and 6 are the two left: printing also narrows the ledger list to the chosen
    // broker.
    EXPECT_EQ(j.GridLancamentos->model()->rowCount(), 2) << "the list shows that broker's entries afterwards";
}
