/*
 * Keeps report rows readable after the cursor has left them, and serves rows built in code. The
 * base guardarLinha copies the value and text of each field, while FonteMemoria hands out a row
 * that holds the field and value lists and makes its text on demand. In memory, names are matched
 * without regard to case and texts come from TextoPadrao, so a kept row reads the same as the
 * current one did.
 */
#include "platform/report/FonteDados.h"

#include "platform/core/Currency.h"
#include "platform/core/FormatosProcesso.h"
#include "platform/data/TextoDecimal.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QTime>

namespace rel {
namespace {

// A linear search: when two names differ only in case, the first field wins. Callers must test for
// -1 before using the index.
qsizetype IndiceCampo(const QList<Campo> &campos, const QString &campo)
{
    for (qsizetype i = 0; i < campos.size(); ++i) {
        if (campos.at(i).nome.compare(campo, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

class LinhaCopiada : public LinhaGuardada
{
public:
    struct Valor
    {
        QVariant valor;
        QString texto;
    };
    // Keys are upper-cased on insertion and on lookup alike. An unknown name yields a default
    // Valor, that is an invalid QVariant and a null string.
    QHash<QString, Valor> campos;  // by upper-case name

    bool tem(const QString &campo) const override { return campos.contains(campo.toUpper()); }
    QVariant valor(const QString &campo) const override { return campos.value(campo.toUpper()).valor; }
    QString texto(const QString &campo) const override { return campos.value(campo.toUpper()).texto; }
};

// The row's values are shared with the source; its texts are made when read.
class LinhaDaMemoria : public LinhaGuardada
{
public:
    LinhaDaMemoria(const QList<Campo> &campos, const QVariantList &valores)
        : m_campos(campos)
        , m_valores(valores)
    {
    }

    bool tem(const QString &campo) const override { return IndiceCampo(m_campos, campo) >= 0; }
    QVariant valor(const QString &campo) const override
    {
        const qsizetype i = IndiceCampo(m_campos, campo);
        return i >= 0 ? m_valores.at(i) : QVariant();
    }
    QString texto(const QString &campo) const override
    {
        const qsizetype i = IndiceCampo(m_campos, campo);
        return i >= 0 ? TextoPadrao(m_valores.at(i), m_campos.at(i).tipo) : QString();
    }

private:
    // Implicitly shared copies, not references: the row stays readable after its source is cleared
    // or destroyed.
    QList<Campo> m_campos;
    QVariantList m_valores;
};

} // namespace

std::unique_ptr<LinhaGuardada> FonteDados::guardarLinha() const
{
    auto linha = std::make_unique<LinhaCopiada>();
    for (const Campo &c : campos())
        linha->campos.insert(c.nome.toUpper(), {valor(c.nome), texto(c.nome)});
    return linha;
}

FonteMemoria::FonteMemoria(QList<Campo> campos)
    : m_campos(std::move(campos))
{
}

void FonteMemoria::adicionar(const QVariantList &linha)
{
    // Reading indexes a row by field position, so a shorter row would be read past its end. The
    // check exists only in builds with assertions on.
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
    return IndiceCampo(m_campos, campo);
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

std::unique_ptr<LinhaGuardada> FonteMemoria::guardarLinha() const
{
    // Past the end there is no row to share; the base version still lists every field, each with
    // an empty value.
    if (fim())
        return FonteDados::guardarLinha();
    return std::make_unique<LinhaDaMemoria>(m_campos, m_linhas.at(m_atual));
}

QString TextoPadrao(const QVariant &valor, ds::FieldType tipo)
{
    // Tested before the type, so a null number shows as blank and not as zero.
    if (valor.isNull() || !valor.isValid())
        return {};
    switch (tipo) {
    case ds::FieldType::Currency:
        return Currency::fromVariant(valor).toBr();
    case ds::FieldType::Date: {
        // Listed rows repeat their dates (a receipt's items share its due
        // date): the last one's text serves again.
        thread_local QDate ultima;
        thread_local QString texto;
        const QDate data = valor.toDate();
        // The null test covers the first call: an invalid date would equal the initial `ultima`
        // and skip the formatting. Being thread_local, the pair needs no lock.
        if (data != ultima || texto.isNull()) {
            ultima = data;
            texto = FormatosProcesso::DataCurta(data);
        }
        return texto;
    }
    case ds::FieldType::Time:
        return FormatosProcesso::HoraCurta(valor.toTime());
    case ds::FieldType::DateTime:
        return FormatosProcesso::DataHoraCurta(valor.toDateTime());
    case ds::FieldType::Float:
        return ds::TextoDecimalDe(valor.toDouble()).replace(QLatin1Char('.'), QLatin1Char(','));
    case ds::FieldType::Decimal:
        // Only the point changes: 1234.50 reads 1234,50, with no thousands separator.
        return valor.toString().replace(QLatin1Char('.'), QLatin1Char(','));
    case ds::FieldType::Blob:
        return {};
    default:
        return valor.toString();
    }
}

} // namespace rel
