#include "platform/data/TextoDecimal.h"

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
    const auto soDigitos = [](QStringView s) {
        return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    if ((inteiros.isEmpty() && fracao.isEmpty()) || !soDigitos(inteiros) || !soDigitos(fracao))
        return std::nullopt;
    qsizetype zeros = 0;
    while (zeros < inteiros.size() && inteiros.at(zeros) == u'0')
        ++zeros;
    p.inteiros = inteiros.mid(zeros).toString();
    p.fracao = fracao.toString();
    return p;
}

} // namespace ds
