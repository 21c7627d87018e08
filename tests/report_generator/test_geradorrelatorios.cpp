/*
 * Drives the report generator window, its catalogue dialog and the report designer as real widgets
 * over a test database, and checks the RELATORIOS rows, the files on disk, the dialogs raised and
 * the texts of the documents produced. The fixture seeds three cities, empties the catalogue and
 * writes the delivered templates; a case then adds rows and files, opens a window and acts on it
 * by clicks, keys and actions. Preview and print go to callbacks that record their documents.
 * Answers to message dialogs are queued before the step that raises them, so the order of those
 * two lines matters.
 */
#include "Captura.h"
#include "DataModuloTeste.h"
#include "EsperaModal.h"
#include "GravadorDialogos.h"
#include "LeituraArquivos.h"

#include "common/data/UDMRelatoriosFastReport.h"
#include "common/forms/RegistroJanelas.h"
#include "platform/report/Documento.h"
#include "platform/report/Saidas.h"
#include "report_generator/UDesignerRelatorio.h"
#include "report_generator/UGeradorRelatorios.h"
#include "report_generator/UGeradorRelatorios_Alterar.h"
#include "user_reports/ArquivosRelatorio.h"
#include "user_reports/ModelosEntregues.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>

using namespace relusr;

namespace testegerador {

// The literals here carry accents, so they are decoded explicitly as UTF-8 before they are
// compared with widget texts or sent as SQL.
QString u8(const char *texto)
{
    return QString::fromUtf8(texto);
}

// Every text of a document, in order.
QStringList Textos(const rel::Documento &documento)
{
    // Page and band limits are flattened and empty items skipped, so an index into the result
    // counts printed texts alone.
    QStringList textos;
    for (const rel::Pagina &p : documento.paginas)
        for (const rel::BandaImpressa &b : p.bandas)
            for (const rel::ItemImpresso &item : b.itens)
                if (!item.texto.isEmpty())
                    textos << item.texto;
    return textos;
}

// A template that lists the cities under its own title.
QByteArray ListaCidades(const QString &titulo)
{
    // The single arg() call fills both %1 marks, the report's title and the text of the title
    // band. The title goes in without XML escaping, so callers must pass one free of markup
    // characters. The template names no sort order; the rows come in the order of the data set.
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<relatorio titulo="%1">
  <conjunto nome="Cidades"/>
  <banda tipo="titulo" altura="8">
    <texto x="0" y="0" largura="150" altura="6">%1</texto>
  </banda>
  <banda tipo="dados" altura="5" conjunto="Cidades">
    <campo x="0" y="0" largura="100" altura="5" expressao="Cidades.&quot;CI_NOME&quot;"/>
  </banda>
</relatorio>
)")
        .arg(titulo)
        .toUtf8();
}

// Has to return void, because ASSERT_TRUE leaves with a bare return. A failure ends this helper
// but not the case that called it. The file is closed, and so complete on disk, when f goes out of
// scope.
void EscreverArquivo(const QString &caminho, const QByteArray &conteudo)
{
    // QFile does not create missing directories, so the path is made first; mkpath also succeeds
    // when it already exists.
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

QByteArray Ler(const QString &caminho)
{
    QFile f(caminho);
    // A file that is missing or cannot be opened reads as an empty array, the same as an empty
    // file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Common ground of the cases. Google Test builds a new object for each case, so rows, recorded
// dialogs and caught documents do not pass from one to the next.
class GeradorTest : public ::testing::Test
{
protected:
    GeradorTest()
    {
        // The names are inserted out of alphabetical order and with two states, so that a sorted
        // listing (ARARAS, CURITIBA, SANTOS) and a filter by SP both show in the printed texts.
        for (const char *sql : {"insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (1, 'SANTOS', 'SP')",
                                "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (2, 'ARARAS', 'SP')",
                                "insert into CIDADES (CI_CODIGO, CI_NOME, CI_ESTADO) values (3, 'CURITIBA', 'PR')"})
            m.executar(u8(sql));
        // The catalogue as each case builds it, without the delivered rows.
        m.executar(QStringLiteral("delete from RELATORIOS"));
        // Later cases read "Novo" and "Recibo" from the report folder without writing them, so
        // this has to run before any case body.
        EscreverModelosEntregues();
    }

    // Inserts one catalogue row and, unless comArquivo is false, a city list titled with the
    // report's name. "N" in `alterar` marks a delivered report, which the window must not alter,
    // rename or delete; a null `grupo` makes a report of no group.
    void relatorio(int codigo, const char *pai, const char *nome, const char *arquivo, const char *alterar = "S",
                   const char *grupo = nullptr, bool comArquivo = true)
    {
        SqlQuery q(m.db());
        q.setSql(QStringLiteral("insert into RELATORIOS (RL_CODIGO, RL_PAI, RL_NOME, RL_NOMEARQUIVO, RL_ALTERARLAYOUT, RL_GRUPO, "
                                "RL_DESCRICAO) values (:C, :P, :N, :A, :L, :G, :D)"));
        q.setParam(QStringLiteral("C"), codigo);
        q.setParam(QStringLiteral("P"), u8(pai));
        q.setParam(QStringLiteral("N"), u8(nome));
        q.setParam(QStringLiteral("A"), u8(arquivo));
        q.setParam(QStringLiteral("L"), u8(alterar));
        // An empty QVariant binds SQL NULL, which keeps "no group" apart from a group with a text.
        q.setParam(QStringLiteral("G"), grupo ? QVariant(u8(grupo)) : QVariant());
        q.setParam(QStringLiteral("D"), u8("Descrição de ") + u8(nome));
        q.execSql();
        // The catalogue holds the bare name and CaminhoRelatorio() turns it into the full path.
        // Two rows with the same `arquivo` would overwrite one file.
        if (comArquivo)
            EscreverArquivo(CaminhoRelatorio(u8(arquivo)), ListaCidades(u8(nome)));
    }

    // The generator as an opening shows it, its pages caught.
    std::unique_ptr<TFrm_GeradorRelatorios> abrir(const AberturaRelatorios &abertura = {})
    {
        // The caller owns the window and drops it at the end of its scope, before the fixture
        // whose lists the two callbacks fill.
        auto g = std::make_unique<TFrm_GeradorRelatorios>(m.db());
        EXPECT_TRUE(g->Preparar(abertura));
        // "V " and "I " tell a preview from a print. Both lists grow by one per output, so
        // documentos.at(1) is the document behind the second entry of saidas as long as neither
        // list is cleared alone.
        g->Visualizador = [this](const rel::Documento &d) { saidas << QStringLiteral("V ") + d.titulo; documentos << d; };
        g->Impressor = [this](const rel::Documento &d) { saidas << QStringLiteral("I ") + d.titulo; documentos << d; };
        g->show();
        // Lets the events of showing the window run before a case reads widgets or clicks on them.
        QApplication::processEvents();
        return g;
    }

    // Finds a report by its exact folder and name, letter case included, since "Financeiro" and
    // "financeiro" are separate folders. Returns null when there is none. The tree owns the item,
    // so the pointer must not be kept across a reload.
    static QTreeWidgetItem *no(TFrm_GeradorRelatorios &g, const QString &pai, const QString &nome)
    {
        for (int i = 0; i < g.Tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem *p = g.Tree->topLevelItem(i);
            if (p->text(0) != pai)
                continue;
            for (int j = 0; j < p->childCount(); ++j)
                if (p->child(j)->text(0) == nome)
                    return p->child(j);
        }
        return nullptr;
    }

    // Writes the tree as one text per folder, such as "Financeiro[Beta,Zeta]", so a single
    // comparison checks folders, reports and the order of both levels.
    static QStringList arvore(const TFrm_GeradorRelatorios &g)
    {
        QStringList l;
        for (int i = 0; i < g.Tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem *p = g.Tree->topLevelItem(i);
            QStringList filhos;
            for (int j = 0; j < p->childCount(); ++j)
                filhos << p->child(j)->text(0);
            l << p->text(0) + u'[' + filhos.join(u',') + u']';
        }
        return l;
    }

    // The condition is appended as it stands and must bring its own "where"; with none, the whole
    // catalogue is counted.
    int linhas(const QString &where = {}) const
    {
        return m.ler(QStringLiteral("select count(*) from RELATORIOS ") + where).toInt();
    }

    // Runs the dialog an action opens: `passo` fills it.
    void comDialogo(QAction *acao, const std::function<void(TFrm_GeradorRelatorios_Alterar &)> &passo)
    {
        // The watcher must exist before the trigger, because the lines after it count on the
        // dialog having come and gone. `passo` therefore has to close the dialog itself, by saving
        // or by reject().
        EsperaModal<TFrm_GeradorRelatorios_Alterar> espera([&](TFrm_GeradorRelatorios_Alterar &d) { passo(d); });
        acao->trigger();
        // Without this check a dialog that did not open would skip the expectations inside `passo`
        // and the case would still pass.
        EXPECT_TRUE(espera.executou());
    }

    // Order matters: members are built from top to bottom and destroyed in reverse, so `modulo`,
    // which is built from m.dm, comes after `m` and goes before it.
    DataModuloTeste m;
    TDMRelatoriosFastReport modulo{m.dm};
    GravadorDialogos dialogos;
    QStringList saidas;
    QList<rel::Documento> documentos;
};

} // namespace testegerador

using namespace testegerador;

// Folders differing in case are two nodes, both levels sorted; a report
// selected shows its file, group and description; a delivered report is
// only previewed, printed and duplicated.
TEST_F(GeradorTest, ArvoreOrdenadaEHabilitacaoPelaLinha)
{
    // Inserted against the expected order, so the sorted tree cannot come from the order of the
    // keys.
    relatorio(1, "Financeiro", "Zeta", "zeta");
    relatorio(2, "financeiro", "Alfa", "alfa");
    relatorio(3, "Financeiro", "Beta", "beta", "N", "CIDADES");
    auto g = abrir();
    capturarEmTelaPequena(*g, "gerador_catalogo");
    EXPECT_EQ(arvore(*g), (QStringList{u8("Financeiro[Beta,Zeta]"), u8("financeiro[Alfa]")}));
    // The case has selected nothing yet: opening the window already makes the first report of the
    // first folder current.
    EXPECT_EQ(g->RelatorioAtual()->nome, u8("Beta"));
    // The label adds the ".vrel" extension that the row leaves out, and its leading space belongs
    // to the text.
    EXPECT_EQ(g->FileNameL->text(), u8(" Arquivo: beta.vrel"));
    EXPECT_EQ(g->LblGrupo->text(), u8("Grupo: CIDADES"));
    EXPECT_EQ(g->PnlDescricao->text(), u8("Descrição de Beta"));
    // Emitting the signal by hand runs what is connected to it without popping up the menu. It has
    // to be repeated after a change of selection, before the actions' states are read.
    emit g->PopupMenu1->aboutToShow();
    EXPECT_FALSE(g->Alterar1->isEnabled());
    EXPECT_FALSE(g->ExcluirRelatorio1->isEnabled());
    EXPECT_FALSE(g->RenomearRelatorio1->isEnabled());
    EXPECT_TRUE(g->ClonarRelatorio1->isEnabled());

    g->Tree->setCurrentItem(no(*g, u8("Financeiro"), u8("Zeta")));
    emit g->PopupMenu1->aboutToShow();
    EXPECT_TRUE(g->Alterar1->isEnabled());
    EXPECT_TRUE(g->ExcluirRelatorio1->isEnabled());
    // Zeta was inserted without a group, so the label is hidden instead of showing an empty one.
    EXPECT_FALSE(g->LblGrupo->isVisible());

    // A folder: nothing to preview.
    g->Tree->setCurrentItem(g->Tree->topLevelItem(0));
    EXPECT_TRUE(g->FileNameL->text().isEmpty());
    EXPECT_FALSE(g->PreviewB->isEnabled());
    EXPECT_FALSE(g->PrintB->isEnabled());
    emit g->PopupMenu1->aboutToShow();
    EXPECT_FALSE(g->ClonarRelatorio1->isEnabled());
    // Creating a report needs no report selected, so it stays enabled on a folder while
    // duplicating does not.
    EXPECT_TRUE(g->NovoRelatrio1->isEnabled());
}

// "&Imprimir" prints the report selected now, prepared over the placed
// data; a missing or broken template says why and turns preview and print
// off; an empty catalogue says so.
TEST_F(GeradorTest, VisualizarEImprimirOSelecionadoEArquivoAusente)
{
    relatorio(1, "GERAL", "Primeiro", "primeiro");
    relatorio(2, "GERAL", "Segundo", "segundo");
    // The last argument leaves the file unwritten, which gives a catalogue row whose template is
    // missing.
    relatorio(3, "GERAL", "Sumido", "sumido", "S", nullptr, false);
    auto g = abrir();
    // Clicked without a selection, so it previews the report that opening made current.
    QTest::mouseClick(g->PreviewB, Qt::LeftButton);
    g->Tree->setCurrentItem(no(*g, u8("GERAL"), u8("Segundo")));
    QTest::mouseClick(g->PrintB, Qt::LeftButton);
    EXPECT_EQ(saidas, (QStringList{u8("V Primeiro"), u8("I Segundo")}));
    // The title band comes first and then one text per city, sorted by name although SANTOS was
    // inserted first.
    EXPECT_EQ(Textos(documentos.at(1)), (QStringList{u8("Segundo"), u8("ARARAS"), u8("CURITIBA"), u8("SANTOS")}));

    g->Tree->setCurrentItem(no(*g, u8("GERAL"), u8("Sumido")));
    EXPECT_EQ(g->PnlDescricao->text(), u8("Não foi possível abrir o relatório \"sumido.vrel\": o arquivo não existe."));
    EXPECT_FALSE(g->PreviewB->isEnabled());
    EXPECT_FALSE(g->PrintB->isEnabled());
    // A double click on the row must not get round the disabled buttons. Item views take mouse
    // events on their viewport, and visualItemRect() is in its coordinates.
    QTest::mouseDClick(g->Tree->viewport(), Qt::LeftButton, {}, g->Tree->visualItemRect(g->Tree->currentItem()).center());
    EXPECT_EQ(saidas.size(), 2);

    // The same report was previewed from a good file above, so selecting it again must read the
    // file anew. The unknown band type stands on the second line, hence "(linha 2)" below.
    EscreverArquivo(CaminhoRelatorio(u8("primeiro")), "<relatorio>\n<banda tipo=\"nenhum\"/>\n</relatorio>");
    g->Tree->setCurrentItem(no(*g, u8("GERAL"), u8("Primeiro")));
    EXPECT_TRUE(g->PnlDescricao->text().startsWith(u8("Não foi possível abrir o relatório \"primeiro.vrel\":")));
    EXPECT_TRUE(g->PnlDescricao->text().endsWith(u8("(linha 2).")));

    m.executar(QStringLiteral("delete from RELATORIOS"));
    // Queued before the reload, which raises the message while it is still running.
    dialogos.responder(Dialogos::Ok);
    g->CarregarArvore();
    EXPECT_EQ(dialogos.textos(), QStringList{u8("Não existem relatórios cadastrados no gerador!")});
    EXPECT_EQ(g->Tree->topLevelItemCount(), 0);
}

// One rule for preview and print: a report of another group asks first,
// against the caller's catalogue group with the letter case ignored.
TEST_F(GeradorTest, PerguntaDoGrupoIgualNaVisualizacaoENaImpressao)
{
    // One opening and one report's group. `pergunta` says whether both buttons are expected to ask
    // first; a null `grupoRelatorio` stands for a report without a group.
    struct Caso
    {
        const char *descricao;
        const char *grupoRelatorio;
        AberturaRelatorios abertura;
        bool pergunta;
    };
    auto abertura = [](const char *grupo, AberturaRelatorios::Condicao condicao, const char *valor) {
        AberturaRelatorios a;
        a.grupo = u8(grupo);
        a.condicao = condicao;
        a.valorCondicao = u8(valor);
        return a;
    };
    using C = AberturaRelatorios::Condicao;
    // In the fourth row the report's group "VENDAS" differs from the caller's `grupo` "RECIBOS
    // VENDAS" but equals valorCondicao, and no question is expected. In the fifth the group
    // differs from the caller's in the letter case of "VIA" alone.
    const Caso casos[] = {
        {"do menu, relatório de grupo", "CLIENTES", {}, true},
        {"do menu, relatório geral", nullptr, {}, false},
        {"grupo do chamador", "CLIENTES", abertura("CLIENTES", C::Igual, "CLIENTES"), false},
        {"vendas pelo livro de vendas", "VENDAS", abertura("RECIBOS VENDAS", C::Igual, "VENDAS"), false},
        {"segunda via em outra caixa", "RECIBOS LOCATARIO 2ªVIA", abertura("RECIBOS LOCATARIO 2ªVia", C::Contendo, "RECIBOS LOCATARIO 2"), false},
        {"outro grupo", "IMOVEIS", abertura("CLIENTES", C::Todos, ""), true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.descricao);
        // The report is inserted with code 1 on each pass, so the row of the pass before has to go
        // first.
        m.executar(QStringLiteral("delete from RELATORIOS"));
        relatorio(1, "GERAL", "Lista", "lista", "S", c.grupoRelatorio);
        auto g = abrir(c.abertura);
        // Cleared after the opening, so that what is counted below comes from the clicks alone.
        saidas.clear();
        dialogos.limpar();
        // Preview before print, which fixes the order "V Lista", "I Lista" expected below.
        for (QPushButton *b : {g->PreviewB, g->PrintB}) {
            // "Não" first: nothing goes out; then "Sim".
            if (c.pergunta) {
                // This click must put nothing out. It is proved by the exact list after the loop,
                // which has two entries and not four.
                dialogos.responder(Dialogos::Nao);
                QTest::mouseClick(b, Qt::LeftButton);
                dialogos.responder(Dialogos::Sim);
            }
            QTest::mouseClick(b, Qt::LeftButton);
        }
        EXPECT_EQ(saidas, (QStringList{u8("V Lista"), u8("I Lista")}));
        // Two buttons times two answers make four questions: neither a "Não" nor a "Sim" is
        // remembered for the next click.
        EXPECT_EQ(dialogos.pedidos().size(), c.pergunta ? 4 : 0);
        if (c.pergunta) {
            EXPECT_EQ(dialogos.ultimo().texto, u8("Relatório pertence ao Grupo: ") + u8(c.grupoRelatorio)
                                                   + u8("\nDeve ser gerado a partir do cadastro pertencente ao grupo.\n\n"
                                                        "Deseja gerar assim mesmo?"));
        }
    }
}

// "&Criar Novo..." copies the model into the folder and writes the row with
// the next key at once; a name that would leave the folder, "Novo", or a
// file already there leaves no row and no file behind.
TEST_F(GeradorTest, CriarNovoCopiaOModeloERecusaNomesInvalidos)
{
    // Code 7 makes the next key 8, which the query further down looks for.
    relatorio(7, "GERAL", "Lista", "lista", "S", "CIDADES");
    auto g = abrir();
    struct Caso
    {
        const char *arquivo;
        const char *mensagem;
    };
    // "Novo" is the model's own name and gets the message for names that cannot be used, not the
    // one for a file already there.
    const Caso recusados[] = {
        {"../fora", "Este nome de arquivo não pode ser utilizado. Por favor, informe outro nome."},
        {"sub/dentro", "Este nome de arquivo não pode ser utilizado. Por favor, informe outro nome."},
        {"C:relatorio", "Este nome de arquivo não pode ser utilizado. Por favor, informe outro nome."},
        {"Novo", "Este nome de arquivo não pode ser utilizado. Por favor, informe outro nome."},
        {"lista", "Já existe um arquivo de relatório com este nome. Por favor informe outro nome!"},
    };
    for (const Caso &c : recusados) {
        SCOPED_TRACE(c.arquivo);
        dialogos.limpar();
        dialogos.responder(Dialogos::Ok);
        comDialogo(g->NovoRelatrio1, [&](TFrm_GeradorRelatorios_Alterar &d) {
            // Folder and group are offered from the report selected in the tree, here GERAL and
            // CIDADES.
            EXPECT_EQ(d.LblTitulo->text(), u8("Gerador de Relatórios - Inclusão"));
            EXPECT_EQ(d.EdtPasta->text(), u8("GERAL"));
            EXPECT_EQ(d.DBComboBox1->currentText(), u8("CIDADES"));
            d.EdtNomeRel->setText(u8("Outro"));
            d.EdtNomeArq->setText(u8(c.arquivo));
            QTest::mouseClick(d.BtnGravar, Qt::LeftButton);
            // After a refusal the dialog stays open for another name, so the step has to reject it
            // or the trigger would not end.
            EXPECT_TRUE(d.isVisible());
            d.reject();
        });
        EXPECT_EQ(dialogos.textos(), QStringList{u8(c.mensagem)});
        EXPECT_EQ(linhas(), 1);
    }
    // The name "../fora" would have landed one level above the report folder, so that place is
    // looked at too.
    EXPECT_FALSE(QFileInfo::exists(PastaRelatorios() + u8("../fora.vrel")));
    // The refused "lista" must leave the existing template byte for byte as it was.
    EXPECT_EQ(Ler(CaminhoRelatorio(u8("lista"))), ListaCidades(u8("Lista")));

    // A new folder is asked for; the report name becomes the file name.
    dialogos.limpar();
    dialogos.responder(Dialogos::Sim);
    comDialogo(g->NovoRelatrio1, [&](TFrm_GeradorRelatorios_Alterar &d) {
        d.EdtPasta->clear();
        // Typed in small letters through key events; the row and the tree below are expected to
        // hold "CONTAS".
        QTest::keyClicks(d.EdtPasta, u8("contas"));
        d.EdtNomeRel->setText(u8("Contas do mês"));
        // QLineEdit::setText() does not emit editingFinished, so the signal is sent by hand to
        // stand for leaving the field, which is when the file name is proposed.
        emit d.EdtNomeRel->editingFinished();
        EXPECT_EQ(d.EdtNomeArq->text(), u8("Contas do mês"));
        QTest::mouseClick(d.BtnGravar, Qt::LeftButton);
    });
    EXPECT_EQ(dialogos.textos(), QStringList{u8("Pasta não existe no cadastro. Deseja cadastrá-la?")});
    // Joining the columns checks them in one comparison, and a NULL in any of them would make the
    // whole result NULL and fail it. "S" marks the new report as one the user may alter.
    EXPECT_EQ(m.ler(QStringLiteral("select RL_PAI || '|' || RL_NOMEARQUIVO || '|' || RL_ALTERARLAYOUT || '|' || RL_GRUPO "
                                   "from RELATORIOS where RL_CODIGO = 8"))
                  .toString(),
              u8("CONTAS|Contas do mês|S|CIDADES"));
    // Nothing was edited yet, so the new file must equal the model exactly.
    EXPECT_EQ(Ler(CaminhoRelatorio(u8("Contas do mês"))), Ler(CaminhoRelatorio(u8("Novo"))));
    // The new report becomes the current one without a selection by the case.
    EXPECT_EQ(g->RelatorioAtual()->codigo, 8);
    EXPECT_EQ(arvore(*g), (QStringList{u8("CONTAS[Contas do mês]"), u8("GERAL[Lista]")}));
}

// A delivered report duplicates into a user's report; deleting removes
// the row at once and then its file, and the folder left empty; a
// delivered one is refused; a rename keeps the file.
TEST_F(GeradorTest, DuplicarRenomearEExcluir)
{
    // No file is written here because the template "Recibo" is among the delivered ones; writing a
    // city list would replace it.
    relatorio(1, "DOCUMENTOS", "Recibo", "Recibo", "N", "DOCUMENTOS AVULSOS", false);
    auto g = abrir();
    comDialogo(g->ClonarRelatorio1, [&](TFrm_GeradorRelatorios_Alterar &d) {
        EXPECT_EQ(d.LblTitulo->text(), u8("Gerador de Relatórios - Duplicar"));
        EXPECT_TRUE(d.LblNomeClone->isVisible());
        EXPECT_EQ(d.LblNomeClone->text(), u8("DOCUMENTOS/Recibo"));
        d.EdtPasta->setText(u8("MEUS"));
        d.EdtNomeRel->setText(u8("Meu recibo"));
        d.EdtNomeArq->setText(u8("meurecibo"));
        // "MEUS" is not a folder of the catalogue yet, so saving raises the question about a new
        // folder, which this answers.
        dialogos.responder(Dialogos::Sim);
        QTest::mouseClick(d.BtnGravar, Qt::LeftButton);
    });
    // The copy turns from "N" to "S" and keeps the group. The two columns are joined without a
    // separator, hence "SDOCUMENTOS AVULSOS".
    EXPECT_EQ(m.ler(QStringLiteral("select RL_ALTERARLAYOUT || RL_GRUPO from RELATORIOS where RL_CODIGO = 2")).toString(),
              u8("SDOCUMENTOS AVULSOS"));
    EXPECT_EQ(Ler(CaminhoRelatorio(u8("meurecibo"))), Ler(CaminhoRelatorio(u8("Recibo"))));

    // Acts on the copy, which became current when it was saved; the tree below shows the new name
    // under MEUS.
    comDialogo(g->RenomearRelatorio1, [&](TFrm_GeradorRelatorios_Alterar &d) {
        EXPECT_EQ(d.LblTitulo->text(), u8("Gerador de Relatórios - Renomear"));
        // A rename changes the name in the row and nothing else, so folder, file name and the
        // search button are locked.
        EXPECT_FALSE(d.EdtPasta->isEnabled());
        EXPECT_FALSE(d.EdtNomeArq->isEnabled());
        EXPECT_FALSE(d.BtnConsulta->isEnabled());
        d.EdtNomeRel->setText(u8("Recibo da casa"));
        QTest::mouseClick(d.BtnGravar, Qt::LeftButton);
    });
    EXPECT_EQ(arvore(*g), (QStringList{u8("DOCUMENTOS[Recibo]"), u8("MEUS[Recibo da casa]")}));

    dialogos.limpar();
    // Two answers are queued in the order of the dialogs: "Sim" for the confirmation, then "Ok"
    // for the notice of success.
    dialogos.responder(Dialogos::Sim);
    dialogos.responder(Dialogos::Ok);
    g->ExcluirRelatorio1->trigger();
    EXPECT_EQ(dialogos.textos(), (QStringList{u8("Confirma a exclusão do relatório MEUS/Recibo da casa?"),
                                              u8("Relatório excluído com sucesso!")}));
    EXPECT_EQ(linhas(), 1);
    // The file goes by the name held in RL_NOMEARQUIVO, so it is found although the report was
    // renamed to "Recibo da casa".
    EXPECT_FALSE(QFileInfo::exists(CaminhoRelatorio(u8("meurecibo"))));
    EXPECT_EQ(arvore(*g), QStringList{u8("DOCUMENTOS[Recibo]")});

    dialogos.limpar();
    dialogos.responder(Dialogos::Ok);
    // The selection has moved to the delivered report. The menu's signal is not emitted first, so
    // the action still fires and the refusal comes from the deletion itself, not from a disabled
    // item.
    g->ExcluirRelatorio1->trigger();
    EXPECT_EQ(dialogos.textos(), QStringList{u8("Desculpe, este relatório não pode ser excluído!\r\rRelatório é nativo do Velquora.")});
    EXPECT_EQ(linhas(), 1);
}

// "A&dicionar Novo...": a file from elsewhere is copied into the folder
// under its own name; one already registered says where.
TEST_F(GeradorTest, AdicionarArquivoDeOutraPasta)
{
    relatorio(1, "GERAL", "Lista", "lista");
    auto g = abrir();
    const QString fora = m.inst.caminho(u8("outra/Vendas do ano.vrel"));
    EscreverArquivo(fora, ListaCidades(u8("Vendas do ano")));
    // Stands in for the file chooser, which would otherwise wait for a person.
    g->EscolherArquivo = [&] { return fora; };
    comDialogo(g->AdicionarNovo1, [&](TFrm_GeradorRelatorios_Alterar &d) {
        EXPECT_EQ(d.LblTitulo->text(), u8("Gerador de Relatórios - Adicionar"));
        // The name is taken from the chosen file without its extension and locked.
        EXPECT_EQ(d.EdtNomeArq->text(), u8("Vendas do ano"));
        EXPECT_FALSE(d.EdtNomeArq->isEnabled());
        d.EdtNomeRel->setText(u8("Vendas"));
        QTest::mouseClick(d.BtnGravar, Qt::LeftButton);
    });
    EXPECT_EQ(Ler(CaminhoRelatorio(u8("Vendas do ano"))), ListaCidades(u8("Vendas do ano")));
    EXPECT_EQ(m.ler(QStringLiteral("select RL_NOMEARQUIVO from RELATORIOS where RL_CODIGO = 2")).toString(), u8("Vendas do ano"));

    dialogos.responder(Dialogos::Ok);
    // The second choice is a file that row 1 already uses. A message is expected and no catalogue
    // dialog, so the action is triggered directly and not through comDialogo().
    g->EscolherArquivo = [] { return CaminhoRelatorio(u8("lista")); };
    g->AdicionarNovo1->trigger();
    EXPECT_EQ(dialogos.textos(), QStringList{u8("Arquivo ja está no gerador no seguinte cadastro: GERAL/Lista")});
    EXPECT_EQ(linhas(), 2);
}

// The designer by clicks: a field added to the data band, formatted, seen
// in the preview, saved; a broken expression is shown where it was typed
// and refused on saving, the file unchanged.
TEST_F(GeradorTest, DesignerIncluiCampoComPreviaEGrava)
{
    relatorio(1, "GERAL", "Lista", "lista");
    const QString caminho = CaminhoRelatorio(u8("lista"));
    // Declared before the designer, so the sets handed to the designer outlive it.
    ColocacaoConjuntos colocacao(modulo, AberturaRelatorios{});
    TFrm_DesignerRelatorio d(caminho, colocacao.conjuntos(), m.db());
    ASSERT_TRUE(d.Carregar());
    d.show();
    // This template has no query of its own, so its preview is ready without the waiting that the
    // cases over "Q" need.
    EXPECT_EQ(d.LblPrevia->text(), u8("Prévia: 1 página(s)"));
    QTreeWidgetItem *dados = d.No({u8("Bandas"), u8("Dados")});
    ASSERT_NE(dados, nullptr);
    // The selected band receives the new object; with the title band selected the field would go
    // there.
    d.Arvore->setCurrentItem(dados);
    QAction *campo = nullptr;
    for (QAction *a : d.MenuIncluir->actions())
        if (a->menu() && a->text() == u8("Objeto"))
            for (QAction *o : a->menu()->actions())
                if (o->text() == u8("Campo"))
                    campo = o;
    ASSERT_NE(campo, nullptr);
    campo->trigger();
    auto *x = qobject_cast<QDoubleSpinBox *>(d.Editor(u8("X")));
    ASSERT_NE(x, nullptr);
    // The field already in the band starts at 0 and is 100 wide, so the new one is placed at 0 +
    // 100 = 100.
    EXPECT_EQ(x->value(), 100) << "beside the band's field, not over it";
    auto *expressao = qobject_cast<QLineEdit *>(d.Editor(u8("Expressão")));
    ASSERT_NE(expressao, nullptr);
    QTest::keyClicks(expressao, u8("Cidades.\"CI_CODIGO\""));
    auto *formato = qobject_cast<QLineEdit *>(d.Editor(u8("Formato")));
    ASSERT_NE(formato, nullptr);
    QTest::keyClicks(formato, u8("0000"));
    d.AtualizarPrevia();
    capturarEmTelaPequena(d, "gerador_designer");
    EXPECT_FALSE(d.Previa->pixmap().isNull());
    EXPECT_TRUE(d.Alterado());

    QTest::mouseClick(d.BtnGravar, Qt::LeftButton);
    EXPECT_FALSE(d.Alterado());
    // Read back from the disk and run over freshly placed sets, so the check rests on the saved
    // file and not on the designer's memory.
    const Carregado gravado = CarregarRelatorio(caminho);
    ASSERT_TRUE(gravado.modelo) << gravado.erro.toStdString();
    ColocacaoConjuntos outra(modulo, AberturaRelatorios{});
    RelatorioUsuario r(*gravado.modelo, outra.conjuntos());
    // Two texts per city, the name and the new field: the format "0000" turns code 2 into "0002".
    // The rows follow the names, so the codes come as 2, 3, 1.
    EXPECT_EQ(Textos(r.gerar()), (QStringList{u8("Lista"), u8("ARARAS"), u8("0002"), u8("CURITIBA"), u8("0003"), u8("SANTOS"), u8("0001")}));

    // Broken: shown at the editor, refused on saving.
    const QByteArray antes = Ler(caminho);
    // Looked up again so that the case does not depend on the editor from before the save still
    // existing.
    expressao = qobject_cast<QLineEdit *>(d.Editor(u8("Expressão")));
    ASSERT_NE(expressao, nullptr);
    // Leaves a parenthesis open, so the expression can no longer be parsed.
    QTest::keyClicks(expressao, u8(" + ("));
    EXPECT_TRUE(d.LblErro->text().startsWith(u8("Expressão: ")));
    dialogos.responder(Dialogos::Ok);
    QTest::mouseClick(d.BtnGravar, Qt::LeftButton);
    EXPECT_TRUE(dialogos.ultimo().texto.startsWith(u8("O relatório não foi gravado: ")));
    EXPECT_EQ(Ler(caminho), antes);

    // Leaving with changes asks; "Não" leaves the file as it was.
    dialogos.responder(Dialogos::Nao);
    // The broken expression is still in the model, so "Não" is the answer that lets the window
    // close without another attempt to save.
    QTest::mouseClick(d.BtnSair, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto, u8("O relatório foi alterado. Deseja gravar as alterações?"));
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(Ler(caminho), antes);
}

// A registry opens the generator with its group and its list as bound:
// the report prints the rows the list shows; an empty group says so.
TEST_F(GeradorTest, CadastroAbreComSeuGrupoESuaLista)
{
    // The registry is shared beyond this case, so an entry left under the name is removed before
    // the generator registers its own.
    RegistroJanelas::Principal().RemoverJanela(u8("TFrm_GeradorRelatorios"));
    RegistrarJanelasGeradorRelatorios(RegistroJanelas::Principal());
    // A scope guard takes the entry out even when an ASSERT ends the case early.
    const auto remover = qScopeGuard([] { RegistroJanelas::Principal().RemoverJanela(u8("TFrm_GeradorRelatorios")); });

    Cadeia &lista = m.dm.cds_cidades;
    // The list is closed before its command is replaced, then narrowed to SP and sorted by name:
    // of the three cities ARARAS and SANTOS remain, and CURITIBA must not be printed.
    lista.close();
    lista.setCommandText(QStringLiteral("select * from CIDADES where CI_ESTADO = :PESTADO"));
    lista.dst().setParam(QStringLiteral("PESTADO"), u8("SP"));
    lista.setIndexFieldNames(QStringLiteral("CI_NOME"));
    const AberturaRelatorios abertura = AberturaDoCadastro(u8("CIDADES"), ConjuntoDaLista(u8("Cidades"), lista));

    // The catalogue is still empty, so the opening ends in a message and no window has to be
    // waited for.
    dialogos.responder(Dialogos::Ok);
    AbrirGeradorRelatorios(nullptr, m.db(), abertura);
    EXPECT_EQ(dialogos.textos(), QStringList{u8("Desculpe, não existem relatórios configurados para este cadastro.")});
    EXPECT_EQ(dialogos.ultimo().titulo, u8("Gerador de Relatórios"));

    // Both reports share a folder but not a group, so the tree shows whether the opening filters
    // by CIDADES.
    relatorio(1, "CADASTROS", "Cidades", "cidades", "S", "CIDADES");
    relatorio(2, "CADASTROS", "Outro", "outro", "S", "CLIENTES");
    QStringList vistos;
    QStringList arvoreVista;
    // Kept to compare after the window closes: the caller's list may take the place of this data
    // set during the opening but must not leave its own SQL behind.
    const QString original = modulo.cds_cidades.commandText();
    // The window is created inside AbrirGeradorRelatorios(), so the step that reaches it is set up
    // beforehand. It copies what it sees into locals of the case and closes the window with
    // Escape, which lets the call return.
    EsperaModal<TFrm_GeradorRelatorios> espera([&](TFrm_GeradorRelatorios &g) {
        arvoreVista = arvore(g);
        g.Visualizador = [&](const rel::Documento &d) { vistos = Textos(d); };
        QTest::mouseClick(g.PreviewB, Qt::LeftButton);
        QTest::keyClick(&g, Qt::Key_Escape);
    });
    AbrirGeradorRelatorios(nullptr, m.db(), abertura);
    ASSERT_TRUE(espera.executou());
    EXPECT_EQ(arvoreVista, QStringList{u8("CADASTROS[Cidades]")});
    EXPECT_EQ(vistos, (QStringList{u8("Cidades"), u8("ARARAS"), u8("SANTOS")}));
    EXPECT_EQ(modulo.cds_cidades.commandText(), original);
}

namespace testegerador {

// Looks one level down by the displayed texts, so a changed label breaks the lookup. Returns null
// when the submenu or the entry is absent.
QAction *AcaoDoMenu(QMenu *menu, const QString &submenu, const QString &texto)
{
    for (QAction *a : menu->actions())
        if (a->menu() && a->text() == submenu)
            for (QAction *o : a->menu()->actions())
                if (o->text() == texto)
                    return o;
    return nullptr;
}

// Whether `condicao` came true within `ms`, the window's events running.
bool Ate(const std::function<bool()> &condicao, int ms = 60000)
{
    QElapsedTimer t;
    t.start();
    // The condition is tested before the clock, so one that already holds returns at once, even
    // with a limit of 0.
    while (!condicao()) {
        if (t.elapsed() > ms)
            return false;
        // qWait() runs the event loop while it waits; a plain sleep would hold back the timers and
        // signals that change the label being watched.
        QTest::qWait(20);
    }
    return true;
}

// The delivered model with one query "Q" of its own.
void EscreverComConsulta(const QString &caminho)
{
    // The query goes in right after the data set "Configurações" of the model. If that text were
    // not found the file would be a plain copy of the model, and looking up "Q" in the designer
    // would fail. RDB$DATABASE is a system table of one row, so the query gives a single N = 1.
    EscreverArquivo(caminho, Ler(CaminhoRelatorio(u8("Novo")))
                                 .replace("<conjunto nome=\"Configurações\"/>",
                                          "<conjunto nome=\"Configurações\"/>\n  <consulta nome=\"Q\">\n"
                                          "    <sql>select 1 as N from rdb$database</sql>\n  </consulta>"));
}

} // namespace testegerador

// The designer's preview runs its own query without holding the window: a
// change while the query runs has the engine stop it and the preview start
// over (nothing of the cancelled run shown), and "Sair" mid-query cancels
// the run and waits for it.
TEST_F(GeradorTest, DesignerPreviaRecomecaAConsultaAlteradaEFechaNoMeioDela)
{
    const QString caminho = CaminhoRelatorio(u8("consulta"));
    EscreverComConsulta(caminho);
    ColocacaoConjuntos colocacao(modulo, AberturaRelatorios{});
    TFrm_DesignerRelatorio d(caminho, colocacao.conjuntos(), m.db());
    ASSERT_TRUE(d.Carregar());
    d.show();
    const QString pronta = u8("Prévia: 1 página(s)");
    const QString executando = u8("Prévia: executando a consulta \"Q\"…");
    // The template's own short query must have finished first, or its run could be mistaken for
    // the next one.
    ASSERT_TRUE(Ate([&] { return d.LblPrevia->text() == pronta; }));

    // Every text the preview's label shows, read as a window timer fires.
    QStringList textos;
    // A text is noted when it differs from the last one noted, which gives the sequence of states
    // without repeats. One that lasts less than the 10 ms interval can be missed.
    QTimer vigia;
    vigia.setInterval(10);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (textos.isEmpty() || textos.constLast() != d.LblPrevia->text())
            textos << d.LblPrevia->text();
    });
    vigia.start();
    // Selects the query's node first, because the SQL editor belongs to the selected node, then
    // replaces the whole text by typing over it. ASSERT_NE needs the lambda to return void, and a
    // failure leaves the lambda alone.
    const auto escrever = [&d](const QString &sql) {
        d.Arvore->setCurrentItem(d.No({u8("Consultas"), u8("Q")}));
        auto *e = qobject_cast<QLineEdit *>(d.Editor(u8("SQL")));
        ASSERT_NE(e, nullptr);
        e->selectAll();
        QTest::keyClicks(e, sql);
    };
    // Three catalogues of columns crossed: billions of rows to count.
    const QString cruzada = u8("select count(*) as N from RDB$RELATION_FIELDS A, RDB$RELATION_FIELDS B, RDB$RELATION_FIELDS C");

    escrever(cruzada);
    ASSERT_TRUE(Ate([&] { return d.LblPrevia->text() == executando; }));
    // Half a second of events with the label unchanged shows that the count is really under way
    // before it is interrupted.
    QTest::qWait(500);
    EXPECT_EQ(d.LblPrevia->text(), executando);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no wait window holds the designer";
    const auto inicio = std::chrono::steady_clock::now();
    escrever(u8("select 2 as N from rdb$database"));
    ASSERT_TRUE(Ate([&] { return d.LblPrevia->text() == pronta; }));
    // The limit is half of the 60 seconds that Ate() allows, so a result that came late still
    // fails here.
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(30)) << "the crossed count was stopped";
    // Cancelling makes the first run end in an error, which must not reach the label as a preview
    // that is unavailable.
    EXPECT_TRUE(textos.filter(u8("indisponível")).isEmpty()) << textos.join(u'|').toStdString();
    EXPECT_TRUE(d.Modelo().consultas.constFirst().sql.startsWith(u8("select 2")));

    escrever(cruzada);
    ASSERT_TRUE(Ate([&] { return d.LblPrevia->text() == executando; }));
    QTest::qWait(300);
    // The typed SQL was not saved, so leaving asks about the changes; the answer is queued before
    // the click.
    dialogos.responder(Dialogos::Nao);
    const auto fechando = std::chrono::steady_clock::now();
    QTest::mouseClick(d.BtnSair, Qt::LeftButton);
    EXPECT_LT(std::chrono::steady_clock::now() - fechando, std::chrono::seconds(30));
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(dialogos.ultimo().texto, u8("O relatório foi alterado. Deseja gravar as alterações?"));
    // The engine's monitoring tables list the statements of its connections, and state 1 is one
    // being executed. The user name narrows the count to the connection the preview works through.
    EXPECT_EQ(m.ler(u8("select count(*) from MON$STATEMENTS s join MON$ATTACHMENTS a on a.MON$ATTACHMENT_ID = s.MON$ATTACHMENT_ID "
                       "where a.MON$USER = 'VELQ_RELATORIOS' and s.MON$STATE = 1"))
                  .toInt(),
              0)
        << "the engine no longer runs the preview's query";
    // The window is hidden but the object still lives, so a late signal from the stopped run could
    // reach the label; the wait gives it time to show.
    QTest::qWait(500);
    EXPECT_EQ(d.LblPrevia->text(), executando) << "nothing drawn after the window closed";
    EXPECT_TRUE(textos.filter(u8("indisponível")).isEmpty()) << textos.join(u'|').toStdString();
}

// "Gravar" checks the queries on their own thread: a chain of joins the
// engine would weigh for minutes is refused at once, and the designer's
// timers keep firing meanwhile.
TEST_F(GeradorTest, DesignerGravarVerificaAConsultaForaDaJanela)
{
    const QString caminho = CaminhoRelatorio(u8("juncoes"));
    EscreverComConsulta(caminho);
    ColocacaoConjuntos colocacao(modulo, AberturaRelatorios{});
    TFrm_DesignerRelatorio d(caminho, colocacao.conjuntos(), m.db());
    ASSERT_TRUE(d.Carregar());
    d.show();
    // T0 and the 254 joins below make the 255 tables named in the message, far above its maximum
    // of 32. The tables have one row each, so the cost lies in planning the joins and not in
    // reading rows.
    QString sql = u8("select 1 as N from RDB$DATABASE T0");
    for (int i = 1; i <= 254; ++i)
        sql += u8(" join RDB$DATABASE T%1 on 1=1").arg(i);
    d.Arvore->setCurrentItem(d.No({u8("Consultas"), u8("Q")}));
    auto *e = qobject_cast<QLineEdit *>(d.Editor(u8("SQL")));
    ASSERT_NE(e, nullptr);
    e->selectAll();
    // insert() replaces the selected text in one change; typing thousands of characters would make
    // one change for each.
    e->insert(sql);

    int batidas = 0;
    QTimer relogio;
    relogio.setInterval(5);
    QObject::connect(&relogio, &QTimer::timeout, [&batidas] { ++batidas; });
    relogio.start();
    dialogos.responder(Dialogos::Ok);
    const auto inicio = std::chrono::steady_clock::now();
    QTest::mouseClick(d.BtnGravar, Qt::LeftButton);
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(2));
    EXPECT_EQ(dialogos.ultimo().texto,
              u8("O relatório não foi gravado: A consulta \"Q\" do relatório lê 255 tabelas (máximo 32). (linha 5)."));
    QTest::qWait(50);
    EXPECT_GT(batidas, 0);
    // The refused SQL must not reach the disk: the file still holds the short query it was written
    // with.
    EXPECT_TRUE(Ler(caminho).contains("select 1 as N from rdb$database")) << "the file as it was";
    dialogos.responder(Dialogos::Nao);
    QTest::mouseClick(d.BtnSair, Qt::LeftButton);
}

// A report made from the delivered model as a new user makes it: a data
// band over "Clientes", a field and a total written in the qualified form
// the designer's own expressions use. The totals print the right amount,
// the agency's name stays in the page header, a column the dataset lacks
// is refused at the cell and on saving, and bands are offered and deleted
// with care.
TEST_F(GeradorTest, DesignerTotaisSobCampoQualificadoEBandasComCuidado)
{
    // The two incomes are chosen to give a checkable total: 1234.50 + 2500.50 = 3735.00.
    for (const char *sql : {"insert into CLIENTES (CL_CODIGO, CL_NOME, CL_RENDA) values (1, 'ANA', 1234.50)",
                            "insert into CLIENTES (CL_CODIGO, CL_NOME, CL_RENDA) values (2, 'BRUNO', 2500.50)"})
        m.executar(u8(sql));
    // An update on an empty table changes nothing, so a row is made sure of first; its 'X' is
    // replaced just below.
    if (m.ler(QStringLiteral("select count(*) from CONFIGURACOES")).toInt() == 0)
        m.executar(QStringLiteral("insert into CONFIGURACOES (CF_NOMEIMOB) values ('X')"));
    m.executar(u8("update CONFIGURACOES set CF_NOMEIMOB = 'IMOBILIÁRIA MODELO'"));
    const QString caminho = CaminhoRelatorio(u8("renda"));
    EscreverArquivo(caminho, Ler(CaminhoRelatorio(u8("Novo")))
                                 .replace("<conjunto nome=\"Configurações\"/>",
                                          "<conjunto nome=\"Configurações\"/>\n  <conjunto nome=\"Clientes\"/>"));
    ColocacaoConjuntos colocacao(modulo, AberturaRelatorios{});
    TFrm_DesignerRelatorio d(caminho, colocacao.conjuntos(), m.db());
    ASSERT_TRUE(d.Carregar());
    d.show();

    // The same action is kept through the case, to see it turn off when a data band exists and on
    // again once that band is deleted.
    QAction *bandaDados = AcaoDoMenu(d.MenuIncluir, u8("Banda"), u8("Dados"));
    ASSERT_NE(bandaDados, nullptr);
    EXPECT_TRUE(bandaDados->isEnabled());
    bandaDados->trigger();
    EXPECT_FALSE(bandaDados->isEnabled()) << "a second data band is never offered";
    // Runs the report from the saved file, so the designer must have saved before the call. EXPECT
    // is used because ASSERT cannot stand in a lambda that returns a value.
    const auto gerar = [&] {
        const Carregado gravado = CarregarRelatorio(caminho);
        EXPECT_TRUE(gravado.modelo) << gravado.erro.toStdString();
        ColocacaoConjuntos outra(modulo, AberturaRelatorios{});
        RelatorioUsuario r(*gravado.modelo, outra.conjuntos());
        return r.gerar();
    };
    ASSERT_TRUE(d.Gravar());
    // The new band starts on the first set, "Configurações", the same one the page header reads;
    // walking it must not cost the header its name.
    EXPECT_EQ(Textos(gerar()).first(), u8("IMOBILIÁRIA MODELO")) << "the new data band over the first dataset";
    auto *conjunto = qobject_cast<QComboBox *>(d.Editor(u8("Conjunto")));
    ASSERT_NE(conjunto, nullptr);
    conjunto->setCurrentText(u8("Clientes"));
    // Lets the change of set settle before the band is looked up in the tree again.
    QApplication::processEvents();
    d.Arvore->setCurrentItem(d.No({u8("Bandas"), u8("Dados")}));
    AcaoDoMenu(d.MenuIncluir, u8("Objeto"), u8("Campo"))->trigger();
    QTest::keyClicks(qobject_cast<QLineEdit *>(d.Editor(u8("Expressão"))), u8("Clientes.\"CL_RENDA\""));
    EXPECT_TRUE(d.LblErro->text().isEmpty()) << d.LblErro->text().toStdString();
    QTest::keyClicks(qobject_cast<QLineEdit *>(d.Editor(u8("Formato"))), u8("#,##0.00"));
    AcaoDoMenu(d.MenuIncluir, u8("Banda"), u8("Resumo"))->trigger();
    // Adding the summary band selects it, so the sum lands there; the path "Bandas", "Resumo",
    // "Soma" further down relies on that.
    AcaoDoMenu(d.MenuIncluir, u8("Objeto"), u8("Soma"))->trigger();
    auto *campo = qobject_cast<QLineEdit *>(d.Editor(u8("Campo")));
    ASSERT_NE(campo, nullptr);
    QTest::keyClicks(campo, u8("Clientes.\"CL_RENDA\""));
    EXPECT_TRUE(d.LblErro->text().isEmpty()) << d.LblErro->text().toStdString();
    ASSERT_TRUE(d.Gravar());

    const rel::Documento documento = gerar();
    const QStringList textos = Textos(documento);
    EXPECT_EQ(textos.first(), u8("IMOBILIÁRIA MODELO"));
    // Text 0 is the agency's name, and texts 1 and 2 are left unchecked here. Texts 3 to 5 are the
    // two incomes and their sum.
    EXPECT_EQ(textos.mid(3, 3), (QStringList{u8("1.234,50"), u8("2.500,50"), u8("3.735,00")})) << textos.join(u'|').toStdString();
    QTemporaryDir pasta;
    ASSERT_TRUE(rel::SalvarPdf(documento, pasta.filePath(u8("renda.pdf"))));
    // Reads the text back from the PDF, since a document can hold a text that does not survive the
    // export.
    const QString pdf = leitura::TextoPdf(pasta.filePath(u8("renda.pdf")));
    EXPECT_TRUE(pdf.contains(u8("IMOBILIÁRIA MODELO")) && pdf.contains(u8("3.735,00"))) << pdf.toStdString();

    // A column the dataset lacks: at the cell, and on saving with the object.
    const QByteArray antes = Ler(caminho);
    d.Arvore->setCurrentItem(d.No({u8("Bandas"), u8("Resumo"), u8("Soma")}));
    campo = qobject_cast<QLineEdit *>(d.Editor(u8("Campo")));
    ASSERT_NE(campo, nullptr);
    // Backspace takes off the closing quote and the typing puts X and a quote in its place:
    // Clientes."CL_RENDA" becomes Clientes."CL_RENDAX", still well formed but naming no column of
    // the set.
    QTest::keyClick(campo, Qt::Key_Backspace);
    QTest::keyClicks(campo, u8("X\""));
    EXPECT_EQ(d.LblErro->text(), u8("Campo: o conjunto \"Clientes\" não tem a coluna \"CL_RENDAX\""));
    dialogos.responder(Dialogos::Ok);
    EXPECT_FALSE(d.Gravar());
    EXPECT_TRUE(dialogos.ultimo().texto.startsWith(
        u8("O relatório não foi gravado: o objeto \"Soma: Clientes.\"CL_RENDAX\"\" lê a coluna \"CL_RENDAX\", que o "
           "conjunto \"Clientes\" não tem")))
        << dialogos.ultimo().texto.toStdString();
    EXPECT_EQ(Ler(caminho), antes);
    // The preview draws no 0,00 for it: "Gravar"'s reason instead.
    d.AtualizarPrevia();
    capturarEmTelaPequena(d, "designer_previa_coluna");
    EXPECT_EQ(d.LblPrevia->text(), u8("Prévia indisponível: o objeto \"Soma: Clientes.\"CL_RENDAX\"\" lê a coluna \"CL_RENDAX\", "
                                      "que o conjunto \"Clientes\" não tem"));

    // Deleting a band with objects asks, naming how many go.
    d.Arvore->setCurrentItem(d.No({u8("Bandas"), u8("Dados")}));
    dialogos.responder(Dialogos::Nao);
    QTest::mouseClick(d.BtnExcluir, Qt::LeftButton);
    EXPECT_EQ(dialogos.ultimo().texto,
              u8("A banda \"Dados: Clientes\" tem 1 objeto(s), que serão excluídos com ela. Deseja excluir?"));
    // After "Não" the band must still be there, which the "Sim" below then needs in order to
    // delete it.
    EXPECT_NE(d.No({u8("Bandas"), u8("Dados")}), nullptr);
    dialogos.responder(Dialogos::Sim);
    QTest::mouseClick(d.BtnExcluir, Qt::LeftButton);
    EXPECT_EQ(d.No({u8("Bandas"), u8("Dados")}), nullptr);
    // With the only data band gone, the menu offers one again.
    EXPECT_TRUE(bandaDados->isEnabled());
    // Clears the questions recorded above, so the empty list at the end speaks for this deletion
    // alone.
    dialogos.limpar();
    d.Arvore->setCurrentItem(d.No({u8("Bandas"), u8("Resumo")}));
    AcaoDoMenu(d.MenuIncluir, u8("Banda"), u8("Título"))->trigger();
    // Deletes the title band just added, which has no object yet; the summary band still holds the
    // sum and would have asked.
    QTest::mouseClick(d.BtnExcluir, Qt::LeftButton);
    EXPECT_TRUE(dialogos.textos().isEmpty()) << "an empty band goes without a question";
}

// The placed sets are the generator's for all its runs: a report that walks
// "Configurações" to its end leaves the next one's page header its row.
TEST_F(GeradorTest, CabecalhoComAImobiliariaDepoisDeUmRelatorioSobreConfiguracoes)
{
    if (m.ler(QStringLiteral("select count(*) from CONFIGURACOES")).toInt() == 0)
        m.executar(QStringLiteral("insert into CONFIGURACOES (CF_NOMEIMOB) values ('X')"));
    m.executar(u8("update CONFIGURACOES set CF_NOMEIMOB = 'IMOBILIÁRIA MODELO'"));
    m.executar(u8("insert into CLIENTES (CL_CODIGO, CL_NOME) values (1, 'ANA')"));
    relatorio(1, "GERAL", "Lista Clientes", "clientes");
    relatorio(2, "GERAL", "Sobre Configurações", "configuracoes");
    // relatorio() has already written a city list under this name; this replaces it with a
    // template whose page header reads "Configurações" while its data band walks "Clientes".
    EscreverArquivo(CaminhoRelatorio(u8("clientes")), u8(R"(<?xml version="1.0" encoding="UTF-8"?>
<relatorio titulo="Lista Clientes">
  <conjunto nome="Configurações"/>
  <conjunto nome="Clientes"/>
  <banda tipo="cabecalhoPagina" altura="8">
    <texto x="0" y="0" largura="150" altura="6">[Configurações."Nome Imobiliária"]</texto>
  </banda>
  <banda tipo="dados" altura="5" conjunto="Clientes">
    <campo x="0" y="0" largura="100" altura="5" expressao="Clientes.&quot;CL_NOME&quot;"/>
  </banda>
</relatorio>
)").toUtf8());
    // Here the data band itself walks "Configurações", which leaves that set past its last row
    // when the report ends.
    EscreverArquivo(CaminhoRelatorio(u8("configuracoes")), u8(R"(<?xml version="1.0" encoding="UTF-8"?>
<relatorio titulo="Sobre Configurações">
  <conjunto nome="Configurações"/>
  <banda tipo="dados" altura="5" conjunto="Configurações">
    <texto x="0" y="0" largura="150" altura="6">[Configurações."Nome Imobiliária"]</texto>
  </banda>
</relatorio>
)").toUtf8());
    // One window serves the three previews: the case is about what one run leaves to the next, so
    // opening a new window in between would defeat it.
    auto g = abrir();
    g->Tree->setCurrentItem(no(*g, u8("GERAL"), u8("Lista Clientes")));
    QTest::mouseClick(g->PreviewB, Qt::LeftButton);
    g->Tree->setCurrentItem(no(*g, u8("GERAL"), u8("Sobre Configurações")));
    QTest::mouseClick(g->PreviewB, Qt::LeftButton);
    g->Tree->setCurrentItem(no(*g, u8("GERAL"), u8("Lista Clientes")));
    QTest::mouseClick(g->PreviewB, Qt::LeftButton);
    // Guards the indexes below; the dialogs' texts are printed because a preview that failed would
    // have given its reason there.
    ASSERT_EQ(documentos.size(), 3) << dialogos.textos().join(u'|').toStdString();
    EXPECT_EQ(Textos(documentos.at(0)), (QStringList{u8("IMOBILIÁRIA MODELO"), u8("ANA")}));
    // The third document repeats the first, so an equal list of texts shows that the run between
    // them left nothing changed.
    EXPECT_EQ(Textos(documentos.at(2)), Textos(documentos.at(0)));
    QTemporaryDir pasta;
    ASSERT_TRUE(rel::SalvarPdf(documentos.at(2), pasta.filePath(u8("clientes.pdf"))));
    EXPECT_TRUE(leitura::TextoPdf(pasta.filePath(u8("clientes.pdf"))).contains(u8("IMOBILIÁRIA MODELO")));
}
