#include "InstalacaoTeste.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Conexao.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/SqlQuery.h"

#include <gtest/gtest.h>

using namespace ds;

namespace clientdataset_teste {

// A chain over CLIENTES joined to CIDADES, on a fresh database, and a second
// connection playing another workstation.
class CadeiaTest : public ::testing::Test
{
protected:
    CadeiaTest()
        : inst(InstalacaoTeste::Opcoes{true, false})
        , db(inst.banco())
        , consulta(db)
        , provedor(&consulta, QStringLiteral("CLIENTES"))
    {
        for (const char *sql : {
                 "create table CIDADES (CI_CODIGO integer not null primary key, CI_NOME varchar(40), CI_UF char(2))",
                 "create table CLIENTES (CL_CODIGO integer not null primary key, CL_NOME varchar(60) not null, "
                 "CL_CIDADE integer references CIDADES, CL_LIMITE numeric(15,2), CL_TAXA numeric(18,6), CL_NASC date, "
                 "CL_OBS blob sub_type text)",
                 "create table CONTRATOS (CT_CODIGO integer not null primary key, CT_CLIENTE integer references CLIENTES)",
                 "insert into CIDADES values (1, 'Curitiba', 'PR')",
                 "insert into CLIENTES values (1, 'Ana', 1, 1500.25, 1.123456, '1980-05-17', 'observação')",
                 "insert into CLIENTES values (2, 'Bruno', null, null, null, null, null)",
                 "insert into CONTRATOS values (10, 2)",
             })
            SqlQuery::executarDireto(db, QString::fromUtf8(sql));
        consulta.setSql(QStringLiteral("select c.*, ci.CI_NOME, ci.CI_UF from CLIENTES c "
                                       "left join CIDADES ci on ci.CI_CODIGO = c.CL_CIDADE order by c.CL_CODIGO"));
        cds.setProvider(&provedor);
        cds.addField(QStringLiteral("CL_CODIGO"), FieldType::Integer).setProviderFlags(ProviderFlag::InUpdate | ProviderFlag::InWhere | ProviderFlag::InKey);
        cds.addField(QStringLiteral("CL_NOME"), FieldType::String, 60).setRequired(true);
    }

    ~CadeiaTest() override { Conexao::Fechar(QStringLiteral("outra_estacao")); }

    QSqlDatabase outraEstacao()
    {
        DadosConexao dados;
        dados.banco = inst.caminhoBanco();
        return Conexao::Abrir(QStringLiteral("outra_estacao"), dados);
    }

    QVariant lerDoBanco(const QString &sql)
    {
        SqlQuery q(db);
        q.setSql(sql);
        q.open();
        return q.eof() ? QVariant() : q.value(0);
    }

    InstalacaoTeste inst;
    QSqlDatabase db;
    SqlQuery consulta;
    Provider provedor;
    ClientDataSet cds;
};

} // namespace clientdataset_teste
using namespace clientdataset_teste;

TEST_F(CadeiaTest, OpenReadsExactTypedValuesAndMarksJoinedColumnsNotUpdatable)
{
    cds.open();
    ASSERT_EQ(cds.recordCount(), 2);
    EXPECT_EQ(cds.field(QStringLiteral("CL_NOME")).asString(), "Ana");
    EXPECT_EQ(cds.field(QStringLiteral("CL_LIMITE")).type(), FieldType::Currency);
    EXPECT_EQ(cds.field(QStringLiteral("CL_LIMITE")).asCurrency(), Currency::fromCents(150025));
    EXPECT_EQ(cds.field(QStringLiteral("CL_TAXA")).type(), FieldType::Decimal);
    EXPECT_EQ(cds.field(QStringLiteral("CL_TAXA")).asDecimal(), "1.123456");
    EXPECT_EQ(cds.field(QStringLiteral("CL_NASC")).asDate(), QDate(1980, 5, 17));
    EXPECT_EQ(cds.field(QStringLiteral("CL_OBS")).asString(), QString::fromUtf8("observação"));
    EXPECT_EQ(cds.field(QStringLiteral("CI_UF")).asString(), "PR") << "CHAR comes back trimmed";
    EXPECT_EQ(cds.field(QStringLiteral("CI_NOME")).providerFlags(), ProviderFlags()) << "a joined column is never written";
    EXPECT_EQ(cds.field(0).name(), "CL_CODIGO") << "declared fields first, in their order";
    cds.next();
    EXPECT_TRUE(cds.field(QStringLiteral("CL_LIMITE")).isNull());

    ClientDataSet duplicadas;
    SqlQuery q(db);
    q.setSql(QStringLiteral("select a.CL_NOME, b.CL_NOME, c.CL_NOME, a.CL_CODIGO as COD from CLIENTES a, CLIENTES b, CLIENTES c "
                            "where a.CL_CODIGO = 1 and b.CL_CODIGO = 2 and c.CL_CODIGO = 1"));
    Provider p(&q, QStringLiteral("CLIENTES"));
    duplicadas.setProvider(&p);
    duplicadas.open();
    QStringList nomes;
    for (const Field *f : duplicadas.fields())
        nomes << f->name();
    EXPECT_EQ(nomes, QStringList({"CL_NOME", "CL_NOME_1", "CL_NOME_2", "COD"}));
    EXPECT_EQ(duplicadas.field(QStringLiteral("CL_NOME_1")).asString(), "Bruno");
}

TEST_F(CadeiaTest, InsertEditDeleteReachTheDatabaseWithApostrophesIntact)
{
    cds.open();
    cds.append();
    cds.field(QStringLiteral("CL_CODIGO")).setValue(3);
    cds.field(QStringLiteral("CL_NOME")).setValue(QString::fromUtf8("D'Ávila"));
    cds.field(QStringLiteral("CL_LIMITE")).setText(QStringLiteral("1.234,56"));
    cds.post();
    EXPECT_EQ(cds.changeCount(), 1);
    EXPECT_EQ(cds.applyUpdates(0), 0);
    EXPECT_EQ(cds.changeCount(), 0);
    EXPECT_EQ(lerDoBanco(QStringLiteral("select CL_NOME from CLIENTES where CL_LIMITE = 1234.56")).toString(), QString::fromUtf8("D'Ávila"));

    ASSERT_TRUE(cds.locate(QStringLiteral("CL_NOME"), QString::fromUtf8("D'Ávila")));
    cds.edit();
    cds.field(QStringLiteral("CL_NOME")).setValue(QString::fromUtf8("D'Ávila & Filhos"));
    cds.post();
    EXPECT_EQ(cds.applyUpdates(0), 0);
    EXPECT_EQ(lerDoBanco(QStringLiteral("select CL_NOME from CLIENTES where CL_CODIGO = 3")).toString(), QString::fromUtf8("D'Ávila & Filhos"));

    cds.first();  // Bruno has nulls: the all-old-values search must match them
    cds.next();
    cds.edit();
    cds.field(QStringLiteral("CL_NASC")).setValue(QDate(2000, 1, 2));
    cds.post();
    cds.deleteRecord();
    EXPECT_EQ(cds.changeCount(), 1) << "a modified row then deleted is one change";
    cds.locate(QStringLiteral("CL_CODIGO"), 1);
    cds.deleteRecord();
    EXPECT_EQ(cds.applyUpdates(-1), 1) << "Bruno is still referenced by a contract";
    EXPECT_EQ(lerDoBanco(QStringLiteral("select count(*) from CLIENTES where CL_CODIGO = 1")).toInt(), 0);
    EXPECT_EQ(lerDoBanco(QStringLiteral("select count(*) from CLIENTES where CL_CODIGO = 2")).toInt(), 1);
    EXPECT_EQ(cds.changeCount(), 1) << "without a reconcile handler the refused change stays pending";
    cds.cancelUpdates();
    EXPECT_EQ(cds.recordCount(), 2);
    ASSERT_TRUE(cds.locate(QStringLiteral("CL_CODIGO"), 2));
    EXPECT_TRUE(cds.field(QStringLiteral("CL_NASC")).isNull()) << "cancelled changes return to the values as read";
}

TEST_F(CadeiaTest, ARowChangedElsewhereIsRefusedByOldValuesButFoundByKey)
{
    cds.open();
    {
        QSqlDatabase outra = outraEstacao();
        SqlQuery::executarDireto(outra, QStringLiteral("update CLIENTES set CL_NOME = 'Ana Paula' where CL_CODIGO = 1"));
    }
    cds.edit();
    cds.field(QStringLiteral("CL_LIMITE")).setAsCurrency(Currency::fromInt(10));
    cds.post();
    QStringList erros;
    cds.onReconcileError = [&](ClientDataSet &, const UpdateError &e) {
        erros << e.erro.mensagem();
        EXPECT_EQ(e.delta.kind, UpdateKind::Modify);
        EXPECT_EQ(e.delta.oldValue(QStringLiteral("CL_LIMITE")).value<Currency>(), Currency::fromCents(150025));
        return ReconcileAction::Cancel;
    };
    EXPECT_EQ(cds.applyUpdates(0), 1);
    EXPECT_EQ(erros, QStringList{Provider::MensagemRegistroAlterado});
    EXPECT_EQ(cds.changeCount(), 0) << "Cancel drops the change";
    EXPECT_EQ(cds.field(QStringLiteral("CL_LIMITE")).asCurrency(), Currency::fromCents(150025)) << "and restores the row";

    provedor.setUpdateMode(Provider::UpdateMode::KeyOnly);
    cds.edit();
    cds.field(QStringLiteral("CL_LIMITE")).setAsCurrency(Currency::fromInt(10));
    cds.post();
    EXPECT_EQ(cds.applyUpdates(0), 0);
    EXPECT_EQ(lerDoBanco(QStringLiteral("select CL_NOME || '/' || CL_LIMITE from CLIENTES where CL_CODIGO = 1")).toString(), "Ana Paula/10.00")
        << "only the changed column is written";
}

TEST_F(CadeiaTest, ARefusedStatementRollsTheWholeApplyBack)
{
    cds.open();
    cds.append();
    cds.field(QStringLiteral("CL_CODIGO")).setValue(3);
    cds.field(QStringLiteral("CL_NOME")).setValue(QStringLiteral("Carla"));
    cds.post();
    cds.append();
    cds.field(QStringLiteral("CL_CODIGO")).setValue(4);
    cds.field(QStringLiteral("CL_NOME")).setValue(QStringLiteral("Davi"));
    cds.field(QStringLiteral("CL_CIDADE")).setValue(999);
    cds.post();
    cds.append();
    cds.field(QStringLiteral("CL_CODIGO")).setValue(1);  // duplicate key
    cds.field(QStringLiteral("CL_NOME")).setValue(QStringLiteral("Eva"));
    cds.post();
    QList<int> codigos;
    cds.onReconcileError = [&](ClientDataSet &, const UpdateError &e) {
        codigos << e.erro.codigo();
        EXPECT_TRUE(e.erro.mensagem().toUpper().contains(QStringLiteral("FOREIGN KEY"))) << e.erro.what();
        return ReconcileAction::Abort;
    };
    EXPECT_EQ(cds.applyUpdates(0), 1) << "the first refusal ends an apply that allows none";
    EXPECT_EQ(codigos, QList<int>{-530});
    EXPECT_EQ(lerDoBanco(QStringLiteral("select count(*) from CLIENTES")).toInt(), 2) << "Carla was rolled back";
    EXPECT_EQ(cds.changeCount(), 3);

    codigos.clear();
    cds.onReconcileError = [&](ClientDataSet &, const UpdateError &e) {
        codigos << e.erro.codigo();
        return ReconcileAction::Abort;
    };
    EXPECT_EQ(cds.applyUpdates(-1), 2);
    EXPECT_EQ(codigos, QList<int>{-530}) << "Abort stops reconciling";
    EXPECT_EQ(lerDoBanco(QStringLiteral("select CL_NOME from CLIENTES where CL_CODIGO = 3")).toString(), "Carla");
    EXPECT_EQ(cds.changeCount(), 2);
}

TEST_F(CadeiaTest, ADeleteRefusedByAReferenceComesBackOnCancel)
{
    cds.open();
    cds.last();
    cds.deleteRecord();
    EXPECT_EQ(cds.recordCount(), 1);
    cds.onReconcileError = [](ClientDataSet &, const UpdateError &e) {
        EXPECT_EQ(e.delta.kind, UpdateKind::Delete);
        return ReconcileAction::Cancel;
    };
    EXPECT_EQ(cds.applyUpdates(0), 1);
    EXPECT_EQ(cds.recordCount(), 2);
    EXPECT_EQ(cds.changeCount(), 0);
    cds.last();
    EXPECT_EQ(cds.field(QStringLiteral("CL_NOME")).asString(), "Bruno");
}

TEST_F(CadeiaTest, LocalFieldsStayOnTheClient)
{
    cds.addField(QStringLiteral("MARCADO"), FieldType::String, 1, FieldKind::Local);
    cds.open();
    cds.edit();
    cds.field(QStringLiteral("MARCADO")).setValue(QStringLiteral("a"));
    cds.post();
    EXPECT_EQ(cds.changeCount(), 0) << "marking a row is no change to apply";
    cds.edit();
    cds.field(QStringLiteral("MARCADO")).setValue(QStringLiteral("+"));
    cds.field(QStringLiteral("CL_NOME")).setValue(QStringLiteral("Ana Clara"));
    cds.post();
    EXPECT_EQ(cds.applyUpdates(0), 0) << "the provider never writes a local field";
    cds.close();
    cds.open();
    EXPECT_TRUE(cds.field(QStringLiteral("MARCADO")).isNull()) << "lost on reopen";
    EXPECT_EQ(cds.field(QStringLiteral("CL_NOME")).asString(), "Ana Clara");
}

TEST_F(CadeiaTest, PacketsComeOnDemandAfterTheBeforeGetRecordsEvent)
{
    for (int i = 3; i <= 31; ++i)
        SqlQuery::executarDireto(db, QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME) values (%1, 'C%1')").arg(i));
    int avisos = 0;
    cds.onBeforeGetRecords = [&](DataSet &) { ++avisos; };
    cds.setPacketRecords(30);
    cds.open();
    EXPECT_EQ(cds.recordCount(), 30);
    EXPECT_TRUE(cds.hasMoreRows());
    int linhas = 0;
    for (cds.first(); !cds.eof(); cds.next())
        ++linhas;
    EXPECT_EQ(linhas, 31);
    EXPECT_EQ(avisos, 1) << "31 rows in packets of 30: one notice";

    SqlQuery::executarDireto(db, QStringLiteral("delete from CLIENTES where CL_CODIGO = 31"));
    cds.close();
    avisos = 0;
    cds.open();
    for (cds.first(); !cds.eof(); cds.next()) {
    }
    EXPECT_EQ(avisos, 0) << "30 rows in packets of 30: none";

    SqlQuery::executarDireto(db, QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME) values (31, 'C31')"));
    cds.close();
    cds.open();
    cds.last();
    EXPECT_EQ(cds.recNo(), 31) << "last brings every row";
    EXPECT_EQ(avisos, 1);

    cds.close();
    avisos = 0;
    DataSource fonte(&cds);
    DataSetModel modelo(&fonte);
    cds.open();
    EXPECT_EQ(modelo.rowCount(), 30);
    ASSERT_TRUE(modelo.canFetchMore({}));
    modelo.fetchMore({});  // the grid scrolled to its last row
    EXPECT_EQ(modelo.rowCount(), 31);
    EXPECT_EQ(avisos, 1);
    EXPECT_FALSE(modelo.canFetchMore({}));
}

TEST_F(CadeiaTest, AFailedApplyAfterPostReturnsToEditOnTheSameRow)
{
    // The shared after-post step: apply at once, allowing no error.
    cds.afterPost = [](DataSet &d) {
        auto &c = static_cast<ClientDataSet &>(d);
        if (c.applyUpdates(0) > 0)
            c.edit();
    };
    QStringList lateral;
    provedor.beforeUpdateRecord = [&](const Delta &d) {
        SqlQuery log(db);
        log.setSql(QStringLiteral("insert into CONTRATOS (CT_CODIGO) values (:C)"));
        log.setParam(QStringLiteral("C"), d.newValue(QStringLiteral("CL_CODIGO")).toInt() + 100);
        log.execSql();
        lateral << d.newValue(QStringLiteral("CL_NOME")).toString();
    };
    cds.open();
    cds.append();
    cds.field(QStringLiteral("CL_CODIGO")).setValue(5);
    cds.field(QStringLiteral("CL_NOME")).setValue(QStringLiteral("Fábio"));
    cds.field(QStringLiteral("CL_CIDADE")).setValue(77);
    cds.post();
    EXPECT_EQ(cds.state(), DataSetState::Edit);
    EXPECT_EQ(cds.field(QStringLiteral("CL_NOME")).asString(), QString::fromUtf8("Fábio"));
    EXPECT_EQ(lateral, QStringList{QString::fromUtf8("Fábio")});
    EXPECT_EQ(lerDoBanco(QStringLiteral("select count(*) from CONTRATOS")).toInt(), 1) << "the handler's statement was rolled back with the row";
    cds.field(QStringLiteral("CL_CIDADE")).setValue(1);
    cds.post();
    EXPECT_EQ(cds.state(), DataSetState::Browse);
    EXPECT_EQ(cds.changeCount(), 0);
    EXPECT_EQ(lerDoBanco(QStringLiteral("select count(*) from CONTRATOS where CT_CODIGO = 105")).toInt(), 1);
}

TEST_F(CadeiaTest, RefreshIsRefusedWithPendingChangesAndKeepsTheRow)
{
    cds.setIndexFieldNames(QStringLiteral("CL_NOME"));
    cds.open();
    cds.locate(QStringLiteral("CL_CODIGO"), 2);
    cds.edit();
    cds.field(QStringLiteral("CL_NOME")).setValue(QStringLiteral("Bruna"));
    cds.post();
    try {
        cds.refresh();
        FAIL() << "refreshed over a pending change";
    } catch (const DataSetError &e) {
        EXPECT_EQ(e.mensagem(), "Must apply updates before refreshing data");
    }
    cds.applyUpdates(0);
    SqlQuery::executarDireto(outraEstacao(), QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME) values (3, 'Aaron')"));
    int depois = 0;
    cds.afterRefresh = [&](DataSet &) { ++depois; };
    cds.refresh();
    EXPECT_EQ(depois, 1);
    EXPECT_EQ(cds.recordCount(), 3);
    EXPECT_EQ(cds.field(QStringLiteral("CL_CODIGO")).asInteger(), 2) << "the same row, found by its key";
    EXPECT_EQ(cds.recNo(), 3);
}

TEST_F(CadeiaTest, ParametersByNameAndPosition)
{
    consulta.setSql(QStringLiteral("select * from CLIENTES where CL_CODIGO = :PCL_CODIGO or CL_NOME = :PCL_NOME"));
    EXPECT_EQ(cds.paramNames(), QStringList({"PCL_CODIGO", "PCL_NOME"}));
    cds.setParam(0, 2);
    cds.setParam(QStringLiteral("PCL_NOME"), QVariant());
    EXPECT_EQ(cds.param(QStringLiteral(":PCL_CODIGO")).toInt(), 2);
    cds.open();
    EXPECT_EQ(cds.recordCount(), 1);
    EXPECT_EQ(cds.field(QStringLiteral("CL_NOME")).asString(), "Bruno");
}

TEST_F(CadeiaTest, AStatementTouchingTwoRowsIsRefused)
{
    SqlQuery::executarDireto(db, QStringLiteral("create table AVULSOS (NOME varchar(10), VALOR numeric(15,2))"));
    SqlQuery::executarDireto(db, QStringLiteral("insert into AVULSOS values ('igual', 1)"));
    SqlQuery::executarDireto(db, QStringLiteral("insert into AVULSOS values ('igual', 1)"));
    SqlQuery q(db);
    q.setSql(QStringLiteral("select * from AVULSOS"));
    Provider p(&q, QStringLiteral("AVULSOS"));
    ClientDataSet avulsos;
    avulsos.setProvider(&p);
    avulsos.open();
    avulsos.deleteRecord();
    QStringList erros;
    avulsos.onReconcileError = [&](ClientDataSet &, const UpdateError &e) {
        erros << e.erro.mensagem();
        return ReconcileAction::Skip;
    };
    EXPECT_EQ(avulsos.applyUpdates(0), 1);
    EXPECT_EQ(erros, QStringList{Provider::MensagemRegistroAlterado});
    EXPECT_EQ(lerDoBanco(QStringLiteral("select count(*) from AVULSOS")).toInt(), 2) << "both rows are still there";
    EXPECT_EQ(avulsos.changeCount(), 1) << "Skip keeps the change pending";
}

// An empty text reads as null on the client; the table holds ''. The row is
// still found, whatever columns its condition compares, and a text another
// workstation wrote over the '' meanwhile still refuses the save.
TEST_F(CadeiaTest, ARowHoldingEmptyTextsIsUpdatedAndDeleted)
{
    SqlQuery::executarDireto(db, QStringLiteral("create table VAZIOS (COD integer not null primary key, NOME varchar(20), "
                                                "SIGLA char(2), OBS varchar(20))"));
    struct Caso
    {
        Provider::UpdateMode modo;
        const char *coluna;  // written by the save; none: the row is deleted
        bool outraEstacao;   // another workstation wrote NOME first
        bool gravado;
    } casos[] = {
        {Provider::UpdateMode::WhereAll, "OBS", false, true},
        {Provider::UpdateMode::WhereAll, nullptr, false, true},
        {Provider::UpdateMode::WhereChanged, "NOME", false, true},
        {Provider::UpdateMode::WhereChanged, "SIGLA", false, true},
        {Provider::UpdateMode::WhereChanged, "NOME", true, false},
        {Provider::UpdateMode::WhereAll, nullptr, true, false},
    };
    QSqlDatabase outra = outraEstacao();
    SqlQuery q(db);
    q.setSql(QStringLiteral("select * from VAZIOS"));
    Provider p(&q, QStringLiteral("VAZIOS"));
    for (const Caso &c : casos) {
        SqlQuery::executarDireto(db, QStringLiteral("delete from VAZIOS"));
        SqlQuery::executarDireto(db, QStringLiteral("insert into VAZIOS values (1, '', '', 'antes')"));
        ClientDataSet vazios;
        vazios.setProvider(&p);
        vazios.addField(QStringLiteral("COD"), FieldType::Integer).setProviderFlags(ProviderFlag::InUpdate | ProviderFlag::InWhere | ProviderFlag::InKey);
        p.setUpdateMode(c.modo);
        vazios.open();
        if (c.outraEstacao)
            SqlQuery::executarDireto(outra, QStringLiteral("update VAZIOS set NOME = 'outra' where COD = 1"));
        if (c.coluna) {
            vazios.edit();
            vazios.field(QString::fromLatin1(c.coluna)).setValue(QStringLiteral("x"));
            vazios.post();
        } else {
            vazios.deleteRecord();
        }
        QStringList erros;
        vazios.onReconcileError = [&](ClientDataSet &, const UpdateError &e) {
            erros << e.erro.mensagem();
            return ReconcileAction::Cancel;
        };
        const std::string nome = std::string(c.coluna ? c.coluna : "delete") + (c.outraEstacao ? " after another workstation" : "");
        EXPECT_EQ(vazios.applyUpdates(0), c.gravado ? 0 : 1) << nome;
        if (!c.gravado) {
            EXPECT_EQ(erros, QStringList{Provider::MensagemRegistroAlterado}) << nome;
            EXPECT_EQ(lerDoBanco(QStringLiteral("select NOME from VAZIOS")).toString(), "outra") << nome;
        } else if (c.coluna) {
            EXPECT_EQ(lerDoBanco(QStringLiteral("select trim(%1) from VAZIOS").arg(QString::fromLatin1(c.coluna))).toString(), "x") << nome;
        } else {
            EXPECT_EQ(lerDoBanco(QStringLiteral("select count(*) from VAZIOS")).toInt(), 0) << nome;
        }
    }
}
