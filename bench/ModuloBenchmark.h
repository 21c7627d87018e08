#pragma once

#include "DataModuloTeste.h"
#include "ExecutarBenchmarks.h"
#include "platform/data/DataSetModel.h"
#include "platform/ui/Dialogos.h"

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

// While it lives, every dialog is answered with nothing and its text kept: a
// run that asks or warns is no run to measure (see `SeAvisou`).
class DialogosGuardados
{
public:
    DialogosGuardados()
        : m_anterior(Dialogos::InstalarManipulador([this](const Dialogos::Pedido &p) {
            m_textos << p.texto;
            return Dialogos::Resposta{};
        }))
    {
    }
    ~DialogosGuardados() { Dialogos::InstalarManipulador(m_anterior); }

    // Ends the benchmark with the texts shown since the last call, if any.
    bool SeAvisou(benchmark::State &state)
    {
        if (m_textos.isEmpty())
            return false;
        state.SkipWithError(m_textos.join(QLatin1Char('|')).toStdString().c_str());
        m_textos.clear();
        return true;
    }

private:
    QStringList m_textos;
    Dialogos::Manipulador m_anterior;
};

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

// The same with several comparisons, each against its own base.
inline int ExecutarRazoesComModulo(int argc, char **argv, DataModuloTeste *&modulo,
                                   const std::function<void(const QSqlDatabase &)> &preparar, std::vector<RelatorioRazao::Razao> razoes)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    auto m = std::make_unique<DataModuloTeste>();
    modulo = m.get();
    preparar(m->db());
    RelatorioRazao relatorio(std::move(razoes));
    benchmark::RunSpecifiedBenchmarks(&relatorio);
    benchmark::Shutdown();
    return 0;
}

inline int ExecutarRazaoComModulo(int argc, char **argv, DataModuloTeste *&modulo,
                                  const std::function<void(const QSqlDatabase &)> &preparar, const char *comparado,
                                  double limite = 2, const char *rotulo = "chain", const char *nomeBase = "bare")
{
    return ExecutarRazoesComModulo(argc, argv, modulo, preparar, {{"BareQSqlQueryLoop", comparado, limite, rotulo, nomeBase}});
}
