// The archived contracts' window on a real database: the quick search, the
// restore with its refusals, deletion for good, the guarantors and groups of
// the current contract and the consult-only mode.
#include "DataModuloTeste.h"
#include "EsperaModal.h"
#include "GravadorDialogos.h"
#include "common/data/UDMSearch.h"
#include "common/forms/AbrirRegistro.h"
#include "common/forms/AmbienteCadastros.h"
#include "common/forms/RegistroJanelas.h"
#include "common/library/DireitosUsuario.h"
#include "contracts/ArquivoLocacoes.h"
#include "contracts/JanelasVinculosLocacao.h"
#include "contracts/UArq_Locacoes.h"
#include "contracts/UGrupos_Locacoes.h"
#include "platform/ui/DbGrid.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace arq_locacoes_teste {

// 125: closed, tenant José, property 1 (free); 126: property 2, rented
// again, owner recorded as Pedro; 127: property 3, free but held by the
// running contract 20; 128: a guarantor and a group only; 1250: a receipt.
// Maria owns every property.
class ArqLocacoesTest : public ::testing::Test
{
protected:
    // Runs after the members below are built, so the data module is already usable. It seeds the
    // rows first and then installs three process-wide hooks that the destructor has to take back.
    ArqLocacoesTest()
    {
        // Clients and properties go in before the contracts that name them, and contracts before
        // their group, guarantor and receipt rows. The doubled quote in D''Ávila is SQL's escape
        // for one apostrophe, and fromUtf8 keeps the accents intact.
        for (const char *sql : {
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (1, 'JOSÉ DA SILVA')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (2, 'D''Ávila Ltda')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (3, 'MARIA DONA')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (4, 'PEDRO ANTIGO')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (5, 'FIADOR UM')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_ESTADO) values (1, 'Rua das Flores', 3, 'D')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_ESTADO) values (2, 'Av. Brasil', 3, 'L')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_ESTADO) values (3, 'Rua Três', 3, 'D')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_ESTADO) values (4, 'Rua Quatro', 3, 'D')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_ESTADO) values (5, 'Rua Cinco', 3, 'D')",
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_DATAFIMLOCACAO, LO_VALOR, LO_DESCONTOVALOR) "
                 "values (125, 1, 1, 'S', '2024-03-15', 1000, 100)",
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_PROPRIETARIO) values (126, 2, 2, 'S', 4)",
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA) values (127, 3, 2, 'S')",
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA) values (128, 5, 2, 'S')",
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA) values (1250, 4, 2, 'S')",
                 "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA) values (20, 3, 1, 'N')",
                 "insert into GRUPLOC (GO_CODIGO, GO_DESCRICAO) values (1, 'CENTRO')",
                 "insert into GRUPLOC (GO_CODIGO, GO_DESCRICAO) values (2, 'PRAIA')",
                 "insert into LOCACOESGRUPOS (LG_LOCACAO, LG_GRUPO) values (128, 1)",
                 "insert into FIADLOC (FL_LOCACAO, FL_FIADOR) values (128, 5)",
                 "insert into RECIBLOC (RL_CODIGO, RL_LOCACAO) values (1, 1250)",
             })
            m.executar(QString::fromUtf8(sql));
        // The hash is read at the moment a right is asked for, so a test can change a right while
        // a window is open. A name that was not inserted yields an empty string, which the tests
        // treat as the full right.
        DireitosUsuario::DefinirFonte([this](const QString &c) { return direitos.value(c); });
        Ambiente().CadastrosEmBranco = [this] { return m.dm.CadastrosEmBranco(); };
        // Keeps the property code of each status refresh, so a test can prove both that it
        // happened and that a refusal triggered none.
        m.dm.AtualizarStatusImovel = [this](int imovel) { status << imovel; };
    }
    // The window uses the data module, so it is deleted here, before the members go. The QPointer
    // is null when no window was opened or it is already gone, and deleting null does nothing.
    ~ArqLocacoesTest() override
    {
        delete janela.data();
        // Runs even after tests that registered none of these names or removed one themselves, so
        // removing an absent class has to stay harmless.
        for (const char *classe : {"TFrm_IncluiLocatarios", "TFrm_Grupos_Locacoes", "TFrm_Arq_Locacoes"})
            RegistroJanelas::Principal().RemoverJanela(QString::fromLatin1(classe));
        // The hooks capture this fixture; left installed, they would point at a destroyed object
        // during the next test.
        DireitosUsuario::DefinirFonte({});
        Ambiente() = {};
    }

    // The window as the archive action creates it, through the registry.
    TFrm_Arq_Locacoes &abrir()
    {
        RegistrarJanelasVinculosLocacao(RegistroJanelas::Principal(), [this] { return &m.dm; });
        // The factory gets no parent, so Qt will not delete the window; the destructor above does.
        // The cast gives null if the registry returns another class.
        janela = qobject_cast<TFrm_Arq_Locacoes *>(RegistroJanelas::Principal().FabricaDe(QStringLiteral("TFrm_Arq_Locacoes"))(nullptr));
        janela->show();
        janela->activateWindow();
        // Key events and focus changes need an active window. EXPECT is used because an ASSERT
        // returns void, which a function returning a reference does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela));
        return *janela;
    }

    // Collects the listed codes in ascending order whatever order the window shows, so tests
    // compare contents and not sorting. A closed dataset gives an empty list.
    QList<int> codigos()
    {
        QList<int> lista;
        ds::ClientDataSet &d = m.dm.cds_arqlocacoes;
        if (!d.isActive())
            return lista;
        // The window shares this dataset, so the walk would move the user's current row; the
        // bookmark puts it back. That is why a test may check the current contract after calling
        // this.
        const ds::Bookmark atual = d.bookmark();
        for (d.first(); !d.eof(); d.next())
            lista << d.field(QStringLiteral("LO_CODIGO")).asInteger();
        d.gotoBookmark(atual);
        std::sort(lista.begin(), lista.end());
        return lista;
    }

    // The user picks the contract's row in the list.
    void escolher(int codigo)
    {
        // Counts rows while scanning, because the grid is addressed by row number and not by
        // contract code. With the list at 125, 126, 127, looking for 127 leaves linha at 2.
        ds::ClientDataSet &d = m.dm.cds_arqlocacoes;
        int linha = 0;
        for (d.first(); !d.eof() && d.field(QStringLiteral("LO_CODIGO")).asInteger() != codigo; d.next())
            ++linha;
        // Running off the end means the contract is not listed; stopping here avoids selecting a
        // row that does not exist.
        ASSERT_FALSE(d.eof()) << codigo;
        QApplication::processEvents();
        // The scan has already placed the dataset on the contract; the assertion after this
        // confirms that selecting the grid row leaves it there.
        janela->DBGridLista->setCurrentIndex(janela->DBGridLista->model()->index(linha, 1));
        ASSERT_EQ(d.field(QStringLiteral("LO_CODIGO")).asInteger(), codigo);
    }

    void pesquisar(const QString &texto)
    {
        janela->EdtPesquisa->setText(texto);
        QTest::keyClick(janela->EdtPesquisa, Qt::Key_Return);
    }

    // Reads one value as text, past the window's datasets. A null comes back as an empty string,
    // so queries that must tell the two apart use coalesce.
    QString ler(const char *sql) const { return m.ler(QString::fromUtf8(sql)).toString(); }

    // Declared first because the search module takes a reference to its dm; members are destroyed
    // in reverse order, so the search module also goes first.
    DataModuloTeste m;
    TDMSearch busca{m.dm};
    GravadorDialogos dialogos;
    QPointer<TFrm_Arq_Locacoes> janela;
    QHash<QString, QString> direitos;
    QList<int> status;
};

// In ascending order, to match what codigos() returns.
const QList<int> Arquivadas{125, 126, 127, 128, 1250};

} // namespace arq_locacoes_teste
using namespace arq_locacoes_teste;

TEST_F(ArqLocacoesTest, QuickSearchByCodeOrByNamesAndAddress)
{
    TFrm_Arq_Locacoes &j = abrir();
    EXPECT_EQ(j.windowTitle(), QStringLiteral("LOCAÇÕES - Arquivo Morto"));
    EXPECT_EQ(codigos(), Arquivadas);
    // Still the row the window opened on, since codigos() restores the cursor after its walk.
    EXPECT_EQ(m.dm.cds_arqlocacoes.field(QStringLiteral("LO_CODIGO")).asInteger(), 1250) << "on the last contract";
    EXPECT_EQ(j.StsBr1->text(), QStringLiteral("Total de 5 registros."));
    const QString contem = QStringLiteral("Proprietário, Locatário ou Endereço Contém ");
    struct Caso
    {
        const char *texto;
        QList<int> esperados;
        bool codigo;
    };
    // "125" must not bring 1250, so a code is matched whole. "silva" leaves out contract 20, which
    // has the same tenant but is not archived. "maria" still finds 126 although that contract
    // records Pedro, because both owners are searched. 4294967421 is 2^32 + 125; cut to 32 bits it
    // would wrongly find 125.
    const Caso casos[] = {
        {"125", {125}, true},
        {"silva", {125}, false},                     // tenant
        {"pedro", {126}, false},                     // owner recorded on the contract
        {"maria", Arquivadas, false},                // the property's owner
        {"flores", {125}, false},                    // address
        {"D'Ávila", {126, 127, 128, 1250}, false},   // a quote is only text
        {"4294967421", {}, false},                   // 125 beyond 32 bits: no code
    };
    for (const Caso &c : casos) {
        const QString texto = QString::fromUtf8(c.texto);
        pesquisar(texto);
        EXPECT_EQ(codigos(), c.esperados) << c.texto;
        EXPECT_EQ(j.lblFiltro->text(), (c.codigo ? QStringLiteral("Código igual a ") : contem) + texto) << c.texto;
        EXPECT_TRUE(j.pnFiltro->isVisible()) << c.texto;
    }
    // Not even the search that finds nothing raises a message.
    EXPECT_TRUE(dialogos.pedidos().isEmpty()) << dialogos.textos().join(u'|').toStdString();
    // An empty text is the way back to the whole list, and it hides the filter panel as well.
    pesquisar(QString());
    EXPECT_EQ(codigos(), Arquivadas);
    EXPECT_FALSE(j.pnFiltro->isVisible());
}

TEST_F(ArqLocacoesTest, RestoreRefusalsWriteNothingAndARestoreKeepsTheClosingDate)
{
    TFrm_Arq_Locacoes &j = abrir();
    // Packs the state of both tables into one string, ordered by code so that it is stable:
    // "20N,125S,..." for contracts, a slash, then "1D,2L,3D,..." for properties. Any write to
    // either column shows up as a difference.
    const auto estado = [this] {
        return ler("select list(LO_CODIGO || LO_EXCLUIDA, ',') from (select LO_CODIGO, LO_EXCLUIDA from LOCACOES order by LO_CODIGO)")
               + u'/' + ler("select list(IM_CODIGO || IM_ESTADO, ',') from (select IM_CODIGO, IM_ESTADO from IMOVEIS order by IM_CODIGO)");
    };
    const QString antes = estado();
    struct Caso
    {
        int locacao;
        int resposta;
        const char *mensagem;
    };
    // Three different stops: property 2 is rented ('L'); property 3 is free but contract 20 still
    // runs on it; contract 125 passes both checks and the user answers No.
    const Caso recusas[] = {
        {126, Dialogos::Ok, "Desculpe, não será possível restaurar esta locação.\rImóvel 2 não esta disponível!"},
        {127, Dialogos::Ok,
         "Esta locação não pode ser restaurada. Existe outra locação em vigor com o mesmo imóvel.\r\rCódigo da locação em vigor: 20"},
        {125, Dialogos::Nao, "Deseja realmente restaurar este registro?"},
    };
    for (const Caso &c : recusas) {
        escolher(c.locacao);
        // The answer is queued before the click, because the dialog is answered while the click is
        // still being handled.
        dialogos.responder(c.resposta);
        QTest::mouseClick(j.BtnRestaurar, Qt::LeftButton);
        EXPECT_EQ(dialogos.ultimo().texto, QString::fromUtf8(c.mensagem)) << c.locacao;
        EXPECT_EQ(estado(), antes) << c.locacao;
    }
    EXPECT_TRUE(status.isEmpty());

    escolher(125);
    // Two answers in the order the dialogs come: Yes to the question, then OK to the success
    // message.
    dialogos.responder(Dialogos::Sim);
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(j.BtnRestaurar, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Locação restaurada com sucesso."));
    // The flag goes back to N while the closing date stays, so a restored contract still counts as
    // ended on that day.
    EXPECT_EQ(ler("select LO_EXCLUIDA || ' ' || LO_DATAFIMLOCACAO from LOCACOES where LO_CODIGO = 125"), QStringLiteral("N 2024-03-15"));
    EXPECT_EQ(ler("select IM_ESTADO from IMOVEIS where IM_CODIGO = 1"), QStringLiteral("L"));
    // One refresh, for property 1; the earlier refusals left the list empty.
    EXPECT_EQ(status, QList<int>{1});
    EXPECT_EQ(codigos(), (QList<int>{126, 127, 128, 1250}));
    EXPECT_EQ(j.StsBr1->text(), QStringLiteral("Total de 4 registros."));
}

TEST_F(ArqLocacoesTest, ARestoreWritesPropertyAndContractTogether)
{
    const QSqlDatabase db = m.db();
    // The trigger fails the update of contract 125 alone, so contract 1250 further down is refused
    // by the property's state and not by the trigger.
    m.executar(QStringLiteral("create exception TESTE_RECUSA 'recusado'"));
    m.executar(QStringLiteral("create trigger TESTE_RECUSA_LOCACAO for LOCACOES before update as begin "
                              "if (new.LO_CODIGO = 125) then exception TESTE_RECUSA; end"));
    // Called without the window, to make the contract's update fail inside the operation. Property
    // 1 must still be free afterwards, whichever of the two updates runs first.
    EXPECT_ANY_THROW(ArquivoLocacoes::Restaurar(db, 125, 1));
    EXPECT_EQ(ler("select IM_ESTADO from IMOVEIS where IM_CODIGO = 1"), QStringLiteral("D"));
    EXPECT_EQ(ler("select LO_EXCLUIDA from LOCACOES where LO_CODIGO = 125"), QStringLiteral("S"));
    // The property taken meanwhile: refused inside the transaction too.
    m.executar(QStringLiteral("update IMOVEIS set IM_ESTADO = 'O' where IM_CODIGO = 4"));
    // This refusal is returned as a value, unlike the database failure above, which is thrown.
    // State 'O' is neither free nor rented, and it also blocks the restore.
    EXPECT_EQ(ArquivoLocacoes::Restaurar(db, 1250, 4).tipo, ArquivoLocacoes::Impedimento::Tipo::ImovelIndisponivel);
    EXPECT_EQ(ler("select LO_EXCLUIDA from LOCACOES where LO_CODIGO = 1250"), QStringLiteral("S"));
}

TEST_F(ArqLocacoesTest, DeleteForGoodRefusedByAnyRowNamingTheContract)
{
    TFrm_Arq_Locacoes &j = abrir();
    // Contract 1250 has a receipt. Yes is queued for the question and OK for the message that
    // names the table holding the receipt.
    escolher(1250);
    dialogos.responder(Dialogos::Sim);
    dialogos.responder(Dialogos::Ok);
    QTest::keyClick(&j, Qt::Key_F9);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Operação não permitida, registro vinculado em outra tabela.\r\rTabela \"RECIBLOC\""));
    EXPECT_EQ(codigos(), Arquivadas);

    // Its guarantor and group rows do not block the deletion: they are removed with the contract,
    // which the zero count below proves. Answering No first shows that nothing goes before the
    // confirmation.
    escolher(128);
    dialogos.responder(Dialogos::Nao);
    QTest::mouseClick(j.BtnExcluir, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Deseja excluir definitivamente este registro?"));
    EXPECT_EQ(codigos(), Arquivadas);
    dialogos.responder(Dialogos::Sim);
    QTest::mouseClick(j.BtnExcluir, Qt::LeftButton);
    EXPECT_EQ(codigos(), (QList<int>{125, 126, 127, 1250}));
    // Adds both counts so that one query covers both tables; RDB$DATABASE is Firebird's one-row
    // system table.
    EXPECT_EQ(ler("select (select count(*) from FIADLOC) + (select count(*) from LOCACOESGRUPOS) from RDB$DATABASE"), QStringLiteral("0"));

    // Tables without a foreign key to the contract refuse as well.
    struct Caso
    {
        const char *vinculo;
        const char *tabela;
    };
    // Each row is inserted, blocks the deletion and is deleted again, so the next case meets just
    // its own table. Excluir returns the name of the table that blocks.
    for (const Caso &c : {Caso{"insert into REAJUSTE (RJ_CODIGO, RJ_LOCACAO) values (1, 126)", "REAJUSTE"},
                          Caso{"insert into IMOVEISORDEMSERVICO (IO_CODIGO, IO_LOCACAO) values (1, 126)", "IMOVEISORDEMSERVICO"},
                          Caso{"insert into LANCLOC (LL_CODIGO, LL_LOCACAO) values (1, 126)", "LANCLOC"}}) {
        m.executar(QString::fromLatin1(c.vinculo));
        EXPECT_EQ(ArquivoLocacoes::Excluir(m.db(), 126), QLatin1String(c.tabela));
        m.executar(QStringLiteral("delete from %1").arg(QLatin1String(c.tabela)));
    }
    EXPECT_EQ(ler("select count(*) from LOCACOES where LO_CODIGO = 126"), QStringLiteral("1"));
    // An empty result means that nothing blocked and the contract is gone; it is the same call
    // that was refused three times above.
    EXPECT_EQ(ArquivoLocacoes::Excluir(m.db(), 126), QString());
    EXPECT_EQ(ler("select count(*) from LOCACOES where LO_CODIGO = 126"), QStringLiteral("0"));
}

TEST_F(ArqLocacoesTest, RecordWithGuarantorsAndGroups)
{
    TFrm_Arq_Locacoes &j = abrir();
    escolher(125);
    const QPoint celula = j.DBGridLista->visualRect(j.DBGridLista->currentIndex()).center();
    // A real double click starts with a press on the same cell, and Qt's item views expect that
    // press before they accept the double click. The events go to the viewport, which is where the
    // view receives the mouse.
    QTest::mouseClick(j.DBGridLista->viewport(), Qt::LeftButton, {}, celula);
    QTest::mouseDClick(j.DBGridLista->viewport(), Qt::LeftButton, {}, celula);
    ASSERT_EQ(j.PageControl1->currentWidget(), j.TSCadastro);
    EXPECT_EQ(j.LblEncerrada->text(), QStringLiteral("Locação Encerrada em 15/03/2024"));
    // The rent of 1000 less the bonus of 100.
    EXPECT_EQ(j.LblValorComBonus->text(), QStringLiteral("900,00"));
    // Contract 125 has no guarantor, so the one found after moving to 128 can only come from a
    // list that was read again.
    j.PageControl2->setCurrentWidget(j.TSFiadores);
    EXPECT_EQ(j.cds_fiad_loc->recordCount(), 0);
    j.PageControl1->setCurrentWidget(j.TSConsulta);
    escolher(128);
    j.PageControl1->setCurrentWidget(j.TSCadastro);
    EXPECT_FALSE(j.LblEncerrada->isVisible());
    ASSERT_EQ(j.cds_fiad_loc->recordCount(), 1) << "the guarantors follow the contract";
    EXPECT_EQ(j.cds_fiad_loc->field(QStringLiteral("CL_NOME")).asString(), QStringLiteral("FIADOR UM"));

    // "&Grupos" opens the contract's groups, writable for a full archive right.
    j.PageControl1->setCurrentWidget(j.TSConsulta);
    ASSERT_TRUE(j.BtnGrupos->isEnabled());
    // Starts false, so a dialog that never opened cannot pass as writable; the read-only test
    // starts from true for the same reason.
    bool gravavel = false;
    // Set up before the click, since the click does not return until the dialog is closed. The
    // callback therefore has to close it.
    EsperaModal<TFrm_Grupos_Locacoes> grupos([&](TFrm_Grupos_Locacoes &d) {
        EXPECT_EQ(d.locacao(), 128);
        EXPECT_EQ(m.dm.cds_locacoesgrupos.recordCount(), 1);
        gravavel = d.BtnIncluir->isVisible();
        // The contract registry's list is not open: the new row is the archived contract's.
        QTest::mouseClick(d.BtnIncluir, Qt::LeftButton);
        QTest::keyClicks(d.EdtCodigo, QStringLiteral("2"));
        QTest::mouseClick(d.BtnGravar, Qt::LeftButton);
        d.BtnFechar->click();
    });
    QTest::mouseClick(j.BtnGrupos, Qt::LeftButton);
    EXPECT_TRUE(grupos.executou());
    EXPECT_TRUE(gravavel);
    EXPECT_EQ(ler("select count(*) from LOCACOESGRUPOS where LG_LOCACAO = 128 and LG_GRUPO in (1, 2)"), QStringLiteral("2"));
}

TEST_F(ArqLocacoesTest, ConsultOnlyArchiveRight)
{
    direitos.insert(QStringLiteral("US_OPARQMORTOLOCACOES"), QStringLiteral("C"));
    TFrm_Arq_Locacoes &j = abrir();
    EXPECT_FALSE(j.BtnExcluir->isVisible());
    EXPECT_FALSE(j.BtnRestaurar->isVisible());
    // Starts true, so the final check fails unless the callback really saw the button hidden.
    bool gravavel = true;
    EsperaModal<TFrm_Grupos_Locacoes> grupos([&](TFrm_Grupos_Locacoes &d) {
        gravavel = d.BtnIncluir->isVisible();
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    QTest::mouseClick(j.BtnGrupos, Qt::LeftButton);
    EXPECT_TRUE(grupos.executou());
    EXPECT_FALSE(gravavel) << "the groups open read-only";
    // Before the groups dialog is registered the button stays disabled.
    RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_Grupos_Locacoes"));
    // Called by hand so that the open window looks at the registry again after the removal.
    j.AtualizarBotoes();
    EXPECT_FALSE(j.BtnGrupos->isEnabled());
}

TEST_F(ArqLocacoesTest, OpensOneArchivedContractForTheClientRegistry)
{
    // Only the registration is done here, because AbrirRegistroModal creates the window itself;
    // the fixture's own pointer stays null.
    RegistrarJanelasVinculosLocacao(RegistroJanelas::Principal(), [this] { return &m.dm; });
    QString proprietario;
    EsperaModal<TFrm_Arq_Locacoes> passo([&](TFrm_Arq_Locacoes &j) {
        EXPECT_EQ(codigos(), QList<int>{126});
        EXPECT_EQ(j.PageControl1->currentWidget(), j.TSCadastro);
        // Property 2 belongs to Maria, so Pedro can only come from the owner recorded on contract
        // 126. The value is copied out because the window is gone once the call returns.
        proprietario = j.findChild<QLineEdit *>(QStringLiteral("EdtCL_NOME_2"))->text();
        j.close();
    });
    ASSERT_TRUE(AbrirRegistroModal(nullptr, QStringLiteral("TFrm_Arq_Locacoes"), QStringLiteral("126")));
    EXPECT_TRUE(passo.executou());
    EXPECT_EQ(proprietario, QStringLiteral("PEDRO ANTIGO"));
}
