// 2 000 receipts of three items (rent, condominium, property tax) assembled
// into collection titles and criticised, a quarter of the rentals with an
// open title stored and one in twenty already sent for the month, against a
// bare read of the same receipts: one plain statement per receipt reading its
// rental, tenant and items (target at most 4×). Medians of three on a
// loaded machine: 8.8× while the criticism refiltered the item set for every
// title, 2.0× once it takes the items the assembly has just written.
#include "../ModuloBenchmark.h"
#include "../../tests/collection/CobrancaTeste.h"
#include "RelogioTeste.h"

#include "collection/MontagemTitulos.h"
#include "platform/data/MemDataSet.h"

#include <QSqlQuery>

namespace {

constexpr int Recibos = 2000;
const QDate Hoje(2025, 1, 15);

DataModuloTeste *modulo = nullptr;

struct ItemBench
{
    const char *tipo;
    const char *descricao;
    int valor;
};
const ItemBench Itens[] = {{"A", "ALUGUEL", 1000}, {"L", "CONDOMINIO", 200}, {"L", "IPTU", 50}};

QList<ReciboParaTitulo> &recibos()
{
    static QList<ReciboParaTitulo> r;
    return r;
}

// Rentals 4 to 2 000 as the fixture's first three (its settings, cities and
// district), each of its own tenant; a receipt of January per rental, kept
// in the receipt tables for the bare read and in memory for the assembly.
void Preparar(const QSqlDatabase &db)
{
    PrepararLocacoesCobranca(*modulo);
    QSqlDatabase banco = db;
    banco.transaction();
    QSqlQuery cliente(banco), imovel(banco), locacao(banco), recibo(banco), item(banco), titulo(banco), tituloItem(banco);
    cliente.prepare("insert into CLIENTES (CL_CODIGO, CL_NOME, CL_TIPOPESSOA, CL_CPF, CL_ENDERECORES, CL_CEPRES, CL_CIDADERES, "
                    "CL_BAIRRORES, CL_FONECOM) values (?, ?, 'F', ?, 'AV RESIDENCIAL', '86000000', 2, 'JARDIM', '4333')");
    imovel.prepare("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_CEP, IM_BAIRRO) values (?, ?, '80000000', 1)");
    locacao.prepare("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_DATAINICIOCONTR, LO_DATAFIMCONTR, "
                    "LO_DIABASE, LO_DIAPGTOLOC, LO_CONTAPADRAO, LO_ENVIOCORR) values (?, ?, ?, 'N', '2024-01-10', '2026-12-10', 10, 10, 'P', 'I')");
    recibo.prepare("insert into RECIBLOC (RL_CODIGO, RL_LOCACAO, RL_LOCATARIO, RL_MESREF, RL_VALORPAGO) values (?, ?, ?, '01/25', 1250)");
    item.prepare("insert into DRELOC (DRL_RECIBO, DRL_ITEM, DRL_LOCACAO, DRL_TIPO, DRL_DESCRICAO, DRL_MESREF, DRL_VALOR, DRL_VALORPAGO, "
                 "DRL_VENCIMENTO) values (?, ?, ?, ?, ?, '01/25', ?, ?, '2025-02-10')");
    titulo.prepare("insert into REMESSA (RM_CONTA, RM_NOSSONUMERO, RM_SITUACAO) values (0, ?, 'ATIVO')");
    tituloItem.prepare("insert into REMESSAITEM (RI_CONTA, RI_NOSSONUMERO, RI_ITEM, RI_TIPO, RI_LOCACAO, RI_MESREF, RI_VENCIMENTO) "
                       "values (0, ?, 1, 'A', ?, ?, ?)");
    const char *cpfs[] = {"52998224725", "11144477735", "12345678909"};
    for (int r = 1; r <= Recibos; ++r) {
        if (r > 3) {
            Executar(cliente, {1000 + r, QStringLiteral("INQUILINO %1").arg(r), QString::fromLatin1(cpfs[r % 3])});
            Executar(imovel, {r, QStringLiteral("RUA %1").arg(r)});
            Executar(locacao, {r, r, 1000 + r});
        }
        Executar(recibo, {r, r, r > 3 ? 1000 + r : 20 + r});
        ReciboParaTitulo p;
        p.locacao = r;
        p.mesRef = QStringLiteral("01/25");
        int n = 0;
        for (const ItemBench &i : Itens) {
            const Currency valor = Currency::fromInt(i.valor);
            Executar(item, {r, ++n, r, QString::fromLatin1(i.tipo), QString::fromLatin1(i.descricao), i.valor, i.valor});
            p.itens << QHash<QString, QVariant>{{QStringLiteral("DRL_ITEM"), n},
                                                {QStringLiteral("DRL_LOCACAO"), r},
                                                {QStringLiteral("DRL_TIPO"), QString::fromLatin1(i.tipo)},
                                                {QStringLiteral("DRL_DESCRICAO"), QString::fromLatin1(i.descricao)},
                                                {QStringLiteral("DRL_MESREF"), QStringLiteral("01/25")},
                                                {QStringLiteral("DRL_VALOR"), QVariant::fromValue(valor)},
                                                {QStringLiteral("DRL_VALORPAGO"), QVariant::fromValue(valor)},
                                                {QStringLiteral("DRL_VENCIMENTO"), QDate(2025, 2, 10)}};
            p.valor += valor;
        }
        p.valorPago = p.valor;
        recibos() << p;
        // December still open for a quarter of the rentals; January already
        // sent for one in twenty.
        if (r % 4 == 0 || r % 20 == 1) {
            const QString numero = QString::number(500000 + r);
            Executar(titulo, {numero});
            Executar(tituloItem, {numero, r, r % 20 == 1 ? QStringLiteral("01/25") : QStringLiteral("12/24"), Hoje.addDays(-20)});
        }
    }
    banco.commit();
}

void BareQSqlQueryLoop(benchmark::State &state)
{
    const QString sql = QStringLiteral(
        "select LO.LO_CODIGO, LO.LO_CONTAPADRAO, LO.LO_DIAPGTOLOC, LO.LO_ENVIOCORR, CL.CL_NOME, CL.CL_TIPOPESSOA, CL.CL_CPF, "
        "CL.CL_ENDERECORES, CL.CL_CEPRES, CL.CL_BAIRRORES, CL.CL_CIDADERES, DRL.DRL_ITEM, DRL.DRL_TIPO, DRL.DRL_DESCRICAO, "
        "DRL.DRL_MESREF, DRL.DRL_VALOR, DRL.DRL_VALORPAGO, DRL.DRL_VENCIMENTO "
        "from RECIBLOC RL join LOCACOES LO on LO.LO_CODIGO = RL.RL_LOCACAO join CLIENTES CL on CL.CL_CODIGO = LO.LO_LOCATARIO "
        "join DRELOC DRL on DRL.DRL_RECIBO = RL.RL_CODIGO where RL.RL_CODIGO = :R");
    for (auto _ : state) {
        int linhas = 0;
        for (int r = 1; r <= Recibos; ++r)
            linhas += LerDiretamente(modulo->db(), sql, {{QStringLiteral("R"), r}});
        if (linhas != Recibos * 3)
            state.SkipWithError("wrong row count");
    }
}

void Montagem(benchmark::State &state)
{
    RelogioTeste relogio(Hoje);
    ds::MemDataSet titulos, itens;
    CriarTitulosTemp(titulos, itens);
    MontagemTitulos montagem(modulo->db(), titulos, itens);
    for (auto _ : state) {
        montagem.MontarTitulos(recibos());
        if (titulos.recordCount() != Recibos || itens.recordCount() != Recibos * 3 || !montagem.ExisteErro || !montagem.ExisteAviso)
            state.SkipWithError("wrong titles");
    }
}

BENCHMARK(BareQSqlQueryLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(Montagem)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return ExecutarRazaoComModulo(argc, argv, modulo, Preparar, "Montagem", 4, "montagem", "leitura");
}
