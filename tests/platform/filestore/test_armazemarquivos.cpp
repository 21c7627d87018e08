/*
 * Exercises the photo, file and quality-document stores through their public functions, against
 * real Firebird databases. Most tests share a fixture that supplies the sibling databases and a
 * work folder: a test writes a source file there, stores it, and reads it back through an exported
 * copy. The server test instead starts its own server and switches the login that the store keeps
 * between calls. Connections also outlive a call, so they have to be closed before the databases
 * go away or when a test wants a new session.
 */
#include "ArquivoTeste.h"
#include "InstalacaoTeste.h"
#include "ServidorFirebirdTeste.h"
#include "platform/data/SqlQuery.h"
#include "platform/filestore/ArmazemArquivos.h"
#include "platform/filestore/ConexoesArmazem.h"
#include "platform/firebird/CriacaoBanco.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <functional>

#include <gtest/gtest.h>

namespace armazemarquivos_teste {

// An installation's siblings (created empty, as an existing installation's
// are) and a work folder for the files that go in and come out.
class ArmazemTeste : public ::testing::Test
{
protected:
    // The body of a destructor runs before the members are destroyed, so the store lets go of the
    // databases before inst and trabalho are torn down.
    ~ArmazemTeste() override { armazem::FecharConexoes(); }

    QString irmao(const char *sufixo) const { return CriacaoBanco::CaminhoIrmao(inst.caminhoBanco(), QString::fromLatin1(sufixo)); }
    // As the callers build them: the server (empty: embedded), ":" and the path.
    QString fotos() const { return u':' + irmao("_FOTOS"); }
    QString arquivos() const { return u':' + irmao("_ARQUIVOS"); }
    // The quality database's text is the bare path with the embedded engine.
    QString sgq() const { return irmao("_SGQ"); }

    // Creates the parent folders too, so relativo may hold a path such as "sub/contrato.docx". It
    // returns the full path, which lets a call stand directly as the source argument of a store
    // function.
    QString arquivo(const QString &relativo, const QByteArray &bytes) const
    {
        const QString caminho = QDir(trabalho.path()).filePath(relativo);
        QDir().mkpath(QFileInfo(caminho).absolutePath());
        GravarArquivo(caminho, bytes);
        return caminho;
    }
    // Only builds the path and creates nothing, so a test can check afterwards whether the store
    // made the file or folder.
    QString pasta(const QString &relativo) const { return QDir(trabalho.path()).filePath(relativo); }

    InstalacaoTeste inst{InstalacaoTeste::Opcoes{true, false}};
    QTemporaryDir trabalho;
};

// All 256 byte values, twice: 512 bytes with zeros at the start and in the middle. Content cut at
// a zero byte or converted as text would not compare equal.
QByteArray TodosOsBytes()
{
    QByteArray b;
    for (int i = 0; i < 256; ++i)
        b.append(char(i));
    return b + b;
}

// The fixed seed gives the same bytes on every run. tamanho must be a multiple of 4, because the
// buffer starts uninitialized and is filled in whole 32-bit words: 20 MiB is 5,242,880 of them.
QByteArray Aleatorio(qsizetype tamanho)
{
    QByteArray b(tamanho, Qt::Uninitialized);
    QRandomGenerator gerador(77);
    gerador.fillRange(reinterpret_cast<quint32 *>(b.data()), tamanho / 4);
    return b;
}

} // namespace armazemarquivos_teste
using namespace armazemarquivos_teste;

// Follows property 7 through replacing, renumbering, export and deletion, while property 8 shows
// that each operation stays within its own property.
TEST_F(ArmazemTeste, PhotosStoreReplaceSwapDeleteAndExportInPhotoOrder)
{
    EXPECT_TRUE(foto_Incluir(fotos(), 7, 1, arquivo("a.jpg", "A"), "Fachada"));
    EXPECT_TRUE(foto_Incluir(fotos(), 7, 2, arquivo("b.jpg", "B"), "Sala/Cozinha"));
    EXPECT_TRUE(foto_Incluir(fotos(), 7, 20, arquivo("c.jpg", "C"), "")) << "the import window's 20th slot";
    EXPECT_TRUE(foto_Incluir(fotos(), 7, 2, arquivo("b2.jpg", "B2"), "Sala")) << "a number taken is replaced";
    EXPECT_TRUE(foto_Incluir(fotos(), 8, 1, arquivo("x.jpg", "X"), "Outro"));

    // The folder Rel does not exist yet, so saving a photo has to create it. The target here is a
    // complete file name, unlike arquivo_Salvar, which takes a folder.
    const QString destino = pasta("Rel/foto_7.jpg");
    EXPECT_EQ(foto_ArquivoSalvar(fotos(), 7, 2, destino), destino);
    EXPECT_EQ(LerArquivo(destino), "B2");
    EXPECT_EQ(foto_ArquivoSalvar(fotos(), 7, 3, pasta("nada.jpg")), "");
    EXPECT_FALSE(QFileInfo::exists(pasta("nada.jpg")));

    // Both numbers are taken, so the two photos trade places: C moves from 20 to 1 and A from 1 to
    // 20. The exported names and contents below confirm that the description travels with its
    // photo.
    EXPECT_TRUE(foto_AlterarSequencia(fotos(), 7, 20, 1));
    EXPECT_TRUE(foto_AlterarSequencia(fotos(), 7, 2, 5)) << "a photo moves to a free number";
    EXPECT_FALSE(foto_AlterarSequencia(fotos(), 7, 11, 12)) << "neither exists";

    // The folder held another property's photos: only property 7's remain, plus
    // what is not a photo file of ours.
    ASSERT_TRUE(fotos_ArquivosSalvar(fotos(), 8, pasta("Fotos"), 0));
    arquivo("Fotos/leia-me.txt", "x");
    ASSERT_TRUE(fotos_ArquivosSalvar(fotos(), 7, pasta("Fotos"), 0));
    const QDir dir(pasta("Fotos"));
    // A name is the number padded to three digits, then the description, so sorting by name gives
    // photo order. Photo 1 was stored with an empty description and is just 001.jpg.
    EXPECT_EQ(dir.entryList(QDir::Files, QDir::Name),
              QStringList({"001.jpg", "005Sala.jpg", "020Fachada.jpg", "leia-me.txt"}));
    EXPECT_EQ(LerArquivo(dir.filePath("001.jpg")), "C");
    EXPECT_EQ(LerArquivo(dir.filePath("020Fachada.jpg")), "A");

    EXPECT_TRUE(foto_Apagar(fotos(), 7, 5));
    EXPECT_FALSE(foto_Apagar(fotos(), 7, 5)) << "already gone";
    EXPECT_TRUE(fotos_Apagar(fotos(), 7));
    // destino still exists from the earlier save, so the empty return value is what tells that the
    // photo is gone.
    EXPECT_EQ(foto_ArquivoSalvar(fotos(), 7, 1, destino), "");
    EXPECT_FALSE(foto_ArquivoSalvar(fotos(), 8, 1, destino).isEmpty()) << "the other property keeps its photo";
}

// Each source is deleted before its clone is read, so a clone that merely pointed at the source's
// content would fail here.
TEST_F(ArmazemTeste, ContentsRoundTripExactlyAndAClonesStaysWholeAfterItsSource)
{
    const QByteArray bytes = TodosOsBytes();
    const QByteArray grande = Aleatorio(20 * 1024 * 1024);
    ASSERT_TRUE(foto_Incluir(fotos(), 1, 1, arquivo("bytes.jpg", bytes), "Todos"));
    ASSERT_TRUE(foto_Incluir(fotos(), 1, 2, arquivo("grande.jpg", grande), "Grande"));
    ASSERT_TRUE(arquivo_Incluir(arquivos(), 3, 1, "I", arquivo("grande.bin", grande)));

    // Clones all the photos of property 1 to property 2 under the same numbers, which is why 1 and
    // 2 are read back below.
    ASSERT_TRUE(fotos_Clonar(fotos(), 1, 2));
    ASSERT_TRUE(fotos_Apagar(fotos(), 1));
    EXPECT_EQ(LerArquivo(foto_ArquivoSalvar(fotos(), 2, 1, pasta("1.jpg"))), bytes);
    EXPECT_EQ(LerArquivo(foto_ArquivoSalvar(fotos(), 2, 2, pasta("2.jpg"))), grande);

    // Source code, source number, target code, target number, then the two kinds: file (3, 1, "I")
    // becomes (4, 4, "MODELO"), so a clone may change kind.
    ASSERT_TRUE(arquivo_Clonar(arquivos(), 3, 1, 4, 4, "I", "MODELO"));
    ASSERT_TRUE(arquivo_Apagar(arquivos(), 3, 1, "I"));
    EXPECT_EQ(LerArquivo(arquivo_Salvar(arquivos(), 4, 4, "MODELO", pasta("clone"))), grande);
    // The target already holds a file at this point. A clone that cleared it before finding the
    // source, and did not undo that, would lose it.
    EXPECT_FALSE(arquivo_Clonar(arquivos(), 3, 1, 4, 4, "I", "MODELO")) << "no source";
    EXPECT_EQ(LerArquivo(arquivo_Salvar(arquivos(), 4, 4, "MODELO", pasta("clone2"))), grande)
        << "a failed clone leaves the target as it was";
}

// The key is kind, code and number together: "C" 10/1 and "I" 10/1 live side by side, and
// replacing the first leaves the second alone.
TEST_F(ArmazemTeste, FilesAreKeyedByKindAndTwoCodesAndListedForTheCallers)
{
    struct Caso
    {
        int codigo, numero;
        const char *tipo, *nome, *conteudo;
    };
    // Numbers 2 and 3 come from different folders but share a file name. Only the last part of the
    // path is stored, so both are listed as contrato.docx and clash on export.
    const Caso casos[] = {
        {10, 1, "C", "rg.pdf", "rg"},
        {10, 2, "C", "contrato.docx", "contrato"},
        {10, 3, "C", "sub/contrato.docx", "outro contrato"},
        {10, 1, "I", "planta.pdf", "planta"},
        {20260101, 143000, "TEMPORARIO_LOCACAO", "tmp.docx", "tmp"},
    };
    for (const Caso &c : casos)
        ASSERT_TRUE(arquivo_Incluir(arquivos(), c.codigo, c.numero, c.tipo, arquivo(c.nome, c.conteudo))) << c.nome;
    ASSERT_TRUE(arquivo_Incluir(arquivos(), 10, 1, "C", arquivo("cpf.pdf", "cpf"))) << "replaces rg.pdf";

    // The target is a folder, and the stored name is added to it. Replacing a file replaces its
    // name as well, so the result is cpf.pdf and not rg.pdf.
    const QString salvo = arquivo_Salvar(arquivos(), 10, 1, "C", pasta("um"));
    EXPECT_EQ(salvo, QDir(pasta("um")).filePath("cpf.pdf"));
    EXPECT_EQ(LerArquivo(salvo), "cpf");
    EXPECT_EQ(arquivo_Salvar(arquivos(), 10, 9, "C", pasta("um")), "");
    EXPECT_EQ(arquivo_Salvar(arquivos(), 10, 1, "MODELO", pasta("um")), "");
    EXPECT_EQ(LerArquivo(arquivo_Salvar(arquivos(), 20260101, 143000, "TEMPORARIO_LOCACAO", pasta("um"))), "tmp");

    // The sections count from 0 without gaps while SEQUENCIAL holds the file's own number, so
    // section "0" describes file 1. With nothing to list, as for code 11 below, the returned path
    // is empty.
    const QString ini = arquivos_NomesINI(arquivos(), 10, "C", pasta("INI/Cliente_Anexos.ini"));
    ASSERT_EQ(ini, pasta("INI/Cliente_Anexos.ini"));
    const IniFile lista(ini);
    const QStringList esperado[] = {{"1", "cpf.pdf"}, {"2", "contrato.docx"}, {"3", "contrato.docx"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lista.readString(QString::number(i), "SEQUENCIAL"), esperado[i][0]);
        EXPECT_EQ(lista.readString(QString::number(i), "NOME"), esperado[i][1]);
    }
    EXPECT_EQ(lista.readString("3", "SEQUENCIAL"), "") << "readers stop at the first blank section";
    EXPECT_EQ(arquivos_NomesINI(arquivos(), 11, "C", pasta("INI/vazio.ini")), "");

    // Two files of one name do not overwrite each other.
    ASSERT_TRUE(arquivos_Salvar(arquivos(), 10, "C", pasta("Anexos"), 0));
    const QDir anexos(pasta("Anexos"));
    // The suffix goes to the later number: file 3 becomes "contrato (2).docx". It sorts first
    // because a space comes before a dot.
    EXPECT_EQ(anexos.entryList(QDir::Files, QDir::Name), QStringList({"contrato (2).docx", "contrato.docx", "cpf.pdf"}));
    EXPECT_EQ(LerArquivo(anexos.filePath("contrato (2).docx")), "outro contrato");

    EXPECT_TRUE(arquivo_Apagar(arquivos(), 10, 2, "C"));
    EXPECT_FALSE(arquivo_Apagar(arquivos(), 10, 2, "C"));
    EXPECT_EQ(arquivo_Salvar(arquivos(), 10, 2, "C", pasta("um")), "");
}

TEST_F(ArmazemTeste, AStoredNameCannotWriteOutsideTheTargetFolder)
{
    // Names written into the sibling by anything else than this store.
    ASSERT_TRUE(arquivo_Incluir(arquivos(), 1, 1, "C", arquivo("origem/a.txt", "a")));
    {
        // The block ends the life of db before Fechar is called, as Qt wants no copy of a
        // QSqlDatabase left when its connection is removed.
        DadosConexao dados;
        dados.banco = irmao("_ARQUIVOS");
        QSqlDatabase db = Conexao::Abrir("armazem_direto", dados);
        // RDB$DATABASE has a single row, so each SELECT yields one stored name. The four cover a
        // parent path, a bare "..", an absolute path, and a Windows path ending in a line feed.
        SqlQuery::executarDireto(db, "INSERT INTO ARQUIVOS (AR_TIPO, AR_CODIGO, AR_NUMERO, AR_NOME, AR_CONTEUDO) "
                                     "SELECT 'C', 1, N, NOME, 'x' FROM (SELECT 2 N, '../x' NOME FROM RDB$DATABASE "
                                     "UNION ALL SELECT 3, '..' FROM RDB$DATABASE UNION ALL SELECT 4, '/etc/y' FROM RDB$DATABASE "
                                     "UNION ALL SELECT 5, 'c:\\dados\\z' || ASCII_CHAR(10) FROM RDB$DATABASE)");
    }
    Conexao::Fechar("armazem_direto");
    const QString alvo = pasta("alvo");
    // Only what follows the last separator is used, so "../x" is written as x. Nothing usable
    // remains of "..", and the fixed name arquivo takes its place.
    EXPECT_EQ(arquivo_Salvar(arquivos(), 1, 2, "C", alvo), QDir(alvo).filePath("x"));
    EXPECT_EQ(arquivo_Salvar(arquivos(), 1, 3, "C", alvo), QDir(alvo).filePath("arquivo"));
    ASSERT_TRUE(arquivos_Salvar(arquivos(), 1, "C", alvo, 0));
    // x and arquivo are already there from the two single saves, yet no "x (2)" is expected: the
    // suffix separates names within one export, not from files of an earlier one. The backslash
    // counts as a separator too, and the line feed is dropped, giving z.
    EXPECT_EQ(QDir(alvo).entryList(QDir::Files, QDir::Name), QStringList({"a.txt", "arquivo", "x", "y", "z"}));
    EXPECT_FALSE(QFileInfo::exists(pasta("x"))) << "nothing beside the target folder";
}

// The operations are stored as functions so that each runs inside the loop, with UltimoErro read
// straight after it.
TEST_F(ArmazemTeste, FailuresStoreNothingAndKeepTheirReason)
{
    QDir().mkpath(pasta("umapasta"));
    const QString ausente = u':' + QDir(trabalho.path()).filePath("NAOEXISTE.FDB");
    struct Caso
    {
        const char *descricao;
        std::function<bool()> operacao;
    };
    const Caso casos[] = {
        {"missing source file", [&] { return arquivo_Incluir(arquivos(), 1, 1, "C", pasta("naoexiste.pdf")); }},
        {"a folder as source", [&] { return arquivo_Incluir(arquivos(), 1, 1, "C", pasta("umapasta")); }},
        {"photo from a missing file", [&] { return foto_Incluir(fotos(), 1, 1, pasta("naoexiste.jpg"), "x"); }},
        {"photo number 0", [&] { return foto_Incluir(fotos(), 1, 0, arquivo("f.jpg", "f"), "x"); }},
        {"missing database", [&] { return arquivo_Incluir(ausente, 1, 1, "C", arquivo("f.pdf", "f")); }},
    };
    for (const Caso &c : casos) {
        EXPECT_FALSE(c.operacao()) << c.descricao;
        EXPECT_FALSE(armazem::UltimoErro().isEmpty()) << c.descricao;
    }
    // The refused calls used number 1 of kind "C" and photo 1, so both must still be missing.
    EXPECT_EQ(arquivo_Salvar(arquivos(), 1, 1, "C", pasta("saida")), "");
    EXPECT_EQ(foto_ArquivoSalvar(fotos(), 1, 1, pasta("saida/f.jpg")), "");
    EXPECT_FALSE(QFileInfo::exists(QDir(trabalho.path()).filePath("NAOEXISTE.FDB"))) << "the store never creates a database";
    EXPECT_EQ(SGQ_Listar(ausente), "");
}

// A document belongs to the numbered folder that holds it, and its own number is given on first
// storing. The second half checks that a document saved to disk and stored again keeps that
// number.
TEST_F(ArmazemTeste, QualityFoldersInTreeOrderAndDocumentsFindTheirWayBack)
{
    const QString local = pasta("SGQ");
    struct Caso
    {
        const char *relativo;
        bool aceito;
    };
    // Every folder on the way must have the form "number - name": a file straight in the root is
    // refused, and so is one in Diversos, even below a numbered folder. The accepted rows become
    // documents 1 to 5 in this order.
    const Caso casos[] = {
        {"4 - Qualidade/politica.pdf", true},
        {"4 - Qualidade/4.10 - Registros/reg.xlsx", true},
        {"4 - Qualidade/4.2 - Manual/manual.docx", true},
        {"4 - Qualidade/4.1 - Processos/4.1.1 - Compras/compras.docx", true},
        {"4 - Qualidade/4.2 - Manual/anexo.pdf", true},
        {"solto.pdf", false},
        {"Diversos/x.pdf", false},
        {"4 - Qualidade/Diversos/x.pdf", false},
    };
    // The content of each file is its own relative path, so a later read shows which document came
    // back.
    for (const Caso &c : casos)
        EXPECT_EQ(SGQ_Incluir(sgq(), "N", arquivo(QStringLiteral("SGQ/") + c.relativo, c.relativo), local), c.aceito) << c.relativo;
    EXPECT_FALSE(SGQ_Incluir(sgq(), "N", arquivo("fora/4 - Qualidade/x.pdf", "x"), local)) << "outside the local folder";

    // Folder numbers compare part by part as numbers, so 4.2 comes before 4.10, although plain
    // text order and the order of storing are both the reverse. 4.1 is listed although no file was
    // stored directly in it, because the path to 4.1.1 passes through it.
    EXPECT_EQ(SGQ_Listar(sgq()), "4 - Qualidade;4.1 - Processos;4.1.1 - Compras;4.2 - Manual;4.10 - Registros");
    EXPECT_EQ(SGQ_ListarDocs(sgq(), "4.2"), "3 - manual.docx;5 - anexo.pdf");
    EXPECT_EQ(SGQ_ListarDocs(sgq(), ""), "");

    // Opening then updating a document, as the quality window does it.
    const QString relativo = SGQ_CaminhoDoc(sgq(), 3);
    // The path holds the folder, the document's number and the file name. The middle part is what
    // lets SGQ_Incluir recognise document 3 when the edited file comes back.
    EXPECT_EQ(relativo, "4.2 - Manual/3/manual.docx");
    const QString local3 = local + u'/' + relativo;
    ASSERT_TRUE(SGQ_Salvar(sgq(), 3, "N", local3));
    EXPECT_EQ(LerArquivo(local3), "4 - Qualidade/4.2 - Manual/manual.docx");
    GravarArquivo(local3, "revisado");
    ASSERT_TRUE(SGQ_Apagar(sgq(), 3, "N"));
    ASSERT_TRUE(SGQ_Incluir(sgq(), "N", local3, local));
    // The number is still 3 after the delete, taken from the path. A newly assigned number would
    // have listed manual.docx after anexo.pdf.
    EXPECT_EQ(SGQ_ListarDocs(sgq(), "4.2"), "3 - manual.docx;5 - anexo.pdf");
    ASSERT_TRUE(SGQ_Incluir(sgq(), "N", local3, local)) << "without the delete first: replaced in place";
    EXPECT_EQ(SGQ_ListarDocs(sgq(), "4.2"), "3 - manual.docx;5 - anexo.pdf");
    ASSERT_TRUE(SGQ_Salvar(sgq(), 3, "N", pasta("copia.docx")));
    EXPECT_EQ(LerArquivo(pasta("copia.docx")), "revisado");
    EXPECT_TRUE(SGQ_Incluir(sgq(), "N", arquivo("SGQ/4 - Qualidade/novo.pdf", "n"), local));
    // The refused files used up no number, and neither did storing document 3 again, so the sixth
    // document gets 6.
    EXPECT_EQ(SGQ_ListarDocs(sgq(), "4"), "1 - politica.pdf;6 - novo.pdf") << "a new document takes the next number";

    // Removes 4.1 with everything below it, including 4.1.1 and document 4. Folder 4.10 must stay
    // even though its number also begins with the text "4.1".
    EXPECT_TRUE(SGQ_ApagarPasta(sgq(), "4.1"));
    EXPECT_FALSE(SGQ_ApagarPasta(sgq(), "")) << "the root is not a folder";
    EXPECT_EQ(SGQ_Listar(sgq()), "4 - Qualidade;4.2 - Manual;4.10 - Registros");
    EXPECT_EQ(SGQ_ListarDocs(sgq(), "4.10"), "2 - reg.xlsx");
    EXPECT_EQ(SGQ_ListarDocs(sgq(), "4.1.1"), "");
    EXPECT_EQ(SGQ_CaminhoDoc(sgq(), 4), "") << "the sub-folder's document went with it";
    EXPECT_FALSE(SGQ_Salvar(sgq(), 4, "N", pasta("x.docx")));
}

// Runs without the fixture, against a server process of its own. Nothing here creates tables in
// the new database, so the first successful arquivo_Incluir has to do it.
TEST(ArmazemServidor, AnEmptySiblingOnAServerGetsItsTablesAndAnotherSessionFindsThem)
{
    ServidorFirebirdTeste servidor;
    const DadosConexao dados = servidor.novoBanco("VELQUORA_ARQUIVOS.FDB");
    // The full server form is host/port:path. The end of the test uses the shorter host:path.
    const QString referencia = QStringLiteral("127.0.0.1/%1:%2").arg(servidor.porta()).arg(dados.banco);
    QTemporaryDir dir;
    GravarArquivo(dir.filePath("modelo.docx"), "modelo");

    armazem::DefinirAcesso("SYSDBA", "senha errada");
    EXPECT_FALSE(arquivo_Incluir(referencia, 5, 5, "MODELO", dir.filePath("modelo.docx")));
    EXPECT_FALSE(armazem::UltimoErro().isEmpty());
    // The reason for a failed login may reach the user or a log, so it must not carry the
    // password.
    EXPECT_FALSE(armazem::UltimoErro().contains("senha errada"));

    armazem::DefinirAcesso("SYSDBA", servidor.senha());
    ASSERT_TRUE(arquivo_Incluir(referencia, 5, 5, "MODELO", dir.filePath("modelo.docx"))) << armazem::UltimoErro().toStdString();
    {
        // The server drops the store's connection: the next call opens it again.
        DadosConexao admin = dados;
        QSqlDatabase db = Conexao::Abrir("armazem_admin", admin);
        // Deleting rows from MON$ATTACHMENTS makes Firebird end those sessions. The condition
        // spares the session that runs the statement.
        SqlQuery::executarDireto(db, "DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION");
    }
    Conexao::Fechar("armazem_admin");
    EXPECT_EQ(LerArquivo(arquivo_Salvar(referencia, 5, 5, "MODELO", dir.filePath("reaberta"))), "modelo")
        << armazem::UltimoErro().toStdString();
    // With no connection kept, the next save has to log in again and find both the tables and the
    // row, which proves that they were committed.
    armazem::FecharConexoes();  // another workstation, another session
    const QString salvo = arquivo_Salvar(referencia, 5, 5, "MODELO", dir.filePath("saida"));
    EXPECT_EQ(LerArquivo(salvo), "modelo");

    // The server named without its port: the port the data module handed over.
    armazem::DefinirAcesso("SYSDBA", servidor.senha(), QString::number(servidor.porta()));
    EXPECT_FALSE(arquivo_Salvar(QStringLiteral("127.0.0.1:") + dados.banco, 5, 5, "MODELO", dir.filePath("s2")).isEmpty());
    // The login is kept between calls, so it is set back to an empty password once the connections
    // are closed. Otherwise later tests in the same process would go on using this server's
    // password.
    armazem::FecharConexoes();
    armazem::DefinirAcesso("SYSDBA", QString());
}

// Uses the photo numbers 1, 3 and 7 with gaps, so the listing has to return the stored numbers and
// not positions.
TEST_F(ArmazemTeste, DescricaoDeFotoListagemENomesLongosAcentuadosNaPasta)
{
    ASSERT_TRUE(foto_Incluir(fotos(), 15, 1, arquivo("a.jpg", "A"), "Fachada"));
    ASSERT_TRUE(foto_Incluir(fotos(), 15, 3, arquivo("b.jpg", "B"), "Sala"));
    ASSERT_TRUE(foto_Incluir(fotos(), 15, 7, arquivo("c.jpg", "C"), "Quarto"));
    ASSERT_TRUE(foto_Incluir(fotos(), 16, 1, arquivo("d.jpg", "D"), "Outro"));

    EXPECT_TRUE(foto_AlterarDescricao(fotos(), 15, 7, "Suíte master"));
    EXPECT_FALSE(foto_AlterarDescricao(fotos(), 15, 2, "Nada")) << "no photo 2";
    EXPECT_FALSE(armazem::UltimoErro().isEmpty());
    const QString longa = QString(300, u'ç');
    EXPECT_TRUE(foto_AlterarDescricao(fotos(), 15, 3, longa));

    // The result tests false when the store cannot be read and otherwise holds a list that may be
    // empty. Callers have to check it before using it: property 99 gives an empty list, the
    // missing database gives none.
    const auto lista = fotos_Listar(fotos(), 15);
    ASSERT_TRUE(lista);
    ASSERT_EQ(lista->size(), 3);
    EXPECT_EQ(lista->at(0).numero, 1);
    EXPECT_EQ(lista->at(1).numero, 3);
    EXPECT_EQ(lista->at(1).descricao, longa.left(255)) << "300 characters kept as 255";
    EXPECT_EQ(lista->at(2).numero, 7);
    EXPECT_EQ(lista->at(2).descricao, QStringLiteral("Suíte master"));
    EXPECT_TRUE(fotos_Listar(fotos(), 99)->isEmpty());
    EXPECT_FALSE(fotos_Listar(QStringLiteral(":/nao/existe.fdb"), 15)) << "an unreadable store is not an empty list";

    // 255 accented characters are 510 bytes: the name is shortened and the
    // photos after it still reach the folder.
    const QString saida = pasta("Fotos");
    ASSERT_TRUE(fotos_ArquivosSalvar(fotos(), 15, saida, 0));
    const QStringList nomes = QDir(saida).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(nomes.size(), 3) << nomes.join(u',').toStdString();
    EXPECT_EQ(nomes.at(0), QStringLiteral("001Fachada.jpg"));
    // In full, the name would take 3 + 510 + 4 = 517 bytes, and common Linux file systems allow
    // 255. With number and extension kept, at most 124 of the two-byte letters fit, so the cut
    // must fall inside the description and between whole characters.
    EXPECT_TRUE(nomes.at(1).startsWith(QStringLiteral("003ççç")));
    EXPECT_LE(nomes.at(1).toUtf8().size(), 255);
    EXPECT_TRUE(nomes.at(1).endsWith(QStringLiteral(".jpg")));
    EXPECT_EQ(nomes.at(2), QStringLiteral("007Suíte master.jpg"));
    // Photo 7 comes after the shortened name, so its content shows that the export went on to the
    // end.
    EXPECT_EQ(LerArquivo(QDir(saida).filePath(nomes.at(2))), "C");
}
