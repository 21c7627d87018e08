#include "platform/core/Relogio.h"

namespace Relogio {
namespace {

std::function<QDateTime()> &fonte()
{
    static std::function<QDateTime()> f;
    return f;
}

} // namespace

QDateTime Agora()
{
    return fonte() ? fonte()() : QDateTime::currentDateTime();
}

QDate Hoje()
{
    return Agora().date();
}

void DefinirFonte(std::function<QDateTime()> f)
{
    fonte() = std::move(f);
}

} // namespace Relogio
