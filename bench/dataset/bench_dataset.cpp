// A chain of 20 000 client-like rows opened and walked through the grid's
// item model, against a bare QSqlQuery loop reading the same rows. The
// closing line gives the chain's time as a multiple of the bare loop's.
#include "../ExecutarBenchmarks.h"
#include "InstalacaoTeste.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/SqlQuery.h"

#include <QApplication>
#include <QSqlQuery>
#include <QSqlRecord>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Rows inserted by criarClientes and the count each benchmark must read back, so a partial read
// can't pass for a fast one.
constexpr int Linhas = 20000;
// Both benchmarks run this same text, so the ratio compares the two ways of reading and not two
// statements.
const QString Selecao = QStringLiteral("select * from CLIENTES order by CL_CODIGO");

// Set in main before the benchmarks run, as they receive nothing but their state. main's
// unique_ptr owns the object, so this pointer must not be used after main ends.
InstalacaoTeste *instalacao = nullptr;

// The table is created first, then all rows go in under one transaction, which spares a commit per
// row.
void criarClientes(QSqlDatabase db)
{
    SqlQuery::executarDireto(db, QStringLiteral(
        "create table CLIENTES (CL_CODIGO integer not null primary key, CL_NOME varchar(60), CL_ENDERECO varchar(80), "
        "CL_BAIRRO varchar(40), CL_CIDADE varchar(40), CL_UF char(2), CL_CEP varchar(9), CL_CPF varchar(14), "
        "CL_FONE varchar(15), CL_EMAIL varchar(60), CL_NASC date, CL_LIMITE numeric(15,2), CL_ATIVO char(1))"));
    db.transaction();
    QSqlQuery ins(db);
    ins.prepare(QStringLiteral("insert into CLIENTES values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 1; i <= Linhas; ++i) {
        ins.addBindValue(i);
        ins.addBindValue(QString::fromUtf8("Cliente número %1 da Silva D'Ávila").arg(i));
        ins.addBindValue(QStringLiteral("Rua das Flores, %1 - apto %2").arg(i % 900).arg(i % 40));
        ins.addBindValue(QString::fromUtf8("Jardim Botânico"));
        ins.addBindValue(QStringLiteral("Curitiba"));
        ins.addBindValue(QStringLiteral("PR"));
        // The suffix is padded to three digits: row 7 gives 80000-007, and so does row 1007.
        ins.addBindValue(QStringLiteral("80000-%1").arg(i % 1000, 3, 10, QLatin1Char('0')));
        ins.addBindValue(QStringLiteral("123.456.789-%1").arg(i % 100, 2, 10, QLatin1Char('0')));
        ins.addBindValue(QStringLiteral("(41) 3333-%1").arg(i % 10000, 4, 10, QLatin1Char('0')));
        ins.addBindValue(QStringLiteral("cliente%1@exemplo.com.br").arg(i));
        ins.addBindValue(QDate(1950, 1, 1).addDays(i));
        // Whole part and cents are put together as text: row 105 gives 735.05.
        ins.addBindValue(QStringLiteral("%1.%2").arg(i * 7).arg(i % 100, 2, 10, QLatin1Char('0')));
        ins.addBindValue(i % 3 ? QStringLiteral("S") : QStringLiteral("N"));
        if (!ins.exec())
            throw std::runtime_error("insert failed");
    }
    db.commit();
}

void BareQSqlQueryLoop(benchmark::State &state)
{
    QSqlDatabase db = instalacao->banco();
    for (auto _ : state) {
        if (LerDiretamente(db, Selecao) != Linhas)
            state.SkipWithError("wrong row count");
    }
}

// Each iteration builds the whole chain anew, so the time covers opening and tearing down as well
// as the walk. Every object is given the address of one declared before it. Locals are destroyed
// in reverse, model first and query last, so the order of these declarations must stay.
void ChainThroughItemModel(benchmark::State &state)
{
    QSqlDatabase db = instalacao->banco();
    for (auto _ : state) {
        SqlQuery consulta(db);
        consulta.setSql(Selecao);
        ds::Provider provedor(&consulta, QStringLiteral("CLIENTES"));
        ds::ClientDataSet clientes;
        clientes.setProvider(&provedor);
        // Only three of the thirteen selected columns are declared as fields, and this is done
        // before open().
        clientes.addField(QStringLiteral("CL_CODIGO"), ds::FieldType::Integer).setDisplayFormat(QStringLiteral("00000"));
        clientes.addField(QStringLiteral("CL_NOME"), ds::FieldType::String, 60).setDisplayLabel(QStringLiteral("Nome"));
        clientes.addField(QStringLiteral("CL_LIMITE"), ds::FieldType::Currency).setDisplayFormat(QStringLiteral("###,###,###,##0.00"));
        ds::DataSource fonte(&clientes);
        ds::DataSetModel modelo(&fonte);
        clientes.open();
        const int lidas = PercorrerModelo(modelo);
        if (lidas != Linhas)
            state.SkipWithError("wrong row count");
    }
}

BENCHMARK(BareQSqlQueryLoop)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(ChainThroughItemModel)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace

// The platform is chosen before QApplication is constructed, because it is read then; offscreen
// lets the run do without a display. The table is filled once, outside the timed loops.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    auto inst = std::make_unique<InstalacaoTeste>(InstalacaoTeste::Opcoes{true, false});
    instalacao = inst.get();
    criarClientes(inst->banco());
    // The two names are those the functions are registered under below BENCHMARK, so renaming a
    // function means changing them here too.
    RelatorioRazao relatorio("BareQSqlQueryLoop", "ChainThroughItemModel", 1.5);
    benchmark::RunSpecifiedBenchmarks(&relatorio);
    benchmark::Shutdown();
    return 0;
}
