#pragma once

#include "ServidorHttpTeste.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <memory>
#include <utility>

// A municipality's ABRASF 2.04 web service on 127.0.0.1 over TLS: it presents
// the run's server certificate (CertificadosTeste), requires a client
// certificate of the run's CA, verifies every signature of the requests that
// carry them (xmlsec) and, when a test gives one, checks the data against a
// schema folder. It answers from a script, one answer per request; requests
// with a bad signature are refused with "E999" whatever the script says.
class ServidorNfseTeste
{
public:
    ServidorNfseTeste();
    ~ServidorNfseTeste();

    QByteArray endereco() const;  // "https://127.0.0.1:<porta>/nfse"

    enum class Tipo { Recebido, Recusado, FalhaSoap, Situacao, Cancelada, Bruto };
    struct Cenario
    {
        Tipo tipo = Tipo::Recebido;
        QString protocolo;             // Recebido
        QString codigo, mensagem;      // Recusado ("E79" and the like)
        int situacao = 0;              // Situacao; at 4 the batch's notes follow
        QList<std::pair<int, QString>> notas;  // RPS number and NFS-e number
        QByteArray bruto;              // Bruto: the body as given
        int status = 200;
        // How the notes come: whole and signed by the municipality (a
        // certificate of the run's CA), or thin (number, code and RPS only, as
        // some answer a query); the payload escaped in <outputXML> or inline in
        // the body; its elements under a prefix ("ns2") or the default
        // namespace; the reply in UTF-8 or ISO-8859-1.
        bool magra = false;
        bool embutida = false;
        QByteArray prefixo;
        QByteArray codificacao = "UTF-8";
        bool cancelamento = false;     // the note carries its NfseCancelamento
    };
    // The data of each full note: taker "José da Conceição Ltda", services 1.434,56,
    // rate 5,00, ISS 71,73, discriminação "Aluguel de março <<Taxa>>".
    static QByteArray NotaCompleta(int rps, const QString &numero, bool cancelamento);
    void roteiro(const Cenario &c) { m_roteiro.append(c); }

    // The transport-level answers of the server below (stall, drop, 500).
    ServidorHttpTeste &http() { return *m_http; }

    // What came in: the operation's name and its data message (unescaped).
    struct Chamada
    {
        QByteArray operacao;
        QByteArray dados;
        int assinaturas = 0;
        bool assinaturaValida = false;
    };
    const QList<Chamada> &chamadas() const { return m_chamadas; }

    // The own-layout municipality's upload, on plain http at 127.0.0.1 (its
    // provider takes no client certificate): the form's parts by name, the
    // file's name and content type, and an answer from its own script.
    QByteArray enderecoProprio() const;  // "http://127.0.0.1:<porta>"
    enum class RespostaProprio { Emitida, Cancelada, Recusada, NaoXml };
    void roteiroProprio(RespostaProprio r, const QString &numero = QStringLiteral("123")) { m_roteiroProprio.append({r, numero}); }
    struct EnvioProprio
    {
        QByteArray caminho, accept, agente, tipoConteudo;
        QMap<QByteArray, QByteArray> partes;  // "login", "senha", "cidade", "f1"
        QByteArray nomeArquivo, tipoArquivo;
    };
    const QList<EnvioProprio> &enviosProprios() const { return m_enviosProprios; }

private:
    ServidorHttpTeste::Resposta atender(const ServidorHttpTeste::Requisicao &r);
    ServidorHttpTeste::Resposta atenderProprio(const ServidorHttpTeste::Requisicao &r);
    static ServidorHttpTeste::Resposta RespostaComNotas(const QByteArray &operacao, const Cenario &c);

    std::unique_ptr<ServidorHttpTeste> m_http;
    std::unique_ptr<ServidorHttpTeste> m_proprio;
    QList<std::pair<RespostaProprio, QString>> m_roteiroProprio;
    QList<EnvioProprio> m_enviosProprios;
    QList<Cenario> m_roteiro;
    QList<Chamada> m_chamadas;
};
