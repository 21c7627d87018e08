#include "clients/UCad_Clientes.h"
#include "clients/UFiltroClientes.h"
#include "clients/ufConsultaCPF.h"
#include "clients/UFiltroClientesEspecial.h"
#include "common/data/MarcacaoSelecao.h"
#include "common/forms/USelecao.h"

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
#include "common/forms/AbrirRegistro.h"
#include "common/forms/ConsultaCodigo.h"
#include "common/forms/FuncoesDataSet.h"
#include "common/forms/RegistroJanelas.h"
#include "common/forms/UCon_Pai.h"
#include "common/library/DireitosUsuario.h"
#include "common/library/ExportacaoExcel.h"
#include "common/library/FuncoesData.h"
#include "common/library/FuncoesDocumento.h"
#include "common/library/FuncoesTexto.h"
#include "common/library/Instalacao.h"
#include "common/library/Utilitarios.h"
#include "platform/core/Relogio.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"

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
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

using ds::DataSetState;

namespace {

const QString S = QStringLiteral("S");
const QColor CorObrigatorio(232, 255, 255);

QString Direito(const char *coluna)
{
    return DireitosUsuario::Flag(QString::fromLatin1(coluna)).trimmed();
}

// A grid of label/control pairs, two pairs a row unless a control spans.
class Grade
{
public:
    explicit Grade(QWidget *aba)
        : m_aba(aba)
        , m_grade(new QGridLayout)
    {
        auto *v = new QVBoxLayout(aba);
        v->addLayout(m_grade);
        v->addStretch();
        m_grade->setColumnStretch(1, 1);
        m_grade->setColumnStretch(3, 1);
    }
    QVBoxLayout *vertical() const { return static_cast<QVBoxLayout *>(m_aba->layout()); }
    // Label and control in the next free half row, or a whole row.
    QLabel *par(const QString &rotulo, QWidget *controle, bool inteira = false)
    {
        if (inteira && m_coluna != 0)
            quebrar();
        auto *l = new QLabel(rotulo, m_aba);
        l->setBuddy(controle);
        m_grade->addWidget(l, m_linha, m_coluna);
        m_grade->addWidget(controle, m_linha, m_coluna + 1, 1, inteira ? 3 : 1);
        m_coluna = inteira ? 4 : m_coluna + 2;
        if (m_coluna >= 4)
            quebrar();
        return l;
    }
    QLabel *par(const QString &rotulo, QLayout *controles, bool inteira = false)
    {
        auto *w = new QWidget(m_aba);
        controles->setContentsMargins(0, 0, 0, 0);
        w->setLayout(controles);
        return par(rotulo, w, inteira);
    }
    void linha(QWidget *w)
    {
        if (m_coluna != 0)
            quebrar();
        m_grade->addWidget(w, m_linha, 0, 1, 4);
        quebrar();
    }
    void quebrar()
    {
        ++m_linha;
        m_coluna = 0;
    }

private:
    QWidget *m_aba;
    QGridLayout *m_grade;
    int m_linha = 0;
    int m_coluna = 0;
};

// An edit bound to a column, named "Edt" and the column without its prefix.
QLineEdit *EditDoCampo(QWidget *pai, ds::DataSource *fonte, const char *campo)
{
    return EditLigado(pai, (QByteArray("Edt") + QByteArray(campo).mid(3)).constData(), fonte, campo);
}

QPushButton *Botao(QWidget *pai, const char *nome, const QString &texto)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

QButtonGroup *Radios(QWidget *pai, const char *nome, QHBoxLayout *linha, const QStringList &textos)
{
    auto *g = new QButtonGroup(pai);
    g->setObjectName(QString::fromLatin1(nome));
    for (int i = 0; i < textos.size(); ++i) {
        auto *r = new QRadioButton(textos.at(i), pai);
        r->setObjectName(QString::fromLatin1(nome) + QString::number(i));
        g->addButton(r, i);
        linha->addWidget(r);
    }
    linha->addStretch();
    return g;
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

// One address block of the client (residential, commercial): street,
// district, CEP with its look-up button, city code with name and look-up.
struct DefEndereco
{
    const char *bloco;   // the columns' suffix: CL_ENDERECO<bloco> …
    const char *edits;   // the edits' suffix: EdtEndereco<edits> …
    const char *botaoCep;
    const char *botaoCidade;
    const char *rotulo;
};
struct Endereco
{
    QLineEdit *endereco;
    QLineEdit *cep;
    QPushButton *pesquisaCep;
    LinhaCodigo cidade;
};
Endereco MontarEndereco(Grade &g, QWidget *a, ds::DataSource *fonte, const DefEndereco &d)
{
    const auto nome = [&d](const char *base) { return QByteArray(base) + d.edits; };
    const auto coluna = [&d](const char *base) { return QByteArray(base) + d.bloco; };
    Endereco e{EditLigado(a, nome("EdtEndereco").constData(), fonte, coluna("CL_ENDERECO").constData()),
               EditLigado(a, nome("EdtCep").constData(), fonte, coluna("CL_CEP").constData()),
               Botao(a, d.botaoCep, QStringLiteral("CEP...")),
               CriarLinhaCodigo(a, fonte, coluna("CL_CIDADE").constData(), nome("EdtCidade").constData(),
                                (nome("EdtCidade") + "Nome").constData(), d.botaoCidade)};
    g.par(QString::fromUtf8(d.rotulo), e.endereco, true);
    g.par(QStringLiteral("Bairro"), EditLigado(a, nome("EdtBairro").constData(), fonte, coluna("CL_BAIRRO").constData()));
    auto *cep = new QHBoxLayout;
    cep->addWidget(e.cep);
    cep->addWidget(e.pesquisaCep);
    g.par(QStringLiteral("CEP"), cep);
    g.par(QStringLiteral("Cidade"), e.cidade.linha, true);
    return e;
}

} // namespace

TFrm_Cad_Clientes::TFrm_Cad_Clientes(QWidget *owner, TDM &dm, TDM_2 &dm2)
    : TFrm_Cad_Pai(owner, CreateDataSetLista(dm.cds_clientes.dst(), dm.cds_clientes, QStringLiteral("N")), dm.cds_clientes,
                   QStringLiteral("Frm_Cad_Clientes"))
    , m_dm(dm)
    , m_dm2(dm2)
    , m_clientes(dm, controle())
    , m_fontesFones(new ds::DataSource(dm2.cds_cliente_telefones, this))
    , m_fonteEmails(new ds::DataSource(dm2.cds_emailcli, this))
    , m_fonteRepresentantes(new ds::DataSource(&dm.cds_cliresp, this))
    , m_vinculos(new VinculosCliente(dm.SQLConnect(), this))
{
    setWindowTitle(QStringLiteral("CLIENTES - Cadastro"));
    LblTitulo->setText(QStringLiteral("Cadastro de Clientes"));
    PastaMalaDireta = QCoreApplication::applicationDirPath();
    m_outrosRamos = dm.cds_configuracoes.field(QStringLiteral("CF_OUTROSRAMOS")).asString() == S;
    montarCadastro();
    connect(DtSrc, &ds::DataSource::dataChanged, this, &TFrm_Cad_Clientes::DtSrcDataChange);
    connect(DtSrc, &ds::DataSource::scrolled, this, &TFrm_Cad_Clientes::DtSrcDataChange);
    connect(DtSrc, &ds::DataSource::dataSetChanged, this, &TFrm_Cad_Clientes::DtSrcDataChange);
    connect(DtSrc, &ds::DataSource::stateChanged, this, &TFrm_Cad_Clientes::DtSrcStateChange);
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
    for (ds::DataSet *d : {static_cast<ds::DataSet *>(m_dm2.cds_cliente_telefones), static_cast<ds::DataSet *>(m_dm2.cds_emailcli),
                           static_cast<ds::DataSet *>(&m_dm.cds_cliresp)})
        if (d->state() != DataSetState::Browse && d->isActive())
            d->cancel();
}

void TFrm_Cad_Clientes::executarSeguro(const std::function<void()> &passo)
{
    Seguro(passo, [this] { AtualizarBotoes(); })();
}

// ---- the record tab ----

void TFrm_Cad_Clientes::montarCadastro()
{
    auto *v = new QVBoxLayout(TSCadastro);
    auto *topo = new QHBoxLayout;
    DBTCodigo = new QLabel(TSCadastro);
    DBTCodigo->setObjectName(QStringLiteral("DBTCodigo"));
    ds::FieldBinding::ligar(DBTCodigo, DtSrc, QStringLiteral("CL_CODIGO"));
    QFont negrito = font();
    negrito.setBold(true);
    DBTCodigo->setFont(negrito);
    topo->addWidget(new QLabel(QStringLiteral("Código"), TSCadastro));
    topo->addWidget(DBTCodigo);
    LblNegativado = new QLabel(QStringLiteral("Cliente Negativado no SPC"), TSCadastro);
    LblNegativado->setObjectName(QStringLiteral("LblNegativado"));
    LblNegativado->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    LblNegativado->hide();
    topo->addWidget(LblNegativado);
    topo->addStretch();
    v->addLayout(topo);

    PageControl2 = new QTabWidget(TSCadastro);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    const auto aba = [this](QWidget *&w, const char *nome, const QString &titulo) {
        w = new QWidget;
        w->setObjectName(QString::fromLatin1(nome));
        PageControl2->addTab(w, titulo);
    };
    aba(TSDadosPessoais, "TSDadosPessoais", QStringLiteral("Dados Pessoais"));
    aba(TSDadosProfissionais, "TSDadosProfissionais", QStringLiteral("Dados Profissionais"));
    aba(TSResponsaveis, "TSResponsaveis", QStringLiteral("Representantes"));
    aba(TSComplementares, "TSComplementares", QStringLiteral("Dados Complementares"));
    aba(TSConjuge, "TSConjuge", QStringLiteral("Corresponsável/Filiação"));
    aba(TSObservacoes, "TSObservacoes", QStringLiteral("Observações"));
    aba(TSSite, "TSSite", QStringLiteral("Site"));
    aba(TSImoveis, "TSImoveis", QStringLiteral("Imóveis do Cliente"));
    aba(TSEMail, "TSEMail", QStringLiteral("E-Mail Enviados"));
    aba(TSLocacoesRelacionadas, "TSLocacoesRelacionadas", QStringLiteral("Locações Relacionadas"));
    TbAnexos = new AbaAnexosCliente(m_dm.Servidor + u':' + m_dm.CaminhoArquivos,
                                    PastaTrabalhoUsuario(m_dm.cds_configuracoes.field(QStringLiteral("CF_NOMEIMOB")).asString(),
                                                         Instalacao::LoginUsuarioLogado(), QString()));
    PageControl2->addTab(TbAnexos, QStringLiteral("Anexos"));
    auto *corpo = new QHBoxLayout;
    corpo->addWidget(PageControl2, 1);
    PnRestrito = new QLabel(QStringLiteral("Informações restritas aguardando exibição"), TSCadastro);
    PnRestrito->setObjectName(QStringLiteral("PnRestrito"));
    PnRestrito->setAlignment(Qt::AlignCenter);
    PnRestrito->setFrameShape(QFrame::StyledPanel);
    PnRestrito->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: bold"));
    PnRestrito->hide();
    corpo->addWidget(PnRestrito, 1);
    v->addLayout(corpo, 1);

    montarDadosPessoais();
    montarDadosProfissionais();
    montarRepresentantes();
    montarComplementares();
    montarConjuge();
    auto *obs = new QPlainTextEdit(TSObservacoes);
    obs->setObjectName(QStringLiteral("MemoObs"));
    ds::FieldBinding::ligar(obs, DtSrc, QStringLiteral("CL_OBS"));
    (new QVBoxLayout(TSObservacoes))->addWidget(obs);
    montarSite();
    montarVinculos();
    montarBotoesLaterais();
    corpo->addWidget(BtnGrupos->parentWidget());
    ligarConsultas();

    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (PageControl1->currentWidget() == TSCadastro)
            executarSeguro([this] {
                TSCadastroShow();
                TSCadastroEnter();
            });
    });
    connect(PageControl2, &QTabWidget::currentChanged, this, [this] {
        executarSeguro([this] {
            QWidget *atual = PageControl2->currentWidget();
            if (atual == TSEMail)
                abrirEmails();
            else if (atual == TSImoveis || atual == TSLocacoesRelacionadas)
                abrirVinculos(atual);
            else if (atual == TSResponsaveis && !estaNovo() && !DtSrc->dataSet()->field(QStringLiteral("CL_CODIGO")).isNull())
                AbrirRepresentantes(m_dm);
            if (atual == TbAnexos)
                TbAnexos->TbAnexosShow();
            else
                TbAnexos->TbAnexosHide();
        });
    });
}

void TFrm_Cad_Clientes::montarDadosPessoais()
{
    QWidget *a = TSDadosPessoais;
    Grade g(a);
    const auto edit = [this, a](const char *nome, const char *campo) { return EditLigado(a, nome, DtSrc, campo); };
    EdtNome = edit("EdtNome", "CL_NOME");
    LblNome = g.par(QStringLiteral("Nome"), EdtNome, true);
    auto *papeis = new QHBoxLayout;
    const std::pair<const char *, const char *> roles[] = {{"CL_LOCATARIO", "Locatário"}, {"CL_FIADOR", "Fiador"},
                                                            {"CL_PROPIETARIO", "Proprietário"}, {"CL_INTERESSADO", "Interessado"},
                                                            {"CL_COMPRADOR", "Comprador"}};
    for (const auto &[campo, rotulo] : roles) {
        auto *c = new QCheckBox(QString::fromUtf8(rotulo), a);
        c->setObjectName(QStringLiteral("CB") + QString::fromLatin1(campo).mid(3));
        ds::FieldBinding::ligar(c, DtSrc, QString::fromLatin1(campo));
        papeis->addWidget(c);
    }
    papeis->addStretch();
    g.par(QStringLiteral("Tipo de Cliente"), papeis, true);
    auto *tipo = new QHBoxLayout;
    RGTipo = Radios(a, "RGTipo", tipo, {QStringLiteral("Física"), QStringLiteral("Juridica")});
    ds::FieldBinding::ligar(RGTipo, DtSrc, QStringLiteral("CL_TIPOPESSOA"), {QStringLiteral("F"), QStringLiteral("J")});
    g.par(QStringLiteral("Tipo Pessoa"), tipo);
    EdtDataCadastro = edit("EdtDataCadastro", "CL_DATACADASTRO");
    g.par(QStringLiteral("Data Cadastro"), EdtDataCadastro);
    auto *alteracao = edit("EdtDataAlteracao", "CL_DATAALTERACAO");
    alteracao->setReadOnly(true);
    g.par(QStringLiteral("Data Atualização"), alteracao);
    EdtResponsavel = edit("EdtResponsavel", "CL_RESPONSAVEL");
    LblResponsavel = g.par(QStringLiteral("Responsável"), EdtResponsavel);

    const Endereco res = MontarEndereco(g, a, DtSrc, {"RES", "Res", "PesquisaCEP", "BtnCadCidades", "Endereço"});
    EdtEnderecoRes = res.endereco;
    EdtEnderecoRes->setToolTip(QStringLiteral("Endereço utilizado para geração de boletos em contas a receber"));
    EdtCepRes = res.cep;
    PesquisaCEP = res.pesquisaCep;
    EdtCidadeRes = res.cidade.codigo;
    EdtCidadeResNome = res.cidade.nome;
    BtnCadCidades = res.cidade.botao;

    const auto fone = [&](const char *nome, const char *campo, const char *complemento, const QString &rotulo) {
        auto *h = new QHBoxLayout;
        h->addWidget(edit(nome, campo));
        h->addWidget(edit((QByteArray(nome) + "Compl").constData(), complemento), 1);
        g.par(rotulo, h);
    };
    fone("EdtFoneRes", "CL_FONERES", "CL_FONERESCOMPL", QStringLiteral("Telefone"));
    fone("EdtCelular", "CL_CELULAR", "CL_CELULARCOMPL", QStringLiteral("Celular"));
    DBEdit31 = edit("DBEdit31", "CL_EMAIL");
    g.par(QStringLiteral("e-Mail"), DBEdit31, true);
    EdtCPF = edit("EdtCPF", "CL_CPF");
    BtnConsultaCPF = Botao(a, "BtnConsultaCPF", QStringLiteral("?"));
    BtnConsultaCPF->setToolTip(QStringLiteral("Consulta CPF on-line"));
    auto *cpf = new QHBoxLayout;
    cpf->addWidget(EdtCPF, 1);
    cpf->addWidget(BtnConsultaCPF);
    g.par(QStringLiteral("CPF"), cpf);
    connect(BtnConsultaCPF, &QPushButton::clicked, this, [this] { executarSeguro([this] { BtnConsultaCPFClick(EdtCPF); }); });
    EdtCNPJ = edit("EdtCNPJ", "CL_CNPJ");
    LblCNPJ = g.par(QStringLiteral("CNPJ"), EdtCNPJ);
    g.par(QStringLiteral("Identidade (RG)"), edit("EdtRG", "CL_RG"));
    g.par(QStringLiteral("Órgão Emissor (RG)"), edit("EdtOrgao", "CL_ORGAOEMISSOR"));
    g.par(QStringLiteral("Data Emissão (RG)"), edit("EdtRGEmissao", "CL_RGEMISSAO"));
    EdtRIC = edit("EdtRIC", "CL_RIC");
    LblRIC = g.par(QStringLiteral("RIC"), EdtRIC);
    g.par(QStringLiteral("Nacionalidade"), edit("EdtNacionalidade", "CL_NACIONALIDADE"));
    EdtDataNasc = edit("EdtDataNasc", "CL_NASCIMENTO");
    EdtDataNasc->installEventFilter(this);
    g.par(QStringLiteral("Nascimento"), EdtDataNasc);
    auto *civil = new QHBoxLayout;
    auto *rgCivil = Radios(a, "RGEstadoCivil", civil,
                           {QStringLiteral("Solteiro"), QStringLiteral("Casado"), QStringLiteral("Divorciado"), QStringLiteral("Viúvo"),
                            QStringLiteral("Separado"), QStringLiteral("União Est.")});
    ds::FieldBinding::ligar(rgCivil, DtSrc, QStringLiteral("CL_ESTADOCIVIL"),
                            {QStringLiteral("S"), QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("V"), QStringLiteral("P"),
                             QStringLiteral("U")});
    g.par(QStringLiteral("Estado Civil"), civil, true);
    auto *sexo = new QHBoxLayout;
    auto *rgSexo = Radios(a, "RGSexo", sexo, {QStringLiteral("Masculino"), QStringLiteral("Feminino"), QStringLiteral("Outro")});
    ds::FieldBinding::ligar(rgSexo, DtSrc, QStringLiteral("CL_SEXO"), {QStringLiteral("M"), QStringLiteral("F"), QStringLiteral("O")});
    g.par(QStringLiteral("Sexo"), sexo);
    auto *spc = new QHBoxLayout;
    RGSPC = Radios(a, "RGSPC", spc, {QStringLiteral("Normal"), QStringLiteral("Negativado")});
    ds::FieldBinding::ligar(RGSPC, DtSrc, QStringLiteral("CL_NEGATIVADOSPC"), {QStringLiteral("N"), S});
    g.par(QStringLiteral("SPC"), spc);
    EdtDataSPC = edit("EdtDataSPC", "CL_NEGATIVADOSPCDATA");
    LblSPC = g.par(QStringLiteral("Data Negativação SPC"), EdtDataSPC);

    PnInteressado = new QWidget(a);
    PnInteressado->setObjectName(QStringLiteral("PnInteressado"));
    PnInteressado->setAutoFillBackground(true);
    auto *interessado = new QHBoxLayout(PnInteressado);
    CBInteressado = new QCheckBox(QStringLiteral("Vincular com Interessado já Cadastrado"), PnInteressado);
    CBInteressado->setObjectName(QStringLiteral("CBInteressado"));
    ds::FieldBinding::ligar(CBInteressado, DtSrc, QStringLiteral("CL_INTERESSADOCADASTRADO"));
    EdtInteressado = new QLineEdit(PnInteressado);
    EdtInteressado->setObjectName(QStringLiteral("EdtInteressado"));
    ds::FieldBinding::ligar(EdtInteressado, DtSrc, QStringLiteral("CL_INTERESSADOCODIGO"));
    BtnInteressado = Botao(PnInteressado, "BtnInteressado", QStringLiteral("..."));
    interessado->addWidget(CBInteressado);
    interessado->addWidget(EdtInteressado);
    interessado->addWidget(BtnInteressado);
    interessado->addStretch();
    g.linha(PnInteressado);

    GBFones = new QGroupBox(QStringLiteral("Outros Telefones"), a);
    GBFones->setObjectName(QStringLiteral("GBFones"));
    auto *fones = new QHBoxLayout(GBFones);
    GridFones = new ds::DbGrid(GBFones);
    GridFones->setObjectName(QStringLiteral("GridFones"));
    GridFones->setDataSource(m_fontesFones);
    GridFones->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridFones->setMaximumHeight(110);
    PnFone = new QGroupBox(QStringLiteral("Fone do cliente"), GBFones);
    PnFone->setObjectName(QStringLiteral("PnFone"));
    auto *pnFone = new QGridLayout(PnFone);
    EdtFoneNome = new QLineEdit(PnFone);
    EdtFoneNome->setObjectName(QStringLiteral("EdtFoneNome"));
    ds::FieldBinding::ligar(EdtFoneNome, m_fontesFones, QStringLiteral("CT_NOME"));
    EdtFoneNumero = new QLineEdit(PnFone);
    EdtFoneNumero->setObjectName(QStringLiteral("EdtFoneNumero"));
    ds::FieldBinding::ligar(EdtFoneNumero, m_fontesFones, QStringLiteral("CT_FONE"));
    auto *tipoFone = new QHBoxLayout;
    RGFoneTipo = Radios(PnFone, "RGFoneTipo", tipoFone, {QStringLiteral("Celular"), QStringLiteral("Fixo")});
    ds::FieldBinding::ligar(RGFoneTipo, m_fontesFones, QStringLiteral("CT_CELULARFIXO"), {QStringLiteral("C"), QStringLiteral("F")});
    pnFone->addWidget(new QLabel(QStringLiteral("Descrição"), PnFone), 0, 0);
    pnFone->addWidget(EdtFoneNome, 0, 1);
    pnFone->addWidget(new QLabel(QStringLiteral("Fone"), PnFone), 1, 0);
    pnFone->addWidget(EdtFoneNumero, 1, 1);
    pnFone->addLayout(tipoFone, 2, 1);
    PnFone->hide();
    auto *botoes = new QVBoxLayout;
    btnAdicionar = Botao(GBFones, "btnAdicionar", QStringLiteral("Adicionar"));
    btnEditar = Botao(GBFones, "btnEditar", QStringLiteral("Editar"));
    btnExc = Botao(GBFones, "btnExc", QStringLiteral("Excluir"));
    for (QPushButton *b : {btnAdicionar, btnEditar, btnExc})
        botoes->addWidget(b);
    botoes->addStretch();
    fones->addWidget(GridFones, 1);
    fones->addWidget(PnFone, 1);
    fones->addLayout(botoes);
    g.linha(GBFones);

    connect(btnAdicionar, &QPushButton::clicked, this, [this] { executarSeguro([this] { btnAdicionarClick(); }); });
    connect(btnEditar, &QPushButton::clicked, this, [this] { executarSeguro([this] { btnEditarClick(); }); });
    connect(btnExc, &QPushButton::clicked, this, [this] { executarSeguro([this] { btnExcClick(); }); });
    connect(m_fontesFones, &ds::DataSource::stateChanged, this, [this] {
        ds::DataSet *f = m_fontesFones->dataSet();
        btnExc->setEnabled(f->state() == DataSetState::Browse && !f->isEmpty());
    });
    connect(m_fontesFones, &ds::DataSource::dataSetChanged, this, [this] {
        ds::DataSet *f = m_fontesFones->dataSet();
        btnExc->setEnabled(f->isActive() && f->state() == DataSetState::Browse && !f->isEmpty());
    });
    btnExc->setEnabled(false);

    connect(RGTipo, &QButtonGroup::idClicked, this, [this] { RGTipoChange(); });
    connect(RGSPC, &QButtonGroup::idClicked, this, [this] { RGTipoChange(); });
    connect(CBInteressado, &QCheckBox::toggled, this, [this] { CBInteressadoClick(); });
    for (QLineEdit *email : {DBEdit31})
        email->installEventFilter(this);
}

void TFrm_Cad_Clientes::montarDadosProfissionais()
{
    QWidget *a = TSDadosProfissionais;
    Grade g(a);
    const auto edit = [this, a](const char *nome, const char *campo) { return EditLigado(a, nome, DtSrc, campo); };
    const Endereco com = MontarEndereco(g, a, DtSrc, {"COM", "Com", "PesquisaCEP2", "BtnCadCidades2", "Endereço Comercial"});
    EdtEnderecoCom = com.endereco;
    EdtCepCom = com.cep;
    PesquisaCEP2 = com.pesquisaCep;
    EdtCidadeCom = com.cidade.codigo;
    EdtCidadeComNome = com.cidade.nome;
    BtnCadCidades2 = com.cidade.botao;
    auto *fone = new QHBoxLayout;
    fone->addWidget(edit("EdtFoneCom", "CL_FONECOM"));
    fone->addWidget(edit("EdtFoneComCompl", "CL_FONECOMCOMPL"), 1);
    g.par(QStringLiteral("Telefone"), fone);
    g.par(QStringLiteral("Fax"), edit("EdtFax", "CL_FAX"));
    g.par(QStringLiteral("Profissão"), edit("EdtProfissao", "CL_PROFISSAO"));
    LblCargo = g.par(QStringLiteral("Local Trabalho"), edit("EdtCargo", "CL_CARGO"));
    g.par(QStringLiteral("Renda"), edit("EdtRenda", "CL_RENDA"));
}

void TFrm_Cad_Clientes::montarRepresentantes()
{
    auto *v = new QVBoxLayout(TSResponsaveis);
    LblAvisoRepresentantes = new QLabel(QStringLiteral("Antes de cadastrar os representantes do cliente, grave o cadastro"), TSResponsaveis);
    LblAvisoRepresentantes->setObjectName(QStringLiteral("LblAvisoRepresentantes"));
    GridRepresentantes = new ds::DbGrid(TSResponsaveis);
    GridRepresentantes->setObjectName(QStringLiteral("GridRepresentantes"));
    GridRepresentantes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridRepresentantes->setDataSource(m_fonteRepresentantes);
    BtnIncluiRepresentante = Botao(TSResponsaveis, "BtnIncluiRepresentante", QStringLiteral("&Cadastro"));
    auto *topo = new QHBoxLayout;
    topo->addWidget(LblAvisoRepresentantes, 1);
    topo->addWidget(BtnIncluiRepresentante);
    v->addLayout(topo);
    v->addWidget(GridRepresentantes, 1);
    connect(BtnIncluiRepresentante, &QPushButton::clicked, this, [this] { executarSeguro([this] { BtnIncluiRepresentanteClick(); }); });
    connect(GridRepresentantes, &ds::DbGrid::cellDoubleClicked, BtnIncluiRepresentante, &QPushButton::click);
}

void TFrm_Cad_Clientes::montarComplementares()
{
    QWidget *a = TSComplementares;
    Grade g(a);
    const LinhaCodigo corretor = CriarLinhaCodigo(a, DtSrc, "CL_CORRETOR", "EdtCorretor", "EdtCorretorNome", "BtnCadCorretor");
    EdtCorretor = corretor.codigo;
    EdtCorretorNome = corretor.nome;
    BtnCadCorretor = corretor.botao;
    g.par(QStringLiteral("Corretor"), corretor.linha, true);

    auto *envio = new QHBoxLayout;
    RGEnvio = Radios(a, "RGEnvio", envio,
                     {QStringLiteral("Endereço &Residencial"), QStringLiteral("Endreço &Comercial"), QStringLiteral("&Outro Endereço")});
    ds::FieldBinding::ligar(RGEnvio, DtSrc, QStringLiteral("CL_ENVIOCORR"), {QStringLiteral("R"), QStringLiteral("C"), QStringLiteral("O")});
    // Shown: "Outro Endereço" cannot be saved without the address it asks for.
    BtnEnderecoCorrespondencia = Botao(a, "BtnEnderecoCorrespondencia", QStringLiteral("Endereço para Correspondência..."));
    envio->insertWidget(envio->count() - 1, BtnEnderecoCorrespondencia);
    g.par(QStringLiteral("Envio de Correspondência/Boletos"), envio, true);

    CBTaxa = new QCheckBox(QStringLiteral("Utilizar taxas das Configurações"), a);
    CBTaxa->setObjectName(QStringLiteral("CBTaxa"));
    ds::FieldBinding::ligar(CBTaxa, DtSrc, QStringLiteral("CL_TAXASCONFIGURACOES"));
    BtnTaxa = Botao(a, "BtnTaxa", QStringLiteral("Ver Taxas"));
    auto *taxa = new QHBoxLayout;
    taxa->addWidget(CBTaxa);
    taxa->addWidget(BtnTaxa);
    taxa->addStretch();
    g.linha(new QWidget(a));
    g.par(QString(), taxa, true);
    const std::pair<const char *, const char *> taxas[] = {{"CL_TAXACONTRATO", "Taxa de Contrato (%)"},
                                                            {"CL_COMISSAOLOCACAO", "Comissão Locação (%)"},
                                                            {"CL_COMISSAOVENDA", "Comissão Venda (%)"},
                                                            {"CL_TAXA13", "Taxa de 13º Salário (%)"}};
    for (const auto &[campo, rotulo] : taxas) {
        QLineEdit *e = EditDoCampo(a, DtSrc, campo);
        EdtTaxas.append(e);
        g.par(QString::fromUtf8(rotulo), e);
    }
    CBGarantia = new QCheckBox(QStringLiteral("Locação Com Garantia"), a);
    CBGarantia->setObjectName(QStringLiteral("CBGarantia"));
    ds::FieldBinding::ligar(CBGarantia, DtSrc, QStringLiteral("CL_ALUGUELGARANTIA"));
    g.par(QString(), CBGarantia);
    const std::pair<const char *, const char *> textos[] = {{"CL_REFCOMERCIAL", "Referência Comercial"},
                                                             {"CL_REFBANCARIA", "Referência Bancária"},
                                                             {"CL_SPCOBS", "SPC Cliente Obs."},
                                                             {"CL_SPCOBSCONJ", "SPC Cônjuge Obs."}};
    for (const auto &[campo, rotulo] : textos) {
        QLineEdit *e = EditDoCampo(a, DtSrc, campo);
        g.par(QString::fromUtf8(rotulo), e, true);
    }
    connect(CBTaxa, &QCheckBox::clicked, this, [this](bool marcado) { executarSeguro([this, marcado] { CBTaxaClick(marcado); }); });
    connect(BtnEnderecoCorrespondencia, &QPushButton::clicked, this,
            [this] { executarSeguro([this] { BtnEnderecoCorrespondenciaClick(); }); });
    // The fee view belongs to the rental registry's subsystem: off until its window is registered.
    BtnTaxa->setEnabled(false);
}

void TFrm_Cad_Clientes::montarConjuge()
{
    QWidget *a = TSConjuge;
    Grade g(a);
    const std::tuple<const char *, const char *, bool> campos[] = {
        {"CL_CONJUGE", "Corresponsável/Cônjuge", true}, {"CL_CPFCONJ", "CPF", false},         {"CL_RGCONJ", "RG", false},
        {"CL_ORGAOCONJ", "Órgão Emissor", false},      {"CL_RGEMISSAOCONJ", "Data Emissão", false},
        {"CL_NASCCONJ", "Nascimento", false},          {"CL_NACIONALIDADECONJ", "Nacionalidade", false},
        {"CL_NATURALIDADECONJ", "Naturalidade", false}, {"CL_PROFISSAOCONJ", "Profissão", false},
        {"CL_RENDACONJ", "Renda", false},              {"CL_EMPRESACONJ", "Empresa", true},
        {"CL_FONEEMPRESACONJ", "Fone Empresa", false}, {"CL_CONJUGE_EMAIL", "e-Mail", false},
        {"CL_PAICONJ", "Pai", false},                  {"CL_MAECONJ", "Mãe", false},
        {"CL_PAI", "Pai do Cliente", false},           {"CL_MAE", "Mãe do Cliente", false},
        {"CL_PAISENDERECO", "Endereço dos Pais", true}, {"CL_QUANTFILHOS", "Quantidade de Filhos", false},
    };
    for (const auto &[campo, rotulo, inteira] : campos) {
        QLineEdit *e = EditDoCampo(a, DtSrc, campo);
        if (QLatin1String(campo) == QLatin1String("CL_CPFCONJ")) {
            BtnConsultaCPFConj = Botao(a, "BtnConsultaCPFConj", QStringLiteral("?"));
            BtnConsultaCPFConj->setToolTip(QStringLiteral("Consulta CPF on-line"));
            auto *cpf = new QHBoxLayout;
            cpf->addWidget(e, 1);
            cpf->addWidget(BtnConsultaCPFConj);
            g.par(QString::fromUtf8(rotulo), cpf, inteira);
            connect(BtnConsultaCPFConj, &QPushButton::clicked, this, [this, e] { executarSeguro([this, e] { BtnConsultaCPFClick(e); }); });
            continue;
        }
        g.par(QString::fromUtf8(rotulo), e, inteira);
        if (QLatin1String(campo) == QLatin1String("CL_CONJUGE_EMAIL"))
            DBEdit49 = e;
    }
    DBEdit49->setObjectName(QStringLiteral("DBEdit49"));
    DBEdit49->installEventFilter(this);
}

void TFrm_Cad_Clientes::montarSite()
{
    QWidget *a = TSSite;
    Grade g(a);
    EdtUsuarioSite = new QLineEdit(a);
    EdtUsuarioSite->setObjectName(QStringLiteral("EdtUsuarioSite"));
    ds::FieldBinding::ligar(EdtUsuarioSite, DtSrc, QStringLiteral("CL_USUARIOSITE"));
    BtnGerarUsuario = Botao(a, "BtnGerarUsuario", QStringLiteral("Gerar automaticamente"));
    auto *u = new QHBoxLayout;
    u->addWidget(EdtUsuarioSite);
    u->addWidget(BtnGerarUsuario);
    g.par(QStringLiteral("Usuário"), u, true);
    // Owner receipts print it, so it is kept readable; the screen masks it.
    EdtSenhaSite = new QLineEdit(a);
    EdtSenhaSite->setObjectName(QStringLiteral("EdtSenhaSite"));
    EdtSenhaSite->setEchoMode(QLineEdit::Password);
    ds::FieldBinding::ligar(EdtSenhaSite, DtSrc, QStringLiteral("CL_SENHASITE"));
    BtnGerarSenha = Botao(a, "BtnGerarSenha", QStringLiteral("Gerar automaticamente"));
    auto *s = new QHBoxLayout;
    s->addWidget(EdtSenhaSite);
    s->addWidget(BtnGerarSenha);
    g.par(QStringLiteral("Senha"), s, true);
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
            return d.field(QStringLiteral("CL_NOME")).asString().left(3) + d.field(QStringLiteral("CL_CODIGO")).asString();
        });
    });
    connect(BtnGerarSenha, &QPushButton::clicked, this, [gerar] { gerar("CL_SENHASITE", [] { return GeraTextoAleatorio(6, true, true, true); }); });
}

void TFrm_Cad_Clientes::montarVinculos()
{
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
        const QColor cor = VinculosCliente::CorDaLinha(d, DtSrc->dataSet()->field(QStringLiteral("CL_CODIGO")).asInteger());
        if (cor.isValid())
            estilo.texto = cor;
    };
    auto *legenda = new QHBoxLayout;
    legenda->addWidget(new QLabel(QStringLiteral("Legenda:"), TSLocacoesRelacionadas));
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
    connect(m_fonteEmails, &ds::DataSource::dataSetChanged, this,
            [this] { btnEmailOpcoes->setEnabled(m_fonteEmails->dataSet()->isActive() && !m_fonteEmails->dataSet()->isEmpty()); });
    btnEmailOpcoes->setEnabled(false);

    for (ds::DbGrid *g : {GridImoveis, DBGrid6, DBGrid3})
        connect(g, &ds::DbGrid::cellDoubleClicked, this, [this] { PageControl1->setCurrentWidget(TSCadastro); });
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

    BtnMarcados = Botao(BtnExcluir->parentWidget(), "BtnMarcados", QStringLiteral("a"));
    BtnMarcados->setToolTip(QStringLiteral("Abre a tela de seleção de registros"));
    BtnFiltrarEspecial = Botao(BtnExcluir->parentWidget(), "BtnFiltrarEspecial", QStringLiteral("Fi&ltrar"));
    for (QPushButton *b : {BtnFiltrarEspecial, BtnMarcados}) {
        b->setFocusPolicy(Qt::NoFocus);
        if (auto *barra = qobject_cast<QHBoxLayout *>(BtnExcluir->parentWidget()->layout()))
            barra->insertWidget(0, b);
    }
    connect(BtnMarcados, &QPushButton::clicked, this, [this] { executarSeguro([this] { BtnMarcadosClick(); }); });
    connect(BtnFiltrarEspecial, &QPushButton::clicked, this, [this] { executarSeguro([this] { BtnFiltrarEspecialClick(); }); });
}

// "a": the selection dialog and what it asks for.
void TFrm_Cad_Clientes::BtnMarcadosClick()
{
    if (!m_dm.cds_clientes.isActive())
        BtnExecutaPesquisaClick();
    switch (TFrm_Selecao::Executar(this, QStringLiteral("CLIENTES"))) {
    case TFrm_Selecao::Pedido::AdicionarTodos:
        m_selecao->AdicionarTodos();
        break;
    case TFrm_Selecao::Pedido::Aplicar: {
        const MarcacaoSelecao::Aplicacao a = m_selecao->Aplicar(QStringLiteral("CL.CL_CODIGO"));
        controle().AplicarFiltroGenerico(a.condicao, a.descricao);
        EdtPesquisa->setFocus();
        EdtPesquisa->selectAll();
        StsBr1->setText(controle().TotalRegistros());
        break;
    }
    case TFrm_Selecao::Pedido::Nenhum:
        // An emptied selection leaves no row marked.
        if (m_selecao->Vazia() && m_dm.cds_clientes.isActive())
            m_dm.cds_clientes.refresh();
        break;
    }
    AtualizarBotoes();
}

// "Fi&ltrar": the special filter's condition on the base query.
void TFrm_Cad_Clientes::BtnFiltrarEspecialClick()
{
    TFrm_FiltroClientesEspecial filtro(this);
    filtro.exec();
    if (!filtro.GetCancelado() && filtro.result() == QDialog::Accepted)
        controle().AplicarFiltroGenerico(filtro.GetFiltroSQL(), filtro.GetDescricaoFiltro());
    StsBr1->setText(controle().TotalRegistros());
    AtualizarBotoes();
}

// ---- rights and modes ----

void TFrm_Cad_Clientes::FormCreate()
{
    TFrm_Cad_Pai::FormCreate();
    PageControl2->setCurrentIndex(0);
    aplicarDireitos();
    if (m_outrosRamos)
        aplicarOutrosRamos();
    if (Direito("US_USUARIOECORRETOR") == S) {
        btnFuncoes->hide();
        for (const char *c : {"CL_FONERES", "CL_CELULAR", "CL_FONECOM", "CL_ENDERECORES"})
            if (ds::Field *f = m_dm.cds_clientes.findField(QString::fromLatin1(c)))
                f->setVisible(false);
    }
    // The user reports generator belongs to another subsystem: off until its window is registered.
    BtnRelatorio->show();
    BtnRelatorio->setEnabled(RegistroJanelas::Principal().TemJanela(QStringLiteral("TFrm_GeradorRelatorios")));
    BtnSituacaoCliente->setEnabled(false);
    BtnDocumentos->setEnabled(false);
    BtnRelacao->setEnabled(RegistroJanelas::Principal().TemJanela(QStringLiteral("TFrm_FiltroClientes")));
    // The selection file beside the executable, and the list's mark column over it.
    m_selecao = std::make_unique<MarcacaoSelecao>(TipoSelecao::Clientes, m_dm.cds_clientes, QStringLiteral("CL_CODIGO"),
                                                  QStringLiteral("CL_NOME"));
    m_selecao->Vincular();
    DBGridLista->setMarkField(MarcacaoSelecao::CampoMarca());
    // The base form hides a mark field it finds; here it is the selection's.
    if (ds::Field *marca = m_dm.cds_clientes.findField(MarcacaoSelecao::CampoMarca())) {
        marca->setVisible(true);
        DBGridLista->modelo()->recarregar();
    }
    connect(DBGridLista, &ds::DbGrid::cellClicked, this, [this](ds::Field *campo) {
        if (campo->name() == MarcacaoSelecao::CampoMarca())
            executarSeguro([this] { m_selecao->MarcaAlterada(); });
    });
}

void TFrm_Cad_Clientes::aplicarDireitos()
{
    if (Direito("US_CADCLIENTES") == QLatin1String("C")) {
        SomenteLeitura();
        for (QPushButton *b : {BtnCadCidades, BtnCadCidades2, BtnEnderecoCorrespondencia, BtnCadCorretor})
            b->hide();
    }
    if (Direito("US_DOCUMENTOS") == QLatin1String("N"))
        BtnDocumentos->hide();
    const std::pair<const char *, QWidget *> abas[] = {
        {"US_CADCLIDADOSPESSOAIS", TSDadosPessoais},   {"US_CADCLIDADOSPROFISSIONAIS", TSDadosProfissionais},
        {"US_CADCLIREPRESENTANTES", TSResponsaveis},   {"US_CADCLIDADOSCOMPLEMENTARES", TSComplementares},
        {"US_CADCLICONJUGE", TSConjuge},               {"US_CADCLIOBSERVACOES", TSObservacoes},
        {"US_CADCLIIMOVEIS", TSImoveis},               {"US_CADCLIEMAIL", TSEMail},
    };
    for (const auto &[direito, aba] : abas) {
        const QString valor = Direito(direito);
        const int i = PageControl2->indexOf(aba);
        if (valor == QLatin1String("N"))
            PageControl2->setTabVisible(i, false);
        else if (valor == QLatin1String("C"))
            aba->setEnabled(false);
        aba->setProperty("direito", valor);
    }
}

void TFrm_Cad_Clientes::aplicarOutrosRamos()
{
    for (const char *c : {"CL_LOCATARIO", "CL_FIADOR", "CL_INTERESSADO", "CL_PROPIETARIO", "CL_COMPRADOR", "CL_CARGO", "CL_LOCALTRAB",
                          "CL_PROFISSAO", "CL_ENDERECOCOM", "CL_BAIRROCOM", "CL_CIDADECOM", "CL_CEPCOM", "CL_FAX", "CL_CONJUGE",
                          "CL_PROFISSAOCONJ", "CL_NATURALIDADECONJ", "CL_NACIONALIDADECONJ", "CL_PAI", "CL_MAE", "CL_BANCO",
                          "CL_AGENCIA", "CL_CONTA", "CL_CHEQUENOME", "CL_TAXAADM", "CL_TITULARCONTA", "CL_TAXACONTRATO",
                          "CL_COMISSAOVENDA", "CL_CORRETOR", "CL_CPFCONJ", "CL_RGCONJ"})
        if (ds::Field *f = m_dm.cds_clientes.findField(QString::fromLatin1(c)))
            f->setVisible(false);
    for (const char *c : {"CBFIADOR", "CBPROPIETARIO", "CBCOMPRADOR"})
        if (auto *cb = findChild<QCheckBox *>(QString::fromLatin1(c)))
            cb->hide();
    LblRIC->hide();
    EdtRIC->hide();
    for (QWidget *aba : {TSResponsaveis, TSConjuge, TSComplementares, TSSite, TSImoveis, TSLocacoesRelacionadas})
        PageControl2->setTabVisible(PageControl2->indexOf(aba), false);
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
    const auto nome = [&d, aberto](const char *c) { return aberto ? d.field(QString::fromLatin1(c)).asString() : QString(); };
    if (!EdtCidadeResNome->hasFocus())
        EdtCidadeResNome->setText(nome("CI_NOME"));
    if (!EdtCidadeComNome->hasFocus())
        EdtCidadeComNome->setText(nome("CI_NOME_1"));
    if (!EdtCorretorNome->hasFocus())
        EdtCorretorNome->setText(nome("CO_NOME"));
    LblNegativado->setVisible(nome("CL_NEGATIVADOSPC") == S);
    if (!estaNovo() && aberto && !d.isEmpty() && d.field(QStringLiteral("CL_CODIGO")).asInteger() != TbAnexos->cliente()) {
        TbAnexos->DefinirCliente(d.field(QStringLiteral("CL_CODIGO")).asInteger(), nome("CL_NOME"));
        if (PageControl2->currentWidget() == TbAnexos)
            TbAnexos->TbAnexosShow();
    }
    const bool juridica = nome("CL_TIPOPESSOA") == QLatin1String("J");
    if (juridica != EdtCNPJ->isVisible() || !aberto)
        RGTipoChange();
    const bool negativado = nome("CL_NEGATIVADOSPC") == S;
    LblSPC->setVisible(negativado);
    EdtDataSPC->setVisible(negativado);
    const bool taxas = nome("CL_TAXASCONFIGURACOES") == S;
    for (QLineEdit *e : EdtTaxas)
        e->setEnabled(!taxas);
    CBGarantia->setEnabled(!taxas);
    BtnTaxa->setVisible(taxas);
    const bool vinculado = nome("CL_INTERESSADOCADASTRADO") == S;
    EdtInteressado->setEnabled(vinculado);
    BtnInteressado->setEnabled(vinculado);
    CBInteressadoClick();
    PesquisaCEP2->setEnabled(ConsultaCEP::Registrada() && EdtCepCom->text().remove(u'-').trimmed().size() > 7);
    PageControl2->tabBar()->setTabTextColor(PageControl2->indexOf(TSObservacoes),
                                             !estaNovo() && !nome("CL_OBS").isEmpty() ? Qt::red : palette().color(QPalette::WindowText));
}

void TFrm_Cad_Clientes::DtSrcStateChange()
{
    ds::DataSet &d = *DtSrc->dataSet();
    const bool novo = estaNovo();
    const bool linhas = d.isActive() && !d.isEmpty();
    for (QWidget *aba : {TSImoveis, TSLocacoesRelacionadas, TSEMail}) {
        const bool oculto = (m_outrosRamos && aba != TSEMail) || aba->property("direito").toString() == QLatin1String("N");
        PageControl2->setTabVisible(PageControl2->indexOf(aba), !oculto && !novo && linhas);
    }
    PageControl2->setTabVisible(PageControl2->indexOf(TbAnexos), !novo && linhas);
    GridRepresentantes->setVisible(!novo);
    BtnIncluiRepresentante->setVisible(!novo);
    LblAvisoRepresentantes->setStyleSheet(novo ? QStringLiteral("color: red; font-weight: bold; font-size: 12pt")
                                               : QStringLiteral("color: black; font-size: 8pt"));
    const bool navegando = d.isActive() && d.state() == DataSetState::Browse;
    BtnGrupos->setEnabled(navegando && linhas);
    btnFiltrar->setEnabled(!d.isActive() || navegando);
    BtnFiltrarEspecial->setEnabled(!d.isActive() || navegando);
    BtnMarcados->setEnabled(!d.isActive() || navegando);
    EdtDataCadastro->setReadOnly(!novo);
    DtSrcDataChange();
}

void TFrm_Cad_Clientes::RGTipoChange()
{
    const ds::DataSet &d = *DtSrc->dataSet();
    const bool juridica = d.isActive() && d.field(QStringLiteral("CL_TIPOPESSOA")).asString() == QLatin1String("J");
    for (QWidget *w : {static_cast<QWidget *>(EdtResponsavel), static_cast<QWidget *>(LblResponsavel), static_cast<QWidget *>(EdtCNPJ),
                       static_cast<QWidget *>(LblCNPJ)})
        w->setVisible(juridica);
    LblCargo->setText(juridica ? QStringLiteral("Cargo") : QStringLiteral("Local Trabalho"));
    PageControl2->setTabText(0, juridica ? QStringLiteral("Dados Empresariais") : QStringLiteral("Dados Pessoais"));
    PageControl2->setTabText(1, juridica ? QStringLiteral("Dados Comerciais") : QStringLiteral("Dados Profissionais"));
    LblNome->setText(juridica ? QStringLiteral("Razão Social") : QStringLiteral("Nome"));
    if (!m_outrosRamos && TSResponsaveis->property("direito").toString() != QLatin1String("N")) {
        PageControl2->setTabVisible(PageControl2->indexOf(TSResponsaveis), juridica);
        // The bar lays its tabs out again (scroll buttons included).
        PageControl2->tabBar()->adjustSize();
    }
    const bool negativado = d.isActive() && d.field(QStringLiteral("CL_NEGATIVADOSPC")).asString() == S;
    LblSPC->setVisible(negativado);
    EdtDataSPC->setVisible(negativado);
}

void TFrm_Cad_Clientes::CBTaxaClick(bool marcando)
{
    ds::DataSet &d = *DtSrc->dataSet();
    if (marcando && d.isActive() && d.state() != DataSetState::Browse)
        for (const char *c : {"CL_TAXACONTRATO", "CL_COMISSAOLOCACAO", "CL_COMISSAOVENDA", "CL_TAXA13"})
            d.field(QString::fromLatin1(c)).setValue(0);
    DtSrcDataChange();
}

void TFrm_Cad_Clientes::CBInteressadoClick()
{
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
    if (!d.isActive() || d.isEmpty()
        || !AcessoClientes::Exigido(m_dm.cds_configuracoes.field(QStringLiteral("CF_SOLICITAMOTIVOACESSOCLIENTES")).asString(),
                                    Direito("US_USUARIOECORRETOR"), estaNovo() || m_incluindo)) {
        exibirDados(true);
        return;
    }
    exibirDados(false);
    const QString motivo = AcessoClientes::PedirJustificativa();
    if (motivo.isNull())
        return;
    AcessoClientes::Registrar(m_dm.SQLConnect(), Direito("US_CODIGO").toInt(), Direito("US_USUARIO"), motivo,
                              d.field(QStringLiteral("CL_CODIGO")).asInteger(), Relogio::Agora());
    exibirDados(true);
}

void TFrm_Cad_Clientes::exibirDados(bool exibir)
{
    PageControl2->setVisible(exibir);
    BtnGrupos->parentWidget()->setVisible(exibir);
    PnRestrito->setVisible(!exibir);
}

void TFrm_Cad_Clientes::TSCadastroEnter()
{
    const bool obrigatorio = m_dm.cds_configuracoes.field(QStringLiteral("CF_OBRIGNASCIMENTO")).asString() == S;
    EdtDataNasc->setStyleSheet(obrigatorio ? QStringLiteral("background: %1").arg(CorObrigatorio.name()) : QString());
    abrirFones();
}

// ---- new, save, archive, clone, search ----

void TFrm_Cad_Clientes::btnIncluirClick()
{
    pnBuscandoRegistros->show();
    pnBuscandoRegistros->repaint();
    const auto fim = qScopeGuard([this] { pnBuscandoRegistros->hide(); });
    {
        // The record tab shows before the row is begun: no access to justify.
        m_incluindo = true;
        const auto incluido = qScopeGuard([this] { m_incluindo = false; });
        TFrm_Cad_Pai::btnIncluirClick();
    }
    if (controle().emBranco() && !controle().somenteLeitura()) {
        SqlQuery q(m_dm.SQLConnect());
        q.setSql(QStringLiteral("select max(CL_CODIGO) FROM CLIENTES"));
        q.open();
        const qint64 nova = q.value(0).toLongLong() + 1;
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
    const bool eraNovo = estaNovo();
    TFrm_Cad_Pai::btnCancelarClick();
    if (eraNovo && !estaNovo() && PageControl1->currentWidget() == TSCadastro)
        TSCadastroShow();
}

void TFrm_Cad_Clientes::btnGravarClick()
{
    auto *rotulo = pnBuscandoRegistros->findChild<QLabel *>();
    const QString anterior = rotulo->text();
    rotulo->setText(QStringLiteral("GRAVANDO CLIENTE..."));
    pnBuscandoRegistros->show();
    pnBuscandoRegistros->repaint();
    const auto fim = qScopeGuard([this, rotulo, anterior] {
        rotulo->setText(anterior);
        pnBuscandoRegistros->hide();
    });
    if (!m_clientes.NascimentoInformado()) {
        PageControl2->setCurrentWidget(TSDadosPessoais);
        EdtDataNasc->setFocus();
        return;
    }
    m_clientes.Gravar([this] { TFrm_Cad_Pai::btnGravarClick(); });
}

void TFrm_Cad_Clientes::btnExcluirClick()
{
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
    if (encontrados < 0)
        return;
    EdtPesquisa->setFocus();
    EdtPesquisa->selectAll();
    StsBr1->setText(controle().TotalRegistros());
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
    pnAgenciaBottom->show();
    cbBottomGerente->hide();
    cbAgenciaNome->hide();
    for (QLabel *l : pnAgenciaBottom->findChildren<QLabel *>())
        if (l->text().trimmed() == QLatin1String("Agência"))
            l->hide();
    // The attachment list starts empty; the tab reads it when shown.
    TbAnexos->TbAnexosHide();
    DtSrcStateChange();
}

// ---- look-ups ----

void TFrm_Cad_Clientes::ligarConsultas()
{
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
    };
    for (const Consulta &c : consultas) {
        const auto abrir = [this, c] {
            if (!DMSearch)
                return;
            AbrirConsultaCodigo(*this, *DtSrc,
                                {c.titulo, c.lista(), c.nome, [c](const ds::DataSet &escolhido, ds::DataSet &registro) {
                                     registro.field(QString::fromLatin1(c.destinoCodigo))
                                         .setValue(escolhido.field(QString::fromLatin1(c.codigo)).value());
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
    if (!DMSearch)
        return;
    AbrirConsultaCodigo(*this, *DtSrc,
                        {QStringLiteral("INTERESSADOS - Consulta"), DMSearch->cds_interessados, EdtNome,
                         [](const ds::DataSet &in, ds::DataSet &cl) {
                             const std::pair<const char *, const char *> copias[] = {
                                 {"IN_CODIGO", "CL_INTERESSADOCODIGO"}, {"IN_NOME", "CL_NOME"},        {"IN_CPF", "CL_CPF"},
                                 {"IN_ENDERECO", "CL_ENDERECORES"},      {"IN_NASCIMENTO", "CL_NASCIMENTO"}, {"IN_RG", "CL_RG"},
                                 {"IN_EMAIL", "CL_EMAIL"},              {"IN_FONE", "CL_FONERES"},    {"IN_CELULAR", "CL_CELULAR"}};
                             for (const auto &[de, para] : copias)
                                 cl.field(QString::fromLatin1(para)).setValue(in.field(QString::fromLatin1(de)).value());
                             cl.field(QStringLiteral("CL_INTERESSADO")).setAsString(QStringLiteral("S"));
                             cl.field(QStringLiteral("CL_TIPOPESSOA")).setAsString(QStringLiteral("F"));
                         }});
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
    if (!achado || (d.state() == DataSetState::Browse && !DtSrc->edit()))
        return;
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
        if (letra == QLatin1String("H") || letra == QLatin1String("P") || letra == QLatin1String("U")) {
            executarSeguro([this, letra] {
                ds::DataSet &d = *DtSrc->dataSet();
                if (d.isActive() && (d.state() != DataSetState::Browse || DtSrc->edit()))
                    d.field(QStringLiteral("CL_NASCIMENTO")).setAsString(DataPadrao(letra));
            });
            return true;
        }
    }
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
    if (!d.isActive() || d.isEmpty() || d.field(QStringLiteral("CL_CODIGO")).isNull() || estaNovo()) {
        fones.close();
        return;
    }
    fones.close();
    fones.dst().setParam(QStringLiteral("ct_cliente"), d.field(QStringLiteral("CL_CODIGO")).value());
    fones.open();
}

void TFrm_Cad_Clientes::botoesFone(bool editando)
{
    btnAdicionar->setText(editando ? QStringLiteral("Gravar") : QStringLiteral("Adicionar"));
    btnEditar->setText(editando ? QStringLiteral("Cancelar") : QStringLiteral("Editar"));
    GridFones->setVisible(!editando);
    PnFone->setVisible(editando);
}

void TFrm_Cad_Clientes::btnAdicionarClick()
{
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
    for (ds::FieldBinding *l : PnFone->findChildren<ds::FieldBinding *>())
        l->gravar();
    fones.post();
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
    fones.cancel();
    botoesFone(false);
}

void TFrm_Cad_Clientes::btnExcClick()
{
    Cadeia &fones = *m_dm2.cds_cliente_telefones;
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
        if (emails.isActive() && emails.dst().param(QStringLiteral("ce_clientes")) == codigo) {
            emails.refresh();
        } else {
            emails.close();
            emails.dst().setParam(QStringLiteral("ce_clientes"), codigo);
            emails.open();
        }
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
    AbrirRepresentantes(m_dm);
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
    if (!ValidaCPF(RemoveNaoNumericos(caixa->text()))) {
        Dialogos::MessageDlg(QStringLiteral("CPF inválido! Informe um CPF válido para efetuar a Consulta CPF on-line."),
                             Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
        return;
    }
    TFrm_ConsultaCPF consulta(m_dm, this);
    consulta.DefinirCPF(caixa->text());
    consulta.exec();
}

void TFrm_Cad_Clientes::BtnRelacaoClick()
{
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
    const int linhas = m_vinculos->Abrir(imoveis ? m_vinculos->imoveis() : m_vinculos->locacoes(),
                                         d.field(QStringLiteral("CL_CODIGO")).asLargeInt());
    (imoveis ? LblRegistrosImoveis : LblRegistrosLocacoes)->setText(QStringLiteral("Registros: ") + QString::number(linhas));
    const auto registrado = [](const char *classe) { return RegistroJanelas::Principal().TemJanela(QString::fromLatin1(classe)); };
    if (imoveis) {
        BtnImovel2->setEnabled(linhas > 0 && (registrado("TFrm_Cad_Imoveis") || registrado("TFrm_Arq_Imoveis")));
    } else {
        BtnImovel->setEnabled(linhas > 0 && (registrado("TFrm_Cad_Imoveis") || registrado("TFrm_Arq_Imoveis")));
        BtnLocacao->setEnabled(linhas > 0 && (registrado("TFrm_Cad_Locacoes") || registrado("TFrm_Arq_Locacoes")));
    }
}

void TFrm_Cad_Clientes::BtnImovelClick(bool daLocacao)
{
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
                       lista.field(QStringLiteral("IM_CODIGO")).asString(), &m_dm.cds_imoveis.dst());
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
    const bool arquivada = lista.field(QStringLiteral("LO_EXCLUIDA")).asString() == S;
    AbrirRegistroModal(this, arquivada ? QStringLiteral("TFrm_Arq_Locacoes") : QStringLiteral("TFrm_Cad_Locacoes"),
                       lista.field(QStringLiteral("LO_CODIGO")).asString());
}
