#include "nfse/provedor/EsquemaXml.h"

#include "nfse/provedor/AssinaturaXml.h"
#include "platform/log/Diagnostico.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <memory>

namespace {

struct PrimeiroErro
{
    QString texto;
};

// The names libxml2 lists after "Expected is ( A, B )" or "one of ( A, B )",
// with their namespace braces dropped, joined with "ou".
QString Esperados(const QString &mensagem)
{
    const qsizetype de = mensagem.indexOf(QLatin1String("Expected is"));
    const qsizetype abre = mensagem.indexOf(u'(', de);
    const qsizetype fecha = mensagem.indexOf(u')', abre);
    if (de < 0 || abre < 0 || fecha < 0)
        return {};
    QStringList nomes;
    for (QString nome : mensagem.mid(abre + 1, fecha - abre - 1).split(u',', Qt::SkipEmptyParts)) {
        nome = nome.trimmed();
        if (const qsizetype chave = nome.lastIndexOf(u'}'); chave >= 0)
            nome = nome.mid(chave + 1);
        if (!nome.isEmpty() && !nomes.contains(nome))
            nomes << nome;
    }
    if (nomes.size() > 1)
        return nomes.mid(0, nomes.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" ou ") + nomes.last();
    return nomes.value(0);
}

// The value libxml2 quotes in its message ("The value '10.5'", else the first quoted).
QString ValorCitado(const QString &mensagem)
{
    static const QRegularExpression Valor(QStringLiteral("[Vv]alue '([^']*)'"));
    static const QRegularExpression Citado(QStringLiteral("'([^']*)'"));
    // Past the element libxml2 names first ("Element '{…}Uf': ").
    const qsizetype apos = mensagem.startsWith(QLatin1String("Element '")) ? mensagem.indexOf(QLatin1String("': ")) : -1;
    const QString resto = apos < 0 ? mensagem : mensagem.mid(apos + 3);
    const QRegularExpressionMatch m = Valor.match(resto);
    return m.hasMatch() ? m.captured(1) : Citado.match(resto).captured(1);
}

// libxml2's finding in the user's words, by its error code: where (line) and
// what (element, the value it held, what was expected).
QString EmPortugues(const xmlError &erro, const QString &elemento, const QString &mensagem)
{
    const QString onde = QStringLiteral("linha %1: ").arg(erro.line);
    // The value as the document holds it; libxml2 does not always quote it.
    QString valor;
    if (auto *no = static_cast<xmlNode *>(erro.node); no && no->type == XML_ELEMENT_NODE) {
        if (xmlChar *conteudo = xmlNodeGetContent(no)) {
            valor = QString::fromUtf8(reinterpret_cast<const char *>(conteudo)).trimmed();
            xmlFree(conteudo);
        }
    } else {
        valor = ValorCitado(mensagem);
    }
    const QString esperados = Esperados(mensagem);
    switch (erro.code) {
    case XML_SCHEMAV_ELEMENT_CONTENT:
    case XML_SCHEMAV_CVC_COMPLEX_TYPE_2_4:
        if (mensagem.contains(QLatin1String("Missing child element")))
            return onde + QStringLiteral("falta %1 dentro do elemento %2.")
                              .arg(esperados.isEmpty() ? QStringLiteral("um elemento") : QStringLiteral("o elemento ") + esperados, elemento);
        if (esperados.isEmpty())
            return onde + QStringLiteral("o elemento %1 não era esperado nesse lugar.").arg(elemento);
        return onde + QStringLiteral("o elemento %1 veio fora de ordem; era esperado %2.").arg(elemento, esperados);
    case XML_SCHEMAV_CVC_ENUMERATION_VALID:
        return onde + QStringLiteral("o valor \"%1\" do elemento %2 não está entre os valores aceitos.").arg(valor, elemento);
    case XML_SCHEMAV_CVC_PATTERN_VALID:
        return onde + QStringLiteral("o valor \"%1\" do elemento %2 não está no formato exigido.").arg(valor, elemento);
    case XML_SCHEMAV_CVC_LENGTH_VALID:
    case XML_SCHEMAV_CVC_MINLENGTH_VALID:
    case XML_SCHEMAV_CVC_MAXLENGTH_VALID:
        return onde + QStringLiteral("o valor \"%1\" do elemento %2 não tem o tamanho exigido.").arg(valor, elemento);
    case XML_SCHEMAV_CVC_MININCLUSIVE_VALID:
    case XML_SCHEMAV_CVC_MAXINCLUSIVE_VALID:
    case XML_SCHEMAV_CVC_MINEXCLUSIVE_VALID:
    case XML_SCHEMAV_CVC_MAXEXCLUSIVE_VALID:
        return onde + QStringLiteral("o valor \"%1\" do elemento %2 está fora dos limites aceitos.").arg(valor, elemento);
    case XML_SCHEMAV_CVC_TOTALDIGITS_VALID:
    case XML_SCHEMAV_CVC_FRACTIONDIGITS_VALID:
        return onde + QStringLiteral("o valor \"%1\" do elemento %2 tem dígitos demais.").arg(valor, elemento);
    case XML_SCHEMAV_CVC_DATATYPE_VALID_1_2_1:
    case XML_SCHEMAV_CVC_DATATYPE_VALID_1_2_2:
    case XML_SCHEMAV_CVC_DATATYPE_VALID_1_2_3:
        return onde + QStringLiteral("o valor \"%1\" do elemento %2 não é do tipo exigido.").arg(valor, elemento);
    default:
        return onde + (elemento.isEmpty() ? QStringLiteral("o XML não confere com o schema (erro %1).").arg(erro.code)
                                          : QStringLiteral("o elemento %1 não confere com o schema (erro %2).").arg(elemento).arg(erro.code));
    }
}

void AoErrar(void *dados, xmlErrorPtr erro)
{
    auto *primeiro = static_cast<PrimeiroErro *>(dados);
    if (!primeiro->texto.isEmpty() || !erro)
        return;
    const QString elemento = erro->node ? QString::fromUtf8(reinterpret_cast<const char *>(static_cast<xmlNode *>(erro->node)->name))
                                        : QString();
    const QString mensagem = QString::fromUtf8(erro->message ? erro->message : "").trimmed();
    // libxml2's own words go to the log only.
    qCWarning(velqProvedor).noquote() << "schema, linha" << erro->line << elemento << mensagem;
    primeiro->texto = EmPortugues(*erro, elemento, mensagem);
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
                                          : QStringLiteral("Falha na validação do schema (%1), %2").arg(QFileInfo(esquema).fileName(), primeiro.texto);
    return r;
}
