// Brokers' justified access to the client record, on the registry screen
// over a real database.
#include "TelaClientesTeste.h"
#include "clients/UFiltroClientes.h"
#include "clients/ufConsultaCPF.h"
#include "common/data/UDMReport.h"
#include "common/forms/RegistroJanelas.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTimer>

namespace acesso_clientes_teste {

// Each test drives the real registry screen by its widgets and checks both what is shown and what
// reaches CLIENTES_ACCESSOS. The settings and the user's rights go in first, then the screen is
// opened, then the quick search lands on client 12, which is where the reason is asked. Answers to
// the dialogs are queued in a GravadorDialogos before the click that raises them, and its record
// of requests is checked afterwards. The later tests leave the reason aside and follow the
// record's buttons into other windows, which they inspect from a zero timer while the click is
// still waiting.
const QString TituloEntrada = QStringLiteral("Acesso ao cadastro de clientes");
// Compared whole with the recorded dialog text, so the \r breaks and the punctuation count as
// well.
const QString Cancelado = QStringLiteral("Procedimento cancelado.\rVocê precisa informar o motivo que está acessando o cadastro!");
const QString Curto = QStringLiteral("Você precisa informar o motivo que está acessando o cadastro!\r\r[mínimo 45 caracteres]");

class AcessoClientesTest : public TelaClientesTeste
{
protected:
    // Fixes the clock to the second, so the date stored in IA_DATA can be compared for equality.
    AcessoClientesTest() { hoje.definir(QDateTime(QDate(2024, 3, 15), QTime(14, 5, 9))); }

    // Puts in place the two conditions for asking the reason: the installation's setting and the
    // user being a broker too. The tests that use it call it before abrir().
    void configurar(bool solicita, bool corretor)
    {
        m.dm.cds_configuracoes.edit();
        m.dm.cds_configuracoes.field(QStringLiteral("CF_SOLICITAMOTIVOACESSOCLIENTES")).setValue(solicita ? "S" : "N");
        m.dm.cds_configuracoes.post();
        m.dm.AplicarAlteracoes(m.dm.cds_configuracoes);
        // Code 7 and MARIA are what the first test expects to find in IA_USUARIO and
        // IA_USUARIONOME.
        direitos({{QStringLiteral("US_USUARIOECORRETOR"), corretor ? QStringLiteral("S") : QStringLiteral("N")},
                  {QStringLiteral("US_CODIGO"), QStringLiteral("7")},
                  {QStringLiteral("US_USUARIO"), QStringLiteral("MARIA")}});
    }

    // The quick search that finds client 12 alone and lands on the record.
    void pesquisar12()
    {
        tela->EdtPesquisa->setText(QStringLiteral("12"));
        // The reason is asked inside this click, so the answers must be queued before
        // pesquisar12() is called.
        tela->BtnExecutaPesquisa->click();
    }

    // Both halves are needed: the data pages shown and the restriction panel gone. In Qt
    // isVisible() is also false when a parent is hidden, so this fails too if the screen is not on
    // the page that holds the data.
    bool dadosVisiveis() const { return tela->PageControl2->isVisible() && !tela->PnRestrito->isVisible(); }

    // Counts in the database itself, so a row is seen only once it has really been written.
    int acessos() { return m.ler(QStringLiteral("select count(*) from CLIENTES_ACESSOS")).toInt(); }
};

} // namespace acesso_clientes_teste
using namespace acesso_clientes_teste;

// Follows one showing of the record through a reason that is too short, the error message and a
// second, accepted reason. It then reads the stored row field by field.
TEST_F(AcessoClientesTest, MotivoDe45CaracteresSemBrancosGravadoComoDigitadoAntesDeMostrar)
{
    configurar(true, true);
    abrir();
    // 50 characters long, but 44 once the three blanks on each side are dropped: one below the
    // minimum, so it must be refused.
    const QString curto = QStringLiteral("   ") + QString(44, u'x') + QStringLiteral("   ");
    // Without the outer blanks this is 44 + 2 = 46 characters, enough to pass. The apostrophe
    // would break the insert if the text were pasted unquoted into the SQL.
    const QString aceito = QStringLiteral("  ") + QString(44, u'y') + QStringLiteral("'z ");
    GravadorDialogos dialogos;
    // Answers are taken in the order queued: the short reason, the acknowledgement of the error,
    // then the good reason.
    dialogos.responder(Dialogos::Ok, curto);
    dialogos.responder(Dialogos::Ok);
    dialogos.responder(Dialogos::Ok, aceito);
    pesquisar12();
    // Stops the test here if the count is wrong, since the lines below index the list up to 2.
    ASSERT_EQ(dialogos.pedidos().size(), 3);
    EXPECT_EQ(dialogos.pedidos().at(0).titulo, TituloEntrada);
    EXPECT_EQ(dialogos.pedidos().at(0).texto, QStringLiteral("Informe o motivo do acesso ao cadastro (45 caracteres mínimo)"));
    EXPECT_EQ(dialogos.pedidos().at(1).texto, Curto);
    EXPECT_EQ(dialogos.pedidos().at(1).titulo, QStringLiteral("Atenção (Acesso)"));
    EXPECT_EQ(dialogos.pedidos().at(1).tipo, Dialogos::Tipo::Erro);
    EXPECT_EQ(dialogos.pedidos().at(2).valorInicial, curto) << "the reason typed so far is offered again";
    EXPECT_EQ(tela->PageControl1->currentWidget(), tela->TSCadastro);
    EXPECT_TRUE(dadosVisiveis());

    SqlQuery q(m.db());
    q.setSql(QStringLiteral("select * from CLIENTES_ACESSOS"));
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.asInteger(QStringLiteral("IA_USUARIO")), 7);
    EXPECT_EQ(q.asString(QStringLiteral("IA_USUARIONOME")), QStringLiteral("MARIA"));
    // Blanks count for nothing in the length check but are kept in the row: the full 49 characters
    // come back.
    EXPECT_EQ(q.asString(QStringLiteral("IA_JUSTIFICATIVA")), aceito);
    EXPECT_EQ(q.value(QStringLiteral("IA_DATA")).toDateTime(), QDateTime(QDate(2024, 3, 15), QTime(14, 5, 9)));
    EXPECT_EQ(q.asInteger(QStringLiteral("IA_CLIENTE")), 12);
    // A second row would mean that the refused short reason had been recorded as well.
    q.next();
    EXPECT_TRUE(q.eof());
}

// Three showings of the same client on one screen: cancelled, refused by the database, accepted.
// Each block has its own recorder, so its counts start from zero, while the number of stored rows
// carries over from block to block.
TEST_F(AcessoClientesTest, CancelarOuGravacaoRecusadaMantemDadosOcultosECadaExibicaoPerguntaDeNovo)
{
    configurar(true, true);
    abrir();
    {
        GravadorDialogos dialogos;
        // The first answer cancels the reason, the second acknowledges the message that follows.
        dialogos.responder(Dialogos::Cancelar);
        dialogos.responder(Dialogos::Ok);
        pesquisar12();
        EXPECT_EQ(dialogos.textos().constLast(), Cancelado);
        EXPECT_FALSE(dadosVisiveis());
        EXPECT_TRUE(tela->PnRestrito->isVisible());
        EXPECT_EQ(tela->PnRestrito->text(), QStringLiteral("Informações restritas aguardando exibição"));
        EXPECT_EQ(acessos(), 0);
    }
    // The engine refuses the row: the data stay hidden and the error is told.
    m.executar(QStringLiteral("alter table CLIENTES_ACESSOS add constraint CK_TESTE check (IA_CLIENTE < 0)"));
    {
        GravadorDialogos dialogos;
        // Exactly 45 characters, the smallest reason accepted. The refusal can then come only from
        // the constraint, which client 12 fails because 12 is not below 0.
        dialogos.responder(Dialogos::Ok, QString(45, u'm'));
        dialogos.responder(Dialogos::Ok);
        // Leaving the record tab and coming back counts as a new showing, without another search.
        tela->PageControl1->setCurrentWidget(tela->TSConsulta);
        tela->PageControl1->setCurrentWidget(tela->TSCadastro);
        ASSERT_EQ(dialogos.pedidos().size(), 2) << "asked again at the next showing";
        EXPECT_EQ(dialogos.ultimo().tipo, Dialogos::Tipo::Erro);
        EXPECT_FALSE(dadosVisiveis());
    }
    // With the constraint gone the same steps must succeed, which shows that the refusal left
    // nothing stuck on the screen.
    m.executar(QStringLiteral("alter table CLIENTES_ACESSOS drop constraint CK_TESTE"));
    {
        GravadorDialogos dialogos;
        dialogos.responder(Dialogos::Ok, QString(45, u'n'));
        tela->PageControl1->setCurrentWidget(tela->TSConsulta);
        tela->PageControl1->setCurrentWidget(tela->TSCadastro);
        // Just the reason is asked: a stored access raises no message of its own.
        EXPECT_EQ(dialogos.pedidos().size(), 1);
        EXPECT_TRUE(dadosVisiveis());
        // One row after three showings: neither the cancelled nor the refused one left a trace.
        EXPECT_EQ(acessos(), 1);
    }
}

// Turns off one condition at a time: user not a broker, setting off, and both on but with a new
// record, which has no client data to protect yet.
TEST_F(AcessoClientesTest, NadaPerguntadoSemCorretorSemConfiguracaoOuEmRegistroNovo)
{
    struct Caso
    {
        bool solicita, corretor, novo;
    };
    for (const Caso &c : {Caso{true, false, false}, Caso{false, true, false}, Caso{true, true, true}}) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.solicita).arg(c.corretor).arg(c.novo).toStdString());
        // Settings and rights are set anew on each pass, before the screen that will use them is
        // opened.
        configurar(c.solicita, c.corretor);
        abrir();
        GravadorDialogos dialogos;
        if (c.novo) {
            tecla(Qt::Key_F2);
            // Makes sure the key really started a new record; otherwise the silence checked below
            // would prove nothing about inserts.
            ASSERT_EQ(clientes().state(), ds::DataSetState::Insert);
        } else {
            pesquisar12();
        }
        EXPECT_EQ(tela->PageControl1->currentWidget(), tela->TSCadastro);
        EXPECT_TRUE(dialogos.pedidos().isEmpty());
        EXPECT_TRUE(dadosVisiveis());
        EXPECT_EQ(acessos(), 0);
        if (c.novo) {
            // Cancelled, the record tab shows an existing client again: asked then.
            dialogos.responder(Dialogos::Cancelar);
            dialogos.responder(Dialogos::Ok);
            tela->BtnCancelar->click();
            // Text 0 is the request for the reason and text 1 the message after cancelling.
            // value() gives an empty string when there is no second text, so the check fails
            // instead of reading out of range.
            EXPECT_EQ(dialogos.textos().value(1), Cancelado);
            EXPECT_FALSE(dadosVisiveis());
        }
        // Drops this pass's screen before the next one changes the settings and opens its own.
        tela.reset();
    }
}

// The report filter must open already set for the client on screen: the record sheet chosen and 12
// at both ends of the range.
TEST_F(AcessoClientesTest, RelacaoAbreAFichaDoCliente)
{
    TDMReport relatorios(m.dm);
    RegistroJanelas::Principal().RegistrarJanela(QStringLiteral("TFrm_FiltroClientes"), [&relatorios](QWidget *dono) {
        return new TFrm_FiltroClientes(dono, relatorios);
    });
    // The registry is shared by the whole process, and the registered function refers to a local
    // of this test. Declared after relatorios, the guard is destroyed first, so the entry goes
    // before the object it uses.
    const auto remover = qScopeGuard([] { RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_FiltroClientes")); });
    abrir();
    pesquisar12();
    auto *relacao = w<QPushButton>("BtnRelacao");
    ASSERT_TRUE(relacao->isEnabled());
    EXPECT_EQ(relacao->text(), QStringLiteral("&Relação"));
    bool visto = false;
    // The click below does not return while the modal window is open, so the checks are queued
    // first and run in that window's event loop. The reject() at their end is what lets the click
    // return.
    QTimer::singleShot(0, [&visto] {
        auto *filtro = qobject_cast<TFrm_FiltroClientes *>(QApplication::activeModalWidget());
        ASSERT_TRUE(filtro);
        // A failed ASSERT leaves only the lambda, not the test. The flag, checked after the click,
        // also catches a window that never opened.
        visto = true;
        EXPECT_TRUE(filtro->RGTipo.at(TFrm_FiltroClientes::Ficha)->isChecked());
        EXPECT_TRUE(filtro->RGOrdem.at(0)->isChecked());
        EXPECT_EQ(filtro->EdtnomeIni->text(), QStringLiteral("12"));
        EXPECT_EQ(filtro->EdtnomeFim->text(), QStringLiteral("12"));
        filtro->reject();
    });
    relacao->click();
    EXPECT_TRUE(visto);
}

// The report generator is replaced by a plain dialog that notes its group and closes itself. The
// button is pressed once with no report for this screen and once with one.
TEST_F(AcessoClientesTest, RelatoriosAbreOGeradorNoGrupoDosClientes)
{
    QStringList abertas;
    RegistroJanelas::Principal().RegistrarJanela(QStringLiteral("TFrm_GeradorRelatorios"), [&abertas](QWidget *dono) -> QWidget * {
        auto *j = new QDialog(dono);
        // The group can be set on the dialog only after this function has returned it, so it is
        // read later, from the event loop. Passing j as context drops the timer if the dialog is
        // destroyed first.
        QTimer::singleShot(0, j, [j, &abertas] {
            abertas << j->property("grupo").toString();
            j->accept();
        });
        return j;
    });
    const auto remover = qScopeGuard([] { RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_GeradorRelatorios")); });
    abrir();
    pesquisar12();
    ASSERT_TRUE(tela->BtnRelatorio->isEnabled());
    GravadorDialogos dialogos;
    // Acknowledges the message of the first click; the second click should open the window
    // instead.
    dialogos.responder(Dialogos::Ok);
    tela->BtnRelatorio->click();
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Desculpe, não existem relatórios configurados para este cadastro."));
    EXPECT_TRUE(abertas.isEmpty());
    // Added while the screen is open: the button has to look for reports at each click, not just
    // when the screen is created.
    m.executar(QStringLiteral("insert into RELATORIOS (RL_CODIGO, RL_GRUPO) values (101, 'CLIENTES')"));
    tela->BtnRelatorio->click();
    // Comparing the whole list also proves that the window opened once.
    EXPECT_EQ(abertas, QStringList{QStringLiteral("CLIENTES")});
}

// Covers the client's own CPF, then a spouse's CPF that is refused and one that is accepted. The
// number reaches the dialog formatted and in a field the user cannot change.
TEST_F(AcessoClientesTest, BotoesDeCpfAbremAConsultaComOCpfDoCadastro)
{
    abrir();
    pesquisar12();
    struct Caso
    {
        const char *botao;
        const char *cpfConjuge;  // the spouse's CPF typed before the click
        const char *esperado;    // the CPF the dialog gets; nullptr: refused
    };
    // 12345678900 fails on its check digits: for 123456789 they are 09, not 00. 11144477735 is
    // valid and must arrive as 111.444.777-35.
    for (const Caso &c : {Caso{"BtnConsultaCPF", nullptr, "529.982.247-25"}, Caso{"BtnConsultaCPFConj", "12345678900", nullptr},
                          Caso{"BtnConsultaCPFConj", "11144477735", "111.444.777-35"}}) {
        SCOPED_TRACE(c.botao);
        if (c.cpfConjuge) {
            auto *conjuge = w<QLineEdit>("EdtCPFCONJ");
            // The third case would otherwise type after the digits left by the second.
            conjuge->clear();
            Digitar(conjuge, QString::fromLatin1(c.cpfConjuge));
        }
        GravadorDialogos dialogos;
        dialogos.aceitarTodos();
        QString visto;
        // Starts as true so that a dialog that never opened fails the check for a locked field.
        bool habilitado = true;
        // Reads the dialog from inside its own event loop, then closes it so that the click can
        // return.
        QTimer::singleShot(0, [&visto, &habilitado] {
            if (auto *consulta = qobject_cast<TFrm_ConsultaCPF *>(QApplication::activeModalWidget())) {
                visto = consulta->meCPF->text();
                habilitado = consulta->meCPF->isEnabled();
                consulta->reject();
            }
        });
        w<QPushButton>(c.botao)->click();
        if (c.esperado) {
            // Rules out just the message about an invalid CPF; other messages are let through by
            // aceitarTodos().
            EXPECT_FALSE(dialogos.textos().join(u' ').contains(QStringLiteral("CPF inválido")));
            EXPECT_EQ(visto, QString::fromLatin1(c.esperado));
            EXPECT_FALSE(habilitado);
        } else {
            EXPECT_TRUE(visto.isEmpty());
            EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("CPF inválido! Informe um CPF válido para efetuar a Consulta CPF on-line.")});
        }
    }
    // Typing the spouse's CPF changed the record; the change is dropped here, since this test is
    // not about saving.
    clientes().cancel();
}
