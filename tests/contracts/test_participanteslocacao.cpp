// The contract's owner shares rebuilt from its property's co-owners.
#include "ContratosTeste.h"
#include "contracts/ParticipantesLocacao.h"
#include "platform/data/Conexao.h"

#include <gtest/gtest.h>

namespace participanteslocacao_teste {

// Checks that copying a property's co-owners into a contract replaces the contract's shares and
// obeys a transaction opened by the caller. The fixture gives property 2 two co-owners and puts a
// different client on contracts 1 and 2, so stale or misplaced rows show up. Each step calls the
// copy and reads the table back as one line of text.
class ParticipantesLocacaoTest : public ::testing::Test
{
protected:
    ParticipantesLocacaoTest()
    {
        // The base rows come first: the update below changes an existing co-owner row of property
        // 2.
        ContratosTeste::Inserir(m);
        for (const char *sql : {"update IMOVELPARTICIPANTES set IP_PERCENTUAL = 60 where IP_IMOVEL = 2",
                                "insert into IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE, IP_PERCENTUAL) values (2, 11, 40)",
                                "insert into LOCACAOPARTICIPANTES (LP_LOCACAO, LP_CLIENTE, LP_PERCENTUAL) values (2, 12, 100)",
                                "insert into LOCACAOPARTICIPANTES (LP_LOCACAO, LP_CLIENTE, LP_PERCENTUAL) values (1, 12, 100)"})
            m.executar(QString::fromLatin1(sql));
    }

    // Gives "client=share" pairs joined by spaces, ordered by client so the text is stable; a
    // contract without shares gives an empty string.
    QString partes(int locacao) const
    {
        SqlQuery q(m.db());
        q.setSql(QStringLiteral("select LP_CLIENTE, LP_PERCENTUAL from LOCACAOPARTICIPANTES where LP_LOCACAO = :L order by LP_CLIENTE"));
        q.setParam(QStringLiteral("L"), locacao);
        q.open();
        QStringList r;
        for (; !q.eof(); q.next())
            r << q.asString(QStringLiteral("LP_CLIENTE")) + u'=' + q.asCurrency(QStringLiteral("LP_PERCENTUAL")).toSql();
        return r.join(u' ');
    }

    DataModuloTeste m;
};

} // namespace participanteslocacao_teste
using namespace participanteslocacao_teste;

TEST_F(ParticipantesLocacaoTest, TheSharesFollowThePropertysCoOwnersInTheCallersTransaction)
{
    {
        // Never committed, so leaving the block undoes the copy; a commit inside the copy would
        // make the check after the block fail.
        Transacao t(m.db());
        CopiarParticipantesImovel(m.db(), 2, 2);
        EXPECT_EQ(partes(2), "10=60.00 11=40.00");
    } // rolled back with the caller's transaction
    EXPECT_EQ(partes(2), "12=100.00");

    CopiarParticipantesImovel(m.db(), 2, 2);
    // Client 12's old 100 is gone, so the copy replaces the rows and does not add to them.
    EXPECT_EQ(partes(2), "10=60.00 11=40.00");
    // A property without co-owners leaves none; other contracts keep theirs.
    CopiarParticipantesImovel(m.db(), 2, 3);
    EXPECT_EQ(partes(2), "");
    // Contract 1 held the same client as contract 2, so a delete not limited to the contract would
    // show here.
    EXPECT_EQ(partes(1), "12=100.00");
}
