/*
 * Looks up remittance commands and return texts in tables the caller supplies, keeping no state of
 * its own.
 */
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

QHash<int, QString> TextosPorCodigo(std::initializer_list<const char *> Textos)
{
    QHash<int, QString> tabela;
    for (const char *t : Textos) {
        const QString texto = QString::fromUtf8(t);
        // The first two characters are the key: "22Quantidade…" goes under 22. A prefix that is
        // not a number would go under 0, and a duplicate replaces the earlier text.
        tabela.insert(texto.left(2).toInt(), texto);
    }
    return tabela;
}

QString MotivoOuOutros(const QHash<int, QString> &Textos, int Numero, const QString &Codigo)
{
    const QString texto = Textos.value(Numero);
    return texto.isEmpty() ? Codigo + QStringLiteral(" - Outros motivos") : texto;
}
