#include "common/library/ExecucaoAcoes.h"

namespace ExecucaoAcoes {
namespace {

Executor &executorAtual()
{
    static Executor e;
    return e;
}

void executar(const QString &acao, bool cadastroModal)
{
    if (executorAtual())
        executorAtual()(acao, cadastroModal);
}

} // namespace

void DefinirExecutor(Executor executor)
{
    executorAtual() = std::move(executor);
}

void ExecutarAcao(const QString &acao)
{
    executar(acao, false);
}

void ExecutarCadastroModal(const QString &acao)
{
    executar(acao, true);
}

} // namespace ExecucaoAcoes
