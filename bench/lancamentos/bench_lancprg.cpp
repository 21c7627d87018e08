// The main data module's programmed-entry chain over 20 000 entries, opened
// and walked through the grid's item model with its calculated names,
// against a bare QSqlQuery loop reading the same statement. The closing
// line gives the chain's time as a multiple of the bare loop's.
#include "../ModuloBenchmark.h"

#include <QSqlError>

namespace {

// criarLancamentos fills clients, properties, rentals and the programmed entries, with values
// computed from the row number so that each run sees the same data. The bare loop then reads the
// chain's own command text, which keeps both benchmarks on the same statement, and both are given
// the same row count. main hands the filling function and the module pointer to the shared runner,
// and the benchmarks need modulo to be set by the time they start.
constexpr int Lancamentos = 20000;

DataModuloTeste *modulo = nullptr;

void criarLancamentos(const QSqlDatabase &db)
{
    QSqlDatabase banco = db;
    banco.transaction();
    QSqlQuery q(banco);
    q.prepare(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME) values (?, ?)"));
    for (int i = 1; i <= 1000; ++i) {
        q.addBindValue(i);
        q.addBindValue(QString::fromUtf8("Cliente %1 D'Ávila").arg(i));
        q.exec();
    }
    q.prepare(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO) values (?, ?, ?)"));
    for (int i = 1; i <= 1000; ++i) {
        q.addBindValue(i);
        q.addBindValue(QStringLiteral("Rua das Flores, %1").arg(i));
        // Owners are clients 1 to 500 and tenants, below, 501 to 1000, so no client is both.
        // Property 499 belongs to client 500, property 500 to client 1.
        q.addBindValue(i % 500 + 1);
        q.exec();
    }
    q.prepare(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA) values (?, ?, ?, 'N')"));
    for (int i = 1; i <= 800; ++i) {
        q.addBindValue(i);
        q.addBindValue(i);
        q.addBindValue(500 + i % 500 + 1);
        q.exec();
    }
    SqlQuery::executarDireto(banco, QStringLiteral("insert into GRUPLANC (GL_CODIGO, GL_DESCRICAO) values (1, 'Condomínio')"));
    q.prepare(QStringLiteral("insert into LANCPRG (LLP_CODIGO, LLP_LOCACAO, LLP_IMOVEL, LLP_DESCRICAO, LLP_VALOR, LLP_MESANOINI, "
                             "LLP_QUANTPARC, LLP_LOCPROP, LLP_REPASSAR, LLP_VENCIMENTO, LLP_GRUPO, LLP_PARTICIPANTE, "
                             "LLP_TODOSPROPRIETARIOS) values (?, ?, ?, 'Parcela do condomínio', ?, '05/25', 12, ?, ?, '2025-05-10', 1, ?, 'N')"));
    for (int i = 1; i <= Lancamentos; ++i) {
        // Every tenth entry has no rental and names its property directly, one of 900 to 990,
        // which lie beyond the 800 properties rented above. The others take a rental from 1 to
        // 800: entry 799 takes rental 800, entry 801 takes rental 2.
        const bool semLocacao = i % 10 == 0;
        q.addBindValue(i);
        q.addBindValue(semLocacao ? QVariant() : QVariant(i % 800 + 1));
        q.addBindValue(semLocacao ? QVariant(900 + i % 100) : QVariant());
        q.addBindValue(QStringLiteral("%1.25").arg(100 + i % 900));
        q.addBindValue(i % 2 ? QStringLiteral("L") : QStringLiteral("P"));
        q.addBindValue(i % 3 ? QStringLiteral("S") : QStringLiteral("N"));
        // Every seventh entry gets a participant and the rest bind NULL: entry 7 names client 8.
        q.addBindValue(i % 7 == 0 ? QVariant(i % 1000 + 1) : QVariant());
        if (!q.exec())
            throw std::runtime_error(q.lastError().text().toStdString());
    }
    banco.commit();
}

void BareQSqlQueryLoop(benchmark::State &state)
{
    LerSqlRepetido(state, modulo->db(), modulo->dm.cds_LancPrg.commandText(), Lancamentos);
}

void ChainThroughItemModel(benchmark::State &state)
{
    PercorrerCadeia(state, modulo->dm.cds_LancPrg, Lancamentos);
}

BENCHMARK(BareQSqlQueryLoop)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(ChainThroughItemModel)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace

int main(int argc, char **argv)
{
    return ExecutarRazaoComModulo(argc, argv, modulo, criarLancamentos, "ChainThroughItemModel");
}
