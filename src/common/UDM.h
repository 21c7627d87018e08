#pragma once

#include "common/TratadorErros.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <chrono>
#include <functional>

// Connection text of the quality-management database (VELQUORA_SGQ.FDB), as
// the file-store calls receive it: the server, ":" and the path on it (the
// path alone with the embedded engine). Set when the main data module connects.
extern QString CaminhoSGQ;

// The main data module: the one database connection of the process
// (SQLConnect), opened at start-up on the configured database or, failing
// that, on the numbered fallback servers; the schema upgrade; the settings row;
// and the application-wide error handler. The dataset chains are declared
// beside the connection in further UDM_*.cpp files.
class TDM : public QObject
{
    Q_OBJECT

public:
    explicit TDM(QObject *parent = nullptr);
    ~TDM() override;

    // Start-up: writes Velquora.ini when missing, connects, upgrades the
    // schema and makes sure CONFIGURACOES holds its row. When no database can
    // be reached it says so, opens Velquora.ini for editing and ends the program.
    void DataModuleCreate();
    // First attempt, then the fallbacks 1_, 2_, … up to the first empty
    // n_Servidor. Fills the public state with the attempt that connected (or
    // the last one tried).
    bool ConectarBanco();
    // Reopens SQLConnect on the given server and database (the connection
    // monitor's reconnect) with the configured port, user and password.
    bool Reconectar(const QString &servidor, const QString &banco) { return tentarConexao(servidor, banco); }
    // Whether something answers on the host and port of Servidor.
    bool TestarConexaoServidor(std::chrono::milliseconds tempoLimite = std::chrono::seconds(10)) const;

    QSqlDatabase SQLConnect() const;

    // Every error that no screen handled (the silent abort excepted).
    void ApplicationEvents1Exception(const std::exception &erro) { ApplicationEvents1.Tratar(erro); }
    TratadorErros ApplicationEvents1;

    // What start-up reaches outside the data module. The splash window sets the
    // two texts (status line, second label); tests replace the last two.
    std::function<void(const QString &)> MostrarStatus;
    std::function<void(const QString &)> MostrarAtividade;
    std::function<void(const QString &arquivo)> AbrirParaEdicao;
    std::function<void()> EncerrarAplicacao;
    // Time-out of each reachability test made by ConectarBanco.
    std::chrono::milliseconds TempoLimiteTeste = std::chrono::seconds(10);

    QString Servidor;
    QString CaminhoBanco;
    QString Porta;
    QString CaminhoFotos;
    QString CaminhoArquivos;
    QString CaminhoDocumentos;
    QString BancoNa;
    QString PerdaConexao;
    // Display label of the property address (IM_ENDERECO) when the agency
    // works in another line of business; empty keeps the field's own label.
    QString RotuloEnderecoImovel;

private:
    struct Endereco
    {
        QString host;
        QString porta;
    };

    void escreverIniPadrao();
    bool tentarConexao(const QString &servidor, const QString &banco);
    void definirCaminhos(const QString &servidor, const QString &banco);
    Endereco endereco() const;
    void fecharConexao();
    void avisarFalhaConexao();
    void prepararConfiguracoes();
    void status(const QString &texto) const;

    QString m_nomeConexao;
};
