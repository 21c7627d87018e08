#pragma once

#include "platform/core/Currency.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>

// The late fine and interest rules of one contract: its own when
// LO_MULTAAPLICA is "P", else the agency's.
struct RegrasMulta
{
    QString forma = QStringLiteral("1");  // "1" a percentage once, "2" a percentage per day
    QString percentual;                   // form "1"
    int diasMulta = 0;                    // form "1": days late before the fine applies
    QString percentualDia;                // form "2"
    QString limiteAoDia = QStringLiteral("S");
    int limiteDias = 0;
    QString jurosMora;                    // interest per period
    int diasPeriodo = 0;
    bool carencia = false;
    int diasCarencia = 0;
};

// `valor(coluna sem prefixo)` reads "MULTAFORMA", "MULTAPERC", … of the
// contract (LO_…) or of the settings (CF_…), whichever applies.
RegrasMulta LerRegrasMulta(const std::function<QVariant(const char *)> &valor);

struct ResultadoMulta
{
    Currency valorPago;  // the amount with fine and interest, four decimals
    Currency multa;
    Currency juros;
};

// What the item pays on `pagamento`: fine and interest each added once,
// nothing for an amount not above 0, for an entry ("L") when fines on
// entries are off (`multaLancamentos` "N"), or when paid by the due date
// (moved off a non-working day by `vencFeriado`: "A" back, "P" forward).
ResultadoMulta CalcularMultaJuros(const QString &tipo, const QDate &vencimento, Currency valorPago,
                                  const RegrasMulta &regras, const QDate &pagamento,
                                  const QString &multaLancamentos, const QString &vencFeriado);
