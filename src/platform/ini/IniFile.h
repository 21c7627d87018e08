#pragma once

#include <QString>
#include <QStringList>

// The INI format people hand-edit on Windows: "[Section]" lines and
// "key=value" lines. Values are kept exactly as written (backslashes are
// literal, nothing is quoted or escaped); sections and keys are found without
// regard to case; comments, blank lines and the order of keys survive a write.
// Files are written in UTF-8; a file that is not valid UTF-8 (one brought from
// a Windows installation) is read as Windows-1252.
class IniFile
{
public:
    explicit IniFile(QString path);

    const QString &path() const { return m_path; }
    bool exists() const;

    // Missing file, section or key: the default.
    QString readString(const QString &section, const QString &key, const QString &defaultValue = {}) const;
    QStringList keys(const QString &section) const;

    // Creates the file and the section when missing. Throws std::runtime_error
    // (with a Portuguese text) when the file cannot be written.
    void writeString(const QString &section, const QString &key, const QString &value);
    // The section then holds exactly these keys, in this order (created when missing).
    void replaceSection(const QString &section, const QList<std::pair<QString, QString>> &entries);

private:
    QStringList readLines() const;
    void writeLines(const QStringList &lines);

    QString m_path;
};

// Decodes bytes as UTF-8, or as Windows-1252 when they are not valid UTF-8.
QString decodeUtf8OrWindows1252(const QByteArray &bytes);
