#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The runtime check of start-up: the pieces this program cannot work without
// (Qt's SQL driver for Firebird and the Firebird client library). Nothing is
// ever fetched, copied or installed: what is missing is only reported.
class dll_Sistema
{
public:
    // How a piece is looked for; tests replace both.
    struct Ambiente
    {
        std::function<bool(const QString &driver)> driverDisponivel;
        std::function<bool(const QString &biblioteca, int versao)> bibliotecaCarrega;
    };
    static Ambiente AmbienteReal();

    explicit dll_Sistema(Ambiente ambiente = AmbienteReal());

    // The missing pieces in check order, as the user is told of them.
    QStringList ComponentesFaltantes() const;
    // The message for the missing pieces; empty when nothing is missing.
    static QString MensagemFaltantes(const QStringList &faltantes);

private:
    Ambiente m_ambiente;
};
