#pragma once

#include <QString>

namespace ds {
class DataSet;
}

// The map of a property's address, opened in the desktop's browser on the
// public map service (the registry's "&Mapa do Imóvel").

// "Rua A, 10,Curitiba,PR,80000000": address, city and state each followed
// by a comma, then the postal code, leaving out the empty parts.
QString EnderecoParaMapa(const ds::DataSet &imovel);
// False when the desktop refused to open the page.
bool AbrirMapaImovel(const ds::DataSet &imovel);
