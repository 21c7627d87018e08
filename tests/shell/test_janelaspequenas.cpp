/*
 * Exercises the small windows that show the program is busy: the start-up splash, the window that
 * runs a named task and the timed loading notice. Each has a global pointer that is set while the
 * window exists and null afterwards, and the tests read these pointers from inside tasks, timers
 * and dialog handlers to see the state in the middle of a call. Tasks are registered by name,
 * looked up by ExecutarTarefa and run while the window is up; a failure reaches the user as a
 * dialog after it has closed.
 */
#include "ArquivoTeste.h"
#include "GravadorDialogos.h"
#include "ImpressaoQt.h"
#include "shell/UCad_Carregando.h"
#include "shell/UIniciar.h"
#include "common/forms/Uprocessando.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

TEST(Splash, BuildStampHoldsOnlyTheDigitsOfTheExecutablesDateAndTime)
{
    QTemporaryDir pasta;
    const QString exe = pasta.filePath(QStringLiteral("velquora"));
    GravarArquivo(exe, "x");
    QFile arquivo(exe);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadWrite));
    // setFileTime needs an open file, hence the open above. 5 March 2024 at 14:07:09 becomes
    // 05032024140709: day, month, four-digit year, hour, minute and second, zero-padded to 14
    // digits in all.
    ASSERT_TRUE(arquivo.setFileTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)), QFileDevice::FileModificationTime));
    arquivo.close();
    EXPECT_EQ(CarimboCompilacao(exe), QStringLiteral("Comp.: 05032024140709"));
    // The running executable's date is not known here, so only the shape of the stamp is checked.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Comp\\.: \\d{14}$"))
                    .match(CarimboCompilacao(pasta.filePath(QStringLiteral("ausente"))))
                    .hasMatch())
        << "a missing file falls back to the running executable";
}

TEST(Splash, IsReachableWhileItExistsAndShowsItsSteps)
{
    {
        // The inner block ends the splash's life, so the check after it can see that the global
        // pointer was cleared.
        TFrmIniciar splash;
        EXPECT_EQ(FrmIniciar, &splash);
        EXPECT_EQ(splash.LblCarregando->text(), QStringLiteral("Aguarde, carregando sistema..."));
        EXPECT_TRUE(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_EQ(splash.ProgressBar1->minimum(), 0);
        EXPECT_EQ(splash.ProgressBar1->maximum(), 100);
        splash.Informar(QStringLiteral("Carregando telas..."));
        EXPECT_EQ(splash.LblInforma->text(), QStringLiteral("Carregando telas..."));
    }
    EXPECT_EQ(FrmIniciar, nullptr);
}

namespace janelaspequenas_teste {

// What a task saw while it ran. The window's state is copied because the window is gone by the
// time the test can look.
struct Execucao
{
    int vezes = 0;
    QWidget *controle = nullptr;
    QWidget *imagem = nullptr;
    bool janelaVisivel = false;
    QString informacao;
};

// The registered task returns an empty string, meaning nothing to report. It keeps a reference to
// e and is not unregistered here, so e must still exist whenever a task of this name runs.
void registrarObservada(const QString &nome, Execucao &e)
{
    TarefasProcessando::Registrar(nome, [&e](QWidget *controle, QWidget *imagem) {
        ++e.vezes;
        e.controle = controle;
        e.imagem = imagem;
        e.janelaVisivel = Frm_processando && Frm_processando->isVisible();
        e.informacao = Frm_processando ? Frm_processando->lbInfo->text() : QString();
        return QString();
    });
}

} // namespace janelaspequenas_teste
using namespace janelaspequenas_teste;

TEST(TarefaProcessando, RunsTheNamedTaskUnderTheWindowAndClosesIt)
{
    QWidget dono;
    QLineEdit edicao;
    QLabel imagem;
    Execucao bonificacoes, girar;
    registrarObservada(QStringLiteral("AJUSTABONIFICACOES"), bonificacoes);
    registrarObservada(QStringLiteral("GIRAR_IMAGEM"), girar);

    TFrm_processando::ExecutarTarefa(&dono, QStringLiteral("ajustaBonificacoes"), &edicao, &imagem);
    EXPECT_EQ(bonificacoes.vezes, 1) << "the name is upper-cased before it is looked up";
    EXPECT_TRUE(bonificacoes.janelaVisivel);
    EXPECT_EQ(bonificacoes.informacao, QStringLiteral("Isto levará alguns instantes..."));
    EXPECT_EQ(bonificacoes.controle, nullptr) << "controls are kept only for the image tasks";
    EXPECT_EQ(Frm_processando, nullptr);

    TFrm_processando::ExecutarTarefa(&dono, QStringLiteral("GIRAR_IMAGEM"), &edicao, &imagem);
    EXPECT_EQ(girar.vezes, 1);
    EXPECT_EQ(girar.controle, &edicao);
    EXPECT_EQ(girar.imagem, &imagem);

    // Two comparisons differ here. The look-up uses the upper-cased name, so the task runs a
    // second time, while handing over the controls depends on the name as given. The pointer was
    // &edicao after the previous call, so null shows that it was overwritten.
    TFrm_processando::ExecutarTarefa(&dono, QStringLiteral("girar_imagem"), &edicao, &imagem);
    EXPECT_EQ(girar.vezes, 2);
    EXPECT_EQ(girar.controle, nullptr) << "only the exact upper-case name hands the controls over";
}

TEST(TarefaProcessando, BlankUnknownAndFailingTasks)
{
    QWidget dono;
    bool janelaApareceu = false;
    QTimer observador;
    // The flag never goes back to false, so one tick during the window's life is enough. The timer
    // fires only if ExecutarTarefa processes events while its window is up.
    QObject::connect(&observador, &QTimer::timeout, [&] { janelaApareceu = janelaApareceu || Frm_processando; });
    observador.start(10);

    TFrm_processando::ExecutarTarefa(&dono, QStringLiteral("   "), nullptr, nullptr);
    EXPECT_FALSE(janelaApareceu) << "a blank name shows no window";

    QElapsedTimer tempo;
    tempo.start();
    TFrm_processando::ExecutarTarefa(&dono, QStringLiteral("TAREFA_DESCONHECIDA"), nullptr, nullptr);
    EXPECT_TRUE(janelaApareceu);
    // The bound lies below the 250 ms that the two pauses add up to, which leaves room for coarse
    // timers.
    EXPECT_GE(tempo.elapsed(), 200) << "150 ms before the task and 100 ms after it";

    observador.stop();
    struct Caso
    {
        const char *nome;
        TarefasProcessando::Tarefa tarefa;
        Dialogos::Tipo tipo;
        QString texto;
    };
    // A task can report trouble in two ways: the text of a thrown exception becomes an error
    // dialog, and a non-empty returned string becomes a warning.
    const Caso casos[] = {
        {"a failing task", [](QWidget *, QWidget *) -> QString { throw std::runtime_error("falhou"); }, Dialogos::Tipo::Erro,
         QStringLiteral("falhou")},
        {"a task that left work undone", [](QWidget *, QWidget *) { return QStringLiteral("Contrato 00006 não atualizado."); },
         Dialogos::Tipo::Aviso, QStringLiteral("Contrato 00006 não atualizado.")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        GravadorDialogos dialogos;
        // Starts as true, so the check below also fails if the handler is never called.
        bool janelaAberta = true;
        dialogos.responder(Dialogos::Ok);
        // The second pass registers the same name again, and the newer task must replace the older
        // one for its text to appear.
        TarefasProcessando::Registrar(QStringLiteral("FALHA"), c.tarefa);
        // The answer is given once the window has gone, so the message is never hidden behind it.
        Dialogos::Manipulador anterior;
        // Installing returns the previous handler, so this one wraps the recorder and passes each
        // request on. anterior is declared first because the lambda captures it by reference; it
        // is filled before a dialog can ask for it.
        anterior = Dialogos::InstalarManipulador([&](const Dialogos::Pedido &p) {
            janelaAberta = Frm_processando != nullptr;
            return anterior(p);
        });
        TFrm_processando::ExecutarTarefa(&dono, QStringLiteral("FALHA"), nullptr, nullptr);
        // Puts the recorder's handler back before the locals used by the wrapper go out of scope.
        Dialogos::InstalarManipulador(anterior);
        EXPECT_EQ(Frm_processando, nullptr) << "the window closes all the same";
        ASSERT_EQ(dialogos.pedidos().size(), 1) << "the user is told";
        EXPECT_EQ(dialogos.ultimo().tipo, c.tipo);
        EXPECT_EQ(dialogos.ultimo().texto, c.texto);
        EXPECT_FALSE(janelaAberta);
    }
}

TEST(Carregando, StaysOnScreenForTheGivenTimeAndReturns)
{
    bool visivel = false;
    // Scheduled first because Mostrar does not return until its time is up; the shot fires at 50
    // of the 250 ms, from the events processed meanwhile.
    QTimer::singleShot(50, [&] { visivel = frm_Cad_Carregando && frm_Cad_Carregando->isVisible(); });
    QElapsedTimer tempo;
    tempo.start();
    Tfrm_Cad_Carregando::Mostrar(250, nullptr);
    EXPECT_GE(tempo.elapsed(), 200) << "about a quarter of a second";
    EXPECT_TRUE(visivel);
    EXPECT_EQ(frm_Cad_Carregando, nullptr);
}
