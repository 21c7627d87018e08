// The visit registry by clicks and keys on a real database: conclusion and
// reactivation (the property's status untouched), liquidation into the
// rental and sale registries, a reservation from a visit, a new visit typed
// (the accompanied-visit warning, a property not open to visits, the typed
// visitor), the look-ups, the conversion into a client, the documents,
// rights "C" and the quick search.
#include "Captura.h"
#include "DataModuloTeste.h"
#include "RegistroPreservado.h"
#include "EscolhaConsulta.h"
#include "GravadorDialogos.h"
#include "RelogioTeste.h"
#include "TelaAgendaTeste.h"
#include "clients/UCad_Clientes.h"
#include "common/data/UDM_2.h"
#include "common/data/UDMSearch.h"
#include "common/forms/AmbienteCadastros.h"
#include "common/forms/RegistroJanelas.h"
#include "common/library/DireitosUsuario.h"
#include "common/library/ExecucaoAcoes.h"
#include "contracts/UCad_Locacoes.h"
#include "documents/RegistroGeradores.h"
#include "platform/data/DataSource.h"
#include "platform/data/Provider.h"
#include "platform/data/SqlQuery.h"
#include "prospects/JanelasReservas.h"
#include "prospects/UCad_Reservas.h"
#include "prospects/UCad_Visitas.h"
#include "sales/UCad_Vendas.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace cad_visitas_teste {

// Each test gets a database seeded by the constructor and drives the visit registry by mouse and
// keyboard over m.dm.cds_visitas. Dialogs go to the recorder, while actions that open another
// registry go through the executor into aberta, where novo() gives access to the dataset being
// inserted. Results are checked on the widgets, in the dataset and again by SQL. The hooks for
// rights, environment, actions and windows live outside the fixture and hold lambdas over this, so
// what a test installs has to be taken out in the destructor.
class CadVisitasTest : public ::testing::Test
{
protected:
    CadVisitasTest()
    {
        // The map is read when a right is asked for, not now. A column absent from it answers "S",
        // so a test restricts a right by inserting it before abrir() builds the window.
        DireitosUsuario::DefinirFonte([this](const QString &coluna) { return direitos.value(coluna, QStringLiteral("S")); });
        Ambiente().CadastrosEmBranco = [this] { return m.dm.CadastrosEmBranco(); };
        // Replaces the recalculation with a list of the properties asked for. An empty list at the
        // end of a test shows that the visit did not request a new property status.
        m.dm.AtualizarStatusImovel = [this](int imovel) { statusRecalculado << imovel; };
        dialogos.aceitarTodos();
        // Property 2 carries both visits and one active reservation at place 1. That reservation
        // makes the rental refuse the property and puts the next reservation at place 2; visit 1
        // is for renting (interest A, client 2) and visit 2 for buying (interest C, no client
        // code).
        for (const char *sql : {
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (1, 'DONO')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_LOCATARIO, CL_COMPRADOR, CL_EXCLUIDO, CL_FONERES, CL_RG) "
                 "values (2, 'LUCAS', 'S', 'S', 'N', '4133330000', '123')",
                 "insert into INTERESSADOS (IN_CODIGO, IN_NOME, IN_FONE, IN_TRABALHO) values (5, 'PEDRO', '4199990000', 'BANCO')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_ATIVO, IM_EXCLUIDO, IM_STATUS, IM_OFERTA_VENDA, "
                 "IM_OFERTA_LOCACAO) values (2, 'AV. BRASIL, 200', 1, 'S', 'N', 'D', 'S', 'S')",
                 // Offered for sale only, visits accompanied.
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_ATIVO, IM_EXCLUIDO, IM_STATUS, IM_OFERTA_VENDA, "
                 "IM_OFERTA_LOCACAO, IM_VISITASACOMPANHADAS) values (3, 'RUA XV, 30', 1, 'S', 'N', 'D', 'S', 'N', 'S')",
                 // Rented and offered for sale: a reservation may take it, a visit not.
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_ATIVO, IM_EXCLUIDO, IM_STATUS, IM_OFERTA_VENDA, "
                 "IM_OFERTA_LOCACAO) values (4, 'RUA QUATRO, 40', 1, 'S', 'N', 'L', 'S', 'N')",
                 "insert into VISITAS (VS_CODIGO, VS_IMOVEL, VS_NOME, VS_DATAVISITA, VS_STATUS, VS_TIPOCLIENTE, VS_CLIENTE, "
                 "VS_TIPOINTERESSE, VS_VALORPROPOSTO) values (1, 2, 'LUCAS', '2025-03-01', 'A', 'C', 2, 'A', 1500)",
                 "insert into VISITAS (VS_CODIGO, VS_IMOVEL, VS_NOME, VS_DATAVISITA, VS_STATUS, VS_TIPOCLIENTE, VS_TIPOINTERESSE, "
                 "VS_VALORPROPOSTO, VS_FONE, VS_TRABALHO) values (2, 2, 'MARIA', '2025-03-01', 'A', 'S', 'C', 300000, '4130300000', 'LOJA')",
                 "insert into RESERVAS (RE_CODIGO, RE_IMOVEL, RE_NOME, RE_DATARESERVA, RE_DATAATE, RE_STATUS, RE_PRIORIDADE) "
                 "values (1, 2, 'JOSE', '2025-03-01', '2025-03-10', 'A', 1)",
             })
            m.executar(QString::fromUtf8(sql));
        // Stands in for the application's action handling: one registry window at a time, built on
        // the fixture's own data modules. An action without a branch here is still recorded in
        // acoes, but opens nothing.
        ExecucaoAcoes::DefinirExecutor([this](const QString &acao, bool) {
            // Deleting the window also clears the QPointer, so an action that matches no branch
            // leaves aberta null and the show below is skipped. References to the earlier window
            // must not be used after this.
            delete aberta.data();
            if (acao == u"Cad_Locacoes")
                aberta = new TFrm_Cad_Locacoes(nullptr, m.dm);
            else if (acao == u"Cad_Vendas")
                aberta = new TFrm_Cad_Vendas(nullptr, m.dm, dm2);
            else if (acao == u"Cad_Reservas")
                aberta = new TFrm_Cad_Reservas(nullptr, m.dm);
            else if (acao == u"Cad_Clientes")
                aberta = new TFrm_Cad_Clientes(nullptr, m.dm, dm2);
            acoes << acao;
            if (aberta)
                aberta->show();
        });
    }
    // The windows go first, while the data modules they were built on and the hooks they may call
    // still exist. A QPointer does not own its object, so without these deletes the windows would
    // outlive m. The hooks are cleared next because their lambdas point into this fixture.
    ~CadVisitasTest() override
    {
        delete aberta.data();
        delete janela.data();
        DireitosUsuario::DefinirFonte({});
        Ambiente() = {};
        ExecucaoAcoes::DefinirExecutor({});
        for (const QString &c : std::as_const(registradas))
            RegistroJanelas::Principal().RemoverJanela(c);
    }

    // The text "2" selects by property code, and both seeded visits are of property 2, so the list
    // opens with two rows. A visit of another property is not in the list until pesquisar() asks
    // for it.
    TFrm_Cad_Visitas &abrir() { return MostrarRegistroPesquisando(janela, new TFrm_Cad_Visitas(nullptr, m.dm), QStringLiteral("2")); }

    void pesquisar(const QString &texto) { PesquisarNoRegistro(*janela, texto); }

    // Moves the shared dataset, and the window follows its current row. The ASSERT leaves only
    // this helper: after a failed locate the test goes on with the row it was on.
    void ir(int codigo) { ASSERT_TRUE(m.dm.cds_visitas.locate(QStringLiteral("VS_CODIGO"), codigo)); }

    // Visit 2's mobile typed from a click in the middle of its empty box.
    TFrm_Cad_Visitas &digitarCelularDaVisita2()
    {
        // The caller gets the window with the number typed but not saved, and decides what happens
        // before BtnGravar is pressed.
        TFrm_Cad_Visitas &j = abrir();
        ir(2);
        j.PageControl1->setCurrentWidget(j.TSCadastro);
        QTest::mouseClick(j.EdtCelular, Qt::LeftButton, {}, j.EdtCelular->rect().center());
        // Lets the events queued by the click run before the first key, so that a cursor position
        // set in response to the click is already in place when typing starts.
        QApplication::processEvents();
        QTest::keyClicks(j.EdtCelular, QStringLiteral("11987654321"));
        return j;
    }

    // Asks the database instead of cds_visitas, so it proves that the change was stored and not
    // just shown. The tests meet "A" for an active visit, "B" for a concluded one and "L" for a
    // liquidated one.
    QString status(int codigo) const
    {
        return m.ler(QStringLiteral("select VS_STATUS from VISITAS where VS_CODIGO = %1").arg(codigo)).toString();
    }

    // Notes the class so that the destructor removes it from the main registry. Otherwise a
    // factory with captures from this test would remain for the following ones.
    void registrar(const QString &classe, RegistroJanelas::Fabrica fabrica)
    {
        registradas << classe;
        RegistroJanelas::Principal().RegistrarJanela(classe, std::move(fabrica));
    }

    // Dereferences aberta, so an action must have opened a window first. Ask again after each
    // action, since the executor replaces the window.
    ds::DataSet &novo() const { return *aberta->DtSrc->dataSet(); }

    QHash<QString, QString> direitos;
    RegistroPreservado registro;  // first: put back after the windows are gone
    // Has to be declared before dm2 and busca, which are built from m.dm. Members are destroyed in
    // reverse order, so those two also go before it.
    DataModuloTeste m;
    TDM_2 dm2{m.dm};
    TDMSearch busca{m.dm};
    // The same day as the seeded visits and the start of the seeded reservation, which runs to the
    // 10th.
    RelogioTeste relogio{QDate(2025, 3, 1)};
    GravadorDialogos dialogos;
    QPointer<TFrm_Cad_Visitas> janela;
    QPointer<TFrm_Cad_Pai> aberta;
    QStringList acoes;
    QStringList registradas;
    QList<int> statusRecalculado;
};

TEST_F(CadVisitasTest, ConclusionAndReactivationLeaveThePropertyAlone)
{
    TFrm_Cad_Visitas &j = abrir();
    EXPECT_EQ(j.windowTitle(), QStringLiteral("VISITAS - Cadastro"));
    EXPECT_EQ(m.dm.cds_visitas.recordCount(), 2);
    EXPECT_EQ(PrimeirasColunas(j, 6), (QStringList{"VS_CODIGO", "STATUS", "IM_ENDERECO", "VS_NOME", "INTERESSE", "VS_VALORPROPOSTO"}));
    EXPECT_FALSE(j.BtnRelatorio->isVisible());
    ir(2);
    EXPECT_EQ(j.BtnBaixar->text(), QStringLiteral("&Concluir"));
    // The same button serves both directions: on an active visit it stores "B" and becomes
    // Reativar with tag 1, and on a concluded one it returns the visit to "A".
    QTest::mouseClick(j.BtnBaixar, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Visita \"conluída\" com sucesso!"));
    EXPECT_EQ(status(2), QStringLiteral("B"));
    EXPECT_EQ(j.BtnBaixar->text(), QStringLiteral("&Reativar"));
    EXPECT_EQ(j.BtnBaixar->property("tag").toInt(), 1);
    EXPECT_FALSE(j.BtnAlugar->isEnabled());
    EXPECT_FALSE(j.BtnReservar->isEnabled());
    EXPECT_TRUE(j.RGStatus->button(1)->isChecked());

    // A sale of the property since then does not stop it.
    m.executar(QStringLiteral("insert into VENDAS (VE_CODIGO, VE_IMOVEL) values (1, 2)"));
    QTest::mouseClick(j.BtnBaixar, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Visita \"reativada\" com sucesso!"));
    EXPECT_EQ(status(2), QStringLiteral("A"));
    EXPECT_EQ(j.BtnBaixar->text(), QStringLiteral("&Concluir"));
    EXPECT_TRUE(statusRecalculado.isEmpty()) << "a visit never changes the property's status";

    // A click in the corner of the group box, not on one of its options: even there the user is
    // told that the status changes only through the toolbar buttons.
    QTest::mouseClick(j.GBStatus, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Para alterar o status você deve utilizar os botões \"Reservar\", \"Liquidar\" ou "
                                                      "\"Concluir\" da barra superior!"));
    EXPECT_EQ(j.RGStatus->buttons().size(), 4);
    capturarEmTelaPequena(j, "visitas-lista");
}

TEST_F(CadVisitasTest, LiquidationOpensTheRentalOrTheSaleRegistry)
{
    TFrm_Cad_Visitas &j = abrir();

    // Renting: the property is refused while its reservation is active.
    ir(1);
    // Both answers are set before the click, because the dialogs come up while the click is still
    // being handled.
    dialogos.responder(Dialogos::Ok);
    dialogos.responder(Dialogos::Sim);
    QTest::mouseClick(j.BtnAlugar, Qt::LeftButton);
    EXPECT_EQ(status(1), QStringLiteral("L"));
    ASSERT_TRUE(aberta);
    EXPECT_EQ(acoes, QStringList{QStringLiteral("Cad_Locacoes")});
    EXPECT_EQ(novo().state(), ds::DataSetState::Insert);
    // The refused property is left out, but the rest of the visit is carried over: its proposed
    // value of 1500 and client 2 as the tenant. The refusal shows the property code padded to four
    // digits, "0002".
    EXPECT_TRUE(novo().field(QStringLiteral("LO_IMOVEL")).isNull());
    EXPECT_TRUE(dialogos.textos().join(u'|').contains(QStringLiteral("Desculpe, não será possivel alugar o imóvel código \"0002\"")))
        << dialogos.textos().join(u'|').toStdString();
    EXPECT_EQ(novo().field(QStringLiteral("LO_VALOR")).asCurrency(), Currency::fromVariant(1500));
    EXPECT_EQ(novo().field(QStringLiteral("LO_LOCATARIO")).asInteger(), 2);
    novo().cancel();
    EXPECT_EQ(j.BtnBaixar->text(), QStringLiteral("&Reativar"));

    // Buying, answered No: the liquidation stands, nothing opens.
    ir(2);
    // The rental action is still in the list; without clearing it the check that answering No
    // opens nothing would fail.
    acoes.clear();
    dialogos.responder(Dialogos::Nao);
    QTest::mouseClick(j.BtnAlugar, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Visita \"liquidada\" com sucesso! Deseja cadastrar a locação/venda?"));
    EXPECT_EQ(status(2), QStringLiteral("L"));
    EXPECT_TRUE(acoes.isEmpty());

    // Reactivated and liquidated again once the reservation is gone: the sale takes the property.
    m.executar(QStringLiteral("delete from RESERVAS"));
    // The visit is "L" here, so this button reads Reativar and brings it back to "A" before it is
    // liquidated a second time.
    QTest::mouseClick(j.BtnBaixar, Qt::LeftButton);
    dialogos.responder(Dialogos::Sim);
    QTest::mouseClick(j.BtnAlugar, Qt::LeftButton);
    ASSERT_TRUE(aberta);
    // The interest picks the registry: visit 2 has "C" and goes to the sales, where visit 1 with
    // "A" went to the rentals. With the reservation deleted, property 2 is now accepted together
    // with the proposed 300000.
    EXPECT_EQ(acoes, QStringList{QStringLiteral("Cad_Vendas")});
    EXPECT_EQ(novo().field(QStringLiteral("VE_IMOVEL")).asInteger(), 2);
    EXPECT_EQ(novo().field(QStringLiteral("VE_VALORTOTAL")).asCurrency(), Currency::fromVariant(300000));
    novo().cancel();
}

TEST_F(CadVisitasTest, ReservingFromAVisitStartsAReservationAtTheEndOfTheQueue)
{
    TFrm_Cad_Visitas &j = abrir();
    ir(1);
    EXPECT_FALSE(j.BtnReservar->isEnabled()) << "waits for the reservation registry";
    RegistrarJanelasReservas(RegistroJanelas::Principal(), [this] { return &m.dm; });
    // These three names are registered in one call that does not pass through registrar(), so they
    // are noted by hand for the destructor to remove.
    registradas << QStringLiteral("TFrm_Cad_Reservas") << QStringLiteral("TFrm_Cad_Visitas") << QStringLiteral("TFrm_FiltroReservas");
    // The registry was registered after the window opened, so the buttons are worked out again
    // here.
    j.AtualizarBotoes();
    ASSERT_TRUE(j.BtnReservar->isEnabled());

    dialogos.responder(Dialogos::Nao);
    QTest::mouseClick(j.BtnReservar, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Deseja realmente efetuar a reserva deste imóvel?"));
    EXPECT_TRUE(acoes.isEmpty());

    dialogos.responder(Dialogos::Sim);
    QTest::mouseClick(j.BtnReservar, Qt::LeftButton);
    ASSERT_EQ(acoes, QStringList{QStringLiteral("Cad_Reservas")});
    ASSERT_TRUE(qobject_cast<TFrm_Cad_Reservas *>(aberta.data()));
    ds::DataSet &re = novo();
    ASSERT_EQ(re.state(), ds::DataSetState::Insert);
    EXPECT_EQ(re.field(QStringLiteral("RE_IMOVEL")).asInteger(), 2);
    // The seeded reservation holds place 1 of property 2's queue, so the new one is offered place
    // 2.
    EXPECT_EQ(re.field(QStringLiteral("RE_PRIORIDADE")).asInteger(), 2);
    EXPECT_EQ(re.field(QStringLiteral("IM_ENDERECO")).asString(), QStringLiteral("AV. BRASIL, 200"));
    // The property as if typed there: its owner; the person is chosen on the reservation.
    EXPECT_EQ(re.field(QStringLiteral("CL_NOME")).asString(), QStringLiteral("DONO"));
    EXPECT_TRUE(re.field(QStringLiteral("RE_NOME")).isNull());
    EXPECT_EQ(status(1), QStringLiteral("A")) << "the visit itself stays";
    re.cancel();

    // A property offered for sale only makes the reservation a purchase.
    m.executar(QStringLiteral("insert into VISITAS (VS_CODIGO, VS_IMOVEL, VS_NOME, VS_DATAVISITA, VS_STATUS, VS_TIPOCLIENTE, "
                              "VS_TIPOINTERESSE) values (3, 3, 'RITA', '2025-03-01', 'A', 'S', 'C')"));
    // The list is still searched by property 2: property 3's visit is searched for.
    pesquisar(QStringLiteral("3"));
    ir(3);
    dialogos.responder(Dialogos::Sim);
    QTest::mouseClick(j.BtnReservar, Qt::LeftButton);
    // Asked for again because the second click deleted the first reservation window and opened
    // another.
    ds::DataSet &compra = novo();
    ASSERT_EQ(compra.state(), ds::DataSetState::Insert);
    EXPECT_EQ(compra.field(QStringLiteral("RE_IMOVEL")).asInteger(), 3);
    // Property 3 has sale "S" and rental "N", which leaves purchase as the one possible interest:
    // "C" is filled in and locked.
    EXPECT_EQ(compra.field(QStringLiteral("RE_TIPOINTERESSE")).asString(), QStringLiteral("C"));
    EXPECT_TRUE(compra.field(QStringLiteral("RE_TIPOINTERESSE")).readOnly());
    compra.cancel();
}

TEST_F(CadVisitasTest, ANewVisitTypedWithItsVisitor)
{
    TFrm_Cad_Visitas &j = abrir();
    QTest::mouseClick(j.BtnIncluir, Qt::LeftButton);
    ds::ClientDataSet &vs = m.dm.cds_visitas;
    ASSERT_EQ(vs.state(), ds::DataSetState::Insert);
    EXPECT_EQ(j.PageControl1->currentWidget(), j.TSCadastro);
    EXPECT_EQ(QApplication::focusWidget(), j.EdtImovel);
    EXPECT_TRUE(j.CBChaves->isChecked());
    EXPECT_EQ(vs.field(QStringLiteral("VS_TIPOINTERESSE")).asString(), QStringLiteral("C"));

    // One property code as typed, the first dialog expected on leaving the box, and the address
    // shown afterwards, which is empty when the property is refused.
    struct Caso
    {
        const char *codigo;
        const char *mensagem;
        const char *endereco;
    };
    // The order matters: property 4 is refused, while property 3 only brings a warning and stays
    // in the visit. The checks after the loop and the final save rely on property 3.
    const Caso casos[] = {
        {"4", "não foram encontrados IMÓVEIS com este código ou ele já está locado/vendido. Por favor, informe outro imóvel", ""},
        {"3", "ATENÇÃO! Este imóvel permite visitas somente acompanhadas.", "RUA XV, 30"},
    };
    for (const Caso &c : casos) {
        dialogos.limpar();
        j.EdtImovel->setFocus();
        // With the text selected the typed digit replaces what the box holds; otherwise the second
        // code could be added to the first.
        j.EdtImovel->selectAll();
        QTest::keyClicks(j.EdtImovel, QString::fromLatin1(c.codigo));
        // The code is looked up when the focus leaves the box, so moving to another field is what
        // triggers the dialog.
        j.EdtDataVisita->setFocus();
        ASSERT_FALSE(dialogos.pedidos().isEmpty()) << c.codigo;
        EXPECT_EQ(dialogos.pedidos().first().texto, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(j.EdtEndereco->text(), QString::fromUtf8(c.endereco));
    }
    // Offered for sale only: the interest is fixed.
    EXPECT_TRUE(vs.field(QStringLiteral("VS_TIPOINTERESSE")).readOnly());
    EXPECT_EQ(j.EdtProprietarioNome->text(), QStringLiteral("DONO"));

    // The visitor by a typed code: the name and the rest come with it.
    QTest::mouseClick(j.RGTipoCliente->button(1), Qt::LeftButton);
    ASSERT_TRUE(j.EdtInteressado->isVisible());
    dialogos.limpar();
    j.EdtInteressado->setFocus();
    // No seeded prospect has code 99, so the dialog appears and the name stays null. Code 5 then
    // brings PEDRO and his workplace.
    QTest::keyClicks(j.EdtInteressado, QStringLiteral("99"));
    j.EdtValor->setFocus();
    ASSERT_FALSE(dialogos.pedidos().isEmpty());
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("não foram encotrados registros com este código no cadastro de Clientes."));
    EXPECT_TRUE(vs.field(QStringLiteral("VS_NOME")).isNull());
    j.EdtInteressado->setFocus();
    j.EdtInteressado->selectAll();
    QTest::keyClicks(j.EdtInteressado, QStringLiteral("5"));
    j.EdtValor->setFocus();
    EXPECT_EQ(vs.field(QStringLiteral("VS_NOME")).asString(), QStringLiteral("PEDRO"));
    EXPECT_EQ(vs.field(QStringLiteral("VS_TRABALHO")).asString(), QStringLiteral("BANCO"));
    EXPECT_EQ(j.EdtPessoaNome->text(), QStringLiteral("PEDRO"));
    EXPECT_TRUE(j.EdtNome->isReadOnly());
    capturarEmTelaPequena(j, "visitas-cadastro");

    j.EdtHoraPrevista->setFocus();
    // Typing starts at the first position so that the digits fill the box from the left: "1530" is
    // stored in VS_HORAATE as 15:30.
    j.EdtHoraPrevista->setCursorPosition(0);
    QTest::keyClicks(j.EdtHoraPrevista, QStringLiteral("1530"));
    j.EdtValor->setFocus();
    dialogos.limpar();
    QTest::mouseClick(j.BtnGravar, Qt::LeftButton);
    ASSERT_EQ(vs.state(), ds::DataSetState::Browse) << dialogos.textos().join(u'|').toStdString();
    // The seeded visits are 1 and 2, so the new one is expected under code 3.
    EXPECT_EQ(m.ler(QStringLiteral("select VS_INTERESSADO from VISITAS where VS_CODIGO = 3")).toInt(), 5);
    EXPECT_EQ(m.ler(QStringLiteral("select VS_HORAATE from VISITAS where VS_CODIGO = 3")).toTime(), QTime(15, 30));
    EXPECT_TRUE(statusRecalculado.isEmpty());
}

// The property look-up and the person look-ups, by button and by F3.
TEST_F(CadVisitasTest, TheLookUpsFillTheVisit)
{
    TFrm_Cad_Visitas &j = abrir();
    QTest::mouseClick(j.BtnIncluir, Qt::LeftButton);
    ds::ClientDataSet &vs = m.dm.cds_visitas;
    QString titulo;
    // Prepared before the click, because the look-up opens and is answered while the click is
    // being handled. It also writes the look-up's title into titulo, which is cleared between uses
    // so that an old title cannot satisfy a check.
    EscolherNaConsulta(&titulo);
    QTest::mouseClick(j.BtnImovel, Qt::LeftButton);
    EXPECT_EQ(titulo, QStringLiteral("IMÓVEIS EM OFERTA - Consulta"));
    EXPECT_EQ(vs.field(QStringLiteral("VS_IMOVEL")).asInteger(), 2) << "first by address, the rented one left out";
    EXPECT_EQ(j.EdtEndereco->text(), QStringLiteral("AV. BRASIL, 200"));
    EXPECT_EQ(j.EdtProprietarioNome->text(), QStringLiteral("DONO"));

    // A client for renting: the tenants' list, by F3 in the code box.
    QTest::mouseClick(j.RGTipoInteresse->button(1), Qt::LeftButton);
    QTest::mouseClick(j.RGTipoCliente->button(0), Qt::LeftButton);
    titulo.clear();
    EscolherNaConsulta(&titulo);
    QTest::keyClick(j.EdtCliente, Qt::Key_F3);
    EXPECT_EQ(titulo, QStringLiteral("CLIENTES - Consulta"));
    EXPECT_EQ(vs.field(QStringLiteral("VS_CLIENTE")).asInteger(), 2);
    EXPECT_EQ(vs.field(QStringLiteral("VS_NOME")).asString(), QStringLiteral("LUCAS"));
    EXPECT_EQ(vs.field(QStringLiteral("VS_RG")).asString().trimmed(), QStringLiteral("123"));
    EXPECT_FALSE(j.BtnCadastrar->isEnabled()) << "already a client";

    // The name box's text is the prospect look-up's search.
    QTest::mouseClick(j.RGTipoCliente->button(1), Qt::LeftButton);
    EXPECT_EQ(j.EdtPessoaNome->text(), QStringLiteral("LUCAS"));
    // Lower case on purpose: "ped" still has to find PEDRO, prospect 5. Until here the box holds
    // LUCAS, left over from the client chosen before.
    j.EdtPessoaNome->setText(QStringLiteral("ped"));
    titulo.clear();
    EscolherNaConsulta(&titulo);
    QTest::mouseClick(j.BtnPessoa, Qt::LeftButton);
    EXPECT_EQ(titulo, QStringLiteral("INTERESSADOS - Consulta"));
    EXPECT_EQ(vs.field(QStringLiteral("VS_INTERESSADO")).asInteger(), 5);
    EXPECT_EQ(j.EdtPessoaNome->text(), QStringLiteral("PEDRO"));
    EXPECT_TRUE(j.BtnCadastrar->isEnabled());
    vs.cancel();
}

TEST_F(CadVisitasTest, TheVisitorBecomesAClient)
{
    TFrm_Cad_Visitas &j = abrir();
    ir(2);
    QTest::mouseClick(j.BtnCadastrar, Qt::LeftButton);
    ASSERT_EQ(acoes, QStringList{QStringLiteral("Cad_Clientes")});
    ASSERT_TRUE(aberta);
    ds::DataSet &cl = novo();
    ASSERT_EQ(cl.state(), ds::DataSetState::Insert);
    // Visit 2 supplies the new client: MARIA as the name, her telephone as CL_FONERES, her
    // workplace as CL_LOCALTRAB, and the purchase interest "C" turned into CL_COMPRADOR "S".
    EXPECT_EQ(cl.field(QStringLiteral("CL_NOME")).asString(), QStringLiteral("MARIA"));
    EXPECT_EQ(cl.field(QStringLiteral("CL_FONERES")).asString().trimmed(), QStringLiteral("4130300000"));
    EXPECT_EQ(cl.field(QStringLiteral("CL_LOCALTRAB")).asString(), QStringLiteral("LOJA"));
    EXPECT_EQ(cl.field(QStringLiteral("CL_COMPRADOR")).asString(), QStringLiteral("S"));
    cl.cancel();

    // Not while the visit is being edited.
    m.dm.cds_visitas.edit();
    QTest::mouseClick(j.BtnCadastrar, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Abra um registro válido antes de cadastrar em clientes ou salve as alterações!"));
    m.dm.cds_visitas.cancel();
}

TEST_F(CadVisitasTest, TheDocumentsWaitForTheVisitsGenerator)
{
    TFrm_Cad_Visitas &j = abrir();
    ir(1);
    EXPECT_FALSE(j.BtnDocumentos->isEnabled());
    QVariantList abertos;
    registrar(QStringLiteral("TFrm_Documentos"), [&abertos](QWidget *dono) -> QWidget * {
        auto *d = new QDialog(dono);
        // The properties are read from a zero timer and not in the factory, so that whoever asked
        // for the dialog has time to set them after receiving it. The accept then closes the
        // dialog without a user.
        QTimer::singleShot(0, d, [d, &abertos] {
            abertos << d->property("tipo") << d->property("codigo");
            d->accept();
        });
        return d;
    });
    j.AtualizarBotoes();
    EXPECT_FALSE(j.BtnDocumentos->isEnabled()) << "the window alone is not enough";
    RegistrarGerador(QStringLiteral("S"), [](const ContextoDocumento &, const ds::DataSet &) {});
    // Removes the generator even when one of the ASSERTs below leaves the test early, since the
    // registration is not tied to the fixture.
    const auto semGerador = qScopeGuard([] { RemoverGerador(QStringLiteral("S")); });
    j.AtualizarBotoes();
    ASSERT_TRUE(j.BtnDocumentos->isEnabled());

    QTest::mouseClick(j.BtnDocumentos, Qt::LeftButton);
    EXPECT_TRUE(dialogos.ultimo().texto.startsWith(QStringLiteral("Não existe nenhum modelo de documento cadastrado para utilizar dados das Visitas!")));
    EXPECT_TRUE(abertos.isEmpty());
    // With the window and the generator present, a stored template of type "S" is the last
    // condition. The click then opens the dialog with "VISITA" and the code of visit 1.
    m.executar(QStringLiteral("insert into DOCUMENT (DC_CODIGO, DC_TIPO, DC_SIGLA) values (1, 'S', 'VI')"));
    QTest::mouseClick(j.BtnDocumentos, Qt::LeftButton);
    EXPECT_EQ(abertos, (QVariantList{QStringLiteral("VISITA"), 1}));
}

TEST_F(CadVisitasTest, ConsultationRightsAndTheQuickSearch)
{
    // Must come before abrir(), so that the window already finds the restricted right when it is
    // built.
    direitos.insert(QStringLiteral("US_CADVISITAS"), QStringLiteral("C"));
    TFrm_Cad_Visitas &j = abrir();
    EXPECT_FALSE(j.BtnIncluir->isVisible() && j.BtnIncluir->isEnabled());
    for (QWidget *w : std::initializer_list<QWidget *>{j.BtnImovel, j.BtnPessoa, j.BtnCadastrar})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_FALSE(j.BtnBaixar->isEnabled());
    EXPECT_FALSE(j.BtnAlugar->isEnabled());

    // The apostrophe has to reach the search as plain text: the label repeats it, nothing is found
    // and no SQL error results.
    pesquisar(QStringLiteral("bras'il"));
    EXPECT_EQ(j.lblFiltro->text(), QStringLiteral("Nome ou Endereço Contém bras'il"));
    EXPECT_TRUE(m.dm.cds_visitas.isEmpty());
    pesquisar(QStringLiteral("dono"));
    EXPECT_EQ(m.dm.cds_visitas.recordCount(), 2) << "the owner's name, case-blind";
    // A number searches by property code. Property 3 exists but has no visit, so the list is
    // empty.
    pesquisar(QStringLiteral("3"));
    EXPECT_TRUE(m.dm.cds_visitas.isEmpty());
}

TEST_F(CadVisitasTest, TheRegistrationOpensTheVisitRegistry)
{
    RegistrarJanelasReservas(RegistroJanelas::Principal(), [this] { return &m.dm; });
    registradas << QStringLiteral("TFrm_Cad_Reservas") << QStringLiteral("TFrm_Cad_Visitas") << QStringLiteral("TFrm_FiltroReservas");
    // This local variable hides the fixture's aberta. The factory gets no parent, so the
    // unique_ptr owns the window and deletes it at the end of the test, while m still exists.
    std::unique_ptr<QWidget> aberta(RegistroJanelas::Principal().FabricaDe(QStringLiteral("TFrm_Cad_Visitas"))(nullptr));
    EXPECT_TRUE(qobject_cast<TFrm_Cad_Visitas *>(aberta.get()));
}

} // namespace cad_visitas_teste

namespace cad_visitas_teste {

// The visitor's mobile takes eleven places, typed from a click anywhere in
// the empty box, and shows whole when read again.
TEST_F(CadVisitasTest, TheMobileTakesElevenDigits)
{
    TFrm_Cad_Visitas &j = digitarCelularDaVisita2();
    QTest::mouseClick(j.BtnGravar, Qt::LeftButton);
    EXPECT_EQ(m.dm.cds_visitas.state(), ds::DataSetState::Browse) << dialogos.textos().join(u'|').toStdString();
    EXPECT_EQ(m.ler(QStringLiteral("select VS_CELULAR from VISITAS where VS_CODIGO = 2")).toString(), QStringLiteral("11987654321"));
    // Searching again reloads the list, so the box below shows the stored number and not what was
    // typed. The mask's punctuation is removed before comparing.
    pesquisar(QStringLiteral("2"));
    ir(2);
    EXPECT_EQ(j.EdtCelular->text().remove(u' ').remove(u'(').remove(u')').remove(u'-'), QStringLiteral("11987654321"));
}

// A visit another workstation changed between reading and saving is refused
// in one box, the typing kept on screen.
TEST_F(CadVisitasTest, AVisitChangedByAnotherWorkstationIsRefusedInOneBox)
{
    TFrm_Cad_Visitas &j = digitarCelularDaVisita2();
    {
        // A second connection to the same database plays the other workstation. It writes after
        // this window has read visit 2 and before it saves. The inner block ends the query and the
        // connection handle, because Qt requires that none be in use when removeDatabase is
        // called.
        QSqlDatabase outra = QSqlDatabase::cloneDatabase(m.db(), QStringLiteral("OUTRA_ESTACAO_VISITAS"));
        ASSERT_TRUE(outra.open());
        SqlQuery q(outra);
        q.setSql(QStringLiteral("update VISITAS set VS_CELULAR = '41999990000' where VS_CODIGO = 2"));
        q.execSql();
        outra.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("OUTRA_ESTACAO_VISITAS"));
    dialogos.limpar();
    QTest::mouseClick(j.BtnGravar, Qt::LeftButton);
    const QStringList textos = dialogos.textos();
    // Takes the recorded texts from the first refusal onwards and expects that one alone: dialogs
    // before it are tolerated, a second box after it is not.
    EXPECT_EQ(textos.mid(textos.indexOf(ds::Provider::MensagemRegistroAlterado)), QStringList{ds::Provider::MensagemRegistroAlterado});
    EXPECT_EQ(m.dm.cds_visitas.state(), ds::DataSetState::Edit);
    EXPECT_EQ(m.dm.cds_visitas.field(QStringLiteral("VS_CELULAR")).asString(), QStringLiteral("11987654321"));
    // The other workstation's number stays in the database while the dataset, still in edit, keeps
    // the typed one. Cancelling then ends the edit before the window is destroyed.
    EXPECT_EQ(m.ler(QStringLiteral("select trim(VS_CELULAR) from VISITAS where VS_CODIGO = 2")).toString(), QStringLiteral("41999990000"));
    QTest::mouseClick(j.BtnCancelar, Qt::LeftButton);
}

} // namespace cad_visitas_teste
