/*
 * Implements a data set's column: converting values to the column's type, reading them back as
 * other types and turning them into text for display or editing. Writing runs from setEditText
 * through setText and setAsString to setValue, which hands the value to the data set. Values have
 * one stored form per type, made by converter for general input and by doBanco for values from the
 * engine, and the reading methods and compararValores rely on it: Currency as Currency, decimals
 * as exact text, empty text as null. The formats and the mask are prepared when set, since text is
 * asked for once per grid cell.
 */
#include "platform/data/Field.h"

#include "platform/data/DataSet.h"
#include "platform/data/FormatoDelphi.h"
#include "platform/data/TextoDecimal.h"

#include <QCollator>
#include <QLocale>
#include <limits>

namespace ds {

namespace {

QString invalido(const char *modelo, const QString &texto)
{
    return QString::fromUtf8(modelo).arg(texto);
}

// Exact decimal text ("-1234.5") brought to `escala` decimals, halves away
// from zero; an escala below 0 keeps the decimals as given.
QString normalizarDecimal(const QString &texto, int escala)
{
    auto partes = SepararDecimal(texto, u'.');
    // Text that is not a decimal number comes back unchanged instead of raising an error.
    if (!partes)
        return texto;
    return (escala >= 0 ? partes->arredondado(escala) : *partes).texto();
}

// Compares two exact decimal texts.
int compararDecimais(const QString &a, const QString &b)
{
    // If either text is not a decimal, both are compared as plain text, so the comparison still
    // gives an answer.
    const auto pa = SepararDecimal(a, u'.'), pb = SepararDecimal(b, u'.');
    if (!pa || !pb)
        return QString::compare(a, b);
    // A negative zero counts as zero, so "-0" and "0" compare equal.
    const bool na = pa->negativo && !pa->zero(), nb = pb->negativo && !pb->zero();
    if (na != nb)
        return na ? -1 : 1;
    int r;
    // More integer digits mean a larger magnitude, which holds as long as the integer parts carry
    // no leading zeros.
    if (pa->inteiros.size() != pb->inteiros.size()) {
        r = pa->inteiros.size() < pb->inteiros.size() ? -1 : 1;
    } else {
        // With fractions padded to one length, the digit strings order as numbers do: 1.5 against
        // 1.25 compares "150" with "125".
        const qsizetype n = qMax(pa->fracao.size(), pb->fracao.size());
        r = QString::compare(pa->inteiros + pa->fracao.leftJustified(n, u'0'), pb->inteiros + pb->fracao.leftJustified(n, u'0'));
        r = r < 0 ? -1 : r > 0 ? 1 : 0;
    }
    // The digits give the order of the magnitudes; for two negatives it turns round, so -2 comes
    // before -1.
    return na ? -r : r;
}

// Brazilian Portuguese order for sorting, built on first use and then shared by all comparisons.
// Equality does not go through it (see valoresIguais).
const QCollator &colacao()
{
    static const QCollator c = [] {
        QCollator col(QLocale(QLocale::Portuguese, QLocale::Brazil));
        col.setCaseSensitivity(Qt::CaseSensitive);
        return col;
    }();
    return c;
}

bool ehCurrency(const QVariant &v)
{
    return v.typeId() == qMetaTypeId<Currency>();
}

// Delphi date-time format letters as Qt's: m month (minutes after h), n minutes.
QString formatoDataQt(const QString &delphi)
{
    QString r;
    // Decides what "m" means: an hour turns it into minutes, and a day or year turns it back into
    // the month. "dd/mm/yyyy hh:mm" becomes "dd/MM/yyyy HH:mm".
    bool depoisDeHora = false;
    for (QChar c : delphi) {
        switch (c.toLower().unicode()) {
        case 'm':
            r += depoisDeHora ? u'm' : u'M';
            break;
        case 'n':
            r += u'm';
            break;
        case 'h':
            r += u'H';
            depoisDeHora = true;
            break;
        case 'd':
        case 'y':
            r += c.toLower();
            depoisDeHora = false;
            break;
        case 's':
            r += u's';
            break;
        default:
            r += c;
        }
    }
    return r;
}


// dd/MM/yyyy without parsing a format for every cell of a grid: one
// conversion from the day number, one string.
QString textoData(const QDate &d)
{
    int ano = 0, mes = 0, dia = 0;
    d.getDate(&ano, &mes, &dia);
    // The array has room for four year digits. For other years its first six characters, "dd/MM/",
    // are kept and the year is appended in full, as in 01/02/12345.
    const bool quatroDigitos = ano >= 0 && ano <= 9999;
    const char16_t texto[10] = {
        char16_t(u'0' + dia / 10),        char16_t(u'0' + dia % 10),       u'/',
        char16_t(u'0' + mes / 10),        char16_t(u'0' + mes % 10),       u'/',
        char16_t(u'0' + ano / 1000 % 10), char16_t(u'0' + ano / 100 % 10), char16_t(u'0' + ano / 10 % 10),
        char16_t(u'0' + ano % 10),
    };
    if (!quatroDigitos)
        return QStringView(texto, 6).toString() + QString::number(ano).rightJustified(4, u'0');
    return QStringView(texto, 10).toString();
}

// An integer field's value as text: the general conversion of a variant
// costs several times more for every cell of a grid.
QString textoInteiro(const QVariant &v)
{
    // The type must be tested before the stored number is read through the cast; any other type
    // takes the general conversion.
    switch (v.typeId()) {
    case QMetaType::Int:
        return QString::number(*static_cast<const int *>(v.constData()));
    case QMetaType::LongLong:
        return QString::number(*static_cast<const qlonglong *>(v.constData()));
    default:
        return v.toString();
    }
}

const QString FormatoHora = QStringLiteral("HH:mm:ss");

std::optional<QTime> lerHora(const QString &texto)
{
    // The form with seconds is tried first, then the one without, so "14:30:15" and "14:30" are
    // both read.
    for (const QString &formato : {FormatoHora, QStringLiteral("HH:mm")}) {
        const QTime h = QTime::fromString(texto, formato);
        if (h.isValid())
            return h;
    }
    return std::nullopt;
}

const QString DataInvalida = QStringLiteral("Data inválida, proceda a correção.");
const QString HoraInvalida = QStringLiteral("Hora inválida, proceda a correção.");

// Typed text read by `ler`: empty is null, unreadable is refused with `recusa`.
template<typename Ler>
QVariant lerTexto(const QVariant &v, Ler ler, const QString &recusa)
{
    // `ler` must return an optional. Blank counts as a cleared field, so spaces alone never lead
    // to the refusal.
    const QString t = v.toString().trimmed();
    if (t.isEmpty())
        return {};
    const auto lido = ler(t);
    if (!lido)
        throw EntradaRecusada(recusa);
    return *lido;
}

} // namespace

Field::Field(DataSet *dataSet, const FieldDef &def)
    : m_dataSet(dataSet)
    , m_def(def)
{
    // A field that is not plain data starts without provider flags, whatever their default.
    if (m_def.kind != FieldKind::Data)
        m_providerFlags = {};
}

bool Field::isNumeric() const
{
    switch (m_def.type) {
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::Decimal:
        return true;
    default:
        return false;
    }
}

// An alignment set explicitly wins over the one that follows from the type.
Qt::Alignment Field::alignment() const
{
    if (m_alignmentSet)
        return m_alignment;
    return (isNumeric() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

// While m_validando is set, the value it points to stands in for the row's, so all the as… methods
// and the texts built on value() see it as well. Otherwise the data set's active row must exist.
// The reference points into that storage, so it should not be kept across changes to the row.
const QVariant &Field::value() const
{
    if (m_validando)
        return *m_validando;
    return m_dataSet->m_ativo->at(m_index);
}

void Field::setValue(const QVariant &valor)
{
    m_dataSet->gravarCampo(*this, valor);
}

// Brings any incoming value to the column's stored form. Null and blank input give null, and text
// that cannot be read as the type throws instead of becoming a default.
QVariant Field::converter(const QVariant &v) const
{
    if (v.isNull() || !v.isValid())
        return {};
    const auto textoDe = [&v] { return v.toString().trimmed(); };
    switch (m_def.type) {
    case FieldType::String:
    case FieldType::Memo: {
        QString s = ehCurrency(v) ? v.value<Currency>().toBr() : v.toString();
        // The size limit counts UTF-16 units and applies to String; a Memo is never cut.
        if (m_def.type == FieldType::String && m_def.size > 0 && s.size() > m_def.size)
            s.truncate(m_def.size);
        return s.isEmpty() ? QVariant() : QVariant(s);
    }
    case FieldType::Integer:
    case FieldType::LargeInt: {
        qint64 n;
        if (ehCurrency(v)) {
            // Money loses its decimals here, while the double below is rounded: 1.99 becomes 1
            // from a Currency and 2 from a double.
            n = v.value<Currency>().units() / Currency::Scale;
        } else if (EhNumeroVariant(v)) {
            n = v.typeId() == QMetaType::Double ? qRound64(v.toDouble()) : v.toLongLong();
        } else if (v.typeId() == QMetaType::Bool) {
            n = v.toBool() ? 1 : 0;
        } else {
            const QString t = textoDe();
            if (t.isEmpty())
                return {};
            bool ok = false;
            // Text must be a whole integer; "12,5" is refused, not cut.
            n = t.toLongLong(&ok);
            if (!ok)
                throw EntradaRecusada(invalido("O valor %1 não é válido.", v.toString()));
        }
        // The 64-bit type returns before the range check, which concerns 32-bit fields.
        if (m_def.type == FieldType::LargeInt)
            return QVariant(n);
        // Cut to 32 bits it would be another number: another record's code.
        if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
            throw EntradaRecusada(invalido("O valor %1 não é válido.", QString::number(n)));
        return QVariant(int(n));
    }
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::Decimal: {
        QString exato;
        if (ehCurrency(v) || EhNumeroVariant(v)) {
            // Float is the one type of the three stored as a double, so a numeric input needs no
            // decimal text in between.
            if (m_def.type == FieldType::Float)
                return ehCurrency(v) ? v.value<Currency>().toDouble() : v.toDouble();
            exato = TextoDecimalDe(v);
        } else {
            const QString t = textoDe();
            if (t.isEmpty())
                return {};
            const auto lido = Formato::LerDecimal(t);
            if (!lido)
                throw EntradaRecusada(invalido("O valor %1 não é válido.", v.toString()));
            // From here numbers and typed text share one exact form, so both get the same
            // treatment on the way to the stored type.
            exato = *lido;
        }
        if (m_def.type == FieldType::Float)
            return exato.toDouble();
        if (m_def.type == FieldType::Currency)
            return QVariant::fromValue(Currency::parseSql(exato).value_or(Currency()));
        // Rounds to the column's scale before storing, so the row holds the decimals the column is
        // defined with.
        return normalizarDecimal(exato, m_def.scale);
    }
    case FieldType::Date:
        // An invalid date object becomes null, whereas unreadable text is refused with a message.
        // The time and date-time cases below follow the same rule.
        if (v.typeId() == QMetaType::QDate)
            return v.toDate().isValid() ? v : QVariant();
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().date();
        return lerTexto(v, Formato::LerData, DataInvalida);
    case FieldType::Time:
        if (v.typeId() == QMetaType::QTime)
            return v.toTime().isValid() ? v : QVariant();
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().time();
        return lerTexto(v, lerHora, HoraInvalida);
    case FieldType::DateTime:
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().isValid() ? v : QVariant();
        // A date without a time becomes the start of that day.
        if (v.typeId() == QMetaType::QDate)
            return v.toDate().startOfDay();
        return lerTexto(v, Formato::LerDataHora, DataInvalida);
    case FieldType::Boolean: {
        if (v.typeId() == QMetaType::Bool)
            return v;
        if (EhNumeroVariant(v))
            return v.toLongLong() != 0;
        // Upper-casing lets the lists hold one form of each word; "não" matches with or without
        // its accent.
        const QString t = textoDe().toUpper();
        if (t.isEmpty())
            return {};
        static const QStringList verdade{QStringLiteral("TRUE"), QStringLiteral("S"), QStringLiteral("SIM"), QStringLiteral("1")};
        static const QStringList falso{QStringLiteral("FALSE"), QStringLiteral("N"), QStringLiteral("NÃO"), QStringLiteral("NAO"), QStringLiteral("0")};
        if (verdade.contains(t))
            return true;
        if (falso.contains(t))
            return false;
        throw DataSetError(invalido("'%1' is not a valid boolean value", v.toString()));
    }
    // Text is stored as its UTF-8 bytes, and no bytes at all means null.
    case FieldType::Blob: {
        const QByteArray b = v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
        return b.isEmpty() ? QVariant() : QVariant(b);
    }
    }
    return {};
}

// The counterpart of converter for values read from the engine. The types expected for a column
// pass with little or no work, and the rest fall back to converter, so both ways end in the same
// stored form.
QVariant Field::doBanco(QVariant v) const
{
    if (v.isNull() || !v.isValid())
        return {};
    switch (m_def.type) {
    case FieldType::String:
        if (v.typeId() == QMetaType::QString) {
            // Reads the text in place, without a copy, as this runs for each text value loaded.
            const QString &s = *static_cast<const QString *>(v.constData());
            if (s.isEmpty())
                return {};
            if (m_def.size > 0 && s.size() > m_def.size)
                return s.left(m_def.size);
        }
        return v;
    case FieldType::Memo:
        if (v.typeId() == QMetaType::QByteArray) {
            // Memo text may arrive as bytes, which are taken as UTF-8.
            const QString s = QString::fromUtf8(v.toByteArray());
            return s.isEmpty() ? QVariant() : QVariant(s);
        }
        return converter(v);
    case FieldType::Currency:
        return QVariant::fromValue(Currency::fromVariant(v));
    case FieldType::Decimal:
        // The engine's value may carry another number of decimals; it is brought to the column's
        // scale, as converter does.
        return normalizarDecimal(TextoDecimalDe(v), m_def.scale);
    case FieldType::Float:
        return v.toDouble();
    case FieldType::Integer:
        return v.typeId() == QMetaType::Int ? v : converter(v);
    case FieldType::Date:
        return v.typeId() == QMetaType::QDate ? v : converter(v);
    default:
        return converter(v);
    }
}

// The plain text of the value, without the field's own formats; textoPadrao falls back on it. Null
// gives an empty text.
QString Field::asString() const
{
    const QVariant &v = value();
    if (v.isNull())
        return {};
    switch (m_def.type) {
    case FieldType::Float:
        return Formato::FormatFloat(QString(), TextoDecimalDe(v));
    case FieldType::Currency:
    case FieldType::Decimal:
        return Formato::FormatFloat(QString(), asDecimal());
    case FieldType::Date:
        return textoData(v.toDate());
    case FieldType::Time:
        return v.toTime().toString(FormatoHora);
    case FieldType::DateTime: {
        const QDateTime dt = v.toDateTime();
        // A time of midnight is left out, so a date-time holding just a day reads like a date.
        return dt.time() == QTime(0, 0) ? textoData(dt.date()) : textoData(dt.date()) + u' ' + dt.time().toString(FormatoHora);
    }
    case FieldType::Integer:
    case FieldType::LargeInt:
        return textoInteiro(v);
    case FieldType::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Blob:
        return QString::fromUtf8(v.toByteArray());
    default:
        // Every text cell of a grid comes through here: a text is shared, not converted.
        if (v.typeId() == QMetaType::QString)
            return *static_cast<const QString *>(v.constData());
        return v.toString();
    }
}

void Field::setAsString(const QString &texto)
{
    setValue(texto);
}

// Null gives 0, so callers that must tell the two apart have to look at value() itself.
qint64 Field::asLargeInt() const
{
    const QVariant &v = value();
    if (v.isNull())
        return 0;
    if (ehCurrency(v))
        return v.value<Currency>().units() / Currency::Scale;
    // A Decimal is stored as text, and the direct integer conversion would fail on its fraction.
    // Going through double cuts it towards zero: "12.75" gives 12.
    if (v.typeId() == QMetaType::QString && m_def.type != FieldType::String)
        return qint64(v.toString().toDouble());
    return v.toLongLong();
}

double Field::asFloat() const
{
    const QVariant &v = value();
    if (v.isNull())
        return 0;
    if (ehCurrency(v))
        return v.value<Currency>().toDouble();
    // Text columns may hold numbers as typed, so they are read with the rules for typed decimals;
    // what cannot be read counts as 0.
    if (m_def.type == FieldType::String || m_def.type == FieldType::Memo)
        return Formato::LerDecimal(v.toString()).value_or(QStringLiteral("0")).toDouble();
    return v.toDouble();
}

Currency Field::asCurrency() const
{
    const QVariant &v = value();
    if (v.isNull())
        return {};
    if (ehCurrency(v))
        return v.value<Currency>();
    // Text is read in the Brazilian form, and unreadable text gives zero. Other types convert
    // without that reading.
    if (m_def.type == FieldType::String || m_def.type == FieldType::Memo)
        return Currency::parseBr(v.toString()).value_or(Currency());
    return Currency::fromVariant(v);
}

// Gives the exact decimal text with no detour through double; null and unreadable text give "0".
QString Field::asDecimal() const
{
    const QVariant &v = value();
    if (v.isNull())
        return QStringLiteral("0");
    if (m_def.type == FieldType::String || m_def.type == FieldType::Memo)
        return Formato::LerDecimal(v.toString()).value_or(QStringLiteral("0"));
    return TextoDecimalDe(v);
}

// Null and unreadable text give an invalid QDate, so callers must test isValid() before using the
// result.
QDate Field::asDate() const
{
    const QVariant &v = value();
    if (v.typeId() == QMetaType::QString)
        return Formato::LerData(v.toString()).value_or(QDate());
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}

QDateTime Field::asDateTime() const
{
    const QVariant &v = value();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    if (v.typeId() == QMetaType::QString)
        return Formato::LerDataHora(v.toString()).value_or(QDateTime());
    return v.toDateTime();
}

bool Field::asBoolean() const
{
    const QVariant &v = value();
    if (v.typeId() == QMetaType::QString)
        return converter(v).toBool();
    return v.toBool();
}

QByteArray Field::asBytes() const
{
    const QVariant &v = value();
    return v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
}

// The text used when no onGetText handler is set. `display` separates the text shown from the text
// offered for editing.
QString Field::textoPadrao(bool display) const
{
    const QVariant &v = value();
    if (v.isNull())
        return {};
    // Numbers are edited in their display format unless an edit format is given.
    const bool formatoExibicao = display || m_editFormat.isEmpty();
    // Two prepared formats exist; the edit one is used just when editing with an edit format set.
    const Formato::FormatoNumerico &numero = formatoExibicao ? m_numeroExibicao : m_numeroEdicao;
    switch (m_def.type) {
    case FieldType::String:
        // The mask is applied for display only; for editing the bare value is returned.
        if (display && !m_editMask.isEmpty())
            return m_mascara.formatar(v.toString());
        return asString();
    case FieldType::Integer:
    case FieldType::LargeInt: {
        const QString texto = textoInteiro(v);
        // Without a format an integer keeps its plain digits and skips the formatter.
        return (formatoExibicao ? m_displayFormat : m_editFormat).isEmpty() ? texto : numero.formatar(texto);
    }
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::Decimal:
        return numero.formatar(TextoDecimalDe(v));
    case FieldType::Date:
    case FieldType::DateTime:
        // When editing, dates ignore the display format and keep the plain form of asString.
        if (display && !m_displayFormat.isEmpty())
            return v.toDateTime().toString(m_dataExibicao);
        return asString();
    default:
        return asString();
    }
}

// Prepares the format both as a number and as a date without looking at the field's type;
// textoPadrao picks the one that fits. The text and its prepared forms must change together, so
// m_displayFormat should not be set alone.
void Field::setDisplayFormat(const QString &f)
{
    m_displayFormat = f;
    m_numeroExibicao = Formato::FormatoNumerico(f);
    m_dataExibicao = formatoDataQt(f);
}

void Field::setEditFormat(const QString &f)
{
    m_editFormat = f;
    m_numeroEdicao = Formato::FormatoNumerico(f);
}

// Keeps the mask's text beside its prepared form: the text is tested for emptiness and checked
// against input, the prepared form does the formatting.
void Field::setEditMask(const QString &m)
{
    m_editMask = m;
    m_mascara = Formato::MascaraEdicao(m);
}

// A handler replaces the standard text altogether. It takes a non-const Field, hence the cast;
// false tells it that the text is for editing.
QString Field::text() const
{
    if (onGetText)
        return onGetText(const_cast<Field &>(*this), false);
    return textoPadrao(false);
}

QString Field::displayText() const
{
    if (onGetText)
        return onGetText(const_cast<Field &>(*this), true);
    return textoPadrao(true);
}

// With a handler set nothing is stored here; the handler has to write the value itself.
void Field::setText(const QString &texto)
{
    if (onSetText)
        onSetText(*this, texto);
    else
        setAsString(texto);
}

void Field::setEditText(const QString &digitado)
{
    if (m_editMask.isEmpty()) {
        setText(digitado);
        return;
    }
    // A mask left blank clears the value; anything typed must meet it.
    const bool emBranco = digitado == m_mascara.formatar(QString());
    // The blank case is let through first, because an untouched mask need not satisfy its own
    // required positions.
    if (!emBranco && !Formato::MascaraAtendida(m_editMask, digitado))
        throw DataSetError(QStringLiteral("Invalid input value"));
    // Goes through setText and not setValue, so that an onSetText handler also sees masked input.
    setText(Formato::ValorDaMascara(m_editMask, digitado));
}

// The flag passed to m_focus separates this request (false) from showControl (true); without a
// callback both do nothing.
void Field::focusControl()
{
    if (m_focus)
        m_focus(false);
}

void Field::showControl()
{
    if (m_focus)
        m_focus(true);
}

// Orders two values of the same column as -1, 0 or 1. Both should be in the stored form that
// converter gives. Nulls come before everything else and equal each other.
int compararValores(FieldType tipo, const QVariant &a, const QVariant &b)
{
    const bool na = a.isNull(), nb = b.isNull();
    if (na || nb)
        return na == nb ? 0 : na ? -1 : 1;
    // Needs no more than "<" from the type, so it serves dates, money and bytes alike.
    const auto sinal = [](auto x, auto y) { return x < y ? -1 : y < x ? 1 : 0; };
    switch (tipo) {
    case FieldType::String:
    case FieldType::Memo: {
        const int r = colacao().compare(a.toString(), b.toString());
        return r < 0 ? -1 : r > 0 ? 1 : 0;
    }
    case FieldType::Integer:
    case FieldType::LargeInt:
        return sinal(a.toLongLong(), b.toLongLong());
    case FieldType::Float:
        return sinal(a.toDouble(), b.toDouble());
    case FieldType::Currency:
        return sinal(a.value<Currency>(), b.value<Currency>());
    case FieldType::Decimal:
        // As plain text "10" would sort before "9", so decimals need the numeric comparison.
        return compararDecimais(a.toString(), b.toString());
    case FieldType::Date:
        return sinal(a.toDate(), b.toDate());
    case FieldType::Time:
        return sinal(a.toTime(), b.toTime());
    case FieldType::DateTime:
        return sinal(a.toDateTime(), b.toDateTime());
    case FieldType::Boolean:
        return sinal(a.toBool(), b.toBool());
    case FieldType::Blob:
        return sinal(a.toByteArray(), b.toByteArray());
    }
    return 0;
}

bool valoresIguais(FieldType tipo, const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    // Texts are compared exactly, since the collation may rank two different texts as equal, which
    // is fine for sorting but would hide a change. Other types use compararValores, so the
    // decimals "1.5" and "1.50" are equal.
    if (tipo == FieldType::String || tipo == FieldType::Memo)
        return a.toString() == b.toString();
    return compararValores(tipo, a, b) == 0;
}

} // namespace ds
