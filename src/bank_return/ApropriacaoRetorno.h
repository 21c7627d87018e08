#pragma once

#include "boleto/UBoletoTipos.h"
#include "collection/AcoesTitulos.h"
#include "collection/QuitacaoTitulos.h"
#include "platform/core/Currency.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class FilaExclusaoSite;
class TBoletoRemessa;

// Applying what a bank (or the payment provider) reported about collection
// titles: the settlement of a paid title and the run over a return's title
// list. Nothing here has a window; questions and messages go through the
// program's dialog routines, so the same run serves the return screen, the
// provider's path and the tests.

// The values a return gives for one title: document (D), bank fee (F),
// abatement (A), discount (S), late interest (J), IOF (I), other expenses
// (O), other credits (C), received (R) and the payment date (P).
struct ValoresRetorno
{
    Currency documento, despesaCobranca, abatimento, desconto, moraJuros, iof, outrasDespesas, outrosCreditos, recebido;
    QDate pagamento;
};

struct TituloRetorno
{
    QString nossoNumero;  // as the bank's record gave it
    QString banco;        // the bank code of the record's account
    TTipoOcorrencia ocorrencia = toRetornoOutrasOcorrencias;
    ValoresRetorno valores;
    // A provider record: the charge's identifier (the title's PIX_IDPK), its
    // payment date as sent (`valores.pagamento` null when unreadable) and its
    // due date (null when unreadable).
    QString idpk;
    QString pagamentoTexto;
    QString vencimentoTexto;
    QDate vencimento;
};
QList<TituloRetorno> TitulosDoRetorno(const TBoletoRemessa &retorno);

// The numbers a return title is looked up by, in order: a Santander CNAB 400
// file's first seven characters (the number without its check digit); else
// the number whole, then, when it is longer than any stored our-number or
// holds more than digits, the bank's part of it (Banco do Brasil characters
// 8-17, any other bank 4-8); a bank-999 number loses the account's prefix.
QStringList NumerosConsulta(const QString &nossoNumero, const QString &banco, TLayoutArquivo layoutArquivo,
                            const QString &prefixo999 = {});

// The settlement of a title a return reported paid, inside the caller's
// transaction, after the caller switched it to LIQUIDADO with its payment
// date and paid value: the bank's values as items (with the unspecified
// difference, which also grows the stored paid value), the rent receipt or a
// tenant credit, the posting in the account's bank account, the receivable's
// instalment and the site removal.
struct OpcoesQuitacaoRetorno
{
    bool itensBanco = true;           // append the bank's values as items
    bool lancarTaxaBancaria = false;  // the main settings' bank-fee flag
    QString observacaoParcela = QStringLiteral("PAGO VIA BOLETO...");
    // A provider settlement: the caller stored the amount received as the
    // paid value already (no excess added to it), and the net is the
    // charge's own value. The difference item and the tenant credit are
    // dated by the charge's due date.
    bool provedor = false;
    // The run's account settings, read once for all its titles; none: read for this title.
    ContasQuitacao *contas = nullptr;
    // The run's queue of site removals, whose settings it reads once; none: this title's own.
    FilaExclusaoSite *site = nullptr;
    QDate vencimento;
    // The title's row read in this transaction with the caller's change
    // applied (TituloLido::Alterar); none: read here. A row read without the
    // payer's name (NOME_PAGADOR) has it looked up.
    const TituloLido *lido = nullptr;
};
struct ResultadoQuitacaoRetorno
{
    QStringList criticas;
    bool creditoLocatario = false;
    int recibo = 0;
    Currency lancado;
    Currency valorPago;  // the title's paid value as the settlement left it
};
// Throws ErroBanco (a refused row, or the receipt's refusal as such) so the
// caller rolls the title back whole.
ResultadoQuitacaoRetorno QuitarTituloRetorno(const QSqlDatabase &db, const ChaveTitulo &titulo, const ValoresRetorno &v,
                                             const OpcoesQuitacaoRetorno &opcoes);

// One row of the last application list (Apropriados.xml).
struct TituloApropriado
{
    QVariantMap campos;  // by the list's field names
};
QString ArquivoApropriados(const QString &pastaDados);
// The list's rows; a missing or damaged file is an empty list.
QList<TituloApropriado> LerApropriados(const QString &pastaDados);
void GravarApropriados(const QString &pastaDados, const QList<TituloApropriado> &titulos);

struct PedidoRetorno
{
    int conta = 0;             // the chosen collection account (0 the main settings)
    QString arquivo;           // the file's name without folder; empty for a provider run
    TLayoutArquivo layoutArquivo = laCNAB400;
    QList<TituloRetorno> titulos;
    QString pastaDados;        // where Apropriados.xml lives
    QString observacaoParcela = QStringLiteral("PAGO VIA BOLETO...");
    // The provider's settled charges: titles by (account, PIX_IDPK), the
    // amount received stored as paid, its shortfall as a negative discount.
    bool provedor = false;
};

class InterlocutorRetorno
{
public:
    virtual ~InterlocutorRetorno() = default;
    virtual void Progresso(int atual, int total) = 0;
};

struct ResultadoRetorno
{
    bool executado = false;  // false when the user declined to apply the file again
    int atualizados = 0;
    QStringList criticas;
    bool interrompido = false;
    bool listaNova = false;  // the last application list was rewritten
};

// The run: the applied-files record (asking when the file was applied to the
// account on the same day), then one transaction per title, its change made
// only while it is in the state read; a database refusal rolls that title
// back, is said with the count applied before it, and stops the run.
ResultadoRetorno AplicarRetorno(const QSqlDatabase &db, const PedidoRetorno &pedido, InterlocutorRetorno &interlocutor);

// The end of a run as the user is told it.
QString MensagemFimRetorno(const QString &arquivo, int atualizados);
