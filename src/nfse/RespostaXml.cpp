#include "nfse/RespostaXml.h"

#include <QPlainTextEdit>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

QString XmlIndentado(const QString &resposta)
{
    QString saida;
    QXmlStreamReader leitor(resposta.trimmed());
    QXmlStreamWriter escritor(&saida);
    escritor.setAutoFormatting(true);
    escritor.setAutoFormattingIndent(2);
    while (!leitor.atEnd()) {
        leitor.readNext();
        // The reply's own declaration only: none is added.
        if (leitor.isWhitespace() || leitor.isStartDocument() || leitor.isEndDocument())
            continue;
        escritor.writeCurrentToken(leitor);
    }
    return leitor.hasError() ? resposta : saida.trimmed();
}

void MostrarRespostaXml(QPlainTextEdit &vista, const QString &resposta)
{
    vista.setReadOnly(true);
    vista.setLineWrapMode(QPlainTextEdit::NoWrap);
    vista.setPlainText(XmlIndentado(resposta));
}
