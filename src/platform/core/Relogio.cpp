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
    if (fonte())
        return fonte()().date();
    // The local date is read once a minute: every zone's offset, and every
    // change of it, falls on a whole minute of universal time, so the date
    // cannot turn within one. Reading it anew looks at the zone's file each
    // time, and a run of many titles asks for today's date in each.
    thread_local qint64 minuto = -1;
    thread_local QDate hoje;
    const qint64 agora = QDateTime::currentMSecsSinceEpoch() / 60000;
    if (agora != minuto) {
        hoje = QDateTime::currentDateTime().date();
        minuto = agora;
    }
    return hoje;
}

void DefinirFonte(std::function<QDateTime()> f)
{
    fonte() = std::move(f);
}

} // namespace Relogio
