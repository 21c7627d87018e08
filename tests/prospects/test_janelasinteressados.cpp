// The prospects' side windows opened from the registry by keys and clicks on
// a real database: the special filter, the look-up with the take-over, the
// scheduled and overdue lists (report and export), the list report's three
// layouts, and the archive as a broker, a manager and a consulting user.
#include "DataModuloTeste.h"
#include "EsperaModal.h"
#include "FiltroEmPdf.h"
#include "GravadorDialogos.h"
#include "Captura.h"
#include "LeituraArquivos.h"
#include "ReceptorUrl.h"
#include "RelogioTeste.h"
#include "common/data/UDMReport.h"
#include "common/data/UDMSearch.h"
#include "common/data/UDM_2.h"
#include "common/forms/AmbienteCadastros.h"
#include "common/forms/RegistroJanelas.h"
#include "common/forms/UCon_Pai.h"
#include "common/library/DireitosUsuario.h"
#include "platform/report/Saidas.h"
#include "platform/ui/DbGrid.h"
#include "prospects/JanelasInteressados.h"
#include "prospects/UArq_Interessados.h"
#include "prospects/UCad_Interessados.h"
#include "prospects/UConAtendimentos.h"
#include "prospects/UConsultaClientesInteressados.h"
#include "prospects/UFiltroInteressadosEspecial.h"
#include "prospects/UFiltroInteressadosRelacao.h"
#include "prospects/U_AtendimentosEmAtraso.h"

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QDir>

#include <gtest/gtest.h>

namespace janelas_interessados_teste {

// These tests drive the prospects' windows as a user would, with clicks and keys, and check what
// the widgets, the datasets and the database then hold. The fixture loads a small set of
// prospects, brokers and attendances, stops the clock at 20/05/2025 and registers the windows in
// the shared registry under the classes listed here. A test opens a window, often from the
// registry or the archive, and hands a callback to EsperaModal before the click that opens the
// modal one. The callback works inside that window and keeps what it saw in lists, which are
// checked after the window has closed. Replies to message boxes have to be queued before the
// action that raises them. The fixture's destructor takes back the global hooks, since they refer
// to objects that die with the test.
const QStringList Classes{JanelasEsperadas::FiltroEspecial, JanelasEsperadas::ConsultaClientes, JanelasEsperadas::AtendimentosAgendados,
                          JanelasEsperadas::AtendimentosEmAtraso, JanelasEsperadas::Relacao, QStringLiteral("TFrm_Cad_Interessados"),
                          QStringLiteral("TFrm_Arq_Interessados")};

using leitura::TextoPdf;

// A double click on the first shown cell of the grid's first row.
void DuploCliquePrimeiraLinha(QTableView *grade)
{
    // A hidden column has no area to hit, so the first visible one is looked for. With columns 0
    // and 1 hidden, the clicks land on column 2.
    int coluna = 0;
    while (coluna < grade->model()->columnCount() && grade->isColumnHidden(coluna))
        ++coluna;
    // visualRect answers in viewport coordinates, which is why both clicks go to the viewport and
    // not to the grid itself.
    const QPoint ponto = grade->visualRect(grade->model()->index(0, coluna)).center();
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, ponto);
    QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, ponto);
}

// With VELQ_TELAS set to a folder, each window is also saved there as a PNG
// to be looked at.
void Capturar(QWidget &janela, const char *nome)
{
    // An unset variable reads as an empty string, so an ordinary run writes no pictures.
    const QString pasta = qEnvironmentVariable("VELQ_TELAS");
    if (!pasta.isEmpty())
        janela.grab().save(QDir(pasta).filePath(QString::fromLatin1(nome) + QStringLiteral(".png")));
}

// Members die in reverse order after the destructor's body has run. The windows are therefore
// deleted in that body, while the data modules they were built on still exist.
class JanelasInteressadosTest : public ::testing::Test
{
protected:
    // Sets up the world every test starts from: a user ANA who is a manager and no broker, the
    // windows in the registry, and the base rows. A test that needs other rights changes the hash
    // before it opens its window.
    JanelasInteressadosTest()
    {
        // The source looks into the hash at each call, so a right changed in the middle of a test
        // counts from the next question on. A column that is not in the hash answers "S", while
        // one stored with an empty string answers empty.
        DireitosUsuario::DefinirFonte([this](const QString &coluna) { return direitos.value(coluna, QStringLiteral("S")); });
        direitos = {{QStringLiteral("US_AGENCIA"), QString()},
                    {QStringLiteral("US_USUARIOECORRETOR"), QStringLiteral("N")},
                    {QStringLiteral("US_GERENTE_AGENCIA"), QStringLiteral("S")},
                    {QStringLiteral("US_CORRETOR"), QString()},
                    {QStringLiteral("US_USUARIO"), QStringLiteral("ANA")}};
        Ambiente().CadastrosEmBranco = [this] { return m.dm.CadastrosEmBranco(); };
        // The registry outlives the test, and this callback holds the fixture's address. Whatever
        // is registered here must be in Classes too, or the destructor leaves it behind.
        RegistrarJanelasInteressados(RegistroJanelas::Principal(), [this] { return &m.dm; });
        // The expected results rest on these rows. On 20/05/2025, prospect 10 was last attended
        // 130 days ago and 11 only 19 days ago, on either side of the 90 days set below; 12 and 13
        // are archived and have no attendance. Prospect 10 has two brokers, 3 and 7, so lists by
        // broker show it twice.
        for (const char *sql : {
                 "insert into AGENCIA (AC_CODIGO, AC_NOME) values (1, 'CENTRO')",
                 "insert into AGENCIA (AC_CODIGO, AC_NOME) values (4, 'NORTE')",
                 "insert into CORRETOR (CO_CODIGO, CO_NOME, CO_CODAGENCIA) values (3, 'Bruno', 1)",
                 "insert into CORRETOR (CO_CODIGO, CO_NOME, CO_CODAGENCIA) values (7, 'Carla', 4)",
                 "insert into CORRETOR (CO_CODIGO, CO_NOME, CO_CODAGENCIA) values (12345, 'Dora', 4)",
                 "insert into VEICULO (VI_CODIGO, VI_NOME) values (2, 'JORNAL')",
                 "insert into INTERESSADOS (IN_CODIGO, IN_NOME, IN_EXCLUIDO, IN_FONE, IN_VEICULO, IN_TIPO_AP, IN_TIPO_INTERESSE, IN_AGENCIA, "
                 "IN_SITUACAO, IN_DATA) values (10, 'MARIA DA SILVA', 'N', '4133334444', 2, 'S', 'L', '1;4;', 'A', '2025-05-10')",
                 "insert into INTERESSADOS (IN_CODIGO, IN_NOME, IN_EXCLUIDO, IN_CELULAR, IN_TIPO_AP, IN_TIPO_INTERESSE, IN_AGENCIA, IN_SITUACAO, "
                 "IN_DATA) values (11, 'PEDRO', 'N', '11987654321', 'S', 'V', '4;', 'A', '2025-05-15')",
                 "insert into INTERESSADOS (IN_CODIGO, IN_NOME, IN_EXCLUIDO, IN_EMAIL, IN_TIPO_AP, IN_TIPO_INTERESSE, IN_SITUACAO, IN_AGENCIA, "
                 "IN_DATA, IN_EXCLUSAOMOTIVO) values (12, 'ARQUIVADO', 'S', 'a@b.com', 'S', 'V', 'A', '4;', '2025-05-12', 'DESISTIU')",
                 "insert into INTERESSADOS (IN_CODIGO, IN_NOME, IN_EXCLUIDO, IN_TIPO_INTERESSE, IN_SITUACAO, IN_DATA) "
                 "values (13, 'OUTRO ARQUIVADO', 'S', 'L', 'A', '2025-05-13')",
                 "insert into INTERESSADOCORRETORES (IC_INTERESSADO, IC_CORRETOR) values (10, 3)",
                 "insert into INTERESSADOCORRETORES (IC_INTERESSADO, IC_CORRETOR) values (10, 7)",
                 "insert into INTERESSADOCORRETORES (IC_INTERESSADO, IC_CORRETOR) values (11, 12345)",
                 "insert into INTERESSADOCORRETORES (IC_INTERESSADO, IC_CORRETOR) values (12, 7)",
                 "insert into INTERESSADOCORRETORES (IC_INTERESSADO, IC_CORRETOR) values (13, 3)",
                 "insert into ATENDIMENTOS (AT_INTERESSADO, AT_CODIGO, AT_DATA) values (10, 1, '2025-01-10')",
                 "insert into ATENDIMENTOS (AT_INTERESSADO, AT_CODIGO, AT_DATA) values (11, 1, '2025-05-01')",
                 "update CONFIGURACOES set CF_INTERESSADOPRAZOATENDIMENTO = 'S', CF_INTERESSADODIASATENDIMENTO = 90",
             })
            m.executar(QString::fromUtf8(sql));
        // The period was written by plain SQL, behind the dataset's back, so it is read again
        // before a window asks for it.
        m.dm.cds_configuracoes.refresh();
    }
    ~JanelasInteressadosTest() override
    {
        // Windows go first, as they use the data modules. A test may already have deleted one
        // itself: the QPointer is then null and the delete does nothing.
        delete cadastro.data();
        delete arquivo.data();
        for (const QString &c : Classes)
            RegistroJanelas::Principal().RemoverJanela(c);
        // The installed function and the Ambiente callback capture this fixture. Left in place,
        // they would be called with a dead address by the next user of these globals.
        DireitosUsuario::DefinirFonte({});
        Ambiente() = {};
        // Two tests replace this static hook with a lambda that writes to one of their local
        // variables, so the preview is put back for whoever prints next.
        TFrm_RelInteressados_AtendimentosEmAtraso::Emissao() = [](TFrm_RelInteressados_AtendimentosEmAtraso &r, QWidget *pai) {
            r.Visualizar(pai);
        };
    }

    // Opens the registry and waits until it is the active window, because the focus and the typed
    // keys depend on that. The fixture keeps the ownership.
    TFrm_Cad_Interessados &abrirCadastro()
    {
        cadastro = new TFrm_Cad_Interessados(nullptr, m.dm, dm2);
        // Closing must not destroy the window: the test still reads it through the returned
        // reference, and the destructor deletes it.
        cadastro->setAttribute(Qt::WA_DeleteOnClose, false);
        cadastro->show();
        cadastro->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(cadastro));
        return *cadastro;
    }

    // Works like abrirCadastro, for the archive. The pointer is overwritten, so a test that opens
    // the archive twice deletes the first window before the second call.
    TFrm_Arq_Interessados &abrirArquivo()
    {
        arquivo = new TFrm_Arq_Interessados(m.dm);
        arquivo->setAttribute(Qt::WA_DeleteOnClose, false);
        arquivo->show();
        arquivo->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(arquivo));
        return *arquivo;
    }

    // Turns a list into a string that is easy to compare, such as "12,13". A closed dataset gives
    // "fechada" and an open one without rows gives "", so the two cannot be mistaken for each
    // other. It moves the cursor and leaves it on the first row.
    static QString codigos(ds::DataSet &d)
    {
        if (!d.isActive())
            return QStringLiteral("fechada");
        QStringList c;
        for (d.first(); !d.eof(); d.next())
            c << d.field(QStringLiteral("IN_CODIGO")).asString();
        d.first();
        return c.join(u',');
    }

    // The click may open a modal window and then returns after that window has closed. An
    // EsperaModal for it has to exist before this call.
    void pesquisar(QLineEdit *caixa, QPushButton *botao, const QString &texto)
    {
        caixa->setText(texto);
        QTest::mouseClick(botao, Qt::LeftButton);
    }

    // Reads straight from the database, so that a result is checked as stored and not as a window
    // shows it.
    QString ler(const QString &sql) const { return m.ler(sql).toString().trimmed(); }

    // Must stay the first member: the modules below are built on its dm, and being first it is
    // also the last to be destroyed.
    DataModuloTeste m;
    TDMSearch busca{m.dm};
    TDM_2 dm2{m.dm};
    TDMReport relatorios{m.dm};
    // The dates in the tests are counted from this day. The report's preset interval of 20/04 to
    // 20/05, the 19 days since PEDRO's attendance and the date of a restored prospect all change
    // with it.
    RelogioTeste relogio{QDateTime(QDate(2025, 5, 20), QTime(14, 30))};
    GravadorDialogos dialogos;
    // Rights by column name, read by the source installed in the constructor each time a right is
    // asked for.
    QHash<QString, QString> direitos;
    // QPointer, because a test may delete the window before the fixture does.
    QPointer<TFrm_Cad_Interessados> cadastro;
    QPointer<TFrm_Arq_Interessados> arquivo;
};

} // namespace janelas_interessados_teste

using namespace janelas_interessados_teste;

// Broker 3 is linked to prospects 10 and 13, but 13 is archived, so applying the filter must leave
// 10 alone in the registry's list. The label then spells out the filter with the broker's code and
// name.
TEST_F(JanelasInteressadosTest, TheSpecialFilterNarrowsTheRegistryList)
{
    TFrm_Cad_Interessados &j = abrirCadastro();
    ASSERT_TRUE(j.btnFiltrar->isEnabled());
    QStringList passos;
    // Nothing given: told so, and the dialog stays; then broker 3 renting.
    EsperaModal<TFrm_FiltroInteressadosEspecial> filtro([&](TFrm_FiltroInteressadosEspecial &f) {
        // The reply is queued first, because the message appears while the click is still being
        // handled and needs its answer there.
        dialogos.responder(Dialogos::Ok);
        QTest::mouseClick(f.BtnAplicar, Qt::LeftButton);
        passos << dialogos.ultimo().texto;
        passos << (f.isVisible() ? QStringLiteral("aberto") : QStringLiteral("fechado"));
        Capturar(f, "filtro_especial");
        f.EdtCodCorretor->setFocus();
        QTest::keyClicks(f.EdtCodCorretor, QStringLiteral("3"));
        // Leaving the box with Tab makes the window look up the code and write the broker's name
        // beside it. Setting the text by program would not pass through this path.
        QTest::keyClick(f.EdtCodCorretor, Qt::Key_Tab);
        passos << f.EdtCorretor->text();
        f.RGInteresse->button(2)->click();
        // Return in the code box applies the filter and ends the dialog, so no click on the button
        // follows.
        QTest::keyClick(f.EdtCodCorretor, Qt::Key_Return);
    });
    QTest::mouseClick(j.btnFiltrar, Qt::LeftButton);
    // If the dialog never came, the callback did not run and the checks below would say nothing
    // useful, so the test stops here. The checks read with value(), which gives an empty string
    // for a missing step instead of going out of range.
    ASSERT_TRUE(filtro.executou());
    EXPECT_EQ(passos.value(0), u"Por favor, informe algum campo antes de aplicar o filtro.");
    EXPECT_EQ(passos.value(1), u"aberto");
    EXPECT_EQ(passos.value(2), u"Bruno");
    EXPECT_EQ(codigos(j.controle().dados()), u"10");
    EXPECT_EQ(j.lblFiltro->text(), u"Corretor igual a 3 Bruno");
    EXPECT_TRUE(j.pnFiltro->isVisible());
}

// The user becomes broker 3, Bruno, of agency 1, and looks for a prospect of Dora's, of agency 4.
// The rights are changed before the registry opens. At the end the link and the agency have to be
// replaced, not added to.
TEST_F(JanelasInteressadosTest, ABrokerTakesOverAProspectFromTheRegistrySearch)
{
    direitos.insert(QStringLiteral("US_USUARIOECORRETOR"), QStringLiteral("S"));
    direitos.insert(QStringLiteral("US_CORRETOR"), QStringLiteral("3"));
    direitos.insert(QStringLiteral("US_USUARIO"), QStringLiteral("BRUNO"));
    TFrm_Cad_Interessados &j = abrirCadastro();
    QStringList vistos;
    // PEDRO (broker 12345) was last attended 19 days ago: not yet. Then the
    // period is shortened to 10 days and the take-over goes through.
    EsperaModal<TFrm_ConsultaClientesInteressados> consulta([&](TFrm_ConsultaClientesInteressados &c) {
        vistos << c.DBGridLista->dataSource()->dataSet()->field(QStringLiteral("CORRETOR")).asString();
        Capturar(c, "consulta_interessados");
        EXPECT_FALSE(c.BtnGravar->isVisible());
        dialogos.responder(Dialogos::Ok);
        QTest::mouseClick(c.BtnParticipar, Qt::LeftButton);
        vistos << dialogos.ultimo().titulo;
        // With 90 days the 19 since the last attendance are too few. With 10 they are enough, and
        // the window stays open meanwhile, so the new period has to be picked up by the next
        // click.
        m.executar(QStringLiteral("update CONFIGURACOES set CF_INTERESSADODIASATENDIMENTO = 10"));
        m.dm.cds_configuracoes.refresh();
        // No reply is queued for this second click, and its outcome is read from the label. The
        // third click does raise a message, the one titled [BLOQUEIO].
        QTest::mouseClick(c.BtnParticipar, Qt::LeftButton);
        vistos << c.LblAviso->text();
        dialogos.responder(Dialogos::Ok);
        QTest::mouseClick(c.BtnParticipar, Qt::LeftButton);
        vistos << dialogos.ultimo().titulo;
        QTest::mouseClick(c.BtnFechar, Qt::LeftButton);
    });
    pesquisar(j.EdtPesquisa, j.BtnExecutaPesquisa, QStringLiteral("pedro"));
    ASSERT_TRUE(consulta.executou());
    EXPECT_EQ(vistos.value(0), u"Dora");
    EXPECT_EQ(vistos.value(1), u"[INFORMATIVO]");
    // The months are whole ones: 19 days without attendance, like the 10-day period, come to less
    // than one month, hence the 0.
    EXPECT_EQ(vistos.value(2), u"Cliente Interessado com mais de 0 meses sem atendimento.");
    EXPECT_EQ(vistos.value(3), u"[BLOQUEIO]");
    // A single code proves that Dora's row was removed as well as Bruno's added; had it merely
    // been added, the list would hold two codes.
    EXPECT_EQ(ler(QStringLiteral("select list(IC_CORRETOR) from INTERESSADOCORRETORES where IC_INTERESSADO = 11")), u"3");
    // The agencies follow the brokers: "4;" came from Dora and becomes "1;", the agency of Bruno.
    EXPECT_EQ(ler(QStringLiteral("select IN_AGENCIA from INTERESSADOS where IN_CODIGO = 11")), u"1;");
    EXPECT_EQ(codigos(j.controle().dados()), u"11") << "the registry searches the prospect taken over";
}

// ANA is no broker, so she may not take a prospect over and gets a warning and a choice instead.
// Searching 12, the code of an archived prospect, opens the look-up; from there the test tries an
// archived row and then a live one.
TEST_F(JanelasInteressadosTest, AnotherUserConfirmsAndADoubleClickOpensTheProspect)
{
    TFrm_Cad_Interessados &j = abrirCadastro();
    QStringList vistos;
    // Queued before the search, since the warning comes up before the callback gets its turn. The
    // callback's first line reads that message.
    dialogos.responder(Dialogos::Ok);
    EsperaModal<TFrm_ConsultaClientesInteressados> consulta([&](TFrm_ConsultaClientesInteressados &c) {
        vistos << dialogos.ultimo().texto << c.BtnFechar->text();
        EXPECT_FALSE(c.BtnParticipar->isVisible());
        // The archived one is refused; MARIA is chosen.
        c.EdtPesquisa->setText(QStringLiteral("arquivado"));
        dialogos.responder(Dialogos::Ok);
        c.DBGridLista->setFocus();
        DuploCliquePrimeiraLinha(c.DBGridLista);
        vistos << dialogos.ultimo().texto;
        // The phone number belongs to prospect 10, who has brokers 3 and 7, so the same person
        // fills two rows.
        c.EdtPesquisa->setText(QStringLiteral("4133334444"));
        vistos << QString::number(c.property("linhas").toInt());
        DuploCliquePrimeiraLinha(c.DBGridLista);
        // Should the double click fail to choose the row, the window is closed here; otherwise the
        // modal loop would keep the test waiting.
        if (c.isVisible())
            c.reject();
    });
    pesquisar(j.EdtPesquisa, j.BtnExecutaPesquisa, QStringLiteral("12"));
    ASSERT_TRUE(consulta.executou());
    EXPECT_EQ(vistos.value(0), u"Atenção, Cliente já cadastrado no sistema...");
    EXPECT_EQ(vistos.value(1), u"Cancelar Cadastro");
    EXPECT_TRUE(vistos.value(2).startsWith(QStringLiteral("Atenção, este cliente se encontra no Arquivo Morto.")));
    EXPECT_EQ(vistos.value(3), u"2") << "one row per broker";
    EXPECT_EQ(codigos(j.controle().dados()), u"10");
    // Choosing a prospect in the look-up just shows it in the registry: both brokers are still
    // linked.
    EXPECT_EQ(ler(QStringLiteral("select list(IC_CORRETOR) from INTERESSADOCORRETORES where IC_INTERESSADO = 10")), u"3,7");
}

// The look-up of every prospect calls the main window's "Carregando" for
// half a second above 30 rows.
TEST_F(JanelasInteressadosTest, TheLookUpShowsLoadingAboveThirtyRows)
{
    // Codes 100 to 130, which makes 31 rows, one more than the limit. Both places of %1 take the
    // same number, so the names run from "LOTE 100" to "LOTE 130".
    for (int i = 0; i < 31; ++i)
        m.executar(QStringLiteral("insert into INTERESSADOS (IN_CODIGO, IN_NOME, IN_EXCLUIDO) values (%1, 'LOTE %1', 'N')").arg(100 + i));
    QList<int> avisos;
    // The callback writes to a local list while busca belongs to the fixture, which is why it is
    // emptied at the end of the test.
    busca.MostrarCarregando = [&avisos](int ms) { avisos << ms; };
    TFrm_ConsultaClientesInteressados consulta(nullptr, m.dm);
    consulta.EdtPesquisa->setText(QStringLiteral("LOTE"));
    EXPECT_EQ(consulta.property("linhas").toInt(), 31);
    // Comparing the whole list also proves that the notice was given once, not just that it was
    // given.
    EXPECT_EQ(avisos, QList<int>{500});
    m.executar(QStringLiteral("delete from INTERESSADOS where IN_CODIGO = 130"));
    avisos.clear();
    // The blank at the end is needed: QLineEdit reports no change when the same text is set again,
    // so the search would not run. It still matches, as the names have a blank after LOTE. With
    // code 130 gone, 30 rows remain and no notice is due.
    consulta.EdtPesquisa->setText(QStringLiteral("LOTE "));
    EXPECT_EQ(consulta.property("linhas").toInt(), 30);
    EXPECT_TRUE(avisos.isEmpty());
    busca.MostrarCarregando = {};
}

// PEDRO is scheduled for the very day of the test's clock, so the list has to include its end
// date. The registry is first put on prospect 10, so that finding it on 11 afterwards can come
// from the choice alone.
TEST_F(JanelasInteressadosTest, TheScheduledListOpensTheChosenProspect)
{
    m.executar(QStringLiteral("update INTERESSADOS set IN_ATENDIMENTOAGENDADO = 'S', IN_ATENDIMENTODATA = '2025-05-20', "
                              "IN_ATENDIMENTODESCRICAO = 'LIGAR' where IN_CODIGO = 11"));
    TFrm_Cad_Interessados &j = abrirCadastro();
    pesquisar(j.EdtPesquisa, j.BtnExecutaPesquisa, QStringLiteral("10"));
    QStringList vistos;
    EsperaModal<TFrm_ConAtendimentos> agendados([&](TFrm_ConAtendimentos &a) {
        vistos << a.LblQuantidade->text();
        Capturar(a, "atendimentos_agendados");
        // A date that is no date is refused; an earlier day lists nothing.
        a.EdtData->setText(QStringLiteral("32/13/2025"));
        // One reply for each refusal: the impossible date here and the empty result of the 19th
        // below.
        dialogos.responder(Dialogos::Ok);
        QTest::keyClick(a.EdtData, Qt::Key_Return);
        vistos << dialogos.ultimo().texto;
        a.EdtData->setText(QStringLiteral("19/05/2025"));
        dialogos.responder(Dialogos::Ok);
        QTest::mouseClick(a.BtnExecutaPesquisa, Qt::LeftButton);
        // The button's state is kept as "0" or "1". It must be off while the list is empty, as
        // there is no row to choose.
        vistos << dialogos.ultimo().texto << QString::number(a.BtnSelecionar->isEnabled());
        a.EdtData->setText(QStringLiteral("20/05/2025"));
        QTest::keyClick(a.EdtData, Qt::Key_Return);
        // A click on the title sorts the list, which must not cost it its row: the selection that
        // follows depends on it.
        a.DBGrid2TitleClick(a.DBGrid2->fieldAt(0));
        QTest::mouseClick(a.BtnSelecionar, Qt::LeftButton);
    });
    QTest::mouseClick(j.BtnAtendimentos, Qt::LeftButton);
    // The menu is closed by hand because the action is triggered directly, which does not close an
    // open popup.
    j.PopAtendimentos->close();
    // trigger() does nothing on a disabled action, so without this check a missing right would
    // merely look like a window that never opened.
    ASSERT_TRUE(j.AtendimentosAgendados1->isEnabled());
    j.AtendimentosAgendados1->trigger();
    ASSERT_TRUE(agendados.executou());
    EXPECT_EQ(vistos.value(0), u"1 registros");
    EXPECT_EQ(vistos.value(1), u"Data inválida, proceda a correção.");
    EXPECT_EQ(vistos.value(2), u"Não existe nenhum atendimento agendado até 19/05/2025.");
    EXPECT_EQ(vistos.value(3), u"0");
    EXPECT_EQ(codigos(j.controle().dados()), u"11");
    EXPECT_EQ(j.PageControl2->currentWidget(), j.TsAtendimentos);
    // The registry is not active again until a window manager activates it:
    // the description is the box that then has the focus.
    EXPECT_EQ(j.focusWidget(), j.EdtAgendaDescricao);
}

// Goes once through the overdue list: its two filters, the row colour, the refused sort, the
// report, the export and finally the attendance. The registry already stands on 11 before, so the
// proof of the last step is the attendance dataset being in insert state.
TEST_F(JanelasInteressadosTest, TheOverdueListAttendsPrintsAndExports)
{
    TFrm_Cad_Interessados &j = abrirCadastro();
    pesquisar(j.EdtPesquisa, j.BtnExecutaPesquisa, QStringLiteral("11"));
    QStringList vistos;
    QString pdf;
    QString planilha;
    // Writes the report to a PDF instead of previewing it, as a preview would wait for somebody to
    // close it. ASSERT_TRUE leaves the function with a plain return, which works because this
    // lambda returns nothing.
    TFrm_RelInteressados_AtendimentosEmAtraso::Emissao() = [&pdf](TFrm_RelInteressados_AtendimentosEmAtraso &r, QWidget *) {
        pdf = QDir::temp().filePath(QStringLiteral("atraso_teste.pdf"));
        ASSERT_TRUE(rel::SalvarPdf(r.Gerar(), pdf));
    };
    EsperaModal<TFrm_AtendimentosEmAtraso> atraso([&](TFrm_AtendimentosEmAtraso &a) {
        vistos << a.LblQuantidade->text() << a.PnGerencial->text();
        Capturar(a, "atendimentos_atraso");
        // Broker 12345 by the item's data, not by the entry's text.
        const int item = a.cbCorretor->findData(12345);
        vistos << a.cbCorretor->itemText(item);
        a.cbCorretor->setCurrentIndex(item);
        // Dora has prospect 11 alone. Index 0, set next, drops the broker again, so the attendance
        // filter that follows is judged by itself.
        vistos << codigos(*a.DBGridLista->dataSource()->dataSet());
        a.cbCorretor->setCurrentIndex(0);
        // This choice keeps the prospects past the period: 130 days are more than 90, so 10 stays,
        // and 19 are not, so 11 goes. The report and the export below are made from this narrowed
        // list.
        a.RGAtendimentos->button(2)->click();
        vistos << codigos(*a.DBGridLista->dataSource()->dataSet());
        // Red: 10 was last attended in January.
        ds::DbGrid::EstiloLinha estilo;
        // The drawing hook is called directly with an empty style, so the colour can be read
        // without painting and inspecting pixels.
        a.DBGridLista->onDrawRow(*a.DBGridLista->dataSource()->dataSet(), 0, estilo);
        vistos << estilo.texto.name();
        dialogos.responder(Dialogos::Ok);
        emit a.DBGridLista->titleClicked(a.DBGridLista->fieldAt(0));
        vistos << dialogos.ultimo().texto;
        QTest::mouseClick(a.BtnRelatorio, Qt::LeftButton);
        ReceptorUrl receptor;
        // The export opens its spreadsheet when done. This handler catches the URL, so no outside
        // program starts and the test learns the file's name. It is a global setting pointing at a
        // local object and has to be removed before that object goes.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &receptor, "abrir");
        a.PopFuncoes->actions().constFirst()->trigger();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        planilha = receptor.abertas.value(0).toLocalFile();
        // Back to the unfiltered list. It runs from the oldest attendance to the newest, 10 from
        // January and then 11 from May, so last() stands on PEDRO.
        a.RGAtendimentos->button(0)->click();
        a.DBGridLista->dataSource()->dataSet()->last();
        QTest::mouseClick(a.BtnAtender, Qt::LeftButton);
    });
    QTest::mouseClick(j.BtnAtendimentos, Qt::LeftButton);
    j.PopAtendimentos->close();
    ASSERT_TRUE(j.InformacoesAtendimentos1->isEnabled());
    j.InformacoesAtendimentos1->trigger();
    ASSERT_TRUE(atraso.executou());
    EXPECT_EQ(vistos.value(0), u"2 Registros Filtrados");
    EXPECT_EQ(vistos.value(1), u"Filtro Gerencial");
    EXPECT_EQ(vistos.value(2), u" 12345 - Dora");
    EXPECT_EQ(vistos.value(3), u"11");
    EXPECT_EQ(vistos.value(4), u"10");
    EXPECT_EQ(vistos.value(5), QColor(Qt::red).name());
    EXPECT_EQ(vistos.value(6), u"Esta tela aceita apenas ordenação pela data do último atendimento do interessado!");
    // The PDF is copied before it is deleted further down.
    if (const QString pasta = qEnvironmentVariable("VELQ_TELAS"); !pasta.isEmpty())
        QFile::copy(pdf, QDir(pasta).filePath(QStringLiteral("atraso.pdf")));
    const QString texto = TextoPdf(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("Relatório de Clientes Interessados"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("MARIA DA SILVA")));
    EXPECT_FALSE(texto.contains(QStringLiteral("PEDRO")));
    const leitura::Folha folha = leitura::LerPlanilha(planilha);
    EXPECT_EQ(folha.celulas.value(QStringLiteral("A1")), u"Último Atendimento");
    EXPECT_EQ(folha.celulas.value(QStringLiteral("G1")), u"Email");
    EXPECT_EQ(folha.celulas.value(QStringLiteral("D2")), u"MARIA DA SILVA");
    // Row 1 holds the headings and row 2 MARIA. An empty D3 shows that the export followed the
    // filter and left PEDRO out.
    EXPECT_TRUE(folha.celulas.value(QStringLiteral("D3")).isEmpty());
    QFile::remove(planilha);
    QFile::remove(pdf);
    // "&Atender Agora" on PEDRO: the registry opens him on a new attendance.
    EXPECT_EQ(codigos(j.controle().dados()), u"11");
    EXPECT_EQ(m.dm.cds_atendimentos.state(), ds::DataSetState::Insert);
}

// "LISTANDO ATENDIMENTO AOS INTERESSADOS..." while the list is read, gone
// afterwards, also when the reading failed.
TEST_F(JanelasInteressadosTest, TheOverdueListShowsItsBusyPanelWhileReading)
{
    TFrm_AtendimentosEmAtraso a(nullptr, m.dm);
    a.show();
    // isVisible() is true for a child only when its window is shown too, so the panel cannot be
    // observed before this.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&a));
    ds::DataSet &lista = *a.DBGridLista->dataSource()->dataSet();
    QList<bool> visivelAoAbrir;
    bool falhar = false;
    // The hook runs when the rows have been opened but FiltrarAtendimentos has not yet returned,
    // the moment at which the panel must still be up. Setting it after the window is shown leaves
    // the earlier opening out of the record.
    lista.afterOpen = [&](ds::DataSet &) {
        visivelAoAbrir << a.pnBuscandoRegistros->isVisible();
        // Thrown from within the opening. FiltrarAtendimentos has to deal with it and hide the
        // panel; if the exception came out, the test would end at the call.
        if (falhar)
            throw std::runtime_error("falha de leitura");
    };
    EXPECT_EQ(a.pnBuscandoRegistrosInterior->text(), u"LISTANDO ATENDIMENTO AOS INTERESSADOS...");
    a.FiltrarAtendimentos();
    EXPECT_FALSE(a.pnBuscandoRegistros->isVisible());
    falhar = true;
    // The failure may be reported in a message, which is accepted whatever it says.
    dialogos.aceitarTodos();
    a.FiltrarAtendimentos();
    EXPECT_FALSE(a.pnBuscandoRegistros->isVisible()) << "hidden after a failure too";
    // Two entries, both true: each of the two calls opened the list once, with the panel showing.
    EXPECT_EQ(visivelAoAbrir, (QList<bool>{true, true}));
    // The lambda refers to locals that are destroyed before the window, so it is removed while
    // they are still alive.
    lista.afterOpen = {};
}

// Broker 7 is linked to prospects 10 and 12. The archived 12 is left out at first and comes in
// with the first status choice, ahead of 10.
TEST_F(JanelasInteressadosTest, ABrokerSeesOnlyHisOwnOverdueProspects)
{
    direitos.insert(QStringLiteral("US_USUARIOECORRETOR"), QStringLiteral("S"));
    direitos.insert(QStringLiteral("US_CORRETOR"), QStringLiteral("7"));
    TFrm_AtendimentosEmAtraso a(nullptr, m.dm);
    // Set before show(), because the list is filled as the window opens and the property decides
    // between the manager's filter and the broker's own.
    a.setProperty("gerente", QStringLiteral("N"));
    QString pdf;
    TFrm_RelInteressados_AtendimentosEmAtraso::Emissao() = [&pdf](TFrm_RelInteressados_AtendimentosEmAtraso &r, QWidget *) {
        pdf = QDir::temp().filePath(QStringLiteral("atraso_corretor.pdf"));
        ASSERT_TRUE(rel::SalvarPdf(r.Gerar(), pdf));
    };
    a.show();
    // Lets the event loop run for a moment, so that what the window does on being shown is
    // finished before its list is read.
    QTest::qWait(10);
    EXPECT_EQ(codigos(*a.DBGridLista->dataSource()->dataSet()), u"10");
    EXPECT_FALSE(a.cbCorretor->isVisible());
    EXPECT_EQ(a.PnGerencial->text(), u"Filtro de seus clientes interessados");
    a.RGStatus->button(0)->click();
    // Prospect 12 has no attendance and sorts before 10, whose last one is of January.
    EXPECT_EQ(codigos(*a.DBGridLista->dataSource()->dataSet()), u"12,10");
    a.BtnRelatorioClick();
    EXPECT_TRUE(TextoPdf(pdf).contains(QStringLiteral("Interessados do/a Corretor/a CARLA")));
    QFile::remove(pdf);

    // A broker without prospects is told so and gets no list.
    direitos.insert(QStringLiteral("US_CORRETOR"), QStringLiteral("99"));
    TFrm_AtendimentosEmAtraso b(nullptr, m.dm);
    // The message comes while the window opens, so the reply is ready before show().
    dialogos.responder(Dialogos::Ok);
    b.show();
    QTest::qWait(10);
    EXPECT_EQ(dialogos.ultimo().texto, u"Desculpe, você não possui clientes interessados até o momento.");
    // The dataset stays closed, which is more than being empty: no query was opened for this
    // broker.
    EXPECT_FALSE(b.DBGridLista->dataSource()->dataSet()->isActive());
}

// Prints the same period in each layout and compares the text taken from the PDFs. FiltroEmPdf
// gathers the files in pdfs, so a refused print shows as a list that did not grow.
TEST_F(JanelasInteressadosTest, TheListReportPrintsItsThreeLayouts)
{
    for (const char *sql : {"insert into ATENDIMENTOS (AT_INTERESSADO, AT_CODIGO, AT_DATA, AT_DESCRICAO) values (10, 2, '2025-05-11', "
                            "'VISITOU O APARTAMENTO')",
                            "insert into CLIENTES (CL_CODIGO, CL_NOME) values (1, 'DONO')",
                            "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO, IM_PROPIETARIO) values (5, 'RUA DAS FLORES, 10', 1)",
                            "insert into INTERESSADOIMOVEIS (II_INTERESSADO, II_IMOVEL) values (10, 5)"})
        m.executar(QString::fromUtf8(sql));
    FiltroEmPdf<TFrm_FiltroInteressadosRelacao> f(nullptr, relatorios);
    // The mode chooses between the live prospects, NORMAL, and the archive, MORTO. It is read
    // again at each print, which the end of this test relies on when it changes it with the window
    // open.
    f.setProperty("modo", QStringLiteral("NORMAL"));
    f.show();
    Capturar(f, "relacao_filtro");
    // The interval offered runs from one month before the clock's day up to that day. Both live
    // prospects, dated 10/05 and 15/05, fall within it.
    EXPECT_EQ(f.EdtDataIni->text(), u"20/04/2025");
    EXPECT_EQ(f.EdtDataFim->text(), u"20/05/2025");
    // "&Selecionado" without a broker refuses.
    f.RGSelecao->button(1)->click();
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(f.BtnVisualizar, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, u"Código do corretor inválido. Por favor, informe um código válido.");
    EXPECT_TRUE(f.pdfs.isEmpty());
    f.RGSelecao->button(0)->click();
    // The first print keeps the query's order: no choice clicked yet.
    for (int tipo : {0, 1, 2}) {
        // Layout 0 is printed with the choice as it came, because a click would also change the
        // order. PEDRO of 15/05 therefore precedes MARIA of 10/05 in the first file, while by code
        // 10 comes before 11 in the third.
        if (tipo > 0)
            f.RGTipo->button(tipo)->click();
        QTest::mouseClick(f.BtnVisualizar, Qt::LeftButton);
    }
    // Stops the test if a print is missing, as the at() calls below would go out of range.
    ASSERT_EQ(f.pdfs.size(), 3);
    const QString analitico = TextoPdf(f.pdfs.at(0));
    for (const char *t : {"Relação de Interessados", "Intervalo: De 20/04/2025 a 20/05/2025", "Interesse: Todos", "MARIA DA SILVA", "PEDRO",
                          "Corretores", "Bruno", "Carla", "Atendimentos Realizados", "VISITOU O APARTAMENTO", "Imóveis Selecionados",
                          "APARTAMENTO"})
        EXPECT_TRUE(analitico.contains(QString::fromUtf8(t))) << t << "\n" << analitico.toStdString();
    EXPECT_FALSE(analitico.contains(QStringLiteral("ARQUIVADO")));
    EXPECT_LT(analitico.indexOf(QStringLiteral("PEDRO")), analitico.indexOf(QStringLiteral("MARIA"))) << "newest first";
    // Each block lists its own prospect's brokers, attendances and properties.
    const qsizetype maria = analitico.indexOf(QStringLiteral("MARIA"));
    // The text is cut where MARIA's name begins. What stands before it is the heading and PEDRO's
    // block, what follows is hers, so a row printed under the wrong prospect turns up in the wrong
    // half.
    const QString dePedro = analitico.left(maria);
    const QString deMaria = analitico.mid(maria);
    EXPECT_TRUE(dePedro.contains(QStringLiteral("Dora")));
    for (const char *t : {"Bruno", "Carla", "VISITOU", "RUA DAS FLORES"})
        EXPECT_FALSE(dePedro.contains(QString::fromUtf8(t))) << t;
    for (const char *t : {"Bruno", "Carla", "VISITOU", "RUA DAS FLORES", "DONO"})
        EXPECT_TRUE(deMaria.contains(QString::fromUtf8(t))) << t;
    EXPECT_FALSE(deMaria.contains(QStringLiteral("Dora")));
    EXPECT_LT(deMaria.indexOf(QStringLiteral("Bruno")), deMaria.indexOf(QStringLiteral("Carla")));
    const QString sintetico = TextoPdf(f.pdfs.at(1));
    EXPECT_TRUE(sintetico.contains(QStringLiteral("Observações:")));
    EXPECT_FALSE(sintetico.contains(QStringLiteral("Atendimentos Realizados")));
    const QString resumido = TextoPdf(f.pdfs.at(2));
    for (const char *t : {"Código", "Interessado", "Valor Máximo", "PEDRO", "Total de registros:"})
        EXPECT_TRUE(resumido.contains(QString::fromUtf8(t))) << t << "\n" << resumido.toStdString();
    // A choice was clicked: by code now.
    EXPECT_LT(resumido.indexOf(QStringLiteral("MARIA")), resumido.indexOf(QStringLiteral("PEDRO")));

    // A broker code that names nothing; the archive's mode; nothing found.
    f.EdtCodGrupo->setText(QStringLiteral("55"));
    dialogos.responder(Dialogos::Ok);
    // 55 belongs to no broker: the exit handler reports it, returns false and leaves the name
    // empty.
    EXPECT_FALSE(f.EdtCodGrupoExit());
    EXPECT_TRUE(f.EdtGrupo->text().isEmpty());
    f.EdtCodGrupo->setText(QStringLiteral("7"));
    EXPECT_TRUE(f.EdtCodGrupoExit());
    // The code is filled with zeros to four digits, 7 becoming 0007, and a valid one also moves
    // the choice to the selected broker without a click.
    EXPECT_EQ(f.EdtCodGrupo->text(), u"0007");
    EXPECT_EQ(f.RGSelecao->checkedId(), 1);
    f.setProperty("modo", QStringLiteral("MORTO"));
    QTest::mouseClick(f.BtnVisualizar, Qt::LeftButton);
    ASSERT_EQ(f.pdfs.size(), 4);
    const QString morto = TextoPdf(f.pdfs.at(3));
    // In the archive broker 7 has prospect 12, dated 12/05 and so inside the interval. Prospect 13
    // belongs to broker 3.
    EXPECT_TRUE(morto.contains(QStringLiteral("ARQUIVADO")));
    EXPECT_TRUE(morto.contains(QStringLiteral("Corretor: Carla")));
    EXPECT_FALSE(morto.contains(QStringLiteral("MARIA")));
    // Broker 12345 exists, but his one prospect, 11, is not archived. The query finds nothing, a
    // message says so, and the number of files stays at 4.
    f.EdtCodGrupo->setText(QStringLiteral("12345"));
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(f.BtnVisualizar, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, u"Os critérios não resultam em um relatório válido ou a tabela está vazia.");
    EXPECT_EQ(f.pdfs.size(), 4);
    for (const QString &p : f.pdfs) {
        if (const QString pasta = qEnvironmentVariable("VELQ_TELAS"); !pasta.isEmpty())
            QFile::copy(p, QDir(pasta).filePath(QStringLiteral("relacao_") + QFileInfo(p).fileName()));
        QFile::remove(p);
    }
}

// Each block lists its brokers by code and its attendances by number, however
// the rows were stored.
TEST_F(JanelasInteressadosTest, TheAnalyticListOrdersEachProspectsRows)
{
    // Stored on purpose in the wrong order: after the fixture's 12345 come brokers 7 and 3, and
    // attendance 3 is written before 2. Printing in stored order would fail the checks below.
    for (const char *sql : {"insert into INTERESSADOCORRETORES (IC_INTERESSADO, IC_CORRETOR) values (11, 7)",
                            "insert into INTERESSADOCORRETORES (IC_INTERESSADO, IC_CORRETOR) values (11, 3)",
                            "insert into ATENDIMENTOS (AT_INTERESSADO, AT_CODIGO, AT_DATA, AT_DESCRICAO) values (11, 3, '2025-05-03', "
                            "'TERCEIRO CONTATO')",
                            "insert into ATENDIMENTOS (AT_INTERESSADO, AT_CODIGO, AT_DATA, AT_DESCRICAO) values (11, 2, '2025-05-02', "
                            "'SEGUNDO CONTATO')"})
        m.executar(QString::fromUtf8(sql));
    FiltroEmPdf<TFrm_FiltroInteressadosRelacao> f(nullptr, relatorios);
    f.setProperty("modo", QStringLiteral("NORMAL"));
    f.show();
    QTest::mouseClick(f.BtnVisualizar, Qt::LeftButton);
    ASSERT_EQ(f.pdfs.size(), 1);
    const QString texto = TextoPdf(f.pdfs.at(0));
    // PEDRO, the newest, comes first, so his block ends where MARIA's name begins.
    const QString dePedro = texto.left(texto.indexOf(QStringLiteral("MARIA")));
    QList<qsizetype> posicoes;
    for (const char *t : {"Bruno", "Carla", "Dora", "SEGUNDO CONTATO", "TERCEIRO CONTATO"})
        posicoes << dePedro.indexOf(QString::fromUtf8(t));
    // A missing name has position -1. As the first position is at least 0 and the next two may not
    // be smaller than the one before, the sorted check also proves that Carla and Dora are there.
    EXPECT_GE(posicoes.at(0), 0) << dePedro.toStdString();
    EXPECT_TRUE(std::is_sorted(posicoes.cbegin(), posicoes.cbegin() + 3)) << dePedro.toStdString();
    EXPECT_GE(posicoes.at(3), 0);
    EXPECT_LT(posicoes.at(3), posicoes.at(4));
}

// The archive's record in the registry's layout, following the row, with
// nothing to type in, tick or press but "Adicionar" of the brokers.
TEST_F(JanelasInteressadosTest, TheArchiveRecordIsTheRegistryLayoutShownOnly)
{
    // Gives prospect 12 a value for the boxes that are checked, and 13 another type, so that a box
    // that does not follow the row shows up.
    for (const char *sql : {"update INTERESSADOS set IN_TIPO_TR = 'S', IN_CLIENTECADASTRADO = 'S', IN_CLIENTE = 40, IN_VEICULO = 2, "
                            "IN_ATENDIMENTOAGENDADO = 'S', IN_ATENDIMENTODATA = '2025-06-02', IN_ATENDIMENTOHORA = '09:30', "
                            "IN_ATENDIMENTODESCRICAO = 'LIGAR DE NOVO', IN_EXCLUSAOUSUARIO = 'ANA', IN_EXCLUSAODATA = '2025-05-18' "
                            "where IN_CODIGO = 12",
                            "update INTERESSADOS set IN_TIPO_CC = 'S' where IN_CODIGO = 13",
                            "insert into ATENDIMENTOS (AT_INTERESSADO, AT_CODIGO, AT_DATA, AT_HORA) values (12, 1, '2025-05-11', '10:00')",
                            "insert into IMOVEIS (IM_CODIGO, IM_ENDERECO) values (5, 'RUA CINCO')",
                            "insert into INTERESSADOIMOVEIS (II_INTERESSADO, II_IMOVEL) values (12, 5)"})
        m.executar(QString::fromUtf8(sql));
    TFrm_Arq_Interessados &a = abrirArquivo();
    // Apart from comparing, codigos() leaves the cursor on the first row, so the record shown next
    // is that of 12.
    ASSERT_EQ(codigos(a.controle().dados()), u"12,13");
    a.PageControl1->setCurrentWidget(a.TSCadastro);
    // Joins the captions of the ticked boxes in the window's order. For prospect 12, with the AP
    // and TR columns set to 'S', that gives "Apartamento,Terreno".
    const auto tipos = [&a] {
        QStringList marcados;
        for (QCheckBox *c : a.CBTipos)
            if (c->isChecked())
                marcados << c->text();
        return marcados.join(u',');
    };
    EXPECT_EQ(tipos(), u"Apartamento,Terreno");
    EXPECT_EQ(a.EdtNome->text(), u"ARQUIVADO");
    EXPECT_EQ(a.EdtClienteNome->text(), u"ARQUIVADO");
    EXPECT_EQ(a.EdtVeiculoNome->text(), u"JORNAL");
    EXPECT_EQ(a.EdtUltimoAtendimento->text(), u"11/05/2025");
    EXPECT_TRUE(a.LblExclusao->text().contains(QStringLiteral("Usuário: ANA"))) << a.LblExclusao->text().toStdString();
    EXPECT_EQ(a.GridCorretores->dataSource()->dataSet()->recordCount(), 1);
    a.PageControl2->setCurrentWidget(a.TSAtendimentos);
    EXPECT_EQ(a.EdtAgendaData->text(), u"02/06/2025");
    EXPECT_EQ(a.EdtAgendaDescricao->text(), u"LIGAR DE NOVO");
    EXPECT_EQ(a.GridAtendimentos->dataSource()->dataSet()->recordCount(), 1);
    EXPECT_EQ(a.GridAtendimentos->dataSource()->dataSet()->field(QStringLiteral("TC_DESCRICAO")).displayLabel(), u"Contato");
    a.PageControl2->setCurrentWidget(a.TSSelecionados);
    ASSERT_EQ(a.GridSelecionados->dataSource()->dataSet()->recordCount(), 1);
    EXPECT_EQ(a.GridSelecionados->dataSource()->dataSet()->field(QStringLiteral("IM_ENDERECO")).asString(), u"RUA CINCO");
    EXPECT_EQ(a.GridSelecionados->dataSource()->dataSet()->field(QStringLiteral("CL_NOME")).displayLabel(), u"Proprietário");
    EXPECT_EQ(a.GridSelecionados->dataSource()->dataSet()->field(QStringLiteral("BA_NOME")).displayLabel(), u"Bairro");
    capturarEmTelaPequena(a, "arquivo_interessados_cadastro");

    // Nothing to write with: every box read-only, every tick disabled, no
    // button but the brokers' "Adicionar".
    const auto escritas = [&a] {
        QStringList ativos;
        for (QLineEdit *e : a.TSCadastro->findChildren<QLineEdit *>())
            if (!e->isReadOnly())
                ativos << e->objectName();
        for (QPlainTextEdit *e : a.TSCadastro->findChildren<QPlainTextEdit *>())
            if (!e->isReadOnly())
                ativos << e->objectName();
        for (QAbstractButton *b : a.TSCadastro->findChildren<QAbstractButton *>())
            if (b->isEnabled() && !b->isHidden() && b != a.BtnCorretores)
                ativos << b->objectName() + u':' + b->text();
        return ativos.join(u',');
    };
    EXPECT_EQ(escritas(), u"");

    // The next row: its own types, no client, its own lists.
    a.controle().dados().next();
    EXPECT_EQ(a.EdtNome->text(), u"OUTRO ARQUIVADO");
    EXPECT_EQ(tipos(), u"Casa Comercial");
    EXPECT_EQ(a.EdtClienteNome->text(), u"");
    EXPECT_EQ(a.EdtAgendaDescricao->text(), u"");
    EXPECT_EQ(a.GridSelecionados->dataSource()->dataSet()->recordCount(), 0);
    a.PageControl2->setCurrentWidget(a.TSInteresse);
    ASSERT_EQ(a.GridCorretores->dataSource()->dataSet()->recordCount(), 1);
    EXPECT_EQ(a.GridCorretores->dataSource()->dataSet()->field(QStringLiteral("CO_NOME")).asString(), u"Bruno");
    // Checked a second time, because filling the boxes for another row must not make any of them
    // writable.
    EXPECT_EQ(escritas(), u"");
}

// One long path in which each part starts from the state left by the one before: the broker's
// view, the manager's additions to 12, its restoring, the deletion of 13, and last a user who may
// only look.
TEST_F(JanelasInteressadosTest, TheArchiveAsBrokerManagerAndConsultingUser)
{
    // A broker sees only his own archived prospects, from the start.
    direitos.insert(QStringLiteral("US_USUARIOECORRETOR"), QStringLiteral("S"));
    direitos.insert(QStringLiteral("US_CORRETOR"), QStringLiteral("7"));
    {
        TFrm_Arq_Interessados &a = abrirArquivo();
        EXPECT_EQ(codigos(a.controle().dados()), u"12");
        EXPECT_TRUE(a.cbBottomGerente->isVisible());
        a.cbBottomGerente->click();
        // With the box clicked the restriction to his own prospects is lifted, so 13, linked to
        // broker 3, appears as well.
        EXPECT_EQ(codigos(a.controle().dados()), u"12,13");
        pesquisar(a.EdtPesquisa, a.BtnExecutaPesquisa, QStringLiteral("outro"));
        EXPECT_EQ(codigos(a.controle().dados()), u"13");
        EXPECT_EQ(a.lblFiltro->text(), u"Nome Contém outro");
        a.cbBottomGerente->click();
        // The second click brings the restriction back while the search for "outro" remains. It
        // matches 13 alone, which is not his, so the list is empty.
        EXPECT_EQ(codigos(a.controle().dados()), u"");
        // Deleted here because the pointer is about to take the manager's window, and the fixture
        // would lose this one.
        delete arquivo.data();
    }
    direitos.insert(QStringLiteral("US_USUARIOECORRETOR"), QStringLiteral("N"));
    TFrm_Arq_Interessados &a = abrirArquivo();
    EXPECT_EQ(codigos(a.controle().dados()), u"12,13");
    a.cbAgenciaNome->setCurrentIndex(a.cbAgenciaNome->findData(4));
    // setCurrentIndex does not emit activated, which QComboBox keeps for a choice made by the
    // user, so it is emitted by hand. Prospect 12 has "4;" and stays; 13 has no agency and goes.
    emit a.cbAgenciaNome->activated(a.cbAgenciaNome->currentIndex());
    EXPECT_EQ(codigos(a.controle().dados()), u"12");

    // Its record, brokers, matching and log; a broker added with his agency.
    a.PageControl1->setCurrentWidget(a.TSCadastro);
    Capturar(a, "arquivo_cadastro");
    EXPECT_EQ(a.EdtNome->text(), u"ARQUIVADO");
    EXPECT_TRUE(a.LblExclusao->text().contains(QStringLiteral("DESISTIU")));
    EXPECT_EQ(a.GridCorretores->dataSource()->dataSet()->recordCount(), 1);
    QString titulo;
    // Waits for the base class, as the brokers' look-up is reached through the common query
    // window.
    EsperaModal<TFrm_Con_Pai> consulta([&](TFrm_Con_Pai &c_) {
        TFrm_Con_Pai *c = &c_;
        titulo = c->windowTitle();
        c->BtnExecutaPesquisaClick();
        ds::DataSet &d = *c->DBGridLista->dataSource()->dataSet();
        // The empty body is intended: the loop just moves the cursor to broker 3, whose row the
        // button then selects, and the end of the list stops it if he is missing.
        for (d.first(); !d.eof() && d.field(QStringLiteral("CO_CODIGO")).asInteger() != 3; d.next()) {
        }
        c->BtnSelecionar->click();
    });
    QTest::mouseClick(a.BtnCorretores, Qt::LeftButton);
    EXPECT_EQ(titulo, u"CORRETORES - Consulta");
    // Smallest and largest are compared because the order in which the database would list the
    // codes is not fixed.
    EXPECT_EQ(ler(QStringLiteral("select min(IC_CORRETOR) || ',' || max(IC_CORRETOR) from INTERESSADOCORRETORES where IC_INTERESSADO = 12")),
              u"3,7");
    // Broker 3 belongs to agency 1, which joins the 4 already there. The codes are kept in
    // ascending order, each followed by a semicolon.
    EXPECT_EQ(ler(QStringLiteral("select IN_AGENCIA from INTERESSADOS where IN_CODIGO = 12")), u"1;4;");
    EXPECT_EQ(a.GridCorretores->dataSource()->dataSet()->recordCount(), 2);
    a.PageControl1->setCurrentWidget(a.TSIndicados);
    EXPECT_EQ(a.LblIndicados->text(), u"Existem 0 imóveis para este interessado");
    a.PageControl1->setCurrentWidget(a.TSLog);
    EXPECT_EQ(a.TSLog->findChild<ds::DbGrid *>()->dataSource()->dataSet()->recordCount(), 1);

    // "&Relação" in the archive's mode.
    QVariantHash recebido;
    // Registers a plain dialog under the report's class to see what the archive passes to it. The
    // callback refers to a local variable, and the fixture's destructor removes the entry with the
    // other classes.
    RegistroJanelas::Principal().RegistrarJanela(JanelasEsperadas::Relacao, [&recebido](QWidget *dono) -> QWidget * {
        auto *d = new QDialog(dono);
        // With a delay of 0 this runs once the dialog's event loop turns, after the caller has set
        // its properties. It copies them and closes the dialog; as d is the timer's context,
        // nothing happens if the dialog is gone by then.
        QTimer::singleShot(0, d, [d, &recebido] {
            for (const QByteArray &nome : d->dynamicPropertyNames())
                recebido.insert(QString::fromUtf8(nome), d->property(nome.constData()));
            d->accept();
        });
        return d;
    });
    a.PageControl1->setCurrentWidget(a.TSConsulta);
    QTest::mouseClick(a.BtnRelacao, Qt::LeftButton);
    EXPECT_EQ(recebido.value(QStringLiteral("modo")).toString(), u"MORTO");
    EXPECT_EQ(recebido.value(QStringLiteral("codigoAgencia")).toInt(), 4);

    // Restored: back in the registry with an attendance today and its log row.
    dialogos.responder(Dialogos::Sim);
    // The replies are used in the order they were queued: Sim for the question, Ok for the closing
    // message.
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(a.BtnRestaurar, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, u"Interessado restaurado com sucesso.");
    // Flag and date are read as one string: "N" says that the prospect has left the archive, and
    // the date is the clock's day.
    EXPECT_EQ(ler(QStringLiteral("select IN_EXCLUIDO || IN_ATENDIMENTODATA from INTERESSADOS where IN_CODIGO = 12")), u"N2025-05-20");
    EXPECT_EQ(codigos(a.controle().dados()), u"");

    // Deleted for good with its rows; a proposal's prospect is refused.
    a.cbAgenciaNome->setCurrentIndex(0);
    emit a.cbAgenciaNome->activated(0);
    EXPECT_EQ(codigos(a.controle().dados()), u"13");
    // Proposal 8 ties prospect 13 down. The deletion must be refused even after the confirmation,
    // and the message has to name the proposal.
    m.executar(QStringLiteral("insert into IMOVELPROPOSTAS (IR_CODIGO, IR_INTERESSADO) values (8, 13)"));
    dialogos.responder(Dialogos::Sim);
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(a.BtnExcluir, Qt::LeftButton);
    EXPECT_TRUE(dialogos.ultimo().texto.contains(QStringLiteral("proposta 8"))) << dialogos.ultimo().texto.toStdString();
    m.executar(QStringLiteral("delete from IMOVELPROPOSTAS"));
    // One reply is enough this time: a successful deletion asks and then says nothing more.
    dialogos.responder(Dialogos::Sim);
    QTest::mouseClick(a.BtnExcluir, Qt::LeftButton);
    EXPECT_EQ(ler(QStringLiteral("select count(*) from INTERESSADOS where IN_CODIGO = 13")), u"0");
    // The links to brokers must go with the prospect, or they would point at a code that no longer
    // exists.
    EXPECT_EQ(ler(QStringLiteral("select count(*) from INTERESSADOCORRETORES where IC_INTERESSADO = 13")), u"0");
    EXPECT_EQ(codigos(a.controle().dados()), u"");
    delete arquivo.data();

    // Consulting only: no restore, no delete.
    direitos.insert(QStringLiteral("US_OPARQMORTOINTERESSADOS"), QStringLiteral("C"));
    TFrm_Arq_Interessados &c = abrirArquivo();
    EXPECT_FALSE(c.BtnRestaurar->isVisible());
    // The button may remain on show as long as it is disabled, so the two conditions are tested
    // together.
    EXPECT_FALSE(c.BtnExcluir->isVisible() && c.BtnExcluir->isEnabled());
}

// A name longer than the column, in the registry's and the archive's search:
// nothing is found and the engine refuses nothing.
TEST_F(JanelasInteressadosTest, ALongerNameThanTheColumnFindsNothing)
{
    // Forgets earlier messages, so that the check at the end speaks for the searches of this test.
    dialogos.limpar();
    TFrm_Cad_Interessados &c = abrirCadastro();
    // 14 letters and 91 more make 105. The expected result is "" and not "fechada": the search has
    // to run and come back empty instead of failing. The archive's text below has 9 and 52, 61 in
    // all.
    pesquisar(c.EdtPesquisa, c.BtnExecutaPesquisa, QStringLiteral("MARIA DA SILVA") + QString(91, u'X'));
    EXPECT_EQ(codigos(c.controle().dados()), u"");
    TFrm_Arq_Interessados &a = abrirArquivo();
    pesquisar(a.EdtPesquisa, a.BtnExecutaPesquisa, QStringLiteral("ARQUIVADO") + QString(52, u'X'));
    EXPECT_EQ(codigos(a.controle().dados()), u"");
    pesquisar(a.EdtPesquisa, a.BtnExecutaPesquisa, QStringLiteral("ARQUIVADO"));
    // The plain word finds both archived prospects, as it is also part of "OUTRO ARQUIVADO", and
    // shows that the long search left the window usable.
    EXPECT_EQ(codigos(a.controle().dados()), u"12,13");
    EXPECT_TRUE(dialogos.pedidos().isEmpty()) << dialogos.textos().join(u'|').toStdString();
}
