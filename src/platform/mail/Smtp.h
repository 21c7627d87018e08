#pragma once

#include <QString>
#include <QStringList>

// Mail through the agency's own SMTP server (libcurl): plain, STARTTLS or
// implicit TLS, AUTH, one MIME message with UTF-8 text and attachments.
// The peer and its host name are always verified (the system's CA store, or
// the given CA file); a password is never sent over a connection without TLS.
// No SQL and no widgets here: a send may run on a worker thread.
namespace Mail {

enum class Seguranca { Nenhuma, StartTls, Ssl };

// "NENHUMA", "STARTTLS", "SSL" (any case); anything else is Nenhuma.
Seguranca SegurancaDeTexto(const QString &texto);

struct Conta
{
    QString servidor;
    int porta = 25;
    Seguranca seguranca = Seguranca::StartTls;
    QString usuario;
    QString senha;
    QString remetente;
    QString nomeRemetente;      // shown before the address in "From:"; empty: the address alone
    QString arquivoCA;          // empty: the system's CA store
    int tempoConexaoS = 15;
    int tempoTotalS = 120;
};

struct Mensagem
{
    QString para;               // one or more addresses, split at ";" or ","
    QString assunto;
    QString texto;
    QStringList anexos;         // file paths
};

struct Resultado
{
    bool enviado = false;
    QString resposta;           // the server's last reply
    QString erro;               // why it failed and what to check, for the user; never holds the password
};

QStringList SepararDestinatarios(const QString &para);

// Why the account can never send, or empty: a password goes only over an
// encrypted connection.
QString RecusaDaConta(const Conta &conta);

// Sends on the calling thread.
Resultado Enviar(const Conta &conta, const Mensagem &mensagem);
// Sends on a worker thread while the calling (GUI) thread keeps painting.
Resultado EnviarAguardando(const Conta &conta, const Mensagem &mensagem);

} // namespace Mail
