#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The hand-over to the update program at start-up. A newly downloaded
// executable ("Velquora (1).exe") or the update program's state file waiting
// in the executable's folder means an update is pending; the update program
// ("Orvo_Temporizador.exe") then takes control until the time of day it
// recorded. Only an update program already installed beside this one is ever
// started; nothing is fetched.
class Orvo_Temporizador
{
public:
    // Starts a program without waiting for it; true when it started.
    using IniciarPrograma = std::function<bool(const QString &programa, const QStringList &argumentos)>;
    static bool IniciarDestacado(const QString &programa, const QStringList &argumentos);

    explicit Orvo_Temporizador(IniciarPrograma iniciar = IniciarDestacado);

    // True when start-up may go on.
    bool VerificarTemporizador(const QString &codigoProduto);
    // True when the update program now has control and this process must stop.
    bool ExecutarTemporizador();

private:
    IniciarPrograma m_iniciar;
};
