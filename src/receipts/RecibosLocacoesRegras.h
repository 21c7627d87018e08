#pragma once

#include <QDate>
#include <QSize>
#include <QString>

// Rules of the receipts form that need no window and no database.

// Which month of its contract a receipt is: "P: 03 de 011 | Em 2024". The
// reference month's year reads 19YY when YYMM is above 4999. A month outside
// the contract is instalment 1; `diaBase` 1 adds a month to the count. A
// contract without dates, or ending before it starts, gives an empty text.
QString TextoParcela(const QDate &inicio, const QDate &fim, int diaBase, const QString &mesRef);
// The short form the form's label shows: "03/11 ".
QString ParcelaCurta(const QString &texto);

// The receipts count label: "###,###" then " recibo" below 2, " recibos"
// otherwise (0 prints no digit).
QString TextoQuantidadeRecibos(int quantidade);

// The form's large layout needs a screen wider than 1280 and higher than
// 1024; every other screen (1366×768 too) takes the narrow one.
bool TelaPequena(const QSize &tela);
