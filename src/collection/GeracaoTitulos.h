#pragma once

#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <memory>

class CentralEnvioEmail;
class QWidget;
class TBoletoTitulo;
namespace ds {
class MemDataSet;
}

// The runs the remittance screen starts: slips of the current title or of
// all titles (printed, or handed to the e-mail centre), titles only, or titles
// with the remittance files.
enum class ModoGeracao { BoletoSelecionado, BoletosTodos, EmailSelecionado, EmailTodos, Titulos, Remessa };

// How a run asks and tells: questions and messages through the program's
// dialogs, the slips' preview and the desktop's opening of folders and
// files. The screen overrides what it shows itself (its buttons after a run
// that stored titles); tests run the same routine headless.
class InterlocutorGeracao
{
public:
    virtual ~InterlocutorGeracao() = default;
    // Yes/No confirmation; true for Yes.
    virtual bool perguntar(const QString &texto);
    // Information (or, with `confirmacao`, the confirmation icon), OK only.
    virtual void informar(const QString &texto, bool confirmacao = false);
    virtual void erro(const QString &texto);
    // Titles handled so far of the run's total.
    virtual void progresso(int feitos, int total);
    // The system's own opening of a folder or a file (PDF).
    virtual void abrir(const QString &caminho);
    // Every slip the title holds, in one preview.
    virtual void visualizar(TBoletoTitulo &boletos);
    // A titles or remittance run ended: nothing more is to be stored.
    virtual void titulosGerados() {}
};

// What one run works on: the screen's assembled titles (the current one for
// the runs of one title) and items; for e-mail runs the e-mail centre that
// receives the slips, with the subject and text of a mail to all.
struct ExecucaoGeracaoTitulos
{
    ModoGeracao modo;
    ds::MemDataSet &titulos;
    ds::MemDataSet &itens;
    QWidget *tela = nullptr;
    CentralEnvioEmail *email = nullptr;
    QString assunto;
    QString mensagem;
    // The connection the run writes through; the main one when not given.
    QSqlDatabase db = {};
    // Null: the program's dialogs and desktop.
    InterlocutorGeracao *interlocutor = nullptr;
};

// The generation routine (ProcessarTitulos), installed at start-up by the
// library that builds it; while none is installed the screen's run commands
// stay disabled.
using ProcessarTitulos = std::function<void(ExecucaoGeracaoTitulos &execucao)>;
void DefinirProcessarTitulos(ProcessarTitulos rotina);
const ProcessarTitulos &RotinaProcessarTitulos();

// The e-mail centre as slips go to it ("Envio de Boletos por e-mail", kind
// "BOLETOS"), its list created and empty; none when no centre is registered.
struct CentralBoletos
{
    std::unique_ptr<QWidget> janela;
    CentralEnvioEmail *central = nullptr;
};
CentralBoletos CriarCentralBoletos(QWidget *dono);
