#pragma once

#include <QString>

class TDM;

// Where a property's photos live and where the screens put their copies.
namespace LocaisFotos {

// The photo database's reference for the file store.
QString Banco(const TDM &dm);
// The logged user's working folder below the agency's, with "/": the
// photos' "Fotos/" and the rotated pictures' "FotosGiradas/".
QString PastaUsuario(const TDM &dm, const QString &subpasta);
// A setting of CONFIGURACOES, trimmed; empty when the row is not read.
QString Configuracao(const TDM &dm, const char *coluna);

} // namespace LocaisFotos
