/*
 * Shows the tax-code table in a grid and lets the user pick one row. The window neither opens the
 * table nor returns a value: the choice is the row on which the shared dataset stands when exec()
 * ends with Accepted. The caller must therefore read the fields before it closes the dataset.
 */
#include "nfse/UIBPT.h"

#include "common/data/UDM.h"
#include "nfse/UDM_NFSe.h"
#include "common/forms/CabecalhoJanela.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DbGrid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TFrm_IBPT::TFrm_IBPT(TDM &dm, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_IBPT"));
    setWindowTitle(QStringLiteral("Nota Fiscal de Serviços Eletrônica (NFS-e) - Tabela de Códigos Tributários"));
    auto *layout = new QVBoxLayout(this);
    auto *faixa = new QHBoxLayout;
    CabecalhoJanela(this, faixa, QStringLiteral("Tabela de Códigos Tributários"), QStringLiteral("Velquora"));
    layout->addLayout(faixa);
    Cadeia &tabela = ModuloNFSe(dm).cds_IBPT;
    DtSrc = new ds::DataSource(&tabela, this);
    DBGrid1 = new ds::DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataSource(DtSrc);
    DBGrid1->setFieldWidth(QStringLiteral("IB_DESCRICAO"), 380);
    layout->addWidget(DBGrid1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    BtnSelecionar = new QPushButton(QStringLiteral("&Selecionar"), this);
    BtnSelecionar->setObjectName(QStringLiteral("BtnSelecionar"));
    BtnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    BtnFechar->setObjectName(QStringLiteral("BtnFechar"));
    botoes->addWidget(BtnSelecionar);
    botoes->addWidget(BtnFechar);
    layout->addLayout(botoes);
    // With the table closed or empty there is no row to hand over, so the click does nothing and
    // the window stays open.
    connect(BtnSelecionar, &QPushButton::clicked, this, [this, &tabela] {
        if (tabela.isActive() && !tabela.isEmpty())
            accept();
    });
    // A double click goes through the button, so it meets the same check for an existing row.
    connect(DBGrid1, &ds::DbGrid::cellDoubleClicked, BtnSelecionar, &QPushButton::click);
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);
    resize(900, 420);
}
