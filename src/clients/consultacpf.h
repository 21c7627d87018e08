#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// The credit-check web service (SOAP 1.1, document style, UTF-8): three
// operations that take the agency's account (e-mail and password) and a
// CPF's 11 digits, and answer what the credit bureau knows of the person.
// Only the endereco's path is the provider's; its service description is
// never fetched.
namespace consultacpf {

inline const QString Namespace = QStringLiteral("ConsultaCPF");

enum class Operacao { ConsultaSimplesSERASA, ConsultaSinteseCadastralSERASA, ConsultaDetalhadaSERASA };
QString NomeOperacao(Operacao operacao);

// The request's envelope, every text escaped.
QByteArray Envelope(Operacao operacao, const QString &email, const QString &senha, const QString &documento);

struct Resposta
{
    // False for a failed call: no answer in time, an HTTP error, a SOAP fault,
    // an answer that is no XML. `erro` says why, never with the password.
    bool chamadaOk = false;
    QString erro;
    // The result's text elements in their order (name, text); empty when the
    // answer holds no result.
    QList<QPair<QString, QString>> campos;
    // The answer as it came (the password, would the service echo it, masked).
    QString xml;

    QString campo(const QString &nome) const;
    bool temResultado() const { return !campos.isEmpty(); }
};

// Calls the operation at `endereco` (https, or http to this machine only).
Resposta Chamar(const QString &endereco, Operacao operacao, const QString &email, const QString &senha,
                const QString &documento, int tempoLimiteMs);

// Reads an answer's body: the result's elements wherever they sit (the
// shallowest element of each name), or the fault.
Resposta LerResposta(const QByteArray &corpo, int status, const QString &erroTransporte);

} // namespace consultacpf
