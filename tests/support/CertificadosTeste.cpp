/*
 * Builds a small set of authorities and certificates with OpenSSL and leaves them on disk as PEM
 * and PKCS#12 files. Da does it all inside the initialiser of a static: Gerar makes a key and a
 * signed certificate, Pem and Pkcs12 turn them into bytes, and Gravar writes those. The
 * authorities have to come first, because their keys sign the others. Callers get paths, PEM bytes
 * and the password, no OpenSSL objects.
 */
#include "CertificadosTeste.h"

#include <QFile>
#include <QTemporaryDir>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <stdexcept>

namespace certificados_teste {

// Plain pointers with no destructor: a copy shares the same key and certificate.
struct Par
{
    EVP_PKEY *chave = nullptr;
    X509 *cert = nullptr;
};

// Takes the value in OpenSSL's configuration syntax, such as "critical,CA:TRUE". X509_add_ext
// stores a copy, so the extension made here is freed afterwards.
void Extensao(X509 *cert, X509 *emissor, int nid, const char *valor)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, emissor, cert, nullptr, nullptr, 0);
    X509_EXTENSION *ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, valor);
    if (!ext)
        throw std::runtime_error("extensão de teste");
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// A certificate valid from `inicioDias` to `fimDias` (days from now), signed by
// `emissor` (itself when null).
Par Gerar(const char *nome, const Par *emissor, long inicioDias, long fimDias, bool ca, const char *alternativo = nullptr)
{
    // Raised before each use, so the first certificate gets 0x1A2B01 and no two share a serial
    // number.
    static long serie = 0x1A2B00;
    Par p;
    p.chave = EVP_RSA_gen(2048);
    p.cert = X509_new();
    // The field counts from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(p.cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(p.cert), ++serie);
    // Days become seconds relative to now: -400 gives -34,560,000, a start 400 days ago.
    X509_gmtime_adj(X509_getm_notBefore(p.cert), inicioDias * 86400);
    X509_gmtime_adj(X509_getm_notAfter(p.cert), fimDias * 86400);
    X509_set_pubkey(p.cert, p.chave);
    X509_NAME *n = X509_get_subject_name(p.cert);
    X509_NAME_add_entry_by_txt(n, "C", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("BR"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(n, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char *>(nome), -1, -1, 0);
    X509 *assinante = emissor ? emissor->cert : p.cert;
    X509_set_issuer_name(p.cert, X509_get_subject_name(assinante));
    Extensao(p.cert, assinante, NID_basic_constraints, ca ? "critical,CA:TRUE" : "CA:FALSE");
    if (ca)
        Extensao(p.cert, assinante, NID_key_usage, "critical,keyCertSign,cRLSign");
    else
        Extensao(p.cert, assinante, NID_key_usage, "critical,digitalSignature,keyEncipherment");
    if (alternativo)
        Extensao(p.cert, assinante, NID_subject_alt_name, alternativo);
    // Signing comes last because the signature covers the names, dates, key and extensions set
    // above.
    X509_sign(p.cert, emissor ? emissor->chave : p.chave, EVP_sha256());
    return p;
}

QByteArray Pem(X509 *x)
{
    BIO *b = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(b, x);
    char *d = nullptr;
    const long n = BIO_get_mem_data(b, &d);
    // The memory belongs to the BIO, so the bytes are copied before it is freed.
    QByteArray r(d, static_cast<int>(n));
    BIO_free(b);
    return r;
}

void Gravar(const QString &arquivo, const QByteArray &dados)
{
    QFile f(arquivo);
    // A short write counts as a failure too, so a truncated file stops the setup.
    if (!f.open(QIODevice::WriteOnly) || f.write(dados) != dados.size())
        throw std::runtime_error("gravar certificado de teste");
}

QByteArray Pkcs12(const Par &p, const Par &ca, const QByteArray &senha, bool legado)
{
    STACK_OF(X509) *cadeia = sk_X509_new_null();
    // The stack holds only the pointer; sk_X509_free releases the stack and leaves the authority's
    // certificate alive for later calls.
    sk_X509_push(cadeia, ca.cert);
    // The legacy form names 3DES for the key and 40-bit RC2 for the certificates; the zeros in the
    // other leave the choice to OpenSSL's defaults.
    PKCS12 *p12 = legado ? PKCS12_create(senha.constData(), "cliente", p.chave, p.cert, cadeia, NID_pbe_WithSHA1And3_Key_TripleDES_CBC,
                                         NID_pbe_WithSHA1And40BitRC2_CBC, PKCS12_DEFAULT_ITER, 1, 0)
                         : PKCS12_create(senha.constData(), "cliente", p.chave, p.cert, cadeia, 0, 0, 0, 0, 0);
    sk_X509_free(cadeia);
    if (!p12)
        throw std::runtime_error("pkcs12 de teste");
    unsigned char *der = nullptr;
    // With a null pointer passed in, i2d_PKCS12 allocates the buffer itself, hence the
    // OPENSSL_free.
    const int n = i2d_PKCS12(p12, &der);
    QByteArray r(reinterpret_cast<const char *>(der), n);
    OPENSSL_free(der);
    PKCS12_free(p12);
    return r;
}

} // namespace certificados_teste

const CertificadosTeste &CertificadosTeste::Da()
{
    using namespace certificados_teste;
    static const CertificadosTeste c = [] {
        OSSL_PROVIDER_load(nullptr, "legacy");
        // Loading a provider explicitly turns off the automatic loading of the default one, so it
        // is loaded by hand beside legacy, which supplies RC2.
        OSSL_PROVIDER_load(nullptr, "default");
        // Static, because the folder is deleted with this object; a local one would take the files
        // away when the lambda returns.
        static QTemporaryDir dir;
        CertificadosTeste t;
        t.pasta = dir.path();
        t.senha = QStringLiteral("teste-a1");
        const QByteArray senha = t.senha.toUtf8();
        const Par ca = Gerar("AC TESTE VELQUORA", nullptr, -1, 3650, true);
        const Par outra = Gerar("AC DESCONHECIDA", nullptr, -1, 3650, true);
        // The address is also an alternative name, where TLS clients look when they connect by IP.
        const Par servidor = Gerar("127.0.0.1", &ca, -1, 365, false, "IP:127.0.0.1,DNS:localhost");
        const Par cliente = Gerar("IMOBILIARIA TESTE LTDA:12345678000195", &ca, -1, 365, false);
        // Same holder and authority as the valid client, but its period ran from 400 days ago to
        // yesterday.
        const Par vencido = Gerar("IMOBILIARIA TESTE LTDA:12345678000195", &ca, -400, -1, false);
        const Par estranho = Gerar("IMOBILIARIA TESTE LTDA:12345678000195", &outra, -1, 365, false);
        t.caPem = Pem(ca.cert);
        t.outraCaPem = Pem(outra.cert);
        t.caArquivo = t.pasta + QStringLiteral("/ca.pem");
        Gravar(t.caArquivo, t.caPem);
        t.servidorCertificado = t.pasta + QStringLiteral("/servidor.pem");
        // The server's own certificate goes before its authority's, the order TLS expects in a
        // chain file.
        Gravar(t.servidorCertificado, Pem(servidor.cert) + t.caPem);
        t.servidorChave = t.pasta + QStringLiteral("/servidor-chave.pem");
        {
            BIO *b = BIO_new(BIO_s_mem());
            // No cipher and no password: the key is written unencrypted.
            PEM_write_bio_PrivateKey(b, servidor.chave, nullptr, nullptr, 0, nullptr, nullptr);
            char *d = nullptr;
            const long n = BIO_get_mem_data(b, &d);
            Gravar(t.servidorChave, QByteArray(d, static_cast<int>(n)));
            BIO_free(b);
        }
        t.cliente = t.pasta + QStringLiteral("/cliente.pfx");
        Gravar(t.cliente, Pkcs12(cliente, ca, senha, false));
        t.clienteLegado = t.pasta + QStringLiteral("/cliente-legado.pfx");
        Gravar(t.clienteLegado, Pkcs12(cliente, ca, senha, true));
        t.clienteVencido = t.pasta + QStringLiteral("/cliente-vencido.pfx");
        Gravar(t.clienteVencido, Pkcs12(vencido, ca, senha, false));
        t.clienteOutraCa = t.pasta + QStringLiteral("/cliente-outra-ca.pfx");
        Gravar(t.clienteOutraCa, Pkcs12(estranho, outra, senha, false));
        return t;
    }();
    return c;
}
