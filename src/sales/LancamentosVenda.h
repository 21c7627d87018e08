#pragma once

#include "common/data/LinhasVenda.h"
#include "platform/core/Currency.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <optional>

// The sale ledger (VENDALANCAMENTOS) without a window: a new entry saved with
// its money line and the agency's credit, and the choice of where it goes.

inline const QString MensagemCreditoSemValor =
    QStringLiteral("Desculpe, você deve informar o valor a ser lançado como crédito para a imobiliária!");
inline const QString MensagemValorNaoPositivo = QStringLiteral("Informe um valor maior que zero.");
inline const QString MensagemFalhaCredito = QStringLiteral("Não foi possível efetuar o lançamento de crédito para a imobiliária!");

// The ledger's next key (largest + 1), read in the caller's transaction.
int ChaveLancamentoVenda(const QSqlDatabase &db);

// A new entry as typed on the ledger screen.
struct LancamentoVenda
{
    int venda = 0;
    QDate data;
    std::optional<int> corretor;
    QString historico;
    QString forma;
    Currency valor;
    QString debCred = QStringLiteral("C");  // "C" received, "D" paid
    QString pagador;                        // "C" buyer, "V" seller; none when paid
    QString tipo = QStringLiteral("C");     // "C" commission, "O" other
    QString lancamentoTipo = QStringLiteral("M");  // "M" realised, "P" forecast
    QDate previsao;
    QString descricaoLancamento;
    bool comissaoImobiliaria = false;
    Currency valorImobiliaria;

    bool previsto() const { return lancamentoTipo == QStringLiteral("P"); }
};

// The agency-share check of a new entry: a paid entry carries no share; a
// received one with the share ticked must give its value. Throws RecusaVenda
// (MensagemCreditoSemValor).
void ValidarCreditoImobiliaria(LancamentoVenda &l);

// What a save stored: the entry's key (none when only the agency credit was
// kept) and the agency credit's (none without one).
struct LancamentoGravado
{
    std::optional<int> entrada;
    std::optional<int> credito;
};

// Saves a new entry in one transaction: its line (a realised entry to a
// book), its row, and for a received entry with an agency share the credit's
// line and row ("I"), the two rows naming each other. Both keys are the
// table's largest plus one, drawn inside the save (again when another
// workstation took one meanwhile). An entry of value zero with a share keeps
// only the credit; any other entry not above zero, realised or a forecast, is
// refused (MensagemValorNaoPositivo). A refusal (the share check, the ledger, the database)
// writes nothing and throws RecusaVenda with the user's message.
LancamentoGravado GravarLancamentoVenda(const QSqlDatabase &db, LancamentoVenda l, const DestinoLinhaVenda &destino);

// ---- the posting dialog's choice ----

enum class Movimentar { Nao, Caixa, Conta };

// Where the user chose to post: the agency (cash book) or account (bank) of
// the chosen item, none for "NÃO INFORMADA"; `item` is its text as listed.
struct EscolhaMovimento
{
    Movimentar movimentar = Movimentar::Nao;
    std::optional<int> codigo;
    QString item;

    // "N", "C" or "B", with the chosen code.
    DestinoLinhaVenda destino() const;
};

// "SEM LANÇAMENTO EFETUADO", "LANÇADO NO CAIXA …", "LANÇADO NA CONTA
// BANCÁRIA …", then the credit or debit and the signed amount.
QString DescricaoMovimentacao(const EscolhaMovimento &e, Currency valor);
// The refusal of "AVANÇAR AGORA" for that choice; empty when it may go on.
QString RecusaAvancar(const EscolhaMovimento &e);
// "  -  " between code and name, as listed.
QString ItemAgencia(int codigo, const QString &nome);
QString ItemConta(int codigo, const QString &banco, const QString &agencia, const QString &digito);
