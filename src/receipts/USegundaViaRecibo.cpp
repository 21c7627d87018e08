/*
 * Finds settled receipts and prints second copies of them, for the tenant or for the owner, with
 * one window class driven by a Definicao. The receipt list and its items are datasets of the TDM:
 * a search or filter reopens the list through m_lista, and a cursor move makes reciboMudou load
 * the items of the current receipt. The print paths end in imprimir, which sends the receipt to
 * the text layout or to the report generator. m_tipoImpressao, m_duasVias, m_visualizar and
 * m_acaoMenu carry the user's choice to that point. Closing restores the list's base query and
 * closes the items.
 */
#include "receipts/USegundaViaRecibo.h"

#include "common/data/Cadeia.h"
#include "common/data/UDM.h"
#include "common/data/UDMSearch.h"
#include "common/forms/ControlesEdicao.h"
#include "common/forms/ControlesFiltro.h"
#include "common/forms/RegistroJanelas.h"
#include "common/forms/UCon_Pai.h"
#include "common/forms/UFiltroLocacoesEspecial.h"
#include "common/forms/uFiltroDados.h"
#include "common/library/FuncoesTexto.h"
#include "contracts/reajustes/SelecaoLocacao.h"
#include "platform/core/Relogio.h"
#include "platform/data/DataSource.h"
#include "platform/data/SqlQuery.h"
#include "platform/report/Saidas.h"
#include "platform/textprint/DocumentoTexto.h"
#include "platform/textprint/TrabalhoTexto.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "receipts/ImpressaoRecibos.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QCursor>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString Visualizar = QStringLiteral("VISUALIZAR");
const QString Imprimir = QStringLiteral("IMPRIMIR");

// The tenant's variant as data: pointers to the TDM and TDMSearch members to use, the items
// query's parameter, the field prefix and the columns of both grids. The prefix must match the
// list's fields, as Nome builds RL_CODIGO and RL_LOCACAO from it.
const TFrm_SegundaViaRecibo::Definicao Locatario{
    "Frm_SegundaViaReciboLocatario",
    "SEGUNDA VIA RECIBO - LOCATÁRIO",
    "Impressão Segunda Via Recibo Locatário",
    false,
    &CadeiasNFSe::cds_reciblocEstorno,
    &CadeiasNFSe::cds_SegundaviaRecibosItens,
    "PDRL_RECIBO",
    "RL_",
    "RECIBOS LOCATARIO 2ªVia",
    &TDMSearch::cds_procura_locacao_estorno,
    "RL_LOCACAO",
    {{"RL_LOCACAO", "Locação"}, {"CL_NOME", "Locatário"}, {"RL_DATAPGTO", "Data Pgto"}, {"RL_MESREF", "Mes/Ref"},
     {"RL_VALORPAGO", "Valor Pago"}, {"RL_OBS", "Observações"}, {"IM_ENDERECO", "Endereço"}},
    {{"DRL_DESCRICAO", "Descrição"}, {"DRL_MESREF", "Mes/Ref"}, {"DRL_VALOR", "Valor"}, {"DRL_VENCIMENTO", "Vencimento"},
     {"DRL_VALORPAGO", "Valor Pago"}},
};

// The true is the proprietario flag: it removes the date range, Pesquisar and the print-all
// actions, and makes the list follow the contract field as the focus leaves it.
const TFrm_SegundaViaRecibo::Definicao Proprietario{
    "Frm_SegundaViaReciboProprietario",
    "SEGUNDA VIA RECIBO - PROPRIETÁRIO",
    "Impressão Segunda Via Recibo Proprietário",
    true,
    &CadeiasNFSe::cds_recibproestorno,
    &CadeiasNFSe::cds_SegViaDRprop,
    "PDRP_RECIBO",
    "RP_",
    "RECIBOS PROPRIETARIO 2ªVia",
    &TDMSearch::cds_procura_locacao_estornoProp,
    "RP_LOCACAO",
    {{"RP_LOCACAO", "Locação"}, {"NOMEPROPRIETARIODIMOB", "Nome Proprietário"}, {"RP_DATAPGTO", "Data Pgto"},
     {"RP_MESREF", "Mes/Ref"}, {"RP_VALORPAGO", "Valor Pago"}, {"RP_OBS", "Observações", Qt::AlignRight | Qt::AlignVCenter}},
    {{"DRP_DESCRICAO", "Descrição"}, {"DRP_MESREF", "Mes/Ref"}, {"DRP_VALOR", "Valor"}, {"DRP_VENCIMENTO", "Venimento"},
     {"DRP_VALORPAGO", "Valor Pago"}, {"DRP_OBS", "Observação"}, {"DRL_TAXAADMVALOR", "TX Administrativa"}, {"DRP_TIPO", "Tipo"}},
};

ds::DbGrid *Grade(QWidget *dono, const char *nome, ds::DataSource *fonte, const QList<ListaFiltrada::Coluna> &colunas)
{
    auto *g = new ds::DbGrid(dono);
    g->setObjectName(QString::fromLatin1(nome));
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setDataSource(fonte);
    QStringList campos;
    for (const ListaFiltrada::Coluna &c : colunas)
        campos << QString::fromLatin1(c.campo);
    MostrarSoCampos(g, campos);
    // Titles such as "Nome Proprietário" and "TX Administrativa" show whole,
    // once the list has given its columns their titles.
    QObject::connect(fonte, &ds::DataSource::dataSetChanged, g,
                     [g] { QTimer::singleShot(0, g, [g] { g->resizeColumnsToContents(); }); });
    return g;
}

// Joins prefix and field name: "RL_" and "CODIGO" give RL_CODIGO for the tenant, "RP_" gives
// RP_CODIGO for the owner.
QString Nome(const char *prefixo, const char *campo)
{
    return QLatin1String(prefixo) + QLatin1String(campo);
}

} // namespace

TFrm_SegundaViaRecibo::TFrm_SegundaViaRecibo(QWidget *dono, TDM &dm, TDMSearch &busca, const Definicao &definicao)
    : QWidget(dono)
    , m_def(definicao)
    , m_dm(dm)
    , m_busca(busca)
    , m_db(dm.SQLConnect())
    , m_config(LerConfiguracaoImpressao(m_db))
    , m_selecao(new SelecaoLocacao(this))
    , m_lista(std::make_unique<ListaFiltrada>(dm.*definicao.recibos, definicao.colunasRecibos))
    , DtSrcRecibos(new ds::DataSource(&(dm.*definicao.recibos), this))
    , DtSrcItens(new ds::DataSource(&(dm.*definicao.itens), this))
{
    setObjectName(QString::fromLatin1(m_def.objeto));
    setWindowTitle(QString::fromUtf8(m_def.titulo));
    const bool locatario = !m_def.proprietario;
    // These are the selection helper's own widgets under this window's names, so a change made
    // here and one made through m_selecao act on the same objects.
    EdtLocacao = m_selecao->EdtLocacao;
    BtnLocacao = m_selecao->BtnLocacao;
    RGSelecao = m_selecao->RGSelecao;
    pnFiltro = m_selecao->pnFiltro;
    lblFiltro = m_selecao->lblFiltro;
    btnFiltrar = m_selecao->btnFiltrar;
    m_selecao->btnRemover->hide();
    btnFiltrar->setToolTip(QStringLiteral("Efetua um filtro das locações"));
    BtnFiltrarEspecial = Botao(this, QStringLiteral("Fi&ltrar"));
    BtnFiltrarEspecial->setObjectName(QStringLiteral("BtnFiltrarEspecial"));
    BtnFiltrarEspecial->setToolTip(QStringLiteral("Filtro especial das locações"));
    EdtLocacao->setToolTip(QStringLiteral("Informe o código da locação"));
    EdtLocacao->setMaximumWidth(90);
    BtnLocacao->setMaximumWidth(30);
    // Like a speed button: the field keeps the focus until the look-up's
    // choice moves it to the list.
    BtnLocacao->setFocusPolicy(Qt::NoFocus);

    auto *topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Locação"), this));
    topo->addWidget(EdtLocacao);
    topo->addWidget(BtnLocacao);
    // The owner's window has no date range, no Pesquisar and no print-all button, which is why
    // code shared by both tests those button pointers for null before using them.
    if (locatario) {
        // Starts as the year that ends today; both ends belong to the range, as condicaoDatas
        // compares with >= and <=.
        EdtDataIni = new QDateEdit(Relogio::Hoje().addYears(-1), this);
        EdtDataFim = new QDateEdit(Relogio::Hoje(), this);
        for (QDateEdit *d : {EdtDataIni, EdtDataFim}) {
            d->setCalendarPopup(true);
            d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        }
        EdtDataIni->setObjectName(QStringLiteral("EdtDataIni"));
        EdtDataFim->setObjectName(QStringLiteral("EdtDataFim"));
        BtnPesquisar = Botao(this, QStringLiteral("Pesquisar"));
        BtnPesquisar->setObjectName(QStringLiteral("BtnPesquisar"));
        BtnPesquisar->setToolTip(QStringLiteral("Clique para realizar a pesquisa"));
        topo->addWidget(new QLabel(QStringLiteral("De"), this));
        topo->addWidget(EdtDataIni);
        topo->addWidget(new QLabel(QStringLiteral("Até"), this));
        topo->addWidget(EdtDataFim);
        topo->addWidget(BtnPesquisar);
    }
    topo->addWidget(m_selecao->caixa);
    topo->addWidget(btnFiltrar);
    topo->addWidget(BtnFiltrarEspecial);
    topo->addStretch();

    GridRecibos = Grade(this, "GridRecibos", DtSrcRecibos, m_def.colunasRecibos);
    GridItens = Grade(this, "GridItens", DtSrcItens, m_def.colunasItens);

    BtnVisualizar = Botao(this, QStringLiteral("Visualizar"));
    BtnVisualizar->setObjectName(QStringLiteral("BtnVisualizar"));
    if (locatario) {
        BtnVisualizarTodos = Botao(this, QStringLiteral("Visualizar Todos"));
        BtnVisualizarTodos->setObjectName(QStringLiteral("BtnVisualizarTodos"));
    }
    BtnImprimir = Botao(this, QStringLiteral("Imprimir"));
    BtnImprimir->setObjectName(QStringLiteral("BtnImprimir"));
    BtnFormatos = Botao(this, QStringLiteral(">"));
    BtnFormatos->setObjectName(QStringLiteral("BtnFormatos"));
    BtnFormatos->setToolTip(QStringLiteral("Formatos de Recibos"));
    BtnFormatos->setMaximumWidth(30);
    BtnFechar = Botao(this, QStringLiteral("&Fechar"));
    BtnFechar->setObjectName(QStringLiteral("BtnFechar"));

    PopupFormatos = new QMenu(this);
    PopupFormatos->setObjectName(QStringLiteral("PopupFormatos"));
    PreDefinido1Via = PopupFormatos->addAction(QStringLiteral("&Pré-Definido (1 Via)..."));
    PreDefinido2Vias = PopupFormatos->addAction(QStringLiteral("&Pré-Definido (2 Vias)..."));
    DefinidoWord = PopupFormatos->addAction(QStringLiteral("Definido via &Word..."));
    DefinidoWord->setVisible(false);
    DefinidoGerador = PopupFormatos->addAction(QStringLiteral("Definido via &Gerador de Relatórios..."));
    DefinidoGerador->setEnabled(ImpressaoRecibos::GeradorRelatoriosDisponivel());
    if (locatario)
        Todos1Via = PopupFormatos->addAction(QStringLiteral("Todos (1 Via)..."));

    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {BtnVisualizar, BtnVisualizarTodos, BtnImprimir, BtnFormatos})
        if (b)
            botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(BtnFechar);
    auto *v = new QVBoxLayout(this);
    v->addWidget(Titulo(this, QString::fromUtf8(m_def.cabecalho)));
    v->addLayout(topo);
    v->addWidget(pnFiltro);
    v->addWidget(new QLabel(QStringLiteral("Recibos Quitados"), this));
    v->addWidget(GridRecibos, 3);
    v->addWidget(new QLabel(QStringLiteral("Itens do Recibo"), this));
    v->addWidget(GridItens, 2);
    v->addLayout(botoes);
    resize(1000, 600);

    m_duasVias = m_config.duasVias ? QStringLiteral("S") : QStringLiteral("N");
    // The list starts on its base text with no items open. This runs before the signals are
    // connected, hence the direct call to reciboMudou at the end.
    m_lista->restaurarBase();
    itens().close();
    // The tenant's buttons wait for a search that finds receipts; the
    // owner's "Imprimir" follows the list.
    if (locatario)
        habilitarImpressao(false);
    // Only the owner's field is watched: leaving it starts the search in eventFilter, while the
    // tenant has the Pesquisar button.
    if (m_def.proprietario)
        EdtLocacao->installEventFilter(this);

    connect(BtnLocacao, &QPushButton::clicked, this, Seguro([this] { BtnLocacaoClick(); }));
    connect(RGSelecao, &QButtonGroup::idClicked, this, Seguro([this] { RGSelecaoClick(); }));
    connect(btnFiltrar, &QPushButton::clicked, this, Seguro([this] { btnFiltrarClick(); }));
    connect(BtnFiltrarEspecial, &QPushButton::clicked, this, Seguro([this] { BtnFiltrarEspecialClick(); }));
    if (BtnPesquisar)
        connect(BtnPesquisar, &QPushButton::clicked, this, Seguro([this] { Pesquisar(); }));
    connect(BtnVisualizar, &QPushButton::clicked, this, Seguro([this] { BtnVisualizarClick(); }));
    connect(GridRecibos, &QAbstractItemView::doubleClicked, this, Seguro([this] { BtnVisualizarClick(); }));
    if (BtnVisualizarTodos)
        connect(BtnVisualizarTodos, &QPushButton::clicked, this, Seguro([this] { BtnVisualizarTodosClick(); }));
    connect(BtnImprimir, &QPushButton::clicked, this, Seguro([this] { BtnImprimirClick(); }));
    connect(BtnFormatos, &QPushButton::clicked, this, [this] { BtnFormatosClick(); });
    connect(PopupFormatos, &QMenu::aboutToShow, this,
            [this] { DefinidoGerador->setEnabled(ImpressaoRecibos::GeradorRelatoriosDisponivel()); });
    // The first value picks the path in imprimir ("G" is the report generator, other values the
    // text layout). The second is the two-copies flag, and an empty one keeps the flag in force.
    connect(PreDefinido1Via, &QAction::triggered, this, Seguro([this] { Formato(QStringLiteral("P"), QStringLiteral("N")); }));
    connect(PreDefinido2Vias, &QAction::triggered, this, Seguro([this] { Formato(QStringLiteral("P"), QStringLiteral("S")); }));
    connect(DefinidoGerador, &QAction::triggered, this, Seguro([this] { Formato(QStringLiteral("G"), QString()); }));
    if (Todos1Via)
        connect(Todos1Via, &QAction::triggered, this, Seguro([this] { Todos1ViaClick(); }));
    connect(BtnFechar, &QPushButton::clicked, this, &QWidget::close);
    for (ds::DbGrid *g : {GridRecibos, GridItens})
        connect(g, &ds::DbGrid::titleClicked, this, [this, g](ds::Field *f) { ordenar(g, f); });
    // dataSetChanged covers a reopened list and scrolled a moved cursor. If one action raises
    // both, reciboMudou skips the query the second time, as the receipt is the same.
    connect(DtSrcRecibos, &ds::DataSource::dataSetChanged, this, &TFrm_SegundaViaRecibo::reciboMudou);
    connect(DtSrcRecibos, &ds::DataSource::scrolled, this, &TFrm_SegundaViaRecibo::reciboMudou);
    reciboMudou();
    EdtLocacao->setFocus();
}

TFrm_SegundaViaRecibo::~TFrm_SegundaViaRecibo()
{
    // The list is the main module's: its text goes back as it was.
    m_lista->restaurarBase();
    itens().close();
    // Deleted here, grids before the sources they read, while m_lista still exists; left to
    // QWidget's destructor they would outlive the members of this class.
    delete GridRecibos;
    delete GridItens;
    delete DtSrcRecibos;
    delete DtSrcItens;
}

Cadeia &TFrm_SegundaViaRecibo::recibos() const { return m_dm.*m_def.recibos; }
Cadeia &TFrm_SegundaViaRecibo::itens() const { return m_dm.*m_def.itens; }

QString TFrm_SegundaViaRecibo::campo(const char *nome) const
{
    const ds::Field *f = recibos().findField(Nome(m_def.prefixo, nome));
    return f ? f->asString().trimmed() : QString();
}

// 0 stands for no current receipt, when the list is closed or empty; reciboMudou relies on it to
// close the items.
int TFrm_SegundaViaRecibo::reciboAtual() const
{
    const Cadeia &lista = recibos();
    return lista.isActive() && !lista.isEmpty() ? lista.field(Nome(m_def.prefixo, "CODIGO")).asInteger() : 0;
}

QString TFrm_SegundaViaRecibo::modelo() const
{
    return m_def.proprietario ? m_config.modeloProprietario : m_config.modeloLocatario;
}

// Keeps the items in step with the list's cursor, and BtnImprimir in step with whether the list
// has rows. It sets that button on each call, so a caller that wants it off regardless must call
// habilitarImpressao(false) afterwards, as the error branches of Pesquisar do.
void TFrm_SegundaViaRecibo::reciboMudou()
{
    const Cadeia &lista = recibos();
    BtnImprimir->setEnabled(lista.isActive() && !lista.isEmpty());
    const int recibo = reciboAtual();
    if (recibo <= 0) {
        itens().close();
        m_itensDe = 0;
        return;
    }
    // The same receipt reported twice costs no second query. The isActive test is needed too,
    // because closeEvent closes the items without resetting m_itensDe.
    if (recibo == m_itensDe && itens().isActive())
        return;
    itens().close();
    itens().dst().setParam(QString::fromLatin1(m_def.parametroItens), recibo);
    itens().open();
    for (const ListaFiltrada::Coluna &c : m_def.colunasItens)
        if (ds::Field *f = itens().findField(QString::fromLatin1(c.campo)))
            f->setDisplayLabel(QString::fromUtf8(c.titulo));
    m_itensDe = recibo;
}

void TFrm_SegundaViaRecibo::habilitarImpressao(bool habilitar)
{
    for (QPushButton *b : {BtnImprimir, BtnVisualizarTodos, BtnVisualizar, BtnFormatos})
        if (b)
            b->setEnabled(habilitar);
}

// Adds the two dates to valores and returns the condition that uses them, so text and values must
// be passed on together. For the owner it returns an empty string and leaves valores as it was.
QString TFrm_SegundaViaRecibo::condicaoDatas(QList<std::pair<QString, QVariant>> &valores) const
{
    if (m_def.proprietario)
        return {};
    valores << std::pair{QStringLiteral("PDATAINI"), QVariant(EdtDataIni->date())}
            << std::pair{QStringLiteral("PDATAFIM"), QVariant(EdtDataFim->date())};
    return QStringLiteral("RL_DATAPGTO >= :PDATAINI and RL_DATAPGTO <= :PDATAFIM");
}

void TFrm_SegundaViaRecibo::Pesquisar()
{
    const bool locatario = !m_def.proprietario;
    // A typed contract code takes precedence over the chosen mode; the mode counts when the field
    // is blank.
    if (!EdtLocacao->text().trimmed().isEmpty()) {
        const auto codigo = m_selecao->CodigoDigitado();
        if (!codigo) {
            m_lista->restaurarBase();
            reciboMudou();
            Dialogos::MessageBox(QStringLiteral("Código de locação inválido. Por favor, informe um código válido."),
                                 QStringLiteral("Erro (Código da Locação)"), Dialogos::MB_OK | Dialogos::MB_ICONERROR);
            EdtLocacao->setFocus();
            if (locatario)
                habilitarImpressao(false);
            return;
        }
        // For tenant contract 120 the condition is RL_LOCACAO = :PLOCACAO and the date range,
        // ordered by RL_CODIGO desc, so the highest receipt code comes first. The contract number
        // travels as a bound value, not in the text.
        QList<std::pair<QString, QVariant>> valores{{QStringLiteral("PLOCACAO"), *codigo}};
        QString condicao = Nome(m_def.prefixo, "LOCACAO") + QStringLiteral(" = :PLOCACAO");
        if (const QString datas = condicaoDatas(valores); !datas.isEmpty())
            condicao += QStringLiteral(" and ") + datas;
        m_lista->reabrir(condicao + QStringLiteral(" order by ") + Nome(m_def.prefixo, "CODIGO") + QStringLiteral(" desc"), valores);
        // With nothing found, the list goes back to its base and the field is cleared for another
        // code. The tenant's print buttons go off last, after reciboMudou has set BtnImprimir from
        // the list.
        if (recibos().isEmpty()) {
            m_lista->restaurarBase();
            reciboMudou();
            Dialogos::MessageBox(QStringLiteral("Locação informada não possui nenhum recibo quitado para ser impresso."),
                                 QStringLiteral("Atenção (Código da Locação)"), Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
            EdtLocacao->clear();
            EdtLocacao->setFocus();
            if (locatario)
                habilitarImpressao(false);
            return;
        }
        m_selecao->escolher(SelecaoLocacao::Selecionada);
        m_selecao->habilitarCodigo();
        if (locatario)
            habilitarImpressao(true);
        reciboMudou();
        return;
    }
    // With no contract typed the owner has nothing to search for here; RGSelecaoClick lists all
    // contracts itself.
    if (m_def.proprietario)
        return;
    // For the tenant without a code, Todas lists the date range, Filtradas goes back to the base
    // until a filter is applied, and any other mode leaves the list as it is.
    switch (m_selecao->modo()) {
    case SelecaoLocacao::Todas: {
        EdtLocacao->clear();
        m_selecao->mostrarFiltro({});
        QList<std::pair<QString, QVariant>> valores;
        m_lista->reabrir(condicaoDatas(valores), valores);
        habilitarImpressao(!recibos().isEmpty());
        break;
    }
    case SelecaoLocacao::Filtradas:
        m_lista->restaurarBase();
        habilitarImpressao(false);
        break;
    default:
        return;
    }
    reciboMudou();
}

void TFrm_SegundaViaRecibo::RGSelecaoClick()
{
    const int modo = m_selecao->modo();
    m_selecao->habilitarCodigo();
    if (modo != SelecaoLocacao::Selecionada)
        EdtLocacao->clear();
    // Todas lists the owner's base at once, while the tenant's list stays as it was until
    // Pesquisar runs with the date range. The other modes put the base text back and wait for a
    // code or a filter.
    if (m_def.proprietario && modo == SelecaoLocacao::Todas) {
        m_selecao->mostrarFiltro({});
        m_lista->reabrirBase();
    } else if (modo != SelecaoLocacao::Todas) {
        m_lista->restaurarBase();
    }
    m_selecao->mostrarFiltro(lblFiltro->text());
    reciboMudou();
}

void TFrm_SegundaViaRecibo::mostrarLocacaoAtual()
{
    if (!m_def.proprietario)
        return;
    Cadeia &lista = recibos();
    lista.first();
    EdtLocacao->setText(lista.isActive() && !lista.isEmpty() ? lista.field(QStringLiteral("LO_CODIGO")).asString() : QString());
}

// A filter's condition joins the base (the tenant's with the date range);
// a condition the database refuses leaves that base listed.
void TFrm_SegundaViaRecibo::aplicarFiltro(const QString &condicao, const QString &descricao)
{
    // valores is filled before the try so that the fallback can reopen the dates-only query with
    // the same bindings.
    QList<std::pair<QString, QVariant>> valores;
    const QString datas = condicaoDatas(valores);
    QStringList partes;
    // Empty parts are left out, so AND appears only between two real conditions: the owner with a
    // filter gets that filter alone.
    for (const QString &p : {datas, condicao.trimmed()})
        if (!p.isEmpty())
            partes << p;
    try {
        if (partes.isEmpty())
            m_lista->reabrirBase();
        else
            m_lista->reabrir(partes.join(QStringLiteral(" AND ")), valores);
        m_selecao->mostrarFiltro(descricao);
    } catch (const std::exception &erro) {
        Dialogos::MessageDlg(QStringLiteral("Erro ao tentar aplicar o filtro! ") + QString::fromUtf8(erro.what()), Dialogos::Tipo::Erro,
                             Dialogos::BotaoOk);
        if (datas.isEmpty())
            m_lista->reabrirBase();
        else
            m_lista->reabrir(datas, valores);
    }
    mostrarLocacaoAtual();
    if (!m_def.proprietario)
        habilitarImpressao(!recibos().isEmpty());
    reciboMudou();
}

void TFrm_SegundaViaRecibo::btnFiltrarClick()
{
    // The builder offers the listed columns: the list stays as it is.
    if (m_selecao->modo() == SelecaoLocacao::Todas) {
        m_selecao->escolher(SelecaoLocacao::Filtradas);
        m_selecao->habilitarCodigo();
    }
    TfrmFiltroDados filtro(this);
    filtro.DefinirDataSet(&recibos(), recibos().dst().sql());
    filtro.LblTitulo->setText(QStringLiteral("Filtro ao ") + QString::fromUtf8(m_def.cabecalho));
    filtro.exec();
    if (filtro.GetCancelado())
        return;
    aplicarFiltro(filtro.GetFiltroSQL(), filtro.GetDescricaoFiltro());
}

void TFrm_SegundaViaRecibo::BtnFiltrarEspecialClick()
{
    m_selecao->escolher(SelecaoLocacao::Filtradas);
    m_selecao->habilitarCodigo();
    // A code left in the field would take precedence over the mode at the next Pesquisar.
    EdtLocacao->clear();
    TFrm_FiltroLocacoesEspecial filtro(this);
    filtro.exec();
    if (filtro.GetCancelado())
        return;
    aplicarFiltro(filtro.GetFiltroSQL(), filtro.GetDescricaoFiltro());
}

void TFrm_SegundaViaRecibo::BtnLocacaoClick()
{
    // procura names a TDMSearch member that is itself a pointer to the query, hence the two
    // dereferences. The guard is declared before consulta, so the look-up window is destroyed
    // first and the query closes after it, on every way out.
    Cadeia &procura = *(m_busca.*m_def.procura);
    const auto fim = qScopeGuard([&procura] { procura.close(); });
    std::unique_ptr<TFrm_Con_Pai> consulta(TFrm_Con_Pai::CreateLista(this, procura));
    consulta->setWindowTitle(QStringLiteral("LOCAÇÕES COM ALUGUEIS QUITADOS - LOCATÁRIO / Consulta"));
    consulta->BtnCadastrar->setEnabled(false);
    if (consulta->exec() == QDialog::Accepted && procura.isActive() && !procura.isEmpty()) {
        EdtLocacao->setText(procura.field(QString::fromLatin1(m_def.campoProcura)).displayText());
        // The window may not be active again yet, so the focus can move
        // without the field hearing of it: the owner's search runs here.
        m_buscaAoSair = false;
        // With the flag down, eventFilter ignores this focus change and the owner's search runs
        // once, from the call below. The tenant just gets the code filled in and searches with
        // Pesquisar.
        GridRecibos->setFocus();
        m_buscaAoSair = true;
        if (m_def.proprietario)
            Pesquisar();
    }
}

bool TFrm_SegundaViaRecibo::eventFilter(QObject *objeto, QEvent *evento)
{
    // The owner's list follows the contract field as it is left within the
    // window (a menu, a dialog or another program taking over is not that).
    if (objeto == EdtLocacao && evento->type() == QEvent::FocusOut) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(evento)->reason();
        if (m_buscaAoSair && motivo != Qt::PopupFocusReason && motivo != Qt::ActiveWindowFocusReason
            && !EdtLocacao->text().trimmed().isEmpty())
            Seguro([this] { Pesquisar(); })();
    }
    return QWidget::eventFilter(objeto, evento);
}

void TFrm_SegundaViaRecibo::ordenar(ds::DbGrid *grade, ds::Field *f)
{
    if (!f)
        return;
    // The sort is an index on the grid's dataset; a field whose kind is not Data is refused with a
    // message and the present order stays.
    if (f->kind() != ds::FieldKind::Data) {
        Dialogos::MessageBox(QStringLiteral("Desculpe, esta coluna não suporta ordenação. Por favor, escolha outro campo para "
                                            "ordenar os registros!"),
                             QStringLiteral("Atenção (Ordenação)"), Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
        return;
    }
    grade->dataSource()->dataSet()->setIndexFieldNames(f->name());
}

void TFrm_SegundaViaRecibo::BtnVisualizarClick()
{
    if (m_tipoImpressao.isEmpty())
        m_tipoImpressao = modelo();
    m_visualizar = true;
    // The guard lowers the flag even when printing throws, so a later Imprimir does not turn into
    // a preview.
    const auto fim = qScopeGuard([this] { m_visualizar = false; });
    imprimir();
}

void TFrm_SegundaViaRecibo::BtnVisualizarTodosClick()
{
    Cadeia &lista = recibos();
    if (!lista.isActive())
        return;
    // The loop depends on this button existing only for the tenant: imprimirTexto sends the
    // owner's list back to its first row after each receipt, and with two or more rows eof would
    // not be reached.
    for (lista.first(); !lista.eof(); lista.next())
        BtnVisualizarClick();
}

void TFrm_SegundaViaRecibo::BtnImprimirClick()
{
    imprimir();
}

void TFrm_SegundaViaRecibo::BtnFormatosClick()
{
    m_acaoMenu = Visualizar;
    PopupFormatos->popup(QCursor::pos());
}

void TFrm_SegundaViaRecibo::Formato(const QString &tipo, const QString &duasVias)
{
    m_tipoImpressao = tipo;
    // The copies flag changes for this one print and the guard puts it back. With N in force, the
    // two-copies entry prints with S and the next Imprimir uses N again.
    const QString antes = m_duasVias;
    if (!duasVias.isEmpty())
        m_duasVias = duasVias;
    const auto fim = qScopeGuard([this, antes] { m_duasVias = antes; });
    if (m_acaoMenu == Imprimir)
        imprimir(true);
    else
        BtnVisualizarClick();
}

void TFrm_SegundaViaRecibo::Todos1ViaClick()
{
    // Makes Formato call imprimir(true), the batch mode, instead of previewing.
    m_acaoMenu = Imprimir;
    Cadeia &lista = recibos();
    if (!lista.isActive())
        return;
    m_loteCancelado = false;
    // The printer chosen for the run is released at its end, cancelled or not, so the next run
    // asks again. The cancel flag is raised by imprimirTexto and ends the loop.
    const auto fim = qScopeGuard([this] { m_impressoraLote.reset(); });
    for (lista.first(); !lista.eof() && !m_loteCancelado; lista.next())
        Formato(QStringLiteral("P"), QStringLiteral("N"));
}

void TFrm_SegundaViaRecibo::imprimir(bool lote)
{
    // Takes the chosen type and puts the configured model back before printing, so a menu choice
    // lasts for one receipt; Formato therefore sets it again for each receipt of a batch.
    const QString tipo = m_tipoImpressao;
    m_tipoImpressao = modelo();
    if (tipo == QLatin1String("G"))
        geradorRelatorios();
    else
        imprimirTexto(lote);
}

void TFrm_SegundaViaRecibo::imprimirTexto(bool lote)
{
    Cadeia &lista = recibos();
    if (!lista.isActive() || lista.isEmpty())
        return;
    // After a run through the list the cursor can be past the last row; stepping back to it gives
    // the printing a current receipt.
    if (lista.eof())
        lista.last();
    // LerReciboSegundaVia reads the items dataset below, so it must hold this receipt's items
    // first.
    reciboMudou();
    txt::TrabalhoTexto trabalho;
    trabalho.setModelo(txt::ModeloPorNome(m_config.impressora));
    if (!m_config.acentuacao)
        trabalho.setConversaoTexto(RemoveAcentos);
    // The layout prints the last footer when the job closes.
    LayoutRecibo layout(trabalho, m_config.layout, m_def.proprietario, m_duasVias == QLatin1String("S"),
                        VarianteLayout::SegundaVia(m_def.proprietario));
    const ReciboImpressao recibo = LerReciboSegundaVia(m_db, lista, itens(), m_def.proprietario);
    layout.ImprimirRecibo(recibo);
    // layout must still exist here, since closing makes it print the last footer; the output below
    // is made from the closed job.
    trabalho.fechar();
    if (m_def.proprietario)
        lista.first();
    // When Saida is set it receives the finished job with the preview and batch flags, and
    // replaces the preview, dialog and printer below.
    if (Saida) {
        Saida(trabalho, m_visualizar, lote);
        return;
    }
    const bool pautado = trabalho.modelo() != txt::Modelo::Grafico;
    const rel::Documento documento = txt::DocumentoDoTrabalho(trabalho, QStringLiteral("Recibo Locação"), pautado);
    if (m_visualizar) {
        rel::Visualizar(documento, this);
    } else if (!lote) {
        rel::ImprimirComDialogo(documento, this);
    } else {
        // One printer for the whole run, each receipt a job of its own.
        if (!m_impressoraLote) {
            auto impressora = std::make_unique<QPrinter>(QPrinter::HighResolution);
            QPrintDialog dialogo(impressora.get(), this);
            if (dialogo.exec() != QDialog::Accepted) {
                m_loteCancelado = true;
                return;
            }
            m_impressoraLote = std::move(impressora);
        }
        rel::Imprimir(documento, *m_impressoraLote);
    }
}

void TFrm_SegundaViaRecibo::geradorRelatorios()
{
    Cadeia &lista = recibos();
    if (!lista.isActive() || lista.isEmpty())
        return;
    if (lista.eof())
        lista.last();
    reciboMudou();
    // The generator sees a list narrowed to the current receipt, for example RL_CODIGO = 57. The
    // code is read before the filter is switched on, and reciboMudou has already loaded the items
    // that belong to it.
    lista.setFilter(Nome(m_def.prefixo, "CODIGO") + QStringLiteral(" = ") + QString::number(reciboAtual()));
    lista.setFiltered(true);
    setEnabled(false);
    // Window and filter are restored on every exit, also when opening the generator throws;
    // otherwise the window would stay disabled and the list stuck on one receipt.
    const auto fim = qScopeGuard([this, &lista] {
        setEnabled(true);
        lista.setFiltered(false);
        lista.setFilter({});
    });
    ImpressaoRecibos::AbrirGeradorRecibos(this, m_db, relusr::AberturaRecibos(QString::fromUtf8(m_def.grupo), lista, itens()));
}

void TFrm_SegundaViaRecibo::keyPressEvent(QKeyEvent *evento)
{
    // A plain QWidget does not close on Esc as a dialog does, so the key is handled here.
    if (evento->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(evento);
}

void TFrm_SegundaViaRecibo::closeEvent(QCloseEvent *evento)
{
    // Closing a widget may just hide it, so the TDM's datasets are released here and not left to
    // the destructor alone.
    m_lista->restaurarBase();
    itens().close();
    QWidget::closeEvent(evento);
}

TFrm_SegundaViaReciboLocatario::TFrm_SegundaViaReciboLocatario(QWidget *dono, TDM &dm, TDMSearch &busca)
    : TFrm_SegundaViaRecibo(dono, dm, busca, Locatario)
{
}

TFrm_SegundaViaReciboProprietario::TFrm_SegundaViaReciboProprietario(QWidget *dono, TDM &dm, TDMSearch &busca)
    : TFrm_SegundaViaRecibo(dono, dm, busca, Proprietario)
{
}

namespace {

// Registers a factory, not a window: dm is called at each opening, so the data module may be
// created after registration. Without it or the global DMSearch the factory returns nullptr and no
// window is made.
template <class Janela>
void Registrar(RegistroJanelas &registro, const char *classe, std::function<TDM *()> dm)
{
    registro.RegistrarJanela(QString::fromLatin1(classe), [dm](QWidget *dono) -> QWidget * {
        TDM *m = dm();
        if (!m || !DMSearch)
            return nullptr;
        return new Janela(dono, *m, *DMSearch);
    });
}

} // namespace

void RegistrarJanelasSegundaVia(RegistroJanelas &registro, std::function<TDM *()> dm)
{
    Registrar<TFrm_SegundaViaReciboLocatario>(registro, "TFrm_SegundaViaReciboLocatario", dm);
    Registrar<TFrm_SegundaViaReciboProprietario>(registro, "TFrm_SegundaViaReciboProprietario", dm);
}
