/*
 * Lets the user type a new rent, date and reason for the contract on which cds_locacoes stands,
 * and records them as a manual adjustment. Typing the rent recalculates the percentage shown,
 * while confirming reads the fields again, has VerificarReajusteManual judge them and only then
 * calls GravarReajusteManual. The contract's values are read from the dataset each time they are
 * needed, so its current row must not move while the dialog is open.
 */
#include "contracts/reajustes/UReajusteManual.h"

#include "common/data/UDM.h"
#include "common/forms/ControlesFiltro.h"
#include "contracts/reajustes/GravacaoReajustes.h"
#include "platform/core/Relogio.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/TratamentoErro.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Used both to write today's date into the field and to parse it back, so the two always agree;
// the year needs four digits.
const QString FormatoData = QStringLiteral("dd/MM/yyyy");
// Gives the live field of the current contract, not a copy of its value.
ds::Field &Contrato(TDM &dm, const char *campo) { return dm.cds_locacoes.field(QString::fromLatin1(campo)); }
}

// Reads the contract code and rent straight away, so cds_locacoes must already be on the wanted
// contract.
TFrm_ReajusteManual::TFrm_ReajusteManual(QWidget *dono, TDM &dm)
    : QDialog(dono)
    , EdtDescr(new QLineEdit(this))
    , EdtValor(new QLineEdit(this))
    , EdtData(EditData(this, QStringLiteral("!99/99/9900;1;_")))
    , EdtValorNovo(new QLineEdit(this))
    , EdtPercentual(new QLineEdit(this))
    , EdtMotivo(new QLineEdit(this))
    , BtnOK(Botao(this, QStringLiteral("&Confirmar")))
    , BtnCancelar(Botao(this, QStringLiteral("&Cancelar")))
    , m_dm(dm)
{
    setObjectName(QStringLiteral("Frm_ReajusteManual"));
    setWindowTitle(QStringLiteral("LOCAÇÃO - Reajuste Manual"));
    const auto nomear = [](QWidget *w, const char *nome) { w->setObjectName(QString::fromLatin1(nome)); };
    nomear(EdtDescr, "EdtDescr");
    nomear(EdtValor, "EdtValor");
    nomear(EdtData, "EdtData");
    nomear(EdtValorNovo, "EdtValorNovo");
    nomear(EdtPercentual, "EdtPercentual");
    nomear(EdtMotivo, "EdtMotivo");
    nomear(BtnOK, "BtnOK");
    EdtMotivo->setMaxLength(100);
    // These show the contract and a calculated result; the user's input is limited to the date,
    // the new rent and the reason.
    for (QLineEdit *e : {EdtDescr, EdtValor, EdtPercentual})
        e->setReadOnly(true);
    BtnOK->setToolTip(QStringLiteral("Confirma o encerramento da locação"));
    BtnCancelar->setToolTip(QStringLiteral("Cancela o encerramento da locação"));
    EdtDescr->setText(Contrato(dm, "LO_CODIGO").displayText());
    EdtValor->setText(Contrato(dm, "LO_VALOR").asCurrency().toBr());

    auto *aviso = new QLabel(QStringLiteral("Atenção: \r\nUtilizar este procedimento em casos excepcionais.\r\n"
                                            "Preferencialmente utilizar o reajuste automatizado."),
                             this);
    aviso->setStyleSheet(QStringLiteral("color: red"));
    auto *campos = new QFormLayout;
    campos->addRow(QStringLiteral("Locação"), EdtDescr);
    campos->addRow(QStringLiteral("Valor Locação"), EdtValor);
    campos->addRow(QStringLiteral("Data Reajuste"), EdtData);
    campos->addRow(QStringLiteral("Novo Valor"), EdtValorNovo);
    campos->addRow(QStringLiteral("Percentual"), EdtPercentual);
    campos->addRow(QStringLiteral("Motivo"), EdtMotivo);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnOK);
    botoes->addWidget(BtnCancelar);
    auto *v = new QVBoxLayout(this);
    v->addWidget(Titulo(this, QStringLiteral("Reajuste Manual de Locações")));
    v->addWidget(new QLabel(QStringLiteral("Velquora"), this));
    v->addLayout(campos);
    v->addWidget(aviso);
    v->addLayout(botoes);

    // textChanged also fires when the text is set by code, so the percentage follows the rent
    // however it gets there.
    connect(EdtValorNovo, &QLineEdit::textChanged, this, &TFrm_ReajusteManual::EdtValorNovoChange);
    connect(BtnOK, &QPushButton::clicked, this, [this] {
        try {
            // An exception while checking or saving is shown and leaves the dialog open with what
            // was typed, as accept() is the last step.
            BtnOKClick();
        } catch (...) {
            TratarErro(std::current_exception());
        }
    });
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// Each show event puts today's date back in the field, replacing one typed before.
void TFrm_ReajusteManual::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    EdtData->setText(Relogio::Hoje().toString(FormatoData));
    EdtValorNovo->setFocus();
}

// Text that is not yet a valid amount, such as an empty box, counts as a default Currency, so the
// percentage is recalculated on every keystroke without an error.
void TFrm_ReajusteManual::EdtValorNovoChange()
{
    const Currency novo = Currency::parseBr(EdtValorNovo->text()).value_or(Currency());
    const Currency percentual = PercentualManual(Contrato(m_dm, "LO_VALOR").asCurrency(), novo).emCentavos();
    EdtPercentual->setText(percentual.toBr() + QLatin1Char('%'));
}

void TFrm_ReajusteManual::BtnOKClick()
{
    const Currency novo = Currency::parseBr(EdtValorNovo->text()).value_or(Currency());
    // An incomplete date becomes an invalid QDate, which is passed on to the check below.
    const QDate data = QDate::fromString(EdtData->text(), FormatoData);
    // The values go by position: rent, contract start, last adjustment. The two dates have the
    // same type, so swapping them would still compile.
    const ContratoManual contrato{Contrato(m_dm, "LO_VALOR").asCurrency(), Contrato(m_dm, "LO_DATAINICIOCONTR").asDate(),
                                  Contrato(m_dm, "LO_ULTIMOREAJUSTE").asDate()};
    if (const auto recusa = VerificarReajusteManual(contrato, novo, EdtMotivo->text(), data)) {
        Dialogos::MessageDlg(recusa->mensagem, Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
        // The refusal names the field at fault, and anything other than the rent or the reason
        // sends the focus to the date. Nothing has been written at this point.
        QLineEdit *foco = recusa->campo == CampoManual::NovoValor ? EdtValorNovo
                          : recusa->campo == CampoManual::Motivo  ? EdtMotivo
                                                                  : EdtData;
        foco->setFocus();
        return;
    }
    // The adjustment date typed and today's date travel separately, so the recorded adjustment can
    // carry a date other than the day it was entered.
    GravarReajusteManual(m_dm.SQLConnect(), {Contrato(m_dm, "LO_CODIGO").asInteger(), data, novo, EdtMotivo->text()},
                         Relogio::Hoje());
    Dialogos::MessageDlg(QStringLiteral("Locação reajustada com sucesso!"), Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
    // A dataset in edit or insert is not refreshed, which keeps this dialog from disturbing
    // changes still pending there; the new rent then shows only after a later refresh.
    if (m_dm.cds_locacoes.state() == ds::DataSetState::Browse)
        m_dm.cds_locacoes.refresh();
    accept();
}
