/*
 * These tests pin down the password helpers: reversible scrambling under a 64-bit key, a second
 * scrambled form that is only produced and compared here, and salted PBKDF2 hashes that can be
 * verified but not turned back. The scrambling tests share one set of keys and a text holding
 * every byte value, so edge keys and edge characters meet in each combination. The hash tests
 * first look at the shape of a fresh hash, then feed hand-built hashes with known results, and
 * finally malformed ones.
 */
#include "ImpressaoQt.h"
#include "common/library/Senhas.h"
#include "platform/core/Windows1252.h"

#include <QByteArray>
#include <QStringList>

#include <gtest/gtest.h>

#include <limits>

namespace senhas_teste {

// Besides the key in normal use, these are the edges of the arithmetic: zero, one full byte, and
// both ends of the signed 64-bit range, where key arithmetic is most likely to overflow.
const qint64 chaves[] = {ChaveSenhas, 0, 255, std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()};

QString todosOsBytes()
{
    QByteArray bytes;
    // The counter is an int because an unsigned char could never reach 256 and the loop would not
    // end.
    for (int b = 0; b < 256; ++b)
        bytes += char(b);
    return Windows1252::decodificar(bytes);
}

} // namespace senhas_teste
using namespace senhas_teste;

TEST(Senhas, DesembaralhaSenhaGivesTheTextBackForEveryKey)
{
    const QStringList textos = {"", "a", "senha123", QString::fromUtf8("Ação Ñ € ‰"), todosOsBytes()};
    for (qint64 chave : chaves) {
        for (const QString &texto : textos) {
            const QString embaralhado = EmbaralhaSenha(texto, chave);
            EXPECT_EQ(embaralhado.size(), texto.size());
            // A character outside Windows-1252 would be lost when the scrambled text is encoded,
            // so surviving this round trip shows it can be stored in that code page.
            EXPECT_EQ(Windows1252::decodificar(Windows1252::codificar(embaralhado)), embaralhado)
                << "the scrambled text stays inside the code page";
            EXPECT_EQ(DesembaralhaSenha(embaralhado, chave), texto) << chave;
        }
    }
}

TEST(Senhas, ScrambledFormsHoldZeroBytesAndStillComeBack)
{
    int comZero = 0;
    for (int b = 0; b < 256; ++b) {
        // The tested byte sits second, between fixed neighbours. The sized constructor keeps b = 0
        // as a real one-byte array.
        const QString texto = QStringLiteral("x") + Windows1252::decodificar(QByteArray(1, char(b))) + QStringLiteral("yz");
        const QString embaralhado = EmbaralhaSenha(texto, ChaveSenhas);
        if (embaralhado.contains(QChar(0)))
            ++comZero;
        EXPECT_EQ(DesembaralhaSenha(embaralhado, ChaveSenhas), texto) << b;
    }
    // Without at least one zero character among the 256 scrambled texts, the loop would have
    // passed without touching the case it is here for.
    EXPECT_GE(comZero, 1);
}

TEST(Senhas, ScramblingDependsOnKeyAndFormAndKeepsEmptyTexts)
{
    const QString senha = QStringLiteral("segredo");
    EXPECT_NE(EmbaralhaSenha(senha, ChaveSenhas), senha);
    EXPECT_NE(EmbaralhaSenha(senha, ChaveSenhas), EmbaralhaSenha(senha, ChaveSenhas + 1));
    EXPECT_EQ(EmbaralhaSenha(senha, ChaveSenhas), EmbaralhaSenha(senha, ChaveSenhas));

    const QString antiga = EmbaralhaSenhaAntiga(senha, ChaveSenhas);
    EXPECT_EQ(antiga.size(), senha.size());
    EXPECT_NE(antiga, EmbaralhaSenha(senha, ChaveSenhas));
    EXPECT_NE(antiga, senha);
    EXPECT_EQ(antiga, EmbaralhaSenhaAntiga(senha, ChaveSenhas));

    for (qint64 chave : chaves) {
        EXPECT_EQ(EmbaralhaSenha("", chave), "");
        EXPECT_EQ(DesembaralhaSenha("", chave), "");
        EXPECT_EQ(EmbaralhaSenhaAntiga("", chave), "");
    }
}

TEST(Senhas, HashesAreSaltedAndVerified)
{
    const QString hash = GerarHashSenha(QStringLiteral("sênha forte"));
    const QStringList partes = hash.split(u'$');
    // Must stop the test on failure, since the lines below index fields 1 to 3.
    ASSERT_EQ(partes.size(), 4) << hash.toStdString();
    EXPECT_EQ(partes.at(0), "pbkdf2-sha256");
    EXPECT_GE(partes.at(1).toInt(), 100000);
    EXPECT_EQ(QByteArray::fromBase64(partes.at(2).toLatin1()).size(), 16);
    EXPECT_EQ(QByteArray::fromBase64(partes.at(3).toLatin1()).size(), 32);

    EXPECT_TRUE(VerificarHashSenha(QStringLiteral("sênha forte"), hash));
    EXPECT_FALSE(VerificarHashSenha(QStringLiteral("senha forte"), hash));
    // A trailing blank counts as part of the password, so input must not be trimmed before
    // hashing.
    EXPECT_FALSE(VerificarHashSenha(QStringLiteral("sênha forte "), hash));
    EXPECT_FALSE(VerificarHashSenha(QString(), hash));
    EXPECT_NE(GerarHashSenha(QStringLiteral("sênha forte")), hash) << "every hash takes a fresh salt";
}

TEST(Senhas, VerificationFollowsTheIterationCountKeptInTheHash)
{
    // Published PBKDF2-HMAC-SHA256 vectors (the first 32 bytes of each).
    const auto hash = [](int iteracoes, const char *sal, const char *hex) {
        // The first call fills %1, then the two-argument call fills %2 and %3 with salt and digest
        // in base64.
        return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
            .arg(iteracoes)
            .arg(QString::fromLatin1(QByteArray(sal).toBase64()), QString::fromLatin1(QByteArray::fromHex(hex).toBase64()));
    };
    const QString um = hash(1, "salt", "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc");
    EXPECT_TRUE(VerificarHashSenha(QStringLiteral("passwd"), um));
    // The digest belongs to one iteration; a count of 2 derives another value, so ignoring the
    // stored count would wrongly accept it.
    EXPECT_FALSE(VerificarHashSenha(QStringLiteral("passwd"),
                                    hash(2, "salt", "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc")));
    EXPECT_TRUE(VerificarHashSenha(QStringLiteral("Password"),
                                   hash(80000, "NaCl", "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56")));
}

TEST(Senhas, MalformedHashesNeverVerify)
{
    const QString sal = QStringLiteral("c2FsdA==");
    const QString valor = QStringLiteral("VawEblbjCJ/sFpHCJUS2BflBhSFt3gRl5oudV8INrLw=");
    // Proves the base string valid, so each altered copy below fails because of its alteration.
    ASSERT_TRUE(VerificarHashSenha("passwd", QStringLiteral("pbkdf2-sha256$1$%1$%2").arg(sal, valor)));
    // The counts "+1" and " 1" are forms a lenient number parser reads as 1, and 99999999999
    // exceeds a 32-bit int.
    const QString ruins[] = {
        QString(),
        QStringLiteral("passwd"),
        QStringLiteral("pbkdf2-sha256$1$%1").arg(sal),
        QStringLiteral("pbkdf2-sha256$1$%1$%2$").arg(sal, valor),
        QStringLiteral("pbkdf2-sha1$1$%1$%2").arg(sal, valor),
        QStringLiteral("PBKDF2-SHA256$1$%1$%2").arg(sal, valor),
        QStringLiteral("pbkdf2-sha256$0$%1$%2").arg(sal, valor),
        QStringLiteral("pbkdf2-sha256$-1$%1$%2").arg(sal, valor),
        QStringLiteral("pbkdf2-sha256$+1$%1$%2").arg(sal, valor),
        QStringLiteral("pbkdf2-sha256$ 1$%1$%2").arg(sal, valor),
        QStringLiteral("pbkdf2-sha256$99999999999$%1$%2").arg(sal, valor),
        QStringLiteral("pbkdf2-sha256$$%1$%2").arg(sal, valor),
        QStringLiteral("pbkdf2-sha256$1$$%1").arg(valor),
        QStringLiteral("pbkdf2-sha256$1$!!!!$%1").arg(valor),
        QStringLiteral("pbkdf2-sha256$1$%1$VawEblbjCJ/sFpHCJUS2BflBhSFt3gRl5oudV8INrA==").arg(sal),  // 31 bytes
        QStringLiteral("pbkdf2-sha256$1$%1$%2AAAA").arg(sal, valor),
    };
    for (const QString &ruim : ruins)
        EXPECT_FALSE(VerificarHashSenha("passwd", ruim)) << ruim.toStdString();
}
