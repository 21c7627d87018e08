#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace ds {
class DataSet;
class Field;
}

// The rows of the generic filter (column, operation, value, joined by E or
// OU) and the SQL condition and description they make. Typed values enter
// the condition only as checked literals: texts quoted with their quotes
// doubled (LIKE wildcards typed by the user match themselves), numbers and
// dates validated, and the whole condition in parentheses so that an OU
// never escapes the caller's own conditions.
class ModeloFiltro
{
public:
    struct Linha
    {
        QString conector;  // "", "E" or "OU"
        int coluna = -1;   // entry of the column combo
        int operacao = -1; // entry of the operation combo
        QString valor;     // as typed ("  /  /    " for an empty date)
    };

    void DefinirDataSet(ds::DataSet *dataSet);
    ds::DataSet *dataSet() const { return m_dataSet; }

    // Display labels of the offered columns; entry k stands for the field
    // MapaColunas[k].
    QStringList PreencherColunas() const;
    static const QStringList &PreencherOperacoes();
    ds::Field &campo(int coluna) const;
    bool ehColunaData(int coluna) const;

    const QList<Linha> &linhas() const { return m_linhas; }
    Linha &linha(int i) { return m_linhas[i]; }
    int AdicionarLinha(const QString &conector);
    // Every combo chosen and a plain value not blank; a date row is not looked at.
    bool LinhaCompleta(int i) const;
    // E or OU on row i: adds a row joined by that connector when row i is
    // complete; false (nothing added) otherwise.
    bool ConectorClick(int i, const QString &conector);
    // The first row never keeps a connector; the last row standing is
    // replaced by a fresh one.
    void RemoverLinha(int i);

    // Checks every row and builds the results; at the first bad row tells
    // the user why and returns false with no result.
    bool MontarFiltro();

    QList<int> MapaColunas;
    QStringList PartesSQL;
    QStringList PartesDescricao;
    QString FiltroSQL;
    QString DescricaoFiltro;
    bool Cancelado = false;

    // A LIKE pattern that matches the typed text itself between the
    // wildcards `antes` and `depois`, with its ESCAPE clause.
    static QString LiteralLike(const QString &antes, const QString &texto, const QString &depois);

private:
    // The SQL value for the row's field and operation, or a message when the
    // typed value does not fit the field.
    bool ValorSQL(const Linha &linha, QString &valor, QString &mensagem) const;

    ds::DataSet *m_dataSet = nullptr;
    QList<Linha> m_linhas;
};
