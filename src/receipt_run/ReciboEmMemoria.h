#pragma once

#include "platform/core/Currency.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

namespace ds {
class DataSet;
class MemDataSet;
}

// The receipts of a run, held in memory until the receipts form settles
// them: one header per receipt (CdsRecLocTemp) and its lines
// (CdsDRecLocTemp). Amounts are signed from the receipt party's point of
// view; line kinds: "A" rent, "L" entry or instalment, "P" carry-over or
// postage, "T" bank fee, "D" description line (never adds to what is paid).

struct ItemRecibo
{
    int item = 0;
    int locacao = 0;
    int proprietario = 0;  // the receipt's party
    QVariant grupo;
    QString tipo;
    QString descricao;
    QString mesRef;
    Currency valor;
    Currency valorPago;
    Currency multa;
    QDate vencimento;
    QVariant codLanc;
    QString obs;
    QVariant recLoc;
    QVariant lancPrg;
    QVariant multaApenas;
    QVariant jurosApenas;
    QVariant valorBonificacao;
    QVariant taxaAdmPorcentagem;
    QString taxaAdmOpcao;
    QVariant codLancRepasse;
    QVariant bonificacao;
    QString bonificacaoDesc;
    QString ordenacao;  // description lines only
    bool proporcional = false;
    QVariant contaPagar;
    QVariant fornecedor;
    // Owner receipts.
    QVariant taxaAdmValor;  // the fee kept out of the line
    QVariant garantia;
    QVariant lancLoc;
    QString taxaAdm;
    QString taxaAdmSo;
    QVariant recPro;
    QString lancarDImob;
    QString dividirPart;
    QString taxaContr;
    QVariant multiplosCod;
    QVariant imovel;        // DRP_IMOVEL: a property's entry
    QString lancImovel;
};

struct CabecalhoRecibo
{
    int locacao = 0;
    int locatario = 0;
    QString nomeLocatario;
    QVariant codigoProprietario;
    QString nomeProprietario;
    QString endereco;
    QString mesRef;
    QDate dataPagamento;
    QDate vencimento;
    Currency valor;
    Currency valorPago;
    Currency multa;
    Currency juros;
    QString observacao;
    QString processoExecucao;
    QString processoSinistro;
    QString bloqueioProp;
    QString bloqueioPropMes;
    QString bloqueioLoc;
    QString bloqueioLocMes;
    QString numeroPasta;
    QDate inicioContrato;
    QDate fimContrato;
    QString proximoReajuste;
    QVariant contaBancariaVinculada;
    // Owner receipts.
    QString locacao2;        // contract code followed by a co-owner's code
    QString bancoRepasseProp;
    QVariant imovel;         // RP_IMOVEL: a property's receipt
};

struct ReciboEmMemoria
{
    CabecalhoRecibo cabecalho;
    QList<ItemRecibo> itens;
};

// The one rule for a receipt's totals, used by the run and by the receipts
// form whenever a line changes: what is charged leaves description lines
// out, what is paid takes every line.
struct TotaisRecibo
{
    Currency valor;
    Currency valorPago;
};
TotaisRecibo TotalizarItens(const QList<ItemRecibo> &itens);
// The same over the receipts form's item dataset: the lines of the header
// `locacao`/`proprietario` (and `mesRef` when not empty, month by month),
// or with `imovel` the lines of that property's receipt (no contract).
TotaisRecibo TotalizarLinhas(const ds::DataSet &itens, int locacao, int proprietario, const QString &mesRef, int imovel = 0);

// Whether a line of the item dataset belongs to the header of the header
// dataset's current row (month by month: also the same month); a property's
// receipt (RP_IMOVEL) holds the lines of that property without a contract.
bool LinhaDoRecibo(const ds::DataSet &itens, const ds::DataSet &cabecalhos, bool mesAMes);

// The sort key of the n-th description line: fixed width, so text order is
// number order.
QString OrdemDescricao(int n);

// Creates the two datasets empty, with their fields, labels and formats.
void CriarDataSetsRecibos(ds::MemDataSet &cabecalhos, ds::MemDataSet &itens);
// Loads a run's receipts in one pass (amounts to cents, halves away from
// zero), leaving the first header current.
void CarregarRecibos(const QList<ReciboEmMemoria> &recibos, ds::MemDataSet &cabecalhos, ds::MemDataSet &itens);
