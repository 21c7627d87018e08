// The reservation registry by clicks and keys on a real database: write-off
// and reactivation (and its refusal), liquidation into the rental and sale
// registries, the priority dialog, the date rule typed (and held against
// another workstation's save on a server), rights "C", the quick search and
// the report pop-up.
#include "DataModuloTeste.h"
#include "RegistroPreservado.h"
#include "EscolhaConsulta.h"
#include "GravadorDialogos.h"
#include "RelogioTeste.h"
#include "ServidorFirebirdTeste.h"
#include "TelaAgendaTeste.h"
#include "common/data/ComandosSql.h"
#include "common/data/UDM_2.h"
#include "common/data/UDMSearch.h"
#include "common/forms/AmbienteCadastros.h"
#include "common/forms/RegistroJanelas.h"
#include "common/library/ArquivosIni.h"
#include "common/library/DireitosUsuario.h"
#include "common/library/ExecucaoAcoes.h"
#include "contracts/UCad_Locacoes.h"
#include "platform/data/Conexao.h"
#include "platform/data/DataSource.h"
#include "prospects/JanelasReservas.h"
#include "prospects/UCad_Reservas.h"
#include "prospects/UImovelReservaAlterarPrioridade.h"
#include "sales/UCad_Vendas.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <optional>
#include <thread>

namespace cad_reservas_teste {

// Types `texto` over what the box holds, as a user would.
void digitar(QLineEdit *caixa, const QString &texto)
{
    // Taking the focus also makes the box left behind run its own exit check. Calling this for one
    // box after another therefore has the first value judged before the second is typed.
    caixa->setFocus();
    // With the old text selected, the first key replaces it; without this the new digits would be
    // mixed into the value already shown.
    caixa->selectAll();
    QTest::keyClicks(caixa, texto);
}

// Fixture with one property (code 2) and three active reservations on it. The registry window, the
// data module and several global hooks are wired together here, and each test drives the window by
// its buttons and boxes, then checks the dialogs recorded, the dataset and the stored rows.
class CadReservasTest : public ::testing::Test
{
protected:
    CadReservasTest()
    {
        // The rights are read from `direitos` when asked, not now, so a test can insert a column
        // before opening the window. A column that is not in the hash answers "S".
        DireitosUsuario::DefinirFonte([this](const QString &coluna) { return direitos.value(coluna, QStringLiteral("S")); });
        Ambiente().CadastrosEmBranco = [this] { return m.dm.CadastrosEmBranco(); };
        // This hook is replaced by one that does nothing, so IM_STATUS does not change through it
        // while reservations are saved, written off or liquidated.
        m.dm.AtualizarStatusImovel = [](int) {};
        dialogos.aceitarTodos();
        // The end dates (10, 20 and 15 March for places 1, 2 and 3) are deliberately not in the
        // order of the places, which lets a test tell a queue ordered by date from one that keeps
        // its old order. Interest 'A' leads to a rental and 'C' to a sale; reservation 1 alone
        // carries a client code and a proposed value.
        for (const char *sql : {
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (1, 'DONO')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_LOCATARIO, CL_EXCLUIDO) values (2, 'LUCAS', 'S', 'N')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_ATIVO, IM_EXCLUIDO, IM_STATUS, IM_OFERTA_VENDA, "
                 "IM_OFERTA_LOCACAO) values (2, 'AV. BRASIL, 200', 1, 'S', 'N', 'D', 'S', 'S')",
                 "insert into RESERVAS (RE_CODIGO, RE_IMOVEL, RE_NOME, RE_DATARESERVA, RE_DATAATE, RE_STATUS, RE_PRIORIDADE, "
                 "RE_TIPOCLIENTE, RE_CLIENTE, RE_TIPOINTERESSE, RE_VALORPROPOSTO) values (1, 2, 'LUCAS', '2025-03-01', '2025-03-10', 'A', 1, "
                 "'C', 2, 'A', 1500)",
                 "insert into RESERVAS (RE_CODIGO, RE_IMOVEL, RE_NOME, RE_DATARESERVA, RE_DATAATE, RE_STATUS, RE_PRIORIDADE, "
                 "RE_TIPOCLIENTE, RE_TIPOINTERESSE) values (2, 2, 'MARIA', '2025-03-01', '2025-03-20', 'A', 2, 'S', 'C')",
                 "insert into RESERVAS (RE_CODIGO, RE_IMOVEL, RE_NOME, RE_DATARESERVA, RE_DATAATE, RE_STATUS, RE_PRIORIDADE, "
                 "RE_TIPOCLIENTE, RE_TIPOINTERESSE) values (3, 2, 'JOSE', '2025-03-01', '2025-03-15', 'A', 3, 'S', 'A')",
             })
            m.executar(QString::fromUtf8(sql));
    }
    ~CadReservasTest() override
    {
        // The window works on `m.dm`, so it goes before the members are destroyed. If the test
        // never opened one, the pointer is null and the delete does nothing.
        delete janela.data();
        // The hooks are global and their lambdas hold this fixture or a test's locals, so they are
        // emptied here; a later test calling one of them would otherwise reach objects that no
        // longer exist.
        DireitosUsuario::DefinirFonte({});
        Ambiente() = {};
        ExecucaoAcoes::DefinirExecutor({});
    }

    // Opens the registry and searches for "2", which is taken as a property code, so the list
    // starts with the three seeded reservations. `janela` has to refer to the window afterwards,
    // since `pesquisar` and the destructor go through it.
    TFrm_Cad_Reservas &abrir() { return MostrarRegistroPesquisando(janela, new TFrm_Cad_Reservas(nullptr, m.dm), QStringLiteral("2")); }

    // Needs a window already opened by `abrir`, as `janela` is dereferenced without a check.
    void pesquisar(const QString &texto) { PesquisarNoRegistro(*janela, texto); }

    // Makes the reservation current in the dataset, and with it in the window. A failed ASSERT
    // returns from this helper only: the test goes on with whatever record was current, so later
    // failures may just follow from this one.
    void ir(int codigo) { ASSERT_TRUE(m.dm.cds_reservas.locate(QStringLiteral("RE_CODIGO"), codigo)); }

    int lugar(int codigo) const
    {
        // Reads the stored row instead of the dataset, so a place counts only once it has reached
        // the database. Positive values are places in the queue, and a negative one is the place
        // held when the reservation left it.
        return m.ler(QStringLiteral("select RE_PRIORIDADE from RESERVAS where RE_CODIGO = %1").arg(codigo)).toInt();
    }

    // User right by column name; what is missing counts as "S".
    QHash<QString, QString> direitos;
    RegistroPreservado registro;  // first: put back after the windows are gone
    // Declared before `dm2` and `busca`, which are built from `m.dm`, and so destroyed after them.
    DataModuloTeste m;
    TDM_2 dm2{m.dm};
    TDMSearch busca{m.dm};
    // Fixed "today": the start date of the seeded reservations, and the date a new reservation
    // gets by default.
    RelogioTeste relogio{QDate(2025, 3, 1)};
    GravadorDialogos dialogos;
    // Becomes null by itself when the window is destroyed, so deleting through it twice does no
    // harm.
    QPointer<TFrm_Cad_Reservas> janela;
};

// One button does both jobs, following the status of the current reservation. A write-off negates
// the place and closes the gap; a reactivation puts the reservation back by its end date instead
// of its old place, unless the property has been rented or sold meanwhile.
TEST_F(CadReservasTest, WriteOffAndReactivationByTheButton)
{
    TFrm_Cad_Reservas &j = abrir();
    EXPECT_EQ(j.lblFiltro->text(), QStringLiteral("Código do Imóvel igual a 2"));
    EXPECT_EQ(PrimeirasColunas(j, 6), (QStringList{"RE_CODIGO", "STATUS", "IM_ENDERECO", "RE_NOME", "INTERESSE", "RE_VALORPROPOSTO"}));
    ir(2);
    EXPECT_EQ(j.BtnBaixar->text(), QStringLiteral("&Baixar"));
    EXPECT_TRUE(j.BtnAlugar->isEnabled());
    QTest::mouseClick(j.BtnBaixar, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Reserva \"baixada\" com sucesso!"));
    // Reservation 2 held place 2, so it keeps -2, and reservation 3 moves up from 3 to 2.
    // Reservation 1, ahead of the gap, is not affected.
    EXPECT_EQ(lugar(2), -2);
    EXPECT_EQ(lugar(3), 2);
    EXPECT_EQ(j.BtnBaixar->text(), QStringLiteral("&Reativar"));
    EXPECT_FALSE(j.BtnAlugar->isEnabled());
    // A negative place is not shown as a number.
    EXPECT_EQ(j.LblPrioridade->text(), QStringLiteral("-"));

    // Its end date (20th) is after place 2's (15th): it comes back third.
    QTest::mouseClick(j.BtnBaixar, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Reserva \"reativada\" com sucesso!"));
    EXPECT_EQ(lugar(2), 3);
    EXPECT_EQ(j.LblPrioridade->text(), QStringLiteral("03"));

    // Written off once more so that the next click asks for a reactivation, this time with a
    // rental in the table.
    QTest::mouseClick(j.BtnBaixar, Qt::LeftButton);
    // The rental ended on 31/12/2024, before the fixed today of 01/03/2025, and still blocks the
    // reactivation: a rental that is not marked as excluded is enough here, whatever its end date.
    m.executar(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_EXCLUIDA, LO_DATAFIMLOCACAO) values (1, 2, 'N', '2024-12-31')"));
    QTest::mouseClick(j.BtnBaixar, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Reserva não pode ser \"reativada\". Existe uma locação ou venda para este imóvel!"));
    // The refusal must leave nothing half done: the row still has status "B" and the dataset is
    // back in Browse, not waiting in an edit.
    EXPECT_EQ(m.ler(QStringLiteral("select RE_STATUS from RESERVAS where RE_CODIGO = 2")).toString(), "B");
    EXPECT_EQ(m.dm.cds_reservas.state(), ds::DataSetState::Browse);

    // The status group only tells how to change it.
    QTest::mouseClick(j.GBStatus, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(dialogos.ultimo().texto,
              QStringLiteral("Para alterar o status você deve utilizar os botões \"Liquidar\" ou \"Baixar\" da barra superior!"));
}

// Liquidates the three reservations in turn, each time with fewer active ones left, which changes
// both the number of dialogs and whether the new rental or sale accepts the property.
TEST_F(CadReservasTest, LiquidationOpensTheRentalOrTheSaleRegistry)
{
    QPointer<TFrm_Cad_Pai> aberta;
    // Plays the part of the shell: the registry asks for an action by name and the matching window
    // is built here. It holds the test's locals by reference and stays installed until the
    // fixture's destructor clears it.
    ExecucaoAcoes::DefinirExecutor([&](const QString &acao, bool) {
        // One window at a time. The delete also sets `aberta` to null, so an action with another
        // name leaves it empty and nothing is shown below.
        delete aberta.data();
        if (acao == u"Cad_Locacoes")
            aberta = new TFrm_Cad_Locacoes(nullptr, m.dm);
        else if (acao == u"Cad_Vendas")
            aberta = new TFrm_Cad_Vendas(nullptr, m.dm, dm2);
        if (aberta)
            aberta->show();
    });
    // Also runs when an ASSERT leaves the test early, and it destroys the window while the data
    // modules it uses are still alive.
    const auto fechar = qScopeGuard([&aberta] { delete aberta.data(); });
    TFrm_Cad_Reservas &j = abrir();

    // No: the liquidation stands and nothing opens.
    // Each save warns of the other active reservations first.
    ir(3);
    // The answers are used in the order given, one for each dialog: Ok for the warning about the
    // other active reservations, then No to the offer of registering the rental or sale.
    dialogos.responder(Dialogos::Ok);
    dialogos.responder(Dialogos::Nao);
    QTest::mouseClick(j.BtnAlugar, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Reserva \"liquidada\" com sucesso! Deseja cadastrar a locação/venda?"));
    // It was at place 3, so it is stored as -3, as a write-off would do, even though the offer was
    // declined.
    EXPECT_EQ(lugar(3), -3);
    EXPECT_FALSE(aberta);

    // Renting, the client as tenant: the property is refused while another
    // reservation of it is active, the value and tenant go in.
    ir(1);
    dialogos.responder(Dialogos::Ok);
    // Reservation 2 is still active, so the warning comes first again, and this time the offer is
    // accepted.
    dialogos.responder(Dialogos::Sim);
    QTest::mouseClick(j.BtnAlugar, Qt::LeftButton);
    ASSERT_TRUE(aberta);
    // The dataset is reached through the base window's data source, so the same lines serve the
    // rental and the sale registry.
    ds::DataSet &lo = *aberta->DtSrc->dataSet();
    EXPECT_EQ(lo.state(), ds::DataSetState::Insert);
    EXPECT_TRUE(lo.field(QStringLiteral("LO_IMOVEL")).isNull());
    // The whole list of messages is searched because the refusal need not be the last dialog
    // shown.
    EXPECT_TRUE(dialogos.textos().join(u'|').contains(QStringLiteral("Desculpe, não será possivel alugar o imóvel código \"0002\"")))
        << dialogos.textos().join(u'|').toStdString();
    // Both values come from reservation 1: the proposed 1500 becomes the rent, and client 2
    // becomes the tenant. They are filled in although the property itself was refused.
    EXPECT_EQ(lo.field(QStringLiteral("LO_VALOR")).asCurrency(), Currency::fromVariant(1500));
    EXPECT_EQ(lo.field(QStringLiteral("LO_LOCATARIO")).asInteger(), 2);
    // Drops the insert still open, because the next liquidation makes the executor delete this
    // window.
    lo.cancel();

    // Buying, the last active one: the sale takes the property.
    ir(2);
    // Only one answer is given: with reservations 1 and 3 liquidated there is no other active one,
    // so the warning is not shown and the first dialog is already the offer.
    dialogos.responder(Dialogos::Sim);
    QTest::mouseClick(j.BtnAlugar, Qt::LeftButton);
    ASSERT_TRUE(aberta);
    ds::DataSet &ve = *aberta->DtSrc->dataSet();
    EXPECT_EQ(ve.state(), ds::DataSetState::Insert);
    // With nothing else active on the property, the sale accepts code 2, where the rental above
    // had left its property empty.
    EXPECT_EQ(ve.field(QStringLiteral("VE_IMOVEL")).asInteger(), 2);
    ve.cancel();
}

// The dialog shows the current sequence on one side and builds a new one on the other, a row at a
// time. The queue is rewritten only when the new sequence holds each reservation once; the refused
// cases run first, so the accepted one still starts from 1, 2, 3.
TEST_F(CadReservasTest, ThePriorityDialogRewritesTheQueue)
{
    TFrm_Cad_Reservas &j = abrir();
    ir(1);
    struct Caso
    {
        QList<int> linhas;  // rows of the current sequence taken, in order
        bool aplicada;
    };
    // Rows count from 0. {2, 1} leaves one reservation out. {2, 2, 0} picks three rows but one of
    // them twice, so its last line is numbered "03" and applying is refused all the same. {2, 0,
    // 1} is complete and puts reservation 3 first, then 1, then 2.
    for (const Caso &c : {Caso{{2, 1}, false}, Caso{{2, 2, 0}, false}, Caso{{2, 0, 1}, true}}) {
        // The click on the priority button does not return while the modal dialog is open, so the
        // dialog's steps are queued beforehand and run in its own event loop. Holding `c` by
        // reference is fine, because the click ends before the loop moves on.
        QTimer::singleShot(0, [&c] {
            auto *d = qobject_cast<TFrm_ImovelReservaAlterarPrioridade *>(QApplication::activeModalWidget());
            ASSERT_TRUE(d);
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Reserva de Imóvel - Alterar Prioridade"));
            EXPECT_EQ(d->GridAtual->rowCount(), 3);
            for (int l : c.linhas) {
                // The row is what matters; the button takes the reservation of the current row.
                // Rows stay where they are once taken, so the indexes in `linhas` keep referring
                // to the original sequence.
                d->GridAtual->setCurrentCell(l, 1);
                QTest::mouseClick(d->BtnAdicionar, Qt::LeftButton);
            }
            // "<<" takes the last out and numbers the rest again; it goes back.
            QTest::mouseClick(d->BtnRemover, Qt::LeftButton);
            d->GridAtual->setCurrentCell(c.linhas.last(), 1);
            QTest::mouseClick(d->BtnAdicionar, Qt::LeftButton);
            // Places are shown with two digits: three rows taken give "03" on the last line, also
            // after it was removed and added again.
            EXPECT_EQ(d->GridNova->item(d->GridNova->rowCount() - 1, 0)->text(), QStringLiteral("%1").arg(c.linhas.size(), 2, 10, QLatin1Char('0')));
            QTest::mouseClick(d->BtnAplicar, Qt::LeftButton);
            // A refused sequence leaves the dialog open. Without the cancel the click that opened
            // it would never return and the test would hang.
            if (d->isVisible())
                QTest::mouseClick(d->BtnCancelar, Qt::LeftButton);
        });
        QTest::mouseClick(j.BtnPrioridade, Qt::LeftButton);
        if (c.aplicada) {
            EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Lista de prioridade atualizada com sucesso!"));
            EXPECT_EQ((QList<int>{lugar(3), lugar(1), lugar(2)}), (QList<int>{1, 2, 3}));
        } else {
            EXPECT_EQ(dialogos.ultimo().texto,
                      QStringLiteral("Atenção, quantidade de prioridades da nova sequencia deve ser a mesma da sequencia atual!"));
            // The refusal is checked in the table too: the stored places are as they were.
            EXPECT_EQ((QList<int>{lugar(1), lugar(2), lugar(3)}), (QList<int>{1, 2, 3}));
        }
    }
    // Reservation 1 was current before the dialog opened and moved from place 1 to 2. Finding 2
    // here means the dataset shows the stored queue and is still on the same reservation.
    EXPECT_EQ(m.dm.cds_reservas.field(QStringLiteral("RE_PRIORIDADE")).asInteger(), 2) << "the list is read again";
}

// The date cases run on one open insert, so each one starts from the dates the one before left in
// the record. Their order matters.
TEST_F(CadReservasTest, ANewReservationTypedWithItsDates)
{
    TFrm_Cad_Reservas &j = abrir();
    QTest::mouseClick(j.BtnIncluir, Qt::LeftButton);
    ASSERT_EQ(m.dm.cds_reservas.state(), ds::DataSetState::Insert);
    EXPECT_EQ(j.PageControl1->currentWidget(), j.TSCadastro);

    // Leaving the property box empty.
    j.EdtNome->setFocus();
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Por favor, informe um imóvel válido para continuar com o cadastro da reserva!"));
    // The focus is sent back to the property box, which is why the code can be typed next without
    // focusing it again.
    EXPECT_EQ(QApplication::focusWidget(), j.EdtImovel);
    QTest::keyClicks(j.EdtImovel, QStringLiteral("2"));
    j.EdtNome->setFocus();
    EXPECT_EQ(j.EdtEndereco->text(), QStringLiteral("AV. BRASIL, 200"));
    // The property has three active reservations, so the new one is shown at the fourth place as
    // soon as the code is accepted.
    EXPECT_EQ(j.LblPrioridade->text(), QStringLiteral("04"));

    // The three reservations of property 2 hold it from 01/03 to 20/03; the
    // new one starts today (01/03). A refused date stays typed in its box,
    // the record keeping the date it had.
    struct Caso
    {
        QLineEdit *caixa;
        const char *digitado;
        const char *mensagem;  // nullptr: accepted
        // The dates the record must hold after the case, which for a refused one are not those in
        // the box.
        QDate inicio, fim;
    };
    const QDate hoje(2025, 3, 1);
    // The message names the latest end among the reservations in the way: 01/03 to 12/03 meets the
    // ones ending on the 10th, 15th and 20th, and the 20th is told.
    const char *ate20 = "Desculpe, já existe uma reserva até a data 20/03/2025 para este imóvel!";
    const Caso casos[] = {
        {j.EdtDataAte, "12/03/2025", ate20, hoje, hoje},
        {j.EdtDataAte, "32/03/2025", "Desculpe, 32/03/2025 não é uma data válida.\r\rTente novamente!", hoje, hoje},
        // A start after the end pulls the end.
        {j.EdtDataReserva, "25/03/2025", nullptr, QDate(2025, 3, 25), QDate(2025, 3, 25)},
        {j.EdtDataAte, "31/03/2025", nullptr, QDate(2025, 3, 25), QDate(2025, 3, 31)},
        // The period it would give overlaps the reservations until the 15th and the 20th.
        {j.EdtDataReserva, "15/03/2025", ate20, QDate(2025, 3, 25), QDate(2025, 3, 31)},
        {j.EdtDataReserva, "21/03/2025", nullptr, QDate(2025, 3, 21), QDate(2025, 3, 31)},
    };
    for (const Caso &c : casos) {
        dialogos.limpar();
        c.caixa->setFocus();
        c.caixa->selectAll();
        QTest::keyClicks(c.caixa, QString::fromLatin1(c.digitado));
        // Leaving the box is what has its date checked, so the expectations come after this line.
        j.EdtNome->setFocus();
        if (c.mensagem) {
            // The whole list is compared, so a refusal told twice, or a second message beside it,
            // fails the case.
            EXPECT_EQ(dialogos.textos(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_EQ(QApplication::focusWidget(), c.caixa) << c.digitado;
            EXPECT_EQ(c.caixa->text(), QString::fromLatin1(c.digitado));
        } else {
            EXPECT_TRUE(dialogos.pedidos().isEmpty()) << dialogos.textos().join(u'|').toStdString();
        }
        // Both dates are compared in every case because typing one may change the other: a start
        // of 25/03 with the end at 01/03 moves the end to 25/03 as well.
        EXPECT_EQ(m.dm.cds_reservas.field(QStringLiteral("RE_DATARESERVA")).asDate(), c.inicio) << c.digitado;
        EXPECT_EQ(m.dm.cds_reservas.field(QStringLiteral("RE_DATAATE")).asDate(), c.fim) << c.digitado;
        // After a refusal the focus is still in the refused box, so it is left again before the
        // next case. Messages from this second attempt do not count, as the list is cleared at the
        // top of the loop.
        if (QApplication::focusWidget() != j.EdtNome)
            j.EdtNome->setFocus();
    }
    QTest::keyClicks(j.EdtNome, QStringLiteral("ANA"));
    dialogos.aceitarTodos();
    QTest::mouseClick(j.BtnGravar, Qt::LeftButton);
    EXPECT_EQ(m.dm.cds_reservas.state(), ds::DataSetState::Browse) << dialogos.textos().join(u'|').toStdString();
    // The stored place agrees with the "04" shown when the property was typed.
    EXPECT_EQ(m.ler(QStringLiteral("select RE_PRIORIDADE from RESERVAS where RE_NOME = 'ANA'")).toInt(), 4);
}

// The default dates overlap the property's reservations (until 20/03):
// passing through their boxes tells nothing, as nothing was typed there; the
// save refuses them and leaves them as they are.
TEST_F(CadReservasTest, DefaultDatesThatOverlapAreRefusedOnSavingAndLeftAsTheyWere)
{
    // Before the dates, this test also checks the masks of the phone fields and the hints in the
    // status bar, which need only an open window.
    TFrm_Cad_Reservas &j = abrir();
    for (ds::DataSet *d : std::initializer_list<ds::DataSet *>{&m.dm.cds_reservas, &m.dm.cds_visitas})
        for (const char *c : {"FONE", "CELULAR"}) {
            const QString nome = (d == &m.dm.cds_reservas ? QStringLiteral("RE_") : QStringLiteral("VS_")) + QLatin1String(c);
            // Counting the places a user can fill, the phone mask has ten (2 + 1 + 3 + 4) and the
            // mobile mask eleven (2 + 1 + 4 + 4).
            EXPECT_EQ(d->field(nome).editMask(), QLatin1String(c) == QLatin1String("FONE") ? QStringLiteral("!(99) c999-9999;0;_")
                                                                                        : QStringLiteral("!(99) c 9999-9999;0;_"))
                << nome.toStdString();
        }
    // The status bar reads the buttons' long hints.
    for (const auto &[botao, dica] : {std::pair{j.BtnBaixar, "Baixa ou reativa a reserva"}, std::pair{j.BtnAlugar, "Liquida a reserva"}}) {
        // The enter event is sent straight to the button, so the hint appears without depending on
        // where the real mouse pointer is.
        QEvent entrada(QEvent::Enter);
        QApplication::sendEvent(botao, &entrada);
        EXPECT_EQ(j.StsBr1->text(), QString::fromUtf8(dica));
    }
    QTest::mouseClick(j.BtnIncluir, Qt::LeftButton);
    ASSERT_EQ(m.dm.cds_reservas.state(), ds::DataSetState::Insert);
    j.EdtImovel->setFocus();
    QTest::keyClicks(j.EdtImovel, QStringLiteral("2"));
    j.EdtNome->setFocus();
    QTest::keyClicks(j.EdtNome, QStringLiteral("ANA"));
    dialogos.limpar();
    // Reads the record, not the boxes, so the checks below see what would be stored.
    const auto data = [this](const char *campo) { return m.dm.cds_reservas.field(QString::fromLatin1(campo)).asDate(); };

    // Goes through both date boxes without typing. The default period, 01/03 to 01/03, does
    // overlap the seeded reservations, yet no dialog may appear at this point.
    j.EdtDataReserva->setFocus();
    j.EdtDataAte->setFocus();
    j.EdtNome->setFocus();
    EXPECT_TRUE(dialogos.pedidos().isEmpty()) << dialogos.textos().join(u'|').toStdString();
    // Saved twice, to show that the first refusal leaves nothing behind: the second gives the same
    // single message, the insert is still open with the same dates, and the table still has three
    // rows.
    for (int vez = 0; vez < 2; ++vez) {
        QTest::mouseClick(j.BtnGravar, Qt::LeftButton);
        EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Desculpe, já existe uma reserva até a data 20/03/2025 para este imóvel!")});
        dialogos.limpar();
        EXPECT_EQ(m.dm.cds_reservas.state(), ds::DataSetState::Insert);
        EXPECT_EQ(data("RE_DATARESERVA"), QDate(2025, 3, 1));
        EXPECT_EQ(data("RE_DATAATE"), QDate(2025, 3, 1));
        EXPECT_EQ(m.ler(QStringLiteral("select count(*) from RESERVAS")).toInt(), 3);
    }
    // A date typed but not yet left is checked by the save as by its box.
    j.EdtDataReserva->setFocus();
    j.EdtDataReserva->selectAll();
    QTest::keyClicks(j.EdtDataReserva, QStringLiteral("21/03/2025"));
    // Saved straight from the box, with no other box focused in between. The end was still 01/03,
    // so the typed start of 21/03 pulls it along and both dates are stored as 21/03, the first day
    // after the reservations that end on the 20th.
    QTest::mouseClick(j.BtnGravar, Qt::LeftButton);
    EXPECT_EQ(m.dm.cds_reservas.state(), ds::DataSetState::Browse) << dialogos.textos().join(u'|').toStdString();
    EXPECT_EQ(m.ler(QStringLiteral("select RE_DATARESERVA || ' ' || RE_DATAATE from RESERVAS where RE_NOME = 'ANA'")).toString(),
              QStringLiteral("2025-03-21 2025-03-21"));
}

// A queue of three reservations one after another: saving one with only its
// purpose changed keeps its period and place; a typed date that would
// overlap another is still refused, and nothing is stored for it.
TEST_F(CadReservasTest, AReservationOfAQueueKeepsItsPeriodWhenSaved)
{
    // The periods touch without a free day between them: one ends on 31/01 and the next starts on
    // 01/02, one ends on 10/02 and the next starts on 11/02. A check that counted the saved
    // reservation against itself, or treated neighbouring days as an overlap, would refuse these
    // saves.
    for (const char *sql : {
             "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_ATIVO, IM_EXCLUIDO, IM_STATUS, IM_OFERTA_VENDA, "
             "IM_OFERTA_LOCACAO) values (5, 'RUA CINCO, 5', 1, 'S', 'N', 'R', 'N', 'S')",
             "insert into RESERVAS (RE_CODIGO, RE_IMOVEL, RE_NOME, RE_DATARESERVA, RE_DATAATE, RE_STATUS, RE_PRIORIDADE, RE_TIPOCLIENTE, "
             "RE_TIPOINTERESSE) values (11, 5, 'ANA', '2026-12-01', '2027-01-31', 'A', 1, 'S', 'A')",
             "insert into RESERVAS (RE_CODIGO, RE_IMOVEL, RE_NOME, RE_DATARESERVA, RE_DATAATE, RE_STATUS, RE_PRIORIDADE, RE_TIPOCLIENTE, "
             "RE_TIPOINTERESSE) values (12, 5, 'BIA', '2027-02-01', '2027-02-10', 'A', 2, 'S', 'A')",
             "insert into RESERVAS (RE_CODIGO, RE_IMOVEL, RE_NOME, RE_DATARESERVA, RE_DATAATE, RE_STATUS, RE_PRIORIDADE, RE_TIPOCLIENTE, "
             "RE_TIPOINTERESSE) values (13, 5, 'CAIO', '2027-02-11', '2027-02-20', 'A', 3, 'S', 'A')",
         })
        m.executar(QString::fromUtf8(sql));
    // Opened without `abrir`, because that one searches for property 2.
    TFrm_Cad_Reservas &j = MostrarRegistroPesquisando(janela, new TFrm_Cad_Reservas(nullptr, m.dm), QStringLiteral("5"));
    const auto gravada = [this](int codigo) {
        // Joins period, place and purpose in one text so a single comparison covers the row. The
        // coalesce is needed because joining a null purpose would make the whole text null.
        return m.ler(QStringLiteral("select RE_DATARESERVA || ' ' || RE_DATAATE || ' ' || RE_PRIORIDADE || ' ' || "
                                    "coalesce(RE_FINALIDADE, '') from RESERVAS where RE_CODIGO = %1")
                         .arg(codigo))
            .toString();
    };
    // The save tells that the property has other active reservations: not a refusal.
    const auto recusas = [this] { return dialogos.textos().filter(QStringLiteral("Desculpe")); };
    struct Guardada
    {
        int codigo;
        // Start, end and place as `gravada` gives them; the purpose typed below is added when
        // comparing.
        const char *periodo;
    };
    for (const Guardada &r : {Guardada{11, "2026-12-01 2027-01-31 1"}, Guardada{12, "2027-02-01 2027-02-10 2"},
                              Guardada{13, "2027-02-11 2027-02-20 3"}}) {
        ir(r.codigo);
        j.PageControl1->setCurrentWidget(j.TSCadastro);
        digitar(j.EdtFinalidade, QStringLiteral("MORADIA"));
        // Cleared after typing, so only what the save itself tells is looked at.
        dialogos.limpar();
        QTest::mouseClick(j.BtnGravar, Qt::LeftButton);
        EXPECT_EQ(recusas(), QStringList{});
        EXPECT_EQ(m.dm.cds_reservas.state(), ds::DataSetState::Browse);
        EXPECT_EQ(gravada(r.codigo), QString::fromLatin1(r.periodo) + QStringLiteral(" MORADIA"));
    }

    // Reservation 12 moved within the gap it has, then stretched over 13's period.
    ir(12);
    dialogos.limpar();
    digitar(j.EdtDataReserva, QStringLiteral("03/02/2027"));
    digitar(j.EdtDataAte, QStringLiteral("15/02/2027"));
    // Leaves the end box so that its date is checked. The new start, 03/02, was already checked
    // and accepted when the focus went to the end box.
    j.EdtFinalidade->setFocus();
    // 03/02 to 15/02 runs into reservation 13, which holds 11/02 to 20/02, so the message names
    // the 20th.
    EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Desculpe, já existe uma reserva até a data 20/02/2027 para este imóvel!")});
    EXPECT_EQ(QApplication::focusWidget(), j.EdtDataAte);
    dialogos.limpar();
    // Saving with the refused date still in its box must refuse it again, and not store the older
    // date silently.
    QTest::mouseClick(j.BtnGravar, Qt::LeftButton);
    EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Desculpe, já existe uma reserva até a data 20/02/2027 para este imóvel!")});
    // Not even the accepted start is stored: the row still begins on 01/02, since the save went
    // through for neither date.
    EXPECT_EQ(gravada(12), QStringLiteral("2027-02-01 2027-02-10 2 MORADIA"));
    EXPECT_EQ(m.dm.cds_reservas.field(QStringLiteral("RE_DATAATE")).asDate(), QDate(2027, 2, 10));
    dialogos.limpar();
    digitar(j.EdtDataAte, QStringLiteral("09/02/2027"));
    QTest::mouseClick(j.BtnGravar, Qt::LeftButton);
    EXPECT_EQ(recusas(), QStringList{});
    // Only the end was typed again, yet the start is stored as 03/02: the accepted start had
    // stayed in the record through the refused save.
    EXPECT_EQ(gravada(12), QStringLiteral("2027-02-03 2027-02-09 2 MORADIA"));
}

// Two workstations on one Firebird server reserve property 5 at once: this
// one through the registry, the other on a connection of its own, saving as
// the registry's save does (the property held, the period checked, the row
// stored at the next place). The other one saves while this one's save shows
// its warning of the property's other active reservation: after this one's
// check, before its write.
class CadReservasDuasEstacoes : public ::testing::Test
{
protected:
    // Done here and not in a constructor because ASSERT macros return from the function they are
    // in, which a constructor does not allow.
    void SetUp() override
    {
        dados = servidor.novoBanco(QStringLiteral("RESERVAS.FDB"), true);
        QString naoUsado;
        // `ConectarBanco` takes no arguments, so the server's port, database and password are
        // written to the installation settings before it is called. `naoUsado` only fills the
        // function's last parameter.
        for (const auto &[chave, valor] : {std::pair{"Servidor", QStringLiteral("127.0.0.1")}, std::pair{"Porta", dados.porta},
                                           std::pair{"Banco", dados.banco}, std::pair{"Password", dados.senha}})
            LerGravarIniSistema(QStringLiteral("GRAVA"), QStringLiteral("INSTALACAO"), QString::fromLatin1(chave), valor, naoUsado);
        ASSERT_TRUE(m.dm.ConectarBanco());
        ASSERT_FALSE(m.dm.Servidor.isEmpty());
        // Built only now, after the connection exists, which is why the member is optional.
        busca.emplace(m.dm);
        DireitosUsuario::DefinirFonte([](const QString &) { return QStringLiteral("S"); });
        Ambiente().CadastrosEmBranco = [this] { return m.dm.CadastrosEmBranco(); };
        m.dm.AtualizarStatusImovel = [](int) {};
        dialogos.aceitarTodos();
        // A single active reservation, ending on 31/01/2027. It is needed for more than its
        // period: it causes the warning during the save on which the first test hangs the other
        // workstation's work.
        for (const char *sql : {
                 "insert into CLIENTES (CL_CODIGO, CL_NOME) values (1, 'DONO')",
                 "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_ATIVO, IM_EXCLUIDO, IM_STATUS, IM_OFERTA_VENDA, "
                 "IM_OFERTA_LOCACAO) values (5, 'RUA CINCO, 5', 1, 'S', 'N', 'D', 'N', 'S')",
                 "insert into RESERVAS (RE_CODIGO, RE_IMOVEL, RE_NOME, RE_DATARESERVA, RE_DATAATE, RE_STATUS, RE_PRIORIDADE, "
                 "RE_TIPOCLIENTE, RE_TIPOINTERESSE) values (11, 5, 'ANA', '2026-12-01', '2027-01-31', 'A', 1, 'S', 'A')",
             })
            m.executar(QString::fromUtf8(sql));
    }
    void TearDown() override
    {
        // Comes first, since the thread uses this fixture, and destroying a std::thread that is
        // still joinable ends the whole program. The check covers the tests that joined it
        // already.
        if (outra.joinable())
            outra.join();
        delete janela.data();
        DireitosUsuario::DefinirFonte({});
        Ambiente() = {};
    }

    // The other workstation stores CAIO's reservation from `de` to `ate` and
    // holds the property until it commits, `depois` after its row is written;
    // back here once the row is written (or, with `esperar`, committed).
    void reservarNaOutra(const QDate &de, const QDate &ate, std::chrono::milliseconds depois, bool esperar)
    {
        // The promise moves into the thread and its future stays here, so the caller knows the
        // moment the row has been written, before the commit.
        std::promise<void> escrita;
        auto pronta = escrita.get_future();
        // The dates and the delay are copied, since this function may return while the thread is
        // still running. The lambda is mutable because setting the promise changes its captured
        // copy.
        outra = std::thread([this, de, ate, depois, e = std::move(escrita)]() mutable {
            {
                // Opened inside the thread because a Qt database connection may be used only by
                // the thread that created it. The inner block ends the transaction and drops the
                // handle before the connection is closed by name.
                QSqlDatabase db = Conexao::Abrir(QStringLiteral("ESTACAO_B"), dados);
                Transacao t(db);
                const ParametrosSql periodo{{QStringLiteral("PDE"), de}, {QStringLiteral("PATE"), ate}};
                // Locks the property's row until the transaction ends. The order is what makes it
                // work: with the lock taken first, no other save that also locks the property can
                // slip in between the period check and the insert.
                LerValorSql(db, QStringLiteral("select IM_CODIGO from IMOVEIS where IM_CODIGO = 5 with lock"));
                // Two periods overlap when each starts no later than the other ends. For 05/02 to
                // 15/02 against the seeded 01/12 to 31/01, the start passes but 31/01 is before
                // 05/02, so the count is 0.
                EXPECT_EQ(LerValorSql(db,
                                      QStringLiteral("select count(*) from RESERVAS where RE_IMOVEL = 5 and RE_DATARESERVA <= :PATE "
                                                     "and RE_DATAATE >= :PDE"),
                                      periodo)
                              .toInt(),
                          0);
                // The place is one more than the active reservations of the property: with only
                // the seeded one active, CAIO gets 2. The code 21 is fixed, so the row has to be
                // deleted before this runs again.
                ExecutarSql(db,
                            QStringLiteral("insert into RESERVAS (RE_CODIGO, RE_IMOVEL, RE_NOME, RE_DATARESERVA, RE_DATAATE, RE_STATUS, "
                                           "RE_PRIORIDADE, RE_TIPOCLIENTE, RE_TIPOINTERESSE) values (21, 5, 'CAIO', :PDE, :PATE, 'A', "
                                           "(select count(*) + 1 from RESERVAS where RE_IMOVEL = 5 and RE_STATUS = 'A'), 'S', 'A')"),
                            periodo);
                // Signalled with the row written but not committed: from here on the other side
                // runs while the property is still held.
                e.set_value();
                std::this_thread::sleep_for(depois);
                t.commit();
            }
            Conexao::Fechar(QStringLiteral("ESTACAO_B"));
        });
        pronta.wait();
        // Joining here means the commit is done and the connection closed before the caller goes
        // on. Otherwise the caller, or `TearDown`, must join the thread.
        if (esperar)
            outra.join();
    }

    // The stored reservations of property 5, "NAME:PLACE" by code.
    QStringList gravadas() const
    {
        QStringList r;
        SqlQuery q(m.db());
        // Ordered by code and not by place, so the names stay in the same positions in the list
        // even when the queue changes.
        q.setSql(QStringLiteral("select RE_NOME || ':' || RE_PRIORIDADE from RESERVAS where RE_IMOVEL = 5 order by RE_CODIGO"));
        for (q.open(); !q.eof(); q.next())
            r << q.value(0).toString();
        return r;
    }

    RegistroPreservado registro;  // first: put back after the windows are gone
    // Declared before the data module, so that it is destroyed after it and the server outlives
    // the connection.
    ServidorFirebirdTeste servidor;
    DadosConexao dados;
    DataModuloTeste m;
    std::optional<TDMSearch> busca;
    RelogioTeste relogio{QDate(2026, 11, 20)};
    GravadorDialogos dialogos;
    QPointer<TFrm_Cad_Reservas> janela;
    // At most one other workstation at a time: assigning a new thread while this one is still
    // joinable would end the program.
    std::thread outra;
};

// Each checks its period before the other writes. Whether the other one
// committed before this save began or while it waited for the property, the
// overlapping period is refused as it is typed, nothing of it stored and the
// record left as typed; a period beside it is stored after the other's, at
// the next place of the queue.
TEST_F(CadReservasDuasEstacoes, TheOverlapIsCheckedAgainWhereTheReservationIsWritten)
{
    TFrm_Cad_Reservas &j = MostrarRegistroPesquisando(janela, new TFrm_Cad_Reservas(nullptr, m.dm), QStringLiteral("5"));
    ds::ClientDataSet &re = m.dm.cds_reservas;
    struct Caso
    {
        const char *nome;
        QDate de, ate;  // the other workstation's period
        bool esperaCommit;  // the other one commits before this save writes
        bool recusada;  // false: stored
        // What property 5 must hold in the table afterwards, in the form `gravadas()` returns.
        QStringList gravadas;
    };
    const QString ate15 = QStringLiteral("Desculpe, já existe uma reserva até a data 15/02/2027 para este imóvel!");
    // This workstation asks for 01/02 to 10/02 each time. CAIO's 05/02 to 15/02 overlaps it, while
    // 11/02 to 20/02 starts the day after it ends, so both can be stored.
    const Caso casos[] = {
        {"committed before", QDate(2027, 2, 5), QDate(2027, 2, 15), true, true, {"ANA:1", "CAIO:2"}},
        {"committed while this one waits", QDate(2027, 2, 5), QDate(2027, 2, 15), false, true, {"ANA:1", "CAIO:2"}},
        {"beside it, committed while this one waits", QDate(2027, 2, 11), QDate(2027, 2, 20), false, false,
         {"ANA:1", "CAIO:2", "BRUNO:3"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        QTest::mouseClick(j.BtnIncluir, Qt::LeftButton);
        ASSERT_EQ(re.state(), ds::DataSetState::Insert);
        digitar(j.EdtImovel, QStringLiteral("5"));
        digitar(j.EdtNome, QStringLiteral("BRUNO"));
        digitar(j.EdtDataReserva, QStringLiteral("01/02/2027"));
        digitar(j.EdtDataAte, QStringLiteral("10/02/2027"));
        // Leaving the end box has the period checked while the other workstation has written
        // nothing yet. It is accepted here, and only the check made at the write can find the
        // overlap.
        j.EdtNome->setFocus();
        dialogos.limpar();
        bool feito = false;
        // Runs in the middle of the save, when the warning about the seeded reservation is shown.
        // `feito` keeps the other workstation from reserving twice if the warning comes again.
        dialogos.aoMostrar = [&](const Dialogos::Pedido &p) {
            if (!feito && p.texto.startsWith(QStringLiteral("Este imóvel possui uma reserva ativa"))) {
                feito = true;
                // With `esperaCommit` the other one has committed before the warning is answered.
                // Otherwise it holds the property for another 400 ms, and this save has to wait
                // for it.
                reservarNaOutra(c.de, c.ate, std::chrono::milliseconds(c.esperaCommit ? 0 : 400), c.esperaCommit);
            }
        };
        QElapsedTimer tempo;
        tempo.start();
        QTest::mouseClick(j.BtnGravar, Qt::LeftButton);
        const qint64 demorou = tempo.elapsed();
        // The save may finish as soon as the other one commits, while its thread is still closing
        // the connection.
        if (outra.joinable())
            outra.join();
        // The hook refers to locals of this loop round, so it is removed before they go, and
        // before any ASSERT can leave the test.
        dialogos.aoMostrar = {};
        ASSERT_TRUE(feito);
        if (!c.esperaCommit) {
            // The limit is slightly below the 400 ms the property is held, to leave room for timer
            // precision. A save that did not wait would finish far sooner.
            EXPECT_GE(demorou, 350) << "the save waits for the other one's commit";
        }
        const QStringList recusas = dialogos.textos().filter(QStringLiteral("Desculpe"));
        EXPECT_EQ(gravadas(), c.gravadas);
        if (c.recusada) {
            // The message names 15/02, the end of CAIO's reservation, which did not exist when the
            // dates were typed.
            EXPECT_EQ(recusas, QStringList{ate15});
            EXPECT_EQ(re.state(), ds::DataSetState::Insert);
            // The user loses nothing by the refusal: the insert is still open, with the name and
            // both dates as typed.
            EXPECT_EQ(j.EdtNome->text(), QStringLiteral("BRUNO"));
            EXPECT_EQ(j.EdtDataReserva->text(), QStringLiteral("01/02/2027"));
            EXPECT_EQ(j.EdtDataAte->text(), QStringLiteral("10/02/2027"));
            QTest::mouseClick(j.BtnCancelar, Qt::LeftButton);
        } else {
            EXPECT_EQ(recusas, QStringList{});
            EXPECT_EQ(re.state(), ds::DataSetState::Browse);
            // The next place is counted after waiting, so CAIO's reservation is included: 3,
            // although it was 2 when the form was filled in.
            EXPECT_EQ(j.LblPrioridade->text(), QStringLiteral("03"));
        }
        // Back to the seeded reservation alone, so that code 21 is free for the next case; the
        // search after it brings the dataset in line with the table.
        m.executar(QStringLiteral("delete from RESERVAS where RE_CODIGO <> 11"));
        PesquisarNoRegistro(j, QStringLiteral("5"));
    }
}

// Written off here while the other workstation adds a reservation of the
// same property: the write-off waits for it, then closes the queue behind
// it, so the other's reservation moves up to the first place.
TEST_F(CadReservasDuasEstacoes, AWriteOffWaitsForTheOtherWorkstationsQueue)
{
    TFrm_Cad_Reservas &j = MostrarRegistroPesquisando(janela, new TFrm_Cad_Reservas(nullptr, m.dm), QStringLiteral("5"));
    ASSERT_TRUE(m.dm.cds_reservas.locate(QStringLiteral("RE_CODIGO"), 11));
    // Returns with CAIO's row written but not committed, so the click below falls within the 400
    // ms in which the property is held.
    reservarNaOutra(QDate(2027, 2, 1), QDate(2027, 2, 10), std::chrono::milliseconds(400), false);
    QElapsedTimer tempo;
    tempo.start();
    QTest::mouseClick(j.BtnBaixar, Qt::LeftButton);
    // The clock starts a little after the other one's wait began, hence 350 and not 400.
    EXPECT_GE(tempo.elapsed(), 350) << "the write-off waits for the other one's commit";
    outra.join();
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Reserva \"baixada\" com sucesso!"));
    // ANA leaves place 1 and keeps -1, and CAIO goes from 2 to 1. A write-off that had not waited
    // could not have seen CAIO's row, and it would have stayed at 2.
    EXPECT_EQ(gravadas(), (QStringList{"ANA:-1", "CAIO:1"}));
    EXPECT_EQ(m.dm.cds_reservas.state(), ds::DataSetState::Browse);
}

// With the right "C" the buttons that change data are unavailable, while searching and reports
// still work. Two small dialogs registered by name stand in for the report generator and the
// filter.
TEST_F(CadReservasTest, ConsultationRightsAndTheReportPopUp)
{
    // Set before the window opens, so that it finds the right when it prepares its buttons.
    direitos.insert(QStringLiteral("US_CADRESERVAS"), QStringLiteral("C"));
    TFrm_Cad_Reservas &j = abrir();
    // Hidden or disabled are both accepted; what matters is that the button cannot be used.
    EXPECT_FALSE(j.BtnIncluir->isVisible() && j.BtnIncluir->isEnabled());
    EXPECT_FALSE(j.BtnImovel->isVisible());
    EXPECT_FALSE(j.BtnBaixar->isEnabled());
    EXPECT_FALSE(j.BtnAlugar->isEnabled());

    QStringList grupos;
    RegistroJanelas::Principal().RegistrarJanela(QStringLiteral("TFrm_GeradorRelatorios"), [&grupos](QWidget *dono) -> QWidget * {
        auto *d = new QDialog(dono);
        // The dialog accepts itself once an event loop runs, so the call that opened it returns.
        // Reading the property this late gives the caller time to set "grupo" after the factory
        // has handed the dialog over.
        QTimer::singleShot(0, d, [d, &grupos] {
            grupos << d->property("grupo").toString();
            d->accept();
        });
        return d;
    });
    // The registered factory refers to the local `grupos` and the registry of windows outlives the
    // test, so it is removed however the test ends.
    const auto remover = qScopeGuard([] { RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_GeradorRelatorios")); });
    // The report action depends on a generator being registered, so the buttons are worked out
    // again after the registration.
    j.AtualizarBotoes();
    QTest::mouseClick(j.BtnRelatorio, Qt::LeftButton);
    EXPECT_TRUE(j.PopRelatorio->isVisible());
    j.PopRelatorio->close();
    ASSERT_TRUE(j.AcaoDadosFiltrados->isEnabled());
    j.AcaoDadosFiltrados->trigger();
    // With no report stored for this registry the user gets a message and the generator is not
    // opened; the single entry expected in `grupos` below confirms it.
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Desculpe, não existem relatórios configurados para este cadastro."));
    m.executar(QStringLiteral("insert into RELATORIOS (RL_CODIGO, RL_GRUPO) values (101, 'RESERVAS')"));
    j.AcaoDadosFiltrados->trigger();
    EXPECT_EQ(grupos, QStringList{QStringLiteral("RESERVAS")});

    // "Abrir filtro de reservas..." waits for the filter and opens it.
    j.AtualizarBotoes();
    EXPECT_FALSE(j.AcaoFiltroReservas->isEnabled());
    int filtros = 0;
    RegistroJanelas::Principal().RegistrarJanela(QStringLiteral("TFrm_FiltroReservas"), [&filtros](QWidget *dono) -> QWidget * {
        auto *d = new QDialog(dono);
        QTimer::singleShot(0, d, [d, &filtros] {
            ++filtros;
            d->accept();
        });
        return d;
    });
    const auto semFiltro = qScopeGuard([] { RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_FiltroReservas")); });
    j.AtualizarBotoes();
    ASSERT_TRUE(j.AcaoFiltroReservas->isEnabled());
    j.AcaoFiltroReservas->trigger();
    EXPECT_EQ(filtros, 1);

    // The quick search by name or address, the apostrophe bound.
    pesquisar(QStringLiteral("BRAS'IL"));
    // The apostrophe appears in the filter text and finds nothing. Put straight into the SQL it
    // would have ended the string and broken the query.
    EXPECT_EQ(j.lblFiltro->text(), QStringLiteral("Nome ou Endereço Contém BRAS'IL"));
    EXPECT_TRUE(m.dm.cds_reservas.isEmpty());
    pesquisar(QStringLiteral("brasil"));
    // Lower case finds "AV. BRASIL, 200", so the search ignores case; the three reservations match
    // by the address of their property.
    EXPECT_EQ(m.dm.cds_reservas.recordCount(), 3);
    // A property code, and the same beyond 32 bits, which is none.
    pesquisar(QStringLiteral("2"));
    EXPECT_EQ(m.dm.cds_reservas.recordCount(), 3);
    // This is 2^32 + 2: cut down to 32 bits it would become 2 and list property 2's reservations.
    // It is searched as a name or address instead and finds none.
    pesquisar(QStringLiteral("4294967298"));
    EXPECT_TRUE(m.dm.cds_reservas.isEmpty());
    EXPECT_EQ(j.lblFiltro->text(), QStringLiteral("Nome ou Endereço Contém 4294967298"));
}

// Checks the registration by name that other windows use to open this registry without knowing its
// class.
TEST_F(CadReservasTest, TheShellAndThePropertyButtonsFindTheRegistry)
{
    EXPECT_FALSE(RegistroJanelas::Principal().TemJanela(QStringLiteral("TFrm_Cad_Reservas")));
    // The data module is passed as a function, so it is asked for when a window is made and not at
    // registration.
    RegistrarJanelasReservas(RegistroJanelas::Principal(), [this] { return &m.dm; });
    const auto remover = qScopeGuard([] { RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_Cad_Reservas")); });
    // Made without an owner, so the pointer must destroy it. Being declared after the guard, it is
    // destroyed before the factory is removed.
    std::unique_ptr<QWidget> aberta(RegistroJanelas::Principal().FabricaDe(QStringLiteral("TFrm_Cad_Reservas"))(nullptr));
    EXPECT_TRUE(qobject_cast<TFrm_Cad_Reservas *>(aberta.get()));
}

// The reservation's person look-ups follow "Tipo Cliente": the tenants' list
// by F3 in the client's code box, the prospects' list by the button.
TEST_F(CadReservasTest, TheClientTypeChoosesThePersonLookUp)
{
    m.executar(QStringLiteral("insert into INTERESSADOS (IN_CODIGO, IN_NOME, IN_FONE) values (5, 'PEDRO', '4199990000')"));
    TFrm_Cad_Reservas &j = abrir();
    QTest::mouseClick(j.BtnIncluir, Qt::LeftButton);
    ds::ClientDataSet &re = m.dm.cds_reservas;
    ASSERT_EQ(re.state(), ds::DataSetState::Insert);
    QTest::mouseClick(j.RGTipoInteresse->button(1), Qt::LeftButton);
    QTest::mouseClick(j.RGTipoCliente->button(0), Qt::LeftButton);
    QString titulo;
    // Has to be prepared before the key press: the look-up is modal and the press does not return
    // until something has been chosen in it.
    EscolherNaConsulta(&titulo);
    QTest::keyClick(j.EdtCliente, Qt::Key_F3);
    EXPECT_EQ(titulo, QStringLiteral("CLIENTES - Consulta"));
    // Of the two seeded clients only LUCAS is marked as a tenant, so the choice gives code 2 and
    // not DONO's code 1.
    EXPECT_EQ(re.field(QStringLiteral("RE_CLIENTE")).asInteger(), 2);
    EXPECT_EQ(j.EdtPessoaNome->text(), QStringLiteral("LUCAS"));

    QTest::mouseClick(j.RGTipoCliente->button(1), Qt::LeftButton);
    // Part of a name in lower case, which the prospects' look-up opened by the button starts from.
    j.EdtPessoaNome->setText(QStringLiteral("ped"));
    // Emptied so that the next check cannot pass on the title left by the first look-up.
    titulo.clear();
    EscolherNaConsulta(&titulo);
    QTest::mouseClick(j.BtnPessoa, Qt::LeftButton);
    EXPECT_EQ(titulo, QStringLiteral("INTERESSADOS - Consulta"));
    EXPECT_EQ(re.field(QStringLiteral("RE_INTERESSADO")).asInteger(), 5);
    EXPECT_EQ(j.EdtPessoaNome->text(), QStringLiteral("PEDRO"));
    // Ends the open insert before the fixture takes the window down.
    re.cancel();
}

// A code beyond 32 bits in a code box is refused plainly, each time, with the
// text kept and nothing looked up; a person's code so refused after a valid
// one leaves no name beside it.
TEST_F(CadReservasTest, ACodeBeyond32BitsIsRefusedPlainly)
{
    m.executar(QStringLiteral("insert into INTERESSADOS (IN_CODIGO, IN_NOME) values (5, 'PEDRO')"));
    TFrm_Cad_Reservas &j = abrir();
    ds::ClientDataSet &re = m.dm.cds_reservas;
    struct Caso
    {
        int tipoCliente;  // -1: the property's box
        const char *valido;
        const char *nome;
    };
    // The property box is tried alone, then the client's and the prospect's boxes with a valid
    // code first, so there is a name beside them that the refusal has to clear.
    for (const Caso &c : {Caso{-1, "2", nullptr}, Caso{0, "2", "LUCAS"}, Caso{1, "5", "PEDRO"}}) {
        SCOPED_TRACE(c.tipoCliente);
        QTest::mouseClick(j.BtnIncluir, Qt::LeftButton);
        ASSERT_EQ(re.state(), ds::DataSetState::Insert);
        QLineEdit *caixa = j.EdtImovel;
        if (c.tipoCliente >= 0) {
            // The property comes first because leaving its box empty is refused and brings the
            // focus back to it.
            digitar(j.EdtImovel, QStringLiteral("2"));
            QTest::mouseClick(j.RGTipoCliente->button(c.tipoCliente), Qt::LeftButton);
            // The client type decides which box holds the person's code: type 0 uses the client's,
            // type 1 the prospect's.
            caixa = c.tipoCliente == 0 ? j.EdtCliente : j.EdtInteressado;
            digitar(caixa, QString::fromLatin1(c.valido));
            j.EdtFinalidade->setFocus();
            EXPECT_EQ(j.EdtPessoaNome->text(), QString::fromLatin1(c.nome));
        }
        dialogos.limpar();
        // This is 2^32 + 1. Cut down to 32 bits it would become 1, which is DONO's code, so the
        // client case would quietly accept the wrong person.
        digitar(caixa, QStringLiteral("4294967297"));
        j.EdtFinalidade->setFocus();
        EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("O valor 4294967297 não é válido.")});
        EXPECT_EQ(QApplication::focusWidget(), caixa);
        EXPECT_EQ(caixa->text(), QStringLiteral("4294967297"));
        if (c.tipoCliente >= 0) {
            // The name from the valid code must go, in the box and in the record, or the
            // reservation would show one person's name beside another code.
            EXPECT_EQ(j.EdtPessoaNome->text(), QString());
            EXPECT_TRUE(re.field(QStringLiteral("RE_NOME")).isNull());
        }
        dialogos.limpar();
        QTest::mouseClick(j.BtnGravar, Qt::LeftButton);
        // Filtered by the number because the save may have other things to say; the refusal itself
        // must come exactly once.
        EXPECT_EQ(dialogos.textos().filter(QStringLiteral("4294967297")), QStringList{QStringLiteral("O valor 4294967297 não é válido.")})
            << "Gravar tells it again";
        EXPECT_EQ(re.state(), ds::DataSetState::Insert);
        // `click()` triggers the button without moving the focus, so the refused box is not left,
        // and checked, once more on the way out.
        j.BtnCancelar->click();
    }
    // Across the three cases no reservation was stored.
    EXPECT_EQ(m.ler(QStringLiteral("select count(*) from RESERVAS")).toInt(), 3);
}

// The mobile takes eleven places: a stored number shows whole, saving another
// change or retyping its last digit keeps every digit, and a click into the
// empty box types from its start.
TEST_F(CadReservasTest, TheMobileShowsAndKeepsEveryDigit)
{
    // Placed in April, after the seeded periods that end on 20/03, so that saving it is not
    // refused because of its dates.
    m.executar(QStringLiteral("insert into RESERVAS (RE_CODIGO, RE_IMOVEL, RE_NOME, RE_DATARESERVA, RE_DATAATE, RE_STATUS, RE_PRIORIDADE, "
                              "RE_TIPOCLIENTE, RE_TIPOINTERESSE) values (4, 2, 'ANA', '2025-04-01', '2025-04-05', 'A', 4, 'S', 'C')"));
    TFrm_Cad_Reservas &j = abrir();
    // Drops the brackets, dashes and blanks the mask adds, leaving the digits to compare.
    const auto digitos = [](const QLineEdit *e) { return e->text().remove(QRegularExpression(QStringLiteral("\\D"))); };
    const auto gravado = [this] { return m.ler(QStringLiteral("select RE_CELULAR from RESERVAS where RE_CODIGO = 4")).toString(); };
    const auto gravar = [&j, this] {
        QTest::mouseClick(j.BtnGravar, Qt::LeftButton);
        EXPECT_EQ(m.dm.cds_reservas.state(), ds::DataSetState::Browse) << dialogos.textos().join(u'|').toStdString();
    };
    // Eleven digits fill the mask, while ten and five leave places empty. The full one is edited
    // in its own box; the others are saved with only the purpose changed, so the number must pass
    // through untouched.
    for (const char *numero : {"11987654321", "1198765432", "12345"}) {
        SCOPED_TRACE(numero);
        m.executar(QStringLiteral("update RESERVAS set RE_CELULAR = '%1' where RE_CODIGO = 4").arg(QLatin1String(numero)));
        // The number was changed directly in the table, so the search reads the rows again before
        // the window is looked at.
        pesquisar(QStringLiteral("2"));
        ir(4);
        j.PageControl1->setCurrentWidget(j.TSCadastro);
        EXPECT_EQ(digitos(j.EdtCelular), QLatin1String(numero));
        if (qstrlen(numero) == 11) {
            j.EdtCelular->setFocus();
            // The last digit is deleted and typed again. The number ends in 1, so the same eleven
            // digits must be stored.
            QTest::keyClick(j.EdtCelular, Qt::Key_End);
            QTest::keyClick(j.EdtCelular, Qt::Key_Backspace);
            QTest::keyClicks(j.EdtCelular, QStringLiteral("1"));
        } else {
            j.EdtFinalidade->setFocus();
            QTest::keyClicks(j.EdtFinalidade, QStringLiteral("X"));
        }
        gravar();
        EXPECT_EQ(gravado(), QLatin1String(numero));
    }
    // A short number with a digit added keeps its digits only.
    m.executar(QStringLiteral("update RESERVAS set RE_CELULAR = '12345' where RE_CODIGO = 4"));
    pesquisar(QStringLiteral("2"));
    ir(4);
    j.PageControl1->setCurrentWidget(j.TSCadastro);
    j.EdtCelular->setFocus();
    // The displayed text marks free places with "_", so the cursor goes to the first one after the
    // digits: 12345 followed by 7 must give 123457, with no blanks stored between or after them.
    j.EdtCelular->setCursorPosition(j.EdtCelular->displayText().indexOf(u'_'));
    QTest::keyClicks(j.EdtCelular, QStringLiteral("7"));
    gravar();
    EXPECT_EQ(gravado(), QStringLiteral("123457"));
    // A click into the middle of the empty box.
    m.executar(QStringLiteral("update RESERVAS set RE_CELULAR = null where RE_CODIGO = 4"));
    pesquisar(QStringLiteral("2"));
    ir(4);
    j.PageControl1->setCurrentWidget(j.TSCadastro);
    QTest::mouseClick(j.EdtCelular, Qt::LeftButton, {}, j.EdtCelular->rect().center());
    // Lets whatever the click has queued run before the typing, so the cursor is where the box
    // finally puts it.
    QApplication::processEvents();
    QTest::keyClicks(j.EdtCelular, QStringLiteral("41912345678"));
    gravar();
    // The eleven digits fit only if typing began at the first place; from the middle of the mask,
    // where the click landed, some would have been lost.
    EXPECT_EQ(gravado(), QStringLiteral("41912345678"));
}

} // namespace cad_reservas_teste
