/*
 * Runs the start-up object from end to end against a test installation, once with a normal start
 * and once with a runtime check failing and an update program waiting. Signals sent during
 * Executar let the tests note what is created, at which progress value and in which window state.
 * The hooks in Ganchos() supply the login window and record the steps of the first show, which run
 * only after Executar has returned and events are processed.
 */
#include "ArquivoTeste.h"
#include "GravadorDialogos.h"
#include "ImpressaoQt.h"
#include "InstalacaoTeste.h"
#include "common/data/UDM.h"
#include "platform/data/SqlQuery.h"
#include "shell/InicioPrograma.h"
#include "common/forms/RegistroJanelas.h"
#include "shell/ThreadConnection_ClientController.h"
#include "shell/UIniciar.h"
#include "shell/UPrincipal.h"

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QTest>

#include <QGuiApplication>
#include <gtest/gtest.h>

namespace inicioprograma_teste {

// Clears the hooks when the test leaves its scope, also after a failed ASSERT, which returns
// early. The hooks installed below capture locals by reference, so one that outlived the test
// would refer to dead variables.
struct LimparGanchos
{
    ~LimparGanchos() { Ganchos() = {}; }
};

} // namespace inicioprograma_teste
using namespace inicioprograma_teste;

TEST(InicioPrograma, CreatesEveryObjectInOrderBeforeTheMainWindowShows)
{
    InstalacaoTeste inst;
    // Destruction runs in reverse order: inicio goes first, then the hooks are cleared, and the
    // installation goes last.
    LimparGanchos limpar;
    InicioPrograma inicio;

    QList<int> progresso;
    QStringList ordem;
    // The progress bar exists only once the splash does, so its connection has to be made inside
    // this handler.
    QObject::connect(&inicio, &InicioPrograma::splashCriado, [&](TFrmIniciar *splash) {
        QObject::connect(splash->ProgressBar1, &QProgressBar::valueChanged, [&](int valor) { progresso << valor; });
    });
    QObject::connect(&inicio, &InicioPrograma::objetoCriado, [&](const QString &classe) {
        // Joins the class name to the latest progress value: with the bar at 50, TFrm_Principal
        // gives "TFrm_Principal@50". Before any progress the index is -1, for which QList::value
        // returns 0.
        ordem << classe + u'@' + QString::number(progresso.value(progresso.size() - 1));
        EXPECT_TRUE(FrmIniciar && FrmIniciar->isVisible()) << "the splash stays up while " << classe.toStdString() << " is made";
        EXPECT_FALSE(inicio.Frm_Principal && inicio.Frm_Principal->isVisible())
            << "the main window is not shown before " << classe.toStdString();
        if (classe == QLatin1String("TDMReport")) {
            EXPECT_EQ(FrmIniciar->LblInforma->text(), QStringLiteral("Carregando base de relatórios..."));
        }
    });
    QDialog *login = nullptr;
    // Ownership moves to the caller; the raw pointer is kept only to compare identities later.
    // Once the first show has freed the window it must not be dereferenced.
    Ganchos().CriarLogin = [&] {
        auto janela = std::make_unique<QDialog>();
        login = janela.get();
        return janela;
    };
    QStringList primeiraExibicao;
    Ganchos().VerificarFechamentoSistema = [&](TFrm_Principal &) { primeiraExibicao << QStringLiteral("fechamento"); };
    Ganchos().MostrarLembretes = [&](TFrm_Principal &) { primeiraExibicao << QStringLiteral("lembretes"); };

    ASSERT_EQ(inicio.Executar(), InicioPrograma::Resultado::Iniciado);
    EXPECT_EQ(ordem, (QStringList{"TDM@40", "TDM_2@40", "TDMRelatoriosFastReport@40", "TFrm_Principal@50", "TDMSearch@60",
                                  "TFrmSobre@70", "TDMReport@80", "TFrmLogin@90"}));
    // valueChanged fires only on a real change, so the three objects made at 40 leave a single 40
    // here.
    EXPECT_EQ(progresso, (QList<int>{40, 50, 60, 70, 80, 90, 100}));
    EXPECT_EQ(FrmIniciar, nullptr) << "the splash is gone once the objects exist";
    ASSERT_TRUE(inicio.Frm_Principal->isVisible());
    EXPECT_EQ(inicio.Frm_Principal->FrmLogin.get(), login);
    EXPECT_TRUE(primeiraExibicao.isEmpty()) << "the first show runs from the message loop";

    // qWaitFor processes events while it waits, which lets the deferred first show run; a plain
    // sleep would not.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !primeiraExibicao.isEmpty(); }, 5000));
    EXPECT_EQ(primeiraExibicao, (QStringList{"fechamento", "lembretes"}));
    TFrm_Principal &principal = *inicio.Frm_Principal;
    EXPECT_EQ(principal.windowTitle(), QStringLiteral("Velq - Sistema de Controle de Imobiliárias - Nome"));
    // The platform appends a display name to every title: none is set, so the program is not named twice.
    EXPECT_FALSE(QGuiApplication::applicationDisplayName().contains(QStringLiteral("Sistema de Controle")));
    EXPECT_EQ(principal.PnlStatus[0]->text(), QStringLiteral("Nenhum Usuário Cadastrado"));
    EXPECT_EQ(principal.FrmLogin, nullptr) << "the login window is freed after the first show";
    EXPECT_TRUE(principal.MonitorConexao && principal.MonitorConexao->Monitorando());
    // USER_SESSION variables belong to one Firebird connection, so the query must go through the
    // connection that start-up itself opened.
    SqlQuery contexto(inicio.DM->SQLConnect());
    contexto.setSql(QStringLiteral("SELECT RDB$GET_CONTEXT('USER_SESSION', 'CONTEXTO') FROM RDB$DATABASE"));
    contexto.open();
    EXPECT_EQ(contexto.value(0).toString(), QStringLiteral("nenhum usuario cadastrado"));

    // The cities report's filter opens on the report module once it exists.
    const RegistroJanelas::Fabrica fabrica = RegistroJanelas::Principal().FabricaDe(QStringLiteral("TFrm_FiltroCidades"));
    ASSERT_TRUE(fabrica);
    std::unique_ptr<QWidget> filtro(fabrica(&principal));
    EXPECT_EQ(filtro->windowTitle(), QStringLiteral("CIDADES - Relatório"));
    filtro.reset();
    principal.close();
}

TEST(InicioPrograma, MissingRuntimePiecesAreReportedAndTheUpdateProgramCanTakeOver)
{
    InstalacaoTeste inst{InstalacaoTeste::Opcoes{false, false}};
    const QDir pasta(inst.pasta());
    GravarArquivo(pasta.filePath(QStringLiteral("Velquora (1).exe")), "novo");
    GravarArquivo(pasta.filePath(QStringLiteral("Orvo_Temporizador.exe")), "atualizador");
    GravarArquivo(pasta.filePath(QStringLiteral("Orvo_Temporizador.ini")), "[WAITING]\nrestant_time=23:59:59\n");
    QStringList iniciados;
    AmbienteInicio ambiente;
    // The first check fails for every name and the second passes for every call, so the message
    // about the QIBASE driver comes from the first one.
    ambiente.runtime = {[](const QString &) { return false; }, [](const QString &, int) { return true; }};
    // Notes the program path and reports a successful launch without starting a process.
    ambiente.iniciarAtualizacao = [&](const QString &programa, const QStringList &) {
        iniciados << programa;
        return true;
    };
    InicioPrograma inicio(nullptr, ambiente);
    bool splash = false;
    QObject::connect(&inicio, &InicioPrograma::splashCriado, [&] { splash = true; });
    GravadorDialogos dialogos;
    // Queued beforehand, because the message appears while Executar is still running.
    dialogos.responder(Dialogos::Ok);

    EXPECT_EQ(inicio.Executar(), InicioPrograma::Resultado::AtualizacaoAssumiu);
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Atenção"));
    EXPECT_TRUE(dialogos.ultimo().texto.contains(QStringLiteral("driver QIBASE")));
    EXPECT_EQ(iniciados, QStringList{pasta.filePath(QStringLiteral("Orvo_Temporizador.exe"))});
    EXPECT_FALSE(splash) << "nothing is shown when the update program takes over";
    EXPECT_EQ(inicio.DM, nullptr);
}
