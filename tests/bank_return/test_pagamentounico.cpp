// One payment, one book line: a title settled by one path and then reported
// or settled again by another is posted once; the second path says why it
// wrote nothing. Seen from another workstation's connection.
#include "../collection/QuitacaoTitulosTeste.h"
#include "GravadorDialogos.h"
#include "RelogioTeste.h"
#include "bank_return/ApropriacaoRetorno.h"
#include "bank_return/RetornoProvedor.h"
#include "collection/BaixaManual.h"
#include "platform/data/Conexao.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <tuple>

namespace pagamentounico {

enum class Caminho { BaixaCaixa, BaixaBanco, Retorno, Provedor };
enum class Tipo { Aluguel, ParcelaNomeada, SemParcela };

const char *Nome(Caminho c)
{
    switch (c) {
    case Caminho::BaixaCaixa:
        return "BaixaCaixa";
    case Caminho::BaixaBanco:
        return "BaixaBanco";
    case Caminho::Retorno:
        return "Retorno";
    case Caminho::Provedor:
        return "Provedor";
    }
    return "";
}

const char *Nome(Tipo t)
{
    switch (t) {
    case Tipo::Aluguel:
        return "Aluguel";
    case Tipo::ParcelaNomeada:
        return "ParcelaNomeada";
    case Tipo::SemParcela:
        return "SemParcela";
    }
    return "";
}

struct ProgressoRetorno : InterlocutorRetorno
{
    void Progresso(int, int) override {}
};

struct Interlocutor : InterlocutorBaixa
{
    void Progresso(int, int) override {}
    bool Cancelado() override { return false; }
};

// Title 201 of collection account 7 (bank account 3), 250,00, due 10/07/2025
// and paid on 11/07/2025 whichever path takes it.
class PagamentoUnico : public ::testing::TestWithParam<std::tuple<Caminho, Caminho, Tipo>>
{
protected:
    PagamentoUnico()
    {
        dialogos.aceitarTodos();
        PrepararContasQuitacao(m);
        m.executar(QStringLiteral("update CONFIGURACOES set CF_CONTABANCARIA = 3"));
        m.executar(QStringLiteral("insert into CONTASRECEBER (CR_CONTA, CR_DOCUMENTO, CR_SITUACAO) values (57, 'LOTE 7', 'ABERTA')"));
        m.executar(QStringLiteral("insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VALOR, CP_BOLETOGERADO) values (57, 3, 250, 'S')"));
        switch (std::get<2>(GetParam())) {
        case Tipo::Aluguel:
            InserirTituloPago(m, 7, "201", "00001.0725", {{.valor = "250.00"}}, "ATIVO", "250.00");
            break;
        case Tipo::ParcelaNomeada:
        case Tipo::SemParcela:
            InserirTituloPago(m, 7, "201", "",
                              {{.tipo = "C",
                                .descricao = std::get<2>(GetParam()) == Tipo::ParcelaNomeada ? "LOTE 7 Parc: 3" : "LOTE 7",
                                .valor = "250.00"}},
                              "ATIVO", "250.00", "CONTA REC");
            m.executar(QStringLiteral("update REMESSA set RM_LOCACAO = null, RM_CONTARECEBER = 57"));
            break;
        }
        m.executar(QStringLiteral("update REMESSA set RM_DATAPGTO = null, RM_VALORPAGO = null, RM_REMESSANOME = 'CB0001', PIX_IDPK = 2010"));
    }

    ~PagamentoUnico() override { Conexao::Fechar(QStringLiteral("segunda_estacao")); }

    // What the path said about the title: its criticisms or its messages.
    QStringList pagar(Caminho caminho)
    {
        dialogos.limpar();
        switch (caminho) {
        case Caminho::BaixaCaixa:
        case Caminho::BaixaBanco: {
            PedidoBaixa p;
            p.titulos = {ChaveTitulo{7, QStringLiteral("201")}};
            p.dataPagamento = QDate(2025, 7, 11);
            p.valorPago = Currency::fromInt(250);
            p.livro = caminho == Caminho::BaixaCaixa ? Razao::Livro::Caixa : Razao::Livro::ContaCorrente;
            Interlocutor i;
            const ResultadoBaixa r = BaixarTitulos(m.db(), p, i);
            return r.criticas + dialogos.textos();
        }
        case Caminho::Retorno:
        case Caminho::Provedor: {
            TituloRetorno t;
            t.ocorrencia = toRetornoLiquidado;
            t.valores.documento = Currency::fromInt(250);
            t.valores.recebido = Currency::fromInt(250);
            PedidoRetorno p;
            p.conta = 7;
            p.pastaDados = pasta.path();
            if (caminho == Caminho::Retorno) {
                t.nossoNumero = QStringLiteral("201");
                t.banco = QStringLiteral("237");
                t.valores.pagamento = QDate(2025, 7, 11);
                p.arquivo = QStringLiteral("CB%1.RET").arg(++arquivos);
            } else {
                t.idpk = QStringLiteral("2010");
                t.pagamentoTexto = QStringLiteral("2025-07-11");
                t.valores.pagamento = DataProvedor(t.pagamentoTexto);
                t.vencimentoTexto = QStringLiteral("2025-07-10");
                t.vencimento = DataProvedor(t.vencimentoTexto);
                p.provedor = true;
            }
            p.titulos = {t};
            ProgressoRetorno progresso;
            const ResultadoRetorno r = AplicarRetorno(m.db(), p, progresso);
            return r.criticas + dialogos.textos();
        }
        }
        return {};
    }

    // The book lines and the title as another workstation sees them.
    QStringList vistoDeFora() const
    {
        DadosConexao dados;
        dados.banco = m.inst.caminhoBanco();
        dados.senha = m.db().password();
        SqlQuery q(Conexao::Abrir(QStringLiteral("segunda_estacao"), dados));
        q.setSql(QStringLiteral("select 'CX ' || CX_VALOR from CAIXA union all select 'CC ' || CC_VALOR from CONTACORRENTE "
                                "union all select RM_SITUACAO from REMESSA"));
        QStringList linhas;
        for (q.open(); !q.eof(); q.next())
            linhas << q.value(0).toString().trimmed();
        return linhas;
    }

    DataModuloTeste m;
    RelogioTeste relogio{QDate(2025, 7, 14)};
    GravadorDialogos dialogos;
    QTemporaryDir pasta;
    int arquivos = 0;
};

bool Manual(Caminho c)
{
    return c == Caminho::BaixaCaixa || c == Caminho::BaixaBanco;
}

TEST_P(PagamentoUnico, UmaLinhaPorPagamentoEOSegundoDizPorQue)
{
    const auto [primeiro, segundo, tipo] = GetParam();
    pagar(primeiro);
    const QStringList antes = vistoDeFora();
    ASSERT_EQ(antes.size(), 2) << antes.join(u'|').toStdString();
    const QString linha = primeiro == Caminho::BaixaCaixa ? QStringLiteral("CX 250.00") : QStringLiteral("CC 250.00");
    EXPECT_EQ(antes.first(), linha);

    const QStringList ditos = pagar(segundo);
    EXPECT_EQ(vistoDeFora(), antes) << "the second path wrote something";
    QString esperado;
    if (Manual(segundo))
        esperado = Manual(primeiro) ? QStringLiteral("O título \"201\" já está baixado manualmente.")
                                    : QStringLiteral("O título \"201\" está na situação LIQUIDADO: não pode ser baixado nem liquidado novamente.");
    else
        esperado = Manual(primeiro) ? QStringLiteral("Título baixado manualmente anteriormente. Nosso Numero: 201")
                                    : QStringLiteral("Título liquidado anteriormente. Nosso Numero: 201");
    EXPECT_TRUE(ditos.contains(esperado)) << ditos.join(u'|').toStdString();
    if (!Manual(segundo) && Manual(primeiro)) {
        // The bank's own date and value beside the settlement it matched.
        EXPECT_TRUE(ditos.contains(QStringLiteral("Data Pagamento Retorno do Banco: ").rightJustified(57) + QStringLiteral("11/07/2025")))
            << ditos.join(u'|').toStdString();
        EXPECT_TRUE(ditos.contains(QStringLiteral("Valor Retorno do Banco: ").rightJustified(57) + QStringLiteral("250,00")))
            << ditos.join(u'|').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Caminhos, PagamentoUnico,
    ::testing::Combine(::testing::Values(Caminho::BaixaCaixa, Caminho::BaixaBanco, Caminho::Retorno, Caminho::Provedor),
                       ::testing::Values(Caminho::BaixaCaixa, Caminho::BaixaBanco, Caminho::Retorno, Caminho::Provedor),
                       ::testing::Values(Tipo::Aluguel, Tipo::ParcelaNomeada, Tipo::SemParcela)),
    [](const auto &info) {
        return std::string(Nome(std::get<0>(info.param))) + "_" + Nome(std::get<1>(info.param)) + "_" + Nome(std::get<2>(info.param));
    });

} // namespace pagamentounico
