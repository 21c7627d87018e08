#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// What a municipality answered, read tolerantly: any namespace prefix, the
// payload inline in the SOAP body or escaped as the text of a carrier element
// (`outputXML`, `return`, `…Result`), SOAP 1.1 and 1.2 faults. Any other text
// is text, even when it begins with "<".
struct MensagemRetornoNFSe
{
    QString codigo, mensagem, correcao;
};

struct NotaRetornoNFSe
{
    QString numero, codigoVerificacao, rpsNumero, rpsSerie;
    QDateTime dataEmissao;
    QString arquivo;  // where the provider saved it
    // The CompNfse element cut out of the reply (of the escaped payload once
    // unescaped) in the reply's encoding after an XML declaration, with the
    // namespace declarations it inherited added to its start tag: its signature
    // verifies in the file exactly when it does in the reply.
    QByteArray xml;
};

struct RespostaAbrasf
{
    QString ilegivel;  // a malformed reply: names the file and line; nothing else is filled
    QString falhaSoap;
    QString protocolo;
    QString numeroLote;
    QDateTime dataRecebimento;
    int situacao = 0;  // of a batch situation query, 0 when the reply gives none
    QList<MensagemRetornoNFSe> mensagens;
    QList<NotaRetornoNFSe> notas;
    bool cancelada = false;  // a cancellation confirmed
    QDateTime dataCancelamento;

    bool lida() const { return ilegivel.isEmpty(); }
    bool temCodigo(const QString &codigo) const;  // a message code equal to it (not one that contains it)
    QString textoMensagens() const;               // one line per message: code, message, correction
};

// The municipality's own message as the reader takes it: the text of the first
// carrier element (`outputXML`, `return`, `…Result`) that begins with "<";
// empty when the reply has none (the payload is the reply itself).
QString ConteudoPortadora(const QByteArray &corpo);

// `arquivo` names the reply in the message about a malformed one.
RespostaAbrasf LerRespostaAbrasf(const QByteArray &corpo, const QString &arquivo);
