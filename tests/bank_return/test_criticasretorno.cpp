// The criticism text of one return run holding every kind of block (title
// not found, value that differs, a state reported again for a rent title and
// for a receivable, the receipt's own blocks, an instalment left open), as
// the criticism window writes it to CRITICAS.TXT, against its expected bytes.
#include "../collection/QuitacaoTitulosTeste.h"
#include "ArquivoTeste.h"
#include "CaminhosTeste.h"
#include "GravadorDialogos.h"
#include "ReceptorUrl.h"
#include "RelogioTeste.h"
#include "bank_return/ApropriacaoRetorno.h"
#include "collection/UApropriaRetornoCritica.h"

#include <QDesktopServices>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace criticasretorno_teste {

Currency Reais(const char *v)
{
    return *Currency::parseSql(QString::fromLatin1(v));
}

struct SemProgresso : InterlocutorRetorno
{
    void Progresso(int, int) override {}
};

TituloRetorno Retorno(const char *nosso, TTipoOcorrencia ocorrencia, const char *valor)
{
    TituloRetorno t;
    t.nossoNumero = QString::fromLatin1(nosso);
    t.banco = QStringLiteral("001");
    t.ocorrencia = ocorrencia;
    t.valores.documento = t.valores.recebido = Reais(valor);
    t.valores.pagamento = QDate(2025, 7, 11);
    return t;
}

TEST(CriticasRetorno, EveryKindOfBlockIsWrittenAsExpected)
{
    DataModuloTeste m;
    RelogioTeste relogio{QDate(2025, 7, 14)};
    GravadorDialogos dialogos;
    QTemporaryDir pasta;
    PrepararContasQuitacao(m);
    // 42: issued at 990,00; 43: settled already; 44 and 45: one rental and
    // month twice, 44 with an entry item unknown to the entries.
    InserirTituloPago(m, 0, "42", "00001.0725", {{.valor = "990.00"}}, "ATIVO", "990.00");
    InserirTituloPago(m, 0, "43", "00002.0725", {{.locacao = 2}}, "LIQUIDADO");
    InserirTituloPago(m, 0, "44", "00003.0725", {{.locacao = 3}, {.locacao = 3, .tipo = "L", .descricao = "CONDOMINIO", .valor = "200.00"}},
                      "ATIVO");
    InserirTituloPago(m, 0, "45", "00003.0725", {{.locacao = 3}}, "ATIVO");
    // Receivable 57 of a client whose name holds a quote: 71 written off
    // already, 72 an item that names no instalment.
    m.executar(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME, CL_TIPOPESSOA) values (30, 'EMPRESA D''ÁVILA', 'J')"));
    m.executar(QStringLiteral("insert into CONTASRECEBER (CR_CONTA, CR_DOCUMENTO, CR_SITUACAO, CR_CLIENTE) values (57, 'LOTE 7', 'ABERTA', 30)"));
    m.executar(QStringLiteral("insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VALOR) values (57, 1, 250)"));
    InserirTituloPago(m, 0, "71", "", {{.locacao = 0, .tipo = "P", .descricao = "LOTE 7 Parc: 1", .valor = "250.00"}}, "BAIXADO", "250.00",
                      "CONTA REC");
    InserirTituloPago(m, 0, "72", "", {{.locacao = 0, .tipo = "P", .descricao = "LOTE 7", .valor = "250.00"}}, "ATIVO", "250.00", "CONTA REC");
    m.executar(QStringLiteral("update REMESSA set RM_LOCACAO = null, RM_CONTARECEBER = 57, RM_SACADONOME = 'EMPRESA D''ÁVILA' "
                              "where RM_ORIGEM = 'CONTA REC'"));

    PedidoRetorno p;
    p.arquivo = QStringLiteral("CB140701.RET");
    p.pastaDados = pasta.path();
    p.titulos = {Retorno("99", toRetornoLiquidado, "1000.00"),         Retorno("42", toRetornoLiquidado, "1000.00"),
                 Retorno("43", toRetornoLiquidado, "1000.00"),         Retorno("44", toRetornoLiquidado, "1000.00"),
                 Retorno("45", toRetornoLiquidado, "1000.00"),         Retorno("71", toRetornoRegistroRecusado, "250.00"),
                 Retorno("72", toRetornoLiquidado, "250.00")};
    dialogos.responder(Dialogos::Nao);  // 42 is not processed
    SemProgresso progresso;
    const ResultadoRetorno r = AplicarRetorno(m.db(), p, progresso);
    ASSERT_FALSE(r.interrompido);
    EXPECT_EQ(r.atualizados, 3);

    TFrm_ApropriaRetornoCritica janela(nullptr, r.criticas);
    ReceptorUrl receptor;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &receptor, "abrir");
    const auto soltar = qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); });
    QTest::mouseClick(janela.BtnTexto, Qt::LeftButton);
    // In this test's own installation folder, never shared with another test program.
    EXPECT_EQ(TFrm_ApropriaRetornoCritica::Arquivo(), m.inst.caminho(QStringLiteral("CRITICAS.TXT")));
    const QByteArray obtido = LerArquivo(TFrm_ApropriaRetornoCritica::Arquivo());
    QFile::remove(TFrm_ApropriaRetornoCritica::Arquivo());
    const QByteArray esperado = LerArquivo(QStringLiteral(VELQ_SOURCE_DIR "/tests/bank_return/esperados/criticas.txt"));
    if (obtido != esperado) {
        // What differs is kept in the build folder.
        QDir().mkpath(QStringLiteral(VELQ_BINARY_DIR "/criticas-obtidas"));
        GravarArquivo(QStringLiteral(VELQ_BINARY_DIR "/criticas-obtidas/criticas.txt"), obtido);
    }
    // The file is Latin-1, its lines ended by CR LF, the last one too.
    EXPECT_EQ(QString::fromLatin1(obtido).split(QStringLiteral("\r\n")), QString::fromLatin1(esperado).split(QStringLiteral("\r\n")));
    EXPECT_TRUE(obtido == esperado);
}

} // namespace criticasretorno_teste
