#include "boleto/UBoletoRegistros.h"

#include "boleto/UBoletoErro.h"
#include "boleto/UBoletoFuncoes.h"
#include "boleto/UBoletoRemessa.h"
#include "boleto/UBoletoTitulo.h"
#include "platform/core/Digitos.h"
#include "platform/core/Windows1252.h"

#include <QtEndian>

#include <algorithm>

namespace {

CampoRegistro campo(const QString &nome, int posicao, int tamanho, TipoCampo tipo, OrigemCampo origem = {})
{
    CampoRegistro c;
    c.nome = nome;
    c.posicao = posicao;
    c.tamanho = tamanho;
    c.tipo = tipo;
    c.origem = std::move(origem);
    return c;
}

int larguraData(FormatoData f)
{
    return f == FormatoData::DDMMAAAA || f == FormatoData::AAAAMMDD ? 8 : 6;
}

int larguraHora(FormatoHora f)
{
    return f == FormatoHora::HHMMSS ? 6 : 4;
}

QString formatoDataQt(FormatoData f)
{
    switch (f) {
    case FormatoData::DDMMAA: return QStringLiteral("ddMMyy");
    case FormatoData::DDMMAAAA: return QStringLiteral("ddMMyyyy");
    case FormatoData::AAAAMMDD: return QStringLiteral("yyyyMMdd");
    case FormatoData::AAMMDD: return QStringLiteral("yyMMdd");
    }
    return {};
}

qint64 potencia10(int n)
{
    static constexpr qint64 potencias[] = {1LL, 10LL, 100LL, 1000LL, 10000LL, 100000LL, 1000000LL, 10000000LL, 100000000LL,
                                           1000000000LL, 10000000000LL, 100000000000LL, 1000000000000LL, 10000000000000LL,
                                           100000000000000LL, 1000000000000000LL, 10000000000000000LL,
                                           100000000000000000LL, 1000000000000000000LL};
    return potencias[std::clamp(n, 0, 18)];
}

// Why a value refused its field.
class Recusa
{
public:
    explicit Recusa(QString motivo) : motivo(std::move(motivo)) {}
    QString motivo;
};

// The record being written: its characters so far, at the start of a text
// made once of the layout's length (longer only when a field overflows it).
class Registro
{
public:
    explicit Registro(qsizetype tamanho) : m_texto(tamanho, Qt::Uninitialized) {}
    // A record over a copy of a text written already, its fields to be
    // written over it. The whole record is one copy through the library,
    // quicker at this length than the fields' short copies.
    explicit Registro(const QString &texto) : m_texto(texto.constData(), texto.size()) {}

    // Where the next field starts.
    void posicionar(qsizetype posicao) { m_usados = posicao; }

    // The n characters a field adds at the end.
    QChar *acrescentar(qsizetype n)
    {
        if (m_usados + n > m_texto.size()) [[unlikely]]
            crescer(m_usados + n);
        QChar *p = m_texto.data() + m_usados;
        m_usados += n;
        return p;
    }
    void acrescentarTexto(QStringView texto) { CopiarEm(acrescentar(texto.size()), texto); }
    qsizetype size() const { return m_usados; }
    QString texto() &&
    {
        m_texto.resize(m_usados);
        return std::move(m_texto);
    }

private:
    // Only a field wider than its layout says gets here.
    [[gnu::noinline, gnu::cold]] void crescer(qsizetype tamanho) { m_texto.resize(std::max(tamanho, 2 * m_texto.size())); }

    QString m_texto;
    qsizetype m_usados = 0;
};

QChar *acrescentar(Registro &registro, qsizetype n)
{
    return registro.acrescentar(n);
}

// The last `tamanho` digits of a number that is not negative, two at a time;
// the positions it does not reach are zeros.
void digitosEm(QChar *destino, qint64 numero, int tamanho)
{
    static constexpr char pares[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                    "8081828384858687888990919293949596979899";
    int i = tamanho;
    while (i >= 2 && numero > 0) {
        const int par = int(numero % 100) * 2;
        numero /= 100;
        destino[--i] = QChar(char16_t(pares[par + 1]));
        destino[--i] = QChar(char16_t(pares[par]));
    }
    if (i > 0 && numero > 0)
        destino[--i] = QChar(char16_t(u'0' + numero % 10));
    PreencherEm(destino, i, QChar(u'0'));
}

// Whether a number that is not negative has at most n digits.
bool cabeEm(qint64 numero, int n)
{
    return n > 0 && (n >= 19 || numero < potencia10(n));
}

// The text a value holds, in place; none when it holds another type.
std::optional<QStringView> vistaDoValor(const ValorCampo &v)
{
    if (const QString *t = std::get_if<QString>(&v))
        return QStringView(*t);
    if (const QString *const *p = std::get_if<const QString *>(&v))
        return *p ? QStringView(**p) : QStringView();
    if (const QStringView *vista = std::get_if<QStringView>(&v))
        return *vista;
    return std::nullopt;
}

// The text without the blanks at its ends, as QStringView::trimmed() gives
// it. A field is mostly padded with plain spaces, if at all, and then starts
// and ends with a printable ASCII character: only another blank or another
// character at an end needs Qt's look.
QStringView aparado(QStringView texto)
{
    while (!texto.isEmpty() && texto.back() == u' ')
        texto.chop(1);
    while (!texto.isEmpty() && texto.front() == u' ')
        texto = texto.sliced(1);
    const auto visivel = [](QChar c) { return c.unicode() > u' ' && c.unicode() < 0x7F; };
    if (texto.isEmpty() || (visivel(texto.front()) && visivel(texto.back())))
        return texto;
    return texto.trimmed();
}

// Mostrado gives the value as the refusal shows it.
template<typename Mostrado>
void comZeros(Registro &registro, qint64 numero, int tamanho, const Mostrado &mostrado)
{
    if (numero < 0) [[unlikely]]
        throw Recusa(QStringLiteral("não aceita o valor negativo %1").arg(mostrado()));
    if (!cabeEm(numero, tamanho)) [[unlikely]]
        throw Recusa(QStringLiteral("não comporta %1 em %2 posições").arg(mostrado()).arg(tamanho));
    digitosEm(acrescentar(registro, tamanho), numero, tamanho);
}

// An identifier that keeps every character it has: a longer one than its
// field is refused once the leading zeros of a right-aligned number go,
// unless the field keeps only the last characters by the bank's own rule.
void numeroEm(Registro &registro, const CampoRegistro &c, QStringView texto)
{
    const bool esquerda = c.alinharEsquerda.value_or(false);
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    while (inicio < fim && texto.at(inicio).unicode() <= u' ')
        ++inicio;
    while (fim > inicio && texto.at(fim - 1).unicode() <= u' ')
        --fim;
    const QStringView numero = texto.sliced(inicio, fim - inicio);
    if (numero.size() > c.tamanho && !c.ultimosCaracteres) {
        qsizetype significativo = 0;
        while (!esquerda && significativo < numero.size() && numero.at(significativo) == u'0')
            ++significativo;
        if (numero.size() - significativo > c.tamanho)
            throw Recusa(QStringLiteral("não comporta %1 em %2 posições").arg(numero).arg(c.tamanho));
    }
    // Digits that fit, zero-filled on the left, as most such fields are:
    // the field's table would give each digit back as it is.
    if (!esquerda && c.preenchimento.isNull() && numero.size() <= c.tamanho && SoDigitos(numero)) {
        QChar *p = acrescentar(registro, c.tamanho);
        const qsizetype zeros = c.tamanho - numero.size();
        PreencherEm(p, zeros, QChar(u'0'));
        CopiarEm(p + zeros, numero);
        return;
    }
    FormatarCampoEm(acrescentar(registro, c.tamanho), numero, c.tamanho, esquerda, c.preenchimento.isNull() ? QChar(u'0') : c.preenchimento);
}

// Day, month and year digits as the format orders them; years outside four
// digits go through Qt's own formatting.
void dataEm(Registro &registro, const QDate &d, FormatoData f)
{
    int ano = 0, mes = 0, dia = 0;
    d.getDate(&ano, &mes, &dia);
    if (ano < 0 || ano > 9999) {
        registro.acrescentarTexto(d.toString(formatoDataQt(f)));
        return;
    }
    QChar *p = acrescentar(registro, larguraData(f));
    switch (f) {
    case FormatoData::DDMMAA:
        digitosEm(p, dia, 2);
        digitosEm(p + 2, mes, 2);
        digitosEm(p + 4, ano % 100, 2);
        break;
    case FormatoData::DDMMAAAA:
        digitosEm(p, dia, 2);
        digitosEm(p + 2, mes, 2);
        digitosEm(p + 4, ano, 4);
        break;
    case FormatoData::AAAAMMDD:
        digitosEm(p, ano, 4);
        digitosEm(p + 4, mes, 2);
        digitosEm(p + 6, dia, 2);
        break;
    case FormatoData::AAMMDD:
        digitosEm(p, ano % 100, 2);
        digitosEm(p + 2, mes, 2);
        digitosEm(p + 4, dia, 2);
        break;
    }
}

void preencher(Registro &registro, int tamanho, QChar c)
{
    if (tamanho > 0)
        PreencherEm(acrescentar(registro, tamanho), tamanho, c);
}

// Each type's writing stays out of the switch that picks it: the switch, run
// for every field, then needs no room for what only one type uses.
[[gnu::noinline]] void textoEm(Registro &registro, const CampoRegistro &c, const ValorCampo &v)
{
    if (c.tamanho <= 0)
        return;
    const QChar preenchimento = c.preenchimento.isNull() ? QChar(u' ') : c.preenchimento;
    if (const std::optional<QStringView> texto = vistaDoValor(v)) {
        FormatarCampoEm(acrescentar(registro, c.tamanho), *texto, c.tamanho, c.alinharEsquerda.value_or(true), preenchimento);
        return;
    }
    FormatarCampoEm(acrescentar(registro, c.tamanho), TextoDe(v), c.tamanho, c.alinharEsquerda.value_or(true), preenchimento);
}

[[gnu::noinline]] void numeroDoValorEm(Registro &registro, const CampoRegistro &c, const ValorCampo &v)
{
    if (c.tamanho <= 0)
        return;
    if (const std::optional<QStringView> texto = vistaDoValor(v))
        numeroEm(registro, c, *texto);
    else
        numeroEm(registro, c, TextoDe(v));
}

[[gnu::noinline]] void inteiroEm(Registro &registro, const CampoRegistro &c, const ValorCampo &v)
{
    if (const std::optional<QStringView> texto = vistaDoValor(v)) {
        const QStringView t = aparado(*texto);
        if (!SoDigitos(t))
            throw Recusa(QStringLiteral("não aceita \"%1\": não é um número").arg(*texto));
        if (t.size() > c.tamanho)
            throw Recusa(QStringLiteral("não comporta %1 em %2 posições").arg(t).arg(c.tamanho));
        QChar *p = acrescentar(registro, c.tamanho);
        const qsizetype zeros = c.tamanho - t.size();
        PreencherEm(p, zeros, QChar(u'0'));
        CopiarEm(p + zeros, t);
        return;
    }
    const qint64 n = InteiroDe(v);
    comZeros(registro, n, c.tamanho, [n] { return QString::number(n); });
}

[[gnu::noinline]] void valorEm(Registro &registro, const CampoRegistro &c, const ValorCampo &v)
{
    const Currency valor = ValorDe(v);
    const qint64 unidades = valor.units();
    // Integer arithmetic on the fixed-point units, halves away from zero;
    // cents, the common case, by a constant divisor.
    const auto arredondado = [unidades](qint64 divisor) {
        return (unidades >= 0 ? unidades + divisor / 2 : unidades - divisor / 2) / divisor;
    };
    const qint64 n = c.decimais == 2 ? arredondado(100) : arredondado(potencia10(4 - c.decimais));
    comZeros(registro, n, c.tamanho, [valor] { return valor.toBr(); });
}

[[gnu::noinline]] void horaEm(Registro &registro, const CampoRegistro &c, const ValorCampo &v)
{
    const QTime h = HoraDe(v);
    if (!h.isValid()) {
        preencher(registro, c.tamanho, u'0');
        return;
    }
    const bool segundos = c.formatoHora == FormatoHora::HHMMSS;
    QChar *p = acrescentar(registro, segundos ? 6 : 4);
    digitosEm(p, h.hour(), 2);
    digitosEm(p + 2, h.minute(), 2);
    if (segundos)
        digitosEm(p + 4, h.second(), 2);
}

// The field's characters appended to the record.
void escreverCampo(Registro &registro, const CampoRegistro &c, const ValorCampo &v)
{
    switch (c.tipo) {
    case TipoCampo::Texto:
        textoEm(registro, c, v);
        return;
    case TipoCampo::Numero:
        numeroDoValorEm(registro, c, v);
        return;
    case TipoCampo::Inteiro:
        inteiroEm(registro, c, v);
        return;
    case TipoCampo::Valor:
        valorEm(registro, c, v);
        return;
    case TipoCampo::Data:
        if (const QDate *d = std::get_if<QDate>(&v); d && d->isValid())
            dataEm(registro, *d, c.formatoData);
        else
            preencher(registro, c.tamanho, u'0');
        return;
    case TipoCampo::Hora:
        horaEm(registro, c, v);
        return;
    case TipoCampo::Constante:
        registro.acrescentarTexto(c.constante);
        return;
    case TipoCampo::Brancos:
        preencher(registro, c.tamanho, u' ');
        return;
    case TipoCampo::Zeros:
        preencher(registro, c.tamanho, u'0');
        return;
    }
}

// The value of a run of ASCII digits the caller has checked.
qint64 valorDosDigitos(QStringView digitos)
{
    qint64 n = 0;
    for (QChar c : digitos)
        n = n * 10 + (c.unicode() - u'0');
    return n;
}

// The value of four characters read in one word, the first in its lowest
// bits; -1 unless all four are ASCII digits. Each is checked to be 0x30 to
// 0x3F and then, adding 6, to carry out of neither nibble: 0x30 to 0x39.
qint64 quatroDigitos(const QChar *p)
{
    constexpr quint64 zeros = 0x0030003000300030ULL;
    const quint64 x = qFromLittleEndian<quint64>(p);
    if ((x & 0xFFF0FFF0FFF0FFF0ULL) != zeros || ((x + 0x0006000600060006ULL) & 0x00F000F000F000F0ULL) != zeros)
        return -1;
    const quint64 d = x - zeros;
    // Pairs: the first digit of each pair times ten plus the second.
    const quint64 pares = (d * 10 + (d >> 16)) & 0x0000FFFF0000FFFFULL;
    return qint64((pares & 0xFFFFFFFFULL) * 100 + (pares >> 32));
}

// The value of a run of at most 18 characters when all are ASCII digits;
// four at a time, the few left one by one.
std::optional<qint64> digitos18(QStringView texto)
{
    const qsizetype tamanho = texto.size();
    if (tamanho > 18)
        return std::nullopt;
    const QChar *p = texto.data();
    qint64 n = 0;
    qsizetype i = 0;
    for (; i + 4 <= tamanho; i += 4) {
        const qint64 quatro = quatroDigitos(p + i);
        if (quatro < 0)
            return std::nullopt;
        n = n * 10000 + quatro;
    }
    for (; i < tamanho; ++i) {
        const unsigned d = unsigned(p[i].unicode()) - u'0';
        if (d > 9)
            return std::nullopt;
        n = n * 10 + d;
    }
    return n;
}

// Digits of the field's form; a two-digit year above the pivot is 19yy.
QDate lerData(QStringView t, FormatoData f, int anoPivo)
{
    const auto n = [&t](int de, int tamanho) { return int(valorDosDigitos(t.mid(de, tamanho))); };
    const auto seculo = [anoPivo](int aa) { return aa > anoPivo ? 1900 + aa : 2000 + aa; };
    switch (f) {
    case FormatoData::DDMMAA: return QDate(seculo(n(4, 2)), n(2, 2), n(0, 2));
    case FormatoData::DDMMAAAA: return QDate(n(4, 4), n(2, 2), n(0, 2));
    case FormatoData::AAAAMMDD: return QDate(n(0, 4), n(4, 2), n(6, 2));
    case FormatoData::AAMMDD: return QDate(seculo(n(0, 2)), n(2, 2), n(4, 2));
    }
    return QDate();
}

[[noreturn]] void erroLeitura(const ContextoLeitura &ctx, const CampoRegistro &c, const QString &motivo)
{
    throw EBoleto(MensagemErroLinha(ctx.arquivo, ctx.linha, c.nome, motivo));
}

// A number or date of a return line that was padded must lie whole in what
// the file held: past it the field was cut, and its blanks are no zero.
void conferirCorte(const ContextoLeitura &ctx, const CampoRegistro &c)
{
    if (!ctx.remessa || ctx.linha <= 0 || ctx.linha > ctx.remessa->ComprimentosLidos.size())
        return;
    const qsizetype comprimento = ctx.remessa->ComprimentosLidos.at(ctx.linha - 1);
    if (c.fim() > comprimento)
        erroLeitura(ctx, c, QStringLiteral("a linha termina na posição %1; o campo (%2-%3) foi cortado").arg(comprimento).arg(c.posicao).arg(c.fim()));
}

void conferirConstante(const ContextoLeitura &ctx, const CampoRegistro &c, QStringView bruto)
{
    if (bruto != c.constante)
        erroLeitura(ctx, c, QStringLiteral("\"%1\" onde se espera \"%2\"").arg(bruto, c.constante));
}

[[noreturn]] void recusarRegistro(const LayoutRegistro &Layout, const ContextoRegistro &Contexto, const QString &nomeCampo,
                                  const QString &motivo)
{
    if (Contexto.titulo) {
        throw EBoleto(QStringLiteral("O título %1 não pode ser gravado no arquivo do banco %2 (layout %3): o campo \"%4\" %5")
                          .arg(Contexto.titulo->NossoNumero, Layout.banco, Layout.nome, nomeCampo, motivo));
    }
    throw EBoleto(QStringLiteral("O registro do banco %1 (layout %2) não pode ser gravado: o campo \"%3\" %4")
                      .arg(Layout.banco, Layout.nome, nomeCampo, motivo));
}

void escreverDaOrigem(Registro &registro, const LayoutRegistro &Layout, const CampoRegistro &c, const ContextoRegistro &Contexto)
{
    try {
        escreverCampo(registro, c, c.origem ? c.origem(Contexto) : ValorCampo());
    } catch (const Recusa &r) {
        recusarRegistro(Layout, Contexto, c.nome, r.motivo);
    }
}

// Every type but a constant writes only digits, blanks and the plain
// characters a bank field keeps: a constant is all the code page needs to be
// checked for.
bool constanteNaPagina(const CampoRegistro &c)
{
    if (c.tipo != TipoCampo::Constante)
        return true;
    return std::all_of(c.constante.cbegin(), c.constante.cend(), [](QChar ch) { return ch.unicode() < 0x80 || Windows1252::contem(ch); });
}

QString registroConcluido(Registro &&registro, const LayoutRegistro &Layout, const ContextoRegistro &Contexto, bool naPagina)
{
    if (registro.size() != Layout.tamanho) {
        recusarRegistro(Layout, Contexto, QStringLiteral("registro"),
                        QStringLiteral("tem %1 caracteres; o layout pede %2").arg(registro.size()).arg(Layout.tamanho));
    }
    if (!naPagina)
        recusarRegistro(Layout, Contexto, QStringLiteral("registro"), QStringLiteral("tem um caractere fora da página de código 1252"));
    return std::move(registro).texto();
}

} // namespace

CampoRegistro CampoRegistro::lendo(DestinoCampo d) const
{
    CampoRegistro c = *this;
    c.destino = std::move(d);
    return c;
}

CampoRegistro CampoRegistro::Texto(const QString &nome, int posicao, int tamanho, OrigemCampo origem)
{
    return campo(nome, posicao, tamanho, TipoCampo::Texto, std::move(origem));
}

CampoRegistro CampoRegistro::Numero(const QString &nome, int posicao, int tamanho, OrigemCampo origem)
{
    return campo(nome, posicao, tamanho, TipoCampo::Numero, std::move(origem));
}

CampoRegistro CampoRegistro::Inteiro(const QString &nome, int posicao, int tamanho, OrigemCampo origem)
{
    return campo(nome, posicao, tamanho, TipoCampo::Inteiro, std::move(origem));
}

CampoRegistro CampoRegistro::Valor(const QString &nome, int posicao, int tamanho, OrigemCampo origem, int decimais)
{
    CampoRegistro c = campo(nome, posicao, tamanho, TipoCampo::Valor, std::move(origem));
    c.decimais = decimais;
    return c;
}

CampoRegistro CampoRegistro::Data(const QString &nome, int posicao, int tamanho, FormatoData formato, OrigemCampo origem)
{
    CampoRegistro c = campo(nome, posicao, tamanho, TipoCampo::Data, std::move(origem));
    c.formatoData = formato;
    return c;
}

CampoRegistro CampoRegistro::Hora(const QString &nome, int posicao, int tamanho, FormatoHora formato, OrigemCampo origem)
{
    CampoRegistro c = campo(nome, posicao, tamanho, TipoCampo::Hora, std::move(origem));
    c.formatoHora = formato;
    return c;
}

CampoRegistro CampoRegistro::Constante(const QString &nome, int posicao, const QString &texto)
{
    CampoRegistro c = campo(nome, posicao, int(texto.size()), TipoCampo::Constante);
    c.constante = texto;
    return c;
}

CampoRegistro CampoRegistro::Brancos(int posicao, int tamanho)
{
    return campo(QStringLiteral("Brancos"), posicao, tamanho, TipoCampo::Brancos);
}

CampoRegistro CampoRegistro::Zeros(int posicao, int tamanho)
{
    return campo(QStringLiteral("Zeros"), posicao, tamanho, TipoCampo::Zeros);
}

QString ConferirLayout(const LayoutRegistro &Layout)
{
    int proxima = 1;
    for (const CampoRegistro &c : Layout.campos) {
        const QString nome = QStringLiteral("%1 \"%2\" (%3-%4)").arg(Layout.nome, c.nome).arg(c.posicao).arg(c.fim());
        if (c.tamanho <= 0)
            return nome + QStringLiteral(": tamanho %1").arg(c.tamanho);
        if (c.posicao != proxima)
            return nome + QStringLiteral(": começa em %1, a posição seguinte ao campo anterior é %2").arg(c.posicao).arg(proxima);
        if (c.tipo == TipoCampo::Data && c.tamanho != larguraData(c.formatoData))
            return nome + QStringLiteral(": a data pede %1 posições").arg(larguraData(c.formatoData));
        if (c.tipo == TipoCampo::Hora && c.tamanho != larguraHora(c.formatoHora))
            return nome + QStringLiteral(": a hora pede %1 posições").arg(larguraHora(c.formatoHora));
        if (c.tipo == TipoCampo::Valor && (c.decimais < 0 || c.decimais > 4))
            return nome + QStringLiteral(": %1 casas decimais").arg(c.decimais);
        if (c.tipo == TipoCampo::Constante) {
            if (c.constante.size() != c.tamanho)
                return nome + QStringLiteral(": a constante tem %1 caracteres").arg(c.constante.size());
            for (QChar ch : c.constante) {
                if (!Windows1252::contem(ch))
                    return nome + QStringLiteral(": a constante tem um caractere fora da página de código 1252");
            }
        }
        proxima = c.fim() + 1;
    }
    if (proxima != Layout.tamanho + 1)
        return QStringLiteral("%1: os campos cobrem %2 posições de %3").arg(Layout.nome).arg(proxima - 1).arg(Layout.tamanho);
    return QString();
}

LayoutRegistro LayoutComCampos(const LayoutRegistro &Base, const QString &Banco, const QList<CampoRegistro> &Trocas)
{
    LayoutRegistro layout = Base;
    layout.banco = Banco;
    layout.campos.clear();
    for (const CampoRegistro &c : Base.campos) {
        const bool trocado = std::any_of(Trocas.cbegin(), Trocas.cend(),
                                         [&c](const CampoRegistro &t) { return t.posicao <= c.fim() && c.posicao <= t.fim(); });
        if (!trocado)
            layout.campos.append(c);
    }
    layout.campos.append(Trocas);
    std::stable_sort(layout.campos.begin(), layout.campos.end(),
                     [](const CampoRegistro &a, const CampoRegistro &b) { return a.posicao < b.posicao; });
    return layout;
}

QString EscreverRegistro(const LayoutRegistro &Layout, const ContextoRegistro &Contexto)
{
    Registro registro(Layout.tamanho);
    bool naPagina = true;
    for (const CampoRegistro &c : Layout.campos) {
        escreverDaOrigem(registro, Layout, c, Contexto);
        naPagina = naPagina && constanteNaPagina(c);
    }
    return registroConcluido(std::move(registro), Layout, Contexto, naPagina);
}

EscritaRegistro::EscritaRegistro(const LayoutRegistro &Layout) : m_layout(Layout)
{
    Registro fixo(Layout.tamanho);
    for (const CampoRegistro &c : Layout.campos) {
        m_naPagina = m_naPagina && constanteNaPagina(c);
        if (!c.origem && (c.tipo == TipoCampo::Constante || c.tipo == TipoCampo::Brancos || c.tipo == TipoCampo::Zeros)) {
            escreverCampo(fixo, c, ValorCampo());
        } else {
            m_campos.append({&c, fixo.size()});
            preencher(fixo, c.tamanho, u' ');
        }
    }
    m_fixo = std::move(fixo).texto();
}

QString EscritaRegistro::operator()(const ContextoRegistro &Contexto) const
{
    Registro registro(m_fixo);
    for (const Campo &c : m_campos) {
        registro.posicionar(c.posicao);
        escreverDaOrigem(registro, m_layout, *c.campo, Contexto);
        // A field that does not write its width moves the ones after it:
        // the record is written again field by field.
        if (registro.size() != c.posicao + c.campo->tamanho)
            return EscreverRegistro(m_layout, Contexto);
    }
    registro.posicionar(m_fixo.size());
    return registroConcluido(std::move(registro), m_layout, Contexto, m_naPagina);
}

ValorCampo LerCampo(const LayoutRegistro &Layout, const CampoRegistro &Campo, const QString &Linha,
                    const ContextoLeitura &Contexto)
{
    if (Campo.tipo == TipoCampo::Brancos || Campo.tipo == TipoCampo::Zeros)
        return ValorCampo();
    if (Campo.tipo != TipoCampo::Texto && Campo.tipo != TipoCampo::Numero && Campo.tipo != TipoCampo::Constante)
        conferirCorte(Contexto, Campo);
    const QStringView bruto = QStringView(Linha).mid(Campo.posicao - 1, Campo.tamanho);
    const QStringView texto = aparado(bruto);
    switch (Campo.tipo) {
    case TipoCampo::Texto:
    case TipoCampo::Numero:
        return texto.toString();
    case TipoCampo::Inteiro: {
        if (texto.isEmpty())
            return qint64(0);
        if (const std::optional<qint64> n = digitos18(texto))
            return *n;
        if (!SoDigitos(texto))
            erroLeitura(Contexto, Campo, QStringLiteral("\"%1\" não é um número").arg(bruto));
        return texto.toLongLong();
    }
    case TipoCampo::Valor: {
        if (texto.isEmpty())
            return Currency();
        const std::optional<qint64> n = digitos18(texto);
        if (!n)
            erroLeitura(Contexto, Campo, QStringLiteral("\"%1\" não é um valor").arg(bruto));
        return Currency::fromUnits(*n * potencia10(4 - Campo.decimais));
    }
    case TipoCampo::Data: {
        if (std::all_of(texto.begin(), texto.end(), [](QChar ch) { return ch == u'0'; }))
            return QDate();
        QDate d;
        if (SoDigitos(texto) && texto.size() == Campo.tamanho)
            d = lerData(texto, Campo.formatoData, Layout.anoPivo);
        if (!d.isValid())
            erroLeitura(Contexto, Campo, QStringLiteral("\"%1\" não é uma data").arg(bruto));
        // A two-digit year lies within a century of the pivot by its form; a
        // four-digit one may say anything.
        const bool anoInteiro = Campo.formatoData == FormatoData::DDMMAAAA || Campo.formatoData == FormatoData::AAAAMMDD;
        if (anoInteiro && !DataDeRetornoPlausivel(d))
            erroLeitura(Contexto, Campo, DataForaDosAnos(d));
        return d;
    }
    case TipoCampo::Hora: {
        if (texto.isEmpty())
            return QTime();
        const QTime h = QTime::fromString(texto.toString(), Campo.formatoHora == FormatoHora::HHMMSS ? QStringLiteral("HHmmss")
                                                                                                      : QStringLiteral("HHmm"));
        if (!h.isValid())
            erroLeitura(Contexto, Campo, QStringLiteral("\"%1\" não é uma hora").arg(bruto));
        return h;
    }
    case TipoCampo::Constante:
        conferirConstante(Contexto, Campo, bruto);
        return bruto.toString();
    case TipoCampo::Brancos:
    case TipoCampo::Zeros:
        return ValorCampo();
    }
    return ValorCampo();
}

void LerRegistro(const LayoutRegistro &Layout, const QString &Linha, ContextoLeitura &Contexto)
{
    for (const CampoRegistro &c : Layout.campos) {
        // A text no one reads has nothing to check.
        if (!c.destino && (c.tipo == TipoCampo::Texto || c.tipo == TipoCampo::Numero || c.tipo == TipoCampo::Brancos
                           || c.tipo == TipoCampo::Zeros))
            continue;
        // A constant no one reads is only checked, with no copy of it made.
        if (!c.destino && c.tipo == TipoCampo::Constante) {
            conferirConstante(Contexto, c, QStringView(Linha).mid(c.posicao - 1, c.tamanho));
            continue;
        }
        // A text reaches its destination as a view of the line: only what
        // the destination keeps is copied.
        if (c.destino && (c.tipo == TipoCampo::Texto || c.tipo == TipoCampo::Numero)) {
            c.destino(Contexto, aparado(QStringView(Linha).mid(c.posicao - 1, c.tamanho)));
            continue;
        }
        const ValorCampo valor = LerCampo(Layout, c, Linha, Contexto);
        if (c.destino)
            c.destino(Contexto, valor);
    }
}

bool DataDeRetornoPlausivel(const QDate &Data)
{
    // Compared as day numbers: working out a date's year costs more than
    // reading the date from its line.
    static const qint64 primeiro = QDate(PrimeiroAnoRetorno, 1, 1).toJulianDay();
    static const qint64 ultimo = QDate(UltimoAnoRetorno, 12, 31).toJulianDay();
    const qint64 dia = Data.toJulianDay();
    return !Data.isValid() || (dia >= primeiro && dia <= ultimo);
}

QString DataForaDosAnos(const QDate &Data)
{
    return QStringLiteral("a data %1 está fora dos anos %2 a %3")
        .arg(Data.toString(QStringLiteral("dd/MM/yyyy")))
        .arg(PrimeiroAnoRetorno)
        .arg(UltimoAnoRetorno);
}

QString MensagemErroLinha(const QString &Arquivo, int Linha, const QString &Campo, const QString &Motivo)
{
    return QStringLiteral("Arquivo %1, linha %2, campo \"%3\": %4").arg(Arquivo).arg(Linha).arg(Campo, Motivo);
}

QString TextoDe(const ValorCampo &valor)
{
    if (const QString *t = std::get_if<QString>(&valor))
        return *t;
    if (const std::optional<QStringView> t = vistaDoValor(valor)) {
        QString texto(t->size(), Qt::Uninitialized);
        CopiarEm(texto.data(), *t);
        return texto;
    }
    if (const qint64 *n = std::get_if<qint64>(&valor))
        return QString::number(*n);
    return QString();
}

QStringView VistaDe(const ValorCampo &valor)
{
    return vistaDoValor(valor).value_or(QStringView());
}

qint64 InteiroDe(const ValorCampo &valor)
{
    if (const qint64 *n = std::get_if<qint64>(&valor))
        return *n;
    return 0;
}

Currency ValorDe(const ValorCampo &valor)
{
    if (const Currency *v = std::get_if<Currency>(&valor))
        return *v;
    return Currency();
}

QDate DataDe(const ValorCampo &valor)
{
    if (const QDate *d = std::get_if<QDate>(&valor))
        return *d;
    return QDate();
}

QTime HoraDe(const ValorCampo &valor)
{
    if (const QTime *h = std::get_if<QTime>(&valor))
        return *h;
    return QTime();
}
