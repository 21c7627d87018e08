// Payables made from the entries a save passed on to a supplier.
#include "DataModuloTeste.h"
#include "RelogioTeste.h"
#include "entries/ContaPagarRepasse.h"
#include "platform/data/ErroBanco.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace ContaPagarRepasse;

namespace contapagarrepasse_teste {

// Turns each instalment into one line of number, ISO date and SQL-style value, such as "1
// 2025-01-31 33.33", so that a whole split compares in a single check, order included.
QStringList textos(const QList<Parcela> &parcelas)
{
    QStringList r;
    for (const Parcela &p : parcelas)
        r << QStringLiteral("%1 %2 %3").arg(p.numero).arg(p.vencimento.toString(Qt::ISODate), p.valor.toSql());
    return r;
}

// Seeds one supplier and two tenant entries that look alike in the database, both with
// LL_CONTAPAGAR at -1. Only entry 1 is named in dados, so a write or a cancel that went by
// supplier or by the -1 mark alone would also touch entry 2 and be noticed.
class ContaPagarTest : public ::testing::Test
{
protected:
    ContaPagarTest()
    {
        for (const char *sql : {"insert into FORNECEDORES (FO_CODIGO, FO_NOME) values (3, 'ENCANADOR')",
                                "insert into LANCLOC (LL_CODIGO, LL_DESCRICAO, LL_REPASSARPARA, LL_FORNECEDOR, LL_CONTAPAGAR) "
                                "values (1, 'Cano', 'FORNECEDOR', 3, -1)",
                                // Another workstation's save, still to be confirmed there.
                                "insert into LANCLOC (LL_CODIGO, LL_DESCRICAO, LL_REPASSARPARA, LL_FORNECEDOR, LL_CONTAPAGAR) "
                                "values (2, 'Outra', 'FORNECEDOR', 3, -1)"})
            m.executar(QString::fromLatin1(sql));
        // Supplier code and name repeat the seeded row; a test that wants the database to refuse
        // only has to change the code.
        dados.fornecedor = 3;
        dados.nomeFornecedor = QStringLiteral("ENCANADOR");
        // Longer than the 30 characters expected in CG_DOCUMENTO, so that the cut is exercised.
        dados.descricao = QStringLiteral("Troca do cano da cozinha e do banheiro social");
        // 100.00 does not divide evenly by 3, which leaves a cent for the split to place.
        dados.totalCredito = *Currency::parseSql("100.00");
        dados.lancamentos = {1};
    }

    DataModuloTeste m;
    // Holds today at 20 May 2025, the date CG_DATA is expected to carry whatever the due dates
    // are.
    RelogioTeste relogio{QDate(2025, 5, 20)};
    Dados dados;
};

} // namespace contapagarrepasse_teste
using namespace contapagarrepasse_teste;

TEST(ContaPagarParcelas, SplitHalvesToEvenDueEveryThirtyDays)
{
    // 100.00 / 3 gives 33.33, and the last instalment takes what remains: 100.00 - 2 x 33.33 =
    // 33.34. Due dates move by 30 days and not by calendar month, so 31 January is followed by 2
    // March and then 1 April.
    EXPECT_EQ(textos(ParcelasDoCredito(*Currency::parseSql("100.00"), 3, QDate(2025, 1, 31))),
              (QStringList{"1 2025-01-31 33.33", "2 2025-03-02 33.33", "3 2025-04-01 33.34"}));
    // An even split leaves no remainder, and 30 days after 1 January is still in January, so two
    // instalments may fall in one month.
    EXPECT_EQ(textos(ParcelasDoCredito(*Currency::parseSql("270.00"), 2, QDate(2025, 1, 1))),
              (QStringList{"1 2025-01-01 135.00", "2 2025-01-31 135.00"}));
}

TEST_F(ContaPagarTest, ConfirmWritesThePayableAndLinksOnlyThisSavesEntries)
{
    // Contas reports the index of the proposed account through this argument. Starting at -1 keeps
    // a proposal that was never set from passing as the first account.
    int proposta = -1;
    const QList<Conta> contas = Contas(m.db(), {}, proposta);
    const QList<Parcela> parcelas = ParcelasDoCredito(dados.totalCredito, 3, QDate(2025, 6, 5));
    const int conta = Confirmar(m.db(), dados, parcelas, contas.at(proposta));
    EXPECT_EQ(conta, 1);
    // Reads the payable with its payment method and cost centre as one text. CG_COBRANCA needs the
    // coalesce because a null joined with || would make the whole text null. The document ends in
    // a space, as the 30-character cut falls just after "do", and 3SS is the instalment count
    // followed by the two due-date flags.
    EXPECT_EQ(m.ler(QStringLiteral("select CG_FORNECEDOR || '|' || CG_DATA || '|' || CG_DOCUMENTO || '|' || CG_VALORTOTAL || '|' || "
                                   "CG_CAIXACONTABANCARIA || '|' || coalesce(CG_COBRANCA, '-') || '|' || FP.FP_DESCRICAO || '|' || "
                                   "FP.FP_PARCELAS || FP.FP_VENCPRIMEIRO || FP.FP_VENCAUTOMATICO || '|' || CC.CC_DESCRICAO from CONTASPAGAR "
                                   "join FORMAPAGAMENTO FP on FP.FP_CODIGO = CG_FORMAPGTO join CENTROCUSTO CC on CC.CC_CODIGO = CG_CENTROCUSTO"))
                  .toString(),
              QStringLiteral("3|2025-05-20|Troca do cano da cozinha e do |100.00|C|-|3 PARCELAS|3SS|LANCAMENTO LOCATARIO"));
    // list() has no order of its own, so the rows are sorted in the inner select first. The
    // instalments must add up to the 100.00 of the payable: 33.33 + 33.33 + 33.34.
    EXPECT_EQ(m.ler(QStringLiteral("select list(CGP_PARCELA || ' ' || CGP_VENCIMENTO || ' ' || CGP_VALOR, ';') from "
                                   "(select * from CONTASPAGARPARC order by CGP_PARCELA)")).toString(),
              QStringLiteral("1 2025-06-05 33.33;2 2025-07-05 33.33;3 2025-08-04 33.34"));
    // Entry 1 now holds payable code 1, while entry 2 keeps its -1 although it has the same
    // supplier.
    EXPECT_EQ(m.ler(QStringLiteral("select list(LL_CODIGO || '=' || LL_CONTAPAGAR) from (select * from LANCLOC order by LL_CODIGO)")).toString(),
              QStringLiteral("1=1,2=-1"));

    // A second payable of 3 instalments reuses the method and the cost centre.
    m.executar(QStringLiteral("update LANCLOC set LL_CONTAPAGAR = -1 where LL_CODIGO = 1"));
    EXPECT_EQ(Confirmar(m.db(), dados, parcelas, contas.at(0)), 2);
    // One payment method and one cost centre after two payables: the second call found both rows
    // by what the first one had written.
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) || '/' || (select count(*) from CENTROCUSTO) from FORMAPAGAMENTO")).toString(), "1/1");
}

TEST_F(ContaPagarTest, CostCentresAreFoundByTheirOwnNameOnly)
{
    // Seeds a centre whose name also ends in PROPRIETARIO. A search by part of the name would take
    // it for the owner's centre.
    m.executar(QStringLiteral("insert into CENTROCUSTO (CC_CODIGO, CC_DESCRICAO) values (4, 'LANCAMENTO PRG PROPRIETARIO')"));
    dados.origem = Origem::Proprietario;
    // The seeded entries are rows of LANCLOC, so the owner and programmed payables are made with
    // no entry to link.
    dados.lancamentos.clear();
    Confirmar(m.db(), dados, ParcelasDoCredito(dados.totalCredito, 1, QDate(2025, 6, 5)), Conta{{}, {}, true});
    dados.origem = Origem::Programado;
    dados.ladoLocatario = false;
    Confirmar(m.db(), dados, ParcelasDoCredito(dados.totalCredito, 1, QDate(2025, 6, 5)), Conta{{}, {}, true});
    // The owner payable finds no centre of exactly its name and creates code 5, the next after 4.
    // The programmed one, on the owner side, reuses the seeded 4.
    EXPECT_EQ(m.ler(QStringLiteral("select list(CC.CC_CODIGO || ' ' || CC.CC_DESCRICAO, ';') from (select * from CONTASPAGAR order by CG_CONTA) "
                                   "join CENTROCUSTO CC on CC.CC_CODIGO = CG_CENTROCUSTO")).toString(),
              QStringLiteral("5 LANCAMENTO PROPRIETARIO;4 LANCAMENTO PRG PROPRIETARIO"));
}

TEST_F(ContaPagarTest, BankAccountsProposedForTheRentalAndKeptWithFourDigitCodes)
{
    // Sets up a chain: rental 8 names the secondary account 1, and account 1 points through
    // CC_CONTABANCARIA to account 1234. Account 1 collects ('S') and must stay out of the list;
    // 1234 does not ('N') and is the one to offer.
    for (const char *sql : {"insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_COBRANCACODIGOBANCO, CC_RAZAOIMOB) "
                            "values (1, 'S', '001', 'COBRA')",
                            "insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_COBRANCACODIGOBANCO, CC_COBRANCACODIGOAGENCIA, "
                            "CC_COBRANCADIGITOAGENCIA, CC_COBRANCABANCONUMEROCONTA, CC_COBRANCABANCODIGITOCONTA, CC_RAZAOIMOB) "
                            "values (1234, 'N', '237', '0101', '5', '88', '9', 'IMOB')",
                            "update CONFIGURACOES_COBRANCA set CC_CONTABANCARIA = 1234 where CC_CODIGO = 1",
                            "insert into IMOVEIS (IM_CODIGO) values (1)",
                            "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_TIPOCOBRANCA, LO_CONTAPADRAO, LO_CONTASECUNDARIA_CODIGO) "
                            "values (8, 1, 'B', 'S', 1)"})
        m.executar(QString::fromLatin1(sql));
    int proposta = -1;
    const QList<Conta> contas = Contas(m.db(), 8, proposta);
    // Cash comes first and account 1234 second. The assertion stops the test here if the list is
    // shorter, since the next lines index into it.
    ASSERT_EQ(contas.size(), 2);
    EXPECT_EQ(contas.at(1).texto, QStringLiteral("1234  237 0101-5 88-9  IMOB"));
    EXPECT_EQ(proposta, 1) << "the secondary account's bank account";
    Confirmar(m.db(), dados, ParcelasDoCredito(dados.totalCredito, 1, QDate(2025, 6, 5)), contas.at(proposta));
    // The code is stored with its four digits, followed by B, where a cash payable has C.
    EXPECT_EQ(m.ler(QStringLiteral("select CG_COBRANCA || CG_CAIXACONTABANCARIA from CONTASPAGAR")).toString(), "1234B");

    // No account that does not collect: the cash and "CONTA BANCÁRIA", which has no code.
    m.executar(QStringLiteral("update CONFIGURACOES_COBRANCA set CC_GERARCOBRANCA = 'S'"));
    const QList<Conta> semContas = Contas(m.db(), 8, proposta);
    ASSERT_EQ(semContas.size(), 2);
    EXPECT_EQ(semContas.at(1).texto, QStringLiteral("CONTA BANCÁRIA"));
    EXPECT_EQ(proposta, 1);
    EXPECT_TRUE(semContas.at(1).codigo.isNull());
    EXPECT_EQ(Contas(m.db(), {}, proposta).size(), 2);
    EXPECT_EQ(proposta, 0);
}

TEST_F(ContaPagarTest, NothingIsWrittenWithoutInstalmentsOrWhenTheDatabaseRefuses)
{
    // An empty instalment list is turned down as a bad argument, a different exception from the
    // ErroBanco of a database refusal.
    EXPECT_THROW(Confirmar(m.db(), dados, {}, Conta{{}, {}, true}), std::invalid_argument);
    dados.fornecedor = 99;  // no such supplier
    EXPECT_THROW(Confirmar(m.db(), dados, ParcelasDoCredito(dados.totalCredito, 2, QDate(2025, 6, 5)), Conta{{}, {}, true}), ErroBanco);
    // The payment method and cost centre belong to the same unit of work as the payable, so a
    // refused supplier must leave none of them behind. Adding the three counts shows that in one
    // number, and RDB$DATABASE serves as the one-row table to select from.
    EXPECT_EQ(m.ler(QStringLiteral("select (select count(*) from CONTASPAGAR) + (select count(*) from FORMAPAGAMENTO) + "
                                   "(select count(*) from CENTROCUSTO) from RDB$DATABASE")).toInt(), 0);
    // The entry keeps its -1, so the same save can still be confirmed or cancelled afterwards.
    EXPECT_EQ(m.ler(QStringLiteral("select LL_CONTAPAGAR from LANCLOC where LL_CODIGO = 1")).toInt(), -1);
}

TEST_F(ContaPagarTest, CancelPutsOnlyThisSavesEntriesBackToTheAgency)
{
    Cancelar(m.db(), dados);
    // Entry 1 loses payable and supplier, both null and printed as empty by the coalesce, and
    // passes to IMOBILIARIA. Entry 2 keeps its three values, since Cancelar goes by the codes in
    // dados.
    EXPECT_EQ(m.ler(QStringLiteral("select list(LL_CODIGO || ':' || coalesce(LL_CONTAPAGAR, '') || ':' || LL_REPASSARPARA || ':' || "
                                   "coalesce(LL_FORNECEDOR, ''), ';') from (select * from LANCLOC order by LL_CODIGO)")).toString(),
              QStringLiteral("1::IMOBILIARIA:;2:-1:FORNECEDOR:3"));
}
