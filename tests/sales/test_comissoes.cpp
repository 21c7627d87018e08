// The commission control and the commission payment: the figures of a row,
// the reads behind the modes, the generation and its reasons, each payment
// in a transaction of its own on a real database, the reversal, the
// receipt and the pending report read back from their PDFs.
#include "Captura.h"
#include "../properties/JanelaInteira.h"
#include "DataModuloTeste.h"
#include "GravadorDialogos.h"
#include "LeituraArquivos.h"
#include "RelogioTeste.h"
#include "VistasPainel.h"
#include "common/forms/RegistroJanelas.h"
#include "common/library/DireitosUsuario.h"
#include "common/reports/URelPai.h"
#include "platform/report/Saidas.h"
#include "sales/ControleComissoes.h"
#include "sales/QuitacaoComissoes.h"
#include "sales/UIncluiVendaLancamentos_MovimentoFinanceiro.h"
#include "sales/UVenda_Comissao.h"
#include "sales/UVenda_ComissaoQuitacao.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace comissoes_teste {

// The parse result is dereferenced without a check, so the text must be a valid Brazilian amount
// such as "1.000,00"; a typo in a test's figure does not come out as a readable failure.
Currency R(const char *texto)
{
    return *Currency::parseBr(QString::fromLatin1(texto));
}

// A null pointer in a case table means "no value", which the figures keep apart from zero: a sale
// with nothing paid has an empty amount, not 0,00.
std::optional<Currency> Ro(const char *texto)
{
    if (!texto)
        return std::nullopt;
    return R(texto);
}

// Runs of spaces and line breaks collapse to one space, so expected texts can span table cells and
// wrapped lines, as "100,60 500,00 600,60" does, but must be written with single spaces.
QString Texto(const QString &pdf)
{
    return leitura::TextoPdf(pdf).simplified();
}

// Stands in for the printer: each report is generated and saved in a temporary folder that goes
// away with this object. The paths in the list are good only while the screen that owns it is
// alive.
class PdfsTeste
{
public:
    QString salvar(TFrm_RelPaiSimples &r)
    {
        // The number of files saved so far names the next one: r0.pdf, then r1.pdf, so no receipt
        // overwrites an earlier one and index 0 of the list is the first report emitted.
        const QString caminho = m_pasta.filePath(QStringLiteral("r%1.pdf").arg(pdfs.size()));
        EXPECT_TRUE(rel::SalvarPdf(r.Gerar(), caminho));
        pdfs << caminho;
        return caminho;
    }
    QStringList pdfs;

private:
    QTemporaryDir m_pasta;
};

// The posting dialog answered as a user does: the option clicked, the list
// item chosen, then "AVANÇAR AGORA".
struct RespostaMovimento
{
    int opcao = 1;  // 0 none, 1 cash book, 2 bank account
    int item = 0;   // the item of the agency or account list
};

// The payment screen with its three outside steps replaced: the posting dialog is answered from a
// field, the edit dialog by a function the test supplies, and reports go to PDF files. The dialogs
// are driven directly instead of waiting for a user, while the payment logic stays that of the
// base class.
class QuitacaoTeste : public TFrm_Venda_ComissaoQuitacao
{
public:
    using TFrm_Venda_ComissaoQuitacao::TFrm_Venda_ComissaoQuitacao;
    // Read each time the posting dialog comes up, so a test can change it between two runs of the
    // same screen.
    RespostaMovimento resposta;
    // Counts how often the posting dialog was shown. Tests use it to tell whether one posting was
    // reused for several rows, or whether a refusal came before the dialog.
    int movimentos = 0;
    std::function<void(TFrm_Venda_AlteraInformacoes &)> alterar;
    PdfsTeste pdfs;

protected:
    void ExibirMovimento(Tfrm_incluiVendaLancamentos_MovimentoFinanceiro &d) override
    {
        ++movimentos;
        // The value doubles as the button's id in the group, so 0, 1 and 2 must stay in step with
        // the ids the dialog gives its options. The option is clicked before the list item is
        // chosen, in the order a user would do it.
        d.RgMovimentar->button(resposta.opcao)->click();
        QComboBox *lista = resposta.opcao == 1 ? d.CbAgencia : d.CbConta;
        lista->setCurrentIndex(resposta.item);
        if (resposta.opcao == 0)
            return;  // closed by the window's button
        d.BtnAvancar->click();
        // The dialog is never run modally here, so its result is the only sign that the button
        // accepted the choice; a dialog that refused the answer would show up at this point.
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    void ExibirAlteracao(QDialog &d) override
    {
        // Without a handler the dialog is passed over unanswered. The cast is unchecked: it relies
        // on the screen handing this hook no other kind of dialog than the edit one.
        if (alterar)
            alterar(static_cast<TFrm_Venda_AlteraInformacoes &>(d));
    }
    void EmitirRelatorio(TFrm_RelPaiSimples &r) override { pdfs.salvar(r); }
};

// The control screen whose payment window is opened as the test class above and handed to the
// test. The test can then pay inside the same click that generated the rows, and the control's own
// code after the hook, such as reloading the lists, still runs.
class ControleTeste : public TFrm_Venda_Comissao
{
public:
    ControleTeste(QWidget *dono, TDM &dm)
        : TFrm_Venda_Comissao(dono, dm)
        , m_dmTeste(dm)
    {
    }
    std::function<void(QuitacaoTeste &)> aoQuitar;
    PdfsTeste pdfs;

protected:
    void ExibirQuitacao(GeracaoComissoes g) override
    {
        // A generation that opens the payment screen in a test that set no handler fails here,
        // instead of passing unnoticed.
        ASSERT_TRUE(aoQuitar);
        // The payment screen lives only for this call. Its PDFs and its rows are gone when the
        // handler returns, so a test has to check them inside the handler; the control's own PDFs
        // outlive it.
        QuitacaoTeste q(this, m_dmTeste, std::move(g));
        aoQuitar(q);
    }
    void EmitirRelatorio(TFrm_RelPaiSimples &r) override { pdfs.salvar(r); }

private:
    // A second reference to the data module, kept because the payment screen built in the hook
    // needs the same one the control works on.
    TDM &m_dmTeste;
};

// Gives each test a database seeded with the same small set of sales, user rights held in a map, a
// clock standing at 15/05/2025 and a recorder that answers message boxes. Expected figures across
// the tests come from this seed, so changing one row here changes the totals, reasons and reports
// checked further down.
class ComissoesTest : public ::testing::Test
{
protected:
    ComissoesTest()
    {
        // The function looks the map up at each call, so a test can add a right midway and the
        // next read sees it. It also holds this fixture's address, which is why the destructor has
        // to replace it.
        DireitosUsuario::DefinirFonte([this](const QString &coluna) { return direitos.value(coluna); });
        direitos = {{QStringLiteral("US_USUARIO"), QStringLiteral("ANA")}};
        // Rows are inserted parents first: agencies, clients and brokers, then the property, the
        // sales, and last their shares and entries. Codes of 1000 are there so that four-digit
        // codes are read, filtered and shown like short ones.
        for (const char *sql : {
                 "insert into AGENCIA (AC_CODIGO, AC_NOME, AC_CNPJ) values (3, 'CENTRO', '11222333000144')",
                 "insert into AGENCIA (AC_CODIGO, AC_NOME) values (1000, 'GRANDE')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (1, 'Dono')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (2, 'JOÃO D''ÁVILA')",
                 "insert into CORRETOR (CO_CODIGO, CO_NOME, CO_CODAGENCIA, CO_CPF, CO_BANCO) values (4, 'Ana', 3, '12345678901', '001')",
                 "insert into CORRETOR (CO_CODIGO, CO_NOME) values (5, 'Bruno')",
                 "insert into CORRETOR (CO_CODIGO, CO_NOME, CO_CODAGENCIA) values (1000, 'Mil', 1000)",
                 "insert into CORRETOR (CO_CODIGO, CO_NOME) values (6, '')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_ESTADO) values "
                 "(9, 'Rua das Acácias do Jardim Botânico, 1234 - ap 5', 1, 'V')",
                 "insert into VENDAS (VE_CODIGO, VE_IMOVEL, VE_COMPRADOR, VE_CORRETOR, VE_DATA, VE_VALORTOTAL, VE_EXCLUIDA) "
                 "values (1, 9, 2, 4, '2025-05-01', 100000, 'N')",
                 "insert into VENDAS (VE_CODIGO, VE_IMOVEL, VE_COMPRADOR, VE_CORRETOR, VE_DATA, VE_VALORTOTAL, VE_EXCLUIDA) "
                 "values (2, 9, 2, 5, '2025-04-01', 50000, 'N')",
                 "insert into VENDAS (VE_CODIGO, VE_IMOVEL, VE_COMPRADOR, VE_CORRETOR, VE_DATA, VE_VALORTOTAL, VE_EXCLUIDA) "
                 "values (3, 9, 2, 1000, '2025-03-01', 10000, 'S')",
                 "insert into VENDAS (VE_CODIGO, VE_IMOVEL, VE_COMPRADOR, VE_CORRETOR, VE_DATA, VE_VALORTOTAL, VE_EXCLUIDA) "
                 "values (4, 9, 2, 5, '2024-01-01', 30000, 'N')",
                 // Sale 1: Ana 70 % own and 30 % team, 1 000,00 due, 2 000,00 received.
                 "insert into VENDAPARTICIPANTES (VP_VENDA, VP_SEQUENCIA, VP_CORRETOR, VP_PERCENTUAL, VP_VALOR, VP_TIPO) values (1, 1, 4, 70, 700, 'C')",
                 "insert into VENDAPARTICIPANTES (VP_VENDA, VP_SEQUENCIA, VP_CORRETOR, VP_PERCENTUAL, VP_VALOR, VP_TIPO) values (1, 2, 4, 30, 300, 'E')",
                 "insert into VENDALANCAMENTOS (VL_CODDIGO, VL_VENDA, VL_DATA, VL_DEBCRED, VL_TIPO, VL_LANCAMENTOTIPO, VL_VALOR) "
                 "values (1, 1, '2025-05-02', 'C', 'C', 'M', 2000)",
                 // Sale 2: 0,60 left to pay Ana.
                 "insert into VENDAPARTICIPANTES (VP_VENDA, VP_SEQUENCIA, VP_CORRETOR, VP_PERCENTUAL, VP_VALOR, VP_TIPO) values (2, 1, 4, 50, 500.60, 'C')",
                 "insert into VENDALANCAMENTOS (VL_CODDIGO, VL_VENDA, VL_DATA, VL_DEBCRED, VL_TIPO, VL_LANCAMENTOTIPO, VL_VALOR) "
                 "values (2, 2, '2025-04-02', 'C', 'C', 'M', 1000)",
                 "insert into VENDALANCAMENTOS (VL_CODDIGO, VL_VENDA, VL_DATA, VL_DEBCRED, VL_TIPO, VL_LANCAMENTOTIPO, VL_VALOR, VL_CORRETOR) "
                 "values (3, 2, '2025-04-20', 'D', 'C', 'M', 500, 4)",
                 // Sale 3 (archived): credits = debits.
                 "insert into VENDAPARTICIPANTES (VP_VENDA, VP_SEQUENCIA, VP_CORRETOR, VP_PERCENTUAL, VP_VALOR, VP_TIPO) values (3, 1, 4, 10, 100, 'C')",
                 "insert into VENDALANCAMENTOS (VL_CODDIGO, VL_VENDA, VL_DATA, VL_DEBCRED, VL_TIPO, VL_LANCAMENTOTIPO, VL_VALOR) "
                 "values (4, 3, '2025-03-02', 'C', 'C', 'M', 1000)",
                 "insert into VENDALANCAMENTOS (VL_CODDIGO, VL_VENDA, VL_DATA, VL_DEBCRED, VL_TIPO, VL_LANCAMENTOTIPO, VL_VALOR, VL_CORRETOR) "
                 "values (5, 3, '2025-03-03', 'D', 'C', 'M', 1000, 1000)",
                 // Sale 4: Bruno alone, nothing received.
                 "insert into VENDAPARTICIPANTES (VP_VENDA, VP_SEQUENCIA, VP_CORRETOR, VP_PERCENTUAL, VP_VALOR, VP_TIPO) values (4, 1, 5, 100, 300, 'C')",
             })
            m.executar(QString::fromUtf8(sql));
    }
    ~ComissoesTest() override { DireitosUsuario::DefinirFonte({}); }

    // Returns a single value as text. Checks over several rows therefore fold them into one value
    // with list() in the SQL, over an ordered inner select where the order matters.
    QString ler(const QString &sql) const { return m.ler(sql).toString(); }

    // Keeps the order of the reader, so comparing with a list of codes checks the sorting as well
    // as the selection.
    static QList<int> codigos(const std::vector<VendaComissao> &v)
    {
        QList<int> c;
        for (const VendaComissao &x : v)
            c << x.venda;
        return c;
    }
    static QList<int> codigos(const std::vector<CorretorComissao> &v)
    {
        QList<int> c;
        for (const CorretorComissao &x : v)
            c << x.codigo;
        return c;
    }

    CorretorComissao corretor(int codigo) const
    {
        // The reader lists brokers who have a share in some sale, not the whole table. Broker 6
        // has none in the seed, so a test must insert one before asking for him; otherwise an
        // empty record comes back.
        for (const CorretorComissao &c : LerCorretoresComissao(m.db(), 0, {}, {}))
            if (c.codigo == codigo)
                return c;
        return {};
    }

    // Ana's sales with the period of the fixture and the positive box.
    std::vector<VendaComissao> vendasDaAna() const
    {
        FiltroComissoes f;
        // The period is switched off here, so the sales are not bounded by date. Ana gets sales 1,
        // 2 and 3: their pending amounts of 1.000,00, 0,60 and 100,00 all lie above the 0,10 limit
        // of the positive filter.
        f.periodo = false;
        return FiltrarPositivas(LerVendasComissao(m.db(), 4, f), true);
    }

    QMap<QString, QString> direitos;
    DataModuloTeste m;
    // Fixes today for the screens, because the control's opening period is counted back from it.
    // With the real date the seeded sales would drop out of that period in time.
    RelogioTeste relogio{QDate(2025, 5, 15)};
    GravadorDialogos dialogos;
};

} // namespace comissoes_teste

using namespace comissoes_teste;

TEST(ComissoesFiguras, EachRowsFiguresAndMark)
{
    struct Caso
    {
        const char *nome;
        const char *devido;
        const char *pago;
        const char *creditos;
        const char *debitos;
        int percentual;
        bool positiva;      // the filter's predicate
        const char *pendente;
        const char *saldo;
        const char *proporcional;
        bool marcada;
        bool vermelha;      // "Gerar Somente com Saldo Positivo" ticked
    };
    // The proposal is the smaller of what is pending and the percentage of the balance. In the
    // second row 50 % of 500,00 is 250,00, below the 900,00 pending, so 250,00 is proposed; in the
    // first, 100 % of 2.000,00 exceeds the 1.000,00 pending, so the pending wins.
    const Caso casos[] = {
        {"share above pending proposes pending", "1.000,00", nullptr, "2.000,00", "0,00", 100, true, "1.000,00", "2.000,00", "1.000,00", true, false},
        {"share below pending", "1.000,00", "100,00", "500,00", "0,00", 50, true, "900,00", "500,00", "250,00", true, false},
        {"credits = debits: balance 0, red", "1.000,00", nullptr, "1.000,00", "1.000,00", 100, true, "1.000,00", "0,00", "0,00", false, true},
        {"paid only: pending 0", nullptr, "300,00", "300,00", "0,00", 0, false, "0,00", "300,00", "0,00", false, false},
        {"due - paid at 0,10 is not positive", "100,10", "100,00", "500,00", "0,00", 10, false, "0,10", "500,00", "0,10", true, false},
        {"due - paid at 0,11 is positive", "100,11", "100,00", "500,00", "0,00", 10, true, "0,11", "500,00", "0,11", true, false},
        {"paid beyond due, 0,11 the other way", "100,00", "100,11", "500,00", "0,00", 10, true, "-0,11", "500,00", "-0,11", false, true},
        {"neither due nor paid", nullptr, nullptr, "10,00", "0,00", 0, false, nullptr, "10,00", "0,00", false, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        VendaComissao v;
        v.devido = Ro(c.devido);
        v.pago = Ro(c.pago);
        v.creditos = R(c.creditos);
        v.debitos = R(c.debitos);
        // A zero in the table leaves the percentage as the record starts out, which is how the
        // rows without a share are set up.
        if (c.percentual)
            v.percentual = Percentual::deInteiro(c.percentual);
        // The predicate looks at the distance between due and paid, in either direction, and 0,10
        // is still outside it. That is why 100,00 against 100,11 counts as positive although its
        // pending amount is negative.
        EXPECT_EQ(ComissaoPositiva(v), c.positiva);
        const FigurasComissao f = Figuras(v, true);
        // With neither amount present the pending is empty, while a payment without anything due
        // gives 0,00 and not minus the payment. Comparing optionals keeps these two cases apart.
        EXPECT_EQ(f.pendente, Ro(c.pendente));
        EXPECT_EQ(f.saldo, R(c.saldo));
        EXPECT_EQ(f.proporcional, R(c.proporcional));
        EXPECT_EQ(f.marcada, c.marcada);
        EXPECT_EQ(MarcaVermelha(v, f, true), c.vermelha);
        // Unticked, the computed columns stay empty.
        const FigurasComissao vazia = Figuras(v, false);
        EXPECT_FALSE(vazia.calculadas);
        EXPECT_FALSE(vazia.pendente);
        EXPECT_TRUE(vazia.saldo.isZero() && vazia.proporcional.isZero());
    }
}

TEST(ComissoesFiguras, TheReceiptsSplit)
{
    struct Caso
    {
        const char *pago;
        int equipe;
        int corretor;
        const char *venda;
        const char *bonus;
    };
    // The team's part is its percentage over the sum of both percentages. For 100,01 with 1 and 2
    // that is a third, 33,3367, rounded to 33,34, and the sale gets the remaining 66,67. For 0,01
    // split in halves the rounding gives the whole cent to the team.
    const Caso casos[] = {
        {"1.000,00", 30, 70, "700,00", "300,00"},
        {"1.000,00", 0, 0, "1.000,00", "0,00"},    // no percentage: all of it is sale commission
        {"100,01", 1, 2, "66,67", "33,34"},        // odd cents: rounded once, the rest to the sale
        {"0,01", 50, 50, "0,00", "0,01"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.pago);
        const DivisaoComissao d = DividirComissao(R(c.pago), Percentual::deInteiro(c.equipe), Percentual::deInteiro(c.corretor));
        EXPECT_EQ(d.venda, R(c.venda));
        EXPECT_EQ(d.equipe, R(c.bonus));
        // Rounding both parts on their own could lose or create a cent; the parts have to add up
        // to what was paid.
        EXPECT_EQ(d.venda + d.equipe, R(c.pago));
    }
}

TEST_F(ComissoesTest, TheReadsBehindTheModesAndAgencies)
{
    // Brokers: every code, narrowed by the agency item; mode 1 only the user's.
    using T = RestricaoAgencia::Tipo;
    // Brokers 6 and 1000 exist in the table but take part in no sale yet, so they are not listed.
    EXPECT_EQ(codigos(LerCorretoresComissao(m.db(), 0, {}, {})), (QList<int>{4, 5}));
    EXPECT_EQ(codigos(LerCorretoresComissao(m.db(), 0, {}, {T::SemAgencia, 0})), (QList<int>{5}));
    EXPECT_EQ(codigos(LerCorretoresComissao(m.db(), 0, {}, {T::Agencia, 3})), (QList<int>{4}));
    // In mode 1 the agency restriction is ignored: agency 3 is asked for, yet Bruno, who has no
    // agency, comes back because he is the user's broker.
    EXPECT_EQ(codigos(LerCorretoresComissao(m.db(), 1, 5, {T::Agencia, 3})), (QList<int>{5}));
    // A user tied to no broker gets an empty list in mode 1, not the commissions of everybody.
    EXPECT_TRUE(LerCorretoresComissao(m.db(), 1, std::nullopt, {}).empty());
    // Broker 1000 needs a share of his own before the reader can list him, so the agency filter
    // can be tried with a four-digit code.
    m.executar(QStringLiteral("insert into VENDAPARTICIPANTES (VP_VENDA, VP_SEQUENCIA, VP_CORRETOR, VP_VALOR, VP_TIPO) values (4, 2, 1000, 1, 'C')"));
    EXPECT_EQ(codigos(LerCorretoresComissao(m.db(), 0, {}, {T::Agencia, 1000})), (QList<int>{1000}));

    // Sales of one broker by the agency of the sale's main broker (mode 2), archived ones too.
    struct Caso
    {
        const char *nome;
        RestricaoAgencia agencia;
        QList<int> vendas;
    };
    // An empty text means no restriction, while "0" means sales whose main broker has no agency.
    // Ana has a share in all three sales, but their main brokers are Ana of agency 3, Bruno
    // without agency, and Mil of agency 1000, so each filter picks a different sale.
    const Caso casos[] = {
        {"all agencies", RestricaoAgencia::DoRegistro(QString()), {1, 2, 3}},
        {"no agency", RestricaoAgencia::DoRegistro(QStringLiteral("0")), {2}},
        {"agency 3", RestricaoAgencia::DoRegistro(QStringLiteral("3")), {1}},
        {"agency 1000", RestricaoAgencia::DoRegistro(QStringLiteral("1000")), {3}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        FiltroComissoes f;
        f.agencia = c.agencia;
        f.periodo = false;
        EXPECT_EQ(codigos(LerVendasComissao(m.db(), 4, f)), c.vendas);
    }
    // The period bounds the sale date, both ends included.
    FiltroComissoes f;
    // The limits fall exactly on the dates of sales 2 and 1, so a comparison that left out either
    // end would drop one of them. Sale 3, of 1 March, stays outside.
    f.de = QDate(2025, 4, 1);
    f.ate = QDate(2025, 5, 1);
    EXPECT_EQ(codigos(LerVendasComissao(m.db(), 4, f)), (QList<int>{1, 2}));

    // One read gives each sale's figures.
    const auto todas = LerVendasComissao(m.db(), 4, FiltroComissoes{{}, false, {}, {}});
    ASSERT_EQ(todas.size(), 3u);
    // Ana's two shares in sale 1 are added into one row: 700 own and 300 team make 1.000,00 due,
    // and 70 and 30 make the 100 % below.
    EXPECT_EQ(todas[0].devido, R("1.000,00"));
    // Nothing paid reads as an empty amount; the double click on the control screen later shows it
    // as a blank.
    EXPECT_FALSE(todas[0].pago);
    EXPECT_EQ(todas[0].percentual, Percentual::deInteiro(100));
    EXPECT_EQ(todas[0].nomeComprador, QStringLiteral("JOÃO D'ÁVILA"));
    EXPECT_EQ(todas[1].pago, R("500,00"));
    EXPECT_EQ(todas[2].creditos, R("1.000,00"));
    // The debit of sale 3 was paid to broker 1000, not to Ana. It still counts among the debits of
    // the sale and so takes away the balance her share is computed from.
    EXPECT_EQ(todas[2].debitos, R("1.000,00"));
    EXPECT_EQ(codigos(vendasDaAna()), (QList<int>{1, 2, 3}));
    // Total 1.000,00 + 500,60 + 100,00 = 1.600,60; pending 1.000,00 + 0,60 + 100,00 = 1.100,60;
    // paid is the 500,00 of sale 2.
    const TotaisComissoes t = SomarTotais(vendasDaAna(), true);
    EXPECT_EQ(t.total, R("1.600,60"));
    EXPECT_EQ(t.pendente, R("1.100,60"));
    EXPECT_EQ(t.pago, R("500,00"));
}

TEST_F(ComissoesTest, GenerationRowsAndReasons)
{
    const CorretorComissao ana = corretor(4);
    FiltroComissoes f;
    f.periodo = false;
    const auto todas = LerVendasComissao(m.db(), 4, f);
    const QDate hoje(2025, 5, 15);

    // The 0,60 left on sale 2 counts as received.
    GeracaoComissoes g = GerarComissoes(ana, {todas[1]}, false, true, true, hoje);
    EXPECT_FALSE(g.gerou());
    EXPECT_EQ(g.motivo, QStringLiteral(" Venda com Comissão já recebida   "));
    // Sale 3 has no balance.
    g = GerarComissoes(ana, {todas[2]}, false, true, true, hoje);
    EXPECT_EQ(g.motivo, QStringLiteral(" Venda Sem Saldo   "));
    // Without the positive box nothing is computed, so nothing has a balance.
    g = GerarComissoes(ana, todas, true, false, true, hoje);
    EXPECT_FALSE(g.gerou());
    EXPECT_EQ(g.motivo, QStringLiteral(" Vendas Sem Saldo   "));

    // Every pending sale: sale 1 proposes its pending 1 000,00 (the share is 2 000,00); sale 2's 0,60 is left.
    g = GerarComissoes(ana, vendasDaAna(), true, true, false, hoje);
    // With the last flag off, sale 3 gets a row although there is no balance to pay it from. Its
    // row carries 100,00 due and 0,00 to pay, which is where the broker's 1.100,00 against
    // 1.000,00 comes from.
    ASSERT_EQ(g.linhas.size(), 2u);
    const LinhaQuitacao &l = g.linhas[0];
    EXPECT_EQ(l.venda, 1);
    EXPECT_EQ(l.valor, R("1.000,00"));
    EXPECT_EQ(l.valorPago, R("1.000,00"));
    EXPECT_EQ(l.historico, QStringLiteral("Com. V: 1 - JOÃO D'ÁVILA"));
    // The address is cut to its first 20 characters.
    EXPECT_EQ(l.imEndereco, QStringLiteral("Rua das Acácias do J"));
    EXPECT_EQ(l.data, hoje);
    EXPECT_EQ(g.linhas[1].valorPago, R("0,00"));  // no balance to share
    EXPECT_EQ(g.corretor.valor, R("1.100,00"));
    EXPECT_EQ(g.corretor.valorPago, R("1.000,00"));
    EXPECT_EQ(g.linhas[1].valorPendente(), R("100,00"));
}

// A payment stored below zero before such entries were refused does not
// raise the pending commission above the broker's share: the payment
// proposes the share, the settlement checks against it.
TEST_F(ComissoesTest, ANegativePaymentNeverRaisesThePendingAboveTheShare)
{
    // Due minus paid would be 1.000,00 - (-100,00) = 1.100,00. The pending is held at the 1.000,00
    // due, and since more than that is left of the 2.000,00 received, the pending is what the row
    // proposes.
    m.executar(QStringLiteral("insert into VENDALANCAMENTOS (VL_CODDIGO, VL_VENDA, VL_DATA, VL_DEBCRED, VL_TIPO, VL_LANCAMENTOTIPO, VL_VALOR, "
                              "VL_CORRETOR) values (50, 1, '2025-05-03', 'D', 'C', 'P', -100, 4)"));
    const std::vector<VendaComissao> vendas = vendasDaAna();
    ASSERT_FALSE(vendas.empty());
    ASSERT_EQ(vendas.front().venda, 1);
    EXPECT_EQ(Figuras(vendas.front(), true).pendente, R("1.000,00"));
    const GeracaoComissoes g = GerarComissoes(corretor(4), {vendas.front()}, false, true, false, QDate(2025, 5, 15));
    ASSERT_EQ(g.linhas.size(), 1u);
    EXPECT_EQ(g.linhas[0].valor, R("1.000,00")) << "the share, not 1.100,00";
    EXPECT_EQ(g.corretor.valor, R("1.000,00"));
}

TEST_F(ComissoesTest, EachRowIsPaidInItsOwnTransactionAndRefusalsAreSaid)
{
    // Three pending sales of Ana, each 1 000,00 received.
    for (int v : {5, 6, 7}) {
        m.executar(QStringLiteral("insert into VENDAS (VE_CODIGO, VE_IMOVEL, VE_COMPRADOR, VE_CORRETOR, VE_DATA, VE_VALORTOTAL, VE_EXCLUIDA) "
                                  "values (%1, 9, 2, 4, '2025-05-10', 1000, 'N')").arg(v));
        m.executar(QStringLiteral("insert into VENDAPARTICIPANTES (VP_VENDA, VP_SEQUENCIA, VP_CORRETOR, VP_PERCENTUAL, VP_VALOR, VP_TIPO) "
                                  "values (%1, 1, 4, 10, %2, 'C')").arg(v).arg(v * 10));
        m.executar(QStringLiteral("insert into VENDALANCAMENTOS (VL_CODDIGO, VL_VENDA, VL_DATA, VL_DEBCRED, VL_TIPO, VL_LANCAMENTOTIPO, VL_VALOR) "
                                  "values (%1, %2, '2025-05-11', 'C', 'C', 'M', 1000)").arg(100 + v).arg(v));
    }
    m.executar(QStringLiteral("create exception E_SEIS 'venda seis recusada'"));
    // The trigger refuses the commission entry of sale 6 from inside the database, midway through
    // its payment. Being the middle row, it shows both that the earlier payment stays and that the
    // run goes on to the next one.
    m.executar(QStringLiteral("create trigger T_SEIS for VENDALANCAMENTOS before insert as begin "
                              "if (new.VL_VENDA = 6 and new.VL_DEBCRED = 'D') then exception E_SEIS; end"));
    std::vector<VendaComissao> vendas;
    for (const VendaComissao &v : vendasDaAna())
        if (v.venda >= 5)
            vendas.push_back(v);
    ASSERT_EQ(vendas.size(), 3u);
    QuitacaoTeste q(nullptr, m.dm, GerarComissoes(corretor(4), vendas, true, true, true, QDate(2025, 5, 15)));
    ASSERT_EQ(q.Linhas().size(), 3u);
    q.resposta = {1, 1};  // the cash book of the first agency listed (CENTRO)
    // Answers are queued before the click because the whole run, message boxes included, happens
    // inside it. They are used in the order the questions come: first the pattern, then the
    // result.
    dialogos.responder(Dialogos::Sim);  // the same posting for the others
    dialogos.responder(Dialogos::Ok);   // what was paid and refused
    QTest::mouseClick(q.BtnQuitarSelecionado, Qt::LeftButton);
    // Saying yes to the pattern reuses the first posting for the remaining rows, so the posting
    // dialog comes up once for three rows.
    EXPECT_EQ(q.movimentos, 1);
    ASSERT_EQ(dialogos.pedidos().size(), 2);
    EXPECT_EQ(dialogos.pedidos()[0].titulo, QStringLiteral("Atenção (Padrão de lançamento)"));
    EXPECT_TRUE(dialogos.ultimo().texto.contains(QStringLiteral("Comissões quitadas: 5, 7"))) << dialogos.ultimo().texto.toStdString();
    EXPECT_TRUE(dialogos.ultimo().texto.contains(QStringLiteral("Venda 6: "))) << dialogos.ultimo().texto.toStdString();
    EXPECT_FALSE(dialogos.ultimo().texto.contains(QStringLiteral("Sucesso")));
    // Sales 5 and 7 with their own values, both to the same book and description; nothing of sale 6.
    EXPECT_EQ(ler(QStringLiteral("select list(VL_VENDA || '|' || VL_VALOR || '|' || VL_LANCARCAIXACONTACORRENTE || '|' || VL_TIPO || "
                                 "VL_LANCAMENTOTIPO || '|' || VL_LANCAMENTO_DESC, ';') from (select * from VENDALANCAMENTOS where VL_DEBCRED = 'D' "
                                 "and VL_VENDA >= 5 order by VL_VENDA)")),
              QStringLiteral("5|50.00|C|CM|LANÇADO NO CAIXA 3  -  CENTRO  DÉBITO R$-50,00;7|70.00|C|CM|LANÇADO NO CAIXA 3  -  CENTRO  DÉBITO R$-70,00"));
    // No 60.00 appears in the cash book either: what sale 6 wrote went back together with its
    // refused entry. Amount order equals sale order here, 50 before 70.
    EXPECT_EQ(ler(QStringLiteral("select list(CX_TIPO || '|' || CX_VALOR || '|' || CX_HISTORICO || '|' || CX_DOCUMENTO || '|' || CX_AGENCIA, ';') "
                                 "from (select * from CAIXA order by CX_VALOR)")),
              QStringLiteral("S|50.00|Venda.5 - Ana|V.5/Cor.4|3;S|70.00|Venda.7 - Ana|V.7/Cor.4|3"));
    // One refused row keeps the broker unsettled and the pay button enabled for another try, while
    // the panel of what was paid already shows. The window is never shown in this test, hence
    // isVisibleTo instead of isVisible.
    EXPECT_FALSE(q.Corretor().quitado);
    EXPECT_TRUE(q.BtnQuitarSelecionado->isEnabled());
    EXPECT_TRUE(q.PnQuitou->isVisibleTo(&q));

    // A second run pays the row left; one row never asks about the pattern.
    m.executar(QStringLiteral("drop trigger T_SEIS"));
    dialogos.limpar();
    dialogos.responder(Dialogos::Nao);  // no receipt
    // The rows already paid are not paid again: one more cash book line makes three. With a single
    // row left the posting dialog comes up, but there is no other row to ask the pattern for.
    QTest::mouseClick(q.BtnQuitarSelecionado, Qt::LeftButton);
    EXPECT_EQ(q.movimentos, 2);
    ASSERT_EQ(dialogos.pedidos().size(), 1);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Comissões quitadas com Sucesso! \rDeseja imprimir o Comprovante de pagamento?"));
    EXPECT_EQ(ler(QStringLiteral("select count(*) from CAIXA")), QStringLiteral("3"));
    EXPECT_TRUE(q.Corretor().quitado);
    EXPECT_FALSE(q.BtnQuitarSelecionado->isEnabled());

    // The reversal takes each line and row back, without a question.
    dialogos.limpar();
    dialogos.responder(Dialogos::Ok);
    // The reversal covers the payments of both runs, not just the last one, which is why both
    // tables are expected to be back at zero.
    QTest::mouseClick(q.BtnEstornar, Qt::LeftButton);
    EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Comissões Estornadas com Sucesso!")});
    EXPECT_EQ(ler(QStringLiteral("select count(*) from CAIXA")), QStringLiteral("0"));
    EXPECT_EQ(ler(QStringLiteral("select count(*) from VENDALANCAMENTOS where VL_DEBCRED = 'D' and VL_VENDA >= 5")), QStringLiteral("0"));
    EXPECT_FALSE(q.PnQuitou->isVisibleTo(&q));
    EXPECT_TRUE(q.BtnQuitarSelecionado->isEnabled());
}

// Paying more than is pending asks first: "Não" leaves everything as it was.
TEST_F(ComissoesTest, PayingAboveWhatIsPendingAsksFirst)
{
    m.executar(QStringLiteral("insert into VENDAS (VE_CODIGO, VE_IMOVEL, VE_COMPRADOR, VE_CORRETOR, VE_DATA, VE_VALORTOTAL, VE_EXCLUIDA) "
                              "values (5, 9, 2, 4, '2025-05-10', 100000, 'N')"));
    // Ten per cent of the 76.000,00 received is 7.600,00, equal to the commission due, so the row
    // starts out proposing exactly what is pending and only the edit below takes it above.
    m.executar(QStringLiteral("insert into VENDAPARTICIPANTES (VP_VENDA, VP_SEQUENCIA, VP_CORRETOR, VP_PERCENTUAL, VP_VALOR, VP_TIPO) "
                              "values (5, 1, 4, 10, 7600, 'C')"));
    m.executar(QStringLiteral("insert into VENDALANCAMENTOS (VL_CODDIGO, VL_VENDA, VL_DATA, VL_DEBCRED, VL_TIPO, VL_LANCAMENTOTIPO, VL_VALOR) "
                              "values (105, 5, '2025-05-11', 'C', 'C', 'M', 76000)"));
    std::vector<VendaComissao> vendas;
    for (const VendaComissao &v : vendasDaAna())
        if (v.venda == 5)
            vendas.push_back(v);
    QuitacaoTeste q(nullptr, m.dm, GerarComissoes(corretor(4), vendas, true, true, true, QDate(2025, 5, 15)));
    ASSERT_EQ(q.Linhas().size(), 1u);
    // Runs inside the key press below, while the edit dialog is open. The answer for its success
    // message has to be queued before the apply button is clicked, as the message box comes up
    // within that click.
    q.alterar = [this](TFrm_Venda_AlteraInformacoes &d) {
        d.EdtValor->clear();
        QTest::keyClicks(d.EdtValor, QStringLiteral("9.000,00"));
        dialogos.responder(Dialogos::Ok);
        d.BtnAplicar->click();
    };
    q.show();
    q.activateWindow();
    // Key events go by focus, and focus needs an active window; without this wait the Delete key
    // might not reach the grid.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&q));
    q.GridTemp->setFocus();
    q.GridTemp->setCurrentCell(0, 1);
    QTest::keyClick(q.GridTemp, Qt::Key_Delete);
    // The edit itself accepts an amount above the pending one; the question is left for the moment
    // of paying.
    ASSERT_EQ(q.Linhas()[0].valorPago, R("9.000,00"));
    const QString pergunta = QStringLiteral("O valor a pagar (9.000,00) é maior que o pendente (7.600,00). Deseja continuar?");
    q.resposta = {1, 1};
    dialogos.limpar();
    dialogos.responder(Dialogos::Nao);
    QTest::mouseClick(q.BtnQuitarSelecionado, Qt::LeftButton);
    EXPECT_EQ(dialogos.textos(), QStringList{pergunta});
    // The question comes before the posting dialog, so a refusal leaves no dialog opened and no
    // entry written.
    EXPECT_EQ(q.movimentos, 0);
    EXPECT_EQ(ler(QStringLiteral("select count(*) from VENDALANCAMENTOS where VL_DEBCRED = 'D' and VL_VENDA = 5")), QStringLiteral("0"));
    EXPECT_TRUE(q.BtnQuitarSelecionado->isEnabled());

    dialogos.limpar();
    dialogos.responder(Dialogos::Sim);
    dialogos.responder(Dialogos::Nao);  // no receipt
    QTest::mouseClick(q.BtnQuitarSelecionado, Qt::LeftButton);
    EXPECT_EQ(dialogos.textos().value(0), pergunta);
    // After "Sim" the full 9.000,00 is recorded, not cut down to the 7.600,00 pending.
    EXPECT_EQ(ler(QStringLiteral("select list(VL_VALOR) from VENDALANCAMENTOS where VL_DEBCRED = 'D' and VL_VENDA = 5")), QStringLiteral("9000.00"));
}

TEST_F(ComissoesTest, ARowPaidElsewhereMeanwhileIsRefusedAndZeroRowsArePassedOver)
{
    // Gives the broker without name a share, for the second half of this test. It does not touch
    // Ana's figures, which are read by her own code.
    m.executar(QStringLiteral("insert into VENDAPARTICIPANTES (VP_VENDA, VP_SEQUENCIA, VP_CORRETOR, VP_PERCENTUAL, VP_VALOR, VP_TIPO) "
                              "values (1, 3, 6, 10, 100, 'C')"));
    GeracaoComissoes g = GerarComissoes(corretor(4), vendasDaAna(), true, true, false, QDate(2025, 5, 15));
    ASSERT_EQ(g.linhas.size(), 2u);  // sale 1 (1 000,00 to pay) and sale 3 (nothing to pay: no balance)
    QuitacaoTeste q(nullptr, m.dm, g);
    q.resposta = {0, 0};  // "Não Movimentar", closed by the window's button
    // Another workstation pays sale 1 first.
    m.executar(QStringLiteral("insert into VENDALANCAMENTOS (VL_CODDIGO, VL_VENDA, VL_DATA, VL_DEBCRED, VL_TIPO, VL_LANCAMENTOTIPO, VL_VALOR, "
                              "VL_CORRETOR) values (50, 1, '2025-05-14', 'D', 'C', 'M', 1000, 4)"));
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(q.BtnQuitarSelecionado, Qt::LeftButton);
    EXPECT_EQ(q.movimentos, 1) << "the zero row is passed over, so no pattern question";
    ASSERT_EQ(dialogos.pedidos().size(), 1);
    EXPECT_TRUE(dialogos.ultimo().texto.contains(QStringLiteral("A comissão da venda 1 foi paga em outra estação: pendente agora R$ 0,00.")))
        << dialogos.ultimo().texto.toStdString();
    // The single entry is the one of the other workstation; the refused payment added none.
    EXPECT_EQ(ler(QStringLiteral("select count(*) from VENDALANCAMENTOS where VL_DEBCRED = 'D' and VL_VENDA = 1")), QStringLiteral("1"));

    // A broker without name: the line's history names the agency; "Não Movimentar" writes no line.
    GeracaoComissoes semNome = GerarComissoes(corretor(6), LerVendasComissao(m.db(), 6, FiltroComissoes{{}, false, {}, {}}), true, true, false,
                                              QDate(2025, 5, 15));
    ASSERT_EQ(semNome.linhas.size(), 1u);
    // Pays without the screen: "C" and 3 stand for the cash book of agency 3. The returned key is
    // all the reversal needs to find the entry and the cash book row that goes with it.
    const int chave = PagarComissao(m.db(), semNome.linhas[0], semNome.corretor.corretor, {QStringLiteral("C"), 3}, QStringLiteral("x"));
    EXPECT_EQ(ler(QStringLiteral("select CX_HISTORICO from CAIXA")), QStringLiteral("Venda.1 - p/ Imobiliária"));
    EstornarComissao(m.db(), chave);
    EXPECT_EQ(ler(QStringLiteral("select count(*) from CAIXA")), QStringLiteral("0"));
    // A negative amount is refused before anything is written.
    LinhaQuitacao negativa = semNome.linhas[0];
    negativa.valorPago = R("-1,00");
    EXPECT_THROW(PagarComissao(m.db(), negativa, semNome.corretor.corretor, {}, {}), RecusaVenda);
}

TEST_F(ComissoesTest, EditDropAndTheReceiptsTwoCopies)
{
    GeracaoComissoes g = GerarComissoes(corretor(4), vendasDaAna(), true, true, false, QDate(2025, 5, 15));
    QuitacaoTeste q(nullptr, m.dm, g);
    q.show();
    // Edit: a negative value is refused, then 800,00 applied.
    q.alterar = [this](TFrm_Venda_AlteraInformacoes &d) {
        // Opened whole, a history of its 40 characters in view.
        d.show();
        // The layout is settled by the pending events; measuring cut parts or field widths before
        // that would use sizes not yet applied.
        QApplication::processEvents();
        EXPECT_EQ(PartesCortadas(&d), QStringList());
        const QString historico = QStringLiteral("PAGAMENTO PARCIAL DA COMISSAO DA VENDA 3");
        EXPECT_EQ(historico.size(), 40);
        EXPECT_LE(d.EdtHistorico->fontMetrics().horizontalAdvance(historico), d.EdtHistorico->contentsRect().width() - 6);
        capturar(d, "comissao_alterar_registro");
        // Nothing has been changed yet, so there is nothing to apply and the other button reads
        // "Voltar". Typing turns it into "Cancelar".
        EXPECT_FALSE(d.BtnAplicar->isEnabled());
        EXPECT_EQ(d.BtnVoltar->text(), QStringLiteral("Voltar"));
        d.EdtValor->clear();
        QTest::keyClicks(d.EdtValor, QStringLiteral("-5,00"));
        EXPECT_EQ(d.BtnVoltar->text(), QStringLiteral("Cancelar"));
        dialogos.responder(Dialogos::Ok);
        d.BtnAplicar->click();
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Atenção, o valor da comissão não pode ser negativo!"));
        d.EdtValor->clear();
        QTest::keyClicks(d.EdtValor, QStringLiteral("800,00"));
        dialogos.responder(Dialogos::Ok);
        d.BtnAplicar->click();
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Comissão Atualizada com sucesso!"));
    };
    q.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&q));
    q.GridTemp->setFocus();
    q.GridTemp->setCurrentCell(0, 1);
    QTest::keyClick(q.GridTemp, Qt::Key_Delete);  // "Alterar Comissão..."
    EXPECT_EQ(q.Linhas()[0].valorPago, R("800,00"));
    // The broker's total follows the edit: 800,00 for sale 1 plus 0,00 for sale 3, which has no
    // balance.
    EXPECT_EQ(q.Corretor().valorPago, R("800,00"));
    EXPECT_EQ(q.GridTemp->item(0, 7)->text(), QStringLiteral("800,00"));

    // Drop sale 3's row after the question.
    q.GridTemp->setCurrentCell(1, 1);
    // "Não" must keep the row, so the same action is triggered twice with different answers.
    dialogos.responder(Dialogos::Nao);
    q.ExcluirComissao1->trigger();
    EXPECT_EQ(q.Linhas().size(), 2u);
    dialogos.responder(Dialogos::Sim);
    q.ExcluirComissao1->trigger();
    // The question names the commission due, 100,00, and not the amount to pay, which is 0,00 for
    // this sale.
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Deseja realmente deletar a comissão selecionada?\r\rCorretor Ana\rVenda 3\rValor da comissão 100,00"));
    ASSERT_EQ(q.Linhas().size(), 1u);

    // An unpaid receipt asks first and carries the preview notice on both copies.
    dialogos.responder(Dialogos::Sim);
    QTest::mouseClick(q.BtnVisualizar, Qt::LeftButton);
    ASSERT_EQ(q.pdfs.pdfs.size(), 1);
    const QString previa = Texto(q.pdfs.pdfs[0]);
    const QString aviso = QStringLiteral("ATENÇÃO, COMPROVANTE DE PAGAMENTO GERADO APENAS PARA PRÉ VISUALIZAÇÃO");
    // Two hits for one notice: the receipt prints two copies, and the preview warning must stand
    // on both.
    EXPECT_EQ(previa.count(aviso), 2) << previa.toStdString();
    // Paid: 70 % own and 30 % team of 800,00; the same texts twice, no notice.
    q.resposta = {1, 1};
    dialogos.responder(Dialogos::Sim);  // print the receipt
    QTest::mouseClick(q.BtnQuitarSelecionado, Qt::LeftButton);
    ASSERT_EQ(q.pdfs.pdfs.size(), 2);
    guardarPdf(q.pdfs.pdfs[1], "comprovante_comissao");
    const QString paga = Texto(q.pdfs.pdfs[1]);
    EXPECT_EQ(paga.count(aviso), 0);
    for (const QString &t : {QStringLiteral("Comissões - Comprovante de Pagamento"), QStringLiteral("Permissão Total Usuário: ANA"),
                             QStringLiteral("R$ 560,00"), QStringLiteral("R$ 240,00"), QStringLiteral("Comissão Total Paga: 800,00"),
                             QStringLiteral("Recebida a importância supra de R$ 800,00"), QStringLiteral("Autorização - Gerência de Vendas"),
                             QStringLiteral("Total de registros: 1"), QStringLiteral("Com. V: 1 - JOÃO D'ÁVILA")})
        EXPECT_EQ(paga.count(t), 2) << t.toStdString() << "\n" << paga.toStdString();
    // A user of agency 3 has the agency on the receipt.
    direitos.insert(QStringLiteral("US_AGENCIA"), QStringLiteral("3"));
    QTest::mouseClick(q.BtnVisualizar, Qt::LeftButton);
    ASSERT_EQ(q.pdfs.pdfs.size(), 3);
    EXPECT_EQ(Texto(q.pdfs.pdfs[2]).count(QStringLiteral("Agência: CENTRO Doc: 11222333000144 Usuário: ANA")), 2);
}

TEST_F(ComissoesTest, TheControlScreenByClicks)
{
    ControleTeste c(nullptr, m.dm);
    // Mode and agency are set before show(), because the first load runs when the window is shown
    // and already needs them.
    c.setProperty("modo", 0);
    c.setProperty("agencia", QString());
    // Attached before show() as well, so that the panel's text during the first load is recorded;
    // by the time the test can look at the panel it is hidden again.
    VistasPainel painel(c.pnBuscandoRegistros, c.pnBuscandoRegistrosInterior);
    c.show();
    c.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&c));
    // The first load ran under the busy panel, gone once the lists are there.
    EXPECT_EQ(painel.textos, QStringList{QStringLiteral("AGUARDE, BUSCANDO DADOS...")});
    EXPECT_FALSE(c.pnBuscandoRegistros->isVisible());
    EXPECT_NEAR(c.pnBuscandoRegistros->geometry().center().x(), c.width() / 2 - 6, 1);
    // Agencies by their codes, 1000 too.
    EXPECT_EQ(c.CbAgencia->count(), 4);
    EXPECT_EQ(c.CbAgencia->itemData(3).toInt(), 1000);
    EXPECT_EQ(c.CbAgencia->itemText(3), QStringLiteral(" 1000 - GRANDE"));
    EXPECT_TRUE(c.CbSaldo->isChecked());
    // The period 241 days back excludes sale 4 of 2024 (Bruno), not Ana's.
    ASSERT_EQ(c.DbCorretores->rowCount(), 2);
    EXPECT_EQ(c.DbVendas->rowCount(), 3);
    EXPECT_EQ(c.LbTotalComissao->text(), QStringLiteral("1.600,60"));
    EXPECT_EQ(c.LbPendente->text(), QStringLiteral("1.100,60"));
    EXPECT_EQ(c.LbComissaoPaga->text(), QStringLiteral("500,00"));
    EXPECT_EQ(c.DbVendas->item(0, 0)->foreground().color(), QColor(Qt::black));
    EXPECT_EQ(c.DbVendas->item(2, 0)->foreground().color(), QColor(Qt::red));  // credits = debits
    EXPECT_EQ(c.LbSaldoInfo->text(), QStringLiteral("Saldo Total da Venda 0001"));
    // At the size it opens with, every column of the sales in view under its whole title.
    EXPECT_LE(c.frameGeometry().width(), 1366);
    EXPECT_EQ(PartesCortadas(&c), QStringList());
    for (int coluna = 0; coluna < c.DbVendas->columnCount(); ++coluna) {
        // Both conditions matter: a column may fit in the view and still cut its title, or show
        // its title whole and run past the edge.
        SCOPED_TRACE(c.DbVendas->horizontalHeaderItem(coluna)->text().toStdString());
        EXPECT_LE(c.DbVendas->columnViewportPosition(coluna) + c.DbVendas->columnWidth(coluna), c.DbVendas->viewport()->width());
        EXPECT_GE(c.DbVendas->columnWidth(coluna), c.DbVendas->horizontalHeader()->sectionSizeHint(coluna));
    }
    capturar(c, "controle_comissoes_abertura");
    capturarEmTelaPequena(c, "controle_comissoes");

    // The positive box unticked: every sale, empty computed columns.
    QTest::mouseClick(c.CbComissao, Qt::LeftButton);
    EXPECT_EQ(c.DbVendas->rowCount(), 3);
    // The sales are still listed, but pending figures and the mark in the first column are only
    // filled while the box is ticked. That is also why the generation below finds nothing with a
    // balance.
    EXPECT_TRUE(c.DbVendas->item(0, 6)->text().isEmpty());
    EXPECT_TRUE(c.DbVendas->item(0, 0)->text().isEmpty());
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(c.BtnPendentes, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Nenhuma Comissão Encontrada. Tente novamente!\r\r Vendas Sem Saldo   "));
    // Ticked again, since the following steps need the computed columns.
    QTest::mouseClick(c.CbComissao, Qt::LeftButton);

    // Double click: the three amounts.
    dialogos.responder(Dialogos::Ok);
    const QRect celula = c.DbVendas->visualItemRect(c.DbVendas->item(0, 1));
    // The mouse events go to the viewport, whose coordinates visualItemRect uses. The amount paid
    // is blank in the message because sale 1 has no payment at all.
    QTest::mouseClick(c.DbVendas->viewport(), Qt::LeftButton, {}, celula.center());
    QTest::mouseDClick(c.DbVendas->viewport(), Qt::LeftButton, {}, celula.center());
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("VALOR PAGO: \r\nVALOR A PAGAR: 1.000,00\r\nVALOR PENDENTE: 1.000,00"));

    // A date that is no date.
    c.CbData->setCurrentIndex(1);
    dialogos.responder(Dialogos::Ok);
    c.EdtDe->setText(QStringLiteral("31/02/2025"));
    // setText does not emit editingFinished, which a user leaving the field would cause, so the
    // signal is sent by hand.
    emit c.EdtDe->editingFinished();
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("\"31/02/2025\" não é uma data válida"));
    // A date that cannot be read empties the sales and disables the generation, so nothing can be
    // paid from a list that does not match the fields.
    EXPECT_EQ(c.DbVendas->rowCount(), 0);
    EXPECT_FALSE(c.BtnPendentes->isEnabled());
    c.EdtDe->setText(QStringLiteral("01/01/2025"));
    emit c.EdtDe->editingFinished();
    ASSERT_EQ(c.DbVendas->rowCount(), 3);

    // "&Gerar Selecionado" on sale 1 opens the payment screen; the lists reload after.
    c.aoQuitar = [this](QuitacaoTeste &q) {
        ASSERT_EQ(q.Linhas().size(), 1u);
        q.resposta = {1, 1};
        dialogos.responder(Dialogos::Nao);
        QTest::mouseClick(q.BtnQuitarSelecionado, Qt::LeftButton);
        q.show();
        capturar(q, "quitacao_comissoes");
        QTest::keyClick(&q, Qt::Key_Escape);
    };
    // Drops the text of the loads so far, so the next check sees only what the generation put on
    // the panel.
    painel.textos.clear();
    QTest::mouseClick(c.BtnSelecionado, Qt::LeftButton);
    // Sale 1 now has 1.000,00 due and 1.000,00 paid, so the positive filter leaves it out.
    EXPECT_EQ(c.DbVendas->rowCount(), 2);  // sale 1 paid: sales 2 and 3 left
    // Generation and the reload after it under "GERANDO COMISSÃO...", the panel's own line back after.
    EXPECT_EQ(painel.textos, QStringList{QStringLiteral("GERANDO COMISSÃO...")});
    EXPECT_FALSE(c.pnBuscandoRegistros->isVisible());
    EXPECT_EQ(c.pnBuscandoRegistrosInterior->text(), QStringLiteral("AGUARDE, BUSCANDO DADOS..."));
    EXPECT_EQ(ler(QStringLiteral("select count(*) from VENDALANCAMENTOS where VL_VENDA = 1 and VL_DEBCRED = 'D' and VL_VALOR = 1000")),
              QStringLiteral("1"));

    // The pending report (F8) over the listed rows.
    c.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&c));
    QTest::keyClick(&c, Qt::Key_F8);
    ASSERT_EQ(c.pdfs.pdfs.size(), 1);
    guardarPdf(c.pdfs.pdfs[0], "comissoes_pendentes");
    const QString rel = Texto(c.pdfs.pdfs[0]);
    // The totals are those of the two sales left: pending 0,60 + 100,00 = 100,60, paid 500,00,
    // total 600,60. The date 20/04/2025 is that of the payment on sale 2, the one sale of the two
    // with a payment to Ana.
    for (const QString &t : {QStringLiteral("Vendas - Minhas Comissões"), QStringLiteral("VENDAS - DE: 01/01/2025 ATÉ: 15/05/2025"),
                             QStringLiteral("Corretor: Ana"), QStringLiteral("Rua das Acácias do Jardim Botâ"),
                             QStringLiteral("20/04/2025"), QStringLiteral(" - "), QStringLiteral("Total de Registros: 2"), QStringLiteral("100,60 500,00 600,60"),
                             QStringLiteral("Este documento não possui validade financeira.")})
        EXPECT_TRUE(rel.contains(t)) << t.toStdString() << "\n" << rel.toStdString();
    // The address is cut after 30 characters, at "Botâ"; the next letter must not appear.
    EXPECT_FALSE(rel.contains(QStringLiteral("Jardim Botân")));

    // "SEM AGÊNCIA": Bruno alone, whose sale is outside the period; the report has nothing.
    c.CbAgencia->setCurrentIndex(1);
    ASSERT_EQ(c.DbCorretores->rowCount(), 1);
    EXPECT_EQ(c.DbVendas->rowCount(), 0);
    EXPECT_FALSE(c.BtnSelecionado->isEnabled());
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(c.btnCorretorComissoes, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("[SEM REGISTROS]"));
    // The count stays at the one report printed before: with no rows the message takes the place
    // of the PDF.
    EXPECT_EQ(c.pdfs.pdfs.size(), 1);
    QTest::mouseClick(c.BtnFechar, Qt::LeftButton);
    EXPECT_FALSE(c.isVisible());
}

TEST_F(ComissoesTest, TheOwnAndAgencyModes)
{
    // The user's own broker comes from this right, and mode 1 lists his commissions alone.
    direitos.insert(QStringLiteral("US_CORRETOR"), QStringLiteral("4"));
    {
        ControleTeste c(nullptr, m.dm);
        c.setProperty("modo", 1);
        c.show();
        // In the own mode the user can look but not generate: the buttons that lead to a payment
        // are hidden, and the broker's name stands in a label.
        EXPECT_FALSE(c.BtnSelecionado->isVisibleTo(&c));
        EXPECT_FALSE(c.BtnPendentes->isVisibleTo(&c));
        EXPECT_FALSE(c.GbDadosCorretor->isVisibleTo(&c));
        EXPECT_EQ(c.LbCorretor->text(), QStringLiteral("Corretor 4 - Ana"));
        EXPECT_EQ(c.DbCorretores->rowCount(), 1);
    }
    // The same broker is seen through three agency settings: "3" leaves sale 1, "0" leaves sale 2,
    // whose main broker has no agency, and an empty text leaves all three and hides the agency
    // panel. The middle element is the panel's text, empty when no panel is expected.
    for (const auto &[agencia, painel, vendas] : {std::tuple{QStringLiteral("3"), QStringLiteral("Pgto somente das Vendas da agência  0003 - CENTRO"), 1},
                                                  std::tuple{QStringLiteral("0"), QStringLiteral("Pgto somente das Vendas da agência SEM AGÊNCIA"), 1},
                                                  std::tuple{QString(), QString(), 3}}) {
        SCOPED_TRACE(agencia.toStdString());
        ControleTeste c(nullptr, m.dm);
        c.setProperty("modo", 2);
        c.setProperty("agencia", agencia);
        c.show();
        EXPECT_EQ(c.pnAgenciaUsuario->isVisibleTo(&c), !painel.isEmpty());
        if (!painel.isEmpty()) {
            EXPECT_EQ(c.pnAgenciaUsuario->text(), painel);
        }
        EXPECT_EQ(c.DbVendas->rowCount(), vendas);  // Ana's sales of that agency in the period
    }
}
