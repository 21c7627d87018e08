// The sale registry's movements tab: the sale's ledger rows with their
// filters and totals, and the doors to the ledger screen and the movement
// report.
#include "common/data/Cadeia.h"
#include "common/data/UDM.h"
#include "common/library/DireitosUsuario.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"
#include "sales/AcoesTela.h"
#include "sales/UCad_Vendas.h"
#include "sales/UFiltroVendaMovimentacao.h"
#include "sales/UIncluiVendaLancamentos.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QLabel *TotalMovimentos(QWidget *pai, const char *nome)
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

// The page is built without a parent, so the caller owns it until it goes into a tab widget.
// PageControl2 must exist before this runs, because its signal is connected here; TabSheet3 and
// the waiting panel are read only when that signal fires, so they may be assigned later.
QWidget *TFrm_Cad_Vendas::montarMovimentacoes()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("TabSheet3"));
    auto *valores = new QGridLayout;
    const std::pair<const char *, const char *> caixas[] = {{"Valor Venda", "VE_VALORTOTAL"},
                                                            {"Comissão Imobiliária", "VE_COMISSAOIMOB"},
                                                            {"Comissão Corretores", "VE_COMISSAOCORR"},
                                                            {"Valor Total Comissão", "VE_COMISSAO"}};
    // Each pair takes one column, caption in row 0 and field in row 1, and c moves on only once
    // the field is placed. Four pairs fill columns 0 to 3, the two buttons take 4 and 5, and
    // column 6 gets the stretch that keeps them to the left.
    int c = 0;
    for (const auto &[rotulo, campo] : caixas) {
        auto *e = new QLineEdit(pagina);
        e->setObjectName(QStringLiteral("EdtMov_") + QString::fromLatin1(campo));
        e->setFixedWidth(130);
        ds::FieldBinding::ligar(e, DtSrc, QString::fromLatin1(campo));
        valores->addWidget(new QLabel(QString::fromUtf8(rotulo), pagina), 0, c);
        valores->addWidget(e, 1, c++);
        // The agency share and the total commission go to editarComissao, with a value saying
        // which of the two was changed. The broker share is read-only here, and the sale value
        // relies on its field binding alone.
        if (QLatin1String(campo) == QLatin1String("VE_COMISSAOIMOB"))
            AoSairDigitada(e, [this] { editarComissao(EdicaoComissao::ValorImobiliaria); });
        else if (QLatin1String(campo) == QLatin1String("VE_COMISSAO"))
            AoSairDigitada(e, [this] { editarComissao(EdicaoComissao::ValorComissao); });
        else if (QLatin1String(campo) == QLatin1String("VE_COMISSAOCORR"))
            e->setReadOnly(true);
    }
    BtnDetalhamento = new QPushButton(QStringLiteral("Re&ceber/Pagar"), pagina);
    BtnDetalhamento->setObjectName(QStringLiteral("BtnDetalhamento"));
    SbRelatorio = new QPushButton(QStringLiteral("&Movimentação"), pagina);
    SbRelatorio->setObjectName(QStringLiteral("SbRelatorio"));
    SbRelatorio->setEnabled(false);
    valores->addWidget(BtnDetalhamento, 1, c++);
    valores->addWidget(SbRelatorio, 1, c++);
    valores->setColumnStretch(c, 1);

    auto *caixa = new QGroupBox(QStringLiteral("MOVIMENTAÇÕES"), pagina);
    auto *filtro = new QGroupBox(QStringLiteral("Filtrar Movimentações Referentes a"), caixa);
    rgFiltrarMovimentacoes = new QButtonGroup(filtro);
    auto *lf = new QHBoxLayout(filtro);
    const QString tipos[] = {QStringLiteral("Todos"), QStringLiteral("Comissões"), QStringLiteral("Outras Movimentações")};
    // The ids 0, 1 and 2 are cast straight to TipoLancamentos in filtroMovimentacoes(), so the
    // order of these captions must follow that enum.
    for (int i = 0; i < 3; ++i) {
        auto *r = new QRadioButton(tipos[i], filtro);
        rgFiltrarMovimentacoes->addButton(r, i);
        lf->addWidget(r);
    }
    rgFiltrarMovimentacoes->button(0)->setChecked(true);
    cbListarPrevisoes = new QCheckBox(QStringLiteral("Listar Previsões"), caixa);
    cbListarRecebPgto = new QCheckBox(QStringLiteral("Listar Recebidos/Pagos"), caixa);
    for (QCheckBox *b : {cbListarPrevisoes, cbListarRecebPgto})
        b->setChecked(true);
    DBGrid1 = new ds::DbGrid(caixa);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setDataSource(&dsVendaLancamentos);
    // Only an exact "D" paints the row red; a credit, an empty value or other text comes out blue.
    DBGrid1->onDrawRow = [](ds::DataSet &d, int, ds::DbGrid::EstiloLinha &estilo) {
        estilo.texto = TextoDoCampo(d, "VL_DEBCRED") == QStringLiteral("D") ? QColor(Qt::red) : QColor(Qt::blue);
    };
    auto *lc = new QGridLayout(caixa);
    lc->addWidget(filtro, 0, 0);
    lc->addWidget(cbListarPrevisoes, 0, 1);
    lc->addWidget(cbListarRecebPgto, 0, 2);
    lc->addWidget(DBGrid1, 1, 0, 1, 4);
    lc->setColumnStretch(3, 1);

    LblTotalRecebido = TotalMovimentos(pagina, "LblTotalRecebido");
    LblTotalPago = TotalMovimentos(pagina, "LblTotalPago");
    LblSaldo = TotalMovimentos(pagina, "LblSaldo");
    LblPrevistoReceber = TotalMovimentos(pagina, "LblPrevistoReceber");
    LblPrevistoPagar = TotalMovimentos(pagina, "LblPrevistoPagar");
    auto *totais = new QHBoxLayout;
    const std::pair<const char *, QLabel *> rotulos[] = {{"Total Recebido:", LblTotalRecebido}, {"Total Pago:", LblTotalPago},
                                                        {"Saldo:", LblSaldo}, {"Previsto a Receber:", LblPrevistoReceber},
                                                        {"Previsto a Pagar:", LblPrevistoPagar}};
    for (const auto &[rotulo, valor] : rotulos) {
        totais->addWidget(new QLabel(QString::fromUtf8(rotulo), pagina));
        totais->addWidget(valor);
        totais->addSpacing(12);
    }
    totais->addStretch();

    auto *l = new QVBoxLayout(pagina);
    l->addLayout(valores);
    l->addWidget(caixa, 1);
    l->addLayout(totais);

    // The signals tied to it, idClicked and clicked, report user clicks and not setChecked(), so
    // the defaults set above run no query while the page is being built.
    const auto listar = [this] { Protegido([this] { ListarMovimentacoes(); }); };
    connect(rgFiltrarMovimentacoes, &QButtonGroup::idClicked, this, listar);
    connect(cbListarPrevisoes, &QCheckBox::clicked, this, listar);
    connect(cbListarRecebPgto, &QCheckBox::clicked, this, listar);
    connect(BtnDetalhamento, &QPushButton::clicked, this, [this] { Protegido([this] { BtnDetalhamentoClick(); }); });
    connect(SbRelatorio, &QPushButton::clicked, this, [this] { Protegido([this] { SbRelatorioClick(); }); });
    // The button follows the rows now loaded, so a filter that leaves the list empty turns the
    // report off too. isActive() is tested before isEmpty(), so a closed dataset isn't asked for
    // rows.
    connect(&dsVendaLancamentos, &ds::DataSource::dataSetChanged, this, [this] {
        SbRelatorio->setEnabled(vendaAtual() > 0 && m_dm.cds_vendalancamentos.isActive() && !m_dm.cds_vendalancamentos.isEmpty());
    });
    connect(PageControl2, &QTabWidget::currentChanged, this, [this] {
        if (PageControl2->currentWidget() != TabSheet3)
            return;
        // This guard needs a name: a temporary would be destroyed at the end of its own statement,
        // before the query starts. It lives until the handler returns.
        const PainelEspera buscando(pnBuscandoRegistros, pnBuscandoRegistrosInterior);
        Protegido([this] { ListarMovimentacoes(); });
    });
    return pagina;
}

// True for a user who is a broker but not an agency manager: flags "S" and "N" deny, "S" and "S"
// allow. Both click handlers test it and return without a message.
bool TFrm_Cad_Vendas::movimentacoesNegadas() const
{
    return FlagUsuario("US_USUARIOECORRETOR") == u"S" && FlagUsuario("US_GERENTE_AGENCIA") != u"S";
}

// Feeds both the row query and the totals query, so the figures and the grid follow the same
// choices. The group is exclusive and starts with a button checked, so checkedId() doesn't give
// its -1 for no choice.
FiltroLancamentos TFrm_Cad_Vendas::filtroMovimentacoes() const
{
    FiltroLancamentos f;
    f.tipo = static_cast<TipoLancamentos>(rgFiltrarMovimentacoes->checkedId());
    f.previsoes = cbListarPrevisoes->isChecked();
    f.realizados = cbListarRecebPgto->isChecked();
    f.semTipoEmAmbos = true;
    return f;
}

void TFrm_Cad_Vendas::ListarMovimentacoes()
{
    for (QLabel *l : {LblTotalRecebido, LblTotalPago, LblSaldo})
        l->setText(QStringLiteral("0,00"));
    Cadeia &vl = m_dm.cds_vendalancamentos;
    // A ledger row under edit blocks the reload, since the steps below close the dataset and
    // replace its SQL.
    if (EmEdicao(vl))
        return;
    vl.close();
    // A sale still being inserted is looked up as 0, a value the click handlers treat as no sale,
    // so it doesn't list the rows of another sale.
    const ConsultaSql c = ConsultaLancamentos(inserindo() ? 0 : vendaAtual(), filtroMovimentacoes());
    vl.dst().setSql(c.sql);
    for (auto p = c.parametros.cbegin(); p != c.parametros.cend(); ++p)
        vl.setParam(p.key(), p.value());
    vl.open();
    DBGrid1->modelo()->definirColunas({{QStringLiteral("VL_PREVISAO"), QStringLiteral("Previsão")},
                                      {QStringLiteral("VL_DATA"), QStringLiteral("Data")},
                                      {QStringLiteral("VL_HISTORICO"), QStringLiteral("Histórico")},
                                      {QStringLiteral("VL_PAGADOR"), QStringLiteral("Pagador")},
                                      {QStringLiteral("VL_FORMA"), QStringLiteral("Forma")},
                                      {QStringLiteral("VL_VALOR"), QStringLiteral("Valor")},
                                      {QStringLiteral("VL_DEBCRED"), QStringLiteral("D/C")},
                                      {QStringLiteral("CO_NOME"), QStringLiteral("Corretor")}});
    CalcularTotaisMovimentacoes();
}

void TFrm_Cad_Vendas::CalcularTotaisMovimentacoes()
{
    // The leading :: picks the free function; without it the name would resolve to this member,
    // which takes no arguments. The totals are worked out through the database connection and not
    // by adding up the grid's rows.
    const TotaisMovimentacoes t = ::CalcularTotaisMovimentacoes(m_dm.SQLConnect(), inserindo() ? 0 : vendaAtual(), filtroMovimentacoes());
    const std::pair<QLabel *, Currency> figuras[] = {{LblTotalRecebido, t.recebido},
                                                     {LblTotalPago, t.pago},
                                                     {LblSaldo, t.saldo},
                                                     {LblPrevistoReceber, t.previstoReceber},
                                                     {LblPrevistoPagar, t.previstoPagar}};
    for (const auto &[rotulo, valor] : figuras)
        rotulo->setText(valor.toBr());
}

// Missing rights end the click silently, the other refusals with a message. An open edit is tested
// before the selection, so a sale being edited gets the advice to save it first.
void TFrm_Cad_Vendas::BtnDetalhamentoClick()
{
    if (movimentacoesNegadas())
        return;
    if (editando()) {
        Dialogos::ShowMessage(QStringLiteral("Por favor, grave o registro da venda antes de incluir lançamentos!"));
        return;
    }
    if (!vendas().isActive() || vendas().isEmpty() || vendaAtual() <= 0) {
        Dialogos::ShowMessage(QStringLiteral("Selecione ou salve uma venda antes de incluir lançamentos!"));
        return;
    }
    AbrirParticipantes();
    {
        // The inner block destroys the screen before the list is queried again.
        TFrm_IncluiVendaLancamentos tela(this, m_dm, vendaAtual());
        tela.exec();
    }
    ListarMovimentacoes();
}

void TFrm_Cad_Vendas::SbRelatorioClick()
{
    // The button's enabled state depends on the sale and its rows, not on the user's rights, so
    // the rights are tested here.
    if (movimentacoesNegadas() || vendaAtual() <= 0)
        return;
    AbrirParticipantes();
    {
        TFrm_FiltroVendaMovimentacao filtro(this, m_dm, vendaAtual());
        filtro.exec();
    }
    // The dialog's done() leaves the ledger open on the whole sale, so this reload puts the tab's
    // filters back and refreshes the totals.
    ListarMovimentacoes();
}
