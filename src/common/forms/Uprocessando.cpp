/*
 * Runs a registered task behind a small modal window and reports its outcome afterwards.
 * ExecutarTarefa() opens the window; showing it starts tmExecute, whose slot looks up the task,
 * runs it on the interface thread and starts tmFechamento, which closes the window and so ends
 * exec(). The task's warning or exception waits in members of the window until ExecutarTarefa()
 * collects it.
 */
#include "common/forms/Uprocessando.h"

#include "platform/ui/Dialogos.h"
#include "platform/ui/TratamentoErro.h"

#include <QHash>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

TFrm_processando *Frm_processando = nullptr;

namespace TarefasProcessando {
namespace {

QHash<QString, Tarefa> &tarefas()
{
    // Built on first use, so tasks can be registered even while other static objects are still
    // being initialised.
    static QHash<QString, Tarefa> t;
    return t;
}

} // namespace

void Registrar(const QString &nome, Tarefa tarefa)
{
    // Registering a name again replaces its earlier task.
    tarefas().insert(nome, std::move(tarefa));
}

Tarefa Localizar(const QString &nome)
{
    return tarefas().value(nome);
}

} // namespace TarefasProcessando

TFrm_processando::TFrm_processando(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
    , ImgTransferindo(new QProgressBar(this))
    , lbInfo(new QLabel(this))
    , tmExecute(new QTimer(this))
    , tmFechamento(new QTimer(this))
{
    setWindowTitle(QStringLiteral("Processando..."));
    setModal(true);
    setStyleSheet(QStringLiteral("TFrm_processando { background: black; } QLabel { color: white; font-weight: bold; }"));
    setAttribute(Qt::WA_StyledBackground);
    // Equal minimum and maximum make a QProgressBar show a busy indicator instead of a percentage.
    ImgTransferindo->setRange(0, 0);
    ImgTransferindo->setTextVisible(false);
    lbInfo->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ImgTransferindo);
    layout->addWidget(lbInfo);
    setFixedSize(320, 90);

    tmExecute->setSingleShot(true);
    tmExecute->setInterval(150);
    tmFechamento->setSingleShot(true);
    tmFechamento->setInterval(100);
    connect(tmExecute, &QTimer::timeout, this, &TFrm_processando::tmExecuteTimer);
    connect(tmFechamento, &QTimer::timeout, this, [] {
        if (Frm_processando)
            Frm_processando->close();
    });
}

TFrm_processando::~TFrm_processando()
{
    // The pointer is cleared only if it still names this window, as a later one may have taken it
    // over.
    if (Frm_processando == this)
        Frm_processando = nullptr;
}

void TFrm_processando::ExecutarTarefa(QWidget *dono, const QString &tarefa, QWidget *controle, QWidget *imagem)
{
    if (tarefa.trimmed().isEmpty())
        return;
    auto *janela = new TFrm_processando(dono);
    Frm_processando = janela;
    janela->lbInfo->setText(QStringLiteral("Isto levará alguns instantes..."));
    if (tarefa == QStringLiteral("GIRAR_IMAGEM") || tarefa == QStringLiteral("GIRAR_IMAGEM_HORARIO")) {
        janela->Controle = controle;
        janela->Imagem = imagem;
    }
    janela->DefinirTarefa(tarefa.toUpper());
    janela->exec();
    // The outcome is copied out before the window is deleted, and shown only afterwards, so the
    // always-on-top window cannot cover the message.
    const QString aviso = janela->m_aviso;
    const std::exception_ptr erro = janela->m_erro;
    delete janela;
    if (erro)
        TratarErro(erro);
    else if (!aviso.isEmpty())
        Dialogos::MessageDlg(aviso, Dialogos::Tipo::Aviso, Dialogos::BotaoOk);
}

void TFrm_processando::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // The delay lets the event loop paint the window before the task blocks it.
    tmExecute->start();
    raise();
    activateWindow();
}

void TFrm_processando::tmExecuteTimer()
{
    // An unregistered name gives an empty function: nothing runs and the window just closes.
    if (const TarefasProcessando::Tarefa tarefa = TarefasProcessando::Localizar(Tarefa)) {
        try {
            m_aviso = tarefa(Controle, Imagem);
        } catch (...) {
            // Kept for ExecutarTarefa() to report, since an exception must not pass through Qt's
            // event loop.
            m_erro = std::current_exception();
        }
    }
    tmFechamento->start();
}
