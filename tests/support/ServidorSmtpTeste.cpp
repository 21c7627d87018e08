/*
 * Runs the Python mail server as a child process and reads back what it stored. The constructor
 * blocks until the script prints its port, and mensagens starts the same script once per stored
 * file to decode it.
 */
#include "ServidorSmtpTeste.h"
#include "CaminhosTeste.h"

#include <QDir>
#include <QJsonDocument>

namespace {

// Debian's own interpreter: another Python may come first on the PATH.
const QString Python = QStringLiteral("/usr/bin/python3");

QString Script()
{
    return QStringLiteral(VELQ_SOURCE_DIR "/tests/support/servidor_smtp_teste.py");
}

} // namespace

ServidorSmtpTeste::ServidorSmtpTeste(Modo modo)
{
    // Indexed by Modo, so the order must match the enum's.
    const char *nomes[] = {"plain", "starttls", "ssl"};
    m_processo.setProcessChannelMode(QProcess::SeparateChannels);
    m_processo.start(Python, {Script(), QStringLiteral("--modo"), QString::fromLatin1(nomes[int(modo)]),
                              QStringLiteral("--pasta"), m_pasta.path()});
    if (!m_processo.waitForStarted(10000))
        return;
    // Waits for a whole line, or for the script to end; with no line the port reads as 0 and
    // iniciado() is false.
    while (!m_processo.canReadLine() && m_processo.state() == QProcess::Running)
        m_processo.waitForReadyRead(30000);
    m_porta = m_processo.readLine().trimmed().toInt();
}

ServidorSmtpTeste::~ServidorSmtpTeste()
{
    if (m_processo.state() != QProcess::NotRunning) {
        m_processo.kill();
        m_processo.waitForFinished(5000);
    }
}

QList<QJsonObject> ServidorSmtpTeste::mensagens() const
{
    QList<QJsonObject> lista;
    const QDir novas(m_pasta.filePath(QStringLiteral("maildir/new")));
    // Time sorts newest first; Reversed gives the oldest message first.
    for (const QString &arquivo : novas.entryList(QDir::Files, QDir::Time | QDir::Reversed)) {
        QProcess leitor;
        leitor.start(Python, {Script(), QStringLiteral("--ler"), novas.filePath(arquivo)});
        leitor.waitForFinished(30000);
        lista.append(QJsonDocument::fromJson(leitor.readAllStandardOutput()).object());
    }
    return lista;
}
