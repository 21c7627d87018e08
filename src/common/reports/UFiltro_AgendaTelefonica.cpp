/*
 * Prints the phone book through the base dialog's print steps, with the code or name choice
 * hidden; a cancelled print creates no report.
 */
#include "common/reports/UFiltro_AgendaTelefonica.h"

#include "common/data/UDMReport.h"
#include "common/reports/URelAgendaTelefonica.h"

#include <QGroupBox>
#include <QLabel>

TFrm_FiltroAgendaTelefonica::TFrm_FiltroAgendaTelefonica(QWidget *owner, TDMReport &dmReport)
    : TFrm_FiltroPai(owner, QStringLiteral("QUERY"), &dmReport.cds_agendatelefonica.dst(), &dmReport.cds_agendatelefonica)
    , m_dmReport(dmReport)
{
    setObjectName(QStringLiteral("Frm_FiltroAgendaTelefonica"));
    setWindowTitle(QStringLiteral("AGENDA TELEFÔNICA - Relatório"));
    LblTitulo->setText(QStringLiteral("Relatório da Agenda Telefônica"));
    LBOrdem = {QStringLiteral("AG_CODIGO"), QStringLiteral("AG_NOME")};
    // Hiding the group leaves the base's default button, index 1, checked, so a name range is
    // applied to AG_NOME. The lookup depends on the object name the base constructor gives the
    // group.
    findChild<QGroupBox *>(QStringLiteral("RGOrdem"))->hide();
}

void TFrm_FiltroAgendaTelefonica::BtnImprimirClick()
{
    TFrm_FiltroPai::BtnImprimirClick();
    if (RelatorioCancelado)
        return;
    TFrm_RelAgendaTelefonica relatorio(this, m_dmReport.DM);
    EmitirLista(relatorio);
}
