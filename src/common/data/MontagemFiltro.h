#pragma once

#include <QList>
#include <QString>

// What a special filter's criteria make: an SQL condition, the same criteria
// in words, or why nothing was made.
struct ResultadoFiltro
{
    enum Estado { Montado, Vazio, Invalido } estado = Vazio;
    QString filtroSQL;
    QString descricao;
    QString mensagem;  // why a typed value was refused

    static QString MensagemVazio();
    static QString TituloVazio();
};

// Tells the user why nothing was made ("Por favor, informe algum campo …",
// or the refused value); true when the result was made.
bool ResultadoAceito(const ResultadoFiltro &resultado);

// Builds a special filter's condition and description, criterion by
// criterion in the caller's order: each joins what is there with " AND "
// and " e ". Typed values enter the condition only after they are checked:
// codes and days as whole numbers, dates as real dates written
// 'DD-Mon-YYYY'. A refused value leaves its message and no partial text.
class MontagemFiltro
{
public:
    enum class Valor { Codigo, Dia, Data };

    // A range: the column, its words before "maior que" and "menor que",
    // and the caption a refusal names.
    struct Faixa
    {
        QString rotulo;
        QString coluna;
        QString descricao;
    };
    // What surrounds a range in the condition and follows it in the words.
    struct Moldura
    {
        QString e = QStringLiteral(" and ");
        QString antes;
        QString depois;
        QString sufixo;
    };
    // One check box of a group.
    struct Caixa
    {
        QString rotulo;
        QString condicao;
        QString descricao;
    };

    // An empty description adds a condition without words.
    void juntar(const QString &sql, const QString &descricao);
    // Applies when some of the boxes are checked and not all; a group of
    // three or more joins its boxes with OR inside parentheses (" AND ("
    // after an earlier criterion, and a trailing " ) ").
    void grupo(const QList<Caixa> &caixas, const QList<bool> &marcadas);
    // "col >= a and col <= b" with the words, inside the frame; applies when
    // both ends are filled. False when a value was refused.
    bool faixa(const Faixa &def, const QString &de, const QString &ate, Valor tipo, const Moldura &moldura);
    bool faixa(const Faixa &def, const QString &de, const QString &ate, Valor tipo);
    // `condicao` with the checked code as %1 and the words followed by the
    // code as typed; applies when a code was typed.
    bool codigo(const QString &rotulo, const QString &condicao, const QString &descricao, const QString &texto);

    bool invalido() const { return m_r.estado == ResultadoFiltro::Invalido; }
    ResultadoFiltro resultado();

    // A typed whole number of at most `digitos` digits, as the condition takes it.
    static bool Inteiro(const QString &texto, int digitos, QString &sql);

private:
    bool recusar(const QString &mensagem, const QString &rotulo, const QString &texto);
    bool valor(const QString &rotulo, const QString &texto, Valor tipo, QString &sql);

    ResultadoFiltro m_r;
};
