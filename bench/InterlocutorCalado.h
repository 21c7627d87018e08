#pragma once

#include "collection/GeracaoTitulos.h"

#include <stdexcept>

// A generation run's interlocutor that says nothing and opens nothing; an
// error stops the benchmark.
struct Calada : InterlocutorGeracao
{
    bool perguntar(const QString &) override { return true; }
    void informar(const QString &, bool) override {}
    void erro(const QString &texto) override { throw std::runtime_error(texto.toStdString()); }
    void progresso(int, int) override {}
    void abrir(const QString &) override {}
};
