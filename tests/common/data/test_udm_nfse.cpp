// NFS-e invoices and their items, the receipts offered for reversal, a
// second copy's items and the publication list on the project's schema.
#include "DataModuloTeste.h"
#include "GravadorDialogos.h"
#include "RelogioTeste.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace udm_nfse_teste {

// Hands back the dataset's own field, so a write through the result changes the record being
// edited. A field is bound to the current row, which is why the tests ask for it again after
// moving or posting.
ds::Field &campoNota(ds::DataSet &c, const char *nome)
{
    return c.field(QString::fromLatin1(nome));
}

} // namespace udm_nfse_teste
using udm_nfse_teste::campoNota;

// The steps build on one another: the same unposted invoice goes through defaults, agency, client,
// a refused post and a renumbered one, and the items then hang on the number it finally got.
TEST(NFSe, ANewInvoiceTakesItsNumberDefaultsAgencyCodesAndTaker)
{
    DataModuloTeste m;
    RelogioTeste relogio(QDate(2025, 6, 2));
    // Agency 3 has separate codes for the two service types. Client 1 has both documents, a phone
    // and an e-mail, while client 2 has just a CPF, so anything left over from client 1 shows up.
    // Invoice 7 makes 8 the next number.
    for (const char *sql : {
             "insert into AGENCIA (AC_CODIGO, AC_NOME) values (3, 'Centro')",
             "insert into NFSECONFIGURACAO (NC_AGENCIA, NC_CNAE, NC_ITEMLISTASERVICO, NC_CNAE_VENDA, NC_ITEMLISTASERVICO_VENDA, "
             "NC_CODIGOTRIBUTACAOMUNICIPIO) values (3, 6821801, '10.05', 6821802, '10.06', '1234')",
             "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_EXCLUIDO, CL_FONERES, CL_CPF, CL_CNPJ, CL_EMAIL) "
             "values (1, 'Primeiro', 'N', '4899991234', '12345678909', '11222333000181', 'p@x.com')",
             "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_EXCLUIDO, CL_CPF) values (2, 'Segundo', 'N', '98765432100')",
             "insert into NFSE (NF_CODIGO) values (7)",
             "insert into NFSESERVICO (NS_CODIGO, NS_DESCRICAO) values (1, 'Corretagem')",
         })
        m.executar(QString::fromUtf8(sql));
    Cadeia &nf = m.dm.cds_NFSE;
    nf.open();
    nf.append();
    EXPECT_EQ(campoNota(nf, "NF_CODIGO").asInteger(), 8);
    EXPECT_EQ(campoNota(nf, "NF_SITUACAO").asString(), "AGUARDANDO");
    EXPECT_EQ(campoNota(nf, "NF_ITEMLISTASERVICO").asString(), "10.05");
    EXPECT_EQ(campoNota(nf, "NF_TIPOSERVICO").asString(), "L");
    EXPECT_EQ(campoNota(nf, "NF_DISCRIMINACAO").asString(), QString::fromUtf8("Serviço de corretagem/intermediação"));
    EXPECT_EQ(campoNota(nf, "NF_DATA").asDate(), QDate(2025, 6, 2));
    EXPECT_TRUE(campoNota(nf, "NF_VALORISS").asCurrency().isZero());

    // Typed with setText, because it is the typing that makes the codes be chosen again.
    campoNota(nf, "NF_TIPOSERVICO").setText(QStringLiteral("V"));
    EXPECT_TRUE(campoNota(nf, "NF_CODIGOTRIBUTACAOMUNICIPIO").isNull());  // agency 0 has no settings
    // Choosing the agency while the type is V brings the sale pair, 6821802 and 10.06. Going back
    // to L below brings 6821801, so the codes follow a change of either field, whichever comes
    // last.
    campoNota(nf, "NF_AGENCIA").setText(QStringLiteral("3"));
    EXPECT_EQ(campoNota(nf, "NF_CNAE").asString(), "6821802");
    EXPECT_EQ(campoNota(nf, "NF_ITEMLISTASERVICO").asString(), "10.06");
    campoNota(nf, "NF_TIPOSERVICO").setText(QStringLiteral("L"));
    EXPECT_EQ(campoNota(nf, "NF_CNAE").asString(), "6821801");
    EXPECT_EQ(campoNota(nf, "NF_CODIGOTRIBUTACAOMUNICIPIO").asString(), "1234");

    // The former client's documents go with it; a hand-typed e-mail stays.
    campoNota(nf, "NF_CLIENTE").setText(QStringLiteral("1"));
    // The stored 4899991234 is shown with its first two digits set apart.
    EXPECT_EQ(campoNota(nf, "NF_TOMADORTELEFONE").asString(), "48 99991234");
    EXPECT_EQ(campoNota(nf, "NF_TOMADORCNPJ").asString(), "11222333000181");
    campoNota(nf, "NF_TOMADOREMAIL").setValue(QStringLiteral("outro@x.com"));
    campoNota(nf, "NF_CLIENTE").setText(QStringLiteral("2"));
    EXPECT_EQ(campoNota(nf, "NF_TOMADORCPF").asString(), "98765432100");
    EXPECT_TRUE(campoNota(nf, "NF_TOMADORCNPJ").isNull());
    EXPECT_TRUE(campoNota(nf, "NF_TOMADORTELEFONE").isNull());
    EXPECT_EQ(campoNota(nf, "NF_TOMADOREMAIL").asString(), "outro@x.com");

    campoNota(nf, "NF_TOMADORRAZAOSOCIAL").setValue(QStringLiteral("Segundo"));
    campoNota(nf, "NF_TOMADORENDERECO").setValue(QStringLiteral("Rua A"));
    campoNota(nf, "NF_TOMADORCODIGOMUNICIPIO").setValue(QStringLiteral("4205407"));
    // With this at S the post demands a client, so clearing NF_CLIENTE next is what brings the
    // refusal.
    campoNota(nf, "NF_CLIENTECADASTRADO").setValue(QStringLiteral("S"));
    campoNota(nf, "NF_CLIENTE").clear();
    try {
        nf.post();
        // Reached when the post goes through. Unlike FAIL, it does not leave the test.
        ADD_FAILURE();
    } catch (const std::runtime_error &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8("Cliente cadastrado não informado.\rPor favor, preencha o campo \"Cliente\"."));
    }
    // The refused record is still open for editing, so it is completed here instead of being begun
    // again.
    campoNota(nf, "NF_CLIENTE").setText(QStringLiteral("2"));
    // Another workstation took number 8 meanwhile.
    m.executar(QStringLiteral("insert into NFSE (NF_CODIGO) values (8)"));
    nf.post();
    // Shown as 8 when begun, stored as 9: the number is read again when the row is posted,
    // otherwise it would meet the 8 just inserted.
    EXPECT_EQ(campoNota(nf, "NF_CODIGO").asInteger(), 9);
    EXPECT_EQ(nf.changeCount(), 0);

    Cadeia &it = m.dm.cds_NFSE_ITEM;
    // Set before opening, since the parameter picks the invoice whose items are read. It has to be
    // the final 9, not the 8 first shown.
    it.setParam(QStringLiteral("PNFI_NFSECODIGO"), 9);
    it.open();
    // The item number counts on from the rows already posted, so the first pass gets 1 and the
    // second 2.
    for (int n = 1; n <= 2; ++n) {
        it.append();
        EXPECT_EQ(campoNota(it, "NFI_NFSECODIGO").asInteger(), 9);
        EXPECT_EQ(campoNota(it, "NFI_ITEM").asInteger(), n);
        campoNota(it, "NFI_SERVICO").setText(QStringLiteral("1"));
        campoNota(it, "NFI_COMPLEMENTO").setValue(QStringLiteral("maio"));
        campoNota(it, "NFI_QUANTIDADE").setValue(2);
        campoNota(it, "NFI_VALORUNITARIO").setText(QStringLiteral("150,00"));
        it.post();
    }
    // 2 x 150,00 = 300; the test never sets the total itself.
    EXPECT_EQ(campoNota(it, "NFI_VALORTOTAL").asCurrency(), Currency::fromInt(300));
    // The service's description and the typed complement, joined by a space.
    EXPECT_EQ(campoNota(it, "SERVICO").asString(), "Corretagem maio");
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from NFSE_ITEM where NFI_NFSECODIGO = 9")).toInt(), 2);
}

TEST(NFSe, ReceiptListsShowDocumentsFeesAndPublicationWords)
{
    DataModuloTeste m;
    // Rows go in after the ones they point at: clients, properties, rental, receipts, then receipt
    // items. Paid amounts differ from the due ones on purpose, 920 and 1050 against 1000, as the
    // fees below come from the difference.
    for (const char *sql : {
             "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_TIPOPESSOA, CL_CNPJ) values (1, 'Empresa', 'J', '11222333000181')",
             "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_TIPOPESSOA, CL_CPF) values (2, 'Pessoa', 'F', '12345678909')",
             "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_STATUS, IM_EXCLUIDO, IM_SITESITUACAO, IM_SITENORMAL) "
             "values (1, 'Rua A', 1, 'D', 'N', 'N', 'S')",
             "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_STATUS, IM_EXCLUIDO, IM_SITESITUACAO, IM_SITENORMAL) "
             "values (2, 'Rua B', 1, 'D', 'N', 'P', 'N')",
             "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_STATUS, IM_EXCLUIDO) values (3, 'Rua C', 1, 'L', 'N')",
             "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA) values (1, 1, 2, 'N')",
             "insert into RECIBPRO (RP_CODIGO, RP_LOCACAO, RP_PROPIETARIO) values (1, 1, 1)",
             "insert into DREPRO (DRP_RECIBO, DRP_ITEM, DRP_VALOR, DRP_VALORPAGO) values (1, 1, 1000, 920)",
             "insert into RECIBLOC (RL_CODIGO, RL_LOCACAO) values (1, 1)",
             "insert into DRELOC (DRL_RECIBO, DRL_ITEM, DRL_VALOR, DRL_VALORPAGO) values (1, 1, 1000, 1050)",
         })
        m.executar(QString::fromUtf8(sql));
    Cadeia &rp = m.dm.cds_recibproestorno;
    rp.open();
    // Client 1 is of type J and shows the 14-digit CNPJ; client 2, of type F, shows the 11-digit
    // CPF. Both are stored as bare digits and punctuated for the list.
    EXPECT_EQ(campoNota(rp, "CL_CPFCNPJPROP").asString(), "11.222.333/0001-81");
    EXPECT_EQ(campoNota(rp, "CL_CPFCNPJLOC").asString(), "123.456.789-09");
    EXPECT_EQ(campoNota(rp, "NOMEPROPRIETARIODIMOB").asString(), "Empresa");
    m.dm.cds_reciblocEstorno.open();
    EXPECT_EQ(m.dm.cds_reciblocEstorno.recordCount(), 1);

    Cadeia &drp = m.dm.cds_SegViaDRprop;
    drp.setParam(QStringLiteral("PDRP_RECIBO"), 1);
    drp.open();
    // 1000 - 920 = 80 on the owner's side. The tenant's copy below subtracts the other way round,
    // 1050 - 1000 = 50, under the same field name.
    EXPECT_EQ(campoNota(drp, "DRL_TAXAADMVALOR").displayText(), "80,00");
    Cadeia &drl = m.dm.cds_SegundaviaRecibosItens;
    drl.setParam(QStringLiteral("PDRL_RECIBO"), 1);
    drl.open();
    EXPECT_EQ(campoNota(drl, "DRL_TAXAADMVALOR").displayText(), "50,00");

    Cadeia &pub = m.dm.Cds_PubSiteTodos;
    pub.open();
    // Property 3, with status L and no site values, is not listed. The count is asserted because
    // the rows are then walked in order.
    ASSERT_EQ(pub.recordCount(), 2);
    EXPECT_EQ(campoNota(pub, "SITUACAO").asString(), "INCLUIR");
    pub.next();
    EXPECT_EQ(campoNota(pub, "SITUACAO").asString(), "PUBLICADO");

    // N depends on the second value: S gives INCLUIR, N gives "não PUBLICADO". An unknown X also
    // becomes INCLUIR with S but comes back unchanged with N, and two empty values give an empty
    // word.
    const struct { const char *situacao, *normal, *palavra; } casos[] = {
        {"E", "S", "EXCLUIR"}, {"A", "N", "ALTERAR"}, {"I", "", "INCLUIR"}, {"P", "S", "PUBLICADO"},
        {"N", "S", "INCLUIR"}, {"N", "N", "não PUBLICADO"}, {"X", "S", "INCLUIR"}, {"X", "N", "X"}, {"", "", ""},
    };
    for (const auto &c : casos)
        EXPECT_EQ(SituacaoPublicacao(QString::fromLatin1(c.situacao), QString::fromLatin1(c.normal)), QString::fromUtf8(c.palavra))
            << c.situacao << "/" << c.normal;
}
