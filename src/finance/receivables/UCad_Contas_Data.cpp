/*
 * Asks for one date in a small modal window and hands it back through the static call, so the
 * caller gets a date to work with whether the user confirms or backs out.
 */
#include "finance/receivables/UCad_Contas_Data.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFrm_Cad_Contas_Data::TFrm_Cad_Contas_Data(QWidget *pai, const QDate &data)
    : QDialog(pai)
{
    setObjectName(QStringLiteral("Frm_Cad_Contas_Data"));
    setWindowTitle(QStringLiteral("Data Base para Cálculo das Parcelas"));
    auto *rotulo = new QLabel(QStringLiteral("Data"), this);
    EdtData = new QDateEdit(data, this);
    EdtData->setObjectName(QStringLiteral("EdtData"));
    EdtData->setCalendarPopup(true);
    EdtData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    rotulo->setBuddy(EdtData);
    BtnOk = new QPushButton(QStringLiteral("&OK"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    // Enter confirms from the date field as well, so accepting the proposed date takes one key.
    BtnOk->setDefault(true);
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);

    auto *linha = new QHBoxLayout;
    linha->addWidget(rotulo);
    linha->addWidget(EdtData, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(linha);
    layout->addWidget(BtnOk, 0, Qt::AlignRight);
}

QDate TFrm_Cad_Contas_Data::Perguntar(QWidget *pai, const QDate &data)
{
    TFrm_Cad_Contas_Data dialogo(pai, data);
    // Esc or the window's close button ends exec() as rejected, and an edited date is then dropped
    // for the proposed one.
    return dialogo.exec() == QDialog::Accepted ? dialogo.EdtData->date() : data;
}
