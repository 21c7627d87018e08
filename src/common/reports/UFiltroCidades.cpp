/*
 * Lists the cities: the base dialog works on the report module's query and dataset, and a print
 * that was not cancelled hands those rows to the city report.
 */
#include "common/reports/UFiltroCidades.h"

#include "common/data/UDMReport.h"
#include "common/reports/URelCidades.h"

#include <QLabel>

TFrm_FiltroCidades::TFrm_FiltroCidades(QWidget *owner, TDMReport &dmReport)
    : TFrm_FiltroPai(owner, QStringLiteral("QUERY"), &dmReport.cds_cidades.dst(), &dmReport.cds_cidades)
    , m_dmReport(dmReport)
{
    setObjectName(QStringLiteral("Frm_FiltroCidades"));
    setWindowTitle(QStringLiteral("CIDADES - Relatório"));
    LblTitulo->setText(QStringLiteral("Relatório de Cidades"));
    // Positions match the base's radio buttons: 0 orders by code, 1 by name.
    LBOrdem = {QStringLiteral("CI_CODIGO"), QStringLiteral("CI_NOME")};
}

void TFrm_FiltroCidades::BtnImprimirClick()
{
    TFrm_FiltroPai::BtnImprimirClick();
    if (RelatorioCancelado)
        return;
    TFrm_RelCidades relatorio(this, m_dmReport.DM);
    EmitirLista(relatorio);
}
