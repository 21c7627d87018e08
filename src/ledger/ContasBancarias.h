#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <optional>

// The accounts of the bank-account book: the rows of CONFIGURACOES_COBRANCA
// that are not collection accounts (CondicaoContaBancaria). Bank lines name
// only these; the ledger refuses any other.
namespace Razao {

struct ContaBancaria
{
    int codigo = 0;
    // Bank, branch and its digit, account and its digit, holder.
    QString rotulo;
    // The account's agency (CC_AGENCIA); null when it has none.
    QVariant agencia;

    // The account in a drop-down list: code, two blanks, label. Lists keep
    // the code as the item's data, never read back from this text.
    QString entrada() const;
};

QString RotuloConta(const QString &banco, const QString &agencia, const QString &digitoAgencia, const QString &numero,
                    const QString &digitoConta, const QString &razao);

// Every account of the book, by code.
QList<ContaBancaria> ContasBancarias(const QSqlDatabase &db);
// The account of the book with that code; none when there is no such
// account or it is a collection account.
std::optional<ContaBancaria> ContaBancariaDe(const QSqlDatabase &db, int codigo);
// Any account of CONFIGURACOES_COBRANCA by its code alone, collection
// accounts too (the bank balance look-up reads a typed code so).
std::optional<ContaBancaria> ContaDoCodigo(const QSqlDatabase &db, int codigo);
// The account marked default (CC_CONTAPADRAO = 'S') among the book's
// accounts, of agency `agencia` when one is given, the lowest code when
// several are; none when none is.
std::optional<ContaBancaria> ContaBancariaPadrao(const QSqlDatabase &db, std::optional<int> agencia = std::nullopt);

} // namespace Razao
