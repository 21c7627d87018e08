/*
 * Runs the sales registry: a list searched by text, agency and period, and a record page whose
 * tabs cover prices, payment, commission, secondary parties and notes. The sale and its child rows
 * live in datasets of two data modules, which the form borrows and puts back when destroyed. A
 * hook on the sales dataset writes dependent rows along with the sale. Commission edits go through
 * one cycle of reading the fields, computing and writing back, while participants, secondary
 * buyers and instalments need a sale already stored. Dataset signals and tab changes drive the
 * refreshing, with flags that hold it back during inclusion, opening and validation.
 */
#include "sales/ValoresVendaTela.h"
#include "sales/UCad_Vendas.h"

#include "clients/ControlesCliente.h"
#include "common/data/Cadeia.h"
#include "common/data/LinhasVenda.h"
#include "common/data/UDM.h"
#include "common/data/UDM_2.h"
#include "common/data/UDMSearch.h"
#include "common/forms/ConsultaCodigo.h"
#include "common/forms/ConsultaCorretores.h"
#include "common/forms/ExibirModal.h"
#include "common/forms/LinhaControles.h"
#include "common/forms/PassosCadastro.h"
#include "common/forms/RegistroJanelas.h"
#include "finance/receivables/UCad_Contas.h"
#include "finance/receivables/UContasSituacao.h"
#include "platform/core/Relogio.h"
#include "platform/data/Conexao.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"
#include "properties/RegrasImoveis.h"
#include "sales/AcoesTela.h"
#include "sales/OperacoesVendas.h"
#include "sales/PesquisaVendas.h"
#include "sales/UCad_VendasEquipe.h"

#include <QApplication>
#include <QScopeGuard>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <string>
#include <tuple>

using ds::DataSetState;

namespace {

const QString Todas = QStringLiteral("TODAS AS AGÊNCIAS");
const QString AbraRegistro = QStringLiteral("Abra um registro antes de alterar os dados!");
// The key under which the commission control is looked up in the window registry. While nothing is
// registered under it, the button is disabled and a click ends without opening anything.
const QString JanelaComissoes = QStringLiteral("TFrm_Venda_Comissao");


// The title chooses the dialog: without one the plain information box is used, with one the titled
// message box.
void Informar(const QString &texto, const QString &titulo = {})
{
    if (titulo.isEmpty())
        Dialogos::MessageDlg(texto, Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
    else
        Dialogos::MessageBox(texto, titulo, Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
}

// A broker's agency code as its box shows it: none, not 0, for a broker without one.
QString TextoAgencia(const QVariant &agencia)
{
    return agencia.isNull() ? QString() : agencia.toString();
}

// Turns a null field or text that cannot be read as a percentage into the default Percentual, so
// callers can compare and compute without handling a missing value.
Percentual PercentualDoCampo(const ds::Field &f)
{
    return f.isNull() ? Percentual() : Percentual::deTexto(f.asDecimal()).value_or(Percentual());
}

// A decimal field takes typed text in the Brazilian form.
QString TextoPercentual(Percentual p)
{
    // The SQL form uses a point, so "12.5" is handed to the field as "12,5".
    return p.paraSql().replace(u'.', u',');
}

// Writes only on a real change, which spares the record needless change signals. The null test
// matters on its own: a null field already reads as the default value, so without it a computed
// zero would be taken as equal and the column would stay null.
void GravarPercentual(ds::Field &f, Percentual p)
{
    if (PercentualDoCampo(f) != p || f.isNull())
        f.setValue(TextoPercentual(p));
}

// Follows the same rule as GravarPercentual: an equal amount is not written again, but a null
// field is filled even when the amount is zero.
void GravarValor(ds::Field &f, Currency v)
{
    if (f.asCurrency() != v || f.isNull())
        f.setAsCurrency(v);
}

// Makes a named box and binds it when both a source and a field are given. With either of them
// null the box is free and its text is set by code. A read-only box also gives up the focus, so
// the Tab key passes over it.
QLineEdit *Caixa(QWidget *pai, const char *nome, ds::DataSource *fonte, const char *campo, int largura = 0, bool leitura = false)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    if (fonte && campo)
        ds::FieldBinding::ligar(e, fonte, QString::fromLatin1(campo));
    if (largura > 0)
        e->setFixedWidth(largura);
    if (leitura) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    return e;
}

QLabel *Rotulo(QWidget *pai, const QString &texto)
{
    return new QLabel(texto, pai);
}

} // namespace

// The data sources for participants, ledger rows, secondary parties and instalments wrap datasets
// owned by the two data modules, so both modules must outlive the form. The sales statement is
// remembered as m_sqlBase, from which FormCreate builds the searches and which the destructor puts
// back.
TFrm_Cad_Vendas::TFrm_Cad_Vendas(QWidget *owner, TDM &dm, TDM_2 &dm2)
    : TFrm_Cad_Pai(owner, CreateQueryAgencia(dm.cds_vendas.dst(), QStringLiteral("S"), FlagUsuario("US_AGENCIA"), FlagUsuario("US_GERENTE_AGENCIA")),
                   dm.cds_vendas, QStringLiteral("Frm_Cad_Vendas"))
    , dsVendaParticipantes(&dm.cds_vendaparticipantes, this)
    , dsVendaLancamentos(&dm.cds_vendalancamentos, this)
    , dsCompradoresSecundarios(dm2.cds_vendascompsecundarios, this)
    , dsVendedoresSecundarios(dm2.cds_vendasVendedsecundarios, this)
    , dsParcelas(dm2.cds_VendascontasreceberParc, this)
    , m_dm(dm)
    , m_dm2(dm2)
    , m_sqlBase(dm.cds_vendas.dst().sql())
{
    setWindowTitle(QStringLiteral("VENDAS - Cadastro"));
    LblTitulo->setText(QStringLiteral("Cadastro de Vendas"));
    // The widgets are built before the signals are connected, because the handlers connected below
    // touch the header buttons, the tabs and the own-property box without testing whether they
    // exist.
    montarCabecalho();
    montarCadastro();
    ligarRegras();
    connect(DtSrc, &ds::DataSource::dataChanged, this, &TFrm_Cad_Vendas::DtSrcDataChange);
    connect(DtSrc, &ds::DataSource::scrolled, this, &TFrm_Cad_Vendas::DtSrcDataChange);
    connect(DtSrc, &ds::DataSource::dataSetChanged, this, &TFrm_Cad_Vendas::DtSrcDataChange);
    connect(DtSrc, &ds::DataSource::stateChanged, this, &TFrm_Cad_Vendas::DtSrcDataChange);
    // The list's joined columns come with each reading: their titles, no two alike, are given again.
    connect(DtSrc, &ds::DataSource::dataSetChanged, this, [this] {
        // The query joins clients and brokers twice, and the second copy of a column carries the
        // suffix _1: CL_NOME is the buyer's name and CL_NOME_1 the seller's. A column the current
        // statement lacks is skipped.
        static const std::pair<const char *, const char *> Titulos[] = {
            {"CL_CODIGO", "Comprador"},       {"CL_NOME", "Nome Comprador"}, {"CL_CODIGO_1", "Vendedor"},
            {"CL_NOME_1", "Nome Vendedor"},   {"VE_DATA", "Vendido em"},     {"IM_CODIGO", " Imóvel"},
            {"CO_CODIGO", "Corretor"},        {"CO_NOME", "Nome Corretor"},
        };
        for (const auto &[campo, titulo] : Titulos)
            if (ds::Field *f = vendas().findField(QString::fromLatin1(campo)))
                f->setDisplayLabel(QString::fromUtf8(titulo));
    });
    // A new sale has no instalments; back to browsing, the row shown has its
    // own. Only the record page shows them: the list's own openings read none
    // (reading them may mend a sale's stale link, which is no list's business).
    connect(DtSrc, &ds::DataSource::stateChanged, this, [this] {
        // Entering Edit is left out because the sale is still the same one, and its instalments
        // were read when the row was shown.
        if (PageControl1->currentWidget() == TSCadastro && vendas().state() != DataSetState::Edit)
            Protegido([this] { carregarParcelas(); });
    });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (PageControl1->currentWidget() == TSCadastro)
            Protegido([this] { TSCadastroShow(); });
    });
    resize(QSize(1180, 700));
}

// Gives the shared datasets back to the data module as the form found them: hook, statement and
// closed state. Anything new that this form changes on them must be undone here as well.
TFrm_Cad_Vendas::~TFrm_Cad_Vendas()
{
    Cadeia &v = m_dm.cds_vendas;
    // Done first because the hook installed by ligarRegras captures this form. Left in place, a
    // later save of a sale would call into a destroyed object.
    v.regras.depoisDoRegistro = m_depoisDoRegistroAnterior;
    // A record still being typed is dropped before closing, so the close does not meet a pending
    // edit.
    if (v.state() != DataSetState::Browse && v.isActive())
        v.cancel();
    v.close();
    v.dst().close();
    v.dst().setSql(m_sqlBase);
    m_dm.cds_vendaparticipantes.close();
}

Cadeia &TFrm_Cad_Vendas::vendas() const
{
    return m_dm.cds_vendas;
}

// Returns the key of the sale on screen, or 0 when there is none. An empty list still has a
// current record during an inclusion, hence the Insert test. Callers rely on 0 meaning "no sale",
// for example to read no instalments.
int TFrm_Cad_Vendas::vendaAtual() const
{
    const Cadeia &v = vendas();
    if (!v.isActive() || (v.isEmpty() && v.state() != DataSetState::Insert))
        return 0;
    return v.field(QStringLiteral("VE_CODIGO")).asInteger();
}

bool TFrm_Cad_Vendas::inserindo() const
{
    return vendas().isActive() && vendas().state() == DataSetState::Insert;
}

bool TFrm_Cad_Vendas::editando() const
{
    return vendas().isActive() && EmEdicao(vendas());
}

// A look-up needs a record; a browsed one is put in edit by the caller.
bool TFrm_Cad_Vendas::registroAberto()
{
    const Cadeia &v = vendas();
    // An empty list passes while a first sale is being typed, since that record exists only in the
    // dataset so far.
    if (v.isActive() && (!v.isEmpty() || EmEdicao(v)))
        return true;
    Informar(AbraRegistro);
    return false;
}

// Translates the bar into the text the commission control receives: empty for the whole list, "0"
// for item 1, which stands for brokers without an agency, and otherwise the agency code held by
// the item.
QString TFrm_Cad_Vendas::AgenciaComissoes() const
{
    const int item = cbAgenciaNome->currentIndex();
    if (item <= 0)
        return {};
    return item == 1 ? QStringLiteral("0") : cbAgenciaNome->currentData().toString();
}

// Adds this registry's own buttons and the period boxes to what the base form built. FormCreate
// later decides, by the user's flags, which of them are shown.
void TFrm_Cad_Vendas::montarCabecalho()
{
    BtnDocumentos = AdicionarBotao("BtnDocumentos", QStringLiteral("&Documentos"), QStringLiteral("Documentos|Gera documentos da venda"));
    BtnDocumentos->setEnabled(false);
    BtnComissoes = AdicionarBotao("BtnComissoes", QStringLiteral("Pagar Comissões Corretores"),
                                  QStringLiteral("Comissões|Controle das comissões dos corretores"));
    BtnCreditos = AdicionarBotao("BtnCreditos", QStringLiteral("Créditos Das Vendas"), QStringLiteral("Créditos|Relatórios dos créditos das vendas"));
    // Stays hidden until DtSrcDataChange finds that the agency bar is free or the manager box is
    // visible.
    BtnCreditos->hide();
    connect(BtnComissoes, &QPushButton::clicked, this, [this] { Protegido([this] { BtnComissoesClick(); }); });
    // The commission control may be registered after the registry is open.
    connect(&RegistroJanelas::Principal(), &RegistroJanelas::registrado, this,
            [this] { BtnComissoes->setEnabled(RegistroJanelas::Principal().TemJanela(JanelaComissoes)); });
    BtnRelatorio->show();
    BtnRelatorio->setEnabled(false);
    montarLigacoes();

    // The period of the search, beside the agency bar.
    auto *barra = static_cast<QHBoxLayout *>(pnAgenciaBottom->layout());
    EdtDataDE = Caixa(pnAgenciaBottom, "EdtDataDE", nullptr, nullptr, 95);
    EdtDataATE = Caixa(pnAgenciaBottom, "EdtDataATE", nullptr, nullptr, 95);
    // The four controls go in at positions 3 to 6, behind the first three items already in the
    // bar. The counter grows with each insertion, which keeps label and box side by side.
    int posicao = 3;
    for (QWidget *w : std::initializer_list<QWidget *>{Rotulo(pnAgenciaBottom, QStringLiteral("Vendas entre:")), EdtDataDE,
                                                        Rotulo(pnAgenciaBottom, QStringLiteral("E:")), EdtDataATE})
        barra->insertWidget(posicao++, w);
    for (QLineEdit *e : {EdtDataDE, EdtDataATE}) {
        e->setInputMask(QStringLiteral("99/99/9999;_"));
        connect(e, &QLineEdit::editingFinished, this, [this, e] {
            // Ignores the boxes while the form is still being opened, when FormCreate fills them
            // and FormShow makes the first search itself.
            if (m_mostrando)
                return;
            Protegido([this, e] {
                // A complete but impossible date such as 31/02/2024 is replaced: the first box
                // falls back to 365 days ago, the second to today.
                if (!DataDaCaixa(e->text()).isValid())
                    e->setText(Relogio::Hoje().addDays(e == EdtDataDE ? -365 : 0).toString(QStringLiteral("dd/MM/yyyy")));
                // A search closes the list: a sale being typed would be lost,
                // and a box left as it was has nothing new to search.
                if (editando() || periodo() == m_periodoPesquisado)
                    return;
                // Both boxes must hold dates in order before a search starts. The same day in both
                // is accepted, while an inverted period leaves the list as it was until one of the
                // boxes is corrected.
                const QDate de = DataDaCaixa(EdtDataDE->text());
                const QDate ate = DataDaCaixa(EdtDataATE->text());
                if (de.isValid() && ate.isValid() && ate >= de)
                    BtnExecutaPesquisaClick();
            });
        });
    }
}

// Assembles the record page from the header block and six tabs, then ties names, look-ups and
// exits to the boxes. The tab builders must run before that last part, since they create the
// broker boxes it uses.
void TFrm_Cad_Vendas::montarCadastro()
{
    // Taller than a 768-pixel screen: the page scrolls.
    QWidget *pagina = CorpoRolavel(TSCadastro, "RolagemCadastro");
    auto *corpo = new QVBoxLayout(pagina);
    auto *topo = new QGridLayout;
    DBTCodigo = new QLabel(pagina);
    DBTCodigo->setObjectName(QStringLiteral("DBTCodigo"));
    ds::FieldBinding::ligar(DBTCodigo, DtSrc, QStringLiteral("VE_CODIGO"));
    EdtCodImovel = Caixa(pagina, "EdtCodImovel", DtSrc, "VE_IMOVEL", 80);
    // The property and buyer names are free boxes, not bound ones: they double as the place where
    // a name is typed for the look-up. MostrarNomeDoCodigo is given the joined field whose name
    // each one shows.
    EdtEnderecoImovel = Caixa(pagina, "EdtEnderecoImovel", nullptr, nullptr);
    BtnCadImovel = BotaoConsulta(pagina, "BtnCadImovel");
    EdtCodLocatario = Caixa(pagina, "EdtCodLocatario", DtSrc, "VE_COMPRADOR", 80);
    EdtNomeComprador = Caixa(pagina, "EdtNomeComprador", nullptr, nullptr);
    BtnCadComprador = BotaoConsulta(pagina, "BtnCadComprador");
    Btnimovel = botaoConsultar(pagina, "Btnimovel", "Consultar Imóvel", "Cad_Imoveis", "TFrm_Cad_Imoveis", "VE_IMOVEL");
    SpeedButton1 = botaoConsultar(pagina, "SpeedButton1", "Consultar Comprador", "Cad_Clientes", "TFrm_Cad_Clientes", "VE_COMPRADOR");
    EdtData = Caixa(pagina, "EdtData", DtSrc, "VE_DATA", 100);
    CbImovelProprio = new QCheckBox(QStringLiteral("Venda de Imóvel Próprio"), pagina);
    CbImovelProprio->setObjectName(QStringLiteral("CbImovelProprio"));

    int r = 0;
    topo->addWidget(Rotulo(pagina, QStringLiteral("Código")), r, 0);
    topo->addLayout(LinhaControles({DBTCodigo, Rotulo(pagina, QStringLiteral("Data da Venda")), EdtData, CbImovelProprio}), r++, 1);
    topo->addWidget(Rotulo(pagina, QStringLiteral("Imóvel")), r, 0);
    topo->addLayout(LinhaControles({EdtCodImovel, EdtEnderecoImovel, BtnCadImovel, Btnimovel}, 1), r++, 1);
    topo->addWidget(Rotulo(pagina, QStringLiteral("Comprador")), r, 0);
    topo->addLayout(LinhaControles({EdtCodLocatario, EdtNomeComprador, BtnCadComprador, SpeedButton1}, 1), r++, 1);
    topo->addWidget(Rotulo(pagina, QStringLiteral("Vendedor")), r, 0);
    // Seller and listing agent come with the property through joined columns, so they are shown
    // read-only here and change when another property is chosen.
    topo->addLayout(LinhaControles({Caixa(pagina, "EdtCodVendedor", DtSrc, "CL_CODIGO_1", 80, true),
                           Caixa(pagina, "EdtNomeVendedor", DtSrc, "CL_NOME_1", 0, true)},
                          1),
                    r++, 1);
    topo->addWidget(Rotulo(pagina, QStringLiteral("Agenciador")), r, 0);
    topo->addLayout(LinhaControles({Caixa(pagina, "EdtCodAgenciador", DtSrc, "CO_CODIGO_1", 80, true),
                           Caixa(pagina, "EdtNomeAgenciador", DtSrc, "CO_NOME_1", 0, true), Rotulo(pagina, QStringLiteral("%")),
                           Caixa(pagina, "EdtComissaoAgenciador", DtSrc, "CO_COMISSAO_1", 80, true)},
                          1),
                    r++, 1);
    topo->setColumnStretch(1, 1);
    corpo->addLayout(topo);

    PageControl2 = new QTabWidget(pagina);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    // The builders return pages without a parent, and addTab below hands them over to the tab
    // widget. The order of the addTab calls, not of these lines, fixes the tab indexes.
    TSGeral = montarVenda();
    TSPagamento = montarPagamento();
    TabSheet2 = montarComissao();
    TSSecundarios = montarSecundarios();
    TabSheet3 = montarMovimentacoes();
    TSObservacoes = new QWidget;
    TSObservacoes->setObjectName(QStringLiteral("TSObservacoes"));
    auto *obs = new QPlainTextEdit(TSObservacoes);
    obs->setObjectName(QStringLiteral("MemoObservacoes"));
    ds::FieldBinding::ligar(obs, DtSrc, QStringLiteral("VE_OBS"));
    (new QVBoxLayout(TSObservacoes))->addWidget(obs);
    PageControl2->addTab(TSGeral, QStringLiteral("Venda"));
    PageControl2->addTab(TSPagamento, QStringLiteral("Forma de Pagamento"));
    PageControl2->addTab(TabSheet2, QStringLiteral("Comissões - Cálculo"));
    PageControl2->addTab(TabSheet3, QStringLiteral("Movimentações Financeiras - Recebimentos e Pagamentos "));
    PageControl2->addTab(TSSecundarios, QStringLiteral("Compradores/Vendedores Secundários"));
    PageControl2->addTab(TSObservacoes, QStringLiteral("Observações"));
    corpo->addWidget(PageControl2, 1);
    // Connected after the tabs are in place, because adding the first tab already changes the
    // current index and would start the page logic on a form only half built.
    connect(PageControl2, &QTabWidget::currentChanged, this, &TFrm_Cad_Vendas::PageControl2Changed);

    MostrarNomeDoCodigo(*this, EdtEnderecoImovel, "IM_ENDERECO");
    MostrarNomeDoCodigo(*this, EdtNomeComprador, "CL_NOME");
    MostrarNomeDoCodigo(*this, EdtNomeCorretor, "CO_NOME");
    LigarTeclasConsulta({EdtCodImovel, EdtEnderecoImovel}, {EdtEnderecoImovel}, [this] { BtnCadImovel->click(); });
    LigarTeclasConsulta({EdtCodLocatario, EdtNomeComprador}, {EdtNomeComprador}, [this] { BtnCadComprador->click(); });
    LigarTeclasConsulta({EdtCodCorretor, EdtNomeCorretor}, {EdtNomeCorretor}, [this] { BtnCadCorretor->click(); });
    connect(BtnCadImovel, &QPushButton::clicked, this, [this] { Protegido([this] { BtnCadImovelClick(); }); });
    connect(BtnCadComprador, &QPushButton::clicked, this, [this] { Protegido([this] { BtnCadCompradorClick(); }); });
    connect(BtnCadCorretor, &QPushButton::clicked, this, [this] { Protegido([this] { BtnCadCorretorClick(); }); });
    AoSairDigitada(EdtCodImovel, [this] {
        // A failed recalculation leaves the record as it is.
        try {
            EdtCodImovelExit();
        } catch (...) {
        }
    });
    AoSairDigitada(EdtCodCorretor, [this] { EdtCodCorretorExit(); });
    // Uses clicked and not toggled, so the check mark set from the record by DtSrcDataChange is
    // not mistaken for a choice made by the user.
    connect(CbImovelProprio, &QCheckBox::clicked, this, [this] { Protegido([this] { CbImovelProprioClick(); }); });
}

// Lays out one row for each entry of ValoresVendaTela: caption, amount and description. Adding an
// amount to that table is therefore enough to get its boxes here, bound and named.
QWidget *TFrm_Cad_Vendas::montarVenda()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("TSGeral"));
    auto *g = new QGridLayout(pagina);
    int r = 0;
    for (const auto &[rotulo, valor, descricao] : ValoresVendaTela) {
        g->addWidget(Rotulo(pagina, QString::fromUtf8(rotulo)), r, 0);
        // The object name is "Edt" plus the field, so the amount VE_VALORTOTAL gets the box
        // "EdtVE_VALORTOTAL". The name is copied into the object, so the temporary string may end
        // with the statement.
        QLineEdit *caixa = Caixa(pagina, (std::string("Edt") + valor).c_str(), DtSrc, valor, 130);
        // The total is the one amount box kept in a member. The others are reached through their
        // field or object name.
        if (QString::fromLatin1(valor) == u"VE_VALORTOTAL")
            EdtValorTotal = caixa;
        g->addWidget(caixa, r, 1);
        g->addWidget(Caixa(pagina, (std::string("Edt") + descricao).c_str(), DtSrc, descricao), r++, 2);
    }
    g->addWidget(Rotulo(pagina, QStringLiteral("Órgão Financeiro")), r, 0);
    g->addWidget(Caixa(pagina, "EdtOrgaoFinanceiro", DtSrc, "VE_ORGAOFINANCEIRO"), r++, 1, 1, 2);
    g->addWidget(Rotulo(pagina, QStringLiteral("Data Validade Pauta")), r, 0);
    g->addWidget(Caixa(pagina, "EdtValidadePauta", DtSrc, "VE_DATAVALIDADEPAUTA", 100, true), r++, 1);

    auto *corretor = new QGroupBox(QStringLiteral("Corretor"), pagina);
    corretor->setObjectName(QStringLiteral("GbCorretor"));
    auto *c = new QGridLayout(corretor);
    EdtCodCorretor = Caixa(corretor, "EdtCodCorretor", DtSrc, "VE_CORRETOR", 80);
    EdtNomeCorretor = Caixa(corretor, "EdtNomeCorretor", nullptr, nullptr);
    BtnCadCorretor = BotaoConsulta(corretor, "BtnCadCorretor");
    // Agency code and name are free boxes filled by code. DtSrcDataChange compares the shown code
    // with the record's, and queries the name only when they differ.
    EdtCodAgencia = Caixa(corretor, "EdtCodAgencia", nullptr, nullptr, 80, true);
    EdtNomeAgencia = Caixa(corretor, "EdtNomeAgencia", nullptr, nullptr, 0, true);
    c->addWidget(Rotulo(corretor, QStringLiteral("Corretor")), 0, 0);
    c->addWidget(EdtCodCorretor, 0, 1);
    c->addWidget(EdtNomeCorretor, 0, 2);
    c->addWidget(BtnCadCorretor, 0, 3);
    c->addWidget(Rotulo(corretor, QStringLiteral("Comissão %")), 0, 4);
    c->addWidget(Caixa(corretor, "EdtComissaoCorretor", DtSrc, "CO_COMISSAO", 80, true), 0, 5);
    c->addWidget(Rotulo(corretor, QStringLiteral("Comissão Corretor")), 1, 0);
    c->addWidget(Caixa(corretor, "EdtValorComissaoCorretor", DtSrc, "VE_COMISSAOCORRETOR", 0, true), 1, 1, 1, 2);
    c->addWidget(Rotulo(corretor, QStringLiteral("Agência")), 2, 0);
    c->addWidget(EdtCodAgencia, 2, 1);
    c->addWidget(EdtNomeAgencia, 2, 2, 1, 4);
    c->setColumnStretch(2, 1);
    g->addWidget(corretor, r++, 0, 1, 3);
    g->setColumnStretch(2, 1);
    g->setRowStretch(r, 1);
    return pagina;
}

// Holds two ways of describing the payment on one page: the instalments with their buttons, and a
// free text. mostrarPagamento hides the first group unless the property is the agency's own, and
// the text stays in both cases.
QWidget *TFrm_Cad_Vendas::montarPagamento()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("TSPagamento"));
    auto *v = new QVBoxLayout(pagina);
    auto *titulo = Rotulo(pagina, QStringLiteral("Formas de Pagamento da Venda"));
    QFont negrito = titulo->font();
    negrito.setBold(true);
    titulo->setFont(negrito);
    v->addWidget(titulo);
    auto *botoes = new QHBoxLayout;
    LblParcelas = Rotulo(pagina, QStringLiteral("Parcelas "));
    BtnGerar = Botao(pagina, "BtnGerar", QStringLiteral("&Gerar Parcelas"));
    BtnAbrir = Botao(pagina, "BtnAbrir", QStringLiteral("&Abrir Parcelas"));
    BtnQuitar = Botao(pagina, "BtnQuitar", QStringLiteral("&Quitar Parcelas"));
    LblRepasse = Rotulo(pagina, QStringLiteral("Repasse do comprador "));
    for (QWidget *w : std::initializer_list<QWidget *>{LblParcelas, BtnGerar, BtnAbrir, BtnQuitar, LblRepasse})
        botoes->addWidget(w);
    botoes->addStretch();
    v->addLayout(botoes);
    GridParcelas = GradeParcelasVenda(pagina, &dsParcelas);
    v->addWidget(GridParcelas, 1);
    MemoFormaPagamento = new QPlainTextEdit(pagina);
    MemoFormaPagamento->setObjectName(QStringLiteral("MemoFormaPagamento"));
    MemoFormaPagamento->setPlaceholderText(QStringLiteral("Informe detalhadamente a forma de pagamento da venda"));
    ds::FieldBinding::ligar(MemoFormaPagamento, DtSrc, QStringLiteral("VE_FORMAPGTO"));
    v->addWidget(MemoFormaPagamento, 1);
    connect(BtnGerar, &QPushButton::clicked, this, [this] { Protegido([this] { BtnGerarClick(); }); });
    connect(BtnAbrir, &QPushButton::clicked, this, [this] { Protegido([this] { BtnAbrirClick(); }); });
    connect(BtnQuitar, &QPushButton::clicked, this, [this] { Protegido([this] { BtnQuitarClick(); }); });
    return pagina;
}

// Builds the commission page: the sale's totals and split on top, the brokers who share the pool
// below. The upper boxes are bound to the sale and the lower ones to the participant row, so the
// two parts are saved separately.
QWidget *TFrm_Cad_Vendas::montarComissao()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("TabSheet2"));
    auto *g = new QGridLayout(pagina);
    LblTotalVenda = Rotulo(pagina, QStringLiteral("R$ 0,00"));
    LblTotalVenda->setObjectName(QStringLiteral("LblTotalVenda"));
    QFont negrito = LblTotalVenda->font();
    negrito.setBold(true);
    negrito.setPointSize(negrito.pointSize() + 2);
    LblTotalVenda->setFont(negrito);
    dbEdtTotalComissao = Caixa(pagina, "dbEdtTotalComissao", DtSrc, "VE_COMISSAOPERCENTUAL", 110);
    dbEdtValorComissao = Caixa(pagina, "dbEdtValorComissao", DtSrc, "VE_COMISSAO", 130);
    DBEdit33 = Caixa(pagina, "DBEdit33", DtSrc, "VE_DESCONTO_BRINDE", 130);
    DBEdit34 = Caixa(pagina, "DBEdit34", DtSrc, "VE_DESCONTO_NOTA", 130);
    DBEdit20 = Caixa(pagina, "DBEdit20", DtSrc, "VE_COMISSAOIMOB", 130);
    DBEdit24 = Caixa(pagina, "DBEdit24", DtSrc, "VE_COMISSAOIMOBPERCENTUAL", 110);
    DBEdit21 = Caixa(pagina, "DBEdit21", DtSrc, "VE_COMISSAOCORR", 130);
    DBEdit25 = Caixa(pagina, "DBEdit25", DtSrc, "VE_COMISSAOCORRPERCENTUAL", 110);
    PnTotalComissao = Rotulo(pagina, QStringLiteral("0,00"));
    PnTotalComissao->setObjectName(QStringLiteral("PnTotalComissao"));
    PnTotalComissao->setFont(negrito);

    int r = 0;
    g->addWidget(Rotulo(pagina, QStringLiteral("TOTAL DA VENDA")), r, 0);
    g->addWidget(LblTotalVenda, r++, 1, 1, 3);
    g->addWidget(Rotulo(pagina, QStringLiteral("Total Comissão (%)")), r, 0);
    g->addWidget(dbEdtTotalComissao, r, 1);
    g->addWidget(Rotulo(pagina, QStringLiteral("Valor Comissão")), r, 2);
    g->addWidget(dbEdtValorComissao, r++, 3);
    g->addWidget(Rotulo(pagina, QStringLiteral("Desconto na Comissão Brinde")), r, 0);
    g->addWidget(DBEdit33, r, 1);
    g->addWidget(Rotulo(pagina, QStringLiteral("Desconto na Comissão Nota")), r, 2);
    g->addWidget(DBEdit34, r++, 3);
    // The boxes were created as children of the page. Adding them to the group's layout moves them
    // under the group box, so they are shown and destroyed with it.
    const auto grupo = [pagina](const QString &titulo, QLineEdit *valor, QLineEdit *percentual) {
        auto *caixa = new QGroupBox(titulo, pagina);
        auto *l = new QHBoxLayout(caixa);
        l->addWidget(Rotulo(caixa, QStringLiteral("Valor")));
        l->addWidget(valor);
        l->addWidget(Rotulo(caixa, QStringLiteral("Comissão (%)")));
        l->addWidget(percentual);
        l->addStretch();
        return caixa;
    };
    g->addWidget(grupo(QStringLiteral("Total da Comissão da Imobiliária"), DBEdit20, DBEdit24), r, 0, 1, 2);
    g->addWidget(grupo(QStringLiteral("Total Corretores Comissionados"), DBEdit21, DBEdit25), r++, 2, 1, 2);
    g->addWidget(Rotulo(pagina, QStringLiteral("TOTAL DA COMISSÃO")), r, 0);
    g->addWidget(PnTotalComissao, r++, 1);

    auto *participantes = new QGroupBox(QStringLiteral("Corretores Comissionados"), pagina);
    auto *p = new QGridLayout(participantes);
    // Shows the same field as the brokers' total above, so the pool to be divided can be compared
    // with the calculated totals next to it.
    auto *valorComissionados = new QLabel(participantes);
    valorComissionados->setObjectName(QStringLiteral("LblValorComissionados"));
    ds::FieldBinding::ligar(valorComissionados, DtSrc, QStringLiteral("VE_COMISSAOCORR"));
    LblTotalPercentual = Rotulo(participantes, QStringLiteral("0,00%"));
    LblTotalPercentual->setObjectName(QStringLiteral("LblTotalPercentual"));
    LblTotalValor = Rotulo(participantes, QStringLiteral("0,00"));
    LblTotalValor->setObjectName(QStringLiteral("LblTotalValor"));
    EdtCorretorParticipante = Caixa(participantes, "EdtCorretorParticipante", &dsVendaParticipantes, "VP_CORRETOR", 70);
    EdtNomeParticipante = Caixa(participantes, "EdtNomeParticipante", &dsVendaParticipantes, "CO_NOME", 0, true);
    BtnCorretores = BotaoConsulta(participantes, "BtnCorretores");
    EdtPercentual = Caixa(participantes, "EdtPercentual", &dsVendaParticipantes, "VP_PERCENTUAL", 110);
    DBEdit18 = Caixa(participantes, "DBEdit18", &dsVendaParticipantes, "VP_VALOR", 110);
    BtnIncluiParticipante = Botao(participantes, "BtnIncluiParticipante", QStringLiteral("&Incluir"));
    BtnExcluiParticipante = Botao(participantes, "BtnExcluiParticipante", QStringLiteral("&Excluir"));
    BtnGravarPart = Botao(participantes, "BtnGravarPart", QStringLiteral("&Gravar"));
    BtnEquipe = Botao(participantes, "BtnEquipe", QStringLiteral("&Equipe"));
    auto *textoEquipe = Rotulo(participantes, QStringLiteral("Adicionar\ncomissão para\nequipe de\ncorretores"));
    GridParticipantes = new ds::DbGrid(participantes);
    GridParticipantes->setObjectName(QStringLiteral("GridParticipantes"));
    // The grid displays rows and takes no typing. Changes go through the boxes above it and
    // BtnGravarPart, where the limit of 100 % is checked.
    GridParticipantes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridParticipantes->setDataSource(&dsVendaParticipantes);
    GridParticipantes->modelo()->definirColunas({{QStringLiteral("VP_CORRETOR"), QStringLiteral("Código")},
                                                {QStringLiteral("CO_NOME"), QStringLiteral("Corretor")},
                                                {QStringLiteral("Tipo"), QStringLiteral("Tipo")},
                                                {QStringLiteral("VP_PERCENTUAL"), QStringLiteral("%")},
                                                {QStringLiteral("VP_VALOR"), QStringLiteral("Valor")}});
    int q = 0;
    p->addWidget(Rotulo(participantes, QStringLiteral("Valor Total Comissionados")), q, 0);
    p->addWidget(valorComissionados, q, 1);
    p->addWidget(Rotulo(participantes, QStringLiteral("Total Calculos")), q, 2);
    p->addWidget(LblTotalPercentual, q, 3);
    p->addWidget(LblTotalValor, q++, 4);
    auto *corretor = new QHBoxLayout;
    corretor->addWidget(EdtCorretorParticipante);
    corretor->addWidget(EdtNomeParticipante, 1);
    corretor->addWidget(BtnCorretores);
    p->addWidget(Rotulo(participantes, QStringLiteral("Corretor")), q, 0);
    p->addLayout(corretor, q++, 1, 1, 4);
    p->addWidget(Rotulo(participantes, QStringLiteral("Comissão (%)")), q, 0);
    p->addWidget(EdtPercentual, q, 1);
    p->addWidget(Rotulo(participantes, QStringLiteral("Valor")), q, 2);
    p->addWidget(DBEdit18, q++, 3);
    auto *botoes = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{BtnIncluiParticipante, BtnExcluiParticipante, BtnGravarPart, BtnEquipe, textoEquipe})
        botoes->addWidget(w);
    botoes->addStretch();
    p->addLayout(botoes, q++, 0, 1, 5);
    p->addWidget(GridParticipantes, q++, 0, 1, 5);
    p->setColumnStretch(4, 1);
    g->addWidget(participantes, r++, 0, 1, 4);
    g->setRowStretch(r - 1, 1);
    g->setColumnStretch(3, 1);

    // Pairs each box with the kind of edit its exit stands for. Both discounts share one kind,
    // since what matters is that a discount changed and not which of the two.
    const std::pair<QLineEdit *, EdicaoComissao> caixas[] = {
        {dbEdtTotalComissao, EdicaoComissao::PercentualTotal}, {dbEdtValorComissao, EdicaoComissao::ValorComissao},
        {DBEdit33, EdicaoComissao::Desconto},                  {DBEdit34, EdicaoComissao::Desconto},
        {DBEdit20, EdicaoComissao::ValorImobiliaria},          {DBEdit24, EdicaoComissao::PercentualImobiliaria},
    };
    // A discount's only step is the recalculation: a refused one asks nothing.
    for (const auto &[caixa, edicao] : caixas)
        AoSairDigitada(caixa, [this, edicao] { editarComissao(edicao); }, edicao == EdicaoComissao::Desconto);
    // Focus moves after the box left has run its step: what a box starts from.
    connect(qApp, &QApplication::focusChanged, this, [this, caixas](QWidget *, QWidget *agora) {
        // The reading taken here is what editarComissao returns to when a refused recalculation
        // would leave the parts above the commission. The table is a local array, so the lambda
        // keeps its own copy.
        for (const auto &[caixa, edicao] : caixas)
            if (caixa == agora && vendas().isActive())
                m_comissaoAoEntrar = lerComissao();
    });
    connect(BtnCorretores, &QPushButton::clicked, this, [this] { Protegido([this] { BtnCorretoresClick(); }); });
    LigarTeclasConsulta({EdtCorretorParticipante}, {}, [this] { BtnCorretores->click(); });
    connect(BtnIncluiParticipante, &QPushButton::clicked, this, [this] { Protegido([this] { BtnIncluiParticipanteClick(); }); });
    connect(BtnExcluiParticipante, &QPushButton::clicked, this, [this] { Protegido([this] { BtnExcluiParticipanteClick(); }); });
    connect(BtnGravarPart, &QPushButton::clicked, this, [this] { Protegido([this] { BtnGravarPartClick(); }); });
    connect(BtnEquipe, &QPushButton::clicked, this, [this] { Protegido([this] { BtnEquipeClick(); }); });
    AoSairDigitada(EdtPercentual, [this] { EdtPercentualExit(); });
    AoSairDigitada(DBEdit18, [this] { DBEdit18Exit(); });
    connect(&dsVendaParticipantes, &ds::DataSource::stateChanged, this, &TFrm_Cad_Vendas::dsVendaParticipantesStateChange);
    connect(&dsVendaParticipantes, &ds::DataSource::dataSetChanged, this, &TFrm_Cad_Vendas::dsVendaParticipantesStateChange);
    // Sets the buttons once by hand, since no signal has come from the participants yet.
    dsVendaParticipantesStateChange();
    return pagina;
}

// Builds the page of secondary parties in two halves. Buyers can be added, changed and removed
// here, whereas the sellers' half is a list with no boxes: its rows are copied from the property
// when the sale is first stored.
QWidget *TFrm_Cad_Vendas::montarSecundarios()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("TSSecundarios"));
    auto *v = new QVBoxLayout(pagina);
    LblAvisoSecundarios = Rotulo(pagina, QStringLiteral("Antes de Incluir os Compradores e Vendedores secundários grave a venda que esta sendo cadastrada"));
    LblAvisoSecundarios->setObjectName(QStringLiteral("LblAvisoSecundarios"));
    LblAvisoSecundarios->setWordWrap(true);
    v->addWidget(LblAvisoSecundarios);
    // Both halves sit in one panel so that TSSecundariosShow can hide them together while the sale
    // has no stored record to attach rows to.
    PnSecundarios = new QWidget(pagina);
    PnSecundarios->setObjectName(QStringLiteral("PnSecundarios"));
    auto *metades = new QHBoxLayout(PnSecundarios);
    metades->setContentsMargins(0, 0, 0, 0);

    auto *compradores = new QGroupBox(QStringLiteral("COMPRADORES SECUNDÁRIOS"), PnSecundarios);
    auto *c = new QGridLayout(compradores);
    GridCompradores = new ds::DbGrid(compradores);
    GridCompradores->setObjectName(QStringLiteral("GridCompradores"));
    GridCompradores->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridCompradores->setDataSource(&dsCompradoresSecundarios);
    GridCompradores->modelo()->definirColunas({{QStringLiteral("VCS_PROPRIETARIO"), QStringLiteral("Comprador")},
                                              {QStringLiteral("NOME"), QStringLiteral("Nome")},
                                              {QStringLiteral("VCS_PERCENTUAL"), QStringLiteral("Porcentagem")}});
    LblPercentualPrincipal = Rotulo(compradores, QStringLiteral("100%"));
    LblPercentualPrincipal->setObjectName(QStringLiteral("LblPercentualPrincipal"));
    EdtCompradorSecundario = Caixa(compradores, "EdtCompradorSecundario", &dsCompradoresSecundarios, "VCS_PROPRIETARIO", 80);
    // The name is not bound to the row, so code that starts, chooses or shows a buyer has to set
    // it or clear it.
    EdtNomeSecundario = Caixa(compradores, "EdtNomeSecundario", nullptr, nullptr);
    BtnProprietario = BotaoConsulta(compradores, "BtnProprietario");
    DBEdit32 = Caixa(compradores, "DBEdit32", &dsCompradoresSecundarios, "VCS_PERCENTUAL", 90);
    BtnInc1 = Botao(compradores, "BtnInc1", QStringLiteral("&Incluir"));
    BitBtn2 = Botao(compradores, "BitBtn2", QStringLiteral("Excluir"));
    BitBtn3 = Botao(compradores, "BitBtn3", QStringLiteral("&Gravar"));
    int r = 0;
    c->addWidget(GridCompradores, r++, 0, 1, 4);
    c->addWidget(Rotulo(compradores, QStringLiteral("Percentual para o comprador principal:")), r, 0, 1, 2);
    c->addWidget(LblPercentualPrincipal, r++, 2);
    c->addWidget(Rotulo(compradores, QStringLiteral("Comprador")), r, 0);
    auto *comprador = new QHBoxLayout;
    comprador->addWidget(EdtCompradorSecundario);
    comprador->addWidget(EdtNomeSecundario, 1);
    comprador->addWidget(BtnProprietario);
    c->addLayout(comprador, r++, 1, 1, 3);
    c->addWidget(Rotulo(compradores, QStringLiteral("Percentual")), r, 0);
    auto *percentual = new QHBoxLayout;
    percentual->addWidget(DBEdit32);
    percentual->addWidget(Rotulo(compradores, QStringLiteral("%")));
    percentual->addStretch();
    c->addLayout(percentual, r++, 1, 1, 3);
    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {BtnInc1, BitBtn2, BitBtn3})
        botoes->addWidget(b);
    botoes->addStretch();
    c->addLayout(botoes, r++, 0, 1, 4);
    c->setColumnStretch(1, 1);

    auto *vendedores = new QGroupBox(QStringLiteral("VENDEDORES SECUNDÁRIOS"), PnSecundarios);
    auto *vl = new QVBoxLayout(vendedores);
    GridVendedores = new ds::DbGrid(vendedores);
    GridVendedores->setObjectName(QStringLiteral("GridVendedores"));
    GridVendedores->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridVendedores->setDataSource(&dsVendedoresSecundarios);
    GridVendedores->modelo()->definirColunas({{QStringLiteral("VVS_PROPRIETARIO"), QStringLiteral("Vendedor")},
                                             {QStringLiteral("NOME"), QStringLiteral("Nome")},
                                             {QStringLiteral("VVS_COMISSAO"), QStringLiteral("Porcentagem")}});
    vl->addWidget(GridVendedores);
    metades->addWidget(compradores, 1);
    metades->addWidget(vendedores, 1);
    v->addWidget(PnSecundarios, 1);

    connect(BtnInc1, &QPushButton::clicked, this, [this] { Protegido([this] { BtnInc1Click(); }); });
    connect(BtnProprietario, &QPushButton::clicked, this, [this] { Protegido([this] { BtnProprietarioClick(); }); });
    LigarTeclasConsulta({EdtCompradorSecundario, EdtNomeSecundario}, {EdtNomeSecundario}, [this] { BtnProprietario->click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { Protegido([this] { BitBtn3Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { Protegido([this] { BitBtn2Click(); }); });
    AoSairDigitada(DBEdit32, [this] { DBEdit32Exit(); });
    // The three signals have the same signature, which lets one loop connect them. Moving between
    // rows counts too, because the name box follows the current row.
    for (auto sinal : {&ds::DataSource::stateChanged, &ds::DataSource::dataSetChanged, &ds::DataSource::scrolled})
        connect(&dsCompradoresSecundarios, sinal, this, [this] { Protegido([this] { DsCompradoresSecundariosDataChange(); }); });
    return pagina;
}

// The sale's side writes go with its own statement, in its transaction.
void TFrm_Cad_Vendas::ligarRegras()
{
    Cadeia &v = m_dm.cds_vendas;
    // Whatever the data module had installed is kept and called first inside the new hook, so its
    // own rules still run. The destructor uses this copy to restore it.
    m_depoisDoRegistroAnterior = v.regras.depoisDoRegistro;
    v.regras.depoisDoRegistro = [this](const ds::Delta &delta) {
        if (m_depoisDoRegistroAnterior)
            m_depoisDoRegistroAnterior(delta);
        aoGravarVenda(delta);
    };
}

// Receives the stored change of one sale. An inclusion copies the secondary sellers of its
// property, a modification brings the participants in line with a changed pool and takes care of a
// changed property, and a deletion needs nothing here.
void TFrm_Cad_Vendas::aoGravarVenda(const ds::Delta &delta)
{
    const QSqlDatabase db = m_dm.cds_vendas.dst().database();
    if (delta.kind == ds::UpdateKind::Insert) {
        CopiarVendedoresSecundarios(db, delta.newValue(QStringLiteral("VE_CODIGO")).toInt(), delta.newValue(QStringLiteral("VE_IMOVEL")));
        return;
    }
    if (delta.kind != ds::UpdateKind::Modify)
        return;
    const int venda = delta.newValue(QStringLiteral("VE_CODIGO")).toInt();
    const Currency pool = Currency::fromVariant(delta.newValue(QStringLiteral("VE_COMISSAOCORR")));
    // The participants' values depend on the brokers' pool, so they are derived again only when
    // that amount moved. A save that touches other columns leaves their rows alone.
    if (Currency::fromVariant(delta.oldValue(QStringLiteral("VE_COMISSAOCORR"))) != pool)
        RederivarParticipantes(db, venda, pool);
    // A sale moved to another property frees the former one once committed.
    const QVariant anterior = delta.oldValue(QStringLiteral("VE_IMOVEL"));
    // The number is copied into the lambda because the delta is a reference that need not last
    // until the commit. A sale that had no property before has nothing to free.
    if (!anterior.isNull() && anterior != delta.newValue(QStringLiteral("VE_IMOVEL")))
        Transacao::AoConfirmar(db, [this, imovel = anterior.toInt()] {
            // The status routine is a callable the data module may leave unset, hence the test
            // before the call.
            if (m_dm.AtualizarStatusImovel)
                m_dm.AtualizarStatusImovel(imovel);
        });
}

// Sets up everything that depends on the user before the list is first read: the default period,
// the statement, the write locks and the visible buttons.
void TFrm_Cad_Vendas::FormCreate()
{
    TFrm_Cad_Pai::FormCreate();
    m_mostrando = true;
    const QDate hoje = Relogio::Hoje();
    // The default period runs from 365 days ago to today. The texts follow the mask's dd/MM/yyyy
    // pattern, which the search also receives.
    EdtDataDE->setText(hoje.addDays(-365).toString(QStringLiteral("dd/MM/yyyy")));
    EdtDataATE->setText(hoje.toString(QStringLiteral("dd/MM/yyyy")));
    const bool usuarioCorretor = FlagUsuario("US_USUARIOECORRETOR") == u"S";
    // For a user who is also a broker the condition on his own sales becomes part of the statement
    // under every search. Clearing the search box therefore still leaves him with his sales alone.
    m_sqlPesquisa = usuarioCorretor ? ControleCadastro::ComCondicao(m_sqlBase, CondicaoCorretorUsuario(FlagUsuario("US_CORRETOR"))) : m_sqlBase;
    // Both the dataset and the query behind it are closed before the text is replaced, so the new
    // statement does not meet an open cursor.
    vendas().close();
    vendas().dst().close();
    vendas().dst().setSql(m_sqlPesquisa);
    // The flag "C" gives consultation only. Besides the sale, the participants and the secondary
    // buyers are locked, because they are separate datasets that could otherwise still be written.
    if (FlagUsuario("US_CADVENDAS") == u"C") {
        SomenteLeitura();
        for (QWidget *w : std::initializer_list<QWidget *>{BtnCadImovel, BtnCadComprador, BtnCadCorretor, BtnComissoes})
            w->hide();
        controle().TravarTambem(m_dm.cds_vendaparticipantes);
        controle().TravarTambem(*m_dm2.cds_vendascompsecundarios);
    }
    // Asks isVisibleTo and not isVisible, because the form itself is not on screen yet and
    // isVisible would answer false for each of its controls.
    const BotaoComissoes botao = ModoBotaoComissoes(usuarioCorretor, cbBottomGerente->isVisibleTo(this));
    BtnComissoes->setText(botao.legenda);
    m_modoComissoes = botao.modo;
    // Sets the first state of the button. The connection made in montarCabecalho corrects it if
    // the window is registered later.
    BtnComissoes->setEnabled(RegistroJanelas::Principal().TemJanela(JanelaComissoes));
    BtnDocumentos->setVisible(FlagUsuario("US_DOCUMENTOS") == u"S");
    BtnFuncoes->setVisible(!usuarioCorretor);
    BtnDetalhamento->setVisible(!movimentacoesNegadas());
    SbRelatorio->setVisible(!movimentacoesNegadas());
    PageControl2->setCurrentWidget(TSGeral);
    MostrarSoColunas({QStringLiteral("VE_CODIGO"), QStringLiteral("CL_CODIGO"), QStringLiteral("CL_NOME"), QStringLiteral("CL_CODIGO_1"),
                      QStringLiteral("CL_NOME_1"), QStringLiteral("VE_VALORTOTAL"), QStringLiteral("VE_DATA"), QStringLiteral("IM_CODIGO"),
                      QStringLiteral("IM_ENDERECO"), QStringLiteral("VE_ATO"), QStringLiteral("VE_DESCRATO"), QStringLiteral("VE_POUPANCA"),
                      QStringLiteral("VE_DESCRPOUPANCA"), QStringLiteral("VE_REFORCO"), QStringLiteral("VE_DESCRREFORCO"),
                      QStringLiteral("VE_CHAVES"), QStringLiteral("VE_DESCRCHAVES"), QStringLiteral("VE_FINANCIAMENTO"),
                      QStringLiteral("VE_DESCRFINANCIAMENTO"), QStringLiteral("VE_SINAL"), QStringLiteral("VE_DESCRSINAL"),
                      QStringLiteral("VE_DESCRVALORTOTAL"), QStringLiteral("VE_COMISSAO"), QStringLiteral("VE_COMISSAOAGENCIADOR"),
                      QStringLiteral("VE_COMISSAOCORRETOR"), QStringLiteral("VE_FORMAPGTO"), QStringLiteral("VE_OBS"),
                      QStringLiteral("IM_PROPIETARIO"), QStringLiteral("CL_TAXACONTRATO"), QStringLiteral("CL_TAXAADM"), QStringLiteral("SITUACAO"),
                      QStringLiteral("CO_CODIGO"), QStringLiteral("CO_NOME"), QStringLiteral("VE_ATIVA")});
}

// Makes the first search, or leaves the list closed when the form was opened blank, then releases
// the date boxes and brings the controls up to date.
void TFrm_Cad_Vendas::FormShow()
{
    TFrm_Cad_Pai::FormShow();
    if (controle().emBranco()) {
        vendas().close();
    } else {
        BtnExecutaPesquisaClick();
        // The list opens on its last row. The test is needed because the search may leave the
        // dataset closed.
        if (vendas().isActive())
            vendas().last();
    }
    // By now the form is on screen, so isVisible tells whether the manager box applies. Where it
    // does, it is checked and locked.
    if (cbBottomGerente->isVisible()) {
        cbBottomGerente->setChecked(true);
        cbBottomGerente->setEnabled(false);
    }
    // From here on a date box that is left may start a search of its own.
    m_mostrando = false;
    DtSrcDataChange();
}

// Builds the search from the text, the bar and the period and applies it over m_sqlPesquisa, then
// picks the page to show. Closing and reopening the list is part of it, which is why the date
// boxes hold it back during an edit.
void TFrm_Cad_Vendas::BtnExecutaPesquisaClick()
{
    // A local object, so the waiting notice is tied to this method and ends with it on whichever
    // path it returns.
    const PainelEspera busca(pnBuscandoRegistros, pnBuscandoRegistrosInterior, QStringLiteral("AGUARDE, CARREGANDO REGISTROS..."));
    // Noted before the search runs, so leaving a date box with the same two texts does not repeat
    // it.
    m_periodoPesquisado = periodo();
    const PedidoPesquisaVendas pedido{EdtPesquisa->text(), cbAgenciaNome->currentIndex(), cbAgenciaNome->currentData(), EdtDataDE->text(),
                                EdtDataATE->text()};
    const PesquisaVendas p = MontarPesquisaVendas(pedido);
    // A date that cannot be read is named in the message. The list is then opened with an empty
    // search, so the screen shows the unfiltered sales and not the result of half a condition.
    if (p.dataInvalida) {
        Dialogos::MessageDlg(QStringLiteral("Erro ao tentar aplicar o filtro! Data inválida: \"") + *p.dataInvalida + u'"',
                             Dialogos::Tipo::Erro, Dialogos::BotaoOk);
        AplicarPesquisaRapida(*this, vendas(), m_sqlPesquisa, {});
    } else {
        AplicarPesquisaRapida(*this, vendas(), m_sqlPesquisa, p.pesquisa);
    }
    pnFiltro->setVisible(!controle().lblFiltro.isEmpty());
    if (vendas().isActive())
        PageControl1->setCurrentWidget(vendas().recordCount() == 1 ? TSCadastro : TSConsulta);
}

// Joins the two texts as they stand, for example "01/01/2024|31/12/2024". The result is compared
// with the period last searched and is not parsed.
QString TFrm_Cad_Vendas::periodo() const
{
    return EdtDataDE->text() + u'|' + EdtDataATE->text();
}

void TFrm_Cad_Vendas::btnIncluirClick()
{
    if (!controle().podeAlterar())
        return;
    // The participants still loaded belong to the sale shown before, so they are closed before a
    // new one begins.
    m_dm.cds_vendaparticipantes.close();
    {
        // While the flag is set, TSCadastroShow does not read instalments, as the base may show
        // the page before the record exists. The rollback clears it again even if the base throws.
        const QScopedValueRollback<bool> incluindo(m_incluindo, true);
        TFrm_Cad_Pai::btnIncluirClick();
    }
    // On a blank form the record is started here with a fresh key. Setting "N" gives the
    // own-property mark a definite value, so the payment page starts without instalments.
    if (controle().emBranco()) {
        IncluirComChaveNova(*this, vendas(), QStringLiteral("VE_CODIGO"));
        if (inserindo())
            vendas().field(QStringLiteral("VE_IMOVELPROPRIO")).setValue(QStringLiteral("N"));
    }
    PageControl1->setCurrentWidget(TSCadastro);
    PageControl2->setCurrentWidget(TSGeral);
    EdtCodImovel->setFocus();
}

void TFrm_Cad_Vendas::btnGravarClick()
{
    TFrm_Cad_Pai::btnGravarClick();
    MostrarSoGravado(*this, vendas(), QStringLiteral("VE_CODIGO"));
}

// "Excluir" sends the sale to the archive: the reason asked first, then the
// sale and its property written together.
void TFrm_Cad_Vendas::btnExcluirClick()
{
    if (!controle().podeAlterar())
        return;
    Cadeia &v = vendas();
    // Only a stored sale being browsed can be archived. One still being typed has to be saved or
    // cancelled first.
    if (!v.isActive() || v.isEmpty() || v.state() != DataSetState::Browse)
        return;
    if (Dialogos::MessageDlg(QStringLiteral("Deseja realmente enviar esta venda para o arquivo morto?"), Dialogos::Tipo::Confirmacao,
                             Dialogos::BotaoSim | Dialogos::BotaoNao)
        != Dialogos::Sim)
        return;
    // Declared outside the loop so that a rejected reason is still in the box when it is asked
    // again and can be shortened instead of retyped.
    QString motivo;
    for (;;) {
        // Cancelling this dialog is the way out of the loop, and it leaves before anything has
        // been written.
        if (!Dialogos::InputQuery(QStringLiteral("Envio da venda para arquivo morto"), QStringLiteral("Informe o motivo do envio"), motivo)) {
            Dialogos::MessageBox(QStringLiteral("Procedimento cancelado.\r") + MensagemArquivoSemMotivo, QStringLiteral("Atenção (Excluir)"),
                                 Dialogos::MB_OK | Dialogos::MB_ICONERROR);
            return;
        }
        if (MotivoArquivoValido(motivo))
            break;
        Dialogos::MessageBox(MensagemArquivoSemMotivo + QStringLiteral("\r\r[Até 30 caracteres]"), QStringLiteral("Atenção (Excluir)"),
                             Dialogos::MB_OK | Dialogos::MB_ICONERROR);
    }
    // Key and property are read now, while the sale is still the current row: after the refresh
    // below the row may be another one.
    const int venda = vendaAtual();
    const QVariant imovel = v.field(QStringLiteral("VE_IMOVEL")).value();
    try {
        ArquivarVenda(m_dm.SQLConnect(), venda, imovel, motivo, FlagUsuario("US_USUARIO"), Relogio::Hoje());
    } catch (const std::exception &e) {
        Dialogos::ShowMessage(QStringLiteral("Desculpe, não foi possível realizar esta Operação.\r\rMensagem nativa: \r\"") + QString::fromUtf8(e.what())
                              + u'"');
        // A failure returns before the property status and the list are touched, so the screen
        // keeps showing the sale.
        return;
    }
    // Comes after the archiving has succeeded, so that the status is worked out without this sale.
    // A sale with no property skips it.
    if (m_dm.AtualizarStatusImovel && !imovel.isNull())
        m_dm.AtualizarStatusImovel(imovel.toInt());
    focarSegundoCampo();
    v.refresh();
    Informar(QStringLiteral("Venda enviada para o arquivo morto com sucesso."));
}

// The clone is a new sale: its own key, no link to the original's receivable.
void TFrm_Cad_Vendas::BtnClonarClick()
{
    if (!controle().podeAlterar())
        return;
    if (Dialogos::MessageDlg(QStringLiteral("Deseja realmente clonar este cadastro?"), Dialogos::Tipo::Confirmacao,
                             Dialogos::BotaoSim | Dialogos::BotaoNao)
        != Dialogos::Sim)
        return;
    TFrm_Cad_Pai::BtnClonarClick();
    Cadeia &v = vendas();
    // The base may end without a copy being started. Without this test the lines below would write
    // to a record that is not being edited.
    if (!EmEdicao(v))
        return;
    SqlQuery q(m_dm.SQLConnect());
    // The next key is the highest plus one: with 120 as the last sale the clone gets 121, and
    // coalesce makes an empty table give 1.
    q.setSql(QStringLiteral("select coalesce(max(VE_CODIGO), 0) + 1 from VENDAS"));
    q.open();
    v.field(QStringLiteral("VE_CODIGO")).setValue(q.value(0).toInt());
    v.field(QStringLiteral("VE_CODCONTARECEBER")).clear();
}

// Shows the waiting panel around the base's refresh and then restores its usual text, since
// BtnExecutaPesquisaClick and the commission control use the same panel.
void TFrm_Cad_Vendas::FormActivate()
{
    const QString antes = pnBuscandoRegistrosInterior->text();
    pnBuscandoRegistrosInterior->setText(QStringLiteral("ATUALIZANDO DADOS..."));
    CentralizarPainel(pnBuscandoRegistros);
    pnBuscandoRegistros->show();
    // Painted at once because the work below keeps the event loop from running, and a normal
    // update would appear only after it.
    pnBuscandoRegistros->repaint();
    // The guard hides the panel and gives the text back on leaving, even if the base throws.
    const auto volta = qScopeGuard([this, antes] {
        pnBuscandoRegistros->hide();
        pnBuscandoRegistrosInterior->setText(antes);
    });
    TFrm_Cad_Pai::FormActivate();
}

// Brings the controls outside the field bindings in line with the current sale. It answers four
// dataset signals and is also called from FormShow, so it must stay cheap and repeatable.
void TFrm_Cad_Vendas::DtSrcDataChange()
{
    const Cadeia &v = vendas();
    const bool aberta = v.isActive();
    BtnCreditos->setVisible(cbAgenciaNome->isEnabled() || cbBottomGerente->isVisible());
    atualizarLigacoes();
    // A new record whose key is not filled in yet leaves the agency and the own-property mark as
    // they are.
    if (aberta && !v.field(QStringLiteral("VE_CODIGO")).isNull()) {
        const QString agencia = v.field(QStringLiteral("CO_CODAGENCIA")).asString().trimmed();
        // The comparison saves a database query on each change of a field: the name is looked up
        // again only when the code is a different one.
        if (EdtCodAgencia->text() != agencia) {
            EdtCodAgencia->setText(agencia);
            MostrarNomeAgencia();
        }
        // The mark is set from the record here, and the blocker keeps that from being announced as
        // a change.
        const QSignalBlocker bloqueio(CbImovelProprio);
        CbImovelProprio->setChecked(v.field(QStringLiteral("VE_IMOVELPROPRIO")).asString() == u"S");
    }
    CbImovelProprio->setEnabled(aberta && EmEdicao(v));
    mostrarPagamento();
    // The secondary lists are read only while their page is in front. On the other pages that
    // reading waits until PageControl2Changed shows it.
    if (PageControl2->currentWidget() == TSSecundarios)
        Protegido([this] { TSSecundariosShow(); });
}

// Reads the name for the code in the box. An empty code clears the name without a query, and a
// code not found clears it too, so the name of an earlier agency does not stay behind.
void TFrm_Cad_Vendas::MostrarNomeAgencia()
{
    const QString codigo = EdtCodAgencia->text().trimmed();
    if (codigo.isEmpty()) {
        EdtNomeAgencia->clear();
        return;
    }
    SqlQuery q(m_dm.SQLConnect());
    q.setSql(QStringLiteral("select AC_NOME from AGENCIA where AC_CODIGO = :PCODIGO"));
    q.setParam(QStringLiteral("PCODIGO"), codigo.toInt());
    q.open();
    EdtNomeAgencia->setText(q.eof() ? QString() : q.value(0).toString());
}

// Opening the record page returns to its first tab and reads the instalments, which the list page
// leaves unread.
void TFrm_Cad_Vendas::TSCadastroShow()
{
    PageControl2->setCurrentWidget(TSGeral);
    MostrarNomeAgencia();
    // An inclusion shows the tab before its record is begun.
    if (!m_incluindo)
        TSCadastroEnter();
}

// The signal carries only the new index, so the one being left is remembered in m_abaAnterior.
// Leaving the commission page is checked first. Going from tab 2 to tab 4 with a wrong division
// sends the user back to 2, and the page at 4 is not loaded.
void TFrm_Cad_Vendas::PageControl2Changed(int indice)
{
    const int anterior = m_abaAnterior;
    m_abaAnterior = indice;
    // TabSheet2Exit changes the page itself to come back. That nested call stops here, after
    // noting the index, so the check does not run a second time.
    if (m_conferindo)
        return;
    if (PageControl2->widget(anterior) == TabSheet2 && indice != anterior) {
        bool ok = true;
        Protegido([&] { ok = TabSheet2Exit(); });
        if (!ok)
            return;
    }
    QWidget *pagina = PageControl2->widget(indice);
    if (pagina == TSGeral)
        MostrarNomeAgencia();
    else if (pagina == TabSheet2)
        Protegido([this] { TabSheet2Show(); });
    else if (pagina == TSSecundarios)
        Protegido([this] { TSSecundariosShow(); });
}

// ---- look-ups and typed codes ----

void TFrm_Cad_Vendas::BtnCadImovelClick()
{
    if (!registroAberto())
        return;
    Cadeia &lista = *DMSearch->cds_imoveisofertavenda;
    // Captured by value in the function below, which runs from inside the look-up.
    const QSqlDatabase db = m_dm.SQLConnect();
    const bool escolhido = AbrirConsultaCodigo(*this, *DtSrc, {QStringLiteral("IMÓVEIS EM OFERTA PARA VENDA - Consulta"), &lista, nullptr,
                                                               [db](const ds::DataSet &imovel, ds::DataSet &venda) {
                                                                   // Copies one column of the chosen property into the
                                                                   // sale: the target comes first, the source second.
                                                                   const auto copiar = [&](const char *para, const char *de) {
                                                                       venda.field(QString::fromLatin1(para))
                                                                           .setValue(imovel.field(QString::fromLatin1(de)).value());
                                                                   };
                                                                   copiar("VE_IMOVEL", "IM_CODIGO");
                                                                   copiar("IM_ENDERECO", "IM_ENDERECO");
                                                                   copiar("VE_DATAVALIDADEPAUTA", "IM_DATAVALIDADEPAUTA");
                                                                   // Its owner, price and listing agent as a typed code brings them.
                                                                   ImovelDaVenda(venda, db);
                                                               }});
    // A cancelled look-up changes nothing, so the user is not asked about commissions.
    if (escolhido)
        RecalcularComissoes(true);
}

void TFrm_Cad_Vendas::EdtCodImovelExit()
{
    // Needs a property code in a record being edited. Clearing the box keeps the commissions
    // already there.
    if (editando() && !vendas().field(QStringLiteral("VE_IMOVEL")).isNull())
        RecalcularComissoes(true);
}

void TFrm_Cad_Vendas::BtnCadCompradorClick()
{
    if (!registroAberto())
        return;
    AbrirConsultaCodigo(*this, *DtSrc, {QStringLiteral("COMPRADORES - Consulta"), DMSearch->cds_compradores, EdtNomeComprador,
                                        [](const ds::DataSet &cliente, ds::DataSet &venda) {
                                            // The joined client columns are set along with the
                                            // sale's own, so the screen shows the new buyer before
                                            // the record is read again from the database.
                                            const QVariant codigo = cliente.field(QStringLiteral("CL_CODIGO")).value();
                                            venda.field(QStringLiteral("VE_COMPRADOR")).setValue(codigo);
                                            venda.field(QStringLiteral("CL_CODIGO")).setValue(codigo);
                                            venda.field(QStringLiteral("CL_NOME")).setValue(cliente.field(QStringLiteral("CL_NOME")).value());
                                        }});
}

void TFrm_Cad_Vendas::BtnCadCorretorClick()
{
    if (!registroAberto())
        return;
    const auto escolhido = AbrirConsultaCorretores(this, cbAgenciaNome, EdtNomeCorretor->text());
    // Permission is asked after the choice, so the look-up itself may be opened and cancelled
    // without starting a change.
    if (!escolhido || !controle().podeAlterar())
        return;
    Cadeia &v = vendas();
    // A browsed sale is put in edit before the fields are written. One being typed already accepts
    // them.
    if (v.state() == DataSetState::Browse)
        v.edit();
    v.field(QStringLiteral("VE_CORRETOR")).setValue(escolhido->codigo);
    v.field(QStringLiteral("CO_CODIGO")).setValue(escolhido->codigo);
    v.field(QStringLiteral("CO_NOME")).setValue(escolhido->nome);
    EdtNomeCorretor->setText(escolhido->nome);
    // The agency returned while the broker's data is brought into the sale is preferred, and the
    // one from the look-up stands in when that search finds nothing. Either may be null for a
    // broker without an agency.
    const QVariant agencia = CorretorPrincipalDaVenda(v, m_dm.SQLConnect()).value_or(escolhido->agencia);
    v.field(QStringLiteral("CO_CODAGENCIA")).setValue(agencia);
    EdtCodAgencia->setText(TextoAgencia(agencia));
    MostrarNomeAgencia();
}

// A typed main broker: his rate and his share of the commission, his agency,
// and the bar's agency checked; a broker removed takes his share with him.
void TFrm_Cad_Vendas::EdtCodCorretorExit()
{
    Cadeia &v = vendas();
    if (!editando())
        return;
    // With no broker there is nothing to look up, so the share alone is worked out again.
    if (v.field(QStringLiteral("VE_CORRETOR")).isNull()) {
        AtualizarComissaoCorretorPrincipal(v);
        return;
    }
    const std::optional<QVariant> encontrado = CorretorPrincipalDaVenda(v, m_dm.SQLConnect());
    // A code that matches no broker leaves the method here, before the agency boxes are changed.
    if (!encontrado)
        return;
    const QVariant agencia = *encontrado;
    EdtCodAgencia->setText(TextoAgencia(agencia));
    // The bar limits who may be chosen. Item 1 takes brokers without an agency, an item from 2 on
    // takes those of that agency, and the whole list takes anyone. With the bar on agency 3, a
    // broker of agency 5 is refused.
    const int item = cbAgenciaNome->currentIndex();
    QString recusa;
    if (item == 1 && !agencia.isNull())
        recusa = QStringLiteral("Desculpe, este corretor já possui agência!");
    else if (item >= 2 && agencia.toString() != cbAgenciaNome->currentData().toString())
        recusa = QStringLiteral("Desculpe, este corretor não pertence a sua agência!");
    if (!recusa.isEmpty()) {
        Informar(recusa, QStringLiteral("[INDISPONÍVEL]"));
        // The look-up above has already filled these fields, so a refusal must empty them
        // together. Clearing the code alone would leave the share and the name of a refused broker
        // on the sale.
        for (const char *campo : {"VE_CORRETOR", "VE_COMISSAOCORRETOR", "CO_COMISSAO", "CO_CODAGENCIA", "CO_NOME"})
            v.field(QString::fromLatin1(campo)).clear();
        EdtNomeCorretor->clear();
        EdtCodAgencia->clear();
        EdtNomeAgencia->clear();
    }
    MostrarNomeAgencia();
}

void TFrm_Cad_Vendas::BtnComissoesClick()
{
    // The window is made through the registry, so this form does not depend on its class. Without
    // a registered factory the click ends here.
    const RegistroJanelas::Fabrica fabrica = RegistroJanelas::Principal().FabricaDe(JanelaComissoes);
    if (!fabrica)
        return;
    const PainelEspera carregando(pnBuscandoRegistros, pnBuscandoRegistrosInterior, QStringLiteral("CARREGANDO CONTROLE DE COMISSÕES..."));
    // Becomes null if the window is destroyed while it is open, which makes the delete at the end
    // harmless in that case.
    QPointer<QWidget> janela = fabrica(this);
    if (!janela)
        return;
    // Mode and agency are passed as properties before the window is shown, so they are in place
    // when it starts to work.
    janela->setProperty("modo", m_modoComissoes);
    janela->setProperty("agencia", AgenciaComissoes());
    ExibirModal(janela);
    delete janela.data();
}

// ---- commission ----

ComissaoVenda TFrm_Cad_Vendas::lerComissao() const
{
    const Cadeia &v = vendas();
    const auto valor = [&v](const char *c) { return v.field(QString::fromLatin1(c)).asCurrency(); };
    const auto percentual = [&v](const char *c) { return PercentualDoCampo(v.field(QString::fromLatin1(c))); };
    // The values are matched to the members by position, so this order must follow the declaration
    // of ComissaoVenda. Two amounts swapped here would still compile.
    return {valor("VE_VALORTOTAL"),
            valor("VE_COMISSAO"),
            percentual("VE_COMISSAOPERCENTUAL"),
            valor("VE_DESCONTO_BRINDE"),
            valor("VE_DESCONTO_NOTA"),
            valor("VE_COMISSAOIMOB"),
            percentual("VE_COMISSAOIMOBPERCENTUAL"),
            valor("VE_COMISSAOCORR"),
            percentual("VE_COMISSAOCORRPERCENTUAL")};
}

// Writes back the six results of the calculation. The sale's total and the two discounts are
// inputs and are not written here, which is why desfazerComissao restores the discounts itself.
void TFrm_Cad_Vendas::gravarComissao(const ComissaoVenda &c)
{
    Cadeia &v = vendas();
    const auto campo = [&v](const char *nome) -> ds::Field & { return v.field(QString::fromLatin1(nome)); };
    GravarValor(campo("VE_COMISSAO"), c.comissao);
    GravarPercentual(campo("VE_COMISSAOPERCENTUAL"), c.comissaoPercentual);
    GravarValor(campo("VE_COMISSAOIMOB"), c.imobiliaria);
    GravarPercentual(campo("VE_COMISSAOIMOBPERCENTUAL"), c.imobiliariaPercentual);
    GravarValor(campo("VE_COMISSAOCORR"), c.corretores);
    GravarPercentual(campo("VE_COMISSAOCORRPERCENTUAL"), c.corretoresPercentual);
    // The main broker's share follows the commission, whichever was given first.
    AtualizarComissaoCorretorPrincipal(v);
}

void TFrm_Cad_Vendas::mostrarLiquida()
{
    const Currency comissao = vendas().isActive() ? vendas().field(QStringLiteral("VE_COMISSAO")).asCurrency() : Currency();
    // A zero commission shows "0,00" directly, without taking the discounts into account.
    PnTotalComissao->setText(comissao.isZero() ? QStringLiteral("0,00") : lerComissao().liquida().toBr());
}

// Works the commission parts out again from the defaults that apply to the property. It returns
// false only when the user answers "Não". Outside an edit it does nothing and returns true, so a
// caller does not treat that as a refusal.
bool TFrm_Cad_Vendas::RecalcularComissoes(bool perguntar)
{
    if (!editando())
        return true;
    ComissaoVenda c = lerComissao();
    // The question appears only where RecalculoPergunta finds one is due for the current values.
    // Otherwise the recalculation goes ahead unasked.
    if (perguntar && RecalculoPergunta(c)
        && Dialogos::MessageDlg(QStringLiteral("Deseja que sejam recalculados os valores das comissões?"), Dialogos::Tipo::Confirmacao,
                                Dialogos::BotaoSim | Dialogos::BotaoNao)
               != Dialogos::Sim)
        return false;
    Cadeia &v = vendas();
    const QVariant imovel = v.field(QStringLiteral("VE_IMOVEL")).value();
    const QSqlDatabase db = m_dm.SQLConnect();
    EditarComissao(EdicaoComissao::Recalcular, c, PadroesDaVenda(db, imovel));
    gravarComissao(c);
    // Takes the date from the property when the sale has none. A date already on the sale is kept.
    if (v.field(QStringLiteral("VE_DATAVALIDADEPAUTA")).isNull() && !imovel.isNull()) {
        SqlQuery q(db);
        q.setSql(QStringLiteral("select IM_DATAVALIDADEPAUTA from IMOVEIS where IM_CODIGO = :PIMOVEL"));
        q.setParam(QStringLiteral("PIMOVEL"), imovel);
        q.open();
        if (!q.eof() && !q.value(0).isNull())
            v.field(QStringLiteral("VE_DATAVALIDADEPAUTA")).setValue(q.value(0));
    }
    mostrarLiquida();
    return true;
}

// Runs when a commission box is left: applies that kind of edit, writes the result, and then asks
// for a full recalculation if the edit calls for one. A refusal is accepted as long as the parts
// still fit in the commission.
void TFrm_Cad_Vendas::editarComissao(EdicaoComissao edicao)
{
    if (!editando())
        return;
    ComissaoVenda c = lerComissao();
    // Without a reading from the moment the box was entered, the values at this point serve as the
    // state to return to.
    const ComissaoVenda antes = m_comissaoAoEntrar.value_or(c);
    const EfeitoComissao efeito = EditarComissao(edicao, c, PadroesDaVenda(m_dm.SQLConnect(), vendas().field(QStringLiteral("VE_IMOVEL")).value()));
    gravarComissao(c);
    mostrarLiquida();
    if (!efeito.recalcular || RecalcularComissoes(true))
        return;
    // "Não" keeps the parts as they are: a commission they would pass is not taken.
    const ComissaoVenda agora = lerComissao();
    // With 600,00 for the agency and 400,00 for the brokers, a net commission of 1.000,00 still
    // holds. With 500,00 for the brokers the parts make 1.100,00, so the edit is undone and the
    // message explains why.
    if (agora.imobiliaria + agora.corretores <= agora.liquida())
        return;
    desfazerComissao(antes);
    Dialogos::MessageDlg(QStringLiteral("Sem o recálculo, as partes já repartidas (Imobiliária %1 e Corretores %2) passariam do total da "
                                        "comissão (%3): a alteração foi desfeita.")
                             .arg(agora.imobiliaria.toBr(), agora.corretores.toBr(), agora.liquida().toBr()),
                         Dialogos::Tipo::Aviso, Dialogos::BotaoOk);
}

void TFrm_Cad_Vendas::desfazerComissao(const ComissaoVenda &c)
{
    Cadeia &v = vendas();
    // The discounts go back first, so the net amount shown at the end is worked out from the
    // restored values.
    GravarValor(v.field(QStringLiteral("VE_DESCONTO_BRINDE")), c.descontoBrinde);
    GravarValor(v.field(QStringLiteral("VE_DESCONTO_NOTA")), c.descontoNota);
    gravarComissao(c);
    mostrarLiquida();
}

// Fills the parts of the commission page that no binding fills: the sale's total, the net
// commission and the participants with their sums.
void TFrm_Cad_Vendas::TabSheet2Show()
{
    const Cadeia &v = vendas();
    const Currency total = v.isActive() ? v.field(QStringLiteral("VE_VALORTOTAL")).asCurrency() : Currency();
    LblTotalVenda->setText(QStringLiteral("R$ ") + total.toBr());
    mostrarLiquida();
    AbrirParticipantes();
    AtualizarTotaisParticipantes();
}

// Makes sure the participants loaded are those of the sale on screen. A sale being typed uses 0,
// as its rows cannot exist yet.
void TFrm_Cad_Vendas::AbrirParticipantes()
{
    Cadeia &p = m_dm.cds_vendaparticipantes;
    const int venda = inserindo() ? 0 : vendaAtual();
    // The same sale with nothing pending is only refreshed. Another sale, or unsaved rows, lead to
    // a close and a reading from the start.
    if (p.isActive() && p.param(QStringLiteral("PVP_VENDA")).toInt() == venda && p.changeCount() == 0) {
        p.refresh();
        return;
    }
    p.close();
    p.setParam(QStringLiteral("PVP_VENDA"), venda);
    p.open();
}

// The sums come from the database and not from the dataset, so a participant still being typed is
// not counted until it has been stored.
void TFrm_Cad_Vendas::AtualizarTotaisParticipantes()
{
    if (!vendas().isActive())
        return;
    const SomaComissionados soma = SomarParticipantes(m_dm.SQLConnect(), inserindo() ? 0 : vendaAtual());
    const QString percentual = soma.percentual.paraBr() + u'%';
    LblTotalPercentual->setText(percentual);
    // Blue means the division is complete and red that it is not. The text is compared, so what
    // counts is the rounded figure the user sees.
    LblTotalPercentual->setStyleSheet(percentual == QStringLiteral("100,00%") ? QStringLiteral("color: blue") : QStringLiteral("color: red"));
    LblTotalValor->setText(soma.valor.toBr());
    // The amount is checked apart from the percentage: for a pool of 500,00 a sum of 499,99 is
    // shown in red.
    const bool confere = soma.valor == vendas().field(QStringLiteral("VE_COMISSAOCORR")).asCurrency();
    LblTotalValor->setStyleSheet(confere ? QStringLiteral("color: blue") : QStringLiteral("color: red"));
}

// Judges by the text of the total label, so AtualizarTotaisParticipantes must run first. A total
// of "0,00" is accepted, which lets a sale without participants pass.
bool TFrm_Cad_Vendas::ConferirDivisaoComissionados() const
{
    const Cadeia &v = vendas();
    if (!v.isActive() || v.isEmpty())
        return true;
    return LblTotalValor->text() == QStringLiteral("0,00") || LblTotalValor->text() == v.field(QStringLiteral("VE_COMISSAOCORR")).asCurrency().toBr();
}

// Leaving the commission tab with a division that does not add up brings it back.
bool TFrm_Cad_Vendas::TabSheet2Exit()
{
    // A participant still being added may be left unfinished: the user can look at another tab
    // without being sent back.
    if (m_dm.cds_vendaparticipantes.state() == DataSetState::Insert)
        return true;
    AtualizarTotaisParticipantes();
    if (ConferirDivisaoComissionados())
        return true;
    Informar(QStringLiteral("Atenção, você deverá informar a divisão dos percentuais de comissionados corretamente."),
             QStringLiteral("Comissionados"));
    // The flag covers the change of page made here, which would otherwise come back through
    // PageControl2Changed and load or check the page again.
    m_conferindo = true;
    PageControl2->setCurrentWidget(TabSheet2);
    m_abaAnterior = PageControl2->currentIndex();
    m_conferindo = false;
    EdtPercentual->setFocus();
    return false;
}

// Participants belong to a stored sale.
bool TFrm_Cad_Vendas::recusarSemVenda(const QString &mensagem)
{
    // Returns true when the action must stop. An empty list during an inclusion goes on to the
    // second message, because there is a sale and it only has to be saved first.
    if (!vendas().isActive() || (vendas().isEmpty() && !inserindo())) {
        Informar(AbraRegistro);
        return true;
    }
    if (!inserindo())
        return false;
    Informar(mensagem);
    return true;
}

void TFrm_Cad_Vendas::BtnCorretoresClick()
{
    // The permission is tested first, so a read-only user is not told to save the sale.
    if (!controle().podeAlterar()
        || recusarSemVenda(QStringLiteral("Atenção, para informar os corretores comissionados, primeiramente grave o cadastro da venda.")))
        return;
    const auto escolhido = AbrirConsultaCorretores(this, nullptr, QString());
    if (!escolhido)
        return;
    const int venda = vendaAtual();
    SqlQuery q(m_dm.SQLConnect());
    // A broker may take part more than once, so a repeated one leads to a question and not to a
    // refusal.
    q.setSql(QStringLiteral("select count(*) from VENDAPARTICIPANTES where VP_VENDA = :PVENDA and VP_CORRETOR = :PCORRETOR"));
    q.setParam(QStringLiteral("PVENDA"), venda);
    q.setParam(QStringLiteral("PCORRETOR"), escolhido->codigo);
    q.open();
    if (q.value(0).toInt() > 0
        && Dialogos::MessageBox(QStringLiteral("[AVISO]\rCorretor já é participante dos comissionados da venda %1.\r\rDeseja adiciona-lo novamente?")
                                    .arg(venda),
                                QStringLiteral("ATENÇÃO"), Dialogos::MB_YESNO | Dialogos::MB_ICONQUESTION)
               != Dialogos::Sim)
        return;
    AbrirParticipantes();
    Cadeia &p = m_dm.cds_vendaparticipantes;
    // A row already being added is reused for the chosen broker. A row under edit is given up
    // first, so its broker is not overwritten by the new one.
    if (p.state() != DataSetState::Insert) {
        if (p.state() == DataSetState::Edit)
            p.cancel();
        p.append();
    }
    // The key of the sale is written by code, since no box on the page offers it. The name is a
    // joined column, set so that it shows at once.
    p.field(QStringLiteral("VP_VENDA")).setValue(venda);
    p.field(QStringLiteral("VP_CORRETOR")).setValue(escolhido->codigo);
    p.field(QStringLiteral("CO_NOME")).setValue(escolhido->nome);
    EdtPercentual->setFocus();
}

void TFrm_Cad_Vendas::BtnIncluiParticipanteClick()
{
    if (!controle().podeAlterar()
        || recusarSemVenda(QStringLiteral("Atenção, para informar os corretores comissionados, primeiramente grave o cadastro da venda.")))
        return;
    // The rows of this sale are loaded before the new one is added, since append needs an open
    // dataset.
    AbrirParticipantes();
    m_dm.cds_vendaparticipantes.append();
    AtualizarTotaisParticipantes();
    EdtCorretorParticipante->setFocus();
}

void TFrm_Cad_Vendas::BtnExcluiParticipanteClick()
{
    if (!controle().podeAlterar())
        return;
    Cadeia &p = m_dm.cds_vendaparticipantes;
    if (!p.isActive())
        return;
    // One button does two jobs, as its caption says: during an edit it cancels and otherwise it
    // deletes the current row. Cancelling does not go on to delete.
    if (EmEdicao(p))
        p.cancel();
    else if (!p.isEmpty())
        p.deleteRecord();
    AtualizarTotaisParticipantes();
}

// A participant is stored only when the sum with it stays within 100 %: its
// sequence is the sale's next (an edited row keeps its own) and its value
// the pool's share, the row completing 100 % taking the rest.
void TFrm_Cad_Vendas::BtnGravarPartClick()
{
    Cadeia &p = m_dm.cds_vendaparticipantes;
    if (!EmEdicao(p) || !controle().podeAlterar())
        return;
    if (p.field(QStringLiteral("VP_CORRETOR")).isNull()) {
        Informar(QStringLiteral("Atenção, informe o corretor para prosseguir!"));
        return;
    }
    const Percentual percentual = PercentualDoCampo(p.field(QStringLiteral("VP_PERCENTUAL")));
    if (percentual.positivo()) {
        // An edited row passes its own sequence, so the preparation can tell it from the other
        // rows of the sale. A new row passes none and receives the next number.
        const std::optional<int> sequencia =
            p.state() == DataSetState::Edit ? std::optional<int>(p.field(QStringLiteral("VP_SEQUENCIA")).asInteger()) : std::nullopt;
        try {
            const ParticipantePreparado preparado = PrepararParticipante(m_dm.SQLConnect(), vendaAtual(), sequencia, percentual,
                                                                         vendas().field(QStringLiteral("VE_COMISSAOCORR")).asCurrency());
            p.field(QStringLiteral("VP_SEQUENCIA")).setValue(preparado.sequencia);
            p.field(QStringLiteral("VP_VALOR")).setAsCurrency(preparado.valor);
        } catch (const RecusaVenda &recusa) {
            // A refusal returns before post, so the row stays open with what was typed and the
            // focus goes to the figure to be corrected.
            Informar(recusa.mensagem());
            EdtPercentual->setFocus();
            return;
        }
        // The type is set on new rows alone, so an edited row keeps the one it has.
        if (p.state() == DataSetState::Insert)
            p.field(QStringLiteral("VP_TIPO")).setValue(QStringLiteral("C"));
    }
    p.post();
    AtualizarTotaisParticipantes();
}

// Derives the value from the percentage: with a pool of 1.000,00, typing 30 gives 300,00. A zero
// or missing percentage leaves the value alone.
void TFrm_Cad_Vendas::EdtPercentualExit()
{
    Cadeia &p = m_dm.cds_vendaparticipantes;
    if (!EmEdicao(p))
        return;
    const Percentual percentual = PercentualDoCampo(p.field(QStringLiteral("VP_PERCENTUAL")));
    if (!percentual.positivo())
        return;
    const Currency valor = ValorDaParte(vendas().field(QStringLiteral("VE_COMISSAOCORR")).asCurrency(), percentual);
    // Writing only a different amount keeps the row from being changed for nothing.
    if (Currency::fromVariant(p.field(QStringLiteral("VP_VALOR")).asDecimal()) != valor)
        p.field(QStringLiteral("VP_VALOR")).setAsCurrency(valor);
}

// The reverse of EdtPercentualExit: with a pool of 1.000,00, typing 250,00 gives 25 %. Each of the
// two runs when its own box is left, so they do not set each other off.
void TFrm_Cad_Vendas::DBEdit18Exit()
{
    Cadeia &p = m_dm.cds_vendaparticipantes;
    if (!EmEdicao(p))
        return;
    const Currency valor = Currency::parseSql(p.field(QStringLiteral("VP_VALOR")).asDecimal()).value_or(Currency());
    if (!(valor > Currency()))
        return;
    const auto percentual = ParteDoTotal(valor, vendas().field(QStringLiteral("VE_COMISSAOCORR")).asCurrency());
    // When no share can be worked out from the pool the percentage stays as it was.
    if (percentual && *percentual != PercentualDoCampo(p.field(QStringLiteral("VP_PERCENTUAL"))))
        p.field(QStringLiteral("VP_PERCENTUAL")).setValue(TextoPercentual(*percentual));
}

void TFrm_Cad_Vendas::dsVendaParticipantesStateChange()
{
    const ds::DataSet *p = dsVendaParticipantes.dataSet();
    // The source may have no dataset or a closed one, for instance before a sale is opened. Both
    // count as not editing.
    const bool edicao = p && p->isActive() && EmEdicao(*p);
    BtnGravarPart->setEnabled(edicao);
    BtnIncluiParticipante->setEnabled(!edicao);
    BtnExcluiParticipante->setText(edicao ? QStringLiteral("Cancelar") : QStringLiteral("&Excluir"));
}

void TFrm_Cad_Vendas::BtnEquipeClick()
{
    if (!controle().podeAlterar()
        || recusarSemVenda(QStringLiteral("Atenção, para cadastrar a equipe de corretores, primeiramente grave o cadastro da venda.")))
        return;
    const SomaComissionados soma = SomarParticipantes(m_dm.SQLConnect(), vendaAtual());
    // A team can join only while part of the pool is still free. With no participants the test is
    // skipped, and with them a negative sum, a complete one or one above 100 % is refused.
    if (soma.linhas > 0 && (soma.percentual < Percentual() || SomaAcimaDeCem(soma.percentual) || SomaCompleta(soma.percentual))) {
        Informar(QStringLiteral("Atenção, para incluir equipe de corretores comissionados o percentual/Total de Calculos precisa estar entre 0% e 99%."));
        return;
    }
    Cadeia &v = vendas();
    // The team's percentage and value are fields of the sale itself, so a browsed sale has to be
    // put in edit before they are written.
    if (v.state() == DataSetState::Browse)
        v.edit();
    const Equipe e = RecalcularEquipe(v.field(QStringLiteral("VE_COMISSAOCORR")).asCurrency(), soma.percentual, soma.valor);
    GravarPercentual(v.field(QStringLiteral("VE_COMISSAOEQUIPEPERCENTUAL")), e.percentual);
    GravarValor(v.field(QStringLiteral("VE_COMISSAOEQUIPE")), e.valor);
    {
        // The inner block destroys the dialog before the participants are read again below, which
        // brings in the rows it may have stored.
        TFrm_cad_vendasEquipe equipe(this, m_dm);
        equipe.exec();
    }
    AbrirParticipantes();
    AtualizarTotaisParticipantes();
}

// ---- secondary parties ----

void TFrm_Cad_Vendas::TSSecundariosShow()
{
    // A sale being typed shows the warning alone, in bold red at 12 points. Once stored, the same
    // label shrinks to 8 points in black above the two lists.
    const bool novo = inserindo();
    PnSecundarios->setVisible(!novo);
    QFont fonte = LblAvisoSecundarios->font();
    fonte.setBold(novo);
    fonte.setPointSize(novo ? 12 : 8);
    LblAvisoSecundarios->setFont(fonte);
    LblAvisoSecundarios->setStyleSheet(novo ? QStringLiteral("color: red") : QStringLiteral("color: black"));
    if (novo)
        return;
    AbrirCompradoresSecundarios();
    AbrirVendedoresSecundarios();
}

namespace {

// The list of one sale, read again only when the sale changed.
void AbrirSecundarios(Cadeia &lista, const char *tabela, const char *coluna, int venda)
{
    // The sale whose rows are loaded is noted in a property of the dataset itself, so both lists
    // can share this function. A list being edited does not count as current and is read from the
    // start.
    if (lista.isActive() && lista.property("venda").toInt() == venda && !EmEdicao(lista))
        return;
    lista.close();
    lista.dst().close();
    // Table and column come from the constants of the two callers, since SQL takes no parameter in
    // their place. The sale goes in as a parameter.
    lista.dst().setSql(QStringLiteral("select * from %1 where %2 = :PVENDA").arg(QLatin1String(tabela), QLatin1String(coluna)));
    lista.dst().setParam(QStringLiteral("PVENDA"), venda);
    lista.setProperty("venda", venda);
    try {
        lista.open();
    } catch (...) {
        // The property already names the new sale, so the list must be closed after a failure.
        // Otherwise the next call could take it for loaded and skip the reading.
        lista.close();
        throw;
    }
}

} // namespace

void TFrm_Cad_Vendas::AbrirCompradoresSecundarios()
{
    AbrirSecundarios(*m_dm2.cds_vendascompsecundarios, "VENDACOMPRADORESSECUNDARIOS", "VCS_VENDA", vendaAtual());
    // Called here as well because a list that was already loaded sends no signal, and the buttons
    // and the main buyer's percentage must still be set.
    DsCompradoresSecundariosDataChange();
}

void TFrm_Cad_Vendas::AbrirVendedoresSecundarios()
{
    AbrirSecundarios(*m_dm2.cds_vendasVendedsecundarios, "VENDAVENDEDORESSECUNDARIOS", "VVS_VENDA", vendaAtual());
}

void TFrm_Cad_Vendas::AtualizarPercentualCompradorPrincipal()
{
    // Only a label depends on this query, so a failure is not allowed to stop the action that
    // caused the refresh.
    try {
        LblPercentualPrincipal->setText(PercentualCompradorPrincipal(m_dm.SQLConnect(), vendaAtual()));
    } catch (...) {
        // the label keeps what it showed
    }
}

void TFrm_Cad_Vendas::BtnInc1Click()
{
    if (!controle().podeAlterar()
        || recusarSemVenda(QStringLiteral("Antes de informar os compradores secundários, por favor grave o cadastro da venda.")))
        return;
    AbrirCompradoresSecundarios();
    Cadeia &c = *m_dm2.cds_vendascompsecundarios;
    c.append();
    // The new row is tied to its sale at once, and starts with 0 so that the percentage is a
    // definite value before anything is typed.
    c.field(QStringLiteral("VCS_VENDA")).setValue(vendaAtual());
    c.field(QStringLiteral("VCS_PERCENTUAL")).setValue(0);
    // The box is not bound and would keep the name of the buyer shown before.
    EdtNomeSecundario->clear();
    EdtCompradorSecundario->setFocus();
}

void TFrm_Cad_Vendas::BtnProprietarioClick()
{
    Cadeia &c = *m_dm2.cds_vendascompsecundarios;
    if (!c.isActive()) {
        Informar(AbraRegistro);
        return;
    }
    if (recusarSemVenda(QStringLiteral("Antes de informar os compradores secundários, por favor grave o cadastro da venda.")))
        return;
    // Works on the source of the secondary buyers and not on the form's own, so the choice goes
    // into the buyer row and the sale is not put in edit.
    AbrirConsultaCodigo(*this, dsCompradoresSecundarios,
                        {QStringLiteral("COMPRADORES - Consulta"), DMSearch->cds_compradores, EdtNomeSecundario,
                         [this](const ds::DataSet &escolhido, ds::DataSet &secundario) {
                             secundario.field(QStringLiteral("VCS_PROPRIETARIO")).setValue(escolhido.field(QStringLiteral("CL_CODIGO")).value());
                             EdtNomeSecundario->setText(escolhido.field(QStringLiteral("CL_NOME")).asString());
                         }});
    DBEdit32->setFocus();
}

// Sends the focus on to the save button once the percentage is at least 1. Anything less, or text
// that is no number, keeps the focus in the box while the row is being edited. So "1" moves on and
// "0" stays.
void TFrm_Cad_Vendas::DBEdit32Exit()
{
    const std::optional<Percentual> percentual = Percentual::deTexto(DBEdit32->text());
    if (percentual && *percentual >= Percentual::deInteiro(1))
        BitBtn3->setFocus();
    else if (EmEdicao(*m_dm2.cds_vendascompsecundarios))
        DBEdit32->setFocus();
}

void TFrm_Cad_Vendas::BitBtn3Click()
{
    Cadeia &c = *m_dm2.cds_vendascompsecundarios;
    if (!EmEdicao(c) || !controle().podeAlterar())
        return;
    // A row started by another way than BtnInc1 may lack its sale, and is tied to it before being
    // stored.
    if (c.field(QStringLiteral("VCS_VENDA")).isNull())
        c.field(QStringLiteral("VCS_VENDA")).setValue(vendaAtual());
    const QVariant cliente = c.field(QStringLiteral("VCS_PROPRIETARIO")).value();
    if (cliente.isNull()) {
        Informar(QStringLiteral("Atenção, informe o comprador para prosseguir!"));
        return;
    }
    // The repeated-buyer test is for new rows. An edited row is already stored and would find
    // itself.
    if (c.state() == DataSetState::Insert && CompradorSecundarioRepetido(m_dm.SQLConnect(), vendaAtual(), cliente)) {
        Informar(QStringLiteral("Atenção, este cliente já é comprador secundário desta venda!"));
        return;
    }
    c.post();
    aplicarCompradoresSecundarios();
}

// A change of the secondary buyers goes to the database at once; a refusal
// reads the list again as the database holds it.
void TFrm_Cad_Vendas::aplicarCompradoresSecundarios()
{
    Cadeia &c = *m_dm2.cds_vendascompsecundarios;
    try {
        // Applying is skipped when nothing is pending, as after a cancel. The refresh still runs,
        // and brings the joined name of a row just stored.
        if (c.changeCount() > 0)
            m_dm.AplicarAlteracoes(c);
        c.refresh();
    } catch (...) {
        c.close();
        c.open();
        // Thrown on after the list has been reopened, so the caller's protection can report the
        // refusal.
        throw;
    }
    DsCompradoresSecundariosDataChange();
}

void TFrm_Cad_Vendas::BitBtn2Click()
{
    Cadeia &c = *m_dm2.cds_vendascompsecundarios;
    if (!c.isActive() || !controle().podeAlterar())
        return;
    // As with the participants, the button cancels a row being edited and deletes one that is not.
    // Both paths then go through the same step, which applies what is pending and refreshes.
    if (EmEdicao(c)) {
        c.cancel();
    } else if (!c.isEmpty()) {
        c.deleteRecord();
    }
    aplicarCompradoresSecundarios();
}

// Sets the buttons, the name and the main buyer's percentage by the state of the current row. It
// is called by the signals and directly after loading or applying.
void TFrm_Cad_Vendas::DsCompradoresSecundariosDataChange()
{
    const ds::DataSet *c = dsCompradoresSecundarios.dataSet();
    const bool edicao = c && c->isActive() && EmEdicao(*c);
    BtnInc1->setEnabled(!edicao);
    BitBtn3->setEnabled(edicao);
    BitBtn2->setText(edicao ? QStringLiteral("Cancelar") : QStringLiteral("Excluir"));
    // During an edit the name is left alone: the look-up has just put it there, while the joined
    // column still holds the old one.
    if (c && c->isActive() && !edicao)
        EdtNomeSecundario->setText(c->field(QStringLiteral("NOME")).asString());
    if (vendas().isActive() && !inserindo())
        AtualizarPercentualCompradorPrincipal();
}

// ---- instalments ----

void TFrm_Cad_Vendas::CbImovelProprioClick()
{
    // The click has already turned the mark over, so outside an edit it is turned back, with the
    // signals blocked, and the record is not touched.
    if (!editando()) {
        const QSignalBlocker bloqueio(CbImovelProprio);
        CbImovelProprio->setChecked(!CbImovelProprio->isChecked());
        return;
    }
    vendas().field(QStringLiteral("VE_IMOVELPROPRIO")).setValue(CbImovelProprio->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
    // The payment page depends on this mark, so the instalments appear or disappear at once,
    // before the sale is saved.
    mostrarPagamento();
}

void TFrm_Cad_Vendas::mostrarPagamento()
{
    const Cadeia &v = vendas();
    const QString proprio = v.isActive() ? v.field(QStringLiteral("VE_IMOVELPROPRIO")).asString() : QString();
    // Blanks around the stored letter are ignored. Anything other than "S", a null included, hides
    // the instalments.
    const bool parcelas = proprio.trimmed() == u"S";
    for (QWidget *w : std::initializer_list<QWidget *>{LblParcelas, GridParcelas, BtnGerar, BtnAbrir, BtnQuitar, LblRepasse})
        w->setVisible(parcelas);
    PageControl2->setTabText(PageControl2->indexOf(TSPagamento), LegendaFormaPagamento(proprio));
}

// Reads the instalments of the sale on screen and sets the three buttons by the result. Generating
// is offered when there are none, opening and settling when there are some.
void TFrm_Cad_Vendas::carregarParcelas()
{
    bool comParcelas = false;
    try {
        // A sale that is not stored ends the test early, so the reading is not attempted. The
        // function handed over lets that reading save a correction it makes to the sale.
        comParcelas = vendaAtual() > 0 && !inserindo()
                      && LerParcelasVenda(vendas(), *m_dm2.cds_VendascontasreceberParc, [this](Cadeia &c) { m_dm.AplicarAlteracoes(c); });
    } catch (...) {
        // A failed reading counts as no instalments and leaves the grid closed. Generating then
        // remains possible, and BtnGerarClick looks for an existing account before it makes a new
        // one.
        m_dm2.cds_VendascontasreceberParc->close();
    }
    BtnGerar->setEnabled(!comParcelas);
    BtnAbrir->setEnabled(comParcelas);
    BtnQuitar->setEnabled(comParcelas);
}

void TFrm_Cad_Vendas::TSCadastroEnter()
{
    carregarParcelas();
}

// "&Gerar Parcelas": a receivable the sale fills, saved by the user in the
// receivables registry; a sale that already has one without instalments
// opens it instead of making a second.
void TFrm_Cad_Vendas::BtnGerarClick()
{
    if (!controle().podeAlterar()
        || recusarSemVenda(QStringLiteral("Atenção, para gerar as parcelas, primeiramente grave o cadastro da venda.")))
        return;
    Cadeia &v = vendas();
    const int venda = vendaAtual();
    SqlQuery existente(m_dm.SQLConnect());
    // If several accounts name the sale, the order makes the lowest number win, the same one
    // BtnAbrirClick opens.
    existente.setSql(QStringLiteral("select first 1 CR_CONTA from CONTASRECEBER where CR_VENDA = :PVENDA order by CR_CONTA"));
    existente.setParam(QStringLiteral("PVENDA"), venda);
    existente.open();
    if (!existente.eof()) {
        const int conta = existente.value(0).toInt();
        // The number is kept and the query closed before the modal window opens, so it does not
        // stay open while the user works there.
        existente.close();
        abrirContaReceber(conta, {});
        carregarParcelas();
        return;
    }
    existente.close();
    // The data is copied out of the sale before the receivables window opens, so what happens
    // there cannot change what the account is filled with.
    DadosVendaConta dados{venda,
                          v.field(QStringLiteral("VE_COMPRADOR")).value(),
                          v.field(QStringLiteral("VE_IMOVEL")).value(),
                          v.field(QStringLiteral("VE_DATA")).asDate(),
                          v.field(QStringLiteral("VE_OBS")).asString(),
                          v.field(QStringLiteral("VE_FORMAPGTO")).asString(),
                          v.field(QStringLiteral("VE_ATO")).value(),
                          v.field(QStringLiteral("VE_VALORTOTAL")).value()};
    // A conta of 0 asks for a new account. The result is empty when the user closes the window
    // without saving, and the sale then stays as it was.
    const std::optional<int> gravada = abrirContaReceber(0, ContaReceberDaVenda(dados));
    if (gravada && v.field(QStringLiteral("VE_CODCONTARECEBER")).asInteger() == 0) {
        // A browsed sale is put in edit, posted and applied here. If the user was already editing
        // it, the link is only written to the field and goes out with his own save, so his other
        // changes are not stored early.
        const bool aplicar = v.state() == DataSetState::Browse;
        if (aplicar)
            v.edit();
        v.field(QStringLiteral("VE_CODCONTARECEBER")).setValue(*gravada);
        if (aplicar) {
            v.post();
            if (v.changeCount() > 0)
                m_dm.AplicarAlteracoes(v);
        }
    }
    carregarParcelas();
}

// The receivables registry as a window of its own, modal: on the account,
// or on a new one the sale fills. The account it saved as new, if any.
std::optional<int> TFrm_Cad_Vendas::abrirContaReceber(int conta, const QVariantMap &nova)
{
    QPointer<TFrm_Cad_ContasReceber> janela = new TFrm_Cad_ContasReceber(this, m_dm);
    // The window must still exist after it is closed, because the number of the saved account is
    // read from it below. It is deleted by hand for that reason.
    janela->setAttribute(Qt::WA_DeleteOnClose, false);
    if (conta > 0) {
        janela->MostrarConta(conta);
    } else {
        const QString comprador = EdtNomeComprador->text();
        const QString endereco = EdtEnderecoImovel->text();
        // Posted to the event loop, so the filling happens once the modal window has started and
        // not before its opening steps. The texts are captured as copies, and the call is dropped
        // if the window is destroyed first.
        QTimer::singleShot(0, janela, [janela, nova, comprador, endereco] {
            janela->IncluirPreenchida(nova);
            janela->EdtPessoaNome->setText(comprador);
            // The address box may not exist in the receivables window, hence the test.
            if (janela->EdtImovelEndereco)
                janela->EdtImovelEndereco->setText(endereco);
        });
    }
    ExibirModal(janela, true);
    // The pointer is null if the window was destroyed while open, in which case no account is
    // reported.
    const std::optional<int> gravada = janela ? janela->ContaGravada() : std::nullopt;
    delete janela.data();
    return gravada;
}

void TFrm_Cad_Vendas::BtnAbrirClick()
{
    const int venda = vendaAtual();
    if (venda == 0)
        return;
    SqlQuery q(m_dm.SQLConnect());
    q.setSql(QStringLiteral("select first 1 CR_CONTA from CONTASRECEBER where CR_VENDA = :PVENDA order by CR_CONTA"));
    q.setParam(QStringLiteral("PVENDA"), venda);
    q.open();
    const int conta = q.eof() ? 0 : q.value(0).toInt();
    q.close();
    // Without an account there is no window to open, but the instalments are read again all the
    // same, so buttons left over from an earlier state are corrected.
    if (conta > 0)
        abrirContaReceber(conta, {});
    carregarParcelas();
}

void TFrm_Cad_Vendas::BtnQuitarClick()
{
    const Cadeia &v = vendas();
    if (!v.isActive() || v.isEmpty())
        return;
    // Opens the settlement by the buyer's code on the receivable side, so it shows the accounts of
    // the buyer and is not limited to this sale.
    AbrirSituacaoConta(LadoConta::Receber, v.field(QStringLiteral("VE_COMPRADOR")).asString());
}
