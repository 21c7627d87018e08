#pragma once

#include <QColor>
#include <QString>

class TDM;

// The rules the payout tab and the split dialog share, without widgets, over
// the main data module's programme and account chains (cds_cliformapag,
// cds_cliformapagconta).
namespace ProgramacaoPagamento {

// The amount column's title: "%" for a percentage programme, "$" otherwise.
QString TituloValor(const QString &tipo);
// Titles the accounts' amount column by the programme type; true when the
// title changed (the grids over the accounts lay out their columns again).
bool TitularColunaValor(TDM &dm, const QString &tipo);

// Opens the owner's programmes; the accounts follow the current one.
void AbrirProgramacoes(TDM &dm, int cliente);
// Reopens the current programme's accounts, or closes them when there is no
// programme.
void AbrirContas(TDM &dm);

// The total of the current programme's accounts, as the dialog shows it.
struct Total
{
    QString texto;
    QColor cor;
};
// While a programme is inserted, "0,00" or "0%"; otherwise the sum of its
// accounts read from the database ("###,###,##0.00", "%" after a
// percentage): blue for amounts, and for percentages only "100,00%".
Total TotalContas(TDM &dm);

// The closing check over the owner's saved programmes, from the first: the
// message of the first that cannot split a payout, empty when all can.
QString ConferirProgramacoes(TDM &dm, int cliente);

} // namespace ProgramacaoPagamento
