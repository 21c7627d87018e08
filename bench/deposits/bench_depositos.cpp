// The deposit list of 2 000 owner receipts of 800 owners whose payouts lie
// with the client, each owner with a permanent split form of two accounts
// (70 % / 30 %), against a bare loop reading the same forms and accounts and
// summing the receipts per owner (target at most 2×). Medians of three
// repetitions on a loaded machine: 24.8× while the list read each owner's
// forms and accounts in statements of its own, 1.2× reading them all at once.
#include "../ModuloBenchmark.h"
#include "receipts/relatorios/RelacaoDeposito.h"

#include <QHash>
#include <QSqlQuery>

namespace {

constexpr int Recibos = 2000;
constexpr int Proprietarios = 800;

DataModuloTeste *modulo = nullptr;

void Preparar(const QSqlDatabase &db)
{
    QSqlDatabase banco = db;
    banco.transaction();
    QSqlQuery q(banco);
    q.exec(QStringLiteral("insert into BANCOS (BN_CODIGO, BN_DESCRICAO) values (1, 'BANCO UM')"));
    q.exec(QStringLiteral("insert into BANCOS (BN_CODIGO, BN_DESCRICAO) values (2, 'BANCO DOIS')"));
    QSqlQuery cliente(banco), forma(banco), conta(banco);
    cliente.prepare("insert into CLIENTES (CL_CODIGO, CL_NOME) values (?, ?)");
    forma.prepare("insert into CLIFORMAPAG (CF_CLIENTE, CF_CODIGO, CF_FIXO, CF_TIPO) values (?, 1, 'P', 'P')");
    conta.prepare("insert into CLIFORMAPAGCONTA (CFC_CLIENTEFORMAPAG, CFC_CODIGOFORMAPAG, CFC_SEQUENCIAL, CFC_BANCO, CFC_AGENCIA, "
                  "CFC_CONTA, CFC_TIPOCONTA, CFC_PERCENTUAL) values (?, 1, ?, ?, '0001', ?, 'C', ?)");
    for (int p = 1; p <= Proprietarios; ++p) {
        Executar(cliente, {p, QStringLiteral("PROPRIETARIO %1").arg(p)});
        Executar(forma, {p});
        Executar(conta, {p, 1, 1, QStringLiteral("A%1").arg(p), 70});
        Executar(conta, {p, 2, 2, QStringLiteral("B%1").arg(p), 30});
    }
    banco.commit();
}

// In the order of their owners, as the receipts form hands them over.
QList<ReciboDeposito> RecibosDaExecucao()
{
    QList<ReciboDeposito> recibos;
    for (int r = 0; r < Recibos; ++r) {
        ReciboDeposito d;
        const int dono = r * Proprietarios / Recibos + 1;
        d.proprietario = dono;
        d.nomeProprietario = QStringLiteral("PROPRIETARIO %1").arg(dono);
        d.diaPagamento = 10;
        d.valor = Currency::fromCents(100000 + r);
        d.locacao = r + 1;
        recibos << d;
    }
    return recibos;
}

void BareQSqlQueryLoop(benchmark::State &state)
{
    const QList<ReciboDeposito> recibos = RecibosDaExecucao();
    for (auto _ : state) {
        QHash<int, Currency> totais;
        for (const ReciboDeposito &r : recibos)
            totais[r.proprietario.toInt()] += r.valor;
        QSqlQuery formas(modulo->db()), contas(modulo->db());
        formas.setForwardOnly(true);
        contas.setForwardOnly(true);
        contas.setNumericalPrecisionPolicy(QSql::HighPrecision);
        formas.prepare("select CF_CODIGO, CF_FIXO, CF_TIPO, CF_DATAINI, CF_DATAFIM from CLIFORMAPAG where CF_CLIENTE = ?");
        contas.prepare("select CFC.CFC_SEQUENCIAL, CFC.CFC_BANCO, CFC.CFC_AGENCIA, CFC.CFC_CONTA, CFC.CFC_TIPOCONTA, CFC.CFC_TITULAR, "
                       "CFC.CFC_PERCENTUAL, BN.BN_DESCRICAO from CLIFORMAPAGCONTA CFC left outer join BANCOS BN on BN.BN_CODIGO = "
                       "CFC.CFC_BANCO where CFC.CFC_CLIENTEFORMAPAG = ? and CFC.CFC_CODIGOFORMAPAG = ?");
        Currency soma;
        int linhas = 0;
        for (auto t = totais.cbegin(); t != totais.cend(); ++t) {
            Executar(formas, {t.key()});
            while (formas.next()) {
                Executar(contas, {t.key(), formas.value(0)});
                while (contas.next()) {
                    for (int c = 0; c < 8; ++c)
                        benchmark::DoNotOptimize(contas.value(c));
                    soma += t.value().percent(contas.value(6).toString());
                    ++linhas;
                }
            }
        }
        benchmark::DoNotOptimize(soma);
        if (linhas != 2 * Proprietarios)
            state.SkipWithError("wrong line count");
    }
}

void Depositos(benchmark::State &state)
{
    const QList<ReciboDeposito> recibos = RecibosDaExecucao();
    for (auto _ : state) {
        const RelacaoDeposito r = MontarDepositos(modulo->db(), recibos, QStringLiteral("05/24"), 5);
        if (r.linhas.size() != 2 * Proprietarios || !r.avisos.isEmpty())
            state.SkipWithError("wrong deposit lines");
    }
}

BENCHMARK(BareQSqlQueryLoop)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Depositos)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return ExecutarRazaoComModulo(argc, argv, modulo, Preparar, "Depositos", 2, "deposits");
}
