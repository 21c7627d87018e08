#pragma once

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// The local SMTP server of servidor_smtp_teste.py (Debian's python3 and
// python3-aiosmtpd) on a free loopback port: plain, STARTTLS required or
// implicit TLS; AUTH for "teste"/"segredo" in the TLS modes; a certificate
// made for this run; recusado@teste.local refused with 550 as a recipient,
// remetente-recusado@teste.local with 553 as the sender; accepted messages
// in a Maildir. Stopped by its process id on destruction.
class ServidorSmtpTeste
{
public:
    enum class Modo { Plain, StartTls, Ssl };

    explicit ServidorSmtpTeste(Modo modo);
    ~ServidorSmtpTeste();

    bool iniciado() const { return m_porta > 0; }
    int porta() const { return m_porta; }
    QString certificado() const { return m_pasta.filePath(QStringLiteral("cert.pem")); }

    // The accepted messages, decoded: from, to, subject, texto, anexos [{nome, tipo, base64}].
    QList<QJsonObject> mensagens() const;

    static constexpr const char *Usuario = "teste";
    static constexpr const char *Senha = "segredo";
    static constexpr const char *Recusado = "recusado@teste.local";
    static constexpr const char *RemetenteRecusado = "remetente-recusado@teste.local";

private:
    QTemporaryDir m_pasta;
    QProcess m_processo;
    int m_porta = 0;
};
