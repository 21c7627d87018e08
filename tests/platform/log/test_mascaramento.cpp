#include "platform/log/Mascaramento.h"

#include <gtest/gtest.h>

namespace mascaramento_teste {

struct Caso
{
    const char *texto;
    const char *esperado;
};

TEST(MascararSegredos, EscondeCadaFormaDeSegredoEMantemORestoDoTexto)
{
    const Caso casos[] = {
        {"Authorization: Bearer eyJhbGciOi.J9abc-def_1", "Authorization: Bearer ***"},
        {"authorization: Basic dXNlcjpzZWdyZWRv\r\nAccept: */*", "authorization: Basic ***\r\nAccept: */*"},
        {"{\"Authorization\": \"Bearer abc123\"}", "{\"Authorization\": \"Bearer ***\"}"},
        {"erro ao renovar: bearer abc.def.ghi expirado", "erro ao renovar: bearer *** expirado"},
        {R"({"client_id":"velq","client_secret":"s3gr3d0","grant_type":"client_credentials"})",
         R"({"client_id":"velq","client_secret":"***","grant_type":"client_credentials"})"},
        {R"({"senha": "a\"b", "nome": "Ana"})", R"({"senha": "***", "nome": "Ana"})"},
        {R"({"password":"x","access_token":"tok","pin":1234,"token":98765})",
         R"({"password":"***","access_token":"***","pin":1234,"token":"***"})"},
        {R"({"certificado":{"arquivo":"a.pfx","senhaCertificado":"pfx-123"}})",
         R"({"certificado":{"arquivo":"a.pfx","senhaCertificado":"***"}})"},
        {"<soap:Body><EMail>a@b.com</EMail><Senha>p&amp;ss</Senha></soap:Body>",
         "<soap:Body><EMail>a@b.com</EMail><Senha>***</Senha></soap:Body>"},
        {"<ns:client_secret type=\"x\">abc</ns:client_secret>", "<ns:client_secret type=\"x\">***</ns:client_secret>"},
        {"grant_type=password&username=ana&password=abc%26d&scope=cob",
         "grant_type=password&username=ana&password=***&scope=cob"},
        {"X-Api-Key: 0123456789abcdef", "X-Api-Key: ***"},
        {"smtps://ana%40velq.com:segredo@smtp.velq.com:465", "smtps://ana%40velq.com:***@smtp.velq.com:465"},
        {"SenhaCertificado=minha senha", "SenhaCertificado=*** senha"},
        {"chave:\n-----BEGIN PRIVATE KEY-----\nMIIEvQ\nIBADAN\n-----END PRIVATE KEY-----\nfim", "chave:\n***\nfim"},
        {"-----BEGIN ENCRYPTED PRIVATE KEY-----\nabc\n-----END ENCRYPTED PRIVATE KEY-----", "***"},
        // Nothing secret: the text stays as it was.
        {"HTTP 401 Unauthorized: invalid_client (senha inválida)", "HTTP 401 Unauthorized: invalid_client (senha inválida)"},
        {R"({"valor":"150.00","txid":"abc123"})", R"({"valor":"150.00","txid":"abc123"})"},
        {"", ""},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(MascararSegredos(QString::fromUtf8(c.texto)), QString::fromUtf8(c.esperado)) << c.texto;
}

TEST(MascararSegredos, SegredosConhecidosSomemEmTodasAsFormas)
{
    const QString senha = QStringLiteral("p<a&s\"s");
    const QString base64 = QString::fromLatin1(senha.toUtf8().toBase64());
    const QString texto = QStringLiteral("535 falhou para %1 (AUTH PLAIN %2), eco &lt;p&lt;a&amp;s&quot;s&gt; e p&lt;a&amp;s\"s")
                              .arg(senha, base64);
    const QString mascarado = MascararSegredos(texto, {senha, QString()});
    EXPECT_FALSE(mascarado.contains(senha)) << mascarado.toStdString();
    EXPECT_FALSE(mascarado.contains(base64)) << mascarado.toStdString();
    EXPECT_FALSE(mascarado.contains(QStringLiteral("p&lt;a&amp;s"))) << mascarado.toStdString();
    EXPECT_TRUE(mascarado.startsWith(QStringLiteral("535 falhou para ***"))) << mascarado.toStdString();
}

} // namespace mascaramento_teste
