#pragma once

#include "common/forms/LancamentoFinanceiro.h"
#include "finance/receivables/LadoConta.h"
#include "platform/core/Currency.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <chrono>
#include <exception>
#include <functional>
#include <optional>
#include <variant>

// Settling instalments of either side: the figures as pure functions, then
// the writes, one transaction per instalment. Each instalment's posting is
// asked before its transaction begins (the posting dialog as a chooser) and
// its line is posted through the ledger inside that transaction, so the
// instalment and its line are stored together or not at all.

// Open value + surcharge − discount.
Currency ValorAtualizado(Currency original, Currency acrescimo, Currency desconto);

// "Atrasado 3 dia(s)" when the settlement date is after the due date, else
// "Adiantado n dia(s)"; empty when either date is missing.
QString RotuloDiasQuitacao(const QDate &quitacao, const QDate &vencimento);

// A partial settlement of Q out of the updated value U = O + A − D: the
// adjustment share (A − D) × Q / U rounded once, the principal Q − share and
// the rest O − principal, so that principal + rest = O exactly.
struct FigurasParciais
{
    Currency ajuste;
    Currency principal;
    Currency resto;
    Currency ajusteRestante;  // (A − D) − share
    Currency atualRestante;   // U − Q
};
FigurasParciais CalcularQuitacaoParcial(Currency original, Currency acrescimo, Currency desconto, Currency aQuitar);

// A batch: the amount Q with its surcharge S and discount T spread over the
// instalments in list order. The principal still to place starts at
// Q − S + T; a fully settled instalment of value V takes s = S × V / R and
// t = T × V / R (R the principal still to place), rounded once; the last
// one takes what is left of S and T, so the postings add up to Q.
class RateioLote
{
public:
    struct Passo
    {
        bool parcial = false;
        Currency principal;  // V, or what was left of R on a partial step
        Currency acrescimo;
        Currency desconto;
        Currency resto;      // V − R on a partial step
        Currency lancamento() const { return principal + acrescimo - desconto; }
    };

    RateioLote(Currency aQuitar, Currency acrescimo, Currency desconto);
    // The step of an open instalment of value V; none once nothing is left.
    std::optional<Passo> Aplicar(Currency valorParcela);
    bool Encerrado() const { return m_principal <= Currency(); }
    // What was not placed: principal left + surcharge left − discount left.
    Currency NaoAplicado() const { return m_principal + m_acrescimo - m_desconto; }

private:
    Currency m_principal;
    Currency m_acrescimo;
    Currency m_desconto;
};

// What the settlement tab says.
struct PedidoQuitacao
{
    int conta = 0;
    int parcela = 0;
    QDate data;
    Currency acrescimo;
    Currency desconto;
    Currency aQuitar;
    QString observacao;
    QString nomePessoa;  // the client (supplier) name shown, for the history
};

// A batch, walking `parcelas` (account, instalment) in the list's order.
struct PedidoLote
{
    QList<std::pair<int, int>> parcelas;
    QDate data;
    Currency acrescimo;
    Currency desconto;
    Currency aQuitar;
    QString observacao;  // the single tab's, for a partial last step
    QString nomePessoa;
};

struct ResultadoQuitacao
{
    int quitadas = 0;               // instalments written
    QString recusa;                 // why the (next) instalment was not settled
    std::exception_ptr erro;        // a database refusal, rolled back
    Currency naoAplicado;           // a batch: what was left unplaced
    bool parcial = false;           // the single settlement was partial
    bool cancelada = false;         // given up at the posting's choice: that instalment and the rest untouched
};

class QuitacaoParcelas
{
public:
    // Asked for each instalment's line before its transaction begins; none
    // set: no movement.
    using Escolhedor = std::function<EscolhaLancamento(const PedidoLancamento &)>;

    QuitacaoParcelas(const QSqlDatabase &db, const LadoConta &lado, Escolhedor escolher,
                     std::optional<std::chrono::seconds> esperaTrava = std::nullopt);

    // A consult-only user ("C") may not settle.
    bool Permitida() const;
    // Whole when Q reaches the updated value (a larger Q raises the
    // surcharge), partial below it. Refused when the user may not settle,
    // Q is not above 0, the instalment is no longer open or, on receivables,
    // carries a slip.
    ResultadoQuitacao Quitar(const PedidoQuitacao &pedido);
    ResultadoQuitacao QuitarLote(const PedidoLote &pedido);

    static QString MensagemSomenteConsulta();
    static QString MensagemValor();
    static QString MensagemBoleto();
    static QString MensagemQuitada();

private:
    struct Parcela
    {
        Currency valor;
        QDate vencimento;
        std::optional<int> centroCusto;
    };
    // The instalment read with a lock; a refusal text when it cannot be settled.
    std::variant<Parcela, QString> travar(int conta, int parcela);
    // The same in a short transaction of its own, before anything is asked.
    std::variant<Parcela, QString> previa(int conta, int parcela);
    int inserirResto(int conta, const QDate &vencimento, Currency valor);
    void gravar(int conta, int parcela, const QDate &data, std::optional<Currency> valor, Currency acrescimo, Currency desconto,
                const std::optional<QString> &observacao);
    EscolhaLancamento escolher(int conta, int parcela, Currency valor, const QDate &data, const QString &nome, bool parcial,
                               const std::optional<int> &centro, bool loteParcial) const;

    QSqlDatabase m_db;
    const LadoConta &m_lado;
    Escolhedor m_escolher;
    std::chrono::seconds m_espera;
};
