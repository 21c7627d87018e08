#pragma once

#include "platform/core/Currency.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

// The kind of a collection setting's column.
enum class TipoConfiguracaoCobranca { Texto, Inteiro, Decimal };

// The settings of one collection account as read at one moment: for a run
// over many titles that reads many keys. Counters are never taken from it.
class ConfiguracaoConta
{
public:
    // One read of the account's row (0 the main settings row, else its
    // CC_CODIGO); an unknown account is refused with a message.
    static ConfiguracaoConta Ler(const QSqlDatabase &db, int conta);

    int conta() const { return m_conta; }
    // By key (the column's name after its prefix). An unknown key is refused
    // (std::invalid_argument). A null text reads "", a null number 0.
    QString texto(const QString &chave) const;
    qint64 inteiro(const QString &chave) const;
    Currency decimal(const QString &chave) const;
    // Typed: QString, qint64 or Currency.
    QVariant valor(const QString &chave) const;

private:
    QVariant bruto(const QString &chave, TipoConfiguracaoCobranca tipo) const;
    int m_conta = 0;
    QHash<QString, QVariant> m_colunas;
};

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
    // ("COBRANCACODIGOBANCO"), read afresh (LerConfiguracao). Nothing loaded:
    // an invalid value.
    QVariant ValorConfiguracaoCobranca(const QString &Campo) const;

    // A setting of an account named by the caller, read afresh on every call:
    // text as stored (null ""), an integer or a Currency (null 0). A key that
    // is no collection setting is refused (std::invalid_argument) before
    // anything is read.
    static QVariant LerConfiguracao(const QSqlDatabase &db, int conta, const QString &chave);
    // The column's kind of a key; none for a key that is no collection setting.
    static std::optional<TipoConfiguracaoCobranca> TipoChave(const QString &chave);
    // Every key, for the schema's own check.
    static QStringList Chaves();

    // Stores a counter (COBRANCANUMREG or COBRANCANUMARQ) of the contract's
    // account, or, with no contract, of the account of the bank title whose
    // our-number is `Valor` (refused when titles of two accounts hold it).
    // New code names the account: GravarContadorCobranca.
    void GravarConfiguracaoCobranca(const QString &Locacao, const QString &Campo, const QString &Valor) const;
    static void GravarContadorCobranca(const QSqlDatabase &db, int conta, const QString &Campo, qint64 valor);

    // Takes the number a counter holds and leaves the next one, in one
    // statement of the caller's transaction (a rollback gives it back):
    // COBRANCANUMREG gives the stored next our-number (0 counts as 1), for
    // "085 - AILOS" keeping only the last six digits of the next one;
    // COBRANCANUMARQ gives the stored file number.
    static qint64 TomarContadorCobranca(const QSqlDatabase &db, int conta, const QString &Campo);
    qint64 TomarContadorCobranca(int conta, const QString &Campo) const { return TomarContadorCobranca(m_conexao(), conta, Campo); }
    // Gives a number back: one step down, only while the counter still holds
    // `numero` + 1 (nobody took another since); false when it moved on.
    static bool DevolverContadorCobranca(const QSqlDatabase &db, int conta, const QString &Campo, qint64 numero);
    // Raises a counter to `valor` in one statement of the caller's
    // transaction; a counter already at or above it is kept (never lowered).
    static void ElevarContadorCobranca(const QSqlDatabase &db, int conta, const QString &Campo, qint64 valor);

private:
    std::function<QSqlDatabase()> m_conexao;
    int m_conta = Nenhuma;
};
