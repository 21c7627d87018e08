// Settling 2 000 open rent titles of three items (rent and two pending
// entries) paid at the counter, each in its own transaction with its
// receipt, cash-book posting, bank write-off instruction and site row,
// against two bare baselines: a read of the same titles with their items
// (only reported) and the replay of what a settlement must send to the
// engine (target at most 1.3×). Each iteration starts from the same titles
// and pending entries.
#include "../ModuloBenchmark.h"
#include "RelogioTeste.h"
#include "collection/BaixaManual.h"
#include "collection/NossoNumero.h"
#include "platform/core/Relogio.h"
#include "platform/firebird/ComandoPreparado.h"
#include "platform/firebird/InicioTransacao.h"
#include "platform/ui/Dialogos.h"

#include <QSqlField>

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>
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
    // The rentals too: each settlement locks its rental, leaving a version behind.
    for (const char *sql : {"select count(*) from RECIBLOC", "select count(*) from DRELOC", "select count(*) from CAIXA",
                            "select count(*) from LANCLOC", "select count(*) from REMESSA", "select count(*) from RECIBLOCTITULOS",
                            "select count(*) from EXCLUIRDOSITE", "select count(*) from REMESSAOCORRENCIA", "select count(*) from LOCACOES"})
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

// What the program is asked: every title settled at the counter.
PedidoBaixa PedidoQuitacao()
{
    PedidoBaixa pedido;
    pedido.acao = AcaoBaixa::Liquidar;
    pedido.ocorrenciaBaixa = true;
    pedido.dataPagamento = QDate(2025, 7, 12);
    pedido.valorPago = Currency::fromInt(1040);
    for (int t = 1; t <= Titulos; ++t)
        pedido.titulos << ChaveTitulo{0, QString::number(t)};
    return pedido;
}

// The program's run; false when a title was not settled.
bool QuitarPeloPrograma(const QSqlDatabase &db, const PedidoBaixa &pedido)
{
    struct : InterlocutorBaixa
    {
        void Progresso(int, int) override {}
        bool Cancelado() override { return false; }
    } interlocutor;
    // Each title's success message is answered at once.
    const Dialogos::Manipulador anterior = Dialogos::InstalarManipulador([](const Dialogos::Pedido &) { return Dialogos::Resposta{}; });
    const ResultadoBaixa r = BaixarTitulos(db, pedido, interlocutor);
    Dialogos::InstalarManipulador(anterior);
    return r.feitos == Titulos && r.criticas.isEmpty();
}

void Quitacao(benchmark::State &state)
{
    const PedidoBaixa pedido = PedidoQuitacao();
    for (auto _ : state) {
        state.PauseTiming();
        Restaurar(modulo->db());
        state.ResumeTiming();
        if (!QuitarPeloPrograma(modulo->db(), pedido))
            state.SkipWithError("not every title settled");
    }
}

// The replay: what the settlement of one title must send to the engine, as
// a trace of the program's settlement shows it, each write and each read a
// write takes a value from, once, with the same values. Every statement is
// prepared once on the connection and runs in each title's own
// transaction. Qt's driver cannot run a statement in a transaction other
// than the one it was prepared in, so they are the engine's statements the
// data layer keeps (bound and read type for type as the driver does), run
// directly; nothing of the settlement is around them. Left out as the
// program's own: the check that the title, its month or its entries were
// settled already and the settings read in the site row's statement.
struct Passo
{
    enum : int {
        LerTitulo,      // the state kept with the receipt, the entries to remove
        AlterarTitulo,
        TravarLocacao,  // the tenant
        NumeroRecibo,
        GravarRecibo,
        CopiarItens,
        RemoverLancamentos,
        GuardarTitulo,
        Lancar,
        ExcluirDoSite,
        Ocorrencia,
        Total
    };
};

const std::array<const char *, Passo::Total> SqlReplay{
    "select RM_SITUACAO, RM_ENVIADOSITE, RM_RECIBOBAIXAMANUAL, RM_DATAPGTO, RM_VALORPAGO, I.RI_CODLANC from REMESSA "
    "left outer join REMESSAITEM I on LPAD(I.RI_CONTA, 10, '0') || LPAD(TRIM(I.RI_NOSSONUMERO), 20, '0') = ? "
    "where LPAD(RM_CONTA, 10, '0') || LPAD(TRIM(RM_NOSSONUMERO), 20, '0') = ? order by I.RI_ITEM",
    "update REMESSA set RM_DATAPGTO = ?, RM_ENVIADOSITE = 'N', RM_RECIBOBAIXAMANUAL = 'S', RM_SITUACAO = 'BAIXADOMAN', RM_VALORPAGO = ? "
    "where RM_CONTA = ? and RM_NOSSONUMERO = ? and RM_SITUACAO = ?",
    "select LO_LOCATARIO from LOCACOES where LO_CODIGO = ? with lock",
    "select next value for SEQ_RECIBLOC from RDB$DATABASE",
    "insert into RECIBLOC (RL_CODIGO, RL_DATAPGTO, RL_LOCACAO, RL_LOCATARIO, RL_MESREF, RL_NOSSONUMERO, RL_OBS, RL_RECEBIDOVIA, RL_VALORPAGO) "
    "values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
    "insert into DRELOC (DRL_RECIBO, DRL_ITEM, DRL_LOCACAO, DRL_TIPO, DRL_DESCRICAO, DRL_VALOR, DRL_VENCIMENTO, DRL_MESREF, DRL_VALORPAGO, "
    "DRL_MULTA, DRL_OBS, DRL_RECLOC, DRL_LANCPRG, DRL_GRUPO) select cast(? as integer), row_number() over (order by RI_ITEM), RI_LOCACAO, "
    "RI_TIPO, RI_DESCRICAO, RI_VALOR, RI_VENCIMENTO, coalesce(nullif(trim(RI_MESREF), ''), cast(? as varchar(5))), RI_VALORPAGO, RI_MULTA, "
    "RI_OBS, RI_RECLOC, RI_LANCPRG, iif(RI_GRUPO > 0, RI_GRUPO, null) from REMESSAITEM "
    "where LPAD(RI_CONTA, 10, '0') || LPAD(TRIM(RI_NOSSONUMERO), 20, '0') = ? and coalesce(RI_LOCACAO, 0) = ?",
    "delete from LANCLOC where LL_CODIGO in (?, ?)",
    "insert into RECIBLOCTITULOS (RT_RECIBO, RT_CONTA, RT_NOSSONUMERO, RT_SITUACAO, RT_ENVIADOSITE, RT_RECIBOBAIXAMANUAL, RT_DATAPGTO, "
    "RT_VALORPAGO) values (?, ?, ?, ?, ?, ?, ?, ?)",
    "insert into CAIXA (CX_AGENCIA, CX_CENTRODECUSTOS, CX_CODIGO, CX_DATA, CX_DOCUMENTO, CX_HISTORICO, CX_RECLOCPRO, CX_TIPO, CX_VALOR, CX_SEQ) "
    "values (?, ?, ?, ?, ?, ?, 'L', 'E', ?, (select coalesce(max(CX_SEQ), 0) + 1 from CAIXA where CX_DATA = ?))",
    "insert into EXCLUIRDOSITE (NOSSONUMERO, DESCRICAO) values (?, ?)",
    "insert into REMESSAOCORRENCIA (RO_CONTA, RO_NOSSONUMERO, RO_CODIGO, RO_OCORRENCIA, RO_ENVIADO, RO_DATA) values (?, ?, "
    "(select coalesce(max(RO_CODIGO), 0) + 1 from REMESSAOCORRENCIA where RO_CONTA = ? and RO_NOSSONUMERO = ?), 'TOREMESSABAIXAR', 'N', ?)",
};

class ReplayTitulos
{
public:
    explicit ReplayTitulos(const QSqlDatabase &db) : m_db(db) {}

    void Titulo(int t)
    {
        if (!m_db.transaction())
            throw std::runtime_error("no transaction");
        m_transacao = InicioTransacao::Ultima(m_db);
        if (!m_comandos[0]) {
            for (int p = 0; p < Passo::Total; ++p) {
                m_comandos[p] = ComandoPreparado::Tomar(m_db, QString::fromLatin1(SqlReplay[p]), ComandoPreparado::Marcadores::Posicionais,
                                                        m_transacao);
                if (!m_comandos[p])
                    throw std::runtime_error(std::string("not prepared: ") + SqlReplay[p]);
            }
        }
        const QString nosso = QString::number(t);
        const QString chave = QString(10, u'0') + nosso.rightJustified(20, u'0');
        const QDate pagamento(2025, 7, 12);
        const QVariant pago = Currency::fromInt(1040).toVariant();

        Executar(Passo::LerTitulo, {chave, chave});
        std::array<QVariant, 5> antes;
        QVector<QVariant> lancamentos;
        for (bool primeira = true; Proxima(Passo::LerTitulo); primeira = false) {
            if (primeira)
                for (int c = 0; c < 5; ++c)
                    antes[c] = Valor(Passo::LerTitulo, c);
            if (const int codigo = Valor(Passo::LerTitulo, 5).toInt(); codigo > 0)
                lancamentos << codigo;
        }
        Executar(Passo::AlterarTitulo, {pagamento, pago, 0, nosso, antes[0]});
        Executar(Passo::TravarLocacao, {t});
        const QVariant locatario = Proxima(Passo::TravarLocacao) ? Valor(Passo::TravarLocacao, 0) : QVariant();
        Executar(Passo::NumeroRecibo, {});
        const int recibo = Proxima(Passo::NumeroRecibo) ? Valor(Passo::NumeroRecibo, 0).toInt() : 0;
        Executar(Passo::GravarRecibo, {recibo, pagamento, t, locatario, QStringLiteral("07/25"), nosso, QStringLiteral("LIQUIDADO VIA BOLETO"),
                                QStringLiteral("APROPRIAÇÃO - 001 - Banco do B"), pago});
        Executar(Passo::CopiarItens, {recibo, QStringLiteral("07/25"), chave, t});
        Executar(Passo::RemoverLancamentos, lancamentos);
        Executar(Passo::GuardarTitulo, {recibo, 0, nosso, antes[0], antes[1], antes[2], antes[3], antes[4]});
        Executar(Passo::Lancar, {QVariant(QMetaType::fromType<int>()), QVariant(QMetaType::fromType<int>()), recibo, pagamento,
                          QStringLiteral("Loc %1-07/25").arg(t), QStringLiteral("Rec Aluguél INQUILINO"), pago, pagamento});
        Executar(Passo::ExcluirDoSite, {nosso, QStringLiteral("BOLETO BAIXADOMANUALMENTE E QUITADO RECIBO - Frm_Boletos_BaixaManual")});
        Executar(Passo::Ocorrencia, {0, nosso, 0, nosso, Relogio::Hoje()});
        if (!m_db.commit())
            throw std::runtime_error("no commit");
    }

private:
    void Executar(int p, const QVector<QVariant> &valores)
    {
        QSqlError erro;
        if (!m_comandos[p]->executar(m_transacao, valores, erro))
            throw std::runtime_error(erro.text().toStdString());
    }
    bool Proxima(int p)
    {
        QSqlError erro;
        const bool ha = m_comandos[p]->proxima(erro);
        if (erro.isValid())
            throw std::runtime_error(erro.text().toStdString());
        return ha;
    }
    QVariant Valor(int p, int coluna) const { return m_comandos[p]->valor(coluna); }

    QSqlDatabase m_db;
    quintptr m_transacao = 0;
    std::array<std::unique_ptr<ComandoPreparado>, Passo::Total> m_comandos;
};

void QuitarPeloReplay(const QSqlDatabase &db)
{
    ReplayTitulos replay(db);
    for (int t = 1; t <= Titulos; ++t)
        replay.Titulo(t);
}

void Replay(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Restaurar(modulo->db());
        state.ResumeTiming();
        try {
            QuitarPeloReplay(modulo->db());
        } catch (const std::runtime_error &e) {
            state.SkipWithError(e.what());
        }
    }
}

// The rows a run left in the tables a settlement writes, each table's
// sorted. Receipt numbers come from a sequence that goes on across runs:
// they are kept as their distance from the run's first.
QMap<QString, QStringList> LinhasDeixadas(const QSqlDatabase &db)
{
    const QMap<QString, QStringList> numerosDeRecibo{{QStringLiteral("RECIBLOC"), {QStringLiteral("RL_CODIGO")}},
                                                    {QStringLiteral("DRELOC"), {QStringLiteral("DRL_RECIBO")}},
                                                    {QStringLiteral("RECIBLOCTITULOS"), {QStringLiteral("RT_RECIBO")}},
                                                    {QStringLiteral("CAIXA"), {QStringLiteral("CX_CODIGO")}},
                                                    {QStringLiteral("REMESSA"), {}},
                                                    {QStringLiteral("LANCLOC"), {}},
                                                    {QStringLiteral("REMESSAOCORRENCIA"), {}},
                                                    {QStringLiteral("EXCLUIRDOSITE"), {}}};
    QSqlQuery q(db);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    q.exec(QStringLiteral("select min(RL_CODIGO) from RECIBLOC"));
    const int primeiro = q.next() ? q.value(0).toInt() : 0;
    QMap<QString, QStringList> linhas;
    for (auto t = numerosDeRecibo.cbegin(); t != numerosDeRecibo.cend(); ++t) {
        q.exec(QStringLiteral("select * from ") + t.key());
        QStringList &tabela = linhas[t.key()];
        // Described once: the driver describes the row again on each record().
        const QSqlRecord colunas = q.record();
        while (q.next()) {
            QStringList valores;
            for (int c = 0; c < colunas.count(); ++c) {
                const QVariant v = q.value(c);
                valores << colunas.fieldName(c) + u'=' + (v.isNull() ? QStringLiteral("null")
                                                         : t.value().contains(colunas.fieldName(c)) ? QString::number(v.toInt() - primeiro)
                                                                                                    : v.toString());
            }
            tabela << valores.join(u'|');
        }
        tabela.sort();
    }
    return linhas;
}

// One run of the program and one of the replay leave the same rows; says
// which table differs otherwise.
bool MesmasLinhas(const QSqlDatabase &db)
{
    // Both runs date their occurrences on the same day, even across midnight.
    const RelogioTeste relogio(QDateTime::currentDateTime());
    Restaurar(db);
    if (!QuitarPeloPrograma(db, PedidoQuitacao())) {
        std::cerr << "the program did not settle every title\n";
        return false;
    }
    const QMap<QString, QStringList> programa = LinhasDeixadas(db);
    Restaurar(db);
    QuitarPeloReplay(db);
    const QMap<QString, QStringList> replay = LinhasDeixadas(db);
    bool iguais = true;
    for (auto t = programa.cbegin(); t != programa.cend(); ++t) {
        const QStringList &outras = replay.value(t.key());
        if (t.value() == outras)
            continue;
        iguais = false;
        std::cerr << "replay and program differ in " << t.key().toStdString() << " (" << t.value().size() << " and " << outras.size()
                  << " rows)\n";
        for (int i = 0; i < std::min(t.value().size(), outras.size()); ++i)
            if (t.value().at(i) != outras.at(i)) {
                std::cerr << "  program: " << t.value().at(i).toStdString() << "\n  replay:  " << outras.at(i).toStdString() << '\n';
                break;
            }
    }
    if (iguais)
        std::cout << "replay and program left the same rows in " << programa.keys().join(QStringLiteral(", ")).toStdString() << '\n';
    return iguais;
}

// The replay and the program are compared by the median of five runs each,
// taken in random turns: the database ages a little with every run, and a
// baseline always run first would be timed on the freshest one.
BENCHMARK(Leitura)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Replay)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);
BENCHMARK(Quitacao)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Random turns unless the command line says otherwise.
    std::vector<char *> argumentos(argv, argv + argc);
    static char turnos[] = "--benchmark_enable_random_interleaving=true";
    if (std::none_of(argumentos.begin(), argumentos.end(),
                     [](const char *a) { return std::string_view(a).starts_with("--benchmark_enable_random_interleaving"); }))
        argumentos.insert(argumentos.begin() + 1, turnos);
    int quantos = int(argumentos.size());
    benchmark::Initialize(&quantos, argumentos.data());
    auto m = std::make_unique<DataModuloTeste>();
    modulo = m.get();
    Preparar(m->db());
    if (!MesmasLinhas(m->db()))
        return 1;
    RelatorioRazao relatorio({{"Leitura", "Quitacao", 0, "quitacao", "leitura"}, {"Replay", "Quitacao", 1.3, "quitacao", "replay"}});
    benchmark::RunSpecifiedBenchmarks(&relatorio);
    benchmark::Shutdown();
    return 0;
}
