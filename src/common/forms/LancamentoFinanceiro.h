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

namespace LancamentoFinanceiro {

// Shows the dialog modally (`mostrar`), or presses "&Lançar" without showing
// it (a reversal or another silent posting).
using Dialogo = std::function<ResultadoLancamento(QWidget *dono, const PedidoLancamento &pedido, bool mostrar)>;

void Registrar(Dialogo dialogo);
bool Registrado();
// Refused with std::logic_error while no dialog is registered.
ResultadoLancamento Lancar(QWidget *dono, const PedidoLancamento &pedido, bool mostrar = true);

} // namespace LancamentoFinanceiro
