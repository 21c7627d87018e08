#pragma once

#include "common/library/DireitosUsuario.h"
#include "platform/ui/TratamentoErro.h"

#include <QLineEdit>
#include <QString>
#include <exception>
#include <functional>

// What the sales windows share around their handlers.

// The logged user's column, trimmed.
inline QString FlagUsuario(const char *coluna)
{
    return DireitosUsuario::Flag(QString::fromLatin1(coluna)).trimmed();
}

// Runs a handler; what it throws goes to the application's handler.
template<typename F>
void Protegido(F &&passo)
{
    try {
        passo();
    } catch (...) {
        TratarErro(std::current_exception());
    }
}

// Runs `passo` (protected) when the user leaves the box after typing in it:
// a box passed through, or filled by the program, runs nothing.
inline void AoSairDigitada(QLineEdit *caixa, std::function<void()> passo)
{
    static constexpr const char *Digitada = "digitada";
    QObject::connect(caixa, &QLineEdit::textEdited, caixa, [caixa] { caixa->setProperty(Digitada, true); });
    QObject::connect(caixa, &QLineEdit::editingFinished, caixa, [caixa, passo = std::move(passo)] {
        if (!caixa->property(Digitada).toBool())
            return;
        caixa->setProperty(Digitada, false);
        Protegido(passo);
    });
}
