// The client registry's list over 20 000 clients: the quick search with an
// empty text opens it (every client, ordered by code) and the list grid's
// model is walked as a grid asks for it, against a bare QSqlQuery loop
// reading the same statement. The closing line gives the list's time as a
// multiple of the bare loop's.
#include "DataModuloTeste.h"
#include "../ExecutarBenchmarks.h"
#include "clients/UCad_Clientes.h"
#include "common/data/UDMSearch.h"
#include "common/data/UDM_2.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DbGrid.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

constexpr int Clientes = 20000;

// Plain pointers that own nothing: main holds both objects and sets these before the benchmarks
// run.
DataModuloTeste *modulo = nullptr;
TFrm_Cad_Clientes *tela = nullptr;

void criarClientes(const QSqlDatabase &db)
{
    // The clients below refer to these rows by code: CL_CIDADERES is 1, CL_CIDADECOM is 2 and
    // CL_BANCO is 104.
    for (const char *sql : {
             "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO, CI_CEP) values (1, 'Curitiba', 'PR', '80000000')",
             "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (2, 'Maringá', 'PR')",
             "insert into BANCOS (BN_CODIGO, BN_DESCRICAO) values (104, 'Caixa')",
         })
        SqlQuery::executarDireto(db, QString::fromUtf8(sql));
    // transaction() and commit() are not const; the copy is a handle to the same connection, so
    // the transaction covers q as well.
    QSqlDatabase banco = db;
    banco.transaction();
    QSqlQuery q(banco);
    q.prepare(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME, CL_CPF, CL_FONERES, CL_CELULAR, CL_EMAIL, CL_ENDERECORES, "
                             "CL_BAIRRORES, CL_CIDADERES, CL_CIDADECOM, CL_CEPRES, CL_PROPIETARIO, CL_LOCATARIO, CL_TIPOPESSOA, "
                             "CL_EXCLUIDO, CL_NASCIMENTO, CL_RENDA, CL_BANCO, CL_OBS) "
                             "values (?, ?, ?, '4133330000', '41999990000', ?, ?, 'Centro', 1, 2, '80010000', 'S', 'N', 'F', ?, "
                             "'1980-05-17', ?, 104, ?)"));
    // Codes 20001 to 20500 are the archived rows; if the search let them through, both loops would
    // count 20 500 and report an error.
    for (int i = 1; i <= Clientes + 500; ++i) {
        q.addBindValue(i);
        q.addBindValue(QString::fromUtf8("Cliente %1 D'Ávila da Conceição").arg(i));
        q.addBindValue(QStringLiteral("%1").arg(10000000000LL + i));
        q.addBindValue(QStringLiteral("cliente%1@exemplo.com.br").arg(i));
        q.addBindValue(QStringLiteral("Rua das Flores, %1").arg(i % 900));
        // 500 archived clients, the rest without the mark or with "N".
        q.addBindValue(i > Clientes ? QVariant(QStringLiteral("S")) : i % 2 ? QVariant(QStringLiteral("N")) : QVariant());
        q.addBindValue(QStringLiteral("%1.50").arg(2000 + i % 5000));
        q.addBindValue(QStringLiteral("Cliente desde a abertura da agência."));
        if (!q.exec())
            throw std::runtime_error(q.lastError().text().toStdString());
    }
    banco.commit();
}

void BareQSqlQueryLoop(benchmark::State &state)
{
    // The search runs once, untimed, so that the dataset holds the statement the screen builds;
    // its text is taken and the dataset closed before the bare loop starts.
    tela->clientes().Pesquisar(QString());
    const QString sql = modulo->dm.cds_clientes.commandText();
    modulo->dm.cds_clientes.close();
    for (auto _ : state) {
        if (LerDiretamente(modulo->db(), sql) != Clientes)
            state.SkipWithError("wrong row count");
    }
}

void RegistryListThroughItemModel(benchmark::State &state)
{
    for (auto _ : state) {
        // Search, walk and close are all timed. The close leaves the dataset closed for the next
        // search, so the rows are counted before it.
        tela->clientes().Pesquisar(QString());
        const int lidas = PercorrerModelo(*tela->DBGridLista->model());
        modulo->dm.cds_clientes.close();
        if (lidas != Clientes)
            state.SkipWithError("wrong row count");
    }
}

BENCHMARK(BareQSqlQueryLoop)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(RegistryListThroughItemModel)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform plugin when QApplication is built, so this must come first for the
    // screen to run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    auto m = std::make_unique<DataModuloTeste>();
    modulo = m.get();
    criarClientes(m->db());
    TDM_2 dm2(m->dm);
    TDMSearch busca(m->dm);
    auto registro = std::make_unique<TFrm_Cad_Clientes>(nullptr, m->dm, dm2);
    // The unique_ptr owns the screen; were it also deleted on closing, it would be freed twice.
    registro->setAttribute(Qt::WA_DeleteOnClose, false);
    registro->show();
    tela = registro.get();
    RelatorioRazao relatorio("BareQSqlQueryLoop", "RegistryListThroughItemModel", 2);
    benchmark::RunSpecifiedBenchmarks(&relatorio);
    benchmark::Shutdown();
    // Destroys the screen while the data modules it was given and the QApplication still exist;
    // tela dangles from here, so no benchmark may run later.
    registro.reset();
    return 0;
}
