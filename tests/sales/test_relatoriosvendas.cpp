// The sales report filter and its four reports, and the credits-received
// report, on a real database and read back from their PDFs: each condition
// met and missed, the totals of positive values, the complete report's
// blocks and page breaks, the twelve months and the forecast's sales.
#include "Captura.h"
#include "DataModuloTeste.h"
#include "FiltroEmPdf.h"
#include "GravadorDialogos.h"
#include "LeituraArquivos.h"
#include "RelogioTeste.h"
#include "common/data/UDMReport.h"
#include "common/library/DireitosUsuario.h"
#include "platform/report/Saidas.h"
#include "sales/CreditosVendas.h"
#include "sales/RelatoriosVendas.h"
#include "sales/UFiltroVendas.h"
#include "sales/URelVendaCreditoRecebido.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace relatorios_vendas_teste {

// Text taken from a PDF has line breaks and runs of blanks that come from the layout. simplified()
// turns each run into one space, so a label and its value can be matched as one phrase, such as
// Valor Total 300,75.
QString Texto(const QString &pdf)
{
    return leitura::TextoPdf(pdf).simplified();
}

// The credits report form with its output step replaced. EmitirRelatorio generates the document,
// saves it as a PDF and records the path, so a test calls Imprimir as usual and reads the result
// from pdfs.
class CreditosEmPdf : public Tfrm_RelVendaCreditoRecebido
{
public:
    using Tfrm_RelVendaCreditoRecebido::Tfrm_RelVendaCreditoRecebido;
    QStringList pdfs;
    int paginas = 0;

protected:
    void EmitirRelatorio(TFrm_RelPaiSimples &r) override
    {
        // The number of PDFs so far goes into the name, so a second print of the same form doesn't
        // overwrite the first.
        const QString caminho = m_pasta.filePath(QStringLiteral("c%1.pdf").arg(pdfs.size()));
        const rel::Documento d = r.Gerar();
        paginas = int(d.paginas.size());
        // On failure ASSERT_TRUE returns from this method, so a path is added to pdfs only after
        // its file was saved.
        ASSERT_TRUE(rel::SalvarPdf(d, caminho));
        pdfs << caminho;
    }

private:
    // The directory is removed together with the form, so the PDFs have to be read while the form
    // is alive.
    QTemporaryDir m_pasta;
};

// Fixture for the filter form, the condition it leads to and the credits report. The constructor
// sets two global hooks, the source of the user's rights and the user's agency, and the destructor
// clears them. The rows give four sales that differ in what the filter looks at: broker, agency,
// date and archiving.
class RelatoriosVendasTest : public ::testing::Test
{
protected:
    RelatoriosVendasTest()
    {
        // The lambda looks in direitos at the time of the call, so a test can grant rights after
        // the fixture is built. It captures this, which is why the destructor has to take it out
        // again.
        DireitosUsuario::DefinirFonte([this](const QString &coluna) { return direitos.value(coluna); });
        TFrm_RelPai::AgenciaUsuarioLogado = [] { return QString(); };
        // A sale gets its agency through its property. Sales 10 and 11 are on property 9 of agency
        // 3, with brokers 4 and 1000. Sale 12 is archived, has no broker and falls under agency
        // 1000. Sale 13 has broker 4 and no agency. Sales 12 and 13 are worth 0, so the totals
        // come from 10 and 11.
        for (const char *sql : {
                 "insert into AGENCIA (AC_CODIGO, AC_NOME) values (3, 'CENTRO')",
                 "insert into AGENCIA (AC_CODIGO, AC_NOME) values (1000, 'GRANDE')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (1, 'Dono Um')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (2, 'JOÃO D''ÁVILA')",
                 "insert into CORRETOR (CO_CODIGO, CO_NOME, CO_CODAGENCIA) values (4, 'Ana', 3)",
                 "insert into CORRETOR (CO_CODIGO, CO_NOME) values (1000, 'Mil')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_ESTADO, IM_AGENCIA, IM_AGENCIADOR) "
                 "values (9, 'Rua Nove', 1, 'V', 3, 4)",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_ESTADO, IM_AGENCIA) values (10, 'Rua Dez', 1, 'V', 1000)",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_ESTADO) values (11, 'Rua Onze', 1, 'V')",
                 // 1999 and 2013 sales: the complete report puts 1999 first.
                 "insert into VENDAS (VE_CODIGO, VE_IMOVEL, VE_COMPRADOR, VE_CORRETOR, VE_DATA, VE_VALORTOTAL, VE_COMISSAO, VE_EXCLUIDA, "
                 "VE_FORMAPGTO) values (10, 9, 2, 4, '2013-05-20', 100.50, 10, 'N', 'À vista')",
                 "insert into VENDAS (VE_CODIGO, VE_IMOVEL, VE_COMPRADOR, VE_CORRETOR, VE_DATA, VE_VALORTOTAL, VE_COMISSAO, VE_EXCLUIDA) "
                 "values (11, 9, 2, 1000, '1999-12-01', 200.25, 20, 'N')",
                 "insert into VENDAS (VE_CODIGO, VE_IMOVEL, VE_COMPRADOR, VE_DATA, VE_VALORTOTAL, VE_COMISSAO, VE_EXCLUIDA) "
                 "values (12, 10, 2, '2013-05-21', 0, 0, 'S')",
                 "insert into VENDAS (VE_CODIGO, VE_IMOVEL, VE_COMPRADOR, VE_CORRETOR, VE_DATA, VE_VALORTOTAL, VE_EXCLUIDA) "
                 "values (13, 11, 2, 4, '2013-06-02', 0, 'N')",
             })
            m.executar(QString::fromUtf8(sql));
    }
    ~RelatoriosVendasTest() override
    {
        // Both hooks outlive the fixture. Left in place, the rights source would read direitos in
        // a destroyed object.
        DireitosUsuario::DefinirFonte({});
        TFrm_RelPai::AgenciaUsuarioLogado = {};
    }

    // Runs a filter's condition in a bare select and returns the sale codes in ascending order.
    // The aliases VE and IM must stay as they are, because the condition names its columns through
    // them. c.texto is appended directly, so it has to bring its own WHERE.
    QList<int> vendas(const FiltroRelVendas &f) const
    {
        const CondicaoSql c = CondicaoRelVendas(f);
        SqlQuery q(m.db());
        q.setSql(QStringLiteral("SELECT VE.VE_CODIGO FROM VENDAS VE LEFT OUTER JOIN IMOVEIS IM ON IM.IM_CODIGO = VE.VE_IMOVEL") + c.texto
                 + QStringLiteral(" ORDER BY 1"));
        // The values are bound by name, after setSql has given the statement and before open runs
        // it.
        for (auto p = c.parametros.cbegin(); p != c.parametros.cend(); ++p)
            q.setParam(p.key(), p.value());
        q.open();
        QList<int> r;
        for (; !q.eof(); q.next())
            r << q.value(0).toInt();
        return r;
    }

    QMap<QString, QString> direitos;
    DataModuloTeste m;
    // Sets today to 15/03/2025. The credits report printed through Imprimir is handed no date, yet
    // its months are checked from March 2025 back.
    RelogioTeste relogio{QDate(2025, 3, 15)};
    GravadorDialogos dialogos;
};

} // namespace relatorios_vendas_teste

using namespace relatorios_vendas_teste;

TEST_F(RelatoriosVendasTest, EachConditionMetAndMissed)
{
    using T = EscolhaCodigo::Tipo;
    struct Caso
    {
        const char *nome;
        FiltroRelVendas filtro;
        QList<int> vendas;
    };
    // A default filter restricts nothing, and each filter after it changes one criterion, so a
    // wrong result points to that criterion.
    FiltroRelVendas todas;
    FiltroRelVendas ativas;
    ativas.situacao = SituacaoVendas::Ativas;
    FiltroRelVendas excluidas;
    excluidas.situacao = SituacaoVendas::Excluidas;
    FiltroRelVendas semCorretor;
    // Nenhum asks for sales that have no broker, unlike the default choice, which doesn't look at
    // the broker at all.
    semCorretor.corretor = {T::Nenhum, 0};
    FiltroRelVendas mil;
    mil.corretor = {T::Um, 1000};
    FiltroRelVendas semAgencia;
    semAgencia.agencia = {T::Nenhum, 0};
    FiltroRelVendas agenciaMil;
    agenciaMil.agencia = {T::Um, 1000};
    FiltroRelVendas datas;
    datas.periodo = true;
    datas.de = QDate(2013, 5, 20);
    datas.ate = QDate(2013, 5, 21);
    FiltroRelVendas codigos;
    codigos.codigoIni = 11;
    codigos.codigoFim = 12;
    FiltroRelVendas inicio;
    inicio.codigoIni = 12;
    // In the dates case sale 10 is on the first day and sale 12 on the last, so a bound that left
    // out its own day would lose one of them. In the last case the end of the code range is unset
    // and puts no limit on it.
    const Caso casos[] = {
        {"&Todas: archived too", todas, {10, 11, 12, 13}},
        {"&Ativas", ativas, {10, 11, 13}},
        {"&Excluidas", excluidas, {12}},
        {"SEM CORRETOR", semCorretor, {12}},
        {"broker 1000", mil, {11}},
        {"SEM AGÊNCIA", semAgencia, {13}},
        {"agency 1000", agenciaMil, {12}},
        {"dates, both ends included", datas, {10, 12}},
        {"the code range bounds the sale code", codigos, {11, 12}},
        {"a start bound alone", inicio, {12, 13}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(vendas(c.filtro), c.vendas);
    }
}

TEST_F(RelatoriosVendasTest, TheFilterPrintsItsFourReports)
{
    TDMReport relatorios{m.dm};
    // Each print that goes through adds a path to f.pdfs, so the indexes below follow the order of
    // the clicks on BtnVisualizar.
    FiltroEmPdf<TFrm_FiltroVendas> f(nullptr, m.dm, relatorios);
    f.show();
    // Every broker and agency by its code, 1000 too.
    EXPECT_GE(f.CBcorretor->findData(1000), 2);
    // Two fixed entries stand ahead of the codes, so a real one is found at index 2 or later; a
    // missing one would give -1.
    EXPECT_GE(f.CbAgencia->findData(1000), 2);
    EXPECT_TRUE(f.CBcorretor->isEnabled());

    // With values, by sale code, archived sale 12 left out: 100,50 + 200,25, its zero left out.
    f.RgSituacao->button(1)->click();
    // The range gets a text so that the change of order just below has something to clear.
    f.EdtnomeIni->setText(QStringLiteral("10"));
    f.RGOrdemValores->button(0)->click();
    EXPECT_TRUE(f.EdtnomeIni->text().isEmpty()) << "changing the order empties the range";
    QTest::mouseClick(f.BtnVisualizar, Qt::LeftButton);
    ASSERT_EQ(f.pdfs.size(), 1);
    capturar(f, "filtro_vendas");
    QString t = Texto(f.pdfs[0]);
    EXPECT_TRUE(t.contains(QStringLiteral("Relatório de Vendas com Valores"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Ordenado por Código da Venda")));
    EXPECT_TRUE(t.contains(QStringLiteral("300,75"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("JOÃO D'ÁVILA")));
    // Ana is the broker of sale 10 and Mil of sale 11. Sorted by date, the sale of 1999 would come
    // first and turn this around.
    EXPECT_LT(t.indexOf(QStringLiteral("Ana")), t.indexOf(QStringLiteral("Mil")));
    // Rua Dez is the property of the archived sale 12 alone, so its absence shows that the
    // situation filter worked.
    EXPECT_FALSE(t.contains(QStringLiteral("Rua Dez")));

    // Payment forms, by value (13 with 0, then 10, then 11): the forms line and the total.
    f.RGTipo->button(1)->click();
    f.RGOrdemValores->button(1)->click();
    QTest::mouseClick(f.BtnVisualizar, Qt::LeftButton);
    t = Texto(f.pdfs[1]);
    EXPECT_TRUE(t.contains(QStringLiteral("Relatório de Vendas com Formas de Pagamentos")));
    EXPECT_TRUE(t.contains(QStringLiteral("Forma de Pagamento: À vista")));
    EXPECT_TRUE(t.contains(QStringLiteral("Valor Total 300,75"))) << t.toStdString();
    EXPECT_LT(t.indexOf(QStringLiteral("100,50")), t.indexOf(QStringLiteral("200,25")));

    // Seller and agent, simplified: the order items change, the form shows.
    f.RGTipo->button(2)->click();
    // The same button stood for the sale's code in the first report; with this type it stands for
    // the property's.
    EXPECT_EQ(f.RGOrdemValores->button(0)->text(), QStringLiteral("Código do Imóvel"));
    EXPECT_TRUE(f.GbForma->isVisibleTo(&f));
    EXPECT_FALSE(f.GbOpcoes->isVisibleTo(&f));
    QTest::mouseClick(f.BtnVisualizar, Qt::LeftButton);
    t = Texto(f.pdfs[2]);
    EXPECT_TRUE(t.contains(QStringLiteral("Data de Geração")));
    EXPECT_TRUE(t.contains(QStringLiteral("Valor Total 300,75"))) << t.toStdString();

    // Complete: blocks by agency and month, 1999 before 2013; a page per month when asked.
    f.RadioGroup1->button(0)->click();
    EXPECT_TRUE(f.GbOpcoes->isVisibleTo(&f));
    // The complete report has a fixed order of its own, so the choice of order is switched off.
    EXPECT_FALSE(f.RGOrdemValores->button(0)->parentWidget()->isEnabled());
    f.RgSituacao->button(0)->click();
    f.RGTipo->button(2)->click();
    f.RadioGroup1->button(0)->click();
    QTest::mouseClick(f.BtnVisualizar, Qt::LeftButton);
    t = Texto(f.pdfs[3]);
    EXPECT_LT(t.indexOf(QStringLiteral("Dezembro de 1999")), t.indexOf(QStringLiteral("Maio de 2013"))) << t.toStdString();
    // May 2013 in two blocks: CENTRO (sale 10) and GRANDE (sale 12).
    EXPECT_TRUE(t.contains(QStringLiteral("Maio de 2013 Agência GRANDE"))) << t.toStdString();
    // All situations are chosen again, so archived sale 12 and zero-valued sale 13 are counted
    // with the others.
    EXPECT_TRUE(t.contains(QStringLiteral("Total de registros Geral: 4")));
    // Commissions come first, 10 + 20 = 30,00, then the sale values, 100,50 + 200,25 = 300,75.
    EXPECT_TRUE(t.contains(QStringLiteral("Valores Totais 30,00 300,75"))) << t.toStdString();
    for (int i = 0; i < 4; ++i)
        guardarPdf(f.pdfs[i], QStringLiteral("relatorio_vendas_%1").arg(i).toLatin1().constData());
    // The page count without the option is the baseline; the next print differs from it by
    // CbPularPag alone.
    const int semQuebra = leitura::PaginasPdf(f.pdfs[3]);
    f.CbPularPag->setChecked(true);
    QTest::mouseClick(f.BtnVisualizar, Qt::LeftButton);
    EXPECT_GT(leitura::PaginasPdf(f.pdfs[4]), semQuebra);

    // A date that is no date stops the print.
    f.CBIntervaloData->setChecked(true);
    f.EdtDataIni->setText(QStringLiteral("31/02/2013"));
    // The answer is queued before the click, since the message comes up during it.
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(f.BtnVisualizar, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("\"31/02/2013\" não é uma data válida"));
    // Still the five PDFs from before: the refused date ended the print without a document.
    EXPECT_EQ(f.pdfs.size(), 5);
}

TEST_F(RelatoriosVendasTest, ABrokerUserIsLockedToTheOwnBroker)
{
    // The rights are granted before the form is built, because the combo is checked right after
    // construction.
    direitos = {{QStringLiteral("US_USUARIOECORRETOR"), QStringLiteral("S")}, {QStringLiteral("US_CORRETOR"), QStringLiteral("1000")}};
    TDMReport relatorios{m.dm};
    {
        TFrm_FiltroVendas f(nullptr, m.dm, relatorios);
        // Three entries are the two fixed ones and the user's own broker; Ana isn't offered.
        EXPECT_EQ(f.CBcorretor->count(), 3);
        EXPECT_EQ(f.CBcorretor->currentData().toInt(), 1000);
        EXPECT_FALSE(f.CBcorretor->isEnabled());
        FiltroRelVendas filtro;
        ASSERT_TRUE(f.LerFiltro(filtro));
        // The filter read from the form carries the locked broker, and 11 is the one sale of
        // broker 1000.
        EXPECT_EQ(vendas(filtro), QList<int>{11});
    }
    // An agency manager: the agency's brokers, free to choose.
    direitos.insert(QStringLiteral("US_GERENTE_AGENCIA"), QStringLiteral("S"));
    // The manager's right is added to the broker's rights and outweighs them. Ana is the one
    // broker of agency 3, so the list is again two fixed entries and one code, now 4, and the
    // user's own 1000 is gone.
    direitos.insert(QStringLiteral("US_AGENCIA"), QStringLiteral("3"));
    TFrm_FiltroVendas f(nullptr, m.dm, relatorios);
    EXPECT_EQ(f.CBcorretor->count(), 3);
    EXPECT_EQ(f.CBcorretor->itemData(2).toInt(), 4);
    EXPECT_TRUE(f.CBcorretor->isEnabled());
}

TEST_F(RelatoriosVendasTest, TheCreditsMonthsAndSums)
{
    // Entry 1 is a credit in the current month and entry 2 a debit on the last day of the oldest
    // month. The next three must stay out: entry 3 is on another sale, entry 4 is dated one day
    // before the oldest month, and entry 5 has VL_TIPO 'O'. Entry 6 is the forecast, with
    // VL_PREVISAO far from its VL_DATA.
    for (const char *sql : {
             "insert into VENDALANCAMENTOS (VL_CODDIGO, VL_VENDA, VL_DATA, VL_DEBCRED, VL_TIPO, VL_LANCAMENTOTIPO, VL_VALOR, VL_PAGADOR, "
             "VL_LANCARCAIXACONTACORRENTE, VL_HISTORICO) values (1, 12, '2025-03-01', 'C', 'C', 'M', 100, 'C', 'B', 'Parcela um')",
             "insert into VENDALANCAMENTOS (VL_CODDIGO, VL_VENDA, VL_DATA, VL_DEBCRED, VL_TIPO, VL_LANCAMENTOTIPO, VL_VALOR) "
             "values (2, 12, '2024-04-30', 'D', 'C', 'M', 40)",
             "insert into VENDALANCAMENTOS (VL_CODDIGO, VL_VENDA, VL_DATA, VL_DEBCRED, VL_TIPO, VL_LANCAMENTOTIPO, VL_VALOR) "
             "values (3, 10, '2025-03-02', 'C', 'C', 'M', 7000)",
             "insert into VENDALANCAMENTOS (VL_CODDIGO, VL_VENDA, VL_DATA, VL_DEBCRED, VL_TIPO, VL_LANCAMENTOTIPO, VL_VALOR) "
             "values (4, 12, '2024-03-31', 'C', 'C', 'M', 5)",
             "insert into VENDALANCAMENTOS (VL_CODDIGO, VL_VENDA, VL_DATA, VL_DEBCRED, VL_TIPO, VL_LANCAMENTOTIPO, VL_VALOR) "
             "values (5, 12, '2025-03-03', 'C', 'O', 'M', 9)",
             "insert into VENDALANCAMENTOS (VL_CODDIGO, VL_VENDA, VL_DATA, VL_PREVISAO, VL_DEBCRED, VL_TIPO, VL_LANCAMENTOTIPO, VL_VALOR) "
             "values (6, 13, '2025-03-03', '2026-02-28', 'C', 'C', 'P', 60)",
         })
        m.executar(QString::fromUtf8(sql));
    // 15/03: "M" March back to April of the year before; "P" March to February.
    const std::vector<QDate> m1 = MesesCreditos(QDate(2025, 3, 15), false);
    // Months are held as their first day and start with the current one, whatever the day asked
    // for. Counting both ends, March 2025 back to April 2024 makes twelve, and so does March 2025
    // on to February 2026.
    EXPECT_EQ(m1.front(), QDate(2025, 3, 1));
    EXPECT_EQ(m1.back(), QDate(2024, 4, 1));
    const std::vector<QDate> m2 = MesesCreditos(QDate(2025, 3, 15), true);
    EXPECT_EQ(m2.back(), QDate(2026, 2, 1));

    // Only sale 12 listed: sale 10's 7 000,00 is left out; other movements and March 2024 too.
    ConfiguracaoCreditos c;
    // With the default settings the list of sales decides first, then the type of movement and the
    // window of months. What passes is entry 1 in the first month and entry 2 in the last.
    RelatorioCreditos r = CalcularCreditos(m.db(), {12}, c, QDate(2025, 3, 15));
    ASSERT_EQ(r.vendas.size(), 1u);
    EXPECT_EQ(r.meses.front().creditos, Currency::fromInt(100));
    EXPECT_EQ(r.meses.back().debitos, Currency::fromInt(40));
    EXPECT_EQ(r.totalCreditos, Currency::fromInt(100));
    EXPECT_EQ(r.vendas[0].primeiroValor(c), Currency());  // "C"/"M": the sale's own commission (0)
    ASSERT_EQ(r.vendas[0].linhas.size(), 2u);
    // Entry 1 comes second, behind entry 2, which has the higher code but the earlier date. Its
    // 'B' is printed as Conta Bancária.
    EXPECT_EQ(r.vendas[0].linhas[1].lancado, QStringLiteral("Conta Bancária"));
    // A forecast prints only sales with a credit; February 2026 is its last month.
    c.lancamento = QStringLiteral("P");
    // The entries of sales 10 and 12 are of type 'M', so with 'P' both sales drop out and 13
    // remains.
    r = CalcularCreditos(m.db(), {10, 12, 13}, c, QDate(2025, 3, 15));
    ASSERT_EQ(r.vendas.size(), 1u);
    EXPECT_EQ(r.vendas[0].venda, 13);
    // The forecast is filed under VL_PREVISAO, 28/02/2026. Under VL_DATA it would have landed in
    // March 2025, the first month.
    EXPECT_EQ(r.meses.back().creditos, Currency::fromInt(60));
}

TEST_F(RelatoriosVendasTest, TheCreditsReportAsTheRegistryOpensIt)
{
    // Gives sale 10 a commission with thousands and cents, so the print shows the formatting too:
    // 1.234,50.
    m.executar(QStringLiteral("update VENDAS set VE_COMISSAO = 1234.5 where VE_CODIGO = 10"));
    m.executar(QStringLiteral("insert into VENDALANCAMENTOS (VL_CODDIGO, VL_VENDA, VL_DATA, VL_DEBCRED, VL_TIPO, VL_LANCAMENTOTIPO, VL_VALOR, "
                              "VL_PAGADOR, VL_LANCARCAIXACONTACORRENTE, VL_HISTORICO, VL_FORMA) values (1, 10, '2025-03-01', 'C', 'C', 'M', 100, "
                              "'V', 'C', 'Sinal', 'PIX')"));
    // Hands the inputs to the form by property name, all of them before Imprimir, which prints at
    // once. The form itself is returned because its temporary directory holds the PDF and must
    // outlive the call.
    const auto abrir = [this](QVariantList codigos, bool detalhado, const char *entrada) {
        auto j = std::make_unique<CreditosEmPdf>(nullptr, m.dm);
        j->setProperty("vendas", codigos);
        j->setProperty("periodo", QStringLiteral("IMÓVEIS VENDIDOS DURANTE O PERÍODO DE 01/01/2013 E 15/03/2025"));
        j->setProperty("descricao", QStringLiteral("AGÊNCIA: TODAS  -  USUÁRIO: ANA  /  CORRETOR: "));
        j->setProperty("detalhado", detalhado);
        j->setProperty("tipoLancamento", QStringLiteral("C"));
        j->setProperty("tipoEntrada", QString::fromLatin1(entrada));
        j->setProperty("informacao", QStringLiteral("REFERENTE À COMISSÕES"));
        j->setProperty("titulo", QStringLiteral("Recebimentos - Detalhado"));
        j->Imprimir();
        return j;
    };
    auto j = abrir({10, 11}, true, "M");
    guardarPdf(j->pdfs[0], "creditos_recebidos");
    const QString t = Texto(j->pdfs[0]);
    // The counts 1 and 0 belong to sale 10, with its single entry, and sale 11, which has none:
    // with 'M' a sale without entries is still printed. The cash entry appears as one phrase, with
    // 'V' shown as Vendedor and 'C' as Caixa.
    for (const QString &s : {QStringLiteral("Recebimentos - Detalhado"), QStringLiteral("REFERENTE À COMISSÕES"),
                             QStringLiteral("IMÓVEIS VENDIDOS DURANTE O PERÍODO DE 01/01/2013 E 15/03/2025"), QStringLiteral("1.234,50"),
                             QStringLiteral("RECEBIMENTOS DETALHADOS"), QStringLiteral("Vendedor Caixa Sinal PIX 100,00"),
                             QStringLiteral("Total de Recebimentos: 1"), QStringLiteral("Total de Recebimentos: 0"), QStringLiteral("Comissão - Resumo"),
                             QStringLiteral("Total de Vendas: 2"), QStringLiteral("Março/2025"), QStringLiteral("Recebido: R$100,00"),
                             QStringLiteral("Abril/2024")})
        EXPECT_TRUE(t.contains(s)) << s.toStdString() << "\n" << t.toStdString();
    // The summary ends at April 2024, so no month before it may appear.
    EXPECT_FALSE(t.contains(QStringLiteral("Fevereiro/2024")));

    // A forecast without credits prints the header alone.
    j = abrir({10, 11}, true, "P");
    const QString p = Texto(j->pdfs[0]);
    // Neither listed sale has an entry of type 'P', so the title is left without sale headings or
    // totals.
    EXPECT_TRUE(p.contains(QStringLiteral("Recebimentos - Detalhado")));
    EXPECT_FALSE(p.contains(QStringLiteral("Totalizadores"))) << p.toStdString();
    EXPECT_FALSE(p.contains(QStringLiteral("Código Venda")));

    // 2 000 listed sales print, and their summary with them.
    m.executar(QStringLiteral("execute block as declare i integer = 100; begin while (i < 2100) do begin "
                              "insert into VENDAS (VE_CODIGO, VE_IMOVEL, VE_COMPRADOR, VE_DATA, VE_VALORTOTAL, VE_EXCLUIDA) "
                              "values (:i, 9, 2, '2020-01-01', 1, 'N'); i = i + 1; end end"));
    // The same codes the block has just inserted, 100 to 2099. The fixture's own sales end at 13,
    // so the two sets don't clash.
    QVariantList muitas;
    for (int i = 100; i < 2100; ++i)
        muitas << i;
    // 'M' matters here: these sales have no entries, and a forecast would leave them out.
    j = abrir(muitas, false, "M");
    EXPECT_TRUE(Texto(j->pdfs[0]).contains(QStringLiteral("Total de Vendas: 2000")));
}
