#pragma once

#include <QApplication>
#include <exception>
#include <functional>

// The application object: every error that escapes an event handler reaches
// the one application-wide handler instead of ending the program. The
// silent abort is dropped here, before any handler sees it.
class AplicacaoVelquora : public QApplication
{
    Q_OBJECT

public:
    AplicacaoVelquora(int &argc, char **argv);

    using Tratador = std::function<void(const std::exception &)>;
    void DefinirTratadorErros(Tratador tratador) { m_tratador = std::move(tratador); }

    bool notify(QObject *receptor, QEvent *evento) override;

private:
    Tratador m_tratador;
};
