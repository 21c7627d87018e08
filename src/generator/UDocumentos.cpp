/*
 * Runs the window that joins a stored template with the records that fill it. The template's kind
 * letter picks a row of Tipos, which drives captions, grid list, look-up and messages. Choices by
 * code, filter, marks or all reach abrirLista, which rebuilds the list's statement and remembers
 * its condition. BtnOKClick checks the choice and fetches the template, and executar hands lists
 * and callbacks to ExecucaoGeracao. The lists belong to the report module, so their statements are
 * saved at construction and restored on closing. DefinirCodigo must follow DefinirTipo, since a
 * change of kind clears the code box.
 */
#include "generator/UDocumentos.h"

#include "common/data/Cadeia.h"
#include "common/data/Selecao.h"
#include "common/data/UDM.h"
#include "common/data/UDMReport.h"
#include "common/data/UDMSearch.h"
#include "common/forms/ConsultaCodigo.h"
#include "common/forms/ControlesEdicao.h"
#include "common/forms/ControlesFiltro.h"
#include "common/forms/CadastroPai.h"
#include "common/forms/FuncoesDataSet.h"
#include "common/forms/RegistroJanelas.h"
#include "common/forms/UEditor.h"
#include "common/forms/uFiltroDados.h"
#include "common/library/FuncoesTexto.h"
#include "common/library/Instalacao.h"
#include "common/library/Utilitarios.h"
#include "contracts/reajustes/ListaFiltrada.h"
#include "documents/AberturaGerador.h"
#include "documents/ModelosDocumento.h"
#include "documents/RegistroGeradores.h"
#include "documents/docx/DocumentoDocx.h"
#include "generator/ExecucaoGeracao.h"
#include "generator/GeradorDebitos.h"
#include "generator/GeradorVisita.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "platform/filestore/ArmazemArquivos.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/TratamentoErro.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <algorithm>
#include <string_view>

// The record side of each kind of template.
struct TFrm_Documentos::DefTipo
{
    const char *tipo;
    const char *legenda;           // the code box's label and the choice's caption
    // Captions in the order of the button ids: 0 one record by code, 1 filtered or marked, 2 all.
    const char *itens[3];
    // Differs from the next name for rentals alone. Where both name the same list, executar walks
    // the very list the grid shows and must not reopen it.
    const char *grade;             // the report module's list the grid shows
    const char *lista;             // the list the generator walks
    const char *campoCodigo;       // the list's code field
    // Qualified with the statement's alias, as in "VE.VE_CODIGO", because it goes into a WHERE
    // clause. The plain name above is for reading the field and for sorting.
    const char *colunaCodigo;      // the same in the statement
    int selecao;                   // TipoSelecao of the marked records, -1 none
    // A pointer to a member of TDMSearch, so the table can be constant and exist before any search
    // module does. It is resolved with the window's own module when the look-up opens.
    Cadeia *TDMSearch::*consulta;  // the look-up list, null: none
    const char *tituloConsulta;
    const char *colunas[4][2];     // field and title; null field: hidden
    const char *invalido, *tituloInvalido;
    const char *vazio, *tituloVazio;  // the code found no record
    const char *escolha, *tituloEscolha;  // no record in the list at "Gerar"
    const char *descricaoMarcados;
};

namespace {

// Must be tested before DefTipo::selecao is cast to TipoSelecao, as it is not one of the
// selections.
constexpr int SemSelecao = -1;

const QString AvisoGerando = QStringLiteral("Gerando documento. Aguarde...");
// Goes into the condition after a colon and into the value list without it; both uses take it from
// here so that the names agree.
const QString ParametroCodigo = QStringLiteral("PCODIGO_DOCUMENTO");

// The kind words the registries open the window with.
const std::pair<const char *, const char *> PalavrasTipo[] = {
    {"CLIENTE", "C"}, {"LOCACAO", "L"}, {"VENDA", "V"}, {"IMOVEL", "I"}, {"PROPOSTA", "P"}, {"VISITA", "S"},
    {"INTERESSADO", "S"},
};

// Accepts null, which the table uses for texts a kind does not have, and gives an empty text for
// it.
QString Texto(const char *c)
{
    return c ? QString::fromUtf8(c) : QString();
}

} // namespace

namespace {

// The values follow the field order of DefTipo. The first row must remain the rentals', since
// criarJanela takes the initial captions from Tipos[0]. Proposals have no look-up list and visits
// no marked selection; the window tests for both.
const TFrm_Documentos::DefTipo Tipos[] = {
    {"L", "Locação", {"Selecionada", "Filtradas", "Todas"}, "cds_locacoesdocTEMP", "cds_locacoesdoc", "LO_CODIGO",
     "LO.LO_CODIGO", int(TipoSelecao::Locacoes), &TDMSearch::cds_procura_locacao, "LOCAÇÕES - Consulta",
     {{"LO_CODIGO", "Código"}, {"IM_ENDERECO", "Endereço"}, {"CL_NOME", "Nome Locatário"}, {"CL_NOME_1", "Nome Proprietário"}},
     "Código de locação inválido. Por favor, informe um código válido.", "Erro (Código da Locação)",
     "Código de locação inválido. Por favor, informe um código válido.", "Erro (Código da Locação)",
     "Por favor, selecione a(s) locação(ões) antes de gerar documentos.", "Atenção (Locação)", "Locações Selecionadas"},
    {"V", "Venda", {"Selecionada", "Filtradas", "Todas"}, "cds_vendasdoc", "cds_vendasdoc", "VE_CODIGO", "VE.VE_CODIGO",
     int(TipoSelecao::Vendas), &TDMSearch::cds_procura_venda, "VENDAS - Consulta",
     {{"VE_CODIGO", "Código"}, {"IM_ENDERECO", "Endereço"}, {"CL_NOME", "Nome Comprador"}, {"CL_NOME_1", "Nome Proprietário"}},
     "Código da venda inválido. Por favor, informe um código válido.", "Erro (Código da Venda)",
     "Código da venda inválido. Por favor, informe um código válido.", "Erro (Código da Venda)",
     "Por favor, selecione a(s) vendas antes de gerar documentos.", "Atenção (Vendas)", "Vendas Selecionadas"},
    {"I", "Imóvel", {"Selecionado", "Filtrados", "Todos"}, "cds_imoveisrel", "cds_imoveisrel", "IM_CODIGO", "IM.IM_CODIGO",
     int(TipoSelecao::Imoveis), &TDMSearch::cds_imoveisativos, "IMÓVEIS - Consulta",
     {{"IM_CODIGO", "Código"}, {"IM_ENDERECO", "Endereço"}, {"CL_NOME", "Nome Proprietário"}, {nullptr, nullptr}},
     "Código do imóvel inválido. Por favor, informe outro código.", "Erro (Código Imóvel)",
     "Código do imóvel inválido. Por favor, informe outro código.", "Erro (Código Imóvel)",
     "Por favor, selecione o(s) imóvel(is) antes de gerar documentos.", "Atenção (Imóveis)", "Imóveis Selecionados"},
    {"C", "Cliente", {"Selecionado", "Filtrados", "Todos"}, "cds_clientes", "cds_clientes", "CL_CODIGO", "CL.CL_CODIGO",
     int(TipoSelecao::Clientes), &TDMSearch::cds_clientes, "CLIENTES - Consulta",
     {{"CL_CODIGO", "Código"}, {"CL_NOME", "Nome Cliente"}, {nullptr, nullptr}, {nullptr, nullptr}},
     "Código do cliente inválido. Por favor, informe outro código.", "Erro (Código Cliente)",
     "Código do cliente inválido. Por favor, informe outro código.", "Erro (Código Cliente)",
     "Por favor, selecione o(s) cliente(s) antes de gerar documentos.", "Atenção (Clientes)", "Clientes Selecionados"},
    {"P", "Proposta", {"Selecionado", "Filtrados", "Todos"}, "cds_ImovelPropostas", "cds_ImovelPropostas", "IR_CODIGO",
     "IR.IR_CODIGO", int(TipoSelecao::Propostas), nullptr, "",
     {{"IR_CODIGO", "Código"}, {"IN_NOME", "Nome Interessado"}, {nullptr, nullptr}, {nullptr, nullptr}},
     "Código da proposta inválido. Por favor, informe um código válido.", "Erro (Código da Propposta)",
     "Código da propota inválido. Por favor, informe um código válido.", "Erro (Código da Proposta)",
     "Por favor, selecione a(s) proposta(s) antes de gerar documentos.", "Atenção (Propostas)", "Propostas Selecionadas"},
    {"S", "Visita", {"Selecionado", "Filtrados", "Todos"}, "cds_docvisitas", "cds_docvisitas", "VS_CODIGO", "VS.VS_CODIGO",
     SemSelecao, &TDMSearch::cds_visitasA, "CLIENTES - Consulta",
     {{"VS_CODIGO", "Código"}, {"VS_NOME", "Nome Cliente"}, {"IM_ENDERECO", "Endereço Imóvel"}, {nullptr, nullptr}},
     "Código da visita inválido. Por favor, informe outro código.", "Erro (Código Visita)",
     "Código da visita inválido. Por favor, informe outro código.", "Erro (Código Visita)",
     "Por favor, selecione a(s) Visitas antes de gerar documentos.", "Atenção (Visitas)", nullptr},
};

// Returns a pointer into the constant table, valid for the whole program, or null for an empty or
// unlisted kind. Since "D" is answered with the rentals' row, def->tipo is then "L": code that
// must know about debts has to test the template's kind instead.
const TFrm_Documentos::DefTipo *DefDoTipo(const QString &tipo)
{
    // Debts are chosen as rentals are.
    const QString linha = tipo == u"D" ? QStringLiteral("L") : tipo;
    for (const auto &def : Tipos)
        if (linha == QLatin1String(def.tipo))
            return &def;
    return nullptr;
}

bool Locacoes(const TFrm_Documentos::DefTipo &def)
{
    // Compares the text, not the pointers. It is true for rentals and also for debts, which share
    // their row.
    return def.lista == std::string_view("cds_locacoesdoc");
}

void Erro(const QString &texto, const QString &titulo)
{
    Dialogos::MessageBox(texto, titulo, Dialogos::MB_OK | Dialogos::MB_ICONERROR);
}

// Expects the word trimmed and in capitals, as DefinirTipo passes it. "VENDA" gives "V", "T" is
// returned as it is, and an empty or unknown longer word gives the empty text.
QString TipoDaPalavra(const QString &palavra)
{
    for (const auto &[texto, tipo] : PalavrasTipo)
        if (palavra == QLatin1String(texto))
            return QLatin1String(tipo);
    // The protocol registry gives the kind's own letter ("T").
    return palavra.size() == 1 ? palavra : QString();
}

} // namespace

// Opens the window on all templates; a caller then narrows them with DefinirTipo, GerarRecibos or
// DocumentoDebito. The modules are kept by reference and must outlive the window. ExecutarEditor
// is a replaceable function that shows the editor modally unless another is set.
TFrm_Documentos::TFrm_Documentos(QWidget *dono, TDM &dm, TDMReport &relatorios, TDMSearch &busca)
    : QDialog(dono)
    , ExecutarEditor([](TfrmEditor &editor) { editor.exec(); })
    , m_dm(dm)
    , m_relatorios(relatorios)
    , m_busca(busca)
    , m_db(dm.SQLConnect())
    , m_modelos(std::make_unique<Cadeia>(nullptr, QStringLiteral("cds_documentos"), QStringLiteral("DOCUMENT"),
                                         QStringLiteral("select * from DOCUMENT order by DC_CODIGO")))
{
    setObjectName(QStringLiteral("Frm_Documentos"));
    setWindowTitle(QStringLiteral("Gerador de Documentos"));
    m_modelos->dst().setDatabase(m_db);
    m_modelos->declarar({{"DC_CODIGO", ds::FieldType::Integer, 0, "Código", 0, "000"},
                         {"DC_SIGLA", ds::FieldType::String, 2, "Sigla"},
                         {"DC_DESCRICAO", ds::FieldType::String, 51, "Descrição"},
                         {"DC_NOME", ds::FieldType::String, 250, "Nome"},
                         {"DC_TIPO", ds::FieldType::String, 1, "Tipo"}});
    CampoCalculado(*m_modelos, "TIPO", ds::FieldType::String, 30).setDisplayLabel(QStringLiteral("Dados"));
    // Works out the "Dados" column for each template row. A kind that is not in the table shows an
    // empty word.
    m_modelos->onCalcFields = [](ds::DataSet &d) {
        static const std::pair<const char *, const char *> palavras[] = {
            {"L", "Locação"}, {"V", "Venda"}, {"I", "imóvel"}, {"C", "Clientes"}, {"D", "Débitos"}, {"S", "Visitas"}};
        QString palavra;
        for (const auto &[tipo, texto] : palavras)
            if (d.field(QStringLiteral("DC_TIPO")).asString() == QLatin1String(tipo))
                palavra = QString::fromUtf8(texto);
        d.field(QStringLiteral("TIPO")).setValue(palavra);
    };
    // Saves the statements before anything changes them. This must precede abrirModelos, because
    // modeloMudou can already reopen a list to learn its columns. Most kinds name the same list
    // twice, and the contains test keeps the first saved text.
    for (const auto &def : Tipos)
        for (const char *nome : {def.grade, def.lista})
            if (auto *c = m_relatorios.findChild<Cadeia *>(QLatin1String(nome)); c && !m_textosSalvos.contains(c))
                m_textosSalvos.insert(c, c->dst().sql());
    // The widgets have to exist before the templates are opened, since abrirModelos ends in
    // modeloMudou, which writes to them.
    criarJanela();
    abrirModelos(m_modelos->dst().sql());
    if (m_modelos->isEmpty())
        Dialogos::MessageBox(QStringLiteral("Não existe nenhum modelo de documentos cadastrado. Por favor, cadastre os modelos em "
                                            "\"Cadastros - Secundários - Modelos de Documentos\"!"),
                             QStringLiteral("Atenção (Modelo de Documentos)"), Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
}

// The sources are detached by hand because m_modelos, a member, is destroyed before the child
// objects of the window, and DsDocumentos would otherwise still point to it.
TFrm_Documentos::~TFrm_Documentos()
{
    restaurarListas();
    DsDocumentos->setDataSet(nullptr);
    DtSrc->setDataSet(nullptr);
}

// Builds the widgets first and connects the signals last, so no handler can run on a half-built
// window.
void TFrm_Documentos::criarJanela()
{
    DsDocumentos = new ds::DataSource(m_modelos.get(), this);
    DtSrc = new ds::DataSource(this);

    LblTitulo = Titulo(this, QStringLiteral("Gerador de Documentos"));
    auto *produto = new QLabel(QStringLiteral("Velq"), this);
    BtnAjuda = Botao(this, QStringLiteral("Ajuda Modelo"));
    BtnAjuda->setObjectName(QStringLiteral("BtnAjuda"));
    BtnAjuda->setToolTip(QStringLiteral("Ajuda para elaboração dos documentos"));
    // The button is live only if the help window is registered in this program; emExecucao repeats
    // the same test after a run.
    BtnAjuda->setEnabled(RegistroJanelas::Principal().TemJanela(QStringLiteral("TFrm_DocumentosAjuda")));
    auto *topo = new QHBoxLayout;
    topo->addWidget(LblTitulo);
    topo->addWidget(produto);
    topo->addStretch();
    topo->addWidget(BtnAjuda);

    // The templates.
    auto *esquerda = new QVBoxLayout;
    esquerda->addWidget(new QLabel(QStringLiteral("  Selecione o Modelo"), this));
    GridModelo = new ds::DbGrid(this);
    GridModelo->setObjectName(QStringLiteral("GridModelo"));
    GridModelo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridModelo->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridModelo->setDataSource(DsDocumentos);
    MostrarSoCampos(GridModelo, {QStringLiteral("DC_CODIGO"), QStringLiteral("DC_SIGLA"), QStringLiteral("DC_DESCRICAO"),
                                 QStringLiteral("DC_NOME"), QStringLiteral("TIPO")});
    GridModelo->setFieldWidth(QStringLiteral("DC_CODIGO"), 50);
    GridModelo->setFieldWidth(QStringLiteral("DC_SIGLA"), 45);
    GridModelo->setFieldWidth(QStringLiteral("DC_DESCRICAO"), 160);
    GridModelo->setFieldWidth(QStringLiteral("DC_NOME"), 120);
    GridModelo->setFieldWidth(QStringLiteral("TIPO"), 70);
    esquerda->addWidget(GridModelo, 1);
    esquerda->addWidget(new QLabel(QStringLiteral(" Selecionado"), this));
    EdtSelecionado = new QLineEdit(this);
    EdtSelecionado->setObjectName(QStringLiteral("EdtSelecionado"));
    EdtSelecionado->setReadOnly(true);
    esquerda->addWidget(EdtSelecionado);

    // The records.
    PnlDados = new QWidget(this);
    PnlDados->setObjectName(QStringLiteral("PnlDados"));
    auto *dados = new QVBoxLayout(PnlDados);
    dados->setContentsMargins(0, 0, 0, 0);
    GrupoSelecao = new QGroupBox(QStringLiteral("Locação"), PnlDados);
    GrupoSelecao->setObjectName(QStringLiteral("RGSelecao"));
    RGSelecao = new QButtonGroup(this);
    auto *opcoes = new QHBoxLayout(GrupoSelecao);
    for (int i = 0; i < 3; ++i) {
        auto *opcao = new QRadioButton(Texto(Tipos[0].itens[i]), GrupoSelecao);
        // The id given here is what checkedId returns later: 0 by code, 1 filtered, 2 all.
        RGSelecao->addButton(opcao, i);
        OpcoesSelecao << opcao;
        opcoes->addWidget(opcao);
    }
    OpcoesSelecao[0]->setChecked(true);
    LblLocVenda = new QLabel(QStringLiteral("Locação"), PnlDados);
    LblLocVenda->setObjectName(QStringLiteral("LblLocVenda"));
    EdtLocacao = new QLineEdit(PnlDados);
    EdtLocacao->setObjectName(QStringLiteral("EdtLocacao"));
    EdtLocacao->setMaxLength(6);
    EdtLocacao->setMaximumWidth(80);
    EdtLocacao->setToolTip(QStringLiteral("Informe o código da locação"));
    // Lets eventFilter see F3 typed in the code box and open the look-up.
    EdtLocacao->installEventFilter(this);
    BtnLocacao = Botao(PnlDados, QStringLiteral("..."));
    BtnLocacao->setObjectName(QStringLiteral("BtnLocacao"));
    BtnLocacao->setMaximumWidth(30);
    BtnLocacao->setFocusPolicy(Qt::NoFocus);
    btnFiltrar = Botao(PnlDados, QStringLiteral("Fi&ltrar"));
    btnFiltrar->setObjectName(QStringLiteral("btnFiltrar"));
    btnFiltrar->setToolTip(QStringLiteral("Filtra as locações"));
    BtnMarcados = Botao(PnlDados, QStringLiteral("✓"));
    BtnMarcados->setObjectName(QStringLiteral("BtnMarcados"));
    BtnMarcados->setToolTip(QStringLiteral("Aplica as locações selecionadas"));
    BtnMarcados->setMaximumWidth(30);
    auto *codigo = new QHBoxLayout;
    codigo->addWidget(LblLocVenda);
    codigo->addWidget(EdtLocacao);
    codigo->addWidget(BtnLocacao);
    codigo->addWidget(btnFiltrar);
    codigo->addWidget(BtnMarcados);
    codigo->addStretch();

    pnFiltro = new QWidget(PnlDados);
    pnFiltro->setObjectName(QStringLiteral("pnFiltro"));
    auto *filtro = new QHBoxLayout(pnFiltro);
    filtro->setContentsMargins(0, 0, 0, 0);
    filtro->addWidget(new QLabel(QStringLiteral("Filtro Ativo:"), pnFiltro));
    lblFiltro = new QLabel(pnFiltro);
    lblFiltro->setObjectName(QStringLiteral("lblFiltro"));
    filtro->addWidget(lblFiltro, 1);
    btnRemover = Botao(pnFiltro, QStringLiteral("Retira Filtro"));
    btnRemover->setObjectName(QStringLiteral("btnRemover"));
    filtro->addWidget(btnRemover);
    pnFiltro->hide();

    ProgressBar2 = new QProgressBar(PnlDados);
    ProgressBar2->setObjectName(QStringLiteral("ProgressBar2"));
    LblPosicao = new QLabel(QStringLiteral("0/0"), PnlDados);
    LblPosicao->setObjectName(QStringLiteral("LblPosicao"));
    BtnCancelaProcesso = Botao(PnlDados, QStringLiteral("Cancelar"));
    BtnCancelaProcesso->setObjectName(QStringLiteral("BtnCancelaProcesso"));
    auto *execucao = new QHBoxLayout;
    execucao->addWidget(ProgressBar2, 1);
    execucao->addWidget(LblPosicao);
    execucao->addWidget(BtnCancelaProcesso);
    // The casts give the braced list a single element type, without which the loop would not
    // compile.
    for (QWidget *w : {static_cast<QWidget *>(ProgressBar2), static_cast<QWidget *>(LblPosicao),
                       static_cast<QWidget *>(BtnCancelaProcesso)})
        w->hide();

    DBGridLista = new ds::DbGrid(PnlDados);
    DBGridLista->setObjectName(QStringLiteral("DBGridLista"));
    DBGridLista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridLista->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridLista->setDataSource(DtSrc);
    // Widths that show the kinds' titles whole ("Nome Proprietário").
    for (const char *campo : {"LO_CODIGO", "VE_CODIGO", "IM_CODIGO", "CL_CODIGO", "IR_CODIGO", "VS_CODIGO"})
        DBGridLista->setFieldWidth(QLatin1String(campo), 60);
    for (const char *campo : {"CL_NOME", "CL_NOME_1", "IN_NOME", "VS_NOME"})
        DBGridLista->setFieldWidth(QLatin1String(campo), 150);
    DBGridLista->setFieldWidth(QStringLiteral("IM_ENDERECO"), 200);
    dados->addWidget(GrupoSelecao);
    dados->addLayout(codigo);
    dados->addWidget(pnFiltro);
    dados->addLayout(execucao);
    dados->addWidget(DBGridLista, 1);

    LblDebitos = new QLabel(QStringLiteral("Modelo com dados de Debitos devem ser gerados a partir dos recibos!"), this);
    LblDebitos->setObjectName(QStringLiteral("LblDebitos"));
    LblDebitos->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    LblDebitos->setWordWrap(true);
    LblDebitos->setAlignment(Qt::AlignCenter);
    LblDebitos->hide();

    auto *meio = new QHBoxLayout;
    meio->addLayout(esquerda, 5);
    meio->addWidget(PnlDados, 6);
    meio->addWidget(LblDebitos, 6);

    LblAguarde = new QLabel(AvisoPadrao(), this);
    LblAguarde->setObjectName(QStringLiteral("LblAguarde"));
    LblAguarde->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    BtnOK = Botao(this, QStringLiteral("&Gerar"));
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->setToolTip(QStringLiteral("Gera o documento"));
    BtnCancelar = Botao(this, QStringLiteral("&Cancelar"));
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    BtnCancelar->setToolTip(QStringLiteral("Cancela a geração do documento"));
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(LblAguarde, 1);
    rodape->addWidget(BtnOK);
    rodape->addWidget(BtnCancelar);

    auto *v = new QVBoxLayout(this);
    v->addLayout(topo);
    v->addLayout(meio, 1);
    v->addLayout(rodape);
    resize(1100, 560);

    // A signal that carries a field concerns that field alone and is ignored; one without a field
    // means the record as a whole may be another.
    connect(DsDocumentos, &ds::DataSource::dataChanged, this, [this](ds::Field *campo) {
        if (!campo)
            modeloMudou();
    });
    connect(DsDocumentos, &ds::DataSource::scrolled, this, &TFrm_Documentos::modeloMudou);
    connect(DsDocumentos, &ds::DataSource::dataSetChanged, this, &TFrm_Documentos::modeloMudou);
    connect(RGSelecao, &QButtonGroup::idClicked, this, Seguro([this] { RGSelecaoClick(); }));
    connect(BtnLocacao, &QPushButton::clicked, this, Seguro([this] { BtnLocacaoClick(); }));
    connect(btnFiltrar, &QPushButton::clicked, this, Seguro([this] { btnFiltrarClick(); }));
    connect(BtnMarcados, &QPushButton::clicked, this, Seguro([this] { BtnMarcadosClick(); }));
    connect(btnRemover, &QPushButton::clicked, this, Seguro([this] { btnRemoverClick(); }));
    connect(BtnAjuda, &QPushButton::clicked, this, Seguro([this] { BtnAjudaClick(); }));
    connect(BtnCancelaProcesso, &QPushButton::clicked, this, [this] { BtnCancelaProcessoClick(); });
    connect(BtnOK, &QPushButton::clicked, this, Seguro([this] { BtnOKClick(); }));
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Each connection captures its own grid, so one handler sorts whichever grid was clicked.
    for (ds::DbGrid *g : {GridModelo, DBGridLista})
        connect(g, &ds::DbGrid::titleClicked, this, [this, g](ds::Field *f) { ordenar(g, f); });
}

const TFrm_Documentos::DefTipo *TFrm_Documentos::defAtual() const
{
    return DefDoTipo(TipoAtual());
}

// Empty while the templates are closed or there are none, which DefDoTipo turns into null. The
// trim lets a padded column value still match a one-letter kind.
QString TFrm_Documentos::TipoAtual() const
{
    if (!m_modelos->isActive() || m_modelos->isEmpty())
        return {};
    return m_modelos->field(QStringLiteral("DC_TIPO")).asString().trimmed();
}

// Replaces the template list. Both the list and its inner data set are closed before the statement
// changes, and the values are set after it, as they belong to the new text. The final modeloMudou
// is called directly, so the window is brought up to date whatever signals the opening sent.
void TFrm_Documentos::abrirModelos(const QString &sql, const QList<std::pair<QString, QVariant>> &valores)
{
    m_modelos->close();
    m_modelos->dst().close();
    m_modelos->dst().setSql(sql);
    for (const auto &[nome, valor] : valores)
        m_modelos->dst().setParam(nome, valor);
    m_modelos->open();
    m_modelos->first();
    modeloMudou();
}

// An unknown word leaves the present template list as it is. A caller that also gives a code must
// do so afterwards, because opening the templates can change the kind and clear the box.
void TFrm_Documentos::DefinirTipo(const QString &palavra)
{
    m_palavra = palavra;
    const QString tipo = TipoDaPalavra(palavra.trimmed().toUpper());
    if (tipo.isEmpty())
        return;
    // The prospect registry's visit receipt: the code box holds the prospect,
    // whose selected properties make the document; no visit is chosen.
    if (palavra.trimmed().toUpper() == u"INTERESSADO") {
        ModoInteressado = true;
        LblLocVenda->setText(QStringLiteral("Interessado"));
        // Read-only is also the mark by which modeloMudou, RGSelecaoClick and emExecucao keep the
        // look-up button disabled; disabling the button alone would not last.
        EdtLocacao->setReadOnly(true);
        for (QWidget *w : {static_cast<QWidget *>(BtnLocacao), static_cast<QWidget *>(btnFiltrar),
                           static_cast<QWidget *>(BtnMarcados), static_cast<QWidget *>(GrupoSelecao)})
            w->setEnabled(false);
    }
    abrirModelos(QStringLiteral("select * from DOCUMENT WHERE DC_TIPO = :TIPO order by DC_SIGLA"),
                 {{QStringLiteral("TIPO"), tipo}});
}

QVariant TFrm_Documentos::codigo() const
{
    return EdtLocacao->text();
}

// Sets the text alone; nothing is searched until "Gerar". The text must be a plain number to pass
// codigoDigitado.
void TFrm_Documentos::DefinirCodigo(const QVariant &codigo)
{
    EdtLocacao->setText(codigo.toString());
}

// Brings the record side in line with the current template. It is reached from three signals and
// from abrirModelos, often several times for one change, so it has to be repeatable. A debt
// template opened outside the receipts hides the records and "Gerar" and shows the notice instead.
void TFrm_Documentos::modeloMudou()
{
    const QString tipo = TipoAtual();
    const bool debitoForaDosRecibos = tipo == u"D" && !m_deRecibos;
    PnlDados->setVisible(!debitoForaDosRecibos);
    BtnOK->setVisible(!debitoForaDosRecibos);
    LblDebitos->setVisible(debitoForaDosRecibos);
    EdtSelecionado->setText(m_modelos->isActive() && !m_modelos->isEmpty()
                                ? m_modelos->field(QStringLiteral("DC_DESCRICAO")).asString().toUpper()
                                : QString());
    // Moving between two templates of one kind, say two sale contracts, ends here, so the code,
    // filter and listed records already chosen are kept.
    if (tipo == m_tipoPreparado)
        return;
    // During a run the choice stays: closing the list here would take it away from the generator
    // that is walking it. Otherwise the old kind's list is closed before m_grade moves on.
    if (!m_emExecucao) {
        EdtLocacao->clear();
        m_descricaoFiltro.clear();
        m_condicao.reset();
        if (m_grade)
            m_grade->close();
        pnFiltro->hide();
    }
    const DefTipo *def = DefDoTipo(tipo);
    // No table row means no records to choose, as with kind "T" or an empty template list. The
    // choice goes back to the code and m_tipoPreparado keeps the last kind that was prepared.
    if (!def) {
        OpcoesSelecao[0]->setChecked(true);
        RGSelecaoClick();
        return;
    }
    GrupoSelecao->setTitle(Texto(def->legenda));
    LblLocVenda->setText(Texto(def->legenda));
    for (int i = 0; i < 3; ++i)
        OpcoesSelecao[i]->setText(Texto(def->itens[i]));
    // Debts and rentals get the same list here. The title texts are set before the grid is told
    // which fields to show.
    m_grade = m_relatorios.findChild<Cadeia *>(QLatin1String(def->grade));
    DtSrc->setDataSet(m_grade);
    titularColunas(*def);
    QStringList campos;
    for (const auto &coluna : def->colunas)
        if (coluna[0])
            campos << QLatin1String(coluna[0]);
    MostrarSoCampos(DBGridLista, campos);
    BtnLocacao->setEnabled(def->consulta && !EdtLocacao->isReadOnly());
    m_tipoPreparado = tipo;
}

void TFrm_Documentos::mostrarFiltro()
{
    lblFiltro->setText(m_descricaoFiltro);
    pnFiltro->setVisible(!m_descricaoFiltro.isEmpty());
}

// Single way in for every choice of records. It starts from the saved statement, so conditions
// replace one another and do not pile up. For the sale 12 the condition is "VE.VE_CODIGO =
// :PCODIGO_DOCUMENTO" with the value 12; an empty condition lists everything.
void TFrm_Documentos::abrirLista(const QString &condicao, const QList<std::pair<QString, QVariant>> &valores)
{
    const DefTipo *def = defAtual();
    if (!def || !m_grade)
        return;
    m_grade->close();
    m_grade->dst().close();
    const QString base = m_textosSalvos.value(m_grade);
    m_grade->dst().setSql(condicao.isEmpty() ? base : ControleCadastro::ComCondicao(base, condicao));
    for (const auto &[nome, valor] : valores)
        m_grade->dst().setParam(nome, valor);
    // The former sort is dropped before opening, as it may be one the user picked by a column
    // title; the code order is set once the records are there.
    m_grade->setIndexFieldNames({});
    m_grade->open();
    titularColunas(*def);
    m_grade->setIndexFieldNames(QLatin1String(def->campoCodigo));
    // Stored last, so a failed opening does not record its condition. An empty text still counts
    // as a choice ("Todas"), unlike an unset m_condicao. The new value is built before the old one
    // is replaced, which lets BtnOKClick pass m_condicao's own parts.
    m_condicao = Condicao{condicao, valores};
}

void TFrm_Documentos::titularColunas(const DefTipo &def)
{
    if (!m_grade)
        return;
    // A list never opened has only its declared fields: an empty opening
    // gives it the others, which it keeps once closed.
    const bool faltam = std::any_of(std::begin(def.colunas), std::end(def.colunas), [&](const auto &coluna) {
        return coluna[0] && !m_grade->findField(QLatin1String(coluna[0]));
    });
    if (faltam && !m_grade->isActive()) {
        const QString base = m_textosSalvos.value(m_grade);
        m_grade->dst().close();
        // A condition that no row meets: the statement returns its columns without loading
        // records. The saved text is put back afterwards, so the probe leaves no trace in the
        // list.
        m_grade->dst().setSql(ControleCadastro::ComCondicao(base, QStringLiteral("1 = 0")));
        m_grade->open();
        m_grade->close();
        m_grade->dst().close();
        m_grade->dst().setSql(base);
    }
    for (const auto &coluna : def.colunas)
        if (coluna[0])
            if (ds::Field *f = m_grade->findField(QLatin1String(coluna[0])))
                f->setDisplayLabel(QString::fromUtf8(coluna[1]));
}

// Runs from done and again from the destructor, which covers a window destroyed without closing;
// the second pass just assigns the same texts. While the prospect mode is on, the grid's list is
// passed over.
void TFrm_Documentos::restaurarListas()
{
    for (auto it = m_textosSalvos.cbegin(); it != m_textosSalvos.cend(); ++it) {
        if (ModoInteressado && it.key() == m_grade)
            continue;
        it.key()->close();
        it.key()->dst().close();
        it.key()->dst().setSql(it.value());
        it.key()->setIndexFieldNames({});
    }
}

// Applies the checked choice: by code it opens nothing yet, filtered closes the list and waits for
// a filter or marks, and all opens the whole list at once. Checking a button from code does not
// emit idClicked, so such callers must call this themselves when they want its effect.
void TFrm_Documentos::RGSelecaoClick()
{
    const int escolha = RGSelecao->checkedId();
    const bool codigo = escolha == 0;
    EdtLocacao->setEnabled(codigo);
    const DefTipo *def = defAtual();
    BtnLocacao->setEnabled(codigo && def && def->consulta && !EdtLocacao->isReadOnly());
    if (codigo && EdtLocacao->isVisible())
        EdtLocacao->setFocus();
    if (escolha == 2) {
        EdtLocacao->clear();
        m_descricaoFiltro.clear();
        abrirLista({}, {});
    } else if (m_grade) {
        m_grade->close();
        m_condicao.reset();
    }
    mostrarFiltro();
}

void TFrm_Documentos::BtnLocacaoClick()
{
    const DefTipo *def = defAtual();
    // The button's state is tested because F3 arrives here without passing through the button, and
    // must respect the same conditions.
    if (!def || !def->consulta || !BtnLocacao->isEnabled())
        return;
    Cadeia &lista = *(m_busca.*(def->consulta));
    // Closes the look-up list on every way out, also on an error. The chosen code is therefore
    // read before the function ends.
    const auto fechar = qScopeGuard([&lista] { lista.close(); });
    if (!EscolherNaListaConsulta(this, lista, Texto(def->tituloConsulta)))
        return;
    EdtLocacao->setText(lista.field(QLatin1String(def->campoCodigo)).displayText());
    EdtLocacao->setFocus();
}

// Switches to the filtered choice, lets the user compose a filter and reopens the list with it.
// Cancelling leaves the list closed with no condition, while the choice stays on "Filtradas".
void TFrm_Documentos::btnFiltrarClick()
{
    const DefTipo *def = defAtual();
    if (!def || !m_grade)
        return;
    OpcoesSelecao[1]->setChecked(true);
    RGSelecaoClick();
    TfrmFiltroDados filtro(this);
    // RGSelecaoClick has just closed the list, and the filter form receives it open but without
    // records, so its fields are there and nothing is loaded in vain.
    if (!m_grade->isActive())
        abrirLista(QStringLiteral("1 = 0"), {});
    filtro.DefinirDataSet(m_grade, m_grade->dst().sql());
    filtro.LblTitulo->setText(QStringLiteral("Filtro ao ") + windowTitle());
    filtro.exec();
    if (filtro.GetCancelado()) {
        m_grade->close();
        m_condicao.reset();
        update();
        return;
    }
    // Used in parentheses below, so that an OR inside the filter stays together when it is joined
    // to the conditions of the saved statement.
    const QString condicao = filtro.GetFiltroSQL().trimmed();
    try {
        // Visits keep their list whatever the filter says.
        if (def->tipo == std::string_view("S"))
            abrirLista({}, {});
        else
            abrirLista(condicao.isEmpty() ? QString() : QStringLiteral("(") + condicao + QStringLiteral(")"), {});
        m_descricaoFiltro = filtro.GetDescricaoFiltro();
    } catch (const std::exception &erro) {
        Dialogos::MessageDlg(QStringLiteral("Erro ao tentar aplicar o filtro! ") + QString::fromUtf8(erro.what()),
                             Dialogos::Tipo::Erro, Dialogos::BotaoOk);
        // A filter the database refuses falls back to the full list instead of leaving the grid
        // closed.
        abrirLista({}, {});
    }
    mostrarFiltro();
    // Kinds other than rentals generate the one record in the code box, so the box receives the
    // first one listed. If the filter finds sales 7, 12 and 30, sorted by code, the box shows 7.
    // Proposals and visits keep the box as it was.
    if (m_grade->isActive() && !m_grade->isEmpty() && def->tipo != std::string_view("P") && def->tipo != std::string_view("S")) {
        m_grade->first();
        EdtLocacao->setText(m_grade->field(QLatin1String(def->campoCodigo)).displayText());
    }
}

// Opens the list with the records marked elsewhere in the program. With none marked it shows that
// selection's own notice and returns false without touching the list. The kind must have a
// selection: the cast has no meaning for SemSelecao.
bool TFrm_Documentos::selecionarRegistros(const DefTipo &def)
{
    const auto tipo = static_cast<TipoSelecao>(def.selecao);
    const QList<int> codigos = CodigosSelecionados(tipo);
    if (codigos.isEmpty()) {
        Erro(Definicao(tipo).aviso, TituloSelecao(tipo));
        return false;
    }
    abrirLista(CondicaoSelecao(QLatin1String(def.colunaCodigo), codigos), {});
    m_descricaoFiltro = Texto(def.descricaoMarcados);
    return true;
}

void TFrm_Documentos::BtnMarcadosClick()
{
    const DefTipo *def = defAtual();
    if (!def || !m_grade)
        return;
    EdtLocacao->clear();
    m_descricaoFiltro.clear();
    m_grade->close();
    if (def->selecao != SemSelecao && !selecionarRegistros(*def)) {
        mostrarFiltro();
        return;
    }
    // The button is checked and the box disabled directly, without RGSelecaoClick, which would
    // close the list that has just been opened.
    OpcoesSelecao[1]->setChecked(true);
    EdtLocacao->setEnabled(false);
    BtnLocacao->setEnabled(false);
    // Reached with a closed list by a kind without marks. The empty opening shows the grid's
    // columns, and its condition is dropped again so that "1 = 0" does not pass for a choice.
    if (!m_grade->isActive()) {
        abrirLista(QStringLiteral("1 = 0"), {});
        m_condicao.reset();
    }
    mostrarFiltro();
}

// Ends in the code choice with the list closed. The description is emptied before RGSelecaoClick,
// because that call redraws the filter bar from it and so hides the bar.
void TFrm_Documentos::btnRemoverClick()
{
    if (m_grade) {
        m_grade->close();
        m_condicao.reset();
    }
    m_descricaoFiltro.clear();
    OpcoesSelecao[0]->setChecked(true);
    RGSelecaoClick();
}

void TFrm_Documentos::ordenar(ds::DbGrid *grade, ds::Field *campo)
{
    if (!campo)
        return;
    try {
        // A calculated field, such as the templates' "Dados", has no stored column to sort by. The
        // exception takes it to the same notice as a sort the data set refuses; its text is not
        // shown.
        if (campo->kind() != ds::FieldKind::Data)
            throw std::runtime_error("calculado");
        grade->dataSource()->dataSet()->setIndexFieldNames(campo->name());
    } catch (const std::exception &) {
        Dialogos::MessageBox(QStringLiteral("Desculpe, esta coluna não suporta ordenação. Por favor, escolha outro campo para "
                                            "ordenar os registros!"),
                             QStringLiteral("Atenção (Ordenação)"), Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
    }
}

void TFrm_Documentos::BtnAjudaClick()
{
    AbrirAjudaDocumentos(this);
}

void TFrm_Documentos::BtnCancelaProcessoClick()
{
    // Just a request: the run picks it up the next time it calls CancelamentoPedido.
    m_cancelar = true;
}

// Reads the box as an unsigned decimal number: "0012" gives 12, while an empty text, "12a" or a
// number too large for int gives no value. toInt would accept a sign, so "+12" and "-12" are
// turned away separately.
std::optional<int> TFrm_Documentos::codigoDigitado() const
{
    bool ok = false;
    const QString texto = EdtLocacao->text().trimmed();
    const int codigo = texto.toInt(&ok);
    if (!ok || texto.startsWith(u'+') || texto.startsWith(u'-'))
        return std::nullopt;
    return codigo;
}

void TFrm_Documentos::pararNoCodigo()
{
    if (EdtLocacao->isEnabled() && EdtLocacao->isVisible())
        EdtLocacao->setFocus();
}

// Fetches the current template from the document store into the user's working folder and returns
// its path. On failure it has already shown the error and returns an empty text, so callers just
// stop. The file belongs to the caller afterwards.
QString TFrm_Documentos::buscarModelo()
{
    const QString pasta = PastaTrabalhoUsuario(m_dm.cds_configuracoes.field(QStringLiteral("CF_NOMEIMOB")).asString(),
                                               Instalacao::LoginUsuarioLogado(), QStringLiteral("Modelos/"));
    QDir().mkpath(pasta);
    // Zero stands for no current template and skips the fetch, which leads to the same error as a
    // missing file.
    const int codigo = m_modelos->isActive() && !m_modelos->isEmpty()
                           ? m_modelos->field(QStringLiteral("DC_CODIGO")).asInteger()
                           : 0;
    const QString arquivo =
        codigo == 0 ? QString()
                    : arquivo_Salvar(m_dm.Servidor + u':' + m_dm.CaminhoDocumentos, codigo, codigo, TipoModeloDocumento, pasta);
    if (arquivo.trimmed().isEmpty() || !QFileInfo::exists(arquivo)) {
        Erro(QStringLiteral("Não será possivel gerar o documento. Arquivo especificado não encontrado."),
             QStringLiteral("Erro (Gerar Modelo)"));
        return {};
    }
    return arquivo;
}

// Checks everything before the run, in this order: a generator for the kind, the chosen records,
// the template's arrival and that it opens. Each failure shows its message and leaves the window
// open for another try. GerarRecibos calls it too, without the window being shown.
void TFrm_Documentos::BtnOKClick()
{
    // isHidden asks whether the button itself was hidden, as modeloMudou does for debts outside
    // the receipts. isVisible would also be false while the window is not shown, and would block
    // GerarRecibos.
    if (m_emExecucao || BtnOK->isHidden())
        return;
    const QString tipo = TipoAtual();
    const DefTipo *def = DefDoTipo(tipo);
    const GeradorDocumento *gerador = TipoGeracao(tipo);
    const bool comGerador = def && gerador && GeradorRegistrado(tipo);
    if (!comGerador) {
        // No generator for the kind: the template is fetched, no document.
        if (!m_modelos->isActive() || m_modelos->isEmpty() || buscarModelo().isEmpty())
            return;
        LblAguarde->setText(AvisoPadrao());
        accept();
        return;
    }
    const bool interessado = tipo == u"S" && ModoInteressado;
    if (interessado) {
        const std::optional<int> codigo = codigoDigitado();
        // The count is asked only for a valid number. A malformed code and a prospect without
        // selected properties get the same notice.
        if (!codigo || ImoveisSelecionados(m_db, *codigo) == 0) {
            Dialogos::MessageBox(SemImoveisSelecionados, QStringLiteral("Atenção (Visitas)"), Dialogos::MB_OK | Dialogos::MB_ICONWARNING);
            return;
        }
    } else {
        const int escolha = RGSelecao->checkedId();
        const std::optional<int> codigo = codigoDigitado();
        try {
            // Rentals, and debts with them, can generate a whole list. Every other kind goes to
            // the branch below and uses the code box, even with the filtered or full choice
            // checked.
            if (Locacoes(*def) && escolha != 0) {
                // No condition means that nothing was filtered or listed yet, so the marked
                // rentals are taken. This is also the path of GerarRecibos with
                // Selecao::Filtradas.
                if (!m_condicao) {
                    if (!selecionarRegistros(*def)) {
                        mostrarFiltro();
                        pararNoCodigo();
                        return;
                    }
                    mostrarFiltro();
                } else {
                    // Runs the same condition again, so the documents use the records as they are
                    // now and not as they were when listed.
                    abrirLista(m_condicao->texto, m_condicao->valores);
                }
            } else {
                if (!codigo) {
                    Erro(Texto(def->invalido), Texto(def->tituloInvalido));
                    pararNoCodigo();
                    return;
                }
                // The number travels as a parameter, so the statement text is the same for any
                // code.
                abrirLista(QLatin1String(def->colunaCodigo) + QStringLiteral(" = :") + ParametroCodigo,
                           {{ParametroCodigo, *codigo}});
            }
        } catch (const std::exception &erro) {
            QString texto = Texto(def->invalido);
            // Visits add the database's own message to the general text.
            if (tipo == u"S")
                texto += QStringLiteral("\r\rMensagem Nativa: ") + QString::fromUtf8(erro.what());
            Erro(texto, Texto(def->tituloInvalido));
            pararNoCodigo();
            return;
        }
        if (m_grade->isEmpty()) {
            Erro(Texto(def->vazio), Texto(def->tituloVazio));
            pararNoCodigo();
            return;
        }
        if (!EdtLocacao->text().trimmed().isEmpty())
            EdtLocacao->setText(AjustaTamanho(EdtLocacao->text().trimmed(), 4, QStringLiteral("E"), QStringLiteral("0"), false));
        if (!Locacoes(*def) && escolha != 0) {
            // The single record stays listed while the choice goes back.
            const QSignalBlocker bloqueio(RGSelecao);
            OpcoesSelecao[0]->setChecked(true);
            EdtLocacao->setEnabled(true);
        }
    }
    const QString modelo = buscarModelo();
    if (modelo.isEmpty()) {
        pararNoCodigo();
        return;
    }
    // Removes the fetched template on every exit from here on, errors and refusals included. The
    // run inside executar ends before this function does, so the file exists for as long as it is
    // needed.
    const auto apagarModelo = qScopeGuard([&modelo] { QFile::remove(modelo); });
    try {
        // A trial opening: an unreadable template is reported before any document is begun. The
        // block ends the object's life, and the run works from the file's path.
        docx::DocumentoDocx documento;
        documento.Abrir(modelo);
    } catch (const docx::ErroDocumento &erro) {
        Erro(erro.Mensagem(), QStringLiteral("Erro (Gerar Modelo)"));
        pararNoCodigo();
        return;
    }
    LblAguarde->setText(AvisoGerando);
    // Paints at once, since the run starts before control returns to the event loop and the notice
    // would otherwise appear late.
    repaint();
    if (!interessado && (!m_grade->isActive() || m_grade->isEmpty())) {
        Erro(Texto(def->escolha), Texto(def->tituloEscolha));
        if (Locacoes(*def))
            LblAguarde->setText(AvisoPadrao());
        pararNoCodigo();
        return;
    }
    executar(tipo, modelo);
}

// Switches the window between choosing and running. The cancel flag is cleared on both changes, so
// a late click from one run cannot stop the next.
void TFrm_Documentos::emExecucao(bool ligada)
{
    m_emExecucao = ligada;
    m_cancelar = false;
    for (QWidget *w : {static_cast<QWidget *>(ProgressBar2), static_cast<QWidget *>(LblPosicao),
                       static_cast<QWidget *>(BtnCancelaProcesso)})
        w->setVisible(ligada);
    // Goes through all buttons at any depth. The run's own cancel button is left out, as it must
    // stay clickable while everything else is locked.
    for (QWidget *w : findChildren<QWidget *>()) {
        if (w == BtnCancelaProcesso || w == PnlDados || w->isWindow() || !qobject_cast<QAbstractButton *>(w))
            continue;
        w->setEnabled(!ligada);
    }
    GridModelo->setEnabled(!ligada);
    DBGridLista->setEnabled(!ligada);
    // From here the loop's blanket enabling is corrected: the box, the help and the look-up return
    // to the conditions they have outside a run.
    EdtLocacao->setEnabled(!ligada && RGSelecao->checkedId() == 0);
    BtnAjuda->setEnabled(!ligada && RegistroJanelas::Principal().TemJanela(QStringLiteral("TFrm_DocumentosAjuda")));
    if (!ligada) {
        const DefTipo *def = defAtual();
        BtnLocacao->setEnabled(RGSelecao->checkedId() == 0 && def && def->consulta && !EdtLocacao->isReadOnly());
    }
}

// Prepares the generator and the list it walks, runs it and closes the window on success. The kind
// must have a row in Tipos and a definition in TipoGeracao, which BtnOKClick has checked. The
// template file stays the caller's to delete.
void TFrm_Documentos::executar(const QString &tipo, const QString &arquivoModelo)
{
    const DefTipo &def = *DefDoTipo(tipo);
    const bool interessado = tipo == u"S" && ModoInteressado;
    // A copy, because the filling function is set on it below; the shared definition of the kind
    // stays as it was.
    GeradorDocumento gerador = interessado ? GeradorInteressado() : *TipoGeracao(tipo);
    if (!interessado)
        gerador.PreencherRegistro = GeradorDoTipo(tipo);
    // The generator walks its own list, chosen as the grid's; the prospect
    // mode walks the prospect's one row.
    std::unique_ptr<Cadeia> doInteressado;
    Cadeia *lista = m_relatorios.findChild<Cadeia *>(QLatin1String(def.lista));
    if (interessado) {
        // Declared outside this branch and freed at the end of the function, so it lasts through
        // the run. It holds at most the one prospect, whose code BtnOKClick has already accepted.
        doInteressado = std::make_unique<Cadeia>(nullptr, QStringLiteral("cds_interessadodocumento"), QStringLiteral("INTERESSADOS"),
                                                 QStringLiteral("select * from INTERESSADOS where IN_CODIGO = :PIN_CODIGO"));
        doInteressado->dst().setDatabase(m_db);
        doInteressado->dst().setParam(QStringLiteral("PIN_CODIGO"), codigoDigitado().value_or(0));
        doInteressado->open();
        lista = doInteressado.get();
    }
    // Debt documents walk the receipts the form handed; each receipt reads
    // its own contract from the active contracts, whichever the window chose.
    const bool debitos = tipo == u"D" && m_recibos && m_itens;
    if (debitos) {
        // Opened from the saved statement, without the window's condition or order, so a receipt
        // of any active contract can find its own there.
        lista->close();
        lista->dst().close();
        lista->dst().setSql(m_textosSalvos.value(lista, lista->dst().sql()));
        lista->setIndexFieldNames({});
        lista->open();
        // A refusal leaves without a run: the window stays open and the notice returns to its
        // normal text.
        if (!RecibosProntos(*m_recibos, *lista)) {
            LblAguarde->setText(AvisoPadrao());
            return;
        }
        gerador.PreencherRegistro = PreenchimentoDebitos({m_itens, FiltrarItens, lista});
    } else if (!interessado && lista != m_grade) {
        // For rentals the grid shows one list and the generator walks another. The second gets the
        // grid's statement, then its parameter values, and its order after opening, so both hold
        // the same records in the same sequence. Kinds with a single list skip this.
        lista->close();
        lista->dst().close();
        lista->dst().setSql(m_grade->dst().sql());
        if (m_condicao)
            for (const auto &[nome, valor] : m_condicao->valores)
                lista->dst().setParam(nome, valor);
        lista->setIndexFieldNames({});
        lista->open();
        lista->setIndexFieldNames(m_grade->indexFieldNames());
    }

    DadosGeracao dados;
    dados.db = m_db;
    dados.bancoDocumentos = m_dm.Servidor + u':' + m_dm.CaminhoDocumentos;
    dados.usuario = Instalacao::LoginUsuarioLogado();
    dados.pastaTrabalho = PastaTrabalhoUsuario(m_dm.cds_configuracoes.field(QStringLiteral("CF_NOMEIMOB")).asString(),
                                               dados.usuario, QStringLiteral("Documentos/"));
    dados.salvarDocumentos = m_dm.cds_configuracoes.field(QStringLiteral("CF_SALVARDOCUMENTOS")).asString();
    dados.deRecibos = m_deRecibos;
    // The prospect mode makes one document, so it reports the single choice whatever button is
    // checked.
    dados.escolha = interessado ? 0 : RGSelecao->checkedId();
    dados.sigla = m_modelos->field(QStringLiteral("DC_SIGLA")).asString();
    dados.arquivoModelo = arquivoModelo;

    ExecucaoGeracao execucao(gerador, dados);
    execucao.Progresso = [this](int atual, int total) {
        ProgressBar2->setMaximum(total);
        ProgressBar2->setValue(atual);
        LblPosicao->setText(QStringLiteral("%1/%2").arg(atual).arg(total));
    };
    // The run keeps the event loop waiting, so pending events are handled here; otherwise a click
    // on the cancel button or Esc would not arrive. The exchange reads and clears the request
    // together, so one click is answered once.
    execucao.CancelamentoPedido = [this] {
        QApplication::processEvents();
        return std::exchange(m_cancelar, false);
    };
    // Opens the finished document in the editor. False means nothing was saved, and `gravado` is
    // then left unchanged.
    execucao.Editar = [this](const QString &documento, bool perguntarGravar, QString &gravado) {
        TfrmEditor editor(this);
        editor.AbrirArquivo(documento);
        editor.PerguntarGravar = perguntarGravar;
        ExecutarEditor(editor);
        if (!editor.Gravado)
            return false;
        gravado = editor.ArquivoGravado;
        return true;
    };

    ExecucaoGeracao::Resultado resultado = ExecucaoGeracao::Resultado::Cancelada;
    {
        // The receipts are published for the length of the run. The guard withdraws them and
        // unlocks the window even if the run throws. The block must end before accept below,
        // because done refuses to close while m_emExecucao is set.
        DefinirRecibosEmGeracao({m_recibos, m_itens});
        emExecucao(true);
        const auto fim = qScopeGuard([this] {
            DefinirRecibosEmGeracao({});
            emExecucao(false);
            LblAguarde->setText(AvisoPadrao());
        });
        if (debitos) {
            m_recibos->first();
            // The receipts serve both as the listed records and as the walked ones; the contracts
            // list is reached through the filling function made above.
            resultado = execucao.Executar(*m_recibos, *m_recibos);
        } else if (interessado) {
            resultado = execucao.Executar(*lista, *lista);
        } else {
            resultado = execucao.Executar(*m_grade, *lista);
        }
    }
    // The prospect mode ends with its run. It is cleared before accept, so that restaurarListas,
    // called by done, resets the grid's list along with the others.
    if (tipo == u"S")
        ModoInteressado = false;
    // A cancelled or refused run leaves the window open with its choices; any other result closes
    // it.
    if (resultado != ExecucaoGeracao::Resultado::Cancelada && resultado != ExecucaoGeracao::Resultado::Recusada)
        accept();
}

// Generates with a given template, without asking the user to choose. Both data sets are kept by
// address and must live as long as the window uses them.
void TFrm_Documentos::GerarRecibos(const QString &codigoModelo, ds::DataSet &recibos, ds::DataSet &itens, Selecao selecao,
                                   int locacao)
{
    m_recibos = &recibos;
    m_itens = &itens;
    // Must be set before abrirModelos: modeloMudou would otherwise hide "Gerar" for a debt
    // template, and BtnOKClick would return at once.
    m_deRecibos = true;
    bool ok = false;
    const int modelo = codigoModelo.trimmed().toInt(&ok);
    // A code that is not a number is searched as -1 instead of being read as 0.
    abrirModelos(QStringLiteral("select * from DOCUMENT where DC_CODIGO = :CODIGO"), {{QStringLiteral("CODIGO"), ok ? modelo : -1}});
    switch (selecao) {
    case Selecao::Selecionada:
        OpcoesSelecao[0]->setChecked(true);
        // Filled after the templates are opened, since the change of kind clears the box.
        EdtLocacao->setText(QString::number(locacao));
        EdtLocacao->setReadOnly(true);
        BtnLocacao->setEnabled(false);
        break;
    case Selecao::Filtradas:
        OpcoesSelecao[1]->setChecked(true);
        break;
    case Selecao::Todas:
        OpcoesSelecao[2]->setChecked(true);
        break;
    }
    // Needed because setChecked does not send the click signal. "Todas" lists everything here,
    // while "Filtradas" leaves no condition and makes BtnOKClick take the marked rentals.
    RGSelecaoClick();
    if (selecao == Selecao::Selecionada)
        BtnLocacao->setEnabled(false);
    // The call does not come from a button's connection, so errors are caught and shown here and
    // do not reach the caller.
    try {
        BtnOKClick();
    } catch (...) {
        TratarErro(std::current_exception());
    }
}

// The interactive counterpart of GerarRecibos: it lists all debt templates for one rental and
// waits for the user. As exec returns after the window closes, the caller's data sets need to last
// only for this call.
void TFrm_Documentos::DocumentoDebito(ds::DataSet &recibos, ds::DataSet &itens, int locacao)
{
    m_recibos = &recibos;
    m_itens = &itens;
    m_deRecibos = true;
    abrirModelos(QStringLiteral("select * from DOCUMENT where DC_TIPO = 'D' order by DC_SIGLA"));
    EdtLocacao->setText(QString::number(locacao));
    EdtLocacao->setReadOnly(true);
    BtnLocacao->setEnabled(false);
    exec();
}

void TFrm_Documentos::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_Escape && evento->modifiers() == Qt::NoModifier) {
        // During a run Esc asks the run to stop; the window stays.
        if (m_emExecucao)
            BtnCancelaProcessoClick();
        else if (BtnCancelar->isEnabled())
            BtnCancelar->click();
        else
            close();
        return;
    }
    QDialog::keyPressEvent(evento);
}

// accept, reject and the title bar's close all end here. During a run they become a request to
// cancel, because destroying or restoring the lists under the generator would break it. Otherwise
// the report module gets its statements back before the dialog closes.
void TFrm_Documentos::done(int resultado)
{
    if (m_emExecucao) {
        BtnCancelaProcessoClick();
        return;
    }
    restaurarListas();
    QDialog::done(resultado);
}

bool TFrm_Documentos::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == EdtLocacao && evento->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(evento)->key() == Qt::Key_F3) {
        // An exception must not pass through Qt's event handling, so it is shown here.
        try {
            BtnLocacaoClick();
        } catch (...) {
            TratarErro(std::current_exception());
        }
        // The key is consumed even when the look-up is disabled, so F3 has no second meaning in
        // the code box.
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

// `modulos` is copied into the registered function and called at each opening, so modules created
// after the registration are found. If one of the three is missing, no window is made and the
// registry receives null.
void RegistrarJanelasGerador(RegistroJanelas &registro, std::function<ModulosGerador()> modulos)
{
    registro.RegistrarJanela(QStringLiteral("TFrm_Documentos"), [modulos](QWidget *dono) -> QWidget * {
        const ModulosGerador m = modulos ? modulos() : ModulosGerador{};
        if (!m.dm || !m.relatorios || !m.busca)
            return nullptr;
        return new TFrm_Documentos(dono, *m.dm, *m.relatorios, *m.busca);
    });
}
