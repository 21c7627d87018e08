/*
 * Shows the properties kept in the archive (IM_EXCLUIDO = 'S'), with their record, photos,
 * inspections and related rows, and lets the user search, restore or finally delete them. The
 * constructor builds the tabs on datasets owned by the data modules, remembers their read-only
 * state, and ties the pages to the signals of DtSrc and of the tab control, so that moving to
 * another row or tab reloads what is in view. A search composes one statement in montarPesquisa
 * and reopens the list with it. Restoring and marking for the site write straight to the database,
 * past the read-only list. The final delete goes in stages: site mark, blocking tables, the rows
 * in one transaction, then the photo files. The destructor gives the shared datasets back as they
 * were found.
 */
#include "properties/UArq_Imoveis.h"

#include "properties/PaginasTipoImovel.h"
#include "properties/inspections/AbaVistoria.h"
#include "properties/inspections/PaginaVistoria.h"
#include "properties/photos/AbaFotosImovel.h"

#include "common/data/UDM.h"
#include "common/data/UDM_2.h"
#include "common/data/UDMSearch.h"
#include "common/forms/AmbienteCadastros.h"
#include "common/forms/FuncoesDataSet.h"
#include "common/forms/PassosCadastro.h"
#include "common/library/DireitosUsuario.h"
#include "common/library/EsperaTrava.h"
#include "common/library/FuncoesSql.h"
#include "platform/data/Conexao.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/DataSource.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/SqlQuery.h"
#include "platform/filestore/ArmazemArquivos.h"
#include "platform/filestore/ConexoesArmazem.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/TratamentoErro.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>
#include <limits>

namespace {

// Serves both as the key column of the list and as the parameter name in statements holding
// :IM_CODIGO, so the two spellings must stay the same.
const QString CodigoImovel = QStringLiteral("IM_CODIGO");
const QString S = QStringLiteral("S");
const QString Indisponivel = QStringLiteral("Esta função ainda não está disponível nesta versão do sistema.");

// The list's columns, in order, with their titles.
const std::pair<const char *, const char *> ColunasLista[] = {
    {"IM_CODIGO", nullptr},         {"IM_ENDERECO", "Endereço"},     {"IM_ENDERECOCOMPL", "Compl"},
    {"BA_NOME", "Bairro"},          {"IM_TIPO", "Tipo"},             {"IM_QUANTQUARTOS", "Dormitórios"},
    {"CL_NOME", "Proprietário"},    {"IM_OFERTA_VENDA", "Venda"},    {"IM_OFERTA_LOCACAO", "Locação"},
    {"IM_VALORESPLOCACAO", "Vlr Locação"}, {"IM_VALORESPVENDA", "Valor Venda"}, {"IM_REFERENCIA", "Referência"},
    {"IM_DESCRICAO", "Descrição"},  {"IM_DATACADASTRO", "Data Cadastro"}, {"IM_INSCRIMOB1", "Inscrição Municipal 1"},
    {"IM_INSCRIMOB2", "Inscrição Municipal 2"}, {"IM_INSCRIMOB3", "Inscrição Municipal 3"}, {"IM_OBSERVACAO", "Observação"},
    {"EM_NOME", "Empreendimento"},  {"IM_EXCLUSIVIDADE", "Exclusividade"}, {"IM_DATAEXCLUSIVIDADE", "Data Exclusividade"},
    {"IM_QUANTCHAVES", "Chaves"},   {"IM_COMISSAOLOCACAO", "Comissão Locação"}, {"IM_COMISSAOVENDA", "Comissão Venda"},
    {"CO_NOME", "Agenciador"},      {"IM_VALORAPROXCONDOMINIO", "Condomínio Aprox."}, {"IM_VALORAPROXIPTU", "IPTU Aprox."},
    {"IM_GARAGEM", "Garagem"},
};

// The type radio group of the record: caption and IM_TIPO.
const std::pair<const char *, const char *> TiposImovel[] = {
    {"Casa Coml", "CC"}, {"Casa Res", "CR"}, {"Apartamento", "AP"}, {"Loja Terrea", "LJ"},
    {"Sala", "SL"},      {"Galpão", "GL"},   {"Terreno", "TR"},     {"Outros", "OU"},
};

// Ambiente().Configuracao is a callback that may be unset; the setting then reads as an empty
// string, so a test such as CF_OUTROSRAMOS == "S" is false and the window keeps its property
// titles.
QString configuracao(const char *coluna)
{
    return Ambiente().Configuracao ? Ambiente().Configuracao(QString::fromLatin1(coluna)).trimmed() : QString();
}

// The object name lets the label be found by name, and the binding to the source fills its text,
// so no code here sets it when the row changes. The parent widget owns the label.
QLabel *rotuloLigado(QWidget *pai, const char *nome, ds::DataSource *fonte, const char *campo)
{
    auto *l = new QLabel(pai);
    l->setObjectName(QString::fromLatin1(nome));
    ds::FieldBinding::ligar(l, fonte, QString::fromLatin1(campo));
    return l;
}

// Stands in for a page whose data module is absent: the tab keeps its place and title and holds
// just the notice. addTab hands the page over to the tab control, which is why it is created
// without a parent.
QWidget *abaIndisponivel(QTabWidget *abas, const QString &titulo)
{
    auto *aba = new QWidget;
    auto *v = new QVBoxLayout(aba);
    auto *aviso = new QLabel(Indisponivel, aba);
    aviso->setObjectName(QStringLiteral("LblIndisponivel"));
    v->addWidget(aviso);
    v->addStretch();
    abas->addTab(aba, titulo);
    return aba;
}

} // namespace

// The base class receives the list already prepared for the user's agency rights. Its arguments
// use the parameter dm, because m_dm is initialised only after the base has been built.
TFrm_Arq_Imoveis::TFrm_Arq_Imoveis(TDM &dm, QWidget *owner)
    : TFrm_Arq_Pai(owner,
                   CreateDataSetAgencia(dm.cds_arqimoveis.dst(), S, DireitosUsuario::Flag(QStringLiteral("US_AGENCIA")).trimmed(),
                                        DireitosUsuario::Flag(QStringLiteral("US_GERENTE_AGENCIA")).trimmed()),
                   dm.cds_arqimoveis, QStringLiteral("Frm_Arq_Imoveis"), CodigoImovel, QStringLiteral("US_OPARQMORTOIMOVEIS"))
    , m_dm(dm)
{
    // With CF_OUTROSRAMOS at "S" the registry holds something other than properties, and the
    // titles take the configured plural; the grid's column titles follow the same flag further
    // down.
    const bool outrosRamos = configuracao("CF_OUTROSRAMOS") == S;
    const QString plural = configuracao("CF_OUTROSRAMOS_NOMEPLURAL");
    setWindowTitle(outrosRamos ? plural + QStringLiteral(" - Arquivo Morto") : QStringLiteral("IMÓVEIS - Arquivo Morto"));
    LblTitulo->setText(outrosRamos ? QStringLiteral("Cadastro de ") + plural : QStringLiteral("Cadastro de Imóveis - Arquivo Morto"));
    DBGridLista->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Whatever the user's right, the record's boxes take no typing.
    DtSrc->setAutoEdit(false);

    // "Cadastro": the code, the type and the archiving data above the
    // registry's own record pages, shown and never edited here.
    // The record's pages need more height than a 768-pixel screen leaves the
    // window: they scroll, whole, instead of being squeezed.
    QWidget *ficha = CorpoRolavel(TSCadastro, "RolagemCadastro");
    auto *cadastro = new QVBoxLayout(ficha);
    auto *topo = new QHBoxLayout;
    auto *identificacao = new QVBoxLayout;
    auto *codigo = new QHBoxLayout;
    codigo->addWidget(new QLabel(QStringLiteral("Código"), TSCadastro));
    DBTCodigo = rotuloLigado(TSCadastro, "DBTCodigo", DtSrc, "IM_CODIGO");
    // This bold copy of the label's font is used again for the site situation label.
    QFont negrito = DBTCodigo->font();
    negrito.setBold(true);
    DBTCodigo->setFont(negrito);
    codigo->addWidget(DBTCodigo);
    codigo->addStretch();
    identificacao->addLayout(codigo);
    auto *tipos = new QGroupBox(QStringLiteral("Tipo"), TSCadastro);
    tipos->setObjectName(QStringLiteral("GBTipo"));
    auto *linhaTipos = new QGridLayout(tipos);
    RGTipo = new QButtonGroup(tipos);
    QStringList codigosTipo;
    // The group's size before the button is added is the button's own index, so it gives grid cell
    // and id alike, four to a row. "Sala" comes fifth: size 4, row 1, column 0, id 4, and "SL"
    // lands at position 4 of codigosTipo. Calling addButton before addWidget would shift the cells
    // by one.
    for (const auto &[titulo, tipo] : TiposImovel) {
        auto *r = new QRadioButton(QString::fromUtf8(titulo), tipos);
        r->setEnabled(false);
        linhaTipos->addWidget(r, RGTipo->buttons().size() / 4, RGTipo->buttons().size() % 4);
        RGTipo->addButton(r, RGTipo->buttons().size());
        codigosTipo << QString::fromLatin1(tipo);
    }
    ds::FieldBinding::ligar(RGTipo, DtSrc, QStringLiteral("IM_TIPO"), codigosTipo);
    identificacao->addWidget(tipos);
    topo->addLayout(identificacao, 1);
    auto *arquivamento = new QGroupBox(QStringLiteral("Arquivo Morto"), TSCadastro);
    auto *dados = new QFormLayout(arquivamento);
    LblExclusaoData = rotuloLigado(arquivamento, "LblExclusaoData", DtSrc, "IM_EXCLUSAODATA");
    LblExclusaoUsuario = rotuloLigado(arquivamento, "LblExclusaoUsuario", DtSrc, "IM_EXCLUSAOUSUARIO");
    LblExclusaoMotivo = rotuloLigado(arquivamento, "LblExclusaoMotivo", DtSrc, "IM_EXCLUSAOMOTIVO");
    LblExclusaoMotivo->setWordWrap(true);
    dados->addRow(QStringLiteral("Data"), LblExclusaoData);
    dados->addRow(QStringLiteral("Usuário"), LblExclusaoUsuario);
    dados->addRow(QStringLiteral("Motivo"), LblExclusaoMotivo);
    topo->addWidget(arquivamento, 1);
    cadastro->addLayout(topo);
    auto *paginas = new QTabWidget(TSCadastro);
    paginas->setObjectName(QStringLiteral("pageControl2"));
    MontarFicha(paginas, DtSrc);
    for (QWidget *pagina : {TSGeral, TSDadosComplementares, TSValores, TSAguaLuz, TSObservacoes})
        SoCamposDoRegistro(pagina);
    // The tab is found through its page, not by a fixed position, so the renaming survives a
    // change in the order of the pages.
    pageControl2->setTabText(pageControl2->indexOf(TSAguaLuz), QStringLiteral("Contas Água e Luz"));
    TSSituacaoSite = new QWidget;
    TSSituacaoSite->setObjectName(QStringLiteral("TSSituacaoSite"));
    auto *paginaSite = new QVBoxLayout(TSSituacaoSite);
    auto *site = new QHBoxLayout;
    site->addWidget(new QLabel(QStringLiteral("Situação no site"), TSSituacaoSite));
    DBTSituacaoSite = rotuloLigado(TSSituacaoSite, "DBTSituacaoSite", DtSrc, "SITE_SITUACAO");
    DBTSituacaoSite->setFont(negrito);
    BrnRetirarSite = new QPushButton(QStringLiteral("Excluir Publicações"), TSSituacaoSite);
    BrnRetirarSite->setObjectName(QStringLiteral("BrnRetirarSite"));
    BrnRetirarSite->setToolTip(QStringLiteral("Marcar PARA RETIRAR do site"));
    site->addWidget(DBTSituacaoSite);
    site->addWidget(BrnRetirarSite);
    site->addStretch();
    paginaSite->addLayout(site);
    paginaSite->addStretch();
    pageControl2->addTab(TSSituacaoSite, QStringLiteral("Situação Site"));
    // The registry's own type pages.
    auto *caracteristicas = new QWidget;
    caracteristicas->setObjectName(QStringLiteral("tbCaracteristicas"));
    PaginasTipo = new PaginasTipoImovel(dm, caracteristicas);
    PaginasTipo->SomenteLeitura();
    (new QVBoxLayout(caracteristicas))->addWidget(PaginasTipo);
    pageControl2->addTab(caracteristicas, QStringLiteral("CARACTERÍSTICAS"));
    cadastro->addWidget(pageControl2, 1);
    // The source also signals when the dataset closes or is being reopened, so the record is
    // filled only while the dataset is active.
    const auto mostrarFicha = [this] {
        const ds::DataSet &d = controle().dados();
        if (d.isActive())
            MostrarFicha(d);
    };
    connect(DtSrc, &ds::DataSource::dataChanged, this, mostrarFicha);
    for (auto sinal : {&ds::DataSource::scrolled, &ds::DataSource::dataSetChanged})
        connect(DtSrc, sinal, this, mostrarFicha);
    // The exception is handled inside the slot because Qt does not support exceptions passing
    // through its signal delivery.
    const auto mostrarTipo = [this] {
        try {
            MostrarDadosTipo();
        } catch (...) {
            TratarErro(std::current_exception());
        }
    };
    connect(DtSrc, &ds::DataSource::scrolled, this, mostrarTipo);
    connect(DtSrc, &ds::DataSource::dataSetChanged, this, mostrarTipo);
    // MostrarDadosTipo does nothing while another tab is in front, so the rows passed over there
    // are not loaded. This connection makes up for it when the user comes to the record tab.
    connect(PageControl1, &QTabWidget::currentChanged, this, mostrarTipo);
    connect(BrnRetirarSite, &QPushButton::clicked, this, [this] {
        try {
            BrnRetirarSiteClick();
        } catch (...) {
            TratarErro(std::current_exception());
        }
    });

    // The tabs of the property's related rows, read-only.
    const auto lista = [this](ds::ClientDataSet *d) {
        // Notes the read-only state as it is before the window touches it, for the destructor to
        // put back. It must therefore run before anything sets the dataset read-only; used as an
        // argument, it runs before AdicionarAbaLista starts.
        m_listas.append({d, d->readOnly()});
        return d;
    };
    TSParticipantes = AdicionarAbaLista(QStringLiteral("Participantes"), *lista(&dm.cds_imovelparticipantes), QStringLiteral("PIP_IMOVEL"),
                                        {"IP_CLIENTE", "CL_NOME", "IP_PERCENTUAL"});
    TSParticipantes->findChild<ds::DbGrid *>()->modelo()->definirColunas({{QStringLiteral("IP_CLIENTE"), QStringLiteral("Cliente")},
                                                                          {QStringLiteral("CL_NOME"), QStringLiteral("Nome")},
                                                                          {QStringLiteral("IP_PERCENTUAL"), QStringLiteral("Percentual")}});
    auto *percentual = new QHBoxLayout;
    percentual->addWidget(new QLabel(QStringLiteral("Percentual para o proprietário principal:"), TSParticipantes));
    LblPercentual = new QLabel(TSParticipantes);
    LblPercentual->setObjectName(QStringLiteral("LblPercentual"));
    percentual->addWidget(LblPercentual);
    percentual->addStretch();
    // The cast relies on AdicionarAbaLista laying its page out with a QVBoxLayout; another kind of
    // layout there would make this line undefined behaviour.
    static_cast<QVBoxLayout *>(TSParticipantes->layout())->addLayout(percentual);
    // The property's photos and inspections, shown only: nothing here
    // writes, and both follow the row.
    TSFotos = new QWidget;
    auto *fotos = new QVBoxLayout(TSFotos);
    AbaFotos = new AbaFotosImovel(dm, TSFotos);
    AbaFotos->DefinirSomenteLeitura(true);
    fotos->addWidget(AbaFotos);
    PageControl1->addTab(TSFotos, QStringLiteral("Fotos"));
    // DM_2 may be null. The tab then holds the notice alone and AbaVistorias is not created, which
    // is why mostrarPagina tests it before use.
    if (DM_2) {
        TSVistoria = new QWidget;
        auto *vistoria = new QVBoxLayout(TSVistoria);
        AbaVistorias = new AbaVistoria(dm, *DM_2, TSVistoria);
        AbaVistorias->DefinirSomenteLeitura(true);
        // The inspections' items are listed only: no document from here.
        for (PaginaVistoria *p : {AbaVistorias->TabSheet2, AbaVistorias->TabSheet3})
            p->BtnDocumento->parentWidget()->hide();
        vistoria->addWidget(AbaVistorias);
        PageControl1->addTab(TSVistoria, QStringLiteral("Vistoria"));
    } else {
        TSVistoria = abaIndisponivel(PageControl1, QStringLiteral("Vistoria"));
    }
    TSInteressados = new QWidget;
    auto *interessados = new QVBoxLayout(TSInteressados);
    LblInteressados = new QLabel(TSInteressados);
    LblInteressados->setObjectName(QStringLiteral("LblInteressados"));
    interessados->addWidget(LblInteressados);
    // Without DMSearch the tab keeps its label but gets no grid, and mostrarInteressados returns
    // early on the same test.
    if (DMSearch) {
        auto *grade = new ds::DbGrid(TSInteressados);
        grade->setObjectName(QStringLiteral("GradeInteressados"));
        grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grade->setSelectionBehavior(QAbstractItemView::SelectRows);
        grade->setDataSource(new ds::DataSource(lista(DMSearch->cds_intimoveis), TSInteressados));
        DMSearch->cds_intimoveis->setReadOnly(true);
        // mostrarInteressados replaces this statement for each property shown, so the text found
        // here is kept for the destructor to restore.
        m_sqlInteressados = DMSearch->cds_intimoveis->dst().sql();
        interessados->addWidget(grade);
    }
    PageControl1->addTab(TSInteressados, QStringLiteral("Interessados"));
    if (DMSearch) {
        TSReservas = AdicionarAbaLista(QStringLiteral("Reservas"), *lista(DMSearch->cds_reservas), QStringLiteral("re_imovel"),
                                       {"RE_CODIGO", "RE_NOME", "RE_DATARESERVA", "RE_DATAATE", "RE_VALORPROPOSTO", "RE_STATUS"});
        TSVisitas = AdicionarAbaLista(QStringLiteral("Visitas"), *lista(DMSearch->cds_visitas), QStringLiteral("vs_imovel"),
                                      {"VS_CODIGO", "VS_NOME", "VS_DATAVISITA", "VS_DATAATE", "VS_VALORPROPOSTO", "VS_STATUS"});
        TSLocacoes = AdicionarAbaLista(QStringLiteral("Locações"), *lista(DMSearch->cds_locacoes), QStringLiteral("lo_imovel"),
                                       {"LO_CODIGO", "CL_NOME", "LO_DATAINICIOCONTR", "LO_DATAFIMCONTR", "LO_DATAFIMLOCACAO", "LO_VALOR"});
        TSVendas = AdicionarAbaLista(QStringLiteral("Vendas"), *lista(DMSearch->cds_vendas), QStringLiteral("ve_imovel"),
                                     {"VE_CODIGO", "VE_DATA", "CL_NOME", "VE_VALORTOTAL"});
    } else {
        // The four pages do not exist without DMSearch, so code that uses these pointers has to
        // allow for null.
        TSReservas = TSVisitas = TSLocacoes = TSVendas = nullptr;
    }
    // Loads just the page in front, so the queries of the other tabs cost nothing until the user
    // opens them. Tabs that are not named here follow the row through their own dataset.
    const auto mostrarPagina = [this] {
        try {
            if (PageControl1->currentWidget() == TSParticipantes)
                mostrarParticipantes();
            else if (PageControl1->currentWidget() == TSInteressados)
                mostrarInteressados();
            else if (PageControl1->currentWidget() == TSFotos)
                mostrarFotos();
            else if (PageControl1->currentWidget() == TSVistoria && AbaVistorias)
                AbaVistorias->MostrarImovelDe(m_dm.cds_arqimoveis, QStringLiteral("Imóvel"), false);
        } catch (...) {
            TratarErro(std::current_exception());
        }
    };
    connect(PageControl1, &QTabWidget::currentChanged, this, mostrarPagina);
    // On a row change only photos and inspections are reloaded at once. The owner's percentage and
    // the prospects are worked out when their tab is entered, through currentChanged.
    connect(DtSrc, &ds::DataSource::scrolled, this, [this, mostrarPagina] {
        if (PageControl1->currentWidget() == TSFotos || PageControl1->currentWidget() == TSVistoria)
            mostrarPagina();
    });

    // Sets titles, visible columns and widths of the list. IM_CODIGO has no title in the table and
    // keeps the field's own label, unless another line of business is configured. That block must
    // come after the loop, since it replaces the "Endereço" the loop has just set with
    // "Localização".
    const auto colunas = [this, outrosRamos] {
        QStringList nomes;
        for (const auto &[coluna, titulo] : ColunasLista) {
            nomes << QString::fromLatin1(coluna);
            if (ds::Field *f = titulo ? m_dm.cds_arqimoveis.findField(nomes.last()) : nullptr)
                f->setDisplayLabel(QString::fromUtf8(titulo));
        }
        if (outrosRamos) {
            if (ds::Field *f = m_dm.cds_arqimoveis.findField(CodigoImovel))
                f->setDisplayLabel(configuracao("CF_OUTROSRAMOS_NOME"));
            if (ds::Field *f = m_dm.cds_arqimoveis.findField(QStringLiteral("IM_ENDERECO")))
                f->setDisplayLabel(QStringLiteral("Localização"));
        }
        MostrarSoColunas(nomes);
        // Address and owner wide, the others as wide as their title and rows.
        for (int i = 0; DBGridLista->fieldAt(i); ++i) {
            // Hidden columns still have an index, so they are passed over rather than ending the
            // loop; the loop ends where fieldAt returns null.
            if (DBGridLista->isColumnHidden(i))
                continue;
            const QString nome = DBGridLista->fieldAt(i)->name();
            DBGridLista->resizeColumnToContents(i);
            const bool largo = nome == QLatin1String("IM_ENDERECO") || nome == QLatin1String("CL_NOME");
            // columnWidth is read after resizeColumnToContents and so holds the fitted width. A
            // column fitted at 90 becomes 98, one fitted at 300 is cut to 220, and address and
            // owner take 260 whatever their content.
            DBGridLista->setColumnWidth(i, largo ? 260 : qMin(DBGridLista->columnWidth(i) + 8, 220));
        }
    };
    // The layout is applied again after each reset of the grid's model, as the columns may have
    // been rebuilt by then.
    connect(DBGridLista->modelo(), &QAbstractItemModel::modelReset, this, colunas);
    resize(1000, 680);
}

// The datasets belong to the data modules and not to this window, so whatever it changed on them
// has to be undone here.
TFrm_Arq_Imoveis::~TFrm_Arq_Imoveis()
{
    for (const auto &[lista, antes] : m_listas)
        lista->setReadOnly(antes);
    // The prospects list leaves with its own text.
    if (DMSearch && !m_sqlInteressados.isEmpty()) {
        // The list is closed before its statement changes, so that no open rows are left that
        // belong to another query. An empty m_sqlInteressados means the constructor saved nothing,
        // and then there is nothing to restore.
        DMSearch->cds_intimoveis->close();
        DMSearch->cds_intimoveis->dst().setSql(m_sqlInteressados);
    }
}

// The archive only shows its rows, whatever the user's right; the final
// delete runs its own statements.
void TFrm_Arq_Imoveis::FormCreate()
{
    // The base runs first because it prepares the controller asked just below. When the controller
    // is not already read-only, the list's state is saved before being overwritten, and the
    // destructor returns it with the others.
    TFrm_Arq_Pai::FormCreate();
    pageControl2->setCurrentWidget(TSGeral);
    if (!controle().somenteLeitura()) {
        m_listas.append({&m_dm.cds_arqimoveis, m_dm.cds_arqimoveis.readOnly()});
        m_dm.cds_arqimoveis.setReadOnly(true);
    }
}

// While the record is shown, the type pages follow its property: the detail
// chains on its code and the pages of its type.
void TFrm_Arq_Imoveis::MostrarDadosTipo()
{
    // Skips the work unless the record tab is in front and there is a current row, since opening
    // the detail rows costs queries and field() needs a row to read.
    const ds::ClientDataSet &d = controle().dados();
    if (PageControl1->currentWidget() != TSCadastro || !d.isActive() || d.isEmpty())
        return;
    PaginasTipo->AbrirDados(d.field(CodigoImovel).value());
    const QString tipo = d.field(QStringLiteral("IM_TIPO")).asString().trimmed();
    // A type with no entry gives a null pointer and is shown with 0 for its pages. The data is
    // opened before the pages are chosen, so they come up already on the current property.
    const TipoDetalhe *t = DetalheDoTipo(tipo);
    PaginasTipo->MostrarAbas(tipo, t ? t->abas : 0);
}

// Coming back to the window shows what other windows changed meanwhile:
// the list, and the look-ups and tabs of the property still open.
void TFrm_Arq_Imoveis::FormActivate()
{
    ControleCadastro &c = controle();
    TFrm_Arq_Pai::FormActivate();
    if (!c.dados().isActive()) {
        // A list that is closed because the window is still blank stays closed, and nothing else
        // is refreshed. A list closed for another reason is opened again before the buttons are
        // updated from it.
        if (c.emBranco())
            return;
        c.dados().open();
    }
    AtualizarBotoes();
    QList<ds::ClientDataSet *> abertas{&m_dm.cds_imovelparticipantes};
    if (DMSearch) {
        abertas << DMSearch->cds_procura_bairros << DMSearch->cds_corretores << DMSearch->cds_reservas << DMSearch->cds_visitas
                << DMSearch->cds_intimoveis;
        // The owners' look-up is closed, given its parameter and opened again, so it ends open
        // whatever its state was. The lists gathered in abertas are refreshed instead, and only if
        // they were already open.
        Cadeia &proprietarios = *DMSearch->cds_propietarios;
        proprietarios.close();
        proprietarios.setParam(QStringLiteral("PCL_NOME"), QStringLiteral(""));
        proprietarios.open();
    }
    // A list with pending changes is left as it is, so that a refresh does not run over them;
    // closed lists are not opened.
    for (ds::ClientDataSet *d : abertas)
        if (d->isActive() && d->changeCount() == 0)
            d->refresh();
    PageControl1->setCurrentWidget(TSConsulta);
}

// The user's agency is chosen by its code (the combo's item data); a
// manager searches at once with the managers' box ticked and fixed.
void TFrm_Arq_Imoveis::FormShow()
{
    TFrm_Arq_Pai::FormShow();
    // If the combo does not hold the agency, findData gives -1 and nothing is selected. The search
    // treats -1 like index 0, that is, as no agency chosen.
    const QString agencia = controle().CodigoAgencia;
    if (!agencia.isEmpty())
        cbAgenciaNome->setCurrentIndex(cbAgenciaNome->findData(agencia.toInt()));
    if (controle().gerente) {
        cbBottomGerente->setChecked(true);
        cbBottomGerente->setEnabled(false);
    }
}

// Builds the statement, its parameters and the label describing the filter. Combo index 1 is
// passed to the registry's search as its own case, an index above 1 is an agency whose code is the
// item data, and anything lower adds no agency condition. Typing "123" passes an empty text to the
// registry's search and adds IM.IM_CODIGO = 123 instead.
ConsultaMontada TFrm_Arq_Imoveis::montarPesquisa(const QString &texto)
{
    const int item = cbAgenciaNome->currentIndex();
    const auto numero = CodigoDeChave(texto.trimmed());
    const bool codigo = numero.has_value();
    // The registry's search, but a whole number is the code alone here:
    // archived properties keep no boards.
    ConsultaMontada m =
        MontarPesquisaImoveis(controle().SQLOriginal, item == 1 ? 1 : 0, cbAgenciaNome->currentText(), codigo ? QString() : texto);
    // The agency's code travels as a parameter, and just its name goes into the label. The agency
    // is put before the label and the code after it, so whatever the registry's search wrote stays
    // between them.
    if (item > 1) {
        m.sql = ControleCadastro::ComCondicao(m.sql, QStringLiteral("(IM.IM_AGENCIA = :PAGENCIA)"));
        m.parametros.append({QStringLiteral("PAGENCIA"), cbAgenciaNome->currentData()});
        m.rotulo.prepend(QStringLiteral("Agência igual a ") + cbAgenciaNome->currentText() + QStringLiteral(" / "));
    }
    if (codigo) {
        m.sql = ControleCadastro::ComCondicao(m.sql, QStringLiteral("(IM.IM_CODIGO = :PCODIGO)"));
        m.parametros.append({QStringLiteral("PCODIGO"), qint32(*numero)});
        m.rotulo += QStringLiteral("Código igual a ") + texto.trimmed();
    }
    return m;
}

// With neither text nor agency the base class does the search. Otherwise the list's statement is
// replaced whole, with agency and text combined in one query.
void TFrm_Arq_Imoveis::BtnExecutaPesquisaClick()
{
    ControleCadastro &c = controle();
    if (EdtPesquisa->text().trimmed().isEmpty() && cbAgenciaNome->currentIndex() < 1) {
        TFrm_Arq_Pai::BtnExecutaPesquisaClick();
        return;
    }
    pnBuscandoRegistrosInterior->setText(QStringLiteral("CARREGANDO REGISTROS..."));
    CentralizarPainelBusca();
    pnBuscandoRegistros->show();
    // Paints the panel before the query blocks the window. User input is held back so that a
    // second click cannot start another search inside this one.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Hides the panel on each way out, the early return after an error and an escaping exception
    // included.
    const auto fim = qScopeGuard([this] { pnBuscandoRegistros->hide(); });
    const ConsultaMontada m = montarPesquisa(EdtPesquisa->text().toUpper());
    SqlQuery &query = c.fonte();
    // The list is closed before its source gets the new text; the parameters follow setSql because
    // they belong to the new statement.
    c.dados().close();
    try {
        query.close();
        query.setSql(m.sql);
        for (const auto &[nome, valor] : m.parametros)
            query.setParam(nome, valor);
        c.dados().open();
    } catch (const std::exception &erro) {
        // A failed search leaves before the filter's label and flag are set below, so they never
        // describe a query that did not open.
        c.reportarErroFiltro(erro, {});
        StsBr1->setText(c.TotalRegistros());
        return;
    }
    c.lblFiltro = m.rotulo;
    c.filtroAtivo = true;
    // filtroMudou is an optional callback, called once label and flag are both in place so that it
    // can read them.
    if (c.filtroMudou)
        c.filtroMudou();
    // A search can also run before the window is on screen; focus and selection are for the user
    // who is about to type the next search.
    if (isVisible()) {
        EdtPesquisa->setFocus();
        EdtPesquisa->selectAll();
    }
    StsBr1->setText(c.TotalRegistros());
}

// The archive builds its whole statement (agency and text) itself.
QList<PesquisaRapida> TFrm_Arq_Imoveis::Pesquisas(const QString &) const
{
    return {};
}

void TFrm_Arq_Imoveis::mostrarParticipantes()
{
    // The share is worked out over the connection from the current property's key, not summed from
    // the rows in the grid.
    LblPercentual->setText(PercentualProprietarioPrincipal(m_dm.SQLConnect(), chaveAtual()));
}

// Builds a profile of the current property (type, offers, values, bedrooms) and runs the statement
// that finds the prospects matching it. The text differs from one profile to another, so the
// list's SQL is replaced each time and not just its parameters.
void TFrm_Arq_Imoveis::mostrarInteressados()
{
    const ds::DataSet &d = controle().dados();
    if (!DMSearch || !d.isActive() || d.isEmpty())
        return;
    pnBuscandoRegistrosInterior->setText(QStringLiteral("CARREGANDO REGISTROS..."));
    pnBuscandoRegistros->show();
    const auto fim = qScopeGuard([this] { pnBuscandoRegistros->hide(); });
    // A null value counts as zero money, so the profile always holds a number for both prices.
    const auto valor = [&d](const char *c) {
        const ds::Field &f = d.field(QString::fromLatin1(c));
        return f.isNull() ? Currency() : f.asCurrency();
    };
    PerfilImovel perfil{d.field(QStringLiteral("IM_TIPO")).asString(), d.field(QStringLiteral("IM_OFERTA_VENDA")).asString() == S,
                        d.field(QStringLiteral("IM_OFERTA_LOCACAO")).asString() == S, valor("IM_VALORESPVENDA"),
                        valor("IM_VALORESPLOCACAO"), std::nullopt};
    // Bedrooms left null stay std::nullopt, which keeps "not filled in" apart from a property
    // recorded with 0 bedrooms.
    if (!d.field(QStringLiteral("IM_QUANTQUARTOS")).isNull())
        perfil.quartos = d.field(QStringLiteral("IM_QUANTQUARTOS")).asInteger();
    const ConsultaMontada m = MontarInteressadosCompativeis(perfil);
    Cadeia &lista = *DMSearch->cds_intimoveis;
    // Close, new text, parameters, open: the parameters are set on the new statement, and the
    // count for the label can be read only once the list is open.
    lista.close();
    lista.dst().setSql(m.sql);
    for (const auto &[nome, v] : m.parametros)
        lista.dst().setParam(nome, v);
    lista.open();
    LblInteressados->setText(QStringLiteral("Existem %1 interessados neste tipo de imóvel").arg(lista.recordCount()));
}

// Clears the archive flag by a direct update, since the list itself is read-only. A property with
// IM_SITENORMAL 'S' comes back with situation 'A'; one marked by BrnRetirarSiteClick has 'N' there
// and keeps its 'E'.
bool TFrm_Arq_Imoveis::Restaurar()
{
    // A property flagged for the site goes back to be altered there.
    return ExecutaSQL(QStringLiteral("update IMOVEIS set IM_EXCLUIDO = 'N',\n"
                                     "IM_SITESITUACAO = case when IM_SITENORMAL = 'S' then 'A' else IM_SITESITUACAO end\n"
                                     "where IM_CODIGO = :IM_CODIGO"),
                      {{CodigoImovel, chaveAtual()}});
}

QString TFrm_Arq_Imoveis::MensagemRestaurado() const
{
    return QStringLiteral("Imóvel restaurado com sucesso.");
}

// Pairs of table and column that refer to a property; a single row in one of them stops the final
// delete. They are tested in this order and the first hit is the table named to the user. The
// names are put into the SQL text itself, so they must remain constants and never come from input.
const QList<std::pair<QString, QString>> &TFrm_Arq_Imoveis::TabelasQueImpedem()
{
    static const QList<std::pair<QString, QString>> tabelas = {
        {QStringLiteral("LOCACOES"), QStringLiteral("LO_IMOVEL")},
        {QStringLiteral("VENDAS"), QStringLiteral("VE_IMOVEL")},
        {QStringLiteral("RESERVAS"), QStringLiteral("RE_IMOVEL")},
        {QStringLiteral("VISITAS"), QStringLiteral("VS_IMOVEL")},
        {QStringLiteral("IMOVELPROPOSTAS"), QStringLiteral("IR_IMOVEL")},
        {QStringLiteral("LANCPRO"), QStringLiteral("LP_IMOVEL")},
        {QStringLiteral("LANCPRG"), QStringLiteral("LLP_IMOVEL")},
        {QStringLiteral("RECIBPRO"), QStringLiteral("RP_IMOVEL")},
        {QStringLiteral("DREPRO"), QStringLiteral("DRP_IMOVEL")},
        {QStringLiteral("CONTASRECEBER"), QStringLiteral("CR_IMOVEL")},
        {QStringLiteral("IMOVEISORDEMSERVICO"), QStringLiteral("IO_IMOVEL")},
        // Generated documents and attachments: their files live in the
        // document stores.
        {QStringLiteral("IMOVEISDOCS"), QStringLiteral("ID_IMOVEL")},
        {QStringLiteral("IMOVEISDOCUMENTOS"), QStringLiteral("ID_IMOVEL")},
        // Entry and exit inspections of its tenancies.
        {QStringLiteral("VISTORIA"), QStringLiteral("VI_IMOVEL")},
        {QStringLiteral("VISTORIASAIDA"), QStringLiteral("VS_IMOVEL")},
        // A prospect's attendances that showed it.
        {QStringLiteral("ATENDIMENTOS"), QStringLiteral("AT_IMOVEL")},
    };
    return tabelas;
}

// Tables whose rows are deleted along with the property, before the property's own row. A new
// table that refers to a property has to be added here or to TabelasQueImpedem; in neither, its
// rows are not looked at by the final delete.
const QList<std::pair<QString, QString>> &TFrm_Arq_Imoveis::TabelasDoImovel()
{
    static const QList<std::pair<QString, QString>> tabelas = {
        {QStringLiteral("DADAPTOS"), QStringLiteral("DA_IMOVEL")},
        {QStringLiteral("DADCASAS"), QStringLiteral("DC_IMOVEL")},
        {QStringLiteral("DADGALPA"), QStringLiteral("DG_IMOVEL")},
        {QStringLiteral("DADLOJAS"), QStringLiteral("DL_IMOVEL")},
        {QStringLiteral("DADSALAS"), QStringLiteral("DS_IMOVEL")},
        {QStringLiteral("DADTERRE"), QStringLiteral("DT_IMOVEL")},
        {QStringLiteral("IMOVELPARTICIPANTES"), QStringLiteral("IP_IMOVEL")},
        {QStringLiteral("IMOVEISGRUPOS"), QStringLiteral("IG_IMOVEL")},
        {QStringLiteral("IMOVEISPONTOSFORTES"), QStringLiteral("IP_IMOVEL")},
        {QStringLiteral("IMOVELNOVIDADES"), QStringLiteral("IN_IMOVEL")},
        {QStringLiteral("IMOVEISVIDEOS"), QStringLiteral("IV_IMOVEL")},
        {QStringLiteral("IMOVEISFOTOS"), QStringLiteral("IF_IMOVEL")},
        {QStringLiteral("IMOVEISALTVALOR"), QStringLiteral("IA_IMOVEL")},
        {QStringLiteral("IMOVEISALTPROPRIETARIO"), QStringLiteral("IAP_IMOVEL")},
        {QStringLiteral("INTERESSADOIMOVEIS"), QStringLiteral("II_IMOVEL")},
    };
    return tabelas;
}

// Deletes the property and its dependent rows in one transaction, so either everything goes or
// nothing does. Returns true only after the commit; a refusal or an exhausted wait is told to the
// user and gives false, while other errors pass on to the caller.
bool TFrm_Arq_Imoveis::excluirNoBanco(int imovel)
{
    const QSqlDatabase db = m_dm.SQLConnect();
    // Each call uses a fresh query and returns the number of rows touched, which the first update
    // below relies on. Every statement given to it must name its parameter :PIMOVEL.
    const auto executar = [&db, imovel](const QString &sql) {
        SqlQuery q(db);
        q.setSql(sql);
        q.setParam(QStringLiteral("PIMOVEL"), imovel);
        return q.execSql();
    };
    // A refusal is said only after the transaction has let the row go.
    QString recusa;
    bool foraDoArquivo = false;
    // Success returns from inside the loop, so falling out of it means either a blocking table was
    // found or the property has left the archive. A conflict on the first attempt starts a new
    // transaction.
    for (int tentativa = 1; recusa.isEmpty() && !foraDoArquivo; ++tentativa) {
        try {
            Transacao t(db, EsperaTrava());
            // Holding the row keeps another workstation from restoring it meanwhile.
            if (executar(QStringLiteral("update IMOVEIS set IM_EXCLUIDO = IM_EXCLUIDO where IM_CODIGO = :PIMOVEL and IM_EXCLUIDO = 'S'")) == 0) {
                // No row updated means the property is no longer archived or no longer exists. The
                // break also ends the transaction before the message appears.
                foraDoArquivo = true;
                break;
            }
            for (const auto &[tabela, coluna] : TabelasQueImpedem()) {
                SqlQuery q(db);
                // One row is enough to refuse, so the server may stop at the first. The test runs
                // in the transaction that already holds the property's row.
                q.setSql(QStringLiteral("select first 1 1 from %1 where %2 = :PIMOVEL").arg(tabela, coluna));
                q.setParam(QStringLiteral("PIMOVEL"), imovel);
                q.open();
                if (!q.eof()) {
                    recusa = tabela;
                    break;
                }
            }
            // Dependent rows go first so that nothing still points to the property when its own
            // row is deleted. With a refusal this block is skipped, nothing is committed, and the
            // loop ends on its condition.
            if (recusa.isEmpty()) {
                for (const auto &[tabela, coluna] : TabelasDoImovel())
                    executar(QStringLiteral("delete from %1 where %2 = :PIMOVEL").arg(tabela, coluna));
                executar(QStringLiteral("delete from IMOVEIS where IM_CODIGO = :PIMOVEL"));
                t.commit();
                return true;
            }
        } catch (const ErroBanco &e) {
            // Another workstation changed the property and committed while
            // this one waited: once more, in a transaction that sees it.
            if (e.conflito() && tentativa == 1)
                continue;
            // The transaction was already closed when the exception left the try block, so no row
            // stays held while a message waits for the user. Only EsperaEsgotada is answered here.
            // The code is padded to four digits for the text: 37 reads "0037", 12345 stays whole.
            try {
                RecusarGravacao(e, QStringLiteral("Exclusão definitiva do imóvel"),
                                QStringLiteral("Imóvel \"%1\"").arg(QString::number(imovel).rightJustified(4, u'0')),
                                QStringLiteral("este imóvel"));
            } catch (const EsperaEsgotada &espera) {
                Dialogos::MessageDlg(espera.mensagem(), Dialogos::Tipo::Erro, Dialogos::BotaoOk);
                return false;
            }
        }
    }
    // Exactly one of the two outcomes is set at this point, so an unset flag means recusa holds a
    // table name.
    if (foraDoArquivo)
        Dialogos::MessageDlg(QStringLiteral("Este imóvel não está mais no arquivo morto: outro usuário o restaurou ou excluiu."),
                             Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
    else
        Dialogos::ShowMessage(QStringLiteral("Operação não permitida, registro vinculado em outra tabela.\r\r") + QStringLiteral("Tabela \"")
                              + recusa + u'"');
    return false;
}

// The order of the stages matters: the site mark first, then the database, and the photo files
// last, because deleted files could not be brought back by a rollback. Returns true once the
// database rows are gone, even if the photos could not be deleted.
bool TFrm_Arq_Imoveis::ExcluirDefinitivamente()
{
    const QVariant chave = chaveAtual();
    if (chave.isNull())
        return false;
    const int imovel = chave.toInt();
    pnBuscandoRegistrosInterior->setText(QStringLiteral("EXCLUINDO REGISTRO..."));
    CentralizarPainelBusca();
    pnBuscandoRegistros->show();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const auto fim = qScopeGuard([this] { pnBuscandoRegistros->hide(); });
    // A property on the website (or flagged for it) waits until the site
    // integration has taken it off.
    if (!ExecutaSQL(QStringLiteral("UPDATE IMOVEIS SET IM_SITENORMAL = 'N', IM_SITESITUACAO = 'E' WHERE IM_CODIGO = :IM_CODIGO AND IM_SITENORMAL = 'S'"),
                    {{CodigoImovel, imovel}}))
        return false;
    // Reading the situation back catches both a property marked by the update just above and one
    // marked on an earlier day. An offered property thus goes from 'S' to 'N' with 'E' and stops
    // here, and further attempts stop too while the 'E' remains. If the row no longer exists the
    // test is passed over, and excluirNoBanco then reports it as gone from the archive.
    SqlQuery situacao(m_dm.SQLConnect());
    situacao.setSql(QStringLiteral("select IM_SITESITUACAO from IMOVEIS where IM_CODIGO = :IM_CODIGO"));
    situacao.setParam(CodigoImovel, imovel);
    situacao.open();
    if (!situacao.eof() && situacao.asString(QStringLiteral("IM_SITESITUACAO")).trimmed() == QLatin1String("E")) {
        Dialogos::MessageBox(QStringLiteral("Desculpe, neste momento não será possível excluir definitivamente este registro!\r\r"
                                            "Por favor, gere a integração como o site para que seja retirado da publicação para "
                                            "posteriormente efetuar a exclusão."),
                             QStringLiteral("Atenção (Exclusão Definitiva)"), Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
        return false;
    }
    if (!excluirNoBanco(imovel))
        return false;
    // With a server set, the path takes the form server:path; without one it is the plain path,
    // with no leading colon.
    const QString fotos = m_dm.Servidor.isEmpty() ? m_dm.CaminhoFotos : m_dm.Servidor + u':' + m_dm.CaminhoFotos;
    // A failure here is reported but does not turn the result into false, since the property
    // itself has already been deleted and committed.
    if (!fotos_Apagar(fotos, imovel))
        Dialogos::MessageDlg(QStringLiteral("O imóvel foi excluído, mas não foi possível excluir as suas fotos: ") + armazem::UltimoErro(),
                             Dialogos::Tipo::Erro, Dialogos::BotaoOk);
    // The deleted record must not stay in view, so the window goes back to the search tab.
    PageControl1->setCurrentWidget(TSConsulta);
    return true;
}

// Marks the current property to be taken off the site without deleting it. A row still being
// inserted is refused, as it has no stored record for the update to reach.
void TFrm_Arq_Imoveis::BrnRetirarSiteClick()
{
    ds::ClientDataSet &d = controle().dados();
    if (!d.isActive() || d.isEmpty())
        return;
    if (d.state() == ds::DataSetState::Insert) {
        Dialogos::MessageDlg(QStringLiteral("Desculpe, imóvel novo não pode ser marcado para retirar do site!"), Dialogos::Tipo::Erro,
                             Dialogos::BotaoOk);
        return;
    }
    // The update goes straight to the database, so the dataset keeps showing the old situation
    // until it is refreshed. The guard does this on leaving the method, after the message, and
    // also when the update fails.
    const auto atualizar = qScopeGuard([&d] { d.refresh(); });
    // The pair 'E' and 'N' is the same one the final delete writes, so ExcluirDefinitivamente will
    // hold this property back until its situation changes.
    if (ExecutaSQL(QStringLiteral("UPDATE IMOVEIS SET IM_SITESITUACAO = :im_sitesituacao, IM_SITENORMAL = :im_sitenormal "
                                  "WHERE IM_CODIGO = :im_codigo"),
                   {{QStringLiteral("im_sitesituacao"), QStringLiteral("E")},
                    {QStringLiteral("im_sitenormal"), QStringLiteral("N")},
                    {QStringLiteral("im_codigo"), chaveAtual()}}))
        Dialogos::MessageDlg(QStringLiteral("Imóvel marcado para exclusão do site e portais caso esteja em oferta!!"),
                             Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
}

// Passes the current property to the photos page. Without a current row it gets code 0 and an
// empty address, so the page does not keep the previous property. Names and property are set
// before TSFotosShow, which brings the page up with them.
void TFrm_Arq_Imoveis::mostrarFotos()
{
    const ds::ClientDataSet &d = m_dm.cds_arqimoveis;
    const bool comImovel = d.isActive() && !d.isEmpty();
    AbaFotos->DefinirNomes(QStringLiteral("Imóvel"), QStringLiteral("Imóveis"));
    AbaFotos->DefinirImovel(comImovel ? d.field(QStringLiteral("IM_CODIGO")).asInteger() : 0,
                            comImovel ? d.field(QStringLiteral("IM_ENDERECO")).asString() : QString());
    AbaFotos->TSFotosShow();
}
