#include "nfse/provedor/EsquemaXml.h"

#include "nfse/provedor/AssinaturaXml.h"

#include <QDir>
#include <QFileInfo>

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <memory>

namespace {

struct PrimeiroErro
{
    QString texto;
};

void AoErrar(void *dados, xmlErrorPtr erro)
{
    auto *primeiro = static_cast<PrimeiroErro *>(dados);
    if (!primeiro->texto.isEmpty() || !erro)
        return;
    const QString elemento = erro->node ? QString::fromUtf8(reinterpret_cast<const char *>(static_cast<xmlNode *>(erro->node)->name))
                                        : QString();
    const QString mensagem = QString::fromUtf8(erro->message ? erro->message : "").trimmed();
    primeiro->texto = elemento.isEmpty() ? QStringLiteral("Linha %1: %2").arg(erro->line).arg(mensagem)
                                         : QStringLiteral("Elemento %1, linha %2: %3").arg(elemento).arg(erro->line).arg(mensagem);
}

QString EsquemaPrincipal(const QString &pasta)
{
    if (pasta.trimmed().isEmpty())
        return {};
    const QFileInfoList xsds = QDir(pasta).entryInfoList({QStringLiteral("*.xsd"), QStringLiteral("*.XSD")}, QDir::Files, QDir::Name);
    for (const QFileInfo &f : xsds)
        if (f.fileName().startsWith(QStringLiteral("nfse"), Qt::CaseInsensitive))
            return f.absoluteFilePath();
    return xsds.size() == 1 ? xsds.first().absoluteFilePath() : QString();
}

} // namespace

ValidacaoEsquema ValidarEsquemaXml(const QByteArray &xml, const QString &pastaEsquemas)
{
    ValidacaoEsquema r;
    const QString esquema = EsquemaPrincipal(pastaEsquemas);
    if (esquema.isEmpty())
        return r;
    IniciarXmlSec();
    r.verificado = true;
    PrimeiroErro primeiro;
    const QByteArray caminho = QFile::encodeName(esquema);
    std::unique_ptr<xmlSchemaParserCtxt, void (*)(xmlSchemaParserCtxtPtr)> pctx(xmlSchemaNewParserCtxt(caminho.constData()),
                                                                                 xmlSchemaFreeParserCtxt);
    xmlSchemaSetParserStructuredErrors(pctx.get(), AoErrar, &primeiro);
    std::unique_ptr<xmlSchema, void (*)(xmlSchemaPtr)> schema(xmlSchemaParse(pctx.get()), xmlSchemaFree);
    if (!schema) {
        r.erro = QStringLiteral("O schema %1 não pôde ser lido. %2").arg(QFileInfo(esquema).fileName(), primeiro.texto);
        return r;
    }
    std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> doc(
        xmlReadMemory(xml.constData(), static_cast<int>(xml.size()), "nfse.xml", nullptr, XML_PARSE_NONET), xmlFreeDoc);
    if (!doc) {
        r.erro = QStringLiteral("O XML não é válido.");
        return r;
    }
    std::unique_ptr<xmlSchemaValidCtxt, void (*)(xmlSchemaValidCtxtPtr)> vctx(xmlSchemaNewValidCtxt(schema.get()),
                                                                              xmlSchemaFreeValidCtxt);
    xmlSchemaSetValidStructuredErrors(vctx.get(), AoErrar, &primeiro);
    if (xmlSchemaValidateDoc(vctx.get(), doc.get()) != 0)
        r.erro = primeiro.texto.isEmpty() ? QStringLiteral("O XML não confere com o schema %1.").arg(QFileInfo(esquema).fileName())
                                          : QStringLiteral("Falha na validação do schema (%1): %2").arg(QFileInfo(esquema).fileName(), primeiro.texto);
    return r;
}
