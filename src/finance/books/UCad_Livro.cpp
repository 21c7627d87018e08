/*
 * Runs the entry screen of the cash book or the bank book, one class serving both, with coluna()
 * picking the column prefix. A search gathers text, agency and account into a request and applies
 * the resulting condition to the book's list. Saving copies the edited row into a
 * PedidoLancamento, lets the ledger store it, cancels the row and finds the stored line again by
 * date and sequence. The ledger is also asked before typing or a deletion touches a stored line.
 * Rights are applied in FormCreate, and DtSrcDataChange keeps the controls in step with the data
 * set.
 */
#include "finance/books/UCad_Livro.h"

#include "common/data/Cadeia.h"
#include "common/data/UDM.h"
#include "common/data/UDMSearch.h"
#include "common/forms/ConsultaCodigo.h"
#include "common/forms/PassosCadastro.h"
#include "common/library/DireitosUsuario.h"
#include "common/library/ExecucaoAcoes.h"
#include "documents/UPreencheDocumentos.h"
#include "finance/books/GravacaoLancamento.h"
#include "finance/books/PesquisaLivro.h"
#include "ledger/ContasBancarias.h"
#include "platform/core/Relogio.h"
#include "platform/data/DataSource.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/TratamentoErro.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using ds::DataSetState;

namespace {

const QString FormatoData = QStringLiteral("dd/MM/yyyy");

// Gives back the same pointer, so that a widget can be created, named and stored in one
// expression.
template<class W>
W *Nomeado(W *w, const char *nome)
{
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}

// The layout is made without a parent; the form layout takes it over when the row is added.
QHBoxLayout *Linha(std::initializer_list<QWidget *> controles)
{
    auto *l = new QHBoxLayout;
    for (QWidget *c : controles)
        l->addWidget(c);
    return l;
}

void Informar(const QString &texto)
{
    Dialogos::MessageDlg(texto, Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
}

// The statement must call its parameter P. A null result means either no row or a null column, so
// the existence checks select the key they search by, which cannot be null in a row that matched.
QVariant Ler(const QSqlDatabase &db, const QString &sql, const QVariant &p)
{
    SqlQuery q(db);
    q.setSql(sql);
    q.setParam(QStringLiteral("P"), p);
    q.open();
    return q.eof() ? QVariant() : q.value(0);
}

bool Editando(const ds::DataSet &d)
{
    return d.state() == DataSetState::Edit || d.state() == DataSetState::Insert;
}

} // namespace

// The base class is built before m_livro is set, so its arguments test `livro` directly and not
// caixa(). The same choice decides the chain, the agency query and the form's name, and the three
// must agree.
TFrm_Cad_Livro::TFrm_Cad_Livro(QWidget *owner, TDM &dm, Razao::Livro livro)
    : TFrm_Cad_Pai(owner,
                   CreateQueryAgencia(livro == Razao::Livro::Caixa ? dm.cds_caixa.dst() : dm.cds_contacorrente.dst(), QStringLiteral("S"),
                                      DireitosUsuario::Flag(QStringLiteral("US_AGENCIA")).trimmed(),
                                      DireitosUsuario::Flag(QStringLiteral("US_GERENTE_AGENCIA")).trimmed()),
                   livro == Razao::Livro::Caixa ? dm.cds_caixa : dm.cds_contacorrente,
                   livro == Razao::Livro::Caixa ? QStringLiteral("Frm_Cad_Caixa") : QStringLiteral("Frm_Cad_ContaCorrente"))
    , m_dm(dm)
    , m_livro(livro)
{
    FecharListaAoSair = true;
    setWindowTitle(caixa() ? QStringLiteral("CAIXA - Lançamentos") : QStringLiteral("CONTA CORRENTE - Lançamentos"));
    LblTitulo->setText(caixa() ? QStringLiteral("Caixa") : QStringLiteral("Conta Corrente"));
    BtnLivro = AdicionarBotao(caixa() ? "BtnLivroCaixa" : "BtnRelacao", caixa() ? QStringLiteral("&Livro Caixa") : QStringLiteral("&Relação"),
                              QStringLiteral("Relação de Caixa|Relação de Caixa"));
    connect(BtnLivro, &QPushButton::clicked, this, [this] {
        ExecucaoAcoes::ExecutarAcao(caixa() ? QStringLiteral("Rel_LivroCaixa") : QStringLiteral("Rel_ContaCorrente"));
    });
    if (caixa()) {
        BtnRecibo = AdicionarBotao("BtnRecibo", QStringLiteral("&Recibo"), QStringLiteral("Recibo|Imprime um recibo do lançamento"));
        connect(BtnRecibo, &QPushButton::clicked, this, &TFrm_Cad_Livro::BtnReciboClick);
        // Cash lines are never deleted.
        BtnExcluir->hide();
    } else {
        // Under the list, where the agency bar leaves it room.
        cbContas = Nomeado(new QComboBox(TSConsulta), "cbContas");
        cbContas->setMinimumWidth(420);
        if (auto *pagina = qobject_cast<QBoxLayout *>(TSConsulta->layout())) {
            auto *linha = new QHBoxLayout;
            linha->addWidget(new QLabel(QStringLiteral("Contas Bancárias"), TSConsulta));
            linha->addWidget(cbContas);
            linha->addStretch();
            pagina->addLayout(linha);
        }
        // Clearing and refilling the list also raises this signal; without the flag,
        // preencherContas would start a search for entries the user never chose.
        connect(cbContas, &QComboBox::currentIndexChanged, this, [this] {
            if (!m_preenchendoContas)
                BtnExecutaPesquisa->click();
        });
        // Before the window is visible the agency bar may still be changing, and FormShow fills
        // the accounts itself.
        connect(cbAgenciaNome, &QComboBox::currentIndexChanged, this, [this] {
            if (isVisible())
                preencherContas();
        });
    }
    montarCadastro();
    for (const auto &[campo, largura] : {std::pair{"DATA", 130}, std::pair{"SEQ", 80}, std::pair{"DOCUMENTO", 120}, std::pair{"HISTORICO", 300},
                                         std::pair{"TIPO", 50}, std::pair{"VALOR", 110}})
        DBGridLista->setFieldWidth(coluna(campo), largura);
    // Lines of type S are drawn red and bold, and those of any other type green in normal weight.
    DBGridLista->onDrawRow = [this](ds::DataSet &d, int, ds::DbGrid::EstiloLinha &estilo) {
        const bool saida = d.field(coluna("TIPO")).asString() == u"S";
        estilo.texto = saida ? QColor(Qt::red) : QColor(0, 128, 0);
        estilo.fonte.setBold(saida);
    };
    // The three signals share one slot because a change of value, of state or of row can each
    // alter which controls are usable.
    connect(DtSrc, &ds::DataSource::dataChanged, this, &TFrm_Cad_Livro::DtSrcDataChange);
    connect(DtSrc, &ds::DataSource::stateChanged, this, &TFrm_Cad_Livro::DtSrcDataChange);
    connect(DtSrc, &ds::DataSource::scrolled, this, &TFrm_Cad_Livro::DtSrcDataChange);
    // The names beside the codes are not bound to fields, so they are read again when the entry
    // page comes to the front.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (PageControl1->currentWidget() == TSCadastro)
            mostrarCadastroLivro();
    });
    resize(QSize(860, 600));
}

// A focused edit can still raise editingFinished while the child widgets are being destroyed, and
// EdtContaExit would then run on a form whose own part is already gone. The cash book has no
// EdtConta, hence the test.
TFrm_Cad_Livro::~TFrm_Cad_Livro()
{
    if (EdtConta)
        EdtConta->disconnect(this);
}

// "DATA" becomes CX_DATA in the cash book and CC_DATA in the bank book. It suits just the columns
// both books have under the same ending; CX_AGENCIA or CC_COBRANCA are written out where they are
// used.
QString TFrm_Cad_Livro::coluna(const char *nome) const
{
    return (caixa() ? QStringLiteral("CX_") : QStringLiteral("CC_")) + QString::fromLatin1(nome);
}

// Builds the entry page: first the fields common to both books, then cost centre and agency for
// cash or the account for the bank. The widgets of the other book are not created, so code that
// uses them must test caixa() first.
void TFrm_Cad_Livro::montarCadastro()
{
    auto *f = new QFormLayout(CorpoRolavel(TSCadastro, "RolagemCadastro"));
    // An empty `campo` leaves the edit unbound, as the name boxes need, since their text is set by
    // hand. The event filter is what lets eventFilter see a key before the edit takes it.
    const auto edit = [this](const char *nome, const QString &campo) {
        auto *e = Nomeado(new QLineEdit(TSCadastro), nome);
        if (!campo.isEmpty())
            ds::FieldBinding::ligar(e, DtSrc, campo);
        e->installEventFilter(this);
        return e;
    };
    const auto botao = [this](const char *nome) {
        auto *b = Nomeado(new QPushButton(QStringLiteral("..."), TSCadastro), nome);
        b->setFixedWidth(30);
        // Without a focus policy a click leaves the focus in the edit, so pressing the button does
        // not by itself end the typing and set off the check of a half-typed code.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    DBTSeq = Nomeado(new QLabel(TSCadastro), "DBTSeq");
    ds::FieldBinding::ligar(DBTSeq, DtSrc, coluna("SEQ"));
    f->addRow(QStringLiteral("Sequencial"), DBTSeq);
    EdtData = edit("EdtData", coluna("DATA"));
    EdtData->setEnabled(false);
    f->addRow(QStringLiteral("Data"), EdtData);
    EdtDocumento = edit("EdtDocumento", coluna("DOCUMENTO"));
    f->addRow(QStringLiteral("Documento"), EdtDocumento);
    EdtValor = edit("EdtValor", coluna("VALOR"));
    f->addRow(QStringLiteral("Valor"), EdtValor);
    EdtHistorico = edit("EdtHistorico", coluna("HISTORICO"));
    f->addRow(QStringLiteral("Histórico"), EdtHistorico);
    LigarTeclasConsulta({EdtHistorico}, {EdtHistorico}, [this] { BtnHistoricoClick(); });
    RGTipo = Nomeado(new QGroupBox(QStringLiteral("Tipo"), TSCadastro), "RGTipo");
    GrupoTipo = new QButtonGroup(RGTipo);
    auto *tipos = new QHBoxLayout(RGTipo);
    const QString textos[] = {QStringLiteral("&Entrada"), QStringLiteral("&Saída")};
    // The button ids 0 and 1 are positions in the value list bound below: Entrada goes with E and
    // Saída with S. Changing the order of one list means changing the other.
    for (int i = 0; i < 2; ++i) {
        auto *r = new QRadioButton(textos[i], RGTipo);
        GrupoTipo->addButton(r, i);
        tipos->addWidget(r);
    }
    ds::FieldBinding::ligar(GrupoTipo, DtSrc, coluna("TIPO"), {QStringLiteral("E"), QStringLiteral("S")});
    f->addRow(RGTipo);
    if (caixa()) {
        EdtCentro = edit("EdtCentro", QStringLiteral("CX_CENTRODECUSTOS"));
        EdtCentro->setFixedWidth(80);
        EdtCentroDescricao = edit("EdtCentroDescricao", {});
        EdtCentroDescricao->setReadOnly(true);
        BtnCentro = botao("BtnCentro");
        connect(BtnCentro, &QPushButton::clicked, this, &TFrm_Cad_Livro::BtnCentroClick);
        // Leaving the code field looks its description up again; mostrarCadastroLivro just shows
        // it, and an unknown centre is refused later, in gravarLinha.
        connect(EdtCentro, &QLineEdit::editingFinished, this, [this] { mostrarCadastroLivro(); });
        f->addRow(QStringLiteral("Centro de Custos"), Linha({EdtCentro, EdtCentroDescricao, BtnCentro}));
        EdtAgencia = edit("EdtAgencia", QStringLiteral("CX_AGENCIA"));
        EdtAgencia->setFixedWidth(80);
        EdtAgenciaNome = edit("EdtAgenciaNome", {});
        EdtAgenciaNome->setReadOnly(true);
        BtnAgencia = botao("BtnAgencia");
        connect(BtnAgencia, &QPushButton::clicked, this, &TFrm_Cad_Livro::BtnAgenciaClick);
        connect(EdtAgencia, &QLineEdit::editingFinished, this, [this] { mostrarCadastroLivro(); });
        LigarTeclasConsulta({EdtAgencia}, {}, [this] { BtnAgenciaClick(); });
        f->addRow(QStringLiteral("Agência"), Linha({EdtAgencia, EdtAgenciaNome, BtnAgencia}));
        LblAvisoAgencia = Nomeado(new QLabel(QStringLiteral("Atenção, caso não informar uma agência, lançamento ficará visível apenas para "
                                                            "usuários com acesso total ao sistema"),
                                             TSCadastro),
                                  "LblAvisoAgencia");
        LblAvisoAgencia->setStyleSheet(QStringLiteral("color: red;"));
        LblAvisoAgencia->setWordWrap(true);
        f->addRow(LblAvisoAgencia);
    } else {
        EdtConta = edit("EdtConta", QStringLiteral("CC_COBRANCA"));
        EdtConta->setFixedWidth(80);
        EdtContaRotulo = edit("EdtContaRotulo", {});
        EdtContaRotulo->setReadOnly(true);
        BtnConta = botao("BtnConta");
        connect(BtnConta, &QPushButton::clicked, this, &TFrm_Cad_Livro::BtnContaClick);
        // Unlike the cash codes, the account is checked as soon as the field is left, and an
        // unknown one is cleared.
        connect(EdtConta, &QLineEdit::editingFinished, this, &TFrm_Cad_Livro::EdtContaExit);
        f->addRow(QStringLiteral("Conta Bancária"), Linha({EdtConta, EdtContaRotulo, BtnConta}));
    }
}

void TFrm_Cad_Livro::FormCreate()
{
    TFrm_Cad_Pai::FormCreate();
    aplicarDireitos();
}

// The accounts are filled here because the signal from the agency bar is ignored until the window
// is visible.
void TFrm_Cad_Livro::FormShow()
{
    TFrm_Cad_Pai::FormShow();
    MostrarSoColunas({coluna("DATA"), coluna("SEQ"), coluna("DOCUMENTO"), coluna("HISTORICO"), coluna("TIPO"), coluna("VALOR")});
    if (!caixa())
        preencherContas();
}

// Two rights act here. The value C in the book's own flag makes the whole screen read-only and
// hides its writing buttons, while the right to change lines governs editing by typing and is
// tested again in btnGravarClick.
void TFrm_Cad_Livro::aplicarDireitos()
{
    if (DireitosUsuario::Flag(caixa() ? QStringLiteral("US_CAIXA") : QStringLiteral("US_CONTACORRENTE")) == u"C") {
        SomenteLeitura();
        for (QPushButton *b : {BtnIncluir, BtnExcluir, BtnGravar, BtnCancelar})
            b->hide();
    }
    // Typing edits a line only with the right to change the book's lines.
    const bool altera = !DireitosUsuario::Negado(caixa() ? QStringLiteral("US_LANC_CAIXA") : QStringLiteral("US_LANC_CONTACORRENTE"));
    // Both conditions are needed: a user who may change lines must still not start an edit on a
    // screen that was made read-only above.
    DtSrc->setAutoEdit(altera && !controle().somenteLeitura());
}

// Entry 0 of the agency list means all lines, entry 1 the lines without an agency, and from entry
// 2 on one agency, whose code is the entry's data. A hidden bar or no selection (-1) also counts
// as all. `codigo` is written just for one agency, so callers set it to 0 beforehand.
Razao::FiltroSaldos::Agencia TFrm_Cad_Livro::agenciaEscolhida(int *codigo) const
{
    const int i = cbAgenciaNome->currentIndex();
    if (!const_cast<TFrm_Cad_Livro *>(this)->controle().mostrarAgencia || i <= 0)
        return Razao::FiltroSaldos::Agencia::Todas;
    if (i == 1)
        return Razao::FiltroSaldos::Agencia::Sem;
    *codigo = cbAgenciaNome->currentData().toInt();
    return Razao::FiltroSaldos::Agencia::Uma;
}

// Rebuilds the account list for the chosen agency and goes back to "all accounts", dropping any
// earlier choice. The flag stays up until the last index change, so no search starts from here. If
// reading fails, the error is shown and the entries added so far remain.
void TFrm_Cad_Livro::preencherContas()
{
    m_preenchendoContas = true;
    cbContas->clear();
    cbContas->addItem(QStringLiteral("TODAS CONTAS BANCÁRIAS..."));
    int codigo = 0;
    const auto agencia = agenciaEscolhida(&codigo);
    try {
        for (const Razao::ContaBancaria &c : Razao::ContasBancarias(m_dm.SQLConnect())) {
            // With agency 3 chosen, an account of agency 5 and an account without an agency are
            // both skipped; with "no agency" chosen, just accounts whose agency is null stay. For
            // all agencies neither test applies.
            if ((agencia == Razao::FiltroSaldos::Agencia::Sem && !c.agencia.isNull())
                || (agencia == Razao::FiltroSaldos::Agencia::Uma && (c.agencia.isNull() || c.agencia.toInt() != codigo)))
                continue;
            cbContas->addItem(c.entrada(), c.codigo);
        }
    } catch (...) {
        TratarErro(std::current_exception());
    }
    cbContas->setCurrentIndex(0);
    m_preenchendoContas = false;
}

// After the base class's own handling, collects the screen's choices and lets MontarPesquisaLivro
// build the condition, which is applied on top of the screen's original SQL.
void TFrm_Cad_Livro::BtnExecutaPesquisaClick()
{
    TFrm_Cad_Pai::BtnExecutaPesquisaClick();
    Cadeia &lista = caixa() ? m_dm.cds_caixa : m_dm.cds_contacorrente;
    PedidoPesquisaLivro pedido;
    pedido.texto = EdtPesquisa->text();
    pedido.agencia = agenciaEscolhida(&pedido.codigoAgencia);
    pedido.rotuloAgencia = cbAgenciaNome->currentText();
    // The cash book has no account list, and entry 0 is "all accounts"; in both cases `conta`
    // stays unset and does not narrow the search.
    if (cbContas && cbContas->currentIndex() > 0) {
        pedido.conta = cbContas->currentData().toInt();
        pedido.rotuloConta = cbContas->currentText();
    }
    // With nothing to search by and no agency bar, the list is opened if need be and counted,
    // without a new query. When the bar is shown, even an empty request goes on to the query
    // below.
    if (pedido.texto.trimmed().isEmpty() && pedido.agencia == Razao::FiltroSaldos::Agencia::Todas && !pedido.conta
        && !controle().mostrarAgencia) {
        if (!lista.isActive())
            lista.open();
        StsBr1->setText(controle().TotalRegistros());
        return;
    }
    CentralizarPainelBusca();
    pnBuscandoRegistrosInterior->setText(QStringLiteral("AGUARDE, BUSCANDO DADOS..."));
    pnBuscandoRegistros->show();
    // The query blocks the event loop, so a panel that was merely shown would not be drawn until
    // the query ended; repaint draws it at once.
    pnBuscandoRegistros->repaint();
    PesquisaRapida pesquisa;
    try {
        pesquisa = MontarPesquisaLivro(m_dm.SQLConnect(), m_livro, pedido);
    } catch (...) {
        // The panel has to go before the error is shown, or it would stay over the list after this
        // early return.
        pnBuscandoRegistros->hide();
        TratarErro(std::current_exception());
        return;
    }
    AplicarPesquisaRapida(*this, lista, controle().SQLOriginal, pesquisa);
    pnBuscandoRegistros->hide();
}

// Starts a new line in one of two ways. A screen that loads its list leaves it to the base class;
// one that starts blank prepares the row here. The steps after that run just if the data set
// really reached the insert state, since either way may end without a new row.
void TFrm_Cad_Livro::btnIncluirClick()
{
    if (!controle().emBranco()) {
        TFrm_Cad_Pai::btnIncluirClick();
    } else if (controle().podeAlterar()) {
        Cadeia &lista = caixa() ? m_dm.cds_caixa : m_dm.cds_contacorrente;
        const QDate hoje = Relogio::Hoje();
        const int sequencia = Razao::SequenciaDoDia(m_dm.SQLConnect(), m_livro, hoje);
        // Searching for the key the new line is due to take narrows the list before it is opened,
        // instead of loading the whole book. It has to come before the append, because it replaces
        // the query under the list.
        localizar(hoje, sequencia);
        if (!lista.isActive())
            lista.open();
        lista.append();
        lista.field(coluna("DATA")).setValue(hoje);
        lista.field(coluna("TIPO")).setValue(QStringLiteral("E"));
        // This number is provisional: gravarLinha does not send it for a new line, and finds the
        // row afterwards by the sequence the ledger returned.
        lista.field(coluna("SEQ")).setValue(sequencia);
        int agencia = 0;
        // The new line starts with the agency being viewed; with all lines or those without an
        // agency in view, the field is left as it is.
        if (caixa() && agenciaEscolhida(&agencia) == Razao::FiltroSaldos::Agencia::Uma)
            lista.field(QStringLiteral("CX_AGENCIA")).setValue(agencia);
    }
    if (DtSrc->state() != DataSetState::Insert)
        return;
    // The default account is written into the new row, so the row must already be in insert state.
    if (!caixa())
        contaPadrao();
    PageControl1->setCurrentWidget(TSCadastro);
    EdtData->setEnabled(true);
    EdtDocumento->setFocus();
}

// Suggests an account for a new bank line. While the user is free to choose in the agency bar but
// has not picked one agency, nothing is suggested; a screen without the bar gets the default of
// any agency. If no default exists, the field keeps its value.
void TFrm_Cad_Livro::contaPadrao()
{
    int agencia = 0;
    const auto escolhida = agenciaEscolhida(&agencia);
    // With an agency chosen, that agency's default account; with the agency
    // bar locked on one entry, the default account of any agency.
    std::optional<int> deAgencia;
    if (escolhida == Razao::FiltroSaldos::Agencia::Uma)
        deAgencia = agencia;
    else if (controle().mostrarAgencia && cbAgenciaNome->isEnabled())
        return;
    if (const auto conta = Razao::ContaBancariaPadrao(m_dm.SQLConnect(), deAgencia)) {
        m_dm.cds_contacorrente.field(QStringLiteral("CC_COBRANCA")).setValue(conta->codigo);
        EdtContaRotulo->setText(conta->rotulo);
    }
}

// Validates the edited row and hands it to the ledger, returning true once it is stored. Whatever
// is refused is shown to the user and gives false, with the row still being edited so that it can
// be corrected and saved again.
bool TFrm_Cad_Livro::gravarLinha()
{
    ds::DataSet &d = *DtSrc->dataSet();
    const bool nova = d.state() == DataSetState::Insert;
    // Text still in the focused edit reaches its field as the focus leaves;
    // the row itself is never posted to the chain, the ledger stores it.
    if (QWidget *foco = QApplication::focusWidget(); foco && TSCadastro->isAncestorOf(foco)) {
        // In the bank book this also runs EdtContaExit, so an account code typed just before
        // saving is checked first; if unknown it is cleared, and the request then fails for lack
        // of an account.
        foco->clearFocus();
        // Focus goes back to the same edit, so a refusal leaves the user where the typing stopped.
        foco->setFocus();
    }
    // Returns false so that each check can show its message and leave in a single statement.
    const auto refusar = [](const QString &texto) {
        Dialogos::MessageDlg(texto, Dialogos::Tipo::Erro, Dialogos::BotaoOk);
        return false;
    };
    const QSqlDatabase db = m_dm.SQLConnect();
    PedidoLancamento p;
    p.contaCorrente = !caixa();
    p.data = d.field(coluna("DATA")).asDate();
    p.tipo = d.field(coluna("TIPO")).asString();
    p.valor = d.field(coluna("VALOR")).asCurrency();
    p.documento = d.field(coluna("DOCUMENTO")).asString();
    p.historico = d.field(coluna("HISTORICO")).asString();
    if (!p.data.isValid())
        return refusar(QStringLiteral("Data inválida, proceda a correção."));
    // The direction is carried by the type and not by the sign, so 0.00 and -5.00 are both
    // refused.
    if (!(p.valor > Currency()))
        return refusar(QStringLiteral("O valor do lançamento deve ser maior que zero."));
    if (caixa()) {
        const ds::Field &centro = d.field(QStringLiteral("CX_CENTRODECUSTOS"));
        // A cost centre is optional: a null one is left out of the request, and a given one must
        // exist in its table. The agency below follows the same rule.
        if (!centro.isNull()) {
            if (Ler(db, QStringLiteral("select CC_CODIGO from CENTROCUSTO where CC_CODIGO = :P"), centro.asInteger()).isNull())
                return refusar(QStringLiteral("Centro de custo não cadastrado."));
            p.centroDeCustos = centro.asInteger();
        }
        const ds::Field &agencia = d.field(QStringLiteral("CX_AGENCIA"));
        if (!agencia.isNull()) {
            if (Ler(db, QStringLiteral("select AC_CODIGO from AGENCIA where AC_CODIGO = :P"), agencia.asInteger()).isNull())
                return refusar(QStringLiteral("Agência não cadastrada."));
            p.agencia = agencia.asInteger();
        }
    } else {
        // A missing account travels as 0, which RecusaDoDialogo refuses with a request to give the
        // bank account.
        p.conta = d.field(QStringLiteral("CC_COBRANCA")).isNull() ? 0 : d.field(QStringLiteral("CC_COBRANCA")).asInteger();
    }
    // A stored line keeps its date and sequence (its key) and its origin.
    const ResultadoLancamento r = nova ? GravarLancamento(db, p) : AlterarLancamento(db, p, d.field(coluna("SEQ")).asInteger());
    // The row has not been cancelled at this point, so what was typed survives the refusal.
    if (!r.lancado)
        return refusar(r.recusa);
    // The line is stored by the ledger: the edited row is dropped and the
    // stored one read back.
    d.cancel();
    // The key comes from the result and not from the row, since a new line may have taken another
    // sequence than the one shown while it was being typed.
    localizar(r.data, r.sequencia);
    return true;
}

// Puts the list on the line with this date and sequence, the pair that identifies a line within
// its book. A loaded list is reopened to pick up the change and walked row by row; if no row
// matches, it is left at its end. A blank-start screen runs a search for just that line.
void TFrm_Cad_Livro::localizar(const QDate &data, int sequencia)
{
    Cadeia &lista = caixa() ? m_dm.cds_caixa : m_dm.cds_contacorrente;
    if (!controle().emBranco()) {
        lista.close();
        lista.open();
        for (lista.first(); !lista.eof(); lista.next())
            if (lista.field(coluna("DATA")).asDate() == data && lista.field(coluna("SEQ")).asInteger() == sequencia)
                return;
        return;
    }
    const QString alias = caixa() ? QString() : QStringLiteral("CC.");
    PesquisaRapida p;
    // For the cash book this gives CX_DATA = :PDATA and CX_SEQ = :PSEQ; for the bank book the
    // columns carry the CC. alias, as in CC.CC_DATA.
    p.condicao = QStringLiteral("%1%2 = :PDATA and %1%3 = :PSEQ").arg(alias, coluna("DATA"), coluna("SEQ"));
    p.parametros = {{QStringLiteral("PDATA"), data}, {QStringLiteral("PSEQ"), sequencia}};
    p.descricao = QStringLiteral("Data igual a ") + data.toString(FormatoData) + QStringLiteral(" Sequencial igual a ") + QString::number(sequencia);
    AplicarPesquisaRapida(*this, lista, controle().SQLOriginal, p);
}

// Replaces the base class's saving, which is not called, so the row reaches the book through
// gravarLinha alone. The right to change lines is tested for an edit and not for an insert: a user
// without it can still post new lines.
void TFrm_Cad_Livro::btnGravarClick()
{
    if (DtSrc->state() == DataSetState::Edit
        && DireitosUsuario::Negado(caixa() ? QStringLiteral("US_LANC_CAIXA") : QStringLiteral("US_LANC_CONTACORRENTE"))) {
        Informar(QStringLiteral("Desculpe, você não tem permissão para alterar lançamentos!"));
        return;
    }
    // gravarLinha stands last because it writes; it must not run unless the state and the screen's
    // permission have both been accepted.
    if ((DtSrc->state() == DataSetState::Insert || DtSrc->state() == DataSetState::Edit) && controle().podeAlterar() && gravarLinha()) {
        EdtData->setEnabled(false);
        AtualizarBotoes();
    }
}

void TFrm_Cad_Livro::btnCancelarClick()
{
    TFrm_Cad_Pai::btnCancelarClick();
    EdtData->setEnabled(false);
}

// The cash book ignores the request here as well as hiding the button, so a call that arrives by
// another path than the button does nothing.
void TFrm_Cad_Livro::clicarExcluir()
{
    if (!caixa())
        TFrm_Cad_Pai::clicarExcluir();
}

void TFrm_Cad_Livro::btnExcluirClick()
{
    // Deleting needs a bank line that is stored and current: not in the cash book, not during an
    // edit or insert, and not on a closed or empty list.
    if (caixa() || DtSrc->state() != DataSetState::Browse || !DtSrc->dataSet()->isActive() || DtSrc->dataSet()->isEmpty())
        return;
    // The ledger's rule, said before the question.
    try {
        // A list without the origin column counts as having an empty origin; findField is tested
        // for null for that reason.
        const ds::Field *origem = DtSrc->dataSet()->findField(coluna("RECLOCPRO"));
        Razao::VerificarExclusao(DtSrc->dataSet()->field(coluna("DATA")).asDate(), origem ? origem->asString() : QString());
    } catch (const Razao::LancamentoRecusado &e) {
        Informar(e.mensagem());
        return;
    }
    // Reached only when the ledger raised no refusal; the base class carries on with the deletion.
    TFrm_Cad_Pai::btnExcluirClick();
}

// Returns true when the ledger refuses a change to the current line, after telling the user. Rows
// already in edit or insert, empty lists and screens that do not edit by typing give false without
// asking the ledger. Turning autoEdit off is what stops the message from repeating at the next
// key.
bool TFrm_Cad_Livro::recusarAlteracao()
{
    ds::DataSet *d = DtSrc->dataSet();
    if (!d || !d->isActive() || d->isEmpty() || d->state() != DataSetState::Browse || !DtSrc->autoEdit())
        return false;
    try {
        const ds::Field *origem = d->findField(coluna("RECLOCPRO"));
        Razao::VerificarAlteracao(d->field(coluna("DATA")).asDate(), origem ? origem->asString() : QString());
        return false;
    } catch (const Razao::LancamentoRecusado &e) {
        // Another day's line, or an operation's: said once, and the screen no
        // longer edits by typing.
        DtSrc->setAutoEdit(false);
        Informar(e.mensagem());
        return true;
    }
}

bool TFrm_Cad_Livro::eventFilter(QObject *objeto, QEvent *evento)
{
    if (auto *w = qobject_cast<QWidget *>(objeto); evento->type() == QEvent::KeyPress && w && TSCadastro->isAncestorOf(w)) {
        const auto *tecla = static_cast<QKeyEvent *>(evento);
        // Just keys that produce a printable character are checked, so arrows and other keys
        // without text still move around a refused line. Returning true swallows the key before
        // the edit can start changing the row.
        if (!tecla->text().isEmpty() && tecla->text().at(0).isPrint() && recusarAlteracao())
            return true;
    }
    return TFrm_Cad_Pai::eventFilter(objeto, evento);
}

// Recomputes which controls are usable from the current state, with no memory of earlier calls, so
// it can run on any signal and in any order.
void TFrm_Cad_Livro::DtSrcDataChange()
{
    ds::DataSet *d = DtSrc->dataSet();
    const bool editando = d && Editando(*d);
    // A stored line keeps its date (its key): only a new line takes one.
    EdtData->setEnabled(d && d->state() == DataSetState::Insert);
    if (caixa()) {
        // The agency of a cash line can be changed just while the agency bar is free; a bar locked
        // on one entry locks these too.
        for (QWidget *w : {static_cast<QWidget *>(EdtAgencia), static_cast<QWidget *>(EdtAgenciaNome), static_cast<QWidget *>(BtnAgencia)})
            w->setEnabled(cbAgenciaNome->isEnabled());
        // A receipt describes a stored line, so it waits until an edit or insert has ended.
        BtnRecibo->setEnabled(d && d->isActive() && !d->isEmpty() && !editando);
    } else {
        // Choosing another account starts a search, which would replace the list under the row
        // being edited.
        cbContas->setEnabled(!editando);
    }
}

// Fills the boxes that show names beside the codes, reading them from the database by the row's
// current values. It writes nothing to the row, so it can run while browsing as well as while
// editing.
void TFrm_Cad_Livro::mostrarCadastroLivro()
{
    ds::DataSet *d = DtSrc->dataSet();
    if (!d || !d->isActive())
        return;
    const QSqlDatabase db = m_dm.SQLConnect();
    try {
        if (caixa()) {
            const ds::Field &agencia = d->field(QStringLiteral("CX_AGENCIA"));
            const QVariant nome = agencia.isNull() ? QVariant()
                                                   : Ler(db, QStringLiteral("select AC_NOME from AGENCIA where AC_CODIGO = :P"), agencia.asInteger());
            EdtAgenciaNome->setText(nome.toString().trimmed());
            // The red warning follows the field and not the name: a code without a matching agency
            // leaves the name blank but hides the warning.
            LblAvisoAgencia->setVisible(agencia.isNull());
            const ds::Field &centro = d->field(QStringLiteral("CX_CENTRODECUSTOS"));
            EdtCentroDescricao->setText(
                centro.isNull() ? QString()
                                : Ler(db, QStringLiteral("select CC_DESCRICAO from CENTROCUSTO where CC_CODIGO = :P"), centro.asInteger())
                                      .toString()
                                      .trimmed());
        } else {
            mostrarConta(d->field(QStringLiteral("CC_COBRANCA")).value());
        }
    } catch (...) {
        TratarErro(std::current_exception());
    }
}

// Clears the label first, so a null, blank or unknown code ends with an empty label and not the
// previous line's. It shows no message, as it also runs while the user is simply browsing.
void TFrm_Cad_Livro::mostrarConta(const QVariant &codigo)
{
    EdtContaRotulo->clear();
    if (codigo.isNull() || codigo.toString().trimmed().isEmpty())
        return;
    if (const auto conta = Razao::ContaDoCodigo(m_dm.SQLConnect(), codigo.toInt()))
        EdtContaRotulo->setText(conta->rotulo);
}

// Checks a typed account code when the field is left. A known code is stored in the row together
// with its label; an unknown one empties field, edit and label, so that it cannot be saved by
// mistake. Outside an edit, or with an empty box, nothing is checked.
void TFrm_Cad_Livro::EdtContaExit()
{
    ds::DataSet *d = DtSrc->dataSet();
    const QString codigo = EdtConta->text().trimmed();
    if (!d || !Editando(*d) || codigo.isEmpty())
        return;
    bool numero = false;
    const int c = codigo.toInt(&numero);
    // toInt gives 0 for text such as "abc", so `numero` decides whether there is a code to look up
    // at all.
    const auto conta = numero ? Razao::ContaBancariaDe(m_dm.SQLConnect(), c) : std::nullopt;
    if (!conta) {
        d->field(QStringLiteral("CC_COBRANCA")).clear();
        EdtConta->clear();
        EdtContaRotulo->clear();
        Informar(QStringLiteral("Desculpe, não existe nenhuma conta bancária informada com este código!"));
        return;
    }
    d->field(QStringLiteral("CC_COBRANCA")).setValue(conta->codigo);
    EdtContaRotulo->setText(conta->rotulo);
}

void TFrm_Cad_Livro::BtnHistoricoClick()
{
    if (!DMSearch)
        return;
    // Browsing, the cash screen leaves the line as it is.
    if (caixa() && DtSrc->dataSet() && DtSrc->dataSet()->isActive() && !Editando(*DtSrc->dataSet()))
        return;
    AbrirConsultaCodigo(*this, *DtSrc,
                        {QStringLiteral("HISTÓRICOS - Consulta"), DMSearch->cds_procura_historicos, EdtHistorico,
                         [this](const ds::DataSet &h, ds::DataSet &r) {
                             r.field(coluna("HISTORICO")).setValue(h.field(QStringLiteral("HS_DESCRICAO")).value());
                         }});
    EdtHistorico->setFocus();
}

void TFrm_Cad_Livro::BtnCentroClick()
{
    // While the list is merely being browsed the look-up does not open, so a pick cannot alter a
    // stored line that nobody started to edit.
    if (!DMSearch || (DtSrc->dataSet() && DtSrc->dataSet()->isActive() && !Editando(*DtSrc->dataSet())))
        return;
    AbrirConsultaCodigo(*this, *DtSrc,
                        {QStringLiteral("CENTRO DE CUSTO - Consulta"), DMSearch->cds_centrocusto, nullptr,
                         [this](const ds::DataSet &c, ds::DataSet &r) {
                             r.field(QStringLiteral("CX_CENTRODECUSTOS")).setValue(c.field(QStringLiteral("CC_CODIGO")).value());
                             // The description is set by hand because its box is not bound to a
                             // field; the picked row already holds it, which saves another query.
                             EdtCentroDescricao->setText(c.field(QStringLiteral("CC_DESCRICAO")).asString());
                         }});
}

void TFrm_Cad_Livro::BtnAgenciaClick()
{
    if (!DMSearch || (DtSrc->dataSet() && DtSrc->dataSet()->isActive() && !Editando(*DtSrc->dataSet())))
        return;
    AbrirConsultaCodigo(*this, *DtSrc,
                        {QStringLiteral("AGÊNCIAS - Consulta"), DMSearch->cds_procura_agencias, EdtAgenciaNome,
                         [this](const ds::DataSet &a, ds::DataSet &r) {
                             r.field(QStringLiteral("CX_AGENCIA")).setValue(a.field(QStringLiteral("AC_CODIGO")).value());
                             EdtAgenciaNome->setText(a.field(QStringLiteral("AC_NOME")).asString());
                             // The line now has an agency, so the warning about lines without one
                             // no longer applies.
                             LblAvisoAgencia->hide();
                         }});
}

void TFrm_Cad_Livro::BtnContaClick()
{
    if (!DMSearch)
        return;
    AbrirConsultaCodigo(*this, *DtSrc,
                        {QStringLiteral("Conta Bancária - Consulta"), DMSearch->cds_ContaBancaria, nullptr,
                         [this](const ds::DataSet &c, ds::DataSet &r) {
                             // The picked account is read again through the ledger, so the label
                             // has the same form as for a typed code. If the ledger does not find
                             // it, row and label stay as they were.
                             const auto conta = Razao::ContaBancariaDe(m_dm.SQLConnect(), c.field(QStringLiteral("CC_CODIGO")).asInteger());
                             if (!conta)
                                 return;
                             r.field(QStringLiteral("CC_COBRANCA")).setValue(conta->codigo);
                             EdtContaRotulo->setText(conta->rotulo);
                         }});
}

// Gathers the receipt's data from the current cash line. It reads CX_ columns by their full names,
// so it must not be called in the bank book, where the receipt button does not exist.
DadosRecibo TFrm_Cad_Livro::DadosDoRecibo() const
{
    const ds::DataSet &d = *DtSrc->dataSet();
    DadosRecibo r;
    const Currency valor = d.field(QStringLiteral("CX_VALOR")).asCurrency();
    // A value of zero or less is left unset in the receipt.
    if (valor > Currency())
        r.valor = valor;
    r.data = d.field(QStringLiteral("CX_DATA")).asDate();
    r.referente = EdtHistorico->text() + QStringLiteral(" (lançamento ") + d.field(QStringLiteral("CX_SEQ")).asString() + u')';
    // For an entry the payer is left unset, because the cash line does not say who paid.
    if (d.field(QStringLiteral("CX_TIPO")).asString() != u"E") {
        // The agency pays what leaves its cash.
        const ds::DataSet &cf = m_dm.cds_configuracoes;
        r.pagante = {cf.field(QStringLiteral("CF_NOMEIMOB")).asString(), true, cf.field(QStringLiteral("CF_CNPJ")).asString()};
    }
    return r;
}

// The form is filled before exec opens it as a modal dialog, so the user sees the line's data from
// the start.
void TFrm_Cad_Livro::BtnReciboClick()
{
    ds::DataSet *d = DtSrc->dataSet();
    if (!d || !d->isActive() || d->isEmpty())
        return;
    TFrm_PreencheDocumentos documentos(this);
    documentos.Preencher(DadosDoRecibo());
    documentos.exec();
}
