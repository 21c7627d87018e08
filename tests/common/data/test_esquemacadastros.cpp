/*
 * Checks the schema that a test installation ends up with, by asking Firebird's own catalogue
 * tables and by writing real rows. Each test builds its own InstalacaoTeste and works on the
 * connection from banco(), so no test relies on rows left by another. Catalogue reads go through
 * lista() and chavePrimaria(), writes through executar(), whose database errors reach the test as
 * ErroBanco. Two tests compare catalogue names with expected keys and audit triggers, while the
 * others insert rows, provoke refusals or read the data the schema delivers.
 */
#include "ImpressaoQt.h"
#include "InstalacaoTeste.h"
#include "platform/core/Currency.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/SqlQuery.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

#include <gtest/gtest.h>

namespace esquemacadastros_teste {

// Gives the first column of each row as text; other columns are ignored and no rows gives an empty
// list. The trim matters because Firebird pads catalogue names with blanks, and a padded name
// would match none of the literals in the tests. The parameter is bound to :T only when it is not
// null, so a query without :T must leave it out.
QStringList lista(const QSqlDatabase &db, const QString &sql, const QString &parametro = {})
{
    SqlQuery q(db);
    q.setSql(sql);
    if (!parametro.isNull())
        q.setParam(QStringLiteral("T"), parametro);
    q.open();
    QStringList r;
    for (; !q.eof(); q.next())
        r << q.value(0).toString().trimmed();
    return r;
}

// Goes from the constraint to its index and from there to the index segments, since the constraint
// row itself holds no column names. Sorting by segment position gives the columns in key order. A
// table without a primary key, or one that does not exist, gives an empty list. The name has to be
// in upper case, as the catalogue stores it.
QStringList chavePrimaria(const QSqlDatabase &db, const QString &tabela)
{
    return lista(db,
                 QStringLiteral("select s.RDB$FIELD_NAME from RDB$RELATION_CONSTRAINTS c join RDB$INDEX_SEGMENTS s "
                                "on s.RDB$INDEX_NAME = c.RDB$INDEX_NAME where c.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
                                "and c.RDB$RELATION_NAME = :T order by s.RDB$FIELD_POSITION"),
                 tabela);
}

// Values are bound by position, so they must follow the order in which the placeholders appear in
// the statement. With no values the statement runs as it stands.
void executar(const QSqlDatabase &db, const QString &sql, const QVariantList &valores = {})
{
    SqlQuery q(db);
    q.setSql(sql);
    for (int i = 0; i < valores.size(); ++i)
        q.setParam(i, valores.at(i));
    q.execSql();
}

} // namespace esquemacadastros_teste
using namespace esquemacadastros_teste;

// The registry tables of clients, prospects, properties, documents, proposals
// and reports, each with the key its screens rely on (empty: no key of its own).
TEST(EsquemaCadastros, EachTableExistsWithItsKey)
{
    // Column order is part of the expectation: CLIENTESGRUPOS must give "CG_CLIENTE,CG_GRUPO", and
    // the same two columns the other way round would fail. Names are joined by a comma without a
    // space.
    const struct
    {
        const char *tabela;
        const char *chave;
    } casos[] = {
        {"CLIENTES", "CL_CODIGO"},
        {"CLIRESP", "CR_CODIGO"},
        {"CLIENTESGRUPOS", "CG_CLIENTE,CG_GRUPO"},
        {"CLIFORMAPAG", "CF_CLIENTE,CF_CODIGO"},
        {"CLIFORMAPAGCONTA", "CFC_CLIENTEFORMAPAG,CFC_CODIGOFORMAPAG,CFC_SEQUENCIAL"},
        {"CLIENTESTELEFONES", "CT_CODIGO"},
        {"CLIENTES_ACESSOS", ""},
        {"CLIEMAIL", ""},
        {"CLIENTEDOCUMENTOS", "CD_CODIGO"},
        {"CLIENTESDOCS", "CD_CODIGO"},
        {"INTERESSADOS", "IN_CODIGO"},
        {"INTERESSADOBAIRROS", "IB_INTERESSADO,IB_BAIRRO"},
        {"INTERESSADOCIDADES", "IC_INTERESSADO,IC_CIDADE"},
        {"INTERESSADOCORRETORES", "IC_INTERESSADO,IC_CORRETOR"},
        {"INTERESSADOIMOVEIS", "II_INTERESSADO,II_IMOVEL"},
        {"INTERESSADOSTELEFONES", "IT_CODIGO"},
        {"ATENDIMENTOS", "AT_INTERESSADO,AT_CODIGO"},
        {"INTERESSADOS_AGENCIA", ""},
        {"INTERESSADOLOG", ""},
        {"IMOVEIS", "IM_CODIGO"},
        {"IMOVEISORDEMSERVICO", "IO_CODIGO"},
        {"IMOVEISVIDEOS", "IV_CODIGO"},
        {"IMOVEISGRUPOS", "IG_IMOVEL,IG_GRUPO"},
        {"IMOVEISALTVALOR", ""},
        {"IMOVEISALTPROPRIETARIO", ""},
        {"IMOVEISPONTOSFORTES", "IP_IMOVEL,IP_ITEM"},
        {"IMOVEISFOTOS", "IF_IMOVEL"},
        {"IMOVEISDOCUMENTOS", "ID_CODIGO"},
        {"IMOVEISDOCS", "ID_CODIGO"},
        {"DOCUMENT", "DC_CODIGO"},
        {"DADAPTOS", "DA_IMOVEL"},
        {"DADCASAS", "DC_IMOVEL"},
        {"DADGALPA", "DG_IMOVEL"},
        {"DADLOJAS", "DL_IMOVEL"},
        {"DADSALAS", "DS_IMOVEL"},
        {"DADTERRE", "DT_IMOVEL"},
        {"PROPOSTASDOCS", "PD_CODIGO"},
        {"VISITASDOC", "VD_CODIGO"},
        {"CONSULTACPF", "CC_CODIGO"},
        {"RESERVAS", "RE_CODIGO"},
        {"VISITAS", "VS_CODIGO"},
        {"IMOVELPROPOSTAS", "IR_CODIGO"},
        {"IMOVELPARTICIPANTES", "IP_IMOVEL,IP_CLIENTE"},
        {"IMOVELNOVIDADES", "IN_IMOVEL,IN_SEQUENCIAL"},
        {"GRUPPROT", "GP_CODIGO"},
        {"CIDADE_RECEITA_TOM", ""},
        {"RELATORIOS", "RL_CODIGO"},
    };
    // Declared before the connection handle so that it is destroyed after it; the installation has
    // to outlive whatever uses its database.
    InstalacaoTeste inst;
    QSqlDatabase db = inst.banco();
    const QStringList tabelas = lista(db, QStringLiteral("select RDB$RELATION_NAME from RDB$RELATIONS where RDB$SYSTEM_FLAG = 0"));
    for (const auto &c : casos) {
        const QString tabela = QString::fromLatin1(c.tabela);
        // Existence needs its own check: a missing table also yields an empty key, so the entries
        // with "" would pass the comparison below even if their table were gone.
        EXPECT_TRUE(tabelas.contains(tabela)) << c.tabela;
        EXPECT_EQ(chavePrimaria(db, tabela).join(u','), QString::fromLatin1(c.chave)) << c.tabela;
    }
}

// A keyed table without its LOG_ trigger would change rows unaudited. Apart
// are the runner's own VERSOES and the base registries that predate the audit.
TEST(EsquemaCadastros, EveryKeyedTableHasItsAuditTrigger)
{
    // Consulted only for a keyed table that has no LOG_ trigger. A new keyed table therefore fails
    // the test until it gets its trigger or is named here.
    const QStringList semAuditoria = {
        QStringLiteral("AGENCIA"),          QStringLiteral("ADMINISTRADORAS"),   QStringLiteral("AGENDATELEFONICA"),
        QStringLiteral("BAIRROS"),          QStringLiteral("BANCOS"),            QStringLiteral("CAIXA"),
        QStringLiteral("CENTROCUSTO"),      QStringLiteral("CIDADES"),           QStringLiteral("CONDOMINIOS"),
        QStringLiteral("CONTACORRENTE"),
        QStringLiteral("EMPREEND"),          QStringLiteral("ESTADOS"),
        QStringLiteral("FORMAPAGAMENTO"),   QStringLiteral("FORMAPAGAMENTOPARC"), QStringLiteral("FORNECEDORES"),
        QStringLiteral("GRUPCLI"),          QStringLiteral("GRUPIMO"),           QStringLiteral("GRUPLANC"),
        QStringLiteral("GRUPLOC"),          QStringLiteral("HISTORICOS"),        QStringLiteral("VERSOES"),
        QStringLiteral("VERSOES_ANDAMENTO"),
    };
    InstalacaoTeste inst;
    QSqlDatabase db = inst.banco();
    const QStringList chaveadas = lista(db, QStringLiteral("select RDB$RELATION_NAME from RDB$RELATION_CONSTRAINTS "
                                                           "where RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' order by 1"));
    const QStringList gatilhos = lista(db, QStringLiteral("select RDB$TRIGGER_NAME from RDB$TRIGGERS where RDB$SYSTEM_FLAG = 0"));
    QStringList faltando;
    // The trigger is found by name, so CLIENTES needs one called exactly LOG_CLIENTES. Missing
    // tables are collected first and compared with an empty list at the end, so a failure prints
    // all of them at once.
    for (const QString &tabela : chaveadas)
        if (!gatilhos.contains(QStringLiteral("LOG_") + tabela) && !semAuditoria.contains(tabela))
            faltando << tabela;
    EXPECT_EQ(faltando, QStringList());
}

// One row of each group written with its columns comes back as stored and
// leaves its audit row under the first key column.
TEST(EsquemaCadastros, RowsRoundTripAndAreAudited)
{
    InstalacaoTeste inst;
    QSqlDatabase db = inst.banco();
    // Goes into three text columns of the same DADCASAS row, 25500 characters together, so a
    // column that is too narrow for 8500 shows up as a refused insert or a shortened text.
    const QString longo(8500, u'x');
    // The schema delivers report rows of its own: the test's row takes the next free code.
    const int relatorio = lista(db, QStringLiteral("select coalesce(max(RL_CODIGO), 0) + 1 from RELATORIOS")).value(0).toInt();
    // The order counts, as the rows are inserted one after another and details need their owner:
    // CLIFORMAPAGCONTA (5, 1, 2) comes after CLIFORMAPAG (5, 1), and IMOVELPARTICIPANTES (9, 5)
    // after client 5 and property 9. Key columns come first in colunas, because the read-back
    // searches by the leading columns. The id is the value of the first key column, the one
    // expected in LOG.
    const struct
    {
        QString tabela;
        QStringList colunas;
        QVariantList valores;
        int id;
    } casos[] = {
        {QStringLiteral("CLIENTES"),
         {QStringLiteral("CL_CODIGO"), QStringLiteral("CL_NOME"), QStringLiteral("CL_NASCIMENTO"), QStringLiteral("CL_RENDA"),
          QStringLiteral("CL_SPCOBS"), QStringLiteral("CL_CIDADECORRESPONDENCIA")},
         {5, QStringLiteral("JOSÉ DA CONCEIÇÃO"), QDate(1980, 2, 29), QStringLiteral("12345678901.23"), QString(250, u'o'), 3},
         5},
        {QStringLiteral("CLIFORMAPAG"),
         {QStringLiteral("CF_CLIENTE"), QStringLiteral("CF_CODIGO"), QStringLiteral("CF_MESINI"), QStringLiteral("CF_DATAFIM")},
         {5, 1, QStringLiteral("01/27"), QDate(2027, 3, 31)},
         5},
        {QStringLiteral("CLIFORMAPAGCONTA"),
         {QStringLiteral("CFC_CLIENTEFORMAPAG"), QStringLiteral("CFC_CODIGOFORMAPAG"), QStringLiteral("CFC_SEQUENCIAL"),
          QStringLiteral("CFC_PERCENTUAL")},
         {5, 1, 2, QStringLiteral("33.33")},
         5},
        {QStringLiteral("INTERESSADOS"),
         {QStringLiteral("IN_CODIGO"), QStringLiteral("IN_VALOR_MAX"), QStringLiteral("IN_ATENDIMENTOHORA"), QStringLiteral("IN_OBS")},
         {7, QStringLiteral("450000.50"), QTime(14, 30), QString(3000, u'z')},
         7},
        {QStringLiteral("INTERESSADOS"), {QStringLiteral("IN_CODIGO")}, {8}, 8},
        // attendances are numbered per prospect: both prospects have a number 1
        {QStringLiteral("ATENDIMENTOS"), {QStringLiteral("AT_INTERESSADO"), QStringLiteral("AT_CODIGO")}, {7, 1}, 7},
        {QStringLiteral("ATENDIMENTOS"), {QStringLiteral("AT_INTERESSADO"), QStringLiteral("AT_CODIGO")}, {8, 1}, 8},
        {QStringLiteral("IMOVEIS"),
         {QStringLiteral("IM_CODIGO"), QStringLiteral("IM_TIPO"), QStringLiteral("IM_VALORAVALIACAOVENDA"),
          QStringLiteral("IM_INTEGRACAOHORA"), QStringLiteral("IM_SITEDESCR")},
         {9, QStringLiteral("AP"), QStringLiteral("1234567890.12"), QTime(8, 5, 10), QStringLiteral("Vista para o mar")},
         9},
        {QStringLiteral("IMOVEISORDEMSERVICO"),
         {QStringLiteral("IO_CODIGO"), QStringLiteral("IO_IMOVEL"), QStringLiteral("IO_DESCRICAO")},
         {11, 9, QString(20000, u'd')},
         11},
        {QStringLiteral("DADCASAS"),
         {QStringLiteral("DC_IMOVEL"), QStringLiteral("DC_AREACONSTR"), QStringLiteral("DC_MOBILIA"), QStringLiteral("DC_IMEDIACOES"),
          QStringLiteral("DC_OBS")},
         {9, QStringLiteral("182.50"), longo, longo, longo},
         9},
        {QStringLiteral("IMOVELPARTICIPANTES"),
         {QStringLiteral("IP_IMOVEL"), QStringLiteral("IP_CLIENTE"), QStringLiteral("IP_PERCENTUAL")},
         {9, 5, QStringLiteral("12.50")},
         9},
        {QStringLiteral("RELATORIOS"),
         {QStringLiteral("RL_CODIGO"), QStringLiteral("RL_PAI"), QStringLiteral("RL_ALTERARLAYOUT")},
         {relatorio, QStringLiteral("LOCAÇÕES"), QStringLiteral("S")},
         relatorio},
    };
    for (const auto &c : casos) {
        QStringList marcas;
        // Builds one marker for each column, in column order, which is what the positional binding
        // in executar() needs. Four columns give ":P0,:P1,:P2,:P3".
        for (int i = 0; i < c.colunas.size(); ++i)
            marcas << QStringLiteral(":P%1").arg(i);
        executar(db, QStringLiteral("insert into %1 (%2) values (%3)").arg(c.tabela, c.colunas.join(u','), marcas.join(u',')), c.valores);

        SqlQuery q(db);
        QStringList onde;
        // Searches by at most the first two columns. ATENDIMENTOS needs both, since (7, 1) and (8,
        // 1) share the number 1. Where the key is a single column the second is an ordinary value,
        // as in CL_CODIGO = :P0 and CL_NOME = :P1, and it must then match as stored for the row to
        // be found.
        for (int i = 0; i < c.colunas.size() && i < 2; ++i)
            onde << QStringLiteral("%1 = :P%2").arg(c.colunas.at(i)).arg(i);
        q.setSql(QStringLiteral("select * from %1 where %2").arg(c.tabela, onde.join(QStringLiteral(" and "))));
        for (int i = 0; i < onde.size(); ++i)
            q.setParam(i, c.valores.at(i));
        q.open();
        // Stops the whole test rather than this case alone: there would be no row to read values
        // from, and later cases build on earlier rows.
        ASSERT_FALSE(q.eof()) << qPrintable(c.tabela);
        for (int i = 0; i < c.colunas.size(); ++i) {
            const QVariant esperado = c.valores.at(i);
            // Read by name, because select * returns the columns in the order of the table, not in
            // that of the case.
            const QVariant lido = q.value(c.colunas.at(i));
            // Amounts are written as text but may come back as another type or scale, so they are
            // compared as Currency: "33.33" in CFC_PERCENTUAL has to equal the number read. The
            // column name decides, by containing one of these words anywhere, so a plain text
            // column added to a case must not contain them.
            if (esperado.typeId() == QMetaType::QString && c.colunas.at(i).contains(QRegularExpression(QStringLiteral("VALOR|RENDA|PERCENTUAL|AREA")))) {
                EXPECT_EQ(Currency::fromVariant(lido), Currency::fromVariant(esperado)) << qPrintable(c.colunas.at(i));
            } else if (esperado.typeId() == QMetaType::QString)  // text blobs come back as bytes
                EXPECT_EQ(lido.toString(), esperado.toString()) << qPrintable(c.colunas.at(i));
            else {
                // Integers, dates and times are compared as variants, type included: CF_DATAFIM
                // has to come back as the date 2027-03-31, not as a text that looks like it.
                EXPECT_EQ(lido, esperado) << qPrintable(c.colunas.at(i));
            }
        }
        // Asks for membership and not for equality, since a table can have several insert rows in
        // LOG: by the second INTERESSADOS case both 7 and 8 are there. For CLIFORMAPAG (5, 1) the
        // ID is 5, the first key column.
        const QStringList ids = lista(db, QStringLiteral("select ID from LOG where TABELA = :T and EVENTO = 'I'"), c.tabela);
        EXPECT_TRUE(ids.contains(QString::number(c.id))) << qPrintable(c.tabela);
    }
}

// Detail rows name an existing owner row.
TEST(EsquemaCadastros, DetailWithoutItsOwnerIsRefused)
{
    // The installation is new and none of these owners has been inserted, so code 1 points at
    // nothing. Each statement fills just the columns that name the owner and complete the key.
    const char *orfaos[] = {
        "insert into CLIFORMAPAGCONTA (CFC_CLIENTEFORMAPAG, CFC_CODIGOFORMAPAG, CFC_SEQUENCIAL) values (1, 1, 1)",
        "insert into INTERESSADOCORRETORES (IC_INTERESSADO, IC_CORRETOR) values (1, 1)",
        "insert into DADAPTOS (DA_IMOVEL) values (1)",
        "insert into IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE) values (1, 1)",
    };
    InstalacaoTeste inst;
    QSqlDatabase db = inst.banco();
    for (const char *sql : orfaos)
        EXPECT_THROW(executar(db, QString::fromLatin1(sql)), ErroBanco) << sql;
}

// A new database knows the 27 federative units, each with its IBGE code, so
// the first city can be registered at once.
TEST(EsquemaCadastros, TheFederativeUnitsComeWithTheSchema)
{
    InstalacaoTeste inst;
    const QStringList ufs = lista(inst.banco(), QStringLiteral("select ES_UF || ':' || ES_CODIBGE from ESTADOS order by ES_CODIBGE"));
    // Has to stop the test when it fails, because first() and last() must not be called on an
    // empty list.
    ASSERT_EQ(ufs.size(), 27);
    EXPECT_EQ(ufs.first(), "RO:11");
    EXPECT_EQ(ufs.last(), "DF:53");
    for (const char *uf : {"SP:35", "PR:41", "RS:43", "MT:51", "GO:52"})
        EXPECT_TRUE(ufs.contains(QString::fromLatin1(uf))) << uf;
    // The accented name also shows that the text of the script reached the database in the right
    // character set; a wrong one would alter the "ã".
    EXPECT_EQ(lista(inst.banco(), QStringLiteral("select ES_NOME from ESTADOS where ES_UF = 'SP'")), QStringList{QString::fromUtf8("São Paulo")});
}
