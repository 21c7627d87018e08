/*
 * Shows the shutdown warning and turns the decisions of ControleFechamento into timers, panel
 * colours and the end of the program. The slow timer looks for a countdown; when there is one, it
 * starts the fast timer and opens the dialog. The fast timer then updates the panel until the
 * countdown is given up or the program ends. The dialog has a timer of its own and reads the same
 * source as the controller, so a row deleted by one is gone for the other too.
 */
#include "shell/fechamento/UFecharSistema.h"

#include "common/data/UDM.h"
#include "common/data/UDM_2.h"
#include "platform/core/Relogio.h"
#include "shell/UPrincipal.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QLabel *Faixa(const QString &texto, QWidget *pai)
{
    auto *faixa = new QLabel(texto, pai);
    faixa->setWordWrap(true);
    faixa->setMargin(8);
    faixa->setStyleSheet(QStringLiteral("background: #c00000; color: white; font-weight: bold;"));
    return faixa;
}

} // namespace

// Only the title and the close button are asked for in the window frame. m_vigia keeps the
// remaining time seen here, and every later check compares against it.
Tfrm_FecharSistema::Tfrm_FecharSistema(FonteFechamento &fonte, const FonteFechamento::Agendamento &agendamento, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_fonte(fonte)
    , m_vigia(agendamento.tempoRestante)
{
    setObjectName(QStringLiteral("frm_FecharSistema"));
    setWindowTitle(QStringLiteral("Sistema - Encerramento Previsto"));
    resize(560, 480);
    LblUsuario = new QLabel(this);
    LblTempoDeterminado = new QLabel(this);
    LblTempoRestante = new QLabel(this);
    LblTempoRestante->setStyleSheet(QStringLiteral("background: red; color: white; font-weight: bold; padding: 2px 6px;"));
    MemoMensagem = new QPlainTextEdit(this);
    MemoMensagem->setReadOnly(true);
    MemoMensagem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    tm = new QTimer(this);
    tm->setInterval(25000);

    auto *campos = new QFormLayout;
    campos->addRow(QStringLiteral("Usuário responsável"), LblUsuario);
    campos->addRow(QStringLiteral("Tempo Determinado"), LblTempoDeterminado);
    campos->addRow(QStringLiteral("Tempo Restante"), LblTempoRestante);
    auto *grupo = new QGroupBox(QStringLiteral("Mensagem de Fechamento"), this);
    (new QVBoxLayout(grupo))->addWidget(MemoMensagem);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Faixa(QStringLiteral(
        "Este é um aviso enviado pelo usuário a baixo, informando o agendamento de uma atualização do sistema que será "
        "realizada ao termino do tempo restante. Finalize as ações que estavam sendo realizadas até o final do tempo "
        "restante, caso contrário poderão ocorrer perdas das últimas alterações realizadas!"), this));
    layout->addLayout(campos);
    layout->addWidget(grupo, 1);
    layout->addWidget(Faixa(QStringLiteral(
        "Atenção, seu sistema será fechado automaticamente ao termino do tempo restante. Feche esta tela e salve o "
        "que estava sendo realizado neste momento!"), this));

    // Fills the labels from the row already read, since the timer brings the first refresh only
    // after 25 seconds.
    mostrar(agendamento);
    connect(tm, &QTimer::timeout, this, &Tfrm_FecharSistema::tmTimer);
    tm->start();
}

void Tfrm_FecharSistema::mostrar(const FonteFechamento::Agendamento &agendamento)
{
    LblUsuario->setText(agendamento.usuario);
    LblTempoDeterminado->setText(agendamento.tempoFechamento);
    LblTempoRestante->setText(agendamento.tempoRestante);
    MemoMensagem->setPlainText(agendamento.mensagem);
}

void Tfrm_FecharSistema::tmTimer()
{
    try {
        const std::optional<FonteFechamento::Agendamento> atual = m_fonte.Ler();
        if (atual) {
            mostrar(*atual);
            // The comparison is with the time at the opening, not with the last tick: opened at
            // 00:10:00, a reading of 00:09:35 keeps the dialog open, and one still at 00:10:00
            // deletes the row and closes it. A missing row or a failed read also leads to the
            // closing below.
            if (m_vigia.Andando(atual->tempoRestante))
                return;
            m_fonte.ExcluirAtual();
        }
    } catch (...) {
    }
    tm->stop();
    accept();
}

// `controle` takes its reference while `fonte` still holds the object, so it has to be initialised
// before m_fonte takes the pointer over; after the move `*fonte` would dereference null. The move
// leaves the object where it is, so the reference stays valid. The main window, as parent, owns
// the controller.
ControladorFechamento::ControladorFechamento(TFrm_Principal &principal, std::unique_ptr<FonteFechamento> fonte)
    : QObject(&principal)
    , TimerVersao(new QTimer(this))
    , tmControlaFechamento(new QTimer(this))
    , controle(*fonte)
    , m_principal(principal)
    , m_fonte(std::move(fonte))
{
    // VerificarFechamentoSistema finds the controller again by this name; the two must match, or
    // each call would create another one.
    setObjectName(QStringLiteral("ControladorFechamento"));
    TimerVersao->setObjectName(QStringLiteral("TimerVersao"));
    TimerVersao->setInterval(55000);
    tmControlaFechamento->setObjectName(QStringLiteral("tmControlaFechamento"));
    tmControlaFechamento->setInterval(5000);
    // Kept as a replaceable function, so that the dialog can be handled without the blocking exec.
    MostrarDialogo = [](Tfrm_FecharSistema &dialogo) { dialogo.exec(); };
    connect(TimerVersao, &QTimer::timeout, this, &ControladorFechamento::TimerVersaoTimer);
    connect(tmControlaFechamento, &QTimer::timeout, this, &ControladorFechamento::tmControlaFechamentoTimer);
    TimerVersao->start();
}

void ControladorFechamento::TimerVersaoTimer()
{
    // Stopped for the whole check, because the dialog's exec runs an event loop in which a new
    // tick could open a second dialog over the first.
    TimerVersao->stop();
    if (controle.PollVersao(Relogio::Hoje()) == ControleFechamento::Aviso::Mostrar) {
        if (controle.ampliarPainel()) {
            m_principal.Panel1->setMinimumHeight(m_principal.Panel1->height() + 8);
            QFont fonte = m_principal.pnVersao->font();
            fonte.setPointSize(fonte.pointSize() + 2);
            m_principal.pnVersao->setFont(fonte);
        }
        // Started before the dialog opens, so the panel keeps blinking and the program can still
        // be ended while the dialog waits for the user.
        tmControlaFechamento->start();
        m_principal.pnVersao->setStyleSheet(QStringLiteral("background: red;"));
        m_principal.pnVersao->setText(controle.tempoRestante());
        try {
            // The row is read again because it may have gone since the poll; then no dialog
            // appears, and the fast timer deals with the missing row.
            if (const std::optional<FonteFechamento::Agendamento> atual = m_fonte->Ler()) {
                Tfrm_FecharSistema dialogo(*m_fonte, *atual, &m_principal);
                MostrarDialogo(dialogo);
            }
        } catch (...) {
        }
    }
    // The 55 seconds count from the closing of the dialog, so a countdown still running brings the
    // warning back after that time.
    TimerVersao->start();
}

void ControladorFechamento::tmControlaFechamentoTimer()
{
    // Only the blinking case reaches the restart at the end; ending and giving up return early and
    // leave this timer stopped.
    tmControlaFechamento->stop();
    switch (controle.PollControle()) {
    case ControleFechamento::Passo::Encerrar:
        // An orderly end: the main window closes its data and the program leaves its loop.
        TimerVersao->stop();
        if (m_principal.DM().EncerrarAplicacao)
            m_principal.DM().EncerrarAplicacao();
        return;
    // TimerVersao keeps running here, so a later schedule can start the whole cycle again.
    case ControleFechamento::Passo::Abandonar:
        m_principal.pnVersao->setStyleSheet(QString());
        m_principal.pnVersao->setText(QStringLiteral("Novidades Do Sistema"));
        return;
    case ControleFechamento::Passo::Piscar: {
        m_principal.pnVersao->setText(controle.textoAviso());
        // The style sheet itself holds the blink state, so the text compared must equal the one
        // set below exactly. From the initial red the panel turns yellow, then green, then yellow
        // again.
        const bool amarelo = m_principal.pnVersao->styleSheet() == QLatin1String("background: yellow;");
        m_principal.pnVersao->setStyleSheet(amarelo ? QStringLiteral("background: green;") : QStringLiteral("background: yellow;"));
        break;
    }
    }
    tmControlaFechamento->start();
}

// Checks at once instead of waiting for the first 55-second tick, and creates the controller on
// the first call that finds DM_2 set. With a countdown under way, the call returns only after the
// dialog is closed.
void VerificarFechamentoSistema(TFrm_Principal &principal)
{
    auto *controlador = principal.findChild<ControladorFechamento *>(QStringLiteral("ControladorFechamento"));
    if (!controlador) {
        if (!DM_2)
            return;
        // The source keeps a reference to the data module, so DM_2 has to outlive the controller.
        controlador = new ControladorFechamento(principal, std::make_unique<FonteFechamentoBanco>(*DM_2));
    }
    controlador->TimerVersaoTimer();
}
