/*
 * Checks the monthly map of entries, from the rows in the database to the finished report.
 * ColetarMapaLancamentos gathers the posted entries of a month and the schedule instalments that
 * fall in it, for tenants or for owners. ValoresDaLinhaMapa puts a line's value on the pay or the
 * receive side and works out the fee. The last test drives the filter form, whose month, group and
 * side decide what goes into a PDF. The fixture's rows serve the collecting test and the form test
 * alike, so a row added to SetUp can change expected lists and totals in both.
 */
#include "DataModuloTeste.h"
#include "EsperaModal.h"
#include "FiltroEmPdf.h"
#include "GravadorDialogos.h"
#include "LeituraArquivos.h"
#include "RelogioTeste.h"
#include "common/data/UDMSearch.h"
#include "common/forms/UCon_Pai.h"
#include "platform/ui/DbGrid.h"
#include "entries/MapaLancamentos.h"
#include "entries/UFiltroLancamentos.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace mapalancamentos_teste {

// Rental 5 of property 1: owner DONO (60 %), co-owner SOCIO (40 %), tenant
// INQUILINO; entry groups 3 and 4.
class MapaLancamentosTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Several rows differ in one decisive point. Schedules 10 and 11 both run for three months
        // from 03/24, but 11 is already in a receipt for 04/24. Entry 2 has link 0 where entry 3
        // has link 7. On the owners' side, schedule 12 is for all owners, 13 for client 11 alone,
        // and 14 is already on an owner receipt.
        for (const char *sql : {
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (10, 'DONO')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (11, 'SOCIO')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (20, 'INQUILINO')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO) values (1, 'RUA A', 10)",
                 "insert into IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE, IP_PERCENTUAL) values (1, 11, 40)",
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA) values (5, 1, 20, 'N')",
                 "insert into GRUPLANC (GL_CODIGO, GL_DESCRICAO) values (3, 'AGUA')",
                 "insert into GRUPLANC (GL_CODIGO, GL_DESCRICAO) values (4, 'IPTU')",
                 // Tenant entries of 04/24: a debit, a credit whose link 0 is no link, one passed on.
                 "insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_TIPO, LL_DESCRICAO, LL_VALOR, LL_VENCIMENTO, LL_MESREF, LL_DEBCRED, LL_GRUPO) "
                 "values (1, 5, 'L', 'AGUA', 150, '2024-04-10', '04/24', 'D', 3)",
                 "insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_TIPO, LL_DESCRICAO, LL_VALOR, LL_VENCIMENTO, LL_MESREF, LL_DEBCRED, "
                 "LL_CODLANCREPASSE) values (2, 5, 'L', 'DESCONTO', 20, '2024-04-10', '04/24', 'C', 0)",
                 "insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_TIPO, LL_DESCRICAO, LL_VALOR, LL_VENCIMENTO, LL_MESREF, LL_DEBCRED, "
                 "LL_CODLANCREPASSE) values (3, 5, 'L', 'REPASSADO', 30, '2024-04-10', '04/24', 'D', 7)",
                 // Tenant schedules from 03/24, three numbered instalments; the second one already in a receipt for 04/24.
                 "insert into LANCPRG (LLP_CODIGO, LLP_LOCACAO, LLP_LOCPROP, LLP_REPASSAR, LLP_DESCRICAO, LLP_MESANOINI, LLP_QUANTPARC, "
                 "LLP_VALOR, LLP_DEBCRED, LLP_VENCIMENTO, LLP_CONTRPARC, LLP_GRUPO) values (10, 5, 'L', 'N', 'IPTU', '03/24', 3, 90, 'D', "
                 "'2024-04-10', 'S', 4)",
                 "insert into LANCPRG (LLP_CODIGO, LLP_LOCACAO, LLP_LOCPROP, LLP_REPASSAR, LLP_DESCRICAO, LLP_MESANOINI, LLP_QUANTPARC, "
                 "LLP_VALOR, LLP_DEBCRED, LLP_VENCIMENTO) values (11, 5, 'L', 'N', 'CONDOMINIO', '03/24', 3, 60, 'D', '2024-03-05')",
                 "insert into RECIBLOC (RL_CODIGO) values (1)",
                 "insert into DRELOC (DRL_RECIBO, DRL_ITEM, DRL_LANCPRG, DRL_MESREF) values (1, 1, 11, '04/24')",
                 // Owner side: a credit with a 10 % fee, a schedule for all owners, one for the co-owner, one already paid out.
                 "insert into LANCPRO (LP_CODIGO, LP_LOCACAO, LP_TIPO, LP_DESCRICAO, LP_VALOR, LP_VENCIMENTO, LP_MESREF, LP_DEBCRED, "
                 "LP_TAXAADMPORCENTAGEM) values (20, 5, 'L', 'ALUGUEL EXTRA', 1000, '2024-04-15', '04/24', 'C', 10)",
                 "insert into LANCPRG (LLP_CODIGO, LLP_LOCACAO, LLP_LOCPROP, LLP_REPASSAR, LLP_DESCRICAO, LLP_MESANOINI, LLP_QUANTPARC, "
                 "LLP_VALOR, LLP_DEBCRED, LLP_VENCIMENTO, LLP_TODOSPROPRIETARIOS) values (12, 5, 'P', 'N', 'REFORMA', '04/24', 1, 200, "
                 "'D', '2024-04-20', 'S')",
                 "insert into LANCPRG (LLP_CODIGO, LLP_LOCACAO, LLP_LOCPROP, LLP_REPASSAR, LLP_DESCRICAO, LLP_MESANOINI, LLP_QUANTPARC, "
                 "LLP_VALOR, LLP_DEBCRED, LLP_VENCIMENTO, LLP_PARTICIPANTE) values (13, 5, 'P', 'N', 'SEGURO', '01/24', 12, 15, 'D', "
                 "'2024-01-20', 11)",
                 "insert into LANCPRG (LLP_CODIGO, LLP_LOCACAO, LLP_LOCPROP, LLP_REPASSAR, LLP_DESCRICAO, LLP_MESANOINI, LLP_QUANTPARC, "
                 "LLP_VALOR, LLP_DEBCRED, LLP_VENCIMENTO) values (14, 5, 'P', 'N', 'PAGO', '04/24', 1, 50, 'D', '2024-04-20')",
                 "insert into RECIBPRO (RP_CODIGO) values (1)",
                 "insert into DREPRO (DRP_RECIBO, DRP_ITEM, DRP_LANCPRG, DRP_MESREF, DRP_PROPRIETARIO, DRP_LOCACAO) "
                 "values (1, 1, 14, '04/24', 10, 5)",
             })
            m.executar(QString::fromLatin1(sql));
    }

    // Each line as "person|kind|description|value|due date|D/C".
    QStringList coletar(const QString &mes, bool proprietarios, std::optional<int> grupo = {}, bool semRepasse = false)
    {
        QStringList r;
        // The filter is made of month, side, group and the switch that leaves out passed-on
        // entries; without a group the lines are not restricted by it. Joining the fields lets a
        // mismatch show up as one readable line.
        for (const LinhaMapaLancamentos &l : ColetarMapaLancamentos(m.db(), {mes, proprietarios, grupo, semRepasse}))
            r << QStringList{l.cliente, l.programado, l.descricao, l.valor.toBr(), l.vencimento.toString(QStringLiteral("dd/MM/yy")),
                             l.debCred}
                     .join(u'|');
        return r;
    }

    DataModuloTeste m;
};

TEST_F(MapaLancamentosTest, CollectsTheMonthsEntriesAndInstalmentsPerSide)
{
    // Schedule 10 began in 03/24, so 04/24 is its second instalment: the description gains 2/3 and
    // the first due date, 10/04, moves on a month to 10/05. Schedule 11 is absent because the
    // receipt already holds its instalment for 04/24.
    EXPECT_EQ(coletar(QStringLiteral("04/24"), false),
              (QStringList{"INQUILINO|Lançado|AGUA|150,00|10/04/24|D", "INQUILINO|Lançado|DESCONTO|20,00|10/04/24|C",
                           "INQUILINO|Lançado|REPASSADO|30,00|10/04/24|D", "INQUILINO|Programado|IPTU - Parcela 2/3|90,00|10/05/24|D"}));
    // Leaving out passed-on entries drops entry 3 with its link 7 and keeps entry 2, whose link 0
    // counts as none.
    EXPECT_EQ(coletar(QStringLiteral("04/24"), false, {}, true),
              (QStringList{"INQUILINO|Lançado|AGUA|150,00|10/04/24|D", "INQUILINO|Lançado|DESCONTO|20,00|10/04/24|C",
                           "INQUILINO|Programado|IPTU - Parcela 2/3|90,00|10/05/24|D"}));
    // On the tenants' side group 4 belongs to schedule 10 alone; the posted entries have group 3
    // or no group.
    EXPECT_EQ(coletar(QStringLiteral("04/24"), false, 4), QStringList{"INQUILINO|Programado|IPTU - Parcela 2/3|90,00|10/05/24|D"});
    // Three instalments from 03/24 end in 05/24, so the following month has none left.
    EXPECT_EQ(coletar(QStringLiteral("06/24"), false), QStringList{});

    // REFORMA, 200 for all owners, is split by share into 60 % = 120 and 40 % = 80, with the
    // percentage added to the description. SEGURO belongs to the co-owner and keeps its full 15;
    // its 12 instalments from 01/24 make 12/24, checked below, the last month. PAGO is missing
    // because its 04/24 instalment is already on an owner receipt.
    EXPECT_EQ(coletar(QStringLiteral("04/24"), true),
              (QStringList{"DONO|Lançado|ALUGUEL EXTRA|1.000,00|15/04/24|C", "DONO|Programado|REFORMA (60%)|120,00|20/04/24|D",
                           "SOCIO|Programado|REFORMA (40%)|80,00|20/04/24|D", "SOCIO|Programado|SEGURO|15,00|20/04/24|D"}));
    // The group restricts the owners' schedules too.
    EXPECT_EQ(coletar(QStringLiteral("04/24"), true, 4), QStringList{});
    // The co-owner's own schedule is listed in every month of its run.
    EXPECT_EQ(coletar(QStringLiteral("12/24"), true), QStringList{"SOCIO|Programado|SEGURO|15,00|20/12/24|D"});
}

TEST_F(MapaLancamentosTest, ValuesGoToPayOrReceiveByTheSideAndCarryTheFee)
{
    // For tenants a debit is to receive and a credit to pay; for owners it is the other way round.
    // With a fee, 500,00 at 10 % gives 50,00 and leaves 450,00. Without one the final value is
    // 0,00 and not the value itself, so a reader of valorFinal has to look at the fee first.
    const struct
    {
        bool proprietarios;
        const char *debCred;
        int valorCentavos;
        int taxaCentesimos; // percentage × 100
        bool aPagar;
        const char *taxa;
        const char *final;
    } casos[] = {
        {false, "D", 10000, 0, false, "0,00", "0,00"},
        {false, "C", 10000, 0, true, "0,00", "0,00"},
        {true, "D", 20000, 0, true, "0,00", "0,00"},
        {true, "C", 50000, 1000, false, "50,00", "450,00"},
        {true, "C", 10000, 1250, false, "12,50", "87,50"}, // a fee with decimals is kept whole
        {true, "D", 10000, 1000, true, "10,00", "90,00"},
    };
    for (const auto &c : casos) {
        LinhaMapaLancamentos l;
        l.debCred = QString::fromLatin1(c.debCred);
        l.valor = Currency::fromCents(c.valorCentavos);
        // fromUnits counts in ten-thousandths: 12,50 % is held in the table as 1250, and 1250 ×
        // 100 = 125000 units make 12,5. The cast widens the number before the multiplication.
        l.taxaAdm = Currency::fromUnits(int64_t(c.taxaCentesimos) * 100);
        const ValoresLinhaMapa v = ValoresDaLinhaMapa(l, c.proprietarios);
        SCOPED_TRACE(std::string(c.debCred) + " " + std::to_string(c.valorCentavos));
        EXPECT_EQ(v.aPagar, c.aPagar);
        // The value stays gross on both sides; the fee is taken off in valorFinal.
        EXPECT_EQ(v.valor, l.valor);
        EXPECT_EQ(v.taxa.toBr(), QString::fromLatin1(c.taxa));
        EXPECT_EQ(v.valorFinal.toBr(), QString::fromLatin1(c.final));
    }
}

TEST_F(MapaLancamentosTest, TheFilterPrintsTheOwnersMapWithItsFeeAndTotals)
{
    // The clock has to be set before the form is built, because the form proposes the current
    // month: 02/04/2024 gives 04/24.
    RelogioTeste relogio(QDate(2024, 4, 2));
    TDMSearch busca(m.dm);
    GravadorDialogos dialogos;
    // Keeps each report as a PDF in pdfs and, at the same index in previas, whether it was opened
    // as a preview.
    FiltroEmPdf<TFrm_FiltroLancamentos> filtro(m.dm);
    filtro.show();
    EXPECT_EQ(filtro.EdtMes->text(), "04/24");
    // The fee option is unavailable at the start; choosing the owners' side further down ticks it.
    EXPECT_FALSE(filtro.CbTaxaAdm->isEnabled());

    // A group code that does not exist is refused; a valid one is padded.
    dialogos.responder(Dialogos::Ok);
    filtro.EdtCodGrupo->setText(QStringLiteral("9"));
    // Setting the text does not leave the field, so the exit handler is called by hand. The
    // message it opens finds the answer prepared above.
    filtro.EdtCodGrupoExit();
    EXPECT_EQ(dialogos.ultimo().texto, "Código do grupo inválido. Por favor, informe um código válido.");
    EXPECT_EQ(dialogos.ultimo().titulo, "Erro (Código do grupo)");
    {
        // The click on BtnGrupo does not return until the modal search closes, so the steps to
        // take inside it are registered first. Return on the grid picks group 3, which comes back
        // as 0003 with the name AGUA.
        EsperaModal<TFrm_Con_Pai> consulta([](TFrm_Con_Pai &c) {
            EXPECT_EQ(c.windowTitle(), "GRUPOS DE LANÇAMENTO - Consulta");
            c.BtnExecutaPesquisaClick();
            QTest::keyClick(c.DBGridLista, Qt::Key_Return);
        });
        QTest::mouseClick(filtro.BtnGrupo, Qt::LeftButton);
        EXPECT_TRUE(consulta.executou());
    }
    EXPECT_EQ(filtro.EdtCodGrupo->text(), "0003");
    EXPECT_EQ(filtro.EdtGrupo->text(), "AGUA");

    // Nothing of group 3 in 06/24: no report.
    filtro.EdtMes->setText(QStringLiteral("6/24"));
    // Leaving the field normalises the month, so 6/24 becomes 06/24 before the report is asked
    // for.
    filtro.EdtMesExit();
    EXPECT_EQ(filtro.EdtMes->text(), "06/24");
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(filtro.BtnImprimir2, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, "Os critérios não resultam em um relatório válido ou a tabela está vazia.");
    EXPECT_TRUE(filtro.pdfs.isEmpty());

    // Group 3 has to go before the owners' map is requested: none of the owners' rows belongs to
    // it, so the report would be empty again.
    filtro.EdtCodGrupo->clear();
    filtro.EdtCodGrupoExit();
    EXPECT_TRUE(filtro.EdtGrupo->text().isEmpty());
    filtro.EdtMes->setText(QStringLiteral("04/24"));
    // A click, unlike setting the state silently, lets the form react as it does for a user, and
    // here it ticks the fee option as well.
    filtro.RGTipo.at(1)->click();
    EXPECT_TRUE(filtro.CbTaxaAdm->isChecked());
    QTest::mouseClick(filtro.BtnVisualizar2, Qt::LeftButton);
    // An ASSERT, because at(0) on an empty list would abort the whole run instead of failing this
    // test.
    ASSERT_EQ(filtro.pdfs.size(), 1);
    EXPECT_TRUE(filtro.previas.at(0));
    // The checks on this text ask whether a piece appears anywhere, so they say nothing about its
    // column or row.
    const QString texto = leitura::TextoPdf(filtro.pdfs.at(0));
    for (const char *esperado : {"Relatório de Lançamentos", "Lançamentos aos Proprietários - Mês/Ref: 04/24", "Proprietário", "Taxa Adm",
                                 "Valor tx Adm Desc", "Valor Final c/ Taxa", "A Pagar", "A Receber", "Programado", "Lançado",
                                 "REFORMA (60%)", "1.000,00", "10%", "100,00", "900,00", "Totais:", "Total de registros:",
                                 "Página: 1/1"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado;
    // To pay: 120 + 80 + 15; to receive: 1.000; fee 100; after the fee 900.
    EXPECT_TRUE(texto.contains(QStringLiteral("215,00")));

    // The tenants' map, by code, without fee columns, printed.
    filtro.RGTipo.at(0)->click();
    // Going back to the tenants' side takes the tick away again, which is why the second report
    // must not contain Taxa Adm.
    EXPECT_FALSE(filtro.CbTaxaAdm->isChecked());
    filtro.RGOrdem.at(0)->setChecked(true);
    filtro.CbSemRepasse->click();
    QTest::mouseClick(filtro.BtnImprimir2, Qt::LeftButton);
    ASSERT_EQ(filtro.pdfs.size(), 2);
    // The print button leaves the preview flag false, unlike the view button used for the first
    // report.
    EXPECT_FALSE(filtro.previas.at(1));
    const QString locatarios = leitura::TextoPdf(filtro.pdfs.at(1));
    EXPECT_TRUE(locatarios.contains(QStringLiteral("Lançamentos aos Locatários - Mês/Ref: 04/24")));
    EXPECT_TRUE(locatarios.contains(QStringLiteral("IPTU - Parcela 2/3")));
    // REPASSADO is entry 3 with link 7, which the CbSemRepasse tick removes, while the instalment
    // of schedule 10 stays.
    EXPECT_FALSE(locatarios.contains(QStringLiteral("REPASSADO")));
    EXPECT_FALSE(locatarios.contains(QStringLiteral("Taxa Adm")));
}

} // namespace mapalancamentos_teste
