/*
 * Exercises the main window's own life: what construction does, what the first show starts, and
 * what closing stores and releases. The Principal fixture freezes the date and starts a database;
 * abrir() shows a window and waits until start-up has created the connection monitor or asked for
 * the program to end. The hooks in Ganchos() stand in for menus, user fields and reminders, and
 * must be set before the window they are meant for is built. Closing a window also closes the
 * database connection, so tests that go on with another window call DataModuleCreate again first.
 */
#include "ArquivoTeste.h"
#include "BancoIniciado.h"
#include "GravadorAreaTrabalho.h"
#include "GravadorDialogos.h"
#include "ImpressaoQt.h"
#include "RelogioTeste.h"
#include "common/library/ArquivosIni.h"
#include "platform/ini/IniFile.h"
#include "shell/ThreadConnection_ClientController.h"
#include "shell/UPrincipal.h"
#include "CaminhosTeste.h"

#include <QAction>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QPointer>
#include <QTimer>
#include <QStatusTipEvent>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace principal_teste {

// The frozen day. Dates expected below derive from it: 15/06/2024 in the status bar, 05/24 as the
// previous month, 15-06-2024.ini as the name of the closing signal's file.
const QDate Hoje(2024, 6, 15);

// The clock is declared before the database and therefore constructed first, so start-up already
// sees the frozen day.
class Principal : public ::testing::Test
{
protected:
    // Creation and the first show, as start-up runs them.
    std::unique_ptr<TFrm_Principal> abrir()
    {
        auto principal = std::make_unique<TFrm_Principal>(banco.dm);
        principal->show();
        // Part of start-up runs from the event loop after show(). The second half of the condition
        // ends the wait when start-up asks to end the program and no monitor will come. After 5
        // seconds a failure is recorded, but the window is still returned.
        EXPECT_TRUE(QTest::qWaitFor([&] { return principal->MonitorConexao != nullptr || banco.encerramentos > 0; }, 5000));
        return principal;
    }
    QString menuGravado() const
    {
        // The default "<nada>" keeps an entry that was never written apart from one stored as
        // empty.
        return LerIniPersonalizado(QStringLiteral("CONFIGURACAO"), QStringLiteral("PADRAO"), QStringLiteral("MENU_EXIBIR"),
                                   QStringLiteral("<nada>"));
    }

    RelogioTeste relogio{Hoje};
    BancoIniciado banco;
};

} // namespace principal_teste
using namespace principal_teste;

TEST_F(Principal, CreationPurgesAuditRowsOlderThan455Days)
{
    // dias counts back from the frozen day, hora is the time on that day, and fica says whether
    // the row should survive.
    struct Linha { int dias; QTime hora; bool fica; };
    // The limit works on whole days. 455 days before 15/06/2024 is 18/03/2023: rows of that day
    // stay even at midnight, while one from 23:59:59 on the 17th, a second earlier, goes.
    const Linha linhas[] = {
        {454, QTime(0, 0), true},
        {455, QTime(0, 0), true},
        {455, QTime(18, 30), true},
        {456, QTime(23, 59, 59), false},
        {900, QTime(12, 0), false},
    };
    SqlQuery inserir(banco.dm.SQLConnect());
    inserir.setSql(QStringLiteral("INSERT INTO LOG (ID, TABELA, EVENTO, TERMINAL, USUARIO, EMPRESA, DATA_ALTERACAO) "
                                  "VALUES (:ID, 'CLIENTES', 'I', 'T1', 'U1', 1, :QUANDO)"));
    for (const Linha &l : linhas) {
        // Packs day count and hour into a unique number: 455 days at 18:30 gives 455 * 100 + 18 =
        // 45518. The expected list can thus be read back to the rows above.
        inserir.setParam(QStringLiteral("ID"), l.dias * 100 + l.hora.hour());
        inserir.setParam(QStringLiteral("QUANDO"), QDateTime(Hoje.addDays(-l.dias), l.hora));
        inserir.execSql();
    }
    // The window is never shown, which proves that construction alone does the purge.
    TFrm_Principal principal(banco.dm);
    QVariantList ficaram;
    SqlQuery q(banco.dm.SQLConnect());
    q.setSql(QStringLiteral("SELECT ID FROM LOG WHERE TABELA = 'CLIENTES' ORDER BY ID"));
    for (q.open(); !q.eof(); q.next())
        ficaram << q.value(0);
    EXPECT_EQ(ficaram, (QVariantList{45400, 45500, 45518}));
}

TEST_F(Principal, CaptionVersionFormatsAndStatusPanels)
{
    // Without a name the caption must end after the program's title, with no trailing dash; the
    // second window below shows the form with a name.
    banco.configurar(QStringLiteral("UPDATE CONFIGURACOES SET CF_NOMEIMOB = NULL"));
    {
        TFrm_Principal semNome(banco.dm);
        EXPECT_EQ(semNome.windowTitle(), QStringLiteral("Velq - Sistema de Controle de Imobiliárias"));
    }
    banco.configurar(QStringLiteral("UPDATE CONFIGURACOES SET CF_NOMEIMOB = 'Imobiliária Sol'"));
    const auto principal = abrir();
    EXPECT_EQ(principal->windowTitle(), QStringLiteral("Velq - Sistema de Controle de Imobiliárias - Imobiliária Sol"));
    EXPECT_EQ(principal->pnVersao->text(), QStringLiteral("Versão Atual: " VELQ_VERSAO_PROJETO));
    EXPECT_EQ(principal->NomeImovel, QStringLiteral("Imóvel"));
    EXPECT_EQ(principal->NomeImoveis, QStringLiteral("Imóveis"));
    EXPECT_EQ(principal->OrigemLembretes, QStringLiteral("INICIAR"));
    EXPECT_FALSE(principal->PendenciaAberta);
    // A default-constructed QLocale takes the application's default, so this checks that the
    // program has set Brazilian formats: 1234.5 becomes "1.234,50".
    EXPECT_EQ(QLocale().toString(1234.5, 'f', 2), QStringLiteral("1.234,50"));

    // Fixed widths of the eight panels from left to right; PnlStatus is indexed from 0 while the
    // failure text counts from 1.
    const int larguras[] = {150, 70, 40, 45, 30, 220, 220, 450};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(principal->PnlStatus[i]->width(), larguras[i]) << "panel " << i + 1;
    EXPECT_EQ(principal->PnlStatus[1]->text(), QStringLiteral("15/06/2024"));
    EXPECT_EQ(principal->PnlStatus[2]->text(), QStringLiteral("NUM"));
    EXPECT_EQ(principal->PnlStatus[5]->text(), QStringLiteral("Embarcado: ") + banco.inst.caminhoBanco());
    EXPECT_TRUE(principal->PnlStatus[6]->text().startsWith(QStringLiteral("Local: ")));

    QStatusTipEvent dica(QStringLiteral("Cadastro de clientes"));
    // The event is sent to a child on purpose: Qt passes a status tip up through the parents until
    // the main window handles it, and the last panel then shows the text.
    QCoreApplication::sendEvent(principal->MdiArea, &dica);
    EXPECT_EQ(principal->PnlStatus[7]->text(), QStringLiteral("Cadastro de clientes"));

    principal->resize(1000, 700);
    const QRect janela = principal->frameGeometry();
    // Centres the panel on the frame, less fixed offsets. If the frame measured exactly 1000 by
    // 700, x would be 500 - 210 - 6 = 284 and y 350 - 40 - 2 = 308. The frame is read at run time
    // because window decorations can add to the size asked for.
    EXPECT_EQ(principal->pnBuscandoRegistros->pos(),
              QPoint(qRound(janela.width() / 2.0 - 210) - 6, qRound(janela.height() / 2.0 - 40) - 2));
    principal->close();
}

// The routines the table rules and the first show call are the shared ones.
TEST_F(Principal, TheFirstShowRecordsLastMonthsOfferAndTheTableRulesRefreshAStatus)
{
    // One active property, offered for sale but not for letting and stored with status D. The
    // counts for last month and the status change below both start from this row.
    banco.executar(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_ATIVO, IM_EXCLUIDO, IM_STATUS, IM_OFERTA_VENDA, "
                                  "IM_OFERTA_LOCACAO) values (1, 'S', 'N', 'D', 'S', 'N')"));
    banco.executar(QStringLiteral("insert into RESERVAS (RE_CODIGO, RE_IMOVEL, RE_STATUS) values (1, 1, 'A')"));
    const auto principal = abrir();
    SqlQuery q(banco.dm.SQLConnect());
    q.setSql(QStringLiteral("select list(T, ' ') from (select OI_CODIGO || '=' || OI_QTDE as T from OFERTAIMOVEIS where OI_MESREF = '05/24' "
                            "order by OI_CODIGO)"));
    // The rows are joined in code order into one text, so a single comparison covers codes,
    // quantities and the absence of further rows.
    q.open();
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("1=1 2=0 3=1"));

    // The routine is a callable that the main window puts into the data module; it is checked
    // first because the next line calls it.
    ASSERT_TRUE(banco.dm.AtualizarStatusImovel);
    banco.dm.AtualizarStatusImovel(1);
    q.setSql(QStringLiteral("select IM_STATUS from IMOVEIS where IM_CODIGO = 1"));
    q.open();
    // The property went in as D; with the reservation in status A the routine must turn it into R.
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("R"));
    EXPECT_TRUE(banco.dm.AvisarCorretoresNovoImovel);
    principal->close();
}

TEST_F(Principal, StatusShowsTheDatabaseInUseNotTheIniFirstEntry)
{
    // As after a fallback entry connected: the INI's first entry names another database.
    QString naoUsado;
    // Only the INI entry changes; the data module is already connected to the original file. A
    // panel that read the INI would show OUTRO.FDB.
    LerGravarIniSistema(QStringLiteral("GRAVA"), QStringLiteral("INSTALACAO"), QStringLiteral("Banco"),
                        banco.inst.caminho(QStringLiteral("OUTRO.FDB")), naoUsado);
    const auto principal = abrir();
    EXPECT_EQ(principal->PnlStatus[5]->text(), QStringLiteral("Embarcado: ") + banco.inst.caminhoBanco());
    principal->close();
}

TEST_F(Principal, AnotherLineOfBusinessRenamesTheActions)
{
    struct Caso
    {
        const char *ramo, *nome, *plural;
        QStringList legendas;  // Cad_Imoveis, Arq_Imoveis, BtnOferta, Gra_ImoveisPercentual, Op_Recibo, Rel_IMovies
        bool vendasDimob, box;
    };
    // The first row has the option off, so its names are ignored and the captions stay as built.
    // Vaga renames four captions and disables the sales and Dimob actions. The name box also
    // renames Op_Recibo and Rel_IMovies and takes away the owner postings.
    const Caso casos[] = {
        {"N", "Vaga", "Vagas", {"Imóveis", "Arquivo", "Ofertas", "Gráfico", "Recibos", "Relatório"}, true, false},
        {"S", "Vaga", "Vagas", {"Vagas - Cadastro", "Vagas...", "Vagas &disponíveis", "Situação dos Vagas", "Recibos", "Relatório"}, false, false},
        {"S", "box", "Boxes", {"Boxes - Cadastro", "Boxes...", "Boxes &disponíveis", "Situação dos Boxes", "Receber Aluguel...", "Boxes..."}, false, true},
    };
    // The order must match legendas in the cases, since captions are gathered and compared by
    // position.
    const QStringList acoes{"Cad_Imoveis", "Arq_Imoveis", "BtnOferta", "Gra_ImoveisPercentual", "Op_Recibo", "Rel_IMovies"};
    const QStringList legendasIniciais = casos[0].legendas;
    Ganchos().MontarAcoes = [&](TFrm_Principal &p) {
        for (int i = 0; i < acoes.size(); ++i) {
            // This one is made as a tool button and not as an action, so the renaming has to reach
            // both kinds of object.
            if (acoes[i] == QStringLiteral("BtnOferta")) {
                auto *botao = new QToolButton(p.ToolBar1);
                botao->setObjectName(acoes[i]);
                botao->setText(legendasIniciais[i]);
                p.ToolBar1->addWidget(botao);
                continue;
            }
            auto *acao = new QAction(legendasIniciais[i], &p);
            acao->setObjectName(acoes[i]);
        }
        for (const char *nome : {"Cad_Vendas", "Op_Dimob", "LancamentoPropietario", "EstornaQuitacaoProprietario"})
            (new QAction(QString::fromLatin1(nome), &p))->setObjectName(QString::fromLatin1(nome));
        for (const char *nome : {"TBLancProp", "TBQuitProp"})
            p.pnAtalhosSuperior->addAction(QString::fromLatin1(nome))->setObjectName(QString::fromLatin1(nome));
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.ramo) + " " + c.nome);
        SqlQuery q(banco.dm.SQLConnect());
        q.setSql(QStringLiteral("UPDATE CONFIGURACOES SET CF_OUTROSRAMOS = :R, CF_OUTROSRAMOS_NOME = :N, CF_OUTROSRAMOS_NOMEPLURAL = :P"));
        q.setParam(QStringLiteral("R"), QString::fromLatin1(c.ramo));
        q.setParam(QStringLiteral("N"), QString::fromLatin1(c.nome));
        q.setParam(QStringLiteral("P"), QString::fromLatin1(c.plural));
        q.execSql();
        // The UPDATE changes only the table. The settings must be read again before the window is
        // built, because the captions are decided at construction.
        banco.relerConfiguracoes();
        TFrm_Principal p(banco.dm);
        QStringList legendas;
        for (const QString &nome : acoes) {
            // Falls back to the tool button, as BtnOferta has no action of that name.
            if (auto *acao = p.findChild<QAction *>(nome))
                legendas << acao->text();
            else
                legendas << p.findChild<QToolButton *>(nome)->text();
        }
        EXPECT_EQ(legendas, c.legendas);
        for (const char *nome : {"Cad_Vendas", "Op_Dimob"})
            EXPECT_EQ(p.findChild<QAction *>(QString::fromLatin1(nome))->isEnabled(), c.vendasDimob) << nome;
        for (const char *nome : {"LancamentoPropietario", "EstornaQuitacaoProprietario"})
            EXPECT_EQ(p.findChild<QAction *>(QString::fromLatin1(nome))->isEnabled(), !c.box) << nome;
        for (const char *nome : {"TBLancProp", "TBQuitProp"})
            EXPECT_EQ(p.findChild<QAction *>(QString::fromLatin1(nome))->isVisible(), !c.box) << nome;
        // The conversion to std::string compares the text; two const char pointers would be
        // compared by address.
        if (c.ramo == std::string("S")) {
            EXPECT_EQ(p.NomeImoveis, QString::fromLatin1(c.plural));
        }
    }
}

TEST_F(Principal, MenuPanelStateIsRestoredAndStoredAtClosing)
{
    {
        // The smart pointer's block destroys the first window before the second is created, so the
        // state can travel only through the stored file.
        const auto principal = abrir();
        EXPECT_EQ(principal->EstadoMenu, QStringLiteral("FECHADO")) << "hidden unless the user's file says otherwise";
        EXPECT_TRUE(principal->pnMenuSuperior->isHidden());
        QTest::mouseClick(principal->btnMenu, Qt::LeftButton);
        EXPECT_EQ(principal->EstadoMenu, QStringLiteral("ABERTO"));
        EXPECT_TRUE(principal->pnMenuSuperior->isVisible());
        EXPECT_TRUE(principal->Panel1->isVisible());
        EXPECT_EQ(principal->btnMenu->toolTip(), QStringLiteral("OCULTAR MENU DO SISTEMA..."));
        principal->close();
        // Closing writes the state: S for an open menu, N for a closed one. The second window
        // below must start from this S.
        EXPECT_EQ(menuGravado(), QStringLiteral("S"));
    }
    // Closing the first window also closed the connection, so the data module is created again
    // before the next start-up.
    banco.dm.DataModuleCreate();
    {
        const auto principal = abrir();
        EXPECT_EQ(principal->EstadoMenu, QStringLiteral("ABERTO"));
        QTest::mouseClick(principal->btnMenu, Qt::LeftButton);
        EXPECT_EQ(principal->EstadoMenu, QStringLiteral("FECHADO"));
        EXPECT_TRUE(principal->Panel1->isHidden());
        EXPECT_EQ(principal->btnMenu->toolTip(), QStringLiteral("EXIBIR MENU DO SISTEMA..."));
        principal->close();
        EXPECT_EQ(menuGravado(), QStringLiteral("N"));
    }
}

TEST_F(Principal, ClosingIsRefusedWhileAWindowHasAPendingInstalmentSet)
{
    const auto principal = abrir();
    const QString sinal = Connection_controllerClient::ArquivoSinalFechamento();
    EXPECT_TRUE(sinal.endsWith(QStringLiteral("/15-06-2024.ini")));
    // Set by hand in place of a child window with unfinished instalments; the close handler looks
    // at this flag.
    principal->PendenciaAberta = true;
    {
        // Limited to the refused close, so the later, successful close has no recorder to answer
        // for it and must not need one.
        GravadorDialogos dialogos;
        dialogos.responder(Dialogos::Ok);
        EXPECT_FALSE(principal->close());
        EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Erro (Fechar Sistema)"));
        EXPECT_EQ(dialogos.ultimo().texto,
                  QStringLiteral("Impossível Sair.\rPara sair do sistema você deve verificar pendências nas janelas abertas."));
        EXPECT_EQ(dialogos.ultimo().tipo, Dialogos::Tipo::Erro);
    }
    EXPECT_TRUE(principal->isVisible());
    EXPECT_EQ(menuGravado(), QStringLiteral("N")) << "the menu state is stored all the same";
    // The signal file tells monitors to stop, so writing it before the refusal would leave a
    // running program without its monitor.
    EXPECT_FALSE(IniFile(sinal).exists()) << "nothing is signalled on a refused close";
    EXPECT_TRUE(banco.dm.SQLConnect().isOpen());

    principal->PendenciaAberta = false;
    // The accepted close does all three: it writes the closing flag, drops the monitor and closes
    // the connection.
    EXPECT_TRUE(principal->close());
    EXPECT_EQ(IniFile(sinal).readString(QStringLiteral("SISTEMA"), QStringLiteral("FECHAR")), QStringLiteral("S"));
    EXPECT_EQ(principal->MonitorConexao, nullptr);
    EXPECT_FALSE(banco.dm.SQLConnect().isOpen());
}

TEST_F(Principal, RegisteredUsersMustLogIn)
{
    // A single registered user is enough to make start-up ask for a login; the other tests here
    // add none and go straight in.
    banco.executar(QStringLiteral("INSERT INTO USUARIO (US_CODIGO, US_USUARIO) VALUES (1, 'ANA')"));
    banco.relerUsuarios();
    for (const bool entra : {true, false}) {
        SCOPED_TRACE(entra ? "login accepted" : "login refused");
        // The fixture's counter is shared by both rounds, so it is cleared to count this round
        // alone.
        banco.encerramentos = 0;
        QPointer<QDialog> login;
        bool lembretes = false;
        Ganchos().MostrarLembretes = [&](TFrm_Principal &) { lembretes = true; };
        TFrm_Principal principal(banco.dm);
        // A plain dialog takes the place of the login window before show() can use it. It fills in
        // no user, which is why the first panel keeps an empty name even after an accepted login.
        principal.FrmLogin = std::make_unique<QDialog>();
        login = principal.FrmLogin.get();
        QTimer resposta;
        // The login holds up start-up in its own event loop, so a timer has to answer it from
        // within. It checks every 5 ms and acts only while the dialog exists and is visible.
        QObject::connect(&resposta, &QTimer::timeout, [&] {
            if (login && login->isVisible())
                entra ? login->accept() : login->reject();
        });
        resposta.start(5);
        principal.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return login.isNull(); }, 5000)) << "the login window is freed";
        // Lets the steps queued after the login run, so that reminders and the request to end can
        // be told apart: accepted gives reminders and no request, refused gives one request and no
        // reminders.
        QCoreApplication::processEvents();
        EXPECT_EQ(banco.encerramentos, entra ? 0 : 1);
        EXPECT_EQ(lembretes, entra);
        EXPECT_EQ(principal.PnlStatus[0]->text(), QStringLiteral("Usuário: "));
        principal.close();
        banco.dm.DataModuleCreate();
    }
}

TEST_F(Principal, InternalMessagesButtonFollowsTheSettingAndTheUser)
{
    struct Caso { const char *config, *usuario; bool visivel; };
    // A single N on either side hides the button. The last row shows that blank values on both
    // sides count as permission.
    const Caso casos[] = {{"S", "S", true}, {"N", "S", false}, {"S", "N", false}, {"", "", true}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.config) + "/" + c.usuario);
        SqlQuery q(banco.dm.SQLConnect());
        q.setSql(QStringLiteral("UPDATE CONFIGURACOES SET CF_UTILIZACOMUNICACAOINTERNA = :C"));
        q.setParam(QStringLiteral("C"), QString::fromLatin1(c.config));
        q.execSql();
        banco.relerConfiguracoes();
        // Adds the button under the name the window searches for. Both hooks must be set before
        // abrir(), because the window reads them while it starts.
        Ganchos().MontarAcoes = [](TFrm_Principal &p) {
            p.pnAtalhosSuperior->addAction(QStringLiteral("COMUNICAÇÃO INTERNA (msg)"))
                ->setObjectName(QStringLiteral("btnComunicacaoInterna"));
        };
        Ganchos().CampoUsuarioLogado = [&](const QString &campo) {
            return campo == QStringLiteral("US_COMUNICACAOINTERNA") ? QString::fromLatin1(c.usuario) : QString();
        };
        const auto principal = abrir();
        EXPECT_EQ(principal->findChild<QAction *>(QStringLiteral("btnComunicacaoInterna"))->isVisible(), c.visivel);
        principal->close();
        // Reconnects for the next round, whose first step is an UPDATE on the connection that
        // close() has just shut.
        banco.dm.DataModuleCreate();
    }
}

TEST_F(Principal, BackgroundPicture)
{
    const QString fundo = banco.inst.caminho(QStringLiteral("FUNDO.JPG"));
    QImage imagem(60, 40, QImage::Format_RGB32);
    imagem.fill(Qt::darkGreen);
    ASSERT_TRUE(imagem.save(fundo, "JPG"));
    // Reads the INI anew at each call, so the checks see what was stored and not only what the
    // window holds in memory.
    const auto bitmapFundo = [] { return LerIniSistema(QStringLiteral("CONFIG"), QStringLiteral("BitmapFundo")); };
    {
        TFrm_Principal principal(banco.dm);
        EXPECT_EQ(bitmapFundo(), fundo) << "FUNDO.JPG beside the program is taken when none is set";
        EXPECT_EQ(principal.ImagemFundo, fundo);

        const QString outra = banco.inst.caminho(QStringLiteral("praia.png"));
        ASSERT_TRUE(imagem.save(outra, "PNG"));
        // Stands in for the file dialog, so Nova1Click gets a path without waiting for a user.
        principal.EscolherImagem = [&] { return outra; };
        principal.Nova1Click();
        EXPECT_EQ(principal.ImagemFundo, outra);
        EXPECT_EQ(bitmapFundo(), outra);

        principal.LimparImagem2Click();
        EXPECT_EQ(principal.ImagemFundo, QString());
        // Clearing stores "0" instead of removing the entry, which keeps "no picture wanted" apart
        // from "never set".
        EXPECT_EQ(bitmapFundo(), QStringLiteral("0"));
    }
    // FUNDO.JPG still lies in the folder, so this new window would take it again if the stored "0"
    // were treated as unset.
    TFrm_Principal depoisDeLimpar(banco.dm);
    EXPECT_EQ(depoisDeLimpar.ImagemFundo, QString()) << "\"0\" names no picture and no message is shown";
    EXPECT_EQ(bitmapFundo(), QStringLiteral("0"));
}

TEST_F(Principal, SiteLinkOpensTheProductPage)
{
    // Must exist before the click, so that the address is recorded here and no browser is started.
    GravadorAreaTrabalho desktop;
    TFrm_Principal principal(banco.dm);
    QTest::mouseClick(principal.pnSiteSistema, Qt::LeftButton);
    // ASSERT and not EXPECT, because the next line reads the first element. The exact size also
    // shows that one click opens one page.
    ASSERT_EQ(desktop.abertos.size(), 1);
    EXPECT_EQ(desktop.abertos[0].scheme(), QStringLiteral("https"));
}
