#pragma once

#include <QString>
#include <QtGlobal>

// Passwords. User passwords are kept as a salted slow hash
// ("pbkdf2-sha256$<iterations>$<salt>$<hash>", base64 parts) and checked in
// constant time. The character-wise scrambling of the older stored form
// works on the Windows-1252 bytes of the text; its result may hold any byte
// value (a character outside the code page is scrambled as "?").

// The database server's administrator password until the INI names another
// (Firebird's login to the program's databases and to the postal-code base):
// what a new INI is written with and what a missing key reads as.
inline const QString SenhaServidorPadrao = QStringLiteral("quillbrek");

// The one key every scrambling call of the system uses.
inline constexpr qint64 ChaveSenhas = 0x5B;

QString EmbaralhaSenha(const QString &texto, qint64 chave);
// The inverse of EmbaralhaSenha with the same key.
QString DesembaralhaSenha(const QString &texto, qint64 chave);
// The oldest stored form; nothing reverses it.
QString EmbaralhaSenhaAntiga(const QString &texto, qint64 chave);

// A fresh random salt on every call. Throws std::runtime_error when the
// system's random source fails.
QString GerarHashSenha(const QString &senha);
// False for a wrong password and for any text that is not a well-formed hash.
bool VerificarHashSenha(const QString &senha, const QString &hash);
