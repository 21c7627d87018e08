#pragma once

#include "nfse/DanfseNFSe.h"
#include "nfse/OperacoesNFSe.h"
#include "nfse/provedor/ProvedorNFSe.h"

// Puts back, when it goes, the process-wide NFS-e routines the program
// installs at start (RegistrarJanelasNFSe): the registry's operations, the
// status window's notice and the DANFSE writer.
class RotinasNFSePreservadas
{
public:
    RotinasNFSePreservadas() = default;
    ~RotinasNFSePreservadas()
    {
        OperacoesRegistroNFSe() = m_operacoes;
        AvisoEstadoNFSe() = m_aviso;
        GeradorPdfDanfseInstalado() = m_danfse;
    }
    RotinasNFSePreservadas(const RotinasNFSePreservadas &) = delete;
    RotinasNFSePreservadas &operator=(const RotinasNFSePreservadas &) = delete;

private:
    const OperacoesNFSe m_operacoes = OperacoesRegistroNFSe();
    const std::function<void(EstadoNFSe)> m_aviso = AvisoEstadoNFSe();
    const GeradorPdfDanfse m_danfse = GeradorPdfDanfseInstalado();
};
