#pragma once

#include "common/library/FuncoesSql.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>

// The small registries of reference data (banks, groups, types, …), one row
// per screen: the one screen class TFrm_Cad_Basico is configured by it.
struct CampoRegistro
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
    };
    const char *coluna;
    const char *titulo;  // title in the list; nullptr keeps the chain's
    const char *rotulo;  // label on the record tab
    Tipo tipo = Tipo::Texto;
    const char *objeto = nullptr;  // the control's name; nullptr: "Edt" + column
    const char *nome = nullptr;    // look-ups: the name edit beside the code
    const char *botao = nullptr;   // look-ups and CEP: the button
};

struct DefRegistro
{
    enum class Nome {
        Cast,        // accent- and case-blind through the PT_BR collation
        Maiusculas,  // UPPER(column) against the upper-cased text
    };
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
    const char *tituloChave = nullptr;
    const char *colunasLista = nullptr;  // "A;B": the list shows only these; nullptr: all

    QList<CampoRegistro> campos = {};
};

const QList<DefRegistro> &RegistrosBasicos();
const DefRegistro *RegistroBasico(const QString &classe);

// A quick search: the condition on the source SQL, its bound parameter and
// the filter label. A whole number searches the key (unless the key is
// typed text); anything else searches the name column with a bound LIKE
// whose wildcards are escaped, so "%" finds a literal "%".
struct PesquisaRapida
{
    QString condicao;
    QList<std::pair<QString, QVariant>> parametros;
    QString descricao;
};
inline const QString ParametroPesquisa = QStringLiteral("PESQUISA");

PesquisaRapida MontarPesquisa(const DefRegistro &def, const QString &texto);
// The LIKE condition on a column: cast to ISO8859_1 under PT_BR, or upper case.
QString CondicaoNome(const QString &coluna, DefRegistro::Nome busca, const QString &parametro);
