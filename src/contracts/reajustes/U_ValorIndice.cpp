/*
 * Edits one row of cds_indicevalor, the value list of the index that is current in cds_indices.
 * The constructor fills the boxes from those two data sets, and BtnOKClick checks the boxes,
 * writes the row and closes the dialog with accept. Both data sets are shared through the TDM, so
 * their current rows decide what is shown and saved: they must be in place before the dialog is
 * built and stay there until it closes.
 */
#include "contracts/reajustes/U_ValorIndice.h"

#include "common/data/UDM.h"
#include "common/library/FuncoesData.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Dialogos.h"

#include <QDate>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
const QString TituloGravar = QStringLiteral("Erro (Gravar)");
}

TFrm_ValorIndice::TFrm_ValorIndice(QWidget *dono, TDM &dm, bool incluindo)
    : QDialog(dono)
    , LblIndice(new QLabel(this))
    , EdtMes(new QLineEdit(this))
    , EdtValor(new QLineEdit(this))
    , BtnOK(new QPushButton(QStringLiteral("&Gravar"), this))
    , BtnCancelar(new QPushButton(QStringLiteral("&Cancelar"), this))
    , m_dm(dm)
    , m_incluindo(incluindo)
{
    setObjectName(QStringLiteral("Frm_ValorIndice"));
    setWindowTitle(QStringLiteral("VALOR DO ÍNDICE "));
    LblIndice->setObjectName(QStringLiteral("LblIndice"));
    QFont negrito = font();
    negrito.setBold(true);
    negrito.setPointSize(negrito.pointSize() + 2);
    LblIndice->setFont(negrito);
    EdtMes->setObjectName(QStringLiteral("EdtMes"));
    // The limit also cuts text set from code, so whatever the reference functions return has to
    // fit in five characters.
    EdtMes->setMaxLength(5);
    EdtValor->setObjectName(QStringLiteral("EdtValor"));
    // Digits and one comma; monthly variations go negative, so one leading minus too.
    EdtValor->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]{0,13}(,[0-9]{0,2})?")), EdtValor));
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));

    auto *campos = new QFormLayout;
    campos->addRow(QStringLiteral("Mês Referência"), EdtMes);
    campos->addRow(QStringLiteral("Variação"), EdtValor);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnOK);
    botoes->addWidget(BtnCancelar);
    auto *v = new QVBoxLayout(this);
    v->addWidget(LblIndice);
    v->addLayout(campos);
    v->addLayout(botoes);

    LblIndice->setText(m_dm.cds_indices.field(QStringLiteral("ID_INDICE")).asString());
    ds::ClientDataSet &valores = m_dm.cds_indicevalor;
    // The new month follows the last row in the list's own order, so the list is moved there first
    // and stays there. With no rows yet, today's month is proposed.
    if (m_incluindo) {
        valores.last();
        EdtMes->setText(valores.isEmpty() ? DataParaReferencia(QDate::currentDate())
                                          : ProximaReferencia(valores.field(QStringLiteral("IV_MES")).asString()));
    } else {
        EdtMes->setText(valores.field(QStringLiteral("IV_MES")).asString());
        // The validator admits digits, one comma and a leading minus, so grouping dots are taken
        // out: 1.234,56 is shown as 1234,56.
        EdtValor->setText(valores.field(QStringLiteral("IV_VALOR")).asCurrency().toBr().remove(u'.'));
    }
    // The month identifies the row, so it can only be typed for a new one; the editing branch of
    // BtnOKClick writes IV_VALOR alone.
    EdtMes->setEnabled(m_incluindo);
    connect(EdtMes, &QLineEdit::editingFinished, this, &TFrm_ValorIndice::EdtMesExit);
    connect(BtnOK, &QPushButton::clicked, this, &TFrm_ValorIndice::BtnOKClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrm_ValorIndice::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    EdtValor->setFocus();
}

void TFrm_ValorIndice::EdtMesExit()
{
    // A blank box is left blank, so that BtnOKClick can report the missing month.
    if (!EdtMes->text().trimmed().isEmpty())
        EdtMes->setText(NormalizaReferencia(EdtMes->text()));
}

// Asks the database, not the loaded list, whether the index already has a row for the month.
bool TFrm_ValorIndice::mesJaCadastrado(int indice, const QString &mes) const
{
    SqlQuery q(m_dm.SQLConnect());
    q.setSql(QStringLiteral("select IV_MES FROM INDICEVALOR WHERE (IV_CODIGOINDICE = :INDICE) AND (IV_MES = :MES)"));
    q.setParam(QStringLiteral("INDICE"), indice);
    q.setParam(QStringLiteral("MES"), mes);
    q.open();
    return !q.eof();
}

void TFrm_ValorIndice::BtnOKClick()
{
    // The checks come before append() or edit(), so an early return leaves no half-made row in the
    // shared data set.
    const QString mes = EdtMes->text().trimmed();
    if (mes.isEmpty()) {
        Dialogos::MessageBox(QStringLiteral("Mês inválido. Por favor, informe o mês corretamente."), TituloGravar,
                             Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        EdtMes->setFocus();
        return;
    }
    // Each part of the validator's pattern is optional, so an empty box or a lone "-" gets past
    // it; this parse decides whether there is a number.
    const auto valor = Currency::parseBr(EdtValor->text());
    if (!valor) {
        Dialogos::MessageBox(QStringLiteral("Valor inválido. Por favor, informe a variação corretamente."), TituloGravar,
                             Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        EdtValor->setFocus();
        return;
    }
    ds::ClientDataSet &valores = m_dm.cds_indicevalor;
    if (m_incluindo) {
        const int indice = m_dm.cds_indices.field(QStringLiteral("ID_CODIGO")).asInteger();
        if (mesJaCadastrado(indice, mes)) {
            Dialogos::MessageBox(QStringLiteral("Mês informado já encontra-se cadastrado."), TituloGravar,
                                 Dialogos::MB_OK | Dialogos::MB_ICONERROR);
            return;
        }
        valores.append();
        valores.field(QStringLiteral("IV_CODIGOINDICE")).setValue(indice);
        valores.field(QStringLiteral("IV_MES")).setValue(mes);
    } else {
        valores.edit();
    }
    valores.field(QStringLiteral("IV_VALOR")).setAsCurrency(*valor);
    // When the post fails, the pending row is dropped so that the list does not stay in insert or
    // edit state. The error then goes on to the caller, and accept() is not reached.
    try {
        valores.post();
    } catch (...) {
        valores.cancel();
        throw;
    }
    accept();
}
