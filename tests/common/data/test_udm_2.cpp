/*
 * Exercises the query chains of TDM_2 against the database of a DataModuloTeste: parameters and
 * packet sizes, the loading notice, defaults and required fields, key numbering and calculated
 * texts. A test inserts rows with m.executar, sets a chain's parameter, opens the chain and
 * compares what its fields show; m.ler then reads the table itself to see what a post stored. A
 * post that must be refused needs its dialog answer queued beforehand and ends in EAbort.
 */
#include "DataModuloTeste.h"
#include "GravadorDialogos.h"
#include "common/data/UDM_2.h"
#include "platform/core/EAbort.h"

#include <gtest/gtest.h>

namespace udm_2_teste {

class DM2Test : public ::testing::Test
{
protected:
    // Records the length of each notice instead of showing it, so a test can check how many came
    // and when.
    DM2Test() { dm2.MostrarCarregando = [this](int ms) { avisos.append(ms); }; }

    // The codes of one column over every row of an opened chain.
    static QStringList coluna(Cadeia &c, const char *campo)
    {
        // Goes through displayText, so calculated and formatted fields are compared as the user
        // sees them. The walk leaves the chain past its last row; a caller that wants a field
        // afterwards has to call first() again.
        QStringList valores;
        for (c.first(); !c.eof(); c.next())
            valores << c.field(QString::fromUtf8(campo)).displayText();
        return valores;
    }

    // The order of these two matters: dm2 is built from m.dm and must be destroyed before it.
    DataModuloTeste m;
    TDM_2 dm2{m.dm};
    QList<int> avisos;
};

} // namespace udm_2_teste
using namespace udm_2_teste;

TEST_F(DM2Test, EveryChainOpensWithItsParameterAndPacket)
{
    const struct
    {
        // A pointer to member, because the table names chains of the class while the objects
        // belong to each test's own dm2. A null parametro marks a chain that opens without one.
        Cadeia *TDM_2::*cadeia;
        const char *parametro;
        int pacote;
    } casos[] = {
        {&TDM_2::cds_relprotocolos, nullptr, -1},
        {&TDM_2::Cds_DataVistoria, "vi_imovel", 30},
        {&TDM_2::cds_DataVistoriaSaida, "vs_imovel", 30},
        {&TDM_2::cds_VendascontasreceberParc, nullptr, 50},
        {&TDM_2::cds_interessadosemail, nullptr, -1},
        {&TDM_2::cds_emailcli, "ce_clientes", 30},
        {&TDM_2::cds_imoveispontosfortes, "ip_imovel", 30},
        {&TDM_2::cds_recibproFiltro, "rp_imovel", 30},
        {&TDM_2::cds_DReProFiltro, "drp_recibo", 30},
        {&TDM_2::cds_lancimovel, "lp_imovel", 30},
        {&TDM_2::cds_atendimentosat, "at_interessado", 30},
        {&TDM_2::cds_interessadosat, nullptr, 30},
        {&TDM_2::cds_corretores, "ic_interessado", 30},
        {&TDM_2::cds_ofertaimoveis, nullptr, -1},
        {&TDM_2::cds_vendascompsecundarios, nullptr, 30},
        {&TDM_2::cds_vendasVendedsecundarios, nullptr, 30},
        {&TDM_2::cds_nfseconfiguracoesavancadas, nullptr, -1},
        {&TDM_2::cds_cobrancaBancaria, nullptr, 30},
        {&TDM_2::cds_cliente_telefones, "ct_cliente", 30},
        {&TDM_2::cds_interessadosTelefones, "it_cliente", 30},
        {&TDM_2::cds_fechamento, nullptr, -1},
    };
    m.executar("insert into IMOVEIS (IM_CODIGO) values (1)");
    m.executar("insert into IMOVEISPONTOSFORTES (IP_IMOVEL, IP_ITEM, IP_PONTOSFORTES) values (1, 1, 'Vista')");
    for (const auto &c : casos) {
        Cadeia &cadeia = *(dm2.*c.cadeia);
        SCOPED_TRACE(cadeia.objectName().toStdString());
        EXPECT_EQ(cadeia.packetRecords(), c.pacote);
        EXPECT_FALSE(cadeia.isActive()) << "none is open at creation";
        if (c.parametro)
            cadeia.setParam(QString::fromLatin1(c.parametro), 1);
        // Stops at the first chain that does not open; the trace set above names it.
        ASSERT_NO_THROW(cadeia.open());
        cadeia.close();
    }
    // Reopens without setting the parameter again: the value 1 from the loop survives the close
    // and finds the row inserted above.
    dm2.cds_imoveispontosfortes->open();
    EXPECT_EQ(dm2.cds_imoveispontosfortes->recordCount(), 1) << "the integer parameter finds the property";
}

TEST_F(DM2Test, LoadingNoticeOnALargeOpeningAndOnEveryFurtherPacket)
{
    m.executar("insert into CLIENTES (CL_CODIGO, CL_NOME) select 1, 'A' from RDB$DATABASE union all select 2, 'B' from RDB$DATABASE "
               "union all select 3, 'C' from RDB$DATABASE");
    // Gives client 1 31 phones, client 2 101 and client 3 100, counts chosen around the packet of
    // 30 and the notice limit.
    m.executar("execute block as declare i int = 0; begin "
               "while (i < 31) do begin insert into CLIENTESTELEFONES (CT_CLIENTE, CT_NOME) values (1, 'A'); i = i + 1; end "
               "i = 0; while (i < 101) do begin insert into CLIENTESTELEFONES (CT_CLIENTE, CT_NOME) values (2, 'B'); i = i + 1; end "
               "i = 0; while (i < 100) do begin insert into CLIENTESTELEFONES (CT_CLIENTE, CT_NOME) values (3, 'C'); i = i + 1; end end");
    // Client 1 opens with 30 of 31 rows and no notice; last() fetches one more packet, which
    // brings a 200. Client 2 gets 101 rows at once, so the notice comes at opening and last() adds
    // none. Client 3 gets exactly 100 and stays silent, so the limit lies above 100.
    const struct
    {
        int cliente, pacote;
        QList<int> aoAbrir, aoFim;
    } casos[] = {
        {1, 30, {}, {200}},
        {2, 500, {200}, {200}},  // a packet size raised by the user's registry settings
        {3, 500, {}, {}},
    };
    Cadeia &fones = *dm2.cds_cliente_telefones;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.cliente);
        avisos.clear();
        fones.close();
        fones.setPacketRecords(c.pacote);
        fones.setParam("ct_cliente", c.cliente);
        fones.open();
        EXPECT_EQ(avisos, c.aoAbrir);
        fones.last();
        // The list is not cleared after the opening, so aoFim holds the notices of both steps
        // together.
        EXPECT_EQ(avisos, c.aoFim);
    }
}

TEST_F(DM2Test, CollectionAccountsAreNumberedOverTheWholeTableAndNeedTheirFields)
{
    GravadorDialogos dialogos;
    Cadeia &contas = *dm2.cds_cobrancaBancaria;
    contas.open();
    contas.append();
    EXPECT_EQ(contas.field("CC_CODIGO").asInteger(), 1);
    EXPECT_EQ(contas.field("CC_COBRANCACODIGOBANCO").asString(), "748 - Sicredi");
    EXPECT_EQ(contas.field("CC_GERARCOBRANCA").asString(), "N");
    EXPECT_EQ(contas.field("CC_CONTAPADRAO").asString(), "N");
    contas.field("CC_ENDERECOIMOB").setAsString("Rua A");
    contas.field("CC_CIDADEIMOB").setAsString("Cidade");
    dialogos.responder(Dialogos::Ok);
    // The refused post leaves the new record in editing, which is why the missing field can be
    // filled in and posted below without another append.
    EXPECT_THROW(contas.post(), EAbort);
    EXPECT_EQ(dialogos.ultimo().texto, QString::fromUtf8("Por Favor, informe o campo \"Razão Social\" antes de gravar!"));
    contas.field("CC_RAZAOIMOB").setAsString("Imobiliária");
    contas.post();
    EXPECT_EQ(m.ler("select CC_RAZAOIMOB from CONFIGURACOES_COBRANCA where CC_CODIGO = 1").toString(), QString::fromUtf8("Imobiliária"));

    // An account that generates collection (the settings' own list) is not
    // listed here, but its code counts; lower free codes are not reused.
    m.executar("insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA) values (5, 'S')");
    contas.append();
    EXPECT_EQ(contas.field("CC_CODIGO").asInteger(), 6);
    // The settings' chain took 6 meanwhile: the key is read again before posting.
    m.executar("insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA) values (6, 'S')");
    for (const char *campo : {"CC_RAZAOIMOB", "CC_ENDERECOIMOB", "CC_CIDADEIMOB"})
        contas.field(campo).setAsString("X");
    contas.post();
    // Append had shown 6, but that code was taken before the post, so the stored key is 7. Code
    // that needs the key has to read it after posting.
    EXPECT_EQ(contas.field("CC_CODIGO").asInteger(), 7);
    // Counts the accounts 1 and 7; the rows 5 and 6 carry 'S' and belong to the other list.
    EXPECT_EQ(m.ler("select count(*) from CONFIGURACOES_COBRANCA where CC_GERARCOBRANCA = 'N'").toInt(), 2);
}

TEST_F(DM2Test, NewPhonesBelongToTheCurrentClientOrProspect)
{
    GravadorDialogos dialogos;
    m.executar("insert into CLIENTES (CL_CODIGO, CL_NOME) values (42, 'CLIENTE')");
    m.executar("insert into INTERESSADOS (IN_CODIGO, IN_NOME) values (7, 'INTERESSADO')");
    m.executar("insert into CORRETOR (CO_CODIGO, CO_NOME) values (3, 'CORRETOR')");
    // Links the prospect to broker 3. The prospects' chain is opened with that broker as its
    // parameter and would otherwise not find record 7.
    m.executar("insert into INTERESSADOCORRETORES (IC_INTERESSADO, IC_CORRETOR) values (7, 3)");
    // The main module's current client and prospect, as their registries leave them.
    Cadeia &interessados = m.dm.cds_interessados;
    interessados.setParam(QStringLiteral("PIC_CORRETOR"), 3);

    const struct
    {
        Cadeia *fones;
        const char *parametro, *campoDono, *celularFixo, *rotulo, *tabela;
        Cadeia *dono;
        int codigo;
    } casos[] = {
        {dm2.cds_cliente_telefones, "ct_cliente", "CT_CLIENTE", "CT_CELULARFIXO", "Cliente", "CLIENTESTELEFONES", &m.dm.cds_clientes, 42},
        {dm2.cds_interessadosTelefones, "it_cliente", "IT_CLIENTE", "IT_CELULARFIXO", "Interessado", "INTERESSADOSTELEFONES", &interessados, 7},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tabela);
        c.fones->setParam(c.parametro, c.codigo);
        c.fones->open();
        c.fones->append();
        // The chain's parameter only filters; it does not fill the owner of a new phone. That
        // comes from the current record of the owner's chain, which is still closed here.
        EXPECT_TRUE(c.fones->field(c.campoDono).isNull()) << "no current record";
        dialogos.responder(Dialogos::Ok);
        EXPECT_THROW(c.fones->post(), EAbort);
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Por Favor, informe o campo \"%1\" antes de gravar!").arg(c.rotulo));
        // Drops the refused record, so the next append starts afresh and picks up the owner that
        // is opened in between.
        c.fones->cancel();

        c.dono->open();
        c.fones->append();
        EXPECT_EQ(c.fones->field(c.campoDono).asInteger(), c.codigo);
        EXPECT_EQ(c.fones->field(c.celularFixo).asString(), "C");
        c.fones->post();
        // No separate apply call is made; the row must be in the table as soon as post returns.
        EXPECT_EQ(m.ler(QStringLiteral("select count(*) from %1").arg(c.tabela)).toInt(), 1) << "applied at once";
    }
}

TEST_F(DM2Test, CalculatedTextsOfMailsEntriesAndSecondaryBuyers)
{
    m.executar("insert into CLIENTES (CL_CODIGO, CL_NOME) values (10, 'DONO')");
    m.executar("insert into CLIENTES (CL_CODIGO, CL_NOME) values (11, 'PARTICIPANTE')");
    // The four mails cover the rule for "ENVIADO": the flag must be 'S' and a date or a time must
    // be present. Mail 1 has neither, 2 has only the time, 3 has both but the flag 'N', and 4 has
    // only the date.
    m.executar("insert into CENTRALEMAIL (CE_CODIGO, CE_CLIENTES, CE_ENVIADO, CE_DATAENVIO, CE_HORAENVIO) values "
               "(1, 10, 'S', null, null)");
    m.executar("insert into CENTRALEMAIL (CE_CODIGO, CE_CLIENTES, CE_ENVIADO, CE_DATAENVIO, CE_HORAENVIO) values "
               "(2, 10, 'S', null, '10:00:00')");
    m.executar("insert into CENTRALEMAIL (CE_CODIGO, CE_CLIENTES, CE_ENVIADO, CE_DATAENVIO, CE_HORAENVIO) values "
               "(3, 10, 'N', '2024-05-02', '10:00:00')");
    m.executar("insert into CENTRALEMAIL (CE_CODIGO, CE_CLIENTES, CE_ENVIADO, CE_DATAENVIO, CE_HORAENVIO) values "
               "(4, 10, 'S', '2024-05-02', null)");
    dm2.cds_emailcli->setParam("ce_clientes", 10);
    dm2.cds_emailcli->open();
    EXPECT_EQ(coluna(*dm2.cds_emailcli, "Situação"), QStringList({"ENVIADO", "AGUARDANDO", "ENVIADO", "AGUARDANDO"}))
        << "newest first";

    m.executar("insert into IMOVEIS (IM_CODIGO, IM_PROPIETARIO) values (1, 10)");
    m.executar("insert into IMOVEIS (IM_CODIGO) values (2)");
    m.executar("insert into LANCPRO (LP_CODIGO, LP_IMOVEL, LP_VALOR, LP_VENCIMENTO) values (1, 1, 1234.5, '2024-01-10')");
    m.executar("insert into LANCPRO (LP_CODIGO, LP_IMOVEL, LP_PARTICIPANTE, LP_VALOR, LP_VENCIMENTO) values (2, 1, 11, 1, '2024-02-10')");
    m.executar("insert into LANCPRO (LP_CODIGO, LP_IMOVEL, LP_VALOR, LP_VENCIMENTO) values (3, 2, 1, '2024-01-10')");
    Cadeia &lanc = *dm2.cds_lancimovel;
    lanc.setParam("lp_imovel", 1);
    lanc.open();
    // Entry 1 has no participant and shows the property's owner, client 10; entry 2 names client
    // 11, who takes precedence over the owner.
    EXPECT_EQ(coluna(lanc, "PRO_NOME"), QStringList({"DONO", "PARTICIPANTE"}));
    EXPECT_EQ(coluna(lanc, "PRO_CODIGO"), QStringList({"10", "11"}));
    // Needed because coluna left the chain past its last row.
    lanc.first();
    EXPECT_EQ(lanc.field("LP_VALOR").displayText(), "1.234,50");
    lanc.close();
    lanc.setParam("lp_imovel", 2);
    lanc.open();
    EXPECT_EQ(coluna(lanc, "PRO_NOME"), QStringList({""})) << "no owner, no participant";

    // One name query per client and opening: a renamed client shows its new
    // name only when the list is opened again.
    m.executar("insert into VENDAS (VE_CODIGO) values (1)");
    m.executar("insert into VENDACOMPRADORESSECUNDARIOS (VCS_VENDA, VCS_PROPRIETARIO) values (1, 10)");
    m.executar("insert into VENDACOMPRADORESSECUNDARIOS (VCS_VENDA, VCS_PROPRIETARIO) values (1, 11)");
    Cadeia &compradores = *dm2.cds_vendascompsecundarios;
    compradores.open();
    EXPECT_EQ(coluna(compradores, "NOME"), QStringList({"DONO", "PARTICIPANTE"}));
    m.executar("update CLIENTES set CL_NOME = 'NOVO DONO' where CL_CODIGO = 10");
    EXPECT_EQ(coluna(compradores, "NOME"), QStringList({"DONO", "PARTICIPANTE"}));
    compradores.close();
    compradores.open();
    EXPECT_EQ(coluna(compradores, "NOME"), QStringList({"NOVO DONO", "PARTICIPANTE"}));
    EXPECT_EQ(dm2.NomeCliente("11"), "PARTICIPANTE");
    // A code that is no number and a code without a client both give an empty name, not an error.
    EXPECT_EQ(dm2.NomeCliente("x"), "");
    EXPECT_EQ(dm2.NomeCliente("99"), "");
}
