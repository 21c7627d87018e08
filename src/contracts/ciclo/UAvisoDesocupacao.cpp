/*
 * Records a vacancy notice on the current contract and carries it to the property. Showing the
 * dialog puts the shared `cds_locacoes` record in edit and fills in defaults; the bound controls
 * then work on that record directly. Confirming checks the dates and saves the contract together
 * with an update of IMOVEIS. Closing by whatever button passes through done(), which drops an edit
 * still open, so defaults that were not confirmed do not stay in the record.
 */
#include "contracts/ciclo/UAvisoDesocupacao.h"

#include "common/data/UDM.h"
#include "contracts/ciclo/DialogoLocacao.h"
#include "platform/core/Relogio.h"
#include "platform/data/DataSource.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Published on the website or on any portal.
const QString Publicado = QStringLiteral(
    "SELECT IM_DIVULGARCOMAVISODESOCUPACAO, CASE WHEN 'S' IN (IM_SITENORMAL, IM_PORTALTODOS, IM_PORTALIMOVELWEB, IM_PORTALWEBCASAS, "
    "IM_PORTALCRECISP, IM_PORTALOLX, IM_PORTALVIVAREAL, IM_PORTALSUPERACHEI, IM_PORTALTOPCASAS, IM_PORTALTIQUEIMOVEIS, "
    "IM_PORTALIMOVEISDORIOGRANDE, IM_PORTALZAPIMOVEIS) THEN 'S' ELSE 'N' END AS PUBLICADO FROM IMOVEIS WHERE IM_CODIGO = :imovel");

} // namespace

TFrm_AvisoDesocupacao::TFrm_AvisoDesocupacao(QWidget *dono, TDM &dm)
    : QDialog(dono)
    , m_dm(dm)
{
    setWindowTitle(QStringLiteral("LOCAÇÃO - Aviso de Desocupação"));
    DtSrc = new ds::DataSource(&dm.cds_locacoes, this);
    auto *locacao = new QLabel;
    locacao->setToolTip(QStringLiteral("Código da Locação"));
    ds::FieldBinding::ligar(locacao, DtSrc, QStringLiteral("LO_CODIGO"));
    CbAviso = new QCheckBox(QStringLiteral("AVISO DE DESOCUPAÇÃO"));
    ds::FieldBinding::ligar(CbAviso, DtSrc, QStringLiteral("LO_AVISODESOCUPACAO"));
    EdtDataAviso = new QLineEdit;
    EdtDataAviso->setToolTip(QStringLiteral("Informe a data em que o locatário comunicou a desocupação"));
    ds::FieldBinding::ligar(EdtDataAviso, DtSrc, QStringLiteral("LO_DATAAVISODESOCUPACAO"));
    EdtPrevisao = new QLineEdit;
    EdtPrevisao->setToolTip(QStringLiteral("Informe a data de previsão de desocupação"));
    ds::FieldBinding::ligar(EdtPrevisao, DtSrc, QStringLiteral("LO_DATADESOCUPACAO"));
    // Ten characters hold a full dd/MM/yyyy date.
    for (QLineEdit *e : {EdtDataAviso, EdtPrevisao})
        e->setMaxLength(10);
    CbDivulgar = new QCheckBox(QStringLiteral("Divulgar Imóvel com aviso desocupação (Site/Portais)"));
    // Not bound to a field, as its value belongs to the property and not to the contract. It stays
    // disabled until showEvent finds the property published.
    CbDivulgar->setEnabled(false);
    BtnOK = new QPushButton(QStringLiteral("&Confirmar"));
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"));
    // Otherwise Enter in a date field would press one of these buttons.
    for (QPushButton *b : {BtnOK, BtnCancelar})
        b->setAutoDefault(false);

    auto *campos = new QFormLayout;
    campos->addRow(QStringLiteral("Locação"), locacao);
    campos->addRow(CbAviso);
    campos->addRow(QStringLiteral("Data Aviso"), EdtDataAviso);
    campos->addRow(QStringLiteral("Previsão Desocupação"), EdtPrevisao);
    campos->addRow(CbDivulgar);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnOK);
    botoes->addWidget(BtnCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DialogoLocacao::Cabecalho(QStringLiteral("Aviso de Desocupação"), QStringLiteral("Velq")));
    layout->addLayout(campos);
    layout->addLayout(botoes);

    connect(BtnOK, &QPushButton::clicked, this, &TFrm_AvisoDesocupacao::BtnOKClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrm_AvisoDesocupacao::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    ds::DataSet &lo = m_dm.cds_locacoes;
    // When the record cannot be put in edit nothing is filled in, and BtnOKClick then closes
    // without saving.
    if (!DtSrc->edit())
        return;
    // Opening the dialog already proposes the notice as given; it is written when the user
    // confirms.
    lo.field(QStringLiteral("LO_AVISODESOCUPACAO")).setValue(QStringLiteral("S"));
    const QDate hoje = Relogio::Hoje();
    if (lo.field(QStringLiteral("LO_DATAAVISODESOCUPACAO")).isNull())
        lo.field(QStringLiteral("LO_DATAAVISODESOCUPACAO")).setValue(hoje);
    // The forecast counts from today, not from the notice date: opened on 01/03/2024 it proposes
    // 31/03/2024. A date already recorded is kept, here and above.
    if (lo.field(QStringLiteral("LO_DATADESOCUPACAO")).isNull())
        lo.field(QStringLiteral("LO_DATADESOCUPACAO")).setValue(hoje.addDays(30));
    const ds::Field &imovel = lo.field(QStringLiteral("LO_IMOVEL"));
    if (imovel.isNull())
        return;
    SqlQuery q(m_dm.SQLConnect());
    // PUBLICADO comes back as S or N even with null portal columns: the IN is then unknown, and
    // the ELSE takes it.
    q.setSql(Publicado);
    q.setParam(QStringLiteral("imovel"), imovel.value());
    q.open();
    // A property not found leaves the query at its end; `publicado` is then false and keeps the
    // later column read from running.
    const bool publicado = !q.eof() && q.asString(QStringLiteral("PUBLICADO")) == u"S";
    CbDivulgar->setEnabled(publicado);
    CbDivulgar->setChecked(publicado && q.asString(QStringLiteral("IM_DIVULGARCOMAVISODESOCUPACAO")) == u"S");
}

void TFrm_AvisoDesocupacao::BtnOKClick()
{
    ds::DataSet &lo = m_dm.cds_locacoes;
    // No edit is open, so there is nothing to check or to write.
    if (!EmEdicao(lo)) {
        accept();
        return;
    }
    // Without the notice the user is only informed: the dates go unchecked and the save below
    // still runs.
    if (!CbAviso->isChecked()) {
        Dialogos::MessageDlg(QStringLiteral("Atenção, Aviso de desocupação não informado. Imóvel não ficará disponível para oferta no "
                                            "Site/Sistema até a data de desocupação!"),
                             Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
    } else {
        // A date before the start of the lease is refused, and the start day itself passes. The
        // return leaves the dialog open and the record in edit, so the user can correct it.
        const QDate inicio = lo.field(QStringLiteral("LO_DATAINICIOLOCACAO")).asDate();
        if (lo.field(QStringLiteral("LO_DATAAVISODESOCUPACAO")).asDate() < inicio
            || lo.field(QStringLiteral("LO_DATADESOCUPACAO")).asDate() < inicio) {
            Dialogos::MessageDlg(QStringLiteral("Data informada deve ser maior que a data de início da locação!"), Dialogos::Tipo::Informacao,
                                 Dialogos::BotaoOk);
            return;
        }
    }
    QList<ComandoLateral> comandos;
    // A contract without a property is saved alone. The property takes its notice flag from the
    // contract's field, so the two agree, and a box that is disabled and unchecked writes N.
    if (const ds::Field &imovel = lo.field(QStringLiteral("LO_IMOVEL")); !imovel.isNull())
        comandos << ComandoSql(QStringLiteral("update IMOVEIS set IM_AVISODESOCUPACAO = :PIM_AVISODESOCUPACAO, "
                                              "IM_DIVULGARCOMAVISODESOCUPACAO = :PIM_DIVULGAR where IM_CODIGO = :PIM_CODIGO"),
                               {{QStringLiteral("PIM_AVISODESOCUPACAO"), lo.field(QStringLiteral("LO_AVISODESOCUPACAO")).value()},
                                {QStringLiteral("PIM_DIVULGAR"), CbDivulgar->isChecked() ? QStringLiteral("S") : QStringLiteral("N")},
                                {QStringLiteral("PIM_CODIGO"), imovel.value()}});
    // After a refused save the dialog stays open with what was typed.
    if (DialogoLocacao::GravarLocacao(m_dm.cds_locacoes, comandos))
        accept();
}

// accept() and reject() both end here. After a successful save the record is no longer in edit, so
// the cancel touches just an abandoned one. It runs before the base call, so whoever waits for the
// dialog finds the record out of edit.
void TFrm_AvisoDesocupacao::done(int resultado)
{
    if (EmEdicao(m_dm.cds_locacoes))
        m_dm.cds_locacoes.cancel();
    QDialog::done(resultado);
}
