#include "nfse/DanfseNFSe.h"

#include "platform/log/Diagnostico.h"

#include <exception>

GeradorPdfDanfse &GeradorPdfDanfseInstalado()
{
    static GeradorPdfDanfse gerador;
    return gerador;
}

bool GerarPdfDanfse(const ConfiguracaoNFSe &configuracao, const QStringList &arquivosXml)
{
    const GeradorPdfDanfse &gerador = GeradorPdfDanfseInstalado();
    if (!gerador || arquivosXml.isEmpty())
        return false;
    try {
        gerador(configuracao, arquivosXml);
        return true;
    } catch (const std::exception &e) {
        qCWarning(velqProvedor) << "DANFSE não gerado:" << e.what();
        return false;
    }
}
