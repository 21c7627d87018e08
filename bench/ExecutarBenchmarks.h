#pragma once

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

#include <benchmark/benchmark.h>

#include <iostream>
#include <map>
#include <string>

// The main of a benchmark program whose code needs a QApplication.
inline int ExecutarBenchmarksComAplicacao(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The bare read a chain is measured against: every column of every row of
// `sql`, forward only, numbers exact. Returns the rows read.
inline int LerDiretamente(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    q.exec(sql);
    const int colunas = q.record().count();
    int lidas = 0;
    while (q.next()) {
        for (int c = 0; c < colunas; ++c)
            benchmark::DoNotOptimize(q.value(c));
        ++lidas;
    }
    return lidas;
}

// Prints the usual table, then the time of `comparado` as a multiple of
// `base` against the 2x target.
class RelatorioRazao : public benchmark::ConsoleReporter
{
public:
    RelatorioRazao(std::string base, std::string comparado)
        : m_base(std::move(base))
        , m_comparado(std::move(comparado))
    {
    }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs)
            m_tempos[r.run_name.function_name] = r.GetAdjustedRealTime();
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double base = m_tempos[m_base];
        if (base > 0)
            std::cout << "chain/bare ratio: " << m_tempos[m_comparado] / base << "x (target <= 2x)\n";
    }

private:
    std::string m_base;
    std::string m_comparado;
    std::map<std::string, double> m_tempos;
};
