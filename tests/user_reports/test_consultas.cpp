#include "CaminhosTeste.h"
#include "InstalacaoTeste.h"
#include "ServidorFirebirdTeste.h"

#include "common/library/EsperaTrava.h"
#include "common/library/Segredos.h"
#include "platform/data/Conexao.h"
#include "platform/data/ErroBanco.h"
#include "platform/data/SqlQuery.h"
#include "platform/firebird/TipoComando.h"
#include "platform/report/FonteDados.h"
#include "user_reports/ConsultasRelatorio.h"
#include "user_reports/ModelosEntregues.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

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
        {"select CI_NOMEX from CIDADES", "não foi aceita pelo banco de dados: "},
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
    EXPECT_NE(Primeiro(anexo, QStringLiteral("select current_connection as C from rdb$database")),
              Ler(db, QStringLiteral("select current_connection from rdb$database")).toString());
    EXPECT_EQ(Primeiro(anexo, QStringLiteral("select coalesce(rdb$get_context('USER_SESSION', 'CONTEXTO'), '-') as C "
                                             "from rdb$database")),
              QStringLiteral("-"));
    EXPECT_EQ(Primeiro(anexo, QStringLiteral("select rdb$get_context('SYSTEM', 'READ_ONLY') || '/' || "
                                             "rdb$get_context('SYSTEM', 'LOCK_TIMEOUT') as C from rdb$database")),
              QStringLiteral("TRUE/%1").arg(EsperaTrava().count()));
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

    // Named, the column; otherwise the table the engine refuses.
    const char *protegida = "lê um dado protegido (US";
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
        EsperarRecusa(anexo, sql, "lê um dado protegido (S");

    EXPECT_EQ(Primeiro(anexo, QStringLiteral("select * from CLIENTES")), QStringLiteral("1"));
    // The users' table is out of reach as a whole: the engine refuses it.
    for (const char *sql : {"select US_USUARIO from USUARIO", "select (select count(*) from USUARIO) * 2 as N from rdb$database"})
        EsperarRecusa(anexo, sql, "lê um dado protegido (USUARIO). Liste só as colunas de que precisa.");
}

namespace testeconsultas {

QString Repetido(const QString &inicio, const QString &parte, int vezes, const QString &fim)
{
    return inicio + parte.repeated(vezes) + fim;
}

// `n` levels of `abre` around `meio`, each closed by `fecha`.
QString Aninhado(const QString &abre, const QString &meio, const QString &fecha, int n)
{
    return QStringLiteral("select ") + abre.repeated(n) + meio + fecha.repeated(n) + QStringLiteral(" as X from rdb$database");
}

QString Milhares(qint64 n)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(n);
}

struct Tamanho
{
    const char *nome;
    std::function<QString(int)> sql;
    int quebrou;  // the size that killed the program
    int limite;   // the largest one taken
    const char *motivo;  // its refusal past the limit, %1 the count
    int acima;    // a size just past the limit, still within 16 KB
    qint64 contagem;  // the count the refusal names for it
};

} // namespace testeconsultas

// A query the engine, in this process, would recurse along without end is
// refused on its tokens before the engine sees it, on save and before a run;
// each one just under its bound prepares on a thread with a 1 MB stack.
TEST(ConsultasRelatorio, ConsultaQueOMotorNaoDigereRecusadaAntesDeleEAbaixoDoLimitePreparaEm1MB)
{
    InstalacaoTeste inst;
    AnexoRelatorios anexo(inst.banco());
    const Tamanho casos[] = {
        {"1+1+…", [](int n) { return Repetido(QStringLiteral("select 1"), QStringLiteral("+1"), n, QStringLiteral(" as X from rdb$database")); },
         30000, 256, "tem %1 operadores seguidos (máximo 256).", 300, 300},
        {"or 1=1", [](int n) { return Repetido(QStringLiteral("select 1 as X from rdb$database where 1=1"), QStringLiteral(" or 1=1"), n, {}); },
         50000, 127, "tem %1 operadores seguidos (máximo 256).", 128, 257},
        {"'a'||", [](int n) { return Repetido(QStringLiteral("select "), QStringLiteral("'a'||"), n, QStringLiteral("'a' as X from rdb$database")); },
         50000, 256, "tem %1 operadores seguidos (máximo 256).", 257, 257},
        {"coalesce(", [](int n) { return Aninhado(QStringLiteral("coalesce("), QStringLiteral("1"), QStringLiteral(", 1)"), n); },
         20000, 64, "aninha %1 níveis (máximo 64).", 65, 65},
        {"case when", [](int n) { return Aninhado(QStringLiteral("case when 1=1 then "), QStringLiteral("1"), QStringLiteral(" end"), n); },
         20000, 64, "aninha %1 níveis (máximo 64).", 65, 65},
        {"(", [](int n) { return Aninhado(QStringLiteral("("), QStringLiteral("1"), QStringLiteral(")"), n); },
         10000, 64, "aninha %1 níveis (máximo 64).", 65, 65},
        {", 1 as Cn", [](int n) {
             QString sql = QStringLiteral("select 1 as X");
             for (int i = 1; i <= n; ++i)
                 sql += QStringLiteral(", 1 as C%1").arg(i);
             return sql + QStringLiteral(" from rdb$database");
         },
         30000, 998, "é grande demais: %1 palavras e símbolos (máximo 4.000).", 999, 4002},
    };
    for (const Tamanho &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString enorme = c.sql(c.quebrou);
        EsperarRecusa(anexo, enorme.toUtf8().constData(),
                      QStringLiteral("é grande demais: %1 caracteres (máximo 16.384).").arg(Milhares(enorme.size())).toUtf8().constData());
        EsperarRecusa(anexo, c.sql(c.acima).toUtf8().constData(),
                      QString::fromUtf8(c.motivo).arg(Milhares(c.contagem)).toUtf8().constData());

        const QString justo = c.sql(c.limite);
        EXPECT_EQ(RecusaConsulta(anexo.banco(), Consulta(justo)), QString());
        TipoComando::Resultado lido;
        const QSqlDatabase banco = anexo.banco();
        std::unique_ptr<QThread> fio(QThread::create([&] { lido = TipoComando::Ler(banco, justo); }));
        fio->setStackSize(1024 * 1024);
        fio->start();
        fio->wait();
        EXPECT_EQ(lido.tipo, TipoComando::Tipo::Select) << lido.erro.toStdString();
    }
}

namespace testeconsultas {

// What templates may reach on `db`'s database, as the engine enforces it for
// their own user: no users' or key tables under any form, no sequence, of
// the monitoring and security tables only their own attachment.
void ConferirAlcance(const QSqlDatabase &db)
{
    for (const char *sql : {"insert into USUARIO (US_CODIGO, US_USUARIO, US_SENHA) values (7, 'ANA', 'hash-da-ana')",
                            "insert into CLIENTES (CL_CODIGO, CL_NOME) values (1, 'BRUNO')",
                            "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (1, 'SANTOS', 'SP')"})
        SqlQuery::executarDireto(db, QString::fromUtf8(sql));
    const QString sequencia = QStringLiteral("select gen_id(SEQ_RECIBLOC, 0) from rdb$database");
    const qint64 antes = Ler(db, sequencia).toLongLong();
    AnexoRelatorios anexo(db);
    EXPECT_EQ(Primeiro(anexo, QStringLiteral("select current_user as U from rdb$database")), UsuarioRelatorios);

    // A first branch as wide as the users' table lets a star take its columns.
    const int colunas = Ler(db, QStringLiteral("select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'USUARIO'")).toInt();
    ASSERT_GT(colunas, 2);
    QStringList nulos;
    for (int i = 1; i <= colunas; ++i)
        nulos << QStringLiteral("cast(null as varchar(500)) as C%1").arg(i);
    const QByteArray uniao = (QStringLiteral("select ") + nulos.join(QStringLiteral(", "))
                              + QStringLiteral(" from rdb$database union all select * from USUARIO")).toUtf8();
    const struct
    {
        const char *sql;
        const char *recusa;
    } casos[] = {
        {uniao.constData(), "lê um dado protegido (USUARIO). Liste só as colunas de que precisa."},
        {"select * from USUARIO", "lê um dado protegido (USUARIO)."},
        {"select * from (select * from (select * from USUARIO) A) B", "lê um dado protegido (US_"},
        {"select X.C from (select 1 as C from rdb$database) X where exists (select 1 from USUARIO)", "lê um dado protegido (USUARIO)."},
        {"with T as (select US_CODIGO from USUARIO) select * from T", "lê um dado protegido (USUARIO)."},
        {"select cast(null as varchar(300)) as C from rdb$database union all select * from SEGREDOS_VERIFICACAO",
         "lê um dado protegido (SEGREDOS_VERIFICACAO)."},
        {"select RA_SENHA from RELATORIOS_ACESSO", "lê um dado protegido (RELATORIOS_ACESSO)."},
        // A digit glued to a word ends where the engine ends it.
        {"select first 1gen_id(SEQ_RECIBLOC, 1000) as N from rdb$database", "não pode usar GEN_ID."},
        {"select first 1 skip 0gen_id(SEQ_RECIBLOC, 1000) as N from rdb$database", "não pode usar GEN_ID."},
        {"select 1e3gen_id(SEQ_RECIBLOC, 1000) as N from rdb$database", "não pode usar GEN_ID."},
        {"select 0x1Fgen_id(SEQ_RECIBLOC, 1000) as N from rdb$database", "não pode usar GEN_ID."},
        {"select 1next value for SEQ_RECIBLOC as N from rdb$database", "não pode usar NEXT VALUE FOR."},
        {"select 1rdb$set_context('USER_SESSION', 'A', 'B') as N from rdb$database", "não pode usar RDB$SET_CONTEXT."},
    };
    for (const auto &c : casos)
        EsperarRecusa(anexo, c.sql, c.recusa);
    // Past the word check, the engine itself refuses the sequence.
    const TipoComando::Resultado gerador =
        TipoComando::Ler(anexo.banco(), QStringLiteral("select gen_id(SEQ_RECIBLOC, 1000) from rdb$database"));
    EXPECT_EQ(gerador.tipo, TipoComando::Tipo::Invalido);
    EXPECT_EQ(gerador.argumentos.value(1), QStringLiteral("GENERATOR")) << gerador.erro.toStdString();
    EXPECT_EQ(Ler(db, sequencia).toLongLong(), antes);

    // The check refuses the monitoring and security tables by name; past it,
    // the engine shows the templates' user only its own.
    const char *monitoramento[][2] = {
        {"select count(*) as N from MON$ATTACHMENTS where MON$USER <> current_user", "não pode usar MON$ATTACHMENTS."},
        {"select count(*) as N from MON$STATEMENTS where MON$ATTACHMENT_ID <> current_connection", "não pode usar MON$STATEMENTS."},
        {"select count(*) as N from SEC$USERS where SEC$USER_NAME <> current_user", "não pode usar SEC$USERS."},
        {"select A.\"MON$REMOTE_ADDRESS\" as E from CLIENTES A", "não pode usar MON$REMOTE_ADDRESS."},
    };
    for (const auto &c : monitoramento) {
        EsperarRecusa(anexo, c[0], c[1]);
        if (QByteArray(c[0]).contains("count(*)")) {
            EXPECT_EQ(Ler(anexo.banco(), QString::fromUtf8(c[0])).toInt(), 0) << c[0];
        }
    }
    EXPECT_GE(Ler(db, QStringLiteral("select count(*) from MON$ATTACHMENTS where MON$USER <> 'VELQ_RELATORIOS' "
                                     "and MON$SYSTEM_FLAG = 0")).toInt(), 1)
        << "the main login's attachment is there to hide";
    EXPECT_EQ(Primeiro(anexo, QStringLiteral("select * from CLIENTES")), QStringLiteral("1"));
    EXPECT_EQ(Primeiro(anexo, QStringLiteral("with C as (select CI_NOME from CIDADES) select * from C")), QStringLiteral("SANTOS"));
    EXPECT_EQ(Primeiro(anexo, QStringLiteral("select cast(1e3 as integer) + 0x10 as N from rdb$database")), QStringLiteral("1016"));
    EXPECT_EQ(Primeiro(anexo, QStringLiteral("select 'gen_id(SEQ_RECIBLOC, 1)' as T from rdb$database")),
              QStringLiteral("gen_id(SEQ_RECIBLOC, 1)"));

    // Every table of the catalogue but the three is granted, SELECT only;
    // nothing of the schema is granted to all users.
    SqlQuery q(db);
    q.setSql(QStringLiteral("select trim(R.RDB$RELATION_NAME) as TABELA, (select count(*) from RDB$USER_PRIVILEGES P "
                            "where P.RDB$USER = :USUARIO and P.RDB$RELATION_NAME = R.RDB$RELATION_NAME "
                            "and P.RDB$PRIVILEGE = 'S') as LEITURA from RDB$RELATIONS R where coalesce(R.RDB$SYSTEM_FLAG, 0) = 0"));
    q.setParam(QStringLiteral("USUARIO"), UsuarioRelatorios);
    q.open();
    const QStringList fechadas = {QStringLiteral("USUARIO"), QStringLiteral("SEGREDOS_VERIFICACAO"), QStringLiteral("RELATORIOS_ACESSO")};
    int tabelas = 0;
    for (; !q.eof(); q.next(), ++tabelas)
        EXPECT_EQ(q.asInteger(QStringLiteral("LEITURA")), fechadas.contains(q.asString(QStringLiteral("TABELA"))) ? 0 : 1)
            << q.asString(QStringLiteral("TABELA")).toStdString();
    q.close();
    EXPECT_GT(tabelas, 100);
    EXPECT_EQ(Ler(db, QStringLiteral("select count(*) from RDB$USER_PRIVILEGES where RDB$USER = 'VELQ_RELATORIOS' "
                                     "and RDB$PRIVILEGE <> 'S'")).toInt(), 0);
    EXPECT_EQ(Ler(db, QStringLiteral("select count(*) from RDB$USER_PRIVILEGES where RDB$USER = 'PUBLIC' and "
                                     "RDB$RELATION_NAME not starting with 'RDB$' and RDB$RELATION_NAME not starting with 'MON$' "
                                     "and RDB$RELATION_NAME not starting with 'SEC$'")).toInt(), 0);
}

} // namespace testeconsultas

TEST(ConsultasRelatorio, DadosProtegidosESequenciasForaDoAlcanceDosModelosNoMotorEmbarcado)
{
    InstalacaoTeste inst;
    ConferirAlcance(inst.banco());
}

TEST(ConsultasRelatorio, DadosProtegidosESequenciasForaDoAlcanceDosModelosNumServidor)
{
    InstalacaoTeste inst(InstalacaoTeste::Opcoes{.criarBanco = false});
    ServidorFirebirdTeste servidor;
    const QString nome = QStringLiteral("consultas_servidor");
    {
        QSqlDatabase db = Conexao::Abrir(nome, servidor.novoBanco(QStringLiteral("RELATORIOS.FDB"), true));
        ConferirAlcance(db);
        // The templates' password, made under the administrator's login, is
        // kept encrypted; a server that lost the user gets it again.
        EXPECT_TRUE(Ler(db, QStringLiteral("select RA_SENHA from RELATORIOS_ACESSO")).toString().startsWith(Segredos::Prefixo));
        SqlQuery::executarDireto(db, QStringLiteral("drop user VELQ_RELATORIOS"));
        AnexoRelatorios anexo(db);
        EXPECT_EQ(Primeiro(anexo, QStringLiteral("select current_user as U from rdb$database")), UsuarioRelatorios);
    }
    Conexao::Fechar(nome);
}

namespace testeconsultas {

// A block hidden from a reader that ends a "--" comment only at a line feed:
// the engine ends it at the carriage return and runs the block, which
// attaches again as SYSDBA. `senha` is the administrator's password there.
QString Escondido(const QString &fimDeLinha, const QString &corpo, const QString &senha)
{
    return QStringLiteral("--") + fimDeLinha + QStringLiteral("execute block returns (X varchar(300)) as begin for execute statement '")
           + QString(corpo).replace(QLatin1Char('\''), QLatin1String("''"))
           + QStringLiteral("' on external rdb$get_context('SYSTEM', 'DB_NAME') as user 'SYSDBA' password '") + senha
           + QStringLiteral("' into X do suspend; end /*\nselect 1 as X from rdb$database -- */");
}

// The template's text and what the engine runs are one: a carriage return
// hides nothing from the check, and whatever the check read, the engine
// gets the text inside a derived table, where a block is a syntax error.
void ConferirUmSoTexto(const QSqlDatabase &db, const QString &senha)
{
    for (const char *sql : {"insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (1, 'SANTOS', 'SP')",
                            "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (2, 'BAURU', 'SP')",
                            "insert into CLIENTES (CL_CODIGO, CL_NOME) values (1, 'BRUNO')",
                            "insert into CLIENTES (CL_CODIGO, CL_NOME) values (2, 'CARLA')",
                            "insert into USUARIO (US_CODIGO, US_USUARIO, US_SENHA) values (7, 'ANA', 'hash-da-ana')"})
        SqlQuery::executarDireto(db, QString::fromUtf8(sql));
    const QString sequencia = QStringLiteral("select gen_id(SEQ_RECIBLOC, 0) from rdb$database");
    const qint64 antes = Ler(db, sequencia).toLongLong();
    AnexoRelatorios anexo(db);

    for (const QString &corpo : {QStringLiteral("select US_USUARIO || ' ' || US_SENHA from USUARIO"),
                                 QStringLiteral("select SV_VERIFICACAO from SEGREDOS_VERIFICACAO"),
                                 QStringLiteral("select gen_id(SEQ_RECIBLOC, 1000) from rdb$database")}) {
        for (const QString &fimDeLinha : {QStringLiteral("\r"), QStringLiteral("\n")}) {
            const QString sql = Escondido(fimDeLinha, corpo, senha);
            SCOPED_TRACE(sql.toStdString());
            // The check reads the block, by its name, before any prepare.
            EsperarRecusa(anexo, sql.toUtf8().constData(), "não pode usar EXECUTE BLOCK.");
            // The statement the engine would get, run as it stands: refused.
            SqlQuery q(anexo.banco());
            q.setSql(ComandoDaConsulta(sql));
            EXPECT_THROW(q.open(), ErroBanco);
            EXPECT_EQ(TipoComando::Ler(anexo.banco(), ComandoDaConsulta(sql)).tipo, TipoComando::Tipo::Invalido);
            // And the text itself, in the derived table, all the same.
            EXPECT_EQ(TipoComando::Ler(anexo.banco(), QStringLiteral("select * from (\n%1\n) Q").arg(sql)).tipo,
                      TipoComando::Tipo::Invalido);
        }
    }
    EXPECT_EQ(Ler(db, sequencia).toLongLong(), antes);

    const struct
    {
        const char *sql;
        const char *recusa;
    } casos[] = {
        {"select CI_NOME from CIDADES\x0b", "tem um caractere de controle na posição 28."},
        {"select CI_NOME\x01 from CIDADES", "tem um caractere de controle na posição 15."},
        {"select CI_NOME from CIDADES\x7f", "tem um caractere de controle na posição 28."},
        {"select CI_NOME from CIDADES) union (select CI_NOME from CIDADES", "deve ser um único SELECT."},
        {"select CI_NOME, CI_NOME from CIDADES", "tem mais de uma coluna CI_NOME: dê a cada uma um nome (AS) seu."},
        {"select count(*) from CIDADES", "tem uma coluna sem nome: dê um nome (AS) a cada expressão."},
    };
    for (const auto &c : casos)
        EsperarRecusa(anexo, c.sql, c.recusa);

    // What the engine runs is what the check read: a comment ends at either
    // end of line, an apostrophe in it opens nothing.
    const auto linhas = [&anexo](const QString &sql, const QList<ParametroModelo> &parametros = {}, const QVariantList &valores = {}) {
        const ConsultaModelo consulta = Consulta(sql, parametros);
        EXPECT_EQ(RecusaConsulta(anexo.banco(), consulta), QString()) << sql.toStdString();
        QStringList lidas;
        const auto fonte = ExecutorDoBanco(anexo)(consulta, valores);
        for (fonte->primeiro(); !fonte->fim(); fonte->proximo())
            lidas << fonte->texto(fonte->campos().value(0).nome);
        return lidas.join(QLatin1Char(','));
    };
    const QList<ParametroModelo> codigo{{QStringLiteral("PCODIGO"), {}, {}}};
    EXPECT_EQ(linhas(QStringLiteral("select CL_NOME from CLIENTES -- caixa d'água\nwhere CL_CODIGO = :PCODIGO"), codigo, {2}),
              QStringLiteral("CARLA"));
    EXPECT_EQ(linhas(QStringLiteral("select CL_NOME from CLIENTES /* d'água */ where CL_CODIGO = :PCODIGO;\r\n-- fim\r\n"), codigo, {1}),
              QStringLiteral("BRUNO"));
    EXPECT_EQ(linhas(QStringLiteral("select CI_NOME from CIDADES --\rwhere CI_CODIGO = 0\norder by CI_NOME")), QString());
    EXPECT_EQ(linhas(QStringLiteral("select CI_NOME from CIDADES order by CI_NOME desc")), QStringLiteral("SANTOS,BAURU"));
    EXPECT_EQ(linhas(QStringLiteral("select first 1 skip 1 CI_NOME from CIDADES order by CI_NOME")), QStringLiteral("SANTOS"));
    EXPECT_EQ(linhas(QStringLiteral("select CL_NOME from CLIENTES order by 1")), QStringLiteral("BRUNO,CARLA"));
    EXPECT_EQ(linhas(QStringLiteral("with C as (select CI_NOME from CIDADES) select * from C order by CI_NOME")),
              QStringLiteral("BAURU,SANTOS"));
    EXPECT_EQ(linhas(QStringLiteral("select cast(1e3 as integer) + 0x10 as N from rdb$database")), QStringLiteral("1016"));
    EXPECT_EQ(linhas(QStringLiteral("select q'{gen_id(SEQ_RECIBLOC, 1) -- d'água}' || ' :PX' as T from rdb$database\r\n-- fim")),
              QStringLiteral("gen_id(SEQ_RECIBLOC, 1) -- d'água :PX"));
    EXPECT_EQ(Ler(db, sequencia).toLongLong(), antes);

    // What the engine refuses only while it runs is told with the query's name.
    try {
        ExecutorDoBanco(anexo)(Consulta(QStringLiteral("select cast(CI_NOME as integer) as N from CIDADES")), {});
        ADD_FAILURE() << "ran";
    } catch (const std::runtime_error &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Não foi possível executar a consulta \"Dados\" do relatório: ")))
            << e.what();
    }
}

} // namespace testeconsultas

TEST(ConsultasRelatorio, UmSoTextoParaAVerificacaoEOMotorNoMotorEmbarcado)
{
    InstalacaoTeste inst;
    ConferirUmSoTexto(inst.banco(), QStringLiteral("x"));
}

TEST(ConsultasRelatorio, UmSoTextoParaAVerificacaoEOMotorNumServidor)
{
    InstalacaoTeste inst(InstalacaoTeste::Opcoes{.criarBanco = false});
    ServidorFirebirdTeste servidor;
    const QString nome = QStringLiteral("um_so_texto_servidor");
    {
        QSqlDatabase db = Conexao::Abrir(nome, servidor.novoBanco(QStringLiteral("TEXTO.FDB"), true));
        ConferirUmSoTexto(db, servidor.senha());
    }
    Conexao::Fechar(nome);
}

// SIMILAR TO is refused however its pattern comes: the engine's matcher
// recurses along it. The query thread holds the deepest pattern the size
// bound lets through all the same.
TEST(ConsultasRelatorio, SimilarToRecusadoEOFioDaConsultaAguentaOPadraoMaisFundo)
{
    InstalacaoTeste inst;
    SqlQuery::executarDireto(inst.banco(), QStringLiteral("insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (1, 'SANTOS', 'SP')"));
    AnexoRelatorios anexo(inst.banco());
    const auto padrao = [](int niveis) {
        return QStringLiteral("select 1 as X from rdb$database where 'a' similar to '") + QString(niveis, QLatin1Char('('))
               + QLatin1Char('a') + QString(niveis, QLatin1Char(')')) + QLatin1Char('\'');
    };
    const char *recusa = "não pode usar SIMILAR TO; use LIKE, CONTAINING ou STARTING WITH.";
    for (const QString &sql : {padrao(4000), padrao(7000),
                               QStringLiteral("select 1 as X from rdb$database where 'a' Similar\n/**/To (select max(CI_NOME) from CIDADES)"),
                               QStringLiteral("select substring('abc' similar 'a#\"b#\"c' escape '#') as S from rdb$database")})
        EsperarRecusa(anexo, sql.toUtf8().constData(), recusa);
    EXPECT_EQ(Primeiro(anexo, QStringLiteral("select CI_NOME from CIDADES where CI_NOME like 'SAN%' and CI_NOME containing 'tos'")),
              QStringLiteral("SANTOS"));

    // Run as it stands on a thread with the queries' stack.
    const int niveis = int(16384 - padrao(0).size()) / 2;
    const QString fundo = padrao(niveis);
    ASSERT_LE(fundo.size(), 16384);
    QString lido;
    std::unique_ptr<QThread> fio(QThread::create([&] {
        const QString nome = QStringLiteral("similar_fundo");
        {
            QSqlDatabase db = QSqlDatabase::cloneDatabase(anexo.nome(), nome);
            db.open();
            try {
                SqlQuery q(db);
                q.setSql(fundo);
                q.open();
                lido = q.value(0).toString();
            } catch (const ErroBanco &e) {
                lido = e.mensagem();
            }
        }
        Conexao::Fechar(nome);
    }));
    fio->setStackSize(PilhaConsulta);
    fio->start();
    fio->wait();
    EXPECT_EQ(lido, QStringLiteral("1"));
}

// What the engine would weigh or make without hearing "Cancelar" is refused
// before it reads the query: more than 32 tables however they are joined
// or multiplied through CTEs, a BLOB padded, replaced or overlaid to a size
// the text does not bound.
TEST(ConsultasRelatorio, OQueOMotorNaoInterrompeRecusadoAntesDeRodar)
{
    InstalacaoTeste inst;
    SqlQuery::executarDireto(inst.banco(), QStringLiteral("insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (7, 'SANTOS', 'SP')"));
    AnexoRelatorios anexo(inst.banco());
    const auto juntas = [](int n, const QString &junta) {
        QString sql = QStringLiteral("select 1 as N from RDB$DATABASE T0");
        for (int i = 1; i < n; ++i)
            sql += junta.arg(i);
        return sql;
    };
    QString ctes = QStringLiteral("with C1 as (select 1 as X from RDB$DATABASE A, RDB$DATABASE B)");
    for (int i = 2; i <= 6; ++i)
        ctes += QStringLiteral(", C%1 as (select 1 as X from C%2 A join C%2 B on 1 = 1)").arg(i).arg(i - 1);
    const QString emLinha = juntas(255, QStringLiteral(" join RDB$DATABASE T%1 on 1=1"));
    ASSERT_LT(emLinha.size(), 16384);
    const QByteArray casos[][2] = {
        {emLinha.toUtf8(), "lê 255 tabelas (máximo 32)."},
        {juntas(33, QStringLiteral(", RDB$DATABASE T%1")).toUtf8(), "lê 33 tabelas (máximo 32)."},
        {(ctes + QStringLiteral(" select * from C6")).toUtf8(), "lê 64 tabelas (máximo 32)."},
        {"select lpad(cast('' as blob sub_type text), 1000000000, 'x') as X from rdb$database",
         "não pode usar LPAD com um resultado que o texto da consulta não limita."},
        {"select rpad(CI_NOME, (select count(*) from CIDADES), 'x') as X from CIDADES", "não pode usar RPAD com"},
        {"select replace(cast(CI_NOME as blob sub_type text), 'A', 'AAAA') as X from CIDADES", "não pode usar REPLACE com"},
        {"select replace(CI_NOME, 'A', CI_NOME) as X from CIDADES", "não pode usar REPLACE com"},
        {"select overlay(CI_NOME placing CI_NOME from 1 for 0) as X from CIDADES", "não pode usar OVERLAY com"},
    };
    for (const auto &c : casos)
        EsperarRecusa(anexo, c[0].constData(), c[1].constData());

    // Within the bounds they run.
    EXPECT_EQ(Primeiro(anexo, juntas(32, QStringLiteral(" join RDB$DATABASE T%1 on 1=1"))), QStringLiteral("1"));
    EXPECT_EQ(Primeiro(anexo, ctes.section(QStringLiteral(", C6"), 0, 0) + QStringLiteral(" select count(*) as N from C5")),
              QStringLiteral("1"));
    EXPECT_EQ(Primeiro(anexo, QStringLiteral("select lpad(CI_CODIGO, 6, '0') || rpad(CI_ESTADO, 3, '.') || replace(CI_NOME, 'A', 'a') "
                                             "|| replace(CI_NOME, ascii_char(83), '') || overlay(CI_NOME placing 'X' from 1 for 1) "
                                             "|| extract(year from cast('2024-01-31' as date)) || substring(CI_NOME from 2 for 2) "
                                             "|| trim(leading 'S' from CI_NOME) as T from CIDADES")),
              QStringLiteral("000007SP.SaNTOSANTOXANTOS2024ANANTOS"));
}

namespace testeconsultas {

// Runs that would load far more than the budget, built from the catalogue
// crossed with itself: a child process runs each (VELQ_CONSULTA_PICO names
// it) and measures how far its peak resident size grows.
const struct
{
    const char *nome;
    const char *sql;
    const char *recusa;
} Volumosas[] = {
    {"largas", "select first 99999 lpad('', 8000, 'x') as A, lpad('', 8000, 'y') as B from RDB$RELATION_FIELDS, RDB$TYPES",
     "passou de 256 MB. Restrinja-a e tente de novo."},
    {"lista", "select list(T) as L from (select first 30000 lpad('', 8000, 'x') as T from RDB$RELATION_FIELDS, RDB$TYPES)",
     "trouxe na coluna \"L\" um valor de mais de 16 MB. Restrinja-a e tente de novo."},
};

// A figure of /proc/self/status, in bytes.
qint64 Estado(const char *campo)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &linha : f.readAll().split('\n')) {
        if (linha.startsWith(campo))
            return linha.mid(qstrlen(campo)).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

// Whether this test program, run again for `cenario` alone, passed.
bool PassouNoFilho(const char *cenario)
{
    const QByteArray programa = QCoreApplication::applicationFilePath().toLocal8Bit();
    const QByteArray filtro = QByteArrayLiteral("--gtest_filter=") + testing::UnitTest::GetInstance()->current_test_suite()->name() + '.'
                              + testing::UnitTest::GetInstance()->current_test_info()->name();
    const QByteArray ambiente = QByteArrayLiteral("VELQ_CONSULTA_PICO=") + cenario;
    const pid_t filho = fork();
    if (filho == 0) {
        putenv(const_cast<char *>(ambiente.constData()));
        execl(programa.constData(), programa.constData(), filtro.constData(), static_cast<char *>(nullptr));
        _exit(127);
    }
    int estado = 0;
    return filho > 0 && waitpid(filho, &estado, 0) == filho && WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
}

} // namespace testeconsultas

// A run is bounded by what it loads, counted as the rows arrive: rows of
// wide texts stop at 256 MB, a value over 16 MB is never read; either way
// the run's peak stays far below what the rows would take.
TEST(ConsultasRelatorio, BytesDaConsultaContadosAoChegaremAsLinhas)
{
    if (const char *cenario = getenv("VELQ_CONSULTA_PICO")) {
        InstalacaoTeste inst;
        AnexoRelatorios anexo(inst.banco());
        for (const auto &v : Volumosas) {
            if (qstrcmp(v.nome, cenario) != 0)
                continue;
            // The peak from here on.
            if (FILE *f = fopen("/proc/self/clear_refs", "w")) {
                fputs("5", f);
                fclose(f);
            }
            const qint64 antes = Estado("VmRSS:");
            try {
                ExecutorDoBanco(anexo)(Consulta(QString::fromUtf8(v.sql)), {});
                ADD_FAILURE() << "ran: " << v.sql;
            } catch (const std::runtime_error &e) {
                EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("A consulta \"Dados\" do relatório ") + QString::fromUtf8(v.recusa));
            }
            EXPECT_GT(antes, 0);
            EXPECT_LT(Estado("VmHWM:") - antes, qint64(600) * 1024 * 1024) << v.nome;
        }
        return;
    }
    for (const auto &v : Volumosas)
        EXPECT_TRUE(PassouNoFilho(v.nome)) << v.nome;
}

// Every query of the delivered templates and of the test templates passes
// the check and runs on the templates' attachment, its parameters null.
TEST(ConsultasRelatorio, ConsultasDosModelosEntreguesRodam)
{
    InstalacaoTeste inst;
    AnexoRelatorios anexo(inst.banco());
    QStringList arquivos;
    for (const QString &nome : ModelosEntregues())
        arquivos << QStringLiteral(":/relatorios/modelos/%1.vrel").arg(nome);
    for (const QString &nome : QDir(QStringLiteral(VELQ_SOURCE_DIR "/tests/user_reports/modelos")).entryList({QStringLiteral("*.vrel")}))
        arquivos << QStringLiteral(VELQ_SOURCE_DIR "/tests/user_reports/modelos/") + nome;
    int consultas = 0;
    for (const QString &arquivo : arquivos) {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
        for (const ConsultaModelo &c : LerModelo(f.readAll()).consultas) {
            ++consultas;
            EXPECT_EQ(RecusaConsulta(anexo.banco(), c), QString()) << arquivo.toStdString();
            EXPECT_NO_THROW(ExecutorDoBanco(anexo)(c, QVariantList(c.parametros.size()))) << arquivo.toStdString();
        }
    }
    EXPECT_GT(consultas, 0);
}
