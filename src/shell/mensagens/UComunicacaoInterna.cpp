/*
 * Builds the internal messages dialog: a panel for writing above three lists, received, sent and
 * general, each with its delete button. The lists are read-only and take their statements from
 * ComunicacaoInterna, whose functions do the sending, deleting and marking; after a deletion or a
 * marking the list concerned is read again. Three timers run beside the user's actions: one
 * rereads the lists every 2.5 seconds, one marks the current received message as read after 1.8
 * seconds, and one blinks the received panel while its current row is not the last.
 */
#include "shell/mensagens/UComunicacaoInterna.h"

#include "common/data/Cadeia.h"
#include "common/data/UDM.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogos.h"
#include "shell/mensagens/ComunicacaoInterna.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace ComunicacaoInterna;

namespace {

const QColor AmareloClaro(255, 255, 187);

QWidget *Painel(const QString &titulo, ds::DbGrid *grade, QPushButton *excluir, QWidget *pai)
{
    auto *painel = new QWidget(pai);
    // Without this the panel would not paint its own background, and the palette colour set by
    // corRecebidas would not show.
    painel->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(painel);
    auto *rotulo = new QLabel(titulo, painel);
    rotulo->setStyleSheet(QStringLiteral("font-weight: bold;"));
    layout->addWidget(rotulo);
    layout->addWidget(grade, 1);
    layout->addWidget(excluir, 0, Qt::AlignRight);
    return painel;
}

// Gives 0 for an empty list, which the delete methods take as nothing to delete.
int CodigoAtual(Cadeia &lista)
{
    return lista.isEmpty() ? 0 : lista.field(QStringLiteral("CH_CODIGO")).asInteger();
}

} // namespace

// The order of steps matters: grade() installs the afterOpen handlers and the USUARIO parameter is
// set before the lists open, and each message grid gets its data source only after that, when the
// visible columns and their labels are settled.
TFrm_ComunicacaoInterna::TFrm_ComunicacaoInterna(TDM &dm, int usuario, QWidget *parent)
    : QDialog(parent)
    , cds_chat(std::make_unique<Cadeia>(this, QStringLiteral("cds_chat"), QStringLiteral("CHAT"), SqlLista(Caixa::Enviadas)))
    , cds_chat_RECEBIDO(std::make_unique<Cadeia>(this, QStringLiteral("cds_chat_RECEBIDO"), QStringLiteral("CHAT"),
                                                 SqlLista(Caixa::Recebidas)))
    , cds_chat_GERAL(std::make_unique<Cadeia>(this, QStringLiteral("cds_chat_GERAL"), QStringLiteral("CHAT"), SqlLista(Caixa::Geral)))
    , cds_usuarios(std::make_unique<Cadeia>(this, QStringLiteral("cds_usuarios"), QStringLiteral("USUARIO"), SqlUsuarios()))
    , m_dm(dm)
    , m_usuario(usuario)
{
    setObjectName(QStringLiteral("Frm_ComunicacaoInterna"));
    setWindowTitle(QStringLiteral("COMUNICAÇÃO INTERNA"));
    resize(1040, 640);
    for (Cadeia *lista : {cds_chat.get(), cds_chat_RECEBIDO.get(), cds_chat_GERAL.get(), cds_usuarios.get()}) {
        lista->dst().setDatabase(dm.SQLConnect());
        lista->setReadOnly(true);
    }

    EdtAssunto = new QLineEdit(this);
    EdtAssunto->setMaxLength(100);
    EdtMensagem = new QPlainTextEdit(this);
    // Lets eventFilter see Enter before the edit turns it into a line break.
    EdtMensagem->installEventFilter(this);
    BtnEnviar = new QPushButton(QStringLiteral("Enviar"), this);
    CBPublicarparaTodos = new QCheckBox(QStringLiteral("Comunicação Geral (todos usuários)"), this);
    LblPara = new QLabel(QStringLiteral("Para"), this);
    GridUsuarios = new ds::DbGrid(this);
    GridUsuarios->setDataSource(new ds::DataSource(cds_usuarios.get(), this));
    // Only the user's code and name are shown; the broker fields are read but stay hidden.
    cds_usuarios->afterOpen = [](ds::DataSet &ds) {
        for (ds::Field *campo : ds.fields())
            campo->setVisible(campo->name() == QLatin1String("US_CODIGO") || campo->name() == QLatin1String("US_USUARIO"));
        // The grid, bound before the list opened, takes its columns again.
        ds.disableControls();
        ds.enableControls();
    };
    GridRecebidas = grade(*cds_chat_RECEBIDO, QStringLiteral("Recebida De"));
    GridEnviadas = grade(*cds_chat, QStringLiteral("Enviada Para"));
    GridGeral = grade(*cds_chat_GERAL, QStringLiteral("Publicado Por"));
    // Unread messages are drawn in red. CH_LIDA is hidden from the columns but can still be read
    // from the row.
    GridRecebidas->onDrawRow = [](ds::DataSet &ds, int, ds::DbGrid::EstiloLinha &estilo) {
        estilo.texto = ds.field(QStringLiteral("CH_LIDA")).asString() == QLatin1String("0") ? QColor(Qt::red) : QColor(Qt::black);
    };
    BtnExcluirRecebida = new QPushButton(QStringLiteral("Excluir mensagem recebida"), this);
    BtnExcluirEnviada = new QPushButton(QStringLiteral("Excluir mensagem enviada"), this);
    BtnExcluirGeral = new QPushButton(QStringLiteral("Excluir comunicação geral"), this);
    ImgRecolher = new QPushButton(QStringLiteral("✉"), this);
    ImgRecolher->setFlat(true);
    ImgRecolher->setToolTip(QStringLiteral("Recolher / expandir"));

    pnMensagem = new QWidget(this);
    auto *mensagem = new QGridLayout(pnMensagem);
    mensagem->addWidget(ImgRecolher, 0, 0);
    mensagem->addWidget(new QLabel(QStringLiteral("Assunto"), pnMensagem), 0, 1);
    mensagem->addWidget(EdtAssunto, 0, 2);
    mensagem->addWidget(new QLabel(QStringLiteral("Mensagem"), pnMensagem), 1, 1, Qt::AlignTop);
    mensagem->addWidget(EdtMensagem, 1, 2);
    mensagem->addWidget(CBPublicarparaTodos, 2, 2);
    mensagem->addWidget(BtnEnviar, 3, 2, Qt::AlignRight);
    mensagem->addWidget(LblPara, 0, 3);
    mensagem->addWidget(GridUsuarios, 1, 3, 3, 1);

    // Unlike the other two panels this one is kept in a member, because corRecebidas recolours it
    // later.
    pnRecebidas = Painel(QStringLiteral("Recebidas"), GridRecebidas, BtnExcluirRecebida, this);
    auto *layout = new QGridLayout(this);
    layout->addWidget(pnMensagem, 0, 0, 1, 3);
    layout->addWidget(pnRecebidas, 1, 0);
    layout->addWidget(Painel(QStringLiteral("Enviadas"), GridEnviadas, BtnExcluirEnviada, this), 1, 1);
    layout->addWidget(Painel(QStringLiteral("Comunicação Geral"), GridGeral, BtnExcluirGeral, this), 1, 2);
    layout->setRowStretch(1, 1);
    corRecebidas(true);

    TimerCHAT = new QTimer(this);
    TimerCHAT->setInterval(2500);
    TimerMsgRecebida = new QTimer(this);
    TimerMsgRecebida->setInterval(1800);
    // Single shot: each start gives one attempt at marking, and a new start during the wait begins
    // the 1.8 seconds again.
    TimerMsgRecebida->setSingleShot(true);
    TimerPisca = new QTimer(this);
    TimerPisca->setInterval(1000);

    connect(BtnEnviar, &QPushButton::clicked, this, &TFrm_ComunicacaoInterna::BtnEnviarClick);
    connect(BtnExcluirRecebida, &QPushButton::clicked, this, &TFrm_ComunicacaoInterna::ExcluirRecebida);
    connect(BtnExcluirEnviada, &QPushButton::clicked, this, &TFrm_ComunicacaoInterna::ExcluirEnviada);
    connect(BtnExcluirGeral, &QPushButton::clicked, this, &TFrm_ComunicacaoInterna::ExcluirGeral);
    // clicked comes from the user's action and not from setChecked, so code that changes the box
    // must call the slot itself.
    connect(CBPublicarparaTodos, &QCheckBox::clicked, this, &TFrm_ComunicacaoInterna::CBPublicarparaTodosClick);
    connect(ImgRecolher, &QPushButton::clicked, this, &TFrm_ComunicacaoInterna::AlternarPainel);
    connect(TimerCHAT, &QTimer::timeout, this, &TFrm_ComunicacaoInterna::TimerCHATTimer);
    connect(TimerMsgRecebida, &QTimer::timeout, this, &TFrm_ComunicacaoInterna::TimerMsgRecebidaTimer);
    connect(TimerPisca, &QTimer::timeout, this, &TFrm_ComunicacaoInterna::TimerPiscaTimer);

    // The general list is left out because its statement has no USUARIO parameter.
    for (Cadeia *lista : {cds_chat.get(), cds_chat_RECEBIDO.get()})
        lista->setParam(QStringLiteral("USUARIO"), usuario);
    const std::pair<Cadeia *, ds::DbGrid *> listas[] = {
        {cds_chat.get(), GridEnviadas}, {cds_chat_RECEBIDO.get(), GridRecebidas}, {cds_chat_GERAL.get(), GridGeral}};
    for (const auto &[lista, grid] : listas) {
        lista->open();
        grid->setDataSource(new ds::DataSource(lista, this));
        grid->horizontalHeader()->setStretchLastSection(true);
        // The statements sort by ascending date and time, so the last row is the newest message.
        lista->last();
    }
    // Every move to another row restarts the countdown, so a message must stay current for 1.8
    // seconds before it is marked; passing quickly over several rows marks none of them. The
    // connection is made after the initial last(), hence the explicit start below for the row
    // first shown.
    connect(GridRecebidas->dataSource(), &ds::DataSource::scrolled, TimerMsgRecebida, qOverload<>(&QTimer::start));
    TimerCHAT->start();
    TimerMsgRecebida->start();
    TimerPisca->start();
    // Applies the unchecked state at once: shows the user grid and opens its list.
    CBPublicarparaTodosClick();
}

TFrm_ComunicacaoInterna::~TFrm_ComunicacaoInterna()
{
    // The lists go before the child widgets that show them.
    for (ds::DbGrid *grid : {GridUsuarios, GridRecebidas, GridEnviadas, GridGeral})
        grid->dataSource()->setDataSet(nullptr);
}

// Returns a grid without a data source, which the constructor attaches after opening the list. The
// handler hides every field and then shows five with their labels, so a new column in the SELECT
// stays hidden until it is added here. The label is captured by value because the handler runs
// after this method has returned.
ds::DbGrid *TFrm_ComunicacaoInterna::grade(Cadeia &lista, const QString &colunaNome)
{
    lista.afterOpen = [colunaNome](ds::DataSet &ds) {
        for (int i = 0; i < ds.fieldCount(); ++i)
            ds.fields().at(i)->setVisible(false);
        const std::pair<const char *, QString> colunas[] = {
            {"US_USUARIO", colunaNome}, {"CH_DATA", QStringLiteral("Data")}, {"CH_HORA", QStringLiteral("Hora")},
            {"CH_ASSUNTO", QStringLiteral("Assunto")}, {"CH_MENSAGEM", QStringLiteral("Mensagem")}};
        for (const auto &[campo, rotulo] : colunas) {
            ds.field(QString::fromLatin1(campo)).setVisible(true);
            ds.field(QString::fromLatin1(campo)).setDisplayLabel(rotulo);
        }
    };
    auto *grid = new ds::DbGrid(this);
    return grid;
}

bool TFrm_ComunicacaoInterna::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == EdtMensagem && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        // Modifiers are not looked at, so Shift+Enter sends as well. Returning true consumes the
        // key; otherwise the edit would also insert a line break, after the send had cleared it.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            BtnEnviarClick();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TFrm_ComunicacaoInterna::CBPublicarparaTodosClick()
{
    const bool pessoal = !CBPublicarparaTodos->isChecked();
    LblPara->setVisible(pessoal);
    GridUsuarios->setVisible(pessoal);
    // The user list is opened the first time a personal message is possible and stays open, so
    // later toggles keep the selected recipient.
    if (pessoal && !cds_usuarios->isActive())
        cds_usuarios->open();
}

void TFrm_ComunicacaoInterna::BtnEnviarClick()
{
    const bool geral = CBPublicarparaTodos->isChecked();
    // The recipient is the current row of the user grid. With no such row the code is 0, which
    // ValidarEnvio refuses unless the message is general.
    const int destinatario = geral || !cds_usuarios->isActive() || cds_usuarios->isEmpty()
                                 ? 0
                                 : cds_usuarios->field(QStringLiteral("US_CODIGO")).asInteger();
    const QString recusa = ValidarEnvio(EdtMensagem->toPlainText(), geral, destinatario);
    // A refusal returns before the fields are cleared, so what was typed is kept.
    if (!recusa.isEmpty()) {
        Dialogos::MessageBox(recusa, QStringLiteral("Atenção!"), Dialogos::MB_ICONINFORMATION);
        EdtMensagem->setFocus();
        return;
    }
    if (geral)
        EnviarGeral(m_dm.SQLConnect(), m_usuario, EdtAssunto->text(), EdtMensagem->toPlainText());
    else
        EnviarPessoal(m_dm.SQLConnect(), m_usuario, destinatario, EdtAssunto->text(), EdtMensagem->toPlainText());
    // Reached only when the sending returned normally; an exception there leaves the draft in
    // place.
    EdtAssunto->clear();
    EdtMensagem->clear();
    cds_chat->last();
}

// Removes only this user's copy; the sender's is a separate row and stays in the sender's list.
void TFrm_ComunicacaoInterna::ExcluirRecebida()
{
    if (const int codigo = CodigoAtual(*cds_chat_RECEBIDO)) {
        Excluir(m_dm.SQLConnect(), Caixa::Recebidas, codigo, m_usuario);
        cds_chat_RECEBIDO->refresh();
    }
}

void TFrm_ComunicacaoInterna::ExcluirEnviada()
{
    if (const int codigo = CodigoAtual(*cds_chat)) {
        Excluir(m_dm.SQLConnect(), Caixa::Enviadas, codigo, m_usuario);
        cds_chat->refresh();
    }
}

void TFrm_ComunicacaoInterna::ExcluirGeral()
{
    const int codigo = CodigoAtual(*cds_chat_GERAL);
    if (!codigo)
        return;
    // Checked here so that another user's notice gets an explanation; Excluir repeats the author
    // condition in its SQL and would simply delete nothing.
    if (cds_chat_GERAL->field(QStringLiteral("CH_DE")).asInteger() != m_usuario) {
        Dialogos::MessageBox(QStringLiteral("Desculpe, a exclusão das mensagens gerais somente podem ser executadas pelo remetente!"),
                             QStringLiteral("Atenção!"), Dialogos::MB_ICONERROR);
        return;
    }
    Excluir(m_dm.SQLConnect(), Caixa::Geral, codigo, m_usuario);
    cds_chat_GERAL->refresh();
}

// Rereads the three message lists, then compares the number of received messages with that of the
// previous poll.
void TFrm_ComunicacaoInterna::TimerCHATTimer()
{
    try {
        for (Cadeia *lista : {cds_chat.get(), cds_chat_RECEBIDO.get(), cds_chat_GERAL.get()})
            lista->refresh();
        const int recebidas = cds_chat_RECEBIDO->recordCount();
        // Only growth starts the blinking. Going from 4 to 5 starts it; a deletion back to 4 does
        // not, but the stored count follows it down, so the next arrival, 5 again, is noticed.
        if (recebidas > m_recebidasNoUltimoPoll)
            TimerPisca->start();
        m_recebidasNoUltimoPoll = recebidas;
        // A single message leaves no other row to move from, so the countdown is started here and
        // does not depend on a scroll.
        if (recebidas == 1 && cds_chat_RECEBIDO->field(QStringLiteral("CH_LIDA")).asString() == QLatin1String("0")) {
            corRecebidas(false);
            TimerMsgRecebida->start();
        }
    } catch (...) {
        // A lost connection or a row deleted meanwhile: the next poll tries again.
    }
}

void TFrm_ComunicacaoInterna::TimerMsgRecebidaTimer()
{
    TimerMsgRecebida->stop();
    try {
        // The row may have changed or gone during the wait, so the current row is tested again;
        // one already read needs no update.
        if (cds_chat_RECEBIDO->isEmpty() || cds_chat_RECEBIDO->field(QStringLiteral("CH_LIDA")).asString() != QLatin1String("0"))
            return;
        MarcarLida(m_dm.SQLConnect(), CodigoAtual(*cds_chat_RECEBIDO), m_usuario);
        // Reading the list again brings in the new CH_LIDA, which turns the row from red to black.
        // Exceptions stop at the catch below because Qt does not support them leaving a slot into
        // the event loop.
        cds_chat_RECEBIDO->refresh();
    } catch (...) {
    }
}

void TFrm_ComunicacaoInterna::TimerPiscaTimer()
{
    // Standing on the last row, the newest message, ends the blinking and leaves the panel yellow.
    // With 5 messages and the cursor on row 3 it goes on; on row 5, or with an empty list, it
    // stops.
    if (cds_chat_RECEBIDO->isEmpty() || cds_chat_RECEBIDO->recNo() == cds_chat_RECEBIDO->recordCount()) {
        TimerPisca->stop();
        corRecebidas(true);
        return;
    }
    // Toggles by looking at the present colour: yellow passes false and gives the button colour,
    // and on the next tick anything but yellow passes true and gives yellow again.
    corRecebidas(pnRecebidas->palette().color(QPalette::Window) != AmareloClaro);
}

// The resting colour, for `normal` true, is the light yellow; false takes the dialog's button
// colour. The blink reads its state back from this palette, so the yellow set here must be the
// same constant it compares with.
void TFrm_ComunicacaoInterna::corRecebidas(bool normal)
{
    QPalette paleta = pnRecebidas->palette();
    paleta.setColor(QPalette::Window, normal ? AmareloClaro : palette().color(QPalette::Button));
    pnRecebidas->setPalette(paleta);
}

void TFrm_ComunicacaoInterna::AlternarPainel()
{
    // The maximum height itself records the state, so the 28 here must match the collapsed size
    // below. Before the first click the maximum is Qt's large default, not 28, so that click
    // collapses the panel; the next one allows up to 1026 by 559.
    const bool recolhido = pnMensagem->maximumHeight() == 28;
    pnMensagem->setMaximumSize(recolhido ? QSize(1026, 559) : QSize(38, 28));
}
