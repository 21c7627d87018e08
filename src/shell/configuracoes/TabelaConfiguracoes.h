#pragma once

#include <QStringList>
#include <span>

// The controls of the configuration form over the settings row
// (CONFIGURACOES), tab by tab: the tab ("Tab/Sub-tab"), the framed group,
// the column, the kind of control, its caption, the items with the codes
// they store, the edit mask and whether it is hidden or read-only. The form
// builds every bound control from this table and nothing else.
namespace TabelaConfiguracoes {

enum class Tipo {
    Texto,   // a line edit
    Memo,    // text of several lines
    Lista,   // a drop-down list storing the item's text
    Opcoes,  // a radio group storing the code before each item
    Caixa,   // a tick box: "S" ticked, "N" clear
    Imagem,  // a picture (blob)
};

enum Opcao : unsigned {
    Oculto = 0x1,
    SomenteLeitura = 0x2,
    Senha = 0x4,  // a secret: always masked
};

struct Controle
{
    const char *aba;      // "Tab" or "Tab/Sub-tab"
    const char *grupo;    // the framed group; empty for none
    const char *coluna;
    Tipo tipo;
    const char *legenda;  // "before…after" where the edit stands between two labels
    // Lista: "a|b|c"; Opcoes: "code=caption|…" (an "&" marks the shortcut).
    const char *itens = "";
    const char *mascara = "";
    unsigned opcoes = 0;
    const char *nome = "";  // the component name the handlers use; empty: the column
    int maximo = 0;         // characters the user may type, where less than the column holds
    const char *faixa = ""; // "min..max" of a decimal
};

std::span<const Controle> Controles();

// The tabs of the form in order, with their sub-tabs after a "/".
QStringList Abas();

// The object name of the row's control: the component name, else the column
// (a column's second control on another tab gets "_2").
QString NomeControle(const Controle &controle);
// The stored codes of a radio group or the items of a list, in order.
QStringList Codigos(const Controle &controle);
// The captions of a radio group's buttons or the items of a list.
QStringList Legendas(const Controle &controle);

} // namespace TabelaConfiguracoes
