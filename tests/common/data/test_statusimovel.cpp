// A property's status worked out again, with its website marks.
#include "DataModuloTeste.h"
#include "GravadorDialogos.h"
#include "common/data/StatusImovel.h"
#include "platform/data/Conexao.h"

#include <gtest/gtest.h>

namespace statusimovel_teste {

// A row of the table: what semear stores for one property, then what AtualizarStatusImovel should
// return and leave behind. The packed texts hold one letter per column, in the order given.
struct Caso
{
    const char *nome;
    const char *reserva;   // RE_STATUS of a reservation, "" none
    const char *locacao;   // "A" running, "F" ended, "X" deleted, "" none
    const char *venda;     // VE_EXCLUIDA of a sale, "" none
    const char *ofertas;   // IM_OFERTA_VENDA + IM_OFERTA_LOCACAO
    const char *antes;     // IM_STATUS + IM_SITENORMAL + IM_SITESITUACAO
    bool mudou;
    const char *depois;    // IM_STATUS + IM_SITENORMAL + IM_SITESITUACAO + IM_OFERTA_LOCACAO
};

const Caso Casos[] = {
    {"reserved", "A", "", "", "SN", "DNN", true, "RNNN"},
    {"a cancelled reservation does not count", "C", "", "", "SN", "DNN", false, "DNNN"},
    {"a contract outranks a reservation", "A", "A", "", "SN", "RNN", true, "LNNN"},
    {"a sale outranks both", "A", "A", "N", "SN", "LNN", true, "VNNN"},
    {"deleted sale and contract, ended contract", "", "X", "S", "SN", "DNN", false, "DNNN"},
    {"free and offered for nothing", "", "F", "", "NN", "DNN", true, "INNN"},
    {"published and sold: off the site", "", "", "N", "SN", "DSP", true, "VNEN"},
    {"listed, for both, rented: for sale only", "", "A", "", "SS", "DSP", true, "LSAN"},
    {"listed, for rent only, rented: off the site", "", "A", "", "NS", "DSP", true, "LNES"},
    {"listed, rent ended, for rent again", "", "F", "", "NS", "LSP", true, "DSAS"},
    {"listed, rent ended, for sale only", "", "F", "", "SN", "LSA", true, "DNEN"},
    {"withdrawn while to include stays as it is", "", "", "", "NN", "DSI", true, "ISIN"},
    {"reserved while published: marks untouched", "A", "", "", "SS", "DSP", true, "RSPS"},
};

class StatusImovelTest : public ::testing::Test
{
protected:
    StatusImovelTest() { m.executar(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME) values (1, 'DONO')")); }

    // Property, reservation, contract and sale share one code, so each case has its own records
    // and the whole table of cases fits in one database.
    void semear(int codigo, const Caso &c)
    {
        const QString cod = QString::number(codigo);
        const auto letra = [](const char *texto, int i) { return QString(QChar::fromLatin1(texto[i])); };
        SqlQuery q(m.db());
        q.setSql(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_PROPIETARIO, IM_OFERTA_VENDA, IM_OFERTA_LOCACAO, IM_STATUS, "
                                "IM_SITENORMAL, IM_SITESITUACAO) values (:C, 1, :OV, :OL, :ST, :SN, :SS)"));
        q.setParam(QStringLiteral("C"), codigo);
        q.setParam(QStringLiteral("OV"), letra(c.ofertas, 0));
        q.setParam(QStringLiteral("OL"), letra(c.ofertas, 1));
        q.setParam(QStringLiteral("ST"), letra(c.antes, 0));
        q.setParam(QStringLiteral("SN"), letra(c.antes, 1));
        q.setParam(QStringLiteral("SS"), letra(c.antes, 2));
        q.execSql();
        if (*c.reserva)
            m.executar(QStringLiteral("insert into RESERVAS (RE_CODIGO, RE_IMOVEL, RE_STATUS) values (%1, %1, '%2')").arg(cod, c.reserva));
        const QString locacao = QString::fromLatin1(c.locacao);
        // X stores a contract marked deleted with no end date, F one not deleted but ended, A one
        // neither deleted nor ended.
        if (!locacao.isEmpty())
            m.executar(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_EXCLUIDA, LO_DATAFIMLOCACAO) values (%1, %1, '%2', %3)")
                           .arg(cod, locacao == QLatin1String("X") ? QStringLiteral("S") : QStringLiteral("N"),
                                locacao == QLatin1String("F") ? QStringLiteral("'2024-01-31'") : QStringLiteral("null")));
        if (*c.venda)
            m.executar(QStringLiteral("insert into VENDAS (VE_CODIGO, VE_IMOVEL, VE_EXCLUIDA) values (%1, %1, '%2')").arg(cod, c.venda));
    }

    // The four columns are joined in the order of Caso::depois. A null in one of them would make
    // the whole text null and so come back empty.
    QString marcas(int codigo) const
    {
        return m.ler(QStringLiteral("select IM_STATUS || IM_SITENORMAL || IM_SITESITUACAO || IM_OFERTA_LOCACAO from IMOVEIS "
                                    "where IM_CODIGO = %1")
                         .arg(codigo))
            .toString();
    }

    // Counts the logged updates of the whole table, so callers compare before and after.
    int alteracoesImoveis() const
    {
        return m.ler(QStringLiteral("select count(*) from LOG where TABELA = 'IMOVEIS' and EVENTO = 'A'")).toInt();
    }

    DataModuloTeste m;
};

TEST_F(StatusImovelTest, PrecedenceAndWebsiteMarksFollowTheTableOfCases)
{
    int codigo = 0;
    for (const Caso &c : Casos) {
        semear(++codigo, c);
        // Counted after the seeding, so the difference is the work of the status update alone; the
        // status and its marks have to go out in one statement to give 1.
        const int antes = alteracoesImoveis();
        EXPECT_EQ(AtualizarStatusImovel(m.db(), QString::number(codigo)), c.mudou) << c.nome;
        EXPECT_EQ(marcas(codigo), QString::fromLatin1(c.depois)) << c.nome;
        EXPECT_EQ(alteracoesImoveis() - antes, c.mudou ? 1 : 0) << c.nome << ": one write or none";
        // The second call finds the stored state already right and has to return false, which
        // keeps repeated calls from filling the log.
        EXPECT_FALSE(AtualizarStatusImovel(m.db(), QString::number(codigo))) << c.nome << ": nothing left to change";
    }
    EXPECT_FALSE(AtualizarStatusImovel(m.db(), QStringLiteral("999")));
}

TEST_F(StatusImovelTest, RunsInTheCallersTransactionAndAFailureUndoesItsOwnWritesOnly)
{
    semear(1, Casos[7]);
    semear(2, Casos[6]);
    {
        // Leaving the block without commit rolls back, so property 1 is DSP again with its rental
        // offer S.
        Transacao t(m.db());
        EXPECT_TRUE(AtualizarStatusImovel(m.db(), QStringLiteral("1")));
    }
    EXPECT_EQ(marcas(1), QStringLiteral("DSPS")) << "the caller's rollback takes the status back";

    // The trigger refuses a status of V and lets others pass: property 2, which is sold, fails
    // while property 1 goes to L in the same transaction.
    m.executar(QStringLiteral("CREATE EXCEPTION E_TESTE 'venda bloqueada'"));
    m.executar(QStringLiteral("CREATE TRIGGER T_TESTE FOR IMOVEIS BEFORE UPDATE AS BEGIN IF (NEW.IM_STATUS = 'V') THEN "
                              "EXCEPTION E_TESTE; END"));
    GravadorDialogos dialogos;
    dialogos.aceitarTodos();
    Transacao t(m.db());
    EXPECT_TRUE(AtualizarStatusImovel(m.db(), QStringLiteral("1")));
    EXPECT_FALSE(AtualizarStatusImovel(m.db(), QStringLiteral("2")));
    // The failed update has to leave the transaction usable: this commit still stores property 1.
    t.commit();
    ASSERT_EQ(dialogos.pedidos().size(), 1);
    EXPECT_TRUE(dialogos.ultimo().texto.startsWith(QStringLiteral("Falha ao executar SQL:\nupdate IMOVEIS set IM_STATUS")));
    EXPECT_TRUE(dialogos.ultimo().texto.contains(QStringLiteral("venda bloqueada")));
    EXPECT_EQ(marcas(1), QStringLiteral("LSAN"));
    EXPECT_EQ(marcas(2), QStringLiteral("DSPN")) << "neither status nor marks of the failed one";
}

} // namespace statusimovel_teste
