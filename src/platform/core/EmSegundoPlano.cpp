/*
 * Joins the worker before deleting it; its finished signal arrives queued, so work ending before
 * the loop starts still quits it.
 */
#include "platform/core/EmSegundoPlano.h"

#include <QEventLoop>
#include <QThread>

void ExecutarAguardando(const std::function<void()> &trabalho)
{
    QEventLoop laco;
    QThread *linha = QThread::create(trabalho);
    QObject::connect(linha, &QThread::finished, &laco, &QEventLoop::quit);
    linha->start();
    laco.exec(QEventLoop::ExcludeUserInputEvents);
    linha->wait();
    delete linha;
}
