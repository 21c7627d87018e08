/*
 * Checks the database of a test installation from three sides: the structure of the tables, values
 * going through bound parameters, and the links between tables. The first test asks Firebird's own
 * system tables for keys and triggers by name. The second builds its inserts from a map of column
 * to value, uses the same map to check what comes back, then looks for the entry the insert left
 * in LOG. The third writes and deletes rows directly and looks at what the database removes or
 * refuses. Each test makes its own installation object and seeds the rows it needs.
 */
#include "InstalacaoTeste.h"
#include "platform/core/Currency.h"
#include "platform/data/SqlQuery.h"

#include <QDate>

#include <gtest/gtest.h>

// The tables of contracts, sales, entries, receipts, NFS-e and collection
// titles: their keys, their audit triggers, and rows stored through bound
// parameters coming back as written.

namespace tabelasmovimento_teste {

// Follows the primary key constraint to its index and lists the index's columns by position, so
// the order is the one in the key. System names can come padded with blanks, hence the trim. A
// table that is missing or has no key gives an empty list, which fails the comparison.
QStringList chavePrimaria(const QSqlDatabase &db, const QString &tabela)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select trim(s.RDB$FIELD_NAME) as CAMPO from RDB$RELATION_CONSTRAINTS c "
                            "join RDB$INDEX_SEGMENTS s on s.RDB$INDEX_NAME = c.RDB$INDEX_NAME "
                            "where c.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' and c.RDB$RELATION_NAME = :TABELA "
                            "order by s.RDB$FIELD_POSITION"));
    q.setParam(QStringLiteral("TABELA"), tabela);
    q.open();
    QStringList r;
    for (; !q.eof(); q.next())
        r << q.asString(QStringLiteral("CAMPO"));
    return r;
}

// Looks for a trigger on the table called LOG_ plus the table's name, as LOG_VENDAS for VENDAS.
// Both names are trimmed so that padding cannot spoil the match. Whether the trigger writes the
// right entry is left to the row test.
bool temGatilhoAuditoria(const QSqlDatabase &db, const QString &tabela)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select 1 from RDB$TRIGGERS where RDB$RELATION_NAME = :TABELA "
                            "and trim(RDB$TRIGGER_NAME) = 'LOG_' || trim(RDB$RELATION_NAME)"));
    q.setParam(QStringLiteral("TABELA"), tabela);
    q.open();
    return !q.isEmpty();
}

// Column names go into the SQL text and double as parameter names, while the values are bound:
// RL_CODIGO and RL_MESREF give (RL_CODIGO, RL_MESREF) values (:RL_CODIGO, :RL_MESREF). The two
// lists line up because a QVariantMap hands out its keys in sorted order each time. The map must
// not be empty, or the SQL has no columns.
void inserir(const QSqlDatabase &db, const QString &tabela, const QVariantMap &valores)
{
    QStringList parametros;
    for (const QString &c : valores.keys())
        parametros << u':' + c;
    SqlQuery q(db);
    q.setSql(QStringLiteral("insert into %1 (%2) values (%3)")
                 .arg(tabela, valores.keys().join(QStringLiteral(", ")), parametros.join(QStringLiteral(", "))));
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.execSql();
}

// The text has to be one that parseSql accepts, as the result is dereferenced at once. The variant
// carries the Currency type itself, which is how the row test tells money from other columns.
QVariant dinheiro(const char *texto)
{
    return QVariant::fromValue(*Currency::parseSql(QString::fromLatin1(texto)));
}

} // namespace tabelasmovimento_teste
using namespace tabelasmovimento_teste;

// Each table with its key and the trigger that writes its changes to the log.
TEST(TabelasMovimento, EachTableExistsWithItsKeyAndAuditTrigger)
{
    const struct
    {
        const char *tabela;
        // Compared as an ordered list: IV_MES before IV_CODIGOINDICE would fail.
        QStringList chave;
    } casos[] = {
        {"INDICES", {"ID_CODIGO"}},
        {"INDICEVALOR", {"IV_CODIGOINDICE", "IV_MES"}},
        {"LOCACOES", {"LO_CODIGO"}},
        {"LOCACOESGRUPOS", {"LG_LOCACAO", "LG_GRUPO"}},
        {"LOCACOESOUTROSLOCATARIOS", {"LS_LOCACAO", "LS_LOCATARIOSECUNDARIO"}},
        {"FIADLOC", {"FL_LOCACAO", "FL_FIADOR"}},
        {"LOCACAOPARTICIPANTES", {"LP_LOCACAO", "LP_CLIENTE"}},
        {"LOCACOESDOCS", {"LD_CODIGO"}},
        {"REAJUSTE", {"RJ_CODIGO"}},
        {"BONIFICACAO_HISTORICO", {"BH_CODIGO"}},
        {"VENDAS", {"VE_CODIGO"}},
        {"VENDALANCAMENTOS", {"VL_CODDIGO"}},
        {"VENDAPARTICIPANTES", {"VP_VENDA", "VP_SEQUENCIA"}},
        {"VENDASDOCS", {"VD_CODIGO"}},
        {"VENDACOMPRADORESSECUNDARIOS", {"VCS_VENDA", "VCS_PROPRIETARIO"}},
        {"VENDAVENDEDORESSECUNDARIOS", {"VVS_VENDA", "VVS_PROPRIETARIO"}},
        {"LANCMULT", {"LM_CODIGO"}},
        {"LANCLOC", {"LL_CODIGO"}},
        {"LANCPRO", {"LP_CODIGO"}},
        {"LANCPRG", {"LLP_CODIGO"}},
        {"RECIBLOC", {"RL_CODIGO"}},
        {"DRELOC", {"DRL_RECIBO", "DRL_ITEM"}},
        {"RECIBPRO", {"RP_CODIGO"}},
        {"DREPRO", {"DRP_RECIBO", "DRP_ITEM"}},
        {"NFSECONFIGURACAO", {"NC_AGENCIA"}},
        {"NFSECONFIGURACAO_AVANCADA", {"NCA_AGENCIA", "NCA_RELACAO"}},
        {"NFSE", {"NF_CODIGO"}},
        {"NFSE_ITEM", {"NFI_NFSECODIGO", "NFI_ITEM"}},
        {"NFSEEMAIL", {"NE_NFSECODIGO", "NE_DATAHORA", "NE_EMAIL"}},
        {"REMESSA", {"RM_CONTA", "RM_NOSSONUMERO"}},
        {"REMESSAITEM", {"RI_CONTA", "RI_NOSSONUMERO", "RI_ITEM"}},
        {"REMESSANOME", {"RN_CONTA", "RN_NOMEARQ", "RN_SEQUENCIAL", "RN_ANO"}},
        {"REMESSAOCORRENCIA", {"RO_CONTA", "RO_NOSSONUMERO", "RO_CODIGO"}},
        {"RETORNOAPROPRIADOS", {"RA_CONTA", "RA_DATA", "RA_ARQUIVO"}},
    };
    InstalacaoTeste inst;
    for (const auto &c : casos) {
        const QString tabela = QString::fromLatin1(c.tabela);
        EXPECT_EQ(chavePrimaria(inst.banco(), tabela), c.chave) << c.tabela;
        EXPECT_TRUE(temGatilhoAuditoria(inst.banco(), tabela)) << c.tabela;
    }
}

// One row of each group, every kind of column bound as the program binds it,
// comes back unchanged and leaves its insert in the log under its key.
TEST(TabelasMovimento, RowOfEachGroupComesBackAsWrittenAndIsLogged)
{
    InstalacaoTeste inst;
    QSqlDatabase db = inst.banco();
    // The contract below names client 7 and property 9, and the LANCPRO row names the property
    // again, so both are stored first.
    SqlQuery::executarDireto(db, QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME) values (7, 'ANA')"));
    SqlQuery::executarDireto(db, QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO) values (9, 'RUA A, 1')"));

    const struct
    {
        const char *tabela;
        // The number LOG should keep for the row. For REMESSA, whose key is RM_CONTA and
        // RM_NOSSONUMERO, it is the first of the two: 3, not 15.
        int id;
        QVariantMap valores;
    } casos[] = {
        {"LOCACOES", 12,
         {{"LO_CODIGO", 12}, {"LO_IMOVEL", 9}, {"LO_LOCATARIO", 7}, {"LO_VALOR", dinheiro("1500.25")},
          // over fifteen digits; Qt's Firebird driver passes a bound decimal
          // through a double, so the cents chosen are exact in binary
          {"LO_RESCISAOVALOR", dinheiro("98765432109876.50")}, {"LO_DATAINICIOLOCACAO", QDate(2025, 6, 1)},
          {"LO_INICIOCOBRANCA", "06/25"}, {"LO_GARANTIA", "S"}, {"LO_OBS", QString(3000, u'x')}}},
        {"VENDALANCAMENTOS", 3,
         {{"VL_CODDIGO", 3}, {"VL_DATA", QDate(2025, 5, 15)}, {"VL_HISTORICO", "Comissão da venda"},
          {"VL_VALOR", dinheiro("4500.10")}, {"VL_DEBCRED", "C"}, {"VL_LANCAMENTOCODIGO", -1}}},
        {"LANCPRO", 40,
         {{"LP_CODIGO", 40}, {"LP_IMOVEL", 9}, {"LP_DESCRICAO", QString(51, u'd')}, {"LP_VALOR", dinheiro("0.01")},
          {"LP_MESREF", "03/24"}, {"LP_REPASSARPARA", "IMOBILIARIA"}, {"LP_TAXAADMPORCENTAGEM", dinheiro("8.50")}}},
        {"RECIBLOC", 5,
         {{"RL_CODIGO", 5}, {"RL_MESREF", "03/24"}, {"RL_DATAPGTO", QDate(2024, 3, 10)},
          {"RL_VALORPAGO", dinheiro("1650.00")}, {"RL_RECEBIDOVIA", "APROPRIAÇÃO - BANCO"}}},
        {"NFSE", 2,
         {{"NF_CODIGO", 2}, {"NF_SITUACAO", "AGUARDANDO"}, {"NF_DATA", QDate(2025, 1, 31)},
          {"NF_DISCRIMINACAO", "Serviço de corretagem/intermediação"}, {"NF_VALORTOTALSERVICOS", dinheiro("300.00")}}},
        {"REMESSA", 3,
         {{"RM_CONTA", 3}, {"RM_NOSSONUMERO", "15"}, {"RM_DOCUMENTONUMERO", "00123.0624"},
          {"RM_DOCUMENTOVALOR", dinheiro("1500.00")}, {"RM_SITUACAO", "BAIXADOMAN"}, {"PIX_HASH", QString(500, u'h')}}},
    };
    for (const auto &c : casos) {
        const QString tabela = QString::fromLatin1(c.tabela);
        inserir(db, tabela, c.valores);
        SqlQuery q(db);
        // No where clause is needed, as each table gets a single row in this test.
        q.setSql(QStringLiteral("select * from %1").arg(tabela));
        q.open();
        ASSERT_FALSE(q.isEmpty()) << c.tabela;
        for (auto it = c.valores.cbegin(); it != c.valores.cend(); ++it) {
            // Money is compared as Currency, so the text form of a decimal column does not matter.
            // The other values are compared as text, because the type read from a column may
            // differ from the one bound, such as an integer of another width.
            if (it.value().userType() == qMetaTypeId<Currency>()) {
                EXPECT_EQ(q.asCurrency(it.key()), it.value().value<Currency>()) << c.tabela << " " << it.key().toStdString();
            } else {
                EXPECT_EQ(q.value(it.key()).toString(), it.value().toString()) << c.tabela << " " << it.key().toStdString();
            }
        }
        SqlQuery log(db);
        // Earlier cases have left their entries in LOG too, so this one is picked by its table.
        log.setSql(QStringLiteral("select EVENTO, ID from LOG where TABELA = :TABELA"));
        log.setParam(QStringLiteral("TABELA"), tabela);
        log.open();
        ASSERT_FALSE(log.isEmpty()) << c.tabela;
        EXPECT_EQ(log.asString(QStringLiteral("EVENTO")), QStringLiteral("I")) << c.tabela;
        EXPECT_EQ(log.asInteger(QStringLiteral("ID")), c.id) << c.tabela;
    }
}

// Items belong to their header: removing a receipt or an invoice removes
// its items, and a contract cannot point at a property that does not exist.
TEST(TabelasMovimento, ItemsFollowTheirHeaderAndContractsNeedTheirProperty)
{
    InstalacaoTeste inst;
    QSqlDatabase db = inst.banco();
    SqlQuery::executarDireto(db, QStringLiteral("insert into RECIBLOC (RL_CODIGO) values (1)"));
    SqlQuery::executarDireto(db, QStringLiteral("insert into DRELOC (DRL_RECIBO, DRL_ITEM) values (1, 1)"));
    SqlQuery::executarDireto(db, QStringLiteral("insert into DRELOC (DRL_RECIBO, DRL_ITEM) values (1, 2)"));
    // Just the header is deleted; the two items have to go with it by the database's own rule, as
    // no statement here removes them.
    SqlQuery::executarDireto(db, QStringLiteral("delete from RECIBLOC where RL_CODIGO = 1"));
    SqlQuery q(db);
    q.setSql(QStringLiteral("select count(*) from DRELOC"));
    q.open();
    EXPECT_EQ(q.value(0).toInt(), 0);

    // Receipt 2 does not exist, and neither does property 99 below, so both inserts have to be
    // refused; executarDireto reports that by throwing.
    EXPECT_THROW(SqlQuery::executarDireto(db, QStringLiteral("insert into DRELOC (DRL_RECIBO, DRL_ITEM) values (2, 1)")),
                 std::exception);
    EXPECT_THROW(SqlQuery::executarDireto(db, QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL) values (1, 99)")),
                 std::exception);
}
