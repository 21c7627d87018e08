// Applying a return of 5 000 titles (mostly exact rent payments, some with an
// abatement, some confirmations and unknown numbers; every question answered
// "Sim"), each settled title in its own transaction with its items, receipt,
// bank-account posting and site row, against a bare bound read of the same
// titles with their items (target at most 8×). The provider's case: 2 000
// settled Pix charges of a provider account served by the local test
// provider (over TLS, paged as the provider pages them), read and applied as
// the return screen's "&Apropriar" does, against a bare read of the same
// titles by the account and the charge's identifier, with their items
// (target at most 20×); the list read alone is timed beside them. Each
// iteration starts from the same open titles.
#include "../ModuloBenchmark.h"
#include "ServidorPixapayTeste.h"
#include "bank_return/ApropriacaoRetorno.h"
#include "bank_return/RetornoProvedor.h"
#include "collection/NossoNumero.h"
#include "common/library/ArquivosIni.h"
#include "pix/Pixapay.h"
#include "platform/ui/Dialogos.h"

#include <QJsonObject>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <functional>
#include <iostream>
#include <optional>

namespace {

const int Titulos = qEnvironmentVariableIntValue("VELQ_TITULOS") > 0 ? qEnvironmentVariableIntValue("VELQ_TITULOS") : 5000;

const int Cobrancas = qEnvironmentVariableIntValue("VELQ_COBRANCAS") > 0 ? qEnvironmentVariableIntValue("VELQ_COBRANCAS") : 2000;
const int ContaProvedor = 7;

DataModuloTeste *modulo = nullptr;
ServidorPixapayTeste *provedor = nullptr;

// The provider's charge of title t; every fiftieth (from the first) names no title.
qint64 Idpk(int t)
{
    return t % 50 == 1 ? 900000 + t : 500000 + t;
}

// Every question of a run answered "Sim".
struct RespostaSim
{
    RespostaSim() : anterior(Dialogos::InstalarManipulador([](const Dialogos::Pedido &) { return Dialogos::Resposta{Dialogos::Sim, {}}; })) {}
    ~RespostaSim() { Dialogos::InstalarManipulador(anterior); }
    Dialogos::Manipulador anterior;
};

struct ProgressoCalado : InterlocutorRetorno
{
    void Progresso(int, int) override {}
};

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
    // A read of every table changed above, so that the engine collects the
    // deleted and replaced rows here and not in the timed run.
    banco.transaction();
    for (const char *tabela : {"RECIBLOCTITULOS", "DRELOC", "RECIBLOC", "CONTACORRENTE", "LANCLOC", "EXCLUIRDOSITE", "RETORNOAPROPRIADOS",
                               "REMESSAITEM", "REMESSA"})
        q.exec(QStringLiteral("select count(*) from ") + QLatin1String(tabela));
    banco.commit();
}

void Preparar(const QSqlDatabase &db)
{
    QSqlDatabase banco = db;
    banco.transaction();
    QSqlQuery q(banco);
    q.exec(QStringLiteral("insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_CONTAPADRAO) values (4, 'N', 'S')"));
    q.exec(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME, CL_TIPOPESSOA, CL_CPF) values (2, 'INQUILINO', 'F', '52998224725')"));
    QSqlQuery locacao(banco), titulo(banco), item(banco), cobranca(banco), itemCobranca(banco);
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

    // The provider account's titles: the August rent of the same rentals.
    q.prepare(QStringLiteral("insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_COBRANCACODIGOBANCO, CC_CONTABANCARIA, "
                             "CC_PIX_EMAIL, CC_PIX_SENHA, CC_PIX_SISTEMA_IDPK, CC_PIX_EMPRESA_IDPK, CC_PIX_FILIAL_IDPK, CC_PIX_TIPO_API) "
                             "values (?, 'S', '000 - Pixapay Pix Cobranca', 4, ?, ?, 0, 7, 0, 1)"));
    Executar(q, {ContaProvedor, provedor->email, provedor->senha});
    cobranca.prepare("insert into REMESSA (RM_CONTA, RM_NOSSONUMERO, RM_DOCUMENTONUMERO, RM_SITUACAO, RM_ORIGEM, RM_LOCACAO, RM_MESREF, "
                     "RM_SACADONOME, RM_SACADOTIPOPESSOA, RM_SACADOCPFCNPJ, RM_DOCUMENTOVALOR, RM_REMESSANOME, PIX_IDPK) "
                     "values (?, ?, ?, 'ATIVO', 'LOCACAO', ?, '08/25', 'INQUILINO', 'F', '52998224725', 1000, 'PIX0001', ?)");
    itemCobranca.prepare("insert into REMESSAITEM (RI_CONTA, RI_NOSSONUMERO, RI_ITEM, RI_LOCACAO, RI_TIPO, RI_DESCRICAO, RI_VALOR, "
                         "RI_VALORPAGO, RI_MESREF, RI_VENCIMENTO, RI_CODLANC) values (?, ?, 1, ?, 'A', 'Aluguel', 1000, 1000, '08/25', "
                         "'2025-08-10', 0)");
    for (int t = 1; t <= Cobrancas; ++t) {
        if (t > Titulos)
            Executar(locacao, {t});
        Executar(cobranca, {ContaProvedor, QString::number(t), NumeroDocumentoTitulo(t, QStringLiteral("08/25")), t, 500000 + t});
        Executar(itemCobranca, {ContaProvedor, QString::number(t), t});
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

// A bare read of `n` titles with their items in one transaction: title i by
// `sqlTitulo` with `valores(i)`, then its items by the title index's key.
int LerTitulosComItens(const char *sqlTitulo, int n, const std::function<QVariantList(int)> &valores)
{
    QSqlDatabase banco = modulo->db();
    banco.transaction();
    QSqlQuery titulo(banco), itens(banco);
    titulo.prepare(QString::fromLatin1(sqlTitulo));
    itens.prepare("select * from REMESSAITEM where LPAD(RI_CONTA, 10, '0') || LPAD(TRIM(RI_NOSSONUMERO), 20, '0') = ? order by RI_ITEM");
    int lidos = 0;
    // Columns found by name once: the driver describes the whole row (with
    // look-ups in the system tables) each time a value is asked by name.
    int conta = -1, nosso = -1;
    for (int i = 1; i <= n; ++i) {
        Executar(titulo, valores(i));
        if (!titulo.next())
            continue;
        if (conta < 0) {
            const QSqlRecord colunas = titulo.record();
            conta = colunas.indexOf(QStringLiteral("RM_CONTA"));
            nosso = colunas.indexOf(QStringLiteral("RM_NOSSONUMERO"));
        }
        ++lidos;
        Executar(itens, {titulo.value(conta).toString().rightJustified(10, u'0') + titulo.value(nosso).toString().trimmed().rightJustified(20, u'0')});
        while (itens.next())
            ++lidos;
    }
    banco.commit();
    return lidos;
}

void Leitura(benchmark::State &state)
{
    for (auto _ : state) {
        const int lidos = LerTitulosComItens("select * from REMESSA where LPAD(RM_CONTA, 10, '0') || LPAD(TRIM(RM_NOSSONUMERO), 20, '0') = ?",
                                             Titulos, [](int t) { return QVariantList{QString(10, u'0') + QString::number(t).rightJustified(20, u'0')}; });
        if (lidos != Titulos * 2)
            state.SkipWithError("wrong row count");
    }
}

// Each iteration from the same open titles: the request `pedido` makes (timed
// with the run; none when it could not be made) applied, every question
// answered "Sim"; at least `minimo` titles must change.
void AplicarCadaVez(benchmark::State &state, const std::function<std::optional<PedidoRetorno>()> &pedido, int minimo)
{
    QTemporaryDir pasta;
    ProgressoCalado interlocutor;
    const RespostaSim sim;
    for (auto _ : state) {
        state.PauseTiming();
        Restaurar(modulo->db());
        state.ResumeTiming();
        std::optional<PedidoRetorno> p = pedido();
        if (!p) {
            state.SkipWithError("the provider's list was not read");
            break;
        }
        p->pastaDados = pasta.path();
        const ResultadoRetorno r = AplicarRetorno(modulo->db(), *p, interlocutor);
        if (r.interrompido || r.atualizados < minimo)
            state.SkipWithError("the run did not apply the titles");
    }
}

void Apropriacao(benchmark::State &state)
{
    PedidoRetorno pedido;
    pedido.arquivo = QStringLiteral("CB110701.RET");
    pedido.titulos = Retorno();
    AplicarCadaVez(state, [&] { return std::optional<PedidoRetorno>(pedido); }, Titulos * 9 / 10);
}

// The provider's settled list: mostly paid at the charge's value, every
// tenth 50.00 short (a question, an abatement item), every fortieth 10.00
// over (a credit item).
void ListaDoProvedor()
{
    for (int t = 1; t <= Cobrancas; ++t) {
        const double recebido = t % 10 == 0 ? 950.0 : t % 40 == 5 ? 1010.0 : 1000.0;
        provedor->pixLiquidados << QJsonObject{{QStringLiteral("fmp_idpk"), Idpk(t)},
                                               {QStringLiteral("fmp_sacado_nome"), QStringLiteral("INQUILINO")},
                                               {QStringLiteral("fmp_valor"), 1000.0},
                                               {QStringLiteral("fmp_status"), QStringLiteral("Liquidado")},
                                               {QStringLiteral("fmp_vencimento"), QStringLiteral("2025-08-10")},
                                               {QStringLiteral("fmp_cobranca_valor_recebido"), recebido},
                                               {QStringLiteral("pagamento"),
                                                QJsonObject{{QStringLiteral("fmp_pagamento_data"), QStringLiteral("2025-08-11T09:30:00")}}}};
    }
}

const QDateTime Desde(QDate(2025, 8, 1), QTime(0, 0, 1));

void LeituraTitulosProvedor(benchmark::State &state)
{
    for (auto _ : state) {
        const int lidos = LerTitulosComItens("select * from REMESSA where RM_CONTA = ? and PIX_IDPK = ?", Cobrancas,
                                             [](int t) { return QVariantList{ContaProvedor, Idpk(t)}; });
        if (lidos != (Cobrancas - (Cobrancas + 49) / 50) * 2)
            state.SkipWithError("wrong row count");
    }
}

void ListaProvedor(benchmark::State &state)
{
    for (auto _ : state) {
        LeituraProvedor leitura;
        const Desfecho d = LerLiquidadosProvedor(ContaProvedor, TipoContaProvedor::Pix, Desde, leitura);
        if (!d.ok() || leitura.titulos.size() != Cobrancas)
            state.SkipWithError("the provider's list was not read whole");
    }
}

// The return screen's provider "&Apropriar": the list read, then applied.
void ApropriacaoProvedor(benchmark::State &state)
{
    AplicarCadaVez(
        state,
        []() -> std::optional<PedidoRetorno> {
            LeituraProvedor leitura;
            if (!LerLiquidadosProvedor(ContaProvedor, TipoContaProvedor::Pix, Desde, leitura).ok())
                return std::nullopt;
            PedidoRetorno pedido;
            pedido.conta = ContaProvedor;
            pedido.provedor = true;
            pedido.titulos = leitura.titulos;
            pedido.observacaoParcela = QStringLiteral("PAGO VIA PIX COBRANÇA...");
            return pedido;
        },
        Cobrancas - (Cobrancas + 49) / 50);
}

BENCHMARK(Leitura)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Apropriacao)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(LeituraTitulosProvedor)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ListaProvedor)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ApropriacaoProvedor)->Unit(benchmark::kMillisecond)->Iterations(1);

// Prints the run's time over the read's as "apropriacao/leitura", and the
// provider's run over its read: the median of each when repeated
// (--benchmark_repetitions).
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
        if (leitura > 0 && Mediana("Apropriacao") > 0)
            std::cout << "apropriacao/leitura ratio: " << Mediana("Apropriacao") / leitura << "x (target <= 8x)\n";
        const double leituraProvedor = Mediana("LeituraTitulosProvedor");
        if (leituraProvedor > 0 && Mediana("ApropriacaoProvedor") > 0)
            std::cout << "apropriacaoprovedor/leituratitulosprovedor ratio: " << Mediana("ApropriacaoProvedor") / leituraProvedor
                      << "x (target <= 20x; the list read alone: " << Mediana("ListaProvedor") / leituraProvedor << "x)\n";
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
    ServidorPixapayTeste servidor;
    provedor = &servidor;
    QString nada;
    LerGravarIniSistema(QStringLiteral("GRAVA"), TPixapay::Secao, QStringLiteral("ApiProducao"), servidor.endereco(), nada);
    RedePixapay rede;
    rede.arquivoCa = ServidorHttpTeste::Certificado();
    DefinirRedePixapay(rede);
    ListaDoProvedor();
    Preparar(m->db());
    Relatorio relatorio;
    benchmark::RunSpecifiedBenchmarks(&relatorio);
    benchmark::Shutdown();
    return 0;
}
