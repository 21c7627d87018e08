#pragma once

#include <QApplication>
#include <QPointer>
#include <QTranslator>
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
    // Also receives the errors that data-aware controls hand over.
    void DefinirTratadorErros(Tratador tratador);

    bool notify(QObject *receptor, QEvent *evento) override;

    // Qt's own dialogs (files, printing, colours, standard buttons) in
    // Brazilian Portuguese, from the system's Qt translations. False when
    // they are not installed.
    bool CarregarTraducoesQt();

private:
    void tratar(std::exception_ptr erro) const;

    Tratador m_tratador;
    QPointer<QTranslator> m_traducaoQt;
};
