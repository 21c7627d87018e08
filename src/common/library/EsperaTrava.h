#pragma once

#include <QString>

#include <chrono>
#include <stdexcept>

class ErroBanco;

// How long a write started from a window waits for a row another workstation
// holds before it is refused whole (see Transacao's limit).
constexpr std::chrono::seconds EsperaTravaPadrao{5};

// The workstation's limit: Velquora.ini [CONFIG] EsperaTrava, in seconds;
// the older EsperaTravaQuitacao when EsperaTrava is missing; EsperaTravaPadrao
// when neither is a number above 0.
std::chrono::seconds EsperaTrava();

// A write refused because another workstation holds what it changes. Its
// text names what and says so: "<oQue>: outra estação de trabalho está
// alterando <isto> agora. Tente novamente em alguns instantes."
class EsperaEsgotada : public std::runtime_error
{
public:
    EsperaEsgotada(const QString &oQue, const QString &isto);
    QString mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};

// Rethrows `erro` as EsperaEsgotada when the engine gave up waiting for a
// locked row, after logging the refusal under `operacao`; any other refusal is
// logged and rethrown as it is. Called where a write is refused, after its
// transaction was rolled back.
[[noreturn]] void RecusarGravacao(const ErroBanco &erro, const QString &operacao, const QString &oQue, const QString &isto);
