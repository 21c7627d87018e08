/*
 * Links three controls, start date, term and end date, so that leaving one of them recalculates a
 * date. The event filter picks the direction, and Calcular() flushes the typed date to its field,
 * shifts it by the term and writes the opposite date field. Changing the unit goes the other way:
 * AtualizarPrazo() derives the term from the two stored dates. The results stay as pending edits
 * in the shared `cds_locacoes`.
 */
#include "contracts/ciclo/UCad_Locacoes_DataContrato.h"

#include "common/data/UDM.h"
#include "contracts/ciclo/DialogoLocacao.h"
#include "contracts/ciclo/PrazoContrato.h"
#include "platform/data/DataSource.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

using PrazoContrato::Unidade;

namespace {

const QString Inicio = QStringLiteral("LO_DATAINICIOCONTR");
const QString Fim = QStringLiteral("LO_DATAFIMCONTR");

} // namespace

TFrm_Cad_Locacao_CalculaData::TFrm_Cad_Locacao_CalculaData(QWidget *dono, TDM &dm)
    : QDialog(dono)
    , m_dm(dm)
{
    setWindowTitle(QStringLiteral("Calulo da Data de Fim do Contrato de Locação"));
    DtSrc = new ds::DataSource(&dm.cds_locacoes, this);
    DBEdit3 = new QLineEdit;
    DBEdit3->setToolTip(QStringLiteral("Informe a data de início da locação (data do contrato)"));
    m_inicio = ds::FieldBinding::ligar(DBEdit3, DtSrc, Inicio);
    EdtPrazo = new QSpinBox;
    // A span typed as dates may run backwards: the term then shows it.
    EdtPrazo->setRange(-99999, 99999);
    DBEdit5 = new QLineEdit;
    DBEdit5->setToolTip(QStringLiteral("Informe a data de fim da locação (data do contrato)"));
    m_fim = ds::FieldBinding::ligar(DBEdit5, DtSrc, Fim);
    for (QWidget *w : {static_cast<QWidget *>(DBEdit3), static_cast<QWidget *>(EdtPrazo), static_cast<QWidget *>(DBEdit5)})
        w->installEventFilter(this);

    auto *grupo = new QGroupBox(QStringLiteral("Prazo em"));
    auto *radios = new QHBoxLayout(grupo);
    RGPrazo = new QButtonGroup(this);
    int id = 0;
    for (const char *texto : {"&Dias", "&Meses", "&Anos"}) {
        auto *r = new QRadioButton(QString::fromUtf8(texto));
        RGPrazo->addButton(r, id++);
        radios->addWidget(r);
    }
    // Months must be the unit checked here, because the end of the constructor fills the term with
    // MesesInteiros(). setChecked() does not emit idClicked, so this line does not start a
    // recalculation.
    RGPrazo->button(1)->setChecked(true);

    BtnOK = new QPushButton(QStringLiteral("&OK"));
    BtnOK->setToolTip(QStringLiteral("Cancela a geração"));
    BtnOK->setAutoDefault(false);

    auto *campos = new QFormLayout;
    campos->addRow(QStringLiteral("Data Início"), DBEdit3);
    campos->addRow(QStringLiteral("Quantidade [+]"), EdtPrazo);
    campos->addRow(grupo);
    campos->addRow(QStringLiteral("Data Fim [=]"), DBEdit5);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DialogoLocacao::Cabecalho(QStringLiteral("Data de Fim do Contrato"), QStringLiteral("Velquora")));
    layout->addLayout(campos);
    layout->addWidget(BtnOK, 0, Qt::AlignRight);

    connect(RGPrazo, &QButtonGroup::idClicked, this, &TFrm_Cad_Locacao_CalculaData::AtualizarPrazo);
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);

    EdtPrazo->setValue(PrazoContrato::MesesInteiros(dm.cds_locacoes.field(Inicio).asDate(), dm.cds_locacoes.field(Fim).asDate()));
}

// Expresses the stored span in the chosen unit and leaves both dates alone. The ids of RGPrazo are
// cast straight to Unidade, so the order of the radio buttons has to match that enumeration.
void TFrm_Cad_Locacao_CalculaData::AtualizarPrazo()
{
    EdtPrazo->setValue(PrazoContrato::PrazoEm(Unidade(RGPrazo->checkedId()), m_dm.cds_locacoes.field(Inicio).asDate(),
                                              m_dm.cds_locacoes.field(Fim).asDate()));
}

bool TFrm_Cad_Locacao_CalculaData::eventFilter(QObject *objeto, QEvent *evento)
{
    // Calculation waits for the focus to leave, so a half-typed date is not read. A new start or
    // term moves the end; a new end moves the start and keeps the term.
    if (evento->type() == QEvent::FocusOut) {
        if (objeto == DBEdit3 || objeto == EdtPrazo)
            Calcular(1);
        else if (objeto == DBEdit5)
            Calcular(-1);
    }
    return QDialog::eventFilter(objeto, evento);
}

// With 12 and months chosen, leaving the start field gives sentido 1: the start is shifted by 12
// months and stored in LO_DATAFIMCONTR. Leaving the end field gives -1, and the result goes to
// LO_DATAINICIOCONTR.
void TFrm_Cad_Locacao_CalculaData::Calcular(int sentido)
{
    ds::FieldBinding *origem = sentido > 0 ? m_inicio : m_fim;
    ds::Field &destino = m_dm.cds_locacoes.field(sentido > 0 ? Fim : Inicio);
    std::optional<QDate> data;
    try {
        // What was typed reaches the field before the date is read.
        origem->gravar();
        data = PrazoContrato::Deslocar(origem->field()->asDate(), EdtPrazo->value(), Unidade(RGPrazo->checkedId()), sentido);
        if (data && DtSrc->edit())
            destino.setValue(*data);
    } catch (...) {
        // The failure may come after the date was calculated, while it was being stored, so the
        // result is emptied to make the error message below appear in that case too.
        data.reset();
        // The date typed is dropped: the edit shows the stored one again.
        if (EmEdicao(m_dm.cds_locacoes))
            origem->field()->setValue(origem->field()->value());
    }
    if (!data)
        Dialogos::MessageDlg(QStringLiteral("Desculpe, não foi possível calcular o prazo."), Dialogos::Tipo::Erro, Dialogos::BotaoOk);
}
