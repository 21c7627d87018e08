/*
 * Turns a service reply or a stored note into something a window can show, as text or as a
 * two-column tree. For the text, XmlIndentado lays the reply out and LinhasExibidas breaks its
 * long lines before the view receives it. The tree is read straight from the file, without those
 * two functions, but under the same size and depth limits. No state is kept between calls: a reply
 * that cannot be laid out comes back unchanged, and a file that cannot be shown leaves one message
 * in the tree.
 */
#include "nfse/RespostaXml.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

QString XmlIndentado(const QString &resposta)
{
    // Indentation grows with the depth on every line: a large or deep reply is shown as received.
    if (resposta.size() > LimiteTamanhoIndentado)
        return resposta;
    // Measured on the reply as received, so 1000 characters may grow to 4000.
    const qsizetype teto = CrescimentoMaximoIndentado * resposta.size();
    const QString texto = resposta.trimmed();
    // The layout's length counted before anything is written: many shallow
    // leaves each take their whole indentation, and such a reply is shown as
    // received at the cost of reading up to where it passes the ceiling.
    {
        QXmlStreamReader contagem(texto);
        qsizetype previsto = texto.size();
        QList<bool> comFilhos;
        while (!contagem.atEnd()) {
            contagem.readNext();
            if (contagem.isStartElement()) {
                if (comFilhos.size() >= LimiteProfundidadeIndentada)
                    return resposta;
                // A parent's end tag takes a line of its own, while a leaf's stays beside its
                // text; this flag tells them apart when the end tag is charged.
                if (!comFilhos.isEmpty())
                    comFilhos.last() = true;
                // A line break and two spaces per open ancestor: with two ancestors open, 2 * 2 +
                // 1 = 5 characters.
                previsto += 2 * comFilhos.size() + 1;
                comFilhos.append(false);
            } else if (contagem.isEndElement() && !comFilhos.isEmpty()) {
                if (comFilhos.takeLast())
                    previsto += 2 * comFilhos.size() + 1;
            }
            if (previsto > teto)
                return resposta;
        }
        if (contagem.hasError())
            return resposta;
    }
    QString saida;
    QXmlStreamReader leitor(texto);
    QXmlStreamWriter escritor(&saida);
    escritor.setAutoFormatting(true);
    escritor.setAutoFormattingIndent(2);
    int profundidade = 0;
    while (!leitor.atEnd()) {
        leitor.readNext();
        if (leitor.isStartElement() && ++profundidade > LimiteProfundidadeIndentada)
            return resposta;
        if (leitor.isEndElement())
            --profundidade;
        // The reply's own declaration only: none is added.
        if (leitor.isWhitespace() || leitor.isStartDocument() || leitor.isEndDocument())
            continue;
        escritor.writeCurrentToken(leitor);
        // The forecast leaves out what the writer rewrites, such as characters turned into
        // entities, so the output itself is held to the ceiling too.
        if (saida.size() > teto)
            return resposta;
    }
    return leitor.hasError() ? resposta : saida.trimmed();
}

QString LinhasExibidas(const QString &texto, qsizetype limite)
{
    qsizetype linha = 0;
    bool longa = false;
    for (const QChar c : texto) {
        linha = c == u'\n' ? 0 : linha + 1;
        if (linha > limite) {
            longa = true;
            break;
        }
    }
    if (!longa)
        return texto;
    QString saida;
    // At most one break is added per `limite` characters, which must be above zero since it
    // divides here.
    saida.reserve(texto.size() + texto.size() / limite + 1);
    linha = 0;
    for (const QChar c : texto) {
        if (c == u'\n') {
            linha = 0;
        } else if (linha == limite) {
            // The break goes before the character that no longer fits, which then counts as the
            // first of its line: "abcdefg" with a limit of 3 gives abc, def and g.
            saida += u'\n';
            linha = 1;
        } else {
            ++linha;
        }
        saida += c;
    }
    return saida;
}

void MostrarRespostaXml(QPlainTextEdit &vista, const QString &resposta)
{
    vista.setReadOnly(true);
    vista.setLineWrapMode(QPlainTextEdit::NoWrap);
    vista.setPlainText(LinhasExibidas(XmlIndentado(resposta)));
}

void MostrarNotaEmArvore(QTreeWidget &arvore, const QString &arquivo)
{
    arvore.clear();
    arvore.setColumnCount(2);
    const auto aviso = [&arvore](const QString &texto) { arvore.addTopLevelItem(new QTreeWidgetItem(QStringList{texto})); };
    if (arquivo.trimmed().isEmpty())
        return aviso(QStringLiteral("A nota ainda não tem XML."));
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return aviso(QStringLiteral("Arquivo XML da NFS-e não encontrado: %1").arg(arquivo));
    // The limit counts bytes here, characters in XmlIndentado.
    if (f.size() > LimiteTamanhoIndentado)
        return aviso(QStringLiteral("Arquivo XML da NFS-e grande demais para exibir: %1").arg(arquivo));
    QXmlStreamReader x(&f);
    QList<QTreeWidgetItem *> abertos;
    QString texto;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            if (abertos.size() >= LimiteProfundidadeIndentada) {
                arvore.clear();
                return aviso(QStringLiteral("Arquivo XML da NFS-e com níveis demais para exibir: %1").arg(arquivo));
            }
            auto *item = new QTreeWidgetItem(QStringList{x.name().toString()});
            if (abertos.isEmpty())
                arvore.addTopLevelItem(item);
            else
                abertos.last()->addChild(item);
            abertos << item;
            // The gathered text restarts at each tag, so a leaf's value holds its own characters
            // only.
            texto.clear();
        } else if (x.isCharacters()) {
            texto += x.text();
        } else if (x.isEndElement() && !abertos.isEmpty()) {
            QTreeWidgetItem *item = abertos.takeLast();
            if (item->childCount() == 0)
                item->setText(1, texto.trimmed());
            texto.clear();
        }
    }
    // The error may come after part of the tree was built; that part is cleared so that the
    // message stands alone.
    if (x.hasError()) {
        arvore.clear();
        return aviso(QStringLiteral("XML da NFS-e ilegível (arquivo %1, linha %2): %3").arg(arquivo).arg(x.lineNumber()).arg(x.errorString()));
    }
    arvore.expandAll();
    arvore.resizeColumnToContents(0);
}
