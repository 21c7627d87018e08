/*
 * Runs a private Firebird server by calling a script that starts and stops it. Construction makes
 * the folder, picks a port and starts the server; the port and the password kept then go into the
 * connection data of each new database. A restart reuses both port and folder, and destruction
 * stops what is still running.
 */
#include "ServidorFirebirdTeste.h"

#include "InstalacaoTeste.h"

#include "platform/firebird/CriacaoBanco.h"
#include "CaminhosTeste.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>

#include <stdexcept>

namespace {

const QString Script = QStringLiteral(VELQ_SOURCE_DIR "/scripts/firebird-servidor-teste");

QString executar(const QStringList &argumentos)
{
    QProcess p;
    p.start(Script, argumentos);
    // A script that cannot start, outlasts 60 seconds, crashes or exits with another code than 0
    // ends in the same exception.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error("firebird-servidor-teste falhou: " + p.readAllStandardError().toStdString());
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

} // namespace

quint16 ServidorFirebirdTeste::PortaLivre()
{
    // Port 0 lets the system choose; the listener closes on return, leaving the port for the
    // server to bind.
    QTcpServer s;
    if (!s.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("sem porta livre");
    return s.serverPort();
}

ServidorFirebirdTeste::ServidorFirebirdTeste()
{
    if (!m_dir.isValid())
        throw std::runtime_error("sem pasta temporária");
    QDir(m_dir.path()).mkpath(QStringLiteral("dados"));
    m_porta = PortaLivre();
    iniciar();
}

void ServidorFirebirdTeste::iniciar()
{
    executar({QStringLiteral("start"), QString::number(m_porta), m_dir.path()});
    m_ativo = true;
    QFile senha(m_dir.filePath(QStringLiteral("senha")));
    if (senha.open(QIODevice::ReadOnly))
        m_senha = QString::fromUtf8(senha.readAll());
}

void ServidorFirebirdTeste::reiniciar()
{
    parar();
    iniciar();
}

ServidorFirebirdTeste::~ServidorFirebirdTeste()
{
    // An exception leaving a destructor would end the whole test process.
    try {
        parar();
    } catch (const std::exception &) {
    }
}

DadosConexao ServidorFirebirdTeste::novoBanco(const QString &nome, bool comEsquema) const
{
    DadosConexao dados;
    dados.servidor = QStringLiteral("127.0.0.1");
    dados.porta = QString::number(m_porta);
    dados.banco = pasta() + u'/' + nome;
    dados.senha = m_senha;
    if (comEsquema) {
        InstalacaoTeste::copiarBancos(dados.banco);
        return dados;
    }
    QString erro;
    if (!CriacaoBanco::CriarBanco(dados.banco, &erro))
        throw std::runtime_error(erro.toStdString());
    return dados;
}

void ServidorFirebirdTeste::parar()
{
    if (!m_ativo)
        return;
    // Cleared before the script runs, so a stop that throws is not tried again by the destructor.
    m_ativo = false;
    executar({QStringLiteral("stop"), m_dir.path()});
}
