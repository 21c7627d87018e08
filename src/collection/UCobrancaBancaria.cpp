/*
 * Lists the bank collection titles and starts the work done on them. A search turns the filter
 * controls into SQL through filtro and MontarPesquisaTitulos and opens Titulos; tituloMudou then
 * sets the buttons, the liquidation panel and the items of the current title. Actions go mostly
 * through executarAcao, which runs them, repeats the search and returns to the same title. Titulos
 * and Itens are references to datasets of the data module, shared with code outside the dialog.
 * Several commands are callbacks taken from AcoesDosTitulos, and their buttons stay disabled while
 * the callback is empty.
 */
#include "collection/UCobrancaBancaria.h"

#include "collection/ArquivosRemessa.h"
#include "collection/AvisoRemessa.h"
#include "collection/CompartilharTitulo.h"
#include "collection/CorridaBoletos.h"
#include "collection/RemessaCobranca.h"
#include "collection/UCobrancaBancaria_SelecionaConta.h"
#include "collection/UBoletoInstrucao.h"
#include "collection/UCobrancaBancariaArquivos.h"
#include "collection/UFiltroCobranca.h"
#include "common/data/UDMReport.h"
#include "common/data/UDM.h"
#include "common/data/UDMSearch.h"
#include "common/data/UDM_Cobranca.h"
#include "common/forms/CentralEnvioEmail.h"
#include "common/forms/ConsultaCodigo.h"
#include "common/forms/ControlesFiltro.h"
#include "common/forms/RegistroJanelas.h"
#include "common/library/ArquivosIni.h"
#include "common/library/DireitosUsuario.h"
#include "common/library/FuncoesData.h"
#include "common/library/Utilitarios.h"
#include "common/data/ChaveNossoNumero.h"
#include "pix/Pixapay.h"
#include "platform/core/Relogio.h"
#include "platform/data/DataSource.h"
#include "platform/http/PostHttp.h"
#include "platform/ui/AreaTrabalho.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

const QString TituloTela = QStringLiteral("COBRANÇA BANCÁRIA - Títulos");
const QString AtencaoCampos = QStringLiteral("Atenção (Preenchimento de Campos)");
// Kept as text because it goes straight into the edit, whose five characters it fits. It is used
// before a saved limit is read and again when the user types an unusable one.
const QString LimitePadrao = QStringLiteral("20000");

QPushButton *BotaoNomeado(QWidget *pai, const char *nome, const QString &texto)
{
    QPushButton *b = Botao(pai, texto);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

// addAction makes the menu the owner of the entry, so the pointers kept by the dialog need no
// deleting.
QAction *Entrada(QMenu *menu, const char *nome, const QString &texto)
{
    QAction *a = menu->addAction(texto);
    a->setObjectName(QString::fromLatin1(nome));
    return a;
}

// Hands back the same pointer with its concrete type, so a widget can be created, named and
// assigned to its member in one expression.
template<class T>
T *Nomeado(T *w, const char *nome)
{
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}

QLabel *Rotulo(const QString &texto, QWidget *pai) { return new QLabel(texto, pai); }

// Empty text is refused, and so are signs, separators and inner spaces: "12" passes, "-3" and
// "1.5" do not. Callers trim first.
bool SoDigitos(const QString &texto)
{
    if (texto.isEmpty())
        return false;
    for (const QChar c : texto)
        if (!c.isDigit())
            return false;
    return true;
}

// Leaving a range field with anything but a whole number empties it.
void SomenteNumeroInteiro(QLineEdit *e)
{
    // editingFinished comes on Enter as well as on leaving the field. The edit itself is the
    // context object, so the connection ends with it.
    QObject::connect(e, &QLineEdit::editingFinished, e, [e] {
        if (!SoDigitos(e->text().trimmed()))
            e->clear();
    });
}

// The title list's columns, in order, with the captions the screen sets.
const QList<ds::DataSetModel::Coluna> ColunasTitulos = {
    {QStringLiteral("RM_ORIGEM"), QStringLiteral("Origem")},
    {QStringLiteral("RM_CONTA"), QString()},
    {QStringLiteral("RM_REMESSANOME"), QStringLiteral("Arquivo Remessa")},
    // Shown as stored; a click on its title orders by its key.
    {QStringLiteral("RM_NOSSONUMERO"), QStringLiteral("Nosso Núm")},
    {QStringLiteral("RM_SITUACAO"), QStringLiteral("Situação")},
    {QStringLiteral("RM_LOCACAO"), QStringLiteral("Locação")},
    {QStringLiteral("RM_MESREF"), QStringLiteral("Mês")},
    {QStringLiteral("RM_SACADONOME"), QStringLiteral("Sacado")},
    {QStringLiteral("RM_DOCUMENTODATA"), QStringLiteral("Emissão")},
    {QStringLiteral("RM_DATAVENCIMENTO"), QStringLiteral("Vencimento")},
    {QStringLiteral("RM_DATAPGTO"), QStringLiteral("Pagamento")},
    {QStringLiteral("RM_DOCUMENTOVALOR"), QStringLiteral("Valor Doc.")},
    {QStringLiteral("RM_VALORPAGO"), QStringLiteral("Creditado")},
    {QStringLiteral("RM_SACADOENDERECO"), QStringLiteral("Endereço")},
    {QStringLiteral("RM_SACADOTIPOPESSOA"), QStringLiteral("Tipo")},
    {QStringLiteral("RM_SACADOCPFCNPJ"), QStringLiteral("CPF/CNPJ")},
    {QStringLiteral("RM_SACADOCEP"), QStringLiteral("CEP")},
    {QStringLiteral("RM_SACADOCIDADE"), QStringLiteral("Cidade")},
    {QStringLiteral("RM_SACADOESTADO"), QStringLiteral("UF")},
    {QStringLiteral("RM_SACADOBAIRRO"), QStringLiteral("Bairro")},
    {QStringLiteral("RM_DOCUMENTONUMERO"), QStringLiteral("Documento")},
    {QStringLiteral("RM_ENVIADOSITE"), QStringLiteral("Enviado Site")},
};

// The liquidation panel: caption and column.
const std::pair<const char *, const char *> CamposLiquidacao[] = {
    {"Valor Documento", "RM_RETVALORDOCUMENTO"},
    {"Despesa Cobrança", "RM_RETVALORDESPESACOBRANCA"},
    {"Abatimento", "RM_RETVALORABATIMENTO"},
    {"Desconto", "RM_RETVALORDESCONTO"},
    {"IOF", "RM_RETVALORIOF"},
    {"Outras Despesas", "RM_RETVALOROUTRASDESPESAS"},
    {"Juros de Mora", "RM_RETVALORMORAJUROS"},
    {"Outros Créditos", "RM_RETVALOROUTROSCREDITOS"},
    {"Valor Creditado", "RM_VALORPAGO"},
};

// The deletion panel's options: caption and the group of fields.
const char *const OpcoesExclusao[] = {"Data Emissão", "Data Vencimento", "Dt. Recebimento", "Arquivo Remessa", "Nosso Número", "Mês Referência"};
// This array, the option captions above and the columns below are read with the same index, 0 to
// 5, which is also the radio button's id. An option added or moved in one has to change in all
// three, and in the loops of criarPainelExclusao.
const char *const GruposExclusaoTextos[] = {"Data Emissão", "Data Vencimento", "Data Recebimento", "Arquivo Remessa", "Nosso Número",
                                             "Mês Rerefência"};
// The column each option takes its proposal from.
const char *const ColunasExclusao[] = {"RM_DOCUMENTODATA", "RM_DATAVENCIMENTO", "RM_DATAPGTO", "RM_REMESSANOME", "RM_NOSSONUMERO", "RM_MESREF"};

} // namespace

// The window is built before the limit, dates and accounts are filled in, because these write into
// its controls. The dataset signals are connected last, so the filling does not set off
// tituloMudou; the explicit call at the end gives the first state of the buttons.
TFrm_CobrancaBancaria::TFrm_CobrancaBancaria(TDM &dm, QWidget *dono)
    : QDialog(dono)
    , Titulos(CadeiasCobranca(dm).cds_Remessa)
    , Itens(CadeiasCobranca(dm).cds_RemessaItem)
    , m_dm(dm)
    , m_db(dm.SQLConnect())
{
    setObjectName(QStringLiteral("Frm_CobrancaBancaria"));
    setWindowTitle(TituloTela);
    // Opening: the list starts closed, with the user's record limit.
    Titulos.close();
    // The saved limit is kept under a key made from the dataset's object name, and limiteRegistros
    // writes back under the same key.
    m_chaveLimite = QStringLiteral("CADASTRO_") + Titulos.objectName();
    // "C" makes the user a consultation-only one: some buttons are hidden in criarBotoes, and
    // podeAlterarTitulos refuses the changes that ask it.
    m_somenteConsulta = DireitosUsuario::Flag(QStringLiteral("US_OPCOBBANCO")).trimmed() == QLatin1String("C");
    m_fonteTitulos = new ds::DataSource(&Titulos, this);
    m_fonteItens = new ds::DataSource(&Itens, this);
    criarJanela();
    // Starts as the default and is passed to be overwritten with the saved limit; the result goes
    // both to the edit and to the dataset's packet size.
    QString limite = LimitePadrao;
    LerLimiteRegistros(m_chaveLimite, limite);
    edtQtdeRegistros->setText(limite);
    Titulos.setPacketRecords(limite.toInt());
    const QString hoje = Relogio::Hoje().toString(QStringLiteral("dd/MM/yyyy"));
    // Both ends get today's date and the interval combo starts on the issue date, so the first
    // search asks for the titles issued today.
    EdtDataIni->setText(hoje);
    EdtDataFim->setText(hoje);
    preencherContas();
    // The logo opens a provider account's panel, else the provider's site when one is set.
    m_painelProvedor = ContaPainelProvedor(m_db, std::nullopt) || !SiteProvedor().isEmpty();
    connect(m_fonteTitulos, &ds::DataSource::scrolled, this, [this] { tituloMudou(); });
    connect(m_fonteTitulos, &ds::DataSource::dataSetChanged, this, [this] { tituloMudou(); });
    tituloMudou();
}

// The two datasets are references and are not destroyed here; widgets and data sources go with the
// dialog as its Qt children.
TFrm_CobrancaBancaria::~TFrm_CobrancaBancaria() = default;

// Builds the whole window and then connects it. m_camposFiltro is assigned here and extended in
// criarPainelExclusao, so that call has to come after the assignment or its fields would be lost.
void TFrm_CobrancaBancaria::criarJanela()
{
    resize(1180, 700);
    auto *principal = new QVBoxLayout(this);

    GrupoFiltro = Nomeado(new QGroupBox(QStringLiteral("Filtro"), this), "GrupoFiltro");
    auto *filtros = new QVBoxLayout(GrupoFiltro);
    auto *linha1 = new QHBoxLayout;
    CBExibir = Nomeado(new QComboBox(GrupoFiltro), "CBExibir");
    CBExibir->addItems(SituacoesPesquisa());
    EdtNossoNumero = Nomeado(new QLineEdit(GrupoFiltro), "EdtNossoNumero");
    EdtNossoNumero->setMaxLength(20);
    EdtNossoNumero->setMinimumWidth(120);
    EdtLocacao = Nomeado(EditNumero(GrupoFiltro, 9), "EdtLocacao");
    BtnLocacao = BotaoNomeado(GrupoFiltro, "BtnLocacao", QStringLiteral("..."));
    // At least 28 pixels, but more when the font needs it, so the dots are not cut off at larger
    // text sizes.
    BtnLocacao->setFixedWidth(std::max(28, BtnLocacao->minimumSizeHint().width()));
    BtnLocacao->setToolTip(QStringLiteral("Consultar locações"));
    CBIntervalo = Nomeado(new QComboBox(GrupoFiltro), "CBIntervalo");
    // filtro passes the position of the entry, not its text, so the order of these entries is part
    // of the meaning of the search. The same holds for CBExibir and CbOrigem.
    CBIntervalo->addItems({QStringLiteral("Todos"), QStringLiteral("Data Emissão"), QStringLiteral("Data Vencimento"),
                           QStringLiteral("Data Recebimento")});
    CBIntervalo->setCurrentIndex(1);
    EdtDataIni = Nomeado(EditData(GrupoFiltro), "EdtDataIni");
    EdtDataFim = Nomeado(EditData(GrupoFiltro), "EdtDataFim");
    CBConta = Nomeado(new QComboBox(GrupoFiltro), "CBConta");
    CBConta->setMinimumWidth(220);
    BtnPesquisa = BotaoNomeado(GrupoFiltro, "BtnPesquisa", QStringLiteral("Filtrar"));
    btnMais = BotaoNomeado(GrupoFiltro, "btnMais", QStringLiteral("+ Filtros"));
    linha1->addWidget(Rotulo(QStringLiteral("Situação"), GrupoFiltro));
    linha1->addWidget(CBExibir);
    linha1->addWidget(Rotulo(QStringLiteral("Nosso Número"), GrupoFiltro));
    linha1->addWidget(EdtNossoNumero);
    linha1->addWidget(Rotulo(QStringLiteral("Locação"), GrupoFiltro));
    linha1->addWidget(EdtLocacao);
    linha1->addWidget(BtnLocacao);
    linha1->addWidget(Rotulo(QStringLiteral("Conta"), GrupoFiltro));
    linha1->addWidget(CBConta, 1);
    filtros->addLayout(linha1);
    // The period and the commands on a row of their own: the whole filter
    // fits a 1366-pixel screen beside nothing cut.
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(Rotulo(QStringLiteral("Intervalo"), GrupoFiltro));
    periodo->addWidget(CBIntervalo);
    periodo->addWidget(Rotulo(QStringLiteral("De"), GrupoFiltro));
    periodo->addWidget(EdtDataIni);
    periodo->addWidget(Rotulo(QStringLiteral("Até"), GrupoFiltro));
    periodo->addWidget(EdtDataFim);
    periodo->addStretch();
    periodo->addWidget(BtnPesquisa);
    periodo->addWidget(btnMais);
    filtros->addLayout(periodo);

    SegundaLinha = Nomeado(new QWidget(GrupoFiltro), "SegundaLinha");
    auto *linha2 = new QHBoxLayout(SegundaLinha);
    linha2->setContentsMargins(0, 0, 0, 0);
    CbOrigem = Nomeado(new QComboBox(SegundaLinha), "CbOrigem");
    CbOrigem->addItems({QStringLiteral("TODAS"), QStringLiteral("CONTAS A RECEBER"), QStringLiteral("LOCAÇÕES")});
    edtnossonumerode = Nomeado(new QLineEdit(SegundaLinha), "edtnossonumerode");
    edtnossonumeroate = Nomeado(new QLineEdit(SegundaLinha), "edtnossonumeroate");
    edtLocacaoDe = Nomeado(new QLineEdit(SegundaLinha), "edtLocacaoDe");
    edtLocacaoAte = Nomeado(new QLineEdit(SegundaLinha), "edtLocacaoAte");
    for (QLineEdit *e : {edtnossonumerode, edtnossonumeroate, edtLocacaoDe, edtLocacaoAte}) {
        e->setMaxLength(20);
        // These fields are cleaned when Enter or a change of focus ends the editing, so a search
        // started with Enter in one of them already reads the cleaned text.
        SomenteNumeroInteiro(e);
    }
    edtQtdeRegistros = Nomeado(new QLineEdit(SegundaLinha), "edtQtdeRegistros");
    // Five characters keep the limit at 99999 or below.
    edtQtdeRegistros->setMaxLength(5);
    edtQtdeRegistros->setFixedWidth(60);
    linha2->addWidget(Rotulo(QStringLiteral("Origem"), SegundaLinha));
    linha2->addWidget(CbOrigem);
    linha2->addWidget(Rotulo(QStringLiteral("Nosso Número - De:"), SegundaLinha));
    linha2->addWidget(edtnossonumerode);
    linha2->addWidget(Rotulo(QStringLiteral("Até:"), SegundaLinha));
    linha2->addWidget(edtnossonumeroate);
    linha2->addWidget(Rotulo(QStringLiteral("Locações - De:"), SegundaLinha));
    linha2->addWidget(edtLocacaoDe);
    linha2->addWidget(Rotulo(QStringLiteral("Até:"), SegundaLinha));
    linha2->addWidget(edtLocacaoAte);
    linha2->addStretch();
    linha2->addWidget(Rotulo(QStringLiteral("Qtde De Registros Por Vez:"), SegundaLinha));
    linha2->addWidget(edtQtdeRegistros);
    // Hiding the row does not empty it: filtro reads these fields either way, so values typed
    // before closing the row still narrow the search.
    SegundaLinha->hide();
    filtros->addWidget(SegundaLinha);
    principal->addWidget(GrupoFiltro);
    // Enter pressed in one of these fields starts the search, see keyPressEvent. The record limit
    // is not among them, as limiteRegistros handles its Enter.
    m_camposFiltro = {CBExibir, EdtNossoNumero, EdtLocacao, CBIntervalo, EdtDataIni, EdtDataFim, CBConta,
                      CbOrigem, edtnossonumerode, edtnossonumeroate, edtLocacaoDe, edtLocacaoAte};

    LblAviso = Nomeado(new QLabel(this), "LblAviso");
    LblAviso->setStyleSheet(QStringLiteral("background-color: yellow; color: red; font-weight: bold; padding: 3px;"));
    LblAviso->hide();
    principal->addWidget(LblAviso);

    GridTitulos = Nomeado(new ds::DbGrid(this), "GridTitulos");
    // With editing switched off, a double click is free to open the title instead of a cell
    // editor.
    GridTitulos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridTitulos->setDataSource(m_fonteTitulos);
    GridTitulos->modelo()->definirColunas(ColunasTitulos);
    GridTitulos->setHighlightOrderTitle(true);
    for (const auto &[campo, largura] : {std::pair{"RM_ORIGEM", 80}, {"RM_CONTA", 45}, {"RM_REMESSANOME", 130}, {"RM_NOSSONUMERO", 120},
                                         {"RM_SITUACAO", 90}, {"RM_LOCACAO", 60}, {"RM_MESREF", 50}, {"RM_SACADONOME", 220}})
        GridTitulos->setFieldWidth(QString::fromLatin1(campo), largura);
    // Colours a row by its title's situation. The selected row gets the same colour, so the
    // situation can still be told there; a situation without a colour of its own keeps the grid's
    // look.
    GridTitulos->onDrawRow = [](ds::DataSet &d, int, ds::DbGrid::EstiloLinha &estilo) {
        const QColor cor = CorDaSituacao(d.field(QStringLiteral("RM_SITUACAO")).asString().trimmed());
        if (!cor.isValid())
            return;
        estilo.texto = cor;
        estilo.selecao = cor;
    };
    principal->addWidget(GridTitulos, 3);
    LblRegistros = Nomeado(new QLabel(this), "LblRegistros");
    principal->addWidget(LblRegistros);

    auto *baixo = new QHBoxLayout;
    auto *itens = new QVBoxLayout;
    itens->addWidget(Rotulo(QStringLiteral("Duplo clique para editar instruções do boleto selecionado"), this));
    GridItens = Nomeado(new ds::DbGrid(this), "GridItens");
    GridItens->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridItens->setDataSource(m_fonteItens);
    GridItens->modelo()->definirColunas({{QStringLiteral("RI_ITEM"), QStringLiteral("Item")},
                                         {QStringLiteral("RI_DESCRICAO"), QStringLiteral("Descrição")},
                                         {QStringLiteral("RI_MESREF"), QStringLiteral("Mês")},
                                         {QStringLiteral("RI_VALOR"), QStringLiteral("Valor Referência")},
                                         {QStringLiteral("RI_VENCIMENTO"), QStringLiteral("Vencimento")},
                                         {QStringLiteral("RI_VALORPAGO"), QStringLiteral("Valor Gerado")}});
    // Wide enough for their captions.
    GridItens->setFieldWidth(QStringLiteral("RI_VALOR"), 125);
    GridItens->setFieldWidth(QStringLiteral("RI_VALORPAGO"), 105);
    itens->addWidget(GridItens);
    baixo->addLayout(itens, 3);
    auto *liquidacao = Nomeado(new QGroupBox(QStringLiteral("Dados da Liquidação"), this), "GrupoLiquidacao");
    auto *grade = new QGridLayout(liquidacao);
    int i = 0;
    for (const auto &[texto, coluna] : CamposLiquidacao) {
        // The column name serves as the object name, so a value can be found by the column it
        // shows.
        auto *valor = Nomeado(new QLineEdit(liquidacao), coluna);
        valor->setReadOnly(true);
        valor->setAlignment(Qt::AlignRight);
        valor->setFixedWidth(100);
        if (QLatin1String(coluna) == QLatin1String("RM_VALORPAGO")) {
            QFont negrito = valor->font();
            negrito.setBold(true);
            valor->setFont(negrito);
        }
        // Fills five rows and then moves one pair of columns to the right. Entry 7 lands on row 7
        // % 5 = 2, with its caption in column (7 / 5) * 2 = 2 and its value in column 3.
        grade->addWidget(Rotulo(QString::fromUtf8(texto), liquidacao), i % 5, (i / 5) * 2);
        grade->addWidget(valor, i % 5, (i / 5) * 2 + 1);
        // Appended in the order of CamposLiquidacao; tituloMudou pairs edit and column by that
        // index.
        Liquidacao << valor;
        ++i;
    }
    baixo->addWidget(liquidacao, 2);
    principal->addLayout(baixo, 2);

    criarBotoes(principal);

    criarPainelExclusao();

    // Belongs to no layout, so it can float over the lists; centralizarPesquisando places it by
    // hand.
    LblPesquisando = Nomeado(new QLabel(QStringLiteral("LISTANDO BOLETOS..."), this), "LblPesquisando");
    LblPesquisando->setStyleSheet(QStringLiteral("background-color: red; color: white; font-weight: bold; padding: 14px;"));
    LblPesquisando->setAlignment(Qt::AlignCenter);
    LblPesquisando->adjustSize();
    LblPesquisando->hide();

    connect(BtnPesquisa, &QPushButton::clicked, this, &TFrm_CobrancaBancaria::BtnPesquisaClick);
    connect(btnMais, &QPushButton::clicked, this, &TFrm_CobrancaBancaria::btnMaisClick);
    connect(BtnLocacao, &QPushButton::clicked, this, &TFrm_CobrancaBancaria::BtnLocacaoClick);
    connect(edtQtdeRegistros, &QLineEdit::editingFinished, this, &TFrm_CobrancaBancaria::limiteRegistros);
    // The click may come without a field, and then the order stays as it is.
    connect(GridTitulos, &ds::DbGrid::titleClicked, this, [this](ds::Field *campo) {
        if (campo)
            ordenarPor(campo->name());
    });
    connect(GridTitulos, &ds::DbGrid::cellDoubleClicked, this, [this](ds::Field *) { tituloDuploClique(); });
    connect(GridItens, &ds::DbGrid::cellDoubleClicked, this, [this](ds::Field *) { tituloDuploClique(); });
}

// Creates the two rows of commands, their menus and their connections. What depends only on the
// user or on the installed callbacks is settled here; what depends on the current title is left to
// tituloMudou.
void TFrm_CobrancaBancaria::criarBotoes(QBoxLayout *principal)
{
    auto *linha1 = new QHBoxLayout;
    auto *linha2 = new QHBoxLayout;
    principal->addLayout(linha1);
    principal->addLayout(linha2);

    BtnGerar = BotaoNomeado(this, "BtnGerar", QStringLiteral("Gerar Re&messa"));
    BtnApropriar = BotaoNomeado(this, "BtnApropriar", QStringLiteral("&Retorno"));
    BtnExcluir = BotaoNomeado(this, "BtnExcluir", QStringLiteral("&Excluir Títulos Remessa"));
    BtnMaisOpcoes = BotaoNomeado(this, "BtnMaisOpcoes", QStringLiteral("Mais Opções"));
    BtnBoleto = BotaoNomeado(this, "BtnBoleto", QStringLiteral("&Gerar Boleto"));
    BtnEmail = BotaoNomeado(this, "BtnEmail", QStringLiteral("&Compartilhar..."));
    BtnRelatorio = BotaoNomeado(this, "BtnRelatorio", QStringLiteral("&Relatório"));
    imgPixapay = Nomeado(new QToolButton(this), "imgPixapay");
    imgPixapay->setText(QStringLiteral("Pixapay"));
    imgPixapay->setToolTip(QStringLiteral("Painel Pixapay"));
    imgPixapay->setStyleSheet(QStringLiteral("QToolButton { color: white; background-color: #0a7c5a; font-weight: bold; padding: 4px 10px; }"
                                             "QToolButton:disabled { background-color: #9aa; }"));
    BtnCancelar = BotaoNomeado(this, "BtnCancelar", QStringLiteral("&Fechar"));
    BtnExcluirMultiplos = BotaoNomeado(this, "BtnExcluirMultiplos", QStringLiteral("&Excluir Múltiplos"));
    BitBtn2 = BotaoNomeado(this, "BitBtn2", QStringLiteral(">"));
    BitBtn2->setFixedWidth(std::max(28, BitBtn2->minimumSizeHint().width()));
    BtnExcluirTitulo = BotaoNomeado(this, "BtnExcluirTitulo", QStringLiteral("E&xcluir Título"));
    BtnBaixar = BotaoNomeado(this, "BtnBaixar", QStringLiteral("&Baixar Manualmente"));

    MenuMaisOpcoes = new QMenu(this);
    Conferencia = Entrada(MenuMaisOpcoes, "Conferencia", QStringLiteral("&Conferência"));
    Apropriacao = Entrada(MenuMaisOpcoes, "Apropriacao", QStringLiteral("&Apropriação"));
    Arquivos = Entrada(MenuMaisOpcoes, "Arquivos", QStringLiteral("&Arquivos"));
    MenuBoleto = new QMenu(this);
    BoletoSelecionado = Entrada(MenuBoleto, "BoletoSelecionado", QStringLiteral("Título Selecionado..."));
    BoletoCarne = Entrada(MenuBoleto, "BoletoCarne", QStringLiteral("Carnê do locatário selecionado..."));
    BoletoTodos = Entrada(MenuBoleto, "BoletoTodos", QStringLiteral("Todos Títulos"));
    MenuEmail = new QMenu(this);
    MenuEmail->addSection(QStringLiteral("EMAIL"));
    EmailSelecionado = Entrada(MenuEmail, "EmailSelecionado", QStringLiteral("Título Selecionado..."));
    EmailCarne = Entrada(MenuEmail, "EmailCarne", QStringLiteral("Carnê do locatário selecionado..."));
    EmailTodos = Entrada(MenuEmail, "EmailTodos", QStringLiteral("Todos Títulos..."));
    EmailMarcados = Entrada(MenuEmail, "EmailMarcados", QStringLiteral("Enviar títulos somente para locações marcadas para envio por e-mail..."));
    // Without the e-mail centre the e-mail runs have nowhere to go.
    for (QAction *a : {EmailSelecionado, EmailCarne, EmailTodos, EmailMarcados})
        a->setEnabled(bool(RegistroJanelas::Principal().FabricaDe(QStringLiteral("TFrm_EMail"))));
    // addSection and addSeparator return actions as well. They are kept beside the two commands so
    // that the whole WhatsApp block, heading included, can be shown or hidden together.
    QAction *cabecalho = MenuEmail->addSection(QStringLiteral("WHATSAPP"));
    whatsSelecionado = Entrada(MenuEmail, "whatsSelecionado", QStringLiteral("Título Selecionado..."));
    QAction *separador = MenuEmail->addSeparator();
    whatsMsg = Entrada(MenuEmail, "whatsMsg", QStringLiteral(" Copiar mensagem..."));
    EntradasWhatsApp = {cabecalho, whatsSelecionado, separador, whatsMsg};
    MenuUltima = new QMenu(this);
    ExcluirUltimaRemessa = Entrada(MenuUltima, "ExcluirUltimaRemessa", QStringLiteral("Excluir Última Remessa Gerada"));

    // A pop-up opens at the mouse position.
    const auto popup = [this](QPushButton *b, QMenu *m) {
        // The menu pointer is captured by value; button and menu are both children of the dialog,
        // so the menu is still there when the button is clicked.
        connect(b, &QPushButton::clicked, this, [m] { m->popup(QCursor::pos()); });
    };
    popup(BtnMaisOpcoes, MenuMaisOpcoes);
    popup(BtnBoleto, MenuBoleto);
    popup(BtnEmail, MenuEmail);
    popup(BitBtn2, MenuUltima);

    for (QPushButton *b : {BtnGerar, BtnApropriar, BtnExcluir, BtnMaisOpcoes, BtnBoleto, BtnEmail, BtnRelatorio})
        linha1->addWidget(b);
    linha1->addStretch();
    linha1->addWidget(imgPixapay);
    linha1->addWidget(BtnCancelar);
    linha2->addWidget(BtnExcluirMultiplos);
    linha2->addWidget(BitBtn2);
    linha2->addWidget(BtnExcluirTitulo);
    linha2->addWidget(BtnBaixar);
    linha2->addStretch();

    connect(BtnGerar, &QPushButton::clicked, this, &TFrm_CobrancaBancaria::BtnGerarClick);
    // Decided once, while the dialog is being built. The slot checks the pointer again because the
    // report module may have gone since then.
    BtnRelatorio->setEnabled(DMReport != nullptr);
    connect(BtnRelatorio, &QPushButton::clicked, this, [this] {
        if (!DMReport)
            return;
        TFrm_FiltroCobranca filtro(this, *DMReport);
        filtro.exec();
    });

    AcoesTitulos &acoes = AcoesDosTitulos();
    // A consultation-only user does not see these.
    BtnApropriar->setVisible(!m_somenteConsulta);
    Arquivos->setVisible(!m_somenteConsulta);
    BtnBoleto->setVisible(!m_somenteConsulta);
    // The slots below call these callbacks without testing them, and calling an empty
    // std::function throws. The disabled control is what prevents that, so the two must be changed
    // together.
    BtnApropriar->setEnabled(bool(acoes.retorno));
    Conferencia->setEnabled(bool(acoes.conferencia));
    Apropriacao->setEnabled(bool(acoes.ultimaApropriacao));

    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnBaixar, &QPushButton::clicked, this, &TFrm_CobrancaBancaria::BtnBaixarClick);
    connect(BtnExcluirMultiplos, &QPushButton::clicked, this, &TFrm_CobrancaBancaria::BtnExcluirMultiplosClick);
    // The notice is worked out from the database and the remittance folder, both of which a return
    // run may have changed, so it is computed again afterwards.
    connect(BtnApropriar, &QPushButton::clicked, this, [this] {
        executarAcao([this] { AcoesDosTitulos().retorno(this); });
        mostrarAviso();
    });
    connect(Conferencia, &QAction::triggered, this, [this] { executarAcao([this] { AcoesDosTitulos().conferencia(this); }); });
    connect(Apropriacao, &QAction::triggered, this, [this] { executarAcao([this] { AcoesDosTitulos().ultimaApropriacao(this); }); });
    // The search is repeated only if a list was open, so closing the files window does not fill a
    // list the user never asked for. Unlike executarAcao, this does not go back to the former
    // title.
    connect(Arquivos, &QAction::triggered, this, [this] {
        TFrm_CobrancaBancariaArquivos arquivos(m_db, this);
        arquivos.exec();
        if (Titulos.isActive())
            BtnPesquisaClick();
    });
    // The permission is asked at the click, because the refusal comes with a message that tells
    // the user why nothing happens.
    connect(BtnExcluirTitulo, &QPushButton::clicked, this, [this] {
        if (podeAlterarTitulos())
            executarAcao([this] { AcoesDosTitulos().excluirTitulo(this, TituloAtual()); });
    });
    connect(BtnExcluir, &QPushButton::clicked, this, [this] {
        if (podeAlterarTitulos())
            executarAcao([this] { AcoesDosTitulos().excluirTitulosRemessa(this, TituloAtual()); });
    });
    connect(ExcluirUltimaRemessa, &QAction::triggered, this, [this] {
        if (podeAlterarTitulos())
            executarAcao([this] { AcoesDosTitulos().excluirUltimaRemessa(this, TituloAtual()); });
    });
    // The second argument restricts the run to leases marked for sending by e-mail; only the last
    // of these four entries sets it.
    connect(EmailSelecionado, &QAction::triggered, this, [this] { EnviarEmail(ModoImpressao::Unico, false); });
    connect(EmailCarne, &QAction::triggered, this, [this] { EnviarEmail(ModoImpressao::Carne, false); });
    connect(EmailTodos, &QAction::triggered, this, [this] { EnviarEmail(ModoImpressao::Todos, false); });
    connect(EmailMarcados, &QAction::triggered, this, [this] { EnviarEmail(ModoImpressao::Todos, true); });
    connect(BoletoSelecionado, &QAction::triggered, this, [this] { GerarBoletos(ModoImpressao::Unico); });
    connect(BoletoCarne, &QAction::triggered, this, [this] { GerarBoletos(ModoImpressao::Carne); });
    connect(BoletoTodos, &QAction::triggered, this, [this] {
        if (!Titulos.isActive())
            return;
        // The run follows the dataset's order, so the titles are sorted by the number key and the
        // cursor goes to the first one. The sorting lasts only for the run: the search that
        // follows it clears the index.
        Titulos.setIndexFieldNames(QStringLiteral("NOSSONUMERO"));
        Titulos.first();
        GerarBoletos(ModoImpressao::Todos);
    });
    connect(whatsSelecionado, &QAction::triggered, this, &TFrm_CobrancaBancaria::whatsSelecionadoClick);
    connect(whatsMsg, &QAction::triggered, this, &TFrm_CobrancaBancaria::whatsMsgClick);
    connect(imgPixapay, &QToolButton::clicked, this, &TFrm_CobrancaBancaria::imgPixapayClick);
}

// Builds the floating panel for deleting several titles: six radio options and, for each, a group
// of fields. The panel lies outside the main layout and stays hidden until
// BtnExcluirMultiplosClick.
void TFrm_CobrancaBancaria::criarPainelExclusao()
{
    PNExcMultiplos = Nomeado(new QFrame(this), "PNExcMultiplos");
    PNExcMultiplos->setFrameShape(QFrame::StyledPanel);
    PNExcMultiplos->setAutoFillBackground(true);
    PNExcMultiplos->setGeometry(320, 90, 337, 270);
    auto *layout = new QVBoxLayout(PNExcMultiplos);
    auto *titulo = new QLabel(QStringLiteral("Exclusão de Títulos "), PNExcMultiplos);
    QFont negrito = titulo->font();
    negrito.setBold(true);
    titulo->setFont(negrito);
    layout->addWidget(titulo);
    auto *opcoes = new QGroupBox(PNExcMultiplos);
    auto *gradeOpcoes = new QGridLayout(opcoes);
    RgFiltro = new QButtonGroup(this);
    for (int i = 0; i < 6; ++i) {
        auto *r = new QRadioButton(QString::fromUtf8(OpcoesExclusao[i]), opcoes);
        r->setObjectName(QStringLiteral("RgFiltro%1").arg(i));
        // The loop index becomes the button id, which later selects the field group, the source
        // column and the option given to the deletion.
        RgFiltro->addButton(r, i);
        // Two rows, filled column by column: option 3 goes to row 3 % 2 = 1 and column 3 / 2 = 1.
        gradeOpcoes->addWidget(r, i % 2, i / 2);
    }
    RgFiltro->button(0)->setChecked(true);
    layout->addWidget(opcoes);
    auto *campos = new QGridLayout;
    for (int i = 0; i < 6; ++i) {
        auto *g = new QGroupBox(QString::fromUtf8(GruposExclusaoTextos[i]), PNExcMultiplos);
        g->setObjectName(QStringLiteral("GrupoExclusao%1").arg(i));
        auto *h = new QHBoxLayout(g);
        h->setContentsMargins(4, 2, 4, 2);
        // Options 0 to 2 are date ranges and share the arrays ExcDe and ExcAte. Option 3 is a file
        // name, 4 a range of numbers and 5 a month.
        if (i < 3) {
            ExcDe[i] = Nomeado(EditData(g), "ExcDe");
            ExcAte[i] = Nomeado(EditData(g), "ExcAte");
            h->addWidget(Rotulo(QStringLiteral("De"), g));
            h->addWidget(ExcDe[i]);
            h->addWidget(Rotulo(QStringLiteral("Até"), g));
            h->addWidget(ExcAte[i]);
        } else if (i == 3) {
            ExcArquivo = Nomeado(new QLineEdit(g), "ExcArquivo");
            ExcArquivo->setMaxLength(30);
            h->addWidget(Rotulo(QStringLiteral("Arquivo"), g));
            h->addWidget(ExcArquivo);
        } else if (i == 4) {
            ExcNossoNumeroDe = Nomeado(new QLineEdit(g), "ExcNossoNumeroDe");
            ExcNossoNumeroAte = Nomeado(new QLineEdit(g), "ExcNossoNumeroAte");
            for (QLineEdit *e : {ExcNossoNumeroDe, ExcNossoNumeroAte}) {
                e->setMaxLength(20);
                SomenteNumeroInteiro(e);
            }
            h->addWidget(Rotulo(QStringLiteral("De"), g));
            h->addWidget(ExcNossoNumeroDe);
            h->addWidget(Rotulo(QStringLiteral("Até"), g));
            h->addWidget(ExcNossoNumeroAte);
        } else {
            ExcMes = Nomeado(new QLineEdit(g), "ExcMes");
            ExcMes->setMaxLength(7);
            h->addWidget(Rotulo(QStringLiteral("Mês"), g));
            h->addWidget(ExcMes);
        }
        GruposExclusao << g;
        campos->addWidget(g, i, 0);
    }
    layout->addLayout(campos);
    LblFiltroUsado = Nomeado(new QLabel(PNExcMultiplos), "LblFiltroUsado");
    LblFiltroUsado->setWordWrap(true);
    layout->addWidget(LblFiltroUsado);
    auto *botoes = new QHBoxLayout;
    LblVoltar = Nomeado(new QLabel(QStringLiteral("ESC - VOLTAR"), PNExcMultiplos), "LblVoltar");
    LblVoltar->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    // QLabel has no clicked signal, so its mouse release is caught in eventFilter.
    LblVoltar->installEventFilter(this);
    BtnExcluirFiltro = BotaoNomeado(PNExcMultiplos, "ExcluirMultiplos", QStringLiteral("Excluir"));
    BtnFecharPainel = BotaoNomeado(PNExcMultiplos, "BitBtn1", QStringLiteral("&Fechar"));
    botoes->addWidget(LblVoltar);
    botoes->addStretch();
    botoes->addWidget(BtnExcluirFiltro);
    botoes->addWidget(BtnFecharPainel);
    layout->addLayout(botoes);
    PNExcMultiplos->installEventFilter(this);
    PNExcMultiplos->adjustSize();
    // The starting size is only a minimum: a panel whose contents need more than 337 by 270 keeps
    // the larger size, so larger fonts do not cut it.
    PNExcMultiplos->resize(qMax(337, PNExcMultiplos->width()), qMax(270, PNExcMultiplos->height()));
    PNExcMultiplos->hide();
    // Enter in the panel's fields therefore repeats the title search; it does not start the
    // deletion, which needs its button.
    for (QLineEdit *e : {ExcDe[0], ExcAte[0], ExcDe[1], ExcAte[1], ExcDe[2], ExcAte[2], ExcArquivo, ExcNossoNumeroDe, ExcNossoNumeroAte, ExcMes})
        m_camposFiltro << e;

    // idClicked answers the user's clicks only. Checking a button from code, as
    // fecharPainelExclusao does, does not refill the fields.
    connect(RgFiltro, &QButtonGroup::idClicked, this, [this](int) { RgFiltroClick(); });
    connect(BtnFecharPainel, &QPushButton::clicked, this, &TFrm_CobrancaBancaria::fecharPainelExclusao);
    connect(BtnExcluirFiltro, &QPushButton::clicked, this, &TFrm_CobrancaBancaria::excluirFiltrados);
    // Completes a file name typed without its extension: "REM1" becomes "REM1.txt". A blank field
    // stays blank, and a name that already contains ".txt" in upper or lower case is left alone.
    connect(ExcArquivo, &QLineEdit::editingFinished, this, [this] {
        const QString nome = ExcArquivo->text().trimmed();
        if (!nome.isEmpty() && !nome.contains(QLatin1String(".txt"), Qt::CaseInsensitive))
            ExcArquivo->setText(nome + QStringLiteral(".txt"));
    });
    connect(ExcMes, &QLineEdit::editingFinished, this, [this] { ExcMes->setText(NormalizaReferencia(ExcMes->text())); });
}

// Entry 0, "Todas", carries no account code. filtro relies on that position and reads the code
// only from later entries.
void TFrm_CobrancaBancaria::preencherContas()
{
    CBConta->clear();
    CBConta->addItem(QStringLiteral("Todas"));
    for (const LinhaConta &l : LinhasContasCobranca(m_db))
        CBConta->addItem(l.texto, l.codigo);
    CBConta->setCurrentIndex(0);
}

// Gathers the controls as they stand, texts unparsed and combos as positions. Nothing is checked
// here; MontarPesquisaTitulos is the one that refuses bad values, and BtnPesquisaClick reports
// them.
FiltroTitulos TFrm_CobrancaBancaria::filtro() const
{
    FiltroTitulos f;
    f.nossoNumero = EdtNossoNumero->text();
    f.locacao = EdtLocacao->text();
    f.situacao = CBExibir->currentIndex();
    f.nossoNumeroDe = edtnossonumerode->text();
    f.nossoNumeroAte = edtnossonumeroate->text();
    f.locacaoDe = edtLocacaoDe->text();
    f.locacaoAte = edtLocacaoAte->text();
    f.intervalo = CBIntervalo->currentIndex();
    f.dataIni = EdtDataIni->text();
    f.dataFim = EdtDataFim->text();
    // Left unset for "Todas", so the absence of an account is told apart from a code of 0.
    if (CBConta->currentIndex() > 0)
        f.conta = CBConta->currentData().toInt();
    f.origem = CbOrigem->currentIndex();
    return f;
}

// Runs the search from start to end: closes the list, builds the SQL, opens the dataset and
// refreshes the screen. Each failure path leaves the list closed, puts the previous SQL back,
// shows a message and still calls tituloMudou, so the buttons match the closed list.
void TFrm_CobrancaBancaria::BtnPesquisaClick()
{
    LiberaMemoria();
    const QString anterior = Titulos.dst().sql();
    centralizarPesquisando();
    LblPesquisando->show();
    LblPesquisando->raise();
    // repaint draws at once. A mere update request would wait for the event loop, which is blocked
    // until the search ends, and the label would never be seen.
    LblPesquisando->repaint();
    // The guard hides the label on each way out, including the early returns below.
    const auto fim = qScopeGuard([this] {
        LblPesquisando->hide();
        LiberaMemoria();
    });
    Titulos.close();
    std::optional<PesquisaTitulos> pesquisa;
    try {
        // Bad input comes back in two ways, each with its own message: an invalid_argument
        // exception for unusable fields, and an empty result for an invalid date.
        pesquisa = MontarPesquisaTitulos(filtro());
    } catch (const std::invalid_argument &) {
        Titulos.dst().setSql(anterior);
        Dialogos::MessageBox(QStringLiteral("Por favor, verifique os campos e informe-os corretamente."), AtencaoCampos,
                             Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
        tituloMudou();
        return;
    }
    if (!pesquisa) {
        Titulos.dst().setSql(anterior);
        Dialogos::MessageBox(QStringLiteral("Data Inválida, por favor, verifique os campos e informe-os corretamente."), AtencaoCampos,
                             Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
        tituloMudou();
        return;
    }
    Titulos.dst().setSql(pesquisa->sql);
    for (const auto &[nome, valor] : pesquisa->parametros)
        Titulos.dst().setParam(nome, valor);
    // Drops the order left by a click on a column title, since that index belonged to the former
    // list.
    Titulos.setIndexFieldNames(QString());
    // Keeps the linked controls still while the list is being opened. The matching enableControls
    // has to run on the failure path too, or the grid would stay frozen.
    Titulos.disableControls();
    try {
        Titulos.open();
    } catch (const std::exception &) {
        Titulos.enableControls();
        Titulos.close();
        Titulos.dst().setSql(anterior);
        Dialogos::MessageBox(QStringLiteral("Por favor, verifique os campos e informe-os corretamente."), AtencaoCampos,
                             Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
        tituloMudou();
        return;
    }
    Titulos.enableControls();
    tituloMudou();
}

void TFrm_CobrancaBancaria::PesquisarDeFora()
{
    CBIntervalo->setCurrentIndex(0);
    BtnPesquisaClick();
}

void TFrm_CobrancaBancaria::btnMaisClick()
{
    // isHidden reads the row's own flag, so the toggle does not depend on the dialog being
    // visible.
    const bool mostrar = SegundaLinha->isHidden();
    SegundaLinha->setVisible(mostrar);
    btnMais->setText(mostrar ? QStringLiteral("- Filtros") : QStringLiteral("+ Filtros"));
}

void TFrm_CobrancaBancaria::BtnLocacaoClick()
{
    if (!DMSearch)
        return;
    Cadeia &procura = *DMSearch->cds_procura_locacao;
    // The lookup list is closed on each way out, chosen or cancelled. The code is therefore read
    // while the guard is still pending, before the list closes.
    const auto fim = qScopeGuard([&procura] { procura.close(); });
    if (!EscolherNaListaConsulta(this, procura, QStringLiteral("LOCAÇÕES - Consulta")))
        return;
    EdtLocacao->setText(procura.field(QStringLiteral("LO_CODIGO")).displayText());
    EdtDataIni->setFocus();
}

// The key that identifies a title throughout this screen: account plus trimmed number. Without a
// current row the number is empty, and executarAcao takes that as nothing to return to.
ChaveTitulo TFrm_CobrancaBancaria::TituloAtual() const
{
    if (!Titulos.isActive() || Titulos.isEmpty())
        return {};
    return {Titulos.field(QStringLiteral("RM_CONTA")).asInteger(), Titulos.field(QStringLiteral("RM_NOSSONUMERO")).asString().trimmed()};
}

// Brings everything that depends on the current title up to date. It runs on scrolling, on dataset
// changes and by direct call, so it has to be repeatable, and it copes with a closed list, an
// empty one and one with rows.
void TFrm_CobrancaBancaria::tituloMudou()
{
    const bool comLinhas = Titulos.isActive() && !Titulos.isEmpty();
    // The list starts empty: until a search it says how to fill it.
    LblRegistros->setText(comLinhas             ? QStringLiteral("%1 registros listados").arg(Titulos.recordCount())
                          : Titulos.isActive() ? QStringLiteral("Nenhum registro listado")
                                               : QStringLiteral("Informe o filtro e clique em Filtrar (ou tecle Enter) para listar os títulos."));
    // Stays empty when there is no row. ComandosDoTitulo decides from this and the user's
    // permission which commands apply, so the rules are not spread over the buttons.
    std::optional<LinhaTitulo> linha;
    if (comLinhas)
        linha = LinhaTitulo{Titulos.field(QStringLiteral("RM_NOSSONUMERO")).asString().trimmed(),
                            Titulos.field(QStringLiteral("RM_SITUACAO")).asString().trimmed(),
                            Titulos.field(QStringLiteral("RM_REMESSANOME")).asString().trimmed(),
                            Titulos.field(QStringLiteral("RM_RECIBOBAIXAMANUAL")).asString().trimmed()};
    const ComandosTitulo c = ComandosDoTitulo(linha, m_somenteConsulta);
    const AcoesTitulos &acoes = AcoesDosTitulos();
    // Sharing needs somewhere to send: either WhatsApp for this title or the e-mail centre, whose
    // presence is read from the state criarBotoes gave EmailSelecionado.
    BtnEmail->setEnabled(c.compartilhar && (c.whatsapp || EmailSelecionado->isEnabled()));
    BtnBoleto->setEnabled(c.gerarBoleto);
    // The file takes the pending titles of an account, whatever the list shows.
    BtnGerar->setEnabled(!comLinhas || c.gerarRemessa);
    // A command needs both the title's permission and an installed callback, because the slots do
    // not all test the callback themselves.
    BtnExcluirMultiplos->setEnabled(c.excluirMultiplos && acoes.excluirMultiplos);
    BtnExcluirTitulo->setEnabled(c.excluirTitulo && acoes.excluirTitulo);
    BtnExcluir->setEnabled(c.excluirTitulosRemessa && acoes.excluirTitulosRemessa);
    BitBtn2->setEnabled(c.excluirUltima);
    ExcluirUltimaRemessa->setEnabled(bool(acoes.excluirUltimaRemessa));
    BtnBaixar->setText(c.reativar ? QStringLiteral("&Reativar Título") : QStringLiteral("&Baixar Manualmente"));
    // One button has two roles. Reactivating is done by this dialog and needs no callback, while
    // writing off needs baixaManual to be installed.
    BtnBaixar->setEnabled(c.baixar && (c.reativar || acoes.baixaManual));
    BtnBaixar->setVisible(c.baixarVisivel);
    // Disabled only while a search is open without rows; before the first search the files can be
    // reached.
    Arquivos->setEnabled(comLinhas || !Titulos.isActive());
    for (QAction *a : EntradasWhatsApp)
        a->setVisible(c.whatsapp);
    const bool provedor = linha && TituloDoProvedor(*linha);
    // Either the current title is the provider's, or the constructor found a panel account or a
    // site to open.
    imgPixapay->setEnabled(provedor || m_painelProvedor);
    for (int i = 0; i < Liquidacao.size(); ++i)
        Liquidacao[i]->setText(comLinhas ? Titulos.field(QString::fromLatin1(CamposLiquidacao[i].second)).displayText() : QString());
    if (!comLinhas || linha->nossoNumero.isEmpty()) {
        if (!comLinhas)
            Itens.close();
        return;
    }
    carregarItens();
}

// Opens the items of the current title, found by account, number and lease. tituloMudou calls it
// on several signals for the same row, so a query already open for the same three values is kept.
void TFrm_CobrancaBancaria::carregarItens()
{
    const ChaveTitulo t = TituloAtual();
    const QVariant locacao = Titulos.field(QStringLiteral("RM_LOCACAO")).value();
    if (Itens.isActive() && Itens.dst().param(QStringLiteral("PCONTA")) == QVariant(t.conta)
        && Itens.dst().param(QStringLiteral("PNOSSONUMERO")) == QVariant(ChaveNossoNumero(t.nossoNumero))
        && Itens.dst().param(QStringLiteral("PLOCACAO")) == locacao)
        return;
    Itens.close();
    // Titles without lease need IS NULL, because an equality with NULL matches no row. The cast of
    // :PLOCACAO is there so that both forms of the statement have the same three parameters, and
    // it gives the database a type for the null one.
    const bool semLocacao = locacao.isNull() || locacao.toString().isEmpty();
    Itens.dst().setSql(QStringLiteral("select * from REMESSAITEM RI where RI.RI_CONTA = :PCONTA and ")
                       + ChaveNossoNumeroSql(QStringLiteral("RI.RI_NOSSONUMERO")) + QStringLiteral(" = :PNOSSONUMERO and ")
                       + (semLocacao ? QStringLiteral("RI.RI_LOCACAO is null and cast(:PLOCACAO as integer) is null")
                                     : QStringLiteral("RI.RI_LOCACAO = :PLOCACAO"))
                       + QStringLiteral(" order by RI.RI_ITEM"));
    Itens.dst().setParam(QStringLiteral("PCONTA"), t.conta);
    // The number is turned into its key on both sides, in the SQL for the column and here for the
    // value; converting only one side could miss the title's items.
    Itens.dst().setParam(QStringLiteral("PNOSSONUMERO"), ChaveNossoNumero(t.nossoNumero));
    // A null that still carries the integer type, matching the cast in the statement.
    Itens.dst().setParam(QStringLiteral("PLOCACAO"), semLocacao ? QVariant(QMetaType::fromType<int>()) : locacao);
    Itens.open();
}

void TFrm_CobrancaBancaria::ordenarPor(const QString &campo)
{
    if (!Titulos.isActive())
        return;
    // The number column is shown as stored but sorted by the separate field NOSSONUMERO, the same
    // one used before printing all titles. Other columns sort by themselves.
    Titulos.setIndexFieldNames(campo == QLatin1String("RM_NOSSONUMERO") ? QStringLiteral("NOSSONUMERO") : campo);
}

// A provider's title opens its sharing link, if it has one, and goes no further. For the rest the
// instructions window opens, but only while the situation is ATIVO or CONFIRMADO; in other
// situations the double click does nothing.
void TFrm_CobrancaBancaria::tituloDuploClique()
{
    if (!Titulos.isActive() || Titulos.isEmpty())
        return;
    const QString arquivo = Titulos.field(QStringLiteral("RM_REMESSANOME")).asString().trimmed();
    if (arquivo == QLatin1String("Pixapay")) {
        const QString link = Titulos.field(QStringLiteral("LINK_COMPARTILHAMENTO")).asString().trimmed();
        if (!link.isEmpty())
            AreaTrabalho::Abrir(link);
        return;
    }
    const QString situacao = Titulos.field(QStringLiteral("RM_SITUACAO")).asString().trimmed();
    if (situacao != QLatin1String("ATIVO") && situacao != QLatin1String("CONFIRMADO"))
        return;
    const ds::Bookmark marca = Titulos.bookmark();
    {
        // The inner block destroys the window, which works on Titulos, before the list is
        // refreshed. The bookmark taken earlier then brings the cursor back to the edited title.
        TFrm_CobrancaBancaria_Instrucao instrucao(m_db, Titulos, this);
        instrucao.exec();
    }
    Titulos.refresh();
    Titulos.gotoBookmark(marca);
}

// Shows the refusal itself, so callers just return on false and need no message of their own.
bool TFrm_CobrancaBancaria::podeAlterarTitulos() const
{
    if (!m_somenteConsulta)
        return true;
    Dialogos::MessageBox(QStringLiteral("Desculpe mas você não tem permissão para alterar os títulos.\rConsulte o usuário administrador do sistema."),
                         QStringLiteral("Atenção"), Dialogos::MB_OK | Dialogos::MB_ICONWARNING);
    return false;
}

// Runs an action and then repeats the search, so the list shows what the action changed. Reopening
// the list loses the cursor, and the title is found again by account and number. If it is gone,
// say after a deletion, the loop reaches the end and the first row is taken. With a closed list
// nothing is searched, and an exception from the action skips the refresh.
void TFrm_CobrancaBancaria::executarAcao(const std::function<void()> &acao)
{
    acao();
    if (Titulos.isActive()) {
        // Read after the action, so if the action moved the cursor, the title it stopped on is the
        // one sought again.
        const ChaveTitulo antes = TituloAtual();
        BtnPesquisaClick();
        if (Titulos.isActive() && !antes.nossoNumero.isEmpty())
            for (Titulos.first(); !Titulos.eof(); Titulos.next())
                if (TituloAtual().conta == antes.conta && TituloAtual().nossoNumero == antes.nossoNumero)
                    break;
        if (Titulos.isActive() && Titulos.eof())
            Titulos.first();
    }
}

void TFrm_CobrancaBancaria::GerarBoletos(ModoImpressao modo)
{
    if (!Titulos.isActive() || Titulos.isEmpty())
        return;
    CorridaBoletos corrida(m_db, this);
    // Capturing by reference is sound here because executarAcao calls the action before it
    // returns.
    executarAcao([&] { corrida.Visualizar(Titulos, modo); });
}

namespace {

// The screen's run talks through the program's dialogs and desktop.
class FalaRemessa : public InterlocutorGeracao
{
public:
    // Opens the given path on the user's desktop; the rest of the conversation is inherited from
    // InterlocutorGeracao.
    void abrir(const QString &caminho) override { AreaTrabalho::Abrir(caminho); }
};

} // namespace

// Generates the remittance file of one account: fills the list if it is empty, finds the accounts
// with pending titles, lets the user choose one and runs the generation. The accounts come from
// the database, so titles outside the current filter count too.
void TFrm_CobrancaBancaria::BtnGerarClick()
{
    if (!podeAlterarTitulos())
        return;
    if (!Titulos.isActive() || Titulos.isEmpty())
        BtnPesquisaClick();
    const QList<ContaRemessaPendente> contas = ContasComRemessaPendente(m_db);
    if (contas.isEmpty()) {
        Dialogos::MessageDlg(QStringLiteral("Não existe nenhuma cobrança AGUARDANDO para ser gerada a remessa."), Dialogos::Tipo::Informacao,
                             Dialogos::BotaoOk);
        BtnPesquisaClick();
        return;
    }
    QList<QPair<int, QString>> linhas;
    for (const ContaRemessaPendente &c : contas)
        linhas << qMakePair(c.conta, c.texto);
    TFrm_CobrancaBancaria_SelecionaConta escolha(linhas, this);
    // Closing the choice without accepting ends here, before anything is generated.
    if (escolha.exec() != QDialog::Accepted)
        return;
    const int conta = escolha.ContaRemessa;
    executarAcao([this, conta] {
        FalaRemessa fala;
        GerarRemessaCobranca(m_db, conta, fala, this);
    });
}

// Creates the e-mail window, lets the run fill its list of messages and only then shows it. The
// window is known here only by its registered name and the CentralEnvioEmail interface, so each
// step that may find nothing ends quietly.
void TFrm_CobrancaBancaria::EnviarEmail(ModoImpressao modo, bool somenteMarcados)
{
    if (!Titulos.isActive() || Titulos.isEmpty())
        return;
    const RegistroJanelas::Fabrica fabrica = RegistroJanelas::Principal().FabricaDe(QStringLiteral("TFrm_EMail"));
    if (!fabrica)
        return;
    // The pointer owns the window even though it also has this dialog as parent: deleting a
    // QObject takes it off its parent's list, so it is destroyed once, when the method ends.
    std::unique_ptr<QWidget> janela(fabrica(this));
    // The interface is not known from the QWidget type, so a cast at run time finds out whether
    // the window offers it.
    auto *central = dynamic_cast<CentralEnvioEmail *>(janela.get());
    if (!central)
        return;
    janela->setWindowTitle(QStringLiteral("Envio de Boletos por e-mail"));
    // The message list has to exist before the run, which receives it through envio.
    central->ListaEmails().createDataSet();
    central->DefinirTipoEnvio(QStringLiteral("BOLETOS"));
    EnvioEmail envio;
    envio.central = central;
    envio.porTitulo = modo == ModoImpressao::Todos;
    envio.somenteMarcados = somenteMarcados;
    // False when only marked leases are wanted. Otherwise true for all titles, true for a single
    // title only if it is the provider's, and false for a booklet.
    envio.provedor = !somenteMarcados && (modo == ModoImpressao::Todos || (modo == ModoImpressao::Unico && TituloDoProvedor(TituloDaLinha(Titulos))));
    CorridaBoletos corrida(m_db, this);
    executarAcao([&] { corrida.Enviar(Titulos, modo, envio); });
    // Only the single-title run explains an empty list, where the cause is the one chosen client;
    // the other modes just end without showing the window.
    if (central->ListaEmails().isEmpty()) {
        if (modo == ModoImpressao::Unico)
            Dialogos::MessageBox(QStringLiteral("[BLOQUEIO]\r\n\r\nDesculpe, cliente selecionado não possui e-mail cadastrado!"),
                                 QStringLiteral("Erro (Gravar)"), Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
        return;
    }
    central->ListaEmails().first();
    if (auto *dialogo = qobject_cast<QDialog *>(janela.get()))
        dialogo->exec();
}

// Serves both roles of the button. A title not in BAIXADOMAN goes to the manual write-off window
// with its own key and those of the listed titles; one that is in BAIXADOMAN is reactivated.
void TFrm_CobrancaBancaria::BtnBaixarClick()
{
    if (!Titulos.isActive() || Titulos.isEmpty() || !podeAlterarTitulos())
        return;
    const ChaveTitulo t = TituloAtual();
    if (Titulos.field(QStringLiteral("RM_SITUACAO")).asString().trimmed() != QLatin1String("BAIXADOMAN")) {
        if (AcoesDosTitulos().baixaManual) {
            SelecaoTitulos selecao;
            selecao.atual = t;
            // The walk needs this order: mark the row, silence the controls, collect the keys, go
            // back, wake the controls. Waking them before going back would show the cursor at the
            // end of the list.
            const ds::Bookmark marca = Titulos.bookmark();
            Titulos.disableControls();
            for (Titulos.first(); !Titulos.eof(); Titulos.next())
                selecao.filtrados << TituloAtual();
            Titulos.gotoBookmark(marca);
            Titulos.enableControls();
            // The selection is captured by value, so the callback works on keys and does not
            // depend on where the list's cursor stands.
            executarAcao([this, selecao] { AcoesDosTitulos().baixaManual(this, selecao); });
        }
        return;
    }
    if (ReativarTitulo(m_db, t.conta, t.nossoNumero) == Reativacao::Recusado) {
        Dialogos::MessageBox(QStringLiteral("Não é possível reativar este boleto.\rDesculpe, título liquidado manualmente com quitação do recibo."),
                             QStringLiteral("Atenção (Título Liquidado)"), Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
        return;
    }
    // The work is already done, so the action is empty: the call is made just for the new search
    // and the return to the same title.
    executarAcao([] {});
}

void TFrm_CobrancaBancaria::BtnExcluirMultiplosClick()
{
    if (!podeAlterarTitulos())
        return;
    PNExcMultiplos->show();
    PNExcMultiplos->raise();
    // Called directly because showing the panel emits no idClicked; it fills the fields from the
    // title that is current now.
    RgFiltroClick();
}

// Prepares the fields for the checked option and proposes the current title's value. With option 4
// and a title numbered 105, both ends become 105, so the proposed range covers just that number
// until the user widens it.
void TFrm_CobrancaBancaria::RgFiltroClick()
{
    // checkedId gives -1 when no button is checked; option 0 is used then, which keeps the array
    // index valid.
    const int opcao = qMax(0, RgFiltro->checkedId());
    // Clearing all groups matters because excluirFiltrados copies the text fields whatever the
    // option; values from an earlier option would otherwise go along.
    for (QLineEdit *e : {ExcDe[0], ExcAte[0], ExcDe[1], ExcAte[1], ExcDe[2], ExcAte[2], ExcArquivo, ExcNossoNumeroDe, ExcNossoNumeroAte, ExcMes})
        e->clear();
    for (int i = 0; i < GruposExclusao.size(); ++i)
        GruposExclusao[i]->setEnabled(i == opcao);
    LblFiltroUsado->clear();
    if (!Titulos.isActive() || Titulos.isEmpty())
        return;
    const ds::Field &campo = Titulos.field(QString::fromLatin1(ColunasExclusao[opcao]));
    if (opcao < 3) {
        // A null date is proposed as blank, so a title without payment does not suggest a false
        // day.
        const QString data = campo.isNull() ? QString() : campo.asDate().toString(QStringLiteral("dd/MM/yyyy"));
        ExcDe[opcao]->setText(data);
        ExcAte[opcao]->setText(data);
    } else if (opcao == 3) {
        ExcArquivo->setText(campo.asString().trimmed());
    } else if (opcao == 4) {
        ExcNossoNumeroDe->setText(campo.asString().trimmed());
        ExcNossoNumeroAte->setText(campo.asString().trimmed());
    } else {
        ExcMes->setText(campo.asString().trimmed());
    }
}

// Runs when the mouse is released on the panel itself. The date options show no text here, so the
// label is cleared for them.
void TFrm_CobrancaBancaria::PainelClick()
{
    const int opcao = RgFiltro->checkedId();
    if (opcao == 3)
        LblFiltroUsado->setText(QStringLiteral("O filtro Utilizado Neste momento é o Filtro por ") + QString::fromUtf8(OpcoesExclusao[3]));
    else if (opcao == 4)
        LblFiltroUsado->setText(QStringLiteral("O filtro Utilizado Neste momento é o Filtro por Nosso Número"));
    else if (opcao == 5)
        LblFiltroUsado->setText(QStringLiteral("O filtro Utilizado Neste momento é o Filtro por Mês De Referência."));
    else
        LblFiltroUsado->clear();
}

// Turns the panel into a FiltroExclusao and hands it to the callback. Afterwards the plain search
// runs instead of executarAcao, so the list is opened even if it was closed and the former title
// is not sought.
void TFrm_CobrancaBancaria::excluirFiltrados()
{
    if (!AcoesDosTitulos().excluirMultiplos || !podeAlterarTitulos())
        return;
    FiltroExclusao f;
    f.opcao = qMax(0, RgFiltro->checkedId());
    // Only date options fill the two dates. Text that does not match the format gives an invalid
    // QDate, which is passed on as it is.
    if (f.opcao < 3) {
        f.de = QDate::fromString(ExcDe[f.opcao]->text(), QStringLiteral("dd/MM/yyyy"));
        f.ate = QDate::fromString(ExcAte[f.opcao]->text(), QStringLiteral("dd/MM/yyyy"));
    }
    f.arquivo = ExcArquivo->text().trimmed();
    f.nossoNumeroDe = ExcNossoNumeroDe->text().trimmed();
    f.nossoNumeroAte = ExcNossoNumeroAte->text().trimmed();
    f.mesReferencia = ExcMes->text().trimmed();
    AcoesDosTitulos().excluirMultiplos(this, f);
    fecharPainelExclusao();
    BtnPesquisaClick();
}

// The option goes back to the first one, ready for the next opening. The fields are not touched
// here, because RgFiltroClick clears and refills them when the panel is shown again.
void TFrm_CobrancaBancaria::fecharPainelExclusao()
{
    RgFiltro->button(0)->setChecked(true);
    PNExcMultiplos->hide();
}

void TFrm_CobrancaBancaria::limiteRegistros()
{
    const QString texto = edtQtdeRegistros->text().trimmed();
    // Blank, non-numeric or zero input falls back to the default, so "12a" is saved as 20000.
    if (!SoDigitos(texto) || texto.toInt() < 1)
        edtQtdeRegistros->setText(LimitePadrao);
    GravarLimiteRegistros(m_chaveLimite, edtQtdeRegistros->text());
    Titulos.setPacketRecords(edtQtdeRegistros->text().toInt());
    // editingFinished also comes when the field is merely left, so the search is repeated only
    // after a real change. setText resets the modified flag, which is why replaced non-numeric
    // text is tested separately.
    if (edtQtdeRegistros->isModified() || !SoDigitos(texto)) {
        // Cleared before searching, so Enter followed by leaving the field does not search twice.
        edtQtdeRegistros->setModified(false);
        BtnPesquisaClick();
    }
}

// Resizes the label to its text and centres it with a small shift up and to the left. In a
// 1180-pixel window, a 200-pixel label starts at 590 - 100 - 6 = 484.
void TFrm_CobrancaBancaria::centralizarPesquisando()
{
    LblPesquisando->adjustSize();
    LblPesquisando->move(width() / 2 - LblPesquisando->width() / 2 - 6, height() / 2 - LblPesquisando->height() / 2 - 2);
}

// Rebuilds the yellow notice from two sources: the warning about remittances without return, and
// one line for each unfinished remittance file. With neither, the label is hidden. The message box
// is shown only for the first source and only when the caller asks for it.
void TFrm_CobrancaBancaria::mostrarAviso(bool mensagem)
{
    const std::optional<AvisoRemessa> aviso = AvisoRemessaSemRetorno(m_db, Relogio::Hoje());
    QStringList painel;
    if (aviso)
        painel << aviso->painel;
    for (const QString &arquivo : RemessasNaoConcluidas(PastaBaseRemessas()))
        painel << QStringLiteral("Arquivo de remessa não concluído (confira-o antes de enviá-lo ao banco): %1")
                      .arg(QDir::toNativeSeparators(arquivo));
    LblAviso->setVisible(!painel.isEmpty());
    LblAviso->setText(painel.join(u'\n'));
    if (aviso && mensagem)
        Dialogos::MessageDlg(aviso->mensagem, Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
}

// Escape acts on the innermost thing open: it closes the deletion panel if that is visible and the
// dialog otherwise.
void TFrm_CobrancaBancaria::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_Escape) {
        if (PNExcMultiplos->isVisible())
            fecharPainelExclusao();
        else
            reject();
        return;
    }
    // A line edit ends its editing before the key reaches the dialog, so its text is already
    // normalised when the search reads it.
    if ((evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) && m_camposFiltro.contains(focusWidget())) {
        BtnPesquisaClick();
        return;
    }
    // Enter elsewhere is swallowed, because QDialog would press its default button and could start
    // a command unasked.
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(evento);
}

// Handles clicks on two widgets that have no click signal. The return label's event is consumed,
// while the panel's goes on to the normal handling after the text is updated.
bool TFrm_CobrancaBancaria::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::MouseButtonRelease) {
        if (objeto == LblVoltar) {
            fecharPainelExclusao();
            return true;
        }
        if (objeto == PNExcMultiplos)
            PainelClick();
    }
    return QDialog::eventFilter(objeto, evento);
}

void TFrm_CobrancaBancaria::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // Before the first showing the final size may not be settled, so the label is placed again
    // here.
    centralizarPesquisando();
    // Restored from the task bar is no new showing.
    mostrarAviso(!evento->spontaneous());
    LiberaMemoria();
}

void TFrm_CobrancaBancaria::resizeEvent(QResizeEvent *evento)
{
    QDialog::resizeEvent(evento);
    centralizarPesquisando();
}

void TFrm_CobrancaBancaria::closeEvent(QCloseEvent *evento)
{
    // The dataset outlives this dialog, so a filter left on would hide rows from whoever uses it
    // next.
    Titulos.setFiltered(false);
    LiberaMemoria();
    QDialog::closeEvent(evento);
}

// Gives the data for sharing only if the current title belongs to the payment provider; otherwise
// it is empty, and the WhatsApp commands end without doing anything.
std::optional<TituloCompartilhado> TFrm_CobrancaBancaria::tituloDoProvedor() const
{
    if (!Titulos.isActive() || Titulos.isEmpty() || Titulos.field(QStringLiteral("RM_REMESSANOME")).asString().trimmed() != QLatin1String("Pixapay"))
        return std::nullopt;
    const auto texto = [this](const char *campo) { return Titulos.field(QString::fromLatin1(campo)).asString().trimmed(); };
    const QDate vencimento = Titulos.field(QStringLiteral("RM_DATAVENCIMENTO")).asDate();
    // The values are given by position, so their order has to follow the members of
    // TituloCompartilhado. An invalid due date becomes blank text.
    return TituloCompartilhado{texto("RM_SACADONOME"), vencimento.isValid() ? vencimento.toString(QStringLiteral("dd/MM/yyyy")) : QString(),
                               texto("RM_ORIGEM"),     texto("RM_LOCACAO"),
                               texto("RM_MESREF"),     texto("LINK_COMPARTILHAMENTO")};
}

void TFrm_CobrancaBancaria::whatsSelecionadoClick()
{
    const std::optional<TituloCompartilhado> titulo = tituloDoProvedor();
    if (!titulo)
        return;
    // The payer is looked up by the title's origin together with both codes, lease and account
    // receivable.
    const QString celular = CelularDoPagador(m_db, titulo->origem, Titulos.field(QStringLiteral("RM_LOCACAO")).asInteger(),
                                             Titulos.field(QStringLiteral("RM_CONTARECEBER")).asInteger());
    AreaTrabalho::Abrir(EnderecoWhatsApp(celular, MensagemWhatsApp(*titulo)));
}

void TFrm_CobrancaBancaria::whatsMsgClick()
{
    if (const std::optional<TituloCompartilhado> titulo = tituloDoProvedor())
        QGuiApplication::clipboard()->setText(MensagemCopiada(*titulo));
}

// Prefers the account of the current title if it is the provider's; otherwise no account is asked
// for in particular. If no account is found, the provider's site is opened instead, provided an
// address is set and Http::EnderecoPermitido accepts it.
void TFrm_CobrancaBancaria::imgPixapayClick()
{
    std::optional<int> contaTitulo;
    if (tituloDoProvedor())
        contaTitulo = Titulos.field(QStringLiteral("RM_CONTA")).asInteger();
    const std::optional<int> conta = ContaPainelProvedor(m_db, contaTitulo);
    if (!conta) {
        const QString site = SiteProvedor();
        if (!site.isEmpty() && Http::EnderecoPermitido(QUrl(site)))
            AreaTrabalho::Abrir(site);
        return;
    }
    CredenciaisPixapay credenciais;
    // One result runs through both steps: if the credentials cannot be read, the panel is not
    // tried, and the single message below reports whichever step failed.
    Desfecho desfecho = LerCredenciaisPixapay(*conta, credenciais);
    if (desfecho.ok())
        desfecho = TPixapay(credenciais).AbrirPainel();
    if (!desfecho.ok())
        Dialogos::MessageBox(desfecho.mensagem, TituloTela, Dialogos::MB_OK | Dialogos::MB_ICONERROR);
}

// Registers a factory and creates no window yet. The data module is asked for at each opening, so
// it need not exist at registration; while it is missing, the factory returns null.
void RegistrarTelaCobranca(RegistroJanelas &registro, std::function<TDM *()> dm)
{
    registro.RegistrarJanela(QStringLiteral("TFrm_CobrancaBancaria"), [dm](QWidget *dono) -> QWidget * {
        TDM *m = dm();
        return m ? new TFrm_CobrancaBancaria(*m, dono) : nullptr;
    });
}
