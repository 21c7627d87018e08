// A template query runs on a thread of its own: the window keeps its
// events, "Cancelar" has the engine stop it, and a run has a row limit.
#include "Captura.h"
#include "InstalacaoTeste.h"

#include "platform/report/FonteDados.h"
#include "report_generator/EsperaConsultaJanela.h"
#include "user_reports/ConsultasRelatorio.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <functional>

#include <gtest/gtest.h>

using namespace relusr;

namespace testeesperaconsulta {

ConsultaModelo Consulta(const QString &nome, const QString &sql)
{
    ConsultaModelo c;
    c.nome = nome;
    c.sql = sql;
    return c;
}

// What a run refused with; empty when it ran.
QString Recusa(const ExecutorConsulta &executor, const ConsultaModelo &consulta)
{
    // Only std::runtime_error counts as a refusal; an exception of another type escapes and fails
    // the test. The rows of a successful run are dropped.
    try {
        executor(consulta, {});
    } catch (const std::runtime_error &e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

// Acts on the wait window once it shows, with the text it showed.
class NaJanelaDeEspera
{
public:
    // Must be created before the query starts, since the executor call blocks the test. The timer
    // then looks for the window from within the event loop that runs during the wait. It is a
    // member, so the polling ends with this object.
    explicit NaJanelaDeEspera(std::function<void(QDialog *)> acao)
        : m_acao(std::move(acao))
    {
        m_vigia.setInterval(20);
        QObject::connect(&m_vigia, &QTimer::timeout, [this] {
            auto *janela = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!janela || janela->objectName() != QLatin1String("JanelaConsultaEmExecucao") || m_vista)
                return;
            // Set before the capture and the action, so that a tick arriving during either does
            // not act a second time. The text is also read first, since the action may close the
            // window.
            m_vista = true;
            m_texto = janela->findChild<QLabel *>(QStringLiteral("LblConsulta"))->text();
            capturar(*janela, "consulta_em_execucao");
            m_acao(janela);
        });
        m_vigia.start();
    }

    bool vista() const { return m_vista; }
    QString texto() const { return m_texto; }

private:
    std::function<void(QDialog *)> m_acao;
    QTimer m_vigia;
    bool m_vista = false;
    QString m_texto;
};

// Three catalogues of columns crossed: billions of rows to count.
const QString Cruzada = QStringLiteral("select count(*) as N from RDB$RELATION_FIELDS A, RDB$RELATION_FIELDS B, RDB$RELATION_FIELDS C");

} // namespace testeesperaconsulta

using namespace testeesperaconsulta;

TEST(EsperaConsulta, CancelarParaAConsultaNoMotorComAJanelaViva)
{
    InstalacaoTeste inst;
    AnexoRelatorios anexo(inst.banco());
    QWidget janela;
    janela.show();
    const ExecutorConsulta executor = ExecutorDoBanco(anexo, EsperaComJanela(&janela));
    int batidas = 0;
    QTimer relogio;
    // At 20 ms a beat, the ten beats required below stand for some 200 ms of events served during
    // the query.
    relogio.setInterval(20);
    QObject::connect(&relogio, &QTimer::timeout, [&batidas] { ++batidas; });
    relogio.start();

    // The button and the Escape key must lead to the same cancellation message.
    const struct
    {
        const char *como;
        std::function<void(QDialog *)> acao;
    } casos[] = {
        {"Cancelar", [](QDialog *j) { QTest::mouseClick(j->findChild<QPushButton *>(QStringLiteral("BtnCancelar")), Qt::LeftButton); }},
        {"a janela fechada", [](QDialog *j) { QTest::keyClick(j, Qt::Key_Escape); }},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.como);
        // Each case has to earn its own beats, without those of the previous one.
        batidas = 0;
        NaJanelaDeEspera espera(c.acao);
        EXPECT_EQ(Recusa(executor, Consulta(QStringLiteral("Cruzada"), Cruzada)),
                  QString::fromUtf8("A consulta \"Cruzada\" do relatório foi cancelada."));
        EXPECT_TRUE(espera.vista());
        EXPECT_EQ(espera.texto(), QString::fromUtf8("Executando a consulta \"Cruzada\" do relatório…"));
        EXPECT_GE(batidas, 10) << "the window's timers fire while the query runs";
        // The wait window must not stay modal after the refusal, or it would block the rest of the
        // application.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

        // The next run is right.
        const auto fonte = executor(Consulta(QStringLiteral("Uma"), QStringLiteral("select count(*) as N from rdb$database")), {});
        // The same executor is used again, so a cancelled query must leave the connection fit for
        // another. RDB$DATABASE holds a single row, hence the count of 1.
        fonte->primeiro();
        EXPECT_EQ(fonte->texto(QStringLiteral("N")), QStringLiteral("1"));
    }
}

TEST(EsperaConsulta, MaisDeCemMilLinhasRecusadasEUmaConsultaLargadaEParadaEEsperada)
{
    InstalacaoTeste inst;
    AnexoRelatorios anexo(inst.banco());
    // With no wait argument, the query runs without the wait window.
    const ExecutorConsulta executor = ExecutorDoBanco(anexo);
    // The rows clause cuts the result to the exact count given. The cross join must be able to
    // supply 100001 rows, which takes at least 317 catalogue entries (317 × 317 = 100489).
    const QString linhas = QStringLiteral("select 1 as N from RDB$RELATION_FIELDS A, RDB$RELATION_FIELDS B rows %1");
    EXPECT_EQ(Recusa(executor, Consulta(QStringLiteral("Muitas"), linhas.arg(100001))),
              QString::fromUtf8("A consulta \"Muitas\" do relatório passou de 100.000 linhas. Restrinja-a e tente de novo."));
    // The limit is inclusive: exactly 100000 rows pass, one more is refused. They are then counted
    // one by one to show that none was cut off.
    const auto fonte = executor(Consulta(QStringLiteral("Muitas"), linhas.arg(100000)), {});
    int lidas = 0;
    for (fonte->primeiro(); !fonte->fim(); fonte->proximo())
        ++lidas;
    EXPECT_EQ(lidas, 100000);

    // A run its window leaves (the window closed under it) is cancelled and
    // waited for: its thread does not outlive it.
    const auto inicio = std::chrono::steady_clock::now();
    {
        ConsultaEmFio largada(anexo, Consulta(QStringLiteral("Cruzada"), Cruzada), {});
        // Gives the query time to get going. It must still be unfinished afterwards, or leaving
        // the block would not exercise the cancelling of a live run.
        QTest::qWait(300);
        EXPECT_FALSE(largada.terminada());
    }
    // The time includes the 300 ms wait and the destructor. Counting the whole product would take
    // far longer, so a short time shows that the query was stopped and not run to its end.
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(20));
}
