#pragma once

#include <QString>
#include <functional>

// Process-wide facts the settings routines read at the moment of each call.
namespace Instalacao {

// The executable's folder, without a trailing separator. Tests point it at
// their own temporary installation.
QString PastaExecutavel();
void DefinirPastaExecutavel(const QString &pasta);

// The logged user's login name (US_USUARIO of the logged-user record), empty
// before a login. The shell installs the function that reads it.
QString LoginUsuarioLogado();
void DefinirFonteLoginUsuario(std::function<QString()> fonte);

// "REDE_INTERNA" or "INTERNET" (BancoNa), kept by the main data module.
QString ModoInstalacao();
void DefinirModoInstalacao(const QString &modo);

} // namespace Instalacao
