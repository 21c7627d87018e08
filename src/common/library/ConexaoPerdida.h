#pragma once

#include "platform/data/ErroBanco.h"
#include "platform/ui/TratamentoErro.h"

#include <exception>

// A database error of Firebird's network/login class (-902): the connection
// to the server is gone, or the file cannot be reached.
inline bool ConexaoPerdida(const std::exception &erro)
{
    const auto *banco = dynamic_cast<const ErroBanco *>(&erro);
    return banco && banco->codigo() == -902;
}

// Called inside a catch block: a -902 error goes to the application's error
// handler, which tells the user (its table keeps a few texts silent), and the
// screen adds no message of its own. Says whether it was one.
inline bool EntregarConexaoPerdida(const std::exception &erro)
{
    if (!ConexaoPerdida(erro))
        return false;
    TratarErro(std::current_exception());
    return true;
}
