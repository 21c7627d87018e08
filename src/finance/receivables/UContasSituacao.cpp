/*
 * Lists one customer's or supplier's instalments and settles them whole, in part or in a batch.
 * The code, the chosen view and the agency become a condition that is appended to the list's base
 * SQL; loading it refreshes the totals, and a change of row refills the account panel and the
 * settlement tabs. The edit handlers keep the typed amounts consistent, the buttons gather them
 * into a request for QuitacaoParcelas, and the list is then loaded again. The list belongs to the
 * data module, so its original SQL has to be put back when the window goes.
 */
#include "finance/receivables/UContasSituacao.h"

#include "common/data/Cadeia.h"
#include "common/data/UDM.h"
#include "common/data/UDMSearch.h"
#include "common/forms/ConsultaCodigo.h"
#include "common/forms/FuncoesDataSet.h"
#include "common/forms/LancamentoFinanceiro.h"
#include "common/forms/UCad_Pai.h"
#include "common/forms/UCon_Pai.h"
#include "common/library/DireitosUsuario.h"
#include "common/library/ExecucaoAcoes.h"
#include "entries/AcoesLancamento.h"
#include "finance/receivables/ReciboParcelas.h"
#include "finance/receivables/UCad_Contas.h"
#include "finance/receivables/URelContasReceberFicha.h"
#include "platform/data/SqlQuery.h"
#include "platform/core/Relogio.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/TratamentoErro.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using AcoesLancamento::Aviso;
using AcoesLancamento::Nomeado;
using AcoesLancamento::Pergunta;

namespace {

// The date fields are both written and parsed with this one format, and their input mask has the
// same shape, so a change here must be made in the mask too.
const QString FormatoData = QStringLiteral("dd/MM/yyyy");
const QString FormatoValorTela = QStringLiteral("###,###,##0.00");

// Text that parseBr cannot read counts as zero, so a half-typed amount does not stop the handlers
// that recalculate on each keystroke. As surcharge or discount that zero means no adjustment; as
// the amount to settle it is turned away by the settlement buttons.
Currency valorDe(const QLineEdit *e)
{
    return Currency::parseBr(e->text().trimmed()).value_or(Currency());
}

QLineEdit *edtValor(QWidget *pai, const char *nome, bool somenteLeitura = false)
{
    auto *e = Nomeado(new QLineEdit(QStringLiteral("0,00"), pai), nome);
    e->setAlignment(Qt::AlignRight);
    e->setFixedWidth(110);
    e->setReadOnly(somenteLeitura);
    return e;
}

QLineEdit *edtData(QWidget *pai, const char *nome)
{
    auto *e = Nomeado(new QLineEdit(pai), nome);
    // With a mask the text keeps its slashes even when the digits are gone, so an emptied field is
    // not an empty string. Whether a date was given is therefore decided by parsing it, not by
    // testing for blank.
    e->setInputMask(QStringLiteral("99/99/9999;_"));
    e->setFixedWidth(110);
    e->setText(Relogio::Hoje().toString(FormatoData));
    return e;
}

} // namespace

// Prepares the list, builds the widgets and only then listens to the list. LinhaAtual writes to
// labels that montar creates, so the connections must not come before it.
TFrm_ContasSituacao::TFrm_ContasSituacao(QWidget *dono, TDM &dm, LadoConta::Tipo tipo)
    : QWidget(dono)
    , m_dm(dm)
    , m_lado(LadoConta::De(tipo))
{
    setObjectName(m_lado.receber() ? QStringLiteral("Frm_ContasSituacaoCliente") : QStringLiteral("Frm_ContasSituacaoFornecedor"));
    setWindowTitle(m_lado.receber() ? QStringLiteral("QUITAÇÃO DE CONTAS - Situação do Cliente")
                                    : QStringLiteral("QUITAÇÃO DE CONTAS - Situação do Fornecedor"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Taken before a condition is ever appended by this window: Recarregar builds each query from
    // this text, and the destructor and closeEvent restore it.
    m_sqlBase = lista().dst().sql();
    m_ordem = m_lado.campoParcela("VENCIMENTO");
    // Both settlement buttons pass this function to the service. When no chooser is registered the
    // request is answered with SemMovimento(), so settling does not depend on a dialog being
    // available.
    Lancar = [this](const PedidoLancamento &p) {
        return LancamentoFinanceiro::EscolhaRegistrada() ? LancamentoFinanceiro::Escolher(this, p) : EscolhaLancamento::SemMovimento();
    };
    DtSrc.setDataSet(&lista());
    montar();
    connect(&DtSrc, &ds::DataSource::scrolled, this, &TFrm_ContasSituacao::LinhaAtual);
    // A null field stands for a change wider than one column, and the panel is refilled just for
    // that; a change in a single field leaves the typed amounts alone.
    connect(&DtSrc, &ds::DataSource::dataChanged, this, [this](ds::Field *campo) {
        if (!campo)
            LinhaAtual();
    });
    // Sets the starting state: while the list is closed, the labels are blank, the settlement
    // panel is hidden and the row buttons are disabled.
    LinhaAtual();
    resize(1000, 720);
}

TFrm_ContasSituacao::~TFrm_ContasSituacao()
{
    // A line edit that loses the focus while the window is torn down emits editingFinished. The
    // flag and the disconnects keep EdtCodClienteExit from running a query or showing a message at
    // that point.
    m_saindo = true;
    for (QLineEdit *e : {EdtCodCliente, EdtObservacao})
        e->disconnect(this);
    // The same two steps as in closeEvent, repeated for a window that is destroyed with its owner
    // without having been closed.
    lista().close();
    lista().dst().setSql(m_sqlBase);
}

// The dataset belongs to the data module, which is why a const method can hand out a changeable
// one. Whatever is done to its SQL, order or position is seen by its other users as well.
Cadeia &TFrm_ContasSituacao::lista() const
{
    return m_lado.receber() ? m_dm.cds_contasconsulta : m_dm.cds_ContasPagConsulta;
}

// Builds the window from top to bottom and makes most connections at the end, when the widgets
// they name exist. Widgets that only receivables have are created under `receber`, and later code
// tests their pointers before using them.
void TFrm_ContasSituacao::montar()
{
    const bool receber = m_lado.receber();
    auto *geral = new QVBoxLayout(this);
    auto *titulo = new QLabel(receber ? QStringLiteral("Situação do Cliente (Quitação)") : QStringLiteral("Situação do Fornecedor (Quitação)"), this);
    QFont grande = titulo->font();
    grande.setPointSize(grande.pointSize() + 6);
    grande.setBold(true);
    titulo->setFont(grande);
    auto *cabecalho = new QHBoxLayout;
    cabecalho->addWidget(titulo);
    cabecalho->addStretch();
    cabecalho->addWidget(new QLabel(QStringLiteral("Velq"), this));
    geral->addLayout(cabecalho);

    // Who and which view.
    auto *topo = new QHBoxLayout;
    EdtCodCliente = Nomeado(new QLineEdit(this), "EdtCodCliente");
    EdtCodCliente->setFixedWidth(70);
    EdtCliente = Nomeado(new QLineEdit(this), "EdtCliente");
    BtnCliente = Nomeado(new QPushButton(QStringLiteral("..."), this), "BtnCliente");
    BtnCliente->setFixedWidth(30);
    // Without focus of its own, a click on the button leaves the cursor in the code field, so
    // opening the look-up does not set off the code's exit step first.
    BtnCliente->setFocusPolicy(Qt::NoFocus);
    topo->addWidget(new QLabel(receber ? QStringLiteral("Cliente") : QStringLiteral("Fornecedor"), this));
    topo->addWidget(EdtCodCliente);
    topo->addWidget(EdtCliente, 1);
    topo->addWidget(BtnCliente);
    RGMostrar = Nomeado(new QGroupBox(QStringLiteral("Mostrar Contas"), this), "RGMostrar");
    GrupoMostrar = new QButtonGroup(RGMostrar);
    auto *opcoes = new QHBoxLayout(RGMostrar);
    int i = 0;
    // A button's id is its position in VisoesSituacao. BtnGerarClick uses the checked id as an
    // index into the same list, so both must go through it in the same order; checking button 0
    // below guarantees a valid id from the start.
    for (VisaoSituacao v : VisoesSituacao(m_lado)) {
        auto *r = new QRadioButton(TextoVisao(v), RGMostrar);
        GrupoMostrar->addButton(r, i++);
        opcoes->addWidget(r);
    }
    GrupoMostrar->button(0)->setChecked(true);
    topo->addWidget(RGMostrar);
    BtnGerar = Nomeado(new QPushButton(QStringLiteral("&Ver"), this), "BtnGerar");
    topo->addWidget(BtnGerar);
    geral->addLayout(topo);

    auto *barra = new QHBoxLayout;
    pnAgencia = Nomeado(new QWidget(this), "pnAgencia");
    auto *agencia = new QHBoxLayout(pnAgencia);
    agencia->setContentsMargins(0, 0, 0, 0);
    agencia->addWidget(new QLabel(QStringLiteral(" Agência"), pnAgencia));
    cbAgenciaNome = Nomeado(new QComboBox(pnAgencia), "cbAgenciaNome");
    cbAgenciaNome->setMinimumWidth(260);
    agencia->addWidget(cbAgenciaNome);
    cbGerente = Nomeado(new QCheckBox(QStringLiteral("Permissões Gerenciais"), pnAgencia), "cbGerente");
    const bool gerente = DireitosUsuario::Flag(QStringLiteral("US_GERENTE_AGENCIA")).trimmed() == u"S";
    cbGerente->setChecked(gerente);
    cbGerente->setVisible(gerente);
    cbGerente->setStyleSheet(QStringLiteral("color: red;"));
    agencia->addWidget(cbGerente);
    // The panel is disabled as a whole, so the combo shows an agency but cannot be changed by
    // hand; the selection is the one made by the code below.
    pnAgencia->setEnabled(false);
    PreencherAgencias(cbAgenciaNome);
    const QString daUsuario = DireitosUsuario::Flag(QStringLiteral("US_AGENCIA")).trimmed();
    cbAgenciaNome->setCurrentIndex(0);
    // The search starts at 2 because the first two entries do not stand for a single agency;
    // agencia() draws the line at the same index. A user's code that matches no entry leaves entry
    // 0 selected.
    for (int k = 2; !daUsuario.isEmpty() && k < cbAgenciaNome->count(); ++k)
        if (CodigoAgencia(cbAgenciaNome->itemText(k)) == daUsuario) {
            cbAgenciaNome->setCurrentIndex(k);
            break;
        }
    barra->addWidget(pnAgencia);
    barra->addStretch();
    BtnManutencao = Nomeado(new QPushButton(QStringLiteral("&Manutenção"), this), "BtnManutencao");
    barra->addWidget(BtnManutencao);
    if (receber) {
        BtnFicha = Nomeado(new QPushButton(QStringLiteral("&Ficha"), this), "BtnFicha");
        barra->addWidget(BtnFicha);
        connect(BtnFicha, &QPushButton::clicked, this, &TFrm_ContasSituacao::BtnFichaClick);
    }
    BtnFechar = Nomeado(new QPushButton(QStringLiteral("&Fechar"), this), "BtnFechar");
    barra->addWidget(BtnFechar);
    geral->addLayout(barra);

    // The current row's account.
    auto *info = new QGroupBox(QStringLiteral("Informações da Conta"), this);
    auto *grade = new QGridLayout(info);
    const auto rotulo = [info](const char *nome) {
        auto *l = Nomeado(new QLabel(info), nome);
        l->setStyleSheet(QStringLiteral("font-weight: bold;"));
        return l;
    };
    LblConta = rotulo("LblConta");
    LblDocumento = rotulo("LblDocumento");
    LblData = rotulo("LblData");
    LblPagamento = rotulo("LblPagamento");
    LblValorTotal = rotulo("LblValorTotal");
    LblEntrada = rotulo("LblEntrada");
    LblCentro = rotulo("LblCentro");
    QList<std::pair<const char *, QLabel *>> linhas = {{"Conta:", LblConta},         {"Documento:", LblDocumento}, {"Data:", LblData},
                                                       {"Pagamento:", LblPagamento}, {"Valor Total:", LblValorTotal},
                                                       {"Entrada:", LblEntrada}};
    if (receber) {
        LblImovel = rotulo("LblImovel");
        linhas << std::pair{"Imóvel:", LblImovel};
    }
    linhas << std::pair{"Centro Custo:", LblCentro};
    int n = 0;
    // Two label pairs share a grid row. Entry 3, the payment, goes to row 3 / 2 = 1 and columns 2
    // and 3; the cost centre is entry 7 for receivables (row 3, right) and entry 6 for payables
    // (row 3, left).
    for (const auto &[texto, l] : linhas) {
        grade->addWidget(new QLabel(QString::fromUtf8(texto), info), n / 2, (n % 2) * 2);
        grade->addWidget(l, n / 2, (n % 2) * 2 + 1);
        ++n;
    }
    grade->setColumnStretch(1, 1);
    grade->setColumnStretch(3, 1);
    geral->addWidget(info);
    if (receber) {
        pnBoleto = Nomeado(new QLabel(QStringLiteral("BOLETO GERADO PARA ESTA PARCELA"), this), "pnBoleto");
        pnBoleto->setAlignment(Qt::AlignCenter);
        pnBoleto->setStyleSheet(QStringLiteral("background: #c00000; color: white; font-weight: bold; padding: 4px;"));
        pnBoleto->hide();
        geral->addWidget(pnBoleto);
    }

    Grid = Nomeado(new ds::DbGrid(this), "Grid");
    Grid->setDataSource(&DtSrc);
    Grid->setHighlightOrderTitle(true);
    Grid->setMinimumHeight(180);
    const std::pair<const char *, int> larguras[] = {{"CONTA", 60}, {"PARCELA", 60}, {"VENCIMENTO", 90}, {"VALOR", 90},
                                                     {"BOLETOGERADO", 50}, {"DATAQUITACAO", 90}, {"VALORQUITADO", 90},
                                                     {"ACRESCIMO", 80}, {"DESCONTO", 80}, {"OBSERVACAO", 220}};
    // The account number gets its column name from conta(); the other entries are instalment
    // columns, whose names campoParcela gives for the side shown.
    for (const auto &[campo, largura] : larguras)
        Grid->setFieldWidth(QString::fromLatin1(campo) == u"CONTA" ? m_lado.conta() : m_lado.campoParcela(campo), largura);
    geral->addWidget(Grid, 1);
    auto *totais = new QHBoxLayout;
    LblTotalValor = Nomeado(new QLabel(QStringLiteral("0,00"), this), "LblTotalValor");
    LblTotalQuitado = Nomeado(new QLabel(QStringLiteral("0,00"), this), "LblTotalQuitado");
    totais->addStretch();
    totais->addWidget(new QLabel(QStringLiteral("Totais:"), this));
    totais->addWidget(new QLabel(QStringLiteral("Valor:"), this));
    totais->addWidget(LblTotalValor);
    totais->addSpacing(20);
    totais->addWidget(new QLabel(QStringLiteral("Quitado:"), this));
    totais->addWidget(LblTotalQuitado);
    geral->addLayout(totais);

    pnQuitacao = Nomeado(new QWidget(this), "pnQuitacao");
    auto *quitacao = new QVBoxLayout(pnQuitacao);
    quitacao->setContentsMargins(0, 0, 0, 0);
    PCQuitacao = Nomeado(new QTabWidget(pnQuitacao), "PCQuitacao");
    // This call also creates EdtObservacao, which the connections further down and the batch
    // settlement use, so the tabs must be built before them.
    TSQuitacao = montarTab(false);
    TSLote = montarTab(true);
    PCQuitacao->addTab(TSQuitacao, QStringLiteral("Quitação de Conta"));
    PCQuitacao->addTab(TSLote, QStringLiteral("Quitação em Lote"));
    quitacao->addWidget(PCQuitacao);
    geral->addWidget(pnQuitacao);

    connect(EdtCodCliente, &QLineEdit::editingFinished, this, &TFrm_ContasSituacao::EdtCodClienteExit);
    connect(EdtObservacao, &QLineEdit::editingFinished, this, &TFrm_ContasSituacao::EdtCodClienteExit);
    // Enter leaves the code (its exit step runs) and moves on once a name shows.
    connect(EdtCodCliente, &QLineEdit::returnPressed, this, [this] {
        // QLineEdit emits returnPressed before editingFinished, so the name is not yet up to date
        // here. The zero timer waits until the exit step has run: a refused code has then cleared
        // the name, and the cursor stays where it is.
        QTimer::singleShot(0, this, [this] {
            if (EdtCodCliente->hasFocus() && !EdtCliente->text().trimmed().isEmpty())
                focusNextChild();
        });
    });
    connect(BtnCliente, &QPushButton::clicked, this, &TFrm_ContasSituacao::BtnClienteClick);
    LigarTeclasConsulta({EdtCodCliente, EdtCliente, EdtObservacao}, {}, [this] { BtnClienteClick(); });
    connect(BtnGerar, &QPushButton::clicked, this, &TFrm_ContasSituacao::BtnGerarClick);
    connect(BtnFechar, &QPushButton::clicked, this, &QWidget::close);
    connect(BtnManutencao, &QPushButton::clicked, this, &TFrm_ContasSituacao::BtnManutencaoClick);
    connect(Grid, &ds::DbGrid::titleClicked, this, &TFrm_ContasSituacao::GridTitleClick);
    // Connected after the tabs are added, so that building them does not move the focus. Each
    // arrival on the batch tab sets its date back to today. Qt also brings the user here when
    // PreencherQuitacao hides the single tab while it is the current one.
    connect(PCQuitacao, &QTabWidget::currentChanged, this, [this] {
        if (PCQuitacao->currentWidget() != TSLote)
            return;
        EdtDataLote->setText(Relogio::Hoje().toString(FormatoData));
        EdtValorQuitarLote->setFocus();
        EdtValorQuitarLote->selectAll();
    });
}

// Builds either settlement tab from the same fields, told apart by the Lote suffix in their object
// names. The batch version stores its pointers and returns early; the remark, the day count and
// the partial figures exist on the single tab alone. The handlers receive `lote` and find their
// fields again through tab().
QWidget *TFrm_ContasSituacao::montarTab(bool lote)
{
    auto *pagina = new QWidget(PCQuitacao);
    auto *linha = new QHBoxLayout(pagina);
    auto *campos = new QFormLayout;
    linha->addLayout(campos);
    QLineEdit *data = edtData(pagina, lote ? "EdtDataLote" : "EdtDataQuitacao");
    QLineEdit *acrescimo = edtValor(pagina, lote ? "EdtAcrescimoLote" : "EdtAcrescimo");
    QLineEdit *desconto = edtValor(pagina, lote ? "EdtDescontoLote" : "EdtDesconto");
    QLineEdit *original = edtValor(pagina, lote ? "EdtValorOriginalLote" : "EdtValorOriginal", true);
    QLineEdit *atualizado = edtValor(pagina, lote ? "EdtValorAtualizadoLote" : "EdtValorAtualizado", true);
    QLineEdit *quitar = edtValor(pagina, lote ? "EdtValorQuitarLote" : "EdtValorQuitar");
    campos->addRow(QStringLiteral("Data Quitação"), data);
    campos->addRow(QStringLiteral("Acréscimo"), acrescimo);
    campos->addRow(QStringLiteral("Desconto"), desconto);
    auto *valores = new QFormLayout;
    valores->addRow(QStringLiteral("Valor Original"), original);
    valores->addRow(QStringLiteral("Valor Atualizado"), atualizado);
    valores->addRow(QStringLiteral("Valor a Quitar"), quitar);
    linha->addLayout(valores);
    auto *botoes = new QVBoxLayout;
    auto *btnQuitar = Nomeado(new QPushButton(QStringLiteral("Quitar"), pagina), lote ? "BtnQuitarLote" : "BtnQuitar");
    auto *btnRecibo = Nomeado(new QPushButton(QStringLiteral("&Recibo"), pagina), lote ? "BtnReciboLote" : "BtnRecibo");
    botoes->addWidget(btnQuitar);
    botoes->addWidget(btnRecibo);
    botoes->addStretch();
    // textEdited fires for typing but not for setText. That lets AjusteMudou and ValorQuitarMudou
    // write into each other's fields without calling one another; with textChanged, correcting the
    // surcharge would recalculate the amount still being typed.
    connect(acrescimo, &QLineEdit::textEdited, this, [this, lote] { AjusteMudou(lote); });
    connect(desconto, &QLineEdit::textEdited, this, [this, lote] { AjusteMudou(lote); });
    connect(quitar, &QLineEdit::textEdited, this, [this, lote] { ValorQuitarMudou(lote); });
    connect(btnRecibo, &QPushButton::clicked, this, [this, lote] { BtnReciboClick(lote); });
    if (lote) {
        EdtDataLote = data;
        EdtAcrescimoLote = acrescimo;
        EdtDescontoLote = desconto;
        EdtValorOriginalLote = original;
        EdtValorAtualizadoLote = atualizado;
        EdtValorQuitarLote = quitar;
        BtnQuitarLote = btnQuitar;
        BtnReciboLote = btnRecibo;
        connect(btnQuitar, &QPushButton::clicked, this, &TFrm_ContasSituacao::BtnQuitarLoteClick);
        auto *nota = new QLabel(QStringLiteral("Quitação em lote: \r\n\r\nQuita várias parecelas ao mesmo tempo"), pagina);
        nota->setStyleSheet(QStringLiteral("color: navy;"));
        linha->addWidget(nota, 1);
        linha->addLayout(botoes);
        return pagina;
    }
    EdtDataQuitacao = data;
    EdtAcrescimo = acrescimo;
    EdtDesconto = desconto;
    EdtValorOriginal = original;
    EdtValorAtualizado = atualizado;
    EdtValorQuitar = quitar;
    BtnQuitar = btnQuitar;
    BtnRecibo = btnRecibo;
    connect(btnQuitar, &QPushButton::clicked, this, &TFrm_ContasSituacao::BtnQuitarClick);
    // Here textChanged is wanted: MostrarDias writes nothing back to the date, and the label then
    // also follows a date set by code.
    connect(data, &QLineEdit::textChanged, this, &TFrm_ContasSituacao::MostrarDias);
    EdtObservacao = Nomeado(new QLineEdit(pagina), "EdtObservacao");
    EdtObservacao->setMaxLength(30);
    campos->addRow(QStringLiteral("Observação"), EdtObservacao);
    LblDias = Nomeado(new QLabel(QStringLiteral("0 dias"), pagina), "LblDias");
    LblDias->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    valores->addRow(QString(), LblDias);

    GBParcial = Nomeado(new QGroupBox(QStringLiteral("Quitação Parcial"), pagina), "GBParcial");
    auto *parcial = new QGridLayout(GBParcial);
    parcial->addWidget(new QLabel(QStringLiteral("A QUITAR"), GBParcial), 0, 1, Qt::AlignRight);
    parcial->addWidget(new QLabel(QStringLiteral("SALDO"), GBParcial), 0, 2, Qt::AlignRight);
    const QString rotulos[] = {QStringLiteral("Valor Original"), QStringLiteral("Acr/Desc"), QStringLiteral("Valor Atual")};
    // Pointers to the label members, so that the loop can fill them by position. Both tables must
    // keep the same layout: row 1, column 0 is LblParcAcrDesc in each, and it lands in grid row 2,
    // column 1, beside the row titles and under the headings.
    QLabel **celulas[3][2] = {{&LblParcOriginal, &LblSaldoOriginal}, {&LblParcAcrDesc, &LblSaldoAcrDesc}, {&LblParcAtual, &LblSaldoAtual}};
    const char *nomes[3][2] = {{"LblParcOriginal", "LblSaldoOriginal"}, {"LblParcAcrDesc", "LblSaldoAcrDesc"}, {"LblParcAtual", "LblSaldoAtual"}};
    for (int r = 0; r < 3; ++r) {
        parcial->addWidget(new QLabel(rotulos[r], GBParcial), r + 1, 0);
        for (int c = 0; c < 2; ++c) {
            *celulas[r][c] = Nomeado(new QLabel(GBParcial), nomes[r][c]);
            (*celulas[r][c])->setAlignment(Qt::AlignRight);
            parcial->addWidget(*celulas[r][c], r + 1, c + 1);
        }
    }
    // Stays hidden until MostrarParcial finds an amount below the updated value.
    GBParcial->hide();
    linha->addWidget(GBParcial, 1);
    linha->addLayout(botoes);
    return pagina;
}

// The values are matched to CamposTab by position, and as they share one type, a swapped pair
// would compile and send amounts to the wrong field.
TFrm_ContasSituacao::CamposTab TFrm_ContasSituacao::tab(bool lote) const
{
    if (lote)
        return {EdtDataLote, EdtAcrescimoLote, EdtDescontoLote, EdtValorOriginalLote, EdtValorAtualizadoLote, EdtValorQuitarLote};
    return {EdtDataQuitacao, EdtAcrescimo, EdtDesconto, EdtValorOriginal, EdtValorAtualizado, EdtValorQuitar};
}

// Gives the agency that limits the list: the user's own first, then the one selected in the combo,
// else none. A flag that is blank or not a number counts as no agency of one's own.
std::optional<int> TFrm_ContasSituacao::agencia() const
{
    // A user bound to an agency sees only its accounts, listed or not.
    bool numero = false;
    const int propria = DireitosUsuario::Flag(QStringLiteral("US_AGENCIA")).trimmed().toInt(&numero);
    if (numero)
        return propria;
    if (cbAgenciaNome->currentIndex() >= 2)
        return cbAgenciaNome->currentData().toInt();
    return std::nullopt;
}

// Turns the typed code into a name: pads it, looks it up on this window's side and shows the
// result. A blank code changes nothing. On return a filled name means that the code was found, and
// BtnGerarClick relies on that.
void TFrm_ContasSituacao::EdtCodClienteExit()
{
    // Set while the window is being destroyed, while the message below is open and while the
    // look-up fills the fields; an exit step in those moments must not start another one.
    if (m_saindo)
        return;
    const QString digitado = EdtCodCliente->text().trimmed();
    if (digitado.isEmpty())
        return;
    // Padding is for display: \"42\" is shown as \"00042\", a longer code stays as typed, and the
    // number for the query is read from the typed text.
    EdtCodCliente->setText(digitado.rightJustified(5, u'0'));
    bool numero = false;
    const int codigo = digitado.toInt(&numero);
    // Stays invalid when the code is not a number or no row is found, so both cases end in the
    // same message.
    QVariant nome;
    if (numero) {
        SqlQuery q(m_dm.SQLConnect());
        q.setSql(m_lado.receber() ? QStringLiteral("select CL_NOME from CLIENTES where CL_CODIGO = :PCODIGO")
                                  : QStringLiteral("select FO_NOME from FORNECEDORES where FO_CODIGO = :PCODIGO"));
        q.setParam(QStringLiteral("PCODIGO"), codigo);
        q.open();
        if (!q.eof())
            nome = q.value(0);
    }
    if (!nome.isValid()) {
        // The message box takes the focus and gives it back, which could set off the exit step
        // again and stack a second message on the first.
        m_saindo = true;
        Aviso(QStringLiteral("Código do cliente inválido. Por favor, informe um código válido."), QStringLiteral("Erro (Código do Cliente)"),
              Dialogos::MB_ICONERROR);
        m_saindo = false;
        EdtCliente->clear();
        EdtCodCliente->setFocus();
        return;
    }
    EdtCliente->setText(nome.toString());
}

// Opens the look-up already searching for the name on the screen and copies the chosen row. The
// choice is read from the look-up's dataset, so it must be taken before that is closed at the end,
// which happens whether or not something was chosen.
void TFrm_ContasSituacao::BtnClienteClick()
{
    if (!DMSearch)
        return;
    Cadeia &consulta = m_lado.receber() ? *DMSearch->cds_clientes : *DMSearch->cds_fornecedores;
    std::unique_ptr<TFrm_Con_Pai> janela(TFrm_Con_Pai::CreateLista(this, consulta));
    janela->setWindowTitle(m_lado.receber() ? QStringLiteral("CLIENTES - Consulta") : QStringLiteral("FORNECEDORES - Consulta"));
    janela->EdtPesquisa->setText(EdtCliente->text().trimmed());
    janela->BtnExecutaPesquisaClick();
    if (janela->exec() == QDialog::Accepted && consulta.isActive() && !consulta.isEmpty()) {
        // Code and name come together from one row, so the exit step is held off while they are
        // written.
        m_saindo = true;
        EdtCodCliente->setText(consulta.field(m_lado.codigoPessoa).displayText());
        EdtCliente->setText(consulta.field(m_lado.receber() ? QStringLiteral("CL_NOME") : QStringLiteral("FO_NOME")).asString());
        m_saindo = false;
        // After the look-up has given the focus back.
        QTimer::singleShot(0, BtnGerar, [this] { BtnGerar->setFocus(); });
    }
    consulta.close();
}

// Lets another screen put in a code and load the list in one call. setText does not emit
// editingFinished, so the exit step is called by hand. The name is cleared first because an old
// one would make BtnGerarClick take the new code as found.
void TFrm_ContasSituacao::Consultar(const QString &codigo)
{
    EdtCodCliente->setText(codigo);
    EdtCliente->clear();
    EdtCliente->setFocus();
    EdtCodClienteExit();
    BtnGerar->click();
}

// Opens the window of the given side through its registered action and runs the query in it. The
// code is captured by value, so it is still there when the callback runs, and the cast skips a
// window of another kind.
void AbrirSituacaoConta(LadoConta::Tipo tipo, const QString &codigo)
{
    const bool receber = tipo == LadoConta::Receber;
    ExecucaoAcoes::ExecutarAcaoPreparando(receber ? QStringLiteral("FiSituacaoReceber") : QStringLiteral("FiSituacaoPagar"),
                                          receber ? QStringLiteral("TFrm_ContasSituacaoCliente") : QStringLiteral("TFrm_ContasSituacaoFornecedor"),
                                          [codigo](QWidget *janela) {
                                              if (auto *situacao = qobject_cast<TFrm_ContasSituacao *>(janela))
                                                  situacao->Consultar(codigo);
                                          });
}

// Checks the code, builds the condition and loads the list, starting again from the order by due
// date.
void TFrm_ContasSituacao::BtnGerarClick()
{
    // A code put in by another screen has not been through its exit step.
    if (!EdtCodCliente->text().trimmed().isEmpty() && EdtCliente->text().trimmed().isEmpty())
        EdtCodClienteExit();
    bool numero = false;
    const int codigo = EdtCodCliente->text().trimmed().toInt(&numero);
    if (!numero || EdtCliente->text().trimmed().isEmpty()) {
        Aviso(QStringLiteral("Por favor, informe o cliente corretamente!"), QStringLiteral("Atenção (Cliente)"));
        EdtCodCliente->setFocus();
        return;
    }
    // Kept in a member so that a reload after a settlement repeats this query, even if the code or
    // the view on the screen has been changed meanwhile without \"&Ver\" being pressed.
    m_condicao = MontarCondicaoSituacao(m_lado, VisoesSituacao(m_lado).value(GrupoMostrar->checkedId()), codigo, agencia());
    m_ordem = m_lado.campoParcela("VENCIMENTO");
    Recarregar();
    Cadeia &l = lista();
    BtnManutencao->setEnabled(true);
    // A row whose account number is below 1 is treated like no row at all, here and in the other
    // methods that act on the current row.
    if (l.isEmpty() || l.field(m_lado.conta()).asInteger() < 1) {
        BtnManutencao->setEnabled(false);
        Aviso(QStringLiteral("Nenhum registro a exibir com estes critérios."),
              m_lado.receber() ? QStringLiteral("Atenção (Situação Cliente)") : QStringLiteral("Atenção (Situação Fornecedor)"));
    }
}

// Runs the stored condition again and rebuilds columns, position, totals and panel. It serves both
// a new query and the refresh after a settlement, so it keeps the order and, where possible, the
// row.
void TFrm_ContasSituacao::Recarregar()
{
    Cadeia &l = lista();
    const int linha = l.isActive() ? l.recNo() : 1;
    l.close();
    // The order is lifted before the SQL changes and set again on the opened rows, so it is not
    // applied to a list that is not loaded yet.
    l.setIndexFieldNames({});
    l.dst().setSql(m_sqlBase + m_condicao.sql);
    // The condition's values go in after its text, since the parameters they fill are part of the
    // SQL just set.
    m_condicao.Aplicar(l.dst());
    l.open();
    l.setIndexFieldNames(m_ordem);
    const QList<std::pair<QString, QString>> colunas = {
        {m_lado.conta(), QStringLiteral("Conta")},
        {m_lado.campoParcela("PARCELA"), m_lado.receber() ? QStringLiteral("Parcela") : QStringLiteral("Parc.")},
        {m_lado.campoParcela("VENCIMENTO"), QStringLiteral("Vencimento")},
        {m_lado.campoParcela("VALOR"), QStringLiteral("Valor")},
        {QStringLiteral("CP_BOLETOGERADO"), QStringLiteral("Boleto")},
        {m_lado.campoParcela("DATAQUITACAO"), QStringLiteral("Quitação")},
        {m_lado.campoParcela("VALORQUITADO"), QStringLiteral("Quitado")},
        {m_lado.campoParcela("ACRESCIMO"), QStringLiteral("Acréscimo")},
        {m_lado.campoParcela("DESCONTO"), QStringLiteral("Desconto")},
        {m_lado.campoParcela("OBSERVACAO"), QStringLiteral("Observação")},
    };
    QStringList visiveis;
    for (const auto &[campo, titulo] : colunas) {
        // A column that this side's query does not return is left out, and the grid shows those
        // that remain.
        ds::Field *f = l.findField(campo);
        if (!f)
            continue;
        f->setDisplayLabel(titulo);
        for (const char *valor : {"VALOR", "VALORQUITADO", "ACRESCIMO", "DESCONTO"})
            if (campo == m_lado.campoParcela(valor))
                f->setDisplayFormat(FormatoValorTela);
        visiveis << campo;
    }
    MostrarSoColunas(*Grid, visiveis);
    // The position is kept by row number, not by account. If the settled instalment left the view,
    // the row that took its place becomes current; from row 5 of 5 with 4 left, the list stays
    // where opening put it.
    if (linha > 1 && linha <= l.recordCount())
        l.setRecNo(linha);
    // Totals come before the row: PreencherQuitacao compares them to decide whether anything is
    // left to settle. Moves during the loading may have run it with the previous totals, and the
    // last call corrects that.
    MostrarTotais();
    LinhaAtual();
}

// Reads the sums with the list's own condition, so they belong to the same instalments as the
// grid. The result is kept because the batch tab proposes the difference between the two.
void TFrm_ContasSituacao::MostrarTotais()
{
    m_totais = LerTotaisSituacao(m_dm.SQLConnect(), m_lado, m_condicao);
    LblTotalValor->setText(m_totais.valor.toBr());
    LblTotalQuitado->setText(m_totais.quitado.toBr());
}

// Shows the account of the current row and prepares its settlement. It runs on each scroll and
// also on a closed or empty list, so `linhas` guards every direct field access; without a row the
// texts are blank and the row buttons disabled.
void TFrm_ContasSituacao::LinhaAtual()
{
    const Cadeia &l = lista();
    const bool linhas = l.isActive() && !l.isEmpty() && l.field(m_lado.conta()).asInteger() > 0;
    const auto texto = [&l, linhas](const QString &campo) {
        const ds::Field *f = linhas ? l.findField(campo) : nullptr;
        return f ? f->displayText() : QString();
    };
    // Joins a code and its description: 12 and \"Obras\" give \"12 - Obras\". A blank code gives a
    // blank text instead of a lone dash.
    const auto par = [&texto](const char *a, const char *b) {
        const QString codigo = texto(QString::fromLatin1(a));
        return codigo.isEmpty() ? QString() : codigo + QStringLiteral(" - ") + texto(QString::fromLatin1(b));
    };
    LblConta->setText(texto(m_lado.conta()));
    LblDocumento->setText(texto(m_lado.campo("DOCUMENTO")));
    LblData->setText(texto(m_lado.campo("DATA")));
    LblPagamento->setText(texto(QStringLiteral("FP_DESCRICAO")));
    LblValorTotal->setText(linhas ? l.field(m_lado.campo("VALORTOTAL")).asCurrency().toBr() : QString());
    LblEntrada->setText(linhas ? l.field(m_lado.campo("ENTRADA")).asCurrency().toBr() : QString());
    if (LblImovel)
        LblImovel->setText(par("IM_CODIGO", "IM_ENDERECO"));
    LblCentro->setText(par("CC_CODIGO", "CC_DESCRICAO"));
    if (pnBoleto)
        pnBoleto->setVisible(linhas && l.field(QStringLiteral("CP_BOLETOGERADO")).asString() == u"S");
    // Shown first and filled afterwards, because PreencherQuitacao may hide the panel again when
    // the list is fully settled.
    pnQuitacao->setVisible(linhas);
    BtnManutencao->setEnabled(linhas);
    if (BtnFicha)
        BtnFicha->setEnabled(linhas);
    if (linhas)
        PreencherQuitacao();
}

// Proposes the full settlement of the current row and of the whole list. Changing rows therefore
// discards a remark, and on an open instalment also the adjustments typed for the previous one.
void TFrm_ContasSituacao::PreencherQuitacao()
{
    const Cadeia &l = lista();
    // Equal sums mean that nothing in the list is open, so neither tab has anything to offer.
    if (m_totais.valor == m_totais.quitado) {
        pnQuitacao->hide();
        return;
    }
    EdtObservacao->clear();
    BtnQuitar->setEnabled(true);
    BtnQuitarLote->setEnabled(true);
    const Currency quitado = l.field(m_lado.campoParcela("VALORQUITADO")).asCurrency();
    // An instalment with a paid amount cannot be settled singly and its tab goes; the batch tab
    // stays, as other rows may still be open.
    const bool aberta = quitado <= Currency();
    PCQuitacao->setTabVisible(PCQuitacao->indexOf(TSQuitacao), aberta);
    if (aberta) {
        PCQuitacao->setCurrentWidget(TSQuitacao);
        const Currency original = l.field(m_lado.campoParcela("VALOR")).asCurrency() - quitado;
        EdtValorOriginal->setText(original.toBr());
        EdtAcrescimo->setText(Currency().toBr());
        EdtDesconto->setText(Currency().toBr());
        EdtValorAtualizado->setText(original.toBr());
        EdtValorQuitar->setText(original.toBr());
        // Writing the fields by code does not emit textEdited, so the day count and the partial
        // box have to be refreshed by hand.
        MostrarDias();
        MostrarParcial();
    }
    // The batch works on the list, not on the row: with totals of 900,00 and 300,00 settled it
    // proposes 600,00.
    const Currency aberto = m_totais.valor - m_totais.quitado;
    for (QLineEdit *e : {EdtValorOriginalLote, EdtValorAtualizadoLote, EdtValorQuitarLote})
        e->setText(aberto.toBr());
}

// A new surcharge or discount recalculates the updated value and proposes it in full, so an amount
// to settle typed before is overwritten. For a partial settlement the adjustments are entered
// first and the amount last.
void TFrm_ContasSituacao::AjusteMudou(bool lote)
{
    const CamposTab t = tab(lote);
    const Currency atualizado = ValorAtualizado(valorDe(t.original), valorDe(t.acrescimo), valorDe(t.desconto));
    t.atualizado->setText(atualizado.toBr());
    t.quitar->setText(atualizado.toBr());
    if (!lote)
        MostrarParcial();
}

// Reacts to the amount to settle. Below the updated value it leaves the adjustments alone and the
// settlement is a partial one; above it, the surcharge grows until the updated value meets the
// amount.
void TFrm_ContasSituacao::ValorQuitarMudou(bool lote)
{
    const CamposTab t = tab(lote);
    const Currency quitar = valorDe(t.quitar);
    if (quitar > valorDe(t.atualizado)) {
        // What goes beyond the updated value is surcharge.
        const Currency acrescimo = quitar - valorDe(t.original) + valorDe(t.desconto);
        t.acrescimo->setText(acrescimo.toBr());
        t.atualizado->setText(quitar.toBr());
    }
    if (!lote)
        MostrarParcial();
}

// An incomplete date, or a list without rows, reaches RotuloDiasQuitacao as an invalid QDate. An
// empty answer hides the label.
void TFrm_ContasSituacao::MostrarDias()
{
    const Cadeia &l = lista();
    const QDate vencimento = l.isActive() && !l.isEmpty() ? l.field(m_lado.campoParcela("VENCIMENTO")).asDate() : QDate();
    const QString texto = RotuloDiasQuitacao(QDate::fromString(EdtDataQuitacao->text(), FormatoData), vencimento);
    LblDias->setText(texto);
    LblDias->setVisible(!texto.isEmpty());
}

// Shows how a partial payment would divide the original value and its adjustments between what is
// settled now and the balance. An amount that equals or exceeds the updated value leaves no
// balance, so the box is hidden.
void TFrm_ContasSituacao::MostrarParcial()
{
    const Currency original = valorDe(EdtValorOriginal);
    const Currency acrescimo = valorDe(EdtAcrescimo);
    const Currency desconto = valorDe(EdtDesconto);
    const Currency quitar = valorDe(EdtValorQuitar);
    if (quitar >= ValorAtualizado(original, acrescimo, desconto)) {
        GBParcial->hide();
        return;
    }
    const FigurasParciais f = CalcularQuitacaoParcial(original, acrescimo, desconto, quitar);
    LblParcOriginal->setText(f.principal.toBr());
    LblParcAcrDesc->setText(f.ajuste.toBr());
    LblParcAtual->setText(quitar.toBr());
    LblSaldoOriginal->setText(f.resto.toBr());
    LblSaldoAcrDesc->setText(f.ajusteRestante.toBr());
    LblSaldoAtual->setText(f.atualRestante.toBr());
    GBParcial->show();
}

// Returns the date or tells the user and puts the cursor in the field, so callers just stop when
// nothing comes back. Parsing also refuses a day the calendar lacks, such as 30 February, which
// the mask lets through.
std::optional<QDate> TFrm_ContasSituacao::dataValida(QLineEdit *edt)
{
    const QDate d = QDate::fromString(edt->text(), FormatoData);
    if (d.isValid())
        return d;
    Aviso(QStringLiteral("Data Inválida. Por favor, informe uma data válida"), QStringLiteral("Atenção (Data)"), Dialogos::MB_ICONERROR);
    edt->setFocus();
    return std::nullopt;
}

// Reports a refusal or an error and tells the caller that it was reported. A cancelled settlement
// is neither and gives false, so callers test r.cancelada themselves.
bool TFrm_ContasSituacao::recusado(const ResultadoQuitacao &r, const QString &titulo)
{
    if (!r.recusa.isEmpty()) {
        Aviso(r.recusa, titulo);
        return true;
    }
    if (r.erro) {
        TratarErro(r.erro);
        return true;
    }
    return false;
}

// Settles the current instalment, whole or in part. Right, date, amount and confirmation are
// checked in that order, and the service is asked to write only after all have passed.
void TFrm_ContasSituacao::BtnQuitarClick()
{
    Cadeia &l = lista();
    if (!l.isActive() || l.isEmpty() || l.field(m_lado.conta()).asInteger() < 1)
        return;
    const QString titulo = QStringLiteral("Atenção (Parcelas)");
    QuitacaoParcelas servico(m_dm.SQLConnect(), m_lado, Lancar);
    if (!servico.Permitida()) {
        Aviso(QuitacaoParcelas::MensagemSomenteConsulta(), titulo);
        return;
    }
    const auto data = dataValida(EdtDataQuitacao);
    if (!data)
        return;
    PedidoQuitacao p;
    // Account and parcel number together identify the instalment; the amounts are those on the
    // screen, not the ones stored in the row.
    p.conta = l.field(m_lado.conta()).asInteger();
    p.parcela = l.field(m_lado.campoParcela("PARCELA")).asInteger();
    p.data = *data;
    p.acrescimo = valorDe(EdtAcrescimo);
    p.desconto = valorDe(EdtDesconto);
    p.aQuitar = valorDe(EdtValorQuitar);
    p.observacao = EdtObservacao->text();
    p.nomePessoa = EdtCliente->text();
    if (p.aQuitar <= Currency()) {
        Aviso(QuitacaoParcelas::MensagemValor(), QStringLiteral("Atenção (Quitação)"));
        EdtValorQuitar->setFocus();
        return;
    }
    // Decides just the wording of the question. The closing message goes by r.parcial, which is
    // what the service reports having done.
    const bool parcial = p.aQuitar < valorDe(EdtValorAtualizado);
    if (!Pergunta(parcial ? QStringLiteral("Deseja quitar parcialmente esta parcela?") : QStringLiteral("Deseja realmente quitar esta parcela?"),
                  titulo))
        return;
    const ResultadoQuitacao r = servico.Quitar(p);
    if (!r.cancelada && !recusado(r, titulo))
        Aviso(r.parcial ? QStringLiteral("Quitação parcial feita com sucesso!") : QStringLiteral("Parcela quitada com sucesso!"), titulo,
              Dialogos::MB_ICONINFORMATION);
    // Runs after a refusal, an error or a cancellation too, so that the window shows what the
    // database now holds.
    Recarregar();
}

// Spreads one amount over the listed instalments. The form is read into the request before the
// list is walked, so moving through the rows cannot change what the user typed.
void TFrm_ContasSituacao::BtnQuitarLoteClick()
{
    Cadeia &l = lista();
    if (!l.isActive() || l.isEmpty())
        return;
    const QString titulo = QStringLiteral("Atenção (Quitação em Lote)");
    QuitacaoParcelas servico(m_dm.SQLConnect(), m_lado, Lancar);
    if (!servico.Permitida()) {
        Aviso(QuitacaoParcelas::MensagemSomenteConsulta(), titulo);
        return;
    }
    const auto data = dataValida(EdtDataLote);
    if (!data)
        return;
    PedidoLote p;
    p.data = *data;
    p.acrescimo = valorDe(EdtAcrescimoLote);
    p.desconto = valorDe(EdtDescontoLote);
    p.aQuitar = valorDe(EdtValorQuitarLote);
    p.observacao = EdtObservacao->text();
    p.nomePessoa = EdtCliente->text();
    if (p.aQuitar <= Currency()) {
        Aviso(QuitacaoParcelas::MensagemValor(), titulo);
        EdtValorQuitarLote->setFocus();
        return;
    }
    if (!Pergunta(m_lado.receber() ? QStringLiteral("As parcelas com boletos gerados não serão quitadas.\r\rDeseja realmente realizar a "
                                                    "quitação em lote?")
                                   : QStringLiteral("Deseja realmente realizar a quitação em lote?"),
                  titulo))
        return;
    // The list's order, as the user sees it.
    const ds::Bookmark aqui = l.bookmark();
    // Keeps the walk below from refilling the account panel and the settlement tabs at each row.
    l.disableControls();
    // Rows already settled are handed over as well; this loop skips just those without an account
    // number and leaves the choice among the rest to the service.
    for (l.first(); !l.eof(); l.next())
        if (l.field(m_lado.conta()).asInteger() > 0)
            p.parcelas << std::pair{l.field(m_lado.conta()).asInteger(), l.field(m_lado.campoParcela("PARCELA")).asInteger()};
    // The row is put back while the controls are still off, so the window resumes on the
    // instalment the user was on.
    l.gotoBookmark(aqui);
    l.enableControls();
    const ResultadoQuitacao r = servico.QuitarLote(p);
    // The outcomes exclude one another and are tested in this order: refused or failed, cancelled,
    // then money left over. An error can come after some instalments were settled, so a second
    // message gives their number and the amount not used.
    if (recusado(r, titulo)) {
        if (r.erro)
            Aviso(QStringLiteral("A quitação em lote foi interrompida: %1 parcela(s) quitada(s) antes do erro.\rValor não quitado: %2")
                      .arg(r.quitadas)
                      .arg(r.naoAplicado.toBr()),
                  titulo);
    } else if (r.cancelada) {
        Aviso(QStringLiteral("A quitação em lote foi interrompida no lançamento: %1 parcela(s) quitada(s) antes.\rValor não quitado: %2")
                  .arg(r.quitadas)
                  .arg(r.naoAplicado.toBr()),
              titulo);
    } else if (r.naoAplicado > Currency()) {
        // The batch ended without error but the amount was larger than what could be settled:
        // 500,00 against 420,00 leaves 80,00 to report. When nothing is left over, no message
        // appears and the reloaded list shows the result.
        Aviso(QStringLiteral("Não há parcelas em aberto para todo o valor informado (as parcelas com boleto não são quitadas aqui).\r"
                             "Valor não quitado: %1")
                  .arg(r.naoAplicado.toBr()),
              titulo);
    }
    Recarregar();
}

void TFrm_ContasSituacao::BtnManutencaoClick()
{
    const Cadeia &l = lista();
    if (!l.isActive() || l.isEmpty())
        return;
    // Read before the registry opens and captured by value, so the callback does not depend on
    // where the list stands by then.
    const int conta = l.field(m_lado.conta()).asInteger();
    if (conta < 1)
        return;
    const QString classe = m_lado.receber() ? QStringLiteral("TFrm_Cad_ContasReceber") : QStringLiteral("TFrm_Cad_ContasPagar");
    ExecucaoAcoes::ExecutarAcaoPreparando(m_lado.receber() ? QStringLiteral("FiContasReceber") : QStringLiteral("FiContasPagar"), classe,
                                          [conta](QWidget *janela) {
                                              if (auto *registro = qobject_cast<TFrm_Cad_Contas *>(janela))
                                                  registro->MostrarConta(conta);
                                          });
}

// Prepares a receipt from the current row and the chosen tab. It takes the amount and date as they
// stand on the screen and does not require the instalment to be settled.
void TFrm_ContasSituacao::BtnReciboClick(bool lote)
{
    const Cadeia &l = lista();
    if (!l.isActive() || l.isEmpty() || l.field(m_lado.conta()).asInteger() < 1)
        return;
    const CamposTab t = tab(lote);
    ReciboParcela r;
    // Gives the receipt access to the row's columns by name; one that the list lacks comes back as
    // an invalid QVariant. The lambda refers to the local `l`, so it must not outlive this method.
    r.campo = [&l](const QString &campo) {
        const ds::Field *f = l.findField(campo);
        return f ? f->value() : QVariant();
    };
    r.nomeMostrado = EdtCliente->text();
    r.valorTela = valorDe(t.quitar);
    r.dataTela = QDate::fromString(t.data->text(), FormatoData);
    r.agencia = AgenciaDoRecibo(m_dm.cds_configuracoes);
    TFrm_PreencheDocumentos documentos(this);
    documentos.Preencher(PreencherReciboParcela(m_lado, lote ? OrigemRecibo::Lote : OrigemRecibo::Parcela, r));
    documentos.exec();
}

void TFrm_ContasSituacao::BtnFichaClick()
{
    Cadeia &l = lista();
    if (!l.isActive() || l.isEmpty())
        return;
    // The record sheet is given the window's own list and may leave it on another row. The inner
    // block destroys the sheet before the bookmark brings the user's row back.
    const ds::Bookmark aqui = l.bookmark();
    {
        TFrm_RelContasReceberFicha ficha(this, m_dm);
        ficha.SetDados(l);
        ficha.Visualizar(this);
    }
    l.gotoBookmark(aqui);
}

// Orders the list by the clicked column. The choice lasts through the reloads after a settlement,
// until \"&Ver\" returns to the due date.
void TFrm_ContasSituacao::GridTitleClick(ds::Field *campo)
{
    Cadeia &l = lista();
    if (!campo || !l.isActive())
        return;
    try {
        l.setIndexFieldNames(campo->name());
        // Reached only if the list accepted the column. After an exception the previous order
        // stays stored, so the next reload does not run into the refused one.
        m_ordem = campo->name();
    } catch (const std::exception &) {
        Dialogos::MessageBox(QStringLiteral("Desculpe, esta coluna não suporta ordenação. Por favor, escolha outro campo para "
                                            "ordenar os registros!"),
                             QStringLiteral("Atenção (Ordenação)"), Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
    }
    LinhaAtual();
}

void TFrm_ContasSituacao::keyPressEvent(QKeyEvent *evento)
{
    // Esc takes the same way as the close button, and closes the window directly while that button
    // is disabled. The event ends here and is not passed to the base class.
    if (evento->key() == Qt::Key_Escape) {
        if (BtnFechar->isEnabled())
            BtnFechar->click();
        else
            close();
        return;
    }
    QWidget::keyPressEvent(evento);
}

void TFrm_ContasSituacao::closeEvent(QCloseEvent *evento)
{
    // Gives the shared list back closed and without this window's condition. A later window takes
    // its base SQL from there, and a condition left behind would be carried into its queries.
    lista().close();
    lista().dst().setSql(m_sqlBase);
    QWidget::closeEvent(evento);
}
