/*
 * Shows generated movements as a filtered list with totals, the opening balances, and charts of
 * the daily forecast. The data arrives once in m_dados; each change of filter or order rebuilds
 * m_visiveis, a list of pointers into it, and from that the table, the totals, the daily series
 * and the four charts. The opening balance has its own filter pass, which must run before
 * AplicarFiltros because the daily series starts from it. Mouse handling goes through one event
 * filter, and the layout adapts once to the screen size.
 */
#include "finance/centre/UMovimentacoes.h"

#include "finance/movements/InformacaoMovimento.h"
#include "ledger/ContasBancarias.h"
#include "platform/core/Relogio.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMouseEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>

namespace {

const QString FormatoData = QStringLiteral("dd/MM/yyyy");
// The light yellow of a list that cannot be used (12645624).
const QColor AmareloDesabilitado(248, 244, 192);
const QColor Verde(0, 128, 0);
// The list's columns as laid out for a wide screen.
const int LargurasColunas[] = {66, 42, 260, 90, 80, 80, 120, 120};
// Positions in LargurasColunas and in the list's titles; they must move along with the columns, as
// must the column numbers PreencherLista uses for alignment.
const int ColunaDescricao = 2;
const int ColunaValorEsperado = 3;
const int ColunaReceberPagar = 6;
const int LarguraDireita = 400;
const int AlturaGrafico = 233;
const int AlturaGraficoAmpliado = 400;

// An invalid date becomes an empty text, so a record without payment shows a blank cell.
QString Data(const QDate &d) { return d.isValid() ? d.toString(FormatoData) : QString(); }
// An absent amount becomes an empty text, which keeps it apart from a real zero.
QString Valor(const std::optional<Currency> &v) { return v ? v->toBr() : QString(); }

// Drawn bold: an amount below 0,10 (negative ones included).
bool Negrito(const Movimento &m)
{
    // The limit itself is not bold: 0,09 and -5,00 are, 0,10 is not.
    const Currency limite = Currency::fromCents(10);
    // An absent amount does not count as low, so a record with neither amount stays in normal
    // weight.
    return (m.valorReceberPagar && *m.valorReceberPagar < limite) || (m.valorRecebidoPago && *m.valorRecebidoPago < limite);
}

QFrame *Painel(QWidget *pai, const char *nome)
{
    auto *p = new QFrame(pai);
    p->setObjectName(QString::fromLatin1(nome));
    p->setFrameShape(QFrame::StyledPanel);
    return p;
}

// Makes an empty chart with its view; the view takes ownership of the chart. The series and axes
// come later, from MontarGrafico.
QChartView *Grafico(QWidget *pai, const char *nome, const QString &titulo)
{
    auto *chart = new QChart;
    chart->setTitle(titulo);
    chart->legend()->hide();
    chart->setBackgroundBrush(Qt::white);
    // Values as the user reads them: 1.234,56.
    chart->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    chart->setLocalizeNumbers(true);
    auto *v = new QChartView(chart, pai);
    v->setObjectName(QString::fromLatin1(nome));
    v->setRenderHint(QPainter::Antialiasing);
    v->setMinimumHeight(180);
    return v;
}

using ValorDoDia = std::optional<Currency> (*)(const DiaPrevisao &);

// A chart's line (first) and bar (second) series over the daily series.
void MontarGrafico(QChartView *vista, const QString &eixo, const QList<DiaPrevisao> &serie, ValorDoDia valor, bool barra, bool principal)
{
    QChart *chart = vista->chart();
    // Each call rebuilds the chart from nothing. Without removing the old series and axes first,
    // every change of filter would add another set on top.
    chart->removeAllSeries();
    for (QAbstractAxis *a : chart->axes())
        chart->removeAxis(a);
    auto *linha = new QLineSeries;
    linha->setName(QStringLiteral("Linha"));
    QPen caneta(Qt::red);
    caneta.setWidth(principal ? 2 : 1);
    linha->setPen(caneta);
    linha->setPointsVisible(true);
    linha->setPointLabelsVisible(true);
    linha->setPointLabelsFormat(QStringLiteral("@yPoint"));
    // Keeps the value labels of points near the border of the plot whole instead of cutting them
    // off.
    linha->setPointLabelsClipping(false);
    QFont marcas = linha->pointLabelsFont();
    marcas.setPixelSize(9);
    linha->setPointLabelsFont(marcas);
    auto *conjunto = new QBarSet(eixo);
    conjunto->setColor(Qt::green);
    QStringList dias;
    // Both start at zero, so the axis includes the zero line even when all amounts lie on one side
    // of it.
    double menor = 0, maior = 0;
    for (int i = 0; i < serie.size(); ++i) {
        // A day without amount has no point on the line.
        const std::optional<Currency> v = valor(serie.at(i));
        // The bar set needs a number for every category, so an absent amount counts as 0 there;
        // leaving it out would shift the later bars to the wrong day.
        const double y = v.value_or(Currency()).toDouble();
        if (v)
            linha->append(i, y);
        *conjunto << y;
        dias << serie.at(i).data.toString(QStringLiteral("dd/MM"));
        menor = std::min(menor, y);
        maior = std::max(maior, y);
    }
    auto *barras = new QBarSeries;
    barras->setName(QStringLiteral("Barra"));
    barras->append(conjunto);
    barras->setLabelsVisible(true);
    // The line is added first and both series share the same axes. MostrarValorApontado maps the
    // pointer through the first series, so that one has to be attached to the axes as well.
    chart->addSeries(linha);
    chart->addSeries(barras);
    auto *x = new QBarCategoryAxis;
    // Category i sits at position i, the same x the line's points use; this is what puts line and
    // bars of one day on top of each other.
    x->append(dias);
    x->setLabelsAngle(-90);
    x->setTruncateLabels(false);
    auto *y = new QValueAxis;
    y->setTitleText(eixo);
    y->setLabelFormat(QStringLiteral("%.2f"));
    // A tenth of the span is left free above and below, and at least 1: amounts from -200 to 800
    // give an axis from -300 to 900, and a period of zeros gives -1 to 1 instead of an empty
    // range.
    const double folga = std::max(1.0, (maior - menor) * 0.1);
    y->setRange(menor - folga, maior + folga);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    // An axis can only be attached to a series once both belong to the chart, hence after the
    // additions above.
    for (QAbstractSeries *s : {static_cast<QAbstractSeries *>(linha), static_cast<QAbstractSeries *>(barras)}) {
        s->attachAxis(x);
        s->attachAxis(y);
    }
    // Both forms are always built and one is hidden, so the scale stays the same whichever the
    // user picks.
    linha->setVisible(!barra);
    barras->setVisible(barra);
}

std::optional<Currency> Saldo(const DiaPrevisao &d) { return d.valor; }
std::optional<Currency> AReceber(const DiaPrevisao &d) { return d.receber; }
std::optional<Currency> APagar(const DiaPrevisao &d) { return d.pagar; }

QLineEdit *Total(QWidget *pai, const char *nome)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    e->setFixedWidth(120);
    return e;
}

// Red only below zero; a total of exactly zero is black.
void Cor(QLineEdit *e, Currency total)
{
    QPalette p = e->palette();
    p.setColor(QPalette::Text, total < Currency() ? Qt::red : Qt::black);
    e->setPalette(p);
}

} // namespace

// Fills a box with radio buttons whose ids are their positions in `itens`. The handlers compare
// checkedId() with these numbers, so changing the order of the texts changes what they select. The
// first option starts checked, which requires a list that is not empty.
QButtonGroup *Tfrm_Movimentacoes::grupo(QGroupBox *caixa, const QStringList &itens)
{
    auto *g = new QButtonGroup(caixa);
    auto *l = new QHBoxLayout(caixa);
    l->setContentsMargins(4, 2, 4, 2);
    for (int i = 0; i < itens.size(); ++i) {
        auto *r = new QRadioButton(itens.at(i), caixa);
        g->addButton(r, i);
        l->addWidget(r);
    }
    g->button(0)->setChecked(true);
    return g;
}

// Takes over the data and builds the whole window before filtering once. m_visiveis later points
// into m_dados.movimentos, so that list must not be changed while the window lives.
Tfrm_Movimentacoes::Tfrm_Movimentacoes(QWidget *parent, DadosMovimentacoes dados) : QDialog(parent), m_dados(std::move(dados))
{
    setObjectName(QStringLiteral("frm_Movimentacoes"));
    setWindowTitle(QStringLiteral("Financeiro - Previsão de Saldo"));
    setModal(true);
    auto *raiz = new QHBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    auto *esquerda = new QVBoxLayout;
    raiz->addLayout(esquerda, 1);

    // The main chart.
    pnGrafico = Painel(this, "pnGrafico");
    auto *lg = new QVBoxLayout(pnGrafico);
    lg->setContentsMargins(2, 2, 2, 2);
    auto *semDados = new QLabel(QStringLiteral("SEM INFORMAÇÕES PARA MONTAGEM DO GRÁFICO"), pnGrafico);
    semDados->setAlignment(Qt::AlignCenter);
    DBChart1 = Grafico(pnGrafico, "DBChart1", QStringLiteral("Saldo Previsto"));
    DBChart1->setToolTip(QStringLiteral("Clique para visualizar mais gráficos..."));
    // Needed to receive moves with no button pressed; the event filter uses them to enlarge the
    // chart.
    pnGrafico->setMouseTracking(true);
    pnGrafico->installEventFilter(this);
    // The message and the chart share one cell, and the chart, created later, lies over the
    // message.
    auto *stack = new QGridLayout;
    stack->addWidget(semDados, 0, 0);
    stack->addWidget(DBChart1, 0, 0);
    lg->addLayout(stack, 1);
    auto *opcoesGrafico = new QHBoxLayout;
    rgTipoGrafico = new QGroupBox(QStringLiteral("Forma do Gráfico:"), pnGrafico);
    rgTipoGrafico->setObjectName(QStringLiteral("rgTipoGrafico"));
    m_tipoGrafico = grupo(rgTipoGrafico, {QStringLiteral("Linha"), QStringLiteral("Barra")});
    btnMaisGraficos = new QPushButton(QStringLiteral("MAIS GRÁFICOS"), pnGrafico);
    btnMaisGraficos->setObjectName(QStringLiteral("btnMaisGraficos"));
    opcoesGrafico->addWidget(rgTipoGrafico);
    opcoesGrafico->addStretch();
    opcoesGrafico->addWidget(btnMaisGraficos);
    lg->addLayout(opcoesGrafico);
    esquerda->addWidget(pnGrafico, 2);

    // The opening balances.
    auto *meio = new QHBoxLayout;
    // Kept as a member because AjustarATela changes its margins and the place of the total.
    m_saldos = new QVBoxLayout;
    auto *saldos = m_saldos;
    dbInicio = new QTableWidget(0, 2, this);
    dbInicio->setObjectName(QStringLiteral("dbInicio"));
    dbInicio->setHorizontalHeaderLabels({QStringLiteral("Dados iniciais do período"), QStringLiteral("Valor")});
    dbInicio->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    dbInicio->verticalHeader()->hide();
    dbInicio->verticalHeader()->setDefaultSectionSize(20);
    dbInicio->setWordWrap(false);
    dbInicio->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbInicio->setMaximumHeight(110);
    saldos->addWidget(dbInicio);
    pnTotalSaldo = new QWidget(this);
    pnTotalSaldo->setObjectName(QStringLiteral("pnTotalSaldo"));
    auto *totalSaldo = new QHBoxLayout(pnTotalSaldo);
    totalSaldo->setContentsMargins(0, 0, 0, 0);
    lbTotalSaldo = new QLabel(QStringLiteral("TOTAL DO SALDO NO PERÍODO INICIAL"), pnTotalSaldo);
    totalSaldo->addWidget(lbTotalSaldo);
    edtTotalSaldoInicial = Total(pnTotalSaldo, "edtTotalSaldoInicial");
    totalSaldo->addWidget(edtTotalSaldoInicial);
    saldos->addWidget(pnTotalSaldo, 0, Qt::AlignLeft);
    meio->addLayout(saldos, 1);

    // The period with the legend.
    pnDadosGerados = new QGroupBox(QStringLiteral("PERÍODO DOS DADOS"), this);
    pnDadosGerados->setObjectName(QStringLiteral("pnDadosGerados"));
    pnDadosGerados->installEventFilter(this);
    auto *lp = new QGridLayout(pnDadosGerados);
    lp->addWidget(new QLabel(QStringLiteral("Inicial:"), pnDadosGerados), 0, 0);
    edtIni = new QLineEdit(pnDadosGerados);
    // This name and edtFim below are how the centre finds the two fields to write its own texts
    // into them; renaming one would silently leave the date from m_dados.
    edtIni->setObjectName(QStringLiteral("edtIni"));
    edtIni->setReadOnly(true);
    edtIni->setText(Data(m_dados.de));
    lp->addWidget(edtIni, 0, 1);
    lp->addWidget(new QLabel(QStringLiteral("Final:"), pnDadosGerados), 1, 0);
    edtFim = new QLineEdit(pnDadosGerados);
    edtFim->setObjectName(QStringLiteral("edtFim"));
    edtFim->setReadOnly(true);
    edtFim->setText(Data(m_dados.ate));
    lp->addWidget(edtFim, 1, 1);
    auto *pagos = new QLabel(QStringLiteral("Valores já pagos ou recebidos"), pnDadosGerados);
    pagos->setStyleSheet(QStringLiteral("color: green"));
    auto *abertos = new QLabel(QStringLiteral("Valores para pagar ou receber"), pnDadosGerados);
    abertos->setStyleSheet(QStringLiteral("color: red"));
    lp->addWidget(pagos, 2, 0, 1, 2);
    lp->addWidget(abertos, 3, 0, 1, 2);
    meio->addWidget(pnDadosGerados);
    esquerda->addLayout(meio);

    // The records and their totals.
    const QStringList titulos{QStringLiteral("Contas de"), QStringLiteral("Código"), QStringLiteral("Descrição"),
                              QStringLiteral("Valor Esperado"), QStringLiteral("Vencimento"), QStringLiteral("Pagamento"),
                              QStringLiteral("Valor Receber/Pagar"), QStringLiteral("Valor Recebido/Pago")};
    DBGrid1 = new QTableWidget(0, int(titulos.size()), this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels(titulos);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);
    DBGrid1->setWordWrap(false);
    // One width for each title: the array has eight entries, and a ninth column would read past
    // its end.
    for (int c = 0; c < int(titulos.size()); ++c)
        DBGrid1->setColumnWidth(c, LargurasColunas[c]);
    esquerda->addWidget(DBGrid1, 3);
    auto *totais = new QHBoxLayout;
    lbTotalRegistros = new QLabel(this);
    lbTotalRegistros->setObjectName(QStringLiteral("lbTotalRegistros"));
    edtTotalReceberPagar = Total(this, "edtTotalReceberPagar");
    edtTotalRecebidoPago = Total(this, "edtTotalRecebidoPago");
    totais->addWidget(lbTotalRegistros);
    totais->addStretch();
    totais->addWidget(edtTotalReceberPagar);
    totais->addWidget(edtTotalRecebidoPago);
    esquerda->addLayout(totais);

    // The options, the record's details and the help on the right.
    pnDireita = new QWidget(this);
    pnDireita->setObjectName(QStringLiteral("pnDireita"));
    auto *direita = new QVBoxLayout(pnDireita);
    direita->setContentsMargins(0, 0, 0, 0);
    raiz->addWidget(pnDireita);
    rgOrdem = new QGroupBox(QStringLiteral("Ordenar previsão por:"), this);
    rgOrdem->setObjectName(QStringLiteral("rgOrdem"));
    m_ordem = grupo(rgOrdem, {QStringLiteral("Vencto/Pgto"), QStringLiteral("Contas de"), QStringLiteral("Vencimento"),
                              QStringLiteral("Pagamento")});
    rgFiltroValores = new QGroupBox(QStringLiteral("Filtrar por valores de"), this);
    rgFiltroValores->setObjectName(QStringLiteral("rgFiltroValores"));
    m_valores = grupo(rgFiltroValores, {QStringLiteral("Todos"), QStringLiteral("Receber/Pagar"), QStringLiteral("Recebido/Pago")});
    rgFiltro = new QGroupBox(QStringLiteral("Previsão de saldo para:"), this);
    rgFiltro->setObjectName(QStringLiteral("rgFiltro"));
    m_filtro = grupo(rgFiltro, {QStringLiteral("Todos"), QStringLiteral("Caixa"), QStringLiteral("Conta Bancária")});
    direita->addWidget(rgOrdem);
    direita->addWidget(rgFiltroValores);
    direita->addWidget(rgFiltro);
    // Puts a caption above its control in the right column; the order of the calls is the order on
    // the screen.
    const auto rotulo = [&](const QString &texto, QWidget *w) {
        direita->addWidget(new QLabel(texto, this));
        direita->addWidget(w);
    };
    cbContaCorrente = new QComboBox(this);
    cbContaCorrente->setObjectName(QStringLiteral("cbContaCorrente"));
    // This entry carries no account code. The filters test for an index above 0 before they read
    // the data, so it has to stay first.
    cbContaCorrente->addItem(QStringLiteral("TODAS CONTAS BANCÁRIAS..."));
    for (const Razao::ContaBancaria &c : Razao::ContasBancarias(m_dados.db))
        cbContaCorrente->addItem(c.entrada(), c.codigo);
    rotulo(QStringLiteral("Conta Bancária:"), cbContaCorrente);
    cbDadosSobre = new QComboBox(this);
    cbDadosSobre->setObjectName(QStringLiteral("cbDadosSobre"));
    cbDadosSobre->addItem(QStringLiteral("0 - TODOS"));
    // For each kind, the text shown and the value the filter works with, which is the one
    // movements carry in informacoesSobre.
    const std::tuple<PassoCentral, const char *, const char *> tipos[] = {
        {PassoCentral::ContasPagar, "1 - CONTAS A PAGAR", "C. PAGAR"},
        {PassoCentral::ContasReceber, "2 - CONTAS A RECEBER", "C. RECEBER"},
        {PassoCentral::Imoveis, "3 - IMÓVEIS", "IMOVEL"},
        {PassoCentral::Locacoes, "4 - LOCAÇÕES", "LOCACAO"}};
    // Only kinds that were generated are offered, and their numbers are fixed: with payables and
    // rentals alone the list reads 0, 1 and 4.
    for (const auto &[passo, texto, tipo] : tipos)
        if (m_dados.gerados.contains(passo))
            cbDadosSobre->addItem(QString::fromUtf8(texto), QString::fromLatin1(tipo));
    rotulo(QStringLiteral("Listar previsões sobre:"), cbDadosSobre);
    cbVencimento = new QComboBox(this);
    cbVencimento->setObjectName(QStringLiteral("cbVencimento"));
    cbVencimento->addItem(QStringLiteral("TODOS"));
    for (QDate d = m_dados.de; d.isValid() && d <= m_dados.ate; d = d.addDays(1))
        cbVencimento->addItem(Data(d), d);
    rotulo(QStringLiteral("Filtrar por data de pagamento/vencimento:"), cbVencimento);

    auto *info = new QGroupBox(QStringLiteral("INFORMAÇÕES DO ITEM SELECIONADO"), this);
    auto *li = new QVBoxLayout(info);
    lbCabecalhoInfo = new QLabel(info);
    lbCabecalhoInfo->setObjectName(QStringLiteral("lbCabecalhoInfo"));
    lbCabecalhoInfo->setStyleSheet(QStringLiteral("font-weight: bold"));
    lbCabecalhoInfo->hide();
    lbInfo = new QListWidget(info);
    lbInfo->setObjectName(QStringLiteral("lbInfo"));
    li->addWidget(lbCabecalhoInfo);
    li->addWidget(lbInfo);
    direita->addWidget(info, 1);
    memAjuda = new QPlainTextEdit(this);
    memAjuda->setObjectName(QStringLiteral("memAjuda"));
    memAjuda->setReadOnly(true);
    memAjuda->setPlainText(QStringList{QStringLiteral(" {-AJUDA RAPIDA-}"), QString(),
                                       QStringLiteral("CLIQUE NO GRÁFICO ACIMA PARA ABRIR MAIS 3 GRÁFICOS;"), QString(),
                                       QStringLiteral("AO ATUALIZAR O FILTRO NO LADO DIREITO DA TELA, OS DADOS "),
                                       QStringLiteral("DO GRÁFICO E A LISTA DE REGISTROS SÃO ATUALIZADAS "),
                                       QStringLiteral("CONFORME O FILTRO PREENCHIDO;"), QString(),
                                       QStringLiteral("NA ABA INFORMAÇÕES DO ITEM SELECIONADO É INFORMADO UM "),
                                       QStringLiteral("RESUMO DO ITEM DA LISTA SELECIONADO;"), QString(),
                                       QStringLiteral("A PREVISÃO VARIA CONFORME O SALDO DO CAIXA, DAS "),
                                       QStringLiteral("CONTAS CORRENTES E DO PERÍODO INFORMADO;"), QString(),
                                       QStringLiteral("PARA VALORES NEGATIVOS O REGISTRO NA LISTA FICA EM "), QStringLiteral("NEGRITO;")}
                               .join(u'\n'));
    // The folded height. eventFilter compares with the same 25 to tell whether the help is open,
    // so the two must change together.
    memAjuda->setMaximumHeight(25);
    memAjuda->setToolTip(QStringLiteral("Clique aqui para abrir a Ajuda..."));
    // The viewport receives the mouse events of a text area, not the editor itself; the charts
    // below are watched through their viewports for the same reason.
    memAjuda->viewport()->installEventFilter(this);
    direita->addWidget(memAjuda);

    // The three extra charts, over the screen when asked for.
    pnGraficos = Painel(this, "pnGraficos");
    pnGraficos->setAutoFillBackground(true);
    auto *lx = new QGridLayout(pnGraficos);
    DBChart3 = Grafico(pnGraficos, "DBChart3", QStringLiteral("Saldo Previsto"));
    DBChart2 = Grafico(pnGraficos, "DBChart2", QStringLiteral("Receita - Valores a Receber"));
    DBChart4 = Grafico(pnGraficos, "DBChart4", QStringLiteral("Despesa - Valor a Pagar"));
    lx->addWidget(DBChart3, 0, 0, 1, 2);
    lx->addWidget(DBChart2, 1, 0);
    lx->addWidget(DBChart4, 1, 1);
    auto *rodape = new QHBoxLayout;
    rgAlterarGrafico = new QGroupBox(QStringLiteral("Alterar Gráfico Para"), pnGraficos);
    rgAlterarGrafico->setObjectName(QStringLiteral("rgAlterarGrafico"));
    m_alterarGrafico = grupo(rgAlterarGrafico, {QStringLiteral("Linha"), QStringLiteral("Barra")});
    btnFecharGrafico = new QPushButton(QStringLiteral("Voltar agora..."), pnGraficos);
    btnFecharGrafico->setObjectName(QStringLiteral("btnFecharGrafico"));
    rodape->addWidget(rgAlterarGrafico);
    rodape->addStretch();
    rodape->addWidget(btnFecharGrafico);
    lx->addLayout(rodape, 2, 0, 1, 2);
    pnGraficos->hide();
    // Every chart tells the day and value under the pointer; a click on the
    // main one opens the others.
    for (QChartView *g : {DBChart1, DBChart3, DBChart2, DBChart4}) {
        g->viewport()->setMouseTracking(true);
        g->viewport()->installEventFilter(this);
    }

    // The account only matters with the option Conta Bancária. This matches the state
    // rgFiltroClick sets for the first option, which is the one checked now.
    cbContaCorrente->setEnabled(false);
    QPalette amarelo = cbContaCorrente->palette();
    amarelo.setColor(QPalette::Base, AmareloDesabilitado);
    amarelo.setColor(QPalette::Button, AmareloDesabilitado);
    cbContaCorrente->setPalette(amarelo);

    // Connected only after the combos are filled: adding the first entry already changes their
    // index and would run the filters on a window still being built.
    const auto filtrar = [this] { AplicarFiltros(); };
    connect(m_ordem, &QButtonGroup::idClicked, this, filtrar);
    connect(m_valores, &QButtonGroup::idClicked, this, filtrar);
    connect(cbDadosSobre, &QComboBox::currentIndexChanged, this, filtrar);
    connect(cbVencimento, &QComboBox::currentIndexChanged, this, filtrar);
    connect(m_filtro, &QButtonGroup::idClicked, this, [this] { rgFiltroClick(); });
    connect(cbContaCorrente, &QComboBox::currentIndexChanged, this, [this] {
        // An account changes both the opening balance and the records, so both passes run, the
        // balance first.
        if (cbContaCorrente->isEnabled()) {
            FiltrarSaldoInicial();
            AplicarFiltros();
        }
    });
    connect(m_tipoGrafico, &QButtonGroup::idClicked, this, [this] { AtualizarGraficos(); });
    connect(m_alterarGrafico, &QButtonGroup::idClicked, this, [this] { AtualizarGraficos(); });
    connect(btnMaisGraficos, &QPushButton::clicked, this, [this] { DBChart1Click(); });
    connect(btnFecharGrafico, &QPushButton::clicked, pnGraficos, &QWidget::hide);
    // Moves the details panel along with the selected row, by mouse or by keyboard.
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this] { MostrarInfoItem(); });

    // First the opening balance, then the records, because the second pass puts m_saldoInicial
    // into the totals and the daily series.
    FiltrarSaldoInicial();
    AplicarFiltros();
    // With no screen known, the layout falls back to 1366 by 768, which counts as narrow and low.
    AjustarATela(screen() ? screen()->geometry().size() : QSize(1366, 768));
    resize(1280, 860);
}

// Adapts the layout along two separate questions: width up to 1440 is narrow, height above 900 is
// tall. At 1366 by 768 the right side gets 300 pixels, the description 180, the expected amount is
// hidden and the period starts folded; at 1920 by 1080 none of this applies.
void Tfrm_Movimentacoes::AjustarATela(const QSize &tela)
{
    const bool estreita = tela.width() <= 1440;
    m_telaAlta = tela.height() > 900;
    m_saldos->setContentsMargins(estreita ? 1 : 0, 0, estreita ? 1 : 0, estreita ? 1 : 0);
    pnDireita->setFixedWidth(estreita ? LarguraDireita - 100 : LarguraDireita);
    // The record count ends where the totals' columns begin.
    int contagem = 0;
    // The six columns before the amounts add up to 66 + 42 + 260 + 90 + 80 + 80 = 618; a narrow
    // screen takes off 90 + 50 and leaves 478.
    for (int c = 0; c < ColunaReceberPagar; ++c)
        contagem += LargurasColunas[c];
    lbTotalRegistros->setFixedWidth(estreita ? contagem - (LargurasColunas[ColunaValorEsperado] + 50) : contagem);
    DBGrid1->setColumnWidth(ColunaDescricao, estreita ? 180 : LargurasColunas[ColunaDescricao]);
    DBGrid1->setColumnHidden(ColunaValorEsperado, estreita);
    m_saldos->setAlignment(pnTotalSaldo, estreita ? Qt::AlignRight : Qt::AlignLeft);
    lbTotalSaldo->setContentsMargins(estreita ? QMargins() : QMargins(4, 0, 4, 0));

    // A low screen folds the period away and lets the help scroll.
    pnDadosGerados->setCursor(m_telaAlta ? Qt::ArrowCursor : Qt::PointingHandCursor);
    memAjuda->setVerticalScrollBarPolicy(m_telaAlta ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOn);
    // Set to the opposite of what is wanted, because the call below toggles it: a low screen goes
    // from open to folded, a tall one from folded to open.
    m_periodoAberto = !m_telaAlta;
    pnDadosGeradosClick();
    pnGrafico->setMinimumHeight(AlturaGrafico);
    // On a tall screen minimum and maximum are equal, so the height is fixed until the pointer
    // enlarges it; on a low one the layout may stretch the chart.
    pnGrafico->setMaximumHeight(m_telaAlta ? AlturaGrafico : QWIDGETSIZE_MAX);
}

// Open, the period panel shows its dates and legend; folded, only its caption.
void Tfrm_Movimentacoes::pnDadosGeradosClick()
{
    // A tall screen keeps the panel open whatever its state was; a low one flips it at each call.
    m_periodoAberto = m_telaAlta || !m_periodoAberto;
    // Direct children only: the parts inside a child follow its visibility and must not be touched
    // one by one.
    for (QWidget *w : pnDadosGerados->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        w->setVisible(m_periodoAberto);
    pnDadosGerados->setFixedHeight(m_periodoAberto ? 197 : 25);
    pnDadosGerados->setToolTip(m_telaAlta        ? QString()
                               : m_periodoAberto ? QStringLiteral("Minimizar informações...")
                                                 : QStringLiteral("Maximizar informações..."));
}

// On a tall screen the chart grows while the pointer is inside it (clear of
// its edges) and returns to its size elsewhere.
void Tfrm_Movimentacoes::pnGraficoMouseMove(const QPoint &ponto)
{
    if (!m_telaAlta)
        return;
    const QRect r = pnGrafico->rect();
    // In a panel of 800 by 233 the inside runs from 4 to 795 across and from 0 to 224 down. Once
    // enlarged the same test uses the new height, so the pointer stays inside and the panel does
    // not flicker between sizes.
    const bool dentro = ponto.y() < r.height() - 8 && ponto.x() > 3 && ponto.x() < r.width() - 4 && ponto.y() >= 0;
    pnGrafico->setFixedHeight(dentro ? AlturaGraficoAmpliado : AlturaGrafico);
}

// Finds the day under the pointer and shows its amount as a tool tip, for instance `saldo em
// 05/03/2024: 1.234,56`. Outside the plot, or with no day there, the text stays empty and the tip
// is hidden.
void Tfrm_Movimentacoes::MostrarValorApontado(QChartView *grafico, const QPoint &ponto)
{
    QChart *chart = grafico->chart();
    // The pointer comes in viewport coordinates; it passes through the scene to the chart's own,
    // which plotArea() and mapToValue() expect.
    const QPointF noGrafico = chart->mapFromScene(grafico->mapToScene(ponto));
    m_valorApontado.clear();
    if (!chart->series().isEmpty() && chart->plotArea().contains(noGrafico)) {
        // Days sit on whole numbers, so rounding picks the nearest one: 2.4 is day 2 and 2.6 is
        // day 3. The result indexes m_serie, hence the range test that follows.
        const int dia = qRound(chart->mapToValue(noGrafico, chart->series().constFirst()).x());
        if (dia >= 0 && dia < int(m_serie.size())) {
            const QValueAxis *eixo = nullptr;
            for (QAbstractAxis *a : chart->axes(Qt::Vertical))
                eixo = qobject_cast<QValueAxis *>(a);
            const DiaPrevisao &d = m_serie.at(dia);
            // The two balance charts, DBChart1 and DBChart3, both fall through to the last case.
            const std::optional<Currency> valor = grafico == DBChart2 ? d.receber : grafico == DBChart4 ? d.pagar : d.valor;
            m_valorApontado = (eixo ? eixo->titleText() : QString()) + QStringLiteral(" em ") + Data(d.data) + QStringLiteral(": ") +
                              (valor ? valor->toBr() : QStringLiteral("sem valor"));
        }
    }
    if (m_valorApontado.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(grafico->viewport()->mapToGlobal(ponto), m_valorApontado, grafico->viewport());
}

void Tfrm_Movimentacoes::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // Maximised, also where no window manager does it.
    if (QScreen *tela = screen())
        setGeometry(tela->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
    // Written here and not in the constructor because the centre replaces the two dates after
    // building the window and before showing it. The time is therefore that of the showing.
    DBChart1->chart()->setTitle(QStringLiteral("Saldo Previsto - Período (") + edtIni->text() + QStringLiteral(") até (") + edtFim->text() +
                                QStringLiteral(") | GERADO EM ") + Relogio::Agora().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    // Makes sure a row is selected when the window appears, so the details are not blank beside a
    // filled list.
    if (DBGrid1->rowCount() > 0 && DBGrid1->currentRow() < 0)
        DBGrid1->setCurrentCell(0, 0);
}

// Reacts to the choice between all, cash and bank account. Only the last one unlocks the account
// combo; the others put it back on all accounts, so that an account chosen earlier does not go on
// filtering out of sight.
void Tfrm_Movimentacoes::rgFiltroClick()
{
    const bool conta = m_filtro->checkedId() == 2;
    {
        // Resetting the index would otherwise emit the combo's signal while it is still enabled
        // and run both filter passes once more, before the ones at the end.
        const QSignalBlocker bloqueio(cbContaCorrente);
        if (!conta)
            cbContaCorrente->setCurrentIndex(0);
    }
    cbContaCorrente->setEnabled(conta);
    QPalette p = cbContaCorrente->palette();
    p.setColor(QPalette::Base, conta ? QColor(Qt::white) : AmareloDesabilitado);
    p.setColor(QPalette::Button, conta ? QColor(Qt::white) : AmareloDesabilitado);
    cbContaCorrente->setPalette(p);
    FiltrarSaldoInicial();
    AplicarFiltros();
}

namespace {

// Follows the order of the options in rgFiltro: 1 is cash, 2 is bank account, and anything else
// means all.
FiltroMovimentos::Saldo SaldoDoFiltro(int id)
{
    return id == 1 ? FiltroMovimentos::Saldo::Caixa : id == 2 ? FiltroMovimentos::Saldo::ContaBancaria : FiltroMovimentos::Saldo::Todos;
}

} // namespace

// Lists the opening balances that pass the cash and account filter and adds them up in
// m_saldoInicial: 1.000,00 and 250,00 give 1.250,00, and none gives zero. It does not redraw the
// totals or the charts, so each caller runs AplicarFiltros right after it.
void Tfrm_Movimentacoes::FiltrarSaldoInicial()
{
    FiltroMovimentos f;
    f.saldo = SaldoDoFiltro(m_filtro->checkedId());
    if (cbContaCorrente->currentIndex() > 0)
        f.conta = cbContaCorrente->currentData().toInt();
    dbInicio->setRowCount(0);
    // Cleared before the sum; otherwise each change of filter would add to the previous total.
    m_saldoInicial = Currency();
    for (const SaldoInicial &s : m_dados.saldos) {
        if (!f.aceita(s))
            continue;
        const int r = dbInicio->rowCount();
        dbInicio->insertRow(r);
        dbInicio->setItem(r, 0, new QTableWidgetItem(s.descricao));
        auto *v = new QTableWidgetItem(s.valor.toBr());
        v->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        dbInicio->setItem(r, 1, v);
        m_saldoInicial += s.valor;
    }
}

// The central refresh: gathers the filter from the controls, selects and sorts the records, then
// updates table, totals, series and charts in that order. Everything the window shows of the
// movements comes from m_visiveis, so no other method has to repeat the filter.
void Tfrm_Movimentacoes::AplicarFiltros()
{
    FiltroMovimentos f;
    f.informacoesSobre = cbDadosSobre->currentData().toString();
    f.saldo = SaldoDoFiltro(m_filtro->checkedId());
    if (cbContaCorrente->currentIndex() > 0)
        f.conta = cbContaCorrente->currentData().toInt();
    f.dia = cbVencimento->currentData().toDate();
    f.valores = m_valores->checkedId() == 1   ? FiltroMovimentos::Valores::ReceberPagar
                : m_valores->checkedId() == 2 ? FiltroMovimentos::Valores::RecebidoPago
                                              : FiltroMovimentos::Valores::Todos;
    m_visiveis.clear();
    // Addresses are kept instead of copies; they stay good because m_dados.movimentos is not
    // modified after construction.
    for (const Movimento &m : m_dados.movimentos)
        if (f.aceita(m))
            m_visiveis.append(&m);
    const int ordem = m_ordem->checkedId();
    // A stable sort keeps records with equal keys in the order they were generated, so the list
    // does not shuffle between refreshes. An invalid QDate compares lower than a valid one, so
    // ordering by payment puts the unpaid records first.
    std::stable_sort(m_visiveis.begin(), m_visiveis.end(), [ordem](const Movimento *a, const Movimento *b) {
        switch (ordem) {
        case 1:
            return a->dadosDeLocPro() < b->dadosDeLocPro();
        case 2:
            return a->dataVencimento < b->dataVencimento;
        case 3:
            return a->dataPgto < b->dataPgto;
        default:
            return a->venctoPgto < b->venctoPgto;
        }
    });
    PreencherLista();
    AtualizarTotais();
    // Empty days carry the balance: a filter that leaves nothing still
    // redraws the chart.
    m_serie = PrevisaoDiaria(m_dados.de, m_dados.ate, m_visiveis, m_saldoInicial);
    AtualizarGraficos();
}

// Row i of the table always shows m_visiveis.at(i), and MostrarInfoItem relies on that to find the
// record again. Sorting must therefore happen in the list of pointers, never in the table itself.
void Tfrm_Movimentacoes::PreencherLista()
{
    // Changing the row count and the current cell would emit currentCellChanged and load details
    // for rows that are being replaced; they are loaded once, by hand, at the end.
    const QSignalBlocker bloqueio(DBGrid1);
    DBGrid1->setUpdatesEnabled(false);
    DBGrid1->clearContents();
    DBGrid1->setRowCount(int(m_visiveis.size()));
    for (int i = 0; i < int(m_visiveis.size()); ++i) {
        const Movimento &m = *m_visiveis.at(i);
        // In the order of the titles set in the constructor.
        const QStringList textos{m.informacoesSobre, QString::number(m.codigo), m.descricao(), Valor(m.valorEsperado),
                                 Data(m.dataVencimento), Data(m.dataPgto), Valor(m.valorReceberPagar), Valor(m.valorRecebidoPago)};
        QFont fonte = DBGrid1->font();
        fonte.setBold(Negrito(m));
        for (int c = 0; c < int(textos.size()); ++c) {
            auto *item = new QTableWidgetItem(textos.at(c));
            // Code and the three amounts are aligned to the right.
            if (c == 1 || c == 3 || c >= 6)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Green once there is a payment date, red while there is none, as the legend in the
            // period panel says.
            item->setForeground(m.dataPgto.isValid() ? Verde : QColor(Qt::red));
            item->setFont(fonte);
            DBGrid1->setItem(i, c, item);
        }
    }
    DBGrid1->setUpdatesEnabled(true);
    lbInfo->clear();
    lbCabecalhoInfo->hide();
    // With no record left, the details stay as cleared above.
    if (!m_visiveis.isEmpty()) {
        DBGrid1->setCurrentCell(0, 0);
        MostrarInfoItem();
    }
}

// Adds up the visible records, an absent amount counting as zero, and shows the opening balance
// FiltrarSaldoInicial left in m_saldoInicial. Every total is recoloured at each refresh, since its
// sign may have changed.
void Tfrm_Movimentacoes::AtualizarTotais()
{
    Currency receberPagar, recebidoPago;
    for (const Movimento *m : m_visiveis) {
        receberPagar += m->valorReceberPagar.value_or(Currency());
        recebidoPago += m->valorRecebidoPago.value_or(Currency());
    }
    edtTotalReceberPagar->setText(receberPagar.toBr());
    Cor(edtTotalReceberPagar, receberPagar);
    edtTotalRecebidoPago->setText(recebidoPago.toBr());
    Cor(edtTotalRecebidoPago, recebidoPago);
    lbTotalRegistros->setText(QStringLiteral("Total de Registros: ") + QString::number(m_visiveis.size()));
    edtTotalSaldoInicial->setText(m_saldoInicial.toBr());
    Cor(edtTotalSaldoInicial, m_saldoInicial);
}

// Redraws all four charts from m_serie. The main one follows its own choice of line or bar, the
// three extra ones share the other, and the function passed in picks the amount of the day each
// chart shows.
void Tfrm_Movimentacoes::AtualizarGraficos()
{
    const bool barra = m_tipoGrafico->checkedId() == 1;
    const bool barraExtras = m_alterarGrafico->checkedId() == 1;
    MontarGrafico(DBChart1, QStringLiteral("saldo"), m_serie, Saldo, barra, true);
    MontarGrafico(DBChart3, QStringLiteral("saldo"), m_serie, Saldo, barraExtras, false);
    MontarGrafico(DBChart2, QStringLiteral("Receita"), m_serie, AReceber, barraExtras, false);
    MontarGrafico(DBChart4, QStringLiteral("Despesa"), m_serie, APagar, barraExtras, false);
}

// Fills the details of the selected row. It runs on each change of selection and hands the
// database to InformarMovimento, which is why the callers avoid running it for rows in passing.
void Tfrm_Movimentacoes::MostrarInfoItem()
{
    lbInfo->clear();
    const int linha = DBGrid1->currentRow();
    // No current row, or one beyond the list, leaves the panel empty.
    if (linha < 0 || linha >= int(m_visiveis.size())) {
        lbCabecalhoInfo->hide();
        return;
    }
    const Movimento &m = *m_visiveis.at(linha);
    const InformacaoMovimento info = InformarMovimento(m_dados.db, m);
    lbCabecalhoInfo->setText(info.cabecalho);
    lbCabecalhoInfo->setVisible(!info.cabecalho.isEmpty());
    lbInfo->addItems(info.linhas);
    QPalette p = lbInfo->palette();
    // The colour goes by the amount received or paid, whereas the list's rows go by the payment
    // date.
    p.setColor(QPalette::Base, m.valorRecebidoPago ? Verde : QColor(Qt::red));
    p.setColor(QPalette::Text, Qt::white);
    lbInfo->setPalette(p);
}

// Lays the extra charts over the window. The panel belongs to no layout, so its size is taken from
// the window at each opening, and raise() brings it above the other controls.
void Tfrm_Movimentacoes::DBChart1Click()
{
    AtualizarGraficos();
    pnGraficos->setGeometry(0, 0, width() - 15, height() - 36);
    pnGraficos->raise();
    pnGraficos->show();
}

// Handles the mouse for the main chart's panel, the four charts, the period panel and the help.
// Moves are only observed and go on to their widget; releases that trigger something return true
// and stop here.
bool Tfrm_Movimentacoes::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::MouseMove) {
        const QPoint ponto = static_cast<QMouseEvent *>(evento)->position().toPoint();
        // A move over the chart carries the viewport's coordinates, so it is mapped to the panel
        // before the edges are tested; for the panel itself the mapping changes nothing.
        if (objeto == pnGrafico || objeto == DBChart1->viewport())
            pnGraficoMouseMove(static_cast<QWidget *>(objeto)->mapTo(pnGrafico, ponto));
        for (QChartView *g : {DBChart1, DBChart3, DBChart2, DBChart4})
            if (objeto == g->viewport())
                MostrarValorApontado(g, ponto);
    } else if (evento->type() == QEvent::Leave && objeto == pnGrafico && m_telaAlta) {
        // A quick pointer can leave without a last move near the edge, so leaving also restores
        // the height.
        pnGrafico->setFixedHeight(AlturaGrafico);
    }
    if (evento->type() == QEvent::MouseButtonRelease) {
        if (objeto == DBChart1->viewport()) {
            DBChart1Click();
            return true;
        }
        // Only a low screen folds the period; on a tall one the click goes on to the base class.
        if (objeto == pnDadosGerados && !m_telaAlta) {
            pnDadosGeradosClick();
            return true;
        }
        if (objeto == memAjuda->viewport()) {
            // The maximum height serves as the state: 25 is folded, anything larger is open, and
            // the click switches between them.
            const bool aberta = memAjuda->maximumHeight() > 25;
            memAjuda->setMaximumHeight(aberta ? 25 : QWIDGETSIZE_MAX);
            memAjuda->setToolTip(aberta ? QStringLiteral("Clique aqui para abrir a Ajuda...")
                                        : QStringLiteral("Clique aqui para minimizar a aba de ajuda..."));
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void Tfrm_Movimentacoes::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_Escape) {
        // Goes through the override below, so the first Esc closes the extra charts if they are
        // open and the next one the window.
        reject();
        return;
    }
    QDialog::keyPressEvent(evento);
}

// Esc and the window's close button both come here, as QDialog's close event calls reject().
void Tfrm_Movimentacoes::reject()
{
    // Closing while the extra charts show only hides them.
    if (pnGraficos->isVisible()) {
        pnGraficos->hide();
        return;
    }
    QDialog::reject();
}
