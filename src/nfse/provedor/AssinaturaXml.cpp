/*
 * Signs XML elements and verifies XML signatures in memory, with libxml2 and xmlsec. Both
 * directions run the one-time setup, parse the bytes and register the "Id" attributes before any
 * signature is touched, because references are resolved through them. Signing adds a signature
 * template beside each target, fills it with the certificate's key and dumps the tree; verifying
 * collects the signature nodes and checks them against the given authority. Problems with the
 * document, key or signatures come back as text in the result, while a failed setup throws.
 */
#include "nfse/provedor/AssinaturaXml.h"

#include "nfse/provedor/CertificadoA1.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/valid.h>
#include <libxml/xmlIO.h>
#include <xmlsec/crypto.h>
#include <xmlsec/errors.h>
#include <xmlsec/templates.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>

#include <memory>
#include <mutex>
#include <stdexcept>

namespace {

// Each C object has its own release function, so each unique_ptr type gets its own deleter and the
// early returns below need no cleanup code.
struct LiberaDoc
{
    void operator()(xmlDoc *d) const { xmlFreeDoc(d); }
};
using Documento = std::unique_ptr<xmlDoc, LiberaDoc>;

struct LiberaChave
{
    void operator()(xmlSecKey *k) const { xmlSecKeyDestroy(k); }
};
using ChaveXml = std::unique_ptr<xmlSecKey, LiberaChave>;

struct LiberaContexto
{
    void operator()(xmlSecDSigCtx *c) const { xmlSecDSigCtxDestroy(c); }
};
using Contexto = std::unique_ptr<xmlSecDSigCtx, LiberaContexto>;

struct LiberaGerente
{
    void operator()(xmlSecKeysMngr *m) const { xmlSecKeysMngrDestroy(m); }
};
using Gerente = std::unique_ptr<xmlSecKeysMngr, LiberaGerente>;

const xmlChar *X(const char *s) { return reinterpret_cast<const xmlChar *>(s); }

// No network, no external entities: the text is taken as it is.
Documento Ler(const QByteArray &xml)
{
    // Malformed text gives null, which both callers test. Blank text between elements is kept,
    // because dropping it would change the bytes the digests cover.
    return Documento(xmlReadMemory(xml.constData(), static_cast<int>(xml.size()), "nfse.xml", nullptr,
                                   XML_PARSE_NONET));
}

QByteArray Gravar(xmlDoc *doc)
{
    xmlChar *saida = nullptr;
    int tamanho = 0;
    // The dump adds no indentation, which would alter signed content. The buffer belongs to
    // libxml2, so it is copied and then released with xmlFree.
    xmlDocDumpMemoryEnc(doc, &saida, &tamanho, "UTF-8");
    QByteArray texto(reinterpret_cast<const char *>(saida), tamanho);
    xmlFree(saida);
    return texto;
}

// The "Id" attributes become IDs of the document, so that "#Id" references find them.
void RegistrarIds(xmlDoc *doc, xmlNode *no)
{
    // Siblings are walked by the loop and children by recursion, so the call depth follows the
    // nesting and not the number of elements.
    for (; no; no = no->next) {
        if (no->type != XML_ELEMENT_NODE)
            continue;
        if (xmlAttr *id = xmlHasProp(no, X("Id"))) {
            xmlChar *valor = xmlNodeListGetString(doc, id->children, 1);
            // A value already registered is skipped, so a repeated Id keeps pointing at the first
            // element that carried it.
            if (valor && !xmlGetID(doc, valor))
                xmlAddID(nullptr, doc, valor, id);
            xmlFree(valor);
        }
        RegistrarIds(doc, no->children);
    }
}

// Gathers the nodes without changing the tree, so the caller can insert signatures afterwards
// without disturbing the walk. An element without an Id is passed over, since no reference could
// name it.
void Coletar(xmlNode *no, const QList<QByteArray> &nomes, QList<xmlNode *> &achados)
{
    for (; no; no = no->next) {
        if (no->type != XML_ELEMENT_NODE)
            continue;
        if (nomes.contains(QByteArray(reinterpret_cast<const char *>(no->name))) && xmlHasProp(no, X("Id")))
            achados.append(no);
        Coletar(no->children, nomes, achados);
    }
}

void ColetarAssinaturas(xmlNode *no, QList<xmlNode *> &achados)
{
    for (; no; no = no->next) {
        if (no->type != XML_ELEMENT_NODE)
            continue;
        // The namespace is compared as well as the name, so an unrelated element called Signature
        // is not taken for one.
        if (xmlSecCheckNodeName(no, xmlSecNodeSignature, xmlSecDSigNs))
            achados.append(no);
        ColetarAssinaturas(no->children, achados);
    }
}

// xmlsec writes its own errors to stderr; they would reach no user.
void SemMensagens(const char *, int, const char *, const char *, const char *, int, const char *) {}

} // namespace

void IniciarXmlSec()
{
    // Threads that arrive during the first call wait for it to end. A failed setup is not tried
    // again: pronto stays false and each later call throws.
    static std::once_flag uma;
    static bool pronto = false;
    std::call_once(uma, [] {
        xmlInitParser();
        // Schemas and documents never reach out to the network for what they import.
        xmlSetExternalEntityLoader(xmlNoNetExternalEntityLoader);
        // The order matters: the core comes first, then the version check, then the crypto
        // library, and the first failure stops the chain.
        if (xmlSecInit() < 0 || xmlSecCheckVersion() != 1 || xmlSecCryptoAppInit(nullptr) < 0 || xmlSecCryptoInit() < 0)
            return;
        xmlSecErrorsSetCallback(SemMensagens);
        pronto = true;
    });
    if (!pronto)
        throw std::runtime_error("A biblioteca de assinatura digital (xmlsec) não pôde ser iniciada.");
}

ResultadoXml AssinarXml(const QByteArray &xml, const QList<QByteArray> &elementos, const CertificadoA1 &certificado,
                        AlgoritmoAssinatura algoritmo)
{
    IniciarXmlSec();
    ResultadoXml r;
    Documento doc = Ler(xml);
    if (!doc) {
        r.erro = QStringLiteral("O XML a assinar não é válido.");
        return r;
    }
    RegistrarIds(doc.get(), xmlDocGetRootElement(doc.get()));
    ChaveXml chave(xmlSecCryptoAppKeyLoadMemory(reinterpret_cast<const xmlSecByte *>(certificado.chavePem.constData()),
                                                static_cast<xmlSecSize>(certificado.chavePem.size()), xmlSecKeyDataFormatPem,
                                                nullptr, nullptr, nullptr));
    // The certificate is attached to the key itself, which is where signing later finds what to
    // write into the signature's X509 data.
    if (!chave
        || xmlSecCryptoAppKeyCertLoadMemory(chave.get(), reinterpret_cast<const xmlSecByte *>(certificado.certificadoPem.constData()),
                                            static_cast<xmlSecSize>(certificado.certificadoPem.size()), xmlSecKeyDataFormatPem)
               < 0) {
        r.erro = QStringLiteral("A chave do certificado digital não pôde ser usada para assinar.");
        return r;
    }
    const bool sha256 = algoritmo == AlgoritmoAssinatura::Sha256;
    // Inner names first: every RPS is signed before the batch that holds it.
    for (const QByteArray &nome : elementos) {
        QList<xmlNode *> alvos;
        // Each name gets its own pass over the tree, so the list order is the signing order. Were
        // a batch signed first, the signatures then inserted inside it would break its digest.
        Coletar(xmlDocGetRootElement(doc.get()), {nome}, alvos);
        for (xmlNode *alvo : alvos) {
            xmlChar *id = xmlGetProp(alvo, X("Id"));
            const QByteArray uri = "#" + QByteArray(reinterpret_cast<const char *>(id));
            xmlFree(id);
            xmlNode *assinatura = xmlSecTmplSignatureCreate(doc.get(), xmlSecTransformInclC14NId,
                                                            sha256 ? xmlSecTransformRsaSha256Id : xmlSecTransformRsaSha1Id, nullptr);
            // The template joins the tree before it is signed, because SignedInfo is canonicalised
            // with the namespaces in scope at its place.
            xmlAddNextSibling(alvo, assinatura);
            xmlNode *ref = xmlSecTmplSignatureAddReference(assinatura, sha256 ? xmlSecTransformSha256Id : xmlSecTransformSha1Id,
                                                           nullptr, X(uri.constData()), nullptr);
            // The transforms run in the order added: the signature itself is left out first, then
            // the remaining nodes become canonical bytes for the digest.
            xmlSecTmplReferenceAddTransform(ref, xmlSecTransformEnvelopedId);
            xmlSecTmplReferenceAddTransform(ref, xmlSecTransformInclC14NId);
            // This adds only an empty place for the certificate; signing fills it from the key.
            xmlSecTmplX509DataAddCertificate(xmlSecTmplKeyInfoAddX509Data(xmlSecTmplSignatureEnsureKeyInfo(assinatura, nullptr)));
            Contexto ctx(xmlSecDSigCtxCreate(nullptr));
            // The context destroys its signKey, so each one gets a duplicate; handing over chave
            // itself would free it twice.
            ctx->signKey = xmlSecKeyDuplicate(chave.get());
            if (!ctx->signKey || xmlSecDSigCtxSign(ctx.get(), assinatura) < 0) {
                r.erro = QStringLiteral("Falha ao assinar o elemento %1 (%2).").arg(QString::fromLatin1(nome), QString::fromLatin1(uri));
                // r.xml is still empty here, so a partly signed document is not returned.
                return r;
            }
        }
    }
    r.xml = Gravar(doc.get());
    return r;
}

VerificacaoAssinaturas VerificarAssinaturasXml(const QByteArray &xml, const QByteArray &caPem)
{
    IniciarXmlSec();
    VerificacaoAssinaturas v;
    Documento doc = Ler(xml);
    if (!doc) {
        v.erro = QStringLiteral("XML inválido.");
        return v;
    }
    RegistrarIds(doc.get(), xmlDocGetRootElement(doc.get()));
    Gerente gerente(xmlSecKeysMngrCreate());
    // The authority is loaded as trusted, which makes it an end point for the certificate chains.
    // If it cannot be loaded, no signature is examined.
    if (!gerente || xmlSecCryptoAppDefaultKeysMngrInit(gerente.get()) < 0
        || xmlSecCryptoAppKeysMngrCertLoadMemory(gerente.get(), reinterpret_cast<const xmlSecByte *>(caPem.constData()),
                                                 static_cast<xmlSecSize>(caPem.size()), xmlSecKeyDataFormatPem,
                                                 xmlSecKeyDataTypeTrusted)
               < 0) {
        v.erro = QStringLiteral("Certificado da autoridade inválido.");
        return v;
    }
    QList<xmlNode *> assinaturas;
    ColetarAssinaturas(xmlDocGetRootElement(doc.get()), assinaturas);
    v.assinaturas = static_cast<int>(assinaturas.size());
    if (assinaturas.isEmpty())
        v.erro = QStringLiteral("Nenhuma assinatura encontrada.");
    // An error already set, such as the one for no signatures, keeps the loop from running, and
    // the first failure ends it. If the second of three fails, the text says "Assinatura 2 de 3
    // inválida.".
    for (int i = 0; i < assinaturas.size() && v.erro.isEmpty(); ++i) {
        Contexto ctx(xmlSecDSigCtxCreate(gerente.get()));
        // A non-negative return only says that the check ran to its end; whether the signature
        // matched is in the status, so both are tested.
        if (xmlSecDSigCtxVerify(ctx.get(), assinaturas[i]) < 0 || ctx->status != xmlSecDSigStatusSucceeded)
            v.erro = QStringLiteral("Assinatura %1 de %2 inválida.").arg(i + 1).arg(assinaturas.size());
    }
    return v;
}
