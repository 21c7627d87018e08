#pragma once

#include <QString>

// Whether an FTP server takes a login (libcurl): connects, logs in, asks the
// working folder and leaves. TLS is asked for first (AUTH TLS) and used when
// the server offers it. No widgets and no SQL here.
namespace Ftp {

struct Resultado
{
    bool conectado = false;
    QString erro;  // why it failed; never holds the password
};

Resultado TestarConexao(const QString &servidor, int porta, const QString &usuario, const QString &senha,
                        int tempoLimiteS = 15);

} // namespace Ftp
