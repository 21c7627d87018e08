// The contract registry's list over 10 000 contracts, with its joins (tenant,
// owners, index, condominium, agency, groups, guarantors, banks), opened
// through the rental chain and fetched to the last row as the registry does
// when it is created, against a bare QSqlQuery loop reading the same
// statement (target at most 2×). The closing line gives the ratio.
#include "../ModuloBenchmark.h"

#include <QSqlQuery>

namespace {

// criarContratos inserts one shared owner, agency, index and bank, then a tenant, a property and a
// contract per number. The bare loop reads the statement held by the rental chain, while
// ListaCadastro reopens that chain and goes to its last row in each iteration. Both therefore read
// the same rows through the same joins, and the difference is what the chain adds.
constexpr int Contratos = 10000;
DataModuloTeste *modulo = nullptr;

void criarContratos(const QSqlDatabase &db)
{
    for (const char *sql : {"insert into CLIENTES (CL_CODIGO, CL_NOME) values (1, 'PROPRIETÁRIO')",
                            "insert into AGENCIA (AC_CODIGO, AC_NOME, AC_SIGLA) values (1, 'Centro', 'CE')",
                            "insert into INDICES (ID_CODIGO, ID_INDICE, ID_TIPO) values (1, 'IGP-M', 'P')",
                            "insert into BANCOS (BN_CODIGO, BN_DESCRICAO) values (1, 'Banco Azul')"})
        SqlQuery::executarDireto(db, QString::fromUtf8(sql));
    // QSqlDatabase is a handle, so the copy works on the same connection; it is needed because
    // transaction and commit are not const.
    QSqlDatabase banco = db;
    banco.transaction();
    QSqlQuery cliente(banco);
    cliente.prepare(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME) values (?, ?)"));
    QSqlQuery imovel(banco);
    imovel.prepare(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_AGENCIA) values (?, ?, 1, 1)"));
    QSqlQuery contrato(banco);
    contrato.prepare(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_PROPRIETARIO, LO_EXCLUIDA, LO_VALOR, "
                                    "LO_DESCONTO, LO_DESCONTOVALOR, LO_TAXAADM, LO_TAXAADMVALOR, LO_DATAINICIOCONTR, LO_DATAFIMCONTR, "
                                    "LO_INDICE, LO_BANCO, LO_OBS) values (?, ?, ?, 1, 'N', ?, 5, 45, 10, 85.5, '2024-01-01', '2026-01-01', "
                                    "1, 1, 'Contrato de teste')"));
    for (int i = 1; i <= Contratos; ++i) {
        // Client 1 is the owner, so tenants start at 2: contract 1 has tenant 2 and contract 10000
        // has tenant 10001.
        cliente.addBindValue(i + 1);
        cliente.addBindValue(QStringLiteral("LOCATÁRIO %1").arg(i));
        cliente.exec();
        imovel.addBindValue(i);
        imovel.addBindValue(QStringLiteral("Rua das Flores, %1").arg(i));
        imovel.exec();
        contrato.addBindValue(i);
        contrato.addBindValue(i);
        contrato.addBindValue(i + 1);
        contrato.addBindValue(QStringLiteral("%1.37").arg(800 + i % 900));
        contrato.exec();
    }
    banco.commit();
}

void BareQSqlQueryLoop(benchmark::State &state)
{
    LerSqlRepetido(state, modulo->db(), modulo->dm.cds_locacoes.dst().sql(), Contratos);
}

void ListaCadastro(benchmark::State &state)
{
    ds::ClientDataSet &d = modulo->dm.cds_locacoes;
    for (auto _ : state) {
        // Closing first makes each iteration open the list afresh instead of finding it already
        // open.
        d.close();
        d.disableControls();
        d.open();
        d.last();
        d.enableControls();
        // A join that dropped or doubled a contract would change the count, and the run is then
        // reported as an error, not as a time.
        if (d.recordCount() != Contratos)
            state.SkipWithError("wrong row count");
    }
}

BENCHMARK(BareQSqlQueryLoop)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(ListaCadastro)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace

int main(int argc, char **argv)
{
    return ExecutarRazaoComModulo(argc, argv, modulo, criarContratos, "ListaCadastro");
}
