/*
 * Treats passwords in two separate ways: a character-wise scrambling driven by a key, and a salted
 * PBKDF2 hash that can only be checked. The scrambling functions share one loop and differ in
 * when, and on which byte, the running key advances. Generating and checking a hash share one
 * derivation, and the stored text carries its own iteration count and salt, so a check needs only
 * that text and the typed password. Nothing is kept between calls.
 */
#include "common/library/Senhas.h"

#include "platform/core/Digitos.h"
#include "platform/core/Windows1252.h"

#include <QByteArray>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdint>
#include <optional>
#include <stdexcept>

namespace {

constexpr uint64_t multiplicador = 40503;
constexpr uint64_t incremento = 27653;

enum class Forma { Embaralhar, Desembaralhar, Antiga };

// The running key advances on the scrambled byte (Embaralhar) or on the
// source byte (the other two); the oldest form advances it before use.
QString embaralhar(const QString &texto, qint64 chave, Forma forma)
{
    QByteArray bytes = Windows1252::codificar(texto);
    uint64_t k = uint64_t(chave);
    // Unsigned overflow wraps modulo 2^64, so long texts stay well defined. From k = 91 and byte
    // 65, k becomes 156 * 40503 + 27653 = 6346121, whose bits 8 to 15 give 213 as the next mask.
    const auto avancar = [&k](uint8_t codigo) { k = (codigo + k) * multiplicador + incremento; };
    for (char &ch : bytes) {
        const auto origem = uint8_t(ch);
        if (forma == Forma::Antiga)
            avancar(origem);
        const auto resultado = uint8_t(origem ^ ((k >> 8) & 0xFF));
        ch = char(resultado);
        // Undoing reads this scrambled byte as its source, so both directions pass through the
        // same values of k.
        if (forma == Forma::Embaralhar)
            avancar(resultado);
        else if (forma == Forma::Desembaralhar)
            avancar(origem);
    }
    return Windows1252::decodificar(bytes);
}

const QString prefixo = QStringLiteral("pbkdf2-sha256");
// About 50 ms on the machine the count was measured on; the count is kept in
// every hash, so raising it later leaves the stored ones valid.
constexpr int iteracoes = 220000;
constexpr int maximoIteracoes = 10'000'000;
constexpr int tamanhoSal = 16;
constexpr int tamanhoHash = 32;

bool derivar(const QString &senha, const QByteArray &sal, int n, unsigned char *saida)
{
    const QByteArray bytes = senha.toUtf8();
    return PKCS5_PBKDF2_HMAC(bytes.constData(), int(bytes.size()), reinterpret_cast<const unsigned char *>(sal.constData()),
                             int(sal.size()), n, EVP_sha256(), tamanhoHash, saida) == 1;
}

std::optional<QByteArray> base64(const QString &texto)
{
    auto r = QByteArray::fromBase64Encoding(texto.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return r ? std::optional(*r) : std::nullopt;
}

} // namespace

QString EmbaralhaSenha(const QString &texto, qint64 chave)
{
    return embaralhar(texto, chave, Forma::Embaralhar);
}

QString DesembaralhaSenha(const QString &texto, qint64 chave)
{
    return embaralhar(texto, chave, Forma::Desembaralhar);
}

QString EmbaralhaSenhaAntiga(const QString &texto, qint64 chave)
{
    return embaralhar(texto, chave, Forma::Antiga);
}

QString GerarHashSenha(const QString &senha)
{
    QByteArray sal(tamanhoSal, Qt::Uninitialized);
    unsigned char hash[tamanhoHash];
    if (RAND_bytes(reinterpret_cast<unsigned char *>(sal.data()), tamanhoSal) != 1 || !derivar(senha, sal, iteracoes, hash))
        throw std::runtime_error("Não foi possível gerar o hash da senha");
    return QStringList{prefixo, QString::number(iteracoes), QString::fromLatin1(sal.toBase64()),
                       QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(hash), tamanhoHash).toBase64())}
        .join(u'$');
}

bool VerificarHashSenha(const QString &senha, const QString &hash)
{
    const QStringList partes = hash.split(u'$');
    if (partes.size() != 4 || partes.at(0) != prefixo)
        return false;
    const QString &textoIteracoes = partes.at(1);
    // Eight characters are just enough for the maximum of 10000000 and keep toInt well inside an
    // int; the range itself is checked below.
    if (textoIteracoes.isEmpty() || textoIteracoes.size() > 8
        || !SoDigitos(textoIteracoes))
        return false;
    const int n = textoIteracoes.toInt();
    const auto sal = base64(partes.at(2));
    const auto esperado = base64(partes.at(3));
    // The decoded hash must be exactly 32 bytes, because the comparison below reads that many from
    // it whatever its real size.
    if (n < 1 || n > maximoIteracoes || !sal || sal->isEmpty() || !esperado || esperado->size() != tamanhoHash)
        return false;
    unsigned char calculado[tamanhoHash];
    return derivar(senha, *sal, n, calculado) && CRYPTO_memcmp(calculado, esperado->constData(), tamanhoHash) == 0;
}
