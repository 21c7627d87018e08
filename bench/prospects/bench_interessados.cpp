// The prospect registry's list over 20 000 prospects with 100 000
// attendances: the empty search opens it (every prospect with its last
// attendance, read by the same statement) and the list grid's model is
// walked as a grid asks for it, against a bare QSqlQuery loop reading the
// same statement ("interessados/bare"; target at most 2×). The first 2 000
// prospects, registered in February with ten attendances each, are those of
// the list report in bench_atendimentos.cpp, which also measures the
// overdue list over all of them.
#include "../ModuloBenchmark.h"
#include "common/data/UDMSearch.h"
#include "common/data/UDM_2.h"
#include "platform/ui/DbGrid.h"
#include "prospects/UCad_Interessados.h"

#include <QLineEdit>
#include <QPushButton>

// Brokers and selected properties of the report's prospects (bench_atendimentos.cpp).
void CriarDadosDoRelatorio(const QSqlDatabase &db, int interessados);

namespace {

constexpr int Interessados = 20000;
constexpr int DoRelatorio = 2000;

// Ten for the report's prospects, four or five for the others: 100 000 in all.
int AtendimentosDe(int interessado)
{
    return interessado <= DoRelatorio ? 10 : interessado % 9 < 4 ? 5 : 4;
}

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
                              "values (?, ?, '4133330000', '41999990000', ?, ?, 'L', 'S', 1000, 2500.50, 'A', 1, 'N', '1;', "
                              "'Procura apartamento perto do centro.')"));
    QSqlQuery at(banco);
    at.prepare(QStringLiteral("insert into ATENDIMENTOS (AT_INTERESSADO, AT_CODIGO, AT_DATA, AT_HORA, AT_DESCRICAO) "
                              "values (?, ?, ?, '10:00:00', 'Retorno por telefone')"));
    for (int i = 1; i <= Interessados; ++i) {
        Executar(in, {i, QString::fromUtf8("Interessado %1 D'Ávila").arg(i), QStringLiteral("interessado%1@exemplo.com.br").arg(i),
                      QDate(2025, i <= DoRelatorio ? 2 : 1, 10)});
        for (int a = 1; a <= AtendimentosDe(i); ++a)
            Executar(at, {i, a, QDate(2025, 1, 1).addDays(a * 7 + i % 30)});
    }
    banco.commit();
    CriarDadosDoRelatorio(db, DoRelatorio);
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

DataModuloTeste *ModuloInteressados()
{
    return modulo;
}

int main(int argc, char **argv)
{
    return ExecutarRazoesComModulo(argc, argv, modulo, criarInteressados,
                                   {{"BareQSqlQueryLoop", "RegistryListThroughItemModel", 2, "interessados"},
                                    {"BareAtraso", "ListaAtrasoVencidos", 2, "atraso"},
                                    {"BareRelacao", "RelacaoAnalitica", 3, "relacao"}});
}
