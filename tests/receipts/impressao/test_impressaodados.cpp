/*
 * Checks the text lines and contract data that are read from the database for printing: the
 * documents of both parties, the payment details, the owner's document and the contract's index
 * and dates. Each test builds its own database, so its updates do not reach the others. Most run a
 * table of cases and compare whole strings, so labels, accents and double blanks between the parts
 * all count.
 */
#include "DataModuloTeste.h"

#include "receipts/ImpressaoDados.h"

#include <gtest/gtest.h>

namespace impressaodados_teste {

// The expected texts hold accented letters in UTF-8. Read as Latin-1, each of these would become
// two characters and the comparison would fail.
QString u8(const char *texto)
{
    return QString::fromUtf8(texto);
}

// Owners 10 (a person, CPF, named so that 11 starts with the same text and
// with an apostrophe) and 12 (a company with only a CNPJ); tenants 20 (CPF),
// typed with blanks), 21 (no document), 22 (CNPJ), 23 (RG only).
struct Dados
{
    DataModuloTeste m;

    Dados()
    {
        // Rows go in before those that refer to them: banks, clients, properties, then rentals.
        // Owner 10 has a different bank in each of the two bank columns, so the payment lines show
        // which one was read. No rental names an owner yet; the second-copy test adds that.
        for (const char *sql : {
                 "insert into BANCOS (BN_CODIGO, BN_DESCRICAO) values (1, 'BANCO DO BRASIL')",
                 "insert into BANCOS (BN_CODIGO, BN_DESCRICAO) values (2, 'CAIXA')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_TIPOPESSOA, CL_CPF, CL_RG, CL_TIPOPGTO, CL_BANCO, "
                 "CL_CHEQUEBANCO, CL_AGENCIA, CL_CONTA, CL_CONTATIPO) values (10, 'MARIA SANT''ANA', 'F', '12345678909', "
                 "'55.666.777', 'B', 1, 2, '0099', '000111222333', 'C')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_TIPOPESSOA, CL_CNPJ) values (11, 'MARIA SANT''ANA "
                 "FILHO', 'J', '11222333000181')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_TIPOPESSOA, CL_CNPJ) values (12, 'EMPRESA DONA', 'J', "
                 "'44555666000172')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_CPF) values (20, 'INQUILINO CPF', '98765432100')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (21, 'INQUILINO SEM')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_CNPJ, CL_CPF) values (22, 'INQUILINO PJ', "
                 "'99888777000166', '11111111111')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_RG) values (23, 'INQUILINO RG', ' 12 345 ')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO) values (1, 'RUA A', 12)",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO) values (2, 'RUA B', 10)",
                 "insert into INDICES (ID_CODIGO, ID_INDICE) values (3, 'IGPM')",
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_INDICE, LO_PERIODO, "
                 "LO_DATAINICIOCONTR, LO_DATAFIMCONTR) values (1, 1, 20, 'N', 3, 12, '2023-01-10', '2025-01-09')",
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA) values (2, 2, 21, 'N')",
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA) values (3, 1, 22, 'N')",
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA) values (4, 2, 23, 'N')",
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA) values (5, 2, 20, 'N')",
             })
            m.executar(QString::fromUtf8(sql));
    }
};

} // namespace impressaodados_teste
using namespace impressaodados_teste;

TEST(ImpressaoDados, LinhaDeDocumentosPeloPrimeiroDocumentoDoLocatario)
{
    Dados d;
    // The tenant's first document sets the kind for both sides. In rental 1 it is a CPF and owner
    // 12 has just a CNPJ, so the owner's part stays empty after its label. In rental 3 the CNPJ
    // wins over the CPF. In rental 4 the RG loses its blanks, ' 12 345 ' becoming 12345, and owner
    // 10 appears with an RG despite having a CPF. No tenant document, or no such rental, gives an
    // empty line.
    const struct
    {
        int locacao;
        const char *linha;
    } casos[] = {
        {1, "DOCUMENTOS:  LOCATÁRIO - 987.654.321-00  PROPRIETÁRIO - "},
        {2, ""},
        {3, "DOCUMENTOS:  LOCATÁRIO - 99.888.777/0001-66  PROPRIETÁRIO - 44.555.666/0001-72"},
        {4, "DOCUMENTOS:  LOCATÁRIO - 12345  PROPRIETÁRIO - 55.666.777"},
        {99, ""},
    };
    for (const auto &c : casos)
        EXPECT_EQ(LinhaDocumentos(d.m.db(), c.locacao), u8(c.linha)) << c.locacao;
}

// The second copy takes the contract's owner, and each side shows its own
// first document, or nothing.
TEST(ImpressaoDados, LinhaDeDocumentosDaSegundaViaCadaLadoPorSi)
{
    Dados d;
    // Rental 3 is left without an owner on purpose: its property belongs to client 12, yet the
    // line must not show one.
    for (const char *sql : {"update LOCACOES set LO_PROPRIETARIO = 12 where LO_CODIGO = 1",
                            "update LOCACOES set LO_PROPRIETARIO = 10 where LO_CODIGO = 2",
                            "update LOCACOES set LO_PROPRIETARIO = 23 where LO_CODIGO = 4",
                            "update LOCACOES set LO_PROPRIETARIO = 21 where LO_CODIGO = 5"})
        d.m.executar(QString::fromLatin1(sql));
    // A side without a document vanishes with its label. For rental 2 that removes the opening
    // word too, and the line starts with the two separating blanks. Rental 4 has client 23 on both
    // sides, and here the RG is just trimmed, keeping its inner blank: "12 345", not 12345 as in
    // the first copy.
    const struct
    {
        int locacao;
        const char *linha;
    } casos[] = {
        {1, "DOCUMENTOS:  LOCATÁRIO - 987.654.321-00  PROPRIETÁRIO - 44.555.666/0001-72"},
        {2, "  PROPRIETÁRIO - 123.456.789-09"},
        {3, "DOCUMENTOS:  LOCATÁRIO - 99.888.777/0001-66"},
        {4, "DOCUMENTOS:  LOCATÁRIO - 12 345  PROPRIETÁRIO - 12 345"},
        {5, "DOCUMENTOS:  LOCATÁRIO - 987.654.321-00"},
        {99, ""},
    };
    for (const auto &c : casos)
        EXPECT_EQ(LinhaDocumentosSegundaVia(d.m.db(), c.locacao), u8(c.linha)) << c.locacao;
}

TEST(ImpressaoDados, LinhaDePagamentoPorTipoEOrigem)
{
    Dados d;
    // With 'L' the payment data comes from the rental, with 'C' from the owner's record, and 'N'
    // gives nothing. Accounts are cut to 10 characters, 98765432100 becoming 9876543210, and
    // holders to 11, JOSE DE SOUZA NETO becoming JOSE DE SOU. A rental without a holder takes the
    // owner's name. The bank comes from the owner: CAIXA for type C, BANCO DO BRASIL for type B.
    const struct
    {
        const char *contrato;
        const char *proprietario;
        const char *linha;
    } casos[] = {
        {"LO_PAGAMENTOCLILOC = 'L', LO_TIPOPGTO = 'C', LO_TIPOPGTOCARTEIRAFORMA = 'C'", "10",
         "TIPO: Carteira  FORMA: Cheque  BANCO: CAIXA"},
        {"LO_PAGAMENTOCLILOC = 'L', LO_TIPOPGTO = 'C', LO_TIPOPGTOCARTEIRAFORMA = 'D'", "10",
         "TIPO: Carteira  FORMA: Dinheiro  BANCO: CAIXA"},
        {"LO_PAGAMENTOCLILOC = 'L', LO_TIPOPGTO = 'B', LO_AGENCIA = '4321', LO_CONTA = '98765432100', "
         "LO_TITULARCONTA = NULL, LO_CONTATIPO = 'P'",
         "10", "BANCO: BANCO DO BRASIL  AGÊNCIA: 4321  CONTA: 9876543210  TÍTULAR: MARIA SANT'  TIPO: CP"},
        {"LO_PAGAMENTOCLILOC = 'L', LO_TIPOPGTO = 'B', LO_AGENCIA = '4321', LO_CONTA = '1', "
         "LO_TITULARCONTA = 'JOSE DE SOUZA NETO', LO_CONTATIPO = 'C'",
         "10", "BANCO: BANCO DO BRASIL  AGÊNCIA: 4321  CONTA: 1  TÍTULAR: JOSE DE SOU  TIPO: CC"},
        {"LO_PAGAMENTOCLILOC = 'L', LO_TIPOPGTO = 'J', LO_DIAPGTO = 10", "10", "TIPO: Jurídica  DIA PAGAMENTO: 10"},
        {"LO_PAGAMENTOCLILOC = 'L', LO_TIPOPGTO = 'X'", "10", ""},
        {"LO_PAGAMENTOCLILOC = 'N', LO_TIPOPGTO = 'C'", "10", ""},
        // "C": the owner's own record.
        {"LO_PAGAMENTOCLILOC = 'C', LO_TIPOPGTO = 'C'", "10",
         "BANCO: BANCO DO BRASIL  AGÊNCIA: 0099  CONTA: 0001112223  TÍTULAR: MARIA SANT'  TIPO: CC"},
        {"LO_PAGAMENTOCLILOC = 'C', LO_TIPOPGTO = 'C'", "12", "FORMA DE PAGAMENTO AO PROPRIETÁRIO NÃO INFORMADA"},
        {"LO_PAGAMENTOCLILOC = 'C', LO_TIPOPGTO = 'C'", "", ""},
    };
    for (const auto &c : casos) {
        // The cases update the same rental one after another, and columns that a case does not set
        // keep their earlier values. A new case must set each column it relies on. The leftovers
        // serve a purpose: the owner's branch 0099 must win over the 4321 still in the rental.
        d.m.executar(QStringLiteral("update LOCACOES set %1 where LO_CODIGO = 5").arg(QString::fromLatin1(c.contrato)));
        const QString proprietario = QString::fromLatin1(c.proprietario);
        // An empty owner in the table is passed as a null value, which gives an empty line. Owner
        // 12 exists but has no payment type, and gets the "not informed" text instead.
        EXPECT_EQ(LinhaPagamento(d.m.db(), 5, proprietario.isEmpty() ? QVariant() : QVariant(proprietario)), u8(c.linha))
            << c.contrato << " / " << c.proprietario;
    }
}

// A person shows the CPF and a company the CNPJ. The names of 10 and 11 begin alike, so a search
// by name could mix them up. Unknown and null codes both give an empty text.
TEST(ImpressaoDados, DocumentoDoProprietarioPeloCodigo)
{
    Dados d;
    EXPECT_EQ(DocumentoProprietario(d.m.db(), 10), QStringLiteral("123.456.789-09"));
    EXPECT_EQ(DocumentoProprietario(d.m.db(), 11), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(DocumentoProprietario(d.m.db(), 99), QString());
    EXPECT_EQ(DocumentoProprietario(d.m.db(), QVariant()), QString());
}

TEST(ImpressaoDados, ContratoComIndice)
{
    Dados d;
    const ContratoImpressao c = LerContratoImpressao(d.m.db(), 1);
    EXPECT_TRUE(c.existe);
    // The rental stores the index by its code, 3, and the reader must return its name.
    EXPECT_EQ(c.indice, QStringLiteral("IGPM"));
    EXPECT_EQ(c.periodo, 12);
    EXPECT_EQ(c.inicio, QDate(2023, 1, 10));
    // The rental has no adjustment date, which must arrive as an invalid date rather than some
    // default day.
    EXPECT_FALSE(c.ultimoReajuste.isValid());
    // An unknown rental is reported through the flag, so callers can test it before using the
    // other fields.
    EXPECT_FALSE(LerContratoImpressao(d.m.db(), 99).existe);
}
