#include "InstalacaoTeste.h"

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

int Cidades(const QSqlDatabase &db)
{
    SqlQuery q(db);
    q.setSql(QStringLiteral("select count(*) from CIDADES where CI_NOME starting with 'CIDADE'"));
    q.open();
    return q.value(0).toInt();
}

} // namespace testeconsultas

using namespace testeconsultas;

TEST(ConsultasRelatorio, SelectComParametrosLigadosRodaEOsDemaisSaoRecusados)
{
    InstalacaoTeste inst;
    QSqlDatabase db = inst.banco();
    for (const char *sql : {"insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (1, 'CIDADE UM', 'SP')",
                            "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (2, 'CIDADE DOIS', 'MG')",
                            "insert into CONFIGURACOES (CF_NOMEIMOB, CF_PIX_SENHA) values ('IMOB', 'segredo')"})
        SqlQuery::executarDireto(db, QString::fromLatin1(sql));

    // A value typed into a parameter stays a value.
    const auto fonte = ExecutarConsulta(
        db, Consulta(QStringLiteral("select CI_CODIGO, CI_NOME from CIDADES where CI_ESTADO = :PUF or CI_NOME = :PNOME"),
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
        {"execute procedure GRAVA_LOG('CIDADES', 'I', 1)", "deve ser um único SELECT."},
        {"insert into CIDADES (CI_CODIGO, CI_NOME) values (3, 'CIDADE TRES')", "deve ser um único SELECT."},
        {"select CI_NOME from CIDADES; delete from CIDADES", "deve ser um único SELECT: "},
        {"select CI_NOME from CIDADES with lock", "não pode travar registros."},
        {"select CI_NOME from CIDADES for update", "não pode travar registros."},
        {"select cf_pix_senha from CONFIGURACOES", "lê um dado protegido (CF_PIX_SENHA)."},
        {"select US_SENHA as S from USUARIO", "lê um dado protegido (US_SENHA)."},
    };
    for (const auto &c : casos) {
        const ConsultaModelo consulta = Consulta(QString::fromUtf8(c.sql));
        const QString recusa = RecusaConsulta(db, consulta);
        EXPECT_TRUE(recusa.startsWith(QStringLiteral("A consulta \"Dados\" do relatório "))) << recusa.toStdString();
        EXPECT_TRUE(recusa.contains(QString::fromUtf8(c.recusa))) << c.sql << ": " << recusa.toStdString();
        EXPECT_THROW(ExecutarConsulta(db, consulta, {}), std::runtime_error) << c.sql;
    }
    // Every column of the settings row names no secret, but the rows would
    // carry them: refused when run.
    try {
        ExecutarConsulta(db, Consulta(QStringLiteral("select * from CONFIGURACOES")), {});
        ADD_FAILURE() << "select * from CONFIGURACOES ran";
    } catch (const std::runtime_error &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("lê um dado protegido (CF_"))) << e.what();
    }
    EXPECT_EQ(Cidades(db), 2);
    SqlQuery nomes(db);
    nomes.setSql(QStringLiteral("select CI_NOME from CIDADES where CI_CODIGO = 1"));
    nomes.open();
    EXPECT_EQ(nomes.asString(QStringLiteral("CI_NOME")), QStringLiteral("CIDADE UM"));
}
