/*
 * Seeds the database that the property benchmarks read. criarImoveis first writes the few lookup
 * rows (city, district, administrator, condominium, groups), then owners, properties, contracts
 * and group links through prepared statements in one transaction, so each row comes after the rows
 * its codes refer to. Imoveis sets how many properties are inserted and is also the row count the
 * benchmarks pass on to their readers, so both change together.
 */
#pragma once

// 20 000 properties of 2 000 owners, a third in a condominium, every fifth
// in two groups, every fourth under a contract: the data the property
// benchmarks read.
#include "platform/data/SqlQuery.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <stdexcept>

namespace {

constexpr int Imoveis = 20000;

inline void criarImoveis(const QSqlDatabase &db)
{
    for (const char *sql : {
             "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO, CI_CEP) values (1, 'Curitiba', 'PR', '80000000')",
             "insert into BAIRROS values (1, 'Centro', 1)",
             "insert into ADMINISTRADORAS (AD_CODIGO, AD_NOME) values (1, 'Adm')",
             "insert into CONDOMINIOS (CD_CODIGO, CD_NOME, CD_ADMINISTRADORA) values (1, 'Ed. Sol', 1)",
             "insert into GRUPIMO (GI_CODIGO, GI_DESCRICAO) values (1, 'Praia')",
             "insert into GRUPIMO (GI_CODIGO, GI_DESCRICAO) values (2, 'Campo')",
         })
        SqlQuery::executarDireto(db, QString::fromLatin1(sql));
    // The parameter is const and transaction() is not, hence the copy. A QSqlDatabase copy shares
    // the connection, so the transaction covers every query made on banco.
    QSqlDatabase banco = db;
    banco.transaction();
    QSqlQuery dono(banco);
    dono.prepare(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME, CL_PROPIETARIO, CL_EXCLUIDO) values (?, ?, 'S', 'N')"));
    for (int i = 1; i <= 2000; ++i) {
        // addBindValue fills the placeholders from left to right and starts over after exec, so
        // the calls must keep the order of the columns.
        dono.addBindValue(i);
        dono.addBindValue(QString::fromUtf8("Proprietário %1 D'Ávila").arg(i));
        dono.exec();
    }
    QSqlQuery imovel(banco);
    imovel.prepare(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_BAIRRO, IM_CEP, IM_DATACADASTRO, "
                                  "IM_STATUS, IM_OFERTA_VENDA, IM_OFERTA_LOCACAO, IM_EXCLUIDO, IM_VALORESPVENDA, IM_VALORESPLOCACAO, "
                                  "IM_CONDOMINIO, IM_SITESITUACAO, IM_DESCRICAO) values (?, ?, ?, 1, '80010000', '2020-01-01', 'D', "
                                  "'S', 'S', 'N', ?, ?, ?, 'P', ?)"));
    QSqlQuery contrato(banco);
    contrato.prepare(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_EXCLUIDA) values (?, ?, 'N')"));
    QSqlQuery grupo(banco);
    grupo.prepare(QStringLiteral("insert into IMOVEISGRUPOS values (?, ?)"));
    for (int i = 1; i <= Imoveis; ++i) {
        imovel.addBindValue(i);
        imovel.addBindValue(QStringLiteral("Rua das Flores, %1 - apto %2").arg(i % 900).arg(i % 40));
        // Property 1 goes to owner 2, property 1999 to owner 2000 and property 2000 back to owner
        // 1, so each owner has exactly ten.
        imovel.addBindValue(i % 2000 + 1);
        imovel.addBindValue(QStringLiteral("%1.00").arg(100000 + i));
        imovel.addBindValue(QStringLiteral("%1.50").arg(800 + i % 500));
        // Multiples of 3 get a null condominium and the others condominium 1: 6 666 without, 13
        // 334 with.
        imovel.addBindValue(i % 3 ? QVariant(1) : QVariant());
        imovel.addBindValue(QStringLiteral("Apartamento de dois quartos, sala, cozinha e área de serviço."));
        if (!imovel.exec())
            throw std::runtime_error(imovel.lastError().text().toStdString());
        if (i % 4 == 0) {
            contrato.addBindValue(i);
            contrato.addBindValue(i);
            contrato.exec();
        }
        // Properties in two groups: the chain still shows each once.
        for (int g = 1; g <= (i % 5 == 0 ? 2 : 1); ++g) {
            // Property 10 is linked to groups 1 and 2, property 11 to group 1 alone, 24 000 links
            // in all.
            grupo.addBindValue(i);
            grupo.addBindValue(g);
            grupo.exec();
        }
    }
    banco.commit();
}


} // namespace
