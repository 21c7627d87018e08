// The prospect registry's list over 20 000 prospects with 100 000
// attendances: the empty search opens it (every prospect with its last
// attendance, read by the same statement) and the list grid's model is
// walked as a grid asks for it, against a bare QSqlQuery loop reading the
// same statement ("interessados/bare"; target at most 2×).
#include "../ModuloBenchmark.h"
#include "common/data/UDMSearch.h"
#include "common/data/UDM_2.h"
#include "platform/ui/DbGrid.h"
#include "prospects/UCad_Interessados.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int Interessados = 20000;
constexpr int AtendimentosPorInteressado = 5;

DataModuloTeste *modulo = nullptr;
// Made once the module is up; they live to the end of the program.
TFrm_Cad_Interessados *tela = nullptr;

void listarTodos()
{
    tela->EdtPesquisa->clear();
    tela->BtnExecutaPesquisa->click();
}

void criarInteressados(const QSqlDatabase &db)
{
    SqlQuery::executarDireto(db, QStringLiteral("insert into VEICULO (VI_CODIGO, VI_NOME) values (1, 'JORNAL')"));
    QSqlDatabase banco = db;
    banco.transaction();
    QSqlQuery in(banco);
    in.prepare(QStringLiteral("insert into INTERESSADOS (IN_CODIGO, IN_NOME, IN_FONE, IN_CELULAR, IN_EMAIL, IN_DATA, IN_TIPO_INTERESSE, "
                              "IN_TIPO_AP, IN_VALOR_MIN, IN_VALOR_MAX, IN_SITUACAO, IN_VEICULO, IN_EXCLUIDO, IN_AGENCIA, IN_OBS) "
                              "values (?, ?, '4133330000', '41999990000', ?, '2025-01-10', 'L', 'S', 1000, 2500.50, 'A', 1, 'N', '1;', "
                              "'Procura apartamento perto do centro.')"));
    QSqlQuery at(banco);
    at.prepare(QStringLiteral("insert into ATENDIMENTOS (AT_INTERESSADO, AT_CODIGO, AT_DATA, AT_HORA, AT_DESCRICAO) "
                              "values (?, ?, ?, '10:00:00', 'Retorno por telefone')"));
    for (int i = 1; i <= Interessados; ++i) {
        Executar(in, {i, QString::fromUtf8("Interessado %1 D'Ávila").arg(i), QStringLiteral("interessado%1@exemplo.com.br").arg(i)});
        for (int a = 1; a <= AtendimentosPorInteressado; ++a)
            Executar(at, {i, a, QDate(2025, 1, 1).addDays(a * 7 + i % 30)});
    }
    banco.commit();
    auto *dm2 = new TDM_2(modulo->dm);
    new TDMSearch(modulo->dm);
    tela = new TFrm_Cad_Interessados(nullptr, modulo->dm, *dm2);
    tela->setAttribute(Qt::WA_DeleteOnClose, false);
    tela->show();
}

void BareQSqlQueryLoop(benchmark::State &state)
{
    listarTodos();
    const QString sql = modulo->dm.cds_interessados.commandText();
    modulo->dm.cds_interessados.close();
    LerSqlRepetido(state, modulo->db(), sql, Interessados);
}

void RegistryListThroughItemModel(benchmark::State &state)
{
    for (auto _ : state) {
        listarTodos();
        const int lidas = PercorrerModelo(*tela->DBGridLista->model());
        modulo->dm.cds_interessados.close();
        if (lidas != Interessados)
            state.SkipWithError("wrong row count");
    }
}

BENCHMARK(BareQSqlQueryLoop)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(RegistryListThroughItemModel)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace

int main(int argc, char **argv)
{
    return ExecutarRazaoComModulo(argc, argv, modulo, criarInteressados, "RegistryListThroughItemModel", 2, "interessados", "bare");
}
