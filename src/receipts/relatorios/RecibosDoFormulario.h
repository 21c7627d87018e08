#pragma once

#include "platform/core/Currency.h"

#include <QDate>
#include <QFont>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

class TFrm_RecibosLocacoes;
namespace ds {
class DataSet;
}

// What the reports of the receipts form read of its in-memory receipts: each
// header in the list's current order with the item lines the form shows for
// it (the "Sintético" view leaves the description lines out).

struct LinhaItemRecibo
{
    int item = 0;
    QString tipo;
    QString descricao;
    QDate vencimento;
    Currency valor;
    Currency valorPago;
    QVariant imovel;  // DRP_IMOVEL
};

// The header dataset stands on the receipt while `visitar` runs.
void PercorrerRecibos(TFrm_RecibosLocacoes &form,
                      const std::function<void(const ds::DataSet &recibo, const QList<LinhaItemRecibo> &itens)> &visitar);

// "Locação:" + the contract, or "Imóvel:" + the property of a receipt
// without contract.
QString CabecalhoLocacaoImovel(const ds::DataSet &recibo);
// "Cobrança: Carteira", "… Bancária", "… Jurídica"; "Cobrança: " for others.
QString TextoCobranca(const QString &tipoCobranca);
QFont FonteRelatorio(int pixels, bool negrito = false);
