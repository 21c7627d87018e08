#pragma once

#include "platform/core/Currency.h"
#include "platform/data/ErroBanco.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <optional>

struct PedidoLancamento;

// The one door to the cash book (CAIXA) and the bank-account book
// (CONTACORRENTE). Every line is posted, reversed or removed here, on the
// caller's connection and inside the caller's open transaction (Transacao),
// so it commits with the operation that made it or not at all.
namespace Razao {

enum class Livro { Caixa, ContaCorrente };

// One line to post. The origin (kind and code) tells which record caused
// it: "L" tenant receipt, "P" owner receipt, "A" tenant entry, "B" owner
// entry, "R" receivable, "S" payable (each with that record's number), "0" a
// sale-ledger line (a number of its own), or none (empty kind).
struct Lancamento
{
    Livro livro = Livro::Caixa;
    QDate data;
    int conta = 0;               // bank account (CONFIGURACOES_COBRANCA); 0 is the default account
    QString documento;           // cut to the book's 15 characters
    QString historico;           // cut to the book's 51 characters
    QString tipo;                // "E" money in, "S" money out
    Currency valor;              // whole cents, not zero
    QString origem;              // the origin kind
    std::optional<int> codigo;   // the origin code; none: the line names no code
    bool codigoProprio = false;  // the line takes a new number of its own as code
    int centroDeCustos = 0;      // cash book only; 0 leaves it empty
    QString agencia;             // cash book only; blank leaves the agency empty
};

// A posting the ledger refuses (no open transaction, a date, account, value,
// direction or origin it does not take), with the user's message.
class LancamentoRecusado : public ErroBanco
{
public:
    explicit LancamentoRecusado(const QString &mensagem);
};

// A line whose amount may have come out below zero (a receipt whose
// deductions passed what was received) goes the other way with the opposite
// amount: negative money in is money out, negative money out is money in.
// The ledger refuses a line below zero.
Lancamento SentidoPeloSinal(Lancamento l);

// The posting dialog's request as a line: the direction by the first letter
// of its type; a cash line carries the cost centre (none: empty) and the
// agency, a bank line its account.
Lancamento LinhaDoPedido(const PedidoLancamento &pedido);

// The day's next sequence of a book (the line's key with its date): the
// largest the caller's transaction sees plus one.
int SequenciaDoDia(const QSqlDatabase &db, Livro livro, const QDate &data);

// Checks a posting's date, direction, value, origin and account as Lancar
// does, and gives the bank account it goes to (0 for the cash book). Throws
// LancamentoRecusado.
int VerificarLancamento(const QSqlDatabase &db, const Lancamento &l);

// A stored line changed by hand: only on its own date (`dataGravada`, as
// stored; any other day's line is refused with the user's message), and
// never a line an operation keeps as its own (a receipt's settlement
// "L"/"P", a receivable's or payable's "R"/"S", a sale's "0", by its stored
// `origem`): that one changes with its operation (reversal, cancellation), or
// the operation and its line no longer agree. New lines may carry any date.
void VerificarAlteracao(const QDate &dataGravada, const QString &origem = QString());

// The same rule for a stored line removed by hand.
void VerificarExclusao(const QDate &dataGravada, const QString &origem);

// Posts one line with the day's next sequence; a sequence another
// workstation took in between is passed over. Gives the line's code (its own
// new number for `codigoProprio`; 0 when it names none) and, in `sequencia`,
// the sequence it took. Throws
// LancamentoRecusado, or ErroBanco when the engine refuses the line.
int Lancar(const QSqlDatabase &db, const Lancamento &l, int *sequencia = nullptr);

// Changes by hand the stored line of `l.livro` dated `l.data` with day
// sequence `sequencia`: its document, history, direction, value and, by
// book, cost centre and agency or bank account take `l`'s; its date, origin
// and code stay as stored. The stored line (read and held in the caller's
// transaction) must pass VerificarAlteracao, the new values
// VerificarLancamento. Throws LancamentoRecusado, or ErroBanco.
void Alterar(const QSqlDatabase &db, Lancamento l, int sequencia);

// The counter-line of an origin's posting: in each book that holds a line
// of that origin (sequence above 0), one line dated today, of type `tipo`
// (the opposite of the posting), with the same link (the kind alone with
// `semCodigo`), in the bank account of the posting. A value of zero moved
// nothing and needs no counter-line. Gives the lines written.
struct Estorno
{
    QString origem;
    int codigo = 0;
    QString tipo;
    Currency valor;
    QString historico;
    QString documento;
    bool semCodigo = false;
};
int Estornar(const QSqlDatabase &db, const Estorno &e);

// Removes the first line (by date and sequence) of that origin, kind and
// code together, from the book, or from each book when none is named. Gives
// the lines removed.
int ExcluirDaOrigem(const QSqlDatabase &db, const QString &origem, int codigo, std::optional<Livro> livro = std::nullopt);

// Fills the data module's door to the books (PortaLivros) with these rules.
void Instalar();

} // namespace Razao
