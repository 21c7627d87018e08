/*
 * Drives the receipts filter window with simulated clicks and keys, then checks its fields,
 * contract list, dialogs and the forms it opens. A test seeds rows through the fixture's data
 * module, builds the window on that same module and acts on it as a user would. Message boxes take
 * answers queued with responder, and modal forms are handled by an EsperaModal callback; both have
 * to be in place before the action that opens them, because that action returns only after the
 * dialog is closed. Rights, configuration and clock are state outside the window, so the tests set
 * them before building the window they should shape.
 */
#include "DataModuloTeste.h"
#include "EsperaModal.h"
#include "GravadorDialogos.h"
#include "JanelaRecibosTeste.h"
#include "RelogioTeste.h"

#include "common/data/Cadeia.h"
#include "common/data/Selecao.h"
#include "common/data/UDMSearch.h"
#include "common/forms/InstrucoesSelecao.h"
#include "common/forms/RegistroJanelas.h"
#include "common/forms/UCon_Pai.h"
#include "common/forms/UFiltroLocacoesEspecial.h"
#include "common/forms/uFiltroDados.h"
#include "common/library/Instalacao.h"
#include "platform/data/MemDataSet.h"
#include "platform/ui/DbGrid.h"
#include "receipts/JanelasRecibos.h"
#include "receipts/UFiltroRecibosSelecao.h"
#include "receipts/URecibosLocacoes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QFont>
#include <QHeaderView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace filtrorecibos_teste {

// Contract 1 of tenant 20: rent 1000,00, pay day 10, billed since 01/24,
// a pending entry of 250,00 in 05/24.
void Contrato(DataModuloTeste &m)
{
    // Rows go in from parent to child: clients 10 and 20, property 1 owned by 10, contract 1 on
    // that property for tenant 20, then the pending entry that points at the contract. The amounts
    // matter to the run test, which expects 1000 + 250 = 1250.
    for (const QString &sql : {
             QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME) values (10, 'DONO')"),
             QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME) values (20, 'INQUILINO')"),
             QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_EXCLUIDO) values (1, 'RUA A', 10, 'N')"),
             QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_VALOR, LO_DIAPGTOLOC, "
                            "LO_DIABASE, LO_DATAINICIOLOCACAO, LO_INICIOCOBRANCA) values (1, 1, 20, 'N', 1000, 10, 1, "
                            "'2024-01-01', '01/24')"),
             QStringLiteral("insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_TIPO, LL_DESCRICAO, LL_DEBCRED, LL_VALOR, LL_MESREF, "
                            "LL_VENCIMENTO) values (5, 1, 'L', 'Condominio', 'D', 250, '05/24', '2024-06-10')"),
         })
        m.executar(sql);
}

using Janela = JanelaRecibosTeste;

// Collects the contract codes in the order the window currently lists them, so it checks sorting
// as well as content. A closed list and an open one without rows both come back empty; a test that
// needs to tell them apart asks lista().isActive() itself.
QList<int> Contratos(TFrm_FiltroRecibos &janela)
{
    QList<int> codigos;
    // This is the window's own list, not a copy: the loop below moves its cursor and leaves it
    // past the last row.
    Cadeia &lista = janela.lista();
    if (!lista.isActive())
        return codigos;
    for (lista.first(); !lista.eof(); lista.next())
        codigos.append(lista.field(QStringLiteral("LO_CODIGO")).asInteger());
    return codigos;
}

// Replaces the content of a field by real key events and then leaves it, so that the window's
// handlers for a finished entry run. Clearing first matters because keyClicks types into whatever
// text is already there.
void Digitar(QLineEdit *edit, const QString &texto)
{
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, texto);
    QTest::keyClick(edit, Qt::Key_Tab);
    // Qt emits this signal on Tab only when the field really loses the focus, which does not
    // happen in a window that was not shown, as in the first test. Emitting it by hand covers that
    // case; in a shown window the handler may therefore run more than once for one entry.
    emit edit->editingFinished();
}

TEST(FiltroRecibos, SettingsSurviveACloseAndTheGroupingFollowsTheSelection)
{
    // Declared before the windows and so destroyed after them, which keeps the data module alive
    // for as long as a window uses it.
    Janela t;
    {
        // The inner block destroys this first window before the second is built, so what the
        // second one shows can only come from stored settings.
        TFrm_FiltroRecibos janela(nullptr, t.m.dm);
        EXPECT_TRUE(janela.MemoObs->toPlainText().isEmpty());
        EXPECT_EQ(janela.CbRecibos->currentText(), "Mês a Mês");
        // The month offered is the one before the current date: 15/06/2024 gives 05/24.
        EXPECT_EQ(janela.EdtMes->text(), "05/24");
        EXPECT_EQ(janela.EdtData->text(), "15/06/2024");
        EXPECT_TRUE(janela.CBAcumulado->isChecked());
        // The window is not shown in this test, so isVisible would be false for any child.
        // isVisibleTo tells whether the field would appear once its window does, which is the
        // point here: the start month is hidden while the accumulated box is checked.
        EXPECT_FALSE(janela.EdtMesIni->isVisibleTo(&janela));
        // The line break and the backslash are there on purpose: both must come back unchanged
        // after the text has been stored and read again.
        janela.MemoObs->setPlainText(QStringLiteral("Pague em dia.\nObrigado \\ volte sempre"));
        janela.CbRecibos->setCurrentIndex(0);
        QTest::mouseClick(janela.BtnCancelar, Qt::LeftButton);
    }
    TFrm_FiltroRecibos janela(nullptr, t.m.dm);
    EXPECT_EQ(janela.MemoObs->toPlainText(), "Pague em dia.\nObrigado \\ volte sempre");
    EXPECT_EQ(janela.CbRecibos->currentText(), "Agrupados");
    // Puts the box back on month by month, so that the next click has something to change. Todas
    // forces the grouped entry and locks the box; going back to Selecionada unlocks it but does
    // not bring the earlier choice back.
    janela.CbRecibos->setCurrentIndex(1);
    janela.RGSelecao->button(TFrm_FiltroRecibos::Todas)->click();
    EXPECT_EQ(janela.CbRecibos->currentText(), "Agrupados");
    EXPECT_FALSE(janela.CbRecibos->isEnabled());
    janela.RGSelecao->button(TFrm_FiltroRecibos::Selecionada)->click();
    EXPECT_TRUE(janela.CbRecibos->isEnabled());
    EXPECT_EQ(janela.CbRecibos->currentText(), "Agrupados");

    // Unchecking the accumulated box brings the start month into play, which the last check of
    // this test types into.
    QTest::mouseClick(janela.CBAcumulado, Qt::LeftButton);
    // A lone month number is completed with a leading zero and the year: 3 becomes 03/24.
    Digitar(janela.EdtMes, QStringLiteral("3"));
    EXPECT_EQ(janela.EdtMes->text(), "03/24");
    // Digits without the slash are accepted too. The start becomes 04/24 while the end is still
    // 03/24, so the end moves up to 04/24 and the period does not run backwards.
    Digitar(janela.EdtMesIni, QStringLiteral("0424"));
    EXPECT_EQ(janela.EdtMes->text(), "04/24") << "a start after the end pulls the end";
}

// Follows the plain path from a typed code to the receipts form, then tries two codes that must be
// refused. The window keeps its default month 05/24 and its month by month grouping, so one
// receipt stands for one month.
TEST(FiltroRecibos, ATypedCodeListsItsContractAndARunOpensTheReceiptsForm)
{
    Janela t;
    Contrato(t.m);
    TFrm_FiltroRecibos janela(nullptr, t.m.dm);
    janela.show();
    // Without the accumulated option the run covers 05/24 alone, although the contract has been
    // billed since 01/24.
    QTest::mouseClick(janela.CBAcumulado, Qt::LeftButton);
    Digitar(janela.EdtLocacao, QStringLiteral("1"));
    EXPECT_EQ(janela.EdtLocacao->text(), "0001");
    EXPECT_EQ(janela.LblLocacoes->text(), "Registros (1)");
    EXPECT_TRUE(janela.BtnTodasLocatario->isEnabled());

    bool visto = false;
    // Has to exist before BtnLoc is clicked: the click does not return until the receipts form
    // closes, and this callback runs meanwhile. It also has to close the form, or the click would
    // wait on.
    EsperaModal<TFrm_RecibosLocacoes> formulario([&](TFrm_RecibosLocacoes &f) {
        visto = true;
        EXPECT_EQ(f.windowTitle(), "RECIBOS - Locações - RECEBENDO DO LOCATÁRIO");
        EXPECT_EQ(f.CdsRecLocTemp().recordCount(), 1);
        // Rent of 1000 plus the pending entry of 250. The two detail rows checked next are these
        // two amounts.
        EXPECT_EQ(f.CdsRecLocTemp().field("RL_VALORPAGO").asCurrency(), Currency::fromInt(1250));
        EXPECT_EQ(f.CdsDRecLocTemp().recordCount(), 2);
        QTest::mouseClick(f.BtnFechar, Qt::LeftButton);
    });
    QTest::mouseClick(janela.BtnLoc, Qt::LeftButton);
    // The checks inside the callback prove nothing if it did not run, so the flag confirms that
    // the form really opened.
    EXPECT_TRUE(visto);
    EXPECT_TRUE(janela.BtnLoc->isEnabled()) << "controls back after the run";
    EXPECT_FALSE(janela.BtnMotivo->isVisible());

    // The first code is not a number and holds a quote, the second is a proper number without a
    // contract. Both must end in the same message.
    for (const char *codigo : {"x'1", "99"}) {
        t.dialogos.responder(Dialogos::Ok);
        Digitar(janela.EdtLocacao, QString::fromLatin1(codigo));
        EXPECT_EQ(t.dialogos.ultimo().texto, "Código de locação inválido. Por favor, informe um código válido.") << codigo;
        EXPECT_EQ(t.dialogos.ultimo().titulo, "Erro (Código da Locação)");
    }
}

// Covers a run that finds nothing to bill: it asks whether to show the reasons, shows them, and
// leaves the reasons button visible for later.
TEST(FiltroRecibos, ASettledMonthEndsTheRunWithItsReasonsOnRequest)
{
    Janela t;
    Contrato(t.m);
    // The pending entry of 250 would still be open in 05/24, so it has to go for the month to
    // count as settled.
    t.m.executar("delete from LANCLOC");
    // The receipt and the detail row inserted next belong together through receipt number 1, and
    // both name contract 1 and month 05/24, the month the run will look at.
    t.m.executar("insert into RECIBLOC (RL_CODIGO, RL_LOCACAO, RL_MESREF) values (1, 1, '05/24')");
    t.m.executar("insert into DRELOC (DRL_RECIBO, DRL_ITEM, DRL_LOCACAO, DRL_MESREF, DRL_TIPO) values (1, 1, 1, '05/24', 'A')");
    TFrm_FiltroRecibos janela(nullptr, t.m.dm);
    janela.show();
    QTest::mouseClick(janela.CBAcumulado, Qt::LeftButton);
    Digitar(janela.EdtLocacao, QStringLiteral("1"));
    // Answers the question asked at the end of the run. Yes opens the informative form, which the
    // callback below reads and closes.
    t.dialogos.responder(Dialogos::Sim);
    QString motivos;
    EsperaModal<TFrm_ReciboInformativo> informativo([&](TFrm_ReciboInformativo &f) {
        motivos = f.Memo->toPlainText();
        f.close();
    });
    // A click on this label starts the run just as BtnLoc does.
    QTest::mouseClick(janela.LblDataBase, Qt::LeftButton);
    EXPECT_EQ(t.dialogos.ultimo().texto, "Não existem aluguéis a serem quitados com o período informado.\r\rDeseja visualizar "
                                         "os motivos da rejeição?");
    EXPECT_TRUE(motivos.contains("05/24 não liberado pois recibo locatário já encontra-se quitado!"));
    EXPECT_TRUE(janela.BtnMotivo->isVisible());
}

// Two runs that must end without the receipts form: one stopped by a date the calendar does not
// have, one cancelled by the user.
TEST(FiltroRecibos, ACancelOrAnImpossibleDateShowsNoReceipts)
{
    Janela t;
    Contrato(t.m);
    t.m.executar("update LOCACOES set LO_DIABASE = 31");
    // Set before the window is built, because the window takes its date and month when it is
    // created. On 15/04/2024 the month offered is 03/24, and the accumulated box stays checked so
    // that earlier months are included.
    t.relogio.definir(QDateTime(QDate(2024, 4, 15), QTime(10, 0)));  // from 01/24 on: a period from 31/01 to 30/02
    TFrm_FiltroRecibos janela(nullptr, t.m.dm);
    janela.show();
    janela.RGSelecao->button(TFrm_FiltroRecibos::Todas)->click();
    EXPECT_EQ(janela.LblLocacoes->text(), "Registros (1)");
    bool formulario = false;
    // Expected not to run. Should a receipts form open all the same, it records the fact and
    // closes the form, so the test fails at its last check instead of hanging.
    EsperaModal<TFrm_RecibosLocacoes> nenhum([&](TFrm_RecibosLocacoes &f) {
        formulario = true;
        f.close();
    });
    t.dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(janela.BtnLoc, Qt::LeftButton);
    // With base day 31 the period of 01/24 runs from 31/01 towards the same day of the next month,
    // 31/02/24, which does not exist. The message names that date together with the month being
    // billed.
    EXPECT_EQ(t.dialogos.ultimo().texto, "Data inválida, proceda a correção.\r\rData: 31/02/24\rLocação: 0001\rMês: 01/24");

    // Base day 1 gives dates that exist in each month, so the second run can only stop because of
    // the cancel. Todas is clicked again to list the contract after the change.
    t.m.executar("update LOCACOES set LO_DIABASE = 1");
    janela.RGSelecao->button(TFrm_FiltroRecibos::Todas)->click();
    // The run keeps this thread busy, so the cancel click cannot be made after starting it. The
    // timer is set beforehand and fires once the run lets pending events through.
    QTimer::singleShot(0, janela.BtnCancelaProcesso, &QPushButton::click);
    t.dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(janela.BtnLoc, Qt::LeftButton);
    EXPECT_EQ(t.dialogos.ultimo().texto, "Processo encerrado.");
    EXPECT_EQ(t.dialogos.ultimo().titulo, "Atenção (Recibos)");
    EXPECT_FALSE(formulario);
}

TEST(FiltroRecibos, TheReasonsButtonAndEscape)
{
    Janela t;
    Contrato(t.m);
    {
        TFrm_FiltroRecibos janela(nullptr, t.m.dm);
        janela.show();
        QTest::mouseClick(janela.CBAcumulado, Qt::LeftButton);
        Digitar(janela.EdtLocacao, QStringLiteral("1"));
        // The visibility of the reasons button follows this text: filling it shows the button, and
        // clearing it further down hides the button again. No run is needed to test that.
        janela.MsgMotivo->setPlainText(QStringLiteral("Locação: 0001 05/24 motivo"));
        ASSERT_TRUE(janela.BtnMotivo->isVisible());
        QString lido;
        EsperaModal<TFrm_ReciboInformativo> informativo([&](TFrm_ReciboInformativo &f) {
            lido = f.Memo->toPlainText();
            QTest::keyClick(&f, Qt::Key_Escape);
        });
        QTest::mouseClick(janela.BtnMotivo, Qt::LeftButton);
        // Confirms that the informative form opened and that the text was read from it, before the
        // text itself is compared.
        EXPECT_TRUE(informativo.executou());
        EXPECT_EQ(lido, "Locação: 0001 05/24 motivo");
        janela.MsgMotivo->clear();
        EXPECT_FALSE(janela.BtnMotivo->isVisible());

        // Changed just before Esc so that the window built after this block can show whether
        // closing by key stored the settings.
        janela.MemoObs->setPlainText(QStringLiteral("Obs"));
        QTest::keyClick(&janela, Qt::Key_Escape);
        EXPECT_FALSE(janela.isVisible());
    }
    TFrm_FiltroRecibos janela(nullptr, t.m.dm);
    EXPECT_EQ(janela.MemoObs->toPlainText(), "Obs") << "Esc closes as \"&Fechar\" does, settings kept";
}

// Builds a new window for each set of rights and for the changed configuration, since each set has
// to be in place before the window it should shape.
TEST(FiltroRecibos, RightsAndTheOtherLineOfBusinessShapeTheWindow)
{
    Janela t;
    Contrato(t.m);
    // Denies one right by its column name and grants the rest. The source is set on the
    // installation, not on a window, so it stays in force until it is replaced or reset further
    // down.
    Instalacao::DefinirFonteUsuarioLogado([](const QString &coluna) {
        return coluna == u"US_OPRECIBOSLOCATARIO" ? QStringLiteral("N") : QStringLiteral("S");
    });
    {
        TFrm_FiltroRecibos janela(nullptr, t.m.dm);
        janela.show();
        EXPECT_FALSE(janela.BtnLoc->isVisible());
        Digitar(janela.EdtLocacao, QStringLiteral("1"));
        QTest::mouseClick(janela.LblDataBase, Qt::LeftButton);  // no run, no dialog
        // Called directly because a hidden button alone would not prove the refusal: the method
        // itself must check the right. Having no dialog requests afterwards shows that neither
        // attempt got as far as a message.
        janela.BtnLocClick();                                  // refused where it runs
        EXPECT_TRUE(t.dialogos.pedidos().isEmpty());
    }
    Instalacao::DefinirFonteUsuarioLogado([](const QString &coluna) {
        return coluna == u"US_OPRECIBOSPROPRIETARIO" ? QStringLiteral("N") : QStringLiteral("S");
    });
    {
        TFrm_FiltroRecibos janela(nullptr, t.m.dm);
        janela.show();
        EXPECT_TRUE(janela.BtnLoc->isVisible());
        EXPECT_FALSE(janela.BtnProp->isVisible());
        // Property receipts hide the tenant's button, and the denied right already hides the
        // owner's, so no run button is left.
        janela.RgTpRecibo->button(TFrm_FiltroRecibos::Imovel)->click();
        EXPECT_FALSE(janela.BtnLoc->isVisible()) << "properties offer no run button then";
        EXPECT_FALSE(janela.BtnProp->isVisible());
    }
    // Removes the replaced rights before the next case, so that only the configuration decides
    // what the window shows.
    Instalacao::DefinirFonteUsuarioLogado({});
    t.m.executar("update CONFIGURACOES set CF_OUTROSRAMOS = 'S', CF_OUTROSRAMOS_NOME = 'box'");
    // The update goes straight to the database, while this dataset was read earlier. Closing and
    // opening it reads the new values before the window is built.
    t.m.dm.cds_configuracoes.close();
    t.m.dm.cds_configuracoes.open();
    TFrm_FiltroRecibos janela(nullptr, t.m.dm);
    janela.show();
    EXPECT_EQ(janela.LblTitulo->text(), "Receber Aluguel");
    EXPECT_FALSE(janela.BtnProp->isVisible());
    EXPECT_FALSE(janela.BtnTodasProprietario->isVisible());
    EXPECT_FALSE(janela.CBDesconsiderargarantia->isVisible());

    janela.RgTpRecibo->button(TFrm_FiltroRecibos::Imovel)->click();
    EXPECT_FALSE(janela.BtnLoc->isVisible());
    // The box is hidden in this configuration but still has a state: it is checked for properties
    // and stays checked after going back to contracts.
    EXPECT_TRUE(janela.CBDesconsiderargarantia->isChecked());
    janela.RgTpRecibo->button(TFrm_FiltroRecibos::Locacao)->click();
    EXPECT_TRUE(janela.CBDesconsiderargarantia->isChecked());
}

TEST(FiltroRecibos, ListButtonsBuildTheirLists)
{
    Janela t;
    Contrato(t.m);
    // Property 2 and contract 2 share owner 10 and tenant 20 with the first ones. Starting from
    // contract 1, the tenant's list and the owner's list must therefore both hold two contracts.
    t.m.executar("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_EXCLUIDO) values (2, 'RUA B', 10, 'N')");
    t.m.executar("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA) values (2, 2, 20, 'N')");
    TFrm_FiltroRecibos janela(nullptr, t.m.dm);
    janela.show();
    Digitar(janela.EdtLocacao, QStringLiteral("1"));
    QTest::mouseClick(janela.BtnTodasLocatario, Qt::LeftButton);
    EXPECT_EQ(janela.LblLocacoes->text(), "Registros (2)");
    EXPECT_EQ(janela.RGSelecao->checkedId(), TFrm_FiltroRecibos::Filtradas);
    QTest::mouseClick(janela.BtnTodasProprietario, Qt::LeftButton);
    EXPECT_EQ(janela.LblLocacoes->text(), "Registros (2)");

    // Marked contracts: their properties, with every contract on them.
    {
        // Marks contract 2 only. The block closes the selection before the button is clicked, so
        // the window reads a finished set and lists one contract out of two.
        Selecao marcados(TipoSelecao::Locacoes);
        marcados.Vincular();
        marcados.Abrir();
        marcados.Adicionar(2, QStringLiteral("RUA B"));
        marcados.Fechar();
    }
    QTest::mouseClick(janela.BtnMarcados, Qt::LeftButton);
    EXPECT_EQ(janela.LblLocacoes->text(), "Registros (1)");
    EXPECT_EQ(janela.lblFiltro->text(), "Locações Selecionadas");
    EXPECT_TRUE(janela.pnFiltro->isVisible());
    QTest::mouseClick(janela.btnRemover, Qt::LeftButton);
    EXPECT_FALSE(janela.pnFiltro->isVisible());
    EXPECT_EQ(janela.RGSelecao->checkedId(), TFrm_FiltroRecibos::Selecionada);
    // Without a list the label carries no count, unlike "Registros (0)", and the selection is back
    // on a single contract.
    EXPECT_EQ(janela.LblLocacoes->text(), "Registros");

    // Properties: a typed property lists it with its contracts; the tenant's
    // list is for contracts only.
    janela.RgTpRecibo->button(TFrm_FiltroRecibos::Imovel)->click();
    t.dialogos.responder(Dialogos::Ok);
    // Property 7 was not inserted. The same field now takes property codes, so the message speaks
    // of a property and not of a contract.
    Digitar(janela.EdtLocacao, QStringLiteral("7"));
    EXPECT_EQ(t.dialogos.ultimo().texto, "Código do imóvel inválido. Por favor, informe um código válido.");
    EXPECT_EQ(t.dialogos.ultimo().titulo, "Erro (Código do imóvel)");
    Digitar(janela.EdtLocacao, QStringLiteral("2"));
    EXPECT_EQ(janela.LblLocacoes->text(), "Registros (1)");
    t.dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(janela.BtnTodasLocatario, Qt::LeftButton);
    EXPECT_EQ(t.dialogos.ultimo().texto, "Desculpe, esta opção só está disponível para recibos de locações.");
    EXPECT_EQ(t.dialogos.ultimo().titulo, "(SOMENTE LOCAÇÃO)");
}

// Four contracts of tenant 20 (whose own account is on bank 1) and the ways
// their owners are paid:
// 1 tenant by bank (pay day 5), owner by deposit on bank 1 (day 10), own settings;
// 2 tenant by bank (day 20), owner 10's record: deposit on bank 2 (day 25);
// 3 owner paid in cash, own settings; 4 owner 11's record: cheque on bank 1.
void Pagamentos(DataModuloTeste &m)
{
    // LO_PAGAMENTOCLILOC decides whose payment data count: 'L' the contract's own, 'C' the owner's
    // record. Contract 3 shows the difference, being paid in cash although its owner 10 is paid by
    // bank. The tenant's bank 1 is a decoy: a list by owner's bank that read it would also bring
    // contract 2.
    for (const char *sql : {
             "insert into BANCOS (BN_CODIGO, BN_DESCRICAO) values (1, 'BANCO A')",
             "insert into BANCOS (BN_CODIGO, BN_DESCRICAO) values (2, 'BANCO B')",
             "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_TIPOPGTO, CL_BANCO) values (10, 'DONO', 'B', 2)",
             "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_TIPOPGTO, CL_TIPOPGTOCARTEIRAFORMA, CL_CHEQUEBANCO) "
             "values (11, 'OUTRO DONO', 'C', 'C', 1)",
             "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_BANCO) values (20, 'INQUILINO', 1)",
             "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_EXCLUIDO) values (1, 'RUA A', 10, 'N')",
             "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_EXCLUIDO) values (2, 'RUA B', 10, 'N')",
             "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_EXCLUIDO) values (3, 'RUA C', 10, 'N')",
             "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_EXCLUIDO) values (4, 'RUA D', 11, 'N')",
             "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_TIPOCOBRANCA, LO_DIAPGTOLOC, "
             "LO_PAGAMENTOCLILOC, LO_TIPOPGTO, LO_BANCO, LO_DIAPGTO) values (1, 1, 20, 'N', 'B', 5, 'L', 'B', 1, 10)",
             "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_TIPOCOBRANCA, LO_DIAPGTOLOC, "
             "LO_PAGAMENTOCLILOC, LO_DIAPGTO) values (2, 2, 20, 'N', 'B', 20, 'C', 25)",
             "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_TIPOCOBRANCA, LO_PAGAMENTOCLILOC, "
             "LO_TIPOPGTO, LO_TIPOPGTOCARTEIRAFORMA) values (3, 3, 20, 'N', 'C', 'L', 'C', 'D')",
             "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_TIPOCOBRANCA, LO_PAGAMENTOCLILOC) "
             "values (4, 4, 20, 'N', 'C', 'C')",
         })
        m.executar(QString::fromLatin1(sql));
}

// A double click on the row of `bancos` whose code is `banco`.
void EscolherBanco(ds::DbGrid *grade, Cadeia &bancos, int banco)
{
    // Moves the cursor to the wanted bank, since the grid row is worked out from the cursor's
    // position below.
    EXPECT_TRUE(bancos.locate(QStringLiteral("BN_CODIGO"), banco));
    // Lets the grid catch up with the cursor move, scrolling included, before the position of the
    // cell is asked for.
    QCoreApplication::processEvents();
    // recNo counts from 1 and model rows from 0, hence the subtraction: record 3 is row 2.
    const QPoint celula = grade->visualRect(grade->model()->index(bancos.recNo() - 1, 1)).center();
    // A real double click begins with an ordinary click, which makes the row current before the
    // second one chooses it.
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, celula);
    QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, celula);
}

TEST(FiltroRecibos, PaymentModesListWhatTheirPickersChose)
{
    using Dia = TFrm_FiltroRecibosSelecaoDia;
    using Banco = TFrm_FiltroRecibosSelecaoBanco;
    using Carteira = TFrm_FiltroRecibosSelecaoCarteira;
    // One way of answering a picker: modo is the button that opens it, responder acts inside it,
    // contratos is the list expected afterwards, and nome identifies the case in a failure.
    struct Caso
    {
        const char *nome;
        int modo;
        std::function<void(QDialog &)> responder;
        QList<int> contratos;
    };
    // Finds the button by object name, so that it serves the different picker classes alike.
    const auto ok = [](QDialog &d) { QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("BtnOK")), Qt::LeftButton); };
    // Builds an answer that limits the list to payments up to a given day. The returned function
    // keeps only the pointer, so the argument has to outlive it, as the string literals used here
    // do.
    const auto ateDia = [](const char *dia) {
        return [dia](QDialog &d) {
            auto &s = static_cast<Dia &>(d);
            s.RGDia->button(Dia::Selecionado)->click();
            EXPECT_TRUE(s.PnDia->isVisible());
            QTest::keyClicks(s.EdtDia, QString::fromLatin1(dia));
            QTest::mouseClick(s.BtnOK, Qt::LeftButton);
        };
    };
    // The expected codes come from Pagamentos. Tenants of contracts 1 and 2 pay by bank on days 5
    // and 20, so a limit of 10 leaves {1}. Their owners are paid on days 10 and 25, so a limit of
    // 12 leaves {1} as well. Leaving the picker with Esc still lists, without a limit.
    const Caso casos[] = {
        {"tenants paying by bank", TFrm_FiltroRecibos::BancoLocatario, ok, {1, 2}},
        {"tenants paying by day 10", TFrm_FiltroRecibos::BancoLocatario, ateDia("10"), {1}},
        {"picker left with Esc", TFrm_FiltroRecibos::BancoLocatario, [](QDialog &d) { QTest::keyClick(&d, Qt::Key_Escape); }, {1, 2}},
        {"the row of clients without a bank", TFrm_FiltroRecibos::BancoProprietario, ok, {1, 2}},
        {"owners paid on bank 1", TFrm_FiltroRecibos::BancoProprietario,
         [](QDialog &d) {
             auto &s = static_cast<Banco &>(d);
             EXPECT_TRUE(s.QrBancos->locate(QStringLiteral("BN_CODIGO"), 1));
             QTest::mouseClick(s.BtnOK, Qt::LeftButton);
         },
         {1}},
        {"double click on bank 2", TFrm_FiltroRecibos::BancoProprietario,
         [](QDialog &d) {
             auto &s = static_cast<Banco &>(d);
             // All banks hides the grid and choosing one brings it back, so the double click below
             // also proves that the grid works again after being hidden.
             s.RGOrdem->button(Banco::Todos)->click();
             EXPECT_FALSE(s.GradeBancos->isVisible());
             s.RGOrdem->button(Banco::Selecionado)->click();
             EscolherBanco(s.GradeBancos, *s.QrBancos, 2);
         },
         {2}},
        {"all banks, owners paid by day 12", TFrm_FiltroRecibos::BancoProprietario,
         [&](QDialog &d) {
             static_cast<Banco &>(d).RGOrdem->button(Banco::Todos)->click();
             // Passes the bank picker to an answer that casts it to the day picker. That holds
             // only as long as the bank picker derives from the day picker.
             ateDia("12")(d);
         },
         {1}},
        {"any portfolio", TFrm_FiltroRecibos::CarteiraProprietario, ok, {3, 4}},
        {"cash", TFrm_FiltroRecibos::CarteiraProprietario,
         [&](QDialog &d) {
             static_cast<Carteira &>(d).RGOrdem->button(Carteira::Dinheiro)->click();
             ok(d);
         },
         {3}},
        {"cheques on any bank", TFrm_FiltroRecibos::CarteiraProprietario,
         [&](QDialog &d) {
             static_cast<Carteira &>(d).RGOrdem->button(Carteira::ChequeTodos)->click();
             ok(d);
         },
         {4}},
        {"double click on the cheque bank", TFrm_FiltroRecibos::CarteiraProprietario,
         [](QDialog &d) {
             auto &s = static_cast<Carteira &>(d);
             // Only the cheque by bank option needs a bank, so the grid must be hidden until that
             // option is chosen.
             EXPECT_FALSE(s.GradeBancos->isVisible());
             s.RGOrdem->button(Carteira::ChequeBanco)->click();
             EXPECT_TRUE(s.GradeBancos->isVisible());
             EscolherBanco(s.GradeBancos, *s.QrBancos, 1);
         },
         {4}},
    };
    Janela t;
    Pagamentos(t.m);
    TFrm_FiltroRecibos janela(nullptr, t.m.dm);
    janela.show();
    for (const Caso &c : casos) {
        // Neighbouring cases often use the same button. Going back to a single contract first
        // makes each click a real change of mode.
        janela.RGSelecao->button(TFrm_FiltroRecibos::Selecionada)->click();
        EsperaModal<QDialog> seletor([&](QDialog &d) {
            c.responder(d);
            // An answer that does not close its picker is reported and the picker is then
            // rejected, so the loop goes on to the remaining cases instead of waiting on an open
            // dialog.
            if (d.isVisible()) {
                ADD_FAILURE() << c.nome << ": the picker is still open";
                d.reject();
            }
        });
        janela.RGSelecao->button(c.modo)->click();
        EXPECT_TRUE(seletor.executou()) << c.nome;
        EXPECT_EQ(Contratos(janela), c.contratos) << c.nome;
    }
}

TEST(FiltroRecibos, TheContractLookUpAndTheCodeKeys)
{
    Janela t;
    Contrato(t.m);
    TFrm_FiltroRecibos janela(nullptr, t.m.dm);
    janela.show();
    janela.activateWindow();
    // The focus checks and key presses below depend on an active window, so the test stops here if
    // the window does not become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    QTest::mouseClick(janela.CBAcumulado, Qt::LeftButton);
    EsperaModal<TFrm_Con_Pai> consulta([](TFrm_Con_Pai &c) {
        EXPECT_EQ(c.windowTitle(), "LOCAÇÕES - Consulta");
        // Return in the empty search field runs the search. Only then does the look-up have an
        // open dataset, from which the next click takes the row.
        QTest::keyClick(c.EdtPesquisa, Qt::Key_Return);
        EXPECT_TRUE(c.DtSrc->dataSet()->isActive());
        QTest::mouseClick(c.BtnSelecionar, Qt::LeftButton);
    });
    QTest::mouseClick(janela.BtnLocacao, Qt::LeftButton);
    EXPECT_TRUE(consulta.executou());
    EXPECT_EQ(janela.EdtLocacao->text(), "0001");
    EXPECT_EQ(Contratos(janela), QList<int>{1});
    EXPECT_EQ(janela.EdtMes->text(), "05/24");
    // A chosen contract moves the focus on to the month, the next thing to fill in.
    EXPECT_EQ(janela.focusWidget(), janela.EdtMes);

    // F3 opens the look-up again; leaving it changes nothing.
    EsperaModal<TFrm_Con_Pai> desistir([](TFrm_Con_Pai &c) { QTest::mouseClick(c.BtnCancelar, Qt::LeftButton); });
    janela.EdtLocacao->setFocus();
    QTest::keyClick(janela.EdtLocacao, Qt::Key_F3);
    EXPECT_TRUE(desistir.executou());
    EXPECT_EQ(janela.EdtLocacao->text(), "0001");
    EXPECT_FALSE(DMSearch->cds_procura_locacao->isActive()) << "the look-up's list is closed after it";

    // Enter leaves a typed code for the next control, never an empty one.
    janela.EdtLocacao->setFocus();
    QTest::keyClick(janela.EdtLocacao, Qt::Key_Return);
    EXPECT_NE(janela.focusWidget(), janela.EdtLocacao);
    janela.EdtLocacao->setFocus();
    janela.EdtLocacao->clear();
    QTest::keyClick(janela.EdtLocacao, Qt::Key_Return);
    EXPECT_EQ(janela.focusWidget(), janela.EdtLocacao);
}

TEST(FiltroRecibos, TheFiltersListNonArchivedContractsThatMatch)
{
    Janela t;
    Pagamentos(t.m);
    // With contract 4 archived, a filter for codes 1 to 4 can show that archived contracts are
    // dropped.
    t.m.executar("update LOCACOES set LO_EXCLUIDA = 'S' where LO_CODIGO = 4");
    TFrm_FiltroRecibos janela(nullptr, t.m.dm);
    janela.show();

    EsperaModal<TfrmFiltroDados> dados([](TfrmFiltroDados &f) {
        EXPECT_EQ(f.LblTitulo->text(), "Filtro ao RECIBOS - Aluguéis");
        // The widgets of a filter row are found by name, and the suffix 0 means the first row.
        // Together the three settings read: contract equal to 2.
        auto *colunas = f.findChild<QComboBox *>(QStringLiteral("cbColunas0"));
        colunas->setCurrentIndex(colunas->findText(QStringLiteral("Locação")));
        auto *operacoes = f.findChild<QComboBox *>(QStringLiteral("cbOperacoes0"));
        operacoes->setCurrentIndex(operacoes->findText(QStringLiteral("igual")));
        f.findChild<QLineEdit *>(QStringLiteral("edPesquisar0"))->setText(QStringLiteral("2"));
        QTest::mouseClick(f.btnAplicar, Qt::LeftButton);
    });
    QTest::mouseClick(janela.btnFiltrar, Qt::LeftButton);
    EXPECT_TRUE(dados.executou());
    EXPECT_EQ(Contratos(janela), QList<int>{2});
    EXPECT_EQ(janela.RGSelecao->checkedId(), TFrm_FiltroRecibos::Filtradas);
    EXPECT_EQ(janela.EdtLocacao->text(), "2");

    EsperaModal<TFrm_FiltroLocacoesEspecial> especial([](TFrm_FiltroLocacoesEspecial &f) {
        f.EdtCodigoIni->setText(QStringLiteral("1"));
        f.EdtCodigoFim->setText(QStringLiteral("4"));
        QTest::mouseClick(f.BtnAplicar, Qt::LeftButton);
    });
    QTest::mouseClick(janela.BtnFiltrar2, Qt::LeftButton);
    EXPECT_TRUE(especial.executou());
    EXPECT_EQ(Contratos(janela), (QList<int>{1, 2, 3})) << "the archived contract 4 stays out";
    EXPECT_TRUE(janela.pnFiltro->isVisible());
    EXPECT_FALSE(janela.lblFiltro->text().isEmpty());
    // The code field takes the first contract of the list, here 1 of {1, 2, 3}. Filters write it
    // without the zeros that typing a code adds.
    EXPECT_EQ(janela.EdtLocacao->text(), "1");

    // Leaving a filter keeps the list the last one left.
    EsperaModal<TFrm_FiltroLocacoesEspecial> cancelar([](TFrm_FiltroLocacoesEspecial &f) {
        QTest::mouseClick(f.BtnCancelar, Qt::LeftButton);
    });
    QTest::mouseClick(janela.BtnFiltrar2, Qt::LeftButton);
    EXPECT_TRUE(cancelar.executou());
    EXPECT_TRUE(t.dialogos.pedidos().isEmpty());
}

TEST(FiltroRecibos, AnEmptyMarkedFileOffersTheInstructionsAndListsNothing)
{
    Janela t;
    Contrato(t.m);
    TFrm_FiltroRecibos janela(nullptr, t.m.dm);
    janela.show();
    {
        // Opened and closed without adding anything, which gives a selection that exists but is
        // empty.
        Selecao marcados(TipoSelecao::Locacoes);
        marcados.Vincular();
        marcados.Abrir();
        marcados.Fechar();
    }
    // Answering no must leave the window as it was: no list, and a single contract still selected.
    t.dialogos.responder(Dialogos::Nao);
    QTest::mouseClick(janela.BtnMarcados, Qt::LeftButton);
    EXPECT_EQ(t.dialogos.ultimo().texto, "Procedimento vazio. Deseja abrir a tela de instruções de uso?");
    EXPECT_FALSE(janela.lista().isActive());
    EXPECT_EQ(janela.RGSelecao->checkedId(), TFrm_FiltroRecibos::Selecionada);

    t.dialogos.responder(Dialogos::Sim);
    QStringList paginas;
    EsperaModal<TFrm_Ins_SelLocacao> instrucoes([&](TFrm_Ins_SelLocacao &i) {
        EXPECT_EQ(i.windowTitle(), "Utilizando Filtro de Locações");
        // Gathers the page titles in order, so that the comparison below checks their number and
        // sequence as well as their wording.
        for (int p = 0; p < i.PgInstrucoes->count(); ++p)
            paginas << i.PgInstrucoes->tabText(p);
        QTest::mouseClick(i.BtnFechar, Qt::LeftButton);
    });
    QTest::mouseClick(janela.BtnMarcados, Qt::LeftButton);
    EXPECT_EQ(paginas, (QStringList{"1º Passo", "2º Passo", "3º Receber/Pagar", "4º Relatório de Locação"}));
    EXPECT_FALSE(janela.lista().isActive());

    // Properties: no question, nothing listed.
    janela.RgTpRecibo->button(TFrm_FiltroRecibos::Imovel)->click();
    // Forgets the two questions recorded above, so that the next check counts only what the
    // property click asks.
    t.dialogos.limpar();
    QTest::mouseClick(janela.BtnMarcados, Qt::LeftButton);
    EXPECT_TRUE(t.dialogos.pedidos().isEmpty());
    EXPECT_FALSE(janela.lista().isActive());
}

TEST(FiltroRecibos, ATitleClickOrdersTheListAndMarksItsColumn)
{
    Janela t;
    Pagamentos(t.m);
    // Moves contract 1 to the end of the address order. By code the list would be 1, 2, 3, 4; by
    // address it is RUA B, C, D, Z, that is 2, 3, 4, 1, so the two orders cannot be confused.
    t.m.executar("update IMOVEIS set IM_ENDERECO = 'RUA Z' where IM_CODIGO = 1");
    TFrm_FiltroRecibos janela(nullptr, t.m.dm);
    janela.show();
    janela.RGSelecao->button(TFrm_FiltroRecibos::Todas)->click();
    ds::DbGrid *grade = janela.DBGridLista;
    int endereco = -1;
    // Looks the column up by field name, so the test does not depend on where the grid places it.
    for (int c = 0; c < grade->model()->columnCount(); ++c)
        if (grade->fieldAt(c)->name() == u"IM_ENDERECO")
            endereco = c;
    ASSERT_GE(endereco, 0);
    QHeaderView *titulos = grade->horizontalHeader();
    // Header sections take their mouse events through the viewport, so the click goes there, at
    // the middle of the address section.
    QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {},
                      QPoint(titulos->sectionViewportPosition(endereco) + titulos->sectionSize(endereco) / 2, titulos->height() / 2));
    EXPECT_EQ(Contratos(janela), (QList<int>{2, 3, 4, 1})) << "by address";
    const QAbstractItemModel *modelo = grade->model();
    // Checks all columns and not just the clicked one: red and bold title and a cell background
    // must be present on the address column and absent from the others.
    for (int c = 0; c < modelo->columnCount(); ++c) {
        const bool ordem = c == endereco;
        EXPECT_EQ(modelo->headerData(c, Qt::Horizontal, Qt::ForegroundRole).value<QColor>() == QColor(Qt::red), ordem) << c;
        EXPECT_EQ(modelo->headerData(c, Qt::Horizontal, Qt::FontRole).value<QFont>().bold(), ordem) << c;
        EXPECT_EQ(modelo->data(modelo->index(0, c), Qt::BackgroundRole).isValid(), ordem) << c;
    }
}

TEST(FiltroRecibos, TodasListsTwentyThousandContracts)
{
    Janela t;
    t.m.executar("insert into CLIENTES (CL_CODIGO, CL_NOME) values (1, 'DONO')");
    // A single block lets the database loop by itself, instead of sending 40000 inserts one by
    // one. Client 1 serves as owner and tenant of all contracts.
    t.m.executar("execute block as declare i integer = 1; begin while (i <= 20000) do begin "
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_EXCLUIDO) values (:i, 'RUA', 1, 'N'); "
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA) values (:i, :i, 1, 'N'); "
                 "i = i + 1; end end");
    TFrm_FiltroRecibos janela(nullptr, t.m.dm);
    janela.show();
    janela.RGSelecao->button(TFrm_FiltroRecibos::Todas)->click();
    // The label must give the full number of contracts, not just the rows that fit on the screen.
    EXPECT_EQ(janela.LblLocacoes->text(), "Registros (20000)");
}

} // namespace filtrorecibos_teste
