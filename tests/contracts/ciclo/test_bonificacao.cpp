/*
 * Tests the bonus form of a contract and its history window. The form works on the open record of
 * `cds_locacoes`: leaving an edit recalculates bonus and fee, and saving also keeps a row in
 * BONIFICACAO_HISTORICO for a bonus with a period. The contract points to its current row through
 * LO_BONIFICACAO_CODIGO, and that code decides whether a later save updates the row or adds
 * another.
 */
#include "contracts/ciclo/UCad_LocacoesBonificacao.h"

#include "LocacaoCicloTeste.h"
#include "RelogioTeste.h"
#include "common/library/Instalacao.h"
#include "contracts/ciclo/UHist_LocacaoBonificacao.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>

namespace bonificacao_teste {

// Rent 900 with a fee of 10 %, opened in edit as the registry does.
struct Bonificacao : ::testing::Test, LocacaoCicloTeste
{
    RelogioTeste relogio{QDate(2017, 3, 15)};

    std::unique_ptr<TFrm_Cad_LocacoesBonificacao> abrir()
    {
        // A test may have left the record in edit, so edit mode is entered only from browse.
        if (dm.cds_locacoes.state() == ds::DataSetState::Browse)
            dm.cds_locacoes.edit();
        auto f = std::make_unique<TFrm_Cad_LocacoesBonificacao>(nullptr, dm);
        f->show();
        QApplication::processEvents();
        return f;
    }
    // The form calculates when an edit loses focus. `de` gets the focus first so that there is a
    // focus to lose, and the events are processed so that the change has taken effect before the
    // test goes on.
    void sair(QWidget *de, QWidget *para)
    {
        de->setFocus();
        QApplication::processEvents();
        para->setFocus();
        QApplication::processEvents();
    }
    // One text per history row. In SQL a null in any of these columns makes the whole text null,
    // so such a row would show up empty.
    QStringList historico()
    {
        return primeiraColuna(QStringLiteral("select BH_CODIGO || '|' || BH_MESINICIAL || '|' || BH_QTDEMESES || '|' || BH_BONIFICACAO_VALOR "
                                             "|| '|' || BH_DESCRICAO from BONIFICACAO_HISTORICO order by BH_CODIGO"));
    }
};

} // namespace bonificacao_teste
using namespace bonificacao_teste;

TEST_F(Bonificacao, PercentualEValorRecalculamATaxaSobreOAluguelComBonus)
{
    inserirLocacao(QStringLiteral("LO_TAXAADMVALOR"), QStringLiteral("90"));
    auto f = abrir();
    // 10 % of 900 is a bonus of 90, and the fee is 10 % of the remaining 810, which is 81.
    digitar(f->EdtBonif, QStringLiteral("10"));
    sair(f->EdtBonif, f->EdtBonifValor);
    EXPECT_EQ(dm.cds_locacoes.field(QStringLiteral("LO_DESCONTOVALOR")).asCurrency(), Currency::fromInt(90));
    EXPECT_EQ(dm.cds_locacoes.field(QStringLiteral("LO_TAXAADMVALOR")).asCurrency(), Currency::fromInt(81));
    // The other way round: 135 of 900 is 15 %, and 10 % of the remaining 765 is 76.50.
    digitar(f->EdtBonifValor, QStringLiteral("135,00"));
    sair(f->EdtBonifValor, f->EdtBonif);
    EXPECT_EQ(dm.cds_locacoes.field(QStringLiteral("LO_DESCONTO")).asCurrency(), Currency::fromInt(15));
    EXPECT_EQ(dm.cds_locacoes.field(QStringLiteral("LO_TAXAADMVALOR")).asCurrency(), *Currency::parseSql(QStringLiteral("76.5")));

    // A rent of 0 changes nothing.
    dm.cds_locacoes.field(QStringLiteral("LO_VALOR")).setValue(0);
    digitar(f->EdtBonif, QStringLiteral("20"));
    sair(f->EdtBonif, f->EdtBonifValor);
    // The bonus value stays at the earlier 135 although 20 % was typed, and no message appears.
    EXPECT_EQ(dm.cds_locacoes.field(QStringLiteral("LO_DESCONTOVALOR")).asCurrency(), Currency::fromInt(135));
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
}

TEST_F(Bonificacao, PeriodoGravadoDuasVezesSemEditarTemUmaLinhaDepoisDoMenosUmOutra)
{
    // This source of the user's name is global, so it is taken away again at the end of the test.
    Instalacao::DefinirFonteUsuarioLogado([](const QString &coluna) { return coluna == u"US_USUARIO" ? QStringLiteral("ANA") : QString(); });
    // The last check of 02/17 is there to show that saving a new period empties it, so the expiry
    // task will look at the contract afresh.
    inserirLocacao(QStringLiteral("LO_DESCONTO, LO_DESCONTOVALOR, LO_BONIFICACAO_ULTIMAVERIF"), QStringLiteral("10, 90, '02/17'"));
    auto f = abrir();
    marcar(f->CbPeriodo);
    EXPECT_EQ(f->EdtMesInicio->text(), QStringLiteral("03/17")) << "no first billing month: this month";
    digitar(f->EdtPeriodo, QStringLiteral("3"));
    QTest::mouseClick(f->BtnGravar, Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(historico(), QStringList{QStringLiteral("1|03/17|3|90.00|INCLUÍDA BONIFICAÇÃO PELO USUÁRIO ANA")});
    EXPECT_EQ(coluna("LO_BONIFICACAO_CODIGO").toInt(), 1);
    EXPECT_TRUE(coluna("LO_BONIFICACAO_ULTIMAVERIF").isNull());

    // Saved again with another percentage but the same period: unchanged.
    f = abrir();
    EXPECT_TRUE(f->CbPeriodo->isChecked());
    // 12 % of 900 is 108, yet the history keeps 90.00, because only an edited period rewrites the
    // row.
    digitar(f->EdtBonif, QStringLiteral("12"));
    QTest::mouseClick(f->BtnGravar, Qt::LeftButton);
    EXPECT_EQ(historico().size(), 1);
    EXPECT_EQ(historico().constFirst(), QStringLiteral("1|03/17|3|90.00|INCLUÍDA BONIFICAÇÃO PELO USUÁRIO ANA"));

    // The period edited: the row is updated.
    f = abrir();
    digitar(f->EdtPeriodo, QStringLiteral("4"));
    QTest::mouseClick(f->BtnGravar, Qt::LeftButton);
    // The update also brings in the bonus value from the previous save, 108.00, and replaces the
    // description.
    EXPECT_EQ(historico(), QStringList{QStringLiteral("1|03/17|4|108.00|ALTERADO 15/03/2017 PELO US: ANA")});

    // After the expiry task closed it: a new row.
    executar(QStringLiteral("update LOCACOES set LO_BONIFICACAO_CODIGO = -1"));
    // The update above went straight to the database, so the dataset is reopened to see the -1.
    posicionar(1);
    f = abrir();
    // Nothing is edited here: the -1 alone leads to a second row, and the contract then points to
    // it.
    QTest::mouseClick(f->BtnGravar, Qt::LeftButton);
    EXPECT_EQ(historico().size(), 2);
    EXPECT_EQ(coluna("LO_BONIFICACAO_CODIGO").toInt(), 2);
    Instalacao::DefinirFonteUsuarioLogado({});
}

TEST_F(Bonificacao, CancelarEsvaziaOPeriodoEVoltarSoFecha)
{
    inserirLocacao(QStringLiteral("LO_DESCONTO, LO_DESCONTOVALOR, LO_INICIOCOBRANCA"), QStringLiteral("10, 90, '05/16'"));
    auto f = abrir();
    marcar(f->CbPeriodo);
    // The contract's first billing month, 05/16, comes before the clock's month as the default.
    EXPECT_EQ(f->EdtMesInicio->text(), QStringLiteral("05/16"));
    digitar(f->EdtMesInicio, QStringLiteral("4"));
    sair(f->EdtMesInicio, f->EdtPeriodo);
    // A month typed alone is completed with a leading zero and the year of the test clock.
    EXPECT_EQ(f->EdtMesInicio->text(), QStringLiteral("04/17"));
    EXPECT_EQ(f->BtnCancelar->text(), QStringLiteral("Cancelar"));
    QTest::mouseClick(f->BtnCancelar, Qt::LeftButton);
    // Cancelling empties the period but leaves the record in edit, so ending that edit is up to
    // the caller, as the next step does here.
    EXPECT_EQ(dm.cds_locacoes.state(), ds::DataSetState::Edit);
    EXPECT_TRUE(dm.cds_locacoes.field(QStringLiteral("LO_BONIFICACAO_MESINICIO")).isNull());
    dm.cds_locacoes.cancel();

    f = abrir();
    // With no period on the contract, the same button only closes the form, and its caption says
    // so.
    EXPECT_EQ(f->BtnCancelar->text(), QStringLiteral("Voltar"));
    QTest::mouseClick(f->BtnCancelar, Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(ler(QStringLiteral("select count(*) from BONIFICACAO_HISTORICO")).toInt(), 0);
}

TEST_F(Bonificacao, HistoricoListaAsLinhasDoContrato)
{
    inserirLocacao();
    executar(QStringLiteral("insert into BONIFICACAO_HISTORICO (BH_CODIGO, BH_LOCACAO, BH_LOCACAO_VALOR, BH_DATA, BH_MESINICIAL) "
                            "values (1, 1, 1234.5, '2017-03-01', '03/17')"));
    // A row of another contract, which the window must leave out.
    executar(QStringLiteral("insert into BONIFICACAO_HISTORICO (BH_CODIGO, BH_LOCACAO) values (2, 7)"));
    auto f = abrir();
    // The click below doesn't return until the history window closes. The timer is therefore set
    // first, and fires inside the window's own event loop to check it and close it.
    QTimer::singleShot(0, [] {
        auto *h = qobject_cast<Tfrm_locacoesBonificacao_Historico *>(QApplication::activeModalWidget());
        ASSERT_TRUE(h);
        EXPECT_EQ(h->LblLocacao->text(), QStringLiteral("1"));
        ASSERT_EQ(h->Grade->rowCount(), 1);
        EXPECT_EQ(h->Grade->item(0, 0)->text(), QStringLiteral("01/03/2017"));
        // 1234.5 is shown with a point for thousands, a comma and two decimals.
        EXPECT_EQ(h->Grade->item(0, 2)->text(), QStringLiteral("1.234,50"));
        QTest::mouseClick(h->BtnFechar, Qt::LeftButton);
    });
    QTest::mouseClick(f->BtnHistorico, Qt::LeftButton);

    Tfrm_locacoesBonificacao_Historico sem(nullptr, dm);
    // With this code the window shows the message instead of the list. exec() has to return by
    // itself, since nothing here closes the window.
    sem.CodigoLocacao = QStringLiteral("NULL");
    dialogos.responder(Dialogos::Ok);
    sem.exec();
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Desculpe, não foi possível abrir a tela do histórico de bonificações!"));
}
