// The scheduled entries registry used by keys and clicks on a real database.
#include "DataModuloTeste.h"
#include "RegistroLancamentosTeste.h"
#include "GravadorDialogos.h"
#include "RelogioTeste.h"
#include "common/forms/RegistroJanelas.h"
#include "common/library/DireitosUsuario.h"
#include "common/library/ExecucaoAcoes.h"
#include "entries/ULancRepasseContasPagar.h"
#include "entries/JanelasLancamentosProprietario.h"
#include "entries/UCad_LancPrg.h"
#include "EsperaModal.h"
#include "common/data/UDMSearch.h"
#include "common/forms/UCon_Pai.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DbGrid.h"
#include <QGroupBox>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace cad_lancprg_teste {

// Checks how the window turns typed input into a LANCPRG row and when it refuses to. The
// constructor fixes the clock and seeds one rental with its property, owner and tenant, plus a
// supplier; abrir() gives the window, novo() fills an unsaved schedule and linha() reads back what
// reached the database, while m.dm.cds_LancPrg shows what is still only in the data set. Answers
// to message dialogs are queued in m.dialogos before the input that raises them. Modal look-ups
// are handled by an EsperaModal built before the call that opens them. Rows written by plain SQL
// go in before abrir().
class CadLancPrgTest : public RegistroLancamentosTeste<TFrm_Cad_LancPrg>
{
protected:
    CadLancPrgTest()
    {
        // The expected dates rest on the rental's start, 2024-11-10, and on pay day 5 in
        // CONFIGURACOES. Month 12/24 therefore falls due on 2025-01-05, while 10/24 lies before
        // the start. Changing any of these seeds shifts the dates in several tests.
        m.relogio.definir(QDateTime(QDate(2024, 11, 2), QTime(10, 30)));
        // The tenant's name carries accents and an apostrophe, doubled as SQL requires, so that
        // the search by name has something awkward to match. The literals are UTF-8, which is why
        // the loop converts them with fromUtf8; fromLatin1 would store broken letters.
        for (const char *sql : {"insert into CLIENTES (CL_CODIGO, CL_NOME) values (10, 'DONO')",
                                "insert into CLIENTES (CL_CODIGO, CL_NOME) values (20, 'JOÃO D''ÁVILA')",
                                "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO) values (1, 'RUA A', 10)",
                                "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO) values (2, 'RUA B', 10)",
                                "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_DATAINICIOLOCACAO, LO_EXCLUIDA) "
                                "values (5, 1, 20, '2024-11-10', 'N')",
                                "insert into FORNECEDORES (FO_CODIGO, FO_NOME) values (3, 'ENCANADOR')",
                                "update CONFIGURACOES set CF_DIAPGTOLOC = 5"})
            m.executar(QString::fromUtf8(sql));
    }

    // Leaves a new schedule of three instalments for rental 5 filled in but not saved, so callers
    // can inspect the data set or change more fields before pressing F5. The month goes in last,
    // and the due date is already worked out when this returns. A month before the rental's start
    // raises a dialog inside this call, so its answer must be queued beforehand.
    void novo(TFrm_Cad_LancPrg &j, const char *mes, const char *valor = "40,00")
    {
        QTest::keyClick(&j, Qt::Key_F2);
        digitar(j.EdtCodlocacao, QStringLiteral("5"));
        digitar(j.DBEdit5, QStringLiteral("JARDIM"));
        digitar(j.DBEdit6, QString::fromLatin1(valor));
        digitar(j.EdtParcelas, QStringLiteral("3"));
        digitar(j.edtMes, QString::fromLatin1(mes));
    }

    // The query has neither a filter nor an order, so the result is definite only while LANCPRG
    // holds a single row or the column is an aggregate such as count(*). In SQL a null joined with
    // || makes the whole text null, so callers wrap columns that may be null in coalesce.
    QString linha(const char *colunas) const
    {
        return m.ler(QStringLiteral("select ") + QLatin1String(colunas) + QStringLiteral(" from LANCPRG")).toString();
    }
};

} // namespace cad_lancprg_teste
using namespace cad_lancprg_teste;

TEST_F(CadLancPrgTest, TheWindowOpensThroughItsRegisteredAction)
{
    RegistroJanelas registro;
    // The registration receives a function that returns the data module, not the module itself.
    // The check stops at the registered class name; no window is built here.
    RegistrarJanelasLancamentosProprietario(registro, [this] { return &m.dm; });
    ASSERT_TRUE(registro.TemJanela(QStringLiteral("TFrm_Cad_LancPrg")));
}

TEST_F(CadLancPrgTest, AScheduleIsSavedWithItsFirstDueDateOnTheNextMonthsPayDay)
{
    TFrm_Cad_LancPrg &j = abrir();
    // December is chosen so that the next month also crosses the year: 12/24 with pay day 5 gives
    // 2025-01-05. The date is read from the data set before F5, which shows that typing the month
    // sets it and not the save.
    novo(j, "12/24", "-40,00");
    EXPECT_EQ(m.dm.cds_LancPrg.field(QStringLiteral("LLP_VENCIMENTO")).asDate(), QDate(2025, 1, 5));
    QTest::keyClick(&j, Qt::Key_F5);
    // The amount is typed with a decimal comma and a minus sign, and comes back from the database
    // as 40.00. The closing L is the side a rental schedule takes when nobody touches the choice.
    EXPECT_EQ(linha("LLP_LOCACAO || ' ' || LLP_MESANOINI || ' ' || LLP_QUANTPARC || ' ' || LLP_VENCIMENTO || ' ' || LLP_VALOR || ' ' || LLP_LOCPROP"),
              QStringLiteral("5 12/24 3 2025-01-05 40.00 L"))
        << "a negative value stored positive";
}

TEST_F(CadLancPrgTest, AMonthBeforeTheRentalStartIsReplacedAndTheSaveStops)
{
    TFrm_Cad_LancPrg &j = abrir();
    // The answer is queued before novo() because the dialog appears while the month is being
    // typed. 10/24 precedes the start in November 2024, so the field becomes 11/24 and the due
    // date is recalculated from the new month, giving 2024-12-05. The later F5 then stores the
    // replaced month.
    m.dialogos.responder(Dialogos::Ok);
    novo(j, "10/24");
    EXPECT_EQ(m.dialogos.ultimo().titulo, QStringLiteral("Atenção (Mês Inicial)"));
    EXPECT_EQ(j.edtMes->text(), QStringLiteral("11/24"));
    EXPECT_EQ(m.dm.cds_LancPrg.field(QStringLiteral("LLP_VENCIMENTO")).asDate(), QDate(2024, 12, 5));
    QTest::keyClick(&j, Qt::Key_F5);
    EXPECT_EQ(linha("LLP_MESANOINI"), QStringLiteral("11/24"));
}

TEST_F(CadLancPrgTest, APropertyScheduleIsTheOwnersUnpassedWithItsSuffix)
{
    TFrm_Cad_LancPrg &j = abrir();
    QTest::keyClick(&j, Qt::Key_F2);
    // Choosing side 0 and ticking the pass-on box first gives the switch to a property something
    // to undo. Button 1 of RgPara must then move the side to 1, and both untick and disable the
    // box, since a property schedule has no tenant to charge.
    j.RGLancar->button(0)->click();
    j.CBRepassar->click();
    j.RgPara->button(1)->click();
    EXPECT_TRUE(j.EdtCodImovel->isVisible());
    EXPECT_FALSE(j.EdtCodlocacao->isVisible());
    EXPECT_FALSE(j.CBRepassar->isChecked());
    EXPECT_FALSE(j.CBRepassar->isEnabled());
    EXPECT_EQ(j.RGLancar->checkedId(), 1);
    EXPECT_EQ(j.CBRepassar->text(), QStringLiteral("Repassar ao Locatário"));
    digitar(j.EdtCodImovel, QStringLiteral("2"));
    digitar(j.DBEdit5, QStringLiteral("IPTU"));
    digitar(j.DBEdit6, QStringLiteral("10,00"));
    digitar(j.edtMes, QStringLiteral("12/24"));
    QTest::keyClick(&j, Qt::Key_F5);
    // LLP_LOCACAO is null for a property schedule, so without coalesce the whole text would be
    // null. PN is two columns printed together: side P and pass-on N. The suffix in the
    // description is added by the window, as only IPTU was typed.
    EXPECT_EQ(linha("coalesce(LLP_LOCACAO, 0) || ' ' || LLP_IMOVEL || ' ' || LLP_LOCPROP || LLP_REPASSAR || ' ' || LLP_DESCRICAO"),
              QStringLiteral("0 2 PN IPTU (imóvel)"));
}

TEST_F(CadLancPrgTest, AnEditedLinkedScheduleDropsItsPayableOnlyAfterYesAndWithItsSave)
{
    m.executar(QStringLiteral("insert into LANCPRG (LLP_CODIGO, LLP_LOCACAO, LLP_DESCRICAO, LLP_VALOR, LLP_MESANOINI, LLP_QUANTPARC, LLP_LOCPROP, "
                              "LLP_REPASSAR, LLP_VENCIMENTO, LLP_REPASSARPARA, LLP_FORNECEDOR, LLP_CONTAPAGAR, LLP_LANCIMOVEL, LLP_DEBCRED) "
                              "values (1, 5, 'JARDIM', 40, '12/24', 2, 'P', 'N', '2025-01-05', 'FORNECEDOR', 3, 12, 'N', 'D')"));
    m.executar(QStringLiteral("create exception E_TESTE 'recusado'"));
    // The trigger fires only on updates that set the description to RECUSADO, so the test can make
    // the database refuse one chosen save and accept the next one in the same window.
    m.executar(QStringLiteral("create trigger T_TESTE for LANCPRG before update as begin if (new.LLP_DESCRICAO = 'RECUSADO') then exception E_TESTE; end"));
    TFrm_Cad_LancPrg &j = abrir();
    j.EdtPesquisa->setText(QStringLiteral("5"));
    QTest::keyClick(j.EdtPesquisa, Qt::Key_Return);
    j.PageControl1->setCurrentWidget(j.TSCadastro);

    // The same edit is tried three times: refused by the user, refused by the database, then
    // accepted. After No the stored row keeps both payable 12 and the old description, so that
    // answer cancels the whole save and not just the unlinking.
    digitar(j.DBEdit5, QStringLiteral("PODA"));
    m.dialogos.responder(Dialogos::Nao);
    QTest::keyClick(&j, Qt::Key_F5);
    EXPECT_TRUE(m.dialogos.ultimo().texto.startsWith(QStringLiteral("Este lançamento esta vinculado com a conta a pagar 12.")));
    EXPECT_EQ(linha("LLP_CONTAPAGAR || ' ' || LLP_DESCRICAO"), QStringLiteral("12 JARDIM"));

    digitar(j.DBEdit5, QStringLiteral("RECUSADO"));
    // Three dialogs follow one F5, and the answers are used in this order: Yes to dropping the
    // link, OK to the database's message, OK to the window's own error. The link must be cleared
    // in the same unit of work as the save, or the refusal would leave the schedule without its
    // payable. The data set stays out of Browse, so the typed text can be corrected and saved
    // again.
    m.dialogos.responder(Dialogos::Sim);
    m.dialogos.responder(Dialogos::Ok); // the database's refusal
    m.dialogos.responder(Dialogos::Ok);
    QTest::keyClick(&j, Qt::Key_F5);
    EXPECT_EQ(m.dialogos.ultimo().titulo, QStringLiteral("Erro (Gravar)"));
    EXPECT_EQ(linha("LLP_CONTAPAGAR || ' ' || LLP_DESCRICAO"), QStringLiteral("12 JARDIM")) << "a refused save keeps the link";
    EXPECT_NE(m.dm.cds_LancPrg.state(), ds::DataSetState::Browse);

    digitar(j.DBEdit5, QStringLiteral("PODA"));
    m.dialogos.responder(Dialogos::Sim);
    m.dialogos.responder(Dialogos::Ok);
    QTest::keyClick(&j, Qt::Key_F5);
    EXPECT_EQ(m.dialogos.ultimo().titulo, QStringLiteral("Aviso"));
    EXPECT_TRUE(m.dialogos.ultimo().texto.endsWith(QStringLiteral("Fornecedor: 3 ENCANADOR\r\nConta a Pagar: 12")));
    // Once the link is dropped LLP_CONTAPAGAR is null, hence the coalesce to 0. The notice checked
    // just before still names payable 12 and its supplier, so those values have to be gathered
    // before the fields are cleared.
    EXPECT_EQ(m.ler(QStringLiteral("select coalesce(LLP_CONTAPAGAR, 0) || ' ' || LLP_DESCRICAO from LANCPRG")).toString(), QStringLiteral("0 PODA"));
}

TEST_F(CadLancPrgTest, RightsRefuseNewDebitsAndDeletesAndConsultOnlyHidesTheButtons)
{
    m.executar(QStringLiteral("insert into LANCPRG (LLP_CODIGO, LLP_LOCACAO, LLP_DESCRICAO, LLP_VALOR, LLP_MESANOINI, LLP_QUANTPARC, LLP_LOCPROP, "
                              "LLP_REPASSAR, LLP_VENCIMENTO, LLP_LANCIMOVEL, LLP_DEBCRED) "
                              "values (1, 5, 'JARDIM', 40, '12/24', 2, 'L', 'N', '2025-01-05', 'N', 'D')"));
    // The seeded row is a debit, so refusing debits alone is enough to block its deletion while
    // credits are still allowed.
    direitos.insert(QStringLiteral("US_OPLANCPROGRAMADOSDEB"), QStringLiteral("N"));
    {
        TFrm_Cad_LancPrg &j = abrir();
        j.EdtPesquisa->setText(QStringLiteral("JOÃO"));
        QTest::mouseClick(j.BtnExecutaPesquisa, Qt::LeftButton);
        ASSERT_EQ(m.dm.cds_LancPrg.recordCount(), 1) << "the name search, accent-blind and bound";
        m.dialogos.responder(Dialogos::Ok);
        QTest::mouseClick(j.BtnExcluir, Qt::LeftButton);
        EXPECT_EQ(m.dialogos.ultimo().texto, QStringLiteral("Desculpe mas você não tem permissão para excluir lançamentos a débito.\rConsulte o usuário "
                                                          "administrador do sistema."));
        EXPECT_EQ(linha("count(*)"), QStringLiteral("1"));
        // The right changes while the window is open and F2 obeys it at once, so rights have to be
        // looked up at the time of the action and not kept from the opening. With debits and
        // credits both refused there is nothing left to enter, and the message names no direction.
        direitos.insert(QStringLiteral("US_OPLANCPROGRAMADOSCRED"), QStringLiteral("N"));
        m.dialogos.responder(Dialogos::Ok);
        QTest::keyClick(&j, Qt::Key_F2);
        EXPECT_EQ(m.dialogos.ultimo().texto, QStringLiteral("Desculpe mas você não tem permissão para efetuar lançamentos.\rConsulte o usuário "
                                                          "administrador do sistema."));
        EXPECT_EQ(m.dm.cds_LancPrg.state(), ds::DataSetState::Browse);

        excluirTodosMarcados();
        EXPECT_TRUE(m.dialogos.ultimo().texto.startsWith(QStringLiteral("Desculpe mas você não tem permissão para excluir lançamentos a débito.")));
        EXPECT_EQ(linha("count(*)"), QStringLiteral("1"));
        // The window is destroyed before the next right is set, so that abrir() builds one that
        // sees the consult-only value C from the start. The reference j dies with it, which is why
        // the block ends here.
        delete janela.data();
    }
    direitos.insert(QStringLiteral("US_OPLANCPROGR"), QStringLiteral("C"));
    TFrm_Cad_LancPrg &j = abrir();
    EXPECT_FALSE(j.BtnIncluir->isVisible());
    EXPECT_FALSE(j.BtnLocacao->isVisible());
}

TEST_F(CadLancPrgTest, LookUpsFillTheRecordAndTheOwnerChoiceIsMirrored)
{
    m.executar(QStringLiteral("insert into GRUPLANC (GL_CODIGO, GL_DESCRICAO) values (4, 'Manutenção')"));
    m.executar(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME) values (30, 'SÓCIO')"));
    m.executar(QStringLiteral("insert into IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE) values (1, 30)"));
    TDMSearch busca{m.dm};
    TFrm_Cad_LancPrg &j = abrir();
    QTest::keyClick(&j, Qt::Key_F2);
    {
        // A modal look-up blocks the call that opens it, so the handler that picks the row must
        // exist before F3 is sent. The inner scope ends its life before the next look-up sets up
        // its own.
        EsperaModal<TFrm_Con_Pai> consulta(escolherNaConsulta("LO_CODIGO", 5));
        j.EdtCodlocacao->setFocus();
        QTest::keyClick(j.EdtCodlocacao, Qt::Key_F3);
        EXPECT_TRUE(consulta.executou());
    }
    EXPECT_EQ(m.dm.cds_LancPrg.field(QStringLiteral("LLP_LOCACAO")).asInteger(), 5);
    EXPECT_EQ(j.EdtLocacao->text(), QStringLiteral("RUA A"));
    {
        EsperaModal<TFrm_Con_Pai> consulta(escolherNaConsulta("GL_CODIGO", 4));
        j.BtnGrupo->click();
        EXPECT_TRUE(consulta.executou());
    }
    EXPECT_EQ(j.DBEdit5->text(), QStringLiteral("Manutenção"));
    // Qt gives keyboard focus only inside the active window, and the look-ups have just taken
    // activation away. Without this wait the typing below could miss the handling that runs when a
    // field is left.
    j.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&j));

    EXPECT_FALSE(j.gbParticipantes->isVisible()) << "a tenant-side schedule not passed on";
    j.RGLancar->button(1)->click();
    EXPECT_TRUE(j.gbParticipantes->isVisible());
    EXPECT_EQ(j.lbLancarPara->text(), QStringLiteral("PROPRIETÁRIO"));
    EXPECT_TRUE(j.dbParticipante->isReadOnly()) << "Principal";
    // The three choices of rgLanc are walked in turn: the first keeps the co-owner field
    // read-only, 1 ticks DBCheckBox1, and 2 unticks it and leaves the field open for a code. The
    // saved S 30 N is the last choice, co-owner 30 and the cleared box.
    j.rgLanc->button(1)->click();
    EXPECT_TRUE(j.DBCheckBox1->isChecked());
    EXPECT_FALSE(j.dbParticipante->isReadOnly());
    j.rgLanc->button(2)->click();
    EXPECT_FALSE(j.DBCheckBox1->isChecked());
    digitar(j.dbParticipante, QStringLiteral("30"));
    digitar(j.DBEdit6, QStringLiteral("25,00"));
    digitar(j.edtMes, QStringLiteral("12/24"));
    QTest::keyClick(&j, Qt::Key_F5);
    EXPECT_EQ(linha("LLP_GRUPO || ' ' || LLP_LOCPROP || ' ' || LLP_QUALPROPRIETARIO || ' ' || LLP_PARTICIPANTE || ' ' || LLP_TODOSPROPRIETARIOS"),
              QStringLiteral("4 P S 30 N"));
}

TEST_F(CadLancPrgTest, ASupplierScheduleSplitsItsPayableAfterTheFeeAndShowsItsPanels)
{
    m.executar(QStringLiteral("update CONFIGURACOES set CF_TAXAADM = 10"));
    // The percentage was changed by plain SQL, so the configuration data set still holds the old
    // row until it is refreshed.
    m.dm.cds_configuracoes.refresh();
    TDMSearch busca{m.dm};
    GravadorAcoes executadas;
    const QStringList &acoes = executadas.acoes;
    TFrm_Cad_LancPrg &j = abrir();
    novo(j, "12/24", "100,00");
    EXPECT_TRUE(j.pnImobiliaria->isVisible());
    EXPECT_EQ(j.pnImobiliaria->text(), QStringLiteral("CRÉDITO PARA IMOBILIÁRIA"));
    j.cbRepassarPara->setFocus();
    // Down shows the owner's panel, and two steps up pass the starting entry to reach FORNECEDOR,
    // so the order of the list matters here. The first save is tried without a supplier and must
    // be refused with a message.
    QTest::keyClick(j.cbRepassarPara, Qt::Key_Down);
    EXPECT_TRUE(j.pnProprietario->isVisible());
    QTest::keyClick(j.cbRepassarPara, Qt::Key_Up);
    QTest::keyClick(j.cbRepassarPara, Qt::Key_Up);
    ASSERT_EQ(j.cbRepassarPara->currentText(), QStringLiteral("FORNECEDOR"));
    ASSERT_TRUE(j.Fornecedor.caixa->isVisible());
    m.dialogos.responder(Dialogos::Ok);
    j.BtnGravar->click();
    EXPECT_EQ(m.dialogos.ultimo().texto, QStringLiteral("Informe um fornecedor para ser vinculado com este lançamento!"));
    {
        EsperaModal<TFrm_Con_Pai> consulta(escolherNaConsulta("FORNECEDORES - Consulta", "FO_CODIGO", 3));
        j.Fornecedor.botao->click();
        EXPECT_TRUE(consulta.executou());
    }
    EXPECT_EQ(j.Fornecedor.nome->text(), QStringLiteral("ENCANADOR"));
    j.Fornecedor.taxa->click();
    j.Fornecedor.parcelas->setValue(2);
    // The flag is set from inside the dialog's handler, so it is declared before pagar and
    // outlives it. Three instalments of 100,00 make 300,00; less the 10% fee that is 270,00, which
    // two payable instalments split into 135,00 each.
    bool visto = false;
    EsperaModal<Tfrm_DadosRepasseContaPagar> pagar(aceitarContaPagar(visto, "270,00", "270,00"));
    j.BtnGravar->click();
    ASSERT_TRUE(visto);
    EXPECT_EQ(m.ler(QStringLiteral("select list(CGP_VALOR, ';') from (select CGP_VALOR from CONTASPAGARPARC order by CGP_CONTA, CGP_PARCELA)")).toString(), QStringLiteral("135.00;135.00"));
    EXPECT_EQ(linha("LLP_CONTAPAGAR || ' ' || LLP_FORNECEDOR_TAXAADMOPCAO || ' ' || LLP_FORNECEDOR_TXADMPORCENT"), QStringLiteral("1 L 10.00"));

    ASSERT_EQ(m.dm.cds_LancPrg.state(), ds::DataSetState::Browse);
    j.PageControl1->setCurrentWidget(j.TSCadastro);
    ASSERT_TRUE(j.Fornecedor.contaPagar->isVisible());
    EXPECT_FALSE(j.Fornecedor.parcelas->isVisible()) << "the payable's count only while editing";
    m.dialogos.responder(Dialogos::Sim);
    QTest::mouseClick(j.Fornecedor.contaPagar, Qt::LeftButton);
    EXPECT_EQ(m.dialogos.ultimo().texto, QStringLiteral("Deseja realmente abrir a conta a pagar 1, vinculada com este lançamento?"));
    EXPECT_EQ(acoes, QStringList{QStringLiteral("FiContasPagar")});
}

TEST_F(CadLancPrgTest, TheCoOwnerLookUpFollowsTheRentalAndTheMainOwnerIsClearedAfterOk)
{
    m.executar(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME) values (30, 'SÓCIO')"));
    m.executar(QStringLiteral("insert into IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE) values (1, 30)"));
    TDMSearch busca{m.dm};
    TFrm_Cad_LancPrg &j = abrir();
    novo(j, "12/24");
    j.RGLancar->button(1)->click();
    ASSERT_TRUE(j.gbParticipantes->isVisible());
    EXPECT_FALSE(j.SpeedButton1->isEnabled()) << "Principal";
    j.rgLanc->button(2)->click();
    {
        EsperaModal<TFrm_Con_Pai> consulta(escolherNaConsulta("PARTICIPANTES DA LOCAÇÃO - Consulta", "CL_CODIGO", 30));
        j.SpeedButton1->click();
        EXPECT_TRUE(consulta.executou());
    }
    EXPECT_EQ(m.dm.cds_LancPrg.field(QStringLiteral("LLP_PARTICIPANTE")).asInteger(), 30);
    EXPECT_EQ(j.edtParticipanteNome->text(), QStringLiteral("SÓCIO"));
    j.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&j));
    // Client 10 is the main owner of property 1, the one rental 5 is for, so it cannot also be the
    // co-owner. The window says so, and after OK both the field and the name beside it are
    // emptied, replacing the co-owner just picked.
    m.dialogos.responder(Dialogos::Ok);
    digitar(j.dbParticipante, QStringLiteral("10"));
    EXPECT_EQ(m.dialogos.ultimo().titulo, QStringLiteral("Ajustando"));
    EXPECT_TRUE(m.dm.cds_LancPrg.field(QStringLiteral("LLP_PARTICIPANTE")).isNull());
    EXPECT_TRUE(j.edtParticipanteNome->text().isEmpty());
}
