#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// A temporary folder of its own for as long as it lives: the program's
// working folders below the temporary folder (e-mail attachments, remittance
// files) start empty, also when a test runs twice in one process, and are
// removed after it. The folder the program had comes back at the end.
class PastaTemporariaPropria
{
public:
    PastaTemporariaPropria()
        : m_anterior(qgetenv("TMPDIR"))
        , m_pasta(QDir::tempPath() + QStringLiteral("/velq-propria-XXXXXX"))
    {
        if (m_pasta.isValid())
            qputenv("TMPDIR", QFile::encodeName(m_pasta.path()));
    }
    ~PastaTemporariaPropria()
    {
        if (m_anterior.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_anterior);
    }
    PastaTemporariaPropria(const PastaTemporariaPropria &) = delete;
    PastaTemporariaPropria &operator=(const PastaTemporariaPropria &) = delete;

private:
    const QByteArray m_anterior;
    QTemporaryDir m_pasta;
};
