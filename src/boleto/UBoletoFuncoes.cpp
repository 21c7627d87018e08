/*
 * Computes check digits and due factors and shapes text to the fixed widths of bank files. The
 * digit functions walk the text from its last character with cycling weights; modulo 11 raises
 * EBoleto at a character that is no digit, while modulo 10 tells it by its return value.
 * Fixed-width text goes through FormatarCampoEm, which maps each character by a table built at
 * compile time. Nothing is kept between calls but constant tables.
 */
#include "boleto/UBoletoFuncoes.h"

#include "boleto/UBoletoErro.h"
#include "platform/data/FormatoDelphi.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace {

// "0" … "10" without a new string each time.
const QString &numeroPequeno(int n)
{
    // n must lie in 0 … 10, which a check digit or a remainder of 11 always does.
    static const QString numeros[11] = {
        QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
        QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"),
        QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10")};
    return numeros[n];
}

// numero is the whole text and serves only the message. Comparing codes keeps digits of other
// scripts out, which the subtraction could not turn into 0 … 9.
int valorDigito(QChar c, const QString &numero)
{
    if (c < u'0' || c > u'9')
        throw EBoleto(QStringLiteral("\"%1\" não é um número válido").arg(numero));
    return c.unicode() - u'0';
}

// Upper case as the system's code page has it, whatever the process locale
// says ("i" is "I" under a Turkish locale too).
constexpr QChar maiuscula(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'a' && u <= u'z')
        return QChar(char16_t(u - 0x20));
    // Latin-1 small accented letters lie 0x20 above their capitals. 0xF7 is the division sign, and
    // 0xFF has its capital outside Latin-1.
    if (u >= 0xE0 && u <= 0xFE && u != 0xF7)
        return QChar(char16_t(u - 0x20));
    return c;
}

constexpr bool permitido(QChar c)
{
    const char16_t u = c.unicode();
    if ((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z'))
        return true;
    for (char v : std::string_view(" `~'\"@!#$%^&*()_-+=|/\\{}[]:;,.<>")) {
        if (u == char16_t(v))
            return true;
    }
    return false;
}

// Knows capitals only, so maiuscula must run first: "ç" (0xE7) becomes 0xC7 and then "C".
constexpr QChar semAcento(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 0xC0 && u <= 0xC4)
        return u'A';
    if (u == 0xC7)
        return u'C';
    if (u >= 0xC8 && u <= 0xCB)
        return u'E';
    if (u >= 0xCC && u <= 0xCF)
        return u'I';
    if (u == 0xD1)
        return u'N';
    if (u >= 0xD2 && u <= 0xD6)
        return u'O';
    if (u >= 0xD9 && u <= 0xDC)
        return u'U';
    return u' ';
}

// What a bank field keeps of each Latin-1 character (upper case, accents
// folded, anything else a blank), worked out once; every other character is
// a blank.
constexpr auto caracteresCampo = [] {
    std::array<char16_t, 256> t{};
    for (char16_t u = 0; u < 256; ++u) {
        const QChar c = maiuscula(QChar(u));
        t[u] = (permitido(c) ? c : semAcento(c)).unicode();
    }
    return t;
}();

constexpr QChar caractereCampo(QChar c)
{
    const char16_t u = c.unicode();
    // The test keeps the index inside the 256 entries.
    return QChar(u < 256 ? caracteresCampo[u] : u' ');
}

} // namespace

// "1239" gives 9×2=18 → 9, 3×1=3, 2×2=4, 1×1=1, sum 17, digit 3. The outer % 10 turns a 10 into 0,
// and an empty text gives 0.
int DigitoModulo10(QStringView Numero)
{
    int soma = 0;
    int peso = 2;
    for (qsizetype i = Numero.size() - 1; i >= 0; --i) {
        const QChar c = Numero.at(i);
        if (c < u'0' || c > u'9')
            return -1;
        const int produto = (c.unicode() - u'0') * peso;
        soma += produto / 10 + produto % 10;
        peso = peso == 2 ? 1 : 2;
    }
    return (10 - soma % 10) % 10;
}

QString Modulo10(const QString &Numero)
{
    const int digito = DigitoModulo10(Numero);
    return digito < 0 ? QString() : numeroPequeno(digito);
}

// "1239" gives 9×2 + 3×3 + 2×4 + 1×5 = 40, remainder 7, digit 4.
QString Modulo11(const QString &Numero, int PesoMaximo, bool RetornarResto)
{
    int soma = 0;
    int peso = 2;
    for (qsizetype i = Numero.size() - 1; i >= 0; --i) {
        soma += valorDigito(Numero.at(i), Numero) * peso;
        peso = peso >= PesoMaximo ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    if (RetornarResto)
        return numeroPequeno(resto);
    const int digito = 11 - resto;
    return numeroPequeno(digito >= 10 ? 0 : digito);
}

// "1239" gives 9×9 + 3×8 + 2×7 + 1×6 = 125, remainder 4. The remainder is the digit itself, with
// no subtraction from 11.
QString Modulo11X(const QString &Numero)
{
    int soma = 0;
    int peso = 9;
    for (qsizetype i = Numero.size() - 1; i >= 0; --i) {
        soma += valorDigito(Numero.at(i), Numero) * peso;
        peso = peso <= 2 ? 9 : peso - 1;
    }
    const int resto = soma % 11;
    return resto == 10 ? QStringLiteral("X") : numeroPequeno(resto);
}

qint64 FatorVencimento(const QDate &Data)
{
    if (!Data.isValid())
        return 0;
    // FEBRABAN: the four digits ran out on 21/02/2025 (9999); the factor
    // restarts at 1000 the next day and every 9000 days after.
    const qint64 dias = QDate(1997, 10, 7).daysTo(Data);
    // 21/02/2025 is day 9999: 1000 + 8999 % 9000 = 9999. The next day gives 1000 + 9000 % 9000 =
    // 1000. Fewer than 1000 days pass unchanged.
    return dias < 1000 ? dias : 1000 + (dias - 1000) % 9000;
}

QString CalcularFatorVencimento(const QDate &Data)
{
    return QString::number(FatorVencimento(Data));
}

QString CalcularFatorVencimento(const QDateTime &Data)
{
    return CalcularFatorVencimento(Data.date());
}

// Destino must have room for Tamanho characters; a size of 0 or less writes nothing. "São Paulo"
// in 5 characters gives "SAO P" left-aligned and "PAULO" right-aligned.
void FormatarCampoEm(QChar *Destino, QStringView Texto, int Tamanho, bool Alinhamento, QChar Preenchimento)
{
    if (Tamanho <= 0)
        return;
    const char16_t f = Preenchimento.unicode();
    const bool alfanumerico = (f >= u'0' && f <= u'9') || (f >= u'A' && f <= u'Z') || (f >= u'a' && f <= u'z');
    const QChar p = alfanumerico ? maiuscula(Preenchimento) : QChar(u' ');
    qsizetype inicio = 0;
    qsizetype fim = Texto.size();
    // Blanks and control characters at both ends go before the cut, so they take no room in the
    // field.
    while (inicio < fim && Texto.at(inicio).unicode() <= u' ')
        ++inicio;
    while (fim > inicio && Texto.at(fim - 1).unicode() <= u' ')
        --fim;
    // Left-aligned keeps the first characters, right-aligned the last.
    const qsizetype n = std::min<qsizetype>(fim - inicio, Tamanho);
    if (!Alinhamento)
        inicio = fim - n;
    QChar *texto = Destino + (Alinhamento ? 0 : Tamanho - n);
    PreencherEm(Destino, texto - Destino, p);
    const QChar *origem = Texto.data() + inicio;
    for (qsizetype i = 0; i < n; ++i)
        texto[i] = caractereCampo(origem[i]);
    // One of the two fills is always empty: the first when left-aligned, this one when
    // right-aligned.
    PreencherEm(texto + n, Destino + Tamanho - (texto + n), p);
}

QString FormatarCampo(const QString &Texto, int Tamanho, bool Alinhamento, QChar Preenchimento)
{
    if (Tamanho <= 0)
        return QString();
    // The characters may start uninitialized because FormatarCampoEm writes all Tamanho of them.
    QString r(Tamanho, Qt::Uninitialized);
    FormatarCampoEm(r.data(), Texto, Tamanho, Alinhamento, Preenchimento);
    return r;
}

QString FormatarMascara(const QString &Mascara, const QString &Valor)
{
    return ds::Formato::FormatMaskText(Mascara, Valor);
}

bool IsRetornoCNAB240(const QStringList &Linhas)
{
    if (Linhas.isEmpty() || Linhas.first().size() < 143)
        return false;
    const QChar c = Linhas.first().at(142);
    return c == u'2' || c == u'3' || c == u'4' || c == u'5';
}

QString PreencherEsquerda(const QString &Texto, const QString &Caractere, int Tamanho)
{
    if (Caractere.isEmpty() || Texto.size() >= Tamanho)
        return Texto;
    QString r = Texto;
    while (r.size() < Tamanho)
        r.prepend(Caractere);
    return r;
}

QString InteiroComZeros(qint64 Numero, int Tamanho)
{
    // 7 at width 3 gives "007"; a number wider than Tamanho comes back uncut.
    return PreencherEsquerda(QString::number(Numero), QStringLiteral("0"), Tamanho);
}

QString SeEntao(bool Condicao, const QString &SeVerdadeiro, const QString &SeFalso)
{
    return Condicao ? SeVerdadeiro : SeFalso;
}

QString Espacos(int Quantidade)
{
    // A negative count gives the empty text.
    return QString(std::max(0, Quantidade), u' ');
}
