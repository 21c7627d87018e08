#include "common/library/Instalacao.h"

#include <QCoreApplication>

namespace Instalacao {
namespace {

struct Estado
{
    QString pasta;
    std::function<QString()> login;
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
    return estado().pasta.isEmpty() ? QCoreApplication::applicationDirPath() : estado().pasta;
}

void DefinirPastaExecutavel(const QString &pasta)
{
    QString p = pasta;
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    estado().pasta = p;
}

QString LoginUsuarioLogado()
{
    return estado().login ? estado().login() : QString();
}

void DefinirFonteLoginUsuario(std::function<QString()> fonte)
{
    estado().login = std::move(fonte);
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
