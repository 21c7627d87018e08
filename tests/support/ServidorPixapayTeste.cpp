/*
 * Plays the payment provider's API from memory. Each request enters atender, which takes at most
 * one queued fault and either answers with it at once or lets rota build a JSON answer that the
 * fault may then trim or delay. rota keeps the state later requests depend on: a login adds the
 * token the other routes look for, and a create stores the identifier a delete removes. The
 * settled lists come from what the test sets, so a created charge doesn't appear there.
 */
#include "ServidorPixapayTeste.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>

namespace {

QJsonObject Registros(const QJsonObject &registro)
{
    return QJsonObject{{QStringLiteral("registros"), QJsonArray{registro}}};
}

} // namespace

ServidorPixapayTeste::ServidorPixapayTeste()
{
    m_http.atender = [this](const ServidorHttpTeste::Requisicao &req) { return atender(req); };
}

QList<ServidorHttpTeste::Requisicao> ServidorPixapayTeste::requisicoes(const QByteArray &trecho) const
{
    QList<ServidorHttpTeste::Requisicao> achadas;
    for (const auto &r : m_http.requisicoes())
        if (r.linha.contains(trecho))
            achadas.append(r);
    return achadas;
}

ServidorHttpTeste::Resposta ServidorPixapayTeste::atender(const ServidorHttpTeste::Requisicao &req)
{
    using Modo = ServidorHttpTeste::Modo;
    // Every request takes a fault, logins included. With none queued, -1 matches no enumerator and
    // the request runs normally.
    const FalhaPedida falha = m_falhas.isEmpty() ? FalhaPedida{Falha(-1), {}, 0} : m_falhas.takeFirst();
    // These faults answer before rota runs, so no identifier is spent and no queued refusal is
    // taken.
    switch (falha.falha) {
    case Falha::Status401: return {"Unauthorized", 401, "text/plain"};
    case Falha::Erro500Html: return {"<html><body><h1>Erro interno</h1></body></html>", 500, "text/html"};
    case Falha::NaoJson: return {"Servico em manutencao", 200, "text/plain"};
    case Falha::Travar: return {{}, 0, {}, Modo::Travar};
    case Falha::Derrubar: return {{}, 0, {}, Modo::Derrubar};
    case Falha::Gotejar: return {{}, 200, {}, Modo::Gotejar};
    default: break;
    }
    int status = 200;
    QJsonObject resposta = rota(req, status);
    // Only top-level members can go: in a create's answer that is registros, not the fields inside
    // it.
    if (falha.falha == Falha::SemMembro)
        resposta.remove(falha.membro);
    QByteArray corpo = QJsonDocument(resposta).toJson(QJsonDocument::Compact);
    // $texto marks a plain text answer: its value becomes the whole body, without JSON quotes.
    if (resposta.contains(QStringLiteral("$texto")))
        corpo = resposta.value(QStringLiteral("$texto")).toString().toUtf8();
    ServidorHttpTeste::Resposta r{corpo, status, status == 401 ? QByteArray("text/plain") : QByteArray("application/json")};
    // The route has already run by now, so a delayed create or delete has taken effect even if the
    // client stops waiting.
    if (falha.falha == Falha::Atrasar)
        r.atrasoMs = falha.atrasoMs;
    return r;
}

QJsonObject ServidorPixapayTeste::rota(const ServidorHttpTeste::Requisicao &req, int &status)
{
    const qsizetype interrogacao = req.caminho.indexOf('?');
    const QByteArray caminho = interrogacao < 0 ? req.caminho : req.caminho.left(interrogacao);
    const QUrlQuery consulta(interrogacao < 0 ? QString() : QString::fromUtf8(req.caminho.mid(interrogacao + 1)));
    if (req.metodo == "POST" && caminho == "/api/v1/Login/Logar") {
        const QJsonObject corpo = QJsonDocument::fromJson(req.corpo).object();
        // Wrong credentials get status 200 with a message and no token. The system id is compared
        // as a JSON value, so the number 0 doesn't match the text "0".
        if (corpo.value(QStringLiteral("sistema_idpk")) != QJsonValue(sistema) || corpo.value(QStringLiteral("email")).toString() != email
            || corpo.value(QStringLiteral("senha")).toString() != senha)
            return {{QStringLiteral("message"), QStringLiteral("Usuário ou senha inválidos")}};
        if (tokenVazio)
            return {{QStringLiteral("token"), QString()}};
        // The first login gives tok-1-segredo, the second tok-2-segredo; both are accepted until
        // expirarTokens empties m_tokens, while m_dados keeps them.
        ++m_logins;
        const QString token = QStringLiteral("tok-%1-segredo").arg(m_logins);
        m_tokens.insert(token);
        m_dados.append(token);
        return {{QStringLiteral("token"), token}};
    }

    const QByteArray autorizacao = req.cabecalho("Authorization");
    if (!autorizacao.startsWith("Bearer ") || !m_tokens.contains(QString::fromUtf8(autorizacao.mid(7)))) {
        status = 401;
        return {{QStringLiteral("$texto"), QStringLiteral("Unauthorized")}};
    }

    const bool pix = caminho == "/api/v1/FinanceiroMovimento/PixCobranca";
    const bool boleto = caminho == "/api/v1/FinanceiroMovimento/Boleto";
    if (req.metodo == "POST" && (pix || boleto)) {
        // Checked ahead of the refusals, so an unreadable body leaves a queued refusal for the
        // next create.
        if (QJsonDocument::fromJson(req.corpo).isNull()) {
            status = 400;
            return {{QStringLiteral("$texto"), QStringLiteral("corpo invalido")}};
        }
        if (!m_recusas.isEmpty()) {
            const QString texto = m_recusas.takeFirst();
            // A Pix refusal nests its text in mensagem.message, a boleto's has it directly in
            // message; both go out with status 200.
            if (pix)
                return Registros({{QStringLiteral("status"), QStringLiteral("erro")},
                                  {QStringLiteral("mensagem"), QJsonObject{{QStringLiteral("message"), texto}}}});
            return Registros({{QStringLiteral("status"), QStringLiteral("erro")}, {QStringLiteral("message"), texto}});
        }
        // Pix and boletos share one counter: a Pix created first gets 1001, a boleto after it
        // 1002.
        const qint64 id = m_proximoId++;
        const QString n = QString::number(id);
        if (pix) {
            m_pix.insert(id);
            return Registros({{QStringLiteral("status"), QStringLiteral("sucesso")},
                              {QStringLiteral("fmp_idpk"), id},
                              {QStringLiteral("fmp_pix_tipo"), QStringLiteral("I")},
                              {QStringLiteral("fmp_link_url"), QStringLiteral("https://pix.teste/l/") + n},
                              {QStringLiteral("fmp_hash"), QStringLiteral("hash-") + n},
                              {QStringLiteral("fmp_descricao"), QStringLiteral("Cobrança ") + n},
                              {QStringLiteral("fmp_chave"), QStringLiteral("00020126chave") + n},
                              {QStringLiteral("fmp_link_compartilhamento"), QStringLiteral("https://pix.teste/c/") + n},
                              {QStringLiteral("compartilhado"), true}});
        }
        m_boletos.insert(id);
        return Registros({{QStringLiteral("status"), QStringLiteral("sucesso")},
                          {QStringLiteral("fmb_idpk"), id},
                          {QStringLiteral("fmb_link_url"), QStringLiteral("https://boleto.teste/l/") + n},
                          {QStringLiteral("fmb_chave"), QStringLiteral("34191.") + n},
                          {QStringLiteral("fmb_link_compartilhamento"), QStringLiteral("https://boleto.teste/c/") + n},
                          {QStringLiteral("compartilhado"), false}});
    }

    if (req.metodo == "GET" && (pix || boleto)) {
        // The filter is looked for in the raw path, where the space is still %20.
        const QList<QJsonObject> &todos =
            pix ? pixLiquidados : req.caminho.contains("Liquidado%20Pix") ? boletosLiquidadosPix : boletosLiquidados;
        // registro_inicial counts from zero: with five records, start 2 and size 2 give indexes 2
        // and 3. A missing qtde_registros reads as 0 and gives an empty page.
        const int inicio = consulta.queryItemValue(QStringLiteral("registro_inicial")).toInt();
        const int qtde = consulta.queryItemValue(QStringLiteral("qtde_registros")).toInt();
        QJsonArray pagina;
        for (int i = inicio; i < todos.size() && i < inicio + qtde; ++i)
            pagina.append(todos.at(i));
        QJsonObject resposta{{QStringLiteral("registros"), pagina}};
        if (consulta.queryItemValue(QStringLiteral("total_registros")) == QLatin1String("S"))
            resposta.insert(QStringLiteral("total_registros"), double(totalInformado.value_or(todos.size())));
        return resposta;
    }

    if (req.metodo == "DELETE") {
        const QList<QByteArray> partes = caminho.split('/');
        const qint64 id = partes.value(partes.size() - 1).toLongLong();
        QSet<qint64> &criados = partes.value(partes.size() - 2) == "Pix" ? m_pix : m_boletos;
        // False for an identifier never created or already deleted, so a second delete gets erro,
        // still with status 200.
        if (!criados.remove(id))
            return {{QStringLiteral("$texto"), QStringLiteral("erro")}};
        return {{QStringLiteral("status"), QStringLiteral("sucesso")}};
    }
    status = 404;
    return {{QStringLiteral("$texto"), QStringLiteral("rota desconhecida")}};
}
