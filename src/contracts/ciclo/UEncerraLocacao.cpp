/*
 * Closes the current contract of the shared `cds_locacoes` in two stages. Showing the dialog puts
 * an open contract into edit with today's date proposed; confirming validates the date, gathers
 * the property's side commands and hands them to GravarLocacao() with the contract. What follows
 * the save, the property's status, the termination agreement and the final message, runs only once
 * it has succeeded. Whether the row was in edit on confirmation separates a closing made now from
 * a contract that was closed before.
 */
#include "contracts/ciclo/UEncerraLocacao.h"

#include "common/data/UDM.h"
#include "common/library/Instalacao.h"
#include "contracts/ParticipantesLocacao.h"
#include "contracts/ciclo/DialogoLocacao.h"
#include "contracts/ciclo/uRescisaoLocacao.h"
#include "platform/core/Relogio.h"
#include "platform/data/DataSource.h"
#include "platform/data/FormatoDelphi.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/TratamentoErro.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString S = QStringLiteral("S");
const QString N = QStringLiteral("N");

// The property's asking rent takes the contract's last rent, with a history
// row, when they differ.
QList<ComandoLateral> LevarValorAoImovel(const QSqlDatabase &db, const ds::DataSet &lo)
{
    // The property is read now, while the commands are being built, and the returned commands run
    // later with the save. The caller must therefore be ready for a query error here.
    const QVariant imovel = lo.field(QStringLiteral("LO_IMOVEL")).value();
    SqlQuery q(db);
    q.setSql(QStringLiteral("SELECT IM_VALORESPLOCACAO FROM IMOVEIS WHERE IM_CODIGO = :imovel"));
    q.setParam(QStringLiteral("imovel"), imovel);
    q.open();
    const Currency anterior = q.eof() ? Currency() : q.asCurrency(QStringLiteral("IM_VALORESPLOCACAO"));
    const Currency aluguel = lo.field(QStringLiteral("LO_VALOR")).asCurrency();
    // Equal values give an empty list, so no history row is added. With an asking rent of 1500 and
    // a contract rent of 1650, two commands are returned: one sets the property to 1650, the other
    // records 1500 as the old value and 1650 as the new one.
    if (anterior == aluguel)
        return {};
    // The date is taken once so that the property and its history row carry the same day even if
    // midnight passes in between.
    const QDate hoje = Relogio::Hoje();
    return {ComandoSql(QStringLiteral("UPDATE IMOVEIS SET IM_VALORESPLOCACAO = :valor, IM_VALORLOCACAOALTDATA = :hoje WHERE IM_CODIGO = :imovel"),
                       {{QStringLiteral("valor"), aluguel.toVariant()}, {QStringLiteral("hoje"), hoje}, {QStringLiteral("imovel"), imovel}}),
            ComandoSql(QStringLiteral("INSERT INTO IMOVEISALTVALOR (IA_IMOVEL, IA_DATA, IA_LOCVENDA, IA_VALORANT, IA_VALORNOVO, IA_USUARIO, IA_MOTIVO)"
                                      " VALUES(:IA_IMOVEL, :IA_DATA, :IA_LOCVENDA, :IA_VALORANT, :IA_VALORNOVO, :IA_USUARIO, :IA_MOTIVO)"),
                       {{QStringLiteral("IA_IMOVEL"), imovel},
                        {QStringLiteral("IA_DATA"), hoje},
                        {QStringLiteral("IA_LOCVENDA"), QStringLiteral("L")},
                        {QStringLiteral("IA_VALORANT"), anterior.toVariant()},
                        {QStringLiteral("IA_VALORNOVO"), aluguel.toVariant()},
                        {QStringLiteral("IA_USUARIO"), Instalacao::CampoUsuarioLogado(QStringLiteral("US_USUARIO")).left(10)},
                        {QStringLiteral("IA_MOTIVO"), QStringLiteral("Auto. Locação ") + lo.field(QStringLiteral("LO_CODIGO")).asString()
                                                          + QStringLiteral(" encerrada")}})};
}

} // namespace

TFrm_EncerraLocacao::TFrm_EncerraLocacao(QWidget *dono, TDM &dm)
    : QDialog(dono)
    , m_dm(dm)
{
    setWindowTitle(QStringLiteral("LOCAÇÃO - Encerramento"));
    DtSrc = new ds::DataSource(&dm.cds_locacoes, this);
    auto *locacao = new QLabel;
    locacao->setToolTip(QStringLiteral("Código da Locação"));
    ds::FieldBinding::ligar(locacao, DtSrc, QStringLiteral("LO_CODIGO"));
    EdtData = new QLineEdit;
    EdtData->setToolTip(QStringLiteral("Informe a data de encerramento"));
    EdtData->setMaxLength(10);
    ds::FieldBinding::ligar(EdtData, DtSrc, QStringLiteral("LO_DATAFIMLOCACAO"));
    CbRescindido = new QCheckBox(QStringLiteral("Considerar apenas lançamentos para"));
    ds::FieldBinding::ligar(CbRescindido, DtSrc, QStringLiteral("LO_CONTRATORESCINDIDO"));
    auto *complemento = new QLabel(QStringLiteral("Locação atual, realizar acordo com cliente."));
    // The label continues the sentence of the checkbox, and the filter lets a click on it toggle
    // the mark as a click on the box does.
    complemento->installEventFilter(this);
    auto *rescindido = new QGroupBox(QStringLiteral("Contrato Rescindido"));
    auto *linha = new QHBoxLayout(rescindido);
    linha->addWidget(CbRescindido);
    linha->addWidget(complemento);
    linha->addStretch();

    BtnOK = new QPushButton(QStringLiteral("&Encerrar"));
    BtnOK->setToolTip(QStringLiteral("Confirma o encerramento da locação"));
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"));
    BtnCancelar->setToolTip(QStringLiteral("Cancela o encerramento da locação"));
    // Without a default button, Enter in the date field neither closes the contract nor drops the
    // edit.
    for (QPushButton *b : {BtnOK, BtnCancelar})
        b->setAutoDefault(false);
    auto *campos = new QFormLayout;
    campos->addRow(QStringLiteral("Locação"), locacao);
    campos->addRow(QStringLiteral("Data Encerramento"), EdtData);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnOK);
    botoes->addWidget(BtnCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addWidget(rescindido);
    layout->addLayout(botoes);

    connect(BtnOK, &QPushButton::clicked, this, &TFrm_EncerraLocacao::BtnOKClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &TFrm_EncerraLocacao::reject);
}

// Proposes values for a contract that has no closing date yet. One already closed is left as
// stored and is not put into edit, because edit() is tried only when the date is null;
// BtnOKClick() relies on that difference. The mark starts at "N", and the owner field takes the
// value of CL_CODIGO_1.
void TFrm_EncerraLocacao::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    ds::DataSet &lo = m_dm.cds_locacoes;
    if (!lo.field(QStringLiteral("LO_DATAFIMLOCACAO")).isNull() || !DtSrc->edit())
        return;
    lo.field(QStringLiteral("LO_DATAFIMLOCACAO")).setValue(Relogio::Hoje());
    lo.field(QStringLiteral("LO_CONTRATORESCINDIDO")).setValue(N);
    lo.field(QStringLiteral("LO_PROPRIETARIO")).setValue(lo.field(QStringLiteral("CL_CODIGO_1")).value());
}

bool TFrm_EncerraLocacao::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::MouseButtonRelease && qobject_cast<QLabel *>(objeto))
        LabelRescindidoClick();
    return QDialog::eventFilter(objeto, evento);
}

// Toggles the field and not the checkbox, so the change is part of the record. "S" becomes "N",
// and whatever else is stored, null included, becomes "S".
void TFrm_EncerraLocacao::LabelRescindidoClick()
{
    if (!DtSrc->edit())
        return;
    ds::Field &f = m_dm.cds_locacoes.field(QStringLiteral("LO_CONTRATORESCINDIDO"));
    f.setValue(f.asString() == S ? N : S);
}

void TFrm_EncerraLocacao::BtnOKClick()
{
    ds::DataSet &lo = m_dm.cds_locacoes;
    // The text itself is tested, since the check has to judge what the user sees in the edit and
    // not a value the field may still hold from before.
    if (!ds::Formato::LerData(EdtData->text())) {
        Dialogos::MessageDlg(EdtData->text() + QStringLiteral(" não é uma data válida. Para prosseguir, informe uma data válida!"),
                             Dialogos::Tipo::Erro, Dialogos::BotaoOk);
        return;
    }
    // Kept from before the save because it is needed again afterwards, when the state of the
    // dataset can no longer tell whether the contract was being edited.
    const bool editando = EmEdicao(lo);
    if (editando) {
        // Dates earlier than the start are refused: with a start on 10/03, 09/03 stops here and
        // 10/03 goes on. The notice flag is cleared only after this test, so a refused date leaves
        // it unchanged.
        if (lo.field(QStringLiteral("LO_DATAFIMLOCACAO")).asDate() < lo.field(QStringLiteral("LO_DATAINICIOLOCACAO")).asDate()) {
            Dialogos::MessageDlg(QStringLiteral("Data informada deve ser maior que a data de início da locação!"), Dialogos::Tipo::Informacao,
                                 Dialogos::BotaoOk);
            return;
        }
        lo.field(QStringLiteral("LO_AVISODESOCUPACAO")).setValue(N);
    }
    // Both codes are copied as plain integers because the lambda below runs during the save and
    // must not depend on where the dataset stands by then.
    const int codigo = lo.field(QStringLiteral("LO_CODIGO")).asInteger();
    const ds::Field &campoImovel = lo.field(QStringLiteral("LO_IMOVEL"));
    const int imovel = campoImovel.asInteger();
    QList<ComandoLateral> comandos;
    if (!campoImovel.isNull()) {
        // Building the list already queries the database, through LevarValorAoImovel(), so a
        // failure can occur before the save. It is reported and the method returns with nothing
        // written and the dialog open. The list holds two commands when the rents are equal and
        // four when they differ; a contract without a property is saved with none.
        try {
            comandos << [codigo, imovel](const QSqlDatabase &db) { CopiarParticipantesImovel(db, codigo, imovel); }
                     << ComandoSql(QStringLiteral("update IMOVEIS set IM_AVISODESOCUPACAO = :PIM_AVISODESOCUPACAO where IM_CODIGO = :PIM_CODIGO"),
                                   {{QStringLiteral("PIM_AVISODESOCUPACAO"), N}, {QStringLiteral("PIM_CODIGO"), imovel}})
                     << LevarValorAoImovel(m_dm.SQLConnect(), lo);
        } catch (...) {
            TratarErro(std::current_exception());
            return;
        }
    }
    // A failed save leaves the dialog open, and none of the later steps, which take the closing as
    // done, are reached.
    if (!DialogoLocacao::GravarLocacao(m_dm.cds_locacoes, comandos))
        return;
    // A contract closed before was not applied again: its property's status
    // follows here.
    if (!editando && !campoImovel.isNull() && m_dm.AtualizarStatusImovel)
        m_dm.AtualizarStatusImovel(imovel);

    // The offer flags are read just to choose the wording of the last message; no data changes
    // because of them.
    SqlQuery ofertas(m_dm.SQLConnect());
    ofertas.setSql(QStringLiteral("select IM_OFERTA_VENDA, IM_OFERTA_LOCACAO FROM IMOVEIS where IM_CODIGO = :imovel"));
    ofertas.setParam(QStringLiteral("imovel"), imovel);
    ofertas.open();
    const bool ofertado = !ofertas.eof()
                          && (ofertas.asString(QStringLiteral("IM_OFERTA_VENDA")) == S || ofertas.asString(QStringLiteral("IM_OFERTA_LOCACAO")) == S);

    // By this point the contract is already saved. Refusing the agreement, or leaving its dialog
    // without recording one, does not undo the closing, and the success message follows in either
    // case.
    if (lo.field(QStringLiteral("LO_CONTRATORESCINDIDO")).asString() == S) {
        Dialogos::MessageDlg(QStringLiteral("Locação ") + QString::number(codigo) + QStringLiteral(" - Contrato Rescindido!\r\n")
                                 + QStringLiteral("Os valores informados no cadastro da locação não serão mais gerados, nem mesmo se a locação "
                                                  "possuir pendências, será considerado apenas os lançamentos a partir de agora.\r\n")
                                 + QStringLiteral("Enquanto esta locação não for enviada para o arquivo morto, caso ela possua algum lançamento "
                                                  "em aberto, será gerado o recibo referente a ela no Receber/Pagar mesmo a locação estando "
                                                  "encerrada!"),
                             Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
        if (Dialogos::MessageBox(QStringLiteral("Contrato Rescindido. Deseja lançar o acordo realizado para esta locação?"),
                                 QStringLiteral("[ATENÇÃO - Rescisão]"), Dialogos::MB_OKCANCEL | Dialogos::MB_ICONQUESTION)
            == Dialogos::Ok) {
            TFrm_RescisaoLocacao rescisao(this, m_dm);
            rescisao.exec();
        }
    }
    Dialogos::MessageDlg(ofertado ? QStringLiteral("Locação encerrada com sucesso!\r\rAtenção!\r\r1 - Imóvel será colocado para oferta como "
                                                   "\"DISPONÍVEL\".\r\r2 - Revise os lançamentos ao locatário e proprietário.")
                                  : QStringLiteral("Locação encerrada com sucesso!\r\rAtenção: Revise os lançamentos ao locatário e proprietário."),
                         Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
    accept();
}

// Cancels the pending edit, including the values proposed by showEvent(), so that looking at the
// dialog and leaving does not keep today's date on the contract. Escape and the window's close
// button come through here as well.
void TFrm_EncerraLocacao::reject()
{
    if (EmEdicao(m_dm.cds_locacoes))
        m_dm.cds_locacoes.cancel();
    QDialog::reject();
}
