/*
 * Drives the dialog that chooses and prints a listing of rental contracts. The constructor
 * reshapes the base filter form, the click handlers show the controls that suit the chosen type,
 * and Pedido() copies the controls into a plain request. BtnImprimirClick validates that request,
 * runs the base's print step and hands it to imprimirLista or imprimirGarantia. The applied filter
 * lives in the SQL text of the contracts query in TDMReport, so a listing adds its conditions to
 * that text, or builds on it, and a scope guard puts back what was changed.
 */
#include "contracts/relatorios/UFiltroLocacoes.h"

#include "common/data/Selecao.h"
#include "common/data/QuadrosRelatorio.h"
#include "common/data/UDMReport.h"
#include "common/forms/CadastroPai.h"
#include "common/forms/ControlesFiltro.h"
#include "common/forms/InstrucoesFiltros.h"
#include "common/forms/InstrucoesSelecao.h"
#include "common/library/FuncoesTexto.h"
#include "contracts/relatorios/ControlesRelatorio.h"
#include "contracts/relatorios/URelLocacoes.h"
#include "contracts/relatorios/URelLocacoesGarantia.h"
#include "platform/core/Relogio.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/Marca.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

namespace {

// 0 gives today and 365 a year back: on 15/03/2025, Data(365) is "15/03/2024". The month needs
// capital MM, since Qt reads lowercase mm as minutes.
QString Data(int diasAtras)
{
    return Relogio::Hoje().addDays(-diasAtras).toString(QStringLiteral("dd/MM/yyyy"));
}

// Captions carry an ampersand for the keyboard shortcut, which must not reach the printed page:
// "Có&digo Locatário" becomes "Código Locatário".
QString SemAtalho(const QAbstractButton *botao)
{
    return SubstituiCaractere(botao->text(), QLatin1Char('&'), QString());
}

// Title of each listing, by type; the fire insurance to renew keeps its own.
const char *const Titulos[] = {
    "Relatório de Locações com Valores",          "Relatório de Locações com Endereços",
    "Relatório de Locações com Telefones e Fiadores", "Relatório de Locações com Seguro Incêndio",
    "Relatório de Locações com Seguro Fiança",
};

// The rows of the frame's current text (the applied filters) as a condition
// on another query's contracts.
QString ContratosDoQuadro(const QString &sqlAtual)
{
    // Text identical to the frame's own means no filter is applied; the empty result then puts no
    // restriction on the other query.
    if (sqlAtual == SqlQuadroLocacoes())
        return {};
    // Drops the select list and keeps everything from the first " from LOCACOES LO" on, so "select
    // ... from LOCACOES LO where X" becomes "LO.LO_CODIGO in (select LO.LO_CODIGO from LOCACOES LO
    // where X)". The search is exact in case and spacing, so the frame's text must keep this
    // spelling.
    const qsizetype de = sqlAtual.indexOf(QStringLiteral(" from LOCACOES LO"));
    return QStringLiteral("LO.LO_CODIGO in (select LO.LO_CODIGO") + sqlAtual.mid(de) + QLatin1Char(')');
}

} // namespace

// The data module is kept by reference and must outlive the dialog. The base works on the same
// contracts dataset and query that imprimirLista later changes and restores.
TFrm_FiltroLocacoes::TFrm_FiltroLocacoes(QWidget *owner, TDMReport &dmReport)
    : TFrm_FiltroPai(owner, QStringLiteral("QUERY"), &dmReport.cds_locacoes.dst(), &dmReport.cds_locacoes)
    , m_dmReport(dmReport)
    , m_quadro(dmReport.cds_locacoes, SqlQuadroLocacoes())
{
    setObjectName(QStringLiteral("Frm_FiltroLocacoes"));
    setWindowTitle(QStringLiteral("LOCAÇÕES - Relatório"));
    LblTitulo->setText(QStringLiteral("Relatório de Locações"));
    UsarFiltroEspecial();
    ManterFiltro = true;
    // Each listing opens its own rows (the applied filter and its own
    // conditions) and says when there are none: the base's read of every
    // contract before it would only be thrown away.
    ValidarDados = false;

    // The base's order box takes the six orders of the values listing.
    const QStringList ordens = {QStringLiteral("&Código da Locação"), QStringLiteral("Có&digo Locatário"),
                                QStringLiteral("Código &Proprietário"), QStringLiteral("&Nome Locatário"),
                                QStringLiteral("Nome Pro&prietário"), QStringLiteral("&Dia Pgto Locatário")};
    // Reuses the base's radio buttons and creates those it lacks, each with its position as id.
    // Pedido() casts that id to PedidoLocacoes::Ordem, so the captions must stay in the enum's
    // order.
    QWidget *caixaOrdem = RGOrdem.at(0)->parentWidget();
    caixaOrdem->setObjectName(QStringLiteral("RGOrdemValores"));
    for (int i = 0; i < ordens.size(); ++i) {
        if (i >= RGOrdem.size()) {
            auto *r = new QRadioButton(caixaOrdem);
            RGOrdemGrupo->addButton(r, i);
            RGOrdem << r;
            caixaOrdem->layout()->addWidget(r);
        }
        RGOrdem.at(i)->setText(ordens.at(i));
    }
    RGOrdem.at(0)->setChecked(true);
    // Pairs with the captions by position: button 1, "Código Locatário", goes with CL_CODIGO, and
    // button 2, "Código Proprietário", with CL_CODIGO_1. Change both lists together.
    LBOrdem = {QStringLiteral("LO_CODIGO"), QStringLiteral("CL_CODIGO"), QStringLiteral("CL_CODIGO_1"),
               QStringLiteral("CL_NOME"),   QStringLiteral("CL_NOME_1"),  QStringLiteral("LO_DIAPGTOLOC")};

    // The contract codes in place of the name range.
    QWidget *intervaloNomes = EdtnomeIni->parentWidget();
    // The cast is unchecked: the base must keep the name range directly inside a widget laid out
    // by a box layout.
    auto *corpo = static_cast<QBoxLayout *>(intervaloNomes->parentWidget()->layout());
    GBCodigo = new QGroupBox(QStringLiteral("Código Locação"), intervaloNomes->parentWidget());
    GBCodigo->setObjectName(QStringLiteral("GBCodigo"));
    auto *codigos = new QGridLayout(GBCodigo);
    EdtCodigoIni = new QLineEdit(GBCodigo);
    EdtCodigoIni->setObjectName(QStringLiteral("EdtCodigoIni"));
    EdtCodigoFim = new QLineEdit(GBCodigo);
    EdtCodigoFim->setObjectName(QStringLiteral("EdtCodigoFim"));
    codigos->addWidget(new QLabel(QStringLiteral("Inicial"), GBCodigo), 0, 0);
    codigos->addWidget(EdtCodigoIni, 0, 1);
    codigos->addWidget(new QLabel(QStringLiteral("Final"), GBCodigo), 1, 0);
    codigos->addWidget(EdtCodigoFim, 1, 1);
    corpo->replaceWidget(intervaloNomes, GBCodigo);
    // replaceWidget only takes the old range out of the layout, and it would still be drawn as a
    // child. Hiding it instead of deleting it keeps the base's pointers, such as EdtnomeIni,
    // valid.
    intervaloNomes->hide();
    for (QLineEdit *e : {EdtCodigoIni, EdtCodigoFim})
        e->installEventFilter(this);

    BtnMarcados = new QPushButton(SimboloMarca(QStringLiteral("a")), GBCodigo->parentWidget());
    BtnMarcados->setObjectName(QStringLiteral("BtnMarcados"));
    BtnMarcados->setToolTip(QStringLiteral("Aplica as locações selecionadas"));
    BtnMarcados->setAutoDefault(false);
    // Relies on the last item of the body being a box layout itself; index 1 makes the button
    // second in that row.
    static_cast<QBoxLayout *>(corpo->itemAt(corpo->count() - 1)->layout())->insertWidget(1, BtnMarcados);

    // Type, situation, format and the insurance dates above the order.
    auto *painel = new QFrame(this);
    painel->setObjectName(QStringLiteral("PnTipo"));
    auto *linha = new QHBoxLayout(painel);
    // The checked id becomes PedidoLocacoes::Tipo by a plain cast, so the captions follow the
    // enum's order. The same holds for the situation and format groups below.
    RGTipoGrupo = GrupoOpcoes(painel, QStringLiteral("Tipo"),
                              {QStringLiteral("Com Valores"), QStringLiteral("Com Endereços"), QStringLiteral("Com Telefones e Fiadores"),
                               QStringLiteral("Com Seguro Incêndio"), QStringLiteral("Com Seguro Fiança"),
                               QStringLiteral("Tipo de Garantia")},
                              0, linha);
    RGTipo = BotoesDoGrupo(RGTipoGrupo);
    RGTipo.at(0)->parentWidget()->setObjectName(QStringLiteral("RGTipo"));
    RgSituacaoGrupo = GrupoOpcoes(painel, QStringLiteral("Situação"),
                                  {QStringLiteral("&Todas"), QStringLiteral("&Normais"), QStringLiteral("&Encerradas"),
                                   QStringLiteral("Arq &Morto")},
                                  0, linha);
    RgSituacao = BotoesDoGrupo(RgSituacaoGrupo);
    GBSituacao = static_cast<QGroupBox *>(RgSituacao.at(0)->parentWidget());
    GBSituacao->setObjectName(QStringLiteral("RgSituacao"));
    RGFormatoGrupo = GrupoOpcoes(painel, QStringLiteral("Formato"), {QStringLiteral("&Retrato"), QStringLiteral("&Paisagem")}, 0, linha);
    RGFormato = BotoesDoGrupo(RGFormatoGrupo);
    GBFormato = static_cast<QGroupBox *>(RGFormato.at(0)->parentWidget());
    GBFormato->setObjectName(QStringLiteral("RGFormato"));
    GBDatas = new QGroupBox(QStringLiteral("Data"), painel);
    GBDatas->setObjectName(QStringLiteral("GBDatas"));
    auto *datas = new QGridLayout(GBDatas);
    LblDataIni = new QLabel(QStringLiteral("Inicial"), GBDatas);
    LblDataFim = new QLabel(QStringLiteral("Final"), GBDatas);
    EdtDataIni = EditData(GBDatas);
    EdtDataIni->setObjectName(QStringLiteral("EdtDataIni"));
    EdtDataIni->setText(Data(365));
    EdtDataFim = EditData(GBDatas);
    EdtDataFim->setObjectName(QStringLiteral("EdtDataFim"));
    EdtDataFim->setText(Data(0));
    CBIntervaloData = new QCheckBox(QStringLiteral("Intervalo de Data"), GBDatas);
    CBIntervaloData->setObjectName(QStringLiteral("CBIntervaloData"));
    CBIntervaloData->setChecked(true);
    datas->addWidget(LblDataIni, 0, 0);
    datas->addWidget(EdtDataIni, 0, 1);
    datas->addWidget(LblDataFim, 1, 0);
    datas->addWidget(EdtDataFim, 1, 1);
    datas->addWidget(CBIntervaloData, 2, 0, 1, 2);
    linha->addWidget(GBDatas);
    linha->addStretch();
    static_cast<QVBoxLayout *>(layout())->insertWidget(2, painel);
    // 760 by 412, fixed, so the window keeps its size when RGTipoClick hides and shows groups.
    setFixedSize(760, 212 + 200);

    connect(RGTipoGrupo, &QButtonGroup::idClicked, this, &TFrm_FiltroLocacoes::RGTipoClick);
    connect(RGOrdemGrupo, &QButtonGroup::idClicked, this, &TFrm_FiltroLocacoes::RGTipoClick);
    connect(RgSituacaoGrupo, &QButtonGroup::idClicked, this, &TFrm_FiltroLocacoes::RGTipoClick);
    connect(RGFormatoGrupo, &QButtonGroup::idClicked, this, &TFrm_FiltroLocacoes::RGFormatoClick);
    connect(CBIntervaloData, &QCheckBox::clicked, this, &TFrm_FiltroLocacoes::CBIntervaloDataClick);
    connect(BtnMarcados, &QPushButton::clicked, this, &TFrm_FiltroLocacoes::BtnMarcadosClick);
    // idClicked fires on user clicks, not on setChecked, so the first state has to be applied by
    // hand: "Com Valores" shows order and situation, and hides dates and format.
    RGTipoClick();
}

// Changes only visibility and captions. A hidden control keeps its value and Pedido() still reads
// it, so code using the request must check the type before trusting a field such as the format.
void TFrm_FiltroLocacoes::RGTipoClick()
{
    const int tipo = RGTipoGrupo->checkedId();
    const bool seguro = tipo == PedidoLocacoes::SeguroIncendio || tipo == PedidoLocacoes::SeguroFianca;
    GBDatas->setVisible(seguro);
    RGOrdem.at(0)->parentWidget()->setVisible(tipo == PedidoLocacoes::Valores);
    GBSituacao->setVisible(!seguro);
    GBFormato->setVisible(tipo == PedidoLocacoes::Enderecos || tipo == PedidoLocacoes::SeguroIncendio);
    const bool incendio = tipo == PedidoLocacoes::SeguroIncendio;
    // One pair of buttons serves two meanings: the second is landscape for the address listing and
    // "A Renovar" for fire insurance.
    RGFormato.at(0)->setText(incendio ? QStringLiteral("Por Data") : QStringLiteral("&Retrato"));
    RGFormato.at(1)->setText(incendio ? QStringLiteral("A Renovar") : QStringLiteral("&Paisagem"));
}

void TFrm_FiltroLocacoes::RGFormatoClick()
{
    // For the address listing these buttons choose the page orientation, so the dates are left
    // alone. isVisibleTo answers for the group within the dialog, even while the dialog itself is
    // not on screen.
    if (!GBDatas->isVisibleTo(this) || RGTipoGrupo->checkedId() != PedidoLocacoes::SeguroIncendio)
        return;
    const bool renovar = RGFormatoGrupo->checkedId() == PedidoLocacoes::ARenovar;
    LblDataIni->setText(renovar ? QStringLiteral("De:") : QStringLiteral("Inicial"));
    LblDataFim->setText(renovar ? QStringLiteral("Até: ") : QStringLiteral("Final"));
    CBIntervaloData->setText(renovar ? QStringLiteral("Seguros a Renovar") : QStringLiteral("Intervalo de Data"));
    CBIntervaloData->setChecked(true);
    // setChecked does not emit clicked, so the date boxes are enabled by calling the handler
    // directly.
    CBIntervaloDataClick();
    // Either choice resets the start date to a year ago, discarding what was typed; the end date
    // is reset to today only for renewals.
    EdtDataIni->setText(Data(365));
    if (renovar)
        EdtDataFim->setText(Data(0));
}

void TFrm_FiltroLocacoes::CBIntervaloDataClick()
{
    EdtDataIni->setEnabled(CBIntervaloData->isChecked());
    EdtDataFim->setEnabled(CBIntervaloData->isChecked());
}

// An empty box passes. Otherwise the trimmed text must fit an int: "12" passes, while "12a" and
// "2147483648" bring up the warning, return the focus to the box and give false.
bool TFrm_FiltroLocacoes::ValidarCodigo(QLineEdit *edit)
{
    const QString texto = edit->text().trimmed();
    bool inteiro = true;
    if (!texto.isEmpty())
        texto.toInt(&inteiro);
    if (inteiro)
        return true;
    Dialogos::MessageBox(edit->text() + QStringLiteral(" não é um código inteiro válido!"), QStringLiteral("[ATENÇÃO]"),
                         Dialogos::MB_ICONWARNING);
    edit->setFocus();
    return false;
}

// The result of the check is not used here and the event still goes on to the base. What stops
// printing with a bad code is the second check in BtnImprimirClick.
bool TFrm_FiltroLocacoes::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::FocusOut && (objeto == EdtCodigoIni || objeto == EdtCodigoFim))
        ValidarCodigo(static_cast<QLineEdit *>(objeto));
    return TFrm_FiltroPai::eventFilter(objeto, evento);
}

void TFrm_FiltroLocacoes::BtnMarcadosClick()
{
    // Runs before the selection is read, so it takes effect even when nothing is selected and the
    // instructions open instead.
    btnRemoverClick();
    const QList<int> codigos = CodigosSelecionados(TipoSelecao::Locacoes);
    if (codigos.isEmpty()) {
        AbrirInstrucoes<TFrm_Ins_SelLocacao>();
        return;
    }
    AplicarFiltro(CondicaoSelecao(QStringLiteral("LO.LO_CODIGO"), codigos), QStringLiteral("Locações Selecionadas"));
}

// Takes one snapshot of the controls, so the later steps work from fixed values. The codes stay as
// text, and a date box that holds no date yields an invalid date, which BtnImprimirClick tests
// for.
PedidoLocacoes TFrm_FiltroLocacoes::Pedido() const
{
    PedidoLocacoes p;
    p.tipo = PedidoLocacoes::Tipo(RGTipoGrupo->checkedId());
    p.ordem = PedidoLocacoes::Ordem(RGOrdemGrupo->checkedId());
    p.situacao = PedidoLocacoes::Situacao(RgSituacaoGrupo->checkedId());
    p.formato = PedidoLocacoes::Formato(RGFormatoGrupo->checkedId());
    p.codigoIni = EdtCodigoIni->text().trimmed();
    p.codigoFim = EdtCodigoFim->text().trimmed();
    p.intervaloData = CBIntervaloData->isChecked();
    p.dataIni = LerData(EdtDataIni);
    p.dataFim = LerData(EdtDataFim);
    return p;
}

void TFrm_FiltroLocacoes::BtnImprimirClick()
{
    // Clears the preview flag on every way out, early returns and exceptions included, so it does
    // not carry over to the next print.
    const auto limpar = qScopeGuard([this] { PreVisualizar = false; });
    // The second code is checked only if the first passes, so one click gives at most one code
    // warning.
    if (!ValidarCodigo(EdtCodigoIni) || !ValidarCodigo(EdtCodigoFim))
        return;
    const PedidoLocacoes pedido = Pedido();
    // A date that is no date would list every insured contract as if filtered.
    if (pedido.seguro() && pedido.intervaloData && (!pedido.dataIni.isValid() || !pedido.dataFim.isValid())) {
        AvisarDataInvalida(EdtDataIni);
        return;
    }
    // Comes after the validation, so rejected input does not reach the base step, and before the
    // test of RelatorioCancelado.
    TFrm_FiltroPai::BtnImprimirClick();
    if (RelatorioCancelado)
        return;
    if (pedido.tipo == PedidoLocacoes::Garantia)
        imprimirGarantia(pedido);
    else
        imprimirLista(pedido);
}

// Warns the user itself; on true the caller only has to return, and its guard restores the query.
bool TFrm_FiltroLocacoes::semLinhas(ds::DataSet &linhas)
{
    if (!linhas.isEmpty())
        return false;
    AvisarSemLinhas();
    return true;
}

// The listing's conditions go into the text in force (the applied filter),
// which is put back afterwards.
void TFrm_FiltroLocacoes::imprimirLista(const PedidoLocacoes &pedido)
{
    ds::DataSet &linhas = *dados();
    SqlQuery &q = m_dmReport.cds_locacoes.dst();
    // Taken before any change, this text includes the applied filter. The guard below runs after
    // the report and the later guard are destroyed, since locals go in reverse order, so the
    // dataset is not closed under a live report.
    const QString salvo = q.sql();
    const auto restaurar = qScopeGuard([&] {
        linhas.close();
        linhas.setIndexFieldNames({});
        q.close();
        q.setSql(salvo);
    });
    linhas.close();
    q.close();
    const CondicaoLocacoes condicao = MontarCondicaoLocacoes(pedido);
    const QString contratos = condicao.sql.isEmpty() ? salvo : ControleCadastro::ComCondicao(salvo, condicao.sql);
    // Only the query's text gets the renewal order, latest expiry first. `contratos` stays without
    // it because LerValoresContratos uses it again below.
    q.setSql(pedido.seguroARenovar() ? ControleCadastro::OrdenadoPor(contratos, QStringLiteral("LO.LO_SEGUROINCENDIOVENCIMENTO DESC"))
                                     : contratos);
    for (const auto &[nome, valor] : condicao.parametros)
        q.setParam(nome, valor);
    linhas.setIndexFieldNames(CampoOrdem(pedido));
    linhas.open();
    if (semLinhas(linhas))
        return;
    // Each row's calculated values come from one read for the whole listing
    // (a failed one leaves them to the read per contract); none of these
    // listings shows the contract fee.
    const auto esquecer = qScopeGuard([this] { m_dmReport.EsquecerValoresContratos(); });
    // Uses the listing's own text and parameters, so the values cover the same contracts. The
    // guard is already set, so a read that fails halfway is also cleared at the end.
    try {
        m_dmReport.LerValoresContratos(contratos, condicao.parametros, false);
    } catch (const std::exception &) {
    }

    const QSqlDatabase db = q.database();
    TDM &dm = m_dmReport.DM;
    std::unique_ptr<TFrm_RelLocacoesLista> relatorio;
    switch (pedido.tipo) {
    case PedidoLocacoes::Valores:
        relatorio = std::make_unique<TFrm_RelLocacoesValores>(this, dm, pedido.ordem == PedidoLocacoes::DiaPgtoLocatario);
        break;
    case PedidoLocacoes::Enderecos:
        if (pedido.formato == PedidoLocacoes::Paisagem)
            relatorio = std::make_unique<TFrm_RelLocacoesEnderecosPaisagem>(this, dm);
        else
            relatorio = std::make_unique<TFrm_RelLocacoesEnderecos>(this, dm);
        break;
    case PedidoLocacoes::Telefones:
        relatorio = std::make_unique<TFrm_RelLocacoesTelefones>(this, dm, db);
        break;
    case PedidoLocacoes::SeguroIncendio:
        if (pedido.seguroARenovar())
            relatorio = std::make_unique<TFrm_RelLocacoesSeguroInc>(this, dm, EdtDataFim->text());
        else
            relatorio = std::make_unique<TFrm_RelLocacoesSegIncendio>(this, dm, db);
        break;
    // Only the surety insurance listing lands here, because BtnImprimirClick sends the guarantee
    // type to imprimirGarantia.
    default:
        relatorio = std::make_unique<TFrm_RelLocacoesSegFianca>(this, dm, db);
    }
    if (!pedido.seguroARenovar()) {
        // The type indexes five titles. The guarantee type, sixth in the group, has no entry and
        // must not reach this line.
        relatorio->SetTitulo(QString::fromUtf8(Titulos[pedido.tipo]));
        // The values listing names its order, as in "Ordenado por Código Locatário"; the others
        // show the applied filter's label.
        relatorio->LblDescr->setTexto(pedido.tipo == PedidoLocacoes::Valores
                                          ? QStringLiteral("Ordenado por ") + SemAtalho(RGOrdem.at(pedido.ordem))
                                          : lblFiltro->text());
    }
    relatorio->SetDados(linhas);
    // The report and its open rows end with this function, so the output must be finished when
    // this call returns.
    EmitirRelatorio(*relatorio);
}

// Its own query over the contracts, restricted to those of the applied
// filter.
void TFrm_FiltroLocacoes::imprimirGarantia(const PedidoLocacoes &pedido)
{
    Cadeia &garantias = m_dmReport.cds_relLocacoesGarantia;
    SqlQuery &q = garantias.dst();
    // This query's own text is saved; the contracts query is only read here, so the applied filter
    // stays as it was.
    const QString salvo = q.sql();
    const auto restaurar = qScopeGuard([&] {
        garantias.close();
        q.close();
        q.setSql(salvo);
    });
    garantias.close();
    q.close();
    // The guarantee query's own sub-selects hold a "where": the applied
    // filter goes into its condition list, not after the first one found.
    const CondicaoLocacoes consulta = MontarConsultaGarantia(pedido, ContratosDoQuadro(m_dmReport.cds_locacoes.dst().sql()));
    // Replaces the whole text, where imprimirLista extends the saved one. With a filter on
    // contracts 3 and 7, the sub-select from ContratosDoQuadro limits the guarantees to those two.
    q.setSql(consulta.sql);
    for (const auto &[nome, valor] : consulta.parametros)
        q.setParam(nome, valor);
    garantias.open();
    if (semLinhas(garantias))
        return;
    TFrm_RelLocacoesGarantia relatorio(this, m_dmReport.DM);
    relatorio.LblDescr->setTexto(lblFiltro->text());
    relatorio.SetDados(garantias);
    EmitirRelatorio(relatorio);
}
