// Slip PDFs fetched from a local server, and the right-hand cut of a text.
#include "GravadorDialogos.h"
#include "ServidorHttpTeste.h"

#include "collection/BaixarArquivo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace baixararquivo_teste {

// Fetches slips through BaixarArquivoUrl from a local HTTP server whose answers are queued for
// each case before the call. Each case then compares the returned flag, the number of requests the
// server saw, the files in a temporary folder and the recorded message. The later tests check an
// address on another host and, from a table, the cut made by CopiarDaDireita.
const QByteArray Pdf = "%PDF-1.4\nconteudo\n%%EOF\n";

TEST(BaixarArquivoUrl, OneRepeatThenTheMessageAndOnlyAWholePdfIsWritten)
{
    struct Caso
    {
        const char *nome;
        std::function<void(ServidorHttpTeste &)> programar;
        bool baixado;
        // Requests the server must have received: 2 means the download was tried once more, and a
        // third attempt fails the case.
        int pedidos;
    };
    const Caso casos[] = {
        {"at once", [](ServidorHttpTeste &s) { s.responder(Pdf, 200, "application/pdf"); }, true, 1},
        {"a dropped first answer is repeated",
         [](ServidorHttpTeste &s) {
             s.derrubarProxima();
             s.responder(Pdf, 200, "application/pdf");
         },
         true, 2},
        {"two failures",
         [](ServidorHttpTeste &s) {
             // Two different kinds of failure in a row, an error status and then a dropped
             // connection, share the single repeat.
             s.responder("indisponivel", 503);
             s.derrubarProxima();
         },
         false, 2},
        {"an answer that is no PDF",
         [](ServidorHttpTeste &s) {
             // The status is 200, so only the content or its type can give the failure away. It is
             // queued twice because the repeat asks again.
             s.responder("<html>erro</html>", 200, "text/html");
             s.responder("<html>erro</html>", 200, "text/html");
         },
         false, 2},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        GravadorDialogos dialogos;
        ServidorHttpTeste servidor;
        c.programar(servidor);
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("BOLETO.PDF"));
        // A reply is queued only where a message is expected; the successful cases require that
        // none was asked.
        if (!c.baixado)
            dialogos.responder(Dialogos::Ok);
        EXPECT_EQ(BaixarArquivoUrl(servidor.endereco() + QStringLiteral("/boleto/1.pdf"), arquivo), c.baixado);
        EXPECT_EQ(servidor.requisicoes().size(), c.pedidos);
        QFile f(arquivo);
        if (c.baixado) {
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), Pdf);
            EXPECT_TRUE(dialogos.pedidos().isEmpty());
        } else {
            EXPECT_FALSE(f.exists()) << "nothing under the final name";
            ASSERT_EQ(dialogos.pedidos().size(), 1);
            EXPECT_TRUE(dialogos.ultimo().texto.startsWith(QStringLiteral("Erro ao baixar o PDF do boleto: ")));
            EXPECT_TRUE(dialogos.ultimo().texto.endsWith(QStringLiteral("\r\nTente novamente!")));
        }
        EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files).size(), c.baixado ? 1 : 0) << "no temporary file left";
    }
}

TEST(BaixarArquivoUrl, PlainHttpOnlyToThisMachine)
{
    GravadorDialogos dialogos;
    dialogos.responder(Dialogos::Ok);
    QTemporaryDir pasta;
    EXPECT_FALSE(BaixarArquivoUrl(QStringLiteral("http://exemplo.com.br/boleto.pdf"), pasta.filePath(QStringLiteral("B.PDF"))));
    EXPECT_TRUE(dialogos.ultimo().texto.startsWith(QStringLiteral("Erro ao baixar o PDF do boleto: ")));
}

TEST(CopiarDaDireita, CutsFromTheRight)
{
    struct Caso
    {
        const char *texto;
        // Positions count from the right starting at 1, and 0 gives the same as 1. With "ABCDEF",
        // 2, 3 the F is skipped and the three characters ending at E remain, "CDE"; a start of 7
        // lies past the six characters and gives an empty text.
        int inicio, quantidade;
        const char *esperado;
    };
    const Caso casos[] = {
        {"https://pixapay/boleto/ABCDEFGHIJKLMNOPQR", 0, 18, "ABCDEFGHIJKLMNOPQR"},
        {"https://pixapay/boleto/ABCDEFGHIJKLMNOPQR", 1, 18, "ABCDEFGHIJKLMNOPQR"},
        {"CURTO", 0, 18, "CURTO"},
        {"ABCDEF", 2, 3, "CDE"},
        {"ABCDEF", 7, 3, ""},
        {"", 0, 5, ""},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(CopiarDaDireita(QString::fromLatin1(c.texto), c.inicio, c.quantidade).toStdString(), c.esperado) << c.texto;
}

} // namespace baixararquivo_teste
