#pragma once

#include "shell/fechamento/FechamentoSistema.h"

#include <QDialog>
#include <QObject>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QTimer;
class TFrm_Principal;

// "Sistema - Encerramento Previsto": the schedule's author, times and message.
// Every 25 s it checks that the remaining time went down; when it did not, it
// deletes the schedule and closes.
class Tfrm_FecharSistema : public QDialog
{
    Q_OBJECT

public:
    Tfrm_FecharSistema(FonteFechamento &fonte, const FonteFechamento::Agendamento &agendamento, QWidget *parent = nullptr);

    void tmTimer();

    QLabel *LblUsuario;
    QLabel *LblTempoDeterminado;
    QLabel *LblTempoRestante;
    QPlainTextEdit *MemoMensagem;
    QTimer *tm;

private:
    void mostrar(const FonteFechamento::Agendamento &agendamento);

    FonteFechamento &m_fonte;
    VigiaDialogoFechamento m_vigia;
};

// The main window's two shutdown timers: TimerVersao (55 s) and
// tmControlaFechamento (5 s, during a countdown).
class ControladorFechamento : public QObject
{
    Q_OBJECT

public:
    ControladorFechamento(TFrm_Principal &principal, std::unique_ptr<FonteFechamento> fonte);

    void TimerVersaoTimer();
    void tmControlaFechamentoTimer();

    QTimer *TimerVersao;
    QTimer *tmControlaFechamento;
    ControleFechamento controle;

    // Tests answer the dialog instead of showing it modally.
    std::function<void(Tfrm_FecharSistema &)> MostrarDialogo;

private:
    TFrm_Principal &m_principal;
    std::unique_ptr<FonteFechamento> m_fonte;
};

// Installs the controller on the main window (once) and polls.
void VerificarFechamentoSistema(TFrm_Principal &principal);
