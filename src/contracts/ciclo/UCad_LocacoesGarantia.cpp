/*
 * Edits the guarantee flag and its number of months on the current row of the shared
 * `cds_locacoes`, through field bindings. Applying saves the row if it is in edit state, and
 * accepting and rejecting both end in done(), which wipes the months of a contract whose box is
 * unticked. The caption of BtnCancelar doubles as state: it tells whether the months are being
 * typed, and reject() reads it to decide whether to discard them.
 */
#include "contracts/ciclo/UCad_LocacoesGarantia.h"

#include "common/data/UDM.h"
#include "contracts/ciclo/DialogoLocacao.h"
#include "platform/data/DataSource.h"
#include "platform/ui/FieldBinding.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString Cancelar = QStringLiteral("Cancelar");
const QString Voltar = QStringLiteral("Voltar");

} // namespace

TFrm_Cad_LocacoesGarantia::TFrm_Cad_LocacoesGarantia(QWidget *dono, TDM &dm)
    : QDialog(dono)
    , m_dm(dm)
{
    setWindowTitle(QStringLiteral("Cadastro de Locações - Garantia"));
    DtSrc = new ds::DataSource(&dm.cds_locacoes, this);
    CBGarantia = new QCheckBox(QStringLiteral("Com Garantia"));
    CBGarantia->setToolTip(
        QStringLiteral("Marque se desejar que o sistema calcule pagamento ao proprietário mesmo sem ter recebido do inquilino ainda"));
    ds::FieldBinding::ligar(CBGarantia, DtSrc, QStringLiteral("LO_GARANTIA"));
    EdtPeriodo = new QLineEdit;
    ds::FieldBinding::ligar(EdtPeriodo, DtSrc, QStringLiteral("LO_GARANTIA_PERIODO"));
    EdtPeriodo->installEventFilter(this);

    BtnGravar = new QPushButton(QStringLiteral("&Aplicar"));
    BtnGravar->setDefault(true);
    BtnCancelar = new QPushButton(Voltar);
    BtnCancelar->setAutoDefault(false);

    auto *periodo = new QHBoxLayout;
    periodo->addWidget(new QLabel(QStringLiteral("Garantia de ")));
    periodo->addWidget(EdtPeriodo);
    periodo->addWidget(new QLabel(QStringLiteral("meses")));
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnGravar);
    botoes->addWidget(BtnCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(CBGarantia);
    layout->addLayout(periodo);
    layout->addWidget(new QLabel(QStringLiteral("Ex - Garantia 3 Meses (Aluguél de 01/17 possui garantia até 03/17)")));
    layout->addLayout(botoes);

    // `clicked` comes from the user and not from setChecked(), so a tick loaded from the record
    // does not enable the months field; showEvent() handles that case by reading LO_GARANTIA
    // itself.
    connect(CBGarantia, &QCheckBox::clicked, EdtPeriodo, &QWidget::setEnabled);
    connect(EdtPeriodo, &QLineEdit::textEdited, this, [this] { BtnCancelar->setText(Cancelar); });
    connect(BtnGravar, &QPushButton::clicked, this, &TFrm_Cad_LocacoesGarantia::BtnGravarClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &TFrm_Cad_LocacoesGarantia::reject);
}

bool TFrm_Cad_LocacoesGarantia::comGarantia() const
{
    return CBGarantia->isChecked();
}

// Writes the field and not the checkbox, so the value belongs to the record and can be saved with
// it. When the row cannot enter edit, the request is dropped silently.
void TFrm_Cad_LocacoesGarantia::setComGarantia(bool marcar)
{
    if (!DtSrc->edit())
        return;
    m_dm.cds_locacoes.field(QStringLiteral("LO_GARANTIA")).setValue(marcar ? QStringLiteral("S") : QStringLiteral("N"));
}

void TFrm_Cad_LocacoesGarantia::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    EdtPeriodo->setEnabled(m_dm.cds_locacoes.field(QStringLiteral("LO_GARANTIA")).asString() == u"S");
}

bool TFrm_Cad_LocacoesGarantia::eventFilter(QObject *objeto, QEvent *evento)
{
    // Leaving the months field puts the caption back, so a later reject() keeps what was typed.
    // Escape pressed while the field still has the focus finds "Cancelar" and clears the months.
    if (objeto == EdtPeriodo && evento->type() == QEvent::FocusOut)
        BtnCancelar->setText(Voltar);
    return QDialog::eventFilter(objeto, evento);
}

void TFrm_Cad_LocacoesGarantia::LimparPeriodoSemGarantia()
{
    if (!CBGarantia->isChecked() && EmEdicao(m_dm.cds_locacoes))
        m_dm.cds_locacoes.field(QStringLiteral("LO_GARANTIA_PERIODO")).clear();
}

void TFrm_Cad_LocacoesGarantia::BtnGravarClick()
{
    // A row in a state other than Edit is accepted without being saved here. The months are
    // cleared before the save, so an unticked guarantee is not stored with a leftover period.
    if (m_dm.cds_locacoes.state() == ds::DataSetState::Edit) {
        LimparPeriodoSemGarantia();
        if (!DialogoLocacao::GravarLocacao(m_dm.cds_locacoes))
            return;
    }
    accept();
}

void TFrm_Cad_LocacoesGarantia::reject()
{
    if (BtnCancelar->text() == Cancelar && EmEdicao(m_dm.cds_locacoes)) {
        EdtPeriodo->clear();
        m_dm.cds_locacoes.field(QStringLiteral("LO_GARANTIA_PERIODO")).clear();
    }
    QDialog::reject();
}

void TFrm_Cad_LocacoesGarantia::done(int resultado)
{
    LimparPeriodoSemGarantia();
    QDialog::done(resultado);
}
