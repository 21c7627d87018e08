#pragma once

#include <QList>
#include <QString>

// The main window's actions, menus and button rows as data: the builder in
// AcoesPrincipal walks these tables, nothing about a single action is
// written anywhere else.
namespace TabelaAcoes {

// How the action opens its window.
enum class Abertura {
    SemManipulador,          // no handler: the action stays disabled
    Cadastro,                // MDI child, one per class; in pick mode modal and centred
    CadastroSemCentralizar,  // the same, the pick-mode window keeps its designed position
    Filha,                   // MDI child, one per class; pick mode ignored
    Modal,                   // created, shown modally, freed
    ModalSemLiberar,         // shown modally; the window frees itself
    ModalCentrado,           // always modal and centred; clears CadastroModal
    Rotina,                  // a routine registered under the action's name
    Propria,                 // a command of the main window itself
};

enum class Comando {
    Nenhum,
    Sair,
    CopiaSeguranca,
    AvisoSGQ,  // the folder notice, before the window opens
    SiteSistema,
    Cascata,
    LadoALadoHorizontal,
    LadoALadoVertical,
    MinimizarTodas,
    AlinharTodas,
};

// What hides the action and refuses to run it.
enum class Acesso {
    PorDireito,      // `direito` is "N" (nothing when `direito` is empty)
    DoisDireitos,    // both `direito` and `direito2` are "N"
    RecusaCorretor,  // refused, not hidden, when the user is a broker
    Manutencao,      // shown and run only after the maintenance login
};

struct Acao
{
    const char *nome;    // component name
    const char *titulo;  // caption
    Abertura abertura;
    const char *janela = "";  // class of the window it opens
    const char *direito = "";
    const char *busca = "";  // busy panel text while the window opens
    Acesso acesso = Acesso::PorDireito;
    const char *direito2 = "";
    Comando comando = Comando::Nenhum;
    const char *dica = "";    // "short|long"
    const char *atalho = "";  // key sequence
    bool visivel = true;
};

// A menu entry: the action `nome` (or a separator "-") placed in the menu
// `caminho` ("&Cadastros/Secundários"); an empty path is the menu bar itself.
struct EntradaMenu
{
    const char *caminho;
    const char *nome;
};

// Menus with a component name, and the right that hides the whole menu.
struct Menu
{
    const char *caminho;
    const char *nome;
    const char *direito;
};

// A button of one of the two rows ("ToolBar1", "pnAtalhosSuperior"): the
// action `nome` (or a separator "-"), shown by the button `botao` when the
// button has a component name of its own.
struct EntradaBarra
{
    const char *barra;
    const char *nome;
    const char *botao = "";
};

const QList<Acao> &Acoes();
const Acao *Procurar(const QString &nome);
const QList<EntradaMenu> &Menus();
const QList<Menu> &MenusNomeados();
const QList<EntradaBarra> &Barras();

inline constexpr char MenuJanelas[] = "&Janelas";
inline constexpr char Separador[] = "-";

} // namespace TabelaAcoes
