/*
 * Shows the commission position of each broker's sales, and starts payment generation and the
 * pending report from it. The filters feed one chain: the brokers are read, the current broker's
 * sales are read and filtered, then the grid, marks and totals are drawn from that list. Grid rows
 * and the vectors behind them share the same index, so both are refilled together. The mode
 * properties are read once, on the first show, and the filter signals do nothing before that.
 * After generated rows have been through the payment screen, the whole chain runs again so the
 * figures reflect what was paid there.
 */
#include "sales/UVenda_Comissao.h"

#include "common/data/UDM.h"
#include "common/forms/ExibirModal.h"
#include "common/forms/UCad_Pai.h"
#include "platform/core/Relogio.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Dialogos.h"
#include "sales/AcoesTela.h"
#include "sales/URelComissoes.h"
#include "sales/UVenda_ComissaoQuitacao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QHeaderView>
#include <QScrollBar>
#include <QShortcut>
#include <QTableWidget>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Used both to write dates and to parse them back, so it has to agree with the 99/99/9999 input
// mask on the two date fields.
const QString FormatoData = QStringLiteral("dd/MM/yyyy");

// Pads with zeros to at least four digits: 7 gives "0007", while 12345 stays whole.
QString codigo4(int codigo)
{
    return QStringLiteral("%1").arg(codigo, 4, 10, QLatin1Char('0'));
}

// An absent amount becomes an empty text, which keeps it apart from a real zero, shown as "0,00".
QString dinheiro(const std::optional<Currency> &v)
{
    return v ? v->toBr() : QString();
}

// The "0,00" is only the starting text; mostrarVendas overwrites it at each load.
QLabel *total(QWidget *pai, const char *nome)
{
    auto *l = new QLabel(QStringLiteral("0,00"), pai);
    l->setObjectName(QString::fromLatin1(nome));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

// Builds the widgets, then the layouts, and connects the signals last, so filling the combos here
// triggers no handler. No broker or sale is read yet: that waits for the first showEvent, when the
// caller's properties are in place.
TFrm_Venda_Comissao::TFrm_Venda_Comissao(QWidget *dono, TDM &dm)
    : QDialog(dono)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("Frm_Venda_Comissao"));
    setWindowTitle(QStringLiteral("Recibos - Controle de Comissões"));
    // The window starts 80 pixels from the top and takes the remaining height, but at least 480:
    // an available height of 1040 gives 960, and one of 500 still gives 480.
    if (const QScreen *tela = screen())
        setGeometry(x(), 80, 1200, std::max(480, tela->availableGeometry().height() - 80));

    CbAgencia = new QComboBox(this);
    CbAgencia->setObjectName(QStringLiteral("CbAgencia"));
    // The positions matter: index 0 is no filter, index 1 is no agency, and the agencies read
    // below start at index 2. CarregarCorretores and aplicarModo both count on this order.
    CbAgencia->addItem(QStringLiteral("TODAS"));
    CbAgencia->addItem(QStringLiteral("SEM AGÊNCIA"), 0);
    {
        SqlQuery q(dm.SQLConnect());
        q.setSql(QStringLiteral("SELECT AC_CODIGO, AC_NOME FROM AGENCIA ORDER BY AC_NOME"));
        q.open();
        // The item data carries the numeric code, which is what the filters compare; the padded
        // text is only for display.
        for (; !q.eof(); q.next())
            CbAgencia->addItem(u' ' + codigo4(q.value(0).toInt()) + QStringLiteral(" - ") + q.value(1).toString(), q.value(0).toInt());
    }
    CbData = new QComboBox(this);
    CbData->setObjectName(QStringLiteral("CbData"));
    CbData->addItems({QStringLiteral("TODAS"), QStringLiteral("VENDAS")});
    // Index 1 turns the period filter on, so the window opens limited to the last 241 days rather
    // than to the whole history.
    CbData->setCurrentIndex(1);
    EdtDe = new QLineEdit(Relogio::Hoje().addDays(-241).toString(FormatoData), this);
    EdtDe->setObjectName(QStringLiteral("EdtDe"));
    EdtAte = new QLineEdit(Relogio::Hoje().toString(FormatoData), this);
    EdtAte->setObjectName(QStringLiteral("EdtAte"));
    for (QLineEdit *e : {EdtDe, EdtAte}) {
        // The mask demands eight digits, and Qt holds back editingFinished until they are there.
        // It does not judge the date itself: 31/02/2024 fits the mask and is caught later, in
        // carregarVendas.
        e->setInputMask(QStringLiteral("99/99/9999;_"));
        e->setMaximumWidth(100);
    }
    CbComissao = new QCheckBox(QStringLiteral("Somente com Comissão Positiva"), this);
    CbComissao->setObjectName(QStringLiteral("CbComissao"));
    CbComissao->setChecked(true);
    CbSaldo = new QCheckBox(QStringLiteral("Gerar Somente com Saldo Positivo"), this);
    CbSaldo->setObjectName(QStringLiteral("CbSaldo"));
    LbSaldo = new QLabel(QStringLiteral("Vendas com X não serão geradas pois não possuem saldo"), this);
    LbSaldo->setStyleSheet(QStringLiteral("color: red"));
    pnAgenciaUsuario = new QLabel(this);
    pnAgenciaUsuario->setObjectName(QStringLiteral("pnAgenciaUsuario"));
    pnAgenciaUsuario->setStyleSheet(QStringLiteral("background: #2e8b57; color: white; font-weight: bold; padding: 4px"));
    pnAgenciaUsuario->hide();

    auto *filtros = new QHBoxLayout;
    GbDadosCorretor = new QGroupBox(QStringLiteral("Dados do Corretor"), this);
    auto *dados = new QHBoxLayout(GbDadosCorretor);
    dados->addWidget(new QLabel(QStringLiteral("Agência"), GbDadosCorretor));
    dados->addWidget(CbAgencia);
    filtros->addWidget(GbDadosCorretor);
    filtros->addWidget(new QLabel(QStringLiteral("Período"), this));
    filtros->addWidget(CbData);
    filtros->addWidget(new QLabel(QStringLiteral("De"), this));
    filtros->addWidget(EdtDe);
    filtros->addWidget(new QLabel(QStringLiteral("Até"), this));
    filtros->addWidget(EdtAte);
    filtros->addWidget(CbComissao);
    filtros->addWidget(CbSaldo);
    filtros->addStretch();

    LbCorretor = new QLabel(QStringLiteral("Corretores"), this);
    LbCorretor->setObjectName(QStringLiteral("LbCorretor"));
    DbCorretores = GradeLeitura(this, "DbCorretores", {QStringLiteral("Código"), QStringLiteral("Corretor")});
    DbCorretores->setMaximumWidth(320);
    LbSaldoInfo = new QLabel(QStringLiteral("Saldo Total da Venda"), this);
    LbSaldoInfo->setObjectName(QStringLiteral("LbSaldoInfo"));
    DbVendas = GradeLeitura(this, "DbVendas",
                            {QStringLiteral("✓"), QStringLiteral("Venda"), QStringLiteral("Comprador"), QStringLiteral("Vendedor"),
                             QStringLiteral("Data"), QStringLiteral("Comissão Total"), QStringLiteral("Comissão Pendente"),
                             QStringLiteral("Comissão Paga"), QStringLiteral("Valor Venda")});
    // Each column at least as wide as its title, and the grid as wide as
    // its columns: the window opens showing them all.
    const int larguras[] = {28, 50, 170, 170, 80, 110, 125, 110, 110};
    // Starts from what surrounds the columns, both frame edges and the vertical scroll bar, so
    // that the minimum width computed below leaves no column cut off.
    int colunas = 2 * DbVendas->frameWidth() + DbVendas->verticalScrollBar()->sizeHint().width();
    // The loop takes one preset width per column, so a column added to DbVendas needs its entry in
    // larguras too, or the read runs past the array.
    for (int coluna = 0; coluna < DbVendas->columnCount(); ++coluna) {
        // The title wins when it needs more than the preset: a 110 preset under a title needing
        // 130 gives 130.
        DbVendas->setColumnWidth(coluna, std::max(larguras[coluna], DbVendas->horizontalHeader()->sectionSizeHint(coluna)));
        colunas += DbVendas->columnWidth(coluna);
    }
    DbVendas->setMinimumWidth(colunas);
    LbPendente = total(this, "LbPendente");
    LbTotalComissao = total(this, "LbTotalComissao");
    LbComissaoPaga = total(this, "LbComissaoPaga");

    auto *esquerda = new QVBoxLayout;
    esquerda->addWidget(LbCorretor);
    esquerda->addWidget(DbCorretores);
    auto *direita = new QVBoxLayout;
    direita->addWidget(LbSaldoInfo);
    direita->addWidget(DbVendas);
    auto *totais = new QHBoxLayout;
    totais->addStretch();
    for (const auto &[legenda, rotulo] : {std::pair{QStringLiteral("Comissão Total"), LbTotalComissao},
                                          std::pair{QStringLiteral("Comissão Pendente"), LbPendente},
                                          std::pair{QStringLiteral("Comissão Paga"), LbComissaoPaga}}) {
        totais->addWidget(new QLabel(legenda, this));
        totais->addWidget(rotulo);
        rotulo->setMinimumWidth(110);
    }
    direita->addLayout(totais);
    direita->addWidget(LbSaldo);
    auto *grades = new QHBoxLayout;
    grades->addLayout(esquerda);
    grades->addLayout(direita, 1);

    BtnSelecionado = new QPushButton(QStringLiteral("&Gerar Selecionado"), this);
    BtnSelecionado->setObjectName(QStringLiteral("BtnSelecionado"));
    BtnPendentes = new QPushButton(QStringLiteral("&Gerar Pendentes"), this);
    BtnPendentes->setObjectName(QStringLiteral("BtnPendentes"));
    btnCorretorComissoes = new QPushButton(QStringLiteral("Relatório de Comissões"), this);
    btnCorretorComissoes->setObjectName(QStringLiteral("btnCorretorComissoes"));
    btnCorretorComissoes->setToolTip(QStringLiteral("F8 - Relatório"));
    btnCorretorComissoes->setStatusTip(QStringLiteral("Relatórios do Cadastro"));
    BtnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    BtnFechar->setObjectName(QStringLiteral("BtnFechar"));
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnCorretorComissoes);
    botoes->addStretch();
    botoes->addWidget(BtnSelecionado);
    botoes->addWidget(BtnPendentes);
    botoes->addWidget(BtnFechar);

    auto *v = new QVBoxLayout(this);
    v->addWidget(pnAgenciaUsuario);
    v->addLayout(filtros);
    v->addLayout(grades, 1);
    v->addLayout(botoes);

    // As wide as its lists need, within the smallest screen.
    resize(std::min(1340, std::max(width(), sizeHint().width())), height());

    pnBuscandoRegistros = CriarPainelBusca(this, pnBuscandoRegistrosInterior);
    // Shared by the filters. The m_iniciado test keeps changes made before the first show from
    // loading lists while the mode is still unknown.
    const auto recarregar = [this] {
        if (m_iniciado)
            Protegido([this] { CarregarCorretores(); });
    };
    connect(CbAgencia, &QComboBox::currentIndexChanged, this, recarregar);
    connect(CbData, &QComboBox::currentIndexChanged, this, recarregar);
    // clicked is emitted for the user's action but not for setChecked, so showEvent can tick
    // CbSaldo without causing an extra load.
    connect(CbComissao, &QCheckBox::clicked, this, recarregar);
    connect(CbSaldo, &QCheckBox::clicked, this, recarregar);
    connect(EdtDe, &QLineEdit::editingFinished, this, recarregar);
    connect(EdtAte, &QLineEdit::editingFinished, this, recarregar);
    // Moving between columns of the same broker also changes the current cell; comparing with
    // m_corretorMostrado avoids reading the same sales again.
    connect(DbCorretores, &QTableWidget::currentCellChanged, this, [this](int linha) {
        if (m_iniciado && linha != m_corretorMostrado)
            Protegido([this] { carregarVendas(); });
    });
    // Follows the user's moves in the grid. mostrarVendas fills it with signals blocked and
    // therefore sets this same caption itself.
    connect(DbVendas, &QTableWidget::currentCellChanged, this, [this] {
        const VendaComissao *v = VendaAtual();
        LbSaldoInfo->setText(QStringLiteral("Saldo Total da Venda ") + (v ? codigo4(v->venda) : QString()));
    });
    connect(DbVendas, &QTableWidget::cellDoubleClicked, this, [this] { DbVendasDblClick(); });
    connect(BtnSelecionado, &QPushButton::clicked, this, [this] { Protegido([this] { GerarComissoes(false); }); });
    connect(BtnPendentes, &QPushButton::clicked, this, [this] { Protegido([this] { GerarComissoes(true); }); });
    connect(btnCorretorComissoes, &QPushButton::clicked, this, [this] { Protegido([this] { btnCorretorComissoesClick(); }); });
    // F8 goes through the button's own click, so key and mouse share one path.
    connect(new QShortcut(QKeySequence(Qt::Key_F8), this), &QShortcut::activated, btnCorretorComissoes, &QPushButton::click);
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);
}

TFrm_Venda_Comissao::~TFrm_Venda_Comissao() = default;

// Maps the grid row straight to the vector index, which holds as long as the grid is not sorted or
// filled in another order. Returns null when no row is current. The pointer leads into
// m_corretores and dies when CarregarCorretores replaces that list.
const CorretorComissao *TFrm_Venda_Comissao::CorretorAtual() const
{
    const int i = DbCorretores->currentRow();
    return i >= 0 && size_t(i) < m_corretores.size() ? &m_corretores[size_t(i)] : nullptr;
}

// Same row-to-index rule as CorretorAtual. The pointer is good only until carregarVendas clears or
// replaces m_vendas, so callers use it at once or copy the sale.
const VendaComissao *TFrm_Venda_Comissao::VendaAtual() const
{
    const int i = DbVendas->currentRow();
    return i >= 0 && size_t(i) < m_vendas.size() ? &m_vendas[size_t(i)] : nullptr;
}

// Keeps the waiting panel centred as the window changes size. Qt defers resize events until a
// window is shown, so the resize in the constructor, made before the panel exists, does not arrive
// here early.
void TFrm_Venda_Comissao::resizeEvent(QResizeEvent *evento)
{
    QDialog::resizeEvent(evento);
    CentralizarPainel(pnBuscandoRegistros);
}

// The loads that follow hold the event loop, so a normal scheduled paint would come only after
// they end; repaint draws the panel immediately.
void TFrm_Venda_Comissao::mostrarPainelBusca()
{
    CentralizarPainel(pnBuscandoRegistros);
    pnBuscandoRegistros->show();
    pnBuscandoRegistros->repaint();
}

// Runs its setup on the first show alone; a later show just centres the panel. "modo" and
// "agencia" must therefore be set before the window first appears, as changing them afterwards has
// no effect.
void TFrm_Venda_Comissao::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    CentralizarPainel(pnBuscandoRegistros);
    if (m_iniciado)
        return;
    aplicarModo();
    // Set after aplicarModo and before the load: from here on the filter and grid handlers
    // respond, and the restrictions they depend on are settled.
    m_iniciado = true;
    CbSaldo->setChecked(true);
    Protegido([this] { CarregarCorretores(); });
}

// Turns the caller's properties into state: mode 2 restricts the sales by agency, mode 1 ties the
// window to the user's own broker and hides the generation controls. Other modes keep the default
// restriction and see the full window.
void TFrm_Venda_Comissao::aplicarModo()
{
    m_modo = property("modo").toInt();
    if (m_modo == 2)
        m_restricao = RestricaoAgencia::DoRegistro(property("agencia").toString());
    if (m_restricao.tipo != RestricaoAgencia::Tipo::Todas) {
        QString texto = QStringLiteral("SEM AGÊNCIA");
        // The loop starts at 2 to skip the two fixed entries, and takes the agency's name from the
        // combo, which saves another query.
        if (m_restricao.tipo == RestricaoAgencia::Tipo::Agencia)
            for (int i = 2; i < CbAgencia->count(); ++i)
                if (CbAgencia->itemData(i).toInt() == m_restricao.codigo)
                    texto = CbAgencia->itemText(i);
        pnAgenciaUsuario->setText(QStringLiteral("Pgto somente das Vendas da agência ") + texto);
        pnAgenciaUsuario->show();
    }
    if (m_modo != 1)
        return;
    // An empty flag leaves m_corretorUsuario without a value, which is distinct from a broker code
    // of 0.
    if (const QString codigo = FlagUsuario("US_CORRETOR"); !codigo.isEmpty())
        m_corretorUsuario = codigo.toInt();
    // In mode 1 the list can be viewed and reported on but not paid, and with the agency group
    // hidden the combo stays on its first entry.
    for (QWidget *w : std::initializer_list<QWidget *>{BtnSelecionado, BtnPendentes, GbDadosCorretor})
        w->hide();
    QString nome;
    if (m_corretorUsuario) {
        SqlQuery q(m_dm.SQLConnect());
        q.setSql(QStringLiteral("SELECT CO_NOME FROM CORRETOR WHERE CO_CODIGO = :PCODIGO"));
        q.setParam(QStringLiteral("PCODIGO"), *m_corretorUsuario);
        q.open();
        nome = q.value(0).toString();
    }
    LbCorretor->setText(QStringLiteral("Corretor ") + (m_corretorUsuario ? QString::number(*m_corretorUsuario) : QString()) + QStringLiteral(" - ") + nome);
}

// Reads the brokers for the current filters, selects the first and loads that broker's sales. It
// is the entry point for a full refresh, used by the first show, by each filter and after a
// generation.
void TFrm_Venda_Comissao::CarregarCorretores()
{
    mostrarPainelBusca();
    // The guard hides the panel on any way out, including an exception from the queries.
    const auto fim = qScopeGuard([this] { pnBuscandoRegistros->hide(); });
    const bool periodo = CbData->currentIndex() == 1;
    // The dates count only while the period filter is on, so they are greyed out otherwise.
    EdtDe->setEnabled(periodo);
    EdtAte->setEnabled(periodo);
    LbSaldo->setVisible(CbSaldo->isChecked());
    // This choice narrows the list of brokers. It is separate from m_restricao, which
    // carregarVendas applies to the sales themselves.
    RestricaoAgencia lista;
    if (CbAgencia->currentIndex() == 1)
        lista.tipo = RestricaoAgencia::Tipo::SemAgencia;
    else if (CbAgencia->currentIndex() > 1)
        lista = {RestricaoAgencia::Tipo::Agencia, CbAgencia->currentData().toInt()};
    m_corretores = LerCorretoresComissao(m_dm.SQLConnect(), m_modo, m_corretorUsuario, lista);
    // Without the block, filling the grid and setting its current cell would fire
    // currentCellChanged and load sales midway. The direct call at the end does it exactly once,
    // and also clears the sales when no broker was found.
    const QSignalBlocker bloqueio(DbCorretores);
    DbCorretores->setRowCount(int(m_corretores.size()));
    for (size_t i = 0; i < m_corretores.size(); ++i) {
        CelulaGrade(DbCorretores, int(i), 0, codigo4(m_corretores[i].codigo));
        CelulaGrade(DbCorretores, int(i), 1, m_corretores[i].nome);
    }
    if (!m_corretores.empty())
        DbCorretores->setCurrentCell(0, 0);
    carregarVendas();
}

// Reloads m_vendas for the current broker and redraws. With no broker the list just stays empty.
void TFrm_Venda_Comissao::carregarVendas()
{
    // Recorded before anything can return early, so that the grid handler knows which row the
    // sales on screen belong to.
    m_corretorMostrado = DbCorretores->currentRow();
    m_vendas.clear();
    const CorretorComissao *corretor = CorretorAtual();
    if (corretor) {
        FiltroComissoes filtro;
        filtro.agencia = m_restricao;
        filtro.periodo = CbData->currentIndex() == 1;
        if (filtro.periodo) {
            for (QLineEdit *e : {EdtDe, EdtAte}) {
                if (!QDate::fromString(e->text(), FormatoData).isValid()) {
                    // Draws the already cleared list before the message, so the previous broker's
                    // sales do not stay on screen beside a rejected date.
                    mostrarVendas();
                    Dialogos::MessageDlg(QStringLiteral("\"%1\" não é uma data válida").arg(e->text()), Dialogos::Tipo::Erro,
                                         Dialogos::BotaoOk);
                    return;
                }
            }
            filtro.de = QDate::fromString(EdtDe->text(), FormatoData);
            filtro.ate = QDate::fromString(EdtAte->text(), FormatoData);
        }
        // The positive-only choice is applied here, after reading, and so holds for the grid, the
        // totals, the generation and the report alike, since they take m_vendas.
        m_vendas = FiltrarPositivas(LerVendasComissao(m_dm.SQLConnect(), corretor->codigo, filtro), CbComissao->isChecked());
    }
    mostrarVendas();
}

// Redraws everything that depends on m_vendas: rows, marks, totals, caption and buttons. It reads
// no data, so it can be called with an empty list to blank the screen.
void TFrm_Venda_Comissao::mostrarVendas()
{
    const bool positiva = CbComissao->isChecked();
    const QSignalBlocker bloqueio(DbVendas);
    DbVendas->setRowCount(int(m_vendas.size()));
    for (size_t i = 0; i < m_vendas.size(); ++i) {
        const VendaComissao &v = m_vendas[i];
        const FigurasComissao f = Figuras(v, positiva);
        const int r = int(i);
        // The mark has three states: blank when the figures were not calculated, otherwise a tick
        // or a cross according to f.marcada. Its colour is decided separately, with the balance
        // option taken into account.
        QTableWidgetItem *marca = CelulaGrade(DbVendas, r, 0, f.calculadas ? (f.marcada ? QStringLiteral("✓") : QStringLiteral("✗")) : QString());
        marca->setTextAlignment(Qt::AlignCenter);
        marca->setForeground(f.calculadas && MarcaVermelha(v, f, CbSaldo->isChecked()) ? QColor(Qt::red) : QColor(Qt::black));
        CelulaGrade(DbVendas, r, 1, codigo4(v.venda));
        CelulaGrade(DbVendas, r, 2, v.nomeComprador);
        CelulaGrade(DbVendas, r, 3, v.nomeVendedor);
        CelulaGrade(DbVendas, r, 4, v.data.toString(FormatoData));
        CelulaGrade(DbVendas, r, 5, dinheiro(v.devido), true);
        CelulaGrade(DbVendas, r, 6, dinheiro(f.pendente), true);
        CelulaGrade(DbVendas, r, 7, dinheiro(v.pago), true);
        CelulaGrade(DbVendas, r, 8, v.valorTotal.toBr(), true);
    }
    // The totals cover the whole filtered list of the broker, not just the selected sale, and use
    // the same positive flag as the rows.
    m_totais = SomarTotais(m_vendas, positiva);
    LbPendente->setText(m_totais.pendente.toBr());
    LbTotalComissao->setText(m_totais.total.toBr());
    LbComissaoPaga->setText(m_totais.pago.toBr());
    if (!m_vendas.empty())
        DbVendas->setCurrentCell(0, 1);
    // Signals are still blocked at this point, so the caption has to be set by hand. With no sales
    // VendaAtual gives null and the caption ends without a code.
    const VendaComissao *v = VendaAtual();
    LbSaldoInfo->setText(QStringLiteral("Saldo Total da Venda ") + (v ? codigo4(v->venda) : QString()));
    BtnSelecionado->setEnabled(!m_vendas.empty());
    BtnPendentes->setEnabled(!m_vendas.empty());
}

void TFrm_Venda_Comissao::DbVendasDblClick()
{
    const VendaComissao *v = VendaAtual();
    if (!v)
        return;
    // The pending amount is not kept with the sale; it is worked out again with the same flag the
    // grid used, so the message agrees with the row.
    const FigurasComissao f = Figuras(*v, CbComissao->isChecked());
    Dialogos::ShowMessage(QStringLiteral("VALOR PAGO: ") + dinheiro(v->pago) + QStringLiteral("\r\nVALOR A PAGAR: ") + dinheiro(v->devido)
                          + QStringLiteral("\r\nVALOR PENDENTE: ") + dinheiro(f.pendente));
}

// Builds payment rows for the current sale, or for the whole filtered list when todas is true,
// opens the payment screen on them and then reloads. Does nothing without a broker or sales.
void TFrm_Venda_Comissao::GerarComissoes(bool todas)
{
    const CorretorComissao *corretor = CorretorAtual();
    if (!corretor || m_vendas.empty())
        return;
    std::vector<VendaComissao> consideradas;
    if (todas)
        consideradas = m_vendas;
    else if (const VendaComissao *v = VendaAtual())
        consideradas.push_back(*v);
    // Remembered because the reload below goes back to the first broker.
    const int linhaCorretor = DbCorretores->currentRow();
    const QString busca = pnBuscandoRegistrosInterior->text();
    pnBuscandoRegistrosInterior->setText(QStringLiteral("GERANDO COMISSÃO..."));
    mostrarPainelBusca();
    // Restores the panel's usual text as well as hiding it, so the next load does not show the
    // generation message.
    const auto fim = qScopeGuard([this, busca] {
        pnBuscandoRegistrosInterior->setText(busca);
        pnBuscandoRegistros->hide();
    });
    // The leading :: picks the free function; without it the name would resolve to this member.
    GeracaoComissoes g = ::GerarComissoes(*corretor, consideradas, todas, CbComissao->isChecked(), CbSaldo->isChecked(), Relogio::Hoje());
    if (!g.gerou()) {
        Dialogos::MessageBox(MensagemNenhumaComissao + QStringLiteral("\r\r") + g.motivo, Dialogos::TituloAplicacao(),
                             Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
        return;
    }
    // Control stays here until the payment screen closes. The reload that follows happens whether
    // or not anything was paid, and replaces m_corretores, so corretor must not be used after it.
    ExibirQuitacao(std::move(g));
    CarregarCorretores();
    // Reselecting goes through the grid's signal and loads that broker's sales: from row 3, the
    // reload shows row 0 and this line then loads row 3. If the list became shorter than that, the
    // first broker remains.
    if (linhaCorretor >= 0 && linhaCorretor < DbCorretores->rowCount())
        DbCorretores->setCurrentCell(linhaCorretor, 0);
}

void TFrm_Venda_Comissao::ExibirQuitacao(GeracaoComissoes geracao)
{
    TFrm_Venda_ComissaoQuitacao quitacao(this, m_dm, std::move(geracao));
    quitacao.exec();
}

// Reports on the list as filtered on screen, so grid and paper agree. The period text is left
// empty when the period filter is off.
void TFrm_Venda_Comissao::btnCorretorComissoesClick()
{
    const CorretorComissao *corretor = CorretorAtual();
    if (m_vendas.empty() || !corretor) {
        Dialogos::MessageBox(MensagemSemVendasPendentes, QStringLiteral("[SEM REGISTROS]"), Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
        return;
    }
    const QString periodo = CbData->currentIndex() == 1
                                ? QStringLiteral("VENDAS - DE: ") + EdtDe->text() + QStringLiteral(" ATÉ: ") + EdtAte->text()
                                : QString();
    TFrm_relCorretorComissoesPendentes relatorio(this, m_dm, *corretor, m_vendas, CbComissao->isChecked(), periodo);
    EmitirRelatorio(relatorio);
}

void TFrm_Venda_Comissao::EmitirRelatorio(TFrm_RelPaiSimples &relatorio)
{
    relatorio.Visualizar(this);
}

void TFrm_Venda_Comissao::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(evento);
}
