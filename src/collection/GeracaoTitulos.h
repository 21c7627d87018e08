#pragma once

#include <QString>
#include <functional>

class CentralEnvioEmail;
class QWidget;
namespace ds {
class MemDataSet;
}

// The runs the remittance screen starts: slips of the current title or of
// all titles (printed, or handed to the e-mail centre), titles only, or titles
// with the remittance files.
enum class ModoGeracao { BoletoSelecionado, BoletosTodos, EmailSelecionado, EmailTodos, Titulos, Remessa };

// What one run works on: the screen's assembled titles (the current one for
// the runs of one title) and items; for e-mail runs the e-mail centre that
// receives the slips, with the subject and text of a mail to all.
struct ExecucaoGeracao
{
    ModoGeracao modo;
    ds::MemDataSet &titulos;
    ds::MemDataSet &itens;
    QWidget *tela = nullptr;
    CentralEnvioEmail *email = nullptr;
    QString assunto;
    QString mensagem;
};

// The generation routine (ProcessarTitulos), installed at start-up by the
// library that builds it; while none is installed the screen's run commands
// stay disabled.
using ProcessarTitulos = std::function<void(ExecucaoGeracao &execucao)>;
void DefinirProcessarTitulos(ProcessarTitulos rotina);
const ProcessarTitulos &RotinaProcessarTitulos();
