/*
 * Shows the archived sales as a locked list with a record page, and restores or deletes the
 * current one. The constructor builds the page and its three detail datasets, and FormCreate then
 * locks and opens the list. Moving through the list, a change of its data and a change of page all
 * lead to mostrarVenda, which reads the details only when the record page is in front and the sale
 * is another one. The list dataset belongs to the data module and outlives the window, so the lock
 * put on it is undone in the destructor.
 */
#include "sales/UArq_Vendas.h"

#include "clients/ControlesCliente.h"
#include "common/data/UDM.h"
#include "common/forms/AbrirRegistro.h"
#include "common/forms/ControlesEdicao.h"
#include "finance/receivables/UContasSituacao.h"
#include "platform/data/SqlQuery.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"
#include "sales/ConsultaLancamentosVenda.h"
#include "properties/RegrasImoveis.h"
#include "sales/AcoesTela.h"
#include "sales/OperacoesVendas.h"
#include "sales/ValoresVendaTela.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString CodigoVenda = QStringLiteral("VE_CODIGO");

// Field and title pairs in the grid's column order. CL_NOME is the buyer and CL_NOME_1 the seller,
// so the suffix decides whose name stands under which title.
const std::pair<const char *, const char *> ColunasLista[] = {
    {"VE_CODIGO", "Código"},        {"CL_CODIGO", "Comprador"},      {"CL_NOME", "Nome Comprador"},
    {"CL_CODIGO_1", "Vendedor"},    {"CL_NOME_1", "Nome Vendedor"},  {"VE_VALORTOTAL", "Valor Total"},
    {"IM_CODIGO", " Imóvel"},       {"IM_ENDERECO", "Endereço"},     {"VE_DATA", "Data"},
    {"VE_EXCLUSAODATA", "Arquivada em"}, {"VE_EXCLUSAOMOTIVO", "Motivo"}, {"CO_NOME", "Corretor"},
};

// One bound box of the record page: the widget's object name, the list field it shows and its
// label, which is read as UTF-8.
struct CampoVenda
{
    const char *nome;
    const char *campo;
    const char *rotulo;
};

// These labels are not bound to a field: they start at 0,00 and change only when mostrarVenda
// writes the sale's totals.
QLabel *TotalArquivo(QWidget *pai, const char *nome)
{
    auto *l = new QLabel(QStringLiteral("0,00"), pai);
    l->setObjectName(QString::fromLatin1(nome));
    return l;
}

} // namespace

TFrm_Arq_Vendas::TFrm_Arq_Vendas(TDM &dm, QWidget *owner)
    : TFrm_Arq_Pai(owner, CreateDataSet(dm.CDS_ArqVendas.dst()), dm.CDS_ArqVendas, QStringLiteral("Frm_Arq_Vendas"), CodigoVenda, QString())
    , m_dm(dm)
{
    setWindowTitle(QStringLiteral("VENDAS - Arquivo Morto"));
    LblTitulo->setText(QStringLiteral("Cadastro de Vendas - Arquivo Morto"));
    lbSubTitulo->setText(QStringLiteral("Velquora"));
    DBGridLista->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The archived sale is shown, never edited: its boxes take no typing.
    DtSrc->setAutoEdit(false);
    // Has to come before the connections below: mostrarVenda uses the boxes, tabs and detail
    // datasets made here, and a signal arriving earlier would find them unset.
    montarCadastro();
    for (auto sinal : {&ds::DataSource::scrolled, &ds::DataSource::dataSetChanged})
        connect(DtSrc, sinal, this, [this] { mostrarVenda(); });
    // Needed besides the list's signals, because mostrarVenda skips the details while the list
    // page is in front; turning to the record page is what loads them.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { mostrarVenda(); });
    resize(1000, 640);
}

TFrm_Arq_Vendas::~TFrm_Arq_Vendas()
{
    // Holds a value only when FormCreate set the lock itself, so a list that was already in
    // consult-only mode is left as it was.
    if (m_listaAntes)
        m_dm.CDS_ArqVendas.setReadOnly(*m_listaAntes);
}

// Builds the whole record page once. Boxes bound to DtSrc follow the list's current row by
// themselves, while the grids have their own datasets, which stay closed until a sale is shown.
void TFrm_Arq_Vendas::montarCadastro()
{
    auto *rolagem = new QScrollArea(TSCadastro);
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    (new QVBoxLayout(TSCadastro))->addWidget(rolagem);
    auto *ficha = new QWidget(rolagem);
    auto *v = new QVBoxLayout(ficha);

    auto *arquivo = new QGroupBox(QStringLiteral("Arquivo Morto"), ficha);
    auto *la = new QHBoxLayout(arquivo);
    for (const CampoVenda &c : {CampoVenda{"EdtExclusaoData", "VE_EXCLUSAODATA", "Data"}, CampoVenda{"EdtExclusaoUsuario", "VE_EXCLUSAOUSUARIO", "Usuário"},
                                CampoVenda{"EdtExclusaoMotivo", "VE_EXCLUSAOMOTIVO", "Motivo"}}) {
        la->addWidget(new QLabel(QString::fromUtf8(c.rotulo), arquivo));
        // Only the reason gets the stretch, so the free text takes the width that the date and
        // user leave.
        la->addWidget(EditLigado(arquivo, c.nome, DtSrc, c.campo), QLatin1String(c.campo) == QLatin1String("VE_EXCLUSAOMOTIVO") ? 1 : 0);
    }
    v->addWidget(arquivo);

    auto *topo = new QWidget(ficha);
    GradeCampos cabecalho(topo);
    const CampoVenda campos[] = {{"EdtCodigo", "VE_CODIGO", "Código"},         {"EdtData", "VE_DATA", "Data da Venda"},
                                 {"EdtImovel", "VE_IMOVEL", "Imóvel"},         {"EdtEndereco", "IM_ENDERECO", "Endereço"},
                                 {"EdtComprador", "VE_COMPRADOR", "Comprador"}, {"EdtNomeComprador", "CL_NOME", "Nome Comprador"},
                                 {"EdtVendedor", "CL_NOME_1", "Vendedor"},     {"EdtCorretor", "CO_NOME", "Corretor"},
                                 {"EdtAgenciador", "CO_NOME_1", "Agenciador"}, {"EdtComissaoAgenciador", "CO_COMISSAO", "%"}};
    for (const CampoVenda &c : campos)
        cabecalho.par(QString::fromUtf8(c.rotulo), EditLigado(topo, c.nome, DtSrc, c.campo));
    CbImovelProprio = new QCheckBox(QStringLiteral("Venda de Imóvel Próprio"), topo);
    CbImovelProprio->setObjectName(QStringLiteral("CbImovelProprio"));
    // Shown, never changed here.
    CbImovelProprio->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Ignoring the mouse is not enough: with keyboard focus the space bar would still toggle the
    // box.
    CbImovelProprio->setFocusPolicy(Qt::NoFocus);
    cabecalho.linha(CbImovelProprio);
    v->addWidget(topo);

    PageControl2 = new QTabWidget(ficha);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    v->addWidget(PageControl2, 1);
    TSVenda = AdicionarAba(PageControl2, "TSVenda", QStringLiteral("Venda"));
    TSPagamento = AdicionarAba(PageControl2, "TSPagamento", QStringLiteral("Forma de Pagamento"));
    TSComissoes = AdicionarAba(PageControl2, "TSComissoes", QStringLiteral("Comissões - Cálculo"));
    TSMovimentacoes = AdicionarAba(PageControl2, "TSMovimentacoes", QStringLiteral("Comissões - Recebimentos e Pagamentos "));
    TSObservacoes = AdicionarAba(PageControl2, "TSObservacoes", QStringLiteral("Observações"));

    // The registry's amounts, each with its description.
    GradeCampos venda(TSVenda);
    for (const ValorVendaTela &c : ValoresVendaTela) {
        auto *linha = new QHBoxLayout;
        // The object name is "Edt" plus the field name, for example EdtVE_VALORTOTAL for a field
        // VE_VALORTOTAL. The temporary byte array lives until the call ends, so its pointer is
        // valid only during the call.
        QLineEdit *valor = EditLigado(TSVenda, (QByteArray("Edt") + c.valor).constData(), DtSrc, c.valor);
        valor->setFixedWidth(130);
        linha->addWidget(valor);
        linha->addWidget(EditLigado(TSVenda, (QByteArray("Edt") + c.descricao).constData(), DtSrc, c.descricao), 1);
        venda.par(QString::fromUtf8(c.rotulo), linha, true);
    }
    auto *pagamento = new QVBoxLayout(TSPagamento);
    auto *botoesParcelas = new QHBoxLayout;
    LblParcelas = new QLabel(QStringLiteral("Parcelas "), TSPagamento);
    BtnAbrir = new QPushButton(QStringLiteral("&Abrir Parcelas"), TSPagamento);
    BtnAbrir->setObjectName(QStringLiteral("BtnAbrir"));
    BtnQuitar = new QPushButton(QStringLiteral("&Quitar Parcelas"), TSPagamento);
    BtnQuitar->setObjectName(QStringLiteral("BtnQuitar"));
    LblRepasse = new QLabel(QStringLiteral("Repasse do comprador "), TSPagamento);
    for (QWidget *w : std::initializer_list<QWidget *>{LblParcelas, BtnAbrir, BtnQuitar, LblRepasse})
        botoesParcelas->addWidget(w);
    botoesParcelas->addStretch();
    pagamento->addLayout(botoesParcelas);
    auto *forma = new QPlainTextEdit(TSPagamento);
    forma->setObjectName(QStringLiteral("MemoFormaPagamento"));
    ds::FieldBinding::ligar(forma, DtSrc, QStringLiteral("VE_FORMAPGTO"));
    connect(BtnAbrir, &QPushButton::clicked, this, [this] { Protegido([this] { BtnAbrirClick(); }); });
    connect(BtnQuitar, &QPushButton::clicked, this, [this] { Protegido([this] { BtnQuitarClick(); }); });
    auto *obs = new QPlainTextEdit(TSObservacoes);
    obs->setObjectName(QStringLiteral("MemoObservacoes"));
    ds::FieldBinding::ligar(obs, DtSrc, QStringLiteral("VE_OBS"));
    (new QVBoxLayout(TSObservacoes))->addWidget(obs);

    const QSqlDatabase db = m_dm.SQLConnect();
    // The outer join keeps a participant whose broker is not found; the row then appears without a
    // name instead of vanishing from the division.
    cds_participantes = new Cadeia(this, QStringLiteral("cds_arqvendaparticipantes"), QStringLiteral("VENDAPARTICIPANTES"),
                                   QStringLiteral("select VP.*, CO.CO_NOME from VENDAPARTICIPANTES VP left outer join CORRETOR CO "
                                                  "on CO.CO_CODIGO = VP.VP_CORRETOR where VP.VP_VENDA = :PVENDA order by VP.VP_SEQUENCIA"));
    cds_lancamentos = new Cadeia(this, QStringLiteral("cds_arqvendalancamentos"), QStringLiteral("VENDALANCAMENTOS"),
                                 SqlLancamentosVenda + QStringLiteral(" where VL.VL_VENDA = :PVENDA order by VL.VL_DATA"));
    // The instalments read here, not in the second data module's list the
    // sale registry shows: both windows may be open at once.
    cds_parcelas = new Cadeia(this, QStringLiteral("cds_arqvendaparcelas"), QStringLiteral("CONTASRECEBERPARC"), QString());
    // The participants in the registry's formats.
    cds_participantes->declarar({{"VP_PERCENTUAL", ds::FieldType::Decimal, 6, "Percentual", 0, "##0.000"},
                                 {"VP_VALOR", ds::FieldType::Decimal, 6, "Valor", 0, FormatoValor}});
    // The connection must be set before the first opening, which happens later in mostrarVenda and
    // carregarParcelas. All three are locked as well, so the grids cannot change an archived
    // sale's rows.
    for (Cadeia *c : {cds_participantes, cds_lancamentos, cds_parcelas}) {
        c->dst().setDatabase(db);
        c->setReadOnly(true);
    }
    GridParcelas = GradeParcelasVenda(TSPagamento, new ds::DataSource(cds_parcelas, TSPagamento));
    // Grid and memo share the height equally. When mostrarPagamento hides the grid, the layout
    // gives its space to the memo.
    pagamento->addWidget(GridParcelas, 1);
    pagamento->addWidget(forma, 1);
    GridParticipantes = GradeColunas(TSComissoes, new ds::DataSource(cds_participantes, TSComissoes),
                                     {QStringLiteral("VP_CORRETOR"), QStringLiteral("CO_NOME"), QStringLiteral("VP_PERCENTUAL"),
                                      QStringLiteral("VP_VALOR")});
    GridParticipantes->setObjectName(QStringLiteral("GridParticipantes"));
    // The boxes get a widget of their own because a widget holds only one layout, and the tab's
    // own is the vertical one that puts the grid beneath them.
    auto *calculo = new QWidget(TSComissoes);
    GradeCampos comissoes(calculo);
    for (const CampoVenda &c : {CampoVenda{"EdtComissaoPercentual", "VE_COMISSAOPERCENTUAL", "Total Comissão (%)"},
                                CampoVenda{"EdtComissao", "VE_COMISSAO", "Valor Comissão"},
                                CampoVenda{"EdtComissaoImob", "VE_COMISSAOIMOB", "Comissão Imobiliária"},
                                CampoVenda{"EdtComissaoCorr", "VE_COMISSAOCORR", "Comissão Corretores"}})
        comissoes.par(QString::fromUtf8(c.rotulo), EditLigado(calculo, c.nome, DtSrc, c.campo));
    auto *paginaComissoes = new QVBoxLayout(TSComissoes);
    paginaComissoes->addWidget(calculo);
    paginaComissoes->addWidget(GridParticipantes, 1);
    GridLancamentos = GradeColunas(TSMovimentacoes, new ds::DataSource(cds_lancamentos, TSMovimentacoes),
                                   {QStringLiteral("VL_PREVISAO"), QStringLiteral("VL_DATA"), QStringLiteral("VL_HISTORICO"),
                                    QStringLiteral("VL_PAGADOR"), QStringLiteral("VL_FORMA"), QStringLiteral("VL_VALOR"),
                                    QStringLiteral("VL_DEBCRED"), QStringLiteral("CO_NOME")});
    GridLancamentos->setObjectName(QStringLiteral("GridLancamentos"));
    LblTotalRecebido = TotalArquivo(TSMovimentacoes, "LblTotalRecebido");
    LblTotalPago = TotalArquivo(TSMovimentacoes, "LblTotalPago");
    LblSaldo = TotalArquivo(TSMovimentacoes, "LblSaldo");
    auto *totais = new QHBoxLayout;
    for (const auto &[rotulo, valor] : {std::pair{"Total Recebido:", LblTotalRecebido}, std::pair{"Total Pago:", LblTotalPago},
                                        std::pair{"Saldo:", LblSaldo}}) {
        totais->addWidget(new QLabel(QString::fromUtf8(rotulo), TSMovimentacoes));
        totais->addWidget(valor);
        totais->addSpacing(16);
    }
    totais->addStretch();
    auto *lm = new QVBoxLayout(TSMovimentacoes);
    lm->addWidget(GridLancamentos, 1);
    lm->addLayout(totais);
    // Done last, once the page's layout is filled: a scroll area does not show a widget properly
    // when its layout is added after this call.
    rolagem->setWidget(ficha);
}

// Runs the base set-up first, then locks, opens and positions the list, gives the grid its columns
// and shows the current sale.
void TFrm_Arq_Vendas::FormCreate()
{
    TFrm_Arq_Pai::FormCreate();
    ds::ClientDataSet &d = controle().dados();
    // The list stays read-only while the window lives (the consult-only
    // mode already locks it); restore and deletion run their own statements.
    if (!controle().somenteLeitura()) {
        // The former state is kept before the lock is set; taken afterwards, it would read as
        // locked and the destructor would leave the shared list that way.
        m_listaAntes = d.readOnly();
        d.setReadOnly(true);
    }
    // The dataset is shared, so it may already be open; its rows are then used as they stand.
    if (!d.isActive())
        d.open();
    d.last();
    QList<ds::DataSetModel::Coluna> colunas;
    for (const auto &[campo, titulo] : ColunasLista)
        colunas.append({QString::fromLatin1(campo), QString::fromUtf8(titulo)});
    DBGridLista->modelo()->definirColunas(colunas);
    // Called directly so that the page is right even if no signal came, as may happen when the
    // list was already open on its last row.
    mostrarVenda();
}

// The record's own participants, ledger rows and instalments, read again
// for each sale shown.
void TFrm_Arq_Vendas::mostrarVenda()
{
    // The commission percentages as the registry shows them (the list's
    // fields come with each reading).
    for (const char *nome : {"VE_COMISSAOPERCENTUAL", "VE_COMISSAOIMOBPERCENTUAL", "VE_COMISSAOCORRPERCENTUAL", "VE_COMISSAOEQUIPEPERCENTUAL"})
        if (ds::Field *f = controle().dados().findField(QString::fromLatin1(nome)); f && f->displayFormat().isEmpty())
            f->setDisplayFormat(QString::fromLatin1(FormatoValor));
    // Comes before the early returns below, so that the own-property box, the instalment controls
    // and the tab's caption follow the row whichever page is in front.
    mostrarPagamento();
    // Scrolling through the list therefore costs no detail queries; they wait until the record
    // page is opened.
    if (PageControl1->currentWidget() != TSCadastro)
        return;
    const QVariant venda = chaveAtual();
    // Several signals can arrive for one sale. Going from sale 12 to 15 reads the details once,
    // and a further signal for 15 stops here. The ledger's state is tested too, because an equal
    // key proves nothing while the rows are not loaded.
    if (m_linhasDe == venda && cds_lancamentos->isActive())
        return;
    m_linhasDe = venda;
    carregarParcelas();
    // Closed first so that the new key takes effect on opening. Without a current sale both stay
    // closed, and the rows of the sale shown before do not linger in the grids.
    for (Cadeia *c : {cds_participantes, cds_lancamentos}) {
        c->close();
        if (venda.isNull())
            continue;
        c->setParam(QStringLiteral("PVENDA"), venda);
        c->open();
    }
    // A filter left at its defaults; the totals are worked out through the connection for this
    // sale's code, not added up from the grid's rows. A null key becomes 0 here.
    FiltroLancamentos todos;
    const TotaisMovimentacoes t = CalcularTotaisMovimentacoes(m_dm.SQLConnect(), venda.toInt(), todos);
    LblTotalRecebido->setText(t.recebido.toBr());
    LblTotalPago->setText(t.pago.toBr());
    LblSaldo->setText(t.saldo.toBr());
}

// Offers one search per text: a text that reads as a code is looked up by code alone, while other
// text is sought in both names and the address.
QList<PesquisaRapida> TFrm_Arq_Vendas::Pesquisas(const QString &texto) const
{
    if (const auto numero = CodigoDeChave(texto))
        return {{QStringLiteral("VE.VE_CODIGO = :") + ParametroPesquisa, {{ParametroPesquisa, *numero}},
                 QStringLiteral("Código igual a ") + texto}};
    // The same text is bound three times under separate names, one for each place in the
    // condition. A match in any of the three is enough.
    return {{QStringLiteral("((CL.CL_NOME containing :P1) or (CL2.CL_NOME containing :P2) or (IM.IM_ENDERECO containing :P3))"),
             {{QStringLiteral("P1"), texto}, {QStringLiteral("P2"), texto}, {QStringLiteral("P3"), texto}},
             QStringLiteral("Proprietário, Comprador ou Endereço Contém ") + texto}};
}

// The result tells the caller whether the sale was restored; on false the user has already been
// told why.
bool TFrm_Arq_Vendas::Restaurar()
{
    // Read before the restore, while the list still stands on this sale; the code is needed again
    // afterwards for the property's status.
    const int imovel = controle().dados().field(QStringLiteral("VE_IMOVEL")).asInteger();
    if (!RestaurarVenda(m_dm.SQLConnect(), chaveAtual().toInt(), imovel)) {
        Dialogos::MessageDlg(MensagemRestauroImovelIndisponivel, Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
        return false;
    }
    // The status callback is optional, so it is tested before the call. It runs only after a
    // successful restore, since a refused one returns above.
    if (m_dm.AtualizarStatusImovel)
        m_dm.AtualizarStatusImovel(imovel);
    return true;
}

QString TFrm_Arq_Vendas::MensagemRestaurado() const
{
    return QStringLiteral("Venda restaurada com sucesso.");
}

bool TFrm_Arq_Vendas::ExcluirDefinitivamente()
{
    // The result is the name of the table that still refers to the sale, and an empty name means
    // that the deletion went through. The test therefore reads the other way round from a success
    // flag.
    const QString tabela = ExcluirVendaArquivada(m_dm.SQLConnect(), chaveAtual().toInt());
    if (tabela.isEmpty()) {
        Dialogos::MessageDlg(QStringLiteral("Venda excluida com sucesso."), Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
        return true;
    }
    Dialogos::ShowMessage(QStringLiteral("Operação não permitida, registro vinculado em outra tabela.\r\rTabela \"") + tabela + QStringLiteral("\""));
    return false;
}

// Adapts the payment tab to the sale: the instalment controls are visible only for the agency's
// own property, and the caption is chosen from the same flag.
void TFrm_Arq_Vendas::mostrarPagamento()
{
    const ds::ClientDataSet &d = controle().dados();
    // A closed or empty list has no row to read, so the flag stays empty, the box is cleared and
    // the instalment controls are hidden.
    const QString proprio = d.isActive() && !d.isEmpty() ? d.field(QStringLiteral("VE_IMOVELPROPRIO")).asString() : QString();
    // Trimmed because a fixed-width column may come padded: "S " counts as "S", and a null or
    // other value as no.
    const bool parcelas = proprio.trimmed() == u"S";
    CbImovelProprio->setChecked(parcelas);
    for (QWidget *w : std::initializer_list<QWidget *>{LblParcelas, GridParcelas, BtnAbrir, BtnQuitar, LblRepasse})
        w->setVisible(parcelas);
    // The tab is found by its widget and not by a fixed number, so reordering the tabs does not
    // rename the wrong one.
    PageControl2->setTabText(PageControl2->indexOf(TSPagamento), LegendaFormaPagamento(proprio));
}

// A sale whose receivable is gone loses the link to it (stored at once).
void TFrm_Arq_Vendas::carregarParcelas()
{
    // Stays false without a current sale or when the reading fails, and both buttons are then
    // disabled at the end.
    bool comParcelas = false;
    ds::ClientDataSet &vendas = m_dm.CDS_ArqVendas;
    const bool travada = vendas.readOnly();
    // Clearing a dead link writes to the sale's row, which the window's lock would refuse, so the
    // lock is lifted for the length of this method only.
    vendas.setReadOnly(false);
    // Puts back the state found on entry, not simply "locked", and does so on every way out,
    // including an exception.
    const auto volta = qScopeGuard([&vendas, travada] { vendas.setReadOnly(travada); });
    try {
        // The null test comes first, so the reading is not tried without a sale. The lambda hands
        // over the data module's way of storing changes, which is how the cleared link reaches the
        // database.
        comParcelas = !chaveAtual().isNull()
                      && LerParcelasVenda(m_dm.CDS_ArqVendas, *cds_parcelas, [this](Cadeia &c) { m_dm.AplicarAlteracoes(c); });
    } catch (...) {
        // A failed reading ends here: the instalments are closed, the buttons go off, and
        // mostrarVenda carries on with the participants, ledger and totals.
        cds_parcelas->close();
    }
    BtnAbrir->setEnabled(comParcelas);
    BtnQuitar->setEnabled(comParcelas);
}

// Opens the receivable that belongs to the sale, then reads the instalments again, since they may
// have changed in that window.
void TFrm_Arq_Vendas::BtnAbrirClick()
{
    if (chaveAtual().isNull())
        return;
    SqlQuery q(m_dm.SQLConnect());
    // If a sale has several receivables, the one with the lowest CR_CONTA is taken, so repeated
    // clicks open the same account.
    q.setSql(QStringLiteral("select first 1 CR_CONTA from CONTASRECEBER where CR_VENDA = :PVENDA order by CR_CONTA"));
    q.setParam(QStringLiteral("PVENDA"), chaveAtual());
    q.open();
    // Copied out before the query is closed, so no cursor of this method stays open while the
    // account's window is up. Without a row the account is passed on empty.
    const QString conta = q.eof() ? QString() : q.value(0).toString();
    q.close();
    AbrirRegistroModal(this, QStringLiteral("TFrm_Cad_ContasReceber"), conta);
    carregarParcelas();
}

void TFrm_Arq_Vendas::BtnQuitarClick()
{
    const ds::ClientDataSet &d = controle().dados();
    if (!d.isActive() || d.isEmpty())
        return;
    // Settling goes by the buyer's code and not by the sale or its account, so it is VE_COMPRADOR
    // that must be right in the row.
    AbrirSituacaoConta(LadoConta::Receber, d.field(QStringLiteral("VE_COMPRADOR")).asString());
    carregarParcelas();
}

// A search that finds exactly one sale opens it.
void TFrm_Arq_Vendas::BtnExecutaPesquisaClick()
{
    // The base runs the search first; the count below is then that of the rows found.
    TFrm_Arq_Pai::BtnExecutaPesquisaClick();
    // A blank search says nothing about a single sale, so the user stays on the page in front.
    if (EdtPesquisa->text().trimmed().isEmpty())
        return;
    const ds::ClientDataSet &d = controle().dados();
    // One row leads to the record page; none, or two and more, lead to the list. The change of
    // page emits currentChanged, and that loads the sale's details.
    PageControl1->setCurrentWidget(d.isActive() && d.recordCount() == 1 ? TSCadastro : TSConsulta);
}
