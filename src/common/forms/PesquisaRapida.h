#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>

// The pieces of the registries' and archives' quick search: a condition on
// the list's source SQL with its bound parameters and the filter label.
// Names go in as bound LIKE patterns with the wildcards escaped, so "%"
// finds a literal "%".
struct PesquisaRapida
{
    QString condicao;
    QList<std::pair<QString, QVariant>> parametros;
    QString descricao;
};
inline const QString ParametroPesquisa = QStringLiteral("PESQUISA");

// How a name column is compared.
enum class BuscaNome {
    Cast,        // accent- and case-blind through the PT_BR collation
    Maiusculas,  // UPPER(column) against the upper-cased text
};

// The LIKE condition on a column: cast to ISO8859_1 under PT_BR, or upper case.
QString CondicaoNome(const QString &coluna, BuscaNome busca, const QString &parametro);
// "%text%" with the LIKE wildcards and the escape character escaped.
QString PadraoContem(const QString &texto);
// The text as a whole number (spaces, sign and leading zeros allowed).
std::optional<qint64> NumeroInteiro(const QString &texto);
