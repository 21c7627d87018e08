/*
 * Prints the proposals through the base filter, sorted by proposal date or by broker. The base
 * prepares the data and may cancel; only after that is the dataset sorted and the landscape list
 * built over the same report data module. The list class does no more than lay out its columns.
 */
#include "prospects/UFiltroPropostas.h"

#include "common/data/UDMReport.h"

#include <QLabel>
#include <QRadioButton>

TFrm_FiltroPropostas::TFrm_FiltroPropostas(QWidget *owner, TDMReport &dmReport)
    : TFrm_FiltroPai(owner, QStringLiteral("QUERY"), &dmReport.cds_ImovelPropostas.dst(), &dmReport.cds_ImovelPropostas)
    , m_dmReport(dmReport)
{
    setObjectName(QStringLiteral("Frm_FiltroPropostas"));
    setWindowTitle(QStringLiteral("PROPOSTAS - Relatório"));
    LblTitulo->setText(QStringLiteral("Relatório de Propostas de Compra  e Locação"));
    // The longest title of the filters: the window grows to show it whole.
    setFixedWidth(qMax(width(), LblTitulo->sizeHint().width() + 40));
    // Paired by position with the two radio buttons below: the index of the checked one picks the
    // field to sort by. Both lists have to change together.
    LBOrdem = {QStringLiteral("IR_DATAPROPOSTA"), QStringLiteral("IR_CORRETOR")};
    RGOrdem.at(0)->setText(QStringLiteral("&Data"));
    RGOrdem.at(1)->setText(QStringLiteral("&Corretor"));
    RGOrdem.at(0)->setChecked(true);
}

void TFrm_FiltroPropostas::BtnImprimirClick()
{
    // The base runs first because it decides whether there is anything to print:
    // RelatorioCancelado is read right after it, and the sort and the report are skipped when it
    // is set.
    TFrm_FiltroPai::BtnImprimirClick();
    if (RelatorioCancelado)
        return;
    dados()->setIndexFieldNames(LBOrdem.at(ordemEscolhida()));
    TFrm_RelPropostas relatorio(this, m_dmReport.DM);
    EmitirLista(relatorio);
}

TFrm_RelPropostas::TFrm_RelPropostas(QObject *owner, TDM &dm)
    : TFrm_RelPai(owner, dm)
{
    SetPaisagem();
    // The numbers are left edge and width. Corretor starts at 230 and takes 55, up to 285, and the
    // name beside it starts at 287. The untitled columns continue the code on their left, address
    // after property and name after broker.
    AdicionarColuna(QStringLiteral("Código"), QStringLiteral("IR_CODIGO"), 0, 45, QStringLiteral("0000"));
    AdicionarColuna(QStringLiteral("Imóvel"), QStringLiteral("IR_IMOVEL"), 48, 42, QStringLiteral("0000"));
    AdicionarColuna(QString(), QStringLiteral("IM_ENDERECO"), 92, 135);
    AdicionarColuna(QStringLiteral("Corretor"), QStringLiteral("IR_CORRETOR"), 230, 55, QStringLiteral("0000"));
    AdicionarColuna(QString(), QStringLiteral("CO_NOME"), 287, 85);
    AdicionarColuna(QStringLiteral("Data Proposta"), QStringLiteral("IR_DATAPROPOSTA"), 376, 88);
    AdicionarColuna(QStringLiteral("Valor"), QStringLiteral("IR_VALORPROPOSTA"), 466, 70);
    AdicionarColuna(QStringLiteral("Data Contraproposta"), QStringLiteral("IR_DATACONTRAPROPOSTA"), 540, 125);
    AdicionarColuna(QStringLiteral("Valor"), QStringLiteral("IR_VALORCONTRAPROPOSTA"), 682, 62);
    AdicionarColuna(QStringLiteral("Validade Proposta"), QStringLiteral("IR_VALIDADEPROPOSTADATA"), 748, 108);
    AdicionarColuna(QStringLiteral("Validade Contraproposta"), QStringLiteral("IR_VALIDADECONTRAPROPOSTADATA"), 858, 150);
    AdicionarColuna(QStringLiteral("Excl"), QStringLiteral("IR_EXCLUIDO"), 1010, 26);
}
