#pragma once

#include "common/reports/URelPai.h"
#include "platform/data/MemDataSet.h"
#include "sales/CreditosVendas.h"

#include <QDialog>

class TDM;

// The credits received (or forecast) on the listed sales, detailed or
// summarised, closing with twelve monthly totals over the sales printed.
class TFrm_RelCreditosRecebidos : public TFrm_RelPai
{
    Q_OBJECT

public:
    struct Textos
    {
        QString titulo;
        QString informacao;  // red, top right
        QString periodo;
        QString descricao;
    };
    // `listadas`: how many sales the registry listed (none: no summary).
    TFrm_RelCreditosRecebidos(QObject *owner, TDM &dm, const RelatorioCreditos &dados, const ConfiguracaoCreditos &c, const Textos &textos,
                              int listadas);

private:
    ds::MemDataSet m_linhas;
};

// Opened by the sale registry's credits menu with the properties "vendas"
// (the listed sale codes), "periodo", "descricao", "detalhado",
// "tipoLancamento", "tipoEntrada", "informacao" and "titulo": shows the
// report and closes.
class Tfrm_RelVendaCreditoRecebido : public QDialog
{
    Q_OBJECT

public:
    Tfrm_RelVendaCreditoRecebido(QWidget *dono, TDM &dm);

    void Imprimir();

protected:
    void showEvent(QShowEvent *evento) override;
    virtual void EmitirRelatorio(TFrm_RelPaiSimples &relatorio);

private:
    TDM &m_dm;
    bool m_impresso = false;
};
