/*
 * Holds the process-wide installation state in one static object, built on first use, which the
 * setters replace and the getters read afresh. A changed folder, mode or user source therefore
 * takes effect at the next call.
 */
#include "common/library/Instalacao.h"

#include <QCoreApplication>

namespace Instalacao {
namespace {

struct Estado
{
    QString pasta;
    std::function<QString(const QString &)> usuario;
    QString modo = QStringLiteral("REDE_INTERNA");
};

Estado &estado()
{
    static Estado e;
    return e;
}

} // namespace

QString PastaExecutavel()
{
    // Until a folder is set, or after an empty one is set, the application's own folder is used.
    return estado().pasta.isEmpty() ? QCoreApplication::applicationDirPath() : estado().pasta;
}

void DefinirPastaExecutavel(const QString &pasta)
{
    QString p = pasta;
    // A lone "/" is kept, since chopping it would leave an empty path and bring back the default
    // folder.
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    estado().pasta = p;
}

QString CampoUsuarioLogado(const QString &coluna)
{
    return estado().usuario ? estado().usuario(coluna) : QString();
}

void DefinirFonteUsuarioLogado(std::function<QString(const QString &)> fonte)
{
    estado().usuario = std::move(fonte);
}

QString LoginUsuarioLogado()
{
    return CampoUsuarioLogado(QStringLiteral("US_USUARIO"));
}

QString ModoInstalacao()
{
    return estado().modo;
}

void DefinirModoInstalacao(const QString &modo)
{
    estado().modo = modo;
}

} // namespace Instalacao
