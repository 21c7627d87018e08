#include "InstalacaoTeste.h"

#include "common/library/EsperaTrava.h"
#include "platform/data/SqlQuery.h"
#include "platform/report/FonteDados.h"
#include "user_reports/ConsultasRelatorio.h"

#include <gtest/gtest.h>

using namespace relusr;

namespace testeconsultas {

ConsultaModelo Consulta(const QString &sql, const QList<ParametroModelo> &parametros = {})
{
    ConsultaModelo c;
    c.nome = QStringLiteral("Dados");
    c.sql = sql;
    c.parametros = parametros;
    return c;
}

QVariant Ler(const QSqlDatabase &db, const QString &sql)
{
    SqlQuery q(db);
    q.setSql(sql);
    q.open();
    return q.value(0);
}

// The first row's first column of a template query run on the attachment.
QString Primeiro(AnexoRelatorios &anexo, const QString &sql)
{
    const auto fonte = ExecutorDoBanco(anexo)(Consulta(sql), {});
    fonte->primeiro();
    return fonte->fim() ? QStringLiteral("<nada>") : fonte->texto(fonte->campos().value(0).nome);
}

// Refused on save and before the run, naming the query and `motivo`.
void EsperarRecusa(AnexoRelatorios &anexo, const char *sql, const char *motivo)
{
    const ConsultaModelo consulta = Consulta(QString::fromUtf8(sql));
    const QString recusa = RecusaConsulta(anexo.banco(), consulta);
    EXPECT_TRUE(recusa.startsWith(QStringLiteral("A consulta \"Dados\" do relatório "))) << recusa.toStdString();
    EXPECT_TRUE(recusa.contains(QString::fromUtf8(motivo))) << sql << ": " << recusa.toStdString();
    try {
        ExecutorDoBanco(anexo)(consulta, {});
        ADD_FAILURE() << "ran: " << sql;
    } catch (const std::runtime_error &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), recusa) << sql;
    }
}

} // namespace testeconsultas

using namespace testeconsultas;

TEST(ConsultasRelatorio, SelectComParametrosLigadosRodaEOsDemaisSaoRecusados)
{
    InstalacaoTeste inst;
    QSqlDatabase db = inst.banco();
    for (const char *sql : {"insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (1, 'CIDADE UM', 'SP')",
                            "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (2, 'CIDADE DOIS', 'MG')"})
        SqlQuery::executarDireto(db, QString::fromLatin1(sql));
    AnexoRelatorios anexo(db);

    // A value typed into a parameter stays a value.
    const auto fonte = ExecutorDoBanco(anexo)(
        Consulta(QStringLiteral("select CI_CODIGO, CI_NOME from CIDADES where CI_ESTADO = :PUF or CI_NOME = :PNOME"),
                 {{QStringLiteral("PUF"), {}, {}}, {QStringLiteral("PNOME"), {}, {}}}),
        {QStringLiteral("MG"), QStringLiteral("x' or '1'='1")});
    fonte->primeiro();
    ASSERT_FALSE(fonte->fim());
    EXPECT_EQ(fonte->texto(QStringLiteral("CI_NOME")), QStringLiteral("CIDADE DOIS"));
    fonte->proximo();
    EXPECT_TRUE(fonte->fim());

    const struct
    {
        const char *sql;
        const char *recusa;
    } casos[] = {
        {"delete from CIDADES", "deve ser um único SELECT."},
        {"update CIDADES set CI_NOME = 'X'", "deve ser um único SELECT."},
        {"execute procedure GRAVA_LOG('CIDADES', 'I', 1)", "não pode usar GRAVA_LOG."},
        {"insert into CIDADES (CI_CODIGO, CI_NOME) values (3, 'CIDADE TRES')", "deve ser um único SELECT."},
        {"select CI_NOME from CIDADES; delete from CIDADES", "deve ser um único SELECT."},
        {"select CI_NOME from CIDADES with lock", "não pode travar registros."},
        {"select CI_NOME from CIDADES With /* x */ Lock", "não pode travar registros."},
        {"select CI_NOME from CIDADES for update", "não pode travar registros."},
        {"select CI_NOMEX from CIDADES", "deve ser um único SELECT: "},
    };
    for (const auto &c : casos)
        EsperarRecusa(anexo, c.sql, c.recusa);
    EXPECT_EQ(Ler(db, QStringLiteral("select count(*) from CIDADES where CI_NOME starting with 'CIDADE'")).toInt(), 2);
    EXPECT_EQ(Ler(db, QStringLiteral("select CI_NOME from CIDADES where CI_CODIGO = 1")).toString(), QStringLiteral("CIDADE UM"));
}

// What writes, draws from a sequence, changes the session or reaches another
// server is refused however it is written; the same words in a literal or a
// comment are no use of them.
TEST(ConsultasRelatorio, ComandosQueAlteramOuSaemDoBancoSaoRecusadosEmQualquerGrafia)
{
    InstalacaoTeste inst;
    QSqlDatabase db = inst.banco();
    SqlQuery::executarDireto(db, QStringLiteral("create procedure PROXIMO_RECIBO returns (N bigint) as "
                                                "begin N = gen_id(SEQ_RECIBLOC, 1); suspend; end"));
    SqlQuery::executarDireto(db, QStringLiteral("insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (1, 'SANTOS', 'SP')"));
    const qint64 sequencia = Ler(db, QStringLiteral("select gen_id(SEQ_RECIBLOC, 0) from rdb$database")).toLongLong();
    AnexoRelatorios anexo(db);

    const struct
    {
        const char *sql;
        const char *recusa;
    } casos[] = {
        {"select gen_id(SEQ_RECIBLOC, 1000) as X from rdb$database", "não pode usar GEN_ID."},
        {"SELECT Gen_Id/**/(SEQ_RECIBLOC, 1000) as X from rdb$database", "não pode usar GEN_ID."},
        {"select \"GEN_ID\"(SEQ_RECIBLOC, 1000) from rdb$database", "não pode usar GEN_ID."},
        {"select next value for SEQ_RECIBLOC from rdb$database", "não pode usar NEXT VALUE FOR."},
        {"select NEXT -- próximo\n Value/**/for SEQ_RECIBLOC from rdb$database", "não pode usar NEXT VALUE FOR."},
        {"select rdb$set_context('USER_SESSION', 'CONTEXTO', 'OUTRO USUARIO') from rdb$database",
         "não pode usar RDB$SET_CONTEXT."},
        {"with C as (select RDB$Set_Context('USER_SESSION', 'CONTEXTO', 'X') as V from rdb$database) select V from C",
         "não pode usar RDB$SET_CONTEXT."},
        {"execute block returns (x varchar(200)) as begin execute statement 'select first 1 US_' || 'SENHA from USUARIO' "
         "into x; suspend; end",
         "não pode usar EXECUTE BLOCK."},
        {"Execute/* */Block returns (x varchar(200)) as declare s varchar(100); begin select first 1 CI_NOME from CIDADES "
         "into s; execute statement 'select 1 from rdb$database' on external '127.0.0.1/39999:/vazou/' || s into x; "
         "suspend; end",
         "não pode usar EXECUTE BLOCK."},
        {"execute block as begin delete from CIDADES; end", "não pode usar EXECUTE BLOCK."},
        {"select N from PROXIMO_RECIBO", "não pode usar PROXIMO_RECIBO."},
        {"select N from \"proximo_recibo\"", "não pode usar PROXIMO_RECIBO."},
    };
    for (const auto &c : casos)
        EsperarRecusa(anexo, c.sql, c.recusa);
    EXPECT_EQ(Ler(db, QStringLiteral("select gen_id(SEQ_RECIBLOC, 0) from rdb$database")).toLongLong(), sequencia);
    EXPECT_EQ(Ler(db, QStringLiteral("select count(*) from CIDADES")).toInt(), 1);

    EXPECT_EQ(Primeiro(anexo, QStringLiteral("with C as (select CI_NOME from CIDADES) select CI_NOME from C")),
              QStringLiteral("SANTOS"));
    EXPECT_EQ(Primeiro(anexo, QStringLiteral("select 'gen_id(SEQ_RECIBLOC, 1)' || q'{rdb$set_context('a')}' as T "
                                             "from rdb$database /* execute block */ -- next value for")),
              QStringLiteral("gen_id(SEQ_RECIBLOC, 1)rdb$set_context('a')"));

    // Its own attachment, in a read-only snapshot that waits for a lock as
    // long as the workstation's limit; the main session is not touched.
    SqlQuery::executarDireto(db, QStringLiteral("select rdb$set_context('USER_SESSION', 'CONTEXTO', 'ANA') from rdb$database"));
    EXPECT_NE(Primeiro(anexo, QStringLiteral("select current_connection from rdb$database")),
              Ler(db, QStringLiteral("select current_connection from rdb$database")).toString());
    EXPECT_EQ(Primeiro(anexo, QStringLiteral("select coalesce(rdb$get_context('USER_SESSION', 'CONTEXTO'), '-') "
                                             "from rdb$database")),
              QStringLiteral("-"));
    EXPECT_EQ(Primeiro(anexo, QStringLiteral("select MON$READ_ONLY || '/' || MON$LOCK_TIMEOUT from MON$TRANSACTIONS "
                                             "where MON$TRANSACTION_ID = current_transaction")),
              QStringLiteral("1/%1").arg(EsperaTrava().count()));
}

// The password hashes stay out of every template, under any name the query
// gives them.
TEST(ConsultasRelatorio, SenhasDosUsuariosRecusadasSobQualquerNome)
{
    InstalacaoTeste inst;
    QSqlDatabase db = inst.banco();
    for (const char *sql : {"insert into USUARIO (US_CODIGO, US_USUARIO, US_SENHA) values (7, 'ANA', 'hash-da-ana')",
                            "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_SENHASITE) values (1, 'BRUNO', 'guardada')"})
        SqlQuery::executarDireto(db, QString::fromUtf8(sql));
    AnexoRelatorios anexo(db);

    const char *protegida = "lê um dado protegido (US_SENHA). Liste só as colunas de que precisa.";
    for (const char *sql : {
             "select US_SENHA as S from USUARIO",
             "select T.C3 from (select US_CODIGO, US_USUARIO, US_SENHA from USUARIO) as T (C1, C2, C3)",
             // Only the engine's description traces these back.
             "select * from USUARIO",
             "select U.* from USUARIO U",
             "select T.C2 from (select US_USUARIO, US_SENHA from \"USUARIO\") T",
             // A star inside parentheses: renamed or wrapped, the origin is lost.
             "select T.C2 from (select * from USUARIO) as T (C1, C2)",
             "select upper(T.C3) from (select first 1 * from USUARIO) T (C1, C2, C3)",
             "with T (A, B, C) as (select U.* from USUARIO U) select lower(T.C) from T",
         })
        EsperarRecusa(anexo, sql, protegida);
    // The key-check value, by name and by origin.
    for (const char *sql : {"select SV_VERIFICACAO from SEGREDOS_VERIFICACAO", "select * from SEGREDOS_VERIFICACAO"})
        EsperarRecusa(anexo, sql, "lê um dado protegido (SV_VERIFICACAO).");

    EXPECT_EQ(Primeiro(anexo, QStringLiteral("select * from CLIENTES")), QStringLiteral("1"));
    EXPECT_EQ(Primeiro(anexo, QStringLiteral("select US_USUARIO from USUARIO")), QStringLiteral("ANA"));
    EXPECT_EQ(Primeiro(anexo, QStringLiteral("select (select count(*) from USUARIO) * 2 from rdb$database")),
              QStringLiteral("2"));
}
