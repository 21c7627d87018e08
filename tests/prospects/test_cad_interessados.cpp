// The prospect registry by keys and clicks on a real database: saving by a
// broker user and by another user, the refusals, brokers, archiving, the
// search, rights, the reminders' prospect, attendances, places, phones, the
// client link, and the buttons that wait for later windows.
#include "DataModuloTeste.h"
#include "RegistroPreservado.h"
#include "EscolhaConsulta.h"
#include "EsperaModal.h"
#include "GravadorDialogos.h"
#include "ReceptorUrl.h"
#include "RelogioTeste.h"
#include "common/data/UDM_2.h"
#include "common/data/UDMSearch.h"
#include "common/forms/AmbienteCadastros.h"
#include "common/forms/RegistroJanelas.h"
#include "common/library/DireitosUsuario.h"
#include "common/library/ExecucaoAcoes.h"
#include "documents/RegistroGeradores.h"
#include "clients/UCad_Clientes.h"
#include "clients/ufConsultaCPF.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DbGrid.h"
#include "prospects/JanelasInteressados.h"
#include "prospects/JanelasReservas.h"
#include "prospects/UProposta.h"
#include "prospects/UCad_Interessados.h"
#include "prospects/URelVisitasAtivas.h"
#include "prospects/UCad_Visitas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <tuple>

namespace cad_interessados_teste {

// A window registered in place of a later subsystem's: it keeps what it was
// given and answers what it is told.
struct Substituta
{
    // The key for both registering and removing the window, so it must not change once registrar()
    // has run.
    QString classe;
    // Filled when the dialog runs, not when it is created. A later opening overwrites the names it
    // sets again and leaves the others from before.
    QVariantHash recebido;
    // Handed back as dynamic properties of the dialog, which is how the code that opened it reads
    // the choice made.
    QVariantHash respostas;
    int aberturas = 0;

    void registrar()
    {
        // The factory keeps this pointer, so the object must neither move nor be copied after
        // registering, and must live until the destructor takes the class out of the registry
        // again.
        RegistroJanelas::Principal().RegistrarJanela(classe, [this](QWidget *dono) -> QWidget * {
            auto *d = new QDialog(dono);
            // The zero timer fires when the dialog's event loop runs, after the opener has had the
            // chance to set its properties. With d as context, the call is dropped if the dialog
            // is destroyed first.
            QTimer::singleShot(0, d, [this, d] {
                // What came in is copied before the answers are set; the other way round, the
                // answers would show up in recebido as if the opener had sent them.
                for (const QByteArray &nome : d->dynamicPropertyNames())
                    recebido.insert(QString::fromUtf8(nome), d->property(nome.constData()));
                for (auto i = respostas.cbegin(); i != respostas.cend(); ++i)
                    d->setProperty(i.key().toUtf8().constData(), i.value());
                // Counted here, so a window created but never run does not count as opened.
                // accept() comes last because it ends the modal loop and the opener then looks at
                // the answers.
                ++aberturas;
                d->accept();
            });
            return d;
        });
    }
    ~Substituta() { RegistroJanelas::Principal().RemoverJanela(classe); }
};

class CadInteressadosTest : public ::testing::Test
{
protected:
    CadInteressadosTest()
    {
        // The source looks in direitos at each question, so a test changes a right by inserting
        // into the map, before abrir() if the opening depends on it. A column not in the map
        // answers "S".
        DireitosUsuario::DefinirFonte([this](const QString &coluna) { return direitos.value(coluna, QStringLiteral("S")); });
        // The agency and the broker are entered as empty on purpose: left out, they would answer
        // "S" through the default above. The user is ANA, a manager and not a broker.
        direitos = {{QStringLiteral("US_AGENCIA"), QString()},
                    {QStringLiteral("US_USUARIOECORRETOR"), QStringLiteral("N")},
                    {QStringLiteral("US_GERENTE_AGENCIA"), QStringLiteral("S")},
                    {QStringLiteral("US_CORRETOR"), QString()},
                    {QStringLiteral("US_USUARIO"), QStringLiteral("ANA")}};
        Ambiente().CadastrosEmBranco = [this] { return m.dm.CadastrosEmBranco(); };
        // Prospect 10 is of agency 1 with broker 3. Prospect 11 is of agency 11 while his broker 7
        // is of agency 4, so a filter by the prospect's agency can be told from one by the
        // broker's. Prospect 12 is archived. The highest code is 12, which is why a new prospect
        // is expected as 13 throughout.
        for (const char *sql : {
                 "insert into AGENCIA (AC_CODIGO, AC_NOME) values (1, 'CENTRO')",
                 "insert into AGENCIA (AC_CODIGO, AC_NOME) values (4, 'NORTE')",
                 "insert into AGENCIA (AC_CODIGO, AC_NOME) values (11, 'ONZE')",
                 "insert into CORRETOR (CO_CODIGO, CO_NOME, CO_CODAGENCIA) values (3, 'Bruno', 1)",
                 "insert into CORRETOR (CO_CODIGO, CO_NOME, CO_CODAGENCIA) values (7, 'Carla', 4)",
                 "insert into VEICULO (VI_CODIGO, VI_NOME) values (2, 'JORNAL')",
                 "insert into TIPOCONTATO (TC_CODIGO, TC_DESCRICAO) values (1, 'TELEFONE')",
                 "insert into INTERESSADOS (IN_CODIGO, IN_NOME, IN_EXCLUIDO, IN_FONE, IN_VEICULO, IN_TIPO_AP, IN_TIPO_INTERESSE, IN_AGENCIA, "
                 "IN_SITUACAO) values (10, 'MARIA DA SILVA', 'N', '1133334444', 2, 'S', 'L', '1;', 'A')",
                 "insert into INTERESSADOS (IN_CODIGO, IN_NOME, IN_EXCLUIDO, IN_CELULAR, IN_VEICULO, IN_TIPO_AP, IN_TIPO_INTERESSE, IN_AGENCIA, "
                 "IN_SITUACAO) values (11, 'PEDRO', 'N', '11987654321', 2, 'S', 'V', '11;', 'A')",
                 "insert into INTERESSADOS (IN_CODIGO, IN_NOME, IN_EXCLUIDO, IN_EMAIL, IN_VEICULO, IN_TIPO_AP, IN_TIPO_INTERESSE, IN_SITUACAO) "
                 "values (12, 'ARQUIVADO', 'S', 'a@b.com', 2, 'S', 'V', 'A')",
                 "insert into INTERESSADOCORRETORES (IC_INTERESSADO, IC_CORRETOR) values (10, 3)",
                 "insert into INTERESSADOCORRETORES (IC_INTERESSADO, IC_CORRETOR) values (11, 7)",
             })
            m.executar(QString::fromUtf8(sql));
    }
    ~CadInteressadosTest() override
    {
        // The window goes first because it works on m.dm and dm2, members destroyed after this
        // body. If a test has already destroyed it, the QPointer is null and the delete does
        // nothing.
        delete janela.data();
        // These hooks outlive the fixture, and the lambdas put into them hold this or a test's
        // locals. Left set, the next test would call into destroyed objects.
        DireitosUsuario::DefinirFonte({});
        Ambiente() = {};
        GanchosDeInteressados() = {};
    }

    TFrm_Cad_Interessados &abrir()
    {
        // Call this once per test: a second call would overwrite the pointer, and the destructor
        // would delete just the later window. Rights and rows that the opening should see must be
        // in place before.
        janela = new TFrm_Cad_Interessados(nullptr, m.dm, dm2);
        // Without this, closing the window could delete it while a test still holds the returned
        // reference; the fixture's destructor deletes it instead.
        janela->setAttribute(Qt::WA_DeleteOnClose, false);
        janela->show();
        janela->activateWindow();
        // Typing and focus checks need an active window. This is an EXPECT since ASSERT cannot be
        // used in a function that returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela));
        return *janela;
    }

    QString listados() const
    {
        // Walks the real data set of the window, not a copy, so the current record is no longer
        // the same afterwards. A closed set gives "fechada", an open one without rows an empty
        // string.
        ds::DataSet &d = janela->controle().dados();
        QStringList codigos;
        if (!d.isActive())
            return QStringLiteral("fechada");
        for (d.first(); !d.eof(); d.next())
            codigos << d.field(QStringLiteral("IN_CODIGO")).asString();
        return codigos.join(u',');
    }

    void pesquisar(const QString &texto)
    {
        // Sets the text at once and clicks, where digitar() sends keys. An empty text searches
        // without a term, and the agency and rights still limit the list.
        janela->EdtPesquisa->setText(texto);
        QTest::mouseClick(janela->BtnExecutaPesquisa, Qt::LeftButton);
    }

    static void digitar(QLineEdit *caixa, const QString &texto)
    {
        // Selecting everything makes the typing replace the old text, and Tab leaves the box so
        // that whatever runs on leaving it runs. An empty texto sends no keys and therefore does
        // not clear the box.
        caixa->setFocus();
        caixa->selectAll();
        QTest::keyClicks(caixa, texto);
        QTest::keyClick(caixa, Qt::Key_Tab);
    }

    // A new prospect typed in: channel, name, phone and an apartment wanted.
    void novo(const QString &nome, const QString &fone)
    {
        QTest::mouseClick(janela->BtnIncluir, Qt::LeftButton);
        // A failure here returns from this helper only; the calling test goes on.
        ASSERT_EQ(janela->controle().dados().state(), ds::DataSetState::Insert);
        digitar(janela->EdtVeiculo, QStringLiteral("2"));
        digitar(janela->EdtNome, nome);
        // With an empty phone the prospect is left without any form of contact, which the tests of
        // refused saves rely on.
        if (!fone.isEmpty())
            digitar(janela->EdtTelefone, fone);
        // The click toggles, so a test that wants no property type clicks the same box again.
        janela->CBTipos.at(0)->click();
    }

    // The value comes back as text, so counts, dates and names are compared as strings, a count as
    // u"1".
    QString ler(const QString &sql) const { return m.ler(sql).toString(); }

    int bairrosDisponiveis() const
    {
        // A data set that is not open counts as zero, so the tests need not care whether the list
        // is closed or empty.
        const ds::DataSet *d = janela->GridBairrosDisponiveis->dataSource()->dataSet();
        return d->isActive() ? d->recordCount() : 0;
    }

    RegistroPreservado registro;  // first: put back after the windows are gone
    // busca and dm2 are built from m.dm, so this member has to stay above them.
    DataModuloTeste m;
    TDMSearch busca{m.dm};
    TDM_2 dm2{m.dm};
    // A fixed clock: attendances created in a test carry 20/05/2025, which the expected texts
    // spell out.
    RelogioTeste relogio{QDateTime(QDate(2025, 5, 20), QTime(14, 30))};
    GravadorDialogos dialogos;
    QHash<QString, QString> direitos;
    // A QPointer, so that it turns null by itself if the window is destroyed elsewhere.
    QPointer<TFrm_Cad_Interessados> janela;
};

} // namespace cad_interessados_teste

using namespace cad_interessados_teste;

TEST_F(CadInteressadosTest, ABrokerUserSavesWithHimselfAsBrokerAndTheFirstAttendance)
{
    // Set before abrir(), because the very first list is already limited to this broker's
    // prospects. The manager right stays "S" from the fixture and does not widen the list by
    // itself.
    direitos.insert(QStringLiteral("US_USUARIOECORRETOR"), QStringLiteral("S"));
    direitos.insert(QStringLiteral("US_CORRETOR"), QStringLiteral("3"));
    direitos.insert(QStringLiteral("US_USUARIO"), QStringLiteral("BRUNO"));
    TFrm_Cad_Interessados &j = abrir();
    EXPECT_EQ(listados(), u"10") << "a broker sees only his own prospects";
    EXPECT_FALSE(j.btnFuncoes->isVisible());
    EXPECT_FALSE(j.btnFiltrar->isEnabled());

    novo(QStringLiteral("JOSÉ NOVO"), QStringLiteral("4433221100"));
    // The broker is fixed to the user himself, so there is nothing to choose: the button is off
    // and a panel shows the name of broker 3.
    EXPECT_FALSE(j.BtnCorretores->isEnabled());
    EXPECT_TRUE(j.PnCorretorUsuario->isVisible());
    EXPECT_EQ(j.PnCorretorUsuario->text(), u"Bruno");
    QTest::mouseClick(j.BtnGravar, Qt::LeftButton);
    EXPECT_EQ(dialogos.textos(), QStringList());
    EXPECT_EQ(ler(QStringLiteral("select count(*) from INTERESSADOS where IN_CODIGO = 13 and IN_EXCLUIDO = 'N'")), u"1");
    EXPECT_EQ(ler(QStringLiteral("select list(IC_CORRETOR) from INTERESSADOCORRETORES where IC_INTERESSADO = 13")), u"3");
    // The agency was never typed. It comes from broker 3, whose CO_CODAGENCIA is 1, written with
    // the closing semicolon that the list format uses.
    EXPECT_EQ(ler(QStringLiteral("select IN_AGENCIA from INTERESSADOS where IN_CODIGO = 13")), u"1;");
    EXPECT_EQ(ler(QStringLiteral("select AT_CODIGO || ' ' || AT_DESCRICAO from ATENDIMENTOS where AT_INTERESSADO = 13")),
              u"1 Efetuado cadastro do Interessado pelo usuário(a) BRUNO");
    // A search without text reads the list again; the new prospect appears in it because the save
    // linked him to broker 3.
    pesquisar(QString());
    EXPECT_EQ(listados(), u"10,13");
}

TEST_F(CadInteressadosTest, AnotherUserSavesWithoutBrokerAndIsToldSo)
{
    TFrm_Cad_Interessados &j = abrir();
    // Prospect 12 is missing because it is archived.
    EXPECT_EQ(listados(), u"10,11");
    novo(QStringLiteral("SEM CORRETOR"), QStringLiteral("4433221100"));
    // Answers are prepared before the click, since the dialog opens and is answered while the
    // click is still being handled.
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(j.BtnGravar, Qt::LeftButton);
    EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Corretores não informados.\r\rVocê deve informar pelo menos um corretor para este "
                                                            "interessado.")});
    // The message is a warning and not a refusal: the prospect and the first attendance are
    // already stored. The window then stays in Edit on the page where a broker can be added.
    EXPECT_EQ(ler(QStringLiteral("select IN_NOME from INTERESSADOS where IN_CODIGO = 13")), u"SEM CORRETOR");
    EXPECT_EQ(ler(QStringLiteral("select count(*) from ATENDIMENTOS where AT_INTERESSADO = 13")), u"1");
    EXPECT_EQ(j.EdtUltimoAtendimento->text(), u"20/05/2025") << "the new prospect's first attendance";
    EXPECT_EQ(j.controle().dados().state(), ds::DataSetState::Edit);
    EXPECT_EQ(j.PageControl1->currentWidget(), j.TSCadastro);
    EXPECT_EQ(j.PageControl2->currentWidget(), j.TSInteresse);

    // "Adicionar" then links the broker beside the typing, which stays; the
    // look-up lists the brokers as it opens.
    digitar(j.EdtNome, QStringLiteral("SEM CORRETOR AINDA"));
    bool listadosAoAbrir = false;
    // The click below blocks inside the look-up, so the timer is what reaches it, from the
    // look-up's own event loop. A failed ASSERT in the lambda leaves the lambda only;
    // listadosAoAbrir then stays false and is checked after the click.
    QTimer::singleShot(0, [&listadosAoAbrir] {
        auto *consulta = qobject_cast<TFrm_Con_Pai *>(QApplication::activeModalWidget());
        ASSERT_TRUE(consulta);
        // Read before anything is chosen, to prove that the rows were there as the look-up opened.
        const ds::DataSet *d = consulta->DtSrc->dataSet();
        listadosAoAbrir = d && d->isActive() && !d->isEmpty();
        consulta->BtnSelecionar->click();
    });
    QTest::mouseClick(j.BtnCorretores, Qt::LeftButton);
    EXPECT_TRUE(listadosAoAbrir);
    // The link, its log line and the agency are in the database at once, while the changed name is
    // still pending in Edit and gets there with the next save.
    EXPECT_EQ(ler(QStringLiteral("select count(*) from INTERESSADOCORRETORES where IC_INTERESSADO = 13")), u"1");
    EXPECT_EQ(ler(QStringLiteral("select count(*) from INTERESSADOLOG where IG_INTERESSADO = 13 and IG_DESCRICAO starting 'Incluído corretor '")),
              u"1");
    // The broker is whichever row the look-up stood on, so the agency is just checked for not
    // being empty.
    EXPECT_FALSE(ler(QStringLiteral("select IN_AGENCIA from INTERESSADOS where IN_CODIGO = 13")).isEmpty());
    EXPECT_EQ(j.controle().dados().state(), ds::DataSetState::Edit);
    EXPECT_EQ(j.EdtNome->text(), u"SEM CORRETOR AINDA");
    QTest::mouseClick(j.BtnGravar, Qt::LeftButton);
    EXPECT_EQ(ler(QStringLiteral("select IN_NOME from INTERESSADOS where IN_CODIGO = 13")), u"SEM CORRETOR AINDA");
    EXPECT_EQ(j.controle().dados().state(), ds::DataSetState::Browse);
}

TEST_F(CadInteressadosTest, RefusedSavesStoreNothingAndKeepWhatWasTyped)
{
    TFrm_Cad_Interessados &j = abrir();
    const struct
    {
        // An empty phone makes novo() skip the box; tipo false makes the loop take the property
        // type away again.
        const char *fone;
        bool tipo;
        const char *mensagem;
    } casos[] = {
        {"4433221100", false, "Desculpe, você deve selecionar o \"Tipo do Imóvel\" antes de gravar."},
        {"", true, "Por favor, antes de gravar preencha ao menos uma destas formas de contato com o cliente:\r\rE-mail\rTelefone\rCelular"},
        {"44332211", true, "Atenção! Campo telefone inválido, número de telefone inexistente."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mensagem);
        dialogos.limpar();
        // Leaving a box with a bad value may already raise a message, so everything is accepted
        // while typing. The recorder is cleared again before the save, so that the first text read
        // below belongs to the save.
        dialogos.aceitarTodos();
        novo(QStringLiteral("RECUSADO"), QString::fromLatin1(c.fone));
        // novo() has ticked this box; the second click unticks it.
        if (!c.tipo)
            j.CBTipos.at(0)->click();
        dialogos.limpar();
        dialogos.responder(Dialogos::Ok);
        QTest::mouseClick(j.BtnGravar, Qt::LeftButton);
        // value(0) gives an empty string when no dialog came up, so the comparison fails instead
        // of reading past the end.
        EXPECT_EQ(dialogos.textos().value(0), QString::fromUtf8(c.mensagem));
        // The three rows are the fixture's own. The window is still inserting, with the name in
        // its box, so the user can correct and save again.
        EXPECT_EQ(ler(QStringLiteral("select count(*) from INTERESSADOS")), u"3");
        EXPECT_EQ(j.controle().dados().state(), ds::DataSetState::Insert);
        EXPECT_EQ(j.EdtNome->text(), u"RECUSADO");
        // Ends the insertion, so that the next case starts from a fresh "Incluir".
        j.controle().dados().cancel();
    }
}

TEST_F(CadInteressadosTest, BrokersAddedAndRemovedWithTheirLogAndAgencies)
{
    TFrm_Cad_Interessados &j = abrir();
    // An unsaved prospect is saved first, with the broker.
    novo(QStringLiteral("COM CORRETOR"), QStringLiteral("4433221100"));
    QString titulo;
    // Must be prepared before the click, which does not return while the look-up is open. It also
    // hands back the look-up's title.
    EscolherNaConsulta(&titulo);
    QTest::mouseClick(j.BtnCorretores, Qt::LeftButton);
    EXPECT_EQ(titulo, u"CORRETORES - Consulta");
    EXPECT_EQ(dialogos.textos(), QStringList());
    // One click did two things: it stored prospect 13 and linked the chosen broker. The agency
    // "1;" below follows from that broker.
    EXPECT_EQ(ler(QStringLiteral("select list(IC_CORRETOR) from INTERESSADOCORRETORES where IC_INTERESSADO = 13")), u"3");
    EXPECT_EQ(ler(QStringLiteral("select IG_USUARIO || ': ' || IG_DESCRICAO from INTERESSADOLOG where IG_INTERESSADO = 13")),
              u"ANA: Incluído corretor Bruno");
    EXPECT_EQ(ler(QStringLiteral("select IN_AGENCIA from INTERESSADOS where IN_CODIGO = 13")), u"1;");
    EXPECT_EQ(j.controle().dados().state(), ds::DataSetState::Browse);

    // The same broker again; then one of agency 4 through the agency combo.
    dialogos.responder(Dialogos::Ok);
    // The look-up runs again and the same broker is picked; the link is refused with a message and
    // the list of links stays as it was.
    EscolherNaConsulta(&titulo);
    QTest::mouseClick(j.BtnCorretores, Qt::LeftButton);
    EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Corretor já adicionado para este interessado!")});
    // The agency chosen in the combo narrows the look-up to its brokers, so the pick is now Carla,
    // code 7, of agency 4.
    j.cbAgenciaNome->setCurrentIndex(j.cbAgenciaNome->findData(4));
    EscolherNaConsulta(&titulo);
    QTest::mouseClick(j.BtnCorretores, Qt::LeftButton);
    EXPECT_EQ(ler(QStringLiteral("select list(IC_CORRETOR) from INTERESSADOCORRETORES where IC_INTERESSADO = 13")), u"3,7");
    // Agencies add up as brokers are linked: "1;" from broker 3, then "4;" from broker 7.
    EXPECT_EQ(ler(QStringLiteral("select IN_AGENCIA from INTERESSADOS where IN_CODIGO = 13")), u"1;4;");

    ASSERT_TRUE(j.BtnExcluiCorretor->isEnabled());
    // Each click removes one broker, so two clicks empty the list of two.
    QTest::mouseClick(j.BtnExcluiCorretor, Qt::LeftButton);
    QTest::mouseClick(j.BtnExcluiCorretor, Qt::LeftButton);
    EXPECT_EQ(ler(QStringLiteral("select count(*) from INTERESSADOCORRETORES where IC_INTERESSADO = 13")), u"0");
    // With the last broker gone the agencies go too, both the text column and the rows of
    // INTERESSADOS_AGENCIA. The coalesce is needed because a null in an SQL concatenation makes
    // the whole result null, which would hide the count.
    EXPECT_EQ(ler(QStringLiteral("select coalesce(IN_AGENCIA, '') || '|' || (select count(*) from INTERESSADOS_AGENCIA "
                                 "where IA_INTERESSADOS = 13) from INTERESSADOS where IN_CODIGO = 13")),
              u"|0");
    EXPECT_EQ(ler(QStringLiteral("select count(*) from INTERESSADOLOG where IG_INTERESSADO = 13 and IG_DESCRICAO starting 'Excluído corretor '")),
              u"2");
    // The button follows the list: with no broker left to remove it is off.
    EXPECT_FALSE(j.BtnExcluiCorretor->isEnabled());
}

TEST_F(CadInteressadosTest, ABrokerOnAProspectWithoutContactIsNotAdded)
{
    TFrm_Cad_Interessados &j = abrir();
    // Without a phone the save is refused. Adding a broker to an unsaved prospect has to save him
    // first, so the refusal stops the link as well.
    novo(QStringLiteral("SEM CONTATO"), QString());
    dialogos.responder(Dialogos::Ok);
    QString titulo;
    EscolherNaConsulta(&titulo);
    QTest::mouseClick(j.BtnCorretores, Qt::LeftButton);
    // Only the first 40 characters are compared, enough to recognise the refusal that the previous
    // test checks in full.
    EXPECT_EQ(dialogos.textos().value(0).left(40), u"Por favor, antes de gravar preencha ao m");
    EXPECT_EQ(ler(QStringLiteral("select count(*) from INTERESSADOCORRETORES where IC_INTERESSADO = 13")), u"0");
    EXPECT_EQ(j.controle().dados().state(), ds::DataSetState::Insert);
}

TEST_F(CadInteressadosTest, ArchivingAsksAReasonOfUpToThirtyCharacters)
{
    TFrm_Cad_Interessados &j = abrir();
    pesquisar(QStringLiteral("10"));
    // The answers are used up in order: yes to archiving, a reason of 31 characters, Ok to the
    // refusal of it, then a reason of 30. That makes the four dialogs counted below.
    dialogos.responder(Dialogos::Sim);
    dialogos.responder(Dialogos::Ok, QString(31, u'm'));
    dialogos.responder(Dialogos::Ok);
    dialogos.responder(Dialogos::Ok, QString(30, u'm'));
    QTest::mouseClick(j.BtnExcluir, Qt::LeftButton);
    ASSERT_EQ(dialogos.textos().size(), 4);
    EXPECT_EQ(dialogos.pedidos().at(1).titulo, u"Envio do interessado para arquivo morto");
    EXPECT_EQ(dialogos.textos().at(2), u"Você precisa informar o motivo que está enviando para o arquivo morto!\r\r[Até 30 caracteres]");
    // Three columns in one string: "S" for archived, "ANA" for the user and the thirty letters,
    // hence "SANA" in front.
    EXPECT_EQ(ler(QStringLiteral("select IN_EXCLUIDO || IN_EXCLUSAOUSUARIO || IN_EXCLUSAOMOTIVO from INTERESSADOS where IN_CODIGO = 10")),
              QStringLiteral("SANA") + QString(30, u'm'));
    EXPECT_EQ(ler(QStringLiteral("select IG_DESCRICAO from INTERESSADOLOG where IG_INTERESSADO = 10")), u"Enviado ao arquivo morto");

    // Cancelling the reason leaves the prospect as it was.
    pesquisar(QStringLiteral("11"));
    dialogos.limpar();
    dialogos.responder(Dialogos::Sim);
    dialogos.responder(Dialogos::Cancelar);
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(j.BtnExcluir, Qt::LeftButton);
    // The third dialog, after the question and the reason. Cancelling ends the procedure, while a
    // reason that is too long is asked for again.
    EXPECT_EQ(dialogos.textos().value(2), u"Procedimento cancelado.\rVocê precisa informar o motivo que está enviando para o arquivo morto!");
    EXPECT_EQ(ler(QStringLiteral("select IN_EXCLUIDO from INTERESSADOS where IN_CODIGO = 11")), u"N");
}

TEST_F(CadInteressadosTest, TheSearchByCodePhoneAndAgency)
{
    // Created here but registered further down, so that the first failed search runs without any
    // look-up. Its answer names prospect 11, whatever was searched.
    Substituta consulta{JanelasEsperadas::ConsultaClientes, {}, {{QStringLiteral("linhas"), 1}, {QStringLiteral("interessadoEscolhido"), 11}}};
    TFrm_Cad_Interessados &j = abrir();
    pesquisar(QStringLiteral("10"));
    EXPECT_EQ(listados(), u"10");
    EXPECT_EQ(j.PageControl1->currentWidget(), j.TSCadastro);
    EXPECT_EQ(j.lblFiltro->text(), u"Código igual a 10");

    // A code the list does not hold, with no look-up registered: nothing more.
    pesquisar(QStringLiteral("12"));
    EXPECT_EQ(listados(), u"");
    consulta.registrar();
    pesquisar(QStringLiteral("99"));
    // The text that found nothing is passed on to the look-up, and the code it gives back starts a
    // new search.
    EXPECT_EQ(consulta.aberturas, 1);
    EXPECT_EQ(consulta.recebido.value(QStringLiteral("textoPesquisa")).toString(), u"99");
    EXPECT_EQ(listados(), u"11") << "searched again with the look-up's answer";

    // The spaces are dropped and the digits compared with the phones: 1133334444 is the phone of
    // prospect 10, as the filter label confirms.
    pesquisar(QStringLiteral("11 3333 4444"));
    EXPECT_EQ(listados(), u"10");
    EXPECT_EQ(j.lblFiltro->text(), u"Nome, Celular ou Fone é igual a 1133334444");

    const struct
    {
        int item;
        // Item 0 sets no limit and item 1 matches none of the listed prospects. The others are
        // found by agency code, since a position in the combo depends on how it is filled.
        const char *listados;
    } agencias[] = {{0, "10,11"}, {1, ""}, {j.cbAgenciaNome->findData(1), "10"}, {j.cbAgenciaNome->findData(11), "11"}};
    for (const auto &a : agencias) {
        j.cbAgenciaNome->setCurrentIndex(a.item);
        pesquisar(QString());
        EXPECT_EQ(listados(), QString::fromLatin1(a.listados)) << a.item;
    }
    // "Retira Filtro" keeps the agency.
    QTest::mouseClick(j.btnRemover, Qt::LeftButton);
    // The loop ended on agency 11, so prospect 11 alone means the agency is still applied after
    // the filter was removed.
    EXPECT_EQ(listados(), u"11");
    // Still the one opening from the search for 99: the empty result for item 1 did not open the
    // look-up, as no text had been searched.
    EXPECT_EQ(consulta.aberturas, 1);
}

TEST_F(CadInteressadosTest, ABrokerUserWithTheManagerBoxSeesTheAgencyList)
{
    direitos.insert(QStringLiteral("US_USUARIOECORRETOR"), QStringLiteral("S"));
    direitos.insert(QStringLiteral("US_CORRETOR"), QStringLiteral("3"));
    TFrm_Cad_Interessados &j = abrir();
    EXPECT_EQ(listados(), u"10");
    j.cbAgenciaNome->setCurrentIndex(j.cbAgenciaNome->findData(11));
    pesquisar(QString());
    // Broker 3 has no prospect in agency 11, and while the box is not ticked both limits apply
    // together.
    EXPECT_EQ(listados(), u"");
    j.cbBottomGerente->setChecked(true);
    // Ticking the box reads the list again by itself, without a search, and lifts the limit to the
    // user's own prospects. The agency keeps limiting until item 0 is chosen.
    EXPECT_EQ(listados(), u"11");
    j.cbAgenciaNome->setCurrentIndex(0);
    pesquisar(QString());
    EXPECT_EQ(listados(), u"10,11");
}

TEST_F(CadInteressadosTest, ConsultationRightHidesTheWritingButtons)
{
    // This one right is "C" while the columns not in the map still answer "S", so the hidden
    // buttons are due to it. The brokers' button is disabled and not hidden, hence its separate
    // check.
    direitos.insert(QStringLiteral("US_CADINTERESSADOS"), QStringLiteral("C"));
    TFrm_Cad_Interessados &j = abrir();
    for (QPushButton *b : {j.BtnIncluir, j.BtnGravar, j.BtnExcluir, j.BtnCancelar, j.BtnCliente, j.BtnCadastrar})
        EXPECT_FALSE(b->isVisible()) << b->objectName().toStdString();
    EXPECT_FALSE(j.BtnCorretores->isEnabled());
}

TEST_F(CadInteressadosTest, TheListGoesToASpreadsheetThatIsOpened)
{
    TFrm_Cad_Interessados &j = abrir();
    QAction *exportar = nullptr;
    // The entry is found by its text, so a changed caption makes the ASSERT below fail instead of
    // leaving a null pointer to be triggered.
    for (QAction *a : j.PopFuncoes->actions())
        if (a->text() == u"Exportar Dados para Excel...")
            exportar = a;
    ASSERT_NE(exportar, nullptr);
    ReceptorUrl receptor;
    // While this handler is set, Qt passes file URLs to the receiver's slot instead of starting
    // the desktop's program for them.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &receptor, "abrir");
    exportar->trigger();
    // The handler holds for the whole process and points to a local object, so it is taken out
    // before the ASSERT, which could leave the test.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(receptor.abertas.size(), 1);
    const QString arquivo = receptor.abertas.first().toLocalFile();
    EXPECT_TRUE(QFileInfo(arquivo).fileName().startsWith(QStringLiteral("Sistema Velq - Clientes Interessados "))) << arquivo.toStdString();
    EXPECT_GT(QFileInfo(arquivo).size(), 0);
    // The export is written outside any temporary folder of this test, so it has to be deleted by
    // hand.
    QFile::remove(arquivo);
}

TEST_F(CadInteressadosTest, TheRemindersProspectOpensOnItsAttendances)
{
    int pedidos = 0;
    // Gives the code once and then nothing, like a pending code that is taken away when read. The
    // opening has to use the first answer: the list holds 11 alone, without any search.
    GanchosDeInteressados().tomarCodigoPendente = [&pedidos] { return pedidos++ == 0 ? QStringLiteral("11") : QString(); };
    TFrm_Cad_Interessados &j = abrir();
    EXPECT_EQ(listados(), u"11");
    EXPECT_EQ(j.PageControl1->currentWidget(), j.TSCadastro);
    EXPECT_EQ(j.PageControl2->currentWidget(), j.TsAtendimentos);
}

TEST_F(CadInteressadosTest, AClickOnTheLastAttendancePanelReadsItAgain)
{
    // Prospect 11 alone gets an attendance, so the loop sees both a date and the text for none.
    m.executar(QStringLiteral("insert into ATENDIMENTOS (AT_INTERESSADO, AT_CODIGO, AT_DATA) values (11, 1, '2025-05-10')"));
    TFrm_Cad_Interessados &j = abrir();
    for (const auto &[codigo, painel, caixa] : {std::tuple{"11", u"ÚLTIMO ATENDIMENTO - 10/05/2025", u"10/05/2025"},
                                                std::tuple{"10", u"INTERESSADO SEM ATENDIMENTO", u""}}) {
        SCOPED_TRACE(codigo);
        pesquisar(QString::fromLatin1(codigo));
        // The label is blanked first; otherwise the text left by the search would pass the check
        // even if the click did nothing.
        j.pnlUltimoAtendimento->setText(QString());
        QTest::mouseClick(j.pnlUltimoAtendimento, Qt::LeftButton);
        EXPECT_EQ(j.pnlUltimoAtendimento->text(), QString::fromUtf16(painel));
        EXPECT_EQ(j.EdtUltimoAtendimento->text(), QString::fromUtf16(caixa));
    }
}

TEST_F(CadInteressadosTest, AttendancesAreNumberedAndScheduleTheNext)
{
    m.executar(QStringLiteral("update CONFIGURACOES set CF_ATENDDIAS = 7, CF_ATENDDESCRICAO = 'RETORNAR'"));
    // The settings were changed by SQL behind the data module's back, so its data set has to be
    // read again before the window uses it.
    m.dm.cds_configuracoes.refresh();
    m.executar(QStringLiteral("insert into ATENDIMENTOS (AT_INTERESSADO, AT_CODIGO, AT_DATA) values (11, 1, '2025-05-10')"));
    // The flag starts as "S" so that its change is visible: beginning a new attendance clears it
    // at once in the database, and saving the attendance sets it again.
    m.executar(QStringLiteral("update INTERESSADOS set IN_ATENDIMENTOAGENDADO = 'S' where IN_CODIGO = 10"));
    TFrm_Cad_Interessados &j = abrir();
    pesquisar(QStringLiteral("10"));
    j.PageControl2->setCurrentWidget(j.TsAtendimentos);
    QTest::mouseClick(j.BtnNovoAtend, Qt::LeftButton);
    EXPECT_EQ(ler(QStringLiteral("select IN_ATENDIMENTOAGENDADO from INTERESSADOS where IN_CODIGO = 10")), u"N");
    digitar(j.EdtTipoContato, QStringLiteral("1"));
    EXPECT_EQ(j.EdtTipoContatoNome->text(), u"TELEFONE");
    // The new attendance is not saved yet, and the date shown covers stored ones, so the box is
    // still empty.
    EXPECT_EQ(j.EdtUltimoAtendimento->text(), u"");
    QTest::mouseClick(j.BtnGravaAtend, Qt::LeftButton);
    // Attendances are numbered per prospect: this one is 1 although prospect 11 already has a
    // number 1.
    EXPECT_EQ(ler(QStringLiteral("select AT_CODIGO || '/' || AT_TIPOCONTATO from ATENDIMENTOS where AT_INTERESSADO = 10")), u"1/1");
    EXPECT_EQ(j.EdtUltimoAtendimento->text(), u"20/05/2025") << "read again once saved";
    EXPECT_EQ(j.pnlUltimoAtendimento->text(), u"ÚLTIMO ATENDIMENTO - 20/05/2025");
    EXPECT_EQ(ler(QStringLiteral("select IN_ATENDIMENTOAGENDADO from INTERESSADOS where IN_CODIGO = 10")), u"S");
    QTest::mouseClick(j.BtnNovoAtend, Qt::LeftButton);
    QTest::mouseClick(j.BtnCancelarAtend, Qt::LeftButton);
    // The second attendance was cancelled, so the first is still the only one stored.
    EXPECT_EQ(ler(QStringLiteral("select count(*) from ATENDIMENTOS where AT_INTERESSADO = 10")), u"1");

    // Ticking the box while editing proposes the last attendance + 7 days.
    pesquisar(QStringLiteral("11"));
    j.PageControl2->setCurrentWidget(j.TsAtendimentos);
    j.controle().dados().edit();
    j.CBAgendar->click();
    // The proposal counts from the last attendance and not from today: 10/05 plus 7 days is 17/05,
    // where the fixed clock would give 27/05.
    EXPECT_EQ(j.controle().dados().field(QStringLiteral("IN_ATENDIMENTODATA")).asDate(), QDate(2025, 5, 17));
    EXPECT_EQ(j.EdtAgendaDescricao->text(), u"RETORNAR");
    QTest::mouseClick(j.BtnGravar, Qt::LeftButton);
    EXPECT_EQ(ler(QStringLiteral("select IN_ATENDIMENTODATA from INTERESSADOS where IN_CODIGO = 11")), u"2025-05-17");
    EXPECT_EQ(j.EdtUltimoAtendimento->text(), u"10/05/2025");
    // Deletes the only attendance of prospect 11, so the box showing the last date has nothing
    // left to show.
    QTest::mouseClick(j.BtnExcluirAtend, Qt::LeftButton);
    EXPECT_EQ(ler(QStringLiteral("select count(*) from ATENDIMENTOS where AT_INTERESSADO = 11")), u"0");
    EXPECT_EQ(j.EdtUltimoAtendimento->text(), u"") << "read again once deleted";

    // Not on a prospect not saved yet.
    dialogos.aceitarTodos();
    novo(QStringLiteral("NOVO"), QStringLiteral("4433221100"));
    // Drops what was recorded while typing the new prospect, so that the list compared below holds
    // the one refusal.
    dialogos.limpar();
    dialogos.responder(Dialogos::Ok);
    j.PageControl2->setCurrentWidget(j.TsAtendimentos);
    EXPECT_FALSE(j.BtnTipoContato->isEnabled());
    QTest::mouseClick(j.BtnNovoAtend, Qt::LeftButton);
    EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Desculpe, para gerar atendimentos você deve gravar o registro do interessado!")});
}

TEST_F(CadInteressadosTest, PlacesPhonesAndTheClientLink)
{
    for (const char *sql : {
             "insert into CIDADES (CI_CODIGO, CI_NOME) values (5, 'LONDRINA')",
             "insert into BAIRROS (BA_CODIGO, BA_NOME, BA_CIDADE) values (8, 'CENTRO', 5)",
             "insert into IMOVEIS (IM_CODIGO, IM_BAIRRO, IM_ATIVO, IM_EXCLUIDO, IM_STATUS) values (1, 8, 'S', 'N', 'D')",
             "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_NASCIMENTO, CL_EMAIL, CL_FONERES) values (20, 'CLIENTE VINCULADO', '1980-02-03', 'cli@v.com', '4430301010')",
         })
        m.executar(QString::fromUtf8(sql));
    TFrm_Cad_Interessados &j = abrir();
    pesquisar(QStringLiteral("10"));
    j.PageControl2->setCurrentWidget(j.TSCidadesBairros);
    EXPECT_TRUE(j.PnQualquerCidade->isVisible());
    // With no city chosen there are no neighbourhoods on offer. Adding city 5 brings up its one
    // neighbourhood and hides the panel that stands for any city.
    EXPECT_EQ(bairrosDisponiveis(), 0);
    QTest::mouseClick(j.BtnAdicionaCidade, Qt::LeftButton);
    EXPECT_EQ(ler(QStringLiteral("select list(IC_CIDADE) from INTERESSADOCIDADES where IC_INTERESSADO = 10")), u"5");
    EXPECT_FALSE(j.PnQualquerCidade->isVisible());
    EXPECT_EQ(bairrosDisponiveis(), 1);
    dialogos.responder(Dialogos::Ok);
    // The city is still the selected one, so the same click tries to add it twice; the answer is a
    // message and no second row.
    QTest::mouseClick(j.BtnAdicionaCidade, Qt::LeftButton);
    EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Cidade já incluída na lista de interesse!")});
    QTest::mouseClick(j.BtnAdicionaBairro, Qt::LeftButton);
    EXPECT_EQ(ler(QStringLiteral("select list(IB_BAIRRO) from INTERESSADOBAIRROS where IB_INTERESSADO = 10")), u"8");
    QTest::mouseClick(j.BtnExcluiCidade, Qt::LeftButton);
    QTest::mouseClick(j.BtnExcluiBairro, Qt::LeftButton);
    EXPECT_EQ(ler(QStringLiteral("select count(*) from INTERESSADOCIDADES")), u"0");
    EXPECT_EQ(ler(QStringLiteral("select count(*) from INTERESSADOBAIRROS")), u"0");

    // Phones: opened, added, removed; not while the prospect is edited.
    j.PageControl2->setCurrentWidget(j.TSInteresse);
    QTest::mouseClick(j.btnFone, Qt::LeftButton);
    EXPECT_EQ(j.btnFone->text(), u"FECHAR");
    // The button has two roles: the first click starts a new phone and the second, after the
    // typing, stores it.
    QTest::mouseClick(j.btnAdicionar, Qt::LeftButton);
    digitar(j.EdtFoneNome, QStringLiteral("RECADO"));
    digitar(j.EdtFoneNumero, QStringLiteral("44999887766"));
    QTest::mouseClick(j.btnAdicionar, Qt::LeftButton);
    // The last letter is IT_CELULARFIXO. The test never enters it, so the window fills it in from
    // the number.
    EXPECT_EQ(ler(QStringLiteral("select IT_NOME || IT_CELULARFIXO from INTERESSADOSTELEFONES where IT_CLIENTE = 10")), u"RECADOC");
    // "Editar" edits the phone in place; "Cancelar" leaves it as stored.
    QTest::mouseClick(j.btnEditar, Qt::LeftButton);
    EXPECT_EQ(j.btnEditar->text(), u"Cancelar");
    digitar(j.EdtFoneNome, QStringLiteral("TRABALHO"));
    // While a phone is being edited, this button stores the change instead of starting another
    // phone.
    QTest::mouseClick(j.btnAdicionar, Qt::LeftButton);
    EXPECT_EQ(ler(QStringLiteral("select IT_NOME from INTERESSADOSTELEFONES where IT_CLIENTE = 10")), u"TRABALHO");
    QTest::mouseClick(j.btnEditar, Qt::LeftButton);
    digitar(j.EdtFoneNome, QStringLiteral("OUTRO"));
    // The same button that began the editing now reads "Cancelar", so this click drops "OUTRO" and
    // the stored name stays "TRABALHO".
    QTest::mouseClick(j.btnEditar, Qt::LeftButton);
    EXPECT_EQ(j.btnEditar->text(), u"Editar");
    EXPECT_EQ(ler(QStringLiteral("select IT_NOME from INTERESSADOSTELEFONES where IT_CLIENTE = 10")), u"TRABALHO");
    QTest::mouseClick(j.btnExc, Qt::LeftButton);
    EXPECT_EQ(ler(QStringLiteral("select count(*) from INTERESSADOSTELEFONES")), u"0");
    // The phone list is a table of its own, and adding to it is refused while the prospect has
    // changes pending. This Edit state also carries on into the client link below.
    j.controle().dados().edit();
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(j.btnAdicionar, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, u"Finalize a alteração/inclusão deste cliente para adicionar na lista de fones!");

    // The client link copies the client, birth date and e-mail included.
    j.CBClienteCadastrado->click();
    QString titulo;
    EscolherNaConsulta(&titulo);
    QTest::mouseClick(j.BtnCliente, Qt::LeftButton);
    EXPECT_EQ(titulo, u"CLIENTES - Consulta");
    QTest::mouseClick(j.BtnGravar, Qt::LeftButton);
    // Joined into one string, so a single null column would spoil the whole value: the check
    // covers the link, the name, the e-mail and the birth date at once.
    EXPECT_EQ(ler(QStringLiteral("select IN_CLIENTE || IN_NOME || IN_EMAIL || IN_NASCIMENTO from INTERESSADOS where IN_CODIGO = 10")),
              u"20CLIENTE VINCULADOcli@v.com1980-02-03");
}

TEST_F(CadInteressadosTest, WaitingButtonsStayOffUntilTheirWindowsAreRegistered)
{
    TFrm_Cad_Interessados &j = abrir();
    pesquisar(QStringLiteral("10"));
    // None of the windows behind these buttons is registered yet, and a selected prospect alone
    // does not enable them.
    for (QPushButton *b : {j.btnFiltrar, j.BtnRelatorio, j.BtnSelecionaImovel, j.BtnProposta2, j.BtnVisitarImovel, j.SpeedButton1, j.BtnProposta})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();

    Substituta relacao{JanelasEsperadas::Relacao, {}, {}};
    Substituta pesquisa{JanelasEsperadas::PesquisaImoveis, {}, {}};
    Substituta proposta{JanelasEsperadas::Proposta, {}, {}};
    Substituta agendados{JanelasEsperadas::AtendimentosAgendados, {}, {{QStringLiteral("interessadoEscolhido"), 11}}};
    for (Substituta *s : {&relacao, &pesquisa, &proposta, &agendados})
        s->registrar();
    // Chosen to show the conversions: a second property type, a minimum with cents and a maximum
    // of zero.
    m.executar(QStringLiteral("update INTERESSADOS set IN_TIPO_TR = 'S', IN_VALOR_MIN = 1500.75, IN_VALOR_MAX = 0, IN_QUANT_QUARTOS = 2 "
                              "where IN_CODIGO = 10"));
    // The buttons are looked at again when a prospect is read, so this search makes the new
    // registrations count.
    pesquisar(QStringLiteral("10"));
    j.cbAgenciaNome->setCurrentIndex(j.cbAgenciaNome->findData(4));
    ASSERT_TRUE(j.BtnRelatorio->isEnabled());
    QTest::mouseClick(j.BtnRelatorio, Qt::LeftButton);
    EXPECT_EQ(relacao.recebido.value(QStringLiteral("modo")).toString(), u"NORMAL");
    EXPECT_EQ(relacao.recebido.value(QStringLiteral("codigoAgencia")).toInt(), 4);
    EXPECT_EQ(relacao.recebido.value(QStringLiteral("agencia")).toString(), j.cbAgenciaNome->currentText());
    EXPECT_EQ(relacao.recebido.value(QStringLiteral("gerente")).toString(), u"N");

    j.cbAgenciaNome->setCurrentIndex(0);
    // The agency had been set to 4 for the report; back on item 0, prospect 10 of agency 1 can be
    // found again.
    pesquisar(QStringLiteral("10"));
    j.PageControl2->setCurrentWidget(j.TSImoveisSelecionados);
    ASSERT_TRUE(j.BtnSelecionaImovel->isEnabled());
    QTest::mouseClick(j.BtnSelecionaImovel, Qt::LeftButton);
    // The types are gathered from the IN_TIPO_ columns holding "S": AP from the fixture and TR
    // from the update above.
    EXPECT_EQ(pesquisa.recebido.value(QStringLiteral("tipos")).toStringList(), (QStringList{QStringLiteral("AP"), QStringLiteral("TR")}));
    EXPECT_EQ(pesquisa.recebido.value(QStringLiteral("para")).toInt(), 1);
    // The minimum of 1500.75 is passed as 1500, without the cents. A maximum of 0 means no limit
    // and is not passed at all, so the value is invalid and not zero.
    EXPECT_EQ(pesquisa.recebido.value(QStringLiteral("valorDe")).toLongLong(), 1500);
    EXPECT_FALSE(pesquisa.recebido.value(QStringLiteral("valorAte")).isValid());
    EXPECT_EQ(pesquisa.recebido.value(QStringLiteral("quartos")).toString(), u"2");
    EXPECT_EQ(pesquisa.recebido.value(QStringLiteral("nomeInteressado")).toString(), u"MARIA DA SILVA");

    m.executar(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO) values (5, 'RUA CINCO')"));
    m.executar(QStringLiteral("insert into INTERESSADOIMOVEIS (II_INTERESSADO, II_IMOVEL) values (10, 5)"));
    // Leaving the tab and coming back makes it read the property inserted by SQL; the count in its
    // title shows that it did.
    j.PageControl2->setCurrentWidget(j.TSInteresse);
    j.PageControl2->setCurrentWidget(j.TSImoveisSelecionados);
    EXPECT_EQ(j.PageControl2->tabText(j.PageControl2->indexOf(j.TSImoveisSelecionados)), u"Imóveis Selecionados (1)");
    QTest::mouseClick(j.BtnProposta2, Qt::LeftButton);
    EXPECT_EQ(proposta.recebido.value(QStringLiteral("Origem")).toString(), u"INTERESSADO");
    EXPECT_EQ(proposta.recebido.value(QStringLiteral("ImovelInicial")).toInt(), 5);
    QTest::mouseClick(j.BtnExcluirImovel, Qt::LeftButton);
    EXPECT_EQ(ler(QStringLiteral("select count(*) from INTERESSADOIMOVEIS")), u"0");
    // The list is now empty, so a second deletion has to end in a message.
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(j.BtnExcluirImovel, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, u"Desculpe, não existem registro a excluir!");

    // The click prepares and shows the menu, which is closed again so that its entries can be
    // triggered directly.
    QTest::mouseClick(j.BtnAtendimentos, Qt::LeftButton);
    j.PopAtendimentos->close();
    ASSERT_TRUE(j.AtendimentosAgendados1->isEnabled());
    EXPECT_FALSE(j.InformacoesAtendimentos1->isEnabled()) << "no attendance period configured";
    j.AtendimentosAgendados1->trigger();
    EXPECT_EQ(agendados.aberturas, 1);
    EXPECT_EQ(listados(), u"11");
    EXPECT_EQ(j.PageControl2->currentWidget(), j.TsAtendimentos);

    // With an attendance period set and the overdue list registered, its
    // menu item opens the list and searches the prospect chosen there.
    Substituta atraso{JanelasEsperadas::AtendimentosEmAtraso, {},
                      {{QStringLiteral("interessadoEscolhido"), 10}, {QStringLiteral("atender"), true}}};
    atraso.registrar();
    m.executar(QStringLiteral("update CONFIGURACOES set CF_INTERESSADOPRAZOATENDIMENTO = 'S', CF_INTERESSADODIASATENDIMENTO = 10"));
    m.dm.cds_configuracoes.refresh();
    // Another search after the settings were read again, so that the menu entry is judged by the
    // new attendance period.
    pesquisar(QStringLiteral("11"));
    ASSERT_TRUE(j.InformacoesAtendimentos1->isEnabled());
    j.InformacoesAtendimentos1->trigger();
    EXPECT_EQ(atraso.aberturas, 1);
    EXPECT_EQ(atraso.recebido.value(QStringLiteral("gerente")).toString(), u"N");
    EXPECT_EQ(listados(), u"10");
}

// "&Comprovante de Visita" waits for the document generator's window and its
// visit kind, then opens the generator in prospect mode on the prospect.
TEST_F(CadInteressadosTest, ComprovanteDeVisitaOpensTheGeneratorInProspectMode)
{
    TFrm_Cad_Interessados &j = abrir();
    pesquisar(QStringLiteral("10"));
    j.PageControl2->setCurrentWidget(j.TSImoveisSelecionados);
    // Checked with the prospect read and the tab open, so that what is missing is the generator
    // and nothing else.
    EXPECT_FALSE(j.SpeedButton1->isEnabled());

    Substituta gerador{QStringLiteral("TFrm_Documentos"), {}, {}};
    gerador.registrar();
    // The generator does nothing; it just has to exist for kind "S". It goes into a registry
    // shared by the process, which the guard below undoes even if an ASSERT leaves the test early.
    RegistrarGerador(QStringLiteral("S"), [](const ContextoDocumento &, const ds::DataSet &) {});
    const auto remover = qScopeGuard([] { RemoverGerador(QStringLiteral("S")); });
    pesquisar(QStringLiteral("10"));
    j.PageControl2->setCurrentWidget(j.TSImoveisSelecionados);
    ASSERT_TRUE(j.SpeedButton1->isEnabled());
    // Button enabled, yet no model stored: the user gets the message and the generator is not
    // opened.
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(j.SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, u"Não existe nenhum modelo de documento cadastrado para utilizar dados das Visitas!\r\r"
                                       u"Para cadastrar documentos modelos para geração de informações, vá até o menu - "
                                       u"Cadastro/Secundários/Modelos de Documentos -.");
    EXPECT_EQ(gerador.aberturas, 0);

    // DC_TIPO "S" is the kind registered above. The models are looked up at the click, so no new
    // search is needed before trying again.
    m.executar(QStringLiteral("insert into DOCUMENT (DC_CODIGO, DC_NOME, DC_TIPO, DC_SIGLA) values (1, 'v.docx', 'S', 'CV')"));
    QTest::mouseClick(j.SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(gerador.aberturas, 1);
    EXPECT_EQ(gerador.recebido.value(QStringLiteral("tipo")).toString(), u"INTERESSADO");
    EXPECT_EQ(gerador.recebido.value(QStringLiteral("codigo")).toInt(), 10);
}

// "&Visitar" starts a visit of the selected property for the prospect in
// the visit registry, once that registry is registered.
TEST_F(CadInteressadosTest, VisitarStartsAVisitOfTheSelectedProperty)
{
    m.executar(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME) values (50, 'DONO CINCO')"));
    // Offered for rent and not for sale, which later decides the kind of interest of the visit.
    m.executar(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_ATIVO, IM_STATUS, IM_EXCLUIDO, IM_OFERTA_VENDA, "
                              "IM_OFERTA_LOCACAO, IM_PROPIETARIO) values (5, 'RUA CINCO', 'S', 'D', 'N', 'N', 'S', 50)"));
    m.executar(QStringLiteral("insert into INTERESSADOIMOVEIS (II_INTERESSADO, II_IMOVEL) values (10, 5)"));
    QPointer<TFrm_Cad_Visitas> visitas;
    // Stands in for the main window's actions. It opens the registry for this one action, and not
    // again while it is open. It holds references to locals, so it has to be taken out before they
    // go.
    ExecucaoAcoes::DefinirExecutor([&](const QString &acao, bool) {
        if (acao == u"Cad_Visitas" && !visitas) {
            visitas = new TFrm_Cad_Visitas(nullptr, m.dm);
            visitas->show();
        }
    });
    // Declared after visitas, so it runs before that pointer goes, and also when an ASSERT ends
    // the test. The window is deleted while m is still alive.
    const auto fechar = qScopeGuard([&visitas] {
        delete visitas.data();
        ExecucaoAcoes::DefinirExecutor({});
        RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_Cad_Reservas"));
        RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_Cad_Visitas"));
        RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_FiltroReservas"));
    });
    RegistrarJanelasReservas(RegistroJanelas::Principal(), [this] { return &m.dm; });
    TFrm_Cad_Interessados &j = abrir();
    pesquisar(QStringLiteral("10"));
    j.PageControl2->setCurrentWidget(j.TSImoveisSelecionados);
    ASSERT_TRUE(j.BtnVisitarImovel->isEnabled());
    dialogos.responder(Dialogos::Sim);
    QTest::mouseClick(j.BtnVisitarImovel, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, u"Deseja realmente registrar visita ao imóvel 5 - RUA CINCO ?");
    ASSERT_TRUE(visitas);
    // The data module's own data set, shared with the visit registry, so the started visit can be
    // read here directly.
    ds::ClientDataSet &vs = m.dm.cds_visitas;
    ASSERT_EQ(vs.state(), ds::DataSetState::Insert);
    EXPECT_EQ(vs.field(QStringLiteral("VS_IMOVEL")).asInteger(), 5);
    EXPECT_EQ(vs.field(QStringLiteral("IM_ENDERECO")).asString(), u"RUA CINCO");
    // As if typed: the owner, and a property offered for rent only makes it a rental.
    EXPECT_EQ(vs.field(QStringLiteral("CL_NOME")).asString(), u"DONO CINCO");
    // The window derived "A" from the property's offers: rent "S" and sale "N".
    EXPECT_EQ(vs.field(QStringLiteral("VS_TIPOINTERESSE")).asString(), u"A");
    EXPECT_EQ(vs.field(QStringLiteral("VS_INTERESSADO")).asInteger(), 10);
    EXPECT_EQ(visitas->EdtPessoaNome->text(), u"MARIA DA SILVA");
    QTest::mouseClick(visitas->BtnGravar, Qt::LeftButton);
    // Any message raised while saving is added to the failure text, since a refusal would show up
    // there first.
    EXPECT_EQ(vs.state(), ds::DataSetState::Browse) << dialogos.textos().join(u'|').toStdString();
    EXPECT_EQ(ler(QStringLiteral("select VS_NOME from VISITAS where VS_INTERESSADO = 10")), u"MARIA DA SILVA");
}

// "&Proposta" opens the proposal window for the selected property: a new
// proposal takes the prospect, its broker and the property; "Propostas" on
// the tab opens it again.
TEST_F(CadInteressadosTest, PropostaOpensTheProposalWindowForTheSelectedProperty)
{
    m.executar(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_ATIVO, IM_STATUS, IM_EXCLUIDO, IM_OFERTA_LOCACAO) "
                              "values (5, 'RUA CINCO', 'S', 'D', 'N', 'S')"));
    m.executar(QStringLiteral("insert into INTERESSADOIMOVEIS (II_INTERESSADO, II_IMOVEL) values (10, 5)"));
    const auto fechar = qScopeGuard([] {
        for (const char *c : {"TFrm_Cad_Reservas", "TFrm_Cad_Visitas", "TFrm_FiltroReservas", "TFrm_Proposta", "TFrm_PropostaConsulta"})
            RegistroJanelas::Principal().RemoverJanela(QString::fromLatin1(c));
    });
    RegistrarJanelasReservas(RegistroJanelas::Principal(), [this] { return &m.dm; });
    TFrm_Cad_Interessados &j = abrir();
    pesquisar(QStringLiteral("10"));
    j.PageControl2->setCurrentWidget(j.TSImoveisSelecionados);
    ASSERT_TRUE(j.BtnProposta2->isEnabled());
    bool travado = false;
    // Has to exist before the click, which does not return until the proposal window closes. The
    // function runs inside that window, and nova.executou() tells afterwards whether it ever did.
    EsperaModal<TFrm_Proposta> nova([&](TFrm_Proposta &p) {
        // Opened from a prospect, the window must not let another one be chosen.
        travado = p.EdtInteressado->isReadOnly() && !p.BtnInteressado->isEnabled();
        // Nothing is typed between starting and saving, so the values stored are those the window
        // filled in.
        QTest::mouseClick(p.NavNova, Qt::LeftButton);
        QTest::mouseClick(p.NavGravar, Qt::LeftButton);
        p.close();
    });
    QTest::mouseClick(j.BtnProposta2, Qt::LeftButton);
    ASSERT_TRUE(nova.executou());
    EXPECT_TRUE(travado);
    // Prospect 10, property 5 and broker 3, the last one taken from the link in
    // INTERESSADOCORRETORES.
    EXPECT_EQ(ler(QStringLiteral("select IR_INTERESSADO || '/' || IR_IMOVEL || '/' || IR_CORRETOR from IMOVELPROPOSTAS")), u"10/5/3")
        << dialogos.textos().join(u'|').toStdString();
    // The list on the registry's tab has read the new proposal after the window closed.
    ASSERT_EQ(j.GridPropostas->dataSource()->dataSet()->recordCount(), 1);

    j.PageControl1->setCurrentWidget(j.TSPropostas);
    EsperaModal<TFrm_Proposta> outra([](TFrm_Proposta &p) { p.close(); });
    QTest::mouseClick(j.BtnProposta, Qt::LeftButton);
    EXPECT_TRUE(outra.executou());
}

TEST_F(CadInteressadosTest, MatchingVisitsAndTheKeySheet)
{
    // Prospect 10 wants an apartment for rent. Property 1 fits; property 2 is of another type and
    // has no offer, so one match is expected. The two visits differ in status, and the first alone
    // is active.
    for (const char *sql : {
             "insert into IMOVEIS (IM_CODIGO, IM_TIPO, IM_ATIVO, IM_STATUS, IM_EXCLUIDO, IM_OFERTA_LOCACAO, IM_VALORESPLOCACAO, IM_ENDERECO, "
             "IM_QUANTCHAVES) values (1, 'AP', 'S', 'D', 'N', 'S', 900, 'RUA UM', 2)",
             "insert into IMOVEIS (IM_CODIGO, IM_TIPO, IM_ATIVO, IM_STATUS, IM_EXCLUIDO) values (2, 'CR', 'S', 'D', 'N')",
             "insert into VISITAS (VS_CODIGO, VS_INTERESSADO, VS_IMOVEL, VS_STATUS, VS_TIPOINTERESSE) values (1, 10, 1, 'A', 'A')",
             "insert into VISITAS (VS_CODIGO, VS_INTERESSADO, VS_IMOVEL, VS_STATUS, VS_TIPOINTERESSE) values (2, 10, 1, 'B', 'C')",
         })
        m.executar(QString::fromUtf8(sql));
    TFrm_Cad_Interessados &j = abrir();
    pesquisar(QStringLiteral("10"));
    j.PageControl1->setCurrentWidget(j.TSImoveis);
    EXPECT_EQ(j.LblIndicados->text(), u"Existem 1 imóveis indicados para este interessado");
    j.PageControl1->setCurrentWidget(j.TSLOG);
    EXPECT_EQ(j.LblLogInteressado->text(), u"Interessado: MARIA DA SILVA");
    j.PageControl1->setCurrentWidget(j.TSPropostas);
    j.PageControl1->setCurrentWidget(j.TbVisitas);
    ds::DataSet *visitas = j.GridVisitas->dataSource()->dataSet();
    ASSERT_TRUE(visitas->isActive());
    EXPECT_EQ(visitas->recordCount(), 2);
    EXPECT_EQ(visitas->field(QStringLiteral("STATUS")).asString(), u"ATIVA");

    // Starts at -1 to tell a report that was never issued from one issued without rows.
    int linhas = -1;
    // Replaces how the report is issued, so that the pages are built and read here instead of
    // being shown in a preview that would wait for the user.
    TFrm_RelVisitasAtivas::Emissao() = [&linhas](TFrm_RelVisitasAtivas &r, QWidget *) {
        const rel::Documento doc = r.Gerar();
        QStringList textos;
        for (const rel::Pagina &p : doc.paginas)
            for (const rel::BandaImpressa &b : p.bandas)
                for (const rel::ItemImpresso &i : b.itens)
                    textos << i.texto;
        linhas = int(textos.filter(QStringLiteral("RUA UM")).size());
        EXPECT_TRUE(textos.contains(QStringLiteral("Cliente: MARIA DA SILVA")));
        EXPECT_TRUE(textos.contains(QStringLiteral("Retirada das Chaves")));
    };
    // The replacement is static and refers to a local, so the usual preview is put back however
    // the test ends.
    const auto restaura = qScopeGuard([] { TFrm_RelVisitasAtivas::Emissao() = [](TFrm_RelVisitasAtivas &r, QWidget *p) { r.Visualizar(p); }; });
    QTest::mouseClick(j.SpeedButton3, Qt::LeftButton);
    // Property 1 has two visits, so without the filter on the status its address would appear
    // twice.
    EXPECT_EQ(linhas, 1) << "only the active visit";
    // The report works on the same data set as the grid; a filter left behind would hide the other
    // visit from the user.
    EXPECT_EQ(visitas->recordCount(), 2) << "the filter is removed afterwards";

    // Neither visit is active now. Going to another tab and back reads them again before the
    // button is tried.
    m.executar(QStringLiteral("update VISITAS set VS_STATUS = 'L'"));
    j.PageControl1->setCurrentWidget(j.TSImoveis);
    j.PageControl1->setCurrentWidget(j.TbVisitas);
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(j.SpeedButton3, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, u"Desculpe, até o momento não existem visitas Ativas.");
    EXPECT_EQ(dialogos.ultimo().titulo, u"Atenção - [Sem Visitas]");
}

TEST_F(CadInteressadosTest, CloneChannelCpfAndTheNewClient)
{
    TFrm_Cad_Interessados &j = abrir();
    pesquisar(QStringLiteral("10"));
    dialogos.responder(Dialogos::Sim);
    QTest::keyClick(j.EdtPesquisa, Qt::Key_F3);
    EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Deseja realmente clonar este cadastro?")});
    ds::DataSet &d = j.controle().dados();
    EXPECT_EQ(d.state(), ds::DataSetState::Insert);
    // The clone is a new record with the next code, 13, and the copied name. Nothing is stored
    // yet, so cancelling it leaves the table as it was.
    EXPECT_EQ(d.field(QStringLiteral("IN_CODIGO")).asInteger(), 13);
    EXPECT_EQ(d.field(QStringLiteral("IN_NOME")).asString(), u"MARIA DA SILVA");
    d.cancel();

    QString titulo;
    EscolherNaConsulta(&titulo);
    QTest::mouseClick(j.BtnVeiculo, Qt::LeftButton);
    EXPECT_EQ(titulo, u"VEÍCULOS DE COMUNICAÇÃO - Consulta");
    // Choosing a channel on a prospect that was just being shown puts the record in Edit, without
    // any typing.
    EXPECT_EQ(d.state(), ds::DataSetState::Edit);
    EXPECT_EQ(j.EdtVeiculoNome->text(), u"JORNAL");

    dialogos.limpar();
    dialogos.responder(Dialogos::Ok);
    // The fixture gives this prospect no CPF, so the on-line look-up is refused before its window
    // opens.
    QTest::mouseClick(j.BtnConsultaCPF, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, u"CPF inválido! Informe um CPF válido para efetuar a Consulta CPF on-line.");
    // A valid CPF opens the on-line look-up with it.
    digitar(j.EdtCPF, QStringLiteral("11144477735"));
    QString cpfNaConsulta;
    // Reads the number from inside the modal window and closes it. If another window were active,
    // cpfNaConsulta would stay empty and the comparison below would fail.
    QTimer::singleShot(0, [&cpfNaConsulta] {
        if (auto *consulta = qobject_cast<TFrm_ConsultaCPF *>(QApplication::activeModalWidget())) {
            cpfNaConsulta = consulta->meCPF->text();
            consulta->reject();
        }
    });
    dialogos.responder(Dialogos::Ok); // the agency has no look-up account yet
    QTest::mouseClick(j.BtnConsultaCPF, Qt::LeftButton);
    EXPECT_TRUE(dialogos.ultimo().texto.startsWith(QStringLiteral("Para efetuar consultas on-line de CPF")));
    EXPECT_EQ(cpfNaConsulta, u"111.444.777-35");
    dialogos.responder(Dialogos::Ok);
    // The record is still in Edit from the channel and the CPF, and a client is not created from
    // unsaved data.
    QTest::mouseClick(j.BtnCadastrar, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, u"Abra um registro válido antes de cadastrar em clientes ou salve as alterações!");
    // Back to Browse, the state in which the same button is accepted below.
    d.cancel();

    // The clients action opens the client registry, which begins the client.
    QPointer<TFrm_Cad_Pai> clientes;
    // Opens the registry for this action and not a second time while it is open; the new client is
    // then begun in it by the prospect window.
    ExecucaoAcoes::DefinirExecutor([&](const QString &acao, bool) {
        if (acao != u"Cad_Clientes" || clientes)
            return;
        clientes = new TFrm_Cad_Clientes(nullptr, m.dm, dm2);
        clientes->show();
    });
    // Deletes the window before the clientes pointer and the data modules go, and removes the
    // executor that refers to them.
    const auto semExecutor = qScopeGuard([&clientes] {
        ExecucaoAcoes::DefinirExecutor({});
        delete clientes.data();
    });
    QTest::mouseClick(j.BtnCadastrar, Qt::LeftButton);
    ASSERT_TRUE(clientes);
    ds::DataSet *cl = clientes->DtSrc->dataSet();
    EXPECT_EQ(cl->state(), ds::DataSetState::Insert);
    EXPECT_EQ(cl->field(QStringLiteral("CL_NOME")).asString(), u"MARIA DA SILVA");
    // The prospect's IN_FONE arrives in CL_FONERES.
    EXPECT_EQ(cl->field(QStringLiteral("CL_FONERES")).asString(), u"1133334444");
    EXPECT_EQ(cl->field(QStringLiteral("CL_INTERESSADO")).asString(), u"S");
    // Drops the unsaved client, so that the guard deletes a window with nothing pending.
    cl->cancel();
}

// "Incluir" after a prospect with attendances and a broker: the new one shows
// neither; "Cancelar" brings the shown prospect's back.
TEST_F(CadInteressadosTest, ANewProspectShowsNoneOfThePreviousOnesAttendanceOrBrokers)
{
    m.executar(QStringLiteral("insert into ATENDIMENTOS (AT_INTERESSADO, AT_CODIGO, AT_DATA) values (11, 1, '2025-05-10')"));
    TFrm_Cad_Interessados &j = abrir();
    pesquisar(QStringLiteral("11"));
    j.PageControl1->setCurrentWidget(j.TSCadastro);
    j.PageControl2->setCurrentWidget(j.TSInteresse);
    const ds::ClientDataSet &corretores = m.dm.cds_interessadocorretores;
    // The three places that could keep the earlier prospect's data: the panel, the box and the
    // brokers' data set. A closed set counts as no brokers.
    const auto mostra = [&](const char *painel, const char *caixa, int quantos) {
        EXPECT_EQ(j.pnlUltimoAtendimento->text(), QString::fromUtf8(painel));
        EXPECT_EQ(j.EdtUltimoAtendimento->text(), QString::fromUtf8(caixa));
        EXPECT_EQ(corretores.isActive() ? corretores.recordCount() : 0, quantos);
    };
    {
        SCOPED_TRACE("PEDRO");
        mostra("ÚLTIMO ATENDIMENTO - 10/05/2025", "10/05/2025", 1);
    }
    dialogos.aceitarTodos();
    QTest::mouseClick(j.BtnIncluir, Qt::LeftButton);
    ASSERT_EQ(j.controle().dados().state(), ds::DataSetState::Insert);
    {
        SCOPED_TRACE("novo");
        mostra("INTERESSADO SEM ATENDIMENTO", "", 0);
    }
    // The insertion is dropped, and the attendance and broker of prospect 11 have to be read
    // again, not just the main record.
    j.BtnCancelar->click();
    ASSERT_EQ(j.controle().dados().state(), ds::DataSetState::Browse);
    {
        SCOPED_TRACE("Cancelar");
        mostra("ÚLTIMO ATENDIMENTO - 10/05/2025", "10/05/2025", 1);
    }
    // Over the whole list "Cancelar" comes back to the prospect shown, not to the last one.
    pesquisar(QString());
    ds::ClientDataSet &lista = j.controle().dados();
    ASSERT_GT(lista.recordCount(), 1);
    // Stands on prospect 10, the first of two, so that ending on the last one would be noticed.
    lista.first();
    const int primeiro = lista.field(QStringLiteral("IN_CODIGO")).asInteger();
    QTest::mouseClick(j.BtnIncluir, Qt::LeftButton);
    ASSERT_EQ(lista.state(), ds::DataSetState::Insert);
    j.BtnCancelar->click();
    EXPECT_EQ(lista.field(QStringLiteral("IN_CODIGO")).asInteger(), primeiro);
}

// Without a size of the user's own, the registry opens filling the main
// window's area (1366×768 less the bars), its record out of a small scroll box.
TEST_F(CadInteressadosTest, TheRegistryOpensAtTheAreasSize)
{
    QMainWindow principal;
    auto *area = new QMdiArea(&principal);
    principal.setCentralWidget(area);
    // 654 is what the bars leave of the 768 lines of the screen.
    principal.resize(1366, 654);
    // Held here and not in janela: it becomes the content of the MDI frame, and the fixture must
    // not delete it as well.
    QPointer<TFrm_Cad_Interessados> tela = new TFrm_Cad_Interessados(nullptr, m.dm, dm2);
    QMdiSubWindow *moldura = area->addSubWindow(tela);
    principal.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&principal));
    moldura->show();
    // Lets the pending show and resize events run before the sizes are compared.
    QApplication::processEvents();
    EXPECT_EQ(moldura->size(), area->viewport()->size());
    EXPECT_GE(area->viewport()->height(), 600);
    tela->close();
    // close() may only schedule the deletion. No event loop runs here, so the scheduled deletions
    // are carried out by hand while the data modules still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The selected properties' asking prices in the property registry's format.
TEST_F(CadInteressadosTest, SelectedPropertiesShowTheirPricesFormatted)
{
    // One price without cents and one above a thousand with them, to show both the padding and the
    // grouping.
    m.executar(QStringLiteral("insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_VALORESPLOCACAO, IM_VALORESPVENDA) values (30, 'RUA TRINTA', 1500, 487350.75)"));
    m.executar(QStringLiteral("insert into INTERESSADOIMOVEIS (II_INTERESSADO, II_IMOVEL) values (11, 30)"));
    TFrm_Cad_Interessados &j = abrir();
    pesquisar(QStringLiteral("11"));
    j.PageControl1->setCurrentWidget(j.TSCadastro);
    j.PageControl2->setCurrentWidget(j.TSImoveisSelecionados);
    auto *grade = j.findChild<ds::DbGrid *>(QStringLiteral("GridSelecionados"));
    ASSERT_TRUE(grade);
    QStringList valores;
    // The loop ends at the first column without a field. The prefix fits both price columns and
    // skips the others; the text is the one the grid displays in its first row.
    for (int i = 0; grade->fieldAt(i); ++i)
        if (grade->fieldAt(i)->name().startsWith(QLatin1String("IM_VALORESP")))
            valores << grade->model()->index(0, i).data().toString();
    // Sorted as text, "1.500,00" before "487.350,75", so the order of the columns in the grid does
    // not matter.
    valores.sort();
    EXPECT_EQ(valores, (QStringList{QStringLiteral("1.500,00"), QStringLiteral("487.350,75")}));
}

// An impossible birth date is told once, in the registry's own words, and
// stays typed in its box, which keeps the focus; on a prospect read after a
// new search as on a new one.
TEST_F(CadInteressadosTest, AnInvalidBirthDateIsToldOnceAndStaysTyped)
{
    TFrm_Cad_Interessados &j = abrir();
    ds::DataSet &d = j.controle().dados();
    const auto tentar = [&](const QString &data) {
        dialogos.limpar();
        // Set before the typing, because the message comes up while Tab is leaving the box.
        dialogos.aceitarTodos();
        digitar(j.EdtNascimento, data);
        // Gives queued events time to run, so that a second message or a late change of focus
        // would be caught.
        QTest::qWait(10);
    };
    for (const bool novoInteressado : {true, false}) {
        SCOPED_TRACE(novoInteressado);
        if (novoInteressado) {
            novo(QStringLiteral("NASCIDO"), QStringLiteral("4433221100"));
        } else {
            pesquisar(QString());
            // Prospect 10 has no birth date in the fixture, so the field found null below was not
            // filled by the bad date.
            ASSERT_TRUE(d.locate(QStringLiteral("IN_CODIGO"), 10));
            d.edit();
        }
        tentar(QStringLiteral("31/02/1990"));
        EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Por favor, informe uma data válida.")});
        EXPECT_EQ(j.EdtNascimento->text(), QStringLiteral("31/02/1990"));
        EXPECT_TRUE(j.EdtNascimento->hasFocus());
        // The refused text stays in the box and does not reach the field.
        EXPECT_TRUE(d.field(QStringLiteral("IN_NASCIMENTO")).isNull());
        // Typed over the refused text. A valid date brings no message and reaches the field.
        tentar(QStringLiteral("15/03/1990"));
        EXPECT_EQ(dialogos.textos(), QStringList());
        EXPECT_EQ(d.field(QStringLiteral("IN_NASCIMENTO")).value().toDate(), QDate(1990, 3, 15));
        // Leaves Insert or Edit without storing, so that the second round can search and edit
        // another prospect.
        d.cancel();
    }
}
