#include "platform/data/TextoDecimal.h"

#include "platform/core/Currency.h"
#include "platform/core/Digitos.h"

#include <algorithm>

namespace ds {

bool PartesDecimais::zero() const
{
    return inteiros.isEmpty() && std::all_of(fracao.cbegin(), fracao.cend(), [](QChar c) { return c == u'0'; });
}

QString PartesDecimais::texto() const
{
    QString t = inteiros.isEmpty() ? QStringLiteral("0") : inteiros;
    if (!fracao.isEmpty())
        t += u'.' + fracao;
    return negativo && !zero() ? u'-' + t : t;
}

PartesDecimais PartesDecimais::arredondado(int decimais) const
{
    // Nothing to round (only zeros past the places): the digits are kept and
    // the fraction cut or filled with zeros.
    if (!inteiros.startsWith(u'0') && std::all_of(fracao.cbegin() + qMin(fracao.size(), qsizetype(decimais)), fracao.cend(),
                                                  [](QChar c) { return c == u'0'; })) {
        PartesDecimais r = *this;
        if (r.fracao.size() > decimais)
            r.fracao.truncate(decimais);
        else
            r.fracao.resize(decimais, u'0');
        return r;
    }
    QString digitos;
    digitos.reserve(inteiros.size() + decimais + 1);
    digitos += inteiros;
    digitos += QStringView(fracao).left(decimais);
    digitos.resize(inteiros.size() + decimais, u'0');
    if (fracao.size() > decimais && fracao.at(decimais) >= u'5') {
        qsizetype i = digitos.size() - 1;
        while (i >= 0 && digitos.at(i) == u'9')
            digitos[i--] = u'0';
        if (i < 0)
            digitos.prepend(u'1');
        else
            digitos[i] = QChar(digitos.at(i).unicode() + 1);
    }
    PartesDecimais r;
    r.negativo = negativo;
    const QStringView parteInteira = QStringView(digitos).left(digitos.size() - decimais);
    qsizetype zeros = 0;
    while (zeros < parteInteira.size() && parteInteira.at(zeros) == u'0')
        ++zeros;
    r.inteiros = parteInteira.mid(zeros).toString();
    r.fracao = QStringView(digitos).right(decimais).toString();
    return r;
}

std::optional<PartesDecimais> SepararDecimal(QStringView texto, QChar separador)
{
    PartesDecimais p;
    if (texto.startsWith(u'-') || texto.startsWith(u'+')) {
        p.negativo = texto.front() == u'-';
        texto = texto.mid(1);
    }
    const qsizetype sep = texto.indexOf(separador);
    const QStringView inteiros = sep < 0 ? texto : texto.left(sep);
    const QStringView fracao = sep < 0 ? QStringView() : texto.mid(sep + 1);
    if ((inteiros.isEmpty() && fracao.isEmpty()) || !SoDigitos(inteiros) || !SoDigitos(fracao))
        return std::nullopt;
    qsizetype zeros = 0;
    while (zeros < inteiros.size() && inteiros.at(zeros) == u'0')
        ++zeros;
    p.inteiros = inteiros.mid(zeros).toString();
    p.fracao = fracao.toString();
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
    qsizetype ponto = partes->inteiros.size() + QStringView(curto).mid(e + 1).toInt();
    if (ponto < 0) {
        digitos.prepend(QString(-ponto, u'0'));
        ponto = 0;
    }
    partes->inteiros = digitos.left(ponto).leftJustified(ponto, u'0');
    partes->fracao = digitos.mid(ponto);
    return partes->texto();
}

} // namespace ds
