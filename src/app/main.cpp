#include "common/data/UDM.h"
#include "common/library/ArquivosIni.h"
#include "platform/log/Diagnostico.h"
#include "platform/core/EAbort.h"
#include "shell/AplicacaoVelquora.h"
#include "shell/CopiaSeguranca.h"
#include "shell/InicioPrograma.h"
#include "shell/MontagemPrincipal.h"
#include "shell/SinaisEncerramento.h"

#include <QFileInfo>

#include <ibase.h>

namespace {

int Executar(AplicacaoVelquora &app)
{
    InicioPrograma inicio(&app);
    try {
        switch (inicio.Executar()) {
        case InicioPrograma::Resultado::AtualizacaoAssumiu:
            return 0;
        case InicioPrograma::Resultado::SemBanco:
            return 1;
        case InicioPrograma::Resultado::Iniciado:
            break;
        }
    } catch (const EAbort &) {
        return 1;
    } catch (const std::exception &erro) {
        if (inicio.DM)
            inicio.DM->ApplicationEvents1Exception(erro);
        return 1;
    }
    return app.exec();
}

} // namespace

int main(int argc, char **argv)
{
    AplicacaoVelquora app(argc, argv);
    Diagnostico::Instalar(QFileInfo(CaminhoIniSistema()).absolutePath() + QStringLiteral("/Log"));
    app.CarregarTraducoesQt();
    EncerrarAoReceberSinal(app);
    InstalarMontagemPrincipal();
    const int codigo = Executar(app);
    // The embedded engine shuts down here, while the program is whole: left
    // to the exit handlers it unloaded its libraries while others still
    // called into them, and the program crashed on its way out.
    fb_shutdown(0, fb_shutrsn_app_stopped);
    // A backup asked for runs now that no database of ours is open.
    CopiaSeguranca::ExecutarPendente();
    return codigo;
}
