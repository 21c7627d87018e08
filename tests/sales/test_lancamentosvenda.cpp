// The sale ledger's save on a real database: the entry, its line in the cash
// or bank book and the agency's credit, written together or not at all.
#include "DataModuloTeste.h"
#include "InstalacaoTeste.h"
#include "RelogioTeste.h"
#include "platform/data/Conexao.h"
#include "sales/LancamentosVenda.h"
#include "sales/OperacoesVendas.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace lancamentos_venda_teste {

// Checks the saving of sale entries by running GravarLancamentoVenda against a test database and
// reading VENDALANCAMENTOS, CAIXA and CONTACORRENTE back with SQL. The fixture seeds sale 1,
// property 9 bought by client 2, and recebido builds the entry that the tests then vary. A
// DestinoLinhaVenda picks the book, and the keys in LancamentoGravado lead back to the stored
// rows. The closing test needs no database and covers the texts and refusals of the movement
// choice.
class LancamentosVendaTest : public ::testing::Test
{
protected:
    LancamentosVendaTest()
    {
        // The members m and relogio are already constructed when this body runs, so the inserts
        // have a database. Account 2 carries the default mark 'S' and 1200 does not, which the
        // bank cases rely on.
        for (const char *sql : {
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (1, 'Dono Vendedor')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (2, 'Comprador')",
                 "insert into CORRETOR (CO_CODIGO, CO_NOME) values (1000, 'Ana Mil')",
                 "insert into AGENCIA (AC_CODIGO, AC_NOME) values (1000, 'Centro')",
                 "insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_CONTAPADRAO, CC_GERARCOBRANCA) values (2, 'S', 'N')",
                 "insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_CONTAPADRAO, CC_GERARCOBRANCA) values (1200, 'N', 'N')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_ESTADO) values (9, 'Rua Nove, 9', 1, 'V')",
                 "insert into VENDAS (VE_CODIGO, VE_IMOVEL, VE_COMPRADOR, VE_VALORTOTAL, VE_EXCLUIDA) values (1, 9, 2, 200000, 'N')",
             })
            m.executar(QString::fromUtf8(sql));
    }

    // Builds a received entry for sale 1, paid by the buyer. Amounts are in Brazilian format,
    // "1.000,00", and must parse, because the result is dereferenced unchecked. Without parte the
    // share fields keep their defaults.
    static LancamentoVenda recebido(const char *valor, const char *parte = nullptr)
    {
        LancamentoVenda l;
        l.venda = 1;
        l.data = QDate(2025, 5, 15);
        l.historico = QStringLiteral("recebido comissão nesta data");
        l.pagador = QStringLiteral("C");
        l.valor = *Currency::parseBr(QString::fromLatin1(valor));
        if (parte) {
            l.comissaoImobiliaria = true;
            l.valorImobiliaria = *Currency::parseBr(QString::fromLatin1(parte));
        }
        return l;
    }

    // Queries fold a whole table into one string with list(), so one comparison covers row count
    // and content. An empty table gives null, which reads as an empty string.
    QString ler(const char *sql) const { return m.ler(QString::fromUtf8(sql)).toString(); }

    DataModuloTeste m;
    RelogioTeste relogio{QDate(2025, 5, 15)};
};

// Cash book, agency 1000: the code that must come back in CX_AGENCIA.
const DestinoLinhaVenda CaixaCentro{QStringLiteral("C"), 1000};
const DestinoLinhaVenda Nenhum{QStringLiteral("N"), {}};

} // namespace lancamentos_venda_teste

using namespace lancamentos_venda_teste;

TEST_F(LancamentosVendaTest, AnEntryWithTheAgencyShareWritesBothLinesAndRowsLinked)
{
    const LancamentoGravado g = GravarLancamentoVenda(m.db(), recebido("1.000,00", "300,00"), CaixaCentro);
    // Must stop the test on failure, since both keys are dereferenced from here on.
    ASSERT_TRUE(g.entrada && g.credito);
    EXPECT_NE(*g.entrada, *g.credito);
    // The inner ordering by value puts the credit of 300.00 ahead of the entry of 1000.00, which
    // keeps the joined string predictable.
    EXPECT_EQ(ler("select list(CX_TIPO || '|' || CX_VALOR || '|' || CX_HISTORICO || '|' || CX_DOCUMENTO || '|' || CX_AGENCIA, ';') "
                  "from (select * from CAIXA order by CX_VALOR)"),
              QStringLiteral("E|300.00|Venda.1 Comis. Imob|Com. Imob V.1|1000;E|1000.00|Venda.1 - p/ Imobiliária|V.1/Cor.|1000"));
    EXPECT_EQ(ler("select list(VL_TIPO || '|' || VL_VALOR || '|' || VL_HISTORICO || '|' || VL_LANCARCAIXACONTACORRENTE || '|' || "
                  "VL_COMISSAO_IMOBILIARIA, ';') from (select * from VENDALANCAMENTOS order by VL_VALOR)"),
              QStringLiteral("I|300.00|Honorários receb. de Comprador|C|N;C|1000.00|recebido comissão nesta data|C|S"));
    // Each row names the other, and its own line.
    EXPECT_EQ(m.ler(QStringLiteral("select VL_IMOBILIARIA_CODLANCAMENTO from VENDALANCAMENTOS where VL_CODDIGO = %1").arg(*g.entrada)).toInt(),
              *g.credito);
    EXPECT_EQ(m.ler(QStringLiteral("select VL_IMOBILIARIA_CODLANCAMENTO from VENDALANCAMENTOS where VL_CODDIGO = %1").arg(*g.credito)).toInt(),
              *g.entrada);
    // Joining on key and value together catches swapped links: if the 300.00 row pointed at the
    // 1000.00 line, the keys would match but the values would not, and the count would fall below
    // 2.
    EXPECT_EQ(ler("select count(*) from VENDALANCAMENTOS VL join CAIXA CX on CX.CX_CODIGO = VL.VL_LANCAMENTOCODIGO and CX.CX_VALOR = VL.VL_VALOR"),
              QStringLiteral("2"));

    // Deleting the entry takes its own line and leaves the agency's credit with its line.
    Cadeia &vl = m.dm.cds_vendalancamentos;
    vl.open();
    // deleteRecord acts on the current record, so a failed search has to end the test before it
    // removes another row.
    ASSERT_TRUE(vl.locate(QStringLiteral("VL_CODDIGO"), *g.entrada));
    vl.deleteRecord();
    EXPECT_EQ(ler("select list(VL_TIPO) from VENDALANCAMENTOS"), QStringLiteral("I"));
    EXPECT_EQ(ler("select list(CX_VALOR) from CAIXA"), QStringLiteral("300.00"));
}

TEST_F(LancamentosVendaTest, WhatEachChoiceWrites)
{
    // One save and the exact content expected afterwards; an empty linhas means neither book
    // received a line.
    struct Caso
    {
        const char *nome;
        LancamentoVenda lancamento;
        DestinoLinhaVenda destino;
        const char *linhas;   // book, kind, value, history, account or agency
        const char *registros;  // type, value, destination, broker, payer
    };
    // A payment to broker 1000. recebido sets the payer to C, yet the expected row ends with an
    // empty payer, so the save must not store it for this entry.
    LancamentoVenda pago = recebido("450,00");
    pago.debCred = QStringLiteral("D");
    pago.corretor = 1000;
    // Asks for a cash line and a share of 100,00 on purpose: a forecast must store one row with
    // destination N and drop both.
    LancamentoVenda previsto = recebido("800,00", "100,00");
    previsto.lancamentoTipo = QStringLiteral("P");
    previsto.previsao = QDate(2025, 6, 14);
    const Caso casos[] = {
        {"Não Movimentar: no line, no credit", recebido("1.000,00", "300,00"), Nenhum, "", "C|1000.00|N||C"},
        {"zero with a share: the credit alone", recebido("0,00", "300,00"), CaixaCentro, "CX|E|300.00|Venda.1 Comis. Imob|1000",
         "I|300.00|C||C"},
        {"a broker paid into bank account 1200", pago, {QStringLiteral("B"), 1200}, "CC|S|450.00|Venda.1 - Ana Mil|1200", "C|450.00|B|1000|"},
        {"the default bank account", recebido("10,00"), {QStringLiteral("B"), {}}, "CC|E|10.00|Venda.1 - p/ Imobiliária|2", "C|10.00|B||C"},
        {"a forecast posts nothing", previsto, CaixaCentro, "", "C|800.00|N||C"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The cases share one database, so leftovers of the previous save would show up in the
        // lists below.
        m.executar(QStringLiteral("delete from VENDALANCAMENTOS"));
        m.executar(QStringLiteral("delete from CAIXA"));
        m.executar(QStringLiteral("delete from CONTACORRENTE"));
        GravarLancamentoVenda(m.db(), c.lancamento, c.destino);
        // The CX or CC prefix tells which book got the line. coalesce matters because a null would
        // turn the whole concatenation null, and list() would skip that row unnoticed.
        EXPECT_EQ(ler("select list(L, ';') from (select 'CX|' || CX_TIPO || '|' || CX_VALOR || '|' || CX_HISTORICO || '|' || "
                      "coalesce(CX_AGENCIA, '') as L from CAIXA union all select 'CC|' || CC_TIPO || '|' || CC_VALOR || '|' || "
                      "CC_HISTORICO || '|' || CC_COBRANCA from CONTACORRENTE)"),
                  QString::fromUtf8(c.linhas));
        EXPECT_EQ(ler("select list(VL_TIPO || '|' || VL_VALOR || '|' || VL_LANCARCAIXACONTACORRENTE || '|' || coalesce(VL_CORRETOR, '') "
                      "|| '|' || trim(coalesce(VL_PAGADOR, '')), ';') from VENDALANCAMENTOS"),
                  QString::fromUtf8(c.registros));
    }
}

TEST_F(LancamentosVendaTest, ARefusalWritesNothing)
{
    // Share ticked while valorImobiliaria keeps its default: the combination that has to be
    // refused before anything is stored.
    LancamentoVenda semValor = recebido("1.000,00");
    semValor.comissaoImobiliaria = true;
    try {
        GravarLancamentoVenda(m.db(), semValor, CaixaCentro);
        ADD_FAILURE() << "a ticked share without value was saved";
    } catch (const RecusaVenda &e) {
        EXPECT_EQ(e.mensagem(), MensagemCreditoSemValor);
    }
    // A paid entry carries no share, ticked or not.
    LancamentoVenda pago = semValor;
    pago.debCred = QStringLiteral("D");
    // Takes the entry by reference and clears the tick when debCred is D, so the same missing
    // value that was refused above passes here without an exception.
    ValidarCreditoImobiliaria(pago);
    EXPECT_FALSE(pago.comissaoImobiliaria);

    m.executar(QStringLiteral("create exception E_CREDITO 'crédito recusado'"));
    m.executar(QStringLiteral("create trigger T_CREDITO for VENDALANCAMENTOS before insert as begin "
                              "if (new.VL_TIPO = 'I') then exception E_CREDITO; end"));
    try {
        GravarLancamentoVenda(m.db(), recebido("1.000,00", "300,00"), CaixaCentro);
        ADD_FAILURE() << "a refused credit row was saved";
    } catch (const RecusaVenda &e) {
        // The refusal joins the fixed text, the separator and the database's own message, so the
        // user also sees the cause.
        EXPECT_TRUE(e.mensagem().startsWith(MensagemFalhaCredito + QStringLiteral("\r\rMensagem: "))) << e.mensagem().toStdString();
        EXPECT_TRUE(e.mensagem().contains(QStringLiteral("crédito recusado")));
    }
    EXPECT_EQ(ler("select count(*) from VENDALANCAMENTOS"), QStringLiteral("0"));
    EXPECT_EQ(ler("select count(*) from CAIXA"), QStringLiteral("0"));

    // The ledger refuses a line of no value: its message, nothing stored.
    EXPECT_THROW(GravarLancamentoVenda(m.db(), recebido("0,00"), CaixaCentro), RecusaVenda);
    EXPECT_EQ(ler("select count(*) from VENDALANCAMENTOS"), QStringLiteral("0"));
}

// A second connection holds key 1 uncommitted while the save runs, then commits it. The save has
// to end with key 2 instead of failing on the duplicate.
TEST_F(LancamentosVendaTest, AKeyTakenByAnotherWorkstationIsDrawnAgain)
{
    DadosConexao dados;
    dados.banco = m.inst.caminhoBanco();
    dados.senha = m.db().password();
    // inserida tells the main thread that key 1 is taken; gravar tells the other thread that the
    // save is about to start. Both are captured by reference, so the join must come before they go
    // out of scope.
    std::promise<void> inserida;
    std::promise<void> gravar;
    std::thread outra([&] {
        {
            // Opened inside the thread because a Qt SQL connection belongs to the thread that
            // created it. The inner block ends db before the connection is closed by name.
            QSqlDatabase db = Conexao::Abrir(QStringLiteral("outra_estacao"), dados);
            db.transaction();
            SqlQuery::executarDireto(db, QStringLiteral("insert into VENDALANCAMENTOS (VL_CODDIGO, VL_VENDA, VL_VALOR, VL_TIPO) "
                                                        "values (1, 1, 5, 'O')"));
            inserida.set_value();
            gravar.get_future().wait();
            // Keeps the transaction open a little longer, giving the save time to meet the
            // uncommitted key.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            db.commit();
        }
        Conexao::Fechar(QStringLiteral("outra_estacao"));
    });
    inserida.get_future().wait();
    // Signalled before the save, which may block until the other transaction ends; signalling
    // afterwards could leave both threads waiting for each other.
    gravar.set_value();
    const LancamentoGravado g = GravarLancamentoVenda(m.db(), recebido("1.000,00", "300,00"), Nenhum);
    outra.join();
    EXPECT_EQ(g.entrada, 2);
    // Two rows and no third: with the destination Nenhum the share of 300,00 produces no credit
    // row.
    EXPECT_EQ(ler("select list(VL_CODDIGO) from (select VL_CODDIGO from VENDALANCAMENTOS order by 1)"), QStringLiteral("1,2"));
}

TEST(EscolhaMovimentoTest, DescriptionsAndRefusalsOfEachChoice)
{
    const Currency mil = Currency::fromInt(1000);
    struct Caso
    {
        EscolhaMovimento escolha;
        Currency valor;
        const char *descricao;
        const char *recusa;
    };
    const QString agencia = ItemAgencia(1000, QStringLiteral("Centro"));
    const QString conta = ItemConta(1200, QStringLiteral("001"), QStringLiteral("1234"), QStringLiteral("5"));
    // The sign of the value picks CRÉDITO or DÉBITO and stays in the amount, as in R$-1.000,00.
    // Cash without an agency may go on, while a bank movement without an account may not.
    const Caso casos[] = {
        {{Movimentar::Nao, {}, {}}, mil, "SEM LANÇAMENTO EFETUADO  CRÉDITO R$1.000,00",
         "Atenção, para prosseguir, você deve informar o que deseja movimentar..."},
        {{Movimentar::Caixa, {}, {}}, -mil, "LANÇADO NO CAIXA (NÃO ESPECIFICADO)  DÉBITO R$-1.000,00", ""},
        {{Movimentar::Caixa, 1000, agencia}, mil, "LANÇADO NO CAIXA 1000  -  Centro  CRÉDITO R$1.000,00", ""},
        {{Movimentar::Conta, {}, {}}, mil, "LANÇADO NA CONTA BANCÁRIA (NÃO ESPECIFICADA)  CRÉDITO R$1.000,00",
         "Atenção, para prosseguir, informe qual a conta bancária deseja movimentar..."},
        {{Movimentar::Conta, 1200, conta}, mil, "LANÇADO NA CONTA BANCÁRIA 1200  -  001 1234 5  CRÉDITO R$1.000,00", ""},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(DescricaoMovimentacao(c.escolha, c.valor), QString::fromUtf8(c.descricao));
        // An empty text means the user may advance.
        EXPECT_EQ(RecusaAvancar(c.escolha), QString::fromUtf8(c.recusa));
    }
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ((EscolhaMovimento{Movimentar::Conta, 1200, conta}.destino().codigo), 1200);
    EXPECT_EQ((EscolhaMovimento{Movimentar::Nao, {}, {}}.destino().livro), QStringLiteral("N"));
}
