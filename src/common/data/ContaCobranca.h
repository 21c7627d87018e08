#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <functional>

// The collection accounts: the settings row CONFIGURACOES is the main
// account (0, columns CF_), each row of CONFIGURACOES_COBRANCA a further one
// (its CC_CODIGO, columns CC_ with the same names after the prefix). A rental
// contract takes the main account when LO_CONTAPADRAO is "P", else its
// LO_CONTASECUNDARIA_CODIGO.
//
// One object keeps the account last loaded: the load for a contract and the
// load by account code (the collection and return screens) are the same
// loader, so what the next read sees is always the account last asked for.
class ContaCobranca
{
public:
    static constexpr int Principal = 0;
    static constexpr int Nenhuma = -1;

    explicit ContaCobranca(std::function<QSqlDatabase()> conexao);

    // The account of a contract. An unknown contract, or one that names a
    // further account without its code, is refused with a message.
    int ContaDaLocacao(const QString &Locacao) const;

    // Loads the contract's account; true when its row was read anew (a
    // contract of the account already loaded keeps it).
    bool CarregarConfiguracaoCobranca(const QString &Locacao);
    // Loads an account by its code (Principal for the main one); an unknown
    // further account is refused with a message and the loaded one stays.
    bool CarregarConta(int conta);
    int Conta() const { return m_conta; }

    // A setting of the loaded account by its name after the prefix
    // ("COBRANCACODIGOBANCO"), read afresh: text as stored, numbers as the
    // database gives them, an empty numeric column 0, an empty text "".
    // Nothing loaded: an invalid value.
    QVariant ValorConfiguracaoCobranca(const QString &Campo) const;

    // Stores a counter (COBRANCANUMREG or COBRANCANUMARQ) of the contract's
    // account, or, with no contract, of the account of the bank title whose
    // our-number is `Valor`.
    void GravarConfiguracaoCobranca(const QString &Locacao, const QString &Campo, const QString &Valor) const;
    // Advances a counter of an account by one and returns the new number, in
    // the caller's transaction (see AvancarContador).
    qint64 AvancarContadorCobranca(int conta, const QString &Campo) const;

private:
    std::function<QSqlDatabase()> m_conexao;
    int m_conta = Nenhuma;
};
