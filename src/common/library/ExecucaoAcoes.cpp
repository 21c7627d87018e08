/*
 * Forwards action names to one installed executor, and can fill the window an action opens. For
 * that, ExecutarAcaoPreparando temporarily swaps the window class's factory in the main registry.
 */
#include "common/library/ExecucaoAcoes.h"

#include "common/forms/RegistroJanelas.h"

#include <QApplication>
#include <QScopeGuard>
#include <QWidget>

namespace ExecucaoAcoes {
namespace {

Executor &executorAtual()
{
    static Executor e;
    return e;
}

void executar(const QString &acao, bool cadastroModal)
{
    // With no executor installed, the request is dropped silently.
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

bool DaClasse(const QWidget *janela, const QString &classe)
{
    return janela && (janela->property(PropriedadeClasse).toString() == classe || janela->inherits(classe.toLatin1().constData()));
}

void ExecutarAcaoPreparando(const QString &acao, const QString &classe, const std::function<void(QWidget *)> &preparar)
{
    RegistroJanelas &registro = RegistroJanelas::Principal();
    const RegistroJanelas::Fabrica original = registro.FabricaDe(classe);
    if (!original)
        return;
    bool preparada = false;
    // The wrapper captures this function's locals by reference, so it must not stay registered
    // after the return.
    registro.RegistrarJanela(classe, [&](QWidget *dono) {
        QWidget *janela = original(dono);
        if (janela) {
            preparar(janela);
            preparada = true;
        }
        return janela;
    });
    // Puts the original factory back on every exit, including an exception thrown by the action.
    const auto restaurar = qScopeGuard([&] { registro.RegistrarJanela(classe, original); });
    ExecucaoAcoes::ExecutarAcao(acao);
    if (preparada)
        return;
    // No window was created, so one may already be open; only the first visible match is filled.
    for (QWidget *janela : QApplication::allWidgets())
        if (janela->isVisible() && DaClasse(janela, classe)) {
            preparar(janela);
            return;
        }
}

} // namespace ExecucaoAcoes
