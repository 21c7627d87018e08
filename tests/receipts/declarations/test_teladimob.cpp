/*
 * Drives the DIMOB window with simulated keys and clicks over a test database, then checks its
 * fields, message boxes, text file and PDF reports. Most tests start from a fixture that fills the
 * database, fixes the clock and shows the window. Control then runs from preparing the records to
 * generating the file, and the generate button stays disabled until preparation has succeeded.
 * Message boxes and modal windows block the click that opens them, so each answer or closing
 * callback is set up before that click. The last test reaches the window through the main window's
 * action instead, to cover registration and user rights.
 */
#include "ArquivoTeste.h"
#include "Captura.h"
#include "DimobTeste.h"
#include "EscolhaConsulta.h"
#include "EsperaModal.h"
#include "GravadorAreaTrabalho.h"
#include "GravadorDialogos.h"
#include "LeituraArquivos.h"
#include "RelogioTeste.h"

#include "common/data/UDMSearch.h"
#include "common/forms/RegistroJanelas.h"
#include "common/library/DireitosUsuario.h"
#include "platform/data/MemDataSet.h"
#include "platform/report/JanelaVisualizacao.h"
#include "platform/report/Saidas.h"
#include "platform/ui/DbGrid.h"
#include "receipts/JanelasRecibos.h"
#include "receipts/declarations/RelatoriosDimob.h"
#include "receipts/declarations/UDimob.h"
#include "shell/AcoesPrincipal.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace dimob;

namespace teladimob_teste {

// Member order matters: the window and the search module both use the data module, so it is
// declared first and destroyed last. The window is declared last and built in the constructor
// body, when the database, dialog recorder and clock are already in place.
struct Tela
{
    DataModuloTeste m;
    TDMSearch busca{m.dm};
    GravadorDialogos dialogos;
    // The clock has to exist before the window is built, because the window proposes the year
    // before the current one: a date in February 2025 gives 2024 in the year field.
    RelogioTeste relogio{QDate(2025, 2, 10)};
    std::unique_ptr<TFrm_Dimob> tela;

    Tela()
    {
        DimobTeste::Carteira(m);
        // These settings are written before the window is created because it loads them on
        // opening. The name is stored with accents and mixed case, while the first test expects it
        // in plain capitals; street and district are expected joined as one address.
        m.executar(QStringLiteral("update CONFIGURACOES set CF_RAZAOIMOB = 'Imobiliária Ágil Ltda', CF_CNPJ = '11222333000181', "
                                  "CF_CPFRESP = '52998224725', CF_ENDERECOIMOB = 'AV. PAULISTA, 1000', CF_BAIRROIMOB = 'BELA VISTA', "
                                  "CF_UFIMOB = 'SP', CF_CODCIDADEIMOB = 7107"));
        tela = std::make_unique<TFrm_Dimob>(nullptr, m.dm);
        tela->show();
        // Qt reports keyboard focus just for widgets of the active window, so without this the
        // hasFocus checks in the tests could fail.
        QApplication::setActiveWindow(tela.get());
    }

    QString arquivo(const QString &nome) const { return m.inst.caminho(nome); }

    // Replaces the content of a field as a user would. The closing Tab matters: it moves the focus
    // away, and leaving the field is what triggers its formatting and lookups, which a plain
    // setText would not do.
    void digitar(QLineEdit *edit, const QString &texto)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, texto);
        QTest::keyClick(edit, Qt::Key_Tab);
    }

    // Takes the window to the state in which a file can be generated. The OK is queued first
    // because the click returns after the message box has been answered. That box stays in the
    // recorder, so it counts as the first one in later checks.
    void preparar()
    {
        dialogos.responder(Dialogos::Ok);
        QTest::mouseClick(tela->BtnVisualiza, Qt::LeftButton);
    }

    // The rows of the detailed grid as shown: rental/month/line.
    QStringList linhas()
    {
        // Walks the window's own data set, so the result reflects the sort order and filter in
        // force at that moment. It leaves the cursor past the last row. A row without a line
        // number ends in a bare slash, as in "1/02/24/".
        ds::MemDataSet &d = tela->Detalhada();
        QStringList r;
        for (d.first(); !d.eof(); d.next())
            r << d.field(QStringLiteral("DRP_LOCACAO")).asString() + u'/' + d.field(QStringLiteral("DRP_MESREF")).asString() + u'/'
                     + d.field(QStringLiteral("LINHA")).asString();
        return r;
    }
};

} // namespace teladimob_teste
using namespace teladimob_teste;

// Follows one declaration from start to finish: agency, preparation, sorting, generation, findings
// and display filters. The steps build on each other, so a new step in the middle can change what
// the later ones expect.
TEST(TelaDimob, AgenciaPreparaGeraPorTeclasECliques)
{
    Tela t;
    TFrm_Dimob &tela = *t.tela;
    EXPECT_EQ(tela.EdtAno->text(), QStringLiteral("2024"));
    EXPECT_EQ(tela.EdtRazao->text(), QStringLiteral("IMOBILIARIA AGIL LTDA"));
    EXPECT_EQ(tela.EdtEndereco->text(), QStringLiteral("AV. PAULISTA, 1000 BELA VISTA"));
    EXPECT_FALSE(tela.BtnOK->isEnabled());
    capturar(tela, "dimob_declaracao");

    // Leaving the field pads the code to four digits and replaces the declarant's data from the
    // settings with that of the agency, so the name changes from IMOBILIARIA AGIL LTDA to
    // IMOBILIARIA MATRIZ LTDA.
    t.digitar(tela.EdtAgencia, QStringLiteral("1"));
    EXPECT_EQ(tela.EdtAgencia->text(), QStringLiteral("0001"));
    EXPECT_EQ(tela.EdtAgenciaNome->text(), QStringLiteral("MATRIZ"));
    EXPECT_EQ(tela.EdtRazao->text(), QStringLiteral("IMOBILIARIA MATRIZ LTDA"));
    EXPECT_EQ(tela.EdtCNPJ->text(), QStringLiteral("11.444.777/0001-61"));
    EXPECT_EQ(tela.EdtCPF->text(), QStringLiteral("111.444.777-35"));
    EXPECT_EQ(tela.EdtEndereco->text(), QStringLiteral("RUA DA MATRIZ, 1 CENTRO"));
    EXPECT_EQ(tela.EdtCidade->text(), QStringLiteral("7107"));

    t.preparar();
    EXPECT_EQ(t.dialogos.ultimo().titulo, QStringLiteral("Atenção (DIMOB)"));
    EXPECT_EQ(t.dialogos.ultimo().texto,
              QStringLiteral("Registros preparados para geração.\n\nPara conclusão do procedimento clique no botão \"Gerar\""));
    // Seven detailed rows collapse into two in the summary grid checked below, and the window
    // turns to page 2 by itself.
    EXPECT_EQ(tela.LblRegistros->text(), QStringLiteral("7 registros"));
    EXPECT_TRUE(tela.BtnOK->isEnabled());
    EXPECT_FALSE(tela.BtnVisualiza->isEnabled());
    EXPECT_EQ(tela.PageControl1->currentIndex(), 2);
    EXPECT_EQ(tela.DBGrid1->model()->rowCount(), 2) << "one synthetic row per rental and owner";
    QStringList colunas;
    for (int c = 0; c < tela.DBGrid1->model()->columnCount(); ++c)
        colunas << tela.DBGrid1->model()->headerData(c, Qt::Horizontal).toString();
    for (const char *rotulo : {"Cód. Loc.", "Locatário", "Cód. Prop.", "Proprietário"})
        EXPECT_TRUE(colunas.contains(QString::fromUtf8(rotulo))) << rotulo << ": " << colunas.join(u'|').toStdString();
    capturar(tela, "dimob_preparada");

    // The grid sorted by reference month before generating: the file keeps the
    // selection's order, one R02 per owner.
    tela.PageControl1->setCurrentIndex(1);
    QHeaderView *cabecalho = tela.GridDIMOB->horizontalHeader();
    // The column is found by its caption, so the test survives a change in column order. If the
    // caption is missing the value stays -1 and the assertion stops the test before a click at a
    // meaningless position.
    int colunaMes = -1;
    for (int c = 0; c < tela.GridDIMOB->model()->columnCount(); ++c)
        if (tela.GridDIMOB->model()->headerData(c, Qt::Horizontal).toString() == u"Mês/Ref")
            colunaMes = c;
    ASSERT_GE(colunaMes, 0);
    // Header views receive mouse events on their viewport, not on the header widget itself. Five
    // pixels past the section's left edge puts the click inside the wanted column.
    QTest::mouseClick(cabecalho->viewport(), Qt::LeftButton, {},
                      QPoint(cabecalho->sectionViewportPosition(colunaMes) + 5, cabecalho->height() / 2));
    // The month is compared as text, so 12/23 comes after 02/24; the row list near the end of this
    // test has that order.
    ASSERT_EQ(tela.Detalhada().indexFieldNames(), QStringLiteral("DRP_MESREF"));

    // An older file under the same name must be replaced. The name is made of the year and the
    // padded agency code; without an agency it is just DIMOB_2024.txt, as the cancel test shows.
    GravarArquivo(t.arquivo(QStringLiteral("DIMOB_2024_0001.txt")), "anterior");
    // Generating opens two boxes, the confirmation and the closing message, and the answers are
    // used in that order. With the one from the preparation that makes the three counted below, so
    // index 1 is the confirmation.
    t.dialogos.responder(Dialogos::Sim);
    t.dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(tela.BtnOK, Qt::LeftButton);
    ASSERT_EQ(t.dialogos.pedidos().size(), 3);
    EXPECT_EQ(t.dialogos.pedidos().at(1).titulo, QStringLiteral("Atenção (Geração DIMOB)"));
    EXPECT_EQ(t.dialogos.pedidos().at(1).texto, QStringLiteral("Foram encontrados 7 registros para geração.\nreferentes a 2 locações.\n\n"
                                                               "Confirma a geração da DIMOB neste instante?"));
    const QString caminho = t.arquivo(QStringLiteral("DIMOB_2024_0001.txt"));
    // The title says error although the file has been written: records with findings do not stop
    // the generation, they change the closing message and turn the tab of page 3 red.
    EXPECT_EQ(t.dialogos.ultimo().titulo, QStringLiteral("Erro"));
    EXPECT_EQ(t.dialogos.ultimo().texto, QStringLiteral("Arquivo ") + caminho
                                             + QStringLiteral(" gerado.\n\nPorém existem registros com inconsistências.\n\n"
                                                              "Verifique as críticas, faça o ajuste destes registros e gere novamente."));
    EXPECT_FALSE(tela.BtnOK->isEnabled());
    EXPECT_EQ(tela.PageControl1->tabBar()->tabTextColor(3), QColor(Qt::red));
    capturar(tela, "dimob_gerada");
    tela.PageControl1->setCurrentIndex(3);
    capturar(tela, "dimob_criticas");
    tela.PageControl1->setCurrentIndex(4);
    capturar(tela, "dimob_instrucoes");

    // Builds the expected file without the window, from a fresh selection with the same year and
    // agency. Equal bytes then prove that sorting the grid did not affect the file. The CNPJ and
    // CPF are given here as bare digits, while the window shows them punctuated.
    Filtro f;
    f.ano = 2024;
    f.agencia = 1;
    QTemporaryDir pasta;
    const QString esperado = pasta.filePath(QStringLiteral("e.txt"));
    GerarArquivoDimob(esperado, dimob::Declarante{"2024", "IMOBILIARIA MATRIZ LTDA", "11444777000161", "11144477735",
                                                  "RUA DA MATRIZ, 1 CENTRO", "SP", "7107"},
                      SelecionarItens(t.m.db(), f), Periodo::DataPagamento);
    EXPECT_EQ(LerArquivo(caminho), LerArquivo(esperado));
    // Including the line break in the pattern counts R02 where it starts a line, not where it
    // might appear inside a field.
    EXPECT_EQ(LerArquivo(caminho).count("\r\nR02"), 2);

    // Each run's first row takes its line; the findings show in the memo.
    EXPECT_EQ(t.linhas(), (QStringList{"1/01/24/3", "1/01/24/4", "1/02/24/", "1/02/24/", "1/12/23/", "1/12/24/", "1/12/24/"}));
    // One line break means two lines of findings; the same two texts are looked for in the
    // detailed report.
    EXPECT_EQ(tela.MemoCriticas->toPlainText().count(u'\n'), 1);
    // The window is on page 4 at this point, so the click must both apply the filter and bring the
    // detailed grid on page 1 back. The choices narrow the same data set: button 3 leaves one row,
    // button 2 five, and button 0 restores the seven.
    tela.RGExibir->button(3)->click();
    EXPECT_EQ(tela.PageControl1->currentIndex(), 1);
    EXPECT_EQ(t.linhas(), QStringList{"1/01/24/4"});
    tela.RGExibir->button(2)->click();
    EXPECT_EQ(t.linhas().size(), 5);
    tela.RGExibir->button(0)->click();
    EXPECT_EQ(t.linhas().size(), 7);
}

// Each refused value must give its own message and put the cursor in the field to be corrected.
TEST(TelaDimob, VerificacoesPoemOFocoNoCampo)
{
    Tela t;
    TFrm_Dimob &tela = *t.tela;
    struct Caso
    {
        QLineEdit *edit;
        const char *texto;
        const char *mensagem;
    };
    // One field is spoiled at a time and restored at the end of the round, so the next message can
    // come from the next field alone. The CNPJ 11222333000182 differs from the valid one in the
    // settings by its last check digit.
    for (const Caso &c : {Caso{tela.EdtCidade, "", "Informe o código da cidade."}, Caso{tela.EdtAno, "2003", "Informe um ano maior que \"2004\"."},
                          Caso{tela.EdtRazao, "AB", "Informe a Razão Social corretamente"},
                          Caso{tela.EdtCNPJ, "11222333000182", "Informe o CNPJ do Declarante corretamente"},
                          Caso{tela.EdtCPF, "", "Por favor, informe o CPF do Responsável."}, Caso{tela.EdtUF, "XX", "Informe a UF corretamente"}}) {
        const QString antes = c.edit->text();
        // Set directly rather than typed, so the value reaches the button's checks without the
        // handling that runs when a field is left.
        c.edit->setText(QString::fromUtf8(c.texto));
        t.dialogos.responder(Dialogos::Ok);
        QTest::mouseClick(tela.BtnVisualiza, Qt::LeftButton);
        EXPECT_EQ(t.dialogos.ultimo().titulo, QStringLiteral("Erro (Gerar Arquivo)"));
        EXPECT_EQ(t.dialogos.ultimo().texto, QStringLiteral("Não será possivel gerar o arquivo. ") + QString::fromUtf8(c.mensagem));
        EXPECT_TRUE(c.edit->hasFocus()) << c.mensagem;
        c.edit->setText(antes);
    }

    // A group code that is no whole number: the field is named, nothing selected.
    tela.EdtGrupo->setText(QStringLiteral("1A"));
    t.dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(tela.BtnVisualiza, Qt::LeftButton);
    EXPECT_EQ(t.dialogos.ultimo().texto, QStringLiteral("Código do grupo inválido: 1A"));
    EXPECT_TRUE(tela.EdtGrupo->hasFocus());
    EXPECT_TRUE(tela.BtnVisualiza->isEnabled());

    // The bad group code has to go first, otherwise its message would come up again. The year 2020
    // passes the field checks but has no movements, so the refusal comes from the empty selection
    // and the focus goes to the year.
    tela.EdtGrupo->clear();
    t.digitar(tela.EdtAno, QStringLiteral("2020"));
    t.dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(tela.BtnVisualiza, Qt::LeftButton);
    EXPECT_EQ(t.dialogos.ultimo().texto,
              QStringLiteral("Não será possivel gerar o arquivo.\n\nNão existem movimentos para o Ano-Calendário informado com este filtro."));
    EXPECT_TRUE(tela.EdtAno->hasFocus());
    EXPECT_FALSE(tela.BtnOK->isEnabled());
}

// Cancelling part-way must leave the previous file as it was and nothing else beside it.
TEST(TelaDimob, CancelarDepoisDeUmRegistroNaoTocaOArquivoAnterior)
{
    Tela t;
    TFrm_Dimob &tela = *t.tela;
    t.preparar();
    const QString caminho = t.arquivo(QStringLiteral("DIMOB_2024.txt"));
    GravarArquivo(caminho, "anterior");
    // The progress signal arrives while the generation is running, so clicking at value 1 cancels
    // at a fixed point, after one record, with no timers involved.
    QObject::connect(tela.ProgressBar1, &QProgressBar::valueChanged, [&](int valor) {
        if (valor == 1)
            QTest::mouseClick(tela.BtnCancelaProcesso, Qt::LeftButton);
    });
    // Yes starts the generation; the OK answers the message that it was ended.
    t.dialogos.responder(Dialogos::Sim);
    t.dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(tela.BtnOK, Qt::LeftButton);
    EXPECT_EQ(t.dialogos.ultimo().texto, QStringLiteral("Processo encerrado."));
    EXPECT_EQ(t.dialogos.ultimo().titulo, QStringLiteral("Atenção (DIMOB)"));
    EXPECT_EQ(LerArquivo(caminho), QByteArray("anterior"));
    // The wildcard would also reveal a partial file left under another DIMOB name, which a check
    // of the old content alone would miss.
    EXPECT_EQ(QDir(t.m.inst.pasta()).entryList({QStringLiteral("DIMOB*")}, QDir::Files), QStringList{QStringLiteral("DIMOB_2024.txt")});
    EXPECT_FALSE(tela.BtnCancelaProcesso->isVisible());
    EXPECT_FALSE(tela.ProgressBar1->isVisible());
}

TEST(TelaDimob, RelatoriosDeConferencia)
{
    Tela t;
    TFrm_Dimob &tela = *t.tela;
    // The file is generated before the reports are built because the detailed one prints the line
    // numbers that generation assigns, such as "Linha: 4" below.
    t.preparar();
    t.dialogos.responder(Dialogos::Sim);
    t.dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(tela.BtnOK, Qt::LeftButton);

    QTemporaryDir pasta;
    const QString detalhado = pasta.filePath(QStringLiteral("d.pdf"));
    const QString sintetico = pasta.filePath(QStringLiteral("s.pdf"));
    // The detailed report reads the window's data set, with its current order and filter, while
    // the summary reads the one in the search module.
    ASSERT_TRUE(rel::SalvarPdf(TFrm_RelDIMOB(nullptr, t.m.dm, tela.Detalhada()).Gerar(), detalhado));
    ASSERT_TRUE(rel::SalvarPdf(TFrm_RelDIMOBSintetico(nullptr, t.m.dm, *t.busca.cds_DIMOB).Gerar(), sintetico));
    // Copies are kept for viewing when the variable names a folder. QFile::copy does not
    // overwrite, so copies from an earlier run stay until removed.
    if (const QString capturas = qEnvironmentVariable("VELQ_CAPTURAS"); !capturas.isEmpty()) {
        QFile::copy(detalhado, capturas + QStringLiteral("/dimob_detalhado.pdf"));
        QFile::copy(sintetico, capturas + QStringLiteral("/dimob_sintetico.pdf"));
    }
    // Line breaks and runs of blanks become single spaces, so the searches do not depend on how
    // the page is laid out.
    const QString d = leitura::TextoPdf(detalhado).simplified();
    EXPECT_TRUE(d.contains(QStringLiteral("Relatório de Conferência para DIMOB"))) << d.toStdString();
    EXPECT_TRUE(d.contains(QStringLiteral("CPF do locador não informadoCPF do locador inválido"))) << d.toStdString();
    // Rental 1 to owner 10: 540,00 × 4 + 27,00 + 100,00 passed on, 3,00 kept of
    // the fine; to owner 30, a group of its own.
    EXPECT_TRUE(d.contains(QStringLiteral("Total da Locação: 2.287,00"))) << d.toStdString();
    EXPECT_TRUE(d.contains(QStringLiteral("Linha: 4"))) << d.toStdString();
    EXPECT_TRUE(d.contains(QStringLiteral("Total Comissão: 3,00"))) << d.toStdString();
    EXPECT_TRUE(d.contains(QStringLiteral("Soma Total: 4.047,00"))) << d.toStdString();
    const QString s = leitura::TextoPdf(sintetico).simplified();
    EXPECT_TRUE(s.contains(QStringLiteral("PATRIMONIAL ALFA LTDA"))) << s.toStdString();
    // Three amounts that belong together: 1.500,00 less 100,00 leaves 1.400,00.
    EXPECT_TRUE(s.contains(QStringLiteral("1.500,00 1.400,00 100,00"))) << s.toStdString();
}

TEST(TelaDimob, ConsultasVisualizacoesELink)
{
    Tela t;
    TFrm_Dimob &tela = *t.tela;
    QString titulo;
    // Set up before the click, since the lookup is modal and the click returns after it has
    // closed. The title is filled in along the way.
    EscolherNaConsulta(&titulo);
    QTest::mouseClick(tela.BtnAgencia, Qt::LeftButton);
    EXPECT_EQ(titulo, QStringLiteral("AGÊNCIAS - Consulta"));
    // Either agency is accepted, but code and name must come from the same record: "1 MATRIZ"
    // passes, "1 FILIAL" does not.
    EXPECT_TRUE(QStringList({"1 MATRIZ", "2 FILIAL"}).contains(tela.EdtAgencia->text() + u' ' + tela.EdtAgenciaNome->text()))
        << tela.EdtAgencia->text().toStdString();
    EscolherNaConsulta(&titulo);
    QTest::mouseClick(tela.BtnGrupo, Qt::LeftButton);
    EXPECT_EQ(titulo, QStringLiteral("GRUPOS DE LOCAÇÕES - Consulta"));
    EXPECT_TRUE(QStringList({"1 RESIDENCIAIS", "2 CENTRO"}).contains(tela.EdtGrupo->text() + u' ' + tela.EdtNomeGrupo->text()));
    // The agency and group just picked would narrow the selection, so both are cleared before
    // preparing.
    tela.EdtAgencia->clear();
    tela.EdtGrupo->clear();

    t.preparar();
    for (QPushButton *botao : {tela.BtnImpressao, tela.BtnImpressaoSintetico}) {
        QString visto;
        // Waits for the preview and closes it, otherwise the click below would never return. It is
        // created anew for each button, so each must open its own preview.
        EsperaModal<rel::JanelaVisualizacao> fechar([&](rel::JanelaVisualizacao &previa) {
            visto = previa.windowTitle();
            previa.reject();
        });
        QTest::mouseClick(botao, Qt::LeftButton);
        EXPECT_TRUE(fechar.executou()) << botao->text().toStdString();
        // A grid left with updates switched off would no longer repaint, so they must be on again
        // once the preview has closed.
        EXPECT_TRUE(tela.GridDIMOB->updatesEnabled());
    }

    GravadorAreaTrabalho area;
    tela.PageControl1->setCurrentIndex(4);
    // Clicks near the left edge, where the text starts; the default, the middle of the label,
    // could fall beyond the link.
    QTest::mouseClick(tela.Label13, Qt::LeftButton, {}, QPoint(10, tela.Label13->height() / 2));
    ASSERT_EQ(area.abertos.size(), 1);
    EXPECT_EQ(area.abertos.first().scheme(), QStringLiteral("https"));
}

TEST(TelaDimob, AcaoAbreATelaERespeitaODireito)
{
    DataModuloTeste m;
    TDMSearch busca{m.dm};
    QMainWindow janela;
    // The main window is the parent and deletes the area and the actions, so neither is deleted
    // here.
    auto *area = new QMdiArea(&janela);
    janela.setCentralWidget(area);
    bool cadastroModal = false;
    RegistroJanelas registro;
    auto *acoes = new AcoesPrincipal(&janela, area, cadastroModal, registro);
    janela.show();
    QAction *dimob = janela.findChild<QAction *>(QStringLiteral("Op_Dimob"));
    ASSERT_TRUE(dimob);
    // The action stays disabled until the registry knows how to open its window; registering
    // enables it at once.
    EXPECT_FALSE(dimob->isEnabled());
    RegistrarJanelasRecibos(registro, [&m] { return &m.dm; }, {});
    EXPECT_TRUE(dimob->isEnabled());

    QString titulo;
    // The window opens modally, so trigger returns after Escape has closed it and the title can be
    // compared afterwards.
    EsperaModal<TFrm_Dimob> fechar([&](TFrm_Dimob &tela) {
        titulo = tela.windowTitle();
        QTest::keyClick(&tela, Qt::Key_Escape);
    });
    dimob->trigger();
    EXPECT_EQ(titulo, QStringLiteral("Velquora - Declaração de Informações sobre Atividades Imobiliárias"));

    // Refuses this one right and grants the others. The rights are applied again afterwards so
    // that the actions take up the new source.
    DireitosUsuario::DefinirFonte([](const QString &coluna) { return coluna == u"US_DIMOB" ? QStringLiteral("N") : QStringLiteral("S"); });
    acoes->AplicarDireitos();
    GravadorDialogos dialogos;
    dialogos.responder(Dialogos::Ok);
    // A disabled action would ignore the trigger, so the message also shows that a missing right
    // leaves the action enabled and is checked when it is used.
    dimob->trigger();
    EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Desculpe, você não possui acesso a esta tela.")});
    // The source is shared by the whole process, so it is cleared to keep the refusal from
    // reaching later tests.
    DireitosUsuario::DefinirFonte({});
}
