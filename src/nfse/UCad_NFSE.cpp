/*
 * Runs the registry window for service notes: a searchable list, an edit page with items and
 * amounts, and pages that show what came back for a note. The constructor builds the widgets, and
 * FormCreate keeps the base statement that searches and filters extend. The note and item datasets
 * of the data module are the shared state; AtualizarRegistro reopens the items for the current
 * note and sets the buttons after scrolls, state changes and operations. Amounts are copied from
 * the record into a NotaNFSe, computed and written back, while an item change rewrites the stored
 * note row in its own transaction and the row is then read again. A note must be stored before it
 * can take items.
 */
#include "nfse/UCad_NFSE.h"

#include "common/data/CidadesOficiais.h"
#include "common/data/PadroesNFSe.h"
#include "common/library/CaminhosArquivos.h"
#include "nfse/ImpressaoNFSe.h"
#include "nfse/RespostaXml.h"
#include "common/data/PreenchimentoCEP.h"
#include "common/data/UDM.h"
#include "nfse/UDM_NFSe.h"
#include "common/data/UDMSearch.h"
#include "common/forms/ConsultaCodigo.h"
#include "common/forms/ControlesEdicao.h"
#include "common/forms/FuncoesDataSet.h"
#include "common/forms/PassosCadastro.h"
#include "common/library/DireitosUsuario.h"
#include "common/library/ExecucaoAcoes.h"
#include "common/library/FuncoesDocumento.h"
#include "common/library/FuncoesTexto.h"
#include "nfse/ConfiguracaoNFSe.h"
#include "nfse/MarcasRecibos.h"
#include "nfse/MunicipiosNFSe.h"
#include "nfse/OperacoesNFSe.h"
#include "nfse/UCadNFSETotalizadores.h"
#include "nfse/UIBPT.h"
#include "nfse/ValoresNFSe.h"
#include "nfse/provedor/RpsAbrasf.h"
#include "platform/core/Dinheiro.h"
#include "platform/core/Relogio.h"
#include "platform/data/Conexao.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DbGrid.h"
#include "platform/core/Windows1252.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/TratamentoErro.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString NaoExcluir = QStringLiteral("Desculpe, NFS-e não pode ser excluída!\r\rÉ permitida a exclusão apenas antes de efetuar o "
                                          "envio da mesma.");
const QString AbraRegistro = QStringLiteral("Abra um registro antes de alterar os dados!");
const QString TituloItem = QStringLiteral("Inclusão de Item");
// Used both to fill the period boxes and to parse them, so the two stay in step. It gives ten
// characters, which is the length eventFilter asks for before it starts a search.
const QString FormatoData = QStringLiteral("dd/MM/yyyy");

// The amount boxes of "VALORES": column, caption, whether the user types it.
const std::tuple<const char *, const char *, bool> Valores[] = {
    {"NF_VALORTOTALSERVICOS", "Total Serviços", false},
    {"NF_VALORDEDUCOES", "Deduções", true},
    {"NF_VALORPIS", "PIS", true},
    {"NF_VALORCOFINS", "COFINS", true},
    {"NF_VALORINSS", "INSS", true},
    {"NF_VALORIR", "IR", true},
    {"NF_VALORCSLL", "CSLL", true},
    {"NF_OUTRASRETENCOES", "Outras Retenções", true},
    {"NF_DESCONTOINCONDICIONADO", "Desconto Incondicionado", true},
    {"NF_DESCONTOCONDICIONADO", "Desconto Condicionado", true},
    {"NF_BASECALCULO", "Base de Cálculo", false},
    {"NF_ALIQUOTA", "(%) Alíquota ISS", true},
    {"NF_VALORISS", "Valor ISS", false},
};

// The list's columns in their order; the rest of the note's columns follow.
const char *const ColunasLista[] = {
    "NF_CODIGO", "AC_SIGLA", "NF_SITUACAO", "NF_LOTE", "NF_RPS", "NF_RETORNO_NUMERONFSE", "NF_TOMADORRAZAOSOCIAL", "NF_DATA",
    "NF_VALORTOTALSERVICOS", "NF_TOTALLIQUIDONFSE", "NF_DISCRIMINACAO", "NF_VALORDEDUCOES", "NF_VALORPIS", "NF_VALORCOFINS",
    "NF_VALORINSS", "NF_VALORIR", "NF_VALORCSLL", "NF_OUTRASRETENCOES", "NF_DESCONTOINCONDICIONADO", "NF_DESCONTOCONDICIONADO",
    "NF_BASECALCULO", "NF_ISSRETIDO", "NF_ALIQUOTA", "NF_VALORISS", "NF_VALORISSRETIDO", "NF_ITEMLISTASERVICO",
    "NF_CODIGOTRIBUTACAOMUNICIPIO", "NF_TOMADORCNPJ", "NF_TOMADORCPF", "NF_TOMADORENDERECO", "NF_TOMADORNUMERO", "NF_TOMADORBAIRRO",
    "NF_TOMADORCODIGOMUNICIPIO", "NF_TOMADORUF", "NF_TOMADORCEP", "NF_TOMADORTELEFONE", "NF_TOMADOREMAIL",
};

// The states a note may be deleted in, one by one or marked.
bool PodeExcluir(const QString &situacao)
{
    // The match is exact, so callers trim the state first. An empty state fails both comparisons,
    // and podeExcluirNotas agrees with that by turning a null into '' before its own test.
    return situacao == QLatin1String("AGUARDANDO") || situacao == QLatin1String("ERRO");
}

void Informar(const QString &texto)
{
    Dialogos::MessageDlg(texto, Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
}

// Text that is not a whole, real date gives an invalid QDate rather than an error, so the caller
// must test isValid before using the result.
QDate DataDaCaixa(const QLineEdit *caixa)
{
    return QDate::fromString(caixa->text(), FormatoData);
}

} // namespace

OperacoesNFSe &OperacoesRegistroNFSe()
{
    // Built on the first call and shared by the whole program. The reference is writable, so an
    // operation put into it is seen by the window at the next click or refresh, without rebuilding
    // anything.
    static OperacoesNFSe operacoes;
    return operacoes;
}

// The builders run in order of need: montarColuna moves the base class's page control beside the
// new button column, montarCadastro creates the item data source, and ligarBotoes comes last
// because it connects buttons and finds boxes by name that the others have made.
TFrm_Cad_NFSE::TFrm_Cad_NFSE(QWidget *owner, TDM &dm, TDMSearch &busca)
    : TFrm_Cad_Pai(owner, CreateDataSetLista(dm.cds_NFSE.dst(), dm.cds_NFSE, QStringLiteral("S")), dm.cds_NFSE,
                   QStringLiteral("Frm_Cad_NFSE"))
    , m_dm(dm)
    , m_nfse(ModuloNFSe(dm))
    , m_busca(busca)
{
    setWindowTitle(QStringLiteral("Nota Fiscal de Serviços Eletrônica (NFS-e)"));
    LblTitulo->setText(QStringLiteral("Nota Fiscal de Serviços Eletrônica (NFS-e)"));
    // Lets eventFilter see a double click on the title, which toggles the diagnosis memo.
    LblTitulo->installEventFilter(this);
    controle().AtualizarAoEntrarConsulta = false;
    controle().TravarTambem(m_dm.cds_NFSE_ITEM);
    BtnRelatorio->show();
    BtnTotais = AdicionarBotao("BtnTotais", QStringLiteral("&Totais"), QStringLiteral("Visualiza o valor total do lote"));
    montarColuna();
    montarConsulta();
    montarCadastro();
    montarAbas();
    ligarBotoes();
    resize(QSize(1280, 700));
}

bool TFrm_Cad_NFSE::somenteConsulta() const
{
    // Only the flag "C" means look but not change; another value, the empty one included, gives
    // false here.
    return DireitosUsuario::Flag(QStringLiteral("US_CADNFSE")).trimmed() == QLatin1String("C");
}

bool TFrm_Cad_NFSE::emitenteUnico() const
{
    // The active test comes first so that no field is read from a closed dataset. With the
    // settings closed the answer is false and the agency boxes stay in view.
    return m_dm.cds_configuracoes.isActive()
           && m_dm.cds_configuracoes.field(QStringLiteral("CF_NFSEEMITENTEUNICO")).asString().trimmed() == QLatin1String("U");
}

bool TFrm_Cad_NFSE::registroAberto()
{
    // A new note may be under typing while the list has no stored row, so edit state counts as an
    // open record too. When the answer is false the user has already been told, and callers just
    // return.
    Cadeia &nf = m_dm.cds_NFSE;
    if (nf.isActive() && (!nf.isEmpty() || EmEdicao(nf)))
        return true;
    Informar(AbraRegistro);
    return false;
}

void TFrm_Cad_NFSE::montarColuna()
{
    auto *coluna = new QWidget(this);
    coluna->setObjectName(QStringLiteral("PnAcoes"));
    auto *v = new QVBoxLayout(coluna);
    v->setContentsMargins(0, 0, 0, 0);
    // Each entry carries the address of a member pointer, so one table creates the buttons, names
    // them and fills the members. A button's place in its group is its place in the list.
    const auto grupo = [&](const QString &titulo, std::initializer_list<std::tuple<QPushButton **, const char *, const char *>> botoes) {
        auto *caixa = new QGroupBox(titulo, coluna);
        auto *g = new QVBoxLayout(caixa);
        for (const auto &[destino, nome, texto] : botoes) {
            auto *b = new QPushButton(QString::fromUtf8(texto), caixa);
            b->setObjectName(QString::fromLatin1(nome));
            // Inside a dialog Qt lets Enter press an auto-default button. Turned off, the key
            // stays with the box being typed in.
            b->setAutoDefault(false);
            g->addWidget(b);
            *destino = b;
        }
        v->addWidget(caixa);
    };
    grupo(QStringLiteral("NFS-e"), {{&BtnEnviarUnica, "BtnEnviarUnica", "Enviar Única"},
                                    {&BtnCancelarNFSe, "BtnCancelarNFSe", "Cancelar NFS-e"},
                                    {&BtnDanfse, "BtnDanfse", "DANFSE"},
                                    {&BtnEnviarEmail, "BtnEnviarEmail", "Enviar Email"}});
    // A ">" tool button with its menu, beside a button of the column.
    const auto mais = [](QPushButton *botao, const char *nome, const QString &tituloMenu) {
        // Takes the button out of its group's vertical layout and puts a row holding the button
        // and its arrow at the same index, so the order of the column is kept. The button must
        // already have been placed by grupo, whose box has the QVBoxLayout that the cast relies
        // on.
        QWidget *caixa = botao->parentWidget();
        auto *g = static_cast<QVBoxLayout *>(caixa->layout());
        const int posicao = g->indexOf(botao);
        g->removeWidget(botao);
        auto *linha = new QHBoxLayout;
        linha->setSpacing(2);
        linha->addWidget(botao, 1);
        auto *seta = new QToolButton(caixa);
        seta->setObjectName(QString::fromLatin1(nome));
        seta->setText(QStringLiteral(">"));
        // The arrow has no action of its own: pressing it opens the menu at once.
        seta->setPopupMode(QToolButton::InstantPopup);
        auto *menu = new QMenu(tituloMenu, seta);
        if (!tituloMenu.isEmpty())
            menu->addSection(tituloMenu);
        seta->setMenu(menu);
        linha->addWidget(seta);
        g->insertLayout(posicao, linha);
        return seta;
    };
    // The list-wide cancellation.
    BtnMaisCancelar = mais(BtnCancelarNFSe, "BtnMaisCancelar", {});
    MenuCancelarSelecionadas = BtnMaisCancelar->menu()->addAction(QStringLiteral("Cancelar Selecionadas..."));
    MenuCancelarSelecionadas->setObjectName(QStringLiteral("MenuItem6"));
    BtnMaisDanfse = mais(BtnDanfse, "BtnMaisDanfse", {});
    MenuImprimirTodas = BtnMaisDanfse->menu()->addAction(QStringLiteral("Imprimir Todas DANFSES"));
    MenuImprimirTodas->setObjectName(QStringLiteral("MenuImprimirTodas"));
    BtnMaisEmail = mais(BtnEnviarEmail, "BtnMaisEmail", QStringLiteral("E-MAIL NOTAS"));
    MenuEmailSelecionado = BtnMaisEmail->menu()->addAction(QStringLiteral("Selecionado"));
    MenuEmailSelecionado->setObjectName(QStringLiteral("MenuEmailSelecionado"));
    MenuEmailTodos = BtnMaisEmail->menu()->addAction(QStringLiteral("Todos"));
    MenuEmailTodos->setObjectName(QStringLiteral("MenuItem3"));
    grupo(QStringLiteral("Consulta"), {{&BtnConsultarNFSe, "BtnConsultarNFSe", "Consultar NFS-e"},
                                       {&BtnConsultaPeriodo, "BtnConsultaPeriodo", "Consulta Período"}});
    grupo(QStringLiteral("Lote"), {{&BtnEnviarTodos, "BtnEnviarTodos", "Enviar Todos"},
                                   {&BtnAtualizarSituacao, "BtnAtualizarSituacao", "Atualizar Situação"},
                                   {&BtnConsultarSituacao, "BtnConsultarSituacao", "Consultar Situação"},
                                   {&BtnExcluirLote, "BtnExcluirLote", "Excluir"},
                                   {&BtnConsultar, "BtnConsultar", "Consultar"}});
    // Hidden in the column, yet ligarBotoes and atualizarOperacoes treat it like the other
    // buttons, so showing it would need no further wiring.
    BtnConsultar->hide();
    grupo(QStringLiteral("Notas do Mês"), {{&BtnGerar, "BtnGerar", "Gerar..."}});
    v->addStretch();
    // The page control leaves the window's layout and returns inside a row, at the index it had,
    // with the button column on its left. The stretch of 1 gives the pages all the width the
    // column does not use. The cast needs the base window to keep a vertical layout.
    auto *geral = static_cast<QVBoxLayout *>(layout());
    const int posicao = geral->indexOf(PageControl1);
    geral->removeWidget(PageControl1);
    auto *lado = new QHBoxLayout;
    lado->addWidget(coluna);
    lado->addWidget(PageControl1, 1);
    geral->insertLayout(posicao, lado, 1);
}

void TFrm_Cad_NFSE::montarConsulta()
{
    auto *barra = new QWidget(TSConsulta);
    barra->setObjectName(QStringLiteral("PnPeriodo"));
    barra->setFixedHeight(46);
    auto *h = new QHBoxLayout(barra);
    // The mask text is not in Qt's own syntax, so it is converted before setInputMask receives it.
    const QString mascara = ds::FieldBinding::mascaraQt(QStringLiteral("!99/99/9999;1;_"));
    for (auto [caixa, legenda, nome] : {std::tuple{&EdtEmissaoDe, "Emissão de", "EdtEmissaoDe"}, {&EdtEmissaoAte, "até", "EdtEmissaoAte"}}) {
        h->addWidget(new QLabel(QString::fromUtf8(legenda), barra));
        *caixa = new QLineEdit(barra);
        (*caixa)->setObjectName(QString::fromLatin1(nome));
        (*caixa)->setInputMask(mascara);
        (*caixa)->setFixedWidth(100);
        (*caixa)->installEventFilter(this);
        h->addWidget(*caixa);
    }
    PnAguarde = new QWidget(barra);
    PnAguarde->setObjectName(QStringLiteral("PnAguarde"));
    auto *aguarde = new QHBoxLayout(PnAguarde);
    LblAguarde = new QLabel(QStringLiteral("Aguarde, enviando lote de NFS-e..."), PnAguarde);
    LblAguarde->setObjectName(QStringLiteral("LblAguarde"));
    aguarde->addWidget(LblAguarde);
    PbLote = new QProgressBar(PnAguarde);
    PbNotas = new QProgressBar(PnAguarde);
    aguarde->addWidget(PbLote);
    aguarde->addWidget(PbNotas);
    PnAguarde->hide();
    h->addWidget(PnAguarde, 1);
    h->addStretch();
    static_cast<QVBoxLayout *>(TSConsulta->layout())->addWidget(barra);
    // Together with the two date boxes this makes Enter run the search from any of the three,
    // through eventFilter.
    EdtPesquisa->installEventFilter(this);

    PopupLista = new QMenu(this);
    PopupLista->setObjectName(QStringLiteral("PopupLista"));
    // Takes the step as a pointer to a member, so the three entries about notes taken out of the
    // list share one way of being named and connected.
    const auto acao = [this](const char *nome, const QString &texto, void (TFrm_Cad_NFSE::*passo)()) {
        QAction *a = PopupLista->addAction(texto);
        a->setObjectName(QString::fromLatin1(nome));
        connect(a, &QAction::triggered, this, Seguro([this, passo] { (this->*passo)(); }));
    };
    acao("RetirarNota", QStringLiteral("&Retirar Nota..."), &TFrm_Cad_NFSE::RetirarNotaClick);
    acao("VoltarUltimaNota", QStringLiteral("Voltar Última Nota Retirada..."), &TFrm_Cad_NFSE::VoltarUltimaNotaClick);
    acao("VoltarTodasNotas", QStringLiteral("Voltar Todas as Notas Retiradas..."), &TFrm_Cad_NFSE::VoltarTodasNotasClick);
    PopupLista->addSeparator();
    QAction *periodo = PopupLista->addAction(QString());
    periodo->setObjectName(QStringLiteral("PeriodoLista"));
    periodo->setEnabled(false);
    // The entry is disabled and serves as a caption. Its text is made each time the menu is about
    // to open, because the period boxes may have changed since the last time.
    connect(PopupLista, &QMenu::aboutToShow, this, [this, periodo] {
        periodo->setText(QStringLiteral("De ") + EdtEmissaoDe->text() + QStringLiteral(" Até ") + EdtEmissaoAte->text());
    });
    DBGridLista->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scrolling view Qt reports the point in viewport coordinates, so it is mapped through
    // the viewport. Mapping it from the grid itself would shift the menu by the size of the
    // headers.
    connect(DBGridLista, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupLista->popup(DBGridLista->viewport()->mapToGlobal(p)); });
}

void TFrm_Cad_NFSE::montarCadastro()
{
    QWidget *corpo = CorpoRolavel(TSCadastro, "SbCadastro");
    auto *v = new QVBoxLayout(corpo);
    // Tight rows: the page fits a 1366×768 screen whole also under the main
    // window's two button rows ("MENU").
    v->setContentsMargins(6, 4, 6, 4);
    v->setSpacing(4);
    // The object name is also the column name: the binding uses it, and other methods find boxes
    // such as NF_DATA or NFI_VALORUNITARIO by it. Renaming one of them therefore breaks both the
    // binding and those look-ups. Without a source of its own the box is tied to the note.
    const auto edit = [this](QWidget *pai, const char *campo, ds::DataSource *fonte = nullptr) {
        auto *e = new QLineEdit(pai);
        e->setObjectName(QString::fromLatin1(campo));
        ds::FieldBinding::ligar(e, fonte ? fonte : DtSrc, e->objectName());
        return e;
    };
    // The box still follows the record, but it refuses typing and is skipped by Tab, so the focus
    // moves only through boxes that can be filled.
    const auto somenteLeitura = [&edit](QWidget *pai, const char *campo, ds::DataSource *fonte = nullptr) {
        QLineEdit *e = edit(pai, campo, fonte);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        return e;
    };
    const auto botao = [](QWidget *pai, const char *nome, const QString &texto = QStringLiteral("...")) {
        auto *b = new QPushButton(texto, pai);
        b->setObjectName(QString::fromLatin1(nome));
        b->setAutoDefault(false);
        if (texto == QLatin1String("..."))
            b->setFixedWidth(28);
        return b;
    };

    // Header.
    auto *cabecalho = new QGridLayout;
    cabecalho->setVerticalSpacing(2);
    int c = 0;
    // Puts the caption in row 0 and the widget under it in row 1, then moves on one column. A
    // width of 0 leaves the widget free to size itself.
    const auto par = [&](const QString &legenda, QWidget *w, int largura = 0) {
        cabecalho->addWidget(new QLabel(legenda, corpo), 0, c);
        cabecalho->addWidget(w, 1, c++);
        if (largura)
            w->setFixedWidth(largura);
    };
    par(QStringLiteral("Sequencial"), somenteLeitura(corpo, "NF_CODIGO"), 70);
    par(QStringLiteral("Data Competência"), edit(corpo, "NF_DATA"), 95);
    par(QStringLiteral("Recibo (RPS)"), somenteLeitura(corpo, "NF_RPS"), 80);
    par(QStringLiteral("NFS-e"), somenteLeitura(corpo, "NF_RETORNO_NUMERONFSE"), 100);
    LblSituacao = new QLabel(corpo);
    LblSituacao->setObjectName(QStringLiteral("LblSituacao"));
    QFont negrito = LblSituacao->font();
    negrito.setBold(true);
    LblSituacao->setFont(negrito);
    ds::FieldBinding::ligar(LblSituacao, DtSrc, QStringLiteral("NF_SITUACAO"));
    par(QStringLiteral("Situação"), LblSituacao, 100);
    LblAgencia = new QLabel(QStringLiteral("Agência"), corpo);
    LblAgencia->setObjectName(QStringLiteral("LblAgencia"));
    // Placed by hand instead of through par, because the label must be a member that FormCreate
    // can hide and the cell holds a layout of three widgets.
    cabecalho->addWidget(LblAgencia, 0, c);
    EdtAgencia = edit(corpo, "NF_AGENCIA");
    EdtAgencia->setFixedWidth(50);
    EdtAgenciaNome = somenteLeitura(corpo, "AC_NOME");
    BtnAgencia = botao(corpo, "BtnAgencia");
    auto *agencia = new QHBoxLayout;
    agencia->addWidget(EdtAgencia);
    agencia->addWidget(EdtAgenciaNome, 1);
    agencia->addWidget(BtnAgencia);
    cabecalho->addLayout(agencia, 1, c++);
    par(QStringLiteral("Lote"), somenteLeitura(corpo, "NF_LOTE"), 60);
    LblRefRecibo = new QLabel(corpo);
    LblRefRecibo->setObjectName(QStringLiteral("LblRefRecibo"));
    par(QStringLiteral("Ref. Recibo"), LblRefRecibo, 80);
    auto *relacionada = new QGroupBox(QStringLiteral("Relacionada a"), corpo);
    relacionada->setObjectName(QStringLiteral("DBRadioGroup1"));
    auto *rh = new QHBoxLayout(relacionada);
    rh->setContentsMargins(6, 0, 6, 0);
    auto *tipos = new QButtonGroup(relacionada);
    tipos->setObjectName(QStringLiteral("RGTipoServico"));
    // Ids follow the order of the captions and must agree with the list L, V, O given to the
    // binding and with the string "LVO" in the click handler: id 1 is "Venda", stored as V.
    int id = 0;
    for (const char *texto : {"Locação", "Venda", "Outros"}) {
        auto *opcao = new QRadioButton(QString::fromUtf8(texto), relacionada);
        opcao->setObjectName(QStringLiteral("RBTipo%1").arg(id));
        tipos->addButton(opcao, id++);
        rh->addWidget(opcao);
    }
    ds::FieldBinding::ligar(tipos, DtSrc, QStringLiteral("NF_TIPOSERVICO"), {QStringLiteral("L"), QStringLiteral("V"), QStringLiteral("O")});
    connect(tipos, &QButtonGroup::idClicked, this, [this](int tipo) {
        // Put off to the next turn of the event loop, after the other handlers of this click have
        // run, so that the record can hold the new choice before defaults and withholdings are
        // worked out from it. The type travels by value.
        QTimer::singleShot(0, this, Seguro([this, tipo] { TipoServicoAlterado(QString(QStringLiteral("LVO").at(tipo))); }));
    });
    // Spans the caption row and the value row. By now c is 8, after eight captioned cells, so the
    // group sits in column 8 and the empty column 9 takes the spare width.
    cabecalho->addWidget(relacionada, 0, c, 2, 1);
    cabecalho->setColumnStretch(c + 1, 1);
    v->addLayout(cabecalho);

    // Taker.
    auto *tomador = new QGroupBox(QStringLiteral("CLIENTE (TOMADOR DOS SERVIÇOS)"), corpo);
    auto *gt = new QGridLayout(tomador);
    gt->setContentsMargins(6, 2, 6, 4);
    gt->setVerticalSpacing(3);
    CkClienteCadastrado = new QCheckBox(QStringLiteral("Cliente Cadastrado"), tomador);
    CkClienteCadastrado->setObjectName(QStringLiteral("CkClienteCadastrado"));
    ds::FieldBinding::ligar(CkClienteCadastrado, DtSrc, QStringLiteral("NF_CLIENTECADASTRADO"));
    EdtCliente = edit(tomador, "NF_CLIENTE");
    EdtCliente->setFixedWidth(70);
    EdtClienteNome = somenteLeitura(tomador, "CL_NOME");
    EdtTomador = edit(tomador, "NF_TOMADORRAZAOSOCIAL");
    BtnCliente = botao(tomador, "BtnCliente");
    BtnCadastrarTomador = botao(tomador, "BtnCadastrarTomador", QStringLiteral("Cadastrar Tomador do Serviço como Cliente"));
    auto *cliente = new QHBoxLayout;
    cliente->addWidget(CkClienteCadastrado);
    cliente->addWidget(EdtCliente);
    // This name box and the free taker name next to it share one place in the row;
    // clienteCadastradoMudou shows one and hides the other.
    cliente->addWidget(EdtClienteNome, 1);
    cliente->addWidget(EdtTomador, 1);
    cliente->addWidget(BtnCliente);
    cliente->addWidget(BtnCadastrarTomador);
    gt->addLayout(cliente, 0, 0, 1, 8);
    EdtCpf = edit(tomador, "NF_TOMADORCPF");
    EdtCnpj = edit(tomador, "NF_TOMADORCNPJ");
    EdtCodigoMunicipio = edit(tomador, "NF_TOMADORCODIGOMUNICIPIO");
    // Not bound to a column: the name is worked out from the municipal code by the textChanged
    // handler below, and set again by BtnCidadeClick.
    EdtCidadeNome = new QLineEdit(tomador);
    EdtCidadeNome->setObjectName(QStringLiteral("EdtCidadeNome"));
    BtnCidade = botao(tomador, "BtnCidade");
    BtnCep = botao(tomador, "BtnCep");
    // Captions go in even columns and widgets in odd ones. Four pairs fill eight columns, the same
    // eight that the client row above spans.
    const auto linha = [&](int l, std::initializer_list<std::pair<const char *, QWidget *>> celulas) {
        int col = 0;
        for (const auto &[legenda, w] : celulas) {
            gt->addWidget(new QLabel(QString::fromUtf8(legenda), tomador), l, col++);
            gt->addWidget(w, l, col++);
        }
    };
    auto *cidade = new QWidget(tomador);
    auto *ch = new QHBoxLayout(cidade);
    ch->setContentsMargins(0, 0, 0, 0);
    EdtCodigoMunicipio->setFixedWidth(80);
    ch->addWidget(EdtCodigoMunicipio);
    ch->addWidget(EdtCidadeNome, 1);
    ch->addWidget(BtnCidade);
    auto *cep = new QWidget(tomador);
    auto *cepH = new QHBoxLayout(cep);
    cepH->setContentsMargins(0, 0, 0, 0);
    cepH->addWidget(edit(tomador, "NF_TOMADORCEP"), 1);
    cepH->addWidget(BtnCep);
    linha(1, {{"CPF", EdtCpf}, {"CNPJ", EdtCnpj}, {"Inscr. Mun.", edit(tomador, "NF_TOMADORINSCRICAOMUNICIPAL")},
              {"Fone", edit(tomador, "NF_TOMADORTELEFONE")}});
    linha(2, {{"Endereço", edit(tomador, "NF_TOMADORENDERECO")}, {"Número", edit(tomador, "NF_TOMADORNUMERO")},
              {"Compl", edit(tomador, "NF_TOMADORCOMPLEMENTO")}, {"Bairro", edit(tomador, "NF_TOMADORBAIRRO")}});
    linha(3, {{"Cidade IBGE", cidade}, {"UF", edit(tomador, "NF_TOMADORUF")}, {"CEP", cep}, {"E-mail", edit(tomador, "NF_TOMADOREMAIL")}});
    linha(4, {{"Observações", edit(tomador, "NF_OBSERVACOES")}});
    v->addWidget(tomador);

    // Services, covered until the note is saved; values beside them.
    auto *baixo = new QHBoxLayout;
    auto *pilha = new QStackedWidget(corpo);
    pilha->setObjectName(QStringLiteral("PilhaServicos"));
    BtnPainelServicos = botao(pilha, "BtnPainelServicos", QStringLiteral("Informe os dados do cliente e após clique aqui para incluir os serviços -->>"));
    auto *servicos = new QGroupBox(QStringLiteral("SERVIÇOS PRESTADOS"), pilha);
    // A second source, so that the boxes given it read and write the item row while the rest of
    // the page follows the note. It is kept in m_dsItens because ligarBotoes listens to it and
    // AtualizarRegistro switches its automatic editing.
    auto *dsItens = new ds::DataSource(&m_dm.cds_NFSE_ITEM, this);
    m_dsItens = dsItens;
    m_pilhaServicos = pilha;
    auto *gs = new QVBoxLayout(servicos);
    gs->setContentsMargins(6, 2, 6, 4);
    gs->setSpacing(3);
    auto *item = new QGridLayout;
    item->setVerticalSpacing(2);
    EdtServico = edit(servicos, "NFI_SERVICO", dsItens);
    EdtServico->setFixedWidth(60);
    // Its object name differs from its column, so it is bound by hand instead of through edit,
    // which uses one name for both.
    EdtServicoNome = new QLineEdit(servicos);
    EdtServicoNome->setObjectName(QStringLiteral("EdtServicoNome"));
    ds::FieldBinding::ligar(EdtServicoNome, dsItens, QStringLiteral("NS_DESCRICAO"));
    EdtServicoNome->setReadOnly(true);
    BtnServico = botao(servicos, "BtnServico");
    int col = 0;
    for (const auto &[legenda, w] : std::initializer_list<std::pair<const char *, QWidget *>>{
             {"Serviço", EdtServico}, {"", EdtServicoNome}, {"", BtnServico}, {"Compl", edit(servicos, "NFI_COMPLEMENTO", dsItens)},
             {"Quant", edit(servicos, "NFI_QUANTIDADE", dsItens)}, {"Vlr Unitário", edit(servicos, "NFI_VALORUNITARIO", dsItens)},
             {"Total", somenteLeitura(servicos, "NFI_VALORTOTAL", dsItens)}}) {
        item->addWidget(new QLabel(QString::fromUtf8(legenda), servicos), 0, col);
        item->addWidget(w, 1, col++);
    }
    EdtServicoNome->setMinimumWidth(110);
    item->setColumnStretch(1, 3);
    item->setColumnStretch(3, 2);
    gs->addLayout(item);
    auto *botoesItem = new QHBoxLayout;
    BtnIncluirItem = botao(servicos, "BtnIncluirItem", QStringLiteral("Incluir Item"));
    BtnGravarItem = botao(servicos, "BtnGravarItem", QStringLiteral("Gravar Item"));
    BtnExcluirItem = botao(servicos, "BtnExcluirItem", QStringLiteral("Excluir Item"));
    for (QPushButton *b : {BtnIncluirItem, BtnGravarItem, BtnExcluirItem})
        botoesItem->addWidget(b);
    botoesItem->addStretch();
    gs->addLayout(botoesItem);
    auto *abasItens = new QTabWidget(servicos);
    abasItens->setObjectName(QStringLiteral("PageControlItens"));
    DBGridItens = new ds::DbGrid(abasItens);
    DBGridItens->setObjectName(QStringLiteral("DBGridItens"));
    DBGridItens->setDataSource(dsItens);
    ::MostrarSoColunas(*DBGridItens, {QStringLiteral("NFI_ITEM"), QStringLiteral("SERVICO"), QStringLiteral("NFI_VALORTOTAL")});
    abasItens->addTab(DBGridItens, QStringLiteral("Serviços"));
    MemoDiscriminacao = new QPlainTextEdit(abasItens);
    MemoDiscriminacao->setObjectName(QStringLiteral("MemoDiscriminacao"));
    MemoDiscriminacao->setReadOnly(true);
    ds::FieldBinding::ligar(MemoDiscriminacao, DtSrc, QStringLiteral("NF_DISCRIMINACAO"));
    abasItens->addTab(MemoDiscriminacao, QStringLiteral("Discriminação para NFS-e"));
    gs->addWidget(abasItens, 1);
    // The order fixes the indexes: the covering button is page 0 and the services are page 1.
    // Other methods uncover the services with setCurrentIndex(1) and depend on this.
    pilha->addWidget(BtnPainelServicos);
    pilha->addWidget(servicos);
    pilha->setCurrentWidget(servicos);
    baixo->addWidget(pilha, 1);

    auto *valores = new QGroupBox(QStringLiteral("VALORES"), corpo);
    auto *gv = new QGridLayout(valores);
    gv->setContentsMargins(6, 2, 6, 4);
    gv->setHorizontalSpacing(4);
    gv->setVerticalSpacing(3);
    // Three columns of five amounts, the withheld ISS and the net total closing
    // the third; the codes in one row under them: the page fits a 1366×768
    // screen without scrolling.
    constexpr int Linhas = 5;
    // Fills downwards, five to a column. Position 7 goes to row 2 with its caption in column 2 and
    // its box in column 3. The thirteen amounts take positions 0 to 12, the withheld ISS 13 and
    // the net total 14, which is the last row of the third pair.
    const auto lugar = [gv](int posicao, QWidget *legenda, QWidget *valor) {
        gv->addWidget(legenda, posicao % Linhas, (posicao / Linhas) * 2);
        gv->addWidget(valor, posicao % Linhas, (posicao / Linhas) * 2 + 1);
    };
    int posicao = 0;
    for (const auto &[campo, legenda, digitado] : Valores) {
        QLineEdit *e = digitado ? edit(valores, campo) : somenteLeitura(valores, campo);
        e->setAlignment(Qt::AlignRight);
        // Only typed amounts start a calculation; the boxes that show its results would otherwise
        // feed it again. The delay lets the other handlers of the same signal finish, so the typed
        // amount can reach the record before it is read.
        if (digitado)
            connect(e, &QLineEdit::editingFinished, this, [this] { QTimer::singleShot(0, this, Seguro([this] { CalcularValores(); })); });
        lugar(posicao++, new QLabel(QString::fromUtf8(legenda), valores), e);
    }
    auto *retido = new QCheckBox(QStringLiteral("ISS Retido Valor"), valores);
    retido->setObjectName(QStringLiteral("NF_ISSRETIDO"));
    ds::FieldBinding::ligar(retido, DtSrc, retido->objectName());
    // Uses clicked, which comes from the user alone. A toggled signal would also come when the box
    // follows the record to another note, and CalcularValores can put a note into edit.
    connect(retido, &QCheckBox::clicked, this, [this] { QTimer::singleShot(0, this, Seguro([this] { CalcularValores(); })); });
    QLineEdit *valorRetido = somenteLeitura(valores, "NF_VALORISSRETIDO");
    valorRetido->setAlignment(Qt::AlignRight);
    lugar(posicao++, retido, valorRetido);
    BtnItemLista = botao(valores, "BtnItemLista");
    BtnCnae = botao(valores, "BtnCnae");
    const auto comBotao = [&](QLineEdit *e, QWidget *extra) {
        auto *w = new QWidget(valores);
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(e, 1);
        h->addWidget(extra);
        return w;
    };
    CkManualTributacao = new QCheckBox(QStringLiteral("Preencher manualmente"), valores);
    CkManualTributacao->setObjectName(QStringLiteral("NF_CODTRIBUTACAOMANUALMENTE"));
    ds::FieldBinding::ligar(CkManualTributacao, DtSrc, CkManualTributacao->objectName());
    CkManualImpostos = new QCheckBox(QStringLiteral("Preencher Valores/Impostos manualmente"), valores);
    CkManualImpostos->setObjectName(QStringLiteral("NF_CALCULAIMPOSTOSMANUALMENTE"));
    ds::FieldBinding::ligar(CkManualImpostos, DtSrc, CkManualImpostos->objectName());
    // Starts disabled. CalcularValores and AplicarRetencoes enable it according to the answer of
    // the calculation, and never in a read-only window.
    CkManualImpostos->setEnabled(false);
    gv->addWidget(new QLabel(QStringLiteral("Item Lista Serviço"), valores), Linhas, 0);
    gv->addWidget(comBotao(edit(valores, "NF_ITEMLISTASERVICO"), BtnItemLista), Linhas, 1);
    gv->addWidget(new QLabel(QStringLiteral("Código CNAE"), valores), Linhas, 2);
    gv->addWidget(comBotao(edit(valores, "NF_CNAE"), BtnCnae), Linhas, 3);
    gv->addWidget(new QLabel(QStringLiteral("Código Trib. Município"), valores), Linhas, 4);
    gv->addWidget(edit(valores, "NF_CODIGOTRIBUTACAOMUNICIPIO"), Linhas, 5);
    QLineEdit *liquido = somenteLeitura(valores, "NF_TOTALLIQUIDONFSE");
    liquido->setAlignment(Qt::AlignRight);
    QFont destaque = liquido->font();
    destaque.setBold(true);
    liquido->setFont(destaque);
    // Position 14, left for last: the row of codes was added straight to the grid and did not use
    // up a position.
    lugar(posicao, new QLabel(QStringLiteral("Total Líquido NFS-e"), valores), liquido);
    // The check boxes under the codes they free, each across its label and box.
    gv->addWidget(CkManualImpostos, Linhas + 1, 0, 1, 4);
    gv->addWidget(CkManualTributacao, Linhas + 1, 4, 1, 2);
    for (int coluna : {1, 3, 5})
        gv->setColumnStretch(coluna, 1);
    gv->setRowStretch(Linhas + 2, 1);
    // Each box wide enough for its amount or code.
    for (QLineEdit *e : valores->findChildren<QLineEdit *>()) {
        // A CNAE has seven digits ("6821801"), the service item five characters ("10.05").
        const QString nome = e->objectName();
        const QString modelo = nome == QLatin1String("NF_CNAE")                        ? QStringLiteral("9999999")
                               : nome == QLatin1String("NF_ITEMLISTASERVICO")
                                       || nome == QLatin1String("NF_CODIGOTRIBUTACAOMUNICIPIO") ? QStringLiteral("99.99")
                                                                                                : QStringLiteral("99.999,99");
        // Measured with the box's own font, so the bold net total asks for more room than the
        // other amounts.
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(modelo) + 12);
    }
    baixo->addWidget(valores, 1);
    v->addLayout(baixo, 1);

    // A filled CNPJ marks the taker as a company and brings the "J" withholdings. The check waits
    // one turn of the event loop because it reads the record, not the box.
    connect(EdtCnpj, &QLineEdit::editingFinished, this, [this] {
        QTimer::singleShot(0, this, Seguro([this] {
            if (!RemoveEspacos(m_dm.cds_NFSE.field(QStringLiteral("NF_TOMADORCNPJ")).asString()).isEmpty())
                AplicarRetencoes(QStringLiteral("J"));
        }));
    });
    // The person's withholdings apply only when the CNPJ is blank: with both documents filled, the
    // company's rules stand whichever box was left last.
    connect(EdtCpf, &QLineEdit::editingFinished, this, [this] {
        QTimer::singleShot(0, this, Seguro([this] {
            const ds::DataSet &nf = m_dm.cds_NFSE;
            if (!RemoveEspacos(nf.field(QStringLiteral("NF_TOMADORCPF")).asString()).isEmpty()
                && RemoveEspacos(nf.field(QStringLiteral("NF_TOMADORCNPJ")).asString()).isEmpty())
                AplicarRetencoes(QStringLiteral("F"));
        }));
    });
    // Fires for typing and also when the binding loads another note, so the city name follows the
    // list as well. The IBGE table is asked first, and the tax authority's only when the first
    // gives no name.
    connect(EdtCodigoMunicipio, &QLineEdit::textChanged, this, [this](const QString &texto) {
        QString nome = CidadesOficiais::NomeDoCodigo(m_dm.SQLConnect(), CidadesOficiais::Tabela::IBGE, texto);
        if (nome.isEmpty())
            nome = CidadesOficiais::NomeDoCodigo(m_dm.SQLConnect(), CidadesOficiais::Tabela::Receita, texto);
        EdtCidadeNome->setText(nome);
    });
    // A typed code fills an empty UF, as the look-up does.
    connect(EdtCodigoMunicipio, &QLineEdit::textEdited, this, Seguro([this] {
        ds::DataSet &nf = m_dm.cds_NFSE;
        // Runs only for the user's own typing, and only helps: a note that is not already in edit
        // is left alone, and a state that is already filled is kept.
        if (!nf.isActive() || (nf.state() != ds::DataSetState::Edit && nf.state() != ds::DataSetState::Insert)
            || !nf.field(QStringLiteral("NF_TOMADORUF")).asString().trimmed().isEmpty())
            return;
        if (const QString uf = UfDoMunicipioIbge(EdtCodigoMunicipio->text()); !uf.isEmpty())
            nf.field(QStringLiteral("NF_TOMADORUF")).setValue(uf);
    }));
}

void TFrm_Cad_NFSE::montarAbas()
{
    const auto memo = [](QWidget *pai, const char *nome) {
        auto *m = new QPlainTextEdit(pai);
        m->setObjectName(QString::fromLatin1(nome));
        m->setReadOnly(true);
        return m;
    };
    auto *comunicacao = new QTabWidget(PageControl1);
    comunicacao->setObjectName(QStringLiteral("PageControlComunicacao"));
    MemoRespostas = memo(comunicacao, "MemoRespostas");
    MemoXmlResposta = memo(comunicacao, "MemoXmlResposta");
    MemoLog = memo(comunicacao, "MemoLog");
    TreeNFSe = new QTreeWidget(comunicacao);
    TreeNFSe->setObjectName(QStringLiteral("TreeNFSe"));
    TreeNFSe->setHeaderHidden(true);
    // Connected to each page change because MostrarArvoreNota returns at once while the tree is
    // out of sight.
    connect(comunicacao, &QTabWidget::currentChanged, this, Seguro([this] { MostrarArvoreNota(); }));
    MemoRetornoWS = memo(comunicacao, "MemoRetornoWS");
    MemoDados = memo(comunicacao, "MemoDados");
    comunicacao->addTab(MemoRespostas, QStringLiteral("Respostas"));
    comunicacao->addTab(MemoXmlResposta, QStringLiteral("XML Resposta"));
    comunicacao->addTab(MemoLog, QStringLiteral("Log"));
    comunicacao->addTab(TreeNFSe, QStringLiteral("NFSe"));
    comunicacao->addTab(MemoRetornoWS, QStringLiteral("Retorno Completo WS"));
    comunicacao->addTab(MemoDados, QStringLiteral("Dados"));
    PageControl1->addTab(comunicacao, QStringLiteral("Comunicação"));

    TSEmail = new QWidget(PageControl1);
    TSEmail->setObjectName(QStringLiteral("TSEmail"));
    auto *ve = new QVBoxLayout(TSEmail);
    DBGridEmail = new ds::DbGrid(TSEmail);
    DBGridEmail->setObjectName(QStringLiteral("DBGridEmail"));
    // The emails are a dataset of their own, filled by MostrarEmails when the page is opened; the
    // grid only follows it.
    DBGridEmail->setDataSource(new ds::DataSource(&m_nfse.cds_NFSEEMAIL, this));
    ve->addWidget(DBGridEmail);
    PageControl1->addTab(TSEmail, QStringLiteral("EMail"));

    auto *protocolo = new QWidget(PageControl1);
    protocolo->setObjectName(QStringLiteral("TSProtocolo"));
    auto *fp = new QGridLayout(protocolo);
    int linha = 0;
    for (const auto &[campo, legenda] : std::initializer_list<std::pair<const char *, const char *>>{
             {"NF_RETORNO_PROTOCOLO", "Protocolo"},
             {"NF_RETORNO_CODIGOVERIFICACAO", "Código de Verificação"},
             {"NF_RETORNO_SITUACAO", "Situação"},
             {"NF_RETORNO_DHRECEBIMENTO", "Data/Hora Recebimento"},
             {"NF_RETORNO_NUMERONFSE", "Número NFS-e"},
             {"NF_RETORNO_CANCELAMENTO", "Cancelamento"},
             {"NF_RETORNO_DHCANCELAMENTO", "Data/Hora Cancelamento"},
             {"NF_XML", "Arquivo XML"}}) {
        auto *e = new QLineEdit(protocolo);
        // The prefix keeps these boxes apart from those of the edit page with the same column.
        // Without it a search by name for NF_RETORNO_NUMERONFSE could find either one.
        e->setObjectName(QStringLiteral("Protocolo_") + QLatin1String(campo));
        e->setReadOnly(true);
        ds::FieldBinding::ligar(e, DtSrc, QString::fromLatin1(campo));
        fp->addWidget(new QLabel(QString::fromUtf8(legenda), protocolo), linha, 0);
        fp->addWidget(e, linha++, 1);
    }
    // The two legends share the third column: this one covers rows 0 to 3 and the next rows 4 to
    // 6, beside the eight fields.
    fp->addWidget(new QLabel(QStringLiteral("SITUAÇÃO:\n1 - Não recebida\n2 - Ainda não processada\n3 - Processada com erro\n"
                                            "4 - Processada com sucesso"),
                             protocolo),
                  0, 2, 4, 1);
    fp->addWidget(new QLabel(QStringLiteral("MOTIVO:\n1 - Erro de emissão\n2 - Serviço não concluido\n3 - RPS Cancelado na Emissão"),
                             protocolo),
                  4, 2, 3, 1);
    LblLinkNFSe = new QLabel(protocolo);
    LblLinkNFSe->setObjectName(QStringLiteral("LblLinkNFSe"));
    LblLinkNFSe->setTextFormat(Qt::RichText);
    LblLinkNFSe->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // Qt does not open links of a label by itself unless told to, so the click only arrives here.
    // The address is taken from the record at that moment, not from the label's text.
    connect(LblLinkNFSe, &QLabel::linkActivated, this, [this] { LinkNFSeClick(); });
    fp->addWidget(LblLinkNFSe, linha, 0, 1, 2);
    fp->setRowStretch(linha + 1, 1);
    fp->setColumnStretch(1, 1);
    PageControl1->addTab(protocolo, QStringLiteral("Protocolo"));

    auto *retorno = new QWidget(PageControl1);
    retorno->setObjectName(QStringLiteral("TSRetornoPrefeitura"));
    auto *vr = new QVBoxLayout(retorno);
    vr->addWidget(new QLabel(QStringLiteral("Informações do Retorno"), retorno));
    MemoRetornoPrefeitura = memo(retorno, "MemoRetornoPrefeitura");
    vr->addWidget(MemoRetornoPrefeitura);
    PageControl1->addTab(retorno, QStringLiteral("Retorno Prefeitura"));

    PnProgresso = new QWidget(this);
    PnProgresso->setObjectName(QStringLiteral("PnProgresso"));
    auto *vp = new QVBoxLayout(PnProgresso);
    auto *gauge = new QProgressBar(PnProgresso);
    gauge->setObjectName(QStringLiteral("GaugeProgresso"));
    vp->addWidget(gauge);
    PnProgresso->hide();
    // Below the pages, across the window, while a run over the list goes on.
    static_cast<QVBoxLayout *>(layout())->addWidget(PnProgresso);

    // Belongs to the window but to no layout: it lies hidden above the other widgets, and
    // AlternarDiagnostico gives it its size when it is toggled.
    MemoDiagnostico = new QPlainTextEdit(this);
    MemoDiagnostico->setObjectName(QStringLiteral("MemoDiagnostico"));
    MemoDiagnostico->setReadOnly(true);
    MemoDiagnostico->hide();
}

void TFrm_Cad_NFSE::ligarBotoes()
{
    // Qt does not support an exception leaving a slot, and these steps reach the database, so each
    // click handler is passed through Seguro.
    const auto ligar = [this](QPushButton *b, void (TFrm_Cad_NFSE::*passo)()) {
        connect(b, &QPushButton::clicked, this, Seguro([this, passo] { (this->*passo)(); }));
    };
    ligar(BtnTotais, &TFrm_Cad_NFSE::BtnTotaisClick);
    ligar(BtnPainelServicos, &TFrm_Cad_NFSE::BtnPainelServicosClick);
    ligar(BtnIncluirItem, &TFrm_Cad_NFSE::BtnIncluirItemClick);
    ligar(BtnGravarItem, &TFrm_Cad_NFSE::BtnGravarItemClick);
    ligar(BtnExcluirItem, &TFrm_Cad_NFSE::BtnExcluirItemClick);
    ligar(BtnAgencia, &TFrm_Cad_NFSE::BtnAgenciaClick);
    ligar(BtnCliente, &TFrm_Cad_NFSE::BtnClienteClick);
    ligar(BtnCidade, &TFrm_Cad_NFSE::BtnCidadeClick);
    ligar(BtnServico, &TFrm_Cad_NFSE::BtnServicoClick);
    ligar(BtnCep, &TFrm_Cad_NFSE::BtnCepClick);
    ligar(BtnItemLista, &TFrm_Cad_NFSE::CodigoTributarioClick);
    ligar(BtnCnae, &TFrm_Cad_NFSE::CodigoTributarioClick);
    ligar(BtnCadastrarTomador, &TFrm_Cad_NFSE::BtnCadastrarTomadorClick);
    LigarTeclasConsulta({EdtAgencia, EdtAgenciaNome}, {EdtAgenciaNome}, Seguro([this] { BtnAgenciaClick(); }));
    LigarTeclasConsulta({EdtCliente, EdtClienteNome}, {EdtClienteNome}, Seguro([this] { BtnClienteClick(); }));
    LigarTeclasConsulta({EdtCodigoMunicipio, EdtCidadeNome}, {EdtCidadeNome}, Seguro([this] { BtnCidadeClick(); }));
    LigarTeclasConsulta({EdtServico, EdtServicoNome}, {EdtServicoNome}, Seguro([this] { BtnServicoClick(); }));
    // These two boxes have no member, so they are found by object name. That works only after
    // montarCadastro has made them.
    LigarTeclasConsulta({findChild<QLineEdit *>(QStringLiteral("NF_ITEMLISTASERVICO")), findChild<QLineEdit *>(QStringLiteral("NF_CNAE"))}, {},
                        Seguro([this] { CodigoTributarioClick(); }));
    // Uses toggled, unlike the withheld ISS box, because the visible name box must also change
    // when the record, and not the user, changes the check mark.
    connect(CkClienteCadastrado, &QCheckBox::toggled, this, [this] { clienteCadastradoMudou(); });

    // The provider's operations, each once installed.
    const std::pair<QPushButton *, OperacoesNFSe::Operacao OperacoesNFSe::*> operacoes[] = {
        {BtnEnviarUnica, &OperacoesNFSe::EnviarUnica},       {BtnEnviarTodos, &OperacoesNFSe::EnviarTodos},
        {BtnCancelarNFSe, &OperacoesNFSe::CancelarNFSe},     {BtnDanfse, &OperacoesNFSe::Danfse},
        {BtnEnviarEmail, &OperacoesNFSe::EnviarEmail},       {BtnConsultarNFSe, &OperacoesNFSe::ConsultarNFSe},
        {BtnConsultaPeriodo, &OperacoesNFSe::ConsultaPeriodo}, {BtnConsultarSituacao, &OperacoesNFSe::ConsultarSituacao},
        {BtnConsultar, &OperacoesNFSe::Consultar},           {BtnAtualizarSituacao, &OperacoesNFSe::AtualizarSituacao},
        {BtnExcluirLote, &OperacoesNFSe::ExcluirLote},       {BtnGerar, &OperacoesNFSe::Gerar},
        {BtnRelatorio, &OperacoesNFSe::Relatorio},
    };
    // The table holds pointers to members, not the operations themselves, so each click looks up
    // what is installed at that time, and an empty one does nothing. Button and pointer are copied
    // into the handler because the table ends with this method.
    for (const auto &[botao, operacao] : operacoes)
        connect(botao, &QPushButton::clicked, this, Seguro([this, op = operacao, botao = botao] {
                    const OperacoesNFSe::Operacao &executar = OperacoesRegistroNFSe().*op;
                    if (!executar)
                        return;
                    if (botao == BtnGerar) {
                        // Modo changes only while the generation runs, and the guard restores it
                        // even when an exception passes through. The guard ends with this block,
                        // so AtualizarRegistro below already reads the earlier mode.
                        const QString anterior = std::exchange(Modo, QStringLiteral("TSCAPTACAO"));
                        const auto volta = qScopeGuard([this, anterior] { Modo = anterior; });
                        executar(*this);
                    } else {
                        executar(*this);
                    }
                    // The operation may have changed the note's state or number, and the buttons
                    // and the link depend on both.
                    AtualizarRegistro();
                }));

    // The menu entry for one email shares its operation with the column's button, so both act
    // alike. The others work on the list and exist only in the menus.
    const std::pair<QAction *, OperacoesNFSe::Operacao OperacoesNFSe::*> itensMenu[] = {
        {MenuCancelarSelecionadas, &OperacoesNFSe::CancelarSelecionadas},
        {MenuImprimirTodas, &OperacoesNFSe::ImprimirTodas},
        {MenuEmailSelecionado, &OperacoesNFSe::EnviarEmail},
        {MenuEmailTodos, &OperacoesNFSe::EmailTodos},
    };
    for (const auto &[item, operacao] : itensMenu)
        connect(item, &QAction::triggered, this, Seguro([this, op = operacao] {
                    if (const OperacoesNFSe::Operacao &executar = OperacoesRegistroNFSe().*op) {
                        executar(*this);
                        AtualizarRegistro();
                    }
                }));
    connect(DtSrc, &ds::DataSource::scrolled, this, Seguro([this] { AtualizarRegistro(); }));
    connect(DtSrc, &ds::DataSource::dataSetChanged, this, Seguro([this] { AtualizarRegistro(); }));
    connect(DtSrc, &ds::DataSource::stateChanged, this, Seguro([this] { AtualizarRegistro(); }));
    // A change without a field is taken as one of the whole record. Otherwise only the three
    // columns that decide the buttons and the link matter. AtualizarRegistro hands the note to
    // AplicarPadroesAgenciaNFSe for writing, so answering to every column could call it again from
    // inside itself.
    connect(DtSrc, &ds::DataSource::dataChanged, this, [this](ds::Field *f) {
        if (!f || f->name() == QLatin1String("NF_SITUACAO") || f->name() == QLatin1String("NF_RETORNO_NUMERONFSE")
            || f->name() == QLatin1String("NF_LINKNFSE"))
            Seguro([this] { AtualizarRegistro(); })();
    });
    connect(m_dsItens, &ds::DataSource::stateChanged, this, Seguro([this] { AtualizarRegistro(); }));
    connect(m_dsItens, &ds::DataSource::scrolled, this, Seguro([this] { AtualizarRegistro(); }));
    connect(PageControl1, &QTabWidget::currentChanged, this, Seguro([this] {
                QWidget *atual = PageControl1->currentWidget();
                // Going back to the list only changes Modo and leaves at once: AtualizarRegistro
                // does not reopen items in that mode, so moving through the list costs no item
                // query per row.
                if (atual == TSConsulta) {
                    Modo = QStringLiteral("TSCONSULTA");
                    return;
                }
                if (atual == TSEmail)
                    MostrarEmails();
                MostrarArvoreNota();
                if (atual == TSCadastro) {
                    // Must be set before AtualizarRegistro, which opens the note's items only when
                    // the mode is not TSCONSULTA. The other pages leave Modo as it was.
                    Modo = QStringLiteral("TSCADASTRO");
                    clienteCadastradoMudou();
                    AtualizarRegistro();
                }
            }));
}

// The "NFSe" page: the stored note as a tree, read when the page is shown.
void TFrm_Cad_NFSE::MostrarArvoreNota()
{
    // The tree comes from a stored file, so it is not built while its page is behind another. The
    // page change that brings it forward calls this again.
    if (!TreeNFSe->isVisible())
        return;
    const Cadeia &nf = m_dm.cds_NFSE;
    MostrarNotaEmArvore(*TreeNFSe, nf.isActive() && !nf.isEmpty() ? AjustarCaminhoArquivo(nf.field(QStringLiteral("NF_XML")).asString().trimmed())
                                                                   : QString());
}

void TFrm_Cad_NFSE::MostrarEmails()
{
    Cadeia &emails = m_nfse.cds_NFSEEMAIL;
    emails.close();
    // Bound while the dataset is closed, so the open reads the emails of the current note. With an
    // empty list a null code is bound, instead of reading a field of a row that does not exist.
    emails.dst().setParam(QStringLiteral("PNE_NFSECODIGO"),
                          m_dm.cds_NFSE.isEmpty() ? QVariant() : m_dm.cds_NFSE.field(QStringLiteral("NF_CODIGO")).value());
    emails.open();
    // From the page-change handler the page is already current and nothing happens. From elsewhere
    // this switches pages, the handler calls the method again, and that second call finds the page
    // current, which ends the nesting.
    if (PageControl1->currentWidget() != TSEmail)
        PageControl1->setCurrentWidget(TSEmail);
}

void TFrm_Cad_NFSE::FormCreate()
{
    TFrm_Cad_Pai::FormCreate();
    // The folder lies beside the program and the path ends in a slash, so a file name can be
    // appended directly. Creating it does nothing when it already exists.
    PastaNFSe = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("NFSE")) + u'/';
    QDir().mkpath(PastaNFSe);
    if (somenteConsulta())
        SomenteLeitura();
    // With a single issuer there is no agency to choose. btnIncluirClick then fills the column
    // with 0, since the user cannot reach the box.
    if (emitenteUnico())
        for (QWidget *w : std::initializer_list<QWidget *>{LblAgencia, EdtAgencia, EdtAgenciaNome, BtnAgencia})
            w->hide();
    const QDate hoje = Relogio::Hoje();
    // The list opens on the last thirty days: on day 31 of a month the first box shows day 1 of
    // the same month, and the second shows today.
    EdtEmissaoDe->setText(hoje.addDays(-30).toString(FormatoData));
    EdtEmissaoAte->setText(hoje.toString(FormatoData));
    // Kept before the first search, because each search replaces the dataset's statement.
    // BtnExecutaPesquisaClick adds its own where to this text, so it must end before any where or
    // order by.
    m_sqlBase = m_dm.cds_NFSE.dst().sql();
    TFrm_Cad_Pai::MostrarSoColunas([] {
        QStringList colunas;
        for (const char *c : ColunasLista)
            colunas << QString::fromLatin1(c);
        return colunas;
    }());
}

void TFrm_Cad_NFSE::FormShow()
{
    TFrm_Cad_Pai::FormShow();
    // Done after the base class's FormShow, so that nothing there can bring the two boxes back.
    cbBottomGerente->hide();
    cbAgenciaNome->hide();
    // Fills the list for the first time with the period FormCreate put in the boxes, so FormCreate
    // must have run and saved the base statement.
    BtnExecutaPesquisaClick();
    AtualizarRegistro();
}


// Opens the notes' list with its statement; a statement the server refuses is
// told and the whole list comes back.
static bool AbrirNotas(Cadeia &nf, const QString &sqlBase, const QString &sql, const QVariantMap &parametros)
{
    try {
        // The order matters: close, replace the statement, bind its parameters, open. The
        // parameters belong to the new statement and could not be bound to the old one.
        nf.close();
        nf.dst().setSql(sql);
        for (auto i = parametros.cbegin(); i != parametros.cend(); ++i)
            nf.dst().setParam(i.key(), i.value());
        nf.open();
        return true;
    } catch (const std::exception &erro) {
        // The base statement takes no parameters from here, so it can be opened whatever was wrong
        // with the filter. The false tells FiltrarLista to leave its caption alone.
        nf.close();
        nf.dst().setSql(sqlBase);
        Dialogos::MessageDlg(QStringLiteral("Erro ao tentar aplicar o filtro! ") + QString::fromUtf8(erro.what()), Dialogos::Tipo::Erro,
                             Dialogos::BotaoOk);
        nf.open();
        return false;
    }
}

// Search: the issue period, the notes taken out, and a code or RPS number,
// or a part of the taker's name; every value bound.
void TFrm_Cad_NFSE::BtnExecutaPesquisaClick()
{
    Cadeia &nf = m_dm.cds_NFSE;
    pnBuscandoRegistrosInterior->setText(QStringLiteral("CARREGANDO NOTAS..."));
    pnBuscandoRegistros->show();
    // Hides the panel on each way out, an exception included; without it a failed search would
    // leave the notice over the list.
    const auto esconde = qScopeGuard([this] { pnBuscandoRegistros->hide(); });
    // The condition that is always true lets each filter below start with " and " without knowing
    // whether it is the first.
    QString sql = m_sqlBase + QStringLiteral(" where 1 = 1");
    QVariantMap parametros;
    QString rotulo;
    const QDate de = DataDaCaixa(EdtEmissaoDe);
    const QDate ate = DataDaCaixa(EdtEmissaoAte);
    // The period counts only when both dates are complete, and both ends are included. The notes
    // taken out by hand belong to this branch, so they are left out only together with a period.
    if (de.isValid() && ate.isValid()) {
        sql += QStringLiteral(" and (NF.NF_DATA >= :PDE and NF.NF_DATA <= :PATE)");
        parametros.insert(QStringLiteral("PDE"), de);
        parametros.insert(QStringLiteral("PATE"), ate);
        for (qsizetype i = 0; i < NotasRetiradas.size(); ++i) {
            // One parameter for each note taken out: two notes add :PRET0 and :PRET1, with the
            // same index used for the value bound next.
            sql += QStringLiteral(" and (NF.NF_CODIGO <> :PRET%1)").arg(i);
            parametros.insert(QStringLiteral("PRET%1").arg(i), NotasRetiradas.at(i).toInt());
        }
        rotulo = QStringLiteral("De ") + de.toString(FormatoData) + QStringLiteral(" até ") + ate.toString(FormatoData);
    }
    const QString texto = EdtPesquisa->text().trimmed();
    if (!texto.isEmpty()) {
        // A whole number is looked up as a note code or RPS number, with one parameter serving
        // both places. For example, 123 finds note 123 and any note whose RPS is 123, and is not
        // searched in names. Other text goes to the name search.
        if (const std::optional<qint64> numero = NumeroInteiro(texto)) {
            sql += QStringLiteral(" and (NF.NF_CODIGO = :PNUMERO or NF.NF_RPS = :PNUMERO)");
            parametros.insert(QStringLiteral("PNUMERO"), *numero);
            rotulo += QStringLiteral(" / Código ou RPS igual a ") + texto;
        } else {
            sql += QStringLiteral(" and ") + CondicaoNome(QStringLiteral("NF.NF_TOMADORRAZAOSOCIAL"), BuscaNome::Cast, QStringLiteral("PNOME"));
            parametros.insert(QStringLiteral("PNOME"), PadraoContem(texto));
            rotulo += QStringLiteral(" / Cliente Contém ") + texto;
        }
    }
    sql += QStringLiteral(" order by NF.NF_CODIGO");
    AbrirNotas(nf, m_sqlBase, sql, parametros);
    lblFiltro->setText(rotulo);
    pnFiltro->setVisible(!rotulo.isEmpty());
    EdtPesquisa->setFocus();
    EdtPesquisa->selectAll();
    // Counted after the open, so the status bar shows the rows of this search.
    StsBr1->setText(controle().TotalRegistros());
}

bool TFrm_Cad_NFSE::FiltrarLista(const QString &condicao, const QVariantMap &parametros, const QString &rotulo)
{
    Cadeia &nf = m_dm.cds_NFSE;
    // Chooses the joining word by looking for a where with a blank on each side. The condition is
    // appended as it stands, so one that contains an OR must bring its own parentheses, and its
    // values come through parametros.
    const bool temWhere = m_sqlBase.contains(QLatin1String(" where "), Qt::CaseInsensitive);
    if (!AbrirNotas(nf, m_sqlBase,
                    m_sqlBase + (temWhere ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ")) + condicao
                        + QStringLiteral(" order by NF.NF_CODIGO"),
                    parametros))
        return false;
    // Reached only when the filter was accepted; after a refusal the whole list is open and the
    // earlier caption stays.
    lblFiltro->setText(rotulo);
    pnFiltro->setVisible(true);
    StsBr1->setText(controle().TotalRegistros());
    return true;
}

bool TFrm_Cad_NFSE::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(evento)->key() == Qt::Key_Return
        && (objeto == EdtPesquisa || objeto == EdtEmissaoDe || objeto == EdtEmissaoAte)) {
        // A date in the form dd/MM/yyyy has ten characters, so Enter searches only when both boxes
        // are complete. Otherwise the key goes on to the base class as usual.
        if (EdtEmissaoDe->text().size() == 10 && EdtEmissaoAte->text().size() == 10) {
            Seguro([this] { BtnExecutaPesquisaClick(); })();
            return true;
        }
    }
    if (objeto == LblTitulo && evento->type() == QEvent::MouseButtonDblClick) {
        AlternarDiagnostico();
        return true;
    }
    return TFrm_Cad_Pai::eventFilter(objeto, evento);
}

void TFrm_Cad_NFSE::AlternarDiagnostico()
{
    // Sized at each toggle, because no layout follows the window for it. It is raised so that it
    // covers the pages when shown.
    MemoDiagnostico->setGeometry(rect());
    MemoDiagnostico->setVisible(!MemoDiagnostico->isVisible());
    MemoDiagnostico->raise();
}

void TFrm_Cad_NFSE::RetirarNotaClick()
{
    Cadeia &nf = m_dm.cds_NFSE;
    if (!nf.isActive() || nf.isEmpty())
        return;
    if (Dialogos::MessageDlg(QStringLiteral("Deseja Realmente Tirar Este Registro Do Filtro?"), Dialogos::Tipo::Confirmacao,
                             Dialogos::BotaoSim | Dialogos::BotaoNao)
        != Dialogos::Sim)
        return;
    // The note is only left out of this window's searches; its row is not touched. The search then
    // runs again, because the exclusion is part of the statement.
    NotasRetiradas.append(nf.field(QStringLiteral("NF_CODIGO")).asString());
    BtnExecutaPesquisaClick();
}

void TFrm_Cad_NFSE::VoltarUltimaNotaClick()
{
    if (Dialogos::MessageDlg(QStringLiteral("Deseja Realmente Voltar a Última Nota Tirada do Filtro?"), Dialogos::Tipo::Confirmacao,
                             Dialogos::BotaoSim | Dialogos::BotaoNao)
        != Dialogos::Sim)
        return;
    if (NotasRetiradas.isEmpty()) {
        Informar(QStringLiteral("Todas as Notas Já estão Disponíveis no Filtro."));
        return;
    }
    // The list works as a stack: notes come back in the reverse of the order in which they were
    // taken out, one for each call.
    NotasRetiradas.removeLast();
    BtnExecutaPesquisaClick();
}

void TFrm_Cad_NFSE::VoltarTodasNotasClick()
{
    if (Dialogos::MessageDlg(QStringLiteral("Deseja Realmente Voltar Todas as Notas Tiradas Deste Filtro?"), Dialogos::Tipo::Confirmacao,
                             Dialogos::BotaoSim | Dialogos::BotaoNao)
        != Dialogos::Sim)
        return;
    if (NotasRetiradas.isEmpty()) {
        Informar(QStringLiteral("Não havia nenhuma nota fora do filtro atual."));
        return;
    }
    // Emptying the list is enough: the search that follows no longer adds any exclusion.
    NotasRetiradas.clear();
    BtnExecutaPesquisaClick();
}

// Registered client: its code and name; otherwise the free taker name.
void TFrm_Cad_NFSE::clienteCadastradoMudou()
{
    // Called on the check box's change and again by AtualizarRegistro, because going between two
    // notes with the same mark changes nothing in the box and sends no signal. It sets BtnCliente
    // without looking at the note's state, so a caller that wants it off must say so afterwards.
    const bool cadastrado = CkClienteCadastrado->isChecked();
    EdtCliente->setVisible(cadastrado);
    EdtClienteNome->setVisible(cadastrado);
    EdtTomador->setVisible(!cadastrado);
    BtnCliente->setEnabled(cadastrado);
    BtnCadastrarTomador->setEnabled(cadastrado);
}

// Brings the window in line with the current note. It runs after scrolls, state changes, page
// changes and operations, often several times for one action, so each step must give the same
// result when repeated.
void TFrm_Cad_NFSE::AtualizarRegistro()
{
    Cadeia &nf = m_dm.cds_NFSE;
    // A note being typed counts even when the list has no stored row. The variable navegando
    // leaves out notes in edit, so the limits for sent notes apply only to stored ones.
    const bool temNota = nf.isActive() && (!nf.isEmpty() || EmEdicao(nf));
    const QString situacao = temNota ? nf.field(QStringLiteral("NF_SITUACAO")).asString().trimmed() : QString();
    const bool navegando = temNota && !EmEdicao(nf);

    if (Modo != QLatin1String("TSCONSULTA") && temNota) {
        Cadeia &itens = m_dm.cds_NFSE_ITEM;
        const QVariant codigo = nf.field(QStringLiteral("NF_CODIGO")).value();
        // The items are read again only when closed or when their parameter belongs to another
        // note: from note 10 to 11 they reopen, and a second call on 11 leaves them. Items being
        // typed are left alone. The parameter is set before the open, so a call caused by the open
        // itself finds it equal.
        if (!EmEdicao(itens) && (!itens.isActive() || itens.dst().param(QStringLiteral("PNFI_NFSECODIGO")) != codigo)) {
            itens.close();
            itens.dst().setParam(QStringLiteral("PNFI_NFSECODIGO"), codigo);
            itens.open();
            itens.last();
            ::MostrarSoColunas(*DBGridItens, {QStringLiteral("NFI_ITEM"), QStringLiteral("SERVICO"), QStringLiteral("NFI_VALORTOTAL")});
        }
        // A sent note is no longer changed by typing; sent and cancelled ones lose their look-ups.
        const bool enviada = navegando && situacao == QLatin1String("ENVIADA");
        const bool fechada = navegando && (situacao == QLatin1String("ENVIADA") || situacao == QLatin1String("CANCELADA"));
        // In a read-only window automatic editing is not touched: setting it to true here for a
        // note not yet sent would undo the lock.
        if (!controle().somenteLeitura()) {
            DtSrc->setAutoEdit(!enviada);
            m_dsItens->setAutoEdit(!enviada);
        }
        // First pass over the look-ups and item buttons, by the note's state alone. The insert and
        // delete buttons are narrowed further down according to the items.
        for (QPushButton *b : {BtnCliente, BtnServico, BtnCidade, BtnCep, BtnItemLista, BtnCnae, BtnIncluirItem, BtnExcluirItem})
            b->setEnabled(!fechada);
        // The loop above enabled the client button without regard for the check box, so this call
        // corrects it. That call looks only at the check box, so a closed note has to switch the
        // button off once more.
        clienteCadastradoMudou();
        if (fechada)
            BtnCliente->setEnabled(false);
    }
    // The municipal code follows the agency's setting while the note is edited.
    if (temNota && EmEdicao(nf) && !nf.field(QStringLiteral("NF_CODIGO")).isNull())
        AplicarPadroesAgenciaNFSe(m_dm.SQLConnect(), nf, true);

    const Cadeia &itens = m_dm.cds_NFSE_ITEM;
    const bool itensAtivos = itens.isActive();
    const bool editandoItem = itensAtivos && EmEdicao(itens);
    if (!controle().somenteLeitura()) {
        // Reads the button's present state, which carries the answer of the first pass, and only
        // narrows it. Reversing the two passes would let the first one overrule this one.
        BtnIncluirItem->setEnabled(BtnIncluirItem->isEnabled() && temNota && !editandoItem);
        BtnGravarItem->setEnabled(editandoItem);
        // Stays on while an item is being typed, because BtnExcluirItemClick then drops the typing
        // instead of deleting a row.
        BtnExcluirItem->setEnabled(BtnExcluirItem->isEnabled() && (editandoItem || (itensAtivos && !itens.isEmpty())));
    } else {
        for (QPushButton *b : {BtnIncluirItem, BtnGravarItem, BtnExcluirItem, BtnPainelServicos})
            b->setEnabled(false);
    }
    LblRefRecibo->setText(itensAtivos && !itens.isEmpty() ? itens.field(QStringLiteral("NFI_RECIBO")).asString() : QString());
    // Blue marks a sent note; the other states share red.
    LblSituacao->setStyleSheet(situacao == QLatin1String("ENVIADA") ? QStringLiteral("color: blue") : QStringLiteral("color: red"));
    const QString link = temNota ? nf.field(QStringLiteral("NF_LINKNFSE")).asString().trimmed() : QString();
    LblLinkNFSe->setText(link.isEmpty() ? QString() : QStringLiteral("<a href=\"#\">Link NFS-e</a>"));
    const bool comEmails = TSEmail && m_nfse.cds_NFSEEMAIL.isActive() && !m_nfse.cds_NFSEEMAIL.isEmpty();
    const int abaEmail = PageControl1->indexOf(TSEmail);
    // An invalid colour makes the tab bar go back to its normal text colour, so the blue goes away
    // when the note has no emails.
    PageControl1->tabBar()->setTabTextColor(abaEmail, comEmails ? QColor(Qt::blue) : QColor());

    atualizarOperacoes();
}

void TFrm_Cad_NFSE::atualizarOperacoes()
{
    Cadeia &nf = m_dm.cds_NFSE;
    const bool temNota = nf.isActive() && !nf.isEmpty();
    const QString situacao = temNota ? nf.field(QStringLiteral("NF_SITUACAO")).asString().trimmed() : QString();
    const bool numerada = temNota && !nf.field(QStringLiteral("NF_RETORNO_NUMERONFSE")).asString().trimmed().isEmpty();
    // The three states from which a note can still be sent. The single send and the lot deletion
    // depend on it, so a sent or cancelled note enables neither.
    const bool aEnviar = situacao == QLatin1String("AGUARDANDO") || situacao == QLatin1String("NAO RECEB") || situacao == QLatin1String("ERRO");
    const bool comLote = temNota && !nf.field(QStringLiteral("NF_LOTE")).isNull();
    const OperacoesNFSe &op = OperacoesRegistroNFSe();
    // A button needs both an installed operation and a note in the right state. Testing the
    // operation first means a missing one leaves its button grey rather than doing nothing when
    // pressed.
    const auto habilitar = [](QPushButton *b, const OperacoesNFSe::Operacao &operacao, bool estado) {
        b->setEnabled(static_cast<bool>(operacao) && estado);
    };
    habilitar(BtnEnviarUnica, op.EnviarUnica, temNota && aEnviar);
    habilitar(BtnExcluirLote, op.ExcluirLote, temNota && aEnviar);
    habilitar(BtnDanfse, op.Danfse, numerada);
    habilitar(BtnEnviarEmail, op.EnviarEmail, numerada);
    habilitar(BtnCancelarNFSe, op.CancelarNFSe, numerada);
    BtnMaisCancelar->setEnabled(static_cast<bool>(op.CancelarSelecionadas) && temNota);
    MenuImprimirTodas->setEnabled(static_cast<bool>(op.ImprimirTodas));
    BtnMaisDanfse->setEnabled(static_cast<bool>(op.ImprimirTodas) && temNota);
    MenuEmailSelecionado->setEnabled(static_cast<bool>(op.EnviarEmail) && numerada);
    MenuEmailTodos->setEnabled(static_cast<bool>(op.EmailTodos));
    BtnMaisEmail->setEnabled((static_cast<bool>(op.EnviarEmail) || static_cast<bool>(op.EmailTodos)) && temNota);
    // A waiting note has nothing to be asked about yet; the other states may be consulted.
    habilitar(BtnConsultarNFSe, op.ConsultarNFSe, temNota && situacao != QLatin1String("AGUARDANDO"));
    habilitar(BtnConsultarSituacao, op.ConsultarSituacao, comLote);
    habilitar(BtnConsultar, op.Consultar, comLote);
    // These work on a period or a list, not on the current note, so being installed is enough,
    // even when the list is empty.
    habilitar(BtnConsultaPeriodo, op.ConsultaPeriodo, true);
    habilitar(BtnEnviarTodos, op.EnviarTodos, true);
    habilitar(BtnAtualizarSituacao, op.AtualizarSituacao, true);
    // Generating creates notes, so it also needs a window that may write.
    habilitar(BtnGerar, op.Gerar, !controle().somenteLeitura());
    habilitar(BtnRelatorio, op.Relatorio, true);
}

void TFrm_Cad_NFSE::btnIncluirClick()
{
    pnBuscandoRegistrosInterior->setText(QStringLiteral("INSERINDO NFS-e..."));
    Cadeia &nf = m_dm.cds_NFSE;
    if (controle().emBranco())
        IncluirComChaveNova(*this, nf, QStringLiteral("NF_CODIGO"));
    else
        TFrm_Cad_Pai::btnIncluirClick();
    // The insertion may not have gone through. The fields below can be set only in edit, so the
    // method stops here and leaves the page as it is.
    if (!EmEdicao(nf))
        return;
    // Both manual switches start as "N", so tax amounts and the municipal code are worked out by
    // the program until the user says otherwise.
    nf.field(QStringLiteral("NF_CALCULAIMPOSTOSMANUALMENTE")).setValue(QStringLiteral("N"));
    nf.field(QStringLiteral("NF_CODTRIBUTACAOMANUALMENTE")).setValue(QStringLiteral("N"));
    if (emitenteUnico())
        nf.field(QStringLiteral("NF_AGENCIA")).setValue(0);
    PageControl1->setTabVisible(PageControl1->indexOf(TSCadastro), true);
    PageControl1->setCurrentWidget(TSCadastro);
    // Closes the previous note's items so they are not shown under the new one. The covering
    // button stays in front until the note is stored, because items need its code.
    m_dm.cds_NFSE_ITEM.close();
    m_pilhaServicos->setCurrentWidget(BtnPainelServicos);
    // Must come after the page is made current: a widget on a page that is not shown reports
    // itself as not visible. When the agency is hidden for a single issuer, the focus goes to the
    // date.
    if (EdtAgencia->isVisible()) {
        EdtAgencia->setReadOnly(false);
        BtnAgencia->setEnabled(true);
        EdtAgencia->setFocus();
    } else if (auto *data = findChild<QLineEdit *>(QStringLiteral("NF_DATA"))) {
        data->setFocus();
    }
    AtualizarRegistro();
}

// The save steps of a note; false (the note still in edit) when refused.
bool TFrm_Cad_NFSE::gravarRegistro()
{
    Cadeia &nf = m_dm.cds_NFSE;
    // Nothing pending counts as saved, so callers can ask without checking the state first.
    if (!EmEdicao(nf))
        return true;
    // Leaving the box makes its binding hand over the text still being typed. Without this the
    // checks below would read the earlier value.
    if (QWidget *foco = QApplication::focusWidget())
        foco->clearFocus();
    AplicarPadroesAgenciaNFSe(m_dm.SQLConnect(), nf, true);
    // For a registered client the free name box is hidden and may be blank, so the client's name
    // is copied into the note. A name that is already there is kept.
    if (nf.field(QStringLiteral("NF_TOMADORRAZAOSOCIAL")).asString().trimmed().isEmpty() && !nf.field(QStringLiteral("NF_CLIENTE")).isNull()
        && !nf.field(QStringLiteral("CL_NOME")).asString().trimmed().isEmpty())
        nf.field(QStringLiteral("NF_TOMADORRAZAOSOCIAL")).setValue(nf.field(QStringLiteral("CL_NOME")).asString());
    const QString cpf = nf.field(QStringLiteral("NF_TOMADORCPF")).asString().trimmed();
    const QString cnpj = nf.field(QStringLiteral("NF_TOMADORCNPJ")).asString().trimmed();
    // One document is enough, but each one that is filled must be valid, so a good CNPJ does not
    // excuse a bad CPF.
    if (cpf.isEmpty() && cnpj.isEmpty()) {
        Dialogos::MessageBox(QStringLiteral("Você deve informar o CPF ou CNPJ do Tomador!"), QStringLiteral("Gravar NFS-e"),
                             Dialogos::MB_OK | Dialogos::MB_ICONWARNING);
        return false;
    }
    if (!cpf.isEmpty() && !ValidaCPF(cpf)) {
        Dialogos::MessageDlg(QStringLiteral("Você informou um CPF inválido.\rPor favor, informe corretamente."), Dialogos::Tipo::Aviso,
                             Dialogos::BotaoOk);
        EdtCpf->setFocus();
        return false;
    }
    if (!cnpj.isEmpty() && !ValidaCNPJ(cnpj)) {
        Dialogos::MessageDlg(QStringLiteral("Você informou um CNPJ inválido.\rPor favor, informe corretamente."), Dialogos::Tipo::Aviso,
                             Dialogos::BotaoOk);
        EdtCnpj->setFocus();
        return false;
    }
    // The columns are WIN1252: a character outside it (an emoji) is named here,
    // not by the engine's English refusal.
    for (ds::Field *campo : nf.fields()) {
        if (campo->type() != ds::FieldType::String || campo->isNull())
            continue;
        // The text is split into whole characters because an emoji takes two 16-bit units.
        // Anything above 0xFFFF is refused first, since QChar holds only 16 bits and could not
        // carry it to the table test. An "ã" passes, an emoji is named to the user.
        const QString texto = campo->asString();
        for (const char32_t c : texto.toUcs4())
            if (c > 0xFFFF || !Windows1252::contem(QChar(c))) {
                Dialogos::MessageDlg(QStringLiteral("O campo \"%1\" contém o caractere \"%2\", que não pode ser gravado. Retire-o e grave novamente.")
                                         .arg(campo->displayLabel(), QString::fromUcs4(&c, 1)),
                                     Dialogos::Tipo::Aviso, Dialogos::BotaoOk);
                return false;
            }
    }
    // Called directly, because the recalculation that leaving a box starts is delayed and has not
    // run yet. This way the stored amounts match the last thing typed.
    CalcularValores();
    TFrm_Cad_Pai::btnGravarClick();
    // The base class reports no result here, so the state tells: a note still in edit was not
    // stored.
    return !EmEdicao(nf);
}

void TFrm_Cad_NFSE::btnGravarClick()
{
    if (!gravarRegistro())
        return;
    // The agency can be chosen while a note is being inserted, where btnIncluirClick unlocks the
    // box, and is locked again once the note is stored.
    if (EdtAgencia->isVisible()) {
        EdtAgencia->setReadOnly(true);
        BtnAgencia->setEnabled(false);
    }
    m_pilhaServicos->setCurrentIndex(1);
    AtualizarRegistro();
}

void TFrm_Cad_NFSE::btnCancelarClick()
{
    // The item goes first because it belongs to the note. A pending item would also keep
    // AtualizarRegistro from reopening the items for the note that becomes current.
    if (EmEdicao(m_dm.cds_NFSE_ITEM))
        m_dm.cds_NFSE_ITEM.cancel();
    TFrm_Cad_Pai::btnCancelarClick();
    // Cancelling an insertion leaves an older note in view, whose items may be seen, so the
    // covering button is put away.
    m_pilhaServicos->setCurrentIndex(1);
    AtualizarRegistro();
}

bool TFrm_Cad_NFSE::podeExcluirNotas(const QList<qint64> &codigos)
{
    QStringList marcas;
    // Builds one parameter for each code: three codes give :P0, :P1, :P2. The list must not be
    // empty, since "in ()" is not valid SQL; the caller checks that first.
    for (qsizetype i = 0; i < codigos.size(); ++i)
        marcas << QStringLiteral(":P%1").arg(i);
    SqlQuery q(m_dm.SQLConnect());
    // Counts the notes that may not be deleted, so zero means all may. The coalesce matters: a
    // null state compared with "not in" is neither true nor false and would not be counted,
    // whereas '' is counted and blocks the deletion.
    q.setSql(QStringLiteral("select count(*) from NFSE where NF_CODIGO in (%1) and coalesce(NF_SITUACAO, '') not in ('AGUARDANDO', 'ERRO')")
                 .arg(marcas.join(QStringLiteral(", "))));
    for (qsizetype i = 0; i < codigos.size(); ++i)
        q.setParam(QStringLiteral("P%1").arg(i), codigos.at(i));
    q.open();
    if (q.value(0).toInt() == 0)
        return true;
    Informar(NaoExcluir);
    return false;
}

// Deleting a note makes the receipts it invoiced available again, in the
// same transaction.
void TFrm_Cad_NFSE::btnExcluirClick()
{
    Cadeia &nf = m_dm.cds_NFSE;
    if (!nf.isActive() || nf.isEmpty() || EmEdicao(nf) || !controle().podeAlterar())
        return;
    if (!PodeExcluir(nf.field(QStringLiteral("NF_SITUACAO")).asString().trimmed())) {
        Informar(NaoExcluir);
        return;
    }
    if (Dialogos::MessageDlg(QStringLiteral("Deseja realmente excluir este registro?"), Dialogos::Tipo::Confirmacao,
                             Dialogos::BotaoSim | Dialogos::BotaoNao)
        != Dialogos::Sim)
        return;
    const int codigo = nf.field(QStringLiteral("NF_CODIGO")).asInteger();
    // The row's position is kept because the note itself will be gone after the reopening.
    const int posicao = nf.recNo();
    bool excluida = false;
    try {
        Transacao transacao(m_dm.SQLConnect());
        // The receipts are released before the delete and inside the same transaction, so a
        // failure in either step leaves both as they were.
        LimparMarcasNFSeRecibos(m_dm.SQLConnect(), codigo);
        SqlQuery q(m_dm.SQLConnect());
        q.setSql(QStringLiteral("delete from NFSE where NF_CODIGO = :PCODIGO"));
        q.setParam(QStringLiteral("PCODIGO"), codigo);
        q.execSql();
        transacao.commit();
        // Set only after the commit, so an exception anywhere before it ends in the error message
        // and the list is not reopened.
        excluida = true;
    } catch (const std::exception &) {
        excluida = false;
    }
    if (!excluida) {
        Dialogos::MessageDlg(QStringLiteral("Não Foi Possível Completar a Exclusão Destas Notas."), Dialogos::Tipo::Erro, Dialogos::BotaoOk);
        return;
    }
    m_dm.cds_NFSE_ITEM.close();
    nf.close();
    nf.open();
    // Lands on the row that took the deleted one's place, or on the last: deleting row 5 of 5 goes
    // to row 4. An empty list has no row to go to.
    if (!nf.isEmpty())
        nf.setRecNo(qMin(posicao, nf.recordCount()));
    AtualizarBotoes();
    AtualizarRegistro();
}

// Marked notes go together with their receipts' marks, all or none, and only
// when every one of them may still be deleted.
void TFrm_Cad_NFSE::BtnExcluirMarcados1Click()
{
    if (pBexclusao->isVisible() || !controle().podeAlterar())
        return;
    const QList<qint64> codigos = controle().CodigosMarcados();
    // The empty test must come first, because podeExcluirNotas needs at least one code. The states
    // are read from the database and not from the list, so a change made since the list was opened
    // counts.
    if (codigos.isEmpty() || !podeExcluirNotas(codigos))
        return;
    if (Dialogos::MessageBox(QStringLiteral("Deseja realmente excluir todas as notas marcadas?"), QStringLiteral("[Processo Irreversível]"),
                             Dialogos::MB_OKCANCEL | Dialogos::MB_ICONQUESTION)
        != Dialogos::Ok)
        return;
    bool excluidas = false;
    try {
        // One transaction covers the whole loop: a failure on the third note also brings back the
        // first two and their receipts' marks.
        Transacao transacao(m_dm.SQLConnect());
        for (qint64 codigo : codigos) {
            LimparMarcasNFSeRecibos(m_dm.SQLConnect(), int(codigo));
            SqlQuery q(m_dm.SQLConnect());
            q.setSql(QStringLiteral("delete from NFSE where NF_CODIGO = :PCODIGO"));
            q.setParam(QStringLiteral("PCODIGO"), codigo);
            q.execSql();
        }
        transacao.commit();
        excluidas = true;
    } catch (const std::exception &) {
        excluidas = false;
    }
    if (!excluidas) {
        Dialogos::MessageDlg(QStringLiteral("Não Foi Possível Completar a Exclusão Destas Notas."), Dialogos::Tipo::Erro, Dialogos::BotaoOk);
        return;
    }
    Informar(QStringLiteral("Registros selecionados excluídos com sucesso!"));
    BtnExcMultiplos->click();
    // The search runs again so the deleted rows leave the list, with the same period and text as
    // before.
    BtnExecutaPesquisaClick();
}

void TFrm_Cad_NFSE::BtnClonarClick()
{
    Cadeia &nf = m_dm.cds_NFSE;
    if (Dialogos::MessageDlg(QStringLiteral("Deseja realmente clonar esta nota?"), Dialogos::Tipo::Confirmacao,
                             Dialogos::BotaoSim | Dialogos::BotaoNao)
        != Dialogos::Sim)
        return;
    // The base class makes the copy and leaves it in edit; what follows turns that copy into a
    // note of its own. If it is not in edit there is nothing to adjust.
    TFrm_Cad_Pai::BtnClonarClick();
    if (!EmEdicao(nf))
        return;
    SqlQuery q(m_dm.SQLConnect());
    q.setSql(QStringLiteral("select max(NF_CODIGO) from NFSE"));
    q.open();
    // Replaces the key copied from the original: with 120 as the highest code, the copy gets 121.
    nf.field(QStringLiteral("NF_CODIGO")).setValue(q.value(0).toInt() + 1);
    // The copy starts its life again: waiting to be sent and dated today, whatever the state of
    // the original. The loop below clears the lot, the number and the answers that belong to the
    // original alone.
    nf.field(QStringLiteral("NF_SITUACAO")).setValue(QStringLiteral("AGUARDANDO"));
    nf.field(QStringLiteral("NF_DATA")).setValue(Relogio::Hoje());
    // A copy was made by hand: it invoices no owner receipt.
    for (const char *coluna : {"NF_LOTE", "NF_RPS", "NF_XML", "NF_RETORNO_PROTOCOLO", "NF_RETORNO_CODIGOVERIFICACAO", "NF_RETORNO_SITUACAO",
                               "NF_RETORNO_DHRECEBIMENTO", "NF_RETORNO_NUMERONFSE", "NF_LINKNFSE", "NF_RETORNO_CANCELAMENTO",
                               "NF_RETORNO_DHCANCELAMENTO", "NF_RECIBPRO", "NF_MESREF"})
        nf.field(QString::fromLatin1(coluna)).clear();
    // The items on screen are the original's, so they are closed and the services covered until
    // the copy is stored.
    m_dm.cds_NFSE_ITEM.close();
    m_pilhaServicos->setCurrentWidget(BtnPainelServicos);
    AtualizarRegistro();
}

void TFrm_Cad_NFSE::BtnPainelServicosClick()
{
    if (EmEdicao(m_dm.cds_NFSE)) {
        // The covering button saves the note first, since items refer to a stored one. If the save
        // is refused the note stays in edit and the services stay covered.
        btnGravarClick();
        if (EmEdicao(m_dm.cds_NFSE))
            return;
    }
    m_pilhaServicos->setCurrentIndex(1);
    AtualizarRegistro();
    EdtServico->setFocus();
}

void TFrm_Cad_NFSE::BtnIncluirItemClick()
{
    Cadeia &nf = m_dm.cds_NFSE;
    if (!registroAberto())
        return;
    // Items belong to a stored note.
    if (EmEdicao(nf) && !gravarRegistro())
        return;
    Cadeia &itens = m_dm.cds_NFSE_ITEM;
    // An item still being typed is saved before a new one starts. If it is refused, for example
    // because its total is zero, it stays in edit and the second test stops here, so the typing is
    // not lost.
    if (EmEdicao(itens))
        BtnGravarItemClick();
    if (EmEdicao(itens))
        return;
    // The items are closed while a new note is being typed; this opens them for the note that has
    // just been stored.
    if (!itens.isActive())
        AtualizarRegistro();
    itens.append();
    EdtServico->setFocus();
    AtualizarRegistro();
}

// Re-reads one note into the list after its items changed, in browse.
void TFrm_Cad_NFSE::recarregarNota(int codigo)
{
    Cadeia &nf = m_dm.cds_NFSE;
    // The item is remembered by its number, not by its row, because rows move when one is deleted.
    // Zero stands for no item.
    const int itemAtual = m_dm.cds_NFSE_ITEM.isActive() && !m_dm.cds_NFSE_ITEM.isEmpty()
                              ? m_dm.cds_NFSE_ITEM.field(QStringLiteral("NFI_ITEM")).asInteger()
                              : 0;
    // The description and amounts were written by a direct update, so the row in the list is out
    // of date and is read again. A note that the current list does not contain is skipped.
    if (nf.locate(QStringLiteral("NF_CODIGO"), codigo))
        nf.refreshRecord();
    // Reopened here because AtualizarRegistro leaves alone an open set whose parameter already
    // matches the note. When the remembered item was the one deleted, the last item becomes
    // current.
    Cadeia &itens = m_dm.cds_NFSE_ITEM;
    itens.close();
    itens.dst().setParam(QStringLiteral("PNFI_NFSECODIGO"), codigo);
    itens.open();
    if (itemAtual == 0 || !itens.locate(QStringLiteral("NFI_ITEM"), itemAtual))
        itens.last();
    AtualizarRegistro();
}

namespace {

// The note's description rebuilt from its stored items, after a first line
// that is no item's (the default text, or one the user wrote); its amounts
// computed again. Runs inside the transaction that changed the items.
void AtualizarDescricaoEValores(const QSqlDatabase &db, int codigo, const QStringList &linhasAntigas)
{
    // Reads the row through the connection it is given, so inside the transaction it sees the
    // changes made there, not the copy held by the list.
    SqlQuery atual(db);
    atual.setSql(QStringLiteral("select * from NFSE where NF_CODIGO = :PCODIGO"));
    atual.setParam(QStringLiteral("PCODIGO"), codigo);
    atual.open();
    const QString primeira = atual.asString(QStringLiteral("NF_DISCRIMINACAO")).section(u'\n', 0, 0);
    QStringList linhas;
    // The first line stays only when no item had produced it. With an old item "Pintura", the text
    // "Serviços prestados" followed by "Pintura" keeps its heading, while "Pintura" alone is
    // dropped and made again from the items. So linhasAntigas must be read before the items
    // change.
    if (!primeira.trimmed().isEmpty() && !linhasAntigas.contains(primeira))
        linhas << primeira;
    SqlQuery itens(db);
    // The outer join keeps items whose service is no longer registered; their line is then just
    // the complement. The item order decides the order of the lines.
    itens.setSql(QStringLiteral("select NS.NS_DESCRICAO, NFI.NFI_COMPLEMENTO from NFSE_ITEM NFI left outer join NFSESERVICO NS on "
                                "NS.NS_CODIGO = NFI.NFI_SERVICO where NFI.NFI_NFSECODIGO = :PCODIGO order by NFI.NFI_ITEM"));
    itens.setParam(QStringLiteral("PCODIGO"), codigo);
    itens.open();
    for (; !itens.eof(); itens.next())
        linhas << (itens.asString(QStringLiteral("NS_DESCRICAO")).trimmed() + u' ' + itens.asString(QStringLiteral("NFI_COMPLEMENTO")).trimmed())
                      .trimmed();
    NotaNFSe nota;
    nota.codigo = codigo;
    nota.agencia = atual.asInteger(QStringLiteral("NF_AGENCIA"));
    nota.tipoServico = atual.asString(QStringLiteral("NF_TIPOSERVICO")).trimmed();
    nota.cnpj = atual.asString(QStringLiteral("NF_TOMADORCNPJ")).trimmed();
    nota.cpf = atual.asString(QStringLiteral("NF_TOMADORCPF")).trimmed();
    nota.calculoManual = atual.asString(QStringLiteral("NF_CALCULAIMPOSTOSMANUALMENTE")).trimmed() == QLatin1String("S");
    // This table drives the reading, the text of the update and the binding of its values. A
    // column added here is covered in all three, and one left out is neither read nor written.
    const std::pair<const char *, Currency NotaNFSe::*> lidos[] = {
        {"NF_ALIQUOTA", &NotaNFSe::aliquota}, {"NF_VALORDEDUCOES", &NotaNFSe::deducoes}, {"NF_VALORPIS", &NotaNFSe::pis},
        {"NF_VALORCOFINS", &NotaNFSe::cofins}, {"NF_VALORINSS", &NotaNFSe::inss}, {"NF_VALORIR", &NotaNFSe::ir},
        {"NF_VALORCSLL", &NotaNFSe::csll}, {"NF_OUTRASRETENCOES", &NotaNFSe::outrasRetencoes},
        {"NF_DESCONTOINCONDICIONADO", &NotaNFSe::descontoIncondicionado}, {"NF_DESCONTOCONDICIONADO", &NotaNFSe::descontoCondicionado},
        {"NF_VALORTOTALSERVICOS", &NotaNFSe::total}, {"NF_BASECALCULO", &NotaNFSe::base}, {"NF_VALORISS", &NotaNFSe::iss},
        {"NF_VALORISSRETIDO", &NotaNFSe::issRetidoValor}, {"NF_TOTALLIQUIDONFSE", &NotaNFSe::liquido},
    };
    for (const auto &[coluna, membro] : lidos)
        nota.*membro = atual.asCurrency(QLatin1String(coluna));
    nota.issRetido = atual.asString(QStringLiteral("NF_ISSRETIDO")).trimmed();
    nota.observacoes = atual.asString(QStringLiteral("NF_OBSERVACOES"));
    // Works on the values just read and changes them in nota. The withheld ISS flag and the
    // observations are written back as well, because the calculation may alter them.
    CalcularValoresNFSe(db, nota);
    QString sql = QStringLiteral("update NFSE set NF_DISCRIMINACAO = :PDESCRICAO, NF_ISSRETIDO = :PRETIDO, NF_OBSERVACOES = :POBS");
    for (const auto &[coluna, membro] : lidos)
        sql += QStringLiteral(", %1 = :P%1").arg(QLatin1String(coluna));
    // The loop above has added pieces such as ", NF_ALIQUOTA = :PNF_ALIQUOTA"; the parameter is
    // the column name with a P in front, as the binding loop writes it.
    sql += QStringLiteral(" where NF_CODIGO = :PCODIGO");
    SqlQuery gravar(db);
    gravar.setSql(sql);
    // Text beyond 3000 characters is cut, so with very many items the last lines are the ones
    // lost.
    gravar.setParam(QStringLiteral("PDESCRICAO"), linhas.join(u'\n').left(3000));
    gravar.setParam(QStringLiteral("PRETIDO"), nota.issRetido);
    // Empty observations are stored as null, not as an empty text.
    gravar.setParam(QStringLiteral("POBS"), nota.observacoes.isEmpty() ? QVariant() : QVariant(nota.observacoes));
    for (const auto &[coluna, membro] : lidos)
        gravar.setParam(QStringLiteral("P") + QLatin1String(coluna), (nota.*membro).toVariant());
    gravar.setParam(QStringLiteral("PCODIGO"), codigo);
    gravar.execSql();
}

// The lines the note's stored items give now.
QStringList LinhasDosItens(const QSqlDatabase &db, int codigo)
{
    // Must build a line exactly as AtualizarDescricaoEValores does: description, a blank,
    // complement, trimmed. The comparison there is on the whole text, so a difference would make
    // an item's line pass for a heading. The order of the rows does not matter here.
    SqlQuery q(db);
    q.setSql(QStringLiteral("select NS.NS_DESCRICAO, NFI.NFI_COMPLEMENTO from NFSE_ITEM NFI left outer join NFSESERVICO NS on "
                            "NS.NS_CODIGO = NFI.NFI_SERVICO where NFI.NFI_NFSECODIGO = :PCODIGO"));
    q.setParam(QStringLiteral("PCODIGO"), codigo);
    q.open();
    QStringList linhas;
    for (; !q.eof(); q.next())
        linhas << (q.asString(QStringLiteral("NS_DESCRICAO")).trimmed() + u' ' + q.asString(QStringLiteral("NFI_COMPLEMENTO")).trimmed()).trimmed();
    return linhas;
}

} // namespace

// An item is stored with the note's new description and amounts in one
// transaction, or not at all.
void TFrm_Cad_NFSE::BtnGravarItemClick()
{
    Cadeia &itens = m_dm.cds_NFSE_ITEM;
    if (!EmEdicao(itens))
        return;
    // Hands over the quantity or price still being typed, which the calculation below reads from
    // the record.
    if (QWidget *foco = QApplication::focusWidget())
        foco->clearFocus();
    ds::Field &quantidade = itens.field(QStringLiteral("NFI_QUANTIDADE"));
    // A missing quantity or one below 1 becomes 1, so 0.5 is raised to 1 as well.
    if (quantidade.isNull() || quantidade.asCurrency() < Currency::fromInt(1))
        quantidade.setAsCurrency(Currency::fromInt(1));
    // The columns keep cents: the total is made of the quantity and unit they will hold.
    quantidade.setAsCurrency(quantidade.asCurrency().rounded2());
    ds::Field &unitario = itens.field(QStringLiteral("NFI_VALORUNITARIO"));
    unitario.setAsCurrency(unitario.asCurrency().rounded2());
    // Worked out from the rounded values: 2.00 at 10.50 gives 21.00, the same product a reader of
    // the stored columns would get.
    const Currency total = ProdutoDeValores(quantidade.asCurrency(), unitario.asCurrency());
    itens.field(QStringLiteral("NFI_VALORTOTAL")).setAsCurrency(total);
    // Refuses negative totals as well as zero. The item stays in edit, which is how
    // BtnIncluirItemClick learns that it was not saved.
    if (total <= Currency()) {
        Dialogos::MessageBox(QStringLiteral("Desculpe, para confirmar o item o valor não pode estar zerado!"), TituloItem,
                             Dialogos::MB_OK | Dialogos::MB_ICONWARNING);
        if (auto *unitario = findChild<QLineEdit *>(QStringLiteral("NFI_VALORUNITARIO")))
            unitario->setFocus();
        return;
    }
    const int codigo = m_dm.cds_NFSE.field(QStringLiteral("NF_CODIGO")).asInteger();
    // Read before the item is stored, while the database still holds the earlier lines. The
    // function below gets them by value and runs with the save, when the new item is already in
    // place.
    const QStringList antigas = LinhasDosItens(m_dm.SQLConnect(), codigo);
    if (!GravarComComandos(itens, {[codigo, antigas](const QSqlDatabase &db) { AtualizarDescricaoEValores(db, codigo, antigas); }}))
        return;
    recarregarNota(codigo);
}

void TFrm_Cad_NFSE::BtnExcluirItemClick()
{
    Cadeia &itens = m_dm.cds_NFSE_ITEM;
    // An item being typed is only dropped. Nothing is deleted and no question is asked, and the
    // note's amounts stay as they were.
    if (EmEdicao(itens)) {
        itens.cancel();
        AtualizarRegistro();
        return;
    }
    if (!itens.isActive() || itens.isEmpty())
        return;
    // A note keeps at least one item, since its description and total are made from them.
    if (itens.recordCount() <= 1) {
        Dialogos::MessageBox(QStringLiteral("Desculpe, não será possível excluir este item por ser o único item da NFSE!"), TituloItem,
                             Dialogos::MB_OK | Dialogos::MB_ICONWARNING);
        return;
    }
    const int codigo = m_dm.cds_NFSE.field(QStringLiteral("NF_CODIGO")).asInteger();
    const int item = itens.field(QStringLiteral("NFI_ITEM")).asInteger();
    // Must come before the delete: afterwards the removed item's line would no longer be known,
    // and as first line of the description it would be kept as a heading.
    const QStringList antigas = LinhasDosItens(m_dm.SQLConnect(), codigo);
    bool excluido = false;
    try {
        Transacao transacao(m_dm.SQLConnect());
        SqlQuery q(m_dm.SQLConnect());
        q.setSql(QStringLiteral("delete from NFSE_ITEM where NFI_NFSECODIGO = :PCODIGO and NFI_ITEM = :PITEM"));
        q.setParam(QStringLiteral("PCODIGO"), codigo);
        q.setParam(QStringLiteral("PITEM"), item);
        q.execSql();
        // Runs after the delete so that it adds up the remaining items, and before the commit so
        // that the item never goes without the note's new total.
        AtualizarDescricaoEValores(m_dm.SQLConnect(), codigo, antigas);
        transacao.commit();
        excluido = true;
    } catch (const std::exception &) {
        excluido = false;
    }
    if (!excluido) {
        Dialogos::MessageDlg(QStringLiteral("Não foi possível excluir o item."), Dialogos::Tipo::Erro, Dialogos::BotaoOk);
        return;
    }
    recarregarNota(codigo);
}

void TFrm_Cad_NFSE::CalcularValores()
{
    Cadeia &nf = m_dm.cds_NFSE;
    if (!nf.isActive() || nf.isEmpty() || nf.field(QStringLiteral("NF_CODIGO")).isNull())
        return;
    // The calculation works on a copy, so the record is not touched when there is no result to
    // write.
    NotaNFSe nota = NotaDoRegistro(nf);
    const std::optional<bool> avancada = CalcularValoresNFSe(m_dm.SQLConnect(), nota);
    if (!avancada)
        return;
    // The delayed calls can arrive when the note is no longer in edit. It is opened again only
    // where automatic editing is allowed, and AtualizarRegistro turns that off for sent notes, so
    // their amounts stay as they were sent.
    if (!EmEdicao(nf)) {
        if (!DtSrc->autoEdit())
            return;
        nf.edit();
    }
    GravarNotaNoRegistro(nota, nf);
    // The answer has two parts: none means nothing was computed, and the value inside tells
    // whether manual filling of the taxes is offered.
    CkManualImpostos->setEnabled(*avancada && !controle().somenteLeitura());
}

// Another kind of service: its defaults first (rate, CNAE, item, the code
// unless typed by hand), then its withholdings and the amounts they make.
void TFrm_Cad_NFSE::TipoServicoAlterado(const QString &tipo)
{
    Cadeia &nf = m_dm.cds_NFSE;
    // The click handler is delayed, so the edit may be over by now. Defaults are then not applied
    // to a note that is only being looked at.
    if (!nf.isActive() || !EmEdicao(nf))
        return;
    AplicarPadroesAgenciaNFSe(m_dm.SQLConnect(), nf);
    AplicarRetencoes(tipo);
    CalcularValores();
}

void TFrm_Cad_NFSE::AplicarRetencoes(const QString &relacao)
{
    // The argument comes from two sources: "J" or "F" from the taker's document, and "L", "V" or
    // "O" from the kind of service. Unlike CalcularValores, this does not put the note into edit.
    Cadeia &nf = m_dm.cds_NFSE;
    if (!nf.isActive() || !EmEdicao(nf))
        return;
    NotaNFSe nota = NotaDoRegistro(nf);
    const bool avancada = AplicarRetencoesAvancadas(m_dm.SQLConnect(), nota, relacao);
    GravarNotaNoRegistro(nota, nf);
    CkManualImpostos->setEnabled(avancada && !controle().somenteLeitura());
}

void TFrm_Cad_NFSE::BtnTotaisClick()
{
    const Cadeia &nf = m_dm.cds_NFSE;
    // Stays without a value when there is no note or the note has no lot, which is different from
    // a lot numbered 0.
    std::optional<int> lote;
    if (nf.isActive() && !nf.isEmpty() && !nf.field(QStringLiteral("NF_LOTE")).isNull())
        lote = nf.field(QStringLiteral("NF_LOTE")).asInteger();
    AbrirTotaisNFSe(this, m_dm.SQLConnect(), lote);
}

void TFrm_Cad_NFSE::LinkNFSeClick()
{
    const QString link = m_dm.cds_NFSE.field(QStringLiteral("NF_LINKNFSE")).asString().trimmed();
    if (!link.isEmpty())
        AbrirLinkNFSe(link);
}

void TFrm_Cad_NFSE::BtnAgenciaClick()
{
    if (!registroAberto())
        return;
    // The first dataset in the function is the row chosen in the look-up, the second the record to
    // fill. A user who may only look can still open the list, and then nothing is written.
    ConsultaCodigo consulta{QStringLiteral("AGÊNCIAS - Consulta"), m_busca.cds_procura_agencias, EdtAgenciaNome,
                            [this](const ds::DataSet &escolhido, ds::DataSet &registro) {
                                if (somenteConsulta())
                                    return;
                                registro.field(QStringLiteral("NF_AGENCIA")).setText(escolhido.field(QStringLiteral("AC_CODIGO")).asString());
                            }};
    AbrirConsultaCodigo(*this, *DtSrc, consulta);
}

void TFrm_Cad_NFSE::BtnClienteClick()
{
    if (!registroAberto())
        return;
    // Without the mark the client boxes are hidden and the note uses the typed name, so a chosen
    // client would not be seen.
    if (!CkClienteCadastrado->isChecked()) {
        Informar(QStringLiteral("Para procurar um cliente já cadastrado, marque a opção: Cliente Cadastrado (S/N)"));
        return;
    }
    ConsultaCodigo consulta{QStringLiteral("CLIENTES - Consulta"), m_busca.cds_clientes, EdtClienteNome,
                            [](const ds::DataSet &escolhido, ds::DataSet &registro) {
                                registro.field(QStringLiteral("NF_CLIENTE")).setText(escolhido.field(QStringLiteral("CL_CODIGO")).asString());
                            }};
    AbrirConsultaCodigo(*this, *DtSrc, consulta);
}

// The taker's city from the IBGE table, or from the tax authority's for the
// municipality the program serves with its own layout.
void TFrm_Cad_NFSE::BtnCidadeClick()
{
    if (!registroAberto())
        return;
    const ds::DataSet &nf = m_dm.cds_NFSE;
    // With no note open a null agency is passed, and AgenciaEmitenteNFSe decides which one issues.
    // Without a configuration for it the IBGE table is used.
    const int agencia = AgenciaEmitenteNFSe(m_dm.SQLConnect(), nf.isActive() && !nf.isEmpty() ? nf.field(QStringLiteral("NF_AGENCIA")).value() : QVariant());
    const std::optional<ConfiguracaoNFSe> configuracao = LerConfiguracaoNFSe(m_dm.SQLConnect(), agencia);
    const bool proprio = configuracao && configuracao->layoutProprio();
    // The two tables keep their code in different columns. The function below uses the chosen one,
    // so the code written to the note matches the layout the agency sends.
    const QString coluna = proprio ? QStringLiteral("CODIGO") : QStringLiteral("MUNICIPIO");
    ConsultaCodigo consulta{proprio ? QStringLiteral("CIDADES RECEITA FEDERAL - Consulta") : QStringLiteral("CIDADES IBGE - Consulta"),
                            proprio ? m_busca.cds_cidadeRECEITA : m_busca.cds_cidadeIBGE, EdtCidadeNome,
                            [coluna](const ds::DataSet &escolhido, ds::DataSet &registro) {
                                registro.field(QStringLiteral("NF_TOMADORCODIGOMUNICIPIO")).setValue(escolhido.field(coluna).asString().trimmed());
                                if (registro.field(QStringLiteral("NF_TOMADORUF")).asString().trimmed().isEmpty())
                                    registro.field(QStringLiteral("NF_TOMADORUF")).setValue(escolhido.field(QStringLiteral("UF")).asString());
                            }};
    // The change of code already made the textChanged handler set a name, but that one tries the
    // IBGE table first and could name another city for the same digits. Here the name comes from
    // the table the code was chosen in.
    if (AbrirConsultaCodigo(*this, *DtSrc, consulta))
        EdtCidadeNome->setText(CidadesOficiais::NomeDoCodigo(m_dm.SQLConnect(),
                                                             proprio ? CidadesOficiais::Tabela::Receita : CidadesOficiais::Tabela::IBGE,
                                                             EdtCodigoMunicipio->text()));
}

void TFrm_Cad_NFSE::BtnServicoClick()
{
    if (somenteConsulta())
        return;
    Cadeia &itens = m_dm.cds_NFSE_ITEM;
    // The chosen service is written into an item, so one must exist or be under typing. An empty
    // set in browse has no row to receive it.
    if (!itens.isActive() || (itens.isEmpty() && !EmEdicao(itens))) {
        Informar(AbraRegistro);
        return;
    }
    ConsultaCodigo consulta{QStringLiteral("SERVIÇOS - Consulta"), m_busca.cds_procura_servico, EdtServicoNome,
                            [](const ds::DataSet &escolhido, ds::DataSet &registro) {
                                registro.field(QStringLiteral("NFI_SERVICO")).setText(escolhido.field(QStringLiteral("NS_CODIGO")).asString());
                            }};
    AbrirConsultaCodigo(*this, *m_dsItens, consulta);
}

void TFrm_Cad_NFSE::BtnCepClick()
{
    Cadeia &nf = m_dm.cds_NFSE;
    if (!registroAberto())
        return;
    // No address, for instance when nothing was chosen, leaves the note as it is and not in edit.
    const std::optional<EnderecoCEP> endereco = ConsultaCEP::Consultar(this, nf.field(QStringLiteral("NF_TOMADORCEP")).asString());
    if (!endereco)
        return;
    if (!EmEdicao(nf))
        nf.edit();
    nf.field(QStringLiteral("NF_TOMADORCEP")).setValue(endereco->cep);
    // Cut to 30 characters before it goes to the record. Only the CEP, district and street are
    // filled; the city and state stay as they are.
    nf.field(QStringLiteral("NF_TOMADORBAIRRO")).setValue(endereco->bairro.left(30));
    nf.field(QStringLiteral("NF_TOMADORENDERECO")).setValue(endereco->logradouro);
    if (auto *rua = findChild<QLineEdit *>(QStringLiteral("NF_TOMADORENDERECO")))
        rua->setFocus();
}

void TFrm_Cad_NFSE::CodigoTributarioClick()
{
    Cadeia &nf = m_dm.cds_NFSE;
    if (!registroAberto())
        return;
    Cadeia &ib = m_nfse.cds_IBPT;
    ib.open();
    // Closes the table on each way out. The chosen code is the current row of this dataset, so it
    // must be read before the method ends.
    const auto fecha = qScopeGuard([&ib] { ib.close(); });
    TFrm_IBPT picker(m_dm, this);
    // The picker opens over the dataset opened above. An accepted dialog over an empty table has
    // no row to read, so it counts as a cancel.
    if (picker.exec() != QDialog::Accepted || ib.isEmpty())
        return;
    if (!EmEdicao(nf))
        nf.edit();
    nf.field(QStringLiteral("NF_ITEMLISTASERVICO")).setValue(ib.field(QStringLiteral("IB_CODIGO")).asString());
    // The stored code has digits only: "6821-8/01" becomes "6821801". One choice fills both the
    // service item and the CNAE, which is why both buttons and both boxes lead here.
    nf.field(QStringLiteral("NF_CNAE")).setValue(RemovePontuacao(ib.field(QStringLiteral("IB_CNAE")).asString()));
}

void TFrm_Cad_NFSE::BtnCadastrarTomadorClick()
{
    const Cadeia &nf = m_dm.cds_NFSE;
    // A note in edit may still be cancelled or refused, so only stored data is passed on to the
    // client registry.
    if (!nf.isActive() || nf.isEmpty() || EmEdicao(nf)) {
        Informar(QStringLiteral("Abra um registro válido antes de cadastrar em clientes ou salve as alterações!"));
        return;
    }
    const std::pair<const char *, QString> dados[] = {
        {"CL_NOME", nf.field(QStringLiteral("NF_TOMADORRAZAOSOCIAL")).asString()},
        {"CL_ENDERECORES", nf.field(QStringLiteral("NF_TOMADORENDERECO")).asString()},
        {"CL_FONERES", RemovePontuacao(nf.field(QStringLiteral("NF_TOMADORTELEFONE")).asString())},
        {"CL_CPF", nf.field(QStringLiteral("NF_TOMADORCPF")).asString()},
    };
    // The values are copied here and captured by value, so the function that prepares the other
    // window depends neither on this note nor on the local array.
    std::vector<std::pair<const char *, QString>> valores(std::begin(dados), std::end(dados));
    ExecucaoAcoes::ExecutarAcaoPreparando(QStringLiteral("Cad_Clientes"), QStringLiteral("TFrm_Cad_Clientes"), [valores](QWidget *janela) {
        auto *incluir = janela->findChild<QPushButton *>(QStringLiteral("BtnIncluir"));
        auto *cadastro = qobject_cast<TFrm_Cad_Pai *>(janela);
        if (!incluir || !cadastro)
            return;
        // Must come before the click: the window is prepared first, and only then is its insert
        // button pressed as a user would.
        cadastro->criar();
        incluir->click();
        ds::DataSet *clientes = cadastro->DtSrc->dataSet();
        // The insertion may have been refused, for example for lack of rights; the fields are
        // filled only when the new client is really in edit.
        if (!clientes || !EmEdicao(*clientes))
            return;
        // Blank values are skipped, so whatever the new record already holds in those columns
        // stays.
        for (const auto &[coluna, valor] : valores)
            if (!valor.trimmed().isEmpty())
                clientes->field(QString::fromLatin1(coluna)).setValue(valor);
    });
}
