// The sale registry's writes on a real database: archiving with its
// property, brokers still named elsewhere, participants checked before
// they are stored and re-derived with the pool, the team all or none, the
// co-owners copied as secondary sellers and the receivable a sale fills.
#include "DataModuloTeste.h"
#include "sales/OperacoesVendas.h"

#include <gtest/gtest.h>

namespace operacoes_vendas_teste {

// Fixture with one small set of rows for the sale writes. GoogleTest builds a new object for each
// test, so the constructor's rows are the starting point every time. Sale 1 sells property 9 to
// client 2, and owners 1 and 3 hold half of it each. The tests call the sales functions through
// db() and read the tables back through ler(), so most assertions rest on what was stored and not
// on what a function returned.
class OperacoesVendasTest : public ::testing::Test
{
protected:
    OperacoesVendasTest()
    {
        // Clients and brokers go in first, then the property, its shares and the sale, so a row
        // names codes that already exist. No row names a broker yet, which the broker test counts
        // on. The literals carry accents, hence fromUtf8.
        for (const char *sql : {
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_COMPRADOR, CL_EXCLUIDO) values (1, 'Dono', 'N', 'N')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_COMPRADOR, CL_EXCLUIDO) values (2, 'Comprador', 'S', 'N')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (3, 'Co-proprietária')",
                 "insert into CORRETOR (CO_CODIGO, CO_NOME) values (4, 'Ana')",
                 "insert into CORRETOR (CO_CODIGO, CO_NOME) values (5, 'Bruno')",
                 "insert into CORRETOR (CO_CODIGO, CO_NOME) values (6, 'Carla')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_ESTADO) values (9, 'Rua Nove, 9', 1, 'V')",
                 "insert into IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE, IP_PERCENTUAL) values (9, 1, 50)",
                 "insert into IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE, IP_PERCENTUAL) values (9, 3, 50)",
                 "insert into VENDAS (VE_CODIGO, VE_IMOVEL, VE_COMPRADOR, VE_VALORTOTAL, VE_EXCLUIDA, VE_COMISSAOCORR) "
                 "values (1, 9, 2, 200000, 'N', 6000)",
             })
            m.executar(QString::fromUtf8(sql));
    }

    // Numbers come back as text with their column's decimals, so a value of 2500 is compared as
    // 2500.000000.
    QString ler(const QString &sql) const { return m.ler(sql).toString(); }
    QSqlDatabase db() const { return m.db(); }

    // Stores a participant of sale 1 straight in the table, past PrepararParticipante, so a test
    // can set its own starting state. percentual and valor land in the SQL unquoted and therefore
    // need a decimal point, as in 33.33, not a comma.
    void participante(int sequencia, int corretor, const char *percentual, const char *valor)
    {
        m.executar(QStringLiteral("insert into VENDAPARTICIPANTES (VP_VENDA, VP_SEQUENCIA, VP_CORRETOR, VP_PERCENTUAL, VP_VALOR, VP_TIPO) "
                                  "values (1, %1, %2, %3, %4, 'C')")
                       .arg(sequencia)
                       .arg(corretor)
                       .arg(QString::fromLatin1(percentual), QString::fromLatin1(valor)));
    }

    DataModuloTeste m;
};

} // namespace operacoes_vendas_teste

using namespace operacoes_vendas_teste;

TEST_F(OperacoesVendasTest, ArchivingMarksTheSaleAndFreesThePropertyOrNeither)
{
    // Thirty letters are accepted and counted after trimming: 34 characters with four outer spaces
    // pass, 31 letters fail, and blanks alone count as no reason.
    const QString trinta = QString(30, u'x');
    EXPECT_TRUE(MotivoArquivoValido(QStringLiteral("  ") + trinta + QStringLiteral("  ")));
    EXPECT_FALSE(MotivoArquivoValido(trinta + u'y'));
    EXPECT_FALSE(MotivoArquivoValido(QStringLiteral("   ")));

    m.executar(QStringLiteral("CREATE EXCEPTION E_IMOVEL_TESTE 'imóvel travado'"));
    // The trigger refuses the property's change to 'D', so the property's half of the archiving
    // fails on demand. It needs its exception to exist first, and it must be dropped before the
    // archiving that is meant to succeed.
    m.executar(QStringLiteral("CREATE TRIGGER T_IMOVEL_TESTE FOR IMOVEIS BEFORE UPDATE AS BEGIN "
                              "IF (NEW.IM_ESTADO = 'D') THEN EXCEPTION E_IMOVEL_TESTE; END"));
    EXPECT_ANY_THROW(ArquivarVenda(db(), 1, 9, QStringLiteral("Desistência"), QStringLiteral("ANA"), QDate(2025, 5, 15)));
    EXPECT_EQ(ler(QStringLiteral("select VE_EXCLUIDA from VENDAS")), QStringLiteral("N")) << "a refused property leaves the sale";
    m.executar(QStringLiteral("DROP TRIGGER T_IMOVEL_TESTE"));

    // The same sale with the trigger gone, now with spaces around the reason: the stored text
    // comes back trimmed.
    ArquivarVenda(db(), 1, 9, QStringLiteral("  Desistência  "), QStringLiteral("ANA"), QDate(2025, 5, 15));
    // In SQL a null operand makes the whole || chain null, so this one comparison also proves that
    // flag, reason, user and date are filled.
    EXPECT_EQ(ler(QStringLiteral("select VE_EXCLUIDA || '|' || VE_EXCLUSAOMOTIVO || '|' || VE_EXCLUSAOUSUARIO || '|' || VE_EXCLUSAODATA "
                                 "from VENDAS")),
              QStringLiteral("S|Desistência|ANA|2025-05-15"));
    EXPECT_EQ(ler(QStringLiteral("select IM_ESTADO from IMOVEIS")), QStringLiteral("D"));
}

TEST_F(OperacoesVendasTest, ABrokerNamedAnywhereIsKept)
{
    EXPECT_EQ(TabelaQueNomeiaCorretor(db(), 4), QString());
    struct Caso
    {
        const char *vinculo;
        const char *tabela;
    };
    // The links pile up, since no case undoes the one before. Each case therefore has a broker of
    // its own: the codes run 4, 5, 6 in step with the rows, through corretor++ below. A new row
    // must keep that step, or the lookup asks for the wrong broker.
    const Caso casos[] = {
        {"update VENDAS set VE_CORRETOR = 4", "VENDAS"},
        {"update IMOVEIS set IM_AGENCIADOR = 5", "IMOVEIS"},
        {"update CLIENTES set CL_CORRETOR = 6 where CL_CODIGO = 3", "CLIENTES"},
    };
    int corretor = 4;
    for (const Caso &c : casos) {
        m.executar(QString::fromLatin1(c.vinculo));
        EXPECT_EQ(TabelaQueNomeiaCorretor(db(), corretor++), QString::fromLatin1(c.tabela));
    }
    // The message parts its two sentences with carriage returns alone, without a line feed.
    EXPECT_EQ(MensagemVinculoCorretor(QStringLiteral("VENDAS")),
              QStringLiteral("Operação não permitida, registro vinculado em outra tabela.\r\rTabela \"VENDAS\""));
}

TEST_F(OperacoesVendasTest, AParticipantIsCheckedBeforeItIsStoredAndTakesTheRest)
{
    const Currency pool = Currency::fromInt(100);
    participante(1, 4, "33.333333", "33.33");
    participante(2, 5, "33.333333", "33.33");
    // A second broker's row: the sale's highest + 1, whoever the broker.
    const ParticipantePreparado terceiro = PrepararParticipante(db(), 1, std::nullopt, Percentual::deInteiro(33) + Percentual::deMilionesimos(333'333), pool);
    // nullopt asked for a new row. Three times 33,333333 makes 99,999999, which counts as the
    // whole, so this row gets what the stored values leave of the pool: 100,00 - 66,66 = 33,34,
    // not the rounded 33,33.
    EXPECT_EQ(terceiro.sequencia, 3);
    EXPECT_EQ(terceiro.valor, Currency::fromCents(3334));
    // An edited row keeps its sequence and leaves itself out of the sum.
    const ParticipantePreparado editado = PrepararParticipante(db(), 1, 2, Percentual::deInteiro(60), pool);
    // 60 % beside row 1's 33,333333 is 93,333333 and passes. Counting row 2's stored share as well
    // would give 126,666666 and a refusal.
    EXPECT_EQ(editado.sequencia, 2);
    try {
        // 66,666666 + 34 = 100,666666, past the whole. The ADD_FAILURE after the call is reached
        // only when nothing was thrown.
        PrepararParticipante(db(), 1, std::nullopt, Percentual::deInteiro(34), pool);
        ADD_FAILURE() << "a sum above 100 % was accepted";
    } catch (const RecusaVenda &r) {
        EXPECT_EQ(r.mensagem(), MensagemSomaParticipantes);
    }
    // Preparing computes and checks but writes nothing: after two accepted calls and a refused
    // one, the table still holds the two rows put in by hand.
    EXPECT_EQ(ler(QStringLiteral("select count(*) from VENDAPARTICIPANTES")), QStringLiteral("2"));
}

TEST_F(OperacoesVendasTest, ANewPoolReDerivesTheValues)
{
    // 1500 and 4500 are 25 % and 75 % of a pool of 6 000,00, the values the new pool has to
    // replace.
    participante(1, 4, "25", "1500");
    participante(2, 5, "75", "4500");
    // 25 % of 10 000,01 is 2 500,0025, stored as 2 500,00. The second row completes 100 % and
    // holds the other 7 500,01, so the values still add up to the pool.
    RederivarParticipantes(db(), 1, Currency::fromCents(1000001));
    // list() joins the rows in the order it receives them, so the ordering sits in the inner
    // select.
    EXPECT_EQ(ler(QStringLiteral("select list(VP_VALOR, ' ') from (select VP_VALOR from VENDAPARTICIPANTES order by VP_SEQUENCIA)")),
              QStringLiteral("2500.000000 7500.010000"));
}

TEST_F(OperacoesVendasTest, TheTeamIsStoredWholeOrNotAtAll)
{
    // This 70 % and the team's three times 10 % fill the pool of 10 000,00. Broker 4 is in both:
    // the team's entry becomes a second row, of type 'E'.
    participante(1, 4, "70", "7000");
    const QList<MembroEquipe> equipe{{4, Percentual::deInteiro(10), Currency::fromInt(1000)},
                                     {5, Percentual::deInteiro(10), Currency::fromInt(1000)},
                                     {6, Percentual::deInteiro(10), Currency::fromInt(1000)}};
    m.executar(QStringLiteral("CREATE EXCEPTION E_EQUIPE_TESTE 'membro recusado'"));
    // Broker 6 stands last in the list, so the two members before may already be inserted when the
    // trigger raises. A count of 1 afterwards shows that nothing of the team was left behind.
    m.executar(QStringLiteral("CREATE TRIGGER T_EQUIPE_TESTE FOR VENDAPARTICIPANTES BEFORE INSERT AS BEGIN "
                              "IF (NEW.VP_CORRETOR = 6) THEN EXCEPTION E_EQUIPE_TESTE; END"));
    const Currency pool = Currency::fromInt(10000);
    EXPECT_ANY_THROW(GravarEquipe(db(), 1, pool, equipe));
    EXPECT_EQ(ler(QStringLiteral("select count(*) from VENDAPARTICIPANTES")), QStringLiteral("1"));
    m.executar(QStringLiteral("DROP TRIGGER T_EQUIPE_TESTE"));
    GravarEquipe(db(), 1, pool, equipe);
    // The team's sequences go on from the participant's 1, in the order of the list.
    EXPECT_EQ(ler(QStringLiteral("select list(VP_SEQUENCIA || ':' || VP_CORRETOR || ':' || VP_PERCENTUAL || ':' || VP_VALOR || ':' || VP_TIPO, ' ') "
                                 "from (select * from VENDAPARTICIPANTES where VP_TIPO = 'E' order by VP_SEQUENCIA)")),
              QStringLiteral("2:4:10.000000:1000.000000:E 3:5:10.000000:1000.000000:E 4:6:10.000000:1000.000000:E"));

    // The stored participant changed since the team was split: the last
    // member takes what is left of the pool, as read in the save's transaction.
    m.executar(QStringLiteral("delete from VENDAPARTICIPANTES where VP_TIPO = 'E'"));
    // 7 000,01 leaves 2 999,99 for the team. The list still asks for 1 000,00 three times, so the
    // first two members get it and the last gets 999,99.
    m.executar(QStringLiteral("update VENDAPARTICIPANTES set VP_VALOR = 7000.01"));
    GravarEquipe(db(), 1, pool, equipe);
    EXPECT_EQ(ler(QStringLiteral("select list(VP_VALOR, ' ') from (select * from VENDAPARTICIPANTES where VP_TIPO = 'E' order by VP_SEQUENCIA)")),
              QStringLiteral("1000.000000 1000.000000 999.990000"));
}

TEST_F(OperacoesVendasTest, CoOwnersBecomeSecondarySellersOncePerSale)
{
    // Called twice on purpose: the second call must add nothing. Client 1, whom the property names
    // as its owner, is copied along with client 3, each with the share held in
    // IMOVELPARTICIPANTES.
    CopiarVendedoresSecundarios(db(), 1, 9);
    CopiarVendedoresSecundarios(db(), 1, 9);
    EXPECT_EQ(ler(QStringLiteral("select list(VVS_PROPRIETARIO || ':' || VVS_COMISSAO, ' ') from "
                                 "(select * from VENDAVENDEDORESSECUNDARIOS where VVS_VENDA = 1 order by VVS_PROPRIETARIO)")),
              QStringLiteral("1:50.00 3:50.00"));
    // A resale after the first sale was archived gets its own sellers.
    ArquivarVenda(db(), 1, 9, QStringLiteral("Distrato"), QStringLiteral("ANA"), QDate(2025, 5, 15));
    // The new sale has the same property and owners. The guard against copying twice must go by
    // sale: by property it would find sale 1's rows and leave sale 2 without sellers.
    m.executar(QStringLiteral("insert into VENDAS (VE_CODIGO, VE_IMOVEL, VE_COMPRADOR, VE_VALORTOTAL, VE_EXCLUIDA) values (2, 9, 2, 1, 'N')"));
    CopiarVendedoresSecundarios(db(), 2, 9);
    EXPECT_EQ(ler(QStringLiteral("select count(*) from VENDAVENDEDORESSECUNDARIOS where VVS_VENDA = 2")), QStringLiteral("2"));

    // The main buyer holds what the secondary buyers leave: 100 with none stored, and 100 - 25 -
    // 25 = 50 after the two inserts.
    EXPECT_EQ(PercentualCompradorPrincipal(db(), 1), QStringLiteral("100%"));
    m.executar(QStringLiteral("insert into VENDACOMPRADORESSECUNDARIOS (VCS_VENDA, VCS_PROPRIETARIO, VCS_PERCENTUAL) values (1, 1, 25)"));
    m.executar(QStringLiteral("insert into VENDACOMPRADORESSECUNDARIOS (VCS_VENDA, VCS_PROPRIETARIO, VCS_PERCENTUAL) values (1, 3, 25)"));
    EXPECT_EQ(PercentualCompradorPrincipal(db(), 1), QStringLiteral("50%"));
    EXPECT_TRUE(CompradorSecundarioRepetido(db(), 1, 3));
    // Client 2 is the sale's main buyer and still doesn't count as repeated: the check looks at
    // the secondary buyers.
    EXPECT_FALSE(CompradorSecundarioRepetido(db(), 1, 2));
}

TEST_F(OperacoesVendasTest, TheReceivableASaleFills)
{
    // The fields go in by position. The notes are empty and the payment text is 200 letters long,
    // so the first call has to build the notes itself.
    DadosVendaConta venda{12, 2, 9, QDate(2025, 5, 15), QString(), QString(200, u'p'), QVariant(), 200000};
    QVariantMap conta = ContaReceberDaVenda(venda);
    EXPECT_EQ(conta.value(QStringLiteral("CR_DOCUMENTO")).toString(), QStringLiteral("Venda (12) Imóvel (9)"));
    const QString observacoes = conta.value(QStringLiteral("CR_OBSERVACOES")).toString();
    // The lead-in and the 200 letters together run past 250 characters; the cut falls in the
    // payment text and the lead-in stays whole.
    EXPECT_EQ(observacoes.size(), 250);
    EXPECT_TRUE(observacoes.startsWith(QStringLiteral("Parcelas para controle da venda 12, sobre o imóvel 9. Venda efetuada na data de "
                                                      "15/05/2025 com a seguinte forma de pagamento: ppp")));
    EXPECT_FALSE(conta.contains(QStringLiteral("CR_ENTRADA"))) << "no VE_ATO, no entry";
    venda.observacoes = QStringLiteral("Pago em 3x");
    venda.ato = 5000;
    conta = ContaReceberDaVenda(venda);
    // Notes written on the sale replace the built text completely, lead-in included.
    EXPECT_EQ(conta.value(QStringLiteral("CR_OBSERVACOES")).toString(), QStringLiteral("Pago em 3x"));
    EXPECT_EQ(conta.value(QStringLiteral("CR_ENTRADA")).toInt(), 5000);
    EXPECT_EQ(LegendaFormaPagamento(QStringLiteral("S")), QStringLiteral("Forma de Pagamento / Parcelas da Venda"));
    EXPECT_EQ(LegendaFormaPagamento(QString()), QStringLiteral("Forma de Pagamento"));
}
