/*
 * Checks the contract fee charged on a rental, from the proposed percentage to the rows written in
 * LANCPRO. The proposal and the writing are called directly through TaxaContrato where the
 * arithmetic matters, and through the dialog where typing, messages and closing matter. Both ways
 * work on rental 1 of the shared test database, whose fee is taken on a rent of 1000. Dialog tests
 * first insert the settings, groups or co-owners they need, then open the form, then read back the
 * rows in LANCPRO.
 */
#include "entries/TaxaContrato.h"
#include "entries/UTaxaContrato.h"

#include "EsperaModal.h"
#include "LancamentosProprietarioTeste.h"
#include "common/data/UDM.h"
#include "common/data/UDMSearch.h"
#include "common/forms/RegistroJanelas.h"
#include "common/forms/UCon_Pai.h"
#include "entries/JanelasLancamentosProprietario.h"
#include "platform/ui/DbGrid.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace taxacontrato_teste {

struct TaxaDeContrato : ::testing::Test, LancamentosProprietarioTeste
{
    // The dialog is handed only the data module, not a rental code, so cds_locacoes has to be open
    // and standing on rental 1 before the form is constructed.
    std::unique_ptr<TFrm_TaxaContrato> abrir()
    {
        dm.cds_locacoes.open();
        dm.cds_locacoes.locate(QStringLiteral("LO_CODIGO"), 1);
        auto f = std::make_unique<TFrm_TaxaContrato>(nullptr, dm);
        f->show();
        QApplication::processEvents();
        return f;
    }
    // Types into an edit and leaves it.
    static void preencher(QLineEdit *edit, const QString &texto)
    {
        // The Tab matters as much as the text: leaving the edit is what makes the form recompute
        // or correct the other fields. A plain setText() would change the text without that step.
        digitar(edit, texto);
        QTest::keyClick(edit, Qt::Key_Tab);
    }
};

} // namespace taxacontrato_teste
using namespace taxacontrato_teste;

// The percentage is looked up in steps. With LO_TAXASIMOVEL 'N' the owner's own percentage counts
// and the property's 7 is ignored. With 'S' the property decides, and it may pass the choice to
// the owner, who may pass it on to the agency.
TEST_F(TaxaDeContrato, ProposalCascadeFromRentalPropertyOwnerAndAgency)
{
    struct Caso
    {
        const char *nome;
        const char *taxasImovel, *taxasProprietario, *doImovel, *doProprietario, *configuracoesDoProprietario;
        const char *esperado;
    };
    const Caso casos[] = {
        {"the rental's own fees: the owner's percentage", "N", "N", "7", "50", "N", "50,00"},
        {"the rental's own fees, owner without one: none", "N", "N", "7", "0", "N", "0,00"},
        {"fees from the property", "S", "N", "7", "50", "N", "7,00"},
        {"fees from the property, which takes the owner's", "S", "S", "7", "50", "N", "50,00"},
        {"the owner takes the agency's", "S", "S", "7", "50", "S", "3,00"},
    };
    // The cases share one database, so each pass rewrites all five columns and nothing is left
    // over from the case before. The first two updates have no where clause and touch whole
    // tables.
    for (const Caso &c : casos) {
        executar(QStringLiteral("update LOCACOES set LO_TAXASIMOVEL = '%1'").arg(QLatin1String(c.taxasImovel)));
        executar(QStringLiteral("update IMOVEIS set IM_TAXASPROPRIETARIO = '%1', IM_TAXACONTR = %2")
                     .arg(QLatin1String(c.taxasProprietario), QLatin1String(c.doImovel)));
        executar(QStringLiteral("update CLIENTES set CL_TAXACONTRATO = %1, CL_TAXASCONFIGURACOES = '%2' where CL_CODIGO = 10")
                     .arg(QLatin1String(c.doProprietario), QLatin1String(c.configuracoesDoProprietario)));
        // The 3 is the agency's percentage, handed in by the caller instead of read from a table.
        // It shows up only in the last case, as 3,00.
        const TaxaContrato::Proposta p = TaxaContrato::Propor(db(), 1, Currency::fromInt(3));
        EXPECT_EQ(p.percentual.toBr(), QLatin1String(c.esperado)) << c.nome;
        // The amount must agree with the percentage on a rent of 1000: 50 % gives 500,00 and 7 %
        // gives 70,00.
        EXPECT_EQ(p.valor, p.percentual.percent(QStringLiteral("1000")).rounded2()) << c.nome;
    }
}

TEST_F(TaxaDeContrato, OpensWithTheProposalAndWritesThreeInstalmentsToTheMainOwner)
{
    executar(QStringLiteral("update CLIENTES set CL_TAXACONTRATO = 50 where CL_CODIGO = 10"));
    executar(QStringLiteral("insert into GRUPLANC (GL_CODIGO, GL_DESCRICAO) values (4, 'TAXAS')"));
    // The configured group is stored as code 4. The dialog shows its description, TAXAS, and
    // writes the code back to LP_GRUPO.
    configurar("CF_GRUPOTAXACONTRATO", 4);
    auto f = abrir();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Taxa de Contrato"));
    EXPECT_EQ(f->EdtPercentual->text(), QStringLiteral("50,00"));
    EXPECT_EQ(f->EdtValor->text(), QStringLiteral("500,00"));
    EXPECT_EQ(f->EdtMes->text(), QStringLiteral("03/24")) << "the lease start's month";
    EXPECT_EQ(f->EdtDescricao->text(), QStringLiteral("Taxa de Contrato"));
    EXPECT_EQ(f->EdtGrupo->text(), QStringLiteral("TAXAS"));
    EXPECT_FALSE(f->DBRLancar->isVisible()) << "no co-owners: the whole fee to the main owner";

    // Percentage and amount drive each other, whichever was left last: 10 % of 1000 gives 100,00,
    // and 600 typed as the amount turns the percentage into 60,00.
    preencher(f->EdtPercentual, QStringLiteral("10"));
    EXPECT_EQ(f->EdtValor->text(), QStringLiteral("100,00"));
    preencher(f->EdtValor, QStringLiteral("600"));
    EXPECT_EQ(f->EdtPercentual->text(), QStringLiteral("60,00"));
    // Zero instalments would leave nothing to divide the fee by, so leaving the field puts it back
    // to 1.
    preencher(f->EdtParcelas, QStringLiteral("0"));
    EXPECT_EQ(f->EdtParcelas->text(), QStringLiteral("1"));
    preencher(f->EdtParcelas, QStringLiteral("3"));
    // A month typed without its year is completed on leaving the field: 3 becomes 03/24.
    preencher(f->EdtMes, QStringLiteral("3"));
    EXPECT_EQ(f->EdtMes->text(), QStringLiteral("03/24"));
    QTest::mouseClick(f->BtnOK, Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
    // 600,00 in three instalments gives 200,00 each, and both the reference month and the due date
    // move on by one month per row.
    EXPECT_EQ(lancamentos(), (QStringList{"Taxa de Contrato - Parcela 1/3 | 200.00 | 03/24 | 10/04/24",
                                          "Taxa de Contrato - Parcela 2/3 | 200.00 | 04/24 | 10/05/24",
                                          "Taxa de Contrato - Parcela 3/3 | 200.00 | 05/24 | 10/06/24"}));
    // These columns do not vary between instalments, so the expected list is one row repeated
    // three times.
    EXPECT_EQ(lancamentos(QStringLiteral("LP_LOCACAO, LP_GRUPO, LP_DEBCRED, LP_TAXACONTR, LP_LANCARDIMOB, LP_DIVIDIRPART, LP_REPASSARPARA")),
              QStringList(3, QStringLiteral("1 | 4 | D | S | S | N | IMOBILIARIA")));
    EXPECT_EQ(dm.cds_lancpro.state(), ds::DataSetState::Browse) << "the record the dialog held is given back";
}

TEST_F(TaxaDeContrato, AllOwnersShareTheFeeAndTheMainOwnerTakesTheRest)
{
    // The co-owners go in before the form opens, because their presence decides whether the choice
    // of who pays is shown. With 40 % and 10 % taken, half is left for the main owner.
    coproprietarioImovel(30, "40");
    coproprietarioImovel(31, "10");
    auto f = abrir();
    ASSERT_TRUE(f->DBRLancar->isVisible());
    EXPECT_TRUE(f->RbPrincipal->isChecked());
    EXPECT_EQ(f->LblValor->text(), QStringLiteral("Valor"));
    // A radio button reacts only to clicks on its indicator and text, so the click aims near the
    // left edge instead of the middle of the widget, which may be empty.
    QTest::mouseClick(f->RbTodos, Qt::LeftButton, {}, QPoint(6, f->RbTodos->height() / 2));
    EXPECT_EQ(f->LblValor->text(), QStringLiteral("Valor a Dividir"));
    preencher(f->EdtValor, QStringLiteral("600,00"));
    QTest::mouseClick(f->BtnOK, Qt::LeftButton);
    // Of 600,00 the co-owners pay 40 % = 240,00 and 10 % = 60,00. The main owner gets the
    // remaining 300,00, with no participant on the row.
    EXPECT_EQ(lancamentos(QStringLiteral("LP_DESCRICAO, cast(LP_VALOR as varchar(20)), LP_PARTICIPANTE, LP_DIVIDIRPART, LP_VENCIMENTO")),
              (QStringList{"Taxa de Contrato (40%) | 240.00 | 30 | S | 10/04/24", "Taxa de Contrato (10%) | 60.00 | 31 | S | 10/04/24",
                           "Taxa de Contrato | 300.00 | - | N | 10/04/24"}));

    executar(QStringLiteral("delete from LANCPRO"));
    // Calling Gravar directly allows an amount that does not divide evenly: 40,00 over three is
    // 13,33 twice and then 13,34. The earlier rows are deleted first because lancamentos() would
    // list them too.
    TaxaContrato::Pedido pedido{1, Currency::fromInt(100), 3, QStringLiteral("03/24"), QStringLiteral("Taxa"), {}, true};
    TaxaContrato::Gravar(db(), pedido);
    EXPECT_EQ(lancamentos(QStringLiteral("LP_DESCRICAO, cast(LP_VALOR as varchar(20))")).mid(0, 6),
              (QStringList{"Taxa (40%)  - Parcela 1/3 | 13.33", "Taxa (40%)  - Parcela 2/3 | 13.33", "Taxa (40%)  - Parcela 3/3 | 13.34",
                           "Taxa (10%)  - Parcela 1/3 | 3.33", "Taxa (10%)  - Parcela 2/3 | 3.33", "Taxa (10%)  - Parcela 3/3 | 3.34"}))
        << "two blanks before a co-owner's instalment; the last instalment of each share takes the remainder cent";

    // 0,05: 40 % is 0,02 and 10 % is 0,005, rounded to 0,01; the main owner's remainder keeps the sum.
    executar(QStringLiteral("delete from LANCPRO"));
    pedido.valor = *Currency::parseSql("0.05");
    pedido.parcelas = 1;
    TaxaContrato::Gravar(db(), pedido);
    EXPECT_EQ(lancamentos(QStringLiteral("cast(LP_VALOR as varchar(20))")), (QStringList{"0.02", "0.01", "0.02"}));
}

TEST_F(TaxaDeContrato, CancelAsksAndInvalidValueOrRefusalWritesNothing)
{
    auto f = abrir();
    // The answer is set before the click, since the question is asked and answered while the click
    // is still being handled.
    dialogos.responder(Dialogos::Nao);
    QTest::mouseClick(f->BtnCancelar, Qt::LeftButton);
    EXPECT_TRUE(f->isVisible()) << "No keeps the dialog";
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Tem certeza de que não será cobrado taxa de contrato desta locação?"));
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Atenção (Taxa de Contrato)"));

    f->EdtValor->setText(QStringLiteral("abc"));
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(f->BtnOK, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Valor da taxa de contrato inválido. Por favor, informe um valor válido."));
    EXPECT_TRUE(f->isVisible());

    // A refusal on the second row leaves nothing of the first.
    executar(QStringLiteral("CREATE EXCEPTION E_TESTE 'recusado'"));
    // The trigger lets 'Parcela 1/3' in and refuses 'Parcela 2/3', so the failure comes when one
    // row has already been inserted. An empty table afterwards shows that the rows are written as
    // one unit.
    executar(QStringLiteral("CREATE TRIGGER T_TESTE FOR LANCPRO BEFORE INSERT AS BEGIN IF (NEW.LP_DESCRICAO CONTAINING 'Parcela 2') "
                            "THEN EXCEPTION E_TESTE; END"));
    f->EdtValor->setText(QStringLiteral("600,00"));
    f->EdtParcelas->setText(QStringLiteral("3"));
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(f->BtnOK, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Não foi possível gravar o registro. Verifique os dados."));
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Erro (Gravar)"));
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(lancamentos().isEmpty());

    // Escape asks the same question as the cancel button. Answering Sim closes the form with
    // nothing written and the entry dataset back in Browse.
    dialogos.responder(Dialogos::Sim);
    QTest::keyClick(f.get(), Qt::Key_Escape);
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(lancamentos().isEmpty());
    EXPECT_EQ(dm.cds_lancpro.state(), ds::DataSetState::Browse);
}

TEST_F(TaxaDeContrato, GroupLookUpByButtonAndF3)
{
    executar(QStringLiteral("insert into GRUPLANC (GL_CODIGO, GL_DESCRICAO) values (4, 'TAXAS')"));
    executar(QStringLiteral("insert into GRUPLANC (GL_CODIGO, GL_DESCRICAO) values (5, 'CONTRATOS')"));
    TDMSearch busca(dm);
    auto f = abrir();
    // The button and F3 must reach the same look-up. Each pass picks a different group, CONTRATOS
    // and then TAXAS, so the second pass cannot succeed on what the first left in the field.
    for (QWidget *origem : std::initializer_list<QWidget *>{f->BtnGrupo, f->DBEdit4}) {
        // The watcher is set up before the click because the look-up is modal: the click does not
        // return until this callback has closed the window.
        EsperaModal<TFrm_Con_Pai> consulta([&](TFrm_Con_Pai &c) {
            EXPECT_EQ(c.windowTitle(), QStringLiteral("GRUPOS DE LANÇAMENTO - Consulta"));
            digitar(c.EdtPesquisa, origem == f->BtnGrupo ? QStringLiteral("contr") : QStringLiteral("tax"));
            QTest::keyClick(c.EdtPesquisa, Qt::Key_Return);
            EXPECT_EQ(busca.cds_procura_gruplanc->recordCount(), 1);
            QTest::keyClick(c.DBGridLista, Qt::Key_Return);
            // If Return did not choose the row, the look-up would stay open and block the test, so
            // it is rejected here and the checks below report the failure.
            if (c.isVisible())
                c.reject();
        });
        if (origem == f->BtnGrupo)
            QTest::mouseClick(f->BtnGrupo, Qt::LeftButton);
        else
            QTest::keyClick(f->DBEdit4, Qt::Key_F3);
        EXPECT_TRUE(consulta.executou());
        EXPECT_EQ(f->EdtGrupo->text(), origem == f->BtnGrupo ? QStringLiteral("CONTRATOS") : QStringLiteral("TAXAS"));
    }
    // The last pass chose TAXAS, so code 4 is what must reach the table, not the 5 chosen first.
    QTest::mouseClick(f->BtnOK, Qt::LeftButton);
    EXPECT_EQ(ler(QStringLiteral("select LP_GRUPO from LANCPRO")).toInt(), 4);
}

TEST_F(TaxaDeContrato, RegisteredForTheContractRegistry)
{
    RegistroJanelas registro;
    RegistrarJanelasLancamentosProprietario(registro, [this] { return &dm; });
    dm.cds_locacoes.open();
    // The factory returns a plain QWidget built without a parent, so the unique_ptr owns it. The
    // cast then proves that the name leads to the right form.
    std::unique_ptr<QWidget> janela(registro.FabricaDe(QStringLiteral("TFrm_TaxaContrato"))(nullptr));
    EXPECT_TRUE(qobject_cast<TFrm_TaxaContrato *>(janela.get()));
}
