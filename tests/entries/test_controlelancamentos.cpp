/*
 * Checks the month's listing of tenant and owner entries, the totals by linked party and the
 * filter window that prints both. The fixture fills the tables once per test; the first test
 * collects rows from them and compares values and order. The second builds rows by hand, so the
 * totals are checked apart from the queries. The last drives the window by clicks and direct calls
 * to its exit handlers, then reads the text of the PDFs it made, whose totals come from the same
 * seeded rows.
 */
#include "DataModuloTeste.h"
#include "EsperaModal.h"
#include "FiltroEmPdf.h"
#include "GravadorDialogos.h"
#include "LeituraArquivos.h"
#include "RelogioTeste.h"
#include "common/data/UDMSearch.h"
#include "common/forms/UCon_Pai.h"
#include "entries/ControleLancamentos.h"
#include "entries/UFiltroLancamentoFinanceiro.h"
#include "platform/ui/DbGrid.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace controlelancamentos_teste {

// A missing value prints as "-", which keeps it apart from a zero, printed as 0,00.
QString texto(const std::optional<Currency> &v)
{
    return v ? v->toBr() : QStringLiteral("-");
}

// Rental 5 of property 1 (owner DONO, tenant INQUILINO), property 2 of DONO
// without rental; entry groups 3 and 4.
class ControleLancamentosTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The clients, properties, rental and groups go in before the entries that refer to them.
        // Entry 3 has LP_TAXAADMSO 'S' and is expected in none of the lists below. The two
        // programmed entries run for 3 instalments from 03/24, which covers 03/24 to 05/24; entry
        // 4 hangs on property 2 alone and entry 6 on rental 5 alone.
        for (const char *sql : {
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (10, 'DONO')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (20, 'INQUILINO')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO) values (1, 'RUA A', 10)",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO) values (2, 'RUA B', 10)",
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA) values (5, 1, 20, 'N')",
                 "insert into GRUPLANC (GL_CODIGO, GL_DESCRICAO) values (3, 'AGUA')",
                 "insert into GRUPLANC (GL_CODIGO, GL_DESCRICAO) values (4, 'IPTU')",
                 "insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_DESCRICAO, LL_VALOR, LL_VENCIMENTO, LL_MESREF, LL_DEBCRED, LL_GRUPO, "
                 "LL_REPASSARPARA, LL_TAXAADMPORCENTAGEM) values (1, 5, 'AGUA', 300, '2024-04-10', '04/24', 'D', 3, 'PROPRIETARIO', 10)",
                 "insert into LANCPRO (LP_CODIGO, LP_LOCACAO, LP_DESCRICAO, LP_VALOR, LP_VENCIMENTO, LP_MESREF, LP_DEBCRED, "
                 "LP_REPASSARPARA, LP_TAXAADMPORCENTAGEM, LP_TAXAADMSO) values (2, 5, 'ALUGUEL EXTRA', 1000, '2024-04-15', '04/24', 'C', "
                 "'PROPRIETARIO', 10, 'N')",
                 "insert into LANCPRO (LP_CODIGO, LP_LOCACAO, LP_DESCRICAO, LP_VALOR, LP_VENCIMENTO, LP_MESREF, LP_DEBCRED, "
                 "LP_REPASSARPARA, LP_TAXAADMPORCENTAGEM, LP_TAXAADMSO) values (3, 5, 'SO TAXA', 1000, '2024-04-15', '04/24', 'C', "
                 "'IMOBILIARIA', 10, 'S')",
                 "insert into LANCPRG (LLP_CODIGO, LLP_IMOVEL, LLP_LOCPROP, LLP_REPASSAR, LLP_DESCRICAO, LLP_MESANOINI, LLP_QUANTPARC, "
                 "LLP_VALOR, LLP_DEBCRED, LLP_VENCIMENTO, LLP_REPASSARPARA, LLP_GRUPO) values (4, 2, 'P', 'N', 'REFORMA', '03/24', 3, 200, "
                 "'D', '2024-03-20', 'IMOBILIARIA', 4)",
                 "insert into LANCPRG (LLP_CODIGO, LLP_LOCACAO, LLP_LOCPROP, LLP_REPASSAR, LLP_DESCRICAO, LLP_MESANOINI, LLP_QUANTPARC, "
                 "LLP_VALOR, LLP_DEBCRED, LLP_VENCIMENTO, LLP_REPASSARPARA, LLP_GRUPO) values (6, 5, 'L', 'N', 'CONDOMINIO', '03/24', 3, "
                 "200, 'D', '2024-03-05', 'IMOBILIARIA', 4)",
                 // Already in a tenant receipt: still listed.
                 "insert into RECIBLOC (RL_CODIGO) values (1)",
                 "insert into DRELOC (DRL_RECIBO, DRL_ITEM, DRL_LANCPRG, DRL_MESREF) values (1, 1, 6, '04/24')",
             })
            m.executar(QString::fromLatin1(sql));
    }

    // Joins ten fields of each row with a bar and keeps the collector's order, so a comparison
    // also fixes the sorting: the tenant side, then the owner side.
    QStringList coletar(const FiltroControleLancamentos &f)
    {
        QStringList r;
        for (const LinhaControle &l : ColetarControleLancamentos(m.db(), f))
            r << QStringList{l.lancamentoPara, l.descricao, l.cliente, l.grupo, l.locacaoImovel, l.vencimento.toString(QStringLiteral("dd/MM/yy")),
                             texto(l.credito), texto(l.debito), texto(l.total), texto(l.taxa)}
                     .join(u'|');
        return r;
    }

    DataModuloTeste m;
};

TEST_F(ControleLancamentosTest, CollectsSignedValuesPerSideAndTheMonthsInstalmentsWithoutReceiptTest)
{
    FiltroControleLancamentos f;
    f.mesRef = QStringLiteral("04/24");
    // Signs follow the side. A tenant debit is positive and its 10% fee, 30,00 of 300,00, is shown
    // without lowering the total. An owner credit of 1.000,00 loses its fee of 100,00 and totals
    // 900,00, while an owner debit is negative. Instalments take their due day into the month
    // asked for, so 05/03 becomes 05/04 and 20/03 becomes 20/04. CONDOMINIO is listed although a
    // receipt already holds its 04/24 instalment.
    EXPECT_EQ(coletar(f), (QStringList{"L|AGUA|INQUILINO|3|5|10/04/24|0,00|300,00|300,00|30,00",
                                       "L|CONDOMINIO|INQUILINO|4|5|05/04/24|0,00|200,00|200,00|0,00",
                                       "P|ALUGUEL EXTRA|DONO|-|5|15/04/24|1.000,00|0,00|900,00|100,00",
                                       "P|REFORMA|DONO|4|-|20/04/24|0,00|-200,00|-200,00|0,00"}));
    // June would be the fourth of 3 instalments, and the single entries belong to 04/24, so
    // nothing is left.
    f.mesRef = QStringLiteral("06/24");
    EXPECT_EQ(coletar(f), QStringList{});

    // The filter's values stand in the order month, side, group, property switch, code and link.
    // The switch decides how the code is read: true with 2 means property 2, false with 5 means
    // rental 5. An empty group, code or link puts no limit on that field. Property 1 yields AGUA
    // without CONDOMINIO, whose row names the rental but no property, and rental 5 leaves out
    // REFORMA, which has a property and no rental.
    const struct
    {
        const char *nome;
        FiltroControleLancamentos filtro;
        QStringList descricoes;
    } casos[] = {
        {"tenant side", {QStringLiteral("04/24"), FiltroControleLancamentos::Locatario, {}, false, {}, {}}, {"AGUA", "CONDOMINIO"}},
        {"owner side", {QStringLiteral("04/24"), FiltroControleLancamentos::Proprietario, {}, false, {}, {}}, {"ALUGUEL EXTRA", "REFORMA"}},
        {"group 4", {QStringLiteral("04/24"), FiltroControleLancamentos::Todos, 4, false, {}, {}}, {"CONDOMINIO", "REFORMA"}},
        {"linked to the owner", {QStringLiteral("04/24"), FiltroControleLancamentos::Todos, {}, false, {}, QStringLiteral("PROPRIETARIO")},
         {"AGUA", "ALUGUEL EXTRA"}},
        {"property 2", {QStringLiteral("04/24"), FiltroControleLancamentos::Proprietario, {}, true, 2, {}}, {"REFORMA"}},
        {"property 1 on the tenant side", {QStringLiteral("04/24"), FiltroControleLancamentos::Locatario, {}, true, 1, {}}, {"AGUA"}},
        {"rental 5", {QStringLiteral("04/24"), FiltroControleLancamentos::Todos, {}, false, 5, {}},
         {"AGUA", "CONDOMINIO", "ALUGUEL EXTRA"}},
    };
    for (const auto &c : casos) {
        QStringList descricoes;
        for (const LinhaControle &l : ColetarControleLancamentos(m.db(), c.filtro))
            descricoes << l.descricao;
        // The cases share this one check, so the name tells which of them failed.
        EXPECT_EQ(descricoes, c.descricoes) << c.nome;
    }
}

TEST_F(ControleLancamentosTest, LinkTotalsFollowTheirTableOfData)
{
    // Fills just the fields the sums need, with the amounts in the order credit, debit, total and
    // fee and the signs already set as the collector would give them.
    const auto linha = [](const char *lado, const char *vinculo, int credito, int debito, int total, int taxa) {
        LinhaControle l;
        l.lancamentoPara = QString::fromLatin1(lado);
        l.repassarPara = QString::fromLatin1(vinculo);
        l.credito = Currency::fromInt(credito);
        l.debito = Currency::fromInt(debito);
        l.total = Currency::fromInt(total);
        l.taxa = Currency::fromInt(taxa);
        return l;
    };
    // Each case names the total it looks at through a pointer to member, so one loop can check
    // four different fields.
    const struct
    {
        LinhaControle linha;
        Currency TotaisVinculados::*total;
        // On the tenant side the fee comes off for supplier and owner, 300 - 30 = 270, but not for
        // the agency, which keeps 300; the lower-case name shows that case does not matter. On the
        // owner side the total is already net: supplier and tenant get the fee back, 900 + 100 =
        // 1000, the agency stays at 900 and the owner is expected at 800.
        int esperado;
    } casos[] = {
        {linha("L", "FORNECEDOR", 0, 300, 300, 30), &TotaisVinculados::fornecedor, 270},
        {linha("L", "imobiliaria", 0, 300, 300, 30), &TotaisVinculados::imobiliaria, 300},
        {linha("L", "LOCATARIO", -50, 0, -50, 0), &TotaisVinculados::locatario, -50},
        {linha("L", "PROPRIETARIO", 0, 300, 300, 30), &TotaisVinculados::proprietario, 270},
        {linha("P", "FORNECEDOR", 1000, 0, 900, 100), &TotaisVinculados::fornecedor, 1000},
        {linha("P", "FORNECEDOR", 0, -200, -200, 0), &TotaisVinculados::fornecedor, -200},
        {linha("P", "IMOBILIARIA", 1000, 0, 900, 100), &TotaisVinculados::imobiliaria, 900},
        {linha("P", "LOCATARIO", 1000, 0, 900, 100), &TotaisVinculados::locatario, 1000},
        {linha("P", "PROPRIETARIO", 1000, 0, 900, 100), &TotaisVinculados::proprietario, 800},
    };
    for (const auto &c : casos) {
        // SomarVinculados adds to what it is given, so each case needs a fresh set of totals.
        TotaisVinculados t;
        SomarVinculados(t, c.linha);
        EXPECT_EQ(t.*c.total, Currency::fromInt(c.esperado)) << c.linha.lancamentoPara.toStdString() << c.linha.repassarPara.toStdString();
    }
    // Two rows into the same totals show the adding up. Credits and debits keep their signs in
    // separate sums, so the general total is a plain addition: 300 + (-50) = 250.
    TotaisVinculados t;
    SomarVinculados(t, linha("L", "IMOBILIARIA", 0, 300, 300, 30));
    SomarVinculados(t, linha("L", "IMOBILIARIA", -50, 0, -50, 0));
    EXPECT_EQ(t.debito, Currency::fromInt(300));
    EXPECT_EQ(t.credito, Currency::fromInt(-50));
    EXPECT_EQ(t.geral, Currency::fromInt(250));
    EXPECT_EQ(t.taxa, Currency::fromInt(30));
}

TEST_F(ControleLancamentosTest, TheFilterChecksItsInputAndPreviewsTheGroupedReport)
{
    // The window proposes the current month, so the clock must be set before it is built to get
    // 04/24.
    RelogioTeste relogio(QDate(2024, 4, 2));
    TDMSearch busca(m.dm);
    GravadorDialogos dialogos;
    FiltroEmPdf<TFrm_FiltroLancamentoFinanceiro> filtro(m.dm);
    filtro.show();
    EXPECT_EQ(filtro.EdtMes->text(), "04/24");

    // The three checks.
    filtro.EdtMes->setText(QStringLiteral("4/24"));
    // The message box is answered from a prepared reply, which has to be in place before the click
    // that opens the box.
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(filtro.BtnVisualizar, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, "Atenção, 4/24 não é um mês de referência válido. Informe um mês válido e tente novamente!");
    EXPECT_EQ(dialogos.ultimo().titulo, "Atenção!");
    // The button refuses 4/24 as typed, while leaving the field pads it to 04/24. setText moves no
    // focus, so the exit handler is called directly.
    filtro.EdtMesExit();
    EXPECT_EQ(filtro.EdtMes->text(), "04/24");
    // Unticking "all rentals" opens the code field and makes a code compulsory. It is still empty,
    // which is why the message has two spaces where the code would stand.
    filtro.cbTodasLocacoes->click();
    EXPECT_TRUE(filtro.edtLocacao->isEnabled());
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(filtro.BtnVisualizar, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto,
              "Atenção,  não é um código de locação válido. Informe um código de locação válido e tente novamente!");
    // Rental 9 does not exist, and this is found on leaving the field, before any preview is asked
    // for. Rental 5 passes and is padded to four digits.
    filtro.edtLocacao->setText(QStringLiteral("9"));
    dialogos.responder(Dialogos::Ok);
    filtro.edtLocacaoExit();
    EXPECT_EQ(dialogos.ultimo().texto, "Código de locação inválida. Por favor, informe um código válido.");
    filtro.edtLocacao->setText(QStringLiteral("5"));
    filtro.edtLocacaoExit();
    EXPECT_EQ(filtro.edtLocacao->text(), "0005");
    {
        // The search window is modal and the click does not return until it closes, so the steps
        // to run inside it are handed over first. Return on the grid picks the current row, here
        // the only rental. The braces end the helper before the next one is made.
        EsperaModal<TFrm_Con_Pai> consulta([](TFrm_Con_Pai &c) {
            EXPECT_EQ(c.windowTitle(), "LOCAÇÕES - Consulta");
            c.BtnExecutaPesquisaClick();
            QTest::keyClick(c.DBGridLista, Qt::Key_Return);
        });
        QTest::mouseClick(filtro.btnLocacaoConsulta, Qt::LeftButton);
        EXPECT_TRUE(consulta.executou());
    }
    // A code picked from the search arrives as it is, 5, unlike the typed one, which became 0005.
    EXPECT_EQ(filtro.edtLocacao->text(), "5");
    EXPECT_EQ(filtro.edtLocacaoEndereco->text(), "RUA A");
    // Unticking "all entries" asks for a group in the same way, and the preview is refused until
    // one is chosen.
    filtro.cbTodosLancamentos->click();
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(filtro.BtnVisualizar, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, "Atenção, informe um grupo válido para a geração do relatório!");
    {
        EsperaModal<TFrm_Con_Pai> consulta([](TFrm_Con_Pai &c) {
            c.BtnExecutaPesquisaClick();
            QTest::keyClick(c.DBGridLista, Qt::Key_Return);
        });
        QTest::mouseClick(filtro.BtnGrupo, Qt::LeftButton);
    }
    // Return takes the first listed group, 3 and not 4, and this field does pad the picked code.
    // Ticking the box again empties it, so no group limits the reports below.
    EXPECT_EQ(filtro.EdtCodGrupo->text(), "0003");
    filtro.cbTodosLancamentos->click();
    EXPECT_TRUE(filtro.EdtCodGrupo->text().isEmpty());

    // "Imóvel" takes the owner side and clears the code.
    filtro.rgLancPara.at(0)->click();
    EXPECT_TRUE(filtro.RGTipo.at(2)->isChecked());
    EXPECT_TRUE(filtro.cbTodasLocacoes->isChecked());
    EXPECT_TRUE(filtro.edtLocacao->text().isEmpty());
    filtro.rgLancPara.at(1)->click();
    EXPECT_TRUE(filtro.RGTipo.at(0)->isChecked());

    QTest::mouseClick(filtro.BtnVisualizar, Qt::LeftButton);
    ASSERT_EQ(filtro.pdfs.size(), 1);
    const QString todos = leitura::TextoPdf(filtro.pdfs.at(0));
    // The totals follow from the seed: tenant 300 + 200 = 500,00 and owner 900 - 200 = 700,00. The
    // page text stops at the slash, leaving the number of pages open.
    for (const char *esperado : {"LANÇAMENTOS A RECEBER - LOCATÁRIO E PROPRIETÁRIO", "Ordenado por Nome", "Dados Locatário",
                                 "Crédito: Valor negativo", "Dados Proprietário", "Débito: Valor negativo", "Lanç Para", "Vinculado com",
                                 "Valor a Receber", "Resumo Locatário", "Resumo Proprietário", "TOTAIS VINCULADOS",
                                 "Descontando a taxa de adm", "Total Geral Locatário:", "Total Geral Proprietário:", "500,00", "700,00",
                                 "Total de registros:", "Página: 1/"})
        EXPECT_TRUE(todos.contains(QString::fromUtf8(esperado))) << esperado;

    // Each preview adds another PDF to the list, so the tenant report is the second one, at index
    // 1.
    filtro.RGTipo.at(1)->click();
    QTest::mouseClick(filtro.BtnVisualizar, Qt::LeftButton);
    ASSERT_EQ(filtro.pdfs.size(), 2);
    const QString locatario = leitura::TextoPdf(filtro.pdfs.at(1));
    // This title is also the beginning of the two-sided title, so the absence of the owner's
    // sections is what tells the tenant report apart.
    EXPECT_TRUE(locatario.contains(QStringLiteral("LANÇAMENTOS A RECEBER - LOCATÁRIO")));
    EXPECT_FALSE(locatario.contains(QStringLiteral("Resumo Proprietário")));
    EXPECT_FALSE(locatario.contains(QStringLiteral("Dados Proprietário")));
}

} // namespace controlelancamentos_teste
