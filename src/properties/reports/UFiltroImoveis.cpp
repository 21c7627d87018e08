/*
 * Builds the filter window of the property reports, turns its choices into a
 * ConsultaRelatorioImoveis and prints the chosen report. The report type drives the screen:
 * RGTipoClick shows or hides groups, renames the orders and resizes the window. Printing takes a
 * snapshot of the choices, lets the base handler run, then extends the dataset's SQL for one run
 * and restores it. The dataset and its query belong to the TDMReport passed in, so each print has
 * to leave them as it found them.
 */
#include "properties/reports/UFiltroImoveis.h"

#include "common/data/Selecao.h"
#include "common/data/UDMReport.h"
#include "common/forms/AmbienteCadastros.h"
#include "common/forms/ControlesFiltro.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/TratamentoErro.h"
#include "properties/reports/URelImoveisFicha.h"
#include "properties/reports/URelImoveisListas.h"
#include "properties/reports/URelImoveisSituacao.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QVBoxLayout>
#include <memory>

namespace {

using C = ConsultaRelatorioImoveis;

// What each type shows besides the common choices.
struct Visiveis
{
    bool iptu, simplificado, ocultar, quebra, para, imoveis;
};
// Indexed by the checked id of RGTipo, so the rows must stay in the order of that group's buttons
// and of C::Tipo.
const Visiveis PorTipo[] = {
    {true, true, true, true, false, false},    // Relação
    {false, false, false, false, true, false}, // Ficha
    {false, false, false, true, false, true},  // Agenciador
    {false, false, false, true, false, false}, // Simplificado
    {false, false, false, true, false, false}, // Situação
    {false, false, false, false, false, false},// Valid Pauta
};

// Gives an empty string unless the setting CF_OUTROSRAMOS is "S"; callers take empty as the sign
// to keep the standard wording.
QString NomeImoveisPlural()
{
    const auto &a = Ambiente();
    // Configuracao is tested before it is called because it may be unset.
    if (a.Configuracao && a.Configuracao(QStringLiteral("CF_OUTROSRAMOS")) == QLatin1String("S"))
        return a.Configuracao(QStringLiteral("CF_OUTROSRAMOS_NOMEPLURAL"));
    return {};
}

} // namespace

TFrm_FiltroImoveis::TFrm_FiltroImoveis(QWidget *owner, TDMReport &dmReport)
    : TFrm_FiltroPai(owner, QStringLiteral("QUERY"), &dmReport.cds_imoveisrel.dst(), &dmReport.cds_imoveisrel)
    , m_dmReport(dmReport)
{
    setObjectName(QStringLiteral("Frm_FiltroImoveis"));
    const QString plural = NomeImoveisPlural();
    setWindowTitle(plural.isEmpty() ? QStringLiteral("IMÓVEIS - Relatório") : plural + QStringLiteral(" - Relatório"));
    LblTitulo->setText(plural.isEmpty() ? QStringLiteral("Relatório de Imóveis") : QStringLiteral("Relatório de ") + plural);
    ManterFiltro = true;

    QWidget *caixaOrdem = RGOrdem.at(0)->parentWidget();
    // Tops the base's order buttons up to five, each with its position as id, so that a button,
    // its id and its entry in LBOrdem agree.
    for (int i = RGOrdem.size(); i < 5; ++i) {
        auto *r = new QRadioButton(caixaOrdem);
        RGOrdemGrupo->addButton(r, i);
        RGOrdem << r;
        caixaOrdem->layout()->addWidget(r);
    }
    RGOrdem.at(0)->setText(QStringLiteral("&Código"));
    RGOrdem.at(0)->setChecked(true);
    // One field for each order button, by position. Only the first caption is fixed here;
    // RGTipoClick writes the others, since they vary with the report type.
    LBOrdem = {QStringLiteral("IM_CODIGO"), QStringLiteral("IM_ENDERECO"), QStringLiteral("CL_NOME"), QStringLiteral("IM_VALORESPVENDA"),
               QStringLiteral("IM_VALORESPLOCACAO")};

    // The marked properties beside the filter buttons.
    QWidget *intervalo = EdtnomeIni->parentWidget();
    auto *corpo = static_cast<QBoxLayout *>(intervalo->parentWidget()->layout());
    BtnMarcados = new QPushButton(QStringLiteral("Marcados"), intervalo->parentWidget());
    BtnMarcados->setObjectName(QStringLiteral("BtnMarcados"));
    BtnMarcados->setToolTip(QStringLiteral("Aplica as locações selecionadas"));
    BtnMarcados->setAutoDefault(false);
    // The casts are unchecked: this relies on the base laying out that area in a box whose last
    // item is itself a box layout holding the buttons.
    static_cast<QBoxLayout *>(corpo->itemAt(corpo->count() - 1)->layout())->insertWidget(1, BtnMarcados);
    connect(BtnMarcados, &QPushButton::clicked, this, &TFrm_FiltroImoveis::BtnMarcadosClick);

    auto *painel = new QFrame(this);
    painel->setObjectName(QStringLiteral("PnImoveis"));
    auto *grade = new QGridLayout(painel);
    auto *coluna1 = new QVBoxLayout;
    RGTipo = GrupoOpcoes(painel, QStringLiteral(" Tipo"),
                         {QStringLiteral("&Relação"), QStringLiteral("&Ficha"), QStringLiteral("A&genciador"), QStringLiteral("&Simplificado"),
                          QStringLiteral("Si&tuação"), QStringLiteral("&Valid Pauta")},
                         0, coluna1);
    coluna1->addStretch();
    auto *coluna2 = new QVBoxLayout;
    RGSelecao = GrupoOpcoes(painel, QStringLiteral(" Status"),
                            {QStringLiteral("&Disponível"), QStringLiteral("&Locado"), QStringLiteral("&Vendido"), QStringLiteral("&Todos")}, 3,
                            coluna2);
    RGOferta = GrupoOpcoes(painel, QStringLiteral(" Oferta"), {QStringLiteral("&Todos"), QStringLiteral("&Locação"), QStringLiteral("&Venda")},
                           0, coluna2);
    caixa(RGOferta)->setToolTip(QStringLiteral("Emite o relatório conforme oferta"));
    coluna2->addStretch();
    auto *coluna3 = new QVBoxLayout;
    auto *datas = new QGroupBox(QStringLiteral("Data Cadastro"), painel);
    auto *linhaDatas = new QHBoxLayout(datas);
    MaskEdit5 = EditData(datas);
    MaskEdit1 = EditData(datas);
    linhaDatas->addWidget(MaskEdit5);
    linhaDatas->addWidget(new QLabel(QStringLiteral("a"), datas));
    linhaDatas->addWidget(MaskEdit1);
    coluna3->addWidget(datas);
    GBOpcoes = new QGroupBox(QStringLiteral(" Opções"), painel);
    auto *opcoes = new QVBoxLayout(GBOpcoes);
    CBQuebra = new QCheckBox(QStringLiteral("Um imóvel por página"), GBOpcoes);
    CBOcultarProp = new QCheckBox(QStringLiteral("Ocultar Proprietário"), GBOpcoes);
    opcoes->addWidget(CBQuebra);
    opcoes->addWidget(CBOcultarProp);
    coluna3->addWidget(GBOpcoes);
    CbSimplificado = new QCheckBox(QStringLiteral("Relação Simplificada"), painel);
    coluna3->addWidget(CbSimplificado);
    RGPara = GrupoOpcoes(painel, QStringLiteral(" Para"), {QStringLiteral("&Imobiliária"), QStringLiteral("&Cliente")}, 0, coluna3);
    RadioGroup1 = GrupoOpcoes(painel, QStringLiteral("Imóveis"), {QStringLiteral("Relação"), QStringLiteral("Captação")}, 0, coluna3);
    rgIsentoIPTU = GrupoOpcoes(painel, QStringLiteral("Locatário Isento de IPTU"),
                               {QStringLiteral("Todos"), QStringLiteral("Sim"), QStringLiteral("Não")}, 0, coluna3);
    LblAgenciador = new QLabel(QStringLiteral("Agenciadores"), painel);
    CbAgenciador = new QComboBox(painel);
    CbAgenciador->setMinimumWidth(220);
    coluna3->addWidget(LblAgenciador);
    coluna3->addWidget(CbAgenciador);
    coluna3->addStretch();
    grade->addLayout(coluna1, 0, 0);
    grade->addLayout(coluna2, 0, 1);
    grade->addLayout(coluna3, 0, 2);
    static_cast<QBoxLayout *>(layout())->insertWidget(2, painel);

    // idClicked and clicked fire for the user's clicks, not for setChecked, so code that changes a
    // choice must call the matching handler itself.
    connect(RGTipo, &QButtonGroup::idClicked, this, &TFrm_FiltroImoveis::RGTipoClick);
    connect(CbSimplificado, &QCheckBox::clicked, this, &TFrm_FiltroImoveis::CbSimplificadoClick);
    connect(RadioGroup1, &QButtonGroup::idClicked, this, &TFrm_FiltroImoveis::RadioGroup1Click);
    CarregarAgenciadores();
    // Runs last because it touches nearly all the groups created above; it brings visibility,
    // order captions and window size into line with the initial type.
    RGTipoClick();
}

// A QButtonGroup is not a widget, so showing, hiding or disabling a group goes through the box
// that holds its buttons. The group must have a button with id 0 whose parent is that box.
QGroupBox *TFrm_FiltroImoveis::caixa(QButtonGroup *grupo) const
{
    return static_cast<QGroupBox *>(grupo->button(0)->parentWidget());
}

// The agents; the brokers when there is none; " / Corretores" after the
// caption when neither.
void TFrm_FiltroImoveis::CarregarAgenciadores()
{
    CbAgenciador->clear();
    // The data 0 stands for no particular agent and is what Consulta passes on when this item is
    // selected.
    CbAgenciador->addItem(QStringLiteral("TODOS"), 0);
    try {
        for (const char *tipo : {"A", "C"}) {
            SqlQuery q(m_dmReport.DM.SQLConnect());
            q.setSql(QStringLiteral("select CO_CODIGO, CO_NOME from CORRETOR WHERE (CO_TIPO = :TIPO) order by CO_NOME"));
            q.setParam(QStringLiteral("TIPO"), QString::fromLatin1(tipo));
            q.open();
            for (; !q.eof(); q.next())
                CbAgenciador->addItem(ItemAgenciador(q.asInteger(QStringLiteral("CO_CODIGO")), q.asString(QStringLiteral("CO_NOME"))),
                                      q.asInteger(QStringLiteral("CO_CODIGO")));
            if (CbAgenciador->count() > 1)
                break;
        }
    } catch (...) {
        TratarErro(std::current_exception());
    }
    if (CbAgenciador->count() == 1)
        LblAgenciador->setText(QStringLiteral("Agenciadores / Corretores"));
    CbAgenciador->setCurrentIndex(0);
}

// Adapts the screen to the checked type. It is called on a click, at the end of the constructor
// and from showEvent, so it works from the state of the buttons and takes no argument.
void TFrm_FiltroImoveis::RGTipoClick()
{
    const auto tipo = C::Tipo(RGTipo->checkedId());
    const Visiveis &v = PorTipo[tipo];
    caixa(rgIsentoIPTU)->setVisible(v.iptu);
    CbSimplificado->setVisible(v.simplificado);
    CBOcultarProp->setVisible(v.ocultar);
    CBQuebra->setVisible(v.quebra);
    // The box goes when both of its checks are hidden, as for Ficha, so that no empty frame is
    // left.
    GBOpcoes->setVisible(v.ocultar || v.quebra);
    caixa(RGPara)->setVisible(v.para);
    caixa(RadioGroup1)->setVisible(v.imoveis);
    // The reset has to come before checkedId is read below: entering Agenciador starts on its
    // first choice, with the order captions that go with it.
    if (v.imoveis)
        RadioGroup1->button(0)->setChecked(true);
    const bool agentes = tipo == C::ValidPauta || (tipo == C::Agenciador && RadioGroup1->checkedId() == 1);
    LblAgenciador->setVisible(agentes);
    CbAgenciador->setVisible(agentes);
    // CbSimplificado keeps its check while hidden under another type, so the type is tested too;
    // otherwise the offer would stay locked for reports that do not show the check.
    caixa(RGOferta)->setEnabled(!(tipo == C::Relacao && CbSimplificado->isChecked()));
    const QStringList itens = C::ItensOrdem(tipo, RadioGroup1->checkedId() == 1);
    // Button 0 stays as the code order, so caption i goes to button i + 1. With five buttons,
    // ItensOrdem may return at most four captions.
    for (int i = 0; i < itens.size(); ++i)
        RGOrdem.at(i + 1)->setText(itens.at(i));
    ajustarTamanho();
}

// The window takes the room the groups of the chosen kind need.
void TFrm_FiltroImoveis::ajustarTamanho()
{
    // Groups have just been shown or hidden, so the layout's cached sizes are dropped and
    // recalculated before sizeHint is read.
    layout()->invalidate();
    layout()->activate();
    // Each dimension takes the largest of the three sizes: a hint of 600 x 180 gives at least 600
    // x 212. Setting a fixed size again lets the window shrink as well as grow.
    setFixedSize(sizeHint().expandedTo(minimumSizeHint()).expandedTo(QSize(450, 212)));
}

void TFrm_FiltroImoveis::CbSimplificadoClick()
{
    // The simplified list forces the sale offer and locks the group. Unchecking only unlocks it;
    // Venda stays chosen until the user picks another.
    if (CbSimplificado->isChecked())
        RGOferta->button(C::OfertaVenda)->setChecked(true);
    caixa(RGOferta)->setEnabled(!CbSimplificado->isChecked());
}

// Repeats the agent and caption steps of RGTipoClick instead of calling it, because that method
// would put RadioGroup1 back on its first choice and undo the click.
void TFrm_FiltroImoveis::RadioGroup1Click()
{
    const bool captacao = RadioGroup1->checkedId() == 1;
    LblAgenciador->setVisible(captacao);
    CbAgenciador->setVisible(captacao);
    const QStringList itens = C::ItensOrdem(C::Tipo(RGTipo->checkedId()), captacao);
    for (int i = 0; i < itens.size(); ++i)
        RGOrdem.at(i + 1)->setText(itens.at(i));
    ajustarTamanho();
}

void TFrm_FiltroImoveis::BtnMarcadosClick()
{
    btnRemoverClick();
    const QString condicao = CondicaoSelecionados(TipoSelecao::Imoveis, QStringLiteral("IM.IM_CODIGO"), Dialogos::MB_ICONERROR);
    // An empty condition means there is nothing to apply, so AplicarFiltro is not reached.
    if (condicao.isEmpty())
        return;
    AplicarFiltro(condicao, QStringLiteral("Imóveis Selecionados"));
}

// Copies the screen into a plain value that no longer depends on the widgets. The button ids are
// cast straight to the enums, so reordering the captions in the constructor changes what is
// requested.
ConsultaRelatorioImoveis TFrm_FiltroImoveis::Consulta() const
{
    ConsultaRelatorioImoveis c;
    c.tipo = C::Tipo(RGTipo->checkedId());
    c.status = C::Status(RGSelecao->checkedId());
    c.oferta = C::Oferta(RGOferta->checkedId());
    c.ordem = ordemEscolhida();
    // The dates travel as typed text; BtnImprimirClick finds out through Condicao whether the
    // request is acceptable.
    c.dataDe = MaskEdit5->text();
    c.dataAte = MaskEdit1->text();
    c.agenciador = CbAgenciador->currentData().toInt();
    // Read whatever the type is, even while the group is hidden, so code using captacao has to
    // look at tipo as well, as imprimir does.
    c.captacao = RadioGroup1->checkedId() == 1;
    c.iptu = C::Iptu(rgIsentoIPTU->checkedId());
    return c;
}

// The registry's request: the type, the order and the property as both ends
// of the range, after the base has reset the screen.
void TFrm_FiltroImoveis::showEvent(QShowEvent *evento)
{
    TFrm_FiltroPai::showEvent(evento);
    // Spontaneous shows come from the window system, for example when a minimised window is
    // restored, and must not replay the request. A negative type means none was made or it has
    // been used.
    if (evento->spontaneous() || m_tipoPedido < 0)
        return;
    // button() returns null for an id outside the group, in which case the type already chosen
    // stays.
    if (QAbstractButton *b = RGTipo->button(m_tipoPedido)) {
        b->setChecked(true);
        RGTipoClick();
    }
    // The order comes after the type, whose handler renames the order buttons. The range test also
    // covers -1, the value when no order was asked for.
    if (m_ordemPedida >= 0 && m_ordemPedida < RGOrdem.size()) {
        RGOrdem.at(m_ordemPedida)->setChecked(true);
        RGOrdemClick();
    }
    EdtnomeIni->setText(m_codigoInicial.toString());
    EdtnomeFim->setText(m_codigoFinal.toString());
    // Uses up the request, so showing the window again does not overwrite what the user has chosen
    // since.
    m_tipoPedido = -1;
}

void TFrm_FiltroImoveis::BtnImprimirClick()
{
    // Clears the preview flag on each way out, including a refused request, a cancelled report and
    // an exception.
    const auto limpar = qScopeGuard([this] { PreVisualizar = false; });
    const ConsultaRelatorioImoveis consulta = Consulta();
    ResultadoFiltro recusa;
    // An empty condition by itself is valid and simply narrows nothing; only together with the
    // state Invalido does it stop the print.
    if (consulta.Condicao(&recusa).isEmpty() && recusa.estado == ResultadoFiltro::Invalido) {
        ResultadoAceito(recusa);
        return;
    }
    TFrm_FiltroPai::BtnImprimirClick();
    // Read only after the base handler has run, so that a cancellation there stops the print
    // before the dataset is touched.
    if (RelatorioCancelado)
        return;
    imprimir(consulta);
}

// The clauses go into the text in force (the applied filter, the marks or
// the range), which is put back afterwards: prints pile nothing.
void TFrm_FiltroImoveis::imprimir(const ConsultaRelatorioImoveis &consulta)
{
    ds::DataSet &linhas = *dados();
    SqlQuery &q = m_dmReport.cds_imoveisrel.dst();
    const QString salvo = q.sql();
    // Values are kept by name so they can be bound again after each setSql, first on the extended
    // text and later on the restored one.
    QList<std::pair<QString, QVariant>> parametros;
    for (const QString &nome : q.paramNames())
        parametros.append({nome, q.param(nome)});
    // Set up before the SQL changes, so a failed open, an empty result and a normal end all
    // restore it. The report object is declared later and therefore destroyed first, while the
    // rows are still open.
    const auto restaurar = qScopeGuard([&] {
        linhas.close();
        linhas.setIndexFieldNames({});
        q.close();
        q.setSql(salvo);
        for (const auto &[nome, valor] : parametros)
            q.setParam(nome, valor);
    });
    linhas.close();
    linhas.setIndexFieldNames({});
    q.close();
    q.setSql(consulta.Sql(salvo));
    for (const auto &[nome, valor] : parametros)
        q.setParam(nome, valor);
    try {
        // The agent report needs its rows together by agent, then by code, and the simplified one
        // by code. The other cases, captação included, keep the cleared index and the order of the
        // statement.
        if (consulta.tipo == C::Agenciador && !consulta.captacao)
            linhas.setIndexFieldNames(QStringLiteral("IM_AGENCIADOR;IM_CODIGO"));
        else if (consulta.tipo == C::Simplificado)
            linhas.setIndexFieldNames(QStringLiteral("IM_CODIGO"));
        linhas.open();
    } catch (...) {
        TratarErro(std::current_exception());
        return;
    }
    if (linhas.isEmpty()) {
        Dialogos::MessageBox(QStringLiteral("Os critérios não resultam em um relatório válido ou a tabela está vazia."),
                             QStringLiteral("Atenção (Filtro)"), Dialogos::MB_ICONERROR);
        return;
    }
    TDM &dm = m_dmReport.DM;
    std::unique_ptr<TFrm_RelPaiSimples> relatorio;
    QString titulo = LblTitulo->text();
    QString descricao = lblFiltro->text();
    switch (consulta.tipo) {
    case C::Relacao:
        relatorio = std::make_unique<TFrm_RelImoveisLista>(this, dm,
                                                           CbSimplificado->isChecked() ? TFrm_RelImoveisLista::OfertaVendas
                                                                                       : TFrm_RelImoveisLista::Imoveis,
                                                           CBOcultarProp->isChecked());
        break;
    case C::Ficha: {
        OpcoesFicha opcoes;
        opcoes.ocultarOutros = RGPara->checkedId() == 1;
        // A non-empty plural proves that Configuracao is set, so it can be called here without a
        // second test.
        if (!NomeImoveisPlural().isEmpty())
            opcoes.nomeEntidade = Ambiente().Configuracao(QStringLiteral("CF_OUTROSRAMOS_NOME"));
        titulo = opcoes.titulo;
        relatorio = std::make_unique<TFrm_RelImoveisFicha>(this, dm, linhas, opcoes);
        break;
    }
    case C::Agenciador:
        relatorio = std::make_unique<TFrm_RelImoveisLista>(
            this, dm, consulta.captacao ? TFrm_RelImoveisLista::AgenciadorCaptacao : TFrm_RelImoveisLista::Agenciador);
        break;
    case C::Simplificado:
        relatorio = std::make_unique<TFrm_RelImoveisLista>(this, dm, TFrm_RelImoveisLista::Simplificado);
        break;
    case C::Situacao:
        relatorio = std::make_unique<TFrm_RelImoveisSituacao>(this, dm, linhas);
        titulo = QStringLiteral("Relatório");
        break;
    case C::ValidPauta:
        relatorio = std::make_unique<TFrm_RelImoveisLista>(this, dm, TFrm_RelImoveisLista::VendedorAgenciador);
        titulo = QStringLiteral("Relatório de Vendas - Vendedores / Agenciadores");
        // The ampersand only marks the shortcut key on the button: "&Código" prints as "Código".
        descricao = QString(RGOrdem.at(consulta.ordem)->text()).remove(u'&');
        break;
    }
    // A hidden check keeps its mark, so visibility counts too: one ticked under Relação does not
    // break pages after a switch to Ficha.
    if (CBQuebra->isVisible() && CBQuebra->isChecked())
        relatorio->Rep1.adicionarGrupo(QStringLiteral("IM_CODIGO"))->quebraPagina = true;
    relatorio->SetTitulo(titulo);
    relatorio->LblDescr->setTexto(descricao);
    relatorio->SetDados(linhas);
    // Must be done with the rows before it returns, since leaving this method closes them.
    EmitirRelatorio(*relatorio);
}
