/*
 * Opens a PKCS#12 container with OpenSSL and turns it into PEM texts and the holder's data. The
 * overload that takes a path reads the bytes and passes them to the other, which decodes the
 * container, checks the password, unpacks key, certificate and chain, and compares the validity
 * period last. That order decides which Falha is reported, and Mensagem gives its text. Smart
 * pointers own the main OpenSSL objects, while the small helpers free their temporary ones by
 * hand.
 */
#include "nfse/provedor/CertificadoA1.h"

#include <QFile>
#include <QRegularExpression>
#include <QTimeZone>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <mutex>

namespace {

// Taking the release function as a template argument fixes it in the type, so the unique_ptr does
// not have to store a function pointer.
template <typename T, void (*Liberar)(T *)>
struct Liberador
{
    void operator()(T *p) const { Liberar(p); }
};
using Pkcs12 = std::unique_ptr<PKCS12, Liberador<PKCS12, PKCS12_free>>;
using Chave = std::unique_ptr<EVP_PKEY, Liberador<EVP_PKEY, EVP_PKEY_free>>;
using Certificado = std::unique_ptr<X509, Liberador<X509, X509_free>>;
using Bio = std::unique_ptr<BIO, Liberador<BIO, BIO_free_all>>;

// Frees the certificates along with the stack; sk_X509_free would release only the stack.
void liberarPilha(STACK_OF(X509) *p) { sk_X509_pop_free(p, X509_free); }
using Pilha = std::unique_ptr<STACK_OF(X509), Liberador<STACK_OF(X509), liberarPilha>>;

// Files made by older tools are encrypted with RC2 or 3DES, which OpenSSL 3
// keeps in its legacy provider; the default one must be loaded beside it.
void CarregarProvedorLegado()
{
    static std::once_flag uma;
    std::call_once(uma, [] {
        // The results are not checked, so without the legacy module files in current encryption
        // can still open through the default provider. Neither is unloaded here.
        OSSL_PROVIDER_load(nullptr, "legacy");
        OSSL_PROVIDER_load(nullptr, "default");
    });
}

QByteArray Conteudo(BIO *bio)
{
    char *dados = nullptr;
    // The pointer leads into the BIO's own buffer, so the bytes are copied before the caller
    // releases the BIO.
    const long tamanho = BIO_get_mem_data(bio, &dados);
    return QByteArray(dados, static_cast<int>(tamanho));
}

QByteArray PemDoCertificado(X509 *x)
{
    Bio bio(BIO_new(BIO_s_mem()));
    PEM_write_bio_X509(bio.get(), x);
    return Conteudo(bio.get());
}

QDateTime DataAsn1(const ASN1_TIME *t)
{
    struct tm tm{};
    if (!t || ASN1_TIME_to_tm(t, &tm) != 1)
        return {};
    // struct tm counts years from 1900 and months from 0, so 125 and 0 mean January 2025. A
    // missing or unreadable time gives an invalid date, which LerCertificadoA1 reports as out of
    // validity.
    return QDateTime(QDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday), QTime(tm.tm_hour, tm.tm_min, tm.tm_sec),
                     Qt::UTC);
}

QString NomeComum(X509 *x)
{
    X509_NAME *nome = X509_get_subject_name(x);
    const int i = X509_NAME_get_index_by_NID(nome, NID_commonName, -1);
    if (i < 0)
        return {};
    unsigned char *utf8 = nullptr;
    // The name may be stored in several string types, so OpenSSL converts it into a new UTF-8
    // buffer that must be freed here. A negative length means there is no buffer.
    const int n = ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(X509_NAME_get_entry(nome, i)));
    if (n < 0)
        return {};
    const QString texto = QString::fromUtf8(reinterpret_cast<const char *>(utf8), n);
    OPENSSL_free(utf8);
    return texto;
}

// ICP-Brasil company certificates carry the CNPJ in an "other name" of the
// alternative names (2.16.76.1.3.3); many also end the common name with it.
QString CnpjDoCertificado(X509 *x, const QString &nomeComum)
{
    // Null when the certificate has no alternative names; the common name is then the only source.
    auto *nomes = static_cast<GENERAL_NAMES *>(X509_get_ext_d2i(x, NID_subject_alt_name, nullptr, nullptr));
    QString cnpj;
    if (nomes) {
        const ASN1_OBJECT *alvo = OBJ_txt2obj("2.16.76.1.3.3", 1);
        for (int i = 0; i < sk_GENERAL_NAME_num(nomes) && cnpj.isEmpty(); ++i) {
            const GENERAL_NAME *g = sk_GENERAL_NAME_value(nomes, i);
            if (g->type != GEN_OTHERNAME || OBJ_cmp(g->d.otherName->type_id, alvo) != 0)
                continue;
            const ASN1_TYPE *v = g->d.otherName->value;
            // Issuers may encode the value as different string types; these four are all read
            // through the same asn1_string member.
            if (v->type == V_ASN1_OCTET_STRING || v->type == V_ASN1_PRINTABLESTRING || v->type == V_ASN1_UTF8STRING
                || v->type == V_ASN1_IA5STRING) {
                const ASN1_STRING *s = v->value.asn1_string;
                cnpj = QString::fromLatin1(reinterpret_cast<const char *>(ASN1_STRING_get0_data(s)), ASN1_STRING_length(s));
            }
        }
        ASN1_OBJECT_free(const_cast<ASN1_OBJECT *>(alvo));
        GENERAL_NAMES_free(nomes);
    }
    // A value that is not 14 digits is dropped, and the search goes on in the common name.
    static const QRegularExpression digitos(QStringLiteral("^\\d{14}$"));
    if (digitos.match(cnpj).hasMatch())
        return cnpj;
    // The text after the last colon is tried: "EMPRESA:12345678901234" gives "12345678901234". If
    // that is not 14 digits either, the result is empty.
    const int doisPontos = nomeComum.lastIndexOf(u':');
    const QString fim = doisPontos < 0 ? QString() : nomeComum.mid(doisPontos + 1).trimmed();
    return digitos.match(fim).hasMatch() ? fim : QString();
}

QString Serie(X509 *x)
{
    // A serial number can be longer than any built-in integer, so it goes through a BIGNUM. The
    // number and its text each need their own release call.
    BIGNUM *bn = ASN1_INTEGER_to_BN(X509_get0_serialNumber(x), nullptr);
    char *hex = BN_bn2hex(bn);
    const QString texto = QString::fromLatin1(hex).toUpper();
    OPENSSL_free(hex);
    BN_free(bn);
    return texto;
}

} // namespace

QString CertificadoA1::Mensagem(Falha falha, const QString &arquivo, const CertificadoA1 *lido)
{
    switch (falha) {
    case Falha::Nenhuma:
        return {};
    case Falha::SemArquivo:
        return arquivo.trimmed().isEmpty() ? QStringLiteral("O arquivo do certificado digital (A1) não foi informado nas configurações da NFS-e.")
                                           : QStringLiteral("O arquivo do certificado digital não foi encontrado:\r%1").arg(arquivo);
    case Falha::Senha:
        return QStringLiteral("A senha do certificado digital não confere.\rArquivo: %1").arg(arquivo);
    case Falha::Formato:
        return QStringLiteral("O arquivo informado não é um certificado digital A1 (PKCS#12, .pfx) válido:\r%1").arg(arquivo);
    case Falha::ForaValidade:
        // The dates are kept in UTC and shown in local time; without a certificate they stay
        // blank.
        return QStringLiteral("O certificado digital está fora da validade (%1 a %2).\rArquivo: %3")
            .arg(lido ? lido->validoDe.toLocalTime().toString(QStringLiteral("dd/MM/yyyy")) : QString(),
                 lido ? lido->validoAte.toLocalTime().toString(QStringLiteral("dd/MM/yyyy")) : QString(), arquivo);
    }
    return {};
}

LeituraCertificado LerCertificadoA1(const QString &arquivo, const QString &senha, const QDateTime &agora)
{
    QFile f(arquivo);
    // An empty path and a file that cannot be opened share one Falha; Mensagem picks the wording
    // by looking at the path.
    if (arquivo.trimmed().isEmpty() || !f.open(QIODevice::ReadOnly)) {
        LeituraCertificado r;
        r.falha = CertificadoA1::Falha::SemArquivo;
        r.mensagem = CertificadoA1::Mensagem(r.falha, arquivo);
        return r;
    }
    return LerCertificadoA1(f.readAll(), senha, agora, arquivo);
}

LeituraCertificado LerCertificadoA1(const QByteArray &conteudo, const QString &senha, const QDateTime &agora,
                                    const QString &nome)
{
    CarregarProvedorLegado();
    LeituraCertificado r;
    const auto falhar = [&](CertificadoA1::Falha f) {
        // OpenSSL queues errors per thread, and one left behind could be mistaken for the failure
        // of a later call, such as a TLS read.
        ERR_clear_error();
        r.falha = f;
        r.mensagem = CertificadoA1::Mensagem(f, nome, r.certificado ? &*r.certificado : nullptr);
        return r;
    };
    // d2i_PKCS12 advances the pointer it is given, so it gets a separate one.
    const auto *p = reinterpret_cast<const unsigned char *>(conteudo.constData());
    Pkcs12 p12(d2i_PKCS12(nullptr, &p, conteudo.size()));
    if (!p12)
        return falhar(CertificadoA1::Falha::Formato);
    const QByteArray senhaUtf8 = senha.toUtf8();
    // Checking the MAC first separates a wrong password from a damaged container: once it passes,
    // a failure to unpack is reported as Formato.
    if (!PKCS12_verify_mac(p12.get(), senhaUtf8.constData(), senhaUtf8.size()))
        return falhar(CertificadoA1::Falha::Senha);
    EVP_PKEY *chaveBruta = nullptr;
    X509 *certBruto = nullptr;
    STACK_OF(X509) *cadeiaBruta = nullptr;
    const int aberto = PKCS12_parse(p12.get(), senhaUtf8.constData(), &chaveBruta, &certBruto, &cadeiaBruta);
    // The raw results get their owners before any test, so whatever was unpacked is released on
    // each return below.
    Chave chave(chaveBruta);
    Certificado cert(certBruto);
    Pilha cadeia(cadeiaBruta);
    // Unpacking can succeed on a container that lacks a key or a certificate, so both are tested
    // too.
    if (!aberto || !chave || !cert)
        return falhar(CertificadoA1::Falha::Formato);

    CertificadoA1 c;
    c.serie = Serie(cert.get());
    c.titular = NomeComum(cert.get());
    c.cnpj = CnpjDoCertificado(cert.get(), c.titular);
    c.validoDe = DataAsn1(X509_get0_notBefore(cert.get()));
    c.validoAte = DataAsn1(X509_get0_notAfter(cert.get()));
    c.certificadoPem = PemDoCertificado(cert.get());
    for (int i = 0; cadeia && i < sk_X509_num(cadeia.get()); ++i)
        c.cadeiaPem += PemDoCertificado(sk_X509_value(cadeia.get(), i));
    {
        Bio bio(BIO_new(BIO_s_secmem()));
        // No cipher is given, so the PEM text holds the key unencrypted. The inner scope releases
        // the BIO as soon as its text is copied.
        PEM_write_bio_PrivateKey(bio.get(), chave.get(), nullptr, nullptr, 0, nullptr, nullptr);
        c.chavePem = Conteudo(bio.get());
    }
    // Stored before the validity test because falhar takes the dates for its message from here.
    // Both limits are inclusive, so the exact second of validoAte still passes.
    r.certificado = std::move(c);
    const QDateTime utc = agora.toUTC();
    if (!r.certificado->validoDe.isValid() || !r.certificado->validoAte.isValid() || utc < r.certificado->validoDe
        || utc > r.certificado->validoAte)
        return falhar(CertificadoA1::Falha::ForaValidade);
    return r;
}
