/*
 * Checks a set of small helpers: random text, the end of a rental contract, the temporary SQL
 * file, facts about the system, and the renaming and relocation of file paths. The tests are
 * independent of one another. Those that need a database or a folder create an InstalacaoTeste and
 * write inside it. The user-name source set for the SQL file test belongs to Instalacao and not to
 * the test's own object, so it is cleared again at the end.
 */
#include "InstalacaoTeste.h"
#include "common/library/Instalacao.h"
#include "common/library/Utilitarios.h"
#include "common/library/CaminhosArquivos.h"
#include "platform/data/SqlQuery.h"
#include "CaminhosTeste.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QSet>

#include <gtest/gtest.h>

#include <stdexcept>

namespace utilitarios_teste {

// Returns a marker when the file cannot be opened, so that a missing file is not mistaken for an
// empty one.
QByteArray conteudo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

} // namespace utilitarios_teste
using namespace utilitarios_teste;

TEST(Utilitarios, GeraTextoAleatorioDrawsFromTheChosenPoolsOnly)
{
    struct Caso { bool minusculas, maiusculas, digitos; const char *pool; };
    const Caso casos[] = {
        {true, true, true, "abcdefABCDEF1234567890"},
        {true, false, false, "abcdef"},
        {false, true, false, "ABCDEF"},
        {false, false, true, "1234567890"},
        {true, false, true, "abcdef1234567890"},
    };
    for (const Caso &c : casos) {
        const QString pool = QString::fromLatin1(c.pool);
        QSet<QChar> vistos;
        // 400 texts of 6 characters make 2400 draws. The largest pool has 22 characters, so each
        // is expected about 109 times, and one that never appears points to a fault in the drawing
        // rather than to chance.
        for (int i = 0; i < 400; ++i) {
            const QString texto = GeraTextoAleatorio(6, c.minusculas, c.maiusculas, c.digitos);
            ASSERT_EQ(texto.size(), 6);
            for (QChar ch : texto) {
                ASSERT_TRUE(pool.contains(ch)) << c.pool << " " << texto.toStdString();
                vistos.insert(ch);
            }
        }
        EXPECT_EQ(vistos.size(), pool.size()) << "every character of " << c.pool << " is drawn";
    }
    // With no pool chosen there is nothing to draw from, and the result is empty whatever length
    // was asked for.
    EXPECT_EQ(GeraTextoAleatorio(6, false, false, false), "");
    EXPECT_EQ(GeraTextoAleatorio(0, true, true, true), "");
    // Two equal texts of 32 characters are practically impossible by chance, so a match would mean
    // that the generator restarts its sequence on each call.
    EXPECT_NE(GeraTextoAleatorio(32, true, true, true), GeraTextoAleatorio(32, true, true, true));
}

TEST(Utilitarios, LocacaoEncerradaReadsTheContractsEndDate)
{
    InstalacaoTeste inst;
    SqlQuery q(inst.banco());
    q.setSql("INSERT INTO LOCACOES (LO_CODIGO, LO_DATAFIMLOCACAO) VALUES (:C, :D)");
    // Contract 1 has an end date in the past and contract 2 a null one. Code 99, asked for below,
    // is never inserted and must count as not ended instead of raising an error.
    for (const auto &[codigo, fim] : {std::pair{1, QVariant(QDate(2024, 3, 31))}, std::pair{2, QVariant()}}) {
        q.setParam("C", codigo);
        q.setParam("D", fim);
        q.execSql();
    }
    EXPECT_TRUE(LocacaoEncerrada(1));
    EXPECT_FALSE(LocacaoEncerrada(2));
    EXPECT_FALSE(LocacaoEncerrada(99));
}

TEST(Utilitarios, GravaSQLTempReplacesTheFileBesideTheExecutableOrFallsBackToTheUsersFolder)
{
    InstalacaoTeste inst{InstalacaoTeste::Opcoes{false, false}};
    // The fallback folder is named after the logged-in user, so a fixed name makes its path
    // predictable.
    Instalacao::DefinirFonteUsuarioLogado([](const QString &) { return QStringLiteral("ANA"); });
    const QString beira = inst.caminho("SQL_Temp.txt");

    EXPECT_EQ(GravaSQLTemp("SELECT * FROM CLIENTES"), beira);
    EXPECT_EQ(GravaSQLTemp(QString::fromUtf8("SELECT 'ação'")), beira);
    // Only the second statement is left, which shows that the file is overwritten and not appended
    // to. The text is stored as UTF-8 with a line feed added.
    EXPECT_EQ(conteudo(beira), QString::fromUtf8("SELECT 'ação'\n").toUtf8());

    // Where the file cannot be written beside the executable it goes to the user's own folder.
    ASSERT_TRUE(QFile::remove(beira));
    // A folder bearing the file's name makes opening it for writing fail. Unlike a read-only
    // permission, this also works when the tests run with administrator rights.
    ASSERT_TRUE(QDir(inst.pasta()).mkdir("SQL_Temp.txt"));
    const QString doUsuario = inst.caminho("PERSONALIZADO/ANA/SQL_Temp.txt");
    EXPECT_EQ(GravaSQLTemp("SELECT 2"), doUsuario);
    EXPECT_EQ(conteudo(doUsuario), "SELECT 2\n");

    // Nowhere to write: the caller hears of it.
    ASSERT_TRUE(QDir(inst.caminho("PERSONALIZADO")).removeRecursively());
    // A plain file now occupies the name of the folder PERSONALIZADO, so the fallback path cannot
    // be created, while the folder made above still blocks the first choice.
    QFile bloqueio(inst.caminho("PERSONALIZADO"));
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    EXPECT_THROW(GravaSQLTemp("SELECT 3"), std::runtime_error);
    Instalacao::DefinirFonteUsuarioLogado({});
}

TEST(Utilitarios, SystemFacts)
{
    // The starting value -1 cannot be part of a real version, so an output parameter left
    // untouched would spoil the comparison.
    int maior = -1, menor = -1, revisao = -1, compilacao = -1;
    VersaoArquivo(maior, menor, revisao, compilacao);
    EXPECT_EQ(QStringLiteral("%1.%2.%3.%4").arg(maior).arg(menor).arg(revisao).arg(compilacao), VELQ_VERSAO_PROJETO);
    EXPECT_EQ(VersaoPrograma(), VELQ_VERSAO_PROJETO);

    EXPECT_TRUE(QFileInfo(DiretorioSistema()).isDir()) << DiretorioSistema().toStdString();

    const QString ip = IPLocal();
    // An empty address is accepted, since the machine running the tests may have no network.
    if (!ip.isEmpty()) {
        const QHostAddress endereco(ip);
        EXPECT_EQ(endereco.protocol(), QAbstractSocket::IPv4Protocol) << ip.toStdString();
        EXPECT_FALSE(endereco.isLoopback());
        EXPECT_TRUE(QNetworkInterface::allAddresses().contains(endereco));
    }

    // Every bit of the mask must be present: 0x10 against mask 0x11 is false because bit 0x01 is
    // missing. An empty mask asks for nothing and is therefore true, even for value 0.
    struct Caso { quint32 valor, mascara; bool tem; };
    const Caso casos[] = {{0x10, 0x10, true}, {0x31, 0x10, true}, {0x01, 0x10, false},
                          {0x11, 0x11, true}, {0x10, 0x11, false}, {0, 0, true}};
    for (const Caso &c : casos)
        EXPECT_EQ(TemAtributo(c.valor, c.mascara), c.tem) << c.valor << " " << c.mascara;
}

TEST(Utilitarios, LiberaMemoriaLeavesPendingEventsQueued)
{
    bool executado = false;
    // The queued call runs only when events are processed, so it reveals whether LiberaMemoria
    // does that itself. It captures a local variable by reference and so has to run before the
    // test returns, which processEvents sees to.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { executado = true; }, Qt::QueuedConnection);
    LiberaMemoria();
    EXPECT_FALSE(executado);
    QCoreApplication::processEvents();
    EXPECT_TRUE(executado);
}

namespace caminhosarquivos_teste {

// Creates the missing folders first, because QFile does not create them when it opens a file for
// writing.
void Gravar(const QString &arquivo)
{
    QDir().mkpath(QFileInfo(arquivo).path());
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

} // namespace caminhosarquivos_teste
using namespace caminhosarquivos_teste;

TEST(CaminhosArquivos, NomeArquivoPdfTrocaPrimeiroXml)
{
    // The extension is found regardless of case and is replaced by a lower-case one. Only its
    // first occurrence changes, and a name without it comes back as it was.
    EXPECT_EQ(NomeArquivoPdf(QStringLiteral("NOTA1.XML")), QStringLiteral("NOTA1.pdf"));
    EXPECT_EQ(NomeArquivoPdf(QStringLiteral("a.xml.xml")), QStringLiteral("a.pdf.xml"));
    EXPECT_EQ(NomeArquivoPdf(QStringLiteral("sem-extensao")), QStringLiteral("sem-extensao"));
}

TEST(CaminhosArquivos, AjustarCaminhoReenraizaSoQuandoExiste)
{
    InstalacaoTeste inst(InstalacaoTeste::Opcoes{false, false});
    const QString windows = QStringLiteral("D:\\Velquora\\NFSE\\nota1.xml");
    // As long as no such file exists under the installation folder, the stored path is returned
    // untouched.
    EXPECT_EQ(AjustarCaminhoArquivo(windows), windows);
    Gravar(inst.caminho(QStringLiteral("NFSE/nota1.xml")));
    // Once the file exists, "D:\Velquora" is dropped and the rest, NFSE\nota1.xml, is placed under
    // the installation folder with forward slashes. The relative path further down has no drive to
    // drop and keeps both of its parts.
    EXPECT_EQ(AjustarCaminhoArquivo(windows), inst.pasta() + QStringLiteral("/NFSE/nota1.xml"));
    Gravar(inst.caminho(QStringLiteral("Outra/Nota.xml")));
    EXPECT_EQ(AjustarCaminhoArquivo(QStringLiteral("Outra\\Nota.xml")), inst.pasta() + QStringLiteral("/Outra/Nota.xml"));
}
