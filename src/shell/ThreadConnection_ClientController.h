#pragma once

#include <QObject>
#include <QString>

class QSqlDatabase;
class QTimer;
class TDM;

// The connection monitor. A timer on the main thread (a Qt SQL connection
// belongs to the thread that opened it) probes the main connection; when a
// probe fails it follows the installation's choice PERDA_CONEXAO: "RECONECTAR"
// reopens the connection on the server and database it was opened on at
// start-up, with the data module's port, user and password; "FECHAR" tells the
// user and ends the program. Monitoring stops once the day's close flag is set.
class Connection_controllerClient : public QObject
{
    Q_OBJECT

public:
    explicit Connection_controllerClient(TDM &dm, QObject *parent = nullptr);

    // The name of the monitored connection; empty while nothing is monitored.
    QString Conexao;
    QString CaminhoBanco;
    QString Servidor;

    // Starts monitoring a QIBASE connection; any other connection is not
    // monitored.
    void IniciarThreadConexao(const QSqlDatabase &conexao, const QString &servidor, const QString &caminho);
    bool Monitorando() const;
    // One probe and, when it fails, what PERDA_CONEXAO says; while a
    // transaction is open the failure marks it lost and nothing else.
    void VerificarConexao();
    // Reopens the connection, never under an open transaction; every failure
    // is swallowed (the next probe tries again).
    void ReconectarBanco();
    // Writes the close flag: "S" under [SISTEMA] FECHAR of the day's flag file.
    void SinalizarFechamento();
    // The day's flag file in the executable's folder: today's date in the
    // process's short format, its separators turned into "-", and ".ini".
    static QString ArquivoSinalFechamento();

    QTimer *Temporizador;

private:
    bool fechamentoSinalizado() const;
    bool conexaoResponde() const;

    TDM &m_dm;
};
