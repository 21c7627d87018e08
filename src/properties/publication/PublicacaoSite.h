#pragma once

// The site and portal publication columns of a property and the rules that
// every screen writing them shares. The outside synchronisation program reads
// these columns and alone sets "P"; this program moves the other letters.

#include <QString>
#include <QStringList>

namespace ds {
class DataSet;
}

// The eleven portal flags tested and cleared together ("Chaves na mão" is
// never among them).
const QStringList &FlagsPortaisSite();

// Sets the eleven portal flags of the current row to "N" (no post).
void DesmarcarPortais(ds::DataSet &imovel);

// Whether any of the eleven portal flags of the current row is "S".
bool PossuiPortalMarcado(const ds::DataSet &imovel);

// A let property that is not offered for sale cannot go on the site.
bool PodePublicarNoSite(const QString &status, const QString &ofertaVenda);

// The banner's longest text.
constexpr int TamanhoTarja = 80;
QString CortarTarja(const QString &texto);

// The site state after "to remove" is asked of a row: a property never sent
// stays new.
QString SituacaoAoRetirar(const QString &situacaoSite);
