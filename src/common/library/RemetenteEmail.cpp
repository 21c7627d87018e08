/*
 * Looks the address up in the ini file at each call, so an edited file or changed folder takes
 * effect immediately.
 */
#include "common/library/RemetenteEmail.h"

#include "common/library/Instalacao.h"
#include "platform/ini/IniFile.h"

#include <QFileInfo>

QString LerEmailResposta()
{
    const QString arquivo = Instalacao::PastaExecutavel() + QStringLiteral("/Zovir77.ini");
    if (!QFileInfo::exists(arquivo))
        return {};
    return IniFile(arquivo).readString(QStringLiteral("Email"), QStringLiteral("From"), {});
}
