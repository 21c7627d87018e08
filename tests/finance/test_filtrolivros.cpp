// The cash book and the bank statement read back from their PDFs: the
// balances narrowed exactly like the listed lines, the period's totals, and
// the runs that print nothing.
#include "Captura.h"
#include "DataModuloTeste.h"
#include "FiltroEmPdf.h"
#include "GravadorDialogos.h"
#include "LeituraArquivos.h"
#include "RelogioTeste.h"
#include "common/data/UDMReport.h"
#include "common/library/DireitosUsuario.h"
#include "finance/books/UFiltroLivros.h"

#include <QCheckBox>
#include <QFile>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace filtrolivros_teste {

// Prints the cash book and the bank statement from their filter windows and checks the text read
// back from the PDFs against balances worked out by hand. The fixture seeds cash lines and bank
// lines before and inside the period 10 to 12 March 2025. A test fills a window with periodo,
// clicks through imprimir and hands the text to Conferir. FiltroEmPdf collects the printed PDFs
// and the preview flags, so a run that printed nothing shows as a list that did not grow. The
// rights source is shared static state, set on construction and cleared on destruction.
class FiltroLivrosTest : public ::testing::Test
{
protected:
    // The members declared below are built before this body runs, so m can already take the
    // inserts.
    FiltroLivrosTest()
    {
        // Answers "S" for every column except US_AGENCIA, which gets a null string; the tests then
        // move cbAgencia from one agency to another.
        DireitosUsuario::DefinirFonte([](const QString &coluna) { return coluna == u"US_AGENCIA" ? QString() : QStringLiteral("S"); });
        // Lines before the 10th make the opening balance, the later ones the totals: 100 - 30 = 70
        // opening, 50 + 7 = 57 in, 20 out, 107 closing. PERIODO3 has neither agency nor cost
        // centre. On the bank side BNOVE sits on account 9, which has no agency, BSEMCONTA has no
        // account, and BREMOVIDA names account 5, which is not inserted; those three are the
        // statement's lines without agency.
        for (const char *sql : {
                 "insert into AGENCIA (AC_CODIGO, AC_NOME) values (1, 'CENTRO')",
                 "insert into AGENCIA (AC_CODIGO, AC_NOME) values (2, 'ZONA SUL')",
                 "insert into CENTROCUSTO (CC_CODIGO, CC_DESCRICAO) values (3, 'OBRAS')",
                 "insert into CENTROCUSTO (CC_CODIGO, CC_DESCRICAO) values (4, 'PESSOAL')",
                 "insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_AGENCIA, CC_COBRANCACODIGOBANCO, CC_RAZAOIMOB) "
                 "values (7, 'N', 1, '341', 'IMOB CENTRO')",
                 "insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_AGENCIA, CC_COBRANCACODIGOBANCO, CC_RAZAOIMOB) "
                 "values (8, 'N', 2, '001', 'IMOB SUL')",
                 "insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_COBRANCACODIGOBANCO, CC_RAZAOIMOB) "
                 "values (9, 'N', '104', 'IMOB SEM')",
                 "insert into CAIXA (CX_DATA, CX_SEQ, CX_TIPO, CX_VALOR, CX_HISTORICO, CX_CENTRODECUSTOS, CX_AGENCIA) values ('2025-03-01', 1, 'E', 100, 'ANTES1', 3, 1)",
                 "insert into CAIXA (CX_DATA, CX_SEQ, CX_TIPO, CX_VALOR, CX_HISTORICO, CX_CENTRODECUSTOS, CX_AGENCIA) values ('2025-03-02', 1, 'S', 30, 'ANTES2', 4, 2)",
                 "insert into CAIXA (CX_DATA, CX_SEQ, CX_TIPO, CX_VALOR, CX_HISTORICO, CX_CENTRODECUSTOS, CX_AGENCIA) values ('2025-03-10', 1, 'E', 50, 'PERIODO1', 3, 1)",
                 "insert into CAIXA (CX_DATA, CX_SEQ, CX_TIPO, CX_VALOR, CX_HISTORICO, CX_CENTRODECUSTOS, CX_AGENCIA) values ('2025-03-11', 1, 'S', 20, 'PERIODO2', 4, 1)",
                 "insert into CAIXA (CX_DATA, CX_SEQ, CX_TIPO, CX_VALOR, CX_HISTORICO) values ('2025-03-12', 1, 'E', 7, 'PERIODO3')",
                 "insert into CONTACORRENTE (CC_DATA, CC_SEQ, CC_TIPO, CC_VALOR, CC_HISTORICO, CC_COBRANCA) values ('2025-03-01', 1, 'E', 100, 'BANTES', 7)",
                 "insert into CONTACORRENTE (CC_DATA, CC_SEQ, CC_TIPO, CC_VALOR, CC_HISTORICO, CC_COBRANCA) values ('2025-03-10', 1, 'E', 40, 'BSETE', 7)",
                 "insert into CONTACORRENTE (CC_DATA, CC_SEQ, CC_TIPO, CC_VALOR, CC_HISTORICO, CC_COBRANCA) values ('2025-03-11', 1, 'S', 10, 'BNOVE', 9)",
                 "insert into CONTACORRENTE (CC_DATA, CC_SEQ, CC_TIPO, CC_VALOR, CC_HISTORICO) values ('2025-03-12', 1, 'E', 5, 'BSEMCONTA')",
                 "insert into CONTACORRENTE (CC_DATA, CC_SEQ, CC_TIPO, CC_VALOR, CC_HISTORICO, CC_COBRANCA) values ('2025-03-12', 2, 'E', 3, 'BREMOVIDA', 5)",
             })
            m.executar(QString::fromUtf8(sql));
    }
    // An empty function takes the lambda out again, so the static source does not carry over into
    // other tests.
    ~FiltroLivrosTest() override { DireitosUsuario::DefinirFonte({}); }

    // Writes the dates as plain text and checks nothing, so a test can enter an impossible date
    // and leave the refusal to the window.
    static void periodo(TFrm_FiltroLivro &f, const char *inicio, const char *fim)
    {
        f.EdtDataInicial->setText(QString::fromLatin1(inicio));
        f.EdtDataFinal->setText(QString::fromLatin1(fim));
    }

    // The report's text, one run of "&Imprimir".
    template<class F>
    QString imprimir(F &f)
    {
        // The click is handled before mouseClick returns, so comparing the count before and after
        // tells whether this run printed.
        const qsizetype antes = f.pdfs.size();
        QTest::mouseClick(f.BtnImprimir, Qt::LeftButton);
        if (f.pdfs.size() == antes)
            return {};
        // simplified() turns line breaks and runs of spaces into single spaces, so an expected
        // text may span what the PDF lays out apart.
        return leitura::TextoPdf(f.pdfs.constLast()).simplified();
    }

    // Order matters: dmReport is built from m.dm, so m has to come first and is destroyed after
    // it.
    DataModuloTeste m;
    TDMReport dmReport{m.dm};
    RelogioTeste relogio{QDate(2025, 3, 14)};
    GravadorDialogos dialogos;
};

// EXPECT rather than ASSERT, so one run reports every missing or unwanted text, each with the
// whole report beside it.
void Conferir(const QString &texto, const QStringList &presentes, const QStringList &ausentes)
{
    for (const QString &p : presentes)
        EXPECT_TRUE(texto.contains(p)) << p.toStdString() << " missing in: " << texto.toStdString();
    for (const QString &a : ausentes)
        EXPECT_FALSE(texto.contains(a)) << a.toStdString() << " present in: " << texto.toStdString();
}

} // namespace filtrolivros_teste
using namespace filtrolivros_teste;

TEST_F(FiltroLivrosTest, TheCashBookBalancesAgreeWithItsLinesByAgencyAndCostCentre)
{
    FiltroEmPdf<TFrm_FiltroLivroCaixa> f(nullptr, dmReport);
    f.show();
    periodo(f, "10/03/2025", "12/03/2025");
    // The opening balance follows the same narrowing as the lines. Agency 1 opens at 100 because
    // the 30 paid out belongs to agency 2, and closes at 100 + 50 - 20 = 130. Cost centre 3 gives
    // 100 + 50 = 150.
    const struct
    {
        const char *caso;
        // A position in cbAgencia, not an agency code: 0 all, 1 lines without agency, 2 agency 1,
        // 3 agency 2.
        int agencia;
        const char *centro;  // nullptr: the cost-centre option off
        QStringList presentes, ausentes;
    } casos[] = {
        {"all lines", 0, nullptr, {"Saldo Inicial: 70,00", "57,00", "20,00", "107,00", "PERIODO1", "PERIODO2", "PERIODO3"}, {"ANTES1", "Centro de Custos"}},
        {"agency 1", 2, nullptr, {"Saldo Inicial: 100,00", "50,00", "20,00", "130,00", "PERIODO1", "PERIODO2"}, {"PERIODO3"}},
        {"without agency", 1, nullptr, {"Saldo Inicial: 0,00", "7,00", "PERIODO3"}, {"PERIODO1", "PERIODO2"}},
        {"cost centre 3", 0, "3", {"Saldo Inicial: 100,00", "50,00", "150,00", "PERIODO1", "OBRAS", "Centro de Custos"}, {"PERIODO2", "PERIODO3"}},
        // Lines in the period, none of agency 2: printed with agency 2's balances only.
        {"agency 2", 3, nullptr, {"Saldo Inicial: -30,00", "Saldo Final: -30,00"}, {"PERIODO1", "PERIODO2", "PERIODO3"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // The cases share one window, so every control is set in each round; otherwise the last
        // case's choice would stay in force.
        f.cbAgencia->setCurrentIndex(c.agencia);
        f.ChkCentro->setChecked(c.centro != nullptr);
        (c.centro ? f.RbSelecionado : f.RbTodos)->setChecked(true);
        f.EdtCentro->setText(c.centro ? QString::fromLatin1(c.centro) : QString());
        Conferir(imprimir(f), c.presentes, c.ausentes);
    }
    // "&Visualizar" previews the same report; the next "&Imprimir" prints.
    QTest::mouseClick(f.BtnVisualizar, Qt::LeftButton);
    // The text is not needed here, only the preview flag that this run records.
    imprimir(f);
    // Five cases, one preview and one print make seven; ASSERT stops the test before at() could go
    // past the end.
    ASSERT_EQ(f.previas.size(), 7);
    EXPECT_TRUE(f.previas.at(5));
    EXPECT_FALSE(f.previas.at(6));
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
    capturar(f, "filtro-livro-caixa");
    // Index 3 is the fourth case, cost centre 3.
    guardarPdf(f.pdfs.at(3), "livro-caixa-centro");
}

TEST_F(FiltroLivrosTest, TheBankStatementNarrowsByAccountAndAgencyWithoutADatabaseError)
{
    FiltroEmPdf<TFrm_FiltroContaCorrente> f(nullptr, dmReport);
    f.show();
    periodo(f, "10/03/2025", "12/03/2025");
    // Every line: 100 opening, 40 + 5 + 3 = 48 in, 10 out, 138 closing. Without agency: 0 opening,
    // 5 + 3 = 8 in, 10 out, -2 closing.
    const struct
    {
        const char *caso;
        int agencia;
        const char *conta;  // the account entry's code; nullptr: "TODAS..."
        QStringList presentes, ausentes;
    } casos[] = {
        {"every line, those without account too", 0, nullptr,
         {"Saldo Inicial: 100,00", "48,00", "10,00", "138,00", "BSETE", "BNOVE", "BSEMCONTA", "BREMOVIDA"}, {"BANTES", "  /  "}},
        {"account 7", 0, "7", {"Saldo Inicial: 100,00", "40,00", "140,00", "BSETE", "TODAS AS AGÊNCIAS / 7"}, {"BNOVE", "BSEMCONTA"}},
        {"without agency", 1, nullptr, {"Saldo Inicial: 0,00", "8,00", "10,00", "-2,00", "BNOVE", "BSEMCONTA", "BREMOVIDA"}, {"BSETE"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        f.cbAgencia->setCurrentIndex(c.agencia);
        // The entry is found by its data, the account code as an int, so its position in the list
        // does not matter; index 0 is the entry for all accounts.
        f.cbContas->setCurrentIndex(c.conta ? f.cbContas->findData(QString::fromLatin1(c.conta).toInt()) : 0);
        Conferir(imprimir(f), c.presentes, c.ausentes);
    }
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
    capturar(f, "filtro-conta-corrente");
    guardarPdf(f.pdfs.at(1), "conta-corrente-conta");
}

TEST_F(FiltroLivrosTest, NothingPrintsForAnEmptyPeriodOrAMissingCentreAndTheWindowStaysOpen)
{
    FiltroEmPdf<TFrm_FiltroLivroCaixa> f(nullptr, dmReport);
    f.show();
    // The first two cases share a message: a reversed range and a month without lines both leave
    // nothing to list.
    const struct
    {
        const char *caso, *inicio, *fim, *centro, *mensagem;
    } casos[] = {
        {"start after end", "12/03/2025", "10/03/2025", nullptr, "Os critérios não resultam em um relatório válido ou a tabela está vazia."},
        {"no line in the period", "01/01/2025", "31/01/2025", nullptr, "Os critérios não resultam em um relatório válido ou a tabela está vazia."},
        {"a selected centre not given", "10/03/2025", "12/03/2025", "", "Por favor, informe um centro de custo ou marque todos."},
        {"a date that is no date", "31/02/2025", "12/03/2025", nullptr, "Data inválida, proceda a correção."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        periodo(f, c.inicio, c.fim);
        // A non-null centro only switches the option on; its text is not written to EdtCentro,
        // which is how the centre comes to be missing.
        f.ChkCentro->setChecked(c.centro != nullptr);
        (c.centro ? f.RbSelecionado : f.RbTodos)->setChecked(true);
        // The answer is queued before the click because the message comes up while the click is
        // being handled.
        dialogos.responder(Dialogos::Ok);
        EXPECT_EQ(imprimir(f), QString());
        EXPECT_EQ(dialogos.ultimo().texto, QString::fromUtf8(c.mensagem));
        EXPECT_TRUE(f.isVisible());
    }
    // imprimir also gives an empty string for a PDF without text, so the list itself is checked
    // too.
    EXPECT_TRUE(f.pdfs.isEmpty());
}
