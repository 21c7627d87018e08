#pragma once

#include "platform/core/Currency.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The financial posting dialog ("LANÇAMENTO FINANCEIRO") as the screens below
// the finance library reach it: they hand over what they know and get back
// whether a line was stored. The finance library registers the dialog when
// the program starts.
struct PedidoLancamento
{
    bool contaCorrente = false;  // "Lançar no": "Caixa" or "Conta Corrente"
    QString tipo;                // "ENTRADA" or "SAÍDA"
    Currency valor;
    QDate data;                  // none: today
    QString documento;
    QString historico;
    std::optional<int> centroDeCustos;  // cash lines
    std::optional<int> agencia;         // cash lines; none: the line has no agency
    int conta = 0;               // bank lines; 0: the default account
    QString origem;              // origin kind and code of the line
    int codigoOrigem = 0;
};

struct ResultadoLancamento
{
    bool lancado = false;
    QDate data;           // the stored line's date and day sequence
    int sequencia = 0;
    QString recusa;       // why nothing was stored, when the silent path was refused
};

// The posting chosen before the operation it belongs to begins: the line to
// post inside that operation's own transaction; no movement at all, when the
// user closed the dialog confirming so; or the operation given up.
struct EscolhaLancamento
{
    bool semMovimento = false;
    bool cancelada = false;
    PedidoLancamento pedido;  // as the user left it

    static EscolhaLancamento SemMovimento()
    {
        EscolhaLancamento e;
        e.semMovimento = true;
        return e;
    }
    static EscolhaLancamento Cancelada()
    {
        EscolhaLancamento e;
        e.cancelada = true;
        return e;
    }
};

namespace LancamentoFinanceiro {

// Shows the dialog modally (`mostrar`), or presses "&Lançar" without showing
// it (a reversal or another silent posting).
using Dialogo = std::function<ResultadoLancamento(QWidget *dono, const PedidoLancamento &pedido, bool mostrar)>;

using Escolha = std::function<EscolhaLancamento(QWidget *dono, const PedidoLancamento &pedido)>;
// Registers the dialog and its chooser (Escolher); an empty one removes both.
void Registrar(Dialogo dialogo, Escolha escolha = {});
bool Registrado();
bool EscolhaRegistrada();
// Refused with std::logic_error while no dialog is registered.
ResultadoLancamento Lancar(QWidget *dono, const PedidoLancamento &pedido, bool mostrar = true);

// The same dialog as a chooser: shown modally, it checks the line and gives
// it back unwritten. Refused with std::logic_error while none is registered.
EscolhaLancamento Escolher(QWidget *dono, const PedidoLancamento &pedido);

} // namespace LancamentoFinanceiro
