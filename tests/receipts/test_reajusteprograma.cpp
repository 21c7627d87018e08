// The rent adjustment review inside a program that also holds the receipt
// run, as the application does: the run's list of contracts due for an
// adjustment and the review's list of computed adjustments are two types,
// so neither list is ever destroyed as the other.
#include "../contracts/reajustes/ContratosReajusteTeste.h"
#include "../contracts/reajustes/DialogoModal.h"
#include "GravadorDialogos.h"
#include "RelogioTeste.h"
#include "common/data/UDMSearch.h"
#include "contracts/reajustes/SelecaoLocacao.h"
#include "contracts/reajustes/UFiltroReajuste.h"
#include "contracts/reajustes/UReajusteAlugueis.h"
#include "platform/ui/DbGrid.h"
#include "receipt_run/GeracaoLocatario.h"

#include <QButtonGroup>
#include <QPushButton>
#include <gtest/gtest.h>

TEST(ReajusteNoPrograma, AdjustAllAppliesEveryRowOfTheReviewAndTheRunStillListsDueContracts)
{
    DataModuloTeste m;
    TDMSearch busca{m.dm};
    RelogioTeste relogio{QDate(2025, 3, 20)};
    GravadorDialogos dialogos;
    ContratosReajusteTeste::Inserir(m);
    TFrm_FiltroReajuste janela{nullptr, m.dm};
    janela.show();
    QTest::mouseClick(janela.Selecao().RGSelecao->button(2), Qt::LeftButton);
    NoDialogoModal<TFrm_ReajusteAlugueis>(janela.BtnOK, [&](TFrm_ReajusteAlugueis &r) {
        ASSERT_EQ(r.GridLocacoes->dataSource()->dataSet()->recordCount(), 2);
        dialogos.responder(Dialogos::Sim);
        QTest::mouseClick(r.BtnQuitarTodos, Qt::LeftButton);
        EXPECT_EQ(dialogos.ultimo().texto, "Tem certeza de que deseja reajustar todas as locações?");
    });
    EXPECT_EQ(m.ler(QStringLiteral("select list(RJ_LOCACAO) from (select RJ_LOCACAO from REAJUSTE order by RJ_LOCACAO)")).toString(),
              "1,2");

    // The receipt run's own list, in the same program.
    ContratoRecibo c;
    c.codigo = 7;
    c.inicioContrato = QDate(2024, 3, 10);
    c.periodo = 12;
    c.endereco = QStringLiteral("RUA A");
    const QList<ReajusteDaExecucao> devidos = ReajustesDaExecucao({c, c}, QStringLiteral("03/25"));
    ASSERT_EQ(devidos.size(), 2);
    EXPECT_EQ(devidos[1].data, QDate(2025, 3, 10));
    EXPECT_EQ(devidos[1].endereco, "RUA A");
}
