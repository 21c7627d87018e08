#pragma once

#include "common/data/LinhasVenda.h"
#include "sales/ControleComissoes.h"

#include <QSqlDatabase>
#include <QString>

// Paying and reversing the commissions the control generated, one row at a
// time, each in a transaction of its own: the book line through the ledger
// and the sale-ledger row stand or fall together.

// Pays `linha` (its VALORPAGO) to `corretor`: the pending amount read again
// in the transaction (a row paid meanwhile at another workstation is
// refused), the line in the chosen book, the realised commission debit
// (key = largest + 1, drawn again when another workstation took it).
// Gives the new row's key; throws RecusaVenda with the user's message,
// nothing written.
int PagarComissao(const QSqlDatabase &db, const LinhaQuitacao &linha, const CorretorComissao &corretor,
                  const DestinoLinhaVenda &destino, const QString &descricao);

// Takes a payment back: its book line, then its row, in one transaction.
// Throws RecusaVenda, nothing changed.
void EstornarComissao(const QSqlDatabase &db, int lancamento);

// A negative amount pays backwards.
QString RecusaValorComissao(Currency valorPago);
// The question asked before a row paying more than is pending is paid (the
// value may change freely); empty when it pays no more.
QString PerguntaValorAcimaDoPendente(const LinhaQuitacao &linha);

// The receipt's split of what was paid on a sale between the sale commission
// and the team bonus, by the broker's team (E) and own (C) percentages: the
// bonus P × E / (E + C) rounded once, the commission the rest of P; without
// either percentage all of P is sale commission.
struct DivisaoComissao
{
    Currency venda;
    Currency equipe;
};
DivisaoComissao DividirComissao(Currency pago, Percentual equipe, Percentual corretor);
// The split of every row, with the broker's percentages of each sale read
// in one query.
DivisaoComissao DividirComissoes(const QSqlDatabase &db, int corretor, const std::vector<LinhaQuitacao> &linhas);

inline const QString MensagemComissoesQuitadas = QStringLiteral("Comissões quitadas com Sucesso! ");
inline const QString PerguntaImprimirComprovante = QStringLiteral("Deseja imprimir o Comprovante de pagamento?");
