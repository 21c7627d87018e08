/*
 * Draws the property situation as a pie of the current state or as six monthly line charts, and
 * holds the dialog that asks which. BtnGerarClick settles the months, creates the chart window,
 * whose constructor reads and draws the pie, calls MostrarPeriodo for a period and hands the
 * window to Exibir. One chart index runs through GraficosDoPeriodo, GraficosPeriodo and m_pontos,
 * and the print buttons are shifted by one because the pie has the first. While a chart window is
 * open, generating again only brings it forward.
 */
#include "properties/reports/UGrafico_SituacaoImoveis.h"

#include "common/forms/AmbienteCadastros.h"
#include "common/forms/ControlesEdicao.h"
#include "common/forms/ControlesFiltro.h"
#include "common/library/FuncoesData.h"
#include "platform/core/Relogio.h"
#include "platform/ui/Dialogos.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPieSeries>
#include <QPrintDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QValueAxis>
#include <QVBoxLayout>

using namespace situacao_grafico;

namespace {

// The period charts: panel caption and chart title.
struct DefGrafico
{
    // Both texts hold accented UTF-8 literals, so they are converted with QString::fromUtf8 where
    // they are used.
    const char *painel;
    const char *titulo;
};
// The order is fixed by MostrarPeriodo, which fills the charts by number: new leases at 0, ended
// at 1, active at 2 and the three offers from 3 to 5.
const DefGrafico GraficosDoPeriodo[] = {
    {"Locações - Novos Contratos", "Locações - Novas"},
    {"Locações - Contratos Encerrados", "Locações - Encerradas"},
    {"Total de Imóveis Locados", "Total de Locações Ativas por período"},
    {"Imóveis Disponíveis - Vendas", "Imóveis Disponíveis - Vendas"},
    {"Imóveis Disponíveis - Locações", "Imóveis Disponíveis - Locações"},
    {"Imóveis na Carteira", "Imóveis Disponíveis - Carteira"},
};
// Index of the only chart that depends on the dead-file check box. Its panel carries the box, and
// CbArqMortoClick redraws this chart alone.
constexpr int GraficoAtivas = 2;
// The OFERTAIMOVEIS codes of the last three charts.
constexpr int CodigosOferta[] = {1, 2, 3};

// The other trade's plural word, or none.
QString NomeOutroRamo()
{
    const AmbienteCadastros &a = Ambiente();
    // Both hooks are tested before either is called; an empty answer makes the window use
    // "Imóveis".
    if (a.Configuracao && a.NomeImoveis && a.Configuracao(QStringLiteral("CF_OUTROSRAMOS")) == QLatin1String("S"))
        return a.NomeImoveis();
    return {};
}

QChartView *NovoGrafico(QWidget *pai, const QString &titulo)
{
    auto *chart = new QChart;
    chart->setTitle(titulo);
    chart->setBackgroundBrush(Qt::white);
    chart->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    chart->setLocalizeNumbers(true);
    // The view takes ownership of the chart, so the chart lives exactly as long as its view.
    auto *v = new QChartView(chart, pai);
    v->setRenderHint(QPainter::Antialiasing);
    v->setMinimumSize(200, 150);
    return v;
}

QPushButton *BotaoImprimir(QWidget *pai)
{
    auto *b = Botao(pai, QStringLiteral("Imprimir"));
    b->setToolTip(QStringLiteral("F8 -Imprimir"));
    b->setStatusTip(QStringLiteral("Imprime Gráfico"));
    return b;
}

// A panel: caption, chart and its print button.
QGroupBox *Painel(QWidget *pai, const QString &legenda, QChartView *grafico, QPushButton *imprimir, QWidget *extra = nullptr)
{
    auto *caixa = new QGroupBox(legenda, pai);
    auto *v = new QVBoxLayout(caixa);
    v->setContentsMargins(4, 4, 4, 4);
    // The stretch of 1 gives the chart all spare height, and the footer keeps its natural size.
    v->addWidget(grafico, 1);
    auto *rodape = new QHBoxLayout;
    if (extra)
        rodape->addWidget(extra);
    rodape->addStretch();
    rodape->addWidget(imprimir);
    v->addLayout(rodape);
    return caixa;
}

QString Percentual(int parte, int total)
{
    // 100.0 makes the division a floating one: 1 of 3 gives "33,33%". A total of zero gives
    // "0,00%" instead of dividing by it.
    const double p = total > 0 ? 100.0 * parte / total : 0.0;
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(p, 'f', 2) + u'%';
}

} // namespace

TFrm_Grafico_SituacaoImoveis::TFrm_Grafico_SituacaoImoveis(QWidget *owner, const QSqlDatabase &db, Oferta oferta)
    : QWidget(owner)
    , m_db(db)
{
    setObjectName(QStringLiteral("Frm_Grafico_SituacaoImoveis"));
    const QString outroRamo = NomeOutroRamo();
    const QString nome = outroRamo.isEmpty() ? QStringLiteral("Imóveis") : outroRamo;
    setWindowTitle(QStringLiteral("GRÁFICO - Situação dos ") + nome);
    LblTitulo = Titulo(this, QStringLiteral("Situação dos ") + nome);
    LblTitulo->setObjectName(QStringLiteral("LblTitulo"));

    Abas = new QTabWidget(this);
    Abas->setObjectName(QStringLiteral("Abas"));
    auto *atual = new QWidget(Abas);
    DBChartSituacao = NovoGrafico(atual, QStringLiteral("Gráfico de Situação dos ") + nome);
    DBChartSituacao->setObjectName(QStringLiteral("DBChartSituacao"));
    BtnImprimir.append(BotaoImprimir(atual));
    auto *va = new QVBoxLayout(atual);
    va->addWidget(Painel(atual, QStringLiteral("Situação dos Imóveis"), DBChartSituacao, BtnImprimir.last()));
    Abas->addTab(atual, QStringLiteral("Situação Atual"));

    auto *periodo = new QWidget(Abas);
    auto *grade = new QGridLayout(periodo);
    // Created before the loop because the loop places it in the footer of the active leases panel.
    CbArqMorto = new QCheckBox(QStringLiteral("Considerar Locações do Arquivo Morto"), periodo);
    CbArqMorto->setObjectName(QStringLiteral("CbArqMorto"));
    // The grid fills column by column, with row i % 2 and column i / 2: chart 3 lands in the
    // second row of the second column.
    for (int i = 0; i < int(std::size(GraficosDoPeriodo)); ++i) {
        QChartView *g = NovoGrafico(periodo, QString::fromUtf8(GraficosDoPeriodo[i].titulo));
        g->setObjectName(QStringLiteral("DBChartPeriodo%1").arg(i + 1));
        g->chart()->legend()->hide();
        GraficosPeriodo.append(g);
        BtnImprimir.append(BotaoImprimir(periodo));
        // Three columns of two charts, each a third of the width.
        grade->addWidget(Painel(periodo, QString::fromUtf8(GraficosDoPeriodo[i].painel), g, BtnImprimir.last(),
                                i == GraficoAtivas ? CbArqMorto : nullptr),
                         i % 2, i / 2);
        // One empty list per chart gives m_pontos its full size, which MontarLinha needs because
        // it assigns by index.
        m_pontos.append(QList<Ponto>());
    }
    for (int c = 0; c < 3; ++c)
        grade->setColumnStretch(c, 1);
    Abas->addTab(periodo, QStringLiteral("Gráficos por Período"));
    // The period tab stays hidden until MostrarPeriodo has filled it, so a window made for the pie
    // shows just that tab.
    Abas->setTabVisible(1, false);

    BtnFechar = Botao(this, QStringLiteral("&Fechar"));
    BtnFechar->setObjectName(QStringLiteral("BtnFechar"));
    for (int i = 0; i < BtnImprimir.size(); ++i)
        BtnImprimir.at(i)->setObjectName(QStringLiteral("BtnImprimir%1").arg(i));
    auto *rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(BtnFechar);
    auto *v = new QVBoxLayout(this);
    v->addWidget(LblTitulo);
    v->addWidget(Abas, 1);
    v->addLayout(rodape);
    resize(1100, 640);

    connect(BtnFechar, &QPushButton::clicked, this, [this] {
        // Inside an MDI area the parent is the frame, and the frame is what has to close; Exibir
        // sets it to be deleted when it does.
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            sub->close();
        else
            close();
    });
    connect(CbArqMorto, &QCheckBox::toggled, this, Seguro([this] { CbArqMortoClick(); }));
    for (int i = 0; i < BtnImprimir.size(); ++i) {
        // Button 0 prints the pie and button i prints period chart i - 1, so button 3 prints the
        // chart at index 2.
        QChartView *g = i == 0 ? DBChartSituacao : GraficosPeriodo.at(i - 1);
        connect(BtnImprimir.at(i), &QPushButton::clicked, this, Seguro([this, g] { ImprimirClick(g); }));
    }

    auto *pizza = new QPieSeries;
    const QList<Fatia> fatias = LerSituacao(m_db, oferta);
    // The total needs a pass of its own, because every label shows its slice's share of it.
    int total = 0;
    for (const Fatia &f : fatias)
        total += f.quantidade;
    for (const Fatia &f : fatias) {
        QPieSlice *fatia = pizza->append(f.texto, f.quantidade);
        // A quantity of 30 in a total of 120 is labelled with its text and "25,00%". An empty
        // slice stays in the series but its label is hidden, as it would crowd the neighbouring
        // ones.
        fatia->setLabel(f.texto + u' ' + Percentual(f.quantidade, total));
        fatia->setLabelVisible(f.quantidade > 0);
    }
    DBChartSituacao->chart()->addSeries(pizza);
    DBChartSituacao->chart()->legend()->setAlignment(Qt::AlignRight);
}

void TFrm_Grafico_SituacaoImoveis::MostrarPeriodo(const Periodo &periodo)
{
    // Kept so that CbArqMortoClick can redraw the active leases later without being given the
    // period again.
    m_periodo = periodo;
    // One reading of the leases serves the first three charts, and one of the offers serves the
    // last three.
    const QList<Vigencia> vigencias = LerVigencias(m_db);
    const Ofertas ofertas = LerOfertas(m_db, periodo);
    MontarLinha(0, NovasPorMes(vigencias, periodo));
    MontarLinha(1, EncerradasPorMes(vigencias, periodo));
    MontarLinha(GraficoAtivas, AtivasPorMes(vigencias, periodo, CbArqMorto->isChecked()));
    for (int i = 0; i < int(std::size(CodigosOferta)); ++i)
        MontarLinha(3 + i, OfertasPorMes(ofertas, CodigosOferta[i], periodo));
    // The period tab is shown before the other is hidden, so at no moment are both tabs hidden.
    Abas->setTabVisible(1, true);
    Abas->setTabVisible(0, false);
    Abas->setCurrentIndex(1);
}

void TFrm_Grafico_SituacaoImoveis::CbArqMortoClick()
{
    // Until MostrarPeriodo has run the start date is invalid and there is nothing to redraw.
    if (!m_periodo.inicio.isValid())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Override cursors stack, so each one set needs one restore. The guard does it on every way
    // out, including an exception from the reading.
    const auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    MontarLinha(GraficoAtivas, AtivasPorMes(LerVigencias(m_db), m_periodo, CbArqMorto->isChecked()));
}

void TFrm_Grafico_SituacaoImoveis::MontarLinha(int grafico, const QList<Ponto> &pontos)
{
    // The points are kept beside the drawing so that Pontos can return the figures behind a chart.
    m_pontos[grafico] = pontos;
    QChart *chart = GraficosPeriodo.at(grafico)->chart();
    // The same chart may be drawn again, so the old line and axes are taken off first; otherwise
    // the new ones would appear beside them. axes() returns its own list, so removing inside the
    // loop does not disturb it.
    chart->removeAllSeries();
    for (QAbstractAxis *a : chart->axes())
        chart->removeAxis(a);
    auto *linha = new QLineSeries;
    linha->setPointsVisible(true);
    linha->setPointLabelsVisible(true);
    linha->setPointLabelsFormat(QStringLiteral("@yPoint"));
    linha->setPointLabelsClipping(false);
    QStringList meses;
    int maior = 0;
    for (int i = 0; i < pontos.size(); ++i) {
        // The x value is the position in the list, which is where the category axis places the
        // month of the same position.
        linha->append(i, pontos.at(i).valor);
        meses << pontos.at(i).mes;
        maior = std::max(maior, pontos.at(i).valor);
    }
    chart->addSeries(linha);
    auto *x = new QBarCategoryAxis;
    x->append(meses);
    x->setLabelsAngle(-90);
    auto *y = new QValueAxis;
    // One unit of headroom is left above the highest point: a maximum of 7 gives 0 to 8. With no
    // points or only zeros the range is 0 to 1, never an empty one. applyNiceNumbers may then
    // widen it to round steps.
    y->setRange(0, std::max(1, maior + 1));
    y->setLabelFormat(QStringLiteral("%d"));
    y->applyNiceNumbers();
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    // An axis can be attached only once both it and the series belong to the chart, hence the
    // order of these calls.
    linha->attachAxis(x);
    linha->attachAxis(y);
}

QList<Ponto> TFrm_Grafico_SituacaoImoveis::Pontos(int grafico) const
{
    // value() answers an index outside the list with an empty list.
    return m_pontos.value(grafico);
}

void TFrm_Grafico_SituacaoImoveis::ImprimirClick(QChartView *grafico)
{
    // The dialog changes Impressora itself, so the printer and options chosen there are the ones
    // ImprimirGrafico uses.
    QPrintDialog dialogo(&Impressora, this);
    if (dialogo.exec() != QDialog::Accepted)
        return;
    ImprimirGrafico(*grafico, Impressora);
}

void TFrm_Grafico_SituacaoImoveis::ImprimirGrafico(QChartView &grafico, QPrinter &impressora)
{
    const QPageLayout::Orientation antes = impressora.pageLayout().orientation();
    // The printer is the caller's, so its orientation is put back however this method ends.
    const auto devolver = qScopeGuard([&] { impressora.setPageOrientation(antes); });
    // Set before the painter starts, so that the first page is already landscape.
    impressora.setPageOrientation(QPageLayout::Landscape);
    QPainter pintor(&impressora);
    const QRect pagina = impressora.pageLayout().paintRectPixels(impressora.resolution());
    // The painter's origin is the corner of the printable area, so the target starts at 0, 0 and
    // uses only that area's size. The chart is scaled to fit without being distorted.
    grafico.render(&pintor, QRectF(0, 0, pagina.width(), pagina.height()), grafico.viewport()->rect(), Qt::KeepAspectRatio);
    // Ends the print job before the guard changes the page again.
    pintor.end();
}

TFrm_Grafico_SituacaoImoveis_Filtro::TFrm_Grafico_SituacaoImoveis_Filtro(QWidget *owner, const QSqlDatabase &db)
    : QDialog(owner)
    , m_db(db)
{
    setObjectName(QStringLiteral("Frm_Grafico_SituacaoImoveis_Filtro"));
    setWindowTitle(QStringLiteral("Situação dos Imóveis - GRÁFICO"));
    auto *v = new QVBoxLayout(this);
    RgTipo1 = GrupoOpcoes(this, QStringLiteral("Tipo de Grafico"),
                          {QStringLiteral("Situação dos Imóveis"), QStringLiteral("Relação por período")}, 0, v);
    auto *opcoes = new QVBoxLayout;
    RGTipo = GrupoOpcoes(this, QStringLiteral(" Considerar imóveis para"),
                         {QStringLiteral("&Locação"), QStringLiteral("&Venda"), QStringLiteral("A&mbos")}, 0, opcoes);
    // GrupoOpcoes returns only the button group, so the frame is reached through a button's
    // parent; RgTipo1Click needs it to hide the whole question.
    GbOferta = qobject_cast<QGroupBox *>(RGTipo->button(0)->parentWidget());
    v->addLayout(opcoes);

    GbPeriodo = new QGroupBox(QStringLiteral("Mês de Referência"), this);
    GbPeriodo->setObjectName(QStringLiteral("GbPeriodo"));
    CBAcumulado = new QCheckBox(QStringLiteral("Mês inicial"), GbPeriodo);
    CBAcumulado->setObjectName(QStringLiteral("CBAcumulado"));
    // Ticked before its signal is connected, so CBAcumuladoClick does not run: the "Acumulado"
    // label and the hidden first month are set by hand to match.
    CBAcumulado->setChecked(true);
    LblMesIni = new QLabel(QStringLiteral("Acumulado"), GbPeriodo);
    EdtMesIni = new QLineEdit(GbPeriodo);
    EdtMesIni->setObjectName(QStringLiteral("EdtMesIni"));
    EdtMes = new QLineEdit(GbPeriodo);
    EdtMes->setObjectName(QStringLiteral("EdtMes"));
    for (QLineEdit *e : {EdtMesIni, EdtMes}) {
        e->setMaxLength(5);
        e->setFixedWidth(60);
    }
    EdtMesIni->hide();
    auto *h = new QHBoxLayout(GbPeriodo);
    h->addWidget(CBAcumulado);
    h->addWidget(LblMesIni);
    h->addWidget(EdtMesIni);
    h->addWidget(new QLabel(QStringLiteral("Até"), GbPeriodo));
    h->addWidget(EdtMes);
    h->addStretch();
    v->addWidget(GbPeriodo);
    GbPeriodo->hide();

    BtnGerar = Botao(this, QStringLiteral("&Gerar"));
    BtnGerar->setObjectName(QStringLiteral("BtnGerar"));
    BtnFechar = Botao(this, QStringLiteral("Fechar"));
    BtnFechar->setObjectName(QStringLiteral("BtnFechar"));
    auto *rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(BtnGerar);
    rodape->addWidget(BtnFechar);
    v->addStretch();
    v->addLayout(rodape);
    // Wide enough for the month row with both months, which only shows
    // after the dialog has taken its size.
    EdtMesIni->setVisible(true);
    // Drops the layout's cached size, so that the hint read below counts the edit just made
    // visible.
    h->invalidate();
    const QMargins margens = v->contentsMargins();
    // The period box is hidden and does not count in the dialog's own minimum, so its width plus
    // the margins is compared with it and the larger one wins.
    setMinimumWidth(qMax(minimumSizeHint().width(), GbPeriodo->sizeHint().width() + margens.left() + margens.right()));
    EdtMesIni->hide();

    connect(RgTipo1, &QButtonGroup::idClicked, this, [this] { RgTipo1Click(); });
    connect(CBAcumulado, &QCheckBox::toggled, this, [this] { CBAcumuladoClick(); });
    for (QLineEdit *e : {EdtMesIni, EdtMes})
        connect(e, &QLineEdit::editingFinished, this, [this, e] { EdtMesExit(e); });
    connect(BtnGerar, &QPushButton::clicked, this, Seguro([this] { BtnGerarClick(); }));
    connect(BtnFechar, &QPushButton::clicked, this, [this] { Fechar(); });
}

void TFrm_Grafico_SituacaoImoveis_Filtro::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // The dialog is hidden and shown again rather than rebuilt, so both months return to the
    // current one at each showing, while the other choices stay.
    const QString mes = DataParaReferencia(Relogio::Hoje());
    EdtMesIni->setText(mes);
    EdtMes->setText(mes);
}

void TFrm_Grafico_SituacaoImoveis_Filtro::keyPressEvent(QKeyEvent *evento)
{
    // Esc hides the dialog as "Fechar" does: the dialog is kept.
    if (evento->key() == Qt::Key_Escape) {
        Fechar();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void TFrm_Grafico_SituacaoImoveis_Filtro::RgTipo1Click()
{
    const bool periodo = RgTipo1->checkedId() == 1;
    // The two questions exclude each other: the offer applies to the pie and the months to the
    // period charts.
    GbPeriodo->setVisible(periodo);
    GbOferta->setVisible(!periodo);
}

void TFrm_Grafico_SituacaoImoveis_Filtro::CBAcumuladoClick()
{
    const bool acumulado = CBAcumulado->isChecked();
    LblMesIni->setText(acumulado ? QStringLiteral("Acumulado") : QStringLiteral("De"));
    EdtMesIni->setVisible(!acumulado);
    if (!acumulado)
        EdtMesIni->setFocus();
}

// The period never runs backwards: the field left pulls the other one along.
void TFrm_Grafico_SituacaoImoveis_Filtro::EdtMesExit(QLineEdit *saindo)
{
    saindo->setText(NormalizaReferencia(saindo->text().trimmed()));
    const QDate inicio = PrimeiroDiaReferencia(EdtMesIni->text());
    const QDate fim = PrimeiroDiaReferencia(EdtMes->text());
    // The month just left wins. With May first, leaving the end at March of that year moves the
    // first month to March; leaving the first at August with June as the end moves the end to
    // August. An unreadable month skips the comparison. setText does not emit editingFinished, so
    // the other field's handler is not triggered.
    if (inicio.isValid() && fim.isValid() && inicio > fim)
        (saindo == EdtMes ? EdtMesIni : EdtMes)->setText(saindo->text());
}

void TFrm_Grafico_SituacaoImoveis_Filtro::Fechar()
{
    // In an MDI area the frame is hidden instead of the dialog, as an empty frame would otherwise
    // remain.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->hide();
    else
        hide();
}

void TFrm_Grafico_SituacaoImoveis_Filtro::BtnGerarClick()
{
    // The choices on the dialog are not applied to a chart window already open; it must be closed
    // before a new one can be generated.
    if (m_grafico) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(m_grafico->parentWidget()))
            sub->mdiArea()->setActiveSubWindow(sub);
        else
            m_grafico->activateWindow();
        m_grafico->raise();
        return;
    }
    // A month typed and not left (Gerar by its accelerator) counts as left.
    EdtMesExit(EdtMesIni);
    EdtMesExit(EdtMes);
    const bool porPeriodo = RgTipo1->checkedId() == 1;
    Periodo periodo;
    if (porPeriodo) {
        periodo.fim = PrimeiroDiaReferencia(EdtMes->text());
        if (CBAcumulado->isChecked()) {
            // An accumulated chart starts at the first month with a lease. With no lease there is
            // no start, so the user is told and nothing has been created yet.
            const std::optional<QDate> primeiro = PrimeiroMesLocacao(LerVigencias(m_db));
            if (!primeiro) {
                Dialogos::MessageDlg(QStringLiteral("Não há locações cadastradas para o gráfico acumulado."), Dialogos::Tipo::Informacao,
                                     Dialogos::BotaoOk);
                return;
            }
            periodo.inicio = *primeiro;
        } else {
            periodo.inicio = PrimeiroDiaReferencia(EdtMesIni->text());
        }
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    // The ids follow the order of the options: 1 is sale, 2 is both, and 0 falls to rental.
    const Oferta oferta = RGTipo->checkedId() == 1 ? Oferta::Venda : RGTipo->checkedId() == 2 ? Oferta::Ambos : Oferta::Locacao;
    // Created without a parent because Exibir decides whether it goes into an MDI frame or under
    // this dialog.
    auto *grafico = new TFrm_Grafico_SituacaoImoveis(nullptr, m_db, oferta);
    grafico->setAttribute(Qt::WA_DeleteOnClose);
    m_grafico = grafico;
    // Filled before Exibir shows it, so the window appears with the charts of the period already
    // drawn.
    if (porPeriodo)
        grafico->MostrarPeriodo(periodo);
    Exibir(grafico);
}

void TFrm_Grafico_SituacaoImoveis_Filtro::Exibir(TFrm_Grafico_SituacaoImoveis *grafico)
{
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    // area is null when the dialog is not inside an MDI frame, which leads to the separate window
    // below.
    if (QMdiArea *area = sub ? sub->mdiArea() : nullptr) {
        QMdiSubWindow *moldura = area->addSubWindow(grafico);
        // The frame is deleted on closing and takes the chart window, now its child, with it.
        moldura->setAttribute(Qt::WA_DeleteOnClose);
        moldura->showMaximized();
        area->setActiveSubWindow(moldura);
    } else {
        // Qt::Window keeps it a window of its own although the dialog becomes its parent. Changing
        // the parent hides a widget, so it is shown only afterwards.
        grafico->setParent(this, Qt::Window);
        grafico->setAttribute(Qt::WA_DeleteOnClose);
        grafico->showMaximized();
    }
    grafico->setFocus();
}
