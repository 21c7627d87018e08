#pragma once

#include <QString>
#include <functional>

// The logged user's access rights as every screen reads them: one flag per
// right column of USUARIO ("S" full, "C" consultation only, "N" none, "" never
// set). The login installs the source that reads the logged-user record; with
// none installed (no user registered) every flag reads "".
namespace DireitosUsuario {

QString Flag(const QString &coluna);
// Only "N" denies: "C" and an empty flag allow.
bool Negado(const QString &coluna);
void DefinirFonte(std::function<QString(const QString &coluna)> fonte);

// The built-in maintenance login: no right applies and the maintenance
// item of the main window shows.
bool LoginManutencao();
void DefinirLoginManutencao(bool ativo);

} // namespace DireitosUsuario
