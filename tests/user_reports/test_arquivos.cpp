/*
 * Checks the file side of the user reports: which names are accepted, what loading says when a
 * template is absent or malformed, and that a refused save leaves the stored bytes alone. The
 * template text Simples is the common starting point, written, read back and then damaged in
 * several ways. In the second test the steps share one path in a temporary folder, and each later
 * check relies on the file the earlier step left there.
 */
#include "InstalacaoTeste.h"

#include "user_reports/ArquivosRelatorio.h"
#include "user_reports/ConsultasRelatorio.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace relusr;

namespace testearquivos {

// Saving must reproduce these bytes exactly, so indentation, attribute order and the &quot;
// entities are part of the expectation. The closing banda tag has to stay on the seventh line,
// which the malformed case names in its error.
const QByteArray Simples = R"(<?xml version="1.0" encoding="UTF-8"?>
<relatorio titulo="Simples">
  <pagina tamanho="A4" orientacao="retrato" margens="10 10 10 10" fonte="Arial" tamanhoFonte="10"/>
  <conjunto nome="Clientes"/>
  <banda tipo="titulo" altura="10">
    <texto x="0" y="0" largura="50" altura="5">[Clientes.&quot;CL_NOME&quot;]</texto>
  </banda>
</relatorio>
)";

QByteArray Conteudo(const QString &caminho)
{
    // A file that cannot be opened gives the same empty array as an empty one; compared with
    // Simples, which is not empty, both fail.
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace testearquivos

using namespace testearquivos;

TEST(ArquivosRelatorio, NomesDeArquivoQueSaemDaPastaSaoRecusados)
{
    // Path separators of both kinds, the drive colon and wildcards are refused, and so are the
    // empty name, a leading blank and "Novo" in either case. Accents, inner blanks, hyphens and
    // underscores pass.
    const struct
    {
        const char *nome;
        bool valido;
    } casos[] = {
        {"Recibo Aluguel", true}, {"Relação_2025-01", true}, {"Novo", false}, {"novo", false},
        {"", false},              {"../Velquora", false},     {"sub/relatorio", false}, {"sub\\relatorio", false},
        {"C:relatorio", false},   {"a*b", false},            {"a?b", false},           {"a\"b", false},
        {"a<b>", false},          {"a|b", false},            {"..", false},            {" espaco", false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(NomeArquivoValido(QString::fromUtf8(c.nome)), c.valido) << c.nome;
}

TEST(ArquivosRelatorio, CarregarDizPorQueNaoAbreEGravarNaoEstragaOArquivo)
{
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("Lista.vrel"));

    const Carregado ausente = CarregarRelatorio(caminho);
    EXPECT_FALSE(ausente.modelo);
    // The message carries the file name alone, without the temporary folder's path.
    EXPECT_EQ(ausente.erro, QStringLiteral("Não foi possível abrir o relatório \"Lista.vrel\": o arquivo não existe."));

    QByteArray quebrado = Simples;
    quebrado.replace("</banda>", "</band>");
    {
        // The inner block destroys the QFile, which closes and flushes it before the load reads
        // the same path.
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(quebrado);
    }
    const Carregado malformado = CarregarRelatorio(caminho);
    EXPECT_FALSE(malformado.modelo);
    EXPECT_TRUE(malformado.erro.startsWith(QStringLiteral("Não foi possível abrir o relatório \"Lista.vrel\": ")));
    EXPECT_TRUE(malformado.erro.endsWith(QStringLiteral(" (linha 7)."))) << malformado.erro.toStdString();

    Modelo modelo = LerModelo(Simples);
    GravarRelatorio(caminho, modelo);
    EXPECT_EQ(Conteudo(caminho), Simples);
    const Carregado lido = CarregarRelatorio(caminho);
    ASSERT_TRUE(lido.modelo) << lido.erro.toStdString();
    EXPECT_EQ(lido.modelo->titulo, QStringLiteral("Simples"));

    // A broken expression typed in the designer: refused, the file as it was.
    modelo.bandas[0].objetos[0].texto = QStringLiteral("[Clientes.\"CL_NOME\" + ]");
    EXPECT_THROW(GravarRelatorio(caminho, modelo), ErroModelo);
    EXPECT_EQ(Conteudo(caminho), Simples);
    // Listing the folder also shows that the refused save left no partial or temporary file beside
    // the template.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{QStringLiteral("Lista.vrel")});

    // A query that writes is refused on saving too.
    InstalacaoTeste inst;
    QSqlDatabase db = inst.banco();
    Modelo comConsulta = LerModelo(Simples);
    comConsulta.consultas.append({QStringLiteral("Apagar"), QStringLiteral("delete from CIDADES"), {}, 0});
    try {
        AnexoRelatorios anexo(db);
        // The third argument checks the queries against the database; the saves above pass none.
        // The exception is caught by hand so that its reason can be compared.
        GravarRelatorio(caminho, comConsulta, VerificadorDoBanco(anexo));
        ADD_FAILURE() << "gravado";
    } catch (const ErroModelo &e) {
        EXPECT_EQ(e.motivo(), QStringLiteral("A consulta \"Apagar\" do relatório deve ser um único SELECT."));
    }
    EXPECT_EQ(Conteudo(caminho), Simples);
}
