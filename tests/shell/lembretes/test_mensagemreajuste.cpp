/*
 * Drives the reminders window through clicks over a test database and checks its counts, tabs,
 * e-mails and the screens it opens. SetUp stores the base rows, tests add their own, and showing
 * the window or calling CarregarLembretes reads rows, rights and registered screens again, so a
 * change to any of these is followed by such a load. Other screens are reached through the window
 * registry and the action executor, which are shared by the whole program, so a test that changes
 * them cleans up after itself. Answers to modal windows and dialogs are prepared before the click
 * that opens them.
 */
#include "../JanelaAcoesTeste.h"
#include "DataModuloTeste.h"
#include "EsperaModal.h"
#include "GravadorDialogos.h"
#include "RelogioTeste.h"
#include "platform/data/MemDataSet.h"
#include "collection/UPossiveisTitulosBaixados.h"
#include "common/forms/UAguarde.h"
#include "common/library/ExecucaoAcoes.h"
#include "common/forms/RegistroJanelas.h"
#include "finance/receivables/JanelasContas.h"
#include "finance/receivables/UContasSituacao.h"
#include "shell/UPrincipal.h"
#include "shell/email/UEMail.h"
#include "shell/lembretes/Lembretes.h"
#include "shell/lembretes/UMensagemReajuste.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QGroupBox>
#include <QPushButton>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include "platform/ui/DbGrid.h"

#include <gtest/gtest.h>

namespace mensagemreajuste_teste {

// The counting day for the deadlines below: 5 days ahead is 30/03 and 10 days ahead is 04/04.
const QDate Hoje(2026, 3, 25);

class MensagemReajuste : public ::testing::Test
{
protected:
    // Three birthdays fall within 10 days of 25/03, but only ANA and BETO have an address, and
    // CAIO's is the one on the day itself. Only the second prospect is tied to a broker, code 7.
    void SetUp() override
    {
        for (const char *sql : {
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_NASCIMENTO, CL_EMAIL) values (1, 'ANA', '1980-03-28', 'ana@x.com')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_NASCIMENTO, CL_EMAIL) values (2, 'BETO', '1985-04-02', 'beto@x.com')",
                 "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_NASCIMENTO) values (3, 'CAIO', '1990-03-25')",
                 "insert into INTERESSADOS (IN_CODIGO, IN_NOME, IN_SITUACAO, IN_EXCLUIDO, IN_ATENDIMENTOAGENDADO) "
                 "values (1, 'PROSPECT UM', 'A', 'N', 'S')",
                 "insert into INTERESSADOS (IN_CODIGO, IN_NOME, IN_SITUACAO, IN_EXCLUIDO, IN_ATENDIMENTOAGENDADO) "
                 "values (2, 'PROSPECT DOIS', 'A', 'N', 'S')",
                 "insert into INTERESSADOCORRETORES (IC_INTERESSADO, IC_CORRETOR) values (2, 7)",
             })
            dm.executar(QString::fromUtf8(sql));
        dm.executar(QStringLiteral("UPDATE CONFIGURACOES SET CF_LEMBANIVERSARIANTES = 'S', CF_LEMBRDIASANIVERSARIANTES = 10, "
                                   "CF_LEMBRDIASREAJUSTES = 5, CF_ANIVERSARIANTEASSUNTO = 'Feliz aniversário'"));
        // The settings were changed by SQL behind the dataset's back, so it has to be read again
        // before a window uses it.
        dm.dm.cds_configuracoes.refresh();
        // The fields are defined first, since createDataSet builds the table from them. The two
        // rows are what the adjustment count reports.
        reajustes.addFieldDef(QStringLiteral("LOCACAO"), ds::FieldType::Integer);
        reajustes.createDataSet();
        for (int locacao : {4, 9}) {
            reajustes.append();
            reajustes.field(QStringLiteral("LOCACAO")).setValue(locacao);
            reajustes.post();
        }
    }

    // Members are built before SetUp and outlive the windows, which are locals of the tests and
    // are given a pointer to reajustes.
    DataModuloTeste dm;
    RelogioTeste relogio{Hoje};
    ds::MemDataSet reajustes;
};

} // namespace mensagemreajuste_teste
using namespace mensagemreajuste_teste;

TEST_F(MensagemReajuste, ContagensETamanho)
{
    // Without the adjustments window registered (a test run earlier in this
    // program may have installed the whole registry), its button is off.
    RegistroJanelas &registro = RegistroJanelas::Principal();
    // The factory is kept so that the guard can put it back, also when a failed assertion leaves
    // the test early; an empty one means it was not registered and stays out.
    const RegistroJanelas::Fabrica filtro = registro.FabricaDe(QStringLiteral("TFrm_FiltroReajuste"));
    registro.RemoverJanela(QStringLiteral("TFrm_FiltroReajuste"));
    const auto devolver = qScopeGuard([&] {
        if (filtro)
            registro.RegistrarJanela(QStringLiteral("TFrm_FiltroReajuste"), filtro);
    });
    TFrm_MensagemReajuste janela(dm.dm, QStringLiteral("INICIAR"), &reajustes);
    // Set before show, because the loading done then asks for the rights: N hides the receivables
    // panel, and an empty answer restricts nothing.
    janela.DireitoUsuario = [](const QString &campo) {
        return campo == QLatin1String("US_CADCONTASRECEBER") ? QStringLiteral("N") : QString();
    };
    janela.show();
    // The hidden receivables panel does not shorten the window: the size counts the categories in
    // the settings, 588 high.
    EXPECT_EQ(janela.size(), QSize(1085, 156 + 78 + 6 * 59));
    EXPECT_EQ(janela.Contagens[Lembretes::Aniversariantes]->text(), QStringLiteral("Existem 3 Aniversariantes"));
    EXPECT_EQ(janela.Contagens[Lembretes::Reajustes]->text(), QStringLiteral("Existem 2 pendentes até 30/03/2026"));
    EXPECT_EQ(janela.Contagens[Lembretes::ContasPagar]->text(), QStringLiteral("Nenhuma conta a pagar em aberto."));
    EXPECT_EQ(janela.ContagensAtendimento[0]->text(), QStringLiteral("Existem 2 agendados para atendimento"));
    EXPECT_FALSE(janela.Paineis[Lembretes::ContasReceber]->isVisible());
    EXPECT_EQ(janela.BtnFechar->text(), QStringLiteral("&Fechar"));
    EXPECT_FALSE(janela.BtnProsseguir->isVisible());

    // Loading shows the wait window, its bar walking the ten settings rows, and frees it.
    struct Progresso : QObject
    {
        QList<int> posicoes;
        QString mensagem;
        // The wait window is created and freed inside CarregarLembretes, so a filter on the
        // application is used to catch it. It records the text and the bar value when the window
        // shows, then follows each change; returning false lets the event go on to the window.
        bool eventFilter(QObject *objeto, QEvent *evento) override
        {
            if (auto *aguarde = qobject_cast<TFrm_Aguarde *>(objeto); aguarde && evento->type() == QEvent::Show) {
                mensagem = aguarde->LblMensagem->text();
                // The bar already stands at 1 here, a value that valueChanged would not report to
                // a connection made afterwards.
                posicoes << aguarde->ProgressBar1->value();
                connect(aguarde->ProgressBar1, &QProgressBar::valueChanged, this, [this](int v) { posicoes << v; });
            }
            return false;
        }
    } progresso;
    qApp->installEventFilter(&progresso);
    janela.CarregarLembretes();
    qApp->removeEventFilter(&progresso);
    EXPECT_EQ(progresso.mensagem, QStringLiteral("Carregando Lembretes..."));
    EXPECT_EQ(progresso.posicoes, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // No event loop runs here, and deleteLater only acts when its event is delivered, so the
    // pending deletions are sent by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Frm_Aguarde, nullptr);

    // A broker sees only his prospects.
    janela.DireitoUsuario = [](const QString &campo) {
        return campo == QLatin1String("US_USUARIOECORRETOR") ? QStringLiteral("S")
               : campo == QLatin1String("US_CORRETOR")       ? QStringLiteral("7")
                                                              : QString();
    };
    // The rights are read again by this load. Broker 7 is linked to prospect 2 alone, so the count
    // drops from 2 to 1.
    janela.CarregarLembretes();
    EXPECT_EQ(janela.ContagensAtendimento[0]->text(), QStringLiteral("Existem 1 agendados para atendimento"));

    QTest::mouseClick(janela.Contagens[Lembretes::Reajustes], Qt::LeftButton);
    EXPECT_EQ(janela.PageControl->currentWidget(), janela.GridReajustes->parentWidget());
    // True for a height of 550 or more: the tab needs that much, and a taller window passes as
    // well.
    EXPECT_EQ(janela.height(), 550 > janela.height() ? 550 : janela.height());
    EXPECT_FALSE(janela.BtnIrReajustes->isEnabled());
    QTest::mouseClick(janela.Contagens[Lembretes::Aniversariantes], Qt::LeftButton);
    EXPECT_EQ(janela.PageControl->currentWidget(), janela.GridAniversariantes->parentWidget());
}

TEST_F(MensagemReajuste, ModoRecibos)
{
    dm.executar(QStringLiteral("UPDATE LEMBRETES_CONFIGURACAO SET LC_MOSTRAR = 'N' WHERE LC_CODIGO = 7"));
    TFrm_MensagemReajuste janela(dm.dm, QStringLiteral("RECIBOS"), &reajustes);
    janela.show();
    // 637 wide; on the adjustment tab the window grows to 550.
    EXPECT_EQ(janela.size(), QSize(637, 550));
    EXPECT_EQ(janela.Visiveis, QSet<int>{Lembretes::Reajustes});
    EXPECT_TRUE(janela.BtnProsseguir->isVisible());
    EXPECT_EQ(janela.BtnFechar->text(), QStringLiteral("&Cancelar"));
    QTest::mouseClick(janela.BtnProsseguir, Qt::LeftButton);
    EXPECT_EQ(janela.result(), QDialog::Accepted);
}

TEST_F(MensagemReajuste, AniversariantesParaACentral)
{
    TFrm_MensagemReajuste janela(dm.dm, QStringLiteral("INICIAR"), &reajustes);
    janela.show();
    GravadorDialogos dialogos;

    // Nobody with an address has a birthday today (CAIO has none).
    janela.CbEnviarAniversariantes->setCurrentText(QStringLiteral("Do Dia"));
    // The answer is queued before the click, since the dialog opens and is answered while the
    // click is being handled.
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(janela.BtnCentralEmail, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto,
              QStringLiteral("Atenção\r\rNenhum cliente esta de aniversário na data atual ou esta sem email cadastrado."));
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("(Aniversariantes)"));

    janela.CbEnviarAniversariantes->setCurrentText(QStringLiteral("Todos"));
    QStringList enderecos;
    {
        // Set up before the click, which does not return until the modal mail window closes. The
        // assertion inside only leaves the callback.
        ModalEsperado central([&](QWidget *modal) {
            auto *email = qobject_cast<TFrm_EMail *>(modal);
            ASSERT_TRUE(email);
            EXPECT_EQ(email->TipoEnvio, QStringLiteral("ANIVERSARIO"));
            for (email->CdsEMail.first(); !email->CdsEMail.eof(); email->CdsEMail.next()) {
                enderecos << email->CdsEMail.field(QStringLiteral("CE_EMAIL")).asString();
                // Both rows carry 1, so this field is not the client code, which is 2 for BETO.
                EXPECT_EQ(email->CdsEMail.field(QStringLiteral("CE_CODIGO")).asInteger(), 1);
                EXPECT_EQ(email->CdsEMail.field(QStringLiteral("CE_ASSUNTO")).asString(), QStringLiteral("Feliz aniversário"));
            }
        });
        QTest::mouseClick(janela.BtnCentralEmail, Qt::LeftButton);
    }
    EXPECT_EQ(enderecos, (QStringList{"ana@x.com", "beto@x.com"}));

    // The settings window closes and the reminders load again.
    {
        ModalEsperado configuracao([](QWidget *modal) { EXPECT_EQ(modal->windowTitle(), QStringLiteral("Lembretes - Configuração")); });
        QTest::mouseClick(janela.BtnPersonalizar, Qt::LeftButton);
    }
}

TEST_F(MensagemReajuste, ListasDeAtendimento)
{
    // Today is 25/03; 15 days back is 10/03.
    for (const char *sql : {
             "insert into INTERESSADOS (IN_CODIGO, IN_NOME, IN_SITUACAO, IN_EXCLUIDO, IN_ATENDIMENTOAGENDADO, IN_ATENDIMENTODATA) "
             "values (11, 'ZECA', 'A', 'N', 'S', '2026-03-30')",
             "insert into INTERESSADOS (IN_CODIGO, IN_NOME, IN_SITUACAO, IN_EXCLUIDO, IN_ATENDIMENTOAGENDADO, IN_ATENDIMENTODATA) "
             "values (12, 'BRUNO', 'A', 'N', 'S', '2026-03-01')",
             "insert into INTERESSADOS (IN_CODIGO, IN_NOME, IN_SITUACAO, IN_EXCLUIDO, IN_ATENDIMENTOAGENDADO) "
             "values (13, 'DORA', 'A', 'N', 'N')",
             "insert into INTERESSADOS (IN_CODIGO, IN_NOME, IN_SITUACAO, IN_EXCLUIDO, IN_ATENDIMENTOAGENDADO, IN_ATENDIMENTODATA) "
             "values (14, 'ARQUIVADO', 'A', 'S', 'S', '2026-03-01')",
             "insert into ATENDIMENTOS (AT_INTERESSADO, AT_CODIGO, AT_DATA) values (11, 1, '2026-03-20')",
             "insert into ATENDIMENTOS (AT_INTERESSADO, AT_CODIGO, AT_DATA) values (12, 1, '2026-02-01')",
             "insert into ATENDIMENTOS (AT_INTERESSADO, AT_CODIGO, AT_DATA) values (13, 1, '2026-03-24')",
             "insert into ATENDIMENTOS (AT_INTERESSADO, AT_CODIGO, AT_DATA) values (14, 1, '2026-02-01')",
         })
        dm.executar(QString::fromUtf8(sql));
    // An entry in the registry is enough to enable the buttons; the factory returns no window
    // because the executor below only records the action.
    RegistroJanelas::Principal().RegistrarJanela(QStringLiteral("TFrm_Cad_Interessados"), [](QWidget *) { return nullptr; });
    QStringList acoes;
    ExecucaoAcoes::DefinirExecutor([&](const QString &acao, bool) { acoes << acao; });
    TFrm_Principal principal(dm.dm);
    TFrm_MensagemReajuste janela(dm.dm, QStringLiteral("INICIAR"), &reajustes, &principal);
    janela.show();

    // Scheduled: 1, 2, 11 and 12. Outdated: 13, who has nothing scheduled. No attendance since
    // 10/03: 1 and 2, who have none, and 12, last seen on 01/02. Late, and late by more than 15
    // days: 12, booked for 01/03. Nobody is booked for 25/03, and the archived 14 counts nowhere.
    const QStringList contagens = {"Existem 4 agendados para atendimento", "Existem 1 desatualizados",
                                   "Existem 3 sem atendimento nos últimos 15 dias", "Existem 1 atrasados",
                                   "Existem 1 atrasados a mais de 15 dias", "Existem 0 para hoje"};
    for (int i = 0; i < Lembretes::ListasAtendimento; ++i) {
        EXPECT_EQ(janela.ContagensAtendimento[i]->text(), contagens[i]);
        // Only the two late lists are written in red, and the button of an empty list, here the
        // last, is off.
        EXPECT_EQ(janela.ContagensAtendimento[i]->styleSheet().contains(QLatin1String("red")), i == 3 || i == 4) << i;
        EXPECT_EQ(janela.BtnsAtendimento[i]->isEnabled(), i != 5) << i;
    }
    EXPECT_TRUE(janela.Contagens[Lembretes::Atendimentos]->isHidden());

    // A count opens its list; a title orders it.
    QTest::mouseClick(janela.ContagensAtendimento[0], Qt::LeftButton);
    ASSERT_EQ(janela.PageControl->currentWidget(), janela.PageAtendimentos->parentWidget());
    EXPECT_EQ(janela.PageAtendimentos->currentIndex(), 0);
    ds::DbGrid *agendados = janela.GridsAtendimento[0];
    int colunaNome = 0;
    while (agendados->fieldAt(colunaNome)->name() != QLatin1String("IN_NOME"))
        ++colunaNome;
    const QPoint titulo(agendados->horizontalHeader()->sectionViewportPosition(colunaNome) + 5, 5);
    QTest::mouseClick(agendados->horizontalHeader()->viewport(), Qt::LeftButton, {}, titulo);
    janela.CdsAtendimentos[0]->first();
    EXPECT_EQ(janela.CdsAtendimentos[0]->field(QStringLiteral("IN_NOME")).asString(), QStringLiteral("BRUNO"));

    // A double click on the late list opens the prospect registry at that prospect and closes the reminders.
    QTest::mouseClick(janela.PageControl->tabBar(), Qt::LeftButton, {}, janela.PageControl->tabBar()->tabRect(0).center());
    QTest::mouseClick(janela.ContagensAtendimento[3], Qt::LeftButton);
    EXPECT_EQ(janela.PageAtendimentos->currentIndex(), 3);
    ds::DbGrid *atrasados = janela.GridsAtendimento[3];
    // Lets the grid lay itself out, as the cell position is asked for next.
    QCoreApplication::processEvents();
    const QPoint celula = atrasados->visualRect(atrasados->model()->index(0, 1)).center();
    // The plain click makes the row current before the double click acts on it.
    QTest::mouseClick(atrasados->viewport(), Qt::LeftButton, {}, celula);
    QTest::mouseDClick(atrasados->viewport(), Qt::LeftButton, {}, celula);
    // Prospect 12, the only late one, is handed over through a field of the main window, as the
    // action itself carries only a name and a flag.
    EXPECT_EQ(principal.InteressadoAbrir, QStringLiteral("12"));
    EXPECT_EQ(acoes, QStringList{"Cad_Interessados"});
    EXPECT_FALSE(janela.isVisible());
    EXPECT_EQ(janela.result(), QDialog::Rejected);

    // The same through the button; without the registry's window the buttons stay off.
    janela.show();
    // The button takes the current row of its list without that list being opened first; list 1
    // holds just DORA, 13.
    QTest::mouseClick(janela.BtnsAtendimento[1], Qt::LeftButton);
    EXPECT_EQ(principal.InteressadoAbrir, QStringLiteral("13"));
    RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_Cad_Interessados"));
    // The executor captures the local acoes by reference, so it must not stay installed after this
    // test.
    ExecucaoAcoes::DefinirExecutor({});
    janela.CarregarLembretes();
    EXPECT_FALSE(janela.BtnsAtendimento[1]->isEnabled());

    dm.executar(QStringLiteral("DELETE FROM ATENDIMENTOS"));
    dm.executar(QStringLiteral("DELETE FROM INTERESSADOCORRETORES"));
    dm.executar(QStringLiteral("DELETE FROM INTERESSADOS"));
    // With no prospects left, one summary label takes the place of the separate counts.
    janela.CarregarLembretes();
    EXPECT_EQ(janela.Contagens[Lembretes::Atendimentos]->text(), QStringLiteral("Nenhum atendimento pendente."));
    EXPECT_FALSE(janela.Contagens[Lembretes::Atendimentos]->isHidden());
    EXPECT_TRUE(janela.ContagensAtendimento[0]->isHidden());
}

TEST_F(MensagemReajuste, ListasDasCategorias)
{
    // Rows inside a deadline are paired with rows outside it. Payables: 28/03 is due by 30/03,
    // 30/04 is not. Receivables: the instalment of 20/03 is paid in full, that of 21/03 is open.
    // Insurance: 01/04 is within 10 days, 01/05 is not. Properties: 01/01/2025 is older than the
    // 60 days that reach back to 24/01, while 20/03 is recent.
    for (const char *sql : {
             "UPDATE CONFIGURACOES SET CF_LEMBRDIASCONTASPAGAR = 5, CF_LEMBRDIASCONTASRECEBER = 5, CF_LEMBRDIASSEGUROS = 10, "
             "CF_DIASPENDATUALIZACAOIMOVEIS = 60",
             "insert into FORNECEDORES (FO_CODIGO, FO_NOME) values (1, 'LUZ')",
             "insert into CONTASPAGAR (CG_CONTA, CG_FORNECEDOR) values (1, 1)",
             "insert into CONTASPAGARPARC (CGP_CONTA, CGP_PARCELA, CGP_VENCIMENTO, CGP_VALOR) values (1, 1, '2026-03-28', 100)",
             "insert into CONTASPAGARPARC (CGP_CONTA, CGP_PARCELA, CGP_VENCIMENTO, CGP_VALOR) values (1, 2, '2026-04-30', 100)",
             "insert into CONTASRECEBER (CR_CONTA, CR_CLIENTE) values (1, 1)",
             "insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VENCIMENTO, CP_VALOR, CP_VALORQUITADO) "
             "values (1, 1, '2026-03-20', 50, 50)",
             "insert into CONTASRECEBERPARC (CP_CONTA, CP_PARCELA, CP_VENCIMENTO, CP_VALOR) values (1, 2, '2026-03-21', 50)",
             "insert into CLIENTES (CL_CODIGO, CL_NOME) values (10, 'DONO')",
             "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_DATACADASTRO) values (1, 'RUA A', 10, '2025-01-01')",
             "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO, IM_DATACADASTRO) values (2, 'RUA B', 10, '2026-03-20')",
             "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_SEGUROINCENDIOVENCIMENTO, "
             "LO_SEGUROINCENDIOAPOLICE) values (1, 1, 3, 'N', '2026-04-01', 'AP-9')",
             "insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA, LO_SEGUROFIANCAVENCIMENTO) "
             "values (2, 1, 3, 'N', '2026-05-01')",
         })
        dm.executar(QString::fromUtf8(sql));
    dm.dm.cds_configuracoes.refresh();
    struct Registro
    {
        Registro()
        {
            for (const char *classe : {"TFrm_Cad_Imoveis", "TFrm_RenovacaoSeguros"})
                RegistroJanelas::Principal().RegistrarJanela(QString::fromLatin1(classe),
                                                             [](QWidget *dono) { return new QDialog(dono); });
        }
        // Runs on each way out, failed assertions included, so neither the screens nor the
        // executor with its references to locals reach another test. It also covers the settlement
        // screens registered further down.
        ~Registro()
        {
            for (const char *classe : {"TFrm_ContasSituacaoFornecedor", "TFrm_ContasSituacaoCliente", "TFrm_Cad_Imoveis",
                                       "TFrm_RenovacaoSeguros", "TFrm_Cad_ContasReceber", "TFrm_Cad_ContasPagar",
                                       "TFrm_FiltroContasReceber", "TFrm_FiltroContasPagar"})
                RegistroJanelas::Principal().RemoverJanela(QString::fromLatin1(classe));
            ExecucaoAcoes::DefinirExecutor({});
        }
    } registro;
    // The settlement screens are the real ones: the reminders fill their code.
    RegistrarJanelasContas(RegistroJanelas::Principal(), [this] { return &dm.dm; });
    QStringList acoes;
    // QPointer turns null if a screen deletes itself on closing, so the final clean-up cannot
    // delete it twice.
    QList<QPointer<QWidget>> situacoes;
    // Declared after situacoes so that it runs while the list still exists; it frees the screens,
    // which are created without a parent.
    const auto fechar = qScopeGuard([&situacoes] { qDeleteAll(situacoes); });
    // Records the action and, for the two settlement actions, creates and shows the screen before
    // returning, so that the reminders can fill it in; other actions are just recorded.
    ExecucaoAcoes::DefinirExecutor([&](const QString &acao, bool) {
        acoes << acao;
        const QString classe = acao == u"FiSituacaoReceber" ? QStringLiteral("TFrm_ContasSituacaoCliente")
                               : acao == u"FiSituacaoPagar" ? QStringLiteral("TFrm_ContasSituacaoFornecedor")
                                                            : QString();
        if (classe.isEmpty())
            return;
        QWidget *w = RegistroJanelas::Principal().FabricaDe(classe)(nullptr);
        situacoes << w;
        w->show();
    });
    TFrm_MensagemReajuste janela(dm.dm, QStringLiteral("INICIAR"), &reajustes);
    janela.show();

    using namespace Lembretes;
    EXPECT_EQ(janela.Contagens[ContasPagar]->text(), QStringLiteral("Existem 1 vencidas ou vencendo até 30/03/2026"));
    // An instalment already overdue counts as well: the open one fell due on 21/03, four days
    // before today.
    EXPECT_EQ(janela.Contagens[ContasReceber]->text(), QStringLiteral("Existem 1 vencidas ou vencendo até 30/03/2026"));
    EXPECT_EQ(janela.Contagens[Seguros]->text(), QStringLiteral("Existem 1 pendentes até 04/04/2026"));
    EXPECT_EQ(janela.Contagens[AtualizacaoImoveis]->text(), QStringLiteral("Existem 1 imóveis sem atualizações!"));
    EXPECT_EQ(janela.ListasCategoria[Seguros]->field(QStringLiteral("LO_SEGUROINCENDIOAPOLICE")).asString(), QStringLiteral("AP-9"));

    // Receivables: the client settlement screen opens through its action; the reminders stay.
    QTest::mouseClick(janela.Contagens[ContasReceber], Qt::LeftButton);
    ASSERT_EQ(janela.PageControl->currentWidget(), janela.GridsCategoria[ContasReceber]->parentWidget());
    QTest::mouseClick(janela.BotoesCategoria[ContasReceber], Qt::LeftButton);
    EXPECT_EQ(acoes, QStringList{"FiSituacaoReceber"});
    EXPECT_TRUE(janela.isVisible());
    ASSERT_EQ(situacoes.size(), 1);
    // Client 1 arrives padded to five digits, and the screen then lists a single instalment of the
    // two stored.
    EXPECT_EQ(situacoes[0]->findChild<QLineEdit *>(QStringLiteral("EdtCodCliente"))->text(), QStringLiteral("00001"));
    EXPECT_EQ(qobject_cast<TFrm_ContasSituacao *>(situacoes[0].data())->lista().recordCount(), 1);

    // The new properties load when their tab shows.
    janela.PageControl->setCurrentWidget(janela.GridsCategoria[0]->parentWidget());
    ASSERT_EQ(janela.ListasCategoria[0]->recordCount(), 1);
    // RUA B was registered five days before today; RUA A, from 2025, is not new.
    EXPECT_EQ(janela.ListasCategoria[0]->field(QStringLiteral("ENDERECO")).asString(), QStringLiteral("RUA B"));

    // A property not updated opens the property registry on a double click, and the list is read again.
    janela.PageControl->setCurrentWidget(janela.GridsCategoria[AtualizacaoImoveis]->parentWidget());
    QCoreApplication::processEvents();
    ds::DbGrid *imoveis = janela.GridsCategoria[AtualizacaoImoveis];
    const QPoint celula = imoveis->visualRect(imoveis->model()->index(0, 1)).center();
    {
        // Prepared before the double click, because the registry opens as a modal window and
        // blocks inside it.
        ModalEsperado cadastro;
        QTest::mouseClick(imoveis->viewport(), Qt::LeftButton, {}, celula);
        QTest::mouseDClick(imoveis->viewport(), Qt::LeftButton, {}, celula);
    }
    EXPECT_EQ(janela.ListasCategoria[AtualizacaoImoveis]->recordCount(), 1);
    EXPECT_TRUE(janela.isVisible());

    // Insurance renewals: the renewal screen, then the reminders close.
    janela.PageControl->setCurrentWidget(janela.GridsCategoria[Seguros]->parentWidget());
    {
        ModalEsperado renovacao;
        QTest::mouseClick(janela.BotoesCategoria[Seguros], Qt::LeftButton);
    }
    EXPECT_FALSE(janela.isVisible());

    // Payables: hidden by the consult-only right; otherwise the supplier settlement screen's action, and the reminders close.
    janela.DireitoUsuario = [](const QString &campo) {
        // The answer C, consult only, takes effect at the show that follows, which loads again.
        return campo == QLatin1String("US_CADCONTASPAGAR") ? QStringLiteral("C") : QString();
    };
    janela.show();
    EXPECT_TRUE(janela.BotoesCategoria[ContasPagar]->isHidden());
    // Empty answers lift the restriction, and the explicit load is needed because the window is
    // already on screen.
    janela.DireitoUsuario = [](const QString &) { return QString(); };
    janela.CarregarLembretes();
    janela.PageControl->setCurrentWidget(janela.GridsCategoria[ContasPagar]->parentWidget());
    QTest::mouseClick(janela.BotoesCategoria[ContasPagar], Qt::LeftButton);
    EXPECT_EQ(acoes.last(), QStringLiteral("FiSituacaoPagar"));
    EXPECT_FALSE(janela.isVisible());
    ASSERT_EQ(situacoes.size(), 2);
    EXPECT_EQ(situacoes[1]->findChild<QLineEdit *>(QStringLiteral("EdtCliente"))->text(), QStringLiteral("LUZ"));

    // A screen that is not registered leaves its button off.
    RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_RenovacaoSeguros"));
    // The button's state is worked out again while loading, so the removal is followed by this
    // call.
    janela.CarregarLembretes();
    EXPECT_FALSE(janela.BotoesCategoria[Seguros]->isEnabled());
}

TEST_F(MensagemReajuste, EmailDoAniversariantePeloDuploClique)
{
    TFrm_MensagemReajuste janela(dm.dm, QStringLiteral("INICIAR"), &reajustes);
    janela.show();
    janela.PageControl->setCurrentWidget(janela.GridAniversariantes->parentWidget());
    QCoreApplication::processEvents();
    ds::DbGrid *grade = janela.GridAniversariantes;
    // The first row is ANA, client 1, although CAIO's birthday comes earlier: the list is not in
    // birthday order.
    const QPoint celula = grade->visualRect(grade->model()->index(0, 1)).center();
    // Does not return until the e-mail dialogs have been answered, so their answers have to be
    // queued first.
    const auto duploClique = [&] {
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, celula);
        QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, celula);
    };
    GravadorDialogos dialogos;

    // A short invalid address is refused with the warning and asked again; a valid one is stored.
    dialogos.responder(Dialogos::Ok, QStringLiteral("ana@x"));
    dialogos.responder(Dialogos::Ok);
    dialogos.responder(Dialogos::Ok, QStringLiteral("ana.nova@x.com.br"));
    duploClique();
    // The three requests are the first input, the warning and the second input, in the order of
    // the queued answers.
    ASSERT_EQ(dialogos.pedidos().size(), 3);
    EXPECT_EQ(dialogos.pedidos()[0].titulo, QStringLiteral("CADASTRO DE CLIENTE - Email"));
    EXPECT_EQ(dialogos.pedidos()[1].texto, QStringLiteral("Atenção! Campo e-mail inválido.\rIsso poderá causar problemas no envio "
                                                          "de notas eletrônicas, boletos, recibos e e-mails em geral."));
    EXPECT_EQ(dialogos.pedidos()[1].titulo, QStringLiteral("Atenção (e-mail)"));
    EXPECT_EQ(dm.ler(QStringLiteral("SELECT CL_EMAIL FROM CLIENTES WHERE CL_CODIGO = 1")).toString(), QStringLiteral("ana.nova@x.com.br"));
    // The row in the window's dataset must change along with the table, or the grid would go on
    // showing the old address.
    EXPECT_EQ(janela.CdsAniversariantes.field(QStringLiteral("CL_EMAIL")).asString(), QStringLiteral("ana.nova@x.com.br"));

    // An empty answer changes nothing.
    dialogos.limpar();
    // Ok with an empty text is taken as no change and not as an invalid address: no warning
    // follows, so one request is recorded. The limpar above also resets the record of requests.
    dialogos.responder(Dialogos::Ok, QString());
    duploClique();
    EXPECT_EQ(dialogos.pedidos().size(), 1);
    EXPECT_EQ(dm.ler(QStringLiteral("SELECT CL_EMAIL FROM CLIENTES WHERE CL_CODIGO = 1")).toString(), QStringLiteral("ana.nova@x.com.br"));
}

TEST_F(MensagemReajuste, BoletosParaEnviarBaixaAoBanco)
{
    // Registered before the window is built, because the button is already expected to be enabled
    // there without a show or a load.
    RegistroJanelas::Principal().RegistrarJanela(QStringLiteral("TFrm_PossiveisTitulosBaixados"), [this](QWidget *dono) -> QWidget * {
        return new TFrm_PossiveisTitulosBaixados(dono, dm.db());
    });
    // Also runs when the assertion below ends the test, so the factory with its captured fixture
    // does not stay in the registry.
    const auto remover = qScopeGuard([] { RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_PossiveisTitulosBaixados")); });
    TFrm_MensagemReajuste janela(dm.dm, QStringLiteral("INICIAR"), &reajustes);
    ASSERT_TRUE(janela.BtnBoletosBaixa->isEnabled());
    QStringList cabecalho;
    // Reads the labels while the modal screen is open and rejects it, which is what lets the click
    // return.
    EsperaModal<TFrm_PossiveisTitulosBaixados> espera([&](TFrm_PossiveisTitulosBaixados &baixas) {
        cabecalho << baixas.LblTitulo->text() << baixas.LblTexto->text();
        baixas.reject();
    });
    QTest::mouseClick(janela.BtnBoletosBaixa, Qt::LeftButton);
    EXPECT_EQ(cabecalho, (QStringList{QStringLiteral("Boletos para enviar baixa ao banco"),
                                      QStringLiteral("Caso boleto não for baixado, poderá ser pago uma taxa adicional ao banco para deixá-lo ativo.")}));
}
