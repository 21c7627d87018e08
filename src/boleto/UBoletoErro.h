#pragma once

#include <QString>

#include <stdexcept>

// The one error the slip engine raises: a Portuguese message for the screen
// that called it (what() holds it in UTF-8).
class EBoleto : public std::runtime_error
{
public:
    explicit EBoleto(const QString &mensagem)
        : std::runtime_error(mensagem.toStdString())
        , m_mensagem(mensagem)
    {
    }

    const QString &mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};
