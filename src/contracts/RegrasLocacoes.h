#pragma once

#include "common/data/UDM_Locacoes.h"
#include "platform/core/Currency.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>

// Rules of the contract registry that need no widget.

// The agency bar's choice: every agency, contracts whose property has none,
// or one agency (its code and the item's text for the label).
struct AgenciaPesquisa
{
    enum class Tipo { Todas, Sem, Uma } tipo = Tipo::Todas;
    int codigo = 0;
    QString texto;
};

struct PesquisaLocacoes
{
    QString sql;
    QList<std::pair<QString, QVariant>> parametros;
    QString rotulo;  // the filter label
    bool porNome = false;
};
// The list search on the registry's base text: a whole number is the
// contract's code; any other text is part of the tenant's, the property
// owner's or the recorded owner's name or of the address, accents and case
// folded by the collation, one bound pattern. `contendo` gives the fallback
// for names the collated cast refuses: CONTAINING, without the agency.
PesquisaLocacoes MontarPesquisaLocacoes(const QString &sqlBase, const AgenciaPesquisa &agencia, const QString &texto,
                                        bool contendo = false);

// The auxiliary code the agency generates for a contract: its prefix and its
// counter advanced by one (four digits at least), taken in the transaction
// open on `db`; none when the agency generates none.
std::optional<QString> GerarCodigoAuxiliar(const QSqlDatabase &db, int agencia);
// Whether another contract holds the auxiliary code (`locacao` 0: a new one).
bool CodigoAuxiliarEmUso(const QSqlDatabase &db, const QString &codigo, int locacao);

// The warning of a new contract whose tenant or owner has unpaid
// receivables; empty when neither has.
QString AvisoContasEmAberto(const QSqlDatabase &db, int locatario, int proprietario);

// Months from the contract's start to its end: days / 30, halves to even.
int MesesDoContrato(const QDate &inicio, const QDate &fim);
// The effective start typed as the day base and the first month "MM/YY".
QString InicioPelaBase(int diaBase, const QString &inicioCobranca);

// The discount label of the alternative line of business: the undiscounted
// value less the rent (the undiscounted value alone when the rent is 0).
QString DescontoOutrosRamos(Currency original, Currency aluguel);
// Property types whose contracts record a purpose.
bool TipoComFinalidade(const QString &tipo);

// The rent's bonus and fee as the record holds them; which one the user has
// just typed decides what follows from it. A zero divisor keeps the rate as
// it was.
struct TaxasLocacao
{
    Currency aluguel;
    Currency desconto;       // bonus %
    Currency descontoValor;  // bonus amount
    Currency taxa;           // fee %
    Currency taxaValor;      // fee amount, on the rent less the bonus
};
enum class TaxaDigitada { DescontoPercentual, DescontoValor, TaxaPercentual, TaxaValor };
TaxasLocacao RecalcularTaxas(TaxasLocacao t, TaxaDigitada digitada);

// A day of the month a contract can use: 1 to 28 (none when the text is not).
std::optional<int> DiaDoContrato(const QString &texto);
