// The owner payout simulation on a real database.
#include "DataModuloTeste.h"
#include "GravadorDialogos.h"
#include "clients/USimulacaoContas.h"
#include "platform/ui/DbGrid.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace simulacaocontas_teste {

// Owner 1 of property 1 (rented by rental 1 for 1.000,00, the property's own
// fee 10 %); client 2 holds half of property 2 (rental 2, 2.000,00 at 10 %).
class SimulacaoTest : public ::testing::Test
{
protected:
    // Client 3 is the tenant of both rentals and also owns property 2. Both rentals take the fee
    // of their property, and the properties keep their own 10 %, so the owner's 7 % has no effect
    // until a test changes the flags.
    SimulacaoTest()
    {
        for (const char *sql : {
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_TAXASCONFIGURACOES, CL_COMISSAOLOCACAO) values (1, 'DONO', 'N', 7)",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (2, 'SOCIA')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (3, 'INQUILINO')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_TAXASPROPRIETARIO, IM_COMISSAOLOCACAO) "
                 "values (1, 'RUA A, 10', 1, 'N', 10)",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_TAXASPROPRIETARIO, IM_COMISSAOLOCACAO) "
                 "values (2, 'RUA B, 20', 3, 'N', 10)",
                 "insert into IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE, IP_PERCENTUAL) values (2, 2, 50)",
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_VALOR, LO_ATIVA, LO_EXCLUIDA, LO_TAXASIMOVEL) "
                 "values (1, 1, 3, 1000, 'S', 'N', 'S')",
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_VALOR, LO_ATIVA, LO_EXCLUIDA, LO_TAXASIMOVEL) "
                 "values (2, 2, 3, 2000, 'S', 'N', 'S')",
             })
            m.executar(QString::fromLatin1(sql));
    }

    // Gives one text per rental, "code rent share", and the total last. The share has four
    // decimals and the total is in reais, so one comparison shows both the exact amount and its
    // rounding.
    QStringList linhas(int cliente)
    {
        QStringList r;
        const Simulacao s = SimulacaoPagamento::Simular(m.dm, cliente);
        // The code goes in with its own arg() because the form that takes several values at once
        // accepts only strings; that call then fills %2 and %3.
        for (const LinhaSimulacao &l : s.linhas)
            r << QStringLiteral("%1 %2 %3").arg(l.locacao).arg(l.valorLocacao.toBr(), l.valor.toSql(4));
        r << SimulacaoPagamento::TextoTotal(s.total);
        return r;
    }

    DataModuloTeste m;
};

} // namespace simulacaocontas_teste
using namespace simulacaocontas_teste;

// Builds on the seeded data step by step, so each result includes the changes made before it.
TEST_F(SimulacaoTest, ExemplosDeDonoParticipanteESocio)
{
    // 1.000,00 less the 10 % fee.
    EXPECT_EQ(linhas(1), (QStringList{"1 1.000,00 900.0000", "R$ 900,00"}));
    // Client 2 now gets 30 % of rental 1. The share is taken after the fee: 900 less 270 leaves
    // 630 for the owner. The simulation of client 2 below still lists only rental 2, the one of
    // the property it co-owns.
    m.executar(QStringLiteral("insert into LOCACAOPARTICIPANTES (LP_LOCACAO, LP_CLIENTE, LP_PERCENTUAL) values (1, 2, 30)"));
    EXPECT_EQ(linhas(1), (QStringList{"1 1.000,00 630.0000", "R$ 630,00"})) << "less the rental participants' shares";
    EXPECT_EQ(linhas(2), (QStringList{"2 2.000,00 900.0000", "R$ 900,00"})) << "a co-owner's share of the property";

    // 1234.57 less 10 % is 1111.113, and 33.33 % of that is 370.33396, kept as 370.3340. Rounding
    // the fee to cents first would give 370.3330, so only the total may be rounded to cents.
    m.executar(QStringLiteral("update IMOVELPARTICIPANTES set IP_PERCENTUAL = 33.33"));
    m.executar(QStringLiteral("update LOCACOES set LO_VALOR = 1234.57 where LO_CODIGO = 2"));
    EXPECT_EQ(linhas(2), (QStringList{"2 1.234,57 370.3340", "R$ 370,33"})) << "a share kept to four decimals";

    // Rental 3 is inactive but not archived, rental 4 active but archived: each fails just one of
    // the two conditions, so both are tested.
    m.executar(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_VALOR, LO_ATIVA, LO_EXCLUIDA) "
                              "values (3, 1, 3, 500, 'N', 'N')"));
    m.executar(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_VALOR, LO_ATIVA, LO_EXCLUIDA) "
                              "values (4, 1, 3, 500, 'S', 'S')"));
    EXPECT_EQ(linhas(1), (QStringList{"1 1.000,00 630.0000", "R$ 630,00"})) << "inactive and archived rentals are left out";
}

// The fee is looked up along a chain: rental, property, owner, general configuration. An 'S' in
// the flag of one level passes the question to the next, and the first level without it decides,
// giving 0 when it has no fee.
TEST_F(SimulacaoTest, CadeiaDaTaxaDeAdministracao)
{
    m.executar(QStringLiteral("update CONFIGURACOES set CF_TAXAADM = 8"));
    // The update went straight to the database, so the data set of the configuration has to be
    // read again to hold the 8.
    m.dm.cds_configuracoes.refresh();
    // The first three fields are the "set" parts of the updates to the rental, its property and
    // its owner; taxa is the fee they must give. In the third case the rental's own 12 is ignored,
    // because its flag hands over to the property's 10.
    const struct
    {
        const char *locacao;
        const char *imovel;
        const char *cliente;
        const char *taxa;
    } casos[] = {
        {"LO_TAXASIMOVEL = 'N', LO_TAXAADM = 12", "IM_TAXASPROPRIETARIO = 'N'", "CL_TAXASCONFIGURACOES = 'N'", "12,00"},
        {"LO_TAXASIMOVEL = null, LO_TAXAADM = null", "IM_TAXASPROPRIETARIO = 'N'", "CL_TAXASCONFIGURACOES = 'N'", "0,00"},
        {"LO_TAXASIMOVEL = 'S', LO_TAXAADM = 12", "IM_TAXASPROPRIETARIO = 'N', IM_COMISSAOLOCACAO = 10", "CL_TAXASCONFIGURACOES = 'N'", "10,00"},
        {"LO_TAXASIMOVEL = 'S'", "IM_TAXASPROPRIETARIO = 'N', IM_COMISSAOLOCACAO = null", "CL_TAXASCONFIGURACOES = 'N'", "0,00"},
        {"LO_TAXASIMOVEL = 'S'", "IM_TAXASPROPRIETARIO = 'S'", "CL_TAXASCONFIGURACOES = 'N', CL_COMISSAOLOCACAO = 7", "7,00"},
        {"LO_TAXASIMOVEL = 'S'", "IM_TAXASPROPRIETARIO = 'S'", "CL_TAXASCONFIGURACOES = 'S'", "8,00"},
    };
    // Columns that a case doesn't name keep the value of the case before. In the last one the
    // owner still has a fee of 7, yet the general 8 is expected because the flag passes it by.
    for (const auto &c : casos) {
        m.executar(QStringLiteral("update LOCACOES set %1 where LO_CODIGO = 1").arg(QString::fromLatin1(c.locacao)));
        m.executar(QStringLiteral("update IMOVEIS set %1 where IM_CODIGO = 1").arg(QString::fromLatin1(c.imovel)));
        m.executar(QStringLiteral("update CLIENTES set %1 where CL_CODIGO = 1").arg(QString::fromLatin1(c.cliente)));
        EXPECT_EQ(SimulacaoPagamento::PercentualTaxaAdministracao(m.dm, 1).toBr(), QString::fromLatin1(c.taxa)) << c.locacao << " " << c.imovel;
    }
}

// Opens the dialog for an owner with a payment schedule, for one without, and for a client with no
// rentals.
TEST_F(SimulacaoTest, DialogoMostraLocacoesTotalEContasDaProgramacao)
{
    // One schedule with two accounts. Its shares are amounts and not percentages: the first
    // account takes 300 and the second, with 0, what is left of the 900, so 600.
    for (const char *sql : {
             "insert into CLIFORMAPAG (CF_CLIENTE, CF_CODIGO, CF_FIXO, CF_TIPO) values (1, 1, 'P', 'V')",
             "insert into CLIFORMAPAGCONTA (CFC_CLIENTEFORMAPAG, CFC_CODIGOFORMAPAG, CFC_SEQUENCIAL, CFC_TIPOPAG, CFC_BANCO, CFC_TIPOCONTA, "
             "CFC_PERCENTUAL) values (1, 1, 1, 'B', 104, 'C', 300)",
             "insert into CLIFORMAPAGCONTA (CFC_CLIENTEFORMAPAG, CFC_CODIGOFORMAPAG, CFC_SEQUENCIAL, CFC_TIPOPAG, CFC_PERCENTUAL) "
             "values (1, 1, 2, 'C', 0)",
         })
        m.executar(QString::fromLatin1(sql));
    QStringList visto;
    // Simular returns only when the dialog closes, so the texts are collected from inside and
    // compared afterwards. The final key press is what lets the call return.
    QTimer::singleShot(0, [&visto] {
        auto *d = qobject_cast<TFrm_SimulacaoContas *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        visto << d->windowTitle() << d->LblProprietario->text() << d->LblTotal->text();
        const auto celula = [](ds::DbGrid *g, int linha, int coluna) { return g->model()->index(linha, coluna).data().toString(); };
        visto << celula(d->DBGridLocacoes, 0, 0) << celula(d->DBGridLocacoes, 0, 3);
        visto << celula(d->DBGridProgramacoes, 0, 1);
        // The heading of this column is part of the check: "$" tells that the shares are amounts.
        visto << d->DBGridContas->model()->headerData(6, Qt::Horizontal).toString();
        visto << celula(d->DBGridContas, 0, 1) << celula(d->DBGridContas, 0, 5) << celula(d->DBGridContas, 0, 8) << celula(d->DBGridContas, 1, 8);
        visto << (d->LblSemRateio->isVisible() ? "nota" : "sem nota");
        QTest::keyClick(d, Qt::Key_Escape);
    });
    TFrm_SimulacaoContas::Simular(nullptr, m.dm, 1, QStringLiteral("DONO"));
    EXPECT_EQ(visto, (QStringList{"SIMULAÇÃO DE PAGAMENTO AO PROPRIETÁRIO", "DONO", "R$ 900,00", "0001", "900,00", "Permanente", "$", "Bancário",
                                  "Corrente", "300,00", "600,00", "sem nota"}));

    visto.clear();
    // Client 2 has no schedule: the total is still shown, but the note takes the place of the
    // accounts grid.
    QTimer::singleShot(0, [&visto] {
        auto *d = qobject_cast<TFrm_SimulacaoContas *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        visto << d->LblTotal->text() << (d->LblSemRateio->isVisible() ? "nota" : "sem nota") << (d->DBGridContas->isVisible() ? "contas" : "");
        d->BtnFechar->click();
    });
    TFrm_SimulacaoContas::Simular(nullptr, m.dm, 2, QStringLiteral("SOCIA"));
    EXPECT_EQ(visto, (QStringList{"R$ 900,00", "nota", ""}));

    // No timer this time: without active rentals there is only the message, which the recorder
    // answers.
    GravadorDialogos dialogos;
    dialogos.responder(Dialogos::Ok);
    TFrm_SimulacaoContas::Simular(nullptr, m.dm, 99, QStringLiteral("SEM IMÓVEIS"));
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Não existem locações ativas para efetuar a simulação."));
    EXPECT_EQ(dialogos.ultimo().tipo, Dialogos::Tipo::Informacao);
}
