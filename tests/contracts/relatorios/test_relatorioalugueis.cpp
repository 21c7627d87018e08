// The paid and received rents listings printed through their filter on a
// real database and read back from the PDF.
#include "DataModuloTeste.h"
#include "FiltroEmPdf.h"
#include "GravadorDialogos.h"
#include "LeituraArquivos.h"
#include "RelogioTeste.h"
#include "common/data/UDMReport.h"
#include "common/forms/RegistroJanelas.h"
#include "common/library/Instalacao.h"
#include "contracts/JanelasLocacoes.h"
#include "contracts/relatorios/UFiltroAlugueisPagosRecebidos.h"
#include "shell/AcoesPrincipal.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace relatorioalugueis {

// Also notes whether the busy panel showed while each listing was built.
class Filtro : public FiltroEmPdf<TFrm_FiltroAlugueisPagosRecebidos>
{
public:
    using FiltroEmPdf::FiltroEmPdf;
    // Gets one entry per listing that reaches EmitirRelatorio, in print order, so the last entry
    // belongs to the newest listing.
    QList<bool> ocupado;

protected:
    void EmitirRelatorio(TFrm_RelPaiSimples &relatorio) override
    {
        // Sampled before the base method runs, while the print is still under way. isVisible() is
        // also false when the form itself is hidden, so the filter has to be shown first, as
        // abrir() does.
        ocupado << PnGerando->isVisible();
        FiltroEmPdf::EmitirRelatorio(relatorio);
    }
};

// Turns a UTF-8 char literal into a QString with its accents intact. The case tables and the SQL
// list hold const char pointers, which QStringLiteral can't take because it accepts literals only.
QString u8(const char *texto)
{
    return QString::fromUtf8(texto);
}

// Two owners called DONO UM (a person and a company), DONO TRES whose rent
// items are 0; contract 3 is archived. Owner receipts 1-3 and tenant
// receipts 1-3 in January 2026, owner receipt 4 in March.
class RelatorioAlugueisTest : public ::testing::Test
{
protected:
    // Fills the database once per test. The members are built before this body runs, so the
    // temporary folder and the data module already exist here. The rows go in with owners and
    // tenants first, then properties, contracts, receipts and receipt items, each naming codes
    // from the rows before it.
    RelatorioAlugueisTest()
    {
        Instalacao::DefinirPastaExecutavel(pastaExe.path());
        // Adjacent literals join into one statement, so a missing comma between two inserts would
        // merge them. The January owner receipts paid 950 + 720 + 30 = 1.700, which is also the
        // sum of their paid items: 900 + 50 + 720 + 0 + 30. Many expected values below rest on
        // these rows, so changing one amount shifts several tests.
        for (const char *sql : {
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_CPF, CL_TIPOPGTO) values (10, 'DONO UM', '52998224725', 'C')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_CNPJ, CL_TIPOPGTO) values (11, 'DONO UM', '11222333000181', 'B')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (12, 'DONO TRES')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (20, 'INQUILINO A')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (21, 'INQUILINO B')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO) values (1, 'RUA A 100', 10)",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO) values (2, 'RUA B 200', 11)",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO) values (3, 'RUA C 300', 12)",
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_TIPOCOBRANCA) values (1, 1, 20, 'N', 'B')",
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA) values (2, 2, 21, 'N')",
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA) values (3, 3, 20, 'S')",
                 "insert into RECIBPRO (RP_CODIGO, RP_LOCACAO, RP_IMOVEL, RP_PROPIETARIO, RP_DATAPGTO, RP_PAGOVIA, RP_VALORPAGO) "
                 "values (1, 1, 1, 10, '2026-01-10', 'DINHEIRO', 950)",
                 // As the owner run leaves it: no property of its own, the contract's.
                 "insert into RECIBPRO (RP_CODIGO, RP_LOCACAO, RP_PROPIETARIO, RP_DATAPGTO, RP_PAGOVIA, RP_VALORPAGO) "
                 "values (2, 2, 11, '2026-01-15', 'D''AVILA BANCO', 720)",
                 "insert into RECIBPRO (RP_CODIGO, RP_LOCACAO, RP_IMOVEL, RP_PROPIETARIO, RP_DATAPGTO, RP_PAGOVIA, RP_VALORPAGO) "
                 "values (3, 3, 3, 12, '2026-01-20', 'DINHEIRO', 30)",
                 "insert into RECIBPRO (RP_CODIGO, RP_LOCACAO, RP_IMOVEL, RP_PROPIETARIO, RP_DATAPGTO, RP_PAGOVIA, RP_VALORPAGO) "
                 "values (4, 1, 1, 10, '2026-03-01', 'DINHEIRO', 900)",
                 "insert into DREPRO (DRP_RECIBO, DRP_ITEM, DRP_DESCRICAO, DRP_TIPO, DRP_VENCIMENTO, DRP_VALOR, DRP_VALORPAGO) "
                 "values (1, 1, 'ALUGUEL', 'A', '2026-01-05', 1000, 900)",
                 "insert into DREPRO (DRP_RECIBO, DRP_ITEM, DRP_DESCRICAO, DRP_TIPO, DRP_VENCIMENTO, DRP_VALOR, DRP_VALORPAGO) "
                 "values (1, 2, 'IPTU', 'L', '2026-01-05', 50, 50)",
                 "insert into DREPRO (DRP_RECIBO, DRP_ITEM, DRP_DESCRICAO, DRP_TIPO, DRP_VENCIMENTO, DRP_VALOR, DRP_VALORPAGO) "
                 "values (2, 1, 'ALUGUEL', 'A', '2026-01-10', 800, 720)",
                 "insert into DREPRO (DRP_RECIBO, DRP_ITEM, DRP_DESCRICAO, DRP_TIPO, DRP_VENCIMENTO, DRP_VALOR, DRP_VALORPAGO) "
                 "values (3, 1, 'ALUGUEL', 'A', '2026-01-15', 0, 0)",
                 "insert into DREPRO (DRP_RECIBO, DRP_ITEM, DRP_DESCRICAO, DRP_TIPO, DRP_VENCIMENTO, DRP_VALOR, DRP_VALORPAGO) "
                 "values (3, 2, 'TAXA', 'L', '2026-01-15', 30, 30)",
                 "insert into DREPRO (DRP_RECIBO, DRP_ITEM, DRP_DESCRICAO, DRP_TIPO, DRP_VENCIMENTO, DRP_VALOR, DRP_VALORPAGO) "
                 "values (4, 1, 'ALUGUEL', 'A', '2026-03-01', 1000, 900)",
                 "insert into RECIBLOC (RL_CODIGO, RL_LOCACAO, RL_DATAPGTO, RL_RECEBIDOVIA, RL_VALORPAGO) "
                 "values (1, 1, '2026-01-05', 'BOLETO', 1000)",
                 "insert into RECIBLOC (RL_CODIGO, RL_LOCACAO, RL_DATAPGTO, RL_RECEBIDOVIA, RL_VALORPAGO) "
                 "values (2, 3, '2026-01-06', 'DINHEIRO', 500)",
                 "insert into RECIBLOC (RL_CODIGO, RL_LOCACAO, RL_DATAPGTO, RL_RECEBIDOVIA, RL_VALORPAGO) "
                 "values (3, 2, '2026-01-07', 'DINHEIRO', 800)",
                 "insert into DRELOC (DRL_RECIBO, DRL_ITEM, DRL_DESCRICAO, DRL_TIPO, DRL_VENCIMENTO, DRL_VALOR, DRL_VALORPAGO) "
                 "values (1, 1, 'ALUGUEL', 'L', '2026-01-05', 1000, 1000)",
                 "insert into DRELOC (DRL_RECIBO, DRL_ITEM, DRL_DESCRICAO, DRL_TIPO, DRL_VENCIMENTO, DRL_VALOR, DRL_VALORPAGO) "
                 "values (1, 2, 'DESCONTO', 'D', '2026-01-05', 10, 10)",
                 "insert into DRELOC (DRL_RECIBO, DRL_ITEM, DRL_DESCRICAO, DRL_TIPO, DRL_VENCIMENTO, DRL_VALOR, DRL_VALORPAGO) "
                 "values (3, 1, 'ALUGUEL', 'L', '2026-01-07', 800, 800)",
             })
            m.executar(u8(sql));
    }
    // The setting is not tied to the fixture's life, so it is cleared here. A destructor body runs
    // before the members are destroyed, so the path is dropped before the temporary folder is
    // deleted.
    ~RelatorioAlugueisTest() override { Instalacao::DefinirPastaExecutavel(QString()); }

    // Returns a shown filter set to January 2026, which leaves out owner receipt 4 of March. The
    // dates are written after show(), so they replace what the form put there on opening. The
    // other options keep their defaults, and a test clicks only those it wants to change.
    std::unique_ptr<Filtro> abrir()
    {
        auto filtro = std::make_unique<Filtro>(nullptr, dmReport);
        filtro->show();
        filtro->EdtDataIni->setText(QStringLiteral("01/01/2026"));
        filtro->EdtDataFim->setText(QStringLiteral("31/01/2026"));
        return filtro;
    }

    // On the box, where a user clicks: a radio or check box the layout
    // stretched past its caption takes no click in its empty middle.
    static void clicar(QAbstractButton *b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(7, b->height() / 2)); }

    // Reads the newest PDF only, and gives an empty list when nothing was printed. After an
    // earlier successful print a failed one would still show the old listing, so a test that needs
    // to tell them apart clears pdfs first.
    static QStringList Linhas(const Filtro &f) { return f.pdfs.isEmpty() ? QStringList() : leitura::LinhasPdf(f.pdfs.last()); }

    // The receipts of the last listing by their "Locação:" headings
    // (analytic) or their code (synthetic, first word of a dated line).
    static QStringList Cabecalhos(const Filtro &f)
    {
        return Linhas(f).filter(QRegularExpression(QStringLiteral("^Locação: ")));
    }

    // The synthetic listing's lines: receipt and contract first.
    static QStringList Recibos(const Filtro &f)
    {
        // Two leading numbers are needed, so "2 2 DONO UM 15/01/2026" matches while an item line
        // such as "1 ALUGUEL 05/01/2026" does not.
        return Linhas(f).filter(QRegularExpression(QStringLiteral("^\\d+ \\d+ ")));
    }

    // Fixes today for the whole test and is declared first, so it is in force before the data
    // module and the forms are built. The menu test relies on it for the dialog's initial date.
    RelogioTeste hoje{QDate(2026, 2, 1)};
    QTemporaryDir pastaExe;
    DataModuloTeste m;
    // Built on m.dm, so it must stay declared after m: members are built in declaration order and
    // destroyed in reverse.
    TDMReport dmReport{m.dm};
    GravadorDialogos dialogos;
};


// Prints the paid listing once for each combination of the administration fee and received value
// options. One filter serves all four prints, so columns switched on or off by one case must also
// change correctly for the next.
TEST_F(RelatorioAlugueisTest, PagosAnaliticoComAsColunasETotaisDeCadaOpcao)
{
    struct Caso
    {
        // This and valorRecebido are button positions in their radio groups: 0 leaves the extra
        // column out and 1 prints it.
        int taxaAdm;
        int valorRecebido;
        const char *titulos;
        const char *item;
        // The totals the summary line must show. A label missing from this list must also be
        // missing from the line.
        QStringList totais;
    };
    // The amounts follow from the January items. Passed on: 900 + 50 + 720 + 0 + 30 = 1.700.
    // Received: 1.000 + 50 + 800 + 0 + 30 = 1.880. The fee is the difference, 100 + 80 = 180. For
    // the first rent item alone that is 1.000 - 900 = 100.
    const Caso casos[] = {
        {0, 0, "Item Descrição Vencimento Valor Repasse", "1 ALUGUEL 05/01/2026 900,00", {"Repassado: 1.700,00"}},
        {1, 0, "Item Descrição Vencimento Taxa Adm Valor Repasse", "1 ALUGUEL 05/01/2026 100,00 900,00",
         {"Repassado: 1.700,00", "Taxa Adm: 180,00"}},
        {0, 1, "Item Descrição Vencimento Valor Valor Repasse", "1 ALUGUEL 05/01/2026 1.000,00 900,00",
         {"Repassado: 1.700,00", "Recebido: 1.880,00"}},
        {1, 1, "Item Descrição Vencimento Valor Taxa Adm Valor Repasse", "1 ALUGUEL 05/01/2026 1.000,00 100,00 900,00",
         {"Repassado: 1.700,00", "Taxa Adm: 180,00", "Recebido: 1.880,00"}},
    };
    auto filtro = abrir();
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.taxaAdm << c.valorRecebido);
        clicar(filtro->RGTaxaAdm.at(c.taxaAdm));
        clicar(filtro->RGValorRecebido.at(c.valorRecebido));
        clicar(filtro->BtnImprimir);
        // Without a PDF the checks below would say nothing useful, so the test stops here and
        // shows the recorded dialog texts as the reason.
        ASSERT_FALSE(filtro->pdfs.isEmpty()) << dialogos.textos().join('|').toStdString();
        const QStringList linhas = Linhas(*filtro);
        EXPECT_EQ(linhas.filter(u8("Relatório de Aluguéis Pagos")).size(), 1);
        EXPECT_EQ(linhas.filter(u8("De 01/01/2026 até 31/01/2026 (Com Lançamentos)")).size(), 1);
        // The column titles are repeated for each of the three receipts. The whole run of titles
        // is compared, so an extra column breaks the match: "Vencimento Valor Repasse" is not
        // found in "Vencimento Valor Valor Repasse".
        EXPECT_EQ(linhas.filter(u8(c.titulos)).size(), 3);
        // The first match is contract 1's rent item. value(0) gives an empty string when nothing
        // matches, so a missing line fails the comparison instead of reading past the list.
        EXPECT_EQ(linhas.filter(u8("ALUGUEL 05/01/2026")).value(0), u8(c.item));
        const QString resumo = linhas.filter(QStringLiteral("Repassado:")).value(0);
        // Compares presence with presence, so the check works both ways: an optional total must
        // appear when its option is on and must be gone when it is off.
        for (const QString &t : {QStringLiteral("Taxa Adm: "), QStringLiteral("Recebido: ")})
            EXPECT_EQ(resumo.contains(t), c.totais.join(' ').contains(t)) << resumo.toStdString();
        for (const QString &t : c.totais)
            EXPECT_TRUE(resumo.contains(t)) << resumo.toStdString();
    }
    // "GERANDO RELATÓRIO..." while each was built, gone afterwards.
    EXPECT_EQ(filtro->ocupado, QList<bool>(std::size(casos), true));
    EXPECT_FALSE(filtro->PnGerando->isVisible());
    // Each receipt: contract, owner, address, the owner's default payment, date and form.
    const QStringList linhas = Linhas(*filtro);
    // These lines come from the last case printed. Archived contract 3 is listed too, as no
    // situation was chosen. Receipt 2 has no property of its own, so "RUA B 200" can only come
    // through its contract.
    EXPECT_EQ(Cabecalhos(*filtro),
              (QStringList{u8("Locação: 1 Proprietário: DONO UM Endereço: RUA A 100"),
                           u8("Locação: 2 Proprietário: DONO UM Endereço: RUA B 200"),
                           u8("Locação: 3 Proprietário: DONO TRES Endereço: RUA C 300")}));
    // The owner's stored payment type is printed as a word: 'C' of owner 10 gives Carteira here
    // and 'B' of owner 11 gives Bancário below.
    EXPECT_EQ(linhas.filter(u8("Pagamento Padrão: Carteira Em: 10/01/2026 Pago Por: DINHEIRO")).size(), 1);
    EXPECT_EQ(linhas.filter(u8("Pagamento Padrão: Bancário Em: 15/01/2026 Pago Por: D'AVILA BANCO")).size(), 1);
    // Receipt 1's own total, from its two paid items: 900 + 50 = 950.
    EXPECT_EQ(linhas.filter(QStringLiteral("Total: 950,00")).size(), 1);
}

// Runs one filter through a chain of prints, so each step starts from the options the step before
// left behind. Reordering the steps changes what is printed.
TEST_F(RelatorioAlugueisTest, PeriodoInvertidoFormaComAspasSituacaoEOLadoRecebido)
{
    auto filtro = abrir();
    // The last case in the table below raises a message, so the recorder is told to accept
    // dialogs.
    dialogos.aceitarTodos();
    filtro->EdtDataIni->setText(QStringLiteral("31/01/2026"));
    filtro->EdtDataFim->setText(QStringLiteral("01/01/2026"));
    clicar(filtro->RGLancamentos.at(PedidoAlugueis::Sintetico));
    clicar(filtro->RGOrdem.at(PedidoAlugueis::Recibo));
    clicar(filtro->BtnImprimir);
    // The dates were typed in reverse and the form itself now shows them in order, so the exchange
    // reaches the edit fields and not only the query.
    EXPECT_EQ(filtro->EdtDataIni->text(), QStringLiteral("01/01/2026"));
    // The base's record count shares the summary line.
    EXPECT_TRUE(Linhas(*filtro).filter(QStringLiteral("Total: ")).value(0).endsWith(u8(" Total: 1.700,00")))
        << Linhas(*filtro).filter(QStringLiteral("Total: ")).value(0).toStdString();
    // January receipts 1 and 3 were paid in DINHEIRO. Receipt 4 has the same form but is dated in
    // March, so a third match would mean the period was ignored.
    EXPECT_EQ(Linhas(*filtro).filter(QStringLiteral("DINHEIRO")).size(), 2);

    // A settlement form holding a quote, bound.
    clicar(filtro->CBFormaCheck);
    // The list of forms opens up only once its check box is ticked, and the choice below needs it
    // enabled.
    ASSERT_TRUE(filtro->CBForma->isEnabled());
    filtro->CBForma->setCurrentText(u8("D'AVILA BANCO"));
    clicar(filtro->BtnImprimir);
    EXPECT_EQ(Recibos(*filtro), QStringList{u8("2 2 DONO UM 15/01/2026 720,00 D'AVILA BANCO")});
    // Unticked again, or the form would go on narrowing the cases below to receipt 2.
    clicar(filtro->CBFormaCheck);

    struct Caso
    {
        // Position in RGTipo, paid or received; situacao is the position in RgSituacao.
        int lado;
        int situacao;
        QStringList linhas;  // the dated lines, by receipt
    };
    // Contract 3 is the archived one, so on the paid side ArqMorto leaves receipt 3 and Normais
    // leaves receipts 1 and 2. On the received side tenant receipt 2, for 500, belongs to contract
    // 3 and stays out even under Todas, so asking for archived contracts there gives nothing.
    const Caso casos[] = {
        {PedidoAlugueis::Pagos, PedidoLocacoes::ArqMorto, {u8("3 3 DONO TRES 20/01/2026 30,00 DINHEIRO")}},
        {PedidoAlugueis::Pagos, PedidoLocacoes::Normais,
         {u8("1 1 DONO UM 10/01/2026 950,00 DINHEIRO"), u8("2 2 DONO UM 15/01/2026 720,00 D'AVILA BANCO")}},
        // The received side never lists archived contracts.
        {PedidoAlugueis::Recebidos, PedidoLocacoes::Todas,
         {u8("1 1 INQUILINO A 05/01/2026 1.000,00 BOLETO"), u8("3 2 INQUILINO B 07/01/2026 800,00 DINHEIRO")}},
        {PedidoAlugueis::Recebidos, PedidoLocacoes::ArqMorto, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.lado << ' ' << c.situacao);
        // Dialogs and PDFs from earlier cases are dropped, so the empty case can require exactly
        // one message and no file.
        dialogos.limpar();
        filtro->pdfs.clear();
        clicar(filtro->RGTipo.at(c.lado));
        clicar(filtro->RgSituacao.at(c.situacao));
        clicar(filtro->BtnImprimir);
        if (c.linhas.isEmpty()) {
            EXPECT_TRUE(filtro->pdfs.isEmpty());
            EXPECT_EQ(dialogos.textos(), QStringList{u8("Os critérios não resultam em um relatório válido ou a tabela está vazia.")});
            continue;
        }
        EXPECT_EQ(Recibos(*filtro), c.linhas);
    }
    // The table ended on the received side with archived contracts only. The side is kept, while
    // the situation and the form are changed so that there is something to print.
    filtro->pdfs.clear();
    clicar(filtro->RgSituacao.at(PedidoLocacoes::Todas));
    clicar(filtro->RGLancamentos.at(PedidoAlugueis::Analitico));
    clicar(filtro->BtnImprimir);
    const QStringList linhas = Linhas(*filtro);
    EXPECT_EQ(linhas.filter(u8("Relatório de Aluguéis Recebidos")).size(), 1);
    // Unlike the paid analytic listing, this one is built without the busy panel.
    EXPECT_FALSE(filtro->ocupado.last());
    // The charge type comes from the contract: LO_TIPOCOBRANCA 'B' of contract 1 is printed as
    // Bancária.
    EXPECT_EQ(linhas.filter(u8("Cobrança Padrão: Bancária Recebido em: 05/01/2026 Recebido: BOLETO")).size(), 1);
    // Tenant receipt 1 holds a discount item of type 'D' for 10. It is not listed, and the grand
    // total below stays at 1.000 + 800 = 1.800.
    EXPECT_EQ(linhas.filter(QStringLiteral("DESCONTO")).size(), 0);
    // section() keeps what follows the label, so the amount is compared whole, whatever else
    // stands before the label on that line.
    EXPECT_EQ(linhas.filter(QStringLiteral("Total Geral: ")).value(0).section(QStringLiteral("Total Geral: "), 1), u8("1.800,00"));
}

// Covers the totals per owner: which options the check box locks, how two owners with one name are
// told apart, and that unticking it frees the options again.
TEST_F(RelatorioAlugueisTest, TotalizadorSeparaHomonimosComMascarasEDeixaForaOsZeros)
{
    auto filtro = abrir();
    // Totalling per owner forces the order by person and makes the financial summary and the
    // choice of listing form unavailable.
    clicar(filtro->CbTotalizarProp);
    EXPECT_FALSE(filtro->cbResumoFinanceiro->isEnabled());
    EXPECT_TRUE(filtro->RGOrdem.at(PedidoAlugueis::Pessoa)->isChecked());
    EXPECT_FALSE(filtro->RGLancamentos.at(0)->isEnabled());
    clicar(filtro->BtnImprimir);
    const QStringList linhas = Linhas(*filtro);
    EXPECT_EQ(linhas.filter(u8("Relatório de Aluguéis Pagos - Somente Referente ao Aluguel")).size(), 1);
    EXPECT_EQ(linhas.filter(u8("Totalizador Proprietário (Somente do valor do Aluguel)")).size(), 1);
    // Both DONO UM rows stay separate, each with its masked CPF or CNPJ. Only rent items count:
    // owner 10 has 1.000 - 100 = 900 without the 50 of IPTU, and owner 11 has 800 - 80 = 720. DONO
    // TRES would match this filter as well, so its absence shows that an owner whose rent is 0 is
    // left out.
    EXPECT_EQ(linhas.filter(QStringLiteral("DONO ")),
              (QStringList{u8("529.982.247-25 DONO UM 1.000,00 100,00 900,00"), u8("11.222.333/0001-81 DONO UM 800,00 80,00 720,00")}));

    clicar(filtro->CbTotalizarProp);
    EXPECT_TRUE(filtro->cbResumoFinanceiro->isEnabled());
    EXPECT_TRUE(filtro->RGLancamentos.at(0)->isEnabled());
}

// Checks the page break: a receipt that does not fit in the rest of a page but does fit on a full
// one moves over whole, heading included.
TEST_F(RelatorioAlugueisTest, ReciboLongoComecaNumaPaginaNova)
{
    m.executar(u8("insert into RECIBPRO (RP_CODIGO, RP_LOCACAO, RP_IMOVEL, RP_PROPIETARIO, RP_DATAPGTO, RP_PAGOVIA, RP_VALORPAGO) "
                  "values (5, 2, 2, 11, '2026-01-25', 'DINHEIRO', 600)"));
    // The 55 items are meant to overflow what receipts 1 to 3 leave of page one while still
    // fitting on a single page. The number is padded to two digits, so item 7 is "PARCELA 07".
    for (int i = 1; i <= 55; ++i)
        m.executar(QStringLiteral("insert into DREPRO (DRP_RECIBO, DRP_ITEM, DRP_DESCRICAO, DRP_TIPO, DRP_VALOR, DRP_VALORPAGO) "
                                  "values (5, %1, 'PARCELA %2', 'L', 10, 10)")
                       .arg(i)
                       .arg(i, 2, 10, QLatin1Char('0')));
    auto filtro = abrir();
    // Ordering by receipt puts receipt 5 last, after the three short ones that take up the top of
    // page one.
    clicar(filtro->RGOrdem.at(PedidoAlugueis::Recibo));
    clicar(filtro->BtnImprimir);
    ASSERT_EQ(filtro->pdfs.size(), 1);
    ASSERT_EQ(leitura::PaginasPdf(filtro->pdfs.last()), 2);
    const QStringList p1 = leitura::LinhasPdf(filtro->pdfs.last(), 1);
    const QStringList p2 = leitura::LinhasPdf(filtro->pdfs.last(), 2);
    // No item may be left behind on page one, while receipt 3's total of 30,00 shows that the
    // receipt before the break is complete there.
    EXPECT_TRUE(p1.filter(QStringLiteral("PARCELA")).isEmpty());
    EXPECT_EQ(p1.filter(QStringLiteral("Total: 30,00")).size(), 1);
    EXPECT_EQ(p2.filter(QStringLiteral("PARCELA")).size(), 55);
    // The one heading on page two is receipt 5's, so it moved together with its 55 items.
    EXPECT_EQ(p2.filter(QRegularExpression(QStringLiteral("^Locação: "))).size(), 1);
}

// Printing must not use up the filter: the same listing comes out twice, and the query text stays
// as the filter left it.
TEST_F(RelatorioAlugueisTest, FiltroContinuaEmVigorDepoisDeImprimir)
{
    auto filtro = abrir();
    // Filters by code because the name would not do: owners 10 and 11 are both DONO UM. Only
    // receipt 2 belongs to owner 11 in January.
    filtro->AplicarFiltro(QStringLiteral("CL2.CL_CODIGO = 11"), u8("Proprietário igual a 11"));
    // Taken after the filter is applied, so it is the filtered query, not the original one, that
    // must be in place after each print.
    const QString filtrado = dmReport.cds_recibpro.dst().sql();
    for (int vez = 0; vez < 2; ++vez) {
        clicar(filtro->BtnImprimir);
        EXPECT_EQ(Cabecalhos(*filtro), QStringList{u8("Locação: 2 Proprietário: DONO UM Endereço: RUA B 200")});
        // Only its receipt's items: none of the receipts the filter left out.
        EXPECT_EQ(Linhas(*filtro).filter(QRegularExpression(QStringLiteral("ALUGUEL|IPTU|TAXA"))).size(), 1)
            << Linhas(*filtro).join('\n').toStdString();
        EXPECT_TRUE(filtro->pnFiltro->isVisible());
        EXPECT_EQ(dmReport.cds_recibpro.dst().sql(), filtrado);
    }

}

TEST_F(RelatorioAlugueisTest, ErroDoBancoNosItensEMostradoENadaSeImprime)
{
    // Dropping a column of the item table makes the item query fail, while the receipts it belongs
    // to can still be read. The error therefore comes up midway through the print.
    m.executar(QStringLiteral("alter table DREPRO drop DRP_DESCRICAO"));
    auto filtro = abrir();
    const QString quadro = dmReport.cds_recibpro.dst().sql();
    dialogos.responder(Dialogos::Ok);
    clicar(filtro->BtnImprimir);
    EXPECT_TRUE(filtro->pdfs.isEmpty());
    // Asserted rather than expected, because ultimo() below needs a recorded dialog.
    ASSERT_EQ(dialogos.pedidos().size(), 1);
    EXPECT_EQ(dialogos.ultimo().tipo, Dialogos::Tipo::Erro);
    // The missing column's name appears in the message, so the cause given by the database reaches
    // the user.
    EXPECT_TRUE(dialogos.ultimo().texto.contains(QStringLiteral("DRP_DESCRICAO"))) << dialogos.ultimo().texto.toStdString();
    // The failed print must tidy up like a good one: the busy panel is hidden and the receipts
    // query has its earlier text back.
    EXPECT_FALSE(filtro->PnGerando->isVisible());
    EXPECT_EQ(dmReport.cds_recibpro.dst().sql(), quadro);
}

// Opens the filter through the real menu action and checks, inside the modal dialog, which option
// groups each side and form offers.
TEST_F(RelatorioAlugueisTest, ItemDoMenuEOpcoesPorLadoEForma)
{
    QMainWindow janela;
    auto *area = new QMdiArea(&janela);
    janela.setCentralWidget(area);
    RegistroJanelas registro;
    RegistrarJanelasLocacoes(registro, [this] { return ModulosLocacoes{&m.dm, nullptr, &dmReport}; });
    bool cadastroModal = false;
    AcoesPrincipal acoes(&janela, area, cadastroModal, registro);
    janela.show();
    // Both queries are noted before the dialog opens, as opening and leaving it without printing
    // must not change either.
    const QString antesPro = dmReport.cds_recibpro.dst().sql();
    const QString antesLoc = dmReport.cds_recibloc.dst().sql();
    QAction *item = janela.findChild<QAction *>(QStringLiteral("Rel_AlugueisPagosRecebidos"));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    bool visto = false;
    // Queued before trigger(), which returns only after the modal dialog closes. The timer then
    // fires inside the dialog's own event loop, where activeModalWidget() finds it.
    QTimer::singleShot(0, [&] {
        auto *f = qobject_cast<TFrm_FiltroAlugueisPagosRecebidos *>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        // A failed ASSERT inside the lambda leaves only the lambda, so this flag tells the test
        // body that the dialog was really found.
        visto = true;
        EXPECT_EQ(f->windowTitle(), u8("ALUGUÉIS PAGOS/RECEBIDOS - Relatório"));
        EXPECT_EQ(f->EdtDataIni->text(), QStringLiteral("01/02/2026"));
        EXPECT_TRUE(f->RGOrdem.at(PedidoAlugueis::Locacao)->isChecked());
        struct Caso
        {
            int lado, forma;
            bool opcoes, totalizador;
        };
        // The fee and received value groups show for side 0 with form 0 only. The totaliser panel
        // depends on the side alone, so it stays for both forms of side 0 and is hidden for side
        // 1.
        for (const Caso &c : {Caso{0, 0, true, true}, Caso{0, 1, false, true}, Caso{1, 0, false, false}, Caso{1, 1, false, false}}) {
            clicar(f->RGTipo.at(c.lado));
            clicar(f->RGLancamentos.at(c.forma));
            EXPECT_EQ(f->GBTaxaAdm->isVisible(), c.opcoes);
            EXPECT_EQ(f->GBValorRecebido->isVisible(), c.opcoes);
            EXPECT_EQ(f->PnTotalizar->isVisible(), c.totalizador);
        }
        // While the financial summary is ticked both filter buttons are locked, and unticking it
        // gives them back.
        clicar(f->cbResumoFinanceiro);
        EXPECT_FALSE(f->btnFiltrar->isEnabled());
        EXPECT_FALSE(f->BtnFiltrarEspecial->isEnabled());
        clicar(f->cbResumoFinanceiro);
        EXPECT_TRUE(f->BtnFiltrarEspecial->isEnabled());
        // Escape closes the dialog, which ends its event loop and lets trigger() return.
        QTest::keyClick(f, Qt::Key_Escape);
    });
    item->trigger();
    EXPECT_TRUE(visto);
    EXPECT_EQ(dmReport.cds_recibpro.dst().sql(), antesPro);
    EXPECT_EQ(dmReport.cds_recibloc.dst().sql(), antesLoc);
}

} // namespace relatorioalugueis
