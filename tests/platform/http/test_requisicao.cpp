// The one request routine against the local HTTP server, plain and over TLS:
// the bytes that leave, and a reason of its own for each way an answer fails.
#include "ServidorHttpTeste.h"
#include "platform/http/PostHttp.h"

#include <gtest/gtest.h>

using Http::Falha;
using Http::Metodo;

namespace requisicao_teste {

Http::Pedido PedidoPara(const ServidorHttpTeste &servidor, const QByteArray &caminho, Metodo metodo = Metodo::Get)
{
    Http::Pedido pedido;
    pedido.metodo = metodo;
    pedido.endereco = servidor.endereco().toUtf8() + caminho;
    pedido.arquivoCa = ServidorHttpTeste::Certificado();
    pedido.limiteConexaoMs = 3000;
    pedido.limiteInatividadeMs = 1000;
    pedido.limiteTotalMs = 5000;
    return pedido;
}

} // namespace requisicao_teste
using namespace requisicao_teste;

TEST(Requisicao, MetodosEnderecoECabecalhosComoMontados)
{
    ServidorHttpTeste servidor(true);
    const QByteArray caminho = "/api/v1/Boleto?empresa_idpk=7&status%3D%5B%22Liquidado%20Pix%22%5D"
                               "&pagamento_de=01-02-2026%2000:00:00&x='a+b/c='";
    for (const Metodo metodo : {Metodo::Get, Metodo::Post, Metodo::Delete}) {
        Http::Pedido pedido = PedidoPara(servidor, caminho, metodo);
        pedido.cabecalhos.append({QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer tok-1")});
        if (metodo == Metodo::Post) {
            pedido.corpo = "{\"a\":\"ç\"}";
            pedido.tipoConteudo = "application/json; charset=utf-8";
        }
        servidor.responder("{\"ok\":1}", 200, "application/json");
        const Http::Resposta r = Http::Enviar(pedido);
        EXPECT_EQ(r.falha, Falha::Nenhuma) << r.erro.toStdString();
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.corpo, "{\"ok\":1}");
        const auto &req = servidor.requisicoes().last();
        const QByteArray nome = metodo == Metodo::Get ? "GET" : metodo == Metodo::Post ? "POST" : "DELETE";
        EXPECT_EQ(req.linha, nome + " " + caminho + " HTTP/1.1");
        EXPECT_EQ(req.cabecalho("authorization"), "Bearer tok-1");
        EXPECT_EQ(req.corpo, pedido.corpo);
        if (metodo == Metodo::Post) {
            EXPECT_EQ(req.cabecalho("Content-Type"), "application/json; charset=utf-8");
        }
    }
}

TEST(Requisicao, CadaFalhaComSeuMotivo)
{
    struct Caso
    {
        const char *nome;
        std::function<void(ServidorHttpTeste &)> preparar;
        Falha falha;
        int status;
    };
    const Caso casos[] = {
        {"atraso dentro dos limites",
         [](ServidorHttpTeste &s) {
             ServidorHttpTeste::Resposta atrasada{"{}", 200, "application/json"};
             atrasada.atrasoMs = 250;
             s.programar(atrasada);
         },
         Falha::Nenhuma, 200},
        {"trava", [](ServidorHttpTeste &s) { s.travarProxima(); }, Falha::TempoInatividade, 0},
        {"goteja",
         [](ServidorHttpTeste &s) {
             ServidorHttpTeste::Resposta gota;
             gota.modo = ServidorHttpTeste::Modo::Gotejar;
             s.programar(gota);
         },
         Falha::TempoTotal, 200},
        {"derruba", [](ServidorHttpTeste &s) { s.derrubarProxima(); }, Falha::Transporte, 0},
        {"500 em HTML", [](ServidorHttpTeste &s) { s.responder("<html>erro</html>", 500, "text/html"); }, Falha::Status, 500},
    };
    ServidorHttpTeste servidor(true);
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        caso.preparar(servidor);
        Http::Pedido pedido = PedidoPara(servidor, "/x");
        pedido.limiteTotalMs = 2000;
        const Http::Resposta r = Http::Enviar(pedido);
        EXPECT_EQ(r.falha, caso.falha) << r.erro.toStdString();
        EXPECT_EQ(r.status, caso.status);
        EXPECT_EQ(r.erro.isEmpty(), caso.falha == Falha::Nenhuma);
        if (caso.falha == Falha::Status) {
            EXPECT_EQ(r.corpo, "<html>erro</html>");
        } else if (caso.falha != Falha::Nenhuma) {
            EXPECT_TRUE(r.corpo.isEmpty()) << "a broken answer's bytes are never handed on";
        }
    }
}

TEST(Requisicao, CertificadoNaoConfiavelConexaoMudaERecusada)
{
    ServidorHttpTeste tls(true);
    Http::Pedido pedido = PedidoPara(tls, "/x");
    pedido.arquivoCa.clear();
    Http::Resposta r = Http::Enviar(pedido);
    EXPECT_EQ(r.falha, Falha::Certificado) << r.erro.toStdString();
    EXPECT_TRUE(tls.requisicoes().isEmpty());

    // A peer that takes the connection and never answers the TLS greeting.
    ServidorHttpTeste mudo;
    mudo.travar = true;
    pedido = PedidoPara(mudo, "/x");
    pedido.endereco.replace("http://", "https://");
    pedido.limiteConexaoMs = 300;
    pedido.limiteInatividadeMs = 5000;
    r = Http::Enviar(pedido);
    EXPECT_EQ(r.falha, Falha::TempoConexao) << r.erro.toStdString();

    quint16 porta;
    {
        ServidorHttpTeste fechado;
        porta = fechado.porta();
    }
    pedido.endereco = "http://127.0.0.1:" + QByteArray::number(porta) + "/x";
    EXPECT_EQ(Http::Enviar(pedido).falha, Falha::Conexao);
    pedido.endereco = "ftp://127.0.0.1/x";
    EXPECT_EQ(Http::Enviar(pedido).falha, Falha::Endereco);
}
