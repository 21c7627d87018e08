#pragma once

#include "platform/core/Currency.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The amounts of an early termination: the rent of the last month's days, the
// termination fine, the totals of the agreement and its tenant and owner
// parcels. Every amount is rounded once to cents, halves away from zero.
namespace CalculoRescisao {

// What the termination reads of the contract.
struct Contrato
{
    int codigo = 0;
    QDate inicioContrato;
    QDate fimLocacao;
    int diaBase = 0;
    Currency valor;
    bool cobraMulta = false;
    std::optional<Currency> valorMulta;
    std::optional<int> mesesMinimo;
    std::optional<int> mesesContrato;
};

// Rent × days / 30 for the days of the termination month; 0 with a critique
// when the contract was not ended.
Currency AluguelProporcional(const Contrato &c, QStringList &criticas);

// Months from the start's month to the termination's, stepping while the
// start's day in the stepped month is before the termination (a day missing
// in a month is that month's last day).
int MesesDecorridos(const QDate &inicio, const QDate &fim);

// The fine with its critiques: none unless charged; with a minimum still to
// be served fine × (term − elapsed) / term, once served one rent; without a
// minimum the same by the term, or fine × elapsed / 30 with no term. Never
// negative.
Currency MultaRescisoria(const Contrato &c, QStringList &criticas);

// The totals of the agreement; a parcel count below 1 counts as 1.
struct Valores
{
    Currency totalLocatario;
    Currency parcelaLocatario;
    Currency totalProprietario;
    Currency parcelaProprietario;
};
Valores CalcularValores(Currency proporcional, Currency multa, int parcelasLocatario, Currency taxa, int parcelasProprietario);

// Equal parcels of a total; the last one takes the remaining cents.
QList<Currency> DividirEmParcelas(Currency total, int parcelas);

// "descrição, P.n/N" when there is more than one parcel; the default
// description for an empty one.
QString DescricaoParcela(const QString &descricao, int n, int parcelas);
// Characters a description may have so that ", P.N/N" still fits the column.
int TamanhoDescricao(int tamanhoColuna);

struct Parcela
{
    QString descricao;
    QString mesRef;
    QDate vencimento;
    Currency valor;
    int coproprietario = 0; // client code of a co-owner's share; 0 on the main row
};

// The tenant's parcels from the first reference month, each due on the due day
// of the month after its reference month.
QList<Parcela> ParcelasLocatario(const QString &descricao, int parcelas, Currency total, const QString &primeiraReferencia,
                                 int diaVencimento);

struct Coproprietario
{
    int cliente = 0;
    Currency percentual;
};

// The owner's parcels: due the month after the reference month, or the month
// after that when the owner's day is before the tenant's. With co-owners
// summing 1 % or more, each gets its percentage of the parcel and the main
// owner's row the rest.
QList<Parcela> ParcelasProprietario(const QString &descricao, int parcelas, Currency total, const QString &primeiraReferencia,
                                    int diaProprietario, int diaLocatario, const QList<Coproprietario> &coproprietarios);

} // namespace CalculoRescisao
