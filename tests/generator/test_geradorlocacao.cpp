/*
 * Drives the kind "L" generation over a filled test database and checks the paragraphs, break
 * count, file name and stored row that come out. The fixture inserts the rental data, registers
 * the generators and loads a template; a test may then swap the template or update LOCACOES before
 * calling gerar, which copies the results of that run into the fixture. Two tests click through
 * the generator window instead, and these need guardarModelo first because the window works from a
 * stored template. The launcher test starts the fixture's Xvfb test by name, and each of the two
 * skips itself in the other's setting.
 */
#include "CaminhosTeste.h"
#include "GeracaoDocumentoTeste.h"
#include "DataModuloTeste.h"
#include "EditorSobXvfb.h"
#include "GravadorDialogos.h"
#include "LeituraDocx.h"
#include "LocacaoDocumentoTeste.h"
#include "common/data/UDMReport.h"
#include "common/data/UDMSearch.h"
#include "common/forms/UEditor.h"
#include "common/library/Instalacao.h"
#include "documents/ModelosDocumento.h"
#include "documents/RegistroGeradores.h"
#include "generator/ExecucaoGeracao.h"
#include "generator/GeradorLocacao.h"
#include "generator/UDocumentos.h"
#include "documents/docx/ConversaoLibreOffice.h"
#include "platform/core/Relogio.h"
#include "platform/data/Field.h"
#include "platform/filestore/ArmazemArquivos.h"

#include <QFile>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace teste_geradorlocacao {

using geracao_documento_teste::LerLinhas;

// The contracts' document list of the report module, narrowed to the marked
// contracts as the generator window hands it over, run through the
// generation of kind "L".
class GeradorLocacao : public ::testing::Test
{
protected:
    // Each test starts from this full template; one that needs a shorter text calls modelo again,
    // which replaces it for the runs that follow.
    void SetUp() override
    {
        LocacaoDocumentoTeste::Inserir(banco);
        RegistrarGeradoresLocacao();
        modelo(LerLinhas(QStringLiteral("modelo_locacao.txt")));
    }

    // The kinds go with the test: a later one may need them unregistered.
    void TearDown() override
    {
        RemoverGerador(QStringLiteral("L"));
        RemoverGerador(QStringLiteral("D"));
    }

    void modelo(const QStringList &paragrafos) { geracao.modelo(paragrafos); }

    // The template stored as the rental registry's "&Documentos" finds it,
    // documents not kept, MARIA logged in.
    void guardarModelo()
    {
        banco.executar(QStringLiteral("UPDATE CONFIGURACOES SET CF_SALVARDOCUMENTOS = 'N', CF_NOMEIMOB = 'VELQ TESTE'"));
        // The settings row was changed by plain SQL, so the dataset is closed and opened again to
        // read the new values.
        banco.dm.cds_configuracoes.close();
        banco.dm.cds_configuracoes.open();
        banco.executar(QStringLiteral("INSERT INTO DOCUMENT (DC_CODIGO, DC_NOME, DC_DESCRICAO, DC_TIPO, DC_SIGLA) "
                                      "VALUES (9, 'contrato.docx', 'Contrato de locação', 'L', 'SG')"));
        // The file goes in under 9, the DC_CODIGO of the row just inserted, so row and file must
        // change together. ASSERT_TRUE returns from the function it stands in, which is why this
        // helper returns void.
        ASSERT_TRUE(arquivo_Incluir(dados.bancoDocumentos, 9, 9, TipoModeloDocumento, dados.arquivoModelo));
        // This source is global and outlives the fixture, so each caller sets up a guard that
        // clears it again. Columns other than US_USUARIO read as empty.
        Instalacao::DefinirFonteUsuarioLogado([](const QString &coluna) {
            return coluna == u"US_USUARIO" ? QStringLiteral("MARIA") : QString();
        });
    }

    // The document the editor shows, its paragraphs one a line.
    QString gerar(const QString &filtro = QStringLiteral("LO_CODIGO = 42"))
    {
        // Joining gives the tests one string to compare or to search at its start and end. The
        // break count and shown name are copied at once, so they belong to the latest run only.
        const QString texto = geracao.gerar(QStringLiteral("L"), filtro).join(u'\n');
        quebras = geracao.quebras;
        nomeMostrado = geracao.nomeMostrado;
        return texto;
    }

    DataModuloTeste banco;
    // Records the dialogs asked for during the test; an empty pedidos() after a run means that it
    // went through without asking anything.
    GravadorDialogos dialogos;
    // Built from banco, so it has to be declared after it; members are constructed in the order of
    // declaration.
    geracao_documento_teste::Geracao geracao{banco};
    // A reference into geracao, not a copy: a setting changed here, such as salvarDocumentos, acts
    // on the next gerar.
    DadosGeracao &dados = geracao.dados;
    QString nomeMostrado;
    int quebras = 0;
};

TEST_F(GeradorLocacao, ContractWithEveryPartyReadsAsTheExpectedText)
{
    const QStringList obtido = gerar().split(u'\n');
    // VELQ_ATUALIZAR_ESPERADO=1 writes what the generator gave, to be read and
    // checked by eye before it is committed.
    if (qEnvironmentVariableIsSet("VELQ_ATUALIZAR_ESPERADO")) {
        // The two literals are joined at compile time, so VELQ_SOURCE_DIR has to expand to a
        // string literal.
        QFile saida(QStringLiteral(VELQ_SOURCE_DIR "/tests/generator/dados/contrato42.txt"));
        ASSERT_TRUE(saida.open(QIODevice::WriteOnly | QIODevice::Truncate));
        saida.write((obtido.join(u'\n') + u'\n').toUtf8());
    }
    const QStringList esperado = LerLinhas(QStringLiteral("contrato42.txt"));
    // Without an expected text the test stops here, instead of reporting a mismatch for every
    // paragraph that has text.
    ASSERT_FALSE(esperado.isEmpty());
    // Runs to the longer of the two lists. value(i) gives an empty string past the end, so with 12
    // paragraphs against 10 expected, numbers 11 and 12 are compared with empty text rather than
    // read out of range.
    for (int i = 0; i < std::max(obtido.size(), esperado.size()); ++i)
        EXPECT_EQ(obtido.value(i), esperado.value(i)) << "parágrafo " << i + 1;
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
}

// The generator window as the rental registry's "&Documentos" opens it, on a
// stored rental template: the same contract as the run alone.
TEST_F(GeradorLocacao, TheGeneratorWindowFillsTheStoredRentalTemplate)
{
    guardarModelo();
    // Runs on every way out, a failed ASSERT included. It is declared before the window, so the
    // window is destroyed first, while the user source is still set.
    const auto semUsuario = qScopeGuard([] { Instalacao::DefinirFonteUsuarioLogado({}); });
    TDMReport relatorios(banco.dm);
    TDMSearch busca(banco.dm);
    TFrm_Documentos janela(nullptr, banco.dm, relatorios, busca);
    QStringList obtido;
    // Takes the place of the editor's modal run: the generated file is read while the editor still
    // holds it, and nothing waits for a user.
    janela.ExecutarEditor = [&](TfrmEditor &editor) {
        obtido = leitura_docx::LerTextoDocx(editor.Arquivo).paragrafos;
    };
    // Both properties are set before the window is shown; the check after show() proves that
    // "LOCACAO" was taken as kind "L" before the button is pressed.
    janela.setProperty("tipo", QStringLiteral("LOCACAO"));
    janela.setProperty("codigo", 42);
    janela.show();
    ASSERT_EQ(janela.TipoAtual(), "L");
    QTest::mouseClick(janela.BtnOK, Qt::LeftButton);
    EXPECT_TRUE(dialogos.pedidos().isEmpty());
    EXPECT_EQ(obtido, LerLinhas(QStringLiteral("contrato42.txt")));
}

// The generated contract handed to the desktop's launcher for real, under
// Xvfb, for each of its outcomes (EditorSobXvfb.h).
TEST(GeradorLocacaoLancador, EditorEmCadaDesfechoDoLancadorSobXvfb)
{
    // Inside a case this test must not run again, or it would start the cases from within
    // themselves. It has a suite name of its own because googletest does not allow TEST and TEST_F
    // to share one.
    if (editor_sob_xvfb::CasoAtual())
        GTEST_SKIP() << "dentro de um dos casos";
    // The string is the suite and test name of the fixture test below, so renaming that test means
    // changing it here too. A false result counts as skipped, not failed.
    if (!editor_sob_xvfb::ExecutarCasos(QStringLiteral("GeradorLocacao.EditorNoXvfb")))
        GTEST_SKIP() << "sem Xvfb ou xwininfo";
}

TEST_F(GeradorLocacao, EditorNoXvfb)
{
    const editor_sob_xvfb::Caso *caso = editor_sob_xvfb::CasoAtual();
    // In an ordinary run of the whole suite there is no current case, so this test does nothing by
    // itself.
    if (!caso)
        GTEST_SKIP() << "só sob EditorEmCadaDesfechoDoLancadorSobXvfb";
    guardarModelo();
    const auto semUsuario = qScopeGuard([] { Instalacao::DefinirFonteUsuarioLogado({}); });
    TDMReport relatorios(banco.dm);
    TDMSearch busca(banco.dm);
    // ExecutarEditor is left alone here, unlike in the window test above, so the click goes
    // through the window's own way of opening the editor.
    TFrm_Documentos janela(nullptr, banco.dm, relatorios, busca);
    janela.setProperty("tipo", QStringLiteral("LOCACAO"));
    janela.setProperty("codigo", 42);
    janela.show();
    editor_sob_xvfb::ConferirAoAbrir(dialogos, "gerador", [&] { QTest::mouseClick(janela.BtnOK, Qt::LeftButton); });
}

TEST_F(GeradorLocacao, ContractValuesFollowTheStoredColumns)
{
    // All fields stand in one paragraph parted by bars, so a blank value still keeps its place
    // between two bars.
    modelo({QStringLiteral("@valorbonificacao@|@valorcombonus@|@seguroincendiovalorcobertura@|"
                           "@seguroincendiovalorapolice@|@diabaselocacao@|@periodo@|@quantidadedemesesdocontrato@|"
                           "@datainiciolocacao@|@codigolocacao@")});
    struct Caso { const char *alteracao; const char *esperado; };
    // The cases build on each other, since the row is never reset. With a rent of 1,500 the third
    // case sets a discount of 200 and expects 1,300; the fourth leaves the discount alone and so
    // expects the same two amounts. The last relies on the fourth for its zero insurance values
    // and blank month count. Reordering them changes the expected texts.
    const Caso casos[] = {
        {"LO_DESCONTOVALOR = NULL",
         "0,00 (zero)|1.500,00 (um mil e quinhentos reais)|"},
        {"LO_DESCONTOVALOR = 0",
         "0,00 (zero)|1.500,00 (um mil e quinhentos reais)|"},
        {"LO_DESCONTOVALOR = 200",
         "200,00 (duzentos reais)|1.300,00 (um mil e trezentos reais)|"},
        {"LO_SEGUROINCENDIOVALORCOBERTURA = NULL, LO_SEGUROINCENDIOVALORAPOLICE = 0, LO_QTDMESESCONTRATO = NULL",
         "200,00 (duzentos reais)|1.300,00 (um mil e trezentos reais)|0,00 (zero)|0,00 (zero)|5|012||"},
        {"LO_DATAINICIOLOCACAO = NULL, LO_DIABASE = NULL, LO_PERIODO = NULL, LO_VALOR = NULL, LO_DESCONTOVALOR = NULL",
         "0,00 (zero)|0,00 (zero)|0,00 (zero)|0,00 (zero)||||"},
    };
    for (const Caso &c : casos) {
        banco.executar(QStringLiteral("UPDATE LOCACOES SET %1 WHERE LO_CODIGO = 42").arg(QLatin1String(c.alteracao)));
        // Only the start is compared, as a case lists just the leading fields it is about. The
        // second gerar belongs to the failure message and runs only when the check fails.
        EXPECT_TRUE(gerar().startsWith(QString::fromUtf8(c.esperado))) << c.alteracao << " → " << gerar().toStdString();
    }
    // The code is still there after the last case has blanked most columns, padded to four digits.
    EXPECT_TRUE(gerar().endsWith(QStringLiteral("|0042")));
}

TEST_F(GeradorLocacao, TwoMarkedContractsFillTheirOwnCopiesAndAKeptOneIsStoredUnderItsName)
{
    // The unknown @naoexiste@ is expected to stay in the text as written, while #assinaturafiador#
    // grows into a block of several paragraphs for each guarantor.
    modelo({QStringLiteral("Contrato @codigolocacao@ de @nomelocatario@: @locatariosSecundarios@ @datareajuste@ "
                           "#assinaturafiador#"),
            QStringLiteral("@naoexiste@ @nomefiador1@")});
    // The second contract has no secondary tenants, adjustment date or guarantors, so only the
    // three blanks of the template remain after its colon. An empty paragraph parts the two
    // copies.
    EXPECT_EQ(gerar(QStringLiteral("LO_CODIGO = 42 OR LO_CODIGO = 43")),
              QStringLiteral("Contrato 0042 de GAMA COMÉRCIO LTDA: Ana Lima, BRUNO REIS 05/03/2023 ")
                  + QString(56, u'_') + QStringLiteral("\nFiador(a) 1: JOSÉ PEREIRA\n\n\n") + QString(56, u'_')
                  + QStringLiteral("\nFiador(a) 2: LÚCIA PEREIRA\n\n\n") + QString(56, u'_')
                  + QStringLiteral("\nFiador(a) 3: SÉRGIO D'ÁVILA\n\n\n") + QString(56, u'_')
                  + QStringLiteral("\nFiador(a) 4: DELTA GARANTIAS LTDA\n@naoexiste@ JOSÉ PEREIRA\n\n"
                                   "Contrato 0043 de TITO INQUILINO:   \n@naoexiste@ "));
    EXPECT_EQ(quebras, 1);

    // Kept: one row with the stored file, the same row again on a second run.
    dados.salvarDocumentos = QStringLiteral("S");
    // The second pass must find the row of the first and reuse it, so the count stays at 1.
    for (int vez = 1; vez <= 2; ++vez) {
        gerar();
        EXPECT_EQ(nomeMostrado, QStringLiteral("SG - 0042 - Alfa Imóveis Ltda X Gama Comércio Ltda.docx"));
        // Count, contract and file name are read as one string; with a single row, MIN simply
        // gives that row's value.
        EXPECT_EQ(banco.ler(QStringLiteral("SELECT COUNT(*) || '|' || MIN(LD_LOCACAO) || '|' || MIN(LD_ARQUIVO) "
                                           "FROM LOCACOESDOCS"))
                      .toString(),
                  QStringLiteral("1|42|") + nomeMostrado);
    }
    QTemporaryDir destino;
    // The key is read back from the table because the stored file is found by contract 42 together
    // with this LD_CODIGO.
    const int chave = banco.ler(QStringLiteral("SELECT LD_CODIGO FROM LOCACOESDOCS")).toInt();
    const QString guardado =
        arquivo_Salvar(dados.bancoDocumentos, 42, chave, QStringLiteral("DOCUMENTO_LOCACAO"), destino.path());
    // An empty path ends the test before the document reader is given it.
    ASSERT_FALSE(guardado.isEmpty());
    EXPECT_TRUE(leitura_docx::LerTextoDocx(guardado).paragrafos.first().startsWith(QStringLiteral("Contrato 0042")));
}

} // namespace teste_geradorlocacao
