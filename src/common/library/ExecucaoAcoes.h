#pragma once

#include <QString>
#include <functional>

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

} // namespace ExecucaoAcoes
