/*
 * Converts between the parts of a rent title and the texts that carry them, padding with zeros on
 * the way out and checking every digit on the way back in.
 */
#include "collection/NossoNumero.h"

namespace {

bool SoDigitos(const QString &texto)
{
    for (const QChar c : texto)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

QString FormatarNossoNumero(const QString &banco, const QString &convenio, const QString &nossoNumero)
{
    if (banco != QLatin1String("AILOS"))
        return nossoNumero;
    // Padding never cuts: an agreement longer than 8 or a number longer than 9 keeps its digits
    // and lengthens the text.
    return convenio.trimmed().rightJustified(8, u'0') + nossoNumero.trimmed().rightJustified(9, u'0');
}

QString NumeroDocumentoTitulo(int locacao, const QString &mesRef)
{
    return QString::number(locacao).rightJustified(5, u'0') + u'.' + mesRef.mid(0, 2) + mesRef.mid(3, 2);
}

std::optional<DocumentoTitulo> LerNumeroDocumentoTitulo(const QString &numero)
{
    const QString texto = numero.trimmed();
    QString locacao, mes, ano;
    if (texto.contains(u'.')) {
        if (texto.size() != 10 || texto.at(5) != u'.')
            return std::nullopt;
        locacao = texto.left(5);
        mes = texto.mid(6, 2);
        ano = texto.mid(8, 2);
    } else {
        if (texto.size() != 8)
            return std::nullopt;
        locacao = texto.left(4);
        mes = texto.mid(4, 2);
        ano = texto.mid(6, 2);
    }
    // The digit check must come first, since toInt alone would take a sign; a rental of "00000" is
    // refused as well.
    if (!SoDigitos(locacao + mes + ano) || locacao.toInt() <= 0)
        return std::nullopt;
    return DocumentoTitulo{locacao.toInt(), mes, ano};
}
