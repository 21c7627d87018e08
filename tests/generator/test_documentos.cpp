/*
 * Drives the document generator window through its own widgets and checks what it lists, refuses
 * and writes. The fixture fills a test database, stores one small .docx per template and registers
 * a rental filler that records each code it is handed, while dialogs are recorded and the editor
 * is replaced by a reader of the finished document. A typical test opens a window, makes a
 * template current, picks one code, a filtered list or all, and clicks OK; it then compares the
 * filled codes, the document text, the dialogs and whether the window stayed open. Fillers and the
 * user source are registered outside the fixture, so they must be removed after each test.
 */
#include "Captura.h"
#include "ContratosTeste.h"
#include "EscolhaConsulta.h"
#include "EsperaModal.h"
#include "GravadorDialogos.h"
#include "LeituraDocx.h"
#include "TitulosGrade.h"
#include "common/data/Cadeia.h"
#include "common/data/Selecao.h"
#include "common/data/UDMReport.h"
#include "common/data/UDMSearch.h"
#include "common/forms/RegistroJanelas.h"
#include "common/forms/UEditor.h"
#include "common/forms/uFiltroDados.h"
#include "common/library/Instalacao.h"
#include "common/library/Utilitarios.h"
#include "documents/ModelosDocumento.h"
#include "documents/RegistroGeradores.h"
#include "generator/UDocumentos.h"
#include "platform/data/Field.h"
#include "platform/data/MemDataSet.h"
#include "platform/filestore/ArmazemArquivos.h"
#include "platform/ui/DbGrid.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace teste_documentos {

// Templates: 1 rental "L", 2 property "I", 3 client "C", 4 debts "D",
// 5 protocol "T" (no generator ever handles it).
struct Modelo
{
    // Serves both as the DOCUMENT key and as the key the template's file is stored under, so the
    // two can be matched.
    int codigo;
    const char *sigla, *descricao, *tipo;
};
// The last field is the kind, the same letter a filler is registered under. The descriptions hold
// accents and must be read as UTF-8, unlike the plain letters beside them.
constexpr Modelo Modelos[] = {{1, "CT", "Contrato de locação", "L"},
                              {2, "FI", "Ficha do imóvel", "I"},
                              {3, "FC", "Ficha do cliente", "C"},
                              {4, "DB", "Débitos", "D"},
                              {5, "PR", "Protocolo", "T"}};

// Contracts 1, 2, 3 and 42 running, 4 archived (ContratosTeste), the
// templates stored in the documents database, and a test generator for
// rentals that writes each contract's code and tenant.
class Gerador : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must come first: contract 42, added below, is let on property 3, which belongs to this
        // base data.
        ContratosTeste::Inserir(m);
        m.executar(QStringLiteral("insert into CLIENTES (CL_CODIGO, CL_NOME) values (21, 'LOCATÁRIA 42')"));
        m.executar(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA) values (42, 3, 21, 'N')"));
        m.executar(QStringLiteral("update CONFIGURACOES set CF_SALVARDOCUMENTOS = 'N', CF_NOMEIMOB = 'VELQ TESTE'"));
        // The configuration data set was opened before the update, so it is reopened to pick up
        // the new row.
        m.dm.cds_configuracoes.close();
        m.dm.cds_configuracoes.open();
        const QString arquivo = pasta.filePath(QStringLiteral("modelo.docx"));
        // One paragraph with two placeholders is enough to show which contract filled it and that
        // both values were replaced.
        leitura_docx::PacoteDocx{leitura_docx::Paragrafo(QStringLiteral("Contrato @codigo@ de @locatario@")), {}, {}, {}, {}}
            .Gravar(arquivo);
        // All five templates store the same file, so differences between tests come from the kind
        // and not from the content.
        for (const Modelo &d : Modelos) {
            SqlQuery q(m.db());
            q.setSql(QStringLiteral("insert into DOCUMENT (DC_CODIGO, DC_NOME, DC_DESCRICAO, DC_TIPO, DC_SIGLA) "
                                    "values (:C, :N, :D, :T, :S)"));
            q.setParam(QStringLiteral("C"), d.codigo);
            q.setParam(QStringLiteral("N"), QString::fromUtf8(d.descricao) + QStringLiteral(".docx"));
            q.setParam(QStringLiteral("D"), QString::fromUtf8(d.descricao));
            q.setParam(QStringLiteral("T"), QString::fromLatin1(d.tipo));
            q.setParam(QStringLiteral("S"), QString::fromLatin1(d.sigla));
            q.execSql();
            // A fatal failure in SetUp keeps the test body from running, so no test starts with a
            // template whose file is missing.
            ASSERT_TRUE(arquivo_Incluir(banco(), d.codigo, d.codigo, TipoModeloDocumento, arquivo));
        }
        // Only the user name column answers. MARIA is also part of the working folder path that
        // the template-fetching test builds for itself.
        Instalacao::DefinirFonteUsuarioLogado([](const QString &coluna) {
            return coluna == u"US_USUARIO" ? QStringLiteral("MARIA") : QString();
        });
        // The code is recorded before the hook runs, so a test that cancels from the hook still
        // finds the current record in `preenchidos`. The filler captures the fixture and must not
        // outlive it.
        RegistrarGerador(QStringLiteral("L"), [this](const ContextoDocumento &ctx, const ds::DataSet &linha) {
            preenchidos << linha.field(QStringLiteral("LO_CODIGO")).asInteger();
            if (aoPreencher)
                aoPreencher();
            // `displayText` and `asInteger` differ on purpose: the document shows contract 42 as
            // "0042", while the recorded code is the plain number.
            ctx.Substituir(QStringLiteral("@codigo@"), linha.field(QStringLiteral("LO_CODIGO")).displayText());
            ctx.Substituir(QStringLiteral("@locatario@"), linha.field(QStringLiteral("CL_NOME")).asString());
        });
        // Kept so that a test can check that a run gives the shared list its own statement back.
        sqlGrade = rel.cds_locacoesdocTEMP.dst().sql();
        dialogos.aceitarTodos();
    }

    void TearDown() override
    {
        // Kinds "I" and "D" are registered by single tests and "L" by SetUp. "T" is left out
        // because no test here registers it.
        for (const char *tipo : {"L", "I", "C", "D"})
            RemoverGerador(QLatin1String(tipo));
        Instalacao::DefinirFonteUsuarioLogado({});
    }

    QString banco() const { return m.dm.Servidor + u':' + m.dm.CaminhoDocumentos; }

    // The window as the main menu opens it, shown, with the editor replaced
    // by a reader of the document it was given.
    std::unique_ptr<TFrm_Documentos> abrir()
    {
        auto janela = std::make_unique<TFrm_Documentos>(nullptr, m.dm, rel, busca);
        // Replacing the editor keeps the run from stopping at a window. The document is read
        // inside the callback, and its paragraphs are joined by bars so that one string shows
        // where each begins.
        janela->ExecutarEditor = [this](TfrmEditor &editor) {
            ++edicoes;
            documento = leitura_docx::LerTextoDocx(editor.Arquivo).paragrafos.join(u'|');
        };
        janela->show();
        return janela;
    }

    // Puts the template of `codigo` current.
    static void escolherModelo(TFrm_Documentos &janela, int codigo)
    {
        // Moves the data set's cursor as a user would by picking a row, and the window has to
        // follow that move.
        ds::DataSet &modelos = *janela.DsDocumentos->dataSet();
        modelos.first();
        while (!modelos.eof() && modelos.field(QStringLiteral("DC_CODIGO")).asInteger() != codigo)
            modelos.next();
        // Returns from this helper only. The calling test is marked as failed but carries on.
        ASSERT_FALSE(modelos.eof()) << codigo;
    }

    // Reads the codes in the order the grid's list holds them and leaves its cursor past the last
    // row. A window with no list, or a closed one, gives an empty result, so "nothing listed" and
    // "no list" look the same to the caller.
    static QList<int> listados(TFrm_Documentos &janela, const char *campo = "LO_CODIGO")
    {
        QList<int> codigos;
        Cadeia *lista = janela.ListaGrade();
        if (!lista || !lista->isActive())
            return codigos;
        for (lista->first(); !lista->eof(); lista->next())
            codigos << lista->field(QLatin1String(campo)).asInteger();
        return codigos;
    }

    // The code is typed key by key so that the box's own key handling takes part; an empty code
    // leaves the box blank. Dialogs are cleared just before the click, so those found afterwards
    // belong to this run.
    void gerarCom(TFrm_Documentos &janela, const QString &codigo)
    {
        janela.EdtLocacao->clear();
        QTest::keyClicks(janela.EdtLocacao, codigo);
        dialogos.limpar();
        QTest::mouseClick(janela.BtnOK, Qt::LeftButton);
    }

    // Leaves exactly these rentals marked, since earlier marks are emptied first; an empty list
    // therefore means nothing is marked. The marks outlast this object, and windows opened later
    // read them.
    void marcar(const QList<int> &codigos)
    {
        Selecao marcados(TipoSelecao::Locacoes);
        marcados.Vincular();
        marcados.Abrir();
        marcados.Esvaziar();
        for (int c : codigos)
            marcados.Adicionar(c, QStringLiteral("LOCAÇÃO %1").arg(c));
        marcados.Fechar();
    }

    // Must stay ahead of `rel` and `busca`: both are built from its data module, and members are
    // destroyed in reverse order.
    DataModuloTeste m;
    TDMReport rel{m.dm};
    TDMSearch busca{m.dm};
    GravadorDialogos dialogos;
    QTemporaryDir pasta;
    QString sqlGrade;
    // Codes in the order they were filled, added up over every run of a test. Tests with several
    // runs clear it in between.
    QList<int> preenchidos;
    // Runs in the middle of filling a record, the only point from which a test can see the window
    // while it is generating.
    std::function<void()> aoPreencher;
    int edicoes = 0;
    QString documento;
};

TEST_F(Gerador, ARegistryOpensItsKindsTemplatesAndTheCodeIsReadAsANumberAndShownAgain)
{
    auto janela = abrir();
    // Setting the kind narrows the templates to those of rentals, which leaves one of the five.
    // The code set after it fills the box.
    janela->setProperty("tipo", QStringLiteral("LOCACAO"));
    janela->setProperty("codigo", 42);
    ASSERT_EQ(janela->DsDocumentos->dataSet()->recordCount(), 1);
    EXPECT_EQ(janela->TipoAtual(), "L");
    EXPECT_EQ(janela->EdtLocacao->text(), "42");
    EXPECT_EQ(janela->LblLocVenda->text(), "Locação");
    EXPECT_EQ(janela->OpcoesSelecao[0]->text(), "Selecionada");
    EXPECT_EQ(janela->EdtSelecionado->text(), "CONTRATO DE LOCAÇÃO");
    EXPECT_EQ(janela->LblAguarde->text(), "Modelos no formato .docx");

    // The box keeps the text as typed, but the record is looked up by number, so "0042" and 42
    // find the same contract.
    gerarCom(*janela, QStringLiteral("0042"));
    EXPECT_EQ(janela->EdtLocacao->text(), "0042");
    EXPECT_EQ(preenchidos, QList<int>{42});
    EXPECT_EQ(edicoes, 1);
    EXPECT_EQ(documento, "Contrato 0042 de LOCATÁRIA 42");
    EXPECT_EQ(janela->result(), QDialog::Accepted);
    EXPECT_FALSE(janela->isVisible());
    EXPECT_TRUE(dialogos.textos().isEmpty()) << dialogos.textos().join(u'|').toStdString();
    // The grid's list has its own statement back.
    EXPECT_EQ(rel.cds_locacoesdocTEMP.dst().sql(), sqlGrade);
    EXPECT_FALSE(rel.cds_locacoesdocTEMP.isActive());

    // The kinds of the other registries list only theirs.
    const std::pair<const char *, const char *> tipos[] = {{"IMOVEL", "I"}, {"CLIENTE", "C"}, {"T", "T"}};
    for (const auto &[palavra, tipo] : tipos) {
        auto outra = abrir();
        outra->setProperty("tipo", QLatin1String(palavra));
        EXPECT_EQ(outra->DsDocumentos->dataSet()->recordCount(), 1) << palavra;
        EXPECT_EQ(outra->TipoAtual(), QLatin1String(tipo));
    }
    auto imovel = abrir();
    imovel->setProperty("tipo", QStringLiteral("IMOVEL"));
    EXPECT_EQ(imovel->LblLocVenda->text(), "Imóvel");
    EXPECT_EQ(imovel->OpcoesSelecao[2]->text(), "Todos");
    imovel->OpcoesSelecao[2]->click();
    // Properties have their own key column, so the list is read by that name instead of the
    // default rental code.
    EXPECT_EQ(listados(*imovel, "IM_CODIGO"), (QList<int>{1, 2, 3}));
    capturarEmTelaPequena(*imovel, "gerador-imoveis");
}

TEST_F(Gerador, ACodeThatFindsNoRecordIsRefusedAndTheWindowStays)
{
    // An empty filler is enough. Without one, a property template would merely be fetched and the
    // window would close, as a later test shows, and the code would not be refused.
    RegistrarGerador(QStringLiteral("I"), [](const ContextoDocumento &, const ds::DataSet &) {});
    struct Caso
    {
        int modelo;
        const char *codigo, *texto, *titulo;
    };
    // Contract 4 exists but is archived, so it is refused just like 999, which doesn't exist. "1
    // or 1=1" begins with a valid code and must still be refused as a whole. The same window takes
    // all the cases in turn, so each refusal must also leave it usable for the next.
    const Caso casos[] = {
        {1, "abc", "Código de locação inválido. Por favor, informe um código válido.", "Erro (Código da Locação)"},
        {1, "", "Código de locação inválido. Por favor, informe um código válido.", "Erro (Código da Locação)"},
        {1, "4", "Código de locação inválido. Por favor, informe um código válido.", "Erro (Código da Locação)"},
        {1, "999", "Código de locação inválido. Por favor, informe um código válido.", "Erro (Código da Locação)"},
        {1, "1 or 1=1", "Código de locação inválido. Por favor, informe um código válido.", "Erro (Código da Locação)"},
        {2, "x", "Código do imóvel inválido. Por favor, informe outro código.", "Erro (Código Imóvel)"},
        {2, "77", "Código do imóvel inválido. Por favor, informe outro código.", "Erro (Código Imóvel)"},
    };
    auto janela = abrir();
    for (const Caso &c : casos) {
        escolherModelo(*janela, c.modelo);
        gerarCom(*janela, QString::fromUtf8(c.codigo));
        // Exactly one message per attempt. The assertion is fatal because the following lines read
        // the last dialog.
        ASSERT_EQ(dialogos.pedidos().size(), 1) << c.codigo;
        EXPECT_EQ(dialogos.ultimo().texto, QString::fromUtf8(c.texto)) << c.codigo;
        EXPECT_EQ(dialogos.ultimo().titulo, QString::fromUtf8(c.titulo)) << c.codigo;
        EXPECT_TRUE(janela->isVisible());
    }
    EXPECT_EQ(edicoes, 0);
    EXPECT_TRUE(preenchidos.isEmpty());
}

TEST_F(Gerador, MarkedFilteredOrAllRentalsAreGeneratedByTheConditionLastChosen)
{
    auto janela = abrir();
    escolherModelo(*janela, 1);

    // "Filtradas" with nothing applied: the marked contracts; none marked is said.
    marcar({});
    // Option 1 works from a list and not from a typed code, hence the disabled box.
    janela->OpcoesSelecao[1]->click();
    EXPECT_FALSE(janela->EdtLocacao->isEnabled());
    dialogos.limpar();
    QTest::mouseClick(janela->BtnOK, Qt::LeftButton);
    ASSERT_EQ(dialogos.pedidos().size(), 1);
    EXPECT_EQ(dialogos.ultimo().texto, "Desculpe, mas não existem locações selecionadas para aplicar.\rVocê deve efetuar a "
                                       "marcação no cadastro de Locações.");
    EXPECT_EQ(dialogos.ultimo().titulo, "Atenção (Seleção de Locações)");
    EXPECT_TRUE(janela->isVisible());

    // The marks button lists them; removing the filter goes back to one code.
    marcar({3, 2, 4});
    QTest::mouseClick(janela->BtnMarcados, Qt::LeftButton);
    // Rentals 3, 2 and 4 were marked, but 4 is archived and drops out, and the rest are listed by
    // code and not in the order of marking.
    EXPECT_EQ(listados(*janela), (QList<int>{2, 3}));
    EXPECT_EQ(janela->lblFiltro->text(), "Locações Selecionadas");
    EXPECT_TRUE(janela->pnFiltro->isVisible());
    capturar(*janela, "gerador-locacoes-marcadas");
    EXPECT_EQ(janela->RGSelecao->checkedId(), 1);
    QTest::mouseClick(janela->btnRemover, Qt::LeftButton);
    EXPECT_FALSE(janela->pnFiltro->isVisible());
    // Removing the filter also moves the choice back to option 0, enables the code box and empties
    // the list, so the next OK needs a code again.
    EXPECT_EQ(janela->RGSelecao->checkedId(), 0);
    EXPECT_TRUE(janela->EdtLocacao->isEnabled());
    EXPECT_TRUE(listados(*janela).isEmpty());

    // A filter with an OR keeps the archived contract out.
    EsperaModal<TfrmFiltroDados> filtro([](TfrmFiltroDados &f) {
        EXPECT_EQ(f.LblTitulo->text(), "Filtro ao Gerador de Documentos");
        // The filter form numbers its widgets by condition row, so the suffix selects the column,
        // operator and value boxes of one row.
        const auto condicao = [&f](int n, const char *codigo) {
            const QString sufixo = QString::number(n);
            auto *colunas = f.findChild<QComboBox *>(QStringLiteral("cbColunas") + sufixo);
            colunas->setCurrentIndex(colunas->findText(QStringLiteral("Código")));
            auto *operacoes = f.findChild<QComboBox *>(QStringLiteral("cbOperacoes") + sufixo);
            operacoes->setCurrentIndex(operacoes->findText(QStringLiteral("igual")));
            f.findChild<QLineEdit *>(QStringLiteral("edPesquisar") + sufixo)->setText(QLatin1String(codigo));
        };
        condicao(0, "3");
        // The OR button is found by its caption, and clicking it joins the first condition to the
        // one filled in next.
        for (QPushButton *b : f.findChildren<QPushButton *>())
            if (b->text() == u"OU") {
                b->click();
                break;
            }
        condicao(1, "4");
        QTest::mouseClick(f.btnAplicar, Qt::LeftButton);
    });
    QTest::mouseClick(janela->btnFiltrar, Qt::LeftButton);
    ASSERT_TRUE(filtro.executou());
    EXPECT_EQ(janela->RGSelecao->checkedId(), 1);
    // The filter asks for code 3 or code 4. The rule that hides archived contracts has to apply to
    // the whole OR; bound to one side only, it would let contract 4 through.
    EXPECT_EQ(listados(*janela), QList<int>{3});
    EXPECT_TRUE(janela->pnFiltro->isVisible());
    EXPECT_EQ(janela->EdtLocacao->text(), "0003");
    dialogos.limpar();
    QTest::mouseClick(janela->BtnOK, Qt::LeftButton);
    EXPECT_EQ(preenchidos, QList<int>{3});
    EXPECT_EQ(documento, "Contrato 0003 de INQUILINO");
    EXPECT_EQ(janela->result(), QDialog::Accepted);

    // "Todas": every contract not archived.
    preenchidos.clear();
    auto todas = abrir();
    escolherModelo(*todas, 1);
    todas->OpcoesSelecao[2]->click();
    EXPECT_EQ(listados(*todas), (QList<int>{1, 2, 3, 42}));
    QTest::mouseClick(todas->BtnOK, Qt::LeftButton);
    EXPECT_EQ(preenchidos, (QList<int>{1, 2, 3, 42}));

    // "Filtradas" with the marks file as it is.
    preenchidos.clear();
    // A new window starts without the filter applied in the first one. It falls back on the marks
    // made earlier, 3, 2 and 4, and again leaves out the archived one.
    auto marcadas = abrir();
    escolherModelo(*marcadas, 1);
    marcadas->OpcoesSelecao[1]->click();
    QTest::mouseClick(marcadas->BtnOK, Qt::LeftButton);
    EXPECT_EQ(preenchidos, (QList<int>{2, 3}));
}

TEST_F(Gerador, ACancelStopsTheRunAndTheWindowStaysOpen)
{
    auto janela = abrir();
    escolherModelo(*janela, 1);
    janela->OpcoesSelecao[2]->click();
    // These checks run while the OK click further down is still being handled, in the filling of
    // the first of four contracts. Once that click returns, the buttons and the label are back to
    // their idle state and there would be nothing left to see.
    aoPreencher = [&] {
        EXPECT_TRUE(janela->BtnCancelaProcesso->isVisible());
        EXPECT_TRUE(janela->BtnCancelaProcesso->isEnabled());
        EXPECT_FALSE(janela->BtnOK->isEnabled());
        EXPECT_FALSE(janela->BtnCancelar->isEnabled());
        EXPECT_EQ(janela->LblAguarde->text(), "Gerando documento. Aguarde...");
        EXPECT_EQ(janela->LblPosicao->text(), "1/4");
        capturar(*janela, "gerador-execucao");
        QTest::mouseClick(janela->BtnCancelaProcesso, Qt::LeftButton);
        aoPreencher = {};
    };
    dialogos.limpar();
    QTest::mouseClick(janela->BtnOK, Qt::LeftButton);
    // The cancel came during contract 1, so that record is finished and the next is never started.
    // The part already filled isn't opened in the editor.
    EXPECT_EQ(preenchidos, QList<int>{1});
    EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Processo encerrado.")});
    EXPECT_EQ(edicoes, 0);
    EXPECT_TRUE(janela->isVisible());
    EXPECT_FALSE(janela->BtnCancelaProcesso->isVisible());
    EXPECT_TRUE(janela->BtnOK->isEnabled());
    EXPECT_EQ(janela->LblAguarde->text(), "Modelos no formato .docx");
}

// Twenty rentals against a template whose main part weighs 14 MB (a comment
// after the body): the run is refused before any record is filled, and the
// window stays with the template and the selection the user chose.
TEST_F(Gerador, ABatchTooBigForItsTemplateIsRefusedAndTheWindowStaysWithTheChoices)
{
    // Sixteen rentals, 100 to 115, join the four that aren't archived to make the twenty copies in
    // the message.
    for (int codigo = 100; codigo < 116; ++codigo)
        m.executar(QStringLiteral("insert into LOCACOES (LO_CODIGO, LO_IMOVEL, LO_LOCATARIO, LO_EXCLUIDA) values (%1, 3, 21, 'N')")
                       .arg(codigo));
    // The padding sits in an XML comment after the body, so the template is large while its text
    // is still one short paragraph. `14 << 20` bytes is 14 MB, and twenty copies give the 280 MB
    // that is refused against the 64 MB limit.
    const QByteArray principal = QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document ")
                                 + leitura_docx::NamespacesWord + "><w:body>"
                                 + leitura_docx::Paragrafo(QStringLiteral("Contrato @codigo@")).toUtf8() + "</w:body><!--"
                                 + QByteArray(14 << 20, 'x') + "--></w:document>";
    const QString arquivo = pasta.filePath(QStringLiteral("grande.docx"));
    leitura_docx::PacoteDocx{{}, {}, {}, {}, {{QStringLiteral("word/document.xml"), principal}}}.Gravar(arquivo);
    // Stored under template 1's keys again, so the large file takes the place of the one SetUp
    // stored. The message names it by its file name and not by the template's description.
    ASSERT_TRUE(arquivo_Incluir(banco(), 1, 1, TipoModeloDocumento, arquivo));

    auto janela = abrir();
    escolherModelo(*janela, 1);
    janela->OpcoesSelecao[2]->click();
    dialogos.limpar();
    QTest::mouseClick(janela->BtnOK, Qt::LeftButton);
    ASSERT_EQ(dialogos.pedidos().size(), 1) << dialogos.textos().join(u'|').toStdString();
    EXPECT_EQ(dialogos.ultimo().texto, "O modelo \"grande.docx\" não pode gerar 20 cópias de uma vez: o texto chegaria a "
                                       "280 MB (máximo 64 MB). Gere com menos registros.");
    EXPECT_EQ(dialogos.ultimo().titulo, "Erro (Gerar Modelo)");
    // The size has to be judged before the loop over the rentals starts: no record was filled, not
    // even the first.
    EXPECT_TRUE(preenchidos.isEmpty());
    EXPECT_EQ(edicoes, 0);
    EXPECT_TRUE(janela->isVisible());
    EXPECT_NE(janela->result(), QDialog::Accepted);
    EXPECT_EQ(janela->DsDocumentos->dataSet()->field(QStringLiteral("DC_CODIGO")).asInteger(), 1);
    EXPECT_EQ(janela->RGSelecao->checkedId(), 2);
    EXPECT_TRUE(janela->BtnOK->isEnabled());
}

TEST_F(Gerador, AKindWithoutGeneratorOnlyFetchesItsTemplate)
{
    // The same program and user names that SetUp configured, so the path is the folder the window
    // copies templates to.
    const QString modelos = PastaTrabalhoUsuario(QStringLiteral("VELQ TESTE"), QStringLiteral("MARIA"), QStringLiteral("Modelos/"));
    for (int codigo : {5, 3}) {
        auto janela = abrir();
        escolherModelo(*janela, codigo);
        // The folder is removed before each run, so finding something in it afterwards proves that
        // this run put it there.
        QDir(modelos).removeRecursively();
        gerarCom(*janela, QStringLiteral("10"));
        EXPECT_EQ(janela->result(), QDialog::Accepted) << codigo;
        EXPECT_FALSE(QDir(modelos).isEmpty()) << codigo;
    }
    EXPECT_EQ(edicoes, 0);
    EXPECT_TRUE(dialogos.textos().isEmpty()) << dialogos.textos().join(u'|').toStdString();

    // A template whose file is not stored.
    m.executar(QStringLiteral("insert into DOCUMENT (DC_CODIGO, DC_NOME, DC_DESCRICAO, DC_TIPO, DC_SIGLA) "
                              "values (6, 'x.docx', 'Sem arquivo', 'T', 'SA')"));
    auto janela = abrir();
    escolherModelo(*janela, 6);
    // With no code given, the message is still about the missing file. For a kind without a
    // filler, the code is not what gets refused.
    gerarCom(*janela, {});
    EXPECT_EQ(dialogos.textos(),
              QStringList{QStringLiteral("Não será possivel gerar o documento. Arquivo especificado não encontrado.")});
    EXPECT_EQ(dialogos.ultimo().titulo, "Erro (Gerar Modelo)");
    EXPECT_TRUE(janela->isVisible());
}

TEST_F(Gerador, DebtTemplatesAreGeneratedOnlyFromTheReceipts)
{
    auto janela = abrir();
    escolherModelo(*janela, 4);
    // Opened from the menu, a debt template has no receipts to work on, so the data panel and OK
    // give way to a notice. Going back to a rental template must bring the panel back.
    EXPECT_FALSE(janela->PnlDados->isVisible());
    EXPECT_FALSE(janela->BtnOK->isVisible());
    EXPECT_TRUE(janela->LblDebitos->isVisible());
    capturar(*janela, "gerador-debitos");
    escolherModelo(*janela, 1);
    EXPECT_TRUE(janela->PnlDados->isVisible());
    EXPECT_FALSE(janela->LblDebitos->isVisible());

    // The receipts form's Word printing: unseen, one page per receipt it
    // handed, filled by the debts' generator (not the kind's registered
    // filler, which cannot see the receipts), each with its own contract.
    const QString arquivo = pasta.filePath(QStringLiteral("recibo.docx"));
    leitura_docx::PacoteDocx{leitura_docx::Paragrafo(QStringLiteral("@codigolocacao@: @descricoesitens@")), {}, {}, {}, {}}
        .Gravar(arquivo);
    m.executar(QStringLiteral("insert into DOCUMENT (DC_CODIGO, DC_NOME, DC_DESCRICAO, DC_TIPO, DC_SIGLA) "
                              "values (7, 'r.docx', 'Recibo', 'D', 'RC')"));
    ASSERT_TRUE(arquivo_Incluir(banco(), 7, 7, TipoModeloDocumento, arquivo));
    ds::MemDataSet recibos, itens;
    recibos.addFieldDef(QStringLiteral("RL_LOCACAO"), ds::FieldType::Integer);
    recibos.createDataSet();
    itens.addFieldDef(QStringLiteral("DRL_DESCRICAO"), ds::FieldType::String, 30);
    itens.createDataSet();
    // Contract 42 goes in before 2 so that the document shows whether the receipts' own order is
    // kept.
    for (int locacao : {42, 2}) {
        recibos.append();
        recibos.field(QStringLiteral("RL_LOCACAO")).setValue(locacao);
        recibos.post();
    }
    QStringList itensDoRecibo;
    const RecibosGeracao *vistos = nullptr;
    // Fails the test if it is ever called. Registering it proves that a run over receipts goes
    // past the kind's registered filler.
    RegistrarGerador(QStringLiteral("D"), [](const ContextoDocumento &, const ds::DataSet &) {
        ADD_FAILURE() << "the registered filler cannot see the receipts";
    });
    TFrm_Documentos oculta(nullptr, m.dm, rel, busca);
    oculta.ExecutarEditor = [this](TfrmEditor &editor) {
        documento = leitura_docx::LerTextoDocx(editor.Arquivo).paragrafos.join(u'|');
    };
    // Called during the run with `recibos` on the receipt being printed, and expected to leave in
    // `itens` only that receipt's rows. Emptying the set first is what keeps the items of contract
    // 42 off the page of contract 2.
    oculta.FiltrarItens = [&] {
        vistos = &RecibosEmGeracao();
        EXPECT_EQ(RecibosEmGeracao().recibos, &recibos);
        itens.emptyDataSet();
        itens.append();
        itens.field(QStringLiteral("DRL_DESCRICAO")).setValue(
            QStringLiteral("Aluguel %1").arg(recibos.field(QStringLiteral("RL_LOCACAO")).asInteger()));
        itens.post();
    };
    dialogos.limpar();
    // Contract 42 is passed as the selected one, yet both receipts are printed, because the pages
    // follow the receipts handed over.
    oculta.GerarRecibos(QStringLiteral("7"), recibos, itens, GeradorDocumentosRecibos::Selecao::Selecionada, 42);
    EXPECT_FALSE(oculta.isVisible());
    EXPECT_NE(vistos, nullptr);
    // The double bar is a paragraph without text between the two copies. Each copy has its own
    // contract code and its own item.
    EXPECT_EQ(documento, "0042: Aluguel 42||0002: Aluguel 2");
    EXPECT_TRUE(oculta.EdtLocacao->isReadOnly());
    // The receipts are reachable only while the run lasts. Afterwards the pointer must be null,
    // since it would otherwise refer to data sets owned by the caller.
    EXPECT_EQ(RecibosEmGeracao().recibos, nullptr);
    EXPECT_TRUE(dialogos.textos().isEmpty()) << dialogos.textos().join(u'|').toStdString();

    // "&Gerar Documento": the debt templates shown for the contract, read-only.
    TFrm_Documentos debito(nullptr, m.dm, rel, busca);
    // Prepared before the call because `DocumentoDebito` shows the window modally. The checks run
    // while it is open, and Escape closes it so that the call can return.
    EsperaModal<TFrm_Documentos> mostrada([](TFrm_Documentos &j) {
        EXPECT_EQ(j.TipoAtual(), "D");
        // Here the same kind of template has its panel and OK visible, unlike the window opened
        // from the menu, because the receipts came with the call.
        EXPECT_TRUE(j.PnlDados->isVisible());
        EXPECT_TRUE(j.BtnOK->isVisible());
        EXPECT_EQ(j.EdtLocacao->text(), "42");
        EXPECT_TRUE(j.EdtLocacao->isReadOnly());
        EXPECT_FALSE(j.BtnLocacao->isEnabled());
        QTest::keyClick(&j, Qt::Key_Escape);
    });
    debito.DocumentoDebito(recibos, itens, 42);
    EXPECT_TRUE(mostrada.executou());
    EXPECT_EQ(debito.result(), QDialog::Rejected);
}

// The records' grid reads the same whichever way the window was opened:
// from the menu (once a list was shown), from the rental registry with its
// contract, from the receipts form's "Gerar Documento".
TEST_F(Gerador, TheGridHasTheMenusTitlesFromEveryOpener)
{
    auto registro = abrir();
    registro->setProperty("tipo", QStringLiteral("LOCACAO"));
    registro->setProperty("codigo", 42);
    // The titles are read right after the two properties are set, with no option clicked, so this
    // covers the grid as the registry's user first sees it.
    const QStringList doRegistro = TitulosVisiveis(*registro->DBGridLista);
    capturar(*registro, "gerador-do-cadastro-de-locacoes");

    ds::MemDataSet recibos, itens;
    recibos.addFieldDef(QStringLiteral("RL_LOCACAO"), ds::FieldType::Integer);
    recibos.createDataSet();
    itens.addFieldDef(QStringLiteral("DRL_DESCRICAO"), ds::FieldType::String, 30);
    itens.createDataSet();
    // A report module of its own: no other window has opened its lists.
    TDMReport relatorios{m.dm};
    TFrm_Documentos debito(nullptr, m.dm, relatorios, busca);
    QStringList doRecibo;
    EsperaModal<TFrm_Documentos> mostrada([&](TFrm_Documentos &j) {
        doRecibo = TitulosVisiveis(*j.DBGridLista);
        capturar(j, "gerador-dos-recibos");
        QTest::keyClick(&j, Qt::Key_Escape);
    });
    debito.DocumentoDebito(recibos, itens, 42);
    ASSERT_TRUE(mostrada.executou());

    auto menu = abrir();
    escolherModelo(*menu, 1);
    // The menu's window has no list until an option asks for one, so all rentals are chosen before
    // its titles are read.
    menu->OpcoesSelecao[2]->click();
    const QStringList doMenu = TitulosVisiveis(*menu->DBGridLista);
    // The menu's titles are checked against fixed text and the other two against the menu's, so
    // the three can't all be wrong in the same way and still pass.
    EXPECT_EQ(doMenu, (QStringList{QStringLiteral("Código"), QStringLiteral("Endereço"), QStringLiteral("Nome Locatário"),
                                   QStringLiteral("Nome Proprietário")}));
    EXPECT_EQ(doRegistro, doMenu);
    EXPECT_EQ(doRecibo, doMenu);
}

TEST_F(Gerador, LookUpOrderingHelpAndTheEmptyTemplateList)
{
    auto janela = abrir();
    escolherModelo(*janela, 1);

    // F3 in the code box: the contracts' look-up.
    QString titulo;
    // Set up before the key press, because the look-up opens from within it and must be answered
    // there.
    EscolherNaConsulta(&titulo);
    janela->activateWindow();
    QTest::keyClick(janela->EdtLocacao, Qt::Key_F3);
    EXPECT_EQ(titulo, "LOCAÇÕES - Consulta");
    EXPECT_FALSE(janela->EdtLocacao->text().isEmpty());
    // The look-up's query belongs to the shared search module, so it must be closed again once a
    // contract has been chosen.
    EXPECT_FALSE(busca.cds_procura_locacao->isActive());

    // Ordering by a title; a calculated column cannot.
    const auto clicarTitulo = [](ds::DbGrid *grade, const QString &campo) {
        for (int c = 0; c < grade->model()->columnCount(); ++c)
            if (grade->fieldAt(c) && grade->fieldAt(c)->name() == campo) {
                QHeaderView *h = grade->horizontalHeader();
                QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(c) + 5, 5));
                return;
            }
        ADD_FAILURE() << campo.toStdString();
    };
    dialogos.limpar();
    clicarTitulo(janela->GridModelo, QStringLiteral("DC_SIGLA"));
    EXPECT_EQ(janela->DsDocumentos->dataSet()->indexFieldNames(), "DC_SIGLA");
    clicarTitulo(janela->GridModelo, QStringLiteral("TIPO"));
    EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral("Desculpe, esta coluna não suporta ordenação. Por favor, escolha "
                                                            "outro campo para ordenar os registros!")});

    // "Ajuda Modelo" opens the placeholders' help once it is registered.
    EXPECT_FALSE(janela->BtnAjuda->isEnabled());
    bool ajudou = false;
    // Registered with the registry the whole program shares, which is why it is taken out again
    // below: the factory refers to a local variable of this test.
    RegistroJanelas::Principal().RegistrarJanela(QStringLiteral("TFrm_DocumentosAjuda"), [&](QWidget *dono) -> QWidget * {
        ajudou = true;
        auto *ajuda = new QDialog(dono);
        // The zero timer fires once the dialog's event loop is running and closes it, so the click
        // on the help button can return.
        QTimer::singleShot(0, ajuda, &QDialog::accept);
        return ajuda;
    });
    // A second window is needed: the first was opened before the help was registered, with its
    // button disabled.
    auto comAjuda = abrir();
    QTest::mouseClick(comAjuda->BtnAjuda, Qt::LeftButton);
    EXPECT_TRUE(ajudou);
    RegistroJanelas::Principal().RemoverJanela(QStringLiteral("TFrm_DocumentosAjuda"));

    // Esc presses "&Cancelar".
    QTest::keyClick(comAjuda.get(), Qt::Key_Escape);
    EXPECT_EQ(comAjuda->result(), QDialog::Rejected);

    m.executar(QStringLiteral("delete from DOCUMENT"));
    dialogos.limpar();
    // The returned window is dropped at once. The message must come from opening it with no
    // templates, without any click.
    abrir();
    EXPECT_EQ(dialogos.textos(),
              QStringList{QStringLiteral("Não existe nenhum modelo de documentos cadastrado. Por favor, cadastre os modelos em "
                                         "\"Cadastros - Secundários - Modelos de Documentos\"!")});
    EXPECT_EQ(dialogos.ultimo().titulo, "Atenção (Modelo de Documentos)");
}

TEST(JanelaGerador, TheMenuActionsWindowIsRegisteredOverTheProgramsModules)
{
    RegistroJanelas registro;
    // The modules are handed over by a function and the data module is still null, as before the
    // program has created it. The window can be registered at that stage, but asking for one must
    // give null and not build a window over missing modules.
    TDM *dm = nullptr;
    RegistrarJanelasGerador(registro, [&] { return ModulosGerador{dm, nullptr, nullptr}; });
    ASSERT_TRUE(registro.TemJanela(QStringLiteral("TFrm_Documentos")));
    EXPECT_EQ(registro.FabricaDe(QStringLiteral("TFrm_Documentos"))(nullptr), nullptr);
}

} // namespace teste_documentos
