#pragma once

#include "DataModuloTeste.h"
#include "ExecutarBenchmarks.h"
#include "platform/data/DataSetModel.h"

#include <QSqlError>
#include <QSqlQuery>

#include <functional>
#include <stdexcept>

// What the benchmarks of the main data module share: the bare read of a
// statement, a chain opened and walked through the grid's item model, and a
// main that fills a fresh module's database and prints the ratio of
// `comparado` to "BareQSqlQueryLoop" (target at most 2×).

// Runs a prepared statement with its positional values; a refusal throws.
inline void Executar(QSqlQuery &q, const QVariantList &valores)
{
    for (const QVariant &v : valores)
        q.addBindValue(v);
    if (!q.exec())
        throw std::runtime_error(q.lastError().text().toStdString());
}

inline void LerSqlRepetido(benchmark::State &state, const QSqlDatabase &db, const QString &sql, int esperadas)
{
    for (auto _ : state) {
        if (LerDiretamente(db, sql) != esperadas)
            state.SkipWithError("wrong row count");
    }
}

inline void PercorrerCadeia(benchmark::State &state, Cadeia &cadeia, int esperadas)
{
    for (auto _ : state) {
        ds::DataSource fonte(&cadeia);
        ds::DataSetModel modelo(&fonte);
        cadeia.open();
        const int lidas = PercorrerModelo(modelo);
        cadeia.close();
        if (lidas != esperadas)
            state.SkipWithError("wrong row count");
    }
}

inline int ExecutarRazaoComModulo(int argc, char **argv, DataModuloTeste *&modulo,
                                  const std::function<void(const QSqlDatabase &)> &preparar, const char *comparado,
                                  double limite = 2, const char *rotulo = "chain", const char *nomeBase = "bare")
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    auto m = std::make_unique<DataModuloTeste>();
    modulo = m.get();
    preparar(m->db());
    RelatorioRazao relatorio("BareQSqlQueryLoop", comparado, limite, rotulo, nomeBase);
    benchmark::RunSpecifiedBenchmarks(&relatorio);
    benchmark::Shutdown();
    return 0;
}
