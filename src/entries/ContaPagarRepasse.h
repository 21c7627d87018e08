#pragma once

#include "platform/core/Currency.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

// A payable (CONTASPAGAR with its CONTASPAGARPARC instalments) made for the
// supplier of the entries a registry has just saved marked -1, and those
// entries linked to it; or, when the user gives up, those entries back to the
// agency link. Only the entries of that save are touched, never marks another
// workstation left.
namespace ContaPagarRepasse {

enum class Origem { Locatario, Proprietario, Programado };

struct Dados
{
    Origem origem = Origem::Locatario;
    bool ladoLocatario = true;   // a schedule's side (for Programado)
    int fornecedor = 0;
    QString nomeFornecedor;
    QString descricao;           // the payable keeps its first 30 characters
    QVariant locacao;            // chooses the proposed account; may be empty
    Currency totalCredito;
    QList<int> lancamentos;      // codes of the entries the save marked
};

struct Parcela
{
    int numero = 0;
    QDate vencimento;
    Currency valor;
};

// One line of "Previsão para pagamento:".
struct Conta
{
    QString texto;
    QVariant codigo;             // CONFIGURACOES_COBRANCA.CC_CODIGO; empty for the cash and "CONTA BANCÁRIA"
    bool caixa = false;          // "CAIXA DA IMOBILIÁRIA"
};

// The instalments of a credit: the total split halves-to-even, the last
// taking the rest, due every 30 days from the first due date.
QList<Parcela> ParcelasDoCredito(Currency total, int quantidade, const QDate &primeiroVencimento);

// The cost centre the payables of an origin go to.
QString CentroDeCusto(Origem origem, bool ladoLocatario);

// The account list and the index of the account proposed for the rental.
QList<Conta> Contas(const QSqlDatabase &db, const QVariant &locacao, int &proposta);

// Writes the payable in one transaction (payment method and cost centre
// found or created, header, instalments, links) and returns its code. An
// empty instalment list is refused before anything is written
// (std::invalid_argument); a database refusal throws ErroBanco with nothing
// written.
int Confirmar(const QSqlDatabase &db, const Dados &dados, const QList<Parcela> &parcelas, const Conta &conta);

// The marked entries of the save back to the agency: no payable, no supplier.
void Cancelar(const QSqlDatabase &db, const Dados &dados);

} // namespace ContaPagarRepasse
