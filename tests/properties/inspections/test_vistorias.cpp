// The property's entry and exit inspections as the agency's staff build
// them on the registry's "Vistoria" tab: creating and deleting inspections,
// adding, changing and deleting items, filling one from a template.
#include "../TelaImoveisTeste.h"
#include "EsperaModal.h"
#include "GravadorDialogos.h"
#include "RelogioTeste.h"
#include "platform/data/Conexao.h"
#include "platform/ui/DbGrid.h"
#include "properties/inspections/AbaVistoria.h"
#include "properties/inspections/PaginaVistoria.h"
#include "properties/inspections/UVistoria.h"
#include "properties/inspections/UVistoriaModeloConsulta.h"
#include "properties/inspections/Vistorias.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace teste_vistorias {

// Fixture for properties 12 and 13 with no inspections yet. Its helpers take a TipoVistoria, which
// supplies the table and column names, so one scenario can run on the entry table VISTORIA and the
// exit table VISTORIASAIDA. Tests act through the page's buttons or the functions in vistorias,
// then read the tables with their own SQL, so a page that shows a change it did not store still
// fails.
class Vistorias : public TelaImoveisTeste
{
protected:
    // The look-up rows go to the base constructor and the properties are inserted in the body,
    // which runs after the base is built. That order matters because the properties refer to
    // client 1, district 1 and property type 1.
    Vistorias()
        : TelaImoveisTeste({
              "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO, CI_CEP) values (1, 'Curitiba', 'PR', '80000000')",
              "insert into BAIRROS (BA_CODIGO, BA_NOME, BA_CIDADE) values (1, 'Centro', 1)",
              "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_PROPIETARIO, CL_EXCLUIDO) values (1, 'Dono Um', 'S', 'N')",
              "insert into TIPOIMOVEL (TI_CODIGO, TI_DESCRICAO, TI_TIPO) values (1, 'Apartamento', 'AP')",
          })
    {
        // The marker %1 stands twice in the statement and one arg call replaces both, so code 12
        // also gets the address "AV BRASIL 12", which the editor test reads back. Two properties
        // are needed to show that codes restart per property.
        for (int codigo : {12, 13})
            m.executar(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_BAIRRO, IM_CEP, IM_TIPO, IM_TIPOIMOVEL, "
                                      "IM_EXCLUIDO, IM_OFERTA_LOCACAO, IM_STATUS, IM_ESTADO, IM_DATACADASTRO) values "
                                      "(%1, 'AV BRASIL %1', 1, 1, '80000000', 'AP', 1, 'N', 'S', 'D', 'D', '2026-01-01')")
                           .arg(codigo));
    }

    // Items of one inspection as "item:piece" in item order.
    QStringList itens(const TipoVistoria &tipo, int imovel, int codigo) const
    {
        // The first arg call fills %1 to %4 with names; the following ones take the lowest markers
        // left, %5 to %7. For an entry inspection this reads VI_ITEM and VI_DESCRITEM from
        // VISTORIA for one VI_IMOVEL and VI_CODIGO.
        SqlQuery q(m.db());
        q.setSql(QStringLiteral("select %1, %2 from %3 where %4 = %5 and %6 = %7 order by %1")
                     .arg(tipo.coluna("ITEM"), tipo.coluna("DESCRITEM"), tipo.tabela, tipo.coluna("IMOVEL"))
                     .arg(imovel)
                     .arg(tipo.coluna("CODIGO"))
                     .arg(codigo));
        q.open();
        QStringList r;
        // A null or empty description becomes an empty string, so a blank item 1 comes out as
        // "1:". An inspection without rows gives an empty list.
        for (; !q.eof(); q.next())
            r << QStringLiteral("%1:%2").arg(q.value(0).toInt()).arg(q.value(1).toString());
        return r;
    }

    // Inserts an item row directly, bypassing the page. The date is fixed at 2026-02-01, different
    // from the test clock's 2026-03-10, so a test can tell a date taken from the inspection from
    // one taken from today. The situation is "ok", which the editor test uses to detect an
    // unwanted save.
    void item(const TipoVistoria &tipo, int imovel, int codigo, int numero, const char *peca)
    {
        // The first arg call fills %1 to %7 with names and the next four fill %8 to %11. Qt reads
        // two-digit markers whole, so '%11' is the piece and not %1 followed by a 1.
        m.executar(QStringLiteral("insert into %1 (%2, %3, %4, %5, %6, %7) values (%8, %9, %10, '2026-02-01', '%11', 'ok')")
                       .arg(tipo.tabela, tipo.coluna("IMOVEL"), tipo.coluna("CODIGO"), tipo.coluna("ITEM"), tipo.coluna("DATA"),
                            tipo.coluna("DESCRITEM"), tipo.coluna("DESCRICAO"))
                       .arg(imovel)
                       .arg(codigo)
                       .arg(numero)
                       .arg(QString::fromLatin1(peca)));
    }

    // Writes a template's header and then its items. The caller gives the item numbers, so a
    // template may have gaps, such as 1 and 3; an empty list leaves a header without items.
    void modelo(int codigo, const char *nome, std::initializer_list<std::pair<int, const char *>> pecas)
    {
        m.executar(QStringLiteral("insert into VISTORIAMOD (VM_CODIGO, VM_DESCRICAO) values (%1, '%2')").arg(codigo).arg(QString::fromLatin1(nome)));
        for (const auto &[numero, peca] : pecas)
            m.executar(QStringLiteral("insert into VISTORIAMODITEM (VT_MODELO, VT_ITEM, VT_DESCRITEM, VT_DESCRICAO) values (%1, %2, '%3', 'Bom')")
                           .arg(codigo)
                           .arg(numero)
                           .arg(QString::fromLatin1(peca)));
    }

    // The registry on the property's inspection page of the kind.
    void naPagina(int imovel, const TipoVistoria &tipo, const std::function<void(TFrm_Cad_Imoveis &, PaginaVistoria &)> &cenario)
    {
        // The property is located on the search page before the inspections tab is opened, so that
        // tab opens on the right property. A failed ASSERT returns from this lambda alone: the
        // scenario is skipped, the test is marked as failed, and the caller's code after naPagina
        // still runs.
        usar([&](TFrm_Cad_Imoveis &t) {
            t.PageControl1->setCurrentWidget(t.TSConsulta);
            ASSERT_TRUE(t.DtSrc->dataSet()->locate(QStringLiteral("IM_CODIGO"), imovel));
            t.PageControl1->setCurrentWidget(t.PaginasRelacionadas.value(QStringLiteral("TSVistoria")));
            ASSERT_NE(t.AbaVistorias, nullptr);
            // The letter "S" picks TabSheet3 and any other letter TabSheet2. The chosen page is
            // brought to the front before the scenario gets it, because the scenario presses its
            // buttons.
            PaginaVistoria *p = tipo.letra == QLatin1String("S") ? t.AbaVistorias->TabSheet3 : t.AbaVistorias->TabSheet2;
            t.AbaVistorias->PageControlVistoria->setCurrentWidget(p);
            cenario(t, *p);
        });
    }

    // The item editor, filled and saved as the user does.
    static EsperaModal<TFrm_Vistoria> *preencher(const QString &peca, const QString &situacao)
    {
        // The caller owns the returned object and must create it before the click that opens the
        // editor. The two texts are captured by value: the callback runs after this function has
        // returned, when the caller's temporary strings are gone. Selecting the old text first
        // makes the typed keys replace it.
        return new EsperaModal<TFrm_Vistoria>([peca, situacao](TFrm_Vistoria &e) {
            e.EdtDescr->setFocus();
            e.EdtDescr->selectAll();
            QTest::keyClicks(e.EdtDescr, peca);
            e.DBMemoDescricao->setFocus();
            e.DBMemoDescricao->selectAll();
            QTest::keyClicks(e.DBMemoDescricao, situacao);
            e.BtnOK->click();
        });
    }

    // Counts the rows behind the inspections grid, which is what the user sees, and not the rows
    // in the table: an inspection with two items is one row here.
    int listadas(PaginaVistoria &p) const { return p.DBGridVistorias->dataSource()->dataSet()->recordCount(); }

    // Records the messages the code raises and gives the answers prepared with responder. An
    // answer has to be set before the click that raises the question, because that click does not
    // return until the question is closed.
    GravadorDialogos dialogos;
    // Holds today at 2026-03-10, so the dates of new inspections can be compared with a constant.
    RelogioTeste relogio{QDate(2026, 3, 10)};
};

} // namespace teste_vistorias

using namespace teste_vistorias;

// ---------------------------------------------------------------- numbering

TEST_F(Vistorias, CodigosSaoOMaiorMaisUmComOItemEmBrancoDatadoDeHoje)
{
    // Runs the same numbering on both tables, with the table name added to failure messages.
    // Property 12 gets 1 and then 2, while property 13 starts at 1 again. After code 2 is deleted
    // the highest left is 1, so the next is 1 + 1 = 2.
    for (const TipoVistoria *tipo : {&VistoriaDeEntrada(), &VistoriaDeSaida()}) {
        SCOPED_TRACE(tipo->tabela.toStdString());
        EXPECT_EQ(vistorias::Criar(m.db(), *tipo, 12, QDate(2026, 3, 10)), 1);
        EXPECT_EQ(vistorias::Criar(m.db(), *tipo, 12, QDate(2026, 3, 10)), 2);
        EXPECT_EQ(vistorias::Criar(m.db(), *tipo, 13, QDate(2026, 3, 10)), 1) << "codes run per property";
        vistorias::Excluir(m.db(), *tipo, 12, 2);
        EXPECT_EQ(vistorias::Criar(m.db(), *tipo, 12, QDate(2026, 3, 10)), 2) << "a deleted highest code is given again";
        // Creating an inspection also writes its item 1 with an empty description. The inspection
        // exists through its item rows, so without this row there would be nothing to hold the new
        // code.
        EXPECT_EQ(itens(*tipo, 12, 2), QStringList{QStringLiteral("1:")});
        EXPECT_EQ(ler(QStringLiteral("select %1 from %2 where %3 = 12 and %4 = 2")
                          .arg(tipo->coluna("DATA"), tipo->tabela, tipo->coluna("IMOVEL"), tipo->coluna("CODIGO")))
                      .toDate(),
                  QDate(2026, 3, 10));
    }
}

// Another workstation commits the same code between our read of the
// highest code and our insert: ours takes the next one.
TEST_F(Vistorias, CodigoTomadoPorOutraEstacaoNoMeioVaiParaOProximo)
{
    // The trigger plays the other workstation. On the first insert it marks the session and then
    // commits a row with the same property and code in a separate transaction. The mark must be
    // set first: that inner insert fires the trigger too, and without the mark it would call
    // itself again. It belongs to the session and not to the transaction, so a second attempt by
    // Criar is left alone.
    m.executar(QStringLiteral(
        "create trigger TESTE_CONCORRENTE for VISTORIA active before insert position 0 as begin "
        "if (rdb$get_context('USER_SESSION', 'CONCORRENTE') is null) then begin "
        "rdb$set_context('USER_SESSION', 'CONCORRENTE', '1'); "
        "in autonomous transaction do insert into VISTORIA (VI_IMOVEL, VI_CODIGO, VI_ITEM, VI_DESCRITEM) "
        "values (new.VI_IMOVEL, new.VI_CODIGO, 1, 'OUTRA ESTACAO'); end end"));
    // With an empty table the first try is code 1, which the trigger has just taken, so the answer
    // is 2. The next two checks show that the other station's row is untouched and that our blank
    // item landed under code 2 and was not mixed into inspection 1.
    EXPECT_EQ(vistorias::Criar(m.db(), VistoriaDeEntrada(), 12, QDate(2026, 3, 10)), 2);
    EXPECT_EQ(itens(VistoriaDeEntrada(), 12, 1), QStringList{QStringLiteral("1:OUTRA ESTACAO")});
    EXPECT_EQ(itens(VistoriaDeEntrada(), 12, 2), QStringList{QStringLiteral("1:")});
}

// ---------------------------------------------------------------- the page

TEST_F(Vistorias, IncluirVistoriaEPreencherOItemEmBrancoDepoisAcrescentar)
{
    for (const TipoVistoria *tipo : {&VistoriaDeEntrada(), &VistoriaDeSaida()}) {
        SCOPED_TRACE(tipo->tabela.toStdString());
        naPagina(12, *tipo, [&](TFrm_Cad_Imoveis &, PaginaVistoria &p) {
            EXPECT_EQ(listadas(p), 0);
            p.BtnIncluirVistoria->click();
            EXPECT_EQ(listadas(p), 1);
            EXPECT_TRUE(p.BtnAlterarItem->isEnabled());
            {
                // The waiter is created before the click and destroyed at the end of the block, so
                // the second dialog gets a waiter of its own. The piece is typed in small letters
                // and expected in capitals.
                std::unique_ptr<EsperaModal<TFrm_Vistoria>> espera(preencher(QStringLiteral("sala"), QStringLiteral("Paredes pintadas")));
                p.BtnIncluirItem->click();
                EXPECT_TRUE(espera->executou());
            }
            EXPECT_EQ(itens(*tipo, 12, 1), QStringList{QStringLiteral("1:SALA")}) << "the blank item 1 is filled, none added";
            {
                std::unique_ptr<EsperaModal<TFrm_Vistoria>> espera(preencher(QStringLiteral("cozinha"), QStringLiteral("Azulejos")));
                p.BtnIncluirItem->click();
            }
            // Item 1 is no longer blank, so this second inclusion adds a row with the number 1 + 1
            // = 2. The memo then shows "Azulejos", which means that the new item became the
            // selected one.
            EXPECT_EQ(itens(*tipo, 12, 1), (QStringList{QStringLiteral("1:SALA"), QStringLiteral("2:COZINHA")}));
            EXPECT_EQ(p.DBGridItens->dataSource()->dataSet()->recordCount(), 2);
            EXPECT_EQ(p.DBMemoSituacao->toPlainText(), QStringLiteral("Azulejos"));
            EXPECT_EQ(ler(QStringLiteral("select %1 from %2 where %3 = 2").arg(tipo->coluna("DATA"), tipo->tabela, tipo->coluna("ITEM"))).toDate(),
                      QDate(2026, 3, 10));
        });
    }
    // Creating an inspection and filling items asks nothing and warns of nothing, for both kinds.
    EXPECT_TRUE(dialogos.pedidos().isEmpty()) << dialogos.textos().join(u'|').toStdString();
}

// The item numbers of inspection 2 are 1, 2 and 4, with a gap on purpose. The next number is the
// highest plus one, 4 + 1 = 5; filling the gap would give 3 and counting the rows would give 4.
TEST_F(Vistorias, IncluirItemVaiParaAUltimaVistoriaENumeroSegueOMaior)
{
    item(VistoriaDeEntrada(), 12, 1, 1, "QUARTO");
    for (int n : {1, 2, 4})
        item(VistoriaDeEntrada(), 12, 2, n, "PECA");
    naPagina(12, VistoriaDeEntrada(), [&](TFrm_Cad_Imoveis &t, PaginaVistoria &p) {
        capturarEmTelaPequena(t, "vistoria-entrada");
        ASSERT_EQ(listadas(p), 2);
        // Selecting inspection 1 first is what makes the test meaningful: the item must go to
        // inspection 2 although another one is selected.
        p.DBGridVistorias->dataSource()->dataSet()->first();
        ASSERT_EQ(p.VistoriaSelecionada()->codigo, 1) << "an older inspection selected";
        EsperaModal<TFrm_Vistoria> espera([](TFrm_Vistoria &e) {
            QTest::keyClicks(e.EdtDescr, QStringLiteral("banheiro"));
            e.DBMemoDescricao->setFocus();
            QTest::keyClicks(e.DBMemoDescricao, QStringLiteral("Box"));
            capturar(e, "vistoria-item");
            e.BtnOK->click();
        });
        p.BtnIncluirItem->click();
        EXPECT_EQ(p.VistoriaSelecionada()->codigo, 2) << "the list shows where the item went";
    });
    EXPECT_EQ(itens(VistoriaDeEntrada(), 12, 1), QStringList{QStringLiteral("1:QUARTO")});
    EXPECT_EQ(itens(VistoriaDeEntrada(), 12, 2).constLast(), QStringLiteral("5:BANHEIRO"));
    // The new item takes 2026-02-01, the date of the inspection's existing rows, and not the
    // clock's 2026-03-10. Item number 5 occurs once in the table, so no filter by inspection is
    // needed.
    EXPECT_EQ(ler(QStringLiteral("select VI_DATA from VISTORIA where VI_ITEM = 5")).toDate(), QDate(2026, 2, 1));
}

// The first half tries to save with the situation deleted: the editor warns and stays open. The
// second half types new values and leaves by Cancelar. Afterwards the piece must still be "SALA"
// and the situation "ok", as inserted.
TEST_F(Vistorias, EditorRecusaCamposVaziosECancelarNadaGrava)
{
    item(VistoriaDeSaida(), 12, 1, 1, "SALA");
    naPagina(12, VistoriaDeSaida(), [&](TFrm_Cad_Imoveis &, PaginaVistoria &p) {
        EsperaModal<TFrm_Vistoria> espera([&](TFrm_Vistoria &e) {
            EXPECT_EQ(e.DBTDescricao->text(), QStringLiteral("0012"));
            EXPECT_EQ(e.DBTEndereco->text(), QStringLiteral("AV BRASIL 12"));
            e.DBMemoDescricao->selectAll();
            QTest::keyClick(e.DBMemoDescricao, Qt::Key_Delete);
            e.BtnOK->click();
            EXPECT_TRUE(e.isVisible());
            e.DBMemoDescricao->setFocus();
            QTest::keyClicks(e.DBMemoDescricao, QStringLiteral("   "));
            e.EdtDescr->setFocus();
            e.EdtDescr->selectAll();
            QTest::keyClicks(e.EdtDescr, QStringLiteral("varanda"));
            e.BtnCancelar->click();
        });
        dialogos.responder(Dialogos::Ok);
        p.BtnAlterarItem->click();
        EXPECT_TRUE(espera.executou());
    });
    // One message in the whole list: the refused save raised it, and cancelling with typed changes
    // asked nothing more.
    EXPECT_EQ(dialogos.textos(), QStringList{TFrm_Vistoria::MensagemCamposVazios()});
    EXPECT_EQ(itens(VistoriaDeSaida(), 12, 1), QStringList{QStringLiteral("1:SALA")});
    EXPECT_EQ(ler(QStringLiteral("select VS_DESCRICAO from VISTORIASAIDA")).toString(), QStringLiteral("ok"));
}

// Starts with inspection 1 holding one item and inspection 2 holding two. A refused deletion keeps
// the item; an accepted one removes the last row of inspection 1 and so the inspection itself, and
// the selection moves to 2. Deleting inspection 2 takes both of its items and empties the table.
TEST_F(Vistorias, ExcluirItemEVistoriaPerguntandoAntes)
{
    item(VistoriaDeEntrada(), 12, 1, 1, "SALA");
    for (int n : {1, 2})
        item(VistoriaDeEntrada(), 12, 2, n, "QUARTO");
    naPagina(12, VistoriaDeEntrada(), [&](TFrm_Cad_Imoveis &, PaginaVistoria &p) {
        ds::DataSet &lista = *p.DBGridVistorias->dataSource()->dataSet();
        lista.first();
        dialogos.responder(Dialogos::Nao);
        p.BtnExcluirItem->click();
        EXPECT_EQ(itens(VistoriaDeEntrada(), 12, 1).size(), 1);
        dialogos.responder(Dialogos::Sim);
        p.BtnExcluirItem->click();
        EXPECT_EQ(listadas(p), 1) << "the only item gone, the inspection leaves the list";
        EXPECT_EQ(p.VistoriaSelecionada()->codigo, 2);
        dialogos.responder(Dialogos::Sim);
        p.BtnExcluirVistoria->click();
        EXPECT_EQ(listadas(p), 0);
        EXPECT_FALSE(p.BtnExcluirVistoria->isEnabled());
        EXPECT_FALSE(p.BtnAlterarItem->isEnabled());
        // With the list empty, "include item" still answers a first click, with the semVistoria
        // message. Qt ignores click() on a disabled button, so that message in the list below
        // shows the button was enabled until then. After it, this button and the templates button
        // are disabled.
        dialogos.responder(Dialogos::Ok);
        p.BtnIncluirItem->click();
        EXPECT_FALSE(p.BtnIncluirItem->isEnabled());
        EXPECT_FALSE(p.BtnModelos->isEnabled());
    });
    EXPECT_EQ(dialogos.textos(), (QStringList{QStringLiteral("Deseja realmente excluir o item selecionado?"),
                                              QStringLiteral("Deseja realmente excluir o item selecionado?"),
                                              QStringLiteral("Deseja realmente excluir esta Vistoria?"),
                                              VistoriaDeEntrada().semVistoria}));
    EXPECT_EQ(ler(QStringLiteral("select count(*) from VISTORIA")).toInt(), 0);
}

// Offers an empty template, then a full one refused, then the same one accepted. The first two
// attempts must leave the blank item in place; the third replaces it with the template's items
// under their own numbers, 1 and 3.
TEST_F(Vistorias, UsarModeloPerguntaESubstituiOsItensDeUmaVez)
{
    modelo(1, "Apartamento", {{1, "SALA"}, {3, "COZINHA"}});
    modelo(2, "Vazio", {});
    naPagina(13, VistoriaDeSaida(), [&](TFrm_Cad_Imoveis &, PaginaVistoria &p) {
        p.BtnIncluirVistoria->click();
        // Picks a template and presses OK, then hands the dialog to depois. When the choice was
        // refused the dialog is still open, so depois has to close it or the click on BtnModelos
        // would not return. Inside this lambda modelo is the template code and hides the fixture's
        // helper of that name.
        const auto escolher = [&](int modelo, std::function<void(TFrmVistoriaModeloConsulta &)> depois) {
            EsperaModal<TFrmVistoriaModeloConsulta> espera([&](TFrmVistoriaModeloConsulta &d) {
                capturar(d, "vistoria-modelos");
                EXPECT_EQ(d.LblTitulo->text(), QStringLiteral("Modelos de Vistoria de Imóvel"));
                ASSERT_TRUE(d.DBGrid1->dataSource()->dataSet()->locate(QStringLiteral("VM_CODIGO"), modelo));
                d.BtnOK->click();
                depois(d);
            });
            p.BtnModelos->click();
            EXPECT_TRUE(espera.executou());
        };
        dialogos.responder(Dialogos::Ok);
        escolher(2, [](TFrmVistoriaModeloConsulta &d) {
            EXPECT_TRUE(d.isVisible()) << "an empty template would only erase the inspection";
            d.BtnCancelar->click();
        });
        dialogos.responder(Dialogos::Nao);
        escolher(1, [](TFrmVistoriaModeloConsulta &d) {
            EXPECT_TRUE(d.isVisible());
            d.BtnCancelar->click();
        });
        EXPECT_EQ(itens(VistoriaDeSaida(), 13, 1), QStringList{QStringLiteral("1:")});
        dialogos.responder(Dialogos::Sim);
        escolher(1, [](TFrmVistoriaModeloConsulta &) {});
        EXPECT_EQ(p.DBGridItens->dataSource()->dataSet()->recordCount(), 2);
    });
    EXPECT_EQ(itens(VistoriaDeSaida(), 13, 1), (QStringList{QStringLiteral("1:SALA"), QStringLiteral("3:COZINHA")}));
    EXPECT_EQ(ler(QStringLiteral("select count(*) from VISTORIASAIDA where VS_DATA = '2026-03-10'")).toInt(), 2);
    // One message for each attempt: the notice on the empty template, then the replacement
    // question twice. Index 1 is therefore the question that was answered with no.
    ASSERT_EQ(dialogos.textos().size(), 3);
    EXPECT_EQ(dialogos.textos().at(1), TFrmVistoriaModeloConsulta::PerguntaSubstituir());
}

// Either right set to "C" is enough by itself to take the writing buttons away, so the rights are
// cleared between the two rounds. Questions are accepted beforehand, so that a refused answer
// cannot be what stops a write.
TEST_F(Vistorias, UsuarioDeConsultaNaoVeNemRodaOQueGrava)
{
    item(VistoriaDeEntrada(), 12, 1, 1, "SALA");
    dialogos.aceitarTodos();
    for (const char *direito : {"US_CADIMOVEIS", "US_CADIMOVEISVISTORIA"}) {
        direitos.clear();
        direitos.insert(QString::fromLatin1(direito), QStringLiteral("C"));
        naPagina(12, VistoriaDeEntrada(), [&](TFrm_Cad_Imoveis &, PaginaVistoria &p) {
            EXPECT_EQ(listadas(p), 1);
            // isVisibleTo asks whether the button would show if the page did, so the result does
            // not depend on the windows around it.
            for (QPushButton *b : {p.BtnModelos, p.BtnIncluirItem, p.BtnAlterarItem, p.BtnExcluirItem, p.BtnIncluirVistoria, p.BtnExcluirVistoria})
                EXPECT_FALSE(b->isVisibleTo(&p)) << b->objectName().toStdString();
            // The handlers are called directly, as a hidden button is no barrier to another path
            // in the code. They have to check the right themselves and return without writing.
            p.IncluirVistoriaClick();
            p.ExcluirVistoriaClick();
        });
    }
    EXPECT_EQ(ler(QStringLiteral("select count(*) from VISTORIA")).toInt(), 1);
}
