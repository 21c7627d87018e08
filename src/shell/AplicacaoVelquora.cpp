#include "shell/AplicacaoVelquora.h"

#include "platform/core/EAbort.h"

AplicacaoVelquora::AplicacaoVelquora(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool AplicacaoVelquora::notify(QObject *receptor, QEvent *evento)
{
    try {
        return QApplication::notify(receptor, evento);
    } catch (const EAbort &) {
    } catch (const std::exception &erro) {
        if (m_tratador)
            m_tratador(erro);
    }
    return false;
}
