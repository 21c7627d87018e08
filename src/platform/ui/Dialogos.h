#pragma once

#include <QFlags>
#include <QString>
#include <functional>

class QWidget;

// Every message box, question and input prompt of the program goes through
// these routines, in the shapes the screens were written against
// (ShowMessage, MessageDlg, MessageBox, InputBox, InputQuery).
namespace Dialogos {

enum class Tipo { Aviso, Erro, Informacao, Confirmacao, Personalizado, Entrada };

// Buttons and results share their numbers with the classic modal results
// (mrOk = 1 … mrYesToAll = 10).
enum Resultado {
    Nenhum = 0,
    Ok = 1,
    Cancelar = 2,
    Abortar = 3,
    Repetir = 4,
    Ignorar = 5,
    Sim = 6,
    Nao = 7,
    Todos = 8,
    NaoParaTodos = 9,
    SimParaTodos = 10,
};

enum Botao {
    BotaoOk = 1 << Ok,
    BotaoCancelar = 1 << Cancelar,
    BotaoAbortar = 1 << Abortar,
    BotaoRepetir = 1 << Repetir,
    BotaoIgnorar = 1 << Ignorar,
    BotaoSim = 1 << Sim,
    BotaoNao = 1 << Nao,
    BotaoTodos = 1 << Todos,
    BotaoNaoParaTodos = 1 << NaoParaTodos,
    BotaoSimParaTodos = 1 << SimParaTodos,
};
Q_DECLARE_FLAGS(Botoes, Botao)

// MessageBox flags: the button set in the low nibble and the icon, as the
// Windows call takes them.
enum MessageBoxFlag : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_DEFBUTTON2 = 0x100,
};

struct Pedido
{
    QString titulo;
    QString texto;
    Tipo tipo = Tipo::Informacao;
    Botoes botoes = BotaoOk;
    QString valorInicial;  // input prompts
    bool senha = false;    // input shown masked
};

struct Resposta
{
    int resultado = Ok;
    QString texto;  // input prompts
};

// Tests install a handler that records every dialog and answers it; with none
// installed the real widgets are shown. Gives back the handler it replaces.
using Manipulador = std::function<Resposta(const Pedido &)>;
Manipulador InstalarManipulador(Manipulador manipulador);

// The application's title, used where a routine has none of its own.
void DefinirTituloAplicacao(const QString &titulo);
QString TituloAplicacao();

void ShowMessage(const QString &texto);
int MessageDlg(const QString &texto, Tipo tipo, Botoes botoes);
int MessageBox(const QString &texto, const QString &titulo, unsigned flags);
QString InputBox(const QString &titulo, const QString &rotulo, const QString &padrao);
// True when confirmed; `valor` then holds what was typed.
bool InputQuery(const QString &titulo, const QString &rotulo, QString &valor, bool senha = false);

} // namespace Dialogos

Q_DECLARE_OPERATORS_FOR_FLAGS(Dialogos::Botoes)
