#pragma once

#include <QString>
#include <functional>

// Process-wide facts the settings routines read at the moment of each call.
namespace Instalacao {

// The executable's folder, without a trailing separator. Tests point it at
// their own temporary installation.
QString PastaExecutavel();
void DefinirPastaExecutavel(const QString &pasta);

// A column of the logged user's row (US_CODIGO, US_USUARIO,
// US_USUARIOECORRETOR …), empty before a login. The login installs the
// function that reads it.
QString CampoUsuarioLogado(const QString &coluna);
void DefinirFonteUsuarioLogado(std::function<QString(const QString &coluna)> fonte);
// The logged user's login name (US_USUARIO).
QString LoginUsuarioLogado();

// "REDE_INTERNA" or "INTERNET" (BancoNa), kept by the main data module.
QString ModoInstalacao();
void DefinirModoInstalacao(const QString &modo);

} // namespace Instalacao
