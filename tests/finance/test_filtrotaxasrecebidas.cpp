// The administration fees received, read back from the report's PDF: which
// owner items are listed, month against period, the three orders, and the
// totals with a negative fee on a rental that is not special.
#include "../shell/JanelaAcoesTeste.h"
#include "Captura.h"
#include "DataModuloTeste.h"
#include "EsperaModal.h"
#include "FiltroEmPdf.h"
#include "GravadorDialogos.h"
#include "LeituraArquivos.h"
#include "RelogioTeste.h"
#include "common/data/UDMReport.h"
#include "finance/books/JanelasLivros.h"
#include "finance/books/UFiltroTaxasRecebidas.h"
#include "platform/data/SqlQuery.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace filtrotaxasrecebidas_teste {

// Prints the report of fees kept from owner items and checks in the PDF text which items appear,
// in what order and with what totals. The fixture seeds three rentals of one property, with what
// the tenants paid and what the owners received. A test picks mode and order with escolher, types
// the dates, prints through imprimir and compares the text. Runs go through one shared statement,
// dmReport.cds_dreprotaxa, so its text has to be back to the base after each of them. The last
// test reaches the same window through its menu action.
class FiltroTaxasRecebidasTest : public ::testing::Test
{
protected:
    FiltroTaxasRecebidasTest()
    {
        // Payment dates, receipt numbers and rental numbers are made to disagree, so that each
        // order shows. For 02/25, payment date puts Ana (5 March) before Bruno (6 March), while
        // receipt number puts Bruno's 1 before Ana's 2. For the period, payment date puts Bruno
        // before ALUGUEL MAR, while rental number puts rental 1's ALUGUEL MAR first.
        for (const char *sql : {
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (1, 'DONO')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (2, 'OUTRO DONO')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (11, 'ANA LOCATARIA')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (12, 'BRUNO INQUILINO')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (13, 'CARLA SEMPAGAR')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO) values (1, 'RUA A, 10', 1)",
                 // Rental 1 is special and in two groups (its rows must not repeat).
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_ATIVA) values (1, 1, 11, 'S')",
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_ATIVA) values (2, 1, 12, 'N')",
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_ATIVA) values (3, 1, 13, 'N')",
                 "insert into GRUPLOC (GO_CODIGO, GO_DESCRICAO) values (1, 'G1')",
                 "insert into GRUPLOC (GO_CODIGO, GO_DESCRICAO) values (2, 'G2')",
                 "insert into LOCACOESGRUPOS (LG_LOCACAO, LG_GRUPO) values (1, 1)",
                 "insert into LOCACOESGRUPOS (LG_LOCACAO, LG_GRUPO) values (1, 2)",
                 // What the tenants paid for their rent: rental 3 nothing in 02/25.
                 "insert into RECIBLOC (RL_CODIGO, RL_LOCACAO, RL_MESREF) values (1, 1, '02/25')",
                 "insert into RECIBLOC (RL_CODIGO, RL_LOCACAO, RL_MESREF) values (2, 2, '02/25')",
                 "insert into RECIBLOC (RL_CODIGO, RL_LOCACAO, RL_MESREF) values (3, 1, '03/25')",
                 "insert into RECIBLOC (RL_CODIGO, RL_LOCACAO, RL_MESREF) values (4, 3, '02/25')",
                 "insert into DRELOC (DRL_RECIBO, DRL_ITEM, DRL_LOCACAO, DRL_MESREF, DRL_TIPO, DRL_VALOR, DRL_VALORPAGO) "
                 "values (1, 1, 1, '02/25', 'A', 1000, 1050)",
                 "insert into DRELOC (DRL_RECIBO, DRL_ITEM, DRL_LOCACAO, DRL_MESREF, DRL_TIPO, DRL_VALOR, DRL_VALORPAGO) "
                 "values (2, 1, 2, '02/25', 'A', 500, 500)",
                 "insert into DRELOC (DRL_RECIBO, DRL_ITEM, DRL_LOCACAO, DRL_MESREF, DRL_TIPO, DRL_VALOR, DRL_VALORPAGO) "
                 "values (3, 1, 1, '03/25', 'A', 1000, 1000)",
                 "insert into DRELOC (DRL_RECIBO, DRL_ITEM, DRL_LOCACAO, DRL_MESREF, DRL_TIPO, DRL_VALOR, DRL_VALORPAGO) "
                 "values (4, 1, 3, '02/25', 'A', 800, 0)",
                 // Owner receipts: Bruno's is number 1 though paid after Ana's number 2.
                 "insert into RECIBPRO (RP_CODIGO, RP_LOCACAO, RP_IMOVEL, RP_PROPIETARIO, RP_DATAPGTO) values (1, 2, 1, 1, '2025-03-06')",
                 "insert into RECIBPRO (RP_CODIGO, RP_LOCACAO, RP_IMOVEL, RP_PROPIETARIO, RP_DATAPGTO) values (2, 1, 1, 1, '2025-03-05')",
                 "insert into RECIBPRO (RP_CODIGO, RP_LOCACAO, RP_IMOVEL, RP_PROPIETARIO, RP_DATAPGTO) values (3, 1, 1, 1, '2025-04-03')",
                 "insert into RECIBPRO (RP_CODIGO, RP_LOCACAO, RP_IMOVEL, RP_PROPIETARIO, RP_DATAPGTO) values (4, 3, 1, 1, '2025-03-07')",
             })
            m.executar(QString::fromUtf8(sql));
        // valor is the item's amount and pago what the owner got; the fee is the difference, 1000
        // - 900 = 100 for ALUGUEL FEV and 500 - 520 = -20 for ALUGUEL BRUNO. Three rows are there
        // to be left out: TAXA SEM DIMOB is type L with the flag N, ALUGUEL PAGO INTEIRO keeps no
        // fee (300 - 300), and ALUGUEL CARLA has a tenant who paid 0.
        const struct
        {
            int recibo, item, locacao, proprietario;
            // The dimob flag decides only for type L here: the type A rows carry N and are still
            // listed.
            const char *tipo, *dimob, *mes, *descricao;
            int valor, pago;
        } itens[] = {
            {2, 1, 1, 1, "A", "N", "02/25", "ALUGUEL FEV", 1000, 900},
            {2, 2, 1, 1, "L", "S", "02/25", "IPTU DIMOB", 200, 180},
            {2, 3, 1, 1, "L", "N", "02/25", "TAXA SEM DIMOB", 50, 40},
            {2, 4, 1, 2, "A", "N", "02/25", "ALUGUEL PAGO INTEIRO", 300, 300},
            {1, 1, 2, 1, "A", "N", "02/25", "ALUGUEL BRUNO", 500, 520},
            {3, 1, 1, 1, "A", "N", "03/25", "ALUGUEL MAR", 1000, 900},
            {4, 1, 3, 1, "A", "N", "02/25", "ALUGUEL CARLA", 800, 700},
        };
        for (const auto &i : itens) {
            SqlQuery q(m.db());
            // Values are bound by name, so texts and numbers need no quoting.
            q.setSql(QStringLiteral("insert into DREPRO (DRP_RECIBO, DRP_ITEM, DRP_LOCACAO, DRP_PROPRIETARIO, DRP_TIPO, DRP_LANCARDIMOB, "
                                    "DRP_MESREF, DRP_DESCRICAO, DRP_VALOR, DRP_VALORPAGO) values (:R, :I, :L, :P, :T, :D, :M, :X, :V, :G)"));
            // Same order as nomes below; the two arrays are paired by index.
            const QVariant valores[] = {i.recibo, i.item, i.locacao, i.proprietario, QString::fromLatin1(i.tipo), QString::fromLatin1(i.dimob),
                                        QString::fromLatin1(i.mes), QString::fromLatin1(i.descricao), i.valor, i.pago};
            const char *nomes[] = {"R", "I", "L", "P", "T", "D", "M", "X", "V", "G"};
            // 10 is the length of both arrays, so a new column means changing the statement, both
            // arrays and this bound.
            for (int k = 0; k < 10; ++k)
                q.setParam(QString::fromLatin1(nomes[k]), valores[k]);
            q.execSql();
        }
    }

    template<class F>
    QString imprimir(F &f)
    {
        // The list grows only when a run prints, so an unchanged size after the click means the
        // window refused, and the caller gets an empty string.
        const qsizetype antes = f.pdfs.size();
        QTest::mouseClick(f.BtnImprimir, Qt::LeftButton);
        if (f.pdfs.size() == antes)
            return {};
        return leitura::TextoPdf(f.pdfs.constLast()).simplified();
    }

    // m comes first because dmReport is built from m.dm. The clock stands at 15 April 2025, from
    // which the window derives its preset month and period.
    DataModuloTeste m;
    TDMReport dmReport{m.dm};
    RelogioTeste relogio{QDate(2025, 4, 15)};
    GravadorDialogos dialogos;
};

// Selects an option through a real click, so that whatever the window does on a choice, such as
// filling in preset dates, happens too. The id must belong to the group, as the button is used
// without a null check.
void escolher(QButtonGroup *grupo, int id)
{
    QAbstractButton *b = grupo->button(id);
    // The click lands near the left edge, halfway down: a radio button reacts only on its
    // indicator and label, and the centre of a stretched one may hold neither.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
}

} // namespace filtrotaxasrecebidas_teste
using namespace filtrotaxasrecebidas_teste;

TEST_F(FiltroTaxasRecebidasTest, ListsTheFeesKeptByMonthOrPeriodInTheChosenOrder)
{
    FiltroEmPdf<TFrm_FiltroTaxasRecebidas> f(nullptr, dmReport);
    f.show();
    // Read before the first run, as the reference for the check that closes each round.
    const QString base = dmReport.cds_dreprotaxa.dst().sql();
    // The period cases start on 6 March, the very day Bruno's receipt was paid, so the start date
    // counts as inside; ALUGUEL FEV, paid on the 5th, falls out. ALUGUEL CARLA was paid to the
    // owner on the 7th and still stays out, since her rent came in as 0.
    const struct
    {
        const char *caso;
        // modo is the button id in RGReferente, 0 month and 1 period; ordem the one in
        // RGOrdemTaxas, 0 payment date, 1 rental, 2 receipt.
        int modo, ordem;
        // The month may be typed without its slash: "0225" is reported as "Mês 02/25". fim is null
        // for a month, which has no end date.
        const char *inicio, *fim;
        QStringList emOrdem, ausentes;
        const char *descricao;
    } casos[] = {
        {"month by payment date; unpaid tenant month, full payment and entries off the declaration left out", 0, 0, "0225", nullptr,
         {"ALUGUEL FEV", "IPTU DIMOB", "ALUGUEL BRUNO"}, {"TAXA SEM DIMOB", "ALUGUEL PAGO INTEIRO", "ALUGUEL CARLA", "CARLA", "ALUGUEL MAR"},
         "Mês 02/25"},
        {"month by receipt", 0, 2, "02/25", nullptr, {"ALUGUEL BRUNO", "ALUGUEL FEV"}, {}, "Mês 02/25"},
        {"period by payment date, whatever the month", 1, 0, "06/03/2025", "30/04/2025", {"ALUGUEL BRUNO", "ALUGUEL MAR"},
         {"ALUGUEL FEV", "IPTU DIMOB", "ALUGUEL CARLA"}, "De 06/03/2025 até 30/04/2025"},
        {"period by rental", 1, 1, "06/03/2025", "30/04/2025", {"ALUGUEL MAR", "ALUGUEL BRUNO"}, {}, nullptr},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // The mode is chosen before the dates are typed, because choosing it fills the entries
        // with presets that would overwrite them.
        escolher(f.RGReferente, c.modo);
        escolher(f.RGOrdemTaxas, c.ordem);
        f.EdtInicio->setText(QString::fromLatin1(c.inicio));
        if (c.fim)
            f.EdtFim->setText(QString::fromLatin1(c.fim));
        const QString texto = imprimir(f);
        // Stops here when nothing printed, as the checks for absent texts would pass on an empty
        // string.
        ASSERT_FALSE(texto.isEmpty());
        // Starting at -1 lets a match at position 0 pass, while a missing text, for which indexOf
        // gives -1, still fails the first comparison.
        qsizetype antes = -1;
        for (const QString &linha : c.emOrdem) {
            const qsizetype onde = texto.indexOf(linha);
            EXPECT_GT(onde, antes) << linha.toStdString() << " out of order in: " << texto.toStdString();
            antes = onde;
        }
        for (const QString &a : c.ausentes)
            EXPECT_FALSE(texto.contains(a)) << a.toStdString();
        if (c.descricao) {
            EXPECT_TRUE(texto.contains(QString::fromUtf8(c.descricao))) << texto.toStdString();
        }
        // A narrowing or an order left in the statement would carry over into the next run.
        EXPECT_EQ(dmReport.cds_dreprotaxa.dst().sql(), base) << "the statement back to its base text";
    }
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
}

TEST_F(FiltroTaxasRecebidasTest, TotalsSplitSpecialAndNotSpecialWithANegativeFee)
{
    FiltroEmPdf<TFrm_FiltroTaxasRecebidas> f(nullptr, dmReport);
    f.show();
    // No mode is chosen here: the window opens on the month, so a month is what the entry takes.
    f.EdtInicio->setText(QStringLiteral("02/25"));
    // Each line's four sums are the item amount, the tenant's payment, the fee, and the payment
    // less what the owner got. For all items: 1000 + 200 + 500 = 1700, 1050 + 1050 + 500 = 2600,
    // 100 + 20 - 20 = 100, 150 + 870 - 20 = 1000.
    const QString texto = imprimir(f);
    // Rental 1 (special): 1000/1050/100/150 and 200/1050/20/870; rental 2:
    // 500 paid 520 to the owner, a fee of -20,00.
    for (const char *linha : {"Totais: 1.700,00 2.600,00 100,00 1.000,00", "Totais Especial: 1.200,00 2.100,00 120,00 1.020,00",
                              "Totais Não Especial: 500,00 500,00 -20,00 -20,00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(linha))) << linha << " in: " << texto.toStdString();

    // "&Visualizar" previews; the next "&Imprimir" prints.
    QTest::mouseClick(f.BtnVisualizar, Qt::LeftButton);
    imprimir(f);
    // The run for the totals, the preview and the print after it: the preview choice does not
    // stick.
    EXPECT_EQ(f.previas, (QList<bool>{false, true, false}));

    // The base's filter narrows the statement through its aliases.
    f.AplicarFiltro(QStringLiteral("LO.LO_CODIGO = 2"), QStringLiteral("Locação igual a 2"));
    // The month 02/25 still applies, so only rental 2's item of that month is left.
    const QString filtrado = imprimir(f);
    EXPECT_TRUE(filtrado.contains(QStringLiteral("ALUGUEL BRUNO")));
    EXPECT_FALSE(filtrado.contains(QStringLiteral("ALUGUEL FEV")));
    capturar(f, "filtro-taxas-recebidas");
    // Without the variable no copy is kept; with it, the first and unfiltered PDF goes to that
    // folder.
    const QString pasta = qEnvironmentVariable("VELQ_CAPTURAS");
    if (!pasta.isEmpty())
        QFile::copy(f.pdfs.at(0), pasta + QStringLiteral("/taxas-recebidas.pdf"));
}

TEST_F(FiltroTaxasRecebidasTest, PresetsAndRunsThatPrintNothing)
{
    FiltroEmPdf<TFrm_FiltroTaxasRecebidas> f(nullptr, dmReport);
    f.show();
    EXPECT_EQ(f.EdtInicio->text(), QStringLiteral("03/25")) << "the month before today's";
    // isVisible() is false for anything in a window not yet shown, so this says something only
    // after show().
    EXPECT_FALSE(f.EdtFim->isVisible());
    // Switching to the period replaces the month with the first day of the current month up to
    // today, 1 to 15 April.
    escolher(f.RGReferente, 1);
    EXPECT_EQ(f.EdtInicio->text(), QStringLiteral("01/04/2025"));
    EXPECT_EQ(f.EdtFim->text(), QStringLiteral("15/04/2025"));
    EXPECT_TRUE(f.EdtFim->isVisible());

    // The second case names two valid dates whose range would hold receipts if read the other way
    // round; it must be refused like an empty month and not be swapped.
    const struct
    {
        const char *caso;
        int modo;
        const char *inicio, *fim, *mensagem;
    } casos[] = {
        {"a month without owner receipts", 0, "01/25", nullptr,
         "Os critérios não resultam em um relatório válido ou a tabela está vazia.\n"
         "Verifique se foi feita a quitação dos proprietários para o período solicitado."},
        {"start after end", 1, "30/04/2025", "01/03/2025",
         "Os critérios não resultam em um relatório válido ou a tabela está vazia.\n"
         "Verifique se foi feita a quitação dos proprietários para o período solicitado."},
        {"a date that is no date", 1, "31/02/2025", "30/04/2025", "Data inválida, proceda a correção."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        escolher(f.RGReferente, c.modo);
        f.EdtInicio->setText(QString::fromLatin1(c.inicio));
        if (c.fim)
            f.EdtFim->setText(QString::fromLatin1(c.fim));
        // Queued first, since the message appears during the click inside imprimir.
        dialogos.responder(Dialogos::Ok);
        EXPECT_EQ(imprimir(f), QString());
        EXPECT_EQ(dialogos.ultimo().texto, QString::fromUtf8(c.mensagem));
        EXPECT_TRUE(f.isVisible());
        // A refused run must not leave the window in preview mode.
        EXPECT_FALSE(f.PreVisualizar);
    }
    EXPECT_TRUE(f.pdfs.isEmpty());
}

TEST_F(FiltroTaxasRecebidasTest, TheMenuActionOpensTheFilter)
{
    JanelaAcoesTeste principal(JanelaAcoesTeste::NenhumaJanela);
    // Registration takes a function that returns the data module; the pointer stays valid because
    // the fixture outlives principal.
    RegistrarJanelasLivros(principal.registro(), [this] { return &m.dm; });
    QAction *acao = principal.acao(QStringLiteral("Rel_TaxasRecebidas"));
    // ASSERT, because the pointer is used in the lines that follow.
    ASSERT_TRUE(acao);
    EXPECT_TRUE(acao->isEnabled());
    QString titulo;
    // Set up before the trigger, which does not return while the modal window is open; the
    // callback notes the title and closes the window from inside. If the window never opened,
    // titulo would stay empty and the last check would fail.
    EsperaModal<TFrm_FiltroTaxasRecebidas> fechar([&titulo](TFrm_FiltroTaxasRecebidas &f) {
        titulo = f.windowTitle();
        f.BtnFechar->click();
    });
    acao->trigger();
    EXPECT_EQ(titulo, QStringLiteral("Taxas Recebidas - Relatório"));
}
