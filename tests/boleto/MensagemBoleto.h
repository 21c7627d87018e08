#pragma once

#include "boleto/UBoletoErro.h"

#include <functional>

// The message of the EBoleto the call raises, or "(sem erro)".
inline QString mensagemDe(const std::function<void()> &f)
{
    try {
        f();
    } catch (const EBoleto &e) {
        return e.mensagem();
    }
    return QStringLiteral("(sem erro)");
}
