/*
 * Edits the termination fine of the contract open in `cds_locacoes` through bound widgets, so what
 * is typed goes to the shared record and not to copies held here. The dataset's signals set the
 * state of the buttons, while the checkbox switches the panel with the amount and the months.
 * Applying saves through DialogoLocacao; the cancel button and reject() drop a pending edit, since
 * the shared record would otherwise stay in edit after the dialog is gone.
 */
#include "contracts/ciclo/uMultaRescisoria.h"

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

TFrm_MultaRescisoria::TFrm_MultaRescisoria(QWidget *dono, TDM &dm)
    : QDialog(dono)
    , m_dm(dm)
{
    setWindowTitle(QStringLiteral("Configurando Multa Rescisória"));
    DtSrc = new ds::DataSource(&dm.cds_locacoes, this);

    DBCheckBox1 = new QCheckBox(QStringLiteral("Cobrar Multa para Rescisão do contrato"));
    ds::FieldBinding::ligar(DBCheckBox1, DtSrc, QStringLiteral("LO_RESCISAO_MULTA"));
    Painel = new QWidget;
    Painel->setAutoFillBackground(true);
    EdtValor = new QLineEdit;
    ds::FieldBinding::ligar(EdtValor, DtSrc, QStringLiteral("LO_RESCISAOVALOR"));
    DBEdit1 = new QLineEdit;
    ds::FieldBinding::ligar(DBEdit1, DtSrc, QStringLiteral("LO_RESCISAOQTDEMESESMINIMO"));
    DBEdit1->installEventFilter(this);
    auto *linhaValor = new QHBoxLayout;
    linhaValor->addWidget(new QLabel(QStringLiteral("Valor da Multa")));
    linhaValor->addWidget(EdtValor);
    auto *linhaMinimo = new QHBoxLayout;
    linhaMinimo->addWidget(new QLabel(QStringLiteral("Desconsiderar multa após ")));
    linhaMinimo->addWidget(DBEdit1);
    linhaMinimo->addWidget(new QLabel(QStringLiteral("meses de ocupação")));
    auto *painel = new QVBoxLayout(Painel);
    painel->addLayout(linhaValor);
    painel->addLayout(linhaMinimo);

    BtnGravar = new QPushButton(QStringLiteral("&Aplicar"));
    BtnGravar->setToolTip(QStringLiteral("F5 - Gravar|Grava o registro atual"));
    BtnGravar->setAutoDefault(false);
    BtnCancelar = new QPushButton(QStringLiteral("Voltar"));
    BtnCancelar->setAutoDefault(false);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnGravar);
    botoes->addWidget(BtnCancelar);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DialogoLocacao::Cabecalho(QStringLiteral("Multa para Rescisão do Contrato"), QStringLiteral("Velq")));
    layout->addWidget(DBCheckBox1);
    layout->addWidget(Painel);
    layout->addLayout(botoes);

    connect(DBCheckBox1, &QCheckBox::clicked, this, &TFrm_MultaRescisoria::AtualizarPainel);
    connect(DtSrc, &ds::DataSource::dataChanged, this, &TFrm_MultaRescisoria::DtSrcDataChange);
    connect(DtSrc, &ds::DataSource::stateChanged, this, &TFrm_MultaRescisoria::DtSrcDataChange);
    connect(BtnGravar, &QPushButton::clicked, this, &TFrm_MultaRescisoria::BtnGravarClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &TFrm_MultaRescisoria::BtnCancelarClick);
    // The signals report later changes only, so the buttons are set once here for the state the
    // dataset already has.
    DtSrcDataChange();
}

void TFrm_MultaRescisoria::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    AtualizarPainel();
}

// Runs on each click and each show: `clicked` is not emitted when code sets the checkbox, so the
// show event brings the panel in line with the record.
void TFrm_MultaRescisoria::AtualizarPainel()
{
    const bool cobra = DBCheckBox1->isChecked();
    Painel->setEnabled(cobra);
    QPalette cores = Painel->palette();
    cores.setColor(QPalette::Window, cobra ? QColor(Qt::white) : QColor(248, 244, 192));
    Painel->setPalette(cores);
}

void TFrm_MultaRescisoria::DtSrcDataChange()
{
    const bool editando = EmEdicao(m_dm.cds_locacoes);
    BtnGravar->setEnabled(editando);
    BtnCancelar->setText(editando ? QStringLiteral("Cancelar") : QStringLiteral("Voltar"));
}

void TFrm_MultaRescisoria::BtnGravarClick()
{
    // Only an Edit state is saved, and a save that returns false keeps the dialog open. In other
    // states the dialog just closes as accepted.
    if (m_dm.cds_locacoes.state() == ds::DataSetState::Edit && !DialogoLocacao::GravarLocacao(m_dm.cds_locacoes))
        return;
    accept();
}

void TFrm_MultaRescisoria::BtnCancelarClick()
{
    if (BtnCancelar->text() == QStringLiteral("Cancelar") && m_dm.cds_locacoes.state() == ds::DataSetState::Edit)
        m_dm.cds_locacoes.cancel();
    // The edit has been dealt with above, so the base method is called directly and not the
    // override below.
    QDialog::reject();
}

void TFrm_MultaRescisoria::reject()
{
    // Esc and the window's close button arrive here without passing BtnCancelarClick, so the edit
    // is cancelled here too.
    if (m_dm.cds_locacoes.state() == ds::DataSetState::Edit)
        m_dm.cds_locacoes.cancel();
    QDialog::reject();
}

bool TFrm_MultaRescisoria::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == DBEdit1 && evento->type() == QEvent::FocusOut)
        DBEdit1Exit();
    return QDialog::eventFilter(objeto, evento);
}

void TFrm_MultaRescisoria::DBEdit1Exit()
{
    bool inteiro = false;
    DBEdit1->text().trimmed().toInt(&inteiro);
    // A whole number is kept, and that test comes first so that merely leaving the field does not
    // open an edit. Otherwise a term of 25 months gives 12, and an unknown term gives 3.
    if (inteiro || !DtSrc->edit())
        return;
    // The default of a new contract: half the term, truncated.
    const ds::Field &prazo = m_dm.cds_locacoes.field(QStringLiteral("LO_QTDMESESCONTRATO"));
    m_dm.cds_locacoes.field(QStringLiteral("LO_RESCISAOQTDEMESESMINIMO")).setValue(prazo.isNull() ? 3 : prazo.asInteger() / 2);
}
