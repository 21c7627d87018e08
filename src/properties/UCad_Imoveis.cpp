/*
 * Runs the property registry window: a searchable list, a record tab whose characteristic pages
 * depend on the property's type, and tabs of related records, over the data module's shared
 * cds_imoveis. The constructor builds the controls and connects the data source; FormCreate then
 * narrows the statement by the user's rights and fills the combos. From there the data source's
 * signals repaint the form from the current row, and a related tab is loaded when it is shown. A
 * save posts the property and its pending type details in one transaction. The chains outlive the
 * window, so closeEvent gives them their own statements back.
 */
#include "properties/UCad_Imoveis.h"

#include "common/forms/ControlesEdicao.h"
#include "common/forms/PassosCadastro.h"
#include "documents/AberturaGerador.h"
#include "documents/RegistroGeradores.h"
#include "properties/MapaImovel.h"
#include "properties/NovoRegistroImovel.h"
#include "properties/UAlteraProprietarioImovel.h"
#include "properties/UImoveisAltProprietario.h"
#include "properties/UIncluiParticipante.h"
#include "properties/inspections/AbaVistoria.h"
#include "properties/inspections/UCad_ImovelOrdemServico.h"
#include "properties/photos/AbaFotosImovel.h"
#include "properties/publication/PublicacaoSite.h"
#include "properties/photos/LocaisFotos.h"
#include "properties/photos/UFrmFotos.h"
#include "properties/photos/VideosImovel.h"
#include "common/forms/AbaAnexos.h"

#include "common/data/MarcacaoSelecao.h"
#include "common/data/PreenchimentoCEP.h"
#include "common/data/UDM.h"
#include "common/data/UDMSearch.h"
#include "common/data/UDM_2.h"
#include "common/forms/AbrirRegistro.h"
#include "common/forms/AmbienteCadastros.h"
#include "common/forms/ExibirModal.h"
#include "user_reports/AberturaRelatorios.h"
#include "common/forms/FuncoesDataSet.h"
#include "common/forms/UFiltroEspecial.h"
#include "common/forms/UAguarde.h"
#include "common/forms/UCon_Pai.h"
#include "common/forms/RegistroJanelas.h"
#include "common/library/ConexaoPerdida.h"
#include "common/library/DireitosUsuario.h"
#include "common/library/ExecucaoAcoes.h"
#include "common/library/ExportacaoExcel.h"
#include "common/library/FuncoesSql.h"
#include "common/library/FuncoesTexto.h"
#include "common/library/Instalacao.h"
#include "common/library/Utilitarios.h"
#include "platform/core/EAbort.h"
#include "platform/core/Relogio.h"
#include "platform/data/Conexao.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/FormatoDelphi.h"
#include "platform/data/DataSource.h"
#include "platform/ui/AreaTrabalho.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/TratamentoErro.h"

#include <QScopedValueRollback>
#include <algorithm>
#include <QApplication>
#include <QButtonGroup>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

using ds::DataSetState;

namespace {

// Flags in rights, settings and records are the one-letter texts "S" and "N". An empty or null
// flag equals neither, so a test for "S" reads it as off, while a test for "not N" reads it as
// allowed.
const QString S = QStringLiteral("S");
const QString N = QStringLiteral("N");
// Shown on a related page that has no list. montarRelacionadas names the label LblIndisponivel,
// and montarFotosAnexosVideos finds it by that name to remove it when a panel takes over the page.
const QString Indisponivel = QStringLiteral("Esta função ainda não está disponível nesta versão do sistema.");
const QString AbraRegistro = QStringLiteral("Abra um registro antes de alterar os dados!");

// Reads one column of the logged user's rights. The trim matters because callers compare the
// result with one-letter codes such as "C", "L" or "N", and a blank around the letter would make
// those tests fail.
QString logado(const char *coluna)
{
    return DireitosUsuario::Flag(QLatin1String(coluna)).trimmed();
}

// True for a changed record and for a new one alike; code that must tell them apart tests state()
// itself. Many guards pair it with isEmpty(), so that a first record being inserted into an empty
// set still counts as a record.
bool editando(const ds::DataSet &d)
{
    return d.state() == DataSetState::Edit || d.state() == DataSetState::Insert;
}

// The list grid by position: field and title (empty: the field's label).
struct ColunaLista
{
    // Column of the list's data set; ColunasBox can put another one in its place for the "BOX"
    // layout.
    const char *campo;
    // An empty text leaves the title to the field's label, while nullptr makes aplicarColunas use
    // the configured name of the line of business.
    const char *titulo;
    bool visivel = true;
    // Least width in pixels. With 0, aplicarColunas still gives each column after the first at
    // least 40.
    int largura = 0;
};
// The order is part of the contract: OcultasOutrosRamos, ColunasBox and the literal indexes in
// aplicarColunas address these rows by position. Row 0 is the mark column, 2 the code, 5 the
// address, 20 the description, and 40 and 41 the garage and district codes. A row put in the
// middle shifts all that follow, so those tables must be changed with it.
const ColunaLista ColunasLista[] = {
    {"MARCADO", "a"},
    {"STATUS", "Situação"},
    {"IM_CODIGO", ""},
    {"AC_SIGLA", "AG"},
    {"CD_NOME", "Cond."},
    {"IM_ENDERECO", ""},
    {"IM_ENDERECOCOMPL", "Compl"},
    {"BA_NOME", "Bairro"},
    {"CI_NOME", "Cidade"},
    {"IM_PROPIETARIO", "", false},
    {"IM_TIPO", ""},
    {"IM_QUANTQUARTOS", "Dorm"},
    {"CL_NOME", "Proprietário"},
    {"IM_OFERTA_VENDA", "Venda"},
    {"IM_OFERTA_LOCACAO", "Locação"},
    {"IM_VALORESPLOCACAO", "Vlr Locação"},
    {"IM_VALORESPVENDA", "Valor Venda"},
    {"IM_PLACAVENDE_NUMERO", "Placa V"},
    {"IM_PLACAALUGA_NUMERO", "Placa A"},
    {"IM_REFERENCIA", ""},
    {"IM_DESCRICAO", ""},
    {"IM_ATIVO", "", false},
    {"IM_DATACADASTRO", ""},
    {"IM_INSCRIMOB1", ""},
    {"IM_INSCRIMOB2", ""},
    {"IM_INSCRIMOB3", ""},
    {"IM_TAXACONTR", "", false},
    {"IM_OBSERVACAO", ""},
    {"IM_EMPREENDIMENTO", ""},
    {"IM_EXCLUSIVIDADE", ""},
    {"IM_DATAEXCLUSIVIDADE", ""},
    {"IM_QUANTCHAVES", ""},
    {"IM_CHAVESCOM", ""},
    {"IM_CHAVESCOMNOME", ""},
    {"IM_COMISSAOVENDA", ""},
    {"IM_COMISSAOLOCACAO", ""},
    {"IM_AGENCIADOR", ""},
    {"IM_VALORAPROXCONDOMINIO", ""},
    {"IM_VALORAPROXIPTU", ""},
    {"IM_VALOROUTROS", "Outros"},
    {"IM_GARAGEM", ""},
    {"IM_BAIRRO", ""},
};

// What another line of business changes in the list, by position.
struct MudancaColuna
{
    // Index into ColunasLista, counted from 0 with the hidden rows included, so it is not the
    // column's place on the screen.
    int posicao;
    const char *titulo;  // nullptr: unchanged
    // 0 keeps the base row's width, just as a null field name keeps its field.
    int largura = 0;
    const char *campo = nullptr;
};
// Columns hidden for every other line of business (the "BOX" layout shows
// position 20 again, with its own field).
const int OcultasOutrosRamos[] = {7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 18, 20, 21, 22, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39};
// Laid over the rows after the hiding. Position 23, for example, gets the title "Largura" and a
// least width of 100 but goes on reading IM_INSCRIMOB1, as its field is left null; position 20
// changes its field too, to IM_REFERENCIA_2.
const MudancaColuna ColunasBox[] = {
    {5, "Corredor", 60},   {6, "Andar"},          {19, "Área m²", 60},   {20, "Área m3", 60, "IM_REFERENCIA_2"},
    {23, "Largura", 100},  {24, "Profundidade", 75}, {25, "Altura", 60}, {17, nullptr, 100},
    {21, nullptr, 100},    {22, nullptr, 100},
};

// One advertising portal: the property's flag column, the agency setting that turns the portal on,
// and the object name and caption of its check box. The flag column is also the key of the box in
// CaixasPortais.
struct Portal
{
    const char *campo;
    const char *configuracao;
    const char *caixa;
    const char *titulo;
};
const Portal Portais[] = {
    {"IM_PORTALCRECISP", "CF_PORTALCRECISP", "CBCreciSP", "CRECI/SP"},
    {"IM_PORTALIMOVELWEB", "CF_PORTALIMOVELWEB", "CBImovelWeb", "ImovelWeb"},
    {"IM_PORTALWEBCASAS", "CF_PORTALWEBCASAS", "CBWebCasas", "WebCasas"},
    {"IM_PORTALOLX", "CF_PORTALOLX", "CBOLX", "OLX"},
    {"IM_PORTALVIVAREAL", "CF_PORTALVIVAREAL", "CBVivaReal", "Viva Real"},
    {"IM_PORTALSUPERACHEI", "CF_PORTALSUPERACHEI", "CBSuperAchei", "Super Achei"},
    {"IM_PORTALTOPCASAS", "CF_PORTALTOPCASAS", "CBTopCasas", "Top Casas"},
    {"IM_PORTALTIQUEIMOVEIS", "CF_PORTALTIQUEIMOVEIS", "CBTiqueImoveis", "Tique Imóveis"},
    {"IM_PORTALIMOVEISDORIOGRANDE", "CF_PORTALIMOVEISDORIOGRANDE", "CBImoveisdoRioGrande", "Imóveis do Rio Grande"},
    {"IM_PORTALZAPIMOVEIS", "CF_PORTALZAPIMOVEIS", "CbZapImoveis", "Zap Imóveis"},
};

// Sees every key pressed in the application before its widget does, and
// hands it to `aoTeclar` (the form keeps what concerns it).
class FiltroTeclas : public QObject
{
public:
    // The filter is a QObject child of `dono`, so the callback, which captures the form, is
    // destroyed with it. Qt takes a destroyed filter off the application by itself, so nothing has
    // to be uninstalled.
    FiltroTeclas(QObject *dono, std::function<void(QObject *, QKeyEvent *)> aoTeclar)
        : QObject(dono)
        , m_aoTeclar(std::move(aoTeclar))
    {
    }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        // A filter on the application also sees the key on its way through the native window
        // object, which is no widget. Without the type test one press would be handed over once
        // more than it should.
        if (evento->type() == QEvent::KeyPress && objeto->isWidgetType())
            m_aoTeclar(objeto, static_cast<QKeyEvent *>(evento));
        // The base version returns false, so the event goes on to its widget: this filter listens
        // and does not consume.
        return QObject::eventFilter(objeto, evento);
    }

private:
    std::function<void(QObject *, QKeyEvent *)> m_aoTeclar;
};

// A handler's failure goes to the application's error handler.
void protegido(const std::function<void()> &passo)
{
    // Qt does not support an exception that leaves a slot into its event loop, so the handlers
    // connected in this form run inside this wrapper or have a try block of their own. catch (...)
    // also takes types that do not derive from std::exception, and the exception_ptr carries them
    // on unchanged.
    try {
        passo();
    } catch (...) {
        TratarErro(std::current_exception());
    }
}

// What a rentals, sales, reservations or visits page says of the property
// above its list: the current record found by `sql`, else `semRegistro`,
// and the button that would start a new one.
struct PainelSituacao
{
    // Object name of the page and its key in PaginasRelacionadas. Without its first two letters it
    // also names the panel: "TSVendas" gives "PnlVendas".
    const char *pagina;
    const char *busca;  // busy panel text, or none
    // Takes the property's code as :PIMOVEL. Just the first column of the first row is used, as
    // the code shown in the panel; no row means the panel gives way to `semRegistro`.
    const char *sql;
    const char *titulo;
    const char *rotuloCodigo;
    const char *semRegistro;
    const char *nomeAcao;
    const char *acao;
    // Column of the user's rights. The value "N" hides the consult button and the action button
    // alike, whatever the property's status.
    const char *direito;
    const char *oferta;  // the offer the button needs besides "DISPONÍVEL", or none
    bool disponivel;     // the button needs the status "DISPONÍVEL"
    // The registry the page's buttons open: its action, its window, the
    // consult button (the key is the panel's code, or the property's when
    // `chaveImovel`), the question before a new record and the new record's
    // link to the property; the "another one" button, when the page has one.
    const char *acaoRegistro;
    // Class name by which janelaAberta finds the window once the action has run; it must be a
    // TFrm_Cad_Pai for the search line and the new record to be reachable.
    const char *classe;
    const char *consulta;
    const char *tituloConsulta;
    bool chaveImovel;
    const char *pergunta;
    const char *campoImovel;
    // Object name of the second button. Its click is passed on to the action button, so both share
    // one handler and one question; null means the page has none.
    const char *outro;
    const char *tituloOutro;
};
// Read twice: montarRelacionadas builds the panel and buttons from a row, and mostrarSituacao
// fills them for the property shown. Rentals and sales need the status "DISPONÍVEL" and their own
// offer flag, reservations need the status alone, and visits need neither.
const PainelSituacao PaineisSituacao[] = {
    {"TSLocacoes", "LISTANDO LOCAÇÕES...",
     "select LO_CODIGO from LOCACOES where LO_IMOVEL = :PIMOVEL and COALESCE(LO_EXCLUIDA, 'N') <> 'S' and LO_DATAFIMLOCACAO IS NULL",
     "IMÓVEL LOCADO", "Locação Código:", "NÃO ESTÁ LOCADO", "BtnCadLocacao", "Locar", "US_CADLOCACOES", "IM_OFERTA_LOCACAO", true,
     "Cad_Locacoes", "TFrm_Cad_Locacoes", "BtnLocacao", "Consultar locação", false, "Deseja realmente locar este ", "LO_IMOVEL", nullptr,
     nullptr},
    {"TSVendas", "LISTANDO VENDAS...", "select VE_CODIGO from VENDAS where VE_IMOVEL = :PIMOVEL", "IMÓVEL VENDIDO", "Venda Código:",
     "NÃO ESTÁ VENDIDO", "BtnCadVendas", "Vender", "US_CADVENDAS", "IM_OFERTA_VENDA", true, "Cad_Vendas", "TFrm_Cad_Vendas", "BtnVenda",
     "Consultar venda", false, "Deseja realmente vender este ", "VE_IMOVEL", nullptr, nullptr},
    {"TSReservas", nullptr, "SELECT RE_CODIGO FROM RESERVAS WHERE RE_IMOVEL = :PIMOVEL AND RE_STATUS = 'A'", "IMÓVEL RESERVADO",
     "Reserva Número:", "SEM RESERVA ATIVA", "BtnCadReserva", "Reservar", "US_CADRESERVAS", nullptr, true, "Cad_Reservas",
     "TFrm_Cad_Reservas", "BtnReserva", "Consultar reserva", true, "Deseja realmente efetuar reserva deste ", "RE_IMOVEL", "SpeedButton2",
     "Efetuar outra reserva"},
    {"TSVisitas", nullptr, "SELECT VS_CODIGO FROM VISITAS WHERE VS_IMOVEL = :PIMOVEL AND VS_STATUS = 'A'", "IMÓVEL EM VISITA",
     "Visita Número:", "NÃO ESTÁ EM VISITA", "BtnCadVisita", "Visitar", "US_CADVISITAS", nullptr, false, "Cad_Visitas", "TFrm_Cad_Visitas",
     "BtnVisita", "Consultar visita", true, "Deseja realmente registrar visita a este ", "VS_IMOVEL", "SpeedButton3",
     "Efetuar outra visita"},
};

// The buttons that open another part's window, by the window's class (the
// window of the action they run, for those run by an action): each waits
// disabled until its window is registered.
const std::pair<const char *, const char *> BotoesJanelas[] = {
    {"BtnFiltrarEspecial", "TFrm_FiltroImoveisEspecial"},
    {"BtnRelatorio", "TFrm_GeradorRelatorios"},
    {"BtnDocumentos", "TFrm_Documentos"},
    {"BtnGrupos", "TFrm_Grupos_Imoveis"},
    {"BtnReajustes", "TFrm_ReajusteHistorico"},
    {"BtnRecebimentos", "TFrm_EstornaQuitacaoLocatario"},
    {"BtnPagamentos", "TFrm_EstornaQuitacaoProprietario"},
    {"SpeedButton10", "TFrm_IntegracaoSiteTodos"},
    {"BtnRelacao", "TFrm_FiltroImoveis"},
    {"BtnProposta", "TFrm_Proposta"},
    {"BtnPagamentos1", "TFrm_EstornaQuitacaoImovel"},
    {"BtnTaxa", "TFrm_MostraTaxas"},
    {"BtnHistorico", "TFrmImoveisAltValor"},
    {"SpeedButton1", "TFrmImoveisAltValor"},
    {"BtnAbrir", "TFrm_Cad_ContasReceber"},
    {"BtnLocacao", "TFrm_Cad_Locacoes"},
    {"BtnCadLocacao", "TFrm_Cad_Locacoes"},
    {"BtnVenda", "TFrm_Cad_Vendas"},
    {"BtnCadVendas", "TFrm_Cad_Vendas"},
    {"BtnReserva", "TFrm_Cad_Reservas"},
    {"BtnCadReserva", "TFrm_Cad_Reservas"},
    {"SpeedButton2", "TFrm_Cad_Reservas"},
    {"BtnVisita", "TFrm_Cad_Visitas"},
    {"BtnCadVisita", "TFrm_Cad_Visitas"},
    {"SpeedButton3", "TFrm_Cad_Visitas"},
};

// A side list on the property: read again when it already holds it, else
// opened on it.
void apontarLista(Cadeia &lista, const QString &parametro, const QVariant &codigo)
{
    // A refresh is enough only when the list is open on the same key with no unsent change. Any
    // other case (closed, another property, something pending) takes the full path below.
    if (lista.isActive() && lista.param(parametro) == codigo && lista.changeCount() == 0) {
        lista.refresh();
        return;
    }
    // Closed before the parameter is set, because an open list goes on showing the rows of the old
    // value until it is opened again.
    lista.close();
    lista.setParam(parametro, codigo);
    lista.open();
}

// A related-records page: its list, loaded on the current property when shown.
struct PaginaRelacionada
{
    // Object name of the page; with "Grade" in front it names the page's grid, which later code
    // looks up that way.
    const char *nome;
    const char *titulo;
    // Left null by the pages that get a panel of their own. A function may also return null when
    // its data module does not exist, and the page then keeps the notice.
    std::function<Cadeia *(TDM &)> lista;
    // Parameter of the list's statement that takes the property's code, spelled as that statement
    // has it.
    const char *parametro;
};

} // namespace

// One look-up button: its list, caption, name edit and what it copies.
struct TFrm_Cad_Imoveis::Consulta
{
    // A function and not a pointer, so the chain is looked up at the click. abrirConsulta calls it
    // only after testing DMSearch, which is why the lambdas themselves do not test it.
    std::function<Cadeia *()> lista;
    QString titulo;
    // Its text, when there is one, becomes the first search in the look-up window.
    QLineEdit *nome;
    // When this is set and the chosen row has a null there, nothing is copied. Empty means no such
    // test, as in the district look-up.
    QString codigoEscolhido;  // the chosen row's code column
    QList<std::pair<QString, QString>> copias;  // property field ← chosen field
    // Extra step after the copies, with the property already in edit; may be empty.
    std::function<void(ds::DataSet &imovel, ds::DataSet &escolhido)> depois;
};

// The build order matters. The bar, the record tab and the related pages must exist before the
// data source is connected, since DtSrcDataChange and DtSrcStateChange use their controls without
// a null test. montarRecibosEParcelas comes last of the builders because it looks up pages and
// grids that montarRelacionadas created.
TFrm_Cad_Imoveis::TFrm_Cad_Imoveis(QWidget *owner, TDM &dm)
    : TFrm_Cad_Pai(owner,
                   CreateDataSetListaAgencia(dm.cds_imoveis.dst(), dm.cds_imoveis, S, {}, logado("US_GERENTE_AGENCIA")),
                   dm.cds_imoveis, QStringLiteral("Frm_Cad_Imoveis"))
    , m_dm(dm)
{
    setWindowTitle(QStringLiteral("IMÓVEIS - Cadastro"));
    LblTitulo->setText(QStringLiteral("Cadastro de Imóveis"));
    // Kept before mostrarPaginaRelacionada adds the property condition to this statement;
    // closeEvent compares with this text and puts it back.
    if (DMSearch)
        m_sqlPropostas = DMSearch->cds_ImovelPropostas->dst().sql();
    controle().AtualizarAoEntrarConsulta = false;
    montarBarra();
    montarCadastro();
    montarRelacionadas();
    montarRecibosEParcelas();
    // The signals differ in how much they bring up to date. A changed field repaints the form; a
    // move to another row also takes the type pages along; a re-read set does both and works out
    // the buttons again; a change of state touches the buttons and tabs alone.
    connect(DtSrc, &ds::DataSource::dataChanged, this, [this] { DtSrcDataChange(); });
    connect(DtSrc, &ds::DataSource::scrolled, this, [this] {
        DtSrcDataChange();
        SeguirRegistroMostrado();
    });
    connect(DtSrc, &ds::DataSource::dataSetChanged, this, [this] {
        DtSrcDataChange();
        DtSrcStateChange();
        SeguirRegistroMostrado();
    });
    connect(DtSrc, &ds::DataSource::stateChanged, this, [this] { DtSrcStateChange(); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        QWidget *atual = PageControl1->currentWidget();
        // currentChanged reports the new page alone, so the one being left is remembered from the
        // last change and swapped in a single step.
        QWidget *anterior = std::exchange(m_paginaAnterior, atual);
        // Leaving the photos has two steps in a fixed order: the tab does its own leaving work
        // first, then a publication that was waiting for photos is released. The release may save
        // the property, and a failure there must not keep the new page from being loaded.
        if (anterior != atual && anterior == PaginasRelacionadas.value(QStringLiteral("TSFotos"))) {
            emit AbaFotos->TSFotosExit();
            protegido([this] { LiberarPublicacaoAposFotos(); });
        }
        if (anterior != atual && anterior == PaginasRelacionadas.value(QStringLiteral("TSAnexos")))
            AbaAnexosImovel->TbAnexosHide();
        // PrepararDadosTipo returns at once unless this reads "EDITANDO", so detail rows are not
        // opened for typing while another tab is in front.
        ModoTela = atual == TSCadastro ? QStringLiteral("EDITANDO") : QStringLiteral("CONSULTANDO");
        try {
            if (atual == TSCadastro)
                TSCadastroShow();
            else
                mostrarPaginaRelacionada(atual);
        } catch (...) {
            TratarErro(std::current_exception());
        }
    });
    connect(DBGridLista, &ds::DbGrid::cellClicked, this, [this](ds::Field *campo) {
        protegido([&] { DBGridListaCellClick(campo); });
    });
    resize(1000, 680);
}

TFrm_Cad_Imoveis::~TFrm_Cad_Imoveis() = default;

// A closed settings set or an unknown column gives an empty text. Callers test for "S", so an
// option that cannot be read counts as off.
QString TFrm_Cad_Imoveis::configuracao(const char *coluna) const
{
    const ds::Field *f = m_dm.cds_configuracoes.isActive() ? m_dm.cds_configuracoes.findField(QString::fromLatin1(coluna)) : nullptr;
    return f ? f->asString().trimmed() : QString();
}

QString TFrm_Cad_Imoveis::direito(const char *coluna) const
{
    return logado(coluna);
}

bool TFrm_Cad_Imoveis::outrosRamos() const
{
    return configuracao("CF_OUTROSRAMOS") == S;
}

// The configured name needs both the switch and a text. With the switch at "S" and the name "Box"
// the result is "Box"; with the switch at "S" and no name it is "Imóvel" again. NomeImoveis does
// the same for the plural.
QString TFrm_Cad_Imoveis::NomeImovel() const
{
    const QString nome = configuracao("CF_OUTROSRAMOS_NOME");
    return outrosRamos() && !nome.isEmpty() ? nome : QStringLiteral("Imóvel");
}

// A detail chain is named by a pointer to a member of the data module. Loops over CadeiasDetalhe()
// can therefore compare chains by that pointer, as they do for the apartments, and come here for
// the object itself.
Cadeia &TFrm_Cad_Imoveis::detalhe(CadeiaDetalhe c) const
{
    return m_dm.*c;
}

void TFrm_Cad_Imoveis::ligar(QLineEdit *e, const char *campo)
{
    ds::FieldBinding::ligar(e, DtSrc, QString::fromLatin1(campo));
}

void TFrm_Cad_Imoveis::ligar(QCheckBox *c, const char *campo)
{
    ds::FieldBinding::ligar(c, DtSrc, QString::fromLatin1(campo));
}

// The object name is set along with the binding, because other code reaches these controls by
// name. The box then follows the column of the form's data source.
QCheckBox *TFrm_Cad_Imoveis::caixa(QWidget *pai, const char *nome, const QString &titulo, const char *campo)
{
    auto *c = new QCheckBox(titulo, pai);
    c->setObjectName(QString::fromLatin1(nome));
    ligar(c, campo);
    return c;
}

// Without a column the edit is left unbound; the name is set in both cases, so findChild still
// reaches it.
QLineEdit *TFrm_Cad_Imoveis::campo(QWidget *pai, const char *nome, const char *campo)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    if (campo)
        ligar(e, campo);
    return e;
}

// ---------------------------------------------------------------- layout

void TFrm_Cad_Imoveis::montarBarra()
{
    // The base form's delete button stays in the layout but hidden, and its position tells where
    // the archiving button goes. clicarExcluir presses the new one.
    BtnExcluir->hide();
    auto *barra = BtnIncluir->parentWidget()->layout();
    BtnExcluirImoveis = BotaoImovel(BtnIncluir->parentWidget(), "BtnExcluirImoveis", QStringLiteral("&Excluir"),
                              QStringLiteral("F9 - Enviar para o arquivo morto"));
    static_cast<QHBoxLayout *>(barra)->insertWidget(barra->indexOf(BtnExcluir), BtnExcluirImoveis);
    // The buttons are worked out again after the protected step, because archiving may leave
    // another row, or none, under the form.
    connect(BtnExcluirImoveis, &QPushButton::clicked, this, [this] {
        protegido([&] { SpeedButton2Click(); });
        AtualizarBotoes();
    });

    BtnMarcados = BotaoImovel(EdtPesquisa->parentWidget(), "BtnMarcados", QStringLiteral("Seleção"),
                        QStringLiteral("Abre a tela de seleção de registros"));
    BtnFiltrarEspecial = BotaoImovel(EdtPesquisa->parentWidget(), "BtnFiltrarEspecial", QStringLiteral("Fi&ltrar"));
    MarcarFiltroEspecial(BtnFiltrarEspecial);
    BtnGrupos = BotaoImovel(EdtPesquisa->parentWidget(), "BtnGrupos", QStringLiteral("&Grupos"));
    btnFuncoes = BotaoImovel(EdtPesquisa->parentWidget(), "btnFuncoes", QStringLiteral("Funções"));
    BtnMapas = BotaoImovel(EdtPesquisa->parentWidget(), "BtnMapas", QStringLiteral("&Mapa do Imóvel"), QStringLiteral("Exibe mapa do imóvel"));
    BtnReajustes = BotaoImovel(EdtPesquisa->parentWidget(), "BtnReajustes", QStringLiteral("&Reajustes"),
                         QStringLiteral("Histórico de reajustes da locação do imóvel"));
    BtnRecebimentos = BotaoImovel(EdtPesquisa->parentWidget(), "BtnRecebimentos", QStringLiteral("Rece&bimentos"),
                            QStringLiteral("Histórico de quitações do locatário"));
    BtnPagamentos = BotaoImovel(EdtPesquisa->parentWidget(), "BtnPagamentos", QStringLiteral("&Pagamentos"),
                          QStringLiteral("Histórico de quitações do proprietário"));
    SpeedButton10 = BotaoImovel(EdtPesquisa->parentWidget(), "SpeedButton10", QStringLiteral("Integração"),
                          QStringLiteral("Integração Rápida dos Imóveis Selecionados"));
    BtnRelacao = BotaoImovel(EdtPesquisa->parentWidget(), "BtnRelacao", QStringLiteral("&Relação"), QStringLiteral("Relação de Interesses"));
    connect(BtnMarcados, &QPushButton::clicked, this, [this] { protegido([this] { BtnMarcadosClick(); }); });
    connect(BtnFiltrarEspecial, &QPushButton::clicked, this, [this] { protegido([this] { BtnFiltrarEspecialClick(); }); });
    connect(BtnGrupos, &QPushButton::clicked, this, [this] { protegido([this] { BtnGruposClick(); }); });
    connect(BtnMapas, &QPushButton::clicked, this, [this] { protegido([this] { BtnMapasClick(); }); });
    connect(SpeedButton10, &QPushButton::clicked, this, [this] { protegido([this] { SpeedButton10Click(); }); });
    connect(BtnRelacao, &QPushButton::clicked, this, [this] { protegido([this] { BtnRelacaoClick(); }); });
    // Each row holds the button, the main window's action, the class of the window that action
    // opens and the grid that gets the focus there. The three histories differ in nothing else, so
    // they share abrirHistoricoLocacao.
    const std::tuple<QPushButton *, const char *, const char *, const char *> historicos[] = {
        {BtnReajustes, "Op_ReajusteHistorico", "TFrm_ReajusteHistorico", "GridReajustes"},
        {BtnRecebimentos, "EstornaQuitacaoLocatario", "TFrm_EstornaQuitacaoLocatario", "GridRecibos"},
        {BtnPagamentos, "EstornaQuitacaoProprietario", "TFrm_EstornaQuitacaoProprietario", "GridRecibos"},
    };
    // The captures copy the bindings by name, as a structured binding cannot be captured directly
    // before C++20. The copied pointers refer to string literals, so they stay valid after this
    // local table is gone.
    for (const auto &[b, acao, classe, grade] : historicos)
        connect(b, &QPushButton::clicked, this, [this, acao = acao, classe = classe, grade = grade] {
            protegido([&] { abrirHistoricoLocacao(QString::fromLatin1(acao), QString::fromLatin1(classe), grade); });
        });
    PopupMenu1 = new QMenu(this);
    Exportaremailsparamaladireta1 = PopupMenu1->addAction(QStringLiteral("Exportar Dados para Excel..."));
    Exportaremailsparamaladireta1->setObjectName(QStringLiteral("Exportaremailsparamaladireta1"));
    connect(btnFuncoes, &QPushButton::clicked, this, [this] { PopupMenu1->popup(btnFuncoes->mapToGlobal(QPoint(0, btnFuncoes->height()))); });
    connect(Exportaremailsparamaladireta1, &QAction::triggered, this, [this] {
        protegido([&] { Exportaremailsparamaladireta1Click(); });
    });
    BtnDocumentos = BotaoImovel(EdtPesquisa->parentWidget(), "BtnDocumentos", QStringLiteral("&Documentos"));
    // The property's own buttons take a row of their own above the search
    // line, which keeps its room (the window fits a 1366-pixel screen).
    auto *pnBotoesImovel = new QWidget(this);
    pnBotoesImovel->setObjectName(QStringLiteral("pnBotoesImovel"));
    auto *botoes = new QHBoxLayout(pnBotoesImovel);
    botoes->setContentsMargins(0, 0, 0, 0);
    botoes->addStretch();
    for (QPushButton *b : {BtnMarcados, BtnFiltrarEspecial, BtnGrupos, BtnMapas, BtnDocumentos, BtnRelacao, BtnReajustes, BtnRecebimentos,
                           BtnPagamentos, SpeedButton10, btnFuncoes})
        botoes->addWidget(b);
    // insertWidget belongs to box layouts, so this relies on the base form being laid out with
    // one. The index of the search line's parent puts the new row just above it.
    auto *geral = static_cast<QBoxLayout *>(layout());
    geral->insertWidget(geral->indexOf(EdtPesquisa->parentWidget()), pnBotoesImovel);
    BtnRelatorio->show();
    connect(BtnRelatorio, &QPushButton::clicked, this, [this] { protegido([this] { BtnRelatorioClick(); }); });
    connect(BtnDocumentos, &QPushButton::clicked, this, [this] { protegido([this] { BtnDocumentosClick(); }); });
}

void TFrm_Cad_Imoveis::montarCadastro()
{
    // Built from top to bottom: the code and type line, the record pages, the foot panel of the
    // other line of business, then the notice and the state band. What applies to some records or
    // agencies starts hidden; DtSrcDataChange or aplicarOutrosRamos shows it.
    auto *geral = new QVBoxLayout(CorpoRolavel(TSCadastro, "ScrCadastro"));
    auto *topo = new QHBoxLayout;
    LblCodigo = new QLabel(QStringLiteral("Código"), TSCadastro);
    DBTCodigo = new QLabel(TSCadastro);
    DBTCodigo->setObjectName(QStringLiteral("DBTCodigo"));
    QFont negrito = DBTCodigo->font();
    negrito.setBold(true);
    DBTCodigo->setFont(negrito);
    ds::FieldBinding::ligar(DBTCodigo, DtSrc, QStringLiteral("IM_CODIGO"));
    cbTipo = new QComboBox(TSCadastro);
    cbTipo->setObjectName(QStringLiteral("cbTipo"));
    cbTipo->setMinimumWidth(260);
    LblSubtipo = new QLabel(QStringLiteral("SubTipo"), TSCadastro);
    cbSubTipo = new QComboBox(TSCadastro);
    cbSubTipo->setObjectName(QStringLiteral("cbSubTipo"));
    cbSubTipo->setMinimumWidth(200);
    topo->addWidget(LblCodigo);
    topo->addWidget(DBTCodigo);
    topo->addSpacing(20);
    topo->addWidget(new QLabel(QStringLiteral("Tipo"), TSCadastro));
    topo->addWidget(cbTipo);
    topo->addWidget(LblSubtipo);
    topo->addWidget(cbSubTipo);
    topo->addStretch();
    BtnAtualiza = BotaoImovel(TSCadastro, "BtnAtualiza", QStringLiteral("Atualizar Situação"), QStringLiteral("Atualiza a Situação do Imóvel"));
    topo->addWidget(BtnAtualiza);
    connect(BtnAtualiza, &QPushButton::clicked, this, [this] { protegido([this] { BtnAtualizaClick(); }); });
    geral->addLayout(topo);
    // activated is sent for a choice the user makes, not for setCurrentIndex.
    // MostrarTipoDoRegistro can therefore set the combos from the record without writing back to
    // it.
    connect(cbTipo, &QComboBox::activated, this, [this](int i) {
        protegido([&] { cbTipoChange(i); });
    });
    connect(cbSubTipo, &QComboBox::activated, this, [this](int i) {
        protegido([&] { cbSubTipoChange(i); });
    });

    auto *paginas = new QTabWidget(TSCadastro);
    paginas->setObjectName(QStringLiteral("pageControl2"));
    MontarFicha(paginas, DtSrc);
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    // Placed just before the values page. If that page were not in the control, indexOf would give
    // -1 and Qt would add the new tab at the end.
    pageControl2->insertTab(pageControl2->indexOf(TSValores), TabSheet1, QStringLiteral("Publicação/Site"));
    tbCaracteristicas = new QWidget;
    tbCaracteristicas->setObjectName(QStringLiteral("tbCaracteristicas"));
    pageControl2->addTab(tbCaracteristicas, QStringLiteral("CARACTERÍSTICAS"));
    geral->addWidget(pageControl2, 1);
    ligarFicha();
    montarPublicacao();
    montarCaracteristicas();

    PnlBox = new QWidget(TSCadastro);
    PnlBox->setObjectName(QStringLiteral("PnlBox"));
    auto *box = new QHBoxLayout(PnlBox);
    // The box measures live in columns the ordinary registry uses for registration numbers and
    // references: the width is IM_INSCRIMOB1, the area IM_REFERENCIA. The column name serves as
    // the edit's object name as well.
    const std::pair<const char *, const char *> medidasBox[] = {
        {"Largura", "IM_INSCRIMOB1"}, {"Profundidade", "IM_INSCRIMOB2"}, {"Altura", "IM_INSCRIMOB3"},
        {"Área m²", "IM_REFERENCIA"}, {"Área m3", "IM_REFERENCIA_2"}};
    for (const auto &[titulo, nome] : medidasBox) {
        box->addWidget(new QLabel(QString::fromUtf8(titulo), PnlBox));
        box->addWidget(campo(PnlBox, nome, nome));
    }
    PnlBox->hide();

    // The other line of business keeps no record pages: its few fields
    // stand at the foot of the record tab.
    PnlAtividadeDiferenciada = new QWidget(TSCadastro);
    PnlAtividadeDiferenciada->setObjectName(QStringLiteral("PnlAtividadeDiferenciada"));
    auto *diferenciada = new QFormLayout(PnlAtividadeDiferenciada);
    LblLocalizacao = new QLabel(QStringLiteral("Localização"), PnlAtividadeDiferenciada);
    diferenciada->addRow(LblLocalizacao, campo(PnlAtividadeDiferenciada, "EdtLocalizacao", "IM_ENDERECO"));
    LblAndar = new QLabel(QStringLiteral("Andar"), PnlAtividadeDiferenciada);
    diferenciada->addRow(LblAndar, campo(PnlAtividadeDiferenciada, "EdtAndar", "IM_ENDERECOCOMPL"));
    auto *aluguel = new QHBoxLayout;
    aluguel->addWidget(campo(PnlAtividadeDiferenciada, "EdtValorLocacaoDiferenciada", "IM_VALORESPLOCACAO"));
    SpeedButton1 = BotaoImovel(PnlAtividadeDiferenciada, "SpeedButton1", QStringLiteral("Ver Histórico"));
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { protegido([this] { BtnHistoricoClick(); }); });
    aluguel->addWidget(SpeedButton1);
    aluguel->addStretch();
    diferenciada->addRow(QStringLiteral("Valor Locação"), aluguel);
    LblDescricao = new QLabel(QStringLiteral("Descrição"), PnlAtividadeDiferenciada);
    auto *descricao = new QPlainTextEdit(PnlAtividadeDiferenciada);
    ds::FieldBinding::ligar(descricao, DtSrc, QStringLiteral("IM_DESCRICAO"));
    diferenciada->addRow(LblDescricao, descricao);
    auto *observacoes = new QPlainTextEdit(PnlAtividadeDiferenciada);
    ds::FieldBinding::ligar(observacoes, DtSrc, QStringLiteral("IM_OBSERVACAO"));
    diferenciada->addRow(QStringLiteral("Observações"), observacoes);
    diferenciada->addRow(PnlBox);
    PnlAtividadeDiferenciada->hide();
    geral->addWidget(PnlAtividadeDiferenciada, 1);

    PnlAvisoDesocupacao = new QLabel(QStringLiteral("Aviso Desocupação"), TSCadastro);
    PnlAvisoDesocupacao->setObjectName(QStringLiteral("PnlAvisoDesocupacao"));
    PnlAvisoDesocupacao->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    PnlAvisoDesocupacao->hide();
    geral->addWidget(PnlAvisoDesocupacao);

    PnlEstado = new QWidget(TSCadastro);
    PnlEstado->setObjectName(QStringLiteral("PnlEstado"));
    // Lets the background colour that DtSrcDataChange sets through a style sheet paint the whole
    // band.
    PnlEstado->setAttribute(Qt::WA_StyledBackground);
    auto *estado = new QHBoxLayout(PnlEstado);
    LblEstado = new QLabel(PnlEstado);
    LblEstado->setObjectName(QStringLiteral("LblEstado"));
    QFont faixa = LblEstado->font();
    faixa.setBold(true);
    faixa.setPixelSize(16);
    LblEstado->setFont(faixa);
    LblOcupante = new QLabel(PnlEstado);
    LblOcupante->setObjectName(QStringLiteral("LblOcupante"));
    DBEdtOcupante = new QLabel(PnlEstado);
    DBEdtOcupante->setObjectName(QStringLiteral("DBEdtOcupante"));
    ds::FieldBinding::ligar(DBEdtOcupante, DtSrc, QStringLiteral("IM_ESTADOOCUPANTE"));
    LblPrevisao = new QLabel(PnlEstado);
    LblPrevisao->setObjectName(QStringLiteral("LblPrevisao"));
    DBEdtPrevisao = new QLabel(PnlEstado);
    DBEdtPrevisao->setObjectName(QStringLiteral("DBEdtPrevisao"));
    ds::FieldBinding::ligar(DBEdtPrevisao, DtSrc, QStringLiteral("IM_ESTADOENTREGA"));
    estado->addWidget(LblEstado, 1);
    for (QLabel *l : {LblOcupante, DBEdtOcupante, LblPrevisao, DBEdtPrevisao})
        estado->addWidget(l);
    PnlEstado->hide();
    geral->addWidget(PnlEstado);
}

// The registry's look-ups, buttons and checks on the record pages.
void TFrm_Cad_Imoveis::ligarFicha()
{
    // The postal-code look-up is registered by its own library at start-up.
    PesquisaCEP->setEnabled(ConsultaCEP::Registrada());
    connect(PesquisaCEP, &QPushButton::clicked, this, [this] { protegido([this] { PesquisaCEPClick(); }); });
    connect(BtnHistoricoProprietario, &QPushButton::clicked, this, [this] { protegido([this] { BtnHistoricoProprietarioClick(); }); });
    connect(BtnHistorico, &QPushButton::clicked, this, [this] { protegido([this] { BtnHistoricoClick(); }); });
    connect(BtnTaxa, &QPushButton::clicked, this, [this] { protegido([this] { BtnTaxaClick(); }); });
    // clicked and not toggled: toggled would also fire when the binding loads another row, and
    // CBTaxaClick writes to the record.
    for (QCheckBox *c : std::as_const(CaixasTaxa))
        connect(c, &QCheckBox::clicked, this, [this] {
            protegido([&] { CBTaxaClick(); });
        });
    connect(CBPossueGaragem, &QCheckBox::toggled, this, [this] { DtSrcDataChange(); });
    // F3 and Enter open the look-ups; the bathroom edits take digits only.
    for (QLineEdit *e : {DBEdit1, EdtPropietario, EdtCodBairro, EdtBairro, EdtEndCompl, DBEdit36, EdtAgenciador, DBEdit37, EdtAgencia,
                         EdtCodCondominio, EdtCondominio, DBEdit9, EdtEmpreendimento, EdtCEP})
        e->installEventFilter(this);
    connect(DBEdit1, &QLineEdit::editingFinished, this, [this] {
        protegido([&] { DBEdit1Exit(); });
    });

    // The description is taken by value and copied into the slot, because the braces below are
    // temporaries that end with their own statement while the click comes much later.
    const auto consulta = [this](QPushButton *b, Consulta c) {
        connect(b, &QPushButton::clicked, this, [this, c] {
            protegido([&] { abrirConsulta(c); });
        });
    };
    // The chosen code is copied twice: into IM_AGENCIA, the property's own column, and into
    // AC_CODIGO, which stands beside the name. Both are needed for the screen to show the new
    // agency before the record is read again. The look-ups below follow the same pattern.
    consulta(BtnAgencia, {[] { return DMSearch->cds_procura_agencias; }, QStringLiteral("AGÊNCIAS - Consulta"), EdtAgencia,
                          QStringLiteral("AC_CODIGO"),
                          {{QStringLiteral("IM_AGENCIA"), QStringLiteral("AC_CODIGO")}, {QStringLiteral("AC_CODIGO"), QStringLiteral("AC_CODIGO")},
                           {QStringLiteral("AC_NOME"), QStringLiteral("AC_NOME")}},
                          {}});
    consulta(BtnBairros, {[] { return DMSearch->cds_procura_bairros; }, QStringLiteral("BAIRROS - Consulta"), EdtBairro, {},
                          {{QStringLiteral("IM_BAIRRO"), QStringLiteral("BA_CODIGO")}},
                          [](ds::DataSet &imovel, ds::DataSet &escolhido) {
                              // The district's postal code fills an empty IM_CEP and nothing else,
                              // so a code already typed for the street is kept.
                              if (imovel.field(QStringLiteral("IM_CEP")).asString().trimmed().isEmpty())
                                  if (const ds::Field *cep = escolhido.findField(QStringLiteral("CI_CEP")))
                                      imovel.field(QStringLiteral("IM_CEP")).setValue(cep->value());
                              // The district code was copied before this step, so a failure among
                              // these columns still leaves the property with its new district.
                              try {
                                  for (const char *c : {"BA_CODIGO", "BA_NOME", "CI_CODIGO", "CI_NOME", "CI_ESTADO"})
                                      imovel.field(QString::fromLatin1(c)).setValue(escolhido.field(QString::fromLatin1(c)).value());
                              } catch (const std::exception &) {
                                  // the names beside the code are a courtesy
                              }
                          }});
    consulta(BtnAgenciador, {[] { return DMSearch->cds_corretores; }, QStringLiteral("CORRETORES - Consulta"), EdtAgenciador,
                             QStringLiteral("CO_CODIGO"),
                             {{QStringLiteral("IM_AGENCIADOR"), QStringLiteral("CO_CODIGO")}, {QStringLiteral("CO_CODIGO"), QStringLiteral("CO_CODIGO")},
                              {QStringLiteral("CO_NOME"), QStringLiteral("CO_NOME")}},
                             {}});
    consulta(BtnCondominio, {[] { return DMSearch->cds_procura_condominios; }, QStringLiteral("CONDOMÍNIOS - Consulta"), EdtCondominio,
                             QStringLiteral("CD_CODIGO"),
                             {{QStringLiteral("IM_CONDOMINIO"), QStringLiteral("CD_CODIGO")}, {QStringLiteral("CD_CODIGO"), QStringLiteral("CD_CODIGO")},
                              {QStringLiteral("CD_NOME"), QStringLiteral("CD_NOME")}},
                             {}});
    consulta(BtnEmpreendimento, {[] { return DMSearch->cds_procura_empreendimentos; }, QStringLiteral("EMPREENDIMENTOS - Consulta"),
                                 EdtEmpreendimento, QStringLiteral("EM_CODIGO"),
                                 {{QStringLiteral("IM_EMPREENDIMENTO"), QStringLiteral("EM_CODIGO")},
                                  {QStringLiteral("EM_CODIGO"), QStringLiteral("EM_CODIGO")}, {QStringLiteral("EM_NOME"), QStringLiteral("EM_NOME")}},
                                 {}});
    connect(BtnProprietario, &QPushButton::clicked, this, [this] {
        try {
            ds::ClientDataSet &d = controle().dados();
            // Asked at each click, as a contract may have begun or ended since the record was
            // loaded. Under a running contract the look-up does not open: guardaProprietario puts
            // the loaded owner back and offers the wizard.
            if (d.isActive() && !d.isEmpty() && PossuiLocacaoAtiva(m_dm.SQLConnect(), d.field(QStringLiteral("IM_CODIGO")).asInteger())) {
                guardaProprietario();
                return;
            }
            abrirConsulta({[] { return DMSearch->cds_propietarios; }, QStringLiteral("PROPRIETÁRIOS - Consulta"), EdtPropietario,
                           QStringLiteral("CL_CODIGO"),
                           {{QStringLiteral("IM_PROPIETARIO"), QStringLiteral("CL_CODIGO")},
                            {QStringLiteral("CL_CODIGO"), QStringLiteral("CL_CODIGO")}, {QStringLiteral("CL_NOME"), QStringLiteral("CL_NOME")}},
                           {}});
        } catch (...) {
            TratarErro(std::current_exception());
        }
    });
    // These boxes change what the record page shows, so toggled suits them: the page is repainted
    // for the user's click and for a newly loaded row alike.
    for (QCheckBox *c : {CBExclusividade, CkPlacaVende, CkPlacaAluga})
        connect(c, &QCheckBox::toggled, this, [this] { DtSrcDataChange(); });
    for (QCheckBox *c : {DBCheckBox3, DBCheckBox4})
        connect(c, &QCheckBox::clicked, this, [this] { AvisarRepublicacao(); });
}

void TFrm_Cad_Imoveis::montarPublicacao()
{
    auto *externo = new QVBoxLayout(TabSheet1);
    externo->setContentsMargins(0, 0, 0, 0);
    sbPublicacaoSite = new QScrollArea(TabSheet1);
    sbPublicacaoSite->setObjectName(QStringLiteral("sbPublicacaoSite"));
    sbPublicacaoSite->setFocusPolicy(Qt::NoFocus);
    sbPublicacaoSite->setWidgetResizable(true);
    for (QScrollBar *b : {sbPublicacaoSite->verticalScrollBar(), sbPublicacaoSite->horizontalScrollBar()})
        b->setSingleStep(15);
    externo->addWidget(sbPublicacaoSite);
    auto *conteudo = new QWidget;
    // The area resizes its content with the window but not below this size; when there is less
    // room the scroll bars appear instead of the fields being squeezed.
    conteudo->setMinimumSize(720, 640);
    auto *v = new QVBoxLayout(conteudo);
    auto *f = new QFormLayout;
    auto *opcoes = new QGridLayout;
    CBPublicar = caixa(TabSheet1, "CBPublicar", QStringLiteral("Publicar no Site"), "IM_SITENORMAL");
    opcoes->addWidget(CBPublicar, 0, 0);
    struct Opcao {
        const char *nome;
        const char *titulo;
        const char *campo;
    };
    static const Opcao Opcoes[] = {
        {"CBDestaque", "Em Destaque", "IM_SITEDESTAQUE"},
        {"CBExibirValor", "Exibir Valor", "IM_SITEVALOR"},
        {"CBExibirMapa", "Exibir Mapa", "IM_SITEMAPA"},
        {"CBExibirEndereco", "Exibir Endereço", "IM_SITEENDERECO"},
        {"CBOcultarArea", "Ocultar Características", "IM_SITEOCULTARAREA"},
        {"CBPublicacaoImpressa", "Publicação Impressa", "IM_PUBLICACAOIMPRESSA"},
        {"CBPontosFortes", "Enviar Pontos Fortes Site", "IM_PONTOSFORTES"},
    };
    // Starts at 1 because CBPublicar has cell (0, 0). With four cells to a row, position 5 lands
    // in row 1, column 1.
    int posicao = 1;
    for (const Opcao &o : Opcoes) {
        QCheckBox *c = caixa(TabSheet1, o.nome, QString::fromUtf8(o.titulo), o.campo);
        // Kept by column name, so that habilitarOpcoesSite can enable the boxes that depend on the
        // publication.
        CaixasSite.insert(QString::fromLatin1(o.campo), c);
        opcoes->addWidget(c, posicao / 4, posicao % 4);
        ++posicao;
    }
    CaixasSite.value(QStringLiteral("IM_PONTOSFORTES"))->hide();
    // pressed comes before clicked, and by the time clicked arrives the box itself may have put
    // the record in edit. The state noted here tells CBPublicarClick whether a refused tick should
    // cancel the whole edit or just take back the flag.
    connect(CBPublicar, &QCheckBox::pressed, this, [this] { m_editandoAntesDoClique = editando(controle().dados()); });
    connect(CBPublicar, &QCheckBox::clicked, this, [this] { protegido([this] { CBPublicarClick(); }); });
    f->addRow(opcoes);
    auto *situacao = new QLabel(TabSheet1);
    situacao->setObjectName(QStringLiteral("DBTSituacaoSite"));
    ds::FieldBinding::ligar(situacao, DtSrc, QStringLiteral("SITE_SITUACAO"));
    f->addRow(QStringLiteral("Situação no site"), situacao);
    cbSiteMenu = new QComboBox(TabSheet1);
    cbSiteMenu->setObjectName(QStringLiteral("cbSiteMenu"));
    cbSiteMenuLocacao = new QComboBox(TabSheet1);
    cbSiteMenuLocacao->setObjectName(QStringLiteral("cbSiteMenuLocacao"));
    connect(cbSiteMenu, &QComboBox::activated, this, [this] { protegido([this] { cbSiteMenuChange(cbSiteMenu, "IM_SITE_MENU"); }); });
    connect(cbSiteMenuLocacao, &QComboBox::activated, this,
            [this] { protegido([this] { cbSiteMenuChange(cbSiteMenuLocacao, "IM_SITE_MENU_LOCACAO"); }); });
    auto *titulo = new QHBoxLayout;
    EdtTitulo = campo(TabSheet1, "EdtTitulo", "IM_TITULO");
    BtnCopia = BotaoImovel(TabSheet1, "BtnCopia", QStringLiteral("Bairro"), QStringLiteral("Insere a mesma descrição do campo bairro"));
    BtnCopia2 = BotaoImovel(TabSheet1, "BtnCopia2", QStringLiteral("Condomínio"), QStringLiteral("Insere a mesma descrição do campo condomínio"));
    titulo->addWidget(EdtTitulo, 1);
    titulo->addWidget(BtnCopia);
    titulo->addWidget(BtnCopia2);
    f->addRow(QStringLiteral("Título"), titulo);
    connect(BtnCopia, &QPushButton::clicked, this, [this] { protegido([this] { BtnCopiaClick(); }); });
    connect(BtnCopia2, &QPushButton::clicked, this, [this] { protegido([this] { BtnCopia2Click(); }); });
    f->addRow(QStringLiteral("Menu Venda"), cbSiteMenu);
    f->addRow(QStringLiteral("Menu Locação"), cbSiteMenuLocacao);
    auto *descricao = new QPlainTextEdit(TabSheet1);
    descricao->setObjectName(QStringLiteral("DBMemoSiteDescr"));
    descricao->setMaximumHeight(70);
    ds::FieldBinding::ligar(descricao, DtSrc, QStringLiteral("IM_SITEDESCR"));
    f->addRow(QStringLiteral("Descrição"), descricao);
    // The converted names are temporaries, valid until the whole call is over. That is long
    // enough, since campo() turns both pointers into strings of its own.
    for (int linha = 1; linha <= 3; ++linha)
        f->addRow(QStringLiteral("Linha %1").arg(linha),
                  campo(TabSheet1, QStringLiteral("EdtLinha%1").arg(linha).toLatin1().constData(),
                        QStringLiteral("IM_SITEDESTAQUELINHA%1").arg(linha).toLatin1().constData()));
    auto *tarja = new QHBoxLayout;
    dbTarjaDesc = campo(TabSheet1, "dbTarjaDesc", "IM_TARJA_DESCRICAO");
    dbTarjaDesc->setPlaceholderText(QStringLiteral("Até 80 caractéres"));
    connect(dbTarjaDesc, &QLineEdit::textChanged, this, [this] { dbTarjaDescChange(); });
    tarja->addWidget(dbTarjaDesc, 1);
    auto *tiposTarja = new QButtonGroup(TabSheet1);
    // The ids run 0 and 1, in step with the values "1" and "2" handed to the binding after the
    // loop. A third type would need a third value there.
    for (int tipo = 1; tipo <= 2; ++tipo) {
        auto *r = new QRadioButton(QStringLiteral("Tipo %1").arg(tipo), TabSheet1);
        r->setObjectName(QStringLiteral("RbTarja%1").arg(tipo));
        tiposTarja->addButton(r, tipo - 1);
        tarja->addWidget(r);
    }
    ds::FieldBinding::ligar(tiposTarja, DtSrc, QStringLiteral("IM_TARJA_TIPO"), {QStringLiteral("1"), QStringLiteral("2")});
    f->addRow(QStringLiteral("TARJA EM DESTAQUE"), tarja);
    auto *oferta = new QHBoxLayout;
    oferta->addWidget(campo(TabSheet1, "EdtSiteLogradouro", "IM_SITELOGRADOURO"), 1);
    auto *numero = campo(TabSheet1, "EdtSiteNumero", "IM_SITELOGRADOURONUMERO");
    numero->setMaximumWidth(80);
    oferta->addWidget(numero);
    f->addRow(QStringLiteral("Endereço de Oferta"), oferta);
    v->addLayout(f);
    auto *portais = new QGroupBox(QStringLiteral("Portais"), TabSheet1);
    auto *grade = new QGridLayout(portais);
    CBTodos = caixa(portais, "CBTodos", QStringLiteral("TODOS"), "IM_PORTALTODOS");
    grade->addWidget(CBTodos, 0, 0);
    // Cell 0 belongs to CBTodos. The ten portals take cells 1 to 10, four to a row, so the last
    // one is in row 2, column 2.
    int i = 1;
    for (const Portal &p : Portais) {
        auto *c = new QCheckBox(QString::fromUtf8(p.titulo), portais);
        c->setObjectName(QString::fromLatin1(p.caixa));
        ligar(c, p.campo);
        // Kept by flag column; ExibirPortaisConfigurados finds the boxes again through the same
        // table.
        CaixasPortais.insert(QString::fromLatin1(p.campo), c);
        grade->addWidget(c, i / 4, i % 4);
        ++i;
    }
    connect(CBTodos, &QCheckBox::clicked, this, [this] { ExibirPortaisConfigurados(); });
    v->addWidget(portais);
    auto *botoes = new QHBoxLayout;
    BtnMarcarparaalterar = BotaoImovel(TabSheet1, "BtnMarcarparaalterar", QStringLiteral("Marcar PARA ALTERAR no site"),
                                 QStringLiteral("Marcar PARA ALTERAR no site"));
    BrnRetirarSite = BotaoImovel(TabSheet1, "BrnRetirarSite", QStringLiteral("Marcar PARA RETIRAR do site"),
                                 QStringLiteral("Marcar PARA RETIRAR do site"));
    // As for the other marking button, the toolbar is worked out again afterwards, because the
    // click may have saved the record or left it in edit.
    connect(BrnRetirarSite, &QPushButton::clicked, this, [this] {
        protegido([this] { BrnRetirarSiteClick(); });
        AtualizarBotoes();
    });
    BtnAbreSite = BotaoImovel(TabSheet1, "BtnAbreSite", QStringLiteral("Visualiza imóvel publicado no site"));
    connect(BtnAbreSite, &QPushButton::clicked, this, [this] { protegido([this] { BtnAbreSiteClick(); }); });
    botoes->addWidget(BtnMarcarparaalterar);
    botoes->addWidget(BrnRetirarSite);
    botoes->addWidget(BtnAbreSite);
    botoes->addStretch();
    v->addLayout(botoes);
    montarPontosFortes(v);
    v->addStretch();
    sbPublicacaoSite->setWidget(conteudo);
    // On the publication page the arrow keys scroll it by 15 pixels, wherever
    // the focus is (the focused control still gets the key).
    auto *setas = new FiltroTeclas(this, [this](QObject *objeto, QKeyEvent *tecla) {
        // A key goes up to each parent that leaves it: only its first receiver counts.
        auto *w = qobject_cast<QWidget *>(objeto);
        // With no focused widget the window itself receives the key, so it takes the place of the
        // focus widget in the comparison.
        QWidget *alvo = QApplication::focusWidget();
        // The receiver must be this form or a control inside it, with the record tab and the
        // publication page both in front. The filter hears the whole application, so without these
        // tests the arrows typed in another window or page would scroll this one.
        if (!w || w != (alvo ? alvo : window()) || !(w == this || isAncestorOf(w)) || PageControl1->currentWidget() != TSCadastro
            || pageControl2->currentWidget() != TabSheet1)
            return;
        QScrollBar *vertical = sbPublicacaoSite->verticalScrollBar();
        QScrollBar *horizontal = sbPublicacaoSite->horizontalScrollBar();
        switch (tecla->key()) {
        case Qt::Key_Down:
            // No test for the ends is needed: a scroll bar keeps its value within its range.
            vertical->setValue(vertical->value() + 15);
            break;
        case Qt::Key_Up:
            vertical->setValue(vertical->value() - 15);
            break;
        case Qt::Key_Right:
            horizontal->setValue(horizontal->value() + 15);
            break;
        case Qt::Key_Left:
            horizontal->setValue(horizontal->value() - 15);
            break;
        default:
            break;
        }
    });
    // Installed on the application because the focus may be in any control of the page; a filter
    // on the scroll area alone would miss keys that the focused control consumes.
    qApp->installEventFilter(setas);
    // The scroll area's own arrow keys would scroll a second time.
    sbPublicacaoSite->installEventFilter(this);
    connect(BtnMarcarparaalterar, &QPushButton::clicked, this, [this] {
        protegido([&] { BtnMarcarparaalterarClick(); });
        AtualizarBotoes();
    });
}

// The strong points: one-line selling arguments for the site, at most 80
// characters each; seven items are stored although the label says six.
void TFrm_Cad_Imoveis::montarPontosFortes(QVBoxLayout *v)
{
    auto *painel = new QGroupBox(QStringLiteral("Pontos Fortes"), TabSheet1);
    painel->setObjectName(QStringLiteral("PnlPontosFortes"));
    auto *p = new QVBoxLayout(painel);
    auto *rotulos = new QHBoxLayout;
    lbCaracteres = new QLabel(QStringLiteral("80 caracteres por item"), painel);
    lbCaracteres->setObjectName(QStringLiteral("lbCaracteres"));
    lbItens = new QLabel(QStringLiteral("Máximo de 6 itens"), painel);
    lbItens->setObjectName(QStringLiteral("lbItens"));
    rotulos->addWidget(lbCaracteres);
    rotulos->addWidget(lbItens);
    rotulos->addStretch();
    p->addLayout(rotulos);
    dbPontosFortes = new QLineEdit(painel);
    dbPontosFortes->setObjectName(QStringLiteral("dbPontosFortes"));
    p->addWidget(dbPontosFortes);
    auto *grade = new ds::DbGrid(painel);
    grade->setObjectName(QStringLiteral("DBGridPontosFortes"));
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setMaximumHeight(170);
    p->addWidget(grade);
    auto *botoes = new QHBoxLayout;
    BtnInc = BotaoImovel(painel, "BtnInc", QStringLiteral("&Incluir"));
    BtnGrav = BotaoImovel(painel, "BtnGrav", QStringLiteral("&Gravar"));
    BtnExc = BotaoImovel(painel, "BtnExc", QStringLiteral("&Excluir"));
    for (QPushButton *b : {BtnInc, BtnGrav, BtnExc})
        botoes->addWidget(b);
    botoes->addStretch();
    p->addLayout(botoes);
    v->addWidget(painel);
    // Without this data module the panel stays visible but disabled, and none of the handlers
    // below, which use DM_2 without a test, is connected.
    if (!DM_2) {
        painel->setEnabled(false);
        return;
    }
    // A data source of its own, as the strong points are a separate chain and do not move with the
    // form's data source.
    auto *fonte = new ds::DataSource(DM_2->cds_imoveispontosfortes, painel);
    grade->setDataSource(fonte);
    ds::FieldBinding::ligar(dbPontosFortes, fonte, QStringLiteral("IP_PONTOSFORTES"));
    connect(BtnInc, &QPushButton::clicked, this, [this] { protegido([this] { BtnIncClick(); }); });
    // The warnings are cleared after the post. If the post throws, they stay as they were and the
    // item remains in edit.
    connect(BtnGrav, &QPushButton::clicked, this, [this] {
        protegido([this] {
            DM_2->cds_imoveispontosfortes->post();
            avisarPontosFortes(false, false);
        });
    });
    // One button with two meanings: it gives up an item being typed, and otherwise deletes the
    // current one. DsPontosFortesDataChange sets the caption by the same test, so the two must
    // change together.
    connect(BtnExc, &QPushButton::clicked, this, [this] {
        protegido([this] {
            Cadeia &pontos = *DM_2->cds_imoveispontosfortes;
            if (editando(pontos))
                pontos.cancel();
            else if (!pontos.isEmpty())
                pontos.deleteRecord();
            avisarPontosFortes(false, false);
        });
    });
    // textEdited comes from typing and not from setText, so the corrections dbPontosFortesChange
    // makes to the text do not call it again unless it emits the signal itself.
    connect(dbPontosFortes, &QLineEdit::textEdited, this, [this] { protegido([this] { dbPontosFortesChange(); }); });
    for (auto sinal : {&ds::DataSource::stateChanged, &ds::DataSource::dataSetChanged, &ds::DataSource::scrolled})
        connect(fonte, sinal, this, [this] { protegido([this] { DsPontosFortesDataChange(); }); });
    // Called once by hand, so the three buttons are right before the first signal arrives.
    DsPontosFortesDataChange();
}

// The warnings of the strong points: the item limit and the character limit
// (which also paints the edit).
void TFrm_Cad_Imoveis::avisarPontosFortes(bool itens, bool caracteres)
{
    lbItens->setStyleSheet(itens ? QStringLiteral("color: red") : QStringLiteral("color: black"));
    lbCaracteres->setStyleSheet(caracteres ? QStringLiteral("color: red") : QStringLiteral("color: black"));
    dbPontosFortes->setStyleSheet(caracteres ? QStringLiteral("background: red; color: white") : QString());
    // The state of both warnings is remembered, because callers flip one of them and pass the
    // other back unchanged.
    m_avisoItens = itens;
    m_avisoCaracteres = caracteres;
}

void TFrm_Cad_Imoveis::BtnIncClick()
{
    Cadeia &pontos = *DM_2->cds_imoveispontosfortes;
    // Items belong to a saved property: refused before one is begun.
    if (controle().dados().state() == DataSetState::Insert) {
        Dialogos::MessageDlg(QStringLiteral("Por favor, antes de incluir os pontos fortes, grave o cadastro do imóvel."),
                             Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
        return;
    }
    // Counted in the database by the property's code, so the answer does not depend on what the
    // list on the screen has loaded.
    SqlQuery q(m_dm.SQLConnect());
    q.setSql(QStringLiteral("SELECT count(*) FROM IMOVEISPONTOSFORTES WHERE IP_IMOVEL = :PIMOVEL"));
    q.setParam(QStringLiteral("PIMOVEL"), controle().dados().field(QStringLiteral("IM_CODIGO")).value());
    q.open();
    // With six stored items a seventh may begin; with seven the click is refused, the item warning
    // is flipped and an item being typed is dropped.
    if (q.value(0).toInt() >= 7) {
        avisarPontosFortes(!m_avisoItens, m_avisoCaracteres);
        if (editando(pontos))
            pontos.cancel();
        return;
    }
    avisarPontosFortes(false, false);
    // An item in edit is saved before the next begins. An insert already under way is kept, so
    // pressing the button again does not open a second blank item.
    if (pontos.state() == DataSetState::Edit)
        pontos.post();
    // The item number is the chain's: the property's largest plus one, taken again if another workstation took it.
    if (pontos.state() != DataSetState::Insert)
        pontos.insert();
    dbPontosFortes->setFocus();
}

void TFrm_Cad_Imoveis::dbPontosFortesChange()
{
    Cadeia &pontos = *DM_2->cds_imoveispontosfortes;
    if (!pontos.isActive())
        return;
    // A zero item number or property code means there is no real item under the edit, so typing
    // there begins one. The text is kept first, since the new row loads its own empty value into
    // the edit.
    if (pontos.field(QStringLiteral("IP_ITEM")).asInteger() == 0 || pontos.field(QStringLiteral("IP_IMOVEL")).asInteger() == 0) {
        const QString digitado = dbPontosFortes->text();
        BtnInc->click();
        // The text goes back only if an insert really began and the edit lost it. setText does not
        // emit textEdited, so it is emitted by hand, which brings this method in again for the
        // length check; with the text equal this time, there is no further round.
        if (pontos.state() == DataSetState::Insert && dbPontosFortes->text() != digitado) {
            dbPontosFortes->setText(digitado);
            emit dbPontosFortes->textEdited(digitado);
            return;
        }
    }
    // Exactly 80 characters stand. From 81 on, as after a paste, the text is cut to its first 80
    // and the cursor is put at the end, because setText would otherwise lose the place.
    if (dbPontosFortes->text().size() <= 80)
        return;
    dbPontosFortes->setText(dbPontosFortes->text().left(80));
    dbPontosFortes->setCursorPosition(80);
    avisarPontosFortes(m_avisoItens, !m_avisoCaracteres);
}

void TFrm_Cad_Imoveis::DsPontosFortesDataChange()
{
    Cadeia &pontos = *DM_2->cds_imoveispontosfortes;
    // Insert and save exclude each other, and the third button is Cancel while an item is pending.
    // It needs a current row only when it means delete.
    const bool pendente = editando(pontos);
    BtnInc->setEnabled(!pendente);
    BtnGrav->setEnabled(pendente);
    BtnExc->setText(pendente ? QStringLiteral("Cancelar") : QStringLiteral("Excluir"));
    BtnExc->setEnabled(pendente || (pontos.isActive() && !pontos.isEmpty()));
}

// The publication page lists the property's strong points.
void TFrm_Cad_Imoveis::TabSheet1Show()
{
    ds::ClientDataSet &d = controle().dados();
    if (!DM_2 || !d.isActive() || d.isEmpty())
        return;
    // A failure here is swallowed: the page still opens, with the strong points it had.
    try {
        Cadeia &pontos = *DM_2->cds_imoveispontosfortes;
        const QVariant codigo = d.field(QStringLiteral("IM_CODIGO")).value();
        // Already open on this property, the list is left alone and not even refreshed, so an item
        // being typed survives a move between tabs. Another property closes it and opens it on the
        // new code.
        if (!pontos.isActive() || pontos.param(QStringLiteral("ip_imovel")) != codigo) {
            pontos.close();
            pontos.setParam(QStringLiteral("ip_imovel"), codigo);
            pontos.open();
        }
    } catch (...) {
    }
}

void TFrm_Cad_Imoveis::montarCaracteristicas()
{
    auto *v = new QVBoxLayout(tbCaracteristicas);
    tcCaracteristicas = new PaginasTipoImovel(m_dm, tbCaracteristicas);
    v->addWidget(tcCaracteristicas, 1);
    PaginasCaracteristicas = tcCaracteristicas->Paginas();
    // Takes the place of the characteristic pages while a new property is unsaved; DtSrcDataChange
    // shows one or the other by the record's state.
    pnInserindo = new QWidget(tbCaracteristicas);
    pnInserindo->setObjectName(QStringLiteral("pnInserindo"));
    auto *inserindo = new QVBoxLayout(pnInserindo);
    QFont negrito = font();
    negrito.setBold(true);
    for (const char *texto : {"PREENCHA OS DADOS PRINCIPAIS DO IMÓVEL E GRAVE-OS", "APÓS, INFORME SUAS CARACTERÍSTICAS ESPECÍFICAS"}) {
        auto *l = new QLabel(QString::fromUtf8(texto), pnInserindo);
        l->setFont(negrito);
        l->setAlignment(Qt::AlignCenter);
        inserindo->addWidget(l);
    }
    BitBtn5 = BotaoImovel(pnInserindo, "BitBtn5", QStringLiteral("GRAVAR CADASTRO AGORA"));
    inserindo->addWidget(BitBtn5, 0, Qt::AlignCenter);
    inserindo->addStretch();
    pnInserindo->hide();
    v->addWidget(pnInserindo, 1);
    // Passed on as a click, so this button obeys the toolbar's one: when BtnGravar is disabled,
    // nothing happens.
    connect(BitBtn5, &QPushButton::clicked, BtnGravar, &QPushButton::click);
    // The signal brings the new index alone. The page left is the remembered one, which must be
    // handled before the new index overwrites it.
    connect(tcCaracteristicas, &QTabWidget::currentChanged, this, [this](int atual) {
        protegido([&] { sairCaracteristica(m_caracteristicaAnterior); });
        m_caracteristicaAnterior = atual;
    });
    connect(pageControl2, &QTabWidget::currentChanged, this, [this](int atual) {
        if (pageControl2->widget(atual) == TabSheet1)
            TabSheet1Show();
        // Leaving the characteristics leaves its current page too.
        if (pageControl2->widget(atual) == tbCaracteristicas)
            return;
        // The inner control keeps its current page when the outer tab changes, so
        // m_caracteristicaAnterior is not touched here. The call does nothing if that page has no
        // row in edit.
        protegido([&] { sairCaracteristica(m_caracteristicaAnterior); });
    });

    // A typed characteristic makes the property pending too, so that
    // Gravar saves both. It does so at the first key: Gravar (F5) must be
    // there while the text still waits in its control.
    for (CadeiaDetalhe c : CadeiasDetalhe()) {
        // Puts the property in edit when one of its details is. Each test stops a false alarm:
        // rows opened by the form itself (m_iniciandoDetalhe), rows being posted by a save
        // (m_gravandoDetalhes), and a property that is closed, empty, already pending or
        // read-only.
        const auto pendente = [this, c] {
            ds::ClientDataSet &imovel = controle().dados();
            if (editando(detalhe(c)) && !m_iniciandoDetalhe && !m_gravandoDetalhes && imovel.isActive() && !editando(imovel) && !imovel.isEmpty()
                && !controle().somenteLeitura())
                imovel.edit();
        };
        connect(tcCaracteristicas->Fonte(c), &ds::DataSource::dataChanged, this, pendente);
        connect(tcCaracteristicas->Fonte(c), &ds::DataSource::editadoPeloUsuario, this, pendente);
    }
}

// The characteristic pages edit the fields of their detail chain; the
// fields are known once the chain has been opened.
void TFrm_Cad_Imoveis::AbrirDadosTipoImovel()
{
    const ds::ClientDataSet &imovel = controle().dados();
    if (!imovel.isActive())
        return;
    // With an empty list a null integer is passed, so the chains can still be opened, and their
    // fields known, with no property to show.
    tcCaracteristicas->AbrirDados(imovel.isEmpty() ? QVariant(QMetaType::fromType<int>()) : imovel.field(QStringLiteral("IM_CODIGO")).value());
}

void TFrm_Cad_Imoveis::montarRelacionadas()
{
    // The order here is the order of the tabs. The entries over DMSearch and DM_2 test the module
    // inside the function, as either may be absent; the data module given to the form needs no
    // such test.
    static const PaginaRelacionada paginas[] = {
        {"TSParticipantes", "Participantes", [](TDM &dm) -> Cadeia * { return &dm.cds_imovelparticipantes; }, "PIP_IMOVEL"},
        {"TSVistoria", "Vistoria", nullptr, nullptr},
        {"TSFotos", "Fotos", nullptr, nullptr},
        {"TSAnexos", "Anexos", nullptr, nullptr},
        {"TSVideos", "Vídeos", [](TDM &dm) -> Cadeia * { return &dm.cds_imoveisvideos; }, "PIV_IMOVEL"},
        {"TSNovidades", "Novidades", [](TDM &dm) -> Cadeia * { return &dm.cds_imovelnovidades; }, "PIN_IMOVEL"},
        {"TSInteressados", "Interessados", [](TDM &) { return DMSearch ? DMSearch->cds_interessadoimoveis : nullptr; }, "PII_IMOVEL"},
        {"TSReservas", "Reservas", [](TDM &) { return DMSearch ? DMSearch->cds_reservas : nullptr; }, "re_imovel"},
        {"TSVisitas", "Visitas", [](TDM &) { return DMSearch ? DMSearch->cds_visitas : nullptr; }, "vs_imovel"},
        {"TsPropostas", "Propostas", [](TDM &) { return DMSearch ? DMSearch->cds_ImovelPropostas : nullptr; }, "PIR_IMOVEL"},
        {"TSLocacoes", "Locações", [](TDM &) { return DMSearch ? DMSearch->cds_locacoes : nullptr; }, "lo_imovel"},
        {"TSVendas", "Vendas", [](TDM &) { return DMSearch ? DMSearch->cds_vendas : nullptr; }, "ve_imovel"},
        {"TbRecibos", "Recibos do Imóvel", [](TDM &) { return DM_2 ? DM_2->cds_recibproFiltro : nullptr; }, "rp_imovel"},
        {"TbLancamentos", "Lançamentos Imóvel", [](TDM &) { return DM_2 ? DM_2->cds_lancimovel : nullptr; }, "lp_imovel"},
    };
    for (const PaginaRelacionada &p : paginas) {
        auto *pagina = new QWidget;
        pagina->setObjectName(QString::fromLatin1(p.nome));
        auto *v = new QVBoxLayout(pagina);
        Cadeia *lista = p.lista ? p.lista(m_dm) : nullptr;
        if (!lista) {
            auto *aviso = new QLabel(Indisponivel, pagina);
            aviso->setObjectName(QStringLiteral("LblIndisponivel"));
            v->addWidget(aviso);
            v->addStretch();
        } else {
            auto *grade = new ds::DbGrid(pagina);
            grade->setObjectName(QStringLiteral("Grade") + QString::fromLatin1(p.nome));
            grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
            // The data source is a child of the page, so the two are destroyed together, while the
            // chain it watches belongs to its data module.
            grade->setDataSource(new ds::DataSource(lista, pagina));
            connect(grade, &ds::DbGrid::titleClicked, this, [this, lista](ds::Field *f) {
                protegido([&] { ordenarPor(*lista, *f); });
            });
            v->addWidget(grade);
            // The chain and its parameter travel on the page as dynamic properties, the chain as a
            // plain QObject pointer. mostrarPaginaRelacionada reads them back with qobject_cast; a
            // page without them loads nothing by that route.
            pagina->setProperty("parametro", QString::fromLatin1(p.parametro));
            pagina->setProperty("lista", QVariant::fromValue(static_cast<QObject *>(lista)));
        }
        PageControl1->addTab(pagina, QString::fromUtf8(p.titulo));
        PaginasRelacionadas.insert(QString::fromLatin1(p.nome), pagina);
    }

    // The prospects tab lists those whose wishes fit the property above
    // those who asked about it.
    QWidget *interessados = PaginasRelacionadas.value(QStringLiteral("TSInteressados"));
    auto *v = static_cast<QVBoxLayout *>(interessados->layout());
    LblQuantidade = new QLabel(interessados);
    LblQuantidade->setObjectName(QStringLiteral("LblQuantidade"));
    DBGrid8 = new ds::DbGrid(interessados);
    DBGrid8->setObjectName(QStringLiteral("DBGrid8"));
    DBGrid8->setEditTriggers(QAbstractItemView::NoEditTriggers);
    BtnEnviaEmailAgenciador = BotaoImovel(interessados, "BtnEnviaEmailAgenciador",
                                    QStringLiteral("Enviar Interessados por Email Para Corretores dos clientes"));
    LblQuantidade2 = new QLabel(interessados);
    LblQuantidade2->setObjectName(QStringLiteral("LblQuantidade2"));
    if (DMSearch) {
        // Kept before CarregarInteressadosCompativeis replaces the statement with one built for
        // the property; closeEvent puts this text back.
        m_sqlInteressados = DMSearch->cds_intimoveis->dst().sql();
        DBGrid8->setDataSource(new ds::DataSource(DMSearch->cds_intimoveis, interessados));
        connect(DBGrid8, &ds::DbGrid::titleClicked, this, [this](ds::Field *f) { protegido([&] { ordenarPor(*DMSearch->cds_intimoveis, *f); }); });
    }
    // The page already has its grid in the layout. Inserting at 0 to 3 pushes that grid down, so
    // the compatible prospects and the button stand above it.
    v->insertWidget(0, LblQuantidade);
    v->insertWidget(1, DBGrid8);
    v->insertWidget(2, BtnEnviaEmailAgenciador, 0, Qt::AlignLeft);
    v->insertWidget(3, LblQuantidade2);
    connect(BtnEnviaEmailAgenciador, &QPushButton::clicked, this, [this] { protegido([this] { BtnEnviaEmailAgenciadorClick(); }); });

    QWidget *participantes = PaginasRelacionadas.value(QStringLiteral("TSParticipantes"));
    LblPercentual = new QLabel(participantes);
    LblPercentual->setObjectName(QStringLiteral("LblPercentual"));
    auto *linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Percentual para o proprietário principal:"), participantes));
    linha->addWidget(LblPercentual);
    linha->addStretch();
    BtnIncluiParticipante = BotaoImovel(participantes, "BtnIncluiParticipante", QStringLiteral("&Cadastrar Participante"));
    linha->addWidget(BtnIncluiParticipante);
    BtnHistoricoProprietario2 = BotaoImovel(participantes, "BtnHistoricoProprietario2", QStringLiteral("Ver Histórico"));
    linha->addWidget(BtnHistoricoProprietario2);
    connect(BtnHistoricoProprietario2, &QPushButton::clicked, this, [this] { protegido([this] { BtnHistoricoProprietarioClick(); }); });
    connect(BtnIncluiParticipante, &QPushButton::clicked, this, [this] { protegido([this] { BtnIncluiParticipanteClick(); }); });
    static_cast<QVBoxLayout *>(participantes->layout())->addLayout(linha);

    // These two look up pages and grids by name, so they can run only after the loop that creates
    // them.
    montarNovidades();
    montarFotosAnexosVideos();

    QFont negrito = font();
    negrito.setBold(true);
    // Adds to each of the four pages a top line with the panel, the "no record" text and the
    // buttons. Panel and text are both created here; mostrarSituacao decides which of them is
    // seen.
    for (const PainelSituacao &p : PaineisSituacao) {
        QWidget *pagina = PaginasRelacionadas.value(QString::fromLatin1(p.pagina));
        auto *topo = new QHBoxLayout;
        auto *painel = new QWidget(pagina);
        painel->setObjectName(QStringLiteral("Pnl") + QString::fromLatin1(p.pagina).mid(2));
        auto *linhaPainel = new QHBoxLayout(painel);
        auto *titulo = new QLabel(QString::fromUtf8(p.titulo), painel);
        titulo->setFont(negrito);
        linhaPainel->addWidget(titulo);
        linhaPainel->addWidget(new QLabel(QString::fromUtf8(p.rotuloCodigo), painel));
        auto *codigo = new QLabel(painel);
        // The same name is used on each of the four pages. That works because mostrarSituacao
        // searches inside one panel, not in the whole form.
        codigo->setObjectName(QStringLiteral("LblCodigoSituacao"));
        codigo->setFont(negrito);
        linhaPainel->addWidget(codigo);
        auto *consulta = BotaoImovel(painel, p.consulta, QString::fromUtf8(p.tituloConsulta));
        linhaPainel->addWidget(consulta);
        auto *sem = new QLabel(QString::fromUtf8(p.semRegistro), pagina);
        sem->setObjectName(QStringLiteral("LblSemSituacao"));
        sem->setFont(negrito);
        auto *acao = BotaoImovel(pagina, p.nomeAcao, QString::fromUtf8(p.acao));
        topo->addWidget(painel);
        topo->addWidget(sem);
        topo->addStretch();
        if (p.outro) {
            auto *outro = BotaoImovel(pagina, p.outro, QString::fromUtf8(p.tituloOutro));
            topo->addWidget(outro);
            connect(outro, &QPushButton::clicked, acao, &QPushButton::click);
        }
        topo->addWidget(acao);
        static_cast<QVBoxLayout *>(pagina->layout())->insertLayout(0, topo);
        const QString acaoRegistro = QString::fromLatin1(p.acaoRegistro);
        const QString classe = QString::fromLatin1(p.classe);
        // The label itself is captured and not its text, so the code is read at the click, after
        // mostrarSituacao has filled it. Reservations and visits use the property's code instead,
        // as their rows set chaveImovel.
        connect(consulta, &QPushButton::clicked, this, [this, acaoRegistro, classe, codigo, chaveImovel = p.chaveImovel] {
            protegido([&] {
                const ds::ClientDataSet &d = controle().dados();
                const QString chave = chaveImovel ? (d.isActive() && !d.isEmpty() ? d.field(QStringLiteral("IM_CODIGO")).asString() : QString())
                                                  : codigo->text();
                consultarRegistro(acaoRegistro, classe, chave);
            });
        });
        connect(acao, &QPushButton::clicked, this, [this, acaoRegistro, classe, pergunta = QString::fromUtf8(p.pergunta),
                                                    campoImovel = QString::fromLatin1(p.campoImovel)] {
            protegido([&] { iniciarRegistro(acaoRegistro, classe, pergunta, campoImovel); });
        });
    }
    // The property's contracts, the archived ones with their mark.
    PaginasRelacionadas.value(QStringLiteral("TSLocacoes"))
        ->findChild<ds::DbGrid *>(QStringLiteral("GradeTSLocacoes"))
        ->modelo()
        ->definirColunas({{QStringLiteral("LO_CODIGO"), QStringLiteral("Código")},
                          {QStringLiteral("CL_NOME"), QStringLiteral("Locatário")},
                          {QStringLiteral("CL_NOME_1"), QStringLiteral("Proprietário")},
                          {QStringLiteral("LO_DATAINICIOLOCACAO"), QStringLiteral("Início")},
                          {QStringLiteral("LO_DATAFIMLOCACAO"), QStringLiteral("Encerramento")},
                          {QStringLiteral("LO_VALOR"), QStringLiteral("Valor")},
                          {QStringLiteral("LO_EXCLUIDA"), QStringLiteral("Excluído")}});
    // The loop above created these buttons under the names in PaineisSituacao; the members are
    // shortcuts to them. A name changed in the table must be changed here too.
    BtnLocacao = findChild<QPushButton *>(QStringLiteral("BtnLocacao"));
    BtnVenda = findChild<QPushButton *>(QStringLiteral("BtnVenda"));
    BtnReserva = findChild<QPushButton *>(QStringLiteral("BtnReserva"));
    BtnVisita = findChild<QPushButton *>(QStringLiteral("BtnVisita"));
    BtnCadLocacao = findChild<QPushButton *>(QStringLiteral("BtnCadLocacao"));
    BtnCadVendas = findChild<QPushButton *>(QStringLiteral("BtnCadVendas"));
    BtnCadReserva = findChild<QPushButton *>(QStringLiteral("BtnCadReserva"));
    BtnCadVisita = findChild<QPushButton *>(QStringLiteral("BtnCadVisita"));
    SpeedButton2 = findChild<QPushButton *>(QStringLiteral("SpeedButton2"));
    SpeedButton3 = findChild<QPushButton *>(QStringLiteral("SpeedButton3"));

    QWidget *propostas = PaginasRelacionadas.value(QStringLiteral("TsPropostas"));
    BtnProposta = BotaoImovel(propostas, "BtnProposta", QStringLiteral("Propostas"), QStringLiteral("Efetuar proposta"));
    static_cast<QVBoxLayout *>(propostas->layout())->addWidget(BtnProposta, 0, Qt::AlignLeft);
    connect(BtnProposta, &QPushButton::clicked, this, [this] { protegido([this] { BtnPropostaClick(); }); });
    QWidget *recibos = PaginasRelacionadas.value(QStringLiteral("TbRecibos"));
    BtnPagamentos1 = BotaoImovel(recibos, "BtnPagamentos1", QStringLiteral("Histórico"), QStringLiteral("Quitações dos recibos do imóvel"));
    static_cast<QVBoxLayout *>(recibos->layout())->addWidget(BtnPagamentos1, 0, Qt::AlignLeft);
    connect(BtnPagamentos1, &QPushButton::clicked, this, [this] { protegido([this] { BtnPagamentos1Click(); }); });
    // A window may be registered after this form was built, so the buttons that wait for it are
    // worked out again when that happens.
    connect(&RegistroJanelas::Principal(), &RegistroJanelas::registrado, this, [this] { atualizarBotoesJanelas(); });
}

// The receipts page's items and counts, the sales page's instalments and the
// proposals' colours.
void TFrm_Cad_Imoveis::montarRecibosEParcelas()
{
    // Looks up the page made by montarRelacionadas; its grid stays between the receipts count put
    // at the top and the items count and grid added at the end.
    QWidget *recibos = PaginasRelacionadas.value(QStringLiteral("TbRecibos"));
    auto *v = static_cast<QVBoxLayout *>(recibos->layout());
    LbRecibos = new QLabel(recibos);
    LbRecibos->setObjectName(QStringLiteral("LbRecibos"));
    LbItensRecibos = new QLabel(recibos);
    LbItensRecibos->setObjectName(QStringLiteral("LbItensRecibos"));
    DBGrid15 = new ds::DbGrid(recibos);
    DBGrid15->setObjectName(QStringLiteral("DBGrid15"));
    DBGrid15->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->insertWidget(0, LbRecibos);
    v->addWidget(LbItensRecibos);
    v->addWidget(DBGrid15);

    QWidget *vendas = PaginasRelacionadas.value(QStringLiteral("TSVendas"));
    PnlParcelas = new QWidget(vendas);
    PnlParcelas->setObjectName(QStringLiteral("PnlParcelas"));
    auto *parcelas = new QVBoxLayout(PnlParcelas);
    parcelas->setContentsMargins(0, 0, 0, 0);
    parcelas->addWidget(new QLabel(QStringLiteral("Repasse do comprador "), PnlParcelas));
    parcelas->addWidget(new QLabel(QStringLiteral("Parcelas "), PnlParcelas));
    GridParcelas = new ds::DbGrid(PnlParcelas);
    GridParcelas->setObjectName(QStringLiteral("GridParcelas"));
    GridParcelas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    parcelas->addWidget(GridParcelas);
    BtnAbrir = BotaoImovel(PnlParcelas, "BtnAbrir", QStringLiteral("&Abrir Parcelas"), QStringLiteral("Gera parcelas"));
    connect(BtnAbrir, &QPushButton::clicked, this, [this] { protegido([this] { BtnAbrirClick(); }); });
    parcelas->addWidget(BtnAbrir, 0, Qt::AlignLeft);
    PnlParcelas->hide();
    // Position 0 holds the situation line that montarRelacionadas put there, so the instalments
    // come between that line and the list of sales.
    static_cast<QVBoxLayout *>(vendas->layout())->insertWidget(1, PnlParcelas);

    if (DM_2) {
        DBGrid15->setDataSource(new ds::DataSource(DM_2->cds_DReProFiltro, recibos));
        connect(DBGrid15, &ds::DbGrid::titleClicked, this, [this](ds::Field *f) { protegido([&] { ordenarPor(*DM_2->cds_DReProFiltro, *f); }); });
        auto *fonteRecibos = recibos->findChild<ds::DbGrid *>(QStringLiteral("GradeTbRecibos"))->dataSource();
        // An edited, a moved and a re-read receipt arrive as three different signals, and the
        // items must follow all three.
        connect(fonteRecibos, &ds::DataSource::dataChanged, this, [this] { DsReciboImovelDataChange(); });
        connect(fonteRecibos, &ds::DataSource::scrolled, this, [this] { DsReciboImovelDataChange(); });
        connect(fonteRecibos, &ds::DataSource::dataSetChanged, this, [this] { DsReciboImovelDataChange(); });
        // Kept so that closeEvent can put this statement back if reading a sale's instalments has
        // changed it.
        m_sqlParcelas = DM_2->cds_VendascontasreceberParc->dst().sql();
        GridParcelas->setDataSource(new ds::DataSource(DM_2->cds_VendascontasreceberParc, PnlParcelas));
    }
    if (DMSearch) {
        auto *fonteVendas = vendas->findChild<ds::DbGrid *>(QStringLiteral("GradeTSVendas"))->dataSource();
        connect(fonteVendas, &ds::DataSource::dataChanged, this, [this] { protegido([this] { dsVendasDataChange(); }); });
        connect(fonteVendas, &ds::DataSource::scrolled, this, [this] { protegido([this] { dsVendasDataChange(); }); });
        connect(fonteVendas, &ds::DataSource::dataSetChanged, this, [this] { protegido([this] { dsVendasDataChange(); }); });
        auto *propostas = PaginasRelacionadas.value(QStringLiteral("TsPropostas"))->findChild<ds::DbGrid *>(QStringLiteral("GradeTsPropostas"));
        // A double click opens the proposal form on the proposal, when it is registered.
        connect(propostas, &ds::DbGrid::cellDoubleClicked, this, [this] {
            protegido([this] {
                Cadeia &lista = *DMSearch->cds_ImovelPropostas;
                if (!janelaRegistrada(QStringLiteral("TFrm_Proposta")) || !lista.isActive() || lista.isEmpty())
                    return;
                // The key is copied before the form opens. Afterwards the list is read again and
                // the page reloaded, since the proposal may have been changed there.
                const QVariant proposta = lista.field(QStringLiteral("IR_CODIGO")).value();
                ExibirJanelaRegistrada(this, QStringLiteral("TFrm_Proposta"), [&proposta](QWidget &j) { j.setProperty("proposta", proposta); });
                lista.refresh();
                mostrarPaginaRelacionada(PaginasRelacionadas.value(QStringLiteral("TsPropostas")));
            });
        });
        propostas->onDrawRow = [](ds::DataSet &d, int, ds::DbGrid::EstiloLinha &estilo) {
            estilo.texto = CorDaProposta(d.field(QStringLiteral("IR_EXCLUIDO")).asString(), d.field(QStringLiteral("IR_VALIDADEPROPOSTADATA")).asDate(),
                                         d.field(QStringLiteral("IR_VALIDADECONTRAPROPOSTADATA")).asDate(), Relogio::Hoje());
            // The selected row takes the same colour, so a proposal's state can still be told
            // while it is selected.
            estilo.selecao = estilo.texto;
        };
    }
}

// The current receipt's items and the counts of both lists; a failure
// leaves the page as it was.
void TFrm_Cad_Imoveis::DsReciboImovelDataChange()
{
    try {
        Cadeia &recibos = *DM_2->cds_recibproFiltro;
        // A receipt without a code has no items to ask for, so the labels and the items list are
        // left as they are.
        if (!recibos.isActive() || recibos.isEmpty() || recibos.field(QStringLiteral("RP_CODIGO")).asString().trimmed().isEmpty())
            return;
        // The items depend on the receipt's code, so each new receipt closes the list, changes the
        // parameter and opens it again; both counts are taken after that.
        Cadeia &itens = *DM_2->cds_DReProFiltro;
        itens.close();
        itens.setParam(QStringLiteral("drp_recibo"), recibos.field(QStringLiteral("RP_CODIGO")).value());
        itens.open();
        LbItensRecibos->setText(RotuloItensRecibo(itens.recordCount()));
        LbRecibos->setText(RotuloRecibos(recibos.recordCount()));
    } catch (...) {
    }
}

// A sale the buyer pays to the agency in instalments shows them; a link to
// a receivable account that no longer exists is dropped (an account not yet
// split into instalments keeps it).
void TFrm_Cad_Imoveis::dsVendasDataChange()
{
    Cadeia &vendas = *DMSearch->cds_vendas;
    // m_lendoParcelas stops a second entry. Reading the instalments may write to the sales list,
    // whose signals are connected to this very method. A closed or empty list, or a sale without
    // the "S" in VE_IMOVELPROPRIO, has nothing to read.
    if (m_lendoParcelas || !DM_2 || !vendas.isActive() || vendas.isEmpty()
        || vendas.field(QStringLiteral("VE_IMOVELPROPRIO")).asString() != S)
        return;
    m_lendoParcelas = true;
    // Resets the flag on an exception too; otherwise one failure would block the instalments until
    // the form is opened again.
    const auto fim = qScopeGuard([this] { m_lendoParcelas = false; });
    Cadeia &parcelas = *DM_2->cds_VendascontasreceberParc;
    // The rule decides when a change must be written, and the data module does the writing: the
    // lambda is the one link between them.
    LerParcelasVenda(vendas, parcelas, [this](Cadeia &c) { m_dm.AplicarAlteracoes(c); });
    const bool comParcelas = parcelas.isActive() && !parcelas.isEmpty();
    PnlParcelas->setVisible(comParcelas);
    // The button also needs its window registered. atualizarBotoesJanelas applies the same two
    // conditions, so either method may run last.
    BtnAbrir->setEnabled(comParcelas && janelaRegistrada(QStringLiteral("TFrm_Cad_ContasReceber")));
}

// The novelties page: a dated note per row, written by the logged user.
void TFrm_Cad_Imoveis::montarNovidades()
{
    QWidget *pagina = PaginasRelacionadas.value(QStringLiteral("TSNovidades"));
    auto *fonte = pagina->findChild<ds::DbGrid *>(QStringLiteral("GradeTSNovidades"))->dataSource();
    auto *linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Descrição"), pagina));
    auto *descricao = new QLineEdit(pagina);
    descricao->setObjectName(QStringLiteral("EdtNovidade"));
    ds::FieldBinding::ligar(descricao, fonte, QStringLiteral("IN_DESCRICAO"));
    linha->addWidget(descricao, 1);
    BtnAdicionaNovidade = BotaoImovel(pagina, "BtnAdicionaNovidade", QStringLiteral("Adiciona Novidade"));
    BtnGravaNovidade = BotaoImovel(pagina, "BtnGravaNovidade", QStringLiteral("Grava Novidade"));
    BtnExcluiNovidade = BotaoImovel(pagina, "BtnExcluiNovidade", QStringLiteral("Exclui Novidade"));
    for (QPushButton *b : {BtnAdicionaNovidade, BtnGravaNovidade, BtnExcluiNovidade})
        linha->addWidget(b);
    static_cast<QVBoxLayout *>(pagina->layout())->addLayout(linha);
    Cadeia &novidades = m_dm.cds_imovelnovidades;
    // `novidades` refers to a member of the data module and not to a local variable, so the slots
    // may go on using the reference after this method returns.
    connect(BtnAdicionaNovidade, &QPushButton::clicked, this, [this, &novidades, descricao] {
        protegido([&] {
            novidades.append();
            descricao->setFocus();
        });
    });
    connect(BtnGravaNovidade, &QPushButton::clicked, this, [this, &novidades] {
        protegido([&] {
            if (editando(novidades))
                novidades.post();
        });
    });
    connect(BtnExcluiNovidade, &QPushButton::clicked, this, [this, &novidades] {
        protegido([&] {
            // A note not yet saved is dropped without a question. A stored one is deleted only
            // after a yes, and an empty list does nothing.
            if (novidades.state() == DataSetState::Insert)
                novidades.cancel();
            else if (!novidades.isEmpty()
                     && Dialogos::MessageDlg(QStringLiteral("Deseja realmente excluir este registro?"), Dialogos::Tipo::Confirmacao,
                                             Dialogos::BotaoSim | Dialogos::BotaoNao)
                            == Dialogos::Sim)
                novidades.deleteRecord();
        });
    });
    // While a note is being inserted the delete button is enabled even if the list is otherwise
    // empty, because it then means cancel. A closed list leaves the buttons as they are.
    const auto DsImovelNovidadesDataChange = [this, &novidades] {
        if (!novidades.isActive())
            return;
        BtnExcluiNovidade->setEnabled(!novidades.isEmpty() || novidades.state() == DataSetState::Insert);
        BtnGravaNovidade->setEnabled(editando(novidades));
    };
    for (auto sinal : {&ds::DataSource::stateChanged, &ds::DataSource::dataSetChanged, &ds::DataSource::scrolled})
        connect(fonte, sinal, this, DsImovelNovidadesDataChange);
    connect(fonte, &ds::DataSource::dataChanged, this, DsImovelNovidadesDataChange);
}

// A consult-only user (the registry's right or the page's) writes no photo,
// attachment or video.
bool TFrm_Cad_Imoveis::arquivosSomenteLeitura(const char *direitoAba) const
{
    // Either right at "C" is enough: a page's own right cannot give back what the registry's right
    // has taken away.
    return direito("US_CADIMOVEIS") == QLatin1String("C") || direito(direitoAba) == QLatin1String("C");
}

void TFrm_Cad_Imoveis::montarFotosAnexosVideos()
{
    // Clears a page for its panel. The notice goes first, with its own layout item; then takeAt
    // hands over each item that is left, such as the stretch, and whoever takes an item must
    // delete it.
    const auto trocarAviso = [this](const char *nome, QWidget *conteudo) {
        QWidget *pagina = PaginasRelacionadas.value(QString::fromLatin1(nome));
        delete pagina->findChild<QLabel *>(QStringLiteral("LblIndisponivel"));
        QLayout *layout = pagina->layout();
        while (QLayoutItem *item = layout->takeAt(0))
            delete item;
        layout->addWidget(conteudo);
    };
    // The inspection tab needs both data modules. Without the second one the page keeps its
    // notice.
    if (DM_2) {
        AbaVistorias = new AbaVistoria(m_dm, *DM_2, PaginasRelacionadas.value(QStringLiteral("TSVistoria")));
        trocarAviso("TSVistoria", AbaVistorias);
        AbaVistorias->DefinirSomenteLeitura(arquivosSomenteLeitura("US_CADIMOVEISVISTORIA"));
    }

    QWidget *paginaFotos = PaginasRelacionadas.value(QStringLiteral("TSFotos"));
    AbaFotos = new AbaFotosImovel(m_dm, paginaFotos);
    trocarAviso("TSFotos", AbaFotos);
    AbaFotos->DefinirSomenteLeitura(arquivosSomenteLeitura("US_CADIMOVEISFOTOS"));
    // Changed photos mark the property for update on the site. If no edit was open, that mark is
    // saved at once.
    connect(AbaFotos, &AbaFotosImovel::FotosAlteradas, this, [this] { protegido([this] { BtnMarcarparaalterarClick(); }); });
    // Lets the tab ask at any moment whether the property is being edited, without knowing the
    // form or its data set.
    AbaFotos->RegistroEmEdicao = [this] { return editando(controle().dados()); };
    // Reads the current row again, and only in Browse, so the new state is shown without losing
    // anything the user is typing.
    connect(AbaFotos, &AbaFotosImovel::SituacaoSiteMarcada, this, [this] {
        protegido([this] {
            ds::ClientDataSet &d = controle().dados();
            if (d.state() == DataSetState::Browse && !d.isEmpty())
                d.refreshRecord();
        });
    });

    QWidget *paginaAnexos = PaginasRelacionadas.value(QStringLiteral("TSAnexos"));
    AbaAnexosImovel = new AbaAnexos({QStringLiteral("I"), QStringLiteral("Imovel_Anexos.ini"), QStringLiteral("imóvel"),
                                     QStringLiteral("Tabela de Preços, Matrículas, Escrituras, Documentos Anexos:"), "SpeedButton4",
                                     "SpeedButton6", "SpeedButton5"},
                                    m_dm.Servidor + u':' + m_dm.CaminhoArquivos, LocaisFotos::PastaUsuario(m_dm, QString()),
                                    paginaAnexos);
    AbaAnexosImovel->setObjectName(QStringLiteral("AbaAnexos"));
    trocarAviso("TSAnexos", AbaAnexosImovel);
    AbaAnexosImovel->DefinirSomenteLeitura(arquivosSomenteLeitura("US_CADIMOVEISANEXOS"));

    QWidget *paginaVideos = PaginasRelacionadas.value(QStringLiteral("TSVideos"));
    PainelVideos = new PainelVideosImovel(m_dm.cds_imoveisvideos, paginaVideos);
    // Unlike the three pages above, this one keeps the grid that montarRelacionadas gave it, and
    // the panel is added below.
    static_cast<QVBoxLayout *>(paginaVideos->layout())->addWidget(PainelVideos);
    // This edit belongs to the property's own record, not to a row of the videos list, so typing
    // in it puts the property in edit.
    ligar(PainelVideos->EdtVideo, "IM_URLVIDEO");
    PainelVideos->DefinirSomenteLeitura(arquivosSomenteLeitura("US_CADIMOVEISVIDEOS"));
    auto *grade = paginaVideos->findChild<ds::DbGrid *>(QStringLiteral("GradeTSVideos"));
    connect(grade, &QAbstractItemView::doubleClicked, this, [this] { protegido([this] { PainelVideos->GridVideoDblClick(); }); });
    for (auto sinal : {&ds::DataSource::stateChanged, &ds::DataSource::dataSetChanged, &ds::DataSource::scrolled})
        connect(grade->dataSource(), sinal, PainelVideos, &PainelVideosImovel::DsImoveisVideosDataChange);
}

void TFrm_Cad_Imoveis::mostrarSituacao(QWidget *pagina)
{
    ds::ClientDataSet &d = controle().dados();
    for (const PainelSituacao &p : PaineisSituacao) {
        // Pages that are not in the table fall through the loop without a query, so
        // mostrarPaginaRelacionada may call this for any list page.
        if (PaginasRelacionadas.value(QString::fromLatin1(p.pagina)) != pagina)
            continue;
        // Asked of the database each time the page is shown, as the rental, sale, reservation or
        // visit may have been changed from another window.
        SqlQuery q(m_dm.SQLConnect());
        q.setSql(QString::fromLatin1(p.sql));
        q.setParam(QStringLiteral("PIMOVEL"), d.field(QStringLiteral("IM_CODIGO")).value());
        q.open();
        auto *painel = pagina->findChild<QWidget *>(QStringLiteral("Pnl") + QString::fromLatin1(p.pagina).mid(2));
        // Panel and text are opposites: with a row found the panel shows its code, and without one
        // the page says so and the code is emptied. An old code left there would be opened by the
        // consult button.
        painel->setVisible(!q.eof());
        pagina->findChild<QLabel *>(QStringLiteral("LblSemSituacao"))->setVisible(q.eof());
        painel->findChild<QLabel *>(QStringLiteral("LblCodigoSituacao"))->setText(q.eof() ? QString() : q.value(0).toString());
        painel->findChild<QPushButton *>(QString::fromLatin1(p.consulta))->setVisible(direito(p.direito) != N);
        // The action button must pass up to three tests: the user's right, the status and the
        // offer. An available property offered for sale alone shows "Vender" and not "Locar";
        // "Reservar" needs no offer, and "Visitar" not even the status.
        const bool disponivel = d.field(QStringLiteral("STATUS")).asString() == QStringLiteral("DISPONÍVEL");
        pagina->findChild<QPushButton *>(QString::fromLatin1(p.nomeAcao))
            ->setVisible(direito(p.direito) != N && (!p.disponivel || disponivel)
                         && (!p.oferta || d.field(QString::fromLatin1(p.oferta)).asString() == S));
    }
}

void TFrm_Cad_Imoveis::CarregarInteressadosCompativeis()
{
    ds::ClientDataSet &d = controle().dados();
    if (!DMSearch || !d.isActive() || d.isEmpty() || d.field(QStringLiteral("IM_CODIGO")).isNull())
        return;
    // A null price becomes a zero amount, so the profile holds a number in both places.
    const auto valor = [&d](const char *c) {
        const ds::Field &f = d.field(QString::fromLatin1(c));
        return f.isNull() ? Currency() : f.asCurrency();
    };
    PerfilImovel perfil{d.field(QStringLiteral("IM_TIPO")).asString(), d.field(QStringLiteral("IM_OFERTA_VENDA")).asString() == S,
                        d.field(QStringLiteral("IM_OFERTA_LOCACAO")).asString() == S, valor("IM_VALORESPVENDA"),
                        valor("IM_VALORESPLOCACAO"), std::nullopt};
    // Left unset when the field is null, so an unknown number of bedrooms is not taken for zero
    // bedrooms.
    if (!d.field(QStringLiteral("IM_QUANTQUARTOS")).isNull())
        perfil.quartos = d.field(QStringLiteral("IM_QUANTQUARTOS")).asInteger();
    const ConsultaMontada m = MontarInteressadosCompativeis(perfil);
    Cadeia &lista = *DMSearch->cds_intimoveis;
    // The statement's text itself depends on the profile, not just its values, so the list is
    // closed and gets a new text and new parameters before it is opened.
    lista.close();
    lista.dst().setSql(m.sql);
    for (const auto &[nome, v] : m.parametros)
        lista.dst().setParam(nome, v);
    lista.open();
}

void TFrm_Cad_Imoveis::TSInteressadosShow()
{
    ds::ClientDataSet &d = controle().dados();
    if (!DMSearch || !d.isActive() || d.isEmpty())
        return;
    // Loaded first, because the count read next decides both the label and the e-mail button,
    // which needs the agency's setting and at least one prospect.
    CarregarInteressadosCompativeis();
    const int quantos = DMSearch->cds_intimoveis->recordCount();
    BtnEnviaEmailAgenciador->setEnabled(configuracao("CF_ATIVARVELQUORASERVER") == S && quantos > 0);
    LblQuantidade->setText(QStringLiteral("Existem %1 interessados neste tipo de ").arg(quantos) + NomeImovel());
    const QVariant codigo = d.field(QStringLiteral("IM_CODIGO")).value();
    for (const auto &[lista, parametro] : {std::pair{DMSearch->cds_imlocado, "PCODIMOVEL"}, std::pair{DMSearch->cds_interessadoimoveis, "PII_IMOVEL"}})
        apontarLista(*lista, QString::fromLatin1(parametro), codigo);
    LblQuantidade2->setText(QStringLiteral("Existem %1 clientes que demonstraram interesse ").arg(DMSearch->cds_interessadoimoveis->recordCount()));
}

// The main owner's share: what the co-owners leave of 100 %.
void TFrm_Cad_Imoveis::mostrarPercentualProprietario()
{
    LblPercentual->setText(PercentualProprietarioPrincipal(m_dm.SQLConnect(), controle().dados().field(QStringLiteral("IM_CODIGO")).value()));
}

void TFrm_Cad_Imoveis::BtnIncluiParticipanteClick()
{
    ds::ClientDataSet &d = controle().dados();
    const bool comImovel = d.isActive() && !d.isEmpty();
    // A consult-only user (of the registry or of this page) only looks: the
    // owner-change wizard is not offered.
    const bool consulta = controle().somenteLeitura() || direito("US_CADIMOVEIS") == QLatin1String("C")
                          || direito("US_CADIMOVEISPARTICIPANTES") == QLatin1String("C");
    // Under a running contract the participants change through the owner wizard, so that question
    // takes the place of the dialog. A consult-only user skips it and gets the dialog, which is
    // told to be read-only.
    if (comImovel && !consulta && PossuiLocacaoAtiva(m_dm.SQLConnect(), d.field(QStringLiteral("IM_CODIGO")).asInteger())) {
        perguntarAlteracaoProprietarios();
        return;
    }
    // The dialog works on the stored property, so a pending edit must be saved or given up first.
    if (editando(d)) {
        Dialogos::MessageDlg(QStringLiteral("Por favor, grave o registro da locação antes de incluir os participantes!"),
                             Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
        return;
    }
    if (!comImovel) {
        Dialogos::MessageDlg(QStringLiteral("Selecione ou salve um ") + NomeImovel() + QStringLiteral(" antes de incluir participantes!"),
                             Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
        return;
    }
    {
        // The inner block destroys the dialog before the list behind it is read again.
        TFrm_IncluiParticipante dialogo(this, m_dm, consulta);
        if (outrosRamos())
            dialogo.setWindowTitle(QStringLiteral("PARTICIPANTES DO ") + NomeImovel());
        dialogo.LblLocacao->setText(d.field(QStringLiteral("IM_CODIGO")).displayText());
        dialogo.LblProprietario->setText(d.field(QStringLiteral("CL_NOME")).asString());
        dialogo.exec();
    }
    // Read again whatever the user did in the dialog; the main owner's share follows from these
    // rows, so it comes after them.
    apontarLista(m_dm.cds_imovelparticipantes, QStringLiteral("PIP_IMOVEL"), d.field(QStringLiteral("IM_CODIGO")).value());
    mostrarPercentualProprietario();
}

void TFrm_Cad_Imoveis::BtnEnviaEmailAgenciadorClick()
{
    ds::ClientDataSet &d = controle().dados();
    if (!d.isActive() || d.isEmpty() || d.field(QStringLiteral("IM_CODIGO")).isNull()) {
        Dialogos::MessageBox(QStringLiteral("Desculpe, não existe nenhum imóvel selecionado até o momento."), QStringLiteral("Erro (Envio Email)"),
                             Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        return;
    }
    if (m_dm.AvisarCorretoresNovoImovel)
        m_dm.AvisarCorretoresNovoImovel(d.field(QStringLiteral("IM_CODIGO")).asString());
    Dialogos::MessageBox(QStringLiteral("E-mail na lista de pendências dos corretores dos clientes interessados."), QStringLiteral("Sucesso (Email)"),
                         Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
}

// The user reports of the group "IMOVEIS" over the listed properties; the
// generator (another part's window, registered when it exists) opens only
// when the group has a template.
void TFrm_Cad_Imoveis::BtnRelatorioClick()
{
    if (!BtnRelatorio->isEnabled())
        return;
    // The report takes its rows from the list as it stands, so the user's search also decides what
    // is printed.
    relusr::ConjuntoColocado lista = relusr::ConjuntoDaLista(QStringLiteral("Imovel"), m_dm.cds_imoveis);
    // Passes on the order the user chose by clicking a title, so the report comes out sorted like
    // the grid.
    lista.ordem = controle().dados().indexFieldNames();
    relusr::AbrirGeradorRelatorios(this, m_dm.SQLConnect(), relusr::AberturaDoCadastro(QStringLiteral("IMOVEIS"), lista));
}

void TFrm_Cad_Imoveis::BtnDocumentosClick()
{
    ds::ClientDataSet &d = controle().dados();
    // The templates are filled from one property, so its code must exist; a list that is closed or
    // empty ends here with a message.
    if (!d.isActive() || d.isEmpty() || d.field(QStringLiteral("IM_CODIGO")).isNull()) {
        Dialogos::MessageDlg(QStringLiteral("Por Favor, selecione um ") + NomeImovel() + QStringLiteral(" antes de gerar documentos!"),
                             Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
        return;
    }
    AbrirGeradorDoRegistro(this, m_dm.SQLConnect(),
                           {QStringLiteral("I"), QStringLiteral("IMOVEL"),
                            QStringLiteral("Não existe nenhum modelo de documento cadastrado para utilizar dados dos imóveis!"),
                            QStringLiteral("IMOVEISDOCS"), QStringLiteral("ID_IMOVEL")},
                           d.field(QStringLiteral("IM_CODIGO")).value());
}

void TFrm_Cad_Imoveis::BtnTaxaClick()
{
    ds::ClientDataSet &d = controle().dados();
    // The fees window reads by the stored code, so a pending edit is refused before anything else.
    if (editando(d)) {
        Dialogos::MessageDlg(QStringLiteral("Para visualizar as taxas você deve gravar ou cancelar a edição deste registro."),
                             Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
        return;
    }
    const RegistroJanelas::Fabrica fabrica = RegistroJanelas::Principal().FabricaDe(QStringLiteral("TFrm_MostraTaxas"));
    if (!fabrica || !d.isActive() || d.isEmpty())
        return;
    // The window gets this form as parent and might be destroyed before the guard runs. A QPointer
    // turns null in that case, and deleting null does nothing.
    QPointer<QWidget> taxas = fabrica(this);
    if (!taxas)
        return;
    const auto libera = qScopeGuard([&taxas] { delete taxas.data(); });
    // The window's type is known here by name alone, so it receives its input through dynamic
    // properties, which must be set before it is shown.
    taxas->setProperty("tipo", QStringLiteral("IMÓVEIS"));
    taxas->setProperty("codigo", d.field(QStringLiteral("IM_CODIGO")).asInteger());
    ExibirModal(taxas, true);
}

void TFrm_Cad_Imoveis::BtnAtualizaClick()
{
    ds::ClientDataSet &d = controle().dados();
    const QString titulo = QStringLiteral("Atenção (Atualiza Status)");
    if (!d.isActive() || d.isEmpty() || editando(d)) {
        Dialogos::MessageBox(QStringLiteral("Para atualizar a situação você deve gravar o cadastro do ") + NomeImovel() + u'.', titulo,
                             Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
        return;
    }
    const int codigo = d.field(QStringLiteral("IM_CODIGO")).asInteger();
    // Reads the status from the table and not from the loaded row, which would still hold the old
    // value after the recalculation.
    const auto situacao = [this, codigo] {
        SqlQuery q(m_dm.SQLConnect());
        q.setSql(QStringLiteral("select IM_STATUS from IMOVEIS where IM_CODIGO = :PCODIGO"));
        q.setParam(QStringLiteral("PCODIGO"), codigo);
        q.open();
        return q.value(0).toString();
    };
    const QString antes = situacao();
    if (m_dm.AtualizarStatusImovel)
        m_dm.AtualizarStatusImovel(codigo);
    // A changed status is brought to the screen by searching for the property's code, which
    // reloads the record and replaces the search in force. An unchanged one just gets the message.
    if (situacao() != antes) {
        EdtPesquisa->setText(QString::number(codigo));
        BtnExecutaPesquisa->click();
        return;
    }
    Dialogos::MessageBox(QStringLiteral("Não foi necessário alterar o \"status\" pois está de acordo com a posição atual."), titulo,
                         Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
}

// ---------------------------------------------------------------- windows of other parts

bool TFrm_Cad_Imoveis::janelaRegistrada(const QString &classe) const
{
    return RegistroJanelas::Principal().TemJanela(classe);
}

// A button that opens another part's window is enabled while that window is
// registered and, for those on the current property, while one is shown.
void TFrm_Cad_Imoveis::atualizarBotoesJanelas()
{
    const ds::ClientDataSet &d = controle().dados();
    // In this method "consulta" means the list is open and at rest, even if empty; "comRegistro"
    // also asks for a current row. During an edit both are false, so the buttons that use them are
    // disabled.
    const bool consulta = d.isActive() && d.state() == DataSetState::Browse;
    const bool comRegistro = consulta && !d.isEmpty();
    for (const auto &[nome, classe] : BotoesJanelas) {
        // The table holds names, so a button that does not exist at this moment is simply passed
        // over.
        auto *b = findChild<QPushButton *>(QString::fromLatin1(nome));
        if (!b)
            continue;
        bool habilitado = janelaRegistrada(QString::fromLatin1(classe));
        const QLatin1String n(nome);
        // The other buttons in the table depend on the registered window alone. The branches add
        // what some of them need besides: an open list for the filter and the report, a record for
        // groups and documents, a contract for the three rental histories, and a recorded change
        // of value for the price history.
        if (n == QLatin1String("BtnFiltrarEspecial") || n == QLatin1String("BtnRelatorio"))
            habilitado = habilitado && consulta;
        else if (n == QLatin1String("BtnDocumentos"))
            habilitado = habilitado && comRegistro && GeradorRegistrado(QStringLiteral("I"));
        else if (n == QLatin1String("BtnGrupos") || n == QLatin1String("BtnMapas"))
            habilitado = habilitado && comRegistro;
        else if (n == QLatin1String("BtnReajustes") || n == QLatin1String("BtnRecebimentos") || n == QLatin1String("BtnPagamentos"))
            habilitado = habilitado && comRegistro && !m_semLocacoes;
        else if (n == QLatin1String("BtnHistorico") || n == QLatin1String("SpeedButton1"))
            habilitado = habilitado && comRegistro
                         && (!d.field(QStringLiteral("IM_VALORVENDAALTDATA")).isNull() || !d.field(QStringLiteral("IM_VALORLOCACAOALTDATA")).isNull());
        else if (n == QLatin1String("BtnAbrir"))
            habilitado = habilitado && DM_2 && DM_2->cds_VendascontasreceberParc->isActive() && !DM_2->cds_VendascontasreceberParc->isEmpty();
        b->setEnabled(habilitado);
    }
    BtnMarcados->setEnabled(consulta);
    // The map is no window: the desktop's browser shows it.
    BtnMapas->setEnabled(comRegistro);
}

QWidget *TFrm_Cad_Imoveis::janelaAberta(const QString &classe) const
{
    // The one shown, else any (a window the action has just created may not
    // be shown yet).
    QWidget *qualquer = nullptr;
    for (QWidget *w : QApplication::allWidgets()) {
        // inherits() compares class names through the meta-object, so derived windows count as
        // well and this file needs no header of the other window.
        if (!w->inherits(classe.toLatin1().constData()))
            continue;
        if (w->isVisible())
            return w;
        qualquer = w;
    }
    return qualquer;
}

// The contract on the property's rentals page (read on the property when
// the page was not).
int TFrm_Cad_Imoveis::locacaoAtual()
{
    ds::ClientDataSet &d = controle().dados();
    if (!DMSearch || !d.isActive() || d.isEmpty())
        return 0;
    Cadeia &locacoes = *DMSearch->cds_locacoes;
    const QVariant codigo = d.field(QStringLiteral("IM_CODIGO")).value();
    // The list is pointed at the property only when it is closed or on another one; otherwise the
    // row the user selected on the rentals page stays the one used.
    if (!locacoes.isActive() || locacoes.param(QStringLiteral("lo_imovel")) != codigo)
        apontarLista(locacoes, QStringLiteral("lo_imovel"), codigo);
    // 0 stands for "no contract", and the history windows receive it as such.
    return locacoes.isEmpty() ? 0 : locacoes.field(QStringLiteral("LO_CODIGO")).asInteger();
}

// A contract history: the main window's action opens the window (or brings
// it forward); it then shows the contract, its grid focused.
void TFrm_Cad_Imoveis::abrirHistoricoLocacao(const QString &acao, const QString &classe, const char *grade)
{
    // The contract is found before the action runs, because opening the other window takes the
    // focus and may touch the same shared lists.
    const int locacao = locacaoAtual();
    ExecucaoAcoes::ExecutarAcao(acao);
    // The action returns no window, so it is looked for by class. If none is found the method ends
    // without a message.
    QWidget *janela = janelaAberta(classe);
    if (!janela)
        return;
    janela->setProperty("locacao", locacao);
    if (auto *g = janela->findChild<QWidget *>(QString::fromLatin1(grade)))
        g->setFocus();
}

// Jumps to a registry on a record: its action opens it (or brings it
// forward), the key goes into its search and the search runs.
void TFrm_Cad_Imoveis::consultarRegistro(const QString &acao, const QString &classe, const QString &chave)
{
    ExecucaoAcoes::ExecutarAcao(acao);
    // The search line and its button belong to the base form, so a cast to it is enough to drive
    // any registry. A window that is no registry gives null and is left alone.
    auto *registro = qobject_cast<TFrm_Cad_Pai *>(janelaAberta(classe));
    if (!registro)
        return;
    registro->EdtPesquisa->setText(chave.trimmed());
    registro->BtnExecutaPesquisa->click();
}

// A rental, sale, reservation or visit of the property begins in its own
// registry: after the user's yes the registry opens, a new record is begun
// and linked to the property, whose code then runs through the link field's
// own rules (the values it brings).
void TFrm_Cad_Imoveis::iniciarRegistro(const QString &acao, const QString &classe, const QString &pergunta, const QString &campoImovel)
{
    ds::ClientDataSet &d = controle().dados();
    if (!d.isActive() || d.isEmpty())
        return;
    if (Dialogos::MessageDlg(pergunta + NomeImovel() + u'?', Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao)
        != Dialogos::Sim)
        return;
    // Code and address are copied out before the action runs, so nothing the other registry does
    // to shared data can change what is linked.
    const QVariant codigo = d.field(QStringLiteral("IM_CODIGO")).value();
    const QVariant endereco = d.field(QStringLiteral("IM_ENDERECO")).value();
    ExecucaoAcoes::ExecutarAcao(acao);
    if (auto *registro = qobject_cast<TFrm_Cad_Pai *>(janelaAberta(classe)))
        IniciarRegistroDoImovel(*registro, campoImovel, codigo, endereco);
}


void TFrm_Cad_Imoveis::BtnGruposClick()
{
    ds::ClientDataSet &d = controle().dados();
    // The groups window works on one property, so a closed or empty list has nothing to open it
    // for.
    if (!d.isActive() || d.isEmpty())
        return;
    const QString endereco = d.field(QStringLiteral("IM_ENDERECO")).asString();
    ExibirJanelaRegistrada(this, QStringLiteral("TFrm_Grupos_Imoveis"), [this, &endereco](QWidget &grupos) {
        if (auto *l = grupos.findChild<QLabel *>(QStringLiteral("LblTitulo")))
            l->setText(QStringLiteral("Cadastro de Grupos dos ") + NomeImoveis());
        grupos.setWindowTitle(QStringLiteral("Grupos de ") + NomeImoveis() + QStringLiteral(" - Cadastro "));
        if (auto *l = grupos.findChild<QLabel *>(QStringLiteral("LblLocacao")))
            l->setText(endereco);
    });
}

void TFrm_Cad_Imoveis::BtnMapasClick()
{
    ds::ClientDataSet &d = controle().dados();
    if (!d.isActive() || d.isEmpty())
        return;
    if (!AbrirMapaImovel(d))
        Dialogos::MessageDlg(QStringLiteral("Não foi possível abrir o mapa do imóvel."), Dialogos::Tipo::Erro, Dialogos::BotaoOk);
}

void TFrm_Cad_Imoveis::BtnFiltrarEspecialClick()
{
    const RegistroJanelas::Fabrica fabrica = RegistroJanelas::Principal().FabricaDe(QStringLiteral("TFrm_FiltroImoveisEspecial"));
    if (!fabrica)
        return;
    // The window has this form as parent and the unique_ptr as owner. Deleting it at the end of
    // the method also takes it off the parent's list, so it is not freed twice.
    std::unique_ptr<QWidget> janela(fabrica(this));
    // The base form applies the filter, so the window must be a TFrm_FiltroEspecial; any other
    // type is freed unused.
    if (auto *filtro = qobject_cast<TFrm_FiltroEspecial *>(janela.get()))
        AplicarFiltroEspecial(*filtro);
}

// "Integração": the website marking screen, one at a time, behind the busy
// panel's own text.
void TFrm_Cad_Imoveis::SpeedButton10Click()
{
    const QString antes = pnBuscandoRegistrosInterior->text();
    pnBuscandoRegistrosInterior->setText(QStringLiteral("ABRINDO INTEGRAÇÃO"));
    pnBuscandoRegistros->show();
    // Puts back the panel's usual text and hides it on each way out, an exception included. The
    // text is shared with the searches, so a leftover would show up there.
    const auto volta = qScopeGuard([this, antes] {
        pnBuscandoRegistrosInterior->setText(antes);
        pnBuscandoRegistros->hide();
    });
    // Gives the panel a chance to be painted before the action blocks the loop. User input is held
    // back, so a second click cannot start the action again.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    ExecucaoAcoes::ExecutarAcao(QStringLiteral("Op_ImoveisPublicacao"));
}

// "&Relação": the property report filter on the current property, as the
// interest list.
void TFrm_Cad_Imoveis::BtnRelacaoClick()
{
    ds::ClientDataSet &d = controle().dados();
    // With no current property a null goes in as first and last code, and the filter window opens
    // without one.
    const QVariant codigo = d.isActive() && !d.isEmpty() ? d.field(QStringLiteral("IM_CODIGO")).value() : QVariant();
    ExibirJanelaRegistrada(this, QStringLiteral("TFrm_FiltroImoveis"), [&codigo](QWidget &filtro) {
        filtro.setProperty("tipoRelatorio", 1);
        filtro.setProperty("ordem", 0);
        // The same code as first and last limits the report to this one property.
        filtro.setProperty("codigoInicial", codigo);
        filtro.setProperty("codigoFinal", codigo);
    });
}

void TFrm_Cad_Imoveis::BtnPropostaClick()
{
    ExibirJanelaRegistrada(this, QStringLiteral("TFrm_Proposta"), [](QWidget &proposta) { proposta.setProperty("Origem", QStringLiteral("IMOVEL")); });
    if (DMSearch && DMSearch->cds_ImovelPropostas->isActive())
        DMSearch->cds_ImovelPropostas->refresh();
    mostrarPaginaRelacionada(PaginasRelacionadas.value(QStringLiteral("TsPropostas")));
}

// The owner receipts of the property: one window, brought forward when open.
void TFrm_Cad_Imoveis::BtnPagamentos1Click()
{
    ds::ClientDataSet &d = controle().dados();
    if (!d.isActive() || d.isEmpty())
        return;
    // An open window is brought forward as it is; the property's code is handed over to a new one
    // alone.
    QWidget *janela = janelaAberta(QStringLiteral("TFrm_EstornaQuitacaoImovel"));
    if (!janela) {
        const RegistroJanelas::Fabrica fabrica = RegistroJanelas::Principal().FabricaDe(QStringLiteral("TFrm_EstornaQuitacaoImovel"));
        if (!fabrica)
            return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        janela = fabrica(this);
        if (!janela)
            return;
        // The window is shown without waiting for it, and no pointer is kept here, so it frees
        // itself when closed.
        janela->setAttribute(Qt::WA_DeleteOnClose);
        janela->setProperty("imovel", d.field(QStringLiteral("IM_CODIGO")).asInteger());
    }
    janela->show();
    janela->raise();
    janela->activateWindow();
    // The list behind the window may hold receipts changed there, so it is read again after the
    // window comes up. A failure is not worth a message.
    try {
        if (DM_2 && DM_2->cds_recibproFiltro->isActive())
            DM_2->cds_recibproFiltro->refresh();
    } catch (const std::exception &) {
        // the page keeps what it showed
    }
}

void TFrm_Cad_Imoveis::BtnHistoricoClick()
{
    ds::ClientDataSet &d = controle().dados();
    if (!d.isActive() || d.isEmpty())
        return;
    const int imovel = d.field(QStringLiteral("IM_CODIGO")).asInteger();
    ExibirJanelaRegistrada(this, QStringLiteral("TFrmImoveisAltValor"), [imovel](QWidget &historico) { historico.setProperty("imovel", imovel); });
}

void TFrm_Cad_Imoveis::BtnHistoricoProprietarioClick()
{
    ds::ClientDataSet &d = controle().dados();
    if (!d.isActive() || d.isEmpty())
        return;
    TFrmImoveisAltProprietario historico(this, m_dm, d.field(QStringLiteral("IM_CODIGO")).asInteger());
    historico.exec();
}

// "&Abrir Parcelas": the receivables registry on the sale's account.
void TFrm_Cad_Imoveis::BtnAbrirClick()
{
    ds::ClientDataSet &d = controle().dados();
    if (!d.isActive() || d.isEmpty() || d.field(QStringLiteral("VE_CODIGO")).isNull())
        return;
    // The sale is tied to its receivable by CR_VENDA. With no account found, an empty key goes on
    // to the registry.
    SqlQuery q(m_dm.SQLConnect());
    q.setSql(QStringLiteral("Select CR_CONTA FROM CONTASRECEBER WHERE CR_VENDA = :PVENDA"));
    q.setParam(QStringLiteral("PVENDA"), d.field(QStringLiteral("VE_CODIGO")).value());
    q.open();
    AbrirRegistroModal(this, QStringLiteral("TFrm_Cad_ContasReceber"), q.eof() ? QString() : q.value(0).toString());
    // The accounts may have been split or changed in that registry, so the instalments shown here
    // are read again.
    if (DM_2 && DM_2->cds_VendascontasreceberParc->isActive())
        DM_2->cds_VendascontasreceberParc->refresh();
}

// The title buttons append the district's name, or the condominium's (the
// development's when there is no condominium), to the site title.
void TFrm_Cad_Imoveis::acrescentarAoTitulo(const QString &texto)
{
    ds::ClientDataSet &d = controle().dados();
    // podeAlterar is asked before edit(), so a user without the right causes no edit at all. A new
    // record in an otherwise empty list is accepted.
    if (!d.isActive() || (d.isEmpty() && !editando(d)) || !controle().podeAlterar())
        return;
    if (!editando(d))
        d.edit();
    ds::Field &titulo = d.field(QStringLiteral("IM_TITULO"));
    // The text is added as it is, without a separator: "Casa " and "Centro" give "Casa Centro",
    // the blank coming from what was typed.
    titulo.setValue(titulo.asString() + texto);
}

void TFrm_Cad_Imoveis::BtnCopiaClick()
{
    acrescentarAoTitulo(EdtBairro->text());
}

void TFrm_Cad_Imoveis::BtnCopia2Click()
{
    if (EdtCondominio->text().trimmed().isEmpty() && EdtEmpreendimento->text().trimmed().isEmpty()) {
        Dialogos::MessageDlg(QStringLiteral("Imóvel não está vinculado a um condomínio!"), Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
        return;
    }
    acrescentarAoTitulo(EdtCondominio->text().trimmed().isEmpty() ? EdtEmpreendimento->text() : EdtCondominio->text());
}

QString TFrm_Cad_Imoveis::ComplementoTexto(const QString &valor, const QString &rotulo)
{
    // The leading :: picks the free function of the same name; without it the method would call
    // itself.
    return ::ComplementoTexto(valor, rotulo);
}

// "Visualiza imóvel publicado no site": the property's page on the agency's
// site, in the desktop's browser.
void TFrm_Cad_Imoveis::BtnAbreSiteClick()
{
    ds::ClientDataSet &d = controle().dados();
    if (!d.isActive() || d.isEmpty())
        return;
    const QString endereco = EnderecoImovelNoSite(configuracao("CF_SITEURL"), d.field(QStringLiteral("IM_CODIGO")).displayText());
    if (endereco.isEmpty()) {
        Dialogos::MessageDlg(QStringLiteral("O endereço do site da imobiliária não está configurado."), Dialogos::Tipo::Informacao,
                             Dialogos::BotaoOk);
        return;
    }
    AreaTrabalho::Abrir(endereco);
}

// "Publicar no Site": a let property not offered for sale stays off the
// site; ticking offers it on every portal, unticking may take it off them.
void TFrm_Cad_Imoveis::CBPublicarClick()
{
    ds::ClientDataSet &d = controle().dados();
    if (!d.isActive() || d.isEmpty())
        return;
    // A refused tick is undone in one of two ways. If the click itself began the edit, the whole
    // edit is cancelled; if the user was editing before, only the flag returns to "N" and the
    // other changes stay.
    if (!PodePublicarNoSite(d.field(QStringLiteral("IM_STATUS")).asString(), d.field(QStringLiteral("IM_OFERTA_VENDA")).asString())) {
        if (editando(d) && !m_editandoAntesDoClique)
            d.cancel();
        else if (editando(d))
            d.field(QStringLiteral("IM_SITENORMAL")).setValue(N);
        CBPublicar->setChecked(false);
        return;
    }
    const bool marcado = CBPublicar->isChecked();
    // The options follow the box at once, even when there is no edit to write into.
    habilitarOpcoesSite(marcado);
    if (!editando(d))
        return;
    try {
        // Ticking writes the "all portals" flag. Unticking asks first, and only if some portal is
        // marked, because the offers there may be meant to go on.
        if (marcado)
            d.field(QStringLiteral("IM_PORTALTODOS")).setValue(S);
        else if (PossuiPortalMarcado())
            perguntarDesmarcarPortais();
    } catch (const std::exception &) {
        // the box keeps its new state; the portals are the user's to set
    }
}

void TFrm_Cad_Imoveis::habilitarOpcoesSite(bool publicado)
{
    // These four apply to a published property alone. The remaining boxes in CaixasSite are left
    // as they are.
    for (const char *c : {"IM_SITEDESTAQUE", "IM_SITEVALOR", "IM_SITEMAPA", "IM_SITEENDERECO"})
        CaixasSite.value(QString::fromLatin1(c))->setEnabled(publicado);
}

void TFrm_Cad_Imoveis::perguntarDesmarcarPortais()
{
    if (Dialogos::MessageDlg(QStringLiteral("Deseja também desmarcar a oferta deste imóvel em todos os portais?"), Dialogos::Tipo::Confirmacao,
                             Dialogos::BotaoSim | Dialogos::BotaoNao)
        == Dialogos::Sim)
        DesmarcarPortais(controle().dados());
}

// "Marcar PARA RETIRAR do site": in edit the user saves the mark with the
// record; in browse the property leaves the site in one save of both states.
void TFrm_Cad_Imoveis::BrnRetirarSiteClick()
{
    ds::ClientDataSet &d = controle().dados();
    if (!controle().podeAlterar() || !d.isActive() || d.isEmpty())
        return;
    if (d.state() == DataSetState::Insert) {
        Dialogos::MessageDlg(QStringLiteral("Desculpe, imóvel novo não pode ser marcado para retirar do site!"), Dialogos::Tipo::Erro,
                             Dialogos::BotaoOk);
        return;
    }
    // Remembered before edit() changes it, because the two cases end differently: an edit the user
    // had open is left for the user to save, while one begun here is saved straight away.
    const bool emEdicao = d.state() == DataSetState::Edit;
    if (!emEdicao)
        d.edit();
    // Off the normal list too: a listed property's save would turn "E" into "A".
    d.field(QStringLiteral("IM_SITESITUACAO")).setValue(QStringLiteral("E"));
    d.field(QStringLiteral("IM_PORTALCRECISPSITUACAO")).setValue(QStringLiteral("E"));
    d.field(QStringLiteral("IM_SITENORMAL")).setValue(N);
    // Read and cleared by the next btnGravarClick, which then skips marcarParaAlterar. That step
    // turns an "E" into "A" and would undo the removal. Cancelling clears the flag as well.
    m_retiradaDoSite = true;
    if (emEdicao) {
        if (PossuiPortalMarcado())
            perguntarDesmarcarPortais();
        return;
    }
    BtnGravar->click();
}

// The site menus: the chosen item's code (its data) goes into the column.
void TFrm_Cad_Imoveis::cbSiteMenuChange(QComboBox *menu, const char *coluna)
{
    ds::ClientDataSet &d = controle().dados();
    if (!controle().podeAlterar() || !d.isActive() || (d.isEmpty() && !editando(d)))
        return;
    ds::Field &campo = d.field(QString::fromLatin1(coluna));
    const QVariant codigo = menu->currentData();
    // Choosing the item already stored must not begin an edit. The blank item has no data, which
    // gives an empty text and so equals an empty column.
    if (campo.asString().trimmed() == codigo.toString())
        return;
    if (!editando(d))
        d.edit();
    // The blank item writes a null, which takes the property off that menu.
    campo.setValue(codigo.isValid() ? codigo : QVariant());
}

void TFrm_Cad_Imoveis::mostrarMenusSite()
{
    ds::ClientDataSet &d = controle().dados();
    const bool vazio = !d.isActive() || (d.isEmpty() && !editando(d));
    const std::pair<QComboBox *, const char *> menus[] = {{cbSiteMenu, "IM_SITE_MENU"}, {cbSiteMenuLocacao, "IM_SITE_MENU_LOCACAO"}};
    for (const auto &[menu, coluna] : menus) {
        const ds::Field &campo = d.field(QString::fromLatin1(coluna));
        // A null column selects item 0, the blank one. findData gives -1 for a code that is not in
        // the menu, and the max below turns that into the blank item too.
        const int item = vazio || campo.isNull() ? 0 : menu->findData(campo.asInteger());
        const QSignalBlocker bloqueio(menu);
        menu->setCurrentIndex(std::max(item, 0));
    }
}

// The banner holds 80 characters, however the text got into the box.
void TFrm_Cad_Imoveis::dbTarjaDescChange()
{
    if (!editando(controle().dados()) || dbTarjaDesc->text().trimmed().isEmpty())
        return;
    if (dbTarjaDesc->text().size() > TamanhoTarja) {
        // setText raises textChanged and so calls this again, but the text is then within the
        // limit and the second round ends at the test above. The cursor is put back at the end
        // after the cut.
        dbTarjaDesc->setText(CortarTarja(dbTarjaDesc->text()));
        dbTarjaDesc->setCursorPosition(TamanhoTarja);
    }
}

// A new property saved for the site waited for its photos; leaving the
// photos (or the registry) lets the robot publish it.
void TFrm_Cad_Imoveis::LiberarPublicacaoAposFotos()
{
    ds::ClientDataSet &d = controle().dados();
    // Acts just for a property whose save postponed its publication, and not while it is in edit,
    // as the save below would then include half-typed data.
    if (!AguardandoFotosSite || !d.isActive() || d.isEmpty() || editando(d))
        return;
    d.edit();
    d.field(QStringLiteral("IM_SITENORMAL")).setValue(S);
    BtnGravar->click();
    // A click reports nothing back, so the outcome is read from the data set: still in edit, or
    // with unsent changes, means the save was refused. The flag in the record is then given up by
    // the cancel.
    if (editando(d) || d.changeCount() > 0) {
        btnCancelarClick();
        Dialogos::MessageDlg(QStringLiteral("Não foi possível liberar a publicação deste imóvel no site. Grave o imóvel com \"Publicar no "
                                            "Site\" marcado depois de cadastrar as fotos."),
                             Dialogos::Tipo::Erro, Dialogos::BotaoOk);
        return;
    }
    // Cleared after a successful save alone. After a refusal the flag stays set, so the next time
    // the photos are left the release is tried again.
    AguardandoFotosSite = false;
}

// The owner-change wizard: whatever it posted stays; the registry shows the
// property and its lists as they now are.
void TFrm_Cad_Imoveis::AbrirAlteracaoProprietario()
{
    ds::ClientDataSet &d = controle().dados();
    if (!d.isActive() || d.isEmpty())
        return;
    {
        TFrm_AlteraProprietarioImovel assistente(this, m_dm);
        assistente.exec();
    }
    // Read again only with nothing pending, so the refresh cannot drop typed values. The repaint
    // that follows runs in either case.
    if (d.state() == DataSetState::Browse && d.changeCount() == 0) {
        try {
            d.refresh();
        } catch (const std::exception &) {
            // the next search reads it again
        }
    }
    DtSrcDataChange();
    QWidget *atual = PageControl1->currentWidget();
    // The list and the record tab follow the data source by themselves; a related page has a list
    // of its own and must be loaded again.
    if (atual != TSConsulta && atual != TSCadastro)
        mostrarPaginaRelacionada(atual);
}

QString TFrm_Cad_Imoveis::NomeImoveis() const
{
    const QString nome = configuracao("CF_OUTROSRAMOS_NOMEPLURAL");
    return outrosRamos() && !nome.isEmpty() ? nome : QStringLiteral("Imóveis");
}

// ---------------------------------------------------------------- creation

void TFrm_Cad_Imoveis::FormCreate()
{
    // The text is neither of the values the other methods test for, so until a tab sets "EDITANDO"
    // the type details are not prepared.
    ModoTela = QStringLiteral("CONSULTA");
    Iniciando = true;
    TFrm_Cad_Pai::FormCreate();
    // The untouched statement, which closeEvent gives back to the chain. The later
    // SQLImoveisUsuario adds the broker's condition and is the text each search starts from.
    SQLImoveisBase = m_dm.cds_imoveis.dst().sql();
    if (outrosRamos())
        for (QWidget *w : std::initializer_list<QWidget *>{LblBairro, EdtCodBairro, EdtBairro, BtnBairros, DBTCidade})
            w->hide();
    // A broker sees only what he offers, in every search of this form.
    const QString corretor = direito("US_CORRETORTIPO");
    // "L" narrows the statement to properties offered for rent and "V" to those offered for sale;
    // any other value leaves it whole.
    if (corretor == QLatin1String("L"))
        m_dm.cds_imoveis.dst().setSql(SQLImoveisBase + QStringLiteral(" and (IM.im_oferta_locacao = 'S')"));
    else if (corretor == QLatin1String("V"))
        m_dm.cds_imoveis.dst().setSql(SQLImoveisBase + QStringLiteral(" and (IM.im_oferta_venda = 'S')"));
    // The list may have been opened with the wider statement already, so it is opened again. A
    // closed list, as on a form opened blank, stays closed.
    if (m_dm.cds_imoveis.dst().sql() != SQLImoveisBase && m_dm.cds_imoveis.isActive()) {
        m_dm.cds_imoveis.close();
        m_dm.cds_imoveis.open();
    }
    preencherTipos();
    preencherMenusSite();
    if (m_dm.cds_imovelparticipantes.isActive() == false)
        m_dm.cds_imovelparticipantes.open();
    AbrirDadosTipoImovel();
    pageControl2->setCurrentIndex(0);
    SQLImoveisUsuario = m_dm.cds_imoveis.dst().sql();
    // The base filters (F7, selection) start from the broker's statement too.
    controle().SQLOriginal = SQLImoveisUsuario;
    // A consult-only user gets the form locked, and with it the chains written from its pages:
    // type details, novelties and strong points. Those are not the form's own data set, so each
    // must be named here.
    if (direito("US_CADIMOVEIS") == QLatin1String("C")) {
        SomenteLeitura();
        for (CadeiaDetalhe c : CadeiasDetalhe())
            controle().TravarTambem(detalhe(c));
        controle().TravarTambem(m_dm.cds_imovelnovidades);
        if (DM_2)
            controle().TravarTambem(*DM_2->cds_imoveispontosfortes);
        tcCaracteristicas->SomenteLeitura();
        for (QPushButton *b : {BtnExcluirImoveis, BtnMarcarparaalterar, BtnAdicionaNovidade, BtnGravaNovidade, BtnExcluiNovidade, BtnInc,
                               BtnGrav, BtnExc, BtnAgencia, BtnBairros, BtnAgenciador, BtnCondominio, BtnEmpreendimento, BtnProprietario})
            b->hide();
        // The look-up name boxes search as typed, for a record that cannot change.
        for (QLineEdit *nome : {EdtBairro, EdtCondominio, EdtPropietario, EdtAgenciador, EdtAgencia, EdtEmpreendimento})
            nome->setReadOnly(true);
    }
    m_selecao = std::make_unique<MarcacaoSelecao>(TipoSelecao::Imoveis, m_dm.cds_imoveis, QStringLiteral("IM_CODIGO"),
                                                  QStringLiteral("IM_ENDERECO"));
    m_selecao->Vincular();
    aplicarDireitos();
    // Without data only the first two tabs stay. DtSrcStateChange would show the others, but it
    // returns early while the set is closed.
    if (!m_dm.cds_imoveis.isActive())
        for (int i = 2; i < PageControl1->count(); ++i)
            PageControl1->setTabVisible(i, false);
    ExibirPortaisConfigurados();
    aplicarColunas();
    if (outrosRamos())
        aplicarOutrosRamos();
    // Called by hand at the end, when combos, rights and columns are ready, so the form starts
    // from a known state without waiting for a signal.
    DtSrcStateChange();
    DtSrcDataChange();
}

void TFrm_Cad_Imoveis::FormShow()
{
    TFrm_Cad_Pai::FormShow();
    if (cbBottomGerente->isVisible()) {
        // The box is ticked and locked with its signals blocked, so its handler does not run and
        // read the list again while the window is coming up.
        cbBottomGerente->blockSignals(true);
        cbBottomGerente->setChecked(true);
        cbBottomGerente->blockSignals(false);
        cbBottomGerente->setEnabled(false);
        cbBottomGerente->setStyleSheet(QStringLiteral("color: red"));
    }
    Iniciando = false;
}

void TFrm_Cad_Imoveis::preencherTipos()
{
    cbTipo->clear();
    SqlQuery q(m_dm.SQLConnect());
    q.setSql(QStringLiteral("SELECT TI_CODIGO, TI_TIPO, TI_DESCRICAO FROM TIPOIMOVEL ORDER BY TI_DESCRICAO"));
    q.open();
    // The code and the type travel as the item's data: the text's first
    // characters hold the code only up to 999.
    for (; !q.eof(); q.next()) {
        // Code 7 is shown as "007  -  " followed by the description and the type, so the list
        // lines up.
        cbTipo->addItem(PreencheEsquerda(q.asString(QStringLiteral("TI_CODIGO")), QStringLiteral("0"), 3) + QStringLiteral("  -  ")
                            + q.asString(QStringLiteral("TI_DESCRICAO")) + QStringLiteral("   ") + q.asString(QStringLiteral("TI_TIPO")),
                        q.asInteger(QStringLiteral("TI_CODIGO")));
        // The default role holds the code, which findData searches; the next one holds the type's
        // text, which cbTipoChange writes into IM_TIPO along with the code.
        cbTipo->setItemData(cbTipo->count() - 1, q.asString(QStringLiteral("TI_TIPO")).trimmed(), Qt::UserRole + 1);
    }
    cbSubTipo->clear();
}

void TFrm_Cad_Imoveis::preencherMenusSite()
{
    for (QComboBox *c : {cbSiteMenu, cbSiteMenuLocacao}) {
        c->clear();
        // The first item is blank and carries no data: it stands for "no menu", and
        // mostrarMenusSite falls back on index 0.
        c->addItem(QString());
        SqlQuery q(m_dm.SQLConnect());
        q.setSql(QStringLiteral("SELECT SM_CODIGO, SM_DESCRICAO FROM SITEMENU"));
        q.open();
        for (; !q.eof(); q.next())
            c->addItem(q.asString(QStringLiteral("SM_CODIGO")) + QStringLiteral("  -  ") + q.asString(QStringLiteral("SM_DESCRICAO")),
                       q.asInteger(QStringLiteral("SM_CODIGO")));
    }
}

void TFrm_Cad_Imoveis::aplicarDireitos()
{
    for (const DireitoAba &d : DireitosAbasImoveis()) {
        QWidget *aba = findChild<QWidget *>(QString::fromLatin1(d.aba));
        // Inside a tab control a page's parent is the stacked widget and the control is one step
        // further up. Asking the page for its owner lets one loop serve the outer tabs and the
        // record pages.
        auto *dono = qobject_cast<QTabWidget *>(aba->parentWidget()->parentWidget());
        const int i = dono->indexOf(aba);
        // Hidden and disabled differ: a hidden tab disappears, while a disabled one keeps its
        // title but cannot be opened. DtSrcStateChange shows and hides the related tabs again
        // later, by testing the right for "N".
        switch (EfeitoDoDireito(direito(d.direito))) {
        case EfeitoDireito::Oculta:
            dono->setTabVisible(i, false);
            break;
        case EfeitoDireito::Desabilitada:
            dono->setTabEnabled(i, false);
            break;
        case EfeitoDireito::Livre:
            break;
        }
    }
    // This right also governs the pages inside the characteristics. The disabled case is handled
    // here, once; the hidden one in ExibirAbasTipo, which then offers no page.
    if (EfeitoDoDireito(direito("US_CADIMOVEISDADOSDOIMOVEL")) == EfeitoDireito::Desabilitada)
        for (QWidget *p : std::as_const(PaginasCaracteristicas))
            p->setEnabled(false);
}

void TFrm_Cad_Imoveis::aplicarColunas()
{
    // A copy of the table, so the changes for another line of business stay in this call.
    QList<ColunaLista> colunas(std::begin(ColunasLista), std::end(ColunasLista));
    if (outrosRamos()) {
        const QString nome = configuracao("CF_OUTROSRAMOS_NOME");
        const bool box = nome.toUpper() == QLatin1String("BOX");
        // A null title makes the code column carry the configured name of the registry's item.
        colunas[2].titulo = nullptr;
        colunas[3].visivel = colunas[4].visivel = false;
        for (int p : OcultasOutrosRamos)
            colunas[p].visivel = false;
        if (box) {
            colunas[40].visivel = colunas[41].visivel = false;
            // Each entry changes just what it gives; the null or zero members leave the base row
            // as it is.
            for (const MudancaColuna &m : ColunasBox) {
                if (m.titulo)
                    colunas[m.posicao].titulo = m.titulo;
                if (m.largura)
                    colunas[m.posicao].largura = m.largura;
                if (m.campo)
                    colunas[m.posicao].campo = m.campo;
            }
            // Position 20 was hidden with the others above, so it is shown again here, after the
            // loop that gave it its new field.
            colunas[20].visivel = true;
        } else {
            colunas[5].titulo = "Localização";
        }
    }
    QList<ds::DataSetModel::Coluna> layout;
    for (const ColunaLista &c : colunas)
        if (c.visivel)
            layout.append({QString::fromLatin1(c.campo), c.titulo ? QString::fromUtf8(c.titulo) : configuracao("CF_OUTROSRAMOS_NOME")});
    DBGridLista->modelo()->definirColunas(layout);
    // The widths given are the least a column takes; titles and the rows
    // read decide the rest (the mark column stays narrow).
    DBGridLista->resizeColumnsToContents();
    // Counts the columns shown, which is what the grid uses; the row number in `colunas` would be
    // wrong after the first hidden one.
    int i = 0;
    for (const ColunaLista &c : colunas)
        if (c.visivel) {
            // The measured width plus 8, kept between the least width and 300. Measured at 90, a
            // column gets 98; at 20 it gets 40; at 400 it stops at 300. The mark column is fixed
            // at 22.
            DBGridLista->setColumnWidth(i, i == 0 ? 22 : qBound(qMax(c.largura, 40), DBGridLista->columnWidth(i) + 8, 300));
            ++i;
        }
}

void TFrm_Cad_Imoveis::aplicarOutrosRamos()
{
    const QString nome = configuracao("CF_OUTROSRAMOS_NOME");
    const QString plural = configuracao("CF_OUTROSRAMOS_NOMEPLURAL");
    // Compared in capitals, so "Box" and "BOX" both choose the box layout.
    const bool box = nome.toUpper() == QLatin1String("BOX");
    LblCodigo->setText(nome);
    LblEndereco->setText(box ? QStringLiteral("Corredor") : QStringLiteral("Localização"));
    LblLocalizacao->setText(LblEndereco->text());
    if (box) {
        LblEndCompl->setText(QStringLiteral("Andar"));
        LblDescricao->setText(QStringLiteral("Pessoas autorizadas a utilizar o box"));
    } else {
        // Just the box layout has a floor, so the label and its edit are hidden for the others.
        LblAndar->hide();
        PnlAtividadeDiferenciada->findChild<QLineEdit *>(QStringLiteral("EdtAndar"))->hide();
    }
    PnlBox->setVisible(box);
    PnlAtividadeDiferenciada->show();
    setWindowTitle(plural + QStringLiteral(" - Cadastro"));
    LblTitulo->setText(QStringLiteral("Cadastro de ") + plural);
    // DtSrcStateChange, which shows and hides the related tabs, skips this one for another line of
    // business; otherwise it would come back with the first record.
    PageControl1->setTabVisible(PageControl1->indexOf(PaginasRelacionadas.value(QStringLiteral("TSVendas"))), false);
    for (QWidget *w : std::initializer_list<QWidget *>{LblSubtipo, cbSubTipo, LblBairro, EdtBairro, EdtCodBairro, BtnBairros, DBTCidade,
                                                       DBTEstado, LblCondominio, EdtCodCondominio, EdtCondominio, BtnCondominio,
                                                       PesquisaCEP, EdtCEP, LblCEP})
        w->hide();
    pageControl2->hide();
}

// ---------------------------------------------------------------- display

void TFrm_Cad_Imoveis::DtSrcDataChange()
{
    ds::ClientDataSet &d = controle().dados();
    if (!d.isActive())
        return;
    const bool inserindo = d.state() == DataSetState::Insert;
    // The stored owner, noted only while the record is at rest. During an edit it therefore still
    // holds the old value, which guardaProprietario puts back and btnGravarClick compares with.
    if (d.state() == DataSetState::Browse && !d.isEmpty())
        ProprietarioCarregado = d.field(QStringLiteral("IM_PROPIETARIO")).asString();
    // A new record in an empty list counts as something to show, hence the second test.
    const bool vazio = d.isEmpty() && !editando(d);
    // Inspections belong to a stored property, so their tab is enabled in Browse alone. For a
    // right at "C" the state set by aplicarDireitos is left untouched.
    if (direito("US_CADIMOVEISVISTORIA") != QLatin1String("C"))
        PageControl1->setTabEnabled(PageControl1->indexOf(PaginasRelacionadas.value(QStringLiteral("TSVistoria"))),
                                    d.state() == DataSetState::Browse);
    pnInserindo->setVisible(inserindo);
    tcCaracteristicas->setVisible(!inserindo);
    // Gives an empty text for an empty list, so the tests below can read columns without a guard
    // of their own.
    const auto nome = [&](const char *c) { return vazio ? QString() : d.field(QString::fromLatin1(c)).asString(); };
    MostrarFicha(d);
    BtnAbreSite->setEnabled(!vazio && SitePublicadoDisponivel(nome("IM_SITESITUACAO"), configuracao("CF_SITEFTP")));
    // Either change date is enough: the history window covers the sale value and the rental value.
    const bool valores = !nome("IM_VALORVENDAALTDATA").isEmpty() || !nome("IM_VALORLOCACAOALTDATA").isEmpty();
    for (QPushButton *b : {BtnHistorico, SpeedButton1})
        b->setEnabled(valores && janelaRegistrada(QStringLiteral("TFrmImoveisAltValor")));
    for (QPushButton *b : {BtnHistoricoProprietario, BtnHistoricoProprietario2})
        b->setEnabled(!nome("IM_PROPRIETARIOALTDATA").isEmpty());
    // State, status and the name of the item decide the band as a whole: whether it shows, its
    // text, colour and alignment, and whether the occupant's labels belong to it.
    const FaixaImovel f = FaixaDoImovel(nome("IM_ESTADO"), nome("STATUS"), NomeImovel());
    PnlEstado->setVisible(f.visivel && !vazio);
    LblEstado->setText(f.texto);
    LblEstado->setAlignment(f.centralizada ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    // The background is tied to the panel's object name, so it does not spread to the labels,
    // which only get white text.
    PnlEstado->setStyleSheet(QStringLiteral("#PnlEstado { background: %1; } QLabel { color: white; }").arg(f.cor.name()));
    for (QLabel *l : {LblOcupante, DBEdtOcupante, LblPrevisao, DBEdtPrevisao})
        l->setVisible(f.ocupante);
    LblOcupante->setText(f.rotuloOcupante);
    LblPrevisao->setText(f.rotuloPrevisao);
    PnlAvisoDesocupacao->setVisible(nome("IM_AVISODESOCUPACAO") == S);
    BtnTaxa->setVisible(CBTaxa->isChecked());
    habilitarOpcoesSite(nome("IM_SITENORMAL") == S);
    // The menus are set from the record on each repaint, since these combos are not bound to a
    // field.
    mostrarMenusSite();
}

void TFrm_Cad_Imoveis::DtSrcStateChange()
{
    ds::ClientDataSet &d = controle().dados();
    if (!d.isActive())
        return;
    const bool comRegistro = d.state() == DataSetState::Browse && !d.isEmpty();
    BtnExcluirImoveis->setEnabled(comRegistro);
    // Contracts are taken to exist until the rentals page has been shown and found empty;
    // mostrarPaginaRelacionada sets the flag then. It has to be reset before the buttons are
    // worked out in the next line.
    m_semLocacoes = false;
    atualizarBotoesJanelas();
    // Related rows hang on the code of a stored property, so their tabs disappear while a new one
    // is being typed or the list is empty.
    const bool visiveis = d.state() != DataSetState::Insert && !d.isEmpty();
    // Page and right side by side. A null right means the page has none of its own and shows
    // whenever the others may.
    const std::pair<const char *, const char *> paginas[] = {
        {"TSParticipantes", "US_CADIMOVEISPARTICIPANTES"}, {"TSVistoria", "US_CADIMOVEISVISTORIA"},
        {"TSFotos", "US_CADIMOVEISFOTOS"},                 {"TSAnexos", "US_CADIMOVEISANEXOS"},
        {"TSVideos", "US_CADIMOVEISVIDEOS"},               {"TSNovidades", "US_CADIMOVEISNOVIDADES"},
        {"TSInteressados", "US_CADIMOVEISINTERESSADOS"},   {"TSReservas", "US_CADIMOVEISRESERVAS"},
        {"TSVisitas", "US_CADIMOVEISVISITAS"},             {"TsPropostas", "US_CADIMOVEISPROPOSTAS"},
        {"TSLocacoes", "US_CADIMOVEISLOCACOES"},           {"TbRecibos", nullptr},
        {"TbLancamentos", nullptr},                        {"TSVendas", "US_CADIMOVEISVENDAS"},
    };
    for (const auto &[pagina, right] : paginas) {
        if (outrosRamos() && QLatin1String(pagina) == QLatin1String("TSVendas"))
            continue;
        const bool permitido = !right || direito(right) != N;
        PageControl1->setTabVisible(PageControl1->indexOf(PaginasRelacionadas.value(QString::fromLatin1(pagina))), visiveis && permitido);
    }
}

void TFrm_Cad_Imoveis::TSCadastroShow()
{
    MostrarTipoDoRegistro();
    // The pale background tells the user that the sub-type is required; btnGravarClick refuses the
    // save without it under the same setting.
    cbSubTipo->setStyleSheet(configuracao("CF_OBRIGSUBTIPO") == S ? QStringLiteral("background: rgb(232, 255, 255)") : QString());
    (EdtCEP->isVisible() ? EdtCEP : EdtEndereco)->setFocus();
}

// The row shown changed under "Cadastro" (the list read again after an
// archive, a search, a cancelled new property): its type, sub-types, type
// pages and detail rows follow it.
void TFrm_Cad_Imoveis::SeguirRegistroMostrado()
{
    const ds::ClientDataSet &d = controle().dados();
    // Returns when the record tab is behind, when something is being typed, or when this
    // property's type is already shown. The last test matters most: the signals come often, and
    // without it each of them would rebuild the combos and reopen the detail rows.
    if (PageControl1->currentWidget() != TSCadastro || !d.isActive() || d.state() != DataSetState::Browse
        || (d.isEmpty() ? QVariant() : d.field(QStringLiteral("IM_CODIGO")).value()) == m_tipoMostradoDe)
        return;
    // Characteristics still being typed belong to a save under way.
    for (CadeiaDetalhe c : CadeiasDetalhe())
        if (editando(detalhe(c)))
            return;
    protegido([this] { MostrarTipoDoRegistro(); });
}

void TFrm_Cad_Imoveis::MostrarTipoDoRegistro()
{
    ds::ClientDataSet &d = controle().dados();
    // The detail rows come first, as the type pages prepared below bind to their fields.
    AbrirDadosTipoImovel();
    const QString codigo = d.isActive() && !d.isEmpty() ? d.field(QStringLiteral("IM_TIPOIMOVEL")).asString().trimmed() : QString();
    // A property without a type selects the first item. A code missing from the combo gives -1,
    // which leaves the combo with nothing selected.
    int item = codigo.isEmpty() ? 0 : cbTipo->findData(codigo.toInt());
    cbTipo->setCurrentIndex(item);
    CarregarSubtipos();
    ModoTela = QStringLiteral("EDITANDO");
    PrepararDadosTipo();
    // Set at the end, so that a failure before this point lets the next signal try again. A null
    // stands for "no property shown".
    m_tipoMostradoDe = d.isActive() && !d.isEmpty() ? d.field(QStringLiteral("IM_CODIGO")).value() : QVariant();
}

void TFrm_Cad_Imoveis::CarregarSubtipos()
{
    cbSubTipo->clear();
    ds::ClientDataSet &d = controle().dados();
    if (!d.isActive() || d.isEmpty())
        return;
    // Sub-types belong to the type's text (IM_TIPO) and not to its code, so two type entries with
    // the same text share them.
    const QString tipo = d.field(QStringLiteral("IM_TIPO")).asString().trimmed();
    if (!tipo.isEmpty()) {
        SqlQuery q(m_dm.SQLConnect());
        q.setSql(QStringLiteral("SELECT ST_CODIGO, ST_DESCRICAO FROM SUBTIPO WHERE ST_TIPO = :PTIPO ORDER BY ST_DESCRICAO"));
        q.setParam(QStringLiteral("PTIPO"), tipo);
        q.open();
        for (; !q.eof(); q.next())
            cbSubTipo->addItem(PreencheEsquerda(q.asString(QStringLiteral("ST_CODIGO")), QStringLiteral("0"), 3) + QStringLiteral("  -  ")
                                   + q.asString(QStringLiteral("ST_DESCRICAO")),
                               q.asInteger(QStringLiteral("ST_CODIGO")));
    }
    const QString subtipo = d.field(QStringLiteral("IM_SUBTIPO")).asString().trimmed();
    // Selected by the code kept as the item's data. Without a stored sub-type the first item is
    // shown, but nothing is written to the record.
    cbSubTipo->setCurrentIndex(subtipo.isEmpty() ? 0 : cbSubTipo->findData(subtipo.toInt()));
}

void TFrm_Cad_Imoveis::cbTipoChange(int indice)
{
    ds::ClientDataSet &d = controle().dados();
    if (indice < 0 || !d.isActive())
        return;
    const int codigo = cbTipo->itemData(indice).toInt();
    // Choosing the stored type again begins no edit. The null test keeps a property with no type
    // from passing as one whose code is 0.
    if (!d.isEmpty() && d.field(QStringLiteral("IM_TIPOIMOVEL")).asInteger() == codigo && !d.field(QStringLiteral("IM_TIPOIMOVEL")).isNull())
        return;
    // The combo has already changed on the screen, so for a user who may not write it is set back
    // from the record.
    if (!controle().podeAlterar()) {
        TSCadastroShow();
        return;
    }
    if (d.isEmpty() && !editando(d))
        return;
    {
        // The code and the text of the type change together under disabled controls; otherwise a
        // repaint between the two would see the new code with the old text. The guard enables them
        // again before the sub-types are loaded.
        d.disableControls();
        const auto reabilita = qScopeGuard([&d] { d.enableControls(); });
        if (!editando(d))
            d.edit();
        d.field(QStringLiteral("IM_TIPOIMOVEL")).setValue(codigo);
        d.field(QStringLiteral("IM_TIPO")).setValue(cbTipo->itemData(indice, Qt::UserRole + 1));
    }
    // The sub-types are read by the new IM_TIPO, and the detail rows change over to the new type's
    // chain, so both steps need the record already written.
    CarregarSubtipos();
    PrepararDadosTipo();
}

void TFrm_Cad_Imoveis::cbSubTipoChange(int indice)
{
    ds::ClientDataSet &d = controle().dados();
    if (indice < 0 || !d.isActive() || (d.isEmpty() && !editando(d)))
        return;
    const QString escolhido = cbSubTipo->itemData(indice).toString();
    if (escolhido == d.field(QStringLiteral("IM_SUBTIPO")).asString().trimmed())
        return;
    if (!controle().podeAlterar()) {
        // As with the type, a refused choice is taken back by loading the combo from the record
        // again.
        CarregarSubtipos();
        return;
    }
    if (!editando(d))
        d.edit();
    d.field(QStringLiteral("IM_SUBTIPO")).setValue(cbSubTipo->itemData(indice));
    // Takes what follows the separator, so "012  -  COBERTURA" stores "COBERTURA". It must match
    // the separator CarregarSubtipos puts in.
    d.field(QStringLiteral("ST_DESCRICAORESUMIDA")).setValue(cbSubTipo->itemText(indice).section(QStringLiteral("  -  "), 1));
}

void TFrm_Cad_Imoveis::CBTaxaClick()
{
    const bool taxa = CBTaxa->isChecked();
    BtnTaxa->setVisible(taxa);
    MostrarTaxas();
    ds::ClientDataSet &d = controle().dados();
    // With fees ticked, the commissions and rates go to zero, but only in a record being edited.
    // Unticking writes nothing back, so the old rates return by cancelling alone.
    if (taxa && editando(d))
        for (const char *c : {"IM_COMISSAOLOCACAO", "IM_COMISSAOVENDA", "IM_TAXACONTR", "IM_TAXA13"})
            d.field(QString::fromLatin1(c)).setValue(QVariant::fromValue(Currency()));
}

void TFrm_Cad_Imoveis::ExibirPortaisConfigurados()
{
    for (const Portal &p : Portais)
        CaixasPortais.value(QString::fromLatin1(p.campo))->setVisible(configuracao(p.configuracao) == S && !CBTodos->isChecked());
}

bool TFrm_Cad_Imoveis::PossuiPortalMarcado() const
{
    // The free function of the same name holds the rule; the leading :: keeps this from being a
    // call to itself.
    return ::PossuiPortalMarcado(m_dm.cds_imoveis);
}

void TFrm_Cad_Imoveis::AvisarRepublicacao()
{
    // Shown when either box ends up ticked during the edit of a stored property; a new one does
    // not get the notice.
    if ((DBCheckBox3->isChecked() || DBCheckBox4->isChecked()) && controle().dados().state() == DataSetState::Edit)
        Dialogos::MessageDlg(QStringLiteral("Para essa mudança ter efeito remova o imóvel do site e o publique novamente."),
                             Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
}

// ---------------------------------------------------------------- type details

void TFrm_Cad_Imoveis::EncerrarEdicao(ds::DataSet &d)
{
    // A new row is dropped, while a changed one is saved. PrepararDadosTipo uses this on the
    // chains that do not belong to the property's present type.
    if (d.state() == DataSetState::Insert)
        d.cancel();
    else if (d.state() == DataSetState::Edit)
        d.post();
}

void TFrm_Cad_Imoveis::ExibirAbasTipo(const QString &tipo)
{
    if (outrosRamos())
        return;
    const TipoDetalhe *t = DetalheDoTipo(tipo);
    // An unknown type, or a user whose right hides the characteristics, gets no pages at all.
    const unsigned abas = t && EfeitoDoDireito(direito("US_CADIMOVEISDADOSDOIMOVEL")) != EfeitoDireito::Oculta ? t->abas : 0;
    // Pages shown or hidden for a type are not pages the user left.
    const QSignalBlocker bloqueio(tcCaracteristicas);
    // -1 makes sairCaracteristica do nothing, so no page counts as left while the set of pages is
    // being changed.
    m_caracteristicaAnterior = -1;
    if (tipo.trimmed().isEmpty()) {
        tcCaracteristicas->MostrarAbas(tipo, 0);
        pageControl2->setCurrentIndex(0);
        return;
    }
    // MostrarAbas returns the page now in front, which becomes the one to be saved when the user
    // leaves it.
    m_caracteristicaAnterior = tcCaracteristicas->MostrarAbas(tipo, abas);
}

void TFrm_Cad_Imoveis::PrepararDadosTipo()
{
    if (ModoTela != QLatin1String("EDITANDO"))
        return;
    ds::ClientDataSet &imovel = controle().dados();
    const QString tipo = imovel.isActive() && (!imovel.isEmpty() || editando(imovel))
                             ? imovel.field(QStringLiteral("IM_TIPO")).asString().trimmed()
                             : QString();
    // The pages are chosen first, and for a type without details that is all that shows.
    ExibirAbasTipo(tipo);
    // The detail chains follow the property shown: a new property must not
    // edit the row of the one shown before it.
    if (imovel.isActive() && (!imovel.isEmpty() || editando(imovel))) {
        const QVariant codigo = imovel.field(QStringLiteral("IM_CODIGO")).value();
        for (CadeiaDetalhe c : CadeiasDetalhe()) {
            Cadeia &d = detalhe(c);
            // A row still being inserted under another property's code is dropped. One with a null
            // key, or with this property's own key, is kept, because the user may already have
            // typed into it.
            const QVariant chave = d.state() == DataSetState::Insert ? d.field(ChaveDetalhe(d)).value() : QVariant();
            if (!chave.isNull() && chave != codigo)
                d.cancel();
        }
        // Opening the rows for typing is no change of the property.
        const QScopedValueRollback iniciando(m_iniciandoDetalhe, true);
        tcCaracteristicas->AbrirDados(codigo);
    }
    // At rest there is no type change to carry out; at most a missing detail row is begun. What
    // follows runs for a new property or one in edit.
    if (!editando(imovel)) {
        IniciarDetalheAusente(tipo);
        return;
    }
    // Sub-types belong to a type, so the old choice cannot stay once the type is set anew. The
    // short description beside it goes with it.
    imovel.field(QStringLiteral("IM_SUBTIPO")).clear();
    imovel.field(QStringLiteral("ST_DESCRICAORESUMIDA")).clear();
    const TipoDetalhe *t = DetalheDoTipo(tipo);
    for (CadeiaDetalhe c : CadeiasDetalhe()) {
        Cadeia &d = detalhe(c);
        // One chain belongs to the type; the pending rows of the others are closed, a new one
        // dropped and a changed one posted.
        if (!t || t->cadeia != c) {
            EncerrarEdicao(d);
            continue;
        }
        if (!d.isActive())
            d.open();
        // With no stored row, one is begun with just its key filled, so the pages can be typed
        // into. A row already there is opened for editing instead.
        if (d.isEmpty() && d.state() != DataSetState::Insert) {
            if (c == &CadeiasConfiguracoes::cds_DadCasas && editando(d))
                continue;
            d.append();
            d.field(ChaveDetalhe(d)).setValue(imovel.field(QStringLiteral("IM_CODIGO")).value());
            // Only the key: an earlier property's snapshot says nothing of it.
            m_detalhesIniciados.remove(&d);
        } else if (!d.isEmpty()) {
            d.edit();
        }
    }
}

// A property saved without its type's row gets one to type into; an
// untouched one is dropped when its page is left.
void TFrm_Cad_Imoveis::IniciarDetalheAusente(const QString &tipo)
{
    const ds::ClientDataSet &imovel = controle().dados();
    const TipoDetalhe *t = DetalheDoTipo(tipo);
    // Nothing is begun for a type without a detail chain, for an empty list or for a read-only
    // form.
    if (!t || !t->cadeia || !imovel.isActive() || imovel.isEmpty() || controle().somenteLeitura())
        return;
    Cadeia &d = detalhe(t->cadeia);
    // Acts only on an open chain that is empty and at rest; a stored row or one already begun is
    // left alone.
    if (!d.isActive() || !d.isEmpty() || d.state() != DataSetState::Browse)
        return;
    const QScopedValueRollback iniciando(m_iniciandoDetalhe, true);
    d.append();
    d.field(ChaveDetalhe(d)).setValue(imovel.field(QStringLiteral("IM_CODIGO")).value());
    // A picture of the row just after it was begun, with its key and any default values.
    // DetalheEmBranco compares with it later to tell whether the user typed anything.
    QVector<QVariant> valores;
    for (const ds::Field *f : d.fields())
        valores << f->value();
    m_detalhesIniciados.insert(&d, valores);
}

// A row being inserted that holds nothing typed: every field empty but the
// key, or every field as the form began it.
bool TFrm_Cad_Imoveis::DetalheEmBranco(const Cadeia &d) const
{
    const QString chave = ChaveDetalhe(d);
    const auto campos = d.fields();
    // The first test needs no snapshot and also covers rows begun by PrepararDadosTipo, which
    // keeps none.
    if (std::all_of(campos.begin(), campos.end(), [&chave](const ds::Field *f) { return f->name() == chave || f->isNull(); }))
        return true;
    const auto iniciado = m_detalhesIniciados.constFind(&d);
    // Without a snapshot, or with one of another size, the row is taken as filled, so it is saved
    // and not lost.
    if (iniciado == m_detalhesIniciados.constEnd() || iniciado->size() != campos.size())
        return false;
    // A row that starts with a default "N" is not empty by the first test, yet equals its snapshot
    // here and so still counts as untouched.
    for (int i = 0; i < campos.size(); ++i)
        if (campos.at(i)->value() != iniciado->at(i))
            return false;
    return true;
}

// Leaving a characteristic page of an existing property saves its detail
// and tells the site's robot.
void TFrm_Cad_Imoveis::sairCaracteristica(int pagina)
{
    ds::ClientDataSet &imovel = controle().dados();
    // A new property's details wait for btnGravarClick, since their key may still change. A
    // negative page means that none was in front.
    if (pagina < 0 || !imovel.isActive() || imovel.state() == DataSetState::Insert)
        return;
    Cadeia *d = tcCaracteristicas->CadeiaDaPagina(tcCaracteristicas->widget(pagina));
    if (!d || !editando(*d))
        return;
    // Moves what is still in the focused control into the row, so the tests below see the last
    // thing typed.
    d->updateRecord();
    // An untouched row (the empty one begun for typing, or the stored one
    // the page opened for editing) changes nothing and tells the robot nothing.
    if ((d->state() == DataSetState::Insert && DetalheEmBranco(*d)) || (d->state() == DataSetState::Edit && !d->modified())) {
        d->cancel();
        return;
    }
    try {
        d->post();
    } catch (const std::exception &) {
        // A failed post stops the method for every chain but cds_dadaptos, where it is passed over
        // and the property is still marked for the site.
        if (d != &detalhe(&CadeiasConfiguracoes::cds_dadaptos))
            throw;
    }
    MarcarPendenteSincronizacaoSite(m_dm.SQLConnect(), imovel.field(QStringLiteral("IM_CODIGO")).asString());
}

bool TFrm_Cad_Imoveis::gravarDetalhesPendentes(bool ignorarApartamento)
{
    // Tells the caller whether at least one row was posted, so the property is marked for the site
    // only when there is something to send.
    bool gravou = false;
    for (CadeiaDetalhe c : CadeiasDetalhe()) {
        Cadeia &d = detalhe(c);
        if (!editando(d))
            continue;
        d.updateRecord();
        // Checked after updateRecord, or a row whose only text is still in its control would be
        // taken for empty and dropped.
        if (d.state() == DataSetState::Insert && DetalheEmBranco(d)) {
            d.cancel();
            continue;
        }
        try {
            d.post();
            gravou = true;
        } catch (const std::exception &) {
            // Only the caller that passes true has the apartment chain's failure ignored; the
            // other chains always throw on to it.
            if (!ignorarApartamento || c != &CadeiasConfiguracoes::cds_dadaptos)
                throw;
        }
    }
    return gravou;
}

// ---------------------------------------------------------------- new, save, cancel

void TFrm_Cad_Imoveis::btnIncluirClick()
{
    if (!controle().podeAlterar())
        return;
    // The panel is painted before the work starts, and input is held back meanwhile, so the button
    // cannot be pressed twice.
    pnBuscandoRegistros->show();
    const auto esconde = qScopeGuard([this] { pnBuscandoRegistros->hide(); });
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    ds::ClientDataSet &d = controle().dados();
    TFrm_Cad_Pai::btnIncluirClick();
    // A form opened blank has no list to add to, so the key is worked out here. With 1520 as the
    // largest code, the query is filtered to 1521, opens without rows and gets the new record. An
    // empty table gives a null maximum, read as 0, and so the code 1.
    if (controle().emBranco()) {
        SqlQuery q(m_dm.SQLConnect());
        q.setSql(QStringLiteral("select max(IM_CODIGO) FROM IMOVEIS"));
        q.open();
        const int chave = q.value(0).toInt() + 1;
        AplicarFiltroQuery(m_dm.cds_imoveis.dst(), QStringLiteral("IM_CODIGO"), QString::number(chave));
        if (!d.isActive())
            d.open();
        d.append();
        d.field(QStringLiteral("IM_CODIGO")).setValue(chave);
        d.field(QStringLiteral("IM_PONTOSFORTES")).setValue(N);
        d.field(QStringLiteral("IM_PUBLICACAOIMPRESSA")).setValue(N);
        AtualizarBotoes();
    }
    // The base step may have been refused; what follows writes to the new record, so it must
    // exist.
    if (d.state() != DataSetState::Insert)
        return;
    // A user tied to one agency gets it filled in, with its name read for the screen. An empty
    // value or "TOD" ties the user to none, and the agency is left to be chosen.
    const QString agencia = direito("US_AGENCIA");
    if (!agencia.isEmpty() && agencia != QLatin1String("TOD")) {
        d.field(QStringLiteral("IM_AGENCIA")).setValue(agencia.toInt());
        d.field(QStringLiteral("AC_CODIGO")).setValue(agencia.toInt());
        SqlQuery q(m_dm.SQLConnect());
        q.setSql(QStringLiteral("select AC_NOME FROM AGENCIA WHERE AC_CODIGO = :PCODIGO"));
        q.setParam(QStringLiteral("PCODIGO"), agencia.toInt());
        q.open();
        // A code without an agency row leaves the name null instead of keeping an earlier one.
        d.field(QStringLiteral("AC_NOME")).setValue(q.eof() ? QVariant() : q.value(0));
    } else {
        EdtAgencia->clear();
    }
    PageControl1->setTabVisible(PageControl1->indexOf(TSCadastro), true);
    // Showing the tab runs TSCadastroShow through currentChanged, so the combos are set before the
    // type is written below.
    PageControl1->setCurrentWidget(TSCadastro);
    (EdtCEP->isVisible() ? EdtCEP : EdtEndereco)->setFocus();
    m_dm.NovoImovel = S;
    // The combo may already stand on a type, for which no choice is signalled; the call writes
    // that type into the new record.
    if (cbTipo->currentIndex() >= 0)
        cbTipoChange(cbTipo->currentIndex());
    // The record tab was shown before the row existed: its type detail is begun now.
    PrepararDadosTipo();
}

// Owner changed on a property under a running contract: the loaded owner
// comes back; the change belongs to the owner-change wizard. True when the
// user asked for the wizard.
bool TFrm_Cad_Imoveis::guardaProprietario()
{
    ds::ClientDataSet &d = controle().dados();
    // The owner is put back in a record in edit. In other states there is nothing to undo and just
    // the question remains.
    if (d.state() == DataSetState::Edit) {
        // An empty loaded owner returns as a null; converting it would store owner 0.
        d.field(QStringLiteral("IM_PROPIETARIO")).setValue(ProprietarioCarregado.isEmpty() ? QVariant() : QVariant(ProprietarioCarregado.toInt()));
        if (!ProprietarioCarregado.isEmpty()) {
            // The name beside the code is read again, because the row holds the name of the owner
            // that was refused.
            const QString nome = ConsultaCampo(QStringLiteral("CL_NOME"), QStringLiteral("CL_NOME"),
                                               QStringLiteral("CL_CODIGO = ") + QString::number(ProprietarioCarregado.toInt()),
                                               QStringLiteral("CLIENTES"));
            // "-1" is the look-up's failure, never a name.
            if (nome == QLatin1String("-1")) {
                Dialogos::MessageDlg(QStringLiteral("Não foi possível consultar o nome do proprietário."), Dialogos::Tipo::Erro,
                                     Dialogos::BotaoOk);
            } else {
                d.field(QStringLiteral("CL_NOME")).setValue(nome);
                EdtPropietario->setText(nome);
            }
        }
    }
    return perguntarAlteracaoProprietarios();
}

// The owners of a property under a running contract change only through
// the owner-change wizard, which also ends the contract and clones it: Yes
// opens it. A consult-only user is not offered it. True when it was opened.
bool TFrm_Cad_Imoveis::perguntarAlteracaoProprietarios()
{
    // Such a user gets false without a question, the same answer as a No.
    if (controle().somenteLeitura() || direito("US_CADIMOVEIS") == QLatin1String("C"))
        return false;
    if (Dialogos::MessageDlg(QStringLiteral("Atenção, este imóvel esta locado em um contrato ativo. Deseja continuar para alterar os "
                                            "proprietários do imóvel selecionado?"),
                             Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao)
        != Dialogos::Sim)
        return false;
    AbrirAlteracaoProprietario();
    return true;
}

// The address from the postal code: the code, the street after the user's
// yes (with ", " for the number), then the district found, or included with
// its city and state on the user's yes, within the looked-up state.
void TFrm_Cad_Imoveis::PesquisaCEPClick()
{
    ds::ClientDataSet &d = controle().dados();
    if (!d.isActive() || !controle().podeAlterar())
        return;
    const std::optional<EnderecoCEP> achado = ConsultaCEP::Consultar(this, EdtCEP->text());
    // A look-up that was cancelled or found nothing ends here, before edit(), so the record stays
    // untouched.
    if (!achado)
        return;
    // Worked on as a copy, because a missing district is replaced by "CENTRO", which gives the
    // district search a name to look for.
    EnderecoCEP endereco = *achado;
    if (endereco.bairro.trimmed().isEmpty())
        endereco.bairro = QStringLiteral("CENTRO");
    const QString cidade = RemoveAcentos(endereco.cidade).trimmed();
    if (!editando(d))
        d.edit();
    d.field(QStringLiteral("IM_CEP")).setValue(endereco.cep);
    const QString atual = d.field(QStringLiteral("IM_ENDERECO")).asString();
    const QString rua = endereco.logradouro.trimmed();
    // An empty address is filled without a question; an existing one is replaced only after a yes,
    // and after a No the postal code and the district still go in.
    if (atual.trimmed().isEmpty()
        || Dialogos::MessageDlg(QStringLiteral("Atenção Endereço será modificado.\r\rAtual: ") + atual + QStringLiteral("\rNovo: ") + rua
                                    + QStringLiteral("\r\rDeseja realmente alterar o endereço deste imóvel?"),
                                Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao)
               == Dialogos::Sim) {
        // "RUA DAS FLORES" becomes "RUA DAS FLORES, " with the cursor at the end, ready for the
        // number. An empty street is stored without the comma.
        d.field(QStringLiteral("IM_ENDERECO")).setValue(rua.isEmpty() ? rua : rua + QStringLiteral(", "));
        EdtEndereco->setFocus();
        EdtEndereco->end(false);
    }
    const LocalCEP local = LocalizarBairroCEP(endereco, m_dm.SQLConnect(), {QStringLiteral("B"), QStringLiteral("ECB")});
    // The district's code is written when one was found or included; the name on the screen is set
    // below in either case, and is emptied when there is none.
    if (local.bairro && *local.bairro > 0) {
        d.field(QStringLiteral("IM_BAIRRO")).setValue(*local.bairro);
        d.field(QStringLiteral("BA_CODIGO")).setValue(*local.bairro);
    }
    d.field(QStringLiteral("CI_NOME")).setValue(cidade);
    EdtBairro->setText(local.bairro ? local.nomeBairro : QString());
    d.field(QStringLiteral("BA_NOME")).setValue(EdtBairro->text());
}

void TFrm_Cad_Imoveis::DBEdit1Exit()
{
    ds::ClientDataSet &d = controle().dados();
    // Closing the window takes the focus from this edit as well, and m_fechando keeps the contract
    // question from appearing then. A new property has no contract, so only Edit matters.
    if (d.state() != DataSetState::Edit || m_fechando)
        return;
    if (PossuiLocacaoAtiva(m_dm.SQLConnect(), d.field(QStringLiteral("IM_CODIGO")).asInteger()))
        guardaProprietario();
}

void TFrm_Cad_Imoveis::btnGravarClick()
{
    ds::ClientDataSet &d = controle().dados();
    if (!editando(d) || !controle().podeAlterar())
        return;
    // Noted now, since the post below returns the record to Browse and the difference would be
    // lost.
    const bool novo = d.state() == DataSetState::Insert;
    // A removal mark is saved as it is: marking for update would undo it.
    if (!novo && !std::exchange(m_retiradaDoSite, false))
        marcarParaAlterar();
    if (configuracao("CF_OBRIGSUBTIPO") == S && d.field(QStringLiteral("IM_SUBTIPO")).isNull()) {
        Dialogos::MessageBox(QStringLiteral("Não Foi possível efetuar o cadastro. \rPreenchimento do campo \" Subtipo \" é obrigatório. "
                                            "Verifique os dados e tente novamente."),
                             QStringLiteral("Erro (Cadastro Subtipo)"), Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        cbSubTipo->setFocus();
        return;
    }
    if (!novo) {
        // The code edit shows the owner in its display format ("00001"): codes compare as numbers.
        const QString dono = d.field(QStringLiteral("IM_PROPIETARIO")).asString();
        // An empty text becomes -1, so "no owner" differs from any code. "00012" and "12" both
        // give 12 and count as the same owner.
        const auto codigo = [](const QString &texto) { return texto.trimmed().isEmpty() ? -1 : texto.trimmed().toInt(); };
        // Looks at the column and at the edit, as the typed code may not have reached the record
        // yet. guardaProprietario puts the loaded owner back; the save stops only if the wizard
        // was opened, and otherwise goes on with that owner.
        if ((dono != ProprietarioCarregado || codigo(DBEdit1->text()) != codigo(ProprietarioCarregado))
            && PossuiLocacaoAtiva(m_dm.SQLConnect(), d.field(QStringLiteral("IM_CODIGO")).asInteger()) && guardaProprietario())
            return;
    }
    // The property and its type detail commit together, the detail under
    // the property's final code (the one shown may have been taken meanwhile).
    // The transaction begins once the post's checks and questions (the
    // reason for a changed value, a duplicate sign) were answered.
    bool aguardarFotos = false;
    // Asked for a new property marked for the site alone. After a yes the record is saved with the
    // flag at "N" and the flag is set again by LiberarPublicacaoAposFotos, so the property is not
    // published in between.
    if (novo && d.field(QStringLiteral("IM_SITENORMAL")).asString().trimmed() == S
        && Dialogos::MessageDlg(QStringLiteral("Imóvel marcado para ser publicado no site.\r\r[ATENÇÃO]\r- Imóvel poderá ser enviado ao site sem "
                                               "as fotos pelo velq robô (Automáticamente).\r- Para garantir o envio da publicação do imóvel "
                                               "com suas fotos, cadastre as fotos neste momento.\r- Se optado pela inclusão das fotos, imóvel "
                                               "não será enviado ao site até as fotos serem cadastradas.\r\rDeseja incluir as fotos deste "
                                               "imóvel neste instante?"),
                                Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao)
               == Dialogos::Sim) {
        d.field(QStringLiteral("IM_SITENORMAL")).setValue(N);
        aguardarFotos = true;
    }
    // A refused save, returned or thrown (a required field's check aborts
    // the post), keeps the property to be published: the next save asks again.
    const auto publicacaoDeVolta = qScopeGuard([&d, aguardarFotos] {
        if (!aguardarFotos || !editando(d))
            return;
        protegido([&d] { d.field(QStringLiteral("IM_SITENORMAL")).setValue(S); });
    });
    std::optional<Transacao> transacao;
    // The handler already in place is kept, called first by the wrapper, and put back by the guard
    // below even when the save throws. The wrapper refers to local variables, so it must not
    // outlive this method.
    const auto antes = d.beforePost;
    d.beforePost = [this, &antes, &transacao](ds::DataSet &dados) {
        if (antes)
            antes(dados);
        // One transaction serves the whole save, even if the handler is called again for a second
        // post.
        if (!transacao)
            transacao.emplace(m_dm.SQLConnect());
    };
    {
        const auto restaura = qScopeGuard([&d, &antes] { d.beforePost = antes; });
        TFrm_Cad_Pai::btnGravarClick();
    }
    // The save has no return value, so the data set tells: still in edit, or with unsent changes,
    // means it was refused, and the details are not touched.
    if (d.state() != DataSetState::Browse || d.changeCount() > 0)
        return;
    // If the handler was not called, the details still need a transaction to be written in and
    // committed below.
    if (!transacao)
        transacao.emplace(m_dm.SQLConnect());
    // Read after the post, as this is the code the property was really stored under.
    const QVariant codigo = d.field(QStringLiteral("IM_CODIGO")).value();
    // While this is set, the signals of the detail rows do not put the property just saved back in
    // edit.
    const QScopedValueRollback gravando(m_gravandoDetalhes, true);
    for (CadeiaDetalhe c : CadeiasDetalhe()) {
        Cadeia &detalheTipo = detalhe(c);
        if (!editando(detalheTipo))
            continue;
        // What is still in its control counts: the row holds nothing yet.
        detalheTipo.updateRecord();
        // The empty row begun for typing, untouched, is no characteristic.
        if (!novo && detalheTipo.state() == DataSetState::Insert && DetalheEmBranco(detalheTipo)) {
            detalheTipo.cancel();
            continue;
        }
        // The key is written again, because the row was begun with the code on the screen. If that
        // was 1521 and the property was stored as 1522, the detail must go under 1522.
        detalheTipo.field(ChaveDetalhe(detalheTipo)).setValue(codigo);
        detalheTipo.post();
        // A refused detail takes the property with it: the transaction is rolled back, the row and
        // its logged changes are dropped, and the list is read again because it still shows a save
        // that no longer stands.
        if (detalheTipo.state() != DataSetState::Browse || detalheTipo.changeCount() > 0) {
            transacao->rollback();
            Dialogos::MessageBox(QStringLiteral("Não foi possível gravar o registro. Verifique os dados."), QStringLiteral("Erro (Gravar)"),
                                 Dialogos::MB_OK | Dialogos::MB_ICONERROR);
            detalheTipo.cancel();
            detalheTipo.cancelUpdates();
            d.close();
            d.open();
            return;
        }
    }
    transacao->commit();
    for (CadeiaDetalhe c : CadeiasDetalhe()) {
        Cadeia &detalheTipo = detalhe(c);
        // The chain was opened with the code shown at the time. If the property was stored under
        // another one, the parameter is moved to it, so a later refresh finds the same row; the
        // parameter's name is "P" plus the key column.
        const QString parametro = QStringLiteral("P") + ChaveDetalhe(detalheTipo);
        if (detalheTipo.isActive() && detalheTipo.param(parametro) != codigo && !detalheTipo.isEmpty()
            && detalheTipo.field(ChaveDetalhe(detalheTipo)).value() == codigo)
            detalheTipo.setParam(parametro, codigo);
    }
    // On a form opened blank the query is narrowed to the saved property, so reading it again
    // brings back this record under its final code.
    if (controle().emBranco())
        AplicarFiltroQuery(m_dm.cds_imoveis.dst(), QStringLiteral("IM_CODIGO"), codigo.toString());
    if (aguardarFotos) {
        // The save may have left another row current, and the photos tab takes its property from
        // the current row.
        if (d.isEmpty() || d.field(QStringLiteral("IM_CODIGO")).value() != codigo)
            d.locate(QStringLiteral("IM_CODIGO"), codigo);
        // Set before the page changes, because leaving the photos page is what reads it.
        AguardandoFotosSite = true;
        PageControl1->setCurrentWidget(PaginasRelacionadas.value(QStringLiteral("TSFotos")));
    }
}

void TFrm_Cad_Imoveis::btnCancelarClick()
{
    // A removal mark given up with the edit must not influence the next save.
    m_retiradaDoSite = false;
    TFrm_Cad_Pai::btnCancelarClick();
    // The base step cancels the property alone, so the detail rows are given up here. Then the
    // record tab is rebuilt, as a changed type would otherwise stay in the combo.
    cancelarDetalhesPendentes();
    if (PageControl1->currentWidget() == TSCadastro)
        MostrarTipoDoRegistro();
}

void TFrm_Cad_Imoveis::cancelarDetalhesPendentes()
{
    for (CadeiaDetalhe c : CadeiasDetalhe()) {
        Cadeia &d = detalhe(c);
        if (!editando(d))
            continue;
        // cancel drops the row being typed, and cancelUpdates drops changes already posted to the
        // chain but not yet sent.
        d.cancel();
        d.cancelUpdates();
    }
}

// ---------------------------------------------------------------- archive, clone, site

void TFrm_Cad_Imoveis::SpeedButton2Click()
{
    ds::ClientDataSet &d = controle().dados();
    if (!controle().podeAlterar() || !d.isActive() || d.isEmpty())
        return;
    const int codigo = d.field(QStringLiteral("IM_CODIGO")).asInteger();
    const QString nome = NomeImovel();
    const QString titulo = QStringLiteral("Atenção (Excluir)");
    // What stands in the way of archiving is looked up before the user is asked anything; an empty
    // text means nothing does.
    if (const QString impedimento = ImpedimentoArquivamento(m_dm.SQLConnect(), codigo, nome); !impedimento.isEmpty()) {
        Dialogos::MessageBox(impedimento, titulo, Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        return;
    }
    if (Dialogos::MessageBox(QStringLiteral("Deseja realmente enviar este ") + nome + QStringLiteral(" para o arquivo morto?"), titulo,
                             Dialogos::MB_YESNO | Dialogos::MB_ICONQUESTION)
        != Dialogos::Sim)
        return;
    QString motivo;
    // Asks until the reason has 1 to 30 characters without the outer blanks. The text is kept
    // between rounds, so one that is too long can be shortened; cancelling the box ends the whole
    // operation.
    for (;;) {
        if (!Dialogos::InputQuery(QStringLiteral("Envio do ") + nome + QStringLiteral(" para arquivo morto"),
                                  QStringLiteral("Informe o motivo do envio"), motivo)) {
            Dialogos::MessageBox(QStringLiteral("Procedimento cancelado.\rVocê precisa informar o motivo que está enviando para o arquivo "
                                                "morto!"),
                                 titulo, Dialogos::MB_OK | Dialogos::MB_ICONERROR);
            return;
        }
        if (!motivo.trimmed().isEmpty() && motivo.trimmed().size() <= 30)
            break;
        Dialogos::MessageBox(QStringLiteral("Você precisa informar o motivo que está enviando para o arquivo morto!\r\r[Até 30 caracteres]"),
                             titulo, Dialogos::MB_OK | Dialogos::MB_ICONERROR);
    }
    // Writes straight to the database, past the form's data set, with the present site states
    // handed over. That is why the list must be read again below.
    ArquivarImovel(m_dm.SQLConnect(), codigo, motivo, Instalacao::CampoUsuarioLogado(QStringLiteral("US_USUARIO")), Relogio::Hoje(),
                   d.field(QStringLiteral("IM_SITESITUACAO")).asString(), d.field(QStringLiteral("IM_PORTALCRECISPSITUACAO")).asString());
    Dialogos::MessageBox(QStringLiteral("Registro enviado para o arquivo morto com sucesso."),
                         QStringLiteral("Atenção (Envio para Arquivo Morto)"), Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
    // An edit still open belongs to a property that is now archived, so it is given up. If the
    // cancel itself fails, closing and opening the set has the same effect.
    if (editando(d)) {
        try {
            d.cancel();
        } catch (const std::exception &) {
            d.close();
            d.open();
        }
    }
    cancelarDetalhesPendentes();
    AtualizarBotoes();
    // With a list open, a refresh takes the archived row off the screen and the method ends. A
    // form opened blank has no such list, so an active filter is removed instead.
    if (!controle().emBranco()) {
        try {
            d.refresh();
        } catch (const std::exception &) {
            // the list is read again on the next search
        }
        return;
    }
    if (controle().filtroAtivo)
        btnRemoverClick();
    Dialogos::MessageBox(QStringLiteral("Registro excluído com sucesso."), titulo, Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
}

void TFrm_Cad_Imoveis::BtnClonarClick()
{
    ds::ClientDataSet &d = controle().dados();
    // Cloning starts from a stored record at rest; a pending edit would mix unsaved values into
    // the copy.
    if (!controle().podeAlterar() || !d.isActive() || d.isEmpty() || d.state() != DataSetState::Browse)
        return;
    if (Dialogos::MessageDlg(QStringLiteral("Clonando cadastro de imóvel...\r\rAtenção, apenas as informações principais do imóvel serão "
                                            "clonadas. Deseja continuar mesmo assim?"),
                             Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao)
        != Dialogos::Sim)
        return;
    // Makes sure the detail chains stand on this property, because one of their rows is copied
    // next.
    AbrirDadosTipoImovel();
    m_dm.ClonarFotos = S;
    // The source code is noted while the original is still the current row; the target's code
    // follows once the copy has one.
    m_dm.ClonarFotosOrigem = d.field(QStringLiteral("IM_CODIGO")).asString();
    // Owner and district are read from the original, since after the base step the current row is
    // the copy, where both are set again.
    const QVariant dono = d.field(QStringLiteral("IM_PROPIETARIO")).value();
    const QVariant bairro = d.field(QStringLiteral("IM_BAIRRO")).value();
    const TipoDetalhe *tipo = DetalheDoTipo(d.field(QStringLiteral("IM_TIPO")).asString());
    Cadeia *detalheTipo = tipo && tipo->cadeia ? &detalhe(tipo->cadeia) : nullptr;
    // The detail is copied before the property, while the original is still current. Its key is
    // given at the end, when the copy's code is known. A property without a detail row clears the
    // pointer, so that last step is skipped.
    if (detalheTipo && !detalheTipo->isEmpty())
        DuplicaRegistro(*detalheTipo, detalheTipo->recNo(), {}, ChaveDetalhe(*detalheTipo));
    else
        detalheTipo = nullptr;
    TFrm_Cad_Pai::BtnClonarClick();
    if (d.state() != DataSetState::Insert)
        return;
    d.field(QStringLiteral("IM_PROPIETARIO")).setValue(dono);
    d.field(QStringLiteral("IM_BAIRRO")).setValue(bairro);
    // As in btnIncluirClick, a form opened blank takes the largest code plus one.
    if (controle().emBranco()) {
        SqlQuery q(m_dm.SQLConnect());
        q.setSql(QStringLiteral("select max(IM_CODIGO) FROM IMOVEIS"));
        q.open();
        d.field(QStringLiteral("IM_CODIGO")).setValue(q.value(0).toInt() + 1);
    }
    // The copy starts with the status "D" and the site state "N", whatever the original had: it is
    // neither let nor published just because its source was.
    d.field(QStringLiteral("IM_STATUS")).setValue(QStringLiteral("D"));
    d.field(QStringLiteral("IM_SITESITUACAO")).setValue(N);
    if (detalheTipo)
        detalheTipo->field(ChaveDetalhe(*detalheTipo)).setValue(d.field(QStringLiteral("IM_CODIGO")).value());
    m_dm.ClonarFotosDestino = d.field(QStringLiteral("IM_CODIGO")).asString();
    m_dm.NovoImovel = S;
}

// Each publication state but new, to include or already to update becomes
// "to update".
void TFrm_Cad_Imoveis::marcarParaAlterar()
{
    ds::ClientDataSet &d = controle().dados();
    for (const char *c : {"IM_SITESITUACAO", "IM_PORTALCRECISPSITUACAO"}) {
        const QString s = d.field(QString::fromLatin1(c)).asString().trimmed();
        // "A", "I" and "N" stand as they are; anything else, such as "E" or an empty state,
        // becomes "A". Edit is begun only when a state really changes, so a property already
        // marked stays in Browse.
        if (s != QLatin1String("A") && s != QLatin1String("I") && s != N) {
            if (!editando(d))
                d.edit();
            d.field(QString::fromLatin1(c)).setValue(QStringLiteral("A"));
        }
    }
}

void TFrm_Cad_Imoveis::BtnMarcarparaalterarClick()
{
    ds::ClientDataSet &d = controle().dados();
    if (!controle().podeAlterar() || !d.isActive() || d.isEmpty())
        return;
    if (d.state() == DataSetState::Insert) {
        Dialogos::MessageDlg(QStringLiteral("Desculpe, imóvel novo não pode ser marcado para alteração!"), Dialogos::Tipo::Erro,
                             Dialogos::BotaoOk);
        return;
    }
    // Noted first, because an edit begun only by the mark is saved at once, while one the user
    // already had open is left for the user to save.
    const bool estavaEditando = d.state() == DataSetState::Edit;
    marcarParaAlterar();
    if (!estavaEditando && d.state() == DataSetState::Edit)
        BtnGravar->click();
}

// ---------------------------------------------------------------- look-ups

void TFrm_Cad_Imoveis::abrirConsulta(const Consulta &c)
{
    ds::ClientDataSet &d = controle().dados();
    // A closed set has no record to receive the choice, so the user is told to open one first.
    if (!d.isActive()) {
        Dialogos::MessageDlg(AbraRegistro, Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
        return;
    }
    Cadeia *lista = DMSearch ? c.lista() : nullptr;
    if (!lista)
        return;
    // The list is shared with other windows and is closed on each way out, a cancelled look-up
    // included.
    const auto fecha = qScopeGuard([lista] { lista->close(); });
    std::unique_ptr<TFrm_Con_Pai> consulta(TFrm_Con_Pai::CreateLista(this, *lista));
    consulta->setWindowTitle(c.titulo);
    // The text in the name edit becomes the first search, so a part of a name typed there leads
    // straight to the matches.
    if (!c.nome->text().isEmpty()) {
        consulta->EdtPesquisa->setText(c.nome->text());
        consulta->BtnExecutaPesquisaClick();
    }
    // A consult-only user may open the look-up and browse it, but nothing is copied. An empty
    // result counts as no choice, even when the dialog was accepted.
    if (consulta->exec() != QDialog::Accepted || direito("US_CADIMOVEIS") == QLatin1String("C") || controle().somenteLeitura()
        || !lista->isActive() || lista->isEmpty())
        return;
    // Put in edit from Browse alone; a record already in edit or insert takes the choice as it is.
    if (d.state() == DataSetState::Browse)
        d.edit();
    if (!c.codigoEscolhido.isEmpty() && lista->field(c.codigoEscolhido).isNull())
        return;
    // The copies run in the order given, from the chosen row to the property, and `depois` sees
    // the finished result.
    for (const auto &[destino, origem] : c.copias)
        d.field(destino).setValue(lista->field(origem).value());
    if (c.depois)
        c.depois(d, *lista);
    // Repaints by hand, since labels and buttons depend on the copied columns.
    DtSrcDataChange();
}

// ---------------------------------------------------------------- list

void TFrm_Cad_Imoveis::BtnExecutaPesquisaClick()
{
    Pesquisar(EdtPesquisa->text());
}

void TFrm_Cad_Imoveis::Pesquisar(const QString &texto)
{
    pnBuscandoRegistros->show();
    const auto esconde = qScopeGuard([this] { pnBuscandoRegistros->hide(); });
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    ds::ClientDataSet &d = controle().dados();
    SqlQuery &q = m_dm.cds_imoveis.dst();
    // The statement and its parameters are changed below, so the list is closed first.
    d.close();
    // With the agency bar hidden its combo is ignored and item 0 is used, whatever was last
    // selected there.
    const int item = pnAgenciaBottom->isVisible() ? cbAgenciaNome->currentIndex() : 0;
    // Starts from SQLImoveisUsuario and not from the text now in the query, so searches do not
    // pile up and the broker's condition is in each one.
    const ConsultaMontada m = MontarPesquisaImoveis(SQLImoveisUsuario, item, cbAgenciaNome->currentText(), texto);
    try {
        q.setSql(m.sql);
        for (const auto &[nome, valor] : m.parametros)
            q.setParam(nome, valor);
        // The order chosen for the old result is dropped before the new one opens.
        d.setIndexFieldNames({});
        GravaSQLTemp(m.sql);
        d.open();
        controle().filtroAtivo = true;
        controle().lblFiltro = m.rotulo;
        controle().filtroMudou();
    } catch (const std::exception &erro) {
        // After a failure the plain statement goes back, so the list can be opened again without
        // the filter. A lost connection is handed on instead, and opening the list is not tried.
        q.setSql(SQLImoveisUsuario);
        if (EntregarConexaoPerdida(erro))
            return;
        Dialogos::MessageDlg(QStringLiteral("Erro ao tentar aplicar o filtro! ") + QString::fromUtf8(erro.what()), Dialogos::Tipo::Erro,
                             Dialogos::BotaoOk);
        d.open();
    }
    if (isVisible()) {
        EdtPesquisa->setFocus();
        EdtPesquisa->selectAll();
    }
    StsBr1->setText(controle().TotalRegistros());
    // Exactly one property found goes straight to its record; none or several stay on the list.
    PageControl1->setCurrentWidget(d.recordCount() == 1 ? TSCadastro : TSConsulta);
}

void TFrm_Cad_Imoveis::btnRemoverClick()
{
    // Removing the filter is a search for nothing, so it takes the same path as any other search,
    // the agency included.
    EdtPesquisa->clear();
    BtnExecutaPesquisa->click();
}

void TFrm_Cad_Imoveis::clicarExcluir()
{
    // Tests what the user sees, so the shortcut does nothing when the button is hidden, as for a
    // consult-only user, or disabled during an edit.
    if (BtnExcluirImoveis->isVisible() && BtnExcluirImoveis->isEnabled())
        BtnExcluirImoveis->click();
}

// Does nothing: entering the list tab leaves the list as it was last read.
void TFrm_Cad_Imoveis::TSConsultaEnter()
{
}

void TFrm_Cad_Imoveis::FormActivate()
{
    ds::ClientDataSet &d = controle().dados();
    // A form opened blank with no search yet has nothing to bring up to date.
    if (controle().emBranco() && !d.isActive())
        return;
    pnBuscandoRegistros->show();
    const auto esconde = qScopeGuard([this] { pnBuscandoRegistros->hide(); });
    QWidget *atual = PageControl1->currentWidget();
    // Another window may have changed the rows of a related page, so the one in front is loaded
    // again on return. The list and the record tab are left alone, which protects an edit under
    // way.
    if (atual != TSConsulta && atual != TSCadastro)
        mostrarPaginaRelacionada(atual);
}

// Characteristics typed and left pending are saved when the user turns to
// another window (a new property's wait for its save).
void TFrm_Cad_Imoveis::FormDeactivate()
{
    ds::ClientDataSet &d = controle().dados();
    if (!d.isActive() || d.state() == DataSetState::Insert || d.isEmpty())
        return;
    // Passing true means that a failure on the apartment chain does not disturb the change of
    // window. The site is marked only if something was saved.
    if (gravarDetalhesPendentes(true))
        MarcarPendenteSincronizacaoSite(m_dm.SQLConnect(), d.field(QStringLiteral("IM_CODIGO")).asString());
}

void TFrm_Cad_Imoveis::mostrarPaginaRelacionada(QWidget *pagina)
{
    // Pages with a panel of their own are served first and return. What is left goes by the chain
    // and the parameter stored on the page. The panel's parent is the page itself, which is how it
    // is recognised.
    if (pagina && AbaVistorias && pagina == AbaVistorias->parentWidget()) {
        const ds::ClientDataSet &d = controle().dados();
        AbaVistorias->MostrarImovelDe(d, NomeImovel(), d.state() == DataSetState::Insert);
        return;
    }
    if (pagina && (pagina == AbaFotos->parentWidget() || pagina == AbaAnexosImovel->parentWidget())) {
        const ds::ClientDataSet &d = controle().dados();
        // A property not yet saved counts as none: the photos and attachments tabs then get code 0
        // and an empty text.
        const bool comImovel = d.isActive() && !d.isEmpty() && d.state() != DataSetState::Insert;
        const int codigo = comImovel ? d.field(QStringLiteral("IM_CODIGO")).asInteger() : 0;
        const QString endereco = comImovel ? d.field(QStringLiteral("IM_ENDERECO")).asString() : QString();
        if (pagina == AbaFotos->parentWidget()) {
            AbaFotos->DefinirNomes(NomeImovel(), NomeImoveis());
            AbaFotos->DefinirImovel(codigo, endereco);
            AbaFotos->TSFotosShow();
        } else {
            AbaAnexosImovel->DefinirCodigo(codigo, codigo > 0 ? QStringLiteral("%1 - %2").arg(codigo).arg(endereco) : QString());
            AbaAnexosImovel->TbAnexosShow();
        }
        return;
    }
    if (pagina && pagina == PaginasRelacionadas.value(QStringLiteral("TSInteressados"))) {
        pnBuscandoRegistros->show();
        const auto esconde = qScopeGuard([this] { pnBuscandoRegistros->hide(); });
        TSInteressadosShow();
        return;
    }
    // Gives null for a page without a stored chain, and the method then ends without a query.
    auto *lista = qobject_cast<Cadeia *>(pagina ? pagina->property("lista").value<QObject *>() : nullptr);
    ds::ClientDataSet &d = controle().dados();
    if (!lista || !d.isActive() || d.isEmpty())
        return;
    // The busy panel appears for the pages that name a text in the table; the guard after it hides
    // the panel in any case, a failure included.
    for (const PainelSituacao &p : PaineisSituacao)
        if (p.busca && PaginasRelacionadas.value(QString::fromLatin1(p.pagina)) == pagina)
            pnBuscandoRegistros->show();
    const auto esconde = qScopeGuard([this] { pnBuscandoRegistros->hide(); });
    const QString parametro = pagina->property("parametro").toString();
    const QVariant codigo = d.field(QStringLiteral("IM_CODIGO")).value();
    // The condition is added once: when the statement already names the parameter it is left
    // alone. closeEvent restores the text without it.
    if (lista == (DMSearch ? DMSearch->cds_ImovelPropostas : nullptr) && !lista->dst().sql().contains(QLatin1String(":PIR_IMOVEL"))) {
        lista->close();
        lista->dst().setSql(ControleCadastro::ComCondicao(lista->dst().sql(), QStringLiteral("IR.IR_IMOVEL = :PIR_IMOVEL")));
    }
    // From here on the list stands on the current property, which the page's own steps below rely
    // on.
    apontarLista(*lista, parametro, codigo);
    if (pagina == PaginasRelacionadas.value(QStringLiteral("TSLocacoes"))) {
        // No contract: the contract histories have nothing to show.
        m_semLocacoes = lista->isEmpty();
        atualizarBotoesJanelas();
    }
    if (pagina == PaginasRelacionadas.value(QStringLiteral("TSParticipantes")))
        mostrarPercentualProprietario();
    // The panel must know its property before its buttons are worked out.
    if (pagina == PaginasRelacionadas.value(QStringLiteral("TSVideos"))) {
        PainelVideos->DefinirImovel(codigo.toInt());
        PainelVideos->DsImoveisVideosDataChange();
    }
    // Fills the situation line of the pages that have one, and does nothing for the others.
    mostrarSituacao(pagina);
}

void TFrm_Cad_Imoveis::DBGridListaCellClick(ds::Field *campo)
{
    // Other columns keep the plain click; the mark toggles only in its own one.
    if (!campo || campo->name() != QLatin1String("MARCADO"))
        return;
    ds::ClientDataSet &d = controle().lista();
    // Marking during an edit would touch the row being typed, so it waits until the list is at
    // rest.
    if (d.state() != DataSetState::Browse || d.isEmpty())
        return;
    {
        // The mark is the list's own column, never written: a consult-only list marks too.
        const bool travada = d.readOnly();
        d.setReadOnly(false);
        const auto retrava = qScopeGuard([&d, travada] { d.setReadOnly(travada); });
        controle().AlternarMarca();
    }
    // Tells the selection after the guard has locked the list again, so that it works with the
    // list's normal state.
    m_selecao->MarcaAlterada();
}

// "Seleção": the selection dialog and what it asks for.
void TFrm_Cad_Imoveis::BtnMarcadosClick()
{
    ExecutarSelecao(*m_selecao, QStringLiteral("IMOVEIS"), QStringLiteral("IM.IM_CODIGO"));
}

void TFrm_Cad_Imoveis::ordenarPor(ds::DataSet &d, const ds::Field &campo)
{
    // A calculated field has no stored values to order by, so the user gets a message and the
    // order stays as it was.
    if (campo.kind() == ds::FieldKind::Calculated) {
        Dialogos::MessageBox(QStringLiteral("Desculpe, esta coluna não suporta ordenação. Por favor, escolha outro campo para ordenar os "
                                            "registros!"),
                             QStringLiteral("Atenção (Ordenação)"), Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
        return;
    }
    d.setIndexFieldNames(campo.name());
}

void TFrm_Cad_Imoveis::Exportaremailsparamaladireta1Click()
{
    ds::ClientDataSet &d = controle().dados();
    // The export reads the rows one after another; with the controls disabled, the form does not
    // follow each move. The guard enables them again even after a failure.
    d.disableControls();
    const auto reabilita = qScopeGuard([&d] { d.enableControls(); });
    ExportaExcel(QStringLiteral("Sistema Velq - Cadastro de Imóveis"), TabelaDoDataSet(d));
}

// ---------------------------------------------------------------- keys and close

bool TFrm_Cad_Imoveis::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == sbPublicacaoSite && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        if (tecla == Qt::Key_Up || tecla == Qt::Key_Down || tecla == Qt::Key_Left || tecla == Qt::Key_Right)
            return true;
    }
    // Qt sends ShortcutOverride before it looks for a shortcut. Accepting it makes the key arrive
    // as an ordinary KeyPress instead of setting off a shortcut elsewhere. The button is pressed
    // for KeyPress alone, so one key opens one window.
    if ((evento->type() == QEvent::KeyPress || evento->type() == QEvent::ShortcutOverride) && qobject_cast<QLineEdit *>(objeto)) {
        const auto *tecla = static_cast<QKeyEvent *>(evento);
        const bool f3 = tecla->key() == Qt::Key_F3;
        const bool enter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
        // Edits on the left, the button they open on the right. F3 works from each edit listed
        // here.
        const std::pair<QList<QObject *>, QPushButton *> teclas[] = {
            {{DBEdit1, EdtPropietario}, BtnProprietario},
            {{EdtCodBairro, EdtBairro, EdtEndCompl}, BtnBairros},
            {{DBEdit36, EdtAgenciador}, BtnAgenciador},
            {{DBEdit37, EdtAgencia}, BtnAgencia},
            {{EdtCodCondominio, EdtCondominio}, BtnCondominio},
            {{DBEdit9, EdtEmpreendimento}, BtnEmpreendimento},
            {{EdtCEP}, PesquisaCEP},
        };
        // Enter opens the look-up from the name edits only.
        const QObject *nomes[] = {EdtPropietario, EdtAgencia, EdtCondominio, EdtEmpreendimento, EdtCEP};
        const bool enterAbre = enter && std::find(std::begin(nomes), std::end(nomes), objeto) != std::end(nomes);
        if (f3 || enterAbre)
            for (const auto &[edits, b] : teclas)
                if (std::find(edits.begin(), edits.end(), objeto) != edits.end()) {
                    evento->accept();
                    // With the button disabled or hidden nothing opens, but the key still counts
                    // as used and does not reach the edit.
                    if (evento->type() == QEvent::KeyPress && b->isEnabled() && b->isVisible())
                        b->click();
                    return true;
                }
    }
    if (objeto == EdtPesquisa && evento->type() == QEvent::KeyPress) {
        // Enter searches; an emptied search line keeps the filter.
        const auto *tecla = static_cast<QKeyEvent *>(evento);
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            BtnExecutaPesquisa->click();
            return true;
        }
        // Calls the plain QWidget version, so the base form's own handling of keys in the search
        // line is skipped; that is what lets the line be emptied without touching the filter.
        return QWidget::eventFilter(objeto, evento);
    }
    return TFrm_Cad_Pai::eventFilter(objeto, evento);
}

void TFrm_Cad_Imoveis::closeEvent(QCloseEvent *evento)
{
    ds::ClientDataSet &d = controle().dados();
    // Closing over a property being edited means the user chose to give it
    // up: its type details go with it.
    const bool desistiu = editando(d);
    // Done before the close is decided, as it may still save the property; a failure here must not
    // keep the window open.
    protegido([this] { LiberarPublicacaoAposFotos(); });
    // Set during the base close, when the edits lose the focus, and taken back if the close is
    // refused, so the owner check works again.
    m_fechando = true;
    TFrm_Cad_Pai::closeEvent(evento);
    m_fechando = evento->isAccepted();
    if (!evento->isAccepted())
        return;
    // Read before the list is closed below, since the site mark at the end still needs the code.
    const QString codigo = d.isActive() && !d.isEmpty() ? d.field(QStringLiteral("IM_CODIGO")).asString() : QString();
    // The shared chains get their own texts back.
    m_dm.cds_imoveis.close();
    // The list is closed first, so the next user of the chain opens it with the full statement
    // instead of this form's last search.
    m_dm.cds_imoveis.dst().setSql(SQLImoveisBase);
    // The other chains whose statements this form replaces or adds to, each with the text kept
    // when the form was built. A null entry means its data module does not exist.
    const std::pair<Cadeia *, QString> estreitadas[] = {
        {DMSearch ? DMSearch->cds_intimoveis : nullptr, m_sqlInteressados},
        {DMSearch ? DMSearch->cds_ImovelPropostas : nullptr, m_sqlPropostas},
        {DM_2 ? DM_2->cds_VendascontasreceberParc : nullptr, m_sqlParcelas},
    };
    for (const auto &[lista, texto] : estreitadas)
        if (lista && lista->dst().sql() != texto) {
            // A chain that still has its own text is not even closed, so other users of it notice
            // nothing.
            lista->close();
            lista->dst().setSql(texto);
        }
    // Details typed along with an abandoned property go with it; otherwise a later form would find
    // them pending in the shared chains.
    if (desistiu) {
        cancelarDetalhesPendentes();
        return;
    }
    // Details left pending on a property at rest are saved. By now the close is accepted, so a
    // failure is reported but no longer stops it.
    try {
        if (gravarDetalhesPendentes(true))
            MarcarPendenteSincronizacaoSite(m_dm.SQLConnect(), codigo);
    } catch (...) {
        TratarErro(std::current_exception());
    }
}
