#pragma once

#include <QDialog>
#include <QPointer>
#include <exception>
#include <functional>

class QLabel;
class QProgressBar;
class QTimer;

// Named long tasks that the "Processando..." window runs. Each subsystem
// registers its own at start-up (the rental registry "AJUSTABONIFICACOES",
// the photos window "GIRAR_IMAGEM" and "GIRAR_IMAGEM_HORARIO").
namespace TarefasProcessando {

// The two controls are those handed to the runner (the image tasks' file-name
// edit and image); null for every other task. A task returns what the user
// must be told about work it left undone (empty when it did everything).
using Tarefa = std::function<QString(QWidget *controle, QWidget *imagem)>;
void Registrar(const QString &nome, Tarefa tarefa);
// The task of an upper-case name; empty when none is registered.
Tarefa Localizar(const QString &nome);

} // namespace TarefasProcessando

// The modal, always-on-top "Processando..." window: it runs its task 150 ms
// after it is shown and closes itself 100 ms after the task ended, so the
// user cannot touch the screens meanwhile.
class TFrm_processando : public QDialog
{
    Q_OBJECT

public:
    explicit TFrm_processando(QWidget *parent = nullptr);
    ~TFrm_processando() override;

    // Runs a named task under the window owned by `dono`; a blank name shows
    // nothing. Once the window has closed, the user is told what the task
    // left undone, or the task's error goes to the application's handler.
    static void ExecutarTarefa(QWidget *dono, const QString &tarefa, QWidget *controle, QWidget *imagem);

    void DefinirTarefa(const QString &tarefa) { Tarefa = tarefa; }
    QString ObterTarefa() const { return Tarefa; }

    QString Tarefa;
    QPointer<QWidget> Controle;
    QPointer<QWidget> Imagem;

    QProgressBar *ImgTransferindo;
    QLabel *lbInfo;
    QTimer *tmExecute;
    QTimer *tmFechamento;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void tmExecuteTimer();

    QString m_aviso;
    std::exception_ptr m_erro;
};

extern TFrm_processando *Frm_processando;
