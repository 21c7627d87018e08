// The financial synthesis of a period: lines per rental and month from the
// centre's rental records, their due groups and bank charge, the city
// filter and totals, the rentals' data read set-wise, and the printed
// report, whose totals are the city totals' sums.
#include "DataModuloTeste.h"
#include "LeituraArquivos.h"
#include "Reais.h"

#include "common/library/DireitosUsuario.h"
#include "finance/centre/UMovimentacoes.h"
#include "finance/centre/URelLocacoes_Sintese.h"
#include "finance/movements/CentralMovimentos.h"
#include "finance/movements/SinteseFinanceira.h"
#include "platform/report/Saidas.h"

#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace sintesefinanceira_teste {

// Reads day, month and year in that order, so "10/03/2025" is 10 March. Text that doesn't fit the
// pattern gives an invalid QDate instead of an error, so a mistyped fixture date shows up only in
// the comparisons.
QDate D(const char *texto) { return QDate::fromString(QString::fromLatin1(texto), QStringLiteral("dd/MM/yyyy")); }

// Builds one record for one side of a rental. The flag `proprietario` decides whether the state
// goes to the owner's field or the tenant's, and the other side's state is left as it was built.
// Amounts keep the sign they are given: the callers write owner rows as negatives, such as
// "-900,00".
Movimento Linha(int locacao, const char *mes, const char *estado, const char *tipo, const char *vencimento, const char *pagamento,
                const char *esperado, const char *valor, bool proprietario = false)
{
    Movimento m;
    const QString e = QString::fromLatin1(estado);
    (proprietario ? m.dadosDePro : m.dadosDeLoc) = e;
    m.informacoesSobre = QStringLiteral("LOCACAO");
    m.codigo = locacao;
    m.mesRef = QString::fromLatin1(mes);
    m.tipoItem = QString::fromLatin1(tipo);
    if (proprietario)
        m.codigoProprietario = 10;
    m.dataVencimento = D(vencimento);
    // A null `pagamento` leaves the payment date untouched, which is how the fixture writes a row
    // that is still open.
    if (pagamento)
        m.dataPgto = D(pagamento);
    m.valorEsperado = Reais(esperado);
    // The state also picks which amount is filled: RECEBER and PAGAR set the open one, anything
    // else the settled one. Only one of the two is ever set here, so the sums below must test the
    // state before they dereference an amount.
    if (e == u"RECEBER" || e == u"PAGAR")
        m.valorReceberPagar = Reais(valor);
    else
        m.valorRecebidoPago = Reais(valor);
    return m;
}

// Flattens a line into one string so that a whole synthesis compares as a list and a failure
// prints readable rows. The order is group, city, rental, month, tenant, due and payment dates,
// the tenant's total, received and pending, the owner, then the owner's total, payment date, paid
// and still to pay. Owner and participant flag are joined without a bar, so DONO with "N" reads
// "DONON".
QString Texto(const LinhaSintese &l)
{
    // Dates lose their year here and an invalid one becomes "-", so the expected text can't tell
    // 10/03/2025 from the same day of another year.
    const auto data = [](const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM")) : QStringLiteral("-"); };
    return QString::number(l.grupo) + u'|' + l.cidade + u'|' + QString::number(l.locImov) + u'|' + l.mesRef + u'|' + l.locatario + u'|' +
           data(l.lVencimento) + u'|' + data(l.lDataPgto) + u'|' + l.lTotal.toBr() + u'|' + l.lRecebido.toBr() + u'|' + l.lPendente.toBr() +
           u'|' + l.proprietario + l.participante + u'|' + l.pTotal.toBr() + u'|' + data(l.pDataPgto) + u'|' + l.pPago.toBr() + u'|' +
           l.pPagar.toBr();
}

// One mixed period: a rental on boleto with open and received rows on both
// sides, a month of it with only another item received, owner-only months
// in arrears and in advance, a rent received whose text holds an apostrophe.
struct Caso
{
    // Rental 1 has four rows in 02/25 that must fold into one line, and a fifth in 01/25 that must
    // stay apart because the month is part of the key. Rentals 2 and 3 have owner rows only, so
    // their tenant amounts must come out as zero. Rental 4 expects 700,00 but received 650,00,
    // which keeps the expected and the received sums distinguishable.
    QList<Movimento> movimentos{
        Linha(1, "02/25", "RECEBER", "", "10/03/2025", nullptr, "1.000,00", "1.000,00"),
        Linha(1, "02/25", "RECEBIDO", "L", "28/02/2025", "05/03/2025", "200,00", "200,00"),
        Linha(1, "02/25", "PAGAR", "", "15/03/2025", nullptr, "-900,00", "-900,00", true),
        Linha(1, "02/25", "PAGO", "L", "15/03/2025", "06/03/2025", "-100,00", "-100,00", true),
        Linha(1, "01/25", "RECEBIDO", "L", "20/02/2025", "02/03/2025", "50,00", "50,00"),
        Linha(2, "02/25", "PAGO", "A", "15/03/2025", "03/03/2025", "-500,00", "-500,00", true),
        Linha(3, "02/25", "PAGO", "A", "15/02/2025", "03/03/2025", "-400,00", "-400,00", true),
        Linha(4, "02/25", "RECEBIDO", "A", "10/03/2025", "09/03/2025", "700,00", "650,00"),
    };
    // Rentals 2 and 3 differ in the last flag, rent in advance. Both refer to 02/25 and pay on day
    // 10, yet rental 2 is expected due on 10/03 and rental 3 on 10/02, which puts rental 3 in the
    // second group.
    QHash<int, LocacaoSintese> locacoes{
        {1, {"ANA", QStringLiteral("SÃO PAULO"), "SP", "B", "S", "DONO", true, 10, false}},
        {2, {"CAIO", "CAMPINAS", "SP", "C", "", "DONO", false, 10, false}},
        {3, {"DINO", "CAMPINAS", "SP", "B", "S", "DONO", false, 10, true}},
        {4, {"BETO", "CAMPINAS", "SP", "C", "", "DONO", false, 10, false}},
    };
    // The two charges add up to 5,00, the amount expected on top of an open boleto. The city
    // starts out empty, and with it the lines of both cities are kept.
    ParametrosSintese p{D("01/03/2025"), D("31/03/2025"), Reais("3,50"), Reais("1,50"), 5, {}};
};

TEST(SinteseFinanceira, LinesGroupsChargesAndCityTotals)
{
    Caso c;
    const Sintese s = GerarSintese(c.movimentos, c.locacoes, c.p);
    QStringList linhas;
    for (const LinhaSintese &l : s.linhas)
        linhas << Texto(l);
    // Rental 1 in 02/25 shows the arithmetic: 1.000,00 open plus 200,00 received plus the 5,00
    // charge gives 1.205,00, of which 1.005,00 is pending. Rental 4 totals its expected 700,00,
    // not the 650,00 received, and nothing stays pending. Lines come by city and then group;
    // within a group BETO precedes CAIO although CAIO's row was added first.
    EXPECT_EQ(linhas, (QStringList{
                          "1|CAMPINAS|4|02/25|BETO|10/03|09/03|700,00|650,00|0,00|DONON|0,00|-|0,00|0,00",
                          "1|CAMPINAS|2|02/25|CAIO|10/03|-|0,00|0,00|0,00|DONON|500,00|03/03|500,00|0,00",
                          "2|CAMPINAS|3|02/25|DINO|10/02|-|0,00|0,00|0,00|DONON|400,00|03/03|400,00|0,00",
                          QStringLiteral("1|SÃO PAULO|1|02/25|ANA|10/03|05/03|1.205,00|200,00|1.005,00|DONOS|1.000,00|06/03|100,00|900,00"),
                          QStringLiteral("2|SÃO PAULO|1|01/25|ANA|20/02|02/03|50,00|50,00|0,00|DONOS|0,00|-|0,00|0,00"),
                      }));
    QStringList totais;
    for (const TotalCidade &t : s.totais)
        totais << t.cidade + u'|' + QString::number(t.grupo) + u'|' + t.lRecebido.toBr() + u'|' + t.lReceber.toBr() + u'|' +
                      t.pPago.toBr() + u'|' + t.pPagar.toBr();
    // There is one total per city and group, in the order of the lines. A group without tenant
    // money still gets its row: CAMPINAS group 2 holds only the 400,00 paid to the owner.
    EXPECT_EQ(totais, (QStringList{"CAMPINAS|1|650,00|0,00|500,00|0,00", "CAMPINAS|2|0,00|0,00|400,00|0,00",
                                   QStringLiteral("SÃO PAULO|1|200,00|1.005,00|100,00|900,00"),
                                   QStringLiteral("SÃO PAULO|2|50,00|0,00|0,00|0,00")}));

    // Every sum against its rows: a line is its group's records plus the
    // boleto charge on what is still owed; a city total is its lines.
    const Currency cobranca = c.p.taxaBancaria + c.p.porte;
    for (const LinhaSintese &l : s.linhas) {
        Currency recebido, pendente, pago, pagar;
        bool aberto = false;
        for (const Movimento &m : c.movimentos)
            if (m.codigo == l.locImov && m.mesRef == l.mesRef) {
                // The dereference is reached only when the state matches, and then `Linha` has
                // filled that amount. Every other row adds a zero Currency.
                recebido += m.dadosDeLoc == u"RECEBIDO" ? *m.valorRecebidoPago : Currency();
                pendente += m.dadosDeLoc == u"RECEBER" ? *m.valorReceberPagar : Currency();
                // A flag and not a count, because the charge is expected once per line however
                // many open rows it gathers.
                aberto = aberto || m.dadosDeLoc == u"RECEBER";
                // Owner rows are negative in the records and positive in the synthesis, so they
                // are subtracted: a "-500,00" row adds 500,00 to what was paid.
                pago -= m.dadosDePro == u"PAGO" ? *m.valorRecebidoPago : Currency();
                pagar -= m.dadosDePro == u"PAGAR" ? *m.valorReceberPagar : Currency();
            }
        // Being on boleto isn't enough for the charge. Rental 3 is on boleto but has no open
        // tenant row, and rental 1 in 01/25 has only a received one, so both must stay at 0,00
        // pending.
        const bool boleto = c.locacoes[l.locImov].tipoCobranca == u"B";
        EXPECT_EQ(l.lRecebido, recebido) << l.locImov;
        EXPECT_EQ(l.lPendente, pendente + (aberto && boleto ? cobranca : Currency())) << l.locImov;
        EXPECT_EQ(l.pPago, pago) << l.locImov;
        EXPECT_EQ(l.pPagar, pagar) << l.locImov;
    }
    // Recomputes each city total from the lines instead of the records, so the 5,00 charge already
    // inside a line's pending amount has to reach the total as well.
    for (const TotalCidade &t : s.totais) {
        Currency recebido, receber, pago, pagar;
        for (const LinhaSintese &l : s.linhas)
            if (l.cidade == t.cidade && l.grupo == t.grupo) {
                recebido += l.lRecebido;
                receber += l.lPendente;
                pago += l.pPago;
                pagar += l.pPagar;
            }
        EXPECT_EQ(t.lRecebido, recebido);
        EXPECT_EQ(t.lReceber, receber);
        EXPECT_EQ(t.pPago, pago);
        EXPECT_EQ(t.pPagar, pagar);
    }

    // A city chosen as the centre lists it, without accents.
    c.p.cidade = QStringLiteral("SAO PAULO");
    const Sintese sp = GerarSintese(c.movimentos, c.locacoes, c.p);
    // Both lines are rental 1's, for 02/25 and 01/25. The size is asserted first because the next
    // line indexes the list.
    ASSERT_EQ(sp.linhas.size(), 2);
    EXPECT_EQ(sp.linhas[0].locImov, 1);
    EXPECT_EQ(sp.totais.size(), 2);
}

// The rentals' data in one read, and the printed report: groups, notes and
// totals that are the city totals' sums.
TEST(SinteseFinanceira, RentalsReadAndTheReport)
{
    DataModuloTeste m;
    // Rental 1 gets everything the reader can return: district and city, a participant, boleto,
    // payment day and rent in advance. Rental 2 is left bare, and its property has no district, so
    // the read must still return it when the related rows are missing.
    for (const char *s : {"insert into CLIENTES (CL_CODIGO, CL_NOME) values (10, 'DONO')",
                          "insert into CLIENTES (CL_CODIGO, CL_NOME) values (20, 'ANA')",
                          "insert into CLIENTES (CL_CODIGO, CL_NOME) values (30, 'SOCIO')",
                          "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (1, 'São Paulo', 'SP')",
                          "insert into BAIRROS (BA_CODIGO, BA_NOME, BA_CIDADE) values (1, 'CENTRO', 1)",
                          "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_BAIRRO) values (1, 'RUA A', 10, 1)",
                          "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO) values (2, 'RUA B', 10)",
                          "insert into IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE, IP_PERCENTUAL) values (1, 30, 40)",
                          "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_TIPOCOBRANCA, LO_COBRARTAXABANCARIA, LO_DIAPGTOLOC, "
                          "LO_COBRAALUGUELANTECIPADO) values (1, 1, 20, 'B', 'S', 12, 'S')",
                          "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO) values (2, 2, 20)"})
        m.executar(QString::fromUtf8(s));
    const QHash<int, LocacaoSintese> l = LerLocacoesSintese(m.db(), {1, 2});
    // The size has to be checked first. Indexing a const QHash with an absent key gives a default
    // value, so a rental 2 that was never read would also pass the blank city and day 0 checks
    // below.
    ASSERT_EQ(l.size(), 2);
    // The city is stored as "São Paulo" and must arrive in capitals, accented letter included.
    EXPECT_EQ(l[1].cidade, QStringLiteral("SÃO PAULO"));
    EXPECT_EQ(l[1].uf, "SP");
    EXPECT_EQ(l[1].locatario, "ANA");
    EXPECT_EQ(l[1].proprietario, "DONO");
    EXPECT_TRUE(l[1].participantes);
    EXPECT_EQ(l[1].tipoCobranca, "B");
    EXPECT_EQ(l[1].diaPgtoLoc, 12);
    EXPECT_TRUE(l[1].antecipado);
    EXPECT_FALSE(l[2].participantes);
    EXPECT_EQ(l[2].cidade, "");
    EXPECT_EQ(l[2].diaPgtoLoc, 0);

    Caso c;
    const Sintese s = GerarSintese(c.movimentos, c.locacoes, c.p);
    // The report is fed the in-memory case, not the rentals inserted above, which is why its
    // figures can be compared with the first test's: received 650,00 + 200,00 + 50,00 = 900,00 and
    // paid 500,00 + 400,00 + 100,00 = 1.000,00.
    Tfrm_relLocacao_Sintese relatorio(nullptr, m.dm, s);
    relatorio.LblDescr->setTexto(QStringLiteral("Analise do Período entre 01/03/2025 até 31/03/2025"));
    Currency recebido, receber, pago, pagar;
    for (const TotalCidade &t : s.totais) {
        recebido += t.lRecebido;
        receber += t.lReceber;
        pago += t.pPago;
        pagar += t.pPagar;
    }
    EXPECT_EQ(relatorio.totalRecebido, recebido);
    EXPECT_EQ(relatorio.totalReceber, receber);
    EXPECT_EQ(relatorio.totalPago, pago);
    EXPECT_EQ(relatorio.totalPagar, pagar);
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("sintese.pdf"));
    // Fatal on failure, since everything below reads the text back from this PDF. The temporary
    // folder deletes it when the test ends.
    ASSERT_TRUE(rel::SalvarPdf(relatorio.Gerar(), pdf));
    const QString texto = leitura::TextoPdf(pdf);
    for (const char *t : {"Sintese de Locação", "Analise do Período entre 01/03/2025 até 31/03/2025", "CAMPINAS - SP",
                          "Com vencimento no mês", "Vencidos em outros meses", "Totalizadores...", "TOTAIS GERAIS",
                          "INFORMATIVO DO RELATÓRIO", "1 - Juros e Multa a receber ou pagar não são considerados;", "+ DONO",
                          "1.205,00", "1.005,00", "1.000,00", "900,00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
    const QStringList linhas = leitura::LinhasPdf(pdf, leitura::PaginasPdf(pdf));
    const auto gerais = std::find_if(linhas.cbegin(), linhas.cend(), [](const QString &x) { return x.startsWith(u"TOTAIS GERAIS"); });
    ASSERT_NE(gerais, linhas.cend());
    // `simplified` folds the gaps between columns into single spaces, leaving the four amounts in
    // the order received, receivable, paid and to pay.
    EXPECT_EQ(gerais->simplified(), "TOTAIS GERAIS 900,00 1.005,00 1.000,00 900,00");
}

// Every sum against the rows it adds, on one period of a real database:
// the forecast's last day, the screen's totals, each synthesis line, the
// city totals and the report's totals.
TEST(SinteseFinanceira, EverySumAddsItsRows)
{
    DataModuloTeste m;
    // The setting isn't held by any object of this test, so the last statement sets it back to
    // false for the tests that run afterwards.
    DireitosUsuario::DefinirLoginManutencao(true);
    // Rental 1 has no receipts and so owes its whole rent. Rental 2 is settled on both sides: 1800
    // received and 1620 paid on, which is the rent less the 180 fee. The two accounts, 300 to
    // receive and 450 to pay, fall inside March, while the 2500 cash entry is dated February and
    // can only count as opening balance.
    for (const char *s : {
             "update CONFIGURACOES set CF_COBRANCATAXA = 3.50, CF_COBRANCAPORTE = 1.50, CF_DIAPGTOLOC = 5",
             "insert into CLIENTES (CL_CODIGO, CL_NOME) values (10, 'DONO')",
             "insert into CLIENTES (CL_CODIGO, CL_NOME) values (20, 'ANA')",
             "insert into CLIENTES (CL_CODIGO, CL_NOME) values (21, 'BETO')",
             "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (1, 'São Paulo', 'SP')",
             "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (2, 'Campinas', 'SP')",
             "insert into BAIRROS (BA_CODIGO, BA_NOME, BA_CIDADE) values (1, 'CENTRO', 1)",
             "insert into BAIRROS (BA_CODIGO, BA_NOME, BA_CIDADE) values (2, 'CAMBUI', 2)",
             "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_EXCLUIDO, IM_TAXASPROPRIETARIO, IM_BAIRRO) "
             "values (1, 'RUA A', 10, 'N', 'N', 1)",
             "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_EXCLUIDO, IM_TAXASPROPRIETARIO, IM_BAIRRO) "
             "values (2, 'RUA B', 10, 'N', 'N', 2)",
             "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_PROPRIETARIO, LO_EXCLUIDA, LO_VALOR, LO_DIAPGTOLOC, "
             "LO_DIAPGTOPROP, LO_DIABASE, LO_DATAINICIOLOCACAO, LO_INICIOCOBRANCA, LO_TAXASIMOVEL, LO_TAXAADM, LO_TAXAADMVALOR, "
             "LO_TIPOCOBRANCA, LO_COBRARTAXABANCARIA) values (1, 1, 20, 10, 'N', 1000, 10, 15, 1, '2024-01-01', '01/24', 'N', 10, 100, "
             "'B', 'S')",
             "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_PROPRIETARIO, LO_EXCLUIDA, LO_VALOR, LO_DIAPGTOLOC, "
             "LO_DIAPGTOPROP, LO_DIABASE, LO_DATAINICIOLOCACAO, LO_INICIOCOBRANCA, LO_TAXASIMOVEL, LO_TAXAADM, LO_TAXAADMVALOR, "
             "LO_TIPOCOBRANCA) values (2, 2, 21, 10, 'N', 1800, 20, 25, 1, '2024-01-01', '01/24', 'N', 10, 180, 'C')",
             "insert into RECIBLOC (RL_CODIGO, RL_LOCACAO, RL_LOCATARIO, RL_MESREF, RL_DATAPGTO) values (1, 2, 21, '02/25', '2025-03-18')",
             "insert into DRELOC (DRL_RECIBO, DRL_ITEM, DRL_LOCACAO, DRL_MESREF, DRL_TIPO, DRL_DESCRICAO, DRL_VALOR, DRL_VALORPAGO, "
             "DRL_VENCIMENTO) values (1, 1, 2, '02/25', 'A', 'Aluguel 02/25', 1800, 1800, '2025-03-20')",
             "insert into RECIBPRO (RP_CODIGO, RP_LOCACAO, RP_PROPIETARIO, RP_MESREF, RP_DATAPGTO) values (1, 2, 10, '02/25', '2025-03-25')",
             "insert into DREPRO (DRP_RECIBO, DRP_ITEM, DRP_LOCACAO, DRP_MESREF, DRP_TIPO, DRP_PROPRIETARIO, DRP_DESCRICAO, DRP_VALOR, "
             "DRP_VALORPAGO, DRP_VENCIMENTO) values (1, 1, 2, '02/25', 'A', 10, 'Aluguel 02/25', 1620, 1620, '2025-03-25')",
             "insert into CONTASRECEBER (CR_CONTA, CR_CAIXACONTABANCARIA) values (1, 'C')",
             "insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VENCIMENTO, CP_VALOR) values (1, 1, '2025-03-05', 300)",
             "insert into CONTASPAGAR (CG_CONTA, CG_CAIXACONTABANCARIA) values (1, 'C')",
             "insert into CONTASPAGARPARC (CGP_CONTA, CGP_PARCELA, CGP_VENCIMENTO, CGP_VALOR) values (1, 1, '2025-03-12', 450)",
             "insert into CAIXA (CX_DATA, CX_SEQ, CX_TIPO, CX_VALOR) values ('2025-02-20', 1, 'E', 2500)",
         })
        m.executar(QString::fromUtf8(s));
    PedidoCentral p;
    p.de = D("01/03/2025");
    p.ate = D("31/03/2025");
    p.marcados = {PassoCentral::ContasPagar, PassoCentral::ContasReceber, PassoCentral::Imoveis, PassoCentral::Locacoes};
    const ResultadoCentral r = GerarMovimentos(m.db(), p);
    // Six is what the data must give at least: the two account instalments, plus a tenant row and
    // an owner row for each rental.
    ASSERT_GE(r.movimentos.size(), 6);
    Currency inicial, aberto, quitado;
    for (const SaldoInicial &s : r.saldosIniciais)
        inicial += s.valor;
    // A record may lack either amount, and a missing one counts as zero. Amounts are added with
    // their own sign, so the outcome can be added straight to the opening balance further down.
    for (const Movimento &x : r.movimentos) {
        aberto += x.valorReceberPagar.value_or(Currency());
        quitado += x.valorRecebidoPago.value_or(Currency());
    }
    EXPECT_EQ(inicial, Currency::fromInt(2500));
    Tfrm_Movimentacoes tela(nullptr, {m.db(), r.movimentos, r.saldosIniciais, p.de, p.ate, p.marcados});
    EXPECT_EQ(tela.edtTotalReceberPagar->text(), aberto.toBr());
    EXPECT_EQ(tela.edtTotalRecebidoPago->text(), quitado.toBr());
    EXPECT_EQ(tela.edtTotalSaldoInicial->text(), inicial.toBr());
    // The last point of the series must be the opening balance plus all that moved in the period,
    // open or settled.
    EXPECT_EQ(tela.Serie().last().valor, inicial + aberto + quitado);

    // The records are generated again with the forecast off, and the synthesis is checked against
    // this second set, not the one the screen was given.
    p.previsao = false;
    const ResultadoCentral rs = GerarMovimentos(m.db(), p);
    // Repeats the values written to CONFIGURACOES above. Changing one side only would break the
    // 5,00 expected below.
    ParametrosSintese ps{p.de, p.ate, Reais("3,50"), Reais("1,50"), 5, {}};
    const Sintese s = GerarSintese(rs.movimentos, LerLocacoesSintese(m.db(), {1, 2}), ps);
    // One line per rental is expected. The account instalments were generated too, but must not
    // become lines of the synthesis.
    ASSERT_EQ(s.linhas.size(), 2);
    for (const LinhaSintese &l : s.linhas) {
        Currency recebido, pendente, pago, pagar;
        for (const Movimento &x : rs.movimentos)
            if (x.codigo == l.locImov && x.mesRef == l.mesRef) {
                recebido += x.dadosDeLoc == u"RECEBIDO" ? *x.valorRecebidoPago : Currency();
                pendente += x.dadosDeLoc == u"RECEBER" ? *x.valorReceberPagar : Currency();
                pago -= x.dadosDePro == u"PAGO" ? *x.valorRecebidoPago : Currency();
                pagar -= x.dadosDePro == u"PAGAR" ? *x.valorReceberPagar : Currency();
            }
        // Rental 1 is on boleto with the bank charge and owes its rent.
        EXPECT_EQ(l.lPendente, pendente + (l.locImov == 1 ? Reais("5,00") : Currency())) << l.locImov;
        EXPECT_EQ(l.lRecebido, recebido) << l.locImov;
        EXPECT_EQ(l.pPago, pago) << l.locImov;
        EXPECT_EQ(l.pPagar, pagar) << l.locImov;
    }
    // Lines are ordered by city, so rental 2 in Campinas comes before rental 1 in São Paulo.
    // Rental 1's pending amount is its rent of 1000 plus the 5,00 charge.
    EXPECT_EQ(s.linhas[0].lRecebido, Currency::fromInt(1800));
    EXPECT_EQ(s.linhas[1].lPendente, Reais("1.005,00"));
    Currency recebido, receber, pago, pagar;
    for (const TotalCidade &t : s.totais) {
        Currency lr, lp, pp, pa;
        for (const LinhaSintese &l : s.linhas)
            if (l.cidade == t.cidade && l.grupo == t.grupo) {
                lr += l.lRecebido;
                lp += l.lPendente;
                pp += l.pPago;
                pa += l.pPagar;
            }
        // The four amounts are compared in one step, and the city's name is printed because the
        // loop would not otherwise show which total failed.
        EXPECT_EQ(std::tuple(t.lRecebido, t.lReceber, t.pPago, t.pPagar), std::tuple(lr, lp, pp, pa)) << t.cidade.toStdString();
        recebido += t.lRecebido;
        receber += t.lReceber;
        pago += t.pPago;
        pagar += t.pPagar;
    }
    Tfrm_relLocacao_Sintese relatorio(nullptr, m.dm, s);
    EXPECT_EQ(std::tuple(relatorio.totalRecebido, relatorio.totalReceber, relatorio.totalPago, relatorio.totalPagar),
              std::tuple(recebido, receber, pago, pagar));
    DireitosUsuario::DefinirLoginManutencao(false);
}

} // namespace sintesefinanceira_teste
