/*
 * Sends real messages through the SMTP client to servers on loopback and checks both ends of the
 * exchange. ContaDe turns a started test server into a matching account; the delivery test uses
 * that account as it is and compares what the server received with what was sent. The failure test
 * starts from the same kind of account and spoils one setting or address per case, then checks the
 * sentence shown to the user, the captured log lines and the absence of the password. Two helpers
 * give it ports that fail before any normal SMTP dialogue: one that speaks at most once and one
 * where nobody listens.
 */
#include "LinhasLog.h"
#include "ServidorSmtpTeste.h"
#include "platform/mail/Smtp.h"

#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QTcpServer>
#include <QTcpSocket>
#include <QAtomicInt>
#include <QThread>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace smtp_teste {

// The server's own certificate becomes the account's CA file, which is what lets the TLS modes
// pass verification; the failure test clears that field to break it. The port is copied at the
// call, so both tests check iniciado() beforehand.
Mail::Conta ContaDe(const ServidorSmtpTeste &servidor, Mail::Seguranca seguranca)
{
    Mail::Conta conta;
    conta.servidor = QStringLiteral("127.0.0.1");
    conta.porta = servidor.porta();
    conta.seguranca = seguranca;
    conta.remetente = QStringLiteral("agencia@imob.local");
    conta.arquivoCA = servidor.certificado();
    conta.tempoTotalS = 30;
    // Credentials go in only when the connection is secured, because a password on an unsecured
    // account is refused before anything is sent, as the "senha sem TLS" case shows.
    if (seguranca != Mail::Seguranca::Nenhuma) {
        conta.usuario = QString::fromLatin1(ServidorSmtpTeste::Usuario);
        conta.senha = QString::fromLatin1(ServidorSmtpTeste::Senha);
    }
    return conta;
}

} // namespace smtp_teste
using namespace smtp_teste;

TEST(Smtp, SepararDestinatarios)
{
    // Both separators split the text, giving five pieces here; the three addresses survive without
    // their blanks and the two empty pieces after the last one are dropped.
    EXPECT_EQ(Mail::SepararDestinatarios(QStringLiteral(" a@x.com; b@y.com,c@z.com ;; ")),
              (QStringList{"a@x.com", "b@y.com", "c@z.com"}));
    EXPECT_TRUE(Mail::SepararDestinatarios(QStringLiteral(" ; ")).isEmpty());
}

TEST(Smtp, ChegaEmCadaModo)
{
    QTemporaryDir pasta;
    const QString anexo1 = pasta.filePath(QStringLiteral("Relatório março.pdf"));
    const QString anexo2 = pasta.filePath(QStringLiteral("recibo.txt"));
    // A reader opens a PDF by its type; a kind without one of its own goes as bytes.
    const char *tipos[] = {"application/pdf", "application/octet-stream"};
    // The length is passed because the fifth byte is zero: without it the array would end after
    // "%PDF" and the binary part of the attachment would go untested.
    const QByteArray bytes1("%PDF\x00\x01\xfe\xff", 8);
    // Each QFile goes out of scope at the end of its turn, which flushes and closes it before the
    // send reads the path.
    for (const auto &[arquivo, bytes] : {std::pair(anexo1, bytes1), std::pair(anexo2, QByteArray("linha\r\n"))}) {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    Mail::Mensagem mensagem{QStringLiteral("um@teste.local; dois@teste.local"), QStringLiteral("Cobrança de março – ação"),
                            QStringLiteral("Olá, segue o recibo.\nAté logo."), {anexo1, anexo2}};

    // Each pair puts the server's mode beside the client setting that speaks it.
    const std::pair<ServidorSmtpTeste::Modo, Mail::Seguranca> modos[] = {
        {ServidorSmtpTeste::Modo::Plain, Mail::Seguranca::Nenhuma},
        {ServidorSmtpTeste::Modo::StartTls, Mail::Seguranca::StartTls},
        {ServidorSmtpTeste::Modo::Ssl, Mail::Seguranca::Ssl},
    };
    // A new server for each mode starts with no messages, so a count of exactly one also catches a
    // message sent twice.
    for (const auto &[modo, seguranca] : modos) {
        SCOPED_TRACE(int(modo));
        ServidorSmtpTeste servidor(modo);
        ASSERT_TRUE(servidor.iniciado());
        const Mail::Resultado r = Mail::EnviarAguardando(ContaDe(servidor, seguranca), mensagem);
        EXPECT_TRUE(r.enviado) << r.erro.toStdString();
        EXPECT_EQ(r.resposta, QStringLiteral("250 Message accepted for delivery"));
        const QList<QJsonObject> chegaram = servidor.mensagens();
        ASSERT_EQ(chegaram.size(), 1);
        const QJsonObject &m = chegaram.first();
        EXPECT_EQ(m.value(QStringLiteral("subject")).toString(), mensagem.assunto);
        // The recipients were typed with a semicolon; the header must carry them joined by a
        // comma.
        EXPECT_EQ(m.value(QStringLiteral("to")).toString(), QStringLiteral("um@teste.local, dois@teste.local"));
        // Trimming keeps a line break added at the end of the body in transit from failing the
        // comparison, while the break between the two lines still has to match.
        EXPECT_EQ(m.value(QStringLiteral("texto")).toString().trimmed(), mensagem.texto);
        const QJsonArray anexos = m.value(QStringLiteral("anexos")).toArray();
        ASSERT_EQ(anexos.size(), 2);
        EXPECT_EQ(anexos[0].toObject().value(QStringLiteral("nome")).toString(), QStringLiteral("Relatório março.pdf"));
        // Compared as decoded bytes, so the zero and the values above 0x7F must arrive unchanged.
        EXPECT_EQ(QByteArray::fromBase64(anexos[0].toObject().value(QStringLiteral("base64")).toString().toLatin1()), bytes1);
        EXPECT_EQ(anexos[1].toObject().value(QStringLiteral("nome")).toString(), QStringLiteral("recibo.txt"));
        for (int i = 0; i < anexos.size(); ++i)
            EXPECT_EQ(anexos[i].toObject().value(QStringLiteral("tipo")).toString(), QString::fromLatin1(tipos[i]));
        EXPECT_EQ(QByteArray::fromBase64(anexos[1].toObject().value(QStringLiteral("base64")).toString().toLatin1()),
                  QByteArray("linha\r\n"));
    }
}

namespace smtp_teste {

// A peer on a loopback port that greets once with `saudacao` (nothing: it
// never speaks) and holds the connection until the client goes.
class ServidorDeUmaFala : public QThread
{
public:
    // Returns only once run() has published a port, so porta() is usable as soon as the object
    // exists. The greeting is stored before start() and not changed afterwards, which lets the
    // thread read it without a lock.
    explicit ServidorDeUmaFala(QByteArray saudacao)
        : m_saudacao(std::move(saudacao))
    {
        start();
        while (m_porta.loadAcquire() == 0)
            QThread::msleep(5);
    }
    // The thread uses the members, so they may not be destroyed before run() returns. If no client
    // ever connects, this wait lasts until the 60-second limit in run() expires.
    ~ServidorDeUmaFala() override { wait(); }
    int porta() const { return m_porta.loadAcquire(); }

protected:
    // The server and its socket are created here so that they belong to this thread; the blocking
    // waitFor calls then need no event loop. One connection is taken and the thread ends, so an
    // object serves a single case.
    void run() override
    {
        QTcpServer servidor;
        servidor.listen(QHostAddress::LocalHost, 0);
        // Published only after listen(), when the system already queues connections: a client may
        // connect before waitForNewConnection() is reached.
        m_porta.storeRelease(servidor.serverPort());
        if (!servidor.waitForNewConnection(60000))
            return;
        QTcpSocket *cliente = servidor.nextPendingConnection();
        if (!m_saudacao.isEmpty()) {
            cliente->write(m_saudacao);
            cliente->waitForBytesWritten(2000);
        }
        // What the client sends is read and dropped. The loop ends when the client disconnects or
        // stays quiet for 5 seconds, which has to remain longer than the 2-second limit of the
        // "porta muda" case, or that client would see a closed connection instead of a timeout.
        while (cliente->state() == QAbstractSocket::ConnectedState && cliente->waitForReadyRead(5000))
            cliente->readAll();
    }

private:
    QByteArray m_saudacao;
    QAtomicInt m_porta;
};

// Lets the system pick a free port and closes it on return, leaving a number on which nothing
// listens.
int PortaFechada()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

} // namespace smtp_teste

// Each failure a user meets reads as a Portuguese sentence that says what to
// check; libcurl's text and the server's reply go only to the log, with the
// server's name and never the password.
TEST(Smtp, FalhasDizemPorQueSemASenha)
{
    ServidorSmtpTeste servidor(ServidorSmtpTeste::Modo::StartTls);
    ASSERT_TRUE(servidor.iniciado());
    const Mail::Mensagem mensagem{QStringLiteral("um@teste.local"), QStringLiteral("s"), QStringLiteral("t"), {}};
    const QString senhaErrada = QStringLiteral("SenhaErrada123");
    ServidorDeUmaFala mudo({});
    // A refusal in place of the usual 220 greeting, so the client fails before STARTTLS is even
    // tried.
    ServidorDeUmaFala estranho("554 5.3.2 sem servico\r\n");

    // `log` is a fragment searched without regard to case; null marks an account refused before
    // any connection. A %1 in the user's sentence stands for the port, known only at run time.
    struct Caso { const char *nome; Mail::Conta conta; Mail::Mensagem mensagem; const char *mensagemUsuario; const char *log; };
    Caso casos[] = {
        {"senha errada", ContaDe(servidor, Mail::Seguranca::StartTls), mensagem,
         "O servidor de e-mail recusou o usuário ou a senha. Verifique o usuário e a senha da conta de e-mail.",
         "resposta do servidor: 535 "},
        {"certificado desconhecido", ContaDe(servidor, Mail::Seguranca::StartTls), mensagem,
         "A conexão segura com o servidor de e-mail \"127.0.0.1\" falhou. Verifique o tipo de conexão segura (STARTTLS ou "
         "SSL), a porta e se o certificado do servidor é válido.", "SSL"},
        {"porta muda", ContaDe(servidor, Mail::Seguranca::Ssl), mensagem,
         "O servidor de e-mail \"127.0.0.1\" não respondeu a tempo. Verifique a porta, o tipo de conexão segura (STARTTLS "
         "ou SSL) e a conexão com a internet.", "Timeout"},
        {"conexão recusada", ContaDe(servidor, Mail::Seguranca::StartTls), mensagem,
         "O servidor de e-mail \"127.0.0.1\" recusou a conexão na porta %1. Verifique a porta do servidor SMTP e se o "
         "servidor está no ar.", "connect"},
        {"servidor não encontrado", ContaDe(servidor, Mail::Seguranca::StartTls), mensagem,
         "O servidor de e-mail \"smtp.nao-existe.invalid\" não foi encontrado. Verifique o nome do servidor SMTP e a "
         "conexão com a internet.", "resolve"},
        {"resposta inesperada", ContaDe(servidor, Mail::Seguranca::StartTls), mensagem,
         "O servidor de e-mail \"127.0.0.1\" deu uma resposta inesperada. Verifique se o endereço e a "
         "porta são do servidor SMTP e o tipo de conexão segura (STARTTLS ou SSL).", "server"},
        {"destinatário recusado", ContaDe(servidor, Mail::Seguranca::StartTls),
         {QStringLiteral("um@teste.local;") + QString::fromLatin1(ServidorSmtpTeste::Recusado), QStringLiteral("s"),
          QStringLiteral("t"), {}},
         "O servidor de e-mail recusou um destinatário. Verifique os endereços de e-mail informados.",
         "resposta do servidor: 550 5.1.1 Destinatario recusado"},
        {"remetente recusado", ContaDe(servidor, Mail::Seguranca::StartTls), mensagem,
         "O servidor de e-mail recusou o remetente. Verifique o e-mail do remetente na configuração de e-mail.",
         "resposta do servidor: 553 5.7.1 Remetente recusado"},
        {"senha sem TLS", ContaDe(servidor, Mail::Seguranca::StartTls), mensagem,
         "A senha não é enviada sem conexão segura: escolha STARTTLS ou SSL.", nullptr},
        {"servidor vazio", ContaDe(servidor, Mail::Seguranca::StartTls), mensagem, "Servidor SMTP não configurado.", nullptr},
    };
    // These indexes follow the order of the table, so a case inserted in the middle shifts them
    // all. Case 6 has no line here because its fault lies in the recipients.
    casos[0].conta.senha = senhaErrada;
    casos[1].conta.arquivoCA.clear();
    casos[2].conta.porta = mudo.porta();
    casos[2].conta.tempoTotalS = 2;
    casos[3].conta.porta = PortaFechada();
    // The .invalid domain is reserved and never resolves.
    casos[4].conta.servidor = QStringLiteral("smtp.nao-existe.invalid");
    casos[5].conta.porta = estranho.porta();
    casos[7].conta.remetente = QString::fromLatin1(ServidorSmtpTeste::RemetenteRecusado);
    // The account was built for STARTTLS and keeps its user and password, which is what makes this
    // setting refusable.
    casos[8].conta.seguranca = Mail::Seguranca::Nenhuma;
    casos[9].conta.servidor = QStringLiteral("  ");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        LinhasLog log("velq.correio");
        const Mail::Resultado r = Mail::Enviar(c.conta, c.mensagem);
        EXPECT_FALSE(r.enviado);
        QString esperada = QString::fromUtf8(c.mensagemUsuario);
        if (esperada.contains(QLatin1String("%1")))
            esperada = esperada.arg(c.conta.porta);
        EXPECT_EQ(r.erro, esperada);
        // A failure of the exchange writes one line naming the server with
        // libcurl's or the server's words; a refused setting, none.
        const QStringList linhas = log.linhas();
        // Must be an ASSERT: the checks below call first(), which is not allowed on an empty list.
        ASSERT_EQ(linhas.size(), c.log ? 1 : 0) << linhas.join(u'\n').toStdString();
        if (c.log) {
            EXPECT_TRUE(linhas.first().contains(QStringLiteral("%1:%2").arg(c.conta.servidor).arg(c.conta.porta)));
            EXPECT_TRUE(linhas.first().contains(QString::fromUtf8(c.log), Qt::CaseInsensitive)) << linhas.first().toStdString();
            EXPECT_FALSE(linhas.first().contains(c.conta.senha));
            // A refusal is logged with its own reply, not with the QUIT that follows it.
            EXPECT_FALSE(linhas.first().contains(QStringLiteral("resposta do servidor: 221"))) << linhas.first().toStdString();
        }
        // The password is also looked for in Base64, the form in which SMTP's AUTH LOGIN carries
        // it. Every account here has a password, as each one starts from a secured mode; an empty
        // one would make contains() true and fail the check.
        for (const QString &texto : {r.erro, r.resposta}) {
            EXPECT_FALSE(texto.contains(c.conta.senha));
            EXPECT_FALSE(texto.contains(QString::fromLatin1(c.conta.senha.toUtf8().toBase64())));
        }
    }
    // No case may deliver anything, not even to the valid address that shares a message with the
    // refused one.
    EXPECT_TRUE(servidor.mensagens().isEmpty());
}
