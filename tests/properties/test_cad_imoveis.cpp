// The property registry driven as a user drives it: keys, clicks, the
// dialog recorder answering, on the embedded database.
#include "TelaImoveisTeste.h"
#include "EsperaModal.h"
#include "finance/receivables/UCad_Contas.h"
#include "finance/receivables/JanelasContas.h"
#include "RelogioTeste.h"
#include "ValoresDigitados.h"
#include "GravadorDialogos.h"
#include "common/data/PreenchimentoCEP.h"
#include "common/data/Selecao.h"
#include "documents/RegistroGeradores.h"
#include "generator/GeradoresCadastro.h"
#include "common/data/UDMSearch.h"
#include "common/data/UDM_2.h"
#include "common/forms/AmbienteCadastros.h"
#include "common/forms/AbrirRegistro.h"
#include "common/forms/RegistroJanelas.h"
#include "common/forms/USelecao.h"
#include "common/forms/uFiltroDados.h"
#include "common/library/DireitosUsuario.h"
#include "common/library/Instalacao.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/DataSource.h"
#include "common/data/BancoPrincipal.h"
#include "platform/data/MemDataSet.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/FieldBinding.h"
#include "properties/UCad_Imoveis.h"
#include "properties/UIncluiParticipante.h"
#include "contracts/reajustes/UMostraTaxas.h"
#include "common/forms/UCon_Pai.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopeGuard>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "Editaveis.h"
#include "ReceptorUrl.h"

using ds::DataSetState;

namespace cad_imoveis_teste {

// Base of the tests below. The constructor hands the rows that they share to TelaImoveisTeste; a
// test then adds its own properties with imovel() or m.executar(), sets rights in direitos where
// it needs them, and opens the screen through usar(). Owners 1 and 2, district 1 and the type
// codes are fixed here because the tests type them into the form, so changing one of them changes
// what many tests expect.
class CadastroImoveis : public TelaImoveisTeste
{
protected:
    // City 1 comes before district 1, which refers to it. The type codes are no positions in a
    // list: 1004 sits between 3 and 5, so code that took a combo index for a type code would pick
    // the wrong one.
    CadastroImoveis()
        : TelaImoveisTeste({
              "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO, CI_CEP) values (1, 'Curitiba', 'PR', '80000000')",
              "insert into BAIRROS (BA_CODIGO, BA_NOME, BA_CIDADE) values (1, 'Centro', 1)",
              "insert into AGENCIA (AC_CODIGO, AC_NOME, AC_SIGLA) values (7, 'Batel', 'BT')",
              "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_PROPIETARIO, CL_EXCLUIDO) values (1, 'Dono Um', 'S', 'N')",
              "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_PROPIETARIO, CL_EXCLUIDO) values (2, 'Dono Dois', 'S', 'N')",
              "insert into TIPOIMOVEL (TI_CODIGO, TI_DESCRICAO, TI_TIPO) values (1, 'Apartamento', 'AP')",
              "insert into TIPOIMOVEL (TI_CODIGO, TI_DESCRICAO, TI_TIPO) values (2, 'Casa', 'CR')",
              "insert into TIPOIMOVEL (TI_CODIGO, TI_DESCRICAO, TI_TIPO) values (3, 'Terreno', 'TR')",
              "insert into TIPOIMOVEL (TI_CODIGO, TI_DESCRICAO, TI_TIPO) values (1004, 'Rural', 'RR')",
              "insert into TIPOIMOVEL (TI_CODIGO, TI_DESCRICAO, TI_TIPO) values (5, 'Outros', 'OU')",
              "insert into SITEMENU (SM_CODIGO, SM_DESCRICAO) values (3, 'Lançamentos')",
          })
    {
        // Taken here, before a test has opened a screen, so that it holds the statement free of
        // any search or filter that a screen puts on the shared data set.
        sqlImoveis = m.dm.cds_imoveis.dst().sql();
    }

    // A property as an earlier save left it.
    void imovel(int codigo, const QString &tipo, const QString &extra = {}, const QString &valores = {})
    {
        // `extra` and `valores` are spliced into the statement as raw SQL, so each starts with its
        // own comma, both hold the same number of items and texts bring their quotes: ",
        // IM_SITESITUACAO" goes with ", 'P'". Left empty, both add nothing.
        SqlQuery q(m.db());
        // A column already in this list cannot be given again in `extra`, since an insert names a
        // column once; tests that need another status or state update the row afterwards. The
        // two-argument arg() fills %1 and %2 in one pass, so a percent sign inside `extra` is not
        // expanded again.
        q.setSql(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_BAIRRO, IM_CEP, IM_TIPO, IM_TIPOIMOVEL, "
                                "IM_EXCLUIDO, IM_OFERTA_LOCACAO, IM_STATUS, IM_ESTADO, IM_DATACADASTRO%1) values (:C, :E, 1, 1, "
                                "'80000000', :T, :TI, 'N', 'S', 'D', 'D', '2026-01-01'%2)")
                     .arg(extra, valores));
        q.setParam(QStringLiteral("C"), codigo);
        q.setParam(QStringLiteral("E"), QStringLiteral("Rua %1").arg(codigo));
        q.setParam(QStringLiteral("T"), tipo);
        // IM_TIPO takes the letters and IM_TIPOIMOVEL the code found for them, which keeps the two
        // in agreement: "RR" stores 1004. The letters must therefore be among the types inserted
        // by the constructor.
        q.setParam(QStringLiteral("TI"), m.ler(QStringLiteral("select TI_CODIGO from TIPOIMOVEL where TI_TIPO = '%1'").arg(tipo)));
        q.execSql();
    }

    // Types as a user would over the old content: the selection makes the first key replace it. An
    // empty `texto` sends no key and so leaves the old text in place. The focus stays in the box
    // afterwards, so the last value typed has not been left yet when the caller presses the next
    // key.
    static void digitar(QLineEdit *e, const QString &texto)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, texto);
    }

    // Chooses by type code, not by position. QComboBox emits activated() only for a choice made by
    // the user, so setCurrentIndex() alone would not run what the form hangs on that signal, and
    // the helper emits it itself. The code has to be in the combo, as findData() answers -1
    // otherwise.
    static void escolherTipo(TFrm_Cad_Imoveis &t, int codigo)
    {
        const int i = t.cbTipo->findData(codigo);
        t.cbTipo->setCurrentIndex(i);
        emit t.cbTipo->activated(i);
    }

    // Names the tabs that can be seen, in tab order, so a comparison checks the order too. A
    // hidden tab still counts in count() and keeps its index, hence the isTabVisible() test.
    // Object names are used because a title may change with the type, as the land page's does.
    static QStringList abasVisiveis(QTabWidget *abas)
    {
        QStringList r;
        for (int i = 0; i < abas->count(); ++i)
            if (abas->isTabVisible(i))
                r << abas->widget(i)->objectName();
        return r;
    }

    // Compared after a screen has closed, to prove that the shared property list got its own
    // statement back.
    QString sqlImoveis;
};

} // namespace cad_imoveis_teste
using namespace cad_imoveis_teste;

// Runs an insert from F2 to F5 while another connection takes the code on display. If the form
// shows code 1 and the other station stores 1, the save has to move on to 2 and carry the
// apartment's detail row along with it.
TEST_F(CadastroImoveis, NovoApartamentoPeloTecladoGravaOImovelESuasCaracteristicasNoCodigoFinal)
{
    // No answer is queued, because this path must not ask anything; the check after usar() reads
    // the recorder to prove it.
    GravadorDialogos dialogos;
    usar([&](TFrm_Cad_Imoveis &t) {
        QTest::keyClick(&t, Qt::Key_F2);
        ds::DataSet &d = *t.DtSrc->dataSet();
        // A failed ASSERT returns from this lambda only: the lines after usar() still run.
        ASSERT_EQ(d.state(), DataSetState::Insert);
        EXPECT_EQ(t.PageControl1->currentWidget(), t.TSCadastro);
        EXPECT_TRUE(t.EdtCEP->hasFocus());
        // During an insert the pages of related records stay hidden, as there is no saved property
        // yet for them to relate to.
        EXPECT_EQ(abasVisiveis(t.PageControl1), (QStringList{"TSConsulta", "TSCadastro"}));
        // Before a type is chosen the characteristics page has no boxes to offer and shows the
        // pnInserindo panel. The same page is looked at again after the save, when the panel must
        // have given way to the tabs.
        t.pageControl2->setCurrentWidget(t.tbCaracteristicas);
        EXPECT_TRUE(t.pnInserindo->isVisible());
        t.pageControl2->setCurrentWidget(t.TSGeral);
        escolherTipo(t, 1);
        EXPECT_EQ(abasVisiveis(t.tcCaracteristicas), (QStringList{"tsApartamento", "tsPredio", "TSOutrosApto"}));
        // Provisional code: it is what the form shows during the insert, and the save may replace
        // it.
        const int mostrado = d.field(QStringLiteral("IM_CODIGO")).asInteger();
        digitar(t.EdtCEP, QStringLiteral("80010000"));
        digitar(t.EdtEndereco, QStringLiteral("Rua Nova, 5"));
        // DBEdit1 takes the owner's code; the 2 typed here is the IM_PROPIETARIO checked after the
        // save.
        digitar(t.DBEdit1, QStringLiteral("2"));
        digitar(t.EdtCodBairro, QStringLiteral("1"));
        t.DBCheckBox4->click();
        // click() works on a box whose page is not in front, provided the box is enabled, so the
        // characteristics page need not be opened first. The box goes by the name of its column,
        // DA_PISCINA.
        t.findChild<QCheckBox *>(QStringLiteral("DA_PISCINA"))->click();

        // Another workstation saves a property with the code shown here.
        {
            // A cloned connection has a name and a transaction of its own, so its insert reaches
            // the database as another program's would and not as part of the form's work.
            QSqlDatabase outra = QSqlDatabase::cloneDatabase(m.db(), QStringLiteral("OUTRA_ESTACAO"));
            ASSERT_TRUE(outra.open());
            SqlQuery q(outra);
            q.setSql(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO) values (:C, 'Outra estação')"));
            q.setParam(QStringLiteral("C"), mostrado);
            q.execSql();
            outra.close();
        }
        // Qt wants every QSqlDatabase and query of a connection gone before the connection is
        // removed, which is why the block above ends first. Removing it also frees the name for a
        // later run in the same process.
        QSqlDatabase::removeDatabase(QStringLiteral("OUTRA_ESTACAO"));

        QTest::keyClick(&t, Qt::Key_F5);
        ASSERT_EQ(d.state(), DataSetState::Browse) << dialogos.textos().join(u'|').toStdString();
        const int codigo = d.field(QStringLiteral("IM_CODIGO")).asInteger();
        // The code on display was taken in the meantime, so the save uses the next one. The detail
        // row checked below must hold this final code; with the provisional one it would belong to
        // the other station's property.
        EXPECT_EQ(codigo, mostrado + 1);
        EXPECT_EQ(ler(QStringLiteral("select DA_IMOVEL from DADAPTOS")).toInt(), codigo);
        EXPECT_EQ(ler(QStringLiteral("select DA_PISCINA from DADAPTOS")).toString(), "S");
        EXPECT_EQ(ler(QStringLiteral("select IM_PROPIETARIO from IMOVEIS where IM_CODIGO = %1").arg(codigo)).toInt(), 2);
        t.pageControl2->setCurrentWidget(t.tbCaracteristicas);
        EXPECT_FALSE(t.pnInserindo->isVisible());
        EXPECT_TRUE(t.tcCaracteristicas->isVisible());
    });
    EXPECT_TRUE(dialogos.textos().isEmpty()) << dialogos.textos().join(u'|').toStdString();
}

// Follows a saved house through each property type, and checks at each step which tabs show, that
// the subtype is emptied and what becomes of the detail row of the type just left.
TEST_F(CadastroImoveis, TrocaDeTipoMudaAsAbasEOsDetalhes)
{
    imovel(1, QStringLiteral("CR"));
    m.executar(QStringLiteral("insert into DADCASAS (DC_IMOVEL, DC_PISCINA) values (1, 'N')"));
    // Gives the property a subtype, so that the null checks in the loop have something to see
    // cleared.
    m.executar(QStringLiteral("update IMOVEIS set IM_SUBTIPO = 9 where IM_CODIGO = 1"));
    GravadorDialogos dialogos;
    usar([&](TFrm_Cad_Imoveis &t) {
        ds::DataSet &d = *t.DtSrc->dataSet();
        // On the list tab a type chosen changes no detail.
        escolherTipo(t, 1);
        // The type letters change at once in the record, even from the list, while both detail
        // sets go on browsing. The cancel below undoes this before the part that works on the
        // record's own tab.
        EXPECT_EQ(d.field(QStringLiteral("IM_TIPO")).asString(), "AP");
        EXPECT_EQ(m.dm.cds_dadaptos.state(), DataSetState::Browse);
        EXPECT_EQ(m.dm.cds_DadCasas.state(), DataSetState::Browse);
        t.BtnCancelar->click();
        ASSERT_EQ(d.state(), DataSetState::Browse);

        t.PageControl1->setCurrentWidget(t.TSCadastro);
        EXPECT_EQ(abasVisiveis(t.tcCaracteristicas), (QStringList{"TSCasa", "TSOutrosCasa", "TsAreaCasa"}));
        struct Caso
        {
            // Code passed to escolherTipo(), as stored in TI_CODIGO.
            int tipo;
            QStringList abas;
            // Title expected on the land tab, or null for a type that does not show that tab.
            const char *tituloTerreno;
        };
        // The order matters. The apartment comes first so that its new row is begun and then
        // dropped; the house follows so that its ticked box is pending when rural is chosen; rural
        // and land stand side by side because they share one tab under two titles. The last type
        // shows no tab at all.
        const Caso casos[] = {
            {1, {"tsApartamento", "tsPredio", "TSOutrosApto"}, nullptr},
            {2, {"TSCasa", "TSOutrosCasa", "TsAreaCasa"}, nullptr},
            {1004, {"tsTerreno"}, "Terras"},
            {3, {"tsTerreno"}, "Terreno"},
            {5, {}, nullptr},
        };
        for (const Caso &c : casos) {
            escolherTipo(t, c.tipo);
            EXPECT_EQ(abasVisiveis(t.tcCaracteristicas), c.abas) << c.tipo;
            // A subtype belongs to its type, so a change of type must empty it each time and not
            // only at the first change.
            EXPECT_TRUE(d.field(QStringLiteral("IM_SUBTIPO")).isNull()) << c.tipo;
            if (c.tituloTerreno) {
                EXPECT_EQ(t.tcCaracteristicas->tabText(t.tcCaracteristicas->indexOf(t.PaginasCaracteristicas.value(AbaTerreno))),
                          QString::fromLatin1(c.tituloTerreno));
            }
            if (c.tipo == 1) {
                // The property has no apartment row, so the screen starts one. The house below has
                // its row from the setup and is edited instead.
                EXPECT_EQ(m.dm.cds_dadaptos.state(), DataSetState::Insert);
            }
            if (c.tipo == 2) {
                // The house's row goes into edit; a characteristic typed stays pending until the type changes.
                EXPECT_EQ(m.dm.cds_DadCasas.state(), DataSetState::Edit);
                // The box is ticked but nothing saves it here: the next turn of the loop changes
                // the type, and that is what must post it.
                t.pageControl2->setCurrentWidget(t.tbCaracteristicas);
                t.findChild<QCheckBox *>(QStringLiteral("DC_PISCINA"))->click();
            }
        }
        // The house's pending edit was posted; the apartment and the land begun were dropped; rural keeps none.
        EXPECT_EQ(ler(QStringLiteral("select DC_PISCINA from DADCASAS")).toString(), "S");
        // Counts over the whole table, which works because this test never stores an apartment row
        // on purpose.
        EXPECT_EQ(ler(QStringLiteral("select count(*) from DADAPTOS")).toInt(), 0);
        EXPECT_EQ(m.dm.cds_dadterrenos.state(), DataSetState::Browse);
        EXPECT_EQ(m.dm.cds_dadterrenos.recordCount(), 0);
        t.BtnCancelar->click();
    });
}

// Two saves of one edit. The first is refused for want of a subtype and must leave the database
// untouched; the second goes through, but the answer "Não" about the rented property takes the new
// owner back while the new address is kept.
TEST_F(CadastroImoveis, GravarSemSubtipoObrigatorioNadaGravaEDonoDeImovelLocadoVolta)
{
    imovel(1, QStringLiteral("AP"));
    // A contract that is not marked as excluded is enough for the property to count as rented when
    // its owner changes.
    m.executar(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_EXCLUIDA) values (1, 1, 'N')"));
    m.executar(QStringLiteral("update CONFIGURACOES set CF_OBRIGSUBTIPO = 'S'"));
    // The update went straight to the table, so the settings already loaded in the data module
    // still hold the old value. Closing and opening reads them again; without it the form would go
    // on with the former rule.
    m.dm.cds_configuracoes.close();
    m.dm.cds_configuracoes.open();
    GravadorDialogos dialogos;
    usar([&](TFrm_Cad_Imoveis &t) {
        ds::DataSet &d = *t.DtSrc->dataSet();
        t.PageControl1->setCurrentWidget(t.TSCadastro);
        digitar(t.EdtEndereco, QStringLiteral("Rua Trocada"));
        // Answers are queued before the key is sent, because the dialog runs inside keyClick() and
        // must find its answer waiting.
        dialogos.responder(Dialogos::Ok);
        QTest::keyClick(&t, Qt::Key_F5);
        EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Erro (Cadastro Subtipo)"));
        // A refused save leaves the record in edit with what was typed, so the user can complete
        // it. The table still has "Rua 1", which imovel() made from code 1.
        EXPECT_EQ(d.state(), DataSetState::Edit);
        EXPECT_EQ(ler(QStringLiteral("select IM_ENDERECO from IMOVEIS")).toString(), "Rua 1");

        m.executar(QStringLiteral("update CONFIGURACOES set CF_OBRIGSUBTIPO = 'N'"));
        m.dm.cds_configuracoes.close();
        m.dm.cds_configuracoes.open();
        d.field(QStringLiteral("IM_PROPIETARIO")).setValue(2);
        // "Não" rejects the change of owner, not the save: owner 2 goes back to 1, the record ends
        // in Browse, and "Rua Trocada", typed before the first try, is stored.
        dialogos.responder(Dialogos::Nao);
        QTest::keyClick(&t, Qt::Key_F5);
        EXPECT_TRUE(dialogos.ultimo().texto.startsWith(QStringLiteral("Atenção, este imóvel esta locado em um contrato ativo.")));
        EXPECT_EQ(d.state(), DataSetState::Browse) << dialogos.textos().join(u'|').toStdString();
    });
    EXPECT_EQ(ler(QStringLiteral("select IM_PROPIETARIO from IMOVEIS")).toInt(), 1);
    EXPECT_EQ(ler(QStringLiteral("select IM_ENDERECO from IMOVEIS")).toString(), "Rua Trocada");
}

// Changes the owner of a rented property while the owner's name cannot be read. The user gets a
// warning about the name first and the question about the contract next, and "Não" to the latter
// brings the loaded owner back.
TEST_F(CadastroImoveis, DonoDeImovelLocadoNaoLidoAvisaEMantemONome)
{
    imovel(1, QStringLiteral("AP"));
    m.executar(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_EXCLUIDA) values (1, 1, 'N')"));
    GravadorDialogos dialogos;
    usar([&](TFrm_Cad_Imoveis &t) {
        ds::DataSet &d = *t.DtSrc->dataSet();
        t.PageControl1->setCurrentWidget(t.TSCadastro);
        d.edit();
        // Code and name are set on the fields directly, so the record already stands on owner 2
        // when the box's signal is sent below.
        d.field(QStringLiteral("IM_PROPIETARIO")).setValue(2);
        d.field(QStringLiteral("CL_NOME")).setValue(QStringLiteral("Dono Dois"));
        // The owner's name cannot be read: the main connection is gone.
        const QString principal = BancoPrincipal().connectionName();
        // Names a connection that was never opened, so a query made through the main one fails.
        // The guard puts the real name back however the lambda ends, including by a failed ASSERT;
        // otherwise the tests that follow would run without a database.
        DefinirBancoPrincipal(QStringLiteral("sem conexao"));
        const auto volta = qScopeGuard([&] { DefinirBancoPrincipal(principal); });
        // One answer for each dialog, in the order they come: Ok for the failed name, then "Não"
        // for the change of owner.
        dialogos.responder(Dialogos::Ok);
        dialogos.responder(Dialogos::Nao);
        // The form looks the owner up when the box is left. Emitting the signal starts that
        // without typing, which would disturb the values set above.
        emit t.DBEdit1->editingFinished();
        // Stops here if no dialog came, as first() on an empty list is not allowed.
        ASSERT_GE(dialogos.pedidos().size(), 1);
        EXPECT_EQ(dialogos.pedidos().first().texto, QString::fromUtf8("Não foi possível consultar o nome do proprietário."));
        EXPECT_EQ(d.field(QStringLiteral("CL_NOME")).asString(), "Dono Dois");
        // The result of a failed look-up must not end up in the box as if it were an owner's code.
        EXPECT_NE(t.EdtPropietario->text(), "-1");
        EXPECT_EQ(d.field(QStringLiteral("IM_PROPIETARIO")).asInteger(), 1) << "the loaded owner comes back";
        t.BtnCancelar->click();
        capturarEmTelaPequena(t, "imoveis-cadastro");
        t.PageControl1->setCurrentWidget(t.TSConsulta);
        capturarEmTelaPequena(t, "imoveis-lista");
    });
}

// Archiving by F9: refused for a property that was sold, and for the other one repeated until the
// reason given is neither blank nor longer than 30 characters.
TEST_F(CadastroImoveis, F9ArquivaComMotivoPedidoAteValer)
{
    // The website state "P" is there to be changed: archiving has to turn it into "E".
    imovel(1, QStringLiteral("AP"), QStringLiteral(", IM_SITESITUACAO"), QStringLiteral(", 'P'"));
    imovel(2, QStringLiteral("AP"));
    m.executar(QStringLiteral("insert into VENDAS (VE_CODIGO, VE_IMOVEL) values (1, 2)"));
    GravadorDialogos dialogos;
    usar([&](TFrm_Cad_Imoveis &t) {
        ds::DataSet &d = *t.DtSrc->dataSet();
        // Property 2 has a sale, so F9 stops at a single message and never gets to ask for
        // confirmation or a reason.
        ASSERT_TRUE(d.locate(QStringLiteral("IM_CODIGO"), 2));
        dialogos.responder(Dialogos::Ok);
        QTest::keyClick(&t, Qt::Key_F9);
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Registro não pode ser excluído. Existe uma venda para este Imóvel."));

        ASSERT_TRUE(d.locate(QStringLiteral("IM_CODIGO"), 1));
        // Forgets the refusal above, so that the positions counted below start at the second F9.
        dialogos.limpar();
        // Seven dialogs in order: the confirmation; a blank reason and its warning; a reason of 31
        // characters, one over the limit, and its warning; a good reason; the success message.
        dialogos.responder(Dialogos::Sim);
        dialogos.responder(Dialogos::Ok, QStringLiteral("   "));
        dialogos.responder(Dialogos::Ok);
        dialogos.responder(Dialogos::Ok, QString(31, u'x'));
        dialogos.responder(Dialogos::Ok);
        // The outer spaces must be trimmed and the apostrophe must survive the trip into SQL: what
        // is stored is "Vendido por D'Ávila", 19 characters long.
        dialogos.responder(Dialogos::Ok, QStringLiteral(" Vendido por D'Ávila "));
        dialogos.responder(Dialogos::Ok);
        QTest::keyClick(&t, Qt::Key_F9);
        const QStringList textos = dialogos.textos();
        // Must be an ASSERT, since the at() calls below would go past the end of a shorter list.
        ASSERT_EQ(textos.size(), 7) << textos.join(u'|').toStdString();
        EXPECT_EQ(textos.at(0), QStringLiteral("Deseja realmente enviar este Imóvel para o arquivo morto?"));
        // Position 2 is the warning that followed the blank reason; position 4, the one for 31
        // characters, is covered by the count alone.
        EXPECT_EQ(textos.at(2), QStringLiteral("Você precisa informar o motivo que está enviando para o arquivo morto!\r\r[Até 30 caracteres]"));
        EXPECT_EQ(textos.at(6), QStringLiteral("Registro enviado para o arquivo morto com sucesso."));
        EXPECT_FALSE(d.locate(QStringLiteral("IM_CODIGO"), 1)) << "the archived property leaves the list";
    });
    EXPECT_EQ(ler(QStringLiteral("select IM_EXCLUSAOMOTIVO from IMOVEIS where IM_CODIGO = 1")).toString(), QStringLiteral("Vendido por D'Ávila"));
    EXPECT_EQ(ler(QStringLiteral("select IM_SITESITUACAO from IMOVEIS where IM_CODIGO = 1")).toString(), "E");
    EXPECT_EQ(ler(QStringLiteral("select IM_EXCLUSAOUSUARIO from IMOVEIS where IM_CODIGO = 1")).toString(), "ana");
}

// Clones a land that has a detail row and a rural property that has none. Each clone must be saved
// under its own code, with a copy of whatever detail its source had and with the status of a free
// property, whatever the source's was.
TEST_F(CadastroImoveis, F3ClonaComOsDetalhesDoTipoNoCodigoDoClone)
{
    imovel(1, QStringLiteral("TR"), QStringLiteral(", IM_SITESITUACAO, IM_PORTALCRECISPSITUACAO"), QStringLiteral(", 'P', 'N'"));
    // Makes the source rented, so that the clone's "D" cannot be a plain copy of the source's
    // status.
    m.executar(QStringLiteral("update IMOVEIS set IM_STATUS = 'L' where IM_CODIGO = 1"));
    m.executar(QStringLiteral("insert into DADTERRE (DT_IMOVEL, DT_PLANO, DT_TESTADA) values (1, 'S', 12.5)"));
    imovel(2, QStringLiteral("RR"));
    GravadorDialogos dialogos;
    usar([&](TFrm_Cad_Imoveis &t) {
        ds::DataSet &d = *t.DtSrc->dataSet();
        struct Caso
        {
            int origem;
            int detalhes;  // land rows of the clone
        };
        // locate() is needed on each turn because the clone saved in the turn before is the
        // current row.
        for (const Caso &c : {Caso{1, 1}, Caso{2, 0}}) {
            ASSERT_TRUE(d.locate(QStringLiteral("IM_CODIGO"), c.origem));
            dialogos.responder(Dialogos::Sim);
            QTest::keyClick(&t, Qt::Key_F3);
            ASSERT_EQ(d.state(), DataSetState::Insert) << dialogos.textos().join(u'|').toStdString();
            // The answer "Sim" leaves the request to copy photos in the data module, with both
            // codes as text. The destination is checked against the code shown during the insert,
            // before F5 has settled it.
            EXPECT_EQ(m.dm.ClonarFotos, "S");
            EXPECT_EQ(m.dm.ClonarFotosOrigem, QString::number(c.origem));
            const int clone = d.field(QStringLiteral("IM_CODIGO")).asInteger();
            EXPECT_EQ(m.dm.ClonarFotosDestino, QString::number(clone));
            QTest::keyClick(&t, Qt::Key_F5);
            ASSERT_EQ(d.state(), DataSetState::Browse) << dialogos.textos().join(u'|').toStdString();
            // Read again after the save, since the code given during an insert is provisional and
            // may change on the way to the table.
            const int gravado = d.field(QStringLiteral("IM_CODIGO")).asInteger();
            // "DN" joins both columns: status D in place of the source's L, and website state N in
            // place of the P that property 1 had.
            EXPECT_EQ(ler(QStringLiteral("select IM_STATUS || IM_SITESITUACAO from IMOVEIS where IM_CODIGO = %1").arg(gravado)).toString(), "DN");
            EXPECT_EQ(ler(QStringLiteral("select count(*) from DADTERRE where DT_IMOVEL = %1").arg(gravado)).toInt(), c.detalhes);
        }
    });
    // Two rows with the same values: property 1's own and its clone's. The rural clone adds none,
    // so a count of 1 would mean that the copy lost its values.
    EXPECT_EQ(ler(QStringLiteral("select count(*) from DADTERRE where DT_PLANO = 'S' and DT_TESTADA = 12.5")).toInt(), 2);
}

// Goes from a quick search to marking a row, clearing the filter and exporting the list to a
// spreadsheet.
TEST_F(CadastroImoveis, PesquisaComEnterMarcaParaSelecaoEExporta)
{
    imovel(1, QStringLiteral("AP"));
    imovel(2, QStringLiteral("AP"));
    // Stored with an accent and capitals but searched for below without either, so the search has
    // to ignore both.
    m.executar(QStringLiteral("update IMOVEIS set IM_ENDERECO = 'Rua das Flôres' where IM_CODIGO = 2"));
    GravadorDialogos dialogos;
    usar([&](TFrm_Cad_Imoveis &t) {
        ds::DataSet &d = *t.DtSrc->dataSet();
        t.EdtPesquisa->setFocus();
        QTest::keyClicks(t.EdtPesquisa, QStringLiteral("rua das flores"));
        QTest::keyClick(t.EdtPesquisa, Qt::Key_Return);
        // The filter leaves property 2 alone, and a single match is also what sends the form to
        // the record's tab.
        ASSERT_EQ(d.recordCount(), 1);
        EXPECT_EQ(d.field(QStringLiteral("IM_CODIGO")).asInteger(), 2);
        EXPECT_EQ(t.PageControl1->currentWidget(), t.TSCadastro) << "one property opens on the record";
        EXPECT_EQ(t.lblFiltro->text(), QStringLiteral("Endereço, Proprietário ou Placa Contém rua das flores"));

        t.PageControl1->setCurrentWidget(t.TSConsulta);
        // Column 0 holds the mark; its heading is the tick itself.
        const QModelIndex marca = t.DBGridLista->model()->index(0, 0);
        EXPECT_EQ(t.DBGridLista->model()->headerData(0, Qt::Horizontal).toString(), "✓");
        const QRect celula = t.DBGridLista->visualRect(marca);
        // A view receives mouse events on its viewport, and visualRect() gives positions in that
        // viewport, so the click goes there and not to the grid.
        QTest::mouseClick(t.DBGridLista->viewport(), Qt::LeftButton, {}, celula.center());
        EXPECT_EQ(CodigosSelecionados(TipoSelecao::Imoveis), QList<int>{2});
        // The same cell clicked again takes the mark off, so the stored selection goes from {2}
        // back to empty.
        QTest::mouseClick(t.DBGridLista->viewport(), Qt::LeftButton, {}, celula.center());
        EXPECT_TRUE(CodigosSelecionados(TipoSelecao::Imoveis).isEmpty());

        t.btnRemover->click();
        EXPECT_EQ(d.recordCount(), 2);

        ReceptorUrl receptor;
        // Exporting ends by opening the file through QDesktopServices. With a handler set for the
        // "file" scheme, the address comes to receptor's "abrir" slot and no spreadsheet program
        // starts. The handler has to be taken off while receptor still exists.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &receptor, "abrir");
        t.Exportaremailsparamaladireta1->trigger();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        ASSERT_EQ(receptor.abertas.size(), 1);
        const QString arquivo = receptor.abertas.first().toLocalFile();
        EXPECT_TRUE(QFileInfo(arquivo).fileName().startsWith(QStringLiteral("Sistema Velq - Cadastro de Imóveis")));
        QProcess unzip;
        // An .xlsx is a zip archive that keeps its texts in xl/sharedStrings.xml; "-p" writes that
        // entry to the output. The machine running the tests therefore needs the unzip command.
        // The accent in the address must come through unchanged.
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), arquivo, QStringLiteral("xl/sharedStrings.xml")});
        ASSERT_TRUE(unzip.waitForFinished(30000));
        EXPECT_TRUE(QString::fromUtf8(unzip.readAllStandardOutput()).contains(QStringLiteral("Rua das Flôres")));
        // The export leaves a real file on the disk, which nothing else here would delete.
        QFile::remove(arquivo);
    });
}

// Gives the tabs' rights "C" and "N" in turn and checks what each does: "C" leaves the tab in
// sight but disabled, "N" hides it.
TEST_F(CadastroImoveis, DireitosPorAbaDesabilitamOuEscondem)
{
    imovel(1, QStringLiteral("AP"));
    int i = 0;
    // The parity of the position decides: entry 0 gets "C", entry 1 "N", entry 2 "C" again. The
    // rights are filled before usar(), so the screen finds them when it opens.
    for (const DireitoAba &d : DireitosAbasImoveis())
        direitos.insert(QString::fromLatin1(d.direito), i++ % 2 ? QStringLiteral("N") : QStringLiteral("C"));
    usar([&](TFrm_Cad_Imoveis &t) {
        // A second counter over the same list in the same order, so that each tab meets the parity
        // its right was given above.
        int j = 0;
        for (const DireitoAba &d : DireitosAbasImoveis()) {
            QWidget *aba = t.findChild<QWidget *>(QString::fromLatin1(d.aba));
            // A page's parent is the stack inside the QTabWidget, and the stack's parent is the
            // QTabWidget itself, hence two steps up. Going through the page finds the right owner
            // for the outer tabs as well as for the inner ones.
            auto *dono = qobject_cast<QTabWidget *>(aba->parentWidget()->parentWidget());
            const int indice = dono->indexOf(aba);
            if (j++ % 2) {
                EXPECT_FALSE(dono->isTabVisible(indice)) << d.aba;
            } else {
                EXPECT_TRUE(dono->isTabVisible(indice) && !dono->isTabEnabled(indice)) << d.aba;
            }
        }
    });
}

// A user whose right to the registry is "C" tries every kind of entry used here: keys, typing, the
// type combo, check boxes, hidden buttons and the postal code search. The table must look the same
// afterwards, while marking rows and looking at co-owners still work.
TEST_F(CadastroImoveis, UsuarioDeConsultaNadaAlteraPorCaminhoAlgum)
{
    imovel(1, QStringLiteral("AP"), QStringLiteral(", IM_SITESITUACAO"), QStringLiteral(", 'P'"));
    m.executar(QStringLiteral("insert into DADAPTOS (DA_IMOVEL, DA_PISCINA) values (1, 'N')"));
    direitos.insert(QStringLiteral("US_CADIMOVEIS"), QStringLiteral("C"));
    bool consultado = false;
    // Answers with a complete address, so if the search were allowed to run it would have
    // something to put in the record; the flag tells whether it was called at all.
    ConsultaCEP::Registrar([&](QWidget *, const QString &) {
        consultado = true;
        return std::optional<EnderecoCEP>(EnderecoCEP{QStringLiteral("80420000"), QStringLiteral("Rua X"), QStringLiteral("Batel"),
                                                      QStringLiteral("Curitiba"), QStringLiteral("PR")});
    });
    GravadorDialogos dialogos;
    // Agrees to whatever is asked, so a path that merely hid behind a confirmation would go
    // through and show up in the final checks.
    dialogos.aceitarTodos();
    usar([&](TFrm_Cad_Imoveis &t) {
        ds::DataSet &d = *t.DtSrc->dataSet();
        for (QPushButton *b : {t.BtnIncluir, t.BtnGravar, t.BtnClonar, t.BtnExcluirImoveis, t.BtnMarcarparaalterar})
            EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString();
        // Keys do not depend on the buttons being visible, so each action that a hidden button
        // stands for is tried by its key as well.
        QTest::keyClick(&t, Qt::Key_F2);
        QTest::keyClick(&t, Qt::Key_F3);
        QTest::keyClick(&t, Qt::Key_F9);
        t.PageControl1->setCurrentWidget(t.TSCadastro);
        digitar(t.EdtEndereco, QStringLiteral("Outra"));
        escolherTipo(t, 2);
        t.findChild<QCheckBox *>(QStringLiteral("DA_PISCINA"))->click();
        // click() also acts on a hidden button as long as it is enabled. This tests that the
        // action itself refuses, not just that the button is out of sight.
        t.BtnMarcarparaalterar->click();
        t.PesquisaCEP->click();
        EXPECT_FALSE(consultado);
        QTest::keyClick(&t, Qt::Key_F5);
        EXPECT_EQ(d.state(), DataSetState::Browse);
        // The check box clicked above must not have started an edit of the detail row either.
        EXPECT_EQ(m.dm.cds_dadaptos.state(), DataSetState::Browse);
        EXPECT_TRUE(dialogos.textos().contains(QStringLiteral("Seu acesso a este cadastro é somente para consulta.")));
        // Marking for the selection is no write: it works for this user too.
        t.PageControl1->setCurrentWidget(t.TSConsulta);
        // Empties the record of the refusals, so that the check below concerns the marking alone.
        dialogos.limpar();
        QTest::mouseClick(t.DBGridLista->viewport(), Qt::LeftButton, {}, t.DBGridLista->visualRect(t.DBGridLista->model()->index(0, 0)).center());
        EXPECT_EQ(d.field(QStringLiteral("MARCADO")).asString(), "a");
        EXPECT_TRUE(dialogos.textos().isEmpty()) << dialogos.textos().join(u'|').toStdString();

        EXPECT_EQ(CamposEditaveis(*t.TSCadastro), QStringList{}) << "nothing of the record takes typing";
        // Co-owners and novelties: shown, not changed.
        EXPECT_TRUE(t.BtnAdicionaNovidade->isHidden());
        EXPECT_TRUE(m.dm.cds_imovelnovidades.readOnly());
        // Prepared before the click, because the click opens a modal dialog and returns only once
        // that is closed. The function given here runs while the dialog is up and closes it with
        // BtnFechar; executou() then proves that it did open.
        EsperaModal<TFrm_IncluiParticipante> coproprietarios([](TFrm_IncluiParticipante &p) {
            EXPECT_TRUE(p.BtnIncluiParticipante->isHidden());
            EXPECT_TRUE(p.BtnProprietario->isHidden());
            EXPECT_TRUE(p.EdtPercentual->isReadOnly());
            p.BtnFechar->click();
        });
        t.BtnIncluiParticipante->click();
        EXPECT_TRUE(coproprietarios.executou());
    });
    // "Rua 1", "AP" and "P" joined: address, type and website state are those that the setup
    // stored. The count of 1 below also rules out an insert by F2 and a clone by F3.
    EXPECT_EQ(ler(QStringLiteral("select IM_ENDERECO || IM_TIPO || IM_SITESITUACAO from IMOVEIS")).toString(), "Rua 1APP");
    EXPECT_EQ(ler(QStringLiteral("select DA_PISCINA from DADAPTOS")).toString(), "N");
    EXPECT_EQ(ler(QStringLiteral("select count(*) from IMOVEIS")).toInt(), 1);
    EXPECT_FALSE(m.dm.cds_imoveis.readOnly()) << "the chain is given back as it was";
    // The registered function refers to a local variable of this test, so it must not outlive it.
    ConsultaCEP::Registrar({});
}

// Both properties are in state "O" and differ in status. For property 2 the status "L" prevails
// and the band says it is rented; property 1 keeps status "D" and shows as occupied, with its
// occupant's box.
TEST_F(CadastroImoveis, FaixaDoRegistroPorEstadoESituacao)
{
    imovel(1, QStringLiteral("AP"), QStringLiteral(", IM_ESTADOOCUPANTE"), QStringLiteral(", 'Fulano'"));
    m.executar(QStringLiteral("update IMOVEIS set IM_ESTADO = 'O' where IM_CODIGO = 1"));
    imovel(2, QStringLiteral("AP"));
    m.executar(QStringLiteral("update IMOVEIS set IM_ESTADO = 'O', IM_STATUS = 'L' where IM_CODIGO = 2"));
    usar([&](TFrm_Cad_Imoveis &t) {
        ds::DataSet &d = *t.DtSrc->dataSet();
        t.PageControl1->setCurrentWidget(t.TSCadastro);
        struct Caso
        {
            int codigo;
            const char *texto;
            bool ocupante;
            // One flag, not the label's whole alignment.
            Qt::Alignment alinhamento;
        };
        for (const Caso &c : {Caso{1, "Imóvel Ocupado  (Extra Imobiliária)", true, Qt::AlignLeft},
                              Caso{2, "Imóvel Locado", false, Qt::AlignHCenter}}) {
            // Moving to another row must redraw the band by itself, without the tab being changed.
            ASSERT_TRUE(d.locate(QStringLiteral("IM_CODIGO"), c.codigo));
            EXPECT_TRUE(t.PnlEstado->isVisible());
            EXPECT_EQ(t.LblEstado->text(), QString::fromUtf8(c.texto));
            EXPECT_EQ(t.DBEdtOcupante->isVisible(), c.ocupante);
            // Tested as a bit, because a label's alignment usually carries a vertical flag too.
            EXPECT_TRUE(t.LblEstado->alignment() & c.alinhamento);
        }
        EXPECT_EQ(t.LblOcupante->text(), QStringLiteral("Ocupante:"));
    });
}

// With another line of business switched on in the settings, the list, the title and the panels
// take its names: "box" heads a column and "Boxes" goes into the window title.
TEST_F(CadastroImoveis, ListaDeBoxesTemSuasColunas)
{
    m.executar(QStringLiteral("update CONFIGURACOES set CF_OUTROSRAMOS = 'S', CF_OUTROSRAMOS_NOME = 'box', CF_OUTROSRAMOS_NOMEPLURAL = 'Boxes'"));
    // The settings were loaded before the update, so they are read again before the screen opens
    // and builds its columns from them.
    m.dm.cds_configuracoes.close();
    m.dm.cds_configuracoes.open();
    imovel(1, QStringLiteral("AP"));
    usar([&](TFrm_Cad_Imoveis &t) {
        // Collected in column order, so the comparison fails on a column out of place as well as
        // on one too many.
        QStringList titulos;
        for (int i = 0; i < t.DBGridLista->model()->columnCount(); ++i)
            titulos << t.DBGridLista->model()->headerData(i, Qt::Horizontal).toString();
        EXPECT_EQ(titulos, (QStringList{"✓", "Situação", "box", "Corredor", "Andar", "Vlr Locação", "Área m²", "Área m3", "Largura",
                                        "Profundidade", "Altura"}));
        EXPECT_EQ(t.windowTitle(), QStringLiteral("Boxes - Cadastro"));
        EXPECT_FALSE(t.PnlBox->isHidden());
        EXPECT_FALSE(t.PnlAtividadeDiferenciada->isHidden()) << "the record's fields at the foot of its tab";
        EXPECT_EQ(t.LblLocalizacao->text(), QStringLiteral("Corredor"));
        EXPECT_EQ(t.LblDescricao->text(), QStringLiteral("Pessoas autorizadas a utilizar o box"));
        EXPECT_EQ(m.dm.cds_imoveis.field(QStringLiteral("IM_ENDERECO")).displayLabel(), QStringLiteral("Endereço"))
            << "the shared chain keeps its labels";
    });
}

// A broker of kind "L" sees just the properties offered for rent. Each way of changing the list is
// tried in turn: quick search, clearing the filter, the marked selection and the F7 filter. None
// may bring in property 2, which is only for sale.
TEST_F(CadastroImoveis, CorretorDeLocacaoSoVeImoveisParaAlugarEOTextoVoltaAoFechar)
{
    imovel(1, QStringLiteral("AP"));
    imovel(2, QStringLiteral("AP"));
    m.executar(QStringLiteral("update IMOVEIS set IM_OFERTA_LOCACAO = 'N', IM_OFERTA_VENDA = 'S' where IM_CODIGO = 2"));
    // Set before the screen opens, since its first list must already be restricted.
    direitos.insert(QStringLiteral("US_CORRETORTIPO"), QStringLiteral("L"));
    GravadorDialogos dialogos;
    usar([&](TFrm_Cad_Imoveis &t) {
        ds::DataSet &d = *t.DtSrc->dataSet();
        // Walks the whole list and so leaves it at its end; a check that needs a given row has to
        // locate it again.
        const auto codigos = [&d] {
            QList<int> r;
            for (d.first(); !d.eof(); d.next())
                r << d.field(QStringLiteral("IM_CODIGO")).asInteger();
            return r;
        };
        EXPECT_EQ(codigos(), QList<int>{1});
        // "2" is the code of the hidden property and must find nothing, "Rua" fits both addresses
        // but yields property 1, and an empty search lists all that the broker may see, again just
        // 1.
        const std::pair<const char *, QList<int>> casos[] = {{"2", {}}, {"Rua", {1}}, {"", {1}}};
        for (const auto &[texto, esperados] : casos) {
            t.EdtPesquisa->setText(QString::fromLatin1(texto));
            t.BtnExecutaPesquisa->click();
            EXPECT_EQ(codigos(), esperados) << texto;
        }
        // Clearing the filter has to go back to the broker's own list and not to the unrestricted
        // one.
        t.btnRemover->click();
        EXPECT_EQ(codigos(), QList<int>{1});

        // The selection and the F7 filter start from the broker's statement too.
        {
            // The inner block destroys this Selecao before the screen makes use of the same
            // selection.
            Selecao s(TipoSelecao::Imoveis);
            s.Abrir();
            s.Adicionar(1, QStringLiteral("Rua 1"));
            // Marks the hidden property too. The filter label below therefore names codes 1 and 2,
            // while the list still shows 1 alone.
            s.Adicionar(2, QStringLiteral("Rua 2"));
        }
        // Queued first, because the click on the next line blocks in the selection dialog; the
        // timer fires inside that dialog's event loop and presses its OK.
        QTimer::singleShot(0, [] { qobject_cast<TFrm_Selecao *>(QApplication::activeModalWidget())->BtnOK->click(); });
        QTest::mouseClick(t.BtnMarcados, Qt::LeftButton);
        EXPECT_EQ(t.lblFiltro->text(), QStringLiteral("Código igual a 1 e 2"));
        EXPECT_EQ(codigos(), QList<int>{1});
        EsperaModal<TfrmFiltroDados> filtro([](TfrmFiltroDados &f) {
            auto *colunas = f.findChild<QComboBox *>(QStringLiteral("cbColunas0"));
            // Found by the start of its title, so the column's position in the combo does not
            // matter.
            colunas->setCurrentIndex(colunas->findText(QStringLiteral("Endereço"), Qt::MatchStartsWith));
            f.findChild<QComboBox *>(QStringLiteral("cbOperacoes0"))->setCurrentIndex(2);
            f.findChild<QLineEdit *>(QStringLiteral("edPesquisar0"))->setText(QStringLiteral("Rua"));
            f.btnAplicar->click();
        });
        // The dialog that just closed may have left the form inactive, and a key meant as a
        // shortcut works only in the active window.
        t.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&t));
        QTest::keyClick(&t, Qt::Key_F7);
        EXPECT_TRUE(filtro.executou());
        EXPECT_EQ(codigos(), QList<int>{1});
    });
    EXPECT_TRUE(dialogos.textos().isEmpty()) << dialogos.textos().join(u'|').toStdString();
    // The restriction was written into the statement of the shared data set, so it has to be gone
    // once the screen is closed, or the next screen would open with this broker's list.
    EXPECT_EQ(m.dm.cds_imoveis.dst().sql(), sqlImoveis);
}

// Follows one property through its related tabs: who is looking for such a property, who owns
// shares in it, and the buttons that send a notice to the agents and refresh its status.
TEST_F(CadastroImoveis, AbasDeInteressadosEParticipantesEAcoesDoImovel)
{
    // The rent of 1500.75 exceeds the maximum of 1500 of interested client 1 by its cents alone,
    // and the test still expects that client to be counted. Client 2 starts at 1600 and is left
    // out.
    imovel(1, QStringLiteral("AP"), QStringLiteral(", IM_VALORESPLOCACAO, IM_QUANTQUARTOS"), QStringLiteral(", 1500.75, 2"));
    imovel(2, QStringLiteral("AP"));
    for (const char *sql : {
             "insert into INTERESSADOS (IN_CODIGO, IN_TIPO_AP, IN_TIPO_INTERESSE, IN_VALOR_MIN, IN_VALOR_MAX) values (1, 'S', 'L', 1000, 1500)",
             "insert into INTERESSADOS (IN_CODIGO, IN_TIPO_AP, IN_TIPO_INTERESSE, IN_VALOR_MIN, IN_VALOR_MAX) values (2, 'S', 'L', 1600, 2000)",
             "insert into INTERESSADOIMOVEIS (II_INTERESSADO, II_IMOVEL) values (2, 1)",
             "insert into IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE, IP_PERCENTUAL) values (1, 1, 30)",
             "insert into IMOVELPARTICIPANTES (IP_IMOVEL, IP_CLIENTE, IP_PERCENTUAL) values (1, 2, 20)",
         })
        m.executar(QString::fromLatin1(sql));
    // Keeps the codes passed to the notice, as text. Nothing is sent.
    QStringList avisados;
    m.dm.AvisarCorretoresNovoImovel = [&](const QString &codigo) { avisados << codigo; };
    // Decides whether the refresh finds something to change; the lambda reads it at each call, so
    // switching it later alters the second refresh.
    bool muda = true;
    m.dm.AtualizarStatusImovel = [&](int codigo) {
        if (muda)
            m.executar(QStringLiteral("update IMOVEIS set IM_STATUS = 'R' where IM_CODIGO = %1").arg(codigo));
    };
    // Noted before the screen opens, to be compared after it closes: the tab writes its own
    // conditions into this search.
    const QString sqlInteressados = busca.cds_intimoveis->dst().sql();
    GravadorDialogos dialogos;
    usar([&](TFrm_Cad_Imoveis &t) {
        ds::DataSet &d = *t.DtSrc->dataSet();
        ASSERT_TRUE(d.locate(QStringLiteral("IM_CODIGO"), 1));
        t.PageControl1->setCurrentWidget(t.PaginasRelacionadas.value(QStringLiteral("TSInteressados")));
        EXPECT_EQ(t.LblQuantidade->text(), QStringLiteral("Existem 1 interessados neste tipo de Imóvel"));
        // Counts those linked to the property itself through INTERESSADOIMOVEIS. That is client 2,
        // although the price range keeps the same client out of the first count.
        EXPECT_EQ(t.LblQuantidade2->text(), QStringLiteral("Existem 1 clientes que demonstraram interesse "));
        EXPECT_EQ(busca.cds_intimoveis->field(QStringLiteral("IN_CODIGO")).asInteger(), 1);
        EXPECT_FALSE(t.BtnEnviaEmailAgenciador->isEnabled()) << "the agency's server is off";
        dialogos.responder(Dialogos::Ok);
        // click() does nothing on a disabled button, so it is enabled by hand to reach the action
        // behind it.
        t.BtnEnviaEmailAgenciador->setEnabled(true);
        t.BtnEnviaEmailAgenciador->click();
        EXPECT_EQ(avisados, QStringList{"1"});
        EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Sucesso (Email)"));

        t.PageControl1->setCurrentWidget(t.PaginasRelacionadas.value(QStringLiteral("TSParticipantes")));
        // The main owner's part is what the co-owners leave: 100 - 30 - 20 = 50.
        EXPECT_EQ(t.LblPercentual->text(), QStringLiteral("50,00%"));
        t.PageControl1->setCurrentWidget(t.TSConsulta);
        ASSERT_TRUE(d.locate(QStringLiteral("IM_CODIGO"), 2));
        t.PageControl1->setCurrentWidget(t.PaginasRelacionadas.value(QStringLiteral("TSParticipantes")));
        // Without co-owners the text is "100%", with no decimals, unlike the calculated value
        // above.
        EXPECT_EQ(t.LblPercentual->text(), QStringLiteral("100%"));

        // The situation refreshed: changed, the property is searched again; unchanged, the user is told.
        t.BtnAtualiza->click();
        // The form searches by the property's code, which stays in the search box, and the row
        // read back shows the new status "R".
        EXPECT_EQ(t.EdtPesquisa->text(), "2");
        EXPECT_EQ(d.field(QStringLiteral("IM_STATUS")).asString(), "R");
        // From here on the refresh changes nothing, so the form has to say so instead of searching
        // again.
        muda = false;
        dialogos.responder(Dialogos::Ok);
        t.BtnAtualiza->click();
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Não foi necessário alterar o \"status\" pois está de acordo com a posição atual."));
    });
    EXPECT_EQ(busca.cds_intimoveis->dst().sql(), sqlInteressados);
    // Both functions hold references to local variables of this test and belong to a data module
    // that is used after it, so they are emptied.
    m.dm.AvisarCorretoresNovoImovel = {};
    m.dm.AtualizarStatusImovel = {};
}

// Fills the address from a postal code and adds whichever of state, city and district is not
// registered. The cases run on one property, and what one adds is there for the next.
TEST_F(CadastroImoveis, EnderecoPeloCepComBairroCidadeEEstado)
{
    imovel(1, QStringLiteral("AP"));
    // Leaves PR as the single registered state, so an address in SP or SC has to add its state
    // first.
    m.executar(QStringLiteral("delete from ESTADOS where ES_UF <> 'PR'"));
    // A city whose state is not registered. It makes the case "EB" possible, where state and
    // district have to be added but the city is already there.
    m.executar(QStringLiteral("insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (9, 'Joinville', 'SC')"));
    EnderecoCEP resposta;
    // Answers with whatever `resposta` holds at the moment of the call; the loop changes it before
    // each search.
    ConsultaCEP::Registrar([&](QWidget *, const QString &) { return std::optional<EnderecoCEP>(resposta); });
    struct Caso
    {
        // Tells the cases apart in a failure. The capitals stand for what has to be added: E the
        // state, C the city, B the district.
        const char *rotulo;
        EnderecoCEP endereco;
        QList<int> respostas;          // street question, then inclusion question
        const char *mensagem;          // the inclusion box, or none
        const char *rua;               // IM_ENDERECO afterwards
        const char *bairro;            // the district box
        const char *estadoDaCidade;    // CI_ESTADO of the property's new district's city
    };
    // Reads the parts that carry accents as UTF-8; the postal code and the state's letters are
    // plain ASCII.
    const auto e = [](const char *cep, const char *rua, const char *bairro, const char *cidade, const char *uf) {
        return EnderecoCEP{QString::fromLatin1(cep), QString::fromUtf8(rua), QString::fromUtf8(bairro), QString::fromUtf8(cidade),
                           QString::fromLatin1(uf)};
    };
    // Do not reorder. "B" adds Batel, so "rua Não" finds it and asks only about the street,
    // keeping the "Rua Nove, " left by the case before it. "EB" adds the state SC that the second
    // Curitiba needs. The blank district comes last and, with "CURITIBA" in capitals, has to find
    // the city already there and its Centro.
    const Caso casos[] = {
        {"B", e("80420000", "Rua Nova", "Batel", "Curitiba", "PR"), {Dialogos::Sim, Dialogos::Sim},
         "Inclusão de \"bairro\" efetuado com sucesso.", "Rua Nova, ", "Batel", "PR"},
        {"ECB", e("13025000", "Rua Sete", "Cambuí", "Campinas", "SP"), {Dialogos::Sim, Dialogos::Sim},
         "Inclusão de \"estado, cidade e bairro\" efetuados com sucesso.", "Rua Sete, ", "Cambuí", "SP"},
        {"CB", e("86010000", "Rua Oito", "Centro", "Londrina", "PR"), {Dialogos::Sim, Dialogos::Sim}, nullptr, "Rua Oito, ",
         "Centro", "PR"},
        {"EB", e("89201000", "Rua Nove", "América", "Joinville", "SC"), {Dialogos::Sim, Dialogos::Sim}, nullptr, "Rua Nove, ",
         "América", "SC"},
        {"rua Não", e("80420000", "Outra Rua", "Batel", "Curitiba", "PR"), {Dialogos::Nao}, nullptr, "Rua Nove, ", "Batel", "PR"},
        {"bairro Não", e("80420000", "Rua Dez", "Água Verde", "Curitiba", "PR"), {Dialogos::Sim, Dialogos::Nao}, nullptr, "Rua Dez, ",
         "", nullptr},
        {"Curitiba de outro estado", e("89000000", "Rua Onze", "Centro", "Curitiba", "SC"), {Dialogos::Sim, Dialogos::Sim}, nullptr,
         "Rua Onze, ", "Centro", "SC"},
        {"bairro em branco", e("80010000", "Rua Doze", "", "CURITIBA", "PR"), {Dialogos::Sim}, nullptr, "Rua Doze, ", "Centro", "PR"},
    };
    GravadorDialogos dialogos;
    usar([&](TFrm_Cad_Imoveis &t) {
        ds::DataSet &d = *t.DtSrc->dataSet();
        t.PageControl1->setCurrentWidget(t.TSCadastro);
        ASSERT_TRUE(t.PesquisaCEP->isEnabled());
        for (const Caso &c : casos) {
            resposta = c.endereco;
            dialogos.limpar();
            // Kept for the case where the inclusion is declined: the district's box is emptied,
            // but the code in the record must stay as it was.
            const QVariant bairroAntes = d.field(QStringLiteral("IM_BAIRRO")).value();
            for (int r : c.respostas)
                dialogos.responder(r);
            // The success box is a dialog like the others and needs an answer of its own after the
            // questions.
            if (c.mensagem)
                dialogos.responder(Dialogos::Ok);
            t.EdtCEP->setFocus();
            QTest::keyClick(t.EdtCEP, Qt::Key_F3);
            // An exact count: "B" expects two questions and a message, three in all, and "rua Não"
            // just one. A question too many fails here even if the address comes out right.
            EXPECT_EQ(dialogos.pedidos().size(), c.respostas.size() + (c.mensagem ? 1 : 0)) << c.rotulo << dialogos.textos().join(u'|').toStdString();
            if (c.mensagem) {
                EXPECT_EQ(dialogos.ultimo().texto, QString::fromUtf8(c.mensagem)) << c.rotulo;
            }
            EXPECT_EQ(d.field(QStringLiteral("IM_CEP")).asString(), QLatin1String(c.endereco.cep.toLatin1())) << c.rotulo;
            EXPECT_EQ(d.field(QStringLiteral("IM_ENDERECO")).asString(), QString::fromUtf8(c.rua)) << c.rotulo;
            // Compared in capitals, because the box may show the district in another case than the
            // address did.
            EXPECT_EQ(t.EdtBairro->text().toUpper(), QString::fromUtf8(c.bairro).toUpper()) << c.rotulo;
            // A null state marks the declined inclusion, the one case that must not change the
            // district.
            if (!c.estadoDaCidade) {
                EXPECT_EQ(d.field(QStringLiteral("IM_BAIRRO")).value(), bairroAntes) << c.rotulo;
            } else {
                // Goes from the property's district to its city and on to the state. The names
                // alone could not tell the Curitiba in PR from the one in SC.
                EXPECT_EQ(ler(QStringLiteral("select CI.CI_ESTADO from BAIRROS BA join CIDADES CI on CI.CI_CODIGO = BA.BA_CIDADE "
                                             "where BA.BA_CODIGO = %1")
                                  .arg(d.field(QStringLiteral("IM_BAIRRO")).asInteger()))
                              .toString(),
                          QLatin1String(c.estadoDaCidade))
                    << c.rotulo;
            }
            // Each case is saved, so that the next starts from a stored record in Browse.
            QTest::keyClick(&t, Qt::Key_F5);
            ASSERT_EQ(d.state(), DataSetState::Browse) << c.rotulo << dialogos.textos().join(u'|').toStdString();
        }
    });
    ConsultaCEP::Registrar({});
    // The address brings a state's letters and not its name, so the state added gets its letters
    // for a name.
    EXPECT_EQ(ler(QStringLiteral("select ES_NOME from ESTADOS where ES_UF = 'SP'")).toString(), "SP");
    // The Curitiba of the setup and the one added in SC. A third would mean that "CURITIBA" was
    // taken for a new city.
    EXPECT_EQ(ler(QStringLiteral("select count(*) from CIDADES where CI_NOME = 'Curitiba' or CI_NOME = 'CURITIBA'")).toInt(), 2);
}

// Shows the tab first with a contract that has ended, which leaves the property free, and then
// with the same contract running.
TEST_F(CadastroImoveis, AbaDeLocacoesDizSeEstaLocado)
{
    imovel(1, QStringLiteral("AP"));
    m.executar(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_EXCLUIDA, LO_DATAFIMLOCACAO) values (7, 1, 'N', '2025-12-31')"));
    usar([&](TFrm_Cad_Imoveis &t) {
        QWidget *locacoes = t.PaginasRelacionadas.value(QStringLiteral("TSLocacoes"));
        // Leaves the tab and comes back: the contents are renewed on entering, and
        // setCurrentWidget() on the page already in front would change nothing.
        const auto ver = [&] {
            t.PageControl1->setCurrentWidget(t.TSConsulta);
            t.PageControl1->setCurrentWidget(locacoes);
        };
        ver();
        EXPECT_TRUE(locacoes->findChild<QLabel *>(QStringLiteral("LblSemSituacao"))->isVisible());
        EXPECT_FALSE(locacoes->findChild<QWidget *>(QStringLiteral("PnlLocacoes"))->isVisible());
        auto *locar = locacoes->findChild<QPushButton *>(QStringLiteral("BtnCadLocacao"));
        EXPECT_TRUE(locar->isVisible()) << "available and offered for rent";
        EXPECT_FALSE(locar->isEnabled()) << "the rental registry is not here yet";
        EXPECT_EQ(busca.cds_locacoes->recordCount(), 1) << "the ended contract is still listed";

        // Without an end date the contract is running. Both updates go straight to the tables, so
        // the list is refreshed before the tab is entered again.
        m.executar(QStringLiteral("update LOCACOES set LO_DATAFIMLOCACAO = null"));
        m.executar(QStringLiteral("update IMOVEIS set IM_STATUS = 'L'"));
        t.DtSrc->dataSet()->refresh();
        ver();
        EXPECT_TRUE(locacoes->findChild<QWidget *>(QStringLiteral("PnlLocacoes"))->isVisible());
        // The code of the running contract, now shown in place of the text for a free property.
        EXPECT_EQ(locacoes->findChild<QLabel *>(QStringLiteral("LblCodigoSituacao"))->text(), "7");
        // A rented property cannot be rented again, so the button goes away altogether.
        EXPECT_FALSE(locar->isVisible());
    });
}

// Each button first meets the situation in which it can only warn: no report, no document
// template, a record in edit. Then the obstacle is removed and the same button must open its
// window on this property.
TEST_F(CadastroImoveis, RelatoriosDocumentosETaxasAvisamAntesDeAbrir)
{
    imovel(1, QStringLiteral("AP"));
    // The fee window is the contract subsystem's; without it the button waits disabled.
    RegistroJanelas::Principal().RegistrarJanela(QStringLiteral("TFrm_MostraTaxas"),
                                                 [this](QWidget *dono) -> QWidget * { return new TFrm_MostraTaxas(dono, m.dm); });
    // The factory registered above uses this fixture's data module and the registry is shared by
    // all tests, so the entry is taken out however this test ends.
    const auto remover = qScopeGuard([] { RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_MostraTaxas")); });
    // The report generator and the documents are other parts' windows: stand-ins record what they are given.
    QStringList abertas;
    // `classe` is captured by value, because the loop has moved on by the time a window is made;
    // `abertas` is captured by reference so that all three write to one list.
    for (const char *classe : {"TFrm_GeradorRelatorios", "TFrm_Documentos", "TFrm_DocumentosGerados"})
        RegistroJanelas::Principal().RegistrarJanela(QString::fromLatin1(classe), [&abertas, classe](QWidget *dono) -> QWidget * {
            auto *j = new QDialog(dono);
            // Runs once the dialog's own event loop does, by which time the caller has set the
            // properties. It notes the class and what the dialog was given, then accepts, so that
            // the caller goes on. A property that was not set reads as an empty text: the
            // generator leaves just its group, the documents leave code and kind, "1IMOVEL".
            QTimer::singleShot(0, j, [j, &abertas, classe] {
                abertas << QString::fromLatin1(classe) + u' ' + j->property("grupo").toString() + j->property("codigo").toString()
                               + j->property("tipo").toString();
                j->accept();
            });
            return j;
        });
    RegistrarGeradoresCadastro();
    // The generators are registered for the whole process too, under these three keys. The guards
    // are declared after `abertas`, so they run before that list is destroyed.
    const auto semGerador = qScopeGuard([] {
        for (const char *tipo : {"C", "I", "V"})
            RemoverGerador(QLatin1String(tipo));
    });
    const auto removerOutras = qScopeGuard([] {
        for (const char *classe : {"TFrm_GeradorRelatorios", "TFrm_Documentos", "TFrm_DocumentosGerados"})
            RegistroJanelas::Principal().RemoverJanela(QString::fromLatin1(classe));
    });
    GravadorDialogos dialogos;
    usar([&](TFrm_Cad_Imoveis &t) {
        dialogos.responder(Dialogos::Ok);
        QTest::keyClick(&t, Qt::Key_F8);
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Desculpe, não existem relatórios configurados para este cadastro."));
        dialogos.responder(Dialogos::Ok);
        t.BtnDocumentos->click();
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Não existe nenhum modelo de documento cadastrado para utilizar dados dos imóveis!"));
        t.PageControl1->setCurrentWidget(t.TSCadastro);
        // The click changes the record and so puts it in edit, which is what makes the fees button
        // refuse.
        t.CBTaxa->click();
        dialogos.responder(Dialogos::Ok);
        t.BtnTaxa->click();
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Para visualizar as taxas você deve gravar ou cancelar a edição deste registro."));
        // The three warnings so far. The same number is checked at the end, which proves that the
        // second round opened its windows without a message.
        EXPECT_EQ(dialogos.pedidos().size(), 3);
        // Saved, the button shows the property's fees.
        t.BtnGravar->click();
        ASSERT_EQ(t.DtSrc->dataSet()->state(), DataSetState::Browse);
        EsperaModal<TFrm_MostraTaxas> taxas([](TFrm_MostraTaxas &j) {
            EXPECT_EQ(j.tipo(), QStringLiteral("IMÓVEIS"));
            // The window is opened on the property's code and on the kind of registry it came
            // from.
            EXPECT_EQ(j.codigo(), 1);
            j.BtnOK->click();
        });
        t.BtnTaxa->click();
        EXPECT_TRUE(taxas.executou());

        // With templates, the generator and the documents open on the property;
        // once documents were generated, their list.
        m.executar(QStringLiteral("insert into RELATORIOS (RL_CODIGO, RL_GRUPO) values (101, 'IMOVEIS')"));
        m.executar(QStringLiteral("insert into DOCUMENT (DC_CODIGO, DC_SIGLA, DC_TIPO) values (1, 'CT', 'I')"));
        t.PageControl1->setCurrentWidget(t.TSConsulta);
        // A modal window has been open in the meantime, so the form must be the active window
        // again before it gets F8.
        t.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&t));
        QTest::keyClick(&t, Qt::Key_F8);
        t.BtnDocumentos->click();
        // With a document already generated for the property, the same button opens the list of
        // generated ones instead of the templates.
        m.executar(QStringLiteral("insert into IMOVEISDOCS (ID_CODIGO, ID_IMOVEL) values (1, 1)"));
        t.BtnDocumentos->click();
        EXPECT_EQ(abertas, (QStringList{QStringLiteral("TFrm_GeradorRelatorios IMOVEIS"), QStringLiteral("TFrm_Documentos 1IMOVEL"),
                                        QStringLiteral("TFrm_DocumentosGerados 1IMOVEL")}));
        EXPECT_EQ(dialogos.pedidos().size(), 3);
        QTest::keyClick(&t, Qt::Key_Escape);
    });
}

// A characteristic just ticked must be stored when the user goes to another window of the main
// area, but not when a message box of the registry itself takes the focus.
TEST_F(CadastroImoveis, OutraJanelaAtivaGravaAsCaracteristicasPendentes)
{
    imovel(1, QStringLiteral("CR"));
    m.executar(QStringLiteral("insert into DADCASAS (DC_IMOVEL, DC_PISCINA) values (1, 'N')"));
    m.executar(QStringLiteral("update IMOVEIS set IM_SITESITUACAO = 'P'"));
    GravadorDialogos dialogos;
    // The screen is created by hand here, not through usar(), because the test needs it inside an
    // QMdiArea next to a second window.
    QMainWindow principal;
    auto *area = new QMdiArea(&principal);
    principal.setCentralWidget(area);
    QPointer<TFrm_Cad_Imoveis> tela = new TFrm_Cad_Imoveis(nullptr, m.dm);
    QMdiSubWindow *registro = area->addSubWindow(tela);
    QMdiSubWindow *outra = area->addSubWindow(new QWidget);
    principal.show();
    // Changes of active subwindow only count in an active main window, so the test waits for it
    // before it starts switching.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&principal));
    registro->show();
    outra->show();
    // `outra` was shown last and may be the active one; the registry has to be active first for it
    // to be left later.
    area->setActiveSubWindow(registro);

    tela->PageControl1->setCurrentWidget(tela->TSCadastro);
    tela->pageControl2->setCurrentWidget(tela->tbCaracteristicas);
    auto *piscina = tela->findChild<QCheckBox *>(QStringLiteral("DC_PISCINA"));
    // The boxes are found by column name but carry a readable caption.
    EXPECT_EQ(piscina->text(), QStringLiteral("Piscina"));
    EXPECT_EQ(tela->findChild<QCheckBox *>(QStringLiteral("DC_DEPEMPREGADA"))->text(), QStringLiteral("Dep. de empregada"));
    piscina->click();
    // The registry's own message box leaves the detail pending.
    dialogos.responder(Dialogos::Ok);
    Dialogos::MessageDlg(QStringLiteral("aviso"), Dialogos::Tipo::Informacao, Dialogos::BotaoOk);
    EXPECT_EQ(ler(QStringLiteral("select DC_PISCINA from DADCASAS")).toString(), "N");

    area->setActiveSubWindow(outra);
    // Posted by the switch alone, with no save. The change also moves the website state from "P"
    // to "A", so the site learns of it.
    EXPECT_EQ(ler(QStringLiteral("select DC_PISCINA from DADCASAS")).toString(), "S");
    EXPECT_EQ(ler(QStringLiteral("select IM_SITESITUACAO from IMOVEIS")).toString(), "A");
    area->setActiveSubWindow(registro);
    tela->BtnCancelar->click();
    tela->close();
    // Deletions put off with deleteLater() wait for an event loop, and none runs here. Delivering
    // them now destroys what the close left behind while the main window and the data module still
    // exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Another registry opens this screen as a modal window on property 2. It must land on the record's
// tab, return true when closed and leave the shared list's statement as it found it.
TEST_F(CadastroImoveis, AbertoModalmenteNumImovelPorOutroCadastro)
{
    imovel(1, QStringLiteral("AP"));
    imovel(2, QStringLiteral("AP"));
    RegistroJanelas::Principal().RegistrarJanela(QStringLiteral("TFrm_Cad_Imoveis"),
                                                 [this](QWidget *dono) -> QWidget * { return new TFrm_Cad_Imoveis(dono, m.dm); });
    // Takes the factory out again, as it refers to this fixture and the registry of windows is
    // shared.
    const auto remover = qScopeGuard([] { RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_Cad_Imoveis")); });
    int codigo = 0;
    bool naFicha = false;
    // AbrirRegistroModal() does not return until the window is closed, so a timer that fires
    // inside its event loop does the looking and the closing.
    QTimer espera;
    espera.setInterval(5);
    QObject::connect(&espera, &QTimer::timeout, [&] {
        auto *t = qobject_cast<TFrm_Cad_Imoveis *>(QApplication::activeModalWidget());
        // The window can be up before it has moved to the record. Closing it at that moment would
        // read the wrong property, so the timer tries again 5 ms later.
        if (!t || t->PageControl1->currentWidget() != t->TSCadastro)
            return;
        // Stopped before anything else, so that it cannot fire again during the close.
        espera.stop();
        naFicha = true;
        codigo = t->DtSrc->dataSet()->field(QStringLiteral("IM_CODIGO")).asInteger();
        t->close();
    });
    espera.start();
    EXPECT_TRUE(AbrirRegistroModal(nullptr, QStringLiteral("TFrm_Cad_Imoveis"), QStringLiteral("2"), &m.dm.cds_imoveis));
    EXPECT_TRUE(naFicha);
    EXPECT_EQ(codigo, 2);
    // To find one property the screen may narrow the shared list; the caller must get it back
    // whole.
    EXPECT_EQ(m.dm.cds_imoveis.dst().sql(), sqlImoveis);
}

// Counts the receipts, then goes through three sales whose receivable accounts differ, and last
// opens the account of the one that has instalments.
TEST_F(CadastroImoveis, RecibosEParcelasDaVendaDoImovel)
{
    imovel(1, QStringLiteral("AP"));
    // Sale 1 points to account 99, which does not exist; sale 2 to account 50, which has no
    // instalments; sale 3 to account 60, which has one of 100.
    for (const char *sql : {
             "insert into RECIBPRO (RP_CODIGO, RP_IMOVEL, RP_DATAPGTO) values (10, 1, '2026-02-05')",
             "insert into DREPRO (DRP_RECIBO, DRP_ITEM) values (10, 1)",
             "insert into DREPRO (DRP_RECIBO, DRP_ITEM) values (10, 2)",
             // A sale whose receivable account is gone, one whose account has no instalments yet, one with instalments.
             "insert into VENDAS (VE_CODIGO, VE_IMOVEL, VE_IMOVELPROPRIO, VE_CODCONTARECEBER) values (1, 1, 'S', 99)",
             "insert into CONTASRECEBER (CR_CONTA, CR_VENDA) values (50, 2)",
             "insert into VENDAS (VE_CODIGO, VE_IMOVEL, VE_IMOVELPROPRIO, VE_CODCONTARECEBER) values (2, 1, 'S', 50)",
             "insert into CONTASRECEBER (CR_CONTA, CR_VENDA) values (60, 3)",
             "insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VALOR) values (60, 1, 100)",
             "insert into VENDAS (VE_CODIGO, VE_IMOVEL, VE_IMOVELPROPRIO, VE_CODCONTARECEBER) values (3, 1, 'S', 60)",
         })
        m.executar(QString::fromLatin1(sql));
    GravadorDialogos dialogos;
    usar([&](TFrm_Cad_Imoveis &t) {
        t.PageControl1->setCurrentWidget(t.PaginasRelacionadas.value(QStringLiteral("TbRecibos")));
        // One receipt takes the singular and its two items the plural, so both forms of the text
        // are covered.
        EXPECT_EQ(t.LbRecibos->text(), QStringLiteral("1 Recibo Referente ao Imóvel"));
        EXPECT_EQ(t.LbItensRecibos->text(), QStringLiteral("2 Itens Pertencentes ao Recibo"));

        t.PageControl1->setCurrentWidget(t.PaginasRelacionadas.value(QStringLiteral("TSVendas")));
        Cadeia &vendas = *busca.cds_vendas;
        // Visiting a sale is enough to bring its instalments. The panel shows for sale 3 alone,
        // and the grid must be emptied for the others and not keep earlier rows.
        for (int venda : {1, 2, 3}) {
            ASSERT_TRUE(vendas.locate(QStringLiteral("VE_CODIGO"), venda));
            EXPECT_EQ(t.PnlParcelas->isVisible(), venda == 3) << venda;
            EXPECT_EQ(t.GridParcelas->model()->rowCount(), venda == 3 ? 1 : 0) << venda;
        }
        EXPECT_FALSE(t.BtnAbrir->isEnabled()) << "the receivables registry is not here yet";
        // Visiting sale 1 cleared its link to an account that no longer exists. Account 50 does
        // exist, so sale 2 keeps its link although there is nothing to list.
        EXPECT_TRUE(ler(QStringLiteral("select VE_CODCONTARECEBER from VENDAS where VE_CODIGO = 1")).isNull());
        EXPECT_EQ(ler(QStringLiteral("select VE_CODCONTARECEBER from VENDAS where VE_CODIGO = 2")).toInt(), 50);

        // With the registry registered, "&Abrir Parcelas" opens it on the sale's account.
        RegistrarJanelasContas(RegistroJanelas::Principal(), [this] { return &m.dm; });
        const auto semRegistro = qScopeGuard([] {
            RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_Cad_ContasReceber"));
            RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_Cad_ContasPagar"));
        });
        // The loop ended on sale 3, so the test moves away and back: the button is judged when a
        // sale is entered, and this time the window is registered.
        ASSERT_TRUE(vendas.locate(QStringLiteral("VE_CODIGO"), 2));
        ASSERT_TRUE(vendas.locate(QStringLiteral("VE_CODIGO"), 3));
        ASSERT_TRUE(t.BtnAbrir->isEnabled());
        // The account adds up, so that the registry may close.
        m.executar(QStringLiteral("update CONTASRECEBER set CR_VALORTOTAL = 100, CR_ENTRADA = 0 where CR_CONTA = 60"));
        int conta = 0;
        QTimer espera;
        espera.setInterval(5);
        // As the click on BtnAbrir blocks in the modal window, the timer waits for that window to
        // reach its record, notes the account and closes it.
        QObject::connect(&espera, &QTimer::timeout, [&] {
            auto *r = qobject_cast<TFrm_Cad_ContasReceber *>(QApplication::activeModalWidget());
            if (!r || r->PageControl1->currentWidget() != r->TSCadastro)
                return;
            espera.stop();
            conta = r->controle().dados().field(QStringLiteral("CR_CONTA")).asInteger();
            r->close();
        });
        espera.start();
        QTest::mouseClick(t.BtnAbrir, Qt::LeftButton);
        EXPECT_EQ(conta, 60);
    });
    EXPECT_TRUE(dialogos.textos().isEmpty()) << dialogos.textos().join(u'|').toStdString();
}

namespace cad_imoveis_teste {

// Picks the look-up's row found by `texto` once the look-up is up.
void EscolherNaConsulta(const QString &texto)
{
    QTimer::singleShot(0, [texto] {
        auto *consulta = qobject_cast<TFrm_Con_Pai *>(QApplication::activeModalWidget());
        if (!consulta) {
            EscolherNaConsulta(texto);
            return;
        }
        consulta->EdtPesquisa->setText(texto);
        consulta->BtnExecutaPesquisaClick();
        consulta->BtnSelecionar->click();
    });
}

} // namespace cad_imoveis_teste
using namespace cad_imoveis_teste;

// Goes through the co-owners' dialog: choosing, shares, the refusals, closing, and last the two
// situations in which it does not open. What the co-owners leave of 100 is the main owner's part.
TEST_F(CadastroImoveis, CoproprietariosPeloDialogoComSuasParticipacoes)
{
    imovel(1, QStringLiteral("AP"));
    m.executar(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME, CL_PROPIETARIO, CL_EXCLUIDO) values (3, 'Terceira', 'S', 'N')"));
    GravadorDialogos dialogos;
    usar([&](TFrm_Cad_Imoveis &t) {
        t.PageControl1->setCurrentWidget(t.PaginasRelacionadas.value(QStringLiteral("TSParticipantes")));
        EXPECT_EQ(t.LblPercentual->text(), QStringLiteral("100%"));
        EsperaModal<TFrm_IncluiParticipante> passos([&](TFrm_IncluiParticipante &p) {
            EXPECT_EQ(p.windowTitle(), QStringLiteral("PARTICIPANTES DO IMÓVEL"));
            EXPECT_EQ(p.LblProprietario->text(), QStringLiteral("Dono Um"));
            // Queued before the click, which blocks until a row has been picked.
            EscolherNaConsulta(QStringLiteral("Dono Dois"));
            p.BtnProprietario->click();
            EXPECT_EQ(p.EdtNome->text(), QStringLiteral("Dono Dois"));
            EXPECT_TRUE(p.BtnGravar->isEnabled()) << "waits for its share";
            dialogos.responder(Dialogos::Ok);
            // A co-owner without a share is still a pending row, so the dialog must refuse to
            // close and stay in sight.
            p.BtnFechar->click();
            EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Grave ou exclua o registro antes de fechar."));
            ASSERT_TRUE(p.isVisible());
            digitar(p.EdtPercentual, QStringLiteral("60"));
            p.BtnGravar->click();
            EXPECT_FALSE(p.BtnGravar->isEnabled());
            // 100 - 60 leaves 40 for the main owner.
            EXPECT_EQ(p.LblPercentual->text(), QStringLiteral("40,00%"));

            // The second choice of the same client is refused as soon as it is made. The answer
            // has to be waiting before the look-up is opened.
            dialogos.responder(Dialogos::Ok);
            EscolherNaConsulta(QStringLiteral("Dono Dois"));
            p.BtnProprietario->click();
            EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Participante já incluido neste cadastro de imóvel!"));

            // Refused by the co-owner rules: the main owner, a share of 0.
            struct Caso
            {
                const char *cliente, *percentual, *mensagem;
            };
            // Client 1 is the property's main owner. Client 3 would be accepted, so the share of 0
            // is the sole reason for the second refusal.
            const Caso recusados[] = {
                {"1", "10", "Participante não pode ser o proprietário principal! Informe outro participante."},
                {"3", "0", "ATENÇÃO, percentual deve ser maior que zero."},
            };
            // The look-ups and messages took the focus away.
            const auto ativar = [&p] {
                p.activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(&p));
            };
            for (const Caso &c : recusados) {
                ativar();
                p.BtnIncluiParticipante->click();
                digitar(p.EdtProprietario, QString::fromLatin1(c.cliente));
                digitar(p.EdtPercentual, QString::fromLatin1(c.percentual));
                dialogos.responder(Dialogos::Ok);
                p.BtnGravar->click();
                EXPECT_EQ(dialogos.ultimo().texto, QString::fromUtf8(c.mensagem));
                // A refused row stays pending. It is dropped here so that the next case starts
                // with a new one.
                p.BtnExcluiParticipante->click();
            }

            ativar();
            p.BtnIncluiParticipante->click();
            digitar(p.EdtProprietario, QStringLiteral("3"));
            // 60 + 39.5 leaves half a percent to the main owner. The row itself is saved, but the
            // dialog will not close on it.
            digitar(p.EdtPercentual, QStringLiteral("39,5"));
            p.BtnGravar->click();
            dialogos.responder(Dialogos::Ok);
            QTest::keyClick(&p, Qt::Key_Escape);
            EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Percentuais informados incorretamente. Verifique os percentuais!"));
            ASSERT_TRUE(p.isVisible());
            ativar();
            // With 39 the main owner keeps 100 - 60 - 39 = 1, which is accepted.
            digitar(p.EdtPercentual, QStringLiteral("39"));
            p.BtnGravar->click();
            p.BtnFechar->click();
        });
        t.BtnIncluiParticipante->click();
        EXPECT_TRUE(passos.executou());
        EXPECT_EQ(t.LblPercentual->text(), QStringLiteral("1,00%"));
        // Three saves were made, 60, 39.5 and 39, the last two for the same client. That gives
        // three history rows but two co-owners.
        EXPECT_EQ(ler(QStringLiteral("select count(*) from IMOVEISALTPROPRIETARIO")).toInt(), 3) << "a history row per co-owner saved";
        EXPECT_EQ(m.dm.cds_imovelparticipantes.recordCount(), 2);

        // Editing, and a running contract, keep the dialog shut.
        t.DtSrc->dataSet()->edit();
        dialogos.responder(Dialogos::Ok);
        t.BtnIncluiParticipante->click();
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Por favor, grave o registro da locação antes de incluir os participantes!"));
        t.BtnCancelar->click();
        m.executar(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_EXCLUIDA) values (7, 1, 'N')"));
        // A running contract brings a question first, and "Não" ends the matter there.
        dialogos.responder(Dialogos::Nao);
        t.BtnIncluiParticipante->click();
        EXPECT_TRUE(dialogos.ultimo().texto.startsWith(QStringLiteral("Atenção, este imóvel esta locado em um contrato ativo.")));
    });
}

// Novelties are numbered within their property and stamped with date and user. The second property
// has number 5, so numbering over the whole table would start at 6 instead of 1.
TEST_F(CadastroImoveis, NovidadesNumeradasDentroDoImovel)
{
    imovel(1, QStringLiteral("AP"));
    imovel(2, QStringLiteral("AP"));
    m.executar(QStringLiteral("insert into IMOVELNOVIDADES (IN_IMOVEL, IN_SEQUENCIAL, IN_DESCRICAO) values (2, 5, 'Outra')"));
    // Fixes the clock, so that the stored date can be compared with a constant.
    RelogioTeste relogio(QDateTime(QDate(2026, 4, 2), QTime(10, 0)));
    GravadorDialogos dialogos;
    usar([&](TFrm_Cad_Imoveis &t) {
        t.PageControl1->setCurrentWidget(t.PaginasRelacionadas.value(QStringLiteral("TSNovidades")));
        EXPECT_FALSE(t.BtnExcluiNovidade->isEnabled());
        for (const char *texto : {"Pintura nova", "Piso trocado"}) {
            t.BtnAdicionaNovidade->click();
            // The save button is enabled only while a novelty is being written, so it tells
            // whether the add and the save really changed the state.
            EXPECT_TRUE(t.BtnGravaNovidade->isEnabled());
            digitar(t.findChild<QLineEdit *>(QStringLiteral("EdtNovidade")), QString::fromLatin1(texto));
            t.BtnGravaNovidade->click();
            EXPECT_FALSE(t.BtnGravaNovidade->isEnabled());
        }
        // Brings both rows back as one text in the order of their numbers, so one comparison
        // covers number, date, user and the absence of a third row.
        EXPECT_EQ(ler(QStringLiteral("select list(T, ' ') from (select IN_SEQUENCIAL || ':' || IN_DATA || ':' || IN_FUNCIONARIO as T "
                                     "from IMOVELNOVIDADES where IN_IMOVEL = 1 order by IN_SEQUENCIAL)"))
                      .toString(),
                  QStringLiteral("1:2026-04-02:ana 2:2026-04-02:ana"));
        // "Não" must delete nothing: of the two novelties, only the second attempt takes one,
        // which leaves 1.
        dialogos.responder(Dialogos::Nao);
        t.BtnExcluiNovidade->click();
        dialogos.responder(Dialogos::Sim);
        t.BtnExcluiNovidade->click();
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Deseja realmente excluir este registro?"));
        EXPECT_EQ(ler(QStringLiteral("select count(*) from IMOVELNOVIDADES where IN_IMOVEL = 1")).toInt(), 1);
    });
}

// Strong points get the next number within the property, are cut at 80 characters and stop at
// seven. A label that changes colour, not a dialog, warns of both limits.
TEST_F(CadastroImoveis, PontosFortesNumeradosLimitadosECortadosEm80)
{
    imovel(1, QStringLiteral("AP"));
    imovel(2, QStringLiteral("AP"));
    // Property 1 has numbers 1, 2 and 5. Its next one is 6: the gap at 3 is not filled, and the 9
    // of property 2 does not count.
    for (const char *sql : {"insert into IMOVEISPONTOSFORTES (IP_IMOVEL, IP_ITEM, IP_PONTOSFORTES) values (1, 1, 'Sol')",
                            "insert into IMOVEISPONTOSFORTES (IP_IMOVEL, IP_ITEM, IP_PONTOSFORTES) values (1, 2, 'Vista')",
                            "insert into IMOVEISPONTOSFORTES (IP_IMOVEL, IP_ITEM, IP_PONTOSFORTES) values (1, 5, 'Metrô')",
                            "insert into IMOVEISPONTOSFORTES (IP_IMOVEL, IP_ITEM, IP_PONTOSFORTES) values (2, 9, 'Outro')"})
        m.executar(QString::fromUtf8(sql));
    GravadorDialogos dialogos;
    usar([&](TFrm_Cad_Imoveis &t) {
        t.PageControl1->setCurrentWidget(t.TSCadastro);
        t.pageControl2->setCurrentWidget(t.TabSheet1);
        // The delete button reads "Cancelar" as long as the new item is unsaved, which shows that
        // BtnInc really began one.
        const auto incluir = [&](const QString &texto) {
            t.BtnInc->click();
            EXPECT_EQ(t.BtnExc->text(), QStringLiteral("Cancelar"));
            digitar(t.dbPontosFortes, texto);
            t.BtnGrav->click();
        };
        incluir(QStringLiteral("Perto da escola"));
        EXPECT_EQ(ler(QStringLiteral("select IP_ITEM from IMOVEISPONTOSFORTES where IP_PONTOSFORTES = 'Perto da escola'")).toInt(), 6);

        // The 81st character is cut and turns the warning red; the 82nd turns it back.
        t.BtnInc->click();
        digitar(t.dbPontosFortes, QString(80, u'a'));
        EXPECT_FALSE(t.lbCaracteres->styleSheet().contains(QLatin1String("red")));
        // The box is full with 80 letters "a", so the "b" is cut off and the text stays as it was.
        QTest::keyClick(t.dbPontosFortes, 'b');
        EXPECT_EQ(t.dbPontosFortes->text(), QString(80, u'a'));
        EXPECT_TRUE(t.lbCaracteres->styleSheet().contains(QLatin1String("red")));
        QTest::keyClick(t.dbPontosFortes, 'b');
        EXPECT_FALSE(t.lbCaracteres->styleSheet().contains(QLatin1String("red")));
        t.BtnGrav->click();
        // Number 7 follows the 6 given above, and the cut text is stored at its full 80
        // characters.
        EXPECT_EQ(ler(QStringLiteral("select char_length(IP_PONTOSFORTES) from IMOVEISPONTOSFORTES where IP_ITEM = 7")).toInt(), 80);

        incluir(QStringLiteral("Sexto"));
        incluir(QStringLiteral("Setimo"));
        // Three from the setup, "Perto da escola", the 80 letters, "Sexto" and "Setimo" make
        // seven.
        EXPECT_EQ(ler(QStringLiteral("select count(*) from IMOVEISPONTOSFORTES where IP_IMOVEL = 1")).toInt(), 7) << "the seventh is accepted";
        // With seven items the button starts nothing; it just switches the colour of lbItens, on
        // at one click and off at the next.
        t.BtnInc->click();
        EXPECT_TRUE(t.lbItens->styleSheet().contains(QLatin1String("red")));
        t.BtnInc->click();
        EXPECT_FALSE(t.lbItens->styleSheet().contains(QLatin1String("red"))) << "it blinks";
        EXPECT_EQ(ler(QStringLiteral("select count(*) from IMOVEISPONTOSFORTES where IP_IMOVEL = 1")).toInt(), 7);

        // Not before the property itself is saved.
        QTest::keyClick(&t, Qt::Key_F2);
        t.pageControl2->setCurrentWidget(t.TabSheet1);
        dialogos.responder(Dialogos::Ok);
        t.BtnInc->click();
        EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Por favor, antes de incluir os pontos fortes, grave o cadastro do imóvel."));
        QTest::keyClick(&t, Qt::Key_Escape);
    });
    EXPECT_EQ(ler(QStringLiteral("select count(*) from IMOVEISPONTOSFORTES where IP_IMOVEL = 2")).toInt(), 1);
}

// The owner look-up lists only the owners whose name holds the typed text,
// and the row picked in the narrowed list becomes the property's owner.
TEST_F(CadastroImoveis, ConsultaDeProprietariosFiltraPeloTextoDigitado)
{
    imovel(1, QStringLiteral("AP"));
    m.executar(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME, CL_PROPIETARIO, CL_EXCLUIDO) values (3, 'Terceira', 'S', 'N')"));
    GravadorDialogos dialogos;
    usar([&](TFrm_Cad_Imoveis &t) {
        t.PageControl1->setCurrentWidget(t.TSCadastro);
        QString titulo;
        QStringList listados;
        EsperaModal<TFrm_Con_Pai> consulta([&](TFrm_Con_Pai &c) {
            titulo = c.windowTitle();
            ds::DataSet &lista = *c.DtSrc->dataSet();
            // Lists the names in the order shown, joined by commas, so a single text checks both
            // content and order.
            const auto nomes = [&lista] {
                QStringList r;
                for (lista.first(); !lista.eof(); lista.next())
                    r << lista.field(QStringLiteral("CL_NOME")).asString();
                return r.join(u',');
            };
            listados << nomes();  // opened on the owner's name
            // "dono" finds both owners whatever the capitals, "TERC" finds Terceira, an empty text
            // brings all three back, and "ois" shows that the text may lie in the middle of a
            // name.
            for (const char *texto : {"dono", "TERC", "", "ois"}) {
                c.EdtPesquisa->setFocus();
                c.EdtPesquisa->selectAll();
                // Deletes the selected text explicitly, because the empty case sends no further
                // key that would replace it.
                QTest::keyClick(c.EdtPesquisa, Qt::Key_Backspace);
                QTest::keyClicks(c.EdtPesquisa, QString::fromLatin1(texto));
                QTest::keyClick(c.EdtPesquisa, Qt::Key_Return);
                listados << nomes();
            }
            // The last search left Dono Dois alone, so Return on the first row must give owner 2.
            // Taking the row from the unfiltered list could give another.
            lista.first();
            QTest::keyClick(c.DBGridLista, Qt::Key_Return);
        });
        t.BtnProprietario->click();
        EXPECT_TRUE(consulta.executou());
        EXPECT_EQ(titulo, QStringLiteral("PROPRIETÁRIOS - Consulta"));
        // The first entry is the list as it opened, already narrowed to the present owner's name.
        EXPECT_EQ(listados, (QStringList{"Dono Um", "Dono Dois,Dono Um", "Terceira", "Dono Dois,Dono Um,Terceira", "Dono Dois"}));
        EXPECT_EQ(t.DtSrc->dataSet()->field(QStringLiteral("IM_PROPIETARIO")).asInteger(), 2);
        t.BtnCancelar->click();
    });
    EXPECT_TRUE(dialogos.textos().isEmpty()) << dialogos.textos().join(u'|').toStdString();
}

// Closes the screen with both the property and a characteristic unsaved. "Sim" to the one question
// must drop both, without trying to store a detail row for a property that was given up.
TEST_F(CadastroImoveis, FecharDesistindoDoImovelDescartaSuasCaracteristicas)
{
    imovel(1, QStringLiteral("CR"));
    m.executar(QStringLiteral("insert into DADCASAS (DC_IMOVEL, DC_PISCINA) values (1, 'N')"));
    const QString pergunta = QStringLiteral("Existe um registro em edição ou inclusão. Deseja cancelar as alterações e fechar o cadastro?");
    struct Caso
    {
        const char *como;
        // Leaves the screen with the property in insert or edit and a ticked box still pending.
        std::function<void(TFrm_Cad_Imoveis &)> alterar;
    };
    const Caso casos[] = {
        {"a new apartment with a characteristic ticked",
         [](TFrm_Cad_Imoveis &t) {
             QTest::keyClick(&t, Qt::Key_F2);
             escolherTipo(t, 1);
             digitar(t.EdtEndereco, QStringLiteral("Rua Nova, 5"));
             t.pageControl2->setCurrentWidget(t.tbCaracteristicas);
             t.findChild<QCheckBox *>(QStringLiteral("DA_PISCINA"))->click();
         }},
        {"a house edited with a characteristic ticked",
         [](TFrm_Cad_Imoveis &t) {
             t.PageControl1->setCurrentWidget(t.TSCadastro);
             digitar(t.EdtEndereco, QStringLiteral("Rua Velha, 7"));
             t.pageControl2->setCurrentWidget(t.tbCaracteristicas);
             t.findChild<QCheckBox *>(QStringLiteral("DC_PISCINA"))->click();
         }},
    };
    // Each case has its own recorder and its own screen, but they share the data module, so
    // something left pending by the first would be met by the second.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.como);
        GravadorDialogos dialogos;
        usar([&](TFrm_Cad_Imoveis &t) {
            c.alterar(t);
            dialogos.responder(Dialogos::Sim);
            QTest::mouseClick(t.BtnFechar, Qt::LeftButton);
            EXPECT_FALSE(t.isVisible());
        });
        EXPECT_EQ(dialogos.textos(), QStringList{pergunta}) << "the question only, no database error";
        // The new apartment of the first case was not stored, and neither was its detail row.
        EXPECT_EQ(ler(QStringLiteral("select count(*) from IMOVEIS")).toInt(), 1);
        EXPECT_EQ(ler(QStringLiteral("select count(*) from DADAPTOS")).toInt(), 0);
        EXPECT_EQ(ler(QStringLiteral("select DC_PISCINA from DADCASAS")).toString(), "N");
        // The detail sets outlive the screen, so they have to be back in Browse; a row left in
        // edit would turn up in the next screen that opens.
        EXPECT_EQ(m.dm.cds_dadaptos.state(), DataSetState::Browse);
        EXPECT_EQ(m.dm.cds_DadCasas.state(), DataSetState::Browse);
    }
}

// A text that is no amount must be refused when the box is left and also when F5 is pressed with
// it still in the box. The last good value comes back in both the box and the save.
TEST_F(CadastroImoveis, UmValorMalDigitadoEhRecusadoENuncaGravado)
{
    imovel(1, QStringLiteral("AP"), QStringLiteral(", IM_VALORESPLOCACAO"), QStringLiteral(", 1500"));
    GravadorDialogos dialogos;
    dialogos.aceitarTodos();
    usar([&](TFrm_Cad_Imoveis &t) {
        ds::DataSet &d = *t.DtSrc->dataSet();
        t.PageControl1->setCurrentWidget(t.TSCadastro);
        t.pageControl2->setCurrentWidget(t.TSValores);
        auto *locacao = t.findChild<QLineEdit *>(QStringLiteral("EdtValorLocacao"));
        auto *avaliacao = t.findChild<QLineEdit *>(QStringLiteral("EdtValorAvaliacao"));
        auto *condominio = t.findChild<QLineEdit *>(QStringLiteral("EdtValorCondominio"));
        // Both amounts go through the same shared check, with the condominium box given as the
        // place to move the focus to.
        ConferirValoresDigitados(locacao, d.field(QStringLiteral("IM_VALORESPLOCACAO")), condominio, dialogos);
        ConferirValoresDigitados(avaliacao, d.field(QStringLiteral("IM_VALORAVALIACAOVENDA")), condominio, dialogos);

        digitar(locacao, QStringLiteral("1.600,00"));
        // Leaving the box hands 1.600,00 to the record. The "abc" typed next is not left, so F5 is
        // the first to meet it.
        condominio->setFocus();
        digitar(locacao, QStringLiteral("abc"));
        dialogos.limpar();
        QTest::keyClick(&t, Qt::Key_F5);
        EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("O valor \"abc\" não é válido.")});
        // The box goes back to the amount accepted before, while the table still holds the 1500
        // from the setup because the save was stopped.
        EXPECT_EQ(locacao->text(), "1.600,00");
        // Read as text, so the comparison is exact to the cents and free of floating-point
        // rounding.
        EXPECT_EQ(ler(QStringLiteral("select cast(IM_VALORESPLOCACAO as varchar(20)) from IMOVEIS")).toString(), "1500.00");
        dialogos.responder(Dialogos::Ok, QStringLiteral("Reajuste"));  // the reason of the changed rent
        QTest::keyClick(&t, Qt::Key_F5);
        EXPECT_EQ(d.state(), DataSetState::Browse) << dialogos.textos().join(u'|').toStdString();
    });
    EXPECT_EQ(ler(QStringLiteral("select cast(IM_VALORESPLOCACAO as varchar(20)) from IMOVEIS")).toString(), "1600.00");
}

// The characteristics belong to one property: a new one starts with its own
// row, a property without one gets it when they are typed, and each save
// leaves the registry browsing. "Gravar" (F5) is pressed with the typed
// text still in its box.
TEST_F(CadastroImoveis, CaracteristicasFicamComOProprioImovel)
{
    imovel(6, QStringLiteral("AP"));
    imovel(7, QStringLiteral("AP"));
    // Only property 6 has a detail row. Its 55 is the value to look for wherever it should not be,
    // and to find again unchanged at the end.
    m.executar(QStringLiteral("insert into DADAPTOS (DA_IMOVEL, DA_ANDAR) values (6, 55)"));
    GravadorDialogos dialogos;
    usar([&](TFrm_Cad_Imoveis &t) {
        ds::DataSet &d = *t.DtSrc->dataSet();
        ASSERT_TRUE(d.locate(QStringLiteral("IM_CODIGO"), 6));
        t.PageControl1->setCurrentWidget(t.TSCadastro);
        t.pageControl2->setCurrentWidget(t.tbCaracteristicas);
        EXPECT_EQ(t.findChild<QLineEdit *>(QStringLiteral("DA_ANDAR"))->text(), "55");
        // Back to the general page first, so that the new property does not begin on the boxes
        // that show 55.
        t.pageControl2->setCurrentWidget(t.TSGeral);

        QTest::keyClick(&t, Qt::Key_F2);
        ASSERT_EQ(d.state(), DataSetState::Insert);
        escolherTipo(t, 1);
        digitar(t.EdtEndereco, QStringLiteral("Rua Nova, 10"));
        digitar(t.DBEdit1, QStringLiteral("2"));
        digitar(t.EdtCodBairro, QStringLiteral("1"));
        t.pageControl2->setCurrentWidget(t.tbCaracteristicas);
        EXPECT_NE(t.findChild<QLineEdit *>(QStringLiteral("DA_ANDAR"))->text(), "55") << "the new property shows no other's row";
        // Neither offered for sale nor for rent: saved anyway.
        dialogos.responder(Dialogos::Sim);
        QTest::keyClick(&t, Qt::Key_F5);
        // Lets whatever the save left queued run before the state is checked, since that work
        // could put the record back in edit.
        QCoreApplication::processEvents();
        ASSERT_EQ(d.state(), DataSetState::Browse) << dialogos.textos().join(u'|').toStdString();
        const int novo = d.field(QStringLiteral("IM_CODIGO")).asInteger();
        EXPECT_EQ(lerOutraEstacao(QStringLiteral("select DA_ANDAR from DADAPTOS where DA_IMOVEL = 6")).toInt(), 55);
        // The new property got a row of its own at its first save, before a characteristic had
        // been typed.
        EXPECT_EQ(lerOutraEstacao(QStringLiteral("select count(*) from DADAPTOS where DA_IMOVEL = %1").arg(novo)).toInt(), 1);

        // The new property's characteristics, typed after its first save.
        t.pageControl2->setCurrentWidget(t.tbCaracteristicas);
        // Typed with the property itself in Browse: the characteristic alone has to be enough for
        // F5 to save.
        digitar(t.findChild<QLineEdit *>(QStringLiteral("DA_ANDAR")), QStringLiteral("70"));
        dialogos.responder(Dialogos::Sim);
        QTest::keyClick(&t, Qt::Key_F5);
        QCoreApplication::processEvents();
        EXPECT_EQ(d.state(), DataSetState::Browse);
        EXPECT_EQ(lerOutraEstacao(QStringLiteral("select DA_ANDAR from DADAPTOS where DA_IMOVEL = %1").arg(novo)).toInt(), 70);
        EXPECT_EQ(lerOutraEstacao(QStringLiteral("select DA_ANDAR from DADAPTOS where DA_IMOVEL = 6")).toInt(), 55);

        // A property that never had its row.
        t.pageControl2->setCurrentWidget(t.TSGeral);
        ASSERT_TRUE(d.locate(QStringLiteral("IM_CODIGO"), 7));
        t.pageControl2->setCurrentWidget(t.tbCaracteristicas);
        digitar(t.findChild<QLineEdit *>(QStringLiteral("DA_ANDAR")), QStringLiteral("3"));
        // No question is prepared for this save: imovel() stores its properties as offered for
        // rent, unlike the new one.
        QTest::keyClick(&t, Qt::Key_F5);
        QCoreApplication::processEvents();
        EXPECT_EQ(d.state(), DataSetState::Browse);
        EXPECT_EQ(lerOutraEstacao(QStringLiteral("select DA_ANDAR from DADAPTOS where DA_IMOVEL = 7")).toInt(), 3);
        EXPECT_EQ(lerOutraEstacao(QStringLiteral("select DA_ANDAR from DADAPTOS where DA_IMOVEL = 6")).toInt(), 55);
    });
    // The question of the new property offered for nothing at each of its
    // saves, and nothing else.
    EXPECT_EQ(dialogos.textos().size(), 2) << dialogos.textos().join(u'|').toStdString();
    // removeDuplicates() answers how many it took out, so 1 of 2 means that both texts were the
    // same question. It works on a copy, as it changes the list.
    EXPECT_EQ(QStringList(dialogos.textos()).removeDuplicates(), 1);
}

// "Sim" to the photo question of a new property whose save is then refused
// (no CEP) leaves it still to be published.
TEST_F(CadastroImoveis, SalvarRecusadoMantemPublicarNoSite)
{
    GravadorDialogos dialogos;
    // Makes the answer to the photo question "Sim" and lets the refusal of the save pass as well.
    dialogos.aceitarTodos();
    usar([&](TFrm_Cad_Imoveis &t) {
        ds::DataSet &d = *t.DtSrc->dataSet();
        QTest::keyClick(&t, Qt::Key_F2);
        escolherTipo(t, 1);
        digitar(t.EdtEndereco, QStringLiteral("Rua Nova, 5"));
        digitar(t.DBEdit1, QStringLiteral("2"));
        // click() toggles, so it is used only if the box is not ticked yet.
        if (!t.CBPublicar->isChecked())
            t.CBPublicar->click();
        ASSERT_EQ(d.field(QStringLiteral("IM_SITENORMAL")).asString(), "S");
        QTest::keyClick(&t, Qt::Key_F5);
        // Still an insert: the refused save must leave the record open, and the mark for the site
        // has to survive in both the field and the box.
        EXPECT_EQ(d.state(), DataSetState::Insert);
        EXPECT_TRUE(dialogos.textos().join(u'|').contains(QStringLiteral("fotos"))) << dialogos.textos().join(u'|').toStdString();
        EXPECT_EQ(d.field(QStringLiteral("IM_SITENORMAL")).asString(), "S");
        EXPECT_TRUE(t.CBPublicar->isChecked());
        EXPECT_EQ(lerOutraEstacao(QStringLiteral("select count(*) from IMOVEIS")).toInt(), 0);
        t.BtnCancelar->click();
    });
}

// Whatever moves the row under "Cadastro" (the archive's refresh, a quick
// search, "Cancelar" of a new property), the type, its pages and the detail
// rows follow the row shown, and a characteristic typed is stored in its row.
TEST_F(CadastroImoveis, AsPaginasDoTipoSeguemORegistroMostrado)
{
    imovel(9, QStringLiteral("TR"));
    imovel(10, QStringLiteral("AP"));
    imovel(11, QStringLiteral("CR"));
    // The land and the apartment get different values in their own tables, so a value written to
    // the wrong row can be told.
    m.executar(QStringLiteral("insert into DADTERRE (DT_IMOVEL, DT_AREA) values (9, 300)"));
    m.executar(QStringLiteral("insert into DADAPTOS (DA_IMOVEL, DA_AREATOTAL) values (10, 70)"));
    GravadorDialogos dialogos;
    usar([&](TFrm_Cad_Imoveis &t) {
        ds::DataSet &d = *t.DtSrc->dataSet();
        // Checks everything that has to follow the row: its code, the tab, the type in the combo
        // and the visible pages. The ASSERT leaves just this helper, and the trace names the
        // property in a failure.
        const auto mostra = [&](int codigo, int tipo, const QStringList &abas) {
            SCOPED_TRACE(codigo);
            ASSERT_EQ(d.field(QStringLiteral("IM_CODIGO")).asInteger(), codigo);
            EXPECT_EQ(t.PageControl1->currentWidget(), t.TSCadastro);
            EXPECT_EQ(t.cbTipo->currentData().toInt(), tipo);
            EXPECT_EQ(abasVisiveis(t.tcCaracteristicas), abas);
        };
        const QStringList apartamento{"tsApartamento", "tsPredio", "TSOutrosApto"};
        const QStringList casa{"TSCasa", "TSOutrosCasa", "TsAreaCasa"};
        ASSERT_TRUE(d.locate(QStringLiteral("IM_CODIGO"), 9));
        t.PageControl1->setCurrentWidget(t.TSCadastro);
        mostra(9, 3, {"tsTerreno"});

        // The archive: the list read again shows the next property.
        dialogos.responder(Dialogos::Sim);
        dialogos.responder(Dialogos::Ok, QStringLiteral("Vendido"));
        dialogos.responder(Dialogos::Ok);
        QTest::keyClick(&t, Qt::Key_F9);
        mostra(10, 1, apartamento);
        EXPECT_EQ(m.dm.cds_dadaptos.field(QStringLiteral("DA_IMOVEL")).asInteger(), 10);
        auto *area = t.tcCaracteristicas->findChild<QLineEdit *>(QStringLiteral("DA_AREATOTAL"));
        ASSERT_TRUE(area);
        // A box on a page behind another cannot take the focus, so its page is brought to the
        // front before typing.
        ds::MostrarPaginas(area);
        digitar(area, QStringLiteral("500"));
        dialogos.limpar();
        dialogos.aceitarTodos();
        QTest::keyClick(&t, Qt::Key_F5);
        EXPECT_EQ(d.state(), DataSetState::Browse) << dialogos.textos().join(u'|').toStdString();
        // The 500 went into the row of the apartment shown. The archived land keeps its 300, so
        // nothing was written to the row that was on display before.
        EXPECT_EQ(lerOutraEstacao(QStringLiteral("select DA_AREATOTAL from DADAPTOS where DA_IMOVEL = 10")).toString(), "500");
        EXPECT_EQ(lerOutraEstacao(QStringLiteral("select DT_AREA from DADTERRE where DT_IMOVEL = 9")).toString(), "300");

        // A quick search from "Cadastro".
        t.EdtPesquisa->setText(QStringLiteral("11"));
        QTest::mouseClick(t.BtnExecutaPesquisa, Qt::LeftButton);
        mostra(11, 2, casa);

        // "Cancelar" of a new land brings the house back.
        QTest::keyClick(&t, Qt::Key_F2);
        // The new land shows its own page for a moment, so the check after the cancel sees the
        // house's pages come back and not merely stay.
        escolherTipo(t, 3);
        t.BtnCancelar->click();
        mostra(11, 2, casa);
    });
}

// A save refused by a required field (the post aborts) keeps "Publicar no
// Site" ticked, and the next save asks the photo question again and stores it.
TEST_F(CadastroImoveis, CepRecusadoMantemPublicarNoSiteEPerguntaDeNovo)
{
    GravadorDialogos dialogos;
    usar([&](TFrm_Cad_Imoveis &t) {
        ds::DataSet &d = *t.DtSrc->dataSet();
        QTest::keyClick(&t, Qt::Key_F2);
        escolherTipo(t, 1);
        digitar(t.EdtEndereco, QStringLiteral("Rua Nova, 5"));
        digitar(t.DBEdit1, QStringLiteral("2"));
        // District and offer are set on the fields, so that the postal code emptied below is all
        // that stops the save.
        d.field(QStringLiteral("IM_BAIRRO")).setValue(1);
        d.field(QStringLiteral("IM_OFERTA_LOCACAO")).setValue(QStringLiteral("S"));
        d.field(QStringLiteral("IM_CEP")).clear();
        if (!t.CBPublicar->isChecked())
            t.CBPublicar->click();
        // "Sim" is for the photo question, which comes first; the message about the postal code
        // takes the general answer.
        dialogos.responder(Dialogos::Sim);
        dialogos.aceitarTodos();
        QTest::keyClick(&t, Qt::Key_F5);
        EXPECT_EQ(d.state(), DataSetState::Insert);
        EXPECT_TRUE(dialogos.textos().contains(QStringLiteral("Por Favor, informe o campo \"CEP\" antes de gravar!")))
            << dialogos.textos().join(u'|').toStdString();
        EXPECT_EQ(d.field(QStringLiteral("IM_SITENORMAL")).asString(), "S");
        EXPECT_TRUE(t.CBPublicar->isChecked());

        d.field(QStringLiteral("IM_CEP")).setValue(QStringLiteral("80000000"));
        dialogos.limpar();
        // "Não" this time. The property is saved as it is and stays marked for the site, as the
        // last check reads from the table.
        dialogos.responder(Dialogos::Nao);
        dialogos.aceitarTodos();
        QTest::keyClick(&t, Qt::Key_F5);
        ASSERT_FALSE(dialogos.pedidos().isEmpty());
        EXPECT_TRUE(dialogos.pedidos().first().texto.startsWith(QStringLiteral("Imóvel marcado para ser publicado no site."))) << "asked again";
        EXPECT_EQ(d.state(), DataSetState::Browse) << dialogos.textos().join(u'|').toStdString();
        // Found by its address, because the test does not know which code the save gave it.
        EXPECT_EQ(lerOutraEstacao(QStringLiteral("select IM_SITENORMAL from IMOVEIS where IM_ENDERECO = 'Rua Nova, 5'")).toString(), "S");
    });
}
