/*
 * Parses a JSON document by recursive descent into a tree of ValorJson, and converts the values on
 * request. LerJson runs a LeitorJsonImpl over the bytes: valor looks at the next byte and hands
 * over to the method for that kind of value, and objeto and lista call valor again for their
 * contents. All of them share one position, m_pos, and a false result travels straight up to
 * LerJson, which drops the partial tree. Numbers stay as text until comoMoeda or comoInteiro is
 * called, so no floating-point rounding enters.
 */
#include "platform/json/LeitorJson.h"

class LeitorJsonImpl
{
public:
    explicit LeitorJsonImpl(const QByteArray &texto) : m_texto(texto) {}

    bool documento(ValorJson &saida)
    {
        espacos();
        if (!valor(saida, 0))
            return false;
        espacos();
        return m_pos == m_texto.size() || falhar("texto após o documento");
    }

    // The position counts bytes, not characters. It is where reading stopped, because callers
    // return at once after a failure.
    QString erro() const { return QStringLiteral("%1 (posição %2)").arg(m_erro).arg(m_pos); }

private:
    // Bounds the recursion, and with it the stack used by deeply nested input. The outermost value
    // is at depth 0, so a value at depth 200 is still read and one at 201 is refused.
    static constexpr int ProfundidadeMaxima = 200;

    // The result is false in every case, so a parsing method can note the reason and give up in
    // one expression. The first reason stays.
    bool falhar(const char *motivo)
    {
        if (m_erro.isEmpty())
            m_erro = QString::fromLatin1(motivo);
        return false;
    }

    // Gives '\0' past the end, which matches no token, so the methods can look ahead without a
    // length check of their own.
    char atual() const { return m_pos < m_texto.size() ? m_texto.at(m_pos) : '\0'; }

    void espacos()
    {
        while (m_pos < m_texto.size() && (atual() == ' ' || atual() == '\t' || atual() == '\n' || atual() == '\r'))
            ++m_pos;
    }

    bool palavra(const char *esperada, ValorJson &saida, ValorJson::Tipo tipo)
    {
        // Only the word itself is compared. In "truex" the "x" is left for the caller, which finds
        // no comma, closing bracket or end there and fails.
        const QByteArray p(esperada);
        if (m_texto.mid(m_pos, p.size()) != p)
            return falhar("valor inválido");
        m_pos += p.size();
        saida.m_tipo = tipo;
        saida.m_texto = tipo == ValorJson::Tipo::Logico ? QString::fromLatin1(esperada) : QString();
        return true;
    }

    bool valor(ValorJson &saida, int profundidade)
    {
        if (profundidade > ProfundidadeMaxima)
            return falhar("aninhamento profundo demais");
        switch (atual()) {
        case '{': return objeto(saida, profundidade);
        case '[': return lista(saida, profundidade);
        case '"':
            saida.m_tipo = ValorJson::Tipo::Texto;
            return texto(saida.m_texto);
        case 't': return palavra("true", saida, ValorJson::Tipo::Logico);
        case 'f': return palavra("false", saida, ValorJson::Tipo::Logico);
        case 'n': return palavra("null", saida, ValorJson::Tipo::Nulo);
        // Everything else goes to numero, which refuses a byte that is neither "-" nor a digit.
        // Empty input ends here too.
        default: return numero(saida);
        }
    }

    bool digitos()
    {
        const qsizetype inicio = m_pos;
        while (atual() >= '0' && atual() <= '9')
            ++m_pos;
        return m_pos > inicio;
    }

    bool numero(ValorJson &saida)
    {
        const qsizetype inicio = m_pos;
        if (atual() == '-')
            ++m_pos;
        // A leading zero stands alone, as JSON demands: of "012" only "0" is taken, and the "1"
        // left over makes the caller fail.
        if (atual() == '0')
            ++m_pos;
        else if (!digitos())
            return falhar("valor inválido");
        if (atual() == '.') {
            ++m_pos;
            if (!digitos())
                return falhar("número inválido");
        }
        if (atual() == 'e' || atual() == 'E') {
            ++m_pos;
            if (atual() == '+' || atual() == '-')
                ++m_pos;
            if (!digitos())
                return falhar("número inválido");
        }
        saida.m_tipo = ValorJson::Tipo::Numero;
        // The text is kept as written, so 1.50 does not turn into 1.5 and a long identifier loses
        // no digits.
        saida.m_texto = QString::fromLatin1(m_texto.mid(inicio, m_pos - inicio));
        return true;
    }

    static int hex(char c)
    {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    bool unidade(char16_t &u)
    {
        u = 0;
        for (int i = 0; i < 4; ++i) {
            const int h = hex(atual());
            if (h < 0)
                return falhar("escape \\u inválido");
            u = char16_t(u * 16 + h);
            ++m_pos;
        }
        return true;
    }

    bool texto(QString &saida)
    {
        ++m_pos;  // the opening quote
        // Plain bytes gather here and are decoded together, because a UTF-8 character may span
        // several of them and cannot be decoded byte by byte.
        QByteArray bruto;
        QString resultado;
        const auto descarregar = [&] {
            resultado += QString::fromUtf8(bruto);
            bruto.clear();
        };
        while (true) {
            // Tested apart from atual(), whose '\0' at the end would otherwise look like a control
            // character in the text.
            if (m_pos >= m_texto.size())
                return falhar("texto sem fim");
            const char c = atual();
            if (c == '"') {
                ++m_pos;
                break;
            }
            if (static_cast<unsigned char>(c) < 0x20)
                return falhar("caractere de controle em texto");
            if (c != '\\') {
                bruto += c;
                ++m_pos;
                continue;
            }
            // What came before the escape has to be in the result first, or the order of the
            // characters would change.
            descarregar();
            ++m_pos;
            const char e = atual();
            ++m_pos;
            switch (e) {
            case '"': resultado += u'"'; break;
            case '\\': resultado += u'\\'; break;
            case '/': resultado += u'/'; break;
            case 'b': resultado += u'\b'; break;
            case 'f': resultado += u'\f'; break;
            case 'n': resultado += u'\n'; break;
            case 'r': resultado += u'\r'; break;
            case 't': resultado += u'\t'; break;
            case 'u': {
                char16_t u;
                if (!unidade(u))
                    return false;
                // A character beyond U+FFFF comes as two escapes. Each adds its own half, and side
                // by side they form the surrogate pair.
                resultado += QChar(u);
                break;
            }
            default: return falhar("escape inválido");
            }
        }
        descarregar();
        saida = resultado;
        return true;
    }

    bool lista(ValorJson &saida, int profundidade)
    {
        saida.m_tipo = ValorJson::Tipo::Lista;
        ++m_pos;
        espacos();
        // The empty list is settled here, so inside the loop a value must follow every comma and
        // "[1,]" is refused.
        if (atual() == ']') {
            ++m_pos;
            return true;
        }
        while (true) {
            espacos();
            ValorJson item;
            if (!valor(item, profundidade + 1))
                return false;
            saida.m_itens.push_back(std::move(item));
            espacos();
            if (atual() == ',') {
                ++m_pos;
                continue;
            }
            if (atual() == ']') {
                ++m_pos;
                return true;
            }
            return falhar("esperado \",\" ou \"]\"");
        }
    }

    bool objeto(ValorJson &saida, int profundidade)
    {
        saida.m_tipo = ValorJson::Tipo::Objeto;
        ++m_pos;
        espacos();
        if (atual() == '}') {
            ++m_pos;
            return true;
        }
        while (true) {
            espacos();
            if (atual() != '"')
                return falhar("esperado o nome de um membro");
            QString nome;
            if (!texto(nome))
                return false;
            espacos();
            if (atual() != ':')
                return falhar("esperado \":\"");
            ++m_pos;
            espacos();
            ValorJson item;
            if (!valor(item, profundidade + 1))
                return false;
            // Name and value are added together once the value has been read, so m_nomes[i] always
            // belongs to m_itens[i]. membro relies on that.
            saida.m_nomes.push_back(nome);
            saida.m_itens.push_back(std::move(item));
            espacos();
            if (atual() == ',') {
                ++m_pos;
                continue;
            }
            if (atual() == '}') {
                ++m_pos;
                return true;
            }
            return falhar("esperado \",\" ou \"}\"");
        }
    }

    // Only a reference, so the bytes must outlive the reader. In LerJson both last for the call.
    const QByteArray &m_texto;
    qsizetype m_pos = 0;
    QString m_erro;
};

// The pointer leads into this object's own m_itens and is valid only while that vector lives
// unchanged. Repeated names are all stored, but only the first is found here.
const ValorJson *ValorJson::membro(const QString &nome) const
{
    for (size_t i = 0; i < m_nomes.size(); ++i)
        if (m_nomes[i] == nome)
            return &m_itens[i];
    return nullptr;
}

QString ValorJson::comoTexto() const
{
    switch (m_tipo) {
    case Tipo::Texto:
    case Tipo::Logico:
        return m_texto;
    case Tipo::Numero:
        // Works on a copy, as comoMoeda needs the point in m_texto. An exponent stays: "1.5e3"
        // gives "1,5e3".
        return QString(m_texto).replace(u'.', u',');
    default:
        return {};
    }
}

// Works on the decimal text alone. "1500.50" gives the digits 150050 with exponent -2, then 15005
// with -1. Adding 4 makes the exponent 3, and 15005 times 1000 is 15005000 units, or 1500.5.
std::optional<Currency> ValorJson::comoMoeda() const
{
    if (m_tipo != Tipo::Numero && m_tipo != Tipo::Texto)
        return std::nullopt;
    // Mantissa digits and a decimal exponent, then scaled to four decimals.
    const QString t = m_texto.trimmed();
    qsizetype i = 0;
    const bool negativo = t.startsWith(u'-');
    if (negativo)
        ++i;
    QString digitos;
    int expoente = 0;
    bool ponto = false;
    bool algum = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        // isDigit() also accepts digits of other scripts, so the second test limits this to 0 to
        // 9.
        if (c.isDigit() && c.unicode() < 128) {
            digitos += c;
            algum = true;
            if (ponto)
                --expoente;
        } else if (c == u'.' && !ponto) {
            ponto = true;
        } else {
            break;
        }
    }
    if (!algum)
        return std::nullopt;
    if (i < t.size()) {
        if (t.at(i) != u'e' && t.at(i) != u'E')
            return std::nullopt;
        // No amount needs more than a few dozen places either way: a larger
        // exponent is refused before any sum can overflow.
        constexpr int maiorExpoente = 64;
        bool ok = false;
        const int e = t.mid(i + 1).toInt(&ok);
        if (!ok || e > maiorExpoente || e < -maiorExpoente)
            return std::nullopt;
        expoente += e;
    }
    // Drop trailing zeros of the mantissa into the exponent.
    while (digitos.size() > 1 && digitos.endsWith(u'0')) {
        digitos.chop(1);
        ++expoente;
    }
    expoente += 4;  // Currency units are ten-thousandths
    // A negative exponent means a digit other than zero beyond the fourth decimal. "0.33333" ends
    // at -1 and gives nothing instead of being rounded.
    if (expoente < 0) {
        if (digitos != QLatin1String("0"))
            return std::nullopt;
        expoente = 0;
    }
    // At most 18 digits in all keeps the result below 10^18, which fits a qint64, so the
    // multiplications below cannot overflow.
    if (digitos.size() + expoente > 18)
        return std::nullopt;
    bool ok = false;
    qint64 unidades = digitos.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    for (int k = 0; k < expoente; ++k)
        unidades *= 10;
    return Currency::fromUnits(negativo ? -unidades : unidades);
}

std::optional<qint64> ValorJson::comoInteiro() const
{
    if (m_tipo != Tipo::Numero && m_tipo != Tipo::Texto)
        return std::nullopt;
    bool ok = false;
    // Takes whole numbers only: "12.0" and "1e3" give nothing, and neither does a value outside
    // the qint64 range.
    const qint64 n = m_texto.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

std::optional<ValorJson> LerJson(const QByteArray &texto, QString *erro)
{
    LeitorJsonImpl leitor(texto);
    ValorJson valor;
    if (!leitor.documento(valor)) {
        if (erro)
            *erro = leitor.erro();
        return std::nullopt;
    }
    return valor;
}
