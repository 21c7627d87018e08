#pragma once

#include "finance/movements/Movimento.h"
#include "finance/movements/PrevisaoSaldo.h"
#include "ledger/ContasBancarias.h"
#include "receipt_run/GeracaoProprietario.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <functional>
#include <stdexcept>

// The movements centre's engine: for a period, every expected money
// movement of the agency into one list, by steps in a fixed order, each
// run by the generators registered for it. It reads one snapshot of the
// database and writes nothing.

enum class PassoCentral { ContasPagar, ContasReceber, Imoveis, Locacoes };

struct ProgressoCentral
{
    int passo = 0;  // 1-based, of `passos`
    int passos = 0;
    QString legenda;  // the step's caption ("Gerando Contas a Pagar...")
    int linha = 0;    // the generator's position, 1-based, of `total`
    int total = 0;
    QString texto;    // the generator's caption
};
// False asks the run to stop; it then hands over nothing.
using ProgressoCentralFn = std::function<bool(const ProgressoCentral &)>;

// What the generators read: the period, the settings and the rentals with
// the receipt run's own data of them, read once.
struct ContextoCentral
{
    // The snapshot the generators read in.
    QSqlDatabase db;
    QDate de;
    QDate ate;
    int meses = 0;  // the reference months of the period
    ConfiguracaoRecibos cfg;
    QList<ContratoRecibo> locacoes;
    DadosExecucao locatario;
    DadosProprietario proprietario;
    // "contrato/MM/YY" → the accounts (RM_CONTA) of that month's open rent titles.
    QHash<QString, QList<int>> titulosAbertos;
    // The default bank account (1 when there is no bank account).
    int contaPadrao = 1;
    // The bank accounts of the bank-account book, by code.
    QList<Razao::ContaBancaria> contasBancarias;
};

// A generator appends rows; `progresso(i, n, texto)` false stops it.
using GeradorCentral =
    std::function<void(const ContextoCentral &, QList<Movimento> &, const std::function<bool(int, int, const QString &)> &)>;

// Adds a generator to a step, run after those of lower `ordem`.
void RegistrarGerador(PassoCentral passo, int ordem, const GeradorCentral &gerador);
// Whether a step has any generator (a box without one stays disabled).
bool PassoRegistrado(PassoCentral passo);

struct PedidoCentral
{
    QDate de;
    QDate ate;
    bool previsao = true;  // the forecast view (four steps), else the synthesis (two)
    QSet<PassoCentral> marcados;
    ProgressoCentralFn progresso;
};

struct ResultadoCentral
{
    QList<Movimento> movimentos;
    // The forecast view's opening balances, on the period's first day.
    QList<SaldoInicial> saldosIniciais;
    bool cancelado = false;
};

// The user lacks US_FINANCEIRO_PREVISAO.
class ErroSemPermissaoCentral : public std::runtime_error
{
public:
    explicit ErroSemPermissaoCentral(const QString &usuario);
    QString mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};
// The refusal text for `usuario`.
QString MensagemSemPermissaoCentral(const QString &usuario);
bool PodeUsarCentral();

// Throws ErroSemPermissaoCentral, ErroDataRecibo (a base day the month
// lacks), ErroSemProprietario and the database's errors; the list is then
// not handed over.
ResultadoCentral GerarMovimentos(const QSqlDatabase &db, const PedidoCentral &pedido);

// What GerarMovimentos reads, for a period (also the benchmark's door).
ContextoCentral LerContextoCentral(const QSqlDatabase &db, const QDate &de, const QDate &ate);

// Where a rental's money of month `mes` moves: -1 the cash book, else the
// bank account. A tenant line (`pagar` false) follows the account of the
// month's one open rent title.
int ContaDaLocacao(const ContextoCentral &ctx, const ContratoRecibo &c, const QString &mes, bool pagar);
