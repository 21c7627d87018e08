/*
 * Edits the percentage, the new rent and the remarks of the current record in the review's
 * CdsRecLocTemp. The two amounts go through aplicarDigitado when their box is left, while remarks
 * are written at each keystroke. Saving checks both amounts again and posts; closing any other way
 * leaves the record to the destructor, which cancels it. The dialog works on the dataset's current
 * row, so the row must not change while it is open.
 */
#include "contracts/reajustes/UReajusteAlteracao.h"

#include "common/data/UDM.h"
#include "common/library/DireitosUsuario.h"
#include "contracts/reajustes/RevisaoReajustes.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {
ds::Field &Campo(ds::DataSet &d, const char *nome) { return d.field(QString::fromLatin1(nome)); }
}

TFrm_ReajusteAlteracao::TFrm_ReajusteAlteracao(QWidget *dono, RevisaoReajustes &revisao)
    : QDialog(dono)
    , DBEdtPercentual(new QLineEdit(this))
    , DBEdtValor(new QLineEdit(this))
    , DBEdtObs(new QLineEdit(this))
    , BtnGravar(new QPushButton(QStringLiteral("&Gravar"), this))
    , BtnCancelar(new QPushButton(QStringLiteral("&Cancelar"), this))
    , m_revisao(revisao)
{
    setObjectName(QStringLiteral("Frm_ReajusteAlteracao"));
    setWindowTitle(QStringLiteral("REAJUSTE - Alteração"));
    DBEdtPercentual->setObjectName(QStringLiteral("DBEdtPercentual"));
    DBEdtPercentual->setToolTip(QStringLiteral("Informe o percentual de reajuste para a locação"));
    DBEdtValor->setObjectName(QStringLiteral("DBEdtValor"));
    DBEdtValor->setToolTip(QStringLiteral("Informe o valor reajustado para a locação"));
    DBEdtObs->setObjectName(QStringLiteral("DBEdtObs"));
    DBEdtObs->setMaxLength(250);
    BtnGravar->setObjectName(QStringLiteral("BtnGravar"));
    // In a QDialog, Enter presses an auto-default button. Turning that off lets Enter in a box
    // confirm the amount without also saving and closing.
    BtnGravar->setAutoDefault(false);
    // A click takes no focus: a refused amount is refused by the click
    // itself, which then saves nothing.
    BtnGravar->setFocusPolicy(Qt::TabFocus);
    BtnCancelar->setAutoDefault(false);

    ds::DataSet &d = m_revisao.CdsRecLocTemp;
    auto *titulo = new QLabel(QStringLiteral("Alteração de Reajuste"), this);
    QFont negrito = titulo->font();
    negrito.setBold(true);
    titulo->setFont(negrito);
    auto *campos = new QFormLayout;
    // These values are read once, while the dialog is built, and are not updated afterwards.
    const auto fixo = [&](const QString &rotulo, const char *campo) {
        campos->addRow(rotulo, new QLabel(Campo(d, campo).displayText(), this));
    };
    fixo(QStringLiteral("Locação"), "RJ_LOCACAO");
    fixo(QStringLiteral("Endereço"), "IM_ENDERECO");
    fixo(QStringLiteral("Locatário"), "CL_NOME");
    fixo(QStringLiteral("Proprietário"), "CL_NOMEPROP");
    fixo(QStringLiteral("Índice"), "ID_INDICE");
    fixo(QStringLiteral("Data Reajuste"), "RJ_DATAREAJUSTE");
    fixo(QStringLiteral("Valor Anterior"), "RJ_VALORANTERIOR");
    campos->addRow(QStringLiteral("Percentual Reajuste"), DBEdtPercentual);
    campos->addRow(QStringLiteral("Valor Reajustado"), DBEdtValor);
    campos->addRow(QStringLiteral("Observações"), DBEdtObs);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnGravar);
    botoes->addWidget(BtnCancelar);
    auto *v = new QVBoxLayout(this);
    v->addWidget(titulo);
    v->addWidget(new QLabel(QStringLiteral("Velq"), this));
    v->addLayout(campos);
    v->addLayout(botoes);
    mostrarValores();
    DBEdtObs->setText(Campo(d, "RJ_OBS").asString());

    // Right "C" removes the save button, leaving the dialog for consultation.
    BtnGravar->setVisible(DireitosUsuario::Flag(QStringLiteral("US_OPREAJUSTES")) != QLatin1String("C"));
    connect(DBEdtPercentual, &QLineEdit::editingFinished, this, &TFrm_ReajusteAlteracao::DBEdtPercentualExit);
    connect(DBEdtValor, &QLineEdit::editingFinished, this, &TFrm_ReajusteAlteracao::DBEdtValorExit);
    // textEdited reports only typing by the user, so filling the box from code never opens an
    // edit.
    connect(DBEdtObs, &QLineEdit::textEdited, this, [this](const QString &texto) {
        editar();
        m_revisao.CdsRecLocTemp.field(QStringLiteral("RJ_OBS")).setValue(texto);
    });
    connect(BtnGravar, &QPushButton::clicked, this, &TFrm_ReajusteAlteracao::BtnGravarClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// After a successful save the record is back in Browse and nothing happens here. Any other exit
// with changes pending undoes them.
TFrm_ReajusteAlteracao::~TFrm_ReajusteAlteracao()
{
    ds::DataSet &d = m_revisao.CdsRecLocTemp;
    if (d.state() != ds::DataSetState::Browse)
        d.cancel();
}

void TFrm_ReajusteAlteracao::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    DBEdtPercentual->setFocus();
}

// Both boxes are rewritten from the record, which discards refused text and shows whatever a
// change to one amount did to the other.
void TFrm_ReajusteAlteracao::mostrarValores()
{
    ds::DataSet &d = m_revisao.CdsRecLocTemp;
    DBEdtPercentual->setText(Campo(d, "RJ_PERCENTUALREAJ").asCurrency().toBr());
    DBEdtValor->setText(Campo(d, "RJ_VALORREAJUSTADO").asCurrency().toBr());
}

void TFrm_ReajusteAlteracao::editar()
{
    // An edit already opened by another box goes on, so all changes are posted or cancelled
    // together.
    if (m_revisao.CdsRecLocTemp.state() == ds::DataSetState::Browse)
        m_revisao.CdsRecLocTemp.edit();
}

// Returns false when the amount was refused or a check is already running, and true when saving
// may go on, whether or not anything changed.
bool TFrm_ReajusteAlteracao::aplicarDigitado(QLineEdit *edit, const char *campo, void (RevisaoReajustes::*alterar)(Currency))
{
    // Moving the focus back to a refused box makes the other box lose it and emit editingFinished,
    // which would start a second check inside the first.
    if (m_conferindo)
        return false;
    m_conferindo = true;
    // Clears the flag on every return and also when an exception passes through.
    const auto fim = qScopeGuard([this] { m_conferindo = false; });
    std::optional<Currency> digitado;
    try {
        digitado = TDM::ConferirValorDigitado(edit->text());
    } catch (const ds::ValorRecusado &) {
        mostrarValores();
        edit->setFocus();
        edit->selectAll();
        return false;
    }
    // No amount was given, so the stored values come back and this does not block saving.
    if (!digitado) {
        mostrarValores();
        return true;
    }
    // Merely passing through a box must not recalculate: with 5 stored and 5 in the box, alterar
    // is not called and the record does not enter edit.
    if (*digitado != Campo(m_revisao.CdsRecLocTemp, campo).asCurrency()) {
        editar();
        (m_revisao.*alterar)(*digitado);
        mostrarValores();
    }
    return true;
}

bool TFrm_ReajusteAlteracao::DBEdtPercentualExit()
{
    return aplicarDigitado(DBEdtPercentual, "RJ_PERCENTUALREAJ", &RevisaoReajustes::AlterarPercentual);
}

bool TFrm_ReajusteAlteracao::DBEdtValorExit()
{
    return aplicarDigitado(DBEdtValor, "RJ_VALORREAJUSTADO", &RevisaoReajustes::AlterarValor);
}

void TFrm_ReajusteAlteracao::BtnGravarClick()
{
    // Clicking the button takes no focus, so the box being typed in has not been checked yet. The
    // percentage goes first, and if it is refused the rent is not examined.
    if (!DBEdtPercentualExit() || !DBEdtValorExit())
        return;
    // With nothing changed the record is still in Browse, so there is nothing to post and the
    // dialog simply closes as accepted.
    if (m_revisao.CdsRecLocTemp.state() != ds::DataSetState::Browse)
        m_revisao.CdsRecLocTemp.post();
    accept();
}
