// The tenant entries registry used by keys and clicks on a real database.
#include "Captura.h"
#include "DataModuloTeste.h"
#include "RegistroLancamentosTeste.h"
#include "EsperaModal.h"
#include "GravadorAreaTrabalho.h"
#include "GravadorDialogos.h"
#include "common/data/UDMRelatoriosFastReport.h"
#include "common/data/UDMSearch.h"
#include "common/forms/RegistroJanelas.h"
#include "common/forms/AmbienteCadastros.h"
#include "common/forms/UCon_Pai.h"
#include "common/library/ArquivosIni.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DbGrid.h"
#include "RelogioTeste.h"
#include "common/library/DireitosUsuario.h"
#include "common/library/ExecucaoAcoes.h"
#include "documents/UPreencheDocumentos.h"
#include "entries/UCad_LancLoc.h"
#include "entries/ULancRepasseContasPagar.h"
#include "finance/books/ULancaCaixaouCC.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QButtonGroup>
#include <QAbstractButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace cad_lancloc_teste {

// Two rentals of the same property and owner: 5, started on 10/03/2024, with tenant 20, and 6,
// without a start date, with tenant 21. Since the owner is shared, only the tenant or the rental
// code can tell their entries apart.
class CadLancLocTest : public RegistroLancamentosTeste<TFrm_Cad_LancLoc>
{
protected:
    CadLancLocTest()
    {
        // Replaces the base's 15/03/2024. Today then differs from the due dates (05/05) and from
        // the earlier cash line (20/04) used below, so a row dated today is recognisable.
        m.relogio.definir(QDateTime(QDate(2024, 5, 2), QTime(10, 30)));
        // The doubled quote stores D'ÁVILA, and the other tenant's name ends in a percent sign;
        // the quick search test relies on both characters. The texts hold accents, hence fromUtf8.
        // The last statement empties the pay day and the pass-on code, so the tests see what
        // happens without them: due day 5 and a first code of 1.
        for (const char *sql : {"insert into CLIENTES (CL_CODIGO, CL_NOME, CL_TIPOPESSOA, CL_CPF) values (10, 'DONO', 'F', '1')",
                                "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_TIPOPESSOA, CL_CPF) values (20, 'JOÃO D''ÁVILA', 'F', '12345678909')",
                                "insert into CLIENTES (CL_CODIGO, CL_NOME) values (21, 'MARIA 100%')",
                                "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO) values (1, 'RUA A', 10)",
                                "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_DATAINICIOLOCACAO, LO_EXCLUIDA) "
                                "values (5, 1, 20, '2024-03-10', 'N')",
                                "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA) values (6, 1, 21, 'N')",
                                "insert into FORNECEDORES (FO_CODIGO, FO_NOME) values (3, 'ENCANADOR')",
                                "update CONFIGURACOES set CF_DIAPGTOLOC = null, CF_CODLANCREPASSE = null"})
            m.executar(QString::fromUtf8(sql));
    }

    // A new entry typed on the record tab: rental, description, value, month.
    void novo(TFrm_Cad_LancLoc &j, const char *mes = "04/24", const char *valor = "150,00")
    {
        // F2 starts the insert and each edit is left with Tab, so its leaving code runs as for a
        // user. The rental comes before the month because the month is checked against the
        // rental's start. The entry is left unsaved: the caller presses F5 or cancels. An answer
        // to any box that the typing may raise must be queued before the call.
        QTest::keyClick(&j, Qt::Key_F2);
        digitar(j.EdtCodlocacao, QStringLiteral("5"));
        digitar(j.EdtDescricao, QStringLiteral("Conserto"));
        digitar(j.EdtValor, QString::fromLatin1(valor));
        digitar(j.edtMes, QString::fromLatin1(mes));
    }
};

} // namespace cad_lancloc_teste
using namespace cad_lancloc_teste;

// Rental 5 starts on 10/03/2024, so 02/24 is too early and becomes 03/24. The due date lands in
// the following month, on 05/04/2024; day 5 is used although neither the settings nor the rental's
// insert gives a pay day.
TEST_F(CadLancLocTest, AMonthBeforeTheStartIsReplacedAndTheDueDateFollowsThePayDay)
{
    TFrm_Cad_LancLoc &j = abrir();
    // Queued before the typing, because the warning appears while the month edit is being left.
    m.dialogos.responder(Dialogos::Ok);
    novo(j, "02/24");
    EXPECT_EQ(m.dialogos.ultimo().titulo, QStringLiteral("Atenção (Mês de Referência)"));
    EXPECT_EQ(j.edtMes->text(), QStringLiteral("03/24"));
    // Read before F5, which shows that the due date is set on leaving the month and not by the
    // save.
    EXPECT_EQ(m.dm.cds_LancLoc.field(QStringLiteral("LL_VENCIMENTO")).asDate(), QDate(2024, 4, 5));
    QTest::keyClick(&j, Qt::Key_F5);
    // One text for the whole row works because the table holds a single entry. IMOBILIARIA is what
    // gets stored when the pass-on choice is not touched.
    EXPECT_EQ(m.ler(QStringLiteral("select LL_MESREF || ' ' || LL_VENCIMENTO || ' ' || LL_VALOR || ' ' || LL_REPASSARPARA from LANCLOC")).toString(),
              QStringLiteral("03/24 2024-04-05 150.00 IMOBILIARIA"));
    // A save goes back to the list tab, so tests that look at the record afterwards must switch to
    // TSCadastro themselves.
    EXPECT_EQ(j.PageControl1->currentWidget(), j.TSConsulta);
}

// The limit lies between 12 and 13. Twelve instalments are saved silently; thirteen raise a
// question, and answering No still saves one entry. The table therefore goes from 12 to 13 rows,
// where a full second run would leave 25.
TEST_F(CadLancLocTest, ThirteenInstalmentsAskFirstAndNoSavesTheFirstAlone)
{
    TFrm_Cad_LancLoc &j = abrir();
    novo(j);
    j.EdtQtdeParcelas->setValue(12);
    QTest::keyClick(&j, Qt::Key_F5);
    EXPECT_EQ(contar("LANCLOC"), 12);
    // The recorder keeps every request since the start, so this has to be checked before the
    // second round raises its question.
    EXPECT_TRUE(m.dialogos.pedidos().isEmpty());

    novo(j);
    j.EdtQtdeParcelas->setValue(13);
    m.dialogos.responder(Dialogos::Nao);
    QTest::keyClick(&j, Qt::Key_F5);
    EXPECT_EQ(m.dialogos.ultimo().titulo, QStringLiteral("Atenção (Lançamentos Parcelados)"));
    EXPECT_EQ(contar("LANCLOC"), 13);
}

// The typed number is that of the first instalment, and the total shown is the last number, not
// the quantity: starting at 3 with 2 instalments ends at 3 + 2 - 1 = 4, giving 03/04 and 04/04.
TEST_F(CadLancLocTest, NumberedInstalmentsStartFromTheTypedNumber)
{
    TFrm_Cad_LancLoc &j = abrir();
    novo(j);
    j.EdtQtdeParcelas->setValue(2);
    // The starting number stays hidden until numbering is ticked, even with more than one
    // instalment.
    EXPECT_FALSE(j.EdtParcelaInicial->isVisible());
    j.ckControleParc->click();
    ASSERT_TRUE(j.EdtParcelaInicial->isVisible());
    j.EdtParcelaInicial->setValue(3);
    QTest::keyClick(&j, Qt::Key_F5);
    // The inner select sorts by key before list() joins the texts, so the comparison does not
    // depend on the order in which rows are read.
    EXPECT_EQ(m.ler(QStringLiteral("select list(LL_DESCRICAO, ';') from (select LL_DESCRICAO from LANCLOC order by LL_CODIGO)")).toString(),
              QStringLiteral("Conserto - Parcela 03/04;Conserto - Parcela 04/04"));
}

// The four instalments cover 04/24 to 07/24, and the trigger refuses 06/24, the third. A count of
// 0 shows that the instalments before it are undone as well, so the save is all or nothing.
TEST_F(CadLancLocTest, ARefusalOnTheThirdInstalmentSavesNothing)
{
    m.executar(QStringLiteral("create exception E_TERCEIRA 'terceira'"));
    m.executar(QStringLiteral("create trigger T_TERCEIRA for LANCLOC before insert as begin "
                              "if (new.LL_MESREF = '06/24') then exception E_TERCEIRA; end"));
    TFrm_Cad_LancLoc &j = abrir();
    novo(j);
    j.EdtQtdeParcelas->setValue(4);
    m.dialogos.responder(Dialogos::Ok);
    QTest::keyClick(&j, Qt::Key_F5);
    EXPECT_EQ(m.dialogos.ultimo().texto, QStringLiteral("Não foi possível gravar o registro. Verifique os dados."));
    EXPECT_EQ(m.dialogos.ultimo().titulo, QStringLiteral("Erro (Gravar)"));
    EXPECT_EQ(contar("LANCLOC"), 0);
    // The dataset is still inserting, so the typed entry is kept and can be corrected and saved
    // again.
    EXPECT_EQ(m.dm.cds_LancLoc.state(), ds::DataSetState::Insert);
}

// Goes through three states of the debit and credit rights with one window open. The rights source
// reads `direitos` at each call, so a change made here counts from the next action. With both
// refused, not even a new entry starts; with one allowed, the entry's own direction decides.
TEST_F(CadLancLocTest, RightsRefuseADirectionOnSaveDeleteAndMultiDelete)
{
    m.executar(QStringLiteral("insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_DESCRICAO, LL_VALOR, LL_VENCIMENTO, LL_MESREF, LL_DEBCRED) "
                              "values (1, 5, 'Antigo', 10, '2024-05-05', '04/24', 'C')"));
    direitos.insert(QStringLiteral("US_OPLANCLOCATARIOSDEB"), QStringLiteral("N"));
    direitos.insert(QStringLiteral("US_OPLANCLOCATARIOSCRED"), QStringLiteral("N"));
    TFrm_Cad_LancLoc &j = abrir();
    m.dialogos.responder(Dialogos::Ok);
    QTest::keyClick(&j, Qt::Key_F2);
    EXPECT_EQ(m.dialogos.ultimo().texto, QStringLiteral("Desculpe mas você não tem permissão para efetuar lançamentos.\rConsulte o usuário "
                                                      "administrador do sistema."));

    // With credits allowed the insert opens, but the entry from novo() is a debit unless changed,
    // so the refusal now comes at the save.
    direitos.insert(QStringLiteral("US_OPLANCLOCATARIOSCRED"), QStringLiteral("S"));
    novo(j);
    m.dialogos.responder(Dialogos::Ok);
    QTest::keyClick(&j, Qt::Key_F5);
    EXPECT_EQ(m.dialogos.ultimo().titulo, QStringLiteral("Atenção (Permissões)"));
    EXPECT_TRUE(m.dialogos.ultimo().texto.startsWith(QStringLiteral("Desculpe mas você não tem permissão para efetuar lançamentos a débito.")));
    // Drops the refused entry, so the stored credit is the only row left for the steps below.
    j.BtnCancelar->click();

    // The rights are swapped: debits are allowed now, and entry 1 is a credit, so both ways of
    // deleting must refuse it.
    direitos.insert(QStringLiteral("US_OPLANCLOCATARIOSCRED"), QStringLiteral("N"));
    direitos.insert(QStringLiteral("US_OPLANCLOCATARIOSDEB"), QStringLiteral("S"));
    j.PageControl1->setCurrentWidget(j.TSConsulta);
    m.dm.cds_LancLoc.first();
    m.dialogos.responder(Dialogos::Ok);
    QTest::keyClick(&j, Qt::Key_F9);
    EXPECT_TRUE(m.dialogos.ultimo().texto.startsWith(QStringLiteral("Desculpe mas você não tem permissão para excluir lançamentos a crédito.")));

    // The helper queues two answers, one for the hint and one for the box after the delete click.
    // Here the second goes to the refusal, and the count of 1 confirms that the marked row stayed.
    excluirTodosMarcados();
    EXPECT_TRUE(m.dialogos.ultimo().texto.startsWith(QStringLiteral("Desculpe mas você não tem permissão para excluir lançamentos a crédito.")));
    EXPECT_EQ(contar("LANCLOC"), 1);
}

TEST_F(CadLancLocTest, ReadOnlyRightHidesTheWritingButtons)
{
    // Besides S and N this right takes C, for consulting only. It is set before the window opens
    // because the buttons are checked straight afterwards.
    direitos.insert(QStringLiteral("US_OPLANCLOCATARIOS"), QStringLiteral("C"));
    conferirSomenteConsulta(abrir());
}

// The cash line belongs to the entry through CX_RECLOCPRO 'A' and CX_CODIGO 7. Deleting the entry
// writes a line in the opposite direction, S against the original E, with the same value and the
// same link, so the two amounts cancel out.
TEST_F(CadLancLocTest, DeletingAPostedDebitWritesItsReversalWithTheDelete)
{
    for (const char *sql : {"insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_DESCRICAO, LL_VALOR, LL_VENCIMENTO, LL_MESREF, LL_DEBCRED) "
                            "values (7, 5, 'Conserto', 80, '2024-05-05', '04/24', 'D')",
                            "insert into CAIXA (CX_DATA, CX_SEQ, CX_TIPO, CX_VALOR, CX_RECLOCPRO, CX_CODIGO) values ('2024-04-20', 1, 'E', 80, 'A', 7)"})
        m.executar(QString::fromLatin1(sql));
    TFrm_Cad_LancLoc &j = abrir();
    m.dm.cds_LancLoc.first();
    // Refusing the question must leave the cash book as it was, with its one line.
    m.dialogos.responder(Dialogos::Nao);
    QTest::keyClick(&j, Qt::Key_F9);
    EXPECT_EQ(m.dialogos.ultimo().texto, QStringLiteral("Deseja realmente excluir este registro?"));
    EXPECT_EQ(contar("CAIXA"), 1);

    m.dialogos.responder(Dialogos::Sim);
    QTest::keyClick(&j, Qt::Key_F9);
    EXPECT_EQ(contar("LANCLOC"), 0);
    // The reversal is dated today by the test clock, 02/05/2024, not on the original's 20/04, and
    // takes sequence 1 as the first line of that day. In loc5lanc7 the numbers are rental 5 and
    // entry 7.
    EXPECT_EQ(m.ler(QStringLiteral("select CX_DATA || ' ' || CX_TIPO || ' ' || CX_VALOR || ' ' || CX_HISTORICO || ' ' || CX_DOCUMENTO || ' ' || "
                                   "CX_RECLOCPRO || CX_CODIGO from CAIXA where CX_SEQ = 1 and CX_DATA = '2024-05-02'"))
                  .toString(),
              QStringLiteral("2024-05-02 S 80.00 ESTORNO Conserto loc5lanc7 A7"));
}

// Digits are taken as a rental code, anything else as part of a tenant's or owner's name. Entry 1
// belongs to D'ÁVILA and entry 2 to MARIA 100%, so the listed keys tell which tenant matched.
TEST_F(CadLancLocTest, QuickSearchByRentalOrBoundName)
{
    for (const char *sql : {"insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_DESCRICAO, LL_VALOR, LL_VENCIMENTO, LL_MESREF) "
                            "values (1, 5, 'A', 1, '2024-05-05', '04/24')",
                            "insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_DESCRICAO, LL_VALOR, LL_VENCIMENTO, LL_MESREF) "
                            "values (2, 6, 'B', 1, '2024-05-05', '04/24')"})
        m.executar(QString::fromLatin1(sql));
    TFrm_Cad_LancLoc &j = abrir();
    // Lower case must match the stored capitals, accent included, and the quote must not end the
    // SQL text, which is why the name is bound.
    EXPECT_EQ(buscar(QStringLiteral("d'ávila"), "LL_CODIGO"), QStringLiteral("1"));
    EXPECT_EQ(j.lblFiltro->text(), QStringLiteral("Nome Locatário ou proprietário Contém d'ávila"));
    // The percent sign is searched as a plain character and finds just MARIA 100%; as a wildcard
    // it would list both entries.
    EXPECT_EQ(buscar(QStringLiteral("%"), "LL_CODIGO"), QStringLiteral("2"));
    EXPECT_EQ(buscar(QStringLiteral("6"), "LL_CODIGO"), QStringLiteral("2"));
    EXPECT_EQ(j.lblFiltro->text(), QStringLiteral("Locação igual a 6"));
    capturarEmTelaPequena(j, "lancamentos-locatario-lista");
    j.PageControl1->setCurrentWidget(j.TSCadastro);
    capturarEmTelaPequena(j, "lancamentos-locatario-cadastro");
}

// A number too long for a rental's code (past 32 bits, past 64 bits) is no
// code: the search by name finds nothing, the rentals' look-up opened with it
// lists nothing, and no error is shown.
TEST_F(CadLancLocTest, QuickSearchTakesANumberTooLongForACodeAsNoCode)
{
    // Not named again, but each test here that opens a TFrm_Con_Pai look-up keeps one alive until
    // its end. It is destroyed before the window, which the fixture deletes later.
    TDMSearch busca{m.dm};
    // With a row in the table, an empty list is the result of the search and not of an empty
    // table.
    m.executar(QStringLiteral("insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_DESCRICAO, LL_VALOR, LL_VENCIMENTO, LL_MESREF) "
                              "values (1, 5, 'A', 1, '2024-05-05', '04/24')"));
    // The search helper works on `janela`, so the window must be opened first even though the
    // returned reference is not used.
    abrir();
    buscarNumerosLongosSemCodigo("LL_CODIGO");
}

// Two instalments of 150,00 make one payable of 300,00. Both entries get the same payable code, 1,
// and the payable gets one instalment of 150.00 for each entry.
TEST_F(CadLancLocTest, ASupplierEntryOpensItsPayableForThisSavesEntries)
{
    TFrm_Cad_LancLoc &j = abrir();
    novo(j);
    j.cbRepassarPara->setFocus();
    // The list runs from the agency to the owner to the supplier, so two steps down reach the
    // supplier, and its box appears.
    QTest::keyClick(j.cbRepassarPara, Qt::Key_Down);
    QTest::keyClick(j.cbRepassarPara, Qt::Key_Down);
    EXPECT_TRUE(j.GbFornecedor->isVisible());
    digitar(j.EdtFornecedorCodigo, QStringLiteral("3"));
    j.EdtQtdeParcelas->setValue(2);
    bool visto = false;
    // Must be in place before F5, since the payables dialog opens inside the save and the key
    // press does not return until it closes. `visto` is declared earlier because the handler keeps
    // a reference to it.
    EsperaModal<Tfrm_DadosRepasseContaPagar> pagar(aceitarContaPagar(visto, "300,00", "300,00"));
    QTest::keyClick(&j, Qt::Key_F5);
    EXPECT_TRUE(visto);
    EXPECT_EQ(m.ler(QStringLiteral("select list(LL_CONTAPAGAR) from (select LL_CONTAPAGAR from LANCLOC order by LL_CODIGO)")).toString(), QStringLiteral("1,1"));
    EXPECT_EQ(m.ler(QStringLiteral("select list(CGP_VALOR, ';') from (select CGP_VALOR from CONTASPAGARPARC order by CGP_CONTA, CGP_PARCELA)")).toString(), QStringLiteral("150.00;150.00"));
}

TEST_F(CadLancLocTest, TheReceiptOfADebitIsIssuedByTheTenantToTheAgency)
{
    m.executar(QStringLiteral("update CONFIGURACOES set CF_NOMEIMOB = 'IMOBILIÁRIA X', CF_CNPJ = '11222333000181'"));
    // The row was changed by SQL behind the open dataset, so it has to be read again for the
    // agency's name to reach the receipt.
    m.dm.cds_configuracoes.refresh();
    m.executar(QStringLiteral("insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_DESCRICAO, LL_VALOR, LL_VENCIMENTO, LL_MESREF, LL_DEBCRED) "
                              "values (7, 5, 'Conserto', 80, '2024-05-05', '04/24', 'D')"));
    TFrm_Cad_LancLoc &j = abrir();
    m.dm.cds_LancLoc.first();
    EXPECT_TRUE(j.BtnRecibo->isEnabled());
    // The button depends on a posting dialog registered with LancamentoFinanceiro; the last test
    // registers one and finds it enabled.
    EXPECT_FALSE(j.BtnLancar->isEnabled()) << "no posting dialog yet";
    // The receipt goes to the templates of "DOCUMENTOS AVULSOS" as one row.
    TDMRelatoriosFastReport relatorios{m.dm};
    QStringList gerado;
    // A plain dialog is registered under the report generator's name, so the receipt row can be
    // inspected without printing a template.
    RegistroJanelas::Principal().RegistrarJanela(QStringLiteral("TFrm_GeradorRelatorios"), [&](QWidget *dono) {
        auto *gerador = new QDialog(dono);
        // The zero timer puts the reading off until the dialog's event loop runs. By then the
        // caller, which gets the dialog only when this function returns, has been able to set its
        // `grupo` property. Rejecting it ends the modal call so that the test can go on.
        QTimer::singleShot(0, gerador, [&, gerador] {
            ds::DataSet &d = relatorios.Cds_RecibosTemp;
            gerado << gerador->property("grupo").toString()
                   << d.field(QStringLiteral("Pagante")).asString() + u'|' + d.field(QStringLiteral("Valor")).asString() + u'|'
                          + d.field(QStringLiteral("Emitente")).asString();
            gerador->reject();
        });
        return gerador;
    });
    // The registered function refers to local variables, so it must be gone before they are. The
    // guard is declared after them and therefore runs first, also when a check leaves the test
    // early.
    const auto remover = qScopeGuard([] { RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_GeradorRelatorios")); });
    // For a tenant's debit the agency stands as payer and the tenant as issuer. The generator
    // opens from within the BtnGerar click, so the form is rejected only after that inner dialog
    // has closed.
    EsperaModal<TFrm_PreencheDocumentos> documento([&](TFrm_PreencheDocumentos &d) {
        EXPECT_EQ(d.EdtPagante->text(), QStringLiteral("IMOBILIÁRIA X"));
        EXPECT_EQ(d.EdtEmitente->text(), QStringLiteral("JOÃO D'ÁVILA"));
        EXPECT_EQ(d.EdtValor->text(), QStringLiteral("80,00"));
        EXPECT_EQ(d.EdtReferente->text(), QStringLiteral("Conserto (lançamento 7 ref. locação 5)"));
        QTest::mouseClick(d.BtnGerar, Qt::LeftButton);
        d.reject();
    });
    // Entry 7 has no cash line, so the receipt asks before going on; Sim lets it continue.
    m.dialogos.responder(Dialogos::Sim);
    j.BtnRecibo->click();
    EXPECT_EQ(m.dialogos.ultimo().texto, QStringLiteral("Registro não lançado no caixa ou conta corrente.\r\rDeseja imprimir o recibo assim mesmo?"));
    // The form shows 80,00, while the row handed to the templates carries the currency sign as
    // well.
    EXPECT_EQ(gerado, (QStringList{QStringLiteral("DOCUMENTOS AVULSOS"), QStringLiteral("IMOBILIÁRIA X|R$ 80,00|JOÃO D'ÁVILA")}));
}

// Rental 6 ended on 30/04/2024, two days before the test's today. An ended rental can still be
// chosen; the user is told and the code is kept.
TEST_F(CadLancLocTest, LookUpsFillTheRentalAndTheGroupAndLocacaoSearchesTheChosenRental)
{
    TDMSearch busca{m.dm};
    m.executar(QStringLiteral("update LOCACOES set LO_DATAFIMLOCACAO = '2024-04-30' where LO_CODIGO = 6"));
    m.executar(QStringLiteral("insert into GRUPLANC (GL_CODIGO, GL_DESCRICAO) values (4, 'Manutenção')"));
    m.executar(QStringLiteral("insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_DESCRICAO, LL_VALOR, LL_VENCIMENTO, LL_MESREF) "
                              "values (1, 6, 'B', 1, '2024-05-05', '04/24')"));
    TFrm_Cad_LancLoc &j = abrir();

    QTest::keyClick(&j, Qt::Key_F2);
    {
        // The block ends this watcher before the next look-up opens, so each one deals with its
        // own dialog.
        EsperaModal<TFrm_Con_Pai> consulta(escolherNaConsulta("LO_CODIGO", 6));
        // Answers the notice about the ended rental, which comes up during the same click as the
        // look-up.
        m.dialogos.responder(Dialogos::Ok);
        j.BtnLocacao->click();
        EXPECT_TRUE(consulta.executou());
    }
    EXPECT_EQ(m.dialogos.ultimo().texto, QStringLiteral("Aviso: Locação selecionada está encerrada."));
    EXPECT_EQ(m.dm.cds_LancLoc.field(QStringLiteral("LL_LOCACAO")).asInteger(), 6);
    EXPECT_EQ(j.EdtLocacao->text(), QStringLiteral("RUA A"));
    {
        EsperaModal<TFrm_Con_Pai> consulta(escolherNaConsulta("GL_CODIGO", 4));
        j.EdtGrupo->setFocus();
        QTest::keyClick(j.EdtGrupo, Qt::Key_F3);
        EXPECT_TRUE(consulta.executou());
    }
    // Choosing a group also fills the description with the group's own text.
    EXPECT_EQ(j.EdtDescricao->text(), QStringLiteral("Manutenção"));
    // Ends the insert before the list is searched.
    j.BtnCancelar->click();

    j.PageControl1->setCurrentWidget(j.TSConsulta);
    // On the list tab the same kind of look-up fills no field of an entry: the chosen code goes
    // into the search box and the search runs at once.
    EsperaModal<TFrm_Con_Pai> consulta(escolherNaConsulta("LO_CODIGO", 6));
    j.btnProcuraLocacao->click();
    EXPECT_EQ(j.EdtPesquisa->text(), QStringLiteral("6"));
    EXPECT_EQ(j.lblFiltro->text(), QStringLiteral("Locação igual a 6"));
    EXPECT_EQ(m.dm.cds_LancLoc.recordCount(), 1);
}

// The address is tried in two windows, one for each value of the setting. A web address shows the
// button and is opened; a path to a program leaves the button hidden.
TEST_F(CadLancLocTest, TheTutorialButtonOpensTheConfiguredWebPageOnly)
{
    definirTutorial("TUTORIAL_LANCLOC", QStringLiteral("https://videos.exemplo.com.br/lancamentos"));
    // Records the addresses handed to the desktop, so no browser starts.
    GravadorAreaTrabalho area;
    {
        TFrm_Cad_LancLoc &j = abrir();
        ASSERT_TRUE(j.btnTutorial->isVisible());
        j.btnTutorial->click();
        EXPECT_EQ(area.abertos, QList<QUrl>{QUrl(QStringLiteral("https://videos.exemplo.com.br/lancamentos"))});
        // abrir() overwrites `janela`, so the first window has to be deleted here or the fixture
        // would lose track of it. The block keeps `j` from being used after that.
        delete janela.data();
    }
    definirTutorial("TUTORIAL_LANCLOC", QStringLiteral("C:\\x.exe"));
    EXPECT_FALSE(abrir().btnTutorial->isVisible());
}

// The tenant's debit of 150,00 becomes an owner's credit of the same value. Both rows carry
// pass-on code 1, which ties them together; it starts at 1 because the fixture emptied the
// setting.
TEST_F(CadLancLocTest, PassedOnToTheOwnerWithTheSettingsFeeAndListedInTheNote)
{
    m.executar(QStringLiteral("update CONFIGURACOES set CF_TAXAADM = 8"));
    m.dm.cds_configuracoes.refresh();
    TFrm_Cad_LancLoc &j = abrir();
    novo(j);
    j.cbRepassarPara->setFocus();
    // One step down from the agency is the owner.
    QTest::keyClick(j.cbRepassarPara, Qt::Key_Down);
    ASSERT_TRUE(j.GbProprietario->isVisible());
    j.ckRepassar->click();
    j.ckTaxaAdm->click();
    // Charging the fee on the pass-on rules out the other fee option, so that box is locked.
    EXPECT_FALSE(j.CbApenasAdm->isEnabled());
    // The second choice is stored as L in LL_TAXAADMOPCAO. The 8 shown afterwards comes from the
    // settings and ends up as 8.00 in the owner's entry.
    j.DBRadioGroup1->button(1)->click();
    EXPECT_EQ(j.EdtTaxaPercentual->text(), QStringLiteral("8"));
    QTest::keyClick(&j, Qt::Key_F5);
    EXPECT_EQ(m.ler(QStringLiteral("select LL_REPASSARPARA || ' ' || LL_CODLANCREPASSE || ' ' || LL_TAXAADMOPCAO from LANCLOC")).toString(),
              QStringLiteral("PROPRIETARIO 1 L"));
    EXPECT_EQ(m.ler(QStringLiteral("select LP_CODLANCREPASSE || ' ' || LP_VALOR || ' ' || LP_DEBCRED || ' ' || LP_TAXAADM || ' ' || "
                                   "LP_TAXAADMPORCENTAGEM from LANCPRO")).toString(),
              QStringLiteral("1 150.00 C S 8.00"));
    j.PageControl1->setCurrentWidget(j.TSCadastro);
    EXPECT_TRUE(j.pnNota->isVisible());
    // The note lists the keys of the owner entries made by the save, here the single key 1.
    EXPECT_EQ(j.LblNotaCodigos->text(), QStringLiteral("1"));
}


// Client 21 holds 40 percent of property 1, which is what makes the co-owner choices appear. The
// pass-on box is clicked three times to see them come, go and come back before one is chosen.
TEST_F(CadLancLocTest, CoOwnersAreOfferedOnlyWithThePassOnAndTheChosenOneNamesTheOwnerEntry)
{
    TDMSearch busca{m.dm};
    m.executar(QStringLiteral("insert into IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE, IP_PERCENTUAL) values (1, 21, 40)"));
    TFrm_Cad_LancLoc &j = abrir();
    novo(j);
    j.cbRepassarPara->setFocus();
    QTest::keyClick(j.cbRepassarPara, Qt::Key_Down);
    EXPECT_FALSE(j.CbParticipante->isVisible()) << "no pass-on yet";
    j.ckRepassar->click();
    ASSERT_TRUE(j.CbParticipante->isVisible());
    EXPECT_TRUE(j.CBDividir->isVisible());
    j.ckRepassar->click();
    EXPECT_FALSE(j.CbParticipante->isVisible());
    EXPECT_FALSE(j.CBDividir->isVisible());
    j.ckRepassar->click();
    EXPECT_FALSE(j.BtnParticipante->isEnabled());
    j.CbParticipante->click();
    // Naming one co-owner and splitting among them exclude each other, so the split box goes away,
    // and so does the main owner's name.
    EXPECT_FALSE(j.CBDividir->isVisible());
    EXPECT_FALSE(j.LblProprietario->isVisible());
    {
        EsperaModal<TFrm_Con_Pai> consulta(escolherNaConsulta("PARTICIPANTES DA LOCAÇÃO - Consulta", "CL_CODIGO", 21));
        // F3 in the name edit and the button must lead to the same look-up, so each is tried and
        // the title is checked both times.
        QTest::keyClick(j.EdtParticipanteNome, Qt::Key_F3);
        EXPECT_TRUE(consulta.executou());
    }
    EXPECT_EQ(j.EdtParticipante->text(), QStringLiteral("21"));
    EXPECT_EQ(j.EdtParticipanteNome->text(), QStringLiteral("MARIA 100%"));
    {
        EsperaModal<TFrm_Con_Pai> consulta(escolherNaConsulta("PARTICIPANTES DA LOCAÇÃO - Consulta", "CL_CODIGO", 21));
        j.BtnParticipante->click();
        EXPECT_TRUE(consulta.executou()) << "the button opens the same look-up";
    }
    j.BtnGravar->click();
    EXPECT_EQ(m.ler(QStringLiteral("select list(LP_PARTICIPANTE) from LANCPRO")).toString(), QStringLiteral("21"));

    // The save went back to the list, so the record tab is shown again before its labels are read.
    j.PageControl1->setCurrentWidget(j.TSCadastro);
    EXPECT_EQ(j.LblProprietario->text(), QStringLiteral("MARIA 100%"));
    EXPECT_TRUE(j.LblNotaNavegando->isVisible()) << "an owner entry is not changed with its tenant entry";
    // Changing the key has no other purpose than to make the note six characters long; the refresh
    // makes the window read it again.
    m.executar(QStringLiteral("update LANCPRO set LP_CODIGO = 123456"));
    m.dm.cds_LancLoc.refresh();
    EXPECT_EQ(j.LblProprietario->text(), QStringLiteral("DIVIDIDO COM TODOS OS PROPRIETÁRIOS")) << "a note of six characters or more";
}

// S ticks the box and N clears it, both locking it; P ticks it but lets the user change it, and an
// empty setting acts like P. Rental 5 has a guarantee here in all four cases.
TEST_F(CadLancLocTest, TheGuaranteeBoxFollowsTheSettingWhenPassingOn)
{
    m.executar(QStringLiteral("update LOCACOES set LO_GARANTIA = 'S' where LO_CODIGO = 5"));
    struct Caso
    {
        // Null stands for an empty setting.
        const char *configuracao;
        bool marcada;
        bool livre;
    } casos[] = {{"S", true, false}, {"N", false, false}, {"P", true, true}, {nullptr, true, true}};
    // One window serves all the cases, so the setting must be read when the pass-on is ticked and
    // not when the window opens.
    TFrm_Cad_LancLoc &j = abrir();
    for (const Caso &c : casos) {
        m.dm.cds_configuracoes.edit();
        m.dm.cds_configuracoes.field(QStringLiteral("CF_LANCPROPGARANTIA")).setValue(c.configuracao ? QVariant(QString::fromLatin1(c.configuracao)) : QVariant());
        m.dm.cds_configuracoes.post();
        novo(j);
        j.cbRepassarPara->setCurrentText(QStringLiteral("PROPRIETARIO"));
        j.ckRepassar->click();
        EXPECT_EQ(j.CbGarantia->isChecked(), c.marcada) << (c.configuracao ? c.configuracao : "empty");
        EXPECT_EQ(j.CbGarantia->isEnabled(), c.livre) << (c.configuracao ? c.configuracao : "empty");
        // Drops the entry, so the next round starts a new one under the next setting.
        j.BtnCancelar->click();
    }
}

// The payable panel has three answers: save first while an entry is being typed, a question when
// the entry has a payable code, and a notice when it has none. The report button refuses during
// editing and stays silent while browsing.
TEST_F(CadLancLocTest, SupplierLookUpPayableCodeAndReportButtonAnswerByState)
{
    TDMSearch busca{m.dm};
    // Actions are recorded instead of run, so opening the payable shows up as a name in the list
    // and no window appears.
    GravadorAcoes executadas;
    const QStringList &acoes = executadas.acoes;
    TFrm_Cad_LancLoc &j = abrir();
    novo(j);
    j.cbRepassarPara->setCurrentText(QStringLiteral("FORNECEDOR"));
    {
        EsperaModal<TFrm_Con_Pai> consulta(escolherNaConsulta("FORNECEDORES - Consulta", "FO_CODIGO", 3));
        j.btnFornecedor->click();
        EXPECT_TRUE(consulta.executou());
    }
    EXPECT_EQ(m.dm.cds_LancLoc.field(QStringLiteral("LL_FORNECEDOR")).asInteger(), 3);
    EXPECT_EQ(j.EdtFornecedorNome->text(), QStringLiteral("ENCANADOR"));
    m.dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(j.pnContaPagar, Qt::LeftButton);
    EXPECT_EQ(m.dialogos.ultimo().titulo, QStringLiteral("Atenção (Salvar)"));
    m.dialogos.responder(Dialogos::Ok);
    j.BtnRelatorio->click();
    EXPECT_EQ(m.dialogos.ultimo().texto, QStringLiteral("Desculpe, você está editando um registro neste momento, não será possível fazer o lançamento!"));
    // The rows below are added by SQL, so the unsaved entry is dropped first and the dataset is
    // then refreshed to list them.
    j.BtnCancelar->click();

    // No payable 9 is inserted: the question takes its number from LL_CONTAPAGAR alone.
    m.executar(QStringLiteral("insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_DESCRICAO, LL_VALOR, LL_VENCIMENTO, LL_MESREF, LL_REPASSARPARA, "
                              "LL_FORNECEDOR, LL_CONTAPAGAR) values (1, 5, 'Cano', 90, '2024-05-05', '04/24', 'FORNECEDOR', 3, 9)"));
    m.executar(QStringLiteral("insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_DESCRICAO, LL_VALOR, LL_VENCIMENTO, LL_MESREF) "
                              "values (2, 5, 'Taxa', 10, '2024-05-05', '04/24')"));
    m.dm.cds_LancLoc.refresh();
    // Earlier requests stay in the recorder, so silence is proved by an unchanged count.
    const int antes = m.dialogos.pedidos().size();
    j.BtnRelatorio->click();
    EXPECT_EQ(m.dialogos.pedidos().size(), antes) << "nothing to say while browsing";
    ASSERT_TRUE(m.dm.cds_LancLoc.locate(QStringLiteral("LL_CODIGO"), 1));
    // No must stop before the action is run, which the empty list proves; the same click answered
    // with Sim records it once.
    m.dialogos.responder(Dialogos::Nao);
    QTest::mouseClick(j.pnContaPagar, Qt::LeftButton);
    EXPECT_EQ(m.dialogos.ultimo().texto, QStringLiteral("Deseja realmente abrir a conta a pagar 9, vinculada com este lançamento?"));
    EXPECT_TRUE(acoes.isEmpty());
    m.dialogos.responder(Dialogos::Sim);
    QTest::mouseClick(j.pnContaPagar, Qt::LeftButton);
    EXPECT_EQ(acoes, QStringList{QStringLiteral("FiContasPagar")});
    ASSERT_TRUE(m.dm.cds_LancLoc.locate(QStringLiteral("LL_CODIGO"), 2));
    m.dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(j.pnContaPagar, Qt::LeftButton);
    EXPECT_EQ(m.dialogos.ultimo().texto, QStringLiteral("Não existe nenhuma conta a pagar vinculada com este lançamento!"));
}

// With blank registries switched on, the list does not show all stored entries: after the save the
// table has 2 rows and the list only the new one, entry 2.
TEST_F(CadLancLocTest, ATypedEndedRentalIsNoticedAndABlankRegistryListsTheSavedEntry)
{
    m.executar(QStringLiteral("update LOCACOES set LO_DATAFIMLOCACAO = '2024-04-30' where LO_CODIGO = 6"));
    m.executar(QStringLiteral("insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_DESCRICAO, LL_VALOR, LL_VENCIMENTO, LL_MESREF) "
                              "values (1, 5, 'Outro', 10, '2024-05-05', '04/24')"));
    m.dm.cds_configuracoes.refresh();
    m.cadastrosEmBranco(true);
    // The window learns of the blank mode through this global hook. It refers to the fixture, so
    // the guard clears it before the fixture goes away.
    Ambiente().CadastrosEmBranco = [this] { return m.dm.CadastrosEmBranco(); };
    const auto semAmbiente = qScopeGuard([] { Ambiente() = {}; });
    TFrm_Cad_LancLoc &j = abrir();
    QTest::keyClick(&j, Qt::Key_F2);
    m.dialogos.responder(Dialogos::Ok);
    digitar(j.EdtCodlocacao, QStringLiteral("6"));
    EXPECT_EQ(m.dialogos.ultimo().texto, QStringLiteral("Aviso: Locação selecionada está encerrada."));
    const int avisos = m.dialogos.pedidos().size();
    digitar(j.EdtDescricao, QStringLiteral("Conserto"));
    // The edit is entered and left with its code unchanged; the notice about the ended rental must
    // not come up again.
    j.EdtCodlocacao->setFocus();
    QTest::keyClick(j.EdtCodlocacao, Qt::Key_Tab);
    EXPECT_EQ(m.dialogos.pedidos().size(), avisos) << "the same rental is not noticed twice";
    digitar(j.EdtValor, QStringLiteral("50,00"));
    digitar(j.edtMes, QStringLiteral("04/24"));
    QTest::keyClick(&j, Qt::Key_F5);
    ASSERT_EQ(contar("LANCLOC"), 2);
    EXPECT_EQ(m.dm.cds_LancLoc.recordCount(), 1);
    EXPECT_EQ(m.dm.cds_LancLoc.field(QStringLiteral("LL_CODIGO")).asInteger(), 2);

    // Without this, closing could destroy the window before its label is read below. The fixture
    // still deletes it at the end.
    janela->setAttribute(Qt::WA_DeleteOnClose, false);
    j.close();
    EXPECT_EQ(j.pnBuscandoRegistrosInterior->text(), QStringLiteral("APLICANDO AJUSTES..."));
    EXPECT_FALSE(m.dm.cds_LancLoc.isActive());
    // To show the saved entry alone, the query was narrowed to its key. Closing must undo that, or
    // the next opening would start with this filter.
    EXPECT_FALSE(m.dm.cds_LancLoc.dst().sql().contains(QStringLiteral("LL_CODIGO = 2"))) << "the base query back";
}

// The first posting writes the line and the second is refused before any dialog opens. The third
// is refused although its dialog was already open, because the check is repeated when the line is
// about to be written.
TEST_F(CadLancLocTest, LancarPostsTheEntryOnceThroughThePostingDialog)
{
    // Connects the registry to the real posting dialog. The registration is global and refers to
    // this fixture, so the guard below empties it at the end of the test.
    LancamentoFinanceiro::Registrar(
        [this](QWidget *dono, const PedidoLancamento &p, bool mostrar) { return TFrm_LancaCaixaouCC::Executar(dono, m.db(), p, mostrar); },
        [this](QWidget *dono, const PedidoLancamento &p) { return TFrm_LancaCaixaouCC::Escolher(dono, m.db(), p); });
    const auto semDialogo = qScopeGuard([] { LancamentoFinanceiro::Registrar({}); });
    m.executar(QStringLiteral("insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_DESCRICAO, LL_VALOR, LL_VENCIMENTO, LL_MESREF, LL_DEBCRED) "
                              "values (7, 5, 'Conserto', 80, '2024-05-05', '04/24', 'D')"));
    TFrm_Cad_LancLoc &j = abrir();
    m.dm.cds_LancLoc.first();
    ASSERT_TRUE(j.BtnLancar->isEnabled());
    // A tenant's debit is money coming in, so it is posted as ENTRADA. The document is built from
    // rental 5 and entry 7, and the history puts it before the description.
    EsperaModal<TFrm_LancaCaixaouCC> dialogo([](TFrm_LancaCaixaouCC &d) {
        EXPECT_EQ(d.EdtTipo->text(), QStringLiteral("ENTRADA")) << "a debit of the tenant";
        EXPECT_EQ(d.EdtValor->text(), QStringLiteral("80,00"));
        EXPECT_EQ(d.EdtDocumento->text(), QStringLiteral("loc5lanc7"));
        EXPECT_EQ(d.EdtHistorico->text(), QStringLiteral("loc5lanc7 Conserto"));
        QTest::mouseClick(d.BtnOK, Qt::LeftButton);
    });
    QTest::mouseClick(j.BtnLancar, Qt::LeftButton);
    EXPECT_TRUE(dialogo.executou());
    // Sequence 1 on the test's today, with the link A7 that later clicks look for.
    EXPECT_EQ(m.ler(QStringLiteral("select list(CX_DATA || ' ' || CX_SEQ || ' ' || CX_TIPO || ' ' || CX_VALOR || ' ' || CX_RECLOCPRO || CX_CODIGO) "
                                   "from CAIXA"))
                  .toString(),
              QStringLiteral("2024-05-02 1 E 80.00 A7"));

    m.dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(j.BtnLancar, Qt::LeftButton);
    EXPECT_EQ(m.dialogos.ultimo().texto, QStringLiteral("Registro já foi lançado no CAIXA.\rNão será possível lançar novamente."));
    EXPECT_EQ(contar("CAIXA"), 1);

    // Posted by another workstation while this one's dialog was open: the
    // check made with the entry held refuses the second line.
    m.executar(QStringLiteral("insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_DESCRICAO, LL_VALOR, LL_VENCIMENTO, LL_MESREF, LL_DEBCRED) "
                              "values (8, 5, 'Vidro', 30, '2024-05-05', '04/24', 'D')"));
    // Entry 8 was added by SQL; reopening the dataset brings it into the list so that it can be
    // located.
    m.dm.cds_LancLoc.close();
    m.dm.cds_LancLoc.open();
    ASSERT_TRUE(m.dm.cds_LancLoc.locate(QStringLiteral("LL_CODIGO"), 8));
    // The rival line is inserted while the dialog is open, after the first check has passed and
    // before OK. Sequence 9 keeps clear of the line already stored for that day.
    EsperaModal<TFrm_LancaCaixaouCC> outra([this](TFrm_LancaCaixaouCC &d) {
        m.executar(QStringLiteral("insert into CAIXA (CX_DATA, CX_SEQ, CX_TIPO, CX_VALOR, CX_RECLOCPRO, CX_CODIGO) "
                                  "values ('2024-05-02', 9, 'E', 30, 'A', 8)"));
        QTest::mouseClick(d.BtnOK, Qt::LeftButton);
    });
    // Meant for the refusal that follows OK; the dialog itself is handled by the watcher.
    m.dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(j.BtnLancar, Qt::LeftButton);
    EXPECT_TRUE(outra.executou());
    EXPECT_EQ(m.dialogos.ultimo().texto, QStringLiteral("Registro já foi lançado no CAIXA.\rNão será possível lançar novamente."));
    // The one line found is the rival's, so OK added nothing.
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from CAIXA where CX_CODIGO = 8")).toInt(), 1);
}
