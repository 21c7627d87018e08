/*
 * Ties the NFS-e windows to the shell by filling the window registry, the settings callback and
 * the shared table of registry operations, so it has to run before any of those is used.
 */
#include "nfse/JanelasNFSe.h"

#include <QLineEdit>

#include "nfse/UStatusNFSe.h"

#include "nfse/EnvioNFSe.h"
#include "nfse/ImpressaoNFSe.h"
#include "nfse/OperacoesNFSe.h"
#include "nfse/UCadNFSELote.h"
#include "nfse/URelNFSE.h"

#include "common/forms/RegistroJanelas.h"
#include "nfse/UCad_NFSE.h"
#include "nfse/UNFSeConfiguracao.h"

void RegistrarJanelasNFSe(RegistroJanelas &registro, std::function<ModulosNFSe()> modulos, std::function<void(QWidget *, int)> &configurar)
{
    registro.RegistrarJanela(QStringLiteral("TFrm_Cad_NFSE"), [modulos](QWidget *dono) -> QWidget * {
        // The modules are asked for at each opening, so they may be created after this
        // registration; with either one lacking, the caller gets null instead of a window.
        const ModulosNFSe m = modulos();
        return m.dm && m.busca ? new TFrm_Cad_NFSE(dono, *m.dm, *m.busca) : nullptr;
    });
    configurar = [modulos](QWidget *dono, int agencia) {
        const ModulosNFSe m = modulos();
        if (m.dm && m.dm2)
            AbrirConfiguracaoNFSe(dono, *m.dm, *m.dm2, agencia);
    };
    AvisoEstadoNFSe() = MostrarStatusNFSe;
    InstalarOperacoesProvedorNFSe();
    InstalarOperacoesImpressaoNFSe();
    OperacoesRegistroNFSe().Gerar = GerarNFSeRecibosRegistro;
    OperacoesRegistroNFSe().Relatorio = [](TFrm_Cad_NFSE &tela) {
        RelatorioNFSeRegistro(&tela, tela.dm(), tela.EdtEmissaoDe->text(), tela.EdtEmissaoAte->text());
    };
}
