/*
 * Edits the bonus of the current contract: a discount given as a percentage or as a value,
 * optionally limited to a period and with days of grace. Leaving either discount field recomputes
 * the other and the administration fee in the shared `cds_locacoes` record. Applying saves the
 * contract and, for a bonus with a period, a row of BONIFICACAO_HISTORICO in the same save. Two
 * pieces of state steer the closing: `m_periodoAlterado` decides whether an existing history row
 * is updated, and the caption of BtnCancelar decides whether leaving clears fields.
 */
#include "contracts/ciclo/UCad_LocacoesBonificacao.h"

#include "common/data/UDM.h"
#include "common/library/FuncoesData.h"
#include "common/library/Instalacao.h"
#include "contracts/ciclo/DialogoLocacao.h"
#include "contracts/ciclo/UHist_LocacaoBonificacao.h"
#include "platform/core/Dinheiro.h"
#include "platform/core/Relogio.h"
#include "platform/data/DataSource.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/TratamentoErro.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// More than a caption: eventFilter puts it on the button and reject() compares against it, so both
// must use this constant.
const QString Cancelar = QStringLiteral("Cancelar");
const QString MesInicio = QStringLiteral("LO_BONIFICACAO_MESINICIO");
const QString Periodo = QStringLiteral("LO_BONIFICACAO_PERIODO");
const QString Codigo = QStringLiteral("LO_BONIFICACAO_CODIGO");
const QString Carencia = QStringLiteral("LO_BONIFICACAO_CARENCIA");

// The layout comes back without a parent; the form's addRow takes ownership of it.
QHBoxLayout *linha(std::initializer_list<QWidget *> widgets)
{
    auto *l = new QHBoxLayout;
    for (QWidget *w : widgets)
        l->addWidget(w);
    l->addStretch();
    return l;
}

} // namespace

TFrm_Cad_LocacoesBonificacao::TFrm_Cad_LocacoesBonificacao(QWidget *dono, TDM &dm)
    : QDialog(dono)
    , m_dm(dm)
{
    setWindowTitle(QStringLiteral("Cadastro de Locações - Bonificação"));
    DtSrc = new ds::DataSource(&dm.cds_locacoes, this);
    auto *valor = new QLabel;
    ds::FieldBinding::ligar(valor, DtSrc, QStringLiteral("LO_VALOR"));
    EdtBonif = new QLineEdit;
    EdtBonif->setToolTip(QStringLiteral("Informe o percentual de desconto para pagamento até o vencimento"));
    // This binding and the one of the value are kept so that the exit handlers can write the typed
    // text to the field before computing from it.
    m_bonif = ds::FieldBinding::ligar(EdtBonif, DtSrc, QStringLiteral("LO_DESCONTO"));
    EdtBonifValor = new QLineEdit;
    EdtBonifValor->setToolTip(QStringLiteral("Informe o valor de desconto para pagamento até o vencimento"));
    m_bonifValor = ds::FieldBinding::ligar(EdtBonifValor, DtSrc, QStringLiteral("LO_DESCONTOVALOR"));
    CbPeriodo = new QCheckBox(QStringLiteral("Bonificação por período"));
    EdtMesInicio = new QLineEdit;
    ds::FieldBinding::ligar(EdtMesInicio, DtSrc, MesInicio);
    EdtPeriodo = new QLineEdit;
    ds::FieldBinding::ligar(EdtPeriodo, DtSrc, Periodo);
    CbCarencia = new QCheckBox(QStringLiteral("Bonificação com Carência (dias após vencimento)"));
    EdtCarencia = new QLineEdit;
    ds::FieldBinding::ligar(EdtCarencia, DtSrc, Carencia);
    EdtCodigo = new QLineEdit;
    // The code is the key of the history row, given by BtnGravarClick and not typed.
    EdtCodigo->setReadOnly(true);
    ds::FieldBinding::ligar(EdtCodigo, DtSrc, Codigo);
    // The exit handlers hang on focus-out events, which reach eventFilter through this.
    for (QLineEdit *e : {EdtBonif, EdtBonifValor, EdtMesInicio, EdtPeriodo, EdtCarencia, EdtCodigo})
        e->installEventFilter(this);

    BtnGravar = new QPushButton(QStringLiteral("&Aplicar"));
    BtnCancelar = new QPushButton(QStringLiteral("Voltar"));
    BtnHistorico = new QPushButton(QStringLiteral("Histórico de Bonificações"));
    for (QPushButton *b : {BtnGravar, BtnCancelar, BtnHistorico})
        b->setAutoDefault(false);

    auto *campos = new QFormLayout;
    campos->addRow(QStringLiteral("Valor Locação"), valor);
    campos->addRow(QStringLiteral("Bonificação (%)"), linha({EdtBonif, new QLabel(QStringLiteral("($)")), EdtBonifValor}));
    campos->addRow(CbPeriodo);
    campos->addRow(QStringLiteral("Mês de Início"), EdtMesInicio);
    campos->addRow(QStringLiteral("Período de"), linha({EdtPeriodo, new QLabel(QStringLiteral("mêses"))}));
    campos->addRow(CbCarencia);
    campos->addRow(QStringLiteral("Carência até"), linha({EdtCarencia, new QLabel(QStringLiteral("dias"))}));
    campos->addRow(QStringLiteral("Código"), EdtCodigo);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(BtnHistorico);
    botoes->addStretch();
    botoes->addWidget(BtnGravar);
    botoes->addWidget(BtnCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addLayout(botoes);

    // textEdited fires for typing and not for setText, so the month normalised on leaving the
    // field does not count as a change. The text is compared with the stored value, but once set
    // the flag stays until a save succeeds, even if the old text is typed back.
    for (QLineEdit *e : {EdtMesInicio, EdtPeriodo})
        connect(e, &QLineEdit::textEdited, this, [this, e] {
            const ds::Field &f = m_dm.cds_locacoes.field(e == EdtMesInicio ? MesInicio : Periodo);
            if (e->text() != f.asString())
                m_periodoAlterado = true;
        });
    connect(CbPeriodo, &QCheckBox::clicked, this, &TFrm_Cad_LocacoesBonificacao::CbPeriodoClick);
    connect(CbCarencia, &QCheckBox::clicked, this, &TFrm_Cad_LocacoesBonificacao::CbCarenciaClick);
    connect(BtnGravar, &QPushButton::clicked, this, &TFrm_Cad_LocacoesBonificacao::BtnGravarClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &TFrm_Cad_LocacoesBonificacao::reject);
    connect(BtnHistorico, &QPushButton::clicked, this, &TFrm_Cad_LocacoesBonificacao::BtnHistoricoClick);
}

void TFrm_Cad_LocacoesBonificacao::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    ds::DataSet &lo = m_dm.cds_locacoes;
    // A month typed as "3/24" is stored "03/24".
    ds::Field &inicio = lo.field(MesInicio);
    // A record that is not in edit is left as it is: showing the dialog does not open an edit just
    // for this.
    if (!inicio.isNull() && inicio.asString().size() <= 4 && EmEdicao(lo))
        inicio.setValue(u'0' + inicio.asString());
    const bool periodo = !lo.field(Periodo).isNull();
    CbPeriodo->setChecked(periodo);
    // setChecked does not emit clicked, so the handler is called by hand to fill in a missing
    // start month. It is not called for an unset period, because that would open an edit and clear
    // the fields.
    if (periodo)
        CbPeriodoClick(true);
    EdtMesInicio->setEnabled(periodo);
    EdtPeriodo->setEnabled(periodo);
    // Grace needs no handler call, as marking it does no more than enable its field.
    const bool carencia = !lo.field(Carencia).isNull();
    CbCarencia->setChecked(carencia);
    EdtCarencia->setEnabled(carencia);
}

// Does the work of leaving a field, and does it before the field handles the focus loss itself.
// The event is then passed on, so the normal handling still takes place.
bool TFrm_Cad_LocacoesBonificacao::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::FocusOut) {
        if (objeto == EdtBonif)
            EdtBonifExit();
        else if (objeto == EdtBonifValor)
            EdtBonifValorExit();
        else if ((objeto == EdtMesInicio || objeto == EdtCodigo) && !EdtMesInicio->text().trimmed().isEmpty() && DtSrc->edit())
            EdtMesInicio->setText(NormalizaReferencia(EdtMesInicio->text().trimmed()));
        // Leaving any of these three with text in it, typed now or already there, turns the button
        // to "Cancelar", and from then on reject() clears the three fields.
        if ((objeto == EdtMesInicio || objeto == EdtPeriodo || objeto == EdtCarencia) && !static_cast<QLineEdit *>(objeto)->text().isEmpty())
            BtnCancelar->setText(Cancelar);
    }
    return QDialog::eventFilter(objeto, evento);
}

// The percentage is the input here: the bonus value and the fee value are derived from it, and the
// percentage itself is not rewritten. EdtBonifValorExit goes the other way round.
void TFrm_Cad_LocacoesBonificacao::EdtBonifExit()
{
    ds::DataSet &lo = m_dm.cds_locacoes;
    const Currency aluguel = lo.field(QStringLiteral("LO_VALOR")).asCurrency();
    try {
        // Has to come first, since the computation below reads the field and not the editor.
        m_bonif->gravar();
        // A rent of 0 has no bonus to compute.
        if (aluguel.isZero() || !EmEdicao(lo))
            return;
        const BonusETaxa r = BonusETaxaDoAluguel(aluguel, lo.field(QStringLiteral("LO_DESCONTO")).asCurrency(),
                                                 lo.field(QStringLiteral("LO_TAXAADM")).asCurrency());
        lo.field(QStringLiteral("LO_DESCONTOVALOR")).setValue(QVariant::fromValue(r.bonus));
        lo.field(QStringLiteral("LO_TAXAADMVALOR")).setValue(QVariant::fromValue(r.taxa));
    } catch (...) {
        TratarErro(std::current_exception());
    }
}

void TFrm_Cad_LocacoesBonificacao::EdtBonifValorExit()
{
    ds::DataSet &lo = m_dm.cds_locacoes;
    const Currency aluguel = lo.field(QStringLiteral("LO_VALOR")).asCurrency();
    try {
        m_bonifValor->gravar();
        const Currency bonus = lo.field(QStringLiteral("LO_DESCONTOVALOR")).asCurrency();
        const auto percentual = PercentualDoValor(bonus, aluguel);
        // Without a percentage to be had from the two amounts, the typed value stands and the
        // percentage and the fee stay as they were.
        if (!percentual || !EmEdicao(lo))
            return;
        lo.field(QStringLiteral("LO_DESCONTO")).setValue(QVariant::fromValue(*percentual));
        // The fee is worked out from the typed bonus itself, not from the percentage derived from
        // it, so the rounding of the percentage does not reach it.
        lo.field(QStringLiteral("LO_TAXAADMVALOR"))
            .setValue(QVariant::fromValue(TaxaSobreAluguel(aluguel, bonus, lo.field(QStringLiteral("LO_TAXAADM")).asCurrency())));
    } catch (...) {
        TratarErro(std::current_exception());
    }
}

void TFrm_Cad_LocacoesBonificacao::CbPeriodoClick(bool marcado)
{
    EdtMesInicio->setEnabled(marcado);
    EdtPeriodo->setEnabled(marcado);
    ds::DataSet &lo = m_dm.cds_locacoes;
    // If the record cannot be edited, the two inputs have changed their enabled state but no field
    // is touched.
    if (!DtSrc->edit())
        return;
    if (!marcado) {
        // The code goes with the period: a later save with the period marked again finds no code
        // and inserts a new history row instead of changing the old one.
        for (const QString &campo : {MesInicio, Periodo, Codigo})
            lo.field(campo).clear();
        return;
    }
    // A start month already given stays.
    const QString inicio = lo.field(MesInicio).asString().trimmed();
    if (!inicio.isEmpty() && inicio != u"0")
        return;
    const QString cobranca = lo.field(QStringLiteral("LO_INICIOCOBRANCA")).asString().trimmed();
    // The start of billing is proposed when it holds more than two characters, as "04/24" does;
    // otherwise the month of today is.
    lo.field(MesInicio).setValue(cobranca.size() > 2 ? cobranca : DataParaReferencia(Relogio::Hoje()));
}

void TFrm_Cad_LocacoesBonificacao::CbCarenciaClick(bool marcado)
{
    EdtCarencia->setEnabled(marcado);
    // Unmarking removes the stored days; marking changes nothing in the record until a number is
    // given.
    if (!marcado && DtSrc->edit())
        m_dm.cds_locacoes.field(Carencia).clear();
}

// Collects the history command first and then hands it to the contract's save, so that row and
// contract are written together. An error while collecting returns before anything is saved and
// leaves the dialog open.
void TFrm_Cad_LocacoesBonificacao::BtnGravarClick()
{
    Cadeia &lo = m_dm.cds_locacoes;
    // In any state but Edit the dialog just closes, with no post and no history row.
    if (lo.state() != ds::DataSetState::Edit) {
        accept();
        return;
    }
    QList<ComandoLateral> comandos;
    try {
        lo.field(Carencia).setText(EdtCarencia->text());
        const ds::Field &codigo = lo.field(Codigo);
        // History is kept for a bonus with a value, a percentage and a marked period. When one of
        // the three is missing, the contract is saved without a history row and its last check is
        // kept.
        if (lo.field(QStringLiteral("LO_DESCONTOVALOR")).asCurrency() > Currency() && lo.field(QStringLiteral("LO_DESCONTO")).asCurrency() > Currency()
            && CbPeriodo->isChecked()) {
            const QString usuario = Instalacao::CampoUsuarioLogado(QStringLiteral("US_USUARIO"));
            // The parameters that the UPDATE and the INSERT have in common; each adds its own
            // below.
            const QList<std::pair<QString, QVariant>> valores{
                {QStringLiteral("locacao_valor"), lo.field(QStringLiteral("LO_VALOR")).asCurrency().toVariant()},
                {QStringLiteral("bonificacao_valor"), lo.field(QStringLiteral("LO_DESCONTOVALOR")).asCurrency().toVariant()},
                {QStringLiteral("bonificacao_porcentagem"), lo.field(QStringLiteral("LO_DESCONTO")).asCurrency().toVariant()},
                {QStringLiteral("mesinicial"), lo.field(MesInicio).value()},
                {QStringLiteral("qtdemeses"), lo.field(Periodo).value()}};
            // Both a blank code and "-1" stand for a contract with no history row yet.
            const bool existente = !codigo.asString().trimmed().isEmpty() && codigo.asString().trimmed() != u"-1";
            // An existing row is rewritten when the start month or the number of months was
            // edited. A change to the discount alone leaves the row as it is.
            if (existente && m_periodoAlterado) {
                comandos << ComandoSql(QStringLiteral("UPDATE BONIFICACAO_HISTORICO SET BH_LOCACAO_VALOR = :locacao_valor, "
                                                      "BH_BONIFICACAO_VALOR = :bonificacao_valor, BH_BONIFICACAO_PORCENTAGEM = "
                                                      ":bonificacao_porcentagem, BH_MESINICIAL = :mesinicial, BH_QTDEMESES = :qtdemeses, "
                                                      "BH_DESCRICAO = :descricao where BH_CODIGO = :codigo"),
                                       valores + QList<std::pair<QString, QVariant>>{
                                                     {QStringLiteral("descricao"), QStringLiteral("ALTERADO ")
                                                                                       + Relogio::Hoje().toString(QStringLiteral("dd/MM/yyyy"))
                                                                                       + QStringLiteral(" PELO US: ") + usuario},
                                                     {QStringLiteral("codigo"), codigo.value()}});
            } else if (!existente) {
                // Taken with the save: a key another workstation took meanwhile refuses it whole.
                SqlQuery maior(m_dm.SQLConnect());
                maior.setSql(QStringLiteral("SELECT MAX (BH_CODIGO) FROM BONIFICACAO_HISTORICO"));
                maior.open();
                // On an empty table MAX is null, which reads as 0 and gives key 1; with 41 as the
                // highest code the new row gets 42.
                const int chave = maior.value(0).toInt() + 1;
                comandos << ComandoSql(QStringLiteral("INSERT INTO BONIFICACAO_HISTORICO (BH_CODIGO, BH_LOCACAO, BH_LOCACAO_VALOR, "
                                                      "BH_BONIFICACAO_VALOR, BH_BONIFICACAO_PORCENTAGEM, BH_MESINICIAL, BH_QTDEMESES, BH_DATA, "
                                                      "BH_DESCRICAO) VALUES (:bh_codigo, :bh_locacao, :locacao_valor, :bonificacao_valor, "
                                                      ":bonificacao_porcentagem, :mesinicial, :qtdemeses, :bh_data, :bh_descricao)"),
                                       valores + QList<std::pair<QString, QVariant>>{
                                                     {QStringLiteral("bh_codigo"), chave},
                                                     {QStringLiteral("bh_locacao"), lo.field(QStringLiteral("LO_CODIGO")).value()},
                                                     {QStringLiteral("bh_data"), Relogio::Hoje()},
                                                     {QStringLiteral("bh_descricao"),
                                                      QStringLiteral("INCLUÍDA BONIFICAÇÃO PELO USUÁRIO ") + usuario}});
                // Set before the post, so that the contract is saved with the code of the row
                // inserted beside it.
                lo.field(Codigo).setValue(chave);
            }
            // Cleared for a new row and for an existing one, whether or not the period was edited.
            lo.field(QStringLiteral("LO_BONIFICACAO_ULTIMAVERIF")).clear();
        }
    } catch (...) {
        TratarErro(std::current_exception());
        return;
    }
    if (DialogoLocacao::GravarLocacao(lo, comandos)) {
        // Reset after a successful save alone; after a refusal the flag must survive, or the next
        // attempt would leave out the history update.
        m_periodoAlterado = false;
        accept();
    }
}

void TFrm_Cad_LocacoesBonificacao::reject()
{
    // The caption tells whether one of the three fields was left with text in it. The fields are
    // cleared in the record, and this function does not post that change.
    if (BtnCancelar->text() == Cancelar && DtSrc->edit())
        for (const QString &campo : {Carencia, MesInicio, Periodo})
            m_dm.cds_locacoes.field(campo).clear();
    QDialog::reject();
}

void TFrm_Cad_LocacoesBonificacao::BtnHistoricoClick()
{
    Tfrm_locacoesBonificacao_Historico historico(this, m_dm);
    historico.CodigoLocacao = m_dm.cds_locacoes.field(QStringLiteral("LO_CODIGO")).asString();
    // The history dialog gets a code in every case: the text NULL takes the place of an empty one.
    // It has to be set before exec(), which returns when the dialog is closed.
    if (historico.CodigoLocacao.isEmpty())
        historico.CodigoLocacao = QStringLiteral("NULL");
    historico.exec();
}
