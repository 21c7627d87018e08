/*
 * Keeps the broker registry on one form over the main data module's broker dataset. Searches
 * combine the typed text with a condition taken from the agency bar and are built on the statement
 * stored in FormCreate, so that step must come before the first search. Dataset signals refresh
 * the agency boxes by the state of the bar, while showing the record page refreshes them by the
 * item chosen in it. A new broker takes the bar's agency, and a deletion first asks the database
 * whether another table names the broker. The agency look-up writes both the code and the joined
 * name into the record being edited.
 */
#include "sales/UCad_Corretores.h"

#include "common/data/Cadeia.h"
#include "common/data/UDM.h"
#include "common/data/UDMSearch.h"
#include "common/forms/ConsultaCodigo.h"
#include "common/forms/ConsultaCorretores.h"
#include "common/forms/PassosCadastro.h"
#include "platform/data/DataSource.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"
#include "sales/AcoesTela.h"
#include "sales/OperacoesVendas.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using ds::DataSetState;

// The dataset belongs to the data module and is held here by reference, so the module must outlive
// the form. The query handed to the base is prepared from the user's agency flags before the body
// runs.
TFrm_Cad_Corretores::TFrm_Cad_Corretores(QWidget *owner, TDM &dm)
    : TFrm_Cad_Pai(owner, CreateQueryAgencia(dm.cds_corretores.dst(), QStringLiteral("S"), FlagUsuario("US_AGENCIA"), FlagUsuario("US_GERENTE_AGENCIA")),
                   dm.cds_corretores, QStringLiteral("Frm_Cad_Corretores"))
    , m_dm(dm)
    , m_corretores(dm.cds_corretores)
{
    setWindowTitle(QStringLiteral("CORRETORES - Cadastro"));
    LblTitulo->setText(QStringLiteral("Cadastro de Corretores/Agenciadores"));
    montarCadastro();
    // One handler serves four signals because moving, editing, reopening and changing a field can
    // each alter what the agency boxes must show. It only sets widget state and text, so running
    // it several times for one action does no harm.
    connect(DtSrc, &ds::DataSource::dataChanged, this, &TFrm_Cad_Corretores::DtSrcDataChange);
    connect(DtSrc, &ds::DataSource::scrolled, this, &TFrm_Cad_Corretores::DtSrcDataChange);
    connect(DtSrc, &ds::DataSource::dataSetChanged, this, &TFrm_Cad_Corretores::DtSrcDataChange);
    connect(DtSrc, &ds::DataSource::stateChanged, this, &TFrm_Cad_Corretores::DtSrcDataChange);
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (PageControl1->currentWidget() == TSCadastro)
            TSCadastroShow();
    });
    // The larger of the two sizes wins in each direction: a minimum hint of 700 x 650 opens the
    // form at 820 x 650.
    resize(minimumSizeHint().expandedTo(QSize(820, 600)));
}

// Builds the record page in three steps: the controls, the grid that places them, then the
// connections. The connections come last because they use boxes and groups created above them.
void TFrm_Cad_Corretores::montarCadastro()
{
    auto *g = new QGridLayout(TSCadastro);
    // Makes a line edit tied to a field of the form's data source, so typed text reaches the
    // record without further code. A width of 0 leaves the size to the layout.
    const auto edit = [this](const char *nome, const char *campo, int largura = 0) {
        auto *e = new QLineEdit(TSCadastro);
        e->setObjectName(QString::fromLatin1(nome));
        ds::FieldBinding::ligar(e, DtSrc, QString::fromLatin1(campo));
        if (largura > 0)
            e->setFixedWidth(largura);
        return e;
    };
    const auto rotulo = [this](const QString &texto) { return new QLabel(texto, TSCadastro); };
    const auto botao = [this](const char *nome) {
        auto *b = new QPushButton(QStringLiteral("..."), TSCadastro);
        b->setObjectName(QString::fromLatin1(nome));
        // Without a focus policy a click leaves the focus in the box being typed in, so opening a
        // look-up does not by itself count as leaving that box.
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedWidth(30);
        return b;
    };
    const auto linha = [](std::initializer_list<QWidget *> controles, bool estica = true) {
        auto *l = new QHBoxLayout;
        for (QWidget *w : controles)
            l->addWidget(w);
        if (estica)
            l->addStretch();
        return l;
    };

    DBTCodigo = new QLabel(TSCadastro);
    DBTCodigo->setObjectName(QStringLiteral("DBTCodigo"));
    ds::FieldBinding::ligar(DBTCodigo, DtSrc, QStringLiteral("CO_CODIGO"));
    EdtNome = edit("EdtNome", "CO_NOME");
    EdtEndereco = edit("EdtEndereco", "CO_ENDERECO");
    EdtBairro = edit("EdtBairro", "CO_BAIRRO");
    DBEdit7 = edit("DBEdit7", "CO_CIDADE", 70);
    // Not bound to a field like its neighbours: the city name is a joined column, shown through
    // MostrarNomeDoCodigo further down.
    EdtCidade = new QLineEdit(TSCadastro);
    EdtCidade->setObjectName(QStringLiteral("EdtCidade"));
    BtnCadCidades = botao("BtnCadCidades");
    EdtCEP = edit("EdtCEP", "CO_CEP", 100);
    EdtTelefone = edit("EdtTelefone", "CO_TELEFONE", 130);
    EdtCRECI = edit("EdtCRECI", "CO_CRECI", 110);
    EdtCPF = edit("EdtCPF", "CO_CPF", 130);
    EdtRG = edit("EdtRG", "CO_RG", 130);
    EdtCNPJ = edit("EdtCNPJ", "CO_CNPJ", 160);
    EdtComissao = edit("EdtComissao", "CO_COMISSAO", 100);
    EdtBanco = edit("EdtBanco", "CO_BANCO", 100);
    EdtAgenciaBanc = edit("EdtAgenciaBanc", "CO_AGENCIA", 100);
    EdtConta = edit("EdtConta", "CO_CONTA", 100);
    EdtEmail = edit("EdtEmail", "CO_EMAIL");
    EdtObs = new QPlainTextEdit(TSCadastro);
    EdtObs->setObjectName(QStringLiteral("EdtObs"));
    EdtObs->setMaximumHeight(70);
    ds::FieldBinding::ligar(EdtObs, DtSrc, QStringLiteral("CO_OBS"));
    DBEdit37 = edit("DBEdit37", "CO_CODAGENCIA", 70);
    BtnAgencia = botao("BtnAgencia");
    // Unbound and read-only: the text is put here by the look-up, by an inclusion and by the two
    // refresh methods, which must therefore agree on when a name may be replaced.
    EdtAgenciaNome = new QLineEdit(TSCadastro);
    EdtAgenciaNome->setObjectName(QStringLiteral("EdtAgenciaNome"));
    EdtAgenciaNome->setReadOnly(true);
    CBAtivo = new QCheckBox(QStringLiteral("Ativo"), TSCadastro);
    CBAtivo->setObjectName(QStringLiteral("CBAtivo"));
    ds::FieldBinding::ligar(CBAtivo, DtSrc, QStringLiteral("CO_STATUS"));

    // Each radio button gets its position as id, and the values are handed to the binding in the
    // same order, so captions and values must be listed alike. RGTipoChange depends on this too:
    // id 0 is "Fisica" (F) and id 1 is "Juridica" (J). The group pointer is returned through the
    // last parameter, the widget holding the buttons as the result.
    const auto grupo = [this](const char *nome, const QStringList &itens, const char *campo, const QStringList &valores, QButtonGroup *&destino) {
        auto *caixa = new QWidget(TSCadastro);
        caixa->setObjectName(QString::fromLatin1(nome));
        auto *l = new QHBoxLayout(caixa);
        l->setContentsMargins(0, 0, 0, 0);
        destino = new QButtonGroup(caixa);
        for (int i = 0; i < itens.size(); ++i) {
            auto *r = new QRadioButton(itens.at(i), caixa);
            destino->addButton(r, i);
            l->addWidget(r);
        }
        l->addStretch();
        ds::FieldBinding::ligar(destino, DtSrc, QString::fromLatin1(campo), valores);
        return caixa;
    };
    QWidget *pessoa = grupo("RGPessoa", {QStringLiteral("Fisica"), QStringLiteral("Juridica")}, "CO_PESSOA", {QStringLiteral("F"), QStringLiteral("J")},
                            RGPessoa);
    QWidget *tipo = grupo("RGTipo", {QStringLiteral("Corretor"), QStringLiteral("Agenciador")}, "CO_TIPO", {QStringLiteral("C"), QStringLiteral("A")},
                          RGTipo);
    LblCPF = rotulo(QStringLiteral("CPF"));
    LblRG = rotulo(QStringLiteral("Identidade"));
    LblCNPJ = rotulo(QStringLiteral("CNPJ"));

    // The row number grows in the last call that fills a row, so label and control share it. A new
    // row must keep that pattern or it will overlap its neighbour.
    int r = 0;
    g->addWidget(rotulo(QStringLiteral("Código")), r, 0);
    g->addWidget(DBTCodigo, r++, 1);
    g->addWidget(rotulo(QStringLiteral("Nome")), r, 0);
    g->addWidget(EdtNome, r++, 1);
    g->addWidget(rotulo(QStringLiteral("Endereço")), r, 0);
    g->addWidget(EdtEndereco, r++, 1);
    g->addWidget(rotulo(QStringLiteral("Bairro")), r, 0);
    g->addWidget(EdtBairro, r++, 1);
    g->addWidget(rotulo(QStringLiteral("Cidade")), r, 0);
    auto *cidade = new QHBoxLayout;
    cidade->addWidget(DBEdit7);
    cidade->addWidget(EdtCidade, 1);
    cidade->addWidget(BtnCadCidades);
    g->addLayout(cidade, r++, 1);
    g->addWidget(rotulo(QStringLiteral("CEP")), r, 0);
    g->addLayout(linha({EdtCEP, rotulo(QStringLiteral("Telefone")), EdtTelefone, rotulo(QStringLiteral("CRECI")), EdtCRECI}), r++, 1);
    g->addWidget(rotulo(QStringLiteral("Tipo Pessoa")), r, 0);
    g->addWidget(pessoa, r++, 1);
    // Both sets of documents share one row, since RGTipoChange shows at most one of them at a
    // time.
    g->addWidget(LblCPF, r, 0);
    g->addLayout(linha({EdtCPF, LblRG, EdtRG, LblCNPJ, EdtCNPJ}), r++, 1);
    g->addWidget(rotulo(QStringLiteral("Comissão")), r, 0);
    g->addLayout(linha({EdtComissao, rotulo(QStringLiteral("Banco")), EdtBanco, rotulo(QStringLiteral("Agência Banc")), EdtAgenciaBanc,
                        rotulo(QStringLiteral("Conta")), EdtConta}),
                 r++, 1);
    g->addWidget(rotulo(QStringLiteral("E-mail")), r, 0);
    g->addWidget(EdtEmail, r++, 1);
    g->addWidget(rotulo(QStringLiteral("Observações")), r, 0);
    g->addWidget(EdtObs, r++, 1);
    g->addWidget(rotulo(QStringLiteral("Tipo")), r, 0);
    g->addWidget(tipo, r++, 1);
    g->addWidget(rotulo(QStringLiteral("Agência")), r, 0);
    auto *agencia = new QHBoxLayout;
    agencia->addWidget(DBEdit37);
    agencia->addWidget(BtnAgencia);
    agencia->addWidget(EdtAgenciaNome, 1);
    g->addLayout(agencia, r++, 1);
    g->addWidget(CBAtivo, r++, 1);
    g->setRowStretch(r, 1);

    MostrarNomeDoCodigo(*this, EdtCidade, "CI_NOME");
    LigarTeclasConsulta({DBEdit7, EdtCidade, EdtEmail}, {EdtCidade}, [this] { Protegido([this] { BtnCadCidadesClick(); }); });
    connect(BtnCadCidades, &QPushButton::clicked, this, [this] { Protegido([this] { BtnCadCidadesClick(); }); });
    connect(BtnAgencia, &QPushButton::clicked, this, [this] { Protegido([this] { BtnAgenciaClick(); }); });
    AoSairDigitada(DBEdit37, [this] { DBEdit37Exit(); });
    for (QButtonGroup *b : {RGPessoa, RGTipo})
        connect(b, &QButtonGroup::idToggled, this, &TFrm_Cad_Corretores::RGTipoChange);
    // No toggle has fired yet, so the first state is set by hand: with nothing checked the id is
    // -1 and both sets of documents stay hidden.
    RGTipoChange();
}

void TFrm_Cad_Corretores::FormCreate()
{
    TFrm_Cad_Pai::FormCreate();
    // Taken before any search is applied: each later search starts from this text, so conditions
    // do not pile up from one search to the next.
    m_sqlPesquisa = m_corretores.dst().sql();
    m_mostrando = true;
    if (FlagUsuario("US_CADCORRETORES") == QLatin1String("C")) {
        SomenteLeitura();
        BtnCadCidades->hide();
    }
}

void TFrm_Cad_Corretores::FormShow()
{
    TFrm_Cad_Pai::FormShow();
    if (!controle().emBranco())
        BtnExecutaPesquisaClick();
    m_mostrando = false;
    // Run by hand so that the agency boxes match the bar even when no search was made and the
    // dataset sent no signal.
    DtSrcDataChange();
}

void TFrm_Cad_Corretores::BtnExecutaPesquisaClick()
{
    // An empty box gives an empty search, not one for empty text, which leaves the agency
    // condition alone or no condition at all.
    PesquisaRapida pesquisa = EdtPesquisa->text().trimmed().isEmpty()
                                  ? PesquisaRapida{}
                                  : MontarPesquisa(DefPesquisa{"CO_CODIGO", "CO_NOME"}, EdtPesquisa->text());
    const QString agencia = CondicaoAgenciaCorretores(cbAgenciaNome);
    if (!agencia.isEmpty()) {
        // The parentheses keep the typed search together: "A OR B" with agency condition X becomes
        // "(A OR B) AND X". Without them the AND would bind to B alone and brokers of other
        // agencies matching A would appear.
        pesquisa.condicao = pesquisa.condicao.isEmpty() ? agencia : u'(' + pesquisa.condicao + QStringLiteral(") AND ") + agencia;
        pesquisa.descricao += QStringLiteral(" / Agência igual a ") + cbAgenciaNome->currentText();
    }
    AplicarPesquisaRapida(*this, m_corretores, m_sqlPesquisa, pesquisa);
    if (pesquisa.condicao.isEmpty())
        pnFiltro->hide();
}

void TFrm_Cad_Corretores::btnIncluirClick()
{
    TFrm_Cad_Pai::btnIncluirClick();
    if (controle().somenteLeitura())
        return;
    if (controle().emBranco())
        IncluirComChaveNova(*this, m_corretores, QStringLiteral("CO_CODIGO"));
    // The state is tested because the base may not have started a record. Bar items from 2 on
    // carry an agency code as their data, while the first two name no single agency.
    if (m_corretores.state() == DataSetState::Insert && cbAgenciaNome->currentIndex() >= 2) {
        m_corretores.field(QStringLiteral("CO_CODAGENCIA")).setValue(cbAgenciaNome->currentData());
        // The bar's text is code, separator and name, so "7  -  Centro" gives "Centro". The joined
        // name is not in the new record yet, hence the box is filled directly.
        EdtAgenciaNome->setText(cbAgenciaNome->currentText().section(QStringLiteral("  -  "), 1).trimmed());
    }
    PageControl1->setCurrentWidget(TSCadastro);
    EdtNome->setFocus();
}

void TFrm_Cad_Corretores::btnGravarClick()
{
    TFrm_Cad_Pai::btnGravarClick();
    MostrarSoGravado(*this, m_corretores, QStringLiteral("CO_CODIGO"));
}

// A broker still named elsewhere stays: the first table that names it is told.
void TFrm_Cad_Corretores::btnExcluirClick()
{
    if (!controle().podeAlterar())
        return;
    // The check concerns a stored broker being browsed. A record still being typed goes straight
    // on to the base.
    if (m_corretores.isActive() && !m_corretores.isEmpty() && m_corretores.state() == DataSetState::Browse) {
        const QString tabela = TabelaQueNomeiaCorretor(m_dm.SQLConnect(), m_corretores.field(QStringLiteral("CO_CODIGO")).asInteger());
        if (!tabela.isEmpty()) {
            Dialogos::MessageDlg(MensagemVinculoCorretor(tabela), Dialogos::Tipo::Aviso, Dialogos::BotaoOk);
            return;
        }
    }
    TFrm_Cad_Pai::btnExcluirClick();
}

// A broker being typed without a city takes the one the city registry
// shows; a city already chosen stays.
void TFrm_Cad_Corretores::FormActivate()
{
    TFrm_Cad_Pai::FormActivate();
    Cadeia &cidades = m_dm.cds_cidades;
    if (cidades.isActive() && EmEdicao(m_corretores)) {
        if (!cidades.isEmpty() && m_corretores.field(QStringLiteral("CO_CIDADE")).isNull()) {
            m_corretores.field(QStringLiteral("CO_CIDADE")).setValue(cidades.field(QStringLiteral("CI_CODIGO")).value());
            // The joined name is set beside the code, since the record would otherwise show no
            // city name until it is read again.
            m_corretores.field(QStringLiteral("CI_NOME")).setValue(cidades.field(QStringLiteral("CI_NOME")).value());
        }
        return;
    }
    // Reopening brings in cities changed elsewhere. It is skipped while a city is being typed,
    // because closing the dataset would drop that entry.
    if (!cidades.isActive() || cidades.state() == DataSetState::Browse) {
        cidades.close();
        cidades.open();
    }
}

void TFrm_Cad_Corretores::DtSrcDataChange()
{
    if (!m_corretores.isActive())
        return;
    const bool livre = cbAgenciaNome->isEnabled();
    for (QWidget *w : std::initializer_list<QWidget *>{DBEdit37, BtnAgencia, EdtAgenciaNome})
        w->setEnabled(livre);
    // While a record with an agency code is edited the box is left alone, since the look-up or the
    // inclusion has put the chosen name there. In browsing, or without a code, the row decides.
    if (m_corretores.state() == DataSetState::Browse || m_corretores.field(QStringLiteral("CO_CODAGENCIA")).isNull())
        EdtAgenciaNome->setText(m_corretores.field(QStringLiteral("AC_NOME")).asString());
}

// Works by the bar's item: with no single item chosen the agency may be changed and the row's name
// is shown. Otherwise the boxes are locked and the name comes from the row, or is cleared when
// there is no code, or is cut from the bar's text. With the bar on "7  -  Centro" and a new broker
// of agency 7 whose joined name is empty, the box shows "Centro".
void TFrm_Cad_Corretores::TSCadastroShow()
{
    if (!m_corretores.isActive())
        return;
    const int item = cbAgenciaNome->currentIndex();
    const bool todas = item <= 0;
    for (QWidget *w : std::initializer_list<QWidget *>{DBEdit37, BtnAgencia, EdtAgenciaNome})
        w->setEnabled(todas);
    const ds::Field &codigo = m_corretores.field(QStringLiteral("CO_CODAGENCIA"));
    const QString nome = m_corretores.field(QStringLiteral("AC_NOME")).asString();
    if (todas || !nome.isEmpty())
        EdtAgenciaNome->setText(nome);
    else if (codigo.isNull())
        EdtAgenciaNome->clear();
    else if (item >= 2)
        EdtAgenciaNome->setText(cbAgenciaNome->currentText().section(QStringLiteral("  -  "), 1).trimmed());
}

// The person's documents or the company's: the hidden ones keep their values.
void TFrm_Cad_Corretores::RGTipoChange()
{
    const int pessoa = RGPessoa->checkedId();
    for (QWidget *w : std::initializer_list<QWidget *>{LblCPF, EdtCPF, LblRG, EdtRG})
        w->setVisible(pessoa == 0);
    for (QWidget *w : std::initializer_list<QWidget *>{LblCNPJ, EdtCNPJ})
        w->setVisible(pessoa == 1);
}

void TFrm_Cad_Corretores::BtnCadCidadesClick()
{
    ConsultarCidade(*this, EdtCidade, "CO_CIDADE");
}

void TFrm_Cad_Corretores::BtnAgenciaClick()
{
    // The result of podeAlterar is not used here: the call is made for its own effect, and a
    // read-only form leaves before the look-up opens.
    if (controle().somenteLeitura()) {
        controle().podeAlterar();
        return;
    }
    AbrirConsultaCodigo(*this, *DtSrc, {QStringLiteral("AGÊNCIAS - Consulta"), DMSearch->cds_procura_agencias, EdtAgenciaNome,
                                        [this](const ds::DataSet &escolhida, ds::DataSet &corretor) {
                                            // Code and joined name are written together so the
                                            // record stays consistent, and the unbound box is set
                                            // as well because the refresh leaves it alone during
                                            // an edit.
                                            corretor.field(QStringLiteral("CO_CODAGENCIA")).setValue(escolhida.field(QStringLiteral("AC_CODIGO")).value());
                                            corretor.field(QStringLiteral("AC_NOME")).setValue(escolhida.field(QStringLiteral("AC_NOME")).value());
                                            EdtAgenciaNome->setText(escolhida.field(QStringLiteral("AC_NOME")).asString());
                                        }});
}

void TFrm_Cad_Corretores::DBEdit37Exit()
{
    // A typed agency code is confirmed through the look-up, which supplies the name. An emptied
    // box, or one left while browsing, opens nothing.
    if (!DBEdit37->text().trimmed().isEmpty() && EmEdicao(m_corretores))
        BtnAgenciaClick();
}
