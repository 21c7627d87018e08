/*
 * Asks for the new due date and value of a slip's second copy and hands them back only when both
 * are acceptable. The constructor shows the original figures as plain labels and fills the two
 * edits with suggestions. `BtnOKClick` checks the date, then the value, and stops at the first
 * problem with the dialog still open. The result fields are written just before `accept`, so they
 * hold the user's choice only after an accepted dialog.
 */
#include "collection/UCobrancaBancariaSegudaVia.h"

#include "common/forms/ControlesEdicao.h"
#include "platform/core/Relogio.h"
#include "platform/ui/Dialogos.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString FormatoData = QStringLiteral("dd/MM/yyyy");

// The focus is set after the message closes, which puts the user back in the field to correct.
void Avisar(const QString &texto, const QString &titulo, QLineEdit *foco)
{
    Dialogos::MessageBox(texto, titulo, Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
    foco->setFocus();
}

} // namespace

TFrm_CobrancaBancaria_SegundaVia::TFrm_CobrancaBancaria_SegundaVia(Currency valorOriginal, const QDate &vencimentoOriginal,
                                                                   Currency valorAtualizado, QWidget *dono)
    : QDialog(dono)
    , m_valorOriginal(valorOriginal)
{
    setObjectName(QStringLiteral("Frm_CobrancaBancaria_SegundaVia"));
    setWindowTitle(QStringLiteral("BOLETOS - Emissão de Segunda Via"));
    auto *principal = new QVBoxLayout(this);
    auto *original = new QGroupBox(QStringLiteral("Original"), this);
    auto *camposOriginal = new QFormLayout(original);
    LblValorOriginal = new QLabel(valorOriginal.toBr(), original);
    LblVencimentoOriginal = new QLabel(vencimentoOriginal.toString(FormatoData), original);
    camposOriginal->addRow(QStringLiteral("Valor:"), LblValorOriginal);
    camposOriginal->addRow(QStringLiteral("Vencimento:"), LblVencimentoOriginal);
    principal->addWidget(original);
    auto *campos = new QFormLayout;
    EdtVencimento = new QLineEdit(this);
    EdtVencimento->setObjectName(QStringLiteral("EdtVencimento"));
    // The mask forces digits and slashes but not a real date: 31/02/2025 fits it, so the date
    // still has to be validated on confirmation.
    EdtVencimento->setInputMask(QStringLiteral("99/99/9999;_"));
    EdtVencimento->setText(Relogio::Hoje().toString(FormatoData));
    EdtValor = new QLineEdit(valorAtualizado.toBr(), this);
    EdtValor->setObjectName(QStringLiteral("EdtValor"));
    campos->addRow(QStringLiteral("Novo Vencimento:"), EdtVencimento);
    campos->addRow(QStringLiteral("Novo Valor:"), EdtValor);
    principal->addLayout(campos);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    BtnOK = new QPushButton(QStringLiteral("&Confirmar"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    botoes->addWidget(BtnOK);
    principal->addLayout(botoes);
    connect(BtnOK, &QPushButton::clicked, this, Seguro([this] { BtnOKClick(); }));
}

void TFrm_CobrancaBancaria_SegundaVia::BtnOKClick()
{
    const QDate vencimento = QDate::fromString(EdtVencimento->text(), FormatoData);
    if (!vencimento.isValid()) {
        Avisar(QStringLiteral("Data Inválida. Por favor, informe uma data válida."), QStringLiteral("Atenção (Data)"), EdtVencimento);
        return;
    }
    // Today itself is accepted; yesterday is not.
    if (vencimento < Relogio::Hoje()) {
        Avisar(QStringLiteral("Data de vencimento não pode ser menor do que a data atual."), QStringLiteral("Atenção (Data)"), EdtVencimento);
        return;
    }
    // The floor is the original value, not the updated one suggested in the edit. With an original
    // of 100,00 and a suggestion of 103,50, the user may enter 101,00 or exactly 100,00, but 99,99
    // is refused. Text that cannot be read as a value gets the same message.
    const std::optional<Currency> valor = Currency::parseBr(EdtValor->text());
    if (!valor || *valor < m_valorOriginal) {
        Avisar(QStringLiteral("Valor não pode ser menor do que a o valor original."), QStringLiteral("Atenção (vALOR)"), EdtValor);
        return;
    }
    DataVencimento = vencimento;
    ValorDocumento = *valor;
    accept();
}
