/*
 * Drives the receipt form's item dialogs with simulated clicks and key presses, then checks the
 * in-memory receipt and the rows left in the database. The Recibos fixture seeds the tables, loads
 * one receipt with a single rent item into the form and offers lancar, which opens the new-item
 * dialog, fills it and saves. The dialogs are modal, so an EsperaModal has to exist before the
 * click that opens one; that click returns after the dialog has closed, and the results are read
 * then. Answers to message boxes are likewise queued on dialogos before the action that raises
 * them.
 */
#include "DataModuloTeste.h"
#include "EsperaModal.h"
#include "GravadorDialogos.h"
#include "Reais.h"
#include "RelogioTeste.h"

#include "common/data/UDMSearch.h"
#include "common/forms/UCon_Pai.h"
#include "common/library/Instalacao.h"
#include "platform/data/DataSource.h"
#include "receipt_run/ReciboEmMemoria.h"
#include "receipts/UAlteraItens.h"
#include "receipts/ULancarItemRecibo.h"
#include "receipts/URecibosLocacoes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <gtest/gtest.h>

namespace itensrecibo_teste {

// One receipt of contract 1 (tenant 20, property 1 of owner 10 shared with
// client 30): rent 1000,00 of 12/24.
struct Recibos
{
    // Declaration order matters: form is built from m.db(), so m has to come first, and it is also
    // destroyed last, after the form that uses it.
    DataModuloTeste m;
    GravadorDialogos dialogos;
    // A fixed date in the receipt's own month, 12/24, keeps the results independent of the day the
    // tests run.
    RelogioTeste relogio{QDate(2024, 12, 20)};
    TFrm_RecibosLocacoes form{nullptr, m.db()};

    // The party goes into both the receipt's locatario and the item's proprietario, so an owner
    // receipt is made with "PROPRIETARIO" and the payee's code, such as 30 for the co-owner.
    explicit Recibos(const char *modo = "LOCATARIO", int parte = 20)
    {
        // The last statement is an update, so it relies on CONFIGURACOES already having a row. Its
        // 10 is the percentage that the owner fee test expects to find in the dialog.
        for (const char *sql : {"insert into CLIENTES (CL_CODIGO, CL_NOME) values (10, 'DONO')",
                                "insert into CLIENTES (CL_CODIGO, CL_NOME) values (20, 'INQUILINO')",
                                "insert into CLIENTES (CL_CODIGO, CL_NOME) values (30, 'SOCIO')",
                                "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO) values (1, 'RUA A', 10)",
                                "insert into IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE) values (1, 30)",
                                "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA) values (1, 1, 20, 'N')",
                                "update CONFIGURACOES set CF_TAXAADM = 10"})
            m.executar(QString::fromLatin1(sql));
        FormularioRecibos::Modo md;
        md.modo = QString::fromLatin1(modo);
        form.DefinirModo(md);
        ReciboEmMemoria r;
        r.cabecalho.locacao = 1;
        r.cabecalho.locatario = parte;
        r.cabecalho.mesRef = QStringLiteral("12/24");
        ItemRecibo aluguel;
        aluguel.item = 1;
        aluguel.locacao = 1;
        aluguel.proprietario = parte;
        aluguel.tipo = QStringLiteral("A");
        aluguel.descricao = QStringLiteral("Aluguel referente ao mes 12/24");
        aluguel.mesRef = QStringLiteral("12/24");
        aluguel.valor = aluguel.valorPago = Reais("1000,00");
        r.itens = {aluguel};
        // The header totals are set by hand to equal the single item, so a later 950,00 or 1030,00
        // can only come from the form summing the items again.
        r.cabecalho.valor = r.cabecalho.valorPago = aluguel.valor;
        // The two data sets are filled first, the receipts and then their items, and only
        // afterwards is the form told to show the items.
        CarregarRecibos({r}, form.CdsRecLocTemp(), form.CdsDRecLocTemp());
        form.MostrarItensDoRecibo();
    }

    // Both helpers read the current row of their data set, so a test that means a particular item
    // has to move there first, with locate or first.
    ds::Field &item(const char *campo) { return form.CdsDRecLocTemp().field(QString::fromLatin1(campo)); }
    ds::Field &recibo(const char *campo) { return form.CdsRecLocTemp().field(QString::fromLatin1(campo)); }

    // "&Lançar Item..." with `preencher` run on the dialog before "&Gravar".
    void lancar(const std::function<void(TFrm_LancarItemRecibo &)> &preencher)
    {
        EsperaModal<TFrm_LancarItemRecibo> dialogo([&](TFrm_LancarItemRecibo &d) {
            preencher(d);
            QTest::mouseClick(d.BtnOK, Qt::LeftButton);
            // A refused save leaves the dialog open. Without this Escape the click on BtnLanca
            // below would never return and the test would hang.
            if (d.isVisible())
                QTest::keyClick(&d, Qt::Key_Escape);
        });
        QTest::mouseClick(form.BtnLanca, Qt::LeftButton);
        // The expectations inside preencher count for nothing if the dialog never opened, so its
        // having run is checked too.
        EXPECT_TRUE(dialogo.executou());
    }
};

// Replaces the text of a field and reports it as finished. The signal is emitted by hand because
// typing alone does not send it, and the handlers that complete a month or look up a code would
// otherwise wait until the focus moves. An empty text sends no keys and so leaves the old content
// in place.
void Digitar(QLineEdit *edit, const QString &texto)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, texto);
    emit edit->editingFinished();
}

// The stored entry keeps a positive 50,00 with "C" beside it, while the receipt line carries the
// sign itself: -50,00, which brings the receipt from 1000,00 to 950,00.
TEST(LancarItemRecibo, ATenantCreditStoredAtOnceIsChargedNegativeAndMarkedForSettlement)
{
    Recibos t;
    t.dialogos.responder(Dialogos::Ok);  // "Lançamento efetuado com Sucesso."
    t.lancar([](TFrm_LancarItemRecibo &d) {
        EXPECT_EQ(d.Label1->text(), "Valor Positivo");
        // The apostrophe would end a quoted SQL string early if it were not escaped or bound, so
        // reading the same text back shows that it survives storing.
        Digitar(d.EdtDescr, QStringLiteral("Conserto d'agua"));
        Digitar(d.DBEdit4, QStringLiteral("50,00"));
        d.RadioGroup3->button(TFrm_LancarItemRecibo::Credito)->click();
        EXPECT_EQ(d.Label1->text(), "Valor Negativo");
        d.RadioGroup1->button(TFrm_LancarItemRecibo::GravarLancamento)->click();
        EXPECT_FALSE(d.GroupBox10->isVisible()) << "the fee is an owner matter";
    });
    EXPECT_EQ(t.dialogos.ultimo().texto, "Lançamento efetuado com Sucesso.");
    SqlQuery q(t.m.db());
    q.setSql("select LL_CODIGO, LL_VALOR, LL_DEBCRED, LL_DESCRICAO, LL_MESREF, LL_LOCACAO, LL_TIPO from LANCLOC");
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.asCurrency("LL_VALOR"), Reais("50,00"));
    EXPECT_EQ(q.asString("LL_DEBCRED"), "C");
    EXPECT_EQ(q.asString("LL_DESCRICAO"), "Conserto d'agua");
    EXPECT_EQ(q.asString("LL_MESREF"), "12/24");
    EXPECT_EQ(q.asInteger("LL_LOCACAO"), 1);
    ASSERT_TRUE(t.form.CdsDRecLocTemp().locate("DRL_ITEM", 2));
    EXPECT_EQ(t.item("DRL_VALOR").asCurrency(), Reais("-50,00"));
    EXPECT_EQ(t.item("DRL_VALORPAGO").asCurrency(), Reais("-50,00"));
    // The receipt line remembers the code of the LANCLOC row just written, which ties the two
    // together.
    EXPECT_EQ(t.item("LANCRAPIDGRAV").asInteger(), q.asInteger("LL_CODIGO"));
    EXPECT_TRUE(t.form.LancamentoRapidoGravado);
    EXPECT_EQ(t.recibo("RL_VALORPAGO").asCurrency(), Reais("950,00")) << "the receipt is summed again";
}

// Without GravarLancamento being chosen the line lives in the receipt alone. The kind is left as
// the dialog opens, a debit to the tenant, so 30 is added: 1000,00 + 30,00 = 1030,00.
TEST(LancarItemRecibo, AQuickItemStoresNothingAndAnEmptyOrZeroValueIsRefused)
{
    Recibos t;
    t.lancar([](TFrm_LancarItemRecibo &d) {
        Digitar(d.EdtDescr, QStringLiteral("Desconto"));
        Digitar(d.DBEdit4, QStringLiteral("30"));
    });
    EXPECT_EQ(t.form.CdsDRecLocTemp().recordCount(), 2);
    EXPECT_TRUE(t.item("LANCRAPIDGRAV").isNull());
    EXPECT_FALSE(t.form.LancamentoRapidoGravado);
    EXPECT_EQ(t.recibo("RL_VALOR").asCurrency(), Reais("1030,00"));

    // The refusal puts the cursor on the field at fault. (A month left empty
    // becomes the current one when the box is left, so it never reaches here.)
    struct Caso
    {
        const char *descricao, *vencimento, *valor;
        // Object name of the field expected to hold the focus after the refusal.
        const char *foco;
    };
    // Each case has exactly one bad field, so the field that gets the focus tells which check
    // refused it. Empty and zero are separate cases for the value.
    const Caso casos[] = {{"Outro", "10/12/2024", "", "DBEdit4"},
                          {"Outro", "10/12/2024", "0", "DBEdit4"},
                          {"", "10/12/2024", "10", "EdtDescr"},
                          {"Outro", "", "10", "DBEdit5"}};
    for (const Caso &c : casos) {
        t.dialogos.responder(Dialogos::Ok);
        QString focado;
        EsperaModal<TFrm_LancarItemRecibo> dialogo([&](TFrm_LancarItemRecibo &d) {
            // The old text is removed with Delete because the empty cases type no keys at all.
            // Moving on to the next field is what makes the previous one lose the focus.
            for (const auto &[edit, texto] : {std::pair{d.EdtDescr, c.descricao}, {d.DBEdit5, c.vencimento}, {d.DBEdit4, c.valor}}) {
                edit->setFocus();
                edit->selectAll();
                QTest::keyClick(edit, Qt::Key_Delete);
                QTest::keyClicks(edit, QString::fromLatin1(texto));
            }
            // Storing is asked for on purpose: a quick item writes no row anyway, so the count of
            // zero in LANCLOC would prove nothing without it.
            d.RadioGroup1->button(TFrm_LancarItemRecibo::GravarLancamento)->click();
            // The loop ends with the cursor in DBEdit4, the very field two cases expect. Moving it
            // to the month first means that only the refusal can have put it back.
            d.EdtMes->setFocus();
            QTest::mouseClick(d.BtnOK, Qt::LeftButton);
            // Read while the dialog is still open, since closing it moves the focus elsewhere. The
            // focus widget can be null, which gives an empty name and a failed comparison instead
            // of a crash.
            focado = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        QTest::mouseClick(t.form.BtnLanca, Qt::LeftButton);
        ASSERT_TRUE(dialogo.executou());
        EXPECT_EQ(t.dialogos.ultimo().texto, "Preencha os campos corretamente antes de gravar!") << c.foco;
        EXPECT_EQ(focado, QString::fromLatin1(c.foco));
    }
    EXPECT_EQ(t.m.ler("select count(*) from LANCLOC").toInt(), 0);
    // The two lines are the rent and the "Desconto" added above.
    EXPECT_EQ(t.form.CdsDRecLocTemp().recordCount(), 2) << "the refused lines are discarded";
}

// For an owner the signs are turned round: a debit lowers what is paid out. The entry is stored at
// its full 100,00, and the 10 % fee shows only in the paid amount: 100,00 - 10,00 = 90,00,
// negative on the receipt.
TEST(LancarItemRecibo, AnOwnerDebitWithTheFeeIsStoredForItsCoOwnerAndPaysLessTheFee)
{
    Recibos t("PROPRIETARIO", 30);
    t.dialogos.responder(Dialogos::Ok);
    t.lancar([](TFrm_LancarItemRecibo &d) {
        EXPECT_EQ(d.Label1->text(), "Valor Negativo");
        Digitar(d.EdtDescr, QStringLiteral("Reparo"));
        // A lone month number is completed to two digits and a year, so "5" becomes "05/24".
        Digitar(d.EdtMes, QStringLiteral("5"));
        EXPECT_EQ(d.EdtMes->text(), "05/24");
        Digitar(d.DBEdit4, QStringLiteral("100"));
        d.RadioGroup1->button(TFrm_LancarItemRecibo::GravarLancamento)->click();
        EXPECT_TRUE(d.GroupBox10->isVisible());
        QTest::mouseClick(d.CBTaxa, Qt::LeftButton);
        EXPECT_EQ(d.EdtValorFinal->text(), "90,00");
        d.RadioGroup2->button(TFrm_LancarItemRecibo::Personalizado)->click();
        // A custom percentage above 100 is cut down to 100.
        Digitar(d.Edit1, QStringLiteral("150"));
        EXPECT_EQ(d.Edit1->text(), "100");
        // Going back to the configured fee restores 10 over the typed value. The stored option
        // "C", the percentage and the "(10%)" in the description all follow from this last choice.
        d.RadioGroup2->button(TFrm_LancarItemRecibo::Configuracoes)->click();
        EXPECT_EQ(d.Edit1->text(), "10");
    });
    SqlQuery q(t.m.db());
    q.setSql("select LP_VALOR, LP_DEBCRED, LP_DESCRICAO, LP_TAXAADM, LP_TAXAADMOPCAO, LP_TAXAADMPORCENTAGEM, "
             "LP_PARTICIPANTE, LP_DIVIDIRPART, LP_LANCIMOVEL, LP_LOCACAO from LANCPRO");
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.asCurrency("LP_VALOR"), Reais("100,00"));
    EXPECT_EQ(q.asString("LP_DEBCRED"), "D");
    EXPECT_EQ(q.asString("LP_DESCRICAO"), "Reparo - Taxa Adm (10%)");
    EXPECT_EQ(q.asString("LP_TAXAADM"), "S");
    EXPECT_EQ(q.asString("LP_TAXAADMOPCAO"), "C");
    EXPECT_EQ(q.asCurrency("LP_TAXAADMPORCENTAGEM"), Reais("10"));
    // The participant is the receipt's payee, client 30, and not the property's owner 10.
    EXPECT_EQ(q.asInteger("LP_PARTICIPANTE"), 30);
    EXPECT_EQ(q.asString("LP_DIVIDIRPART"), "S");
    EXPECT_EQ(q.asString("LP_LANCIMOVEL"), "N");
    ASSERT_TRUE(t.form.CdsDRecLocTemp().locate("DRL_ITEM", 2));
    EXPECT_EQ(t.item("DRL_VALOR").asCurrency(), Reais("-100,00"));
    EXPECT_EQ(t.item("DRL_VALORPAGO").asCurrency(), Reais("-90,00"));
}

TEST(LancarItemRecibo, EntryRightsRefuseBeforeAnythingIsStored)
{
    Recibos t;
    // Only the right to credit tenants is denied and every other column answers "S", so the
    // refusal can have no other cause.
    Instalacao::DefinirFonteUsuarioLogado([](const QString &coluna) {
        return coluna == u"US_OPLANCLOCATARIOSCRED" ? QStringLiteral("N") : QStringLiteral("S");
    });
    // The source of rights is set through a static function and outlives this test. The guard
    // resets it however the test ends, so later tests do not inherit the denied right.
    const auto fim = qScopeGuard([] { Instalacao::DefinirFonteUsuarioLogado({}); });
    t.dialogos.responder(Dialogos::Ok);
    t.lancar([](TFrm_LancarItemRecibo &d) {
        Digitar(d.EdtDescr, QStringLiteral("Credito"));
        Digitar(d.DBEdit4, QStringLiteral("10"));
        d.RadioGroup3->button(TFrm_LancarItemRecibo::Credito)->click();
        d.RadioGroup1->button(TFrm_LancarItemRecibo::GravarLancamento)->click();
    });
    EXPECT_EQ(t.dialogos.ultimo().texto,
              "Desculpe mas você não tem permissão para efetuar lançamentos a crédito.\rConsulte o usuário administrador do sistema.");
    // The right is checked before the insert, so the refused entry leaves no row behind.
    EXPECT_EQ(t.m.ler("select count(*) from LANCLOC").toInt(), 0);
}

TEST(LancarItemRecibo, TheGroupComesFromItsSearchedLookUpOrItsTypedCode)
{
    Recibos t;
    TDMSearch busca{t.m.dm};
    t.m.executar("insert into GRUPLANC (GL_CODIGO, GL_DESCRICAO) values (3, 'AGUA')");
    t.m.executar("insert into GRUPLANC (GL_CODIGO, GL_DESCRICAO) values (4, 'LUZ')");
    t.lancar([&](TFrm_LancarItemRecibo &d) {
        // "LU" matches LUZ but not AGUA, which is why the look-up is expected to open with a
        // single record.
        Digitar(d.EdtGrupo, QStringLiteral("LU"));
        // This look-up opens on top of the entry dialog, so its own EsperaModal is set up inside
        // the outer callback, before BtnGrupo is clicked.
        EsperaModal<TFrm_Con_Pai> consulta([](TFrm_Con_Pai &c) {
            EXPECT_EQ(c.windowTitle(), "GRUPOS DE LANÇAMENTO - Consulta");
            EXPECT_EQ(c.EdtPesquisa->text(), "LU");
            EXPECT_EQ(c.DtSrc->dataSet()->recordCount(), 1) << "searched at once with the typed description";
            QTest::mouseClick(c.BtnSelecionar, Qt::LeftButton);
        });
        QTest::mouseClick(d.BtnGrupo, Qt::LeftButton);
        EXPECT_TRUE(consulta.executou());
        // The code is shown padded to three digits, 4 as "004", and the group's name is also
        // copied into the item's description.
        EXPECT_EQ(d.EdtCodGrupo->text(), "004");
        EXPECT_EQ(d.EdtDescr->text(), "LUZ");
        EXPECT_EQ(d.focusWidget(), d.EdtDescr);

        // F3 opens the look-up from the code and from the description alike. Cancelling each time
        // must keep the group picked before.
        for (QLineEdit *edit : {d.EdtCodGrupo, d.EdtGrupo}) {
            EsperaModal<TFrm_Con_Pai> f3([](TFrm_Con_Pai &c) { QTest::mouseClick(c.BtnCancelar, Qt::LeftButton); });
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_F3);
            EXPECT_TRUE(f3.executou()) << edit->objectName().toStdString();
        }
        EXPECT_EQ(d.EdtCodGrupo->text(), "004") << "a look-up left alone changes nothing";

        Digitar(d.EdtCodGrupo, QStringLiteral("3"));
        EXPECT_EQ(d.EdtGrupo->text(), "AGUA");
        EXPECT_EQ(d.EdtDescr->text(), "AGUA");
        t.dialogos.responder(Dialogos::Ok);
        Digitar(d.EdtCodGrupo, QStringLiteral("9"));
        EXPECT_EQ(t.dialogos.ultimo().texto, "Não foram encotrados registros com este código no cadastro de Grupos de Lançamento.");
        // A valid code is typed again after the unknown 9, so that the item is saved with group 3.
        Digitar(d.EdtCodGrupo, QStringLiteral("3"));
        Digitar(d.DBEdit4, QStringLiteral("10"));
    });
    ASSERT_TRUE(t.form.CdsDRecLocTemp().locate("DRL_ITEM", 2));
    EXPECT_EQ(t.item("DRL_GRUPO").asInteger(), 3);
    EXPECT_EQ(t.item("DRL_DESCRICAO").asString(), "AGUA");

    // This does not go through lancar, because that helper clicks "&Gravar" and the point here is
    // to leave by "&Cancelar".
    EsperaModal<TFrm_LancarItemRecibo> desistir([](TFrm_LancarItemRecibo &d) {
        Digitar(d.EdtDescr, QStringLiteral("Outro"));
        QTest::mouseClick(d.BtnCancelar, Qt::LeftButton);
    });
    QTest::mouseClick(t.form.BtnLanca, Qt::LeftButton);
    EXPECT_TRUE(desistir.executou());
    EXPECT_EQ(t.form.CdsDRecLocTemp().recordCount(), 2) << "\"&Cancelar\" discards the new line";
}

// The charge stays at 1000,00 when 900,00 is paid. The difference of 100,00 is recorded in the fee
// and fine fields, with nothing counted as interest, and the receipt's paid total drops to 900,00.
TEST(AlteraItens, LoweringWhatIsPaidKeepsTheChargeAndEscapeDiscards)
{
    Recibos t;
    t.form.CdsDRecLocTemp().first();
    EsperaModal<TFrm_AlteraItens> alterar([](TFrm_AlteraItens &d) {
        // The choice of kind is hidden for an ordinary line such as this rent; the next test turns
        // the line into an adjusted one to make it appear.
        EXPECT_FALSE(d.CaixaTipo->isVisible());
        Digitar(d.EdtValor, QStringLiteral("900,00"));
        QTest::mouseClick(d.BtnOK, Qt::LeftButton);
    });
    QTest::mouseClick(t.form.BtnAlterar, Qt::LeftButton);
    EXPECT_EQ(t.item("DRL_VALOR").asCurrency(), Reais("1000,00"));
    EXPECT_EQ(t.item("DRL_VALORPAGO").asCurrency(), Reais("900,00"));
    for (const char *campo : {"DRL_TAXAADMVALOR", "DRL_MULTA", "DRL_MULTAAPENAS"})
        EXPECT_EQ(t.item(campo).asCurrency(), Reais("100,00")) << campo;
    EXPECT_EQ(t.item("DRL_JUROSAPENAS").asCurrency(), Currency());
    EXPECT_EQ(t.recibo("RL_VALORPAGO").asCurrency(), Reais("900,00"));

    EsperaModal<TFrm_AlteraItens> desistir([](TFrm_AlteraItens &d) {
        Digitar(d.EdtValor, QStringLiteral("1,00"));
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    QTest::mouseClick(t.form.BtnAlterar, Qt::LeftButton);
    EXPECT_EQ(t.item("DRL_VALORPAGO").asCurrency(), Reais("900,00"));
}

// Moving a line from 12/24 to the next month has to give 01/25, not 13/24. The dialog is then
// opened twice more on the same line, so each step depends on what the one before it saved.
TEST(AlteraItens, AnAdjustmentLineCarriedToTheNextReceiptTurnsTheYear)
{
    Recibos t;
    ds::MemDataSet &itens = t.form.CdsDRecLocTemp();
    itens.first();
    itens.edit();
    // The rent line is turned into an adjustment by hand. DRL_VALOR is left at 1000,00, and the
    // edit must be posted before the dialog opens on the row.
    t.item("LANC_AJUSTADO").setAsString("S");
    t.item("DRL_TIPO").setAsString("D");
    t.item("DRL_VALORPAGO").setAsCurrency(Reais("-40,00"));
    itens.post();
    EsperaModal<TFrm_AlteraItens> alterar([](TFrm_AlteraItens &d) {
        EXPECT_TRUE(d.CaixaTipo->isVisible());
        d.RGTipo->button(1)->click();
        EXPECT_EQ(d.EdtDescr->text(), "Lancado no proximo mes");
        EXPECT_TRUE(d.CaixaMes->isVisible());
        d.RGMes->button(TFrm_AlteraItens::ProximoMes)->click();
        QTest::mouseClick(d.BtnOK, Qt::LeftButton);
    });
    QTest::mouseClick(t.form.BtnAlterar, Qt::LeftButton);
    EXPECT_EQ(t.item("DRL_TIPO").asString(), "P");
    EXPECT_EQ(t.item("MESLANCAMENTO").asString(), "01/25");
    // Saving an adjustment brings the charge into line with the paid amount, from 1000,00 to
    // -40,00, unlike the rent line in the test above, which keeps its charge.
    EXPECT_EQ(t.item("DRL_VALOR").asCurrency(), Reais("-40,00"));

    // A line carried to another month opens on "&Próximo Mês"; "&Mês Atual"
    // then "&Cancelar" leaves it as it was.
    EsperaModal<TFrm_AlteraItens> voltar([](TFrm_AlteraItens &d) {
        EXPECT_EQ(d.RGMes->checkedId(), TFrm_AlteraItens::ProximoMes);
        d.RGMes->button(TFrm_AlteraItens::MesAtual)->click();
        QTest::mouseClick(d.BtnCancelar, Qt::LeftButton);
    });
    QTest::mouseClick(t.form.BtnAlterar, Qt::LeftButton);
    EXPECT_TRUE(voltar.executou());
    EXPECT_EQ(t.item("MESLANCAMENTO").asString(), "01/25");

    EsperaModal<TFrm_AlteraItens> desconto([](TFrm_AlteraItens &d) {
        d.RGTipo->button(0)->click();
        EXPECT_EQ(d.EdtDescr->text(), "Desconto");
        // A discount belongs to the present receipt, so choosing it hides the month choice again.
        EXPECT_FALSE(d.CaixaMes->isVisible());
        QTest::mouseClick(d.BtnOK, Qt::LeftButton);
    });
    QTest::mouseClick(t.form.BtnAlterar, Qt::LeftButton);
    EXPECT_EQ(t.item("DRL_DESCRICAO").asString(), "Desconto");
}

} // namespace itensrecibo_teste
