/*
 * Runs the generation of a batch of documents against an in-memory list of three contracts and a
 * real template file. gerar() rewinds the list, hooks cancellation, progress and editing, and
 * leaves what each hook saw in fixture members for the test to compare. A test sets up dados, the
 * generator or the queued dialog answers first, because each run builds a new execution from them.
 * The cases cover temporary and kept documents, the decision to save, failures partway through and
 * batches that are too large.
 */
#include "DataModuloTeste.h"
#include "GravadorDialogos.h"
#include "LeituraDocx.h"
#include "generator/ExecucaoGeracao.h"
#include "documents/docx/DocumentoDocx.h"
#include "platform/core/Relogio.h"
#include "platform/data/Field.h"
#include "platform/data/MemDataSet.h"
#include "platform/filestore/ArmazemArquivos.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace teste_execucaogeracao {

// Three rental contracts in a list; the test generator writes each code into
// "@codigo@" and keeps a second placeholder for the next record to find.
class Geracao : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Frozen at 5 March 2024, 09:07:05. The code of the temporary documents and the LD_DATA
        // value expected below depend on it, and it puts consecutive runs in the same second.
        Relogio::DefinirFonte([] { return QDateTime(QDate(2024, 3, 5), QTime(9, 7, 5)); });
        modelo = pasta.filePath(QStringLiteral("modelo.docx"));
        leitura_docx::PacoteDocx{leitura_docx::Paragrafo(QStringLiteral("Contrato @codigo@ @resto@")), {}, {}, {}, {}}
            .Gravar(modelo);
        // The second letter picks the type: "LO_CODIGO" has an 'O' there and becomes an integer,
        // while both "CL_" names have an 'L' and become strings.
        for (const char *c : {"LO_CODIGO", "CL_NOME_1", "CL_NOME"})
            lista.addFieldDef(QLatin1String(c), c[1] == 'O' ? ds::FieldType::Integer : ds::FieldType::String, 50);
        lista.createDataSet();
        // The apostrophe and the accent in the first owner's name are deliberate test data: the
        // name ends up in a file name and in a database column, and must arrive there unchanged.
        const std::tuple<int, const char *, const char *> linhas[] = {
            {42, "Ana D'Ávila", "Rui Lima"}, {43, "Bia", "Caio"}, {44, "Dora", "Eli"}};
        for (const auto &[codigo, dono, locatario] : linhas) {
            lista.append();
            lista.field(QStringLiteral("LO_CODIGO")).setValue(codigo);
            lista.field(QStringLiteral("CL_NOME_1")).setValue(QString::fromUtf8(dono));
            lista.field(QStringLiteral("CL_NOME")).setValue(QString::fromUtf8(locatario));
            lista.post();
        }
        lista.first();
        // Copies the registered "L" entry, so replacing its fill function below changes only this
        // fixture's generator.
        gerador = *TipoGeracao(QStringLiteral("L"));
        gerador.PreencherRegistro = [this](const ContextoDocumento &ctx, const ds::DataSet &linha) {
            // The member is read on each call, so a test can arm the failure after SetUp. The
            // codes start at 42, so the default 0 matches no record.
            if (falharNoRegistro == linha.field(QStringLiteral("LO_CODIGO")).asInteger())
                throw std::runtime_error("falha do gerador");
            ctx.Substituir(QStringLiteral("@codigo@"), linha.field(QStringLiteral("LO_CODIGO")).displayText());
        };
        dados.db = banco.db();
        dados.bancoDocumentos = banco.dm.Servidor + u':' + banco.dm.CaminhoDocumentos;
        dados.pastaTrabalho = pasta.filePath(QStringLiteral("Documentos"));
        dados.usuario = QStringLiteral("MARIA");
        dados.sigla = QStringLiteral("CT");
        dados.arquivoModelo = modelo;
    }

    // The clock source is process-wide, so it is reset for the tests that follow.
    void TearDown() override { Relogio::DefinirFonte({}); }

    // One run; the editor's view of the document is kept in `editado`.
    ExecucaoGeracao::Resultado gerar(int cancelarNoRegistro = 0, const QString &gravarComo = {})
    {
        ExecucaoGeracao execucao(gerador, dados);
        int chamadas = 0;
        execucao.CancelamentoPedido = [&] { return ++chamadas == cancelarNoRegistro; };
        progresso.clear();
        execucao.Progresso = [&](int atual, int total) { progresso << QStringLiteral("%1/%2").arg(atual).arg(total); };
        editado = {};
        perguntouGravar = false;
        execucao.Editar = [&](const QString &documento, bool perguntar, QString &gravado) {
            editado = leitura_docx::LerTextoDocx(documento);
            perguntouGravar = perguntar;
            // Has to be sampled inside the editor call: a temporary document is stored only while
            // the editor is open, so looking after the run would find nothing.
            temporarios = armazenados(QStringLiteral("TEMPORARIO_LOCACAO"));
            if (gravarComo.isEmpty())
                return false;
            gravado = gravarComo;
            return true;
        };
        // An earlier run or the test itself may have left the cursor on another record.
        lista.first();
        const auto resultado = execucao.Executar(lista, lista);
        // The execution object ends with this function, so the path is kept for checks on whether
        // the file is gone.
        copia = execucao.CopiaTrabalho();
        return resultado;
    }

    // Counts rows for every rental, including any that a test inserts itself.
    int linhas() const { return banco.ler(QStringLiteral("SELECT COUNT(*) FROM LOCACOESDOCS")).toInt(); }

    // The stored file's text, empty when none is stored.
    QString armazenado(int codigo, int numero, const QString &tipo = QStringLiteral("DOCUMENTO_LOCACAO"))
    {
        // The folder disappears on return, so the text is read out before that and the path is
        // never handed back.
        QTemporaryDir destino;
        const QString arquivo = arquivo_Salvar(dados.bancoDocumentos, codigo, numero, tipo, destino.path());
        return arquivo.isEmpty() ? QString() : leitura_docx::LerTextoDocx(arquivo).paragrafos.join(u'|');
    }

    // The temporary documents stored under today's code, by their number.
    QStringList armazenados(const QString &tipo)
    {
        QStringList numeros;
        // 50324 matches the clock set in SetUp: day 5, month 03, year 24. Only numbers 1 to 4 are
        // tried, so a test that makes more temporary documents in one go needs a higher limit.
        for (int n = 1; n <= 4; ++n)
            if (!armazenado(50324, n, tipo).isEmpty())
                numeros << QString::number(n);
        return numeros;
    }

    DataModuloTeste banco;
    GravadorDialogos dialogos;
    QTemporaryDir pasta;
    QString modelo;
    ds::MemDataSet lista;
    GeradorDocumento gerador;
    DadosGeracao dados;
    // LO_CODIGO of the record whose filling throws; 0 means none.
    int falharNoRegistro = 0;
    QStringList progresso;
    leitura_docx::TextoDocx editado;
    // Numbers of the temporary documents that were in the store while the editor was open.
    QStringList temporarios;
    bool perguntouGravar = false;
    QString copia;
};

// With saving off, the run is checked at two moments: inside the editor, where temporary document
// 1 exists, and after the return, where the store, the table and the working folder hold nothing
// of it.
TEST_F(Geracao, EachRecordFillsItsOwnCopyAndATemporaryDocumentIsStoredOnlyWhileShown)
{
    dados.salvarDocumentos = QStringLiteral("N");
    ASSERT_EQ(gerar(), ExecucaoGeracao::Resultado::Concluida);
    // Record 2 never fills what record 1 left.
    EXPECT_EQ(editado.paragrafos.join(u'|'), QStringLiteral("Contrato 42 @resto@||Contrato 43 @resto@||Contrato 44 @resto@"));
    // Three records need two breaks. Each break also adds an empty paragraph, which shows as "||"
    // in the joined text above.
    EXPECT_EQ(editado.quebrasPagina, 2);
    EXPECT_EQ(progresso, (QStringList{QStringLiteral("1/3"), QStringLiteral("2/3"), QStringLiteral("3/3")}));
    EXPECT_EQ(QFileInfo(copia).fileName(), QStringLiteral("DOCUMENTO1.docx"));
    EXPECT_FALSE(perguntouGravar);
    EXPECT_EQ(temporarios, QStringList{QStringLiteral("1")});
    EXPECT_EQ(linhas(), 0);
    EXPECT_FALSE(QFile::exists(copia));
    EXPECT_TRUE(armazenados(QStringLiteral("TEMPORARIO_LOCACAO")).isEmpty());
    EXPECT_TRUE(dialogos.pedidos().isEmpty());

    // A second run in the same second takes its own number.
    ASSERT_EQ(gerar(), ExecucaoGeracao::Resultado::Concluida);
    // Number 1 has already been removed from the store at this point, yet the run takes 2, so a
    // freed number is not handed out again.
    EXPECT_EQ(temporarios, QStringList{QStringLiteral("2")});
}

// Asks for the decision directly, without running a generation. "S" keeps without a question even
// with deRecibos set and escolha at 2. "P" asks only when deRecibos is false and escolha is 0; in
// its other two rows it declines silently. "N" and an empty setting decline as well.
TEST_F(Geracao, TheSaveDecisionFollowsTheSettingTheCallerAndTheAnswer)
{
    struct Caso { const char *salvar; bool deRecibos; int escolha; int resposta; bool guarda; bool pergunta; };
    const Caso casos[] = {
        {"S", true, 2, 0, true, false},
        {"P", false, 0, Dialogos::Sim, true, true},
        {"P", false, 0, Dialogos::Nao, false, true},
        {"P", true, 0, 0, false, false},
        {"P", false, 1, 0, false, false},
        {"N", false, 0, 0, false, false},
        {"", false, 0, 0, false, false},
    };
    for (const Caso &c : casos) {
        dados.salvarDocumentos = QString::fromLatin1(c.salvar);
        dados.deRecibos = c.deRecibos;
        dados.escolha = c.escolha;
        dialogos.limpar();
        // An answer is queued only where a question is expected.
        if (c.pergunta)
            dialogos.responder(c.resposta);
        ExecucaoGeracao execucao(gerador, dados);
        EXPECT_EQ(execucao.DecidirGuardar(), c.guarda) << c.salvar << c.deRecibos << c.escolha;
        // Comparing the whole list of texts also catches a question that should not have been
        // asked.
        EXPECT_EQ(dialogos.textos(), c.pergunta ? QStringList{QStringLiteral("Deseja salvar este documento?")} : QStringList())
            << c.salvar << c.deRecibos << c.escolha;
    }
    // The debts are never kept.
    dados.salvarDocumentos = QStringLiteral("S");
    // The kind wins over the setting: "S" would keep a document of the "L" kind, but "D" is
    // declined.
    EXPECT_FALSE(ExecucaoGeracao(*TipoGeracao(QStringLiteral("D")), dados).DecidirGuardar());
}

// The batch of three contracts gets one row, under the code and names of its first record.
TEST_F(Geracao, AKeptDocumentGetsItsRowWithTheStoredFileAndReusesIt)
{
    dados.salvarDocumentos = QStringLiteral("S");
    // A row of another rental with code 7. The new row is expected to take 8, and this one must be
    // neither reused nor changed into it.
    banco.executar(QStringLiteral("INSERT INTO LOCACOESDOCS (LD_CODIGO, LD_LOCACAO, LD_ARQUIVO) VALUES (7, 1, 'outro')"));
    ASSERT_EQ(gerar(), ExecucaoGeracao::Resultado::Concluida);
    const QString nome = QStringLiteral("CT - 42 - Ana D'Ávila X Rui Lima.docx");
    EXPECT_EQ(QFileInfo(copia).fileName(), nome);
    EXPECT_TRUE(perguntouGravar);
    // The columns are joined into one string so that a single comparison covers them. The date
    // comes from the frozen clock and the user from dados.
    EXPECT_EQ(banco.ler(QStringLiteral("SELECT LD_CODIGO || '|' || LD_LOCACAO || '|' || LD_ARQUIVO || '|' || LD_DATA || "
                                       "'|' || LD_USUARIO FROM LOCACOESDOCS WHERE LD_CODIGO <> 7"))
                  .toString(),
              QStringLiteral("8|42|") + nome + QStringLiteral("|2024-03-05|MARIA"));
    // The file is stored under the rental code and the row's own code, 42 and 8, which is what
    // links the row to its document.
    EXPECT_TRUE(armazenado(42, 8).startsWith(QStringLiteral("Contrato 42 @resto@||Contrato 43")));
    EXPECT_FALSE(QFile::exists(copia));

    // The same record and name again: the row is reused, the file replaced by
    // what the editor saved.
    QTemporaryDir outra;
    // Placed outside the working folder, so it cannot be mistaken for the run's own copy, which is
    // removed.
    const QString editadoPeloUsuario = outra.filePath(QStringLiteral("editado.docx"));
    leitura_docx::PacoteDocx{leitura_docx::Paragrafo(QStringLiteral("Revisto")), {}, {}, {}, {}}.Gravar(editadoPeloUsuario);
    ASSERT_EQ(gerar(0, editadoPeloUsuario), ExecucaoGeracao::Resultado::Concluida);
    // Row 7 from the start of the test and the reused row 8. A third row would mean that the
    // repeated run had inserted again.
    EXPECT_EQ(linhas(), 2);
    EXPECT_EQ(armazenado(42, 8), QStringLiteral("Revisto"));
}

// Four runs fail in different ways on the same fixture, so each one clears its own obstacle before
// the next. The checks at the end cover them together.
TEST_F(Geracao, NothingIsKeptAfterACancelAFailedSaveARefusedStoreOrAFailingRecord)
{
    dados.salvarDocumentos = QStringLiteral("S");

    dialogos.responder(Dialogos::Ok);
    EXPECT_EQ(gerar(2), ExecucaoGeracao::Resultado::Cancelada);
    EXPECT_EQ(dialogos.ultimo().texto, QStringLiteral("Processo encerrado."));
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Atenção (Documentos)"));
    // The first record was reported before the second question about cancelling stopped the run,
    // so "2/3" never appears.
    EXPECT_EQ(progresso, QStringList{QStringLiteral("1/3")});

    // The working copy's name is taken by a folder: the save fails.
    lista.first();
    // NomeGuardado builds the name from the current row, which is why the list is rewound first.
    // The folder created next has exactly the name the run wants for its file.
    const QString ocupado = QDir(dados.pastaTrabalho).filePath(ExecucaoGeracao(gerador, dados).NomeGuardado(lista));
    QDir().mkpath(ocupado);
    dialogos.responder(Dialogos::Ok);
    EXPECT_EQ(gerar(), ExecucaoGeracao::Resultado::NaoSalva);
    EXPECT_TRUE(dialogos.ultimo().texto.startsWith(
        QStringLiteral("[DOCUMENTO]\n\nDesculpe, não foi possível salvar o documento no caminho desejado.\n\nMensagem: ")));
    // While the folder stands, later runs that use this name could not save their copy.
    QDir(ocupado).removeRecursively();

    // 43 is the second record, so the run fails with the first one already filled. The exception
    // is expected to reach the caller and not become a result value.
    falharNoRegistro = 43;
    EXPECT_THROW(gerar(), std::runtime_error);
    EXPECT_FALSE(QFile::exists(copia));
    falharNoRegistro = 0;

    // The file store refuses: the transaction rolls back, the user is told and
    // still sees the document, with nothing to save into.
    dados.bancoDocumentos = QStringLiteral(":") + pasta.filePath(QStringLiteral("naoexiste/DOCS.FDB"));
    dialogos.responder(Dialogos::Ok);
    // A refused store still counts as a finished run, because the document was made and shown.
    EXPECT_EQ(gerar(), ExecucaoGeracao::Resultado::Concluida);
    EXPECT_TRUE(dialogos.ultimo().texto.startsWith(QStringLiteral("Não foi possível guardar o documento")));
    // Three contracts and the two empty paragraphs between them: the editor received the complete
    // document.
    EXPECT_EQ(editado.paragrafos.size(), 5);
    EXPECT_FALSE(perguntouGravar);

    // Also proves the rollback: the run with the refused store must not leave a row that points to
    // no file.
    EXPECT_EQ(linhas(), 0);
    EXPECT_TRUE(QDir(dados.pastaTrabalho).entryList(QDir::Files).isEmpty());
}

// A template accepted on its own whose main part, once per record, would pass
// what a run may build: refused before the first record is filled, with
// nothing stored and no file left.
TEST_F(Geracao, ABatchTooBigForTheTemplateIsRefusedBeforeAnyCopy)
{
    dados.salvarDocumentos = QStringLiteral("S");
    // 14 MB of the main part are a comment after the body, never copied.
    const QByteArray documento = QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document ")
                                 + leitura_docx::NamespacesWord + "><w:body>"
                                 + leitura_docx::Paragrafo(QStringLiteral("Contrato @codigo@")).toUtf8()
                                 + "</w:body><!--" + QByteArray(14 << 20, 'x') + "--></w:document>";
    // The complete main part is supplied as raw bytes among the extra parts, since the comment has
    // to sit after the body, where the text arguments cannot put it.
    leitura_docx::PacoteDocx pacote{{}, {}, {}, {}, {{QStringLiteral("word/document.xml"), documento}}};
    pacote.Gravar(modelo);
    // Adds codes 45 to 61, which is 17 records, to the three from SetUp. Twenty copies at 14 MB
    // each give the 280 MB quoted in the message.
    for (int codigo = 45; codigo < 62; ++codigo) {
        lista.append();
        lista.field(QStringLiteral("LO_CODIGO")).setValue(codigo);
        lista.post();
    }
    int preenchidos = 0;
    // Replaces the filling with a plain counter, so a refusal that came too late would show as a
    // number above zero.
    gerador.PreencherRegistro = [&](const ContextoDocumento &, const ds::DataSet &) { ++preenchidos; };

    dialogos.responder(Dialogos::Ok);
    EXPECT_EQ(gerar(), ExecucaoGeracao::Resultado::Recusada);
    EXPECT_EQ(dialogos.textos(), QStringList{QStringLiteral(
                                     "O modelo \"modelo.docx\" não pode gerar 20 cópias de uma vez: o texto chegaria a "
                                     "280 MB (máximo 64 MB). Gere com menos registros.")});
    EXPECT_EQ(dialogos.ultimo().titulo, QStringLiteral("Erro (Gerar Modelo)"));
    EXPECT_EQ(preenchidos, 0);
    // gerar() clears progress and editor text before it starts, so empty values here mean that
    // neither hook was called.
    EXPECT_TRUE(progresso.isEmpty());
    EXPECT_TRUE(editado.paragrafos.isEmpty());
    EXPECT_EQ(linhas(), 0);
    EXPECT_TRUE(armazenados(QStringLiteral("TEMPORARIO_LOCACAO")).isEmpty());
    // Hidden files are included so that a leftover with a hidden name is noticed too.
    EXPECT_TRUE(QDir(dados.pastaTrabalho).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // As many records as the bound allows go through.
    while (lista.recordCount() > 4) {
        // Removes from the end until four records remain: 4 x 14 MB is about 56 MB and fits under
        // 64 MB, while a fifth would bring it to about 70 MB.
        lista.last();
        lista.deleteRecord();
    }
    EXPECT_EQ(gerar(), ExecucaoGeracao::Resultado::Concluida);
    // The refused run added nothing to the counter, so these four calls belong to this run alone.
    EXPECT_EQ(preenchidos, 4);
}

} // namespace teste_execucaogeracao
