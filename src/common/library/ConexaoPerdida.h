#pragma once

#include "platform/data/ErroBanco.h"

#include <exception>

// A database error that tells the connection to the server is gone
// (Firebird's network/login code): the application's handler tells the user.
inline bool ConexaoPerdida(const std::exception &erro)
{
    const auto *banco = dynamic_cast<const ErroBanco *>(&erro);
    return banco && banco->codigo() == -902;
}
