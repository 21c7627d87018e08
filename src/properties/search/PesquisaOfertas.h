#pragma once

// The search of properties on offer without its window: the statement the
// criteria make, with every value bound, its approximate alternatives and
// their counts, the quick search and the search options.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <utility>

class QSqlDatabase;

enum class FinalidadePesquisa { Comprar = 0, Alugar = 1, Ambos = 2 };

// The nine property types in the order of their boxes.
const QStringList &TiposPesquisa();

// "Opções de Pesquisa": registered or changed since a date, marked for the
// site or for its highlight. Together one alternative of the search.
struct OpcoesPesquisa
{
    bool novos = true;
    bool alterados = true;
    bool site = false;
    bool destaque = false;
    QDate limite;
};

struct CriteriosPesquisa
{
    FinalidadePesquisa para = FinalidadePesquisa::Ambos;
    QStringList tipos; // the ticked ones
    bool permuta = false;
    bool financiamento = false;
    bool publicacaoImpressa = false;
    QList<int> bairros;
    QList<int> cidades;
    qint64 valorDe = 0;
    qint64 valorAte = 0;
    int quartosDe = 0;
    int quartosAte = 0;
    bool comOpcoes = false;
    OpcoesPesquisa opcoes;
};

// A statement and the values its parameters take.
struct ConsultaOfertas
{
    QString sql;
    QList<std::pair<QString, QVariant>> valores;

    void condicao(const QString &texto, QList<std::pair<QString, QVariant>> novos = {});
};

// The four alternatives that relax one criterion: 1 a lower value band,
// 2 a higher one, 3 one bedroom less, 4 one more.
struct Aproximacoes
{
    bool visivel = false;
    bool valores = false;
    bool quartos = false;
    qint64 valorMinimo = 0; // of alternative 1
    qint64 valorBase = 0;   // where 1 ends
    qint64 valorTopo = 0;   // where 2 starts
    qint64 valorMaximo = 0; // of alternative 2
    int quartosMenos = 0;
    int quartosMais = 0;
    QString legendas[4];
};

// A whole number times tenths (7 for 0.7, 13 for 1.3), halves to even.
qint64 MultiplicarDecimos(qint64 valor, int decimos);

Aproximacoes CalcularPesquisaAproximada(const CriteriosPesquisa &c);

// Select list, joins, purpose, types, flags and places, before any range.
ConsultaOfertas MontarBaseOfertas(const CriteriosPesquisa &c);

// The search itself; `alternativa` 1 to 4 applies that alternative in place
// of the typed range it relaxes, 0 none.
ConsultaOfertas MontarPesquisaOfertas(const CriteriosPesquisa &c, int alternativa = 0);

// Counts the rows each alternative would show, the four in one statement
// (an alternative not offered counts 0; no statement when none is).
ConsultaOfertas ContagemAlternativas(const CriteriosPesquisa &c);

// The quick search narrowing a statement: a whole number is a code or a
// board number, other text part of the address or the owner's name.
ConsultaOfertas ComPesquisaRapida(ConsultaOfertas consulta, const QString &texto);

// The rental-value search of the other line of business.
ConsultaOfertas MontarPesquisaOutrosRamos(qint64 valorDe, qint64 valorAte);

// Reads a range edit: digits only, empty as 0.
qint64 NumeroDigitado(const QString &texto);

// Runs the alternatives' count: the rows alternatives 1 to 4 would show.
std::array<int, 4> ContarAlternativas(const QSqlDatabase &db, const CriteriosPesquisa &c);
