// Titles assembled from the receipts sent to the bank, and their criticisms.
#include "CobrancaTeste.h"
#include "DataModuloTeste.h"
#include "GravadorDialogos.h"
#include "Reais.h"
#include "RelogioTeste.h"

#include "collection/MontagemTitulos.h"
#include "platform/data/MemDataSet.h"
#include "receipt_run/ReciboEmMemoria.h"
#include "receipts/URecibosLocacoes.h"

#include <gtest/gtest.h>

namespace montagemtitulos_teste {

// One receipt line as the tests write it: amounts are text with a decimal comma, which recibo
// converts with Reais, and a line without a due date carries a null one.
struct Item
{
    const char *tipo;
    const char *mes;
    const char *valor;
    const char *pago = nullptr; // the value when absent
    QDate vencimento = {};
};

// Holds everything one assembly needs, on a database of its own. Tests prepare the stored data
// first, call montar, then read the titles back through linhas or campo.
struct Montagem
{
    DataModuloTeste m;
    GravadorDialogos dialogos;
    // Today is 15/01/2025 for the due dates and for the age of stored titles.
    RelogioTeste relogio{QDate(2025, 1, 15)};
    ds::MemDataSet titulos, itens;
    // Built from m, titulos and itens, so it has to stay declared after all three.
    MontagemTitulos montagem{m.db(), titulos, itens};

    Montagem()
    {
        // Gives the two sets their fields, which must be there before the first montar.
        CriarTitulosTemp(titulos, itens);
        PrepararLocacoesCobranca(m);
    }

    // Static, so that the case tables can build receipts before any database is created.
    static ReciboParaTitulo recibo(int locacao, const char *mes, const QList<Item> &lista)
    {
        ReciboParaTitulo r;
        r.locacao = locacao;
        r.mesRef = QString::fromLatin1(mes);
        int n = 0;
        for (const Item &i : lista) {
            const Currency valor = Reais(i.valor), pago = i.pago ? Reais(i.pago) : valor;
            // The receipt's totals are the sums of its lines. Lines of 300, 50 and 400 with 250,
            // 50 and 420 paid give 750 and 720.
            r.valor += valor;
            r.valorPago += pago;
            // A braced list is evaluated from left to right, so the number is raised before the
            // description uses it: the first line is item 1 with the text ITEM 1.
            r.itens << QHash<QString, QVariant>{{QStringLiteral("DRL_ITEM"), ++n},
                                                {QStringLiteral("DRL_LOCACAO"), locacao},
                                                {QStringLiteral("DRL_TIPO"), QString::fromLatin1(i.tipo)},
                                                {QStringLiteral("DRL_DESCRICAO"), QStringLiteral("ITEM %1").arg(n)},
                                                {QStringLiteral("DRL_MESREF"), QString::fromLatin1(i.mes)},
                                                {QStringLiteral("DRL_VALOR"), QVariant::fromValue(valor)},
                                                {QStringLiteral("DRL_VALORPAGO"), QVariant::fromValue(pago)},
                                                {QStringLiteral("DRL_VENCIMENTO"), i.vencimento}};
        }
        return r;
    }

    void montar(const QList<ReciboParaTitulo> &recibos) { montagem.MontarTitulos(recibos); }

    // The titles in the order they were made, each as the fields asked
    // joined by "|" (money with two decimals).
    std::vector<std::string> linhas(const QStringList &campos)
    {
        std::vector<std::string> l;
        // Keys run from 1 without gaps, and the first one not found ends the loop. The search
        // moves the cursor of titulos.
        for (int chave = 1; titulos.locate(QStringLiteral("CHAVE"), chave); ++chave) {
            QStringList linha;
            for (const QString &c : campos)
                linha << texto(titulos.field(c));
            l.push_back(linha.join(u'|').toStdString());
        }
        return l;
    }
    static QString texto(const ds::Field &f)
    {
        // Money is written with a point and two decimals, as in 1000.00; other fields keep their
        // own text, so a date reads 10/02/2025.
        return f.def().type == ds::FieldType::Currency ? f.asCurrency().toSql() : f.asString();
    }
    // Reads the current title, so it depends on where montar or an earlier search left the cursor.
    std::string campo(const char *nome) const { return texto(titulos.field(QString::fromLatin1(nome))).toStdString(); }

    // Stores a title in the database, as one made earlier; it does not add to the titulos set in
    // memory.
    void titulo(int conta, const char *numero, const char *situacao, int locacao, const char *mes, const QDate &vencimento)
    {
        InserirTituloGravado(m, conta, numero, situacao, locacao, mes, vencimento);
    }
};

// The order of the fields in the expected lines of CasoValores.
const QStringList Valores = {QStringLiteral("RM_DOCUMENTONUMERO"), QStringLiteral("RM_MESREF"), QStringLiteral("RM_DOCUMENTOVALOR"),
                             QStringLiteral("RM_DOCUMENTODESCONTO"), QStringLiteral("RM_DATAVENCIMENTO")};

// Fills the receipts form with four receipts, of which two may become titles, then checks both the
// receipts read and that the form is left as it was found.
TEST(MontagemTitulos, ReceiptsAreReadFromTheFormByTenantLeavingOutSettledAndBlockedOnes)
{
    Montagem t;
    TFrm_RecibosLocacoes form(nullptr, t.m.db());
    FormularioRecibos::Modo modo;
    modo.modo = QStringLiteral("LOCATARIO");
    form.DefinirModo(modo);
    // Rental 1 is rented to tenant 23 and rental 3 to 21: tenant order puts 3 first.
    t.m.executar("update LOCACOES set LO_LOCATARIO = 44 - LO_LOCATARIO where LO_CODIGO in (1, 3)");
    QList<ReciboEmMemoria> lista;
    // Four rounds for three rentals: the fourth is a second receipt of rental 2, for February.
    for (int locacao : {1, 2, 3, 4}) {
        ReciboEmMemoria r;
        r.cabecalho.locacao = locacao == 4 ? 2 : locacao;
        // The tenants match the swap made in the database, 44 - 21 = 23 and 44 - 23 = 21.
        r.cabecalho.locatario = locacao == 1 ? 23 : locacao == 3 ? 21 : 22;
        r.cabecalho.mesRef = locacao == 4 ? QStringLiteral("02/25") : QStringLiteral("01/25");
        if (locacao == 2) {
            // Blocks rental 2's January receipt; its February one is left out for another reason,
            // being settled further down.
            r.cabecalho.bloqueioLoc = QStringLiteral("S");
            r.cabecalho.bloqueioLocMes = QStringLiteral("05/25");
        }
        for (int n = 1; n <= 2; ++n) {
            ItemRecibo i;
            i.item = n;
            i.locacao = r.cabecalho.locacao;
            i.proprietario = r.cabecalho.locatario;
            i.tipo = n == 1 ? QStringLiteral("A") : QStringLiteral("L");
            // The text has 51 characters and the number makes 52, two more than a title's item
            // keeps.
            i.descricao = QStringLiteral("DESCRICAO DE CINQUENTA E UM CARACTERES PARA CORTAR!") + QString::number(n);
            i.mesRef = r.cabecalho.mesRef;
            // Items of 100 and 200, which add up to the 300 set in the header below.
            i.valor = i.valorPago = Reais("100,00") * n;
            r.itens << i;
        }
        r.cabecalho.valor = r.cabecalho.valorPago = Reais("300,00");
        lista << r;
    }
    CarregarRecibos(lista, form.CdsRecLocTemp(), form.CdsDRecLocTemp());
    ds::MemDataSet &cab = form.CdsRecLocTemp();
    // Rental 2's February receipt is settled.
    ASSERT_TRUE(cab.locate(QStringLiteral("RL_MESREF"), QStringLiteral("02/25")));
    cab.edit();
    cab.field(QStringLiteral("QUITADO")).setAsString(QStringLiteral("S"));
    cab.post();
    // The cursor is parked on a receipt that will be left out, so finding it there again means it
    // was put back, not that the reading happened to end there.
    ASSERT_TRUE(cab.locate(QStringLiteral("RL_LOCACAO"), 2));
    form.AtualizarRecibo();
    // Kept to check that reading the items receipt by receipt does not leave another filter
    // behind.
    const QString filtro = form.CdsDRecLocTemp().filter();

    const QList<ReciboParaTitulo> recibos = RecibosParaTitulos(form);
    // Of the four, the blocked and the settled receipt of rental 2 are dropped.
    ASSERT_EQ(recibos.size(), 2);
    // Tenant 21 comes before tenant 23, so rental 3 is read before rental 1 although the form
    // itself is sorted by rental.
    EXPECT_EQ(recibos.at(0).locacao, 3);
    EXPECT_EQ(recibos.at(1).locacao, 1);
    EXPECT_EQ(recibos.at(0).itens.size(), 2) << "only that receipt's items";
    EXPECT_EQ(cab.field(QStringLiteral("RL_LOCACAO")).asInteger(), 2) << "the cursor is put back";
    // The tenant order was used for the reading alone; the form has its own index back.
    EXPECT_EQ(cab.indexFieldNames().toStdString(), "RL_LOCACAO");
    EXPECT_EQ(form.CdsDRecLocTemp().filter().toStdString(), filtro.toStdString());

    t.montar(recibos);
    EXPECT_EQ(t.linhas({QStringLiteral("RM_LOCACAO"), QStringLiteral("RM_DOCUMENTOVALOR")}),
              (std::vector<std::string>{"3|300.00", "1|300.00"}));
    // Titles are numbered in the order of the receipts, so key 2 is the title of rental 1.
    t.itens.setFilter(QStringLiteral("CHAVEREMESSA = 2"));
    t.itens.setFiltered(true);
    t.itens.first();
    EXPECT_EQ(t.itens.recordCount(), 2);
    // 52 characters cut to 50.
    EXPECT_EQ(t.itens.field(QStringLiteral("DRL_DESCRICAO")).asString().size(), 50);
    EXPECT_EQ(t.itens.field(QStringLiteral("DRL_LOCACAO")).asInteger(), 1);
    EXPECT_EQ(t.campo("CONTA"), "001-1234-5678");
    EXPECT_EQ(t.campo("RM_CONTACOBRANCA"), "0");
    EXPECT_EQ(t.campo("RL_VALORPAGO"), "300.00");
}

// One row of settings, receipt and expected titles. forma and liquido go into CONFIGURACOES, dia
// and antecipado into LOCACOES, and titulos holds one line per title in the field order of
// Valores.
struct CasoValores
{
    const char *nome;
    const char *forma;
    const char *liquido;
    int dia;
    const char *antecipado;
    ReciboParaTitulo recibo;
    std::vector<std::string> titulos;
};

// Due date: payment day 10 for 01/25 falls on 10/02/2025, the month after, or in the month itself
// when charged in advance. A day the month lacks becomes its last, 31 in April giving 30/04. A
// date already past becomes today: 10/24 would fall on 10/11/2024 and gives 15/01/2025.
TEST(MontagemTitulos, ValueDiscountDueDateAndDocumentNumber)
{
    // With 1000 charged and 900 paid, N gives 1000 with a discount of 100, S gives 900 with none.
    // Month by month the discount is kept even under S: 350 with 300 paid gives 350 and 50. Paid
    // above value, 420 over 400, charges 420. Only neighbouring items of one month are joined, so
    // 02, 03, 02 makes three titles, the first and third with the same document number.
    const CasoValores casos[] = {
        {"net value N keeps the discount", "Agrupado", "N", 10, "N", Montagem::recibo(1, "01/25", {{"A", "01/25", "1000,00", "900,00"}}),
         {"00001.0125|01/25|1000.00|100.00|10/02/2025"}},
        {"net value S charges what is due", "Agrupado", "S", 10, "N", Montagem::recibo(1, "01/25", {{"A", "01/25", "1000,00", "900,00"}}),
         {"00001.0125|01/25|900.00|0.00|10/02/2025"}},
        {"net value empty as S", "Agrupado", "", 10, "N", Montagem::recibo(1, "01/25", {{"A", "01/25", "1000,00", "900,00"}}),
         {"00001.0125|01/25|900.00|0.00|10/02/2025"}},
        {"paid above value: the paid total", "Agrupado", "N", 10, "N",
         Montagem::recibo(1, "01/25", {{"A", "01/25", "1000,00", "1050,00"}}), {"00001.0125|01/25|1050.00|0.00|10/02/2025"}},
        {"day 31 in April", "Agrupado", "S", 31, "N", Montagem::recibo(1, "03/25", {{"A", "03/25", "500,00"}}),
         {"00001.0325|03/25|500.00|0.00|30/04/2025"}},
        {"day 29 in February", "Agrupado", "S", 29, "N", Montagem::recibo(1, "01/25", {{"A", "01/25", "500,00"}}),
         {"00001.0125|01/25|500.00|0.00|28/02/2025"}},
        {"day 31 in a leap February", "Agrupado", "S", 31, "S", Montagem::recibo(1, "02/28", {{"A", "02/28", "500,00"}}),
         {"00001.0228|02/28|500.00|0.00|29/02/2028"}},
        {"charged in advance", "Agrupado", "S", 20, "S", Montagem::recibo(1, "01/25", {{"A", "01/25", "500,00"}}),
         {"00001.0125|01/25|500.00|0.00|20/01/2025"}},
        {"arrears become today", "Agrupado", "S", 10, "N", Montagem::recibo(1, "10/24", {{"A", "10/24", "500,00"}}),
         {"00001.1024|10/24|500.00|0.00|15/01/2025"}},
        {"grouped: the first item's month, the receipt's year", "Agrupado", "S", 10, "N",
         Montagem::recibo(1, "01/25", {{"A", "12/24", "300,00"}, {"A", "01/25", "400,00"}}),
         {"00001.1225|01/25|700.00|0.00|10/02/2025"}},
        {"month by month over 02/25 and 03/25", "Mês a Mês", "S", 10, "N",
         Montagem::recibo(1, "03/25", {{"A", "02/25", "300,00", "250,00"}, {"L", "02/25", "50,00"}, {"A", "03/25", "400,00", "420,00"}}),
         {"00001.0225|02/25|350.00|50.00|10/03/2025", "00001.0325|03/25|420.00|0.00|10/04/2025"}},
        {"a month split by another gives two titles", "Mês a Mês", "S", 10, "S",
         Montagem::recibo(1, "03/25", {{"A", "02/25", "300,00"}, {"A", "03/25", "400,00"}, {"L", "02/25", "20,00"}}),
         {"00001.0225|02/25|300.00|0.00|10/02/2025",
          "00001.0325|03/25|400.00|0.00|10/03/2025",
          "00001.0225|02/25|20.00|0.00|10/02/2025"}},
    };
    for (const CasoValores &c : casos) {
        SCOPED_TRACE(c.nome);
        // A new database for each case, so no setting or title carries over to the next.
        Montagem t;
        // The payment form contains an accented letter and the source is UTF-8, hence fromUtf8
        // here; the other values are plain ASCII.
        t.m.executar(QStringLiteral("update CONFIGURACOES set CF_COBRANCAFORMA = '%1', CF_COBRANCALANCARVALORLIQUIDO = '%2'")
                         .arg(QString::fromUtf8(c.forma), QString::fromLatin1(c.liquido)));
        // Without a condition this sets all rentals, so the case holds for whichever rental its
        // receipt names.
        t.m.executar(QStringLiteral("update LOCACOES set LO_DIAPGTOLOC = %1, LO_COBRAALUGUELANTECIPADO = '%2'")
                         .arg(c.dia)
                         .arg(QString::fromLatin1(c.antecipado)));
        t.montar({c.recibo});
        EXPECT_EQ(t.linhas(Valores), c.titulos);
    }
}

TEST(MontagemTitulos, EveryItemsDueDateTakesPartWhenTheSettingAsksForIt)
{
    Montagem t;
    t.m.executar("update CONFIGURACOES set CF_VENCITEMBOLETO = 'S', CF_COBRANCAFORMA = 'Mês a Mês'");
    // The later date is on the first item, and on the first month's title only.
    t.montar({Montagem::recibo(1, "02/25", {{"A", "01/25", "100,00", nullptr, QDate(2025, 2, 25)},
                                            {"L", "01/25", "10,00", nullptr, QDate(2025, 2, 1)},
                                            {"A", "02/25", "100,00", nullptr, QDate(2025, 3, 1)}})});
    // The latest date wins in each title. For 01/25 the usual date is 10/02 and the items give
    // 25/02 and 01/02, so 25/02. For 02/25 the usual 10/03 is later than the item's 01/03 and
    // stays.
    EXPECT_EQ(t.linhas({QStringLiteral("RM_DATAVENCIMENTO")}), (std::vector<std::string>{{"25/02/2025"}, {"10/03/2025"}}));
}

// The rental's choice is looked at first, and the tenant's counts only when the rental says L.
// Each address has its own street, postal code and district, so a field taken from the wrong one
// shows.
TEST(MontagemTitulos, PayerAddressFollowsTheCorrespondenceChoices)
{
    struct Caso
    {
        // The letters stored in LO_ENVIOCORR and CL_ENVIOCORR, in that order.
        const char *locacao, *cliente;
        const char *esperado; // address, postal code, city, state, district
    };
    // L sends the choice on to the tenant, where R, C and O pick three different addresses. O on
    // the rental uses the address stored there. I, an empty choice and a tenant's unknown letter X
    // all end at RUA 1.
    const Caso casos[] = {
        {"I", "R", "RUA 1|80000000|CURITIBA|PR|CENTRO"},
        {"L", "R", "AV RESIDENCIAL 1|86000000|LONDRINA|PR|JARDIM"},
        {"L", "C", "AV COMERCIAL|86100000|CURITIBA|PR|VILA"},
        {"L", "O", "CAIXA POSTAL 9|86200000|LONDRINA|PR|ALTO"},
        {"L", "X", "RUA 1|80000000|CURITIBA|PR|CENTRO"},
        {"O", "R", "RUA DA LOCACAO|81000000|LONDRINA|PR|BAIXO"},
        {"", "R", "RUA 1|80000000|CURITIBA|PR|CENTRO"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.locacao) + "/" + c.cliente);
        Montagem t;
        // City 1 is expected as CURITIBA and 2 as LONDRINA; the title carries the city's name and
        // state, not its code.
        t.m.executar(QStringLiteral("update CLIENTES set CL_ENVIOCORR = '%1', CL_ENDERECOCOM = 'AV COMERCIAL', CL_CEPCOM = '86100000', "
                                    "CL_CIDADECOM = 1, CL_BAIRROCOM = 'VILA', CL_ENDERECOCORRESPONDENCIA = 'CAIXA POSTAL 9', "
                                    "CL_CEPCORRESPONDENCIA = '86200000', CL_CIDADECORRESPONDENCIA = 2, CL_BAIRROCORRESPONDENCIA = 'ALTO'")
                         .arg(QString::fromLatin1(c.cliente)));
        t.m.executar(QStringLiteral("update LOCACOES set LO_ENVIOCORR = '%1', LO_ENDERECOCORRESPONDENCIA = 'RUA DA LOCACAO', "
                                    "LO_CEPCORRESPONDENCIA = '81000000', LO_CIDADECORRESPONDENCIA = 2, LO_BAIRROCORRESPONDENCIA = 'BAIXO', "
                                    "LO_EMAILPELOBANCO = 'S', LO_EMAILPELOBANCOENDERECO = 'banco@exemplo.com'")
                         .arg(QString::fromLatin1(c.locacao)));
        t.montar({Montagem::recibo(1, "01/25", {{"A", "01/25", "100,00"}})});
        EXPECT_EQ(t.linhas({QStringLiteral("RM_SACADOENDERECO"), QStringLiteral("RM_SACADOCEP"), QStringLiteral("RM_SACADOCIDADE"),
                            QStringLiteral("RM_SACADOESTADO"), QStringLiteral("RM_SACADOBAIRRO")}),
                  std::vector<std::string>{c.esperado});
        // The bank e-mail comes from the rental and is the same whichever address was chosen.
        EXPECT_EQ(t.campo("RM_SACADOEMAIL"), "banco@exemplo.com");
        EXPECT_EQ(t.campo("RM_SACADOTELEFONE"), "4333") << "the first telephone filled";
    }
}

// Each case spoils the data of one tenant or rental and expects the exact text in RM_ERRO, the
// criticisms that block a title.
TEST(MontagemTitulos, RedCriticismsInOrderCutToTheirField)
{
    struct Caso
    {
        const char *nome;
        // The assignments of an update's set clause, or empty to leave the row as prepared.
        const char *cliente;  // update of tenant 21
        const char *locacao;  // update of rental 1
        const char *valor;
        const char *erro;
    };
    // Criticisms are joined by a dash in a fixed order, and the one about the value starts with a
    // dash even when it comes first. The two wrong document numbers differ from valid ones only in
    // the last check digit. In the last case four full criticisms take 97 characters, which leaves
    // room for "-Fa" up to the limit of 100.
    const Caso casos[] = {
        {"clean", "", "", "100,00", ""},
        {"zero value keeps its own dash, then the name", "CL_NOME = null", "", "0,00", "-Título com valor zerado ou negativo-Falta Nome do Sacado"},
        {"no document", "CL_CPF = ' '", "", "100,00", "Falta CPF/CNPJ"},
        {"invalid CPF", "CL_CPF = '52998224724'", "", "100,00", "CPF do Sacado Inválido"},
        {"company with an invalid CNPJ", "CL_TIPOPESSOA = 'J', CL_CNPJ = '11222333000180'", "", "100,00", "CNPJ do Sacado Inválido"},
        {"company with a valid CNPJ", "CL_TIPOPESSOA = 'J', CL_CNPJ = '11222333000181'", "", "100,00", ""},
        {"no payment day", "", "LO_DIAPGTOLOC = null", "100,00", "Falta Data de Vencimento"},
        {"every missing text, cut at 100", "CL_NOME = '', CL_CPF = null", "LO_ENVIOCORR = 'O'", "-5,00", "-Título com valor zerado ou negativo-Falta Nome do Sacado-Falta CPF/CNPJ-Falta Endereço do Sacado-Fa"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Montagem t;
        // Tests the first character: an empty text must skip the update, as a set clause without
        // assignments is not valid SQL.
        if (*c.cliente)
            t.m.executar(QStringLiteral("update CLIENTES set %1 where CL_CODIGO = 21").arg(QString::fromLatin1(c.cliente)));
        if (*c.locacao)
            t.m.executar(QStringLiteral("update LOCACOES set %1 where LO_CODIGO = 1").arg(QString::fromLatin1(c.locacao)));
        t.montar({Montagem::recibo(1, "01/25", {{"A", "01/25", c.valor}})});
        EXPECT_EQ(t.campo("RM_ERRO"), c.erro);
        // The flag must agree with the text: set when there is a red criticism, clear when there
        // is none.
        EXPECT_EQ(t.montagem.ExisteErro, *c.erro != 0);
    }
}

// Puts titles already stored for the rental in place before the assembly. Open ones give a message
// in RM_MENSAGEM; one for the same month as the new title also gives the error in RM_ERRO.
TEST(MontagemTitulos, StoredTitlesOfTheRentalWarnOrBlock)
{
    // The same day as the fixture's clock, so that the distances in days below are exact.
    const QDate hoje(2025, 1, 15);
    struct Caso
    {
        const char *nome;
        // Runs on the new fixture of its case before the assembly, because the stored titles must
        // exist when the criticism looks for them.
        std::function<void(Montagem &)> preparar;
        const char *erro;
        const char *mensagem;
    };
    const Caso casos[] = {
        {"open title within 300 days warns",
         [&](Montagem &t) {
             // One day inside the limit: with today at 15/01/2025, 299 days back is still counted
             // and 300 is not. The title due in ten days counts too, so the message lists both
             // months.
             t.titulo(0, "7", "ATIVO", 1, "11/24", hoje.addDays(-299));
             t.titulo(0, "8", "CONFIRMADO", 1, "12/24", hoje.addDays(10));
         },
         "", "Título em aberto para esta locação-Mês 11/24-12/24"},
        {"at 300 days it is no longer counted", [&](Montagem &t) { t.titulo(0, "7", "ATIVO", 1, "11/24", hoje.addDays(-300)); }, "", ""},
        {"settled and written-off titles are closed",
         [&](Montagem &t) {
             // All three closed situations are given the new title's own month, the strongest
             // case: even there nothing is said.
             t.titulo(0, "7", "LIQUIDADO", 1, "01/25", hoje);
             t.titulo(0, "8", "BAIXADO", 1, "01/25", hoje);
             t.titulo(0, "9", "BAIXADOMAN", 1, "01/25", hoje);
         },
         "", ""},
        {"another rental's titles do not count", [&](Montagem &t) { t.titulo(0, "7", "ATIVO", 2, "01/25", hoje); }, "", ""},
        {"another account's title of the same number does not count",
         [&](Montagem &t) {
             t.titulo(0, "15", "LIQUIDADO", 1, "01/25", hoje);
             // Number 15 again, now in account 3, active and of rental 2. Matching by number
             // without the account would mix this open title with the settled one of rental 1.
             t.titulo(3, "0015", "ATIVO", 2, "01/25", hoje);
         },
         "", ""},
        {"the same month's open title blocks, replacing the reds",
         [&](Montagem &t) {
             // Without a name the title would read Falta Nome do Sacado, but the error about the
             // earlier title takes its place.
             t.m.executar("update CLIENTES set CL_NOME = null where CL_CODIGO = 21");
             t.titulo(0, "7", "ATIVO", 1, "01/25", hoje);
         },
         "Titulo gerado anteriormente-01/25", "Título em aberto para esta locação-Mês 01/25"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Montagem t;
        c.preparar(t);
        // Both items are of the same month, which must still appear once in the texts.
        t.montar({Montagem::recibo(1, "01/25", {{"A", "01/25", "100,00"}, {"L", "01/25", "10,00"}})});
        EXPECT_EQ(t.campo("RM_ERRO"), c.erro);
        EXPECT_EQ(t.campo("RM_MENSAGEM"), c.mensagem);
        EXPECT_EQ(t.montagem.ExisteAviso, *c.mensagem != 0);
    }
}

// The first receipt gives two titles and the second gives one, and the texts of all three are
// checked, not just those of the last one made.
TEST(MontagemTitulos, EveryTitleOfASeveralMonthReceiptIsCriticised)
{
    Montagem t;
    t.m.executar("update CONFIGURACOES set CF_COBRANCAFORMA = 'Mês a Mês'");
    // An open title for 12/24, the month of the first receipt's first item.
    t.titulo(0, "7", "ATIVO", 1, "12/24", QDate(2025, 1, 10));
    // Clears all districts, so each title gets this warning, whichever address it uses.
    t.m.executar("update BAIRROS set BA_NOME = null");
    t.montar({Montagem::recibo(1, "01/25", {{"A", "12/24", "100,00"}, {"A", "01/25", "100,00"}}),
              Montagem::recibo(2, "01/25", {{"A", "01/25", "100,00"}})});
    // The title for 12/24 is blocked; the one for 01/25 of the same rental is only warned about
    // the open title; rental 2 has just the missing district. Warnings share RM_MENSAGEM, joined
    // by a dash.
    EXPECT_EQ(t.linhas({QStringLiteral("RM_ERRO"), QStringLiteral("RM_MENSAGEM")}),
              (std::vector<std::string>{"Titulo gerado anteriormente-12/24|Título em aberto para esta locação-Mês 12/24-Falta Bairro do Sacado",
                                  "|Título em aberto para esta locação-Mês 12/24-Falta Bairro do Sacado",
                                  "|Falta Bairro do Sacado"}));
    EXPECT_TRUE(t.montagem.ExisteErro);

    // Only yellow: the missing district alone does not block.
    t.m.executar("delete from REMESSAITEM");
    // The stored title is still in REMESSA, but without its items it no longer counts as open for
    // the rental, so its warning is gone.
    t.montar({Montagem::recibo(1, "01/25", {{"A", "01/25", "100,00"}})});
    EXPECT_EQ(t.campo("RM_MENSAGEM"), "Falta Bairro do Sacado");
    // The error flag of the first assembly does not stay on for the second.
    EXPECT_FALSE(t.montagem.ExisteErro);
    EXPECT_TRUE(t.montagem.ExisteAviso);
}

// The assembly hands the criticism the items it has just written; a title
// criticised again reads them from the item set: both in item order.
TEST(MontagemTitulos, RentItemsAreCriticisedInItemOrderOnAssemblyAndRefresh)
{
    // Two stored titles, for 12/24 and 01/25, will each match a rent item of the new receipt, so
    // the error has two months to put in order.
    Montagem t;
    t.titulo(0, "7", "ATIVO", 1, "12/24", QDate(2025, 1, 10));
    t.titulo(0, "8", "ATIVO", 1, "01/25", QDate(2025, 1, 10));
    ReciboParaTitulo r = Montagem::recibo(1, "01/25", {{"A", "01/25", "100,00"}, {"L", "01/25", "10,00"}, {"A", "12/24", "100,00"}});
    // The first line becomes item 3 and the last one item 1, while the middle keeps 2. List order
    // is now 01/25 first, item order 12/24 first.
    r.itens[0][QStringLiteral("DRL_ITEM")] = 3;
    r.itens[2][QStringLiteral("DRL_ITEM")] = 1;
    // As the screen holds the item set: showing one title's items.
    t.itens.setFilter(QStringLiteral("CHAVEREMESSA = -1"));
    // Key -1 matches no item, so a criticism that read only the visible rows would find none.
    t.itens.setFiltered(true);
    t.montar({r});
    // The error names the months in item order, 12/24 and then 01/25; the warning about open
    // titles has an order of its own, with 01/25 first.
    const std::vector<std::string> esperado{"Titulo gerado anteriormente-12/24-01/25|Título em aberto para esta locação-Mês 01/25-12/24"};
    const QStringList campos{QStringLiteral("RM_ERRO"), QStringLiteral("RM_MENSAGEM")};
    EXPECT_EQ(t.linhas(campos), esperado);
    // Nothing was changed in between, so reading the items back from the filtered set must give
    // the very same texts.
    t.montagem.AtualizarSacadoTitulo();
    EXPECT_EQ(t.linhas(campos), esperado);
}

TEST(MontagemTitulos, RefreshedPayerIsCriticisedAgain)
{
    Montagem t;
    t.m.executar("update CLIENTES set CL_NOME = null where CL_CODIGO = 21");
    // The rent of 10/24 is overdue, so the title is made with the clock's day, 15/01/2025, as its
    // due date.
    t.montar({Montagem::recibo(1, "10/24", {{"A", "10/24", "100,00"}})});
    EXPECT_EQ(t.campo("RM_ERRO"), "Falta Nome do Sacado");
    t.m.executar("update CLIENTES set CL_NOME = 'CORRIGIDO' where CL_CODIGO = 21");
    // Moves today five days on, past the due date the title was given.
    t.relogio.definir(QDateTime(QDate(2025, 1, 20), QTime(9, 0)));
    // Reads the tenant again for the titles already assembled, which brings in the corrected name
    // and removes the criticism about it.
    t.montagem.AtualizarSacadoTitulo();
    EXPECT_EQ(t.campo("RM_ERRO"), "");
    EXPECT_EQ(t.campo("RM_SACADONOME"), "CORRIGIDO");
    EXPECT_EQ(t.campo("RM_DATAVENCIMENTO"), "20/01/2025") << "a due date already past becomes today";
    // Refreshing the payer leaves the amount as it was.
    EXPECT_EQ(t.campo("RM_DOCUMENTOVALOR"), "100.00");
}

// A criticism maps to the field it is about, and to an empty text when it has no kind of its own,
// as with the state or an earlier title.
TEST(MontagemTitulos, KindOfACriticism)
{
    // A missing document gives CPF/CNPJ, while an invalid one gives the exact kind. In the row
    // with two criticisms the lower-case "falta cep" is not recognised, so the match minds the
    // case and the result comes from the second part, NOME.
    const std::pair<const char *, const char *> casos[] = {
        {"Falta Nome do Sacado", "NOME"},
        {"Falta CPF/CNPJ", "CPF/CNPJ"},
        {"CPF do Sacado Inválido", "CPF"},
        {"CNPJ do Sacado Inválido", "CNPJ"},
        {"Falta Endereço do Sacado", "ENDERECO"},
        {"Falta CEP do Sacado ou Imóvel", "CEP"},
        {"Falta Cidade do Sacado", "CIDADE"},
        {"Falta Estado do Sacado", ""},
        {"falta cep-Falta Nome do Sacado", "NOME"},
        {"Titulo gerado anteriormente-01/25", ""},
    };
    for (const auto &[texto, tipo] : casos)
        EXPECT_EQ(TipoCritica(QString::fromUtf8(texto)).toStdString(), tipo) << texto;
}

} // namespace montagemtitulos_teste
