// The owner entries registry used by keys and clicks on a real database.
#include "EsperaModal.h"
#include "LancamentosProprietarioTeste.h"
#include "RegistroLancamentosTeste.h"
#include "GravadorAreaTrabalho.h"
#include "common/data/UDMSearch.h"
#include "common/forms/RegistroJanelas.h"
#include "common/forms/UCon_Pai.h"
#include "common/library/ArquivosIni.h"
#include "common/library/ExecucaoAcoes.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DbGrid.h"
#include "common/library/DireitosUsuario.h"
#include "documents/UPreencheDocumentos.h"
#include "finance/books/ULancaCaixaouCC.h"
#include "entries/JanelasLancamentosProprietario.h"
#include "entries/UCad_LancPro.h"
#include "entries/ULancRepasseContasPagar.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTabWidget>

namespace cad_lancpro_teste {

// Checks the owner entries window from typed input to the rows left in LANCPRO and in the tables
// tied to it: payables, cash book, current account and tenant entries. The base fixture supplies
// rental 1 and its people; novo() types an unsaved entry through the window, whereas inserir()
// writes a finished row by SQL before the window opens. Tests queue dialog answers first, press a
// key or button, then compare the database with the data set m.dm.cds_lancpro. A test that needs a
// second window deletes janela before opening it.
class CadLancProTest : public RegistroLancamentosTeste<TFrm_Cad_LancPro, LancamentosProprietarioTeste>
{
protected:
    CadLancProTest()
    {
        // Property 2 has no rental, so property entries can use it without a warning. Clearing
        // CF_DIAPGTOPROP removes the general pay day, so the due dates depend on the rental's own
        // day or, where that is missing too, on day 10.
        for (const char *sql : {"insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO) values (2, 'RUA B', 10)",
                                "insert into FORNECEDORES (FO_CODIGO, FO_NOME) values (3, 'ENCANADOR')",
                                "update CONFIGURACOES set CF_DIAPGTOPROP = null, CF_LANCPROPGARANTIA = null"})
            m.executar(QString::fromUtf8(sql));
    }

    // A new rental entry typed on the record tab.
    void novo(TFrm_Cad_LancPro &j, const char *mes = "04/24", const char *valor = "100,00", const char *codigo = "1")
    {
        // The defaults describe an entry of 100,00 for rental 1 in month 04/24, which falls due on
        // 05/05/24. Nothing is saved here: callers add choices and press F5, or cancel.
        QTest::keyClick(&j, Qt::Key_F2);
        digitar(j.EdtCodlocacao, QString::fromLatin1(codigo));
        digitar(j.EdtDescricao, QStringLiteral("Conserto"));
        digitar(j.EdtValor, QString::fromLatin1(valor));
        digitar(j.edtMes, QString::fromLatin1(mes));
    }

    // The rows differ only in code, direction and link; rental 1, value 80, month 03/24 and the
    // due date are fixed. The last argument goes into the statement as raw SQL for
    // LP_CODLANCREPASSE, so "7" links the row to group 7 and an empty text becomes null. The
    // window's data set does not notice such inserts, so callers make them before abrir().
    void inserir(int codigo, const char *debCred, const char *extra = "")
    {
        m.executar(QStringLiteral("insert into LANCPRO (LP_CODIGO, LP_LOCACAO, LP_DESCRICAO, LP_VALOR, LP_VENCIMENTO, LP_MESREF, LP_DEBCRED, "
                                  "LP_CODLANCREPASSE) values (%1, 1, 'Conserto', 80, '2024-04-05', '03/24', '%2', %3)")
                       .arg(codigo)
                       .arg(QLatin1String(debCred), QLatin1String(*extra ? extra : "null")));
    }
};

} // namespace cad_lancpro_teste
using namespace cad_lancpro_teste;

TEST_F(CadLancProTest, TheDueDateFollowsTheOwnerPayDayAndTheRentInAdvance)
{
    // The updates build on each other, since the rental is the same row throughout; that is why
    // the third case sets rent in advance back to N. For month 12/24 and day 5, rent in arrears
    // falls due on 05/01/25 and rent in advance on 05/12/24. With no day on the rental or in the
    // configuration the result is 10/01/25.
    struct Caso
    {
        const char *locacao;
        const char *vencimento;
    } casos[] = {
        {"update LOCACOES set LO_COBRAALUGUELANTECIPADO = 'N'", "05/01/25"},
        {"update LOCACOES set LO_COBRAALUGUELANTECIPADO = 'S'", "05/12/24"},
        {"update LOCACOES set LO_COBRAALUGUELANTECIPADO = 'N', LO_DIAPGTOPROP = null", "10/01/25"},
    };
    for (const Caso &c : casos) {
        m.executar(QString::fromLatin1(c.locacao));
        TFrm_Cad_LancPro &j = abrir();
        novo(j, "12/24");
        EXPECT_EQ(m.dm.cds_lancpro.field(QStringLiteral("LP_VENCIMENTO")).asDate().toString(QStringLiteral("dd/MM/yy")),
                  QString::fromLatin1(c.vencimento))
            << c.locacao;
        // The next case needs a window opened after its own update, so this one is destroyed
        // first.
        delete janela.data();
    }
}

TEST_F(CadLancProTest, AMonthBeforeTheStartStopsTheFirstSaveAndTheSecondWrites)
{
    TFrm_Cad_LancPro &j = abrir();
    QTest::keyClick(&j, Qt::Key_F2);
    digitar(j.EdtCodlocacao, QStringLiteral("1"));
    EXPECT_EQ(j.EdtLocacao->text() + u' ' + j.EdtProprietario->text() + u' ' + j.DBEdit1->text(), QStringLiteral("RUA A INQUILINO DONO"));
    digitar(j.EdtDescricao, QStringLiteral("Conserto"));
    digitar(j.EdtValor, QStringLiteral("100,00"));
    // The month is typed by hand so that focus stays in the field when F5 arrives. The check
    // therefore first runs as part of the save, and its answer is queued only after the typing.
    // That save corrects 02/24 to 03/24 and stops with no row written, leaving the user to see the
    // new month before pressing F5 again.
    j.edtMes->setFocus();
    j.edtMes->selectAll();
    QTest::keyClicks(j.edtMes, QStringLiteral("02/24"));
    m.dialogos.responder(Dialogos::Ok);
    QTest::keyClick(&j, Qt::Key_F5);
    EXPECT_EQ(m.dialogos.ultimo().titulo, QStringLiteral("Atenção (Mês de Referência)"));
    EXPECT_EQ(contar("LANCPRO"), 0);
    EXPECT_EQ(j.edtMes->text(), QStringLiteral("03/24"));
    QTest::keyClick(&j, Qt::Key_F5);
    EXPECT_EQ(m.lancamentos(), QStringList{QStringLiteral("Conserto | 100.00 | 03/24 | 05/04/24")});
}

TEST_F(CadLancProTest, NewEntriesGetTheFeeOnlyAndThePropertySuffixes)
{
    TFrm_Cad_LancPro &j = abrir();
    novo(j);
    // Fee only and fee on the entry exclude each other, so ticking the first disables CBTaxa. On
    // saving, the description is rebuilt around the typed text and the percentage: Conserto with
    // 10 becomes Taxa Adm (Conserto) - (10%).
    j.CBTaxaSO->click();
    EXPECT_FALSE(j.CBTaxa->isEnabled());
    m.dm.cds_lancpro.field(QStringLiteral("LP_TAXAADMPORCENTAGEM")).setValue(10);
    QTest::keyClick(&j, Qt::Key_F5);

    QTest::keyClick(&j, Qt::Key_F2);
    // The same code field takes a rental or a property depending on RgPara, so the choice has to
    // be made before the code is typed. A property entry has no rental to take a pay day from,
    // hence 10/05/24 for month 04/24, against 05/05/24 for the rental entry above.
    j.RgPara->button(1)->click();
    digitar(j.EdtCodlocacao, QStringLiteral("2"));
    EXPECT_EQ(j.EdtLocacao->text(), QStringLiteral("RUA B"));
    EXPECT_FALSE(j.EdtProprietario->isVisible());
    digitar(j.EdtDescricao, QStringLiteral("Pintura"));
    digitar(j.EdtValor, QStringLiteral("50,00"));
    digitar(j.edtMes, QStringLiteral("04/24"));
    QTest::keyClick(&j, Qt::Key_F5);
    EXPECT_EQ(m.lancamentos(QStringLiteral("LP_DESCRICAO, LP_TAXAADMSO, LP_LANCIMOVEL, LP_IMOVEL, LP_LOCACAO, LP_VENCIMENTO")),
              (QStringList{QStringLiteral("Taxa Adm (Conserto) - (10%) | S | N | - | 1 | 05/05/24"),
                           QStringLiteral("Pintura (Imóvel) | N | S | 2 | - | 10/05/24")}));
}

TEST_F(CadLancProTest, APropertyEntryRefusesOrAsksByThePropertysState)
{
    for (const char *sql : {"insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_EXCLUIDO) values (3, 'ARQ', 10, 'S')",
                            "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_STATUS) values (4, 'VEND', 10, 'V')",
                            "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO) values (5, 'RESC', 10)",
                            "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_DATAFIMLOCACAO, LO_CONTRATORESCINDIDO) "
                            "values (9, 5, 20, 'N', '2024-01-31', 'S')"})
        m.executar(QString::fromLatin1(sql));
    // The last column is the property left in the record, with 0 for none. Archived, sold, unknown
    // and actively rented properties are turned away even though the queued answer is Yes. Only
    // property 5, whose contract 9 ended and was rescinded, is kept after that answer.
    struct Caso
    {
        const char *codigo;
        const char *inicio;
        int imovel;
    } casos[] = {
        {"3", "O imóvel encontra-se no arquivo morto.", 0},
        {"4", "O imóvel 4 está vendido e não pode ser utilizado para realizar lançamentos...", 0},
        {"77", "Nenhum imóvel encontrado com o código informado.", 0},
        {"1", "Atenção, este imóvel possui um contrato de locação ativo.", 0},
        {"5", "Atenção, este imóvel possui um contrato de locação com o código 9 encerrado mas rescindido.", 5},
    };
    TFrm_Cad_LancPro &j = abrir();
    QTest::keyClick(&j, Qt::Key_F2);
    j.RgPara->button(1)->click();
    for (const Caso &c : casos) {
        m.dialogos.responder(Dialogos::Sim);
        digitar(j.EdtCodlocacao, QString::fromLatin1(c.codigo));
        EXPECT_TRUE(m.dialogos.ultimo().texto.startsWith(QString::fromUtf8(c.inicio))) << c.codigo;
        EXPECT_EQ(m.dm.cds_lancpro.field(QStringLiteral("LP_IMOVEL")).asInteger(), c.imovel) << c.codigo;
        // Answers and dialogs of one case must not leak into the next; a leftover Yes could answer
        // a later question, and an old text could pass for the new one.
        m.dialogos.limpar();
    }
}

TEST_F(CadLancProTest, ASplitAmongCoOwnersSavesEveryShareOrNothing)
{
    // The co-owners hold 25% each, which leaves 50% to the main owner. Of 300,00 that makes 150
    // for the main owner, stored without a participant, and 75 for each co-owner, with the
    // percentage added to the description.
    m.coproprietarioImovel(30, "25");
    m.coproprietarioImovel(31, "25");
    TFrm_Cad_LancPro &j = abrir();
    novo(j, "04/24", "300,00");
    ASSERT_TRUE(j.CBParticipante->isVisible());
    EXPECT_EQ(j.LblValor->text(), QStringLiteral("Valor Total"));
    ASSERT_TRUE(j.CBDividir->isVisible());
    j.CBDividir->click();

    m.executar(QStringLiteral("create exception E_COTA 'cota'"));
    // The trigger refuses only the share of co-owner 31, so any share already written in the same
    // save must be rolled back for the count to be 0. The data set stays in Insert, and once the
    // trigger is dropped the same F5 saves the entry without retyping.
    m.executar(QStringLiteral("create trigger T_COTA for LANCPRO before insert as begin "
                              "if (new.LP_PARTICIPANTE = 31) then exception E_COTA; end"));
    m.dialogos.responder(Dialogos::Ok);
    QTest::keyClick(&j, Qt::Key_F5);
    EXPECT_EQ(m.dialogos.ultimo().titulo, QStringLiteral("Erro (Gravar)"));
    EXPECT_EQ(contar("LANCPRO"), 0);
    EXPECT_EQ(m.dm.cds_lancpro.state(), ds::DataSetState::Insert);

    m.executar(QStringLiteral("drop trigger T_COTA"));
    QTest::keyClick(&j, Qt::Key_F5);
    EXPECT_EQ(m.lancamentos(QStringLiteral("LP_DESCRICAO, LP_VALOR, LP_PARTICIPANTE")),
              (QStringList{QStringLiteral("Conserto | 150 | -"), QStringLiteral("Conserto (25%) | 75 | 30"),
                           QStringLiteral("Conserto (25%) | 75 | 31")}));
}

TEST_F(CadLancProTest, ASupplierEntrySplitsItsPayableAfterTheFee)
{
    TFrm_Cad_LancPro &j = abrir();
    novo(j);
    j.cbRepassarPara->setFocus();
    QTest::keyClick(j.cbRepassarPara, Qt::Key_Down);
    ASSERT_TRUE(j.pnFornecedor->isVisible());
    digitar(j.EdtFornecedorCodigo, QStringLiteral("3"));
    EXPECT_EQ(j.edtFornecedorNome->text(), QStringLiteral("ENCANADOR"));
    // Two counts are at work: three entries of 100,00 for the owner and two instalments for the
    // supplier. The payable covers the whole 300,00 less 10%, that is 270,00, or 135,00 per
    // instalment.
    j.edtParcelas->setValue(3);
    j.edtParcFornecedor->setValue(2);
    j.cbTaxaAdm->click();
    // The percentage is written after the tick because ticking the box fills it from the
    // configuration, as the look-up test further down shows; the other way round the 10 could be
    // replaced.
    m.dm.cds_lancpro.field(QStringLiteral("LP_TAXAADMPORCENTAGEM")).setValue(10);
    bool visto = false;
    EsperaModal<Tfrm_DadosRepasseContaPagar> pagar(aceitarContaPagar(visto, "270,00"));
    QTest::keyClick(&j, Qt::Key_F5);
    EXPECT_TRUE(visto);
    // The three entries share a single payable, so its code appears once per entry. The second
    // instalment falls 30 days after the first, not on the same day of the next month: 2024-05-05
    // plus 30 days is 2024-06-04.
    EXPECT_EQ(m.ler(QStringLiteral("select list(LP_CONTAPAGAR) from (select LP_CONTAPAGAR from LANCPRO order by LP_CODIGO)")).toString(), QStringLiteral("1,1,1"));
    EXPECT_EQ(m.ler(QStringLiteral("select list(T, ';') from (select CGP_VALOR || ' ' || CGP_VENCIMENTO as T from CONTASPAGARPARC order by CGP_CONTA, CGP_PARCELA)")).toString(),
              QStringLiteral("135.00 2024-05-05;135.00 2024-06-04"));
}

TEST_F(CadLancProTest, RightsRefuseADirectionOnNewSaveDeleteAndMultiDelete)
{
    inserir(1, "C");
    direitos.insert(QStringLiteral("US_OPLANCPROPRIETARIOSDEB"), QStringLiteral("N"));
    direitos.insert(QStringLiteral("US_OPLANCPROPRIETARIOSCRED"), QStringLiteral("N"));
    TFrm_Cad_LancPro &j = abrir();
    m.dialogos.responder(Dialogos::Ok);
    QTest::keyClick(&j, Qt::Key_F2);
    EXPECT_EQ(m.dialogos.ultimo().texto, QStringLiteral("Desculpe mas você não tem permissão para efetuar lançamentos.\rConsulte o usuário "
                                                        "administrador do sistema."));

    // With credits allowed again F2 opens an entry, but a new entry is a debit unless changed, so
    // the refusal moves to the save. The direction can still change while typing, so it can only
    // be judged then.
    direitos.insert(QStringLiteral("US_OPLANCPROPRIETARIOSCRED"), QStringLiteral("S"));
    novo(j);
    m.dialogos.responder(Dialogos::Ok);
    QTest::keyClick(&j, Qt::Key_F5);
    EXPECT_TRUE(m.dialogos.ultimo().texto.startsWith(QStringLiteral("Desculpe mas você não tem permissão para efetuar lançamentos a débito.")));
    j.BtnCancelar->click();

    // The rights are swapped because the stored row is a credit: debits are now allowed and its
    // deletion must still be refused. The refused entry was cancelled first so that F9 acts on the
    // row in the list and not on a pending insert.
    direitos.insert(QStringLiteral("US_OPLANCPROPRIETARIOSCRED"), QStringLiteral("N"));
    direitos.insert(QStringLiteral("US_OPLANCPROPRIETARIOSDEB"), QStringLiteral("S"));
    j.PageControl1->setCurrentWidget(j.TSConsulta);
    m.dm.cds_lancpro.first();
    m.dialogos.responder(Dialogos::Ok);
    QTest::keyClick(&j, Qt::Key_F9);
    EXPECT_TRUE(m.dialogos.ultimo().texto.startsWith(QStringLiteral("Desculpe mas você não tem permissão para excluir lançamentos a crédito.")));

    excluirTodosMarcados();
    EXPECT_TRUE(m.dialogos.ultimo().texto.startsWith(QStringLiteral("Desculpe mas você não tem permissão para excluir lançamentos a crédito.")));
    EXPECT_EQ(contar("LANCPRO"), 1);
    delete janela.data();

    direitos.insert(QStringLiteral("US_OPLANCPROPRIETARIOS"), QStringLiteral("C"));
    conferirSomenteConsulta(abrir());
}

TEST_F(CadLancProTest, TheLinkedDeleteTakesTheWholeLinkOnlyAfterYes)
{
    // Entries 1 and 2 and the tenant's entry share link 7, while entry 3 has none. Answering No
    // keeps all four rows, including the selected one. Yes removes the three linked rows from both
    // tables, and the open list shrinks to entry 3.
    inserir(1, "D", "7");
    inserir(2, "D", "7");
    inserir(3, "D");
    m.executar(QStringLiteral("insert into LANCLOC (LL_CODIGO, LL_LOCACAO, LL_DESCRICAO, LL_VALOR, LL_VENCIMENTO, LL_MESREF, LL_CODLANCREPASSE) "
                              "values (1, 1, 'Conserto', 80, '2024-04-05', '03/24', 7)"));
    TFrm_Cad_LancPro &j = abrir();
    m.dm.cds_lancpro.locate(QStringLiteral("LP_CODIGO"), 1);
    m.dialogos.responder(Dialogos::Nao);
    QTest::keyClick(&j, Qt::Key_F9);
    EXPECT_TRUE(m.dialogos.ultimo().texto.endsWith(QStringLiteral("Deseja Excluir também todos os lançamentos proprietários e locatários vinculados?")));
    EXPECT_EQ(contar("LANCPRO") + contar("LANCLOC"), 4);

    m.dialogos.responder(Dialogos::Sim);
    QTest::keyClick(&j, Qt::Key_F9);
    EXPECT_EQ(m.lancamentos(QStringLiteral("LP_CODIGO")), QStringList{QStringLiteral("3")});
    EXPECT_EQ(contar("LANCLOC"), 0);
    EXPECT_EQ(m.dm.cds_lancpro.recordCount(), 1);
}

TEST_F(CadLancProTest, DeletingAPostedDebitWritesOneReversalWithTheDelete)
{
    inserir(7, "D");
    inserir(8, "C");
    // The pair B and 7 in CX_RECLOCPRO and CX_CODIGO ties this cash line to entry 7 of the owners.
    // That tie decides whether a deletion needs a reversal; entry 8 has no such line.
    m.executar(QStringLiteral("insert into CAIXA (CX_DATA, CX_SEQ, CX_TIPO, CX_VALOR, CX_RECLOCPRO, CX_CODIGO) values ('2024-03-10', 1, 'S', 80, 'B', 7)"));
    TFrm_Cad_LancPro &j = abrir();
    m.dm.cds_lancpro.locate(QStringLiteral("LP_CODIGO"), 7);
    EXPECT_FALSE(j.BtnLancar->isEnabled()) << "no posting dialog yet";
    m.dialogos.responder(Dialogos::Nao);
    QTest::keyClick(&j, Qt::Key_F9);
    EXPECT_EQ(m.dialogos.ultimo().texto, QStringLiteral("Deseja realmente excluir este registro?"));
    EXPECT_EQ(contar("CAIXA"), 1);

    m.dialogos.responder(Dialogos::Sim);
    QTest::keyClick(&j, Qt::Key_F9);
    EXPECT_EQ(m.lancamentos(QStringLiteral("LP_CODIGO")), QStringList{QStringLiteral("8")});
    // The original outflow stays in the book and is balanced by an inflow, so the type turns from
    // S to E. The reversal is dated 2024-03-15 and not on the posting's 2024-03-10. The list would
    // hold a second text if two reversals had been written.
    EXPECT_EQ(m.ler(QStringLiteral("select list(CX_DATA || ' ' || CX_TIPO || ' ' || CX_HISTORICO || ' ' || CX_DOCUMENTO, ';') from CAIXA "
                                   "where CX_HISTORICO starting with 'ESTORNO'"))
                  .toString(),
              QStringLiteral("2024-03-15 E ESTORNO Conserto loc1lanc7"));

    m.dm.cds_lancpro.locate(QStringLiteral("LP_CODIGO"), 8);
    m.dialogos.responder(Dialogos::Sim);
    QTest::keyClick(&j, Qt::Key_F9);
    EXPECT_EQ(contar("LANCPRO"), 0);
    EXPECT_EQ(contar("CAIXA"), 2) << "an unposted entry has nothing to reverse";
}

TEST_F(CadLancProTest, TheReceiptOfACreditIsPaidByTheAgencyToTheOwner)
{
    m.executar(QStringLiteral("update CONFIGURACOES set CF_NOMEIMOB = 'IMOBILIÁRIA X', CF_CNPJ = '11222333000181'"));
    m.dm.cds_configuracoes.refresh();
    inserir(7, "C");
    TFrm_Cad_LancPro &j = abrir();
    m.dm.cds_lancpro.first();
    bool visto = false;
    // The handler is in place before both clicks, so the flag still being false after No proves
    // that no document was opened. A credit belongs to the owner, which makes the agency the payer
    // and DONO the issuer of the receipt. Rejecting the form closes it so that the click can
    // return.
    EsperaModal<TFrm_PreencheDocumentos> documento([&](TFrm_PreencheDocumentos &d) {
        visto = true;
        EXPECT_EQ(d.EdtPagante->text(), QStringLiteral("IMOBILIÁRIA X"));
        EXPECT_EQ(d.EdtEmitente->text(), QStringLiteral("DONO"));
        EXPECT_EQ(d.EdtValor->text(), QStringLiteral("80,00"));
        EXPECT_EQ(d.EdtReferente->text(), QStringLiteral("Conserto (lançamento 7 ref. locação 1)"));
        d.reject();
    });
    m.dialogos.responder(Dialogos::Nao);
    j.BtnRecibo->click();
    EXPECT_EQ(m.dialogos.ultimo().texto, QStringLiteral("Registro não lançado no caixa ou conta corrente.\r\rDeseja imprimir o recibo assim mesmo?"));
    EXPECT_FALSE(visto);
    m.dialogos.responder(Dialogos::Sim);
    j.BtnRecibo->click();
    EXPECT_TRUE(visto);
}

TEST_F(CadLancProTest, QuickSearchByRentalPropertyOrBoundName)
{
    inserir(1, "D");
    // This row has a property and no rental, so a search for 2 can find it only through LP_IMOVEL,
    // while entry 1 is found through LP_LOCACAO. Text that is not a number goes to the names
    // instead, where inquil matches INQUILINO whatever the case.
    m.executar(QStringLiteral("insert into LANCPRO (LP_CODIGO, LP_IMOVEL, LP_LANCIMOVEL, LP_DESCRICAO, LP_VALOR, LP_VENCIMENTO, LP_MESREF, LP_DEBCRED) "
                              "values (2, 2, 'S', 'B', 1, '2024-05-05', '04/24', 'D')"));
    TFrm_Cad_LancPro &j = abrir();
    EXPECT_EQ(buscar(QStringLiteral("inquil"), "LP_CODIGO"), QStringLiteral("1"));
    EXPECT_EQ(j.lblFiltro->text(), QStringLiteral("Nome Proprietário ou Locatário Contém INQUIL"));
    EXPECT_EQ(buscar(QStringLiteral("2"), "LP_CODIGO"), QStringLiteral("2"));
    EXPECT_EQ(j.lblFiltro->text(), QStringLiteral("Locação ou imóvel igual a 2"));
    EXPECT_EQ(buscar(QStringLiteral("1"), "LP_CODIGO"), QStringLiteral("1"));
    delete janela.data();

    // abrir() is bypassed because the search text must be handed over before the window is shown.
    // The search runs as part of showing, so the pending events are processed before the label and
    // the count are read.
    janela = new TFrm_Cad_LancPro(nullptr, m.dm);
    janela->PesquisarAoMostrar(QStringLiteral("2"));
    janela->show();
    QApplication::processEvents();
    EXPECT_EQ(janela->lblFiltro->text(), QStringLiteral("Locação ou imóvel igual a 2"));
    EXPECT_EQ(m.dm.cds_lancpro.recordCount(), 1);
}

// A number too long for a rental's or property's code (past 32 bits, past 64
// bits) is no code: the search by name finds nothing, the properties' look-up
// opened with it lists nothing, and no error is shown.
TEST_F(CadLancProTest, QuickSearchTakesANumberTooLongForACodeAsNoCode)
{
    TDMSearch busca{m.dm};
    inserir(1, "D");
    abrir();
    buscarNumerosLongosSemCodigo("LP_CODIGO");
}

TEST_F(CadLancProTest, TheMainOwnerTypedAsCoOwnerIsClearedAfterOk)
{
    m.coproprietarioImovel(30, "25");
    TFrm_Cad_LancPro &j = abrir();
    novo(j);
    // Entering for one co-owner and dividing among them are alternatives, so this tick hides the
    // box for dividing. Typing 10, the main owner, undoes the choice completely: the participant
    // is null, the division is N and the box is unticked again.
    j.CBParticipante->click();
    EXPECT_FALSE(j.CBDividir->isVisible());
    m.dialogos.responder(Dialogos::Ok);
    digitar(j.EdtCodParticipante, QStringLiteral("10"));
    EXPECT_EQ(m.dialogos.ultimo().titulo, QStringLiteral("Ajustando"));
    EXPECT_EQ(m.dm.cds_lancpro.field(QStringLiteral("LP_DIVIDIRPART")).asString(), QStringLiteral("N"));
    EXPECT_TRUE(m.dm.cds_lancpro.field(QStringLiteral("LP_PARTICIPANTE")).isNull());
    EXPECT_FALSE(j.CBParticipante->isChecked());
}

TEST_F(CadLancProTest, TheActionOpensTheRegistry)
{
    RegistroJanelas registro;
    RegistrarJanelasLancamentosProprietario(registro, [this] { return &m.dm; });
    // The factory is called without a parent, so no Qt parent will delete the window and the
    // unique_ptr has to own it.
    std::unique_ptr<QWidget> w(registro.FabricaDe(QStringLiteral("TFrm_Cad_LancPro"))(nullptr));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("LOCAÇÕES - Lançamentos aos Proprietários"));
}


TEST_F(CadLancProTest, CoOwnerAndSupplierLookUpsFillTheEntry)
{
    TDMSearch busca{m.dm};
    m.coproprietarioImovel(30, "25");
    TFrm_Cad_LancPro &j = abrir();
    novo(j);
    EXPECT_FALSE(j.BtnParticipante->isEnabled()) << "only for a co-owner's entry";
    j.CBParticipante->click();
    {
        EsperaModal<TFrm_Con_Pai> consulta(escolherNaConsulta("PARTICIPANTES DA LOCAÇÃO - Consulta", "CL_CODIGO", 30));
        j.BtnParticipante->click();
        EXPECT_TRUE(consulta.executou());
    }
    EXPECT_EQ(m.dm.cds_lancpro.field(QStringLiteral("LP_PARTICIPANTE")).asInteger(), 30);
    EXPECT_EQ(j.EdtParticipante->text(), QStringLiteral("CARLA"));

    j.cbRepassarPara->setCurrentText(QStringLiteral("FORNECEDOR"));
    ASSERT_TRUE(j.pnFornecedor->isVisible());
    {
        EsperaModal<TFrm_Con_Pai> consulta(escolherNaConsulta("FORNECEDORES - Consulta", "FO_CODIGO", 3));
        QTest::keyClick(j.EdtFornecedorCodigo, Qt::Key_F3);
        EXPECT_TRUE(consulta.executou());
    }
    EXPECT_EQ(m.dm.cds_lancpro.field(QStringLiteral("LP_FORNECEDOR")).asInteger(), 3);
    EXPECT_EQ(j.edtFornecedorNome->text(), QStringLiteral("ENCANADOR"));
    EXPECT_FALSE(j.DBEdit3->isEnabled()) << "the supplier's fee waits for its box";
    // The configured fee changes while the entry is already open, and the tick still brings in 7.
    // The percentage is therefore copied when the box is ticked, not when the entry is started.
    m.executar(QStringLiteral("update CONFIGURACOES set CF_TAXAADM = 7"));
    m.dm.cds_configuracoes.refresh();
    j.cbTaxaAdm->click();
    EXPECT_TRUE(j.DBEdit3->isEnabled());
    EXPECT_EQ(m.dm.cds_lancpro.field(QStringLiteral("LP_TAXAADMOPCAO")).asString(), QStringLiteral("L"));
    EXPECT_EQ(m.dm.cds_lancpro.field(QStringLiteral("LP_TAXAADMPORCENTAGEM")).asString(), QStringLiteral("7"));

    // A property entry looks a property up.
    j.BtnCancelar->click();
    j.BtnIncluir->click();
    j.RgPara->button(1)->click();
    {
        EsperaModal<TFrm_Con_Pai> consulta(escolherNaConsulta("IMÓVEL - Consulta", "IM_CODIGO", 2));
        j.BtnLocacao->click();
        EXPECT_TRUE(consulta.executou());
    }
    EXPECT_EQ(m.dm.cds_lancpro.field(QStringLiteral("LP_IMOVEL")).asInteger(), 2);
    EXPECT_EQ(j.EdtLocacao->text(), QStringLiteral("RUA B"));
}

TEST_F(CadLancProTest, PayableCodeTutorialReportButtonAndListTitles)
{
    definirTutorial("TUTORIAL_LANCPRO", QStringLiteral("https://videos.exemplo.com.br/proprietarios"));
    // The tutorial address is shared beyond this test, so the guard clears it even when an ASSERT
    // leaves the function early.
    const auto semTutorial = qScopeGuard([] { definirTutorial("TUTORIAL_LANCPRO", QString()); });
    GravadorAcoes executadas;
    const QStringList &acoes = executadas.acoes;
    m.executar(QStringLiteral("insert into LANCPRO (LP_CODIGO, LP_LOCACAO, LP_DESCRICAO, LP_VALOR, LP_VENCIMENTO, LP_MESREF, LP_DEBCRED, "
                              "LP_REPASSARPARA, LP_FORNECEDOR, LP_CONTAPAGAR) values (1, 1, 'Cano', 90, '2024-04-05', '03/24', 'D', 'FORNECEDOR', 3, 9)"));
    GravadorAreaTrabalho area;
    TFrm_Cad_LancPro &j = abrir();
    ASSERT_TRUE(j.btnTutorial->isVisible());
    j.btnTutorial->click();
    EXPECT_EQ(area.abertos, QList<QUrl>{QUrl(QStringLiteral("https://videos.exemplo.com.br/proprietarios"))});
    QStringList titulos;
    QHeaderView *cabecalho = j.DBGridLista->horizontalHeader();
    // The header is walked by visual position and each one is turned into its logical column,
    // because columns can be moved or hidden. The titles are thus the first six a user sees from
    // left to right.
    for (int i = 0; i < cabecalho->count() && titulos.size() < 6; ++i)
        if (!cabecalho->isSectionHidden(cabecalho->logicalIndex(i)))
            titulos << j.DBGridLista->model()->headerData(cabecalho->logicalIndex(i), Qt::Horizontal).toString();
    EXPECT_EQ(titulos, (QStringList{"Vinculado com", "Locação", "Lanc Imóvel", "Imóvel", "Proprietário", "Participante (Cliente)"}));

    j.PageControl1->setCurrentWidget(j.TSCadastro);
    ASSERT_TRUE(j.pnContaPagar->isVisible());
    m.dialogos.responder(Dialogos::Sim);
    QTest::mouseClick(j.pnContaPagar, Qt::LeftButton);
    EXPECT_EQ(m.dialogos.ultimo().texto, QStringLiteral("Deseja realmente abrir a conta a pagar 9, vinculada com este lançamento?"));
    EXPECT_EQ(acoes, QStringList{QStringLiteral("FiContasPagar")});
    // The dialog count is compared because the last dialog on record is still the payable's
    // question. With nothing pending the report button raises no dialog; with an unsaved entry it
    // does, which is why an answer is queued only for the second click.
    const int antes = m.dialogos.pedidos().size();
    j.BtnRelatorio->click();
    EXPECT_EQ(m.dialogos.pedidos().size(), antes);
    novo(j);
    m.dialogos.responder(Dialogos::Ok);
    j.BtnRelatorio->click();
    EXPECT_EQ(m.dialogos.ultimo().titulo, QStringLiteral("[ATENÇÃO]"));
}

TEST_F(CadLancProTest, LancarPostsTheEntryOnceThroughThePostingDialog)
{
    LancamentoFinanceiro::Registrar(
        [this](QWidget *dono, const PedidoLancamento &p, bool mostrar) { return TFrm_LancaCaixaouCC::Executar(dono, m.db(), p, mostrar); },
        [this](QWidget *dono, const PedidoLancamento &p) { return TFrm_LancaCaixaouCC::Escolher(dono, m.db(), p); });
    // The registration is global. If it were left behind, the test that expects the posting button
    // to be disabled would depend on the order of the tests, and the functions would hold a
    // pointer to a destroyed fixture.
    const auto semDialogo = qScopeGuard([] { LancamentoFinanceiro::Registrar({}); });
    m.executar(QStringLiteral("insert into CONFIGURACOES_COBRANCA (CC_CODIGO, CC_GERARCOBRANCA, CC_CONTAPADRAO) values (4, 'N', 'S')"));
    inserir(7, "D");
    TFrm_Cad_LancPro &j = abrir();
    m.dm.cds_lancpro.locate(QStringLiteral("LP_CODIGO"), 7);
    ASSERT_TRUE(j.BtnLancar->isEnabled());
    EsperaModal<TFrm_LancaCaixaouCC> dialogo([](TFrm_LancaCaixaouCC &d) {
        EXPECT_EQ(d.EdtTipo->text(), QStringLiteral("SAÍDA")) << "a debit of the owner";
        EXPECT_EQ(d.EdtDocumento->text(), QStringLiteral("loc1lanc7"));
        QTest::keyClick(d.RbContaCorrente, Qt::Key_Space);
        QTest::mouseClick(d.BtnOK, Qt::LeftButton);
    });
    QTest::mouseClick(j.BtnLancar, Qt::LeftButton);
    EXPECT_TRUE(dialogo.executou());
    // The posting is an outflow of 80.00 on account 4, the one marked as default in the inserted
    // configuration. B7 is the same mark the cash book uses for entry 7, and it lets the second
    // click find the earlier posting and refuse another.
    EXPECT_EQ(m.ler(QStringLiteral("select list(CC_TIPO || ' ' || CC_VALOR || ' ' || CC_COBRANCA || ' ' || CC_RECLOCPRO || CC_CODIGO) "
                                   "from CONTACORRENTE"))
                  .toString(),
              QStringLiteral("S 80.00 4 B7"));

    m.dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(j.BtnLancar, Qt::LeftButton);
    EXPECT_EQ(m.dialogos.ultimo().texto, QStringLiteral("Registro já foi lançado no CONTA CORRENTE.\rNão será possível lançar novamente."));
    EXPECT_EQ(m.dialogos.ultimo().titulo, QStringLiteral("Atenção (Lançamento)"));
    EXPECT_EQ(contar("CONTACORRENTE"), 1);
}
