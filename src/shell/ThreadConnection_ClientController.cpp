/*
 * Watches the main database connection from a repeating timer. Starting the monitor records the
 * server and database path and arms the timer; each tick looks at the day's close flag first, then
 * sends a trivial query, and on failure marks an open transaction lost, ends the program or
 * reconnects. The flag lives in an ini file rather than in memory, so it outlasts the process that
 * wrote it and has to be reset at start-up.
 */
#include "shell/ThreadConnection_ClientController.h"

#include "common/library/Instalacao.h"
#include "common/data/UDM.h"
#include "platform/core/FormatosProcesso.h"
#include "platform/core/Relogio.h"
#include "platform/data/Conexao.h"
#include "platform/data/RegistroTransacoes.h"
#include "platform/data/SqlQuery.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Dialogos.h"

#include <QSqlDatabase>
#include <QTimer>

namespace {

const QString Sistema = QStringLiteral("SISTEMA");
const QString Fechar = QStringLiteral("FECHAR");

} // namespace

Connection_controllerClient::Connection_controllerClient(TDM &dm, QObject *parent)
    : QObject(parent)
    , Temporizador(new QTimer(this))
    , m_dm(dm)
{
    Temporizador->setInterval(10000);
    connect(Temporizador, &QTimer::timeout, this, &Connection_controllerClient::VerificarConexao);
}

QString Connection_controllerClient::ArquivoSinalFechamento()
{
    // Slashes cannot stand in a file name, so a short date of the form dd/mm/yyyy gives
    // dd-mm-yyyy.ini. The name is worked out on each call, so a flag set yesterday no longer
    // counts after midnight.
    QString nome = FormatosProcesso::DataCurta(Relogio::Hoje());
    nome.replace(u'/', u'-').replace(u'\\', u'-');
    return Instalacao::PastaExecutavel() + u'/' + nome + QStringLiteral(".ini");
}

void Connection_controllerClient::IniciarThreadConexao(const QSqlDatabase &conexao, const QString &servidor,
                                                       const QString &caminho)
{
    CaminhoBanco = caminho;
    Servidor = servidor;
    // Server and path are stored even when the connection is turned away here, but Conexao is not
    // set and the timer is not started; ReconectarBanco does nothing while that name is empty.
    if (!conexao.isValid() || conexao.driverName() != QStringLiteral("QIBASE"))
        return;
    Conexao = conexao.connectionName();
    // A flag left by an earlier run on the same day must not silence this one.
    if (fechamentoSinalizado())
        IniFile(ArquivoSinalFechamento()).writeString(Sistema, Fechar, QStringLiteral("N"));
    Temporizador->start();
}

bool Connection_controllerClient::Monitorando() const
{
    return Temporizador->isActive();
}

bool Connection_controllerClient::fechamentoSinalizado() const
{
    const IniFile sinal(ArquivoSinalFechamento());
    return sinal.exists() && sinal.readString(Sistema, Fechar) == QStringLiteral("S");
}

bool Connection_controllerClient::conexaoResponde() const
{
    const QSqlDatabase db = m_dm.SQLConnect();
    if (!db.isOpen())
        return false;
    try {
        SqlQuery sonda(db);
        // RDB$DATABASE is a system table holding one row, so a live server returns a row whatever
        // the application's own tables contain.
        sonda.setSql(QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
        sonda.open();
        return !sonda.isEmpty();
    } catch (const std::exception &) {
        return false;
    }
}

void Connection_controllerClient::VerificarConexao()
{
    if (fechamentoSinalizado()) {
        Temporizador->stop();
        return;
    }
    if (conexaoResponde())
        return;
    // The probe also runs inside dialogs shown during a transaction: a new
    // connection under it would take its statements outside it. It is
    // marked lost instead; the connection is reopened once it has ended.
    if (const QSqlDatabase db = m_dm.SQLConnect(); Transacao::Aberta(db)) {
        RegistroTransacoes::MarcarPerdida(db);
        return;
    }
    if (m_dm.PerdaConexao == QStringLiteral("FECHAR")) {
        // Stopped before the message is shown: its event loop would let further ticks probe again
        // and stack up more messages.
        Temporizador->stop();
        Dialogos::MessageBox(QStringLiteral("A conexão com o banco de dados foi perdida.\r\nO sistema será encerrado."),
                             QStringLiteral("Erro (Conexão)"), Dialogos::MB_OK | Dialogos::MB_ICONERROR);
        if (m_dm.EncerrarAplicacao)
            m_dm.EncerrarAplicacao();
        return;
    }
    ReconectarBanco();
}

void Connection_controllerClient::ReconectarBanco()
{
    if (Conexao.isEmpty() || Transacao::Aberta(m_dm.SQLConnect()))
        return;
    // This runs from a timer slot, and an exception must not escape into Qt's event loop.
    try {
        m_dm.Reconectar(Servidor, CaminhoBanco);
    } catch (...) {
        // The connection stays closed until the next probe.
    }
}

void Connection_controllerClient::SinalizarFechamento()
{
    IniFile(ArquivoSinalFechamento()).writeString(Sistema, Fechar, QStringLiteral("S"));
}
