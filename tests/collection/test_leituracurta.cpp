// A read made outside any transaction in a short one of its own.
#include "DataModuloTeste.h"
#include "TravaOutraEstacao.h"
#include "collection/LeituraCurta.h"
#include "platform/data/Conexao.h"
#include "platform/data/SqlQuery.h"
#include "platform/firebird/ComandoPreparado.h"

#include <gtest/gtest.h>

namespace leituracurta_teste {

QString Situacao(const QSqlDatabase &db)
{
    LeituraCurta leitura(db);
    QString s;
    {
        SqlQuery q(db);
        q.setSql(QStringLiteral("select RM_SITUACAO from REMESSA where RM_CONTA = :C and RM_NOSSONUMERO = :N"));
        q.setParam(QStringLiteral("C"), 0);
        q.setParam(QStringLiteral("N"), QStringLiteral("7"));
        q.open();
        s = q.eof() ? QStringLiteral("(nenhum)") : q.asString(QStringLiteral("RM_SITUACAO")).trimmed();
    }
    leitura.Fim();
    return s;
}

// Each read ends its transaction: the next one sees what another workstation
// committed in between, and the statement stays prepared for it.
TEST(LeituraCurta, EachReadSeesTheLatestCommitAndKeepsItsStatement)
{
    DataModuloTeste m;
    m.executar(QStringLiteral("insert into REMESSA (RM_CONTA, RM_NOSSONUMERO, RM_SITUACAO) values (0, '7', 'ATIVO')"));
    const int antes = ComandoPreparado::Guardados(m.db());
    EXPECT_EQ(Situacao(m.db()), QStringLiteral("ATIVO"));
    EXPECT_FALSE(Transacao::Aberta(m.db()));
    const int guardados = ComandoPreparado::Guardados(m.db());
    EXPECT_EQ(guardados, antes + 1);

    DadosConexao dados;
    dados.banco = m.inst.caminhoBanco();
    TravaOutraEstacao outra(dados, QStringLiteral("execute block returns (N integer) as begin "
                                                  "update REMESSA set RM_SITUACAO = 'LIQUIDADO' where RM_NOSSONUMERO = '7'; "
                                                  "N = 1; suspend; end"));
    outra.liberar(true);
    EXPECT_EQ(Situacao(m.db()), QStringLiteral("LIQUIDADO"));
    EXPECT_EQ(ComandoPreparado::Guardados(m.db()), guardados);
}

// Inside the caller's transaction the read sees its uncommitted writes and
// ends nothing: the caller can still roll them back.
TEST(LeituraCurta, InsideAnOpenTransactionItLeavesItToTheCaller)
{
    DataModuloTeste m;
    {
        Transacao t(m.db());
        m.executar(QStringLiteral("insert into REMESSA (RM_CONTA, RM_NOSSONUMERO, RM_SITUACAO) values (0, '7', 'ATIVO')"));
        EXPECT_EQ(Situacao(m.db()), QStringLiteral("ATIVO"));
        EXPECT_TRUE(Transacao::Aberta(m.db()));
        t.rollback();
    }
    EXPECT_EQ(Situacao(m.db()), QStringLiteral("(nenhum)"));
}

} // namespace leituracurta_teste
