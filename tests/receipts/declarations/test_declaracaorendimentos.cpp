/*
 * Runs the SQL of the income statement against a small test portfolio and compares its rows,
 * flattened to text, with expected lists. Itens builds and reads the query for one rental and one
 * owner. The test first adds fee entries to the portfolio, then asks for the same data as owner,
 * tenant and co-owner, by payment date and by due year. The last two checks depend on the update
 * made just before them.
 */
#include "DimobTeste.h"

#include "receipts/declarations/DeclaracaoRendimentos.h"

#include <gtest/gtest.h>

using namespace declaracao;

namespace declaracaorendimentos_teste {

// Description, value and fee of each item the statement lists.
QStringList Itens(const DataModuloTeste &m, Modelo modelo, Periodo periodo, int locacao, int proprietario)
{
    SqlQuery q(m.db());
    q.setSql(SqlItensDeclaracao(modelo, periodo, Ordem::DataVencimento));
    q.setParam(QStringLiteral("PLOCACAO"), locacao);
    q.setParam(QStringLiteral("PPROPRIETARIO"), proprietario);
    // The parameters follow the period: the due-year query takes the single PANO, the others a
    // first and a last day. Both forms cover 2024 here.
    if (periodo == Periodo::AnoVencimento) {
        q.setParam(QStringLiteral("PANO"), 2024);
    } else {
        q.setParam(QStringLiteral("PDATAINI"), QDate(2024, 1, 1));
        q.setParam(QStringLiteral("PDATAFIM"), QDate(2024, 12, 31));
    }
    QStringList r;
    // A null TAXA becomes "-" and a zero becomes "0,00", so the lists tell a rent without a fee
    // item from an entry that bears no fee.
    for (q.open(); !q.eof(); q.next())
        r << q.asString(QStringLiteral("DRP_DESCRICAO")) + u' ' + q.asString(QStringLiteral("DRP_MESREF")) + u' '
                 + q.asCurrency(QStringLiteral("DRP_VALOR")).toBr() + u'/'
                 + (q.value(QStringLiteral("TAXA")).isNull() ? QStringLiteral("-") : q.asCurrency(QStringLiteral("TAXA")).toBr());
    return r;
}

} // namespace declaracaorendimentos_teste
using namespace declaracaorendimentos_teste;

TEST(DeclaracaoRendimentos, TaxaDoAluguelPeloMesDeReferencia)
{
    DataModuloTeste m;
    DimobTeste::Carteira(m);
    // The rent of 12/24 has two fee items (a correction made a second one);
    // a contract-fee entry marked for the declaration stays out of the tenant's statement.
    m.executar(QStringLiteral("insert into DREPRO (DRP_RECIBO, DRP_ITEM, DRP_LOCACAO, DRP_TIPO, DRP_DESCRICAO, DRP_VALOR, DRP_VALORPAGO, "
                              "DRP_MESREF, DRP_PROPRIETARIO, DRP_LANCARDIMOB, DRP_TAXACONTR, DRP_VENCIMENTO) values "
                              "(4, 4, 1, 'L', 'Taxa Adm sobre aluguel mes 12/24', -50, -50, '12/24', 10, 'N', 'N', '2024-12-28')"));
    m.executar(QStringLiteral("insert into DREPRO (DRP_RECIBO, DRP_ITEM, DRP_LOCACAO, DRP_TIPO, DRP_DESCRICAO, DRP_VALOR, DRP_VALORPAGO, "
                              "DRP_MESREF, DRP_PROPRIETARIO, DRP_LANCARDIMOB, DRP_TAXACONTR, DRP_VENCIMENTO) values "
                              "(4, 5, 1, 'L', 'Taxa Adm sobre aluguel mes 12/24', -10, -10, '12/24', 10, 'N', 'N', '2024-12-28')"));
    m.executar(QStringLiteral("insert into DREPRO (DRP_RECIBO, DRP_ITEM, DRP_LOCACAO, DRP_TIPO, DRP_DESCRICAO, DRP_VALOR, DRP_VALORPAGO, "
                              "DRP_MESREF, DRP_PROPRIETARIO, DRP_LANCARDIMOB, DRP_TAXACONTR, DRP_VENCIMENTO) values "
                              "(4, 6, 1, 'L', 'Taxa de contrato', -200, -200, '12/24', 10, 'S', 'S', '2024-12-28')"));

    // Due dates are the payment dates here: 12/23 was due in January 2024.
    const QStringList proprietario{"Aluguel 12/23 540,00/-", "Aluguel 01/24 540,00/60,00", "Aluguel 02/24 540,00/-",
                                   "Aluguel 12/24 540,00/60,00", "Reembolso IPTU 12/24 100,00/0,00", "Taxa de contrato 12/24 -200,00/0,00"};
    // The two fee items of 12/24 come back as one positive fee, 50 + 10 = 60,00, and the rent
    // stays a single row instead of appearing once per fee item.
    EXPECT_EQ(Itens(m, Modelo::Proprietario, Periodo::DataPagamento, 1, 10), proprietario);
    EXPECT_EQ(Itens(m, Modelo::Proprietario, Periodo::AnoVencimento, 1, 10), proprietario);
    // The contract fee is the last of the owner's rows, so dropping it gives the tenant's list.
    QStringList locatario = proprietario;
    locatario.removeLast();
    EXPECT_EQ(Itens(m, Modelo::Locatario, Periodo::DataPagamento, 1, 10), locatario);
    // The co-owner gets the 360,00 share alone, without the main owner's items.
    EXPECT_EQ(Itens(m, Modelo::Proprietario, Periodo::DataPagamento, 1, 30), QStringList{"Aluguel 01/24 360,00/-"});
    // Rental 2's rent of 05/24 fell due in 2024 and was paid in 2025.
    m.executar(QStringLiteral("update DREPRO set DRP_VENCIMENTO = '2024-05-10' where DRP_RECIBO = 8"));
    // By payment date the rent paid in 2025 stays out, leaving two items; by due year it counts as
    // the third.
    EXPECT_EQ(Itens(m, Modelo::Proprietario, Periodo::DataPagamento, 2, 11).size(), 2);
    EXPECT_EQ(Itens(m, Modelo::Proprietario, Periodo::AnoVencimento, 2, 11).size(), 3);
}
