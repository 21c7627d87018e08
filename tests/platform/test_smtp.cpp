#include "LinhasLog.h"
#include "ServidorSmtpTeste.h"
#include "platform/mail/Smtp.h"

#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace smtp_teste {

Mail::Conta ContaDe(const ServidorSmtpTeste &servidor, Mail::Seguranca seguranca)
{
    Mail::Conta conta;
    conta.servidor = QStringLiteral("127.0.0.1");
    conta.porta = servidor.porta();
    conta.seguranca = seguranca;
    conta.remetente = QStringLiteral("agencia@imob.local");
    conta.arquivoCA = servidor.certificado();
    conta.tempoTotalS = 30;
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
    EXPECT_EQ(Mail::SepararDestinatarios(QStringLiteral(" a@x.com; b@y.com,c@z.com ;; ")),
              (QStringList{"a@x.com", "b@y.com", "c@z.com"}));
    EXPECT_TRUE(Mail::SepararDestinatarios(QStringLiteral(" ; ")).isEmpty());
}

TEST(Smtp, ChegaEmCadaModo)
{
    QTemporaryDir pasta;
    const QString anexo1 = pasta.filePath(QStringLiteral("Relatório março.pdf"));
    const QString anexo2 = pasta.filePath(QStringLiteral("recibo.txt"));
    const QByteArray bytes1("%PDF\x00\x01\xfe\xff", 8);
    for (const auto &[arquivo, bytes] : {std::pair(anexo1, bytes1), std::pair(anexo2, QByteArray("linha\r\n"))}) {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    Mail::Mensagem mensagem{QStringLiteral("um@teste.local; dois@teste.local"), QStringLiteral("Cobrança de março – ação"),
                            QStringLiteral("Olá, segue o recibo.\nAté logo."), {anexo1, anexo2}};

    const std::pair<ServidorSmtpTeste::Modo, Mail::Seguranca> modos[] = {
        {ServidorSmtpTeste::Modo::Plain, Mail::Seguranca::Nenhuma},
        {ServidorSmtpTeste::Modo::StartTls, Mail::Seguranca::StartTls},
        {ServidorSmtpTeste::Modo::Ssl, Mail::Seguranca::Ssl},
    };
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
        EXPECT_EQ(m.value(QStringLiteral("to")).toString(), QStringLiteral("um@teste.local, dois@teste.local"));
        EXPECT_EQ(m.value(QStringLiteral("texto")).toString().trimmed(), mensagem.texto);
        const QJsonArray anexos = m.value(QStringLiteral("anexos")).toArray();
        ASSERT_EQ(anexos.size(), 2);
        EXPECT_EQ(anexos[0].toObject().value(QStringLiteral("nome")).toString(), QStringLiteral("Relatório março.pdf"));
        EXPECT_EQ(QByteArray::fromBase64(anexos[0].toObject().value(QStringLiteral("base64")).toString().toLatin1()), bytes1);
        EXPECT_EQ(anexos[1].toObject().value(QStringLiteral("nome")).toString(), QStringLiteral("recibo.txt"));
        EXPECT_EQ(QByteArray::fromBase64(anexos[1].toObject().value(QStringLiteral("base64")).toString().toLatin1()),
                  QByteArray("linha\r\n"));
    }
}

TEST(Smtp, FalhasDizemPorQueSemASenha)
{
    ServidorSmtpTeste servidor(ServidorSmtpTeste::Modo::StartTls);
    ASSERT_TRUE(servidor.iniciado());
    const Mail::Mensagem mensagem{QStringLiteral("um@teste.local"), QStringLiteral("s"), QStringLiteral("t"), {}};
    const QString senhaErrada = QStringLiteral("SenhaErrada123");

    QTcpServer mudo;  // accepts the connection and never speaks
    ASSERT_TRUE(mudo.listen(QHostAddress::LocalHost, 0));

    struct Caso { const char *nome; Mail::Conta conta; Mail::Mensagem mensagem; const char *motivo; bool servidorRespondeu; };
    Caso casos[] = {
        {"senha errada", ContaDe(servidor, Mail::Seguranca::StartTls), mensagem, "535", true},
        {"certificado desconhecido", ContaDe(servidor, Mail::Seguranca::StartTls), mensagem, "SSL", true},
        {"porta muda", ContaDe(servidor, Mail::Seguranca::Ssl), mensagem, "Timeout", true},
        {"senha sem TLS", ContaDe(servidor, Mail::Seguranca::StartTls), mensagem, "A senha não é enviada sem conexão segura", false},
        {"destinatário recusado", ContaDe(servidor, Mail::Seguranca::StartTls),
         {QStringLiteral("um@teste.local;") + QString::fromLatin1(ServidorSmtpTeste::Recusado), QStringLiteral("s"),
          QStringLiteral("t"), {}}, "550", true},
        {"servidor vazio", ContaDe(servidor, Mail::Seguranca::StartTls), mensagem, "Servidor SMTP não configurado.", false},
    };
    casos[0].conta.senha = senhaErrada;
    casos[1].conta.arquivoCA.clear();
    casos[2].conta.porta = mudo.serverPort();
    casos[2].conta.tempoTotalS = 2;
    casos[3].conta.seguranca = Mail::Seguranca::Nenhuma;
    casos[5].conta.servidor = QStringLiteral("  ");
    for (const Caso &c : casos) {
        LinhasLog log("velq.correio");
        const Mail::Resultado r = Mail::Enviar(c.conta, c.mensagem);
        EXPECT_FALSE(r.enviado) << c.nome;
        // A failure of the server's exchange writes one line naming the
        // server, without the password; a refused setting, none.
        const QStringList linhas = log.linhas();
        ASSERT_EQ(linhas.size(), c.servidorRespondeu ? 1 : 0) << c.nome << ": " << linhas.join(u'\n').toStdString();
        if (c.servidorRespondeu) {
            EXPECT_TRUE(linhas.first().contains(QStringLiteral("%1:%2").arg(c.conta.servidor).arg(c.conta.porta))) << c.nome;
            EXPECT_TRUE(linhas.first().contains(QString::fromUtf8(c.motivo))) << c.nome << ": " << linhas.first().toStdString();
            EXPECT_FALSE(linhas.first().contains(c.conta.senha)) << c.nome;
        }
        EXPECT_TRUE(r.erro.contains(QString::fromUtf8(c.motivo))) << c.nome << ": " << r.erro.toStdString();
        for (const QString &texto : {r.erro, r.resposta}) {
            EXPECT_FALSE(texto.contains(c.conta.senha)) << c.nome;
            EXPECT_FALSE(texto.contains(QString::fromLatin1(c.conta.senha.toUtf8().toBase64()))) << c.nome;
        }
    }
    EXPECT_TRUE(servidor.mensagens().isEmpty());
}
