// Settling 2 000 open rent titles of three items (rent and two pending
// entries) paid at the counter, each in its own transaction with its
// receipt, cash-book posting, bank write-off instruction and site row,
// against a bare read of the same titles with their items (target at most
// 6×). Each iteration
// starts from the same titles and pending entries.
#include "../ModuloBenchmark.h"
#include "collection/BaixaManual.h"
#include "collection/NossoNumero.h"
#include "platform/ui/Dialogos.h"

#include <iostream>

namespace {

// VELQ_TITULOS names another count for a quick look at how the cost grows.
const int Titulos = qEnvironmentVariableIntValue("VELQ_TITULOS") > 0 ? qEnvironmentVariableIntValue("VELQ_TITULOS") : 2000;

DataModuloTeste *modulo = nullptr;

int Lancamento(int titulo, int k) { return (titulo - 1) * 2 + k; }

void Restaurar(const QSqlDatabase &db)
{
    QSqlDatabase banco = db;
    banco.transaction();
    QSqlQuery q(banco);
    for (const char *sql : {"delete from RECIBLOC", "delete from CAIXA", "delete from LANCLOC", "delete from EXCLUIRDOSITE",
                            "delete from REMESSAOCORRENCIA",
                            "update REMESSA set RM_SITUACAO = 'ATIVO', RM_RECIBOBAIXAMANUAL = null, RM_ENVIADOSITE = 'S'"})
        q.exec(QString::fromLatin1(sql));
    banco.commit();
    // A read of every table changed above, so that the engine collects the
    // deleted and replaced rows here and not in the timed run.
    banco.transaction();
    for (const char *sql : {"select count(*) from RECIBLOC", "select count(*) from DRELOC", "select count(*) from CAIXA",
                            "select count(*) from LANCLOC", "select count(*) from REMESSA", "select count(*) from RECIBLOCTITULOS",
                            "select count(*) from EXCLUIRDOSITE", "select count(*) from REMESSAOCORRENCIA"})
        q.exec(QString::fromLatin1(sql));
    banco.commit();
    banco.transaction();
    QSqlQuery lanc(banco);
    lanc.prepare("insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_TIPO, LL_DESCRICAO, LL_DEBCRED, LL_VALOR, LL_MESREF) "
                 "values (?, ?, 'L', 'Condominio', 'D', 20, '07/25')");
    for (int t = 1; t <= Titulos; ++t)
        for (int k = 1; k <= 2; ++k)
            Executar(lanc, {Lancamento(t, k), t});
    banco.commit();
}

void Preparar(const QSqlDatabase &db)
{
    QSqlDatabase banco = db;
    banco.transaction();
    QSqlQuery q(banco);
    q.exec(QStringLiteral("update CONFIGURACOES set CF_COBRANCACODIGOBANCO = '001 - Banco do Brasil'"));
    q.exec(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME) values (2, 'INQUILINO')"));
    QSqlQuery locacao(banco), titulo(banco), item(banco);
    locacao.prepare("insert into LOCACOES (LO_CODIGO, LO_LOCATARIO, LO_EXCLUIDA) values (?, 2, 'N')");
    titulo.prepare("insert into REMESSA (RM_CONTA, RM_NOSSONUMERO, RM_DOCUMENTONUMERO, RM_SITUACAO, RM_ORIGEM, RM_LOCACAO, RM_MESREF, "
                   "RM_SACADONOME, RM_DATAPGTO, RM_VALORPAGO, RM_DOCUMENTOVALOR, RM_REMESSANOME) "
                   "values (0, ?, ?, 'ATIVO', 'LOCACAO', ?, '07/25', 'INQUILINO', '2025-07-12', 1040, 1040, 'CB0001')");
    item.prepare("insert into REMESSAITEM (RI_CONTA, RI_NOSSONUMERO, RI_ITEM, RI_LOCACAO, RI_TIPO, RI_DESCRICAO, RI_VALOR, RI_VALORPAGO, "
                 "RI_MESREF, RI_VENCIMENTO, RI_CODLANC) values (0, ?, ?, ?, ?, ?, ?, ?, '07/25', '2025-07-10', ?)");
    for (int t = 1; t <= Titulos; ++t) {
        Executar(locacao, {t});
        Executar(titulo, {QString::number(t), NumeroDocumentoTitulo(t, QStringLiteral("07/25")), t});
        Executar(item, {QString::number(t), 1, t, QStringLiteral("A"), QStringLiteral("Aluguel"), 1000, 1000, 0});
        for (int k = 1; k <= 2; ++k)
            Executar(item, {QString::number(t), k + 1, t, QStringLiteral("L"), QStringLiteral("Condominio"), 20, 20, Lancamento(t, k)});
    }
    banco.commit();
    Restaurar(db);
}

void Leitura(benchmark::State &state)
{
    const QSqlDatabase db = modulo->db();
    for (auto _ : state) {
        QSqlDatabase banco = db;
        banco.transaction();
        QSqlQuery titulo(banco), itens(banco);
        // By the title indexes' own expression, as the settlement finds them.
        titulo.prepare("select * from REMESSA where LPAD(RM_CONTA, 10, '0') || LPAD(TRIM(RM_NOSSONUMERO), 20, '0') = ?");
        itens.prepare("select * from REMESSAITEM where LPAD(RI_CONTA, 10, '0') || LPAD(TRIM(RI_NOSSONUMERO), 20, '0') = ? order by RI_ITEM");
        int lidos = 0;
        for (int t = 1; t <= Titulos; ++t) {
            const QString chave = QString(10, u'0') + QString::number(t).rightJustified(20, u'0');
            Executar(titulo, {chave});
            while (titulo.next())
                ++lidos;
            Executar(itens, {chave});
            while (itens.next())
                ++lidos;
        }
        banco.commit();
        if (lidos != Titulos * 4)
            state.SkipWithError("wrong row count");
    }
}

void Quitacao(benchmark::State &state)
{
    PedidoBaixa pedido;
    pedido.acao = AcaoBaixa::Liquidar;
    pedido.ocorrenciaBaixa = true;
    pedido.dataPagamento = QDate(2025, 7, 12);
    pedido.valorPago = Currency::fromInt(1040);
    for (int t = 1; t <= Titulos; ++t)
        pedido.titulos << ChaveTitulo{0, QString::number(t)};
    struct : InterlocutorBaixa
    {
        void Progresso(int, int) override {}
        bool Cancelado() override { return false; }
    } interlocutor;
    // Each title's success message is answered at once.
    const Dialogos::Manipulador anterior = Dialogos::InstalarManipulador([](const Dialogos::Pedido &) { return Dialogos::Resposta{}; });
    for (auto _ : state) {
        state.PauseTiming();
        Restaurar(modulo->db());
        state.ResumeTiming();
        const ResultadoBaixa r = BaixarTitulos(modulo->db(), pedido, interlocutor);
        if (r.feitos != Titulos || !r.criticas.isEmpty())
            state.SkipWithError("not every title settled");
    }
    Dialogos::InstalarManipulador(anterior);
}

BENCHMARK(Leitura)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Quitacao)->Unit(benchmark::kMillisecond)->Iterations(3);

// Prints the settlement's time over the read's as "quitacao/leitura".
class Relatorio : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs)
            if (r.run_type == Run::RT_Iteration)
                m_tempos[r.run_name.function_name].push_back(r.GetAdjustedRealTime());
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double leitura = Mediana("Leitura");
        if (leitura > 0)
            std::cout << "quitacao/leitura ratio: " << Mediana("Quitacao") / leitura << "x (target <= 6x)\n";
    }

private:
    double Mediana(const std::string &nome) { return MedianaTempos(m_tempos[nome]); }
    std::map<std::string, std::vector<double>> m_tempos;
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    auto m = std::make_unique<DataModuloTeste>();
    modulo = m.get();
    Preparar(m->db());
    Relatorio relatorio;
    benchmark::RunSpecifiedBenchmarks(&relatorio);
    benchmark::Shutdown();
    return 0;
}
