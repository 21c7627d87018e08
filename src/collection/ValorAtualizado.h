#pragma once

#include "platform/core/Currency.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

// The late-payment rules of a title: fine form "1" (one percentage after
// `multaDias` days) or "2" (a percentage a day, compounded, at most
// `multaLimite` days when `multaAoDia` is "S"), and interest of `jurosMora` %
// for each whole period of `jurosAteDia` days, compounded.
struct RegrasAtraso
{
    QString multaForma = QStringLiteral("1");
    QString multaAoDia = QStringLiteral("S");
    Currency multaPerc, multaPercDia, jurosMora;
    int multaDias = 0, multaLimite = 0, jurosAteDia = 0;
};

// A title's value brought up to `hoje`: exact factors, rounded once to cents
// at the end. A value of zero or less is returned as it is.
Currency ValorAtualizadoTitulo(Currency valor, const QDate &vencimento, const QDate &hoje, const RegrasAtraso &regras);

// The rules of a title of account `conta` whose document number is
// `numeroDocumento`: its rental's own when that rental's LO_MULTAAPLICA is
// "P", otherwise the account's settings; a text is taken when filled, a
// number when above zero, else the default stays.
RegrasAtraso LerRegrasAtraso(const QSqlDatabase &db, int conta, const QString &numeroDocumento);
