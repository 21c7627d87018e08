/*
 * Turns the text of a row filter into a tree of closures and tests rows against it. separar cuts
 * the text into tokens, and Compilador reads them by recursive descent, one method per precedence
 * level, giving each node a static type and refusing mismatched types before a row is read.
 * Evaluation then walks the tree, fetching field values by name through the caller's function and
 * bringing them to one Valor form. Null is the first alternative of Valor, so index() == 0 is the
 * null test throughout. The finished tree keeps no reference to the compiler or to the type
 * lookup.
 */
#include "platform/data/ExpressaoFiltro.h"

#include "platform/core/Currency.h"
#include "platform/data/FormatoDelphi.h"
#include "platform/data/LiteralSql.h"
#include "platform/data/TextoDecimal.h"

#include <QDateTime>
#include <QList>
#include <QRegularExpression>

#include <algorithm>
#include <variant>

namespace ds {

namespace {

// Numbers are exact: an integer over 10^15, enough for the widest decimal scale.
using Numero = __int128;
// Changing this number moves the scale of all Numero values and also the digit limit in
// numeroDeTexto, since integer digits and decimals together must fit 128 bits.
constexpr int CasasNumero = 15;

// Used to bring a value with fewer decimals to the common scale; n of zero or less gives 1.
constexpr Numero potencia10(int n)
{
    Numero r = 1;
    while (n-- > 0)
        r *= 10;
    return r;
}

// Null, a logical result, a text, a number or a date (with its time).
using Valor = std::variant<std::monostate, bool, QString, Numero, QDateTime>;

// The type a node is known to have at compile time. Null is missing here because it is a state of
// a value at run time, not a type.
enum class Tipo { Logico, Texto, Numero, Data };

// Reads decimal text into the scaled integer without passing through double. "0.1" becomes the
// digit 1 followed by fourteen zeros, that is 10^14, so sums such as 0.1 + 0.2 = 0.3 hold exactly.
std::optional<Numero> numeroDeTexto(QStringView texto, QChar separador)
{
    const auto partes = SepararDecimal(texto, separador);
    // Twenty integer digits plus fifteen decimals make 35 digits, well inside the 38 that a signed
    // 128-bit integer can hold, which leaves room for additions. Longer numbers are refused rather
    // than wrapped.
    if (!partes || partes->inteiros.size() > 20)
        return std::nullopt;
    Numero n = 0;
    // The fraction is cut or padded to exactly fifteen digits, so that reading both parts as one
    // run of digits yields the scaled value.
    for (QChar c : partes->inteiros + partes->fracao.left(CasasNumero).leftJustified(CasasNumero, u'0'))
        n = n * 10 + (c.unicode() - u'0');
    // The sixteenth decimal decides the rounding. The sign is still off at this point, so halves
    // move away from zero for negative numbers too.
    if (partes->fracao.size() > CasasNumero && partes->fracao.at(CasasNumero) >= u'5')
        ++n;
    return partes->negativo ? -n : n;
}

// A number written in a filter: "0,1", "0.1", "001", "-1".
std::optional<Numero> numeroDoFiltro(const QString &texto)
{
    return numeroDeTexto(QString(texto).replace(u',', u'.'), u'.');
}

// Dates as the screens write them into filters: "dd/MM/yyyy", "dd/MM/yy"
// (with or without a time) and the database form "05-Mar-2024".
std::optional<QDateTime> dataDoFiltro(const QString &texto)
{
    // The screen forms are tried first; the database form below is reached when they do not match.
    if (const auto lida = Formato::LerDataHora(texto))
        return lida;
    static const QRegularExpression banco(QStringLiteral(R"(^\s*(\d{1,2})-([A-Za-z]{3})-(\d{4})\s*$)"));
    const QRegularExpressionMatch m = banco.match(texto);
    if (!m.hasMatch())
        return std::nullopt;
    const QStringView nome = m.capturedView(2);
    const auto mes = std::find_if(MesesSql.cbegin(), MesesSql.cend(),
                                  [nome](QStringView n) { return n.compare(nome, Qt::CaseInsensitive) == 0; });
    // The month is the position of the name in MesesSql plus one. A name that is not found gives
    // the position past the end, and with twelve entries that is month 13, which QDate rejects
    // just as it rejects 31-Feb.
    const QDate data(m.captured(3).toInt(), int(mes - MesesSql.cbegin()) + 1, m.captured(1).toInt());
    if (!data.isValid())
        return std::nullopt;
    return QDateTime(data, QTime(0, 0));
}

// nullopt marks a type that filters cannot use; campo turns it into an error, so such a field is
// refused while compiling.
std::optional<Tipo> tipoDoCampo(FieldType tipo)
{
    switch (tipo) {
    case FieldType::String:
    case FieldType::Memo:
        return Tipo::Texto;
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::Decimal:
        return Tipo::Numero;
    case FieldType::Date:
    case FieldType::DateTime:
        return Tipo::Data;
    case FieldType::Time:
    case FieldType::Boolean:
    case FieldType::Blob:
        break;
    }
    return std::nullopt;
}

// Brings a row's value to the alternative that tipoDoCampo announced for the same field type, or
// to null. The two switches must agree: the comparison and the sum take the alternative with
// std::get, which throws on a different one.
Valor valorDoCampo(const QVariant &v, FieldType tipo)
{
    if (v.isNull() || !v.isValid())
        return {};
    switch (tipo) {
    case FieldType::String:
    case FieldType::Memo: {
        // An empty text is a null one, as the datasets store it.
        QString texto = v.toString();
        return texto.isEmpty() ? Valor() : Valor(std::move(texto));
    }
    case FieldType::Integer:
    case FieldType::LargeInt:
        // A 64-bit integer times 10^15 stays below 10^34, so this product cannot overflow.
        return Numero(v.toLongLong()) * potencia10(CasasNumero);
    case FieldType::Currency:
        // Currency units already carry four decimals, so eleven more zeros reach the common scale:
        // 12345 units (1.2345) become 12345 × 10^11.
        return Numero(Currency::fromVariant(v).units()) * potencia10(CasasNumero - 4);
    case FieldType::Float:
        // Goes through decimal text so that a double meets a number written in the filter on the
        // same exact scale. A value that numeroDeTexto cannot read counts as null.
        if (const auto n = numeroDeTexto(TextoDecimalDe(v.toDouble()), u'.'))
            return *n;
        return {};
    case FieldType::Decimal:
        if (const auto n = numeroDeTexto(v.toString().trimmed(), u'.'))
            return *n;
        return {};
    case FieldType::Date:
        // Midnight is the time the database form of a date literal also gets, so a date field and
        // such a literal of the same day compare equal.
        return QDateTime(v.toDate(), QTime(0, 0));
    case FieldType::DateTime:
        return v.toDateTime();
    case FieldType::Time:
    case FieldType::Boolean:
    case FieldType::Blob:
        break;
    }
    return {};
}

} // namespace

// One node of the compiled tree. Nodes are const once built and held by shared pointers, so copies
// of a filter share one tree and evaluating it changes nothing in it. A node typed Logico must
// yield a bool, never null, because its parents take the bool with std::get.
struct ExpressaoFiltro::No
{
    Tipo tipo;
    std::optional<QString> literal;  // a quoted text, converted when it meets another type
    std::function<Valor(const ValorDoCampo &)> avaliar;
};

namespace {

using No = ExpressaoFiltro::No;
using PtrNo = std::shared_ptr<const No>;
using Erro = ExpressaoFiltro::Erro;

// Being noreturn, it lets the parsing methods end in an error without a made-up return value.
[[noreturn]] void falhar(const QString &mensagem)
{
    throw Erro(mensagem.toStdString());
}

// A node that gives the same value for any row. The literal is passed for quoted texts alone; a
// converted constant has none, so it is not converted a second time.
PtrNo constante(Tipo tipo, Valor valor, std::optional<QString> literal = std::nullopt)
{
    return std::make_shared<const No>(No{tipo, std::move(literal), [valor](const ExpressaoFiltro::ValorDoCampo &) { return valor; }});
}

// A Texto token holds the content without its quotes, so the kind must be checked along with the
// text: a quoted '+' and the operator + have the same text.
struct Token
{
    enum class Tipo { Nome, Numero, Texto, Simbolo, Fim };
    Tipo tipo;
    QString texto;
};

// Splits the whole text before parsing starts. Keywords come out as plain Nome tokens, and the
// parser decides by position what they mean.
QList<Token> separar(const QString &texto)
{
    QList<Token> tokens;
    const auto invalido = [&texto] { falhar(QStringLiteral("Expressão de filtro inválida: %1").arg(texto)); };
    for (qsizetype i = 0; i < texto.size();) {
        const QChar c = texto.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c.isLetter() || c == u'_') {
            const qsizetype inicio = i;
            while (i < texto.size() && (texto.at(i).isLetterOrNumber() || texto.at(i) == u'_'))
                ++i;
            tokens.append({Token::Tipo::Nome, texto.mid(inicio, i - inicio)});
        } else if (c.isDigit()) {
            const qsizetype inicio = i;
            while (i < texto.size() && texto.at(i).isDigit())
                ++i;
            // A separator belongs to the number only when a digit follows it: "10,5" is one token,
            // while "10." leaves a "." that no symbol matches and the filter is refused.
            if (i + 1 < texto.size() && (texto.at(i) == u',' || texto.at(i) == u'.') && texto.at(i + 1).isDigit())
                for (++i; i < texto.size() && texto.at(i).isDigit();)
                    ++i;
            tokens.append({Token::Tipo::Numero, texto.mid(inicio, i - inicio)});
        } else if (c == u'\'') {
            // '' inside a literal is one apostrophe.
            QString literal;
            // The loop has no end condition of its own: it leaves at the closing quote, or raises
            // the error when the text runs out first. 'D''A' gives D'A.
            for (++i;; ++i) {
                if (i >= texto.size())
                    invalido();
                if (texto.at(i) == u'\'') {
                    if (i + 1 < texto.size() && texto.at(i + 1) == u'\'')
                        ++i;
                    else
                        break;
                }
                literal += texto.at(i);
            }
            ++i;
            tokens.append({Token::Tipo::Texto, literal});
        } else {
            // The two-character operators come first because the first match wins; otherwise "<="
            // would be read as "<" followed by "=".
            static const QStringList simbolos = {QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("="),
                                                 QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("+"), QStringLiteral("-"),
                                                 QStringLiteral("("), QStringLiteral(")")};
            const auto s = std::find_if(simbolos.cbegin(), simbolos.cend(), [&](const QString &s) { return QStringView(texto).mid(i).startsWith(s); });
            if (s == simbolos.cend())
                invalido();
            tokens.append({Token::Tipo::Simbolo, *s});
            i += s->size();
        }
    }
    // The end marker lets the parser look at the current token without testing the list's size.
    tokens.append({Token::Tipo::Fim, {}});
    return tokens;
}

// A single-use parser: m_pos moves forward through the tokens as the methods call one another,
// from the loosest binding (ou) down to termo. Where a level finds none of its operators, it hands
// the operand's node up unchanged.
class Compilador
{
public:
    Compilador(const QString &texto, const ExpressaoFiltro::TipoDoCampo &tipos)
        : m_texto(texto), m_tipos(tipos), m_tokens(separar(texto))
    {
    }

    PtrNo compilar()
    {
        const PtrNo raiz = ou();
        // Catches what a complete expression leaves behind, such as the B in "A = 1 B" or a second
        // comparison in "A = B = C".
        if (atual().tipo != Token::Tipo::Fim)
            invalida();
        // Avaliar reads a bool from the root, so a filter that is just a field or a sum must be
        // refused here.
        exigirLogico(raiz);
        return raiz;
    }

private:
    [[noreturn]] void invalida() const { falhar(QStringLiteral("Expressão de filtro inválida: %1").arg(m_texto)); }
    [[noreturn]] void incompativel() const { falhar(QStringLiteral("Tipos incompatíveis na expressão de filtro: %1").arg(m_texto)); }

    // Stays in range because nothing steps past the end marker: termo throws on it before
    // advancing, and the other steps advance over symbols, names or numbers.
    const Token &atual() const { return m_tokens.at(m_pos); }

    // Consumes the token when it matches and leaves the position alone when it does not, so
    // callers can try alternatives in turn.
    bool aceitar(const QString &simbolo)
    {
        if (atual().tipo != Token::Tipo::Simbolo || atual().texto != simbolo)
            return false;
        ++m_pos;
        return true;
    }

    bool aceitarPalavra(const QString &palavra)
    {
        if (atual().tipo != Token::Tipo::Nome || atual().texto.compare(palavra, Qt::CaseInsensitive) != 0)
            return false;
        ++m_pos;
        return true;
    }

    void exigirLogico(const PtrNo &no) const
    {
        if (no->tipo != Tipo::Logico)
            incompativel();
    }

    // or := and {OR and}; and := not {AND not}
    PtrNo ou() { return logico(QStringLiteral("OR"), &Compilador::e, false); }
    PtrNo e() { return logico(QStringLiteral("AND"), &Compilador::nao, true); }

    PtrNo logico(const QString &palavra, PtrNo (Compilador::*operando)(), bool todos)
    {
        QList<PtrNo> partes{(this->*operando)()};
        while (aceitarPalavra(palavra))
            partes.append((this->*operando)());
        // A lone operand passes through untouched and with its own type. Brackets restart at ou,
        // so without this "(A + 1) = 2" would fail the logical check.
        if (partes.size() == 1)
            return partes.first();
        for (const PtrNo &p : partes)
            exigirLogico(p);
        return std::make_shared<const No>(No{Tipo::Logico, std::nullopt, [partes, todos](const ExpressaoFiltro::ValorDoCampo &v) {
            for (const PtrNo &p : partes)
                if (std::get<bool>(p->avaliar(v)) != todos)
                    return Valor(!todos);
            return Valor(todos);
        }});
    }

    // NOT binds looser than a comparison, so "NOT A = 1" negates the whole of "A = 1". Logic here
    // has two values: with A null the comparison is false and its negation true, unlike in SQL.
    PtrNo nao()
    {
        if (!aceitarPalavra(QStringLiteral("NOT")))
            return comparacao();
        const PtrNo operando = nao();
        exigirLogico(operando);
        return std::make_shared<const No>(No{Tipo::Logico, std::nullopt, [operando](const ExpressaoFiltro::ValorDoCampo &v) {
            return Valor(!std::get<bool>(operando->avaliar(v)));
        }});
    }

    PtrNo comparacao()
    {
        const PtrNo esquerda = soma();
        if (aceitarPalavra(QStringLiteral("IS"))) {
            const bool negado = aceitarPalavra(QStringLiteral("NOT"));
            if (!aceitarPalavra(QStringLiteral("NULL")) || esquerda->tipo == Tipo::Logico)
                invalida();
            return nulo(esquerda, negado);
        }
        struct Operador
        {
            QString simbolo;
            bool (*vale)(int ordem);
        };
        static const Operador operadores[] = {
            {QStringLiteral("="), [](int o) { return o == 0; }},  {QStringLiteral("<>"), [](int o) { return o != 0; }},
            {QStringLiteral("<"), [](int o) { return o < 0; }},   {QStringLiteral(">"), [](int o) { return o > 0; }},
            {QStringLiteral("<="), [](int o) { return o <= 0; }}, {QStringLiteral(">="), [](int o) { return o >= 0; }},
        };
        // The predicate consumes the operator's token when it matches, so the search must stop at
        // the first hit, as find_if does. Without an operator the sum itself is the result.
        const auto op = std::find_if(std::begin(operadores), std::end(operadores), [this](const Operador &o) { return aceitar(o.simbolo); });
        if (op == std::end(operadores))
            return esquerda;
        const PtrNo direita = soma();
        // `x = ''` holds for a null or empty x, `x <> ''` for neither.
        const bool igualdade = op->simbolo == u"=" || op->simbolo == u"<>";
        // Tested on both sides and before mesmoTipo, so an empty text against a number or date
        // field becomes a null test instead of a failed conversion.
        for (const auto &[vazio, outro] : {std::pair(esquerda, direita), std::pair(direita, esquerda)}) {
            if (igualdade && vazio->literal && vazio->literal->isEmpty() && outro->tipo != Tipo::Logico)
                return nulo(outro, op->simbolo == u"<>");
        }
        const auto [a, b] = mesmoTipo(esquerda, direita);
        if (a->tipo == Tipo::Logico)
            incompativel();
        return std::make_shared<const No>(No{Tipo::Logico, std::nullopt, [a, b, vale = op->vale](const ExpressaoFiltro::ValorDoCampo &v) {
            const Valor x = a->avaliar(v);
            const Valor y = b->avaliar(v);
            // A null on either side makes any operator false, "<>" included: "A <> 1" does not
            // select rows where A is null.
            if (x.index() == 0 || y.index() == 0)
                return Valor(false);
            // Both values hold the same alternative, since mesmoTipo matched the types and nulls
            // have left above. Just the sign of the result counts. Texts compare by character
            // code, so 'B' comes before 'a'.
            const int ordem = std::visit([&y](const auto &p) {
                using T = std::decay_t<decltype(p)>;
                if constexpr (std::is_same_v<T, QString>)
                    return QString::compare(p, std::get<QString>(y), Qt::CaseSensitive);
                else if constexpr (std::is_same_v<T, Numero> || std::is_same_v<T, QDateTime>)
                    return p < std::get<T>(y) ? -1 : (std::get<T>(y) < p ? 1 : 0);
                else
                    return 0;
            }, x);
            return Valor(vale(ordem));
        }});
    }

    // Also finds empty texts, because valorDoCampo has already made them null. With negado set,
    // the inequality flips the answer.
    PtrNo nulo(const PtrNo &operando, bool negado)
    {
        return std::make_shared<const No>(No{Tipo::Logico, std::nullopt, [operando, negado](const ExpressaoFiltro::ValorDoCampo &v) {
            return Valor((operando->avaliar(v).index() == 0) != negado);
        }});
    }

    // A quoted text that meets a number or a date is read as one.
    std::pair<PtrNo, PtrNo> mesmoTipo(PtrNo a, PtrNo b)
    {
        if (a->tipo != b->tipo) {
            // At most one side is converted: two quoted texts already share a type and stay texts.
            if (a->literal)
                a = converter(*a->literal, b->tipo);
            else if (b->literal)
                b = converter(*b->literal, a->tipo);
            else
                incompativel();
        }
        return {a, b};
    }

    // Runs while compiling, so an unreadable literal fails once with a message and not on some
    // later row. A target that is neither number nor date, such as a logical result, also ends in
    // the error.
    PtrNo converter(const QString &literal, Tipo tipo)
    {
        if (tipo == Tipo::Numero) {
            if (const auto n = numeroDoFiltro(literal.trimmed()))
                return constante(tipo, *n);
        } else if (tipo == Tipo::Data) {
            if (const auto d = dataDoFiltro(literal))
                return constante(tipo, *d);
        }
        falhar(QStringLiteral("Valor '%1' inválido na expressão de filtro: %2").arg(literal, m_texto));
    }

    // sum := term {(+|-) term}
    PtrNo soma()
    {
        PtrNo esquerda = termo();
        // Builds to the left: 10 - 3 - 2 is (10 - 3) - 2 = 5.
        for (;;) {
            const bool mais = aceitar(QStringLiteral("+"));
            if (!mais && !aceitar(QStringLiteral("-")))
                return esquerda;
            PtrNo direita = termo();
            // Quoted texts become numbers only once an operator has been found; a text standing
            // alone must keep its literal, since comparacao picks the type from the other side.
            // Dates take no part in sums.
            if (esquerda->literal)
                esquerda = converter(*esquerda->literal, Tipo::Numero);
            if (direita->literal)
                direita = converter(*direita->literal, Tipo::Numero);
            if (esquerda->tipo != Tipo::Numero || direita->tipo != Tipo::Numero)
                incompativel();
            // The closure copies the old left node before the variable is reassigned, which is
            // what chains the terms.
            esquerda = std::make_shared<const No>(No{Tipo::Numero, std::nullopt, [esquerda, direita, mais](const ExpressaoFiltro::ValorDoCampo &v) {
                const Valor x = esquerda->avaliar(v);
                const Valor y = direita->avaliar(v);
                if (x.index() == 0 || y.index() == 0)
                    return Valor();
                return Valor(mais ? std::get<Numero>(x) + std::get<Numero>(y) : std::get<Numero>(x) - std::get<Numero>(y));
            }});
        }
    }

    // term := field | number | 'text' | (or) | -number
    PtrNo termo()
    {
        const Token token = atual();
        if (token.tipo == Token::Tipo::Fim)
            invalida();
        ++m_pos;
        switch (token.tipo) {
        case Token::Tipo::Numero:
            return numero(token.texto);
        case Token::Tipo::Texto:
            return constante(Tipo::Texto, token.texto, token.texto);
        case Token::Tipo::Nome:
            return campo(token.texto);
        default:
            break;
        }
        // The minus sign applies to a written number alone; "-FIELD" and "-(1 + 2)" are refused.
        // After a complete term the sign never gets here, as soma takes it for a subtraction.
        if (token.texto == u"-" && atual().tipo == Token::Tipo::Numero)
            return numero(u'-' + m_tokens.at(m_pos++).texto);
        if (token.texto != u"(")
            invalida();
        // Starts again at the loosest level, so brackets may hold a condition, a sum or a single
        // text, and the node keeps its type and literal.
        const PtrNo dentro = ou();
        if (!aceitar(QStringLiteral(")")))
            invalida();
        return dentro;
    }

    PtrNo numero(const QString &texto)
    {
        const auto n = numeroDoFiltro(texto);
        if (!n)
            invalida();
        return constante(Tipo::Numero, *n);
    }

    PtrNo campo(const QString &nome)
    {
        static const QStringList reservadas = {QStringLiteral("AND"), QStringLiteral("OR"), QStringLiteral("NOT"),
                                               QStringLiteral("IS"), QStringLiteral("NULL")};
        // Keeps a misplaced keyword from being looked up as a field; "A = NULL" fails here, and IS
        // NULL is the form to use.
        if (reservadas.contains(nome, Qt::CaseInsensitive))
            invalida();
        const auto tipoCampo = m_tipos(nome);
        if (!tipoCampo)
            falhar(QStringLiteral("Campo desconhecido na expressão de filtro: %1").arg(nome));
        const auto tipo = tipoDoCampo(*tipoCampo);
        if (!tipo)
            falhar(QStringLiteral("O campo %1 não pode ser usado num filtro").arg(nome));
        // The type is settled at compile time, while the value is requested on each evaluation
        // under the name as spelled in the filter.
        return std::make_shared<const No>(No{*tipo, std::nullopt, [nome, t = *tipoCampo](const ExpressaoFiltro::ValorDoCampo &v) {
            return valorDoCampo(v(nome), t);
        }});
    }

    QString m_texto;
    // Held by reference, so the compiler must not outlive the caller's function; Compilar uses it
    // within a single expression.
    const ExpressaoFiltro::TipoDoCampo &m_tipos;
    QList<Token> m_tokens;
    qsizetype m_pos = 0;
};

} // namespace

// A blank text leaves the root null, which Avaliar takes as accepting the row.
ExpressaoFiltro ExpressaoFiltro::Compilar(const QString &texto, const TipoDoCampo &tipos)
{
    ExpressaoFiltro expressao;
    if (!texto.trimmed().isEmpty())
        expressao.m_raiz = Compilador(texto, tipos).compilar();
    return expressao;
}

bool ExpressaoFiltro::Avaliar(const ValorDoCampo &valores) const
{
    return !m_raiz || std::get<bool>(m_raiz->avaliar(valores));
}

} // namespace ds
