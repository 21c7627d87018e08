/*
 * Seeds a small rental portfolio and its owner receipts, and supplies the declarant for the 2024
 * declaration. Carteira() writes the master data first, then the receipt headers and last their
 * items, which copy contract, month, owner and date from the header. Declarante() touches no
 * database and can be called at any point.
 */
#pragma once

#include "DataModuloTeste.h"

#include "receipts/declarations/Dimob.h"

// One year of settled owner receipts for the declaration of 2024.
// Rental 1 (fee 10 %, agency 1, groups 1 and 2) on property 1, co-owned by
// client 10 (CPF, accented name) and client 30 (CPF missing), a 100-character
// accented address in city 139; its tenant 20 has a CPF. Rental 2 (fee 8 %,
// special, agency 2) on property 2 of company 11, tenant company 21, in a
// city without its DIMOB code.
// Receipts: 1 and 2 the rent of 01/24 to each owner; 3 the rent of 02/24 paid
// in March with a "Multa" entry; 4 the rent of 12/24 with an entry marked for
// the declaration and one not; 5 the rent of 12/23 paid in January; 6 to 8
// rental 2's rents of 03/24 (passed on whole), 04/24 (fee kept) and 05/24
// (paid in 2025).
namespace DimobTeste {

// Shared so that a test can compare against the same text. Its 100 characters take 105 bytes in
// UTF-8, because five letters are accented, so a cut by bytes and one by characters give different
// results. It goes into the SQL between single quotes and must contain none itself.
inline const QString EnderecoLongo = QStringLiteral(
    "AVENIDA BRIGADEIRO LUÍS ANTÔNIO, 1234 - CONJUNTO 56 - EDIFÍCIO SÃO JOÃO DA BOA VISTA - BLOCO C - 101");

inline void Carteira(const DataModuloTeste &m)
{
    // The texts become QString from UTF-8, which keeps the accents. City 2 leaves CI_CODDIMOB out
    // and agency 2 has only code and name, so those columns stay without a value from here.
    // Contract 1 is in two groups, so a join with LOCACOESGRUPOS returns it twice.
    const QStringList sql{
        "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO, CI_CODDIMOB) values (1, 'SÃO PAULO', 'SP', 139)",
        "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (2, 'CAMPINAS', 'SP')",
        "insert into BAIRROS (BA_CODIGO, BA_NOME, BA_CIDADE) values (1, 'CENTRO', 1)",
        "insert into BAIRROS (BA_CODIGO, BA_NOME, BA_CIDADE) values (2, 'CAMBUI', 2)",
        "insert into AGENCIA (AC_CODIGO, AC_NOME, AC_RAZAOIMOB, AC_CNPJ, AC_CPFRESP, AC_ENDERECOIMOB, AC_BAIRROIMOB, AC_UFIMOB, "
        "AC_CODCIDADEIMOB) values (1, 'MATRIZ', 'Imobiliária Matriz Ltda', '11444777000161', '11144477735', 'RUA DA MATRIZ, 1', "
        "'CENTRO', 'SP', 7107)",
        "insert into AGENCIA (AC_CODIGO, AC_NOME) values (2, 'FILIAL')",
        "insert into GRUPLOC (GO_CODIGO, GO_DESCRICAO) values (1, 'RESIDENCIAIS')",
        "insert into GRUPLOC (GO_CODIGO, GO_DESCRICAO) values (2, 'CENTRO')",
        "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_TIPOPESSOA, CL_CPF) values (10, 'JOSÉ DA CONCEIÇÃO', 'F', '52998224725')",
        "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_TIPOPESSOA, CL_CNPJ) values (11, 'PATRIMONIAL ALFA LTDA', 'J', '11222333000181')",
        "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_TIPOPESSOA, CL_CPF) values (20, 'ANA INQUILINA', 'F', '11144477735')",
        "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_TIPOPESSOA, CL_CNPJ) values (21, 'COMERCIO BETA SA', 'J', '11444777000161')",
        "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_TIPOPESSOA, CL_CPF) values (30, 'MARIA SÓCIA', 'F', '')",
        "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_CEP, IM_BAIRRO, IM_TIPO, IM_PROPIETARIO, IM_AGENCIA) values (1, '"
            + EnderecoLongo + "', '01310100', 1, 'R', 10, 1)",
        "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_CEP, IM_BAIRRO, IM_TIPO, IM_PROPIETARIO, IM_AGENCIA) values (2, "
        "'RUA DAS FLORES, 12', '13010000', 2, 'C', 11, 2)",
        "insert into IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE, IP_PERCENTUAL) values (1, 30, 40)",
        "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_PROPRIETARIO, LO_EXCLUIDA, LO_TAXAADM, LO_DATAINICIOCONTR, "
        "LO_ATIVA) values (1, 1, 20, 10, 'N', 10, '2023-02-15', 'N')",
        "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_PROPRIETARIO, LO_EXCLUIDA, LO_TAXAADM, LO_DATAINICIOCONTR, "
        "LO_ATIVA) values (2, 2, 21, 11, 'N', 8, '2024-01-10', 'S')",
        "insert into LOCACOESGRUPOS (LG_LOCACAO, LG_GRUPO) values (1, 1)",
        "insert into LOCACOESGRUPOS (LG_LOCACAO, LG_GRUPO) values (1, 2)",
    };
    // One statement per call, in list order: cities before districts, clients before properties,
    // and contracts after both.
    for (const QString &s : sql)
        m.executar(s);

    struct Recibo
    {
        // mes is the month the rent belongs to and pago the day it was paid. They are separate
        // because the two can fall in different years.
        int numero, locacao, proprietario;
        const char *mes;
        QDate pago;
    };
    // Receipt 5 belongs to 2023 by its month and to 2024 by its payment, receipt 8 to 2024 by its
    // month and to 2025 by its payment. Choosing by the wrong one of the two dates would swap
    // them. Receipts 1 and 2 share month and day and differ only in the owner.
    for (const Recibo &r : {Recibo{1, 1, 10, "01/24", {2024, 1, 10}}, Recibo{2, 1, 30, "01/24", {2024, 1, 10}},
                            Recibo{3, 1, 10, "02/24", {2024, 3, 2}}, Recibo{4, 1, 10, "12/24", {2024, 12, 28}},
                            Recibo{5, 1, 10, "12/23", {2024, 1, 5}}, Recibo{6, 2, 11, "03/24", {2024, 3, 10}},
                            Recibo{7, 2, 11, "04/24", {2024, 4, 10}}, Recibo{8, 2, 11, "05/24", {2025, 1, 5}}})
        m.executar(QStringLiteral("insert into RECIBPRO (RP_CODIGO, RP_LOCACAO, RP_PROPIETARIO, RP_MESREF, RP_DATAPGTO) "
                                  "values (%1, %2, %3, '%4', '%5')")
                       .arg(r.numero)
                       .arg(r.locacao)
                       .arg(r.proprietario)
                       .arg(QLatin1String(r.mes), r.pago.toString(Qt::ISODate)));

    struct Linha
    {
        // The amounts are text because they go into the SQL unquoted, as numbers. valor is the
        // amount due and pago what was paid out, and dimob is S for an entry marked for the
        // declaration.
        int recibo, item;
        const char *tipo, *descricao, *valor, *pago, *dimob;
    };
    // The rent of 01/24 is 900, split by the co-owner's 40 %: 360 for client 30 and 540 for client
    // 10. In receipt 3 the entry of 30 pays 27, that is 30 less the 10 % fee. The first arg()
    // fills both places of %1, so the item is built from the header of its own receipt; if that
    // header is missing, the select finds no row and nothing is inserted, without an error.
    for (const Linha &l : {Linha{1, 1, "A", "Aluguel", "540", "540", "N"}, Linha{1, 2, "L", "Taxa Adm sobre aluguel mes 01/24", "-60", "-60", "N"},
                           Linha{2, 1, "A", "Aluguel", "360", "360", "N"}, Linha{3, 1, "A", "Aluguel", "540", "540", "N"},
                           Linha{3, 2, "L", "Multa por atraso", "30", "27", "N"}, Linha{4, 1, "A", "Aluguel", "540", "540", "N"},
                           Linha{4, 2, "L", "Reembolso IPTU", "100", "100", "S"}, Linha{4, 3, "L", "Conserto", "80", "80", "N"},
                           Linha{5, 1, "A", "Aluguel", "540", "540", "N"}, Linha{6, 1, "A", "Aluguel", "500", "500", "N"},
                           Linha{7, 1, "A", "Aluguel", "1000", "900", "N"}, Linha{8, 1, "A", "Aluguel", "500", "500", "N"}})
        m.executar(QStringLiteral("insert into DREPRO (DRP_RECIBO, DRP_ITEM, DRP_LOCACAO, DRP_TIPO, DRP_DESCRICAO, DRP_VALOR, DRP_VALORPAGO, "
                                  "DRP_MESREF, DRP_PROPRIETARIO, DRP_LANCARDIMOB, DRP_TAXACONTR, DRP_VENCIMENTO) "
                                  "select %1, %2, RP_LOCACAO, '%3', '%4', %5, %6, RP_MESREF, RP_PROPIETARIO, '%7', 'N', RP_DATAPGTO "
                                  "from RECIBPRO where RP_CODIGO = %1")
                       .arg(l.recibo)
                       .arg(l.item)
                       .arg(QLatin1String(l.tipo), QLatin1String(l.descricao), QLatin1String(l.valor), QLatin1String(l.pago),
                            QLatin1String(l.dimob)));
}

inline dimob::Declarante Declarante()
{
    // The values are matched to the struct by position and all are strings, so two swapped lines
    // would still compile. The year comes first and must stay 2024 to fit the receipts above. The
    // name has accents and the address a period and brackets, which gives the text output more
    // than plain letters to handle.
    return {QStringLiteral("2024"), QStringLiteral("IMOBILIÁRIA ÁGIL LTDA"), QStringLiteral("11222333000181"),
            QStringLiteral("52998224725"), QStringLiteral("AV. PAULISTA, 1000 (SALA 5) CENTRO"), QStringLiteral("SP"),
            QStringLiteral("7107")};
}

} // namespace DimobTeste
