/*
 * Fills a test database with receipts that are already settled, and reads the tables back as text
 * for comparison. Cadastros() comes first, since the receipts use its client, contract, property
 * and account codes. QuitarLocatario() or QuitarProprietario() then writes one Recibo with its
 * dependent rows, posting to the ledger through lancar(). Retrato() can be taken before and after
 * an operation, and equal lists mean that the tables hold the same data.
 */
#pragma once

#include "DataModuloTeste.h"
#include "Reais.h"

#include "ledger/Livro.h"
#include "platform/data/Conexao.h"
#include "platform/data/EscritaLinha.h"

#include <QStringList>
#include <QVariantMap>

// Settled receipts written by SQL as a settlement writes them: header,
// items, the posting line, the difference carried to a later month and the
// bank title written off. Clients 10 (owner of properties 1 and 2), 20
// (tenant), 30 (co-owner of property 1); contract 1 on property 1 with a
// guarantee, contract 7 on it too; property 2 without a contract. Collection account 7.
namespace RecibosQuitadosTeste {

// Separate from Razao::Livro, which has no part in the choice of Nenhum: that value leaves the
// ledger line out. lancar() turns the other two into the ledger's own values.
enum class Livro { Nenhum, Caixa, Banco };

struct Item
{
    const char *tipo = "L";
    const char *valor = "100,00";
    // Zero leaves the column out of the insert, so it isn't written as 0; lancPrg works the same
    // way.
    int recOrigem = 0;     // DRL_RECLOC / DRP_RECPRO
    int lancPrg = 0;
    QVariantMap extras = {};  // further item columns
};

struct Recibo
{
    // Also the base of derived keys: receipt 1 gets carried entry 901 and bank title 5001.
    // Receipts of the same kind in one test therefore need different numbers.
    int numero = 1;
    QString mes = QStringLiteral("03/24");
    QList<Item> itens;
    Livro livro = Livro::Caixa;
    QDate pagamento = QDate(2024, 3, 10);
    bool diferencaCarregada = false;  // a partial payment carried to the next month
    bool titulo = false;              // a bank title written off (tenant receipts)
    int locacao = 1;                  // 0 makes an owner receipt of property 2
};


inline void Cadastros(const DataModuloTeste &m)
{
    // Rows come after the ones whose codes they use: clients, then properties, then contracts.
    // Both contracts have tenant 20, the tenant that QuitarLocatario() writes for either of them.
    for (const char *sql : {
             "insert into CLIENTES (CL_CODIGO, CL_NOME) values (10, 'DONO')",
             "insert into CLIENTES (CL_CODIGO, CL_NOME) values (20, 'INQUILINO')",
             "insert into CLIENTES (CL_CODIGO, CL_NOME) values (30, 'SOCIO')",
             "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO) values (1, 'RUA A', 10)",
             "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO) values (2, 'RUA B', 10)",
             "insert into IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE) values (1, 30)",
             "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_GARANTIA) values (1, 1, 20, 'N', 'S')",
             "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_GARANTIA) values (7, 1, 20, 'N', 'N')",
             "insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA) values (7, 'N')",
         })
        m.executar(QString::fromLatin1(sql));
}

inline void inserir(const DataModuloTeste &m, const QString &tabela, const QVariantMap &linha)
{
    InserirLinha(m.db(), tabela, linha);
}

// Serves as both the paid amount of the header and the ledger amount, so the two agree. Without
// items it is zero.
inline Currency total(const Recibo &r)
{
    Currency t;
    for (const Item &i : r.itens)
        t = t + Reais(i.valor);
    return t;
}

inline void lancar(const DataModuloTeste &m, const Recibo &r, const char *origem, const QString &documento, const QString &tipo,
                   const QString &historico)
{
    // Items that cancel out, such as 100,00 and -100,00, leave a settled receipt without a ledger
    // line, just as Livro::Nenhum does.
    if (r.livro == Livro::Nenhum || total(r).isZero())
        return;
    Razao::Lancamento l;
    l.livro = r.livro == Livro::Caixa ? Razao::Livro::Caixa : Razao::Livro::ContaCorrente;
    l.data = r.pagamento;
    l.documento = documento;
    l.tipo = tipo;
    l.valor = total(r);
    l.historico = historico;
    // Origin and receipt number together lead back from the line to its receipt: L for a tenant's,
    // P for an owner's. The number alone isn't enough, as both kinds may use the same one.
    l.origem = QString::fromLatin1(origem);
    l.codigo = r.numero;
    // Account 7 is the collection account from Cadastros(); a cash line has no account and takes
    // 0.
    l.conta = r.livro == Livro::Banco ? 7 : 0;
    // The transaction covers the ledger line alone. The header is inserted before it and the items
    // after it, outside this transaction.
    Transacao t(m.db());
    // As a settlement writes it: a negative total turns the line round.
    Razao::Lancar(m.db(), Razao::SentidoPeloSinal(l));
    t.commit();
}

inline void QuitarLocatario(const DataModuloTeste &m, const Recibo &r)
{
    // Livro::Nenhum also gives CAIXA as the way of payment, because only Banco is told apart here.
    // Such a receipt looks paid in cash but has no ledger line.
    inserir(m, QStringLiteral("RECIBLOC"),
            {{"RL_CODIGO", r.numero}, {"RL_LOCACAO", r.locacao}, {"RL_LOCATARIO", 20}, {"RL_MESREF", r.mes}, {"RL_DATAPGTO", r.pagamento},
             {"RL_VALORPAGO", total(r).toVariant()}, {"RL_RECEBIDOVIA", r.livro == Livro::Banco ? "MANUAL - VIA BANCO" : "CAIXA"}});
    lancar(m, r, "L", QStringLiteral("Loc %1-").arg(r.locacao) + r.mes, QStringLiteral("E"), QStringLiteral("Rec Aluguel INQUILINO"));
    int n = 0;
    for (const Item &i : r.itens) {
        // The braces are evaluated from left to right, so ++n in DRL_ITEM takes effect before
        // DRL_DESCRICAO reads n, and the first item is 1 with the text ITEM 1. Moving the
        // description ahead of the number would shift the texts by one.
        QVariantMap item{{"DRL_RECIBO", r.numero}, {"DRL_ITEM", ++n}, {"DRL_LOCACAO", r.locacao}, {"DRL_TIPO", i.tipo},
                         {"DRL_DESCRICAO", QStringLiteral("ITEM %1").arg(n)}, {"DRL_VALOR", Reais(i.valor).toVariant()},
                         {"DRL_VALORPAGO", Reais(i.valor).toVariant()}, {"DRL_VENCIMENTO", QDate(2024, 3, 5)}, {"DRL_MESREF", r.mes},
                         {"DRL_MULTA", 0}};
        if (i.recOrigem)
            item.insert(QStringLiteral("DRL_RECLOC"), i.recOrigem);
        if (i.lancPrg)
            item.insert(QStringLiteral("DRL_LANCPRG"), i.lancPrg);
        // Goes in last: inserting a map replaces keys that are already there, so extras can
        // override a default such as DRL_MULTA as well as add columns.
        item.insert(i.extras);
        inserir(m, QStringLiteral("DRELOC"), item);
    }
    // The carried entry points back to the receipt through LL_RECLOC, which is how it can be told
    // from the tenant's other entries.
    if (r.diferencaCarregada)
        inserir(m, QStringLiteral("LANCLOC"),
                {{"LL_CODIGO", 900 + r.numero}, {"LL_LOCACAO", r.locacao}, {"LL_TIPO", "P"}, {"LL_DESCRICAO", "Diferenca do mes anterior"},
                 {"LL_VALOR", 50}, {"LL_DEBCRED", "D"}, {"LL_VENCIMENTO", QDate(2024, 3, 5)}, {"LL_MESREF", r.mes}, {"LL_MULTA", 0},
                 {"LL_RECLOC", r.numero}});
    // Both rows carry the same account and title number but different states: REMESSA has the
    // manual write-off (BAIXADOMAN, sent flag N, manual flag S), RECIBLOCTITULOS the state of a
    // title sent to the bank (ENVIADO, S, N).
    if (r.titulo) {
        inserir(m, QStringLiteral("REMESSA"),
                {{"RM_CONTA", 7}, {"RM_NOSSONUMERO", QString::number(5000 + r.numero)}, {"RM_SITUACAO", "BAIXADOMAN"}, {"RM_ENVIADOSITE", "N"},
                 {"RM_RECIBOBAIXAMANUAL", "S"}, {"RM_DATAPGTO", r.pagamento}, {"RM_VALORPAGO", total(r).toVariant()}});
        inserir(m, QStringLiteral("RECIBLOCTITULOS"),
                {{"RT_RECIBO", r.numero}, {"RT_CONTA", 7}, {"RT_NOSSONUMERO", QString::number(5000 + r.numero)},
                 {"RT_SITUACAO", "ENVIADO"}, {"RT_ENVIADOSITE", "S"}, {"RT_RECIBOBAIXAMANUAL", "N"}});
    }
}

inline void QuitarProprietario(const DataModuloTeste &m, const Recibo &r)
{
    // Decides which key column is filled in the header, the items and the carried entry: property
    // 2 or the contract, not both. Client 10 owns both properties, so the owner stays the same.
    const bool imovel = r.locacao == 0;
    QVariantMap cab{{"RP_CODIGO", r.numero}, {"RP_PROPIETARIO", 10}, {"RP_MESREF", r.mes}, {"RP_DATAPGTO", r.pagamento},
                    {"RP_VALORPAGO", total(r).toVariant()}, {"RP_PAGOVIA", r.livro == Livro::Banco ? "BANCO" : "CAIXA"},
                    {"RP_ENVIADOSITE", "N"}};
    cab.insert(imovel ? QStringLiteral("RP_IMOVEL") : QStringLiteral("RP_LOCACAO"), imovel ? 2 : r.locacao);
    inserir(m, QStringLiteral("RECIBPRO"), cab);
    // The document text follows the same choice: "Imóvel - 2-03/24" for the property, "Loc
    // 1-03/24" for contract 1. The type is S here, against E for a tenant's receipt.
    if (imovel)
        lancar(m, r, "P", QStringLiteral("Imóvel - 2-") + r.mes, QStringLiteral("S"), QStringLiteral("Imóvel - DONO"));
    else
        lancar(m, r, "P", QStringLiteral("Loc %1-").arg(r.locacao) + r.mes, QStringLiteral("S"), QStringLiteral("Pg Aluguel DONO"));
    int n = 0;
    for (const Item &i : r.itens) {
        QVariantMap item{{"DRP_RECIBO", r.numero}, {"DRP_ITEM", ++n}, {"DRP_TIPO", i.tipo},
                         {"DRP_DESCRICAO", QStringLiteral("ITEM %1").arg(n)}, {"DRP_VALOR", Reais(i.valor).toVariant()},
                         {"DRP_VALORPAGO", Reais(i.valor).toVariant()}, {"DRP_VENCIMENTO", QDate(2024, 3, 5)}, {"DRP_MESREF", r.mes},
                         {"DRP_PROPRIETARIO", 10}, {"DRP_DIVIDIRPART", "N"}, {"DRP_LANCARDIMOB", "N"}, {"DRP_TAXACONTR", "N"}};
        item.insert(imovel ? QStringLiteral("DRP_IMOVEL") : QStringLiteral("DRP_LOCACAO"), imovel ? 2 : r.locacao);
        if (i.recOrigem)
            item.insert(QStringLiteral("DRP_RECPRO"), i.recOrigem);
        if (i.lancPrg)
            item.insert(QStringLiteral("DRP_LANCPRG"), i.lancPrg);
        // As with the tenant's items, extras override what was set above, for example
        // DRP_DIVIDIRPART or DRP_TAXACONTR.
        item.insert(i.extras);
        inserir(m, QStringLiteral("DREPRO"), item);
    }
    // A credit to the owner, where the tenant's carried entry is a debit. Its month stays 04/24
    // whatever the receipt's month is, so a test with another month must allow for that.
    if (r.diferencaCarregada) {
        QVariantMap l{{"LP_CODIGO", 900 + r.numero}, {"LP_TIPO", "P"}, {"LP_DESCRICAO", "Diferenca do mes anterior"}, {"LP_VALOR", 50},
                      {"LP_DEBCRED", "C"}, {"LP_VENCIMENTO", QDate(2024, 4, 5)}, {"LP_MESREF", "04/24"}, {"LP_DIVIDIRPART", "N"},
                      {"LP_RECPRO", r.numero}};
        l.insert(imovel ? QStringLiteral("LP_IMOVEL") : QStringLiteral("LP_LOCACAO"), imovel ? 2 : r.locacao);
        inserir(m, QStringLiteral("LANCPRO"), l);
    }
}

// Every row of the tables a settlement and a reversal touch, one text per
// row, sorted; entries without their keys (a restored entry takes a new one).
inline QStringList Retrato(const DataModuloTeste &m)
{
    QStringList linhas;
    for (const char *tabela : {"RECIBLOC", "DRELOC", "RECIBPRO", "DREPRO", "LANCLOC", "LANCPRO", "CAIXA", "CONTACORRENTE", "REMESSA",
                               "RECIBLOCTITULOS", "EXCLUIRDOSITE"}) {
        SqlQuery q(m.db());
        q.setSql(QStringLiteral("select * from ") + QLatin1String(tabela));
        for (q.open(); !q.eof(); q.next()) {
            // The table name leads the text, so equal rows of two tables stay apart.
            QStringList valores{QLatin1String(tabela)};
            // Column names go in with the values, so a difference shows the field it is in. A null
            // and an empty text both read as nothing after the equals sign and can't be told apart
            // here.
            for (const QString &c : q.fieldNames())
                if (c != u"LL_CODIGO" && c != u"LP_CODIGO")
                    valores << c + u'=' + q.value(c).toString();
            linhas << valores.join(u'|');
        }
    }
    // The queries have no order by, so sorting makes the result independent of the order in which
    // rows were written. Duplicates are kept: a row inserted twice appears twice.
    linhas.sort();
    return linhas;
}

} // namespace RecibosQuitadosTeste
