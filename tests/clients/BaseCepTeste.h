#pragma once

#include "InstalacaoTeste.h"

#include <QString>

// A postal-code base made by the test: CEP_UNICO with two single-CEP
// cities of RS, UF with the ranges of RS and SP, the table RS with three
// streets and an empty SP, and [BASECEP] of the installation's Velquora.ini
// pointing at it. The web addresses start empty.
class BaseCepTeste
{
public:
    BaseCepTeste();
    ~BaseCepTeste();

    QString caminho() const { return inst.caminho(QStringLiteral("CEP.FDB")); }
    // Writes one key of [BASECEP].
    void definir(const QString &chave, const QString &valor) const;

    InstalacaoTeste inst{InstalacaoTeste::Opcoes{false, false}};
};
