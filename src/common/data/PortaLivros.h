#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

#include <functional>

// The cash book (CAIXA) and the bank-account book (CONTACORRENTE) as the
// data module reaches them. Both are written only through the ledger library,
// which sits above this one and fills this door when the program or a test
// module starts (Razao::Instalar); the module's book chains and its sale ledger
// go through it, so they follow the ledger's rules. A line is given by its
// columns (CX_… or CC_… names). Used before it is filled, it throws
// std::logic_error.
// The accounts a bank line may name: those of CONFIGURACOES_COBRANCA that are
// not collection accounts (a null flag is not listed either).
inline constexpr const char *CondicaoContaBancaria = "CC_GERARCOBRANCA <> 'S'";

struct PortaLivros
{
    // The day's next sequence of the book `tabela`.
    std::function<int(const QSqlDatabase &, const QString &tabela, const QDate &data)> sequenciaDoDia;
    // Refuses, with the user's message, a line the ledger would not post;
    // fills the bank account a bank line leaves empty (the default one).
    std::function<void(const QSqlDatabase &, const QString &tabela, QVariantMap &linha)> verificar;
    // Refuses, with the user's message, a change to a stored line of date
    // `dataGravada`, or of origin kind `origem` that an operation keeps as
    // its own.
    std::function<void(const QDate &dataGravada, const QString &origem)> verificarAlteracao;
    // The same for its removal by hand.
    std::function<void(const QDate &dataGravada, const QString &origem)> verificarExclusao;
    // Posts the line in the caller's open transaction and gives its origin
    // code; a line without CX_CODIGO/CC_CODIGO takes a number of its own.
    std::function<int(const QSqlDatabase &, const QString &tabela, const QVariantMap &linha)> lancar;
    // Removes the book's line of that origin (kind and code together).
    std::function<int(const QSqlDatabase &, const QString &tabela, const QString &origem, int codigo)> excluirDaOrigem;

    static const PortaLivros &Instalada();
    static void Instalar(PortaLivros porta);
};
