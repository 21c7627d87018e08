#pragma once

#include "common/data/ComandosSql.h"

#include <QString>

class Cadeia;

// A chain's query text and the values bound to it, kept while another window
// or a narrower search works on the chain and given back after. Setting a
// query's text drops its bound values: they are read before and bound again
// after.
class ConsultaGuardada
{
public:
    explicit ConsultaGuardada(Cadeia &cadeia) { guardar(cadeia); }

    void guardar(Cadeia &cadeia);
    // Closes the chain and its query and gives the query the kept text and
    // values; the chain stays closed.
    void devolver(Cadeia &cadeia) const { devolver(cadeia, m_texto); }
    // The same under another text, the kept one narrowed, say: each kept
    // value bound again to the name it had.
    void devolver(Cadeia &cadeia, const QString &texto) const;

    const QString &texto() const { return m_texto; }

private:
    QString m_texto;
    ParametrosSql m_valores;
};
