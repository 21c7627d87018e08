#pragma once

#include <QString>
#include <QUrl>

// The public map service the program sends an address to: its search page
// (path "/maps") with the address as the query "q", shown in the desktop's
// browser.
namespace Mapas {

inline const QString Servico = QStringLiteral("https://www.google.com/maps");

// The search page for `endereco`; the address travels encoded, so "&" or "#"
// in it stay part of it.
QUrl Pesquisa(const QString &endereco);

} // namespace Mapas
