#include "boleto/bancos/TabelaCodigos.h"

#include "boleto/UBoletoErro.h"
#include "boleto/UBoletoTitulo.h"

QString CodigoMovimento(const TabelaCodigos<TTipoOcorrencia, QString> &Tabela, const TBoletoTitulo &Titulo)
{
    if (const auto codigo = Tabela.codigo(Titulo.TipoOcorrencia))
        return *codigo;
    throw EBoleto(QStringLiteral("Ocorrência inválida em remessa - Nosso número: %1 / Seu número: %2")
                      .arg(Titulo.NossoNumero, Titulo.SeuNumero));
}
