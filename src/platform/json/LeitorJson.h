#pragma once

#include "platform/core/Currency.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

// A JSON value as read: objects keep their members in order and numbers
// keep the text they were written with, so an amount becomes a Currency
// exactly and an identifier keeps its digits.
class ValorJson
{
public:
    enum class Tipo { Nulo, Logico, Numero, Texto, Lista, Objeto };

    Tipo tipo() const { return m_tipo; }
    bool ehObjeto() const { return m_tipo == Tipo::Objeto; }
    bool ehLista() const { return m_tipo == Tipo::Lista; }
    bool ehNulo() const { return m_tipo == Tipo::Nulo; }

    // An object's member by name (the first of that name), or null.
    const ValorJson *membro(const QString &nome) const;
    // A list's elements (an object's member values, in order).
    const std::vector<ValorJson> &itens() const { return m_itens; }

    // A text as it came; a number as written, with "," for its decimal
    // point; true/false as words; null as an empty text; a list or an
    // object as an empty text.
    QString comoTexto() const;
    // A number (or a text holding one, "1500.50"): exact. Anything else,
    // or more than four decimals, gives nothing.
    std::optional<Currency> comoMoeda() const;
    std::optional<qint64> comoInteiro() const;

private:
    friend class LeitorJsonImpl;
    Tipo m_tipo = Tipo::Nulo;
    QString m_texto;  // a text's value, a number's own text, "true"/"false"
    std::vector<QString> m_nomes;
    std::vector<ValorJson> m_itens;
};

// Reads a whole JSON document (UTF-8). Nothing when it is no JSON; `erro`
// then says where.
std::optional<ValorJson> LerJson(const QByteArray &texto, QString *erro = nullptr);
