#pragma once

#include <QDateTime>
#include <QString>
#include <exception>
#include <functional>
#include <optional>

// The one place where errors that no screen handled end: the English or
// technical text becomes a Portuguese message for the user, with the
// original text kept at its end; a few kinds of error are not shown at all,
// and the same message is not shown twice within a minute. A refused typed
// value (ds::EntradaRecusada) is shown as it is, every time.
class TratadorErros
{
public:
    // The user's message for an error text, or nothing when the error is not
    // shown. Database errors are recognised by their SQL code
    // (ErroBanco::codigo), other errors by the words of their text.
    static std::optional<QString> Traduzir(const QString &mensagem, int codigoBanco = 0);

    void Tratar(const std::exception &erro);
    void Tratar(const QString &mensagem, int codigoBanco = 0);

    // Hides the main window's busy panel when it is showing; set by the main window.
    std::function<void()> OcultarPainelBusca;

    QString UltimaMensagemErro;
    QDateTime HoraUltimaMensagemErro;
};
