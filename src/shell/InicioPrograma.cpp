/*
 * Brings the program up in one pass and stops early when the update program takes over or no
 * database opens. Data modules and windows are built one after another while the splash window
 * shows the progress, each later one receiving objects made before it. Callbacks tie them to the
 * splash, the main window and the application's error handler, so the order of the steps matters
 * as much as the steps. The destructor undoes the registrations that point back into this object.
 */
#include "shell/InicioPrograma.h"

#include "common/data/CidadesIbge.h"
#include "common/forms/AmbienteCadastros.h"
#include "common/library/Instalacao.h"
#include "common/data/UDM.h"
#include "common/data/UDMRelatoriosFastReport.h"
#include "common/data/UDMReport.h"
#include "common/data/UDMSearch.h"
#include "common/data/UDM_2.h"
#include "common/reports/UFiltroCidades.h"
#include "common/reports/UFiltro_AgendaTelefonica.h"
#include "ledger/Livro.h"
#include "platform/ui/Dialogos.h"
#include "shell/AplicacaoVelquora.h"
#include "common/forms/RegistroJanelas.h"
#include "shell/UIniciar.h"
#include "shell/UPrincipal.h"
#include "shell/USobre.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>

namespace {

const QString TituloAplicacao = QStringLiteral("Velq - Sistema de Controle de Imobiliárias");

} // namespace

InicioPrograma::InicioPrograma(AplicacaoVelquora *aplicacao, AmbienteInicio ambiente)
    : m_aplicacao(aplicacao)
    , m_ambiente(std::move(ambiente))
{
}

InicioPrograma::~InicioPrograma()
{
    // The factories capture this object and use DMReport, so they must leave the shared registry
    // first. DMReport is also the sign that Executar got far enough to register them.
    if (DMReport)
        for (const char *classe : {"TFrm_FiltroCidades", "TFrm_FiltroAgendaTelefonica"})
            RegistroJanelas::Principal().RemoverJanela(QString::fromLatin1(classe));
    // The handler uses DM, which is destroyed with the other members right after this body.
    if (m_aplicacao)
        m_aplicacao->DefinirTratadorErros(nullptr);
}

InicioPrograma::Resultado InicioPrograma::Executar()
{
    const QString faltantes = dll_Sistema::MensagemFaltantes(dll_Sistema(m_ambiente.runtime).ComponentesFaltantes());
    // Missing components only bring a warning; start-up goes on.
    if (!faltantes.isEmpty())
        Dialogos::MessageBox(faltantes, QStringLiteral("Atenção"), Dialogos::MB_OK | Dialogos::MB_ICONWARNING);
    if (!Orvo_Temporizador(m_ambiente.iniciarAtualizacao).VerificarTemporizador(QStringLiteral("VELQ")))
        return Resultado::AtualizacaoAssumiu;

    const QString carimbo = CarimboCompilacao(Instalacao::PastaExecutavel() + QStringLiteral("/velquora"));
    m_splash = std::make_unique<TFrmIniciar>();
    emit splashCriado(m_splash.get());
    m_splash->LblVersao->setText(carimbo);
    m_splash->Informar(QStringLiteral("Iniciando carregamento..."));
    m_splash->show();
    m_splash->repaint();
    m_splash->DefinirProgresso(40);
    // No display name for the application: the platform would append it to
    // every window's title, and the main window's title already names it.
    Dialogos::DefinirTituloAplicacao(TituloAplicacao);

    Razao::Instalar();
    DM = std::make_unique<TDM>();
    // Both callbacks and the error handler are in place before DataModuleCreate, so its messages
    // can already reach the splash window.
    DM->MostrarStatus = [this](const QString &texto) { m_splash->Informar(texto); };
    DM->MostrarAtividade = [this](const QString &texto) { m_splash->Carregando(texto); };
    if (m_aplicacao)
        m_aplicacao->DefinirTratadorErros([this](const std::exception &erro) { DM->ApplicationEvents1Exception(erro); });
    DM->DataModuleCreate();
    if (!DM->SQLConnect().isOpen())
        return Resultado::SemBanco;
    PreencherCidadesIbge(DM->SQLConnect());
    // They write to the splash window, which is destroyed at the end of this method, while DM
    // lives on.
    DM->MostrarStatus = nullptr;
    DM->MostrarAtividade = nullptr;
    emit objetoCriado(QStringLiteral("TDM"));

    DM_2 = std::make_unique<TDM_2>(*DM);
    emit objetoCriado(QStringLiteral("TDM_2"));
    DMRelatoriosFastReport = std::make_unique<TDMRelatoriosFastReport>(*DM);
    emit objetoCriado(QStringLiteral("TDMRelatoriosFastReport"));
    m_splash->DefinirProgresso(50);
    Frm_Principal = std::make_unique<TFrm_Principal>(*DM);
    // DM_2 is created before the main window, so its callback can only be set now.
    DM_2->MostrarCarregando = [janela = Frm_Principal.get()](int ms) { janela->MostrarCarregando(ms); };
    emit objetoCriado(QStringLiteral("TFrm_Principal"));
    m_splash->DefinirProgresso(60);
    DMSearch = std::make_unique<TDMSearch>(*DM, [this](const QString &texto) { m_splash->Carregando(texto); });
    DMSearch->MostrarCarregando = [janela = Frm_Principal.get()](int ms) { janela->MostrarCarregando(ms); };
    emit objetoCriado(QStringLiteral("TDMSearch"));
    m_splash->DefinirProgresso(70);
    FrmSobre = std::make_unique<TFrmSobre>(Frm_Principal.get(), DM.get());
    emit objetoCriado(QStringLiteral("TFrmSobre"));
    m_splash->DefinirProgresso(80);
    DMReport = std::make_unique<TDMReport>(*DM, [this](const QString &texto) {
        m_splash->Informar(texto);
        m_splash->repaint();
    });
    emit objetoCriado(QStringLiteral("TDMReport"));
    // Only a factory is registered here; the window is made when the factory is called, on the
    // DMReport of that moment.
    RegistroJanelas::Principal().RegistrarJanela(QStringLiteral("TFrm_FiltroCidades"), [this](QWidget *dono) {
        return new TFrm_FiltroCidades(dono, *DMReport);
    });
    RegistroJanelas::Principal().RegistrarJanela(QStringLiteral("TFrm_FiltroAgendaTelefonica"), [this](QWidget *dono) {
        return new TFrm_FiltroAgendaTelefonica(dono, *DMReport);
    });
    m_splash->DefinirProgresso(90);
    // Without the hook no login window is made and FrmLogin stays as it was.
    if (Ganchos().CriarLogin) {
        Frm_Principal->FrmLogin = Ganchos().CriarLogin();
        emit objetoCriado(QStringLiteral("TFrmLogin"));
    }
    m_splash->DefinirProgresso(100);

    // The splash window goes before the main window appears, so the two are not shown together.
    m_splash.reset();
    Frm_Principal->show();
    return Resultado::Iniciado;
}
