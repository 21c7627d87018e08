/*
 * Edits INI files as a plain list of text lines instead of a parsed model, so lines that a change
 * does not touch keep their text and place. Nothing is cached: each lookup or change loads the
 * file through readLines, gets the section's line range from findSection and recognises keys
 * through keyOf. The two changing methods then pass the whole list to writeLines. An IniFile holds
 * only its path, so a later call sees what another object has written there.
 */
#include "platform/ini/IniFile.h"

#include "platform/core/Windows1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <stdexcept>

namespace {

bool isSectionLine(const QString &trimmed)
{
    return trimmed.startsWith(u'[') && trimmed.endsWith(u']');
}

QString sectionName(const QString &trimmed)
{
    return trimmed.mid(1, trimmed.size() - 2).trimmed();
}

bool isComment(const QString &trimmed)
{
    return trimmed.startsWith(u';') || trimmed.startsWith(u'#');
}

// The key of a "key=value" line, or an empty text.
QString keyOf(const QString &line)
{
    const QString trimmed = line.trimmed();
    // The section test comes before the search for "=", so "[a=b]" is a header and not a key.
    if (trimmed.isEmpty() || isComment(trimmed) || isSectionLine(trimmed))
        return {};
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? QString() : line.left(eq).trimmed();
}

// Cuts at the first "=", so "url=a=b" gives "a=b". Callers check first that keyOf found a key,
// because a line without "=" would come back whole.
QString valueOf(const QString &line)
{
    return line.mid(line.indexOf(u'=') + 1).trimmed();
}

// Index range [first, end) of the lines of a section; first == -1 when missing.
std::pair<qsizetype, qsizetype> findSection(const QStringList &lines, const QString &section)
{
    qsizetype first = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString t = lines.at(i).trimmed();
        if (!isSectionLine(t))
            continue;
        // Any later header ends the range, so when a section name is repeated only its first block
        // is seen.
        if (first >= 0)
            return {first, i};
        if (sectionName(t).compare(section, Qt::CaseInsensitive) == 0)
            first = i + 1;
    }
    return {first, lines.size()};
}

} // namespace

QString decodeUtf8OrWindows1252(const QByteArray &bytes)
{
    // Stateless makes a sequence cut off at the end count as an error instead of being held for a
    // next call. Text ending in a lone 0xE7 therefore reaches the Windows-1252 branch.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() converts only when its result becomes a QString, so this must be a QString, not
    // auto, for hasError() to be meaningful below.
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return Windows1252::decodificar(bytes);
}

IniFile::IniFile(QString path)
    : m_path(std::move(path))
{
}

bool IniFile::exists() const
{
    return QFileInfo(m_path).isFile();
}

QStringList IniFile::readLines() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    // Read as Windows-1252, these three bytes would become characters before a first-line
    // "[Section]" and hide it.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QString text = decodeUtf8OrWindows1252(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(u'\n');
    // "a\n" splits into "a" and an empty text. Dropping that last piece keeps each write from
    // adding a blank line, since writeLines ends every line itself.
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

void IniFile::writeLines(const QStringList &lines)
{
    const QFileInfo info(m_path);
    if (!QDir().mkpath(info.absolutePath()))
        throw std::runtime_error(QStringLiteral("Não foi possível criar a pasta %1").arg(info.absolutePath()).toStdString());
    // QSaveFile replaces the target only in commit(), which is reached only after a full write, so
    // a failure leaves the old file in place.
    QSaveFile file(m_path);
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toUtf8() + "\r\n";
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(m_path, file.errorString()).toStdString());
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const QStringList lines = readLines();
    const auto [first, end] = findSection(lines, section);
    if (first < 0)
        return defaultValue;
    for (qsizetype i = first; i < end; ++i) {
        // The empty test keeps a search for an empty key from matching a blank line or a comment.
        if (keyOf(lines.at(i)).compare(key, Qt::CaseInsensitive) == 0 && !keyOf(lines.at(i)).isEmpty())
            return valueOf(lines.at(i));
    }
    return defaultValue;
}

QStringList IniFile::keys(const QString &section) const
{
    const QStringList lines = readLines();
    const auto [first, end] = findSection(lines, section);
    QStringList result;
    // A missing section starts the loop at its end, so the result is empty.
    for (qsizetype i = first < 0 ? end : first; i < end; ++i) {
        const QString k = keyOf(lines.at(i));
        if (!k.isEmpty())
            result << k;
    }
    return result;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    QStringList lines = readLines();
    const QString entry = key + u'=' + value;
    auto [first, end] = findSection(lines, section);
    if (first < 0) {
        if (!lines.isEmpty() && !lines.constLast().trimmed().isEmpty())
            lines << QString();
        lines << u'[' + section + u']' << entry;
        writeLines(lines);
        return;
    }
    for (qsizetype i = first; i < end; ++i) {
        if (!keyOf(lines.at(i)).isEmpty() && keyOf(lines.at(i)).compare(key, Qt::CaseInsensitive) == 0) {
            lines[i] = entry;
            writeLines(lines);
            return;
        }
    }
    // New key: after the section's last non-blank line.
    qsizetype at = end;
    // With "[A]", "x=1", "", "[B]" the range is 1 to 3. It steps back to 2, so the new key lands
    // before the blank line.
    while (at > first && lines.at(at - 1).trimmed().isEmpty())
        --at;
    lines.insert(at, entry);
    writeLines(lines);
}

void IniFile::replaceSection(const QString &section, const QList<std::pair<QString, QString>> &entries)
{
    QStringList lines = readLines();
    auto [first, end] = findSection(lines, section);
    if (first < 0) {
        if (!lines.isEmpty() && !lines.constLast().trimmed().isEmpty())
            lines << QString();
        lines << u'[' + section + u']';
        // The new section is an empty range at the end of the list, so the removal below does
        // nothing and the insertion is shared.
        first = end = lines.size();
    }
    // Blank lines before the next section stay.
    while (end > first && lines.at(end - 1).trimmed().isEmpty())
        --end;
    // Everything left in the range goes, including comments between the keys.
    lines.remove(first, end - first);
    for (const auto &[key, value] : entries)
        lines.insert(first++, key + u'=' + value);
    writeLines(lines);
}
