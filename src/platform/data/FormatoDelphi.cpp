/*
 * Lays decimal texts out by FormatFloat-style formats, lays values over edit masks, and reads
 * typed decimals and dates in the Brazilian form. A format or mask is first parsed into a list of
 * items (lerSecao, lerMascara), and formatting then walks that list; FormatoNumerico and
 * MascaraEdicao keep the parsed result so that repeated calls skip the parsing, while the free
 * functions parse again on each call. Numbers stay digit text throughout, rounded to the places of
 * the chosen section before any layout. Typed text is first placed position by position on its
 * mask, and both the check and the value extraction work on that placement. Readers answer input
 * they cannot accept with an empty optional.
 */
#include "platform/data/FormatoDelphi.h"

#include "platform/data/TextoDecimal.h"

#include <QRegularExpression>
#include <QStringList>
#include <QVarLengthArray>

#include <algorithm>

namespace ds::Formato {

namespace {

// ---- FormatFloat ----------------------------------------------------------

// Splits the format into its sections at the ";" outside quotes.
QStringList secoesDoFormato(const QString &formato)
{
    // Starts with one empty section, so the result has at least one entry even for an empty format
    // and at(0) is valid for callers.
    QStringList secoes{QString()};
    QChar aspa;
    for (QChar c : formato) {
        // Only the quote that opened a literal closes it, so "it's" stays one literal. The quotes
        // are copied into the section because lerSecao has to recognise them again.
        if (!aspa.isNull()) {
            if (c == aspa)
                aspa = QChar();
        } else if (c == u'"' || c == u'\'') {
            aspa = c;
        } else if (c == u';') {
            secoes.append(QString());
            continue;
        }
        secoes.last() += c;
    }
    return secoes;
}

struct SecaoNumerica
{
    enum class Tipo { Literal, DigitoInteiro, DigitoFracao, Ponto };
    struct Item
    {
        Tipo tipo;
        QString literal;
    };
    QList<Item> itens;
    bool agrupar = false;
    int inteiros = 0;     // "0" and "#" before the point
    int minInteiros = 0;  // from the first "0" before the point on
    int decimais = 0;     // "0" and "#" after the point
    int minDecimais = 0;  // up to the last "0" after the point
    qsizetype tamanhoLiterais = 0;
};

// Reads one section into its items and digit counts. "#,##0.00" gives 4 integer places with at
// least 1 shown, 2 decimals with both shown, and grouping on.
SecaoNumerica lerSecao(const QString &secao)
{
    SecaoNumerica s;
    using Tipo = SecaoNumerica::Tipo;
    bool aposPonto = false;
    int primeiroZero = -1;
    for (qsizetype i = 0; i < secao.size(); ++i) {
        const QChar c = secao.at(i);
        if (c == u'"' || c == u'\'') {
            qsizetype fim = secao.indexOf(c, i + 1);
            // A quote left open takes the rest of the section as literal.
            if (fim < 0)
                fim = secao.size();
            s.itens.append({Tipo::Literal, secao.mid(i + 1, fim - i - 1)});
            i = fim;
        } else if (c == u'0' || c == u'#') {
            if (aposPonto) {
                ++s.decimais;
                // Each later "0" raises the minimum to its own place, so "0.0#" keeps one decimal
                // and "0.#0" keeps two.
                if (c == u'0')
                    s.minDecimais = s.decimais;
                s.itens.append({Tipo::DigitoFracao, {}});
            } else {
                if (c == u'0' && primeiroZero < 0)
                    primeiroZero = s.inteiros;
                ++s.inteiros;
                s.itens.append({Tipo::DigitoInteiro, {}});
            }
        } else if (c == u'.' && !aposPonto) {
            // Only the first point separates integer from fraction; a second one reaches the last
            // branch and prints as a literal.
            aposPonto = true;
            s.itens.append({Tipo::Ponto, {}});
        } else if (c == u',') {
            // A comma before the point turns grouping on wherever it stands; after the point it
            // has no effect. In neither case is it printed.
            s.agrupar = s.agrupar || !aposPonto;
        } else {
            s.itens.append({Tipo::Literal, QString(c)});
        }
    }
    // The places from the first "0" on are compulsory: "#0##" has its first zero at index 1 of 4,
    // so at least 3 digits are shown.
    s.minInteiros = primeiroZero < 0 ? 0 : s.inteiros - primeiroZero;
    for (const SecaoNumerica::Item &item : std::as_const(s.itens))
        s.tamanhoLiterais += item.literal.size();
    return s;
}

// The view borrows the digits, so the array must outlive it and stay unchanged meanwhile.
QStringView Vista(const DigitosDecimais &d)
{
    return QStringView(d.constData(), d.size());
}

// `inteirosLidos`: the integer digits without leading zeros (none for zero);
// `fracaoLida`: the fraction already rounded to the section's places.
QString formatarSecao(const SecaoNumerica &s, QStringView inteirosLidos, QStringView fracaoLida, bool negativo)
{
    using Tipo = SecaoNumerica::Tipo;
    // Pads with zeros on the left up to the compulsory places: 7 under "000" becomes 007. Zero
    // arrives with no integer digits, so under "#" it shows none.
    DigitosDecimais preenchidos;
    for (qsizetype i = inteirosLidos.size(); i < s.minInteiros; ++i)
        preenchidos.append(u'0');
    preenchidos.append(inteirosLidos.data(), inteirosLidos.size());
    const QStringView inteiros = Vista(preenchidos);
    QStringView fracao = fracaoLida;
    // Drops trailing zeros only down to the compulsory decimals: under "0.0##", 500 becomes 5 and
    // 000 becomes 0.
    while (fracao.size() > s.minDecimais && fracao.endsWith(u'0'))
        fracao.chop(1);

    // Built in place: a grid formats every cell of its numeric columns.
    QVarLengthArray<QChar, 64> saida;
    saida.reserve(s.tamanhoLiterais + inteiros.size() * 4 / 3 + fracao.size() + 2);
    // The sign waits for the first integer placeholder or the point, so literals in front stay in
    // front: -5 under "R$ 0.00" gives "R$ -5,00".
    bool sinalPendente = negativo;
    bool escreveuDigito = false;
    const auto escreverSinal = [&] {
        if (sinalPendente)
            saida.append(u'-');
        sinalPendente = false;
    };
    // The digit `r` places left of the point, with its thousands separator.
    const auto escreverInteiro = [&](qsizetype r) {
        // For 1234 the digits come with r = 3, 2, 1, 0 and the dot goes before r = 2. The check
        // for an earlier digit keeps 234 from starting with a dot.
        if (s.agrupar && escreveuDigito && (r + 1) % 3 == 0)
            saida.append(u'.');
        saida.append(inteiros.at(inteiros.size() - 1 - r));
        escreveuDigito = true;
    };
    int posInteiro = 0;
    int posFracao = 0;
    for (const SecaoNumerica::Item &item : s.itens) {
        switch (item.tipo) {
        case Tipo::Literal:
            saida.append(item.literal.constData(), item.literal.size());
            break;
        case Tipo::DigitoInteiro: {
            escreverSinal();
            // With 4 placeholders r runs from 3 down to 0. The first placeholder also prints the
            // overflow: 1234 under "0" has r = 0 and prints d = 3 to 0 there. A placeholder with
            // no digit for its place prints nothing.
            const qsizetype r = s.inteiros - 1 - posInteiro++;
            // Digits beyond the placeholders all go where the first one is.
            for (qsizetype d = posInteiro == 1 ? inteiros.size() - 1 : r; d >= r; --d)
                if (d < inteiros.size())
                    escreverInteiro(d);
            break;
        }
        case Tipo::Ponto:
            escreverSinal();
            // Without integer placeholders the integer digits are written at the point, so 12.5
            // under ".00" gives "12,50".
            if (s.inteiros == 0)
                for (qsizetype d = inteiros.size() - 1; d >= 0; --d)
                    escreverInteiro(d);
            // The comma depends on the decimals left after trimming: 5 under "0.##" shows "5", not
            // "5,".
            if (!fracao.isEmpty())
                saida.append(u',');
            break;
        case Tipo::DigitoFracao:
            if (posFracao < fracao.size())
                saida.append(fracao.at(posFracao));
            ++posFracao;
            break;
        }
    }
    // Still pending only when the section has neither an integer placeholder nor a point; the sign
    // then leads the whole text.
    if (sinalPendente)
        saida.insert(saida.cbegin(), u'-');
    return QString(saida.constData(), saida.size());
}

// ---- Edit masks -------------------------------------------------------------

struct Classe
{
    QChar simbolo;
    bool obrigatoria;
    // Asked only about characters that are not blank; obrigatoria decides whether a blank may
    // stand.
    bool (*aceita)(QChar);
};

const Classe classes[] = {
    {u'0', true, [](QChar c) { return c.isDigit(); }},
    {u'9', false, [](QChar c) { return c.isDigit(); }},
    {u'L', true, [](QChar c) { return c.isLetter(); }},
    {u'l', false, [](QChar c) { return c.isLetter(); }},
    {u'A', true, [](QChar c) { return c.isLetterOrNumber(); }},
    {u'a', false, [](QChar c) { return c.isLetterOrNumber(); }},
    {u'c', false, [](QChar) { return true; }},
};

// A null classe marks a literal. Otherwise it points into the classes table, which lives as long
// as the program, so positions can be copied freely.
struct Posicao
{
    QChar literal;                   // for a literal position
    const Classe *classe = nullptr;  // for a character position
};

struct Mascara
{
    QList<Posicao> posicoes;
    bool salvarLiterais = true;
    QChar branco = u'_';
    // "!": optional characters left blank sit at the left of their group.
    bool brancosAEsquerda = false;

    qsizetype caracteres() const
    {
        return std::count_if(posicoes.cbegin(), posicoes.cend(), [](const Posicao &p) { return p.classe; });
    }
};

// Only the first section describes positions; the second says whether literals are saved and the
// third gives the blank character. "00/00/0000;0;_" yields 10 positions, 8 of them characters,
// with literals not saved.
Mascara lerMascara(const QString &texto)
{
    Mascara m;
    QStringList secoes{QString()};
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c == u';') {
            secoes.append(QString());
        } else if (secoes.size() > 1) {
            secoes.last() += c;
        } else if (c == u'\\' && i + 1 < texto.size()) {
            // Consumes the escaped character too, so "\0" is a literal zero and "\;" does not end
            // the section.
            m.posicoes.append({texto.at(++i)});
        } else if (c == u'!') {
            m.brancosAEsquerda = true;
        } else {
            const auto classe = std::find_if(std::begin(classes), std::end(classes), [c](const Classe &k) { return k.simbolo == c; });
            m.posicoes.append(classe == std::end(classes) ? Posicao{c} : Posicao{QChar(), classe});
        }
    }
    // Literals are dropped from the value only when the second section begins with "0"; a missing
    // or empty one keeps them.
    if (secoes.size() > 1 && secoes.at(1).startsWith(u'0'))
        m.salvarLiterais = false;
    if (secoes.size() > 2 && !secoes.at(2).isEmpty())
        m.branco = secoes.at(2).at(0);
    return m;
}

struct TextoPosicionado
{
    QString caracteres;  // one per position, blanks as spaces, literals from the mask
    bool encaixa = true; // no extra characters and every literal in its place
};

// The result has exactly one character per mask position, whether or not the text fits, so callers
// can index it by position.
TextoPosicionado posicionar(const Mascara &m, const QString &digitado)
{
    TextoPosicionado t;
    t.encaixa = digitado.size() <= m.posicoes.size();
    for (qsizetype i = 0; i < m.posicoes.size(); ++i) {
        const Posicao &p = m.posicoes.at(i);
        QChar c = i < digitado.size() ? digitado.at(i) : QChar(u' ');
        if (!p.classe) {
            // A literal not yet reached is no mismatch: "12" fits "00/00", while "12-3" does not.
            t.encaixa = t.encaixa && (i >= digitado.size() || c == p.literal);
            c = p.literal;
        } else if (c == m.branco) {
            // Blanks become spaces here, so later steps test for a single character whatever the
            // mask's blank is.
            c = u' ';
        }
        t.caracteres += c;
    }
    if (!m.brancosAEsquerda)
        return t;
    // Within each group of character positions, the typed characters move
    // right and the blanks left.
    for (qsizetype inicio = 0; inicio < m.posicoes.size();) {
        if (!m.posicoes.at(inicio).classe) {
            ++inicio;
            continue;
        }
        qsizetype fim = inicio;
        while (fim < m.posicoes.size() && m.posicoes.at(fim).classe)
            ++fim;
        QString grupo = t.caracteres.mid(inicio, fim - inicio);
        grupo.remove(u' ');
        // Spaces between typed characters go too: "1 2 " in a group of four becomes "  12". The
        // group keeps its length, so the following positions stay aligned.
        t.caracteres.replace(inicio, fim - inicio, grupo.rightJustified(fim - inicio, u' '));
        inicio = fim;
    }
    return t;
}

// ---- Typed dates ------------------------------------------------------------

int anoCompleto(const QString &ano)
{
    const int a = ano.toInt();
    // The number of digits typed decides, not the value: "49" is 2049 and "50" is 1950, but "0050"
    // stays year 50.
    if (ano.size() > 2)
        return a;
    return a < 50 ? 2000 + a : 1900 + a;
}

std::optional<QDateTime> lerDataEHora(const QString &texto, bool aceitaHora)
{
    static const QRegularExpression formato(QStringLiteral(
        R"(^\s*(\d{1,2})\s*/\s*(\d{1,2})\s*/\s*(\d{4}|\d{2})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?\s*$)"));
    const QRegularExpressionMatch m = formato.match(texto);
    // When no time is accepted, a text carrying one is refused rather than cut to its date.
    if (!m.hasMatch() || (!aceitaHora && m.hasCaptured(4)))
        return std::nullopt;
    const QDate data(anoCompleto(m.captured(3)), m.captured(2).toInt(), m.captured(1).toInt());
    // Seconds left out are captured as empty text, which converts to 0; a text without a time
    // means midnight.
    const QTime hora = m.hasCaptured(4) ? QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt()) : QTime(0, 0);
    // The pattern checks only digit counts; this refuses 31/02/2024 or 25:00.
    if (!data.isValid() || !hora.isValid())
        return std::nullopt;
    return QDateTime(data, hora);
}

} // namespace

struct SecoesNumericas
{
    SecaoNumerica positiva;
    std::optional<SecaoNumerica> negativa;
    // What rounds to zero is shown by the zero section, else the positive
    // one; the text is the same for every such value.
    QString textoZero;
};

FormatoNumerico::FormatoNumerico(const QString &formato)
{
    // Leaves m_secoes null, which formatar takes as a request for the plain form.
    if (formato.isEmpty())
        return;
    const QStringList secoes = secoesDoFormato(formato);
    auto s = std::make_shared<SecoesNumericas>();
    s->positiva = lerSecao(secoes.at(0));
    // An empty section counts as absent, so "0.00;;-" has a zero section but shows negatives
    // through the positive one.
    if (secoes.size() > 1 && !secoes.at(1).isEmpty())
        s->negativa = lerSecao(secoes.at(1));
    const SecaoNumerica zero = secoes.size() > 2 && !secoes.at(2).isEmpty() ? lerSecao(secoes.at(2)) : s->positiva;
    const PartesDecimais nada = PartesDecimais().arredondado(zero.decimais);
    s->textoZero = formatarSecao(zero, nada.inteiros, nada.fracao, false);
    m_secoes = std::move(s);
}

QString FormatoNumerico::formatar(const QString &valorDecimal) const
{
    // Without a format, the decimals are shown without trailing zeros and with a comma:
    // "1234.560000" gives "1234,56".
    if (!m_secoes) {
        const auto valor = SepararDecimal(valorDecimal.trimmed(), u'.');
        if (!valor)
            return {};
        PartesDecimais curto = *valor;
        while (curto.fracao.endsWith(u'0'))
            curto.fracao.chop(1);
        return curto.texto().replace(u'.', u',');
    }
    const std::optional<VistaDecimal> valor = DigitosDoDecimal(QStringView(valorDecimal).trimmed(), u'.');
    if (!valor)
        return {};
    const bool negativo = valor->negativo;
    const bool secaoNegativa = negativo && m_secoes->negativa;
    const SecaoNumerica &secao = secaoNegativa ? *m_secoes->negativa : m_secoes->positiva;
    DigitosDecimais inteirosArredondados, fracaoArredondada;
    ArredondarDigitos(valor->inteiros, valor->fracao, secao.decimais, inteirosArredondados, fracaoArredondada);
    // Zero is tested after rounding, so -0.004 under "0.00" takes the zero text and shows no
    // minus.
    if (inteirosArredondados.isEmpty()
        && std::all_of(fracaoArredondada.cbegin(), fracaoArredondada.cend(), [](QChar c) { return c == u'0'; }))
        return m_secoes->textoZero;
    // A negative section supplies its own marks, so no minus is added: -5 under "0.00;(0.00)"
    // gives "(5,00)". Without that section the positive one gets the sign.
    return formatarSecao(secao, Vista(inteirosArredondados), Vista(fracaoArredondada), negativo && !secaoNegativa);
}

QString FormatFloat(const QString &formato, const QString &valorDecimal)
{
    return FormatoNumerico(formato).formatar(valorDecimal);
}

struct MascaraLida
{
    Mascara mascara;
};

MascaraEdicao::MascaraEdicao(const QString &mascara)
    : m_mascara(std::make_shared<MascaraLida>(MascaraLida{lerMascara(mascara)}))
{
}

QString FormatMaskText(const QString &mascara, const QString &valor)
{
    return MascaraEdicao(mascara).formatar(valor);
}

QString MascaraEdicao::formatar(const QString &valor) const
{
    const Mascara &m = m_mascara->mascara;
    // The length expected of the value depends on whether it carries the literals: 5 for "00/00",
    // 4 for "00/00;0".
    const qsizetype tamanho = m.salvarLiterais ? m.posicoes.size() : m.caracteres();
    // Cut and padded to exactly that length, so reading v by index below cannot run past its end.
    // An empty value therefore shows the bare mask with its blanks.
    const QString v = m.brancosAEsquerda ? valor.left(tamanho).rightJustified(tamanho, u' ') : valor.left(tamanho).leftJustified(tamanho, u' ');
    QString texto;
    qsizetype i = 0;
    for (const Posicao &p : m.posicoes) {
        if (!p.classe) {
            texto += p.literal;
            // The mask's own literal is printed, but the value's copy of it must be skipped to
            // keep both in step.
            if (m.salvarLiterais)
                ++i;
            continue;
        }
        const QChar c = v.at(i++);
        texto += c == u' ' ? m.branco : c;
    }
    return texto;
}

bool MascaraAtendida(const QString &mascara, const QString &textoDigitado)
{
    const Mascara m = lerMascara(mascara);
    const TextoPosicionado t = posicionar(m, textoDigitado);
    if (!t.encaixa)
        return false;
    bool vazio = true;
    bool atendida = true;
    for (qsizetype i = 0; i < m.posicoes.size(); ++i) {
        const Classe *classe = m.posicoes.at(i).classe;
        if (!classe)
            continue;
        const QChar c = t.caracteres.at(i);
        vazio = vazio && c == u' ';
        // A blank passes only in an optional position, so "1" fails "00" but meets "09".
        atendida = atendida && (c == u' ' ? !classe->obrigatoria : classe->aceita(c));
    }
    // A text left wholly blank is an empty value, not a broken one.
    return vazio || atendida;
}

// Does not check the fit; MascaraAtendida answers that separately. Typed "31/12" gives "3112"
// under "00/00;0" and "31/12" under "00/00".
QString ValorDaMascara(const QString &mascara, const QString &textoDigitado)
{
    const Mascara m = lerMascara(mascara);
    const TextoPosicionado t = posicionar(m, textoDigitado);
    QString valor;
    for (qsizetype i = 0; i < m.posicoes.size(); ++i)
        if (m.posicoes.at(i).classe || m.salvarLiterais)
            valor += t.caracteres.at(i);
    return valor.trimmed();
}

// Turns "1.234,56" into "1234.56". Thousands points must split the digits in threes, so "1.23" is
// refused.
std::optional<QString> LerDecimal(const QString &texto)
{
    static const QRegularExpression formato(QStringLiteral(R"(^[+-]?(\d{1,3}(\.\d{3})+|\d*)(,\d*)?$)"));
    QString t = texto.trimmed();
    if (!formato.match(t).hasMatch())
        return std::nullopt;
    // Must follow the pattern check: removing the points first would turn "1.23" into 123.
    t.remove(u'.');
    const auto partes = SepararDecimal(t, u',');
    if (!partes)
        return std::nullopt;
    return partes->texto();
}

std::optional<QDate> LerData(const QString &texto)
{
    const auto dataHora = lerDataEHora(texto, false);
    if (!dataHora)
        return std::nullopt;
    return dataHora->date();
}

std::optional<QDateTime> LerDataHora(const QString &texto)
{
    return lerDataEHora(texto, true);
}

} // namespace ds::Formato
