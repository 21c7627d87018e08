#include "prospects/UCad_Interessados.h"

#include "clients/ControlesCliente.h"
#include "clients/ufConsultaCPF.h"
#include "common/data/BancoPrincipal.h"
#include "common/data/Cadeia.h"
#include "common/data/ClienteInteressado.h"
#include "common/data/UDM.h"
#include "common/data/UDM_2.h"
#include "common/data/UDMSearch.h"
#include "common/forms/ConsultaCodigo.h"
#include "common/forms/ConsultaCorretores.h"
#include "common/forms/FuncoesDataSet.h"
#include "common/forms/LinhaControles.h"
#include "common/forms/PassosCadastro.h"
#include "common/forms/RegistroJanelas.h"
#include "common/forms/UFiltroEspecial.h"
#include "common/library/DireitosUsuario.h"
#include "common/library/ExecucaoAcoes.h"
#include "common/library/ExportacaoExcel.h"
#include "common/library/FuncoesDocumento.h"
#include "common/library/FuncoesTexto.h"
#include "platform/core/EAbort.h"
#include "platform/core/Relogio.h"
#include "platform/data/Conexao.h"
#include "platform/data/Provider.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"
#include "properties/RegrasImoveis.h"
#include "prospects/FichaInteressado.h"
#include "prospects/GradesInteressados.h"
#include "prospects/JanelasInteressados.h"
#include "prospects/URelVisitasAtivas.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

#include <stdexcept>

using ds::DataSetState;

namespace {

const QString S = QStringLiteral("S");
const QString AbraRegistro = QStringLiteral("Abra um registro antes de alterar os dados!");
const QString SemTipo = QStringLiteral("Desculpe, você deve selecionar o \"Tipo do Imóvel\" antes de gravar.");
const QString GraveAntes = QStringLiteral("Desculpe, para gerar atendimentos você deve gravar o registro do interessado!");

void Informar(const QString &texto)
{
    Dialogos::MessageDlg(texto, Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
}

void Avisar(const QString &texto, const QString &titulo, unsigned icone = Dialogos::MB_ICONERROR)
{
    Dialogos::MessageBox(texto, titulo, Dialogos::MB_OK | icone);
}

QString Flag(const char *coluna)
{
    return DireitosUsuario::Flag(QString::fromLatin1(coluna)).trimmed();
}

// Another registry, opened by its action with a new record begun; the
// record, or nothing when the registry did not open or begin one.
ds::DataSet *IniciarRegistro(const QString &acao, const QString &classe)
{
    ExecucaoAcoes::ExecutarAcao(acao);
    for (QWidget *janela : QApplication::allWidgets()) {
        auto *registro = qobject_cast<TFrm_Cad_Pai *>(janela);
        if (!registro || !registro->isVisible() || !ExecucaoAcoes::DaClasse(registro, classe))
            continue;
        registro->BtnIncluir->click();
        ds::DataSet *novo = registro->DtSrc->dataSet();
        return novo && novo->state() == DataSetState::Insert ? novo : nullptr;
    }
    return nullptr;
}

// A read-only chain of the registry's own over one statement.
std::unique_ptr<Cadeia> Lista(QObject *dono, const char *nome, const char *tabela, const QString &sql)
{
    auto c = std::make_unique<Cadeia>(dono, QString::fromLatin1(nome), QString::fromLatin1(tabela), sql);
    c->dst().setDatabase(BancoPrincipal());
    c->setReadOnly(true);
    return c;
}

void Reabrir(ds::ClientDataSet &d)
{
    d.close();
    d.open();
}

const QStringList ColunasLista = QStringLiteral("SITUACAO;IN_CODIGO;IN_NOME;IN_FONE;IN_CELULAR;INTERESSE;IN_VALOR_MIN;IN_VALOR_MAX;"
                                                "IN_ENDERECO;IN_RG;IN_CPF;IN_CONTATO;IN_TRABALHO;IN_DATA;IN_QUANT_QUARTOS;IN_TIPO_CC;"
                                                "IN_TIPO_CR;IN_TIPO_AP;IN_TIPO_LJ;IN_TIPO_SL;IN_TIPO_GL;IN_TIPO_TR;IN_TIPO_OU;IN_OBS")
                                     .split(u';');

} // namespace

TFrm_Cad_Interessados::TFrm_Cad_Interessados(QWidget *owner, TDM &dm, TDM_2 &dm2)
    : TFrm_Cad_Pai(owner, CreateDataSetAgencia(dm.cds_interessados.dst(), S, Flag("US_AGENCIA"), Flag("US_GERENTE_AGENCIA")),
                   dm.cds_interessados, QStringLiteral("Frm_Cad_Interessados"))
    , m_dm(dm)
    , m_dm2(dm2)
    , m_fonteCorretores(new ds::DataSource(&dm.cds_interessadocorretores, this))
    , m_fonteAtendimentos(new ds::DataSource(&dm.cds_atendimentos, this))
    , m_fonteCidades(new ds::DataSource(&dm.cds_interessadoCidades, this))
    , m_fonteBairros(new ds::DataSource(&dm.cds_interessadoBairros, this))
    , m_fonteFones(new ds::DataSource(dm2.cds_interessadosTelefones, this))
    , m_fonteSelecionados(new ds::DataSource(&dm.cds_interessadoimoveis, this))
{
    m_log = Lista(this, "cds_interessadoLOG", "INTERESSADOLOG",
                  QStringLiteral("select * from INTERESSADOLOG where IG_INTERESSADO = :PIG_INTERESSADO order by IG_DATA, IG_HORA"));
    m_cidadesDisponiveis = Lista(this, "cds_cidadesDisponiveis", "CIDADES",
                                 QStringLiteral("select DISTINCT CI.CI_CODIGO, CI.CI_NOME from IMOVEIS IM "
                                                "left outer join BAIRROS BA on BA.BA_CODIGO=IM.IM_BAIRRO "
                                                "left outer join CIDADES CI on CI.CI_CODIGO=BA.BA_CIDADE "
                                                "where (IM.IM_ATIVO = 'S') and (IM.IM_EXCLUIDO <> 'S') and (IM.IM_STATUS <> 'L') "
                                                "and (IM.IM_STATUS <> 'V') and CI.CI_CODIGO is not null order by CI_NOME"));
    m_bairrosDisponiveis = Lista(this, "cds_bairrosDisponiveis", "BAIRROS", QString());
    m_indicados = Lista(this, "cds_imoveisint", "IMOVEIS", QString());
    m_propostas = Lista(this, "cds_ImovelPropostas", "IMOVELPROPOSTAS",
                        QStringLiteral("select IR.*, IM.IM_CODIGO, IM.IM_ENDERECO, IT.IN_CODIGO, IT.IN_NOME, CO.CO_CODIGO, CO.CO_NOME "
                                       "from IMOVELPROPOSTAS IR left outer join IMOVEIS IM on IM.IM_CODIGO = IR.IR_IMOVEL "
                                       "left outer join INTERESSADOS IT on IT.IN_CODIGO = IR.IR_INTERESSADO "
                                       "left outer join CORRETOR CO on CO.CO_CODIGO = IR.IR_CORRETOR "
                                       "WHERE IR_INTERESSADO = :PIR_INTERESSADO ORDER BY IR_INTERESSADO, IR_IMOVEL, IR.IR_DATAPROPOSTA"));
    m_visitas = Lista(this, "cds_interessadoVisitas", "VISITAS",
                      QStringLiteral("SELECT VS.*, IM.IM_ENDERECO, US.US_USUARIO, IM.IM_QUANTCONTROLES, IM.IM_REFERENCIA, IM.IM_QUANTCHAVES, "
                                     "case VS.VS_STATUS when 'A' then 'ATIVA' when 'B' then 'BAIXADA' when 'L' then 'LIQUIDADA' end as STATUS, "
                                     "case VS.VS_TIPOINTERESSE when 'A' then 'ALUGAR' when 'C' then 'COMPRAR' end as INTERESSE "
                                     "FROM VISITAS VS LEFT OUTER JOIN IMOVEIS IM ON IM.IM_CODIGO = VS.VS_IMOVEL "
                                     "LEFT OUTER JOIN USUARIO US ON US.US_CODIGO = VS.VS_USUARIO WHERE VS_INTERESSADO = :PVS_INTERESSADO "
                                     "ORDER BY VS_STATUS, VS_DATAATE"));
    m_fonteLog = new ds::DataSource(m_log.get(), this);
    m_fonteCidadesDisponiveis = new ds::DataSource(m_cidadesDisponiveis.get(), this);
    m_fonteBairrosDisponiveis = new ds::DataSource(m_bairrosDisponiveis.get(), this);
    m_fonteIndicados = new ds::DataSource(m_indicados.get(), this);
    m_fontePropostas = new ds::DataSource(m_propostas.get(), this);
    m_fonteVisitas = new ds::DataSource(m_visitas.get(), this);

    setWindowTitle(QStringLiteral("INTERESSADOS - Cadastro"));
    LblTitulo->setText(QStringLiteral("Cadastro de Interessados"));
    m_outrosRamos = configuracao("CF_OUTROSRAMOS") == S;
    montarToolbar();
    montarCadastro();
    montarAbasImoveis();
    ligarCampos();

    // A new prospect's first attendance, its broker and its agencies go in with it.
    Cadeia &in = interessados();
    m_depoisDoRegistroAnterior = in.regras.depoisDoRegistro;
    in.regras.depoisDoRegistro = [this](const ds::Delta &delta) {
        if (m_depoisDoRegistroAnterior)
            m_depoisDoRegistroAnterior(delta);
        depoisDoRegistro(delta);
    };

    connect(DtSrc, &ds::DataSource::dataChanged, this, &TFrm_Cad_Interessados::DtSrcDataChange);
    connect(DtSrc, &ds::DataSource::scrolled, this, &TFrm_Cad_Interessados::DtSrcDataChange);
    connect(DtSrc, &ds::DataSource::dataSetChanged, this, &TFrm_Cad_Interessados::DtSrcDataChange);
    connect(DtSrc, &ds::DataSource::stateChanged, this, [this] {
        // A pending attendance edit goes in before the prospect changes state.
        ds::DataSet &at = m_dm.cds_atendimentos;
        if (at.isActive() && EmEdicao(at)) {
            try {
                at.post();
                m_dm.AplicarAlteracoes(m_dm.cds_atendimentos);
            } catch (...) {
            }
        }
        DtSrcDataChange();
    });
    connect(DtSrc, &ds::DataSource::dataSetChanged, this, [this] {
        if (interessados().isActive()) {
            TitularColunasInteressados(interessados());
            MostrarSoColunas(ColunasLista);
        }
    });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { seguro([this] { PageControl1Change(); })(); });
    connect(PageControl2, &QTabWidget::currentChanged, this, [this] { seguro([this] { PageControl2Change(); })(); });
    resize(QSize(1150, 700));
    // The record is tall: in the main window's area the registry fills it,
    // rather than showing its record in a small scroll box.
    definirTamanhoInicial(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

TFrm_Cad_Interessados::~TFrm_Cad_Interessados()
{
    // Nothing of the controls (a box losing the focus as it goes) or of the
    // data module's chains, which outlive the window, reaches it from here on.
    for (QObject *filho : findChildren<QObject *>())
        filho->disconnect(this);
    Cadeia &in = interessados();
    in.regras.depoisDoRegistro = m_depoisDoRegistroAnterior;
    for (ds::ClientDataSet *d : std::initializer_list<ds::ClientDataSet *>{&m_dm.cds_atendimentos, m_dm2.cds_interessadosTelefones})
        if (d->isActive() && d->state() != DataSetState::Browse)
            d->cancel();
    if (in.isActive() && in.state() != DataSetState::Browse)
        in.cancel();
    in.close();
    in.dst().close();
    if (!m_sqlInicial.isEmpty())
        in.dst().setSql(m_sqlInicial);
    for (ds::ClientDataSet *d : std::initializer_list<ds::ClientDataSet *>{&m_dm.cds_atendimentos, &m_dm.cds_interessadocorretores,
                                                                            &m_dm.cds_interessadoCidades, &m_dm.cds_interessadoBairros,
                                                                            &m_dm.cds_interessadoimoveis, m_dm2.cds_interessadosTelefones})
        d->close();
}

std::function<void()> TFrm_Cad_Interessados::seguro(std::function<void()> passo)
{
    return Seguro(std::move(passo), [this] { AtualizarBotoes(); });
}

Cadeia &TFrm_Cad_Interessados::interessados() const
{
    return m_dm.cds_interessados;
}

QVariant TFrm_Cad_Interessados::codigoAtual() const
{
    const Cadeia &in = interessados();
    if (!in.isActive() || (in.isEmpty() && in.state() != DataSetState::Insert))
        return {};
    return in.field(QStringLiteral("IN_CODIGO")).value();
}

bool TFrm_Cad_Interessados::inserindo() const
{
    return interessados().isActive() && interessados().state() == DataSetState::Insert;
}

bool TFrm_Cad_Interessados::editando() const
{
    return interessados().isActive() && EmEdicao(interessados());
}

bool TFrm_Cad_Interessados::usuarioCorretor() const
{
    const QString f = Flag("US_USUARIOECORRETOR");
    return !f.isEmpty() && f != u"N";
}

bool TFrm_Cad_Interessados::gerenteMarcado() const
{
    return cbBottomGerente->isVisible() && cbBottomGerente->isChecked();
}

QString TFrm_Cad_Interessados::usuario() const
{
    return Flag("US_USUARIO");
}

QString TFrm_Cad_Interessados::configuracao(const char *campo) const
{
    const ds::Field *f = m_dm.cds_configuracoes.findField(QString::fromLatin1(campo));
    return f ? f->asString().trimmed() : QString();
}

// ---- layout ----

void TFrm_Cad_Interessados::montarToolbar()
{
    BtnAtendimentos = AdicionarBotao("BtnAtendimentos", QStringLiteral("&Atendimentos"), QStringLiteral("Atendimentos|Atendimentos dos interessados"));
    PopAtendimentos = new QMenu(this);
    AtendimentosAgendados1 = PopAtendimentos->addAction(QStringLiteral("Atendimentos Agendados..."));
    InformacoesAtendimentos1 = PopAtendimentos->addAction(QStringLiteral("Informações dos Atendimentos..."));
    connect(BtnAtendimentos, &QPushButton::clicked, this, [this] {
        atualizarBotoesAtendimento();
        PopAtendimentos->popup(QCursor::pos());
    });
    connect(AtendimentosAgendados1, &QAction::triggered, this, [this] { seguro([this] { AtendimentosAgendadosClick(); })(); });
    connect(InformacoesAtendimentos1, &QAction::triggered, this, [this] { seguro([this] { InformacoesAtendimentosClick(); })(); });

    btnFuncoes = AdicionarBotao("btnFuncoes", QStringLiteral("Funções"), QStringLiteral("Funções|Outras funções do cadastro"));
    PopFuncoes = new QMenu(this);
    connect(PopFuncoes->addAction(QStringLiteral("Exportar Dados para Excel...")), &QAction::triggered, this,
            [this] { seguro([this] { ExportarExcelClick(); })(); });
    connect(btnFuncoes, &QPushButton::clicked, this, [this] { PopFuncoes->popup(QCursor::pos()); });

    BtnRelatorio->setText(QStringLiteral("&Relação"));
    disconnect(BtnRelatorio, &QPushButton::clicked, nullptr, nullptr);
    connect(BtnRelatorio, &QPushButton::clicked, this, [this] { seguro([this] { BtnRelacaoClick(); })(); });

    // The last attendance of the prospect chosen in the list.
    pnlUltimoAtendimento = new QLabel(QStringLiteral("CONSULTAR ÚLTIMO ATENDIMENTO DO CLIENTE SELECIONADO"), TSConsulta);
    pnlUltimoAtendimento->setObjectName(QStringLiteral("pnlUltimoAtendimento"));
    pnlUltimoAtendimento->setAlignment(Qt::AlignCenter);
    pnlUltimoAtendimento->setStyleSheet(QStringLiteral("background: black; color: white; font-weight: bold; padding: 3px"));
    pnlUltimoAtendimento->setCursor(Qt::PointingHandCursor);
    pnlUltimoAtendimento->installEventFilter(this);
    if (auto *v = qobject_cast<QVBoxLayout *>(TSConsulta->layout()))
        v->addWidget(pnlUltimoAtendimento);
}

void TFrm_Cad_Interessados::montarCadastro()
{
    // Scrolled whole when the window is shorter than the record.
    QWidget *a = CorpoRolavel(TSCadastro, "RolagemCadastro");
    auto *corpo = new QVBoxLayout(a);
    const CabecalhoInteressado c = MontarCabecalhoInteressado(a, DtSrc);
    corpo->addLayout(c.grade);
    DBTCodigo = c.codigo;
    EdtNome = c.nome;
    EdtTelefone = c.telefone;
    EdtCelular = c.celular;
    EdtCPF = c.cpf;
    EdtRG = c.rg;
    EdtEndereco = c.endereco;
    EdtEmail = c.email;
    EdtTrabalho = c.trabalho;
    EdtData = c.data;
    EdtContato = c.contato;
    EdtNascimento = c.nascimento;
    EdtVeiculo = c.veiculo;
    EdtVeiculoNome = c.veiculoNome;
    BtnVeiculo = c.btnVeiculo;
    BtnConsultaCPF = c.btnConsultaCPF;
    CBClienteCadastrado = c.clienteCadastrado;
    EdtCliente = c.cliente;
    EdtClienteNome = c.clienteNome;
    BtnCliente = c.btnCliente;
    BtnCadastrar = c.btnCadastrar;
    RGSituacao = c.situacao;
    EdtUltimoAtendimento = c.ultimoAtendimento;

    auto *baixo = new QHBoxLayout;
    PageControl2 = new QTabWidget(a);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    TSInteresse = montarInteresse();
    PageControl2->addTab(TSInteresse, QStringLiteral("Interesse"));
    TSCidadesBairros = montarCidadesBairros();
    PageControl2->addTab(TSCidadesBairros, QStringLiteral("Cidades e Bairros de Interesse"));
    TsAtendimentos = montarAtendimentos();
    PageControl2->addTab(TsAtendimentos, QStringLiteral("Atendimentos"));
    TSImoveisSelecionados = montarSelecionados();
    PageControl2->addTab(TSImoveisSelecionados, QStringLiteral("Imóveis Selecionados"));
    baixo->addWidget(PageControl2, 1);
    baixo->addWidget(montarFones(a));
    corpo->addLayout(baixo, 1);
}

QWidget *TFrm_Cad_Interessados::montarInteresse()
{
    const AbaInteresse r = MontarInteresseInteressado(DtSrc, [this](QWidget *pai) {
        return GradeColunas(pai, m_fonteCorretores, {QStringLiteral("IC_CORRETOR"), QStringLiteral("CO_NOME")});
    });
    CBTipos = r.tipos;
    RGTipoInteresse = r.tipoInteresse;
    EdtValorMin = r.valorMin;
    EdtValorMax = r.valorMax;
    EdtQuartos = r.quartos;
    MemoObs = r.obs;
    GridCorretores = r.corretores;
    BtnCorretores = r.adicionar;
    BtnExcluiCorretor = r.remover;
    PnCorretorUsuario = r.corretorUsuario;
    connect(m_fonteCorretores, &ds::DataSource::dataSetChanged, this, [this] {
        if (ds::Field *f = m_dm.cds_interessadocorretores.findField(QStringLiteral("CO_NOME")))
            f->setDisplayLabel(QStringLiteral("Corretor"));
        MostrarColunas(GridCorretores);
    });
    return r.aba;
}

QWidget *TFrm_Cad_Interessados::montarAtendimentos()
{
    const AbaAtendimentos r = MontarAtendimentosInteressado(DtSrc, m_fonteAtendimentos);
    GridAtendimentos = r.historico;
    EdtTipoContato = r.tipoContato;
    EdtTipoContatoNome = r.tipoContatoNome;
    BtnTipoContato = r.btnTipoContato;
    EdtAtData = r.data;
    EdtAtHora = r.hora;
    MemoAtDescricao = r.descricao;
    BtnNovoAtend = r.btnNovo;
    BtnGravaAtend = r.btnGravar;
    BtnCancelarAtend = r.btnCancelar;
    BtnExcluirAtend = r.btnExcluir;
    CBAgendar = r.agendar;
    EdtAgendaData = r.agendaData;
    EdtAgendaHora = r.agendaHora;
    EdtAgendaDescricao = r.agendaDescricao;
    connect(m_fonteAtendimentos, &ds::DataSource::stateChanged, this, [this] { atualizarBotoesAtendimento(); });
    connect(m_fonteAtendimentos, &ds::DataSource::dataSetChanged, this, [this] { atualizarBotoesAtendimento(); });
    return r.aba;
}

QWidget *TFrm_Cad_Interessados::montarCidadesBairros()
{
    auto *a = new QWidget;
    a->setObjectName(QStringLiteral("TSCidadesBairros"));
    auto *g = new QGridLayout(a);
    const auto grupo = [a](const char *titulo, ds::DbGrid *grade, QWidget *extra) {
        auto *b = new QGroupBox(QString::fromUtf8(titulo), a);
        auto *v = new QVBoxLayout(b);
        v->addWidget(grade, 1);
        if (extra)
            v->addWidget(extra);
        return b;
    };
    GridCidadesDisponiveis = GradeColunas(a, m_fonteCidadesDisponiveis, {QStringLiteral("CI_NOME")});
    GridCidadesDisponiveis->setObjectName(QStringLiteral("GridCidadesDisponiveis"));
    GridBairrosDisponiveis = GradeColunas(a, m_fonteBairrosDisponiveis, {QStringLiteral("BA_NOME"), QStringLiteral("CI_NOME")});
    GridBairrosDisponiveis->setObjectName(QStringLiteral("GridBairrosDisponiveis"));
    GridCidades = GradeColunas(a, m_fonteCidades, {QStringLiteral("CI_NOME")});
    GridCidades->setObjectName(QStringLiteral("GridCidades"));
    GridBairros = GradeColunas(a, m_fonteBairros, {QStringLiteral("BA_NOME"), QStringLiteral("CI_NOME")});
    GridBairros->setObjectName(QStringLiteral("GridBairros"));
    for (ds::DbGrid *grade : {GridCidadesDisponiveis, GridBairrosDisponiveis, GridCidades, GridBairros})
        connect(grade->dataSource(), &ds::DataSource::dataSetChanged, grade, [grade] {
            for (const auto &[campo, rotulo] : {std::pair{"CI_NOME", "Cidade"}, std::pair{"BA_NOME", "Bairro"}})
                if (ds::Field *f = grade->dataSource()->dataSet()->findField(QString::fromLatin1(campo)))
                    f->setDisplayLabel(QString::fromLatin1(rotulo));
            MostrarColunas(grade);
        });
    PnQualquerCidade = new QLabel(QStringLiteral("Qualquer Cidade"), a);
    PnQualquerCidade->setObjectName(QStringLiteral("PnQualquerCidade"));
    PnQualquerBairro = new QLabel(QStringLiteral("Qualquer Bairro"), a);
    PnQualquerBairro->setObjectName(QStringLiteral("PnQualquerBairro"));
    for (QLabel *q : {PnQualquerCidade, PnQualquerBairro}) {
        q->setAlignment(Qt::AlignCenter);
        q->setStyleSheet(QStringLiteral("font-weight: bold; color: maroon"));
    }
    BtnAdicionaCidade = Botao(a, "BtnAdicionaCidade", QStringLiteral(">>"));
    BtnExcluiCidade = Botao(a, "BtnExcluiCidade", QStringLiteral("<<"));
    BtnAdicionaBairro = Botao(a, "BtnAdicionaBairro", QStringLiteral(">>"));
    BtnExcluiBairro = Botao(a, "BtnExcluiBairro", QStringLiteral("<<"));
    const auto botoes = [a](QPushButton *mais, QPushButton *menos) {
        auto *w = new QWidget(a);
        auto *v = new QVBoxLayout(w);
        v->addStretch();
        v->addWidget(mais);
        v->addWidget(menos);
        v->addStretch();
        return w;
    };
    g->addWidget(grupo("Cidades com Imóveis Disponíveis", GridCidadesDisponiveis, nullptr), 0, 0);
    g->addWidget(botoes(BtnAdicionaCidade, BtnExcluiCidade), 0, 1);
    g->addWidget(grupo("Cidades de Interesse", GridCidades, PnQualquerCidade), 0, 2);
    g->addWidget(grupo("Bairros com Imóveis Disponíveis", GridBairrosDisponiveis, nullptr), 1, 0);
    g->addWidget(botoes(BtnAdicionaBairro, BtnExcluiBairro), 1, 1);
    g->addWidget(grupo("Bairros de Interesse", GridBairros, PnQualquerBairro), 1, 2);
    const auto paineis = [this] {
        const auto vazio = [](const ds::DataSet &d) { return !d.isActive() || d.isEmpty(); };
        PnQualquerCidade->setVisible(vazio(m_dm.cds_interessadoCidades));
        PnQualquerBairro->setVisible(vazio(m_dm.cds_interessadoBairros));
        BtnExcluiCidade->setEnabled(!vazio(m_dm.cds_interessadoCidades));
        BtnExcluiBairro->setEnabled(!vazio(m_dm.cds_interessadoBairros));
    };
    for (ds::DataSource *f : {m_fonteCidades, m_fonteBairros}) {
        connect(f, &ds::DataSource::dataSetChanged, this, paineis);
        connect(f, &ds::DataSource::stateChanged, this, paineis);
    }
    connect(m_fonteCidades, &ds::DataSource::dataSetChanged, this, [this] { seguro([this] { abrirBairrosDisponiveis(); })(); });
    paineis();
    return a;
}

QWidget *TFrm_Cad_Interessados::montarFones(QWidget *pai)
{
    PnFones = new QGroupBox(pai);
    PnFones->setObjectName(QStringLiteral("PnFones"));
    PnFones->setFixedWidth(260);
    auto *v = new QVBoxLayout(PnFones);
    LblFones = new QLabel(QStringLiteral("Lista de Fones"), PnFones);
    LblFones->setObjectName(QStringLiteral("LblFones"));
    btnFone = Botao(PnFones, "btnFone", QStringLiteral("ABRIR"));
    v->addLayout(LinhaControles({LblFones, btnFone}, 0));
    GridFones = GradeColunas(PnFones, m_fonteFones, {QStringLiteral("IT_NOME"), QStringLiteral("IT_FONE")});
    GridFones->setObjectName(QStringLiteral("GridFones"));
    connect(m_fonteFones, &ds::DataSource::dataSetChanged, this, [this] {
        if (ds::Field *f = m_dm2.cds_interessadosTelefones->findField(QStringLiteral("IT_FONE")))
            f->setDisplayLabel(QStringLiteral("Número"));
        MostrarColunas(GridFones);
    });
    v->addWidget(GridFones, 1);
    PnFoneEdicao = new QGroupBox(QStringLiteral("Fone do cliente"), PnFones);
    PnFoneEdicao->setObjectName(QStringLiteral("PnFoneEdicao"));
    auto *ve = new QVBoxLayout(PnFoneEdicao);
    EdtFoneNome = EditLigado(PnFoneEdicao, "EdtFoneNome", m_fonteFones, "IT_NOME");
    EdtFoneNumero = EditLigado(PnFoneEdicao, "EdtFoneNumero", m_fonteFones, "IT_FONE");
    ve->addWidget(new QLabel(QStringLiteral("Nome"), PnFoneEdicao));
    ve->addWidget(EdtFoneNome);
    ve->addWidget(new QLabel(QStringLiteral("Número"), PnFoneEdicao));
    ve->addWidget(EdtFoneNumero);
    PnFoneEdicao->hide();
    v->addWidget(PnFoneEdicao);
    btnAdicionar = Botao(PnFones, "btnAdicionar", QStringLiteral("Adicionar"));
    btnEditar = Botao(PnFones, "btnEditar", QStringLiteral("Editar"));
    btnExc = Botao(PnFones, "btnExc", QStringLiteral("Excluir"));
    v->addLayout(LinhaControles({btnAdicionar, btnEditar, btnExc}));
    for (QWidget *w : std::initializer_list<QWidget *>{GridFones, btnAdicionar, btnEditar, btnExc})
        w->setEnabled(false);
    const auto excluir = [this] {
        ds::DataSet *f = m_fonteFones->dataSet();
        btnExc->setEnabled(btnFone->text() == u"FECHAR" && f->isActive() && f->state() == DataSetState::Browse && !f->isEmpty());
    };
    connect(m_fonteFones, &ds::DataSource::stateChanged, this, excluir);
    connect(m_fonteFones, &ds::DataSource::dataSetChanged, this, excluir);
    connect(btnFone, &QPushButton::clicked, this, [this, excluir] {
        btnFoneClick();
        excluir();
    });
    connect(btnAdicionar, &QPushButton::clicked, this, [this] { seguro([this] { btnAdicionarClick(); })(); });
    connect(btnEditar, &QPushButton::clicked, this, [this] { seguro([this] { btnEditarClick(); })(); });
    connect(btnExc, &QPushButton::clicked, this, [this] { seguro([this] { btnExcClick(); })(); });
    return PnFones;
}

QWidget *TFrm_Cad_Interessados::montarSelecionados()
{
    auto *a = new QWidget;
    a->setObjectName(QStringLiteral("TSImoveisSelecionados"));
    auto *v = new QVBoxLayout(a);
    GridSelecionados = GradeSelecionadosInteressado(a, m_fonteSelecionados);
    connect(m_fonteSelecionados, &ds::DataSource::dataSetChanged, this, [this] {
        BtnVisitarImovel->setEnabled(m_dm.cds_interessadoimoveis.isActive() && !m_dm.cds_interessadoimoveis.isEmpty()
                                     && RegistroJanelas::Principal().TemJanela(JanelasEsperadas::Visitas));
    });
    v->addWidget(GridSelecionados, 1);
    BtnSelecionaImovel = Botao(a, "BtnSelecionaImovel", QStringLiteral("Selecionar Imóveis"));
    BtnExcluirImovel = Botao(a, "BtnExcluirImovel", QStringLiteral("&Excluir da Seleção"));
    BtnProposta2 = Botao(a, "BtnProposta2", QStringLiteral("&Proposta"));
    BtnVisitarImovel = Botao(a, "BtnVisitarImovel", QStringLiteral("&Visitar"));
    SpeedButton1 = Botao(a, "SpeedButton1", QStringLiteral("&Comprovante de Visita"));
    v->addLayout(LinhaControles({BtnSelecionaImovel, BtnExcluirImovel, BtnProposta2, BtnVisitarImovel, SpeedButton1}));
    connect(BtnSelecionaImovel, &QPushButton::clicked, this, [this] { seguro([this] { BtnSelecionaImovelClick(); })(); });
    connect(BtnExcluirImovel, &QPushButton::clicked, this, [this] { seguro([this] { BtnExcluirImovelClick(); })(); });
    connect(BtnProposta2, &QPushButton::clicked, this, [this] {
        seguro([this] {
            if (m_dm.cds_interessadoimoveis.isActive() && !m_dm.cds_interessadoimoveis.isEmpty())
                abrirProposta(m_dm.cds_interessadoimoveis.field(QStringLiteral("II_IMOVEL")).value());
        })();
    });
    connect(GridSelecionados, &ds::DbGrid::cellDoubleClicked, BtnProposta2, [this] {
        if (BtnProposta2->isEnabled())
            BtnProposta2->click();
    });
    connect(BtnVisitarImovel, &QPushButton::clicked, this, [this] { seguro([this] { BtnVisitarImovelClick(); })(); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { seguro([this] { SpeedButton1Click(); })(); });
    return a;
}

void TFrm_Cad_Interessados::montarAbasImoveis()
{
    const auto cabecalho = [](QWidget *aba, QVBoxLayout *v, const char *nome) {
        auto *l = new QLabel(aba);
        l->setObjectName(QString::fromLatin1(nome));
        l->setStyleSheet(QStringLiteral("font-weight: bold"));
        v->addWidget(l);
        return l;
    };
    TSImoveis = new QWidget;
    TSImoveis->setObjectName(QStringLiteral("TSImoveis"));
    auto *vi = new QVBoxLayout(TSImoveis);
    LblIndicados = cabecalho(TSImoveis, vi, "LblIndicados");
    LblIndicados->setText(TextoImoveisIndicados(0));
    GridIndicados = GradeColunas(TSImoveis, m_fonteIndicados,
                                 QStringLiteral("LO_CODIGO;IM_CODIGO;IM_TIPO;IM_PROPIETARIO;IM_ENDERECO;IM_VALORESPLOCACAO;IM_VALORESPVENDA;"
                                                "IM_DESCRICAO;IM_REFERENCIA")
                                     .split(u';'));
    GridIndicados->setObjectName(QStringLiteral("GridIndicados"));
    connect(m_fonteIndicados, &ds::DataSource::dataSetChanged, this, [this] {
        if (ds::Field *f = m_indicados->findField(QStringLiteral("LO_CODIGO")))
            f->setDisplayLabel(QStringLiteral("Locação"));
        for (const char *valor : {"IM_VALORESPLOCACAO", "IM_VALORESPVENDA"})
            if (ds::Field *f = m_indicados->findField(QString::fromLatin1(valor)))
                f->setDisplayFormat(QString::fromLatin1(FormatoImovel));
        MostrarColunas(GridIndicados);
    });
    vi->addWidget(GridIndicados, 1);
    PageControl1->addTab(TSImoveis, QStringLiteral("Imóveis Indicados (Automaticamente)"));

    TSLOG = new QWidget;
    TSLOG->setObjectName(QStringLiteral("TSLOG"));
    auto *vl = new QVBoxLayout(TSLOG);
    LblLogInteressado = cabecalho(TSLOG, vl, "LblLogInteressado");
    GridLog = GradeColunas(TSLOG, m_fonteLog, {QStringLiteral("IG_DATA"), QStringLiteral("IG_HORA"), QStringLiteral("IG_USUARIO"), QStringLiteral("IG_DESCRICAO")});
    GridLog->setObjectName(QStringLiteral("GridLog"));
    connect(m_fonteLog, &ds::DataSource::dataSetChanged, this, [this] { MostrarColunas(GridLog); });
    vl->addWidget(GridLog, 1);
    PageControl1->addTab(TSLOG, QStringLiteral("LOG Transferências"));

    TSPropostas = new QWidget;
    TSPropostas->setObjectName(QStringLiteral("TSPropostas"));
    auto *vp = new QVBoxLayout(TSPropostas);
    vp->addWidget(new QLabel(QStringLiteral("Histórico de Propostas:"), TSPropostas));
    cabecalho(TSPropostas, vp, "LblPropostaInteressado");
    GridPropostas = GradeColunas(TSPropostas, m_fontePropostas,
                                 QStringLiteral("IR_CODIGO;IR_IMOVEL;IM_ENDERECO;IR_CORRETOR;CO_NOME;IR_DATAPROPOSTA;IR_HORAPROPOSTA;"
                                                "IR_VALIDADEPROPOSTADIAS;IR_VALIDADEPROPOSTADATA;IR_DATACONTRAPROPOSTA;IR_HORACONTRAPROPOSTA;"
                                                "IR_VALIDADECONTRAPROPOSTADIAS;IR_VALIDADECONTRAPROPOSTADATA;IR_TIPOPROPOSTA")
                                     .split(u';'));
    GridPropostas->setObjectName(QStringLiteral("GridPropostas"));
    GridPropostas->onDrawRow = [](ds::DataSet &d, int, ds::DbGrid::EstiloLinha &estilo) {
        const QColor cor = CorDaProposta(d.field(QStringLiteral("IR_EXCLUIDO")).asString(), d.field(QStringLiteral("IR_VALIDADEPROPOSTADATA")).asDate(),
                                         d.field(QStringLiteral("IR_VALIDADECONTRAPROPOSTADATA")).asDate(), Relogio::Hoje());
        estilo.texto = cor;
        estilo.selecao = cor;
    };
    connect(m_fontePropostas, &ds::DataSource::dataSetChanged, this, [this] { MostrarColunas(GridPropostas); });
    vp->addWidget(GridPropostas, 1);
    BtnProposta = Botao(TSPropostas, "BtnProposta", QStringLiteral("Propostas"));
    vp->addLayout(LinhaControles({BtnProposta}));
    connect(BtnProposta, &QPushButton::clicked, this, [this] {
        seguro([this] {
            if (!interessados().isActive()) {
                Avisar(QStringLiteral("Por favor, selecione um interessado para continuar"), QStringLiteral("Atenção!"), Dialogos::MB_ICONWARNING);
                PageControl1->setCurrentWidget(TSConsulta);
                return;
            }
            abrirProposta({});
        })();
    });
    connect(GridPropostas, &ds::DbGrid::cellDoubleClicked, BtnProposta, [this] {
        if (BtnProposta->isEnabled())
            BtnProposta->click();
    });
    PageControl1->addTab(TSPropostas, QStringLiteral("Propostas"));

    TbVisitas = new QWidget;
    TbVisitas->setObjectName(QStringLiteral("TbVisitas"));
    auto *vv = new QVBoxLayout(TbVisitas);
    vv->addWidget(new QLabel(QStringLiteral("Histórico de Visitas:"), TbVisitas));
    GridVisitas = GradeColunas(TbVisitas, m_fonteVisitas,
                               QStringLiteral("STATUS;INTERESSE;VS_CHAVESRETIRADAS;VS_CODIGO;VS_CONTATO;VS_DATAVISITA;VS_DATAATE;VS_HORAATE;"
                                              "VS_IMOVEL;IM_ENDERECO;VS_GARANTIA;VS_VALORPROPOSTO")
                                   .split(u';'));
    GridVisitas->setObjectName(QStringLiteral("GridVisitas"));
    connect(m_fonteVisitas, &ds::DataSource::dataSetChanged, this, [this] {
        const std::pair<const char *, const char *> rotulos[] = {{"STATUS", "Status"},       {"INTERESSE", "Interesse"},
                                                                 {"VS_CHAVESRETIRADAS", "Com Chaves"}, {"VS_DATAVISITA", "Visita"},
                                                                 {"VS_HORAATE", "Hora"},       {"VS_GARANTIA", "Garantia"},
                                                                 {"VS_VALORPROPOSTO", "Valor Proposto"}};
        for (const auto &[campo, rotulo] : rotulos)
            if (ds::Field *f = m_visitas->findField(QString::fromLatin1(campo)))
                f->setDisplayLabel(QString::fromUtf8(rotulo));
        MostrarColunas(GridVisitas);
    });
    vv->addWidget(GridVisitas, 1);
    SpeedButton3 = Botao(TbVisitas, "SpeedButton3", QStringLiteral("Retirada de Chaves - Visitas Ativas"));
    vv->addLayout(LinhaControles({SpeedButton3}));
    connect(SpeedButton3, &QPushButton::clicked, this, [this] { seguro([this] { SpeedButton3Click(); })(); });
    PageControl1->addTab(TbVisitas, QStringLiteral("Visitas"));
}

void TFrm_Cad_Interessados::ligarCampos()
{
    connect(EdtNome, &QLineEdit::editingFinished, this, [this] { seguro([this] { EdtNomeExit(); })(); });
    connect(EdtTelefone, &QLineEdit::editingFinished, this,
            [this] { seguro([this] { EdtFoneExit(EdtTelefone, "IN_FONE", TipoDuplicidade::Fone); })(); });
    connect(EdtCelular, &QLineEdit::editingFinished, this,
            [this] { seguro([this] { EdtFoneExit(EdtCelular, "IN_CELULAR", TipoDuplicidade::Celular); })(); });
    connect(EdtEmail, &QLineEdit::editingFinished, this, [this] { seguro([this] { EdtEmailExit(); })(); });
    // The field refuses an impossible date as it is typed: told once, in the
    // registry's words, the date kept in its box.
    ds::FieldBinding::de(EdtNascimento)->avisarRecusaCom([this](const QString &) { EdtNascimentoRecusado(); });
    connect(BtnVeiculo, &QPushButton::clicked, this, [this] { seguro([this] { BtnVeiculoClick(); })(); });
    LigarTeclasConsulta({EdtVeiculo, EdtVeiculoNome}, {EdtVeiculoNome}, [this] { seguro([this] { BtnVeiculoClick(); })(); });
    MostrarNomeDoCodigo(*this, EdtVeiculoNome, "VI_NOME");
    connect(BtnConsultaCPF, &QPushButton::clicked, this, [this] { seguro([this] { BtnConsultaCPFClick(); })(); });
    connect(BtnCorretores, &QPushButton::clicked, this, [this] { seguro([this] { BtnCorretoresClick(); })(); });
    connect(BtnExcluiCorretor, &QPushButton::clicked, this, [this] { seguro([this] { BtnExcluiCorretorClick(); })(); });
    connect(BtnNovoAtend, &QPushButton::clicked, this, [this] { seguro([this] { BtnNovoAtendClick(); })(); });
    connect(BtnGravaAtend, &QPushButton::clicked, this, [this] { seguro([this] { BtnGravaAtendClick(); })(); });
    connect(BtnCancelarAtend, &QPushButton::clicked, this, [this] { seguro([this] { BtnCancelarAtendClick(); })(); });
    connect(BtnExcluirAtend, &QPushButton::clicked, this, [this] { seguro([this] { BtnExcluirAtendClick(); })(); });
    connect(BtnTipoContato, &QPushButton::clicked, this, [this] { seguro([this] { BtnTipoContatoClick(); })(); });
    LigarTeclasConsulta({EdtTipoContato, EdtTipoContatoNome}, {EdtTipoContatoNome}, [this] { seguro([this] { BtnTipoContatoClick(); })(); });
    connect(CBAgendar, &QCheckBox::clicked, this, [this] { seguro([this] { CBAgendarClick(); })(); });
    connect(CBAgendar, &QCheckBox::toggled, this, [this](bool marcado) {
        for (QWidget *w : std::initializer_list<QWidget *>{EdtAgendaData, EdtAgendaHora, EdtAgendaDescricao})
            w->setEnabled(marcado);
    });
    connect(BtnAdicionaCidade, &QPushButton::clicked, this, [this] { seguro([this] { adicionarLugar(true); })(); });
    connect(BtnAdicionaBairro, &QPushButton::clicked, this, [this] { seguro([this] { adicionarLugar(false); })(); });
    connect(GridCidadesDisponiveis, &ds::DbGrid::cellDoubleClicked, this, [this] { seguro([this] { adicionarLugar(true); })(); });
    connect(GridBairrosDisponiveis, &ds::DbGrid::cellDoubleClicked, this, [this] { seguro([this] { adicionarLugar(false); })(); });
    connect(BtnExcluiCidade, &QPushButton::clicked, this, [this] { seguro([this] { excluirLugar(true); })(); });
    connect(BtnExcluiBairro, &QPushButton::clicked, this, [this] { seguro([this] { excluirLugar(false); })(); });
    connect(GridCidades, &ds::DbGrid::cellDoubleClicked, this, [this] { seguro([this] { excluirLugar(true); })(); });
    connect(GridBairros, &ds::DbGrid::cellDoubleClicked, this, [this] { seguro([this] { excluirLugar(false); })(); });
    connect(BtnCadastrar, &QPushButton::clicked, this, [this] { seguro([this] { BtnCadastrarClick(); })(); });
    connect(BtnCliente, &QPushButton::clicked, this, [this] { seguro([this] { BtnClienteClick(); })(); });
    LigarTeclasConsulta({EdtCliente, EdtClienteNome}, {}, [this] { seguro([this] { BtnClienteClick(); })(); });
    connect(CBClienteCadastrado, &QCheckBox::toggled, this, [this] { CBClienteCadastradoClick(); });
}

// ---- creation, rights, show ----

void TFrm_Cad_Interessados::FormCreate()
{
    pnlUltimoAtendimento->setText(QStringLiteral("CONSULTAR ÚLTIMO ATENDIMENTO DO CLIENTE SELECIONADO"));
    Cadeia &in = interessados();
    in.close();
    in.dst().close();
    const QString sql = SqlBaseInteressados(usuarioCorretor(), false);
    in.dst().setSql(sql);
    if (usuarioCorretor()) {
        btnFuncoes->hide();
        btnFiltrar->setEnabled(false);
        BtnRelatorio->setEnabled(false);
        in.setParam(ParametroCorretorInteressados, Flag("US_CORRETOR"));
    }
    TFrm_Cad_Pai::FormCreate();
    controle().SQLOriginal = SqlListaInteressados();
    if (Flag("US_CADINTERESSADOS") == u"C") {
        SomenteLeitura();
        for (QWidget *w : std::initializer_list<QWidget *>{BtnCliente, BtnCadastrar})
            w->hide();
    }
    if (m_outrosRamos) {
        PageControl1->setTabVisible(PageControl1->indexOf(TSImoveis), false);
        PageControl1->setTabVisible(PageControl1->indexOf(TSLOG), false);
    }
    PageControl1->setCurrentWidget(TSConsulta);
    PageControl2->setCurrentWidget(TSInteresse);
    CBClienteCadastradoClick();
}

void TFrm_Cad_Interessados::FormShow()
{
    m_sqlInicial = interessados().dst().sql();
    TFrm_Cad_Pai::FormShow();
    if (!controle().emBranco())
        pesquisarVazio();
    const QString pendente = GanchosDeInteressados().tomarCodigoPendente ? GanchosDeInteressados().tomarCodigoPendente() : QString();
    if (!pendente.trimmed().isEmpty()) {
        EdtPesquisa->setText(pendente.trimmed());
        BtnExecutaPesquisaClick();
        PageControl1->setCurrentWidget(TSCadastro);
        PageControl2->setCurrentWidget(TsAtendimentos);
    }
}

void TFrm_Cad_Interessados::AtualizarBotoes()
{
    TFrm_Cad_Pai::AtualizarBotoes();
    if (!SpeedButton3)
        return;
    if (usuarioCorretor()) {
        btnFiltrar->setEnabled(false);
        BtnRelatorio->setEnabled(false);
    } else {
        const Cadeia &in = interessados();
        btnFiltrar->setEnabled(RegistroJanelas::Principal().TemJanela(JanelasEsperadas::FiltroEspecial)
                               && (!in.isActive() || in.state() == DataSetState::Browse));
        BtnRelatorio->setEnabled(RegistroJanelas::Principal().TemJanela(JanelasEsperadas::Relacao));
    }
    BtnRelatorio->show();
    const Cadeia &in = interessados();
    const bool navegando = in.isActive() && in.state() == DataSetState::Browse;
    BtnExcluir->setEnabled(BtnExcluir->isEnabled() && navegando && !in.isEmpty());
    const bool temCorretores = m_dm.cds_interessadocorretores.isActive() && !m_dm.cds_interessadocorretores.isEmpty();
    const bool corretorInserindo = usuarioCorretor() && inserindo();
    BtnCorretores->setEnabled(!corretorInserindo && !controle().somenteLeitura());
    BtnExcluiCorretor->setEnabled(!corretorInserindo && !usuarioCorretor() && temCorretores && !controle().somenteLeitura());
    PnCorretorUsuario->setVisible(corretorInserindo);
    const auto registrada = [](const QString &c) { return RegistroJanelas::Principal().TemJanela(c); };
    BtnSelecionaImovel->setEnabled(registrada(JanelasEsperadas::PesquisaImoveis));
    BtnProposta2->setEnabled(registrada(JanelasEsperadas::Proposta));
    BtnProposta->setEnabled(registrada(JanelasEsperadas::Proposta));
    BtnVisitarImovel->setEnabled(registrada(JanelasEsperadas::Visitas) && m_dm.cds_interessadoimoveis.isActive()
                                 && !m_dm.cds_interessadoimoveis.isEmpty());
    SpeedButton1->setEnabled(GanchosDeInteressados().geradorRegistrado && GanchosDeInteressados().geradorRegistrado(QStringLiteral("S")));
    atualizarBotoesAtendimento();
}

void TFrm_Cad_Interessados::btnFiltrarClick()
{
    const RegistroJanelas::Fabrica fabrica = RegistroJanelas::Principal().FabricaDe(JanelasEsperadas::FiltroEspecial);
    std::unique_ptr<QWidget> janela(fabrica ? fabrica(this) : nullptr);
    if (auto *filtro = qobject_cast<TFrm_FiltroEspecial *>(janela.get()))
        AplicarFiltroEspecial(*filtro);
}

void TFrm_Cad_Interessados::BtnRelacaoClick()
{
    const int item = cbAgenciaNome->currentIndex();
    AbrirJanelaComPropriedades(this, JanelasEsperadas::Relacao,
                               {{QStringLiteral("modo"), QStringLiteral("NORMAL")},
                                {QStringLiteral("gerente"), cbBottomGerente->isChecked() ? S : QStringLiteral("N")},
                                {QStringLiteral("agencia"), pnAgenciaBottom->isVisible() ? cbAgenciaNome->currentText() : QString()},
                                {QStringLiteral("codigoAgencia"), item > 1 ? cbAgenciaNome->currentData() : QVariant()}});
}

void TFrm_Cad_Interessados::ExportarExcelClick()
{
    ExportaExcel(QStringLiteral("Sistema Velq - Clientes Interessados"), TabelaDoDataSet(interessados(), {}));
}

// ---- the list and its search ----

bool TFrm_Cad_Interessados::abrirLista(const PesquisaRapida &pesquisa)
{
    Cadeia &in = interessados();
    const bool corretor = usuarioCorretor() && !gerenteMarcado();
    const QString base = SqlBaseInteressados(usuarioCorretor(), gerenteMarcado());
    QString sql = base;
    QList<std::pair<QString, QVariant>> parametros;
    if (corretor)
        parametros.append({ParametroCorretorInteressados, Flag("US_CORRETOR")});
    controle().lblFiltro.clear();
    if (pnAgenciaBottom->isVisible()) {
        const CondicaoAgencia agencia = CondicaoAgenciaInteressados(cbAgenciaNome->currentIndex(), cbAgenciaNome->currentData(),
                                                                    cbAgenciaNome->currentText());
        if (!agencia.condicao.isEmpty()) {
            sql = ControleCadastro::ComCondicao(sql, agencia.condicao);
            parametros += agencia.parametros;
            controle().lblFiltro = agencia.descricao;
        }
    }
    if (!pesquisa.condicao.isEmpty()) {
        sql = ControleCadastro::ComCondicao(sql, pesquisa.condicao);
        parametros += pesquisa.parametros;
        controle().lblFiltro += pesquisa.descricao;
    }
    sql += QStringLiteral(" ORDER BY IR.IN_CODIGO");
    in.close();
    in.dst().close();
    bool ok = true;
    try {
        in.dst().setSql(sql);
        for (const auto &[nome, valor] : parametros)
            in.setParam(nome, valor);
        in.open();
    } catch (const std::exception &erro) {
        ok = false;
        in.close();
        in.dst().setSql(base);
        if (corretor)
            in.setParam(ParametroCorretorInteressados, Flag("US_CORRETOR"));
        controle().lblFiltro.clear();
        Dialogos::MessageDlg(QStringLiteral("Erro ao tentar aplicar o filtro! ") + QString::fromUtf8(erro.what()), Dialogos::Tipo::Erro,
                             Dialogos::BotaoOk);
        in.open();
    }
    controle().filtroAtivo = !controle().lblFiltro.isEmpty();
    if (controle().filtroMudou)
        controle().filtroMudou();
    StsBr1->setText(controle().TotalRegistros());
    return ok;
}

void TFrm_Cad_Interessados::BtnExecutaPesquisaClick()
{
    const auto busca = qScopeGuard([this] { pnBuscandoRegistros->hide(); });
    pnBuscandoRegistrosInterior->setText(QStringLiteral("AGUARDE, CARREGANDO REGISTROS..."));
    pnBuscandoRegistros->show();
    const QString texto = EdtPesquisa->text().trimmed();
    if (texto.isEmpty())
        pesquisarVazio();
    else
        pesquisarTexto(texto);
    AtualizarBotoes();
}

void TFrm_Cad_Interessados::pesquisarTexto(const QString &texto)
{
    const PesquisaRapida pesquisa = PesquisaInteressados(texto);
    const bool porCodigo = CodigoDeChave(texto).has_value();
    const bool ok = abrirLista(pesquisa);
    pnFiltro->setVisible(true);
    EdtPesquisa->setFocus();
    EdtPesquisa->selectAll();
    Cadeia &in = interessados();
    if (ok && ((porCodigo && in.isEmpty()) || (!porCodigo && usuarioCorretor() && in.state() == DataSetState::Browse)))
        abrirConsultaClientesInteressados(texto, porCodigo);
    PageControl1->setCurrentWidget(in.isActive() && in.recordCount() == 1 ? TSCadastro : TSConsulta);
}

void TFrm_Cad_Interessados::pesquisarVazio()
{
    if (pnFiltro->isVisible())
        pnFiltro->hide();
    abrirLista({});
    pnFiltro->setVisible(controle().filtroAtivo);
    PageControl1->setCurrentWidget(TSConsulta);
}

void TFrm_Cad_Interessados::btnRemoverClick()
{
    const QString rotulo = lblFiltro->text();
    abrirLista({});
    lblFiltro->setText(rotulo);
    pnFiltro->hide();
}

// The look-up of every prospect for a code the list does not hold, or for a
// broker's search; its answer is searched again.
void TFrm_Cad_Interessados::abrirConsultaClientesInteressados(const QString &texto, bool porCodigo)
{
    Q_UNUSED(porCodigo);
    QVariantHash respostas;
    if (!AbrirJanelaComPropriedades(this, JanelasEsperadas::ConsultaClientes,
                                    {{QStringLiteral("textoPesquisa"), texto}, {QStringLiteral("usuarioCorretor"), usuarioCorretor()}},
                                    {QStringLiteral("linhas"), QStringLiteral("marcado"), QStringLiteral("interessadoAssumido"),
                                     QStringLiteral("interessadoEscolhido")},
                                    &respostas))
        return;
    const QString assumido = respostas.value(QStringLiteral("interessadoAssumido")).toString().trimmed();
    const QString escolhido = respostas.value(QStringLiteral("interessadoEscolhido")).toString().trimmed();
    if (respostas.value(QStringLiteral("linhas")).toInt() <= 0 || (assumido.isEmpty() && escolhido.isEmpty()))
        return;
    EdtPesquisa->setText(!assumido.isEmpty() ? assumido : escolhido);
    if (!EdtPesquisa->text().isEmpty())
        pesquisarTexto(EdtPesquisa->text());
    else
        pesquisarVazio();
}

void TFrm_Cad_Interessados::AplicarFiltroInteressados(const QVariant &codigo)
{
    abrirLista({QStringLiteral(" IR.IN_CODIGO = :%1").arg(ParametroPesquisa), {{ParametroPesquisa, codigo}},
                QStringLiteral("Código igual a ") + codigo.toString()});
    pnFiltro->show();
}

// ---- the current record ----

void TFrm_Cad_Interessados::DtSrcDataChange()
{
    const Cadeia &in = interessados();
    const bool aberto = in.isActive() && (!in.isEmpty() || in.state() == DataSetState::Insert);
    MostrarClienteInteressado(EdtClienteNome, in);
    // A new prospect shows its own (none), not those of the one shown before;
    // "Cancelar" brings that one's back.
    const bool lendo = in.state() == DataSetState::Browse || in.state() == DataSetState::Insert;
    if (aberto && lendo && codigoAtual() != m_codigoUltimoAtendimento) {
        pnlUltimoAtendimento->setText(QStringLiteral("CONSULTAR ÚLTIMO ATENDIMENTO DO CLIENTE SELECIONADO"));
        // Each change while the panel waits to be read flips its caption between red and white.
        m_painelVermelho = !m_painelVermelho;
        pnlUltimoAtendimento->setStyleSheet(QStringLiteral("background: black; color: %1; font-weight: bold; padding: 3px")
                                                .arg(m_painelVermelho ? QStringLiteral("red") : QStringLiteral("white")));
        if (PageControl1->currentWidget() == TSCadastro)
            mostrarUltimoAtendimento();
    }
    const bool interesse = PageControl1->currentWidget() == TSCadastro && PageControl2->currentWidget() == TSInteresse;
    if (interesse && aberto && lendo) {
        ds::ClientDataSet &c = m_dm.cds_interessadocorretores;
        if (!c.isActive() || c.param(QStringLiteral("PIC_INTERESSADO")) != codigoAtual()) {
            c.close();
            c.setParam(QStringLiteral("PIC_INTERESSADO"), codigoAtual());
            c.open();
        }
    }
    // The sub-tab shown follows the current prospect.
    if (PageControl1->currentWidget() == TSCadastro && aberto && in.state() == DataSetState::Browse) {
        const QVariant codigo = codigoAtual();
        const auto outro = [&codigo](const ds::ClientDataSet &d, const char *parametro) {
            return !d.isActive() || d.param(QString::fromLatin1(parametro)) != codigo;
        };
        QWidget *sub = PageControl2->currentWidget();
        if (sub == TsAtendimentos && outro(m_dm.cds_atendimentos, "PAT_INTERESSADO") && !EmEdicao(m_dm.cds_atendimentos))
            abrirAtendimentos();
        else if (sub == TSCidadesBairros && outro(m_dm.cds_interessadoCidades, "PIC_INTERESSADO"))
            abrirCidadesBairros();
        else if (sub == TSImoveisSelecionados && outro(m_dm.cds_interessadoimoveis, "PII_INTERESSADO"))
            abrirSelecionados();
        ds::ClientDataSet &fones = *m_dm2.cds_interessadosTelefones;
        if (fones.isActive() && fones.state() == DataSetState::Browse && fones.param(QStringLiteral("it_cliente")) != codigo) {
            fones.close();
            fones.setParam(QStringLiteral("it_cliente"), codigo);
            fones.open();
        }
    }
    const ds::ClientDataSet &sel = m_dm.cds_interessadoimoveis;
    const int aba = PageControl2->indexOf(TSImoveisSelecionados);
    PageControl2->setTabText(aba, !inserindo() && sel.isActive()
                                      ? QStringLiteral("Imóveis Selecionados (%1)").arg(sel.recordCount())
                                      : QStringLiteral("Imóveis Selecionados"));
    CBClienteCadastradoClick();
    AtualizarBotoes();
}

void TFrm_Cad_Interessados::mostrarUltimoAtendimento()
{
    const QVariant codigo = codigoAtual();
    m_codigoUltimoAtendimento = codigo;
    const QDate data = codigo.isNull() ? QDate() : UltimoAtendimento(BancoPrincipal(), codigo);
    pnlUltimoAtendimento->setText(data.isValid() ? QStringLiteral("ÚLTIMO ATENDIMENTO - ") + data.toString(QStringLiteral("dd/MM/yyyy"))
                                                 : QStringLiteral("INTERESSADO SEM ATENDIMENTO"));
    pnlUltimoAtendimento->setStyleSheet(QStringLiteral("background: blue; color: white; font-weight: bold; padding: 3px"));
    EdtUltimoAtendimento->setText(data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    EdtUltimoAtendimento->setStyleSheet(data.isValid() ? QStringLiteral("background: white") : QStringLiteral("background: yellow"));
}

void TFrm_Cad_Interessados::PageControl1Change()
{
    QWidget *atual = PageControl1->currentWidget();
    if (atual == TSCadastro)
        TSCadastroShow();
    else if (atual == TSImoveis)
        TSImoveisShow();
    else if (atual == TSLOG)
        abrirLog();
    else if (atual == TSPropostas)
        TSPropostasShow();
    else if (atual == TbVisitas)
        TbVisitasShow();
}

void TFrm_Cad_Interessados::TSCadastroShow()
{
    mostrarUltimoAtendimento();
    ds::ClientDataSet &fones = *m_dm2.cds_interessadosTelefones;
    if (fones.state() == DataSetState::Browse || !fones.isActive()) {
        fones.close();
        fones.setParam(QStringLiteral("it_cliente"), codigoAtual().isNull() ? QVariant(QMetaType::fromType<int>()) : codigoAtual());
        fones.open();
    }
    if (PageControl2->currentWidget() != TSInteresse)
        PageControl2->setCurrentWidget(TSInteresse);
    else
        DtSrcDataChange();
}

void TFrm_Cad_Interessados::PageControl2Change()
{
    QWidget *atual = PageControl2->currentWidget();
    if (atual != TsAtendimentos)
        m_codigoUltimoAtendimento = {};
    if (atual == TSInteresse)
        DtSrcDataChange();
    else if (atual == TsAtendimentos)
        abrirAtendimentos();
    else if (atual == TSCidadesBairros)
        abrirCidadesBairros();
    else if (atual == TSImoveisSelecionados)
        abrirSelecionados();
}

// ---- field checks ----

void TFrm_Cad_Interessados::EdtNomeExit()
{
    const QString nome = EdtNome->text().trimmed();
    if (!inserindo() || nome.isEmpty())
        return;
    VerificarDuplicidade(TipoDuplicidade::Nome, EdtNome->text());
    if (!Duplicado)
        VerificarDuplicidade(TipoDuplicidade::Nome, EdtNome->text().toUpper());
    if (!Duplicado)
        VerificarDuplicidade(TipoDuplicidade::Nome, EdtNome->text().toLower());
}

namespace {

// A phone without blanks holds 9 to 13 characters.
bool FoneValido(const QString &valor)
{
    const int n = int(QString(valor).remove(u' ').size());
    return n >= 9 && n <= 13;
}

struct RegraFone
{
    const char *campo;
    const char *mensagem;
    const char *titulo;
};
const RegraFone RegrasFone[] = {
    {"IN_FONE", "Atenção! Campo telefone inválido, número de telefone inexistente.", "Atenção (Telefone)"},
    {"IN_CELULAR", "Atenção! Campo celular inválido, número de celular inexistente.", "Atenção (Celular)"},
};

const RegraFone &RegraDoCampo(const char *campo)
{
    return qstrcmp(campo, "IN_FONE") == 0 ? RegrasFone[0] : RegrasFone[1];
}

const QString EmailInvalido = QStringLiteral("Atenção! Campo e-mail inválido.\rIsso poderá causar problemas no envio de e-mails em "
                                             "geral e ao entrar em contato com o cliente.");

} // namespace

void TFrm_Cad_Interessados::EdtFoneExit(QLineEdit *caixa, const char *campo, TipoDuplicidade tipo)
{
    const Cadeia &in = interessados();
    if (!in.isActive() || !EmEdicao(in))
        return;
    const QString valor = in.field(QString::fromLatin1(campo)).asString().trimmed();
    if (valor.isEmpty())
        return;
    if (!FoneValido(valor)) {
        const RegraFone &r = RegraDoCampo(campo);
        Avisar(QString::fromUtf8(r.mensagem), QString::fromUtf8(r.titulo));
        caixa->setFocus();
        return;
    }
    if (!inserindo())
        return;
    VerificarDuplicidade(tipo, valor);
    if (!Duplicado && valor.contains(u' '))
        VerificarDuplicidade(tipo, QString(valor).remove(u' '));
}

void TFrm_Cad_Interessados::EdtEmailExit()
{
    const QString email = EdtEmail->text().trimmed();
    if (email.isEmpty() || !interessados().isActive() || !EmEdicao(interessados()))
        return;
    if (ValidaEmails(email)) {
        if (inserindo())
            VerificarDuplicidade(TipoDuplicidade::Email, email);
    } else if (email.size() < 20) {
        Avisar(EmailInvalido, QStringLiteral("Atenção (e-mail)"));
    }
}

void TFrm_Cad_Interessados::EdtNascimentoRecusado()
{
    Informar(QStringLiteral("Por favor, informe uma data válida."));
    EdtNascimento->setFocus();
}

void TFrm_Cad_Interessados::VerificarDuplicidade(TipoDuplicidade tipo, const QString &valor)
{
    const std::optional<InteressadoDuplicado> d = BuscarDuplicado(BancoPrincipal(), tipo, valor);
    Duplicado = d.has_value();
    if (!d)
        return;
    const QString dados = DadosDuplicado(*d);
    if (!usuarioCorretor()) {
        Avisar(QStringLiteral("Cliente já cadastrado.\r\rInformação em Duplicidade\r") + RotuloDuplicidade(tipo) + QStringLiteral(": ") + valor
                   + QStringLiteral("\r\rDados do cliente cadastrado:\r") + dados
                   + QStringLiteral("\r\r\rSe continuar mesmo assim, será gravado interessado com informações em duplicidade com cliente já "
                                    "cadastrado."),
               QStringLiteral("INFORMAÇÕES"));
        return;
    }
    if (d->corretores.size() >= 2)
        Avisar(QStringLiteral("Atenção, cliente interessado já cadastrado e em atendimento pelos corretores:\r\r") + d->corretores.join(QStringLiteral(", "))
                   + QStringLiteral(".\r\rpara incluir-se no atendimento deste cliente, solicite a um dos corretores informados ou ao gerente de sua "
                                    "empresa."),
               QStringLiteral("Atenção (Cliente Já Cadastrado)"));
    else
        Avisar(QStringLiteral("Atenção, cliente interessado já cadastrado e em atendimento pelo corretor ") + d->corretores.value(0)
                   + QStringLiteral(".\r\rpara incluir-se no atendimento deste cliente, solicite ao corretor informado ou ao gerente de sua empresa."),
               QStringLiteral("Atenção (Cliente Já Cadastrado)"));
    if (configuracao("CF_INTERESSADOPRAZOATENDIMENTO") != S)
        return;
    const int dias = configuracao("CF_INTERESSADODIASATENDIMENTO").toInt();
    const QString fim = PrazoAtendimentoVencido(BancoPrincipal(), d->codigo, dias, Relogio::Hoje())
                            ? QStringLiteral("Último atendimento ao cliente realizado a mais de %1 meses").arg(dias / 30)
                            : QStringLiteral("Não será possível gravar este novo registro com informações duplicadas com o cliente informado acima.");
    Avisar(QStringLiteral("Dados do cliente:\r\r") + dados + QStringLiteral("\r\r\r") + fim, QStringLiteral("INFORMAÇÕES"));
}

// ---- new, save, archive, clone ----

void TFrm_Cad_Interessados::btnIncluirClick()
{
    const Cadeia &atual = interessados();
    m_mostradoAntesDeIncluir = atual.isActive() && !atual.isEmpty() && atual.state() == DataSetState::Browse
                                   ? atual.field(QStringLiteral("IN_CODIGO")).value()
                                   : QVariant();
    if (controle().emBranco()) {
        if (!controle().podeAlterar())
            return;
        SqlQuery q(BancoPrincipal());
        q.setSql(QStringLiteral("select max(IN_CODIGO) FROM INTERESSADOS"));
        q.open();
        const int novo = q.value(0).toInt() + 1;
        AplicarFiltroInteressados(novo);
        Cadeia &in = interessados();
        if (!in.isActive())
            in.open();
        in.append();
        in.field(QStringLiteral("IN_CODIGO")).setValue(novo);
        atualizarBotoesAtendimento();
    } else {
        TFrm_Cad_Pai::btnIncluirClick();
    }
    m_corretorPendente = {};
    m_nomeCorretorPendente.clear();
    if (!inserindo())
        return;
    PageControl1->setCurrentWidget(TSCadastro);
    PnCorretorUsuario->setText(Flag("US_USUARIO"));
    if (usuarioCorretor()) {
        SqlQuery q(BancoPrincipal());
        q.setSql(QStringLiteral("select CO_NOME from CORRETOR where CO_CODIGO = :PCODIGO"));
        q.setParam(QStringLiteral("PCODIGO"), Flag("US_CORRETOR").toInt());
        q.open();
        if (!q.eof())
            PnCorretorUsuario->setText(q.value(0).toString().trimmed());
    }
    EdtVeiculo->setFocus();
}

bool TFrm_Cad_Interessados::conferirContatos()
{
    const Cadeia &in = interessados();
    const auto valor = [&in](const char *c) { return in.field(QString::fromLatin1(c)).asString().trimmed(); };
    QStringList tipos;
    for (const QString &t : OrdemTiposInteressado)
        if (valor(("IN_TIPO_" + t.toStdString()).c_str()) == S)
            tipos << t;
    if (tipos.isEmpty()) {
        Informar(SemTipo);
        return false;
    }
    if (valor("IN_EMAIL").isEmpty() && valor("IN_FONE").isEmpty() && valor("IN_CELULAR").isEmpty()) {
        Informar(QStringLiteral("Por favor, antes de gravar preencha ao menos uma destas formas de contato com o cliente:\r\rE-mail\rTelefone\rCelular"));
        EdtEmail->setFocus();
        return false;
    }
    // What leaving a box refuses is refused by the save too.
    for (const RegraFone &r : RegrasFone) {
        const QString fone = valor(r.campo);
        if (!fone.isEmpty() && !FoneValido(fone)) {
            Avisar(QString::fromUtf8(r.mensagem), QString::fromUtf8(r.titulo));
            (qstrcmp(r.campo, "IN_FONE") == 0 ? EdtTelefone : EdtCelular)->setFocus();
            return false;
        }
    }
    if (!valor("IN_EMAIL").isEmpty() && !ValidaEmails(valor("IN_EMAIL"))) {
        Avisar(EmailInvalido, QStringLiteral("Atenção (e-mail)"));
        EdtEmail->setFocus();
        return false;
    }
    return true;
}

// The side rows of a prospect's save, inside its apply transaction.
void TFrm_Cad_Interessados::depoisDoRegistro(const ds::Delta &delta)
{
    if (delta.kind != ds::UpdateKind::Insert)
        return;
    const QSqlDatabase db = interessados().dst().database();
    const QVariant codigo = delta.newValue(QStringLiteral("IN_CODIGO"));
    RegistrarAtendimentoCadastro(db, codigo, usuario());
    QVariant corretor;
    if (usuarioCorretor())
        corretor = Flag("US_CORRETOR").toInt();
    else if (m_corretorPendente.isValid())
        corretor = m_corretorPendente;
    if (!corretor.isValid())
        return;
    SqlQuery q(db);
    q.setSql(QStringLiteral("insert into INTERESSADOCORRETORES (IC_INTERESSADO, IC_CORRETOR) values (:PINTERESSADO, :PCORRETOR)"));
    q.setParam(QStringLiteral("PINTERESSADO"), codigo);
    q.setParam(QStringLiteral("PCORRETOR"), corretor);
    q.execSql();
    if (!usuarioCorretor())
        GravarLogInteressado(db, codigo, usuario(), QStringLiteral("Incluído corretor ") + m_nomeCorretorPendente);
    AtualizarAgenciasInteressado(db, codigo);
}

bool TFrm_Cad_Interessados::gravar()
{
    Cadeia &in = interessados();
    if (!EmEdicao(in) || !controle().podeAlterar())
        return false;
    if (!conferirContatos())
        return false;
    const bool novo = in.state() == DataSetState::Insert;
    in.post();
    m_dm.AplicarAlteracoes(in);
    if (in.state() != DataSetState::Browse || in.changeCount() > 0)
        return false;
    const QVariant codigo = codigoAtual();
    if (novo && !usuarioCorretor() && controle().emBranco())
        AplicarFiltroInteressados(codigo);
    SqlQuery q(BancoPrincipal());
    q.setSql(QStringLiteral("select IC_INTERESSADO FROM INTERESSADOCORRETORES where IC_INTERESSADO = :PINTERESSADO"));
    q.setParam(QStringLiteral("PINTERESSADO"), codigo);
    q.open();
    const bool semCorretor = q.eof();
    ::AtualizarClientePeloInteressado(BancoPrincipal(), codigo.toString());
    if (novo && usuarioCorretor() && controle().emBranco())
        AplicarFiltroInteressados(codigo);
    if (novo)
        m_codigoUltimoAtendimento = QVariant();
    DtSrcDataChange();
    if (semCorretor && !usuarioCorretor() && !m_corretorPendente.isValid()) {
        PageControl1->setCurrentWidget(TSCadastro);
        PageControl2->setCurrentWidget(TSInteresse);
        Dialogos::MessageDlg(QStringLiteral("Corretores não informados.\r\rVocê deve informar pelo menos um corretor para este interessado."),
                             Dialogos::Tipo::Aviso, Dialogos::BotaoOk);
        if (interessados().locate(QStringLiteral("IN_CODIGO"), codigo))
            interessados().edit();
        GridCorretores->setFocus();
    }
    return true;
}

void TFrm_Cad_Interessados::btnGravarClick()
{
    const auto fim = qScopeGuard([this] { pnBuscandoRegistros->hide(); });
    gravar();
}

void TFrm_Cad_Interessados::btnCancelarClick()
{
    m_corretorPendente = {};
    const bool incluia = inserindo();
    TFrm_Cad_Pai::btnCancelarClick();
    Cadeia &in = interessados();
    if (incluia && !m_mostradoAntesDeIncluir.isNull() && in.isActive())
        in.locate(QStringLiteral("IN_CODIGO"), m_mostradoAntesDeIncluir);
    m_mostradoAntesDeIncluir = {};
}

void TFrm_Cad_Interessados::BtnClonarClick()
{
    if (Dialogos::MessageDlg(QStringLiteral("Deseja realmente clonar este cadastro?"), Dialogos::Tipo::Confirmacao,
                             Dialogos::BotaoSim | Dialogos::BotaoNao)
        != Dialogos::Sim)
        return;
    if (!controle().Clonar())
        return;
    SqlQuery q(BancoPrincipal());
    q.setSql(QStringLiteral("SELECT MAX(IN_CODIGO) FROM INTERESSADOS"));
    q.open();
    interessados().field(QStringLiteral("IN_CODIGO")).setValue(q.value(0).toInt() + 1);
    interessados().field(QStringLiteral("IN_EXCLUIDO")).setValue(QStringLiteral("N"));
    PageControl1->setCurrentWidget(TSCadastro);
}

void TFrm_Cad_Interessados::btnExcluirClick()
{
    Cadeia &in = interessados();
    if (!in.isActive() || in.isEmpty() || in.state() != DataSetState::Browse || !controle().podeAlterar())
        return;
    if (Dialogos::MessageDlg(QStringLiteral("Deseja realmente enviar este interessado para o arquivo morto?"), Dialogos::Tipo::Confirmacao,
                             Dialogos::BotaoSim | Dialogos::BotaoNao)
        != Dialogos::Sim)
        return;
    QString motivo;
    for (;;) {
        motivo.clear();
        if (!Dialogos::InputQuery(QStringLiteral("Envio do interessado para arquivo morto"), QStringLiteral("Informe o motivo do envio"), motivo)) {
            Avisar(QStringLiteral("Procedimento cancelado.\rVocê precisa informar o motivo que está enviando para o arquivo morto!"),
                   QStringLiteral("Atenção (Excluir)"));
            return;
        }
        motivo = motivo.trimmed();
        if (!motivo.isEmpty() && motivo.size() <= 30)
            break;
        Informar(QStringLiteral("Você precisa informar o motivo que está enviando para o arquivo morto!\r\r[Até 30 caracteres]"));
    }
    const QVariant codigo = codigoAtual();
    {
        Transacao t(BancoPrincipal());
        SqlQuery q(BancoPrincipal());
        q.setSql(QStringLiteral("update INTERESSADOS set IN_EXCLUIDO = 'S', IN_EXCLUSAOMOTIVO = :PMOTIVO, IN_EXCLUSAOUSUARIO = :PUSUARIO, "
                                "IN_EXCLUSAODATA = :PDATA where IN_CODIGO = :PCODIGO"));
        q.setParam(QStringLiteral("PMOTIVO"), motivo);
        q.setParam(QStringLiteral("PUSUARIO"), usuario().left(30));
        q.setParam(QStringLiteral("PDATA"), Relogio::Hoje());
        q.setParam(QStringLiteral("PCODIGO"), codigo);
        q.execSql();
        GravarLogInteressado(BancoPrincipal(), codigo, usuario(), QStringLiteral("Enviado ao arquivo morto"));
        t.commit();
    }
    BtnExecutaPesquisaClick();
    focarSegundoCampo();
}

// ---- brokers ----

void TFrm_Cad_Interessados::BtnCorretoresClick()
{
    Cadeia &in = interessados();
    if (!in.isActive()) {
        Informar(AbraRegistro);
        return;
    }
    const std::optional<CorretorEscolhido> corretor = AbrirConsultaCorretores(this, cbAgenciaNome, QString(), true);
    if (!corretor)
        return;
    if (!in.isEmpty() || inserindo()) {
        const QVariant codigo = codigoAtual();
        SqlQuery q(BancoPrincipal());
        q.setSql(QStringLiteral("select IC_CORRETOR FROM INTERESSADOCORRETORES where IC_INTERESSADO = :PINTERESSADO and IC_CORRETOR = :PCORRETOR"));
        q.setParam(QStringLiteral("PINTERESSADO"), codigo);
        q.setParam(QStringLiteral("PCORRETOR"), corretor->codigo);
        q.open();
        if (!q.eof()) {
            Avisar(QStringLiteral("Corretor já adicionado para este interessado!"), QStringLiteral("Atenção!"), Dialogos::MB_ICONWARNING);
            return;
        }
    }
    if (inserindo()) {
        // A new prospect is saved first, with this broker.
        m_corretorPendente = corretor->codigo;
        m_nomeCorretorPendente = corretor->nome;
        const auto limpa = qScopeGuard([this] {
            m_corretorPendente = {};
            m_nomeCorretorPendente.clear();
        });
        gravar();
        Reabrir(m_dm.cds_interessadocorretores);
        return;
    }
    // A record in edit (as the missing-broker notice leaves it) keeps its
    // typing: the link is written beside it.
    if (in.isEmpty())
        return;
    const QVariant codigo = codigoAtual();
    {
        Transacao t(BancoPrincipal());
        SqlQuery q(BancoPrincipal());
        q.setSql(QStringLiteral("insert into INTERESSADOCORRETORES (IC_INTERESSADO, IC_CORRETOR) values (:PINTERESSADO, :PCORRETOR)"));
        q.setParam(QStringLiteral("PINTERESSADO"), codigo);
        q.setParam(QStringLiteral("PCORRETOR"), corretor->codigo);
        q.execSql();
        GravarLogInteressado(BancoPrincipal(), codigo, usuario(), QStringLiteral("Incluído corretor ") + corretor->nome);
        AtualizarAgenciasInteressado(BancoPrincipal(), codigo);
        t.commit();
    }
    Reabrir(m_dm.cds_interessadocorretores);
}

void TFrm_Cad_Interessados::BtnExcluiCorretorClick()
{
    ds::ClientDataSet &c = m_dm.cds_interessadocorretores;
    if (usuarioCorretor() || !c.isActive() || c.isEmpty() || !interessados().isActive())
        return;
    const QVariant interessado = c.field(QStringLiteral("IC_INTERESSADO")).value();
    const QVariant corretor = c.field(QStringLiteral("IC_CORRETOR")).value();
    {
        Transacao t(BancoPrincipal());
        GravarLogInteressado(BancoPrincipal(), interessado, usuario(),
                             QStringLiteral("Excluído corretor ") + c.field(QStringLiteral("CO_NOME")).asString().trimmed());
        SqlQuery q(BancoPrincipal());
        q.setSql(QStringLiteral("delete from INTERESSADOCORRETORES where IC_INTERESSADO = :PINTERESSADO and IC_CORRETOR = :PCORRETOR"));
        q.setParam(QStringLiteral("PINTERESSADO"), interessado);
        q.setParam(QStringLiteral("PCORRETOR"), corretor);
        q.execSql();
        AtualizarAgenciasInteressado(BancoPrincipal(), interessado);
        t.commit();
    }
    Reabrir(c);
}

// ---- look-ups ----

void TFrm_Cad_Interessados::BtnVeiculoClick()
{
    if (!DMSearch)
        return;
    AbrirConsultaCodigo(*this, *DtSrc,
                        {QStringLiteral("VEÍCULOS DE COMUNICAÇÃO - Consulta"), DMSearch->cds_procura_veiculo, EdtVeiculoNome,
                         [](const ds::DataSet &vi, ds::DataSet &in) {
                             in.field(QStringLiteral("IN_VEICULO")).setValue(vi.field(QStringLiteral("VI_CODIGO")).value());
                             if (ds::Field *nome = in.findField(QStringLiteral("VI_NOME")))
                                 nome->setValue(vi.field(QStringLiteral("VI_NOME")).value());
                         }});
}

void TFrm_Cad_Interessados::BtnConsultaCPFClick()
{
    if (!ValidaCPF(RemoveNaoNumericos(EdtCPF->text()))) {
        Informar(QStringLiteral("CPF inválido! Informe um CPF válido para efetuar a Consulta CPF on-line."));
        return;
    }
    TFrm_ConsultaCPF consulta(m_dm, this);
    consulta.DefinirCPF(EdtCPF->text());
    consulta.exec();
}

// ---- attendances ----

void TFrm_Cad_Interessados::abrirAtendimentos()
{
    ds::ClientDataSet &at = m_dm.cds_atendimentos;
    const QVariant codigo = codigoAtual();
    if (!interessados().isActive() || codigo.isNull() || inserindo()) {
        at.close();
        atualizarBotoesAtendimento();
        return;
    }
    if (at.isActive() && at.param(QStringLiteral("PAT_INTERESSADO")) == codigo && at.state() == DataSetState::Browse) {
        at.refresh();
    } else {
        at.close();
        at.setParam(QStringLiteral("PAT_INTERESSADO"), codigo);
        at.open();
    }
    atualizarBotoesAtendimento();
}

void TFrm_Cad_Interessados::atualizarBotoesAtendimento()
{
    const ds::ClientDataSet &at = m_dm.cds_atendimentos;
    const bool aberto = at.isActive();
    const bool somenteLeitura = controle().somenteLeitura();
    BtnNovoAtend->setEnabled(!somenteLeitura && (!aberto || at.state() == DataSetState::Browse));
    BtnExcluirAtend->setEnabled(!somenteLeitura && aberto && !at.isEmpty() && at.state() == DataSetState::Browse);
    BtnGravaAtend->setEnabled(aberto && EmEdicao(at));
    BtnCancelarAtend->setEnabled(aberto && EmEdicao(at));
    const bool linhas = aberto && (!at.isEmpty() || EmEdicao(at));
    for (QWidget *w : std::initializer_list<QWidget *>{EdtTipoContato, EdtTipoContatoNome, BtnTipoContato, EdtAtData, EdtAtHora, MemoAtDescricao})
        w->setEnabled(linhas);
    const Cadeia &in = interessados();
    AtendimentosAgendados1->setEnabled(RegistroJanelas::Principal().TemJanela(JanelasEsperadas::AtendimentosAgendados) && in.isActive()
                                       && !in.isEmpty() && !EmEdicao(in));
    InformacoesAtendimentos1->setEnabled(RegistroJanelas::Principal().TemJanela(JanelasEsperadas::AtendimentosEmAtraso)
                                         && configuracao("CF_INTERESSADOPRAZOATENDIMENTO") == S
                                         && configuracao("CF_INTERESSADODIASATENDIMENTO").toInt() != 0
                                         && (!usuarioCorretor() || (in.isActive() && !in.isEmpty())));
}

void TFrm_Cad_Interessados::marcarAgendado(const QString &valor)
{
    Cadeia &in = interessados();
    ds::Field &f = in.field(QStringLiteral("IN_ATENDIMENTOAGENDADO"));
    if (f.asString() == valor)
        return;
    if (in.state() == DataSetState::Browse) {
        in.edit();
        f.setAsString(valor);
        in.post();
        m_dm.AplicarAlteracoes(in);
    } else {
        f.setAsString(valor);
    }
}

void TFrm_Cad_Interessados::BtnNovoAtendClick()
{
    Cadeia &in = interessados();
    if (!in.isActive() || inserindo() || in.isEmpty()) {
        Informar(GraveAntes);
        return;
    }
    if (in.field(QStringLiteral("IN_ATENDIMENTOAGENDADO")).asString() == S)
        marcarAgendado(QStringLiteral("N"));
    ds::ClientDataSet &at = m_dm.cds_atendimentos;
    if (!at.isActive()) {
        at.setParam(QStringLiteral("PAT_INTERESSADO"), codigoAtual());
        at.open();
    }
    at.append();
    at.field(QStringLiteral("AT_INTERESSADO")).setValue(codigoAtual());
    at.field(QStringLiteral("AT_CODIGO")).setValue(ProximoAtendimento(BancoPrincipal(), codigoAtual()));
    atualizarBotoesAtendimento();
    EdtTipoContato->setFocus();
}

void TFrm_Cad_Interessados::BtnGravaAtendClick()
{
    ds::ClientDataSet &at = m_dm.cds_atendimentos;
    if (!at.isActive() || !EmEdicao(at))
        return;
    at.post();
    m_dm.AplicarAlteracoes(m_dm.cds_atendimentos);
    if (at.state() != DataSetState::Browse)
        return;
    {
        interessados().disableControls();
        const auto volta = qScopeGuard([this] { interessados().enableControls(); });
        marcarAgendado(S);
    }
    lerUltimoAtendimentoDeNovo();
}

void TFrm_Cad_Interessados::BtnCancelarAtendClick()
{
    ds::ClientDataSet &at = m_dm.cds_atendimentos;
    if (at.isActive() && EmEdicao(at))
        at.cancel();
    atualizarBotoesAtendimento();
}

void TFrm_Cad_Interessados::BtnExcluirAtendClick()
{
    ds::ClientDataSet &at = m_dm.cds_atendimentos;
    if (!at.isActive() || at.isEmpty())
        return;
    at.deleteRecord();
    m_dm.AplicarAlteracoes(m_dm.cds_atendimentos);
    atualizarBotoesAtendimento();
    lerUltimoAtendimentoDeNovo();
}

// The last-attendance panel and box read again, an attendance having come or gone.
void TFrm_Cad_Interessados::lerUltimoAtendimentoDeNovo()
{
    m_codigoUltimoAtendimento = QVariant();
    DtSrcDataChange();
}

void TFrm_Cad_Interessados::BtnTipoContatoClick()
{
    if (!interessados().isActive() || inserindo()) {
        Informar(GraveAntes);
        return;
    }
    if (!DMSearch)
        return;
    AbrirConsultaCodigo(*this, *m_fonteAtendimentos,
                        {QStringLiteral("TIPO DE CONTATO - Consulta"), DMSearch->cds_procura_tipocontato, EdtTipoContatoNome,
                         [](const ds::DataSet &tc, ds::DataSet &at) {
                             at.field(QStringLiteral("AT_TIPOCONTATO")).setValue(tc.field(QStringLiteral("TC_CODIGO")).value());
                             if (ds::Field *nome = at.findField(QStringLiteral("TC_DESCRICAO")))
                                 nome->setValue(tc.field(QStringLiteral("TC_DESCRICAO")).value());
                         }});
    atualizarBotoesAtendimento();
}

void TFrm_Cad_Interessados::CBAgendarClick()
{
    Cadeia &in = interessados();
    if (!in.isActive() || !EmEdicao(in) || !CBAgendar->isChecked())
        return;
    SqlQuery q(BancoPrincipal());
    q.setSql(QStringLiteral("select AT_INTERESSADO, AT_DATA FROM ATENDIMENTOS WHERE AT_INTERESSADO = :PINTERESSADO order by AT_CODIGO desc"));
    q.setParam(QStringLiteral("PINTERESSADO"), codigoAtual());
    q.open();
    const QDate ultimo = q.eof() ? QDate() : q.value(1).toDate();
    in.field(QStringLiteral("IN_ATENDIMENTODATA")).setValue(DataProximoAtendimento(ultimo, configuracao("CF_ATENDDIAS").toInt(), Relogio::Hoje()));
    in.field(QStringLiteral("IN_ATENDIMENTOHORA")).setValue(QTime(0, 0));
    in.field(QStringLiteral("IN_ATENDIMENTODESCRICAO")).setValue(configuracao("CF_ATENDDESCRICAO").left(30));
    EdtAgendaData->setFocus();
}

void TFrm_Cad_Interessados::AtendimentosAgendadosClick()
{
    QVariantHash respostas;
    const int item = cbAgenciaNome->currentIndex();
    if (!AbrirJanelaComPropriedades(this, JanelasEsperadas::AtendimentosAgendados,
                                    {{QStringLiteral("gerente"), cbBottomGerente->isChecked() ? S : QStringLiteral("N")},
                                     {QStringLiteral("agencia"), pnAgenciaBottom->isVisible() ? cbAgenciaNome->currentText() : QString()},
                                     {QStringLiteral("codigoAgencia"), item > 1 ? cbAgenciaNome->currentData() : QVariant()}},
                                    {QStringLiteral("interessadoEscolhido")}, &respostas))
        return;
    const QString escolhido = respostas.value(QStringLiteral("interessadoEscolhido")).toString().trimmed();
    if (escolhido.isEmpty())
        return;
    EdtPesquisa->setText(escolhido);
    BtnExecutaPesquisaClick();
    PageControl1->setCurrentWidget(TSCadastro);
    PageControl2->setCurrentWidget(TsAtendimentos);
    EdtAgendaDescricao->setFocus();
}

void TFrm_Cad_Interessados::InformacoesAtendimentosClick()
{
    if (editando()) {
        Informar(QStringLiteral("Por favor, grave ou cancele as alterações no cadastro do interessado selecionado antes de prosseguir para os "
                                "atendimentos."));
        return;
    }
    QVariantHash respostas;
    const int item = cbAgenciaNome->currentIndex();
    if (!AbrirJanelaComPropriedades(this, JanelasEsperadas::AtendimentosEmAtraso,
                                    {{QStringLiteral("gerente"), cbBottomGerente->isChecked() ? S : QStringLiteral("N")},
                                     {QStringLiteral("agencia"), pnAgenciaBottom->isVisible() ? cbAgenciaNome->currentText() : QString()},
                                     {QStringLiteral("codigoAgencia"), item > 1 ? cbAgenciaNome->currentData() : QVariant()}},
                                    {QStringLiteral("interessadoEscolhido"), QStringLiteral("atender")}, &respostas))
        return;
    const QString escolhido = respostas.value(QStringLiteral("interessadoEscolhido")).toString().trimmed();
    if (!respostas.value(QStringLiteral("atender")).toBool() || escolhido.isEmpty())
        return;
    EdtPesquisa->setText(escolhido);
    BtnExecutaPesquisaClick();
    PageControl1->setCurrentWidget(TSCadastro);
    PageControl2->setCurrentWidget(TsAtendimentos);
    BtnNovoAtendClick();
}

void TFrm_Cad_Interessados::abrirLog()
{
    const QVariant codigo = codigoAtual();
    LblLogInteressado->setText(QStringLiteral("Interessado: ") + (codigo.isNull() ? QString() : interessados().field(QStringLiteral("IN_NOME")).asString()));
    m_log->close();
    m_log->setParam(QStringLiteral("PIG_INTERESSADO"), codigo.isNull() ? QVariant(QMetaType::fromType<int>()) : codigo);
    m_log->open();
}

// ---- wanted places ----

void TFrm_Cad_Interessados::abrirCidadesBairros()
{
    if (!m_cidadesDisponiveis->isActive())
        m_cidadesDisponiveis->open();
    const QVariant codigo = codigoAtual().isNull() ? QVariant(QMetaType::fromType<int>()) : codigoAtual();
    for (auto [lista, parametro] : {std::pair<ds::ClientDataSet *, const char *>{&m_dm.cds_interessadoCidades, "PIC_INTERESSADO"},
                                    std::pair<ds::ClientDataSet *, const char *>{&m_dm.cds_interessadoBairros, "PIB_INTERESSADO"}}) {
        lista->close();
        lista->setParam(QString::fromLatin1(parametro), codigo);
        lista->open();
    }
}

void TFrm_Cad_Interessados::abrirBairrosDisponiveis()
{
    Cadeia &b = *m_bairrosDisponiveis;
    b.close();
    const ds::ClientDataSet &cidades = m_dm.cds_interessadoCidades;
    QStringList marcas;
    QList<QVariant> codigos;
    if (cidades.isActive()) {
        for (int i = 0; i < cidades.recordCount(); ++i) {
            ds::DataSet::LeituraLinha linha(const_cast<ds::ClientDataSet &>(cidades), i);
            marcas << QStringLiteral("BA.BA_CIDADE = :PCIDADE%1").arg(i);
            codigos << cidades.field(QStringLiteral("IC_CIDADE")).value();
        }
    }
    // Without wanted cities no district is offered.
    const QString cidadesCondicao = marcas.isEmpty() ? QStringLiteral("1 = 0") : marcas.join(QStringLiteral(" or "));
    b.dst().setSql(QStringLiteral("select DISTINCT BA.BA_CODIGO, BA.BA_NOME, BA.BA_CIDADE, CI.CI_CODIGO, CI.CI_NOME from IMOVEIS IM "
                                  "left outer join BAIRROS BA on BA.BA_CODIGO=IM.IM_BAIRRO "
                                  "left outer join CIDADES CI on CI.CI_CODIGO=BA.BA_CIDADE "
                                  "where (IM.IM_ATIVO = 'S') and (IM.IM_EXCLUIDO <> 'S') and (IM.IM_STATUS <> 'L') and (IM.IM_STATUS <> 'V') "
                                  "and (IM.IM_STATUS <> 'I') and (")
                   + cidadesCondicao + QStringLiteral(") order by BA_NOME, CI_NOME"));
    for (int i = 0; i < codigos.size(); ++i)
        b.setParam(QStringLiteral("PCIDADE%1").arg(i), codigos.at(i));
    b.open();
}

void TFrm_Cad_Interessados::adicionarLugar(bool cidade)
{
    const Cadeia &in = interessados();
    if (!in.isActive() || in.isEmpty() || in.state() != DataSetState::Browse) {
        Informar(cidade ? QStringLiteral("Abra um registro válido antes de incluir as cidades ou salve as alterações!")
                        : QStringLiteral("Abra um registro válido antes de incluir as Bairros ou salve as alterações!"));
        return;
    }
    Cadeia &disponiveis = cidade ? *m_cidadesDisponiveis : *m_bairrosDisponiveis;
    if (!disponiveis.isActive() || disponiveis.isEmpty())
        return;
    const QVariant lugar = disponiveis.field(cidade ? QStringLiteral("CI_CODIGO") : QStringLiteral("BA_CODIGO")).value();
    const QString tabela = cidade ? QStringLiteral("INTERESSADOCIDADES") : QStringLiteral("INTERESSADOBAIRROS");
    const QString colInteressado = cidade ? QStringLiteral("IC_INTERESSADO") : QStringLiteral("IB_INTERESSADO");
    const QString colLugar = cidade ? QStringLiteral("IC_CIDADE") : QStringLiteral("IB_BAIRRO");
    try {
        SqlQuery q(BancoPrincipal());
        q.setSql(QStringLiteral("select %1 FROM %2 where %3 = :PINTERESSADO and %1 = :PLUGAR").arg(colLugar, tabela, colInteressado));
        q.setParam(QStringLiteral("PINTERESSADO"), codigoAtual());
        q.setParam(QStringLiteral("PLUGAR"), lugar);
        q.open();
        if (!q.eof()) {
            Avisar(cidade ? QStringLiteral("Cidade já incluída na lista de interesse!") : QStringLiteral("Bairro já incluído na lista de interesse!"),
                   QStringLiteral("Atenção!"), Dialogos::MB_ICONWARNING);
            return;
        }
        if (lugar.isNull())
            throw std::runtime_error("sem código");
    } catch (const std::exception &) {
        Avisar(cidade ? QStringLiteral("Corretor ou cidade inexistente!") : QStringLiteral("Corretor ou bairro inexistente!"), QStringLiteral("Atenção!"),
               Dialogos::MB_ICONWARNING);
        return;
    }
    ds::ClientDataSet &lista = cidade ? static_cast<ds::ClientDataSet &>(m_dm.cds_interessadoCidades) : m_dm.cds_interessadoBairros;
    lista.append();
    lista.field(colInteressado).setValue(codigoAtual());
    lista.field(colLugar).setValue(lugar);
    lista.post();
    m_dm.AplicarAlteracoes(cidade ? m_dm.cds_interessadoCidades : m_dm.cds_interessadoBairros);
    Reabrir(lista);
}

void TFrm_Cad_Interessados::excluirLugar(bool cidade)
{
    Cadeia &lista = cidade ? m_dm.cds_interessadoCidades : m_dm.cds_interessadoBairros;
    if (!lista.isActive() || lista.isEmpty())
        return;
    lista.deleteRecord();
    m_dm.AplicarAlteracoes(lista);
    if (cidade)
        abrirBairrosDisponiveis();
}

// ---- extra phones ----

void TFrm_Cad_Interessados::btnFoneClick()
{
    const bool abrir = btnFone->text() == u"ABRIR";
    btnFone->setText(abrir ? QStringLiteral("FECHAR") : QStringLiteral("ABRIR"));
    LblFones->setStyleSheet(abrir ? QStringLiteral("color: red") : QString());
    for (QWidget *w : std::initializer_list<QWidget *>{GridFones, btnAdicionar, btnEditar})
        w->setEnabled(abrir);
    GridFones->setMinimumHeight(abrir ? 140 : 47);
}

void TFrm_Cad_Interessados::btnAdicionarClick()
{
    if (btnAdicionar->text() == u"Gravar") {
        ds::ClientDataSet &f = *m_dm2.cds_interessadosTelefones;
        f.post();
        m_dm.AplicarAlteracoes(*m_dm2.cds_interessadosTelefones);
        fimEdicaoFone();
        return;
    }
    if (interessados().state() != DataSetState::Browse || interessados().isEmpty()) {
        Avisar(QStringLiteral("Finalize a alteração/inclusão deste cliente para adicionar na lista de fones!"), QStringLiteral("(ATENÇÃO)"),
               Dialogos::MB_ICONWARNING);
        return;
    }
    ds::ClientDataSet &f = *m_dm2.cds_interessadosTelefones;
    if (!f.isActive()) {
        f.setParam(QStringLiteral("it_cliente"), codigoAtual());
        f.open();
    }
    f.append();
    f.field(QStringLiteral("IT_CLIENTE")).setValue(codigoAtual());
    GridFones->hide();
    PnFoneEdicao->show();
    btnAdicionar->setText(QStringLiteral("Gravar"));
    btnEditar->setText(QStringLiteral("Cancelar"));
    EdtFoneNome->setFocus();
}

void TFrm_Cad_Interessados::btnEditarClick()
{
    ds::ClientDataSet &f = *m_dm2.cds_interessadosTelefones;
    if (btnEditar->text() == u"Cancelar") {
        f.cancel();
        fimEdicaoFone();
        return;
    }
    if (interessados().state() != DataSetState::Browse) {
        Avisar(QStringLiteral("Finalize a alteração/inclusão deste cliente para editar a lista de fones!"), QStringLiteral("(ATENÇÃO)"),
               Dialogos::MB_ICONWARNING);
        return;
    }
    if (!f.isActive() || f.isEmpty())
        return;
    f.edit();
    GridFones->hide();
    PnFoneEdicao->show();
    btnAdicionar->setText(QStringLiteral("Gravar"));
    btnEditar->setText(QStringLiteral("Cancelar"));
}

void TFrm_Cad_Interessados::fimEdicaoFone()
{
    btnAdicionar->setText(QStringLiteral("Adicionar"));
    btnEditar->setText(QStringLiteral("Editar"));
    PnFoneEdicao->hide();
    GridFones->show();
}

void TFrm_Cad_Interessados::btnExcClick()
{
    ds::ClientDataSet &f = *m_dm2.cds_interessadosTelefones;
    if (!f.isActive() || f.isEmpty())
        return;
    f.deleteRecord();
    m_dm.AplicarAlteracoes(*m_dm2.cds_interessadosTelefones);
}

// ---- client link ----

void TFrm_Cad_Interessados::CBClienteCadastradoClick()
{
    const bool marcado = CBClienteCadastrado->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{EdtCliente, EdtClienteNome, BtnCliente})
        w->setEnabled(marcado);
    EdtNome->setEnabled(!marcado);
    BtnCadastrar->setEnabled(!marcado);
    for (QLineEdit *e : {EdtCliente, EdtClienteNome, EdtNome})
        e->setStyleSheet(e->isEnabled() ? QStringLiteral("background: white") : QStringLiteral("background: #d4d0c8"));
}

void TFrm_Cad_Interessados::BtnCadastrarClick()
{
    const Cadeia &in = interessados();
    if (!in.isActive() || in.isEmpty() || in.state() != DataSetState::Browse) {
        Informar(QStringLiteral("Abra um registro válido antes de cadastrar em clientes ou salve as alterações!"));
        return;
    }
    const auto valor = [&in](const char *c) { return in.field(QString::fromLatin1(c)).value(); };
    const std::pair<const char *, QVariant> copias[] = {
        {"CL_NOME", valor("IN_NOME")}, {"CL_ENDERECORES", valor("IN_ENDERECO")}, {"CL_FONERES", valor("IN_FONE")},
        {"CL_CELULAR", valor("IN_CELULAR")}, {"CL_RG", valor("IN_RG")}, {"CL_CPF", valor("IN_CPF")},
        {"CL_LOCALTRAB", valor("IN_TRABALHO")}, {"CL_INTERESSADO", S},
    };
    ds::DataSet *novo = IniciarRegistro(QStringLiteral("Cad_Clientes"), QStringLiteral("TFrm_Cad_Clientes"));
    if (!novo)
        return;
    for (const auto &[campo, v] : copias)
        novo->field(QString::fromLatin1(campo)).setValue(v);
}

void TFrm_Cad_Interessados::BtnClienteClick()
{
    if (!DMSearch)
        return;
    AbrirConsultaCodigo(*this, *DtSrc,
                        {QStringLiteral("CLIENTES - Consulta"), DMSearch->cds_clientes, EdtClienteNome, [](const ds::DataSet &cl, ds::DataSet &in) {
                             const std::pair<const char *, const char *> copias[] = {
                                 {"CL_CODIGO", "IN_CLIENTE"},     {"CL_NOME", "IN_NOME"}, {"CL_FONERES", "IN_FONE"},
                                 {"CL_CELULAR", "IN_CELULAR"},   {"CL_ENDERECORES", "IN_ENDERECO"}, {"CL_RG", "IN_RG"},
                                 {"CL_CPF", "IN_CPF"},           {"CL_LOCALTRAB", "IN_TRABALHO"}, {"CL_NASCIMENTO", "IN_NASCIMENTO"},
                                 {"CL_EMAIL", "IN_EMAIL"}};
                             for (const auto &[de, para] : copias)
                                 if (const ds::Field *f = cl.findField(QString::fromLatin1(de)))
                                     in.field(QString::fromLatin1(para)).setValue(f->value());
                         }});
}

// ---- the property side ----

void TFrm_Cad_Interessados::TSImoveisShow()
{
    const Cadeia &in = interessados();
    if (!in.isActive() || in.isEmpty())
        return;
    const auto busca = qScopeGuard([this] { pnBuscandoRegistros->hide(); });
    pnBuscandoRegistros->show();
    m_indicados->close();
    const auto valor = [&in](const QString &c) { return in.field(c).asString(); };
    const DesejosInteressado desejos{TiposDesejados(valor), valor(QStringLiteral("IN_TIPO_INTERESSE")).trimmed(),
                                     in.field(QStringLiteral("IN_VALOR_MIN")).asCurrency(), in.field(QStringLiteral("IN_VALOR_MAX")).asCurrency(),
                                     in.field(QStringLiteral("IN_QUANT_QUARTOS")).asInteger()};
    const std::optional<ConsultaIndicados> consulta = MontarImoveisIndicados(desejos);
    int linhas = 0;
    if (consulta) {
        try {
            m_indicados->dst().setSql(consulta->sql);
            for (const auto &[nome, v] : consulta->parametros)
                m_indicados->setParam(nome, v);
            m_indicados->open();
            linhas = m_indicados->recordCount();
        } catch (const std::exception &) {
            m_indicados->close();
        }
    }
    LblIndicados->setText(TextoImoveisIndicados(linhas));
}

void TFrm_Cad_Interessados::abrirSelecionados()
{
    ds::ClientDataSet &sel = m_dm.cds_interessadoimoveis;
    const QVariant codigo = codigoAtual();
    sel.close();
    if (codigo.isNull() || inserindo())
        return;
    sel.setParam(QStringLiteral("PII_INTERESSADO"), codigo);
    sel.open();
    DtSrcDataChange();
}

void TFrm_Cad_Interessados::BtnSelecionaImovelClick()
{
    if (editando()) {
        Informar(QStringLiteral("Desculpe, para entrar nesta área o registro deve estar gravado!"));
        return;
    }
    const Cadeia &in = interessados();
    if (!in.isActive() || in.isEmpty())
        return;
    const QString anterior = pnBuscandoRegistrosInterior->text();
    pnBuscandoRegistrosInterior->setText(QStringLiteral("CARREGANDO OFERTAS..."));
    pnBuscandoRegistros->show();
    const auto volta = qScopeGuard([this, anterior] {
        pnBuscandoRegistros->hide();
        pnBuscandoRegistrosInterior->setText(anterior);
    });
    const QString interesse = in.field(QStringLiteral("IN_TIPO_INTERESSE")).asString().trimmed();
    const auto inteiro = [&in](const char *c) {
        const Currency v = in.field(QString::fromLatin1(c)).asCurrency();
        return v > Currency() ? QVariant(qlonglong(v.units() / Currency::Scale)) : QVariant();
    };
    QVariantHash entrada{{QStringLiteral("tipos"), TiposDesejados([&in](const QString &c) { return in.field(c).asString(); })},
                         {QStringLiteral("para"), interesse == u"V" ? 0 : interesse == u"L" ? 1 : 2},
                         {QStringLiteral("quartos"), in.field(QStringLiteral("IN_QUANT_QUARTOS")).asString()},
                         {QStringLiteral("valorDe"), inteiro("IN_VALOR_MIN")},
                         {QStringLiteral("valorAte"), inteiro("IN_VALOR_MAX")},
                         {QStringLiteral("interessado"), codigoAtual()},
                         {QStringLiteral("nomeInteressado"), in.field(QStringLiteral("IN_NOME")).asString()}};
    AbrirJanelaComPropriedades(this, JanelasEsperadas::PesquisaImoveis, entrada);
    try {
        abrirSelecionados();
    } catch (const std::exception &) {
    }
}

void TFrm_Cad_Interessados::BtnExcluirImovelClick()
{
    ds::ClientDataSet &sel = m_dm.cds_interessadoimoveis;
    if (!sel.isActive() || sel.isEmpty()) {
        Informar(QStringLiteral("Desculpe, não existem registro a excluir!"));
        return;
    }
    sel.deleteRecord();
    m_dm.AplicarAlteracoes(m_dm.cds_interessadoimoveis);
    DtSrcDataChange();
}

void TFrm_Cad_Interessados::abrirProposta(const QVariant &imovel)
{
    QVariantHash entrada{{QStringLiteral("Origem"), QStringLiteral("INTERESSADO")}, {QStringLiteral("interessado"), codigoAtual()}};
    if (imovel.isValid())
        entrada.insert(QStringLiteral("ImovelInicial"), imovel);
    AbrirJanelaComPropriedades(this, JanelasEsperadas::Proposta, entrada);
    TSPropostasShow();
}

void TFrm_Cad_Interessados::BtnVisitarImovelClick()
{
    if (inserindo()) {
        Informar(QStringLiteral("Antes de visitar o imóvel selecionado, grave o cadastro de interessados."));
        return;
    }
    const ds::ClientDataSet &sel = m_dm.cds_interessadoimoveis;
    if (!sel.isActive() || sel.isEmpty())
        return;
    const auto im = [&sel](const char *c) { return sel.field(QString::fromLatin1(c)).asString().trimmed(); };
    if (Dialogos::MessageDlg(QStringLiteral("Deseja realmente registrar visita ao imóvel ") + im("II_IMOVEL") + QStringLiteral(" - ")
                                 + im("IM_ENDERECO") + u' ' + im("IM_ENDERECOCOMPL") + u'?',
                             Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao)
        != Dialogos::Sim)
        return;
    const Cadeia &in = interessados();
    const auto v = [&in](const char *c) { return in.field(QString::fromLatin1(c)).value(); };
    const QString imovel = sel.field(QStringLiteral("II_IMOVEL")).asString();
    const std::pair<const char *, QVariant> campos[] = {
        {"VS_TIPOCLIENTE", QStringLiteral("I")}, {"VS_INTERESSADO", v("IN_CODIGO")}, {"VS_NOME", v("IN_NOME")}, {"VS_RG", v("IN_RG")},
        {"VS_FONE", v("IN_FONE")}, {"VS_CELULAR", v("IN_CELULAR")}, {"VS_CPF", v("IN_CPF")}, {"VS_ENDERECO", v("IN_ENDERECO")},
        {"VS_TRABALHO", v("IN_TRABALHO")},
    };
    ds::DataSet *novo = IniciarRegistro(QStringLiteral("Cad_Visitas"), JanelasEsperadas::Visitas);
    if (!novo)
        return;
    // As if typed: the address, the owner and the interest the property allows.
    novo->field(QStringLiteral("VS_IMOVEL")).setText(imovel);
    for (const auto &[campo, valor] : campos)
        if (ds::Field *f = novo->findField(QString::fromLatin1(campo)))
            f->setValue(valor);
}

void TFrm_Cad_Interessados::SpeedButton1Click()
{
    if (!GanchosDeInteressados().geradorRegistrado || !GanchosDeInteressados().geradorRegistrado(QStringLiteral("S")))
        return;
    SqlQuery q(BancoPrincipal());
    q.setSql(QStringLiteral("select count(*) from DOCUMENT WHERE DC_TIPO = 'S'"));
    q.open();
    if (q.value(0).toInt() == 0) {
        Informar(QStringLiteral("Não existe nenhum modelo de documento cadastrado para utilizar dados das Visitas!\r\rPara cadastrar documentos "
                                "modelos para geração de informações, vá até o menu - Cadastro/Secundários/Modelos de Documentos -."));
        return;
    }
    if (GanchosDeInteressados().abrirGerador)
        GanchosDeInteressados().abrirGerador(this, QStringLiteral("S"), QStringLiteral("INTERESSADO"), codigoAtual());
    abrirSelecionados();
}

void TFrm_Cad_Interessados::TSPropostasShow()
{
    const Cadeia &in = interessados();
    if (!in.isActive() || in.isEmpty())
        return;
    if (auto *l = TSPropostas->findChild<QLabel *>(QStringLiteral("LblPropostaInteressado")))
        l->setText(QStringLiteral("Interessado: ") + in.field(QStringLiteral("IN_NOME")).asString() + QStringLiteral("   Código: ")
                   + in.field(QStringLiteral("IN_CODIGO")).displayText());
    m_propostas->close();
    m_propostas->setParam(QStringLiteral("PIR_INTERESSADO"), codigoAtual());
    m_propostas->open();
}

void TFrm_Cad_Interessados::TbVisitasShow()
{
    const Cadeia &in = interessados();
    if (!in.isActive() || codigoAtual().isNull())
        return;
    m_visitas->close();
    m_visitas->setParam(QStringLiteral("PVS_INTERESSADO"), codigoAtual());
    m_visitas->open();
}

void TFrm_Cad_Interessados::SpeedButton3Click()
{
    Cadeia &v = *m_visitas;
    const auto tira = qScopeGuard([&v] {
        if (v.isActive())
            v.setFiltered(false);
    });
    if (v.isActive()) {
        v.setFilter(QStringLiteral("VS_STATUS = 'A'"));
        v.setFiltered(true);
    }
    if (!v.isActive() || v.isEmpty()) {
        Avisar(QStringLiteral("Desculpe, até o momento não existem visitas Ativas."), QStringLiteral("Atenção - [Sem Visitas]"), Dialogos::MB_ICONWARNING);
        return;
    }
    ImprimirVisitasAtivas(this, m_dm, interessados(), v);
}

bool TFrm_Cad_Interessados::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == pnlUltimoAtendimento && evento->type() == QEvent::MouseButtonRelease) {
        seguro([this] { mostrarUltimoAtendimento(); })();
        return true;
    }
    return TFrm_Cad_Pai::eventFilter(objeto, evento);
}
