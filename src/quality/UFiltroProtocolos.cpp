/*
 * Asks for the choices of the protocol report and prints the protocols that meet them. The
 * constructor swaps the base form's options for a panel of its own and fills the group and user
 * lists from the database. On printing, the base step runs first and may cancel; the choices then
 * go as typed to protocolos::CondicoesRelatorio, which returns a condition, its parameters and a
 * description. The report query is reopened with these before the list is issued.
 */
#include "quality/UFiltroProtocolos.h"

#include "common/data/Cadeia.h"
#include "common/data/UDM.h"
#include "common/data/UDMReport.h"
#include "common/forms/CadastroPai.h"
#include "common/forms/ControlesFiltro.h"
#include "common/library/FuncoesData.h"
#include "platform/core/Relogio.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Dialogos.h"
#include "quality/CaixasTexto.h"
#include "quality/RegrasProtocolos.h"
#include "quality/URelProtocolos.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// "TODOS", the extra items, then "code - name" of each row of `sql`, the
// code as the item's data.
void Preencher(QComboBox *combo, const QSqlDatabase &db, const QString &sql, const QStringList &extras)
{
    combo->addItem(QStringLiteral("TODOS"));
    for (const QString &e : extras)
        combo->addItem(e, 0);
    SqlQuery q(db);
    q.setSql(sql);
    q.open();
    for (; !q.eof(); q.next())
        combo->addItem(ZerosEsquerda(q.value(0).toLongLong(), 4) + QStringLiteral(" - ") + q.value(1).toString().trimmed(), q.value(0));
}

} // namespace

TFrm_FiltroProtocolos::TFrm_FiltroProtocolos(QWidget *owner, TDM &dm, TDMReport &relatorios)
    : TFrm_FiltroPai(owner, QStringLiteral("QUERY"), &relatorios.cds_relprotocolos.dst(), &relatorios.cds_relprotocolos)
    , m_dm(dm)
    , m_relatorios(relatorios)
{
    setObjectName(QStringLiteral("Frm_FiltroProtocolos"));
    setWindowTitle(QStringLiteral("PROTOCOLOS - Relatório"));
    LblTitulo->setText(QStringLiteral("Relatório de Protocolos"));
    LBOrdem = {QStringLiteral("PR_CODIGO"), QStringLiteral("PR_CODIGO")};
    // The base's check is switched off; what is typed here is judged by CondicoesRelatorio, and a
    // refusal is shown in BtnImprimirClick.
    ValidarDados = false;
    // The protocol's own choices replace the base's order, range and filter.
    findChild<QFrame *>(QStringLiteral("Panel2"))->hide();

    auto *painel = new QGroupBox(this);
    painel->setObjectName(QStringLiteral("PnProtocolos"));
    auto *g = new QGridLayout(painel);
    auto *situacao = new QGroupBox(QStringLiteral("Situação"), painel);
    auto *s = new QHBoxLayout(situacao);
    RGSituacao = new QButtonGroup(situacao);
    // The ids follow the order of the captions, 0 for all, 1 for open and 2 for closed, and
    // checkedId() hands them on as the situation, so a new caption in between would shift their
    // meaning. Checking button 0 makes sure there is always an id to hand on.
    int i = 0;
    for (const QString &item : {QStringLiteral("&Todos"), QStringLiteral("&Abertos"), QStringLiteral("&Fechados")}) {
        auto *r = new QRadioButton(item, situacao);
        RGSituacao->addButton(r, i++);
        s->addWidget(r);
    }
    RGSituacao->button(0)->setChecked(true);
    g->addWidget(situacao, 0, 0, 1, 4);
    CbGrupo = new QComboBox(painel);
    CbGrupo->setObjectName(QStringLiteral("CbGrupo"));
    Preencher(CbGrupo, dm.SQLConnect(), QStringLiteral(" select GP_CODIGO, GP_DESCRICAO from GRUPPROT order by GP_DESCRICAO "),
              {QStringLiteral("SEM GRUPO")});
    CbUsuario = new QComboBox(painel);
    CbUsuario->setObjectName(QStringLiteral("CbUsuario"));
    Preencher(CbUsuario, dm.SQLConnect(), QStringLiteral(" select US_CODIGO, US_USUARIO from USUARIO order by US_USUARIO "), {});
    g->addWidget(new QLabel(QStringLiteral("Grupo"), painel), 1, 0);
    g->addWidget(CbGrupo, 1, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Usuário"), painel), 2, 0);
    g->addWidget(CbUsuario, 2, 1, 1, 3);
    // Room for every digit a code can have: one beyond 32 bits is refused, never cut.
    EdtCodigoIni = EditNumero(painel, 10);
    EdtCodigoIni->setObjectName(QStringLiteral("EdtCodigoIni"));
    EdtCodigoFim = EditNumero(painel, 10);
    EdtCodigoFim->setObjectName(QStringLiteral("EdtCodigoFim"));
    g->addWidget(new QLabel(QStringLiteral("Código Protocolo"), painel), 3, 0);
    g->addWidget(EdtCodigoIni, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("até"), painel), 3, 2);
    g->addWidget(EdtCodigoFim, 3, 3);
    EdtDataIni = EditData(painel, QStringLiteral("!99/99/9900;1;_"));
    EdtDataIni->setObjectName(QStringLiteral("EdtDataIni"));
    EdtDataFim = EditData(painel, QStringLiteral("!99/99/9900;1;_"));
    EdtDataFim->setObjectName(QStringLiteral("EdtDataFim"));
    for (QLineEdit *data : {EdtDataIni, EdtDataFim})
        SelecionarAoFocar(data);
    const QDate hoje = Relogio::Hoje();
    // The start is 365 days back, not a calendar year: with a 29 February in between it falls one
    // day later than the same date of the year before.
    EdtDataIni->setText(hoje.addDays(-365).toString(QStringLiteral("dd/MM/yyyy")));
    EdtDataFim->setText(hoje.toString(QStringLiteral("dd/MM/yyyy")));
    g->addWidget(new QLabel(QStringLiteral("Período"), painel), 4, 0);
    g->addWidget(EdtDataIni, 4, 1);
    g->addWidget(new QLabel(QStringLiteral("até"), painel), 4, 2);
    g->addWidget(EdtDataFim, 4, 3);
    // Relies on the base form having a vertical layout that contains "Panel1"; the panel goes in
    // just before it and takes the spare height.
    auto *raiz = qobject_cast<QVBoxLayout *>(layout());
    raiz->insertWidget(raiz->indexOf(findChild<QFrame *>(QStringLiteral("Panel1"))), painel, 1);
    setFixedSize(470, 400);
}

void TFrm_FiltroProtocolos::BtnImprimirClick()
{
    TFrm_FiltroPai::BtnImprimirClick();
    if (RelatorioCancelado)
        return;
    protocolos::FiltroRelatorio f;
    f.situacao = RGSituacao->checkedId();
    f.grupo = CbGrupo->currentData();
    f.usuario = CbUsuario->currentData();
    f.codigoIni = EdtCodigoIni->text();
    f.codigoFim = EdtCodigoFim->text();
    f.de = EdtDataIni->text();
    f.ate = EdtDataFim->text();
    PesquisaRapida p;
    // The conditions are built before the report set is touched, so refused input leaves the
    // previous result as it was and the user can correct the boxes.
    try {
        p = protocolos::CondicoesRelatorio(f);
    } catch (const std::exception &erro) {
        Dialogos::MessageDlg(QString::fromUtf8(erro.what()), Dialogos::Tipo::Aviso, Dialogos::BotaoOk);
        PreVisualizar = false;
        return;
    }
    Cadeia &d = m_relatorios.cds_relprotocolos;
    d.close();
    SqlQuery &q = d.dst();
    // The condition is added to SQLOriginal each time, so those of an earlier print do not pile
    // up. The values travel as parameters, which can be set only once the SQL naming them is in
    // place.
    q.setSql(ControleCadastro::ComCondicao(SQLOriginal, p.condicao));
    for (const auto &[nome, valor] : p.parametros)
        q.setParam(nome, valor);
    d.open();
    d.setIndexFieldNames(QStringLiteral("PR_CODIGO"));
    lblFiltro->setText(p.descricao);
    // The report is a local object, so it has to be issued before this method returns.
    TFrm_RelProtocolos relatorio(this, m_dm);
    EmitirLista(relatorio);
}
