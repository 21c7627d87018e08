/*
 * Takes the readable text out of an RTF string in one pass and gives it plain or as HTML. EhRtf
 * tells the format by its opening characters, HtmlDoTextoRico uses that to return any other value
 * untouched, and TextoDeRtf does the scan. The scan keeps a stack with one skip flag per open
 * group, and a buffer of escaped bytes that is emptied before other text is added, so the order
 * holds.
 */
#include "quality/TextoRtf.h"

#include <QStringDecoder>

bool EhRtf(const QString &valor)
{
    return valor.startsWith(QLatin1String("{\\rtf"));
}

namespace {

// Destinations whose text is never shown.
bool Ignorado(const QString &palavra)
{
    static const QStringList ignorados = {QStringLiteral("fonttbl"), QStringLiteral("colortbl"), QStringLiteral("stylesheet"),
                                          QStringLiteral("info"),    QStringLiteral("pict"),     QStringLiteral("header"),
                                          QStringLiteral("footer"),  QStringLiteral("generator")};
    return ignorados.contains(palavra);
}

} // namespace

QString TextoDeRtf(const QString &rtf)
{
    QString saida;
    // Per open group: whether its text is skipped.
    QList<bool> pulando = {false};
    QByteArray bytes;  // \'xx characters in the document's code page
    auto despejar = [&] {
        if (bytes.isEmpty())
            return;
        // Consecutive escapes are decoded together: \'e7\'e3 gives "çã". Bytes of a skipped group
        // are dropped here, not carried into the next one.
        auto decodificar = QStringDecoder("windows-1252");
        if (!pulando.constLast())
            saida += decodificar(bytes);
        bytes.clear();
    };
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const QChar c = rtf[i];
        if (c == u'{') {
            despejar();
            // A group starts with its parent's flag, so whatever is nested in a skipped
            // destination stays hidden.
            pulando.append(pulando.constLast());
            continue;
        }
        if (c == u'}') {
            despejar();
            // The outermost entry is kept, so constLast has a value even after a surplus closing
            // brace.
            if (pulando.size() > 1)
                pulando.removeLast();
            continue;
        }
        if (c == u'\r' || c == u'\n')
            continue;
        if (c != u'\\') {
            despejar();
            if (!pulando.constLast())
                saida += c;
            continue;
        }
        if (++i >= rtf.size())
            break;
        const QChar d = rtf[i];
        if (d == u'\'' && i + 2 < rtf.size()) {
            bytes.append(char(rtf.mid(i + 1, 2).toInt(nullptr, 16)));
            i += 2;
            continue;
        }
        despejar();
        if (d == u'\\' || d == u'{' || d == u'}') {
            if (!pulando.constLast())
                saida += d;
            continue;
        }
        if (d == u'*') {
            pulando.last() = true;
            continue;
        }
        if (!d.isLetter())
            continue;
        qsizetype fim = i;
        while (fim < rtf.size() && rtf[fim].isLetter())
            ++fim;
        const QString palavra = rtf.mid(i, fim - i);
        while (fim < rtf.size() && (rtf[fim].isDigit() || rtf[fim] == u'-'))
            ++fim;
        // One space after a control word ends it and is not text: "\tab Nome" gives a tab, then
        // "Nome".
        if (fim < rtf.size() && rtf[fim] == u' ')
            ++fim;
        // The loop's own ++i then lands on the first character after the word.
        i = fim - 1;
        if (Ignorado(palavra))
            pulando.last() = true;
        else if (!pulando.constLast() && (palavra == QLatin1String("par") || palavra == QLatin1String("line")))
            saida += u'\n';
        else if (!pulando.constLast() && palavra == QLatin1String("tab"))
            saida += u'\t';
    }
    despejar();
    return saida.trimmed();
}

QString HtmlDoTextoRico(const QString &valor)
{
    if (!EhRtf(valor))
        return valor;
    return QStringLiteral("<p>") + TextoDeRtf(valor).toHtmlEscaped().replace(u'\n', QStringLiteral("<br/>")) + QStringLiteral("</p>");
}
