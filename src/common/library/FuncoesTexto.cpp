/*
 * Builds fixed-width fields, extracts, filters and replaces text, and sets the letter case of
 * names. Each function works on its arguments alone and returns a new text, so calls can be nested
 * in any order and the caller's text stays as it was. Two families of case change exist: the
 * "Simples" pair touches plain letters only and serves comparison, while `minuscula` and
 * `maiuscula` also handle accents and serve names. The removing and blanking functions differ
 * mainly in the character set they hand to `removerDe` or `trocarPorBranco`.
 */
#include "common/library/FuncoesTexto.h"

#include "platform/core/Windows1252.h"

#include <algorithm>

namespace {

// Paired by position with `semAcento`: a letter's index here is the index of its plain form there.
// Both hold 38 characters; add or remove letters in both at the same place, or later letters map
// wrongly.
const QString &acentuadas()
{
    static const QString t = QStringLiteral("áàãâäÁÀÃÂÄéèÉÈíìÍÌóòöõôÓÒÖÕÔúùüÚÙÜçÇñÑ");
    return t;
}

const QString &semAcento()
{
    static const QString t = QStringLiteral("aaaaaAAAAAeeEEiiIIoooooOOOOOuuuUUUcCnN");
    return t;
}

QString removerDe(QString texto, const QString &conjunto)
{
    texto.removeIf([&](QChar c) { return conjunto.contains(c); });
    return texto;
}

QString trocarPorBranco(QString texto, const QString &conjunto)
{
    for (QChar &c : texto)
        if (conjunto.contains(c))
            c = u' ';
    return texto;
}

// Case changes stay inside the code page: a character whose other case the
// code page lacks (µ, ß) is kept as it is.
QChar minuscula(QChar c)
{
    const QChar m = c.toLower();
    return Windows1252::contem(m) ? m : c;
}

QChar maiuscula(QChar c)
{
    const QChar m = c.toUpper();
    return Windows1252::contem(m) ? m : c;
}

} // namespace

QString AjustaTamanho(const QString &texto, int largura, const QString &lado, const QString &preenchimento, bool cortar)
{
    if (texto.size() == largura)
        return texto;
    // The cut comes before the side is checked, so it also applies with an unknown side. A
    // negative width counts as 0 here because `left` would otherwise return the whole text.
    if (cortar && texto.size() > largura)
        return texto.left(std::max(0, largura));
    if (texto.size() >= largura)
        return texto;
    const bool naFrente = lado == u"E";
    const bool alternado = lado == u"M";
    // An unknown side leaves a short text unpadded.
    if (!naFrente && !alternado && lado != u"D")
        return texto;
    QString resultado = texto;
    const qsizetype faltam = largura - texto.size();
    // The parity test uses the original length plus the fills added so far. With "M", "ab", fill
    // "0" and width 5: length 2 appends, 3 prepends, 4 appends, giving "0ab00".
    for (qsizetype i = 0; i < faltam; ++i) {
        if (naFrente || (alternado && (texto.size() + i) % 2 == 1))
            resultado.prepend(preenchimento);
        else
            resultado.append(preenchimento);
    }
    return resultado;
}

QString PreencheEsquerda(const QString &texto, const QString &preenchimento, int largura)
{
    // An empty fill would never lengthen the text, and the loop below would not end.
    if (preenchimento.isEmpty())
        return texto;
    QString resultado = texto;
    while (resultado.size() < largura)
        resultado.prepend(preenchimento);
    return resultado;
}

// The width counts the decimal point and the decimals: 12.5 with two decimals and width 8 becomes
// "12.50", then "00012.50". A number already wider is returned whole.
QString NumeroComZeros(Currency valor, int largura, int decimais)
{
    // Currency keeps four decimals; further ones can only be zeros.
    QString numero = valor.toSql(std::clamp(decimais, 0, 4));
    if (decimais > 4)
        numero += QString(decimais - 4, u'0');
    return PreencheEsquerda(numero, QStringLiteral("0"), largura);
}

// The guard is needed for negative counts, for which `right` returns the whole text.
QString DireitaTexto(const QString &texto, int quantidade)
{
    return quantidade <= 0 ? QString() : texto.right(quantidade);
}

QString TextoAte(QChar delimitador, const QString &texto)
{
    const qsizetype pos = texto.indexOf(delimitador);
    return pos < 0 ? texto : texto.left(pos);
}

QString TextoEntre(const QString &texto, const QString &marcaInicio, const QString &marcaFim)
{
    // An empty marker would be found at position 0 and pass for a real match.
    if (marcaInicio.isEmpty() || marcaFim.isEmpty())
        return {};
    const qsizetype inicio = texto.indexOf(marcaInicio);
    // This search also starts at the beginning of the text, so two equal markers find the same
    // place and the result is empty. For "a<b>c" with "<" and ">", the positions are 1 and 3, and
    // one character is taken from position 2.
    const qsizetype fim = texto.indexOf(marcaFim);
    if (inicio < 0 || fim < 0)
        return {};
    const qsizetype depois = inicio + marcaInicio.size();
    return fim < depois ? QString() : texto.mid(depois, fim - depois);
}

QString EscolheTexto(bool condicao, const QString &seVerdadeiro, const QString &seFalso)
{
    return condicao ? seVerdadeiro : seFalso;
}

// A text with content comes back untrimmed; only the test ignores the blanks around it.
QString ZeroSeVazio(const QString &texto)
{
    return texto.trimmed().isEmpty() ? QStringLiteral("0") : texto;
}

bool ExisteNaLista(const QString &texto, const QStringList &lista)
{
    return lista.contains(texto, Qt::CaseSensitive);
}

QString MaiusculasSimples(const QString &texto)
{
    QString resultado = texto;
    for (QChar &c : resultado)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    return resultado;
}

QString MinusculasSimples(const QString &texto)
{
    QString resultado = texto;
    for (QChar &c : resultado)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return resultado;
}

// The word may be found inside a longer one: "casa" is found in "CASAMENTO". Accented letters must
// match exactly, since only a–z are upper-cased.
QString LocalizaPalavra(const QString &texto, const QString &palavra)
{
    if (palavra.isEmpty() || !MaiusculasSimples(texto).contains(MaiusculasSimples(palavra)))
        return {};
    return palavra;
}

QString RemoveEspacos(const QString &texto)
{
    return removerDe(texto, QStringLiteral(" "));
}

QString RemovePontuacao(const QString &texto)
{
    return removerDe(texto, QStringLiteral(",./-();"));
}

QString LimpaEmail(const QString &texto)
{
    return removerDe(texto, QStringLiteral(" \"(),:;<>[\\]"));
}

QString RemoveNaoNumericos(const QString &texto)
{
    QString resultado = texto;
    // Compares with the plain digits rather than calling `isDigit`, which would also keep digits
    // of other scripts.
    resultado.removeIf([](QChar c) { return c < u'0' || c > u'9'; });
    return resultado;
}

QString ApenasDigitos(const QString &texto)
{
    return RemoveNaoNumericos(texto);
}

QString RemoveAcentos(const QString &texto)
{
    QString resultado = texto;
    for (QChar &c : resultado) {
        const qsizetype pos = acentuadas().indexOf(c);
        if (pos >= 0)
            c = semAcento().at(pos);
    }
    return resultado;
}

QString TrocaCaracteresEspeciais(const QString &texto)
{
    return trocarPorBranco(texto, QStringLiteral("'\"`<>!@#$%¨&*()_+={}[]?;:|~^´æÆø£Øƒªº°¿®½¼ßµþýÝ"));
}

QString AjustaNomeArquivo(const QString &texto)
{
    return trocarPorBranco(texto, QStringLiteral("/\\:*?\"><|")).left(130);
}

QString SubstituiCaractere(const QString &texto, QChar caractere, const QString &substituto)
{
    QString resultado = texto;
    // The first bound fixes the number of positions scanned; the second prevents reading past the
    // end when an empty substitute shortens the result. Replacing "a" by "xy" in "aaa" changes
    // positions 0 and 2 and stops, giving "xyxya".
    for (qsizetype i = 0; i < texto.size() && i < resultado.size(); ++i) {
        if (resultado.at(i) == caractere)
            resultado.replace(i, 1, substituto);
    }
    return resultado;
}

QString SubstituiTexto(const QString &texto, const QString &procurado, const QString &substituto)
{
    // Qt finds an empty search text between all characters and would insert the replacement there.
    if (procurado.isEmpty())
        return texto;
    return QString(texto).replace(procurado, substituto, Qt::CaseSensitive);
}

QString TrocaVirgulaPorPonto(const QString &texto)
{
    return QString(texto).replace(u',', u'.');
}

QString RemoveRepeticoes(const QString &texto, QChar caractere, int limite)
{
    // With a limit of 3, two are kept: "a---b" becomes "a--b". A limit of 1 or less removes the
    // character altogether.
    const int manter = std::max(0, limite - 1);
    QString resultado;
    resultado.reserve(texto.size());
    int seguidos = 0;
    for (QChar c : texto) {
        // Any other character resets the count to 0, which never exceeds `manter`, so it is always
        // kept.
        seguidos = c == caractere ? seguidos + 1 : 0;
        if (seguidos <= manter)
            resultado += c;
    }
    return resultado;
}

QString MontaRotuloValor(const QString &valorTestado, const QString &rotulo, const QString &valorMostrado)
{
    if (valorTestado.trimmed().isEmpty())
        return {};
    // The label "/" shows the tested value and ignores `valorMostrado`. The final trim removes the
    // blank left after the label when the shown value is empty.
    const QString peca = rotulo == u"/" ? u'/' + valorTestado
                                         : QStringLiteral(", ") + rotulo + u' ' + valorMostrado;
    return peca.trimmed();
}

QString MontarComSeparador(const QString &valor, const QString &rotulo)
{
    return MontaRotuloValor(valor, rotulo, valor);
}

QString CapitalizaNome(const QString &texto)
{
    static const QStringList particulas = {QStringLiteral("da"), QStringLiteral("de"), QStringLiteral("do"),
                                           QStringLiteral("das"), QStringLiteral("dos"), QStringLiteral("e")};
    QString resultado = texto;
    for (qsizetype i = 0; i < resultado.size(); ++i) {
        // A word starts after anything that is not part of one: a blank, an
        // apostrophe (D'Ávila), a hyphen, a bracket, a quote, a slash, a period.
        const QChar antes = i == 0 ? QChar(u' ') : resultado.at(i - 1);
        // Combining marks count as part of a word, so a letter after a separately stored accent
        // does not start a new one.
        const auto daPalavra = [](QChar c) { return c.isLetterOrNumber() || c.isMark(); };
        bool inicioPalavra = !daPalavra(antes);
        // Except a possessive's lone "s" after the apostrophe: Bob's, Habib's.
        if (inicioPalavra && (antes == u'\'' || antes == u'\u2019') && i >= 2 && daPalavra(resultado.at(i - 2))
            && minuscula(resultado.at(i)) == u's' && (i + 1 == resultado.size() || !daPalavra(resultado.at(i + 1))))
            inicioPalavra = false;
        // Changing letters in place does not disturb the next step, which only asks whether the
        // previous character is a letter, digit or mark. In "BOB'S" the last "S" is lowered; in
        // "D'SOUZA" a letter follows it, so it starts a word.
        resultado[i] = inicioPalavra ? maiuscula(minuscula(resultado.at(i))) : minuscula(resultado.at(i));
    }
    // Particles are matched only as whole pieces between spaces, the first piece included: "DA
    // SILVA" gives "da Silva". Repeated spaces yield empty pieces, which the join turns back into
    // the same spaces.
    QStringList palavras = resultado.split(u' ');
    for (QString &palavra : palavras)
        if (particulas.contains(palavra, Qt::CaseInsensitive))
            palavra = palavra.toLower();
    return palavras.join(u' ');
}

QString CaixaNome(const QString &texto, const QString &caixaDocumentos)
{
    if (texto.trimmed().isEmpty())
        return {};
    QString resultado = texto;
    if (caixaDocumentos == u"0") {
        // One character is exchanged for one, so the length stays the same.
        for (QChar &c : resultado)
            c = maiuscula(c);
    } else if (caixaDocumentos == u"1") {
        for (QChar &c : resultado)
            c = minuscula(c);
    } else if (caixaDocumentos == u"2") {
        resultado = CapitalizaNome(texto);
    }
    return resultado;
}
