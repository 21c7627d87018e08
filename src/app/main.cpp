#include "common/data/UDM.h"
#include "platform/core/EAbort.h"
#include "shell/AplicacaoVelquora.h"
#include "shell/InicioPrograma.h"
#include "shell/MontagemPrincipal.h"
#include "shell/SinaisEncerramento.h"

int main(int argc, char **argv)
{
    AplicacaoVelquora app(argc, argv);
    EncerrarAoReceberSinal(app);
    InstalarMontagemPrincipal();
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
