#pragma once

#include <QString>
#include <QUrl>
#include <functional>

// Files, folders and web addresses handed to the desktop, which opens them
// with the program associated with them. Tests install a handler that records
// the request instead.
namespace AreaTrabalho {

// A text with a scheme ("https://…", "mailto:…") is an address; anything else
// is a local path. True when the desktop accepted the request.
bool Abrir(const QString &caminhoOuEndereco);
QUrl ParaUrl(const QString &caminhoOuEndereco);

using Manipulador = std::function<bool(const QUrl &)>;
// An empty handler restores the desktop.
void InstalarManipulador(Manipulador manipulador);

} // namespace AreaTrabalho
