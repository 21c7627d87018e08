#pragma once

#include "platform/core/Currency.h"

#include <QDate>
#include <QString>

// Checks before a Pix charge or a boleto is asked of the payment provider:
// the amount, the due date and the payer's address and identity. The first
// failed check is shown ("ATENÇÃO", error icon) and the caller's operation
// ends with the silent abort.
void ValidarDadosCobranca(const QString &Endereco, const QString &Bairro, const QString &Cidade, Currency Valor,
                          const QDate &Vencimento, const QString &Cep, const QString &Nome, const QString &CpfCnpj);

// The digits of `Texto`, in order; with `PermitirSinal`, also a "-" that
// stands first.
void SomenteDigitos(const QString &Texto, bool PermitirSinal, QString &Resultado);
QString SomenteDigitos(const QString &Texto, bool PermitirSinal = false);
