/*
 * Drives the contract date dialog through its widgets and checks how term, start and end follow
 * from one another. The fixture stores a lease with given dates, positions the data module on it
 * and shows the dialog; the tests then type, move focus and read the dates back from the shared
 * dataset, not from the database.
 */
#include "contracts/ciclo/UCad_Locacoes_DataContrato.h"

#include "LocacaoCicloTeste.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace calculadata_teste {

struct CalculaData : ::testing::Test, LocacaoCicloTeste
{
    std::unique_ptr<TFrm_Cad_Locacao_CalculaData> abrir(const char *inicio, const char *fim)
    {
        inserirLocacao();
        executar(QStringLiteral("update LOCACOES set LO_DATAINICIOCONTR = '%1', LO_DATAFIMCONTR = '%2'")
                     .arg(QString::fromLatin1(inicio), QString::fromLatin1(fim)));
        posicionar(1);
        auto f = std::make_unique<TFrm_Cad_Locacao_CalculaData>(nullptr, dm);
        f->show();
        QApplication::processEvents();
        return f;
    }
    QDate data(const char *campo) { return dm.cds_locacoes.field(QString::fromLatin1(campo)).asDate(); }
    // The dialog recalculates when a field loses focus, so w must hold focus before para takes it;
    // events are pumped after each move so the handlers have run.
    void sair(QWidget *w, QWidget *para)
    {
        w->setFocus();
        QApplication::processEvents();
        para->setFocus();
        QApplication::processEvents();
    }
};

} // namespace calculadata_teste
using namespace calculadata_teste;

TEST_F(CalculaData, PrazoEmMesesCalculaOFimEOInicio)
{
    auto f = abrir("2016-03-15", "2018-09-15");
    EXPECT_EQ(f->EdtPrazo->value(), 30);

    // 31/01/2017 plus one month has no 31 February and lands on 28/02/2017. Going back from
    // 31/03/2017 gives the same day.
    digitar(f->DBEdit3, QStringLiteral("31/01/2017"));
    f->EdtPrazo->setValue(1);
    sair(f->DBEdit3, f->EdtPrazo);
    EXPECT_EQ(data("LO_DATAFIMCONTR"), QDate(2017, 2, 28));

    digitar(f->DBEdit5, QStringLiteral("31/03/2017"));
    f->DBEdit3->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(data("LO_DATAINICIOCONTR"), QDate(2017, 2, 28));
    EXPECT_EQ(dm.cds_locacoes.state(), ds::DataSetState::Edit);
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
}

TEST_F(CalculaData, TrocaDeUnidadeMostraOPrazoNaUnidade)
{
    auto f = abrir("2017-01-01", "2018-01-01");
    struct Caso
    {
        int botao;
        int esperado;
    };
    // The span is 365 days, just under an average year of 365.25, and 365 / 30.4375 = 11.99
    // months. The expected 0 and 11 agree with truncating those quotients.
    for (const Caso &c : {Caso{0, 365}, Caso{2, 0}, Caso{1, 11}}) {
        QTest::mouseClick(f->RGPrazo->button(c.botao), Qt::LeftButton);
        EXPECT_EQ(f->EdtPrazo->value(), c.esperado) << c.botao;
    }
}

TEST_F(CalculaData, AnoSemVinteENoveDeFevereiroAvisaEMantemAsDatas)
{
    auto f = abrir("2016-02-29", "2016-12-31");
    QTest::mouseClick(f->RGPrazo->button(2), Qt::LeftButton);
    f->EdtPrazo->setValue(1);
    const QDate fim = data("LO_DATAFIMCONTR");
    // The answer is queued first because leaving the term field raises the error at once.
    dialogos.responder(Dialogos::Ok);
    sair(f->EdtPrazo, f->DBEdit5);
    ASSERT_EQ(dialogos.pedidos().size(), 1);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Desculpe, não foi possível calcular o prazo."));
    EXPECT_EQ(dialogos.ultimo().tipo, Dialogos::Tipo::Erro);
    EXPECT_EQ(data("LO_DATAFIMCONTR"), fim);

    QTest::mouseClick(f->BtnOK, Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
}
