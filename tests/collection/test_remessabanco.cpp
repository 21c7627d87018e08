// The remittance screen, opened from the receipts form's "&Boletos" and
// driven by clicks and keys; the generation routine is a recorder.
#include "Captura.h"
#include "CobrancaTeste.h"
#include "EsperaModal.h"
#include "GravadorDialogos.h"
#include "Reais.h"
#include "ReceptorUrl.h"
#include "RelogioTeste.h"

#include "collection/ArquivosRemessa.h"
#include "collection/JanelasCobranca.h"
#include "collection/ProcessamentoTitulos.h"
#include "collection/URemessaBanco.h"
#include "collection/URemessaBancoAlteraData.h"
#include "common/forms/RegistroJanelas.h"
#include "common/library/DireitosUsuario.h"
#include "common/library/Instalacao.h"
#include "platform/ui/DbGrid.h"
#include "receipt_run/ReciboEmMemoria.h"
#include "receipts/URecibosLocacoes.h"
#include "shell/email/UEMail.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace remessabanco_teste {

// Turns a generation mode into the label the recorder stores, so a list of runs can be compared as
// plain strings. The switch has no default; a mode without a case falls through to the empty
// string.
const char *Nome(ModoGeracao m)
{
    switch (m) {
    case ModoGeracao::BoletoSelecionado: return "boleto um";
    case ModoGeracao::BoletosTodos: return "boletos todos";
    case ModoGeracao::EmailSelecionado: return "email um";
    case ModoGeracao::EmailTodos: return "email todos";
    case ModoGeracao::Titulos: return "titulos";
    case ModoGeracao::Remessa: return "remessa";
    }
    return "";
}

// The receipts form over rentals 1 to 3 of January, the screen registered
// and the generation routine recording the runs it is handed.
struct Tela
{
    // The order of these members matters: the form is built from m.db() and under the fixed date,
    // so database and clock come before it. Destruction goes the other way, and the form is gone
    // before the database it uses.
    DataModuloTeste m;
    GravadorDialogos dialogos;
    RelogioTeste relogio{QDate(2025, 1, 15)};
    TFrm_RecibosLocacoes form{nullptr, m.db()};
    std::vector<std::string> execucoes;

    // With rotina false no recorder is set, which leaves the screen without a generation routine
    // or lets the test install the real one.
    explicit Tela(bool rotina = true)
    {
        PrepararLocacoesCobranca(m);
        // The registry is shared by the whole process and this callback holds `this`, so the
        // destructor has to take the windows out again.
        RegistrarJanelasCobranca(RegistroJanelas::Principal(), [this] { return &m.dm; });
        if (rotina)
            DefinirProcessarTitulos([this](ExecucaoGeracaoTitulos &e) {
                execucoes.push_back(std::string(Nome(e.modo)) + (e.assunto.isEmpty() ? "" : " " + e.assunto.toStdString()));
            });
        FormularioRecibos::Modo modo;
        modo.modo = QStringLiteral("LOCATARIO");
        form.DefinirModo(modo);
    }
    ~Tela()
    {
        // The recorder captures `this`. It is cleared while the members still exist, so that no
        // later test calls into a destroyed Tela.
        DefinirProcessarTitulos({});
        // The list also covers windows that single tests register for themselves, such as
        // TFrm_EMail and the three TFrm_Cad forms, whose factories capture those tests' locals.
        for (const char *classe : {"TFrm_RemessaBanco", "TFrm_ConfiguracoesOutrosBancos", "TFrm_BoletoMensagem", "TFrm_EMail",
                                   "TFrm_Cad_Clientes", "TFrm_Cad_Imoveis", "TFrm_Cad_Locacoes", "AtualizarConfiguracoesBancarias"})
            RegistroJanelas::Principal().RemoverJanela(QString::fromLatin1(classe));
        // The rights source is also process-wide. Resetting it here keeps a test's restricted user
        // from reaching the next one.
        DireitosUsuario::DefinirFonte({});
    }

    // Builds one receipt in memory for each rental, with two items, and loads them into the form
    // as its current receipts. Call it before abrir, after any change to the database the screen
    // should find.
    void carregar(const QList<int> &locacoes)
    {
        QList<ReciboEmMemoria> lista;
        for (int locacao : locacoes) {
            ReciboEmMemoria r;
            r.cabecalho.locacao = locacao;
            // Rental 1 belongs to client 21, rental 2 to 22 and rental 3 to 23, which is why the
            // tests update CL_CODIGO 21 to affect rental 1.
            r.cabecalho.locatario = 20 + locacao;
            r.cabecalho.mesRef = QStringLiteral("01/25");
            for (int n = 1; n <= 2; ++n) {
                ItemRecibo i;
                i.item = n;
                i.locacao = locacao;
                i.proprietario = r.cabecalho.locatario;
                i.tipo = n == 1 ? QStringLiteral("A") : QStringLiteral("L");
                i.descricao = n == 1 ? QStringLiteral("Aluguel") : QStringLiteral("Condominio");
                i.mesRef = r.cabecalho.mesRef;
                // Item 1 is worth 100,00 and item 2 200,00, which add up to the 300,00 of the
                // header. Changing one side means changing the other.
                i.valor = i.valorPago = Reais("100,00") * n;
                r.itens << i;
            }
            r.cabecalho.valor = r.cabecalho.valorPago = Reais("300,00");
            lista << r;
        }
        CarregarRecibos(lista, form.CdsRecLocTemp(), form.CdsDRecLocTemp());
        // The cursor goes to the first receipt before the form refreshes, so what it shows belongs
        // to that record.
        form.CdsRecLocTemp().first();
        form.AtualizarRecibo();
    }

    // Opens the screen through "&Boletos" and runs `passo` on it; the screen
    // is closed afterwards unless the step closed it.
    void abrir(const std::function<void(TFrm_RemessaBanco &)> &passo)
    {
        // The step runs only if the screen appears. Without this flag a screen that never opened
        // would skip every check in the step and still pass.
        bool visto = false;
        // Set up before the click, because the click does not return while the modal screen is
        // open; the step runs from within that wait.
        EsperaModal<TFrm_RemessaBanco> espera([&](TFrm_RemessaBanco &t) {
            visto = true;
            // Automatic acceptance ends once the screen is up, so from here each step queues the
            // answers it expects to need.
            dialogos.aceitarTodos(false);
            passo(t);
            // A screen left open would keep the modal loop running and the click below would not
            // return.
            if (t.isVisible())
                t.done(QDialog::Rejected);
        });
        form.show();
        ASSERT_TRUE(form.BtnBanco->isEnabled());
        // The assembly's own message is checked by the steps that care.
        dialogos.aceitarTodos();
        QTest::mouseClick(form.BtnBanco, Qt::LeftButton);
        EXPECT_TRUE(visto);
    }
};

// Moves the cursor as well as answering: the screen's commands act on the current title, so the
// tests call this before clicking. False means the rental has no title on the screen.
bool Em(TFrm_RemessaBanco &t, int locacao) { return t.CdsRemessaTemp.locate(QStringLiteral("RM_LOCACAO"), locacao); }

// Counts the item rows whose CHAVEREMESSA is the given title key. It shows that removing a title
// takes its items along and leaves none behind.
int ItensDe(TFrm_RemessaBanco &t, int chave)
{
    int n = 0;
    ds::MemDataSet &itens = t.CdsRemessaItemTemp;
    for (int i = 0; i < itens.recordCount(); ++i) {
        // While this object is in scope, field() reads row i; it is created anew for each row.
        ds::DataSet::LeituraLinha linha(itens, i);
        // The comparison adds 1 for a matching row and 0 for the others.
        n += itens.field(QStringLiteral("CHAVEREMESSA")).asInteger() == chave;
    }
    return n;
}

// Clicks the button that opens the menu and picks the item with Enter.
void Escolher(QPushButton *botao, QMenu *menu, QAction *acao)
{
    QTest::mouseClick(botao, Qt::LeftButton);
    // A failed ASSERT leaves only this helper, not the calling test, which then goes on to its own
    // checks.
    ASSERT_TRUE(menu->isVisible());
    ASSERT_TRUE(acao->isEnabled());
    // Return triggers the menu's active item, so the wanted action has to be made active first.
    menu->setActiveAction(acao);
    QTest::keyClick(menu, Qt::Key_Return);
}

TEST(RemessaBanco, RedTitlesBlockUntilRemovedAndEachRunHandsItsMode)
{
    Tela t;
    // Rental 1: an invalid CPF; rental 2: no name; rental 3: an open title (yellow).
    t.m.executar("update CLIENTES set CL_CPF = '52998224724' where CL_CODIGO = 21");
    t.m.executar("update CLIENTES set CL_NOME = null where CL_CODIGO = 22");
    // The stored title is for December and fell due on 10 January, five days before the fixed
    // date, so it is still open when January is charged.
    InserirTituloGravado(t.m, 0, "7", "ATIVO", 3, "12/24", QDate(2025, 1, 10));
    t.m.executar("update CONFIGURACOES set CF_BOLETOASSUNTORECIBO = 'Seu boleto'");
    t.carregar({1, 2, 3});
    t.abrir([&](TFrm_RemessaBanco &s) {
        // The three criticisms come together in a single message. Its title is "Erro" because some
        // are red; with yellow ones alone it is "Atenção".
        ASSERT_EQ(t.dialogos.pedidos().size(), 1);
        EXPECT_EQ(t.dialogos.ultimo().titulo.toStdString(), "Erro (Remessa)");
        EXPECT_EQ(s.CdsRemessaTemp.recordCount(), 3);
        for (QPushButton *b : {s.BtnGerar, s.BtnGerarTitulos, s.BtnGerarBoletos, s.BtnBoleto, s.BtnEmail})
            EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
        EXPECT_TRUE(s.BtnExportar->isVisible());
        EXPECT_TRUE(s.BtnRetirar->isVisible());
        capturar(s, "remessa_vermelho_amarelo");

        // No, No: nothing removed, nothing enabled.
        ASSERT_TRUE(Em(s, 2));
        EXPECT_EQ(s.LblErro->text().toStdString(), "Falta Nome do Sacado");
        // Answers are used in the order they are queued. The first refuses the removal of all red
        // titles, the second the removal of the current one.
        t.dialogos.responder(Dialogos::Nao);
        t.dialogos.responder(Dialogos::Nao);
        QTest::mouseClick(s.BtnRetirar, Qt::LeftButton);
        // The payer is blank because this tenant's name was set to null, and the rental number is
        // padded to five digits.
        EXPECT_EQ(t.dialogos.ultimo().texto.toStdString(),
                  "Deseja realmente retirar da cobrança o seguinte título:\rSacado: \rLocação: 00002\rMês: 01/25?");
        EXPECT_EQ(s.CdsRemessaTemp.recordCount(), 3);
        // No, Yes: that title and its items go.
        ASSERT_TRUE(Em(s, 2));
        // Read before the removal, since afterwards the row that holds the key is gone.
        const int chave = s.CdsRemessaTemp.field(QStringLiteral("CHAVE")).asInteger();
        EXPECT_EQ(ItensDe(s, chave), 2);
        t.dialogos.responder(Dialogos::Nao);
        t.dialogos.responder(Dialogos::Sim);
        QTest::mouseClick(s.BtnRetirar, Qt::LeftButton);
        EXPECT_EQ(s.CdsRemessaTemp.recordCount(), 2);
        EXPECT_EQ(ItensDe(s, chave), 0);
        // Rental 1 is still red, and one red title is enough to block generation.
        EXPECT_FALSE(s.BtnGerar->isEnabled());

        // The red removal refused changes nothing; confirmed, it frees generation.
        t.dialogos.responder(Dialogos::Nao);
        Escolher(s.BtnMais, s.PopupMenu1, s.RetirarVermelho);
        EXPECT_EQ(t.dialogos.ultimo().texto.toStdString(), "Deseja realmente retirar da cobrança os títulos com crítica marcados em VERMELHO?");
        EXPECT_EQ(s.CdsRemessaTemp.recordCount(), 2);
        EXPECT_FALSE(s.BtnGerar->isEnabled());
        ASSERT_TRUE(Em(s, 1));
        // Yes to removing the reds, yes to the confirmation, then Ok on the success message.
        t.dialogos.responder(Dialogos::Sim);
        t.dialogos.responder(Dialogos::Sim);
        t.dialogos.responder(Dialogos::Ok);
        QTest::mouseClick(s.BtnRetirar, Qt::LeftButton);
        EXPECT_EQ(t.dialogos.ultimo().texto.toStdString(), "Títulos com crítica em VERMELHO retirados com sucesso.");
        // Of three titles, rental 2 left alone and rental 1 left as red. Rental 3 remains, since
        // its yellow warning does not block.
        EXPECT_EQ(s.CdsRemessaTemp.recordCount(), 1);
        for (QPushButton *b : {s.BtnGerar, s.BtnGerarTitulos, s.BtnGerarBoletos, s.BtnBoleto})
            EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();

        // Each click hands one run to the recorder, and the order of these four lines is the order
        // expected in execucoes below.
        QTest::mouseClick(s.BtnBoleto, Qt::LeftButton);
        QTest::mouseClick(s.BtnGerarBoletos, Qt::LeftButton);
        QTest::mouseClick(s.BtnGerarTitulos, Qt::LeftButton);
        QTest::mouseClick(s.BtnGerar, Qt::LeftButton);
        // E-mail runs hand their slips to the e-mail centre, shown afterwards.
        RegistroJanelas::Principal().RegistrarJanela(QStringLiteral("TFrm_EMail"),
                                                     [&](QWidget *dono) -> QWidget * { return new TFrm_EMail(t.m.dm, dono); });
        // Enabled by hand, so the e-mail runs are checked apart from the screen's own condition
        // for this button.
        s.BtnEmail->setEnabled(true);
        for (QAction *acao : {s.Selecionado1, s.Carn1}) {
            std::string titulo;
            // Has to exist before Escolher, which does not return until the e-mail window is
            // closed. A new one is made for each action.
            EsperaModal<TFrm_EMail> email([&](TFrm_EMail &e) {
                titulo = e.windowTitle().toStdString();
                EXPECT_EQ(e.TipoEnvio.toStdString(), "BOLETOS");
                e.reject();
            });
            Escolher(s.BtnEmail, s.MenuEmail, acao);
            EXPECT_EQ(titulo, "Envio de Boletos por e-mail");
        }
        // Only the last run carries a subject, the one stored in CF_BOLETOASSUNTORECIBO; the run
        // for the single e-mail goes without it.
        EXPECT_EQ(t.execucoes, (std::vector<std::string>{"boleto um", "boletos todos", "titulos", "remessa", "email um",
                                                          "email todos Seu boleto"}));

        // The only title cannot leave the calculation by "&Excluir título".
        t.dialogos.responder(Dialogos::Ok);
        Escolher(s.BtnOpcoes, s.MenuOpcoes, s.Excluirrecibo1);
        EXPECT_EQ(t.dialogos.ultimo().titulo.toStdString(), "Erro (Excluir)");
        // The yellow removal empties the screen: every command goes.
        t.dialogos.responder(Dialogos::Sim);
        t.dialogos.responder(Dialogos::Ok);
        Escolher(s.BtnMais, s.PopupMenu1, s.RetirarAmarelo);
        EXPECT_TRUE(s.CdsRemessaTemp.isEmpty());
        for (QPushButton *b : {s.BtnRetirar, s.BtnMais, s.BtnExportar, s.BtnBoleto, s.BtnGerarBoletos, s.BtnEmail, s.BtnGerar, s.BtnGerarTitulos,
                               s.BtnOpcoes})
            EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString();
        // Counted before Escape, so any question asked on closing would show as a difference.
        const qsizetype antes = t.dialogos.pedidos().size();
        QTest::keyClick(&s, Qt::Key_Escape);
        EXPECT_FALSE(s.isVisible());
        EXPECT_EQ(t.dialogos.pedidos().size(), antes) << "nothing left to generate, nothing asked";
    });
}

TEST(RemessaBanco, WarningsLeaveGenerationOpenTheExportWritesBothLinesAndClosingAsks)
{
    Tela t;
    // Rental 1 gets an open title besides the invalid CPF, so it has both a red criticism and a
    // yellow warning and must appear under each in the file.
    InserirTituloGravado(t.m, 0, "7", "ATIVO", 1, "12/24", QDate(2025, 1, 10));
    t.m.executar("update CLIENTES set CL_CPF = '52998224724' where CL_CODIGO = 21");
    // There is no where clause: every district loses its name, and both rentals receive the
    // warning.
    t.m.executar("update BAIRROS set BA_NOME = null");
    // Removes what an earlier run may have left, so the file read below can only come from this
    // export.
    QDir(Instalacao::PastaExecutavel() + QStringLiteral("/Cobranca")).removeRecursively();
    t.carregar({1, 2});
    t.abrir([&](TFrm_RemessaBanco &s) {
        t.dialogos.responder(Dialogos::Ok);
        QTest::mouseClick(s.BtnExportar, Qt::LeftButton);
        // In the program's folder, as the return's criticisms are.
        EXPECT_EQ(TFrm_RemessaBanco::ArquivoCriticas(), Instalacao::PastaExecutavel() + QStringLiteral("/Cobranca/CRITICASREMESSA.TXT"));
        QFile arquivo(TFrm_RemessaBanco::ArquivoCriticas());
        ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
        // The file is Latin-1 with CRLF line ends. A title has one line for each severity, and
        // warnings of the same title are joined by a hyphen, as in rental 1's open title and
        // missing district.
        EXPECT_EQ(QString::fromLatin1(arquivo.readAll()).toStdString(),
                  "Erro Crítico: INQUILINO 1 -> CPF do Sacado Inválido\r\n"
                  "Aviso: INQUILINO 1 - Locação 00001 - Mês 01/25 -> Título em aberto para esta locação-Mês 12/24-Falta Bairro do Sacado\r\n"
                  "Aviso: INQUILINO 2 - Locação 00002 - Mês 01/25 -> Falta Bairro do Sacado\r\n");
        EXPECT_TRUE(s.MemoCriticas->isVisible());
        EXPECT_EQ(s.BtnExportar->text().toStdString(), "&Fechar Críticas");
        capturar(s, "remessa_criticas");
        // The same button closes the list it opened, and its caption tells which of the two the
        // next click will do.
        QTest::mouseClick(s.BtnExportar, Qt::LeftButton);
        EXPECT_FALSE(s.MemoCriticas->isVisible());
        EXPECT_EQ(s.BtnExportar->text().toStdString(), "&Visualizar Críticas...");
    });

    // Only yellow: generation stays possible and leaving asks first.
    Tela w;
    w.m.executar("update BAIRROS set BA_NOME = null");
    w.carregar({1, 2});
    w.abrir([&](TFrm_RemessaBanco &s) {
        EXPECT_EQ(w.dialogos.ultimo().titulo.toStdString(), "Atenção (Remessa)");
        EXPECT_TRUE(s.BtnGerar->isEnabled());
        EXPECT_TRUE(s.BtnGerarTitulos->isEnabled());
        EXPECT_TRUE(s.BtnMais->isVisible());
        // The Cancel button and Escape lead to the same question. No keeps the screen open, so the
        // Escape below still has a screen to close.
        w.dialogos.responder(Dialogos::Nao);
        QTest::mouseClick(s.BtnCancelar, Qt::LeftButton);
        EXPECT_TRUE(s.isVisible());
        EXPECT_EQ(w.dialogos.ultimo().texto.toStdString(),
                  "Para conclusão do procedimento você deve gerar os títulos ou a remessa.\r\rTem certeza de que deseja sair sem gerar?");
        w.dialogos.responder(Dialogos::Sim);
        QTest::keyClick(&s, Qt::Key_Escape);
        EXPECT_FALSE(s.isVisible());
    });
}

TEST(RemessaBanco, AdjustOpensTheRegistryOfTheCriticismAndCountsTheRedsAgain)
{
    struct Caso
    {
        const char *nome;
        const char *preparar;  // makes rental 1's title red
        const char *envio;     // LO_ENVIOCORR of rental 1
        const char *janela;    // the registry opened, empty for none
        // The code expected in the registry's search field, such as "21" for rental 1's tenant.
        // Empty when no registry opens.
        const char *codigo;
        const char *corrigir;  // what the user mends in the registry
    };
    const Caso casos[] = {
        {"name: the tenant", "update CLIENTES set CL_NOME = null where CL_CODIGO = 21", "I", "TFrm_Cad_Clientes", "21",
         "update CLIENTES set CL_NOME = 'NOVO' where CL_CODIGO = 21"},
        {"postal code, property address: the property", "update IMOVEIS set IM_CEP = null where IM_CODIGO = 1", "I", "TFrm_Cad_Imoveis", "1",
         "update IMOVEIS set IM_CEP = '80000001' where IM_CODIGO = 1"},
        {"postal code, tenant address: the tenant", "update CLIENTES set CL_CEPRES = null, CL_ENVIOCORR = 'R' where CL_CODIGO = 21", "L", "TFrm_Cad_Clientes", "21",
         "update CLIENTES set CL_CEPRES = '86000001' where CL_CODIGO = 21"},
        {"postal code, rental address: the rental", "update LOCACOES set LO_CEPCORRESPONDENCIA = null where LO_CODIGO = 1", "O",
         "TFrm_Cad_Locacoes", "1", nullptr},
        {"a document criticism opens nothing", "update CLIENTES set CL_CPF = null where CL_CODIGO = 21", "I", "", "", nullptr},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Tela t;
        t.m.executar(c.preparar);
        // Fills in the rest of the correspondence address, so that only the postal code can be
        // missing. It leaves LO_CEPCORRESPONDENCIA alone, and the null set by the case's own
        // statement survives.
        t.m.executar(QStringLiteral("update LOCACOES set LO_ENVIOCORR = '%1', LO_ENDERECOCORRESPONDENCIA = 'R', LO_CIDADECORRESPONDENCIA = 1, "
                                    "LO_BAIRROCORRESPONDENCIA = 'B' where LO_CODIGO = 1")
                         .arg(QString::fromLatin1(c.envio)));
        // Fresh for each case. If no registry opens they stay empty, which is what the document
        // case expects.
        std::string aberta, codigo;
        for (const char *classe : {"TFrm_Cad_Clientes", "TFrm_Cad_Imoveis", "TFrm_Cad_Locacoes"}) {
            const QString nome = QString::fromLatin1(classe);
            // nome is captured by value because it ends with this pass of the loop, while the
            // window is created later. The rest is captured by reference and lives until the case
            // ends.
            RegistroJanelas::Principal().RegistrarJanela(nome, [&, nome](QWidget *dono) -> QWidget * {
                auto *registro = new QDialog(dono);
                auto *pesquisa = new QLineEdit(registro);
                pesquisa->setObjectName(QStringLiteral("EdtPesquisa"));
                // The delay lets the screen fill in the code before it is read. The registry is
                // the timer's context, so nothing fires if it has already been destroyed. Closing
                // it hands control back to the screen.
                QTimer::singleShot(20, registro, [&, registro, pesquisa, nome] {
                    aberta = nome.toStdString();
                    codigo = pesquisa->text().toStdString();
                    if (c.corrigir)
                        t.m.executar(c.corrigir);
                    registro->close();
                });
                return registro;
            });
        }
        t.carregar({1, 2});
        t.abrir([&](TFrm_RemessaBanco &s) {
            ASSERT_TRUE(Em(s, 1));
            EXPECT_FALSE(s.BtnGerar->isEnabled());
            QTest::mouseClick(s.BtnAjustar, Qt::LeftButton);
            EXPECT_EQ(aberta, c.janela);
            EXPECT_EQ(codigo, c.codigo);
            // Located again, so the checks read rental 1 whatever row the adjustment left current.
            ASSERT_TRUE(Em(s, 1));
            // The criticism disappears exactly in the cases that mend the record; opening a
            // registry and closing it unchanged leaves the title red and generation blocked.
            EXPECT_EQ(s.CdsRemessaTemp.field(QStringLiteral("RM_ERRO")).asString().isEmpty(), c.corrigir != nullptr);
            EXPECT_EQ(s.BtnGerar->isEnabled(), c.corrigir != nullptr);
            EXPECT_EQ(s.BtnGerarTitulos->isEnabled(), c.corrigir != nullptr);
            if (c.corrigir && *c.envio == 'I')
                capturar(s, "remessa_ajustada");
        });
    }
}

TEST(RemessaBanco, ReadOnlyUserProviderAccountAndNoGenerationRoutine)
{
    {
        Tela t;
        // The user has "C" in the bank collection right and an empty string in all the others.
        DireitosUsuario::DefinirFonte([](const QString &coluna) { return coluna == u"US_OPCOBBANCO" ? QStringLiteral("C") : QString(); });
        t.m.executar("update CLIENTES set CL_NOME = null where CL_CODIGO = 21");
        t.carregar({1, 2});
        t.abrir([&](TFrm_RemessaBanco &s) {
            EXPECT_TRUE(s.BtnGerar->isHidden());
            EXPECT_TRUE(s.BtnGerarBoletos->isHidden());
            EXPECT_TRUE(s.BtnOpcoes->isHidden());
            t.dialogos.responder(Dialogos::Sim);
            t.dialogos.responder(Dialogos::Ok);
            Escolher(s.BtnMais, s.PopupMenu1, s.RetirarVermelho);
            EXPECT_EQ(s.CdsRemessaTemp.recordCount(), 1);
            EXPECT_FALSE(s.BtnGerar->isEnabled()) << "a red removal gives no generation to a read-only user";
            EXPECT_FALSE(s.BtnGerarTitulos->isEnabled());
            EXPECT_TRUE(s.BtnBoleto->isEnabled());
            t.dialogos.responder(Dialogos::Ok);
            // The handler is called directly because a click on a disabled button does nothing.
            // This shows that the handler checks the right by itself and does not rely on the
            // button's state.
            s.BtnGerarTitulosClick();
            EXPECT_TRUE(t.dialogos.ultimo().texto.startsWith(QStringLiteral("Desculpe mas você não tem permissão")));
            EXPECT_TRUE(t.execucoes.empty());
        });
    }
    {
        Tela t;
        // The account is of a payment provider, whose titles are registered without a remittance
        // file; only the generation of titles stays open.
        t.m.executar("update CONFIGURACOES set CF_COBRANCACODIGOBANCO = '000 - Pixapay Boleto'");
        t.carregar({1});
        t.abrir([&](TFrm_RemessaBanco &s) {
            EXPECT_FALSE(s.BtnGerar->isEnabled()) << "no remittance file for provider titles";
            EXPECT_TRUE(s.BtnGerarTitulos->isEnabled());
        });
    }
    {
        // With no routine installed there is nothing to carry out a generation, so even a title
        // without criticism leaves these commands disabled.
        Tela t(false);
        t.carregar({1});
        t.abrir([&](TFrm_RemessaBanco &s) {
            EXPECT_FALSE(s.BtnGerar->isEnabled());
            EXPECT_FALSE(s.BtnGerarTitulos->isEnabled());
            EXPECT_FALSE(s.btnNossoNumero->isEnabled());
        });
    }
}

TEST(RemessaBanco, TitleDialogKeepsWhatIsDueBeforeTheDueDate)
{
    Tela t;
    t.carregar({1, 2});
    t.abrir([&](TFrm_RemessaBanco &s) {
        ASSERT_TRUE(Em(s, 1));
        s.CdsRemessaTemp.edit();
        // The value includes the discount, so 1000,00 - 100,00 = 900,00 is due before the due
        // date. The dialog has to preserve that amount.
        s.CdsRemessaTemp.field(QStringLiteral("RM_DOCUMENTOVALOR")).setAsCurrency(Reais("1000,00"));
        s.CdsRemessaTemp.field(QStringLiteral("RM_DOCUMENTODESCONTO")).setAsCurrency(Reais("100,00"));
        s.CdsRemessaTemp.post();
        struct Passo
        {
            const char *vencimento, *desconto, *mensagem, *depois;
        };
        // Each row is refused for one reason: a day that does not exist, yesterday by the fixed
        // date, and a discount equal to the title's 1000,00. Only the past date is rewritten in
        // the field; the other two stay as typed.
        const Passo passos[] = {
            {"31/02/2025", "150,00", "Data Inválida. Por favor, informe uma data válida.", "31/02/2025"},
            {"14/01/2025", "150,00", "A data de vencimento deve ser maior ou igual a data atual. Por favor, informe uma data válida.",
             "15/01/2025"},
            {"20/02/2025", "1000,00", "O valor do desconto não pode ser igual ou maior que o valor do título. Por favor, faça a correção.",
             "20/02/2025"},
        };
        EsperaModal<TFrmRemessaBancoAlteraData> dialogo([&](TFrmRemessaBancoAlteraData &d) {
            EXPECT_EQ(d.LblSacado->text().toStdString(), "INQUILINO 1");
            capturar(d, "remessa_titulo_dados");
            for (const Passo &p : passos) {
                d.EdtVencimento->setText(QString::fromLatin1(p.vencimento));
                d.EdtDesconto->setText(QString::fromLatin1(p.desconto));
                t.dialogos.responder(Dialogos::Ok);
                QTest::mouseClick(d.BtnOK, Qt::LeftButton);
                EXPECT_EQ(t.dialogos.ultimo().texto.toStdString(), p.mensagem);
                EXPECT_TRUE(d.isVisible());
                EXPECT_EQ(d.EdtVencimento->text().toStdString(), p.depois) << "a past date becomes today";
            }
            d.EdtVencimento->setText(QStringLiteral("20/02/2025"));
            d.EdtDesconto->setText(QStringLiteral("150,00"));
            QTest::mouseClick(d.BtnOK, Qt::LeftButton);
        });
        // recNo counts from 1 and the model's rows from 0, hence the subtraction.
        const QModelIndex celula = s.GridLocacoes->model()->index(s.CdsRemessaTemp.recNo() - 1, 2);
        QTest::mouseClick(s.GridLocacoes->viewport(), Qt::LeftButton, {}, s.GridLocacoes->visualRect(celula).center());
        QTest::mouseDClick(s.GridLocacoes->viewport(), Qt::LeftButton, {}, s.GridLocacoes->visualRect(celula).center());
        EXPECT_TRUE(dialogo.executou());
        // A discount of 150,00 raises the value to 1050,00, and 1050,00 - 150,00 is again the
        // 900,00 due before.
        EXPECT_EQ(s.CdsRemessaTemp.field(QStringLiteral("RM_DOCUMENTOVALOR")).asCurrency(), Reais("1050,00"));
        EXPECT_EQ(s.CdsRemessaTemp.field(QStringLiteral("RM_DOCUMENTODESCONTO")).asCurrency(), Reais("150,00"));
        EXPECT_EQ(s.CdsRemessaTemp.field(QStringLiteral("RM_DATAVENCIMENTO")).asDate(), QDate(2025, 2, 20));

        // Cancelled: the title as it was.
        EsperaModal<TFrmRemessaBancoAlteraData> cancelado([&](TFrmRemessaBancoAlteraData &d) {
            // Had this been accepted, the value would have dropped to 910,00 to keep the same
            // 900,00.
            d.EdtDesconto->setText(QStringLiteral("10,00"));
            QTest::mouseClick(d.BtnCancelar, Qt::LeftButton);
        });
        s.Visualizardadosealterardata1->trigger();
        EXPECT_TRUE(cancelado.executou());
        EXPECT_EQ(s.CdsRemessaTemp.field(QStringLiteral("RM_DOCUMENTOVALOR")).asCurrency(), Reais("1050,00"));

        // Once the run stored it, the title is not changed here.
        s.CdsRemessaTemp.edit();
        // A title with an our-number counts as already issued, which is all the dialog's refusal
        // needs here.
        s.CdsRemessaTemp.field(QStringLiteral("RM_NOSSONUMERO")).setAsString(QStringLiteral("15"));
        s.CdsRemessaTemp.post();
        t.dialogos.responder(Dialogos::Ok);
        s.Visualizardadosealterardata1->trigger();
        EXPECT_EQ(t.dialogos.ultimo().texto.toStdString(), "Não será possível alterar o título pois ele já foi emitido.");

        // "&Excluir título" with two titles asks first.
        t.dialogos.responder(Dialogos::Sim);
        // Allowed because another title remains; with a single title the same command ends in an
        // error.
        s.Excluirrecibo1->trigger();
        EXPECT_EQ(t.dialogos.ultimo().texto.toStdString(), "Tem certeza de que deseja excluir este título do cálculo?");
        EXPECT_EQ(s.CdsRemessaTemp.recordCount(), 1);
    });
}

} // namespace remessabanco_teste
using namespace remessabanco_teste;

// The real generation routine by clicks: the titles stored, then the
// commands that store them again closed and the slips opened.
TEST(RemessaBanco, GeneratingByClicksStoresTheTitlesAndLeavesOnlyTheSlips)
{
    struct Caso
    {
        const char *nome;
        // A pointer to member, because the table is written before any screen exists; it is
        // applied to the screen once that is open.
        QPushButton *TFrm_RemessaBanco::*botao;
        // Files the run should write. The same number is how far the file number advances and how
        // many folders are opened.
        int arquivos;
    };
    const Caso casos[] = {{"Gerar &Títulos", &TFrm_RemessaBanco::BtnGerarTitulos, 0}, {"Gerar &Remessas", &TFrm_RemessaBanco::BtnGerar, 1}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Tela t(false);
        // Takes the place of the recorder, which Tela was told not to set, so these clicks really
        // write to the database.
        InstalarProcessarTitulos();
        // The counters matter to the checks below: our-numbers start at 10 and the next file
        // number is 7.
        t.m.executar("update CONFIGURACOES set CF_COBRANCACODIGOBANCO = '341 - Itau', CF_COBRANCABANCONUMEROCONTA = '56789', "
                     "CF_COBRANCABANCODIGITOCONTA = '0', CF_COBRANCACARTEIRA = '109', CF_COBRANCALAYOUT = 'CNAB 400', CF_COBRANCANUMREG = 10, "
                     "CF_CNPJ = '11222333000181', CF_RAZAOIMOB = 'IMOBILIARIA', CF_COBRANCANUMARQ = 7");
        t.carregar({1, 2, 3});
        QDir(PastaBaseRemessas()).removeRecursively();
        ReceptorUrl pastas;
        // Sends file addresses to the receiver, so that opening the folder is recorded and no file
        // manager starts.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &pastas, "abrir");
        t.abrir([&](TFrm_RemessaBanco &tela) {
            QPushButton *botao = tela.*(c.botao);
            ASSERT_EQ(botao->text(), QString::fromUtf8(c.nome));
            ASSERT_TRUE(botao->isEnabled());
            // The titles' account's next file number, shown and never typed into.
            EXPECT_TRUE(tela.EdtNumeroArquivo->isReadOnly());
            EXPECT_EQ(tela.EdtNumeroArquivo->text(), QStringLiteral("7"));
            t.dialogos.aceitarTodos();
            QTest::mouseClick(botao, Qt::LeftButton);
            EXPECT_EQ(t.dialogos.textos().constLast(), QStringLiteral("Títulos gerados com sucesso."));
            // Generating titles alone leaves it at 7; the remittance uses 7 and the field then
            // shows 8.
            EXPECT_EQ(tela.EdtNumeroArquivo->text(), QString::number(7 + c.arquivos)) << "read again after the run";
            EXPECT_EQ(tela.BtnCancelar->text(), QStringLiteral("&Fechar"));
            // The titles are stored by now, so the commands that would store them a second time or
            // take them off the screen are closed.
            for (QPushButton *b : {tela.BtnGerar, tela.BtnGerarTitulos, tela.BtnRetirar, tela.BtnMais})
                EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
            EXPECT_TRUE(tela.BtnOpcoes->isHidden());
            for (QPushButton *b : {tela.BtnBoleto, tela.BtnEmail, tela.BtnGerarBoletos})
                EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
            // Closing asks nothing more: there is nothing left to store.
            t.dialogos.aceitarTodos(false);
            QTest::mouseClick(tela.BtnCancelar, Qt::LeftButton);
            EXPECT_FALSE(tela.isVisible());
        });
        // Three titles numbered from 10 give 10, 11 and 12. The inner select orders them, so the
        // joined text does not depend on the order of storage.
        EXPECT_EQ(t.m.ler("select list(RM_NOSSONUMERO, ',') from (select RM_NOSSONUMERO from REMESSA order by RM_NOSSONUMERO)").toString(),
                  QStringLiteral("10,11,12"));
        // The handler points to a local object, so it is removed before that object goes out of
        // scope.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        EXPECT_EQ(pastas.abertas.size(), c.arquivos) << "the file's folder shown";
        QDir base(PastaBaseRemessas());
        // The run that only generates titles may leave no folder at all, and a missing folder
        // counts as having no files.
        EXPECT_EQ(base.exists() ? QDirIterator(base.path(), QDir::Files, QDirIterator::Subdirectories).hasNext() : false, c.arquivos > 0);
        DefinirProcessarTitulos({});
    }
}
