#pragma once

#include "platform/core/Currency.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

class Cadeia;
namespace ds {
class DataSet;
}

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
// Whose rentals the list holds: all, a main owner's, a tenant's or one property's.
enum class FiltroCodigo { Todos, Proprietario, Locatario, Imovel };

// Bound: :PLOCACAO, :PPROPRIETARIO and the period's values. The fee of a rent
// item (its description holds "Aluguel") is the sum of the absolute values of
// the same rental's and owner's items described "Taxa Adm sobre aluguel mes "
// + its reference month (none: no fee); any other item's fee is its value less
// what was passed on.
QString SqlItensDeclaracao(Modelo modelo, Periodo periodo, Ordem ordem);

// The rental list's condition for the chosen code, bound as :PCODIGO; empty
// for Todos.
QString CondicaoLocacoes(FiltroCodigo filtro);

struct PeriodoItens
{
    Periodo periodo = Periodo::DataPagamento;
    int ano = 0;
    QDate inicio;
    QDate fim;
};

// One line of a statement; an empty amount stays empty (and out of the sums).
struct ItemDeclaracao
{
    QString descricao;
    std::optional<Currency> valor;
    std::optional<Currency> taxa;
    QString mesVencimento;
    QDate pagamento;
    std::optional<Currency> valorPago;
};

struct Pessoa
{
    QString nome;
    QString documento;  // "CPF:" or "CNPJ:", by the person's kind
    QString numero;     // masked
};

// One page: a rental row of the list with its items.
struct Declaracao
{
    Pessoa proprietario;
    Pessoa locatario;
    QString endereco;
    QString complemento;
    QString bairro;
    QString cidade;
    QString estado;
    QString cep;
    QDate inicioContrato;
    QList<ItemDeclaracao> itens;
};

// Walks the rental list from its first row; for each one the item query
// (whose text is SqlItensDeclaracao's) is re-opened for the row's rental and
// owner: the row's owner (CL_CODIGO) for the owner's statement, the
// property's main owner (IM_PROPIETARIO) for the tenant's. Rows without
// items give no statement.
QList<Declaracao> ColetarDeclaracoes(ds::DataSet &locacoes, Cadeia &itens, Modelo modelo, const PeriodoItens &periodo);

} // namespace declaracao
