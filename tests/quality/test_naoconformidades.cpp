// The non-conformity registry by keys and clicks: defaults, the pages while
// including, blank mode, the search, the actions kept through edits and
// their keys, and the report of several non-conformities.
#include "DataModuloTeste.h"
#include "Captura.h"
#include "Digitacao.h"
#include "EsperaModal.h"
#include "GravadorDialogos.h"
#include "LeituraArquivos.h"
#include "OutraConexao.h"
#include "RelogioTeste.h"
#include "TitulosGrade.h"
#include "common/forms/AmbienteCadastros.h"
#include "common/library/Instalacao.h"
#include "platform/data/DataSource.h"
#include "platform/report/JanelaVisualizacao.h"
#include "quality/UCad_SGQ_NaoConformidades.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace naoconformidades_teste {

using ds::DataSetState;

// Master and detail are tested together here: dados() is the non-conformity and acoes() its
// actions, each with its own state and its own save, F5 for the first and BtnGravaAtend for the
// second.
class NaoConformidades : public ::testing::Test
{
protected:
    // The window takes its blank mode and its logged user from functions set outside it, so they
    // have to be in place before abrir(). The first one captures this fixture, which obliges the
    // destructor to remove it.
    NaoConformidades()
    {
        Ambiente().CadastrosEmBranco = [this] { return m.dm.CadastrosEmBranco(); };
        Instalacao::DefinirFonteUsuarioLogado([](const QString &) { return QStringLiteral("BETO"); });
    }
    ~NaoConformidades() override
    {
        // The window goes first, while the functions it may call and the data module are still
        // there. The functions are then cleared, so that the next test does not inherit one
        // pointing at a destroyed fixture.
        delete janela.data();
        Ambiente() = {};
        Instalacao::DefinirFonteUsuarioLogado({});
    }

    TFrm_Cad_SGQ_NaoConformidades &abrir()
    {
        janela = new TFrm_Cad_SGQ_NaoConformidades(nullptr, m.dm);
        // Closing the window must not destroy it: the fixture deletes it, and tests hold
        // references to it until then.
        janela->setAttribute(Qt::WA_DeleteOnClose, false);
        janela->show();
        janela->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela));
        return *janela;
    }

    ds::DataSet &dados() const { return janela->controle().dados(); }
    ds::DataSet &acoes() const { return *janela->dsInconformidadeAcao->dataSet(); }
    // Reads the current non-conformity, so the answer depends on where the data set stands.
    QString campo(const char *nome) const { return dados().field(QString::fromLatin1(nome)).asString(); }
    // Found by its widget, not by a fixed number, so a change in the order of the pages does not
    // upset the tests.
    bool paginaVisivel(QWidget *p) const { return janela->PageControl1->isTabVisible(janela->PageControl1->indexOf(p)); }

    QString listados() const
    {
        QStringList codigos;
        // Walks the data set itself, so it leaves the position at the end of the list. A test that
        // needs a certain record must locate it afterwards.
        for (dados().first(); !dados().eof(); dados().next())
            codigos << dados().field(QStringLiteral("SN_CODIGO")).asString();
        return codigos.join(u',');
    }

    void pesquisar(const QString &texto)
    {
        janela->EdtPesquisa->setText(texto);
        QTest::mouseClick(janela->BtnExecutaPesquisa, Qt::LeftButton);
    }

    // Types as a keyboard would, accented letters included.
    static void digitar(QWidget *caixa, const QString &texto)
    {
        caixa->setFocus();
        DigitarTeclas(caixa, texto);
    }

    // A new non-conformity with its description, saved.
    void incluir(const QString &descricao)
    {
        // An ASSERT that fails in here leaves only this helper and not the test, which goes on
        // with the failure already recorded. The same holds for novaAcao.
        QTest::keyClick(janela, Qt::Key_F2);
        digitar(janela->MemoDescricao, descricao);
        QTest::keyClick(janela, Qt::Key_F5);
        ASSERT_EQ(dados().state(), DataSetState::Browse);
    }

    // Leaves the action typed but not saved, in Insert: saving or cancelling it is up to the test.
    // `tipo` is the button's id in the group; 1 is stored as C.
    void novaAcao(const QString &descricao, int tipo)
    {
        janela->PageControl1->setCurrentWidget(janela->TSAcoes);
        QTest::mouseClick(janela->BtnNovoAtend, Qt::LeftButton);
        ASSERT_EQ(acoes().state(), DataSetState::Insert);
        janela->RGTipoAcao->button(tipo)->click();
        digitar(janela->MemoAcao, descricao);
    }

    QString ler(const QString &sql) const { return m.ler(sql).toString(); }

    DataModuloTeste m;
    // Fixes the date that new records receive; a test may move it with definir().
    RelogioTeste relogio{QDate(2026, 3, 10)};
    QPointer<TFrm_Cad_SGQ_NaoConformidades> janela;
};

} // namespace naoconformidades_teste
using namespace naoconformidades_teste;

TEST_F(NaoConformidades, IncluirComPadroesEPaginasSoDepoisDeGravar)
{
    TFrm_Cad_SGQ_NaoConformidades &t = abrir();
    EXPECT_EQ(t.windowTitle(), QStringLiteral("SGQ - Não Conformidades - Cadastro"));
    QTest::keyClick(&t, Qt::Key_F2);
    ASSERT_EQ(dados().state(), DataSetState::Insert);
    // Cause, actions and efficacy stay out of reach until the non-conformity has been stored.
    for (QWidget *p : {t.TSCausa, t.TSAcoes, t.TSEficacia})
        EXPECT_FALSE(paginaVisivel(p)) << p->objectName().toStdString();
    EXPECT_EQ(campo("SN_CODIGO"), QStringLiteral("1"));
    capturarEmTelaPequena(t, "nc_cadastro");
    // Read before anything is typed, so these are the defaults and not the user's input. BETO
    // comes from the function set in the fixture's constructor.
    EXPECT_EQ(campo("SN_TIPO"), QStringLiteral("I"));
    EXPECT_EQ(dados().field(QStringLiteral("SN_DATA")).asDate(), QDate(2026, 3, 10));
    EXPECT_EQ(campo("SN_USUARIO_NC"), QStringLiteral("BETO"));
    for (const char *f : {"SN_EFEITO_EFICACIA_SIM", "SN_EFEITO_EFICACIA_NAO", "SN_CONCLUIDO"})
        EXPECT_EQ(campo(f), QStringLiteral("N")) << f;

    GravadorDialogos dialogos;
    // The answer is given in advance, because the message would otherwise hold the click below
    // until someone closed it.
    dialogos.responder(Dialogos::Ok);
    t.PageControl1->setCurrentWidget(t.TSCadastro);
    QTest::mouseClick(t.BtnNovoAtend, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Desculpe, para gerar ações você deve gravar o registro da inconformidade!"));

    t.RGTipo->button(1)->click();
    digitar(t.MemoDescricao, QStringLiteral("Contrato sem assinatura"));
    QTest::keyClick(&t, Qt::Key_F5);
    ASSERT_EQ(dados().state(), DataSetState::Browse) << dialogos.textos().join(u'|').toStdString();
    for (QWidget *p : {t.TSCausa, t.TSAcoes, t.TSEficacia})
        EXPECT_TRUE(paginaVisivel(p)) << p->objectName().toStdString();
    // Three columns in one text: E, BETO and the description. A null among them would empty the
    // whole result.
    EXPECT_EQ(ler(QStringLiteral("select SN_TIPO || SN_USUARIO_NC || SN_DESCRICAO_NC from SGQ_NAOCONFORMIDADE where SN_CODIGO = 1")),
              QStringLiteral("EBETOContrato sem assinatura"));

    // A second insert takes the next key, 2, and is then given up. Cancelling has to bring the
    // pages back just as saving does, or the first record would be left without them.
    QTest::keyClick(&t, Qt::Key_F2);
    EXPECT_EQ(campo("SN_CODIGO"), QStringLiteral("2"));
    QTest::mouseClick(t.BtnCancelar, Qt::LeftButton);
    for (QWidget *p : {t.TSCausa, t.TSAcoes, t.TSEficacia})
        EXPECT_TRUE(paginaVisivel(p)) << "Cancelar shows them again";
}

TEST_F(NaoConformidades, EmBrancoEPesquisaPorNumeroOuDescricao)
{
    // Set before the window is opened, so that it already opens in blank mode.
    m.cadastrosEmBranco(true);
    TFrm_Cad_SGQ_NaoConformidades &t = abrir();
    incluir(QStringLiteral("Chave não devolvida"));
    // In blank mode the list holds what was last asked for or saved, not the whole table. The
    // label states the condition behind it, here the code just included.
    EXPECT_EQ(listados(), QStringLiteral("1"));
    EXPECT_EQ(t.lblFiltro->text(), QStringLiteral("Código igual a 1"));
    QTest::keyClick(&t, Qt::Key_F2);
    EXPECT_EQ(t.lblFiltro->text(), QStringLiteral("Código igual a 2")) << "the list on a code that does not exist yet";
    digitar(t.MemoDescricao, QStringLiteral("Vistoria atrasada 100%"));
    QTest::keyClick(&t, Qt::Key_F5);
    ASSERT_EQ(dados().state(), DataSetState::Browse);
    EXPECT_EQ(listados(), QStringLiteral("2"));
    incluir(QStringLiteral("Chaves trocadas"));

    GravadorDialogos dialogos;
    const struct
    {
        // Digits alone search by code, anything else searches the description, ignoring case and
        // accents: "chave" finds records 1 and 3, and "nao devolvida" finds "não devolvida". A
        // lone quote must be an ordinary search with no result, neither an SQL error nor a dialog.
        const char *texto, *codigos, *filtro;
    } casos[] = {
        {"2", "2", "Código igual a 2"},
        {"chave", "1,3", "Descrição Contém chave"},
        {"nao devolvida", "1", "Descrição Contém nao devolvida"},
        {"100%", "2", "Descrição Contém 100%"},
        {"'", "", "Descrição Contém '"},
    };
    for (const auto &c : casos) {
        pesquisar(QString::fromUtf8(c.texto));
        EXPECT_EQ(listados(), QLatin1String(c.codigos)) << c.texto;
        EXPECT_EQ(t.lblFiltro->text(), QString::fromUtf8(c.filtro)) << c.texto;
    }
    EXPECT_TRUE(dialogos.pedidos().isEmpty()) << dialogos.textos().join(u'|').toStdString();
    // An empty search lifts the filter and lists the whole table, even in blank mode.
    pesquisar(QString());
    EXPECT_EQ(listados(), QStringLiteral("1,2,3"));
}

// An action being typed survives edits of its non-conformity; keys read
// again at the post never collide with another workstation's.
TEST_F(NaoConformidades, AcoesSobrevivemAEdicaoEChavesNaoColidem)
{
    TFrm_Cad_SGQ_NaoConformidades &t = abrir();
    incluir(QStringLiteral("Primeira"));
    incluir(QStringLiteral("Segunda"));
    // The second inclusion left the window on record 2; the action below has to belong to 1.
    ASSERT_TRUE(dados().locate(QStringLiteral("SN_CODIGO"), 1));
    // With no action stored or being typed, the only thing to do is start one.
    EXPECT_TRUE(t.BtnNovoAtend->isEnabled());
    EXPECT_FALSE(t.BtnExcluirAtend->isEnabled());
    EXPECT_FALSE(t.BtnGravaAtend->isEnabled());

    novaAcao(QStringLiteral("Treinar a equipe"), 1);
    EXPECT_EQ(TitulosVisiveis(*t.GridAcoes), (QStringList{QStringLiteral("Tipo"), QStringLiteral("Descrição"), QStringLiteral("Responsável"),
                                                          QStringLiteral("Data"), QStringLiteral("Situação")}));
    EXPECT_EQ(acoes().field(QStringLiteral("SNA_USUARIO")).asString(), QStringLiteral("BETO"));
    capturarEmTelaPequena(t, "nc_acoes");
    // The buttons have swapped: while an action is being typed it can be saved, but another cannot
    // be started.
    EXPECT_TRUE(t.BtnGravaAtend->isEnabled());
    EXPECT_FALSE(t.BtnNovoAtend->isEnabled());
    // The non-conformity is edited while the action is typed.
    t.PageControl1->setCurrentWidget(t.TSCausa);
    digitar(t.MemoCausa, QStringLiteral("Falta de treino"));
    // Both records are now pending, the master in Edit and the action in Insert. The master's
    // change of state must neither save nor discard the action, nor empty its fields.
    EXPECT_EQ(dados().state(), DataSetState::Edit);
    EXPECT_EQ(acoes().state(), DataSetState::Insert);
    EXPECT_EQ(acoes().field(QStringLiteral("SNA_DESCRICAO")).asString(), QStringLiteral("Treinar a equipe"));

    // Another workstation took key 1 meanwhile.
    m.executar(QStringLiteral("insert into SGQ_NAOCONFORMIDADE_ACAO (SNA_CODIGO, SNA_CODIGONC, SNA_DESCRICAO) values (1, 2, 'outra')"));
    t.PageControl1->setCurrentWidget(t.TSAcoes);
    EXPECT_EQ(t.StsBr1->text(), t.controle().TotalRegistros()) << "the list's count stays in view";
    EXPECT_FALSE(t.StsBr1->text().isEmpty());
    QTest::mouseClick(t.BtnGravaAtend, Qt::LeftButton);
    EXPECT_EQ(acoes().state(), DataSetState::Browse);
    EXPECT_FALSE(t.StsBr1->text().isEmpty());
    // Looked up under key 2, since 1 is taken by now: the key has to be settled when the action is
    // saved, not when it was started. The text joins non-conformity 1, type C and the description.
    EXPECT_EQ(ler(QStringLiteral("select SNA_CODIGONC || SNA_TIPO || SNA_DESCRICAO from SGQ_NAOCONFORMIDADE_ACAO where SNA_CODIGO = 2")),
              QStringLiteral("1CTreinar a equipe"));
    // Saving the action left the master's edit still open; F5 stores the cause typed earlier.
    QTest::keyClick(&t, Qt::Key_F5);
    EXPECT_EQ(ler(QStringLiteral("select SN_DESCRICAO_CAUSA from SGQ_NAOCONFORMIDADE where SN_CODIGO = 1")), QStringLiteral("Falta de treino"));
    // Saving the master must keep its action in the list, and the row added for non-conformity 2
    // must not appear in it.
    EXPECT_EQ(acoes().recordCount(), 1);
    EXPECT_TRUE(t.BtnExcluirAtend->isEnabled());

    // Moving to another non-conformity with an action typed asks for it.
    novaAcao(QStringLiteral("Revisar checklist"), 0);
    GravadorDialogos dialogos;
    // Answered in advance, because the question comes up during locate() itself, before it
    // returns.
    dialogos.responder(Dialogos::Sim);
    ASSERT_TRUE(dados().locate(QStringLiteral("SN_CODIGO"), 2));
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("A ação em edição ainda não foi gravada. Deseja gravá-la?"));
    // The first action and the one saved by answering yes. The move then goes on, and the list
    // below changes to the actions of 2.
    EXPECT_EQ(ler(QStringLiteral("select count(*) from SGQ_NAOCONFORMIDADE_ACAO where SNA_CODIGONC = 1")), QStringLiteral("2"));
    EXPECT_EQ(acoes().recordCount(), 1) << "the other station's action of 2";
    novaAcao(QStringLiteral("Descartada"), 0);
    // Cancelling drops the action just typed, and the count returns to the one stored before.
    QTest::mouseClick(t.BtnCancelarAtend, Qt::LeftButton);
    EXPECT_EQ(acoes().recordCount(), 1);

    // Deleting asks nothing.
    dialogos.limpar();
    QTest::mouseClick(t.BtnExcluirAtend, Qt::LeftButton);
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
    // The deletion takes the current action of non-conformity 2, the only one it had.
    EXPECT_EQ(ler(QStringLiteral("select count(*) from SGQ_NAOCONFORMIDADE_ACAO where SNA_CODIGONC = 2")), QStringLiteral("0"));
}

// A click anywhere in one of the window's four date boxes selects the whole
// date, so the digits typed replace it: mid-box and at its end.
TEST_F(NaoConformidades, DatasDigitadasAposUmCliqueSubstituemAData)
{
    // Moved before the window opens, so that a new action is dated 17/12/2026 by default. That is
    // the date the updates below write into the other three columns, so the four boxes start
    // alike.
    relogio.definir(QDateTime(QDate(2026, 12, 17), QTime(10, 30)));
    TFrm_Cad_SGQ_NaoConformidades &t = abrir();
    incluir(QStringLiteral("Chave perdida"));
    GravadorDialogos dialogos;
    const struct
    {
        QLineEdit *caixa;
        QWidget *pagina;
        const char *coluna;
    } caixas[] = {
        {t.EdtData, t.TSCadastro, "SN_DATA"},
        {t.EdtDataCausa, t.TSCausa, "SN_DATA_CAUSA"},
        {t.EdtAcaoData, t.TSAcoes, "SNA_DATA"},
        {t.EdtDataEficacia, t.TSEficacia, "SN_DATA_EFICACIA"},
    };
    // Numbers the descriptions, so each round finds its own action: "Acao 1" for the click mid-box
    // and "Acao 2" for the one at the end.
    int acoesFeitas = 0;
    for (const auto &c : caixas) {
        for (const bool noFim : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1, click %2").arg(QLatin1String(c.coluna), noFim ? u"at the end" : u"mid-box").toStdString());
            const bool acao = c.caixa == t.EdtAcaoData;
            QString ler;
            if (acao) {
                const QString descricao = QStringLiteral("Acao %1").arg(++acoesFeitas);
                novaAcao(descricao, 1);
                ler = QStringLiteral("select SNA_DATA from SGQ_NAOCONFORMIDADE_ACAO where SNA_DESCRICAO = '%1'").arg(descricao);
            } else {
                // The previous round left 20/12/2026 in this column, and with it still there the
                // typing would prove nothing. The value is written behind the window's back, so
                // refresh() is needed to bring it into the box.
                m.executar(QStringLiteral("update SGQ_NAOCONFORMIDADE set %1 = '2026-12-17' where SN_CODIGO = 1").arg(QLatin1String(c.coluna)));
                dados().refresh();
                t.PageControl1->setCurrentWidget(c.pagina);
                ler = QStringLiteral("select %1 from SGQ_NAOCONFORMIDADE where SN_CODIGO = 1").arg(QLatin1String(c.coluna));
            }
            // Makes sure there is an old date to replace, different from the one about to be
            // typed.
            ASSERT_EQ(c.caixa->text(), QStringLiteral("17/12/2026"));
            t.setFocus();  // the click gives the box the focus, as the user's does
            // At the end, four pixels from the right edge, typed digits would find no room; in the
            // middle they would overwrite only part of the date. Both work only if the click
            // selected the whole of it.
            const QPoint ponto = noFim ? QPoint(c.caixa->width() - 4, c.caixa->height() / 2) : c.caixa->rect().center();
            QTest::mouseClick(c.caixa, Qt::LeftButton, {}, ponto);
            QTest::qWait(10);
            // Digits alone, as the mask supplies the slashes: 20122026 becomes 20/12/2026.
            QTest::keyClicks(c.caixa, QStringLiteral("20122026"));
            // The action is a record of its own with its own save button; the other three dates
            // belong to the non-conformity and go with F5.
            if (acao)
                QTest::mouseClick(t.BtnGravaAtend, Qt::LeftButton);
            else
                QTest::keyClick(&t, Qt::Key_F5);
            EXPECT_TRUE(dialogos.pedidos().isEmpty()) << dialogos.textos().join(u'|').toStdString();
            // Compares the stored date and not the box's text, which could already show the new
            // date while the old one was saved.
            EXPECT_EQ(LerNaOutraConexao(m.db(), ler).toDate(), QDate(2026, 12, 20)) << "the box shows " << c.caixa->text().toStdString();
        }
    }
}

TEST_F(NaoConformidades, RelatorioComAcoesEEficaciaDeCada)
{
    for (const char *sql : {
             "insert into SGQ_NAOCONFORMIDADE (SN_CODIGO, SN_TIPO, SN_DESCRICAO_NC, SN_USUARIO_EFICACIA, SN_EFEITO_EFICACIA_SIM, "
             "SN_EFEITO_EFICACIA_NAO, SN_DESCRICAO_EFICACIA) values (1, 'I', 'NC UM', 'ANA', 'S', 'S', 'eficacia um')",
             "insert into SGQ_NAOCONFORMIDADE (SN_CODIGO, SN_TIPO, SN_DESCRICAO_NC, SN_USUARIO_EFICACIA, SN_EFEITO_EFICACIA_SIM, "
             "SN_EFEITO_EFICACIA_NAO, SN_DESCRICAO_EFICACIA) values (2, 'E', 'NC DOIS', 'CAIO', 'N', 'N', 'eficacia dois')",
             "insert into SGQ_NAOCONFORMIDADE_ACAO (SNA_CODIGO, SNA_CODIGONC, SNA_TIPO, SNA_DESCRICAO) values (1, 1, 'P', 'acao da um')",
             "insert into SGQ_NAOCONFORMIDADE_ACAO (SNA_CODIGO, SNA_CODIGONC, SNA_TIPO, SNA_DESCRICAO) values (2, 2, 'C', 'acao da dois')",
         })
        m.executar(QString::fromUtf8(sql));
    TFrm_Cad_SGQ_NaoConformidades &t = abrir();
    // Standing on the second record shows two things: that the report still begins with the first,
    // and that the window comes back to 2 after the report has been through the list.
    ASSERT_TRUE(dados().locate(QStringLiteral("SN_CODIGO"), 2));
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("nc.pdf"));
    // Ready before the click, as the preview is modal: it saves the PDF and closes the preview,
    // and the click can then return.
    EsperaModal<rel::JanelaVisualizacao> previa([&](rel::JanelaVisualizacao &v) {
        EXPECT_TRUE(v.salvarComo(arquivo));
        v.reject();
    });
    QTest::mouseClick(t.FrmRel, Qt::LeftButton);
    ASSERT_TRUE(previa.executou());
    EXPECT_EQ(campo("SN_CODIGO"), QStringLiteral("2")) << "the screen stays where it was";
    guardarPdf(arquivo, "nc_relatorio");
    const QString texto = leitura::TextoPdf(arquivo);
    // Each block in its order: the non-conformity, its action, its efficacy.
    QStringList ordem = {"Não Conformidade Interna", "NC UM", "Preventiva", "acao da um", "SIM", "NÃO", "ANA", "eficacia um",
                         "Não Conformidade Externa", "NC DOIS", "Corretiva", "acao da dois", "CAIO", "eficacia dois"};
    qsizetype de = 0;
    for (const QString &trecho : ordem) {
        // Searches onward from the previous match, so a text belonging to the other non-conformity
        // does not count. If one is missing, `de` stays put and the rest is still checked.
        const qsizetype onde = texto.indexOf(trecho, de);
        EXPECT_GE(onde, 0) << trecho.toStdString() << "\n" << texto.toStdString();
        if (onde >= 0)
            de = onde + trecho.size();
    }
    // "SIM" and "NÃO" are printed for marks set to S. The first record has both and the second
    // neither, so a second "SIM" would mean that an N was printed as a mark.
    EXPECT_EQ(texto.count(QStringLiteral("SIM")), 1) << texto.toStdString();
    // One efficacy heading for each of the two non-conformities.
    EXPECT_EQ(texto.count(QStringLiteral("Verificação da Eficácia")), 2);
}
