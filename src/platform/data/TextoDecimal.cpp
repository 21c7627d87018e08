/*
 * Keeps decimal numbers as text digits, from parsing through rounding to writing them back.
 * DigitosDoDecimal does the parsing on views into the caller's text, and SepararDecimal copies its
 * result into a PartesDecimais that owns its digits. Rounding works on the digit characters:
 * ArredondarDigitos fills caller buffers, and arredondado calls it only when a plain cut or zero
 * fill is not enough. TextoDecimalDe turns a variant into such text and needs the parser only when
 * a double prints with an exponent.
 */
#include "platform/data/TextoDecimal.h"

#include "platform/core/Currency.h"
#include "platform/core/Digitos.h"

#include <algorithm>

namespace ds {

// Relies on `inteiros` having no leading zeros: a "0" left there would count as a nonzero number.
bool PartesDecimais::zero() const
{
    return inteiros.isEmpty() && std::all_of(fracao.cbegin(), fracao.cend(), [](QChar c) { return c == u'0'; });
}

QString PartesDecimais::texto() const
{
    QString t = inteiros.isEmpty() ? QStringLiteral("0") : inteiros;
    if (!fracao.isEmpty())
        t += u'.' + fracao;
    // A negative value whose digits are all zero loses its sign here, so -0.004 rounded to two
    // places reads "0.00".
    return negativo && !zero() ? u'-' + t : t;
}

namespace {

// Only zeros past the places: nothing to round.
bool SoZerosAlem(QStringView fracao, int decimais)
{
    // The start is clamped to the end: a fraction shorter than `decimais` gives an empty range,
    // which counts as all zeros.
    return std::all_of(fracao.cbegin() + qMin(fracao.size(), qsizetype(decimais)), fracao.cend(), [](QChar c) { return c == u'0'; });
}

} // namespace

void ArredondarDigitos(QStringView inteiros, QStringView fracao, int decimais, DigitosDecimais &inteirosSaida,
                       DigitosDecimais &fracaoSaida)
{
    const QStringView mantida = fracao.left(decimais);
    // Leading zeros must go through the long path below, which strips them; this one copies the
    // integer digits as they are.
    if (!inteiros.startsWith(u'0') && SoZerosAlem(fracao, decimais)) {
        inteirosSaida.append(inteiros.data(), inteiros.size());
        fracaoSaida.append(mantida.data(), mantida.size());
        for (qsizetype i = mantida.size(); i < decimais; ++i)
            fracaoSaida.append(u'0');
        return;
    }
    DigitosDecimais digitos;
    digitos.append(inteiros.data(), inteiros.size());
    digitos.append(mantida.data(), mantida.size());
    for (qsizetype i = mantida.size(); i < decimais; ++i)
        digitos.append(u'0');
    // The first dropped digit alone decides: "1249" cut to two places looks at the 4 and stays
    // "12".
    if (fracao.size() > decimais && fracao.at(decimais) >= u'5') {
        // The carry runs left over the nines, across the decimal point. 9.995 to two places has
        // the digits 999, which become 000 and then 1000, read as 10.00.
        qsizetype i = digitos.size() - 1;
        while (i >= 0 && digitos.at(i) == u'9')
            digitos[i--] = u'0';
        if (i < 0)
            digitos.insert(digitos.cbegin(), u'1');
        else
            digitos[i] = QChar(digitos.at(i).unicode() + 1);
    }
    // Counted from the end, because the carry may have added a digit in front.
    const qsizetype fimInteiros = digitos.size() - decimais;
    qsizetype zeros = 0;
    // Stops at the decimal point, so 0.04 gives no integer digits but keeps the fraction "04".
    while (zeros < fimInteiros && digitos.at(zeros) == u'0')
        ++zeros;
    inteirosSaida.append(digitos.constData() + zeros, fimInteiros - zeros);
    fracaoSaida.append(digitos.constData() + fimInteiros, decimais);
}

PartesDecimais PartesDecimais::arredondado(int decimais) const
{
    // Nothing to round: the integer digits are shared, the fraction cut or
    // filled with zeros.
    if (!inteiros.startsWith(u'0') && SoZerosAlem(fracao, decimais)) {
        PartesDecimais r = *this;
        if (r.fracao.size() > decimais)
            r.fracao.truncate(decimais);
        else
            r.fracao.resize(decimais, u'0');
        return r;
    }
    DigitosDecimais i, f;
    ArredondarDigitos(inteiros, fracao, decimais, i, f);
    PartesDecimais r;
    r.negativo = negativo;
    r.inteiros = QString(i.constData(), i.size());
    r.fracao = QString(f.constData(), f.size());
    return r;
}

std::optional<VistaDecimal> DigitosDoDecimal(QStringView texto, QChar separador)
{
    VistaDecimal v;
    if (texto.startsWith(u'-') || texto.startsWith(u'+')) {
        v.negativo = texto.front() == u'-';
        texto = texto.mid(1);
    }
    const qsizetype sep = texto.indexOf(separador);
    v.inteiros = sep < 0 ? texto : texto.left(sep);
    v.fracao = sep < 0 ? QStringView() : texto.mid(sep + 1);
    // Checked before the zeros are stripped, so "0" is accepted although its integer part ends up
    // empty. A second separador stays inside the fraction and is refused there as a non-digit.
    if ((v.inteiros.isEmpty() && v.fracao.isEmpty()) || !SoDigitos(v.inteiros) || !SoDigitos(v.fracao))
        return std::nullopt;
    while (!v.inteiros.isEmpty() && v.inteiros.front() == u'0')
        v.inteiros = v.inteiros.mid(1);
    return v;
}

std::optional<PartesDecimais> SepararDecimal(QStringView texto, QChar separador)
{
    const std::optional<VistaDecimal> v = DigitosDoDecimal(texto, separador);
    if (!v)
        return std::nullopt;
    PartesDecimais p;
    p.negativo = v->negativo;
    p.inteiros = v->inteiros.toString();
    p.fracao = v->fracao.toString();
    return p;
}

bool EhNumeroVariant(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

QString TextoDecimalDe(const QVariant &v)
{
    if (v.typeId() == qMetaTypeId<Currency>())
        return v.value<Currency>().toSql(4);
    if (v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float)
        return v.toString();
    const QString curto = QString::number(v.toDouble(), 'g', 15);
    const qsizetype e = curto.indexOf(u'e');
    if (e < 0)
        return curto;
    // "1.5e-05": the mantissa's digits with the point moved by the exponent.
    auto partes = SepararDecimal(QStringView(curto).left(e), u'.');
    if (!partes)
        return curto;
    QString digitos = partes->inteiros + partes->fracao;
    // The exponent counts from the end of the mantissa's integer digits. "1.5e-05" has digits 15
    // and point 1 - 5 = -4: four zeros go in front, giving 0.000015.
    qsizetype ponto = partes->inteiros.size() + QStringView(curto).mid(e + 1).toInt();
    if (ponto < 0) {
        digitos.prepend(QString(-ponto, u'0'));
        ponto = 0;
    }
    // Pads on the right when the point lies past the last digit: "1.5e+20" puts it at 21, so 15 is
    // followed by 19 zeros.
    partes->inteiros = digitos.left(ponto).leftJustified(ponto, u'0');
    partes->fracao = digitos.mid(ponto);
    return partes->texto();
}

} // namespace ds
