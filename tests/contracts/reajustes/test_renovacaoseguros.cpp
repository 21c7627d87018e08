// Insurance renewal on a real database: the listing by due date, the
// renewal's single refusal, the messages after the last renewal and the
// consult-only right.
#include "DataModuloTeste.h"
#include "DialogoModal.h"
#include "GravadorDialogos.h"
#include "RelogioTeste.h"
#include "common/library/DireitosUsuario.h"
#include "contracts/reajustes/URenovacaoSeguros.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

namespace renovacaoseguros_teste {

// Lists contracts whose insurance falls due up to a date and renews them through the modal renewal
// dialog, checking the messages, the buttons and the stored policy. The fixture inserts two
// contracts with different due dates and fixes the clock at 20/03/2025. A test fills the list with
// listar first, since the renewal works on its current row, and then passes the steps for the
// dialog to renovar. Replies to messages are queued inside those steps, before each click.
class RenovacaoSegurosTest : public ::testing::Test
{
protected:
    RenovacaoSegurosTest()
    {
        // Contract 1 has one insurance, due on 15/03/2025. Contract 2 has its fire insurance due
        // on 10/06/2025 and its other one on 10/01/2026, so the limit date decides which of them
        // is listed.
        for (const char *sql : {
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (20, 'INQUILINO')",
                 "insert into LOCACOES (LO_CODIGO, LO_LOCATARIO, LO_EXCLUIDA, LO_SEGUROFIANCAAPOLICE, LO_SEGUROFIANCAVENCIMENTO, "
                 "LO_SEGUROFIANCACOMPANHIA) values (1, 20, 'N', 'F-1', '2025-03-15', 'SEGURA')",
                 "insert into LOCACOES (LO_CODIGO, LO_LOCATARIO, LO_EXCLUIDA, LO_SEGUROINCENDIOAPOLICE, "
                 "LO_SEGUROINCENDIOVENCIMENTO, LO_SEGUROINCENDIOCOMPANHIA, LO_SEGUROFIANCAVENCIMENTO) "
                 "values (2, 20, 'N', 'I-2', '2025-06-10', 'FOGO', '2026-01-10')",
             })
            m.executar(QString::fromUtf8(sql));
    }
    // The rights source is static, so it is cleared for the tests that follow.
    ~RenovacaoSegurosTest() override { DireitosUsuario::DefinirFonte({}); }

    QList<int> listadas(TFrm_RenovacaoSeguros &j)
    {
        QList<int> r;
        ds::DataSet &l = j.lista();
        // A list that is not open counts as empty, and its records are not touched.
        if (!l.isActive())
            return r;
        for (l.first(); !l.eof(); l.next())
            r << l.field(QStringLiteral("LO_CODIGO")).asInteger();
        // Goes back to the first row, because the walk ends past the last one and the renewal
        // needs a current row.
        l.first();
        return r;
    }
    void listar(TFrm_RenovacaoSeguros &j, const char *data)
    {
        j.EdtData->setText(QString::fromLatin1(data));
        QTest::mouseClick(j.BtnAplicar, Qt::LeftButton);
    }
    // The steps run while the dialog opened by the button is still on screen, so they can type
    // into it and click its own button.
    void renovar(QPushButton *botao, const std::function<void(TFrm_RenovacaoSeguro &)> &passos)
    {
        NoDialogoModal<TFrm_RenovacaoSeguro>(botao, passos);
    }

    DataModuloTeste m;
    RelogioTeste relogio{QDate(2025, 3, 20)};
    GravadorDialogos dialogos;
};

TEST_F(RenovacaoSegurosTest, ListsByDueDateAndRenewsOneDayLaterOnly)
{
    TFrm_RenovacaoSeguros j(nullptr, m.dm);
    j.show();
    EXPECT_EQ(j.EdtData->text(), "20/03/2025");
    listar(j, "31/03/2025");
    EXPECT_EQ(listadas(j), QList<int>{1});
    // The buttons follow the current row: contract 1 has no fire insurance to renew.
    EXPECT_TRUE(j.BtnRenovarFianca->isEnabled());
    EXPECT_FALSE(j.BtnRenovarIncendio->isEnabled());
    listar(j, "30/06/2025");
    // Contract 2 joins through its fire insurance of 10/06/2025. The extra parentheses keep the
    // comma in the braces from splitting the macro's arguments.
    EXPECT_EQ(listadas(j), (QList<int>{1, 2}));

    renovar(j.BtnRenovarFianca, [&](TFrm_RenovacaoSeguro &d) {
        EXPECT_EQ(d.EdtCompanhia->text(), "SEGURA");
        d.EdtApolice->setText(QStringLiteral("F-2"));
        // The new due date must be later than the current one: 15/03/2025 equals it and is
        // refused, while 16/03/2025 passes even though it lies before the clock's 20/03/2025.
        d.EdtVencimento->setText(QStringLiteral("15/03/2025"));
        dialogos.responder(Dialogos::Ok);
        QTest::mouseClick(d.BtnRenovar, Qt::LeftButton);
        EXPECT_EQ(dialogos.ultimo().texto, "Preencha corretamente os campos antes de Gravar!");
        // The refusal leaves the dialog open, so the same steps can correct the date and try
        // again.
        EXPECT_TRUE(d.isVisible());
        d.EdtVencimento->setText(QStringLiteral("16/03/2025"));
        dialogos.responder(Dialogos::Ok);
        QTest::mouseClick(d.BtnRenovar, Qt::LeftButton);
        EXPECT_EQ(dialogos.ultimo().texto, "Renovação efetuada com sucesso!");
    });
    EXPECT_EQ(m.ler(QStringLiteral("select LO_SEGUROFIANCAVENCIMENTO from LOCACOES where LO_CODIGO = 1")).toDate(), QDate(2025, 3, 16));
    EXPECT_EQ(m.ler(QStringLiteral("select LO_SEGUROFIANCAAPOLICE from LOCACOES where LO_CODIGO = 1")).toString(), "F-2");
}

TEST_F(RenovacaoSegurosTest, TheLastRenewalSaysTheListIsEmptyFirst)
{
    TFrm_RenovacaoSeguros j(nullptr, m.dm);
    j.show();
    listar(j, "31/03/2025");
    renovar(j.BtnRenovarFianca, [&](TFrm_RenovacaoSeguro &d) {
        d.EdtApolice->setText(QStringLiteral("F-2"));
        // A due date in 2026 lies past the limit of 31/03/2025, so the renewed contract leaves the
        // list and nothing remains in it.
        d.EdtVencimento->setText(QStringLiteral("15/03/2026"));
        // Two replies are needed, one for the empty list and one for the success message.
        dialogos.responder(Dialogos::Ok);
        dialogos.responder(Dialogos::Ok);
        QTest::mouseClick(d.BtnRenovar, Qt::LeftButton);
    });
    ASSERT_EQ(dialogos.pedidos().size(), 2);
    // The order shows that the list is searched again before the success is announced.
    EXPECT_EQ(dialogos.pedidos().at(0).texto, "Nenhuma seguro para renovar até a data informada!");
    EXPECT_EQ(dialogos.pedidos().at(1).texto, "Renovação efetuada com sucesso!");
    EXPECT_FALSE(j.BtnRenovarFianca->isEnabled());
    EXPECT_FALSE(j.BtnRenovarIncendio->isEnabled());
}

TEST_F(RenovacaoSegurosTest, ConsultOnlyContractsRightHidesTheRenewButtons)
{
    // The buttons depend on the right for the contract registry, which is answered here with "C".
    DireitosUsuario::DefinirFonte([](const QString &c) { return c == QLatin1String("US_CADLOCACOES") ? QStringLiteral("C") : QString(); });
    TFrm_RenovacaoSeguros j(nullptr, m.dm);
    // Checks isHidden because the window is not shown, and isVisible would be false in any case.
    EXPECT_TRUE(j.BtnRenovarFianca->isHidden());
    EXPECT_TRUE(j.BtnRenovarIncendio->isHidden());
}

} // namespace renovacaoseguros_teste
