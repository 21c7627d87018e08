// Period summaries of rents and entries on the project's schema.
#include "DataModuloTeste.h"
#include "GravadorDialogos.h"
#include "common/library/ResumosPeriodo.h"

#include <gtest/gtest.h>

namespace resumosperiodo_teste {

// Both dates are passed as day/month/year text. The last day belongs to the period: a receipt paid
// on 31 May counts and one paid on 1 June does not.
const QString Ini = QStringLiteral("01/05/2025");
const QString Fim = QStringLiteral("31/05/2025");

// Each test gets a new fixture, so rows inserted by one test do not reach another. The summary
// functions take no connection; they find the rows that were written through m.
class ResumosTest : public ::testing::Test
{
protected:
    // Runs the statements in the order given, decoding each as UTF-8 so that accented descriptions
    // are stored correctly.
    void executar(std::initializer_list<const char *> sqls)
    {
        for (const char *sql : sqls)
            m.executar(QString::fromUtf8(sql));
    }
    DataModuloTeste m;
};

} // namespace resumosperiodo_teste
using namespace resumosperiodo_teste;

TEST_F(ResumosTest, AnEmptyPeriodGivesZeroLinesForRentsAndNoneForEntries)
{
    // The list starts with an old line that no expected result contains, which shows that a
    // summary starts afresh instead of adding to what was there.
    QStringList memo{QStringLiteral("antiga")};
    EXPECT_EQ(ResumoAlugueisProprietario(memo, Ini, Fim),
              (QStringList{QString::fromUtf8("Aluguéis a Repassar: R$0,00"), QStringLiteral("Taxa de Adm (somente aluguel): R$0,00"),
                           QString::fromUtf8("Aluguéis Repassados: R$0,00")}));
    // The empty string is a blank line in the summary, separating the rent lines from the totals.
    EXPECT_EQ(ResumoAlugueisLocatario(memo, Ini, Fim),
              (QStringList{QString::fromUtf8("Aluguéis Recebidos: R$0,00"), QStringLiteral("Multa e Juros: + R$0,00"),
                           QString::fromUtf8("Bonificação: + R$0,00"), QStringLiteral("Taxa Adm Somente Aluguel: R$0,00"), QString(),
                           QStringLiteral("Total Recebido: R$0,00"), QString::fromUtf8("Taxa Adm+Multa+Juros+Bonificação: R$0,00")}));
    EXPECT_TRUE(ResumoLancamentosProprietario(memo, Ini, Fim).isEmpty());
    EXPECT_TRUE(ResumoLancamentosLocatario(memo, Ini, Fim).isEmpty());
}

TEST_F(ResumosTest, EntriesGroupedByTheirGroupInOneQuery)
{
    executar({
        "insert into RECIBPRO (RP_CODIGO, RP_DATAPGTO) values (1, '2025-05-10')",
        "insert into RECIBPRO (RP_CODIGO, RP_DATAPGTO) values (2, '2025-05-31')",
        "insert into RECIBPRO (RP_CODIGO, RP_DATAPGTO) values (3, '2025-06-01')",
        // Group 17 named by its lowest-keyed item; a group above 250; a group without
        // description; items without group; another period and the rent left out.
        "insert into DREPRO (DRP_RECIBO, DRP_ITEM, DRP_TIPO, DRP_GRUPO, DRP_DESCRICAO, DRP_VALORPAGO) values (2, 1, 'L', 17, 'Cond. junho', 100.25)",
        "insert into DREPRO (DRP_RECIBO, DRP_ITEM, DRP_TIPO, DRP_GRUPO, DRP_DESCRICAO, DRP_VALORPAGO) values (1, 2, 'L', 17, 'Condomínio', 250.25)",
        "insert into DREPRO (DRP_RECIBO, DRP_ITEM, DRP_TIPO, DRP_GRUPO, DRP_DESCRICAO, DRP_VALORPAGO) values (1, 3, 'L', 17, 'Outro', null)",
        "insert into DREPRO (DRP_RECIBO, DRP_ITEM, DRP_TIPO, DRP_GRUPO, DRP_DESCRICAO, DRP_VALORPAGO) values (1, 4, 'L', 300, 'IPTU', 0)",
        "insert into DREPRO (DRP_RECIBO, DRP_ITEM, DRP_TIPO, DRP_GRUPO, DRP_VALORPAGO) values (1, 5, 'L', 5, 40)",
        "insert into DREPRO (DRP_RECIBO, DRP_ITEM, DRP_TIPO, DRP_VALORPAGO) values (1, 6, 'L', 12)",
        "insert into DREPRO (DRP_RECIBO, DRP_ITEM, DRP_TIPO, DRP_VALORPAGO) values (2, 7, 'L', 3.5)",
        "insert into DREPRO (DRP_RECIBO, DRP_ITEM, DRP_TIPO, DRP_GRUPO, DRP_DESCRICAO, DRP_VALORPAGO) values (3, 1, 'L', 17, 'Junho', 999)",
        "insert into DREPRO (DRP_RECIBO, DRP_ITEM, DRP_TIPO, DRP_GRUPO, DRP_DESCRICAO, DRP_VALOR, DRP_VALORPAGO) values (1, 8, 'A', 17, 'Aluguel', 1000, 900)",
        "insert into DREPRO (DRP_RECIBO, DRP_ITEM, DRP_TIPO, DRP_VALOR) values (2, 9, 'A', 500)",
    });
    QStringList memo;
    // Items without a group come first: 12 + 3.50 = 15.50. Group 17 adds 100.25 + 250.25, its null
    // counting as zero, and takes its name from receipt 1, item 2, although receipt 2 was inserted
    // first. Group 300 shows even at zero, while group 5, having no description, gets no line. The
    // rent item in group 17 is not added.
    EXPECT_EQ(ResumoLancamentosProprietario(memo, Ini, Fim),
              (QStringList{QString::fromUtf8("Lançamentos sem Grupo: R$15,50"), QString::fromUtf8("Condomínio: R$350,50"),
                           QStringLiteral("IPTU: R$0,00")}));
    // The rent due is 1000 + 500. The fee is due less paid, 1000 - 900 = 100, on the paid item
    // alone; counting the unpaid 500 would make it 600.
    EXPECT_EQ(ResumoAlugueisProprietario(memo, Ini, Fim),
              (QStringList{QString::fromUtf8("Aluguéis a Repassar: R$1500,00"), QStringLiteral("Taxa de Adm (somente aluguel): R$100,00"),
                           QString::fromUtf8("Aluguéis Repassados: R$900,00")}));

    GravadorDialogos dialogos;
    // The answer has to be set before the call, because the summary of entries reports the bad
    // date in a dialog and then returns an empty list.
    dialogos.responder(Dialogos::Ok);
    EXPECT_TRUE(ResumoLancamentosLocatario(memo, QStringLiteral("32/05/2025"), Fim).isEmpty());
    EXPECT_TRUE(dialogos.ultimo().texto.startsWith(QStringLiteral("Mensagem Nativa: ")));
    // The rent summary does not turn the same bad date into a dialog: the exception reaches the
    // caller, who has to handle it.
    EXPECT_THROW(ResumoAlugueisLocatario(memo, QStringLiteral("32/05/2025"), Fim), std::exception);
}

TEST_F(ResumosTest, TenantRentsSplitIntoRentFinesBonusAndFee)
{
    // The lease's 'S' leads to the property, the property's to the owner and the owner's to the
    // settings, so lease 2 pays 5 % of 800 = 40. The 9 on the property and the 7 on the owner are
    // there to expose a lookup that stops too early: they would give 72 or 56. Item 5 has no lease
    // and so counts as rent without a fee.
    executar({
        "update CONFIGURACOES set CF_TAXAADM = 5",
        "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_TAXASCONFIGURACOES, CL_COMISSAOLOCACAO) values (1, 'Dono', 'S', 7)",
        "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_TAXASPROPRIETARIO, IM_COMISSAOLOCACAO) values (1, 'Rua A', 1, 'S', 9)",
        // Its own fee of 10 % on the rent less a 10 % discount; the settings' fee through property and owner;
        // no fee percentage at all.
        "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_VALOR, LO_DESCONTOVALOR, LO_DESCONTO, LO_TAXAADM, LO_TAXASIMOVEL) "
        "values (1, 1, 1000, 100, 10, 10, 'N')",
        "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_VALOR, LO_TAXASIMOVEL) values (2, 1, 800, 'S')",
        "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_VALOR, LO_TAXASIMOVEL) values (3, 1, 600, 'N')",
        "insert into RECIBLOC (RL_CODIGO, RL_DATAPGTO) values (1, '2025-05-10')",
        "insert into DRELOC (DRL_RECIBO, DRL_ITEM, DRL_TIPO, DRL_LOCACAO, DRL_VALOR, DRL_VALORPAGO) values (1, 1, 'A', 1, 1000, 1000)",
        "insert into DRELOC (DRL_RECIBO, DRL_ITEM, DRL_TIPO, DRL_LOCACAO, DRL_VALOR, DRL_VALORPAGO) values (1, 2, 'A', 1, 1000, 1050)",
        "insert into DRELOC (DRL_RECIBO, DRL_ITEM, DRL_TIPO, DRL_LOCACAO, DRL_VALOR, DRL_VALORPAGO) values (1, 3, 'A', 2, 800, 800)",
        "insert into DRELOC (DRL_RECIBO, DRL_ITEM, DRL_TIPO, DRL_LOCACAO, DRL_VALOR, DRL_VALORPAGO) values (1, 4, 'A', 3, 600, 600)",
        "insert into DRELOC (DRL_RECIBO, DRL_ITEM, DRL_TIPO, DRL_VALOR, DRL_VALORPAGO) values (1, 5, 'A', 500, 500)",
        "insert into DRELOC (DRL_RECIBO, DRL_ITEM, DRL_TIPO, DRL_LOCACAO, DRL_VALOR) values (1, 6, 'A', 1, 1000)",
    });
    // R: 900 + 900 + 800 + 600 + 500 + 900; B: 100 + 100 (the unpaid item none);
    // M: 50; T: 90 + 90 + 40 + 0; P: 1000 + 1050 + 800 + 600 + 500.
    QStringList memo;
    // For lease 1 the rent is 1000 - 100 = 900 and its fee 10 % of that, 90. The item paid with
    // 1050 splits into 900 of rent, 100 of bonus and 50 of fines. The unpaid item adds 900 to the
    // rents but nothing to bonus, fee or total received. The last line adds 220 + 50 + 200 = 470.
    EXPECT_EQ(ResumoAlugueisLocatario(memo, Ini, Fim),
              (QStringList{QString::fromUtf8("Aluguéis Recebidos: R$4600,00"), QStringLiteral("Multa e Juros: + R$50,00"),
                           QString::fromUtf8("Bonificação: + R$200,00"), QStringLiteral("Taxa Adm Somente Aluguel: R$220,00"), QString(),
                           QStringLiteral("Total Recebido: R$3950,00"), QString::fromUtf8("Taxa Adm+Multa+Juros+Bonificação: R$470,00")}));
}
