#pragma once

#include "platform/core/Currency.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

class TFrm_RecibosLocacoes;

// The deposits that pay the owners of a run: payouts whose data lie in the
// contract make one line per receipt; the others are summed per owner and
// split over the owner's payout programme in force on the 1st of the run's
// month (the one split routine, Ratear). Nothing is written.

struct ReciboDeposito
{
    bool bloqueado = false;
    bool pagamentoNaLocacao = false;  // LO_PAGAMENTOCLILOC "L"
    QVariant proprietario;            // RL_LOCATARIO
    QString nomeProprietario;
    int diaPagamento = 0;             // CL_DIAPGTO
    Currency valor;                   // RL_VALORPAGO
    QVariant banco;                   // BN_CODIGO
    QString nomeBanco;
    QString agencia;
    QString conta;
    QString tipoConta;                // "C/Corrente", "C/Poupança"
    QString titular;
    QVariant locacao;
    QVariant imovel;
};

struct LinhaDeposito
{
    QVariant codBanco;
    QString nomeBanco;  // empty: paid by cheque ("Carteira")
    QVariant codigoProprietario;
    QString nomeProprietario;
    QString agencia;
    QString conta;
    QString tipo;
    QString titular;
    QDate vencimento;
    std::optional<Currency> valor;  // none: the split could not give it
    QString tipoConta;
    QVariant locacao;
    QVariant imovel;
    int agrupar = 0;
};

struct RelacaoDeposito
{
    QList<LinhaDeposito> linhas;
    // Owners whose split left a line without amount.
    QStringList avisos;
};

// The deposit day: `dia` (or the default when not above 0) of the month
// after `mesExecucao` ("MM/YY"); a day the month lacks gives its last day.
QDate DiaDeposito(int dia, int diaPadrao, const QString &mesExecucao);

// How far the build is: a message (empty: keep the last), the position and the maximum.
using ProgressoDepositos = std::function<void(const QString &mensagem, int posicao, int maximo)>;

// `recibos` in the order of their owners.
RelacaoDeposito MontarDepositos(const QSqlDatabase &db, const QList<ReciboDeposito> &recibos, const QString &mesExecucao,
                                int diaPadrao, const ProgressoDepositos &progresso = {});

// The receipts form's owner receipts, ordered by owner as the list does it.
QList<ReciboDeposito> RecibosParaDeposito(TFrm_RecibosLocacoes &form);

// The default order of the lines: bank name, owner, agency, account, group.
void OrdenarDepositos(QList<LinhaDeposito> &linhas, const QString &ordem);
