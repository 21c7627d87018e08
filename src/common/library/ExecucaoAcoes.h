#pragma once

#include <QString>
#include <functional>

class QWidget;

// Lets screens below the shell run one of the main window's actions by its
// name (a look-up's "Cadastrar", a registry's report button). The main
// window installs the executor; the action then goes through the same check
// of rights as a click on its menu item.
namespace ExecucaoAcoes {

// `cadastroModal`: pick mode, the registry opens modally and the main
// window's CadastroModal is set for as long as the action runs.
using Executor = std::function<void(const QString &acao, bool cadastroModal)>;
void DefinirExecutor(Executor executor);

void ExecutarAcao(const QString &acao);
void ExecutarCadastroModal(const QString &acao);

// A window is of a class when it inherits it or the main window opened it
// under that class (the property below).
inline constexpr const char *PropriedadeClasse = "classeJanela";
bool DaClasse(const QWidget *janela, const QString &classe);

// Runs the action `acao`, whose window is of `classe`, and has `preparar`
// fill that window: a new one before it is shown (so a modal one is filled
// too), an open one brought forward right after.
void ExecutarAcaoPreparando(const QString &acao, const QString &classe, const std::function<void(QWidget *)> &preparar);

} // namespace ExecucaoAcoes
