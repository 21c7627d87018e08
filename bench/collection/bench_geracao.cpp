// The generation routine over 2 000 assembled titles of three items in two
// collection accounts (Itaú and Bradesco, CNAB 400): the titles run and the
// remittance run from the assembled titles to committed rows and files,
// against a bare read of the same receipts (one plain statement per receipt
// reading its rental, tenant and items). The closing lines give each run's
// time as a multiple of the read's.
#include "../InterlocutorCalado.h"
#include "../ModuloBenchmark.h"
#include "collection/ArquivosRemessa.h"
#include "collection/MontagemTitulos.h"
#include "collection/ProcessamentoTitulos.h"
#include "platform/data/MemDataSet.h"
#include "platform/ui/Dialogos.h"

#include <QDir>

namespace {

constexpr int Recibos = 2000;
DataModuloTeste *modulo = nullptr;

void Preparar(const QSqlDatabase &db)
{
    QSqlDatabase banco = db;
    banco.transaction();
    QSqlQuery q(banco);
    // Two accounts: one in CONFIGURACOES and a second in CONFIGURACOES_COBRANCA under code 2, the
    // code the even rentals below store in LO_CONTASECUNDARIA_CODIGO.
    for (const char *sql :
         {"update CONFIGURACOES set CF_COBRANCACODIGOBANCO = '341 - Itau', CF_COBRANCACODIGOAGENCIA = '1234', "
          "CF_COBRANCABANCONUMEROCONTA = '56789', CF_COBRANCABANCODIGITOCONTA = '0', CF_COBRANCACARTEIRA = '109', "
          "CF_COBRANCALAYOUT = 'CNAB 400', CF_COBRANCAFORMA = 'Agrupado', CF_CNPJ = '11222333000181', CF_RAZAOIMOB = 'IMOBILIARIA'",
          "insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_COBRANCACODIGOBANCO, CC_COBRANCACODIGOAGENCIA, "
          "CC_COBRANCABANCONUMEROCONTA, CC_COBRANCABANCODIGITOCONTA, CC_COBRANCACARTEIRA, CC_COBRANCALAYOUT, CC_PERFILCONVENIO, "
          "CC_CNPJ) values (2, 'S', '237 - Bradesco', '3456', '7654321', '1', '09', 'CNAB 400', 4567, '11222333000181')",
          "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (1, 'CURITIBA', 'PR')",
          "insert into BAIRROS (BA_CODIGO, BA_NOME, BA_CIDADE) values (1, 'CENTRO', 1)"})
        q.exec(QString::fromLatin1(sql));
    QSqlQuery cliente(banco), imovel(banco), locacao(banco), lanc(banco);
    cliente.prepare(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME, CL_TIPOPESSOA, CL_CPF) values (?, ?, 'F', '52998224725')"));
    imovel.prepare(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_CEP, IM_BAIRRO) values (?, ?, '80000000', 1)"));
    locacao.prepare(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_DIAPGTOLOC, LO_CONTAPADRAO, "
                                   "LO_CONTASECUNDARIA_CODIGO, LO_ENVIOCORR) values (?, ?, ?, 'N', 10, ?, ?, 'I')"));
    lanc.prepare(QStringLiteral("insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_DESCRICAO, LL_VALOR) values (?, ?, ?, ?)"));
    // One number serves as client, property and rental code, so rental 7 joins property 7 and
    // tenant 7 and the bare read finds one of each.
    for (int i = 1; i <= Recibos; ++i) {
        Executar(cliente, {i, QStringLiteral("INQUILINO %1").arg(i, 5, 10, QLatin1Char('0'))});
        Executar(imovel, {i, QStringLiteral("RUA %1").arg(i)});
        // Odd rentals take the account in CONFIGURACOES (P, no secondary code), even ones account
        // 2 (S), which gives 1 000 titles to each.
        const bool segunda = i % 2 == 0;
        Executar(locacao, {i, i, i, segunda ? QStringLiteral("S") : QStringLiteral("P"), segunda ? QVariant(2) : QVariant()});
        // The entry code 3 * i + n does not repeat: rental 1 gets 4 to 6, rental 2 gets 7 to 9.
        for (int n = 1; n <= 3; ++n)
            Executar(lanc, {3 * i + n, i, QStringLiteral("ITEM %1").arg(n), QStringLiteral("%1.00").arg(100 * n)});
    }
    banco.commit();
}

// The receipts in memory, matching what Preparar stores: rental codes, item texts and amounts must
// agree with it, or the bare read and the generation would no longer work on the same receipts.
QList<ReciboParaTitulo> Lista()
{
    QList<ReciboParaTitulo> lista;
    for (int i = 1; i <= Recibos; ++i) {
        ReciboParaTitulo r;
        r.locacao = i;
        r.mesRef = QStringLiteral("01/25");
        for (int n = 1; n <= 3; ++n) {
            // The three items add up to 600 (100 + 200 + 300), paid in full, as valor and
            // valorPago grow by the same amount.
            const Currency valor = Currency::fromInt(100 * n);
            r.valor += valor;
            r.valorPago += valor;
            r.itens << QHash<QString, QVariant>{{QStringLiteral("DRL_ITEM"), n},
                                                {QStringLiteral("DRL_LOCACAO"), i},
                                                {QStringLiteral("DRL_TIPO"), n == 1 ? QStringLiteral("A") : QStringLiteral("L")},
                                                {QStringLiteral("DRL_DESCRICAO"), QStringLiteral("ITEM %1").arg(n)},
                                                {QStringLiteral("DRL_MESREF"), r.mesRef},
                                                {QStringLiteral("DRL_VALOR"), QVariant::fromValue(valor)},
                                                {QStringLiteral("DRL_VALORPAGO"), QVariant::fromValue(valor)}};
        }
        lista << r;
    }
    return lista;
}

void BareQSqlQueryLoop(benchmark::State &state)
{
    // Inner joins, so a rental gives one row per LANCLOC entry; a missing client or property would
    // drop its rows and show as fewer than 6 000 in the check.
    const QString sql = QStringLiteral("select LO.LO_CODIGO, LO.LO_DIAPGTOLOC, LO.LO_CONTAPADRAO, CL.CL_NOME, CL.CL_CPF, IM.IM_ENDERECO, "
                                       "LL.LL_DESCRICAO, LL.LL_VALOR from LOCACOES LO join CLIENTES CL on CL.CL_CODIGO = LO.LO_LOCATARIO "
                                       "join IMOVEIS IM on IM.IM_CODIGO = LO.LO_IMOVEL join LANCLOC LL on LL.LL_LOCACAO = LO.LO_CODIGO "
                                       "where LO.LO_CODIGO = :L");
    for (auto _ : state) {
        int linhas = 0;
        for (int i = 1; i <= Recibos; ++i)
            linhas += LerDiretamente(modulo->db(), sql, {{QStringLiteral("L"), i}});
        if (linhas != 3 * Recibos)
            state.SkipWithError("wrong row count");
    }
}

void Gerar(benchmark::State &state, ModoGeracao modo)
{
    const QList<ReciboParaTitulo> recibos = Lista();
    ds::MemDataSet titulos, itens;
    CriarTitulosTemp(titulos, itens);
    Calada fala;
    // Answers Ok to every dialog, so a message does not stop the run waiting for a user. The call
    // returns the handler installed before, which is what aceitar holds and what is put back after
    // the loop.
    const auto aceitar = Dialogos::InstalarManipulador([](const Dialogos::Pedido &) { return Dialogos::Resposta{Dialogos::Ok, {}}; });
    for (auto _ : state) {
        // Each iteration must start from the same state, so the rows and files of the previous one
        // go, both accounts count from 1 again and the titles are assembled anew. None of this is
        // timed, the assembly included.
        state.PauseTiming();
        for (const char *sql : {"delete from REMESSAITEM", "delete from REMESSA", "delete from REMESSANOME",
                                "update CONFIGURACOES set CF_COBRANCANUMREG = 1, CF_COBRANCANUMARQ = 1",
                                "update CONFIGURACOES_COBRANCA set CC_COBRANCANUMREG = 1, CC_COBRANCANUMARQ = 1"})
            modulo->executar(QString::fromLatin1(sql));
        QDir(PastaBaseRemessas()).removeRecursively();
        MontagemTitulos(modulo->db(), titulos, itens).MontarTitulos(recibos);
        state.ResumeTiming();
        ExecucaoGeracaoTitulos e{modo, titulos, itens, nullptr, nullptr, {}, {}, modulo->db(), &fala};
        ExecutarProcessarTitulos(e);
        // One REMESSA row is expected per receipt in both modes. The clock is still running here,
        // so this query is part of the measured time.
        if (modulo->ler(QStringLiteral("select count(*) from REMESSA")).toInt() != Recibos)
            state.SkipWithError("titles missing");
    }
    Dialogos::InstalarManipulador(aceitar);
}

// BENCHMARK takes a function of the state alone, and the report in main finds the runs by these
// names.
void Titulos(benchmark::State &state) { Gerar(state, ModoGeracao::Titulos); }
void Remessa(benchmark::State &state) { Gerar(state, ModoGeracao::Remessa); }

BENCHMARK(BareQSqlQueryLoop)->Unit(benchmark::kMillisecond)->MinTime(1);
// A fixed count: the library would otherwise choose it from the timed part, blind to the untimed
// reset that each iteration also costs.
BENCHMARK(Titulos)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Remessa)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // Must precede QApplication, which chooses the platform plugin when built.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    auto m = std::make_unique<DataModuloTeste>();
    modulo = m.get();
    Preparar(m->db());
    // Each entry gives the baseline, the measured run, the target multiple and a label; the first
    // two must be names of registered benchmarks.
    RelatorioRazao relatorio({{"BareQSqlQueryLoop", "Titulos", 15, "titulos/leitura"}, {"BareQSqlQueryLoop", "Remessa", 10, "remessa/leitura"}});
    benchmark::RunSpecifiedBenchmarks(&relatorio);
    benchmark::Shutdown();
    return 0;
}
