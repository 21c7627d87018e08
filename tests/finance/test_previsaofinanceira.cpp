// The rent forecast report and its filter window, driven as a user would:
// the rentals in force in the month, the co-owner marker, the owners'
// footers, the totals against the printed columns, the month's summary with
// its signs and colours, the filters and what the rental select holds after;
// the forecast against the receipt run over a year of default pay days.
#include "../shell/JanelaAcoesTeste.h"
#include "DataModuloTeste.h"
#include "EsperaModal.h"
#include "FiltroEmPdf.h"
#include "GravadorDialogos.h"
#include "LeituraArquivos.h"
#include "RelogioTeste.h"
#include "common/data/UDMReport.h"
#include "common/forms/UFiltroLocacoesEspecial.h"
#include "common/forms/uFiltroDados.h"
#include "common/library/FuncoesData.h"
#include "finance/books/JanelasLivros.h"
#include "finance/forecast/UFiltroPrevisaoFinanceiraAlugueis.h"
#include "finance/forecast/PrevisaoMes.h"
#include "finance/forecast/URelPrevisaoFinanceiraAlugueis.h"
#include "platform/data/SqlQuery.h"
#include "receipt_run/GeracaoLocatario.h"
#include "receipt_run/ListaContratos.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

namespace previsaofinanceira_teste {

class PrevisaoFinanceiraTest : public ::testing::Test
{
protected:
    PrevisaoFinanceiraTest()
    {
        for (const char *sql : {
                 "update CONFIGURACOES set CF_MESCOMERCIAL = 'N', CF_APLICA13 = 'N'",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (1, 'ANA DONA')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (2, 'BETO DONO')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (3, 'COPROPRIETARIA')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (11, 'CARLA LOC')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (12, 'DIEGO LOC')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (13, 'EVA LOC')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (14, 'FABIO LOC')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (15, 'GIL ARQUIVADO')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (16, 'HUGO FUTURO')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (17, 'IARA PASSADA')",
                 "insert into IMOVEIS (IM_CODIGO, IM_PROPIETARIO) values (1, 1)",
                 "insert into IMOVEIS (IM_CODIGO, IM_PROPIETARIO) values (2, 1)",
                 "insert into IMOVEIS (IM_CODIGO, IM_PROPIETARIO) values (3, 1)",
                 "insert into IMOVEIS (IM_CODIGO, IM_PROPIETARIO) values (4, 2)",
                 "insert into IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE, IP_PERCENTUAL) values (1, 1, 50)",
                 "insert into IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE, IP_PERCENTUAL) values (1, 3, 50)",
                 "insert into IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE, IP_PERCENTUAL) values (4, 2, 100)",
                 // In force in 02/24: from before it; from its last day; up to its first day; a discount.
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_VALOR, LO_TAXAADM, LO_DIABASE, LO_EXCLUIDA, "
                 "LO_DATAINICIOLOCACAO) values (1, 1, 11, 1000, 10, 1, 'N', '2020-01-01')",
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_VALOR, LO_TAXAADM, LO_DIABASE, LO_EXCLUIDA, "
                 "LO_DATAINICIOLOCACAO, LO_INICIOCOBRANCA) values (2, 2, 12, 2000, 10, 1, 'N', '2024-02-29', '02/24')",
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_VALOR, LO_TAXAADM, LO_DIABASE, LO_EXCLUIDA, "
                 "LO_DATAINICIOLOCACAO, LO_DATAFIMLOCACAO) values (3, 3, 13, 500, 10, 1, 'N', '2023-01-01', '2024-02-01')",
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_VALOR, LO_DESCONTOVALOR, LO_TAXAADM, LO_DIABASE, "
                 "LO_EXCLUIDA, LO_DATAINICIOLOCACAO) values (4, 4, 14, 800, 50, 10, 1, 'N', '2020-01-01')",
                 // Not listed: archived, starting after the month, ended before it.
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_VALOR, LO_DIABASE, LO_EXCLUIDA, "
                 "LO_DATAINICIOLOCACAO) values (5, 4, 15, 700, 1, 'S', '2020-01-01')",
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_VALOR, LO_DIABASE, LO_EXCLUIDA, "
                 "LO_DATAINICIOLOCACAO) values (6, 1, 16, 700, 1, 'N', '2024-03-01')",
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_VALOR, LO_DIABASE, LO_EXCLUIDA, "
                 "LO_DATAINICIOLOCACAO, LO_DATAFIMLOCACAO) values (7, 1, 17, 700, 1, 'N', '2020-01-01', '2024-01-31')",
                 "insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_MESREF, LL_DEBCRED, LL_VALOR) values (1, 1, '02/24', 'D', 30)",
                 "insert into LANCPRO (LP_CODIGO, LP_LOCACAO, LP_MESREF, LP_DEBCRED, LP_VALOR, LP_TAXAADM, LP_TAXAADMPORCENTAGEM) "
                 "values (1, 4, '02/24', 'C', 100, 'S', 10)",
             })
            m.executar(QString::fromUtf8(sql));
        m.dm.cds_configuracoes.close();
        m.dm.cds_configuracoes.open();
    }

    // The report's text, one blank between words; empty when none was emitted.
    template<class F>
    QString emitir(F &f, QPushButton *botao)
    {
        const qsizetype antes = f.pdfs.size();
        QTest::mouseClick(botao, Qt::LeftButton);
        if (f.pdfs.size() == antes)
            return {};
        return leitura::TextoPdf(f.pdfs.constLast()).simplified();
    }

    DataModuloTeste m;
    TDMReport dmReport{m.dm};
    RelogioTeste relogio{QDate(2024, 2, 15)};
    GravadorDialogos dialogos;
};

bool Contem(const QString &texto, const char *padrao)
{
    return texto.contains(QRegularExpression(QString::fromUtf8(padrao)));
}

} // namespace previsaofinanceira_teste
using namespace previsaofinanceira_teste;

TEST_F(PrevisaoFinanceiraTest, PrintsTheRentalsInForceWithFootersTotalsAndTheMonthsSummary)
{
    FiltroEmPdf<TFrm_FiltroPrevisaoFinanceiraAlugueis> f(nullptr, dmReport);
    f.show();
    EXPECT_EQ(f.EdtMes->text(), QStringLiteral("02/24"));
    QTest::mouseClick(f.CbTotalizador, Qt::LeftButton, {}, QPoint(6, f.CbTotalizador->height() / 2));
    const QString texto = emitir(f, f.BtnImprimir);
    ASSERT_FALSE(texto.isEmpty()) << dialogos.textos().join(u'\n').toStdString();

    for (const char *listado : {"CARLA LOC", "DIEGO LOC", "EVA LOC", "FABIO LOC"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(listado))) << listado;
    for (const char *fora : {"GIL ARQUIVADO", "HUGO FUTURO", "IARA PASSADA"})
        EXPECT_FALSE(texto.contains(QString::fromUtf8(fora))) << fora;
    EXPECT_TRUE(texto.contains(QStringLiteral("Odenado por Proprietário")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Referente ao Mês 02/24")));

    // Two participants mark the rental; one does not.
    EXPECT_TRUE(Contem(texto, "\\+ 1 ANA DONA CARLA LOC"));
    EXPECT_TRUE(Contem(texto, "[^+] 4 BETO DONO FABIO LOC"));

    // The tenant's value without discount (800), the forecast with it (750),
    // a fee-bearing owner credit of 100 at 10 % counting 90.
    EXPECT_TRUE(Contem(texto, "FABIO LOC 800,00 0,00 750,00 750,00 10,00 75,00 90,00 765,00"));
    // A lease from 29/02 and one ending on 01/02: a day each.
    EXPECT_TRUE(Contem(texto, "DIEGO LOC 66,67 0,00 66,67 66,67 10,00 6,67 0,00 60,00"));
    EXPECT_TRUE(Contem(texto, "EVA LOC 16,67 0,00 16,67 16,67 10,00 1,67 0,00 15,00"));

    // One footer, for the owner of three rentals, with their sums.
    EXPECT_EQ(texto.count(QStringLiteral("Valor Total - Proprietário(a):")), 1);
    EXPECT_TRUE(Contem(texto, "Valor Total - Proprietário\\(a\\): ANA DONA 1.083,34 30,00 1.113,34 1.083,34 108,34 0,00 975,00"));

    // Each total is the sum of its printed column; the tenant's "Valor" is
    // totalled as the forecast rents (1.833,34), not as its lines (1.883,34).
    EXPECT_TRUE(Contem(texto, "1.833,34 30,00 1.863,34 1.833,34 183,34 90,00 1.740,00"));

    EXPECT_TRUE(texto.contains(QStringLiteral("Resumo Financeiro (Valores)")));
    EXPECT_TRUE(Contem(texto, "Aluguel - Receber Locatário: 1.833,34"));
    EXPECT_TRUE(Contem(texto, "Aluguél - Pagar Proprietário: 1.650,00"));
    EXPECT_TRUE(Contem(texto, "Lançamentos Locatários: \\+ 30,00"));
    // Passed on, then not passed on: the owner's credit of 100 at 10 % counts 90.
    EXPECT_TRUE(Contem(texto, "Locatário: 0,00 Proprietário: 0,00 Locatário: 30,00 Proprietário: 90,00 "
                              "Crédito 0,00 Crédito 0,00 Crédito 0,00 Crédito 90,00 Débito 0,00 Débito 0,00 Débito 30,00 Débito 0,00"));
}

// The nets of a month without entries: "0,00" green for each net and for
// their sums, no sign; a side not considered loses its column.
TEST_F(PrevisaoFinanceiraTest, SummarySignsAndColoursAndTheSwitches)
{
    SqlQuery &q = dmReport.cds_locacoes.dst();
    q.setSql(TFrm_FiltroPrevisaoFinanceiraAlugueis::SqlPrevisao() + QStringLiteral(" where LO.LO_CODIGO = 1"));
    dmReport.cds_locacoes.open();
    PedidoPrevisao pedido;
    pedido.mes = QStringLiteral("03/24");
    pedido.opcoes.locatarios = false;
    TFrm_RelPrevisaoFinanceiraAlugueis r(nullptr, m.dm, pedido,
                                         CalcularPrevisaoMes(m.db(), dmReport.cds_locacoes, pedido.mes, pedido.opcoes));
    const rel::Documento doc = r.Gerar();
    QList<rel::ItemImpresso> resumo, cabecalho;
    for (const rel::Pagina &p : doc.paginas)
        for (const rel::BandaImpressa &b : p.bandas)
            (b.tipo == rel::TipoBanda::Resumo ? resumo : cabecalho) += b.itens;
    const auto achar = [](const QList<rel::ItemImpresso> &itens, const QString &texto) {
        QList<QColor> cores;
        for (const rel::ItemImpresso &i : itens)
            if (i.texto == texto)
                cores << i.cor;
        return cores;
    };
    EXPECT_TRUE(achar(resumo, QStringLiteral("- 0,00")).isEmpty());
    EXPECT_TRUE(achar(resumo, QStringLiteral("+ 0,00")).isEmpty());
    const QList<QColor> zeros = achar(resumo, QStringLiteral("0,00"));
    EXPECT_GE(zeros.count(QColor(0, 128, 0)), 6) << "the four nets and their two sums";
    EXPECT_EQ(zeros.count(Qt::red), 0);
    EXPECT_EQ(achar(cabecalho, QStringLiteral("Lançtos")).size(), 1) << "only the owner's";
}

TEST_F(PrevisaoFinanceiraTest, FilterWindowBoundsOrdersAndFilters)
{
    const QString anterior = dmReport.cds_locacoes.dst().sql();
    auto *f = new FiltroEmPdf<TFrm_FiltroPrevisaoFinanceiraAlugueis>(nullptr, dmReport);
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->show();

    // The totaliser forces the owner order and locks it; unticked, it stays.
    QTest::mouseClick(f->CbTotalizador, Qt::LeftButton, {}, QPoint(6, f->CbTotalizador->height() / 2));
    EXPECT_EQ(f->RGTipo->checkedId(), 1);
    EXPECT_FALSE(f->GBTipo->isEnabled());
    QTest::mouseClick(f->CbTotalizador, Qt::LeftButton, {}, QPoint(6, f->CbTotalizador->height() / 2));
    EXPECT_TRUE(f->GBTipo->isEnabled());
    EXPECT_EQ(f->RGTipo->checkedId(), 1);

    // Visualizar previews once, Imprimir then prints; a second report lists
    // the same rows.
    const QString previa = emitir(*f, f->BtnVisualizar);
    const QString impresso = emitir(*f, f->BtnImprimir);
    EXPECT_EQ(f->previas, (QList<bool>{true, false}));
    EXPECT_EQ(previa, impresso);
    EXPECT_TRUE(impresso.contains(QStringLiteral("FABIO LOC")));

    // The special filter asks for a criterion before it applies; cancelled,
    // nothing is filtered.
    dialogos.responder(Dialogos::BotaoOk);
    EsperaModal<TFrm_FiltroLocacoesEspecial> vazio([](TFrm_FiltroLocacoesEspecial &e) {
        e.BtnAplicar->click();
        e.BtnCancelar->click();
    });
    QTest::mouseClick(f->BtnFiltrarEspecial, Qt::LeftButton);
    ASSERT_TRUE(vazio.executou());
    EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Por favor, informe algum campo antes de aplicar o filtro.")});
    EXPECT_FALSE(f->pnFiltro->isVisible());

    // By owner, a co-owner's rentals only (through the property's
    // participants), with the totals line and without the month's summary.
    EsperaModal<TFrm_FiltroLocacoesEspecial> dono([](TFrm_FiltroLocacoesEspecial &e) {
        e.EdtCodigo[CriteriosLocacoes::Proprietario]->setText(QStringLiteral("3"));
        e.BtnAplicar->click();
    });
    QTest::mouseClick(f->BtnFiltrarEspecial, Qt::LeftButton);
    ASSERT_TRUE(dono.executou());
    EXPECT_TRUE(f->pnFiltro->isVisible());
    const QString descricao = f->lblFiltro->text().simplified();
    QString texto = emitir(*f, f->BtnVisualizar);
    const qsizetype filtroNoTopo = texto.indexOf(descricao);
    EXPECT_TRUE(filtroNoTopo >= 0 && filtroNoTopo < texto.indexOf(QStringLiteral("Referente ao Mês 02/24"))) << "the filter above the month";
    ASSERT_FALSE(texto.isEmpty()) << dialogos.textos().join(u'\n').toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("CARLA LOC")));
    EXPECT_FALSE(texto.contains(QStringLiteral("FABIO LOC")));
    EXPECT_TRUE(Contem(texto, "Total de registros: 1 1.000,00 30,00 1.030,00 1.000,00 100,00 0,00 900,00"));
    EXPECT_FALSE(texto.contains(QStringLiteral("Resumo Financeiro")));
    EXPECT_FALSE(f->pnFiltro->isVisible()) << "the filter is dropped after the preview";
    texto = emitir(*f, f->BtnImprimir);
    EXPECT_TRUE(texto.contains(QStringLiteral("FABIO LOC")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Resumo Financeiro")));

    // The generic filter narrows the rentals; removed, they are all back.
    EsperaModal<TfrmFiltroDados> generico([](TfrmFiltroDados &g) {
        EXPECT_EQ(g.LblTitulo->text(), QStringLiteral("Filtro ao Relatório de Previsão Financeira"));
        auto *colunas = g.findChild<QComboBox *>(QStringLiteral("cbColunas0"));
        colunas->setCurrentIndex(colunas->findText(QStringLiteral("LO_CODIGO")));
        auto *operacoes = g.findChild<QComboBox *>(QStringLiteral("cbOperacoes0"));
        operacoes->setCurrentIndex(operacoes->findText(QStringLiteral("igual")));
        g.findChild<QLineEdit *>(QStringLiteral("edPesquisar0"))->setText(QStringLiteral("4"));
        QTest::mouseClick(g.btnAplicar, Qt::LeftButton);
    });
    QTest::mouseClick(f->btnFiltrar, Qt::LeftButton);
    ASSERT_TRUE(generico.executou());
    ASSERT_TRUE(f->pnFiltro->isVisible());
    EXPECT_EQ(dmReport.cds_locacoes.recordCount(), 1);
    QTest::mouseClick(f->btnRemover, Qt::LeftButton);
    EXPECT_FALSE(f->pnFiltro->isVisible());
    EXPECT_TRUE(emitir(*f, f->BtnImprimir).contains(QStringLiteral("CARLA LOC")));

    // A month that is no month and one without rentals run nothing.
    const struct
    {
        const char *mes;
        const char *mensagem;
        bool focoNoMes;
    } recusas[] = {
        {"13/24", "Data inválida, proceda a correção.", true},
        {"01/10", "Os critérios não resultam em um relatório válido ou a tabela está vazia.", false},
    };
    for (const auto &c : recusas) {
        SCOPED_TRACE(c.mes);
        dialogos.limpar();
        dialogos.responder(Dialogos::BotaoOk);
        f->EdtMes->setText(QString::fromLatin1(c.mes));
        EXPECT_TRUE(emitir(*f, f->BtnImprimir).isEmpty());
        ASSERT_EQ(dialogos.pedidos().size(), 1);
        EXPECT_EQ(dialogos.ultimo().texto, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(f->EdtMes->text(), QString::fromLatin1(c.mes));
        EXPECT_EQ(f->focusWidget() == f->EdtMes, c.focoNoMes);
    }
    EXPECT_EQ(f->pdfs.size(), 5);

    QTest::keyClick(f, Qt::Key_Escape);
    QTest::qWait(0);
    EXPECT_EQ(dmReport.cds_locacoes.dst().sql(), anterior) << "the rental select gets its statement back";
}

TEST_F(PrevisaoFinanceiraTest, TheMenuActionOpensTheFilter)
{
    JanelaAcoesTeste principal(JanelaAcoesTeste::NenhumaJanela);
    RegistrarJanelasLivros(principal.registro(), [this] { return &m.dm; });
    QAction *acao = principal.acao(QStringLiteral("Rel_PrevisaoFinanceiraAlugueis"));
    ASSERT_TRUE(acao);
    EXPECT_TRUE(acao->isEnabled());
    QString titulo;
    EsperaModal<TFrm_FiltroPrevisaoFinanceiraAlugueis> fechar([&titulo](TFrm_FiltroPrevisaoFinanceiraAlugueis &f) {
        titulo = f.windowTitle();
        f.BtnFechar->click();
    });
    acao->trigger();
    EXPECT_EQ(titulo, QStringLiteral("PREVISÃO FINANCEIRA DE ALUGUÉIS - Relatório"));
}

namespace previsaofinanceira_teste {

// Four leases of 1.000,00 billed by bank from 01/26: without a pay day of
// their own (one charged in advance), with the 10th, with the 31st in advance.
class PrevisaoIgualExecucaoTest : public ::testing::Test
{
protected:
    PrevisaoIgualExecucaoTest()
    {
        m.executar(QStringLiteral("update CONFIGURACOES set CF_MESCOMERCIAL = 'N', CF_APLICA13 = 'N', CF_RECLOCTIRARBONUS = 'S', "
                                  "CF_COBRANCATAXA = 3.5"));
        m.executar(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME) values (1, 'DONA')"));
        for (const Locacao &l : locacoes) {
            m.executar(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME) values (%1, 'LOCATARIO %1')").arg(10 + l.codigo));
            m.executar(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_PROPIETARIO, IM_EXCLUIDO) values (%1, 1, 'N')").arg(l.codigo));
            m.executar(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_VALOR, LO_TAXAADM, LO_DIABASE, "
                                      "LO_EXCLUIDA, LO_DATAINICIOLOCACAO, LO_INICIOCOBRANCA, LO_DIAPGTOLOC, LO_COBRAALUGUELANTECIPADO, "
                                      "LO_TIPOCOBRANCA, LO_COBRARTAXABANCARIA) values (%1, %1, %2, 1000, 10, 1, 'N', '2026-01-01', "
                                      "'01/26', %3, '%4', 'B', 'S')")
                           .arg(l.codigo)
                           .arg(10 + l.codigo)
                           .arg(l.dia ? QString::number(l.dia) : QStringLiteral("null"))
                           .arg(l.antecipado ? QStringLiteral("S") : QStringLiteral("N")));
        }
        m.dm.cds_configuracoes.close();
        m.dm.cds_configuracoes.open();
    }

    struct Locacao
    {
        int codigo;
        int dia;  // 0: none of its own
        bool antecipado;
    };
    static constexpr Locacao locacoes[] = {{1, 0, false}, {2, 0, true}, {3, 10, false}, {4, 31, true}};

    // The tenant's figure of each lease in the forecast of `mes`, through the report's select.
    QHash<int, Currency> previsao(const QString &mes)
    {
        Cadeia &linhas = dmReport.cds_locacoes;
        linhas.close();
        SqlQuery &q = linhas.dst();
        q.close();
        q.setSql(TFrm_FiltroPrevisaoFinanceiraAlugueis::SqlPrevisao());
        TFrm_FiltroPrevisaoFinanceiraAlugueis::NoMes(q, PrimeiroDiaReferencia(mes));
        linhas.setTag(1);
        linhas.open();
        QHash<int, Currency> r;
        for (const LinhaPrevisao &l : CalcularPrevisaoMes(m.db(), linhas, mes, {}).linhas)
            r.insert(l.codigo, l.p.ValorLocatario + l.p.LancamentosLocatario);
        linhas.close();
        return r;
    }

    // The tenant receipt of each lease in a run of `mes` paid on its first day, through the run's list.
    QHash<int, CabecalhoRecibo> execucao(const QString &mes)
    {
        SqlQuery q(m.db());
        q.setSql(SqlBaseListaRecibos() + QStringLiteral(" AND ") + CondicaoTodas(TipoLista::Locacao).texto);
        ParametrosExecucao p;
        for (q.open(); !q.eof(); q.next())
            p.contratos.append(ContratoDaLinha([&q](const QString &campo) { return q.value(campo); }));
        p.mesInicial = p.mesFinal = mes;
        p.pagamento = PrimeiroDiaReferencia(mes);
        QHash<int, CabecalhoRecibo> r;
        for (const ReciboEmMemoria &recibo : ExecutarRecibosLocatario(m.db(), p).recibos)
            r.insert(recibo.cabecalho.locacao, recibo.cabecalho);
        return r;
    }

    DataModuloTeste m;
    TDMReport dmReport{m.dm};
    RelogioTeste relogio{QDate(2027, 1, 15)};
    GravadorDialogos dialogos;
};

} // namespace previsaofinanceira_teste

// Whatever the agency's default pay day, the forecast of every month gives
// each lease the tenant's receipt the run gives; a due day the month lacks
// falls on its last day, in the run and so in the forecast.
TEST_F(PrevisaoIgualExecucaoTest, TheForecastIsTheRunForEveryDefaultPayDayAndMonth)
{
    for (const int padrao : {1, 28, 29, 30, 31}) {
        m.executar(QStringLiteral("update CONFIGURACOES set CF_DIAPGTOLOC = %1").arg(padrao));
        for (int n = 1; n <= 12; ++n) {
            const QString mes = QStringLiteral("%1/27").arg(n, 2, 10, QChar(u'0'));
            SCOPED_TRACE(QStringLiteral("default pay day %1, %2").arg(padrao).arg(mes).toStdString());
            QHash<int, Currency> previstos;
            QHash<int, CabecalhoRecibo> recibos;
            try {
                previstos = previsao(mes);
                recibos = execucao(mes);
            } catch (const ErroDataRecibo &e) {
                ADD_FAILURE() << e.mensagem().toStdString();
                continue;
            }
            for (const Locacao &l : locacoes) {
                ASSERT_TRUE(recibos.contains(l.codigo)) << l.codigo;
                EXPECT_EQ(previstos.value(l.codigo), recibos.value(l.codigo).valor) << l.codigo;
                const QDate mesDoVencimento = PrimeiroDiaReferencia(mes).addMonths(l.antecipado ? 0 : 1);
                const int dia = std::min(l.dia ? l.dia : padrao, mesDoVencimento.daysInMonth());
                EXPECT_EQ(recibos.value(l.codigo).vencimento, mesDoVencimento.addDays(dia - 1)) << l.codigo;
            }
            EXPECT_EQ(previstos.size(), 4);
        }
    }

    // The report itself, as the user asks for it.
    m.executar(QStringLiteral("update CONFIGURACOES set CF_DIAPGTOLOC = 30"));
    FiltroEmPdf<TFrm_FiltroPrevisaoFinanceiraAlugueis> f(nullptr, dmReport);
    f.show();
    f.EdtMes->setText(QStringLiteral("01/27"));
    QTest::mouseClick(f.BtnImprimir, Qt::LeftButton);
    EXPECT_TRUE(dialogos.pedidos().isEmpty()) << dialogos.textos().join(u'\n').toStdString();
    ASSERT_EQ(f.pdfs.size(), 1);
    const QString texto = leitura::TextoPdf(f.pdfs.constLast());
    EXPECT_TRUE(texto.contains(QStringLiteral("LOCATARIO 13"))) << texto.toStdString();
}
