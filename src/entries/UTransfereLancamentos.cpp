/*
 * Lets the user sort pending entries of a rental or property into deletion and transfer lists,
 * then applies the choice. Three models each own their rows, and a move takes rows out of one and
 * appends them to another. From rental to property, DefinirEtapa walks through tenant rows ("L")
 * and owner rows ("P") by filtering those models, and the dialog itself starts the write. From
 * property to rental there are no steps: applying only records the result, and
 * EfetivarTransferencia later writes the same lists on the caller's connection. Closing is refused
 * until m_encerrando is set.
 */
#include "entries/UTransfereLancamentos.h"

#include "platform/data/ErroBanco.h"
#include "platform/data/FormatoDelphi.h"
#include "platform/ui/Dialogos.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString QuebraLinha = QStringLiteral("\r\n");
const QString DuasQuebras = QStringLiteral("\r\n\r\n");

// The captions quoted in this text are the ones DefinirEtapa puts on btnAplicar, so they have to
// change together.
const QString AjudaLocacaoParaImovel = QStringLiteral(
    "Nesta tela serão efetuadas as transações dos lançamentos da locação, que esta sendo enviada para o arquivo morto, para o imóvel.\n\n"
    "Cada lançamento da lista superior pode ser excluído (lista da esquerda), transferido aos proprietários do imóvel (lista da "
    "direita) ou mantido na locação arquivada (basta deixá-lo na lista superior).\n\n"
    "Primeiro são tratados os lançamentos ao locatário; ao clicar em \"Prosseguir...\" são exibidos os lançamentos ao proprietário, "
    "e \"Aplicar Transação\" grava as escolhas. Uma etapa sem lançamentos não é exibida, e esta tela não é aberta quando a locação "
    "não tem lançamentos pendentes.");

// btnAplicarClick enforces the rule described here by refusing to go on while the upper list still
// holds a row.
const QString AjudaImovelParaLocacao = QStringLiteral(
    "Nesta tela serão efetuadas as transações dos lançamentos do imóvel para a locação que está sendo cadastrada ou para aplicar a "
    "exclusão dos lançamentos que não devem passar para a locação.\n\n"
    "Todos os lançamentos do imóvel devem ser excluídos (lista da esquerda) ou transferidos para a locação (lista da direita) antes "
    "de aplicar a transação.\n\n"
    "Fechar ou cancelar esta tela deixa a locação sem gravar, ainda pendente.");

// Each caller passes the member's own name as object name, so a button can be found by that name
// among the dialog's children.
QPushButton *botao(const char *nome, const QString &texto, QWidget *pai)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

// The view does not take ownership of the model; the dialog, as the model's parent, does. Single
// row selection fits MoverLancamentos, which looks only at the current index.
QTableView *grade(const char *nome, ModeloTransferencias *modelo, QWidget *pai)
{
    auto *g = new QTableView(pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->setModel(modelo);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

} // namespace

// `superior` changes only the captions of the last two columns. The default person title remains
// in the property-to-rental direction, where DefinirEtapa never runs to replace it.
ModeloTransferencias::ModeloTransferencias(bool superior, QObject *pai)
    : QAbstractTableModel(pai)
    , m_superior(superior)
    , m_tituloPessoa(QStringLiteral("Proprietário"))
{
}

// Hides rows without removing them: `linhas` keeps both sides, so choices made in one step survive
// while the other is shown.
void ModeloTransferencias::filtrar(const QString &locPro)
{
    m_filtro = locPro;
    atualizar();
}

QList<int> ModeloTransferencias::visiveis() const
{
    return m_visiveis;
}

// Must run after every change to `linhas`, because m_visiveis holds positions in that list and
// goes stale when rows are added, taken or sorted. Sorting comes first for the same reason. With
// sides L, P, L and filter "L", m_visiveis becomes {0, 2}, so view row 1 shows linhas[2].
void ModeloTransferencias::atualizar()
{
    // A full reset also clears the view's current index, so a following single move starts from
    // the first visible row unless the user selects another.
    beginResetModel();
    OrdenarTransferencias(linhas);
    m_visiveis.clear();
    for (int i = 0; i < linhas.size(); ++i)
        if (m_filtro.isEmpty() || linhas.at(i).locPro == m_filtro)
            m_visiveis << i;
    endResetModel();
}

void ModeloTransferencias::definirTituloPessoa(const QString &titulo)
{
    m_tituloPessoa = titulo;
    emit headerDataChanged(Qt::Horizontal, 0, 0);
}

int ModeloTransferencias::rowCount(const QModelIndex &pai) const
{
    return pai.isValid() ? 0 : int(m_visiveis.size());
}

int ModeloTransferencias::columnCount(const QModelIndex &pai) const
{
    return pai.isValid() ? 0 : 6;
}

// A view row is translated through m_visiveis before `linhas` is read; the bounds check keeps an
// outdated index from reaching past the visible rows.
QVariant ModeloTransferencias::data(const QModelIndex &indice, int papel) const
{
    if (!indice.isValid() || indice.row() >= m_visiveis.size())
        return {};
    const LinhaTransferencia &l = linhas.at(m_visiveis.at(indice.row()));
    // Answered before the display-role test below, which would otherwise return an empty value for
    // alignment too.
    if (papel == Qt::TextAlignmentRole && indice.column() == 5)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (papel != Qt::DisplayRole)
        return {};
    switch (indice.column()) {
    case 0: return l.nome;
    case 1: return l.descricao;
    case 2: return l.mesRef;
    case 3: return l.vencimento.toString(QStringLiteral("dd/MM/yyyy"));
    case 4: return l.debCred;
    default: return ds::Formato::FormatFloat(QStringLiteral("###,###,###,##0.00"), l.valor.toSql());
    }
}

QVariant ModeloTransferencias::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (orientacao != Qt::Horizontal || papel != Qt::DisplayRole)
        return QAbstractTableModel::headerData(secao, orientacao, papel);
    switch (secao) {
    case 0: return m_tituloPessoa;
    case 1: return QStringLiteral("Descrição");
    case 2: return QStringLiteral("Mês/Ref");
    case 3: return QStringLiteral("Vencimento");
    case 4: return m_superior ? QStringLiteral("Déb/Créd") : QStringLiteral("D/C");
    default: return m_superior ? QStringLiteral("Valor Parcela") : QStringLiteral("Valor");
    }
}

// Trimming makes a code of only blanks count as empty, which decides at the end whether the
// entries are loaded here or left to exec().
Tfrm_Transfere_Lancamento::Tfrm_Transfere_Lancamento(Sentido sentido, QWidget *dono, const QString &locacao, const QString &imovel,
                                                     bool perguntarInstrucoes, const QSqlDatabase &db)
    : QDialog(dono)
    , m_sentido(sentido)
    , m_db(db)
    , m_locacao(locacao.trimmed())
    , m_imovel(imovel.trimmed())
    , m_perguntar(perguntarInstrucoes)
{
    const bool paraImovel = sentido == Sentido::LocacaoParaImovel;
    setWindowTitle(paraImovel ? QStringLiteral("Transferência de Lançamentos: Locação para Imóvel")
                              : QStringLiteral("Transferência de Lançamentos: Imóvel para Locação"));
    // Customized hints without a close button leave the dialog's own buttons and Escape as the
    // ways out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(994, 640);

    cdsLancamentos = new ModeloTransferencias(true, this);
    cdsExcluir = new ModeloTransferencias(false, this);
    cdsTransferir = new ModeloTransferencias(false, this);

    auto *geral = new QVBoxLayout(this);
    pnSuperior = new QFrame(this);
    pnSuperior->setObjectName(paraImovel ? QStringLiteral("pnSuperior") : QStringLiteral("Panel3"));
    // Without the automatic fill, the background colour that DefinirEtapa sets in the palette
    // would not be painted.
    pnSuperior->setAutoFillBackground(true);
    auto *cabecalho = new QHBoxLayout(pnSuperior);
    lblSuperior = new QLabel(paraImovel ? QStringLiteral("Lançamentos do Locatário") : QStringLiteral("Lançamentos do Imóvel"), pnSuperior);
    cabecalho->addWidget(lblSuperior);
    geral->addWidget(pnSuperior);
    gridLancamentos = grade("gridLancamentos", cdsLancamentos, this);
    geral->addWidget(gridLancamentos, 3);

    geral->addWidget(new QLabel(QStringLiteral("Selecione uma ação para os lançamentos acima"), this));
    auto *acoes = new QHBoxLayout;
    BitBtn3 = botao("BitBtn3", QStringLiteral("Excluir lançamento selecionado"), this);
    BitBtn4 = botao("BitBtn4", QStringLiteral("Excluir todos lançamentos"), this);
    BitBtn1 = botao("BitBtn1", QStringLiteral("Transferir lançamento selecionado"), this);
    BitBtn2 = botao("BitBtn2", QStringLiteral("Transferir todos lançamentos"), this);
    for (QPushButton *b : {BitBtn3, BitBtn4, BitBtn1, BitBtn2})
        acoes->addWidget(b);
    geral->addLayout(acoes);

    auto *inferior = new QGridLayout;
    inferior->addWidget(new QLabel(QStringLiteral("LANÇAMENTOS PARA SEREM EXCLUÍDOS"), this), 0, 0);
    lblTransferir = new QLabel(paraImovel ? QStringLiteral("LANÇAMENTOS PARA SEREM TRANSFERIDOS PARA O IMÓVEL ") + m_imovel
                                          : QStringLiteral("LANÇAMENTOS PARA SEREM TRANSFERIDOS PARA A LOCAÇÃO ") + m_locacao,
                               this);
    inferior->addWidget(lblTransferir, 0, 2);
    gridExcluir = grade("gridExcluir", cdsExcluir, this);
    gridTransferir = grade("gridTransferir", cdsTransferir, this);
    inferior->addWidget(gridExcluir, 1, 0);
    auto *setas = new QVBoxLayout;
    btnMandaDireita = botao("btnMandaDireita", QStringLiteral(">"), this);
    btnMandaDireitaTodos = botao("btnMandaDireitaTodos", QStringLiteral(">>"), this);
    btnMandaEsquerda = botao("btnMandaEsquerda", QStringLiteral("<"), this);
    btnMandaEsquerdaTodos = botao("btnMandaEsquerdaTodos", QStringLiteral("<<"), this);
    for (QPushButton *b : {btnMandaDireita, btnMandaDireitaTodos, btnMandaEsquerda, btnMandaEsquerdaTodos})
        setas->addWidget(b);
    inferior->addLayout(setas, 1, 1);
    inferior->addWidget(gridTransferir, 1, 2);
    geral->addLayout(inferior, 2);

    auto *rodape = new QHBoxLayout;
    btnAjuda = botao("btnAjuda", QStringLiteral("Abrir Instruções"), this);
    btnCancelar = botao("btnCancelar", QStringLiteral("Cancelar Transação"), this);
    btnAplicar = botao("btnAplicar", QStringLiteral("Aplicar Transação"), this);
    rodape->addWidget(btnAjuda);
    rodape->addStretch();
    rodape->addWidget(btnCancelar);
    rodape->addWidget(btnAplicar);
    geral->addLayout(rodape);
    // Stops Enter from pressing one of these buttons, so a key press in a grid cannot move or
    // apply entries by accident.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);

    // Kept out of the layouts so that it lies over the whole dialog. Its geometry fits the 994 x
    // 640 size set above: 13 + 968 leaves 13 at the right, and 10 + 620 leaves 10 at the bottom. A
    // change to one size needs the other adjusted.
    pnInfo = new QFrame(this);
    pnInfo->setObjectName(QStringLiteral("pnInfo"));
    pnInfo->setFrameShape(QFrame::Box);
    pnInfo->setAutoFillBackground(true);
    pnInfo->setGeometry(13, 10, 968, 620);
    auto *info = new QVBoxLayout(pnInfo);
    info->addWidget(new QLabel(QStringLiteral("Instruções de uso"), pnInfo));
    memoInfo = new QTextEdit(pnInfo);
    memoInfo->setReadOnly(true);
    memoInfo->setPlainText(paraImovel ? AjudaLocacaoParaImovel : AjudaImovelParaLocacao);
    info->addWidget(memoInfo);
    BitBtn5 = botao("BitBtn5", QStringLiteral("Entendi, prosseguir"), pnInfo);
    info->addWidget(BitBtn5);
    pnInfo->hide();

    const auto mover = [this](QPushButton *b, ModeloTransferencias *origem, QTableView *g, ModeloTransferencias *destino, bool todos) {
        connect(b, &QPushButton::clicked, this,
                [=, this] { MoverLancamentos(*origem, *g, *destino, todos ? int(origem->visiveis().size()) : 1); });
    };
    mover(BitBtn1, cdsLancamentos, gridLancamentos, cdsTransferir, false);
    mover(BitBtn2, cdsLancamentos, gridLancamentos, cdsTransferir, true);
    mover(BitBtn3, cdsLancamentos, gridLancamentos, cdsExcluir, false);
    mover(BitBtn4, cdsLancamentos, gridLancamentos, cdsExcluir, true);
    // The arrows only swap rows between the two lower lists. No button has the upper list as
    // destination, so an entry once taken from it cannot be put back there by the user.
    mover(btnMandaDireita, cdsExcluir, gridExcluir, cdsTransferir, false);
    mover(btnMandaDireitaTodos, cdsExcluir, gridExcluir, cdsTransferir, true);
    mover(btnMandaEsquerda, cdsTransferir, gridTransferir, cdsExcluir, false);
    mover(btnMandaEsquerdaTodos, cdsTransferir, gridTransferir, cdsExcluir, true);
    connect(btnAplicar, &QPushButton::clicked, this, &Tfrm_Transfere_Lancamento::btnAplicarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &Tfrm_Transfere_Lancamento::btnCancelarClick);
    connect(btnAjuda, &QPushButton::clicked, this, &Tfrm_Transfere_Lancamento::btnAjudaClick);
    connect(BitBtn5, &QPushButton::clicked, this, &Tfrm_Transfere_Lancamento::BitBtn5Click);

    // Only the code of the side that entries come from is needed to load them: the rental's when
    // moving to the property, the property's when moving to the rental. If it is empty, loading
    // waits for exec().
    if (!(paraImovel ? m_locacao : m_imovel).isEmpty())
        Carregar();
}

// Fills only the upper list; the lower ones start empty. An empty or non-numeric code turns into 0
// in toInt().
void Tfrm_Transfere_Lancamento::Carregar()
{
    m_carregado = true;
    if (m_sentido == Sentido::LocacaoParaImovel)
        cdsLancamentos->linhas = CarregarLocacaoParaImovel(m_db, m_locacao.toInt());
    else
        cdsLancamentos->linhas = CarregarImovelParaLocacao(m_db, m_imovel.toInt());
    cdsLancamentos->atualizar();
}

int Tfrm_Transfere_Lancamento::exec()
{
    if (!m_carregado) {
        // Codes handed over after construction by a caller that creates the
        // window through the window registry.
        m_locacao = property("locacao").toString().trimmed();
        m_imovel = property("imovel").toString().trimmed();
        // The constructor built this caption before the codes were known, so it is composed again.
        lblTransferir->setText(m_sentido == Sentido::LocacaoParaImovel
                                   ? QStringLiteral("LANÇAMENTOS PARA SEREM TRANSFERIDOS PARA O IMÓVEL ") + m_imovel
                                   : QStringLiteral("LANÇAMENTOS PARA SEREM TRANSFERIDOS PARA A LOCAÇÃO ") + m_locacao);
        Carregar();
    }
    // Returning here leaves m_resultado empty, which a caller can tell apart from the
    // "NÃO_EFETUADO" of a user who cancelled.
    if (cdsLancamentos->linhas.isEmpty())
        return QDialog::Rejected;
    return QDialog::exec();
}

void Tfrm_Transfere_Lancamento::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // The first step may apply at once and close the dialog: that waits
    // until the dialog is up.
    QTimer::singleShot(0, this, [this] {
        // Only this direction has steps. The flag is cleared first so that an empty tenant step is
        // passed over silently on opening.
        if (m_sentido == Sentido::LocacaoParaImovel) {
            m_etapaLocatarioPassada = false;
            DefinirEtapa(0);
        }
        // DefinirEtapa may already have applied and closed the dialog, hence the visibility test.
        // m_perguntar is cleared before the question opens, so a later show event does not ask
        // again.
        if (isVisible() && m_perguntar) {
            m_perguntar = false;
            if (Dialogos::MessageDlg(QStringLiteral("Deseja abrir as instruções de uso desta tela? "), Dialogos::Tipo::Confirmacao,
                                     Dialogos::BotaoSim | Dialogos::BotaoNao)
                == Dialogos::Sim)
                btnAjudaClick();
        }
    });
}

// QDialog would reject on Escape by itself, skipping the confirmation and the recorded result. The
// key is routed through the cancel button instead, and is swallowed while that button is disabled,
// as when the instructions are open.
void Tfrm_Transfere_Lancamento::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_Escape) {
        if (btnCancelar->isEnabled())
            btnCancelarClick();
        return;
    }
    QDialog::keyPressEvent(evento);
}

// Refuses close requests until one of the regular endings has set m_encerrando, so the window
// cannot vanish without a decision.
void Tfrm_Transfere_Lancamento::closeEvent(QCloseEvent *evento)
{
    if (!m_encerrando)
        evento->ignore();
}

int Tfrm_Transfere_Lancamento::linhasVisiveis(const ModeloTransferencias &m) const
{
    return int(m.visiveis().size());
}

void Tfrm_Transfere_Lancamento::MoverLancamentos(ModeloTransferencias &origem, QTableView &grade, ModeloTransferencias &destino,
                                                 int quantidade)
{
    QList<int> mover;
    // Takes only the visible rows, so entries of the other step stay where they are.
    if (quantidade > 1) {
        mover = origem.visiveis();
    } else {
        const QModelIndex atual = grade.currentIndex();
        // With no current row, the first visible one is used, which lets repeated clicks work down
        // the list. On an empty list the check below fails and nothing moves.
        const int linha = atual.isValid() ? atual.row() : 0;
        if (linha < origem.visiveis().size())
            mover << origem.visiveis().at(linha);
    }
    // Taking from the highest position down keeps the remaining positions valid. For {0, 2, 3},
    // removing 0 first would shift the others to 1 and 2, and the next take would hit the wrong
    // row.
    std::sort(mover.begin(), mover.end(), std::greater<>());
    for (int i : mover)
        destino.linhas << origem.linhas.takeAt(i);
    // Both models need this, as their visible positions no longer match `linhas` after the move.
    origem.atualizar();
    destino.atualizar();
}

// Shows step 0 (tenant) or 1 (owner) and passes over a step that has no entries. It may call
// itself once, from 0 to 1, and from there start the write, so the dialog can already be closed
// when it returns.
void Tfrm_Transfere_Lancamento::DefinirEtapa(int etapa)
{
    m_etapa = std::clamp(etapa, 0, 1);
    const bool locatario = m_etapa == 0;
    const QString pessoa = locatario ? QStringLiteral("Locatário") : QStringLiteral("Proprietário");
    // All three lists switch side together, so rows of different sides are never shown or moved in
    // the same step.
    for (ModeloTransferencias *m : {cdsLancamentos, cdsExcluir, cdsTransferir}) {
        m->definirTituloPessoa(pessoa);
        m->filtrar(locatario ? QStringLiteral("L") : QStringLiteral("P"));
    }
    btnCancelar->setText(locatario ? QStringLiteral("Cancelar Transação") : QStringLiteral("Voltar..."));
    btnAplicar->setText(locatario ? QStringLiteral("Prosseguir...") : QStringLiteral("Aplicar Transação"));
    lblSuperior->setText(locatario ? QStringLiteral("Lançamentos do Locatário") : QStringLiteral("Lançamentos do Proprietário"));
    QPalette cores = pnSuperior->palette();
    cores.setColor(QPalette::Window, locatario ? Qt::white : Qt::black);
    cores.setColor(QPalette::WindowText, locatario ? Qt::black : Qt::white);
    pnSuperior->setPalette(cores);
    lblSuperior->setPalette(cores);

    // Counts the lower lists too: a step whose entries were all moved out of the upper list is
    // still shown, so the choices can be revised.
    if (linhasVisiveis(*cdsLancamentos) + linhasVisiveis(*cdsExcluir) + linhasVisiveis(*cdsTransferir) > 0)
        return;
    // No owner entries means nothing is left to ask, so the write starts at once. With tenant
    // entries only, "Prosseguir..." therefore applies directly.
    if (!locatario) {
        AplicarLocacaoParaImovel();
        return;
    }
    // The first pass over an empty tenant step is silent; later ones explain why the step does not
    // appear. With owner entries only, opening goes straight to step 1, and "Voltar..." shows this
    // message and lands on step 1 again.
    if (m_etapaLocatarioPassada)
        Dialogos::MessageBox(QStringLiteral("Desculpe, não existe nenhum lançamento ao locatário neste momento!"), QStringLiteral("[IMPORTANTE]"),
                             Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
    else
        m_etapaLocatarioPassada = true;
    DefinirEtapa(1);
}

// Leaves out the cancel and help buttons, so they stay usable while the lists are locked.
void Tfrm_Transfere_Lancamento::habilitarSetas(bool habilitar)
{
    for (QPushButton *b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4, btnMandaDireita, btnMandaDireitaTodos, btnMandaEsquerda,
                           btnMandaEsquerdaTodos, btnAplicar})
        b->setEnabled(habilitar);
}

void Tfrm_Transfere_Lancamento::btnAplicarClick()
{
    if (m_sentido == Sentido::LocacaoParaImovel) {
        if (m_etapa == 0)
            DefinirEtapa(1);
        else
            AplicarLocacaoParaImovel();
        return;
    }
    // Tests `linhas` rather than the visible rows, so no entry can be left undecided.
    if (!cdsLancamentos->linhas.isEmpty()) {
        Dialogos::MessageBox(QStringLiteral("Atenção, para prosseguir é necessário transferir ou excluir todos os lançamentos do imóvel!"),
                             QStringLiteral("[IMPORTANTE]"), Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
        return;
    }
    // Nothing is written to the database here. The two lower lists must stay as they are until
    // EfetivarTransferencia reads them.
    m_resultado = QStringLiteral("EFETUADO");
    finalizar({});
}

// Passes the whole lower lists, with the rows of both steps whatever the filter shows. Entries
// left in the upper list are not passed and are only counted as unchanged. The leading `::` picks
// the free function, since this method's own name would otherwise hide it.
void Tfrm_Transfere_Lancamento::AplicarLocacaoParaImovel()
{
    habilitarSetas(false);
    try {
        ::AplicarLocacaoParaImovel(m_db, cdsExcluir->linhas, cdsTransferir->linhas, m_imovel.toInt());
    } catch (const ErroBanco &e) {
        // Nothing was written; the dialog can only be cancelled now.
        Dialogos::ShowMessage(QStringLiteral("Desculpe, não foi possível realizar esta Operação.") + DuasQuebras
                              + QStringLiteral("Mensagem nativa: \r\"") + e.mensagem() + u'"');
        return;
    }
    // Lifts the step filter so tenant and owner rows appear together behind the closing message.
    // The counts do not depend on it, as they come from `linhas`.
    for (ModeloTransferencias *m : {cdsLancamentos, cdsExcluir, cdsTransferir})
        m->filtrar({});
    finalizar(QStringLiteral("Não Alterados: ") + QString::number(cdsLancamentos->linhas.size()) + QuebraLinha);
}

// An empty argument drops the first line of the message. With 2 rows kept, 1 deleted and 3
// transferred, the rental direction reports 2, 1 and 3, while the property direction reports only
// the last two.
void Tfrm_Transfere_Lancamento::finalizar(const QString &naoAlterados)
{
    Dialogos::MessageBox(QStringLiteral("Processo efetuado com sucesso!") + DuasQuebras + naoAlterados + QStringLiteral("Excluídos: ")
                             + QString::number(cdsExcluir->linhas.size()) + QuebraLinha + QStringLiteral("Transferidos: ")
                             + QString::number(cdsTransferir->linhas.size()),
                         QStringLiteral("[PROCESSO FINALIZADO]"), Dialogos::MB_OK | Dialogos::MB_ICONINFORMATION);
    // Has to precede accept(), because closeEvent turns down a close while the flag is false.
    m_encerrando = true;
    accept();
}

void Tfrm_Transfere_Lancamento::btnCancelarClick()
{
    const bool paraImovel = m_sentido == Sentido::LocacaoParaImovel;
    // In the owner step this button reads "Voltar...": it goes back without a question, and the
    // choices made so far are kept.
    if (paraImovel && m_etapa == 1) {
        DefinirEtapa(0);
        return;
    }
    QString texto = paraImovel ? QStringLiteral("Deseja realmente abortar a transação dos lançamentos da locação para o imóvel?")
                               : QStringLiteral("Deseja realmente abortar a transação dos lançamentos do imóvel para a locação?");
    if (linhasVisiveis(*cdsExcluir) + linhasVisiveis(*cdsTransferir) > 0)
        texto += DuasQuebras + QStringLiteral("Os dados gerados serão perdidos.");
    texto += DuasQuebras
             + (paraImovel ? QStringLiteral("[Atenção]: Todos os lançamentos referentes a locação ") + m_locacao
                                 + QStringLiteral(" ficarão em aberto.")
                           : QStringLiteral("[Atenção]: O cadastro da locação não será efetuado até que os lançamentos não sejam "
                                            "transferidos ou excluídos!"));
    const bool abortar = Dialogos::MessageDlg(texto, Dialogos::Tipo::Confirmacao, Dialogos::BotaoSim | Dialogos::BotaoNao) == Dialogos::Sim;
    if (paraImovel)
        DefinirEtapa(0);
    if (!abortar)
        return;
    // Only the property direction reports a result. The rental direction leaves m_resultado empty
    // and just rejects.
    if (!paraImovel)
        m_resultado = QStringLiteral("NÃO_EFETUADO");
    m_encerrando = true;
    reject();
}

// Disabling btnCancelar also silences Escape, because keyPressEvent checks that button; only
// BitBtn5 on the panel then leads back.
void Tfrm_Transfere_Lancamento::btnAjudaClick()
{
    pnInfo->show();
    pnInfo->raise();
    for (QPushButton *b : {btnAplicar, btnCancelar, btnAjuda})
        b->setEnabled(false);
}

void Tfrm_Transfere_Lancamento::BitBtn5Click()
{
    pnInfo->hide();
    for (QPushButton *b : {btnAplicar, btnCancelar, btnAjuda})
        b->setEnabled(true);
}

// Only fixes the direction; the steps and the write are handled by the base class.
Tfrm_Transfere_Lancamento_LocacaoParaImovel::Tfrm_Transfere_Lancamento_LocacaoParaImovel(QWidget *dono, const QString &locacao,
                                                                                         const QString &imovel, bool perguntarInstrucoes,
                                                                                         const QSqlDatabase &db)
    : Tfrm_Transfere_Lancamento(Sentido::LocacaoParaImovel, dono, locacao, imovel, perguntarInstrucoes, db)
{
}

// Fixes the direction without steps, where the base class shows all entries in one unfiltered
// list.
Tfrm_Transfere_Lancamento_ImovelParaLocacao::Tfrm_Transfere_Lancamento_ImovelParaLocacao(QWidget *dono, const QString &locacao,
                                                                                         const QString &imovel, bool perguntarInstrucoes,
                                                                                         const QSqlDatabase &db)
    : Tfrm_Transfere_Lancamento(Sentido::ImovelParaLocacao, dono, locacao, imovel, perguntarInstrucoes, db)
{
}

// Uses the `db` and `locacao` arguments rather than m_db and m_locacao, so the changes belong to
// the caller's transaction and carry the code the rental finally received. An exception from the
// write is not caught here: it reaches the caller, and the flag and done() below are skipped.
void Tfrm_Transfere_Lancamento_ImovelParaLocacao::EfetivarTransferencia(const QSqlDatabase &db, int locacao)
{
    habilitarSetas(false);
    EfetivarImovelParaLocacao(db, cdsExcluir->linhas, cdsTransferir->linhas, locacao);
    m_encerrando = true;
    done(QDialog::Accepted);
}
