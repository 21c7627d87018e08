/*
 * Lets the user pick one account from a list and confirm that its remittance file should be
 * generated. Each line carries its account code as hidden data, which `BtnOKClick` copies to
 * `ContaRemessa` before accepting. The file itself is not produced here; the caller acts on the
 * accepted result.
 */
#include "collection/UCobrancaBancaria_SelecionaConta.h"

#include "common/forms/ControlesEdicao.h"
#include "platform/ui/Dialogos.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

TFrm_CobrancaBancaria_SelecionaConta::TFrm_CobrancaBancaria_SelecionaConta(const QList<QPair<int, QString>> &contas, QWidget *dono)
    : QDialog(dono)
{
    setObjectName(QStringLiteral("Frm_CobrancaBancaria_SelecionaConta"));
    setWindowTitle(QStringLiteral("Conta para Geração da Remessa"));
    auto *principal = new QVBoxLayout(this);
    LBConta = new QListWidget(this);
    LBConta->setObjectName(QStringLiteral("LBConta"));
    LBConta->setMinimumSize(420, 160);
    for (const auto &[codigo, texto] : contas) {
        auto *linha = new QListWidgetItem(texto, LBConta);
        // The code travels with the item, so the choice does not depend on the wording or position
        // of the line.
        linha->setData(Qt::UserRole, codigo);
    }
    // Each line whole (an account's line with its count and total runs to
    // some 85 characters), within the screen.
    const int largura = LBConta->sizeHintForColumn(0) + 2 * LBConta->frameWidth() + LBConta->verticalScrollBar()->sizeHint().width() + 8;
    // The owner's screen is preferred, as this dialog has not been shown yet; 40 pixels are left
    // free.
    const int tela = (dono ? dono : this)->screen()->availableGeometry().width() - 40;
    // The inner max keeps the upper limit from falling below 420, which std::clamp does not allow.
    // On a screen 1366 wide, a line needing 1500 gets 1326; on one 400 wide, the limit stays 420
    // rather than 360.
    LBConta->setMinimumWidth(std::clamp(largura, 420, std::max(420, tela)));
    principal->addWidget(LBConta);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    BtnOK = new QPushButton(QStringLiteral("&Confirmar"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    BtnCancelar->setAutoDefault(false);
    botoes->addWidget(BtnOK);
    botoes->addWidget(BtnCancelar);
    principal->addLayout(botoes);
    connect(BtnOK, &QPushButton::clicked, this, Seguro([this] { BtnOKClick(); }));
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrm_CobrancaBancaria_SelecionaConta::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // Preselects the first account, so confirming at once works; an empty list is left without a
    // current line.
    if (LBConta->count() > 0)
        LBConta->setCurrentRow(0);
}

void TFrm_CobrancaBancaria_SelecionaConta::BtnOKClick()
{
    QListWidgetItem *linha = LBConta->currentItem();
    // A line can be current without being selected, for instance after a Ctrl+click clears it, so
    // both are checked. The dialog stays open for another try.
    if (!linha || !linha->isSelected()) {
        Dialogos::MessageDlg(QStringLiteral("Por favor, selecione uma conta para emissão."), Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
        return;
    }
    if (Dialogos::MessageDlg(QStringLiteral("Será efetuado a geração do arquivo de remessa.\r\nConfirma a geração neste instante?"),
                             Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao) != Dialogos::Sim) {
        // Answering no closes the whole dialog as cancelled, instead of returning to the list, and
        // leaves `ContaRemessa` untouched.
        reject();
        return;
    }
    ContaRemessa = linha->data(Qt::UserRole).toInt();
    accept();
}
