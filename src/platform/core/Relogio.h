#pragma once

#include <QDate>
#include <QDateTime>
#include <functional>

// Today's date and the time as every routine reads them; tests script them.
namespace Relogio {

QDateTime Agora();
QDate Hoje();

// An empty function restores the system clock.
void DefinirFonte(std::function<QDateTime()> fonte);

} // namespace Relogio
