// The IPTU report's data for 5 000 properties with a registration and a
// contract each, all cities: the report module's selection (with the renting
// contract's subselect and the holder's calculated fields) opened through the
// chain and walked through the grid's item model, against a bare QSqlQuery
// loop reading the same statement ("iptu/bare"). Target at most 2×.
#include "../ModuloBenchmark.h"
#include "common/data/UDMReport.h"

namespace {

constexpr int Imoveis = 5000;

DataModuloTeste *modulo = nullptr;
TDMReport *relatorios = nullptr;
QString selecao;

void Preparar(const QSqlDatabase &db)
{
    QSqlDatabase banco = db;
    banco.transaction();
    QSqlQuery q(banco);
    for (const char *sql : {"insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (1, 'PORTO ALEGRE', 'RS')",
                            "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (2, 'CANOAS', 'RS')",
                            "insert into BAIRROS (BA_CODIGO, BA_NOME, BA_CIDADE) values (1, 'CENTRO', 1)",
                            "insert into BAIRROS (BA_CODIGO, BA_NOME, BA_CIDADE) values (2, 'NITEROI', 2)"})
        q.exec(QString::fromLatin1(sql));
    QSqlQuery cliente(banco), imovel(banco), locacao(banco);
    cliente.prepare("insert into CLIENTES (CL_CODIGO, CL_NOME, CL_TIPOPESSOA, CL_CPF) values (?, ?, 'F', '12345678909')");
    imovel.prepare("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_BAIRRO, IM_EXCLUIDO, IM_STATUS, IM_INSCRIMOB1, "
                   "IM_IPTU_CADASTROPREF) values (?, ?, ?, ?, 'N', 'L', ?, 'CAD')");
    locacao.prepare("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA) values (?, ?, ?, 'N')");
    for (int i = 1; i <= Imoveis; ++i) {
        Executar(cliente, {i, QStringLiteral("PROPRIETARIO %1").arg(i)});
        Executar(imovel, {i, QStringLiteral("RUA %1").arg(i), i, 1 + i % 2, QStringLiteral("INSC-%1").arg(i)});
        Executar(locacao, {i, i, i});
    }
    banco.commit();
}

void Bare(benchmark::State &state)
{
    LerSqlRepetido(state, modulo->db(), selecao, Imoveis);
}

void DadosDoRelatorio(benchmark::State &state)
{
    PercorrerCadeia(state, relatorios->cds_imoveisIPTU, Imoveis);
}

BENCHMARK(Bare)->Name("iptu/bare")->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(DadosDoRelatorio)->Name("iptu/relatorio")->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

int main(int argc, char **argv)
{
    RelatorioRazao relatorio("iptu/bare", "iptu/relatorio", 2);
    return ExecutarBenchmarksComAplicacao(
        argc, argv,
        [] {
            struct Modulos
            {
                DataModuloTeste m;
                std::unique_ptr<TDMReport> r;
            };
            auto modulos = std::make_shared<Modulos>();
            modulo = &modulos->m;
            Preparar(modulo->db());
            modulos->r = std::make_unique<TDMReport>(modulo->dm);
            relatorios = modulos->r.get();
            // As the filter sends it with "&Todas" and "&Todos".
            selecao = relatorios->cds_imoveisIPTU.dst().sql() + QStringLiteral(" order by CI.CI_CODIGO, CL.CL_NOME");
            relatorios->cds_imoveisIPTU.dst().setSql(selecao);
            return std::static_pointer_cast<void>(modulos);
        },
        &relatorio);
}
