#include "platform/report/FonteDados.h"

#include "platform/core/Currency.h"
#include "platform/core/FormatosProcesso.h"
#include "platform/data/TextoDecimal.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace rel {

FonteMemoria::FonteMemoria(QList<Campo> campos)
    : m_campos(std::move(campos))
{
}

void FonteMemoria::adicionar(const QVariantList &linha)
{
    Q_ASSERT(linha.size() == m_campos.size());
    m_linhas.append(linha);
}

void FonteMemoria::proximo()
{
    if (!fim())
        ++m_atual;
}

qsizetype FonteMemoria::indice(const QString &campo) const
{
    for (qsizetype i = 0; i < m_campos.size(); ++i) {
        if (m_campos.at(i).nome.compare(campo, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant FonteMemoria::valor(const QString &campo) const
{
    const qsizetype i = indice(campo);
    if (fim() || i < 0)
        return {};
    return m_linhas.at(m_atual).at(i);
}

QString FonteMemoria::texto(const QString &campo) const
{
    const qsizetype i = indice(campo);
    if (fim() || i < 0)
        return {};
    return TextoPadrao(m_linhas.at(m_atual).at(i), m_campos.at(i).tipo);
}

QString TextoPadrao(const QVariant &valor, ds::FieldType tipo)
{
    if (valor.isNull() || !valor.isValid())
        return {};
    switch (tipo) {
    case ds::FieldType::Currency:
        return Currency::fromVariant(valor).toBr();
    case ds::FieldType::Date:
        return FormatosProcesso::DataCurta(valor.toDate());
    case ds::FieldType::Time:
        return FormatosProcesso::HoraCurta(valor.toTime());
    case ds::FieldType::DateTime:
        return FormatosProcesso::DataHoraCurta(valor.toDateTime());
    case ds::FieldType::Float:
        return ds::TextoDecimalDe(valor.toDouble()).replace(QLatin1Char('.'), QLatin1Char(','));
    case ds::FieldType::Decimal:
        return valor.toString().replace(QLatin1Char('.'), QLatin1Char(','));
    case ds::FieldType::Blob:
        return {};
    default:
        return valor.toString();
    }
}

} // namespace rel
