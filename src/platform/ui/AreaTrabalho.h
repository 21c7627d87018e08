#pragma once

#include <QString>
#include <QUrl>
#include <functional>

class QObject;

// Files, folders and web addresses handed to the desktop, which opens them
// with the program associated with them. Tests install a handler that records
// the request instead.
namespace AreaTrabalho {

// A text with a scheme ("https://…", "mailto:…") is an address; anything else
// is a local path. True when the desktop accepted the request.
bool Abrir(const QString &caminhoOuEndereco);
QUrl ParaUrl(const QString &caminhoOuEndereco);

// Hands the file to the desktop's launcher (xdg-open) and watches it without
// waiting: the launcher may last as long as the program it starts. False when
// no launcher could be started; `falhou` is called later, from the event loop
// and only while `dono` lives, when the launcher ends with an error (exit 3:
// no program for the file), at once or after a while. An installed handler
// answers at once, as for Abrir.
bool AbrirAcompanhado(const QString &caminho, QObject *dono, std::function<void()> falhou);

using Manipulador = std::function<bool(const QUrl &)>;
// An empty handler restores the desktop.
void InstalarManipulador(Manipulador manipulador);

} // namespace AreaTrabalho
