// Sales, their ledger with its cash-book and bank-account lines, and their
// participants on the project's schema.
#include "DataModuloTeste.h"
#include "GravadorDialogos.h"
#include "RelogioTeste.h"
#include "common/data/LinhasVenda.h"
#include "common/data/UDMSearch.h"
#include "platform/core/EAbort.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace udm_vendas_teste {

// Checks sales, their ledger rows and their participants by typing into the chains and then
// querying the tables. A ledger row whose type is realised owns one line in the cash book or the
// bank account, and the tests follow that line as the row is posted, edited, turned back to a
// forecast or deleted. The fixture stores the people, properties and default account that the
// expected texts and codes refer to, and fixes the date. A sale has to be saved before its ledger
// rows are added, because their lines carry its number.
class VendasTest : public ::testing::Test
{
protected:
    VendasTest()
    {
        // The statements hold accented names, hence fromUtf8 below. Property 7 has a price and a
        // broker, 8 is for rent only, and 9 is for sale without price or broker.
        for (const char *sql : {
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_COMPRADOR, CL_EXCLUIDO) values (1, 'Dono', 'N', 'N')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_COMPRADOR, CL_EXCLUIDO) values (2, 'Comprador', 'S', 'N')",
                 "insert into CORRETOR (CO_CODIGO, CO_NOME, CO_COMISSAO) values (4, 'Ana', 3)",
                 "insert into CORRETOR (CO_CODIGO, CO_NOME) values (5, 'Bartolomeu de Gusmão Albuquerque Cavalcanti Neto')",
                 // For sale with a capturing broker; for rent only; for sale, no broker.
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_ATIVO, IM_EXCLUIDO, IM_STATUS, IM_OFERTA_VENDA, "
                 "IM_VALORESPVENDA, IM_AGENCIADOR) values (7, 'Rua Sete, 70', 1, 'S', 'N', 'D', 'S', 350000, 4)",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_ATIVO, IM_EXCLUIDO, IM_STATUS, IM_OFERTA_VENDA, "
                 "IM_OFERTA_LOCACAO) values (8, 'Rua Oito, 8', 1, 'S', 'N', 'D', 'N', 'S')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_ATIVO, IM_EXCLUIDO, IM_STATUS, IM_OFERTA_VENDA) "
                 "values (9, 'Rua Nove, 9', 1, 'S', 'N', 'D', 'S')",
                 "insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_CONTAPADRAO, CC_GERARCOBRANCA) values (2, 'S', 'N')",
             })
            m.executar(QString::fromUtf8(sql));
        // Stands in for the status update of a property and notes each code it is called with, so
        // the tests can count the calls.
        m.dm.AtualizarStatusImovel = [this](int imovel) { status << imovel; };
    }

    TDM &dm() { return m.dm; }
    static ds::Field &campo(ds::DataSet &c, const char *nome) { return c.field(QString::fromLatin1(nome)); }


    // Sale 1 of property 9, saved.
    Cadeia &venda()
    {
        Cadeia &ve = dm().cds_vendas;
        ve.open();
        ve.append();
        // Typed with setText so that the property's rules run. Property 9 has no price to bring
        // along, so the total is set by hand below.
        campo(ve, "VE_IMOVEL").setText(QStringLiteral("9"));
        campo(ve, "VE_COMPRADOR").setText(QStringLiteral("2"));
        campo(ve, "VE_VALORTOTAL").setValue(200000);
        ve.post();
        return ve;
    }

    // Returns the row unposted, so a test can change it or expect a refusal. The destination is
    // "C" for the cash book or "B" for the bank account; the type is "M" for realised or "P" for a
    // forecast.
    Cadeia &lancamento(const char *destino, const char *valor, const char *tipo = "M", const char *corretor = "")
    {
        Cadeia &vl = dm().cds_vendalancamentos;
        // A second call in the same test finds the chain open and adds to the rows already there.
        if (!vl.isActive())
            vl.open();
        vl.append();
        campo(vl, "VL_HISTORICO").setValue(QStringLiteral("Comissão"));
        // The amount is typed in the local format: "1.500,00" is one thousand five hundred.
        campo(vl, "VL_VALOR").setText(QString::fromLatin1(valor));
        campo(vl, "VL_LANCAMENTOTIPO").setValue(QString::fromLatin1(tipo));
        campo(vl, "VL_LANCARCAIXACONTACORRENTE").setValue(QString::fromLatin1(destino));
        campo(vl, "VL_CORRETOR").setText(QString::fromLatin1(corretor));
        return vl;
    }

    int contar(const QString &sql) const { return m.ler(sql).toInt(); }

    DataModuloTeste m;
    // Built on the module, so it must be declared after it.
    TDMSearch busca{m.dm};
    RelogioTeste relogio{QDate(2025, 5, 15)};
    QList<int> status;
};

} // namespace udm_vendas_teste
using namespace udm_vendas_teste;

TEST_F(VendasTest, ThePropertyTypedBringsItsPriceAndBrokerAndMustBeForSaleAndFree)
{
    Cadeia &ve = dm().cds_vendas;
    ve.open();
    ve.append();
    // The month in words comes from the fixed date, 15 May 2025.
    EXPECT_EQ(campo(ve, "VE_MESREFEXTENSO").asString(), "Maio de 2025");
    EXPECT_EQ(campo(ve, "VE_CODIGO").asInteger(), 1);
    // Property 7 brings its price of 350000 and broker 4, whose name appears in both name fields,
    // and the name of its owner, client 1.
    campo(ve, "VE_IMOVEL").setText(QStringLiteral("7"));
    EXPECT_EQ(campo(ve, "VE_VALORTOTAL").asCurrency(), Currency::fromInt(350000));
    EXPECT_EQ(campo(ve, "VE_CORRETOR").asInteger(), 4);
    EXPECT_EQ(campo(ve, "CO_NOME").asString(), "Ana");
    EXPECT_EQ(campo(ve, "CO_NOME_1").asString(), "Ana");
    EXPECT_EQ(campo(ve, "CL_NOME_1").asString(), "Dono");
    campo(ve, "VE_IMOVEL").setText(QStringLiteral("9"));  // no capturing broker: the sale's is cleared
    EXPECT_TRUE(campo(ve, "VE_CORRETOR").isNull());

    EXPECT_EQ(DataModuloTeste::erroAoDigitar(campo(ve, "VE_IMOVEL"), "8"),
              QString::fromUtf8("não foram encontrados IMÓVEIS com este código ou ele já está vendido. Por favor, informe outro imóvel"));
    // A refused property leaves nothing behind: the code and the owner's name of the property
    // typed before it are both cleared.
    EXPECT_TRUE(campo(ve, "VE_IMOVEL").isNull());
    EXPECT_TRUE(campo(ve, "CL_NOME_1").isNull());

    // An open reservation, status "A", blocks the property even though it is for sale.
    m.executar(QStringLiteral("insert into RESERVAS (RE_CODIGO, RE_IMOVEL, RE_STATUS) values (1, 7, 'A')"));
    EXPECT_EQ(DataModuloTeste::erroAoDigitar(campo(ve, "VE_IMOVEL"), "7"),
              QString::fromUtf8("Desculpe, não será possivel vender o imóvel código \"0007\" pois ele está reservado. Por favor, falta a "
                                "baixa ou a liquidação da reserva antes de alugar."));
    // Reserved after being typed: refused again on the post.
    campo(ve, "VE_IMOVEL").setText(QStringLiteral("9"));
    campo(ve, "VE_COMPRADOR").setText(QStringLiteral("2"));
    campo(ve, "VE_VALORTOTAL").setValue(200000);
    // The reservation goes straight into the table after the property was accepted, so only a
    // check made again on posting can find it.
    m.executar(QStringLiteral("insert into RESERVAS (RE_CODIGO, RE_IMOVEL, RE_STATUS) values (2, 9, 'A')"));
    EXPECT_THROW(ve.post(), std::runtime_error);
    // With the reservation settled, the same record posts without being typed again.
    m.executar(QStringLiteral("update RESERVAS set RE_STATUS = 'L' where RE_CODIGO = 2"));
    ve.post();
    EXPECT_EQ(m.ler(QStringLiteral("select VE_EXCLUIDA from VENDAS")).toString(), "N");
    // One entry only: the refused post did not report the property, the accepted one did, and the
    // delete below adds the second.
    EXPECT_EQ(status, QList<int>{9});
    ve.deleteRecord();
    EXPECT_EQ(status, (QList<int>{9, 9}));

    Cadeia &vp = dm().cds_vendaparticipantes;
    vp.open();
    for (const auto &[tipo, palavra] : {std::pair{"E", "EQUIPE"}, {"C", "CORRETOR"}, {"A", "AGENCIADOR"}}) {
        vp.append();
        campo(vp, "VP_TIPO").setValue(QString::fromLatin1(tipo));
        EXPECT_EQ(campo(vp, "Tipo").asString(), QString::fromLatin1(palavra));
        // Cancelled each time, since only the word for the type letter is checked and no
        // participant needs to be stored.
        vp.cancel();
    }
}

TEST_F(VendasTest, RealisedLedgerRowsPostTheirLineOnceAndKeepItInStep)
{
    venda();
    // A forecast posts nothing; realised later, it posts once.
    Cadeia &vl = lancamento("C", "1.500,00", "P");
    vl.post();
    EXPECT_EQ(contar(QStringLiteral("select count(*) from CAIXA")), 0);
    EXPECT_TRUE(campo(vl, "VL_LANCAMENTOCODIGO").isNull());
    vl.edit();
    campo(vl, "VL_LANCAMENTOTIPO").setValue(QStringLiteral("M"));
    // Posts the row with 3 as the agency of its line, which is read back from CX_AGENCIA below.
    PostarComDestino(vl, 3);
    vl.edit();
    // Editing only the row's own description must not add a second cash line.
    campo(vl, "VL_HISTORICO").setValue(QStringLiteral("Comissão da venda"));
    vl.post();
    EXPECT_EQ(contar(QStringLiteral("select count(*) from CAIXA")), 1);
    SqlQuery q(m.db());
    q.setSql(QStringLiteral("select CX_CODIGO, CX_TIPO, CX_HISTORICO, CX_DOCUMENTO, CX_VALOR, CX_AGENCIA, CX_DATA from CAIXA"));
    q.open();
    EXPECT_EQ(q.asString("CX_TIPO"), "E");
    // The line builds its own text from the sale number and the broker, not from the row's
    // description. Without a broker it names the agency, and the document ends after "Cor." with
    // no code.
    EXPECT_EQ(q.asString("CX_HISTORICO"), QString::fromUtf8("Venda.1 - p/ Imobiliária"));
    EXPECT_EQ(q.asString("CX_DOCUMENTO"), "V.1/Cor.");
    EXPECT_EQ(q.asCurrency("CX_VALOR"), Currency::fromInt(1500));
    EXPECT_EQ(q.asInteger("CX_AGENCIA"), 3);
    EXPECT_EQ(m.ler(QStringLiteral("select VL_LANCAMENTOCODIGO from VENDALANCAMENTOS")).toInt(), q.asInteger("CX_CODIGO"));

    // A new amount replaces the line; back to forecast removes it.
    vl.edit();
    campo(vl, "VL_VALOR").setText(QStringLiteral("1.200,00"));
    vl.post();
    // list() joins the values of all rows, so the single "1200.00" also proves that the line of
    // 1500 is gone.
    EXPECT_EQ(m.ler(QStringLiteral("select list(CX_VALOR) from CAIXA")).toString(), "1200.00");
    // The row must point to the replacing line, or a later edit or delete would miss it.
    EXPECT_EQ(m.ler(QStringLiteral("select VL_LANCAMENTOCODIGO from VENDALANCAMENTOS")).toInt(),
              m.ler(QStringLiteral("select CX_CODIGO from CAIXA")).toInt());
    vl.edit();
    campo(vl, "VL_LANCAMENTOTIPO").setValue(QStringLiteral("P"));
    vl.post();
    EXPECT_EQ(contar(QStringLiteral("select count(*) from CAIXA")), 0);
    EXPECT_TRUE(m.ler(QStringLiteral("select VL_LANCAMENTOCODIGO from VENDALANCAMENTOS")).isNull());

    // A debit of a broker with a long name, to the default bank account; its
    // delete removes exactly its line.
    m.executar(QStringLiteral("insert into CONTACORRENTE (CC_DATA, CC_SEQ, CC_CODIGO) values ('2025-05-15', 1, 40)"));
    // Sets the last used line code to 40, so the next line gets 41. The seeded line is number 1 of
    // that day, which makes the new one number 2.
    m.executar(QStringLiteral("update CONFIGURACOES set CF_CODLANCLIVROS = 40"));
    Cadeia &debito = lancamento("B", "300,00", "M", "5");
    // A debit comes out as "S" in the account, where the cash line above, with no such mark set,
    // came out as "E".
    campo(debito, "VL_DEBCRED").setValue(QStringLiteral("D"));
    debito.post();
    SqlQuery b(m.db());
    b.setSql(QStringLiteral("select CC_TIPO, CC_HISTORICO, CC_DOCUMENTO, CC_COBRANCA, CC_SEQ from CONTACORRENTE where CC_CODIGO = 41"));
    b.open();
    EXPECT_EQ(b.asString("CC_TIPO"), "S");
    // The long name is cut inside "Cavalcanti" to fit the line's text.
    EXPECT_EQ(b.asString("CC_HISTORICO"), QStringLiteral("Venda.1 - Bartolomeu de Gusmão Albuquerque Cavalcan"));
    EXPECT_EQ(b.asString("CC_DOCUMENTO"), "V.1/Cor.5");
    // Account 2 is the one marked as default in the fixture; the row itself names no account.
    EXPECT_EQ(b.asInteger("CC_COBRANCA"), 2);
    EXPECT_EQ(b.asInteger("CC_SEQ"), 2);
    debito.deleteRecord();
    EXPECT_EQ(m.ler(QStringLiteral("select list(CC_CODIGO) from CONTACORRENTE")).toString(), "40");
}

TEST_F(VendasTest, ARefusedLineRefusesTheLedgerRow)
{
    venda();
    m.executar(QStringLiteral("create exception E_CAIXA 'caixa fechado'"));
    // Makes the database refuse every cash line, so the failure comes from the line and not from
    // the ledger row.
    m.executar(QStringLiteral("create trigger T_CAIXA for CAIXA before insert as begin exception E_CAIXA; end"));
    GravadorDialogos dialogos;
    dialogos.responder(Dialogos::Ok);
    Cadeia &vl = lancamento("C", "100,00");
    EXPECT_THROW(vl.post(), EAbort);
    EXPECT_TRUE(dialogos.ultimo().texto.contains(QStringLiteral("caixa fechado")));
    // The row stays in insert state, which lets the same row be posted again further down.
    EXPECT_EQ(vl.state(), ds::DataSetState::Insert);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from VENDALANCAMENTOS")), 0);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from CAIXA")), 0);

    // A ledger row the database refuses takes its line back with it.
    m.executar(QStringLiteral("drop trigger T_CAIXA"));
    m.executar(QStringLiteral("create exception E_VL 'venda fechada'"));
    m.executar(QStringLiteral("create trigger T_VL for VENDALANCAMENTOS before insert as begin exception E_VL; end"));
    // The second refusal shows a dialog of its own and needs its own answer.
    dialogos.responder(Dialogos::Ok);
    // This post does not throw: the row leaves insert state and remains as one pending change,
    // while the cash line written before it is undone.
    vl.post();
    EXPECT_EQ(vl.changeCount(), 1);
    EXPECT_EQ(contar(QStringLiteral("select count(*) from CAIXA")), 0);
    // The transaction shared by the row and its line must be released after a failure too.
    EXPECT_EQ(dm().TransacaoLinhaVenda, nullptr);
}
