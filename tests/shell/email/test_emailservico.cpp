/*
 * Tests sending through the HTTP e-mail service, from the text helpers up to the whole call. The
 * body is cut into paragraphs, placed in an HTML template, encoded in base64 and posted as JSON;
 * the answer decides success and each attempt leaves a row in LOGEMAIL. The fixture supplies the
 * files a send reads: the service address in Config.txt, the default template and the reply
 * address in Zovir77.ini. Tests of failure take these away one at a time, or silence the server,
 * and check what is told, logged and returned.
 */
#include "DataModuloTeste.h"
#include "GravadorDialogos.h"
#include "ServidorHttpTeste.h"
#include "shell/email/EmailController.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace emailservico_teste {

// Creates the folders on the way to the file, so callers can name paths that do not exist yet. The
// ASSERT leaves only this helper, not the calling test, and requires it to return void.
void Gravar(const QString &arquivo, const QByteArray &conteudo)
{
    QDir().mkpath(QFileInfo(arquivo).path());
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

} // namespace emailservico_teste
using namespace emailservico_teste;

TEST(EmailServico, FormaParagrafos)
{
    struct Caso { QString texto, esperado; };
    // CRLF and a lone CR end a line, a lone LF does not: "a\nb" stays one paragraph. A blank line
    // in the middle becomes an empty paragraph, a blank last line is dropped, and a text that is
    // blank altogether comes back unchanged. Spaces around words are kept, as in " b ".
    const Caso casos[] = {
        {"uma linha", "<p>uma linha</p>"},
        {"a\r\n\r\nb", "<p>a</p><p></p><p>b</p>"},
        {"a\r\n", "<p>a</p>"},
        {"   ", "   "},
        {"", ""},
        {"a\rb\r\nc", "<p>a</p><p>b</p><p>c</p>"},
        {"a\r\n  ", "<p>a</p>"},
        {"a\r\n b ", "<p>a</p><p> b </p>"},
        {"a\nb", "<p>a\nb</p>"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(FormaParagrafos(c.texto), c.esperado) << c.texto.toStdString();
}

TEST(EmailServico, NomesSemAcentos)
{
    EXPECT_EQ(RemoverAcentosArquivo(QStringLiteral("Relatório março.pdf")), QStringLiteral("Relatorio marco.pdf"));
    // Accented letters fall back to their base letter in either case; ß has none and stays as it
    // is.
    EXPECT_EQ(RemoverAcentosArquivo(QStringLiteral("ÀÉÎÕÜ ñ Ç ß")), QStringLiteral("AEIOU n C ß"));
}

// Compares the request as text and not as parsed JSON, so the order of the members and even the
// spaces in the attachments part are fixed by this test.
TEST(EmailServico, RequisicaoNaOrdemDoServico)
{
    QTemporaryDir pasta;
    Gravar(pasta.filePath(QStringLiteral("a.txt")), "AB");
    // Bytes that are not text show that the file is encoded as it is on disk: 01 02 03 becomes
    // "AQID".
    Gravar(pasta.filePath(QStringLiteral("Relatório março.pdf")), "\x01\x02\x03");
    TEmailTemplate modelo(pasta.path() + QLatin1Char('/'));
    // The default sender is set on the object, yet the "from" member in the requests below goes
    // out empty.
    EXPECT_EQ(modelo.Remetente, QStringLiteral("nao-responda@localhost"));
    modelo.Para = QStringLiteral("a@x.com;b@y.com");
    modelo.Assunto = QStringLiteral("Recibo");
    modelo.Corpo = QStringLiteral("<p>oi</p>\r\n");
    std::vector<TEmailAnexo> anexos;
    // With no attachment list set, the "attachments" member is left out entirely and not sent as
    // an empty array.
    EXPECT_EQ(modelo.GerarJSON(),
              QStringLiteral(R"({"content-type":"text/html","from":"","from_sistema_idpk":"1","to":"a@x.com;b@y.com",)"
                             R"("cc":"","bcc":"","subject":"Recibo","message_base64":"PHA+b2k8L3A+DQo="})"));
    // The template holds a pointer to the vector, not a copy: attachments pushed afterwards are
    // seen by GerarJSON(), and the vector has to live as long as the template uses it.
    modelo.Anexos = &anexos;
    for (const char *nome : {"a.txt", "Relatório março.pdf"}) {
        TEmailAnexo anexo;
        anexo.setCaminho(pasta.filePath(QString::fromUtf8(nome)));
        anexos.push_back(anexo);
    }
    EXPECT_EQ(modelo.GerarJSON(),
              QStringLiteral(R"({"content-type":"text/html","from":"","from_sistema_idpk":"1","to":"a@x.com;b@y.com",)"
                             R"("cc":"","bcc":"","subject":"Recibo","message_base64":"PHA+b2k8L3A+DQo=", "attachments": )"
                             R"([{"file_name":"a.txt", "file_base64":"QUI="}, {"file_name":"Relatorio marco.pdf", "file_base64":"AQID"}]})"));

    // A subject cannot add members of its own.
    modelo.Assunto = QStringLiteral("a\"b\\c\r\nd\",\"to\":\"x@evil");
    // Parsing the result shows both halves: the quotes, backslash and line break come back
    // unchanged in the subject, and "to" still holds the two original addresses.
    const QJsonDocument doc = QJsonDocument::fromJson(modelo.GerarJSON().toUtf8());
    ASSERT_TRUE(doc.isObject());
    EXPECT_EQ(doc.object().value(QStringLiteral("subject")).toString(), modelo.Assunto);
    EXPECT_EQ(doc.object().value(QStringLiteral("to")).toString(), modelo.Para);
}

// A ready service for the tests below: a local HTTP server, and the files that lead a send to it
// and shape its message.
class EmailServicoEnvio : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The address ends in a line break on purpose; it must be trimmed, or the request path
        // would not come out as "/api/SendEmail".
        Gravar(PastaModelosEmail() + QStringLiteral("Config.txt"), (servidor.endereco() + QStringLiteral("/api/\r\n")).toUtf8());
        // The tags are spelled here exactly as the code looks them up, "respota" included; a
        // corrected spelling would stay in the message as plain text.
        Gravar(PastaModelosEmail() + QStringLiteral("default-velq.html"),
               "<html>\n{email_mensagem}\n{email_resposta_conta}|{email_respota_assunto}|{email_respota_mensagem}\n</html>");
        // This sender becomes the reply address that replaces {email_resposta_conta}.
        Gravar(dm.inst.caminho(QStringLiteral("Zovir77.ini")), "[Email]\nFrom=agencia@imob.com\n");
    }

    int linhasLog() { return dm.ler(QStringLiteral("SELECT COUNT(*) FROM LOGEMAIL")).toInt(); }

    DataModuloTeste dm;
    ServidorHttpTeste servidor;
};

TEST_F(EmailServicoEnvio, EnviaEGravaOLog)
{
    // The length is given because the content has a zero byte, where a plain string would stop
    // after "PDF".
    Gravar(dm.inst.caminho(QStringLiteral("Anexos/Relatório março.pdf")), QByteArray("PDF\x00\xff", 5));
    Gravar(dm.inst.caminho(QStringLiteral("Anexos/b.txt")), "texto");
    const QStringList anexos{dm.inst.caminho(QStringLiteral("Anexos/Relatório março.pdf")),
                             dm.inst.caminho(QStringLiteral("Anexos/b.txt"))};
    struct Caso { QByteArray resposta; bool enviado; };
    // Success hangs on the answer containing "SENT" in capitals: the lower-case text and the empty
    // answer both count as not sent, although the request arrived each time.
    for (const Caso &c : {Caso{"{\"result\":[\"EMAIL SENT\"]}", true}, Caso{"email sent", false}, Caso{"", false}}) {
        servidor.responder(c.resposta);
        EXPECT_EQ(EnviarEmailServico(QStringLiteral("a@x.com"), QStringLiteral("Cobrança"),
                                     QStringLiteral("Olá\r\nveja {email_resposta_conta}"), anexos),
                  c.enviado) << c.resposta.toStdString();
    }
    ASSERT_EQ(servidor.requisicoes().size(), 3);
    const auto &req = servidor.requisicoes().first();
    EXPECT_EQ(req.metodo, "POST");
    EXPECT_EQ(req.caminho, "/api/SendEmail");
    const QJsonObject json = QJsonDocument::fromJson(req.corpo).object();
    // The subject loses its accents on the way out, while the body below keeps the "á" of "Olá".
    EXPECT_EQ(json.value(QStringLiteral("subject")).toString(), QStringLiteral("Cobranca"));
    // Shows the order of the steps. The body becomes paragraphs and enters the template first, and
    // only then are the reply tags replaced, so the tag typed inside the body is filled in too.
    // The template's LF line ends leave as CRLF, and the reply message is empty.
    EXPECT_EQ(QByteArray::fromBase64(json.value(QStringLiteral("message_base64")).toString().toLatin1()),
              "<html>\r\n<p>Olá</p><p>veja agencia@imob.com</p>\r\nagencia@imob.com|Cobranca - RESPOSTA|\r\n</html>\r\n");
    const QJsonArray lista = json.value(QStringLiteral("attachments")).toArray();
    ASSERT_EQ(lista.size(), 2);
    EXPECT_EQ(lista[0].toObject().value(QStringLiteral("file_name")).toString(), QStringLiteral("Relatorio marco.pdf"));
    EXPECT_EQ(QByteArray::fromBase64(lista[0].toObject().value(QStringLiteral("file_base64")).toString().toLatin1()),
              QByteArray("PDF\x00\xff", 5));

    SqlQuery q(dm.db());
    q.setSql(QStringLiteral("SELECT * FROM LOGEMAIL"));
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.asString(QStringLiteral("DESTINATARIO")), QStringLiteral("a@x.com"));
    EXPECT_EQ(q.asString(QStringLiteral("TAGASSUNTO")), QStringLiteral("Cobranca"));
    // The log keeps the body as paragraphs but before the tags are filled in, unlike the message
    // that was sent.
    EXPECT_EQ(q.asString(QStringLiteral("TAGMENSAGEM")), QStringLiteral("<p>Olá</p><p>veja {email_resposta_conta}</p>"));
    EXPECT_EQ(q.asString(QStringLiteral("TAGEMAILRESPOSTA")), QStringLiteral("agencia@imob.com"));
    EXPECT_EQ(q.asString(QStringLiteral("TAGRESPOSTAASSUNTO")), QStringLiteral("Cobranca - RESPOSTA"));
    // The list in the log begins with a separator: ";" before the first path and between the two.
    EXPECT_EQ(q.asString(QStringLiteral("ANEXOS")), QLatin1Char(';') + anexos.join(QLatin1Char(';')));
    EXPECT_FALSE(q.value(QStringLiteral("DATA")).isNull());
    EXPECT_EQ(q.asString(QStringLiteral("ERRO")), QString());
    // One row per attempt, including the two the service did not confirm.
    EXPECT_EQ(linhasLog(), 3);

    servidor.responder("SENT");
    EXPECT_TRUE(EnviarEmailServico(QStringLiteral("a@x.com"), QStringLiteral("s"), QStringLiteral("m")));
    EXPECT_FALSE(QJsonDocument::fromJson(servidor.requisicoes().last().corpo).object().contains(QStringLiteral("attachments")));
    // Without attachments the column is NULL; the subject 's' picks out this send's row among the
    // four.
    EXPECT_TRUE(dm.ler(QStringLiteral("SELECT ANEXOS FROM LOGEMAIL WHERE TAGASSUNTO = 's'")).isNull());
}

// Goes through the causes of failure in turn. Each one must reach the user in a dialog or the
// caller through the reason, and those before the last are counted in the log.
TEST_F(EmailServicoEnvio, FalhasDizemPorQue)
{
    GravadorDialogos dialogos;
    dialogos.responder(Dialogos::Ok);
    const QString faltando = dm.inst.caminho(QStringLiteral("nao/existe.pdf"));
    EXPECT_FALSE(EnviarEmailServico(QStringLiteral("a@x.com"), QStringLiteral("s"), QStringLiteral("m"), QStringList{faltando}));
    ASSERT_EQ(dialogos.pedidos().size(), 1);
    EXPECT_TRUE(dialogos.ultimo().texto.startsWith(QStringLiteral("Ocorreu um erro ao enviar o email:\n")));
    EXPECT_TRUE(dialogos.ultimo().texto.endsWith(QStringLiteral("\nAnexos:\n") + faltando));
    // The attachment is read before anything is posted, so a missing file stops the send with no
    // request made.
    EXPECT_TRUE(servidor.requisicoes().isEmpty());
    EXPECT_FALSE(dm.ler(QStringLiteral("SELECT ERRO FROM LOGEMAIL")).toString().isEmpty());

    // No attachments this time, so the message ends at the template's path with no "Anexos" part.
    QFile::remove(PastaModelosEmail() + QStringLiteral("default-velq.html"));
    dialogos.responder(Dialogos::Ok);
    EXPECT_FALSE(EnviarEmailServico(QStringLiteral("a@x.com"), QStringLiteral("s"), QStringLiteral("m")));
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Ocorreu um erro ao enviar o email:\nModelo de e-mail DEFAULT não "
                                                      "encontrado.\nCaminho: ") + PastaModelosEmail() + QStringLiteral("default-velq.html"));
    EXPECT_EQ(linhasLog(), 2);

    // A missing folder is created; what then fails is told, and given back.
    QDir(PastaModelosEmail()).removeRecursively();
    dialogos.responder(Dialogos::Ok);
    QString motivo;
    // The optional last argument receives the cause alone; the dialog shows the same text after
    // its own heading.
    EXPECT_FALSE(EnviarEmailServico(QStringLiteral("a@x.com"), QStringLiteral("s"), QStringLiteral("m"), std::nullopt, &motivo));
    EXPECT_TRUE(QDir(PastaModelosEmail()).exists());
    EXPECT_TRUE(motivo.startsWith(QStringLiteral("Modelo de e-mail DEFAULT não encontrado."))) << motivo.toStdString();
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Ocorreu um erro ao enviar o email:\n") + motivo);
    EXPECT_EQ(linhasLog(), 3);

    // A service that answers without confirming: its answer is the cause.
    Gravar(PastaModelosEmail() + QStringLiteral("Config.txt"), (servidor.endereco() + QStringLiteral("/api/\r\n")).toUtf8());
    Gravar(PastaModelosEmail() + QStringLiteral("default-velq.html"), "<html>{email_mensagem}</html>");
    servidor.responder("QUEUE FULL");
    EXPECT_FALSE(EnviarEmailServico(QStringLiteral("a@x.com"), QStringLiteral("s"), QStringLiteral("m"), std::nullopt, &motivo));
    // The reason still held the missing template's text from the call before, so this also shows
    // that each failure overwrites it.
    EXPECT_EQ(motivo, QStringLiteral("O serviço de e-mail não confirmou o envio. Resposta: QUEUE FULL"));
}

// Covers a server that takes the request and never answers, then an address where no server is.
TEST_F(EmailServicoEnvio, ServicoMudoOuAusente)
{
    servidor.travar = true;
    // The limit belongs to the class and not to one send, so it applies to all sends until it is
    // set again.
    TEmailSend::TempoLimiteMs = 500;
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_FALSE(EnviarEmailServico(QStringLiteral("a@x.com"), QStringLiteral("s"), QStringLiteral("m")));
    // Ten times the limit leaves room for a slow machine, yet is far below the usual 60000 ms, so
    // a limit that is ignored shows up.
    EXPECT_LT(relogio.elapsed(), 5000);
    // A timeout is not followed by a second attempt, which could deliver the same mail twice.
    EXPECT_EQ(servidor.requisicoes().size(), 1);

    // Without Config.txt the default (a port nothing listens on here) is written and used.
    QFile::remove(PastaModelosEmail() + QStringLiteral("Config.txt"));
    EXPECT_FALSE(EnviarEmailServico(QStringLiteral("a@x.com"), QStringLiteral("s"), QStringLiteral("m")));
    // Put back before the ASSERT below, which may leave the test early; tests run later in the
    // same process would otherwise inherit the 500 ms.
    TEmailSend::TempoLimiteMs = 60000;
    QFile config(PastaModelosEmail() + QStringLiteral("Config.txt"));
    ASSERT_TRUE(config.open(QIODevice::ReadOnly));
    EXPECT_EQ(config.readAll(), "http://127.0.0.1:999/datasnap/rest/TMethods/");
    // Both the timeout and the refused connection are logged.
    EXPECT_EQ(linhasLog(), 2);
}
