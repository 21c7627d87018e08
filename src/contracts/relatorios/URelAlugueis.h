#pragma once

#include "common/reports/URelPai.h"
#include "common/reports/LinhasPorChave.h"
#include "contracts/relatorios/URelLocacoes.h"
#include "platform/core/Currency.h"

#include <span>

class SqlQuery;

// The period's financial summary in a listing's summary: its heading, then
// the builders' lines; nothing when there are no lines.
void DefinirResumo(rel::Memo &memo, const QString &titulo, const QStringList &linhas);

// The analytic rent listings: a block per receipt (its contract, party,
// address, the party's default payment or collection, date and form), the
// receipt's items below with a caption line, and the receipt's total. A
// block starts on a new page when it does not fit the rest of one. The
// summary may carry the period's financial summary.
class TFrm_RelAlugueisAnalitico : public TFrm_RelPaiSimples
{
    Q_OBJECT

public:
    struct ColunaItem
    {
        const char *titulo;
        const char *campo;
        qreal largura;
        ds::FieldType tipo;  // amounts to the right
    };
    // The receipts' items, read by the caller's prepared query (the receipt
    // code first).
    void LerItens(SqlQuery &consulta);
    rel::Grupo *RLGroup1;
    rel::Banda *RLBand4;  // the receipt's heading
    rel::Banda *RLBand5;  // the items' captions
    rel::Banda *RLBand6;  // one item
    rel::Banda *RLBand7;  // the receipt's total
    rel::Rotulo *LblPadrao;
    rel::Memo *MemoResumo;

protected:
    // `visiveis`: which item columns show (the others close up);
    // `campoTotal`: the receipt's paid amount.
    TFrm_RelAlugueisAnalitico(QObject *owner, TDM &dm, std::span<const ColunaItem> itens, const QList<bool> &visiveis,
                              const QString &campoTotal);
    // A caption and its field on the receipt's heading.
    void Rotulado(qreal x, qreal y, const QString &rotulo, const QString &campo, qreal largura);
    rel::Rotulo *RotuloResumo(qreal x, const QString &texto);

private:
    LinhasPorChave m_itens;
};

// The owner receipts paid out: items with value, fee and amount passed on;
// "Taxa Adm" governs the fee column and total, "Valor Receb.." the value
// column and the received total.
class TFrm_RelAlugueisPagos : public TFrm_RelAlugueisAnalitico
{
    Q_OBJECT

public:
    TFrm_RelAlugueisPagos(QObject *owner, TDM &dm, bool taxaAdm, bool valorRecebido);

    rel::Rotulo *LblRepassado;
    rel::Rotulo *LblTaxaAdm;
    rel::Rotulo *LblRecebido;

private:
    Currency m_repassado;
    Currency m_taxa;
    Currency m_recebido;
};

// The tenant receipts received: items with the value due and received.
class TFrm_RelAlugueisRecebidos : public TFrm_RelAlugueisAnalitico
{
    Q_OBJECT

public:
    TFrm_RelAlugueisRecebidos(QObject *owner, TDM &dm);
};

// One line per receipt and the total paid.
class TFrm_RelAlugueisPagosSintetico : public TFrm_RelLocacoesLista
{
    Q_OBJECT

public:
    TFrm_RelAlugueisPagosSintetico(QObject *owner, TDM &dm);
    rel::Memo *MemoResumo;
};

class TFrm_RelAlugueisRecebidosSintetico : public TFrm_RelLocacoesLista
{
    Q_OBJECT

public:
    TFrm_RelAlugueisRecebidosSintetico(QObject *owner, TDM &dm);
    rel::Memo *MemoResumo;
};

// One line per owner: the rent items of the listed receipts, their fee and
// what was passed on.
class TFrm_RelAluguelPago_ExtratoProp : public TFrm_RelLocacoesLista
{
    Q_OBJECT

public:
    TFrm_RelAluguelPago_ExtratoProp(QObject *owner, TDM &dm);
};
