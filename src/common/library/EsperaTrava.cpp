/*
 * Turns the lock-wait setting into a duration and a refused database write into the exception its
 * caller will see.
 */
#include "common/library/EsperaTrava.h"

#include "common/library/ArquivosIni.h"
#include "platform/data/ErroBanco.h"
#include "platform/log/Diagnostico.h"

#include <optional>

namespace {

QString Texto(const QString &oQue, const QString &isto)
{
    return QStringLiteral("%1: outra estação de trabalho está alterando %2 agora. Tente novamente em alguns instantes.")
        .arg(oQue, isto);
}

std::optional<int> Segundos(const QString &chave)
{
    const QString texto = LerIniSistema(QStringLiteral("CONFIG"), chave).trimmed();
    // Missing and unusable values differ: nullopt sends EsperaTrava on to the older key, while 0
    // does not. With EsperaTrava=abc the older key is not read, and the result is the 5-second
    // default.
    if (texto.isEmpty())
        return std::nullopt;
    bool ok = false;
    const int segundos = texto.toInt(&ok);
    return ok ? std::optional<int>(segundos) : std::optional<int>(0);
}

} // namespace

std::chrono::seconds EsperaTrava()
{
    std::optional<int> segundos = Segundos(QStringLiteral("EsperaTrava"));
    if (!segundos)
        segundos = Segundos(QStringLiteral("EsperaTravaQuitacao"));
    return segundos && *segundos > 0 ? std::chrono::seconds(*segundos) : EsperaTravaPadrao;
}

EsperaEsgotada::EsperaEsgotada(const QString &oQue, const QString &isto)
    : std::runtime_error(Texto(oQue, isto).toStdString())
    , m_mensagem(Texto(oQue, isto))
{
}

void RecusarGravacao(const ErroBanco &erro, const QString &operacao, const QString &oQue, const QString &isto)
{
    // Logged before either throw, so the engine's own error is recorded even when EsperaEsgotada
    // replaces it.
    RegistrarRecusaBanco(operacao, erro);
    if (erro.esperaEsgotada())
        throw EsperaEsgotada(oQue, isto);
    throw erro;
}
