/*
 * Picks the .xsd that declares the root element of an XML text, validates the text against it with
 * libxml2 and turns the first finding into one Portuguese sentence. Raiz and DeclaraElemento read
 * with Qt's stream reader to choose the schema file; from there ValidarEsquemaXml works with
 * libxml2 objects. One PrimeiroErro is shared by the schema parse and the validation: AoErrar
 * fills it as the error callback, through EmPortugues for the text and RpsDoNo for the RPS, and
 * ValidarEsquemaXml reads it once the libxml2 call returns.
 */
#include "nfse/provedor/EsquemaXml.h"

#include "nfse/provedor/AssinaturaXml.h"
#include "platform/log/Diagnostico.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <memory>

namespace {

// What AoErrar leaves for ValidarEsquemaXml. An empty texto means that no error has been recorded
// yet, so the first one to arrive is the one kept.
struct PrimeiroErro
{
    QString texto;
    int rps = 0;
};

// A value quoted in a message: its start, when long.
QString Citacao(const QString &valor)
{
    // Counted in UTF-16 units: a value of 60 passes whole, one of 61 becomes its first 60 and the
    // ellipsis.
    constexpr qsizetype Maximo = 60;
    return valor.size() > Maximo ? valor.left(Maximo) + QStringLiteral("…") : valor;
}

// The RPS the node lies in (its InfDeclaracaoPrestacaoServico's Id "Rps<n>"), 0 when none.
int RpsDoNo(const xmlNode *no)
{
    // Climbs from the node towards the root, so an error deep inside an RPS still finds the
    // declaration around it. An Id of another form, say "Lote5" or "Rps12x", leaves `numero` false
    // and the climb goes on; "Rps12" ends it with 12. A null node skips the loop and gives 0.
    for (; no; no = no->parent) {
        if (no->type != XML_ELEMENT_NODE)
            continue;
        xmlChar *id = xmlGetProp(no, reinterpret_cast<const xmlChar *>("Id"));
        if (!id)
            continue;
        // xmlGetProp hands over a copy that the caller owns, so it is converted first and then
        // released with xmlFree.
        const QString texto = QString::fromUtf8(reinterpret_cast<const char *>(id));
        xmlFree(id);
        bool numero = false;
        const int rps = texto.startsWith(QLatin1String("Rps")) ? texto.mid(3).toInt(&numero) : 0;
        if (numero)
            return rps;
    }
    return 0;
}

// The names libxml2 lists after "Expected is ( A, B )" or "one of ( A, B )",
// with their namespace braces dropped, joined with "ou".
QString Esperados(const QString &mensagem)
{
    const qsizetype de = mensagem.indexOf(QLatin1String("Expected is"));
    // These two searches run even when "Expected is" was not found; the test on the three
    // positions below throws their results away in that case.
    const qsizetype abre = mensagem.indexOf(u'(', de);
    const qsizetype fecha = mensagem.indexOf(u')', abre);
    if (de < 0 || abre < 0 || fecha < 0)
        return {};
    QStringList nomes;
    // From "Expected is one of ( {ns}A, {ns}B, {ns}C )" the loop collects A, B and C, and the
    // result reads "A, B ou C". With a single name it is that name alone.
    for (QString nome : mensagem.mid(abre + 1, fecha - abre - 1).split(u',', Qt::SkipEmptyParts)) {
        nome = nome.trimmed();
        if (const qsizetype chave = nome.lastIndexOf(u'}'); chave >= 0)
            nome = nome.mid(chave + 1);
        // Once the namespace is gone, two entries can have the same local name; it is listed once.
        if (!nome.isEmpty() && !nomes.contains(nome))
            nomes << nome;
    }
    if (nomes.size() > 1)
        return nomes.mid(0, nomes.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" ou ") + nomes.last();
    // value(0) gives an empty string for an empty list, which callers take as "nothing known to be
    // expected".
    return nomes.value(0);
}

// The value libxml2 quotes in its message ("The value '10.5'", else the first quoted).
QString ValorCitado(const QString &mensagem)
{
    static const QRegularExpression Valor(QStringLiteral("[Vv]alue '([^']*)'"));
    static const QRegularExpression Citado(QStringLiteral("'([^']*)'"));
    // Past the element libxml2 names first ("Element '{…}Uf': ").
    const qsizetype apos = mensagem.startsWith(QLatin1String("Element '")) ? mensagem.indexOf(QLatin1String("': ")) : -1;
    // Skips the three characters "': " as well. Without this cut the fallback pattern would
    // capture the element's name, the first thing quoted in the message, in place of the value.
    const QString resto = apos < 0 ? mensagem : mensagem.mid(apos + 3);
    const QRegularExpressionMatch m = Valor.match(resto);
    return m.hasMatch() ? m.captured(1) : Citado.match(resto).captured(1);
}

// libxml2's finding in the user's words, by its error code: where (line) and
// what (element, the value it held, what was expected).
QString EmPortugues(const xmlError &erro, const QString &elemento, const QString &mensagem)
{
    // Each branch below starts with this prefix, so the user can find the place in the XML
    // whatever the kind of error.
    const QString onde = QStringLiteral("linha %1: ").arg(erro.line);
    // The value as the document holds it; libxml2 does not always quote it.
    QString valor;
    // Only an element node has its content read here; an error on an attribute, or one with no
    // node, takes the value from the message. xmlNodeGetContent joins the text of all descendants
    // and returns a copy to be freed.
    if (auto *no = static_cast<xmlNode *>(erro.node); no && no->type == XML_ELEMENT_NODE) {
        if (xmlChar *conteudo = xmlNodeGetContent(no)) {
            valor = QString::fromUtf8(reinterpret_cast<const char *>(conteudo)).trimmed();
            xmlFree(conteudo);
        }
    } else {
        valor = ValorCitado(mensagem);
    }
    const QString esperados = Esperados(mensagem);
    const QString citado = Citacao(valor);
    switch (erro.code) {
    case XML_SCHEMAV_ELEMENT_CONTENT:
    case XML_SCHEMAV_CVC_COMPLEX_TYPE_2_4:
        // The same error code covers a missing child and a child in the wrong place, so the
        // message text tells them apart. For a missing child `elemento` is the parent; otherwise
        // it is the element that was not expected there.
        if (mensagem.contains(QLatin1String("Missing child element")))
            return onde + QStringLiteral("falta %1 dentro do elemento %2.")
                              .arg(esperados.isEmpty() ? QStringLiteral("um elemento") : QStringLiteral("o elemento ") + esperados, elemento);
        if (esperados.isEmpty())
            return onde + QStringLiteral("o elemento %1 não era esperado nesse lugar.").arg(elemento);
        return onde + QStringLiteral("o elemento %1 veio fora de ordem; era esperado %2.").arg(elemento, esperados);
    case XML_SCHEMAV_CVC_ENUMERATION_VALID:
        return onde + QStringLiteral("o valor \"%1\" do elemento %2 não está entre os valores aceitos.").arg(citado, elemento);
    case XML_SCHEMAV_CVC_PATTERN_VALID:
        return onde + QStringLiteral("o valor \"%1\" do elemento %2 não está no formato exigido.").arg(citado, elemento);
    case XML_SCHEMAV_CVC_LENGTH_VALID:
    case XML_SCHEMAV_CVC_MINLENGTH_VALID:
    case XML_SCHEMAV_CVC_MAXLENGTH_VALID: {
        // Anchored at the end because the message can hold two lengths. In "The value has a length
        // of '160'; this exceeds the allowed maximum length of '150'." only the last one, 150,
        // matches, and "maximum" selects the "máximo" wording. With neither word before "length",
        // the limit is an exact one.
        static const QRegularExpression Limite(QStringLiteral("(maximum|minimum)? ?length of '(\\d+)'\\.?$"));
        const QRegularExpressionMatch m = Limite.match(mensagem);
        const QString limite = !m.hasMatch() ? QString()
                               : m.captured(1) == QLatin1String("maximum") ? QStringLiteral(" (máximo %1 caracteres)").arg(m.captured(2))
                               : m.captured(1) == QLatin1String("minimum") ? QStringLiteral(" (mínimo %1 caracteres)").arg(m.captured(2))
                                                                           : QStringLiteral(" (exigidos %1)").arg(m.captured(2));
        // The size is counted in code points through toUcs4, so a character outside the basic
        // plane counts as one and not as its two UTF-16 units. It is the size of the whole trimmed
        // value, though the quotation may be cut.
        return onde + QStringLiteral("o valor \"%1\" do elemento %2 tem %3 caracteres%4.")
                          .arg(Citacao(valor), elemento)
                          .arg(valor.toUcs4().size())
                          .arg(limite);
    }
    case XML_SCHEMAV_CVC_MININCLUSIVE_VALID:
    case XML_SCHEMAV_CVC_MAXINCLUSIVE_VALID:
    case XML_SCHEMAV_CVC_MINEXCLUSIVE_VALID:
    case XML_SCHEMAV_CVC_MAXEXCLUSIVE_VALID:
        return onde + QStringLiteral("o valor \"%1\" do elemento %2 está fora dos limites aceitos.").arg(citado, elemento);
    case XML_SCHEMAV_CVC_TOTALDIGITS_VALID:
    case XML_SCHEMAV_CVC_FRACTIONDIGITS_VALID:
        return onde + QStringLiteral("o valor \"%1\" do elemento %2 tem dígitos demais.").arg(citado, elemento);
    case XML_SCHEMAV_CVC_DATATYPE_VALID_1_2_1:
    case XML_SCHEMAV_CVC_DATATYPE_VALID_1_2_2:
    case XML_SCHEMAV_CVC_DATATYPE_VALID_1_2_3:
        return onde + QStringLiteral("o valor \"%1\" do elemento %2 não é do tipo exigido.").arg(citado, elemento);
    default:
        // Codes without wording of their own still report the number, which can be matched with
        // the libxml2 text in the log.
        return onde + (elemento.isEmpty() ? QStringLiteral("o XML não confere com o schema (erro %1).").arg(erro.code)
                                          : QStringLiteral("o elemento %1 não confere com o schema (erro %2).").arg(elemento).arg(erro.code));
    }
}

// The structured error callback given to both the schema parser and the validator; `dados` is the
// PrimeiroErro registered with it. It returns at once when an error is already stored, so later
// findings, often consequences of the first, are neither reported nor logged.
void AoErrar(void *dados, xmlErrorPtr erro)
{
    auto *primeiro = static_cast<PrimeiroErro *>(dados);
    if (!primeiro->texto.isEmpty() || !erro)
        return;
    // The node can be null, for instance when the trouble is not tied to an element; the name is
    // then empty and EmPortugues falls back to a sentence without it. A node's name carries no
    // namespace prefix.
    const QString elemento = erro->node ? QString::fromUtf8(reinterpret_cast<const char *>(static_cast<xmlNode *>(erro->node)->name))
                                        : QString();
    const QString mensagem = QString::fromUtf8(erro->message ? erro->message : "").trimmed();
    // libxml2's own words go to the log only.
    qCWarning(velqProvedor).noquote() << "schema, linha" << erro->line << elemento << mensagem;
    primeiro->texto = EmPortugues(*erro, elemento, mensagem);
    primeiro->rps = RpsDoNo(static_cast<const xmlNode *>(erro->node));
}

// A schema file larger than this is no provider's schema: it is not read.
constexpr qint64 TamanhoMaximoEsquema = 8 * 1024 * 1024;

// The root element of a document: its namespace and local name.
std::pair<QString, QString> Raiz(const QByteArray &xml)
{
    // Stops at the first start tag, so the rest of the text is not looked at: a document broken
    // further down still yields its root, and the full parse in ValidarEsquemaXml finds the break.
    // Text with no element gives an empty pair.
    QXmlStreamReader x(xml);
    while (!x.atEnd())
        if (x.readNext() == QXmlStreamReader::StartElement)
            return {x.namespaceUri().toString(), x.name().toString()};
    return {};
}

// Whether the schema text declares, as one of its own top-level elements,
// the element `nome` of its target namespace `ns`.
bool DeclaraElemento(const QByteArray &xsd, const QString &ns, const QString &nome)
{
    static const QString Xs = QStringLiteral("http://www.w3.org/2001/XMLSchema");
    QXmlStreamReader x(xsd);
    // Depth 1 is the root and depth 2 its direct children. An element declared inside a type lies
    // deeper and does not count, since only a top-level declaration can be a document's root.
    // Files reached through include or import are not followed.
    int profundidade = 0;
    QString alvo;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            ++profundidade;
            if (profundidade == 1) {
                if (x.namespaceUri() != Xs || x.name() != QLatin1String("schema"))
                    return false;
                alvo = x.attributes().value(QLatin1String("targetNamespace")).toString();
            } else if (profundidade == 2 && x.namespaceUri() == Xs && x.name() == QLatin1String("element")
                       && x.attributes().value(QLatin1String("name")) == nome && alvo == ns) {
                return true;
            }
        } else if (x.isEndElement()) {
            --profundidade;
        }
    }
    // Reached when no declaration matched and also when the file is malformed, because a reader
    // error ends the loop too.
    return false;
}

// The folder's schema that declares the document's root element, read from
// the files themselves whatever their names; empty when none does.
QString EsquemaDaMensagem(const QString &pasta, const QByteArray &xml)
{
    const auto [ns, nome] = Raiz(xml);
    if (nome.isEmpty())
        return {};
    // Sorted by name, so when two files declare the same root element the first by name is used on
    // every run.
    const QFileInfoList xsds = QDir(pasta).entryInfoList({QStringLiteral("*.xsd"), QStringLiteral("*.XSD")}, QDir::Files, QDir::Name);
    for (const QFileInfo &f : xsds) {
        QFile arquivo(f.absoluteFilePath());
        // The order of the tests matters: the size is checked before the file is opened and read
        // into memory.
        if (f.size() <= TamanhoMaximoEsquema && arquivo.open(QIODevice::ReadOnly) && DeclaraElemento(arquivo.readAll(), ns, nome))
            return f.absoluteFilePath();
    }
    return {};
}

} // namespace

QString FaltaEsquemaEnvio(const QString &pastaEsquemas)
{
    return QStringLiteral("A pasta de schemas \"%1\" não tem o schema das mensagens de envio.").arg(QDir::toNativeSeparators(pastaEsquemas));
}

QString ProblemaPastaEsquemas(const QString &pastaEsquemas)
{
    if (pastaEsquemas.trimmed().isEmpty())
        return {};
    // An empty element is enough, because the search looks only at the root's namespace and name.
    // The folder is thus tested by the same search that a real batch goes through.
    const QByteArray envio = "<EnviarLoteRpsEnvio xmlns=\"http://www.abrasf.org.br/nfse.xsd\"/>";
    return EsquemaDaMensagem(pastaEsquemas, envio).isEmpty() ? FaltaEsquemaEnvio(pastaEsquemas) : QString();
}

// With no folder the result comes back with `verificado` false and an empty `erro`, so ok() is
// true. `verificado` turns true once a schema file is chosen, even if loading that file then
// fails; ok() is what tells whether the text may go on.
ValidacaoEsquema ValidarEsquemaXml(const QByteArray &xml, const QString &pastaEsquemas)
{
    ValidacaoEsquema r;
    if (pastaEsquemas.trimmed().isEmpty())
        return r;
    const QString esquema = EsquemaDaMensagem(pastaEsquemas, xml);
    if (esquema.isEmpty()) {
        // A folder was set: nothing goes unchecked.
        r.erro = FaltaEsquemaEnvio(pastaEsquemas);
        return r;
    }
    IniciarXmlSec();
    r.verificado = true;
    // Declared before the libxml2 contexts that hold its address, so it is destroyed after them.
    PrimeiroErro primeiro;
    // The schema is given by path and not as bytes, so that libxml2 can resolve relative
    // schemaLocation entries against the schema's own folder.
    const QByteArray caminho = QFile::encodeName(esquema);
    std::unique_ptr<xmlSchemaParserCtxt, void (*)(xmlSchemaParserCtxtPtr)> pctx(xmlSchemaNewParserCtxt(caminho.constData()),
                                                                                 xmlSchemaFreeParserCtxt);
    // Must come before xmlSchemaParse, or the reason for an unreadable schema would not reach
    // `primeiro`.
    xmlSchemaSetParserStructuredErrors(pctx.get(), AoErrar, &primeiro);
    std::unique_ptr<xmlSchema, void (*)(xmlSchemaPtr)> schema(xmlSchemaParse(pctx.get()), xmlSchemaFree);
    if (!schema) {
        r.erro = QStringLiteral("O schema %1 não pôde ser lido. %2").arg(QFileInfo(esquema).fileName(), primeiro.texto);
        return r;
    }
    // XML_PARSE_NONET keeps libxml2 from fetching anything over the network while it reads the
    // document. This parse does not report to AoErrar, hence the fixed message below.
    std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> doc(
        xmlReadMemory(xml.constData(), static_cast<int>(xml.size()), "nfse.xml", nullptr, XML_PARSE_NONET), xmlFreeDoc);
    if (!doc) {
        r.erro = QStringLiteral("O XML não é válido.");
        return r;
    }
    // Built last and so released first, while the schema and the document it refers to still
    // exist.
    std::unique_ptr<xmlSchemaValidCtxt, void (*)(xmlSchemaValidCtxtPtr)> vctx(xmlSchemaNewValidCtxt(schema.get()),
                                                                              xmlSchemaFreeValidCtxt);
    xmlSchemaSetValidStructuredErrors(vctx.get(), AoErrar, &primeiro);
    // Zero is the only success: a positive value means that the document does not conform, a
    // negative one that the validator itself failed. In the second case there may be no recorded
    // error, which the general message covers.
    if (xmlSchemaValidateDoc(vctx.get(), doc.get()) != 0)
    {
        r.erro = primeiro.texto.isEmpty() ? QStringLiteral("O XML não confere com o schema %1.").arg(QFileInfo(esquema).fileName())
                                          : QStringLiteral("Falha na validação do schema (%1), %2").arg(QFileInfo(esquema).fileName(), primeiro.texto);
        r.rps = primeiro.rps;
    }
    return r;
}
