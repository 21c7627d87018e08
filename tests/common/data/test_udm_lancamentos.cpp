// Tenant, owner and programmed entries on the project's schema.
#include "DataModuloTeste.h"
#include "GravadorDialogos.h"
#include "RelogioTeste.h"
#include "platform/core/EAbort.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace udm_lancamentos_teste {

// Fixture for the entry chains of tenants (LANCLOC), owners (LANCPRO) and programmed entries
// (LANCPRG), on a seeded database with the date held at 2 June 2025. The seed gives each rule its
// own property: 1 has the running contract 10, 2 has contract 11, ended normally, 3 is sold, and 4
// has contract 12, ended but rescinded. Tests open a chain through aberta(), append or locate a
// row, and queue dialog answers before the step that asks. They then compare the chain's fields
// with what contar() or m.ler() finds in the tables.
class LancamentosTest : public ::testing::Test
{
protected:
    LancamentosTest()
    {
        for (const char *sql : {
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (1, 'Dono')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (2, 'Sócia')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (5, 'Inquilino')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_STATUS) values (1, 'Rua Um, 1', 1, 'L')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_STATUS) values (2, 'Rua Dois, 2', 2, 'D')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_STATUS) values (3, 'Rua Três, 3', 1, 'V')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_STATUS) values (4, 'Rua Quatro, 4', 1, 'D')",
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA) values (10, 1, 5, 'N')",
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_DATAFIMLOCACAO) values (11, 2, 5, 'N', '2024-01-31')",
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_DATAFIMLOCACAO, LO_CONTRATORESCINDIDO) "
                 "values (12, 4, 5, 'N', '2024-01-31', 'S')",
                 "insert into GRUPLANC (GL_CODIGO, GL_DESCRICAO) values (3, 'Condomínio')",
             })
            m.executar(QString::fromUtf8(sql));
    }

    TDM &dm() { return m.dm; }
    static ds::Field &campo(ds::DataSet &c, const char *nome) { return c.field(QString::fromLatin1(nome)); }
    // Opens the chain only if it is closed, so a chain already in use keeps its position and its
    // pending row.
    static Cadeia &aberta(Cadeia &c)
    {
        if (!c.isActive())
            c.open();
        return c;
    }


    // Reads the single value of any query as an int, not just counts. A null comes back as 0, so a
    // cleared link and a link of 0 look the same to the caller.
    int contar(const char *sql) const { return m.ler(QString::fromLatin1(sql)).toInt(); }

    DataModuloTeste m;
    // Declared after m, so the date is fixed once the data module exists but before the
    // constructor body and the tests run. Defaults such as the reference month 06/25 depend on it.
    RelogioTeste relogio{QDate(2025, 6, 2)};
};

} // namespace udm_lancamentos_teste
using namespace udm_lancamentos_teste;

// Posting decides the destination from the pass-on code rather than from what was chosen.
// PROPRIETARIO with code 0 is stored as IMOBILIARIA, and IMOBILIARIA with code 7 as PROPRIETARIO.
// FORNECEDOR is kept and receives -1 in LL_CONTAPAGAR, which stays null in the other two cases.
TEST_F(LancamentosTest, TenantEntriesKeepAmountsPositiveAndDeriveTheirLink)
{
    Cadeia &ll = aberta(dm().cds_LancLoc);
    const struct
    {
        const char *para;
        QVariant repasse;
        QVariant conta;
        const char *paraGravado;
        QVariant contaGravada;
    } casos[] = {
        {"FORNECEDOR", QVariant(), QVariant(), "FORNECEDOR", -1},
        {"PROPRIETARIO", 0, QVariant(), "IMOBILIARIA", QVariant()},
        {"IMOBILIARIA", 7, QVariant(), "PROPRIETARIO", QVariant()},
    };
    int codigo = 0;
    for (const auto &c : casos) {
        ll.append();
        EXPECT_EQ(campo(ll, "LL_DEBCRED").asString(), "D");
        EXPECT_EQ(campo(ll, "LL_MESREF").asString(), "06/25");
        // Typing the contract brings in the address of property 1 and both names: CL_NOME is the
        // tenant's and CL_NOME_1 the owner's.
        campo(ll, "LL_LOCACAO").setText(QStringLiteral("10"));
        EXPECT_EQ(campo(ll, "IM_ENDERECO").asString(), "Rua Um, 1");
        EXPECT_EQ(campo(ll, "CL_NOME").asString(), "Inquilino");
        EXPECT_EQ(campo(ll, "CL_NOME_1").asString(), "Dono");
        // The group's description fills the entry's own description, which is why none is typed.
        campo(ll, "LL_GRUPO").setText(QStringLiteral("3"));
        EXPECT_EQ(campo(ll, "LL_DESCRICAO").asString(), QString::fromUtf8("Condomínio"));
        campo(ll, "LL_VENCIMENTO").setValue(QDate(2025, 6, 10));
        // Typed with a minus sign and a decimal comma; the stored amount read back below is 150,
        // without the sign.
        campo(ll, "LL_VALOR").setText(QStringLiteral("-150,00"));
        campo(ll, "LL_REPASSARPARA").setValue(QString::fromLatin1(c.para));
        campo(ll, "LL_CODLANCREPASSE").setValue(c.repasse);
        ll.post();
        // The macro evaluates its arguments once, so codigo goes up by one per case: 1, 2, 3. The
        // queries below use the increased value.
        EXPECT_EQ(campo(ll, "LL_CODIGO").asInteger(), ++codigo);
        const QString onde = QStringLiteral(" from LANCLOC where LL_CODIGO = %1").arg(codigo);
        EXPECT_EQ(Currency::fromVariant(m.ler(QStringLiteral("select LL_VALOR") + onde)), Currency::fromInt(150));
        EXPECT_EQ(m.ler(QStringLiteral("select LL_REPASSARPARA") + onde).toString(), QString::fromLatin1(c.paraGravado)) << c.para;
        const QVariant conta = m.ler(QStringLiteral("select LL_CONTAPAGAR") + onde);
        // Both sides are turned into text with "null" as an explicit word. A missing value
        // therefore differs from -1 and from an empty text, and the integer type the database
        // returns does not matter.
        EXPECT_EQ(conta.isNull() ? QStringLiteral("null") : conta.toString(), c.contaGravada.isNull() ? QStringLiteral("null") : c.contaGravada.toString()) << c.para;
    }

    // The contract typed: a whole number that exists.
    GravadorDialogos dialogos;
    // Typing needs a row in insert or edit state, so a new one is opened for the two refusals and
    // cancelled at the end.
    ll.append();
    dialogos.responder(Dialogos::Ok);
    // Text that is no whole number is refused with its own message, which repeats the text. The
    // number 99 passes that step and fails on the contract lookup instead.
    EXPECT_THROW(campo(ll, "LL_LOCACAO").setText(QStringLiteral("abc")), EAbort);
    EXPECT_EQ(dialogos.ultimo().texto, QString::fromUtf8("Por Favor, informe um código válido.\r\rValor: abc"));
    dialogos.responder(Dialogos::Ok);
    EXPECT_THROW(campo(ll, "LL_LOCACAO").setText(QStringLiteral("99")), EAbort);
    EXPECT_EQ(dialogos.ultimo().texto, QString::fromUtf8("não foram encontrados registros com este código no cadastro de LOCAÇÕES."));
    ll.cancel();
}

TEST_F(LancamentosTest, OwnerAndProgrammedKeysSkipTheCodesOfReceiptItems)
{
    // The receipts 1 are stored before the items that refer to them. The items hold entry codes
    // above those in the entry tables: 55 against 40 for owner entries, and 12 against none for
    // programmed ones.
    for (const char *sql : {"insert into RECIBPRO (RP_CODIGO) values (1)", "insert into RECIBLOC (RL_CODIGO) values (1)",
                            "insert into LANCPRO (LP_CODIGO) values (40)",
                            "insert into DREPRO (DRP_RECIBO, DRP_ITEM, DRP_LANCLOC) values (1, 1, 55)",
                            "insert into DRELOC (DRL_RECIBO, DRL_ITEM, DRL_LANCPRG) values (1, 1, 12)"})
        m.executar(QString::fromLatin1(sql));
    Cadeia &lp = aberta(dm().cds_lancpro);
    lp.append();
    // The code given on append is provisional: 40 + 1 = 41. The post replaces it with 56, one
    // above the 55 held by a receipt item, so the code of an entry must not be relied on before it
    // is posted.
    EXPECT_EQ(campo(lp, "LP_CODIGO").asInteger(), 41);
    EXPECT_EQ(campo(lp, "LP_TAXAADM").asString(), "N");
    campo(lp, "LP_IMOVEL").setValue(2);
    campo(lp, "LP_DESCRICAO").setValue(QStringLiteral("Reparo"));
    campo(lp, "LP_VALOR").setValue(80);
    campo(lp, "LP_VENCIMENTO").setValue(QDate(2025, 6, 10));
    // The division among participants is asked for while no participant is given, so the post
    // stops with a message. Setting it back to "N" lets the same row through.
    campo(lp, "LP_DIVIDIRPART").setValue(QStringLiteral("S"));
    GravadorDialogos dialogos;
    dialogos.responder(Dialogos::Ok);
    EXPECT_THROW(lp.post(), EAbort);
    EXPECT_EQ(dialogos.ultimo().titulo, QString::fromUtf8("ATENÇÃO (Participante)"));
    campo(lp, "LP_DIVIDIRPART").setValue(QStringLiteral("N"));
    lp.post();
    EXPECT_EQ(campo(lp, "LP_CODIGO").asInteger(), 56);
    // The address and owner shown below come from other tables, so the row is read again. Entry 40
    // is in the list too, hence the locate that follows.
    lp.refresh();
    ASSERT_TRUE(lp.locate(QStringLiteral("LP_CODIGO"), 56));
    // An entry on a property without contract.
    EXPECT_EQ(campo(lp, "LOCACAOIMOVEL").asInteger(), 2);
    EXPECT_EQ(campo(lp, "Endereco").asString(), "Rua Dois, 2");
    EXPECT_EQ(campo(lp, "Proprietario").asString(), QString::fromUtf8("Sócia"));
    lp.append();
    EXPECT_EQ(DataModuloTeste::erroAoDigitar(campo(lp, "LP_LOCACAO"), "99"), QString::fromUtf8("não foram encotrados registros com este código no cadastro de LOCAÇÕES."));
    lp.cancel();

    Cadeia &lg = aberta(dm().cds_LancPrg);
    lg.append();
    // The table is empty, so the provisional code is 1. The post moves it to 13, one above the 12
    // held by a receipt item.
    EXPECT_EQ(campo(lg, "LLP_CODIGO").asInteger(), 1);
    EXPECT_EQ(campo(lg, "LLP_QUANTPARC").asInteger(), 2);
    EXPECT_EQ(DataModuloTeste::erroAoDigitar(campo(lg, "LLP_QUANTPARC"), "0"),
              QString::fromUtf8("Numero de parcelas deve ser maior que zero. Por favor, informe um valor válido."));
    campo(lg, "LLP_LOCACAO").setText(QStringLiteral("10"));
    campo(lg, "LLP_DESCRICAO").setValue(QStringLiteral("Pintura"));
    campo(lg, "LLP_VALOR").setValue(300);
    campo(lg, "LLP_VENCIMENTO").setValue(QDate(2025, 6, 10));
    // An owner's entry ("P") that is passed on goes to the tenant, so LOCATARIO is stored without
    // being typed. Both LANC_LOC and LANC_PRO then show a name.
    campo(lg, "LLP_LOCPROP").setValue(QStringLiteral("P"));
    campo(lg, "LLP_REPASSAR").setValue(QStringLiteral("S"));
    lg.post();
    EXPECT_EQ(campo(lg, "LLP_CODIGO").asInteger(), 13);
    EXPECT_EQ(m.ler(QStringLiteral("select LLP_REPASSARPARA from LANCPRG")).toString(), "LOCATARIO");
    lg.refresh();
    EXPECT_EQ(campo(lg, "LANC_LOC").asString(), "Inquilino");  // passed on
    EXPECT_EQ(campo(lg, "LANC_PRO").asString(), "Dono");
    lg.edit();
    // The calculated owner follows the flag while the row is still being edited; no post is
    // needed.
    campo(lg, "LLP_TODOSPROPRIETARIOS").setValue(QStringLiteral("S"));
    EXPECT_EQ(campo(lg, "LANC_PRO").asString(), QString::fromUtf8("TODOS OS Proprietários"));
    lg.cancel();
}

TEST_F(LancamentosTest, APropertyTypedOnAProgrammedEntryMustHaveNoRunningContract)
{
    Cadeia &lg = aberta(dm().cds_LancPrg);
    lg.append();
    GravadorDialogos dialogos;
    dialogos.responder(Dialogos::Ok);
    // Contract 10 has no end date, so property 1 counts as let and the entry has to go through the
    // contract.
    EXPECT_THROW(campo(lg, "LLP_IMOVEL").setText(QStringLiteral("1")), EAbort);
    EXPECT_EQ(dialogos.ultimo().texto, QString::fromUtf8("ATENÇÃO, este imóvel possui um contrato de Locação ativo.\r\r"
                                                         "Selecione a Locação em vigor para efetuar este Lançamento!"));
    // The refused code does not stay in the field.
    EXPECT_TRUE(campo(lg, "LLP_IMOVEL").isNull());
    dialogos.responder(Dialogos::Ok);
    // Property 3 has status 'V', and the sale alone is enough to refuse it; it has no contract.
    EXPECT_THROW(campo(lg, "LLP_IMOVEL").setText(QStringLiteral("3")), EAbort);
    EXPECT_EQ(dialogos.ultimo().texto, QString::fromUtf8("O imóvel 3 está vendido e não pode ser utilizado para realizar Lançamentos..."));
    EXPECT_EQ(DataModuloTeste::erroAoDigitar(campo(lg, "LLP_IMOVEL"), "9"), QString::fromUtf8("não foram encotrados registros com este código no cadastro de IMÓVEIS."));
    // For a contract that ended by rescission the user is asked, and No aborts the typing.
    // Contract 11 on property 2 ended on the same date without rescission, so no answer is queued
    // for it.
    dialogos.responder(Dialogos::Nao);
    EXPECT_THROW(campo(lg, "LLP_IMOVEL").setText(QStringLiteral("4")), EAbort);
    EXPECT_TRUE(dialogos.ultimo().texto.contains(QStringLiteral("código 12 encerrado mas rescindido")));
    campo(lg, "LLP_IMOVEL").setText(QStringLiteral("2"));  // its contract ended normally
    EXPECT_EQ(campo(lg, "LLP_IMOVEL").asInteger(), 2);
    EXPECT_EQ(campo(lg, "IM_ENDERECO").asString(), "Rua Dois, 2");
    EXPECT_EQ(campo(lg, "CL_NOME_1").asString(), QString::fromUtf8("Sócia"));
    lg.cancel();
}

TEST_F(LancamentosTest, LinkedEntriesGoWithTheEntrysOwnDelete)
{
    // Three kinds of link are set up. Tenant entry 1 shares pass-on code 7 with owner entries 1
    // and 2, tenant entry 2 and owner entry 3 both carry 0, and owner entry 4 points to tenant
    // entry 3 through LP_LANCLOC.
    for (const char *sql : {"insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_CODLANCREPASSE) values (1, 10, 7)",
                            "insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_CODLANCREPASSE) values (2, 10, 0)",
                            "insert into LANCLOC (LL_CODIGO, LL_LOCACAO) values (3, 10)",
                            "insert into LANCPRO (LP_CODIGO, LP_LOCACAO, LP_CODLANCREPASSE) values (1, 10, 7)",
                            "insert into LANCPRO (LP_CODIGO, LP_LOCACAO, LP_CODLANCREPASSE, LP_PARTICIPANTE) values (2, 10, 7, 2)",
                            "insert into LANCPRO (LP_CODIGO, LP_LOCACAO, LP_CODLANCREPASSE) values (3, 10, 0)",
                            "insert into LANCPRO (LP_CODIGO, LP_LOCACAO, LP_LANCLOC) values (4, 10, 3)"})
        m.executar(QString::fromLatin1(sql));
    GravadorDialogos dialogos;
    Cadeia &ll = aberta(dm().cds_LancLoc);

    // A refused delete keeps the owner entries it would have taken along.
    m.executar(QStringLiteral("create exception E_LANC 'bloqueado'"));
    // The trigger makes the database refuse the tenant row itself, so the delete fails after the
    // user has already agreed to take the owner entries along.
    m.executar(QStringLiteral("create trigger T_LANC for LANCLOC before delete as begin exception E_LANC; end"));
    ASSERT_TRUE(ll.locate(QStringLiteral("LL_CODIGO"), 1));
    // Answers are used in the order queued: Sim for the question about the pass-on, Ok for the
    // message about the refused delete.
    dialogos.responder(Dialogos::Sim);
    dialogos.responder(Dialogos::Ok);
    ll.deleteRecord();
    // The first request is read, as the last one is the database's message. Entry 1 is listed
    // under Dono, the owner of the contract's property, and entry 2 under Sócia, its participant.
    EXPECT_EQ(dialogos.pedidos().at(0).texto,
              QString::fromUtf8("ATENÇÃO, Existe o Repasse deste Lançamento com o mesmo código de repasse - 7.\r\rProprietários\r"
                                "Lançamento: 1, Dono\rLançamento: 2, Sócia\rDeseja Excluir também todos os repasses aos Proprietários?"));
    EXPECT_EQ(contar("select count(*) from LANCPRO"), 4);
    EXPECT_EQ(contar("select count(*) from LANCLOC"), 3);
    m.executar(QStringLiteral("drop trigger T_LANC"));
    ll.cancel();
    // After the failed delete the rows are read again, so that the second attempt starts from what
    // is stored.
    ll.refresh();

    ASSERT_TRUE(ll.locate(QStringLiteral("LL_CODIGO"), 1));
    dialogos.limpar();
    dialogos.responder(Dialogos::Sim);
    ll.deleteRecord();
    EXPECT_EQ(contar("select count(*) from LANCPRO where LP_CODLANCREPASSE = 7"), 0);
    // Owner entries 3 and 4 remain, since neither carries code 7.
    EXPECT_EQ(contar("select count(*) from LANCPRO"), 2);

    // Pass-on 0 is none: the owner entries with 0 are neither listed nor deleted.
    ASSERT_TRUE(ll.locate(QStringLiteral("LL_CODIGO"), 2));
    // Earlier requests are cleared so that the empty list below speaks for this delete alone.
    dialogos.limpar();
    ll.deleteRecord();
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
    EXPECT_EQ(contar("select count(*) from LANCPRO"), 2);

    // The older link: No detaches the owner entry.
    ASSERT_TRUE(ll.locate(QStringLiteral("LL_CODIGO"), 3));
    dialogos.responder(Dialogos::Nao);
    ll.deleteRecord();
    EXPECT_EQ(dialogos.ultimo().texto, QString::fromUtf8("Deseja excluir também o Lançamento de repasse ao proprietário?"));
    // This reads the link, not a count: entry 4 is still there, but no longer points to a tenant
    // entry.
    EXPECT_EQ(contar("select LP_LANCLOC from LANCPRO where LP_CODIGO = 4"), 0);
    EXPECT_EQ(contar("select count(*) from LANCLOC"), 0);

    // An owner entry offers its tenant entry when it still exists.
    m.executar(QStringLiteral("insert into LANCLOC (LL_CODIGO, LL_LOCACAO) values (5, 10)"));
    // Entry 4 is linked again, now to the new tenant entry 5, to try the same link from the
    // owner's side.
    m.executar(QStringLiteral("update LANCPRO set LP_LANCLOC = 5 where LP_CODIGO = 4"));
    Cadeia &lp = aberta(dm().cds_lancpro);
    ASSERT_TRUE(lp.locate(QStringLiteral("LP_CODIGO"), 4));
    dialogos.responder(Dialogos::Sim);
    lp.deleteRecord();
    EXPECT_EQ(dialogos.ultimo().texto, QString::fromUtf8("Deseja excluir também o Lançamento ao locatário?"));
    EXPECT_EQ(contar("select count(*) from LANCLOC"), 0);
    // Tenant entry 5 and owner entry 4 went together, which leaves owner entry 3.
    EXPECT_EQ(contar("select count(*) from LANCPRO"), 1);
}
