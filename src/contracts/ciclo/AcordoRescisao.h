#pragma once

#include "platform/core/Currency.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// The entries of a termination agreement: the tenant's debits (LANCLOC) and
// the owners' credits (LANCPRO), as the user left them in the dialog's lists.
namespace AcordoRescisao {

struct Lancamento
{
    QString tipo;
    QString descricao;
    QDate vencimento;
    QString mesRef;
    Currency valor;
    QString debCred;
    // Owner rows only.
    QString garantia;
    int coproprietario = 0;
    bool participante = false;
};

// Whether the list adds up to the expected total within 1: the message of
// the list that does not.
std::optional<QString> ConferirLocatario(const QList<Lancamento> &lista, Currency esperado);
std::optional<QString> ConferirProprietario(const QList<Lancamento> &lista, Currency esperado);

// Writes every entry of both lists in one transaction, keys by the entry
// rules; a key taken meanwhile by another workstation starts the whole
// write again (three attempts). Any refusal writes nothing and throws.
void Gravar(const QSqlDatabase &db, int locacao, const QList<Lancamento> &locatario, const QList<Lancamento> &proprietario,
            bool lancarDimob);

} // namespace AcordoRescisao
