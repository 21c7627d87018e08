#include "platform/ui/AreaTrabalho.h"

#include <QDesktopServices>
#include <QRegularExpression>

namespace AreaTrabalho {
namespace {

Manipulador &manipuladorAtual()
{
    static Manipulador m;
    return m;
}

} // namespace

QUrl ParaUrl(const QString &caminhoOuEndereco)
{
    // Two letters or more before the colon: a one-letter scheme is a Windows drive.
    static const QRegularExpression esquema(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    const QString texto = caminhoOuEndereco.trimmed();
    if (esquema.match(texto).hasMatch())
        return QUrl(texto);
    return QUrl::fromLocalFile(texto);
}

bool Abrir(const QString &caminhoOuEndereco)
{
    if (caminhoOuEndereco.trimmed().isEmpty())
        return false;
    const QUrl url = ParaUrl(caminhoOuEndereco);
    if (manipuladorAtual())
        return manipuladorAtual()(url);
    return QDesktopServices::openUrl(url);
}

void InstalarManipulador(Manipulador manipulador)
{
    manipuladorAtual() = std::move(manipulador);
}

} // namespace AreaTrabalho
