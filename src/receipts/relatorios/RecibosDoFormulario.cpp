/*
 * Gives the reports of the receipts form a common way to read its receipts, and the texts and font
 * they share. PercorrerRecibos moves the form's own datasets, copies the item lines of each
 * receipt into plain values and hands them to the caller's function. Both cursors are left at the
 * end, not put back.
 */
#include "receipts/relatorios/RecibosDoFormulario.h"

#include "platform/data/DataSet.h"
#include "receipts/URecibosLocacoes.h"

void PercorrerRecibos(TFrm_RecibosLocacoes &form,
                      const std::function<void(const ds::DataSet &recibo, const QList<LinhaItemRecibo> &itens)> &visitar)
{
    ds::DataSet &recibos = form.CdsRecLocTemp();
    ds::DataSet &itens = form.CdsDRecLocTemp();
    for (recibos.first(); !recibos.eof(); recibos.next()) {
        // Must run before the items are read: it brings the item dataset to the receipt the header
        // cursor has just reached.
        form.MostrarItensDoRecibo();
        QList<LinhaItemRecibo> linhas;
        for (itens.first(); !itens.eof(); itens.next()) {
            LinhaItemRecibo l;
            l.item = itens.field(QStringLiteral("DRL_ITEM")).asInteger();
            l.tipo = itens.field(QStringLiteral("DRL_TIPO")).asString();
            l.descricao = itens.field(QStringLiteral("DRL_DESCRICAO")).asString();
            l.vencimento = itens.field(QStringLiteral("DRL_VENCIMENTO")).asDate();
            l.valor = itens.field(QStringLiteral("DRL_VALOR")).asCurrency();
            l.valorPago = itens.field(QStringLiteral("DRL_VALORPAGO")).asCurrency();
            // Kept as a variant so that a null property stays distinct from a number;
            // ExtratosDoFormulario relies on that.
            l.imovel = itens.field(QStringLiteral("DRP_IMOVEL")).value();
            linhas << l;
        }
        visitar(recibos, linhas);
    }
}

QString CabecalhoLocacaoImovel(const ds::DataSet &recibo)
{
    const ds::Field &locacao = recibo.field(QStringLiteral("RL_LOCACAO"));
    // Contract 0 is treated like null.
    if (locacao.isNull() || locacao.asInteger() == 0)
        return QStringLiteral("Imóvel: ") + recibo.field(QStringLiteral("RP_IMOVEL")).asString();
    return QStringLiteral("Locação: ") + locacao.asString();
}

QString TextoCobranca(const QString &tipoCobranca)
{
    if (tipoCobranca == u"C")
        return QStringLiteral("Cobrança: Carteira");
    if (tipoCobranca == u"B")
        return QStringLiteral("Cobrança: Bancária");
    if (tipoCobranca == u"J")
        return QStringLiteral("Cobrança: Jurídica");
    return QStringLiteral("Cobrança: ");
}

QFont FonteRelatorio(int pixels, bool negrito)
{
    QFont f(QStringLiteral("Arial"));
    // Sized in pixels, not points, to match the pixel measures of the bands.
    f.setPixelSize(pixels);
    f.setBold(negrito);
    return f;
}
