#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>

// The registries' quick search: the condition on the source SQL, its bound
// parameter and the filter label. A whole number within the key's 32 bits searches the key (unless
// the key is typed text); anything else searches the name column with a
// bound LIKE whose wildcards are escaped, so "%" finds a literal "%".
struct PesquisaRapida
{
    QString condicao;
    QList<std::pair<QString, QVariant>> parametros;
    QString descricao;
};
inline const QString ParametroPesquisa = QStringLiteral("PESQUISA");

// How a name column is compared with the typed text.
enum class BuscaNome {
    Cast,        // accent- and case-blind through the PT_BR collation
    Maiusculas,  // UPPER(column) against the upper-cased text
};

// What a registry's quick search looks at.
struct DefPesquisa
{
    const char *chave;
    const char *colunaNome;
    BuscaNome busca = BuscaNome::Cast;
    const char *palavra = "Nome Contém ";
    bool chaveDigitada = false;  // the key is typed text (states): never searched as a number
};

PesquisaRapida MontarPesquisa(const DefPesquisa &def, const QString &texto);
// The LIKE condition on a column: cast to ISO8859_1 under PT_BR, or upper case.
QString CondicaoNome(const QString &coluna, BuscaNome busca, const QString &parametro);
// "%text%" with the LIKE wildcards and the escape character escaped.
QString PadraoContem(const QString &texto);
// The text as a whole number (spaces, sign and leading zeros allowed).
std::optional<qint64> NumeroInteiro(const QString &texto);
// The text as an integer key: a whole number that fits 32 bits (a longer
// number is a phone or a document, never a code).
std::optional<qint64> CodigoDeChave(const QString &texto);
