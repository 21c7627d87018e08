/*
 * Shows a contract's related records in tabs, each built from an entry of the Abas table.
 * Selecting a tab runs mostrar, which binds the current contract to the tab's list, opens it,
 * makes the item list follow the current row and sets the buttons. Leaving it runs esconder, which
 * closes the lists and puts back any SQL text mostrar changed; the lists belong to the TDMSearch
 * passed in, so that text has to return. A button runs abrir, which opens another screen on the
 * contract's number or a value of the row, then reads the tab again.
 */
#include "contracts/AbasLocacao.h"

#include "clients/ControlesCliente.h"
#include "common/data/Cadeia.h"
#include "common/data/UDMSearch.h"
#include "common/forms/ExibirModal.h"
#include "common/forms/FuncoesDataSet.h"
#include "common/forms/RegistroJanelas.h"
#include "common/forms/UCad_Pai.h"
#include "common/library/DireitosUsuario.h"
#include "common/library/ExecucaoAcoes.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DbGrid.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

namespace {

// A button of a tab: the screen it opens (through the main window's action
// when it has one, else straight from the windows' registry), the edit of
// that screen that receives the value, and where the value comes from.
struct BotaoAba
{
    const char *nome = nullptr;
    const char *texto = nullptr;
    const char *acao = nullptr;
    const char *classe = nullptr;
    const char *edit = nullptr;  // else the screen's property of that name
    const char *campo = nullptr;  // of the tab's current row; null: the contract's number
    bool pesquisar = false;       // the screen searches the value once it is up
    // A registry opened modally and centred on the value, while the user's
    // right of this column is not "N" (its base query back when it closes).
    const char *direitoModal = nullptr;
    // The control that takes the focus once the value is written (leaving
    // the edit is what some screens act on).
    const char *foco = nullptr;
};

// Item lists follow the current row: its key field and the item list's
// parameters filled from the row.
struct ParametroItens
{
    const char *campo;
    const char *parametro;
};

} // namespace

// A tab as data: the lists it shows, how the contract reaches them, its columns, rights and
// buttons. The lists are pointers to members of TDMSearch, so the table can be constant and is
// joined to an actual module only at use (m_busca.*aba.lista).
struct AbasLocacao::Aba
{
    const char *nome;
    const char *titulo;
    const char *ocupado;  // the busy panel's text while the tab lists
    Cadeia *TDMSearch::*lista;
    // Appended to the list's own text with the contract bound; null: the
    // list takes the contract as `parametro`.
    const char *condicao;
    const char *parametro;
    const char *colunas;
    std::initializer_list<const char *> direitos;  // the buttons show unless all are "N"
    std::initializer_list<BotaoAba> botoes;
    Cadeia *TDMSearch::*itens = nullptr;
    const char *colunasItens = nullptr;
    std::initializer_list<ParametroItens> parametrosItens = {};
    bool atualizarAoAtivar = false;  // read again when the registry is activated
};

namespace {

using Aba = AbasLocacao::Aba;

// The lambdas keep references to these entries, which is sound because the table lives until the
// program ends. An entry's nome is at once the page's object name, the grid's name and the key of
// its heading and saved SQL, so it must be unique; so must the button names, which are keys of
// Botoes. An entry fills either condicao or parametro, and no list is used by two tabs.
const Aba Abas[] = {
    {"TSRecebimentos", "Recebimentos", "LISTANDO RECEBIMENTOS...",
     &TDMSearch::cds_reciblocEstorno, " where RL.RL_LOCACAO = :PLOCACAO order by RL.RL_CODIGO desc", nullptr,
     "RL_CODIGO;RL_MESREF;RL_DATAPGTO;RL_VALORPAGO;RL_OBS", {"US_OPRECIBOSLOCATARIO"},
     {{"BtnRecebimentos1", "Histórico", "EstornaQuitacaoLocatario", "TFrm_EstornaQuitacaoLocatario", "locacao"},
      {"BTNSegundaViaReciboLocatario", "Seg Via Recibo", "SegundaViaReciboLocatario", "TFrm_SegundaViaReciboLocatario", "EdtLocacao",
       nullptr, false, nullptr, "GridRecibos"}},
     &TDMSearch::cds_DReLocEstorno, "DRL_DESCRICAO;DRL_MESREF;DRL_VALOR;DRL_VENCIMENTO;DRL_VALORPAGO", {{"RL_CODIGO", "PDRL_RECIBO"}}, true},
    {"TSPagamentos", "Pagamentos", "LISTANDO PAGAMENTOS...",
     &TDMSearch::cds_recibproestorno, " where RP.RP_LOCACAO = :PLOCACAO order by RP.RP_CODIGO desc", nullptr,
     "RP_CODIGO;RP_MESREF;RP_DATAPGTO;RP_VALORPAGO;CODIGOPROPRIETARIODIMOB;NOMEPROPRIETARIODIMOB;RP_OBS", {"US_OPRECIBOSPROPRIETARIO"},
     {{"BtnPagamentos1", "Histórico", "EstornaQuitacaoProprietario", "TFrm_EstornaQuitacaoProprietario", "locacao"},
      {"BTNsegundaViaReciboProprietario", "Seg Via Recibo", "SegundaViaReciboProprietario", "TFrm_SegundaViaReciboProprietario",
       "EdtLocacao", nullptr, false, nullptr, "GridRecibos"}},
     &TDMSearch::cds_DReProEstorno, "DRP_DESCRICAO;DRP_MESREF;DRP_VALOR;DRP_VENCIMENTO;DRP_VALORPAGO", {{"RP_CODIGO", "PDRP_RECIBO"}}, true},
    {"TSLancLoc", "Lançamentos Locatário", "CARREGANDO LANÇAMENTOS LOCATÁRIO...",
     &TDMSearch::cds_LancLoc, " where LL.LL_LOCACAO = :PLOCACAO", nullptr,
     "LL_CODIGO;LL_TIPO;LL_GRUPO;LL_DESCRICAO;LL_VENCIMENTO;LL_MESREF;LL_MULTA;LL_VALOR;LL_OBS;LL_RECLOC;GL_DESCRICAO;GL_CODIGO;LL_DEBCRED",
     {"US_OPLANCLOCATARIOSCRED", "US_OPLANCLOCATARIOSDEB"},
     {{"BtnLancLoc1", "Lançamentos", "LancamentoLocatario", "TFrm_Cad_LancLoc", "EdtPesquisa", nullptr, true, "US_OPLANCLOCATARIOS"}}},
    {"TsLancPro", "Lançamentos Proprietário", "CARREGANDO LANÇAMENTOS PROPRIETÁRIOS...",
     &TDMSearch::cds_lancpro, " where LP.LP_LOCACAO = :PLOCACAO", nullptr,
     "LP_CODIGO;LP_TIPO;LP_GRUPO;LP_DESCRICAO;LP_VENCIMENTO;LP_MESREF;LP_VALOR;LP_OBS;LP_RECPRO;GL_DESCRICAO;GL_CODIGO;LP_DEBCRED",
     {"US_OPLANCPROPRIETARIOSCRED", "US_OPLANCPROPRIETARIOSDEB"},
     {{"BtnLancPro1", "Lançamentos", "LancamentoPropietario", "TFrm_Cad_LancPro", "EdtPesquisa", nullptr, true, "US_OPLANCPROPRIETARIOS"}}},
    {"TSCobranca", "Cobrança Bancária", "LISTANDO BOLETOS...",
     &TDMSearch::cds_Remessa, " where RM.RM_LOCACAO = :PLOCACAO order by NOSSONUMERO desc", nullptr,
     "NOSSONUMERO;RM_MESREF;RM_DATAVENCIMENTO;RM_DATAPGTO;RM_DOCUMENTOVALOR;RM_SITUACAO;RM_REMESSANOME;RM_RETVALORDOCUMENTO;"
     "RM_RETVALORDESPESACOBRANCA;RM_RETVALORABATIMENTO;RM_RETVALORDESCONTO;RM_RETVALORIOF;RM_RETVALOROUTRASDESPESAS;RM_RETVALORMORAJUROS;"
     "RM_RETVALOROUTROSCREDITOS;RM_VALORPAGO",
     {"US_OPCOBBANCO"},
     {{"BtnRemessa", "Selecionado", nullptr, "TFrm_CobrancaBancaria", "EdtNossoNumero", "RM_NOSSONUMERO", true},
      {"BtnRemessaTodos", "Todos", nullptr, "TFrm_CobrancaBancaria", "EdtLocacao", "RM_LOCACAO", true}},
     &TDMSearch::cds_RemessaItem, "RI_ITEM;RI_DESCRICAO;RI_VENCIMENTO;RI_VALOR;RI_VALORPAGO;RI_RECLOC;RI_RECPRO",
     {{"RM_NOSSONUMERO", "PRI_NOSSONUMERO"}, {"RM_CONTA", "PRI_CONTA"}, {"RM_LOCACAO", "PRI_LOCACAO"}}},
    {"TSReajustes", "Reajustes", "LISTANDO REAJUSTES...",
     &TDMSearch::cds_reajuste, nullptr, "PRJ_LOCACAO",
     "RJ_CODIGO;RJ_DATA;RJ_DATAREAJUSTE;RJ_VALORANTERIOR;RJ_PERCENTUALREAJ;RJ_VALORREAJUSTADO;ID_INDICE;RJ_OBS;RJ_DATAREAJUSTEANTERIOR",
     {"US_OPHISTREAJUSTES"}, {{"BtnReajustes1", "Reajustes", "Op_ReajusteHistorico", "TFrm_ReajusteHistorico", "locacao"}}, nullptr, nullptr, {}, true},
    {"TSNFSE", "Notas", "LISTANDO NFS-e...",
     &TDMSearch::cds_NFSE, nullptr, "PRP_LOCACAO",
     "NFI_NFSECODIGO;NF_SITUACAO;NF_DATA;NFI_SERVICO;NFI_COMPLEMENTO;NFI_VALORTOTAL;NFI_RECIBO;NF_LOTE;NF_RPS", {"US_CADNFSE"},
     {{"BtnNFSE", "Nota Eletrônica", "NFSe", "TFrm_Cad_NFSE", "EdtPesquisa", "NFI_NFSECODIGO", true}}},
};

QStringList colunas(const char *lista)
{
    return QString::fromLatin1(lista).split(u';');
}

// True only when every right of the tab is "N"; a blank flag counts as allowed. In the tenant
// entries tab, "N" for credits and anything else for debits gives false, so the buttons may show.
bool semDireito(const Aba &aba)
{
    for (const char *d : aba.direitos)
        if (DireitosUsuario::Flag(QLatin1String(d)).trimmed() != QLatin1String("N"))
            return false;
    return true;
}

} // namespace

PainelOcupado::PainelOcupado(QWidget *painel, QLabel *rotulo, const QString &texto)
{
    if (texto.isEmpty())
        return;
    rotulo->setText(texto);
    painel->show();
    m_painel = painel;
    // Lets the panel be painted before the query blocks the thread. User input is held back, so a
    // click can't start another tab or button in the middle of the listing.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Runs when the scope ends, so the panel goes away even if opening the list throws.
PainelOcupado::~PainelOcupado()
{
    if (m_painel)
        m_painel->hide();
}

AbasLocacao::AbasLocacao(QTabWidget &abas, TDMSearch &busca, ds::ClientDataSet &locacoes, QWidget *dono, QWidget *ocupado,
                         QLabel *textoOcupado)
    : QObject(dono)
    , m_abas(abas)
    , m_busca(busca)
    , m_locacoes(locacoes)
    , m_dono(dono)
    , m_ocupado(ocupado)
    , m_textoOcupado(textoOcupado)
{
    for (const Aba &aba : Abas) {
        auto *pagina = new QWidget(&m_abas);
        pagina->setObjectName(QString::fromLatin1(aba.nome));
        auto *v = new QVBoxLayout(pagina);
        auto *cabecalho = new QLabel(pagina);
        cabecalho->setStyleSheet(QStringLiteral("font-weight: bold"));
        m_cabecalhos.insert(QString::fromLatin1(aba.nome), cabecalho);
        v->addWidget(cabecalho);
        const auto grade = [this, pagina, v](Cadeia *lista, const char *nome, const char *campos) {
            auto *g = new ds::DbGrid(pagina);
            g->setObjectName(QString::fromLatin1(nome));
            // The data source is the grid's child and goes with it; the list itself stays with
            // TDMSearch.
            g->setDataSource(new ds::DataSource(lista, g));
            // The fields exist once the list has opened.
            connect(g->dataSource(), &ds::DataSource::dataSetChanged, g, [g, campos] {
                if (g->dataSource()->dataSet()->isActive())
                    MostrarSoColunas(*g, colunas(campos));
            });
            v->addWidget(g, 1);
            Grades.insert(g->objectName(), g);
            return g;
        };
        ds::DbGrid *lista = grade(m_busca.*aba.lista, aba.nome, aba.colunas);
        if (aba.itens) {
            grade(m_busca.*aba.itens, (QByteArray(aba.nome) + "Itens").constData(), aba.colunasItens);
            // Both signals are needed: scrolled covers a move to another row, dataSetChanged a
            // list that was opened, read again or closed. They may arrive together, which
            // seguirItens absorbs by comparing parameters before it opens anything.
            connect(lista->dataSource(), &ds::DataSource::scrolled, this, [this, &aba] { Seguro([this, &aba] { seguirItens(aba); })(); });
            connect(lista->dataSource(), &ds::DataSource::dataSetChanged, this, [this, &aba] { Seguro([this, &aba] { seguirItens(aba); })(); });
        }
        auto *linha = new QHBoxLayout;
        for (int i = 0; i < int(aba.botoes.size()); ++i) {
            const BotaoAba &b = aba.botoes.begin()[i];
            auto *botao = new QPushButton(QString::fromUtf8(b.texto), pagina);
            botao->setObjectName(QString::fromLatin1(b.nome));
            botao->setAutoDefault(false);
            // Starts hidden, as no list is open yet; atualizarBotoes shows it once there are rows.
            botao->hide();
            Botoes.insert(botao->objectName(), botao);
            linha->addWidget(botao);
            connect(botao, &QPushButton::clicked, this, Seguro([this, &aba, i] { abrir(aba, i); }));
        }
        linha->addStretch();
        v->addLayout(linha);
        m_abas.addTab(pagina, QString::fromUtf8(aba.titulo));
    }
    // Connected after the pages are added, since adding the first page to an empty tab widget
    // changes the current one and would already load its list. The loop follows the table, not the
    // order of the change: going from payments back to receipts opens the receipts before it
    // closes the payments, which works because the tabs share no list. A page that isn't in the
    // table matches no name and is merely remembered in m_atual.
    connect(&m_abas, &QTabWidget::currentChanged, this, [this] {
        QWidget *nova = m_abas.currentWidget();
        for (const Aba &aba : Abas) {
            const QString nome = QString::fromLatin1(aba.nome);
            if (m_atual && m_atual->objectName() == nome)
                Seguro([this, &aba] { esconder(aba); })();
            if (nova && nova->objectName() == nome)
                Seguro([this, &aba] { mostrar(aba); })();
        }
        m_atual = nova;
    });
    // Screens can be registered after these tabs are built; their buttons are then enabled without
    // waiting for the next change of tab.
    connect(&RegistroJanelas::Principal(), &RegistroJanelas::registrado, this, [this] {
        for (const Aba &aba : Abas)
            atualizarBotoes(aba);
    });
}

// The TDMSearch must still exist here, because its lists are closed and their texts put back. The
// tab widget isn't touched, so it may already be gone.
AbasLocacao::~AbasLocacao()
{
    // Closing the registry restored them already; a list the engine can no
    // longer close has nothing to give back.
    try {
        Restaurar();
    } catch (const std::exception &) {
    }
}

// Also the way to read a tab again: abrir and AtualizarAoAtivar call it for a tab that is already
// showing. With no contract loaded it returns at once and leaves the heading, the lists and the
// buttons as they were.
void AbasLocacao::mostrar(const Aba &aba)
{
    if (!m_locacoes.isActive() || m_locacoes.isEmpty())
        return;
    // Has to be a named variable: a temporary would hide the panel again before the list is
    // opened.
    const PainelOcupado ocupado(m_ocupado, m_textoOcupado, QString::fromUtf8(aba.ocupado));
    const int locacao = m_locacoes.field(QStringLiteral("LO_CODIGO")).asInteger();
    const auto nome = [this](const char *campo) {
        const ds::Field *f = m_locacoes.findField(QString::fromLatin1(campo));
        return f ? f->asString() : QString();
    };
    // The four texts go in through one arg call, so a "%1" inside an address or a name isn't taken
    // for a place marker. Contract 37 is shown as 0037, and a field the dataset lacks gives an
    // empty text.
    m_cabecalhos.value(QString::fromLatin1(aba.nome))
        ->setText(QStringLiteral("Locação: %1    Imóvel: %2    Proprietário: %3    Locatário: %4")
                      .arg(QString::number(locacao).rightJustified(4, u'0'), nome("IM_ENDERECO"), nome("PROPRIETARIONOME"), nome("CL_NOME")));
    Cadeia &lista = *(m_busca.*aba.lista);
    if (aba.condicao) {
        const QString chave = QString::fromLatin1(aba.nome);
        // Saved only the first time, while the text is still the list's own. Saving it again on a
        // second reading would keep the text with the condition in it, and the next one would
        // append the condition twice.
        if (!m_textos.contains(chave))
            m_textos.insert(chave, lista.dst().sql());
        lista.close();
        lista.dst().setSql(m_textos.value(chave) + QString::fromLatin1(aba.condicao));
        // Bound after the text is set, because it is the appended condition that names PLOCACAO.
        lista.dst().setParam(QStringLiteral("PLOCACAO"), locacao);
        lista.open();
    } else if (lista.isActive() && lista.dst().param(QString::fromLatin1(aba.parametro)).toInt() == locacao) {
        // The list is already open on this contract, so reading it again is enough. With the
        // adjustments open for contract 12, contract 12 again refreshes them, while contract 15
        // takes the branch below: close, bind, open.
        lista.refresh();
    } else {
        lista.close();
        lista.dst().setParam(QString::fromLatin1(aba.parametro), locacao);
        lista.open();
    }
    // Called directly as well as by the grid's signals; if those have already opened the items for
    // this row, it finds nothing changed and does nothing.
    seguirItens(aba);
    atualizarBotoes(aba);
}

// Harmless for a tab that was never shown: its lists are closed and there is no saved text to put
// back.
void AbasLocacao::esconder(const Aba &aba)
{
    Cadeia &lista = *(m_busca.*aba.lista);
    lista.close();
    if (aba.itens)
        (m_busca.*aba.itens)->close();
    const QString chave = QString::fromLatin1(aba.nome);
    // take also removes the saved text, so the next mostrar saves the list's text anew, with any
    // change made to it in between.
    if (m_textos.contains(chave))
        lista.dst().setSql(m_textos.take(chave));
}

// Reads again only the tab in front, and only if its entry asks for it. Outside Browse, as while
// the contract is being edited or inserted, the tab is left alone.
void AbasLocacao::AtualizarAoAtivar()
{
    QWidget *atual = m_abas.currentWidget();
    for (const Aba &aba : Abas)
        if (atual && atual->objectName() == QLatin1String(aba.nome) && aba.atualizarAoAtivar && m_locacoes.state() == ds::DataSetState::Browse)
            mostrar(aba);
}

// Goes through all the tabs and not just the current one, so every list is closed and no saved
// text is left behind.
void AbasLocacao::Restaurar()
{
    for (const Aba &aba : Abas)
        esconder(aba);
}

void AbasLocacao::seguirItens(const Aba &aba)
{
    if (!aba.itens)
        return;
    const Cadeia &lista = *(m_busca.*aba.lista);
    Cadeia &itens = *(m_busca.*aba.itens);
    // The first pair is the key that decides whether the row has items at all, so its place in the
    // table matters; the other pairs only narrow the query.
    const ParametroItens &chave = *aba.parametrosItens.begin();
    const QVariant valor = lista.isActive() && !lista.isEmpty() ? lista.field(QString::fromLatin1(chave.campo)).value() : QVariant();
    // A null, blank or "0" key closes the item list, so that the items of the previous row don't
    // stay on screen beside a row without any.
    if (valor.isNull() || valor.toString().trimmed().isEmpty() || valor.toString() == QLatin1String("0")) {
        itens.close();
        return;
    }
    // Opens the items only if they are closed or a parameter differs, which spares a query for
    // each repeated signal. All pairs are compared: two bank slips with the same RM_NOSSONUMERO
    // but another RM_CONTA are different rows, and the items are read again.
    bool mudou = !itens.isActive();
    for (const ParametroItens &p : aba.parametrosItens) {
        const QVariant v = lista.field(QString::fromLatin1(p.campo)).value();
        mudou = mudou || itens.dst().param(QString::fromLatin1(p.parametro)) != v;
    }
    if (!mudou)
        return;
    itens.close();
    for (const ParametroItens &p : aba.parametrosItens)
        itens.dst().setParam(QString::fromLatin1(p.parametro), lista.field(QString::fromLatin1(p.campo)).value());
    itens.open();
}

// Visibility and enabling answer different questions: a button is shown when the list has rows and
// the user has a right of the tab, and enabled when its screen is registered. A tab that isn't
// open has a closed list, so its buttons stay hidden.
void AbasLocacao::atualizarBotoes(const Aba &aba)
{
    const Cadeia &lista = *(m_busca.*aba.lista);
    const bool comLinhas = lista.isActive() && !lista.isEmpty();
    for (const BotaoAba &b : aba.botoes) {
        QPushButton *botao = Botoes.value(QString::fromLatin1(b.nome));
        botao->setVisible(comLinhas && !semDireito(aba));
        botao->setEnabled(RegistroJanelas::Principal().TemJanela(QString::fromLatin1(b.classe)));
    }
}

// Opens the button's screen in one of three ways, tried in this order: a registry shown modally
// (direitoModal), the main window's action (acao), or a dialog made straight from the windows'
// registry. The last two pass the value through preparar, the first through PesquisarAoMostrar.
void AbasLocacao::abrir(const Aba &aba, int indice)
{
    const BotaoAba &b = aba.botoes.begin()[indice];
    const Cadeia &lista = *(m_busca.*aba.lista);
    // Copied before any screen opens, since the list may move or be read again while the other
    // screen is up.
    const QString valor = b.campo ? lista.field(QString::fromLatin1(b.campo)).asString().trimmed()
                                  : m_locacoes.field(QStringLiteral("LO_CODIGO")).asString();
    // Follows the window without owning it and turns null if it is destroyed, as can happen before
    // ExecutarAcaoPreparando returns. preparar writes to it by reference, so it must not be kept
    // for a call after abrir has ended.
    QPointer<QWidget> preparada;
    const auto preparar = [&b, valor, &preparada](QWidget *janela) {
        preparada = janela;
        if (auto *edit = janela->findChild<QLineEdit *>(QString::fromLatin1(b.edit)))
            edit->setText(valor);
        else
            janela->setProperty(b.edit, valor.toInt());
        if (b.pesquisar)
            QTimer::singleShot(0, janela, [janela] {
                // A screen with a search of its own for this opening runs it.
                if (janela->metaObject()->indexOfMethod("PesquisarDeFora()") >= 0)
                    QMetaObject::invokeMethod(janela, "PesquisarDeFora");
                else if (auto *pesquisa = janela->findChild<QPushButton *>(QStringLiteral("BtnExecutaPesquisa")))
                    pesquisa->click();
            });
    };
    const QString classe = QString::fromLatin1(b.classe);
    if (b.direitoModal) {
        // A right of its own, apart from those that show the button: a visible button whose
        // direitoModal is "N" opens nothing, and the tab is merely read again.
        if (DireitosUsuario::Flag(QLatin1String(b.direitoModal)).trimmed() != QLatin1String("N"))
            if (const RegistroJanelas::Fabrica fabrica = RegistroJanelas::Principal().FabricaDe(classe)) {
                QPointer<QWidget> janela = fabrica(m_dono);
                if (auto *cadastro = qobject_cast<TFrm_Cad_Pai *>(janela.data())) {
                    // The window has to survive its own closing, because it is deleted below,
                    // after ExibirModal returns. If its owner destroys it meanwhile, the QPointer
                    // is null and the delete does nothing.
                    cadastro->setAttribute(Qt::WA_DeleteOnClose, false);
                    // It is created with m_dono as parent, so without this flag it would appear as
                    // a child inside that widget and not as a window.
                    cadastro->setWindowFlags(Qt::Window);
                    cadastro->PesquisarAoMostrar(valor);
                    ExibirModal(cadastro, true);
                }
                delete janela.data();
            }
    } else if (b.acao) {
        ExecucaoAcoes::ExecutarAcaoPreparando(QString::fromLatin1(b.acao), classe, preparar);
        // Once the window is up: the focus leaves its edit as a user's would.
        if (b.foco && preparada)
            if (auto *controle = preparada->findChild<QWidget *>(QString::fromLatin1(b.foco)))
                controle->setFocus();
    } else if (const RegistroJanelas::Fabrica fabrica = RegistroJanelas::Principal().FabricaDe(classe)) {
        // Owned here and destroyed once exec returns; a registered widget that isn't a QDialog is
        // discarded without being shown.
        std::unique_ptr<QWidget> janela(fabrica(m_dono));
        if (auto *dialogo = qobject_cast<QDialog *>(janela.get())) {
            preparar(dialogo);
            dialogo->exec();
        }
    }
    // What the other screen changed shows at once.
    if (m_abas.currentWidget() && m_abas.currentWidget()->objectName() == QLatin1String(aba.nome))
        mostrar(aba);
}
