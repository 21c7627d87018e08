#include "common/forms/LancamentoFinanceiro.h"

#include <stdexcept>

namespace LancamentoFinanceiro {

namespace {

Dialogo &registrado()
{
    static Dialogo d;
    return d;
}

} // namespace

void Registrar(Dialogo dialogo)
{
    registrado() = std::move(dialogo);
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
