#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// The agency's A1 certificate: a PKCS#12 file and its password. It is read
// whole into memory; the private key leaves it only as PEM bytes handed to the
// TLS layer and the signer, never to a file, a log or a message.
struct CertificadoA1
{
    enum class Falha {
        Nenhuma,
        SemArquivo,    // no path set, or no file there
        Senha,         // the password does not open the file
        Formato,       // not a PKCS#12 file (or one without key and certificate)
        ForaValidade,  // expired, or not yet valid
    };

    QString serie;        // the serial number, hexadecimal, upper case
    QString titular;      // the subject's common name
    QString cnpj;         // the holder's CNPJ (digits), empty when the certificate names none
    QDateTime validoDe;   // UTC
    QDateTime validoAte;  // UTC
    QByteArray certificadoPem;
    QByteArray cadeiaPem;  // the other certificates the file carries
    QByteArray chavePem;   // secret: the unencrypted private key

    // The reason in the user's words, naming the file.
    static QString Mensagem(Falha falha, const QString &arquivo, const CertificadoA1 *lido = nullptr);
};

struct LeituraCertificado
{
    CertificadoA1::Falha falha = CertificadoA1::Falha::Nenhuma;
    std::optional<CertificadoA1> certificado;  // also filled when only the validity failed
    QString mensagem;                          // empty on success
    bool valido() const { return falha == CertificadoA1::Falha::Nenhuma; }
};

// Reads the file and checks its validity against `agora` (UTC). Older files
// (RC2 / 3DES encryption) open as well as current ones.
LeituraCertificado LerCertificadoA1(const QString &arquivo, const QString &senha, const QDateTime &agora);
// The same from bytes already read (`nome` only names them in the message).
LeituraCertificado LerCertificadoA1(const QByteArray &conteudo, const QString &senha, const QDateTime &agora,
                                    const QString &nome);
