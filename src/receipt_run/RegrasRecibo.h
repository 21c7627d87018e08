#pragma once

#include "platform/core/Currency.h"

#include <QDate>
#include <QString>
#include <QVariant>

// The contract columns the reason texts, the bonus rule and the linked
// account read, taken from the run's contract list row.
struct ContratoMotivo
{
    int codigo = 0;
    QString nomeProprietario;  // CL_NOME_1
    QString garantiaPeriodo;
    QString inicioCobranca;
    QDate inicioLocacao;
    QDate fimLocacao;
    QString bloqueioLocMes;
    QString bloqueioPropMes;
    QString imovel;
};

// The line a reason adds to the run's reasons ("RECIBO_QUITADO_LOC", …);
// empty for an unknown reason (or a blank personalised message).
QString TextoMotivo(const QString &motivo, const QString &mesRef, const QString &nome, const ContratoMotivo &c);

// Whether a description line of `valor` is added under its item: only with
// itemised receipts, and never for an amount within ±0,50 or a bonus left
// empty (the text "-").
bool DescricaoEntra(const QString &valor, bool discriminar);

// The bonus (discount for paying on time) of a contract.
struct RegraBonus
{
    QString mesInicio;  // LO_BONIFICACAO_MESINICIO
    QVariant periodo;   // LO_BONIFICACAO_PERIODO
    QVariant carencia;  // LO_BONIFICACAO_CARENCIA
    QVariant diaPagamento;  // LO_DIAPGTOLOC
    bool antecipado = false;  // LO_COBRAALUGUELANTECIPADO "S"
};
// Whether the bonus applies to month `mesRef` for a payment on `pagamento`
// of an item due `vencimento`. `tirarBonus` is CF_RECLOCTIRARBONUS,
// `locatario` tells tenant receipts from owner ones. Throws
// std::invalid_argument when a due day does not exist in its month.
bool BonificacaoValida(const RegraBonus &b, const QString &mesRef, const QDate &vencimento, const QDate &pagamento,
                       const QString &tirarBonus, const QString &vencFeriado, bool locatario);

// The bank account linked to a contract's receipt: for bank collection the
// agency's account ("P") or the secondary collection account's bank
// account, else (or when that is empty) the default collection account.
QVariant ContaBancariaVinculada(bool cobrancaBancaria, const QString &contaPadrao, const QVariant &contaConfiguracao,
                                const QVariant &contaDaSecundaria, const QVariant &contaCobrancaPadrao);
