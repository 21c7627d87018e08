/*
 * Turns a termination signal into a normal exit of the Qt event loop: the handler writes a byte to
 * one end of a socket pair, and the notifier on the other end quits the loop.
 */
#include "shell/SinaisEncerramento.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_sinal[2] = {-1, -1};

void aoReceberSinal(int)
{
    const char c = 1;
    // write may be called inside a signal handler; Qt functions may not.
    [[maybe_unused]] const auto escrito = ::write(g_sinal[0], &c, 1);
}

} // namespace

void EncerrarAoReceberSinal(QCoreApplication &app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_sinal) != 0)
        return;
    auto *aviso = new QSocketNotifier(g_sinal[1], QSocketNotifier::Read, &app);
    QObject::connect(aviso, &QSocketNotifier::activated, &app, [] { QCoreApplication::exit(0); });
    struct sigaction acao = {};
    acao.sa_handler = aoReceberSinal;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = SA_RESTART;
    for (const int sinal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(sinal, &acao, nullptr);
}
