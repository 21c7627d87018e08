#pragma once

#include "platform/data/Field.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

class QLineEdit;

// The secrets the program sends on to a peer (certificate, e-mail, proxy and
// web-service passwords, payment tokens, look-up and site passwords) are kept
// in the database encrypted with AES-256-GCM under a key that never enters
// the database: 32 random bytes in "Velquora.chave", beside Velquora.ini.
// Stored form: Prefixo + base64(nonce ‖ ciphertext ‖ tag), a fresh random
// 12-byte nonce per value; an empty value stays empty. A value without the
// prefix was written in plain text (by an older workstation) and is read as
// it is until the next start encrypts it.
namespace Segredos {

inline const QString Prefixo = QStringLiteral("$vqs1$");

// A secret that cannot be opened or stored on this workstation: the key file
// is missing, it is not the one the database's secrets were encrypted with,
// or a stored value was altered. The message says which, naming the file,
// and never carries a secret.
class ErroChave : public ds::EntradaRecusada
{
public:
    using ds::EntradaRecusada::EntradaRecusada;
};

// "<folder of Velquora.ini>/Velquora.chave".
QString CaminhoChave();

// Makes the key file when there is none: owner-only (0600), written whole.
// An existing file is never replaced. True when this call made it. Throws
// ErroChave when the file cannot be written.
bool CriarChave();

bool EstaCifrado(const QString &guardado);

// Throws ErroChave when the workstation has no key or holds another one
// than the database's.
QString Cifrar(const QString &claro);
// A value without the prefix comes back as it is. Throws ErroChave when the
// value cannot be opened; nothing of it is returned then.
QString Decifrar(const QString &guardado);

// Runs `passo`; a refusal of the key it meets is shown to the user as an
// error, and the answer is false.
bool Avisando(const std::function<void()> &passo);

// Stores the typed `digitada` encrypted in `campo` (nothing when it is
// empty); false, once the user was told why, when it cannot be encrypted.
bool GravarDigitada(const QString &digitada, ds::Field &campo);

// The texts typed in write-only boxes (by column) encrypted, all or none;
// empty boxes are left out. Nothing, once the user was told why, when they
// cannot be encrypted.
std::optional<QList<std::pair<QString, QString>>> CifrarDigitadas(const QHash<QString, QLineEdit *> &caixas);

// The characters a user may type for the secret column `coluna` (its size
// before it held the stored form); 0 for another column.
int TamanhoDigitavel(const QString &coluna);

// The longest stored form of a value of `caracteres` characters (each up to
// three bytes in UTF-8).
int TamanhoGuardado(int caracteres);

// The start-up step, after the schema upgrade, in one transaction: the first
// time (no check value in SEGREDOS_VERIFICACAO) the key file is made when
// absent and the check value recorded; then every plain secret is encrypted.
// With a missing key file or another key nothing is changed (the secrets'
// users say so when they need one). Throws ErroBanco when the database
// refuses; all stays as it was then.
void CifrarGuardados(const QSqlDatabase &db);

} // namespace Segredos
