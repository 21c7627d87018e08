/*
 * Edits the current line of the receipts form's in-memory items through data-bound controls. The
 * constructor binds them and may already start an edit; showEvent then opens up the extra controls
 * if the line is an adjustment (LANC_AJUSTADO "S"). BtnOKClick completes the derived columns and
 * posts, while closing in another way cancels through done. The dialog has no copy of the line, so
 * the form's header and item cursors must stay where they are while it is open.
 */
#include "receipts/UAlteraItens.h"

#include "clients/ControlesCliente.h"
#include "common/data/Cadeia.h"
#include "common/library/FuncoesData.h"
#include "common/forms/ControlesFiltro.h"
#include "entries/AcoesLancamento.h"
#include "platform/data/DataSource.h"
#include "platform/ui/FieldBinding.h"
#include "receipts/DialogoItemRecibo.h"
#include "receipts/URecibosLocacoes.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrm_AlteraItens::TFrm_AlteraItens(QWidget *dono, TFrm_RecibosLocacoes &recibos)
    : QDialog(dono)
    , m_recibos(recibos)
    , DsDRecLocTemp(new ds::DataSource(&recibos.CdsDRecLocTemp(), this))
{
    const DialogoItemRecibo base =
        MontarDialogoItem(this, QStringLiteral("Frm_AlteraItens"), QStringLiteral("ITENS - Altera Itens dos Recibos"), QStringLiteral("Altera Item"),
                          QStringLiteral("Informe a descrição do item"));
    EdtDescr = base.EdtDescr;
    // Stays locked for ordinary lines; showEvent unlocks it for adjustments.
    EdtDescr->setReadOnly(true);
    BtnOK = base.BtnOK;
    BtnCancelar = base.BtnCancelar;
    EdtValor = EditItem(this, "EdtValor", QStringLiteral("Informe o valor do item"));
    DBEdit1 = EditItem(this, "DBEdit1", QStringLiteral("Informe a data de vencimento do item"));
    CaixaTipo = new QGroupBox(QStringLiteral("Tipo"), this);
    CaixaTipo->setToolTip(QStringLiteral("Selecione se o item e referente a desconto/acréscimo ou se deseja lançar para próximo recibo"));
    RGTipo = PreencherOpcoes(CaixaTipo, {QStringLiteral("&Desconto/Acréscimo"), QStringLiteral("&Lancar no Próximo Recibo")}, -1, Qt::Horizontal);
    CaixaMes = new QGroupBox(QStringLiteral("Lançar com Mês de Ref. "), this);
    CaixaMes->setToolTip(QStringLiteral("Se for pra lançar no próximo recibo escolha em que mês lançar"));
    RGMes = PreencherOpcoes(CaixaMes, {QStringLiteral("&Mês Atual"), QStringLiteral("&Próximo Mês")}, -1, Qt::Horizontal);
    // Both boxes start hidden, and RGTipoChange relies on CaixaTipo's visibility to know whether
    // the month box may appear.
    CaixaTipo->hide();
    CaixaMes->hide();
    base.campos->addRow(QStringLiteral("Descrição"), EdtDescr);
    base.campos->addRow(QStringLiteral("Valor"), EdtValor);
    base.campos->addRow(QStringLiteral("Vencimento"), DBEdit1);
    base.caixas->addWidget(CaixaTipo);
    base.caixas->addWidget(CaixaMes);

    ds::FieldBinding::ligar(EdtDescr, DsDRecLocTemp, QStringLiteral("DRL_DESCRICAO"));
    ds::FieldBinding::ligar(EdtValor, DsDRecLocTemp, QStringLiteral("DRL_VALORPAGO"));
    ds::FieldBinding::ligar(DBEdit1, DsDRecLocTemp, QStringLiteral("DRL_VENCIMENTO"));
    // The values follow the order of the buttons: the first stores "D", the second "P". Reordering
    // the options means reordering these.
    ds::FieldBinding::ligar(RGTipo, DsDRecLocTemp, QStringLiteral("DRL_TIPO"), {QStringLiteral("D"), QStringLiteral("P")});

    const QString mesRecibo = m_recibos.CdsRecLocTemp().field(QStringLiteral("RL_MESREF")).asString();
    // A line already carried to a month other than the receipt's keeps that month and only shows
    // the second option. Otherwise the handler is called by hand, since setChecked does not emit
    // idClicked, and it writes the receipt's month into the line.
    if (CampoItem(m_recibos, "MESLANCAMENTO").asString() != mesRecibo) {
        RGMes->button(ProximoMes)->setChecked(true);
    } else {
        RGMes->button(MesAtual)->setChecked(true);
        RGMesClick();
    }
    // RGTipoChange itself writes DRL_DESCRICAO, so reacting to that field as well would call it
    // again from within. The field can also be null, which is ignored.
    connect(DsDRecLocTemp, &ds::DataSource::dataChanged, this, [this](ds::Field *campo) {
        if (campo && campo->name() == u"DRL_TIPO")
            RGTipoChange();
    });
    connect(RGMes, &QButtonGroup::idClicked, this, [this] { RGMesClick(); });
    connect(BtnOK, &QPushButton::clicked, this, Seguro([this] { BtnOKClick(); }));
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TFrm_AlteraItens::~TFrm_AlteraItens() = default;

bool TFrm_AlteraItens::ajuste() const
{
    return CampoItem(m_recibos, "LANC_AJUSTADO").asString() == u"S";
}

// Adjustment lines get the taller window, an editable description and, when of type "P", the month
// box. Other lines start directly on the paid value.
void TFrm_AlteraItens::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    if (ajuste()) {
        setFixedHeight(325);
        CaixaTipo->show();
        EdtDescr->setReadOnly(false);
        EdtDescr->setFocus();
        CaixaMes->setVisible(CampoItem(m_recibos, "DRL_TIPO").asString() == u"P");
    } else {
        setFixedHeight(239);
        EdtValor->setFocus();
    }
}

void TFrm_AlteraItens::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(evento);
}

// Both accept and reject end here. After a save the line has been posted and is no longer being
// edited, so only an abandoned edit is cancelled.
void TFrm_AlteraItens::done(int resultado)
{
    // Closing without "&Gravar" leaves the line as it was.
    if (EmEdicao(m_recibos.CdsDRecLocTemp()))
        m_recibos.CdsDRecLocTemp().cancel();
    QDialog::done(resultado);
}

// Replaces the description with the standard text of the chosen type, including one the user
// typed. For "D" the sign decides: 10.00 gives "Acrescimo", -10.00 gives "Desconto", and so does
// zero.
void TFrm_AlteraItens::RGTipoChange()
{
    if (CampoItem(m_recibos, "DRL_TIPO").asString() == u"P") {
        CampoItem(m_recibos, "DRL_DESCRICAO").setAsString(QStringLiteral("Lancado no proximo mes"));
        CaixaMes->setVisible(CaixaTipo->isVisible());
    } else {
        CampoItem(m_recibos, "DRL_DESCRICAO")
            .setAsString(CampoItem(m_recibos, "DRL_VALORPAGO").asCurrency() > Currency() ? QStringLiteral("Acrescimo")
                                                                                   : QStringLiteral("Desconto"));
        CaixaMes->hide();
    }
}

void TFrm_AlteraItens::RGMesClick()
{
    ds::MemDataSet &itens = m_recibos.CdsDRecLocTemp();
    // The constructor can call this before anything has been typed, so the line may not be in edit
    // mode yet.
    if (!EmEdicao(itens))
        itens.edit();
    const QString mesRecibo = m_recibos.CdsRecLocTemp().field(QStringLiteral("RL_MESREF")).asString();
    CampoItem(m_recibos, "MESLANCAMENTO")
        .setAsString(RGMes->checkedId() == ProximoMes ? ProximaReferencia(mesRecibo) : mesRecibo);
}

void TFrm_AlteraItens::BtnOKClick()
{
    ds::MemDataSet &itens = m_recibos.CdsDRecLocTemp();
    // Writes what the edits hold into the fields first, because the sums below read the fields and
    // not the controls.
    for (QLineEdit *e : {EdtDescr, EdtValor, DBEdit1})
        if (auto *ligacao = e->findChild<ds::FieldBinding *>())
            ligacao->gravar();
    if (EmEdicao(itens)) {
        if (ajuste()) {
            // An adjustment has no earlier amount to compare with, so its value simply follows
            // what was entered as paid.
            CampoItem(m_recibos, "DRL_VALOR").setValue(CampoItem(m_recibos, "DRL_VALORPAGO").value());
        } else {
            // With DRL_VALOR 100.00 and 80.00 paid, 20.00 goes into each of the three columns;
            // paying more than the value makes it negative. DRL_VALOR keeps the original amount,
            // so a later edit of the line starts from the same base.
            const Currency diferenca = CampoItem(m_recibos, "DRL_VALOR").asCurrency() - CampoItem(m_recibos, "DRL_VALORPAGO").asCurrency();
            for (const char *campo : {"DRL_TAXAADMVALOR", "DRL_MULTA", "DRL_MULTAAPENAS"})
                CampoItem(m_recibos, campo).setAsCurrency(diferenca);
            CampoItem(m_recibos, "DRL_JUROSAPENAS").setAsCurrency(Currency());
        }
        itens.post();
    }
    accept();
}
