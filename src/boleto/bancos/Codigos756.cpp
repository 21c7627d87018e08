/*
 * Gives three banks one set of names over the shared CNAB tables, forwarding to cnab240 and
 * cnab400 and changing only the CNAB 400 default answer.
 */
#include "boleto/bancos/Codigos756.h"

#include "boleto/bancos/Cnab240.h"
#include "boleto/bancos/Cnab400Codigos.h"

namespace codigos756 {

const TabelaCodigos<TTipoOcorrencia, QString> &Movimentos240()
{
    return cnab240::Movimentos();
}

const TabelaCodigos<TEspecieDocumento, QString> &Especies240()
{
    return cnab240::Especies();
}

const TabelaCodigos<int, TTipoOcorrencia> &OcorrenciasRetorno240()
{
    return cnab240::OcorrenciasRetorno();
}

const TabelaCodigos<TTipoOcorrencia, QString> &Comandos400()
{
    // semLinha works on a copy, so the shared table keeps refusing unlisted commands; here they
    // give "00" and CodigoMovimento doesn't throw.
    static const auto tabela = cnab400::Comandos().semLinha(QStringLiteral("00"));
    return tabela;
}

const TabelaCodigos<TEspecieDocumento, QString> &Especies400()
{
    static const auto tabela = cnab400::Especies().semLinha(QStringLiteral("00"));
    return tabela;
}

QString VerificaOcorrenciaOriginal(const QString &Codigo)
{
    return cnab400::TextoOcorrencia(Codigo);
}

QString VerificaMotivoRejeicaoComando(const QString &Codigo)
{
    return cnab400::TextoMotivo(Codigo);
}

} // namespace codigos756
