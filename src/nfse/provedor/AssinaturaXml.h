#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

struct CertificadoA1;

// XML-DSig enveloped signatures over xmlsec (OpenSSL): each signed element is
// referenced by its "Id" attribute, canonicalised by inclusive C14N, and the
// <Signature> goes right after it in its parent, carrying the certificate.
// libxml2 and xmlsec are set up once per process; every call works on the
// calling thread.
enum class AlgoritmoAssinatura { Sha1, Sha256 };

struct ResultadoXml
{
    QByteArray xml;  // the signed document (empty on failure)
    QString erro;    // why not, in the user's words
    bool ok() const { return erro.isEmpty(); }
};

// Signs, in document order, every element whose local name is one of `elementos`
// and that carries an Id. Signing an inner element before an outer one is the
// caller's order: list the inner names first (the RPS before their batch).
ResultadoXml AssinarXml(const QByteArray &xml, const QList<QByteArray> &elementos, const CertificadoA1 &certificado,
                        AlgoritmoAssinatura algoritmo = AlgoritmoAssinatura::Sha1);

struct VerificacaoAssinaturas
{
    int assinaturas = 0;  // how many <Signature> elements were found
    QString erro;         // the first one that failed, empty when all passed
    bool ok() const { return erro.isEmpty() && assinaturas > 0; }
};

// Verifies every <Signature> of the document: its digests, its value and its
// certificate against `caPem` (the trusted issuers).
VerificacaoAssinaturas VerificarAssinaturasXml(const QByteArray &xml, const QByteArray &caPem);

// Sets libxml2 and xmlsec up (once; every routine above calls it).
void IniciarXmlSec();
