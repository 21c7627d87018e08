/*
 * Turns the criteria on screen into a query for properties on offer and opens its rows in the
 * result set shared through DMSearch. BtnAplicarClick and BtnExecutaPesquisaClick go through
 * MontarPesquisaImoveis, which gathers Criterios, counts the alternatives and passes the query to
 * abrirResultado. The grid, the memos and the state panels hang on one data source over that
 * result, so a change there leads to DtSrcImoveisDataChange, and the actions work on its current
 * row. Properties such as "interessado" must be set before the first show, when
 * PrepararParaInteressado reads them.
 */
#include "properties/search/UPesqImoveis.h"

#include "common/data/Cadeia.h"
#include "common/data/UDM.h"
#include "common/data/SqlContratos.h"
#include "common/data/UDMSearch.h"
#include "common/forms/AbrirRegistro.h"
#include "common/forms/AmbienteCadastros.h"
#include "common/forms/ExibirModal.h"
#include "common/forms/FuncoesDataSet.h"
#include "common/forms/RegistroJanelas.h"
#include "common/forms/UCad_Pai.h"
#include "common/library/DireitosUsuario.h"
#include "common/library/ExecucaoAcoes.h"
#include "platform/core/EAbort.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/DataSource.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"
#include "platform/core/Relogio.h"
#include "platform/ui/TratamentoErro.h"
#include "properties/MapaImovel.h"
#include "properties/NovoRegistroImovel.h"
#include "properties/PaginasTipoImovel.h"
#include "properties/photos/UFrmFotos.h"
#include "properties/photos/VideosImovel.h"
#include "properties/search/ConsultaRestrita.h"
#include "properties/search/UFiltroImoveisOferta.h"
#include "properties/search/UPesqImoveisCidade.h"
#include "properties/search/UPesquisaOpcoes.h"
#include "properties/search/UPublicacao.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Flags are compared whole with these two, so direito and configuracao trim what they read first.
const QString S = QStringLiteral("S");
const QString N = QStringLiteral("N");

// Runs parallel to TiposPesquisa() and CaixasTipo: the same index gives the caption, the type code
// and the check box. A new order here has to be made in TiposPesquisa() too, or a caption would
// search for another type.
const char *const TitulosTipo[] = {"Apartamento", "Casa Comercial", "Casa Residencial", "Sala", "Loja",
                                   "Terreno",     "Rural",          "Galpao",           "Outros"};

// The result grid's columns by index: field and title (empty: the field's label).
const std::pair<const char *, const char *> ColunasResultado[] = {
    {"IM_CODIGO", "Imóvel"},          {"AC_SIGLA", "AG"},
    {"IM_TIPO", "Tipo"},              {"ST_DESCRICAORESUMIDA", "Subtipo"},
    {"IM_QUANTQUARTOS", "Dorm"},      {"CD_NOME", "Cond."},
    {"IM_ENDERECO", "Endereço"},      {"IM_VALORESPLOCACAO", "Valor Locação"},
    {"IM_VALORAPROXCONDOMINIO", "Condomínio"}, {"IM_VALORAPROXIPTU", "IPTU"},
    {"ValorFinal", "Final Locação"},  {"IM_VALORESPVENDA", "Valor Venda"},
    {"CL_CODIGO", "Prop."},           {"IM_PLACAVENDE_NUMERO", "Placa V"},
    {"IM_PLACAALUGA_NUMERO", "Placa A"}, {"BA_NOME", "Bairro"},
    {"CI_NOME", "Cidade"},            {"IM_ACEITAPERMUTATIPO", "Aceita Permuta Com"},
    {"IM_DATACADASTRO", "Cadastro"},  {"IM_DATAATUALIZACAO", "Atualização"},
    {"IM_ENDERECOCOMPL", "Compl"},    {"IM_INSCRIMOB1", "Inscrição 1"},
    {"IM_INSCRIMOB2", "Inscrição 2"}, {"IM_INSCRIMOB3", "Inscrição 3"},
    {"IM_REFERENCIA", "Referência"},
};

// The extra-agency panel by IM_ESTADO: heading and the two captions.
struct EstadoExtra {
    // Compared with the trimmed IM_ESTADO. The captions get the occupant and the delivery value of
    // the row appended after a space.
    const char *estado;
    const char *titulo;
    const char *ocupante;
    const char *previsao;
};
// The four codes differ, so at most one entry matches a row. A row with another code, or none,
// leaves the panel hidden.
const EstadoExtra EstadosExtra[] = {
    {"O", "Imóvel Ocupado (Extra Imobiliária)", "Ocupante:", "Previsão de Entrega:"},
    {"L", "Imóvel Locado  (Extra Imobiliária)", "Locado por:", "Data:"},
    {"R", "Imóvel Reservado  (Extra Imobiliária)", "Reservado por:", "Reservado até:"},
    {"V", "Imóvel Vendido  (Extra Imobiliária)", "Vendido por:", "Data:"},
};

// The user's right as a trimmed flag. Callers test for N to refuse or for S to grant, so an empty
// value passes a test against N and fails one against S.
QString direito(const char *coluna)
{
    return DireitosUsuario::Flag(QString::fromLatin1(coluna)).trimmed();
}

// A digits-only edit. An empty text is valid here, which is why MontarPesquisaImoveis writes 0
// into the empty ones before it reads the criteria.
QLineEdit *edicaoNumero(QWidget *pai, const char *nome, int digitos)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    // With 7 digits the pattern becomes \d{0,7}: 9999999 is the largest number that can be typed,
    // with no sign, separator or decimals. The validator is owned by the edit and goes with it.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(digitos)), e));
    e->setMaximumWidth(90);
    return e;
}

QPushButton *botao(QWidget *pai, const char *nome, const QString &texto, const QString &dica = {})
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setToolTip(dica);
    // Enter belongs to the edit it is typed in (the quick search), never to a button.
    b->setAutoDefault(false);
    return b;
}

// The codes of the marked rows of a city or district list.
QList<int> marcados(ds::DataSet &lista, const QString &chave)
{
    // Collects in row order. A closed list gives no codes, which the searches take the same way as
    // a list without marks.
    QList<int> codigos;
    if (!lista.isActive())
        return codigos;
    for (int linha = 0; linha < lista.recordCount(); ++linha) {
        // Has to stay alive until the end of the loop body: while it lives, the field reads below
        // give the values of this row.
        const ds::DataSet::LeituraLinha leitura(lista, linha);
        // The mark is the letter "a" in either case; an empty MARCADO means the row is not chosen.
        if (lista.field(QStringLiteral("MARCADO")).asString().compare(QLatin1String("a"), Qt::CaseInsensitive) == 0)
            codigos << lista.field(chave).asInteger();
    }
    return codigos;
}

// Wraps the steps run from Qt signals, as an exception must not travel through the event loop.
// EAbort ends the step silently and anything else is shown through TratarErro. The step runs
// before this returns, so callers may capture their locals by reference.
void protegido(const std::function<void()> &passo)
{
    try {
        passo();
    } catch (const EAbort &) {
    } catch (...) {
        TratarErro(std::current_exception());
    }
}

} // namespace

// Builds the page, then the further tabs, then the wiring, and touches the data last, so that the
// slots find their widgets in place. As the window deletes itself on closing, it has to be created
// with new and not used after it closes.
TFrmPesquisaImoveis::TFrmPesquisaImoveis(QWidget *owner, TDM &dm)
    : QDialog(owner)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("FrmPesquisaImoveis"));
    // Freed when closed, whoever opened it (modal or not).
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Velq - Pesquisa Imóveis em Oferta"));
    auto *raiz = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    raiz->addWidget(PageControl1, 1);
    auto *selecao = new QWidget;
    selecao->setObjectName(QStringLiteral("TSSelecao"));
    PageControl1->addTab(selecao, QStringLiteral("Seleção"));
    auto *v = new QVBoxLayout(selecao);

    // The criteria, and the buttons beside them.
    auto *criterios = new QHBoxLayout;
    PnlCriterios = new QWidget(selecao);
    PnlCriterios->setObjectName(QStringLiteral("PnlCriterios"));
    auto *campos = new QHBoxLayout(PnlCriterios);
    campos->setContentsMargins(0, 0, 0, 0);
    criterios->addWidget(PnlCriterios, 1);
    // Keeps the buttons at their width when the criteria are hidden.
    criterios->addStretch(0);
    auto *paraCaixa = new QGroupBox(QStringLiteral("Para"), selecao);
    auto *paraLinhas = new QVBoxLayout(paraCaixa);
    RGPara = new QButtonGroup(paraCaixa);
    for (const char *item : {"&Comprar", "&Alugar", "A&mbos"}) {
        auto *r = new QRadioButton(QString::fromUtf8(item), paraCaixa);
        // The ids come out as 0, 1 and 2 because the size is taken before the button is added.
        // They are cast to FinalidadePesquisa when the criteria are read, so the order of the
        // captions has to follow that enum.
        RGPara->addButton(r, RGPara->buttons().size());
        paraLinhas->addWidget(r);
    }
    // Starts on the third choice, both purposes; a broker's own type may change and lock it at the
    // end of the constructor.
    RGPara->button(2)->setChecked(true);
    campos->addWidget(paraCaixa);
    auto *tipos = new QGroupBox(selecao);
    auto *gradeTipos = new QGridLayout(tipos);
    CBTipoTodos = new QCheckBox(QStringLiteral("Tipo Imóvel"), tipos);
    CBTipoTodos->setObjectName(QStringLiteral("CBTipoTodos"));
    gradeTipos->addWidget(CBTipoTodos, 0, 0, 1, 3);
    // Three boxes to a row below the heading box: index 4, "Loja", lands in row 2, column 1.
    for (int i = 0; i < 9; ++i) {
        CaixasTipo[i] = new QCheckBox(QString::fromUtf8(TitulosTipo[i]), tipos);
        CaixasTipo[i]->setObjectName(QStringLiteral("CB_") + TiposPesquisa().at(i));
        gradeTipos->addWidget(CaixasTipo[i], 1 + i / 3, i % 3);
    }
    campos->addWidget(tipos);
    auto *faixas = new QGroupBox(selecao);
    auto *gradeFaixas = new QGridLayout(faixas);
    EdtValorDe = edicaoNumero(faixas, "EdtValorDe", 7);
    EdtValorAte = edicaoNumero(faixas, "EdtValorAte", 7);
    EdtQuartosDe = edicaoNumero(faixas, "EdtQuartosDe", 4);
    EdtQuartosAte = edicaoNumero(faixas, "EdtQuartosAte", 4);
    // The room edits start at 0, while the value edits stay empty until a search fills them with
    // 0.
    EdtQuartosDe->setText(QStringLiteral("0"));
    EdtQuartosAte->setText(QStringLiteral("0"));
    gradeFaixas->addWidget(new QLabel(QStringLiteral("Valor Esperado"), faixas), 0, 0);
    gradeFaixas->addWidget(new QLabel(QStringLiteral("De"), faixas), 0, 1);
    gradeFaixas->addWidget(EdtValorDe, 0, 2);
    gradeFaixas->addWidget(new QLabel(QStringLiteral("Até"), faixas), 0, 3);
    gradeFaixas->addWidget(EdtValorAte, 0, 4);
    gradeFaixas->addWidget(new QLabel(QStringLiteral("Quartos"), faixas), 1, 0);
    gradeFaixas->addWidget(new QLabel(QStringLiteral("De"), faixas), 1, 1);
    gradeFaixas->addWidget(EdtQuartosDe, 1, 2);
    gradeFaixas->addWidget(new QLabel(QStringLiteral("Até"), faixas), 1, 3);
    gradeFaixas->addWidget(EdtQuartosAte, 1, 4);
    CBPermuta = new QCheckBox(QStringLiteral("Aceita Permuta"), faixas);
    CBFinanciamento = new QCheckBox(QStringLiteral("Aceita Financiamento"), faixas);
    CBPublicacaoimpressa = new QCheckBox(QStringLiteral("Publicação Impressa"), faixas);
    gradeFaixas->addWidget(CBPermuta, 2, 0, 1, 2);
    gradeFaixas->addWidget(CBFinanciamento, 2, 2, 1, 3);
    gradeFaixas->addWidget(CBPublicacaoimpressa, 3, 0, 1, 3);
    campos->addWidget(faixas);

    // Cities and districts: the window's own lists, marks in memory.
    const QString ofertaveis = QStringLiteral(" from IMOVEIS IM left outer join BAIRROS BA on BA.BA_CODIGO=IM.IM_BAIRRO "
                                              "left outer join CIDADES CI on CI.CI_CODIGO=BA.BA_CIDADE where (IM.IM_ATIVO = 'S') and "
                                              "(IM.IM_EXCLUIDO <> 'S') and (IM.IM_STATUS <> 'L') and (IM.IM_STATUS <> 'V')");
    // Offers just the places that have some active property, not excluded and with a status other
    // than L and V. A null in one of those columns also drops the property, since the comparison
    // is then not true in SQL.
    cds_cidades = new Cadeia(this, QStringLiteral("cds_cidades"), QString(),
                             QStringLiteral("select DISTINCT CI.CI_CODIGO, CI.CI_NOME") + ofertaveis + QStringLiteral(" order by CI_NOME"));
    cds_bairros = new Cadeia(this, QStringLiteral("cds_bairros"), QString(),
                             QStringLiteral("select DISTINCT BA.BA_CODIGO, BA.BA_NOME, BA.BA_CIDADE, CI.CI_CODIGO, CI.CI_NOME") + ofertaveis
                                 + QStringLiteral(" order by BA_NOME, CI_NOME"));
    auto *lugares = new QVBoxLayout;
    // Holds the addresses of the grid members, so that the loop both creates the grids and stores
    // them in GridCidades and GridBairros.
    const std::pair<Cadeia *, ds::DbGrid **> listas[] = {{cds_cidades, &GridCidades}, {cds_bairros, &GridBairros}};
    for (const auto &[lista, grade] : listas) {
        lista->dst().setDatabase(dm.SQLConnect());
        // Neither select returns MARCADO. It is declared as a local field of one character, so the
        // mark is never read from the database and a reopened list comes back unmarked.
        lista->declarar({{"MARCADO", ds::FieldType::String, 1, "a", DefCampo::Local}});
        *grade = new ds::DbGrid(selecao);
        (*grade)->setObjectName(lista == cds_cidades ? QStringLiteral("GridCidades") : QStringLiteral("GridBairros"));
        (*grade)->setEditTriggers(QAbstractItemView::NoEditTriggers);
        (*grade)->setMarkField(QStringLiteral("MARCADO"));
        (*grade)->setDataSource(new ds::DataSource(lista, *grade));
        (*grade)->setMaximumHeight(110);
        lugares->addWidget(*grade);
    }
    // The columns are set after the loop because the two grids differ: the district list also
    // shows the city, which tells apart districts of the same name.
    GridCidades->modelo()->definirColunas({{QStringLiteral("MARCADO"), QStringLiteral("a")}, {QStringLiteral("CI_NOME"), QStringLiteral("Cidade")}});
    GridBairros->modelo()->definirColunas({{QStringLiteral("MARCADO"), QStringLiteral("a")},
                                           {QStringLiteral("BA_NOME"), QStringLiteral("Bairro")},
                                           {QStringLiteral("CI_NOME"), QStringLiteral("Cidade")}});
    campos->addLayout(lugares, 1);
    auto *botoes = new QVBoxLayout;
    BtnAplicar = botao(selecao, "BtnAplicar", QStringLiteral("&Aplicar"), QStringLiteral("Aplicar Seleção"));
    BtnOpcoes = botao(selecao, "BtnOpcoes", QStringLiteral("Opções"), QStringLiteral("Aplica outras opções de filtragem"));
    BtnCidadeBairro = botao(selecao, "BtnCidadeBairro", QStringLiteral("Cidades"), QStringLiteral("Seleciona Cidade e Bairro"));
    BtnPublicacao = botao(selecao, "BtnPublicacao", QStringLiteral("Publicação"), QStringLiteral("Efetua a publicação dos imóveis em oferta"));
    BtnRelacao = botao(selecao, "BtnRelacao", QStringLiteral("Relatório"), QStringLiteral("Relatório"));
    BtnMapas = botao(selecao, "BtnMapas", QStringLiteral("Mapa"), QStringLiteral("Exibe mapa do imóvel"));
    BtnFechar = botao(selecao, "BtnFechar", QStringLiteral("&Fechar"));
    for (QPushButton *b : {BtnAplicar, BtnOpcoes, BtnCidadeBairro, BtnPublicacao, BtnRelacao, BtnMapas, BtnFechar})
        botoes->addWidget(b);
    botoes->addStretch();
    criterios->addLayout(botoes);
    v->addLayout(criterios);

    // The alternatives.
    GBPesquisaAproximada = new QGroupBox(QStringLiteral("Pesquisa Aproximada"), selecao);
    GBPesquisaAproximada->setObjectName(QStringLiteral("GBPesquisaAproximada"));
    auto *aproximadas = new QHBoxLayout(GBPesquisaAproximada);
    // Panels count from 0 and alternatives from 1. Number 0 is kept for the plain search in
    // MontarPesquisaOfertas, hence the i + 1 in the names and in the click below.
    for (int i = 0; i < 4; ++i) {
        PnlAproximada[i] = new QWidget(GBPesquisaAproximada);
        PnlAproximada[i]->setObjectName(QStringLiteral("PnlAproximada%1").arg(i + 1));
        PnlAproximada[i]->setAutoFillBackground(true);
        auto *p = new QGridLayout(PnlAproximada[i]);
        LblQuantAproximada[i] = new QLabel(PnlAproximada[i]);
        LblQuantAproximada[i]->setObjectName(QStringLiteral("LblQuantAproximada%1").arg(i + 1));
        LblAproximada[i] = new QLabel(PnlAproximada[i]);
        LblAproximada[i]->setObjectName(QStringLiteral("LblAproximada%1").arg(i + 1));
        BtnAplicarAproximada[i] = botao(PnlAproximada[i], "", QStringLiteral("&Ver"));
        BtnAplicarAproximada[i]->setObjectName(QStringLiteral("BtnAplicarAproximada%1").arg(i + 1));
        p->addWidget(LblQuantAproximada[i], 0, 0);
        p->addWidget(new QLabel(QStringLiteral("registros encontrados"), PnlAproximada[i]), 0, 1);
        p->addWidget(BtnAplicarAproximada[i], 0, 2, 2, 1);
        p->addWidget(LblAproximada[i], 1, 0, 1, 2);
        aproximadas->addWidget(PnlAproximada[i]);
        // The outer lambda copies i, as the loop variable is gone by the time of the click. The
        // inner one may refer to it because protegido runs it at once.
        connect(BtnAplicarAproximada[i], &QPushButton::clicked, this, [this, i] { protegido([&] { BtnAplicarAproximadaClick(i + 1); }); });
    }
    // Stays hidden until contarAlternativas finds that the criteria have alternatives to offer.
    GBPesquisaAproximada->hide();
    v->addWidget(GBPesquisaAproximada);

    // The other line of business's own range.
    PnlRamoDiferenciado = new QWidget(selecao);
    PnlRamoDiferenciado->setObjectName(QStringLiteral("PnlRamoDiferenciado"));
    auto *ramo = new QHBoxLayout(PnlRamoDiferenciado);
    // A separate pair of edits: BtnAplicar2Click reads these, and Criterios never does.
    EdtValorDe2 = edicaoNumero(PnlRamoDiferenciado, "EdtValorDe2", 7);
    EdtValorAte2 = edicaoNumero(PnlRamoDiferenciado, "EdtValorAte2", 7);
    BtnAplicar2 = botao(PnlRamoDiferenciado, "BtnAplicar2", QStringLiteral("&Aplicar"));
    ramo->addWidget(new QLabel(QStringLiteral("Valor Esperado  De"), PnlRamoDiferenciado));
    ramo->addWidget(EdtValorDe2);
    ramo->addWidget(new QLabel(QStringLiteral("Até"), PnlRamoDiferenciado));
    ramo->addWidget(EdtValorAte2);
    ramo->addWidget(BtnAplicar2);
    ramo->addStretch();
    PnlRamoDiferenciado->hide();
    v->addWidget(PnlRamoDiferenciado);

    // Shown during a slow step. Whoever shows it has to let paint events run before blocking, or
    // it would not appear in time.
    pnBuscandoRegistros = new QLabel(QStringLiteral("LISTANDO OFERTAS...\nCONSULTANDO BANCO DE DADOS"), selecao);
    pnBuscandoRegistros->setObjectName(QStringLiteral("pnBuscandoRegistros"));
    pnBuscandoRegistros->setAlignment(Qt::AlignCenter);
    pnBuscandoRegistros->setStyleSheet(QStringLiteral("background: red; color: white; font-weight: bold; padding: 6px"));
    pnBuscandoRegistros->hide();
    v->addWidget(pnBuscandoRegistros);

    // The result and what is shown of its selected row.
    auto *meio = new QHBoxLayout;
    // One source serves the grid, the memos and DtSrcImoveisDataChange. It points at the shared
    // dataset object and not at a query, so abrirResultado can change the SQL without binding
    // anything again.
    DtSrcImoveis = new ds::DataSource(&Resultado(), this);
    GridImoveis = new ds::DbGrid(selecao);
    GridImoveis->setObjectName(QStringLiteral("GridImoveis"));
    GridImoveis->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridImoveis->setDataSource(DtSrcImoveis);
    QList<ds::DataSetModel::Coluna> colunas;
    for (const auto &[campo, titulo] : ColunasResultado)
        colunas.append({QString::fromLatin1(campo), QString::fromUtf8(titulo)});
    GridImoveis->modelo()->definirColunas(colunas);
    // Set by field name and not by position, so it still holds when the columns are defined again
    // in another order.
    GridImoveis->setFieldWidth(QStringLiteral("IM_ENDERECO"), 260);
    // Odd rows on the menu colour, the others cream; the selected cell money green and bold.
    GridImoveis->onDrawRow = [this](ds::DataSet &, int linha, ds::DbGrid::EstiloLinha &estilo) {
        // Row 0 gives remainder 0 and is cream, row 1 takes the button colour, and so on. The
        // parity is that of the position in the grid, so the stripes stay regular after sorting.
        estilo.fundo = linha % 2 ? palette().color(QPalette::Button) : QColor(255, 251, 240);
        estilo.texto = Qt::black;
        estilo.selecao = QColor(192, 220, 192);
        estilo.fonte.setBold(false);
    };
    meio->addWidget(GridImoveis, 1);
    PnlInteressado = new QGroupBox(QStringLiteral("Selecionados para o Interessado"), selecao);
    PnlInteressado->setObjectName(QStringLiteral("PnlInteressado"));
    auto *interessado = new QVBoxLayout(PnlInteressado);
    LblInteressado = new QLabel(PnlInteressado);
    LblInteressado->setObjectName(QStringLiteral("LblInteressado"));
    interessado->addWidget(LblInteressado);
    DBGrid1 = new ds::DbGrid(PnlInteressado);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Shows the data module's own list, which is filled when reabrirListaInteressado gives it the
    // prospect's code.
    DBGrid1->setDataSource(new ds::DataSource(&m_dm.cds_interessadoimoveis, DBGrid1));
    DBGrid1->modelo()->definirColunas({{QStringLiteral("II_IMOVEL"), QStringLiteral("Imóvel")},
                                       {QStringLiteral("IM_ENDERECO"), QStringLiteral("Endereço")}});
    interessado->addWidget(DBGrid1);
    auto *botoesInteressado = new QHBoxLayout;
    BtnAdicionaImovel = botao(PnlInteressado, "BtnAdicionaImovel", QStringLiteral("Adicionar Imóvel"));
    BtnExcluiImovel = botao(PnlInteressado, "BtnExcluiImovel", QStringLiteral("Exclui Imóvel"));
    botoesInteressado->addWidget(BtnAdicionaImovel);
    botoesInteressado->addWidget(BtnExcluiImovel);
    interessado->addLayout(botoesInteressado);
    PnlInteressado->setMaximumWidth(300);
    PnlInteressado->hide();
    meio->addWidget(PnlInteressado);
    v->addLayout(meio, 1);

    auto *rodape = new QHBoxLayout;
    PnlRegistros = new QLabel(selecao);
    PnlRegistros->setObjectName(QStringLiteral("PnlRegistros"));
    PnlRegistros->hide();
    rodape->addWidget(PnlRegistros);
    PnlAvisoDesocupacao = new QLabel(selecao);
    PnlAvisoDesocupacao->setObjectName(QStringLiteral("PnlAvisoDesocupacao"));
    PnlAvisoDesocupacao->setStyleSheet(QStringLiteral("background: yellow; color: red; font-weight: bold; padding: 3px"));
    PnlAvisoDesocupacao->hide();
    rodape->addWidget(PnlAvisoDesocupacao);
    PnlEstado = new QWidget(selecao);
    PnlEstado->setObjectName(QStringLiteral("PnlEstado"));
    // The selector by name keeps the red on the panel itself, while the labels inside get just the
    // white bold text.
    PnlEstado->setStyleSheet(QStringLiteral("#PnlEstado { background: red; } QLabel { color: white; font-weight: bold; }"));
    PnlEstado->setAttribute(Qt::WA_StyledBackground);
    auto *estado = new QVBoxLayout(PnlEstado);
    LblEstado = new QLabel(PnlEstado);
    LblEstado->setObjectName(QStringLiteral("LblEstado"));
    LblOcupante = new QLabel(PnlEstado);
    LblOcupante->setObjectName(QStringLiteral("LblOcupante"));
    LblPrevisao = new QLabel(PnlEstado);
    LblPrevisao->setObjectName(QStringLiteral("LblPrevisao"));
    for (QLabel *l : {LblEstado, LblOcupante, LblPrevisao})
        estado->addWidget(l);
    PnlEstado->hide();
    rodape->addStretch();
    BtnCadReserva = botao(selecao, "BtnCadReserva", QStringLiteral("Reservar"));
    BtnCadVisita = botao(selecao, "BtnCadVisita", QStringLiteral("Visitar"));
    BtnCadReserva->hide();
    BtnCadVisita->hide();
    rodape->addWidget(BtnCadReserva);
    rodape->addWidget(BtnCadVisita);
    btnConsultaReservaVisitaProposta = botao(selecao, "btnConsultaReservaVisitaProposta",
                                             QStringLiteral("clique aqui para consultar: RESERVAS / VISITAS / PROPOSTAS do imóvel selecionado"));
    LblReserva = new QLabel(selecao);
    LblReserva->setObjectName(QStringLiteral("LblReserva"));
    LblVisita = new QLabel(selecao);
    LblVisita->setObjectName(QStringLiteral("LblVisita"));
    LblProposta = new QLabel(selecao);
    LblProposta->setObjectName(QStringLiteral("LblProposta"));
    BtnReserva = botao(selecao, "BtnReserva", QStringLiteral("Consultar reserva"));
    BtnVisita = botao(selecao, "BtnVisita", QStringLiteral("Consultar visita"));
    SpeedButton1 = botao(selecao, "SpeedButton1", QStringLiteral("Efetuar outra reserva"));
    SpeedButton2 = botao(selecao, "SpeedButton2", QStringLiteral("Efetuar outra visita"));
    BtnProposta = botao(selecao, "BtnProposta", QStringLiteral("Consultar Proposta"));
    auto *faixa = new QHBoxLayout;
    pnConsultarReservaVisitaProposta = new QWidget(selecao);
    pnConsultarReservaVisitaProposta->setObjectName(QStringLiteral("pnConsultarReservaVisitaProposta"));
    auto *consultas = new QHBoxLayout(pnConsultarReservaVisitaProposta);
    consultas->setContentsMargins(0, 0, 0, 0);
    faixa->addWidget(pnConsultarReservaVisitaProposta);
    consultas->addWidget(btnConsultaReservaVisitaProposta);
    // Proposals have no button for making another one, so their middle entry is null and the body
    // has to test it. The three groups start hidden and appear after a consultation of the
    // selected row.
    for (const auto &[rotulo, outra, consulta] :
         {std::tuple{LblReserva, SpeedButton1, BtnReserva}, {LblVisita, SpeedButton2, BtnVisita}, {LblProposta, nullptr, BtnProposta}}) {
        consultas->addWidget(rotulo);
        if (outra) {
            consultas->addWidget(outra);
            outra->hide();
        }
        consultas->addWidget(consulta);
        rotulo->hide();
        consulta->hide();
    }
    faixa->addStretch();
    LblFotoLink = botao(selecao, "LblFotoLink", QStringLiteral("CLIQUE PARA VER CATÁLOGO DE FOTOS DO IMÓVEL SELECIONADO"));
    LblFotoLink->setFlat(true);
    LblFotoLink->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline"));
    faixa->addWidget(LblFotoLink);
    v->addLayout(faixa);
    rodape->addWidget(PnlEstado);
    v->addLayout(rodape);
    auto *memos = new QHBoxLayout;
    MemoObs = new QPlainTextEdit(selecao);
    MemoObs->setObjectName(QStringLiteral("MemoObs"));
    MemoDescr = new QPlainTextEdit(selecao);
    MemoDescr->setObjectName(QStringLiteral("MemoDescr"));
    const std::tuple<QPlainTextEdit *, const char *, const char *> memosCampos[] = {{MemoObs, "Obs.", "IM_OBSERVACAO"},
                                                                                 {MemoDescr, "Descr.", "IM_DESCRICAO"}};
    for (const auto &[memo, rotulo, campo] : memosCampos) {
        memo->setReadOnly(true);
        memo->setMaximumHeight(54);
        // Binding to DtSrcImoveis makes the memo follow the selected row by itself, with no code
        // in DtSrcImoveisDataChange.
        ds::FieldBinding::ligar(memo, DtSrcImoveis, QString::fromLatin1(campo));
        memos->addWidget(new QLabel(QString::fromLatin1(rotulo), selecao));
        memos->addWidget(memo, 1);
    }
    EdtPesquisa = new QLineEdit(selecao);
    EdtPesquisa->setObjectName(QStringLiteral("EdtPesquisa"));
    EdtPesquisa->setToolTip(QStringLiteral("Informe parte do campo para pesquisar"));
    BtnExecutaPesquisa = botao(selecao, "BtnExecutaPesquisa", QStringLiteral("Pesquisar"), QStringLiteral("Clique para realizar a pesquisa"));
    memos->addWidget(EdtPesquisa);
    memos->addWidget(BtnExecutaPesquisa);
    v->addLayout(memos);

    // Must come after "Seleção" was added and before the wiring. TabSheet7Show and
    // montarOutrosRamos count on "Seleção" being tab 0, and the connections below use GridVideo
    // and the tabs made here.
    montarAbas();

    PopupInteresse = new QMenu(this);
    AdicionarListaInteresse = PopupInteresse->addAction(QStringLiteral("Adicionar a lista de Interesse"));
    AdicionarListaInteresse->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    // With this context Ctrl+A works when the focus is in the widget that holds the action or in a
    // child of it. The grid receives the action in PrepararParaInteressado, so without a prospect
    // it has no such shortcut.
    AdicionarListaInteresse->setShortcutContext(Qt::WidgetWithChildrenShortcut);

    // Wiring.
    connect(BtnAplicar, &QPushButton::clicked, this, [this] { protegido([this] { BtnAplicarClick(); }); });
    connect(BtnExecutaPesquisa, &QPushButton::clicked, this, [this] { protegido([this] { BtnExecutaPesquisaClick(); }); });
    connect(EdtPesquisa, &QLineEdit::returnPressed, this, [this] { protegido([this] { BtnExecutaPesquisaClick(); }); });
    connect(BtnAplicar2, &QPushButton::clicked, this, [this] { protegido([this] { BtnAplicar2Click(); }); });
    connect(BtnOpcoes, &QPushButton::clicked, this, [this] { protegido([this] { BtnOpcoesClick(); }); });
    connect(BtnCidadeBairro, &QPushButton::clicked, this, [this] { protegido([this] { BtnCidadeBairroClick(); }); });
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);
    // Uses clicked and not toggled: it answers the user or a call to click(), while setChecked
    // alone leaves the nine boxes as they are. montarOutrosRamos depends on this difference.
    connect(CBTipoTodos, &QCheckBox::clicked, this, [this](bool marcado) {
        for (QCheckBox *c : CaixasTipo)
            c->setChecked(marcado);
    });
    // Leaving "De" with an empty or zero "Até" copies it there.
    for (const auto &[de, ate] : {std::pair{EdtQuartosDe, EdtQuartosAte}, {EdtValorDe, EdtValorAte}, {EdtValorDe2, EdtValorAte2}})
        connect(de, &QLineEdit::editingFinished, this, [de = de, ate = ate] {
            // Leaving "De" with 2 rooms while "Até" is 0 makes the range 2 to 2, an exact search.
            // An "Até" that already holds another number is kept, even a smaller one.
            if (ate->text().trimmed().isEmpty() || ate->text().trimmed() == QLatin1String("0"))
                ate->setText(de->text());
        });
    for (QLineEdit *e : {EdtValorDe2, EdtValorAte2})
        connect(e, &QLineEdit::textChanged, this, [this] {
            // Just in the other line of business does the button wait until both ends are filled
            // in.
            if (outrosRamos())
                BtnAplicar2->setEnabled(!EdtValorDe2->text().isEmpty() && !EdtValorAte2->text().isEmpty());
        });
    connect(GridCidades, &ds::DbGrid::cellClicked, this, [this] {
        protegido([this] { FiltrarBairrosDasCidades(); });
    });
    for (auto [lista, grade] : {std::pair{cds_cidades, GridCidades}, {cds_bairros, GridBairros}})
        connect(grade, &ds::DbGrid::titleClicked, this, [this, lista = lista](ds::Field *campo) {
            // The title of the mark column works as "unmark all": reopening the list drops the
            // marks. The other titles do nothing here.
            if (campo && campo->name() == QLatin1String("MARCADO"))
                protegido([&] { reabrirLista(*lista); });
        });
    connect(GridImoveis, &ds::DbGrid::titleClicked, this, [this](ds::Field *campo) {
        // Sorts by the clicked column through the dataset's index. Calculated fields are left out,
        // as they have no stored value to index.
        if (campo && campo->kind() != ds::FieldKind::Calculated)
            Resultado().setIndexFieldNames(campo->name());
    });
    connect(GridImoveis, &ds::DbGrid::cellDoubleClicked, this, [this] { protegido([this] { GridImoveisDblClick(); }); });
    // The three signals share one slot because the panels depend on the row's values, on which row
    // is current and on whether the result is open at all.
    connect(DtSrcImoveis, &ds::DataSource::dataChanged, this, [this] { DtSrcImoveisDataChange(); });
    connect(DtSrcImoveis, &ds::DataSource::scrolled, this, [this] { DtSrcImoveisDataChange(); });
    connect(DtSrcImoveis, &ds::DataSource::dataSetChanged, this, [this] { DtSrcImoveisDataChange(); });
    connect(BtnCadReserva, &QPushButton::clicked, this, [this] { protegido([this] { BtnCadReservaClick(); }); });
    connect(BtnCadVisita, &QPushButton::clicked, this, [this] { protegido([this] { BtnCadVisitaClick(); }); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { protegido([this] { BtnCadReservaClick(); }); });
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { protegido([this] { BtnCadVisitaClick(); }); });
    connect(BtnAdicionaImovel, &QPushButton::clicked, this, [this] { protegido([this] { BtnAdicionaImovelClick(); }); });
    connect(AdicionarListaInteresse, &QAction::triggered, this, [this] { protegido([this] { BtnAdicionaImovelClick(); }); });
    connect(BtnExcluiImovel, &QPushButton::clicked, this, [this] { protegido([this] { BtnExcluiImovelClick(); }); });
    connect(DBGrid1, &ds::DbGrid::cellDoubleClicked, this, [this] { protegido([this] { DBGrid1DblClick(); }); });
    connect(btnConsultaReservaVisitaProposta, &QPushButton::clicked, this, [this] { protegido([this] { btnConsultaReservaVisitaPropostaClick(); }); });
    connect(BtnReserva, &QPushButton::clicked, this, [this] {
        protegido([this] { AbrirRegistroModal(this, QStringLiteral("TFrm_Cad_Reservas"), Resultado().field(QStringLiteral("IM_CODIGO")).asString()); });
    });
    connect(BtnVisita, &QPushButton::clicked, this, [this] {
        protegido([this] { AbrirRegistroModal(this, QStringLiteral("TFrm_Cad_Visitas"), Resultado().field(QStringLiteral("IM_CODIGO")).asString()); });
    });
    connect(BtnProposta, &QPushButton::clicked, this, [this] { protegido([this] { BtnPropostaClick(); }); });
    connect(BtnMapas, &QPushButton::clicked, this, [this] { protegido([this] { BtnMapasClick(); }); });
    connect(BtnPublicacao, &QPushButton::clicked, this, [this] {
        protegido([this] {
            // Lives on the stack and works on this window by reference, which is sound because
            // exec() returns before it goes out of scope.
            TFrm_Publicacao publicacao(*this, m_dm);
            publicacao.exec();
        });
    });
    connect(BtnRelacao, &QPushButton::clicked, this, [this] {
        protegido([this] {
            TFrm_FiltroImoveisOferta relatorio(*this, m_dm);
            relatorio.exec();
        });
    });
    connect(LblFotoLink, &QPushButton::clicked, this, [this] { protegido([this] { LblFotoLinkClick(); }); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int indice) {
        // Compared by widget and not by index. TabSheet7Show may switch back to tab 0 and so enter
        // this slot again, where "Seleção" matches neither branch.
        QWidget *aba = PageControl1->widget(indice);
        protegido([&] {
            if (aba == TabSheet7)
                TabSheet7Show();
            else if (aba == TSDetalhes)
                TSDetalhesShow();
        });
    });
    // The other grids answer a double click in the same way: with a step under protegido that
    // first checks that there is a row.
    connect(GridVideo, &ds::DbGrid::cellDoubleClicked, this, [this] { protegido([this] { GridVideoDblClick(); }); });

    // Creation.
    Resultado().close();
    // Both lists are opened once here. Later the districts are read again as cities are clicked,
    // and either list when its mark title is clicked.
    for (Cadeia *lista : {cds_cidades, cds_bairros})
        lista->open();
    SQLOpcoes.reset();
    // These wait for data: the map and the report for a row, the publication for a search, and the
    // last two for the prospect's list or a result.
    for (QPushButton *b : {BtnMapas, BtnRelacao, BtnPublicacao, BtnAdicionaImovel, BtnExcluiImovel})
        b->setEnabled(false);
    // A broker of type L is held to "Alugar" (id 1) and one of type V to "Comprar" (id 0).
    // Disabling the buttons is also the sign by which PrepararParaInteressado knows it may not
    // change the purpose. Any other value leaves the choice free.
    const QString corretor = direito("US_CORRETORTIPO");
    if (corretor == QLatin1String("L") || corretor == QLatin1String("V")) {
        RGPara->button(corretor == QLatin1String("L") ? 1 : 0)->setChecked(true);
        for (QAbstractButton *b : RGPara->buttons())
            b->setEnabled(false);
    }
    // Comes last because it searches at once, and so needs the widgets, the wiring and the open
    // lists.
    if (outrosRamos())
        montarOutrosRamos();
    resize(1300, 700);
}

// "Vídeos" and "Informações Detalhadas": the selected property's videos, and
// its record pages and type pages shown read-only, read by its code.
void TFrmPesquisaImoveis::montarAbas()
{
    TabSheet7 = new QWidget;
    TabSheet7->setObjectName(QStringLiteral("TabSheet7"));
    auto *videos = new QVBoxLayout(TabSheet7);
    videos->addWidget(new QLabel(QStringLiteral("Vídeos do Imóvel"), TabSheet7));
    videos->addWidget(new QLabel(QStringLiteral("Duplo clique no vídeo para executar em modo local"), TabSheet7));
    GridVideo = new ds::DbGrid(TabSheet7);
    GridVideo->setObjectName(QStringLiteral("GridVideo"));
    GridVideo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The videos are read when the tab is shown, by TabSheet7Show, and not as the selected row
    // changes.
    GridVideo->setDataSource(new ds::DataSource(&m_dm.cds_imoveisvideos, GridVideo));
    GridVideo->modelo()->definirColunas({{QStringLiteral("IV_VIDEO"), QStringLiteral("Vídeo")}});
    videos->addWidget(GridVideo, 1);
    PageControl1->addTab(TabSheet7, QStringLiteral("Vídeos"));

    TSDetalhes = new QWidget;
    TSDetalhes->setObjectName(QStringLiteral("TSDetalhes"));
    auto *detalhes = new QVBoxLayout(TSDetalhes);
    // A dataset of this window's own, so that showing details does not disturb the list used by
    // the property registry. Its parameter is filled by TSDetalhesShow; until then it stays
    // closed.
    cds_detalhes = new Cadeia(this, QStringLiteral("cds_detalhes"), QString(),
                              QStringLiteral("select IM.*, CL.CL_NOME, BA.BA_NOME, CI.CI_NOME, CI.CI_ESTADO, CO.CO_NOME, AC.AC_NOME, CD.CD_NOME, "
                                             "EM.EM_NOME from IMOVEIS IM")
                                  + JuncoesImovel() + QStringLiteral(" where IM.IM_CODIGO = :PIM_CODIGO"));
    cds_detalhes->dst().setDatabase(m_dm.SQLConnect());
    cds_detalhes->setReadOnly(true);
    auto *paginas = new QTabWidget(TSDetalhes);
    paginas->setObjectName(QStringLiteral("pageControl2"));
    // Has to run before the lines below, which use the pages, DBEdit1, EdtPropietario and
    // pageControl2.
    MontarFicha(paginas, new ds::DataSource(cds_detalhes, TSDetalhes));
    // Shown only: no look-up or history button on these pages.
    for (QWidget *pagina : {TSGeral, TSDadosComplementares, TSValores, TSAguaLuz, TSObservacoes})
        SoCamposDoRegistro(pagina);
    // Made a child of the edits' own parent, so that their geometry can be used for it without
    // converting coordinates.
    PnlProprietario = new QFrame(DBEdit1->parentWidget());
    PnlProprietario->setObjectName(QStringLiteral("PnlProprietario"));
    PnlProprietario->setAutoFillBackground(true);
    PnlProprietario->setFrameShape(QFrame::Panel);
    auto *capa = new QHBoxLayout(PnlProprietario);
    capa->setContentsMargins(4, 0, 4, 0);
    auto *rotuloCapa = new QLabel(QStringLiteral("Proprietário"), PnlProprietario);
    rotuloCapa->setStyleSheet(QStringLiteral("font-weight: bold"));
    capa->addWidget(rotuloCapa, 1);
    BitBtn1 = new QPushButton(QStringLiteral("Exibir"), PnlProprietario);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    capa->addWidget(BitBtn1);
    // The owner stays uncovered until the cover is put back: by a change in the result, by showing
    // the details or by returning to "Dados Gerais".
    connect(BitBtn1, &QPushButton::clicked, PnlProprietario, &QWidget::hide);
    // The cover follows the boxes it hides as the page is laid out.
    for (QWidget *coberto : {static_cast<QWidget *>(DBEdit1), static_cast<QWidget *>(EdtPropietario)})
        coberto->installEventFilter(this);
    auto *caracteristicas = new QWidget;
    // Has its own data, opened by code through AbrirDados, and does not follow cds_detalhes by
    // itself.
    PaginasTipo = new PaginasTipoImovel(m_dm, caracteristicas);
    PaginasTipo->SomenteLeitura();
    (new QVBoxLayout(caracteristicas))->addWidget(PaginasTipo);
    pageControl2->addTab(caracteristicas, QStringLiteral("CARACTERÍSTICAS"));
    // Back on "Dados Gerais" the owner is covered again.
    connect(pageControl2, &QTabWidget::currentChanged, this, [this] {
        if (pageControl2->currentWidget() == TSGeral)
            CobrirProprietario();
    });
    detalhes->addWidget(pageControl2, 1);
    PageControl1->addTab(TSDetalhes, QStringLiteral("Informações Detalhadas"));
}

TFrmPesquisaImoveis::~TFrmPesquisaImoveis() = default;

// The result belongs to DMSearch and not to this window, so it may hold rows from an earlier use;
// the constructor closes it for that reason.
Cadeia &TFrmPesquisaImoveis::Resultado() const
{
    return *DMSearch->Cds_Geral;
}

// Where the environment offers no configuration function this gives an empty string, so
// outrosRamos() is then false and the normal window is built.
QString TFrmPesquisaImoveis::configuracao(const char *coluna) const
{
    return Ambiente().Configuracao ? Ambiente().Configuracao(QString::fromLatin1(coluna)).trimmed() : QString();
}

// Read from the configuration at each call and not kept, so callers see its present value.
bool TFrmPesquisaImoveis::outrosRamos() const
{
    return configuracao("CF_OUTROSRAMOS") == S;
}

// The other line of business searches at once and by its rental value alone.
void TFrmPesquisaImoveis::montarOutrosRamos()
{
    // Falls back to "Imóveis" when the environment has no name for the properties or gives an
    // empty one.
    const QString plural = Ambiente().NomeImoveis ? Ambiente().NomeImoveis() : QString();
    setWindowTitle(QStringLiteral("Velq - Pesquisa ") + (plural.isEmpty() ? QStringLiteral("Imóveis") : plural) + QStringLiteral(" em Oferta"));
    // Starts at 1 to leave "Seleção". The tabs are hidden and not removed, so their widgets still
    // exist for the code that uses them.
    for (int i = 1; i < PageControl1->count(); ++i)
        PageControl1->setTabVisible(i, false);
    PnlCriterios->hide();
    PnlInteressado->hide();
    pnConsultarReservaVisitaProposta->hide();
    // Both edits are still empty; the textChanged slot enables the button once each has a text.
    BtnAplicar2->setEnabled(false);
    // click() toggles, so the box is first brought to unchecked. The click then checks it and,
    // unlike setChecked(true), emits clicked, which ticks the nine types. Without a ticked type
    // the search below would stop with a message.
    CBTipoTodos->setChecked(false);
    CBTipoTodos->click();
    colunasOutrosRamos();
    PnlRamoDiferenciado->show();
    // Runs while the window is still being constructed and not visible, which is why
    // BtnAplicarClick tests isVisible() before it moves the focus.
    BtnAplicarClick();
}

// The grid of the other line of business: its own word over the code and,
// for boxes, their place and measures where a house's data would be.
void TFrmPesquisaImoveis::colunasOutrosRamos()
{
    const QString nome = configuracao("CF_OUTROSRAMOS_NOME");
    // Compared in upper case, so "Box" and "box" count as well. The title keeps the name as it was
    // configured.
    const bool box = nome.toUpper() == QLatin1String("BOX");
    QList<ds::DataSetModel::Coluna> colunas;
    for (const auto &[campo, titulo] : ColunasResultado)
        colunas.append({QString::fromLatin1(campo), QString::fromUtf8(titulo)});
    colunas[0].titulo = nome;
    // Positions in ColunasResultado. What stays visible is 0 to 8, from the code to the
    // condominium value, and 18, the registration date. Inserting a column in that table shifts
    // these numbers and those of the box table below.
    m_colunasOcultas = {9, 10, 11, 12, 13, 14, 15, 16, 17, 19, 20, 21, 22, 23, 24};
    if (box) {
        struct ColunaBox {
            int coluna;
            const char *titulo, *campo;
            int largura;
        };
        // Each entry takes over the position in its first member, so 1 to 8 are replaced and 0
        // remains the code. The last member is the least width in pixels.
        static const ColunaBox Boxes[] = {
            {1, "Andar", "IM_ENDERECOCOMPL", 50},   {2, "Corredor", "IM_ENDERECO", 55},   {3, "Área m²", "IM_REFERENCIA", 50},
            {4, "Área m³", "IM_REFERENCIA_2", 50},  {5, "Profundidade", "IM_INSCRIMOB2", 75}, {6, "Altura", "IM_INSCRIMOB3", 50},
            {7, "Largura", "IM_INSCRIMOB1", 65},    {8, "Valor Locação", "IM_VALORESPLOCACAO", 90},
        };
        // Measured in bold. A title that needs 70 pixels turns a base of 65 into 86 (70 + 16),
        // while one that needs 50 keeps a base of 75, since 66 is less.
        QFont negrito = GridImoveis->horizontalHeader()->font();
        negrito.setBold(true);
        const QFontMetrics medida(negrito);
        for (const ColunaBox &b : Boxes) {
            colunas[b.coluna] = {QString::fromLatin1(b.campo), QString::fromUtf8(b.titulo)};
            // Never narrower than its title.
            GridImoveis->setFieldWidth(colunas[b.coluna].campo, std::max(b.largura, medida.horizontalAdvance(colunas[b.coluna].titulo) + 16));
        }
        // Boxes show no registration date either, which leaves positions 0 to 8.
        m_colunasOcultas.insert(18);
    } else {
        // Position 6 is still IM_ENDERECO; just its title changes.
        colunas[6].titulo = QStringLiteral("Localização");
    }
    GridImoveis->modelo()->definirColunas(colunas);
    // The columns come back with every opening of the result.
    connect(GridImoveis->modelo(), &QAbstractItemModel::modelReset, this, &TFrmPesquisaImoveis::ocultarColunas, Qt::UniqueConnection);
    // Needed once by hand, as the reset caused by definirColunas above may have passed before the
    // connection existed.
    ocultarColunas();
}

void TFrmPesquisaImoveis::ocultarColunas()
{
    // Sets both states, so a column that is no longer in the set becomes visible again. In the
    // normal window the set is not filled and this is not connected.
    for (int i = 0; i < GridImoveis->model()->columnCount(); ++i)
        GridImoveis->setColumnHidden(i, m_colunasOcultas.contains(i));
}

// Takes a snapshot of the widgets and of the pending options without changing either. The caller
// may then drop the options and still build the query from it.
CriteriosPesquisa TFrmPesquisaImoveis::Criterios() const
{
    CriteriosPesquisa c;
    // checkedId() is -1 when no button is checked; that is raised to 0, the first choice, so that
    // the cast never gets a negative number.
    c.para = FinalidadePesquisa(std::max(RGPara->checkedId(), 0));
    for (int i = 0; i < 9; ++i)
        if (CaixasTipo[i]->isChecked())
            c.tipos << TiposPesquisa().at(i);
    c.permuta = CBPermuta->isChecked();
    c.financiamento = CBFinanciamento->isChecked();
    c.publicacaoImpressa = CBPublicacaoimpressa->isChecked();
    // Empty when nothing is marked. The codes come from the lists as they are now, so a district
    // that left the list after a click on a city no longer counts.
    c.bairros = marcados(*cds_bairros, QStringLiteral("BA_CODIGO"));
    c.cidades = marcados(*cds_cidades, QStringLiteral("CI_CODIGO"));
    c.valorDe = NumeroDigitado(EdtValorDe->text());
    c.valorAte = NumeroDigitado(EdtValorAte->text());
    c.quartosDe = int(NumeroDigitado(EdtQuartosDe->text()));
    c.quartosAte = int(NumeroDigitado(EdtQuartosAte->text()));
    // Without options chosen for this search, comOpcoes and opcoes keep their initial values.
    if (SQLOpcoes) {
        c.comOpcoes = true;
        c.opcoes = *SQLOpcoes;
    }
    return c;
}

// Ticks the nine types but not the "Tipo Imóvel" box above them, whose state follows clicks alone.
void TFrmPesquisaImoveis::MarcarTodosTipos()
{
    for (QCheckBox *c : CaixasTipo)
        c->setChecked(true);
}

// The common path of the searches: 0 is the plain one and 1 to 4 are the alternatives. Returns
// nothing when the user has to choose a type first, and in that case the open result is left as it
// was. Otherwise it returns the query, so that the quick search can build on it.
std::optional<ConsultaOfertas> TFrmPesquisaImoveis::MontarPesquisaImoveis(int alternativa)
{
    if (std::none_of(CaixasTipo.begin(), CaixasTipo.end(), [](QCheckBox *c) { return c->isChecked(); })) {
        // With options pending, the lack of a type is not an error: all nine are ticked on screen
        // and the search goes on.
        if (!SQLOpcoes) {
            Dialogos::MessageBox(QStringLiteral("Por favor, selecione o tipo de imóvel que você deseja pesquisar."),
                                 QStringLiteral("Erro (Tipo Imóvel)"), Dialogos::MB_OK | Dialogos::MB_ICONERROR);
            return std::nullopt;
        }
        MarcarTodosTipos();
    }
    pnBuscandoRegistros->show();
    // Lets the red notice be painted before the queries block the window. User input is left out,
    // so that a second click cannot start another search inside this one.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // A guard and not a plain call at the end, because the queries may throw and the notice would
    // then stay on screen.
    const auto esconde = qScopeGuard([this] { pnBuscandoRegistros->hide(); });
    // The zeros are written back into the edits, so the user sees the numbers that are searched.
    for (QLineEdit *e : {EdtValorDe, EdtValorAte, EdtQuartosDe, EdtQuartosAte})
        if (e->text().trimmed().isEmpty())
            e->setText(QStringLiteral("0"));
    // Must come before the reset below, since Criterios copies the options out of SQLOpcoes.
    const CriteriosPesquisa c = Criterios();
    // The options serve a single search: the next one goes without them unless they are chosen
    // again.
    SQLOpcoes.reset();
    Resultado().close();
    // While an alternative is being viewed the panels keep the counts of the plain search they
    // came from, so the user can move from one to another.
    if (alternativa == 0)
        contarAlternativas(c);
    const ConsultaOfertas consulta = MontarPesquisaOfertas(c, alternativa);
    abrirResultado(consulta);
    return consulta;
}

void TFrmPesquisaImoveis::contarAlternativas(const CriteriosPesquisa &c)
{
    // Decides from the criteria alone what is worth offering, so without alternatives the counting
    // query is never run.
    const Aproximacoes a = CalcularPesquisaAproximada(c);
    GBPesquisaAproximada->setVisible(a.visivel);
    if (!a.visivel)
        return;
    const std::array<int, 4> contagens = ContarAlternativas(m_dm.SQLConnect(), c);
    for (int i = 0; i < 4; ++i) {
        // Panels 0 and 1 belong to the value range and 2 and 3 to the rooms, and each pair appears
        // or disappears together. The counts follow the same order, so contagens[2] is the first
        // of the rooms.
        const bool visivel = i < 2 ? a.valores : a.quartos;
        PnlAproximada[i]->setVisible(visivel);
        if (!visivel)
            continue;
        LblAproximada[i]->setText(a.legendas[i]);
        LblQuantAproximada[i]->setText(QString::number(contagens[i]));
    }
}

// Replaces the query of the shared result. The order matters: closed first, then the SQL, then the
// values for its parameters, and opened last. Errors from the database go on to the caller, which
// decides what to show in their place.
void TFrmPesquisaImoveis::abrirResultado(const ConsultaOfertas &consulta)
{
    Cadeia &r = Resultado();
    r.close();
    r.dst().setSql(consulta.sql);
    for (const auto &[nome, valor] : consulta.valores)
        r.dst().setParam(nome, valor);
    // Sorts by the price that fits the purpose: sale value for "Comprar", rental value for
    // "Alugar". With "Ambos" no index is set here, so an order chosen earlier by clicking a title
    // is not replaced.
    const FinalidadePesquisa para = FinalidadePesquisa(std::max(RGPara->checkedId(), 0));
    if (para == FinalidadePesquisa::Comprar)
        r.setIndexFieldNames(QStringLiteral("IM_VALORESPVENDA"));
    else if (para == FinalidadePesquisa::Alugar)
        r.setIndexFieldNames(QStringLiteral("IM_VALORESPLOCACAO"));
    r.open();
}

void TFrmPesquisaImoveis::MostrarContagem()
{
    // isEmpty() is asked just of an open result; a closed one counts as having no rows.
    const bool linhas = Resultado().isActive() && !Resultado().isEmpty();
    PnlRegistros->setText(linhas ? QString::number(Resultado().recordCount()) + QStringLiteral(" registros encontrados")
                                 : QStringLiteral("nenhum registro encontrado"));
    PnlRegistros->show();
    // Paints at once, without waiting for the event loop to get to it.
    PnlRegistros->repaint();
}

void TFrmPesquisaImoveis::BtnAplicarClick()
{
    // A search by the criteria is not narrowed by text, so the old text goes. The quick search
    // does not pass through here and keeps its own.
    EdtPesquisa->clear();
    // Takes the alternative and sets it back to 0 in one step, so that it counts for this click
    // alone. It is used up even when the search stops for lack of a type.
    const int alternativa = std::exchange(m_alternativaAplicada, 0);
    if (!MontarPesquisaImoveis(alternativa))
        return;
    MostrarContagem();
    // A plain search removes the red that marked the alternative viewed before.
    if (alternativa == 0)
        for (QWidget *p : PnlAproximada)
            p->setPalette(palette());
    atualizarBotoesResultado();
    // Enabled after any search that ran, even one that found no rows, unlike the buttons that need
    // a selected row.
    BtnPublicacao->setEnabled(true);
    if (isVisible())
        GridImoveis->setFocus();
}

void TFrmPesquisaImoveis::atualizarBotoesResultado()
{
    const bool linhas = Resultado().isActive() && !Resultado().isEmpty();
    // Needs a row and a right that is not N, so a user whose right is empty sees the button too.
    BtnCadReserva->setVisible(direito("US_CADRESERVAS") != N && linhas);
    BtnCadVisita->setVisible(direito("US_CADVISITAS") != N && linhas);
    // A registry that is not there yet leaves its button waiting.
    BtnCadReserva->setEnabled(RegistroJanelas::Principal().TemJanela(QStringLiteral("TFrm_Cad_Reservas")));
    BtnCadVisita->setEnabled(RegistroJanelas::Principal().TemJanela(QStringLiteral("TFrm_Cad_Visitas")));
    BtnAdicionaImovel->setEnabled(linhas);
}

void TFrmPesquisaImoveis::BtnAplicarAproximadaClick(int alternativa)
{
    for (int i = 0; i < 4; ++i) {
        // Starts from the window's own palette for every panel, so the one marked before loses its
        // red. For alternative 3 it is PnlAproximada[2] that turns red.
        QPalette cor = palette();
        if (i == alternativa - 1)
            cor.setColor(QPalette::Window, Qt::red);
        PnlAproximada[i]->setPalette(cor);
    }
    // Must be set before the click, which runs BtnAplicarClick at once and takes the number from
    // here.
    m_alternativaAplicada = alternativa;
    BtnAplicar->click();
}

void TFrmPesquisaImoveis::BtnExecutaPesquisaClick()
{
    Resultado().close();
    // Kept before the search runs, as the same text is then used on top of the query that comes
    // back.
    const QString texto = EdtPesquisa->text();
    // Runs the whole plain search first, with the alternatives counted and the options used. Its
    // query is both the base for the text and what is shown if the text fails.
    const std::optional<ConsultaOfertas> base = MontarPesquisaImoveis(0);
    if (!base)
        return;
    if (!texto.trimmed().isEmpty()) {
        try {
            // A second query that narrows the first one. Blank text skips it and leaves the plain
            // result.
            abrirResultado(ComPesquisaRapida(*base, texto));
        } catch (const std::exception &erro) {
            Dialogos::MessageBox(QStringLiteral("Erro ao tentar aplicar o filtro! ") + QString::fromUtf8(erro.what()), QString(),
                                 Dialogos::MB_OK | Dialogos::MB_ICONERROR);
            // The failed attempt had already closed the result, so the plain query is opened again
            // to give the user rows back.
            abrirResultado(*base);
        }
    }
    MostrarContagem();
    if (isVisible()) {
        // Leaves the text selected, so the next search can be typed over it.
        EdtPesquisa->setFocus();
        EdtPesquisa->selectAll();
    }
}

void TFrmPesquisaImoveis::BtnAplicar2Click()
{
    try {
        // Skips Criterios and MontarPesquisaImoveis: the query depends on these two numbers alone,
        // and the notice and the alternatives take no part.
        abrirResultado(MontarPesquisaOutrosRamos(NumeroDigitado(EdtValorDe2->text()), NumeroDigitado(EdtValorAte2->text())));
    } catch (const std::exception &erro) {
        Dialogos::MessageBox(QStringLiteral("Erro ao tentar aplicar o filtro! ") + QString::fromUtf8(erro.what()), QString(),
                             Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        Resultado().open();
    }
    if (isVisible()) {
        EdtPesquisa->setFocus();
        EdtPesquisa->selectAll();
    }
}

// Reads the same query again. The marks are kept in memory, so they are lost, and the titles use
// it for just that.
void TFrmPesquisaImoveis::reabrirLista(Cadeia &lista)
{
    lista.close();
    lista.open();
}

// A click in the city list rebuilds the districts for the marked cities
// (their marks are gone).
void TFrmPesquisaImoveis::FiltrarBairrosDasCidades()
{
    // Read before anything is closed. With no city marked the condition is left out and the
    // districts of all the cities are listed.
    const QList<int> cidades = marcados(*cds_cidades, QStringLiteral("CI_CODIGO"));
    QString sql = QStringLiteral("select DISTINCT (BA.BA_CODIGO) as BA_CODIGO, BA.BA_NOME, BA.BA_CIDADE, CI.CI_CODIGO, CI.CI_NOME from IMOVEIS IM "
                                 "left outer join BAIRROS BA on BA.BA_CODIGO=IM.IM_BAIRRO left outer join CIDADES CI on "
                                 "CI.CI_CODIGO=BA.BA_CIDADE where (IM.IM_ATIVO = 'S') and (IM.IM_EXCLUIDO <> 'S') and (IM.IM_STATUS <> 'L') "
                                 "and (IM.IM_STATUS <> 'V') and (IM.IM_STATUS <> 'I')");
    QStringList partes;
    // Cities are numbered by position and not by code: two marks give "and (BA.BA_CIDADE =
    // :PCIDADE0 or BA.BA_CIDADE = :PCIDADE1)". The brackets keep the "or" from undoing the
    // conditions before it.
    for (int i = 0; i < cidades.size(); ++i)
        partes << QStringLiteral("BA.BA_CIDADE = :PCIDADE%1").arg(i);
    if (!partes.isEmpty())
        sql += QStringLiteral(" and (") + partes.join(QStringLiteral(" or ")) + QStringLiteral(")");
    sql += QStringLiteral(" order by BA_NOME, CI_NOME");
    cds_bairros->close();
    cds_bairros->dst().setSql(sql);
    // Bound after setSql, as the names belong to the new text, and with the numbering used to
    // build it.
    for (int i = 0; i < cidades.size(); ++i)
        cds_bairros->dst().setParam(QStringLiteral("PCIDADE%1").arg(i), cidades.at(i));
    cds_bairros->open();
}

void TFrmPesquisaImoveis::BtnOpcoesClick()
{
    // Works on this window by reference. What it leaves in SQLOpcoes waits for the next search,
    // which uses it once.
    TFrm_PesquisaOpcoes opcoes(*this);
    opcoes.exec();
}

void TFrmPesquisaImoveis::BtnCidadeBairroClick()
{
    TFrmPesqImoveisCidade picker(*this);
    picker.exec();
}

void TFrmPesquisaImoveis::DtSrcImoveisDataChange()
{
    // Another property may have another owner, so a name uncovered for the last row is covered
    // again.
    CobrirProprietario();
    Cadeia &r = Resultado();
    const bool linhas = r.isActive() && !r.isEmpty();
    // Gives an empty text when there is no row, so the comparisons below fail and the panels hide
    // without further tests.
    const auto valor = [&](const char *c) { return linhas ? r.field(QString::fromLatin1(c)).asString().trimmed() : QString(); };
    // Hidden first and shown again on a match, so that the state of the previous row does not
    // remain.
    PnlEstado->hide();
    for (const EstadoExtra &e : EstadosExtra)
        if (valor("IM_ESTADO") == QLatin1String(e.estado)) {
            LblEstado->setText(QString::fromUtf8(e.titulo));
            LblOcupante->setText(QString::fromUtf8(e.ocupante) + u' ' + valor("IM_ESTADOOCUPANTE"));
            LblPrevisao->setText(QString::fromUtf8(e.previsao) + u' ' + valor("IM_ESTADOENTREGA"));
            PnlEstado->show();
        }
    // What was consulted belonged to the previous row. The labels and buttons go back to hidden
    // and the user has to ask again for this one.
    btnConsultaReservaVisitaProposta->show();
    for (QWidget *w : std::initializer_list<QWidget *>{LblReserva, LblVisita, LblProposta, SpeedButton1, SpeedButton2, BtnReserva, BtnVisita,
                                                       BtnProposta})
        w->hide();
    BtnMapas->setEnabled(linhas);
    BtnRelacao->setEnabled(linhas);
    LblFotoLink->setEnabled(linhas);
    // The notice of leaving has priority: a rented property with the notice shows the first text,
    // and one of status L without it shows the second. With neither, the label is hidden and its
    // text does not matter.
    const bool aviso = valor("IM_AVISODESOCUPACAO") == S;
    PnlAvisoDesocupacao->setVisible(aviso || valor("IM_STATUS") == QLatin1String("L"));
    PnlAvisoDesocupacao->setText(aviso ? QStringLiteral("Imóvel LOCADO com Aviso de Desocupação")
                                       : QStringLiteral("Imóvel LOCADO mas disponível para venda"));
}

// "Reservar" and "Visitar": after the question the search closes and the
// registry begins a record for the selected property.
void TFrmPesquisaImoveis::iniciarRegistro(const QString &acao, const QString &classe, const QString &pergunta, const QString &campoImovel)
{
    Cadeia &r = Resultado();
    if (!r.isActive() || r.isEmpty())
        return;
    // Any answer but yes leaves the search open as it was.
    if (Dialogos::MessageDlg(pergunta, Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao) != Dialogos::Sim)
        return;
    // Copied out before the window closes, because the result may be closed with it.
    const QVariant codigo = r.field(QStringLiteral("IM_CODIGO")).value();
    const QVariant endereco = r.field(QStringLiteral("IM_ENDERECO")).value();
    // From here on nothing of this window may be used, as closing also leads to its deletion. The
    // rest works with locals, the arguments and static calls.
    reject();
    // The new record begins once the registry is open and shown: its opening
    // reads its list afresh and would drop a record begun before.
    QPointer<TFrm_Cad_Pai> registro;
    // The callback just keeps the window. The pointer is null if none was handed over or it is not
    // a TFrm_Cad_Pai, and it turns null by itself if the window is destroyed in the meantime.
    ExecucaoAcoes::ExecutarAcaoPreparando(acao, classe, [&registro](QWidget *janela) { registro = qobject_cast<TFrm_Cad_Pai *>(janela); });
    if (registro)
        IniciarRegistroDoImovel(*registro, campoImovel, codigo, endereco);
}

void TFrmPesquisaImoveis::BtnCadReservaClick()
{
    // The last argument is the field of the new reservation that receives the property's code.
    // SpeedButton1, for another reservation, comes through here too.
    iniciarRegistro(QStringLiteral("Cad_Reservas"), QStringLiteral("TFrm_Cad_Reservas"),
                    QStringLiteral("Deseja realmente efetuar reserva deste imóvel?"), QStringLiteral("RE_IMOVEL"));
}

void TFrmPesquisaImoveis::BtnCadVisitaClick()
{
    // The same path for visits, with the code going to VS_IMOVEL.
    iniciarRegistro(QStringLiteral("Cad_Visitas"), QStringLiteral("TFrm_Cad_Visitas"),
                    QStringLiteral("Deseja realmente registrar visita a este imóvel?"), QStringLiteral("VS_IMOVEL"));
}

// The selected property's proposals in the proposal window: the property
// fixed, and new or changed proposals only while it is active, on offer and free.
void TFrmPesquisaImoveis::BtnPropostaClick()
{
    Cadeia &r = Resultado();
    if (!r.isActive() || r.isEmpty())
        return;
    const auto valor = [&r](const char *campo) { return r.field(QString::fromLatin1(campo)).asString().trimmed(); };
    const QVariant codigo = r.field(QStringLiteral("IM_CODIGO")).value();
    // Example: a property on offer for sale but with status L gives false, and its proposals can
    // be consulted but not changed.
    const bool alteravel = valor("IM_ATIVO") == S && (valor("IM_OFERTA_LOCACAO") == S || valor("IM_OFERTA_VENDA") == S)
                           && valor("IM_STATUS") == QLatin1String("D");
    // A named local on purpose: the restriction has to last while the proposal window is open, and
    // an unnamed temporary would end on this line.
    const ConsultaRestrita doImovel(m_dm.cds_ImovelPropostas,
                                    QStringLiteral("((IR.IR_EXCLUIDO is null) or (IR.IR_EXCLUIDO <> 'S')) and IR.IR_IMOVEL = :PPROPOSTA_IMOVEL"),
                                    {{QStringLiteral("PPROPOSTA_IMOVEL"), codigo}});
    ExibirJanelaRegistrada(this, QStringLiteral("TFrm_Proposta"), [&](QWidget &proposta) {
        // The window is found by the name of its class, so what it needs is handed over as dynamic
        // properties, and their names have to match those it reads.
        proposta.setProperty("Origem", QStringLiteral("IMOVEL"));
        proposta.setProperty("imovel", codigo);
        proposta.setProperty("travarCorretor", direito("US_USUARIOECORRETOR") == S);
        proposta.setProperty("travarImovel", true);
        proposta.setProperty("somenteConsulta", !alteravel);
    });
}

void TFrmPesquisaImoveis::GridImoveisDblClick()
{
    Cadeia &r = Resultado();
    // A user without the right to the registry gets no message; the double click simply does
    // nothing.
    if (!r.isActive() || r.isEmpty() || direito("US_CADIMOVEIS") == N)
        return;
    const QString antes = pnBuscandoRegistros->text();
    pnBuscandoRegistros->setText(QStringLiteral("AGUARDE, ABRINDO CADASTRO SELECIONADO..."));
    pnBuscandoRegistros->show();
    // Puts back both the text and the hidden state however this ends, so that the next search
    // shows its own notice again.
    const auto volta = qScopeGuard([this, antes] {
        pnBuscandoRegistros->setText(antes);
        pnBuscandoRegistros->hide();
    });
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The registry open in its own window works on the same list: it gets it back as it was.
    AbrirRegistroModal(this, QStringLiteral("TFrm_Cad_Imoveis"), r.field(QStringLiteral("IM_CODIGO")).asString(), &m_dm.cds_imoveis);
}

// The prospect's wishes as criteria, searched at once.
void TFrmPesquisaImoveis::PrepararParaInteressado()
{
    // Set by whoever opens the window for a prospect. Without it the search opens empty and the
    // panel on the right stays hidden.
    const QVariant interessado = property("interessado");
    if (!interessado.isValid() || interessado.toString().trimmed().isEmpty())
        return;
    const QStringList tipos = property("tipos").toStringList();
    // Sets all nine, so types that were ticked but are not among the wishes are cleared.
    for (int i = 0; i < 9; ++i)
        CaixasTipo[i]->setChecked(tipos.contains(TiposPesquisa().at(i)));
    // The id has to exist and be enabled: a broker held to one purpose keeps it, whatever the
    // prospect wants. A missing property reads as 0, the first button.
    if (QAbstractButton *b = RGPara->button(property("para").toInt()); b && b->isEnabled())
        b->setChecked(true);
    // One number goes to both ends, so 3 rooms are searched as 3 to 3.
    const QString quartos = QString::number(NumeroDigitado(property("quartos").toString()));
    EdtQuartosDe->setText(quartos);
    EdtQuartosAte->setText(quartos);
    // A missing value or one of 0 leaves the edit as it is, and the search then reads an empty one
    // as 0.
    for (const auto &[chave, edicao] : {std::pair{"valorDe", EdtValorDe}, {"valorAte", EdtValorAte}})
        if (const qlonglong valor = property(chave).toLongLong(); valor > 0)
            edicao->setText(QString::number(valor));
    // From here on the code also serves to add properties; while it is empty
    // BtnAdicionaImovelClick does nothing.
    CodigoInteressado = interessado.toString().trimmed();
    BtnAplicar->click();
    LblInteressado->setText(property("nomeInteressado").toString() + QStringLiteral(" (") + CodigoInteressado + u')');
    PnlInteressado->show();
    // The action is given to the grid here and becomes its context menu, so adding to the list is
    // offered only when there is a prospect.
    GridImoveis->addAction(AdicionarListaInteresse);
    GridImoveis->setContextMenuPolicy(Qt::ActionsContextMenu);
    reabrirListaInteressado();
}

void TFrmPesquisaImoveis::reabrirListaInteressado()
{
    Cadeia &lista = m_dm.cds_interessadoimoveis;
    lista.close();
    // The parameter is set while the list is closed, so that opening it reads the rows of this
    // prospect.
    lista.setParam(QStringLiteral("PII_INTERESSADO"), CodigoInteressado.toInt());
    lista.open();
    BtnExcluiImovel->setEnabled(!lista.isEmpty());
}

void TFrmPesquisaImoveis::BtnAdicionaImovelClick()
{
    Cadeia &r = Resultado();
    // A search that was never run gets a message, while an empty result or the lack of a prospect
    // ends without one.
    if (!r.isActive()) {
        Dialogos::MessageDlg(QStringLiteral("Selecione um imóvel antes de inserir!"), Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
        return;
    }
    if (r.isEmpty() || CodigoInteressado.isEmpty())
        return;
    const int imovel = r.field(QStringLiteral("IM_CODIGO")).asInteger();
    // Asks the database and not the list on screen, which may have been read before someone else
    // added the same property.
    SqlQuery existe(m_dm.SQLConnect());
    existe.setSql(QStringLiteral("select II_IMOVEL from INTERESSADOIMOVEIS where II_INTERESSADO = :PINTERESSADO and II_IMOVEL = :PIMOVEL"));
    existe.setParam(QStringLiteral("PINTERESSADO"), CodigoInteressado.toInt());
    existe.setParam(QStringLiteral("PIMOVEL"), imovel);
    existe.open();
    if (!existe.eof()) {
        Dialogos::MessageBox(QStringLiteral("Imóvel já adicionado para este interessado!"), QStringLiteral("Atenção!"),
                             Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
        return;
    }
    SqlQuery inclui(m_dm.SQLConnect());
    inclui.setSql(QStringLiteral("INSERT INTO INTERESSADOIMOVEIS (II_INTERESSADO, II_IMOVEL) VALUES (:II_INTERESSADO, :II_IMOVEL)"));
    inclui.setParam(QStringLiteral("II_INTERESSADO"), CodigoInteressado.toInt());
    inclui.setParam(QStringLiteral("II_IMOVEL"), imovel);
    inclui.execSql();
    // The insert went straight to the database, so the list has to be read again to show it. This
    // also enables the button for removal.
    reabrirListaInteressado();
}

void TFrmPesquisaImoveis::BtnExcluiImovelClick()
{
    Cadeia &lista = m_dm.cds_interessadoimoveis;
    if (!lista.isActive() || lista.isEmpty())
        return;
    // Removes the current row from the list in memory; the call below then sends the change to the
    // database.
    lista.deleteRecord();
    m_dm.AplicarAlteracoes(lista);
    BtnExcluiImovel->setEnabled(!lista.isEmpty());
}

void TFrmPesquisaImoveis::DBGrid1DblClick()
{
    Cadeia &lista = m_dm.cds_interessadoimoveis;
    if (!lista.isActive() || lista.isEmpty() || !Resultado().isActive())
        return;
    // Moves the result to the property picked in the prospect's list, and the panels follow
    // through DtSrcImoveisDataChange.
    Resultado().locate(QStringLiteral("IM_CODIGO"), lista.field(QStringLiteral("II_IMOVEL")).value());
}

void TFrmPesquisaImoveis::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // The first show only: hiding and showing the window again must not search anew over what the
    // user has typed. It waits for the show because the opener sets the properties after
    // construction.
    if (!std::exchange(m_preparado, true))
        protegido([this] { PrepararParaInteressado(); });
}

void TFrmPesquisaImoveis::closeEvent(QCloseEvent *evento)
{
    // A failure to close the data is dropped, so that it cannot keep the window from closing.
    try {
        Resultado().close();
    } catch (const std::exception &) {
    }
    QDialog::closeEvent(evento);
}

// The selected property's active reservation and visit and its valid proposal,
// each the first row the database gives.
void TFrmPesquisaImoveis::btnConsultaReservaVisitaPropostaClick()
{
    Cadeia &r = Resultado();
    if (!r.isActive() || r.isEmpty())
        return;
    // Gives way to the answers below; it comes back when the result changes or another row is
    // selected.
    btnConsultaReservaVisitaProposta->hide();
    const int codigo = r.field(QStringLiteral("IM_CODIGO")).asInteger();
    // One row for each question, so that the three share a single loop. Questions without another
    // of their kind leave the last two members null.
    struct Consulta {
        QLabel *rotulo;
        QPushButton *botao;
        const char *sql;
        const char *achado;
        const char *vazio;
        const char *janela;
        QPushButton *outra = nullptr;  // another of its kind, for a user with the right
        const char *direitoOutra = nullptr;
    };
    const Consulta consultas[] = {
        {LblReserva, BtnReserva, "select RE_CODIGO from RESERVAS where RE_IMOVEL = :PIMOVEL and RE_STATUS = 'A'", "IMÓVEL RESERVADO - Reserva Número: ",
         "SEM RESERVAS", "TFrm_Cad_Reservas", SpeedButton1, "US_CADRESERVAS"},
        {LblVisita, BtnVisita, "select VS_CODIGO from VISITAS where VS_IMOVEL = :PIMOVEL and VS_STATUS = 'A'", "IMÓVEL EM VISITA - Visita Número: ",
         "SEM VISITAS", "TFrm_Cad_Visitas", SpeedButton2, "US_CADVISITAS"},
        {LblProposta, BtnProposta,
         "select IR_CODIGO from IMOVELPROPOSTAS where ((IR_EXCLUIDO is null) or (IR_EXCLUIDO <> 'S')) and IR_IMOVEL = :PIMOVEL and "
         "(IR_VALIDADEPROPOSTADATA >= :PHOJE or IR_VALIDADECONTRAPROPOSTADATA >= :PHOJE)",
         "COM PROPOSTA ATIVA - Proposta Número: ", "SEM PROPOSTAS", "TFrm_Proposta"},
    };
    for (const Consulta &c : consultas) {
        SqlQuery q(m_dm.SQLConnect());
        q.setSql(QString::fromLatin1(c.sql));
        q.setParam(QStringLiteral("PIMOVEL"), codigo);
        // Just the proposals ask for today's date. The name appears twice in their SQL and is set
        // once: either of the two validity dates may be today or later.
        if (q.paramNames().contains(QStringLiteral("PHOJE")))
            q.setParam(QStringLiteral("PHOJE"), Relogio::Hoje());
        q.open();
        const bool achado = !q.eof();
        // The code of the first row found is put after the text, and further rows are not
        // mentioned.
        c.rotulo->setText(achado ? QString::fromUtf8(c.achado) + q.value(0).toString() : QString::fromUtf8(c.vazio));
        c.rotulo->show();
        // Shown for a found record, but enabled just when its window is registered.
        c.botao->setVisible(achado);
        c.botao->setEnabled(RegistroJanelas::Principal().TemJanela(QString::fromLatin1(c.janela)));
        if (c.outra) {
            // Another one is offered when there is already one and the right is not N. Without
            // one, the buttons "Reservar" and "Visitar" serve for the first.
            c.outra->setVisible(achado && direito(c.direitoOutra) != N);
            c.outra->setEnabled(c.botao->isEnabled());
        }
    }
    atualizarBotoesResultado();
}

void TFrmPesquisaImoveis::BtnMapasClick()
{
    // The map is tried last, so the message appears when there was a row and opening failed, and
    // not for an empty result.
    if (Resultado().isActive() && !Resultado().isEmpty() && !AbrirMapaImovel(Resultado()))
        Dialogos::MessageDlg(QStringLiteral("Não foi possível abrir o mapa do imóvel."), Dialogos::Tipo::Erro, Dialogos::BotaoOk);
}

void TFrmPesquisaImoveis::LblFotoLinkClick()
{
    Cadeia &r = Resultado();
    // Besides the row itself its code must be there, as the photos are looked up by it.
    if (!r.isActive() || r.isEmpty() || r.field(QStringLiteral("IM_CODIGO")).asString().trimmed().isEmpty())
        return;
    pnBuscandoRegistros->show();
    // The guard hides the notice also when the photos fail to open.
    const auto esconde = qScopeGuard([this] { pnBuscandoRegistros->hide(); });
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    MostrarFotosImovel(this, m_dm, r.field(QStringLiteral("IM_CODIGO")).asInteger(), r.field(QStringLiteral("IM_ENDERECO")).asString(), 0);
}

bool TFrmPesquisaImoveis::TabSheet7Show()
{
    Cadeia &r = Resultado();
    // A closed result gives no message and does not leave the tab; an open one without rows goes
    // on with a null code.
    if (!r.isActive())
        return false;
    Cadeia &videos = m_dm.cds_imoveisvideos;
    const QVariant codigo = r.isEmpty() ? QVariant() : r.field(QStringLiteral("IM_CODIGO")).value();
    videos.close();
    videos.setParam(QStringLiteral("PIV_IMOVEL"), codigo);
    videos.open();
    if (!videos.isEmpty())
        return true;
    Dialogos::MessageBox(QStringLiteral("Desculpe, imóvel sem nenhum vídeo para ser exibido."), QStringLiteral("[ATENÇÃO]"),
                         Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
    // Returns to the list, as an empty tab has nothing to show. The change of tab re-enters the
    // slot in the constructor, which does nothing for tab 0.
    PageControl1->setCurrentIndex(0);
    return false;
}

void TFrmPesquisaImoveis::GridVideoDblClick()
{
    Cadeia &videos = m_dm.cds_imoveisvideos;
    if (videos.isActive() && !videos.isEmpty())
        AbrirVideoImovel(videos.field(QStringLiteral("IV_VIDEO")).asString());
}

// The details follow the selected property by its code (an address that
// contains another's, "RUA A 10" in "RUA A 100", is not that property).
void TFrmPesquisaImoveis::TSDetalhesShow()
{
    Cadeia &r = Resultado();
    // Without a row the pages keep what they showed before.
    if (!r.isActive() || r.isEmpty())
        return;
    const QVariant codigo = r.field(QStringLiteral("IM_CODIGO")).value();
    cds_detalhes->close();
    cds_detalhes->setParam(QStringLiteral("PIM_CODIGO"), codigo);
    // The record has to be open before MostrarFicha, and before the type is read from it below.
    cds_detalhes->open();
    MostrarFicha(*cds_detalhes);
    PaginasTipo->AbrirDados(codigo);
    const QString tipo = cds_detalhes->field(QStringLiteral("IM_TIPO")).asString().trimmed();
    // A type that is not known gives a null pointer, and 0 is then passed in place of its tabs.
    const TipoDetalhe *t = DetalheDoTipo(tipo);
    PaginasTipo->MostrarAbas(tipo, t ? t->abas : 0);
    CobrirProprietario();
}

void TFrmPesquisaImoveis::CobrirProprietario()
{
    // The result's signals also end up here, so the call must be harmless while there is no cover.
    if (!PnlProprietario)
        return;
    // The smallest rectangle around both boxes, 2 pixels wider on each side. Boxes at x 10 with
    // width 60 and at x 75 with width 200, both at y 5 and 22 high, give x 8, y 3, width 269 and
    // height 26.
    PnlProprietario->setGeometry(DBEdit1->geometry().united(EdtPropietario->geometry()).adjusted(-2, -2, 2, 2));
    PnlProprietario->show();
    // Raised because it shares its parent with the boxes and would otherwise be drawn beneath
    // those created later.
    PnlProprietario->raise();
}

bool TFrmPesquisaImoveis::eventFilter(QObject *objeto, QEvent *evento)
{
    // Asks whether the cover is visible to its parent, which is true even while the page itself is
    // not on screen. After "Exibir" it is false, so a new layout does not cover the owner again.
    if (PnlProprietario && (objeto == DBEdit1 || objeto == EdtPropietario) && (evento->type() == QEvent::Move || evento->type() == QEvent::Resize)
        && PnlProprietario->isVisibleTo(PnlProprietario->parentWidget()))
        PnlProprietario->setGeometry(DBEdit1->geometry().united(EdtPropietario->geometry()).adjusted(-2, -2, 2, 2));
    // The event is just observed and goes on, so the boxes are moved and resized as usual.
    return QDialog::eventFilter(objeto, evento);
}
