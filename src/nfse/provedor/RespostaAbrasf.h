#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// What a municipality answered, read tolerantly: any namespace prefix, the
// payload inline in the SOAP body or escaped as text inside it, SOAP 1.1 and
// 1.2 faults.
struct MensagemRetornoNFSe
{
    QString codigo, mensagem, correcao;
};

struct NotaRetornoNFSe
{
    QString numero, codigoVerificacao, rpsNumero, rpsSerie;
    QDateTime dataEmissao;
    QString arquivo;  // where the provider saved it
    // The CompNfse element as the municipality sent it (names without their
    // prefixes, under the ABRASF namespace): what the note's file keeps.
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

// `arquivo` names the reply in the message about a malformed one.
RespostaAbrasf LerRespostaAbrasf(const QByteArray &corpo, const QString &arquivo);
