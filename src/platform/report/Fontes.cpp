/*
 * Registers substitute families with Qt for three font names, once per process; call_once makes
 * threads that arrive together wait until the table is filled, so none goes on without it.
 */
#include "platform/report/Fontes.h"

#include <QFont>
#include <mutex>

namespace rel {

void PrepararFontes()
{
    static std::once_flag feito;
    std::call_once(feito, [] {
        static const struct
        {
            const char *familia;
            const char *substituta;
        } substituicoes[] = {
            {"Arial", "Liberation Sans"},
            {"Times New Roman", "Liberation Serif"},
            {"Courier New", "Liberation Mono"},
        };
        for (const auto &s : substituicoes)
            QFont::insertSubstitution(QString::fromLatin1(s.familia), QString::fromLatin1(s.substituta));
    });
}

} // namespace rel
