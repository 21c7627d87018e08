#pragma once

#include "platform/core/Currency.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

// Lines of the cash book (CAIXA) and of the bank-account book
// (CONTACORRENTE) written by other operations: a sale's ledger, a receipt's
// settlement, a bank return. Each routine writes on the caller's connection,
// inside the caller's transaction when one is open (a savepoint of it), so
// the line commits with the operation or not at all. A refusal throws
// ErroBanco; the caller's operation is refused with it.
struct LancamentoLivro
{
    QDate data;
    QString documento;   // cut to the book's 15 characters
    QString tipo;        // "E" money in, "S" money out
    Currency valor;
    QString historico;   // cut to the book's 51 characters
    QString recLocPro;   // what the line came from ("0" none, "A" tenant entry, "B" owner entry)
    QVariant codigo;     // code of what it came from (an entry's); empty: the largest plus one
    int centroDeCustos = 0;  // cash book only
    QString agencia;     // cash book only; blank leaves CX_AGENCIA empty
    int contaCobranca = 0;   // bank account only; 0 is the default collection account
    bool semCodigo = false;  // no code at all: the line names nothing (a receipt's counter-entry)
};

// The day's next sequence of a book line (its key with the date), the largest
// plus one (read through the book's descending index on date and sequence,
// not by scanning the day).
int ProximaSequenciaDoDia(const QSqlDatabase &db, const QString &tabela, const QString &prefixo, const QDate &data);

// The new line's code (CX_CODIGO, CC_CODIGO: `codigo`, or the largest plus one). A
// sequence another workstation took in between is taken anew, three attempts
// in all.
int InserirLancamentoCaixa(const QSqlDatabase &db, const LancamentoLivro &lancamento);
int InserirLancamentoContaCorrente(const QSqlDatabase &db, const LancamentoLivro &lancamento);

// Removes the line of that code; an empty code removes nothing.
void ExcluirLancamentoCaixa(const QSqlDatabase &db, const QVariant &codigo);
void ExcluirLancamentoContaCorrente(const QSqlDatabase &db, const QVariant &codigo);

// The reversal of an entry's postings: for each book holding a posting of
// the entry (link kind `recLocPro` "A"/"B" and code `codigo`, sequence above
// 0), one line dated today with the day's next sequence, of type `tipo`,
// carrying the same link, in the bank account of the posting. Written in the
// caller's transaction. Returns the number of lines written (0 when the
// entry was never posted).
struct EstornoLancamento
{
    QString recLocPro;
    int codigo = 0;
    QString tipo;        // "E" or "S": the opposite of the posting
    Currency valor;
    QString historico;   // "ESTORNO " + the entry's description
    QString documento;
    bool semCodigo = false;  // the reversal line carries the link kind only (a receipt's counter-entry)
};
int EstornarLancamento(const QSqlDatabase &db, const EstornoLancamento &estorno);

// Removes, in each book, the first line (by date and sequence) of the link
// kind `recLocPro` and code `codigo`: a receipt's posting undone with the
// receipt. In the caller's transaction. Returns the number of lines removed.
int ExcluirLancamentoDaOrigem(const QSqlDatabase &db, const QString &recLocPro, int codigo);
