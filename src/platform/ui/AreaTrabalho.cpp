/*
 * Turns a text into a URL and hands it to the desktop, either through QDesktopServices or through
 * an xdg-open process whose exit is watched. Both routes turn down blank text, build the URL with
 * ParaUrl and let an installed handler answer in place of the desktop.
 */
#include "platform/ui/AreaTrabalho.h"

#include <QDesktopServices>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace AreaTrabalho {
namespace {

Manipulador &manipuladorAtual()
{
    static Manipulador m;
    return m;
}

} // namespace

// "C:/x.txt" has one letter before the colon, so the pattern, which needs two, fails and the text
// becomes a file URL; "mailto:x" matches and is parsed as an address.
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

bool AbrirAcompanhado(const QString &caminho, QObject *dono, std::function<void()> falhou)
{
    if (caminho.trimmed().isEmpty())
        return false;
    const QUrl url = ParaUrl(caminho);
    if (manipuladorAtual())
        return manipuladorAtual()(url);
    const QString lancador = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (lancador.isEmpty())
        return false;
    // Not owned by `dono`: closing the window must not kill the launcher,
    // nor the program it runs in the foreground.
    auto *processo = new QProcess;
    processo->setProcessChannelMode(QProcess::ForwardedChannels);
    processo->setProgram(lancador);
    processo->setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString()});
    // Turns null when `dono` is destroyed, so a late exit does not call back into a closed window.
    const QPointer<QObject> vigia(dono);
    QObject::connect(processo, &QProcess::finished, processo,
                     [processo, vigia, falhou = std::move(falhou)](int codigo, QProcess::ExitStatus estado) {
                         if ((estado != QProcess::NormalExit || codigo != 0) && vigia && falhou)
                             falhou();
                         // The object is still emitting its own signal here, so its deletion waits
                         // for the event loop.
                         processo->deleteLater();
                     });
    processo->start();
    // A process that fails to start does not emit finished, so it is deleted here and `falhou`
    // stays uncalled.
    if (!processo->waitForStarted()) {
        delete processo;
        return false;
    }
    return true;
}

void InstalarManipulador(Manipulador manipulador)
{
    manipuladorAtual() = std::move(manipulador);
}

} // namespace AreaTrabalho
