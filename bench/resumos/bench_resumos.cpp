// The tenant rent summary over a year of 10 000 contracts (one paid rent
// item a month each), against a bare QSqlQuery loop reading the same items
// with their contract, property and owner. The closing line gives the
// summary's time as a multiple of the bare loop's.
#include "../ModuloBenchmark.h"
#include "common/library/ResumosPeriodo.h"

#include <QSqlError>

namespace {

// With Meses it fixes the rows the bare loop is to read: 10000 * 12 = 120000.
constexpr int Locacoes = 10000;
constexpr int Meses = 12;

DataModuloTeste *modulo = nullptr;

// Writes owners, properties, contracts, then receipts with their items, all in one transaction.
// The fee flags follow different patterns, so the summary meets several combinations of contract,
// property and owner settings.
void criarRecibos(const QSqlDatabase &db)
{
    QSqlDatabase banco = db;
    banco.transaction();
    QSqlQuery q(banco);
    q.prepare(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME, CL_TAXASCONFIGURACOES, CL_COMISSAOLOCACAO) values (?, 'Dono', ?, 8)"));
    for (int i = 1; i <= 1000; ++i) {
        q.addBindValue(i);
        q.addBindValue(i % 2 ? QStringLiteral("S") : QStringLiteral("N"));
        q.exec();
    }
    q.prepare(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_TAXASPROPRIETARIO, IM_COMISSAOLOCACAO) "
                             "values (?, 'Rua', ?, ?, 9)"));
    for (int i = 1; i <= Locacoes; ++i) {
        q.addBindValue(i);
        // Spreads the properties over the 1000 owners, ten each: property 1 goes to owner 2,
        // property 999 to owner 1000 and property 1000 to owner 1.
        q.addBindValue(i % 1000 + 1);
        // N on every third property, independent of the contract's flag, which follows odd and
        // even.
        q.addBindValue(i % 3 ? QStringLiteral("S") : QStringLiteral("N"));
        q.exec();
    }
    q.prepare(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_VALOR, LO_DESCONTOVALOR, LO_DESCONTO, LO_TAXAADM, LO_TAXASIMOVEL) "
                             "values (?, ?, 1000, 100, 10, 10, ?)"));
    for (int i = 1; i <= Locacoes; ++i) {
        q.addBindValue(i);
        q.addBindValue(i);
        // Odd contracts get S. Their owner, i % 1000 + 1, is then even and has N, so contract and
        // owner flags are opposite: contract 6 has N and its owner 7 has S.
        q.addBindValue(i % 2 ? QStringLiteral("S") : QStringLiteral("N"));
        q.exec();
    }
    QSqlQuery recibo(banco);
    recibo.prepare(QStringLiteral("insert into RECIBLOC (RL_CODIGO, RL_LOCACAO, RL_DATAPGTO) values (?, ?, ?)"));
    QSqlQuery item(banco);
    item.prepare(QStringLiteral("insert into DRELOC (DRL_RECIBO, DRL_ITEM, DRL_TIPO, DRL_LOCACAO, DRL_VALOR, DRL_VALORPAGO) "
                                "values (?, 1, 'A', ?, 1000, ?)"));
    int codigo = 0;
    for (int mes = 1; mes <= Meses; ++mes)
        for (int i = 1; i <= Locacoes; ++i) {
            // The code runs on through the months instead of restarting: contract 1 has receipt 1
            // in January and 10001 in February, and the last is 120000. The item below binds the
            // same value to belong to this receipt.
            recibo.addBindValue(++codigo);
            recibo.addBindValue(i);
            recibo.addBindValue(QDate(2025, mes, 10));
            // A failed receipt stops the setup with the driver's message, before any item is
            // written for it.
            if (!recibo.exec())
                throw std::runtime_error(recibo.lastError().text().toStdString());
            item.addBindValue(codigo);
            item.addBindValue(i);
            // Every fourth contract pays 50 more than the 1000 due, so paid and due amounts differ
            // on a quarter of the items.
            item.addBindValue(i % 4 ? QStringLiteral("1000.00") : QStringLiteral("1050.00"));
            item.exec();
        }
    banco.commit();
}

void BareQSqlQueryLoop(benchmark::State &state)
{
    // The date range covers the twelve payment days, the 10th of each month, and every item is of
    // type A, so no fixture row is filtered out.
    LerSqlRepetido(state, modulo->db(), QStringLiteral(
        "select DRL.DRL_VALOR, DRL.DRL_VALORPAGO, LO.LO_CODIGO, LO.LO_DESCONTOVALOR, LO.LO_VALOR, LO.LO_TAXAADM, LO.LO_TAXASIMOVEL, "
        "LO.LO_DESCONTO, IM.IM_TAXASPROPRIETARIO, IM.IM_COMISSAOLOCACAO, CL.CL_TAXASCONFIGURACOES, CL.CL_COMISSAOLOCACAO "
        "from DRELOC DRL left outer join RECIBLOC RL on RL.RL_CODIGO = DRL.DRL_RECIBO "
        "left outer join LOCACOES LO on LO.LO_CODIGO = DRL.DRL_LOCACAO left outer join IMOVEIS IM on IM.IM_CODIGO = LO.LO_IMOVEL "
        "left outer join CLIENTES CL on CL.CL_CODIGO = IM.IM_PROPIETARIO "
        "where RL.RL_DATAPGTO between '2025-01-01' and '2025-12-31' and DRL.DRL_TIPO = 'A'"), Locacoes * Meses);
}

void ResumoAlugueisLocatarioAno(benchmark::State &state)
{
    // Kept outside the loop so that its first line can become the label after the last iteration.
    // value(0) gives an empty string if the summary has no lines.
    QStringList memo;
    for (auto _ : state) {
        // Covers the same year as the bare statement, but the dates are passed as day/month/year
        // text.
        ResumoAlugueisLocatario(memo, QStringLiteral("01/01/2025"), QStringLiteral("31/12/2025"));
        benchmark::DoNotOptimize(memo);
    }
    state.SetLabel(memo.value(0).toStdString());
}

BENCHMARK(BareQSqlQueryLoop)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(ResumoAlugueisLocatarioAno)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace

int main(int argc, char **argv)
{
    return ExecutarRazaoComModulo(argc, argv, modulo, criarRecibos, "ResumoAlugueisLocatarioAno");
}
