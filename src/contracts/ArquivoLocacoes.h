#pragma once

#include <QSqlDatabase>
#include <QString>

// What the archive of contracts writes: a contract back into the registry,
// or deleted for good. Both run in one transaction of their own.
namespace ArquivoLocacoes {

// Why an archived contract cannot go back to the registry.
struct Impedimento
{
    enum class Tipo {
        Nenhum,
        ImovelIndisponivel,  // the property is no longer free ("D")
        OutraLocacao,        // another running contract holds the property
    };
    Tipo tipo = Tipo::Nenhum;
    int locacaoEmVigor = 0;
    explicit operator bool() const { return tipo != Tipo::Nenhum; }
};

Impedimento ImpedimentoRestauracao(const QSqlDatabase &db, int imovel);

// Marks the property rented ("L", only from "D") and the contract not
// archived, together. An impediment found again inside the transaction
// leaves both unchanged.
Impedimento Restaurar(const QSqlDatabase &db, int locacao, int imovel);

// Deletes the contract; its guarantors, groups, secondary tenants and
// shares go with it. Rows of other tables that name it (receipts, entries,
// titles, adjustments…), most of them without a foreign key, refuse the
// deletion: the first such table is returned and nothing is deleted.
QString Excluir(const QSqlDatabase &db, int locacao);

} // namespace ArquivoLocacoes
