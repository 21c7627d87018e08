/*
 * Stores bank titles with their items, and the accounts they are settled through. A test calls
 * PrepararContasQuitacao first, then InserirTituloPago for each title, and
 * InserirLancamentoPendente where an item has to match a tenant entry. ItemTeste carries the
 * defaults of a plain rent item, so a test names only the fields that differ. An item meets its
 * pending entry through codLanc, which has to equal the codigo given to that entry.
 */
#pragma once

#include "CobrancaTeste.h"
#include "platform/data/SqlQuery.h"

#include <QDate>
#include <QVariant>

// Titles paid at the bank for the settlement tests, over the rentals of
// PrepararLocacoesCobranca; collection account 7 ("000 - Pixapay Pix
// Cobranca", posting to bank account 3), bank accounts 3 and 4 (4 the
// default).
struct ItemTeste
{
    int locacao = 1;
    const char *tipo = "A";
    const char *descricao = "Aluguel";
    const char *valor = "1000.00";
    const char *mes = "07/25";
    int codLanc = 0;
    int lancPrg = 0;
};

// Lays down the rentals itself, so a test calls this in place of PrepararLocacoesCobranca, not
// after it; a second call would insert the same codes again.
inline void PrepararContasQuitacao(DataModuloTeste &m)
{
    PrepararLocacoesCobranca(m);
    m.executar(QStringLiteral("insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_CONTAPADRAO) values (3, 'N', 'N')"));
    m.executar(QStringLiteral("insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_CONTAPADRAO) values (4, 'N', 'S')"));
    m.executar(QStringLiteral("insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_COBRANCACODIGOBANCO, CC_CONTABANCARIA) "
                              "values (7, 'S', '000 - Pixapay Pix Cobranca', 3)"));
}

// The header's month, payer name, payment date and file name are fixed whatever the items say: an
// item of 08/25 still sits under a header of 07/25. The payment is written for every situacao, so
// a test that wants an unpaid title has to clear those columns afterwards.
inline void InserirTituloPago(DataModuloTeste &m, int conta, const char *nosso, const char *documento, const QList<ItemTeste> &itens,
                              const char *situacao = "LIQUIDADO", const char *valorPago = "1000.00", const char *origem = "LOCACAO")
{
    SqlQuery q(m.db());
    q.setSql(QStringLiteral("insert into REMESSA (RM_CONTA, RM_NOSSONUMERO, RM_DOCUMENTONUMERO, RM_SITUACAO, RM_ORIGEM, RM_LOCACAO, "
                            "RM_MESREF, RM_SACADONOME, RM_DATAPGTO, RM_VALORPAGO, RM_DOCUMENTOVALOR, RM_ENVIADOSITE, RM_REMESSANOME) "
                            "values (:C, :N, :D, :S, :O, :L, '07/25', 'INQUILINO 1', '2025-07-12', :V, :V2, 'S', 'CB0001')"));
    q.setParam(QStringLiteral("C"), conta);
    q.setParam(QStringLiteral("N"), QString::fromLatin1(nosso));
    q.setParam(QStringLiteral("D"), QString::fromLatin1(documento));
    q.setParam(QStringLiteral("S"), QString::fromLatin1(situacao));
    q.setParam(QStringLiteral("O"), QString::fromLatin1(origem));
    // The header takes its rental from the first item. An empty list stores a null rental and a
    // title without items.
    q.setParam(QStringLiteral("L"), itens.isEmpty() ? QVariant() : QVariant(itens.first().locacao));
    // The paid value and the document value are both valorPago and are not summed from the items;
    // for two items of 1000.00 the caller must pass "2000.00" if the totals are to agree.
    q.setParam(QStringLiteral("V"), QString::fromLatin1(valorPago));
    q.setParam(QStringLiteral("V2"), QString::fromLatin1(valorPago));
    q.execSql();
    int n = 0;
    for (const ItemTeste &i : itens) {
        SqlQuery it(m.db());
        it.setSql(QStringLiteral("insert into REMESSAITEM (RI_CONTA, RI_NOSSONUMERO, RI_ITEM, RI_LOCACAO, RI_TIPO, RI_DESCRICAO, RI_VALOR, "
                                 "RI_VALORPAGO, RI_MESREF, RI_VENCIMENTO, RI_CODLANC, RI_LANCPRG, RI_GRUPO) "
                                 "values (:C, :N, :I, :L, :T, :DS, :V, :V2, :M, '2025-07-10', :CL, :LP, 0)"));
        it.setParam(QStringLiteral("C"), conta);
        it.setParam(QStringLiteral("N"), QString::fromLatin1(nosso));
        // Numbering restarts at 1 for each title, unlike InserirTituloGravado, which counts over
        // the whole table.
        it.setParam(QStringLiteral("I"), ++n);
        it.setParam(QStringLiteral("L"), i.locacao);
        it.setParam(QStringLiteral("T"), QString::fromLatin1(i.tipo));
        // The description is read as UTF-8 because it may hold accents; the other texts are read
        // as Latin-1 and should stay plain ASCII.
        it.setParam(QStringLiteral("DS"), QString::fromUtf8(i.descricao));
        it.setParam(QStringLiteral("V"), QString::fromLatin1(i.valor));
        it.setParam(QStringLiteral("V2"), QString::fromLatin1(i.valor));
        it.setParam(QStringLiteral("M"), QString::fromLatin1(i.mes));
        it.setParam(QStringLiteral("CL"), i.codLanc);
        it.setParam(QStringLiteral("LP"), i.lancPrg);
        it.execSql();
    }
}

// A pending tenant entry of rental 1.
inline void InserirLancamentoPendente(DataModuloTeste &m, int codigo, const char *valor, const char *mes = "07/25")
{
    // The value enters the statement without quotes, so it must be a number in SQL form, with a
    // point, such as 30.00.
    m.executar(QStringLiteral("insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_TIPO, LL_DESCRICAO, LL_VALOR, LL_DEBCRED, LL_MESREF) "
                              "values (%1, 1, 'L', 'CONDOMINIO', %2, 'D', '%3')")
                   .arg(codigo)
                   .arg(QString::fromLatin1(valor), QString::fromLatin1(mes)));
}
