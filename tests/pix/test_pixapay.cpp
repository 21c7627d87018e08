// The provider client against the local provider server over TLS: the bytes
// of every request, the answers read back, paging, the token cache in the
// account's row and a reason of its own for every failure.
#include "GravadorAreaTrabalho.h"
#include "PixapayTeste.h"
#include "pix/LoginDashPixapay.h"
#include "platform/json/LeitorJson.h"
#include "common/library/Segredos.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace pixapay_teste {

// A charge with every awkward character the requests must cope with: quotes, a backslash and a
// line break in the name, punctuation in the document and postal code, accents in the texts. The
// monthly interest is left unset and must arrive as 0. The sharing fields are filled in, yet they
// count only once CompartilharPor is set.
DadosCobranca Dados()
{
    DadosCobranca d;
    d.SacadoNome = QStringLiteral("Ana \"Bia\" \\ Silva\nFilha");
    d.SacadoCnpjCpf = QStringLiteral("529.982.247-25");
    d.Endereco = QStringLiteral("Rua \"Nova\"");
    d.Numero = QStringLiteral("10");
    d.Complemento = QStringLiteral("ap 2");
    d.Bairro = QStringLiteral("Centro");
    d.Cep = QStringLiteral("01310-100");
    d.Cidade = QStringLiteral("São Paulo");
    d.Uf = QStringLiteral("SP");
    d.Pais = QStringLiteral("Brasil");
    d.Email = QStringLiteral("ana@x.com");
    d.Telefone = QStringLiteral("(11) 9999-0000");
    d.NumeroDocumento = QStringLiteral("LOC12-03/26");
    // Currency units are ten-thousandths: 15005000 / 10000 = 1500.5, which is the number expected
    // in the JSON.
    d.Valor = Currency::fromUnits(15005000);
    d.Vencimento = QStringLiteral("15/03/2026");
    d.Referencia = QStringLiteral("03/26");
    d.Instrucao = QStringLiteral("Não receber após o vencimento");
    d.DescontoTipo = QStringLiteral("V");
    d.DescontoValor = Currency::fromCents(33);
    d.Multa = Currency::fromInt(10);
    d.TemplateId = QStringLiteral("12");  // without CompartilharPor: not sent
    d.EmailAssunto = QStringLiteral("Seu boleto");
    d.Mensagem = QStringLiteral("Segue o boleto.");
    d.FinEmail = QStringLiteral("fin@imob.local");
    d.FinEmailReplyTo = QStringLiteral("resp@imob.local");
    d.FinEmailBcc = QStringLiteral("copia@imob.local");
    return d;
}

// The payment date sits in a nested "pagamento" object, unlike the flat date of a boleto. A test
// that removes this object makes the whole list read fail.
QJsonObject PixPago(int n)
{
    return {{QStringLiteral("fmp_idpk"), n},
            {QStringLiteral("fmp_sacado_nome"), QStringLiteral("Pagador %1").arg(n)},
            {QStringLiteral("fmp_valor"), 1500.5},
            {QStringLiteral("fmp_status"), QStringLiteral("Liquidado")},
            {QStringLiteral("fmp_vencimento"), QStringLiteral("2026-03-05")},
            {QStringLiteral("fmp_cobranca_valor_recebido"), 0.33},
            {QStringLiteral("pagamento"), QJsonObject{{QStringLiteral("fmp_pagamento_data"), QStringLiteral("2026-03-06 10:11:12")}}}};
}

// With pago false the payment date is present but null. That differs from a missing member: a null
// date only leaves the record out of the list, while a missing member ends the read with
// MembroAusente.
QJsonObject BoletoPago(int n, bool pago = true)
{
    return {{QStringLiteral("fmb_idpk"), n},
            {QStringLiteral("fmb_sacado_nome"), QStringLiteral("Pagador %1").arg(n)},
            {QStringLiteral("fmb_valor"), 10},
            {QStringLiteral("fmb_status"), QStringLiteral("Liquidado")},
            {QStringLiteral("fmb_cobranca_data_pagamento"), pago ? QJsonValue(QStringLiteral("2026-03-06")) : QJsonValue()},
            {QStringLiteral("fmb_vencimento"), QStringLiteral("2026-03-05")},
            {QStringLiteral("fmb_cobranca_valor_recebido"), 10}};
}

QList<QByteArray> Linhas(const QList<ServidorHttpTeste::Requisicao> &requisicoes)
{
    QList<QByteArray> linhas;
    for (const auto &r : requisicoes)
        linhas.append(r.linha);
    return linhas;
}

} // namespace pixapay_teste
using namespace pixapay_teste;

// One client goes through creation, refusal, listing and cancellation in a fixed order. The server
// numbers the charges from 1001 and keeps every request, so the ids and list positions checked
// further down depend on the calls before them: a call added or removed here shifts them.
TEST_F(PixapayTeste, RequisicoesByteAByteERespostasLidas)
{
    TPixapay pix = cliente(0);
    TRetornaPix rp;
    ESPERAR_OK(pix.CriarCobrancaPix(Dados(), rp));
    const auto &login = producao.requisicoes().at(0);
    EXPECT_EQ(login.linha, "POST /api/v1/Login/Logar HTTP/1.1");
    EXPECT_EQ(login.corpo, R"({"sistema_idpk":"0","email":"agencia@imob.local","senha":"s3nh@\"pix"})");
    // The login is the request that obtains the token, so it has none to send.
    EXPECT_TRUE(login.cabecalho("Authorization").isEmpty());
    const auto &criacao = producao.requisicoes().at(1);
    EXPECT_EQ(criacao.linha, "POST /api/v1/FinanceiroMovimento/PixCobranca?empresa_idpk=7&gerar_pdf=S&gerar_link_compartilhamento=S HTTP/1.1");
    EXPECT_EQ(criacao.cabecalho("Authorization"), "Bearer tok-1-segredo");
    // The comparison is on bytes, so member order counts as well as content. Document and postal
    // code are reduced to digits, the phone keeps its punctuation, and 1500.50 is written as
    // 1500.5. There is no "notificacao", because CompartilharPor is empty.
    EXPECT_EQ(criacao.corpo,
              QByteArray(R"({"fmp_sacado_nome":"Ana \"Bia\" \\ Silva\nFilha","fmp_sacado_cnpj_cpf":"52998224725",)"
                         R"("fmp_sacado_endereco":"Rua \"Nova\"","fmp_sacado_endereco_numero":"10","fmp_sacado_endereco_complemento":"ap 2",)"
                         R"("fmp_sacado_bairro":"Centro","fmp_sacado_cep":"01310100","fmp_sacado_cidade":"São Paulo","fmp_sacado_uf":"SP",)"
                         R"("fmp_sacado_pais":"Brasil","fmp_email":"ana@x.com","fmp_telefone":"(11) 9999-0000","fmp_valor":1500.5,)"
                         R"("fmp_vencimento":"15/03/2026","fmp_referencia":"03/26","fmp_instrucao":"Não receber após o vencimento",)"
                         R"("fmp_desconto_tipo":"V","fmp_desconto_valor":0.33,"fmp_juros_mensal":0,"fmp_multa":10})"));
    EXPECT_EQ(rp.Idpk, QStringLiteral("1001"));
    EXPECT_EQ(rp.PixTipo, QStringLiteral("I"));
    EXPECT_EQ(rp.LinkUrl, QStringLiteral("https://pix.teste/l/1001"));
    EXPECT_EQ(rp.Hash, QStringLiteral("hash-1001"));
    EXPECT_EQ(rp.Descricao, QStringLiteral("Cobrança 1001"));
    EXPECT_EQ(rp.Chave, QStringLiteral("00020126chave1001"));
    EXPECT_EQ(rp.LinkCompartilhamento, QStringLiteral("https://pix.teste/c/1001"));
    EXPECT_EQ(rp.Compartilhado, QStringLiteral("true"));
    // Status stays empty on success; on a refusal it carries the provider's text.
    EXPECT_TRUE(rp.Status.isEmpty());

    // Shared by e-mail: the query and the notification between the payer and the amount.
    DadosCobranca compartilhada = Dados();
    // This one field switches on three things: compartilhar_por and template_id in the query, and
    // the "notificacao" object in the body.
    compartilhada.CompartilharPor = QStringLiteral("email");
    ESPERAR_OK(pix.CriarCobrancaPix(compartilhada, rp));
    EXPECT_EQ(producao.requisicoes().last().linha,
              "POST /api/v1/FinanceiroMovimento/PixCobranca?empresa_idpk=7&gerar_pdf=S&gerar_link_compartilhamento=S"
              "&compartilhar_por=email&template_id=12 HTTP/1.1");
    EXPECT_TRUE(producao.requisicoes().last().corpo.contains(
        R"("fmp_telefone":"(11) 9999-0000","notificacao":{"fin_email":"fin@imob.local","fin_email_bcc":"copia@imob.local",)"
        R"("fin_email_reply_to":"resp@imob.local","tags":[{"nome":"email_assunto","valor":"Seu boleto"},)"
        R"({"nome":"mensagem","valor":"Segue o boleto."}]},"fmp_valor":1500.5,)"));

    TRetornoBoleto rb;
    ESPERAR_OK(pix.CriarBoleto(compartilhada, rb));
    EXPECT_EQ(producao.requisicoes().last().linha,
              "POST /api/v1/FinanceiroMovimento/Boleto?empresa_idpk=7&gerar_link_compartilhamento=S&compartilhar_por=email"
              "&template_id=12 HTTP/1.1");
    // The boleto body has rules of its own. Document and postal code keep their punctuation, and
    // the street loses its quotes instead of having them escaped, while the name keeps them.
    // Country, e-mail and phone still use the fmp_ prefix among fmb_ members, and the document
    // number is sent, which the Pix body does not do.
    EXPECT_EQ(producao.requisicoes().last().corpo,
              QByteArray(R"({"fmb_sacado_nome":"Ana \"Bia\" \\ Silva\nFilha","fmb_sacado_cnpj_cpf":"529.982.247-25",)"
                         R"("fmb_sacado_endereco":"Rua Nova","fmb_sacado_endereco_numero":"10","fmb_sacado_endereco_complemento":"ap 2",)"
                         R"("fmb_sacado_bairro":"Centro","fmb_sacado_cep":"01310-100","fmb_sacado_cidade":"São Paulo","fmb_sacado_uf":"SP",)"
                         R"("fmp_sacado_pais":"Brasil","fmp_email":"ana@x.com","fmp_telefone":"(11) 9999-0000",)"
                         R"("notificacao":{"fin_email":"fin@imob.local","fin_email_bcc":"copia@imob.local",)"
                         R"("fin_email_reply_to":"resp@imob.local","tags":[{"nome":"email_assunto","valor":"Seu boleto"},)"
                         R"({"nome":"mensagem","valor":"Segue o boleto."}]},"fmb_valor":1500.5,"fmb_vencimento":"15/03/2026",)"
                         R"("fmb_referencia":"03/26","fmb_instrucao":"Não receber após o vencimento","fmb_desconto_tipo":"V",)"
                         R"("fmb_numero_documento":"LOC12-03/26","fmb_desconto_valor":0.33,"fmb_juros_mensal":0,"fmb_multa":10})"));
    // The third charge made: 1001 was the plain Pix, 1002 the shared one.
    EXPECT_EQ(rb.Idpk, QStringLiteral("1003"));
    EXPECT_EQ(rb.Chave, QStringLiteral("34191.1003"));
    EXPECT_EQ(rb.LinkUrl, QStringLiteral("https://boleto.teste/l/1003"));
    EXPECT_EQ(rb.LinkCompartilhamento, QStringLiteral("https://boleto.teste/c/1003"));
    EXPECT_EQ(rb.Compartilhado, QStringLiteral("false"));

    // Refusals carry the provider's own text, from where each kind puts it.
    producao.recusarProxima(QStringLiteral("CPF do sacado inválido"));
    Desfecho d = pix.CriarCobrancaPix(Dados(), rp);
    EXPECT_EQ(d.motivo, MotivoFalha::Recusa);
    EXPECT_EQ(rp.Status, QStringLiteral("CPF do sacado inválido"));
    // rp still held the id of the shared charge, so an empty Idpk shows that a refused create
    // clears the result instead of leaving the old charge in it.
    EXPECT_TRUE(rp.Idpk.isEmpty());
    producao.recusarProxima(QStringLiteral("Vencimento inválido"));
    d = pix.CriarBoleto(Dados(), rb);
    EXPECT_EQ(d.motivo, MotivoFalha::Recusa);
    EXPECT_EQ(rb.Status, QStringLiteral("Vencimento inválido"));
    EXPECT_TRUE(d.mensagem.contains(QStringLiteral("Vencimento inválido")));

    // Settled lists with each filter, and both cancellations.
    const QDateTime de(QDate(2026, 3, 1), QTime(8, 0));
    TRetornaPixList lp;
    TRetornaBoletoList lb;
    ESPERAR_OK(pix.ListarPixLiquidados(de, lp));
    // The end of the period is the standing clock's time. It is handed back with the list, so the
    // caller knows up to when the payments were read.
    EXPECT_EQ(lp.pagamentoAte, QDateTime(QDate(2026, 3, 10), QTime(14, 5, 9)));
    ESPERAR_OK(pix.ListarBoletosLiquidados(SituacaoLiquidado, de, lb));
    ESPERAR_OK(pix.ListarBoletosLiquidados(SituacaoLiquidadoPix, de, lb));
    // A situation other than the two settled ones sends neither status nor period. With no period
    // there is no end to report, so pagamentoAte must be null although the previous call had set
    // it in the same object.
    ESPERAR_OK(pix.ListarBoletosLiquidados(QStringLiteral("ABERTO"), de, lb));
    EXPECT_TRUE(lb.pagamentoAte.isNull());
    QString resposta;
    ESPERAR_OK(pix.CancelarPix(1001, resposta));
    EXPECT_EQ(resposta, QStringLiteral(R"({"status":"sucesso"})"));
    // The same charge cancelled twice: the second call is refused, and resposta then holds the
    // provider's error text instead of the JSON of the first.
    d = pix.CancelarPix(1001, resposta);
    EXPECT_EQ(d.motivo, MotivoFalha::Recusa);
    EXPECT_EQ(resposta, QStringLiteral("erro"));
    ESPERAR_OK(pix.CancelarBoleto(1003, resposta));
    // Six requests came before: the login, three creations and two refused ones, at positions 0 to
    // 5. The boleto status is sent as status=["Liquidado"] with even its equals sign
    // percent-encoded. Settled boletos are filtered by date alone, while Pix and boletos settled
    // by Pix are filtered by date and time.
    EXPECT_EQ(Linhas(producao.requisicoes()).mid(6),
              (QList<QByteArray>{
                  "GET /api/v1/FinanceiroMovimento/PixCobranca?empresa_idpk=7&status=Liquidado&pagamento_de=01-03-2026%2008:00:00"
                  "&pagamento_ate=10-03-2026%2014:05:09&total_registros=S&registro_inicial=0&qtde_registros=96 HTTP/1.1",
                  "GET /api/v1/FinanceiroMovimento/Boleto?empresa_idpk=7&status%3D%5B%22Liquidado%22%5D&pagamento_de=01-03-2026"
                  "&pagamento_ate=10-03-2026&total_registros=S&registro_inicial=0&qtde_registros=50 HTTP/1.1",
                  "GET /api/v1/FinanceiroMovimento/Boleto?empresa_idpk=7&status%3D%5B%22Liquidado%20Pix%22%5D"
                  "&pagamento_de=01-03-2026%2008:00:00&pagamento_ate=10-03-2026%2014:05:09&total_registros=S&registro_inicial=0"
                  "&qtde_registros=50 HTTP/1.1",
                  "GET /api/v1/FinanceiroMovimento/Boleto?empresa_idpk=7&total_registros=S&registro_inicial=0&qtde_registros=50 HTTP/1.1",
                  "DELETE /api/v1/FinanceiroMovimento/Pix/1001?empresa_idpk=7 HTTP/1.1",
                  "DELETE /api/v1/FinanceiroMovimento/Pix/1001?empresa_idpk=7 HTTP/1.1",
                  "DELETE /api/v1/FinanceiroMovimento/Boleto/1003?empresa_idpk=7 HTTP/1.1",
              }));
    EXPECT_EQ(producao.logins(), 1) << "one login for the whole day";

    // A further account with a branch: its own company and "filial_idpk" in every operation.
    TPixapay outra = cliente(3);
    ESPERAR_OK(outra.CriarCobrancaPix(Dados(), rp));
    ESPERAR_OK(outra.ListarPixLiquidados(de, lp));
    // Boleto 1003 was already cancelled through the main account, so a refusal is expected; what
    // matters is the request line it leaves behind.
    EXPECT_EQ(outra.CancelarBoleto(1003, resposta).motivo, MotivoFalha::Recusa);
    // The last three lines are the creation, the list and the cancellation. The branch goes at the
    // end of the creation query but straight after the company in the other two.
    const QList<QByteArray> linhas = Linhas(producao.requisicoes());
    EXPECT_EQ(linhas.at(linhas.size() - 3),
              "POST /api/v1/FinanceiroMovimento/PixCobranca?empresa_idpk=8&gerar_pdf=S&gerar_link_compartilhamento=S&filial_idpk=5 HTTP/1.1");
    EXPECT_TRUE(linhas.at(linhas.size() - 2).startsWith(
        "GET /api/v1/FinanceiroMovimento/PixCobranca?empresa_idpk=8&filial_idpk=5&status=Liquidado&"));
    EXPECT_EQ(linhas.last(), "DELETE /api/v1/FinanceiroMovimento/Boleto/1003?empresa_idpk=8&filial_idpk=5 HTTP/1.1");
}

// The paging rule seen throughout: a read goes on while pages come back full and ends at the first
// one that is not, whatever total the server states. Request counts are taken as differences or
// from the start of the test, because the server never forgets earlier requests.
TEST_F(PixapayTeste, PaginasLidasAteOTotal)
{
    for (int i = 0; i < 200; ++i)
        producao.pixLiquidados.append(PixPago(i + 1));
    TPixapay pix = cliente(0);
    const QDateTime de(QDate(2026, 3, 1), QTime(0, 0));
    // Cuts the paging part out of each matching request line, from "&registro_inicial=" up to the
    // space before "HTTP/1.1". It covers every request of the route so far, so each route is
    // checked after its first read only.
    const auto paginas = [this](const QByteArray &rota) {
        QList<QByteArray> inicios;
        for (const auto &r : producao.requisicoes(rota)) {
            const QByteArray q = r.linha.mid(r.linha.indexOf("&registro_inicial="));
            inicios.append(q.left(q.indexOf(' ')));
        }
        return inicios;
    };

    TRetornaPixList lp;
    ESPERAR_OK(pix.ListarPixLiquidados(de, lp));
    ASSERT_EQ(lp.itens.size(), 200);
    // 200 records in pages of 96: two full pages, then 8 records from position 192, a short page
    // that ends the read.
    EXPECT_EQ(paginas("GET /api/v1/FinanceiroMovimento/PixCobranca"),
              (QList<QByteArray>{"&registro_inicial=0&qtde_registros=96", "&registro_inicial=96&qtde_registros=96",
                                 "&registro_inicial=192&qtde_registros=96"}));
    // The total is asked for with the first page only. This must be checked before any further
    // list call, since each would add one more such request.
    EXPECT_EQ(producao.requisicoes("total_registros=S").size(), 1);
    const TRetornaPix &ultimo = lp.itens.last();
    EXPECT_EQ(ultimo.Idpk, QStringLiteral("200"));
    EXPECT_EQ(ultimo.SacadoNome, QStringLiteral("Pagador 200"));
    // The numbers 1500.5 and 0.33 must come back as exact Currency values, without floating-point
    // remainders.
    EXPECT_EQ(ultimo.Valor, Currency::fromUnits(15005000));
    EXPECT_EQ(ultimo.ValorRecebido, Currency::fromCents(33));
    EXPECT_EQ(ultimo.Status, QStringLiteral("Liquidado"));
    EXPECT_EQ(ultimo.Vencimento, QStringLiteral("2026-03-05"));
    EXPECT_EQ(ultimo.PagamentoData, QStringLiteral("2026-03-06 10:11:12"));

    // 96 records: a second, empty page is still asked for.
    producao.pixLiquidados = producao.pixLiquidados.mid(0, 96);
    const qsizetype antes = producao.requisicoes("PixCobranca").size();
    ESPERAR_OK(pix.ListarPixLiquidados(de, lp));
    EXPECT_EQ(lp.itens.size(), 96);
    EXPECT_EQ(producao.requisicoes("PixCobranca").size() - antes, 2);

    // A total far beyond what the pages hold: the first page short of full,
    // or the first empty one, is the last.
    const QList<QJsonObject> noventaESeis = producao.pixLiquidados;
    producao.totalInformado = 1000000000;
    // The larger count must come first, as each round shortens the list left by the one before.
    // With 96 records the full page calls for a second, empty one: 2 requests. With 3 the first
    // page is already short: 1 request.
    for (const qsizetype registros : {qsizetype(96), qsizetype(3)}) {
        SCOPED_TRACE(registros);
        producao.pixLiquidados = producao.pixLiquidados.mid(0, registros);
        const qsizetype antes = producao.requisicoes("PixCobranca").size();
        ESPERAR_OK(pix.ListarPixLiquidados(de, lp));
        EXPECT_EQ(lp.itens.size(), registros);
        EXPECT_EQ(producao.requisicoes("PixCobranca").size() - antes, registros == 96 ? 2 : 1);
    }
    producao.totalInformado.reset();
    producao.pixLiquidados = noventaESeis;

    // Boletos in pages of 50; one without a payment date is left out.
    for (int i = 0; i < 100; ++i)
        producao.boletosLiquidados.append(BoletoPago(i + 1, i != 60));
    TRetornaBoletoList lb;
    ESPERAR_OK(pix.ListarBoletosLiquidados(SituacaoLiquidado, de, lb));
    EXPECT_EQ(lb.itens.size(), 99);
    // The second page brought 50 records and only 49 were kept, yet a third page was asked for.
    // Whether a page is full is therefore judged by what arrived, not by what stayed in the list;
    // otherwise one unpaid record would end the read early.
    EXPECT_EQ(paginas("GET /api/v1/FinanceiroMovimento/Boleto"),
              (QList<QByteArray>{"&registro_inicial=0&qtde_registros=50", "&registro_inicial=50&qtde_registros=50",
                                 "&registro_inicial=100&qtde_registros=50"}));
    // With id 61 left out, the records after it move up by one: position 60 now holds id 62.
    EXPECT_EQ(lb.itens.at(60).Idpk, QStringLiteral("62"));
    EXPECT_EQ(lb.itens.at(60).DataPagamento, QStringLiteral("2026-03-06"));
    EXPECT_EQ(lb.itens.at(60).Valor, Currency::fromInt(10));

    // A member missing on the second page: the read stops there and says so,
    // with nothing handed back of the pages already read.
    QJsonObject semStatus = BoletoPago(70);
    semStatus.remove(QStringLiteral("fmb_status"));
    // Index 69 lies on the second page, positions 50 to 99, so the first page has been read in
    // full when the failure comes. lb also still holds the 99 items of the previous call, and
    // those must go too.
    producao.boletosLiquidados[69] = semStatus;
    Desfecho d = pix.ListarBoletosLiquidados(SituacaoLiquidado, de, lb);
    EXPECT_EQ(d.motivo, MotivoFalha::MembroAusente);
    EXPECT_TRUE(d.mensagem.contains(QStringLiteral("\"fmb_status\""))) << d.mensagem.toStdString();
    EXPECT_TRUE(lb.itens.isEmpty());
    EXPECT_TRUE(lb.pagamentoAte.isNull());
    // Here the member is missing from the answer itself and not from a record; the reason is the
    // same and the message names the member.
    producao.falharProxima(ServidorPixapayTeste::Falha::SemMembro, QStringLiteral("total_registros"));
    d = pix.ListarPixLiquidados(de, lp);
    EXPECT_EQ(d.motivo, MotivoFalha::MembroAusente);
    EXPECT_TRUE(d.mensagem.contains(QStringLiteral("\"total_registros\"")));
    QJsonObject semPagamento = PixPago(5);
    semPagamento.remove(QStringLiteral("pagamento"));
    producao.pixLiquidados[4] = semPagamento;
    EXPECT_EQ(pix.ListarPixLiquidados(de, lp).motivo, MotivoFalha::MembroAusente);
    EXPECT_TRUE(lp.itens.isEmpty());
}

// The token is kept in the account's row together with its day and environment, and a login is due
// as soon as one of these does not match. Each server numbers its tokens by its own logins, so the
// number in a token tells which login it came from.
TEST_F(PixapayTeste, TokenUmPorContaAmbienteEDia)
{
    // Stored encrypted: read back through the key.
    const auto token = [this](const char *tabela, const char *coluna) {
        // No "where" is needed: each of the two tables has a single row in this fixture.
        const QString guardado = ler(QStringLiteral("select %1 from %2").arg(QLatin1String(coluna), QLatin1String(tabela))).toString();
        EXPECT_TRUE(Segredos::EstaCifrado(guardado)) << coluna;
        return Segredos::Decifrar(guardado);
    };
    TRetornaPix rp;
    ESPERAR_OK(cliente(0).CriarCobrancaPix(Dados(), rp));
    ESPERAR_OK(cliente(0).CriarCobrancaPix(Dados(), rp));
    EXPECT_EQ(producao.logins(), 1) << "another client object the same day sends no login";
    EXPECT_EQ(token("CONFIGURACOES", "CF_PIX_TOKEN"), QStringLiteral("tok-1-segredo"));
    EXPECT_EQ(ler(QStringLiteral("select CF_PIX_TOKEN_DATA from CONFIGURACOES")).toDate(), QDate(2026, 3, 10));
    EXPECT_EQ(ler(QStringLiteral("select CF_PIX_TOKEN_TIPO_API from CONFIGURACOES")).toInt(), 1);

    // The further account logs in for itself; the sandbox for itself.
    ESPERAR_OK(cliente(3).CriarCobrancaPix(Dados(), rp));
    EXPECT_EQ(producao.logins(), 2);
    EXPECT_EQ(token("CONFIGURACOES_COBRANCA", "CC_PIX_TOKEN"), QStringLiteral("tok-2-segredo"));
    executar(QStringLiteral("update CONFIGURACOES set CF_PIX_TIPO_API = 0"));
    ESPERAR_OK(cliente(0).CriarCobrancaPix(Dados(), rp));
    EXPECT_EQ(sandbox.logins(), 1);
    // The same text as production's first token, because the sandbox counts its own logins. The
    // login counted above is what shows that the token came from the sandbox.
    EXPECT_EQ(sandbox.requisicoes().last().cabecalho("Authorization"), "Bearer tok-1-segredo");
    EXPECT_EQ(ler(QStringLiteral("select CF_PIX_TOKEN_TIPO_API from CONFIGURACOES")).toInt(), 0);
    executar(QStringLiteral("update CONFIGURACOES set CF_PIX_TIPO_API = 1"));
    ESPERAR_OK(cliente(0).CriarCobrancaPix(Dados(), rp));
    // The row has room for one token, and the sandbox login replaced the production one. Going
    // back therefore costs a third production login, even on the same day.
    EXPECT_EQ(producao.logins(), 3) << "a sandbox token is never sent to production";

    // Yesterday's token: a login first.
    relogio.definir(QDateTime(QDate(2026, 3, 11), QTime(8, 0)));
    ESPERAR_OK(cliente(3).CriarCobrancaPix(Dados(), rp));
    EXPECT_EQ(producao.logins(), 4);

    // A 401: the token is dropped, one login, the request once more.
    producao.expirarTokens();
    const qsizetype antes = producao.requisicoes().size();
    ESPERAR_OK(cliente(3).CriarCobrancaPix(Dados(), rp));
    // Three requests: the one answered 401, the login, and the repeated creation.
    EXPECT_EQ(Linhas(producao.requisicoes()).mid(antes).size(), 3);
    EXPECT_EQ(producao.logins(), 5);
    EXPECT_EQ(token("CONFIGURACOES_COBRANCA", "CC_PIX_TOKEN"), QStringLiteral("tok-5-segredo"));

    // A login answer without a token, or with an empty one, stores nothing.
    producao.expirarTokens();
    // The two failures are used up in order: the 401 meets the creation, the missing token meets
    // the login that follows. The old token was dropped at the 401, so the column must end up
    // null, not holding a token already known to be refused.
    producao.falharProxima(ServidorPixapayTeste::Falha::Status401);
    producao.falharProxima(ServidorPixapayTeste::Falha::SemMembro, QStringLiteral("token"));
    Desfecho d = cliente(3).CriarCobrancaPix(Dados(), rp);
    EXPECT_EQ(d.motivo, MotivoFalha::Recusa);
    EXPECT_TRUE(ler(QStringLiteral("select CC_PIX_TOKEN from CONFIGURACOES_COBRANCA")).isNull());
    producao.tokenVazio = true;
    EXPECT_EQ(cliente(3).Login().motivo, MotivoFalha::Recusa);
    EXPECT_TRUE(ler(QStringLiteral("select CC_PIX_TOKEN from CONFIGURACOES_COBRANCA")).isNull());
    producao.tokenVazio = false;
    // Changes what the server accepts while the account keeps its password, so this login is
    // refused for its credentials.
    producao.senha = QStringLiteral("outra");
    EXPECT_EQ(cliente(3).Login().motivo, MotivoFalha::Recusa);
    EXPECT_TRUE(ler(QStringLiteral("select CC_PIX_TOKEN from CONFIGURACOES_COBRANCA")).isNull());

    // Neither a token nor a key for one may appear in the INI; the account's row is the place for
    // it.
    EXPECT_FALSE(textoIni().contains("tok-"));
    EXPECT_FALSE(textoIni().contains("TOKEN"));
}

namespace pixapay_teste {

// A Qt message handler is a plain function and cannot capture a test's variables, so the list is
// reached through this pointer. Null means that nothing is being collected.
QStringList *g_linhasLog = nullptr;

void GuardarLinhaLog(QtMsgType, const QMessageLogContext &contexto, const QString &texto)
{
    // Keeps the provider category alone. Other messages are dropped while this handler is
    // installed, because nothing is passed on to the previous one.
    if (g_linhasLog && contexto.category && QByteArray(contexto.category) == "velq.provedor")
        g_linhasLog->append(texto);
}

} // namespace pixapay_teste
using namespace pixapay_teste;

TEST_F(PixapayTeste, CadaFalhaComSeuMotivoSemSegredos)
{
    using F = ServidorPixapayTeste::Falha;
    QStringList mensagens;
    QStringList linhasLog;
    g_linhasLog = &linhasLog;
    const QtMessageHandler anterior = qInstallMessageHandler(GuardarLinhaLog);
    // Puts the previous handler back even when ESPERAR_OK leaves the test early. It is declared
    // after linhasLog, so it is destroyed first and the handler never writes to a list that is
    // gone.
    struct Restaurar
    {
        QtMessageHandler anterior;
        ~Restaurar()
        {
            qInstallMessageHandler(anterior);
            g_linhasLog = nullptr;
        }
    } restaurar{anterior};
    const QDateTime de(QDate(2026, 3, 1), QTime(0, 0));
    TPixapay pix = cliente(0);
    // Logging in beforehand makes each prepared failure hit the list or the creation, not a login
    // sent ahead of it.
    ESPERAR_OK(pix.Login());
    struct Caso
    {
        const char *nome;
        F falha;
        // The two outcomes differ where no full answer came. A list can simply be read again, but
        // a creation may have gone through at the provider, so it gets SemResposta instead of a
        // timeout or transport reason. Once an answer has arrived, as with status 500 or a body
        // that is not JSON, both give the same reason.
        MotivoFalha lista;    // a list's outcome
        MotivoFalha criacao;  // a create's outcome
    };
    const Caso casos[] = {
        {"trava", F::Travar, MotivoFalha::TempoEsgotado, MotivoFalha::SemResposta},
        {"goteja", F::Gotejar, MotivoFalha::TempoEsgotado, MotivoFalha::SemResposta},
        {"derruba", F::Derrubar, MotivoFalha::Transporte, MotivoFalha::SemResposta},
        {"500 em HTML", F::Erro500Html, MotivoFalha::StatusHttp, MotivoFalha::StatusHttp},
        {"não é JSON", F::NaoJson, MotivoFalha::NaoJson, MotivoFalha::NaoJson},
        {"resposta depois do limite", F::Atrasar, MotivoFalha::TempoEsgotado, MotivoFalha::SemResposta},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TRetornaPixList lp;
        // The 1800 ms delay is above the inactivity limit of 1000 and below the total limit of
        // 2500, so a late answer fails on inactivity. A failure is prepared for one request, hence
        // the second call before the creation.
        producao.falharProxima(c.falha, {}, 1800);
        Desfecho d = pix.ListarPixLiquidados(de, lp);
        EXPECT_EQ(d.motivo, c.lista) << d.mensagem.toStdString();
        mensagens << d.mensagem;
        TRetornaPix rp;
        producao.falharProxima(c.falha, {}, 1800);
        d = pix.CriarCobrancaPix(Dados(), rp);
        EXPECT_EQ(d.motivo, c.criacao) << d.mensagem.toStdString();
        if (c.criacao == MotivoFalha::SemResposta) {
            EXPECT_TRUE(d.mensagem.startsWith(QStringLiteral("Sem resposta da Pixapay"))) << d.mensagem.toStdString();
        }
        mensagens << d.mensagem;
    }
    // None of these failures is taken for a refused token, so the first login still serves.
    EXPECT_EQ(producao.logins(), 1);

    // An answer within the limits, however slow, is taken.
    TRetornaPix rp;
    producao.falharProxima(F::Atrasar, {}, 300);
    EXPECT_TRUE(pix.CriarCobrancaPix(Dados(), rp).ok());

    // A certificate nobody vouches for: nothing reaches the server.
    RedePixapay rede;
    rede.limiteInatividadeMs = 1000;
    DefinirRedePixapay(rede);
    const qsizetype antes = producao.requisicoes().size();
    Desfecho d = cliente(0).CriarCobrancaPix(Dados(), rp);
    EXPECT_EQ(d.motivo, MotivoFalha::Certificado) << d.mensagem.toStdString();
    EXPECT_EQ(producao.requisicoes().size(), antes);
    mensagens << d.mensagem;

    // Missing or unsafe settings: a message naming them, nothing sent.
    gravarIni(QStringLiteral("ApiProducao"), QString());
    d = cliente(0).Login();
    EXPECT_EQ(d.motivo, MotivoFalha::Configuracao);
    EXPECT_EQ(d.mensagem, QStringLiteral("Endereço da API da Pixapay (Produção) não configurado: informe a chave ApiProducao "
                                         "da seção [PIXAPAY] do Velquora.ini."));
    // An address on plain http to another host is refused as a configuration error, before the
    // password could leave the machine.
    gravarIni(QStringLiteral("ApiProducao"), QStringLiteral("http://pixapay.exemplo.com"));
    EXPECT_EQ(cliente(0).Login().motivo, MotivoFalha::Configuracao);
    executar(QStringLiteral("update CONFIGURACOES set CF_PIX_SENHA = null"));
    // The good address is put back first, so that the missing password is the only thing left to
    // report. Reading the credentials still succeeds without a password; it is Login() that
    // complains. An account with no row, such as 9, already fails when it is read.
    gravarIni(QStringLiteral("ApiProducao"), producao.endereco());
    d = cliente(0).Login();
    EXPECT_EQ(d.mensagem, QStringLiteral("Configuração da Pixapay incompleta: informe a senha."));
    CredenciaisPixapay c;
    EXPECT_EQ(LerCredenciaisPixapay(9, c).motivo, MotivoFalha::Configuracao);
    // The count was taken before the certificate case, so it covers the configuration cases as
    // well.
    EXPECT_EQ(producao.requisicoes().size(), antes);

    // Every failure is logged with what went and came back, secrets masked.
    EXPECT_GE(linhasLog.size(), mensagens.size());
    EXPECT_TRUE(linhasLog.join(u'\n').contains(QStringLiteral("<html><body><h1>Erro interno</h1></body></html>")));
    EXPECT_TRUE(linhasLog.join(u'\n').contains(QStringLiteral("Enviado: POST https://127.0.0.1:")));
    // Messages shown to the user and log lines go through the same check: not empty, and free of
    // the password and of every token the server gave out.
    for (const QString &m : std::as_const(mensagens) + linhasLog) {
        EXPECT_FALSE(m.isEmpty());
        EXPECT_FALSE(m.contains(producao.senha)) << m.toStdString();
        for (const QString &t : producao.tokensDados())
            EXPECT_FALSE(m.contains(t)) << m.toStdString();
    }
}

// First the JSON of the dashboard request by itself, then the address that carries it. The
// expected texts fix the member order, since the Base64 in the address would change with it.
TEST_F(PixapayTeste, PainelAbertoComOPedidoEmBase64)
{
    struct Caso
    {
        const char *email, *senha;
        int redirect;
        const char *inicio, *fim, *json;
    };
    const Caso casos[] = {
        {"", "", 0, "", "",
         R"({"email":"","senha":"","redirect":"cobranca-pix","redirect_idpk":0,"redirect_options":{"tipo_pix":"instantaneo","data_inicio":"","data_fim":""}})"},
        {"a@b.c", "x\"y\\z", -5, "10/03/2026", "11/03/2026",
         R"({"email":"a@b.c","senha":"x\"y\\z","redirect":"cobranca-pix","redirect_idpk":-5,"redirect_options":{"tipo_pix":"instantaneo","data_inicio":"10/03/2026","data_fim":"11/03/2026"}})"},
    };
    for (const Caso &c : casos) {
        TLoginDashPixapay pedido;
        pedido.SetEmail(QString::fromUtf8(c.email));
        pedido.SetSenha(QString::fromUtf8(c.senha));
        pedido.SetRedirectIdpk(c.redirect);
        pedido.SetDataInicio(QString::fromUtf8(c.inicio));
        pedido.SetDataFim(QString::fromUtf8(c.fim));
        // Starts with content so that the comparison fails if GerarJSON appends to the string
        // instead of replacing it.
        QString json = QStringLiteral("sujo");
        pedido.GerarJSON(json);
        EXPECT_EQ(json, QString::fromUtf8(c.json));
        EXPECT_TRUE(LerJson(json.toUtf8()));
    }

    GravadorAreaTrabalho area;
    TPixapay pix = cliente(0);
    ESPERAR_OK(pix.AbrirPainel());
    ASSERT_EQ(area.abertos.size(), 1);
    // AbrirPainel fills both dates with the standing clock's day, 10/03/2026, and leaves the id at
    // 0.
    const QByteArray json = QByteArray(R"({"email":"agencia@imob.local","senha":"s3nh@\"pix","redirect":"cobranca-pix",)"
                                       R"("redirect_idpk":0,"redirect_options":{"tipo_pix":"instantaneo",)"
                                       R"("data_inicio":"10/03/2026","data_fim":"10/03/2026"}})");
    // Compared in encoded form, so the apostrophes and the Base64 text must come through QUrl
    // unchanged.
    EXPECT_EQ(area.abertos.first().toEncoded(),
              "https://painel.pixapay.teste/#/auth/login?encode='" + json.toBase64() + "'");
    EXPECT_TRUE(producao.requisicoes().isEmpty()) << "the dashboard needs no API call";

    // The sandbox dashboard has no address yet: said, nothing opened.
    executar(QStringLiteral("update CONFIGURACOES set CF_PIX_TIPO_API = 0"));
    // A new client is needed: pix read its account before the update and still stands for
    // production.
    const Desfecho d = cliente(0).AbrirPainel();
    EXPECT_EQ(d.motivo, MotivoFalha::Configuracao);
    EXPECT_TRUE(d.mensagem.contains(QStringLiteral("PainelSandbox")));
    // Still the one address from the production call.
    EXPECT_EQ(area.abertos.size(), 1);
}
