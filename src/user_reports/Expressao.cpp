/*
 * Turns a template's expression text into a tree and evaluates that tree against an environment
 * that supplies field values. Leitor reads the text by recursive descent into NoExpressao nodes,
 * and avaliarNo walks them, handing operators to aritmetica or comparar and calls to funcao.
 * TextoComExpressoes splits a longer text at its brackets and sends what stands inside them along
 * the same path. Reading comes first and reports syntax errors; evaluation can still fail on
 * types, ranges or division by zero. Both report through ErroExpressao, whose position is an index
 * into the text being read.
 */
#include "user_reports/Expressao.h"

#include "common/library/FuncoesData.h"
#include "common/library/ValorExtenso.h"
#include "platform/core/Currency.h"
#include "platform/data/FormatoDelphi.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

#include <cmath>
#include <limits>

namespace relusr {

ErroExpressao::ErroExpressao(const QString &mensagem, int posicao)
    : std::runtime_error(mensagem.toStdString())
    , m_mensagem(mensagem)
    , m_posicao(posicao)
{
}

// Which members count depends on tipo: a Literal uses valor, a Campo uses conjunto and campo, and
// the rest work on filhos, kept in reading order.
struct NoExpressao
{
    enum class Tipo { Literal, Campo, Negativo, Nao, Binario, Funcao };
    // The defaults already describe Null: a Literal whose valor is an invalid QVariant.
    Tipo tipo = Tipo::Literal;
    QVariant valor;
    QString conjunto;
    QString campo;
    QString operador;  // a binary operator or a function's name
    int posicao = 0;   // of the operator or the function's name
    int altura = 1;    // of the tree below, this node included
    std::vector<std::unique_ptr<NoExpressao>> filhos;
};

namespace {

using No = NoExpressao;
using PtrNo = std::unique_ptr<NoExpressao>;

// The deepest tree (and nesting) a template expression may build: its
// reading and evaluation recurse along it. A chain "1+1+…" counts each term.
constexpr int AlturaMaxima = 200;

[[noreturn]] void ForaDoIntervalo(int posicao)
{
    throw ErroExpressao(QStringLiteral("valor fora do intervalo"), posicao);
}

// nome is also the spelling stored in the node. The reader matches it without regard to case, but
// funcao() compares exactly, so the names there must agree with these letter for letter.
struct Funcao
{
    const char *nome;
    int minimo;
    int maximo;
};

// The functions a template may call, with their argument counts.
constexpr Funcao Funcoes[] = {
    {"IIf", 3, 3},
    {"FormatFloat", 2, 2},
    {"FormatDateTime", 2, 2},
    {"ValorPorExtenso", 1, 1},
    {"DataPorExtenso", 1, 1},
    {"Trim", 1, 1},
    {"UpperCase", 1, 1},
    {"Copy", 3, 3},
};

// Each precedence level is a method that calls the next tighter one: or, and, not, comparison,
// sum, product, unary minus, primary. So 1 + 2 * 3 = 7 reads as (1 + (2 * 3)) = 7. The methods
// share the cursor m_p and leave it just past what they took, with blanks possibly skipped as
// well.
class Leitor
{
public:
    explicit Leitor(const QString &texto)
        : m_t(texto)
    {
    }

    PtrNo ler()
    {
        PtrNo no = ou();
        espacos();
        // Whatever the grammar could not take is an error, not ignored: "1 2" stops after the 1,
        // the blank is skipped, and the leftover is reported at position 2.
        if (m_p < m_t.size())
            throw ErroExpressao(QStringLiteral("\"%1\" inesperado").arg(m_t.mid(m_p, 10)), int(m_p));
        return no;
    }

private:
    void espacos()
    {
        while (m_p < m_t.size() && m_t.at(m_p).isSpace())
            ++m_p;
    }
    bool simbolo(QStringView s)
    {
        espacos();
        if (QStringView(m_t).mid(m_p).startsWith(s)) {
            m_ultimo = int(m_p);
            m_p += s.size();
            return true;
        }
        return false;
    }
    // A keyword (and, or, not), case ignored, not followed by a letter.
    bool palavra(QStringView p)
    {
        espacos();
        if (QStringView(m_t).mid(m_p, p.size()).compare(p, Qt::CaseInsensitive) != 0)
            return false;
        const qsizetype fim = m_p + p.size();
        // Without this test a dataset called notas would be read as not followed by as.
        if (fim < m_t.size() && (m_t.at(fim).isLetterOrNumber() || m_t.at(fim) == QLatin1Char('_')))
            return false;
        m_ultimo = int(m_p);
        m_p = fim;
        return true;
    }
    // The node's height from its children's, refused past AlturaMaxima.
    PtrNo medir(PtrNo no) const
    {
        // Children are measured before their parent, so one level is enough: in 1+1+1 the literals
        // have height 1, the first sum 2 and the second 3. The loops that read such chains do not
        // recurse, so this is where a long one is stopped.
        for (const auto &f : no->filhos)
            no->altura = std::max(no->altura, f->altura + 1);
        if (no->altura > AlturaMaxima)
            throw ErroExpressao(QStringLiteral("expressão aninhada demais"), int(m_p));
        return no;
    }
    // One level deeper into the reader's recursion ("(", a function's
    // arguments, "-", "not"), refused past AlturaMaxima.
    struct Nivel
    {
        explicit Nivel(Leitor &l)
            : leitor(l)
        {
            // Checked before the recursion goes deeper. Parentheses add no node, so the height
            // alone would not see "((((1))))", which stays at 1.
            if (++leitor.m_nivel > AlturaMaxima)
                throw ErroExpressao(QStringLiteral("expressão aninhada demais"), int(leitor.m_p));
        }
        ~Nivel() { --leitor.m_nivel; }
        Nivel(const Nivel &) = delete;
        Nivel &operator=(const Nivel &) = delete;
        Leitor &leitor;
    };
    // `b` is read after the operator: its position is taken first.
    template<class Ler>
    PtrNo binario(const QString &op, PtrNo a, Ler lerB)
    {
        auto no = std::make_unique<No>();
        no->tipo = No::Tipo::Binario;
        no->operador = op;
        no->posicao = m_ultimo;
        no->filhos.push_back(std::move(a));
        no->filhos.push_back(lerB());
        return medir(std::move(no));
    }

    PtrNo ou()
    {
        PtrNo no = e();
        while (palavra(u"or"))
            no = binario(QStringLiteral("or"), std::move(no), [this] { return e(); });
        return no;
    }
    PtrNo e()
    {
        PtrNo no = nao();
        while (palavra(u"and"))
            no = binario(QStringLiteral("and"), std::move(no), [this] { return nao(); });
        return no;
    }
    // Binds looser than comparison, so not T.A = 1 negates the whole comparison. It calls itself
    // for its operand, which allows not not x and is why the level is counted.
    PtrNo nao()
    {
        if (palavra(u"not")) {
            const Nivel nivel(*this);
            auto no = std::make_unique<No>();
            no->tipo = No::Tipo::Nao;
            no->posicao = m_ultimo;
            no->filhos.push_back(nao());
            return medir(std::move(no));
        }
        return comparacao();
    }
    PtrNo comparacao()
    {
        PtrNo no = soma();
        // Longer operators come first: trying < before <= would leave a stray = for the right
        // side. At most one comparison is taken, so in 1 < 2 < 3 the second < is left over and
        // refused.
        for (const char16_t *op : {u"<>", u"<=", u">=", u"=", u"<", u">"}) {
            if (simbolo(op))
                return binario(QString::fromUtf16(op), std::move(no), [this] { return soma(); });
        }
        return no;
    }
    PtrNo soma()
    {
        PtrNo no = produto();
        // Folding into the left operand makes equal operators group from the left: 10 - 3 - 2
        // becomes (10 - 3) - 2, which is 5. Recursing on the right side would give 9.
        for (;;) {
            if (simbolo(u"+"))
                no = binario(QStringLiteral("+"), std::move(no), [this] { return produto(); });
            else if (simbolo(u"-"))
                no = binario(QStringLiteral("-"), std::move(no), [this] { return produto(); });
            else
                return no;
        }
    }
    PtrNo produto()
    {
        PtrNo no = unario();
        for (;;) {
            if (simbolo(u"*"))
                no = binario(QStringLiteral("*"), std::move(no), [this] { return unario(); });
            else if (simbolo(u"/"))
                no = binario(QStringLiteral("/"), std::move(no), [this] { return unario(); });
            else
                return no;
        }
    }
    PtrNo unario()
    {
        // Tighter than * and /, so -2 * 3 is (-2) * 3. A minus found here is a sign, since soma
        // takes the subtracting one first: 2 - -3 reads as 2 minus (-3), or 5.
        if (simbolo(u"-")) {
            const Nivel nivel(*this);
            auto no = std::make_unique<No>();
            no->tipo = No::Tipo::Negativo;
            no->posicao = m_ultimo;
            no->filhos.push_back(unario());
            return medir(std::move(no));
        }
        return primario();
    }

    QString aspas(QChar delimitador)
    {
        const qsizetype inicio = m_p;
        ++m_p;
        QString s;
        for (;;) {
            if (m_p >= m_t.size())
                throw ErroExpressao(QStringLiteral("texto sem fim"), int(inicio));
            const QChar c = m_t.at(m_p++);
            if (c == delimitador) {
                // A doubled delimiter stands for one of itself, as in SQL and Pascal: 'D''Oeste'
                // yields D'Oeste.
                if (m_p < m_t.size() && m_t.at(m_p) == delimitador) {
                    s += c;
                    ++m_p;
                    continue;
                }
                return s;
            }
            s += c;
        }
    }
    QString nome()
    {
        espacos();
        if (m_p < m_t.size() && m_t.at(m_p) == QLatin1Char('"'))
            return aspas(QLatin1Char('"'));
        const qsizetype inicio = m_p;
        while (m_p < m_t.size() && (m_t.at(m_p).isLetterOrNumber() || m_t.at(m_p) == QLatin1Char('_')))
            ++m_p;
        return m_t.mid(inicio, m_p - inicio);
    }

    PtrNo primario()
    {
        espacos();
        if (m_p >= m_t.size())
            throw ErroExpressao(QStringLiteral("expressão incompleta"), int(m_p));
        const qsizetype inicio = m_p;
        const QChar c = m_t.at(m_p);
        auto no = std::make_unique<No>();
        if (c == QLatin1Char('(')) {
            const Nivel nivel(*this);
            ++m_p;
            // The inner node is returned as it is, so parentheses shape the tree without appearing
            // in it; campoSimples() therefore still recognises (T.A) as a plain field.
            no = ou();
            if (!simbolo(u")"))
                throw ErroExpressao(QStringLiteral("falta \")\""), int(m_p));
            return no;
        }
        if (c == QLatin1Char('\'')) {
            no->valor = aspas(QLatin1Char('\''));
            return no;
        }
        if (c.isDigit()) {
            while (m_p < m_t.size() && m_t.at(m_p).isDigit())
                ++m_p;
            bool decimal = false;
            if (m_p + 1 < m_t.size() && m_t.at(m_p) == QLatin1Char('.') && m_t.at(m_p + 1).isDigit()) {
                decimal = true;
                ++m_p;
                while (m_p < m_t.size() && m_t.at(m_p).isDigit())
                    ++m_p;
            }
            const QString numero = m_t.mid(inicio, m_p - inicio);
            if (decimal) {
                const std::optional<Currency> v = Currency::parseSql(numero);
                // Decimals become Currency, not a binary float. More than four places are refused
                // rather than rounded: 1.2345 passes, 1.23456 does not.
                if (!v || numero.section(QLatin1Char('.'), 1).size() > 4)
                    throw ErroExpressao(QStringLiteral("número inválido"), int(inicio));
                no->valor = QVariant::fromValue(*v);
            } else {
                bool ok = false;
                no->valor = numero.toLongLong(&ok);
                if (!ok)
                    throw ErroExpressao(QStringLiteral("número inválido"), int(inicio));
            }
            return no;
        }
        if (!c.isLetter() && c != QLatin1Char('"') && c != QLatin1Char('_'))
            throw ErroExpressao(QStringLiteral("\"%1\" inesperado").arg(c), int(inicio));
        const bool citado = c == QLatin1Char('"');
        const QString primeiro = nome();
        // Looking for the dot before the keywords and functions lets a dataset be called True or
        // Trim, provided a field follows.
        if (simbolo(u".")) {
            no->tipo = No::Tipo::Campo;
            no->conjunto = primeiro;
            espacos();
            no->campo = nome();
            if (no->campo.isEmpty())
                throw ErroExpressao(QStringLiteral("falta o nome do campo"), int(m_p));
            return no;
        }
        if (citado)
            throw ErroExpressao(QStringLiteral("falta o campo de \"%1\"").arg(primeiro), int(inicio));
        if (primeiro.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
            no->valor = true;
            return no;
        }
        if (primeiro.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
            no->valor = false;
            return no;
        }
        if (primeiro.compare(QLatin1String("Null"), Qt::CaseInsensitive) == 0)
            return no;
        const Funcao *funcao = nullptr;
        for (const Funcao &f : Funcoes) {
            if (primeiro.compare(QLatin1String(f.nome), Qt::CaseInsensitive) == 0)
                funcao = &f;
        }
        if (!funcao)
            throw ErroExpressao(QStringLiteral("função desconhecida \"%1\"").arg(primeiro), int(inicio));
        no->tipo = No::Tipo::Funcao;
        no->operador = QLatin1String(funcao->nome);
        no->posicao = int(inicio);
        const Nivel nivel(*this);
        if (!simbolo(u"("))
            throw ErroExpressao(QStringLiteral("falta \"(\" depois de %1").arg(no->operador), int(m_p));
        // An empty argument list is accepted here so that the count check below gives the error:
        // Trim() reports one argument wanted.
        if (!simbolo(u")")) {
            do
                no->filhos.push_back(ou());
            while (simbolo(u","));
            if (!simbolo(u")"))
                throw ErroExpressao(QStringLiteral("falta \")\""), int(m_p));
        }
        const int n = int(no->filhos.size());
        // The message quotes the minimum, enough while each entry in Funcoes has equal bounds.
        // Evaluation indexes filhos on the strength of this check.
        if (n < funcao->minimo || n > funcao->maximo)
            throw ErroExpressao(QStringLiteral("%1 pede %2 argumento(s)").arg(no->operador).arg(funcao->minimo), int(inicio));
        return medir(std::move(no));
    }

    const QString &m_t;
    qsizetype m_p = 0;
    int m_ultimo = 0;  // where the last symbol or keyword read began
    int m_nivel = 0;
};

bool ehInteiro(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool ehNumero(const QVariant &v)
{
    // Texts are never numbers here: the data environment hands numeric
    // fields over as numbers, and "DDD" + "FONE" must stay a concatenation.
    return ehInteiro(v) || v.typeId() == qMetaTypeId<Currency>() || v.typeId() == QMetaType::Double;
}

// A number as money; a whole number or a float past its range is refused at
// `posicao`.
Currency comoDinheiro(const QVariant &v, int posicao = 0)
{
    if (v.typeId() == qMetaTypeId<Currency>())
        return v.value<Currency>();
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        // NaN fails any ordering test, so it needs the isfinite check. The bound is the largest
        // whole amount whose units still fit in 64 bits.
        if (!std::isfinite(d) || std::abs(d) >= double(std::numeric_limits<int64_t>::max() / Currency::Scale))
            ForaDoIntervalo(posicao);
        // Four fixed decimals keep exponent notation out of the parser and drop binary noise: 0.1
        // + 0.2 arrives as 0.3000.
        return Currency::parseSql(QString::number(d, 'f', 4)).value_or(Currency());
    }
    // Text that does not parse counts as zero. aritmetica refuses or joins texts before this
    // point, but function arguments do arrive here.
    if (v.typeId() == QMetaType::QString)
        return Currency::parseSql(v.toString()).value_or(Currency());
    if (ehInteiro(v)) {
        int64_t unidades = 0;
        if (__builtin_mul_overflow(v.toLongLong(), Currency::Scale, &unidades))
            ForaDoIntervalo(posicao);
        return Currency::fromUnits(unidades);
    }
    return Currency::fromVariant(v);
}

QString comoTexto(const QVariant &v)
{
    return TextoDoValor(v);
}

bool comoLogico(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return false;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (ehInteiro(v))
        return v.toLongLong() != 0;
    if (ehNumero(v))
        return !comoDinheiro(v).isZero();
    // Any other type is judged by its text: blank, a capital N, or false in any letter case mean
    // false; everything else is true.
    const QString s = v.toString().trimmed();
    return !s.isEmpty() && s != QLatin1String("N") && s.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
}

bool nulo(const QVariant &v)
{
    return v.isNull() || !v.isValid();
}

bool ehData(const QVariant &v)
{
    return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
}

// Rounds half away from zero, and needs b other than zero. 128 bits hold the product of two 64-bit
// values, so the range check can wait for the final quotient.
int64_t dividirArredondando(__int128 a, __int128 b, int posicao)
{
    if (b < 0) {
        a = -a;
        b = -b;
    }
    __int128 q = a / b;
    const __int128 r = a % b;
    // The sign comes from a because a small negative quotient truncates to 0: for -1 / 2, q is 0
    // and r is -1, 2 * 1 >= 2 holds, and the result is -1. Likewise 7 / 2 gives 4 and -7 / 2 gives
    // -4.
    if (2 * (r < 0 ? -r : r) >= b)
        q = a < 0 ? q - 1 : q + 1;
    if (q > std::numeric_limits<int64_t>::max() || q < std::numeric_limits<int64_t>::min())
        ForaDoIntervalo(posicao);
    return int64_t(q);
}

QVariant aritmetica(const QString &op, const QVariant &a, const QVariant &b, int posicao)
{
    if (op == QLatin1String("+") && (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        && !(ehNumero(a) && ehNumero(b)))
        return comoTexto(a) + comoTexto(b);
    // Null joined to a date or to another null yields text, with null as the empty string. Next to
    // a number it passes on and counts as zero.
    if (op == QLatin1String("+") && (nulo(a) || nulo(b)) && !ehNumero(a) && !ehNumero(b))
        return comoTexto(a) + comoTexto(b);
    // The date has to be on the left and the days whole; 1 + date reaches the number check and is
    // refused.
    if (ehData(a) && ehInteiro(b) && (op == QLatin1String("+") || op == QLatin1String("-"))) {
        // Far beyond any date QDate holds (about ±2·10¹² days), so the sum
        // cannot overflow; past its range the result is no date.
        constexpr qint64 MaximoDias = Q_INT64_C(4000000000000);
        const qint64 n = b.toLongLong();
        if (n > MaximoDias || n < -MaximoDias)
            ForaDoIntervalo(posicao);
        const qint64 dias = op == QLatin1String("+") ? n : -n;
        const QVariant r = a.typeId() == QMetaType::QDate ? QVariant(a.toDate().addDays(dias)) : QVariant(a.toDateTime().addDays(dias));
        // The dates a field holds: four-digit years.
        const QDate data = a.typeId() == QMetaType::QDate ? r.toDate() : r.toDateTime().date();
        if (!data.isValid() || data.year() < 1 || data.year() > 9999)
            ForaDoIntervalo(posicao);
        return r;
    }
    if ((!nulo(a) && !ehNumero(a)) || (!nulo(b) && !ehNumero(b)))
        throw ErroExpressao(QStringLiteral("\"%1\" pede números").arg(op), posicao);
    // Integers stay exact integers except under /, which goes on as money: 7 / 2 is 3.5.
    if (ehInteiro(a) && ehInteiro(b) && op != QLatin1String("/")) {
        const qint64 x = a.toLongLong();
        const qint64 y = b.toLongLong();
        qint64 r = 0;
        const bool fora = op == QLatin1String("+")   ? __builtin_add_overflow(x, y, &r)
                          : op == QLatin1String("-") ? __builtin_sub_overflow(x, y, &r)
                                                     : __builtin_mul_overflow(x, y, &r);
        if (fora)
            ForaDoIntervalo(posicao);
        return r;
    }
    // Null counts as zero in both operands, so dividing by it raises the division error below.
    const Currency x = nulo(a) ? Currency() : comoDinheiro(a, posicao);
    const Currency y = nulo(b) ? Currency() : comoDinheiro(b, posicao);
    int64_t r = 0;
    if (op == QLatin1String("+") || op == QLatin1String("-")) {
        if (op == QLatin1String("+") ? __builtin_add_overflow(x.units(), y.units(), &r)
                                     : __builtin_sub_overflow(x.units(), y.units(), &r))
            ForaDoIntervalo(posicao);
        return QVariant::fromValue(Currency::fromUnits(r));
    }
    // The product of two unit counts carries the scale twice, so one is divided out. With a scale
    // of 100, 1.50 * 2.00 would be 150 * 200 / 100 = 300 units, or 3.00.
    if (op == QLatin1String("*"))
        return QVariant::fromValue(
            Currency::fromUnits(dividirArredondando(__int128(x.units()) * y.units(), Currency::Scale, posicao)));
    if (y.isZero())
        throw ErroExpressao(QStringLiteral("divisão por zero"), posicao);
    return QVariant::fromValue(
        Currency::fromUnits(dividirArredondando(__int128(x.units()) * Currency::Scale, y.units(), posicao)));
}

int comparar(const QVariant &a, const QVariant &b, int posicao)
{
    if (ehInteiro(a) && ehInteiro(b))
        return a.toLongLong() < b.toLongLong() ? -1 : (a.toLongLong() > b.toLongLong() ? 1 : 0);
    // Null against a number is zero, so Null = 0 is true; two nulls are left for the tests below,
    // which find them equal.
    if ((ehNumero(a) || nulo(a)) && (ehNumero(b) || nulo(b)) && !(nulo(a) && nulo(b))) {
        const Currency x = nulo(a) ? Currency() : comoDinheiro(a, posicao);
        const Currency y = nulo(b) ? Currency() : comoDinheiro(b, posicao);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (ehData(a) && ehData(b)) {
        const QDateTime x = a.toDateTime();
        const QDateTime y = b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // One logical side makes the other logical too: True = 'N' compares 1 with 0 and is false.
    if (a.typeId() == QMetaType::Bool || b.typeId() == QMetaType::Bool)
        return int(comoLogico(a)) - int(comoLogico(b));
    // Case counts and there is no locale order, so 'B' sorts before 'a'. Null compares as an empty
    // text.
    return QString::compare(comoTexto(a), comoTexto(b));
}

// Yields an invalid QDateTime when the value is no date; the callers test for that and give an
// empty text.
QDateTime comoMomento(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (const std::optional<QDateTime> lido = ds::Formato::LerDataHora(v.toString()))
        return *lido;
    if (const std::optional<QDate> data = ds::Formato::LerData(v.toString()))
        return data->startOfDay();
    return {};
}

QVariant avaliarNo(const No &no, const AmbienteExpressao &amb);

QVariant funcao(const No &no, const AmbienteExpressao &amb)
{
    const QString &f = no.operador;
    // Arguments are evaluated when arg() is called, not beforehand. IIf therefore evaluates just
    // the branch it returns, and IIf(T.B = 0, 0, T.A / T.B) does not divide by a zero T.B.
    auto arg = [&](int i) { return avaliarNo(*no.filhos.at(i), amb); };
    if (f == QLatin1String("IIf"))
        return comoLogico(arg(0)) ? arg(1) : arg(2);
    if (f == QLatin1String("FormatFloat")) {
        const QVariant v = arg(1);
        if (nulo(v))
            return QString();
        return ds::Formato::FormatFloat(comoTexto(arg(0)), comoDinheiro(v, no.posicao).toSql(4));
    }
    if (f == QLatin1String("FormatDateTime")) {
        const QDateTime m = comoMomento(arg(1));
        return m.isValid() ? FormatarDataHora(comoTexto(arg(0)), m) : QString();
    }
    if (f == QLatin1String("ValorPorExtenso")) {
        const QVariant v = arg(0);
        return nulo(v) ? QString() : ValorPorExtenso(comoDinheiro(v, no.posicao), true);
    }
    if (f == QLatin1String("DataPorExtenso")) {
        const QDateTime m = comoMomento(arg(0));
        return m.isValid() ? DataPorExtenso(m.date().toString(QStringLiteral("dd/MM/yyyy"))) : QString();
    }
    if (f == QLatin1String("Trim"))
        return comoTexto(arg(0)).trimmed();
    if (f == QLatin1String("UpperCase"))
        return comoTexto(arg(0)).toUpper();
    // Copy: from a position counted from 1, a number of characters.
    const QString s = comoTexto(arg(0));
    // Fractions are cut off, a start below 1 becomes 1 and a negative length 0. Copy('ABCDE', 2,
    // 3) takes mid(1, 3), or BCD; Copy('ABC', 0, 2) gives AB. Copy is reached by elimination, so a
    // name added to Funcoes needs its own branch above.
    const qint64 inicio = std::max<qint64>(1, comoDinheiro(arg(1), no.posicao).units() / Currency::Scale);
    const qint64 quantos = std::max<qint64>(0, comoDinheiro(arg(2), no.posicao).units() / Currency::Scale);
    return s.mid(inicio - 1, quantos);
}

QVariant avaliarNo(const No &no, const AmbienteExpressao &amb)
{
    switch (no.tipo) {
    case No::Tipo::Literal:
        return no.valor;
    case No::Tipo::Campo: {
        const QVariant v = amb.valor(no.conjunto, no.campo);
        // Floats are turned into money at the source, so the operators work on decimal units: 0.1
        // + 0.2 equals 0.3.
        if (v.typeId() == QMetaType::Double)
            return QVariant::fromValue(comoDinheiro(v));
        return v;
    }
    case No::Tipo::Negativo: {
        const QVariant v = avaliarNo(*no.filhos.at(0), amb);
        if (nulo(v))
            return v;
        if (!ehNumero(v))
            throw ErroExpressao(QStringLiteral("\"-\" pede um número"), no.posicao);
        // x holds the integer itself or the money's units. The 64-bit minimum has no positive
        // counterpart, so negating it would overflow.
        const int64_t x = ehInteiro(v) ? v.toLongLong() : comoDinheiro(v, no.posicao).units();
        if (x == std::numeric_limits<int64_t>::min())
            ForaDoIntervalo(no.posicao);
        return ehInteiro(v) ? QVariant(qint64(-x)) : QVariant::fromValue(Currency::fromUnits(-x));
    }
    case No::Tipo::Nao:
        return !comoLogico(avaliarNo(*no.filhos.at(0), amb));
    case No::Tipo::Binario: {
        const QString &op = no.operador;
        // The right side is evaluated when the left one leaves the answer open, so T.B <> 0 and
        // T.A / T.B > 1 skips the division for a zero T.B.
        if (op == QLatin1String("and"))
            return comoLogico(avaliarNo(*no.filhos.at(0), amb)) && comoLogico(avaliarNo(*no.filhos.at(1), amb));
        if (op == QLatin1String("or"))
            return comoLogico(avaliarNo(*no.filhos.at(0), amb)) || comoLogico(avaliarNo(*no.filhos.at(1), amb));
        const QVariant a = avaliarNo(*no.filhos.at(0), amb);
        const QVariant b = avaliarNo(*no.filhos.at(1), amb);
        if (op == QLatin1String("+") || op == QLatin1String("-") || op == QLatin1String("*") || op == QLatin1String("/"))
            return aritmetica(op, a, b, no.posicao);
        // One three-way result serves all six operators; comparacao() produces no others, so the
        // last return stands for >=.
        const int c = comparar(a, b, no.posicao);
        if (op == QLatin1String("="))
            return c == 0;
        if (op == QLatin1String("<>"))
            return c != 0;
        if (op == QLatin1String("<"))
            return c < 0;
        if (op == QLatin1String("<="))
            return c <= 0;
        if (op == QLatin1String(">"))
            return c > 0;
        return c >= 0;
    }
    case No::Tipo::Funcao:
        return funcao(no, amb);
    }
    return {};
}

// Walks the whole tree without evaluating it, so fields of both IIf branches are listed. Each pair
// appears once, in order of first use, and names differing in case count as different.
void recolherCampos(const No &no, QList<QPair<QString, QString>> &lista)
{
    if (no.tipo == No::Tipo::Campo && !lista.contains(QPair(no.conjunto, no.campo)))
        lista.append({no.conjunto, no.campo});
    for (const auto &f : no.filhos)
        recolherCampos(*f, lista);
}

void recolherConjuntos(const No &no, QStringList &lista)
{
    if (no.tipo == No::Tipo::Campo && !lista.contains(no.conjunto))
        lista.append(no.conjunto);
    for (const auto &f : no.filhos)
        recolherConjuntos(*f, lista);
}

} // namespace

Currency ComoDinheiro(const QVariant &v, int posicao)
{
    return comoDinheiro(v, posicao);
}

Expressao::Expressao() = default;

Expressao Expressao::Ler(const QString &texto)
{
    Expressao e;
    e.m_texto = texto;
    e.m_raiz = Leitor(texto).ler();
    return e;
}

QVariant Expressao::avaliar(const AmbienteExpressao &ambiente) const
{
    return m_raiz ? avaliarNo(*m_raiz, ambiente) : QVariant();
}

QPair<QString, QString> Expressao::campoSimples() const
{
    if (m_raiz && m_raiz->tipo == No::Tipo::Campo)
        return {m_raiz->conjunto, m_raiz->campo};
    return {};
}

QString Expressao::avaliarTexto(const AmbienteExpressao &ambiente) const
{
    // A lone field takes its text from the environment; once an operator or function is applied,
    // the result has no field behind it and gets the general TextoDoValor form.
    const auto [conjunto, campo] = campoSimples();
    if (!conjunto.isEmpty())
        return ambiente.texto(conjunto, campo);
    return TextoDoValor(avaliar(ambiente));
}

QStringList Expressao::conjuntos() const
{
    QStringList lista;
    if (m_raiz)
        recolherConjuntos(*m_raiz, lista);
    return lista;
}

QList<QPair<QString, QString>> Expressao::campos() const
{
    QList<QPair<QString, QString>> lista;
    if (m_raiz)
        recolherCampos(*m_raiz, lista);
    return lista;
}

// Splits "Total: [T.A] un" into two parts: "Total: " with the expression T.A, then " un" with
// none. A bracket meant as text can be written as the expression ['['].
TextoComExpressoes TextoComExpressoes::Ler(const QString &texto)
{
    TextoComExpressoes t;
    t.m_texto = texto;
    qsizetype p = 0;
    QString fixo;
    while (p < texto.size()) {
        const QChar c = texto.at(p);
        if (c != QLatin1Char('[')) {
            fixo += c;
            ++p;
            continue;
        }
        // The expression ends at the first "]" outside quotes.
        qsizetype q = p + 1;
        // Null outside quotes, otherwise the quote that opened. A doubled quote closes and reopens
        // at once, so it needs no case of its own.
        QChar aspa;
        while (q < texto.size() && (!aspa.isNull() || texto.at(q) != QLatin1Char(']'))) {
            const QChar d = texto.at(q);
            if (aspa.isNull() && (d == QLatin1Char('\'') || d == QLatin1Char('"')))
                aspa = d;
            else if (d == aspa)
                aspa = QChar();
            ++q;
        }
        if (q >= texto.size())
            throw ErroExpressao(QStringLiteral("falta \"]\""), int(p));
        try {
            t.m_partes.append({fixo, Expressao::Ler(texto.mid(p + 1, q - p - 1)), int(p + 1)});
        } catch (const ErroExpressao &erro) {
            // Moves the error from the expression's text to the whole one: in "AB [1 2]" p is 3
            // and the inner position 2, giving 3 + 1 + 2 = 6, the index of the 2.
            throw ErroExpressao(erro.mensagem(), int(p + 1 + erro.posicao()));
        }
        fixo.clear();
        p = q + 1;
    }
    if (!fixo.isEmpty())
        t.m_partes.append({fixo, Expressao()});
    return t;
}

QString TextoComExpressoes::avaliar(const AmbienteExpressao &ambiente, bool escapar) const
{
    QString saida;
    for (const Parte &parte : m_partes) {
        saida += parte.fixo;
        if (parte.expressao.vazia())
            continue;
        QString valor;
        try {
            valor = parte.expressao.avaliarTexto(ambiente);
        } catch (const ErroExpressao &erro) {
            throw ErroExpressao(erro.mensagem(), parte.inicio + erro.posicao());
        }
        // Escaping touches the inserted value alone; the fixed text goes out as written, so markup
        // in the template keeps working while a < from a field prints as a character.
        saida += escapar ? valor.toHtmlEscaped() : valor;
    }
    return saida;
}

QStringList TextoComExpressoes::conjuntos() const
{
    QStringList lista;
    for (const Parte &parte : m_partes) {
        for (const QString &c : parte.expressao.conjuntos()) {
            if (!lista.contains(c))
                lista.append(c);
        }
    }
    return lista;
}

QList<QPair<QString, QString>> TextoComExpressoes::campos() const
{
    QList<QPair<QString, QString>> lista;
    for (const Parte &parte : m_partes) {
        for (const auto &c : parte.expressao.campos()) {
            if (!lista.contains(c))
                lista.append(c);
        }
    }
    return lista;
}

QString TextoDoValor(const QVariant &valor)
{
    if (nulo(valor))
        return {};
    // Amounts exact to the cent use toBr(); others keep up to four decimals. 1.2500 equals its own
    // rounding to cents, while 1.2345 differs from it and takes the mask.
    if (valor.typeId() == qMetaTypeId<Currency>())
        return valor.value<Currency>().roundedTo(4) == valor.value<Currency>().rounded2()
                   ? valor.value<Currency>().toBr()
                   : ds::Formato::FormatFloat(QStringLiteral("#,##0.00##"), valor.value<Currency>().toSql(4));
    if (valor.typeId() == QMetaType::Double)
        return comoDinheiro(valor).toBr();
    if (valor.typeId() == QMetaType::Bool)
        return valor.toBool() ? QStringLiteral("Sim") : QStringLiteral("Não");
    if (valor.typeId() == QMetaType::QDate)
        return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (valor.typeId() == QMetaType::QDateTime)
        return valor.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    return valor.toString();
}

QString FormatarDataHora(const QString &formato, const QDateTime &momento)
{
    static const QLocale local(QLocale::Portuguese, QLocale::Brazil);
    QString saida;
    // Decides what m means: minutes after an hour, month otherwise. In "dd/mm hh:mm" the first mm
    // is the month and the second the minutes.
    bool depoisDaHora = false;
    qsizetype p = 0;
    while (p < formato.size()) {
        const QChar c = formato.at(p);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Quoted text is copied without its quotes, to the end of the format if the quote is
            // not closed. The continue leaves depoisDaHora alone, so in hh'h'mm the mm still means
            // minutes.
            const qsizetype fim = formato.indexOf(c, p + 1);
            saida += formato.mid(p + 1, (fim < 0 ? formato.size() : fim) - p - 1);
            p = fim < 0 ? formato.size() : fim + 1;
            continue;
        }
        // n is the length of the run of one letter, in either case, and selects the form: on the
        // 5th, d, dd, ddd and dddd give 5, 05, the short and the long day name.
        qsizetype n = 1;
        while (p + n < formato.size() && formato.at(p + n).toLower() == c.toLower())
            ++n;
        const QChar l = c.toLower();
        const QDate d = momento.date();
        const QTime t = momento.time();
        auto doisDigitos = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
        if (l == QLatin1Char('d')) {
            if (n >= 4)
                saida += local.dayName(d.dayOfWeek());
            else if (n == 3)
                saida += local.dayName(d.dayOfWeek(), QLocale::ShortFormat);
            else
                saida += n == 2 ? doisDigitos(d.day()) : QString::number(d.day());
        } else if (l == QLatin1Char('m')) {
            if (depoisDaHora && n <= 2)
                saida += n == 2 ? doisDigitos(t.minute()) : QString::number(t.minute());
            else if (n >= 4)
                saida += local.monthName(d.month());
            else if (n == 3)
                saida += local.monthName(d.month(), QLocale::ShortFormat);
            else
                saida += n == 2 ? doisDigitos(d.month()) : QString::number(d.month());
        } else if (l == QLatin1Char('y')) {
            saida += n <= 2 ? doisDigitos(d.year() % 100) : QString::number(d.year());
        } else if (l == QLatin1Char('h')) {
            saida += n >= 2 ? doisDigitos(t.hour()) : QString::number(t.hour());
        } else if (l == QLatin1Char('n')) {
            saida += n >= 2 ? doisDigitos(t.minute()) : QString::number(t.minute());
        } else if (l == QLatin1Char('s')) {
            saida += n >= 2 ? doisDigitos(t.second()) : QString::number(t.second());
        } else {
            saida += formato.mid(p, n);
        }
        // Separators and m itself keep the flag, so hh:mm works across the colon; another letter
        // clears it, so in hh:mm:ss mm the s makes the last mm a month.
        if (l == QLatin1Char('h'))
            depoisDaHora = true;
        else if (l != QLatin1Char('m') && l.isLetter())
            depoisDaHora = false;
        p += n;
    }
    return saida;
}

} // namespace relusr
