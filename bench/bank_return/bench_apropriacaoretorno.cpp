// Applying a return of 5 000 titles (mostly exact rent payments, some with an
// abatement, some confirmations and unknown numbers; every question answered
// "Sim"), each settled title in its own transaction with its items, receipt,
// bank-account posting and site row, against a bare bound read of the same
// titles with their items (target at most 20×). Each iteration starts from
// the same open titles.
#include "../ModuloBenchmark.h"
#include "bank_return/ApropriacaoRetorno.h"
#include "collection/NossoNumero.h"
#include "platform/ui/Dialogos.h"

#include <QTemporaryDir>

#include <iostream>

namespace {

const int Titulos = qEnvironmentVariableIntValue("VELQ_TITULOS") > 0 ? qEnvironmentVariableIntValue("VELQ_TITULOS") : 5000;

DataModuloTeste *modulo = nullptr;

void Restaurar(const QSqlDatabase &db)
{
    QSqlDatabase banco = db;
    banco.transaction();
    QSqlQuery q(banco);
    for (const char *sql : {"delete from RECIBLOCTITULOS", "delete from DRELOC", "delete from RECIBLOC", "delete from CONTACORRENTE",
                            "delete from LANCLOC", "delete from EXCLUIRDOSITE", "delete from RETORNOAPROPRIADOS",
                            "delete from REMESSAITEM where RI_ITEM > 1",
                            "update REMESSA set RM_SITUACAO = 'ATIVO', RM_DATAPGTO = null, RM_VALORPAGO = null, RM_ENVIADOSITE = 'S'"})
        q.exec(QString::fromLatin1(sql));
    banco.commit();
}

void Preparar(const QSqlDatabase &db)
{
    QSqlDatabase banco = db;
    banco.transaction();
    QSqlQuery q(banco);
    q.exec(QStringLiteral("insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_CONTAPADRAO) values (4, 'N', 'S')"));
    q.exec(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME, CL_TIPOPESSOA, CL_CPF) values (2, 'INQUILINO', 'F', '52998224725')"));
    QSqlQuery locacao(banco), titulo(banco), item(banco);
    locacao.prepare("insert into LOCACOES (LO_CODIGO, LO_LOCATARIO, LO_EXCLUIDA) values (?, 2, 'N')");
    titulo.prepare("insert into REMESSA (RM_CONTA, RM_NOSSONUMERO, RM_DOCUMENTONUMERO, RM_SITUACAO, RM_ORIGEM, RM_LOCACAO, RM_MESREF, "
                   "RM_SACADONOME, RM_SACADOTIPOPESSOA, RM_SACADOCPFCNPJ, RM_DOCUMENTOVALOR, RM_REMESSANOME) "
                   "values (0, ?, ?, 'ATIVO', 'LOCACAO', ?, '07/25', 'INQUILINO', 'F', '52998224725', 1000, 'CB0001')");
    item.prepare("insert into REMESSAITEM (RI_CONTA, RI_NOSSONUMERO, RI_ITEM, RI_LOCACAO, RI_TIPO, RI_DESCRICAO, RI_VALOR, RI_VALORPAGO, "
                 "RI_MESREF, RI_VENCIMENTO, RI_CODLANC) values (0, ?, 1, ?, 'A', 'Aluguel', 1000, 1000, '07/25', '2025-07-10', 0)");
    for (int t = 1; t <= Titulos; ++t) {
        Executar(locacao, {t});
        Executar(titulo, {QString::number(t), NumeroDocumentoTitulo(t, QStringLiteral("07/25")), t});
        Executar(item, {QString::number(t), t});
    }
    banco.commit();
    Restaurar(db);
}

QList<TituloRetorno> Retorno()
{
    QList<TituloRetorno> r;
    for (int t = 1; t <= Titulos; ++t) {
        TituloRetorno rt;
        rt.nossoNumero = QString::number(t).rightJustified(8, u'0');
        rt.banco = QStringLiteral("237");
        rt.ocorrencia = t % 25 == 0 ? toRetornoRegistroConfirmado : toRetornoLiquidado;
        rt.valores.documento = Currency::fromInt(1000);
        rt.valores.recebido = Currency::fromInt(1000);
        rt.valores.pagamento = QDate(2025, 7, 11);
        if (t % 10 == 0) {
            rt.valores.abatimento = Currency::fromInt(50);
            rt.valores.recebido = Currency::fromInt(950);
        }
        if (t % 50 == 1)
            rt.nossoNumero = QStringLiteral("9%1").arg(t, 7, 10, QChar(u'0'));  // unknown
        r << rt;
    }
    return r;
}

void Leitura(benchmark::State &state)
{
    const QSqlDatabase db = modulo->db();
    for (auto _ : state) {
        QSqlDatabase banco = db;
        banco.transaction();
        QSqlQuery titulo(banco), itens(banco);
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
        if (lidos != Titulos * 2)
            state.SkipWithError("wrong row count");
    }
}

void Apropriacao(benchmark::State &state)
{
    QTemporaryDir pasta;
    PedidoRetorno pedido;
    pedido.arquivo = QStringLiteral("CB110701.RET");
    pedido.titulos = Retorno();
    pedido.pastaDados = pasta.path();
    struct : InterlocutorRetorno
    {
        void Progresso(int, int) override {}
    } interlocutor;
    const Dialogos::Manipulador anterior =
        Dialogos::InstalarManipulador([](const Dialogos::Pedido &) { return Dialogos::Resposta{Dialogos::Sim, {}}; });
    for (auto _ : state) {
        state.PauseTiming();
        Restaurar(modulo->db());
        state.ResumeTiming();
        const ResultadoRetorno r = AplicarRetorno(modulo->db(), pedido, interlocutor);
        if (r.interrompido || r.atualizados < Titulos * 9 / 10)
            state.SkipWithError("the run did not apply the titles");
    }
    Dialogos::InstalarManipulador(anterior);
}

BENCHMARK(Leitura)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Apropriacao)->Unit(benchmark::kMillisecond)->Iterations(1);

// Prints the run's time over the read's as "apropriacao/leitura".
class Relatorio : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs)
            if (r.run_type == Run::RT_Iteration)
                m_tempos[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double leitura = m_tempos["Leitura"];
        if (leitura > 0)
            std::cout << "apropriacao/leitura ratio: " << m_tempos["Apropriacao"] / leitura << "x (target <= 20x)\n";
    }

private:
    std::map<std::string, double> m_tempos;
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
