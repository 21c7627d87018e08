#pragma once

#include "collection/USelecionaContaBancaria.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Titles of origin "CONTA REC" for the marked instalments of one receivable
// on a bank collection account. Each instalment is one transaction: the
// our-number taken from the chosen account's counter, the title, its one
// item and the instalment's slip mark, or none of them. An instalment that
// already has a slip (read in that transaction) is skipped; a number that
// is already a title of the account (either the one taken or the next) shows
// "Erro (Nosso Número)" and stops the run, as does a database refusal, with
// the earlier titles kept.
//
// On a provider account each instalment's charge is checked (a failed check
// shows why and stops the run) and asked of the provider first; a refused
// charge leaves its instalment as it was and the run goes on. The title
// takes the charge's identifier and columns; one the database refuses stops
// the run, naming the charge to cancel.
struct ResultadoTitulos
{
    QList<int> gerados;  // instalment numbers
    QList<int> ignorados;
    QList<int> recusadas;  // by the provider, with its texts
    QStringList mensagens;
    QList<qint64> numeros;  // the our-numbers (charge identifiers) of `gerados`, in order
    bool interrompido = false;
};

ResultadoTitulos GerarTitulosParcelas(const QSqlDatabase &db, const ContaTitulos &conta, int contaReceber, const QList<int> &parcelas);

// The run of the collection-account dialog: the instalments marked "a" in
// the chain, in its order; each titled one keeps its number (charge
// identifier) in the chain's NOSSONUMERO; the end says what was made.
void GerarTitulosMarcados(QWidget *dono, const QSqlDatabase &db, const ContaTitulos &conta, Cadeia &parcelas);

class CentralEnvioEmail;

// The slips of the stored titles of a receivable's instalments, each in a
// PDF of its own in the user's e-mail folder ("CR - BOLETO" + due year and
// month + "-" + its number), added to the centre's list as one pending mail
// to the client. Bank titles are built by the slip builder from the title
// and its account, and a title without its digitable line and barcode takes
// the slip's; provider titles use their stored PDF. Settled and written-off
// titles are left out. Gives the number of mails added.
int EnviarBoletosParcelas(const QSqlDatabase &db, int contaReceber, const QList<int> &parcelas, CentralEnvioEmail &central);

// "&Email..." of the collection-account dialog: the marked instalments'
// slips into the e-mail centre ("Envio de Boletos por e-mail", kind
// "BOLETOS"), shown modally; said so when none of them has a title.
void EnviarEmailMarcadas(QWidget *dono, const QSqlDatabase &db, Cadeia &parcelas);
