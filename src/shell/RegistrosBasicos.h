#pragma once

#include "common/forms/PesquisaRapida.h"

#include <QList>
#include <QString>

// The small registries of reference data (banks, groups, types, …), one row
// per screen: the one screen class TFrm_Cad_Basico is configured by it.
struct CampoBasico
{
    enum class Tipo {
        Texto,
        Maiusculas,       // typed in upper case
        Caracteristica,   // the property characteristic radio group (TI_TIPO, ST_TIPO)
        Memo,
        Marca,            // a check box storing "S" or "N"; its text is the label
        Consulta,         // code edit, name edit and look-up button (`nome`, `botao`)
        Cep,              // the CEP edit with the postal-code fill's button (`botao`)
        Lista,            // in the list only
        Opcoes,           // a radio group of `itens`
    };
    const char *coluna;
    const char *titulo;  // title in the list; nullptr keeps the chain's
    const char *rotulo;  // label on the record tab
    Tipo tipo = Tipo::Texto;
    const char *objeto = nullptr;  // the control's name; nullptr: "Edt" + column
    const char *nome = nullptr;    // look-ups: the name edit beside the code
    const char *botao = nullptr;   // look-ups and CEP: the button
    const char *itens = nullptr;   // radio groups: "Item=code;Item=code"
    int pagina = 0;                // the record tab's page (DefRegistro::paginas), from 1; 0: above them
    const char *dica = nullptr;    // the edit's hint
};

struct DefRegistro
{
    using Nome = BuscaNome;
    const char *classe;     // the window's class, as the action table names it
    const char *caption;
    const char *cabecalho;
    const char *cadeia;     // the main data module's chain
    const char *chave;
    const char *colunaNome; // the quick search's name condition
    const char *direito;    // right column of USUARIO; empty: no right
    Nome busca = Nome::Cast;
    const char *palavra = "Nome Contém ";
    bool chaveDigitada = false;  // the user types the key (states)
    bool enterPesquisa = true;
    bool focaNome = false;       // the record tab focuses EdtNome when shown
    bool gravaEmBranco = true;   // blank mode: the saved record alone in the list
    bool painelBusca = false;    // busy panel during the quick search
    bool atualizaConsulta = true;  // entering the list tab reads the list again
    bool exigeCaracteristica = false;
    bool filtro = true;          // the toolbar's filter button
    // Cities: an empty search reads the whole list again under the filter
    // panel, and a search that lost the connection ends silently.
    bool buscaPropria = false;
    const char *tituloChave = nullptr;
    const char *colunasLista = nullptr;  // "A;B": the list shows only these; nullptr: all
    const char *paginas = nullptr;       // "A;B": a page control PageControl2 below the fields of page 0

    QList<CampoBasico> campos = {};
};

const QList<DefRegistro> &RegistrosBasicos();
const DefRegistro *RegistroBasico(const QString &classe);

// The quick search of a registry of this table.
inline DefPesquisa PesquisaDe(const DefRegistro &def)
{
    return {def.chave, def.colunaNome, def.busca, def.palavra, def.chaveDigitada};
}
