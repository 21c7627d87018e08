#include "ArquivoTeste.h"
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
    ASSERT_TRUE(arquivo.setFileTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)), QFileDevice::FileModificationTime));
    arquivo.close();
    EXPECT_EQ(CarimboCompilacao(exe), QStringLiteral("Comp.: 05032024140709"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Comp\\.: \\d{14}$"))
                    .match(CarimboCompilacao(pasta.filePath(QStringLiteral("ausente"))))
                    .hasMatch())
        << "a missing file falls back to the running executable";
}

TEST(Splash, IsReachableWhileItExistsAndShowsItsSteps)
{
    {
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

namespace {

struct Execucao
{
    int vezes = 0;
    QWidget *controle = nullptr;
    QWidget *imagem = nullptr;
    bool janelaVisivel = false;
    QString informacao;
};

void registrarObservada(const QString &nome, Execucao &e)
{
    TarefasProcessando::Registrar(nome, [&e](QWidget *controle, QWidget *imagem) {
        ++e.vezes;
        e.controle = controle;
        e.imagem = imagem;
        e.janelaVisivel = Frm_processando && Frm_processando->isVisible();
        e.informacao = Frm_processando ? Frm_processando->lbInfo->text() : QString();
    });
}

} // namespace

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

    TFrm_processando::ExecutarTarefa(&dono, QStringLiteral("girar_imagem"), &edicao, &imagem);
    EXPECT_EQ(girar.vezes, 2);
    EXPECT_EQ(girar.controle, nullptr) << "only the exact upper-case name hands the controls over";
}

TEST(TarefaProcessando, BlankUnknownAndFailingTasks)
{
    QWidget dono;
    bool janelaApareceu = false;
    QTimer observador;
    QObject::connect(&observador, &QTimer::timeout, [&] { janelaApareceu = janelaApareceu || Frm_processando; });
    observador.start(10);

    TFrm_processando::ExecutarTarefa(&dono, QStringLiteral("   "), nullptr, nullptr);
    EXPECT_FALSE(janelaApareceu) << "a blank name shows no window";

    QElapsedTimer tempo;
    tempo.start();
    TFrm_processando::ExecutarTarefa(&dono, QStringLiteral("TAREFA_DESCONHECIDA"), nullptr, nullptr);
    EXPECT_TRUE(janelaApareceu);
    EXPECT_GE(tempo.elapsed(), 200) << "150 ms before the task and 100 ms after it";

    TarefasProcessando::Registrar(QStringLiteral("FALHA"), [](QWidget *, QWidget *) { throw std::runtime_error("falhou"); });
    TFrm_processando::ExecutarTarefa(&dono, QStringLiteral("FALHA"), nullptr, nullptr);
    EXPECT_EQ(Frm_processando, nullptr) << "a failing task still closes the window";
}

TEST(Carregando, StaysOnScreenForTheGivenTimeAndReturns)
{
    bool visivel = false;
    QTimer::singleShot(50, [&] { visivel = frm_Cad_Carregando && frm_Cad_Carregando->isVisible(); });
    QElapsedTimer tempo;
    tempo.start();
    Tfrm_Cad_Carregando::Mostrar(250, nullptr);
    EXPECT_GE(tempo.elapsed(), 200) << "about a quarter of a second";
    EXPECT_TRUE(visivel);
    EXPECT_EQ(frm_Cad_Carregando, nullptr);
}
