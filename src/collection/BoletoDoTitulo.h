#pragma once

#include "common/data/ContaCobranca.h"
#include "platform/core/Currency.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>

class TBoletoTitulo;

// The slip of one bank title: the title object filled from the title, its
// items and the settings of the title's own collection account. Every title
// starts from the screens' design values, so nothing a previous title of
// another account set (protest, fine, agreement) reaches the next one.

// The settings one account group reads: the account's row, and the two
// fields the slip takes from the main settings row. Read once per group.
struct ContaBoleto
{
    ConfiguracaoConta conta;
    QString razaoPrincipal;   // CF_RAZAOIMOB
    QString instrucaoBaixa1;  // CF_COBRANCABANCOINSTRUCAOBAIXA1
    static ContaBoleto Ler(const QSqlDatabase &db, int conta);
};

// One message line of the slip; `informativo` also puts it into the
// informative lines (the rental line of stored titles).
struct LinhaMensagemBoleto
{
    QString texto;
    bool informativo = false;
};

// One item line: its description and the value it shows while the slip
// holds at most six lines, the value it shows beyond that, and what it adds
// to the "Outros" sum there.
struct ItemBoleto
{
    QString descricao;
    Currency valor;
    Currency valorAlemSeis;
    Currency valorOutros;
};

// The title as the caller holds it (an assembled title or a stored one).
struct DadosBoleto
{
    QString nossoNumero;
    QString sacadoNome, sacadoTipoPessoa, sacadoCpfCnpj, sacadoEndereco, sacadoCep, sacadoCidade, sacadoEstado, sacadoBairro,
        sacadoEmail;
    Currency valorDocumento, valorDesconto;
    QDate dataDocumento, dataVencimento;
    QString numeroDocumento;
    QList<LinhaMensagemBoleto> mensagens;
    // The line count the messages leave before the items; -1: one per message.
    int linhasMensagem = -1;
    QList<ItemBoleto> itens;
    // The rental of the items: bank 033's CIRT rates and bank 748's
    // reference; 0 for a title without rental.
    int locacao = 0;
};

// Slips previewed, printed or e-mailed, or titles going into a file: the
// fine is an amount on a slip and a percentage in a file; interest is a
// percentage a day in both.
enum class UsoBoleto { Impressao, Remessa };

// What a caller does differently from the generation from rent receipts.
struct VariacoesBoleto
{
    // DataMoraJuros is set when MULTADIASBANCO is above this.
    int moraAcimaDeDias = 1;
    // After the bank's own fields (fine fields of 085/104/033, 033's
    // agency and transmission code), before interest and fine.
    std::function<void(TBoletoTitulo &, const ContaBoleto &)> depoisDoBanco;
    // After values, dates, protest and layout, before the instruction lines.
    std::function<void(TBoletoTitulo &, const ContaBoleto &)> antesDasLinhas;
    // At the very end.
    std::function<void(TBoletoTitulo &, const ContaBoleto &)> depoisDeMontar;
};

// Fills `titulo` from `dados` and the account's settings. A setting that
// cannot be read raises the settings' error.
void MontarBoletoTitulo(TBoletoTitulo &titulo, const QSqlDatabase &db, const ContaBoleto &conta, const DadosBoleto &dados, UsoBoleto uso,
                        const VariacoesBoleto &variacoes = {});

// The design values every title starts from (layout "Carnê", the common
// payment place, our-number layout lnC7_N10…).
void RedefinirBoletoTitulo(TBoletoTitulo &titulo);

// The rates of bank 033's unregistered line: the rental's own when it
// applies its own (LO_MULTAAPLICA "P"), else the account's.
struct TaxasCIRT
{
    Currency jurosMora;
    qint64 jurosAteDia = 0;
    QString multaForma;
    Currency multaPerc;
    qint64 multaDias = 0;
    QString multaAoDia;
    Currency multaPercDia;
    qint64 multaLimite = 0;
};
TaxasCIRT TaxasCIRTDaLocacao(const QSqlDatabase &db, const ConfiguracaoConta &conta, int locacao);
// "CIRT: " and the 46-digit code: six groups each closed by its modulo-11
// digit over value, due factor, daily interest, fine and their days.
QString LinhaCIRT(Currency valorDocumento, const QDate &vencimento, const TaxasCIRT &taxas);
