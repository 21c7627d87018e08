#pragma once

#include <QDate>
#include <QString>
#include <optional>

// Whether a contract's bonus for a period has run out this month.
namespace VencimentoBonificacao {

struct Bonificacao
{
    QString ultimaVerificacao; // "MM/YY" or empty
    bool cobraAntecipado = false;
    QString mesInicio; // "MM/YY"
    int periodo = 0;
};

struct Decisao
{
    // The month the contract is charging now: this month when charged in
    // advance, else the previous one. Recorded as the last check.
    QString referencia;
    bool expirou = false;
    // The last check differs from the reference month: it must be written.
    bool gravarVerificacao = false;
};

// No decision when the contract was already checked this month; none either
// when a month text is unreadable (the caller skips the contract).
std::optional<Decisao> Decidir(const Bonificacao &b, const QDate &hoje, bool &ilegivel);

} // namespace VencimentoBonificacao
