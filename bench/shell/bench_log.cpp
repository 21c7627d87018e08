// The activity-log viewer's "&Aplicar" over a period of 50 000 LOG rows (one
// day), against a bare QSqlQuery loop reading the same rows with the same
// condition. Compare BM_LogAplicarPeriodo with BM_LogLeituraSimples: the
// target is at most twice the bare read.
#include "InstalacaoTeste.h"
#include "common/data/UDM.h"
#include "shell/ULog.h"

#include <QDateEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>

#include <benchmark/benchmark.h>

namespace {

// One row per second from midnight puts the last one at 13:53:19, so all 50 000 fall on Dia.
constexpr int Linhas = 50000;
const QDate Dia(2026, 3, 10);

// An installation whose main data module has started, with a day of LOG rows.
struct BancoComLog
{
    // The two hooks are replaced by no-ops before DataModuleCreate, so nothing it triggers through
    // them can open an editor or end the benchmark.
    BancoComLog()
    {
        inst.copiarScripts();
        dm.AbrirParaEdicao = [](const QString &) {};
        dm.EncerrarAplicacao = [] {};
        dm.DataModuleCreate();
        QSqlDatabase db = dm.SQLConnect();
        db.transaction();
        QSqlQuery ins(db);
        ins.prepare(QStringLiteral("INSERT INTO LOG (ID, TABELA, EVENTO, TERMINAL, USUARIO, EMPRESA, TEXTO, DATA_ALTERACAO) "
                                   "VALUES (?, ?, ?, ?, ?, 1, ?, ?)"));
        // The values repeat in cycles: each ID occurs ten times, and TEXTO is filled on one row in
        // four and null on the rest.
        for (int i = 0; i < Linhas; ++i) {
            ins.addBindValue(i % 5000);
            ins.addBindValue(i % 2 ? QStringLiteral("CLIENTES") : QStringLiteral("IMOVEIS"));
            ins.addBindValue(QString(QChar(u"IAE"[i % 3])));
            ins.addBindValue(QStringLiteral("ESTACAO%1").arg(i % 7));
            ins.addBindValue(QStringLiteral("%1 - USUARIO").arg(i % 11, 2, 10, QLatin1Char('0')));
            ins.addBindValue(i % 4 ? QVariant() : QVariant(QStringLiteral("Valor alterado de %1 para %2").arg(i).arg(i + 1)));
            ins.addBindValue(QDateTime(Dia, QTime(0, 0)).addSecs(i));
            if (!ins.exec())
                throw std::runtime_error("insert failed");
        }
        db.commit();
    }

    // Declared before dm so that it is destroyed after it: the data module works on this
    // installation.
    InstalacaoTeste inst{InstalacaoTeste::Opcoes{true, false}};
    TDM dm;
};

// Built on first use and then shared by both benchmarks; they call it ahead of their timed loops,
// so the inserts are not measured.
BancoComLog &Banco()
{
    static BancoComLog b;
    return b;
}

void BM_LogLeituraSimples(benchmark::State &state)
{
    QSqlDatabase db = Banco().dm.SQLConnect();
    for (auto _ : state) {
        QSqlQuery q(db);
        // Forward-only lets the driver drop rows already read, keeping the baseline a plain read.
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("select * from LOG WHERE DATA_ALTERACAO >= ? and DATA_ALTERACAO <= ?"));
        q.addBindValue(QDateTime(Dia, QTime(0, 0)));
        q.addBindValue(QDateTime(Dia.addDays(1), QTime(0, 0)));
        q.exec();
        const int colunas = q.record().count();
        int lidas = 0;
        for (; q.next(); ++lidas)
            for (int c = 0; c < colunas; ++c)
                benchmark::DoNotOptimize(q.value(c));
        // Rows beyond the inserted ones are accepted, only a shortage is an error.
        if (lidas < Linhas)
            state.SkipWithError("wrong row count");
    }
}

void BM_LogAplicarPeriodo(benchmark::State &state)
{
    TDM &dm = Banco().dm;
    TFrm_LOG janela(dm);
    // Both ends are the same day, which the viewer has to treat as the whole day to reach Linhas.
    janela.EdtDe->setDate(Dia);
    janela.EdtAte->setDate(Dia);
    janela.show();
    for (auto _ : state) {
        // click() runs the connected slot before returning, so the check sees the finished load.
        janela.BtnAplicar->click();
        if (dm.cds_log.recordCount() < Linhas)
            state.SkipWithError("wrong row count");
    }
}

BENCHMARK(BM_LogLeituraSimples)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_LogAplicarPeriodo)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace
