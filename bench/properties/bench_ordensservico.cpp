// The service orders report's list (every order with its property, the
// property's highest contract and the texts of its letters, by date) over
// 10 000 orders, opened through its chain and walked through the grid's item
// model, against a bare QSqlQuery loop over the orders alone. "os/leitura"
// in the closing line.
#include "../ExecutarBenchmarks.h"
#include "common/data/BancoPrincipal.h"
#include "common/data/Cadeia.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/DataSource.h"
#include "properties/inspections/UFiltroOS.h"

#include <QSqlQuery>

namespace bench_ordensservico {

constexpr int Ordens = 10000;

// Written once, before the first measured loop, on the properties the
// program's setup made.
void prepararOrdens()
{
    static const bool feito = [] {
        QSqlDatabase banco = BancoPrincipal();
        banco.transaction();
        QSqlQuery q(banco);
        q.prepare(QStringLiteral("insert into IMOVEISORDEMSERVICO (IO_CODIGO, IO_IMOVEL, IO_SITUACAO, IO_DATA, IO_COBRANCA, IO_FORMAPGTO, "
                                 "IO_FORNECEDORNOME, IO_MORADOR, IO_VALOR) values (?, ?, ?, ?, ?, ?, 'Fornecedor', 'Morador', 100)"));
        static const char *const Letras[] = {"A", "E", "C", "F"};
        for (int i = 1; i <= Ordens; ++i) {
            q.addBindValue(i);
            q.addBindValue(i * 2);
            q.addBindValue(QString::fromLatin1(Letras[i % 4]));
            q.addBindValue(QDate(2024, 1, 1).addDays(i % 365));
            q.addBindValue(QStringLiteral("L"));
            q.addBindValue(QStringLiteral("B"));
            q.exec();
        }
        banco.commit();
        return true;
    }();
    (void)feito;
}

void BareOrdens(benchmark::State &state)
{
    prepararOrdens();
    for (auto _ : state) {
        if (LerDiretamente(BancoPrincipal(), QStringLiteral("select * from IMOVEISORDEMSERVICO order by IO_DATA")) != Ordens)
            state.SkipWithError("wrong row count");
    }
}

void ListaOrdens(benchmark::State &state)
{
    prepararOrdens();
    Cadeia lista(nullptr, QStringLiteral("cds_OS"), QStringLiteral("IMOVEISORDEMSERVICO"), TFrm_FiltroOS::SqlBase() + QStringLiteral(" ORDER BY IO_DATA"));
    lista.dst().setDatabase(BancoPrincipal());
    TFrm_FiltroOS::PrepararLista(lista);
    for (auto _ : state) {
        ds::DataSource fonte(&lista);
        ds::DataSetModel modelo(&fonte);
        lista.open();
        const int lidas = PercorrerModelo(modelo);
        lista.close();
        if (lidas != Ordens)
            state.SkipWithError("wrong row count");
    }
}

BENCHMARK(BareOrdens)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(ListaOrdens)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace bench_ordensservico
