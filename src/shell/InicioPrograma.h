#pragma once

#include "shell/AtualizacaoPrograma.h"
#include "shell/VerificacaoDlls.h"

#include <QObject>
#include <memory>

class AplicacaoVelquora;
class TDM;
class TDM_2;
class TDMRelatoriosFastReport;
class TDMReport;
class TDMSearch;
class TFrm_Principal;
class TFrmIniciar;
class TFrmSobre;

// What start-up asks of the machine; tests replace it.
struct AmbienteInicio
{
    dll_Sistema::Ambiente runtime = dll_Sistema::AmbienteReal();
    Orvo_Temporizador::IniciarPrograma iniciarAtualizacao = Orvo_Temporizador::IniciarDestacado;
};

// The program's start-up, from the process start to the message loop: the
// runtime check, the update hand-over, the splash window, then the data
// modules and long-lived windows in their fixed order. The main window is
// shown only once every one of them exists; they live as long as this object.
class InicioPrograma : public QObject
{
    Q_OBJECT

public:
    enum class Resultado {
        Iniciado,           // the main window is shown; run the message loop
        AtualizacaoAssumiu, // the update program has control: end quietly
        SemBanco,           // no database could be opened: end
    };

    // `aplicacao` receives the main data module's error handler; tests pass none.
    explicit InicioPrograma(AplicacaoVelquora *aplicacao = nullptr, AmbienteInicio ambiente = {});
    ~InicioPrograma() override;

    Resultado Executar();

    // In creation order.
    std::unique_ptr<TDM> DM;
    std::unique_ptr<TDM_2> DM_2;
    std::unique_ptr<TDMRelatoriosFastReport> DMRelatoriosFastReport;
    std::unique_ptr<TFrm_Principal> Frm_Principal;
    std::unique_ptr<TDMSearch> DMSearch;
    std::unique_ptr<TFrmSobre> FrmSobre;
    std::unique_ptr<TDMReport> DMReport;

signals:
    void splashCriado(TFrmIniciar *splash);
    // The class name of each object of the creation order, as it comes to exist.
    void objetoCriado(const QString &classe);

private:
    AplicacaoVelquora *m_aplicacao;
    AmbienteInicio m_ambiente;
    std::unique_ptr<TFrmIniciar> m_splash;
};
