#pragma once

#include <QAbstractItemModel>
#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <iostream>
#include <map>
#include <string>
#include <vector>

// The main of a benchmark program whose code needs a QApplication.
// `preparar` builds what the benchmarks read once the application exists
// and hands back what must live until they end (freed before the
// application); `relatorio` replaces the console report.
inline int ExecutarBenchmarksComAplicacao(int argc, char **argv, const std::function<std::shared_ptr<void>()> &preparar = {},
                                          benchmark::BenchmarkReporter *relatorio = nullptr)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const std::shared_ptr<void> dados = preparar ? preparar() : nullptr;
    if (relatorio)
        benchmark::RunSpecifiedBenchmarks(relatorio);
    else
        benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The bare read a chain is measured against: every column of every row of
// `sql` with its named values bound, forward only, numbers exact. Returns
// the rows read.
inline int LerDiretamente(const QSqlDatabase &db, const QString &sql, const QList<std::pair<QString, QVariant>> &valores = {})
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    q.prepare(sql);
    for (const auto &[nome, valor] : valores)
        q.bindValue(u':' + nome, valor);
    q.exec();
    const int colunas = q.record().count();
    int lidas = 0;
    while (q.next()) {
        for (int c = 0; c < colunas; ++c)
            benchmark::DoNotOptimize(q.value(c));
        ++lidas;
    }
    return lidas;
}

// The walk a grid makes over a model: every cell's display text, fetching
// the further packets as the last row is reached. Returns the rows walked.
inline int PercorrerModelo(QAbstractItemModel &modelo)
{
    const int colunas = modelo.columnCount();
    int lidas = 0;
    for (int l = 0;; ++l, ++lidas) {
        if (l >= modelo.rowCount()) {
            if (!modelo.canFetchMore({}))
                break;
            modelo.fetchMore({});
        }
        for (int c = 0; c < colunas; ++c)
            benchmark::DoNotOptimize(modelo.data(modelo.index(l, c), Qt::DisplayRole));
    }
    return lidas;
}

// The median of a benchmark's times; 0 when it has none.
inline double MedianaTempos(std::vector<double> t)
{
    if (t.empty())
        return 0;
    std::sort(t.begin(), t.end());
    return t.size() % 2 ? t[t.size() / 2] : (t[t.size() / 2 - 1] + t[t.size() / 2]) / 2;
}

// Prints the usual table, then the time of `comparado` as a multiple of
// `base` against the target: the median of each when repeated
// (--benchmark_repetitions, best with --benchmark_enable_random_interleaving=true
// on a busy machine).
class RelatorioRazao : public benchmark::ConsoleReporter
{
public:
    // One comparison: `comparado` may name several benchmarks, separated by
    // commas, each set against the same `base`.
    struct Razao
    {
        std::string base;
        std::string comparado;
        double limite;  // 0: reported, no target
        std::string rotulo = "chain";
        // What the base is called in the printed line.
        std::string nomeBase = "bare";
    };

    RelatorioRazao(std::string base, std::string comparado, double limite, std::string rotulo = "chain",
                   std::string nomeBase = "bare")
        : m_razoes{{std::move(base), std::move(comparado), limite, std::move(rotulo), std::move(nomeBase)}}
    {
    }
    // Several comparisons, printed in this order.
    explicit RelatorioRazao(std::vector<Razao> razoes)
        : m_razoes(std::move(razoes))
    {
    }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            if (r.run_type == Run::RT_Iteration)
                m_tempos[r.run_name.function_name].push_back(r.GetAdjustedRealTime());
            // With --benchmark_report_aggregates_only the repetitions come
            // only as their aggregates.
            else if (r.aggregate_name == "median")
                m_medianas[r.run_name.function_name] = r.GetAdjustedRealTime();
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const Razao &razao : m_razoes) {
            const double base = mediana(razao.base);
            std::size_t inicio = 0;
            while (base > 0 && inicio <= razao.comparado.size()) {
                const std::size_t fim = std::min(razao.comparado.find(',', inicio), razao.comparado.size());
                const std::string nome = razao.comparado.substr(inicio, fim - inicio);
                const std::string rotulo = inicio == 0 ? razao.rotulo : nome;
                std::cout << rotulo << '/' << razao.nomeBase << " ratio: " << mediana(nome) / base << 'x';
                // A ratio without a limit is only reported.
                if (razao.limite > 0)
                    std::cout << " (target <= " << razao.limite << "x)";
                else
                    std::cout << " (reported)";
                std::cout << '\n';
                inicio = fim + 1;
            }
        }
    }

private:
    double mediana(const std::string &nome)
    {
        const auto tempos = m_tempos.find(nome);
        return tempos != m_tempos.end() ? MedianaTempos(tempos->second) : m_medianas[nome];
    }

    std::vector<Razao> m_razoes;
    std::map<std::string, std::vector<double>> m_tempos;
    std::map<std::string, double> m_medianas;
};
