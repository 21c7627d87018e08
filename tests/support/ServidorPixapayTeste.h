#pragma once

#include "ServidorHttpTeste.h"

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// The payment provider's API on a local TLS server (the per-run certificate
// of ServidorHttpTeste): login gives a new token for the right credentials
// and none otherwise; creates check the token header and give increasing
// identifiers, or the refusal asked for; the settled lists page over the
// records the test provides; deletes cancel what was created. Faults are
// asked per request and hit the next one.
class ServidorPixapayTeste
{
public:
    ServidorPixapayTeste();

    QString endereco() const { return m_http.endereco(); }

    QString email = QStringLiteral("agencia@imob.local");
    QString senha = QStringLiteral("s3nh@\"pix");
    QString sistema = QStringLiteral("0");
    // Logins answer with an empty token.
    bool tokenVazio = false;

    // Settled records the lists give, in order.
    QList<QJsonObject> pixLiquidados;
    QList<QJsonObject> boletosLiquidados;
    // Boletos paid by Pix: what a boleto list asking "Liquidado Pix" gives.
    QList<QJsonObject> boletosLiquidadosPix;
    // The total the first page of a list names; the list's own size when unset.
    std::optional<qint64> totalInformado;

    enum class Falha { Status401, Erro500Html, NaoJson, SemMembro, Travar, Derrubar, Atrasar, Gotejar };
    // `membro`: the member left out (SemMembro); `atrasoMs`: the delay (Atrasar).
    void falharProxima(Falha falha, const QString &membro = {}, int atrasoMs = 0) { m_falhas.append({falha, membro, atrasoMs}); }
    // The next create is refused with this text.
    void recusarProxima(const QString &texto) { m_recusas.append(texto); }
    // Every token given so far stops being accepted.
    void expirarTokens() { m_tokens.clear(); }

    const QList<ServidorHttpTeste::Requisicao> &requisicoes() const { return m_http.requisicoes(); }
    // The requests whose line contains `trecho`.
    QList<ServidorHttpTeste::Requisicao> requisicoes(const QByteArray &trecho) const;
    int logins() const { return m_logins; }
    QStringList tokensDados() const { return m_dados; }

private:
    struct FalhaPedida
    {
        Falha falha;
        QString membro;
        int atrasoMs = 0;
    };

    ServidorHttpTeste::Resposta atender(const ServidorHttpTeste::Requisicao &req);
    QJsonObject rota(const ServidorHttpTeste::Requisicao &req, int &status);

    ServidorHttpTeste m_http{true};
    QList<FalhaPedida> m_falhas;
    QList<QString> m_recusas;
    QSet<QString> m_tokens;
    QStringList m_dados;
    QSet<qint64> m_pix;
    QSet<qint64> m_boletos;
    qint64 m_proximoId = 1001;
    int m_logins = 0;
};
