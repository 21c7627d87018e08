#pragma once

#include <QString>

// The items of one rental and owner that the yearly income statements list:
// rent items and owner entries marked for the declaration (the tenant's
// statement leaves out the contract-fee entries), with the agency's fee of
// each, the due month and the receipt's payment date.
namespace declaracao {

enum class Modelo { Proprietario, Locatario };
// "Data de Pagamento" (a period, :PDATAINI to :PDATAFIM) or "Ano de
// Vencimento" (the due year, :PANO).
enum class Periodo { DataPagamento, AnoVencimento };
enum class Ordem { DataVencimento, DataPagamento };

// Bound: :PLOCACAO, :PPROPRIETARIO and the period's values. The fee of a rent
// item (its description holds "Aluguel") is the sum of the absolute values of
// the same rental's and owner's items described "Taxa Adm sobre aluguel mes "
// + its reference month (none: no fee); any other item's fee is its value less
// what was passed on.
QString SqlItensDeclaracao(Modelo modelo, Periodo periodo, Ordem ordem);

} // namespace declaracao
