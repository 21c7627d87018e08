#pragma once

#include "collection/AcoesTitulos.h"
#include "ledger/Livro.h"
#include "platform/core/Currency.h"

#include <QDate>
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// Settlement of a collection title paid at the bank, through the provider or
// by hand: the rent receipt of a rent title, the instalment of a receivable
// title, and the posting of the money. Nothing here has a window: every
// routine works on the caller's connection, inside the caller's open
// transaction (one per title), and writes whole or not at all (a savepoint of
// that transaction); titles are read from the database by account and
// our-number. The caller changes the title itself, queues the site removal
// and shows the messages.

// Why a routine wrote nothing.
enum class RecusaQuitacao {
    Nenhuma,
    Dados,         // unknown title, a document number of neither form, an instalment not open
    JaQuitado,     // the title or its month is settled already: said, and a run goes on
    OutraEstacao,  // another workstation holds the rental past the wait limit
    Banco,         // the database refused a row: the title rolled back, a run stops here
};

struct ResultadoQuitacaoTitulo
{
    int recibo = 0;           // the receipt written; 0 when none
    QStringList criticas;     // critic blocks, line by line, for the criticism window
    RecusaQuitacao recusa = RecusaQuitacao::Nenhuma;
    QString mensagem;         // the refusal's text for the user
    QString tituloMensagem;   // the caption of that message

    bool quitado() const { return recusa == RecusaQuitacao::Nenhuma; }
};

// The columns a write-off changes on a title, as they were before it: kept
// with the receipt so that its reversal puts them back.
struct EstadoTitulo
{
    QVariant situacao, enviadoSite, baixaManual, dataPagamento, valorPago;
};
// The title's current state; none when the title does not exist.
std::optional<EstadoTitulo> LerEstadoTitulo(const QSqlDatabase &db, const ChaveTitulo &titulo);

// A title's row as the routines below take it, read once in the title's
// transaction together with its items: a caller that then changes the title
// applies the same columns here (Alterar), and hands the row down so that
// none of them reads the title or its items again.
class TituloLido
{
public:
    // None when the our-number is none or the title does not exist.
    // `outras`: further select expressions over the title's row (its table
    // named REMESSA), each with its alias, kept among the columns.
    static std::optional<TituloLido> Ler(const QSqlDatabase &db, const ChaveTitulo &titulo, const QString &outras = {});

    // The title's items by RI_ITEM, as the read found them: the columns a
    // settlement checks (RI_ITEM, RI_NOSSONUMERO, RI_LOCACAO, RI_TIPO,
    // RI_DESCRICAO, RI_VALOR, RI_MESREF, RI_LANCPRG, RI_CODLANC) with the
    // value of the pending entry the item carries (LL_VALOR: 0 for an entry
    // without one, null when that entry is gone or the item carries none)
    // and the tenant receipt that settled the item's month already
    // (RECIBO_DO_ALUGUEL for a rent item, RECIBO_DA_PARCELA for a scheduled
    // instalment's: -1 for none, null when the item names no month).
    // None once a caller wrote items of the title (EsquecerItens): then they
    // are read again.
    const std::optional<QList<QVariantMap>> &itens() const { return m_itens; }
    void EsquecerItens() { m_itens.reset(); }

    QVariant valor(const QString &coluna) const { return m_colunas.value(coluna); }
    QString texto(const QString &coluna) const { return m_colunas.value(coluna).toString().trimmed(); }
    const QVariantMap &colunas() const { return m_colunas; }
    EstadoTitulo estado() const;
    // The description of the title's first item (by RI_ITEM); empty without items.
    QString primeiraDescricao() const { return m_primeiraDescricao; }
    // The receipt the title is recorded with (RECIBLOCTITULOS) as the read
    // saw it; none when it had none.
    std::optional<int> recibo() const { return m_recibo; }
    // The values the caller has just written to the title's row.
    void Alterar(const QVariantMap &colunas);

private:
    QVariantMap m_colunas;
    std::optional<QList<QVariantMap>> m_itens;
    QString m_primeiraDescricao;
    std::optional<int> m_recibo;
};

// The settings of the collection accounts as a run of settlements reads
// them: each account's once, on its first title. One per run: a setting
// changed between runs is read again.
class ContasQuitacao
{
public:
    // The account's bank text (CF_/CC_COBRANCACODIGOBANCO).
    QString banco(const QSqlDatabase &db, int conta);
    // The bank account linked to the account (CF_/CC_CONTABANCARIA), else the
    // book's default account; 0 when neither is.
    int contaBancaria(const QSqlDatabase &db, int conta);

private:
    struct Conta
    {
        QString banco;
        int contaBancaria = 0;
    };
    const Conta &ler(const QSqlDatabase &db, int conta);
    QHash<int, Conta> m_contas;
};

// What a caller already read and hands to the routines below; each reads
// for itself what it is not given.
struct LidosQuitacao
{
    const TituloLido *titulo = nullptr;
    ContasQuitacao *contas = nullptr;
    // The caller undoes its whole transaction on any refusal: the receipt
    // then needs no savepoint of its own inside it.
    bool desfeitoPeloChamador = false;
};

// The rent receipt of a "LOCACAO" title: rental and month from its document
// number, the rental's tenant, the title's items of that rental as lines (each
// rent item and scheduled instalment checked against its own month), the
// pending entries the items carried removed, and the title recorded with the
// receipt (`antes`, or the title's state when none is given). A month settled
// already writes no receipt.
ResultadoQuitacaoTitulo QuitarReciboDoTitulo(const QSqlDatabase &db, const ChaveTitulo &titulo,
                                             const std::optional<EstadoTitulo> &antes = std::nullopt, const LidosQuitacao &lidos = {});

// Marks instalment `parcela` of receivable `conta` paid on `data` with
// `valor`; only an open instalment is taken. The receivable becomes
// "FINALIZADA" when none is left open.
ResultadoQuitacaoTitulo QuitarParcelaDoTitulo(const QSqlDatabase &db, int conta, int parcela, const QDate &data, const Currency &valor,
                                              const QString &observacao = QStringLiteral("PAGO VIA BOLETO..."));

// The instalment a receivable title collects: the number before the two
// blanks of its RM_CODCONTARECEBER, else the " Parc: n" of its first item's
// description, else that description's last two characters; none when none
// of them is a number.
std::optional<int> ParcelaDoTitulo(const QSqlDatabase &db, const ChaveTitulo &titulo, const TituloLido *lido = nullptr);

// The posting of a settled title's money (its payment date and paid value
// as stored), in the cash book or in the bank account of the title's
// collection account (its CC_/CF_CONTABANCARIA, else the default bank
// account). Rent titles: "Loc <rental>-<month>", "Rec Aluguél <payer>";
// others: "Cont <receivable> - P <instalment>", "Rec Conta <payer>". Origin
// "L" with the receipt's number when one was written. Gives the line's code;
// throws Razao::LancamentoRecusado or ErroBanco.
struct LancamentoTitulo
{
    Razao::Livro livro = Razao::Livro::Caixa;
    std::optional<int> recibo;
    std::optional<int> parcela;
    // A caller's own text, value and origin kind in place of the above
    // (a return's partial settlement, its payer's name).
    QString documento, historico;
    std::optional<Currency> valor;
    QString origem = QStringLiteral("L");
};
int LancarTituloQuitado(const QSqlDatabase &db, const ChaveTitulo &titulo, const LancamentoTitulo &opcoes, const LidosQuitacao &lidos = {});

// The condition on a table's account and our-number columns that the
// title indexes are computed by (account in 10, our-number key in 20), with
// its value bound as :PCHAVETITULO (ValorChaveTitulo); refused
// (std::invalid_argument) when the our-number is none.
QString CondicaoChaveTitulo(const QString &colunaConta, const QString &colunaNossoNumero);
QString ValorChaveTitulo(const ChaveTitulo &titulo);

// A critic block's detail line: the label right-aligned in 57 characters
// with its colon and blank, then the value.
QString LinhaCritica(const QString &rotulo, const QString &valor);
