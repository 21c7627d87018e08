/*
 * Prints the rents paid to owners or received from tenants in a period. BtnImprimirClick turns the
 * controls into a PedidoAlugueis, imprimir adds its conditions to the side's current SQL and
 * checks that receipts exist, and emitir chooses the report and reads the items or totals it
 * needs. That SQL lives in a query shared with the filters, so imprimir puts it back on every way
 * out. Names that differ between the sides come from Lados, which is indexed by the request's side
 * and must follow the order of that enum.
 */
#include "contracts/relatorios/UFiltroAlugueisPagosRecebidos.h"

#include "common/data/QuadrosRelatorio.h"
#include "common/data/UDMReport.h"
#include "common/forms/CadastroPai.h"
#include "common/forms/ControlesFiltro.h"
#include "common/library/ConexaoPerdida.h"
#include "common/library/FuncoesDocumento.h"
#include "common/library/ResumosPeriodo.h"
#include "contracts/relatorios/ControlesRelatorio.h"
#include "contracts/relatorios/URelAlugueis.h"
#include "platform/core/Relogio.h"
#include "platform/ui/Dialogos.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

namespace {

// The names a side's receipts go by.
struct Lado
{
    // Also the prefix of the table's columns: "RP" gives RP.RP_CODIGO, so alias and prefix must
    // stay the same.
    const char *alias;
    const char *tabela;
    const char *dataPgto;
    const char *formaQuitacao;
    const char *pessoa;  // the name the receipts are ordered by
    QString (*recibosDe)(const QString &codigos);
};
const Lado Lados[] = {
    {"RP", "RECIBPRO", "RP.RP_DATAPGTO", "RP.RP_PAGOVIA", "CL_NOME_1", SqlRecibosProprietarioDe},
    {"RL", "RECIBLOC", "RL.RL_DATAPGTO", "RL.RL_RECEBIDOVIA", "CL_NOME", SqlRecibosLocatarioDe},
};

// The side's current text (period, form, situation and any filter) from its
// receipts table on, to select something else of the same receipts: the
// joins of the frame that no condition reads are left out.
QString DosRecibos(const QString &sqlAtual, const Lado &lado)
{
    // The search is literal, for example " from RECIBPRO RP", so the frame must keep this
    // spelling, with "from" in lower case and single spaces. The select list before it is dropped.
    const qsizetype de = sqlAtual.indexOf(QStringLiteral(" from %1 %2").arg(QLatin1String(lado.tabela), QLatin1String(lado.alias)));
    return SemJuncoesNaoUsadas(sqlAtual.mid(de));
}

// The codes of the receipts the side's current text lists, as a table
// `LR` (column `CODIGO`) to join another statement's rows to. Read once,
// joins and filters included; an IN on the same text would run them again
// for each row of the other statement.
QString RecibosListados(const QString &sqlAtual, const Lado &lado)
{
    // The filter's joins can repeat a receipt. DISTINCT leaves each code once, so rows joined to
    // LR are not multiplied and sums over them come out right.
    return QStringLiteral("(select distinct %1.%1_CODIGO as CODIGO").arg(QLatin1String(lado.alias)) + DosRecibos(sqlAtual, lado)
           + QStringLiteral(") LR");
}

// Each statement built around the conditioned text carries its placeholders along, so the same
// list is bound to each of them.
void Vincular(SqlQuery &q, const QList<std::pair<QString, QVariant>> &parametros)
{
    for (const auto &[nome, valor] : parametros)
        q.setParam(nome, valor);
}

// Whether the side's current text lists any receipt, without reading them.
bool HaRecibos(const SqlQuery &recibos, const Lado &lado, const QList<std::pair<QString, QVariant>> &parametros)
{
    // Works in a query of its own on the same connection; from `recibos` only the text is taken,
    // so it need not be open.
    SqlQuery q(recibos.database());
    q.setSql(QStringLiteral("select first 1 %1.%1_CODIGO").arg(QLatin1String(lado.alias)) + DosRecibos(recibos.sql(), lado));
    Vincular(q, parametros);
    q.open();
    return !q.eof();
}

QString Documento(const QString &cpf, const QString &cnpj)
{
    // The company number wins when a person has both; with neither, the text is empty.
    if (!cnpj.trimmed().isEmpty())
        return FormataCNPJ(cnpj.trimmed());
    if (!cpf.trimmed().isEmpty())
        return FormataCPF(cpf.trimmed());
    return {};
}

} // namespace

namespace {

// The period and the settlement form: what the request asks of the
// receipt's own row.
CondicaoLocacoes CondicaoDoRecibo(const PedidoAlugueis &pedido)
{
    const Lado &lado = Lados[pedido.lado];
    CondicaoLocacoes c;
    c.sql = QStringLiteral("((%1 >= :PDATAINI) and (%1 <= :PDATAFIM))").arg(QLatin1String(lado.dataPgto));
    c.parametros = {{QStringLiteral("PDATAINI"), pedido.inicio}, {QStringLiteral("PDATAFIM"), pedido.fim}};
    // Like the period, this reads a column of the receipts table itself. That lets emitir put the
    // whole condition in a subselect over that table alone, with no joins.
    if (!pedido.formaQuitacao.isEmpty()) {
        c.sql += QStringLiteral(" and (%1 = :PFORMA)").arg(QLatin1String(lado.formaQuitacao));
        c.parametros.append({QStringLiteral("PFORMA"), pedido.formaQuitacao});
    }
    return c;
}

} // namespace

CondicaoLocacoes MontarCondicaoAlugueis(const PedidoAlugueis &pedido)
{
    CondicaoLocacoes c = CondicaoDoRecibo(pedido);
    // The situation reads LO columns, so this fuller condition needs a text that joins the
    // contracts. It binds nothing, so the parameters stay those of CondicaoDoRecibo.
    const QString situacao = CondicaoSituacao(pedido.situacao);
    if (!situacao.isEmpty())
        c.sql += QStringLiteral(" and ") + situacao;
    return c;
}

QString CampoOrdemAlugueis(const PedidoAlugueis &pedido)
{
    const Lado &lado = Lados[pedido.lado];
    // Locacao leaves the switch and shares the final return, which also serves any value not
    // listed.
    switch (pedido.ordem) {
    case PedidoAlugueis::Recibo:
        return QStringLiteral("%1_CODIGO").arg(QLatin1String(lado.alias));
    case PedidoAlugueis::Pessoa:
        return QString::fromLatin1(lado.pessoa);
    case PedidoAlugueis::Locacao:
        break;
    }
    return QStringLiteral("%1_LOCACAO").arg(QLatin1String(lado.alias));
}

// Both chains carry their listing frames for as long as the window lives, so changing sides only
// changes which chain the base works on. The window starts on the paid side, and LBOrdem below is
// filled to match.
TFrm_FiltroAlugueisPagosRecebidos::TFrm_FiltroAlugueisPagosRecebidos(QWidget *owner, TDMReport &dmReport)
    : TFrm_FiltroPai(owner, QStringLiteral("QUERY"), &dmReport.cds_recibpro.dst(), &dmReport.cds_recibpro)
    , m_dmReport(dmReport)
    , m_quadroPro(dmReport.cds_recibpro, SqlQuadroRecibosProprietario())
    , m_quadroLoc(dmReport.cds_recibloc, SqlQuadroRecibosLocatario())
{
    setObjectName(QStringLiteral("Frm_FiltroAlugueisPagosRecebidos"));
    setWindowTitle(QStringLiteral("ALUGUÉIS PAGOS/RECEBIDOS - Relatório"));
    LblTitulo->setText(QStringLiteral("Relatório de Aluguéis Pagos/Recebidos"));
    UsarFiltroEspecial();
    ManterFiltro = true;

    RGOrdem.at(0)->setText(QStringLiteral("&Recibo"));
    RGOrdem.at(1)->setText(QStringLiteral("&Prop/Locatário"));
    auto *locacao = new QRadioButton(QStringLiteral("&Locação"), RGOrdem.at(0)->parentWidget());
    // The id is the button's position, taken before the button joins RGOrdem. Pedido() casts the
    // chosen position to the order enum, and LBOrdem lists its fields in the same sequence.
    RGOrdemGrupo->addButton(locacao, int(RGOrdem.size()));
    RGOrdem << locacao;
    RGOrdem.at(0)->parentWidget()->layout()->addWidget(locacao);
    locacao->setChecked(true);

    // The period in place of the name range.
    QWidget *intervaloNomes = EdtnomeIni->parentWidget();
    auto *corpo = static_cast<QBoxLayout *>(intervaloNomes->parentWidget()->layout());
    auto *periodo = new QGroupBox(QStringLiteral("Recebidos entre"), intervaloNomes->parentWidget());
    auto *datas = new QGridLayout(periodo);
    EdtDataIni = EditData(periodo);
    EdtDataIni->setObjectName(QStringLiteral("EdtDataIni"));
    EdtDataFim = EditData(periodo);
    EdtDataFim->setObjectName(QStringLiteral("EdtDataFim"));
    for (QLineEdit *e : {EdtDataIni, EdtDataFim})
        e->setText(Relogio::Hoje().toString(QStringLiteral("dd/MM/yyyy")));
    datas->addWidget(new QLabel(QStringLiteral("Data Inicial"), periodo), 0, 0);
    datas->addWidget(EdtDataIni, 0, 1);
    datas->addWidget(new QLabel(QStringLiteral("Data Final"), periodo), 1, 0);
    datas->addWidget(EdtDataFim, 1, 1);
    corpo->replaceWidget(intervaloNomes, periodo);
    // The replaced box is still a child of the window and would stay visible outside the layout.
    // It is hidden, not deleted, because the base's EdtnomeIni lives in it.
    intervaloNomes->hide();

    auto *painel = new QFrame(this);
    painel->setObjectName(QStringLiteral("PnTipo"));
    auto *grade = new QGridLayout(painel);
    auto *linha1 = new QHBoxLayout;
    // In this group and the next two, the captions follow the enum values to which Pedido() casts
    // the checked id; for the situation that is Todas, Normais, Encerradas, ArqMorto. Reordering
    // captions would change what is asked for.
    RGTipoGrupo = GrupoOpcoes(painel, QStringLiteral("Tipo"), {QStringLiteral("&Pagos"), QStringLiteral("&Recebidos")}, 0, linha1);
    RGTipo = BotoesDoGrupo(RGTipoGrupo);
    RGLancamentosGrupo =
        GrupoOpcoes(painel, QStringLiteral("Forma"), {QStringLiteral("A&nalítico"), QStringLiteral("&Sintético")}, 0, linha1);
    RGLancamentos = BotoesDoGrupo(RGLancamentosGrupo);
    RgSituacaoGrupo = GrupoOpcoes(painel, QStringLiteral("Loc. Situação"),
                                  {QStringLiteral("&Todas"), QStringLiteral("&Normais"), QStringLiteral("&Encerradas"),
                                   QStringLiteral("Arq &Morto")},
                                  0, linha1);
    RgSituacao = BotoesDoGrupo(RgSituacaoGrupo);
    RGTaxaAdmGrupo = GrupoOpcoes(painel, QStringLiteral("Taxa Adm"), {QStringLiteral("&Não"), QStringLiteral("&Sim")}, 0, linha1);
    RGTaxaAdm = BotoesDoGrupo(RGTaxaAdmGrupo);
    // The cast relies on the buttons being direct children of their group box. The box is kept so
    // that RGLancamentosClick can hide the caption together with the options.
    GBTaxaAdm = static_cast<QGroupBox *>(RGTaxaAdm.at(0)->parentWidget());
    RGValorRecebidoGrupo =
        GrupoOpcoes(painel, QStringLiteral("Valor Receb.."), {QStringLiteral("&Não"), QStringLiteral("&Sim")}, 0, linha1);
    RGValorRecebido = BotoesDoGrupo(RGValorRecebidoGrupo);
    GBValorRecebido = static_cast<QGroupBox *>(RGValorRecebido.at(0)->parentWidget());
    grade->addLayout(linha1, 0, 0, 1, 2);
    CBFormaCheck = new QCheckBox(QStringLiteral("Filtrar por Forma de Quitação"), painel);
    CBFormaCheck->setObjectName(QStringLiteral("CBFormaCheck"));
    CBForma = new QComboBox(painel);
    CBForma->setObjectName(QStringLiteral("CBForma"));
    CBForma->setEnabled(false);
    CBForma->setMinimumWidth(160);
    cbResumoFinanceiro = new QCheckBox(QStringLiteral("Gerar resumo financeiro do aluguél no relatório"), painel);
    cbResumoFinanceiro->setObjectName(QStringLiteral("cbResumoFinanceiro"));
    grade->addWidget(CBFormaCheck, 1, 0);
    grade->addWidget(CBForma, 1, 1, Qt::AlignLeft);
    grade->addWidget(cbResumoFinanceiro, 2, 0, 1, 2);
    static_cast<QVBoxLayout *>(layout())->insertWidget(2, painel);

    PnTotalizar = new QFrame(this);
    PnTotalizar->setObjectName(QStringLiteral("PnTotalizar"));
    auto *totalizar = new QHBoxLayout(PnTotalizar);
    totalizar->setContentsMargins(0, 0, 0, 0);
    CbTotalizarProp = new QCheckBox(QStringLiteral("Totalizador Proprietário (Somente Aluguel)"), PnTotalizar);
    CbTotalizarProp->setObjectName(QStringLiteral("CbTotalizarProp"));
    totalizar->addWidget(CbTotalizarProp);
    static_cast<QBoxLayout *>(BtnVisualizar->parentWidget()->layout())->insertWidget(0, PnTotalizar);
    setFixedSize(640, 212 + 190);
    PnGerando = new QLabel(QStringLiteral("GERANDO RELATÓRIO..."), this);
    PnGerando->setObjectName(QStringLiteral("PnGerando"));
    PnGerando->setAlignment(Qt::AlignCenter);
    PnGerando->setFrameShape(QFrame::Box);
    PnGerando->setAutoFillBackground(true);
    QFont grande = PnGerando->font();
    grande.setBold(true);
    grande.setPointSize(grande.pointSize() + 4);
    PnGerando->setFont(grande);
    // No layout manages this label, so it is centred by hand in the fixed 640 x 402 window: x =
    // (640 - 300) / 2 = 170 and y = (402 - 60) / 2 = 171. A new window size must be repeated here.
    PnGerando->setGeometry((640 - 300) / 2, (402 - 60) / 2, 300, 60);
    PnGerando->hide();

    // These signals come from clicks, not from setChecked(), so code that changes a control must
    // call its handler itself, as RGTipoClick and CbTotalizarPropClick do.
    connect(RGTipoGrupo, &QButtonGroup::idClicked, this, &TFrm_FiltroAlugueisPagosRecebidos::RGTipoClick);
    connect(RGLancamentosGrupo, &QButtonGroup::idClicked, this, &TFrm_FiltroAlugueisPagosRecebidos::RGLancamentosClick);
    connect(CBFormaCheck, &QCheckBox::clicked, this, &TFrm_FiltroAlugueisPagosRecebidos::CBFormaCheckClick);
    connect(cbResumoFinanceiro, &QCheckBox::clicked, this, &TFrm_FiltroAlugueisPagosRecebidos::cbResumoFinanceiroClick);
    connect(CbTotalizarProp, &QCheckBox::clicked, this, &TFrm_FiltroAlugueisPagosRecebidos::CbTotalizarPropClick);
    LBOrdem = {QStringLiteral("RP_CODIGO"), QStringLiteral("CL_NOME_1"), QStringLiteral("RP_LOCACAO")};
    RGLancamentosClick();
}

void TFrm_FiltroAlugueisPagosRecebidos::RGTipoClick()
{
    const bool pagos = RGTipoGrupo->checkedId() == PedidoAlugueis::Pagos;
    Cadeia &recibos = pagos ? m_dmReport.cds_recibpro : m_dmReport.cds_recibloc;
    // From here on dados() is the chosen side's chain, which is what imprimir and emitir work on.
    DefinirFonte(&recibos.dst(), &recibos);
    const QString alias = pagos ? QStringLiteral("RP") : QStringLiteral("RL");
    LBOrdem = {alias + QStringLiteral("_CODIGO"), pagos ? QStringLiteral("CL_NOME_1") : QStringLiteral("CL_NOME"),
               alias + QStringLiteral("_LOCACAO")};
    PnTotalizar->setVisible(pagos);
    // The totalizer exists for the paid side only. A box that is about to be hidden must not stay
    // ticked, and its handler is run by hand to enable the controls it had locked.
    if (!pagos && CbTotalizarProp->isChecked()) {
        CbTotalizarProp->setChecked(false);
        CbTotalizarPropClick();
    }
    // Each side records its forms in its own table, so the choices of the other side no longer
    // apply.
    if (CBFormaCheck->isChecked())
        CarregaFormasQuitacao();
    // Runs last because it depends on both the side and the form, and the totalizer's handler may
    // just have changed the form.
    RGLancamentosClick();
}

void TFrm_FiltroAlugueisPagosRecebidos::RGLancamentosClick()
{
    // Only the detailed report of paid rents takes these two options, so their boxes are shown for
    // that combination alone.
    const bool mostrar = RGTipoGrupo->checkedId() == PedidoAlugueis::Pagos && RGLancamentosGrupo->checkedId() == PedidoAlugueis::Analitico;
    GBTaxaAdm->setVisible(mostrar);
    GBValorRecebido->setVisible(mostrar);
}

void TFrm_FiltroAlugueisPagosRecebidos::CBFormaCheckClick()
{
    CBForma->setEnabled(CBFormaCheck->isChecked());
    if (CBFormaCheck->isChecked())
        CarregaFormasQuitacao();
    else
        CBForma->clear();
}

void TFrm_FiltroAlugueisPagosRecebidos::CarregaFormasQuitacao()
{
    const bool pagos = RGTipoGrupo->checkedId() == PedidoAlugueis::Pagos;
    CBForma->clear();
    // The paid chain's connection serves both sides; only the table read changes.
    SqlQuery q(m_dmReport.cds_recibpro.dst().database());
    // Lists every form recorded in the table, whatever the period, so a form on offer may have no
    // receipts between the chosen dates.
    q.setSql(pagos ? QStringLiteral("select distinct RP_PAGOVIA from RECIBPRO where RP_PAGOVIA is not null")
                   : QStringLiteral("select distinct RL_RECEBIDOVIA from RECIBLOC where RL_RECEBIDOVIA is not null"));
    q.open();
    for (; !q.eof(); q.next())
        CBForma->addItem(q.value(0).toString());
    q.close();
    // With no forms the current text is empty, Pedido() passes an empty formaQuitacao, and no
    // condition on the form is added even though the box is ticked.
    CBForma->setCurrentIndex(CBForma->count() > 0 ? 0 : -1);
}

void TFrm_FiltroAlugueisPagosRecebidos::cbResumoFinanceiroClick()
{
    // The summary functions called in emitir receive only the two dates, so a filter would narrow
    // the listing but not the summary; the filter buttons are off while the summary is on.
    btnFiltrar->setEnabled(!cbResumoFinanceiro->isChecked());
    BtnFiltrarEspecial->setEnabled(!cbResumoFinanceiro->isChecked());
}

void TFrm_FiltroAlugueisPagosRecebidos::CbTotalizarPropClick()
{
    const bool totalizar = CbTotalizarProp->isChecked();
    if (totalizar) {
        // emitir returns from the totalizer before it builds any summary, so the two options
        // exclude each other. Unticking from code sends no click, hence the call that enables the
        // filter buttons again.
        cbResumoFinanceiro->setChecked(false);
        cbResumoFinanceiroClick();
    }
    cbResumoFinanceiro->setEnabled(!totalizar);
    // Order by person and the detailed form are set both when ticking and when unticking.
    // Unticking therefore leaves them chosen, and only gives the two groups back to the user.
    RGOrdem.at(PedidoAlugueis::Pessoa)->setChecked(true);
    RGOrdemClick();
    RGLancamentos.at(PedidoAlugueis::Analitico)->setChecked(true);
    RGLancamentosClick();
    RGOrdem.at(0)->parentWidget()->setEnabled(!totalizar);
    RGLancamentos.at(0)->parentWidget()->setEnabled(!totalizar);
}

PedidoAlugueis TFrm_FiltroAlugueisPagosRecebidos::Pedido() const
{
    PedidoAlugueis p;
    p.lado = PedidoAlugueis::Lado(RGTipoGrupo->checkedId());
    p.forma = PedidoAlugueis::Forma(RGLancamentosGrupo->checkedId());
    p.ordem = PedidoAlugueis::Ordem(ordemEscolhida());
    // Either date can be null at this point; BtnImprimirClick has LerPeriodo check and overwrite
    // both before they are used.
    p.inicio = LerData(EdtDataIni);
    p.fim = LerData(EdtDataFim);
    if (CBFormaCheck->isChecked())
        p.formaQuitacao = CBForma->currentText();
    p.situacao = PedidoLocacoes::Situacao(RgSituacaoGrupo->checkedId());
    p.taxaAdm = RGTaxaAdmGrupo->checkedId() == 1;
    p.valorRecebido = RGValorRecebidoGrupo->checkedId() == 1;
    p.resumo = cbResumoFinanceiro->isChecked();
    // The side is tested as well, so a received listing is never treated as a totalizer.
    p.totalizador = p.lado == PedidoAlugueis::Pagos && CbTotalizarProp->isChecked();
    return p;
}

// The base's preparation does not run here: the period goes into the side's
// current text (any filter in force), which is put back after printing.
void TFrm_FiltroAlugueisPagosRecebidos::BtnImprimirClick()
{
    // Runs on every way out, an invalid date or an error included, so a preview request does not
    // carry over to the next printing.
    const auto limpar = qScopeGuard([this] { PreVisualizar = false; });
    PedidoAlugueis pedido = Pedido();
    // A period typed backwards comes back swapped both in the request and in the boxes, whose text
    // emitir prints as the period.
    if (!LerPeriodo(EdtDataIni, EdtDataFim, pedido.inicio, pedido.fim))
        return;
    try {
        imprimir(pedido);
    } catch (const std::exception &erro) {
        // A lost connection is offered to its own handler first; the message below is for errors
        // which that handler does not take.
        if (EntregarConexaoPerdida(erro))
            return;
        Dialogos::MessageDlg(QString::fromUtf8(erro.what()), Dialogos::Tipo::Erro, Dialogos::BotaoOk);
    }
}

void TFrm_FiltroAlugueisPagosRecebidos::imprimir(const PedidoAlugueis &pedido)
{
    ds::DataSet &recibos = *dados();
    SqlQuery &q = static_cast<Cadeia &>(recibos).dst();
    const QString salvo = q.sql();
    // Also runs when printing throws. The chain and its query are closed before the text changes,
    // and the order is cleared because it names columns of the statement used for printing.
    // Without this, the next printing would add its period on top of this one.
    const auto restaurar = qScopeGuard([&] {
        recibos.close();
        recibos.setIndexFieldNames({});
        q.close();
        q.setSql(salvo);
    });
    recibos.close();
    q.close();
    const Lado &lado = Lados[pedido.lado];
    const CondicaoLocacoes condicao = MontarCondicaoAlugueis(pedido);
    // Built on the saved text, so filters already in force keep narrowing the receipts along with
    // the new condition.
    const QString listados = ControleCadastro::ComCondicao(salvo, condicao.sql);
    q.setSql(listados);
    Vincular(q, condicao.parametros);
    // The totalizer reads its own grouped rows: of the receipts it only
    // needs to know that there are some.
    if (pedido.totalizador) {
        // HaRecibos takes its text from q, which is why the conditioned statement was set there
        // first.
        if (!HaRecibos(q, lado, condicao.parametros)) {
            AvisarSemLinhas();
            return;
        }
        emitir(pedido, listados);
        return;
    }
    // The filtered codes once, then a row per receipt: a DISTINCT over the
    // text's own wide rows (repeated by the filter's joins) costs the engine
    // more than the rest of the read. Receipts of one order value follow
    // their codes, as the DISTINCT left them.
    q.setSql(lado.recibosDe(RecibosListados(listados, lado)));
    // The listed text sits inside the new statement with its placeholders, so the values are bound
    // again.
    Vincular(q, condicao.parametros);
    // By contract on the paid side this gives "RP_LOCACAO;COD", so the statement from recibosDe
    // must return both columns.
    recibos.setIndexFieldNames(CampoOrdemAlugueis(pedido) + QStringLiteral(";COD"));
    recibos.open();
    if (recibos.isEmpty()) {
        AvisarSemLinhas();
        return;
    }
    emitir(pedido, listados);
}

// Ends in one of three ways: the totals by owner, the report with items, or the one without. Only
// the first uses `listados`; the other two print the rows that imprimir has already opened in
// dados().
void TFrm_FiltroAlugueisPagosRecebidos::emitir(const PedidoAlugueis &pedido, const QString &listados)
{
    const bool pagos = pedido.lado == PedidoAlugueis::Pagos;
    SqlQuery &q = static_cast<Cadeia &>(*dados()).dst();
    TDM &dm = m_dmReport.DM;
    const QString periodo = QStringLiteral("De ") + EdtDataIni->text() + QStringLiteral(" até ") + EdtDataFim->text();
    const QString titulo = pagos ? QStringLiteral("Relatório de Aluguéis Pagos") : QStringLiteral("Relatório de Aluguéis Recebidos");

    if (pedido.totalizador) {
        TFrm_RelAluguelPago_ExtratoProp relatorio(this, dm);
        relatorio.SetTitulo(QStringLiteral("Relatório de Aluguéis Pagos - Somente Referente ao Aluguel"));
        relatorio.LblDescr->setTexto(periodo);
        MontaTotalizadorProprietario(relatorio, pedido, listados);
        return;
    }

    QStringList resumo;
    if (pedido.resumo) {
        QStringList memo;
        const QString ini = EdtDataIni->text();
        const QString fim = EdtDataFim->text();
        const bool analitico = pedido.forma == PedidoAlugueis::Analitico;
        // The summary is a heading, its lines, then a second heading and its lines. The side picks
        // the functions, while the form changes only the second heading: a paid detailed listing
        // says "Somente Aluguel", a paid short one "Aluguéis".
        resumo << (pagos ? QStringLiteral("Lançamentos Repassados") : QStringLiteral("Lançamentos Recebidos"));
        resumo << (pagos ? ResumoLancamentosProprietario(memo, ini, fim) : ResumoLancamentosLocatario(memo, ini, fim));
        resumo << (pagos ? (analitico ? QStringLiteral("Somente Aluguel") : QStringLiteral("Aluguéis"))
                         : (analitico ? QStringLiteral("Aluguéis") : QStringLiteral("Locações - Aluguéis")));
        resumo << (pagos ? ResumoAlugueisProprietario(memo, ini, fim) : ResumoAlugueisLocatario(memo, ini, fim));
    }
    const QString tituloResumo = pagos ? QStringLiteral("Resumo Financeiro (Proprietário)") : QStringLiteral("Resumo Financeiro (Locatário)");

    if (pedido.forma == PedidoAlugueis::Analitico) {
        if (pagos) {
            PnGerando->raise();
            PnGerando->show();
            // The reads below keep the event loop from running, so the notice is painted at once;
            // a plain show() would wait until they were over.
            PnGerando->repaint();
        }
        // Hides the notice when a read or the printing throws as well. On the received side it was
        // not shown, and hiding it changes nothing.
        const auto esconder = qScopeGuard([this] { PnGerando->hide(); });
        std::unique_ptr<TFrm_RelAlugueisAnalitico> relatorio;
        if (pagos)
            relatorio = std::make_unique<TFrm_RelAlugueisPagos>(this, dm, pedido.taxaAdm, pedido.valorRecebido);
        else
            relatorio = std::make_unique<TFrm_RelAlugueisRecebidos>(this, dm);
        relatorio->SetTitulo(titulo);
        relatorio->LblDescr->setTexto(periodo + QStringLiteral(" (Com Lançamentos)"));
        // The items of every receipt of the side settled in the period (by
        // the form): the listed receipts are among them and each takes its
        // own. Narrowing them to the listed ones would run the filter's
        // joins again and cost the engine more than the items themselves.
        const CondicaoLocacoes doRecibo = CondicaoDoRecibo(pedido);
        // A separate query, because q belongs to the chain whose receipts are open and about to be
        // printed.
        SqlQuery itens(q.database());
        // The fee is what was not passed on: an item of 1000 with 900 paid gives a TAXAADM of 100.
        // On the received side, items of type 'D' are left out. Sorting by receipt and then item
        // keeps the rows of one receipt together.
        itens.setSql((pagos ? QStringLiteral("select DRP.DRP_RECIBO as RECIBO, DRP.DRP_ITEM, DRP.DRP_DESCRICAO, DRP.DRP_VENCIMENTO, "
                                             "DRP.DRP_VALOR, DRP.DRP_VALOR - DRP.DRP_VALORPAGO as TAXAADM, DRP.DRP_VALORPAGO "
                                             "from DREPRO DRP where DRP.DRP_RECIBO in (select RP.RP_CODIGO from RECIBPRO RP where ")
                            : QStringLiteral("select DRL.DRL_RECIBO as RECIBO, DRL.DRL_ITEM, DRL.DRL_DESCRICAO, DRL.DRL_VENCIMENTO, "
                                             "DRL.DRL_VALOR, DRL.DRL_VALORPAGO from DRELOC DRL where DRL.DRL_TIPO <> 'D' and "
                                             "DRL.DRL_RECIBO in (select RL.RL_CODIGO from RECIBLOC RL where "))
                     + doRecibo.sql
                     + (pagos ? QStringLiteral(") order by DRP.DRP_RECIBO, DRP.DRP_ITEM") : QStringLiteral(") order by DRL.DRL_RECIBO, DRL.DRL_ITEM")));
        Vincular(itens, doRecibo.parametros);
        // The items are loaded before the report is emitted, as each printed receipt takes its own
        // from them.
        relatorio->LerItens(itens);
        DefinirResumo(*relatorio->MemoResumo, tituloResumo, resumo);
        relatorio->SetDados(*dados());
        EmitirRelatorio(*relatorio);
        return;
    }
    std::unique_ptr<TFrm_RelLocacoesLista> relatorio;
    rel::Memo *memo = nullptr;
    if (pagos) {
        auto r = std::make_unique<TFrm_RelAlugueisPagosSintetico>(this, dm);
        // The memo is taken while the concrete type is still at hand, since the variable that
        // receives the report has the base type. Moving the unique_ptr does not move the report,
        // so the pointer stays valid.
        memo = r->MemoResumo;
        relatorio = std::move(r);
    } else {
        auto r = std::make_unique<TFrm_RelAlugueisRecebidosSintetico>(this, dm);
        memo = r->MemoResumo;
        relatorio = std::move(r);
    }
    relatorio->SetTitulo(titulo);
    relatorio->LblDescr->setTexto(pagos ? periodo : periodo + QStringLiteral(" (Sem Lançamentos)"));
    DefinirResumo(*memo, tituloResumo, resumo);
    relatorio->SetDados(*dados());
    EmitirRelatorio(*relatorio);
}

// One grouped read of the rent items of the listed receipts by the
// receipt's owner: owners that share a name stay apart.
void TFrm_FiltroAlugueisPagosRecebidos::MontaTotalizadorProprietario(TFrm_RelPaiSimples &relatorio, const PedidoAlugueis &pedido,
                                                                     const QString &listados)
{
    SqlQuery q(m_dmReport.cds_recibpro.dst().database());
    // Only items of type 'A' are added up, and an owner is dropped when either sum is zero.
    // Grouping by the owner's code as well as the name is what separates namesakes, and the outer
    // join keeps owners without a CLIENTES row.
    q.setSql(QStringLiteral("select RP.RP_PROPIETARIO, CL.CL_NOME, CL.CL_CPF, CL.CL_CNPJ, sum(DRP.DRP_VALOR) as VALOR, "
                            "sum(DRP.DRP_VALORPAGO) as VALORPAGO from ")
             + RecibosListados(listados, Lados[PedidoAlugueis::Pagos])
             + QStringLiteral(" join DREPRO DRP on DRP.DRP_RECIBO = LR.CODIGO "
                              "join RECIBPRO RP on RP.RP_CODIGO = DRP.DRP_RECIBO "
                              "left outer join CLIENTES CL on CL.CL_CODIGO = RP.RP_PROPIETARIO "
                              "where DRP.DRP_TIPO = 'A' group by RP.RP_PROPIETARIO, CL.CL_NOME, CL.CL_CPF, CL.CL_CNPJ "
                              "having sum(DRP.DRP_VALOR) <> 0 and sum(DRP.DRP_VALORPAGO) <> 0 "
                              "order by CL.CL_NOME, RP.RP_PROPIETARIO"));
    // `listados` still holds the placeholders of the full condition, so the condition is built
    // again from the same request, just for its parameters.
    Vincular(q, MontarCondicaoAlugueis(pedido).parametros);
    // The values added in the loop must follow the order of these fields.
    rel::FonteMemoria linhas({{QStringLiteral("documento"), {}, ds::FieldType::String},
                              {QStringLiteral("PROPRIETARIO"), {}, ds::FieldType::String},
                              {QStringLiteral("valor"), {}, ds::FieldType::Currency},
                              {QStringLiteral("taxaadm"), {}, ds::FieldType::Currency},
                              {QStringLiteral("valorpago"), {}, ds::FieldType::Currency}});
    q.open();
    for (; !q.eof(); q.next()) {
        const Currency valor = q.asCurrency(QStringLiteral("VALOR"));
        const Currency pago = q.asCurrency(QStringLiteral("VALORPAGO"));
        // The fee is the difference of the sums: items of 1000 and 500 with 900 and 450 paid give
        // 1500, 150 and 1350. Names are cut at 30 characters.
        linhas.adicionar({Documento(q.asString(QStringLiteral("CL_CPF")), q.asString(QStringLiteral("CL_CNPJ"))),
                          q.asString(QStringLiteral("CL_NOME")).left(30), QVariant::fromValue(valor), QVariant::fromValue(valor - pago),
                          QVariant::fromValue(pago)});
    }
    q.close();
    // The report points at rows that live in this function, so it has to be emitted before
    // returning.
    relatorio.Rep1.setDados(&linhas);
    EmitirRelatorio(relatorio);
}
