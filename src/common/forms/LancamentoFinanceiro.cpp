/*
 * Holds two process-wide callbacks, the posting dialog and its chooser, and forwards requests to
 * them. Registrar must run before Lancar or Escolher, which throw while their own callback is
 * empty.
 */
#include "common/forms/LancamentoFinanceiro.h"

#include <stdexcept>

namespace LancamentoFinanceiro {

namespace {

// A function-local static is built on first use, so registering works even during static
// initialisation.
Dialogo &registrado()
{
    static Dialogo d;
    return d;
}

Escolha &escolha()
{
    static Escolha e;
    return e;
}

} // namespace

EscolhaLancamento Escolher(QWidget *dono, const PedidoLancamento &pedido)
{
    if (!escolha())
        throw std::logic_error("o diálogo de lançamento financeiro não foi registrado");
    return escolha()(dono, pedido);
}

void Registrar(Dialogo dialogo, Escolha e)
{
    // Both slots are replaced together: registering a dialog without a chooser also clears an
    // earlier chooser.
    registrado() = std::move(dialogo);
    escolha() = std::move(e);
}

bool EscolhaRegistrada()
{
    return bool(escolha());
}

bool Registrado()
{
    return bool(registrado());
}

ResultadoLancamento Lancar(QWidget *dono, const PedidoLancamento &pedido, bool mostrar)
{
    if (!registrado())
        throw std::logic_error("o diálogo de lançamento financeiro não foi registrado");
    return registrado()(dono, pedido, mostrar);
}

} // namespace LancamentoFinanceiro
