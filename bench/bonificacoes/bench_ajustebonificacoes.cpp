// The bonus expiry task over 10 000 contracts with a bonus period, as the
// registry runs it at every opening. In June 2024 half are charged in
// advance and already checked this month, half in arrears and checked for
// May (examined, nothing written): a run that changes nothing, against a bare
// read of the task's selection (target at most 2×). "PrimeiraExecucao" runs
// with 1 000 of them expiring (each cleared in a transaction of its own).
#include "../ModuloBenchmark.h"
#include "RelogioTeste.h"
#include "contracts/ciclo/AjusteBonificacoes.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

constexpr int Contratos = 10000;
constexpr int Vencendo = 1000;

DataModuloTeste *modulo = nullptr;

void criarContratos(const QSqlDatabase &db)
{
    QSqlDatabase banco = db;
    banco.transaction();
    QSqlQuery q(banco);
    q.prepare(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_EXCLUIDA, LO_CONTRATORESCINDIDO, LO_VALOR, LO_TAXAADM, LO_DESCONTO, "
                             "LO_DESCONTOVALOR, LO_COBRAALUGUELANTECIPADO, LO_BONIFICACAO_ULTIMAVERIF, LO_BONIFICACAO_MESINICIO, "
                             "LO_BONIFICACAO_PERIODO, LO_BONIFICACAO_CODIGO) values (?, 'N', 'N', 1000, 8, 10, 100, ?, ?, '01/24', 12, ?)"));
    for (int i = 1; i <= Contratos; ++i) {
        q.addBindValue(i);
        q.addBindValue(i % 2 ? QStringLiteral("S") : QStringLiteral("N"));
        q.addBindValue(i % 2 ? QStringLiteral("06/24") : QStringLiteral("05/24"));
        q.addBindValue(i);
        if (!q.exec())
            throw std::runtime_error(q.lastError().text().toStdString());
    }
    banco.commit();
}

void BareQSqlQueryLoop(benchmark::State &state)
{
    LerSqlRepetido(state, modulo->db(), SelecaoBonificacoes(), Contratos);
}

void SegundaExecucao(benchmark::State &state)
{
    RelogioTeste relogio(QDate(2024, 6, 20));
    for (auto _ : state)
        AjustarBonificacoes(modulo->db());
}

void PrimeiraExecucao(benchmark::State &state)
{
    RelogioTeste relogio(QDate(2024, 6, 20));
    const QString vencer = QStringLiteral("update LOCACOES set LO_BONIFICACAO_MESINICIO = '01/24', LO_BONIFICACAO_PERIODO = 2, "
                                          "LO_BONIFICACAO_ULTIMAVERIF = null where LO_CODIGO <= %1")
                               .arg(Vencendo);
    for (auto _ : state) {
        state.PauseTiming();
        SqlQuery::executarDireto(modulo->db(), vencer);
        state.ResumeTiming();
        AjustarBonificacoes(modulo->db());
    }
}

BENCHMARK(BareQSqlQueryLoop)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(SegundaExecucao)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(PrimeiraExecucao)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

int main(int argc, char **argv)
{
    return ExecutarRazaoComModulo(argc, argv, modulo, criarContratos, "SegundaExecucao");
}
