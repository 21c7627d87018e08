/*
 * Runs the client registry: a searchable list and a record tab whose pages are built in code and
 * bound to cds_clientes through DtSrc. The constructor builds and connects the controls,
 * FormCreate applies the user's rights and the business mode, and FormShow sets the first state.
 * From then on dataset events lead to DtSrcStateChange, which shows or hides pages, and to
 * DtSrcDataChange, which brings controls in line with the current row. Phones, e-mails, payout
 * programmes and linked records sit in datasets of their own, read for the current client when
 * their page is shown.
 */
#include "clients/UCad_Clientes.h"
#include "user_reports/AberturaRelatorios.h"
#include "clients/UFiltroClientes.h"
#include "clients/ufConsultaCPF.h"
#include "clients/UFiltroClientesEspecial.h"
#include "clients/ProgramacaoPagamento.h"
#include "clients/UCliFormaPag.h"
#include "clients/USimulacaoContas.h"
#include "common/data/MarcacaoSelecao.h"

#include "clients/AbaAnexosCliente.h"
#include "clients/AcessoClientes.h"
#include "clients/ControlesCliente.h"
#include "clients/EmailsCliente.h"
#include "clients/UCad_ClienteRepresentantes.h"
#include "clients/UGrupos_Clientes.h"
#include "clients/U_Cad_EnderecoCorrespondencia.h"
#include "clients/VinculosCliente.h"
#include "common/data/PreenchimentoCEP.h"
#include "common/data/UDM.h"
#include "common/data/UDM_2.h"
#include "common/data/UDMSearch.h"
#include "common/forms/ControlesEdicao.h"
#include "common/forms/AbrirRegistro.h"
#include "common/forms/ConsultaCodigo.h"
#include "common/forms/ConsultaInteressados.h"
#include "common/forms/FuncoesDataSet.h"
#include "common/forms/RegistroJanelas.h"
#include "common/forms/UCon_Pai.h"
#include "common/library/DireitosUsuario.h"
#include "documents/AberturaGerador.h"
#include "documents/RegistroGeradores.h"
#include "common/library/ExportacaoExcel.h"
#include "common/library/FuncoesData.h"
#include "common/library/FuncoesDocumento.h"
#include "common/library/FuncoesTexto.h"
#include "common/library/Instalacao.h"
#include "common/library/Segredos.h"
#include "common/library/Utilitarios.h"
#include "platform/core/Relogio.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Marca.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

using ds::DataSetState;

namespace {

const QString S = QStringLiteral("S");
// Background of a box that has to be filled in: the birth date when the settings demand it, and
// the linked interested party when that check is marked.
const QColor CorObrigatorio(232, 255, 255);

// Reads one right of the logged user. The callers compare the result with a single letter, so
// padding is trimmed here: "C " would otherwise match nothing. In the tests below "N" takes a page
// or button away and "C" leaves it for reading.
QString Direito(const char *coluna)
{
    return DireitosUsuario::Flag(QString::fromLatin1(coluna)).trimmed();
}

// The list's columns, in this order (modes and rights hide some fields).
const QStringList ColunasLista = QStringLiteral(
    "CL_CODIGO;CL_NOME;CL_ATIVO;CL_LOCATARIO;CL_FIADOR;CL_INTERESSADO;CL_PROPIETARIO;CL_COMPRADOR;CL_FONERES;CL_CELULAR;CL_FONECOM;"
    "CL_ENDERECORES;CL_TIPOPESSOA;CL_BAIRRORES;CL_CIDADERES;CL_CEPRES;CL_RESPONSAVEL;CL_CARGO;CL_LOCALTRAB;CL_PROFISSAO;"
    "CL_ENDERECOCOM;CL_BAIRROCOM;CL_CIDADECOM;CL_CEPCOM;CL_FAX;CL_OBS;CL_ESTADOCIVIL;CL_NATURALIDADE;CL_NACIONALIDADE;"
    "CL_NASCIMENTO;CL_RG;CL_CPF;CL_ORGAOEMISSOR;CL_CNPJ;CL_CONJUGE;CL_PROFISSAOCONJ;CL_NATURALIDADECONJ;CL_NACIONALIDADECONJ;"
    "CL_PAI;CL_MAE;CL_ENVIOCORR;CL_EMAIL;CL_BANCO;CL_AGENCIA;CL_CONTA;CL_CHEQUENOME;CL_TAXAADM;CL_DIAPGTO;CL_TITULARCONTA;"
    "CL_TIPOPGTO;CL_TAXACONTRATO;CL_COMISSAOVENDA;CL_COMISSAOLOCACAO;CL_CORRETOR;CL_CPFCONJ;CL_RGCONJ")
                                     .split(u';');

} // namespace

// The data sources are children of the window and go with it, while the datasets belong to dm and
// dm2. Both modules must outlive the window, since the destructor still reaches into them.
TFrm_Cad_Clientes::TFrm_Cad_Clientes(QWidget *owner, TDM &dm, TDM_2 &dm2)
    : TFrm_Cad_Pai(owner, CreateDataSetLista(dm.cds_clientes.dst(), dm.cds_clientes, QStringLiteral("N")), dm.cds_clientes,
                   QStringLiteral("Frm_Cad_Clientes"))
    , m_dm(dm)
    , m_dm2(dm2)
    , m_clientes(dm, controle())
    , m_fontesFones(new ds::DataSource(dm2.cds_cliente_telefones, this))
    , m_fonteEmails(new ds::DataSource(dm2.cds_emailcli, this))
    , m_fonteRepresentantes(new ds::DataSource(&dm.cds_cliresp, this))
    , m_fonteProgramacoes(new ds::DataSource(&dm.cds_cliformapag, this))
    , m_fonteContasRateio(new ds::DataSource(&dm.cds_cliformapagconta, this))
    , m_vinculos(new VinculosCliente(dm.SQLConnect(), this))
{
    setWindowTitle(QStringLiteral("CLIENTES - Cadastro"));
    LblTitulo->setText(QStringLiteral("Cadastro de Clientes"));
    PastaMalaDireta = QCoreApplication::applicationDirPath();
    m_outrosRamos = dm.cds_configuracoes.field(QStringLiteral("CF_OUTROSRAMOS")).asString() == S;
    // Builds the controls before the connections below, because both handlers use them without
    // checking for null.
    montarCadastro();
    connect(DtSrc, &ds::DataSource::dataChanged, this, &TFrm_Cad_Clientes::DtSrcDataChange);
    connect(DtSrc, &ds::DataSource::scrolled, this, &TFrm_Cad_Clientes::DtSrcDataChange);
    connect(DtSrc, &ds::DataSource::dataSetChanged, this, &TFrm_Cad_Clientes::DtSrcDataChange);
    connect(DtSrc, &ds::DataSource::stateChanged, this, &TFrm_Cad_Clientes::DtSrcStateChange);
    // Opening or closing the dataset can change which pages make sense, so dataSetChanged goes to
    // the state handler as well as to the data handler.
    connect(DtSrc, &ds::DataSource::dataSetChanged, this, &TFrm_Cad_Clientes::DtSrcStateChange);
    connect(DtSrc, &ds::DataSource::dataSetChanged, this, [this] {
        if (m_dm.cds_clientes.isActive())
            MostrarSoColunas(ColunasLista);
    });
    // The phone list shows the description and the number.
    for (int i = 0; i < dm2.cds_cliente_telefones->fieldCount(); ++i) {
        ds::Field &f = dm2.cds_cliente_telefones->field(i);
        f.setVisible(f.name() == QLatin1String("CT_NOME") || f.name() == QLatin1String("CT_FONE"));
    }
    resize(QSize(980, 700));
}

TFrm_Cad_Clientes::~TFrm_Cad_Clientes()
{
    // These lists live in the data modules, so a row left half typed would still be pending for
    // the next form that uses them. Closed lists and lists that are just browsing are left alone.
    for (ds::DataSet *d : {static_cast<ds::DataSet *>(m_dm2.cds_cliente_telefones), static_cast<ds::DataSet *>(m_dm2.cds_emailcli),
                           static_cast<ds::DataSet *>(&m_dm.cds_cliresp)})
        if (d->state() != DataSetState::Browse && d->isActive())
            d->cancel();
}

void TFrm_Cad_Clientes::executarSeguro(const std::function<void()> &passo)
{
    // Seguro returns a callable, hence the second pair of parentheses: the step runs now and not
    // later. AtualizarBotoes goes along as the second function, so handlers passed through here
    // need not call it themselves.
    Seguro(passo, [this] { AtualizarBotoes(); })();
}

// ---- the record tab ----

void TFrm_Cad_Clientes::montarCadastro()
{
    // The record is taller than a small screen: it scrolls.
    auto *rolagem = new QScrollArea(TSCadastro);
    rolagem->setObjectName(QStringLiteral("ScrCadastro"));
    // Tab goes through the fields, not through the scrolling frame.
    rolagem->setFocusPolicy(Qt::NoFocus);
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    auto *v = new QVBoxLayout(TSCadastro);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(rolagem);
    auto *corpo = new QWidget(rolagem);
    auto *h = new QHBoxLayout(corpo);
    Ficha = new FichaCliente(corpo, DtSrc, m_fontesFones, m_fonteRepresentantes);
    // Copies the control pointers in the sheet's ControlesFicha part into this form, so that the
    // code here can use the boxes by name. The controls still belong to the sheet. This has to
    // come before the pages are added and before ligarFicha, which work through those pointers.
    static_cast<ControlesFicha &>(*this) = *Ficha;
    h->addWidget(Ficha, 1);

    TSDadosparaPagamento = AdicionarAba(PageControl2, "TSDadosparaPagamento", QStringLiteral("Dados para Pagamento [Proprietário]"));
    // Between "Dados Complementares" and "Corresponsável/Filiação".
    PageControl2->tabBar()->moveTab(PageControl2->indexOf(TSDadosparaPagamento), PageControl2->indexOf(TSComplementares) + 1);
    TSSite = AdicionarAba(PageControl2, "TSSite", QStringLiteral("Site"));
    TSImoveis = AdicionarAba(PageControl2, "TSImoveis", QStringLiteral("Imóveis do Cliente"));
    TSEMail = AdicionarAba(PageControl2, "TSEMail", QStringLiteral("E-Mail Enviados"));
    TSLocacoesRelacionadas = AdicionarAba(PageControl2, "TSLocacoesRelacionadas", QStringLiteral("Locações Relacionadas"));
    TbAnexos = new AbaAnexosCliente(m_dm.Servidor + u':' + m_dm.CaminhoArquivos,
                                    PastaTrabalhoUsuario(m_dm.cds_configuracoes.field(QStringLiteral("CF_NOMEIMOB")).asString(),
                                                         Instalacao::LoginUsuarioLogado(), QString()));
    // The attachments page was made without a parent; addTab gives it one, and with it an owner.
    PageControl2->addTab(TbAnexos, QStringLiteral("Anexos"));
    // Stands in the same row as the record sheet and takes its place while the data are withheld;
    // exibirDados swaps the two. It starts hidden.
    PnRestrito = new QLabel(QStringLiteral("Informações restritas aguardando exibição"), corpo);
    PnRestrito->setObjectName(QStringLiteral("PnRestrito"));
    PnRestrito->setAlignment(Qt::AlignCenter);
    PnRestrito->setFrameShape(QFrame::StyledPanel);
    PnRestrito->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: bold"));
    PnRestrito->hide();
    h->addWidget(PnRestrito, 1);

    // The order counts. montarBotoesLaterais creates BtnGrupos, whose parent panel is added to the
    // row just after, and ligarConsultas connects BtnBAnco and BtnChequeBanco, which
    // montarPagamento creates.
    montarPagamento();
    montarSite();
    montarVinculos();
    montarBotoesLaterais();
    h->addWidget(BtnGrupos->parentWidget());
    rolagem->setWidget(corpo);
    ligarFicha();
    ligarConsultas();

    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (PageControl1->currentWidget() == TSCadastro)
            executarSeguro([this] {
                // The access check goes first, since it decides whether the data may be seen; only
                // then are the birth date coloured and the phones read.
                TSCadastroShow();
                TSCadastroEnter();
            });
    });
    connect(PageControl2, &QTabWidget::currentChanged, this, [this] {
        executarSeguro([this] {
            // Each of these lists is read when its page comes up and not with the record, so
            // stepping through clients does not query them all. The representatives need a client
            // that is already saved, as their rows are found by its code.
            QWidget *atual = PageControl2->currentWidget();
            if (atual == TSEMail)
                abrirEmails();
            else if (atual == TSImoveis || atual == TSLocacoesRelacionadas)
                abrirVinculos(atual);
            else if (atual == TSDadosparaPagamento)
                TSDadosparaPagamentoShow();
            else if (atual == TSResponsaveis && !estaNovo() && !DtSrc->dataSet()->field(QStringLiteral("CL_CODIGO")).isNull())
                AbrirRepresentantes(m_dm, DtSrc->dataSet()->field(QStringLiteral("CL_CODIGO")).value());
            // The attachments page is told about every page change, so it knows when it is left as
            // well as when it is shown.
            if (atual == TbAnexos)
                TbAnexos->TbAnexosShow();
            else
                TbAnexos->TbAnexosHide();
        });
    });
}

// What the registry does with the record's controls.
void TFrm_Cad_Clientes::ligarFicha()
{
    // The date box answers to letter shortcuts and the two e-mail boxes are checked when left;
    // eventFilter does both. Without the filters installed here it would not see their events.
    EdtDataNasc->installEventFilter(this);
    for (QLineEdit *email : {DBEdit31, DBEdit49})
        email->installEventFilter(this);
    connect(RGTipo, &QButtonGroup::idClicked, this, [this] { RGTipoChange(); });
    connect(RGSPC, &QButtonGroup::idClicked, this, [this] { RGTipoChange(); });
    connect(CBInteressado, &QCheckBox::toggled, this, [this] { CBInteressadoClick(); });
    // This uses clicked and not toggled on purpose: clicked comes from the user, while toggled
    // also fires when the check follows another record. CBTaxaClick sets rates to zero, which must
    // not happen by merely moving through the list. The check above can use toggled because its
    // handler changes nothing but looks.
    connect(CBTaxa, &QCheckBox::clicked, this, [this](bool marcado) { executarSeguro([this, marcado] { CBTaxaClick(marcado); }); });
    connect(BtnEnderecoCorrespondencia, &QPushButton::clicked, this,
            [this] { executarSeguro([this] { BtnEnderecoCorrespondenciaClick(); }); });
    connect(BtnIncluiRepresentante, &QPushButton::clicked, this, [this] { executarSeguro([this] { BtnIncluiRepresentanteClick(); }); });
    connect(BtnConsultaCPF, &QPushButton::clicked, this, [this] { executarSeguro([this] { BtnConsultaCPFClick(EdtCPF); }); });
    connect(BtnConsultaCPFConj, &QPushButton::clicked, this, [this] { executarSeguro([this] { BtnConsultaCPFClick(EdtCPFConj); }); });

    connect(btnAdicionar, &QPushButton::clicked, this, [this] { executarSeguro([this] { btnAdicionarClick(); }); });
    connect(btnEditar, &QPushButton::clicked, this, [this] { executarSeguro([this] { btnEditarClick(); }); });
    connect(btnExc, &QPushButton::clicked, this, [this] { executarSeguro([this] { btnExcClick(); }); });
    // A phone can be deleted only from an open list that has a row and is not being edited. No
    // event has come yet at this point, so the button is switched off by hand below.
    const auto excluirFone = [this] {
        ds::DataSet *f = m_fontesFones->dataSet();
        btnExc->setEnabled(f->isActive() && f->state() == DataSetState::Browse && !f->isEmpty());
    };
    connect(m_fontesFones, &ds::DataSource::stateChanged, this, excluirFone);
    connect(m_fontesFones, &ds::DataSource::dataSetChanged, this, excluirFone);
    btnExc->setEnabled(false);
}

// ---- the owner's payout data ----

void TFrm_Cad_Clientes::montarPagamento()
{
    QWidget *a = TSDadosparaPagamento;
    GradeCampos g(a);
    EdtDiaPgto = EditLigado(a, "EdtDiaPgto", DtSrc, "CL_DIAPGTO");
    g.par(QStringLiteral("Dia Pagamento"), EdtDiaPgto);
    auto *tipo = new QHBoxLayout;
    RGTipoPagamento = Radios(a, "RGTipoPagamento", tipo, {QStringLiteral("Carteira"), QStringLiteral("Bancário"), QStringLiteral("Jurídico")});
    // Letters pair with the buttons by position: button 0 stores "C", button 1 "B", button 2 "J".
    // aplicarOutrosRamos changes the captions of these same buttons, so their order must not
    // change without changing that list too.
    ds::FieldBinding::ligar(RGTipoPagamento, DtSrc, QStringLiteral("CL_TIPOPGTO"),
                            {QStringLiteral("C"), QStringLiteral("B"), QStringLiteral("J")});
    g.par(QStringLiteral("Tipo Pagamento"), tipo);

    GBDadosConta = new QGroupBox(QStringLiteral("Dados da Conta"), a);
    GBDadosConta->setObjectName(QStringLiteral("GBDadosConta"));
    GradeCampos conta(GBDadosConta);
    const LinhaCodigo banco = CriarLinhaCodigo(GBDadosConta, DtSrc, "CL_BANCO", "EdtCodBanco", "EdtBanco", "BtnBAnco");
    EdtCodBanco = banco.codigo;
    EdtBanco = banco.nome;
    BtnBAnco = banco.botao;
    conta.par(QStringLiteral("Banco"), banco.linha, true);
    conta.par(QStringLiteral("Agência"), EditLigado(GBDadosConta, "EdtAgencia", DtSrc, "CL_AGENCIA"));
    conta.par(QStringLiteral("Conta"), EditLigado(GBDadosConta, "EdtConta", DtSrc, "CL_CONTA"));
    conta.par(QStringLiteral("Titular Conta"), EditLigado(GBDadosConta, "EdtTitularConta", DtSrc, "CL_TITULARCONTA"), true);
    auto *tipoConta = new QHBoxLayout;
    auto *rgConta = Radios(GBDadosConta, "RGContaTipo", tipoConta, {QStringLiteral("Conta &Corrente"), QStringLiteral("Conta &Poupança")});
    ds::FieldBinding::ligar(rgConta, DtSrc, QStringLiteral("CL_CONTATIPO"), {QStringLiteral("C"), QStringLiteral("P")});
    conta.par(QStringLiteral("Tipo Conta"), tipoConta, true);
    g.linha(GBDadosConta);

    GBCarteira = new QGroupBox(QStringLiteral("Pagamento em Carteira"), a);
    GBCarteira->setObjectName(QStringLiteral("GBCarteira"));
    GradeCampos carteira(GBCarteira);
    auto *forma = new QHBoxLayout;
    RGForma = Radios(GBCarteira, "RGForma", forma, {QStringLiteral("Cheque"), QStringLiteral("Dinheiro")});
    ds::FieldBinding::ligar(RGForma, DtSrc, QStringLiteral("CL_TIPOPGTOCARTEIRAFORMA"), {QStringLiteral("C"), QStringLiteral("D")});
    carteira.par(QStringLiteral("Forma"), forma, true);
    // The payee and the cheque's bank have a panel of their own so that RGFormaChange can hide
    // both at once when the payment is in cash.
    PnCheque = new QWidget(GBCarteira);
    PnCheque->setObjectName(QStringLiteral("PnCheque"));
    GradeCampos cheque(PnCheque);
    EdtChequeNome = EditLigado(PnCheque, "EdtChequeNome", DtSrc, "CL_CHEQUENOME");
    cheque.par(QStringLiteral("Nominal a"), EdtChequeNome, true);
    const LinhaCodigo bancoCheque = CriarLinhaCodigo(PnCheque, DtSrc, "CL_CHEQUEBANCO", "EdtChequeBanco", "EdtChequeBancoNome", "BtnChequeBanco");
    EdtChequeBanco = bancoCheque.codigo;
    EdtChequeBancoNome = bancoCheque.nome;
    BtnChequeBanco = bancoCheque.botao;
    cheque.par(QStringLiteral("Banco"), bancoCheque.linha, true);
    carteira.linha(PnCheque);
    g.linha(GBCarteira);

    GBRateio = new QGroupBox(QStringLiteral("Pagamento com Rateio entre Contas Bancárias"), a);
    GBRateio->setObjectName(QStringLiteral("GBRateio"));
    auto *rateio = new QGridLayout(GBRateio);
    // Two linked grids: the programmes on the left, and on the right the accounts of the programme
    // under the cursor. The accounts are opened by ds_CliFormaPagDataChange.
    DBGridProgramacoes =
        GradeColunas(GBRateio, m_fonteProgramacoes, {"CF_CODIGO", "Programacao", "CF_MESINI", "CF_MESFIM", "CF_TIPO"});
    DBGridProgramacoes->setObjectName(QStringLiteral("DBGridProgramacoes"));
    DBGridContasRateio = GradeColunas(GBRateio, m_fonteContasRateio,
                                      {"CFC_SEQUENCIAL", "TIPOPAGAMENTO", "BN_DESCRICAO", "CFC_AGENCIA", "CFC_CONTA", "CFC_PERCENTUAL",
                                       "CFC_TITULAR", "TIPOCONTA"});
    DBGridContasRateio->setObjectName(QStringLiteral("DBGridContasRateio"));
    for (ds::DbGrid *grade : {DBGridProgramacoes, DBGridContasRateio})
        grade->setMinimumHeight(90);
    BtnRateio = Botao(GBRateio, "BtnRateio", QStringLiteral("&Programação"));
    BtnRateio->setToolTip(QStringLiteral("Abre tela de configuração dos rateios"));
    BtnSimular = Botao(GBRateio, "BtnSimular", QStringLiteral("&Simulação"));
    auto *botoes = new QVBoxLayout;
    botoes->addWidget(BtnRateio);
    botoes->addWidget(BtnSimular);
    botoes->addStretch();
    rateio->addWidget(DBGridProgramacoes, 0, 0);
    rateio->addWidget(DBGridContasRateio, 0, 1);
    // The width left over is shared 2 to 3: of 500 spare pixels the programmes get about 200 and
    // the accounts about 300, while the button column has no stretch and keeps its own width.
    rateio->setColumnStretch(0, 2);
    rateio->setColumnStretch(1, 3);
    rateio->addLayout(botoes, 0, 2);
    g.linha(GBRateio);

    connect(RGTipoPagamento, &QButtonGroup::idClicked, this, [this] { executarSeguro([this] { RGTipoPagamentoChange(); }); });
    connect(RGForma, &QButtonGroup::idClicked, this, [this] { executarSeguro([this] { RGFormaChange(); }); });
    for (ds::DataSource *fonte : {m_fonteProgramacoes, m_fonteContasRateio})
        connect(fonte, &ds::DataSource::dataSetChanged, this, [this] {
            MostrarColunas(DBGridProgramacoes);
            MostrarColunas(DBGridContasRateio);
        });
    // Moving to another programme has to bring in that programme's accounts, so the cursor of the
    // left grid drives the right one.
    connect(m_fonteProgramacoes, &ds::DataSource::scrolled, this, [this] { executarSeguro([this] { ds_CliFormaPagDataChange(); }); });
    connect(BtnRateio, &QPushButton::clicked, this, [this] { executarSeguro([this] { BtnRateioClick(); }); });
    connect(BtnSimular, &QPushButton::clicked, this, [this] { executarSeguro([this] { BtnSimularClick(); }); });
}

// The tab shown: the owner's programmes, and the accounts of the first.
void TFrm_Cad_Clientes::TSDadosparaPagamentoShow()
{
    ds::DataSet &d = *DtSrc->dataSet();
    if (!d.isActive() || d.isEmpty())
        return;
    // The programmes must be open before the accounts, because the call that follows works from
    // the programme under the cursor. With no client on the list the method has already returned.
    ProgramacaoPagamento::AbrirProgramacoes(m_dm, d.field(QStringLiteral("CL_CODIGO")).asInteger());
    ds_CliFormaPagDataChange();
}

void TFrm_Cad_Clientes::ds_CliFormaPagDataChange()
{
    Cadeia &programas = m_dm.cds_cliformapag;
    // The accounts are opened first, then the programme's CF_TIPO goes to TitularColunaValor. When
    // that returns true the accounts grid is reloaded, and the columns of both grids are set again
    // at the end.
    ProgramacaoPagamento::AbrirContas(m_dm);
    if (programas.isActive() && !programas.isEmpty()
        && ProgramacaoPagamento::TitularColunaValor(m_dm, programas.field(QStringLiteral("CF_TIPO")).asString()))
        DBGridContasRateio->modelo()->recarregar();
    MostrarColunas(DBGridProgramacoes);
    MostrarColunas(DBGridContasRateio);
}

void TFrm_Cad_Clientes::RGTipoPagamentoChange()
{
    // Reads the stored letter, not the button, so the boxes are right after moving to another
    // record too. "B" shows the bank account, "C" the wallet payment, and "J", an empty value or a
    // closed dataset shows neither. In the other business mode both boxes were hidden for good and
    // are skipped here.
    const QString tipo = DtSrc->dataSet()->isActive() ? DtSrc->dataSet()->field(QStringLiteral("CL_TIPOPGTO")).asString() : QString();
    if (!m_outrosRamos) {
        GBDadosConta->setVisible(tipo == QLatin1String("B"));
        GBCarteira->setVisible(tipo == QLatin1String("C"));
    }
    // The focus follows only while the user is on this tab.
    if (!isVisible() || PageControl1->currentWidget() != TSCadastro || PageControl2->currentWidget() != TSDadosparaPagamento)
        return;
    // isVisibleTo matters because the payee's box sits in the cheque panel, which is hidden for
    // cash. With "C" and cash the focus stays where it is.
    if (tipo == QLatin1String("C") && EdtChequeNome->isVisibleTo(this))
        EdtChequeNome->setFocus();
    else if (tipo == QLatin1String("B") && EdtCodBanco->isVisibleTo(this))
        EdtCodBanco->setFocus();
    else if (tipo == QLatin1String("J"))
        EdtDiaPgto->setFocus();
}

void TFrm_Cad_Clientes::RGFormaChange()
{
    const ds::DataSet &d = *DtSrc->dataSet();
    // The panel shows for "C" alone. An empty choice, cash or a closed dataset hides it.
    PnCheque->setVisible(d.isActive() && d.field(QStringLiteral("CL_TIPOPGTOCARTEIRAFORMA")).asString() == QLatin1String("C"));
}

// "&Programação": the split dialog; the column title follows its last programme.
void TFrm_Cad_Clientes::BtnRateioClick()
{
    // The dialog receives a way to save the client. It clicks the Gravar button instead of posting
    // directly, so the save takes the same path as the user's own click, and it does nothing while
    // the button is off. If Abrir returns false there is nothing to refresh.
    if (!TFrm_CliFormaPag::Abrir(this, m_dm, [this] {
            if (BtnGravar->isEnabled())
                BtnGravar->click();
        }))
        return;
    ds_CliFormaPagDataChange();
}

void TFrm_Cad_Clientes::BtnSimularClick()
{
    ds::DataSet &d = *DtSrc->dataSet();
    if (!d.isActive() || d.isEmpty())
        return;
    TFrm_SimulacaoContas::Simular(this, m_dm, d.field(QStringLiteral("CL_CODIGO")).asInteger(), d.field(QStringLiteral("CL_NOME")).asString());
}

void TFrm_Cad_Clientes::montarSite()
{
    QWidget *a = TSSite;
    GradeCampos g(a);
    EdtUsuarioSite = new QLineEdit(a);
    EdtUsuarioSite->setObjectName(QStringLiteral("EdtUsuarioSite"));
    ds::FieldBinding::ligar(EdtUsuarioSite, DtSrc, QStringLiteral("CL_USUARIOSITE"));
    BtnGerarUsuario = Botao(a, "BtnGerarUsuario", QStringLiteral("Gerar automaticamente"));
    auto *u = new QHBoxLayout;
    u->addWidget(EdtUsuarioSite);
    u->addWidget(BtnGerarUsuario);
    g.par(QStringLiteral("Usuário"), u, true);
    // Write-only: stored encrypted, never shown; what is typed (or made by
    // "Gerar automaticamente") is stored on save.
    EdtSenhaSite = new QLineEdit(a);
    EdtSenhaSite->setObjectName(QStringLiteral("EdtSenhaSite"));
    EdtSenhaSite->setEchoMode(QLineEdit::Password);
    EdtSenhaSite->setPlaceholderText(QStringLiteral("(inalterada)"));
    EdtSenhaSite->setMaxLength(Segredos::TamanhoDigitavel(QStringLiteral("CL_SENHASITE")));
    // The box is bound to no field, so typing in it would not put the record into edit by itself.
    // textEdited fires for the user's typing and not for setText or clear, so emptying the box in
    // DtSrcStateChange does not start an edit.
    connect(EdtSenhaSite, &QLineEdit::textEdited, this, [this] {
        if (DtSrc->dataSet()->isActive() && DtSrc->dataSet()->state() == DataSetState::Browse)
            DtSrc->edit();
    });
    BtnGerarSenha = Botao(a, "BtnGerarSenha", QStringLiteral("Gerar automaticamente"));
    auto *s = new QHBoxLayout;
    s->addWidget(EdtSenhaSite);
    s->addWidget(BtnGerarSenha);
    g.par(QStringLiteral("Senha"), s, true);
    // Shared path for a generated value: it begins an edit if the record is only being shown,
    // gives up if that is refused, and calls valor afterwards, so nothing is made up for a record
    // that cannot change.
    const auto gerar = [this](const char *campo, const std::function<QString()> &valor) {
        executarSeguro([this, campo, valor] {
            ds::DataSet &d = *DtSrc->dataSet();
            if (!d.isActive())
                return;
            if (d.state() == DataSetState::Browse && !DtSrc->edit())
                return;
            d.field(QString::fromLatin1(campo)).setAsString(valor());
        });
    };
    connect(BtnGerarUsuario, &QPushButton::clicked, this, [this, gerar] {
        gerar("CL_USUARIOSITE", [this] {
            const ds::DataSet &d = *DtSrc->dataSet();
            // First three characters of the name followed by the code: "CASA NOVA" with code 57
            // gives "CAS57". A shorter name is used whole.
            return d.field(QStringLiteral("CL_NOME")).asString().left(3) + d.field(QStringLiteral("CL_CODIGO")).asString();
        });
    });
    connect(BtnGerarSenha, &QPushButton::clicked, this, [this] {
        executarSeguro([this] {
            const ds::DataSet &d = *DtSrc->dataSet();
            // The password goes into the box and not into the field; btnGravarClick takes it from
            // there on saving. setText does not fire textEdited, so the edit has to be started
            // here, and the box stays as it was if that fails.
            if (d.isActive() && (d.state() != DataSetState::Browse || DtSrc->edit()))
                EdtSenhaSite->setText(GeraTextoAleatorio(6, true, true, true));
        });
    });
}

void TFrm_Cad_Clientes::montarVinculos()
{
    // Builds what the two linked lists have in common. The grid and its counter label come back
    // through the reference parameters, and the layout is returned so that the caller can add its
    // own footer row.
    const auto lista = [](QWidget *aba, ds::DbGrid *&grade, const char *nome, QLabel *&registros) {
        auto *v = new QVBoxLayout(aba);
        grade = new ds::DbGrid(aba);
        grade->setObjectName(QString::fromLatin1(nome));
        grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
        registros = new QLabel(QStringLiteral("Registros: 0"), aba);
        v->addWidget(grade, 1);
        return v;
    };
    auto *imoveis = lista(TSImoveis, GridImoveis, "GridImoveis", LblRegistrosImoveis);
    // The list has no rows yet; abrirVinculos reads it when the page is shown. The data source is
    // a child of the form, not of the grid.
    GridImoveis->setDataSource(new ds::DataSource(&m_vinculos->imoveis(), this));
    BtnImovel2 = Botao(TSImoveis, "BtnImovel2", QStringLiteral("Cadastro do &Imóvel"));
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(LblRegistrosImoveis);
    rodape->addStretch();
    rodape->addWidget(BtnImovel2);
    imoveis->addLayout(rodape);

    auto *locacoes = lista(TSLocacoesRelacionadas, DBGrid6, "DBGrid6", LblRegistrosLocacoes);
    DBGrid6->setDataSource(new ds::DataSource(&m_vinculos->locacoes(), this));
    DBGrid6->onDrawRow = [this](ds::DataSet &d, int, ds::DbGrid::EstiloLinha &estilo) {
        // The colour depends on how the rental relates to the client on screen, so his code is
        // passed with each row. An invalid colour means the row keeps the grid's normal text.
        const QColor cor = VinculosCliente::CorDaLinha(d, DtSrc->dataSet()->field(QStringLiteral("CL_CODIGO")).asInteger());
        if (cor.isValid())
            estilo.texto = cor;
    };
    auto *legenda = new QHBoxLayout;
    legenda->addWidget(new QLabel(QStringLiteral("Legenda:"), TSLocacoesRelacionadas));
    // The captions and colours come from VinculosCliente, which also colours the rows, so a new
    // colour needs no change here.
    for (const auto &[texto, cor] : VinculosCliente::Legenda()) {
        auto *l = new QLabel(texto, TSLocacoesRelacionadas);
        l->setStyleSheet(QStringLiteral("color: %1; font-weight: bold").arg(cor.name()));
        legenda->addWidget(l);
    }
    legenda->addStretch();
    BtnImovel = Botao(TSLocacoesRelacionadas, "BtnImovel", QStringLiteral("Cadastro do &Imóvel"));
    BtnLocacao = Botao(TSLocacoesRelacionadas, "BtnLocacao", QStringLiteral("Cadastro da &Locação"));
    legenda->addWidget(LblRegistrosLocacoes);
    legenda->addWidget(BtnImovel);
    legenda->addWidget(BtnLocacao);
    locacoes->addLayout(legenda);

    auto *emails = new QVBoxLayout(TSEMail);
    DBGrid3 = new ds::DbGrid(TSEMail);
    DBGrid3->setObjectName(QStringLiteral("DBGrid3"));
    DBGrid3->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid3->setDataSource(m_fonteEmails);
    DBGrid3->onDrawRow = [](ds::DataSet &d, int, ds::DbGrid::EstiloLinha &estilo) {
        // Black needs the exact text ENVIADO; any other situation, an empty one included, is drawn
        // in red.
        estilo.texto = d.field(QStringLiteral("Situação")).asString() == QLatin1String("ENVIADO") ? Qt::black : Qt::red;
    };
    btnEmailOpcoes = Botao(TSEMail, "btnEmailOpcoes", QStringLiteral("Opções do E-mail"));
    PopEmail = new QMenu(this);
    PopEmail->setObjectName(QStringLiteral("PopEmail"));
    connect(PopEmail->addAction(QStringLiteral("Abrir Anexo 01")), &QAction::triggered, this,
            [this] { executarSeguro([this] { AbrirAnexo(1); }); });
    connect(PopEmail->addAction(QStringLiteral("Abrir Anexo 02")), &QAction::triggered, this,
            [this] { executarSeguro([this] { AbrirAnexo(2); }); });
    connect(PopEmail->addAction(QStringLiteral("Reenviar Email")), &QAction::triggered, this,
            [this] { executarSeguro([this] { ReenviarEmail1Click(); }); });
    connect(btnEmailOpcoes, &QPushButton::clicked, this, [this] { PopEmail->popup(QCursor::pos()); });
    auto *opcoes = new QHBoxLayout;
    opcoes->addStretch();
    opcoes->addWidget(btnEmailOpcoes);
    emails->addWidget(DBGrid3, 1);
    emails->addLayout(opcoes);
    // The menu's actions work on the current e-mail, so the button is on only while the list is
    // open and has rows. It starts off because no event has come yet.
    connect(m_fonteEmails, &ds::DataSource::dataSetChanged, this,
            [this] { btnEmailOpcoes->setEnabled(m_fonteEmails->dataSet()->isActive() && !m_fonteEmails->dataSet()->isEmpty()); });
    btnEmailOpcoes->setEnabled(false);

    for (ds::DbGrid *g : {GridImoveis, DBGrid6, DBGrid3})
        connect(g, &ds::DbGrid::cellDoubleClicked, this, [this] { PageControl1->setCurrentWidget(TSCadastro); });
    // Both property buttons share one method. The argument names the list that holds the row:
    // false for the client's properties, true for the rentals.
    connect(BtnImovel2, &QPushButton::clicked, this, [this] { executarSeguro([this] { BtnImovelClick(false); }); });
    connect(BtnImovel, &QPushButton::clicked, this, [this] { executarSeguro([this] { BtnImovelClick(true); }); });
    connect(BtnLocacao, &QPushButton::clicked, this, [this] { executarSeguro([this] { BtnLocacaoClick(); }); });
}

void TFrm_Cad_Clientes::montarBotoesLaterais()
{
    auto *lateral = new QWidget(TSCadastro);
    lateral->setObjectName(QStringLiteral("PnLateral"));
    auto *v = new QVBoxLayout(lateral);
    BtnGrupos = Botao(lateral, "BtnGrupos", QStringLiteral("&Grupos"));
    BtnSituacaoCliente = Botao(lateral, "BtnSituacaoCliente", QStringLiteral("&Receber"));
    BtnSituacaoCliente->setToolTip(QStringLiteral("Abre a Manutenção de Contas a Receber"));
    BtnDocumentos = Botao(lateral, "BtnDocumentos", QStringLiteral("&Documentos"));
    BtnRelacao = Botao(lateral, "BtnRelacao", QStringLiteral("&Relação"));
    BtnRelacao->setToolTip(QStringLiteral("Relação de Interesses"));
    for (QPushButton *b : {BtnGrupos, BtnSituacaoCliente, BtnDocumentos, BtnRelacao})
        v->addWidget(b);
    v->addStretch();
    connect(BtnGrupos, &QPushButton::clicked, this, [this] { executarSeguro([this] { BtnGruposClick(); }); });
    connect(BtnRelacao, &QPushButton::clicked, this, [this] { executarSeguro([this] { BtnRelacaoClick(); }); });
    connect(BtnDocumentos, &QPushButton::clicked, this, [this] { executarSeguro([this] { BtnDocumentosClick(); }); });

    btnFuncoes = Botao(BtnExcluir->parentWidget(), "btnFuncoes", QStringLiteral("Funções"));
    btnFuncoes->setFocusPolicy(Qt::NoFocus);
    if (auto *barra = qobject_cast<QHBoxLayout *>(BtnExcluir->parentWidget()->layout()))
        barra->insertWidget(0, btnFuncoes);
    PopFuncoes = new QMenu(this);
    PopFuncoes->setObjectName(QStringLiteral("PopFuncoes"));
    connect(PopFuncoes->addAction(QStringLiteral("Exportar emails para mala direta")), &QAction::triggered, this,
            [this] { executarSeguro([this] { Exportaremailsparamaladireta1Click(); }); });
    connect(PopFuncoes->addAction(QStringLiteral("Exportar Dados para Excel...")), &QAction::triggered, this,
            [this] { executarSeguro([this] { ExportarDadosparaExcel1Click(); }); });
    connect(btnFuncoes, &QPushButton::clicked, this, [this] { PopFuncoes->popup(QCursor::pos()); });

    BtnMarcados = Botao(BtnExcluir->parentWidget(), "BtnMarcados", SimboloMarca(QStringLiteral("a")));
    BtnMarcados->setToolTip(QStringLiteral("Abre a tela de seleção de registros"));
    BtnFiltrarEspecial = Botao(BtnExcluir->parentWidget(), "BtnFiltrarEspecial", QStringLiteral("Fi&ltrar"));
    MarcarFiltroEspecial(BtnFiltrarEspecial);
    // Each button goes in at position 0 and pushes the earlier ones to the right. From the left
    // the bar reads BtnMarcados, BtnFiltrarEspecial, btnFuncoes, then what the base form put
    // there. They take no focus, so a click leaves it in the field being edited.
    for (QPushButton *b : {BtnFiltrarEspecial, BtnMarcados}) {
        b->setFocusPolicy(Qt::NoFocus);
        if (auto *barra = qobject_cast<QHBoxLayout *>(BtnExcluir->parentWidget()->layout()))
            barra->insertWidget(0, b);
    }
    connect(BtnMarcados, &QPushButton::clicked, this, [this] { executarSeguro([this] { BtnMarcadosClick(); }); });
    connect(BtnFiltrarEspecial, &QPushButton::clicked, this, [this] { executarSeguro([this] { BtnFiltrarEspecialClick(); }); });
}

// The check button: the selection dialog and what it asks for.
void TFrm_Cad_Clientes::BtnMarcadosClick()
{
    // m_selecao is made in FormCreate, so this must not run before it. The last argument names the
    // client code with the alias of the base query.
    ExecutarSelecao(*m_selecao, QStringLiteral("CLIENTES"), QStringLiteral("CL.CL_CODIGO"));
}

// "Fi&ltrar": the special filter's condition on the base query.
void TFrm_Cad_Clientes::BtnFiltrarEspecialClick()
{
    TFrm_FiltroClientesEspecial filtro(this);
    AplicarFiltroEspecial(filtro);
}

// ---- rights and modes ----

void TFrm_Cad_Clientes::FormCreate()
{
    TFrm_Cad_Pai::FormCreate();
    PageControl2->setCurrentIndex(0);
    // The rights come before the business mode: they also store each page's right on the page
    // itself, and the event handlers look there later.
    aplicarDireitos();
    if (m_outrosRamos)
        aplicarOutrosRamos();
    // A user who is also a broker does not get phones and addresses as list columns, nor the
    // export menu. findField is used because it may give null for a field the list does not have.
    if (Direito("US_USUARIOECORRETOR") == S) {
        btnFuncoes->hide();
        for (const char *c : {"CL_FONERES", "CL_CELULAR", "CL_FONECOM", "CL_ENDERECORES"})
            if (ds::Field *f = m_dm.cds_clientes.findField(QString::fromLatin1(c)))
                f->setVisible(false);
    }
    // The user reports generator belongs to another subsystem: off until its window is registered.
    BtnRelatorio->show();
    BtnRelatorio->setEnabled(RegistroJanelas::Principal().TemJanela(QStringLiteral("TFrm_GeradorRelatorios")));
    connect(BtnRelatorio, &QPushButton::clicked, this, [this] {
        if (BtnRelatorio->isEnabled())
            relusr::AbrirGeradorRelatorios(this, m_dm.SQLConnect(),
                                           relusr::AberturaDoCadastro(QStringLiteral("CLIENTES"),
                                                                      relusr::ConjuntoDaLista(QStringLiteral("Clientes"), m_dm.cds_clientes)));
    });
    BtnSituacaoCliente->setEnabled(false);
    // The generator belongs to a later library: off until it can fill client documents.
    const auto documentos = [this] {
        // Two things are needed: the document window and a generator registered for "C". The test
        // runs now and again whenever a window is registered, so the libraries may register before
        // or after this form is made. With the form as the connection's context, the link ends
        // when the form is destroyed.
        BtnDocumentos->setEnabled(RegistroJanelas::Principal().TemJanela(QStringLiteral("TFrm_Documentos"))
                                  && GeradorRegistrado(QStringLiteral("C")));
    };
    documentos();
    connect(&RegistroJanelas::Principal(), &RegistroJanelas::registrado, this, documentos);
    BtnRelacao->setEnabled(RegistroJanelas::Principal().TemJanela(QStringLiteral("TFrm_FiltroClientes")));
    // The selection file beside the executable, and the list's mark column over it.
    m_selecao = std::make_unique<MarcacaoSelecao>(TipoSelecao::Clientes, m_dm.cds_clientes, QStringLiteral("CL_CODIGO"),
                                                  QStringLiteral("CL_NOME"));
    // The selection is tied to the dataset before the grid is told which field is its mark column,
    // so the lookup below can find that field.
    m_selecao->Vincular();
    DBGridLista->setMarkField(MarcacaoSelecao::CampoMarca());
    // The base form hides a mark field it finds; here it is the selection's.
    if (ds::Field *marca = m_dm.cds_clientes.findField(MarcacaoSelecao::CampoMarca())) {
        marca->setVisible(true);
        DBGridLista->modelo()->recarregar();
    }
    // Only a click in the mark column changes the selection; clicks in the other columns just move
    // the cursor.
    connect(DBGridLista, &ds::DbGrid::cellClicked, this, [this](ds::Field *campo) {
        if (campo->name() == MarcacaoSelecao::CampoMarca())
            executarSeguro([this] { m_selecao->MarcaAlterada(); });
    });
}

void TFrm_Cad_Clientes::aplicarDireitos()
{
    // "C" means the user may look but not change. SomenteLeitura locks the record, and the buttons
    // that would alter something or open an editing window are hidden as well.
    if (Direito("US_CADCLIENTES") == QLatin1String("C")) {
        SomenteLeitura();
        for (QPushButton *b : {BtnCadCidades, BtnCadCidades2, BtnEnderecoCorrespondencia, BtnCadCorretor, BtnBAnco, BtnChequeBanco,
                               btnAdicionar, btnEditar, btnExc, BtnGerarUsuario, BtnGerarSenha})
            b->hide();
        // The look-up name boxes search as typed, and the site password box is
        // bound to no field: neither is locked with the record.
        for (QLineEdit *caixa : {EdtCidadeResNome, EdtCidadeComNome, EdtCorretorNome, EdtBanco, EdtChequeBancoNome, EdtSenhaSite})
            caixa->setReadOnly(true);
        // The phones are a separate dataset with their own buttons, so the lock on the client's
        // record does not reach them by itself.
        controle().TravarTambem(*m_dm2.cds_cliente_telefones);
    }
    if (Direito("US_DOCUMENTOS") == QLatin1String("N"))
        BtnDocumentos->hide();
    const std::pair<const char *, QWidget *> abas[] = {
        {"US_CADCLIDADOSPESSOAIS", TSDadosPessoais},   {"US_CADCLIDADOSPROFISSIONAIS", TSDadosProfissionais},
        {"US_CADCLIREPRESENTANTES", TSResponsaveis},   {"US_CADCLIDADOSCOMPLEMENTARES", TSComplementares},
        {"US_CADCLICONJUGE", TSConjuge},               {"US_CADCLIOBSERVACOES", TSObservacoes},
        {"US_CADCLIIMOVEIS", TSImoveis},               {"US_CADCLIEMAIL", TSEMail},
    };
    // "N" takes the page away, "C" leaves it visible but disabled, and another value changes
    // nothing. A page is disabled as a whole, so its buttons stop working along with its boxes.
    for (const auto &[direito, aba] : abas) {
        const QString valor = Direito(direito);
        const int i = PageControl2->indexOf(aba);
        if (valor == QLatin1String("N"))
            PageControl2->setTabVisible(i, false);
        else if (valor == QLatin1String("C"))
            aba->setEnabled(false);
        // Kept on the page because DtSrcStateChange and RGTipoChange switch pages on again as the
        // record changes. They read this value first, or a page refused here would come back with
        // the next client.
        aba->setProperty("direito", valor);
    }
}

void TFrm_Cad_Clientes::aplicarOutrosRamos()
{
    // These fields have no meaning in the other business mode and leave the list. They are hidden,
    // not removed, so the record still holds and saves them.
    for (const char *c : {"CL_LOCATARIO", "CL_FIADOR", "CL_INTERESSADO", "CL_PROPIETARIO", "CL_COMPRADOR", "CL_CARGO", "CL_LOCALTRAB",
                          "CL_PROFISSAO", "CL_ENDERECOCOM", "CL_BAIRROCOM", "CL_CIDADECOM", "CL_CEPCOM", "CL_FAX", "CL_CONJUGE",
                          "CL_PROFISSAOCONJ", "CL_NATURALIDADECONJ", "CL_NACIONALIDADECONJ", "CL_PAI", "CL_MAE", "CL_BANCO",
                          "CL_AGENCIA", "CL_CONTA", "CL_CHEQUENOME", "CL_TAXAADM", "CL_TITULARCONTA", "CL_TAXACONTRATO",
                          "CL_COMISSAOVENDA", "CL_CORRETOR", "CL_CPFCONJ", "CL_RGCONJ"})
        if (ds::Field *f = m_dm.cds_clientes.findField(QString::fromLatin1(c)))
            f->setVisible(false);
    // Looked up by object name, since the form keeps no pointer to these checks; a name that is
    // not found is skipped.
    for (const char *c : {"CBFIADOR", "CBPROPIETARIO", "CBCOMPRADOR"})
        if (auto *cb = findChild<QCheckBox *>(QString::fromLatin1(c)))
            cb->hide();
    LblRIC->hide();
    EdtRIC->hide();
    for (QWidget *aba : {TSResponsaveis, TSConjuge, TSComplementares, TSSite, TSImoveis, TSLocacoesRelacionadas})
        PageControl2->setTabVisible(PageControl2->indexOf(aba), false);
    // Only the captions change. The letters bound in montarPagamento stay, so "Cartão" stores "C",
    // "Boleto" stores "B" and "Jurídico" stores "J".
    const QStringList tipos{QStringLiteral("Cartão"), QStringLiteral("Boleto"), QStringLiteral("Jurídico")};
    for (int i = 0; i < tipos.size(); ++i)
        RGTipoPagamento->button(i)->setText(tipos.at(i));
    // They stay hidden because RGTipoPagamentoChange leaves the boxes alone in this mode.
    for (QWidget *caixa : {GBCarteira, GBDadosConta, GBRateio})
        caixa->hide();
    PageControl2->setTabText(PageControl2->indexOf(TSDadosparaPagamento), QStringLiteral("Dados para Pagamento"));
}

// ---- screen state ----

bool TFrm_Cad_Clientes::estaNovo() const
{
    return DtSrc->dataSet()->state() == DataSetState::Insert;
}

void TFrm_Cad_Clientes::DtSrcDataChange()
{
    ds::DataSet &d = *DtSrc->dataSet();
    const bool aberto = d.isActive();
    // Gives an empty text on a closed dataset, so most of the tests below need no guard of their
    // own and fall back to the plain state.
    const auto nome = [&d, aberto](const char *c) { return aberto ? d.field(QString::fromLatin1(c)).asString() : QString(); };
    RGTipoChange();
    // Both bank names come with the client's row: BN_DESCRICAO for the account and BN_DESCRICAO_1
    // for the cheque. A box with the focus is skipped, because the user may be typing a name to
    // search for and this handler runs on each data event.
    for (const auto &[caixa, campo] : {std::pair{EdtBanco, "BN_DESCRICAO"}, std::pair{EdtChequeBancoNome, "BN_DESCRICAO_1"}})
        if (!caixa->hasFocus())
            caixa->setText(nome(campo));
    RGTipoPagamentoChange();
    RGFormaChange();
    // With "S" the client's own rate boxes and the guarantee check are switched off and BtnTaxa is
    // shown; otherwise the boxes are open and the button is hidden.
    const bool taxas = nome("CL_TAXASCONFIGURACOES") == S;
    for (QLineEdit *e : EdtTaxas)
        e->setEnabled(!taxas);
    CBGarantia->setEnabled(!taxas);
    BtnTaxa->setVisible(taxas);
    const bool vinculado = nome("CL_INTERESSADOCADASTRADO") == S;
    EdtInteressado->setEnabled(vinculado);
    BtnInteressado->setEnabled(vinculado);
    CBInteressadoClick();
    // The dash does not count and at least eight characters must remain: "12345-678" leaves 8 and
    // turns the button on, "12345-67" leaves 7 and does not. The look-up must also be registered.
    PesquisaCEP2->setEnabled(ConsultaCEP::Registrada() && EdtCepCom->text().remove(u'-').trimmed().size() > 7);
    // A red caption tells the user there are notes without opening the page. A record being added
    // keeps the normal colour.
    PageControl2->tabBar()->setTabTextColor(PageControl2->indexOf(TSObservacoes),
                                             !estaNovo() && !nome("CL_OBS").isEmpty() ? Qt::red : palette().color(QPalette::WindowText));
    // Data events come for every edited field, so the attachments page is pointed at a client only
    // when the code differs from the one it has. If it is the page on screen it is read at once,
    // since no page change will do it.
    if (!estaNovo() && aberto && !d.isEmpty() && d.field(QStringLiteral("CL_CODIGO")).asInteger() != TbAnexos->cliente()) {
        TbAnexos->DefinirCliente(d.field(QStringLiteral("CL_CODIGO")).asInteger(), nome("CL_NOME"));
        if (PageControl2->currentWidget() == TbAnexos)
            TbAnexos->TbAnexosShow();
    }
}

void TFrm_Cad_Clientes::DtSrcStateChange()
{
    ds::DataSet &d = *DtSrc->dataSet();
    const bool novo = estaNovo();
    const bool linhas = d.isActive() && !d.isEmpty();
    // These pages list things linked to a saved client, so they go away for a new record and for
    // an empty list. The other business mode also hides properties and rentals but keeps the
    // e-mails. The rentals page has no right of its own, so its stored right is empty and does not
    // hide it.
    for (QWidget *aba : {TSImoveis, TSLocacoesRelacionadas, TSEMail}) {
        const bool oculto = (m_outrosRamos && aba != TSEMail) || aba->property("direito").toString() == QLatin1String("N");
        PageControl2->setTabVisible(PageControl2->indexOf(aba), !oculto && !novo && linhas);
    }
    PageControl2->setTabVisible(PageControl2->indexOf(TbAnexos), !novo && linhas);
    // Representatives are stored under the client's code, so the grid and the button wait until
    // the record is saved. Meanwhile the notice beside them turns large and red; afterwards it
    // goes back to small black text.
    GridRepresentantes->setVisible(!novo);
    BtnIncluiRepresentante->setVisible(!novo);
    LblAvisoRepresentantes->setStyleSheet(novo ? QStringLiteral("color: red; font-weight: bold; font-size: 12pt")
                                               : QStringLiteral("color: black; font-size: 8pt"));
    const bool navegando = d.isActive() && d.state() == DataSetState::Browse;
    BtnGrupos->setEnabled(navegando && linhas);
    // Filtering reads the list again, which must not happen in the middle of an edit. A closed
    // list may be filtered, as that is how it gets its first rows.
    btnFiltrar->setEnabled(!d.isActive() || navegando);
    BtnFiltrarEspecial->setEnabled(!d.isActive() || navegando);
    BtnMarcados->setEnabled(!d.isActive() || navegando);
    // The registration date can be typed while the client is being added and is fixed from then
    // on.
    EdtDataCadastro->setReadOnly(!novo);
    // Back in browse, after a save, a cancel or a move to another list, a typed password must not
    // stay in the box, or the next save could give it to a different client. During an edit the
    // text is kept, because btnGravarClick still has to read it.
    if (!d.isActive() || d.state() == DataSetState::Browse)
        EdtSenhaSite->clear();
    // Several controls depend on both the state and the row, so the data handler closes the state
    // handler. Callers of this method need not call both.
    DtSrcDataChange();
}

void TFrm_Cad_Clientes::RGTipoChange()
{
    Ficha->MostrarDados();
    const ds::DataSet &d = *DtSrc->dataSet();
    const bool juridica = d.isActive() && d.field(QStringLiteral("CL_TIPOPESSOA")).asString() == QLatin1String("J");
    const int representantes = PageControl2->indexOf(TSResponsaveis);
    // Representatives exist for a company ("J") alone. The page is touched only when its
    // visibility really has to change, which avoids laying out the tab bar on each data event. A
    // page refused by the user's rights, or hidden by the other business mode, is left hidden.
    if (!m_outrosRamos && TSResponsaveis->property("direito").toString() != QLatin1String("N")
        && PageControl2->isTabVisible(representantes) != juridica) {
        PageControl2->setTabVisible(representantes, juridica);
        // The bar lays its tabs out again (scroll buttons included).
        PageControl2->tabBar()->adjustSize();
    }
}

void TFrm_Cad_Clientes::CBTaxaClick(bool marcando)
{
    ds::DataSet &d = *DtSrc->dataSet();
    // Marking the check during an edit sets the four rates to zero. Unmarking it does not bring
    // the old values back; that takes a cancel of the record. In browse the fields are left alone,
    // since they cannot be written.
    if (marcando && d.isActive() && d.state() != DataSetState::Browse)
        for (const char *c : {"CL_TAXACONTRATO", "CL_COMISSAOLOCACAO", "CL_COMISSAOVENDA", "CL_TAXA13"})
            d.field(QString::fromLatin1(c)).setValue(0);
    DtSrcDataChange();
}

void TFrm_Cad_Clientes::CBInteressadoClick()
{
    // Caption, colours and panel follow the check itself and nothing is written to the record, so
    // DtSrcDataChange can call this as often as it likes.
    const bool marcado = CBInteressado->isChecked();
    CBInteressado->setText(marcado ? QStringLiteral("Vinculado com Interessado já Cadastrado")
                                   : QStringLiteral("Vincular com Interessado já Cadastrado"));
    CBInteressado->setStyleSheet(marcado ? QStringLiteral("color: red") : QString());
    QPalette p = PnInteressado->palette();
    p.setColor(QPalette::Window, marcado ? QColor(Qt::white) : palette().color(QPalette::Button));
    PnInteressado->setPalette(p);
    EdtInteressado->setStyleSheet(marcado ? QStringLiteral("background: %1").arg(CorObrigatorio.name()) : QString());
}

// Every showing of a record to a broker asks for the reason again when the
// agency wants it; the data show only once the access is recorded.
void TFrm_Cad_Clientes::TSCadastroShow()
{
    PageControl2->setCurrentWidget(TSDadosPessoais);
    const ds::DataSet &d = *DtSrc->dataSet();
    // The data show at once when there is no record, or when AcessoClientes does not ask for a
    // reason given the setting, the user's broker flag and whether the record is new. m_incluindo
    // counts as new because the tab opens before the dataset has entered the insert state.
    if (!d.isActive() || d.isEmpty()
        || !AcessoClientes::Exigido(m_dm.cds_configuracoes.field(QStringLiteral("CF_SOLICITAMOTIVOACESSOCLIENTES")).asString(),
                                    Direito("US_USUARIOECORRETOR"), estaNovo() || m_incluindo)) {
        exibirDados(true);
        return;
    }
    // Hidden before the question appears, so nothing of the client can be read behind the dialog.
    // A null answer means none was given and leaves the notice on screen.
    exibirDados(false);
    const QString motivo = AcessoClientes::PedirJustificativa();
    if (motivo.isNull())
        return;
    // The access is written before the data are shown: if this throws, the record stays hidden and
    // no view goes unrecorded.
    AcessoClientes::Registrar(m_dm.SQLConnect(), Direito("US_CODIGO").toInt(), Direito("US_USUARIO"), motivo,
                              d.field(QStringLiteral("CL_CODIGO")).asInteger(), Relogio::Agora());
    exibirDados(true);
}

void TFrm_Cad_Clientes::exibirDados(bool exibir)
{
    // The pages and the side buttons go together, since the buttons open windows about the same
    // client. The notice takes their place.
    PageControl2->setVisible(exibir);
    BtnGrupos->parentWidget()->setVisible(exibir);
    PnRestrito->setVisible(!exibir);
}

void TFrm_Cad_Clientes::TSCadastroEnter()
{
    const bool obrigatorio = m_dm.cds_configuracoes.field(QStringLiteral("CF_OBRIGNASCIMENTO")).asString() == S;
    EdtDataNasc->setStyleSheet(obrigatorio ? QStringLiteral("background: %1").arg(CorObrigatorio.name()) : QString());
    // Read here because the phones have no page of their own in the page handler; each time the
    // record tab is entered they are fetched for the current client.
    abrirFones();
}

// ---- new, save, archive, clone, search ----

void TFrm_Cad_Clientes::btnIncluirClick()
{
    pnBuscandoRegistros->show();
    // repaint draws at once; with a plain update the notice would wait for the event loop, which
    // does not run until the work below is over. The guard hides the notice on each way out,
    // exceptions included.
    pnBuscandoRegistros->repaint();
    const auto fim = qScopeGuard([this] { pnBuscandoRegistros->hide(); });
    {
        // The record tab shows before the row is begun: no access to justify.
        m_incluindo = true;
        // The flag is dropped at the end of this block and not at the end of the method. The
        // refusal test further down calls TSCadastroShow for an existing client, and with the flag
        // still set no reason would be asked.
        const auto incluido = qScopeGuard([this] { m_incluindo = false; });
        TFrm_Cad_Pai::btnIncluirClick();
    }
    // When the form reports emBranco and is not read-only, the new row is begun here and not by
    // the base form.
    if (controle().emBranco() && !controle().somenteLeitura()) {
        SqlQuery q(m_dm.SQLConnect());
        q.setSql(QStringLiteral("select max(CL_CODIGO) FROM CLIENTES"));
        q.open();
        // One above the highest code in the table: 120 gives 121. On an empty table max is null,
        // which converts to 0, and the first client gets 1.
        const qint64 nova = q.value(0).toLongLong() + 1;
        // Filtering by a code above the highest lets the list open without fetching existing
        // clients, and the new row is then added to that empty list.
        AplicarFiltroQuery(m_dm.cds_clientes.dst(), QStringLiteral("CL_CODIGO"), QString::number(nova));
        if (!m_dm.cds_clientes.isActive())
            m_dm.cds_clientes.open();
        m_dm.cds_clientes.append();
        m_dm.cds_clientes.field(QStringLiteral("CL_CODIGO")).setAsLargeInt(nova);
        AtualizarBotoes();
    }
    if (m_dm.cds_clientes.state() != DataSetState::Insert) {
        // Refused: the record shown is an existing client's.
        if (PageControl1->currentWidget() == TSCadastro)
            TSCadastroShow();
        return;
    }
    PageControl1->setTabVisible(PageControl1->indexOf(TSCadastro), true);
    PageControl1->setCurrentWidget(TSCadastro);
    PageControl2->setCurrentWidget(TSDadosPessoais);
    EdtNome->setFocus();
}

// A cancelled new record leaves an existing client on the record tab.
void TFrm_Cad_Clientes::btnCancelarClick()
{
    // Taken before the base call, because cancelling changes the state that estaNovo reads.
    const bool eraNovo = estaNovo();
    TFrm_Cad_Pai::btnCancelarClick();
    // The record tab was already the current one, so no tab change will fire and the access check
    // has to be started by hand for the client now on screen.
    if (eraNovo && !estaNovo() && PageControl1->currentWidget() == TSCadastro)
        TSCadastroShow();
}

void TFrm_Cad_Clientes::btnGravarClick()
{
    // The search notice is borrowed for the save. Its text is put back by the guard whichever way
    // the method ends, so the next search does not announce a save.
    auto *rotulo = pnBuscandoRegistros->findChild<QLabel *>();
    const QString anterior = rotulo->text();
    rotulo->setText(QStringLiteral("GRAVANDO CLIENTE..."));
    pnBuscandoRegistros->show();
    pnBuscandoRegistros->repaint();
    const auto fim = qScopeGuard([this, rotulo, anterior] {
        rotulo->setText(anterior);
        pnBuscandoRegistros->hide();
    });
    // Tested before anything is written. On failure the user is taken to the page and box he has
    // to fill in, and the record stays in edit.
    if (!m_clientes.NascimentoInformado()) {
        PageControl2->setCurrentWidget(TSDadosPessoais);
        EdtDataNasc->setFocus();
        return;
    }
    // The typed password goes into its field before the save, so that it travels with the rest of
    // the record. A false result stops the save with the edit still open.
    if (!Segredos::GravarDigitada(EdtSenhaSite->text(), DtSrc->dataSet()->field(QStringLiteral("CL_SENHASITE"))))
        return;
    // The base form's save is handed over as a step, so the client rules in m_clientes can run
    // around it and decide whether it runs.
    m_clientes.Gravar([this] { TFrm_Cad_Pai::btnGravarClick(); });
}

void TFrm_Cad_Clientes::btnExcluirClick()
{
    // The base method is not called: the button archives the client instead of deleting the row.
    // The guard refreshes the buttons whether or not the user went through with it.
    const auto fim = qScopeGuard([this] { AtualizarBotoes(); });
    if (m_clientes.Arquivar())
        focarSegundoCampo();
}

void TFrm_Cad_Clientes::BtnClonarClick()
{
    if (Dialogos::MessageBox(QStringLiteral("Deseja realmente clonar este cadastro?"), QStringLiteral("Confirmação"),
                             Dialogos::MB_YESNO | Dialogos::MB_ICONQUESTION)
        == Dialogos::Sim)
        TFrm_Cad_Pai::BtnClonarClick();
}

void TFrm_Cad_Clientes::BtnExecutaPesquisaClick()
{
    pnBuscandoRegistros->findChild<QLabel *>()->setText(QStringLiteral("AGUARDE, CARREGANDO REGISTROS..."));
    pnBuscandoRegistros->show();
    pnBuscandoRegistros->repaint();
    const auto fim = qScopeGuard([this] { pnBuscandoRegistros->hide(); });
    const int encontrados = m_clientes.Pesquisar(EdtPesquisa->text());
    // A negative result means the search was not carried out: the list, the tab and the focus stay
    // as they are. Zero is a normal result and shows an empty list.
    if (encontrados < 0)
        return;
    EdtPesquisa->setFocus();
    EdtPesquisa->selectAll();
    StsBr1->setText(controle().TotalRegistros());
    // Going to the list first also matters when the record tab is already open: coming back to it
    // for a single result fires the tab change, which runs the access check and reads the phones
    // of the client just found. With two or more results the list stays in front.
    PageControl1->setCurrentWidget(TSConsulta);
    AtualizarBotoes();
    if (encontrados == 1)
        PageControl1->setCurrentWidget(TSCadastro);
}

void TFrm_Cad_Clientes::btnRemoverClick()
{
    TFrm_Cad_Pai::btnRemoverClick();
    EdtPesquisa->clear();
}

void TFrm_Cad_Clientes::FormShow()
{
    TFrm_Cad_Pai::FormShow();
    // The base form's bottom panel is kept, but the agency's controls are taken out. Their label
    // is found by its text, so a changed caption in the base form would leave it showing.
    pnAgenciaBottom->show();
    cbBottomGerente->hide();
    cbAgenciaNome->hide();
    for (QLabel *l : pnAgenciaBottom->findChildren<QLabel *>())
        if (l->text().trimmed() == QLatin1String("Agência"))
            l->hide();
    // The attachment list starts empty; the tab reads it when shown.
    TbAnexos->TbAnexosHide();
    // The list may have been opened before the window was shown, so the pages and buttons are
    // brought in line once without waiting for an event.
    DtSrcStateChange();
}

// ---- look-ups ----

void TFrm_Cad_Clientes::ligarConsultas()
{
    // One row per look-up. The lists f3 and enter name the widgets whose keys open the search,
    // codigo and nomeLista are fields of the searched list, and the two destino fields belong to
    // the client. lista is a function rather than a pointer because DMSearch may not exist yet
    // when the table is built; it is called at the click.
    struct Consulta
    {
        QPushButton *botao;
        QList<QWidget *> f3;
        QList<QWidget *> enter;
        QString titulo;
        Cadeia *(*lista)();
        QLineEdit *nome;
        const char *codigo;
        const char *destinoCodigo;
        const char *nomeLista;
        const char *destinoNome;
    };
    const Consulta consultas[] = {
        {BtnCadCidades, {EdtCidadeRes, EdtCidadeResNome, EdtCPF}, {EdtCidadeResNome}, QStringLiteral("CIDADES - Consulta"),
         [] { return DMSearch->cds_procura_cidades; }, EdtCidadeResNome, "CI_CODIGO", "CL_CIDADERES", "CI_NOME", "CI_NOME"},
        {BtnCadCidades2, {EdtCidadeCom, EdtCidadeComNome}, {}, QStringLiteral("CIDADES - Consulta"),
         [] { return DMSearch->cds_procura_cidades; }, EdtCidadeComNome, "CI_CODIGO", "CL_CIDADECOM", "CI_NOME", "CI_NOME_1"},
        {BtnCadCorretor, {EdtCorretor, EdtCorretorNome}, {}, QStringLiteral("CORRETORES - Consulta"),
         [] { return DMSearch->cds_corretores; }, EdtCorretorNome, "CO_CODIGO", "CL_CORRETOR", nullptr, nullptr},
        {BtnBAnco, {EdtCodBanco, EdtBanco}, {}, QStringLiteral("BANCOS - Consulta"), [] { return DMSearch->cds_procurabanco; },
         EdtBanco, "BN_CODIGO", "CL_BANCO", "BN_DESCRICAO", "BN_DESCRICAO"},
        {BtnChequeBanco, {EdtChequeBanco, EdtChequeBancoNome}, {}, QStringLiteral("BANCOS - Consulta"),
         [] { return DMSearch->cds_procurabanco; }, EdtChequeBancoNome, "BN_CODIGO", "CL_CHEQUEBANCO", "BN_DESCRICAO", "BN_DESCRICAO_1"},
    };
    for (const Consulta &c : consultas) {
        // The row is captured by copy: the table is local and gone by the time a button is
        // clicked.
        const auto abrir = [this, c] {
            if (!DMSearch)
                return;
            AbrirConsultaCodigo(*this, *DtSrc,
                                {c.titulo, c.lista(), c.nome, [c](const ds::DataSet &escolhido, ds::DataSet &registro) {
                                     // Example for the work address: the chosen CI_CODIGO goes to
                                     // CL_CIDADECOM and CI_NOME goes to CI_NOME_1, while the home
                                     // address uses CL_CIDADERES and CI_NOME.
                                     registro.field(QString::fromLatin1(c.destinoCodigo))
                                         .setValue(escolhido.field(QString::fromLatin1(c.codigo)).value());
                                     // The brokers' row has no name fields, so for them just the
                                     // code is copied; passing the null name on would be an error.
                                     if (c.nomeLista)
                                         registro.field(QString::fromLatin1(c.destinoNome))
                                             .setValue(escolhido.field(QString::fromLatin1(c.nomeLista)).value());
                                 }});
            DtSrcDataChange();
        };
        connect(c.botao, &QPushButton::clicked, this, abrir);
        LigarTeclasConsulta(c.f3, c.enter, abrir);
    }
    connect(BtnInteressado, &QPushButton::clicked, this, [this] { executarSeguro([this] { abrirConsultaInteressado(); }); });
    LigarTeclasConsulta({EdtInteressado}, {}, [this] { executarSeguro([this] { abrirConsultaInteressado(); }); });

    // Follows the box as it is typed, with the same rule as DtSrcDataChange. The text is copied
    // first because remove changes the string it is called on.
    connect(EdtCepCom, &QLineEdit::textChanged, this,
            [this](const QString &texto) { PesquisaCEP2->setEnabled(ConsultaCEP::Registrada() && QString(texto).remove(u'-').trimmed().size() > 7); });
    // Off until the postal-code look-up's library registers it.
    const bool cep = ConsultaCEP::Registrada();
    PesquisaCEP->setEnabled(cep);
    if (!cep)
        PesquisaCEP2->setEnabled(false);
    connect(PesquisaCEP, &QPushButton::clicked, this, [this] { executarSeguro([this] { PesquisaCEPClick(false); }); });
    connect(PesquisaCEP2, &QPushButton::clicked, this, [this] { executarSeguro([this] { PesquisaCEPClick(true); }); });
}

void TFrm_Cad_Clientes::abrirConsultaInteressado()
{
    AbrirConsultaInteressados(*this, *DtSrc, EdtNome, [](const ds::DataSet &in, ds::DataSet &cl) {
        // Each pair is written as it comes, so an empty field in the chosen person also empties
        // the client's. The person's code is kept in CL_INTERESSADOCODIGO, which leaves the
        // client's own code untouched.
        const std::pair<const char *, const char *> copias[] = {
            {"IN_CODIGO", "CL_INTERESSADOCODIGO"}, {"IN_NOME", "CL_NOME"},              {"IN_CPF", "CL_CPF"},
            {"IN_ENDERECO", "CL_ENDERECORES"},     {"IN_NASCIMENTO", "CL_NASCIMENTO"}, {"IN_RG", "CL_RG"},
            {"IN_EMAIL", "CL_EMAIL"},              {"IN_FONE", "CL_FONERES"},          {"IN_CELULAR", "CL_CELULAR"}};
        for (const auto &[de, para] : copias)
            cl.field(QString::fromLatin1(para)).setValue(in.field(QString::fromLatin1(de)).value());
        cl.field(QStringLiteral("CL_INTERESSADO")).setAsString(QStringLiteral("S"));
        cl.field(QStringLiteral("CL_TIPOPESSOA")).setAsString(QStringLiteral("F"));
    });
}

void TFrm_Cad_Clientes::PesquisaCEPClick(bool comercial)
{
    ds::DataSet &d = *DtSrc->dataSet();
    if (!d.isActive()) {
        Dialogos::MessageDlg(QStringLiteral("Abra um registro antes de alterar os dados!"), Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
        return;
    }
    QLineEdit *cep = comercial ? EdtCepCom : EdtCepRes;
    const std::optional<EnderecoCEP> achado = ConsultaCEP::Consultar(this, cep->text());
    // The look-up comes before the edit is started, so a code that is not found leaves a record in
    // browse just as it was. If the edit is refused, the address found is dropped.
    if (!achado || (d.state() == DataSetState::Browse && !DtSrc->edit()))
        return;
    // Home and work fields differ only in their ending: base "CL_CEP" becomes CL_CEPCOM for the
    // work address and CL_CEPRES for the home one. The city's name does not follow this pattern
    // and is chosen apart further down.
    const QString bloco = comercial ? QStringLiteral("COM") : QStringLiteral("RES");
    const auto campo = [&d, &bloco](const char *base) -> ds::Field & { return d.field(QLatin1String(base) + bloco); };
    campo("CL_CEP").setAsString(achado->cep);
    // The street ends with ", ": the user goes on with the number.
    campo("CL_ENDERECO").setAsString(achado->logradouro.isEmpty() ? QString() : achado->logradouro + QStringLiteral(", "));
    campo("CL_BAIRRO").setAsString(achado->bairro);
    const LocalCEP local = LocalizarCidadeCEP(*achado, m_dm.SQLConnect());
    // Declined, the code stays and so does the name of its city.
    if (local.cidade) {
        campo("CL_CIDADE").setValue(*local.cidade);
        d.field(comercial ? QStringLiteral("CI_NOME_1") : QStringLiteral("CI_NOME")).setAsString(local.nomeCidade);
    }
    DtSrcDataChange();
    (comercial ? EdtEnderecoCom : EdtEnderecoRes)->setFocus();
}

// ---- keys and the e-mail check ----

bool TFrm_Cad_Clientes::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == EdtDataNasc && evento->type() == QEvent::KeyPress) {
        const QString letra = static_cast<QKeyEvent *>(evento)->text().toUpper();
        // H, P and U are shortcuts in the birth date box: DataPadrao turns the letter into a date
        // text. Case does not matter, as the key's text was put in upper case.
        if (letra == QLatin1String("H") || letra == QLatin1String("P") || letra == QLatin1String("U")) {
            executarSeguro([this, letra] {
                ds::DataSet &d = *DtSrc->dataSet();
                if (d.isActive() && (d.state() != DataSetState::Browse || DtSrc->edit()))
                    d.field(QStringLiteral("CL_NASCIMENTO")).setAsString(DataPadrao(letra));
            });
            // The key is used up here even when the record could not be edited, so the letter does
            // not reach the date box.
            return true;
        }
    }
    // The check runs as the box loses the focus, and the event is still passed on below;
    // swallowing it would leave the box drawing itself as focused.
    if ((objeto == DBEdit31 || objeto == DBEdit49) && evento->type() == QEvent::FocusOut)
        executarSeguro([this, objeto] { verificarEmail(static_cast<QLineEdit *>(objeto)); });
    return TFrm_Cad_Pai::eventFilter(objeto, evento);
}

void TFrm_Cad_Clientes::verificarEmail(QLineEdit *caixa)
{
    if (DtSrc->dataSet()->isActive())
        VerificarEmailDigitado(caixa->text());
}

// ---- phones ----

void TFrm_Cad_Clientes::abrirFones()
{
    ds::DataSet &d = *DtSrc->dataSet();
    Cadeia &fones = *m_dm2.cds_cliente_telefones;
    // With no saved client there is no code to search by. The list is closed instead of left
    // alone, so the phones of the previous client do not stay on screen beside a new one.
    if (!d.isActive() || d.isEmpty() || d.field(QStringLiteral("CL_CODIGO")).isNull() || estaNovo()) {
        fones.close();
        return;
    }
    // The parameter is used when the query opens, so the list is closed, given the client's code
    // and opened again, even if it is the same client.
    fones.close();
    fones.dst().setParam(QStringLiteral("ct_cliente"), d.field(QStringLiteral("CL_CODIGO")).value());
    fones.open();
}

void TFrm_Cad_Clientes::botoesFone(bool editando)
{
    // The captions are also the state: btnAdicionarClick and btnEditarClick compare them to know
    // whether a phone is being edited. A caption changed here must be changed in those tests as
    // well.
    btnAdicionar->setText(editando ? QStringLiteral("Gravar") : QStringLiteral("Adicionar"));
    btnEditar->setText(editando ? QStringLiteral("Cancelar") : QStringLiteral("Editar"));
    GridFones->setVisible(!editando);
    PnFone->setVisible(editando);
}

void TFrm_Cad_Clientes::btnAdicionarClick()
{
    // Phones can be handled only while the client's own record is not being edited, so that every
    // phone belongs to a client that is already saved.
    if (DtSrc->dataSet()->state() != DataSetState::Browse) {
        Dialogos::MessageBox(QStringLiteral("Finalize a alteração/inclusão deste cliente para adicionar na lista de fones!"),
                             QStringLiteral("(ATENÇÃO)"), Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
        return;
    }
    Cadeia &fones = *m_dm2.cds_cliente_telefones;
    if (btnAdicionar->text() == QLatin1String("Adicionar")) {
        if (!fones.isActive())
            abrirFones();
        fones.append();
        botoesFone(true);
        EdtFoneNome->setFocus();
        return;
    }
    // Pushes the text of the phone boxes into the fields, in case a box still has the focus and
    // has not handed over its value.
    for (ds::FieldBinding *l : PnFone->findChildren<ds::FieldBinding *>())
        l->gravar();
    fones.post();
    // The panel goes back to the list only when the row was posted and no change is waiting to be
    // applied. Otherwise it stays open, with the typed data still there to correct.
    if (fones.state() == DataSetState::Browse && fones.changeCount() == 0)
        botoesFone(false);
}

void TFrm_Cad_Clientes::btnEditarClick()
{
    if (DtSrc->dataSet()->state() != DataSetState::Browse) {
        Dialogos::MessageBox(QStringLiteral("Finalize a alteração/inclusão deste cliente para editar a lista de fones!"),
                             QStringLiteral("(ATENÇÃO)"), Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
        return;
    }
    Cadeia &fones = *m_dm2.cds_cliente_telefones;
    if (btnEditar->text() == QLatin1String("Editar")) {
        if (!fones.isActive() || fones.isEmpty())
            return;
        fones.edit();
        botoesFone(true);
        return;
    }
    // Reached when the button reads "Cancelar": the phone row being added or changed is thrown
    // away and the list comes back. The client's record is not touched.
    fones.cancel();
    botoesFone(false);
}

void TFrm_Cad_Clientes::btnExcClick()
{
    Cadeia &fones = *m_dm2.cds_cliente_telefones;
    // The same conditions that switch the button on are tested again, so a call from elsewhere
    // cannot delete a row that is being edited or missing.
    if (fones.isActive() && fones.state() == DataSetState::Browse && !fones.isEmpty())
        fones.deleteRecord();
}

// ---- e-mails and the mailing list ----

void TFrm_Cad_Clientes::abrirEmails()
{
    ds::DataSet &d = *DtSrc->dataSet();
    if (!d.isActive())
        return;
    Cadeia &emails = *m_dm2.cds_emailcli;
    const QVariant codigo = d.field(QStringLiteral("CL_CODIGO")).value();
    try {
        // For the client already loaded a refresh is enough. For another one the list is closed
        // and opened with the new code, as the parameter is used only on opening.
        if (emails.isActive() && emails.dst().param(QStringLiteral("ce_clientes")) == codigo) {
            emails.refresh();
        } else {
            emails.close();
            emails.dst().setParam(QStringLiteral("ce_clientes"), codigo);
            emails.open();
        }
        // Columns are chosen after each read: fields outside this list are hidden, those in it are
        // shown.
        const QStringList colunas{QStringLiteral("Situação"), QStringLiteral("CE_CODIGO"), QStringLiteral("CE_EMAILCLIENTE"),
                                  QStringLiteral("CE_TIPO"), QStringLiteral("CE_DATAENVIO"), QStringLiteral("CE_ASSUNTO"),
                                  QStringLiteral("CE_MENSAGEM"), QStringLiteral("CE_ANEXO"), QStringLiteral("CE_ANEXO_2")};
        for (int i = 0; i < emails.fieldCount(); ++i)
            emails.field(i).setVisible(colunas.contains(emails.field(i).name()));
    } catch (const std::exception &) {
        // the tab shows what it could read
    }
}

void TFrm_Cad_Clientes::ReenviarEmail1Click()
{
    Cadeia &emails = *m_dm2.cds_emailcli;
    // A false result means nothing was marked for sending again, so the list stays as it is and no
    // message appears.
    if (!ReenviarEmail(m_dm.SQLConnect(), emails))
        return;
    emails.refresh();
    Dialogos::MessageBox(QStringLiteral("E-mail pendente para ser reenviado!"), QStringLiteral("Atenção (Reenvio de email)"),
                         Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
    abrirEmails();
}

void TFrm_Cad_Clientes::AbrirAnexo(int anexo)
{
    AbrirAnexoEmail(*m_dm2.cds_emailcli, anexo);
}

void TFrm_Cad_Clientes::Exportaremailsparamaladireta1Click()
{
    ExportarMalaDireta(m_dm.cds_clientes, PastaMalaDireta);
}

void TFrm_Cad_Clientes::ExportarDadosparaExcel1Click()
{
    // The website password goes to owner receipts only, never to a spreadsheet.
    ExportaExcel(QStringLiteral("Sistema Velquora - Relação de Clientes"),
                 TabelaDoDataSet(m_dm.cds_clientes, {QStringLiteral("CL_SENHASITE"), QStringLiteral("MARCADO")}));
}

// ---- side dialogs ----

void TFrm_Cad_Clientes::BtnEnderecoCorrespondenciaClick()
{
    TFrm_Cad_EnderecoCorrespondencia dialogo(this);
    dialogo.LigarCliente(m_dm.cds_clientes);
    dialogo.exec();
}

void TFrm_Cad_Clientes::BtnIncluiRepresentanteClick()
{
    ds::DataSet &d = m_dm.cds_clientes;
    // The representatives are stored under the client's code and saved on their own, so a client
    // still being edited has to be saved first. The second test covers a closed or empty list,
    // where there is no client at all.
    if (d.state() == DataSetState::Edit || d.state() == DataSetState::Insert) {
        Dialogos::MessageDlg(QStringLiteral("Por favor, grave o registro antes de incluir os representantes!"), Dialogos::Tipo::Informacao,
                             Dialogos::BotaoOk);
        return;
    }
    if (!d.isActive() || d.isEmpty()) {
        Dialogos::MessageDlg(QStringLiteral("Selecione ou salve o cliente antes de incluir representantes!"), Dialogos::Tipo::Informacao,
                             Dialogos::BotaoOk);
        return;
    }
    {
        TFrm_Cad_ClienteRepresentante dialogo(this, m_dm);
        dialogo.LblCliente->setText(d.field(QStringLiteral("CL_NOME")).asString());
        dialogo.exec();
    }
    // The dialog worked on the same cds_cliresp and is already destroyed here. If it left the list
    // open for this client the call returns at once; otherwise the page's grid gets its rows back.
    AbrirRepresentantes(m_dm, d.field(QStringLiteral("CL_CODIGO")).value());
}

void TFrm_Cad_Clientes::BtnGruposClick()
{
    if (!m_dm.cds_clientes.isActive() || m_dm.cds_clientes.isEmpty())
        return;
    TFrm_Grupos_Clientes dialogo(this, m_dm);
    dialogo.LblCliente->setText(m_dm.cds_clientes.field(QStringLiteral("CL_NOME")).asString());
    dialogo.exec();
}

// ---- linked records ----

void TFrm_Cad_Clientes::BtnConsultaCPFClick(QLineEdit *caixa)
{
    // The punctuation is dropped for the test: "123.456.789-09" is checked as 12345678909. The
    // search window receives the text as typed. The box comes as a parameter because the client
    // and the spouse share this method.
    if (!ValidaCPF(RemoveNaoNumericos(caixa->text()))) {
        Dialogos::MessageDlg(QStringLiteral("CPF inválido! Informe um CPF válido para efetuar a Consulta CPF on-line."),
                             Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
        return;
    }
    TFrm_ConsultaCPF consulta(m_dm, this);
    consulta.DefinirCPF(caixa->text());
    consulta.exec();
}

void TFrm_Cad_Clientes::BtnDocumentosClick()
{
    // The state of the button holds the result of the registration test made in FormCreate, so a
    // call that does not come from a click obeys it too.
    if (!BtnDocumentos->isEnabled())
        return;
    const ds::ClientDataSet &d = controle().dados();
    if (!d.isActive() || d.isEmpty() || d.field(QStringLiteral("CL_CODIGO")).isNull()) {
        Dialogos::MessageDlg(QStringLiteral("Por Favor, selecione um cliente antes de gerar documentos!"), Dialogos::Tipo::Informacao,
                             Dialogos::BotaoOk);
        return;
    }
    AbrirGeradorDoRegistro(this, m_dm.SQLConnect(),
                           {QStringLiteral("C"), QStringLiteral("CLIENTE"),
                            QStringLiteral("Não existe nenhum modelo de documento cadastrado para utilizar dados dos clientes!"),
                            QStringLiteral("CLIENTESDOCS"), QStringLiteral("CD_CLIENTE")},
                           d.field(QStringLiteral("CL_CODIGO")).value());
}

void TFrm_Cad_Clientes::BtnRelacaoClick()
{
    // The window comes from the registry and may be absent: an empty factory or an object of
    // another class gives null, and the method returns quietly. The unique_ptr destroys the window
    // at the end instead of leaving it to the parent form.
    const RegistroJanelas::Fabrica fabrica = RegistroJanelas::Principal().FabricaDe(QStringLiteral("TFrm_FiltroClientes"));
    std::unique_ptr<QWidget> janela(fabrica ? fabrica(this) : nullptr);
    auto *filtro = qobject_cast<TFrm_FiltroClientes *>(janela.get());
    if (!filtro)
        return;
    filtro->AbrirFicha(m_dm.cds_clientes.field(QStringLiteral("CL_CODIGO")).asInteger());
    filtro->exec();
}

void TFrm_Cad_Clientes::abrirVinculos(QWidget *aba)
{
    ds::DataSet &d = *DtSrc->dataSet();
    if (!d.isActive() || d.isEmpty())
        return;
    const bool imoveis = aba == TSImoveis;
    // Reads one of the two lists for this client and returns its number of rows, which fills the
    // counter and decides the buttons below.
    const int linhas = m_vinculos->Abrir(imoveis ? m_vinculos->imoveis() : m_vinculos->locacoes(),
                                         d.field(QStringLiteral("CL_CODIGO")).asLargeInt());
    (imoveis ? LblRegistrosImoveis : LblRegistrosLocacoes)->setText(QStringLiteral("Registros: ") + QString::number(linhas));
    const auto registrado = [](const char *classe) { return RegistroJanelas::Principal().TemJanela(QString::fromLatin1(classe)); };
    // A button needs a row to open and at least one of the two windows, registry or archive, to
    // open it in. Which of the two is used is decided at the click from the row's own mark.
    if (imoveis) {
        BtnImovel2->setEnabled(linhas > 0 && (registrado("TFrm_Cad_Imoveis") || registrado("TFrm_Arq_Imoveis")));
    } else {
        BtnImovel->setEnabled(linhas > 0 && (registrado("TFrm_Cad_Imoveis") || registrado("TFrm_Arq_Imoveis")));
        BtnLocacao->setEnabled(linhas > 0 && (registrado("TFrm_Cad_Locacoes") || registrado("TFrm_Arq_Locacoes")));
    }
}

void TFrm_Cad_Clientes::BtnImovelClick(bool daLocacao)
{
    // The right is tested at the click, so a refused user gets an explanation instead of a button
    // that does nothing.
    if (Direito("US_CADIMOVEIS") == QLatin1String("N")) {
        Dialogos::MessageDlg(QStringLiteral("Desculpe, você não tem permissão para entrar nesta área!"), Dialogos::Tipo::Informacao,
                             Dialogos::BotaoOk);
        return;
    }
    Cadeia &lista = daLocacao ? m_vinculos->locacoes() : m_vinculos->imoveis();
    if (!lista.isActive() || lista.isEmpty())
        return;
    // The property's own mark chooses between the registry and the archive.
    const bool arquivado = lista.field(QStringLiteral("IM_EXCLUIDO")).asString() == S;
    AbrirRegistroModal(this, arquivado ? QStringLiteral("TFrm_Arq_Imoveis") : QStringLiteral("TFrm_Cad_Imoveis"),
                       lista.field(QStringLiteral("IM_CODIGO")).asString(), &m_dm.cds_imoveis);
}

void TFrm_Cad_Clientes::BtnLocacaoClick()
{
    if (Direito("US_CADLOCACOES") == QLatin1String("N")) {
        Dialogos::MessageDlg(QStringLiteral("Desculpe, você não tem permissão para entrar nesta área!"), Dialogos::Tipo::Informacao,
                             Dialogos::BotaoOk);
        return;
    }
    Cadeia &lista = m_vinculos->locacoes();
    if (!lista.isActive() || lista.isEmpty())
        return;
    // A rental marked "S" in LO_EXCLUIDA opens in the archive and any other in the registry, since
    // each window is meant for its own part of the rentals. The code tells the window which record
    // to show.
    const bool arquivada = lista.field(QStringLiteral("LO_EXCLUIDA")).asString() == S;
    AbrirRegistroModal(this, arquivada ? QStringLiteral("TFrm_Arq_Locacoes") : QStringLiteral("TFrm_Cad_Locacoes"),
                       lista.field(QStringLiteral("LO_CODIGO")).asString());
}
