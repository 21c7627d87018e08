#pragma once

#include "receipt_run/GeracaoProprietario.h"

#include <utility>

// The rules of one contract and reference month that the receipt run
// applies, with every input explicit, so that whoever forecasts the run
// (the movements centre, the rent forecast) applies the same ones. A pay
// day the month lacks falls due on its last day; a base day it lacks throws
// ErroDataRecibo.

int DiaBase(const ContratoRecibo &c);
// The billing period of month `m` for a base day other than 1: from that
// day of `m` to the day before it in the next month.
std::pair<QDate, QDate> PeriodoBase(const ContratoRecibo &c, const QString &m);

// The tenant's due date of month `m`: his pay day (the agency's, else 05),
// in `m` when charged in advance, else in the month after; on that month's
// last day when it is shorter.
QDate VencimentoLocatario(const ContratoRecibo &c, const ConfiguracaoRecibos &cfg, const QString &m);
// The owner's due date of month `m`: his pay day (else the agency's, else
// 10) in the tenant's month, a month later when LO_MESVENCPROP is "P"; on
// that month's last day when it is shorter.
QDate VencimentoProprietario(const ContratoRecibo &c, const ConfiguracaoRecibos &cfg, const QString &m);

// Whether the tenant's rent of month `m` is charged: from the first month
// charged to the lease end (with another base day, month by month, while
// his pay day in `m`, chosen and shortened as for his due date, falls
// before the end).
bool MesCobravelLocatario(const ContratoRecibo &c, const ConfiguracaoRecibos &cfg, const QString &m, bool mesAMes);
// The same for the owner's rent.
bool MesCobravelProprietario(const ContratoRecibo &c, const QString &m);

// The discount for paying on time counts for month `m` paid on `pagamento`;
// the tenant's holds up to `vencimento`.
bool BonusNoMes(const ContratoRecibo &c, const ConfiguracaoRecibos &cfg, const QString &m, const QDate &vencimento,
                const QDate &pagamento, bool locatario);

// The rent of month `m` by the adjustments, as each side reads them.
Currency AluguelReajustadoLocatario(const ContratoRecibo &c, const QList<ReajusteContrato> &reajustes, const QString &m,
                                    bool mesAMes, bool &reajustado);
Currency AluguelReajustadoProprietario(const ContratoRecibo &c, const QList<ReajusteContrato> &reajustes,
                                       const QString &m, bool &reajustado);

// The tenant's rent item of month `m` paid on `pagamento`, before fine and
// interest: `valor` the rent, `valorPago` what is charged.
struct AluguelLocatarioDoMes
{
    Currency valor;
    Currency valorPago;
    Currency bonus;
    bool reajustado = false;
    bool proporcional = false;  // adjusted or prorated: the item says so
    QDate vencimento;
};
AluguelLocatarioDoMes CalcularAluguelLocatario(const ContratoRecibo &c, const QList<ReajusteContrato> &reajustes,
                                         const ConfiguracaoRecibos &cfg, const QString &m, const QDate &pagamento,
                                         bool mesAMes);

// The fine of a month the tenant paid that passes on to the owner:
// DRL_MULTA, else what he paid above the rent.
Currency MultaDoLocatario(const AluguelDoLocatario &pago);

// Where a contract's fees come from.
FontesTaxa FontesDoContrato(const ContratoRecibo &c, const DadosProprietario &d, const ConfiguracaoRecibos &cfg);
// Whether `m` is the extra-fee month (CF_MES13, "0" when empty).
bool MesTaxa13(const FontesTaxa &f, const ConfiguracaoRecibos &cfg, const QString &m);

// The owner's rent item of month `m` paid on `pagamento`, with the fine
// `multa` the tenant paid: `valor` the rent shown, `valorPago` the net
// payout after discount, fee and proration.
struct AluguelProprietarioDoMes
{
    Currency valor;
    Currency valorPago;
    Currency taxaAdmValor;
    Currency percTaxaAdm;  // the percentage in use afterwards
    Currency taxaMostrada;
    Currency bonus;
    bool valida = false;
    bool reajustado = false;
    QDate vencimento;
};
AluguelProprietarioDoMes CalcularAluguelProprietario(const ContratoRecibo &c, const FontesTaxa &f,
                                               const QList<ReajusteContrato> &reajustes, const ConfiguracaoRecibos &cfg,
                                               const QString &m, const QDate &pagamento, Currency multa,
                                               Currency percentualContrato, bool mesTaxa13);

// Whether an ended, not terminated lease takes no instalments of month `m`
// (a month after its end's).
bool ProgramadosEncerrados(const ContratoRecibo &c, const QString &m);

// The tenant's instalment of a schedule in month `m`: its amount with the
// sign it takes on the tenant's receipt, prorated at the lease's start and end.
void ParcelaDoLocatario(const ContratoRecibo &c, const ConfiguracaoRecibos &cfg, const ProgramadoDoContrato &l,
                        const ParcelaDeProgramado &parcela, const QString &m, bool mesAMes, ItemRecibo &it);

// An owner entry's amount on the owner's receipt (a debit negative) and
// what it pays after the fee (LP_TAXAADM "S"); `f` null for a property's entry.
struct ValorLancamentoProprietario
{
    Currency valor;
    Currency valorPago;
    QVariant taxa;  // null without a fee
};
ValorLancamentoProprietario ValorDoLancamento(const LancamentoProprietario &l, const FontesTaxa *f,
                                              Currency *percTaxaAdm, bool mesTaxa13);
// Whether an ended, not terminated lease takes no owner entries of month `m`.
bool LancamentosEncerrados(const ContratoRecibo &c, const QString &m);

// The owner's instalment amount of month `m` at the lease's start and end.
void ProporcionalParcelaProprietario(const ContratoRecibo &c, const ProgramadoProprietario &s,
                                     const DadosProprietario &d, const ConfiguracaoRecibos &cfg, const QString &m,
                                     ItemRecibo &it);
// A tenant instalment passed on reaches the owner in the opposite direction.
bool ContraOProprietario(const ProgramadoProprietario &s);

// An owner's share (percentage) of a contract: the main owner has what
// the co-owners leave.
Currency Participacao(const QList<Participante> &participantes, int principal, int cliente);
// `cliente`'s share of an amount split among the owners: the co-owners in
// their order, then the main owner with the remainder, adding up to it.
Currency Parte(Currency valor, const QList<Participante> &participantes, int principal, int cliente);
