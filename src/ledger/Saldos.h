#pragma once

#include "ledger/Livro.h"
#include "platform/core/Currency.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <optional>
#include <utility>

// The one balance rule of the books: no balance is stored, every balance is
// entries minus exits of the lines before a date.
namespace Razao {

// Which lines count. The same conditions narrow all four sums alike.
struct FiltroSaldos
{
    // The agency of a line: the cash line's own, the bank line's account's.
    enum class Agencia { Todas, Sem, Uma };

    std::optional<int> conta;  // bank book: one account; none counts every line, those without account too
    Agencia agencia = Agencia::Todas;
    int codigoAgencia = 0;            // with Agencia::Uma
    std::optional<int> centroDeCustos;  // cash book
};

struct Saldos
{
    Currency entradasAnteriores;  // type E before the start
    Currency saidasAnteriores;    // type S before the start
    Currency entradasPeriodo;     // type E from the start to the end, both included
    Currency saidasPeriodo;       // type S in the period

    // "Saldo Inicial" and "Saldo Final".
    Currency saldoInicial() const { return entradasAnteriores - saidasAnteriores; }
    Currency saldoFinal() const { return (entradasAnteriores + entradasPeriodo) - (saidasPeriodo + saidasAnteriores); }
};

// The narrowing of a filter as SQL over a book: the book's columns behind
// `livro` ("L." or "" for CAIXA, the alias of CONTACORRENTE), the account's
// agency behind CF (CONFIGURACOES_COBRANCA joined on CC_COBRANCA). The
// screens, the reports and the sums all narrow through it, so listed lines
// and balances always agree. Empty when nothing narrows.
struct CondicaoFiltro
{
    QStringList condicoes;  // joined with " and "
    QList<std::pair<QString, QVariant>> parametros;

    QString sql() const { return condicoes.join(QStringLiteral(" and ")); }
};
CondicaoFiltro CondicaoDoFiltro(Livro livro, const FiltroSaldos &filtro, const QString &livroAlias);

// The four sums of `livro` for the period [inicio, fim], read in one pass;
// an empty sum is 0. A start after the end leaves the period empty.
Saldos LerSaldos(const QSqlDatabase &db, Livro livro, const QDate &inicio, const QDate &fim, const FiltroSaldos &filtro = {});

// The opening balance on `inicio` of each bank account of `contas`, in their
// order: LerSaldos(db, Livro::ContaCorrente, inicio, inicio, {conta}).saldoInicial()
// of every account, read in one pass over the book.
QList<Currency> SaldosIniciaisDasContas(const QSqlDatabase &db, const QList<int> &contas, const QDate &inicio);

} // namespace Razao
