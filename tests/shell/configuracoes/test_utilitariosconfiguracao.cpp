/*
 * Runs the maintenance routines of UtilitariosConfiguracao against a test database and checks the
 * rows they leave behind. Each test inserts its rows as literal SQL or through a parameterised
 * query, calls the routine with dm.db(), then reads the tables back, mostly flattened into one
 * string for a single comparison. The tests on repasse links share a richer data set loaded in
 * SetUp, while the others fill the tables themselves. Dates and progress callbacks are passed in
 * by the tests, so the results don't depend on the day of the run.
 */
#include "DataModuloTeste.h"
#include "shell/configuracoes/UtilitariosConfiguracao.h"
#include "common/library/Segredos.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace UtilitariosConfiguracao;

namespace utilitariosconfiguracao_teste {

class UtilitariosBanco : public ::testing::Test
{
protected:
    // Statements run in list order, so rows that others refer to must come first. The literals are
    // read as UTF-8, which keeps accented names such as JOÃO intact.
    void executar(std::initializer_list<const char *> sqls)
    {
        for (const char *sql : sqls)
            dm.executar(QString::fromUtf8(sql));
    }
    // Flattens a result set: columns are joined by "|" and rows by ";", so two rows of two columns
    // read "1|41;2|42". No rows gives an empty string. The query needs an "order by" whenever more
    // than one row can come back, or the comparison would depend on the order the database picks.
    QString linhas(const QString &sql)
    {
        SqlQuery q(dm.db());
        q.setSql(sql);
        q.open();
        QStringList todas;
        for (; !q.eof(); q.next()) {
            QStringList colunas;
            // A null becomes an empty cell, so "4|" means row 4 has no link. An empty string would
            // look the same.
            for (int i = 0; i < q.fieldNames().size(); ++i)
                colunas.append(q.value(i).isNull() ? QString() : q.value(i).toString());
            todas.append(colunas.join(u'|'));
        }
        return todas.join(u';');
    }

    // googletest builds a new fixture object for each test, so each test gets its own instance.
    DataModuloTeste dm;
};


} // namespace utilitariosconfiguracao_teste
using namespace utilitariosconfiguracao_teste;

class Repasses : public UtilitariosBanco
{
protected:
    void SetUp() override
    {
        // LANCLOC codes 3, 1 and 2 are inserted out of order and carry old links 1, 9 and 2, so
        // neither insertion order nor the old numbers can produce the expected sequence by
        // accident. LANCLOC 4 matches LANCLOC 3 in month, value and group but has no link, and
        // must stay without one.
        executar({
            "insert into CLIENTES (CL_CODIGO, CL_NOME) values (1, 'DONO')",
            "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO) values (1, 'RUA A')",
            "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO) values (10, 1, 1)",
            "update CONFIGURACOES set CF_CODLANCREPASSE = 40",
            // Linked tenant entries: by value and group, by a description holding "%" and a quote, group 0 by value.
            "insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_MESREF, LL_VALOR, LL_GRUPO, LL_DESCRICAO, LL_CODLANCREPASSE) "
            "values (3, 10, '03/26', 150.00, 5, 'CONDOMINIO', 1)",
            "insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_MESREF, LL_VALOR, LL_GRUPO, LL_DESCRICAO, LL_CODLANCREPASSE) "
            "values (1, 10, '03/26', 99.00, 7, 'IPTU 5% D''AGUA', 9)",
            "insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_MESREF, LL_VALOR, LL_GRUPO, LL_DESCRICAO, LL_CODLANCREPASSE) "
            "values (2, 10, '04/26', 80.00, 0, 'LUZ', 2)",
            "insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_MESREF, LL_VALOR, LL_GRUPO, LL_DESCRICAO) "
            "values (4, 10, '03/26', 150.00, 5, 'SEM VINCULO')",
            "insert into LANCPRO (LP_CODIGO, LP_LOCACAO, LP_MESREF, LP_VALOR, LP_GRUPO, LP_DESCRICAO, LP_CODLANCREPASSE) "
            "values (1, 10, '03/26', 150.00, 5, 'REPASSE COND', 77)",
            "insert into LANCPRO (LP_CODIGO, LP_LOCACAO, LP_MESREF, LP_VALOR, LP_GRUPO, LP_DESCRICAO) "
            "values (2, 10, '03/26', 1.00, 7, 'REP IPTU 5% D''AGUA X')",
            "insert into LANCPRO (LP_CODIGO, LP_LOCACAO, LP_MESREF, LP_VALOR, LP_GRUPO, LP_DESCRICAO) "
            "values (3, 10, '03/26', 1.00, 7, 'IPTU 50 DAGUA')",
            "insert into LANCPRO (LP_CODIGO, LP_LOCACAO, LP_MESREF, LP_VALOR, LP_GRUPO, LP_DESCRICAO) "
            "values (4, 10, '04/26', 80.00, 3, 'QUALQUER')",
            "insert into LANCPRO (LP_CODIGO, LP_LOCACAO, LP_MESREF, LP_VALOR, LP_GRUPO, LP_DESCRICAO) "
            "values (5, 10, '04/26', 2.00, 3, 'Taxa Adm 10%')",
            "insert into LANCPRO (LP_CODIGO, LP_LOCACAO, LP_MESREF, LP_VALOR, LP_GRUPO, LP_DESCRICAO) "
            "values (6, 10, '05/26', 80.00, 3, 'OUTRO MES')",
        });
    }
    // Snapshot of what VincularRepasses may change: both link columns and the counter in
    // CONFIGURACOES, separated by "#".
    QString estado()
    {
        return linhas(QStringLiteral("select LL_CODIGO, LL_CODLANCREPASSE from LANCLOC order by LL_CODIGO")) + u'#'
               + linhas(QStringLiteral("select LP_CODIGO, LP_CODLANCREPASSE from LANCPRO order by LP_CODIGO")) + u'#'
               + linhas(QStringLiteral("select CF_CODLANCREPASSE from CONFIGURACOES"));
    }
};

TEST_F(Repasses, CodigosNovosEmOrdemEVinculosPorValorTaxaOuDescricao)
{
    QString rastro;
    VincularRepasses(dm.db(), [&](const QString &t) { rastro = t; });
    EXPECT_TRUE(rastro.isEmpty());
    // LL 1 → 41, 2 → 42, 3 → 43; the "%" and the quote of a description are literal.
    EXPECT_EQ(linhas(QStringLiteral("select LL_CODIGO, LL_CODLANCREPASSE from LANCLOC order by LL_CODIGO")),
              QStringLiteral("1|41;2|42;3|43;4|"));
    // Entry 1 swaps its old 77 for 43 through month, value 150.00 and group 5. Entry 2 gets 41
    // because its text contains the whole description of LANCLOC 1; entry 3 would match only if
    // "%" acted as a wildcard, so it stays empty. Entry 4 gets 42 by value although its group is
    // 3, since LANCLOC 2 has group 0. Entry 5 differs in value and gets 42 as a "Taxa Adm" entry
    // of the same month. Entry 6 has the value 80.00 but another month.
    EXPECT_EQ(linhas(QStringLiteral("select LP_CODIGO, LP_CODLANCREPASSE from LANCPRO order by LP_CODIGO")),
              QStringLiteral("1|43;2|41;3|;4|42;5|42;6|"));
    // The counter started at 40 and the codes given were 41 to 43, so it ends one past the last
    // code used.
    EXPECT_EQ(dm.ler(QStringLiteral("select CF_CODLANCREPASSE from CONFIGURACOES")).toInt(), 44);
}

TEST_F(Repasses, FalhaNoMeioDeixaTudoComoEstava)
{
    const QString antes = estado();
    // The trigger raises only when entry 4 receives a link; an update that leaves the column null
    // passes. Entry 4 belongs to LANCLOC 2, the second of the three linked entries, so the failure
    // comes in the middle of the work.
    executar({"CREATE EXCEPTION EX_TESTE 'falha injetada'",
              "CREATE TRIGGER TR_FALHA FOR LANCPRO ACTIVE BEFORE UPDATE AS BEGIN IF (NEW.LP_CODIGO = 4 AND NEW.LP_CODLANCREPASSE "
              "IS NOT NULL) THEN EXCEPTION EX_TESTE; END"});
    QString rastro;
    EXPECT_ANY_THROW(VincularRepasses(dm.db(), [&](const QString &t) { rastro = t; }));
    // Equality covers the old links too, such as 77 on entry 1, and the counter still at 40.
    EXPECT_EQ(estado(), antes);
    // The trace must carry both the failing statement and its parameter values, here the lease
    // code 10.
    EXPECT_TRUE(rastro.contains(QStringLiteral("update LANCPRO"))) << rastro.toStdString();
    EXPECT_TRUE(rastro.contains(QStringLiteral(":PLOCACAO = 10"))) << rastro.toStdString();
}

TEST_F(UtilitariosBanco, UsuariosDoSitePreenchemSoOQueFalta)
{
    executar({
        "insert into CLIENTES (CL_CODIGO, CL_NOME) values (1, 'JOÃO DA SILVA')",
        "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_USUARIOSITE) values (2, 'MARIA', 'maria')",
        "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_SENHASITE) values (3, 'A&B LTDA', 'segredo')",
        "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_USUARIOSITE, CL_SENHASITE) values (4, 'COMPLETO', 'comp', 'x1')",
    });
    QList<std::pair<int, int>> passos;
    // The last callback fails the test if it is called at all, since no user name here should be
    // reported.
    GerarUsuariosSite(dm.db(), [&](int p, int t) { passos.append({p, t}); }, [](const QString &u) { ADD_FAILURE() << u.toStdString(); });
    // The total is 3, not 4, because client 4 already has both user and password and isn't
    // counted.
    EXPECT_EQ(passos, (QList<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
    const QRegularExpression senha(QStringLiteral("^[a-fA-F0-9]{6}$"));
    SqlQuery q(dm.db());
    q.setSql(QStringLiteral("select CL_CODIGO, CL_USUARIOSITE, CL_SENHASITE from CLIENTES order by CL_CODIGO"));
    q.open();
    // A generated name is the first three characters of the client's name plus the code, with "&"
    // turned into a space: "A&B LTDA" with code 3 gives "A B3". Existing names are kept.
    const QStringList usuarios{QStringLiteral("JOÃ1"), QStringLiteral("maria"), QStringLiteral("A B3"), QStringLiteral("comp")};
    for (int i = 0; !q.eof(); q.next(), ++i) {
        EXPECT_EQ(q.asString(QStringLiteral("CL_USUARIOSITE")), usuarios.at(i));
        const QString s = q.asString(QStringLiteral("CL_SENHASITE"));
        if (i == 2) {
            EXPECT_EQ(s, QStringLiteral("segredo"));
        } else if (i == 3) {
            EXPECT_EQ(s, QStringLiteral("x1"));
        } else {
            // Clients 1 and 2 had no password, so theirs is new: stored encrypted, and six
            // hexadecimal digits once decrypted.
            EXPECT_TRUE(Segredos::EstaCifrado(s)) << s.toStdString();
            EXPECT_TRUE(senha.match(Segredos::Decifrar(s)).hasMatch());
        }
    }
    EXPECT_EQ(UsuarioSite(QStringLiteral("A&B LTDA"), 3), QStringLiteral("A B3"));
}

TEST_F(UtilitariosBanco, BoletosDosEstadosAtivosDosUltimos180Dias)
{
    const QDate hoje(2026, 6, 30);
    struct Caso { const char *situacao; QDate data; const char *esperado; };
    // The limit is inclusive: 180 days before 30 June 2026 is 1 January and still counts, while 31
    // December 2025 doesn't. The last two rows are recent enough but have a status that isn't
    // republished.
    const Caso casos[] = {
        {"ATIVO", hoje.addDays(-180), "N"},
        {"CONFIRMADO", hoje, "N"},
        {"ATIVO", hoje.addDays(-181), "S"},
        {"BAIXADO", hoje, "S"},
        {"CANCELADO", hoje.addDays(-1), "S"},
    };
    int n = 0;
    for (const Caso &c : casos) {
        SqlQuery q(dm.db());
        // Each row starts as sent ('S'), so an 'N' afterwards can only come from
        // RepublicarBoletos.
        q.setSql(QStringLiteral("insert into REMESSA (RM_CONTA, RM_NOSSONUMERO, RM_SITUACAO, RM_DOCUMENTODATA, RM_ENVIADOSITE) "
                                "values (1, :N, :S, :D, 'S')"));
        q.setParam(QStringLiteral("N"), QString::number(++n));
        q.setParam(QStringLiteral("S"), QString::fromLatin1(c.situacao));
        q.setParam(QStringLiteral("D"), c.data);
        q.execSql();
    }
    RepublicarBoletos(dm.db(), hoje);
    // The number is sorted as an integer because, as text, 10 would come before 2.
    EXPECT_EQ(linhas(QStringLiteral("select RM_ENVIADOSITE from REMESSA order by cast(RM_NOSSONUMERO as integer)")),
              QStringLiteral("N;N;S;S;S"));
}

TEST_F(UtilitariosBanco, GarantiaDosLancamentosDoProprietario)
{
    executar({
        "insert into CLIENTES (CL_CODIGO, CL_NOME) values (1, 'DONO')",
        "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO) values (1, 'RUA A')",
        "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_GARANTIA) values (10, 1, 1, 'S')",
        "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_GARANTIA) values (11, 1, 1, 'N')",
        "insert into LANCPRO (LP_CODIGO, LP_LOCACAO, LP_COMGARANTIA) values (1, 10, 'N')",
        "insert into LANCPRO (LP_CODIGO, LP_LOCACAO, LP_COMGARANTIA) values (2, 11, 'S')",
    });
    const QString sql = QStringLiteral("select LP_COMGARANTIA from LANCPRO order by LP_CODIGO");
    // With "P" each entry takes the guarantee of its own lease. Both start with the opposite
    // value, so both have to change.
    GarantirLancamentosProprietario(dm.db(), QStringLiteral("P"));
    EXPECT_EQ(linhas(sql), QStringLiteral("S;N"));
    // "S" and "N" override the lease for all entries; each call works on what the previous one
    // left.
    GarantirLancamentosProprietario(dm.db(), QStringLiteral("S"));
    EXPECT_EQ(linhas(sql), QStringLiteral("S;S"));
    GarantirLancamentosProprietario(dm.db(), QStringLiteral("N"));
    EXPECT_EQ(linhas(sql), QStringLiteral("N;N"));
}
