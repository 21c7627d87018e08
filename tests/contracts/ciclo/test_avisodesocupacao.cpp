/*
 * Tests the dialog that records a tenant's notice to vacate, driven by simulated clicks and keys.
 * Each test stores a contract, opens the form on `cds_locacoes` and then compares the contract and
 * its property in the database. The two belong together: a confirmed notice changes both, while a
 * cancelled or refused one leaves both as they were.
 */
#include "contracts/ciclo/UAvisoDesocupacao.h"

#include "LocacaoCicloTeste.h"
#include "RelogioTeste.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace avisodesocupacao_teste {

struct AvisoDesocupacao : ::testing::Test, LocacaoCicloTeste
{
    // Fixes today's date, from which the form takes its defaults, so the expected texts don't
    // change with the day of the run.
    RelogioTeste relogio{QDate(2024, 6, 10)};

    std::unique_ptr<TFrm_AvisoDesocupacao> abrir()
    {
        auto f = std::make_unique<TFrm_AvisoDesocupacao>(nullptr, dm);
        f->show();
        QApplication::processEvents();
        return f;
    }
    // A null column comes back as an empty text, which is how a test sees that the property was
    // never written.
    QString imovel(const char *coluna) { return ler(QStringLiteral("select %1 from IMOVEIS where IM_CODIGO = 1").arg(QString::fromLatin1(coluna))).toString(); }
};

} // namespace avisodesocupacao_teste
using namespace avisodesocupacao_teste;

TEST_F(AvisoDesocupacao, AbreComPadroesECancelarNaoMudaNada)
{
    inserirLocacao(QStringLiteral("LO_AVISODESOCUPACAO"), QStringLiteral("'N'"));
    auto f = abrir();
    // The box starts checked although the contract stores 'N'. The notice date defaults to today
    // and the forecast to one month later.
    EXPECT_TRUE(f->CbAviso->isChecked());
    EXPECT_EQ(f->EdtDataAviso->text(), QStringLiteral("10/06/2024"));
    EXPECT_EQ(f->EdtPrevisao->text(), QStringLiteral("10/07/2024"));
    EXPECT_FALSE(f->CbDivulgar->isEnabled()) << "published nowhere";
    QTest::mouseClick(f->BtnCancelar, Qt::LeftButton);
    EXPECT_EQ(dm.cds_locacoes.state(), ds::DataSetState::Browse);
    EXPECT_EQ(coluna("LO_AVISODESOCUPACAO").toString(), QStringLiteral("N"));
    EXPECT_TRUE(coluna("LO_DATAAVISODESOCUPACAO").isNull());
}

TEST_F(AvisoDesocupacao, ConfirmarGravaContratoEImovelJuntos)
{
    inserirLocacao();
    // A property published on a portal enables the box. The 'N' stored here makes sure that the
    // 'S' found at the end comes from the click.
    executar(QStringLiteral("update IMOVEIS set IM_PORTALZAPIMOVEIS = 'S', IM_DIVULGARCOMAVISODESOCUPACAO = 'N'"));
    auto f = abrir();
    ASSERT_TRUE(f->CbDivulgar->isEnabled());
    marcar(f->CbDivulgar);
    // The contract starts on 10/03/2016, so this is the earliest date the form takes. The forecast
    // is left at its default, 10/07/2024.
    digitar(f->EdtDataAviso, QStringLiteral("10/03/2016"));
    QTest::mouseClick(f->BtnOK, Qt::LeftButton);
    EXPECT_FALSE(f->isVisible()) << "a notice on the first day of the occupation is accepted";
    EXPECT_EQ(coluna("LO_AVISODESOCUPACAO").toString(), QStringLiteral("S"));
    EXPECT_EQ(coluna("LO_DATAAVISODESOCUPACAO").toDate(), QDate(2016, 3, 10));
    EXPECT_EQ(coluna("LO_DATADESOCUPACAO").toDate(), QDate(2024, 7, 10));
    EXPECT_EQ(imovel("IM_AVISODESOCUPACAO"), QStringLiteral("S"));
    EXPECT_EQ(imovel("IM_DIVULGARCOMAVISODESOCUPACAO"), QStringLiteral("S"));
}

TEST_F(AvisoDesocupacao, DataAntesDoInicioERecusaNaoGravamNada)
{
    inserirLocacao();
    auto f = abrir();
    // One day before the start of the contract.
    digitar(f->EdtPrevisao, QStringLiteral("09/03/2016"));
    // The answer is set before the click, because the message opens while the click is still being
    // handled.
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(f->BtnOK, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Data informada deve ser maior que a data de início da locação!"));
    EXPECT_TRUE(f->isVisible());

    // A contract the database refuses leaves the property as it was.
    executar(QStringLiteral("create exception E_TESTE 'recusada'"));
    executar(QStringLiteral("create trigger T_RECUSA for LOCACOES before update as begin exception E_TESTE; end"));
    // A date after the start passes the form's own check, so the save reaches the database and
    // meets the trigger.
    digitar(f->EdtPrevisao, QStringLiteral("09/03/2025"));
    dialogos.aceitarTodos();
    QTest::mouseClick(f->BtnOK, Qt::LeftButton);
    EXPECT_TRUE(f->isVisible());
    // Still in edit, so the user's values aren't lost and the save can be tried again.
    EXPECT_EQ(dm.cds_locacoes.state(), ds::DataSetState::Edit);
    EXPECT_TRUE(imovel("IM_AVISODESOCUPACAO").isEmpty());
}

TEST_F(AvisoDesocupacao, DesmarcadoAvisaEGravaN)
{
    inserirLocacao();
    auto f = abrir();
    // The box starts checked, so this click clears it. The message only warns: the form saves and
    // closes, with N in the contract and in both columns of the property.
    marcar(f->CbAviso);
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(f->BtnOK, Qt::LeftButton);
    EXPECT_TRUE(dialogos.ultimo().texto.startsWith(QStringLiteral("Atenção, Aviso de desocupação não informado.")));
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(coluna("LO_AVISODESOCUPACAO").toString(), QStringLiteral("N"));
    EXPECT_EQ(imovel("IM_AVISODESOCUPACAO"), QStringLiteral("N"));
    EXPECT_EQ(imovel("IM_DIVULGARCOMAVISODESOCUPACAO"), QStringLiteral("N"));
}
