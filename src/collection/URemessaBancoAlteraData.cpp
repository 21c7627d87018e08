/*
 * Shows one collection title from a dataset in a small dialog and lets the user change its due
 * date and discount. The constructor copies the dataset's current record into labels and edit
 * fields and remembers the discount it found. Saving checks both entries first and writes to the
 * dataset only when they pass. The dataset is held by reference, so it must outlive the dialog,
 * and the same record must stay current until the dialog closes.
 */
#include "collection/URemessaBancoAlteraData.h"

#include "common/forms/ControlesEdicao.h"
#include "platform/core/Relogio.h"
#include "platform/data/MemDataSet.h"
#include "platform/ui/Dialogos.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

void Informar(const QString &texto) { Dialogos::MessageDlg(texto, Dialogos::Tipo::Informacao, Dialogos::BotaoOk); }

} // namespace

// The starting discount is kept apart from the record because BtnOKClick measures the change
// against it when it shifts the title's value.
TFrmRemessaBancoAlteraData::TFrmRemessaBancoAlteraData(ds::MemDataSet &titulos, QWidget *dono)
    : QDialog(dono)
    , m_titulos(titulos)
    , m_descontoInicial(titulos.field(QStringLiteral("RM_DOCUMENTODESCONTO")).asCurrency())
{
    setObjectName(QStringLiteral("FrmRemessaBancoAlteraData"));
    setWindowTitle(QStringLiteral("TÍTULO - Dados"));
    auto *principal = new QVBoxLayout(this);
    auto *campos = new QFormLayout;
    const auto rotulo = [this, campos](const char *nome, const QString &legenda, const QString &texto) {
        auto *l = new QLabel(texto, this);
        l->setObjectName(QString::fromLatin1(nome));
        l->setMinimumWidth(320);
        campos->addRow(legenda, l);
        return l;
    };
    const auto texto = [&titulos](const char *campo) { return titulos.field(QString::fromLatin1(campo)).asString(); };
    LblNossoNumero = rotulo("LblNossoNumero", QStringLiteral("Nosso Número:"), texto("RM_NOSSONUMERO"));
    LblSacado = rotulo("LblSacado", QStringLiteral("Sacado:"), texto("RM_SACADONOME"));
    LblCidade = rotulo("LblCidade", QStringLiteral("Cidade:"), texto("RM_SACADOCIDADE"));
    LblEstado = rotulo("LblEstado", QStringLiteral("Estado:"), texto("RM_SACADOESTADO"));
    LblEndereco = rotulo("LblEndereco", QStringLiteral("Endereço:"), texto("RM_SACADOENDERECO"));
    LblValor = rotulo("LblValor", QStringLiteral("Valor:"), titulos.field(QStringLiteral("RM_DOCUMENTOVALOR")).asCurrency().toBr());
    EdtVencimento = new QLineEdit(this);
    EdtVencimento->setObjectName(QStringLiteral("EdtVencimento"));
    // The mask leaves blanks for missing digits, and an incomplete entry comes back without them,
    // such as "//" for an empty field. BtnOKClick's parse then rejects it.
    EdtVencimento->setInputMask(QStringLiteral("99/99/9999;_"));
    EdtVencimento->setText(titulos.field(QStringLiteral("RM_DATAVENCIMENTO")).asDate().toString(QStringLiteral("dd/MM/yyyy")));
    campos->addRow(QStringLiteral("Data Vencimento:"), EdtVencimento);
    EdtDesconto = new QLineEdit(m_descontoInicial.toBr(), this);
    EdtDesconto->setObjectName(QStringLiteral("EdtDesconto"));
    campos->addRow(QStringLiteral("Desconto:"), EdtDesconto);
    principal->addLayout(campos);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    BtnOK = new QPushButton(QStringLiteral("&Gravar"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    // Keeps the Enter key from triggering Cancelar, so it goes to Gravar.
    BtnCancelar->setAutoDefault(false);
    botoes->addWidget(BtnOK);
    botoes->addWidget(BtnCancelar);
    principal->addLayout(botoes);
    connect(BtnOK, &QPushButton::clicked, this, Seguro([this] { BtnOKClick(); }));
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// Runs every check before edit(), so a refused entry returns with the record untouched and the
// dialog still open for correction.
void TFrmRemessaBancoAlteraData::BtnOKClick()
{
    const QDate vencimento = QDate::fromString(EdtVencimento->text(), QStringLiteral("dd/MM/yyyy"));
    if (!vencimento.isValid()) {
        Informar(QStringLiteral("Data Inválida. Por favor, informe uma data válida."));
        return;
    }
    const QDate hoje = Relogio::Hoje();
    // Today itself is accepted. The check also applies to a date the user did not touch, so an
    // overdue title cannot be saved until it gets a new date; the field is set to today as a
    // starting point.
    if (vencimento < hoje) {
        Informar(QStringLiteral("A data de vencimento deve ser maior ou igual a data atual. Por favor, informe uma data válida."));
        EdtVencimento->setText(hoje.toString(QStringLiteral("dd/MM/yyyy")));
        return;
    }
    // An empty or blank discount counts as zero, while text that does not parse as an amount is
    // refused.
    const std::optional<Currency> desconto = Currency::parseBr(EdtDesconto->text().trimmed().isEmpty() ? QStringLiteral("0") : EdtDesconto->text());
    if (!desconto) {
        Informar(QStringLiteral("O valor \"%1\" não é válido.").arg(EdtDesconto->text()));
        return;
    }
    const Currency valor = m_titulos.field(QStringLiteral("RM_DOCUMENTOVALOR")).asCurrency();
    // The comparison uses the value still stored in the record, before any shift. For a title of
    // 100.00, a discount of 99.99 passes and 100.00 is refused.
    if (*desconto >= valor) {
        Informar(QStringLiteral("O valor do desconto não pode ser igual ou maior que o valor do título. Por favor, faça a correção."));
        return;
    }
    m_titulos.edit();
    m_titulos.field(QStringLiteral("RM_DATAVENCIMENTO")).setAsDate(vencimento);
    // With an unchanged discount both amounts are left alone and just the due date is written.
    if (*desconto != m_descontoInicial) {
        // Moves the value by the same amount as the discount. With value 100.00 and discount
        // 10.00, a new discount of 15.00 gives 100 - (10 - 15) = 105.00, and 105 - 15 is still
        // 90.00.
        m_titulos.field(QStringLiteral("RM_DOCUMENTOVALOR")).setAsCurrency(valor - (m_descontoInicial - *desconto));
        m_titulos.field(QStringLiteral("RM_DOCUMENTODESCONTO")).setAsCurrency(*desconto);
    }
    m_titulos.post();
    accept();
}
