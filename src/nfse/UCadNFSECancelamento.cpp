/*
 * Asks why an NFS-e is to be cancelled and hands the reason back as a number from 1 to 3.
 * EscolherMotivoCancelamento builds the dialog, adapts it to one note or to all, checks the
 * caller's reason and runs it modally. The id of each radio button is the reason itself; it
 * reaches m_motivo, and from there the caller's variable, only on confirmation.
 */
#include "nfse/UCadNFSECancelamento.h"

#include "common/forms/CabecalhoJanela.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFrm_CadNFSECancelamento::TFrm_CadNFSECancelamento(const QString &numeroNFSe, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_CadNFSECancelamento"));
    setWindowTitle(QStringLiteral("Cancelamento de NFS-e"));
    auto *layout = new QVBoxLayout(this);
    auto *faixa = new QHBoxLayout;
    CabecalhoJanela(this, faixa, QStringLiteral("Cancelamento de NFS-e"), QStringLiteral("Velquora"));
    layout->addLayout(faixa);
    LblPergunta = new QLabel(QStringLiteral("Tem certeza de que deseja cancelar a seguinte NFS-e:"), this);
    LblPergunta->setObjectName(QStringLiteral("LblPergunta"));
    layout->addWidget(LblPergunta);
    LblNumero = new QLabel(numeroNFSe, this);
    LblNumero->setObjectName(QStringLiteral("LblNumero"));
    QFont destaque = LblNumero->font();
    destaque.setBold(true);
    destaque.setPointSize(destaque.pointSize() + 4);
    LblNumero->setFont(destaque);
    layout->addWidget(LblNumero);
    auto *motivos = new QGroupBox(QStringLiteral("Motivo Cancelamento"), this);
    auto *v = new QVBoxLayout(motivos);
    RGMotivo = new QButtonGroup(this);
    // The number serves as name and as button id, so it grows only in the second use: the first
    // turn names RBMotivo1 and registers id 1.
    int numero = 1;
    for (const char *texto : {"&1 - Erro de emissão", "&2 - Serviço não concluido", "&3 - RPS Cancelado na Emissão"}) {
        auto *opcao = new QRadioButton(QString::fromUtf8(texto), motivos);
        opcao->setObjectName(QStringLiteral("RBMotivo%1").arg(numero));
        RGMotivo->addButton(opcao, numero++);
        v->addWidget(opcao);
    }
    // One option is checked from the start and the group is exclusive, so checkedId has a reason
    // to return on confirming.
    RGMotivo->button(1)->setChecked(true);
    layout->addWidget(motivos);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    BtnConfirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    BtnConfirmar->setObjectName(QStringLiteral("BtnConfirmar"));
    BtnCancelar = new QPushButton(QStringLiteral("Não &Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    botoes->addWidget(BtnConfirmar);
    botoes->addWidget(BtnCancelar);
    layout->addLayout(botoes);
    connect(BtnConfirmar, &QPushButton::clicked, this, [this] {
        // Stored before accept, which ends the caller's exec; the caller reads Motivo right after
        // it.
        m_motivo = RGMotivo->checkedId();
        accept();
    });
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrm_CadNFSECancelamento::OcultarNumero()
{
    LblPergunta->setText(QStringLiteral("Informe o motivo de cancelamento das NFS-e:"));
    LblNumero->hide();
}

bool EscolherMotivoCancelamento(QWidget *dono, const QString &numeroNFSe, bool todas, int &motivo)
{
    TFrm_CadNFSECancelamento dialogo(numeroNFSe, dono);
    if (todas)
        dialogo.OcultarNumero();
    // A number outside 1 to 3 finds no button, and the first option stays checked.
    if (QAbstractButton *atual = dialogo.RGMotivo->button(motivo))
        atual->setChecked(true);
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    motivo = dialogo.Motivo();
    return true;
}
