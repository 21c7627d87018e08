/*
 * Reads and writes the client datasets' XML packets. Reading decodes the bytes, walks the document
 * once collecting fields, change log and raw rows, and then merges the rows into their final
 * places. Writing builds the whole text in memory, with a quick path for the rows and the XML
 * writer as fallback, and touches the disk only at the end. Both directions share one table of
 * type names and one set of date formats, so a change to either affects old files as well as new
 * ones.
 */
#include "platform/data/PacoteXml.h"

#include "platform/core/Currency.h"
#include "platform/core/Windows1252.h"
#include "platform/data/TextoDecimal.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <optional>

namespace ds {

namespace {

// How each field type is written in the packet's metadata.
struct TipoXml
{
    FieldType tipo;
    const char *fieldtype;
    const char *subtype;
};

// Searched by type when writing and by fieldtype plus subtype when reading. Memo and Blob have no
// entry, which is how both directions come to refuse them.
const TipoXml tiposXml[] = {
    {FieldType::String, "string", nullptr},
    {FieldType::Integer, "i4", nullptr},
    {FieldType::LargeInt, "i8", nullptr},
    {FieldType::Float, "r8", nullptr},
    {FieldType::Currency, "r8", "Money"},
    {FieldType::Decimal, "fixed", nullptr},
    {FieldType::Date, "date", nullptr},
    {FieldType::Time, "time", nullptr},
    {FieldType::DateTime, "dateTime", nullptr},
    {FieldType::Boolean, "boolean", nullptr},
};

const QString formatoData = QStringLiteral("yyyyMMdd");
// The milliseconds follow the seconds with no separator: 14:05:09.250 is written 14:05:09250.
const QString formatoHora = QStringLiteral("HH:mm:sszzz");
const QString formatoDataHora = QStringLiteral("yyyyMMdd'T'HH:mm:sszzz");
// NUMERIC's widest precision in the database.
constexpr int PrecisaoDecimal = 18;

// RowState flags of a saved change log: the original of a changed row, a
// deleted row and an unused slot are not part of the merged rows.
constexpr int EstadoOriginal = 0x01;
constexpr int EstadoExcluido = 0x02;
constexpr int EstadoSemUso = 0x20;

[[noreturn]] void falhar(const QString &mensagem)
{
    throw ErroPacoteXml(mensagem.toStdString());
}

[[noreturn]] void arquivoDanificado(const QString &caminho, const QString &motivo)
{
    falhar(QStringLiteral("O arquivo %1 está danificado: %2").arg(caminho, motivo));
}

// Bytes in Windows-1252 unless the file says it is UTF-8.
QString decodificar(const QByteArray &bytes)
{
    static const QRegularExpression declaracaoUtf8(QStringLiteral(R"(^<\?xml[^>]*encoding\s*=\s*["']utf-8["'])"),
                                                   QRegularExpression::CaseInsensitiveOption);
    // The byte order mark is cut off before decoding, so the text begins at the XML declaration.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    // Latin-1 gives one character for each byte, so the declaration can be searched before the
    // encoding is known. Only the first 100 bytes are looked at.
    if (declaracaoUtf8.match(QString::fromLatin1(bytes.left(100))).hasMatch())
        return QString::fromUtf8(bytes);
    return Windows1252::decodificar(bytes);
}

// Gives the text that valorDoTexto reads back. Both row writers call it and skip nulls beforehand,
// since a null number would otherwise come out as 0.
QString textoDoValor(const CampoPacote &campo, const QVariant &valor)
{
    switch (campo.tipo) {
    case FieldType::String:
        return valor.toString();
    case FieldType::Integer:
    case FieldType::LargeInt:
        return QString::number(valor.toLongLong());
    case FieldType::Float:
        // The fewest digits that still read back as the same double.
        return QString::number(valor.toDouble(), 'g', QLocale::FloatingPointShortest);
    case FieldType::Currency: {
        QString texto = Currency::fromVariant(valor).toSql(4);
        // Trailing zeros go first, then a point left bare: 12.5000 becomes 12.5 and 100.0000
        // becomes 100. The point stops the loop before it reaches the zeros of the whole part.
        while (texto.endsWith(u'0'))
            texto.chop(1);
        if (texto.endsWith(u'.'))
            texto.chop(1);
        return texto;
    }
    case FieldType::Decimal:
        // A text that is not a decimal stops the save instead of reaching the file.
        if (const auto partes = SepararDecimal(valor.toString().trimmed(), u'.'))
            return partes->texto();
        falhar(QStringLiteral("Valor decimal inválido no campo %1: %2").arg(campo.nome, valor.toString()));
    case FieldType::Date:
        return valor.toDate().toString(formatoData);
    case FieldType::Time:
        return valor.toTime().toString(formatoHora);
    case FieldType::DateTime:
        return valor.toDateTime().toString(formatoDataHora);
    case FieldType::Boolean:
        return valor.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case FieldType::Memo:
    case FieldType::Blob:
        break;
    }
    falhar(QStringLiteral("O campo %1 não pode ser gravado em arquivo XML").arg(campo.nome));
}

// The value of a ROW attribute; an invalid QVariant when the text does not fit the type.
QVariant valorDoTexto(FieldType tipo, const QString &texto)
{
    bool ok = false;
    switch (tipo) {
    case FieldType::String:
        return texto;
    case FieldType::Integer: {
        const int n = texto.toInt(&ok);
        return ok ? QVariant(n) : QVariant();
    }
    case FieldType::LargeInt: {
        const qlonglong n = texto.toLongLong(&ok);
        return ok ? QVariant(n) : QVariant();
    }
    case FieldType::Float: {
        const double d = texto.toDouble(&ok);
        return ok ? QVariant(d) : QVariant();
    }
    case FieldType::Currency: {
        // The direct reading is tried first, so an ordinary amount does not pass through a double.
        if (const auto c = Currency::parseSql(texto))
            return QVariant::fromValue(*c);
        // A float written with an exponent by another program.
        const double d = texto.toDouble(&ok);
        return ok ? QVariant::fromValue(Currency::fromVariant(d)) : QVariant();
    }
    case FieldType::Decimal:
        if (const auto partes = SepararDecimal(texto.trimmed(), u'.'))
            return partes->texto();
        return {};
    case FieldType::Date: {
        const QDate d = QDate::fromString(texto, formatoData);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case FieldType::Time: {
        const QTime t = QTime::fromString(texto, formatoHora);
        return t.isValid() ? QVariant(t) : QVariant();
    }
    case FieldType::DateTime: {
        const QDateTime dt = QDateTime::fromString(texto, formatoDataHora);
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    case FieldType::Boolean:
        if (texto.compare(u"TRUE", Qt::CaseInsensitive) == 0)
            return true;
        if (texto.compare(u"FALSE", Qt::CaseInsensitive) == 0)
            return false;
        return {};
    case FieldType::Memo:
    case FieldType::Blob:
        break;
    }
    return {};
}

// Reads one packet from its decoded text. ler() uses up the stream and fills the members as it
// goes, so an object serves for a single call.
class Leitor
{
public:
    Leitor(const QString &caminho, const QString &texto)
        : m_caminho(caminho), m_xml(texto)
    {
    }

    Pacote ler()
    {
        if (!m_xml.readNextStartElement() || m_xml.name() != u"DATAPACKET")
            danificado(QStringLiteral("falta o elemento DATAPACKET"));
        bool temMetadados = false;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"METADATA") {
                lerMetadados();
                temMetadados = true;
            } else if (m_xml.name() == u"ROWDATA") {
                // Rows are read by the field names and types found in METADATA, so that element
                // has to come first.
                if (!temMetadados)
                    danificado(QStringLiteral("ROWDATA antes de METADATA"));
                lerLinhas();
            } else {
                m_xml.skipCurrentElement();
            }
        }
        // The loop above stops at the end of the root or at an error. Reading on to the end of the
        // document brings out malformed content after the root, which the next check reports.
        while (!m_xml.atEnd())
            m_xml.readNext();
        if (m_xml.hasError())
            danificado(m_xml.errorString());
        if (!temMetadados)
            danificado(QStringLiteral("falta o elemento METADATA"));
        return mesclar();
    }

private:
    [[noreturn]] void danificado(const QString &motivo) const
    {
        // The parser's own error is preferred to the given reason: a file cut off before its root
        // is reported as a syntax error, not as a lacking element.
        arquivoDanificado(m_caminho, m_xml.hasError() ? m_xml.errorString() : motivo);
    }

    void lerMetadados()
    {
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"FIELDS") {
                while (m_xml.readNextStartElement()) {
                    if (m_xml.name() == u"FIELD")
                        m_pacote.campos.append(lerCampo());
                    // lerCampo takes only attributes and leaves the reader on the start tag, so
                    // this step moves past the element whether it was a FIELD or not.
                    m_xml.skipCurrentElement();
                }
            } else {
                if (m_xml.name() == u"PARAMS") {
                    const QXmlStreamAttributes a = m_xml.attributes();
                    lerRegistroDeAlteracoes(a.value(QLatin1StringView("CHANGE_LOG")));
                }
                m_xml.skipCurrentElement();
            }
        }
    }

    CampoPacote lerCampo()
    {
        const QXmlStreamAttributes a = m_xml.attributes();
        CampoPacote campo;
        campo.nome = a.value(QLatin1StringView("attrname")).toString();
        const QStringView fieldtype = a.value(QLatin1StringView("fieldtype"));
        const QStringView subtype = a.value(QLatin1StringView("SUBTYPE"));
        // The subtype must agree too: r8 with Money is Currency, while r8 alone is Float. An entry
        // without a subtype accepts only an empty one, so an unlisted subtype ends in the error
        // below.
        const auto tipo = std::find_if(std::begin(tiposXml), std::end(tiposXml), [&](const TipoXml &t) {
            return fieldtype == QLatin1StringView(t.fieldtype) && (t.subtype ? subtype == QLatin1StringView(t.subtype) : subtype.isEmpty());
        });
        if (campo.nome.isEmpty() || tipo == std::end(tiposXml))
            danificado(QStringLiteral("campo %1 de tipo desconhecido (%2)").arg(campo.nome, fieldtype.toString()));
        campo.tipo = tipo->tipo;
        // An absent or unreadable width becomes 0 and is not an error.
        campo.tamanho = a.value(QLatin1StringView(campo.tipo == FieldType::Decimal ? "DECIMALS" : "WIDTH")).toInt();
        campo.obrigatorio = a.value(QLatin1StringView("required")).compare(u"true", Qt::CaseInsensitive) == 0;
        return campo;
    }

    // Triples "row original-row kind" (1-based rows of ROWDATA): a changed
    // row takes the place of the original it replaces.
    void lerRegistroDeAlteracoes(QStringView texto)
    {
        const QList<QStringView> numeros = texto.split(u' ', Qt::SkipEmptyParts);
        // With "3 1 8 4 0 4" the first triple stores 2 -> 0, turned to 0-based rows, and the
        // second is skipped because its original is 0. The third number of a triple is not used,
        // and an incomplete triple at the end is ignored.
        for (qsizetype i = 0; i + 2 < numeros.size(); i += 3) {
            const int linha = numeros.at(i).toInt();
            const int original = numeros.at(i + 1).toInt();
            if (linha > 0 && original > 0)
                m_substitui.insert(linha - 1, original - 1);
        }
    }

    void lerLinhas()
    {
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"ROW") {
                const QXmlStreamAttributes a = m_xml.attributes();
                QVector<QVariant> valores(m_pacote.campos.size());
                for (qsizetype i = 0; i < m_pacote.campos.size(); ++i) {
                    const CampoPacote &campo = m_pacote.campos.at(i);
                    // An absent attribute leaves the invalid QVariant the vector was built with,
                    // which stands for null. An attribute that is present has to fit its type: an
                    // empty one is good for a text but damages the file for a number.
                    if (!a.hasAttribute(campo.nome))
                        continue;
                    const QString texto = a.value(campo.nome).toString();
                    valores[i] = valorDoTexto(campo.tipo, texto);
                    if (!valores[i].isValid())
                        danificado(QStringLiteral("valor inválido no campo %1: %2").arg(campo.nome, texto));
                }
                // Every row is kept here, deleted ones included, because the change log refers to
                // rows by their position in ROWDATA. Without a RowState the state is 0, a plain
                // row.
                m_linhas.append({std::move(valores), a.value(QLatin1StringView("RowState")).toInt()});
            }
            m_xml.skipCurrentElement();
        }
    }

    // The rows as they stand after the saved changes, in their places.
    Pacote mesclar()
    {
        QList<std::pair<qsizetype, qsizetype>> ordem;  // (place, row)
        for (qsizetype i = 0; i < m_linhas.size(); ++i) {
            if (m_linhas.at(i).estado & (EstadoOriginal | EstadoExcluido | EstadoSemUso))
                continue;
            qsizetype lugar = i;
            // A row changed more than once is followed back link by link to the first original:
            // with 4 -> 2 and 2 -> 0, row 4 gets place 0. The step limit ends the walk if a
            // damaged log forms a circle.
            for (int passos = 0; m_substitui.contains(lugar) && passos < m_linhas.size(); ++passos)
                lugar = m_substitui.value(lugar);
            ordem.append({lugar, i});
        }
        // Pairs compare by place and then by row, so rows that share a place keep their file
        // order.
        std::stable_sort(ordem.begin(), ordem.end());
        for (const auto &[lugar, linha] : ordem)
            m_pacote.linhas.append(m_linhas.at(linha).valores);
        return m_pacote;
    }

    struct LinhaLida
    {
        QVector<QVariant> valores;
        int estado;
    };

    QString m_caminho;
    QXmlStreamReader m_xml;
    // The fields are filled while METADATA is read; the rows are added only by mesclar.
    Pacote m_pacote;
    QList<LinhaLida> m_linhas;
    // From a changed row to the row it replaces, both 0-based. If the log names a changed row
    // twice, the later triple wins.
    QHash<qsizetype, qsizetype> m_substitui;
};

} // namespace

Pacote LerPacoteXml(const QString &caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        falhar(QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(caminho, arquivo.errorString()));
    return Leitor(caminho, decodificar(arquivo.readAll())).ler();
}

namespace {

// A value the writer takes as it stands but for its markup characters: none
// below a blank (tab, line feeds escaped, the rest refused) nor U+FFFE/U+FFFF.
bool SoMarcacao(QStringView valor)
{
    for (const QChar c : valor) {
        const char16_t u = c.unicode();
        // The test runs on UTF-16 units. A character beyond U+FFFF comes as two surrogates, both
        // below 0xFFFE, so it passes.
        if (u < 0x20 || u >= 0xFFFE)
            return false;
    }
    return true;
}

// `valor` with its markup escaped as the writer escapes an attribute's value.
void AcrescentarEscapado(QString &texto, QStringView valor)
{
    // Start of the stretch not copied yet. For a&b, the entity makes the loop copy "a", add &amp;
    // and move the start to 2; the "b" is copied after the loop.
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < valor.size(); ++i) {
        QLatin1StringView entidade;
        switch (valor.at(i).unicode()) {
        case u'<':
            entidade = QLatin1StringView("&lt;");
            break;
        case u'>':
            entidade = QLatin1StringView("&gt;");
            break;
        case u'&':
            entidade = QLatin1StringView("&amp;");
            break;
        case u'"':
            entidade = QLatin1StringView("&quot;");
            break;
        default:
            // This continues the for loop, so ordinary characters are not added one by one but
            // wait for the next entity or the end.
            continue;
        }
        texto += valor.sliced(inicio, i - inicio);
        texto += entidade;
        inicio = i + 1;
    }
    texto += valor.sliced(inicio);
}

// The packet's rows as the writer writes them (each an empty ROW element with
// one attribute per value that is neither null nor empty); none when a value
// needs more than its markup escaped, which the writer alone handles. The
// writer costs many times more per attribute than this copy.
std::optional<QString> LinhasDiretas(const Pacote &pacote)
{
    QString texto;
    for (const QVector<QVariant> &linha : pacote.linhas) {
        texto += QLatin1StringView("<ROW");
        // A row shorter than the field list is accepted, its lacking values being written like
        // nulls.
        for (qsizetype i = 0; i < pacote.campos.size() && i < linha.size(); ++i) {
            if (linha.at(i).isNull())
                continue;
            const QString valor = textoDoValor(pacote.campos.at(i), linha.at(i));
            if (valor.isEmpty())
                continue;
            // One such value gives up the whole text; the caller then writes the rows again from
            // the first through the XML writer.
            if (!SoMarcacao(valor))
                return std::nullopt;
            texto += u' ';
            texto += pacote.campos.at(i).nome;
            texto += QLatin1StringView("=\"");
            AcrescentarEscapado(texto, valor);
            texto += u'"';
        }
        texto += QLatin1StringView("/>");
    }
    return texto;
}

} // namespace

void GravarPacoteXml(const QString &caminho, const Pacote &pacote)
{
    QString texto;
    // Writing into a string, the writer names no encoding in the declaration, which is why
    // decodificar later takes the bytes as Windows-1252.
    QXmlStreamWriter xml(&texto);
    xml.writeStartDocument(QStringLiteral("1.0"), true);
    xml.writeStartElement(QStringLiteral("DATAPACKET"));
    xml.writeAttribute(QStringLiteral("Version"), QStringLiteral("2.0"));
    xml.writeStartElement(QStringLiteral("METADATA"));
    xml.writeStartElement(QStringLiteral("FIELDS"));
    for (const CampoPacote &campo : pacote.campos) {
        // A type without an entry is refused here, before the disk is touched, even when the
        // packet has no rows.
        const auto tipo = std::find_if(std::begin(tiposXml), std::end(tiposXml), [&](const TipoXml &t) { return t.tipo == campo.tipo; });
        if (tipo == std::end(tiposXml))
            falhar(QStringLiteral("O campo %1 não pode ser gravado em arquivo XML").arg(campo.nome));
        xml.writeEmptyElement(QStringLiteral("FIELD"));
        xml.writeAttribute(QStringLiteral("attrname"), campo.nome);
        xml.writeAttribute(QStringLiteral("fieldtype"), QLatin1StringView(tipo->fieldtype));
        if (campo.tipo == FieldType::Decimal) {
            xml.writeAttribute(QStringLiteral("DECIMALS"), QString::number(campo.tamanho));
            xml.writeAttribute(QStringLiteral("WIDTH"), QString::number(PrecisaoDecimal));
        }
        if (campo.obrigatorio)
            xml.writeAttribute(QStringLiteral("required"), QStringLiteral("true"));
        if (tipo->subtype)
            xml.writeAttribute(QStringLiteral("SUBTYPE"), QLatin1StringView(tipo->subtype));
        if (campo.tipo == FieldType::String)
            xml.writeAttribute(QStringLiteral("WIDTH"), QString::number(campo.tamanho));
    }
    xml.writeEndElement();
    xml.writeEmptyElement(QStringLiteral("PARAMS"));
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("ROWDATA"));
    // With no rows the quick path is skipped and the loop below writes nothing, so ROWDATA simply
    // stays an empty element.
    const std::optional<QString> linhasDiretas = pacote.linhas.isEmpty() ? std::nullopt : LinhasDiretas(pacote);
    if (!linhasDiretas) {
        for (const QVector<QVariant> &linha : pacote.linhas) {
            xml.writeEmptyElement(QStringLiteral("ROW"));
            for (qsizetype i = 0; i < pacote.campos.size() && i < linha.size(); ++i) {
                if (linha.at(i).isNull())
                    continue;
                // An empty text (or an invalid date) is a null: no attribute either.
                const QString valor = textoDoValor(pacote.campos.at(i), linha.at(i));
                if (!valor.isEmpty())
                    xml.writeAttribute(pacote.campos.at(i).nome, valor);
            }
        }
    }
    // Closes the elements still open. A ROWDATA that got no content comes out as <ROWDATA/>, the
    // exact text searched for below.
    xml.writeEndDocument();
    // Control characters have no place in XML; refuse rather than drop them.
    if (xml.hasError())
        falhar(QStringLiteral("O arquivo %1 não pode guardar os caracteres de controle dos dados").arg(caminho));
    // The rows go where the writer closed the element it was given empty.
    if (linhasDiretas) {
        static const QString Vazio = QStringLiteral("<ROWDATA/>");
        // A field name cannot be mistaken for this mark, since the writer escapes the < of
        // attribute values.
        const qsizetype onde = texto.lastIndexOf(Vazio);
        texto.replace(onde, Vazio.size(), QStringLiteral("<ROWDATA>") + *linhasDiretas + QStringLiteral("</ROWDATA>"));
    }

    // A character with no Windows-1252 code is written as a numeric reference, U+4E2D as &#20013;,
    // which an XML reader turns back into the character. This has to come after all the markup is
    // built, or the & would be escaped again.
    const QByteArray bytes = Windows1252::codificar(texto, [](char32_t c) { return "&#" + QByteArray::number(uint(c)) + ';'; });
    QSaveFile arquivo(caminho);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed or
    // short write leaves the earlier file as it was.
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(bytes) != bytes.size() || !arquivo.commit())
        falhar(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(caminho, arquivo.errorString()));
}

} // namespace ds
