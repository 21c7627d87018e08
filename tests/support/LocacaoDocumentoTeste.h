/*
 * Fills a test database with one contract that has nearly every related table populated and one
 * that has almost none, by running fixed SQL statements in sequence through the data module it is
 * given. Cities, districts, banks and indexes go in first, then people, properties and contracts,
 * and last the rows that hang from a contract. Each row a later statement refers to by code is
 * therefore already there, and new statements must keep that order. The codes are literals, so a
 * test can ask for contract 42 or client 300 directly.
 */
#pragma once

#include "DataModuloTeste.h"

// Rental contract 42 with every party a contract document names: a company
// owner (two representatives), two participants (one a company), a company
// tenant with a responsible person and no representatives, three guarantors
// (the first married, the third a bare company), two secondary tenants, two
// adjustments. Contract 43 is a plain one of another owner and tenant.
namespace LocacaoDocumentoTeste {

// The module must already reach a database that holds these tables. CONFIGURACOES must also have
// its row, because the first statement is an UPDATE without a WHERE: it changes the rows that
// exist and adds none, so an empty table would stay without the city and the rates. The statements
// go to the module one at a time and no transaction is begun or committed here, so that is left to
// the caller and the module. The literals hold accented text and are read as UTF-8, so this header
// has to stay saved in UTF-8.
inline void Inserir(const DataModuloTeste &m)
{
    // Many values are chosen to differ where a mix-up would otherwise go unseen. Secondary tenant
    // 401 goes in before 400 and adjustment 2 before 1, so insertion order and code order give
    // different lists. The tenant has its business address in city 2 and its home in city 3. The
    // figures agree with each other: 1400 to 1500 is 7.14 percent, 1500 to 1562.5 is 4.17 percent,
    // and 2021-03-05 to 2023-09-04 is the 30 months of the contract. LO_OBS carries a
    // @nomelocatario@ marker inside its own text, and the doubled quote in guarantor 301's name is
    // stored as one.
    for (const char *sql : {
             "UPDATE CONFIGURACOES SET CF_CIDADEIMOB = 'Campinas', CF_DOCUMENTOSCHARCASE = '0', "
             "CF_DOCUMENTOSSEMENDERECO = 'N', CF_TAXAADM = 10, CF_TAXACONTR = 50, CF_TAXA13 = 8.5, CF_COMISSAOVENDA = 6",
             "INSERT INTO CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) VALUES (1, 'Campinas', 'SP')",
             "INSERT INTO CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) VALUES (2, 'Valinhos', 'SP')",
             "INSERT INTO CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) VALUES (3, 'Curitiba', 'PR')",
             "INSERT INTO BAIRROS (BA_CODIGO, BA_NOME, BA_CIDADE) VALUES (1, 'Cambuí', 1)",
             "INSERT INTO BANCOS (BN_CODIGO, BN_DESCRICAO) VALUES (1, 'Banco do Brasil')",
             "INSERT INTO INDICES (ID_CODIGO, ID_INDICE) VALUES (1, 'IGP-M')",
             "INSERT INTO INDICES (ID_CODIGO, ID_INDICE) VALUES (2, 'IPCA')",
             // The owner: a company with two representatives.
             "INSERT INTO CLIENTES (CL_CODIGO, CL_TIPOPESSOA, CL_NOME, CL_CNPJ, CL_ENDERECOCOM, CL_BAIRROCOM, CL_CIDADECOM, "
             "CL_CIDADERES, CL_ENDERECORES, CL_CEPRES, CL_BANCO, CL_AGENCIA, CL_CONTA, CL_TITULARCONTA, CL_EMAIL, "
             "CL_RESPONSAVEL) VALUES (100, 'J', 'Alfa Imóveis Ltda', '11222333000181', 'Av. Brasil, 100', 'Centro', 1, 2, 'Rua Um, 1', '13010000', "
             "1, '1234', '5678-9', 'alfa imóveis ltda', 'alfa@exemplo.com.br', "
             "'Carlos Alves')",
             "INSERT INTO CLIRESP (CR_CODIGO, CR_CLIENTE, CR_RESPONSAVEL, CR_NACIONALIDADE, CR_ESTADOCIVIL, CR_PROFISSAO, "
             "CR_CPF, CR_RG, CR_ENDERECO, CR_CIDADE) VALUES (1, 100, 'Carlos Alves', 'brasileiro', 'S', 'administrador', "
             "'12345678909', '112233', 'Rua Dois, 2', 1)",
             "INSERT INTO CLIRESP (CR_CODIGO, CR_CLIENTE, CR_RESPONSAVEL, CR_NACIONALIDADE, CR_CPF) VALUES "
             "(2, 100, 'Dina Alves', 'brasileira', '98765432100')",
             // Participants: a person and a company.
             "INSERT INTO CLIENTES (CL_CODIGO, CL_TIPOPESSOA, CL_NOME, CL_NACIONALIDADE, CL_ESTADOCIVIL, CL_SEXO, CL_CPF, "
             "CL_CIDADERES) VALUES (101, 'F', 'Paulo Souza', 'brasileiro', 'S', 'M', '11144477735', 1)",
             "INSERT INTO CLIENTES (CL_CODIGO, CL_TIPOPESSOA, CL_NOME, CL_CNPJ, CL_RESPONSAVEL) VALUES "
             "(102, 'J', 'Beta Participações S/A', '44555666000172', 'Ivo Beta')",
             // The tenant: a company without representatives, with its responsible person.
             "INSERT INTO CLIENTES (CL_CODIGO, CL_TIPOPESSOA, CL_NOME, CL_CNPJ, CL_RESPONSAVEL, CL_NACIONALIDADE, "
             "CL_ESTADOCIVIL, CL_SEXO, CL_PROFISSAO, CL_CPF, CL_RG, CL_ENDERECOCOM, CL_BAIRROCOM, CL_CIDADECOM, "
             "CL_ENDERECORES, CL_CIDADERES, CL_CEPRES, CL_FONERES) VALUES (200, 'J', 'Gama Comércio Ltda', "
             "'77888999000155', 'Rita Gomes', 'brasileira', 'C', 'F', 'comerciante', '52998224725', '445566', "
             "'Rua Três, 3', 'Vila Nova', 2, 'Rua Quatro, 4', 3, '80010000', '1932223333')",
             // Guarantors: a married person, a single person, a bare company.
             "INSERT INTO CLIENTES (CL_CODIGO, CL_TIPOPESSOA, CL_NOME, CL_NACIONALIDADE, CL_ESTADOCIVIL, CL_SEXO, "
             "CL_PROFISSAO, CL_CPF, CL_RG, CL_ENDERECORES, CL_CIDADERES, CL_CEPRES, CL_CONJUGE, CL_NACIONALIDADECONJ, "
             "CL_PROFISSAOCONJ, CL_CPFCONJ, CL_RGCONJ) VALUES (300, 'F', 'José Pereira', 'brasileiro', 'C', 'M', "
             "'médico', '39053344705', '778899', 'Rua Cinco, 5', 1, '13020000', 'Lúcia Pereira', 'brasileira', "
             "'dentista', '15350946056', '665544')",
             "INSERT INTO CLIENTES (CL_CODIGO, CL_TIPOPESSOA, CL_NOME, CL_NACIONALIDADE, CL_CPF, CL_CIDADERES) VALUES "
             "(301, 'F', 'Sérgio D''Ávila', 'brasileiro', '86288366757', 3)",
             "INSERT INTO CLIENTES (CL_CODIGO, CL_TIPOPESSOA, CL_NOME, CL_CNPJ) VALUES "
             "(302, 'J', 'Delta Garantias Ltda', '33444555000190')",
             // Secondary tenants, and the other contract's parties.
             "INSERT INTO CLIENTES (CL_CODIGO, CL_TIPOPESSOA, CL_NOME) VALUES (400, 'F', 'Ana Lima')",
             "INSERT INTO CLIENTES (CL_CODIGO, CL_TIPOPESSOA, CL_NOME) VALUES (401, 'F', 'BRUNO REIS')",
             "INSERT INTO CLIENTES (CL_CODIGO, CL_TIPOPESSOA, CL_NOME, CL_CPF) VALUES (500, 'F', 'Olga Dona', '71428793860')",
             "INSERT INTO CLIENTES (CL_CODIGO, CL_TIPOPESSOA, CL_NOME) VALUES (501, 'F', 'Tito Inquilino')",
             "INSERT INTO IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_BAIRRO, IM_CEP, IM_TIPO, IM_PROPIETARIO, IM_QUANTQUARTOS, "
             "IM_VALORESPLOCACAO, IM_VALORESPVENDA, IM_IPTU_TITULAR, IM_DESCRICAO, IM_INSCRIMOB1, IM_DATACADASTRO, "
             "IM_REFERENCIA) VALUES (7, 'Rua das Flores, 12', 1, '13025000', 'AP', 100, 3, 1500, 350000, 'P', "
             "'Apartamento de três quartos', '3.21.45', '2020-01-15', 'Perto da praça')",
             "INSERT INTO IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO) VALUES (8, 'Rua Sete, 7', 500)",
             "INSERT INTO IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE, IP_PERCENTUAL) VALUES (7, 101, 30)",
             "INSERT INTO IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE, IP_PERCENTUAL) VALUES (7, 102, 12.5)",
             "INSERT INTO LOCACOES (LO_CODIGO, LO_CODIGOAUXILIAR, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, "
             "LO_DATAINICIOCONTR, LO_DATAFIMCONTR, LO_DATAINICIOLOCACAO, LO_DATAFIMLOCACAO, LO_VALOR, LO_DESCONTOVALOR, "
             "LO_DIABASE, LO_PERIODO, LO_INDICE, LO_FINALIDADE, LO_OBS, LO_PESSOASAUTORIZADAS, "
             "LO_SEGUROINCENDIOCOMPANHIA, LO_SEGUROINCENDIOAPOLICE, LO_SEGUROINCENDIOVENCIMENTO, "
             "LO_SEGUROINCENDIOVALORCOBERTURA, LO_SEGUROINCENDIOVALORAPOLICE, LO_SEGUROFIANCACOMPANHIA, "
             "LO_SEGUROFIANCAAPOLICE, LO_SEGUROFIANCAVENCIMENTO, LO_QTDMESESCONTRATO) VALUES (42, 'A-42', 7, 200, 'N', "
             "'2021-03-05', '2023-09-04', '2021-03-10', '2023-09-09', 1500, 200, 5, 12, 1, 'escritório', "
             "'Entregue a @nomelocatario@ com as chaves.', 'Rita Gomes e Ivo Beta', 'Segura Já', 'AP-1', '2022-03-01', "
             "250000, 480.9, 'Fiança Certa', 'FC-9', '2022-04-01', 30)",
             "INSERT INTO LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_VALOR) VALUES "
             "(43, 8, 501, 'N', 900)",
             "INSERT INTO LOCACOESOUTROSLOCATARIOS (LS_LOCACAO, LS_LOCATARIOSECUNDARIO) VALUES (42, 401)",
             "INSERT INTO LOCACOESOUTROSLOCATARIOS (LS_LOCACAO, LS_LOCATARIOSECUNDARIO) VALUES (42, 400)",
             "INSERT INTO FIADLOC (FL_LOCACAO, FL_FIADOR, FL_DESCRICAOGARANTIA) VALUES (42, 300, 'imóvel da Rua Cinco')",
             "INSERT INTO FIADLOC (FL_LOCACAO, FL_FIADOR) VALUES (42, 301)",
             "INSERT INTO FIADLOC (FL_LOCACAO, FL_FIADOR, FL_DESCRICAOGARANTIA) VALUES (42, 302, 'carta de fiança')",
             "INSERT INTO REAJUSTE (RJ_CODIGO, RJ_LOCACAO, RJ_DATAREAJUSTE, RJ_VALORANTERIOR, RJ_VALORREAJUSTADO, "
             "RJ_PERCENTUALREAJ, RJ_INDICE, RJ_MOTIVO) VALUES (2, 42, '2023-03-05', 1500, 1562.5, 4.17, 2, 'Aniversário')",
             "INSERT INTO REAJUSTE (RJ_CODIGO, RJ_LOCACAO, RJ_DATAREAJUSTE, RJ_VALORANTERIOR, RJ_VALORREAJUSTADO, "
             "RJ_PERCENTUALREAJ, RJ_INDICE, RJ_MOTIVO) VALUES (1, 42, '2022-03-05', 1400, 1500, 7.14, 1, 'Primeiro')",
         })
        m.executar(QString::fromUtf8(sql));
}

} // namespace LocacaoDocumentoTeste
